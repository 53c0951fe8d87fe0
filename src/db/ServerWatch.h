#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace iex::db {

// Watches a connection to a server from a thread of its own, so that no
// wait on the server is endless:
// - a stop that a cancel did not end within a second (the server is frozen,
//   or busy in a statement it does not look up from) drops the connection;
//   the stop belongs to the work under way when it was asked, and is spent
//   when new work begins;
// - a call that gets no answer for `silence` is asked after, over a
//   connection of the probe's own: a server that says it still works on
//   it (a long sort, a count over a large table) is slow, and the call goes
//   on for another `silence`; one that cannot say so within `silence` (it
//   stopped, froze, or its network is gone) is gone, and the connection is
//   dropped, saying why.
// It only looks on: the connection's owner counts answers and calls.
class TServerWatch {
 public:
  struct Hooks {
    std::function<uint64_t()> answers;  // grows with every answer of the server
    std::function<bool()> inCall;       // a call waits on the server now
    std::function<void()> drop;         // drops the connection at once
    std::function<void()> droppedSilent;  // notes why, before dropping
    // Whether the server says it still works on the call; may wait on the
    // server until `abortWorking`. Without it, silence alone drops.
    std::function<bool()> working;
    std::function<void()> abortWorking;  // from the watch's thread: ends a `working` at once
  };
  TServerWatch(Hooks hooks, std::chrono::milliseconds silence);
  ~TServerWatch();
  TServerWatch(const TServerWatch&) = delete;
  TServerWatch& operator=(const TServerWatch&) = delete;

  // A stop was asked (and the running statement cancelled).
  void StopAsked();
  // New work begins on the connection: a stop asked before is spent, so it
  // cuts no call of this work short, and a later stop has its own grace.
  void WorkBegins();

  static constexpr std::chrono::milliseconds kStopGrace{1000};

 private:
  void Run();
  enum class TVerdict { NotYet, Working, Gone };
  // Silence seen: asks the server whether it still works, or reads its answer.
  TVerdict AskWorking(std::chrono::steady_clock::time_point now);

  Hooks hooks_;
  std::chrono::milliseconds silence_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  bool stopAsked_ = false;
  std::chrono::steady_clock::time_point stopAskedAt_;
  std::future<bool> probe_;  // asking the server whether it works on the call
  std::chrono::steady_clock::time_point probeAskedAt_;
  std::thread thread_;
};

}  // namespace iex::db
