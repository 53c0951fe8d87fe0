/*
 * Drives the main window's two-page export wizard through a TMainView, holding no toolkit itself.
 * The first page checks alias, password and filters, connects and fills the mapping grid; the
 * second checks the category letters and starts a background run, whose progress goes into a
 * mutex-guarded record the window reads. Events pass through Guarded, so an exception becomes a
 * message. Settings load on show and are saved by the run via the window's thread, and the chosen
 * output folder is remembered on its own. Closing during a run stops it, and ExportFinished closes
 * the window once it has ended.
 */
#include "app/MainController.h"

#include "export/ExportRequest.h"
#include "export/OutputFolder.h"

#include <cstdio>
#include <sstream>

#include "app/RequestBuilder.h"
#include "app/TravelTypeGrid.h"
#include "app/ProgressText.h"
#include "db/PathRules.h"
#include "platform/AnsiText.h"
#include "platform/Error.h"
#include "platform/PathText.h"
#include "util/NumberText.h"

namespace iex {

// Each letter field with its travel category, numbered 1 to 10. The list order is not the category
// order (Hotel is 2 but listed fourth), so the code indexes by category, not by position.
const TLetterField kLetterFields[10] = {{TElement::eAir, 1},  {TElement::eCar, 3},   {TElement::eCruise, 4},
                                        {TElement::eHotel, 2}, {TElement::eIns, 8},  {TElement::eRail, 6},
                                        {TElement::eTour, 5},  {TElement::eTrans, 7}, {TElement::eServ, 9},
                                        {TElement::eOther, 10}};

std::string GetVersionText(const std::string& version) {
  int parts[4] = {0, 0, 0, 0};
  if (version.empty() || std::sscanf(version.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) < 1)
    return "<none>";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d.%02d.%03d", parts[0], parts[1], parts[2], parts[3]);
  return buf;
}

// Both invoice-number edits get the same configuration, and the branch list is bound to fill
// itself when it drops down.
TfmMain::TfmMain(TMainView& view, const Env& env, const RegionalSettings& settings, const DateOrder& order,
                 TSettingsStore& store, std::string version)
    : edStartInvDate(env, settings, order),
      edEndInvDate(env, settings, order),
      view_(view),
      env_(env),
      store_(store),
      version_(std::move(version)) {
  for (TNumEdit* e : {&edStartInvNo, &edEndInvNo}) ConfigureInvoiceNumberEdit(*e);
  cbBranch.OnDropDown = [this] { cbBranchDropDown(); };
}

TfmMain::~TfmMain() = default;

// Once a database is attached, its Failure message is used, which can explain a database error;
// before that, only the exception's text is shown.
void TfmMain::HandleError(const std::exception& e) {
  if (database_)
    view_.ShowMessage(database_->Failure(e));
  else
    view_.ShowMessageBox(TMsgKind::Error, e.what(), TMsgButtons::OK);
}

// Only std::exception is caught. The error is shown and the window stays as it was.
template <typename F>
void TfmMain::Guarded(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    HandleError(e);
  }
}

void TfmMain::FormCreate() {
  Guarded([&] {
    view_.SetText(TElement::gbVersion, "Version " + GetVersionText(version_));
    view_.ShowPage(TPage::tsVersion);
    view_.SetText(TElement::bExport, "Next");
    // The alias list asks its questions through a yes/no warning box; only Yes counts as consent.
    AList = std::make_unique<TAliasList>(true, TAliasDBType::adtIB, env_.Paths(), [this](const std::string& q) {
      return view_.ShowMessageBox(TMsgKind::Warning, q, TMsgButtons::YesNo) == TMsgResult::Yes;
    });
    RefreshAliasList();
  });
}

void TfmMain::RefreshAliasList() {
  std::vector<std::string> lines;
  AList->GetAliasDisplayNames(lines);  // in the list's own order, by name
  // The text is kept only when a line is selected, so typed text that matches no line is not
  // restored.
  const std::string chosen = view_.ItemIndex(TElement::cbAlias) >= 0 ? view_.Text(TElement::cbAlias) : std::string();
  view_.SetItems(TElement::cbAlias, lines);
  // Keep the line chosen before when it is still there.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!chosen.empty() && lines[i] == chosen) view_.SetItemIndex(TElement::cbAlias, static_cast<int>(i));
  // An alias store that could not be seeded or read: said once, the list still shown.
  for (const std::string& warning : AList->TakeWarnings()) view_.ShowMessageBox(TMsgKind::Warning, warning, TMsgButtons::OK);
}

