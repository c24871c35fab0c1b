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

// A second name for the global signalling object, not a copy: what the handlers below store
// through sp is at once what the rest of the program sees.
SignalParams& sp = signal_params;

const PageSpec ani_spec{.row = 7,
                        .col = 20,
                        .value_col = 16,
                        .line_len = 32,
                        .title = "ANI Setting",
                        .section = "signalling",
                        .every_row = true,
                        .page = ANI_PAGE};

// In the two-tone form the call times are on the 2 Tone Parameters page.
const PageSpec dtmf_spec{.row = 7,
                         .col = 20,
                         .value_col = 18,
                         .line_len = 29,
                         .title = "DTMF Setting",
                         .section = "signalling",
                         .every_row = true,
                         .page = DTMF_PAGE,
                         .allowed = [] { return zBitVec16(two_tone_form() ? 0x17 : 0x1F); }};

const PageSpec dtmfc_spec{.row = 7,
                          .col = 20,
                          .value_col = 11,
                          .line_len = 27,
                          .title = "DTMF Code",
                          .section = "signalling",
                          .every_row = true,
                          .page = DTMF_CODE_PAGE,
                          .hot_keys = false,
                          .comments = false,
                          .help_topic = 209};

// A code is three characters or nothing: the radio's two bytes hold no
// other length. A shorter one is refused with the error beep and the code
// stays as it was; an emptied code loses its DEC flag.
bool edit_page_code(const LineContext& at) {
  // Items count from 1 and the code tables from 0, so item 10 edits page_codes[9].
  const int i = at.item - 1;
  // The stored code has no terminating zero, so it is copied here and given one. The editing works
  // on this copy, which is why a refused entry needs no undoing.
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

// Flips the DEC flag of the chosen code. A code whose first character is '-' keeps its flag as it
// is, and the answer is then false.
bool toggle_dec(const LineContext& at) {
  const int i = at.item - 1;
  if (sp.page_codes[i][0] == '-') return false;
  sp.page_dec[i] = sp.page_dec[i] ? 0 : 1;
  return true;
}

const PageLine page_lines[] = {{"page_1", edit_page_code}, {"page_2", edit_page_code}, {"page_3", edit_page_code},
                               {"page_4", edit_page_code}, {"page_5", edit_page_code}, {"page_6", edit_page_code},
                               {"page_7", edit_page_code}, {"page_8", edit_page_code}, {"page_9", edit_page_code},
                               {"page_10", edit_page_code}};

const PageSpec page_spec{.row = 7,
                         .col = 20,
                         .value_col = 11,
                         .line_len = 20,
                         .title = "Paging Code",
                         .section = "signalling",
                         .lines = page_lines,
                         .every_row = true,
                         .page = PAGING_PAGE,
                         .hot_keys = false,
                         .comments = false,
                         .help_topic = 210,
                         .space = toggle_dec};

// The call times, on the DTMF page in the paging form, come third here,
// with a topic of this page's.
const PageLine two_tone_lines[] = {{"call_times", nullptr, nullptr, 213, 3}};

const PageSpec two_tone_spec{.row = 7,
                             .col = 20,
                             .value_col = 16,
                             .line_len = 29,
                             .title = "2 Tone Parameters",
                             .section = "signalling",
                             .lines = two_tone_lines,
                             .every_row = true,
                             .page = TWO_TONE_PAGE};

// One lasting Page for each spec. The edit and gen_ methods below work on the same object, so a
// page is drawn and edited from one description.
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
