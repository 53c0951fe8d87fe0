// The Win32 window against a real database on the test server: the first
// page filled and Next clicked (the connection made), the mapping page's
// Export clicked, the run's worker reading over TCP until "Export Done.".
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>

#include "app/DataModuleDatabase.h"
#include "AgencyDb.h"
#include "FakeEnv.h"
#include "TempPaths.h"
#include "aliases/AliasRegistry.h"
#include "app/RegistrySettingsStore.h"
#include "app/win/MainWindow.h"

namespace iex {
namespace {

class WinWindowServerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    IEX_SKIP_WITHOUT_DATABASE();
    tools::AgencyOptions o;
    o.invoices = 60;
    db_ = test::MakeAgencyDb(dir_, "agency.fdb", o);
    env_.paths = test::TempPaths(dir_);
    env_.root = dir_.Path() + "/";
    std::filesystem::create_directories(PathOfText(dir_.File("tovrane/db")));
    TAliasRegistry(TAliasDBType::adtIB, env_.paths).AddAlias("AGENCY", test::DbName(db_));
    store_ = std::make_unique<TRegistrySettingsStore>(env_.paths);
    window_ = std::make_unique<win::TMainWindow>(env_, env_.settings, order_, *store_, "1.0.2.15");
    window_->MessageBoxHook = [this](const TMessage& m) {
      said_.push_back(m.text);
      return m.buttons == TMsgButtons::OK ? TMsgResult::OK : TMsgResult::Yes;  // "All invoices ... Continue?"
    };
    window_->Start(dm_);
    window_->Pump();
  }
  void TearDown() override { window_.reset(); }

  void Click(TElement e) {
    SendMessageW(window_->Widget(e), BM_CLICK, 0, 0);
    window_->Pump();
  }
  // Serves the window until `done` holds (at most five minutes).
  template <class F>
  bool PumpUntil(F done) {
    for (int i = 0; i < 30000 && !done(); ++i) {
      window_->Pump();
      Sleep(10);
    }
    return done();
  }
  std::string Said() const { return said_.empty() ? std::string() : said_.back(); }

  test::TempDir dir_;
  test::FakeEnv env_;
  DateOrder order_ = InitDateOrder(env_.settings);
  std::string db_;
  std::unique_ptr<TRegistrySettingsStore> store_;
  TDataModuleDatabase dm_;
  std::unique_ptr<win::TMainWindow> window_;
  std::vector<std::string> said_;
};

TEST_F(WinWindowServerRun, FromTheFirstPageToExportDone) {
  win::TMainWindow& w = *window_;
  ASSERT_EQ(w.CurrentPage(), TPage::tsVersion);
  w.SetItemIndex(TElement::cbAlias, 0);
  w.Controller().cbAliasChange();
  w.Pump();
  ASSERT_EQ(w.Text(TElement::edPath), test::DbName(db_));
  w.SetText(TElement::edPassword, test::DbPassword());
  Click(TElement::bExport);  // Next: connects, reads the travel types
  ASSERT_EQ(w.CurrentPage(), TPage::tsMapping) << Said();

  Click(TElement::bExport);  // Export: the run on its worker thread
  ASSERT_TRUE(PumpUntil([&] { return !w.Controller().ExportRunning() && !said_.empty(); })) << Said();
  EXPECT_EQ(Said().rfind("Export Done.\n", 0), 0u) << Said();
  const std::string invoices = test::ReadFile(dir_.File("tovrane/db/IMPINV.DAT"));
  EXPECT_NE(invoices.find("\r\n"), std::string::npos);
  EXPECT_FALSE(test::ReadFile(dir_.File("tovrane/db/IMPACCT.DAT")).empty());
}

}  // namespace
}  // namespace iex
