#include "files/help.h"

#include "ui/help.h"

Help::Help() {
  set_help_viewer([this](int topic) { display(topic); });
}

Help::~Help() { set_help_viewer(nullptr); }

void Help::display(int topic) {
  last_topic = topic;
  ++requests;
}
