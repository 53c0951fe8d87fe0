/*
 * Shows the export wizard as a Win32 modeless dialog and serves as the TMainView through which the
 * TfmMain controller reads and drives every control. The constructor registers the common
 * controls, creates the dialog, sets the icons, builds the pages and fields and lets the
 * controller initialise, and Start then attaches the database and shows the window. Controls are
 * found by TElement in elements_, with Caption mapped to the frame. An export runs on worker_: it
 * reaches this thread only by SendMessage of kCallOnUi and reports its end with a posted kRunDone,
 * while a 100 ms timer refreshes the progress line, so any wait on the worker must keep answering
 * sent messages.
 */
#include "app/win/MainWindow.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

#include "app/ProgressText.h"
#include "app/win/FolderChooser.h"
#include "app/win/MessageBox.h"
#include "app/win/Resources.h"
#include "app/win/SystemFontDialog.h"
#include "app/win/WindowText.h"
#include "util/NumberText.h"

namespace iex::win {
namespace {

// Posted or sent to the frame from the run's thread.
constexpr UINT kRunDone = WM_APP + 1;
// lp carries a pointer to a std::function on the sending thread's stack; it stays valid because
// SendMessageW returns only after the call has run.
constexpr UINT kCallOnUi = WM_APP + 2;
// The id given to SetTimer and checked under WM_TIMER.
constexpr UINT_PTR kProgressTimer = 1;

// Alt mnemonics of the buttons; the controller reads and writes the plain texts.
std::wstring WithMnemonic(const std::string& text) {
  // "Stop" becomes "&Stop" (Alt+S) and "Export" becomes "&Export" (Alt+E); any other text passes
  // unchanged, and Text strips the '&' again for the buttons that carry one.
  if (text == "Next" || text == "Export" || text == "Close" || text == "Stop") return L"&" + WideOfAnsi(text);
  return WideOfAnsi(text);
}

}  // namespace

TMainWindow::TMainWindow(const Env& env, const RegionalSettings& settings, const DateOrder& order, TSettingsStore& store,
                         const std::string& version)
    : env_(env), uiThread_(GetCurrentThreadId()) {
  // The control classes must be registered before the dialog template is created, or its common
  // controls cannot be made.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                                        ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES |
                                                                        ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The folder chooser is a COM object of the shell's.
  comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  // The controller exists before the dialog, since the dialog procedure hands commands and timer
  // ticks to fm_.
  fm_ = std::make_unique<TfmMain>(*this, env, settings, order, store, version);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // `this` travels as the init parameter; MainProc stores it and sets main_ during WM_INITDIALOG,
  // before this call returns.
  main_ = CreateDialogInSystemFont(instance, IDD_MAIN, nullptr, MainProc, reinterpret_cast<LPARAM>(this), ScreenDpi());
  if (!main_) throw EMvError("The window could not be made (Windows error " + std::to_string(GetLastError()) + ").");
  // Icons sized to the system's large and small metrics; loaded without LR_SHARED, so the
  // destructor destroys them.
  bigIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  if (bigIcon_) SendMessageW(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  if (smallIcon_) SendMessageW(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  BuildPages();
  BindFields();
  // FormCreate comes last, once the pages and fields it reads and writes through this view are in
  // place.
  fm_->FormCreate();
}

TMainWindow::~TMainWindow() {
  if (worker_.joinable()) {
    // The run may be waiting for this thread (the folder chooser, the
    // settings): keep serving it until the run has ended.
    fm_->bStopClick();
    while (!workerDone_) {
      Pump();
      Sleep(20);
    }
    // Once workerDone_ is set the thread only posts kRunDone and ends, so the join returns
    // promptly.
    worker_.join();
  }
  // The field and grid wrappers go before the dialog that holds their controls, the bold font only
  // after the window using it is gone, and COM is released last, only if it was initialised.
  startDrop_.reset();
  endDrop_.reset();
  startDate_.reset();
  endDate_.reset();
  startNo_.reset();
  endNo_.reset();
  grid_.reset();
  if (main_) DestroyWindow(main_);
  boldFont_.reset();
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  fm_.reset();
  if (comInitialised_) CoUninitialize();
}

// A null result means no such control; the getters and setters below then do nothing or return an
// empty value.
HWND TMainWindow::Widget(TElement e) const {
  if (e == TElement::Caption) return main_;
  const auto it = elements_.find(e);
  return it == elements_.end() ? nullptr : it->second;
}

// IsDialogMessageW gives the modeless dialog its Tab, Enter, Escape and Alt handling; a message it
// consumed must not be dispatched again.
void TMainWindow::Dispatch(MSG& msg) {
  if (IsDialogMessageW(main_, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// Drains the queue without blocking, for the waits that must keep the window and the run's calls
// alive.
void TMainWindow::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Reposted so the outer GetMessage loop still ends; pumping stops here.
      PostQuitMessage(static_cast<int>(msg.wParam));  // the loop that asked for it sees it
      return;
    }
    Dispatch(msg);
  }
}

void TMainWindow::Start(TAgencyDatabase& database) {
  fm_->AttachDatabase(database);
  // Centred on the screen's work area that holds the mouse.
  RECT frame{};
  GetWindowRect(main_, &frame);
  POINT cursor{};
  GetCursorPos(&cursor);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // For a work area 0..1920 and an 800-wide frame, left is (0 + 1920 - 800) / 2 = 560; a frame
  // wider than the area, say 2000, gives -40, clamped to 0 so its top-left stays on screen.
  SetWindowPos(main_, nullptr, std::max(work.left, (work.left + work.right - w) / 2),
               std::max(work.top, (work.top + work.bottom - h) / 2), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(main_, SW_SHOW);
  SetForegroundWindow(main_);
  fm_->FormShow();
}

// With no thread, the answer depends only on whether an earlier call left a run behind; otherwise
// the controller is given a waiter that polls workerDone_ every 20 ms up to its limit, and
// leftRun_ settles the thread by that result.
bool TMainWindow::AbandonRun(int ms) {
  if (!worker_.joinable()) return !leftRun_.Left();
  const bool ended = fm_->EndRunWithin(ms, [this](int limit) {
    for (int waited = 0; !workerDone_ && waited < limit; waited += 20) {
      // The run's calls to this thread are still answered; nothing else is.
      MSG sent;
      // PM_QS_SENDMESSAGE dispatches only sent messages, so the run's kCallOnUi calls are answered
      // while input, timers and kRunDone stay queued.
      PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      Sleep(20);
    }
    // The flag is read once more, since the run may finish during the last sleep.
    return workerDone_.load();
  });
  return leftRun_.Settle(worker_, ended);
}

std::string TMainWindow::Text(TElement e) {
  HWND w = Widget(e);
  if (!w) return std::string();
  wchar_t cls[32] = {};
  // 32 characters hold the combo box class name; a longer name is cut off and simply does not
  // match.
  GetClassNameW(w, cls, 32);
  if (lstrcmpiW(cls, WC_COMBOBOXW) == 0) {
    const LRESULT i = SendMessageW(w, CB_GETCURSEL, 0, 0);
    // CB_ERR (-1) means nothing is selected, read as an empty text.
    if (i < 0) return std::string();
    // One extra wchar for the terminator; c_str stops at it, so the padding never reaches the
    // result.
    std::wstring item(static_cast<std::size_t>(SendMessageW(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
    SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    return AnsiOfWide(item.c_str());
  }
  std::string text = WindowTextOf(w);
  // The controller compares plain captions, so the mnemonic '&' is removed; a literal '&' in these
  // captions would go as well.
  if (e == TElement::bExport || e == TElement::bExit || e == TElement::bStop) std::erase(text, '&');
  return text;
}

void TMainWindow::SetText(TElement e, const std::string& text) {
  HWND w = Widget(e);
  if (!w) return;
  if (e == TElement::bExport || e == TElement::bExit || e == TElement::bStop) {
    SetWindowTextW(w, WithMnemonic(text).c_str());
    return;
  }
  SetWindowTextOf(w, e == TElement::edUserName ? UpperAscii(text) : text);
}

int TMainWindow::ItemIndex(TElement e) {
  HWND w = Widget(e);
  // -1 both for a missing control and for a combo box with nothing selected.
  return w ? static_cast<int>(SendMessageW(w, CB_GETCURSEL, 0, 0)) : -1;
}

void TMainWindow::SetItemIndex(TElement e, int index) {
  // An index of -1 clears the selection.
  if (HWND w = Widget(e)) SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> TMainWindow::Items(TElement e) {
  std::vector<std::string> items;
  HWND w = Widget(e);
  if (!w) return items;
  const LRESULT count = SendMessageW(w, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
    SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    items.push_back(AnsiOfWide(item.c_str()));
  }
  return items;
}

void TMainWindow::SetItems(TElement e, const std::vector<std::string>& items) {
  HWND w = Widget(e);
  if (!w) return;
  // Redraw is off while the list is rebuilt; afterwards nothing is selected, so a caller wanting a
  // selection sets it with SetItemIndex.
  SendMessageW(w, WM_SETREDRAW, FALSE, 0);
  SendMessageW(w, CB_RESETCONTENT, 0, 0);
  // The temporary wide string lives until the end of the statement, through the send.
  for (const std::string& item : items) SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideOfAnsi(item).c_str()));
  SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(w, WM_SETREDRAW, TRUE, 0);
}

// A tool is keyed by the control's parent and the control's own handle; asking TTM_GETTOOLINFOW
// first makes a repeated hint update the tool's text instead of adding a second tool. With no
// tooltip window hints are dropped.
void TMainWindow::SetHint(TElement e, const std::string& hint) {
  HWND w = Widget(e);
  if (!w || !tooltip_) return;
  std::wstring text = WideOfAnsi(hint);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(w);
  tool.uId = reinterpret_cast<UINT_PTR>(w);
  tool.lpszText = text.data();
  TOOLINFOW known = tool;
  known.lpszText = nullptr;
  const bool added = SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0;
  SendMessageW(tooltip_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// IsWindowVisible also needs the frame visible, so while the frame is hidden this reports
// tsVersion.
TPage TMainWindow::CurrentPage() { return IsWindowVisible(mapping_) ? TPage::tsMapping : TPage::tsVersion; }

void TMainWindow::ShowPage(TPage page) {
  // The other page is hidden first, so both are never shown together.
  ShowWindow(page == TPage::tsMapping ? version_ : mapping_, SW_HIDE);
  ShowWindow(page == TPage::tsMapping ? mapping_ : version_, SW_SHOW);
  // The keyboard goes on where the page begins.
  if (page == TPage::tsMapping) Focus(TElement::cbMapBy);
}

// Any panel but pTravelType means the ten letter fields and their labels, whose ids run
// consecutively from IDC_LETTER and IDC_LETTER_LABEL.
void TMainWindow::ShowPanel(TPanel panel, bool visible) {
  const int show = visible ? SW_SHOW : SW_HIDE;
  if (panel == TPanel::pTravelType) {
    ShowWindow(grid_->Handle(), show);
    return;
  }
  for (int i = 0; i < 10; ++i) {
    ShowWindow(GetDlgItem(mapping_, IDC_LETTER + i), show);
    ShowWindow(GetDlgItem(mapping_, IDC_LETTER_LABEL + i), show);
  }
}

void TMainWindow::EnableButton(TElement e, bool enabled) {
  if (HWND w = Widget(e)) EnableWindow(w, enabled);
}

void TMainWindow::Focus(TElement e) {
  // WM_NEXTDLGCTL instead of SetFocus lets the dialog manager move the default-button highlight
  // along with the focus.
  if (HWND w = Widget(e)) SendMessageW(main_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), TRUE);
}

TMsgResult TMainWindow::ShowMessage(const TMessage& m) {
  // The hooks let tests answer without any box on screen.
  if (MessageBoxHook) return MessageBoxHook(m);
  return win::ShowMessageBox(main_, WindowTextOf(main_), m);
}

bool TMainWindow::ChooseFolder(const std::string& startFolder, std::string& chosen) {
  if (FolderHook) return FolderHook(startFolder, chosen);
  // The chooser is given the default output folder under the file system root beside the start
  // folder.
  return ChooseOutputFolder(main_, env_.FileSystemRoot() + TExportRun::kDefaultOutputDir, startFolder, chosen);
}

void TMainWindow::GridChanged() { grid_->Fill(); }

void TMainWindow::CommitEdits() { grid_->CommitEdit(); }

// Sent, not posted: it goes through RequestClose at once, as the close button does, so the
// controller's close question applies.
void TMainWindow::CloseWindow() { SendMessageW(main_, WM_CLOSE, 0, 0); }

void TMainWindow::RequestClose() {
  // A hidden frame ignores a second close; the controller may refuse. The frame is only hidden,
  // and OnClosed tells its owner, which destroys the window through the destructor.
  if (!IsWindowVisible(main_) || !fm_->FormCloseQuery()) return;
  ShowWindow(main_, SW_HIDE);
  if (OnClosed) OnClosed();
}

void TMainWindow::PressDefaultButton() {
  HWND b = Widget(TElement::bExport);
  // Enter and the Export button both arrive here; while Export is disabled, as during a locked
  // run, neither does anything.
  if (IsWindowEnabled(b)) fm_->bExportClick();
}

void TMainWindow::RunInBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
  // A finished earlier thread must be joined before worker_ can be assigned again.
  if (worker_.joinable()) worker_.join();
  ShowProgress();
  SetTimer(main_, kProgressTimer, 100, nullptr);
  // The callback and a cleared error are set before the thread starts, so kRunDone always finds
  // this run's state.
  runDone_ = std::move(done);
  runError_ = nullptr;
  workerDone_ = false;
  worker_ = std::thread([this, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      // runError_ is read only after kRunDone joins the thread, so the join orders this write
      // before the read.
      runError_ = std::current_exception();
    }
    // The flag is set before posting, so a pump waiting on workerDone_ stops without needing
    // kRunDone.
    workerDone_ = true;
    PostMessageW(main_, kRunDone, 0, 0);
  });
}

// On the UI thread the call runs directly; from the worker, SendMessageW blocks it until this
// window's procedure has run the call.
void TMainWindow::CallOnUiThread(const std::function<void()>& f) {
  if (GetCurrentThreadId() == uiThread_) return f();
  // An error goes back to the caller's thread, never through the message loop.
  std::exception_ptr error;
  std::function<void()> call = [&] {
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
  };
  SendMessageW(main_, kCallOnUi, 0, reinterpret_cast<LPARAM>(&call));
  // The error is rethrown on the worker, where its caller can handle it.
  if (error) std::rethrow_exception(error);
}

void TMainWindow::LockInputs(bool locked) {
  // Read by WM_SETFOCUS to keep the focus on the frame during a run.
  inputsLocked_ = locked;
  EnableWindow(Page(CurrentPage()), !locked);
  EnableWindow(Widget(TElement::bExport), !locked);
  HWND stop = Widget(TElement::bStop);
  ShowWindow(stop, locked ? SW_SHOW : SW_HIDE);
  if (locked) {
    ShowWindow(phase_, SW_SHOW);
    ShowWindow(progress_, SW_SHOW);
    // The keyboard rests on the window itself, not on Stop: a stray Enter
    // or Space ends no run (Stop is a click or Alt+S away).
    SetFocus(main_);
  } else {
    // Unlocking leaves the phase line and bar showing the run's last state.
    Focus(TElement::bExport);
  }
}

void TMainWindow::ShowProgress() {
  const TRunProgress p = fm_->Progress();
  const TProgressDisplay d = DescribeProgress(p.run);
  SetText(TElement::lStatus, d.statusText);
  SetText(TElement::lStatusNo, d.statusNumber);
  // The phase with its clock, then the count after four spaces when there is one, e.g. "8076 of
  // 29561 invoices".
  SetWindowTextOf(phase_, PhaseWithClock(d.phase, p.elapsedSeconds) + (d.count.empty() ? std::string() : "    " + d.count));
  // A phase of unknown length moves a marquee: the run is alive.
  const LONG_PTR style = GetWindowLongPtrW(progress_, GWL_STYLE);
  if (d.busy) {
    // The marquee style is added only once; 30 is the animation step in milliseconds.
    if (!(style & PBS_MARQUEE)) SetWindowLongPtrW(progress_, GWL_STYLE, style | PBS_MARQUEE);
    SendMessageW(progress_, PBM_SETMARQUEE, TRUE, 30);
    return;
  }
  // Leaving a marquee: its animation stops and the style goes before a range is set.
  if (style & PBS_MARQUEE) {
    SendMessageW(progress_, PBM_SETMARQUEE, FALSE, 0);
    SetWindowLongPtrW(progress_, GWL_STYLE, style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
  }
  // Capping at 2^30 keeps the range within the int the message takes; the position is capped too,
  // so it never passes the end.
  const long maximum = std::min<long>(d.maximum, 1L << 30);
  SendMessageW(progress_, PBM_SETRANGE32, 0, maximum);
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(std::min(d.value, maximum)), 0);
}

INT_PTR CALLBACK TMainWindow::MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages before WM_INITDIALOG find no pointer yet and get the dialog's default handling.
  if (msg == WM_INITDIALOG) SetWindowLongPtrW(w, DWLP_USER, lp);
  auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(w, DWLP_USER));
  if (!self) return FALSE;
  if (msg == WM_INITDIALOG) self->main_ = w;
  return self->OnMainMessage(msg, wp, lp);
}

INT_PTR TMainWindow::OnMainMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // FALSE tells the dialog not to set a default focus itself.
      return FALSE;  // the focus is set when the window shows
    case WM_SETFOCUS:
      // During a run the keyboard stays on the window: the dialog's own
      // handling would hand it to the last control, Stop.
      return inputsLocked_ ? TRUE : FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_EXPORT:
        // IDOK is what IsDialogMessageW sends for Enter.
        case IDOK:
          PressDefaultButton();
          return TRUE;
        case IDC_EXIT:
          fm_->bExitClick();
          return TRUE;
        case IDC_STOP:
          fm_->bStopClick();
          return TRUE;
        case IDCANCEL:
          // Escape closes without a question; during a run it does nothing.
          if (!fm_->ExportRunning()) RequestClose();
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      RequestClose();
      return TRUE;
    case WM_TIMER:
      if (wp == kProgressTimer) ShowProgress();
      return TRUE;
    case kRunDone: {
      if (worker_.joinable()) worker_.join();
      KillTimer(main_, kProgressTimer);
      ShowProgress();  // the run's last state: done, stopped or failed
      // runDone_ is moved out before the call, so a callback that starts another run can store its
      // own callback without replacing the one running.
      auto done = std::move(runDone_);
      if (done) done(runError_);
      return TRUE;
    }
    case kCallOnUi:
      (*reinterpret_cast<std::function<void()>*>(lp))();
      return TRUE;
    case kEndWithoutAsking:
      fm_->EndWithoutAsking();
      return TRUE;
    case WM_QUERYENDSESSION:
      // A dialog answers through DWLP_MSGRESULT: the bare TRUE would read as
      // a veto. The session may end; a run is stopped only once it does.
      SetWindowLongPtrW(main_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_ENDSESSION:
      // Logging off: the run stops as Close→Yes stops it (its partial files
      // removed, the previous files kept) before Windows ends the process.
      if (wp) {
        fm_->EndWithoutAsking();
        AbandonRun(4000);
      }
      return TRUE;
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI: the dialogs scale their own
      // controls; the bold font and the grid's columns are ours to remake.
      ApplyDpi(HIWORD(wp));
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(main_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace iex::win
