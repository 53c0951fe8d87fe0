#pragma once
#include <thread>

namespace iex {

// The end of a run's thread when its window goes: joined when the run has
// ended, otherwise left to the process's end (nothing it may be inside is
// closed beneath it). Remembers which, so that asking again says the same.
class TLeftRun {
 public:
  // True when the thread ended (or none ran); false when it was left running.
  bool Settle(std::thread& worker, bool ended) {
    if (!worker.joinable()) return !left_;
    if (ended) {
      worker.join();
      return true;
    }
    worker.detach();
    left_ = true;
    return false;
  }
  bool Left() const { return left_; }

 private:
  bool left_ = false;
};

}  // namespace iex
