// The rules between the objects that k52 and the screens share: the
// frequency another program gives, put on the step grids.
#include <gtest/gtest.h>

#include "image/hardware.h"
#include "objects/reset.h"
#include "objects/rules.h"

namespace {

// Unlike the grid's own rule (check_freq, which moves up), the nearest
// frequency of either grid, the higher one of two as near; no clamping.
TEST(ObjectsRules, NearestGridFrequencyTakesEitherGridBothWays) {
  struct Case {
    int band, spacing;
    double in, out;
  };
  const Case cases[] = {
      {0, 0, 146.52, 146.52},                                      // on the 5 kHz grid
      {0, 0, 146.0325, 146.03125},                                 // 6.25 kHz grid 1.25 down, 5 kHz 2.5 either way
      {0, 0, 146.5331, 146.53125},                                 // 6.25 kHz grid 1.85 down, 5 kHz grid 1.9 up
      {0, 0, 146.5349, 146.535},   {0, 0, 146.505625, 146.50625},  // 0.625 from 146.505 and from 146.50625: the higher
      {0, 0, 160.2975, 160.3},                                     // 2.5 from 160.295 and from 160.30000
      {1, 2, 446.005, 446.01},                                     // 5 from 446.0 and from 446.01
      {0, 0, 134.0004, 134.0},     {0, 1, 146.5124, 146.5125},     // 7.5 kHz grid 0.1 up, 5 kHz grid 2.4 down
      {1, 2, 446.03125, 446.03},                                   // 10 kHz grid 1.25 down; check_freq gives 446.0375
      {1, 2, 446.0, 446.0},        {1, 2, 446.0340, 446.0375},
  };
  for (const Case& c : cases) {
    reset_model_state();
    hardware.band = static_cast<std::int16_t>(c.band);
    hardware.spacing = static_cast<std::int16_t>(c.spacing);
    EXPECT_NEAR(nearest_grid_frequency(c.in), c.out, 1e-9) << c.in;
  }
}

}  // namespace
