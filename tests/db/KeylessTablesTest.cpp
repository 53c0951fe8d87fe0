// The windowed reader over tables without their primary keys: invoice rows
// without a key, and keys held more than once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AgencyDb.h"
#include "DbWriter.h"
#include "OddRows.h"
#include "StatedQueries.h"
#include "db/DataModule.h"
#include "db/DbExportSource.h"
#include "db/ExportRowSources.h"

namespace iex::db {
namespace {

class KeylessTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    if (!db::ClientLibraryAvailable()) return;
    tools::AgencyOptions o;
    o.invoices = 120;
    path_ = test::MakeAgencyDb(*dir_, "keyless.fdb", o);
    auto w = test::OpenDb(path_);
    w->ExecuteScript(test::OddKeysScript());
    w->ExecuteScript(test::KeylessTablesScript());
  }
  static void TearDownTestSuite() { delete dir_; }
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    ASSERT_TRUE(dm_.ConnectToDB(test::DbName(path_), "SYSDBA", test::DbPassword()));
  }

  // The invoice number and passenger name each exported booking shows, by booking key.
  std::map<int32_t, std::string> Bookings(std::size_t windowLimit) {
    return Bookings([windowLimit](TTransaction& tr) { return MakeWindowedRows(tr, windowLimit); });
  }
  std::map<int32_t, std::string> Bookings(const TRowSourceFactory& rowSource) {
    TDbExportSource source(dm_, rowSource);
    const TSchemaVersion version = source.SchemaVersion();
    source.BeginExport();
    TExportRowSource& rows = source.Rows();
    rows.OpenBookings({}, version.newDestTable, false);
    std::map<int32_t, std::string> shown;
    TBookingRecord b;
    while (rows.NextBooking(b)) {
      EXPECT_TRUE(shown.emplace(b.bookingNo, b.invoiceNumber + " " + b.passengerName).second)
          << "booking " << b.bookingNo << " written twice";
    }
    withoutKey_ = rows.InvoicesWithoutKey();
    source.CommitExport();
    return shown;
  }

  static test::TempDir* dir_;
  static std::string path_;
  TdmMain dm_;
  long withoutKey_ = -1;
};

test::TempDir* KeylessTablesTest::dir_ = nullptr;
std::string KeylessTablesTest::path_;

// Read as 0, the row without a key came just before invoice 0 and stood for
// it: invoice 0's bookings showed the keyless row's number.
TEST_F(KeylessTablesTest, ARowWithoutAKeyIsNoInvoiceAndIsCounted) {
  const auto shown = Bookings(TWindow::kDefaultLimit);
  for (const int32_t booking : {990041, 990042}) {
    ASSERT_TRUE(shown.count(booking)) << booking;
    EXPECT_EQ(shown.at(booking), "990004 ZERO/" + std::to_string(booking));
  }
  for (const auto& [booking, line] : shown) EXPECT_NE(line.rfind("990005 ", 0), 0u) << booking;
  EXPECT_EQ(withoutKey_, 1);
}

// Every invoice's row is there twice: windows of 32 keys end between two
// rows of a key unless they end where the key changes, and the next window
// then gives that invoice's bookings again.
TEST_F(KeylessTablesTest, AKeysRowsAreOneInvoiceWhateverTheWindows) {
  const auto whole = Bookings(TWindow::kDefaultLimit);
  EXPECT_GT(whole.size(), 100u);
  EXPECT_EQ(Bookings(TWindow::kMaxList), whole);
}

// Two rows of one booking key: the one the ordered statement gives first
// stands for it, by the category (NULL first) and then the travel type's
// name, not the one the table happens to give first.
TEST_F(KeylessTablesTest, ABookingKeyHeldTwiceShowsItsFirstRowInTheStatedOrder) {
  const auto shown = Bookings(TWindow::kDefaultLimit);
  ASSERT_TRUE(shown.count(990044) && shown.count(990045));
  EXPECT_EQ(shown.at(990044), "990004 EARLIER/NAME") << "Aa tour before Yy tour";
  EXPECT_EQ(shown.at(990045), "990004 NULL/CATEGORY") << "no category before category 0";
}

// The three above as the statements the system states give them.
TEST_F(KeylessTablesTest, WindowedRowsGiveWhatTheStatedStatementsGive) {
  const auto stated = Bookings(MakeStatedQueryRows);
  EXPECT_EQ(Bookings(TWindow::kDefaultLimit), stated);
  EXPECT_EQ(Bookings(TWindow::kMaxList), stated);
}

}  // namespace
}  // namespace iex::db
