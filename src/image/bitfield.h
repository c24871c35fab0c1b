// Byte maps as data: an object's plain bit fields are described once as
// (field, offset, shift, width) and one loop packs, one loop unpacks them.
//
// Two kinds of table:
// - BitField rows place one field of an object in a byte or a 16-bit word.
//   Offsets count from a base, so one record map serves every record of a
//   table (record n at base + n * record size).
// - BitArray rows keep one flag of each of many records as a run of bits,
//   the first record in bit 7, as the channel table keeps its flags.
// Packing ORs into bytes the caller has cleared; every value is masked to its
// width first, so a field never spills into a neighbour.
//
// An object declares its fields once, in a list macro whose lines read
//   BITS(member, default, (offset, shift, width[, bias, inverted, unit]), (setting row))
//   OWN(key, (setting row))
// BITS: a whole-number member held in a run of bits; OWN: a setting whose
// value and packing the object keeps itself (a real number, a code, a
// value spread over several places). The object's class declares its BITS
// members from the list, its codec packs them, and the settings table
// (objects/) makes one row of each line: the row text is the designated
// initialisers of a Setting after its key and field, which the list's
// member names.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <type_traits>
#include <variant>

#define TQ58_UNPAREN(...) __VA_ARGS__
#define TQ58_SKIP(...)
#define TQ58_DECLARE_MEMBER(member, init, bits, row) std::int16_t member = init;

// The member of T that a row describes. The objects hold their fields in
// several integer types, so a row can name any of them directly.
template <class T>
class Member {
  using Pointer = std::variant<std::int16_t T::*, std::uint16_t T::*, unsigned char T::*, signed char T::*, int T::*>;

 public:
  template <class M>
  constexpr Member(M T::*member) : member_(member) {  // implicit: a row names the member as &T::name
    static_assert(std::is_constructible_v<Pointer, M T::*>, "a map field must be one of the integer types above");
  }

  int get(const T& obj) const {
    return std::visit([&](auto m) { return static_cast<int>(obj.*m); }, member_);
  }
  // Stores v converted to the member's type (the low bits of v where it is narrower).
  void set(T& obj, int v) const {
    std::visit([&](auto m) { obj.*m = static_cast<std::remove_reference_t<decltype(obj.*m)>>(v); }, member_);
  }

 private:
  Pointer member_;
};

// What a row's offset points at.
enum class Unit : unsigned char {
  BYTE,
  WORD_LE,  // 16 bits, low byte at the offset: the radio's counts and values
  WORD_BE,  // 16 bits, high byte at the offset: fields that run on from one byte into the next
};

template <class T>
struct BitField {
  Member<T> field;
  int offset;             // image byte (the first byte of a word), counted from the map's base
  int shift;              // lowest bit of the field within its byte or word
  int width;              // number of bits
  int bias = 0;           // the bits hold value - bias (home channel is kept 0-based)
  bool inverted = false;  // the bits hold the complement of the value
  Unit unit = Unit::BYTE;
};

// Rows for a field in a 16-bit word; without shift and width, the whole word.
template <class T, class M>
constexpr BitField<T> word_le(M T::*field, int offset, int shift = 0, int width = 16) {
  return {field, offset, shift, width, 0, false, Unit::WORD_LE};
}
template <class T, class M>
constexpr BitField<T> word_be(M T::*field, int offset, int shift = 0, int width = 16) {
  return {field, offset, shift, width, 0, false, Unit::WORD_BE};
}

namespace bitfield_detail {

inline unsigned read_unit(const unsigned char* at, Unit unit) {
  switch (unit) {
    case Unit::WORD_LE:
      return at[0] | at[1] << 8u;
    case Unit::WORD_BE:
      return at[0] << 8u | at[1];
    case Unit::BYTE:
      break;
  }
  return at[0];
}

// Bits beyond the unit are dropped, never carried into the next byte.
inline void or_unit(unsigned char* at, Unit unit, unsigned bits) {
  const auto lo = static_cast<unsigned char>(bits & 0xFF);
  const auto hi = static_cast<unsigned char>((bits >> 8) & 0xFF);
  switch (unit) {
    case Unit::WORD_LE:
      at[0] |= lo;
      at[1] |= hi;
      return;
    case Unit::WORD_BE:
      at[0] |= hi;
      at[1] |= lo;
      return;
    case Unit::BYTE:
      at[0] |= lo;
      return;
  }
}

}  // namespace bitfield_detail

