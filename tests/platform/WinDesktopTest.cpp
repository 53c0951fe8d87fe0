// Whether a person sees this process's desktop: a service's or a background
// task's window station is one no one sees, and nothing may wait there for an answer.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/WinDesktop.h"

namespace iex {
namespace {

TEST(WinDesktop, AWindowStationNoOneSeesIsToldApart) {
  EXPECT_TRUE(win::DesktopIsVisible()) << "the test's own desktop";
  HWINSTA own = GetProcessWindowStation();
  HWINSTA unseen = CreateWindowStationW(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_NE(unseen, nullptr);
  ASSERT_TRUE(SetProcessWindowStation(unseen));
  const bool visible = win::DesktopIsVisible(), person = win::ConsoleHasAPerson();
  SetProcessWindowStation(own);
  CloseWindowStation(unseen);
  EXPECT_FALSE(visible);
  EXPECT_FALSE(person) << "no one types into a console there";
}

}  // namespace
}  // namespace iex
