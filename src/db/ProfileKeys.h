#pragma once
#include <cstdint>
#include <vector>

#include "db/Transaction.h"
#include "export/InvoiceFilter.h"

namespace iex::db {

// The profiles the selected invoices (their clients) and their bookings
// (their vendors) name: each number once, ascending, only those a profile
// row has; and whether any names none or one that is gone, which makes one
// account row without a profile.
struct TProfileKeys {
  std::vector<int32_t> keys;
  bool noProfile = false;
};

// Made distinct in the process, not by the engine: at a million invoices
// its sort of every named number held tens of megabytes while the numbers
// themselves are a few.
TProfileKeys ReadProfileKeys(TTransaction& tr, const TInvoiceFilter& filter);

}  // namespace iex::db
