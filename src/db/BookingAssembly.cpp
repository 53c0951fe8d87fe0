/*
 * Turns one window's booking parts into finished export records. FileOrder gives the order without
 * moving the parts. AssembleBookings looks up each part's linked rows and skips parts that lack
 * one, as well as repeats of a key. It then fills the record from the invoice and those rows and
 * moves it into `ready`. Each record's lossy-column list gathers the invoice's, the linked rows'
 * and its own.
 */
#include "db/BookingAssembly.h"

#include <algorithm>
#include <numeric>

namespace iex::db {
namespace {

void Append(TLossyColumns& to, const TLossyColumns& from) { to.insert(to.end(), from.begin(), from.end()); }

// The parts in file order; the parts stay where they are.
std::vector<std::size_t> FileOrder(const std::vector<TBookingPart>& parts) {
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // An empty key sorts before any number, so a booking without a number comes first on its
  // invoice. stable_sort keeps the read order among parts that tie on invoice, key and rank.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const TBookingPart& a = parts[x];
    const TBookingPart& b = parts[y];
    if (a.invoice != b.invoice) return a.invoice < b.invoice;
    if (a.key != b.key) return a.key < b.key;
    return a.typeRank < b.typeRank;
  });
  return order;
}

void TakeInvoice(const TInvoicePart& invoice, TBookingRecord& r) {
  r.invoiceNo = invoice.invoiceNo;
  r.branch = invoice.branch;
  r.invoiceNumber = invoice.invoiceNumber;
  r.issueDate = invoice.issueDate;
  r.invoiceType = invoice.invoiceType;
  r.recordLocator = invoice.recordLocator;
  r.invoiceGroup = invoice.invoiceGroup;
  r.payStatus = invoice.payStatus;
}

// The agent's identifier behind an invoice's agent booking, or "".
std::string AgentId(const TLinkedRows& linked, const std::optional<int32_t>& link, const char* column,
                    TLossyColumns& lossy) {
  // This takes two hops: the invoice's link gives the agent booking, whose agent key may itself be
  // empty. Any missing hop gives an empty identifier and no lossy mark.
  const std::optional<int32_t>* agentKey = link ? linked.agentBookings.First(*link) : nullptr;
  const TTextRow* a = agentKey && *agentKey ? linked.agents.First(**agentKey) : nullptr;
  if (a && a->lossy) lossy.push_back(column);
  return a ? a->text : std::string();
}

// The booking's payments, segments and UDIDs.
void TakeLists(const TLinkedRows& linked, const std::optional<int32_t>& booking, TBookingRecord& r) {
  r.payments.clear();
  r.segments.clear();
  r.udids.clear();
  if (!booking) return;
  for (const auto& [key, payment] : linked.payDetails.All(*booking)) {
    // A detail whose payment link is empty, or names no payment that was read, still adds an empty
    // payment row.
    const TPaymentRow* row = payment ? linked.payments.First(*payment) : nullptr;
    r.payments.push_back(row ? *row : TPaymentRow{});
  }
  for (const auto& [key, segment] : linked.segments.All(*booking)) r.segments.push_back(segment);
  for (const auto& [key, udid] : linked.udids.All(*booking)) r.udids.push_back(udid);
}

}  // namespace

void AssembleBookings(TBookingWindow& w, const TLinkedRows& linked, const TTravelTypes& travelTypes,
                      std::vector<TBookingRecord>& ready) {
  const TBookingPart* last = nullptr;
  for (const std::size_t i : FileOrder(w.parts)) {
    TBookingPart& p = w.parts[i];
    const TInvoicePart& invoice = w.invoices[p.invoice];
    const TClientRow* client = invoice.client ? linked.clients.First(*invoice.client) : nullptr;
    const TTravelTypes::Type* type = p.travelType ? travelTypes.Find(*p.travelType) : nullptr;
    const TVendorRow* vendor = p.vendor ? linked.vendors.First(*p.vendor) : nullptr;
    const TReservationRow* reservation = p.reservation ? linked.reservations.First(*p.reservation) : nullptr;
    const TCardRow* card = reservation && reservation->card ? linked.cards.First(*reservation->card) : nullptr;
    if (!client || !type || !vendor || !card) continue;
    // The part is compared only with the last exported part. The lowest-rank row of a key wins,
    // but if that row was skipped above, a later row of the same key can still go out. Two keyless
    // parts on one invoice compare equal.
    if (last && last->invoice == p.invoice && last->key == p.key) continue;
    last = &p;

    TBookingRecord& r = p.record;
    TakeInvoice(invoice, r);
    TLossyColumns lossy = invoice.lossy;
    r.clientType = client->type;
    r.clientInterfaceId = client->interfaceId;
    Append(lossy, client->lossy);
    // The booking's own lossy columns, noted when its row was read, are taken here before r.lossy
    // is replaced below.
    Append(lossy, r.lossy);
    r.travelCategory = type->category;
    r.travelType = type->name;
    if (type->nameLossy) lossy.push_back("TRAVELTYPE");
    r.airlineNo = vendor->airlineNo;
    r.vendorName = vendor->name;
    r.vendorInterfaceId = vendor->interfaceId;
    Append(lossy, vendor->lossy);
    r.sourceOfBooking = reservation->source;
    r.resDate = reservation->resDate;
    Append(lossy, reservation->lossy);
    r.rescardNo = card->number;
    if (card->numberLossy) lossy.push_back("RESCARDNO");
    r.insideAgentId = AgentId(linked, invoice.insideAgentBkg, "IAINTERFACEID", lossy);
    r.outsideAgentId = AgentId(linked, invoice.outsideAgentBkg, "OIAINTERFACEID", lossy);
    if (linked.newDestTable) {
      // The lookup uses the card key, and the relation's order makes the first row the one with
      // the lowest number. Without the destination table, the destination stays on the card row.
      const TTextRow* first = linked.destinations.First(*reservation->card);
      r.destination = first ? first->text : std::string();
      if (first && first->lossy) lossy.push_back("DESTINATION");
    } else {
      r.destination = card->destination;
      if (card->destinationLossy) lossy.push_back("DESTINATION");
    }
    r.lossy = std::move(lossy);
    TakeLists(linked, p.key, r);
    // `last` points into w.parts, which this loop never resizes, so it stays valid after the
    // record is moved out.
    ready.push_back(std::move(r));
  }
}

}  // namespace iex::db
