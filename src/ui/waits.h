// Small waits and the error beep shared by the transfers, the data files,
// the file dialog, the channel grid and the help viewer.
#pragma once

// The two-tone error beep sounded before every error message: 200 cycles of
// a tone, then 200 cycles of a higher one (half-periods 2000 : 1200).
void chirp();

// Takes events until one arrives that is not a mouse movement: a key, a
// mouse button change, the queue's timer or Ctrl-Break.
void wait();

// Takes events until Space or Esc is pressed; the flag is 0 for Space, 1
// for Esc. Every other event is dropped.
void waitSpcKey(unsigned* esc);

// A key waiting in the queue is taken: 1 when it was Esc, else 0 (the key is
// lost). 0 at once when no key is waiting.
int chk_ESC_Key();
