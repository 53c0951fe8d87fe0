// Text between the program's 8-bit code page and Windows' UTF-16, in the
// code pages a machine may have: Windows-1252, and UTF-8 where the user
// chose "Use Unicode UTF-8" (Wine keeps its own ANSI code page, so the code
// page is named here rather than taken from the machine).
#include <gtest/gtest.h>

#include "platform/WinText.h"

namespace iex {
namespace {

TEST(WinText, ConvertsInTheCodePageNamed) {
  struct Case {
    const char* what;
    UINT codePage;
    std::wstring wide;
    std::string bytes;
    bool roundTrip;
  };
  const Case cases[] = {
      {"UTF-8 as the ANSI code page: accents", CP_UTF8, L"Donn\u00e9es \u00dcberweisung", "Donn\xc3\xa9" "es \xc3\x9c" "berweisung", true},
      {"UTF-8: the euro sign and a Polish letter", CP_UTF8, L"\u20ac \u0142", "\xe2\x82\xac \xc5\x82", true},
      {"UTF-8: outside the basic plane", CP_UTF8, L"\U0001F600", "\xf0\x9f\x98\x80", true},
      {"Windows-1252: the euro sign", 1252, L"\u20ac 5", "\x80 5", true},
      {"Windows-1252: a letter it lacks is a question mark", 1252, L"\u0142\u00f3d\u017a", "?\xf3" "d?", false},
      {"Windows-1252: no look-alike for a letter it lacks", 1252, L"\u0101", "?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::CodePageOfWide(c.wide, c.codePage), c.bytes) << c.what;
    if (c.roundTrip) {
      EXPECT_EQ(win::WideOfCodePage(c.bytes, c.codePage), c.wide) << c.what;
    }
  }
  EXPECT_EQ(win::CodePageOfWide(L"", CP_UTF8), "");
  EXPECT_EQ(win::WideOfCodePage("", CP_UTF8), L"");
}

// Windows refuses WC_NO_BEST_FIT_CHARS and a default character for UTF-8
// and UTF-7 (the conversion fails, the text reads empty); Wine takes them,
// so the call is checked as well as its result.
TEST(WinText, UnicodeCodePagesAreAskedNeitherBestFitNorADefaultCharacter) {
  for (UINT page : {UINT{CP_UTF8}, UINT{CP_UTF7}}) {
    EXPECT_EQ(win::WideToBytesIn(page).flags, 0u) << page;
    EXPECT_EQ(win::WideToBytesIn(page).lacking, nullptr) << page;
  }
  for (UINT page : {1250u, 1252u, 1257u}) {
    EXPECT_EQ(win::WideToBytesIn(page).flags, DWORD{WC_NO_BEST_FIT_CHARS}) << page;
    EXPECT_STREQ(win::WideToBytesIn(page).lacking, "?") << page;
  }
}

}  // namespace
}  // namespace iex
