#include "ui/help_request.h"

#include <utility>

namespace {
HelpViewer& viewer() {
  static HelpViewer installed;
  return installed;
}
}  // namespace

void show_help(int topic) {
  // A copy: the viewer may install another while it runs.
  if (HelpViewer v = viewer()) v(topic);
}

HelpViewer set_help_viewer(HelpViewer v) { return std::exchange(viewer(), std::move(v)); }
