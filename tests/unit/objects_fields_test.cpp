// The objects' field lists: every setting packs into the image and unpacks
// to the value it had, at every value it can take, from an image of zeros
// and from one of ones in each signalling form; and no image bit has two
// owners, none is one the map keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "channels/channel1.h"
#include "files/datafile.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "objects/objects.h"
#include "objects/setting.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace {

// ------------------------------------------------------------ the owners

struct Owner {
  const char* name;
  void (*mark)(unsigned char*);
};
constexpr Owner owners[] = {
    {"hardware", Hardware::mark_owned},        {"option", OptionParams::mark_owned},
    {"channels", Channels::mark_owned},        {"scan", ScanParams::mark_owned},
    {"signalling", SignalParams::mark_owned},  {"front panel", FrontParams::mark_owned},
    {"miscellaneous", MiscParams::mark_owned}, {"marketing", MarketingParams::mark_owned},
};

// The bits of one field-list line.
struct Place {
  const char* name;
  unsigned char bits[IMAGE_SIZE] = {};
};

Place place(const char* name, int offset, int shift, int width, int = 0, bool = false, Unit unit = Unit::BYTE) {
  Place p{name};
  struct Dummy {
    std::int16_t v;
  };
  const BitField<Dummy> f{&Dummy::v, offset, shift, width, 0, false, unit};
  mark_fields<Dummy>(p.bits, std::span(&f, 1));
  return p;
}

#define PLACE_OF(member, init, bits, row) places.push_back(place(#member, TQ58_UNPAREN bits));
#define CHANNEL_PLACE_OF(key, member, init, bits, row) places.push_back(place(#member, TQ58_UNPAREN bits));
#define RECORD_PLACE_OF(type, member, init, bits) places.push_back(place(#member, TQ58_UNPAREN bits));

// Lines of one list (or of one signalling form) must not share a bit.
void expect_apart(const std::vector<Place>& places, const char* list) {
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b)
      for (int i = 0; i < IMAGE_SIZE; ++i)
        EXPECT_EQ(places[a].bits[i] & places[b].bits[i], 0)
            << list << ": " << places[a].name << " and " << places[b].name << " share byte " << i;
}

// The places of each list's lines; the signalling in each form with the
// settings of both (the forms differ in bits 2 and 3 of byte 6Ch).
using Places = std::vector<Place>;
#define LIST(expr)      \
  [] {                  \
    Places places;      \
    expr return places; \
  }
