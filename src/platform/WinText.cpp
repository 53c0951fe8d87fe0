/*
 * Converts text between byte code pages and UTF-16, and maps Win32 errors to errno values for
 * shared messages. Each conversion calls Win32 twice: once for the length, then to fill the
 * string. The UTF-8 and ANSI wrappers all route through these two converters.
 */
#include "platform/WinText.h"

#include <cerrno>

namespace iex::win {

std::wstring WideOfCodePage(std::string_view text, UINT codePage) {
  // Returns early because Win32 rejects a zero-length input as an invalid parameter.
  if (text.empty()) return std::wstring();
  // With no buffer the call returns the needed count of wide characters. A failed conversion gives
  // 0, so the result is empty.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// No best fit: a character the code page lacks becomes "?", never a
// look-alike. UTF-8 and UTF-7 lack none and refuse both the flag and a
// default character: a machine whose ANSI code page is UTF-8 would read empty texts.
TWideToBytes WideToBytesIn(UINT codePage) {
  if (codePage == CP_UTF8 || codePage == CP_UTF7) return {0, nullptr};
  return {WC_NO_BEST_FIT_CHARS, "?"};
}

std::string CodePageOfWide(std::wstring_view wide, UINT codePage) {
  if (wide.empty()) return std::string();
  // CP_ACP is turned into the real page before the flags are chosen. Compared as CP_ACP it would
  // never equal CP_UTF8, and a UTF-8 ANSI page would get the flag and "?".
  const UINT page = codePage == CP_ACP ? GetACP() : codePage;
  const TWideToBytes how = WideToBytesIn(page);
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(page, how.flags, wide.data(), size, nullptr, 0, how.lacking, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(page, how.flags, wide.data(), size, text.data(), n, how.lacking, nullptr);
  return text;
}

std::wstring WideOfUtf8(std::string_view utf8) { return WideOfCodePage(utf8, CP_UTF8); }
std::string Utf8OfWide(std::wstring_view wide) { return CodePageOfWide(wide, CP_UTF8); }
std::wstring WideOfAnsi(std::string_view ansi) { return WideOfCodePage(ansi, CP_ACP); }
std::string AnsiOfWide(std::wstring_view wide) { return CodePageOfWide(wide, CP_ACP); }

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DIRECTORY: return EISDIR;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    // Any error not listed reads as a generic I/O error.
    default: return EIO;
  }
}

}  // namespace iex::win
