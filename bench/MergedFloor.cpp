/*
 * Reads the floor's statements in one transaction and tags each row of the invoice file's tables
 * with every invoice that reaches it, following sorted key maps filled by earlier statements.
 * Tagged rows collect in a Spill, which sorts them a run at a time into temporary files and merges
 * the runs by invoice and arrival. The statements must come in the order the enum below names:
 * each map is sealed after the statement that fills it and before any later statement looks keys
 * up in it. Rows from kLinked onward are only measured.
 */
#include "MergedFloor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <queue>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "db/Query.h"

namespace {

using iex::db::TQuery;

// Keys to the invoices that reach them; a key may be reached from several.
class TagMap {
 public:
  // Duplicates are kept: an agent booking named by two invoices is tagged for both.
  void Add(int32_t key, int32_t invoice) { pairs_.emplace_back(key, invoice); }
  // Sorting by key, then invoice, lets ForEach find a key's invoices with one binary search. Add
  // after Seal leaves the pairs unsorted.
  void Seal() { std::sort(pairs_.begin(), pairs_.end()); }
  template <typename Fn>
  void ForEach(int32_t key, Fn fn) const {
    // INT32_MIN as the second half puts the search before every pair of that key. With (5,100),
    // (5,102), (7,100), key 5 visits 100, then 102.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(key, INT32_MIN));
    for (; it != pairs_.end() && it->first == key; ++it) fn(it->second);
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> pairs_;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Header {
  int32_t invoice;
  // Global across runs, so two rows of one invoice in different runs still merge in arrival order.
  uint32_t seq;  // arrival: rows of one invoice keep the order they came in
  uint32_t size;
};

// Rows sorted in memory a run at a time, each run written to a private
// temporary file (removed when closed), then merged in invoice order.
class Spill {
 public:
  // About 8 MiB of row bytes per run bounds the arena's memory. Past that, the run goes to disk.
  static constexpr std::size_t kRunBytes = 8u << 20;

  void Add(int32_t invoice, const std::string& row) {
    // The offset is taken before the insert, so it points at the row's first byte.
    index_.push_back({invoice, seq_++, static_cast<uint32_t>(row.size()), arena_.size()});
    arena_.insert(arena_.end(), row.begin(), row.end());
    if (arena_.size() >= kRunBytes) WriteRun();
  }

  std::size_t Merge() {
    // Flushes the last partial run. With no rows, there are no runs and the result is 0.
    WriteRun();
    struct Source {
      std::FILE* file;
      Header head;
      std::string row;
      bool Read() {
        if (std::fread(&head, sizeof head, 1, file) != 1) return false;
        row.resize(head.size);
        // An empty row needs no second read; fread of zero bytes would return 0 and be taken as
        // failure.
        return head.size == 0 || std::fread(row.data(), head.size, 1, file) == 1;
      }
    };
    std::vector<Source> sources;
    for (File& f : runs_) {
      std::rewind(f.get());
      sources.push_back({f.get(), {}, {}});
    }
    using Entry = std::pair<std::pair<int32_t, uint32_t>, std::size_t>;
    // A min-heap on (invoice, seq) keeps one head row per run and always pops the smallest, so
    // rows leave in invoice order. Rows of invoice 3 with seq 0 in one run and seq 9 in another
    // leave seq 0 first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> next;
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (sources[i].Read()) next.push({{sources[i].head.invoice, sources[i].head.seq}, i});
    std::size_t bytes = 0;
    while (!next.empty()) {
      const std::size_t i = next.top().second;
      next.pop();
      bytes += sources[i].row.size();
      if (sources[i].Read()) next.push({{sources[i].head.invoice, sources[i].head.seq}, i});
    }
    // Closing the files removes them, since tmpfile files go when closed.
    runs_.clear();
    return bytes;
  }

 private:
  struct Entry {
    int32_t invoice;
    uint32_t seq, size;
    std::size_t offset;
  };
  void WriteRun() {
    if (index_.empty()) return;
    // Sorting the index, not the arena, moves no row bytes. Offsets still point into the unsorted
    // arena.
    std::sort(index_.begin(), index_.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.invoice, a.seq) < std::tie(b.invoice, b.seq); });
    File f(std::tmpfile());
    if (!f) throw std::runtime_error("no temporary file for a run");
    // A 64 KiB buffer batches the many small header and row writes.
    std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 16);
    for (const Entry& e : index_) {
      // The header is written in host layout and read back only by Merge in the same process.
      const Header h{e.invoice, e.seq, e.size};
      if (std::fwrite(&h, sizeof h, 1, f.get()) != 1 ||
          (e.size && std::fwrite(arena_.data() + e.offset, e.size, 1, f.get()) != 1))
        throw std::runtime_error("a run could not be written");
    }
    if (std::fflush(f.get()) != 0) throw std::runtime_error("a run could not be written");
    runs_.push_back(std::move(f));
    index_.clear();
    arena_.clear();
  }

