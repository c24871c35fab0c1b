// The radio's in-band signalling: the ANI code and timing, the DTMF timing
// and options, ten DTMF memory codes and ten paging codes. The paging codes
// have two forms, chosen by the option object's Sub CPU: three DTMF digits
// with a DEC flag, or a pair of tones from a tone group (two-tone form).
#pragma once

#include <cstdint>

#include "image/bitfield.h"
#include "image/digits.h"  // mk_digit, dcvt: the 4-bit DTMF digit code
#include "image/values.h"

constexpr int DTMF_CODES = 10;
constexpr int PAGE_CODES = 10;
constexpr int CODE_SIZE = 16;  // up to 15 characters and the terminator
constexpr int CODE_CHARS = CODE_SIZE - 1;
constexpr int PAGE_CODE_SIZE = 4;  // paging form: 3 digits and the terminator
constexpr int PAGE_CODE_CHARS = PAGE_CODE_SIZE - 1;

// Image bytes of the signalling object.
constexpr int ANI_TIMING_AT = 0x54;
constexpr int ANI_CODE_AT = 0x56;
constexpr int DTMF_OPTIONS_AT = 0x6C;
constexpr int DTMF_CODES_AT = 0x6E;  // 8 bytes per memory
constexpr int CODE_BYTES = 8;
constexpr int PAGE_CODES_AT = 0xBE;  // 2 bytes per paging code
constexpr int PAGE_CODE_BYTES = 2;

// Value lists of the signalling pages.
inline constexpr const char* ani_tx[] = {"PTT Pressed ", "PTT Released"};
inline constexpr const char* ani_delay[] = {"50 msec ", "100 msec", "300 msec", "500 msec"};
inline constexpr const char* ani_speed[] = {"25 msec", "33 msec", "50 msec", "66 msec"};
inline constexpr const char* dtmf_speed[] = {"50 msec", "100 msec"};
inline constexpr const char* dtmf_delay[] = {"450 msec ", "750 msec"};
inline constexpr const char* dtmf_call[] = {"Off    ", "1 time ", "3 times", "5 times"};
inline constexpr const char* endis_str[] = {"Disabled", "Enabled"};
inline constexpr const char* group_call[] = {"Off     ", "1st Tone", "2nd Tone"};
inline constexpr const char* type_str[] = {"Standard    ", "User Defined"};

// The signalling pages, a bit each: the pages a setting shows on.
enum SignalPages : unsigned {
  ANI_PAGE = 1,
  DTMF_PAGE = 2,
  DTMF_CODE_PAGE = 4,
  PAGING_PAGE = 8,
  TWO_TONE_PAGE = 16,
};

