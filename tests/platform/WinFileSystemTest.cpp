// The files of the import folder as Windows treats them: another program
// holding the old file open delays the rename, and one that keeps holding it
// is named.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "TempPaths.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/WinRetryWhileInUse.h"

namespace iex {
namespace {

// The old file open as a reader that does not share deletion (most do not).
HANDLE HoldOpen(const std::string& path) {
  return CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WinFileSystem, ARenameWaitsForAReaderThenNamesTheFileInUse) {
  test::TempDir dir;
  const std::string from = dir.File("new.dat"), to = dir.File("IMPINV.DAT");
  test::WriteFile(to, "old");
  test::WriteFile(from, "new");
  TFileSystem& fs = DefaultFileSystem();

  HANDLE reader = HoldOpen(to);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    CloseHandle(reader);
  });
  EXPECT_NO_THROW(fs.Rename(from, to)) << "the reader let go within the wait";
  closer.join();
  EXPECT_EQ(test::ReadFile(to), "new");

  test::WriteFile(from, "newer");
  reader = HoldOpen(to);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  try {
    fs.Rename(from, to);
    ADD_FAILURE() << "renamed over a file held open";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.CauseText().rfind("The file is open in another program.", 0), 0u) << e.CauseText();
  }
  CloseHandle(reader);
  EXPECT_EQ(test::ReadFile(to), "new");
  EXPECT_EQ(test::ReadFile(from), "newer");
}

// The rename's wait, try by try: what each try answers, and what the wait
// gives back. Access denied is tried again whoever holds the file then: a
// holder that let go before anyone looked leaves a rename that now works.
TEST(WinFileSystem, ARenameTriesAgainWhileTheFileIsInUse) {
  struct Case {
    const char* what;
    std::vector<DWORD> answers;  // the last one repeats
    DWORD result;
    std::size_t tries;  // 0: until the wait is over
  };
  const Case cases[] = {
      {"done at once", {ERROR_SUCCESS}, ERROR_SUCCESS, 1},
      {"the holder let go before anyone looked", {ERROR_ACCESS_DENIED, ERROR_SUCCESS}, ERROR_SUCCESS, 2},
      {"shared neither way, then let go",
       {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED, ERROR_SUCCESS}, ERROR_SUCCESS, 4},
      {"no such folder: no wait", {ERROR_PATH_NOT_FOUND}, ERROR_PATH_NOT_FOUND, 1},
      {"a folder in the way: no wait", {ERROR_ACCESS_DENIED, ERROR_DIRECTORY}, ERROR_DIRECTORY, 2},
      {"held for good", {ERROR_SHARING_VIOLATION}, ERROR_SHARING_VIOLATION, 0},
      {"denied for good", {ERROR_ACCESS_DENIED}, ERROR_ACCESS_DENIED, 0},
  };
  constexpr DWORD kWait = 5000;
  for (const Case& c : cases) {
    std::size_t tries = 0;
    DWORD paused = 0;
    const DWORD result = win::RetryWhileInUse(
        [&] { return c.answers[std::min(tries++, c.answers.size() - 1)]; }, kWait, [&](DWORD ms) { paused += ms; });
    EXPECT_EQ(result, c.result) << c.what;
    if (c.tries) {
      EXPECT_EQ(tries, c.tries) << c.what;
    } else {
      EXPECT_GE(paused, kWait) << c.what << ": the whole wait";
      EXPECT_LT(paused, kWait + 2000) << c.what << ": and no longer";
    }
  }
}

}  // namespace
}  // namespace iex
