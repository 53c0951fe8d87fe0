/*
 * Drives the main window's controller TfmMain through a fake view, a fake agency database and a
 * settings store in a temporary folder. Tests call its handlers as the window would and then check
 * texts, pages, messages and saved settings. SetUp registers local and global aliases, gives the
 * fake database passwords, branches and travel types, then calls FormCreate, AttachDatabase and
 * FormShow in that order. Tests set view fields or queue dialog answers before calling a handler,
 * and read messages in the order shown. A final test checks the invoice number field's range on
 * its own.
 */
#include <gtest/gtest.h>

#include "FakeAgencyDatabase.h"
#include "FakeEnv.h"
#include "FakeMainView.h"
#include "TempPaths.h"
#include "aliases/AliasRegistry.h"
#include "app/MainController.h"
#include "app/RegistrySettingsStore.h"
#include "platform/AnsiText.h"

namespace iex {
namespace {

namespace fs = std::filesystem;

// The window's logic over a database on paper: no server, no engine.
class MainControllerTest : public ::testing::Test {
 protected:
  // DEMO and ONLY name the same agency file, MISSING names a file never made, and REMOTE names a
  // server path. Once GlobalAliases is set, "demo" goes into the global scope, so one name exists
  // in both scopes. Passwords are known only for the agency file and the remote path.
  void SetUp() override {
    env_.paths = test::TempPaths(home_);
    env_.root = home_.Path() + "/";
    env_.programFolder = home_.File("bin") + "/";
    fs::create_directories(home_.File("tovrane/db"));
    TAliasRegistry reg(TAliasDBType::adtIB, env_.paths);
    reg.AddAlias("DEMO", Agency());
    reg.AddAlias("MISSING", home_.File("nothing.fdb"));
    reg.AddAlias("ONLY", Agency());
    reg.AddAlias("REMOTE", kRemote);
    reg.GlobalAliases = true;
    reg.AddAlias("demo", home_.File("global.fdb"));
    db_.passwords = {{Agency(), kPassword}, {kRemote, kPassword}};
    // Six branches plus the all-branches line make the seven items the branch tests expect.
    db_.branches = {{"Head Office", 1}, {"North", 2}, {"South", 3}, {"East", 4}, {"West", 5}, {"Airport", 7}};
    db_.travelTypes = {{"1. Air Domestic", 1}, {"2. Air International", 1}, {"3. Hotel", 2}};
    order_ = InitDateOrder(env_.settings);
    fm_ = std::make_unique<TfmMain>(view_, env_, env_.settings, order_, store_, "1.0.2.15");
    fm_->FormCreate();
    fm_->AttachDatabase(db_);
    fm_->FormShow();
  }
  std::string Agency() const { return home_.File("agency.fdb"); }
  // Chooses an alias and fills the first page; filters as given.
  void FirstPage(const std::string& alias = "ONLY", const std::string& password = kPassword) {
    fm_->cbAliasDropDown();
    view_.Choose(alias);
    fm_->cbAliasChange();
    view_.texts[TElement::edPassword] = password;
  }
  std::string MissingFileMessage() const {
    return "Unable to connect to database.\nThe database file was not found (" + home_.File("nothing.fdb") + ").";
  }
  // Keeps only each message's text, in the order shown, and drops its kind.
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& [kind, text] : view_.messages) m.push_back(text);
    return m;
  }

  static constexpr const char* kPassword = "secret";
  static constexpr const char* kRemote = "agencyserver:/srv/db/agency.fdb";
  test::TempDir home_;
  test::FakeEnv env_;
  test::FakeMainView view_;
  DateOrder order_;
  // Built from the same folder as env_.paths, so the controller and the tests read and write the
  // same settings.
  TRegistrySettingsStore store_{test::TempPaths(home_)};
  test::FakeAgencyDatabase db_;
  std::unique_ptr<TfmMain> fm_;
};

