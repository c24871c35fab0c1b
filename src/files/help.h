// The help viewer. Until the help file viewer is built, a request only
// records its topic.
#pragma once

class Help {
 public:
  // Installs this viewer as the answer to every help request, for as long
  // as it lives.
  Help();
  ~Help();
  Help(const Help&) = delete;
  Help& operator=(const Help&) = delete;

  void display(int topic);
  int last_topic = 0;   // the topic of the last request (0: none yet)
  int requests = 0;
};
