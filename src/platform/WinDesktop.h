#pragma once
// Windows only: whether a person is there to answer.

namespace iex::win {

// Whether this process's window station is one a person sees: not a
// service's, nor that of a task run whether the user is logged on or not.
bool DesktopIsVisible();

// Whether a person can type into this process's console: it has a window
// (a shown console, or a terminal's pseudo console) on a visible desktop.
// A console made without a window, or hidden, waits for nobody.
bool ConsoleHasAPerson();

}  // namespace iex::win