// Only the name found in both scopes gets a scope mark. The version text pads the third part to
// two digits and the fourth to four, e.g. "6" becomes "06" and "15" becomes "015".
TEST_F(MainControllerTest, StartsOnTheFirstPageWithAliasesAndDefaults) {
  EXPECT_EQ(view_.texts[TElement::gbVersion], "Version 1.00.02.015");
  EXPECT_EQ(view_.texts[TElement::bExport], "Next");
  EXPECT_EQ(view_.page, TPage::tsVersion);
  EXPECT_EQ(view_.items[TElement::cbAlias],
            (std::vector<std::string>{"demo (global)", "DEMO (local)", "MISSING", "ONLY", "REMOTE"}));
  EXPECT_EQ(view_.ItemIndex(TElement::cbAlias), -1);
  EXPECT_EQ(view_.texts[TElement::edPath], "");
  EXPECT_EQ(view_.texts[TElement::edUserName], "SYSDBA");
  EXPECT_EQ(view_.texts[TElement::eAir], "A");
  EXPECT_EQ(view_.texts[TElement::eServ], "M");
  EXPECT_EQ(view_.ItemIndex(TElement::cbMapBy), 0);
  EXPECT_EQ(view_.ItemIndex(TElement::cbItinMap), 0);
  EXPECT_EQ(view_.focused, TElement::cbAlias);
  EXPECT_EQ(GetVersionText(""), "<none>");
  EXPECT_EQ(GetVersionText("12.345.6.7777"), "12.345.06.7777");
}

TEST_F(MainControllerTest, FirstPageChecksInTheirOrder) {
  // A name in both scopes: each line gives the path of the scope it names.
  view_.Choose("demo (global)");
  fm_->cbAliasChange();
  EXPECT_EQ(view_.texts[TElement::edPath], home_.File("global.fdb"));
  view_.Choose("DEMO (local)");
  fm_->cbAliasChange();
  EXPECT_EQ(view_.texts[TElement::edPath], Agency());
  EXPECT_EQ(view_.hints[TElement::edPath], Agency() + "  (Local)");
  view_.Choose("REMOTE");
  fm_->cbAliasChange();
  EXPECT_EQ(view_.hints[TElement::edPath], std::string(kRemote) + "  (TCP/IP)");
  // The checks run in order: alias, then password, then connection, then filter ranges. Each click
  // stops at the first failing check and shows one message.
  view_.SetItemIndex(TElement::cbAlias, -1);  // no line chosen: no path
  fm_->cbAliasChange();
  fm_->bExportClick();
  view_.Choose("MISSING");
  fm_->cbAliasChange();
  fm_->bExportClick();
  view_.texts[TElement::edPassword] = kPassword;
  fm_->bExportClick();
  FirstPage("ONLY", "wrong");
  fm_->bExportClick();
  FirstPage();
  // These dates are read month first under the date order SetUp took from the fake settings, so
  // the start (31 January) falls after the end.
  fm_->edStartInvDate.Box.UserTyped("1/31/14");
  fm_->edEndInvDate.Box.UserTyped("1/1/14");
  fm_->bExportClick();
  fm_->edEndInvDate.Box.UserTyped("");
  fm_->edStartInvNo.Box.UserTyped("500");
  fm_->edEndInvNo.Box.UserTyped("100");
  fm_->bExportClick();
  fm_->edStartInvDate.Box.UserTyped("2/30/24");
  fm_->bExportClick();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Please enter Alias Name.", "Please enter Password.",
                                                  MissingFileMessage(),
                                                  "Unable to connect to database.\nThe user name or password is not correct.",
                                                  "Invalid Invoice Date Range.",
                                                  "Invalid Invoice Number Range.", "Invalid Date. Please enter again."}));
  EXPECT_EQ(view_.page, TPage::tsVersion);
}

// No and Cancel both keep the first page; only a Yes moves on to mapping.
TEST_F(MainControllerTest, NoFilterQuestion) {
  FirstPage();
  view_.answers = {TMsgResult::No, TMsgResult::Cancel};
  fm_->bExportClick();
  fm_->bExportClick();
  EXPECT_EQ(view_.page, TPage::tsVersion);
  EXPECT_EQ(view_.messages.size(), 2u);
  EXPECT_EQ(view_.messages[0].first, TMsgKind::Warning);
  EXPECT_EQ(view_.messages[0].second,
            "No filter criteria selected. All Invoices generated via Corvantine will be exported. Continue?");
  fm_->bExportClick();  // answered Yes
  EXPECT_EQ(view_.page, TPage::tsMapping);
  EXPECT_EQ(view_.texts[TElement::bExport], "Export");
  EXPECT_TRUE(view_.panels[TPanel::pTravelCat]);
  EXPECT_FALSE(view_.panels[TPanel::pTravelType]);
  // Row 0 is the header. Row 1 is the first travel type, category 1, which takes the air letter
  // "A". gridChanges counts one fill.
  EXPECT_EQ(fm_->gTravelType.Cell(0, 0), "MOVRA Travel Type");
  EXPECT_EQ(fm_->gTravelType.Cell(1, 1), "A");
  EXPECT_EQ(view_.gridChanges, 1);
}

// Any single filter is enough to skip the no-filter question.
TEST_F(MainControllerTest, OneFilterAsksNothing) {
  FirstPage();
  fm_->edStartInvDate.Box.UserTyped("1/1/23");
  fm_->bExportClick();
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_EQ(view_.page, TPage::tsMapping);
}

