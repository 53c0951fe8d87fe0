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
#include "export/SentInvoices.h"
#include "platform/Env.h"

namespace iex {

// One export from start to end: schema version, output folder, card
// settings, then both files inside one transaction, commit, settings saved.
class TExportRun {
 public:
  static constexpr const char* kDefaultOutputDir = "tovrane/db";  // below the file-system root

  TExportRun(TExportSource& source, TExportView& view, const Env& env) : source_(source), view_(view), env_(env) {}

  // A folder given by the caller (the command line) replaces the default and
  // the chooser: it must exist.
  std::optional<std::string> FixedOutputDir;

  // Asked once per row: a non-empty text (why) stops the run, which then
  // rolls back, leaves the output folder as it was and raises EExportStopped.
  // May be called from the run's thread while another thread sets what it reads.
  std::function<std::string()> StopReason;

  // Where the folder chooser opens (a path in UTF-8); the program's folder when empty.
  std::string ChooserStart;

  // Count the invoices the run will write first, so progress has a total.
  bool CountInvoices = false;

  // Where the pair being replaced is kept (see KeepPreviousFiles), with
  // these other files that described it; nowhere when empty.
  std::string KeepPreviousIn;
  std::vector<std::string> KeepAlso;
  // The folder the replaced pair went to; "" when none was kept.
  std::string KeptIn;

  // Only the invoices no earlier such run committed into the folder from
  // the database recorded under this name (see TSentInvoices); "" for all
  // the settings select.
  std::string SinceLastFor;
  // With SinceLastFor: none was new, and nothing was replaced.
  bool NothingNew = false;
  // With SinceLastFor: more were new than one run sends; the next run sends the rest.
  bool NewLeft = false;
  // With SinceLastFor: the folder's record names other databases, never this one.
  bool NewDatabase = false;
  // How long to wait for another export that writes into the folder to end; 0: not at all.
  int WaitForFolderSeconds = 0;

  // How many new invoices one run sends at most, in this many runs of keys.
  static constexpr std::size_t kMaxKeyPieces = 500;

  // True when both files are written, committed and the settings saved;
  // false when the user cancels the folder choice. Other failures raise,
  // after the transaction is rolled back; the files are put in place only
  // after the commit, so a failed or stopped run leaves the previous ones.
  bool RunExport(const ExportSettings& settings, const std::function<void()>& SaveSettings);
  bool CheckOutputDir();

  std::string OutputDir;
  TExportSummary Summary;

 private:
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
};

}  // namespace iex
