/*
 * Exercises TdmMain's connection handling against a generated agency database. It covers
 * connecting through the embedded engine or a server, failing without leaving anything open, and
 * reading export rows in one transaction while lookups run. It also covers losing the database to
 * a forced shutdown mid-query and cancelling a long statement from another thread. The suite
 * builds one shared database once, while each test gets its own TdmMain. Tests that need a server,
 * the embedded engine or the signal probe skip themselves when those are absent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "AgencyDb.h"
#include "db/DataModule.h"
#include "db/DbExportSource.h"
#include "db/DbError.h"

namespace iex::db {
namespace {

class DataModuleTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The temp directory is created even without a client library, so
  // TearDownTestSuite can delete it unconditionally. The database is built only when the library
  // loads, which leaves path_ empty otherwise.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    if (!db::ClientLibraryAvailable()) return;
    tools::AgencyOptions o;
    o.invoices = 300;
    path_ = test::MakeAgencyDb(*dir_, "agency.fdb", o);
  }
  static void TearDownTestSuite() { delete dir_; }
  // Runs before every test, so a run with no database skips instead of using an empty path_.
  void SetUp() override { IEX_SKIP_WITHOUT_DATABASE(); }
  static test::TempDir* dir_;
  static std::string path_;
  // A per-test member, rebuilt for each test, unlike the shared directory and path.
  TdmMain dm_;
};

test::TempDir* DataModuleTest::dir_ = nullptr;
std::string DataModuleTest::path_;

#ifndef _WIN32
// The client library installs a Ctrl-C handler of its own at the first
// attach of a process (one that shuts every connection down). The probe
// attaches for the first time in a process whose SIGINT is ignored (as
// nohup leaves it) and SIGTERM handled, and says what they are afterwards.
TEST_F(DataModuleTest, TheFirstAttachLeavesTheProgramsSignalDispositionsInPlace) {
  // Probes the local file and, only when a server host is configured, the same file through the
  // server. The empty string stands for "no server" and is skipped.
  for (const std::string& path : {path_, test::ServerHost().empty() ? std::string() : test::RemotePath(path_)}) {
    if (path.empty()) continue;
    // The local target is given the password x and the remote one the server's password. Both
    // arguments are single-quoted for the shell.
    const std::string command = std::string(IEX_SIGNAL_PROBE) + " '" + path + "' '" +
                                (path == path_ ? std::string("x") : test::ServerPassword()) + "'";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256] = {};
    // Only the probe's first output line is compared. A null from fgets means it printed nothing.
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    // The pipe is closed before asserting, so a failed ASSERT does not return with it still open.
    pclose(p);
    ASSERT_TRUE(read);
    // Streaming the path names which target gave a different report.
    EXPECT_STREQ(line, "connected; SIGINT ignored; SIGTERM ours, reset after one\n") << path;
  }
}
#endif

TEST_F(DataModuleTest, PlainLocalPathConnectsThroughTheEmbeddedEngine) {
  IEX_SKIP_WITHOUT_EMBEDDED_ENGINE();
  EXPECT_TRUE(dm_.LocalServerRunning("SYSDBA", "whatever"));
  EXPECT_TRUE(dm_.ConnectToDB(path_, "SYSDBA", "whatever"));
  EXPECT_TRUE(dm_.ZAMDatabase.Connected());
  // The module keeps the name exactly as passed and builds its connection parameters as user then
  // password, in that order.
  EXPECT_EQ(dm_.ZAMDatabase.DatabaseNameUtf8, path_);
  EXPECT_EQ(dm_.ZAMDatabase.Params, (std::vector<std::string>{"USER_NAME=SYSDBA", "PASSWORD=whatever"}));
  // A second call starts from a closed connection.
  EXPECT_TRUE(dm_.ConnectToDB(path_, "SYSDBA", "whatever"));
  EXPECT_TRUE(dm_.ZAMDatabase.Connected());
}

// Connection failures answer false instead of throwing, and the module stays usable afterwards.
TEST_F(DataModuleTest, FailuresAnswerFalseAndLeaveTheConnectionClosed) {
  EXPECT_FALSE(dm_.ConnectToDB(test::DbName(dir_->File("missing.fdb")), "SYSDBA", test::DbPassword()));
  EXPECT_FALSE(dm_.ZAMDatabase.Connected());
  // Nothing listens on port 1.
  EXPECT_FALSE(dm_.ConnectToDB("127.0.0.1/1:" + test::ServerSideName(path_), "SYSDBA", "x"));
  EXPECT_FALSE(dm_.ZAMDatabase.Connected());
  // A good connect after two failures shows that neither failure left state behind.
  EXPECT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
}

TEST_F(DataModuleTest, ServerPathWithThePasswordConnectsAndAWrongOneAnswersFalse) {
  IEX_SKIP_WITHOUT_SERVER();
  const std::string remote = test::RemotePath(path_);
  // The wrong password is tried first, so the later success is not an already-open connection.
  EXPECT_FALSE(dm_.ConnectToDB(remote, "SYSDBA", test::ServerPassword() + "-wrong"));
  EXPECT_FALSE(dm_.ZAMDatabase.Connected());
  EXPECT_TRUE(dm_.ConnectToDB(remote, "SYSDBA", test::ServerPassword()));
  // A configured port goes between host and colon: with port P the name is localhost/P:path,
  // without one localhost:path.
  const std::string port = test::ServerPort().empty() ? "" : "/" + test::ServerPort();
  EXPECT_TRUE(dm_.ConnectToDB("localhost" + port + ":" + test::ServerSideName(path_), "SYSDBA", test::ServerPassword()));
}

// Reads every booking through the export source and, partway through, runs a card-type lookup
// while the export cursor is still open.
TEST_F(DataModuleTest, ExportRowsReadInOneTransactionWhileLookupsRunBeside) {
  ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
  TDbExportSource source(dm_);
  // Read before BeginExport. Its newDestTable chooses the destination table that OpenBookings
  // reads.
  const TSchemaVersion version = source.SchemaVersion();
  source.BeginExport();
  TExportRowSource& rows = source.Rows();
  rows.OpenBookings({}, version.newDestTable, false);
  TBookingRecord b;
  int bookings = 0;
  long udids = 0;
  std::pair<int32_t, int32_t> last{-1, -1};
  while (rows.NextBooking(b)) {
    const std::pair<int32_t, int32_t> key{b.invoiceNo, b.bookingNo};
    // std::pair compares invoice first, then booking, so the strict less-than also fails on a
    // booking seen twice.
    ASSERT_LT(last, key);  // ordered by invoice, then booking: bookings never interleave
    last = key;
    udids += static_cast<long>(b.udids.size());
    // Exactly one lookup runs, at the tenth booking, in the middle of the stream.
    if (++bookings == 10) {
      EXPECT_FALSE(source.CardTypes().empty());
    }
  }
  EXPECT_GT(bookings, 100);
  EXPECT_GT(udids, 0);
  // Committing ends the export, which ExportActive then reports.
  source.CommitExport();
  EXPECT_FALSE(source.ExportActive());
}

// The server goes away under a running export: its own text reaches the
// caller, nothing stays open, and the next connect works.
TEST_F(DataModuleTest, DatabaseShutDownMidQuery) {
  IEX_SKIP_WITHOUT_SERVER();
#ifdef _WIN32
  GTEST_SKIP() << "shuts the database down with fbsvcmgr, the server's own tool, which the Windows client has not";
#endif
  // A database of its own, so shutting it down leaves the suite's shared database online for the
  // other tests.
  const std::string own = dir_->File("shutdown.fdb");
  tools::AgencyOptions o;
  o.invoices = 1500;
  test::MakeAgencyDb(*dir_, "shutdown.fdb", o);
  const std::string remote = test::RemotePath(own);
  // The common prefix of both service-manager commands; only the trailing action arguments differ.
  const std::string svc = "fbsvcmgr " + test::ServiceManager() + " user SYSDBA password " +
                          test::ServerPassword() + " action_properties dbname " + test::ServerSideName(own) + " ";
  ASSERT_TRUE(dm_.ConnectToDB(remote, "SYSDBA", test::ServerPassword()));
  // Run once while the database is up, so its later failure comes from the shutdown alone.
  dm_.GetDBVersion();
  dm_.trExport.StartTransaction();
  TQuery bookings(dm_.trExport);
  bookings.SetSQL({"SELECT * FROM BOOKING B JOIN SEGMENTS S ON S.BOOKING_LINKNO = B.BOOKINGNO"});
  bookings.ExecQuery();
  // Forces a full shutdown with no grace period while the join's cursor is open on trExport.
  ASSERT_EQ(std::system((svc + "prp_shutdown_mode prp_sm_full prp_force_shutdown 0 >/dev/null 2>&1").c_str()), 0);
  std::string message;
  try {
    // The fetch limit keeps the loop finite if no error ever comes; the test checks the error's
    // text, not the row count.
    for (int i = 0; i < 100000 && !bookings.Eof(); ++i) bookings.Next();
  } catch (const EDatabaseError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("shutdown"), std::string::npos) << message;
  bookings.Close();
  // Rolling back on the dead connection throws, yet still leaves the transaction inactive.
  EXPECT_THROW(dm_.trExport.Rollback(), EMvError);
  EXPECT_FALSE(dm_.trExport.Active());
  // The lookup fails too and must not leave its own transaction, trMisc, active.
  EXPECT_THROW(dm_.GetDBVersion(), EMvError);
  EXPECT_FALSE(dm_.trMisc.Active());
  ASSERT_EQ(std::system((svc + "prp_online_mode prp_sm_normal >/dev/null 2>&1").c_str()), 0);
  // Bringing the database back online and reconnecting shows the failed connection left nothing
  // that blocks a new one.
  EXPECT_TRUE(dm_.ConnectToDB(remote, "SYSDBA", test::ServerPassword()));
  dm_.GetDBVersion();
  EXPECT_EQ(dm_.DBVersion, "85");
}

// A Stop or a signal cancels a statement that has not given its first row:
// the run never waits for a long query to finish.
TEST_F(DataModuleTest, CancelEndsAQueryThatHasNotGivenARow) {
  ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
  TDbExportSource source(dm_);
  source.BeginExport();
  TQuery endless(dm_.trExport);
  // A cross join of four copies of a system table runs long before producing its single count row.
  endless.SetSQL({"SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D"});
  std::atomic<bool> done{false};
  // Calls Cancel every 20 ms until the query ends, so a cancel that lands before the statement
  // starts is followed by another.
  std::thread stopper([&] {
    while (!done) {
      source.Cancel();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::string error;
  try {
    endless.ExecQuery();
  } catch (const EDatabaseError& e) {
    error = e.what();
  }
  // Set only after ExecQuery has thrown or returned, and the thread is joined before the error is
  // inspected.
  done = true;
  stopper.join();
  EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
  // The export is rolled back, not committed, after the cancelled statement.
  source.RollbackExport();
  EXPECT_FALSE(source.ExportActive());
}

}  // namespace
}  // namespace iex::db
