/*
 * Adapts a windowed profile reader and a windowed booking reader, both built on the same
 * transaction and window limit, to the export row source interface. Opening the bookings first
 * closes the profile reader, so the account pass ends its cursor before the invoice pass begins.
 * Close ends both, and the destructor calls it as well.
 */
#include <algorithm>

#include "db/BookingWindows.h"
#include "db/ExportRowSources.h"
#include "db/ProfileWindows.h"

namespace iex::db {
namespace {

class TWindowedRows final : public TExportRowSource {
 public:
  TWindowedRows(TTransaction& tr, std::size_t windowLimit) : profiles_(tr, windowLimit), bookings_(tr, windowLimit) {}
  // Closing here ends any cursor still open when the source is dropped after an error.
  ~TWindowedRows() override { Close(); }

  void OpenProfiles(const TInvoiceFilter& filter) override { profiles_.Open(filter); }
  bool NextProfile(TProfileRow& row) override { return profiles_.Next(row); }
  void OpenBookings(const TInvoiceFilter& filter, bool newDestTable, bool isCCEncrypt) override {
    profiles_.Close();
    bookings_.Open(filter, newDestTable, isCCEncrypt);
  }
  bool NextBooking(TBookingRecord& record) override { return bookings_.Next(record); }
  long InvoicesWithoutKey() const override { return bookings_.InvoicesWithoutKey(); }
  void Close() noexcept override {
    profiles_.Close();
    bookings_.Close();
  }

 private:
  TProfileWindows profiles_;
  TBookingWindows bookings_;
};

}  // namespace

std::unique_ptr<TExportRowSource> MakeWindowedRows(TTransaction& trExport, std::size_t windowLimit) {
  return std::make_unique<TWindowedRows>(trExport, std::max(windowLimit, TWindow::kMaxList));
}

}  // namespace iex::db