// Masks each field out of its byte or word. Multi-bit fields come back in the
// full range of their bits, which an image written elsewhere may use.
template <class T>
void unpack_fields(T& obj, const unsigned char* image, std::span<const BitField<T>> map, int base = 0) {
  for (const BitField<T>& f : map) {
    const unsigned mask = (1u << f.width) - 1;
    unsigned v = (bitfield_detail::read_unit(image + base + f.offset, f.unit) >> f.shift) & mask;
    if (f.inverted) v ^= mask;
    f.field.set(obj, static_cast<int>(v) + f.bias);
  }
}

// ORs each field into its (cleared) byte or word. The value is masked to its
// width, so a field never spills into the bits of a neighbour.
template <class T>
void pack_fields(const T& obj, unsigned char* image, std::span<const BitField<T>> map, int base = 0) {
  for (const BitField<T>& f : map) {
    const unsigned mask = (1u << f.width) - 1;
    unsigned v = static_cast<unsigned>(f.field.get(obj) - f.bias) & mask;
    if (f.inverted) v ^= mask;
    bitfield_detail::or_unit(image + base + f.offset, f.unit, v << f.shift);
  }
}

// Marks in mask the bits the fields own.
template <class T>
void mark_fields(unsigned char* mask, std::span<const BitField<T>> map, int base = 0) {
  for (const BitField<T>& f : map)
    bitfield_detail::or_unit(mask + base + f.offset, f.unit, ((1u << f.width) - 1) << f.shift);
}

// One bit per record: record first + k of the run is bit 7 - k % 8 of the
// byte at offset + k / 8.
template <class T>
struct BitArray {
  Member<T> field;
  int offset;             // image byte holding the run's first record
  int first;              // index of the run's first record
  int count;              // records in the run
  int bit = 0;            // the bit of the field the run holds: two runs can hold the two bits of one field
  bool inverted = false;  // a set bit in the image means the field's bit is clear
};

// Records past the end of `items` are left out, so a table with fewer
// records than the longest run (a radio with fewer channels) reads only its own.
// Each run sets or clears its one bit of the field and leaves the others.
template <class T>
void unpack_bit_arrays(std::span<T> items, const unsigned char* image, std::span<const BitArray<T>> map) {
  for (const BitArray<T>& a : map) {
    for (int k = 0; k < a.count && a.first + k < std::ssize(items); ++k) {
      T& item = items[a.first + k];
      unsigned b = (image[a.offset + k / 8] >> (7 - k % 8)) & 1u;
      if (a.inverted) b ^= 1;
      const int others = a.field.get(item) & ~(1 << a.bit);
      a.field.set(item, others | (static_cast<int>(b) << a.bit));
    }
  }
}

template <class T>
void mark_bit_arrays(unsigned char* mask, std::span<const BitArray<T>> map) {
  for (const BitArray<T>& a : map)
    for (int k = 0; k < a.count; ++k) mask[a.offset + k / 8] |= static_cast<unsigned char>(1u << (7 - k % 8));
}

template <class T>
void pack_bit_arrays(std::span<const T> items, unsigned char* image, std::span<const BitArray<T>> map) {
  for (const BitArray<T>& a : map) {
    for (int k = 0; k < a.count && a.first + k < std::ssize(items); ++k) {
      unsigned b = (static_cast<unsigned>(a.field.get(items[a.first + k])) >> a.bit) & 1u;
      if (a.inverted) b ^= 1;
      image[a.offset + k / 8] |= static_cast<unsigned char>(b << (7 - k % 8));
    }
  }
}
