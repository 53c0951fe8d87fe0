#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "db/KeyedRows.h"
#include "db/Relation.h"

namespace iex::db {

// Reads the rows of `reader` for `keys` into `rows`, each wanted row once,
// by read(query, row, key); `rider`, when the links were followed, reads the
// tables that came along.
template <typename Row, typename Read>
TFetchWay FetchRows(TRelationReader& reader, TKeySet keys, const TWindow& window, bool linksAllowed,
                    TKeyedRows<Row>& rows, Read read, const TRelationReader::TRowFn& rider = {}) {
  rows.Clear();
  keys.Seal();
  const std::vector<int32_t>& wanted = keys.Keys();
  const TFetchWay way = reader.Read(
      keys, window, linksAllowed,
      [&](const TQuery& q) {
        const int32_t key = q.Field(0).AsInteger();
        if (std::binary_search(wanted.begin(), wanted.end(), key)) read(q, rows.Add(key), key);
      },
      rider);
  rows.Seal();
  return way;
}

}  // namespace iex::db
