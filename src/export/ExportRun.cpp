/*
 * Runs one export. It picks the output folder, derives the card key (which is wiped when the run
 * ends) and opens the output transaction, waiting while another run holds the folder. Inside one
 * database transaction it counts the invoices, narrows the run to unsent invoices when since-last
 * is asked, refuses to replace a pair that has not been taken, and writes both files. It then
 * optionally records what was sent and keeps the previous files. Any failure goes through Abandon,
 * which rolls back and reports Stopped or Failed. The output is committed and the settings are
 * saved only after all of this succeeds.
 */
#include "export/ExportRun.h"

#include <chrono>
#include <thread>

#include "export/CardKey.h"
#include "export/KeptPair.h"
#include "export/NewInvoices.h"
#include "export/OutputFolder.h"
#include "platform/AnsiText.h"
#include "platform/Error.h"
#include "platform/Secrets.h"

namespace iex {
namespace {

// Wipes the key bytes on destruction, so the key is cleared both on return and on exception.
struct TWipedOnExit {
  TRDLBlock& key;
  ~TWipedOnExit() { WipeBytes(key.data(), key.size()); }
};

}  // namespace

// A fixed folder with a problem raises. Otherwise the default below the file-system root is tried,
// and if it is unusable the view asks the user; false means the user cancelled.
bool TExportRun::CheckOutputDir() {
  if (options_.fixedOutputDir) {
    result_.outputDir = *options_.fixedOutputDir;
    const std::string problem = OutputFolderProblem(env_.Files(), result_.outputDir);
    if (!problem.empty()) throw EMvError(problem);
    return true;
  }
  result_.outputDir = env_.FileSystemRoot() + kDefaultOutputDir;
  if (OutputFolderProblem(env_.Files(), result_.outputDir).empty()) return true;
  std::string chosen;
  if (!view_.ChooseFolder(options_.chooserStart.empty() ? env_.ProgramFolder() : options_.chooserStart, chosen)) return false;
  result_.outputDir = chosen;
  return true;
}

bool TExportRun::RunExport(const ExportSettings& settings, const TRunOptions& options,
                           const std::function<void()>& saveSettings) {
  // Stored because the other members read options_ rather than a parameter.
  options_ = options;
  result_ = TRunResult{};
  const TSchemaVersion schema = source_.SchemaVersion();
  if (!CheckOutputDir()) return false;
  bool isCCEncrypt = false;
  TRDLBlock cipherKey{};
  const TWipedOnExit wiped(cipherKey);  // the key lives no longer than the run, however it ends
  ProcessCCEncrypt(source_.CardSettings(), isCCEncrypt, cipherKey);
  const RegionalSettings regional = env_.Regional();
  // Opened before any query, so waiting for the folder happens before the database transaction
  // begins.
  TOutputTransaction output = OpenOutput();
  TExportContext ctx{source_, settings, view_, {regional.decimalSeparator, regional.dateSeparator}, schema.newDestTable,
                     isCCEncrypt, std::nullopt, output, options_.stopReason};
  if (isCCEncrypt) ctx.cards.emplace(cipherKey);
  ctx.summary.recovery = output.RecoveryNote();
  try {
    if (options_.countInvoices) {
      ctx.Show(TExportPhase::Counting);
      ctx.invoicesToWrite = source_.CountInvoices(ctx.Filter());
    }
    source_.BeginExport();
    TSentInvoices sent = ReadSent(output);
    // With nothing new, output.Commit and saveSettings are never reached, and the view reports
    // Done with 0 of 0.
    if (!ChooseNewInvoices(ctx, sent)) {
      source_.RollbackExport();  // read only: nothing to keep
      result_.summary = ctx.summary;
      ctx.Show(TExportPhase::Done, TProgressUnit::Invoices, 0, 0);
      return true;
    }
    // Checked before any row is written, so a refusal costs no work.
    RefuseAPairNotTaken(output, sent);
    WriteBothFiles(ctx);
    // A stop that came after the last row but before the files go in still stops.
    ctx.CheckStop();
    // The sent record is written through the same output transaction as the two files.
    if (!options_.sinceLastFor.empty()) RecordSent(output, sent);
    if (!options_.keepPreviousIn.empty()) {
      std::vector<std::string> files{output.FinalPath("IMPACCT.DAT"), output.FinalPath("IMPINV.DAT")};
      files.insert(files.end(), options_.keepAlso.begin(), options_.keepAlso.end());
      result_.keptIn = KeepPreviousFiles(env_.Files(), files, options_.keepPreviousIn, KeptFolderStamp(env_.Now()));
    }
  } catch (...) {
    // Abandon never returns, so the lines below run only after the steps above all succeeded.
    Abandon(ctx);
  }
  ctx.Show(TExportPhase::Committing, TProgressUnit::Invoices, ctx.summary.invoices, ctx.summary.invoices);
  result_.summary = ctx.summary;
  try {
    output.Commit();
  } catch (...) {
    // The kept copies stay: however far the commit got, a copy too many loses nothing.
    ctx.Show(TExportPhase::Failed, TProgressUnit::Invoices, ctx.summary.invoices, ctx.summary.invoices);
    // Rethrown without saving the settings.
    throw;
  }
  ctx.Show(TExportPhase::Done, TProgressUnit::Invoices, ctx.summary.invoices, ctx.summary.invoices);
  // The settings are saved only once the files are in place.
  saveSettings();
  return true;
}

TSentInvoices TExportRun::ReadSent(TOutputTransaction& output) {
  const std::string record = output.FinalPath(TSentInvoices::kName);
  std::string text;
  // With no record file, the run starts from an empty record.
  if (!ReadFileText(env_.Files(), record, text)) return TSentInvoices{};
  return TSentInvoices::Parse(text, ShownPath(record));
}

bool TExportRun::ChooseNewInvoices(TExportContext& ctx, TSentInvoices& sent) {
  if (options_.sinceLastFor.empty()) return true;
  // Starts from the keys already sent under this name, so only keys not among them count as new;
  // each key read also checks for a stop.
  TNewInvoices fresh(sent.Keys(options_.sinceLastFor), kMaxKeyPieces);
  source_.ReadInvoiceKeys(ctx.Filter(), [&](int32_t key) {
    ctx.CheckStop();
    fresh.Take(key);
  });
  if (fresh.Count() == 0) {
    result_.nothingNew = true;
    return false;
  }
  // True when nothing was sent under this name yet but the record holds another database.
  result_.newDatabase = sent.Keys(options_.sinceLastFor).empty() && sent.HoldsAnyDatabase();
  ctx.onlyKeys = fresh.Pieces();
  ctx.invoicesToWrite = fresh.Count();
  result_.newLeft = fresh.Left();
  // Only the in-memory record changes here; RecordSent writes it after both files.
  sent.Add(options_.sinceLastFor, fresh.Keys());
  return true;
}

void TExportRun::RefuseAPairNotTaken(TOutputTransaction& output, const TSentInvoices& sent) {
  // The pair a run with --since-last put here, unchanged, has not been taken
  // by the accounting program: replacing it would lose its invoices, which
  // the record says were sent. Kept aside, it may go.
  if (!sent.hasPair || !options_.keepPreviousIn.empty()) return;
  // Refuses only when both current files can be digested and both match the recorded pair.
  TFileDigest accounts, invoices;
  TFileSystem& fs = env_.Files();
  if (DigestOf(fs, output.FinalPath("IMPACCT.DAT"), accounts) && DigestOf(fs, output.FinalPath("IMPINV.DAT"), invoices) &&
      accounts == sent.accounts && invoices == sent.invoices)
    throw EMvError("The import files in " + ShownPath(result_.outputDir) +
                   " are still those a run with --since-last wrote: the accounting program has not taken them yet, "
                   "and replacing them would lose their invoices. Import them first (the accounting program moves or "
                   "removes them), or export into another folder; a run of the command line may keep them aside "
                   "with --keep-previous DIR.\nThe previous import files are unchanged.");
}

void TExportRun::RecordSent(TOutputTransaction& output, TSentInvoices& sent) {
  // These digests let a later run recognise this pair as still untaken.
  sent.accounts = output.Digest("IMPACCT.DAT");
  sent.invoices = output.Digest("IMPINV.DAT");
  sent.hasPair = true;
  TLineWriter w = output.Create(TSentInvoices::kName);
  w.Raw(sent.Format());
  w.Close();
}

TOutputTransaction TExportRun::OpenOutput() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(options_.waitForFolderSeconds);
  try {
    // Told turns true after the first pass, so WaitingForFolder is shown once, however long the
    // wait.
    for (bool told = false;; told = true) {
      try {
        return TOutputTransaction(env_.Files(), result_.outputDir);
      } catch (const EFolderHeld& e) {
        // Past the deadline, the EFolderHeld is rethrown and reported as Failed below.
        if (std::chrono::steady_clock::now() >= until) throw;
        if (!told) view_.ShowProgress({TExportPhase::WaitingForFolder, TProgressUnit::None, 0, -1, e.Holder()});
      }
      // The stop check runs between attempts, about once a second.
      if (const std::string reason = options_.stopReason ? options_.stopReason() : std::string(); !reason.empty())
        throw EExportStopped(reason);
      std::this_thread::sleep_for(std::chrono::seconds(1));  // the other run holds the lock for its length
    }
  } catch (const EExportStopped&) {
    view_.ShowProgress({TExportPhase::Stopped, TProgressUnit::Invoices, 0, 0, {}});
    throw;
  } catch (...) {
    // A locked or unwritable folder ends the run before any row: the view still learns it failed.
    view_.ShowProgress({TExportPhase::Failed, TProgressUnit::Invoices, 0, 0, {}});
    throw;
  }
}

