#pragma once
#include <exception>
#include <memory>
#include <string>

#include "app/MainView.h"
#include "export/ExportSource.h"
#include "util/StringGrid.h"

namespace iex {

// All the window asks of the agency database: a connection from the first
// page, the branch list, the travel types and the rows of a run. The data
// module answers it in the program; a test answers with rows of its own and
// needs no server.
class TAgencyDatabase {
 public:
  virtual ~TAgencyDatabase() = default;

  // The path in the ANSI code page, as the window and the alias stores hold
  // it. False: ConnectFailure() says why; RefusedLogin() whether the server
  // refused the login, as one that takes only the legacy login does.
  virtual bool Connect(const std::string& path, const std::string& user, const std::string& password,
                       bool allowLegacyLogin) = 0;
  virtual bool RefusedLogin() const = 0;
  virtual TMessage ConnectFailure() const = 0;
  virtual bool Connected() const = 0;
  // The branch list holds the connection only while it reads.
  virtual void Close() = 0;
  // On the way out: a failure to close helps no one who is leaving.
  virtual void Disconnect() noexcept = 0;

  virtual void ReadBranchNames(TStringIntList& names) = 0;
  // Rows 1 on: "number. name" in column 0, the travel category in column 2.
  virtual void ReadTravelTypes(TStringGrid& grid) = 0;
  // Where a run's rows come from, on the connection made from the first page.
  virtual std::unique_ptr<TExportSource> MakeExportSource() = 0;
  // What the clerk is told of an error met once connected.
  virtual TMessage Failure(const std::exception& e) const = 0;
};

}  // namespace iex
