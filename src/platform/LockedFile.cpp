/*
 * Checks whether the locked file exists, and rewrites it atomically with a new file's mode chosen
 * from how the folder is shared.
 */
#include "platform/LockedFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Error.h"
#include "platform/PathText.h"

namespace iex {

bool TLockedFile::Exists() const {
  std::error_code ec;
  return std::filesystem::exists(PathOfText(path_), ec);
}

void TLockedFile::Write(const std::string& content) {
  TAtomicWrite how;
  // A group-shared folder wins over forAllUsers: 0664, else 0644, else 0600.
  how.newMode = shared_ ? 0664 : forAllUsers_ ? 0644 : 0600;
  WriteFileAtomically(path_, content, how);
}

}  // namespace iex
