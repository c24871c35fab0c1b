#include "files/help.h"

Help help;

void Help::display(int topic) {
  last_topic = topic;
  ++requests;
}
