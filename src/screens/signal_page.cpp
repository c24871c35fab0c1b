// The signalling pages: ANI, DTMF, DTMF Code, Paging Code and the 2 Tone
// Parameters.
#include "screens/signal_page.h"

#include <cstring>

#include "objects/rules.h"
#include "screens/edit.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "ui/menu.h"
#include "ui/page.h"
#include "ui/waits.h"

namespace {

SignalParams& sp = signal_params;

const PageLine ani_lines[] = {{"ani_transmit"}, {"ani_delay_time"}, {"ani_speed_time"}, {"ani_code"}};

const PageSpec ani_spec{
    .row = 7, .col = 20, .value_col = 16, .line_len = 32, .title = "ANI Setting",
    .section = "signalling", .lines = ani_lines};

const PageLine dtmf_lines[] = {{"dtmf_speed_time"}, {"dtmf_delay_time"}, {"answer_back"}, {"call_times"},
                               {"ad_keys"}};

// In the two-tone form the call times are on the 2 Tone Parameters page.
const PageSpec dtmf_spec{
    .row = 7, .col = 20, .value_col = 18, .line_len = 29, .title = "DTMF Setting",
    .section = "signalling", .lines = dtmf_lines,
    .allowed = [] { return zBitVec16(two_tone_form() ? 0x17 : 0x1F); }};

const PageLine dtmfc_lines[] = {{"dtmf_1"}, {"dtmf_2"}, {"dtmf_3"}, {"dtmf_4"}, {"dtmf_5"},
                                {"dtmf_6"}, {"dtmf_7"}, {"dtmf_8"}, {"dtmf_9"}, {"dtmf_10"}};

const PageSpec dtmfc_spec{
    .row = 7, .col = 20, .value_col = 11, .line_len = 27, .title = "DTMF Code",
    .section = "signalling", .lines = dtmfc_lines, .hot_keys = false, .comments = false, .help_topic = 209};

// A code is three characters or nothing: the radio's two bytes hold no
// other length. A shorter one is refused with the error beep and the code
// stays as it was; an emptied code loses its DEC flag.
bool edit_page_code(const LineContext& at) {
  const int i = at.item - 1;
  char text[PAGE_CODE_SIZE];
  std::memcpy(text, sp.page_codes[i], PAGE_CODE_CHARS);
  text[PAGE_CODE_CHARS] = '\0';
  edit_code(at, PAGE_CODE_CHARS, text);
  if (!page_code_fits(text)) {
    chirp();
    return false;
  }
  put_page_code(i, text);
  return true;
}

bool toggle_dec(const LineContext& at) {
  const int i = at.item - 1;
  if (sp.page_codes[i][0] == '-') return false;
  sp.page_dec[i] = sp.page_dec[i] ? 0 : 1;
  return true;
}

const PageLine page_lines[] = {
    {"page_1", edit_page_code}, {"page_2", edit_page_code}, {"page_3", edit_page_code}, {"page_4", edit_page_code},
    {"page_5", edit_page_code}, {"page_6", edit_page_code}, {"page_7", edit_page_code}, {"page_8", edit_page_code},
    {"page_9", edit_page_code}, {"page_10", edit_page_code}};

const PageSpec page_spec{
    .row = 7, .col = 20, .value_col = 11, .line_len = 20, .title = "Paging Code",
    .section = "signalling", .lines = page_lines, .hot_keys = false, .comments = false, .help_topic = 210,
    .space = toggle_dec};

const PageLine two_tone_lines[] = {
    {"auto_reset"}, {"group_call_mode"}, {"call_times", nullptr, nullptr, 213}, {"tone_format"}};

const PageSpec two_tone_spec{
    .row = 7, .col = 20, .value_col = 16, .line_len = 29, .title = "2 Tone Parameters",
    .section = "signalling", .lines = two_tone_lines};

Page ani_page(ani_spec);
Page dtmf_page(dtmf_spec);
Page dtmfc_page(dtmfc_spec);
Page paging_page(page_spec);
Page two_tone_page(two_tone_spec);

}  // namespace

SignalPage signal_page;

void SignalPage::ani_edit() { edit_page(ani_page); }
void SignalPage::gen_ani_menu(int line) { ani_page.gen(line); }
void SignalPage::dtmf_edit() { edit_page(dtmf_page); }
void SignalPage::gen_dtmf_menu(int line) { dtmf_page.gen(line); }
void SignalPage::dtmfc_edit() { edit_page(dtmfc_page); }
void SignalPage::gen_dtmfc_menu(int line) { dtmfc_page.gen(line); }
void SignalPage::page_edit() { edit_page(paging_page); }
void SignalPage::gen_page_menu(int line) { paging_page.gen(line); }
void SignalPage::edit_2tone() { edit_page(two_tone_page); }
void SignalPage::gen_2tone_menu(int line) { two_tone_page.gen(line); }
