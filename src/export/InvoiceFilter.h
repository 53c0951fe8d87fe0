#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace iex {

// Invoice keys from `first` to `last`, both included.
struct TKeyRange {
  int32_t first = 0, last = 0;
  bool operator==(const TKeyRange&) const = default;
};

// The invoices the user chose. -1 is every branch; 0 numbers and dates are unset.
struct TInvoiceFilter {
  int32_t BranchNo = -1;
  double StartInvNo = 0;
  double EndInvNo = 0;
  double StartInvDate = 0;  // date values
  double EndInvDate = 0;
  // Only invoices whose key lies in one of these (none: no invoice), on top
  // of the rest; unset: any key.
  std::optional<std::vector<TKeyRange>> OnlyKeys{};

  bool Empty() const {
    return BranchNo == -1 && !StartInvNo && !EndInvNo && !StartInvDate && !EndInvDate && !OnlyKeys;
  }
};

}  // namespace iex
