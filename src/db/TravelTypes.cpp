/*
 * Load reads the travel-type table in category-then-name order into a map keyed by number, and
 * records each row's position as its rank. Find returns null for a number that was not loaded.
 */
#include "db/TravelTypes.h"

#include "db/Query.h"
#include "db/ValueReads.h"

namespace iex::db {

void TTravelTypes::Load(TTransaction& tr) {
  types_.clear();
  TQuery q(tr);
  q.SetSQL({"SELECT TRAVELTYPENO, TRAVELCATEGORY_LINKNO, TRAVELTYPE FROM TRAVELTYPE",
            "WHERE TRAVELTYPENO IS NOT NULL ORDER BY TRAVELCATEGORY_LINKNO, TRAVELTYPE"});
  q.ExecQuery();
  for (std::size_t rank = 0; !q.Eof(); q.Next(), ++rank) {
    const int32_t number = q.Field(0).AsInteger();
    // A repeated number keeps its first row in this order; rank still counts every row, so later
    // ranks skip the dropped ones.
    if (types_.count(number)) continue;
    Type& t = types_[number];
    t.rank = rank;
    t.category = q.Field(1).AsInteger();
    TLossyColumns lossy;
    t.name = ReadText(q, 2, "TRAVELTYPE", lossy);
    t.nameLossy = !lossy.empty();
  }
}

const TTravelTypes::Type* TTravelTypes::Find(int32_t number) const {
  const auto it = types_.find(number);
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace iex::db
