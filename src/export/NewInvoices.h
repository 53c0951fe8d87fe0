#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "export/InvoiceFilter.h"

namespace iex {

// Picks, from a selection's invoice keys given in ascending order, those not
// sent yet: as the keys themselves, to record once they are committed, and
// as pieces of the selection (every key of the selection between a piece's
// ends is new), which the statements take as a filter: they read the same
// selection in the same snapshot. At most `maxPieces` pieces, so the
// statements stay small; the new invoices beyond them are left for the next run.
class TNewInvoices {
 public:
  TNewInvoices(const std::vector<TKeyRange>& sent, std::size_t maxPieces) : sent_(sent), maxPieces_(maxPieces) {}
  void Take(int32_t key);

  const std::vector<TKeyRange>& Pieces() const { return pieces_; }
  const std::vector<TKeyRange>& Keys() const { return keys_; }
  long Count() const { return count_; }
  bool Left() const { return left_; }  // new invoices are left for the next run

 private:
  const std::vector<TKeyRange>& sent_;
  std::size_t maxPieces_;
  std::size_t sentAt_ = 0;
  bool any_ = false, runOpen_ = false, left_ = false;
  int32_t lastKey_ = 0;
  std::vector<TKeyRange> pieces_, keys_;
  long count_ = 0;
};

}  // namespace iex
