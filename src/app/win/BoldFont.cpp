/*
 * Makes a bold copy of the system message font, 9 points high at the given DPI, and frees it on
 * destruction.
 */
#include "app/win/BoldFont.h"

namespace iex::win {

TBoldFont::TBoldFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  metrics.lfMessageFont.lfWeight = FW_BOLD;
  // A negative height asks for character height in pixels: at 96 DPI, MulDiv(9, 96, 72) is 12, so
  // -12.
  metrics.lfMessageFont.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
}

TBoldFont::~TBoldFont() {
  if (font_) DeleteObject(font_);
}

}  // namespace iex::win
