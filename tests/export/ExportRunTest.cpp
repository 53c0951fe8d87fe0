/*
 * Tests for TExportRun, which reads rows from a source, writes the account file IMPACCT.DAT and
 * the invoice file IMPINV.DAT into a folder, and commits only once both are done. Each test checks
 * three things: the folder the run picks (the default folder, the chooser, or a folder another
 * export holds), the phases shown to the view, and what is left on disk. A failure or stop at any
 * point must leave the previous pair of files untouched and no stray files behind. The fixture
 * uses a source held in memory and a fake environment inside a temporary folder. RealSourceTest
 * reuses the same view and environment but runs over a generated database instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/AnsiText.h"
#include "AgencyDb.h"
#include "DbWriter.h"
#include "FakeEnv.h"
#include "FaultFileSystem.h"
#include "MemoryExportSource.h"
#include "RecordingExportView.h"
#include "TempPaths.h"
#include "db/DbError.h"
#include "db/DbExportSource.h"
#include "export/ExportRun.h"
#include "export/RevenueTypes.h"

namespace iex {
namespace {

namespace fs = std::filesystem;

// Only categories 1 to 10 are filled, each with its default revenue letter; index 0 keeps the
// value ExportSettings gives it.
ExportSettings DefaultSettings() {
  ExportSettings s;
  for (int c = 1; c <= 10; ++c) s.CategoryLetters[static_cast<std::size_t>(c)] = GetDefaultRevenueType(c);
  return s;
}

// The run over rows held in memory: no database needed.
class ExportRunTest : public ::testing::Test {
 protected:
  // The program folder exists from the start, but the default folder does not until DefaultDir
  // makes it, so a test that never calls DefaultDir sees the chooser. The 30 invoices filled here
  // are what the first test counts: 30 invoices, 60 booking lines and 60 account lines.
  void SetUp() override {
    env_.root = dir_.Path() + "/";
    env_.programFolder = dir_.File("bin") + "/";
    fs::create_directories(env_.programFolder);
    test::FillAgency(source_, 30);
  }
  // Once this folder exists the run writes into it without the chooser; calling it twice is
  // harmless, since create_directories accepts a folder that is already there.
  std::string DefaultDir() {
    fs::create_directories(dir_.File("tovrane/db"));
    return dir_.File("tovrane/db");
  }
  // The callback counts saves: the tests expect one after a finished run and none after any
  // failure or stop.
  bool Run(const ExportSettings& s = DefaultSettings()) {
    return run_.RunExport(s, options_, [&] { ++saves_; });
  }
  // The text of the error that ends the run; empty when it ends without one.
  std::string RunFailure() {
    // A run that returns false, as when the chooser is cancelled, also gives an empty string here,
    // so tests of that case call Run directly.
    try {
      Run();
    } catch (const EMvError& e) {
      return e.what();
    }
    return std::string();
  }

  // Fixed contents, CRLF included, which PreviousPairIntact compares byte for byte.
  static void PlantPreviousPair(const std::string& out) {
    test::WriteFile(out + "/IMPACCT.DAT", "previous accounts\r\n");
    test::WriteFile(out + "/IMPINV.DAT", "previous invoices\r\n");
  }
  static bool PreviousPairIntact(const std::string& out) {
    return test::ReadFile(out + "/IMPACCT.DAT") == "previous accounts\r\n" &&
           test::ReadFile(out + "/IMPINV.DAT") == "previous invoices\r\n";
  }
  // Names in the folder other than the import files and the lock.
  static std::string Leftovers(const std::string& out) {
    std::string names;
    for (const auto& e : fs::directory_iterator(out)) {
      const std::string name = TextOfPath(e.path().filename());
      // The lock file is left out, so only files a failed run forgot to remove, such as
      // half-written temporaries, show up here.
      if (name != "IMPACCT.DAT" && name != "IMPINV.DAT" && name != TOutputTransaction::kLockName) names += name + " ";
    }
    return names;
  }

  // Members are built in declaration order, so dir_, env_, source_ and view_ all exist before run_
  // takes references to them.
  test::TempDir dir_;
  test::FakeEnv env_;
  test::MemoryExportSource source_;
  test::RecordingExportView view_;
  TExportRun run_{source_, view_, env_};
  TRunOptions options_;
  int saves_ = 0;
};

TEST_F(ExportRunTest, DefaultFolderTakesBothFilesAndReplacesOldOnes) {
  const std::string out = DefaultDir();
  // An old invoice file much longer than the new one: if the new file were written over it without
  // cutting it short, the trailing x's would remain, which the search below would catch.
  std::ofstream(out + "/IMPINV.DAT") << std::string(100000, 'x');
  // Counting comes first only when asked for, and it is what gives the view a total to show.
  options_.countInvoices = true;
  ASSERT_TRUE(Run());
  EXPECT_EQ(view_.chooserShown, 0);
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(run_.Result().outputDir, out);
  EXPECT_EQ(source_.committed, 1);
  EXPECT_FALSE(source_.ExportActive());
  EXPECT_TRUE(view_.exportEnabled);
  const std::vector<TExportPhase> phases{TExportPhase::Counting,        TExportPhase::ReadingProfiles,
                                         TExportPhase::WritingAccounts, TExportPhase::ReadingInvoices,
                                         TExportPhase::WritingInvoices, TExportPhase::Committing,
                                         TExportPhase::Done};
  EXPECT_EQ(view_.phases, phases);
  // The last state shown is complete: every invoice counted was written.
  EXPECT_EQ(view_.last.done, 30);
  EXPECT_EQ(view_.last.total, 30);
  const std::string invoices = test::ReadFile(out + "/IMPINV.DAT");
  EXPECT_EQ(invoices.find("xxxxxxxx"), std::string::npos);
  // The invoice file begins with the record type 01 followed by a tab.
  EXPECT_EQ(invoices.substr(0, 3), "01\t");
  EXPECT_EQ(run_.Result().summary.bookingLines, 60);
  EXPECT_EQ(run_.Result().summary.accountLines, 60);
  EXPECT_EQ(run_.Result().summary.invoices, 30);
}

// Without DefaultDir the default folder is missing, so the chooser opens at the program folder,
// and its default answer accepts it.
TEST_F(ExportRunTest, MissingDefaultFolderAsksStartingAtTheProgramFolder) {
  ASSERT_TRUE(Run());
  EXPECT_EQ(view_.chooserShown, 1);
  EXPECT_EQ(view_.chooserStart, env_.programFolder);
  EXPECT_TRUE(fs::exists(env_.programFolder + "/IMPINV.DAT"));
  // The next run starts from the default folder again.
  const std::string out = DefaultDir();
  ASSERT_TRUE(Run());
  EXPECT_EQ(view_.chooserShown, 1);
  EXPECT_EQ(run_.Result().outputDir, out);
}

TEST_F(ExportRunTest, TheChooserOpensWhereTheLastChosenFolderWas) {
  fs::create_directories(dir_.File("last"));
  options_.chooserStart = dir_.File("last");
  ASSERT_TRUE(Run());
  EXPECT_EQ(view_.chooserStart, dir_.File("last"));
}

// A live TOutputTransaction holds the folder's lock. A run not told to wait fails at once: begun
// stays 0, so the source was never started.
TEST_F(ExportRunTest, AFolderAnotherExportHoldsEndsTheRunShownAsFailed) {
  const std::string out = DefaultDir();
  PlantPreviousPair(out);
  TOutputTransaction other(env_.Files(), out);
  EXPECT_NE(RunFailure().find("Another export is writing into"), std::string::npos);
  ASSERT_FALSE(view_.phases.empty());
  EXPECT_EQ(view_.phases.back(), TExportPhase::Failed);
  EXPECT_EQ(source_.begun, 0);
  EXPECT_EQ(saves_, 0);
  EXPECT_TRUE(PreviousPairIntact(out));
}

// Told to wait, a run waits for the export that holds the folder, says so,
// and runs once it is free; a stop while it waits ends it, nothing changed.
TEST_F(ExportRunTest, ARunToldToWaitRunsOnceTheFolderIsFreeOrStopsWhileItWaits) {
  const std::string out = DefaultDir();
  PlantPreviousPair(out);
  test::FaultFileSystem files;
  env_.files = &files;
  // The wait is only a cap. The other thread frees the folder after three lock attempts, which
  // proves the run retried.
  options_.waitForFolderSeconds = 600;
  auto other = std::make_unique<TOutputTransaction>(files, out);
  std::thread freeing([&] {
    files.lockTries.WaitFor(3);  // it has tried again: it waits
    other.reset();
  });
  EXPECT_TRUE(Run());
  freeing.join();
  ASSERT_GE(view_.phases.size(), 2u);
  EXPECT_EQ(view_.phases.front(), TExportPhase::WaitingForFolder);
  EXPECT_EQ(view_.phases.back(), TExportPhase::Done);
  // The previous pair was replaced, which proves this run actually wrote after the wait.
  EXPECT_FALSE(PreviousPairIntact(out));

  PlantPreviousPair(out);
  other = std::make_unique<TOutputTransaction>(files, out);
  std::atomic<bool> stop{false};
  options_.stopReason = [&] { return stop ? std::string("stopped by the user") : std::string(); };
  // The count is read first, so the stopping thread waits for this run's attempts, not the ones
  // left over from the first run.
  const long before = files.lockTries.Value();
  std::thread stopping([&] {
    files.lockTries.WaitFor(before + 3);
    stop = true;
  });
  EXPECT_NE(RunFailure().find("The export was stopped: stopped by the user"), std::string::npos);
  stopping.join();
  EXPECT_EQ(view_.phases.back(), TExportPhase::Stopped);
  EXPECT_TRUE(PreviousPairIntact(out));
}

// A cancelled chooser ends the run with false rather than an error, before any phase is shown.
TEST_F(ExportRunTest, CancelledChoiceWritesNothing) {
  view_.chooserAnswer = false;
  EXPECT_FALSE(Run());
  EXPECT_EQ(saves_, 0);
  EXPECT_EQ(source_.begun, 0);
  EXPECT_FALSE(fs::exists(env_.programFolder + "/IMPACCT.DAT"));
  EXPECT_TRUE(view_.phases.empty());
}

TEST_F(ExportRunTest, AFolderInTheWayOfTheInvoiceFileLeavesThePreviousAccountFile) {
  const std::string out = DefaultDir();
  test::WriteFile(out + "/IMPACCT.DAT", "old accounts\r\n");
  // Both files go in together, so failing on the invoice file must also keep the old account file.
  fs::create_directories(out + "/IMPINV.DAT");  // a folder of that name takes no file
  EXPECT_EQ(RunFailure(), "Can not write to file " + NativeSeparators(out + "/IMPINV.DAT") + ".\nA folder of that name is in the way.");
  EXPECT_EQ(saves_, 0);
  EXPECT_FALSE(source_.ExportActive());
  EXPECT_TRUE(view_.exportEnabled);
  EXPECT_EQ(view_.phases.back(), TExportPhase::Failed);
  EXPECT_EQ(test::ReadFile(out + "/IMPACCT.DAT"), "old accounts\r\n");
  EXPECT_EQ(Leftovers(out), "");
  // Pressing Export again works once the obstacle is gone.
  fs::remove(out + "/IMPINV.DAT");
  EXPECT_TRUE(Run());
  const std::string accounts = test::ReadFile(out + "/IMPACCT.DAT");
  // Each account line ends in a newline, so the newline count equals the line total in the
  // summary.
  EXPECT_EQ(static_cast<long>(std::count(accounts.begin(), accounts.end(), '\n')), run_.Result().summary.accountLines);
}

TEST_F(ExportRunTest, FailuresAndStopsInEitherFileLeaveThePreviousPair) {
  const std::string out = DefaultDir();
  test::FaultFileSystem files;
  env_.files = &files;
  const std::string stopped = "The export was stopped: by the user\nThe previous import files are unchanged.";
  struct Case {
    const char* what;
    const char* target;
    // Byte offset at which the target file's write fails; -1 means no failure.
    long failAtByte;
    // Record number at which the view sets the stop; -1 never matches.
    long stopAtRecord;
    const char* rowError;  // a database error at row 50
    std::string message;
    TExportPhase end;
  } cases[] = {
      {"disk full in the account file", "IMPACCT", 300, -1, nullptr,
       "Can not write to file " + NativeSeparators(out + "/IMPACCT.DAT") + ".\nThe disk is full.", TExportPhase::Failed},
      {"disk full in the invoice file", "IMPINV", 2000, -1, nullptr,
       "Can not write to file " + NativeSeparators(out + "/IMPINV.DAT") + ".\nThe disk is full.", TExportPhase::Failed},
      {"stopped among the profiles", "", -1, 5, nullptr, stopped, TExportPhase::Stopped},
      {"stopped among the invoices", "", -1, 70, nullptr, stopped, TExportPhase::Stopped},
      {"a database error among the rows", "", -1, -1, "connection lost", "connection lost", TExportPhase::Failed},
  };
  for (const Case& c : cases) {
    // The previous pair, the view's counts and its phases are reset for each case, since all cases
    // share the fixture.
    PlantPreviousPair(out);
    files.target = c.target;
    files.failAtByte = c.failAtByte;
    std::atomic<bool> stop{false};
    view_.recordsShown = 0;
    view_.phases.clear();
    // Once the record number matches, stop stays true for every later check.
    view_.onRecord = [&](long n) { stop = n == c.stopAtRecord || stop; };
    source_.beforeRow = [&](long row) {
      if (c.rowError && row == 50) throw EMvError(c.rowError);
    };
    options_.stopReason = [&] { return stop ? std::string("by the user") : std::string(); };
    EXPECT_EQ(RunFailure(), c.message) << c.what;
    EXPECT_TRUE(PreviousPairIntact(out)) << c.what;
    EXPECT_EQ(Leftovers(out), "") << c.what;
    EXPECT_FALSE(source_.ExportActive()) << c.what;
    EXPECT_TRUE(view_.exportEnabled) << c.what;
    EXPECT_EQ(view_.phases.back(), c.end) << c.what;
  }
  // Across all five cases, nothing was saved or committed.
  EXPECT_EQ(saves_, 0);
  EXPECT_EQ(source_.committed, 0);
}

// A stop that comes after the last row, before the files go in, still stops.
TEST_F(ExportRunTest, AStopAfterTheLastRowStillLeavesThePreviousPair) {
  const std::string out = DefaultDir();
  PlantPreviousPair(out);
  bool stop = false;
  // The stop is set inside the source's commit, so only the check made before the files replace
  // the previous pair can see it.
  source_.onCommit = [&] { stop = true; };
  options_.stopReason = [&] { return stop ? std::string("by the user") : std::string(); };
  EXPECT_EQ(RunFailure(), "The export was stopped: by the user\nThe previous import files are unchanged.");
  EXPECT_TRUE(PreviousPairIntact(out));
  EXPECT_EQ(Leftovers(out), "");
  EXPECT_EQ(view_.phases.back(), TExportPhase::Stopped);
  EXPECT_EQ(saves_, 0);
}

TEST_F(ExportRunTest, CardKeyErrorStopsBeforeAnyFile) {
  // This card key setting makes the run fail before the source begins and before any file is
  // created.
  source_.cardSettings = {"{12-34}", "Y"};
  const std::string out = DefaultDir();
  EXPECT_EQ(RunFailure(), "Invalid card key setting.");
  EXPECT_FALSE(fs::exists(out + "/IMPACCT.DAT"));
  EXPECT_EQ(source_.begun, 0);
}

// The rows of the real source: a generated database, embedded and over TCP.
class RealSourceTest : public ExportRunTest {
 protected:
  // The database check comes before the base SetUp, so a skipped run makes no folders.
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    ExportRunTest::SetUp();
  }
  void MakeDb(const tools::AgencyOptions& o = {}) {
    path_ = test::MakeAgencyDb(dir_, "agency.fdb", o);
    ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
  }
  // Declaration order again: dm_, then db_ over it, then dbRun_ over db_.
  db::TdmMain dm_;
  db::TDbExportSource db_{dm_};
  TExportRun dbRun_{db_, view_, env_};
  std::string path_;

  std::string DbRunFailure() {
    try {
      dbRun_.RunExport(DefaultSettings(), options_, [&] { ++saves_; });
    } catch (const EMvError& e) {
      return e.what();
    }
    return std::string();
  }
};

TEST_F(RealSourceTest, WritesBothFilesInOneTransaction) {
  tools::AgencyOptions o;
  o.invoices = 20;
  MakeDb(o);
  const std::string out = DefaultDir();
  options_.countInvoices = true;
  EXPECT_EQ(DbRunFailure(), "");
  EXPECT_EQ(saves_, 1);
  // The export transaction is finished once the run commits.
  EXPECT_FALSE(dm_.trExport.Active());
  EXPECT_GT(dbRun_.Result().summary.bookingLines, 10);
  EXPECT_EQ(view_.last.done, view_.last.total);
  EXPECT_GT(test::ReadFile(out + "/IMPACCT.DAT").size(), 100u);
}

TEST_F(RealSourceTest, CardValueOfTheWrongLengthEndsTheRun) {
  tools::AgencyOptions o;
  o.encryptCards = true;
  o.invoices = 30;
  MakeDb(o);
  // The run's connection is closed while a separate writer corrupts the last payment's encrypted
  // card value with 5 bytes, then reopened so the run reads the changed row.
  dm_.ZAMDatabase.SetConnected(false);
  {
    auto w = test::OpenDb(path_);
    tools::TDbWriter::Insert broken(*w, "UPDATE PAYMENT SET CKCCNOENCRYPT = ? WHERE PAYMENTNO = (SELECT MAX(PAYMENTNO) FROM PAYMENT)");
    broken.Run({tools::Bytes{"12345"}});
  }
  ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
  const std::string out = DefaultDir();
  PlantPreviousPair(out);
  EXPECT_EQ(DbRunFailure(), "Invalid format.");
  EXPECT_TRUE(PreviousPairIntact(out));
  EXPECT_EQ(Leftovers(out), "");
  EXPECT_FALSE(dm_.trExport.Active());
}

TEST_F(RealSourceTest, ServerStoppedInTheMiddleOverTcp) {
  if (test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run";
#ifdef _WIN32
  GTEST_SKIP() << "shuts the database down with fbsvcmgr, the server's own tool, which the Windows client has not";
#endif
  tools::AgencyOptions o;
  // With 400 invoices the run is still mid-way at record 150, where the database is shut down by
  // force.
  o.invoices = 400;
  path_ = test::MakeAgencyDb(dir_, "agency.fdb", o);
  ASSERT_TRUE(dm_.ConnectToDB(test::RemotePath(path_), "SYSDBA", test::ServerPassword()));
  const std::string svc = "fbsvcmgr " + test::ServiceManager() + " user SYSDBA password " +
                          test::ServerPassword() + " action_properties dbname " + path_ + " ";
  view_.onRecord = [&](long n) {
    if (n == 150) {
      // ASSERT inside the lambda only leaves the lambda; the run itself goes on and must fail by
      // itself.
      ASSERT_EQ(std::system((svc + "prp_shutdown_mode prp_sm_full prp_force_shutdown 0 >/dev/null 2>&1").c_str()), 0);
    }
  };
  PlantPreviousPair(DefaultDir());
  EXPECT_THROW(dbRun_.RunExport(DefaultSettings(), options_, [&] { ++saves_; }), db::EDatabaseError);
  EXPECT_TRUE(PreviousPairIntact(DefaultDir()));
  EXPECT_EQ(Leftovers(DefaultDir()), "");
  EXPECT_EQ(saves_, 0);
  EXPECT_FALSE(dm_.trExport.Active());
  EXPECT_TRUE(view_.exportEnabled);
  // The database is brought back online even if an expectation above failed, because EXPECT does
  // not end the test.
  EXPECT_EQ(std::system((svc + "prp_online_mode prp_sm_normal >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace iex
