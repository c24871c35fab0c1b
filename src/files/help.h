// The help viewer. Until the help file viewer is built, a request only
// records its topic.
#pragma once

class Help {
 public:
  void display(int topic);
  int last_topic = 0;   // the topic of the last request (0: none yet)
  int requests = 0;
};

extern Help help;
