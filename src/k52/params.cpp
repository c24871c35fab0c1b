// The settings of the parameter pages: Hardware, Option, Scan, Front Panel,
// Power Saving, Miscellaneous and Marketing. Keys are the objects' field
// names; values the texts of the pages; who may change them as on the pages.
#include <cmath>
#include <cstring>
#include <functional>

#include "channels/channel1.h"
#include "image/digits.h"
#include "objects/rules.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "k52/sections.h"
#include "k52/values.h"
#include "state/globals.h"

namespace k52 {

namespace {

constexpr Who D = Who::dealer, M = Who::manufacturer;

// The Transmit Timer index is the time in minutes, but 0 is half a minute.
constexpr const char* tx_timer_texts[] = {"0.5", "1", "2", "3", "4", "5", "6", "7"};

// The spacing pairs the Hardware page offers for each band.
bool spacing_of_band(int s) { return hardware.band == 1 ? (s == 0 || s == 2) : (s == 0 || s == 1 || s == 3); }

// The reference divider of a step is 13 bits in the image.
constexpr long DIVIDER_MAX = 8191;
// The image counts the off time in steps of 5 msec, and the largest count, 63, gives 315 msec.
constexpr int OFF_TIME_STEP_MS = 5, OFF_TIME_MAX_MS = 315;

// The step is in units of 10 Hz, so dividing it by 100000 gives MHz. Adding 0.5 before the cut
// rounds a positive quotient to the nearest whole number: 12.8 MHz with a step of 500 (0.005 MHz)
// gives 2560.
long divider(double mhz, std::int32_t step) { return static_cast<long>(mhz / (step / 100000.0) + 0.5); }

// A list setting that does more when its value changes, as its page does.
Setting on_change(Setting s, std::int16_t* field, std::function<void(std::int16_t old)> changed) {
  // The setter is copied out first because s.set is replaced next; the new one calls this copy.
  // The field is captured as a pointer and read at each call, so it must outlive the setting, as
  // the global objects here do.
  auto pick = s.set;
  s.set = [=](const std::string& text, std::string& why) {
    const std::int16_t old = *field;
    if (!pick(text, why)) return false;
    // Setting the value a field already has does nothing more. Without this test, giving the
    // present band again would put every channel back on its default frequency. A refused text has
    // returned before this point, so it sets off nothing either.
    if (*field != old) changed(old);
    return true;
  };
  return s;
}

// A new band brings its defaults and puts every channel on its default
// frequency, as the Hardware page does.
Setting band_setting() {
  // The old band is not needed, so the callback ignores it. The defaults are set before
  // band_changed() runs, so the channels are reset with the new band's hardware values in place.
  // Hardware values chosen before a band change may therefore be replaced by it.
  return on_change(list_setting("hardware", "band", "Freq Band", D, &hardware.band, band_str), &hardware.band,
                   [](std::int16_t) {
                     hardware.set_defaults(hardware.band);
                     band_changed(hardware.band);
                   });
}

// The crystal frequency is limited through the divider it gives, not by fixed numbers. The range
// is worked out when a message needs it, because step1() may differ by then: with a step of 500
// the upper end is 8191 * 500 / 100000 = 40.955 MHz.
Setting ref_xtal_setting() {
  Setting s{"hardware", "ref_xtal", "Ref XTAL", M};
  auto range = [] {
    return "more than 0 and up to " + decimal_text(DIVIDER_MAX * hardware.step1() / 100000.0, 2) + " MHz";
  };
  s.show = [] { return decimal_text(hardware.ref_xtal, 2) + " MHz"; };
  s.set = [range](const std::string& text, std::string& why) {
    double v = 0;
    // A divider below 1 rules out zero, negative values and anything under half a step: 0.002 MHz
    // with a step of 500 gives 0.4, which rounds to 0. The field is written after these tests, so
    // a refused text leaves the old frequency.
    if (!parse_number(text, "MHz", v) || divider(v, hardware.step1()) < 1 ||
        divider(v, hardware.step1()) > DIVIDER_MAX) {
      why = range();
      return false;
    }
    hardware.ref_xtal = v;
    return true;
  };
  // The same divider packs the same bytes.
  s.holds = [](const std::string& text) {
    double v = 0;
    // Both steps must give equal dividers, since the image is packed from them and not from the
    // frequency itself. With a step of 500, 12.8 and 12.801 MHz both give 2560 and count as the
    // same for that step.
    return parse_number(text, "MHz", v) && divider(v, hardware.step1()) == divider(hardware.ref_xtal, hardware.step1()) &&
           divider(v, hardware.step2()) == divider(hardware.ref_xtal, hardware.step2());
  };
  // Tests the stored frequency against the present step1(), so a value that was in range when it
  // was set is refused if the step has changed enough since.
  s.valid = [range](std::string& why) {
    const long r = divider(hardware.ref_xtal, hardware.step1());
    if (r >= 1 && r <= DIVIDER_MAX) return true;
    why = range();
    return false;
  };
  return s;
}

// The first IF follows the band; the image does not hold it.
Setting first_if_setting() {
  // Takes part like the other settings so that it can be shown and compared, but its setter stores
  // nothing. Text that gives the present value is accepted, so a list of settings that includes it
  // can be applied; any other value is refused with the reason.
  Setting s{"hardware", "first_if", "1st IF", Who::fixed};
  s.show = [] { return decimal_text(hardware.first_if, 1) + " MHz"; };
  s.holds = [](const std::string& text) {
    double v = 0;
    return parse_number(text, "MHz", v) && v == hardware.first_if;
  };
  s.set = [](const std::string& text, std::string& why) {
    double v = 0;
    if (parse_number(text, "MHz", v) && v == hardware.first_if) return true;
    why = decimal_text(hardware.first_if, 1) + " MHz: it follows the band (17.7 MHz VHF, 44.3 MHz UHF)";
    return false;
  };
  s.valid = [](std::string&) { return true; };
  return s;
}

// The field holds steps while the texts are in msec, so each function converts: 100 msec is stored
// as 20 and shown again as 100.
Setting off_time_setting() {
  Setting s{"hardware", "ps_off_time", "Power Save off Time", M};
  const std::string range =
      "0 to " + std::to_string(OFF_TIME_MAX_MS) + " msec in steps of " + std::to_string(OFF_TIME_STEP_MS);
  s.show = [] { return std::to_string(hardware.ps_off_time * OFF_TIME_STEP_MS) + " msec"; };
  s.set = [range](const std::string& text, std::string& why) {
    long ms = 0;
    // A value between two steps is refused and not rounded: 12 msec leaves a remainder of 2. The
    // limits are tested before the cast, so the stored count stays within 0 to 63.
    if (!parse_whole(text, "msec", ms) || ms < 0 || ms > OFF_TIME_MAX_MS || ms % OFF_TIME_STEP_MS) {
      why = range;
      return false;
    }
    hardware.ps_off_time = static_cast<std::int16_t>(ms / OFF_TIME_STEP_MS);
    return true;
  };
  s.holds = [](const std::string& text) {
    long ms = 0;
    return parse_whole(text, "msec", ms) && ms == hardware.ps_off_time * OFF_TIME_STEP_MS;
  };
  s.valid = [](std::string&) { return true; };  // six bits hold 0 to 315 msec
  return s;
}

// Without an encryption device the function stays off.
Setting encryption_func_setting() {
  // An encryption_device of 1 means that the radio has none. The rule is kept in two places: the
  // setter refuses to turn the function on without a device, and valid() catches a device taken
  // away after the function was turned on.
  Setting s = list_setting("option", "encryption_func", "Encryption Func", D, &option.encryption_func, off_on);
  auto pick = s.set;
  s.set = [pick](const std::string& text, std::string& why) {
    const std::int16_t old = option.encryption_func;
    if (!pick(text, why)) return false;
    if (option.encryption_device == 1 && option.encryption_func != 0) {
      // pick() has already written the new value by now, so the old one is put back; a refused
      // text must not change the setting.
      option.encryption_func = old;
      why = "Off (the radio has no encryption device)";
      return false;
    }
    return true;
  };
  auto in_list = s.valid;
  s.valid = [in_list](std::string& why) {
    // The list's own test decides when there is a device or the function is off. Otherwise the
    // function is on without a device, and that is the reason given.
    if (option.encryption_device != 1 || option.encryption_func == 0) return in_list(why);
    why = "Off (the radio has no encryption device)";
    return false;
  };
  return s;
}

// A change of memory size puts every channel of the new size in group 1,
// and the channels from the 41st on to the band's default, as leaving the
// Option page does.
Setting extend_eeprom_setting() {
  // The two values run opposite ways: index 0 of the setting gives mem_size 1, the extended
  // memory, and any other index gives 0.
  return on_change(list_setting("option", "extend_eeprom", "Extend EEPROM", M, &option.extend_eeprom, yesno_str),
                   &option.extend_eeprom, [](std::int16_t) {
                     // mem_size is changed before memory_changed() because that call works on the
                     // channels of the new size. mem_xchg is 1 just for the length of the call.
                     mem_size = option.extend_eeprom == 0 ? 1 : 0;
                     mem_xchg = 1;
                     memory_changed();
                     mem_xchg = 0;
                   });
}

// Entering or leaving the two-tone form resets every paging code, as the
// Option page does.
Setting subcpu_setting() {
  return on_change(list_setting("option", "subcpu", "Sub CPU", M, &option.subcpu, cpu_str), &option.subcpu,
                   [](std::int16_t old) {
                     // Index 1 is the two-tone form. A change from 0 to 2 stays outside it and
                     // keeps the paging codes; 0 to 1 or 1 to 2 crosses the border and goes on to
                     // the reset.
                     if ((old == 1) == (option.subcpu == 1)) return;
                     cpu_chg = 1;
                     subcpu_changed(option.subcpu);
                   });
}

// The range is the same on both sides of zero, so one test on the absolute value covers it. The
// text is shown with one decimal, but holds() compares the whole number: a stored 5.25 is not held
// by 5.2.
Setting split_setting() {
  Setting s{"miscellaneous", "split", "Default Split", D};
  const std::string range = "-" + decimal_text(SPLIT_MAX, 1) + " to " + decimal_text(SPLIT_MAX, 1) + " MHz";
  s.show = [] { return decimal_text(misc.split, 1) + " MHz"; };
  s.set = [range](const std::string& text, std::string& why) {
    double v = 0;
    if (!parse_number(text, "MHz", v) || std::fabs(v) > SPLIT_MAX) {
      why = range;
      return false;
    }
    misc.split = v;
    return true;
  };
  s.holds = [](const std::string& text) {
    double v = 0;
    return parse_number(text, "MHz", v) && v == misc.split;
  };
  s.valid = [range](std::string& why) {
    if (std::fabs(misc.split) <= SPLIT_MAX) return true;  // false for a split that is no number
    why = range;
    return false;
  };
  return s;
}

// The serial number is six characters of the DTMF digit code.
Setting serial_setting() {
  // The field need not end in a zero byte, so it is read with strnlen(), which stops at
  // SERIAL_SIZE. A shorter number ends at its first zero byte.
  Setting s{"marketing", "serial", "Serial Number", M};
  const std::string range = "1 to 6 of 0-9, A-D, * and #";
  s.show = [] { return std::string(mkt.serial, strnlen(mkt.serial, SERIAL_SIZE)); };
  s.holds = [](const std::string& text) {
    std::string t;
    return code_digits(text, SERIAL_DIGITS, t) && t == std::string(mkt.serial, strnlen(mkt.serial, SERIAL_SIZE));
  };
  s.set = [range](const std::string& text, std::string& why) {
    std::string t;
    // code_digits() can succeed with no digits, so the empty number is refused separately. holds()
    // does not refuse it: an empty text matches a serial number that is empty.
    if (!code_digits(text, SERIAL_DIGITS, t) || t.empty()) {
      why = range;
      return false;
    }
    // Clearing the whole field first keeps the tail of a longer number from staying: 1234 written
    // over 987654 would otherwise read 123454.
    std::memset(mkt.serial, 0, sizeof mkt.serial);
    std::memcpy(mkt.serial, t.data(), t.size());
    return true;
  };
  s.valid = [](std::string&) { return true; };  // any nibble is a digit code
  return s;
}

}  // namespace

// Appends the settings of one part to the list and leaves what is already there. The order within
// a part counts where one setting affects another. The settings work directly on the global
// objects, so they show and change the present state and not a copy.
void add_param_settings(std::vector<Setting>& out, Part part) {
  auto add = [&](Setting s) { out.push_back(std::move(s)); };
  switch (part) {
    case Part::hardware:
      // The band comes first because changing it brings new hardware defaults, which could replace
      // values set before it.
      add(band_setting());
      add(ref_xtal_setting());
      add(first_if_setting());
      add(list_setting("hardware", "injection", "Local Offset", M, &hardware.injection, inj_side));
      // The spacing filter looks at hardware.band when it is called, so the choices follow a band
      // changed after this list was built.
      add(list_setting("hardware", "spacing", "Chan Spacing", M, &hardware.spacing, spc_str, "", spacing_of_band));
      add(off_time_setting());
      add(list_setting("hardware", "dcs_rx_polarity", "DCS RX Data", M, &hardware.dcs_rx_polarity, dcs_data));
      add(list_setting("hardware", "dcs_tx_polarity", "DCS TX Data", M, &hardware.dcs_tx_polarity, dcs_data));
      return;
    case Part::option:
      add(list_setting("option", "tag", "Tag", D, &option.tag, off_on));
      add(list_setting("option", "lighting", "Lighting", D, &option.lighting, off_on));
      add(list_setting("option", "beep", "Beep", D, &option.beep, off_on));
      add(list_setting("option", "scan_list", "Scan List", D, &option.scan_list, scan_list_str));
      add(list_setting("option", "kora", "KORA", D, &option.kora, off_on));
      add(list_setting("option", "lock", "Lock", D, &option.lock, off_on));
      add(number_setting("option", "sq_threshold", "SQ Threshold", D, &option.sq_threshold, 0,
                         [] { return SQ_THRESHOLD_MAX; }));
      // The device before the function: the function needs it.
      add(list_setting("option", "encryption_device", "Encryption Device", M, &option.encryption_device,
                       yesno_str));
      add(encryption_func_setting());
      add(list_setting("option", "ctcss_device", "CTCSS Device", M, &option.ctcss_device, yesno_str));
      add(extend_eeprom_setting());
      add(subcpu_setting());
      return;
    case Part::scan:
      add(list_setting("scan", "dw_timer", "Dual Watch Timer", D, &scan.dw_timer, dw_tab, "msecs"));
      add(list_setting("scan", "resume_time1", "Scan Resume Time 1", D, &scan.resume_time1, scan1_tab, "Secs"));
      add(list_setting("scan", "resume_time2", "Scan Resume Time 2", D, &scan.resume_time2, scan2_tab, "Secs"));
      add(list_setting("scan", "talk_back", "Talk Back", D, &scan.talk_back, dis_en));
      add(list_setting("scan", "revert_channel", "Revert Channel", D, &scan.revert_channel, revert_ch));
      add(list_setting("scan", "user_scan_edit", "User Scan Edit", D, &scan.user_scan_edit, dis_en));
      return;
    case Part::front:
      add(list_setting("front_panel", "set_mode", "Set Mode", D, &front.set_mode, dis_en));
      add(list_setting("front_panel", "ptt_lock", "PTT Lock", D, &front.ptt_lock, off_on));
      add(list_setting("front_panel", "dial_lock", "Dial Lock", D, &front.dial_lock, off_on));
      add(list_setting("front_panel", "key_lock", "Key Lock", D, &front.key_lock, off_on));
      add(list_setting("front_panel", "monitor_key", "[Monitor] Key", D, &front.monitor_key, dis_en));
      add(list_setting("front_panel", "select_knob", "[Select] Knob", D, &front.select_knob, key_str));
      add(list_setting("front_panel", "key_a", "[A] Key", D, &front.key_a, key_str));
      add(list_setting("front_panel", "key_b", "[B] Key", D, &front.key_b, key_str));
      add(list_setting("front_panel", "key_c", "[C] Key", D, &front.key_c, key_str));
      add(list_setting("front_panel", "key_d", "[D] Key", D, &front.key_d, key_str));
      return;
    // This part serves two sections: the keys of power_saving and of miscellaneous are both fields
    // of the one misc object.
    case Part::misc:
      // The texts are chosen by index, so "0.5" stores 0 and "7" stores 7.
      add(list_setting("power_saving", "tx_timer", "Transmit Timer", D, &misc.tx_timer, tx_timer_texts, "Mins"));
      add(list_setting("power_saving", "penalty_timer", "Penalty Timer", D, &misc.penalty_timer, tot_pen, "Secs"));
      add(list_setting("power_saving", "release_timer", "Release Timer", D, &misc.release_timer, tot_rel, "Secs"));
      add(list_setting("power_saving", "apo_time", "APO Time mode", D, &misc.apo_time, apo_tab));
      add(list_setting("power_saving", "rx_save", "Receive Save mode", D, &misc.rx_save, rxsave_tab));
      add(split_setting());
      // The upper limit is a function because total_chans is a variable: it is read when the limit
      // is needed, not when the list is built. The lowest channel is 1, not 0.
      add(number_setting("miscellaneous", "home_channel", "Home Channel #", D, &misc.home_channel, 1,
                         [] { return static_cast<int>(total_chans); }));
      add(list_setting("miscellaneous", "dcs_complement", "DCS Complement", D, &misc.dcs_complement, dis_en));
      add(list_setting("miscellaneous", "power_on", "Power On Condition", D, &misc.power_on, pwr_on));
      add(list_setting("miscellaneous", "ptt_delay", "PTT Delay", D, &misc.ptt_delay, ptt_delay_str));
      add(list_setting("miscellaneous", "bell", "Bell", D, &misc.bell, off_on));
      add(list_setting("miscellaneous", "lamp_mode", "Lamp mode", D, &misc.lamp_mode, lamp_str));
      add(list_setting("miscellaneous", "kora_beep", "KORA Beep", D, &misc.kora_beep, off_on));
      add(list_setting("miscellaneous", "kora_tx_time", "KORA TX Time", D, &misc.kora_tx_time, kora_time_str));
      return;
    case Part::marketing:
      add(number_setting("marketing", "market_app", "Market Application", D, &mkt.market_app, 0,
                         [] { return MARKET_APP_MAX; }));
      add(serial_setting());
      return;
    // Parts that have no parameter page here add nothing, so a caller may pass any part.
    default:
      return;
  }
}

}  // namespace k52
