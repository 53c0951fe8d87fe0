/*
 * Runs a watcher thread, started in the constructor, that wakes every 100 ms or when notified and
 * compares the hooks' answer count and in-call flag with what it saw before. It drops the
 * connection through the hooks when a stop has gone unheeded past kStopGrace, or when a call has
 * been silent for `silence_`. Before dropping for silence, it runs the `working` hook
 * asynchronously and takes a yes as slowness. StopAsked and WorkBegins change the pending stop
 * under the mutex the loop holds between ticks. The destructor sets ending_ and joins, and Run
 * aborts any probe still outstanding.
 */
#include "db/ServerWatch.h"

namespace iex::db {

TServerWatch::TServerWatch(Hooks hooks, std::chrono::milliseconds silence)
    : hooks_(std::move(hooks)), silence_(silence), thread_([this] { Run(); }) {}

TServerWatch::~TServerWatch() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TServerWatch::StopAsked() {
  {
    const std::lock_guard lock(mutex_);
    // A repeated stop keeps the first time, so the grace counts from the first ask.
    if (stopAsked_) return;
    stopAsked_ = true;
    stopAskedAt_ = std::chrono::steady_clock::now();
  }
  wake_.notify_all();
}

void TServerWatch::WorkBegins() {
  const std::lock_guard lock(mutex_);
  stopAsked_ = false;
}

TServerWatch::TVerdict TServerWatch::AskWorking(std::chrono::steady_clock::time_point now) {
  // No probe is outstanding, so one is launched, and NotYet lets the loop look again on its next
  // tick.
  if (!probe_.valid()) {
    probe_ = std::async(std::launch::async, [this] {
      try {
        return hooks_.working();
      } catch (...) {
        return false;
      }
    });
    probeAskedAt_ = now;
    return TVerdict::NotYet;
  }
  if (probe_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    return probe_.get() ? TVerdict::Working : TVerdict::Gone;
  if (now - probeAskedAt_ < silence_) return TVerdict::NotYet;
  // No answer within the silence either: the probe's own wait is ended,
  // and its late answer will be dropped unread.
  hooks_.abortWorking();
  return TVerdict::Gone;
}

void TServerWatch::Run() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLook = std::chrono::milliseconds(100);
  uint64_t lastAnswers = hooks_.answers();
  Clock::time_point lastChange = Clock::now();
  std::unique_lock lock(mutex_);
  while (!ending_) {
    wake_.wait_for(lock, kLook);
    if (ending_) break;
    const Clock::time_point now = Clock::now();
    const uint64_t answers = hooks_.answers();
    const bool inCall = hooks_.inCall();
    // A new answer, or no call waiting at all, restarts the clock, so silence counts only time
    // spent waiting without an answer.
    if (answers != lastAnswers || !inCall) {
      lastAnswers = answers;
      lastChange = now;
    }
    // After a stop, the run's own calls end at once or the server is not listening.
    const bool stopOverdue = stopAsked_ && inCall && now - stopAskedAt_ >= kStopGrace && now - lastChange >= kStopGrace;
    bool silent = silence_.count() > 0 && inCall && now - lastChange >= silence_;
    // A probe that finished after its silence ended is collected, so the next silence starts a
    // fresh one.
    if (!silent && probe_.valid() && probe_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      probe_.get();  // about a silence that has ended
    if (silent && !stopOverdue && hooks_.working) {
      // The lock is let go so StopAsked and WorkBegins are not held up while the probe is launched
      // or aborted.
      lock.unlock();
      const TVerdict verdict = AskWorking(now);
      lock.lock();
      if (verdict == TVerdict::Working) lastChange = Clock::now();  // slow, not gone: another silence to go
      silent = verdict == TVerdict::Gone;
    }
    if (!stopOverdue && !silent) continue;
    lock.unlock();
    // Only a silence is reported; an overdue stop drops without that note.
    if (silent && !stopOverdue) hooks_.droppedSilent();
    hooks_.drop();
    lock.lock();
    // The drop spends the stop, and the next silence is measured from the drop.
    stopAsked_ = false;
    lastChange = Clock::now();
  }
  lock.unlock();
  // A probe still waiting on the server is ended, so its wait returns and the destructor's join
  // can finish.
  if (probe_.valid()) {
    hooks_.abortWorking();
    probe_.wait();
  }
}

}  // namespace iex::db
