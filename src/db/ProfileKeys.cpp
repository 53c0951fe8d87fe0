#include "db/ProfileKeys.h"

#include "db/ExportQueries.h"
#include "db/Query.h"
#include "db/Relation.h"
#include "db/ValueReads.h"
#include "db/Window.h"

namespace iex::db {
namespace {

TKeySet NamedKeys(TTransaction& tr, const TInvoiceFilter& filter, bool& noneNamed) {
  SqlLines lines{"SELECT I.CLIENT_LINKNO FROM INVOICE I"};
  AddFilters(lines, filter);
  lines.push_back("UNION ALL SELECT B.VENDOR_LINKNO FROM INVOICE I LEFT JOIN BOOKING B ON B.INVOICE_LINKNO = I.INVOICENO");
  AddFilters(lines, filter);
  TQuery q(tr);
  q.SetSQL(lines);
  TKeySet named;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    if (const std::optional<int32_t> key = ReadKey(q, 0))
      named.Add(*key);
    else
      noneNamed = true;  // an invoice without a client, or without bookings
  }
  q.Close();
  named.Seal();
  return named;
}

}  // namespace

TProfileKeys ReadProfileKeys(TTransaction& tr, const TInvoiceFilter& filter) {
  TProfileKeys found;
  const TKeySet named = NamedKeys(tr, filter, found.noProfile);
  const std::vector<int32_t>& all = named.Keys();
  TRelationReader profiles(tr, {.table = "PROFILE P", .key = "P.PROFILENO", .columns = "P.PROFILENO"});
  TWindow window;
  std::size_t next = 0;
  while (CutWindow(window, all, next)) {
    // A range also gives the profiles between the named ones; a table
    // without its primary key may give a number twice.
    profiles.Read(KeySetOf(window), window, false, [&](const TQuery& q) {
      const int32_t key = q.Field(0).AsInteger();
      if (window.Holds(key) && (found.keys.empty() || found.keys.back() != key)) found.keys.push_back(key);
    });
  }
  profiles.Close();
  if (found.keys.size() != all.size()) found.noProfile = true;  // a named profile is gone
  return found;
}

}  // namespace iex::db
