/*
 * Checks the export's SQL text builders without a database, by comparing line vectors. AddFilters
 * turns a TInvoiceFilter into WHERE and AND lines, and RangeCondition quotes a bound pair.
 * ProfileQueryLines and InvoiceQueryLines assemble whole statements that end in their fixed ORDER
 * lines.
 */
#include <gtest/gtest.h>

#include "StatedQueries.h"
#include "db/ExportQueries.h"
#include "util/DateValue.h"

namespace iex::db {
namespace {

// AddFilters appends to a line vector; this helper starts from an empty one so each result holds
// only the filter's lines.
SqlLines Filters(const TInvoiceFilter& f) {
  SqlLines lines;
  AddFilters(lines, f);
  return lines;
}

TEST(AddFilters, WritesConditionsInTheirOrder) {
  const double jan1 = EncodeDate(2014, 1, 1), jan31 = EncodeDate(2014, 1, 31), mar3 = EncodeDate(2014, 3, 3);
  // The filter's plain fields (a table of whole filters makes GCC for
  // Windows warn about the key list none of them sets).
  struct Fields {
    // -1 is the "no branch" value; the cases show that branch 0 is still written as a condition.
    int32_t branch = -1;
    double startNo = 0, endNo = 0, startDate = 0, endDate = 0;
  };
  // Reading the cases: a zero number or date bound is left out, and equal start and end numbers
  // give BETWEEN. The end date becomes a strict less-than on the next day, so 31 Jan 2014 gives <
  // '02/01/2014'. Numbers print in their shortest form, so 1e16 shows as '1E16'.
  struct Case {
    Fields filter;
    SqlLines lines;
  } cases[] = {
      {{}, {}},
      {{7}, {"WHERE", "I.BRANCH_LINKNO = 7"}},
      {{0}, {"WHERE", "I.BRANCH_LINKNO = 0"}},
      {{-1, 0, 500}, {"WHERE", "I.INVOICENUMBER <= '500'"}},
      {{-1, 100, 100}, {"WHERE", "I.INVOICENUMBER BETWEEN '100' AND '100'"}},
      {{-1, 0, 0, mar3}, {"WHERE", "I.ISSUEDATE >= '03/03/2014'"}},
      {{-1, 100, 0, 0, jan31}, {"WHERE", "I.INVOICENUMBER >= '100'", "AND", "I.ISSUEDATE < '02/01/2014'"}},
      {{3, 100, 0, jan1, jan31},
       {"WHERE", "I.BRANCH_LINKNO = 3", "AND", "I.INVOICENUMBER >= '100'", "AND",
        "I.ISSUEDATE >= '01/01/2014' AND I.ISSUEDATE < '02/01/2014'"}},
      {{-1, 0, 0, 0, EncodeDate(2079, 12, 31)}, {"WHERE", "I.ISSUEDATE < '01/01/2080'"}},
      {{-1, 123456789012345, 0}, {"WHERE", "I.INVOICENUMBER >= '123456789012345'"}},
      {{-1, 1e16, 0}, {"WHERE", "I.INVOICENUMBER >= '1E16'"}},
  };
  for (const auto& c : cases) {
    // A fresh filter each time, so OnlyKeys stays unset and adds no key condition.
    TInvoiceFilter f;
    f.BranchNo = c.filter.branch;
    f.StartInvNo = c.filter.startNo;
    f.EndInvNo = c.filter.endNo;
    f.StartInvDate = c.filter.startDate;
    f.EndInvDate = c.filter.endDate;
    EXPECT_EQ(Filters(f), c.lines);
  }
}

// Keys narrow the rest: single keys and ranges, and none at all selects nothing.
TEST(AddFilters, KeysNarrowTheRest) {
  TInvoiceFilter none;
  none.OnlyKeys.emplace();
  // A present but empty key list selects nothing through an always-false condition, instead of
  // dropping the key filter.
  EXPECT_EQ(Filters(none), (SqlLines{"WHERE", "1 = 0"}));
  TInvoiceFilter some;
  some.BranchNo = 7;
  // A range whose ends are equal, like {-5, -5}, is written as an equality, and several ranges are
  // ORed inside one bracket.
  some.OnlyKeys = std::vector<TKeyRange>{{-5, -5}, {3, 9}};
  EXPECT_EQ(Filters(some),
            (SqlLines{"WHERE", "I.BRANCH_LINKNO = 7", "AND", "(I.INVOICENO = -5 OR I.INVOICENO BETWEEN 3 AND 9)"}));
}

TEST(AddFilters, QuotesInsideBoundsAreDoubled) {
  // An empty bound is left out, so one side alone gives a single comparison.
  EXPECT_EQ(RangeCondition("C", "a'b", ""), "C >= 'a''b'");
  EXPECT_EQ(RangeCondition("C", "", "x"), "C <= 'x'");
}

// Without filters there are six lines: a first half, a second line, "UNION ", a repeat of the
// first half's head, a line, and the order. A branch adds WHERE and its condition to each half,
// giving ten lines.
TEST(ProfileQuery, BothHalvesCarryTheSameFilters) {
  const SqlLines none = ProfileQueryLines({});
  ASSERT_EQ(none.size(), 6u);
  EXPECT_EQ(none.back(), kProfileOrder);
  EXPECT_EQ(none[2], "UNION ");
  EXPECT_EQ(none[0], none[3]);
  const SqlLines branch = ProfileQueryLines({7});
  ASSERT_EQ(branch.size(), 10u);
  EXPECT_EQ(branch[2], "WHERE");
  EXPECT_EQ(branch[7], "WHERE");
  EXPECT_EQ(branch[8], "I.BRANCH_LINKNO = 7");
  EXPECT_NE(none[1].find("LIKE 'B%'"), std::string::npos);
}

TEST(InvoiceQuery, LinesFollowVersionAndCardSettingsAndEndInOrder) {
  // With both flags off there are five lines, and the destination column comes from RC.
  const SqlLines plain = InvoiceQueryLines({}, false, false);
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[1], ",RC.DESTINATIONBYREGION");
  EXPECT_EQ(plain.back(), kInvoiceOrder);
  // With both flags on, the destination switches to RD with its LEFT JOIN, and a card column is
  // added. The branch filter then brings the count to nine lines.
  const SqlLines full = InvoiceQueryLines({7}, true, true);
  ASSERT_EQ(full.size(), 9u);
  EXPECT_EQ(full[1], ",RD.DESTINATION");
  EXPECT_EQ(full[2], ",PY.CKCCNOENCRYPT");
  EXPECT_EQ(full[4].rfind("LEFT JOIN RESCARDDESTINATION RD", 0), 0u);
  EXPECT_EQ(full[6], "WHERE");
  EXPECT_EQ(full.back(), kInvoiceOrder);
  EXPECT_EQ(plain[0].back(), ' ');
}

}  // namespace
}  // namespace iex::db
