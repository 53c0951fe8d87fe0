#pragma once
#include "db/Relation.h"

namespace iex::db {

// The tables a booking line links to, as the booking reader reads them. The
// columns of cards and payments follow the schema and the card setting.
TRelation ClientRelation();
TRelation AgentBookingRelation();
TRelation AgentRelation();
TRelation VendorRelation();
TRelation ReservationRelation(bool newDestTable);  // followed by links, brings its card along
TRelation CardRelation(bool newDestTable);
TRelation DestinationRelation();  // a card's first destination is its row with the lowest number
TRelation PayDetailRelation(bool isCCEncrypt);  // followed by links, brings its payment along
TRelation PaymentRelation(bool isCCEncrypt);
TRelation SegmentRelation();
TRelation UdidRelation();

}  // namespace iex::db
