// The same change made on the screens and through k52 apply, onto the same
// data file, gives the same bytes: for every setting, its page line (or the
// channel grid, the allocation page, the list editors and the two-tone
// table) against `k52 apply` of the value the screen left.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "channels/channel1.h"
#include "files/data_io.h"
#include "image/hardware.h"
#include "image/option.h"
#include "k52/session.h"
#include "k52_run.h"
#include "objects/objects.h"
#include "objects/rules.h"
#include "objects/setting.h"
#include "objects/tables.h"
#include "screen/page_fixture.h"
#include "screens/chanaloc.h"
#include "screens/channel_grid.h"
#include "screens/front_page.h"
#include "screens/hardware_page.h"
#include "screens/marketing_page.h"
#include "screens/misc_page.h"
#include "screens/option_page.h"
#include "screens/scan_page.h"
#include "screens/signal_page.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "ui/page.h"
#include "ui/toolkit/zevent.h"

namespace {

constexpr const char* PASSWORD = "KR52\n";

// The bases the changes start from.
enum Base { PAGING, TWO_TONE, TRUNK, UHF };
constexpr const char* base_names[] = {"paging.K52", "twotone.K52", "trunk.K52", "uhf.K52"};

// Settings no screen change can be compared for, and why.
const std::map<std::string, std::string> not_compared = {
    {"hardware first_if", "not stored: it follows the band at the next load, and the command line refuses a change"},
    {"marketing serial", "the page only shows it; the manufacturer sets it from the command line"},
    {"channel 1 enabled", "channel 1 is always in use"},
};

class Parity : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    write_bases();
  }

  // The default VHF file, with channel 1 on CTCSS and a paging code for the
  // grid's code cell; the same in the two-tone form, with the trunk board
  // (two groups) and in the UHF band.
  void write_bases() {
    for (int b = PAGING; b <= UHF; ++b) {
      DataFileBytes bytes;
      ASSERT_EQ(k52::load(std::string(TQ58_BUILD_DATADIR) + "/DEFAULTV.K52", bytes), "");
      channels.chan[0].tone_type = 1;
      channels.chan[0].ctcss_dec = channels.chan[0].ctcss_enc = 9;
      std::memcpy(signal_params.page_codes[0], "123", 4);
      option.encryption_device = 0;
      if (b == TWO_TONE) {
        option.subcpu = 1;
        signal_params.reset_page_codes(1);
        signal_params.page_codes[0][TT_GROUP] = 1;
      } else if (b == TRUNK) {
        option.subcpu = 2;
        channels.group_count[0] = 20;
        channels.group_count[1] = 20;
      } else if (b == UHF) {
        hardware.band = 1;
        band_changed(1);
      }
      ASSERT_EQ(k52::save(w.path(base_names[b])), "");
    }
  }

  // The program's state as a load of the base leaves it, the screens fresh.
  void load(Base b) {
    start_case();
    DataFileBytes bytes;
    ASSERT_EQ(k52::load(w.path(base_names[b]), bytes), "");
    privilege = 1;
    channel_grid.init_group();
  }

  // What the screen left, saved; then k52 apply of the setting's text onto
  // the base; the two files must be the same.
  void compare(const SettingRef& s, Base b, const std::string& before) {
    const std::string after = s.text();
    EXPECT_NE(after, before) << s.name() << ": the screen changed nothing";
    ASSERT_EQ(k52::save(w.path("screen.K52")), "");
    std::string yaml = std::string(s.section()) + ":\n";
    if (s.record())
      yaml +=
          "  - " + s.record_kind() + ": " + std::to_string(s.record()) + "\n    " + s.key() + ": \"" + after + "\"\n";
    else
      yaml += "  " + std::string(s.key()) + ": \"" + after + "\"\n";
    w.write("change.yaml", yaml);
    const k52test::Result r =
        w.k52({"apply", "change.yaml", "--base", base_names[b], "-o", "k52.K52", "--manufacturer"}, PASSWORD);
    ASSERT_EQ(r.status, 0) << s.name() << "\n" << yaml << r.err;
    EXPECT_TRUE(w.read("k52.K52") == w.read("screen.K52"))
        << s.name() << " \"" << before << "\" -> \"" << after << "\"\n"
        << w.k52({"diff", "screen.K52", "k52.K52"}).out;
    compared.insert(s.name());
  }

  // The page that shows a setting, its line, and how to open it.
  struct Where {
    const Page* page = nullptr;
    int line = 0;
  };
  static Where where(const SettingRef& s) {
    for (const Page* p : Page::all())
      if (std::string(p->spec().section) == s.section())
        for (int i = 1; i <= p->count(); ++i)
          if (&p->setting(i).row() == &s.row()) return {p, i};
    return {};
  }
  static void open(const Page* p) {
    const std::string t = p->spec().title;
    if (t == "Hardware Parameters")
      hardware_page.edit();
    else if (t == "Option")
      option_page.edit();
    else if (t == "Scan Parameters")
      scan_page.edit();
    else if (t == "Front Panel")
      front_page.edit();
    else if (t == "Miscellaneous")
      misc_page.edit();
    else if (t == "Power Saving")
      misc_page.psedit();
    else if (t == "Marketing Parameters")
      mkt_page.edit();
    else if (t == "ANI Setting")
      signal_page.ani_edit();
    else if (t == "DTMF Setting")
      signal_page.dtmf_edit();
    else if (t == "DTMF Code")
      signal_page.dtmfc_edit();
    else if (t == "Paging Code")
      signal_page.page_edit();
    else if (t == "2 Tone Parameters")
      signal_page.edit_2tone();
    else
      FAIL() << "no way to open " << t;
  }

  // A value to type that the setting can take and does not hold.
  static std::string typed(const SettingRef& s) {
    const Setting& r = s.row();
    if (r.kind == Kind::NUMBER) {
      const int mid = (r.lo + s.high()) / 2 / r.scale * r.scale;
      return std::to_string(mid == s.index() * r.scale ? mid + r.scale : mid);
    }
    if (r.kind == Kind::DECIMAL) return r.dlo < 0 ? "-7.5" : "14.40";
    if (r.kind == Kind::DIGITS) return "1234";
    return "321";  // a paging code
  }

  // Chooses the setting's line on its page as a user would, once.
  void on_page(const SettingRef& s, Base b, int times = 1) {
    const Where at = where(s);
    ASSERT_TRUE(at.page) << s.name();
    load(b);
    const std::string before = s.text();
    down(at.line - 1);
    for (int i = 0; i < times; ++i) {
      key(key::Enter);
      if (s.row().kind != Kind::LIST)
        type(typed(s));
      else if (std::string(s.key()) == "band")
        key(key::Enter);  // the question
    }
    esc();
    open(at.page);
    compare(s, b, before);
  }

  // The channel grid, given the events as the main loop gives them.
  void on_grid(const SettingRef& s, int column, const std::string& keys_in, bool enter = false) {
    load(PAGING);
    const std::string before = s.text();
    channel_grid.column = column;
    channel_grid.cursor = s.record() - 1;
    keys(keys_in);
    if (enter) key(key::Enter);
    zEvent ev;
    while (!st.exhausted() && zEQ.get(ev)) channel_grid.process_event(ev);
    compare(s, PAGING, before);
  }

  k52test::Workdir w;
  std::set<std::string> compared;
};

