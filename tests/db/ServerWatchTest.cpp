// The watch on a connection to a server: a stop drops a call that does not
// end, and belongs to the work it was asked of; silence drops a call unless
// the server says it still works on it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  // What the server says when asked whether it works on the call, in turn;
  // "hang" waits for the abort. Nobody is asked when empty.
  std::vector<std::string> answersToProbe;
  std::atomic<int> probed{0}, probesAborted{0};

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
            },
            answersToProbe.empty() ? std::function<bool()>() : [this] { return Probe(); },
            [this] {
              const std::lock_guard lock(mutex_);
              ++probesAborted;
              changed_.notify_all();
            }};
  }
  bool Probe() {
    std::unique_lock lock(mutex_);
    const std::string answer = answersToProbe.at(std::min<std::size_t>(probed++, answersToProbe.size() - 1));
    if (answer == "hang") changed_.wait(lock, [&] { return probesAborted > 0; });
    return answer == "working";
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

// Silence asks the server: one that says it works on the call is slow, and
// the call goes on; one that says not, or does not answer, is gone.
TEST(ServerWatch, SilenceDropsOnlyACallTheServerDoesNotWorkOn) {
  struct Case {
    std::vector<std::string> answers;
    int probesBeforeTheDrop;
    bool probeAborted;
  };
  for (const Case& c : {Case{{"working", "working", "not"}, 3, false}, Case{{"not"}, 1, false},
                        Case{{"working", "hang"}, 2, true}}) {
    FakeConnection connection;
    connection.answersToProbe = c.answers;
    TServerWatch watch(connection.Hooks(), std::chrono::milliseconds(200));
    connection.inCall = true;
    EXPECT_TRUE(connection.DroppedForSilence()) << c.answers.back();
    EXPECT_EQ(connection.probed.load(), c.probesBeforeTheDrop) << c.answers.back();
    EXPECT_EQ(connection.probesAborted.load() > 0, c.probeAborted) << c.answers.back();
  }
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
// A connection to a server of the test's own, which the test may freeze,
// with a silence limit of one second.
class WatchedConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    if (test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run";
    server_ = std::make_unique<test::TPrivateServer>();
    ASSERT_TRUE(server_->Started());
    tools::AgencyOptions o;
    o.invoices = 20;
    remote_ = server_->Path(test::MakeAgencyDb(dir_, "watch.fdb", o));
    db_.SilenceLimitSeconds = 1;
    db_.DatabaseNameUtf8 = remote_;
    db_.Params = {"USER_NAME=SYSDBA", "PASSWORD=" + test::ServerPassword()};
    db_.Connect();
  }
  void TearDown() override {
    db_.Disconnect();
  }

  test::TempDir dir_;
  std::unique_ptr<test::TPrivateServer> server_;
  std::string remote_;
  TDatabase db_;
};

// Over TCP: a run stopped between two fetches rolls back; the next run's
// statement that waits long for its first row (here on a row another
// connection holds) is neither cut short a second into it for the stop of
// the run before, nor dropped for silence while the server works on it.
TEST_F(WatchedConnection, ASlowStatementOutlivesTheSilenceAndAnEarlierStop) {
  {
    TTransaction stopped(db_);
    stopped.StartTransaction();
    TQuery rows(stopped);
    rows.SetSQL({"SELECT INVOICENO FROM INVOICE"});
    rows.ExecQuery();
    rows.Next();
    db_.CancelOperation();  // Stop, between two fetches: the run rolls back
    rows.Close();
    stopped.Rollback();
  }
  const std::string row = "INVOICENO = (SELECT MIN(INVOICENO) FROM INVOICE)";
  auto holder = tools::TDbWriter::Open(remote_, "SYSDBA", test::ServerPassword());
  holder->Execute("UPDATE INVOICE SET INVOICEGROUP = 'HELD' WHERE " + row);
  // The row is let go once the server has twice said it works on the wait.
  std::thread letGo([&] {
    db_.WaitForSilencesOfAWorkingServer(2, std::chrono::minutes(2));  // the limit only keeps a broken watch from hanging
    holder->Rollback();  // the waiting statement gets its row
  });
  TTransaction next(db_);
  next.StartTransaction();
  TQuery waits(next);
  waits.SetSQL({"SELECT INVOICENO FROM INVOICE WHERE " + row + " WITH LOCK"});
  EXPECT_NO_THROW(waits.ExecQuery());
  letGo.join();
  EXPECT_GE(db_.SilencesOfAWorkingServer(), 2u);
  EXPECT_FALSE(db_.DroppedSilentServer);
  EXPECT_FALSE(waits.Eof());
}

// Over TCP: a server frozen in a call is gone, whatever it was doing: its
// connection is dropped once the silence and the probe's own wait are over.
TEST_F(WatchedConnection, AFrozenServerIsDropped) {
  TTransaction t(db_);
  t.StartTransaction();
  TQuery rows(t);
  rows.SetSQL({"SELECT COUNT(*) FROM INVOICE"});
  server_->Freeze();
  EXPECT_THROW(rows.ExecQuery(), EDatabaseError);
  server_->Thaw();
  EXPECT_TRUE(db_.DroppedSilentServer);
  EXPECT_EQ(db_.SilencesOfAWorkingServer(), 0u);
}
#endif

}  // namespace
}  // namespace iex::db
