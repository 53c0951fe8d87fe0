// The export's transaction: a read-only snapshot of the database, whatever
// the server's defaults are.
#include <gtest/gtest.h>

#include "AgencyDb.h"
#include "DbWriter.h"
#include "OddRows.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "db/DbExportSource.h"
#include "db/Query.h"

namespace iex::db {
namespace {

// Counts through whichever transaction it is given. The same query then shows what the export's
// snapshot sees and what a later transaction sees.
int32_t CountInvoiceRows(TTransaction& tr) {
  TQuery q(tr);
  q.SetSQL({"SELECT COUNT(*) FROM INVOICE"});
  q.ExecQuery();
  return q.Field(0).AsInteger();
}

TEST(ExportTransaction, IsAReadOnlySnapshot) {
  IEX_SKIP_WITHOUT_DATABASE();
  test::TempDir dir;
  tools::AgencyOptions o;
  o.invoices = 20;
  const std::string path = test::MakeAgencyDb(dir, "agency.fdb", o);
  TdmMain dm;
  ASSERT_TRUE(dm.ConnectToDB(test::DbName(path), "SYSDBA", test::DbPassword()));
  TDbExportSource source(dm);
  source.BeginExport();
  const int32_t before = CountInvoiceRows(dm.trExport);

  TQuery write(dm.trExport);
  // EXECUTE BLOCK with SUSPEND makes the update a selectable statement, so ExecQuery can submit
  // it.
  write.SetSQL({"EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN",
                "UPDATE INVOICE SET INVOICEGROUP = 'CHANGED'; N = ROW_COUNT; SUSPEND; END"});
  std::string refused;
  try {
    write.ExecQuery();
  } catch (const EDatabaseError& e) {
    refused = e.what();
  }
  write.Close();
  // Whatever the server's defaults are, the export's transaction must refuse the write with a
  // read-only error.
  EXPECT_NE(refused.find("read-only"), std::string::npos) << "the export's transaction wrote: " << refused;

  // Committed by another connection after the export began: not in its rows.
  {
    auto other = test::OpenDb(path);
    other->Execute(test::HandMadeInvoice("990001", "990001", "2024-06-01"));
    other->Commit();
  }
  // A row committed elsewhere after BeginExport stays invisible to the export's snapshot.
  EXPECT_EQ(CountInvoiceRows(dm.trExport), before);
  source.RollbackExport();
  TTransaction later(dm.ZAMDatabase);
  later.StartTransaction();
  // A transaction started after the rollback sees the extra invoice, proving the row really was
  // committed.
  EXPECT_EQ(CountInvoiceRows(later), before + 1);
}

}  // namespace
}  // namespace iex::db