// The branch list is read on the first drop-down only. Changing to MISSING keeps the list, so
// connects stays at one.
TEST_F(MainControllerTest, BranchesLoadOnceAndStayAcrossAliases) {
  FirstPage();
  fm_->cbBranch.DropDown();
  EXPECT_EQ(fm_->cbBranch.Items.size(), 7u);
  EXPECT_FALSE(db_.Connected());  // held only while the list was read
  view_.Choose("MISSING");
  fm_->cbAliasChange();
  fm_->cbBranch.DropDown();  // no reload, no connection
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_EQ(db_.connects, 1);
  EXPECT_EQ(fm_->cbBranch.Items.size(), 7u);
  fm_->cbBranch.SetCurrentBranchNo(7);
  EXPECT_EQ(fm_->cbBranch.Text(), "[7] Airport");
}

// Shows the failure and leaves only the all-branches line, whose branch number is -1.
TEST_F(MainControllerTest, BranchListThatCannotConnect) {
  view_.texts[TElement::edPassword] = kPassword;
  view_.Choose("MISSING");
  fm_->cbAliasChange();
  fm_->cbBranch.DropDown();
  EXPECT_EQ(view_.LastMessage(), MissingFileMessage());
  ASSERT_EQ(fm_->cbBranch.Items.size(), 1u);  // the all-branches line alone
  EXPECT_EQ(fm_->cbBranch.CurrentBranchNo(), -1);
}

// Declining the legacy login shows two messages, stays on the first page and stores nothing.
// Accepting stores the choice under the alias name, not the file, so DEMO, which names the same
// file as ONLY, stays unallowed.
TEST_F(MainControllerTest, AServerOfTheLegacyLoginIsReachedOnlyWhenTheClerkAllowsIt) {
  const std::string question =
      "The server of alias ONLY refused the login: it may take only the legacy login of older Firebird servers.\n"
      "Allow the legacy login for this alias? The password's hash then crosses the network in a form a false "
      "server can collect.";
  db_.legacyOnly = {Agency()};
  FirstPage();
  view_.answers = {TMsgResult::No};
  fm_->bExportClick();
  EXPECT_EQ(Messages(), (std::vector<std::string>{question, "Unable to connect to database.\nThe server refused the login."}));
  EXPECT_EQ(view_.page, TPage::tsVersion);
  EXPECT_FALSE(LegacyLoginAllowed(store_.Load(), "ONLY"));

  view_.messages.clear();
  view_.answers = {TMsgResult::Yes, TMsgResult::Yes};  // the login, then no filter
  fm_->bExportClick();
  EXPECT_EQ(view_.page, TPage::tsMapping);
  EXPECT_EQ(view_.texts[TElement::lStatus],
            "Legacy login allowed for ONLY: a false server could collect the password's hash.");
  EXPECT_TRUE(LegacyLoginAllowed(store_.Load(), "ONLY"));
  EXPECT_EQ(Messages().front(), question);

  // Allowed once, the alias is not asked again; another alias still would be.
  view_.messages.clear();
  fm_->cbBranch.DropDown();
  EXPECT_TRUE(db_.lastLegacyLogin);
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_EQ(fm_->cbBranch.Items.size(), 7u);
  EXPECT_FALSE(LegacyLoginAllowed(store_.Load(), "DEMO"));
}

// Index 0 shows the category panel, 1 the type panel, and -1 (nothing chosen) neither.
TEST_F(MainControllerTest, MapByPanels) {
  const std::pair<int, std::pair<bool, bool>> cases[] = {{0, {true, false}}, {1, {false, true}}, {-1, {false, false}}};
  for (const auto& [index, shown] : cases) {
    view_.indexes[TElement::cbMapBy] = index;
    fm_->cbMapByChange();
    EXPECT_EQ(view_.panels[TPanel::pTravelCat], shown.first);
    EXPECT_EQ(view_.panels[TPanel::pTravelType], shown.second);
  }
}

