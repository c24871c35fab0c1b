// Byte maps as data: a parameter object's plain bit fields are described once
// as (field, offset, shift, width) and one loop packs, one loop unpacks them.
#pragma once

#include <cstdint>
#include <span>

template <class T>
struct BitField {
  std::int16_t T::*field;
  int offset;             // image byte
  int shift;              // lowest bit of the field within the byte
  int width;              // number of bits
  int bias = 0;           // the byte holds value - bias (home channel is kept 0-based)
  bool inverted = false;  // the bits hold the complement of the value
};

// Masks each field out of its byte. Multi-bit fields come back in the full
// range of their bits, which an image written elsewhere may use.
template <class T>
void unpack_fields(T& obj, const unsigned char* image, std::span<const BitField<T>> map) {
  for (const BitField<T>& f : map) {
    const unsigned mask = (1u << f.width) - 1;
    unsigned v = (image[f.offset] >> f.shift) & mask;
    if (f.inverted) v ^= mask;
    obj.*f.field = static_cast<std::int16_t>(static_cast<int>(v) + f.bias);
  }
}

// ORs each field into its (cleared) byte. The value is masked to its width,
// so a field never spills into the bits of a neighbour sharing the byte.
template <class T>
void pack_fields(const T& obj, unsigned char* image, std::span<const BitField<T>> map) {
  for (const BitField<T>& f : map) {
    const unsigned mask = (1u << f.width) - 1;
    unsigned v = static_cast<unsigned>(obj.*f.field - f.bias) & mask;
    if (f.inverted) v ^= mask;
    image[f.offset] = static_cast<unsigned char>(image[f.offset] | (v << f.shift));
  }
}
