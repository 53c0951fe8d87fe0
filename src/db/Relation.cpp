/*
 * Builds and runs the statements that read one TRelation. Read picks a way from the key set
 * (range, list or links) and prepares the matching one of four cached queries the first time it is
 * used. It then binds the parameters and runs the query, calling row for each result row, plus
 * rider when the links were followed. Prepared puts the SQL together from the relation's pieces.
 * BindWindow binds a window's bounds or keys for the linked statements, and Close closes all four
 * queries.
 */
#include "db/Relation.h"

#include <algorithm>

namespace iex::db {

void BindWindow(TQuery& q, const TWindow& window) {
  // The list statement always names all kMaxList parameters, so each one must be bound. With keys
  // 5 and 8, every parameter after the second is bound to 8. A list window needs at least one key.
  if (window.list) {
    // A short list repeats its last key.
    for (std::size_t i = 0; i < TWindow::kMaxList; ++i)
      q.SetParamInteger(ListParamName(i), window.keys[std::min(i, window.keys.size() - 1)]);
  } else {
    q.SetParamInteger("LO", window.lo);
    q.SetParamInteger("HI", window.hi);
  }
}

TRelationReader::TRelationReader(TTransaction& tr, TRelation relation)
    : r_(std::move(relation)), range_(tr), list_(tr), linkedRange_(tr), linkedList_(tr) {}

TQuery& TRelationReader::Prepared(TQuery& q, TFrom fromWhere, const std::string& where) {
  // The SQL is set only once per query object. Later calls reuse it whatever `where` they pass, so
  // each object must always be given the same condition.
  if (!q.SQLLines().empty()) return q;
  const bool linked = fromWhere == TFrom::Links;
  const std::string from = linked ? (r_.fromInvoices ? "FROM INVOICE I " : "FROM BOOKING B ") + r_.links + " " + r_.riderLinks
                                  : "FROM " + r_.table;
  const std::string columns = linked && !r_.riderColumns.empty() ? r_.columns + ", " + r_.riderColumns : r_.columns;
  std::string order = "ORDER BY " + r_.key;
  if (!r_.order.empty()) order += ", " + r_.order;
  // The links give NULL rows for rows without a match; those are not rows of the table.
  const std::string present = linked ? " AND " + r_.key + " IS NOT NULL" : "";
  q.SetSQL({"SELECT " + columns, from, "WHERE " + where + present, order});
  return q;
}

TFetchWay TRelationReader::Read(const TKeySet& keys, const TWindow& window, bool linksAllowed, const TRowFn& row,
                               const TRowFn& rider) {
  // An empty key set runs no statement, calls nothing and reports Range.
  if (keys.Empty()) return TFetchWay::Range;
  const std::vector<int32_t>& k = keys.Keys();
  const std::string windowColumn = r_.fromInvoices ? "I.INVOICENO" : "B.INVOICE_LINKNO";
  const TFetchWay way = keys.Way(linksAllowed);
  switch (way) {
    case TFetchWay::Range: {
      TQuery& q = Prepared(range_, TFrom::Table, r_.key + " BETWEEN :LO AND :HI");
      // The bounds are the first and last keys, so the keys must be ascending. Rows of keys in
      // between that were not asked for come back too.
      q.SetParamInteger("LO", k.front());
      q.SetParamInteger("HI", k.back());
      Run(q, row);
      break;
    }
    case TFetchWay::List: {
      TQuery& q = Prepared(list_, TFrom::Table, r_.key + " IN (" + ListParams(TWindow::kMaxList) + ")");
      // Keys are bound one batch of kMaxList at a time, and each batch runs the same prepared
      // statement again.
      for (std::size_t first = 0; first < k.size(); first += TWindow::kMaxList) {
        // A short last list repeats its last key.
        for (std::size_t i = 0; i < TWindow::kMaxList; ++i)
          q.SetParamInteger(ListParamName(i), k[std::min(first + i, k.size() - 1)]);
        Run(q, row);
      }
      break;
    }
    case TFetchWay::Links: {
      TQuery& q = window.list ? Prepared(linkedList_, TFrom::Links, windowColumn + " IN (" + ListParams(TWindow::kMaxList) + ")")
                              : Prepared(linkedRange_, TFrom::Links, windowColumn + " BETWEEN :LO AND :HI");
      // The linked statements are bound with the window's invoice keys, not the relation's own
      // keys.
      BindWindow(q, window);
      Run(q, row, rider);
      break;
    }
  }
  return way;
}

void TRelationReader::Run(TQuery& q, const TRowFn& row, const TRowFn& rider) {
  q.ExecQuery();
  for (; !q.Eof(); q.Next()) {
    row(q);
    if (rider) rider(q);
  }
  // Each run closes its query, so the next batch or window can execute the same statement again.
  q.Close();
}

void TRelationReader::Close() noexcept {
  range_.Close();
  list_.Close();
  linkedRange_.Close();
  linkedList_.Close();
}

}  // namespace iex::db
