// While a password is in memory, no program of the user may read the
// process's memory or attach to it, nor suspend one of its threads and
// change its registers: the access lists say so.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <string>

#include "platform/Secrets.h"

namespace iex {
namespace {

// The rights an access list grants beyond `allowed`, to anyone; nothing
// when none. A missing list grants everything.
DWORD GrantedBeyond(HANDLE object, DWORD allowed) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return ~DWORD{0};
  DWORD beyond = dacl ? 0 : ~DWORD{0};
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    ACE_HEADER* ace = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) return ~DWORD{0};
    if (ace->AceType == ACCESS_ALLOWED_ACE_TYPE) beyond |= reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask & ~allowed;
  }
  LocalFree(descriptor);
  return beyond;
}

struct TEvents {
  HANDLE started, go;
};

DWORD WINAPI WaitFor(void* events) {
  const TEvents& e = *static_cast<TEvents*>(events);
  SetEvent(e.started);
  WaitForSingleObject(e.go, INFINITE);
  return 0;
}

// A thread of the process that waits until it is let go; ends with the
// object. Made once the thread runs its own code: the loader's start of a
// thread (the TLS callbacks) is over by then.
class TWaitingThread {
 public:
  TWaitingThread()
      : events_{CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)},
        thread_(CreateThread(nullptr, 0, WaitFor, &events_, 0, nullptr)) {
    if (thread_) WaitForSingleObject(events_.started, INFINITE);
  }
  ~TWaitingThread() {
    SetEvent(events_.go);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(events_.go);
    CloseHandle(events_.started);
  }
  TWaitingThread(const TWaitingThread&) = delete;
  TWaitingThread& operator=(const TWaitingThread&) = delete;
  HANDLE Handle() const { return thread_; }

 private:
  TEvents events_;
  HANDLE thread_;
};

TEST(WinProcessAccess, APasswordInMemoryClosesTheProcessAndItsThreadsToReadersAndDebuggers) {
  const TWaitingThread before;
  ASSERT_NE(before.Handle(), nullptr);
  const TNoCoreDumps guard;
  const TWaitingThread after;
  ASSERT_NE(after.Handle(), nullptr);

  constexpr DWORD kProcessMay = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;
  EXPECT_EQ(GrantedBeyond(GetCurrentProcess(), kProcessMay), 0u);
  // A thread, as another program of the user would open it: its registers
  // and its running are refused; waiting for it and querying it are not.
  const struct {
    const char* what;
    DWORD id;
  } threads[] = {{"the thread that read the password", GetCurrentThreadId()},
                 {"a thread started before", GetThreadId(before.Handle())},
                 {"a thread started after", GetThreadId(after.Handle())}};
  for (const auto& t : threads) {
    // (WRITE_DAC too on Windows, through OWNER RIGHTS, which Wine does not know.)
    for (DWORD refused : {DWORD{THREAD_GET_CONTEXT}, DWORD{THREAD_SET_CONTEXT}, DWORD{THREAD_SUSPEND_RESUME}}) {
      HANDLE opened = OpenThread(refused, FALSE, t.id);
      EXPECT_EQ(opened, nullptr) << t.what << " opened for " << std::hex << refused;
      if (opened) CloseHandle(opened);
    }
    HANDLE opened = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, t.id);
    EXPECT_NE(opened, nullptr) << t.what << " not opened to wait for and query";
    if (opened) CloseHandle(opened);
  }
}

}  // namespace
}  // namespace iex
