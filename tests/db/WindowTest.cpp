// The reader's windows, key sets and keyed rows on their own, over streams
// of keys as the invoice statement gives them (ascending, a key repeated
// where the table has no primary key).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/KeyedRows.h"
#include "db/Window.h"

namespace iex::db {
namespace {

// Cuts the whole stream into windows; each window holds the rows it took.
struct Cut {
  TWindow window;
  std::vector<int32_t> rows;
};

std::vector<Cut> CutAll(const std::vector<int32_t>& stream, std::size_t limit) {
  std::vector<Cut> cuts;
  std::size_t at = 0;
  TWindow w;
  w.limit = limit;
  std::vector<int32_t> rows;
  auto peek = [&]() -> std::optional<int32_t> { return at < stream.size() ? std::optional(stream[at]) : std::nullopt; };
  while (CutWindow(w, peek, [&] { rows.push_back(stream[at++]); })) {
    cuts.push_back({w, rows});
    rows.clear();
  }
  return cuts;
}

std::string Shown(const std::vector<int32_t>& keys) {
  std::string s;
  for (const int32_t k : keys) s += std::to_string(k) + " ";
  return s;
}

// Every row is taken once, in order, and a key's rows all go to one window,
// which names the key once: a key cut in two would give its invoice twice.
TEST(Window, AKeysRowsStayInOneWindow) {
  auto run = [](int32_t from, int32_t step, int count) {
    std::vector<int32_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(static_cast<int32_t>(from + int64_t{step} * i));
    return keys;
  };
  auto twice = [](std::vector<int32_t> keys, std::size_t every) {
    std::vector<int32_t> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      out.push_back(keys[i]);
      if (i % every == every - 1) out.push_back(keys[i]);
    }
    return out;
  };
  const struct Case {
    const char* name;
    std::vector<int32_t> stream;
    std::size_t limit;
  } cases[] = {
      {"dense keys, the limit's last key twice", twice(run(1, 1, 200), 32), 32},
      {"dense keys, every key twice", twice(run(1, 1, 200), 1), 32},
      {"dense keys, every key three times", twice(twice(run(1, 1, 100), 1), 1), 40},
      {"scattered keys, the list's last key twice", twice(run(0, 1000, 200), 32), 1024},
      {"scattered keys, every key twice", twice(run(-100000, 997, 150), 1), 1024},
      {"keys at both ends of the range", twice({INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX}, 1), 32},
      {"one key", {7, 7, 7}, 32},
  };
  for (const Case& c : cases) {
    const std::vector<Cut> cuts = CutAll(c.stream, c.limit);
    std::vector<int32_t> taken;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      const Cut& cut = cuts[i];
      taken.insert(taken.end(), cut.rows.begin(), cut.rows.end());
      std::vector<int32_t> distinct = cut.rows;
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      EXPECT_EQ(cut.window.keys, distinct) << c.name << ", window " << i;
      EXPECT_LE(cut.window.keys.size(), std::max(c.limit, TWindow::kMaxList)) << c.name << ", window " << i;
      if (i > 0) {
        EXPECT_LT(cuts[i - 1].rows.back(), cut.rows.front()) << c.name << ": a key in windows " << i - 1 << " and " << i;
      }
      for (const int32_t k : cut.rows) EXPECT_TRUE(cut.window.Holds(k)) << c.name;
      EXPECT_EQ(cut.window.lo, cut.window.keys.front()) << c.name;
      EXPECT_EQ(cut.window.hi, cut.window.keys.back()) << c.name;
    }
    EXPECT_EQ(taken, c.stream) << c.name << ": " << Shown(taken);
  }
}

// Close keys are read as one range, a few scattered ones by name, many
// scattered ones through the links; the span never overflows.
TEST(Window, KeySetsChooseTheirWay) {
  const struct Case {
    std::vector<int32_t> keys;
    bool linksAllowed;
    TFetchWay way;
  } cases[] = {
      {{5, 5, 1, 3}, true, TFetchWay::Range},
      {{1, 10}, true, TFetchWay::List},
      {{INT32_MIN, INT32_MAX}, true, TFetchWay::List},
      {{INT32_MIN, INT32_MIN + 2}, true, TFetchWay::Range},
  };
  for (const Case& c : cases) {
    TKeySet set;
    for (const int32_t k : c.keys) set.Add(k);
    set.Seal();
    EXPECT_TRUE(std::is_sorted(set.Keys().begin(), set.Keys().end()));
    EXPECT_EQ(std::adjacent_find(set.Keys().begin(), set.Keys().end()), set.Keys().end()) << Shown(c.keys);
    EXPECT_EQ(set.Way(c.linksAllowed), c.way) << Shown(c.keys);
  }
  TKeySet many;
  for (int32_t k = 0; k < 100; ++k) many.Add(k * 1000);
  many.Seal();
  EXPECT_EQ(many.Way(true), TFetchWay::Links);
  EXPECT_EQ(many.Way(false), TFetchWay::List) << "without links, by name however many";
}

// A stream of a million keys naming a thousand ones (every booking's
// vendor) is held in about twice those, and comes out distinct and sorted.
TEST(Window, KeySetsStaySmallWhateverTheRepeats) {
  TKeySet set;
  std::size_t most = 0;
  for (int32_t i = 0; i < 1'000'000; ++i) {
    set.Add(static_cast<int32_t>(int64_t{i} * 7919 % 1000));
    most = std::max(most, set.Keys().size());
  }
  set.Seal();
  ASSERT_EQ(set.Keys().size(), 1000u);
  EXPECT_EQ(set.Keys().front(), 0);
  EXPECT_EQ(set.Keys().back(), 999);
  EXPECT_LE(most, std::size_t{1} << 16) << "repeats are dropped as they pile up";
}

// Rows that came out of key order are put in it, a key's rows keeping the
// order they came in: the first stands for the key.
TEST(Window, KeyedRowsKeepEachKeysOrder) {
  TKeyedRows<std::string> rows;
  const std::pair<int32_t, const char*> added[] = {{3, "3a"}, {1, "1a"}, {3, "3b"}, {INT32_MIN, "min"}, {1, "1b"}, {3, "3c"}};
  for (const auto& [key, text] : added) rows.Add(key) = text;
  rows.Seal();
  ASSERT_NE(rows.First(3), nullptr);
  EXPECT_EQ(*rows.First(3), "3a");
  EXPECT_EQ(*rows.First(1), "1a");
  EXPECT_EQ(*rows.First(INT32_MIN), "min");
  EXPECT_EQ(rows.First(2), nullptr);
  std::vector<std::string> three;
  for (const auto& row : rows.All(3)) three.push_back(row.second);
  EXPECT_EQ(three, (std::vector<std::string>{"3a", "3b", "3c"}));
}

}  // namespace
}  // namespace iex::db
