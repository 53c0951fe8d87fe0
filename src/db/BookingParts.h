#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "db/InvoiceCursor.h"
#include "db/Query.h"
#include "db/TravelTypes.h"
#include "db/Window.h"
#include "export/ExportRows.h"

namespace iex::db {

// A booking row of a window with its links, before the linked rows are read.
struct TBookingPart {
  std::size_t invoice = 0;  // in the window's invoices
  std::optional<int32_t> key, vendor, reservation, travelType;
  std::size_t typeRank = SIZE_MAX;  // of its travel type, which orders rows of one booking key
  TBookingRecord record;            // the booking's own values
};

// One window: its invoices and their booking rows.
struct TBookingWindow {
  std::vector<TInvoicePart> invoices;
  TWindow window;
  std::vector<TBookingPart> parts;
  bool uniqueBookings = true;  // no two booking rows share a key: links give each linked row once
};

// The statements that read a window's booking rows, by range or by list.
class TBookingPartReader {
 public:
  explicit TBookingPartReader(TTransaction& tr);
  // Reads the rows of the window's invoices into `w.parts`.
  void Read(TBookingWindow& w, const TTravelTypes& travelTypes);
  void Close() noexcept;

 private:
  TQuery range_, list_;
};

}  // namespace iex::db
