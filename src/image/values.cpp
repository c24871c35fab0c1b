/*
 * Reads the text table only after holds has accepted the index.
 */
#include "image/values.h"

std::string ValueList::text(int index) const {
  if (holds(index)) return texts_[index];
  return "?" + std::to_string(index);
}
