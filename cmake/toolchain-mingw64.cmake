# Cross build for 64-bit Windows with Debian's MinGW-w64 (the -posix
# variant, whose libstdc++ has std::thread), every library linked in: the
# programs need no MinGW DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TQ58_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TQ58_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQ58_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TQ58_MINGW}-windres)
# The libraries built for Windows (yaml-cpp, GoogleTest, CLI11's headers)
# are installed under TQ58_WINDOWS_DEPS by scripts/build-windows.sh.
set(CMAKE_FIND_ROOT_PATH /usr/${TQ58_MINGW} ${TQ58_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Programs built here (the default-data writer, the tests) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh;run)
