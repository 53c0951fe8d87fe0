/*
 * TDataModuleDatabase implements TAgencyDatabase over one db::TdmMain that it owns by value, and
 * each override forwards to that module. Close turns the module's connection off, while Disconnect
 * goes through the module's own call and is declared noexcept.
 */
#pragma once
#include "app/AgencyDatabase.h"
#include "db/DataModule.h"

namespace iex {

// The window's database: the program's data module, which it holds.
class TDataModuleDatabase final : public TAgencyDatabase {
 public:

  bool Connect(const std::string& path, const std::string& user, const std::string& password,
               bool allowLegacyLogin) override;
  bool RefusedLogin() const override { return dm_.LastConnectRefusedLogin; }
  TMessage ConnectFailure() const override;
  bool Connected() const override { return dm_.ZAMDatabase.Connected(); }
  void Close() override { dm_.ZAMDatabase.SetConnected(false); }
  void Disconnect() noexcept override { dm_.Disconnect(); }
  void ReadBranchNames(TStringIntList& names) override { dm_.GetBranchNames(names); }
  void ReadTravelTypes(TStringGrid& grid) override { dm_.PrepareTravelTypes(grid); }
  std::unique_ptr<TExportSource> MakeExportSource() override;
  TMessage Failure(const std::exception& e) const override;

 private:
  // Each export source that MakeExportSource returns is constructed from this member.
  db::TdmMain dm_;
};

}  // namespace iex
