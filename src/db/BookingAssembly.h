#pragma once
#include <vector>

#include "db/BookingParts.h"
#include "db/LinkedBookingRows.h"
#include "db/TravelTypes.h"
#include "export/ExportRows.h"

namespace iex::db {

// The window's booking records in file order, each with its invoice's and
// linked rows' values: invoice, booking (no number first), then the travel
// category and the travel type's name, as one ordered statement gives them.
// A booking is exported only with its client, travel type, vendor,
// reservation and card; of two rows of one booking key (a table without its
// primary key) the first stands for it. Moves the records out of `w.parts`.
void AssembleBookings(TBookingWindow& w, const TLinkedRows& linked, const TTravelTypes& travelTypes,
                      std::vector<TBookingRecord>& ready);

}  // namespace iex::db
