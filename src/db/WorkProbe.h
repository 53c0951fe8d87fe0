#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace iex::db {

class TDatabase;

// Asks a server, over a connection of the probe's own, whether it still
// works on a statement of another connection (known by its attachment id):
// a call that has long had no answer is then slow, not lost. The server's
// monitoring tables show every user his own connections.
class TWorkProbe {
 public:
  struct Target {
    std::string databaseName;  // as the watched connection was made
    std::vector<std::string> params;
    bool allowLegacyLogin = false;
    int timeoutSeconds = 60;  // for the probe's own connect
  };
  explicit TWorkProbe(Target target) : target_(std::move(target)) {}
  TWorkProbe(const TWorkProbe&) = delete;
  TWorkProbe& operator=(const TWorkProbe&) = delete;

  // The connection to ask after, once its id is known; until then none is.
  void Follow(int64_t attachmentId) { attachmentId_ = attachmentId; }
  // False when the server cannot be reached, or runs no statement of the
  // connection now. Waits on the server until Abort.
  bool Working();
  // From another thread: ends a Working under way at once (one still
  // connecting, once connected), and every later one.
  void Abort() noexcept;
  // How often the server said it works on a call that had no answer.
  uint64_t TimesWorking() const {
    const std::lock_guard lock(mutex_);
    return timesWorking_;
  }
  // Waits until it said so `times` times; false when `limit` passed first.
  bool WaitTimesWorking(uint64_t times, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return said_.wait_for(lock, limit, [&] { return timesWorking_ >= times; });
  }

 private:
  Target target_;
  mutable std::mutex mutex_;
  mutable std::condition_variable said_;
  TDatabase* asking_ = nullptr;  // the probe's connection while it asks
  bool aborted_ = false;         // for good: the watch asks no more once it aborted an ask
  std::atomic<int64_t> attachmentId_{0};
  uint64_t timesWorking_ = 0;
};

}  // namespace iex::db
