// The settings rows of an object's field list (see image/bitfield.h): a
// BITS line's row names the object's member as its field and its key.
#pragma once

#include <cstdint>

#include "objects/setting.h"

constexpr Setting field_row(Setting row, const char* key, std::int16_t* field) {
  row.key = key;
  row.field = field;
  return row;
}

// The same for a field of a record (a channel).
constexpr Setting record_row(Setting row, const char* key, std::int16_t Channel::*member) {
  row.key = key;
  row.member = member;
  return row;
}

#define TQ58_OWN_ROW(name, row) Setting{.key = #name, TQ58_UNPAREN row},