// The export control is re-enabled on both paths, and the database transaction is committed only
// after both files are written.
void TExportRun::WriteBothFiles(TExportContext& ctx) {
  view_.EnableExport(false);
  try {
    ExportProfiles(ctx);
    ExportInvoices(ctx);
  } catch (...) {
    view_.EnableExport(true);
    throw;
  }
  view_.EnableExport(true);
  source_.CommitExport();
}

// Called from inside a catch block; the bare throw below rethrows the current exception so its
// type can be sorted.
void TExportRun::Abandon(TExportContext& ctx) {
  result_.summary = ctx.summary;
  if (source_.ExportActive()) source_.RollbackExport();
  // A signal may reach the client library first and end the connection:
  // the user asked for a stop, so that is what the run reports.
  const std::string reason = options_.stopReason ? options_.stopReason() : std::string();
  // The total is invoicesToWrite, which is -1 when the invoices were not counted.
  const TExportProgress end{reason.empty() ? TExportPhase::Failed : TExportPhase::Stopped, TProgressUnit::Invoices,
                            ctx.summary.invoices, ctx.invoicesToWrite, std::string()};
  try {
    throw;
  } catch (const EExportStopped&) {
    view_.ShowProgress({TExportPhase::Stopped, end.unit, end.done, end.total, {}});
    throw;
  } catch (...) {
    view_.ShowProgress(end);
    // A failure while a stop is pending, such as a connection ended by a signal, is raised as a
    // stop instead.
    if (!reason.empty()) throw EExportStopped(reason);
    throw;
  }
}

}  // namespace iex
