/*
 * Appends a file's bytes to text in 64 KiB reads until the end, or until text grows past limit.
 */
#include "platform/FileSystem.h"

namespace iex {

bool ReadFileText(TFileSystem& fs, const std::string& path, std::string& text, std::size_t limit) {
  const auto file = fs.OpenForReading(path);
  if (!file) return false;
  char buffer[1 << 16];
  for (std::size_t n; text.size() <= limit && (n = file->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return true;
}

}  // namespace iex
