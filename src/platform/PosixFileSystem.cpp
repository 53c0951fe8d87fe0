/*
 * Implements TFileSystem on POSIX calls, raising EFileError with errno and the path. Reads, writes
 * and flock retry when a signal interrupts them. Every open uses O_CLOEXEC, and file opens use
 * O_NOFOLLOW. TryLock does the most work. It creates or opens a lock file, refuses anything but a
 * plain single-named file with a suitable owner, gives a new one the folder's group, and takes a
 * non-blocking flock. When the lock is held elsewhere, it names the holder from /proc/locks.
 */
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"

namespace iex {
namespace {

// Owns the descriptor from CreateExclusive. The destructor closes it only if Close has not, and
// any error there is lost, so callers Close to learn of failures.
class PosixWritableFile final : public TWritableFile {
 public:
  PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // write may take fewer bytes than offered, so the rest is written again until none is left. A
  // return of 0 raises EIO instead of looping forever.
  void Append(std::string_view data) override {
    while (!data.empty()) {
      const ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw EFileError(n < 0 ? errno : EIO, path_);
      data.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void Sync() override {
    if (::fsync(fd_) != 0) throw EFileError(errno, path_);
  }
  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    // The descriptor is marked closed before close runs, so the destructor never closes it a
    // second time. EINTR from close is not raised.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw EFileError(errno, path_);
  }

 private:
  int fd_;
  std::string path_;
};

class PosixReadableFile final : public TReadableFile {
 public:
  PosixReadableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadableFile() override { ::close(fd_); }
  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw EFileError(errno, path_);
    }
  }

 private:
  int fd_;
  std::string path_;
};

// Falls back to the number when there is no name; for example, uid 1001 with no entry gives
// "1001". GroupNameOf does the same for groups.
std::string UserNameOf(uid_t uid) {
  const passwd* pw = ::getpwuid(uid);
  return pw && pw->pw_name ? pw->pw_name : std::to_string(uid);
}

std::string GroupNameOf(gid_t gid) {
  const group* gr = ::getgrgid(gid);
  return gr && gr->gr_name ? gr->gr_name : std::to_string(gid);
}

// Why this user may not make files in a folder, in words an administrator
// can act on: the user, and the folder's owner, group and mode.
std::string FolderRefusal(const std::string& folder, const struct stat& dir) {
  char mode[8];
  // Prints four octal digits with the set-id and sticky bits included, so 02775 gives "2775" and
  // 0755 gives "0755".
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(dir.st_mode & 07777));
  return "User " + UserNameOf(::geteuid()) + " may not make files in the folder " + folder + " (owner " +
         UserNameOf(dir.st_uid) + ", group " + GroupNameOf(dir.st_gid) + ", mode " + mode + ").";
}

// Whether `uid` is one of the users of group `gid`.
bool MemberOf(uid_t uid, gid_t gid) {
  // Counts the primary group from the passwd entry, or a name listed in the group entry. An
  // unknown uid gives false.
  const passwd* pw = ::getpwuid(uid);
  if (!pw) return false;
  if (pw->pw_gid == gid) return true;
  const group* gr = ::getgrgid(gid);
  for (char** m = gr ? gr->gr_mem : nullptr; m && *m; ++m)
    if (std::string(*m) == pw->pw_name) return true;
  return false;
}

// Who holds the lock on a file, from the system's own table ("pid N"), so
// nothing need be written into the lock file; "" where it cannot tell.
std::string LockHolder(const struct stat& st) {
  // Each /proc/locks row gives number, kind, mode, access, pid and major:minor:inode. A waiter row
  // has "->" before its kind, which is stepped over. Only FLOCK rows match, the kind TryLock
  // takes. Example: device 8:1 with inode 1234 gives "08:01:1234". An unreadable table yields "".
  std::ifstream locks("/proc/locks");
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    std::string number, kind, mode, access, pid, where;
    if (!(words >> number >> kind)) continue;
    if (kind == "->") words >> kind;  // a waiter
    if (words >> mode >> access >> pid >> where && kind == "FLOCK" && where == device && pid != "-1")
      return "pid " + pid;
  }
  return std::string();
}

class PosixFileLock final : public TFileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }  // closing releases the lock

 private:
  int fd_;
};

