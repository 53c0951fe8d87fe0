#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/ExportSummary.h"

namespace iex {

// What a caller asks of one run beyond the export settings.
struct TRunOptions {
  // A folder given by the caller (the command line) replaces the default
  // and the chooser: it must exist.
  std::optional<std::string> fixedOutputDir;
  // Asked once per row: a non-empty text (why) stops the run, which then
  // rolls back, leaves the output folder as it was and raises EExportStopped.
  // May be called from the run's thread while another thread sets what it reads.
  std::function<std::string()> stopReason;
  // Where the folder chooser opens (a path in UTF-8); the program's folder when empty.
  std::string chooserStart;
  // Count the invoices the run will write first, so progress has a total.
  bool countInvoices = false;
  // Where the pair being replaced is kept (see KeepPreviousFiles), with
  // these other files that described it; nowhere when empty.
  std::string keepPreviousIn;
  std::vector<std::string> keepAlso;
  // Only the invoices no earlier such run committed into the folder from
  // the database recorded under this name (see TSentInvoices); "" for all
  // the settings select.
  std::string sinceLastFor;
  // How long to wait for another export that writes into the folder to end; 0: not at all.
  int waitForFolderSeconds = 0;
};

// What a run did: read after it ends, however it ended.
struct TRunResult {
  std::string outputDir;  // where the files went (or were to go)
  TExportSummary summary;
  std::string keptIn;  // the folder the replaced pair went to; "" when none was kept
  // With sinceLastFor: none was new, and nothing was replaced.
  bool nothingNew = false;
  // With sinceLastFor: more were new than one run sends; the next run sends the rest.
  bool newLeft = false;
  // With sinceLastFor: the folder's record names other databases, never this one.
  bool newDatabase = false;
};

}  // namespace iex
