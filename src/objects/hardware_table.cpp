// The hardware parameters. With dealer privilege only the band can be
// changed; the reference oscillator, the injection side, the spacing, the
// off time and the DCS polarities are the manufacturer's. The first IF is
// not stored: it follows the band at every load, though the page lets the
// manufacturer set it for the packing of the channel frequencies until then.
#include "image/hardware.h"
#include "objects/rules.h"
#include "objects/tables.h"

namespace {

// The page comments: the text, a run of spaces and the end text.
constexpr const char* BAND_COMMENT = "Change operating frequency band                                  <RETURN>";
constexpr const char* REF_COMMENT = "Master Oscillator Frequency                                      <RETURN>";
constexpr const char* IF_COMMENT = "First Intermediate Frequency Offset                              0..99.9MHz";
constexpr const char* INJ_COMMENT = "Hide Side/Low Side Injection                                     <RETURN>";
constexpr const char* SPC_COMMENT = "Channel Spacing                                                  <RETURN>";
constexpr const char* OFF_COMMENT = "Power Save off Time                                            0..315 msec";
constexpr const char* RXPOL_COMMENT = "DCS Receive Data Polarity                                        <RETURN>";
constexpr const char* TXPOL_COMMENT = "DCS Transmit Data Polarity                                       <RETURN>";

constexpr Who M = Who::MANUFACTURER;

// The spacing pairs each band offers: VHF 0, 1 and 3, UHF 0 and 2.
bool spacing_of_band(int, int s) { return hardware.band == 1 ? (s == 0 || s == 2) : (s == 0 || s == 1 || s == 3); }

constexpr Setting rows[] = {
    {.key = "band", .label = "Freq Band", .field = &hardware.band, .list = band_str, .changed = band_rule,
     .comment = BAND_COMMENT},
    {.key = "ref_xtal", .label = "Ref XTAL", .who = M, .kind = Kind::DECIMAL, .real = &hardware.ref_xtal,
     .unit = "MHz", .dhi_now = ref_xtal_max, .decimals = 2, .same = same_reference, .comment = REF_COMMENT,
     .page_format = "%5.2fMHz", .width = 5, .recut = true},
    {.key = "first_if", .label = "1st IF", .who = M, .keep = Keep::DERIVED, .kind = Kind::DECIMAL,
     .real = &hardware.first_if, .unit = "MHz", .dhi = 99.9, .decimals = 1,
     .follows = "the band (17.7 MHz VHF, 44.3 MHz UHF)", .comment = IF_COMMENT, .page_format = "%4.1fMHz",
     .width = 4},
    {.key = "injection", .label = "Local Offset", .who = M, .field = &hardware.injection, .list = inj_side,
     .comment = INJ_COMMENT},
    {.key = "spacing", .label = "Chan Spacing", .who = M, .field = &hardware.spacing, .list = spc_str,
     .allowed = spacing_of_band, .comment = SPC_COMMENT},
    {.key = "ps_off_time", .label = "Power Save off Time", .who = M, .kind = Kind::NUMBER,
     .field = &hardware.ps_off_time, .unit = "msec", .hi = 315, .scale = 5, .comment = OFF_COMMENT,
     .page_format = "%-3d msec", .width = 3},
    {.key = "dcs_rx_polarity", .label = "DCS RX Data", .who = M, .field = &hardware.dcs_rx_polarity,
     .list = dcs_data, .comment = RXPOL_COMMENT},
    {.key = "dcs_tx_polarity", .label = "DCS TX Data", .who = M, .field = &hardware.dcs_tx_polarity,
     .list = dcs_data, .comment = TXPOL_COMMENT},
};

}  // namespace

constexpr SettingTable hardware_table{"hardware", "", 0, rows};
