#include "db/WorkProbe.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace iex::db {

bool TWorkProbe::Working() {
  const int64_t attachmentId = attachmentId_.load();
  if (attachmentId == 0) return false;
  TDatabase probe;
  probe.Watched = false;  // this is the watch's own connection
  probe.DatabaseNameUtf8 = target_.databaseName;
  probe.Params = target_.params;
  probe.AllowLegacyLogin = target_.allowLegacyLogin;
  probe.ConnectTimeoutSeconds = target_.timeoutSeconds;
  struct Asking {
    TWorkProbe& self;
    Asking(TWorkProbe& p, TDatabase* db) : self(p) {
      const std::lock_guard lock(self.mutex_);
      self.asking_ = db;
    }
    ~Asking() {
      const std::lock_guard lock(self.mutex_);
      self.asking_ = nullptr;
    }
  } asking(*this, &probe);
  try {
    {
      const std::lock_guard lock(mutex_);
      if (aborted_) return false;
    }
    probe.Connect();
    {
      // An abort that came while connecting found no connection to end: it holds still.
      const std::lock_guard lock(mutex_);
      if (aborted_) return false;
    }
    TTransaction t(probe);
    t.StartTransaction(TTransactionMode::ReadOnlySnapshot);
    TQuery statements(t);
    // Active: the server executes it or fetches its rows now (a stalled one
    // has rows the client has not taken: that wait is the network's).
    statements.SetSQL({"SELECT FIRST 1 1 FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = " +
                       std::to_string(attachmentId) + " AND MON$STATE = 1"});
    statements.ExecQuery();
    const bool working = !statements.Eof();
    statements.Close();
    t.Rollback();
    if (working) {
      {
        const std::lock_guard lock(mutex_);
        ++timesWorking_;
      }
      said_.notify_all();
    }
    return working;
  } catch (...) {
    return false;
  }
}

void TWorkProbe::Abort() noexcept {
  const std::lock_guard lock(mutex_);
  aborted_ = true;
  if (asking_) asking_->AbortConnection();
}

}  // namespace iex::db
