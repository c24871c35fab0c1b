// PC key codes as the program sees them: BIOS scan code x 256 + character.
#pragma once

namespace key {
constexpr int Esc = 0x011B;
constexpr int Enter = 0x1C0D;
constexpr int Space = 0x3920;
constexpr int Backspace = 0x0E08;
constexpr int Tab = 0x0F09;
constexpr int F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr int F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr int ShiftF9 = 0x5C00;
constexpr int CtrlF1 = 0x5E00;
constexpr int Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00;
constexpr int Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
constexpr int Ins = 0x5200, Del = 0x5300;
constexpr int CtrlLeft = 0x7300, CtrlRight = 0x7400;
constexpr int CtrlHome = 0x7700, CtrlEnd = 0x7500;
// Alt+letter: scan code of the letter, character 0.
constexpr int AltF = 0x2100, AltC = 0x2E00, AltS = 0x1F00, AltH = 0x2300;
constexpr int AltR = 0x1300, AltA = 0x1E00;
constexpr int AltP = 0x1900, AltN = 0x3100;
}  // namespace key
