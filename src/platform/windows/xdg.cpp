#include "platform/xdg.h"

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <shlobj.h>

#include <cstdlib>

#include "os.h"

namespace platform {

namespace {

bool absolute(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// A known folder from its variable (%APPDATA%), or from the shell when the
// variable is missing or not absolute.
std::string folder(const wchar_t* variable, const KNOWNFOLDERID& id) {
  if (const wchar_t* v = _wgetenv(variable); v && absolute(v)) return narrow(v);
  PWSTR path = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && absolute(path)) out = narrow(path);
  CoTaskMemFree(path);
  return out;
}

}  // namespace

// The settings roam with the user (%APPDATA%\TQ58); the upload history, the
// programming log and the help index stay on this machine
// (%LOCALAPPDATA%\TQ58).
std::string user_dir(UserDir kind) {
  const std::string base = kind == UserDir::CONFIG ? folder(L"APPDATA", FOLDERID_RoamingAppData)
                                                   : folder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
  return base.empty() ? base : base + "\\TQ58";
}

}  // namespace platform
