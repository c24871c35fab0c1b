// Sets of allowed items: bit i - 1 set = item i may be chosen.
#pragma once

#include <cstdint>
#include <vector>

// Two sets share one interface, numbered from 1: the first packs 16 items into a word, the second
// takes its size at construction. set and clear ignore a number outside the set, and test answers
// false for it.
class zBitVec16 {
 public:
  constexpr zBitVec16(std::uint16_t bits = 0) : bits_(bits) {}
  void set(int i) {
    if (i >= 1 && i <= 16) bits_ |= std::uint16_t(1u << (i - 1));
  }
  void clear(int i) {
    if (i >= 1 && i <= 16) bits_ &= std::uint16_t(~(1u << (i - 1)));
  }
  bool test(int i) const { return i >= 1 && i <= 16 && (bits_ >> (i - 1)) & 1; }
  std::uint16_t bits() const { return bits_; }

 private:
  std::uint16_t bits_;
};

class zBitVecX {
 public:
  // A negative size gives an empty set instead of converting to a huge unsigned length.
  explicit zBitVecX(int size = 0) : bits_(size > 0 ? size : 0, false) {}
  void set(int i) {
    if (i >= 1 && i <= size()) bits_[i - 1] = true;
  }
  void clear(int i) {
    if (i >= 1 && i <= size()) bits_[i - 1] = false;
  }
  bool test(int i) const { return i >= 1 && i <= size() && bits_[i - 1]; }
  int size() const { return static_cast<int>(bits_.size()); }

 private:
  std::vector<bool> bits_;
};
