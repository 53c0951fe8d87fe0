/*
 * Shows export progress on a stream. When live, it redraws one status line in place; otherwise it
 * writes only a line for the wait on another export into the same folder. ShowProgress stores the
 * latest state in last_ and decides whether to draw, Draw renders it with the time since
 * construction, and Finish ends a drawn line.
 */
#include "app/TerminalView.h"

#include "app/ProgressText.h"

namespace iex {

TTerminalView::TTerminalView(std::FILE* err, bool live)
    : err_(err), live_(live), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

void TTerminalView::ShowProgress(const TExportProgress& progress) {
  const bool phaseChanged = progress.phase != last_.phase;
  last_.phase = progress.phase;
  last_.unit = progress.unit;
  last_.done = progress.done;
  last_.total = progress.total;
  if (!live_) {
    // A log has no moving line: the one wait worth a line of its own.
    if (phaseChanged && progress.phase == TExportPhase::WaitingForFolder)
      std::fprintf(err_, "Waiting for another export into the folder to end (%s).\n", progress.number.c_str());
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // At most one redraw per 200 ms unless the phase changed; a skipped update is still kept in
  // last_ and shown by the next draw.
  if (!phaseChanged && now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  Draw();
}

void TTerminalView::Draw() {
  const int seconds = static_cast<int>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  const TProgressDisplay d = DescribeProgress(last_);
  // \r and ESC[K clear the line, so a shorter text leaves no tail; 125 seconds shows as 2:05.
  std::fprintf(err_, "\r\033[K%s%s%s  %d:%02d", d.phase.c_str(), d.count.empty() ? "" : ": ", d.count.c_str(), seconds / 60,
               seconds % 60);
  std::fflush(err_);
  drawn_ = true;
}

void TTerminalView::Finish() {
  if (!drawn_) return;
  Draw();
  std::fputc('\n', err_);
  drawn_ = false;
}

}  // namespace iex
