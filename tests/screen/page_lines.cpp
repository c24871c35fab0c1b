// The parameter pages' lines, which come from the settings tables: each
// page's settings in the order the pages have always shown them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/page.h"

namespace {

// One page as the test expects it: the title finds the page, and keys holds its setting keys from
// the first line down. The title has to come along because a key alone does not tell the page:
// call_times stands under both DTMF Setting and 2 Tone Parameters.
struct Expected {
  const char* title;
  std::vector<std::string> keys;
};

const Expected pages[] = {
    {"Hardware Parameters",
     {"band", "ref_xtal", "first_if", "injection", "spacing", "ps_off_time", "dcs_rx_polarity", "dcs_tx_polarity"}},
    {"Option",
     {"tag", "lighting", "beep", "scan_list", "kora", "lock", "sq_threshold", "encryption_func", "encryption_device",
      "ctcss_device", "extend_eeprom", "subcpu"}},
    {"Scan Parameters", {"dw_timer", "resume_time1", "resume_time2", "talk_back", "revert_channel", "user_scan_edit"}},
    {"Front Panel",
     {"set_mode", "ptt_lock", "dial_lock", "key_lock", "monitor_key", "select_knob", "key_a", "key_b", "key_c",
      "key_d"}},
    {"Power Saving", {"tx_timer", "penalty_timer", "release_timer", "apo_time", "rx_save"}},
    {"Miscellaneous",
     {"split", "home_channel", "dcs_complement", "power_on", "ptt_delay", "bell", "lamp_mode", "kora_beep",
      "kora_tx_time"}},
    {"Marketing Parameters", {"market_app", "serial"}},
    {"ANI Setting", {"ani_transmit", "ani_delay_time", "ani_speed_time", "ani_code"}},
    {"DTMF Setting", {"dtmf_speed_time", "dtmf_delay_time", "answer_back", "call_times", "ad_keys"}},
    {"DTMF Code",
     {"dtmf_1", "dtmf_2", "dtmf_3", "dtmf_4", "dtmf_5", "dtmf_6", "dtmf_7", "dtmf_8", "dtmf_9", "dtmf_10"}},
    {"Paging Code",
     {"page_1", "page_2", "page_3", "page_4", "page_5", "page_6", "page_7", "page_8", "page_9", "page_10"}},
    {"2 Tone Parameters", {"auto_reset", "group_call_mode", "call_times", "tone_format"}},
};

// Page::all() is searched by title, then the keys are gathered line by line and compared as whole
// vectors, so a missing, added or moved line fails. A renamed title fails as well, since no page
// is found for it.
TEST(PageLines, EveryPageShowsItsSettingsInItsOrder) {
  for (const Expected& e : pages) {
    const Page* page = nullptr;
    for (const Page* p : Page::all())
      if (std::string(p->spec().title) == e.title) page = p;
    // An ASSERT, not an EXPECT: the loop below dereferences page.
    ASSERT_NE(page, nullptr) << e.title;
    std::vector<std::string> keys;
    // Lines count from 1, so count() itself is the last index.
    for (int i = 1; i <= page->count(); ++i) keys.push_back(page->setting(i).key());
    EXPECT_EQ(keys, e.keys) << e.title;
  }
}

}  // namespace
