#include "platform/WinProgramsHolding.h"

#include <windows.h>
#include <restartmanager.h>

#include "platform/WinText.h"

namespace iex::win {
namespace {

// RstrtMgr.dll is loaded from System32 when a file is found in use, never
// imported: an imported DLL is looked for beside the program first, where
// anyone who can write to a zip copy's folder could plant one.
class TRestartManager {
 public:
  TRestartManager() : module_(LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
  ~TRestartManager() {
    if (module_) FreeLibrary(module_);
  }
  TRestartManager(const TRestartManager&) = delete;
  TRestartManager& operator=(const TRestartManager&) = delete;

  // The entry point `name` as the header declares it; null when missing.
  template <class F>
  F* Entry(const char* name) const {
    return module_ ? reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }

 private:
  HMODULE module_;
};

}  // namespace

std::string ProgramsHolding(const std::vector<std::wstring>& files) {
  const TRestartManager rm;
  auto* start = rm.Entry<decltype(RmStartSession)>("RmStartSession");
  auto* add = rm.Entry<decltype(RmRegisterResources)>("RmRegisterResources");
  auto* list = rm.Entry<decltype(RmGetList)>("RmGetList");
  auto* end = rm.Entry<decltype(RmEndSession)>("RmEndSession");
  if (!start || !add || !list || !end) return std::string();
  DWORD session = 0;
  wchar_t key[CCH_RM_SESSION_KEY + 1] = {};
  if (start(&session, 0, key) != ERROR_SUCCESS) return std::string();
  std::vector<LPCWSTR> names;
  for (const std::wstring& f : files) names.push_back(f.c_str());
  std::string holders;
  UINT needed = 0, count = 0;
  DWORD reasons = 0;
  std::vector<RM_PROCESS_INFO> found;
  if (add(session, static_cast<UINT>(names.size()), names.data(), 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
      list(session, &needed, &count, nullptr, &reasons) == ERROR_MORE_DATA && needed > 0) {
    found.resize(needed);
    count = needed;
    if (list(session, &needed, &count, found.data(), &reasons) == ERROR_SUCCESS) {
      for (UINT i = 0; i < count; ++i) {
        if (!holders.empty()) holders += ", ";
        holders += AnsiOfWide(found[i].strAppName) + " (pid " + std::to_string(found[i].Process.dwProcessId) + ")";
      }
    }
  }
  end(session);
  return holders;
}

}  // namespace iex::win
