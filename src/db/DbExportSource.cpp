#include "db/DbExportSource.h"

#include <optional>

#include "db/ExportQueries.h"
#include "db/ExportRowSources.h"
#include "platform/Error.h"

namespace iex::db {

TDbExportSource::TDbExportSource(TdmMain& dm, TRowSourceFactory rows)
    : dm_(dm), makeRows_(rows ? std::move(rows) : TRowSourceFactory([](TTransaction& tr) { return MakeWindowedRows(tr); })) {}

TDbExportSource::~TDbExportSource() { rows_.reset(); }

TSchemaVersion TDbExportSource::SchemaVersion() {
  dm_.GetDBVersion();
  return {dm_.DBVersion, dm_.NewDestTable};
}

TCardSettings TDbExportSource::CardSettings() { return {dm_.ReadCCKeySetting(), dm_.ReadCCEncryptSetting()}; }

TStringIntList TDbExportSource::CardTypes() {
  TStringIntList list;
  dm_.CacheCCLookUp(list);
  return list;
}

long TDbExportSource::CountInvoices(const TInvoiceFilter& filter) { return dm_.CountInvoices(filter); }

void TDbExportSource::BeginExport() {
  // Read-only and a snapshot, said rather than left to the server's
  // defaults: both files show the database as it was at this moment,
  // whatever others commit meanwhile, and the export writes nothing.
  dm_.trExport.StartTransaction(TTransactionMode::ReadOnlySnapshot);
  rows_ = makeRows_(dm_.trExport);
}

void TDbExportSource::CommitExport() {
  if (rows_) rows_->Close();
  dm_.trExport.Commit();
}

void TDbExportSource::RollbackExport() noexcept {
  if (rows_) rows_->Close();
  try {
    if (dm_.trExport.Active()) dm_.trExport.Rollback();
  } catch (...) {
    // A lost connection cannot roll back; the server does it.
  }
}

bool TDbExportSource::ExportActive() const { return dm_.trExport.Active(); }

TExportRowSource& TDbExportSource::Rows() {
  if (!rows_) throw EMvError("The export transaction is not active.");
  return *rows_;
}

void TDbExportSource::ReadInvoiceKeys(const TInvoiceFilter& filter, const std::function<void(int32_t)>& take) {
  // In key order by the key's index; a repeated key (a table without its
  // primary key) is dropped here, where the engine would sort them all.
  SqlLines lines{"SELECT I.INVOICENO FROM INVOICE I"};
  AddFilters(lines, filter);
  lines.push_back(filter.Empty() ? "WHERE" : "AND");
  // Only invoices that give lines: one that has none yet is sent once it has.
  lines.push_back("I.INVOICENO IS NOT NULL AND EXISTS (SELECT 1 FROM BOOKING B WHERE B.INVOICE_LINKNO = I.INVOICENO)");
  lines.push_back("ORDER BY 1");
  TQuery keys(dm_.trExport);
  keys.SetSQL(lines);
  std::optional<int32_t> last;
  for (keys.ExecQuery(); !keys.Eof(); keys.Next()) {
    const int32_t key = keys.Field(0).AsInteger();
    if (key != last) take(key);
    last = key;
  }
}

void TDbExportSource::Cancel() noexcept { dm_.ZAMDatabase.CancelOperation(); }

void TDbExportSource::Abort() noexcept { dm_.ZAMDatabase.AbortConnection(); }

}  // namespace iex::db