  std::vector<Entry> index_;
  std::vector<char> arena_;
  uint32_t seq_ = 0;
  std::vector<File> runs_;
};

std::string RowBytes(const TQuery& q) {
  std::string row;
  for (int i = 0; i < q.FieldCount(); ++i) {
    const std::string value = q.Field(i).AsBytes();
    // Each field is written as a two-byte length in host byte order, then the bytes.
    const auto size = static_cast<uint16_t>(value.size());
    row.append(reinterpret_cast<const char*>(&size), sizeof size);
    row += value;
  }
  return row;
}

// The floor's statements in order; which column links each to the invoice.
enum Statement { kInvoices, kBookings, kSegments, kUdids, kPayDetails, kPayments, kReservations, kCards, kDestinations, kAgentBookings, kLinked };

}  // namespace

std::size_t ReadMerged(iex::db::TdmMain& dm, const char* const* floor, std::size_t count) {
  TagMap agentBookings, bookings, reservations, payments, cards;
  Spill spill;
  std::size_t bytes = 0;
  dm.trExport.StartTransaction();
  TQuery q(dm.trExport);
  for (std::size_t s = 0; s < count; ++s) {
    q.SetSQL({floor[s]});
    q.ExecQuery();
    // A null link column tags nothing, so its row is dropped, not kept.
    const auto key = [&](int col, auto fn) {
      if (!q.Field(col).IsNull()) fn(q.Field(col).AsInteger());
    };
    const auto via = [&](const TagMap& map, int col, auto fn) { key(col, [&](int32_t k) { map.ForEach(k, fn); }); };
    for (; !q.Eof(); q.Next()) {
      // The profile side has no invoice link, so its rows are measured but not spilled.
      if (s >= kLinked) {
        bytes += RowBytes(q).size();
        continue;
      }
      const std::string row = RowBytes(q);
      const auto keep = [&](int32_t invoice) { spill.Add(invoice, row); };
      switch (s) {
        case kInvoices:
          // Columns 6 and 7 of the invoice statement are its two agent-booking links. An invoice
          // row is kept under its own number.
          key(0, [&](int32_t invoice) {
            keep(invoice);
            for (int col : {6, 7}) key(col, [&](int32_t a) { agentBookings.Add(a, invoice); });
          });
          break;
        case kBookings:
          key(1, [&](int32_t invoice) {
            keep(invoice);
            // Column 0 is the booking's own number and column 3 its reservation link. Both are
            // mapped only when the booking names an invoice.
            key(0, [&](int32_t b) { bookings.Add(b, invoice); });
            key(3, [&](int32_t r) { reservations.Add(r, invoice); });
          });
          break;
        case kSegments: via(bookings, 1, keep); break;
        case kUdids: via(bookings, 0, keep); break;
        case kPayDetails:
          // A payment reached through several bookings gets one tag per invoice, so the payment
          // statement keeps it once for each.
          via(bookings, 0, [&](int32_t invoice) {
            keep(invoice);
            key(1, [&](int32_t p) { payments.Add(p, invoice); });
          });
          break;
        case kPayments: via(payments, 0, keep); break;
        case kReservations:
          via(reservations, 0, [&](int32_t invoice) {
            keep(invoice);
            key(1, [&](int32_t c) { cards.Add(c, invoice); });
          });
          break;
        case kCards: via(cards, 0, keep); break;
        case kDestinations: via(cards, 1, keep); break;
        case kAgentBookings: via(agentBookings, 0, keep); break;
      }
    }
    q.Close();
    // Each map is sealed right after the statement that fills it, before the statement that first
    // reads it.
    if (s == kInvoices) agentBookings.Seal();
    if (s == kBookings) bookings.Seal(), reservations.Seal();
    if (s == kPayDetails) payments.Seal();
    if (s == kReservations) cards.Seal();
  }
  dm.trExport.Commit();
  // The spilled rows are counted once per invoice tag, as the merge delivers them.
  return bytes + spill.Merge();
}
