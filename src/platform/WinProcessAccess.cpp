#include "platform/WinProcessAccess.h"

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>

#include "platform/WinText.h"

namespace iex::win {
namespace {

// One access list for the process, one for its threads, each in a security
// descriptor: built once, read by every thread that starts after they are in force.
struct TAccessList {
  alignas(ACL) BYTE buffer[512];
  SECURITY_DESCRIPTOR descriptor;
  ACL* Acl() { return reinterpret_cast<ACL*>(buffer); }
};
TAccessList gProcessAcl, gThreadAcl;
std::atomic<bool> gClosed{false};

// The user and SYSTEM may do `may`; OWNER RIGHTS takes from the owner the
// implicit right to change the list back. Only an administrator's debug privilege passes it.
bool Build(TAccessList& list, PSID user, PSID system, PSID ownerRights, DWORD may) {
  ACL* acl = list.Acl();
  return InitializeAcl(acl, sizeof list.buffer, ACL_REVISION) && AddAccessAllowedAce(acl, ACL_REVISION, may, user) &&
         AddAccessAllowedAce(acl, ACL_REVISION, may, system) &&
         AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, ownerRights) &&
         InitializeSecurityDescriptor(&list.descriptor, SECURITY_DESCRIPTOR_REVISION) &&
         SetSecurityDescriptorDacl(&list.descriptor, TRUE, acl, FALSE) &&
         SetSecurityDescriptorControl(&list.descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

// A thread's list: the user's programs may not take its registers, suspend
// it, give it a token or change the list (OWNER RIGHTS takes the owner's
// implicit right to); whatever else stays open, as the
// process's own libraries open their threads to wait for and query them (a
// list that allows only those rights is refused even for them under Wine).
constexpr DWORD kThreadRefused = THREAD_GET_CONTEXT | THREAD_SET_CONTEXT | THREAD_SUSPEND_RESUME | THREAD_SET_INFORMATION |
                                 THREAD_SET_LIMITED_INFORMATION | THREAD_SET_THREAD_TOKEN | THREAD_IMPERSONATE |
                                 THREAD_DIRECT_IMPERSONATION | WRITE_DAC | WRITE_OWNER;
bool BuildThreadList(TAccessList& list, PSID user, PSID system, PSID ownerRights) {
  ACL* acl = list.Acl();
  return InitializeAcl(acl, sizeof list.buffer, ACL_REVISION) &&
         AddAccessDeniedAce(acl, ACL_REVISION, kThreadRefused, user) &&
         AddAccessAllowedAce(acl, ACL_REVISION, THREAD_ALL_ACCESS & ~kThreadRefused, user) &&
         AddAccessAllowedAce(acl, ACL_REVISION, THREAD_ALL_ACCESS & ~kThreadRefused, system) &&
         AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, ownerRights) &&
         InitializeSecurityDescriptor(&list.descriptor, SECURITY_DESCRIPTOR_REVISION) &&
         SetSecurityDescriptorDacl(&list.descriptor, TRUE, acl, FALSE) &&
         SetSecurityDescriptorControl(&list.descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

bool BuildLists() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  alignas(TOKEN_USER) BYTE userBuffer[256];
  DWORD size = 0;
  const bool haveUser = GetTokenInformation(token, TokenUser, userBuffer, sizeof userBuffer, &size);
  CloseHandle(token);
  if (!haveUser) return false;
  PSID user = reinterpret_cast<TOKEN_USER*>(userBuffer)->User.Sid;
  BYTE system[SECURITY_MAX_SID_SIZE], ownerRights[SECURITY_MAX_SID_SIZE];
  DWORD systemSize = sizeof system, ownerSize = sizeof ownerRights;
  return CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize) &&
         CreateWellKnownSid(WinCreatorOwnerRightsSid, nullptr, ownerRights, &ownerSize) &&
         Build(gProcessAcl, user, system, ownerRights, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE) &&
         BuildThreadList(gThreadAcl, user, system, ownerRights);
}

// Straight to the kernel: SetSecurityInfo may load a DLL, which a new
// thread's TLS callback, under the loader's lock, must not do.
void Restrict(HANDLE object, TAccessList& list) noexcept {
  SetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, &list.descriptor);
}

// Every thread starts here, before its own code runs (the program's TLS
// callback): once the process is closed, so is each new thread. The
// token's default access list would do it for threads too, but also for
// every file made in a folder that hands down no access list of its own.
void NTAPI CloseNewThread(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH && gClosed.load(std::memory_order_acquire)) Restrict(GetCurrentThread(), gThreadAcl);
}

void CloseRunningThreads() noexcept {
  THandle threads(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!threads.valid()) return;
  const DWORD self = GetCurrentProcessId();
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(threads.get(), &entry); more; more = Thread32Next(threads.get(), &entry)) {
    if (entry.th32OwnerProcessID != self) continue;
    THandle thread(OpenThread(WRITE_DAC, FALSE, entry.th32ThreadID));
    if (thread.valid()) Restrict(thread.get(), gThreadAcl);
  }
}

}  // namespace

void CloseProcessToOtherPrograms() noexcept {
  static const bool built = BuildLists();
  if (!built) return;
  Restrict(GetCurrentProcess(), gProcessAcl);
  // New threads close themselves from now on; those already running are in the snapshot.
  gClosed.store(true, std::memory_order_release);
  CloseRunningThreads();
}

}  // namespace iex::win

// Placed among the C runtime's TLS callbacks, which the loader calls for every thread.
extern "C" {
__attribute__((section(".CRT$XLF"), used)) PIMAGE_TLS_CALLBACK iex_close_new_thread = iex::win::CloseNewThread;
}
