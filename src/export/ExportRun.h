#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crypto/Rijndael.h"
#include "export/ExportContext.h"
#include "export/ExportSettings.h"
#include "export/ExportSource.h"
#include "export/ExportView.h"
#include "export/RunOptions.h"
#include "export/SentInvoices.h"
#include "platform/Env.h"

namespace iex {

// One export from start to end: schema version, output folder, card
// settings, then both files inside one transaction, commit, settings saved.
class TExportRun {
 public:
  static constexpr const char* kDefaultOutputDir = "tovrane/db";  // below the file-system root

  TExportRun(TExportSource& source, TExportView& view, const Env& env) : source_(source), view_(view), env_(env) {}

  // How many new invoices one run sends at most, in this many runs of keys.
  static constexpr std::size_t kMaxKeyPieces = 500;

  // True when both files are written, committed and the settings saved;
  // false when the user cancels the folder choice. Other failures raise,
  // after the transaction is rolled back; the files are put in place only
  // after the commit, so a failed or stopped run leaves the previous ones.
  bool RunExport(const ExportSettings& settings, const TRunOptions& options, const std::function<void()>& saveSettings);
  // What the last run did, however it ended.
  const TRunResult& Result() const { return result_; }

 private:
  bool CheckOutputDir();
  TOutputTransaction OpenOutput();
  TSentInvoices ReadSent(TOutputTransaction& output);
  // With SinceLastFor: narrows the run to the invoices not sent yet; false when there are none.
  bool ChooseNewInvoices(TExportContext& ctx, TSentInvoices& sent);
  void RefuseAPairNotTaken(TOutputTransaction& output, const TSentInvoices& sent);
  void RecordSent(TOutputTransaction& output, TSentInvoices& sent);
  void WriteBothFiles(TExportContext& ctx);
  [[noreturn]] void Abandon(TExportContext& ctx);

  TExportSource& source_;
  TExportView& view_;
  const Env& env_;
  TRunOptions options_;  // the running one's
  TRunResult result_;
};

}  // namespace iex
