/*
 * Reads the invoices a filter selects from the invoice table alone, in INVOICENO order, and hands
 * them out one window at a time. Open builds and runs the single statement, resets the count of
 * keyless rows and looks up every column's position by name. Next clears the caller's vector and
 * passes CutWindow two callbacks: one that peeks at the next key, and one that consumes a row and
 * appends an invoice. Read copies the row the query stands on into a part. Open must be called
 * before Next.
 */
#include "db/InvoiceCursor.h"

#include "db/ExportQueries.h"
#include "db/ValueReads.h"

namespace iex::db {

void TInvoiceCursor::Open(const TInvoiceFilter& filter) {
  SqlLines lines{
      "SELECT I.INVOICENO, I.BRANCH_LINKNO, I.INVOICENUMBER, I.ISSUEDATE, I.INVOICETYPE_LINKCODE, I.CLIENT_LINKNO, "
      "I.FIRSTINSIDEAGENTBKG_LINKNO, I.FIRSTOUTSIDEAGENTBKG_LINKNO, I.RECORDLOCATOR, I.INVOICEGROUP, I.PAYSTATUS_LINKCODE",
      "FROM INVOICE I"};
  // The filter's conditions must come before ORDER BY, which is pushed only after them.
  AddFilters(lines, filter);
  lines.push_back("ORDER BY I.INVOICENO");
  q_.SetSQL(lines);
  q_.ExecQuery();
  // The count covers every Next call since this Open, so reopening starts it again at zero.
  withoutKey_ = 0;
  invoiceNo_ = q_.FieldIndex("INVOICENO");
  branch_ = q_.FieldIndex("BRANCH_LINKNO");
  number_ = q_.FieldIndex("INVOICENUMBER");
  issueDate_ = q_.FieldIndex("ISSUEDATE");
  type_ = q_.FieldIndex("INVOICETYPE_LINKCODE");
  client_ = q_.FieldIndex("CLIENT_LINKNO");
  inside_ = q_.FieldIndex("FIRSTINSIDEAGENTBKG_LINKNO");
  outside_ = q_.FieldIndex("FIRSTOUTSIDEAGENTBKG_LINKNO");
  locator_ = q_.FieldIndex("RECORDLOCATOR");
  group_ = q_.FieldIndex("INVOICEGROUP");
  payStatus_ = q_.FieldIndex("PAYSTATUS_LINKCODE");
}

void TInvoiceCursor::Read(TInvoicePart& r) const {
  // ReadText appends the names of columns that lost characters, so the list is emptied before the
  // first read.
  r.lossy.clear();
  auto text = [&](int col, const char* name) { return ReadText(q_, col, name, r.lossy); };
  r.invoiceNo = q_.Field(invoiceNo_).AsInteger();
  r.branch = text(branch_, "BRANCH_LINKNO");
  r.invoiceNumber = text(number_, "INVOICENUMBER");
  r.issueDate = q_.Field(issueDate_).AsDateTime();
  r.invoiceType = text(type_, "INVOICETYPE_LINKCODE");
  r.recordLocator = text(locator_, "RECORDLOCATOR");
  r.invoiceGroup = text(group_, "INVOICEGROUP");
  r.payStatus = text(payStatus_, "PAYSTATUS_LINKCODE");
  // The three links are optional keys: a NULL link leaves the field empty rather than 0.
  r.client = ReadKey(q_, client_);
  r.insideAgentBkg = ReadKey(q_, inside_);
  r.outsideAgentBkg = ReadKey(q_, outside_);
}

bool TInvoiceCursor::Next(std::vector<TInvoicePart>& invoices, TWindow& window) {
  invoices.clear();
  auto peek = [&]() -> std::optional<int32_t> {
    // Read as 0, a row without a key would stand for invoice 0 (NULLs sort first).
    for (; !q_.Eof() && q_.Field(invoiceNo_).IsNull(); q_.Next()) ++withoutKey_;
    // The peek never advances past a keyed row, so that row is still current when the take
    // callback reads it.
    return q_.Eof() ? std::nullopt : std::optional(q_.Field(invoiceNo_).AsInteger());
  };
  return CutWindow(window, peek, [&] {
    // The first row of a repeated key stands for the invoice.
    const int32_t key = q_.Field(invoiceNo_).AsInteger();
    // Rows keyed 7, 7, 9 give two parts, 7 and 9; the second 7 is only skipped by q_.Next.
    if (invoices.empty() || key != invoices.back().invoiceNo) Read(invoices.emplace_back());
    q_.Next();
  });
}

}  // namespace iex::db
