#include "db/ProfileWindows.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "db/ProfileKeys.h"
#include "db/Query.h"
#include "db/Relation.h"
#include "db/ValueReads.h"

namespace iex::db {
namespace {

// A profile's own columns with its categories and addresses of type 1, in
// the order of all of them: the first row of a profile is its account's.
TRelation ProfileRows() {
  return {.table = "PROFILE P LEFT JOIN PROFILETRVLCAT T ON T.PROFILE_LINKNO = P.PROFILENO "
                   "LEFT JOIN ADDRINSTANCE AI ON AI.PROFILE_LINKNO = P.PROFILENO AND ADDRTYPE_LINKNO = 1 "
                   "LEFT JOIN ADDRESS A ON A.ADDRESSNO = AI.ADDRESS_LINKNO",
          .key = "P.PROFILENO",
          .columns = "P.PROFILENO, P.PROFILETYPE_LINKCODE, P.NAME, P.INTERFACEID, P.RATE1, T.TRAVELCATEGORY_LINKNO, "
                     "A.ADDRESS1, A.ADDRESS2, A.CITY, A.STATE, A.ZIP, A.COUNTRY",
          .order = "P.PROFILETYPE_LINKCODE, P.NAME, P.INTERFACEID, P.RATE1, T.TRAVELCATEGORY_LINKNO, A.ADDRESS1, "
                   "A.ADDRESS2, A.CITY, A.STATE, A.ZIP, A.COUNTRY"};
}

// The communication entries of one kind, lowest value first. Kind 2 says
// which entries are business phones (a description starting with B) as the
// engine compares: 0 for those.
TRelation CommRows(int kind) {
  return {.table = "PROFILE P LEFT JOIN ProfilePassengerComm(P.PROFILENO, " + std::to_string(kind) + ") C ON 1=1",
          .key = "P.PROFILENO",
          .columns = kind == 2 ? "P.PROFILENO, C.COMMVALUE, CASE WHEN C.DESCRIPTION LIKE 'B%' THEN 0 ELSE 1 END"
                               : "P.PROFILENO, C.COMMVALUE",
          .order = "C.COMMVALUE"};
}

}  // namespace

struct TProfileWindows::State {
  explicit State(TTransaction& tr)
      : tr(tr), profiles(tr, ProfileRows()), emails(tr, CommRows(3)), phones(tr, CommRows(2)), faxes(tr, CommRows(1)) {}
  TTransaction& tr;
  TRelationReader profiles, emails, phones, faxes;
  TProfileKeys keys;
  std::size_t nextKey = 0;
  bool noProfile = false;  // the row without a profile is still to come
  TWindow window;
  TKeySet windowKeys;
  std::vector<TProfileRow> ready;
  std::size_t next = 0;

  bool ReadWindow();
  // Calls take(row, profile of `ready`) for the first row of each profile of
  // the window, matched by its key whatever order the rows come in.
  template <typename Take>
  void Firsts(TRelationReader& reader, Take take) {
    std::vector<bool> taken(ready.size());
    reader.Read(windowKeys, window, false, [&](const TQuery& q) {
      const std::optional<std::size_t> at = window.IndexOf(q.Field(0).AsInteger());
      if (at && !taken[*at]) {
        taken[*at] = true;
        take(q, ready[*at]);
      }
    });
  }
};

TProfileWindows::TProfileWindows(TTransaction& tr, std::size_t windowLimit) : s_(std::make_unique<State>(tr)) {
  s_->window.limit = windowLimit;
}
TProfileWindows::~TProfileWindows() { Close(); }

void TProfileWindows::Open(const TInvoiceFilter& filter) {
  State& s = *s_;
  s.ready.clear();
  s.next = 0;
  s.keys = ReadProfileKeys(s.tr, filter);
  s.nextKey = 0;
  s.noProfile = s.keys.noProfile;
}

bool TProfileWindows::Next(TProfileRow& row) {
  State& s = *s_;
  if (s.noProfile) {
    s.noProfile = false;
    row = TProfileRow{};
    row.noProfile = true;
    return true;
  }
  while (s.next == s.ready.size())
    if (!s.ReadWindow()) return false;
  std::swap(row, s.ready[s.next++]);
  return true;
}

bool TProfileWindows::State::ReadWindow() {
  ready.clear();
  next = 0;
  if (!CutWindow(window, keys.keys, nextKey)) return false;
  windowKeys = KeySetOf(window);
  ready.resize(window.keys.size());
  Firsts(profiles, [](const TQuery& q, TProfileRow& r) {
    auto text = [&](int col, const char* name) { return ReadText(q, col, name, r.lossy); };
    r.profileNo = q.Field(0).AsInteger();
    r.profileType = text(1, "PROFILETYPE_LINKCODE");
    r.name = text(2, "NAME");
    r.interfaceId = text(3, "INTERFACEID");
    r.rate1 = ReadAmount(q, 4, "RATE1", "profile " + std::to_string(r.profileNo));
    r.travelCategory = q.Field(5).AsInteger();
    r.address1 = text(6, "ADDRESS1");
    r.address2 = text(7, "ADDRESS2");
    r.city = text(8, "CITY");
    r.state = text(9, "STATE");
    r.zip = text(10, "ZIP");
    r.country = text(11, "COUNTRY");
  });
  Firsts(emails, [](const TQuery& q, TProfileRow& r) { r.email = ReadText(q, 1, "EMAIL", r.lossy); });
  Firsts(faxes, [](const TQuery& q, TProfileRow& r) { r.fax = ReadText(q, 1, "FAX", r.lossy); });
  // The lowest phone of any description, and the lowest business phone.
  std::vector<bool> phoneSeen(ready.size()), businessSeen(ready.size());
  phones.Read(windowKeys, window, false, [&](const TQuery& q) {
    const std::optional<std::size_t> index = window.IndexOf(q.Field(0).AsInteger());
    if (!index) return;
    TProfileRow& r = ready[*index];
    if (!phoneSeen[*index]) {
      phoneSeen[*index] = true;
      r.phone = ReadText(q, 1, "PHONE", r.lossy);
    }
    if (!businessSeen[*index] && q.Field(2).AsInteger() == 0) {
      businessSeen[*index] = true;
      r.busPhone = ReadText(q, 1, "BUSPHONE", r.lossy);
    }
  });
  return true;
}

void TProfileWindows::Close() noexcept {
  for (TRelationReader* r : {&s_->profiles, &s_->emails, &s_->phones, &s_->faxes}) r->Close();
}

}  // namespace iex::db
