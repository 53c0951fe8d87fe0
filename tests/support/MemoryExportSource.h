/*
 * Serves the profiles and bookings a test gives through the export-source interface, answers
 * lookups from plain fields, and counts the transaction calls. Rows() hands out the row interface
 * only between BeginExport and a commit or rollback. OpenProfiles then NextProfile, or
 * OpenBookings then NextBooking, walk their vectors with one shared cursor. A beforeRow hook sees
 * each row's running number and may throw. FillAgency fills a source with a small agency.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "export/ExportSource.h"
#include "platform/Error.h"

namespace iex::test {

// An export source held in memory: the rows, lookups and settings a test
// gives, and a record of the transaction calls. The filter is not applied.
class MemoryExportSource final : public TExportSource, private TExportRowSource {
 public:
  std::vector<TProfileRow> profiles;
  std::vector<TBookingRecord> bookings;
  TSchemaVersion schema{"85", true};
  TCardSettings cardSettings;
  TStringIntList cardTypes;
  long invoiceCount = -1;  // what CountInvoices answers; -1: the distinct invoices of `bookings`
  // Called before each row is handed out (profiles, then bookings, counted
  // from 1); may throw, as a database error would.
  std::function<void(long row)> beforeRow;
  std::function<void()> onCommit;  // when the export transaction commits

  int begun = 0, committed = 0, rolledBack = 0, cancelled = 0;
  bool newDestTableAsked = false, encryptedAsked = false;

  TSchemaVersion SchemaVersion() override { return schema; }
  TCardSettings CardSettings() override { return cardSettings; }
  TStringIntList CardTypes() override { return cardTypes; }
  long CountInvoices(const TInvoiceFilter&) override {
    if (invoiceCount >= 0) return invoiceCount;
    // Counts each change of invoice number between neighbouring bookings, so invoice numbers
    // 1,1,2,2 give 2, while 1,2,1 give 3 because the second run of invoice 1 counts again.
    long n = 0;
    for (std::size_t i = 0; i < bookings.size(); ++i)
      if (i == 0 || bookings[i].invoiceNo != bookings[i - 1].invoiceNo) ++n;
    return n;
  }
  void BeginExport() override {
    // A second begin throws, so a run that opens the transaction twice fails here.
    if (active_) throw EMvError("The export transaction is already active.");
    active_ = true;
    ++begun;
  }
  void CommitExport() override {
    active_ = false;
    ++committed;
    // The hook runs after the transaction is already marked inactive and counted, so a hook that
    // throws still leaves a recorded commit.
    if (onCommit) onCommit();
  }
  void RollbackExport() noexcept override {
    active_ = false;
    ++rolledBack;
  }
  bool ExportActive() const override { return active_; }
  TExportRowSource& Rows() override {
    // Outside a transaction, the rows cannot be read at all.
    if (!active_) throw EMvError("The export transaction is not active.");
    return *this;
  }
  void Cancel() noexcept override { ++cancelled; }
  void ReadInvoiceKeys(const TInvoiceFilter&, const std::function<void(int32_t)>& take) override {
    std::vector<int32_t> keys;
    // Unlike CountInvoices, the keys are sorted and made distinct, so invoice numbers 2,1,2 hand
    // out 1 and then 2.
    for (const TBookingRecord& b : bookings) keys.push_back(b.invoiceNo);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int32_t k : keys) take(k);
  }

 private:
  void OpenProfiles(const TInvoiceFilter&) override {
    next_ = 0;
    // The row count is reset only here and not in OpenBookings, so numbering runs on from profiles
    // into bookings: with 6 profiles, the first booking is row 7.
    rowsHanded_ = 0;
  }
  bool NextProfile(TProfileRow& row) override {
    if (next_ >= profiles.size()) return false;
    // The hook runs before the cursor moves, so a throw leaves the row unread.
    Before();
    row = profiles[next_++];
    return true;
  }
  void OpenBookings(const TInvoiceFilter&, bool newDestTable, bool isCCEncrypt) override {
    next_ = 0;
    // These flags are kept so a test can check what the writer asked for.
    newDestTableAsked = newDestTable;
    encryptedAsked = isCCEncrypt;
  }
  bool NextBooking(TBookingRecord& record) override {
    if (next_ >= bookings.size()) return false;
    Before();
    record = bookings[next_++];
    return true;
  }
  void Close() noexcept override {}
  void Before() {
    ++rowsHanded_;
    if (beforeRow) beforeRow(rowsHanded_);
  }

  bool active_ = false;
  std::size_t next_ = 0;
  long rowsHanded_ = 0;
};

// A small agency of `invoices` invoices, each with two bookings, one
// client and one vendor profile each: rows a writer can be run over.
inline void FillAgency(MemoryExportSource& s, int invoices) {
  for (int i = 1; i <= invoices; ++i) {
    TProfileRow client;
    // Clients take even numbers and vendors take odd ones, so all profile numbers stay distinct.
    client.profileNo = 2 * i;
    client.profileType = "C";
    client.name = "Client " + std::to_string(i);
    client.interfaceId = "C" + std::to_string(i);
    s.profiles.push_back(client);
    // The vendor starts as a copy of the client, so it keeps the client's interface id "C<i>", and
    // bookings carry that id as their vendor's.
    TProfileRow vendor = client;
    vendor.profileNo = 2 * i + 1;
    vendor.profileType = "V";
    vendor.name = "Vendor Air " + std::to_string(i);
    vendor.travelCategory = 1;
    s.profiles.push_back(vendor);
    for (int k = 1; k <= 2; ++k) {
      TBookingRecord b;
      b.invoiceNo = i;
      // For invoice 3, the booking numbers are 31 and 32, and its payments and segments are
      // numbered 301 and 302.
      b.bookingNo = 10 * i + k;
      b.branch = "7";
      b.invoiceNumber = std::to_string(1000 + i);
      b.issueDate = 45000 + i;
      b.clientInterfaceId = client.interfaceId;
      b.passengerName = "SMITH/JOHN MR";
      b.calcBaseFare = 12345;
      b.travelCategory = 1;
      b.travelTypeNo = 1;
      b.vendorName = vendor.name;
      b.vendorInterfaceId = vendor.interfaceId;
      TPaymentRow cash;
      cash.paymentNo = 100 * i + k;
      cash.payMethod = 2;
      cash.ckccNo = "004512";
      b.payments.push_back(cash);
      TSegmentRow seg;
      seg.segmentNo = 100 * i + k;
      seg.indexNo = "1";
      seg.airline = "LH";
      b.segments.push_back(seg);
      b.udids.push_back({"1", "PROJECT " + std::to_string(i), {}});
      s.bookings.push_back(b);
    }
  }
}

}  // namespace iex::test
