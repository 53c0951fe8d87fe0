// The watch on a connection to a server: a stop drops a call that does not
// end, and belongs to the work it was asked of; silence drops any call.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "AgencyDb.h"
#include "DbWriter.h"
#ifndef _WIN32
#include "PrivateServer.h"
#endif
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServerWatch.h"
#include "db/Transaction.h"

namespace iex::db {
namespace {

// A connection as the watch sees it, and what the watch did to it.
class FakeConnection {
 public:
  std::atomic<uint64_t> answers{0};
  std::atomic<bool> inCall{false};

  TServerWatch::Hooks Hooks() {
    return {[this] { return answers.load(); }, [this] { return inCall.load(); },
            [this] {
              const std::lock_guard lock(mutex_);
              dropped_ = true;
              changed_.notify_all();
            },
            [this] {
              const std::lock_guard lock(mutex_);
              silent_ = true;
            }};
  }
  // Waits until the watch drops the connection; whether it said it was for silence.
  bool DroppedForSilence() {
    std::unique_lock lock(mutex_);
    // The bound only keeps a broken watch from hanging the suite.
    EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(60), [&] { return dropped_; })) << "never dropped";
    return silent_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool dropped_ = false, silent_ = false;
};

TEST(ServerWatch, AStopDropsACallThatDoesNotEnd) {
  FakeConnection connection;
  TServerWatch watch(connection.Hooks(), std::chrono::milliseconds(0));
  connection.inCall = true;
  watch.StopAsked();
  EXPECT_FALSE(connection.DroppedForSilence());
}

// The stopped call ended; the next work's call that waits is no business of
// that stop: only silence drops it.
TEST(ServerWatch, AStopIsSpentWhenNewWorkBegins) {
  FakeConnection connection;
  TServerWatch watch(connection.Hooks(), std::chrono::seconds(2));
  connection.inCall = true;
  watch.StopAsked();
  ++connection.answers;
  connection.inCall = false;
  watch.WorkBegins();
  connection.inCall = true;
  EXPECT_TRUE(connection.DroppedForSilence()) << "dropped for the stop of the work before";
}

// The round trip a connect makes after the attach is a call like any other:
// the watch sees it (it counts as the server's answer).
TEST(ServerWatch, AConnectsOwnRoundTripIsWatched) {
  IEX_SKIP_WITHOUT_DATABASE();
  if (test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run";
  test::TempDir dir;
  tools::AgencyOptions o;
  o.invoices = 5;
  const std::string path = test::MakeAgencyDb(dir, "watched.fdb", o);
  TDatabase db;
  db.DatabaseNameUtf8 = test::RemotePath(path);
  db.Params = {"USER_NAME=SYSDBA", "PASSWORD=" + test::ServerPassword()};
  db.Connect();
  EXPECT_EQ(db.Answers(), 1u);
}

#ifndef _WIN32
// Over TCP: a run stopped between two fetches rolls back; the next run's
// statement that waits (here on a row another connection holds) is dropped
// only when the server has been silent for the limit, not a second into it
// for the stop of the run before.
TEST(ServerWatch, AStoppedRunLeavesNoStopToTheNextRun) {
  IEX_SKIP_WITHOUT_DATABASE();
  if (test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run";
  const test::TPrivateServer server;
  ASSERT_TRUE(server.Started());
  test::TempDir dir;
  tools::AgencyOptions o;
  o.invoices = 20;
  const std::string remote = server.Path(test::MakeAgencyDb(dir, "watch.fdb", o));
  struct SilenceLimit {
    int kept = TDatabase::SilenceLimitSeconds.exchange(2);
    ~SilenceLimit() { TDatabase::SilenceLimitSeconds = kept; }
  } silence;
  TDatabase db;
  db.DatabaseNameUtf8 = remote;
  db.Params = {"USER_NAME=SYSDBA", "PASSWORD=" + test::ServerPassword()};
  db.Connect();
  {
    TTransaction stopped(db);
    stopped.StartTransaction();
    TQuery rows(stopped);
    rows.SetSQL({"SELECT INVOICENO FROM INVOICE"});
    rows.ExecQuery();
    rows.Next();
    db.CancelOperation();  // Stop, between two fetches: the run rolls back
    rows.Close();
    stopped.Rollback();
  }
  const std::string row = "INVOICENO = (SELECT MIN(INVOICENO) FROM INVOICE)";
  auto holder = tools::TDbWriter::Open(remote, "SYSDBA", test::ServerPassword());
  holder->Execute("UPDATE INVOICE SET INVOICEGROUP = 'HELD' WHERE " + row);
  TTransaction next(db);
  next.StartTransaction();
  TQuery waits(next);
  waits.SetSQL({"SELECT INVOICENO FROM INVOICE WHERE " + row + " WITH LOCK"});
  EXPECT_THROW(waits.ExecQuery(), EDatabaseError);
  EXPECT_TRUE(db.DroppedSilentServer) << "dropped for the stop of the run before";
  holder.reset();
}
#endif

}  // namespace
}  // namespace iex::db
