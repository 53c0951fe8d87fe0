// What --since-last runs have sent, and which invoices of a selection are new.
#include <gtest/gtest.h>

#include "export/NewInvoices.h"
#include "export/SentInvoices.h"
#include "platform/Error.h"

namespace iex {
namespace {

using Ranges = std::vector<TKeyRange>;

// Pieces cover the unsent stretches of the selection, gaps between selected keys included, while
// keys list only the exact runs taken: with nothing sent, {3, 7, 8, 20} gives one piece {3, 20}
// but keys {3,3}, {7,8}, {20,20}.
TEST(NewInvoices, PiecesAndKeysOfTheSelectionThatAreNotSent) {
  struct Case {
    const char* what;
    Ranges sent;
    std::vector<int32_t> selection;
    std::size_t maxPieces;
    Ranges pieces, keys;
    bool left;
  } cases[] = {
      {"nothing sent: one piece", {}, {3, 7, 8, 20}, 10, {{3, 20}}, {{3, 3}, {7, 8}, {20, 20}}, false},
      {"all sent", {{1, 100}}, {3, 7, 8}, 10, {}, {}, false},
      {"a late invoice with a lower key", {{10, 20}}, {4, 10, 11, 20, 21}, 10, {{4, 4}, {21, 21}}, {{4, 4}, {21, 21}},
       false},
      {"a sent key splits a piece", {{5, 5}}, {1, 5, 9}, 10, {{1, 1}, {9, 9}}, {{1, 1}, {9, 9}}, false},
      {"a key held twice is one", {}, {2, 2, 3}, 10, {{2, 3}}, {{2, 3}}, false},
      {"the ends of the key range", {}, {INT32_MIN, INT32_MAX}, 10, {{INT32_MIN, INT32_MAX}},
       {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}, false},
      {"more pieces than a run sends", {{2, 2}, {4, 4}}, {1, 2, 3, 4, 5}, 2, {{1, 1}, {3, 3}}, {{1, 1}, {3, 3}}, true},
  };
  // Each case feeds its selection one key at a time, in the order given, to a fresh object built
  // from the sent ranges and the piece limit.
  for (const Case& c : cases) {
    TNewInvoices fresh(c.sent, c.maxPieces);
    for (int32_t k : c.selection) fresh.Take(k);
    EXPECT_EQ(fresh.Pieces(), c.pieces) << c.what;
    EXPECT_EQ(fresh.Keys(), c.keys) << c.what;
    EXPECT_EQ(fresh.Left(), c.left) << c.what;
    long count = 0;
    // The count goes through int64_t so the INT32_MIN to INT32_MAX case cannot overflow; each
    // range adds last - first + 1, so {7, 8} adds 2.
    for (const TKeyRange& r : c.keys) count += static_cast<long>(static_cast<int64_t>(r.last) - r.first + 1);
    EXPECT_EQ(fresh.Count(), count) << c.what;
  }
}

TEST(SentInvoices, KeysMergePerDatabaseAndTheRecordReadsBackAsWritten) {
  TSentInvoices sent;
  // A second Add for the same database merges with the first: {1,3} and {4,5} join into {1,5},
  // {9,9} and {10,10} into {9,10}.
  sent.Add("alias DEMO", {{1, 3}, {10, 10}});
  sent.Add("alias DEMO", {{4, 5}, {9, 9}, {20, 21}});
  sent.Add("database /srv/other file.fdb", {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}});
  EXPECT_EQ(sent.Keys("alias DEMO"), (Ranges{{1, 5}, {9, 10}, {20, 21}}));
  EXPECT_TRUE(sent.Keys("alias OTHER").empty());
  sent.hasPair = true;
  sent.accounts.Add("accounts");
  sent.invoices.Add("invoices");
  // Parsing the formatted record and formatting it again must give the same text, so nothing is
  // lost on the way back.
  const TSentInvoices read = TSentInvoices::Parse(sent.Format(), "F");
  EXPECT_EQ(read.Format(), sent.Format());
  EXPECT_EQ(read.Keys("database /srv/other file.fdb"), (Ranges{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}));
  EXPECT_TRUE(read.hasPair);
  EXPECT_EQ(read.invoices, sent.invoices);
  // Each of these must be rejected: empty text, a wrong header, a range before any database line,
  // a reversed range, overlapping ranges, a number beyond int32_t and a malformed pair line.
  for (const char* bad : {"", "something else\n", "invoice-export sent invoices 1\n1 2\n",
                          "invoice-export sent invoices 1\ndatabase d\n5 4\n",
                          "invoice-export sent invoices 1\ndatabase d\n1 5\n3 8\n",
                          "invoice-export sent invoices 1\ndatabase d\n1 99999999999\n",
                          "invoice-export sent invoices 1\npair x y\n"})
    EXPECT_THROW(TSentInvoices::Parse(bad, "F"), EMvError) << bad;
}

}  // namespace
}  // namespace iex
