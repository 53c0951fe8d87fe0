/*
 * Turns a run's progress record into what the window shows: a phase caption, a status label with
 * the current row's number, a count, and a bar that is either measured or a moving busy bar.
 * PhaseWithClock appends the elapsed minutes and seconds.
 */
#include "app/ProgressText.h"

#include <cstdio>

namespace iex {
namespace {

const char* PhaseText(TExportPhase phase) {
  switch (phase) {
    case TExportPhase::Starting: return "Starting";
    case TExportPhase::WaitingForFolder: return "Waiting for another export into the folder to end";
    case TExportPhase::Counting: return "Counting invoices";
    case TExportPhase::ReadingProfiles: return "Reading profiles";
    case TExportPhase::WritingAccounts: return "Writing accounts";
    case TExportPhase::ReadingInvoices: return "Reading invoices";
    case TExportPhase::WritingInvoices: return "Writing invoices";
    case TExportPhase::Committing: return "Putting the files in place";
    case TExportPhase::Done: return "Export Done.";
    case TExportPhase::Stopped: return "Stopped: the previous files are unchanged";
    case TExportPhase::Failed: return "Failed: the previous files are unchanged";
  }
  // A phase missing from the switch gives an empty caption.
  return "";
}

}  // namespace

std::string Counted(long n, const char* singular, const char* plural) {
  // Only exactly 1 takes the singular: 0 gives "0 invoices" and 1 gives "1 invoice".
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

TProgressDisplay DescribeProgress(const TExportProgress& p) {
  TProgressDisplay d;
  d.phase = PhaseText(p.phase);
  const bool accounts = p.unit == TProgressUnit::Accounts;
  const bool working = p.phase == TExportPhase::ReadingProfiles || p.phase == TExportPhase::WritingAccounts ||
                       p.phase == TExportPhase::ReadingInvoices || p.phase == TExportPhase::WritingInvoices;
  // The row number is shown only in the four reading and writing phases.
  if (working) {
    d.statusText = accounts ? "Exporting Profile No:" : "Exporting Invoice No:";
    d.statusNumber = p.number;
  }
  // A negative total means it is unknown and gives a bare count. With a total of 250 and 40 done,
  // the text reads "40 of 250 invoices".
  if (accounts)
    d.count = Counted(p.done, "account line", "account lines");
  else if (p.unit == TProgressUnit::Invoices)
    d.count = p.total >= 0 ? std::to_string(p.done) + " of " + Counted(p.total, "invoice", "invoices")
                           : Counted(p.done, "invoice", "invoices");
  const bool known = p.unit == TProgressUnit::Invoices && p.total >= 0;
  const bool ended = p.phase == TExportPhase::Done || p.phase == TExportPhase::Stopped || p.phase == TExportPhase::Failed;
  // Until invoices are being written against a known total, the length is
  // unknown: a moving bar says the run is alive.
  d.busy = !ended && !(p.phase == TExportPhase::WritingInvoices && known);
  if (known) {
    d.maximum = p.total;
    // done is capped at the total, so 105 of 100 shows a full bar at 100.
    d.value = p.done < p.total ? p.done : p.total;
  }
  // A finished run shows a full bar, using 1 when nothing was written, so the bar never reads 0 of
  // 0.
  if (p.phase == TExportPhase::Done) d.maximum = d.value = p.done > 0 ? p.done : 1;
  return d;
}

std::string PhaseWithClock(const std::string& phase, double elapsedSeconds) {
  // Fractions of a second are dropped: 75.9 seconds gives "  1:15".
  const int seconds = static_cast<int>(elapsedSeconds);
  char clock[32];
  std::snprintf(clock, sizeof clock, "  %d:%02d", seconds / 60, seconds % 60);
  return phase + clock;
}

}  // namespace iex
