/*
 * Reads a window's booking rows into parts with one SELECT over the BOOKING columns. The SELECT is
 * limited either to a range of invoice keys or to a list of them. Each row keeps its invoice's
 * index in the window, its link keys, its own values read into the record, and its travel type's
 * rank for ordering. After the rows are read, the reader notes whether any two rows in the range
 * shared a booking key.
 */
#include "db/BookingParts.h"

#include <algorithm>
#include <string>

#include "db/Relation.h"
#include "db/ValueReads.h"

namespace iex::db {
namespace {

// The booking's columns, in the order the statement names them: a position
// and its name stay together.
enum TColumn : int {
  kInvoiceLink, kBookingNo, kVendorLink, kReservationLink, kTravelTypeLink, kSubmitTo, kPassengerName,
  kCalcBaseFare, kCommRate, kCommAmt, kStartingTicketNo, kConfirmNo, kDepartDate, kReturnDate, kEticketInd,
  kEndingTicketNo, kInterCode, kHighFare, kLowFare, kTax1, kTax2, kTax3, kTax4, kColumnCount
};
const char* const kColumnNames[kColumnCount] = {
    "INVOICE_LINKNO", "BOOKINGNO", "VENDOR_LINKNO", "RESERVATION_LINKNO", "TRAVELTYPE_LINKNO", "SUBMITTO_LINKCODE",
    "PASSENGERNAME", "CALCBASEFARE", "COMMRATE", "COMMAMT", "STARTINGTICKETNO", "CONFIRMNO", "DEPARTDATE",
    "RETURNDATE", "ETICKETIND", "ENDINGTICKETNO", "INTER_LINKCODE", "HIGHFARE", "LOWFARE", "TAX1AMT", "TAX2AMT",
    "TAX3AMT", "TAX4AMT"};

std::string BookingSelect() {
  std::string sql = "SELECT ";
  // For example, the first two columns give "SELECT B.INVOICE_LINKNO, B.BOOKINGNO", with the comma
  // placed before each name after the first.
  for (int c = 0; c < kColumnCount; ++c) sql += std::string(c ? ", B." : "B.") + kColumnNames[c];
  return sql + " FROM BOOKING B";
}

void ReadBooking(const TQuery& q, const std::string& where, TBookingRecord& r) {
  // Text reads add the names of lossy columns to the record's own list. Amount reads get the
  // invoice description `where` instead.
  auto text = [&](TColumn c) { return ReadText(q, c, kColumnNames[c], r.lossy); };
  auto amount = [&](TColumn c) { return ReadAmount(q, c, kColumnNames[c], where); };
  r.submitTo = text(kSubmitTo);
  r.passengerName = text(kPassengerName);
  r.calcBaseFare = amount(kCalcBaseFare);
  r.commRate = amount(kCommRate);
  r.commAmt = amount(kCommAmt);
  r.startingTicketNo = text(kStartingTicketNo);
  r.confirmNo = text(kConfirmNo);
  r.departDate = q.Field(kDepartDate).AsDateTime();
  r.returnDate = q.Field(kReturnDate).AsDateTime();
  r.eticketInd = ReadWholeOrNone(q, kEticketInd);
  r.ticketRange = ReadDifference(q, kStartingTicketNo, kEndingTicketNo);
  r.interCode = text(kInterCode);
  r.highFare = amount(kHighFare);
  r.lowFare = amount(kLowFare);
  r.tax1 = amount(kTax1);
  r.tax2 = amount(kTax2);
  r.tax3 = amount(kTax3);
  r.tax4 = amount(kTax4);
}

}  // namespace

TBookingPartReader::TBookingPartReader(TTransaction& tr) : range_(tr), list_(tr) {
  range_.SetSQL({BookingSelect(), "WHERE B.INVOICE_LINKNO BETWEEN :LO AND :HI"});
  list_.SetSQL({BookingSelect(), "WHERE B.INVOICE_LINKNO IN (" + ListParams(TWindow::kMaxList) + ")"});
}

void TBookingPartReader::Read(TBookingWindow& w, const TTravelTypes& travelTypes) {
  w.parts.clear();
  TQuery& q = w.window.list ? list_ : range_;
  BindWindow(q, w.window);
  q.ExecQuery();
  std::vector<std::optional<int32_t>> seen;
  for (; !q.Eof(); q.Next()) {
    const int32_t invoiceKey = q.Field(kInvoiceLink).AsInteger();
    const std::optional<int32_t> key = ReadKey(q, kBookingNo);
    // The key is recorded before the selection test, so rows in the range whose invoice was not
    // selected still count toward the uniqueness check.
    seen.push_back(key);
    const std::optional<std::size_t> invoice = w.window.IndexOf(invoiceKey);
    if (!invoice) continue;  // in the range, not selected
    TBookingPart& p = w.parts.emplace_back();
    p.invoice = *invoice;
    p.key = key;
    p.vendor = ReadKey(q, kVendorLink);
    p.reservation = ReadKey(q, kReservationLink);
    p.travelType = ReadKey(q, kTravelTypeLink);
    ReadBooking(q, "invoice " + w.invoices[p.invoice].invoiceNumber, p.record);
    // A booking without a number is exported as number 0.
    p.record.bookingNo = key.value_or(0);
    p.record.travelTypeNo = p.travelType;
    // When there is no type link, or the type is not found, typeRank stays at SIZE_MAX, so such
    // rows sort after ranked rows of the same key.
    if (p.travelType)
      if (const TTravelTypes::Type* type = travelTypes.Find(*p.travelType)) p.typeRank = type->rank;
  }
  q.Close();
  // Links from bookings that share a key would give their rows twice.
  std::sort(seen.begin(), seen.end());
  // Empty keys compare equal too. For example, keys {5, none, 5} sort to {none, 5, 5} and give
  // false, and so would two rows that both lack a key.
  w.uniqueBookings = std::adjacent_find(seen.begin(), seen.end()) == seen.end();
}

void TBookingPartReader::Close() noexcept {
  range_.Close();
  list_.Close();
}

}  // namespace iex::db
