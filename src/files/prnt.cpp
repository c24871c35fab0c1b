#include "files/prnt.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "channels/channel1.h"
#include "files/names.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "image/values.h"
#include "objects/channel_columns.h"
#include "objects/setting.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"
#include "state/text_format.h"

namespace {

// Formatted text appended to out.
__attribute__((format(printf, 2, 3))) void add(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  append_format_v(out, fmt, ap);
  va_end(ap);
}

// The text of a value of a table without a setting of its own.
std::string text(ValueList list, int index) { return list.text(index); }

void print_heading(std::string& o) {
  add(o, "        ************************************************\n");
  add(o, "        *****   Tamrel  KR52 Portable Transceiver  *****\n");
  add(o, "        ************************************************\n");
  add(o, "\n");
  // The name as it is, its case included: here the case of a file name
  // tells one file from another. Its control bytes are never sent raw (to a
  // printer, a terminal or a file some program reads): '?' as on the screen.
  const std::string name = shown_name(std::string(curr_file, strnlen(curr_file, CURR_FILE_SIZE)));
  add(o, "                                                   File Name: %-12s\n", name.c_str());
  add(o, "\n\n");
  add(o, "Serial No:  %.*s", SERIAL_SIZE, mkt.serial);
  add(o, "\n\n");
}

// Where a part's values start: after `indent` spaces, a label of `width`.
struct Column {
  int indent = 5, width = 22;
};
constexpr Column signalling_column = {8, 18};

// A setting's line: its printout label (or its page label and a colon),
// then its value as the row says: its own printout text, or the list entry,
// the code, or the page's text.
void print_setting(std::string& o, const char* section, const char* key, Column at = {}) {
  const SettingRef s = setting(section, key);
  const Setting& r = s.row();
  if (r.printed && !r.printed()) return;
  const std::string label = r.print ? r.print : std::string(r.label) + ":";
  const std::string value = r.print_value            ? r.print_value()
                            : r.kind == Kind::LIST   ? s.entry()
                            : r.kind == Kind::DIGITS ? std::string(r.code, strnlen(r.code, r.code_max + 1))
                                                     : s.page_text();
  add(o, "%*s%-*s", at.indent, "", at.width, label.c_str());
  add(o, r.print_format ? r.print_format : "%s", value.c_str());
  add(o, "\n");
}

// The lines of a part of the printout, in its order; "" is an empty line.
void print_settings(std::string& o, const char* section, std::initializer_list<const char*> keys, Column at = {}) {
  for (const char* key : keys) {
    if (*key)
      print_setting(o, section, key, at);
    else
      add(o, "\n");
  }
}

void print_hardware(std::string& o) {
  add(o, "Hardware Environments\n\n");
  print_settings(o, "hardware", {"band", "ref_xtal", "first_if", "injection", "spacing", ""});
  print_settings(o, "option", {"encryption_device", "encryption_func", "extend_eeprom", "ctcss_device", "subcpu"});
  add(o, "\n\n");
}

void print_power_saving(std::string& o) {
  add(o, "Power Saving Parameters\n\n");
  print_settings(o, "power_saving", {"tx_timer", "penalty_timer", "release_timer", "apo_time", "rx_save"});
  add(o, "\n\n");
}

void print_scan(std::string& o) {
  add(o, "Scan Parameters\n\n");
  print_settings(o, "scan", {"dw_timer", "resume_time1", "resume_time2", "talk_back", "revert_channel"});
  add(o, "\n\n");
}

void print_keys(std::string& o) {
  add(o, "Key Definition\n\n");
  print_settings(o, "front_panel",
                 {"set_mode", "ptt_lock", "dial_lock", "key_lock", "monitor_key", "select_knob", "key_a", "key_b",
                  "key_c", "key_d", "", ""});
  print_setting(o, "miscellaneous", "power_on");
}

// The texts of group_flag.
const char* const group_flag_str[] = {"PRI Disabled", "PRI Enabled", "ZEK Group"};

// The title of a signalling section.
void section_title(std::string& o, const char* title) {
  add(o, "\n\n     %s", title);
  add(o, "\n\n");
}

}  // namespace

// Appends to out without clearing it, so a caller can put text ahead of the parameters. The
// heading has to come first, as it carries the file name and serial number for the whole report.
void print_params(std::string& out) {
  print_heading(out);
  print_hardware(out);
  print_power_saving(out);
  print_scan(out);
  print_keys(out);
}

