// The program as a scheduler or an administrator calls it: help and version,
// words it does not know, a repeated option, and the JSON summary.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "AgencyDb.h"
#include "FaultFileSystem.h"
#include "app/CliRecover.h"
#include "platform/AnsiText.h"
#include "export/CommitRecord.h"
#include "export/OutputTransaction.h"
#include "CliRunner.h"
#include "FakeEnv.h"
#include "TempPaths.h"
#include "TestEnvVars.h"

namespace iex {
namespace {

namespace fs = std::filesystem;

// Holds the child's exit status and all it wrote to standard output; on POSIX the status is -1
// when the child did not exit normally, for instance when a signal ended it.
struct ProgramRun {
  int status;
  std::string out;
};

#ifdef _WIN32
// A cross build names the program by its path on the build machine, which
// Wine shows as drive Z:.
std::string WindowsPath(std::string path) {
  // Only paths starting with '/' are rewritten; any other path is returned unchanged. For example
  // /build/bin/x.exe becomes Z:\build\bin\x.exe.
  if (path.rfind('/', 0) != 0) return path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}
std::string ProgramPath() { return WindowsPath(IEX_PROGRAM); }
constexpr const char* kNowhere = "NUL";
#else
std::string ProgramPath() { return IEX_PROGRAM; }
// kNowhere is the default target of the 2> redirect, so standard error is thrown away unless a
// file is named.
constexpr const char* kNowhere = "/dev/null";
#endif

// The real program; standard error goes to its own file.
ProgramRun Program(const std::string& words, const std::string& errFile = kNowhere,
                   const std::string& program = ProgramPath()) {
  // The shell splits the words and applies the redirect, so words must already be quoted as the
  // shell needs; the redirect goes last so it applies to the program itself.
  const std::string command = program + " " + words + " 2>" + errFile;
#ifdef _WIN32
  // Binary mode keeps the program's own line endings in the output, which the version check below
  // accepts with or without CR.
  std::FILE* p = _popen(command.c_str(), "rb");
#else
  std::FILE* p = popen(command.c_str(), "r");
#endif
  std::string out;
  char buf[4096];
  // Reads until fread returns 0, at end of output or on error, and appends only the n bytes each
  // call actually read.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
#ifdef _WIN32
  return {_pclose(p), out};
#else
  // pclose gives a wait status, not an exit code; WEXITSTATUS is meaningful only when WIFEXITED
  // holds.
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
#endif
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
  // Each form of help, at top level, after a command, and even after other options such as --all,
  // must print usage and exit 0.
  for (const char* words : {"--help", "-h", "export --help", "export --all --help", "aliases --help", "recover --help"}) {
    const ProgramRun r = Program(words);
    EXPECT_EQ(r.status, 0) << words;
    EXPECT_NE(r.out.find("usage: invoice-export"), std::string::npos) << words << ": " << r.out;
  }
  const ProgramRun version = Program("--version");
  EXPECT_EQ(version.status, 0);
  // regex_match needs the whole output to be one line: the name, four dot-separated numbers, and a
  // single line ending.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("invoice-export [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\r?\n"))) << version.out;
}

TEST(CommandLine, WordsItDoesNotKnowAndRepeatedOptionsAreUsageErrors) {
  test::TempDir dir;
  const std::string err = dir.File("err");
  // Status 2 marks a usage error throughout; each run overwrites the same err file, so each check
  // reads it right after its own run.
  EXPECT_EQ(Program("aliases --list", err).status, 2);
  EXPECT_NE(test::ReadFile(err).find("aliases takes add, remove or --seed-global"), std::string::npos) << test::ReadFile(err);
  EXPECT_EQ(Program("export --database a.fdb --database b.fdb --output-dir /tmp --all", err).status, 2);
  EXPECT_NE(test::ReadFile(err).find("Option --database is given twice."), std::string::npos) << test::ReadFile(err);
  // The summary's folder is checked before any export: dir/missing does not exist, so the run must
  // stop with a usage error.
  EXPECT_EQ(Program("export --database a.fdb --output-dir /tmp --all --summary-json " + dir.File("missing/s.json"), err).status, 2);
  EXPECT_NE(test::ReadFile(err).find("The folder of --summary-json " + NativeSeparators(dir.File("missing/s.json")) +
                                     " does not exist."),
            std::string::npos)
      << test::ReadFile(err);
  EXPECT_EQ(Program("bogus", err).status, 2);
  const std::string bogus = test::ReadFile(err);
  // Position 0 means the error is the very first text on standard error, ahead of the usage text
  // checked next.
  EXPECT_EQ(bogus.find("invoice-export: unknown command \"bogus\""), 0u) << bogus;  // its own line, ended as the system ends lines
  EXPECT_NE(bogus.find("usage: invoice-export"), std::string::npos) << bogus;
}

// The export's help names things as this system's users write them.
TEST(CommandLine, TheExportHelpSpeaksThisSystemsForms) {
  const std::string help = Program("export --help").out;
  struct Form {
    const char* text;
    bool said;
  };
#ifdef _WIN32
  const Form forms[] = {{"host:C:\\path", true}, {"Ctrl+C", true}, {"Security tab", true}, {"console window", true},
                        {"host:/path", false},    {"SIGTERM", false}, {"terminal", false}};
#else
  const Form forms[] = {{"host:/path", true}, {"SIGTERM", true}, {"terminal", true}, {"C:\\", false}, {"Ctrl+", false}};
#endif
  // Each form is checked both ways: said forms must appear and unsaid ones must not, so help
  // showing the other platform's wording fails.
  for (const Form& f : forms) EXPECT_EQ(help.find(f.text) != std::string::npos, f.said) << f.text << " in\n" << help;
}

#ifdef _WIN32
// A command prompt does not wait for the windowed program: given words, it
// runs none of them and says which program does, with a usage error's status.
TEST(CommandLine, TheWindowedProgramGivenWordsNamesTheConsoleProgram) {
  test::TempDir dir;
  const std::string err = dir.File("err");
  // Even --version and help, which succeed in the console program, must give status 2 and empty
  // standard output from the windowed one.
  for (const char* words : {"--version", "export --help", "aliases", "export --database a.fdb --output-dir C:\\ --all"}) {
    const ProgramRun r = Program(words, err, WindowsPath(IEX_WINDOW_PROGRAM_FILE));
    EXPECT_EQ(r.status, 2) << words;
    EXPECT_EQ(r.out, "") << words;
    const std::string said = test::ReadFile(err);
    EXPECT_NE(said.find("invoice-export.com runs the command line"), std::string::npos) << words << ": " << said;
  }
}

// A scheduled task without a password option: its console is hidden, or has
// no window at all, and no one would ever type into it. The export is not
// asked there but fails at once, naming the options that give a password.
TEST(CommandLine, WithoutAPasswordOptionAConsoleNoOneSeesIsNotAsked) {
  // Both creation flags leave a console no one sees: CREATE_NEW_CONSOLE with SW_HIDE hides the new
  // window, and CREATE_NO_WINDOW makes none.
  const struct {
    const char* what;
    DWORD creation;
  } consoles[] = {{"a hidden console window", CREATE_NEW_CONSOLE}, {"a console without a window", CREATE_NO_WINDOW}};
  for (const auto& c : consoles) {
    test::TempDir dir;
    const std::wstring err = std::filesystem::path(PathOfText(dir.File("err"))).wstring();
    // bInheritHandle set to TRUE lets the child receive this handle; CreateProcessW below is also
    // told to inherit handles.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE said = CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(said, INVALID_HANDLE_VALUE);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // STARTF_USESHOWWINDOW makes wShowWindow take effect and STARTF_USESTDHANDLES makes the child
    // use the given handles; hStdInput stays zero from si{}.
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    si.wShowWindow = SW_HIDE;
    si.hStdOutput = si.hStdError = said;
    std::wstring line = std::filesystem::path(ProgramPath()).wstring() +
                        L" export --database C:\\agency\\none.fdb --output-dir C:\\ --all";
    PROCESS_INFORMATION pi{};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, c.creation, nullptr, nullptr, &si, &pi);
    // The parent's copy is closed once the child holds its own, so only the child writes the file
    // and it can be read after the child ends.
    CloseHandle(said);
    ASSERT_TRUE(started) << c.what;
    // A minute only guards the test run: the program waiting for a person fails it.
    const bool ended = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    // A child still running is killed with code 99 and waited for, so the exit code is definite
    // and the test fails on ended and status instead of hanging.
    if (!ended) {
      TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(ended) << c.what << ": it waited for a password no one could type";
    EXPECT_EQ(status, 2u) << c.what;
    const std::string text = test::ReadFile(dir.File("err"));
    EXPECT_NE(text.find("name --password-env or --password-file"), std::string::npos) << c.what << ": " << text;
  }
}
#endif

// "recover" settles a commit a crash interrupted, without exporting: after
// it the folder holds one whole pair, and it says what it did.
TEST(CommandLine, RecoverSettlesAnInterruptedCommitWithoutExporting) {
  test::TempDir dir;
  const std::string out = dir.File("out");
  test::FakeEnv env;
  // Runs recover in-process with a temporary file as its standard output, returns its status and
  // leaves what it printed in said.
  auto recover = [&](std::string& said) {
    std::FILE* o = std::tmpfile();
    const int status = RunRecoverCommand({"--output-dir", out}, env, o, stderr);
    said = test::Slurp(o);
    return status;
  };
  int settled = 0;
  // Each pass makes the fake file system crash after n steps, one more than the pass before; the
  // loop ends at the first n where the commit finishes before the crash, with 199 as an upper
  // bound.
  for (long n = 1; n < 200; ++n) {
    // Every pass starts from a fresh folder holding only the old pair.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    test::WriteFile(out + "/IMPACCT.DAT", "old a");
    test::WriteFile(out + "/IMPINV.DAT", "old i");
    test::FaultFileSystem f;
    f.crashAfter = n;
    // Whatever the crash throws from create, write, close or commit is swallowed, so recover runs
    // on whatever the crash left.
    try {
      TOutputTransaction t(f, out);
      for (const char* name : {"IMPACCT.DAT", "IMPINV.DAT"}) {
        TLineWriter w = t.Create(name);
        w.Field("new");
        w.EndLine();
        w.Close();
      }
      t.Commit();
    } catch (...) {
    }
    if (!f.crashed) break;
    // A commit record left behind is what recover must report as interrupted; with none, it must
    // say there is nothing to settle.
    const bool interrupted = std::filesystem::exists(out + "/" + TCommitRecord::kName);
    std::string said;
    ASSERT_EQ(recover(said), 0) << said;
    const std::string a = test::ReadFile(out + "/IMPACCT.DAT"), i = test::ReadFile(out + "/IMPINV.DAT");
    // After recover the pair is all old or all new, never one of each; the new content is the
    // field, a tab and CR LF as TLineWriter wrote it.
    EXPECT_TRUE((a == "old a" && i == "old i") || (a == "new\t\r\n" && i == "new\t\r\n")) << "crash after " << n;
    EXPECT_FALSE(std::filesystem::exists(out + "/" + TCommitRecord::kName));
    if (interrupted) {
      ++settled;
      EXPECT_NE(said.find("had been interrupted while its files went in place"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find("nothing to settle"), std::string::npos) << said;
    }
  }
  // More than one crash point must have left a record, so the settling path of recover, not just
  // the nothing-to-settle one, is exercised.
  EXPECT_GT(settled, 1);
  // A missing value and a folder that does not exist are both usage errors with status 2.
  EXPECT_EQ(RunRecoverCommand({"--output-dir"}, env, stdout, stderr), 2);
  EXPECT_EQ(RunRecoverCommand({"--output-dir", dir.File("missing")}, env, stdout, stderr), 2);
}

TEST(CommandLine, ABranchOutsideAToZIsNamedInTheTerminalsEncoding) {
  IEX_SKIP_WITHOUT_DATABASE();
  test::TempDir dir;
  tools::AgencyOptions o;
  o.invoices = 5;
  const std::string db = test::MakeAgencyDb(dir, "agency.fdb", o);
  test::SetEnv("IEX_CMD_PW", test::DbPassword());
  test::FakeEnv env;
  // A branch given as non-ASCII bytes must be refused with status 2 and echoed back byte for byte
  // in the message.
  const auto r = test::RunCli({"--database", test::DbName(db), "--password-env", "IEX_CMD_PW", "--output-dir", dir.Path(), "--branch", "\xC3\xA9"}, env);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Could not set value to Branch number \xC3\xA9. Access denied."), std::string::npos) << r.err;
}

TEST(CommandLine, TheJsonSummaryMatchesTheFilesAndTellsFailuresToo) {
  IEX_SKIP_WITHOUT_DATABASE();
  test::TempDir dir;
  tools::AgencyOptions o;
  o.invoices = 60;
  const std::string db = test::MakeAgencyDb(dir, "agency.fdb", o);
  const std::string out = dir.File("out");
  fs::create_directories(out);
  test::SetEnv("IEX_CMD_PW", test::DbPassword());
  test::FakeEnv env;
  const std::string json = dir.File("summary.json");
  const auto r = test::RunCli({"--database", test::DbName(db), "--password-env", "IEX_CMD_PW", "--output-dir", out, "--all",
                               "--summary-json", json},
                              env);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = test::ReadFile(json);
  // Finds the first "key": at or after from and parses the integer after it; key.size() + 4 skips
  // both quotes, the colon and the space, so for "lines" parsing starts 9 past the match. A
  // missing key records a failure and returns -1.
  auto number = [&](const std::string& key, std::size_t from = 0) {
    const auto at = text.find("\"" + key + "\": ", from);
    EXPECT_NE(at, std::string::npos) << key << " in " << text;
    return at == std::string::npos ? -1L : std::stol(text.substr(at + key.size() + 4));
  };
  auto lines = [](const std::string& path) {
    const std::string content = test::ReadFile(path);
    return static_cast<long>(std::count(content.begin(), content.end(), '\n'));
  };
  EXPECT_EQ(number("status"), 0);
  EXPECT_NE(text.find("\"error\": null"), std::string::npos);
  EXPECT_NE(text.find("\"filesWritten\": true"), std::string::npos);
  // Searching from each file's name takes the first lines count after it, which the check compares
  // with that file's newline count.
  EXPECT_EQ(number("lines", text.find("IMPACCT.DAT")), lines(out + "/IMPACCT.DAT"));
  EXPECT_EQ(number("lines", text.find("\"IMPINV.DAT\"")), lines(out + "/IMPINV.DAT"));
  const std::string invoices = test::ReadFile(out + "/IMPINV.DAT");
  // Each invoice file line counts as one of four kinds, so booking lines equal all lines minus the
  // other three; for example 300 lines with 100 segment, 20 udid and 30 payment reference lines
  // give 150.
  EXPECT_EQ(number("bookingLines"), static_cast<long>(std::count(invoices.begin(), invoices.end(), '\n')) -
                                        number("segmentLines") - number("udidLines") - number("paymentReferenceLines"));
  EXPECT_GT(number("count", text.find("\"invoices\"")), 10);
  // The unquoted 10 checks that firstNumber is written as a JSON number, not a string.
  EXPECT_NE(text.find("\"firstNumber\": 10"), std::string::npos) << text << " as a number";
  EXPECT_TRUE(std::regex_search(text, std::regex("\"startedAt\": \"20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\"")))
      << text;
  EXPECT_NE(text.find("\"version\": \"1."), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\"lastIssueDate\": \"20[0-9]{2}-[0-9]{2}-[0-9]{2}\""))) << text;

