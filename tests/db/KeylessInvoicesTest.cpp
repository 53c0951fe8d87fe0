// The windowed reader over an invoice table without its primary key: rows
// without a key, and keys held more than once.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AgencyDb.h"
#include "DbWriter.h"
#include "OddRows.h"
#include "db/DataModule.h"
#include "db/DbExportSource.h"
#include "db/ExportRowSources.h"

namespace iex::db {
namespace {

class KeylessInvoicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    if (!db::ClientLibraryAvailable()) return;
    tools::AgencyOptions o;
    o.invoices = 120;
    path_ = test::MakeAgencyDb(*dir_, "keyless.fdb", o);
    auto w = tools::TDbWriter::Open(path_);
    w->ExecuteScript(test::OddKeysScript());
    w->ExecuteScript(test::KeylessInvoicesScript());
  }
  static void TearDownTestSuite() { delete dir_; }
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    ASSERT_TRUE(dm_.ConnectToDB(path_, "SYSDBA", "x"));
  }

  // The invoice number each exported booking shows, by booking key.
  std::map<int32_t, std::set<std::string>> Bookings(std::size_t windowLimit) {
    TDbExportSource source(dm_, [windowLimit](TTransaction& tr) { return MakeWindowedRows(tr, windowLimit); });
    const TSchemaVersion version = source.SchemaVersion();
    source.BeginExport();
    TExportRowSource& rows = source.Rows();
    rows.OpenBookings({}, version.newDestTable, false);
    std::map<int32_t, std::set<std::string>> numbers;
    TBookingRecord b;
    while (rows.NextBooking(b)) {
      EXPECT_TRUE(numbers[b.bookingNo].insert(b.invoiceNumber).second) << "booking " << b.bookingNo << " written twice";
    }
    withoutKey_ = rows.InvoicesWithoutKey();
    source.CommitExport();
    return numbers;
  }

  static test::TempDir* dir_;
  static std::string path_;
  TdmMain dm_;
  long withoutKey_ = -1;
};

test::TempDir* KeylessInvoicesTest::dir_ = nullptr;
std::string KeylessInvoicesTest::path_;

// Read as 0, the row without a key came just before invoice 0 and stood for
// it: invoice 0's bookings showed the keyless row's number.
TEST_F(KeylessInvoicesTest, ARowWithoutAKeyIsNoInvoiceAndIsCounted) {
  const auto numbers = Bookings(TWindow::kDefaultLimit);
  for (const int32_t booking : {990041, 990042}) {
    ASSERT_TRUE(numbers.count(booking)) << booking;
    EXPECT_EQ(numbers.at(booking), std::set<std::string>{"990004"}) << booking;
  }
  for (const auto& [booking, shown] : numbers) EXPECT_FALSE(shown.count("990005")) << booking;
  EXPECT_EQ(withoutKey_, 1);
}

// Every invoice's row is there twice: windows of 32 keys end between two
// rows of a key unless they end where the key changes, and the next window
// then gives that invoice's bookings again.
TEST_F(KeylessInvoicesTest, AKeysRowsAreOneInvoiceWhateverTheWindows) {
  const auto whole = Bookings(TWindow::kDefaultLimit);
  EXPECT_GT(whole.size(), 100u);
  EXPECT_EQ(Bookings(TWindow::kMaxList), whole);
}

}  // namespace
}  // namespace iex::db
