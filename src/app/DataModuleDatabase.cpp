/*
 * Forwards the window's database calls to its data module and builds failure messages with the
 * same helpers the command line uses.
 */
#include "app/DataModuleDatabase.h"

#include "app/FailureMessages.h"
#include "db/DbExportSource.h"

namespace iex {

bool TDataModuleDatabase::Connect(const std::string& path, const std::string& user, const std::string& password,
                                  bool allowLegacyLogin) {
  dm_.AllowLegacyLogin = allowLegacyLogin;
  return dm_.ConnectToDB(path, user, password);
}

// The qualification reaches the free function that the member's own name hides.
TMessage TDataModuleDatabase::ConnectFailure() const { return iex::ConnectFailure(dm_); }

std::unique_ptr<TExportSource> TDataModuleDatabase::MakeExportSource() {
  return std::make_unique<db::TDbExportSource>(dm_);
}

TMessage TDataModuleDatabase::Failure(const std::exception& e) const { return RunFailure(e, &dm_); }

}  // namespace iex