void print_chdata(std::string& o, const Channel& ch) {
  for (const ChannelColumn& col : channel_columns().subspan(1)) o += col.print(ch, 0);
}

void print_channels(std::string& o) {
  const bool two_tone = two_tone_form();
  int cursor = 0;
  for (int g = 0; g < GROUPS; ++g) {
    const int count = channels.group_count[g];
    if (count == 0) continue;
    add(o, "GROUP %d:  %s   \n\n", g + 1, text(group_flag_str, channels.group_flag[g]).c_str());
    for (int row = 0; row < 3; ++row) o += channel_print_header(row, two_tone) + "\n";
    add(o, "-------------------------------------------------------------------------------\n\n");
    // Every record counts, printed or not; a count beyond the table (an
    // image written elsewhere) ends at its last record.
    for (int i = 0; i < count && cursor < CHANNEL_RECORDS; ++i, ++cursor) {
      const Channel& ch = channels.chan[cursor];
      if (!ch.enabled || (ch.rx_freq == 0 && ch.tx_freq == 0)) continue;
      o += channel_print_line(ch, cursor + 1);
      add(o, "\n");
    }
    add(o, "\n\n");
  }
}

// The lines of these two parts come from the rows of the signalling, whose
// object s is.
void print_ani(std::string& o, const SignalParams&) {
  section_title(o, "ANI Parameters");
  print_settings(o, "signalling", {"ani_transmit", "ani_delay_time", "ani_speed_time", "", "ani_code", "", ""},
                 signalling_column);
}

void print_dtmf(std::string& o, const SignalParams&) {
  section_title(o, "DTMF Parameters");
  print_settings(o, "signalling", {"dtmf_speed_time", "answer_back", "dtmf_delay_time", "call_times", "ad_keys", ""},
                 signalling_column);
  for (int n = 1; n <= DTMF_CODES; ++n)
    print_setting(o, "signalling", ("dtmf_" + std::to_string(n)).c_str(), signalling_column);
  add(o, "\n\n");
}

void print_page(std::string& o, const SignalParams& s) {
  const bool two_tone = two_tone_form();
  section_title(o, two_tone ? "2 TONE Codes" : "PAGE Codes");
  for (int n = 1; n <= PAGE_CODES; ++n) {
    // The same bytes are read in two ways. In the page form they are up to three characters of
    // text; in the two-tone form e[0] is the tone group and e[1] and e[2] the two tones. The group
    // is tested before the format, so an entry without a valid group shows dashes even when the
    // format is user defined. A user-defined entry with tones 5 and 12 prints 005 and 012.
    const unsigned char* e = s.page_codes[n - 1];
    const int group = e[0];
    if (!two_tone)
      add(o, "        Page Code %2d:     %3.3s\n", n, reinterpret_cast<const char*>(e));
    else if (group == NO_GROUP || group > USER_GROUP)
      add(o, "        %2d:  -----------   ------   ------ \n", n);
    else if (s.tone_format == TONE_USER_DEFINED)
      add(o, "        %2d:      USER       %3.3d      %3.3d \n", n, e[1], e[2]);
    else
      add(o, "        %2d:  %11s   %6s   %6s \n", n, group_text(group, TONE_STANDARD).c_str(),
          tone_text(group, e[1]).c_str(), tone_text(group, e[2]).c_str());
  }
  add(o, "\n\n");
}

// Each form feed ends a page: the parameters, the channel table and the signalling sections start
// on pages of their own, and the last one ejects the final page. Lines end in a bare '\n' here.
std::string report_text() {
  std::string o;
  print_params(o);
  add(o, "\f\n\n");
  add(o, "     ");
  add(o, "                **********   CHANNEL DATA   **********\n\n");
  print_channels(o);
  add(o, "\f\n\n");
  print_ani(o, signal_params);
  print_dtmf(o, signal_params);
  print_page(o, signal_params);
  add(o, "\f\n\n");
  return o;
}

std::string printer_bytes(const std::string& text) {
  std::string bytes;
  // The extra sixteenth leaves room for one line end in every 16 characters; with more of them the
  // string simply grows.
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // A '\r' goes in before each '\n' without a look at what precedes it, so "a\nb" becomes four
    // bytes, but text that already has "\r\n" would get a second '\r'. Pass the text through once
    // only. Form feeds go through unchanged.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}
