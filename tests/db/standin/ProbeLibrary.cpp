// Tells which copy of it was loaded: its own path, written into the file
// that IEX_PROBE_MARK names.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char mark[MAX_PATH] = {}, path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("IEX_PROBE_MARK", mark, MAX_PATH)) return TRUE;
  const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  HANDLE f = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return TRUE;
  DWORD written = 0;
  WriteFile(f, path, n, &written, nullptr);
  CloseHandle(f);
  return TRUE;
}
