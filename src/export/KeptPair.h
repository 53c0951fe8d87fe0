#pragma once
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace iex {

// Keeps the import files a run is about to replace, with the summary that
// described them, in a new folder under `keepDir` named `stamp` ("-2", "-3"
// and on when that name is taken: nothing kept before is overwritten).
// Linked where the file system allows, copied otherwise; on the disk before
// the new pair goes in, so a pair the accounting program has not taken yet
// is never lost. `files` are the paths to keep, those missing passed over.
// The folder made; "" when none of the files was there.
std::string KeepPreviousFiles(TFileSystem& fs, const std::vector<std::string>& files, const std::string& keepDir,
                              const std::string& stamp);

// The run did not replace the pair after all: its kept copies go.
void ForgetKeptFiles(TFileSystem& fs, const std::string& kept) noexcept;

// A folder name for now: "2026-12-11_031500".
std::string KeptFolderStamp(double now);

}  // namespace iex
