/*
 * Settles a commit that was interrupted in a folder by reading the commit record left there and
 * checking each entry's files against the digest it records. The run then chooses one direction:
 * complete the commit when every new version is either in place or still in its temp file, or else
 * undo it. When undoing, it first refuses to touch anything if a file matches neither state the
 * commit knows. It then renames the files, syncs the folder and removes the record. Last, it
 * removes the leftover temp and previous copies and returns a note for the report.
 */
#include <string>

#include "export/OutputTransaction.h"
#include "platform/AnsiText.h"
#include "platform/Error.h"

namespace iex {
namespace {

// A record text longer than this is refused below as no commit record of this program.
constexpr std::size_t kMaxRecord = 64 * 1024;

bool ReadRecord(TFileSystem& fs, const std::string& path, std::string& text) {
  return ReadFileText(fs, path, text, kMaxRecord);
}

// A file that cannot be digested, for instance one that is gone, counts as not holding the digest.
bool Holds(TFileSystem& fs, const std::string& path, const TFileDigest& digest) {
  TFileDigest now;
  return DigestOf(fs, path, now) && now == digest;
}

}  // namespace

// Completes the commit where every new version survives, and undoes it otherwise.
std::string RecoverInterruptedCommit(TFileSystem& fs, const std::string& folder) {
  return SettleCommit(fs, folder, false);
}

// Returns "" when the folder holds no record, and a note of what was done otherwise. With undo
// set, the commit is undone even when it could be completed.
std::string SettleCommit(TFileSystem& fs, const std::string& folder, bool undo) {
  const std::string recordPath = folder + "/" + TCommitRecord::kName;
  std::string text;
  TCommitRecord record;
  try {
    // ReadRecord returning false means there is no record, so there is nothing to settle.
    if (!ReadRecord(fs, recordPath, text)) return std::string();
  } catch (const EFileError& e) {
    throw EMvError(TLineWriter::FailureText(recordPath, e.CauseText()));
  }
  if (text.size() > kMaxRecord || !TCommitRecord::Parse(text, record))
    throw EMvError("The folder " + ShownPath(folder) + " holds " + TCommitRecord::kName +
                   ", which is no commit record of this program.\nRemove it after checking IMPACCT.DAT and IMPINV.DAT; "
                   "nothing was changed.");
  auto in = [&](const std::string& name) { return folder + "/" + name; };
  // Forward stays true only if every entry has its new version either in place or intact in its
  // temp file. For example, if one entry is in place but the other's temp file is gone and its
  // final file differs, the commit is undone.
  bool forward = !undo;
  std::vector<bool> inPlace;
  for (const TCommitEntry& e : record.entries) {
    inPlace.push_back(Holds(fs, in(e.name), e.digest));
    forward = forward && (inPlace.back() || Holds(fs, in(e.temp), e.digest));
  }
  // Undone only where every file is one the commit knows: its new version
  // with the previous one kept, or the previous one back (or never there).
  // A file changed or removed since by someone else leaves everything as it is.
  if (!forward) {
    std::string unknown;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
      const TCommitEntry& e = record.entries[i];
      const bool kept = fs.Exists(in(e.previous));
      // Not in place: the commit had not reached it (its new version still
      // waits), or it was put back already, or it went aside and waits to return.
      const bool known = inPlace[i] ? (e.kept == TKeptAs::None || kept)
                                    : Holds(fs, in(e.temp), e.digest) || !kept ||
                                          (e.kept == TKeptAs::Aside && !fs.Exists(in(e.name)));
      // Collects the names of files that match no state the commit knows, so the refusal can list
      // them.
      if (!known) unknown += (unknown.empty() ? "" : ", ") + e.name;
    }
    // The refusal lists the previous and temp copies still present, so the user can pick a whole
    // pair by hand.
    if (!unknown.empty()) {
      std::string copies;
      for (const TCommitEntry& e : record.entries)
        if (fs.Exists(in(e.previous))) copies += (copies.empty() ? "" : ", ") + e.previous;
      for (const TCommitEntry& e : record.entries)
        if (fs.Exists(in(e.temp))) copies += (copies.empty() ? "" : ", ") + e.temp;
      throw EMvError("An export into " + ShownPath(folder) +
                     " had been interrupted while its files went in place, and " + unknown +
                     " changed since (edited, replaced or removed): neither that export's pair nor the one before it is "
                     "whole, so nothing was changed.\nThe copies kept are " + (copies.empty() ? "none" : copies) +
                     ". Choose the pair to keep (the accounting program should import a matching IMPACCT.DAT and "
                     "IMPINV.DAT), then remove " + TCommitRecord::kName + " from the folder.");
    }
  }
  try {
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
      const TCommitEntry& e = record.entries[i];
      const std::string final = in(e.name), previous = in(e.previous);
      // Completing the commit: the old final file is moved aside first, unless a previous copy
      // already exists (it was moved before the interruption), and then the temp file takes its
      // name.
      if (forward && !inPlace[i]) {
        if (e.kept == TKeptAs::Aside && fs.Exists(final) && !fs.Exists(previous)) fs.Rename(final, previous);
        fs.Rename(in(e.temp), final);
      } else if (!forward && inPlace[i]) {
        if (e.kept == TKeptAs::None)
          fs.Remove(final);
        else if (fs.Exists(previous))
          fs.Rename(previous, final);
        else
          throw EMvError("The previous " + e.name + " in " + ShownPath(folder) + " is gone");
      } else if (!forward && e.kept == TKeptAs::Aside && !fs.Exists(final) && fs.Exists(previous)) {
        // The file was moved aside but never replaced, so it is put back.
        fs.Rename(previous, final);
      }
    }
    // The renames are made durable before the record goes; a failure above leaves the record so a
    // later settle can try again.
    fs.SyncFolder(folder);
  } catch (const EFileError& e) {
    throw EMvError("An interrupted export into " + ShownPath(folder) + " could not be settled.\n" +
                   e.CauseText() + " (" + ShownPath(e.Path()) + ") Nothing else was changed.");
  }
  // The record is removed only after every rename and the sync have succeeded.
  fs.Remove(recordPath);
  try {
    // A failed sync here is not raised, because the files are already settled.
    fs.SyncFolder(folder);
  } catch (const EFileError&) {
  }
  // Temp and previous copies are dropped only after the record is gone, since until then they may
  // still be needed to complete or undo.
  for (const TCommitEntry& e : record.entries) {
    fs.Remove(in(e.temp));
    fs.Remove(in(e.previous));
  }
  return forward ? "An export into " + ShownPath(folder) +
                       " had been interrupted while its files went in place; it was completed: both files are that "
                       "export's."
                 : "An export into " + ShownPath(folder) +
                       " had been interrupted while its files went in place; it was undone: both files are the ones "
                       "before it.";
}

}  // namespace iex
