#pragma once
#include <cstddef>

#include "db/DataModule.h"

// The floor's statements, read as a reader that joins in the process would
// read them: every row of the invoice file's tables tagged with its invoice
// through maps held in memory, sorted into invoice order in runs spilled to
// temporary files, and merged back. The least such a reader costs: its maps
// are free to grow and nothing is formatted. `floor` holds the floor's
// statements in its order (invoices, bookings, segments, UDIDs, payment
// details, payments, reservations, cards, destinations, agent bookings,
// then the profile side, read plainly). Returns the bytes delivered.
std::size_t ReadMerged(iex::db::TdmMain& dm, const char* const* floor, std::size_t count);
