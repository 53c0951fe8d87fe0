/*
 * Keeps the import files about to be replaced by putting those still present into a fresh folder
 * under the keep directory, named by a time stamp with a numeric suffix when the name is taken.
 * Each file is hard-linked there where the file system allows and copied otherwise. The new folder
 * and its parent are then synced, so the kept files are on disk before the caller goes on. On a
 * failure, the new folder is emptied and removed again, and the error says the previous files are
 * unchanged.
 */
#include "export/KeptPair.h"

#include <cerrno>
#include <cstdio>

#include "export/LineWriter.h"
#include "platform/Error.h"
#include "platform/PathText.h"
#include "util/DateValue.h"

namespace iex {
namespace {

constexpr unsigned kFolderMode = 0750;  // as the import files: they may hold card numbers
constexpr unsigned kFileMode = 0640;

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target is created exclusively, so an existing file there raises instead of being
// overwritten; Sync comes before Close so the copy is on disk before the folder is synced.
void Copy(TFileSystem& fs, const std::string& from, const std::string& to) {
  const auto in = fs.OpenForReading(from);
  if (!in) throw EFileError(ENOENT, from);
  const auto out = fs.CreateExclusive(to, kFileMode);
  char buffer[1 << 16];
  while (const std::size_t n = in->Read(buffer, sizeof buffer)) out->Append(std::string_view(buffer, n));
  out->Sync();
  out->Close();
}

std::string MakeNewFolder(TFileSystem& fs, const std::string& keepDir, const std::string& stamp) {
  for (int n = 1;; ++n) {
    const std::string folder = JoinPath(keepDir, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    try {
      fs.MakeFolder(folder, kFolderMode);
      return folder;
    } catch (const EFileError& e) {
      // Only a taken name moves on to the next suffix (stamp, stamp-2, stamp-3 and on); any other
      // error, or a taken name at the thousandth try, goes to the caller.
      if (e.Error() != EEXIST || n >= 1000) throw;
    }
  }
}

}  // namespace

std::string KeepPreviousFiles(TFileSystem& fs, const std::vector<std::string>& files, const std::string& keepDir,
                              const std::string& stamp) {
  std::vector<std::string> there;
  for (const std::string& f : files)
    if (fs.Exists(f)) there.push_back(f);
  if (there.empty()) return std::string();
  std::string folder;
  try {
    folder = MakeNewFolder(fs, keepDir, stamp);
  } catch (const EFileError& e) {
    throw EMvError(TLineWriter::FailureText(e.Path(), e.CauseText()) + "\nThe pair being replaced could not be kept there, so it was not replaced: the previous import files are unchanged.");
  }
  try {
    for (const std::string& f : there) {
      const std::string kept = JoinPath(folder, BaseName(f));
      if (!fs.Link(f, kept)) Copy(fs, f, kept);
    }
    fs.SyncFolder(folder);
    fs.SyncFolder(keepDir);
  } catch (const EFileError& e) {
    // Empties and removes the new folder before raising, so a failed keep does not leave a partly
    // filled folder under keepDir.
    ForgetKeptFiles(fs, folder);
    throw EMvError(TLineWriter::FailureText(e.Path(), e.CauseText()) + "\nThe pair being replaced could not be kept there, so it was not replaced: the previous import files are unchanged.");
  } catch (...) {
    ForgetKeptFiles(fs, folder);
    throw;
  }
  return folder;
}

void ForgetKeptFiles(TFileSystem& fs, const std::string& kept) noexcept {
  try {
    for (const std::string& name : fs.List(kept))
      if (name != "." && name != "..") fs.Remove(JoinPath(kept, name));
  } catch (...) {
  }
  fs.RemoveFolder(kept);
}

std::string KeptFolderStamp(double now) {
  const CivilDate d = DecodeDate(now);
  const TimeOfDay t = DecodeTime(now);
  char text[32];
  // Zero-padded with the year first, so these folder names sort by time when sorted as text.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace iex
