/*
 * Checks TdmMain's lookups against a small generated database: the schema version, branch names,
 * travel types and card types. Each test first reshapes the database with SQL through its own
 * connection, then attaches the data module. That order means the module reads the shaped data.
 */
#include <gtest/gtest.h>

#include "AgencyDb.h"
#include "DbWriter.h"
#include "db/DataModule.h"
#include "db/DbError.h"

namespace iex::db {
namespace {

// Each test gets its own small database and shapes it with SQL first.
class LookupsTest : public ::testing::Test {
 protected:
  // A fresh five-invoice database per test, so one test's DROP or DELETE never reaches another.
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    tools::AgencyOptions o;
    o.invoices = 5;
    path_ = test::MakeAgencyDb(dir_, "lookups.fdb", o);
  }
  // The writer is destroyed at the end of the call, closing its connection before the module
  // connects.
  void Shape(const std::string& script) {
    auto w = test::OpenDb(path_);
    w->ExecuteScript(script);
  }
  void Connect() { ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword())); }

  test::TempDir dir_;
  std::string path_;
  TdmMain dm_;
};

TEST_F(LookupsTest, SchemaVersionSelectsTheDestinationTable) {
  // Only numeric text of 80 or more selects the new table; "085" counts, read as 85. The empty,
  // partly numeric, negative and ten-digit texts all select the old one.
  const std::pair<const char*, bool> cases[] = {{"79", false}, {"80", true}, {"", false}, {"8a", false},
                                                {"085", true}, {"9999999999", false}, {"-80", false}};
  for (const auto& [text, newTable] : cases) {
    Shape(std::string("UPDATE TABLEVERSION SET ZAMTABLEVERSIONNO = '") + text + "' WHERE ACTIVEVERSION = 'Y';\n");
    Connect();
    dm_.GetDBVersion();
    EXPECT_EQ(dm_.DBVersion, text);
    EXPECT_EQ(dm_.NewDestTable, newTable) << text;
    EXPECT_FALSE(dm_.trMisc.Active());
    // Disconnects so the next round's Connect starts from a closed connection and reads the
    // reshaped row.
    dm_.ZAMDatabase.SetConnected(false);
  }
  Shape("DELETE FROM TABLEVERSION WHERE ACTIVEVERSION = 'Y';\n");
  Connect();
  // Preset to true, to show that a missing active row resets the flag, not just leaves it alone.
  dm_.NewDestTable = true;
  dm_.GetDBVersion();
  EXPECT_EQ(dm_.DBVersion, "");
  EXPECT_FALSE(dm_.NewDestTable);
}

TEST_F(LookupsTest, BranchesAreAppendedAndTravelTypesFillTheGrid) {
  Connect();
  // The existing entry stays first; the branches read from the database are appended after it.
  TStringIntList branches{{"kept", 99}};
  dm_.GetBranchNames(branches);
  ASSERT_EQ(branches.size(), 7u);
  EXPECT_EQ(branches[0].first, "kept");
  bool sawZero = false;
  for (const auto& [name, no] : branches) sawZero |= (no == 0 && name == "Head Office");
  EXPECT_TRUE(sawZero);

  TStringGrid grid;
  // A cell beyond the rows PrepareTravelTypes fills, used to show that the grid is not cleared.
  grid.SetCell(1, 31, "stays");
  dm_.PrepareTravelTypes(grid);
  EXPECT_EQ(grid.Cell(0, 1), "1. Air Domestic");
  EXPECT_EQ(grid.Cell(2, 1), "1");
  EXPECT_EQ(grid.Cell(0, 21), "22. Ferry");  // numbers have a gap at 21
  EXPECT_EQ(grid.Cell(0, 25), "26. Visa Service");
  EXPECT_EQ(grid.Cell(2, 25), "");  // no category
  EXPECT_EQ(grid.Cell(1, 30), "");
  EXPECT_EQ(grid.Cell(1, 31), "stays");

  // Unlike branches, the card list is replaced, and a card number with no code still appears, with
  // an empty code.
  TStringIntList cards{{"old", 1}};
  dm_.CacheCCLookUp(cards);
  bool orphan = false;
  for (const auto& [code, no] : cards) {
    EXPECT_NE(code, "old");
    if (no == 14) orphan = code.empty();
  }
  EXPECT_TRUE(orphan);
}

TEST_F(LookupsTest, NoBranchesAppendsNothing) {
  Shape("DELETE FROM BRANCH;\n");
  Connect();
  TStringIntList branches;
  dm_.GetBranchNames(branches);
  EXPECT_TRUE(branches.empty());
}

// A missing table reaches the caller as a database error naming it. The misc transaction and query
// are closed, so later lookups and connects on the same module still work.
TEST_F(LookupsTest, MissingTableReachesTheCallerAndLeavesNothingOpen) {
  Shape("DROP TABLE TABLEVERSION;\n");
  Connect();
  try {
    dm_.GetDBVersion();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("TABLEVERSION"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(dm_.trMisc.Active());
  EXPECT_FALSE(dm_.sqlMisc.Active());
  TStringIntList branches;
  dm_.GetBranchNames(branches);
  EXPECT_FALSE(branches.empty());
  EXPECT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
}

}  // namespace
}  // namespace iex::db
