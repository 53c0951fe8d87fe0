/*
 * Keeps the invoice key ranges already sent, per database name, plus an optional pair of file
 * digests, and turns them into a line-based text and back. Each database's ranges stay sorted and
 * disjoint: Add merges new ones in through MergeKeyRanges. Parse refuses a wrong heading, a
 * malformed line, or ranges out of order or overlapping.
 */
#include "export/SentInvoices.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "platform/Error.h"
#include "platform/PathText.h"

namespace iex {
namespace {

constexpr const char* kHeading = "invoice-export sent invoices 1";

}  // namespace

// Both inputs must be sorted by first key. After the merge, a range starting at most one past the
// last kept end extends that range: [1,5] with [6,9] and [3,4] gives [1,9].
void MergeKeyRanges(std::vector<TKeyRange>& into, const std::vector<TKeyRange>& more) {
  std::vector<TKeyRange> all;
  all.reserve(into.size() + more.size());
  std::merge(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(all),
             [](const TKeyRange& a, const TKeyRange& b) { return a.first < b.first; });
  into.clear();
  for (const TKeyRange& r : all) {
    // Touching or overlapping ranges become one (int64: no overflow at the top key).
    if (!into.empty() && static_cast<int64_t>(r.first) <= static_cast<int64_t>(into.back().last) + 1)
      into.back().last = std::max(into.back().last, r.last);
    else
      into.push_back(r);
  }
}

const std::vector<TKeyRange>& TSentInvoices::Keys(const std::string& database) const {
  // An unknown database gets this shared empty list, so the caller receives a reference without an
  // entry being added.
  static const std::vector<TKeyRange> none;
  const auto it = keys_.find(database);
  return it == keys_.end() ? none : it->second;
}

void TSentInvoices::Add(const std::string& database, const std::vector<TKeyRange>& keys) {
  MergeKeyRanges(keys_[database], keys);
}

std::string TSentInvoices::Format() const {
  std::string text = std::string(kHeading) + "\n";
  if (hasPair) text += "pair " + accounts.Text() + " " + invoices.Text() + "\n";
  for (const auto& [database, ranges] : keys_) {
    text += "database " + database + "\n";
    for (const TKeyRange& r : ranges) text += std::to_string(r.first) + " " + std::to_string(r.last) + "\n";
  }
  return text;
}

TSentInvoices TSentInvoices::Parse(const std::string& text, const std::string& shownPath) {
  TSentInvoices sent;
  std::istringstream in(text);
  std::string line;
  auto fail = [&] {
    throw EMvError("The file " + shownPath +
                   " is no record of this program's sent invoices. Move it away to send every invoice of the "
                   "selection again, or put back the one this program wrote.");
  };
  if (!std::getline(in, line) || line != kHeading) fail();
  // Stays null until a database line appears, so a range line before any database line fails.
  std::vector<TKeyRange>* ranges = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("pair ", 0) == 0) {
      const auto blank = line.find(' ', 5);
      if (blank == std::string::npos || !TFileDigest::Parse(line.substr(5, blank - 5), sent.accounts) ||
          !TFileDigest::Parse(line.substr(blank + 1), sent.invoices))
        fail();
      sent.hasPair = true;
    } else if (line.rfind("database ", 0) == 0) {
      ranges = &sent.keys_[line.substr(9)];
    } else {
      long long first = 0, last = 0;
      char rest = 0;
      // The trailing %c makes any extra text count three, so only exactly two numbers pass. Each
      // range must also fit int32 and start past the previous range's end; a repeated database
      // line appends to that database's earlier list, so the order check spans both.
      if (!ranges || std::sscanf(line.c_str(), "%lld %lld%c", &first, &last, &rest) != 2 || first > last ||
          first < INT32_MIN || last > INT32_MAX || (!ranges->empty() && first <= ranges->back().last))
        fail();
      ranges->push_back({static_cast<int32_t>(first), static_cast<int32_t>(last)});
    }
  }
  return sent;
}

}  // namespace iex
