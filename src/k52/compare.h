// Settings compared by name: two data files (diff), and what a radio was
// sent against what it holds afterwards (the check after programming).
#pragma once

#include <string>
#include <vector>

#include "link/engine.h"

namespace k52 {

struct NamedText {
  std::string name, text;
};

struct Difference {
  std::string name, a, b;  // "(none)" on the side that has no such setting
};

// The name and text of every setting that is the radio's now, in the order
// of all_settings().
std::vector<NamedText> shown_settings();

// Where b differs from a, by name: in a's order, then the settings only b
// has (a channel one side has and the other has not shows as added or
// removed).
std::vector<Difference> differences(const std::vector<NamedText>& a, const std::vector<NamedText>& b);

// What a radio holds (what it sent when read back) against what it was sent
// (the image of a download of mem_size): the bytes a download does not
// carry are the radio's own on both sides. The read-back is in the objects
// afterwards.
std::vector<Difference> radio_differences(const unsigned char* sent, int mem_size, const radiolink::UploadResult& back);

}  // namespace k52
