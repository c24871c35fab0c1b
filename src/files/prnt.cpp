#include "files/prnt.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "files/names.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"
#include "image/values.h"
#include "objects/channel_columns.h"
#include "objects/setting.h"

namespace {

// Formatted text appended to out.
__attribute__((format(printf, 2, 3))) void add(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, fmt, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

// The text of a setting's value as its list has it; an index an image
// written elsewhere put outside its list shows as "?" and the number.
std::string entry(const char* section, const char* key) { return setting(section, key).entry(); }

// A value as its page shows it.
std::string shown(const char* section, const char* key) { return setting(section, key).page_text(); }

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

void print_hardware(std::string& o) {
  add(o, "Hardware Environments\n\n");
  add(o, "     Band:                 %s\n", entry("hardware", "band").c_str());
  add(o, "     Ref Xtal:             %s\n", shown("hardware", "ref_xtal").c_str());
  add(o, "     First IF:             %s\n", shown("hardware", "first_if").c_str());
  add(o, "     Local Offset:         %s\n", entry("hardware", "injection").c_str());
  add(o, "     Channel Spacing:      %s\n\n", entry("hardware", "spacing").c_str());
  add(o, "     Encryption Device:    %s\n", entry("option", "encryption_device").c_str());
  if (option.encryption_device == 0)
    add(o, "     Encryption Function:  %s\n", entry("option", "encryption_func").c_str());
  add(o, "     Extend EEPROM:        %s\n", entry("option", "extend_eeprom").c_str());
  add(o, "     CTCSS Device:         %s\n", entry("option", "ctcss_device").c_str());
  add(o, "     Sub CPU:              %s\n\n\n", entry("option", "subcpu").c_str());
}

void print_power_saving(std::string& o) {
  add(o, "Power Saving Parameters\n\n");
  // The field holds the minutes, 0 for half a minute, whatever its list holds.
  if (misc.tx_timer == 0)
    add(o, "     Tx Timeout Timer:     0.5 mins\n");
  else
    add(o, "     Tx Timeout Timer:     %-3d mins\n", misc.tx_timer);
  add(o, "     TOT Penalty Timer:    %-3.3s secs\n", entry("power_saving", "penalty_timer").c_str());
  add(o, "     PTT Release Timer:    %-3.3s secs\n", entry("power_saving", "release_timer").c_str());
  if (misc.apo_time != 0)
    add(o, "     Auto switch off after %s \n", entry("power_saving", "apo_time").c_str());
  add(o, "     Receive Save Mode:    %s\n", entry("power_saving", "rx_save").c_str());
  add(o, "\n\n");
}

void print_scan(std::string& o) {
  add(o, "Scan Parameters\n\n");
  add(o, "     Dual Watch Time:      %-4.4s msec\n", entry("scan", "dw_timer").c_str());
  add(o, "     Scan Resume Time 1:   %-4.4s secs\n", entry("scan", "resume_time1").c_str());
  add(o, "     Scan Resume Time 2:   %-4.4s secs\n", entry("scan", "resume_time2").c_str());
  add(o, "     Talk Back:            %s\n", entry("scan", "talk_back").c_str());
  add(o, "     Revert Channel:       %s\n", entry("scan", "revert_channel").c_str());
  add(o, "\n\n");
}

void print_keys(std::string& o) {
  add(o, "Key Definition\n\n");
  add(o, "     Set Mode:             %s\n", entry("front_panel", "set_mode").c_str());
  add(o, "     PTT Lock:             %s\n", entry("front_panel", "ptt_lock").c_str());
  add(o, "     Dial Lock:            %s\n", entry("front_panel", "dial_lock").c_str());
  add(o, "     Key Lock:             %s\n", entry("front_panel", "key_lock").c_str());
  add(o, "     Monitor Key:          %s\n", entry("front_panel", "monitor_key").c_str());
  add(o, "     Select Knob:          %s\n", entry("front_panel", "select_knob").c_str());
  add(o, "     [A] Key:              %s\n", entry("front_panel", "key_a").c_str());
  add(o, "     [B] Key:              %s\n", entry("front_panel", "key_b").c_str());
  add(o, "     [C] Key:              %s\n", entry("front_panel", "key_c").c_str());
  add(o, "     [D] Key:              %s\n\n\n", entry("front_panel", "key_d").c_str());
  add(o, "     Switch on condition:  %s\n", entry("miscellaneous", "power_on").c_str());
}

// The texts of group_flag.
const char* const group_flag_str[] = {"PRI Disabled", "PRI Enabled", "ZEK Group"};

// The title of a signalling section.
void section_title(std::string& o, const char* title) {
  add(o, "\n\n     %s", title);
  add(o, "\n\n");
}

}  // namespace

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

void print_ani(std::string& o, const SignalParams& s) {
  section_title(o, "ANI Parameters");
  add(o, "        ANI Transmit:     %s\n", text(ani_tx, s.ani_transmit).c_str());
  add(o, "        ANI Delay:        %s\n", text(ani_delay, s.ani_delay_time).c_str());
  add(o, "        ANI Speed:        %s\n\n", text(ani_speed, s.ani_speed_time).c_str());
  add(o, "        ANI Code:         %15.15s\n", s.ani_code);
  add(o, "\n\n");
}

void print_dtmf(std::string& o, const SignalParams& s) {
  section_title(o, "DTMF Parameters");
  add(o, "        DTMF Speed:       %s\n", text(dtmf_speed, s.dtmf_speed_time).c_str());
  add(o, "        Answer Back:      %s\n", text(off_on, s.answer_back).c_str());
  add(o, "        DTMF Delay:       %s\n", text(dtmf_delay, s.dtmf_delay_time).c_str());
  add(o, "        Call times:       %s\n", text(dtmf_call, s.call_times).c_str());
  add(o, "        DTMF A to D INH:  %s\n\n", text(endis_str, s.ad_keys).c_str());
  for (int n = 1; n <= DTMF_CODES; ++n) add(o, "        DTMF Code %2d:     %15.15s\n", n, s.dtmf_codes[n - 1]);
  add(o, "\n\n");
}

void print_page(std::string& o, const SignalParams& s) {
  const bool two_tone = two_tone_form();
  section_title(o, two_tone ? "2 TONE Codes" : "PAGE Codes");
  for (int n = 1; n <= PAGE_CODES; ++n) {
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
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

