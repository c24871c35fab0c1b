#include "channels/channel1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "image/bitfield.h"
#include "image/hardware.h"
#include "image/option.h"
#include "state/globals.h"

std::int16_t total_chans = 40;
Channels channels;

// ------------------------------------------------------------------ tables

const char* const ctcss_tab[CTCSS_TONES] = {
    "  Off", " 67.0", " 69.3", " 71.9", " 74.4", " 77.0", " 79.7", " 82.5", " 85.4", " 88.5", " 91.5", " 94.8", " 97.4",
    "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4",
    "156.7", "162.2", "167.9", "173.8", "179.9", "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8",
    "250.3", "159.8", "165.5", "171.3", "177.3", "183.5", "189.9", "196.6", "199.5", "206.5", "229.1", "254.1"};

const char* const dcs_tab[DCS_CODES] = {
    "Off", "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072",
    "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156",
    "162", "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252",
    "255", "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346",
    "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454",
    "455", "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612",
    "624", "627", "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

namespace {

// The 52 pairs of a code and its inverted code.
constexpr const char* complement_pairs[][2] = {
    {"023", "047"}, {"025", "244"}, {"026", "464"}, {"031", "627"}, {"032", "051"}, {"036", "172"}, {"043", "445"},
    {"053", "452"}, {"054", "413"}, {"065", "271"}, {"071", "306"}, {"072", "245"}, {"073", "506"}, {"074", "174"},
    {"114", "712"}, {"115", "152"}, {"116", "754"}, {"122", "225"}, {"125", "365"}, {"131", "364"}, {"132", "546"},
    {"134", "223"}, {"143", "412"}, {"145", "274"}, {"155", "731"}, {"156", "265"}, {"162", "503"}, {"165", "251"},
    {"205", "263"}, {"212", "356"}, {"226", "411"}, {"243", "351"}, {"246", "523"}, {"252", "462"}, {"255", "446"},
    {"261", "732"}, {"266", "454"}, {"311", "664"}, {"315", "423"}, {"325", "526"}, {"331", "465"}, {"332", "455"},
    {"343", "532"}, {"346", "612"}, {"371", "734"}, {"431", "723"}, {"432", "516"}, {"466", "662"}, {"565", "703"},
    {"606", "631"}, {"624", "632"}, {"654", "743"}};

std::int16_t dcs_index(std::string_view code) {
  for (int i = 1; i < DCS_CODES; ++i)
    if (code == dcs_tab[i]) return static_cast<std::int16_t>(i);
  return 0;
}

std::array<std::int16_t, DCS_CODES> complement_map() {
  std::array<std::int16_t, DCS_CODES> map{};
  for (int i = 0; i < DCS_CODES; ++i) map[i] = static_cast<std::int16_t>(i);
  for (const auto& p : complement_pairs) {
    const std::int16_t a = dcs_index(p[0]), b = dcs_index(p[1]);
    map[a] = b;
    map[b] = a;
  }
  return map;
}

}  // namespace

const std::array<std::int16_t, DCS_CODES> dcs_complement = complement_map();

// ---------------------------------------------------------------- tag code

namespace {
// Codes 36-48; the spaces after them take no part.
constexpr char tag_tab[] = " ()+-=*/[\\]:_   ";
constexpr int TAG_SPECIALS = 13;
constexpr unsigned char TAG_SPACE = 36;
}  // namespace

char get_tag(unsigned char code) {
  if (code <= 9) return static_cast<char>('0' + code);
  if (code <= 35) return static_cast<char>('A' + code - 10);
  if (code < TAG_END_CODE) return tag_tab[code - TAG_SPACE];
  return '\0';
}

unsigned char convert_tag(unsigned char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<unsigned char>(ch - '0');
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch - 'A' + 10);
  for (int i = 0; i < TAG_SPECIALS; ++i)
    if (ch != '\0' && ch == static_cast<unsigned char>(tag_tab[i])) return static_cast<unsigned char>(TAG_SPACE + i);
  return TAG_SPACE;
}

// ------------------------------------------------------------ one record

