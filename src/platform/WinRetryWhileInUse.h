#pragma once
// Windows only: waiting for another program to let go of a file.
#include <windows.h>

#include <functional>

namespace iex::win {

// Runs `attempt` (its Win32 error, ERROR_SUCCESS when done) again, `pause`
// between tries, while it fails as a file in use does, until `waitMs` of
// pauses have passed; returns the last error. Access denied counts as in
// use whoever holds the file at that moment: the holder may have let go
// before anyone could look. The caller tells the two apart when the wait is over.
DWORD RetryWhileInUse(const std::function<DWORD()>& attempt, DWORD waitMs, const std::function<void(DWORD ms)>& pause);

}  // namespace iex::win
