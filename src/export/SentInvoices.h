#pragma once
#include <map>
#include <string>
#include <vector>

#include "export/FileDigest.h"
#include "export/InvoiceFilter.h"

namespace iex {

// What --since-last runs have committed into one output folder: per
// database, the keys of every invoice sent; and the digests of the pair the
// last of them put there, to tell whether the accounting program has taken
// it. Kept in the folder as kName and committed with the pair it describes,
// so a run that fails or stops never advances it.
class TSentInvoices {
 public:
  static constexpr const char* kName = ".invoice-export.sent";

  // Raises EMvError for a text this program did not write.
  static TSentInvoices Parse(const std::string& text, const std::string& shownPath);
  std::string Format() const;

  // Ascending, disjoint, and apart (a run of consecutive keys is one range).
  const std::vector<TKeyRange>& Keys(const std::string& database) const;
  void Add(const std::string& database, const std::vector<TKeyRange>& keys);
  bool HoldsAnyDatabase() const { return !keys_.empty(); }

  TFileDigest accounts, invoices;  // of the pair last committed
  bool hasPair = false;

 private:
  std::map<std::string, std::vector<TKeyRange>> keys_;
};

// Adds `more` (ascending, disjoint) to `into` (the same), keeping it so.
void MergeKeyRanges(std::vector<TKeyRange>& into, const std::vector<TKeyRange>& more);

}  // namespace iex