namespace {

// Record bytes 0-3 and the power-save bits of bytes 10 and 11.
using F = BitField<Channel>;
#define CHANNEL_MAP_ROW(key, member, init, bits, row) F{&Channel::member, TQ58_UNPAREN bits},
#define RECORD_MAP_ROW(type, member, init, bits) F{&Channel::member, TQ58_UNPAREN bits},
constexpr F record_map[] = {CHANNEL_FIELDS(CHANNEL_MAP_ROW, RECORD_MAP_ROW, TQ58_SKIP)};
#undef CHANNEL_MAP_ROW
#undef RECORD_MAP_ROW

// Byte 1, bits 3-0: which sub-audio the record holds.
constexpr unsigned char DECODE_ON = 0x08, DECODE_DCS = 0x04, ENCODE_ON = 0x02, ENCODE_DCS = 0x01;
// Byte 2: a code number is present, and the number less one.
constexpr unsigned char CODE_ON = 0x10, CODE_BITS = 0x0F;
constexpr int TAG_AT = 4, DECODE_AT = 10, ENCODE_AT = 11, N_RX_AT = 12, N_TX_AT = 14;
constexpr unsigned char INDEX_BITS = 0x7F;

constexpr double DEFAULT_MHZ[] = {134.0, 450.0};
double default_mhz() { return DEFAULT_MHZ[hardware.band == 1 ? 1 : 0]; }

std::int32_t step_of(int step2) { return step2 ? hardware.step2() : hardware.step1(); }

unsigned get_word(const unsigned char* at) { return at[0] | at[1] << 8u; }
void put_word(unsigned char* at, unsigned v) {
  at[0] = static_cast<unsigned char>(v & 0xFF);
  at[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Frequency offset of the local oscillator: the receive frequency is the
// oscillator's minus the IF (upper-side injection) or plus it (lower side).
double rx_offset() { return hardware.injection == 1 ? -hardware.first_if : hardware.first_if; }

// In the UHF band with the 5 and 6.25 kHz steps the band's counts pass
// 65535 and the record keeps their low 16 bits. The band is narrower than
// 65536 steps, so adding 65536 until the frequency reaches the band gives
// back the one count in it.
constexpr std::int32_t COUNT_WRAP = 65536;
double unpack_mhz(unsigned count, std::int32_t step, double offset) {
  const bool wraps = hardware.band == 1 && hardware.spacing == 0;
  std::int64_t n = count;
  double mhz = static_cast<double>(n * step) / 100000.0 + offset;
  for (int k = 0; wraps && k < 4 && mhz < lo_freq[1]; ++k) {
    n += COUNT_WRAP;
    mhz = static_cast<double>(n * step) / 100000.0 + offset;
  }
  return mhz;
}

// The nearest whole number of 10 Hz (a frequency on the grid times 100000
// often falls just below it), then whole steps, low 16 bits.
unsigned pack_count(double mhz, std::int32_t step) {
  const double units = std::nearbyint(mhz * 100000.0);
  if (!(std::fabs(units) < 1e15)) return 0;  // not a number a radio could hold
  return static_cast<unsigned>((static_cast<std::int64_t>(units) / step) & 0xFFFF);
}

}  // namespace

Channel::Channel() { std::memcpy(tag, "        ", TAG_CHARS + 1); }

void Channel::extract(const unsigned char* rec) {
  unpack_fields<Channel>(*this, rec, record_map);
  const unsigned n_rx = get_word(rec + N_RX_AT), n_tx = get_word(rec + N_TX_AT);
  rx_freq = n_rx ? unpack_mhz(n_rx, step_of(rx_step2), rx_offset()) : default_mhz();
  // With upper-side injection a count of the IF alone is 0 MHz, which packs
  // as "no frequency": read it so at once, so that saving is stable.
  if (rx_freq == 0) rx_freq = default_mhz();
  tx_freq = n_tx ? unpack_mhz(n_tx, step_of(tx_step2), 0.0) : default_mhz();

  tone_type = ctcss_enc = ctcss_dec = dcs_enc = dcs_dec = 0;
  const auto a = static_cast<std::int16_t>((rec[DECODE_AT] & INDEX_BITS) + 1);
  const auto b = static_cast<std::int16_t>((rec[ENCODE_AT] & INDEX_BITS) + 1);
  const unsigned char tones = rec[1];
  if (tones & DECODE_ON) {
    tone_type = (tones & DECODE_DCS) ? 2 : 1;
    (tone_type == 2 ? dcs_dec : ctcss_dec) = a;
  }
  if (tones & ENCODE_ON) {
    tone_type = (tones & ENCODE_DCS) ? 2 : 1;
    (tone_type == 2 ? dcs_enc : ctcss_enc) = b;
  }
  sig_code = (rec[2] & CODE_ON) ? static_cast<std::int16_t>((rec[2] & CODE_BITS) + 1) : 0;

  // Eight 6-bit codes, most significant first, three bytes for four codes.
  const unsigned char* t = rec + TAG_AT;
  const unsigned char codes[TAG_CHARS] = {static_cast<unsigned char>(t[0] >> 2),
                                          static_cast<unsigned char>((t[0] & 3) << 4 | t[1] >> 4),
                                          static_cast<unsigned char>((t[1] & 0x0F) << 2 | t[2] >> 6),
                                          static_cast<unsigned char>(t[2] & 0x3F),
                                          static_cast<unsigned char>(t[3] >> 2),
                                          static_cast<unsigned char>((t[3] & 3) << 4 | t[4] >> 4),
                                          static_cast<unsigned char>((t[4] & 0x0F) << 2 | t[5] >> 6),
                                          static_cast<unsigned char>(t[5] & 0x3F)};
  for (int i = 0; i < TAG_CHARS; ++i) tag[i] = get_tag(codes[i]);
  tag[TAG_CHARS] = '\0';
}

void Channel::format(unsigned char* rec) const {
  put_word(rec + N_RX_AT, rx_freq == 0 ? 0 : pack_count(rx_freq - rx_offset(), step_of(rx_step2)));
  put_word(rec + N_TX_AT, tx_freq == 0 ? 0 : pack_count(tx_freq, step_of(tx_step2)));
  pack_fields<Channel>(*this, rec, record_map);

  if (tone_type == 1 || tone_type == 2) {
    const int dec = tone_type == 2 ? dcs_dec : ctcss_dec;
    const int enc = tone_type == 2 ? dcs_enc : ctcss_enc;
    if (tone_type == 2) rec[1] |= DECODE_DCS | ENCODE_DCS;
    if (dec != 0) {
      rec[1] |= DECODE_ON;
      rec[DECODE_AT] |= static_cast<unsigned char>((dec - 1) & INDEX_BITS);
    }
    if (enc != 0) {
      rec[1] |= ENCODE_ON;
      rec[ENCODE_AT] |= static_cast<unsigned char>((enc - 1) & INDEX_BITS);
    }
  }
  if (sig_code != 0) rec[2] |= static_cast<unsigned char>(((sig_code - 1) & CODE_BITS) | CODE_ON);

  // A tag shorter than eight characters is padded with spaces.
  unsigned char c[TAG_CHARS];
  bool ended = false;
  for (int i = 0; i < TAG_CHARS; ++i) {
    if (tag[i] == '\0') ended = true;
    c[i] = convert_tag(ended ? ' ' : static_cast<unsigned char>(tag[i]));
  }
  unsigned char* t = rec + TAG_AT;
  for (int half = 0; half < 2; ++half, t += 3) {
    const unsigned char* q = c + 4 * half;
    t[0] = static_cast<unsigned char>(q[0] << 2 | q[1] >> 4);
    t[1] = static_cast<unsigned char>((q[1] & 0x0F) << 4 | q[2] >> 2);
    t[2] = static_cast<unsigned char>((q[2] & 3) << 6 | q[3]);
  }
}

void Channel::set_fine_data(double* mhz) {
  const long x = std::isfinite(*mhz) && std::fabs(*mhz) < 1e9 ? static_cast<long>(*mhz) : 0;
  fine_high = fine_mid = fine_low = 0;
  for (int i = 0; i + 1 < FINE_BOUNDS; ++i) {
    if (channels.fine_bound[i] <= x && x <= channels.fine_bound[i + 1]) {
      const unsigned char v = channels.fine_code[i];
      fine_low = v & 7;
      fine_mid = (v >> 3) & 7;
      fine_high = (v >> 6) & 3;
    }
  }
}

// ------------------------------------------------------------- the table

namespace {

// Image places of the table.
constexpr int RECORDS_LOW_AT = 210, RECORDS_HIGH_AT = 1056, LOW_CHANNELS = 40;
constexpr int PRI_FLAGS = 94, PRI_FLAG9 = 95, ZEK_FLAGS = 106, ZEK_FLAG9 = 107;
constexpr int ZEK_COPY = 1036, ZEK_COPY9 = 1037;
constexpr int COUNTS_BASE = 96, COUNTS_EXT = 1026;
constexpr int FINE_AT = 896;
constexpr int BASE_CHANNELS = 40;

int record_at(int n) {  // channel n, 1-based
  return n <= LOW_CHANNELS ? RECORDS_LOW_AT + CHANNEL_RECORD * (n - 1)
                           : RECORDS_HIGH_AT + CHANNEL_RECORD * (n - LOW_CHANNELS - 1);
}

// Scan lists: bit 0 of scan_list = in list D, bit 1 = in list U; the image
// keeps "not in the list" bits. The disabled bits are the complement of
// enabled.
using A = BitArray<Channel>;
constexpr A flag_arrays[] = {
    {&Channel::scan_list, 24, 0, 102, 1, true},    // not in list U, channels 1-102
    {&Channel::scan_list, 40, 0, 40, 0, true},     // not in list D, channels 1-40
    {&Channel::scan_list, 1038, 40, 62, 0, true},  // ... channels 41-102
    {&Channel::enabled, 46, 0, 40, 0, true},       // disabled, channels 1-40
    {&Channel::enabled, 1048, 40, 62, 0, true},    // ... channels 41-102
};

// Group g's flag bit: groups 1-8 in one byte from bit 7, group 9 in bit 7
// of the next.
struct FlagBit {
  int byte_offset;
  unsigned char mask;
};
FlagBit flag_bit(int g, int byte8, int byte9) {  // g 0-8
  return g < 8 ? FlagBit{byte8, static_cast<unsigned char>(0x80 >> g)} : FlagBit{byte9, 0x80};
}

}  // namespace

int channel_capacity() { return mem_size == 1 ? MAX_CHANNELS : BASE_CHANNELS; }

int Channels::allocated() const {
  int sum = 0;
  for (signed char k : group_count) sum += k;
  return sum;
}

Channels::Channels() {
  const int cap = channel_capacity();
  std::fill(std::begin(group_count), std::end(group_count), 0);
  std::fill(std::begin(group_flag), std::end(group_flag), 0);
  std::fill(std::begin(fine_bound), std::end(fine_bound), 0);
  std::fill(std::begin(fine_code), std::end(fine_code), 0);
  left = 0;
  group_count[0] = static_cast<signed char>(cap);
  total_chans = static_cast<std::int16_t>(cap);
  for (int n = 1; n <= cap; ++n) {
    std::snprintf(chan[n - 1].tag, sizeof chan[n - 1].tag, "CH-%3.3d  ", n);
    chan[n - 1].scan_list = 0;
  }
  chan[0].enabled = 1;  // channel 1 is always in use
}

void Channels::init() {
  const int cap = channel_capacity();
  chan[0].enabled = 1;
  for (int i = 1; i < cap; ++i) chan[i].enabled = 0;
}

void Channels::extract(const unsigned char* image) {
  const int cap = channel_capacity();
  left = cap;
  for (int i = 0; i + 1 < FINE_BOUNDS; ++i) {
    fine_bound[i] = static_cast<std::int16_t>(get_word(image + FINE_AT + 4 * i));
    fine_code[i] = image[FINE_AT + 4 * i + 2];
  }
  fine_bound[FINE_BOUNDS - 1] = static_cast<std::int16_t>(get_word(image + FINE_AT + 4 * (FINE_BOUNDS - 1)));

  for (int n = 1; n <= cap; ++n) chan[n - 1].extract(image + record_at(n));
  unpack_bit_arrays<Channel>(std::span(chan, cap), image, flag_arrays);

  for (int g = 0; g < GROUPS; ++g) {
    const FlagBit pri = flag_bit(g, PRI_FLAGS, PRI_FLAG9), zek = flag_bit(g, ZEK_FLAGS, ZEK_FLAG9);
    group_flag[g] = (image[pri.byte_offset] & pri.mask) ? 1 : (image[zek.byte_offset] & zek.mask) ? 2 : 0;
  }

  // The extension copy of the counts, else the base copy. A count that does
  // not fit the channels still free (a file written elsewhere) is cut to
  // them, so no group reaches past the radio's last channel.
  total_chans = 0;
  for (int g = 0; g < GROUPS; ++g) {
    int k = mem_size == 1 ? image[COUNTS_EXT + g] : image[COUNTS_BASE + g];
    if (mem_size == 1 && k == 0) k = image[COUNTS_BASE + g];
    k = std::min(k, left);
    group_count[g] = static_cast<signed char>(k);
    total_chans = static_cast<std::int16_t>(total_chans + k);
    left -= k;
  }
  if (total_chans == 0 && group_count[0] == 0) {
    group_count[0] = static_cast<signed char>(cap);
    total_chans = static_cast<std::int16_t>(cap);
    left = 0;
  }
}

void Channels::format(unsigned char* image) const {
  const int cap = channel_capacity();
  for (int n = 1; n <= cap; ++n) chan[n - 1].format(image + record_at(n));
  pack_bit_arrays<Channel>(std::span<const Channel>(chan, cap), image, flag_arrays);

  for (int g = 0; g < GROUPS; ++g) {
    const FlagBit pri = flag_bit(g, PRI_FLAGS, PRI_FLAG9), zek = flag_bit(g, ZEK_FLAGS, ZEK_FLAG9);
    if (group_flag[g] == 1) image[pri.byte_offset] |= pri.mask;
    if (group_flag[g] == 2) {
      image[zek.byte_offset] |= zek.mask;
      if (mem_size == 1) {
        const FlagBit copy = flag_bit(g, ZEK_COPY, ZEK_COPY9);
        image[copy.byte_offset] |= copy.mask;
      }
    }
  }

  // The base copy never describes more than the 40 channels of the base
  // memory; the extension copy holds the counts as they are.
  unsigned char sum = 0;
  for (int g = 0; g < GROUPS; ++g) {
    const auto k = static_cast<unsigned char>(group_count[g]);
    if (mem_size == 1 && static_cast<unsigned char>(sum + k) > BASE_CHANNELS) {
      image[COUNTS_BASE + g] = static_cast<unsigned char>(BASE_CHANNELS - sum);
      break;
    }
    image[COUNTS_BASE + g] = k;
    sum = static_cast<unsigned char>(sum + k);
  }
  for (int g = 0; g < GROUPS; ++g) image[COUNTS_EXT + g] = static_cast<unsigned char>(group_count[g]);
}

void Channels::mark_owned(unsigned char* mask) {
  for (int n = 1; n <= MAX_CHANNELS; ++n)
    for (int i = 0; i < CHANNEL_RECORD; ++i) mask[record_at(n) + i] = 0xFF;
  mark_bit_arrays<Channel>(mask, flag_arrays);
  for (int g = 0; g < GROUPS; ++g)
    for (const FlagBit f :
         {flag_bit(g, PRI_FLAGS, PRI_FLAG9), flag_bit(g, ZEK_FLAGS, ZEK_FLAG9), flag_bit(g, ZEK_COPY, ZEK_COPY9)})
      mask[f.byte_offset] |= f.mask;
  for (int g = 0; g < GROUPS; ++g) mask[COUNTS_BASE + g] = mask[COUNTS_EXT + g] = 0xFF;
}

void Channels::zero_freqs(int band, int upper_only) {
  const double mhz = DEFAULT_MHZ[band == 0 ? 0 : 1];
  for (int i = upper_only ? LOW_CHANNELS : 0; i < CHANNEL_RECORDS; ++i) chan[i].rx_freq = chan[i].tx_freq = mhz;
}

void Channels::subcpu_changed(int subcpu) {
  if (subcpu == 2) return;
  for (int& f : group_flag)
    if (f == 2) f = 0;
}

void Channels::allocate_all() {
  const int cap = channel_capacity();
  for (signed char& k : group_count) k = 0;
  group_count[0] = static_cast<signed char>(cap);
  total_chans = static_cast<std::int16_t>(cap);
  left = 0;
  if (mem_size == 1)
    for (int n = 1; n < CHANNEL_RECORDS; ++n) std::snprintf(chan[n - 1].tag, sizeof chan[n - 1].tag, "CH-%3.3d  ", n);
}
