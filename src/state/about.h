// What every program of the project says after its name and version.
#pragma once

inline constexpr const char licence_notice[] =
    "Copyright (C) 2026-2027 The TQ58 developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
