#pragma once
#include <windows.h>

namespace iex::win {

// The status line's bold message font, 9 points at a DPI; deleted when it goes.
class TBoldFont {
 public:
  explicit TBoldFont(UINT dpi);
  ~TBoldFont();
  TBoldFont(const TBoldFont&) = delete;
  TBoldFont& operator=(const TBoldFont&) = delete;
  HFONT Handle() const { return font_; }

 private:
  HFONT font_;
};

}  // namespace iex::win