class PosixFileSystem final : public TFileSystem {
 public:
  std::unique_ptr<TWritableFile> CreateExclusive(const std::string& path, unsigned mode) override {
    // O_EXCL with O_NOFOLLOW fails with EEXIST on any existing name, a dangling link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) throw EFileError(errno, path);
    return std::make_unique<PosixWritableFile>(fd, path);
  }

  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throw EFileError(errno, to);
  }

  bool Link(const std::string& existing, const std::string& newPath, int* error) noexcept override {
    if (::link(existing.c_str(), newPath.c_str()) == 0) return true;
    if (error) *error = errno;
    return false;
  }

  bool Remove(const std::string& path) noexcept override { return ::unlink(path.c_str()) == 0; }

  // Uses lstat, so a link counts even when its target is gone.
  bool Exists(const std::string& path) noexcept override {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }

  bool IsFolder(const std::string& path) noexcept override {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  TLeadsTo LeadsTo(const std::string& path) noexcept override {
    struct stat st {};
    // stat follows links, so a dangling link leads to Nothing.
    if (::stat(path.c_str(), &st) != 0) return TLeadsTo::Nothing;
    return S_ISDIR(st.st_mode) ? TLeadsTo::Folder : TLeadsTo::Other;
  }

  std::unique_ptr<TReadableFile> OpenForReading(const std::string& path) override {
    // O_NONBLOCK keeps the open from hanging on a FIFO. A link at the name fails with ELOOP and
    // raises; only a missing name gives null.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return nullptr;
      throw EFileError(errno, path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      // When fstat itself fails, st stays zeroed, so the error is EINVAL.
      throw EFileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path);
    }
    return std::make_unique<PosixReadableFile>(fd, path);
  }

  void SyncFolder(const std::string& folder) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw EFileError(errno, folder);
    const int rc = ::fsync(fd);
    // errno is saved here because close may change it.
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the renames are still done.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) throw EFileError(err, folder);
  }

  void MakeFolder(const std::string& path, unsigned mode) override {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) throw EFileError(errno, path);
  }

  bool RemoveFolder(const std::string& path) noexcept override { return ::rmdir(path.c_str()) == 0; }

  void WriteWhole(const std::string& path, const std::string& content, const TAtomicWrite& how) override {
    WriteFileAtomically(path, content, how);
  }

  // Names come as readdir gives them, unsorted and unfiltered.
  std::vector<std::string> List(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
  }

  std::unique_ptr<TFileLock> TryLock(const std::string& path, const std::string&, std::string& holder) override {
    // Keeps the trailing slash, so "/x/y/lock" gives "/x/y/". A bare name gives npos + 1 = 0, an
    // empty folder, and "." is used instead.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    struct stat dir {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) throw EFileError(errno, path);
    const bool shared = (dir.st_mode & S_IWGRP) != 0;  // users of the folder's group share the lock
    bool created = true;
    // Creating with O_EXCL first tells whether this call made the file. An existing file is
    // reopened without O_CREAT, non-blocking, so a FIFO cannot stall the open.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, shared ? 0660 : 0600);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    // O_NOFOLLOW fails with ELOOP on a link, which is refused outright.
    if (fd < 0 && errno == ELOOP) throw ELockRefused(path, "is a symbolic link");
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      const int err = errno;
      struct stat lock {};
      // The lock is there but not ours to open (a run as root left it): named, with the way out.
      if (!created && ::lstat(path.c_str(), &lock) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(lock.st_mode & 07777));
        throw ELockRefused(path, "belongs to user " + UserNameOf(lock.st_uid) + " (mode " + mode +
                                     ") and cannot be opened by user " + UserNameOf(::geteuid()));
      }
      // Here the folder refused the create. It is named without its trailing slash, so "/x/y/"
      // shows as "/x/y".
      throw EFileError(err, path, FolderRefusal(folder.empty() ? "." : folder.substr(0, folder.size() - 1), dir));
    }
    if (fd < 0) throw EFileError(errno, path);
    struct stat st {};
    // A lock of its own: a regular file with one name, owned by this user or
    // (in a shared folder) by one of the folder's group.
    const char* unsound = ::fstat(fd, &st) != 0   ? "cannot be examined"
                          : S_ISDIR(st.st_mode)   ? "is a folder"
                          : !S_ISREG(st.st_mode)  ? "is no regular file (a FIFO or a device)"
                          : st.st_nlink != 1      ? "has a second name (a hard link, as a copy with cp -al makes)"
                          : !(st.st_uid == ::geteuid() || st.st_uid == 0 || (shared && MemberOf(st.st_uid, dir.st_gid)))
                              ? "belongs to a user outside the folder's group"
                              : nullptr;
    if (unsound) {
      ::close(fd);
      throw ELockRefused(path, unsound);
    }
    // Only a file this call created gets a new group and mode; an existing lock keeps its own. The
    // fchmod result is not checked.
    if (created) {
      // The folder's group and sharing, whatever the umask.
      // A lock the group cannot take would fail the group's next run, far from here.
      if (shared && st.st_gid != dir.st_gid && ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) != 0) {
        // The new file is removed so the next run creates it again, rather than finding one with
        // the wrong group.
        const int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw EFileError(err, path,
                         "The export's lock file " + path + " could not be given the folder's group " +
                             GroupNameOf(dir.st_gid) + ", so its other users could not export here after this run.");
      }
      (void)!::fchmod(fd, shared ? 0660 : 0600);
    }
    int rc;
    // With LOCK_NB a held lock fails at once with EWOULDBLOCK, which gives null and a holder.
    // Other errors raise.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
      const int err = errno;
      holder = LockHolder(st);
      ::close(fd);
      if (err == EWOULDBLOCK) return nullptr;
      throw EFileError(err, path);
    }
    // flock locks belong to the open descriptor, so the lock lasts until the lock object closes
    // it.
    return std::make_unique<PosixFileLock>(fd);
  }

  int ProcessId() const override { return static_cast<int>(::getpid()); }
  // Signal 0 only probes whether the process exists. EPERM means it exists under another user. pid
  // 0 and negative pids are refused because kill would address process groups.
  bool ProcessAlive(int pid) const override { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }
};

}  // namespace

TFileSystem& DefaultFileSystem() {
  // Never destroyed: a run still ending while the process exits keeps using it.
  static auto& fs = *new PosixFileSystem;
  return fs;
}

}  // namespace iex
