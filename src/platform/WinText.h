#pragma once
// Windows only: text at the border of the Win32 wide-character API.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace iex::win {

// Text in a code page (CP_ACP: the machine's ANSI code page, which may be
// UTF-8); a character the code page lacks becomes "?".
std::wstring WideOfCodePage(std::string_view text, UINT codePage);
std::string CodePageOfWide(std::wstring_view wide, UINT codePage);
// How WideCharToMultiByte is called for a code page (not CP_ACP): its flags
// and the character that stands for one the code page lacks.
struct TWideToBytes {
  DWORD flags;
  const char* lacking;
};
TWideToBytes WideToBytesIn(UINT codePage);

std::wstring WideOfUtf8(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);
// Registry and INI text is 8-bit inside the program, in the ANSI code page.
std::wstring WideOfAnsi(std::string_view ansi);
std::string AnsiOfWide(std::wstring_view wide);
// The errno value whose plain words (EFileError::Cause) fit a Win32 error.
int ErrnoOf(DWORD error);

// A kernel handle closed when it goes.
class THandle {
 public:
  explicit THandle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~THandle() { Close(); }
  THandle(THandle&& o) noexcept : h_(o.h_) { o.h_ = INVALID_HANDLE_VALUE; }
  THandle& operator=(THandle&& o) noexcept {
    if (this != &o) {
      Close();
      h_ = o.h_;
      o.h_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  // True when the system closed it without complaint.
  bool Close() {
    const bool ok = !valid() || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

}  // namespace iex::win