  // The failed run writes to the same summary path, so it must replace the success summary with
  // status 1 and filesWritten false.
  const auto failed = test::RunCli({"--database", test::DbName(dir.File("missing.fdb")), "--password-env", "IEX_CMD_PW", "--output-dir", out,
                                    "--all", "--summary-json", json},
                                   env);
  EXPECT_EQ(failed.status, 1);
  const std::string failure = test::ReadFile(json);
  EXPECT_NE(failure.find("\"status\": 1"), std::string::npos) << failure;
  EXPECT_NE(failure.find("\"error\": \"Unable to connect to database.\\nThe database file was not found"), std::string::npos)
      << failure;
  EXPECT_NE(failure.find("\"filesWritten\": false"), std::string::npos);

  // Usage errors write a summary too, as soon as the file is known: a typo
  // in a scheduled job never leaves last night's success in place.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--database", test::DbName(db), "--password-env", "IEX_CMD_PW", "--output-dir", out, "--to-dte", "1/1/24", "--summary-json", json},
           {"--summary-json=" + json, "--database", test::DbName(db), "--all", "--all"},
           {"--summary-json", json, "--database", test::DbName(db), "--output-dir"}}) {
    // Each bad command names the summary in a different place or form, before or after its error;
    // every one must still leave status 2 in the file and begin standard error with the program's
    // name.
    const auto usage = test::RunCli(bad, env);
    EXPECT_EQ(usage.status, 2);
    const std::string said = test::ReadFile(json);
    EXPECT_NE(said.find("\"status\": 2"), std::string::npos) << said;
    EXPECT_EQ(usage.err.rfind("invoice-export: ", 0), 0u) << usage.err;
  }
  // The file now holds the last bad run's summary, whose error is the missing value of
  // --output-dir.
  EXPECT_NE(test::ReadFile(json).find("--output-dir needs a value"), std::string::npos);
#ifndef _WIN32  // Wine makes no symbolic links, and Windows' names are all Unicode
  // A link planted at the summary's name is replaced, never written through;
  // a path that is no UTF-8 still gives valid JSON.
  const std::string victim = dir.File("victim");
  test::WriteFile(victim, "precious");
  fs::remove(json);
  // The summary's name is made a link to victim; a successful run must leave victim's content as
  // it was and put a real file at the name.
  fs::create_symlink(victim, json);
  // The output folder's name ends with a byte that is not UTF-8 by itself; the summary must still
  // carry the path as a JSON escape, as the last check expects.
  const std::string odd = dir.File("Ausgabe-\xfc");
  fs::create_directories(odd);
  EXPECT_EQ(test::RunCli({"--database", test::DbName(db), "--password-env", "IEX_CMD_PW", "--output-dir", odd, "--all", "--summary-json",
                          json},
                         env)
                .status,
            0);
  EXPECT_EQ(test::ReadFile(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(json));
  EXPECT_NE(test::ReadFile(json).find("Ausgabe-\\u00fc/IMPACCT.DAT"), std::string::npos) << test::ReadFile(json);
#endif
}

}  // namespace
}  // namespace iex
