#pragma once
#include <vector>

#include "db/FbRef.h"

namespace Firebird {
class ITransaction;
}

namespace iex::db {

class TDatabase;
class TQuery;

// What a transaction sees and may do.
enum class TTransactionMode {
  ServerDefault,     // the server's defaults: concurrency (a snapshot), wait, read-write
  ReadOnlySnapshot,  // the database as it was at the start, and no writes
};

// A transaction on one connection. Several may be active on it at once.
class TTransaction {
 public:
  explicit TTransaction(TDatabase& database);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  // An active transaction cannot be started again.
  void StartTransaction(TTransactionMode mode = TTransactionMode::ServerDefault);
  void Commit();            // closes this transaction's open queries first
  void Rollback();
  bool Active() const { return handle_ != nullptr; }

  TDatabase& Database() const { return *database_; }
  Firebird::ITransaction* Handle() const { return handle_.get(); }

 private:
  friend class TDatabase;
  friend class TQuery;
  void Register(TQuery* q) { queries_.push_back(q); }
  void Unregister(TQuery* q);
  void CloseQueries();
  void EndOnDisconnect();

  TDatabase* database_;
  fb::Ref<Firebird::ITransaction> handle_;
  std::vector<TQuery*> queries_;
};

}  // namespace iex::db