struct List {
  const char* name;
  Places (*places)();
};
const List lists[] = {
    {"option", LIST(OPTION_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"hardware", LIST(HARDWARE_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"scan", LIST(SCAN_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"front panel", LIST(FRONT_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"miscellaneous", LIST(POWER_SAVING_FIELDS(PLACE_OF, TQ58_SKIP) MISC_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"marketing", LIST(MARKETING_FIELDS(PLACE_OF, TQ58_SKIP))},
    {"signalling, paging form", LIST(SIGNAL_FIELDS(PLACE_OF, PLACE_OF, TQ58_SKIP, TQ58_SKIP))},
    {"signalling, two-tone form", LIST(SIGNAL_FIELDS(PLACE_OF, TQ58_SKIP, PLACE_OF, TQ58_SKIP))},
    {"channel record", LIST(CHANNEL_FIELDS(CHANNEL_PLACE_OF, RECORD_PLACE_OF, TQ58_SKIP))},
};
#undef LIST

TEST(ObjectFields, NoBitHasTwoOwnersAndNoneIsKept) {
  for (const List& l : lists) expect_apart(l.places(), l.name);

  // Between the objects, and against the bytes the map keeps. (A bit the map
  // clears as unheld may come to be owned by a new setting: it is cleared
  // either way.)
  unsigned char marks[std::size(owners)][IMAGE_SIZE] = {};
  for (std::size_t k = 0; k < std::size(owners); ++k) owners[k].mark(marks[k]);
  for (std::size_t a = 0; a < std::size(owners); ++a) {
    for (std::size_t b = a + 1; b < std::size(owners); ++b)
      for (int i = 0; i < IMAGE_SIZE; ++i)
        EXPECT_EQ(marks[a][i] & marks[b][i], 0) << owners[a].name << " and " << owners[b].name << " at " << i;
    for (const ByteRange& r : kept_ranges)
      for (int i = r.first; i <= r.last; ++i) EXPECT_EQ(marks[a][i], 0) << owners[a].name << " owns kept " << i;
  }
  for (const ClearedBits& c : unheld_cleared)
    for (const ByteRange& r : kept_ranges)
      EXPECT_TRUE(c.last < r.first || c.first > r.last) << "the map clears kept bytes " << c.first << "-" << c.last;
}

// ---------------------------------------------------------- round trips

// The images a case starts from: zeros and ones, each as it is (paging
// form) and with the two-tone Sub CPU.
struct Base {
  const char* name;
  unsigned char fill;
  bool two_tone;
};
constexpr Base bases[] = {{"zeros", 0x00, false}, {"ones", 0xFF, false}, {"zeros", 0x00, true}, {"ones", 0xFF, true}};

void load_base(const Base& b, unsigned char* image) {
  std::memset(image, b.fill, IMAGE_SIZE);
  if (b.two_tone) {
    image[0x11] &= 0xFE;
    image[0x10] = static_cast<unsigned char>((image[0x10] & 0xF0) | 0x01);
  }
  reset_program_state();
  std::memcpy(eeprom_data, image, IMAGE_SIZE);
  extract(eeprom_data);
  // Ones give UHF on the 6.25 and 7.5 kHz pair, which the band does not
  // offer and on which its frequencies pass 16 bits of steps: the band's
  // first pair instead.
  if (!setting("hardware", "spacing").row().allowed(0, hardware.spacing)) hardware.spacing = 0;
}

// The texts a setting of its own kind is tried with; a text it refuses in
// the state of the case is left out.
std::vector<std::string> sample_texts(const SettingRef& s) {
  const std::string key = s.key();
  if (key == "receive" || key == "transmit") return {"134", "146.52", "174", "400", "450.0125", "512"};
  if (key == "tag") return {"A", "ZZ-()+=*", "09[]/:_\\"};
  if (key == "code") return {"-", "1", "10"};
  if (key == "count") return {"0", "1", "40"};
  if (key == "flag") return {"-", "PRI", "ZEK"};
  // The image holds six characters: a shorter serial reads back with 0s after it.
  if (key == "serial") return {"100000", "ABCD*#", "999999"};
  if (key.rfind("page_", 0) == 0) return {"-", "123", "*#0 DEC"};
  if (key.rfind("two_tone_", 0) == 0) {
    std::vector<std::string> t{"OFF"};
    for (int g = 1; g < USER_GROUP; ++g)
      t.push_back(trim(group_text(g, TONE_STANDARD)) + ", " + trim(tone_text(g, 0)) + ", " + trim(tone_text(g, 1)));
    return t;
  }
  if (s.row().kind == Kind::DIGITS) return {"-", "1", "0123456789ABCD*", "#*DCBA"};
  return {};
}

// The ways to give a setting each of its values: a list index or a number
// stored as the field holds it, a decimal or a text set as k52 sets it.
std::vector<std::function<bool()>> values_of(const SettingRef& s) {
  std::vector<std::function<bool()>> out;
  const Setting& r = s.row();
  const std::string key = s.key();
  if (key == "decode" || key == "encode") {
    for (const char* type : {"CTCSS", "DCS"}) {
      const ValueList list = std::string(type) == "DCS" ? ValueList(dcs_tab) : ValueList(ctcss_tab);
      for (int i = 0; i < list.count(); ++i)
        out.push_back([s, type, list, i] {
          std::string why;
          return setting("channels", "type", s.record()).set(type, why) && s.set(list.text(i), why);
        });
    }
    return out;
  }
  // The record holds a type only with a tone: the type with its first tone.
  if (key == "type") {
    for (int i = 0; i < r.list.count(); ++i)
      out.push_back([s, i] {
        s.store(i, false);
        std::string why;
        return i == 0 || setting("channels", "decode", s.record()).set(i == 1 ? "67.0" : "023", why);
      });
    return out;
  }
  switch (r.kind) {
    case Kind::LIST:
      for (int i = 0; i < r.list.count(); ++i)
        if (!r.allowed || r.allowed(s.record(), i)) out.push_back([s, i] { return s.store(i, false), true; });
      break;
    case Kind::NUMBER: {
      const int lo = r.lo / r.scale, hi = s.high() / r.scale;
      const int step = hi - lo > 200 ? (hi - lo) / 97 : 1;
      for (int v = lo; v <= hi; v += step) out.push_back([s, v] { return s.store(v, false), true; });
      out.push_back([s, hi] { return s.store(hi, false), true; });
      break;
    }
    case Kind::DECIMAL: {
      const double lo = r.dlo, hi = s.real_high();
      for (double v : {lo, (lo + hi) / 2, hi})
        out.push_back([s, v] {
          std::string why;
          return s.set(decimal_text(v, s.row().decimals), why);
        });
      break;
    }
    case Kind::DIGITS:
    case Kind::CUSTOM:
      for (const std::string& t : sample_texts(s))
        out.push_back([s, t] {
          std::string why;
          return s.set(t, why);
        });
      break;
  }
  return out;
}

// A few channels of each part of the memory: the whole table would say
// nothing more.
bool tried(const SettingRef& s) {
  if (s.row().keep != Keep::IMAGE) return false;
  if (std::string(s.section()) != "channels") return true;
  for (int n : {1, 2, 40, 41, 102})
    if (s.record() == n) return true;
  return false;
}

TEST(ObjectFields, EverySettingReadsBackEveryValueItIsPackedWith) {
  unsigned char image[IMAGE_SIZE];
  load_base(bases[0], image);
  const std::vector<SettingRef> settings = all_settings();
  int packed = 0;
  for (const Base& b : bases) {
    for (const SettingRef& s : settings) {
      if (!tried(s)) continue;
      load_base(b, image);
      const auto values = values_of(s);
      int taken = 0;
      for (std::size_t k = 0; k < values.size(); ++k) {
        load_base(b, image);
        if (!s.present() || !values[k]()) continue;
        std::string why;
        if (!s.valid(why)) continue;
        const std::string before = s.text();
        const int held = s.index();
        format(eeprom_data);
        unsigned char file[DATA_FILE_SIZE];
        pack_data_file(eeprom_data, misc.split, file);
        reset_program_state();
        std::memcpy(eeprom_data, file, IMAGE_SIZE);
        misc.split = split_from_bytes(file + IMAGE_SIZE);
        extract(eeprom_data);
        ++taken;
        ++packed;
        EXPECT_TRUE(s.text() == before || s.holds(before))
            << s.name() << " from " << b.name << (b.two_tone ? " (two-tone)" : "") << ": packed " << before
            << ", read back " << s.text();
        if (s.row().kind == Kind::LIST || s.row().kind == Kind::NUMBER) {
          EXPECT_EQ(s.index(), held) << s.name() << " from " << b.name;
        }
      }
      if (s.present()) {
        EXPECT_GT(taken, 0) << s.name() << " from " << b.name << ": no value was taken";
      }
    }
  }
  EXPECT_GT(packed, 0);
}

}  // namespace
