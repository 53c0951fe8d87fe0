/*
 * Tests TDatabase, TTransaction and TQuery directly on a table holding each column type the export
 * reads. Added tables hold texts in foreign character sets and floating amounts. The parameter
 * false opens the file through the embedded engine, and true opens the same file through the
 * server; each instance skips when its engine is missing. SetUp connects db_ and starts tr_, and
 * q_ runs on tr_.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AgencyDb.h"
#include "DbWriter.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/DateValue.h"

namespace iex::db {
namespace {

// A table of every column type the export reads, on the embedded engine and
// through the server.
class QueryTest : public ::testing::TestWithParam<bool> {
 protected:
  // Built once. Row 1 holds a value in every column, row 2 is NULL everywhere but ID, and row 3
  // holds numeric text and an empty blob.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    if (!db::ClientLibraryAvailable()) return;
    path_ = dir_->File("types.fdb");
    auto w = test::CreateDb(path_);
    w->ExecuteScript(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(4), V VARCHAR(20), S SMALLINT, I INTEGER, "
        "B BIGINT, N NUMERIC(9,2), D DATE, TS TIMESTAMP, F DOUBLE PRECISION, BL BLOB SUB_TYPE 0, TX BLOB SUB_TYPE 1);\n");
    // One placeholder per column of T, in declaration order.
    tools::TDbWriter::Insert ins(*w, "INSERT INTO T VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    using tools::Value;
    // N is NUMERIC(9,2), so the -12345 written here reads back as -123.45. B holds 1 shifted left
    // 40 bits, 1099511627776, too large for AsInteger.
    ins.Run({int64_t{1}, std::string("ab"), std::string("caf\xE9"), int64_t{-7}, int64_t{42}, int64_t{1} << 40,
             int64_t{-12345}, tools::Date{EncodeDate(2014, 3, 7)}, tools::Timestamp{EncodeDate(2014, 3, 7) + 0.5},
             Value{}, tools::Bytes{std::string("\x00\x01\xFF", 3)}, tools::Bytes{"text blob"}});
    ins.Run({int64_t{2}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}});
    ins.Run({int64_t{3}, std::string("1"), std::string(" 17 "), int64_t{0}, int64_t{0}, int64_t{0}, int64_t{199},
             Value{}, Value{}, Value{}, tools::Bytes{""}, Value{}});
    w->Commit();
    w.reset();
    // Texts in other character sets than the code page's, and amounts of
    // other numeric types; written as UTF-8 for the engine to store.
    auto u = test::OpenDb(path_, "UTF8");
    u->ExecuteScript(
        "CREATE TABLE CS (U CHAR(5) CHARACTER SET UTF8, W CHAR(5) CHARACTER SET WIN1251, "
        "L VARCHAR(5) CHARACTER SET ISO8859_1, N2 NUMERIC(15,2), N4 NUMERIC(15,4), F DOUBLE PRECISION, I INTEGER);\n"
        "INSERT INTO CS VALUES ('é', 'жж', 'ü', 123.45, -0.00505, -0.125, 12345);\n"
        // Amounts typed into floating columns: their binary values lie just above or below the decimals.
        "CREATE TABLE FL (N INTEGER, D DOUBLE PRECISION, S FLOAT);\n"
        "INSERT INTO FL VALUES (1, 1.115, 1.115);\n"
        "INSERT INTO FL VALUES (2, -2.675, -2.675);\n"
        "INSERT INTO FL VALUES (3, 0.615, 0.615);\n"
        "INSERT INTO FL VALUES (4, 1.005, 1.005);\n"
        "INSERT INTO FL VALUES (5, 0.285, 0.285);\n"
        "INSERT INTO FL VALUES (6, 21474836.47, 0.125);\n"
        "INSERT INTO FL VALUES (7, 1e-9, -0.004);\n"
        // Amounts far below a cent, whose shortest form is scientific, and halves.
        "CREATE TABLE TINY (N INTEGER, D DOUBLE PRECISION, S FLOAT, H INTEGER);\n"
        "INSERT INTO TINY VALUES (1, 0.1e0 + 0.2e0 - 0.3e0, 5.55e-17, 0);\n"
        "INSERT INTO TINY VALUES (2, 0.0005, 0.0005, 0);\n"
        "INSERT INTO TINY VALUES (3, 0.0009, 0.0009, 0);\n"
        "INSERT INTO TINY VALUES (4, 6e-05, 6e-05, 0);\n"
        "INSERT INTO TINY VALUES (5, 5e-09, 5e-09, 0);\n"
        "INSERT INTO TINY VALUES (6, -5e-09, -5e-09, 0);\n"
        "INSERT INTO TINY VALUES (7, -0.0009, -0.0009, 0);\n"
        "INSERT INTO TINY VALUES (8, 0.005, 0.005, 1);\n"
        "INSERT INTO TINY VALUES (9, -0.005, -0.005, -1);\n"
        "INSERT INTO TINY VALUES (10, 0.05, 0.05, 5);\n"
        "INSERT INTO TINY VALUES (11, 0.0049, 0.0049, 0);\n");
    u.reset();
    // Opens the file to any account, so a server process running under another user can attach to
    // it.
    chmod(path_.c_str(), 0666);
  }
  static void TearDownTestSuite() { delete dir_; }

  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    if (GetParam()) {
      if (test::ServerHost().empty()) GTEST_SKIP() << "no Firebird server (IEX_FB_HOST) for this run";
      db_.DatabaseNameUtf8 = test::RemotePath(path_);
      db_.Params = {"USER_NAME=SYSDBA", "PASSWORD=" + test::ServerPassword()};
    } else {
      IEX_SKIP_WITHOUT_EMBEDDED_ENGINE();
      db_.DatabaseNameUtf8 = path_;
      // The embedded engine is given the password x rather than the server's password.
      db_.Params = {"USER_NAME=SYSDBA", "PASSWORD=x"};
    }
    db_.Connect();
    tr_.StartTransaction();
  }

  void Select(const std::string& where) {
    // ALIASED reads V again under another name, to check lookup by alias.
    q_.SetSQL({"SELECT ID, C, V, S, I, B, N, D, TS, F, BL, TX, V AS ALIASED", "FROM T", where});
    q_.ExecQuery();
  }

  static test::TempDir* dir_;
  static std::string path_;
  TDatabase db_;
  TTransaction tr_{db_};
  TQuery q_{tr_};
};

test::TempDir* QueryTest::dir_ = nullptr;
std::string QueryTest::path_;

TEST_P(QueryTest, ReadsValuesByNameAndPosition) {
  Select("WHERE ID = 1");
  ASSERT_FALSE(q_.Eof());
  EXPECT_EQ(q_.FieldByName("c").AsString(), "ab  ");  // CHAR keeps its blanks
  EXPECT_EQ(q_.FieldByName("V").AsString(), "caf\xE9");
  EXPECT_EQ(q_.FieldByName("ALIASED").AsString(), "caf\xE9");
  EXPECT_EQ(q_.Field(3).AsInteger(), -7);
  EXPECT_EQ(q_.FieldByName("I").AsString(), "42");
  EXPECT_EQ(q_.FieldByName("B").AsString(), "1099511627776");
  EXPECT_THROW(q_.FieldByName("B").AsInteger(), EConvertError);
  EXPECT_EQ(q_.FieldByName("N").AsString(), "-123.45");
  // AsInteger drops the fraction: -123.45 gives -123.
  EXPECT_EQ(q_.FieldByName("N").AsInteger(), -123);
  EXPECT_DOUBLE_EQ(q_.FieldByName("N").AsFloat(), -123.45);
  EXPECT_DOUBLE_EQ(q_.FieldByName("D").AsDateTime(), EncodeDate(2014, 3, 7));
  EXPECT_DOUBLE_EQ(q_.FieldByName("TS").AsDateTime(), EncodeDate(2014, 3, 7) + 0.5);
  EXPECT_EQ(q_.FieldByName("BL").AsBytes(), std::string("\x00\x01\xFF", 3));
  EXPECT_EQ(q_.FieldByName("TX").AsString(), "text blob");
  EXPECT_TRUE(q_.FieldByName("F").IsNull());
  // An unknown column name throws EMvError, distinct from the EConvertError of a bad conversion.
  EXPECT_THROW(q_.FieldByName("NOPE"), EMvError);
  q_.Next();
  EXPECT_TRUE(q_.Eof());
}

TEST_P(QueryTest, NullReadsAsEmptyZeroAndDateZero) {
  Select("WHERE ID = 2");
  ASSERT_FALSE(q_.Eof());
  // Every nullable column of row 2 reads as NULL, empty text and empty bytes.
  for (const char* name : {"C", "V", "S", "I", "B", "N", "D", "TS", "F", "BL", "TX"}) {
    EXPECT_TRUE(q_.FieldByName(name).IsNull()) << name;
    EXPECT_EQ(q_.FieldByName(name).AsString(), "") << name;
    EXPECT_EQ(q_.FieldByName(name).AsBytes(), "") << name;
  }
  EXPECT_EQ(q_.FieldByName("I").AsInteger(), 0);
  EXPECT_EQ(q_.FieldByName("C").AsInteger(), 0);
  // NULL reads as 0 for both integer and date access.
  EXPECT_EQ(q_.FieldByName("D").AsDateTime(), 0);
}

TEST_P(QueryTest, TextAsIntegerOnlyWhenItIsOne) {
  Select("WHERE ID = 3");
  EXPECT_EQ(q_.FieldByName("C").AsInteger(), 1);
  // Blanks around the digits are accepted, so " 17 " converts; a CHAR(4) holding "1" converts as
  // well.
  EXPECT_EQ(q_.FieldByName("V").AsInteger(), 17);
  EXPECT_EQ(q_.FieldByName("N").AsString(), "1.99");
  EXPECT_EQ(q_.FieldByName("BL").AsBytes(), "");
  Select("WHERE ID = 1");
  // Row 1's V is not a number, so its conversion throws.
  EXPECT_THROW(q_.FieldByName("V").AsInteger(), EConvertError);
}

TEST_P(QueryTest, NamedParameterIsBoundAndReused) {
  // :ID and :id bind as one parameter. Running before it is bound throws. With 3 the statement
  // matches ID 3 or 103; with 99 it matches neither 99 nor 199, so the result is empty.
  q_.SetSQL({"SELECT V FROM T", "WHERE ID = :ID OR ID = :id + 100"});
  EXPECT_THROW(q_.ExecQuery(), EMvError);
  for (int id : {1, 3, 99}) {
    q_.SetParamInteger("ID", id);
    q_.ExecQuery();
    EXPECT_EQ(q_.Eof(), id == 99);
    q_.Close();
  }
}

TEST_P(QueryTest, EmptyResultIsAtEndAtOnceAndLinesJoinWithBreaks) {
  q_.SetSQL({"SELECT ID", "FROM T", "WHERE ID < 0"});
  // SQLText joins the given lines with newlines and adds none at the end.
  EXPECT_EQ(q_.SQLText(), "SELECT ID\nFROM T\nWHERE ID < 0");
  q_.ExecQuery();
  EXPECT_TRUE(q_.Eof());
  // An empty result reads its fields as NULL instead of throwing.
  EXPECT_TRUE(q_.FieldByName("ID").IsNull());
}

// A second transaction on the same connection counts and commits while q_'s cursor on tr_ stays
// open. Starting tr_ again while it is active throws.
TEST_P(QueryTest, TwoTransactionsOnOneConnection) {
  TTransaction other(db_);
  TQuery q2(other);
  Select("");
  other.StartTransaction();
  q2.SetSQL({"SELECT COUNT(*) FROM T"});
  q2.ExecQuery();
  EXPECT_EQ(q2.Field(0).AsInteger(), 3);
  q2.Close();
  other.Commit();
  EXPECT_FALSE(other.Active());
  int rows = 0;
  for (; !q_.Eof(); q_.Next()) ++rows;
  EXPECT_EQ(rows, 3);
  EXPECT_THROW(tr_.StartTransaction(), EMvError);
}

TEST_P(QueryTest, ServerErrorsCarryTextAndSqlCode) {
  q_.SetSQL({"SELECT NOPE FROM T"});
  try {
    q_.ExecQuery();
    FAIL();
  } catch (const EDatabaseError& e) {
    // The server's SQL code and message both reach the exception; the query is inactive afterwards
    // and can be reused at once.
    EXPECT_EQ(e.SQLCode(), -206);
    EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(q_.Active());
  q_.SetSQL({"SELECT ID FROM T"});
  q_.ExecQuery();
  EXPECT_FALSE(q_.Eof());
}

TEST_P(QueryTest, DisconnectEndsTransactionsAndQueries) {
  Select("");
  // Disconnecting ends the transaction and the query with it. They are restarted in dependency
  // order: connect, start, select.
  db_.SetConnected(false);
  EXPECT_FALSE(db_.Connected());
  EXPECT_FALSE(tr_.Active());
  EXPECT_FALSE(q_.Active());
  db_.Connect();
  tr_.StartTransaction();
  Select("WHERE ID = 3");
  EXPECT_EQ(q_.FieldByName("V").AsString(), " 17 ");
}

TEST_P(QueryTest, TextComesInTheCodePageAndCharactersStayWhole) {
  q_.SetSQL({"SELECT U, W, L FROM CS"});
  q_.ExecQuery();
  long lost = 0;
  // AsText converts to the code page and adds unconvertible characters to *lost without resetting
  // it. The two Cyrillic letters make it 2, and the convertible "ü" leaves it at 2.
  EXPECT_EQ(q_.FieldByName("U").AsText(&lost), "\xe9    ");  // five characters, not twenty bytes
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(q_.FieldByName("W").AsText(&lost), "??   ");  // Cyrillic has no byte in Windows-1252
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(q_.FieldByName("L").AsText(&lost), "\xfc");
  EXPECT_EQ(lost, 2);
}

// AsHundredths scales by the column's type: 123.45 gives 12345, -0.00505 gives -0.505 rounded to
// -1, and -0.125 gives -12.5 rounded to -13. An integer column is taken as hundredths already, and
// NULL gives 0.
TEST_P(QueryTest, AmountsOfEveryNumericTypeAsHundredths) {
  q_.SetSQL({"SELECT N2, N4, F, I, CAST(NULL AS INTEGER) Z FROM CS"});
  q_.ExecQuery();
  EXPECT_EQ(q_.FieldByName("N2").AsHundredths(), 12345);
  EXPECT_EQ(q_.FieldByName("N4").AsHundredths(), -1) << "-0.505 hundredths rounds half away from zero";
  EXPECT_EQ(q_.FieldByName("F").AsHundredths(), -13);
  EXPECT_EQ(q_.FieldByName("I").AsHundredths(), 12345) << "a whole-number column holds hundredths";
  EXPECT_EQ(q_.FieldByName("Z").AsHundredths(), 0);
}

// The decimal the value was typed as is rounded half away from zero, not
// the binary value's product with 100.
TEST_P(QueryTest, FloatingAmountsRoundTheDecimalTheyWereTypedAs) {
  // Rows 1–5 give 112, -268, 62, 101 and 29, as their decimals round, whatever side of them the
  // binary value lies. In row 6, 21474836.47 gives 2147483647 and FLOAT 0.125 gives 13. In row 7,
  // 1e-9 and -0.004 both give 0.
  q_.SetSQL({"SELECT D, S FROM FL ORDER BY N"});
  q_.ExecQuery();
  const int64_t expected[][2] = {{112, 112}, {-268, -268}, {62, 62}, {101, 101}, {29, 29}, {2147483647, 13}, {0, 0}};
  for (const auto& e : expected) {
    ASSERT_FALSE(q_.Eof());
    EXPECT_EQ(q_.FieldByName("D").AsHundredths(), e[0]) << q_.FieldByName("D").AsString();
    EXPECT_EQ(q_.FieldByName("S").AsHundredths(), e[1]) << q_.FieldByName("S").AsString();
    q_.Next();
  }
}

// Leftovers of floating arithmetic and fractions of a cent are nothing,
// whether their shortest form is scientific or not; a half still rounds
// away from zero.
TEST_P(QueryTest, FloatingAmountsFarBelowACentAreNothing) {
  // H holds each row's expected hundredths: 0.005 gives 1, -0.005 gives -1 and 0.05 gives 5. Every
  // other row, including 0.0049, gives 0.
  q_.SetSQL({"SELECT D, S, H FROM TINY ORDER BY N"});
  q_.ExecQuery();
  int rows = 0;
  for (; !q_.Eof(); q_.Next(), ++rows) {
    const int64_t expected = q_.FieldByName("H").AsInteger();
    EXPECT_EQ(q_.FieldByName("D").AsHundredths(), expected) << "DOUBLE " << q_.FieldByName("D").AsString();
    EXPECT_EQ(q_.FieldByName("S").AsHundredths(), expected) << "FLOAT " << q_.FieldByName("S").AsString();
  }
  // The row count guards against the loop passing by reading nothing.
  EXPECT_EQ(rows, 11);
}

// Names the two instances Embedded and Server after their parameter.
INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Embedded"; });

}  // namespace
}  // namespace iex::db
