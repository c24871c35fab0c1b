// The rules of a channel's tones and codes that the channel grid, the
// two-tone table and k52 share: what follows a chosen decode, the DCS
// complement, the next code a channel may use, and what a two-tone code
// keeps when its group changes.
#pragma once

class Channel;

// The decode was chosen (the Dec list closed, whether a tone was picked or
// not): an encode that is Off takes the decode, of the table the type
// names (DCS for type 2, else CTCSS).
void encode_follows_decode(Channel& c);

// The DCS entry (dcs_tab index) of the complement of code `index`, the code
// the radio hears when the data is inverted (023 and 047); an index
// outside the table comes back as it is.
int dcs_complement_of(int index);
// The DCS decode (or encode) becomes its complement. It works on the DCS
// entry whatever the type, so a CTCSS channel keeps it for a later switch
// to DCS.
void complement_dcs(Channel& c, bool decode);

// The paging or two-tone code a channel steps to from code: the next one
// defined after it (code_defined), 0 (none) after the last or when none
// is; a code past 10 goes to 0.
int next_channel_code(int code);

// Two-tone code k (0-9) takes tone group `group`; every group has at least
// ten tones, so a tone index of ten or more is cleared to the group's
// first. false when the group was already the code's (nothing changes).
bool set_two_tone_group(int k, int group);
