#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace iex::test {

// Something one thread makes true and another waits for, without polling.
class TSignal {
 public:
  void Set() {
    {
      const std::lock_guard lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  bool IsSet() const {
    const std::lock_guard lock(mutex_);
    return set_;
  }
  // False when the limit passed first; the limit only keeps a broken test from hanging.
  bool Wait(std::chrono::seconds limit = std::chrono::seconds(120)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return set_; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool set_ = false;
};

// A count one thread raises and another waits to reach.
class TCounter {
 public:
  void Add() {
    {
      const std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }
  long Value() const {
    const std::lock_guard lock(mutex_);
    return count_;
  }
  bool WaitFor(long atLeast, std::chrono::seconds limit = std::chrono::seconds(120)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return count_ >= atLeast; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  long count_ = 0;
};

}  // namespace iex::test
