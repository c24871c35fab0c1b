// The hardware page: privilege, the band change, the spacing cycle, the
// in-place editors and the status header values.
#include <cstdio>
#include <cstring>

#include "image/hardware.h"
#include "image/misc.h"
#include "objects/setting.h"
#include "page_fixture.h"
#include "screens/hardware_page.h"

namespace {

// Frame at row 5, column 5: item k on row 5 + k, text from column 7,
// values from column 28.
constexpr int LABEL = 7, VALUE = 28;
int row_of(int item) { return 5 + item; }

TEST_F(PageTest, HardwarePageShowsEveryValue) {
  privilege = 1;
  snap();
  esc();
  hardware_page.edit();
  struct Line {
    int item;
    const char* label;
    const char* value;
  };
  const Line lines[] = {
      {1, "Freq Band", "VHF"},        {2, "Ref XTAL", "17.25MHz"},        {3, "1st IF", "17.7MHz"},
      {4, "Local Offset", "Lower"},   {5, "Chan Spacing", "5,6.25kHz  "}, {6, "Power Save off Time", "0   msec"},
      {7, "DCS RX Data", "Inverted"}, {8, "DCS TX Data", "Normal"},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(shot(0, row_of(l.item), LABEL, static_cast<int>(strlen(l.label))), l.label);
    EXPECT_EQ(shot(0, row_of(l.item), VALUE, static_cast<int>(strlen(l.value))), l.value) << l.label;
  }
  EXPECT_NE(shot(0, 5, 5, 40).find("[Hardware Parameters]"), std::string::npos);
  const std::string comment = "Change operating frequency band" + std::string(34, ' ') + "<RETURN>";
  EXPECT_EQ(shot(0, 24, 0, static_cast<int>(comment.size())), comment);
}

TEST_F(PageTest, DealerCanOnlyReachTheBand) {
  down(3);  // the bar stays on Freq Band
  key(key::Enter);
  key('N');  // declined
  snap();
  esc();
  hardware_page.edit();
  EXPECT_EQ(shot_attr(0, row_of(1), LABEL + 1), menu1_atr[2]);
  for (int item = 2; item <= 8; ++item) EXPECT_EQ(shot_attr(0, row_of(item), LABEL), menu1_atr[3]) << item;
  EXPECT_EQ(hardware.band, 0);
  EXPECT_EQ(band_xchg, 0);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(PageTest, ConfirmedBandChangeLoadsTheUhfDefaults) {
  hardware.ps_off_time = 7;
  key(key::Enter);
  snap();  // the question
  key(key::Enter);
  snap();
  esc();
  hardware_page.edit();
  EXPECT_NE(shot(0, 7, 30, 30).find("Change frequency band?"), std::string::npos);
  EXPECT_NE(shot(0, 8, 30, 30).find("Frequencies will be invalid"), std::string::npos);
  EXPECT_EQ(hardware.band, 1);
  EXPECT_EQ(hardware.spacing, 2);
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 12.8);
  EXPECT_DOUBLE_EQ(hardware.first_if, 44.3);
  EXPECT_EQ(hardware.ps_off_time, 7);  // not a band default
  EXPECT_DOUBLE_EQ(misc.split, 5.0);
  EXPECT_STREQ(curr_file, "defaultu.k52");
  EXPECT_EQ(band_xchg, 1);
  EXPECT_EQ(data_edited, 1);
  // Every line shows the new band's values, and the question is gone.
  EXPECT_EQ(shot(1, row_of(1), VALUE, 3), "UHF");
  EXPECT_EQ(shot(1, row_of(2), VALUE, 8), "12.80MHz");
  EXPECT_EQ(shot(1, row_of(5), VALUE, 11), "10,12.5kHz ");
  EXPECT_EQ(shot(1, 7, 40, 20).find("Change"), std::string::npos);
}

TEST_F(PageTest, BandChangeBackToVhfAndADeclineResetsTheFlag) {
  hardware.band = 1;
  hardware.set_defaults(1);
  band_xchg = 1;
  key(key::Enter);
  key('y');
  key(key::Enter);
  key(key::Esc);  // declined the second time
  esc();
  hardware_page.edit();
  EXPECT_EQ(hardware.band, 0);
  EXPECT_STREQ(curr_file, "defaultv.k52");
  EXPECT_DOUBLE_EQ(misc.split, 0.0);
  EXPECT_EQ(band_xchg, 0);
  EXPECT_EQ(data_edited, 1);
}

TEST_F(PageTest, SpacingSkipsTheBandsDisallowedPairs) {
  struct Case {
    int band;
    std::vector<int> cycle;
  };
  const Case cases[] = {{0, {1, 3, 0, 1}}, {1, {2, 0, 2}}};
  for (const Case& c : cases) {
    start_case();
    st.beeps.clear();
    privilege = 1;
    hardware.band = static_cast<std::int16_t>(c.band);
    hardware.spacing = 0;
    down(4);
    for (std::size_t i = 0; i < c.cycle.size(); ++i) {
      key(key::Enter);
      snap();
    }
    esc();
    hardware_page.edit();
    for (std::size_t i = 0; i < c.cycle.size(); ++i)
      EXPECT_EQ(shot(i, row_of(5), VALUE, 11), spc_str[c.cycle[i]]) << "band " << c.band << " step " << i;
    EXPECT_EQ(data_edited, 1);
  }
}

TEST_F(PageTest, HardwareEditorsAndToggles) {
  struct Case {
    int item;
    const char* typed;
    void (*check)();
    const char* shown;
  };
  const Case cases[] = {
      {2, "12.80", [] { EXPECT_DOUBLE_EQ(hardware.ref_xtal, 12.8); }, "12.80MHz"},
      {3, "21.4", [] { EXPECT_DOUBLE_EQ(hardware.first_if, 21.4); }, "21.4MHz"},
      {6, "400", [] { EXPECT_EQ(hardware.ps_off_time, 63); }, "315 msec"},
      {6, "12", [] { EXPECT_EQ(hardware.ps_off_time, 2); }, "10  msec"},
      {6, "-5", [] { EXPECT_EQ(hardware.ps_off_time, 0); }, "0   msec"},
      {4, nullptr, [] { EXPECT_EQ(hardware.injection, 1); }, "Upper"},
      {7, nullptr, [] { EXPECT_EQ(hardware.dcs_rx_polarity, 0); }, "Normal  "},
      {8, nullptr, [] { EXPECT_EQ(hardware.dcs_tx_polarity, 1); }, "Inverted"},
  };
  for (const Case& c : cases) {
    start_case();
    privilege = 1;
    down(c.item - 1);
    key(key::Enter);
    if (c.typed) type(c.typed);
    snap();
    esc();
    hardware_page.edit();
    c.check();
    EXPECT_EQ(shot(0, row_of(c.item), VALUE, static_cast<int>(strlen(c.shown))), c.shown) << c.item;
    EXPECT_EQ(data_edited, 1) << c.item;
  }
}

TEST_F(PageTest, EditorEscStillMarksTheDataEdited) {
  privilege = 1;
  down(1);
  key(key::Enter);
  keys("99");
  esc();  // the editor
  esc();  // the page
  hardware_page.edit();
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 17.25);
  EXPECT_EQ(data_edited, 1);
}