void TfmMain::FormShow() {
  Guarded([&] {
    LoadSettings();
    UpdateAliasPath();
    view_.Focus(TElement::cbAlias);
  });
}

void TfmMain::cbAliasDropDown() {
  Guarded([&] { RefreshAliasList(); });
}

void TfmMain::cbAliasChange() {
  Guarded([&] { UpdateAliasPath(); });
}

void TfmMain::UpdateAliasPath() {
  // The user name is reset on every alias change.
  view_.SetText(TElement::edUserName, "SYSDBA");
  std::string path;
  const std::string alias = view_.Text(TElement::cbAlias);
  // The line chosen, a scope suffix included; never a silent pick among names alike.
  std::string unresolved;
  // With no line selected, or a name that does not resolve, the path stays empty.
  if (!alias.empty() && view_.ItemIndex(TElement::cbAlias) >= 0) {
    const int i = AList->ResolveAliasName(alias, unresolved);
    if (i >= 0) path = AList->AliasPath(i);
  }
  view_.SetText(TElement::edPath, path);
  const char* suffix = "  (Local)";
  // Any type other than TCP/IP or NetBEUI, including an empty path, is shown as Local.
  switch (db::GetPathConnectionType(path)) {
    case db::TConnectionType::ctTCPIP: suffix = "  (TCP/IP)"; break;
    case db::TConnectionType::ctNetBEUI: suffix = "  (NetBEUI)"; break;
    default: break;
  }
  view_.SetHint(TElement::edPath, path + suffix);
}

