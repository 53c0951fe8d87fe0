/*
 * Reads, for one booking window, each linked table a booking line shows, and keeps the rows in
 * rows_ by key until the next window. Read runs fixed steps in order: the invoices' clients and
 * agents and the parts' vendors, then reservations with cards and destinations, then the sorted
 * booking list, then payments, segments and UDIDs. Each step builds a TKeySet from the window or
 * from rows an earlier step stored, then calls FetchRows with that step's relation reader. When a
 * reader follows the links, a rider callback fills a second table from the same rows, and the
 * separate read of that table is skipped. Close closes all eleven readers.
 */
#include "db/LinkedBookingRows.h"

#include <algorithm>

#include "db/BookingRelations.h"
#include "db/FetchRows.h"
#include "db/RowReaders.h"
#include "db/ValueReads.h"

namespace iex::db {
namespace {

// The lossy names go into a throwaway list, and the row keeps only whether any column lost
// characters.
TTextRow ReadTextRow(const TQuery& q, int col, const char* name) {
  TLossyColumns lossy;
  TTextRow r;
  r.text = ReadText(q, col, name, lossy);
  r.lossy = !lossy.empty();
  return r;
}

}  // namespace

TLinkedBookingRows::TLinkedBookingRows(TTransaction& tr, bool newDestTable, bool isCCEncrypt)
    : isCCEncrypt_(isCCEncrypt),
      clientReader_(tr, ClientRelation()),
      agentBookingReader_(tr, AgentBookingRelation()),
      agentReader_(tr, AgentRelation()),
      vendorReader_(tr, VendorRelation()),
      reservationReader_(tr, ReservationRelation(newDestTable)),
      cardReader_(tr, CardRelation(newDestTable)),
      destinationReader_(tr, DestinationRelation()),
      payDetailReader_(tr, PayDetailRelation(isCCEncrypt)),
      paymentReader_(tr, PaymentRelation(isCCEncrypt)),
      segmentReader_(tr, SegmentRelation()),
      udidReader_(tr, UdidRelation()) {
  // readCard reads this flag to decide whether the card row carries a destination column.
  rows_.newDestTable = newDestTable;
}

void TLinkedBookingRows::Read(const TBookingWindow& w) {
  // Profiles and reservations come first because they need no booking keys.
  ReadProfiles(w);
  ReadReservations(w);
  // Parts without a key are skipped. The sorted pairs let BookingKeys yield ascending keys and let
  // lower_bound find a part by its booking. Because pairs compare by part index second, a booking
  // shared by parts maps to its lowest-indexed part.
  partOfBooking_.clear();
  for (std::size_t i = 0; i < w.parts.size(); ++i)
    if (w.parts[i].key) partOfBooking_.emplace_back(*w.parts[i].key, i);
  std::sort(partOfBooking_.begin(), partOfBooking_.end());
  // Payments, segments and UDIDs take their keys from partOfBooking_, so they must run after it is
  // built.
  ReadPayments(w);
  ReadSegmentsAndUdids(w);
}

void TLinkedBookingRows::Close() noexcept {
  for (TRelationReader* r :
       {&clientReader_, &agentBookingReader_, &agentReader_, &vendorReader_, &reservationReader_, &cardReader_,
        &destinationReader_, &payDetailReader_, &paymentReader_, &segmentReader_, &udidReader_})
    r->Close();
}

// The invoices' clients and agents, the bookings' vendors.
void TLinkedBookingRows::ReadProfiles(const TBookingWindow& w) {
  TKeySet clientKeys;
  for (const TInvoicePart& i : w.invoices)
    if (i.client) clientKeys.Add(*i.client);
  FetchRows(clientReader_, std::move(clientKeys), w.window, true, rows_.clients,
            [](const TQuery& q, TClientRow& r, int32_t) {
              r.type = ReadText(q, 1, "PROFILETYPE_LINKCODE", r.lossy);
              r.interfaceId = ReadText(q, 2, "CLIENTINTERFACEID", r.lossy);
            });

  TKeySet agentBookingKeys;
  for (const TInvoicePart& i : w.invoices)
    for (const auto& link : {i.insideAgentBkg, i.outsideAgentBkg})
      if (link) agentBookingKeys.Add(*link);
  FetchRows(agentBookingReader_, std::move(agentBookingKeys), w.window, true, rows_.agentBookings,
            [](const TQuery& q, std::optional<int32_t>& agent, int32_t) { agent = ReadKey(q, 1); });
  // Agents take two hops. Only the agent-booking rows the previous fetch stored give agent keys,
  // and a row whose agent link is NULL adds none.
  TKeySet agentKeys;
  for (const TInvoicePart& i : w.invoices)
    for (const auto& link : {i.insideAgentBkg, i.outsideAgentBkg})
      if (link)
        if (const auto* agent = rows_.agentBookings.First(*link); agent && *agent) agentKeys.Add(**agent);
  FetchRows(agentReader_, std::move(agentKeys), w.window, true, rows_.agents,
            [](const TQuery& q, TTextRow& r, int32_t) { r = ReadTextRow(q, 1, "INTERFACEID"); });

  TKeySet vendorKeys;
  for (const TBookingPart& p : w.parts)
    if (p.vendor) vendorKeys.Add(*p.vendor);
  FetchRows(vendorReader_, std::move(vendorKeys), w.window, true, rows_.vendors,
            [](const TQuery& q, TVendorRow& r, int32_t) {
              r.airlineNo = ReadText(q, 1, "AIRLINENO", r.lossy);
              r.name = ReadText(q, 2, "NAME", r.lossy);
              r.interfaceId = ReadText(q, 3, "VENDORINTERFACEID", r.lossy);
            });
}

// The bookings' reservations, their cards and the cards' first destinations.
// Followed by links, the reservations bring their cards along; otherwise
// the cards are read by their own keys.
void TLinkedBookingRows::ReadReservations(const TBookingWindow& w) {
  // Both card paths share this reader: as a rider on the reservation rows the card columns start
  // at 4, and from the card table they start at 0. The destination sits in the next column only
  // when destinations are not in their own table.
  auto readCard = [&](const TQuery& q, TCardRow& r, int first) {
    const TTextRow number = ReadTextRow(q, first, "RESCARDNO");
    r.number = number.text;
    r.numberLossy = number.lossy;
    if (!rows_.newDestTable) {
      const TTextRow destination = ReadTextRow(q, first + 1, "DESTINATION");
      r.destination = destination.text;
      r.destinationLossy = destination.lossy;
    }
  };
  TKeySet reservationKeys;
  for (const TBookingPart& p : w.parts)
    if (p.reservation) reservationKeys.Add(*p.reservation);
  // Riders add cards while the reservations are read, so the table is emptied first. It is sealed
  // afterwards because rider rows arrive in reservation order, not card order.
  rows_.cards.Clear();
  const TFetchWay way = FetchRows(
      reservationReader_, std::move(reservationKeys), w.window, true, rows_.reservations,
      [](const TQuery& q, TReservationRow& r, int32_t) {
        r.card = ReadKey(q, 1);
        r.source = ReadText(q, 2, "SOURCEOFBOOKING", r.lossy);
        r.resDate = q.Field(3).AsDateTime();
      },
      [&](const TQuery& q) {
        if (const std::optional<int32_t> card = ReadKey(q, 4)) readCard(q, rows_.cards.Add(*card), 4);
      });
  rows_.cards.Seal();
  // When the links were followed, the cards already came with the reservations. Otherwise their
  // keys come from the reservation rows just stored.
  if (way != TFetchWay::Links)
    FetchRows(cardReader_, CardKeys(w), w.window, true, rows_.cards,
              [&](const TQuery& q, TCardRow& r, int32_t) { readCard(q, r, 0); });
  if (rows_.newDestTable) {
    // By the cards' keys, not their links: a card's destinations lie together on its index.
    // Rows without a number come last and are never the first destination.
    FetchRows(destinationReader_, CardKeys(w), w.window, false, rows_.destinations,
              [](const TQuery& q, TTextRow& r, int32_t) {
                // A row whose column 1 is NULL leaves r as constructed, with empty text and no
                // loss.
                if (!q.Field(1).IsNull()) r = ReadTextRow(q, 2, "DESTINATION");
              });
  }
}

// Only each reservation's first row gives its card, and reservations without a card add nothing.
// The reservations must be read before this is called.
TKeySet TLinkedBookingRows::CardKeys(const TBookingWindow& w) const {
  TKeySet keys;
  for (const TBookingPart& p : w.parts)
    if (p.reservation)
      if (const TReservationRow* r = rows_.reservations.First(*p.reservation); r && r->card) keys.Add(*r->card);
  return keys;
}

TKeySet TLinkedBookingRows::BookingKeys() const {
  TKeySet keys;
  // Keys come in ascending order because partOfBooking_ is sorted.
  for (const auto& [key, part] : partOfBooking_) keys.Add(key);
  return keys;
}

// The bookings' payment details and their payments. Followed by links, the
// details bring their payments along; otherwise the payments are read by
// their own keys.
void TLinkedBookingRows::ReadPayments(const TBookingWindow& w) {
  // The column positions are looked up from the first row of whichever statement is running. A
  // rider row lists the detail columns before the payment columns, so its positions differ from a
  // payment-table row.
  std::optional<TPaymentReader> paymentColumns;
  auto readPayment = [&](const TQuery& q, TPaymentRow& r) {
    if (!paymentColumns) paymentColumns.emplace(q, isCCEncrypt_);
    r = paymentColumns->Read(q);
  };
  rows_.payments.Clear();
  const TFetchWay way = FetchRows(
      payDetailReader_, BookingKeys(), w.window, w.uniqueBookings, rows_.payDetails,
      [](const TQuery& q, std::optional<int32_t>& payment, int32_t) { payment = ReadKey(q, 1); },
      [&](const TQuery& q) {
        if (const std::optional<int32_t> payment = ReadKey(q, 2)) readPayment(q, rows_.payments.Add(*payment));
      });
  rows_.payments.Seal();
  if (way == TFetchWay::Links) return;
  TKeySet paymentKeys;
  // Every detail row of a booking counts, not just its first, so a booking with two details asks
  // for both payments.
  for (const auto& [key, part] : partOfBooking_)
    for (const auto& [booking, payment] : rows_.payDetails.All(key))
      if (payment) paymentKeys.Add(*payment);
  // The payment table's statement has its own column layout, so the positions are looked up again.
  paymentColumns.reset();
  FetchRows(paymentReader_, std::move(paymentKeys), w.window, w.uniqueBookings, rows_.payments,
            [&](const TQuery& q, TPaymentRow& r, int32_t) { readPayment(q, r); });
}

void TLinkedBookingRows::ReadSegmentsAndUdids(const TBookingWindow& w) {
  std::optional<TSegmentReader> segmentColumns;
  FetchRows(segmentReader_, BookingKeys(), w.window, w.uniqueBookings, rows_.segments,
            [&](const TQuery& q, TSegmentRow& r, int32_t booking) {
              if (!segmentColumns) segmentColumns.emplace(q);
              // Amount errors in a segment name the invoice that owns the booking.
              r = segmentColumns->Read(q, "invoice " + InvoiceNumberOfBooking(w, booking));
            });
  std::optional<TUdidReader> udidColumns;
  FetchRows(udidReader_, BookingKeys(), w.window, w.uniqueBookings, rows_.udids,
            [&](const TQuery& q, TUdidRow& r, int32_t) {
              if (!udidColumns) udidColumns.emplace(q);
              r = udidColumns->Read(q);
            });
}

// Expects booking to be among partOfBooking_'s keys, and returns the invoice number of that
// booking's lowest-indexed part.
const std::string& TLinkedBookingRows::InvoiceNumberOfBooking(const TBookingWindow& w, int32_t booking) const {
  const auto it =
      std::lower_bound(partOfBooking_.begin(), partOfBooking_.end(), std::make_pair(booking, std::size_t{0}));
  return w.invoices[w.parts[it->second].invoice].invoiceNumber;
}

}  // namespace iex::db