// The signalling settings but the codes, in the order the command line
// lists them. BITS are of both forms, PAGING of the paging form only and
// TWO_TONE of the two-tone form only: the two forms use bits 2 and 3 of
// byte 6Ch each in its own way.
#define SIGNAL_FIELDS(BITS, PAGING, TWO_TONE, OWN)                                                                  \
  BITS(ani_transmit, 0, (ANI_TIMING_AT, 4, 1),                                                                      \
       (.label = "ANI Transmit", .list = ani_tx, .hot = {'T', 4}, .help = 200,                                      \
        .comment = "ANI Transmit Method                                              <RETURN>", .pages = ANI_PAGE)) \
  BITS(ani_delay_time, 1, (ANI_TIMING_AT, 2, 2),                                                                    \
       (.label = "ANI Delay", .list = ani_delay, .hot = {'D', 4}, .help = 201,                                      \
        .comment = "Delay Time between PTT pressed and first code out                <RETURN>", .pages = ANI_PAGE)) \
  BITS(ani_speed_time, 2, (ANI_TIMING_AT, 0, 2),                                                                    \
       (.label = "ANI Speed", .list = ani_speed, .hot = {'S', 4}, .help = 202,                                      \
        .comment = "Time Duration for each digit                                     <RETURN>", .pages = ANI_PAGE)) \
  /* Up to 15 digit codes after a count, two a byte, in the 8 bytes from ANI_CODE_AT. */                            \
  OWN(ani_code,                                                                                                     \
      (.label = "ANI Code", .kind = Kind::DIGITS, .code = sp.ani_code, .code_max = CODE_CHARS, .hot = {'C', 4},     \
       .help = 203, .comment = "ANI Code (Max. 15 digits)                                        <RETURN>",         \
       .page_format = "%-15.15s", .pages = ANI_PAGE, .print_format = "%15.15s"))                                    \
  BITS(dtmf_speed_time, 0, (DTMF_OPTIONS_AT, 4, 1),                                                                 \
       (.label = "DTMF Speed", .list = dtmf_speed, .hot = {'T', 1}, .help = 204,                                    \
        .comment = "DTMF Transmit Speed                                                  <RETURN>",                 \
        .pages = DTMF_PAGE))                                                                                        \
  PAGING(dtmf_delay_time, 0, (DTMF_OPTIONS_AT, 2, 1),                                                               \
         (.label = "Delay Time", .list = dtmf_delay, .present = paging_form, .hot = {'D', 0}, .help = 205,          \
          .comment = "Delay Time between PTT pressed and first DTMF out                    <RETURN>",               \
          .pages = DTMF_PAGE, .print = "DTMF Delay:"))                                                              \
  PAGING(answer_back, 0, (DTMF_OPTIONS_AT, 3, 1),                                                                   \
         (.label = "Answer Back", .list = off_on, .present = paging_form, .hot = {'B', 7}, .help = 206,             \
          .comment = "Enabled/Disabled Answer Back function                                <RETURN>",               \
          .pages = DTMF_PAGE))                                                                                      \
  /* On the DTMF page in the paging form, on the 2 Tone Parameters page (topic 213) in the two-tone form. */        \
  BITS(call_times, 2, (DTMF_OPTIONS_AT, 0, 2),                                                                      \
       (.label = "Call Times", .list = dtmf_call, .hot = {'C', 0}, .help = 207,                                     \
        .comment = "Number of times of alert tone will be emitted on paging call receive <RETURN>",                 \
        .pages = DTMF_PAGE | TWO_TONE_PAGE, .print = "Call times:"))                                                \
  BITS(ad_keys, 0, (DTMF_OPTIONS_AT, 5, 1),                                                                         \
       (.label = "DTMF A to D Keys", .list = endis_str, .hot = {'A', 5}, .help = 208,                               \
        .comment = "Disable DTMF A to D keys                                             <RETURN>",                 \
        .pages = DTMF_PAGE, .print = "DTMF A to D INH:"))                                                           \
  TWO_TONE(auto_reset, 0, (DTMF_OPTIONS_AT, 6, 1),                                                                  \
           (.label = "Auto Reset", .list = off_on, .present = two_tone_form, .hot = {'A', 0}, .help = 211,          \
            .comment = "Automatic reset after scan resume time 2 expired                     <RETURN>",             \
            .pages = TWO_TONE_PAGE))                                                                                \
  TWO_TONE(group_call_mode, 0, (DTMF_OPTIONS_AT, 2, 2),                                                             \
           (.label = "Group Call", .list = group_call, .present = two_tone_form, .hot = {'G', 0}, .help = 212,      \
            .comment = "Group call selection                                                 <RETURN>",             \
            .pages = TWO_TONE_PAGE))                                                                                \
  /* Not in the image: how the two-tone table shows and takes its tones while the program runs. Codes of one        \
     format mean nothing in the other. */                                                                           \
  OWN(tone_format, (.label = "Tone Format", .keep = Keep::SESSION, .field = &sp.tone_format, .list = type_str,      \
                    .changed = tone_format_rule, .present = two_tone_form, .hot = {'T', 0}, .help = 214,            \
                    .comment = "Choice between Standard 2 Tone and User defined 2 Tone               <RETURN>",     \
                    .pages = TWO_TONE_PAGE))

class SignalParams {
 public:
  SignalParams();

  char dtmf_codes[DTMF_CODES][CODE_SIZE];
  char ani_code[CODE_SIZE];
  // Paging form: 3 digit characters and a terminator, "---" when empty.
  // Two-tone form: group, first tone, second tone.
  unsigned char page_codes[PAGE_CODES][PAGE_CODE_SIZE];
  std::int16_t page_dec[PAGE_CODES];
  SIGNAL_FIELDS(TQ58_DECLARE_MEMBER, TQ58_DECLARE_MEMBER, TQ58_DECLARE_MEMBER, TQ58_SKIP)
  std::int16_t tone_format = 0;  // two-tone form; not stored in the image

  // Only the fields of the form in force (the option object's Sub CPU) are
  // packed and unpacked; the other form's keep their values here.
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;

  // The Sub CPU changed between the forms: every paging code becomes empty
  // ("---", no DEC); in the two-tone form (subcpu 1) that is group 0.
  void reset_page_codes(int subcpu);

  // Marks the image bits the object owns, in either form.
  static void mark_owned(unsigned char* mask);
};

// The one instance. (Not called "signal": that name is the C library's.)
extern SignalParams signal_params;

// The paging codes are two-tone codes (Sub CPU "2Tone   ").
bool two_tone_form();

// The codec of one code, on its own bytes (exposed for the printout and the
// tests).
// Variable-length form (ANI and DTMF memories): 8 bytes, ORed in.
void pack_code(const char* code, unsigned char* out);
void unpack_code(const unsigned char* in, char* code);
// Paging form: 2 bytes, ORed in.
void pack_page_code(const unsigned char* code, int dec, unsigned char* out);
void unpack_page_code(const unsigned char* in, unsigned char* code, std::int16_t& dec);
// Characters of a code before its first "-" (or its end), at most max.
int code_length(const char* code, int max);
