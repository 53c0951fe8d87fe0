#include "platform/WinDesktop.h"

#include <windows.h>

namespace iex::win {

bool DesktopIsVisible() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = GetProcessWindowStation();
  return station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE);
}

bool ConsoleHasAPerson() {
  HWND console = GetConsoleWindow();
  if (!console || !DesktopIsVisible()) return false;
  if (IsWindowVisible(console)) return true;
  // A terminal (Windows Terminal, an editor's) shows the console through a
  // pseudo console, whose own window is never shown.
  wchar_t name[32] = {};
  GetClassNameW(console, name, 32);
  return lstrcmpW(name, L"PseudoConsoleWindow") == 0;
}

}  // namespace iex::win