// The first click reaches the mapping page. Nothing is written until every category letter is
// filled. The grid keeps the letters it was filled with, so changing air to "x" does not reach
// travelTypeMap, which still starts "A;A;".
TEST_F(MainControllerTest, ExportDoneSavesSettingsAndCloses) {
  FirstPage();
  fm_->bExportClick();
  view_.texts[TElement::eAir] = "";
  fm_->bExportClick();
  EXPECT_EQ(view_.LastMessage(), "Please enter mapping for all Travel Category.");
  view_.indexes[TElement::cbMapBy] = 1;  // the check holds in both modes
  fm_->bExportClick();
  EXPECT_EQ(view_.LastMessage(), "Please enter mapping for all Travel Category.");
  EXPECT_FALSE(fs::exists(home_.File("tovrane/db/IMPINV.DAT")));
  view_.texts[TElement::eAir] = "x";
  fm_->bExportClick();
  EXPECT_EQ(view_.LastMessage().rfind("Export Done.\n", 0), 0u) << view_.LastMessage();
  EXPECT_EQ(view_.texts[TElement::lStatus], "Export Done.");
  EXPECT_TRUE(view_.closed);
  EXPECT_TRUE(fs::exists(home_.File("tovrane/db/IMPINV.DAT")));
  const TSavedSettings saved = store_.Load();
  EXPECT_EQ(saved.alias, "ONLY");
  EXPECT_EQ(saved.categoryLetters[1], "x");
  EXPECT_EQ(saved.mapBy, "Travel Type");
  EXPECT_EQ(saved.travelTypeMap.substr(0, 4), "A;A;");
  EXPECT_TRUE(fm_->FormCloseQuery());
}

// With the output folder gone, the folder dialog is asked once. Cancelling it closes the window
// with no message and saves nothing.
TEST_F(MainControllerTest, CancelledFolderChoiceClosesWithoutMessage) {
  fs::remove_all(home_.File("tovrane"));
  view_.folderAnswer = false;
  FirstPage();
  fm_->bExportClick();
  view_.messages.clear();
  fm_->bExportClick();
  EXPECT_EQ(view_.folderAsked, 1);
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_TRUE(view_.closed);
  EXPECT_EQ(store_.Load().alias, "");  // nothing saved
}

// A folder at the output file's name makes the write fail. The window stays usable on the mapping
// page and saves nothing, and once the folder is removed the same click succeeds.
TEST_F(MainControllerTest, FailedRunStaysOnTheMappingPage) {
  FirstPage();
  fm_->bExportClick();
  view_.messages.clear();
  fs::create_directories(home_.File("tovrane/db/IMPINV.DAT"));
  fm_->bExportClick();
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0].first, TMsgKind::Error);
  EXPECT_EQ(view_.messages[0].second,
            "Can not write to file " + NativeSeparators(home_.File("tovrane/db") + "/IMPINV.DAT") +
                ".\nA folder of that name is in the way.");
  EXPECT_FALSE(view_.closed);
  EXPECT_EQ(view_.page, TPage::tsMapping);
  EXPECT_TRUE(view_.enabled[TElement::bExport]);
  EXPECT_EQ(store_.Load().alias, "");
  fs::remove(home_.File("tovrane/db/IMPINV.DAT"));
  fm_->bExportClick();
  EXPECT_EQ(view_.LastMessage().rfind("Export Done.\n", 0), 0u) << view_.LastMessage();
}

TEST_F(MainControllerTest, SavedSettingsComeBack) {
  TSavedSettings s = TSavedSettings::Defaults();
  s.alias = "missing";
  s.mapBy = "travel type";
  s.itinMap = 1;
  s.categoryLetters[2] = "";
  store_.Save(s);
  test::FakeMainView view;
  TfmMain fm(view, env_, env_.settings, order_, store_, "");
  fm.FormCreate();
  fm.AttachDatabase(db_);
  fm.FormShow();
  EXPECT_EQ(view.Text(TElement::cbAlias), "MISSING");
  EXPECT_EQ(view.ItemIndex(TElement::cbMapBy), 1);
  EXPECT_EQ(view.ItemIndex(TElement::cbItinMap), 1);
  EXPECT_EQ(view.texts[TElement::eHotel], "");
  EXPECT_EQ(view.texts[TElement::gbVersion], "Version <none>");
}

}  // namespace
}  // namespace iex

namespace iex {
namespace {

// ConfigureInvoiceNumberEdit limits the field to 0..999999999999999. Fifteen nines are taken,
// while sixteen digits throw EMvError with the range message rather than being cut down.
TEST(InvoiceNumberFields, TakeFifteenDigitsAndRefuseMoreWithTheRangeMessage) {
  TNumEdit field;
  ConfigureInvoiceNumberEdit(field);
  field.SetEditText("999999999999999");
  EXPECT_EQ(field.Value(), 999999999999999);
  try {
    field.SetEditText("1234567890123456");
    FAIL() << "a number the filter would change was taken";
  } catch (const EMvError& e) {
    EXPECT_STREQ(e.what(), "Invalid Number.  Number must be in range 0 .. 999999999999999");
  }
}

}  // namespace
}  // namespace iex
