/*
 * Helpers for export windows: a binary search over a window's sorted keys, a key set that sorts
 * and drops repeats as it grows and then picks a fetch way, CutWindow over keys in memory, and
 * parameter names for listed keys.
 */
#include "db/Window.h"

#include <algorithm>
#include <cstdio>

namespace iex::db {
namespace {

// A range is read whole: it may hold this many keys for each one wanted
// before naming the keys (or following the links) costs less.
constexpr int64_t kRangeSlack = 3;

}  // namespace

std::optional<std::size_t> TWindow::IndexOf(int32_t key) const {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key);
  if (at == keys.end() || *at != key) return std::nullopt;
  return static_cast<std::size_t>(at - keys.begin());
}

void TKeySet::Seal() {
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  // The next seal waits until the set has doubled, but never below 65536 entries; for example,
  // 40000 distinct keys put the next seal at 80000.
  sealAt_ = std::max(kLeastSealAt, 2 * keys_.size());
}

TFetchWay TKeySet::Way(bool linksAllowed) const {
  // Reads the front and back keys, so the keys must be sorted and non-empty, as after Seal. For
  // example, keys 10, 12 and 15 give a span of 6, which is at most 3 × 3 = 9, so they are read as
  // a range.
  const int64_t span = int64_t{keys_.back()} - keys_.front() + 1;
  if (span <= kRangeSlack * static_cast<int64_t>(keys_.size())) return TFetchWay::Range;
  // Without links, any number of keys goes by name.
  if (keys_.size() <= TWindow::kMaxList || !linksAllowed) return TFetchWay::List;
  return TFetchWay::Links;
}

bool CutWindow(TWindow& w, const std::vector<int32_t>& keys, std::size_t& next) {
  return CutWindow(
      w, [&]() -> std::optional<int32_t> { return next < keys.size() ? std::optional(keys[next]) : std::nullopt; },
      [&] { ++next; });
}

TKeySet KeySetOf(const TWindow& w) {
  TKeySet set;
  for (const int32_t key : w.keys) set.Add(key);
  return set;
}

std::string ListParamName(std::size_t index) {
  char name[24];
  std::snprintf(name, sizeof name, "K%zu", index);
  return name;
}

std::string ListParams(std::size_t count) {
  std::string text;
  // A count of 2 gives ":K0, :K1"; a count of 0 gives empty text.
  for (std::size_t i = 0; i < count; ++i) text += (i ? ", :" : ":") + ListParamName(i);
  return text;
}

}  // namespace iex::db
