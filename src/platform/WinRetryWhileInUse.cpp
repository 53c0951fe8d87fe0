/*
 * Reruns an attempt while it fails as a file in use, pausing 50, 100, 200, 400, 800, then 1000 ms;
 * with waitMs 1500 that is six tries after 1550 ms of pauses.
 */
#include "platform/WinRetryWhileInUse.h"

#include <algorithm>

namespace iex::win {

DWORD RetryWhileInUse(const std::function<DWORD()>& attempt, DWORD waitMs, const std::function<void(DWORD ms)>& pause) {
  for (DWORD waited = 0, next = 50;; waited += next, next = std::min<DWORD>(next * 2, 1000)) {
    const DWORD error = attempt();
    const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!inUse || waited >= waitMs) return error;
    pause(next);
  }
}

}  // namespace iex::win
