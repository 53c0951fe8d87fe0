/*
 * Hands out booking records one window at a time. Open builds the linked-row reader for the schema
 * and card setting and loads the travel types. Each Next hands out one record of the current
 * window and reads the next window once that one is used up. Reading a window runs the invoice
 * cursor, the booking parts, the linked rows and the assembly in that order, each step using the
 * one before.
 */
#include "db/BookingWindows.h"

#include <optional>

#include "db/BookingAssembly.h"
#include "db/BookingParts.h"
#include "db/InvoiceCursor.h"
#include "db/LinkedBookingRows.h"
#include "db/TravelTypes.h"

namespace iex::db {

struct TBookingWindows::State {
  explicit State(TTransaction& tr) : tr(tr), invoiceCursor(tr), bookingParts(tr) {}

  TTransaction& tr;
  TInvoiceCursor invoiceCursor;
  TBookingPartReader bookingParts;
  std::optional<TLinkedBookingRows> linked;  // its columns follow the schema and the card setting
  TTravelTypes travelTypes;

  TBookingWindow current;
  std::vector<TBookingRecord> ready;
  std::size_t next = 0;

  // Reads the next window's records into `ready`; false at the end.
  bool ReadWindow() {
    ready.clear();
    next = 0;
    if (!invoiceCursor.Next(current.invoices, current.window)) return false;
    bookingParts.Read(current, travelTypes);
    linked->Read(current);
    AssembleBookings(current, linked->Rows(), travelTypes, ready);
    return true;
  }
};

TBookingWindows::TBookingWindows(TTransaction& tr, std::size_t windowLimit) : s_(std::make_unique<State>(tr)) {
  s_->current.window.limit = windowLimit;
}
TBookingWindows::~TBookingWindows() { Close(); }

void TBookingWindows::Open(const TInvoiceFilter& filter, bool newDestTable, bool isCCEncrypt) {
  State& s = *s_;
  if (s.linked) s.linked->Close();
  s.linked.emplace(s.tr, newDestTable, isCCEncrypt);
  s.travelTypes.Load(s.tr);
  s.ready.clear();
  s.next = 0;
  s.invoiceCursor.Open(filter);
}

bool TBookingWindows::Next(TBookingRecord& record) {
  State& s = *s_;
  // This is a loop, not an if, because a window whose bookings all lack a linked row assembles
  // nothing, and then the next window is read.
  while (s.next == s.ready.size()) {
    if (!s.ReadWindow()) return false;
  }
  // Swapping hands over the record without a copy. The caller's previous record sits in `ready`
  // until the next window clears it.
  std::swap(record, s.ready[s.next++]);
  return true;
}

long TBookingWindows::InvoicesWithoutKey() const { return s_->invoiceCursor.WithoutKey(); }

void TBookingWindows::Close() noexcept {
  State& s = *s_;
  s.invoiceCursor.Close();
  s.bookingParts.Close();
  if (s.linked) s.linked->Close();
}

}  // namespace iex::db
