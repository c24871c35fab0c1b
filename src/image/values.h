// Value lists: constant text tables indexed by a field. The image stores the
// index itself, so an image written elsewhere can hold any index the bits
// allow; every read goes through ValueList, which never indexes past a table.
#pragma once

#include <cstddef>
#include <string>

class ValueList {
 public:
  constexpr ValueList() = default;
  template <std::size_t N>
  constexpr ValueList(const char* const (&texts)[N]) : texts_(texts), count_(static_cast<int>(N)) {}

  int count() const { return count_; }
  bool holds(int index) const { return index >= 0 && index < count_; }
  // The entry's text; outside the list "?" and the raw number ("?12").
  std::string text(int index) const;
  // The entry after index; the last one and any index outside the list go
  // on with the first entry.
  int next(int index) const { return holds(index) && index + 1 < count_ ? index + 1 : 0; }

 private:
  const char* const* texts_ = nullptr;
  int count_ = 0;
};

// Lists shared by several pages.
inline constexpr const char* off_on[] = {"Off", "On "};
inline constexpr const char* dis_en[] = {"Disabled", "Enabled"};