TEST_F(Parity, EverySettingChangedOnItsScreenAndByK52GivesTheSameBytes) {
  // The pages: every line of every parameter and signalling page.
  for (const SettingTable* t : setting_tables()) {
    if (t->records) continue;
    for (const Setting& row : t->rows) {
      const SettingRef s(*t, row);
      if (row.keep == Keep::SESSION || not_compared.count(s.name()) || !where(s).page) continue;
      load(PAGING);
      on_page(s, s.present() ? PAGING : TWO_TONE);
    }
  }
  // The Sub CPU's other steps, and the band back from UHF.
  on_page(setting("option", "subcpu"), PAGING, 2);  // No -> 2Tone -> KR-Trunk
  on_page(setting("option", "subcpu"), TRUNK);      // KR-Trunk -> No
  on_page(setting("option", "subcpu"), TWO_TONE);   // 2Tone -> KR-Trunk
  on_page(setting("hardware", "band"), UHF);

  // The channel grid: channel 2's Ch# (it is off in the base), channel 1's
  // other cells.
  on_grid(setting("channels", "enabled", 2), 0, " ");
  const struct {
    const char* key;
    int column;
    const char* keys;
    bool enter = false;
  } cells[] = {
      {"receive", 1, "146.52", true},
      {"transmit", 2, "147.005", true},
      {"tx_inhibit", 2, " "},
      {"tag", 3, "TAXI 1", true},
      {"ps_rx", 4, " "},
      {"ps_tx", 5, " "},
      {"type", 6, " "},
      {"x", 9, " "},
      {"power", 10, " "},
      {"low_level", 11, " "},
      {"scan_list", 12, " "},
      {"tot", 13, " "},
      {"lockout", 14, " "},
      {"ani", 15, " "},
      {"code", 16, " "},
  };
  for (const auto& c : cells) on_grid(setting("channels", c.key, 1), c.column, c.keys, c.enter);
  // The tone lists of the Dec and Enc cells: the next tone.
  for (const auto& [key_name, column] : {std::pair{"decode", 7}, std::pair{"encode", 8}}) {
    load(PAGING);
    const SettingRef s = setting("channels", key_name, 1);
    const std::string before = s.text();
    channel_grid.column = column;
    channel_grid.cursor = 0;
    key(key::Space);
    key(key::Down);
    key(key::Enter);
    zEvent ev;
    while (!st.exhausted() && zEQ.get(ev)) channel_grid.process_event(ev);
    compare(s, PAGING, before);
  }
  // The ChAnnel menu's list editors: Enter on channel 1.
  const struct {
    const char* key;
    ChannelList list;
  } lists[] = {{"tx_clock_shift", ChannelList::TX_CLOCK},
               {"rx_clock_shift", ChannelList::RX_CLOCK},
               {"kora", ChannelList::KORA}};
  for (const auto& l : lists) {
    load(PAGING);
    const SettingRef s = setting("channels", l.key, 1);
    const std::string before = s.text();
    key(key::Enter);
    esc();
    edit_channel_list(l.list);
    compare(s, PAGING, before);
  }
  // The allocation page: group 1's count, then its flag (Space).
  {
    load(PAGING);
    const SettingRef s = setting("groups", "count", 1);
    const std::string before = s.text();
    key(key::Enter);
    type("30");
    esc();
    channel_grid.edit_group();
    compare(s, PAGING, before);
    load(TRUNK);
    const SettingRef f = setting("groups", "flag", 1);
    const std::string flag_before = f.text();
    key(key::Space);
    esc();
    channel_grid.edit_group();
    compare(f, TRUNK, flag_before);
  }
  // The two-tone table: each code's group, the next one in the group list.
  for (int i = 0; i < PAGE_CODES; ++i) {
    load(TWO_TONE);
    const SettingRef s = setting("signalling", ("two_tone_" + std::to_string(i + 1)).c_str());
    const std::string before = s.text();
    down(i);
    key(key::Enter);
    key(key::Down);
    key(key::Enter);
    esc();
    signal_page.edit_2tone_cd();
    compare(s, TWO_TONE, before);
  }

  // Nothing left out but what cannot be compared, each for its reason.
  for (const SettingRef& s : all_settings()) {
    if (s.record() > 2) continue;  // one channel and one group stand for all
    if (s.record_kind() == "channel" && s.record() == 2 && std::string(s.key()) != "enabled") continue;
    if (s.record_kind() == "group" && s.record() == 2) continue;
    EXPECT_TRUE(compared.count(s.name()) || not_compared.count(s.name())) << s.name() << " was not compared";
  }
}

}  // namespace
