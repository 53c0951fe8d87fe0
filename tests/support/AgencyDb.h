#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "Generator.h"
#include "TempDir.h"
#include "db/ClientLibrary.h"
#include "platform/PathText.h"

// For tests that need a database: they skip, saying why, where the Firebird
// client library is missing, and on Windows where no test server runs: the
// client there has no embedded engine.
#define IEX_SKIP_WITHOUT_DATABASE()                                                        \
  if (!::iex::db::ClientLibraryAvailable())                                                \
    GTEST_SKIP() << "needs the Firebird client library (fbclient.dll), "                   \
                    "which this machine does not have";                                    \
  if (!::iex::test::LocalFilesReachable())                                                 \
  GTEST_SKIP() << "needs the test server (IEX_FB_HOST): Windows' client has no embedded engine"

// For tests that need the test server that scripts/test starts. A macro, not
// a helper: GTEST_SKIP only returns from the function it is written in.
#define IEX_SKIP_WITHOUT_SERVER() \
  if (::iex::test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run"

// What only the embedded engine does (a local file opened in the process);
// says why where the Windows client, which has none, runs the tests.
#define IEX_SKIP_WITHOUT_EMBEDDED_ENGINE()                                \
  if (!::iex::test::Embedded())                                           \
  GTEST_SKIP() << "the embedded engine's own behaviour: Windows' client " \
                  "library has no embedded engine"

namespace iex::test {

// The server that scripts/test starts: host and SYSDBA password, or empty
// when none runs (then server tests skip).
inline std::string ServerHost() {
  const char* h = std::getenv("IEX_FB_HOST");
  return h ? h : "";
}
inline std::string ServerPort() {
  const char* p = std::getenv("IEX_FB_PORT");
  return p ? p : "";
}
// The server's service manager, for fbsvcmgr.
inline std::string ServiceManager() {
  return ServerHost() + (ServerPort().empty() ? "" : "/" + ServerPort()) + ":service_mgr";
}
inline std::string ServerPassword() {
  const char* p = std::getenv("IEX_FB_PASSWORD");
  return p ? p : "";
}

// Whether the tests open their database files in the process (Linux) or
// through the test server (Windows, whose client has no embedded engine).
constexpr bool Embedded() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

// The name the test server knows a file of the tests by. Under Wine the
// server runs on the machine beneath: the name Wine gives the file there.
inline std::string ServerSideName(const std::string& file) {
#ifndef _WIN32
  return file;
#else
  using UnixName = char*(__cdecl*)(const wchar_t*);
  const auto unixName =
      reinterpret_cast<UnixName>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  const std::wstring wide = std::filesystem::path(PathOfText(file)).wstring();
  char* name = unixName ? unixName(wide.c_str()) : nullptr;
  if (!name) return file;
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  // Drive C: is named through the prefix's link to it; the server cannot
  // take a name with a drive's colon in it.
  const std::string viaLink = "/dosdevices/c:/";
  if (const auto at = result.find(viaLink); at != std::string::npos) result.replace(at, viaLink.size(), "/drive_c/");
  return result;
#endif
}

// A database file of this machine as the test server reaches it.
inline std::string RemotePath(const std::string& file) {
  const std::string path = ServerSideName(file);
  if (ServerPort().empty()) return ServerHost() + ":" + path;
  return "inet://" + ServerHost() + ":" + ServerPort() + "/" + path;
}

inline bool LocalFilesReachable() { return Embedded() || !ServerHost().empty(); }

// How a test reaches a database file it made: the file itself through the
// embedded engine, or the test server's name for it over TCP.
inline std::string DbName(const std::string& file) { return Embedded() ? file : RemotePath(file); }
// The password that goes with DbName: the embedded engine checks none.
inline std::string DbPassword() { return Embedded() ? "x" : ServerPassword(); }

// A writer on a database file a test made, as SYSDBA.
inline std::unique_ptr<tools::TDbWriter> OpenDb(const std::string& file, const std::string& connectionCharset = "NONE") {
  return tools::TDbWriter::Open(DbName(file), "SYSDBA", Embedded() ? "" : ServerPassword(), connectionCharset);
}
// A new empty database file.
inline std::unique_ptr<tools::TDbWriter> CreateDb(const std::string& file, const std::string& charset = "") {
  std::remove(file.c_str());
  return tools::TDbWriter::Create(DbName(file), charset, Embedded() ? "" : ServerPassword());
}

// A generated agency database that the server can open as well.
inline std::string MakeAgencyDb(const TempDir& dir, const std::string& name, const tools::AgencyOptions& options = {}) {
  const std::string path = dir.File(name);
  std::remove(path.c_str());
  tools::BuildAgencyDatabase(*CreateDb(path, options.charset), options);
  std::filesystem::permissions(PathOfText(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                                    std::filesystem::perms::others_read | std::filesystem::perms::others_write);
  return path;
}

}  // namespace iex::test
