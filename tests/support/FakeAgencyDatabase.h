#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MemoryExportSource.h"
#include "app/AgencyDatabase.h"

namespace iex::test {

// An agency database on paper for the window's logic: the paths that open
// and with which password, the servers that take only the legacy login, the
// branches and travel types, and the rows a run reads (a small agency).
class FakeAgencyDatabase final : public TAgencyDatabase {
 public:
  std::map<std::string, std::string> passwords;  // path: the password it opens with
  std::set<std::string> legacyOnly;              // paths whose server refuses the modern login
  TStringIntList branches;
  std::vector<std::pair<std::string, int>> travelTypes;  // "number. name", category
  int invoices = 3;                                      // of the agency a run reads
  int connects = 0;
  bool lastLegacyLogin = false;

  bool Connect(const std::string& path, const std::string&, const std::string& password,
               bool allowLegacyLogin) override {
    ++connects;
    lastLegacyLogin = allowLegacyLogin;
    refused_ = false;
    const auto it = passwords.find(path);
    if (it == passwords.end()) return Fail("The database file was not found (" + path + ").");
    if (legacyOnly.count(path) && !allowLegacyLogin) {
      refused_ = true;
      return Fail("The server refused the login.");
    }
    if (it->second != password) return Fail("The user name or password is not correct.");
    connected_ = true;
    return true;
  }
  bool RefusedLogin() const override { return refused_; }
  TMessage ConnectFailure() const override { return Error("Unable to connect to database.\n" + failure_, ""); }
  bool Connected() const override { return connected_; }
  void Close() override { connected_ = false; }
  void Disconnect() noexcept override { connected_ = false; }
  void ReadBranchNames(TStringIntList& names) override { names = branches; }
  void ReadTravelTypes(TStringGrid& grid) override {
    int row = 1;
    for (const auto& [shown, category] : travelTypes) {
      grid.SetCell(0, row, shown);
      grid.SetCell(1, row, "");
      grid.SetCell(2, row++, std::to_string(category));
    }
  }
  std::unique_ptr<TExportSource> MakeExportSource() override {
    auto source = std::make_unique<MemoryExportSource>();
    FillAgency(*source, invoices);
    return source;
  }
  // Nothing here fails as a database does: an error is shown as it is.
  TMessage Failure(const std::exception& e) const override { return Error(e.what(), ""); }

 private:
  static TMessage Error(std::string text, std::string details) {
    TMessage m;
    m.kind = TMsgKind::Error;
    m.text = std::move(text);
    m.details = std::move(details);
    return m;
  }
  bool Fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }
  bool connected_ = false, refused_ = false;
  std::string failure_;
};

}  // namespace iex::test
