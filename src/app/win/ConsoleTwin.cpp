#include "app/win/ConsoleTwin.h"

#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/WinDesktop.h"
#include "platform/WinText.h"

namespace iex::win {
namespace {

const char* const kUseTheCom =
    "invoice-export.exe is the window and runs no command line: a command prompt does not wait for it.\n"
    "invoice-export.com runs the command line: type \"invoice-export\" with the same words (a command prompt\n"
    "finds the .com first), and name invoice-export.com in scheduled tasks and scripts.";

// The parent's console (attached and opened as the program started) or a
// redirection: what standard error writes to, which a windowed program's
// own standard handles may not say.
bool HasOutput() {
  const int fd = _fileno(stderr);
  if (fd < 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && handle != reinterpret_cast<HANDLE>(-2);
}

}  // namespace

int SendToTheConsoleTwin() {
  if (HasOutput()) {
    std::fprintf(stderr, "\ninvoice-export: %s\n", kUseTheCom);
    std::fflush(stderr);
  } else if (DesktopIsVisible()) {
    // No one sees a box on a task's hidden desktop, and it would wait for ever.
    MessageBoxW(nullptr, WideOfUtf8(kUseTheCom).c_str(), L"Invoice Export Utility", MB_OK | MB_ICONINFORMATION);
  }
  return 2;
}

}  // namespace iex::win
