#include "db/BookingRelations.h"

#include <string>

namespace iex::db {
namespace {

// One join serves both agent bookings, since a row matches either the inside or the outside link.
// This lets the agent-booking relation and the agent relation each reach both of them.
const std::string kAgentBookingLinks =
    "LEFT JOIN AGENTBKG A ON A.AGENTBKGNO = I.FIRSTINSIDEAGENTBKG_LINKNO OR A.AGENTBKGNO = I.FIRSTOUTSIDEAGENTBKG_LINKNO";
const std::string kReservationLinks = "LEFT JOIN RESCARDRESERVATION R ON R.RESERVATIONNO = B.RESERVATION_LINKNO";
const std::string kPayDetailLinks = "LEFT JOIN PAYDTL PD ON PD.BOOKING_LINKNO = B.BOOKINGNO";
const std::string kPaymentLinks = "LEFT JOIN PAYMENT PY ON PY.PAYMENTNO = PD.PAYMENT_LINKNO";

// With the destination table, the card row carries no destination. Without it, DESTINATIONBYREGION
// is read from the card itself.
std::string CardColumns(bool newDestTable) {
  return newDestTable ? "RC.RESCARDNO" : "RC.RESCARDNO, RC.DESTINATIONBYREGION";
}
// The CKCCNOENCRYPT column is added only when isCCEncrypt is set.
std::string PaymentColumns(bool isCCEncrypt) {
  return std::string("PY.PAYMENTNO, PY.PAYMETHOD_LINKNO, PY.CKCCNO") + (isCCEncrypt ? ", PY.CKCCNOENCRYPT" : "");
}

}  // namespace

TRelation ClientRelation() {
  return {.table = "PROFILE P",
          .key = "P.PROFILENO",
          .columns = "P.PROFILENO, P.PROFILETYPE_LINKCODE, P.INTERFACEID",
          .fromInvoices = true,
          .links = "LEFT JOIN PROFILE P ON P.PROFILENO = I.CLIENT_LINKNO"};
}
TRelation AgentBookingRelation() {
  return {.table = "AGENTBKG A",
          .key = "A.AGENTBKGNO",
          .columns = "A.AGENTBKGNO, A.AGENT_LINKNO",
          .fromInvoices = true,
          .links = kAgentBookingLinks};
}
// Reaches the agent profile through the same agent-booking join, so its keys are the agents behind
// both links.
TRelation AgentRelation() {
  return {.table = "PROFILE P",
          .key = "P.PROFILENO",
          .columns = "P.PROFILENO, P.INTERFACEID",
          .fromInvoices = true,
          .links = kAgentBookingLinks + " LEFT JOIN PROFILE P ON P.PROFILENO = A.AGENT_LINKNO"};
}
TRelation VendorRelation() {
  return {.table = "PROFILE P",
          .key = "P.PROFILENO",
          .columns = "P.PROFILENO, P.AIRLINENO, P.NAME, P.INTERFACEID",
          .fromInvoices = false,
          .links = "LEFT JOIN PROFILE P ON P.PROFILENO = B.VENDOR_LINKNO"};
}
TRelation ReservationRelation(bool newDestTable) {
  return {.table = "RESCARDRESERVATION R",
          .key = "R.RESERVATIONNO",
          .columns = "R.RESERVATIONNO, R.RESCARD_LINKNO, R.SOURCEOFBOOKING, R.RESDATE",
          .fromInvoices = false,
          .links = kReservationLinks,
          .riderColumns = CardColumns(newDestTable),
          .riderLinks = "LEFT JOIN RESCARD RC ON RC.RESCARDNO = R.RESCARD_LINKNO"};
}
// A card is reached from the booking through its reservation, reusing the reservation join.
TRelation CardRelation(bool newDestTable) {
  return {.table = "RESCARD RC",
          .key = "RC.RESCARDNO",
          .columns = CardColumns(newDestTable),
          .fromInvoices = false,
          .links = kReservationLinks + " LEFT JOIN RESCARD RC ON RC.RESCARDNO = R.RESCARD_LINKNO"};
}
TRelation DestinationRelation() {
  // Keyed by the card, not by its own number, because a card may have several rows. They are
  // ordered by number, with unnumbered rows last.
  return {.table = "RESCARDDESTINATION D",
          .key = "D.RESCARD_LINKNO",
          .columns = "D.RESCARD_LINKNO, D.RESCARDDESTINATIONNO, D.DESTINATION",
          .order = "D.RESCARDDESTINATIONNO NULLS LAST",
          .fromInvoices = false,
          .links = kReservationLinks + " LEFT JOIN RESCARDDESTINATION D ON D.RESCARD_LINKNO = R.RESCARD_LINKNO"};
}
// A detail without a payment comes last: it must not hide the one with a card or cheque.
TRelation PayDetailRelation(bool isCCEncrypt) {
  return {.table = "PAYDTL PD",
          .key = "PD.BOOKING_LINKNO",
          .columns = "PD.BOOKING_LINKNO, PD.PAYMENT_LINKNO",
          .order = "PD.PAYMENT_LINKNO NULLS LAST",
          .fromInvoices = false,
          .links = kPayDetailLinks,
          .riderColumns = PaymentColumns(isCCEncrypt),
          .riderLinks = kPaymentLinks};
}
TRelation PaymentRelation(bool isCCEncrypt) {
  return {.table = "PAYMENT PY",
          .key = "PY.PAYMENTNO",
          .columns = PaymentColumns(isCCEncrypt),
          .fromInvoices = false,
          .links = kPayDetailLinks + " " + kPaymentLinks};
}
TRelation SegmentRelation() {
  // There can be several segments per booking, all keyed by BOOKING_LINKNO. INDEXNO orders them
  // and SEGMENTNO breaks ties.
  return {.table = "SEGMENTS S",
          .key = "S.BOOKING_LINKNO",
          .columns = "S.BOOKING_LINKNO, S.SEGMENTNO, S.INDEXNO, S.AIRLINE, S.FLIGHTNO, S.CONNECTION, S.DEPARTCITY, "
                     "S.ARRIVECITY, S.DEPARTDATETIME, S.ARRIVEDATETIME, S.FAREBASIS, S.FARE, S.CLASSOFSVC",
          .order = "S.INDEXNO, S.SEGMENTNO",
          .fromInvoices = false,
          .links = "LEFT JOIN SEGMENTS S ON S.BOOKING_LINKNO = B.BOOKINGNO"};
}
TRelation UdidRelation() {
  // Keyed by booking, as segments are. Rows with an equal UDIDNO are ordered by their text.
  return {.table = "UDIDS U",
          .key = "U.BOOKING_LINKNO",
          .columns = "U.BOOKING_LINKNO, U.UDIDNO, U.UDID",
          .order = "U.UDIDNO, U.UDID",
          .fromInvoices = false,
          .links = "LEFT JOIN UDIDS U ON U.BOOKING_LINKNO = B.BOOKINGNO"};
}

}  // namespace iex::db
