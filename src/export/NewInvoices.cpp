#include "export/NewInvoices.h"

namespace iex {

void TNewInvoices::Take(int32_t key) {
  if (any_ && key <= lastKey_) return;  // a key held twice (a table without a primary key) is one invoice
  any_ = true;
  lastKey_ = key;
  while (sentAt_ < sent_.size() && sent_[sentAt_].last < key) ++sentAt_;
  if (sentAt_ < sent_.size() && sent_[sentAt_].first <= key) {
    runOpen_ = false;  // a sent key in between: the next new one starts a piece
    return;
  }
  if (left_ || (!runOpen_ && pieces_.size() >= maxPieces_)) {
    left_ = true;
    return;
  }
  if (runOpen_)
    pieces_.back().last = key;
  else
    pieces_.push_back({key, key});
  runOpen_ = true;
  if (!keys_.empty() && static_cast<int64_t>(keys_.back().last) + 1 == key)
    keys_.back().last = key;
  else
    keys_.push_back({key, key});
  ++count_;
}

}  // namespace iex
