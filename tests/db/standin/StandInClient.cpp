// A stand-in for fbclient.dll, for the checks a Windows machine without
// Firebird can run: it gives no master interface, as a broken client would.
// Built four ways: as it is; needing a library that is not there; with
// its header marked for 32-bit machines; and loading a library by bare name,
// as the real client loads its plugins and ICU.
#ifdef IEX_LOADS_BY_NAME
#include <windows.h>
#endif
#ifdef IEX_NEEDS_MISSING
extern "C" __declspec(dllimport) int iex_missing_function();
#endif

extern "C" __declspec(dllexport) void* fb_get_master_interface() {
#ifdef IEX_NEEDS_MISSING
  iex_missing_function();
#endif
#ifdef IEX_LOADS_BY_NAME
  LoadLibraryW(L"iex_probe.dll");
#endif
  return nullptr;
}

extern "C" __declspec(dllexport) long isc_sqlcode(const void*) { return 0; }