namespace {

// Compares ASCII case-insensitively and returns the first match. It returns -1 when nothing
// matches, which leaves the combo with no selection.
int IndexOfText(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (UpperAscii(items[i]) == UpperAscii(text)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// BlankZero shows 0 as an empty field, while blank text is refused; the allowed range is 0 to
// kMaxInvoiceNumber.
void ConfigureInvoiceNumberEdit(TNumEdit& e) {
  e.SetLeadZeros(false);
  e.SetAllowBlank(false);
  e.SetIsBlank(false);
  e.SetBlankZero(true);
  e.SetMin(0);
  e.SetMax(kMaxInvoiceNumber);
}

void TfmMain::LoadSettings() {
  // The values read before one that cannot be read are applied; then the error shows.
  std::string error;
  // Load reports an unreadable value through error instead of throwing, so the fields below still
  // take what was read.
  const TSavedSettings s = store_.Load(&error);
  view_.SetItemIndex(TElement::cbAlias, IndexOfText(view_.Items(TElement::cbAlias), s.alias));
  for (const TLetterField& f : kLetterFields) view_.SetText(f.element, s.categoryLetters[static_cast<std::size_t>(f.category)]);
  TravelTypeMap = s.travelTypeMap;
  rememberedFolder_ = AnsiToUtf8(s.outputDir);
  view_.SetItemIndex(TElement::cbMapBy, IndexOfText(view_.Items(TElement::cbMapBy), s.mapBy));
  // Only 0 and 1 are itinerary choices; any other saved value leaves the combo unselected.
  view_.SetItemIndex(TElement::cbItinMap, (s.itinMap == 0 || s.itinMap == 1) ? s.itinMap : -1);
  if (!error.empty()) throw EMvError(error);
}

void TfmMain::SaveSettings() {
  // The map is rebuilt from the grid first, so grid edits reach both the member and the saved
  // record.
  TravelTypeMap = BuildTravelTypeMap(gTravelType);
  TSavedSettings s;
  s.alias = view_.Text(TElement::cbAlias);
  for (const TLetterField& f : kLetterFields) s.categoryLetters[static_cast<std::size_t>(f.category)] = view_.Text(f.element);
  s.mapBy = view_.Text(TElement::cbMapBy);
  s.travelTypeMap = TravelTypeMap;
  s.itinMap = view_.ItemIndex(TElement::cbItinMap);
  // A folder the clerk chose is where the chooser opens next time.
  if (run_ && run_->Result().outputDir != env_.FileSystemRoot() + TExportRun::kDefaultOutputDir)
    rememberedFolder_ = run_->Result().outputDir;
  s.outputDir = Utf8ToAnsi(rememberedFolder_);
  store_.Save(s);
}

// Writes only the folder onto freshly loaded settings, so the window's unsaved inputs are not
// stored with it.
void TfmMain::RememberFolder() noexcept {
  try {
    std::string unread;
    TSavedSettings s = store_.Load(&unread);
    if (!unread.empty()) return;  // settings that could not all be read are not written back
    s.outputDir = Utf8ToAnsi(rememberedFolder_);
    store_.Save(s);
  } catch (...) {
    // Only where the chooser opens: the run's own outcome is what the clerk hears of.
  }
}

void TfmMain::FillTravelTypeGrid() {
  // The grid is filled from the database's travel types with the saved map applied; the view is
  // told afterwards so it can redraw.
  iex::FillTravelTypeGrid(gTravelType, [this](TStringGrid& grid) { database_->ReadTravelTypes(grid); }, TravelTypeMap);
  view_.GridChanged();
}

void TfmMain::cbMapByChange() {
  Guarded([&] {
    const int index = view_.ItemIndex(TElement::cbMapBy);
    // Index 0 shows the category panel and 1 the type panel; no selection hides both.
    view_.ShowPanel(TPanel::pTravelCat, index == 0);
    view_.ShowPanel(TPanel::pTravelType, index == 1);
  });
}

TMessage TfmMain::ConnectFailureMessage() const {
  // Before a database is attached there are no connection details, only the fixed text.
  if (!database_) return {TMsgKind::Error, "Unable to connect to database.", TMsgButtons::OK, std::string(), false};
  return database_->ConnectFailure();
}

bool TfmMain::ConnectFromPage() {
  const std::string alias = view_.Text(TElement::cbAlias);
  std::string unread;
  // The saved settings are read to know whether this alias already allows the legacy login.
  TSavedSettings saved = store_.Load(&unread);
  bool legacyLogin = LegacyLoginAllowed(saved, alias);
  auto connect = [&] {
    return database_->Connect(view_.Text(TElement::edPath), view_.Text(TElement::edUserName),
                              view_.Text(TElement::edPassword), legacyLogin);
  };
  bool connected = connect();
  // A server that takes only the legacy login (Firebird 2.5) is reached
  // with it only when the clerk allows it for this alias, warned of the cost.
  if (!connected && database_->RefusedLogin() && !alias.empty() &&
      view_.ShowMessage({TMsgKind::Warning,
                         "The server of alias " + alias + " refused the login: it may take only the legacy login of "
                         "older Firebird servers.\nAllow the legacy login for this alias? The password's hash then "
                         "crosses the network in a form a false server can collect.",
                         TMsgButtons::YesNo, std::string(), true}) == TMsgResult::Yes) {
    // Consent is stored for this alias and the connection is retried once. A second refusal is
    // left to the caller's failure message.
    AllowLegacyLogin(saved, alias);
    if (unread.empty()) store_.Save(saved);  // settings that could not all be read are not written back
    legacyLogin = true;
    connected = connect();
  }
  // The status line keeps the risk in view while the legacy login is in use.
  if (connected && legacyLogin)
    view_.SetText(TElement::lStatus, "Legacy login allowed for " + alias + ": a false server could collect the password's hash.");
  if (connected && OnConnected) OnConnected();
  return connected;
}

void TfmMain::bExportClick() {
  // Clicks during a run are ignored. The current page decides whether the click means Next or
  // Export.
  if (running_) return;
  Guarded([&] {
    if (view_.CurrentPage() == TPage::tsVersion)
      NextPage();
    else
      ExportPage();
  });
}

void TfmMain::NextPage() {
  // After a message the keyboard goes to the field concerned.
  auto message = [&](TMsgKind kind, const std::string& text, TElement field) {
    view_.ShowMessageBox(kind, text, TMsgButtons::OK);
    view_.Focus(field);
  };
  // The path comes from the alias, so an empty path means no alias was chosen, and the keyboard
  // goes to the alias box.
  if (view_.Text(TElement::edPath).empty()) return message(TMsgKind::Information, "Please enter Alias Name.", TElement::cbAlias);
  if (view_.Text(TElement::edPassword).empty())
    return message(TMsgKind::Information, "Please enter Password.", TElement::edPassword);
  if (!ConnectFromPage()) {
    view_.ShowMessage(ConnectFailureMessage());
    return view_.Focus(TElement::edPassword);
  }
  // The filters are checked on the same request that would run. A date or number fault focuses the
  // start field of that range.
  const TRequestCheck check = CheckFilters(RequestFromPages());
  if (check.fault == TRequestFault::DateRange) return message(TMsgKind::Error, check.message, TElement::edStartInvDate);
  if (check.fault == TRequestFault::NumberRange) return message(TMsgKind::Error, check.message, TElement::edStartInvNo);
  if (check.fault == TRequestFault::NoFilter) {
    const TMsgResult answer = view_.ShowMessageBox(
        TMsgKind::Warning,
        "No filter criteria selected. All Invoices generated via Corvantine will be exported. Continue?",
        TMsgButtons::YesNoCancel);
    // No and Cancel both stay on the first page.
    if (answer != TMsgResult::Yes) return;
  }
  // The panels and grid are set up from the connection just made, before the mapping page is
  // shown.
  cbMapByChange();
  FillTravelTypeGrid();
  view_.ShowPage(TPage::tsMapping);
  view_.SetText(TElement::bExport, "Export");
}

TExportRequest TfmMain::RequestFromPages() {
  TExportRequest r;
  // An empty date box leaves that bound unset, so the range is open on that side; a branch is set
  // only when its box has text.
  if (!edStartInvDate.Box.GetEditText().empty()) r.fromDate = edStartInvDate.Date();
  if (!edEndInvDate.Box.GetEditText().empty()) r.toDate = edEndInvDate.Date();
  r.fromNumber = edStartInvNo.Value();
  r.toNumber = edEndInvNo.Value();
  if (!cbBranch.Text().empty()) r.branch = cbBranch.CurrentBranchNo();
  // No choice (-1) maps by travel type and names the vendor, as any index but 0 does.
  r.mapBy = view_.ItemIndex(TElement::cbMapBy) == 0 ? TMapBy::TravelCategory : TMapBy::TravelType;
  r.itinerary = view_.ItemIndex(TElement::cbItinMap) == 0 ? TItinerary::ByTravelCategory : TItinerary::VendorName;
  for (const TLetterField& f : kLetterFields)
    r.categoryLetters[static_cast<std::size_t>(f.category - 1)] = view_.Text(f.element);
  return r;
}

void TfmMain::ExportPage() {
  if (running_) return;
  view_.CommitEdits();  // what is exported is what is saved
  const TExportRequest request = RequestFromPages();
  // CheckMapping's result is true on a fault, and check.letter is a slot, so slot 0 focuses the
  // category-1 field.
  if (const TRequestCheck check = CheckMapping(request)) {
    view_.ShowMessageBox(TMsgKind::Error, check.message, TMsgButtons::OK);
    for (const TLetterField& f : kLetterFields)
      if (f.category == check.letter + 1) view_.Focus(f.element);
    return;
  }
  RunExport(SettingsForRun(request, gTravelType),
            [this](bool done, std::exception_ptr error) { ExportFinished(done, error); });
}

void TfmMain::ExportFinished(bool done, std::exception_ptr error) {
  // A folder the clerk chose is where the chooser opens next time, whatever the run's end.
  const std::string& outputDir = run_->Result().outputDir;
  if (!outputDir.empty() && outputDir != env_.FileSystemRoot() + TExportRun::kDefaultOutputDir &&
      outputDir != rememberedFolder_) {
    rememberedFolder_ = outputDir;
    RememberFolder();
  }
  // A stop reports that the old files stayed. Any other error is shown, unless the window is
  // ending, in which case it closes instead. The close request is then cleared, and the window
  // otherwise stays open.
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const EExportStopped&) {
      view_.SetText(TElement::lStatus, "Export stopped.");
      view_.SetText(TElement::lStatusNo, "The previous import files are unchanged.");
      if (closeWhenStopped_) view_.CloseWindow();
    } catch (const std::exception& e) {
      // The window is ending: nobody is left to read a message.
      if (closeWhenStopped_ || signalled_) view_.CloseWindow();
      else HandleError(e);
    }
    closeWhenStopped_ = false;
    return;
  }
  closeWhenStopped_ = false;
  // done is false when the folder choice was cancelled; nothing is reported, and the window still
  // closes below.
  if (done) {
    const TExportSummary& s = run_->Result().summary;
    view_.SetText(TElement::lStatus, "Export Done.");
    view_.SetText(TElement::lStatusNo, Counted(s.accountLines, "account line", "account lines") + ", " +
                                           Counted(s.bookingLines, "booking", "bookings") + " in " + ShownPath(outputDir));
    // The box becomes a warning when characters were replaced. The invoice file's count adds the
    // booking, segment, udid and payment-reference lines.
    view_.ShowMessageBox(s.losses.values ? TMsgKind::Warning : TMsgKind::Information,
                         "Export Done.\n" + ShownPath(JoinPath(outputDir, "IMPACCT.DAT")) + ": " +
                             std::to_string(s.accountLines) + " lines\n" + ShownPath(JoinPath(outputDir, "IMPINV.DAT")) + ": " +
                             std::to_string(s.bookingLines + s.segmentLines + s.udidLines + s.paymentRefLines) + " lines" +
                             (s.losses.values ? "\n\n" + ReplacedCharactersText(s.losses) : std::string()) +
                             (s.recovery.empty() ? std::string() : "\n\n" + s.recovery),
                         TMsgButtons::OK);
  }
  view_.CloseWindow();
}

void TfmMain::RunExport(const ExportSettings& settings, std::function<void(bool, std::exception_ptr)> finished) {
  // The run and its source are made once and reused by later runs. A MakeSource, when given,
  // replaces the database's source.
  if (!run_) {
    if (MakeSource) source_ = MakeSource();
    else source_ = database_->MakeExportSource();
    run_ = std::make_unique<TExportRun>(*source_, static_cast<TExportView&>(*this), env_);
  }
  TRunOptions options;
  // Read by the run between rows. A signal outranks the Stop button, and an empty string means the
  // run goes on.
  options.stopReason = [this] {
    if (signalled_) return std::string("the window was told to end");
    return stopAsked_ ? std::string("stopped by the user") : std::string();
  };
  options.countInvoices = true;  // the window's progress bar has a total
  // The chooser starts in the remembered folder only when that folder shows no problem now;
  // otherwise it gets an empty start.
  options.chooserStart =
      !rememberedFolder_.empty() && OutputFolderProblem(env_.Files(), rememberedFolder_).empty() ? rememberedFolder_ : "";
  running_ = true;
  stopAsked_ = false;
  {
    // This is reset under the same lock ShowProgress takes. Start and end are equal, so the
    // elapsed time reads 0 until the first query.
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_ = TExportProgress{};
    clockRunning_ = false;
    runStart_ = runEnd_ = std::chrono::steady_clock::now();
  }
  view_.EnableButton(TElement::bStop, true);
  view_.LockInputs(true);
  // Both closures share this flag, so the completion step reads what the worker set.
  auto done = std::make_shared<bool>(false);
  view_.RunInBackground(
      [this, settings, options, done] {
        *done = run_->RunExport(settings, options, [this] { view_.CallOnUiThread([this] { SaveSettings(); }); });
      },
      [this, done, finished](std::exception_ptr error) {
        // Buttons and inputs are restored before finished is called, so ExportFinished sees a
        // window no longer running.
        running_ = false;
        view_.EnableButton(TElement::bStop, false);
        view_.LockInputs(false);
        view_.EnableButton(TElement::bExport, true);
        finished(*done, error);
      });
}

void TfmMain::bStopClick() {
  if (!running_) return;
  // The flag reaches the run through stopReason.
  stopAsked_ = true;
  // A query that has not yet given its first row is ended too.
  if (source_) source_->Cancel();
}

bool TfmMain::EndRunWithin(int ms, const std::function<bool(int)>& waitFor) {
  // With ms = 5000, the run gets 4000 ms to stop by itself; then a still-running source is aborted
  // and the run gets the last 1000 ms.
  constexpr int kDroppedRunEndMs = 1000;  // a run whose connection is gone ends at once
  bStopClick();
  if (waitFor(ms - kDroppedRunEndMs)) return true;
  if (running_ && source_) source_->Abort();
  return waitFor(kDroppedRunEndMs);
}

TRunProgress TfmMain::Progress() const {
  std::lock_guard<std::mutex> lock(progressMutex_);
  TRunProgress p{progress_, 0};
  // While the clock runs, time counts up to now; otherwise it is frozen at runEnd_. A first query
  // at t and Done at t + 75 s gives 75.
  const auto end = clockRunning_ && running_ ? std::chrono::steady_clock::now() : runEnd_;
  p.elapsedSeconds = std::chrono::duration<double>(end - runStart_).count();
  return p;
}

void TfmMain::ShowProgress(const TExportProgress& progress) {
  std::lock_guard<std::mutex> lock(progressMutex_);
  const auto now = std::chrono::steady_clock::now();
  // The clock starts with the first query, not while the folder chooser is open.
  if (!clockRunning_ && progress.phase != TExportPhase::Starting) {
    clockRunning_ = true;
    runStart_ = now;
  }
  // Any end phase freezes the end time, but only a clock that started moves it, so a run that
  // ended while Starting shows 0.
  const bool ended = progress.phase == TExportPhase::Done || progress.phase == TExportPhase::Stopped ||
                     progress.phase == TExportPhase::Failed;
  if (ended && clockRunning_) runEnd_ = now;
  if (ended) clockRunning_ = false;
  // The whole record is replaced under the lock, so Progress never reads a half-written copy.
  progress_ = progress;
}

void TfmMain::EnableExport(bool enabled) {
  // Called from the run's thread; the button changes on the window's thread.
  view_.CallOnUiThread([&] { view_.EnableButton(TElement::bExport, enabled); });
}

bool TfmMain::ChooseFolder(const std::string& start, std::string& chosen) {
  bool ok = false;
  // The chooser runs on the window's thread, and its answer comes back through ok and chosen, both
  // captured by reference.
  view_.CallOnUiThread([&] { ok = view_.ChooseFolder(start, chosen); });
  return ok;
}

void TfmMain::cbBranchDropDown() {
  Guarded([&] {
    // More than one item means the branches were already read.
    if (cbBranch.Items.size() > 1) return;
    if (!database_->Connected() && !ConnectFromPage()) {
      view_.ShowMessage(ConnectFailureMessage());
      return;
    }
    // The cache is cleared before reading so that names are not added twice. The connection is
    // closed once the names are read.
    BranchCache.Lines().clear();
    database_->ReadBranchNames(BranchCache.Lines());
    cbBranch.SetBranchBuffer(&BranchCache);
    database_->Close();
  });
}

void TfmMain::bExitClick() { view_.CloseWindow(); }

void TfmMain::EndWithoutAsking() {
  // With no run, the window closes at once; otherwise it closes when ExportFinished sees the stop.
  if (!running_) return view_.CloseWindow();
  closeWhenStopped_ = true;
  bStopClick();
}

bool TfmMain::FormCloseQuery() {
  if (running_) {
    // Closing under a run would pull the database from beneath it: ask, and
    // on Yes stop it and close once it has ended.
    // No is what Enter gives: a stray key never ends a long export.
    if (view_.ShowMessage({TMsgKind::Warning, "Stop the export and close?", TMsgButtons::YesNo, std::string(), true}) ==
        TMsgResult::Yes) {
      closeWhenStopped_ = true;
      bStopClick();
    }
    // The close is refused during a run; on Yes, ExportFinished closes the window later.
    return false;
  }
  if (database_) database_->Disconnect();
  return true;
}

}  // namespace iex
