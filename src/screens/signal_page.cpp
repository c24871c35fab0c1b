// The signalling pages: ANI, DTMF, DTMF Code, Paging Code and the 2 Tone
// Parameters.
#include <array>
#include <cstring>
#include <utility>

#include "screens/edit.h"
#include "screens/signal_page.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "ui/menu.h"
#include "ui/page.h"
#include "ui/waits.h"

namespace {

SignalParams& sp = signal_params;

// ------------------------------------------------------------------ ANI

// The editor's result is not looked at: the line counts as edited.
bool edit_ani_code(const LineContext& at) {
  edit_code(at, CODE_CHARS, sp.ani_code);
  return true;
}

const PageLine ani_lines[] = {
    {"ANI Transmit", hotkey('T', 4), "ANI Transmit Method                                              <RETURN>",
     &sp.ani_transmit, ani_tx},
    {"ANI Delay", hotkey('D', 4), "Delay Time between PTT pressed and first code out                <RETURN>",
     &sp.ani_delay_time, ani_delay},
    {"ANI Speed", hotkey('S', 4), "Time Duration for each digit                                     <RETURN>",
     &sp.ani_speed_time, ani_speed},
    {"ANI Code", hotkey('C', 4), "ANI Code (Max. 15 digits)                                        <RETURN>",
     nullptr, {}, "", [] { return format_value("%-15.15s", sp.ani_code); }, edit_ani_code},
};

const PageSpec ani_spec{
    .row = 7, .col = 20, .value_col = 16, .line_len = 32, .title = "ANI Setting", .help_base = 199,
    .lines = ani_lines};

// ----------------------------------------------------------------- DTMF

const PageLine dtmf_lines[] = {
    {"DTMF Speed", hotkey('T', 1), "DTMF Transmit Speed                                                  <RETURN>",
     &sp.dtmf_speed_time, dtmf_speed},
    {"Delay Time", hotkey('D', 0), "Delay Time between PTT pressed and first DTMF out                    <RETURN>",
     &sp.dtmf_delay_time, dtmf_delay},
    {"Answer Back", hotkey('B', 7), "Enabled/Disabled Answer Back function                                <RETURN>",
     &sp.answer_back, off_on},
    {"Call Times", hotkey('C', 0), "Number of times of alert tone will be emitted on paging call receive <RETURN>",
     &sp.call_times, dtmf_call},
    {"DTMF A to D Keys", hotkey('A', 5), "Disable DTMF A to D keys                                             <RETURN>",
     &sp.ad_keys, endis_str},
};

// Delay Time, Answer Back and Call Times belong to paging codes.
const PageSpec dtmf_spec{
    .row = 7, .col = 20, .value_col = 18, .line_len = 29, .title = "DTMF Setting", .help_base = 203,
    .lines = dtmf_lines, .allowed = [] { return zBitVec16(two_tone_form() ? 0x11 : 0x1F); }};

// ------------------------------------------------- DTMF Code, Paging Code

// The lines of a page of ten codes: line i shows code i; show_of(index)
// gives the text function of the line with that index.
template <std::size_t N, class ShowOf, std::size_t... I>
std::array<PageLine, N> code_lines(const char* const (&labels)[N], ShowOf show_of,
                                   bool (*choose)(const LineContext&), std::index_sequence<I...>) {
  return {PageLine{labels[I], 0, nullptr, nullptr, {}, "", show_of(std::integral_constant<int, I>()), choose}...};
}
template <std::size_t N, class ShowOf>
std::array<PageLine, N> code_lines(const char* const (&labels)[N], ShowOf show_of,
                                   bool (*choose)(const LineContext&)) {
  return code_lines(labels, show_of, choose, std::make_index_sequence<N>());
}

template <int I>
std::string dtmf_code_text() {
  return format_value("%-15.15s", sp.dtmf_codes[I]);
}

bool edit_dtmf_code(const LineContext& at) {
  edit_code(at, CODE_CHARS, sp.dtmf_codes[at.item - 1]);
  return true;
}

constexpr const char* dtmfc_labels[DTMF_CODES] = {"DTMF  1", "DTMF  2", "DTMF  3", "DTMF  4", "DTMF  5",
                                                  "DTMF  6", "DTMF  7", "DTMF  8", "DTMF  9", "DTMF 10"};

const auto dtmfc_lines = code_lines(dtmfc_labels, [](auto i) { return dtmf_code_text<i>; }, edit_dtmf_code);

const PageSpec dtmfc_spec{
    .row = 7, .col = 20, .value_col = 11, .line_len = 27, .title = "DTMF Code", .help_base = 0,
    .lines = dtmfc_lines, .hot_keys = false, .comments = false, .help_topic = 209};


bool page_code_empty(int i) { return sp.page_codes[i][0] == '-'; }

template <int I>
std::string page_code_text() {
  return format_value("%.3s %s", reinterpret_cast<const char*>(sp.page_codes[I]), sp.page_dec[I] ? "DEC" : "   ");
}

// A code is three characters or nothing: the radio's two bytes hold no
// other length. A shorter one is refused with the error beep and the code
// stays as it was; an emptied code loses its DEC flag.
bool edit_page_code(const LineContext& at) {
  const int i = at.item - 1;
  char text[PAGE_CODE_SIZE];
  std::memcpy(text, sp.page_codes[i], PAGE_CODE_CHARS);
  text[PAGE_CODE_CHARS] = '\0';
  edit_code(at, PAGE_CODE_CHARS, text);
  if (text[0] != '-' && code_length(text, PAGE_CODE_CHARS) < PAGE_CODE_CHARS) {
    chirp();
    return false;
  }
  std::memcpy(sp.page_codes[i], text, PAGE_CODE_SIZE);
  if (page_code_empty(i)) sp.page_dec[i] = 0;
  return true;
}

bool toggle_dec(const LineContext& at) {
  const int i = at.item - 1;
  if (page_code_empty(i)) return false;
  sp.page_dec[i] = sp.page_dec[i] ? 0 : 1;
  return true;
}

constexpr const char* page_labels[PAGE_CODES] = {"PAGE  1", "PAGE  2", "PAGE  3", "PAGE  4", "PAGE  5",
                                                 "PAGE  6", "PAGE  7", "PAGE  8", "PAGE  9", "PAGE  0"};

const auto page_lines = code_lines(page_labels, [](auto i) { return page_code_text<i>; }, edit_page_code);

const PageSpec page_spec{
    .row = 7, .col = 20, .value_col = 11, .line_len = 20, .title = "Paging Code", .help_base = 0,
    .lines = page_lines, .hot_keys = false, .comments = false, .help_topic = 210, .space = toggle_dec};

// ---------------------------------------------------- 2 Tone Parameters

// Codes of one format mean nothing in the other: every code loses its group.
bool toggle_tone_format(const LineContext&) {
  sp.tone_format = static_cast<std::int16_t>(ValueList(type_str).next(sp.tone_format));
  for (unsigned char* code : sp.page_codes) code[TT_GROUP] = NO_GROUP;
  return true;
}

const PageLine two_tone_lines[] = {
    {"Auto Reset", hotkey('A', 0), "Automatic reset after scan resume time 2 expired                     <RETURN>",
     &sp.auto_reset, off_on},
    {"Group Call", hotkey('G', 0), "Group call selection                                                 <RETURN>",
     &sp.group_call_mode, group_call},
    {"Call Times", hotkey('C', 0), "Number of times of alert tone will be emitted on paging call receive <RETURN>",
     &sp.call_times, dtmf_call},
    {"Tone Format", hotkey('T', 0), "Choice between Standard 2 Tone and User defined 2 Tone               <RETURN>",
     &sp.tone_format, type_str, "", nullptr, toggle_tone_format},
};

const PageSpec two_tone_spec{
    .row = 7, .col = 20, .value_col = 16, .line_len = 29, .title = "2 Tone Parameters", .help_base = 210,
    .lines = two_tone_lines};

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