TEST_F(PageTest, HardwareHelpSpaceAndTimer) {
  privilege = 1;
  down(2);
  key(key::F1);
  key(key::Space);
  st.pause(1);  // nothing happens
  esc();
  hardware_page.edit();
  EXPECT_EQ(help.last_topic, setting("hardware", "first_if").row().help);
  EXPECT_EQ(data_edited, 0);
  // A timer or Ctrl-Break event closes this page.
  start_case();
  st.ctrl_break();
  hardware_page.edit();
  EXPECT_TRUE(st.exhausted());
}

TEST_F(PageTest, HardwareStatusHeaderValues) {
  hardware.band = 1;
  hardware.set_defaults(1);
  hardware_page.disp_params();
  EXPECT_EQ(text(6, 12, 13), "UHF          ");
  EXPECT_EQ(text(4, 39, 11), "10,12.5kHz ");
  EXPECT_EQ(text(5, 39, 7), "44.3MHz");
  EXPECT_EQ(text(6, 39, 8), "12.80MHz");
}

TEST_F(PageTest, StatusHeaderValueLeavesNothingOfALongerOneBehind) {
  hardware.ref_xtal = 99999;
  hardware.first_if = 1e30;  // runs past its field: cut before the next column
  hardware_page.disp_params();
  hardware.ref_xtal = 12.8;
  hardware_page.disp_params();
  EXPECT_EQ(text(6, 39, 16), "12.80MHz        ");
  EXPECT_EQ(text(5, 54, 20), std::string(20, ' ')) << "the value stops before the Privilege column";
}

}  // namespace

namespace {

// The reference as a save and a load give it back.
double saved_and_loaded_ref() {
  unsigned char image[IMAGE_SIZE] = {};
  format(image);
  Hardware back;
  back.extract(image);
  return back.ref_xtal;
}

}  // namespace

// The image keeps 13 bits of the step-1 divider: the page holds the
// reference at 8191 steps of step 1 and beeps when it cuts, also when a
// spacing change leaves it beyond; what it shows is what a save and a load
// give back.
TEST_F(PageTest, RefXtalIsHeldAtTheLargestTheRadioCanTake) {
  struct Case {
    int band, spacing;
    const char* typed;  // into Ref XTAL, or nullptr
    int spacing_steps;  // then Enter on Chan Spacing this often
    double kept;
    bool beeps;
  };
  const Case cases[] = {
      {0, 0, "50.00", 0, 40.955, true},  // 8191 x 5 kHz
      {0, 0, "41.00", 0, 40.955, true},   {0, 0, "40.95", 0, 40.95, false},
      {0, 3, "99.99", 0, 51.19375, true},  // 8191 x 6.25 kHz
      {1, 2, "60.00", 0, 60.0, false},     // 10 kHz: up to 81.91
      {1, 2, "60.00", 1, 40.955, true},    // UHF 10,12.5 kHz -> 5,6.25 kHz
  };
  for (const Case& c : cases) {
    start_case();
    st.beeps.clear();
    privilege = 1;
    hardware.band = static_cast<std::int16_t>(c.band);
    hardware.spacing = static_cast<std::int16_t>(c.spacing);
    down(1);
    key(key::Enter);
    type(c.typed);
    down(3);
    for (int i = 0; i < c.spacing_steps; ++i) key(key::Enter);
    snap();
    esc();
    hardware_page.edit();
    EXPECT_DOUBLE_EQ(hardware.ref_xtal, c.kept) << c.typed;
    EXPECT_EQ(!st.beeps.empty(), c.beeps) << c.typed;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%5.2fMHz", c.kept);
    EXPECT_EQ(shot(0, row_of(2), VALUE, 8), shown) << c.typed;
    EXPECT_DOUBLE_EQ(saved_and_loaded_ref(), c.kept) << c.typed;
  }
}
