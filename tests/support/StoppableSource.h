#pragma once
#include <atomic>

#include "MemoryExportSource.h"
#include "Signal.h"

namespace iex::test {

// A source whose run waits at a row until the window stops it: the stop is
// seen by the source's Cancel, which the window calls after asking the run
// to stop, or only by its Abort (a call on a server that does not look up),
// or by nothing the window does (a write to a share that hangs) until the
// test lets it go.
class StoppableSource final : public TExportSource {
 public:
  enum class TEndsOn { Cancel, Abort, Release };
  explicit StoppableSource(std::atomic<bool>& held, TEndsOn endsOn = TEndsOn::Cancel, const TSignal* release = nullptr) {
    FillAgency(rows_, 40);
    rows_.beforeRow = [this, &held, endsOn, release](long row) {
      if (row != 30) return;
      held = true;
      (endsOn == TEndsOn::Cancel ? cancelled_ : endsOn == TEndsOn::Abort ? aborted_ : *release).Wait();
    };
  }
  TSchemaVersion SchemaVersion() override { return rows_.SchemaVersion(); }
  TCardSettings CardSettings() override { return rows_.CardSettings(); }
  TStringIntList CardTypes() override { return rows_.CardTypes(); }
  long CountInvoices(const TInvoiceFilter& filter) override { return rows_.CountInvoices(filter); }
  void BeginExport() override { rows_.BeginExport(); }
  void CommitExport() override { rows_.CommitExport(); }
  void RollbackExport() noexcept override { rows_.RollbackExport(); }
  bool ExportActive() const override { return rows_.ExportActive(); }
  TExportRowSource& Rows() override { return rows_.Rows(); }
  void ReadInvoiceKeys(const TInvoiceFilter& f, const std::function<void(int32_t)>& take) override {
    rows_.ReadInvoiceKeys(f, take);
  }
  void Cancel() noexcept override { cancelled_.Set(); }
  void Abort() noexcept override { aborted_.Set(); }

 private:
  MemoryExportSource rows_;
  TSignal cancelled_, aborted_;
};

}  // namespace iex::test
