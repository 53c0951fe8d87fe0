#pragma once
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace iex::test {

// What a power cut leaves of the folder and file changes a process made:
// the disk as the last syncs made it, and of the folder changes no sync of
// their folder followed, whichever the disk happened to keep. A disk may
// keep a later rename and lose an earlier one, so any of them may survive
// on its own. Bytes a file's sync did not cover are lost either way.
// Names are plain files; a name that held anything else counts as empty.
class TPowerCut {
 public:
  // What the disk holds at `path`, noted before the first change there.
  void Touch(const std::string& path) {
    const std::string name = Normal(path);
    if (now_.count(name)) return;
    int inode = 0;
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(name, ec))) {
      inode = ++lastInode_;
      inodes_[inode] = {false, ReadAll(name), 0};
    }
    now_[name] = durable_[name] = inode;
  }
  // The changes, each after it was made; Touch came before it.
  int Created(const std::string& path) {
    const int inode = ++lastInode_;
    inodes_[inode] = {true, std::string(), 0};
    Set(Normal(path), inode);
    return inode;
  }
  void Linked(const std::string& existing, const std::string& newPath) { Set(Normal(newPath), now_[Normal(existing)]); }
  void Renamed(const std::string& from, const std::string& to) {
    const std::string source = Normal(from), target = Normal(to);
    const int inode = now_[source];
    now_[source] = 0;
    now_[target] = inode;
    journal_.push_back({source, target, inode});
  }
  // Before the removal: a file of this process that loses its last name keeps its bytes here.
  void Removing(const std::string& path) {
    const std::string name = Normal(path);
    const int inode = now_[name];
    if (inode != 0 && inodes_[inode].created && NameOf(inode, name).empty()) inodes_[inode].bytes = ReadAll(name);
  }
  void Removed(const std::string& path) { Set(Normal(path), 0); }
  void FileSynced(int inode, std::size_t size) { inodes_[inode].synced = size; }
  void FolderSynced(const std::string& folder) {
    const std::string synced = Normal(folder);
    for (const auto& [name, inode] : now_)
      if (FolderOf(name) == synced) durable_[name] = inode;
    journal_.erase(std::remove_if(journal_.begin(), journal_.end(), [&](const TOp& op) { return FolderOf(op.to) == synced; }),
                   journal_.end());
  }

  // Folder changes no sync has followed yet.
  std::size_t Unsynced() const { return journal_.size(); }

  // The power goes: the disk keeps the synced state and, of the unsynced
  // folder changes in the order made, those `kept` marks true.
  void Cut(const std::vector<bool>& kept) {
    std::map<std::string, int> after = durable_;
    for (std::size_t i = 0; i < journal_.size(); ++i) {
      if (i >= kept.size() || !kept[i]) continue;
      const TOp& op = journal_[i];
      if (!op.from.empty()) after[op.from] = 0;
      after[op.to] = op.inode;
    }
    std::map<int, std::string> bytes;  // read before any is rewritten
    for (const auto& [inode, file] : inodes_) {
      if (!file.created) continue;
      const std::string name = NameOf(inode);
      std::string b = name.empty() ? file.bytes : ReadAll(name);
      b.resize(std::min(b.size(), file.synced));
      bytes[inode] = b;
    }
    std::error_code ec;
    for (const auto& [name, inode] : after) {
      if (inode == now_[name] && (inode == 0 || !inodes_[inode].created)) continue;  // as it is
      std::filesystem::remove(name, ec);  // a name of its own: never written through a link to another
      if (inode != 0) std::ofstream(name, std::ios::binary) << (inodes_[inode].created ? bytes[inode] : inodes_[inode].bytes);
    }
    journal_.clear();
  }

 private:
  struct TInode {
    bool created;       // by this process; otherwise there before it
    std::string bytes;  // there before: what it held; created: what it held when its last name went
    std::size_t synced;
  };
  struct TOp {
    std::string from, to;  // a rename; `from` empty: `to` set to `inode` (a create, a link, a removal)
    int inode;
  };
  void Set(const std::string& name, int inode) {
    now_[name] = inode;
    journal_.push_back({std::string(), name, inode});
  }
  // A name the file has now, other than `besides`; empty for none.
  std::string NameOf(int inode, const std::string& besides = std::string()) const {
    for (const auto& [name, held] : now_)
      if (held == inode && name != besides) return name;
    return std::string();
  }
  static std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }
  static std::string FolderOf(const std::string& name) { return std::filesystem::path(name).parent_path().string(); }
  static std::string ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::map<std::string, int> now_;      // each name changed: the file it holds now (0: none)
  std::map<std::string, int> durable_;  // and the one it holds on the disk for sure
  std::map<int, TInode> inodes_;
  std::vector<TOp> journal_;  // folder changes no sync of their folder has followed, in order
  int lastInode_ = 0;
};

}  // namespace iex::test
