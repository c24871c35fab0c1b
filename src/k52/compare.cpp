/*
 * Lists the settings now in the objects as name and text pairs, and compares two such lists by
 * name. The radio check gets both of its lists from the same global objects, by taking over two
 * versions of one read-back in turn.
 */
#include "k52/compare.h"

#include <algorithm>
#include <map>

#include "k52/link.h"
#include "link/frame.h"
#include "objects/setting.h"

namespace k52 {

std::vector<NamedText> shown_settings() {
  std::vector<NamedText> out;
  for (const SettingRef& s : all_settings())
    if (s.present()) out.push_back({s.name(), s.text()});
  return out;
}

std::vector<Difference> differences(const std::vector<NamedText>& a, const std::vector<NamedText>& b) {
  // A name listed twice keeps its last text here, though the loops below still visit both entries.
  std::map<std::string, std::string> in_a, in_b;
  for (const NamedText& s : a) in_a[s.name] = s.text;
  for (const NamedText& s : b) in_b[s.name] = s.text;
  std::vector<Difference> out;
  for (const NamedText& s : a) {
    const auto j = in_b.find(s.name);
    if (j == in_b.end())
      out.push_back({s.name, s.text, "(none)"});
    else if (j->second != s.text)
      out.push_back({s.name, s.text, j->second});
  }
  for (const NamedText& s : b)
    if (!in_a.count(s.name)) out.push_back({s.name, "(none)", s.text});
  return out;
}

std::vector<Difference> radio_differences(const unsigned char* sent, int mem_size,
                                          const radiolink::UploadResult& back) {
  radiolink::UploadResult expected = back;
  for (int f = 0; f < radiolink::send_frame_count(mem_size); ++f) {
    const radiolink::SendFrame& fr = radiolink::send_frames[f];
    // Both buffers use the same image offsets, and end is exclusive.
    std::copy(sent + fr.start, sent + fr.end, expected.data.begin() + fr.start);
  }
  // The wanted texts are copied out before the second take_upload() overwrites the objects.
  take_upload(expected);
  const std::vector<NamedText> want = shown_settings();
  take_upload(back);
  return differences(want, shown_settings());
}

}  // namespace k52
