#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/BookingParts.h"
#include "db/KeyedRows.h"
#include "db/Relation.h"
#include "export/ExportRows.h"

namespace iex::db {

// The values of linked rows a booking line shows, with the columns that
// lost characters to the code page.
struct TClientRow {
  std::string type, interfaceId;
  TLossyColumns lossy;
};
struct TVendorRow {
  std::string airlineNo, name, interfaceId;
  TLossyColumns lossy;
};
struct TTextRow {  // an agent's identifier, a card's first destination
  std::string text;
  bool lossy = false;
};
struct TReservationRow {
  std::optional<int32_t> card;
  std::string source;
  double resDate = 0;
  TLossyColumns lossy;
};
struct TCardRow {
  std::string number, destination;  // the destination where the card holds it
  bool numberLossy = false, destinationLossy = false;
};

// The rows a window's bookings link to, found by key.
struct TLinkedRows {
  bool newDestTable = false;  // destinations in their own table, not on the card
  TKeyedRows<TClientRow> clients;
  TKeyedRows<std::optional<int32_t>> agentBookings;  // the agent's profile
  TKeyedRows<TTextRow> agents;
  TKeyedRows<TVendorRow> vendors;
  TKeyedRows<TReservationRow> reservations;
  TKeyedRows<TCardRow> cards;
  TKeyedRows<TTextRow> destinations;              // by card
  TKeyedRows<std::optional<int32_t>> payDetails;  // by booking: the payment
  TKeyedRows<TPaymentRow> payments;
  TKeyedRows<TSegmentRow> segments;  // by booking
  TKeyedRows<TUdidRow> udids;        // by booking
};

// Reads the linked rows of a window table by table, for the keys the
// window needs; they stay until the next window is read.
class TLinkedBookingRows {
 public:
  TLinkedBookingRows(TTransaction& tr, bool newDestTable, bool isCCEncrypt);
  void Read(const TBookingWindow& w);
  void Close() noexcept;
  const TLinkedRows& Rows() const { return rows_; }

 private:
  void ReadProfiles(const TBookingWindow& w);
  void ReadReservations(const TBookingWindow& w);
  void ReadPayments(const TBookingWindow& w);
  void ReadSegmentsAndUdids(const TBookingWindow& w);
  TKeySet CardKeys(const TBookingWindow& w) const;
  TKeySet BookingKeys() const;
  const std::string& InvoiceNumberOfBooking(const TBookingWindow& w, int32_t booking) const;

  TLinkedRows rows_;
  bool isCCEncrypt_;
  TRelationReader clientReader_, agentBookingReader_, agentReader_, vendorReader_, reservationReader_, cardReader_,
      destinationReader_, payDetailReader_, paymentReader_, segmentReader_, udidReader_;
  std::vector<std::pair<int32_t, std::size_t>> partOfBooking_;  // booking key, part: names the invoice in errors
};

}  // namespace iex::db
