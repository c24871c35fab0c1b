// The phases a radio goes through when it is programmed from k52, and what
// the operator and the board of ports are told in each.
#pragma once

namespace k52 {

enum class Phase { READ, PROGRAM, CHECK };

// The words of a phase.
struct PhaseWords {
  const char* title;     // of the shared prompt
  const char* step_all;  // what the operator does once the radios are ready
  const char* step_one;  // the same for one radio
  const char* doing;     // a port's state while its transfer goes
  const char* done;      // and once it went
  const char* missed;    // a radio that missed the phase
};

inline constexpr PhaseWords phase_words[] = {
    {"Reading", "Then press each radio's PTT to start uploading.", "Then press the radio's PTT to start uploading.",
     "reading", "read", "reading it failed"},
    {"Programming", "Press each radio's MON key to start downloading.",
     "Press the radio's MON key to start downloading.", "programming", "programmed", "programming it failed"},
    {"Checking", "Then press each radio's PTT to start uploading, for the check.",
     "Then press the radio's PTT to start uploading, for the check.", "checking", "read back",
     "reading it back failed"},
};

constexpr const PhaseWords& words(Phase p) { return phase_words[static_cast<int>(p)]; }

}  // namespace k52
