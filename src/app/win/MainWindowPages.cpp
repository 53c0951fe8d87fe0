// The two pages of the window: made from their dialog resources inside the
// frame, their controls bound to the controller's fields and logic.
#include <windows.h>
#include <commctrl.h>

#include "app/win/MainWindow.h"
#include "app/win/BoldFont.h"
#include "app/win/Resources.h"
#include "app/win/SystemFontDialog.h"
#include "app/win/WindowText.h"

namespace iex::win {
namespace {

// Frame controls, looked up in main_; every TElement is resolved to its HWND once, in BuildPages,
// and kept in elements_.
const std::pair<TElement, int> kFrameElements[] = {
    {TElement::bStop, IDC_STOP},     {TElement::bExport, IDC_EXPORT},     {TElement::bExit, IDC_EXIT},
    {TElement::lStatus, IDC_STATUS}, {TElement::lStatusNo, IDC_STATUSNO}};
// Controls on the version page, looked up in version_ rather than the frame.
const std::pair<TElement, int> kVersionElements[] = {
    {TElement::gbVersion, IDC_GBVERSION}, {TElement::cbAlias, IDC_ALIAS},         {TElement::edPath, IDC_PATH},
    {TElement::edUserName, IDC_USERNAME}, {TElement::edPassword, IDC_PASSWORD},   {TElement::edStartInvDate, IDC_STARTDATE},
    {TElement::edEndInvDate, IDC_ENDDATE}, {TElement::edStartInvNo, IDC_STARTNO}, {TElement::edEndInvNo, IDC_ENDNO},
    {TElement::cbBranch, IDC_BRANCH}};
// The letter fields in the resource's order (IDC_LETTER + i).
const TElement kLetters[10] = {TElement::eAir,  TElement::eHotel, TElement::eCar,  TElement::eCruise, TElement::eTour,
                               TElement::eRail, TElement::eTrans, TElement::eIns, TElement::eServ,   TElement::eOther};

// Appends in the order given; nothing is sorted unless the combo's style sorts.
void AddItems(HWND combo, std::initializer_list<const wchar_t*> items) {
  for (const wchar_t* item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// Measures in the control's own font, so the branch logic can size its drop-down to the widest
// line as it will be drawn.
int TextWidth(HWND control, const std::string& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring wide = WideOfAnsi(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

}  // namespace

// Must run before BindFields, which reads the handles stored in elements_ here; throws when either
// page dialog cannot be created.
void TMainWindow::BuildPages() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RECT area{};
  GetWindowRect(GetDlgItem(main_, IDC_PAGE_AREA), &area);
  // The placeholder's screen rectangle is converted into frame client coordinates, treating the
  // RECT as two POINTs.
  MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&area), 2);
  const UINT dpi = ScreenDpi();
  version_ = CreateDialogInSystemFont(instance, IDD_VERSION, main_, PageProc, reinterpret_cast<LPARAM>(this), dpi);
  mapping_ = CreateDialogInSystemFont(instance, IDD_MAPPING, main_, PageProc, reinterpret_cast<LPARAM>(this), dpi);
  if (!version_ || !mapping_) throw EMvError("The window's pages could not be made (Windows error " +
                                             std::to_string(GetLastError()) + ").");
  for (HWND page : {version_, mapping_}) {
    // Placed where the frame keeps room for them, before the buttons in the Tab order.
    SetWindowPos(page, GetDlgItem(main_, IDC_PAGE_AREA), area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOACTIVATE);
  }
  // Only the version page shows at first; ShowPage switches between the two.
  ShowWindow(mapping_, SW_HIDE);
  ShowWindow(version_, SW_SHOW);

  phase_ = GetDlgItem(main_, IDC_PHASE);
  progress_ = GetDlgItem(main_, IDC_PROGRESS);
  for (const auto& [e, id] : kFrameElements) elements_[e] = GetDlgItem(main_, id);
  for (const auto& [e, id] : kVersionElements) elements_[e] = GetDlgItem(version_, id);
  for (int i = 0; i < 10; ++i) {
    HWND letter = GetDlgItem(mapping_, IDC_LETTER + i);
    // Each letter field holds one character.
    SendMessageW(letter, EM_LIMITTEXT, 1, 0);
    elements_[kLetters[i]] = letter;
  }
  elements_[TElement::cbMapBy] = GetDlgItem(mapping_, IDC_MAPBY);
  elements_[TElement::cbItinMap] = GetDlgItem(mapping_, IDC_ITINMAP);
  elements_[TElement::gTravelType] = GetDlgItem(mapping_, IDC_GRID);
  AddItems(elements_[TElement::cbMapBy], {L"Travel Category", L"Travel Type"});
  AddItems(elements_[TElement::cbItinMap], {L"Varies by Travel Category", L"Vendor Name"});
  // Hundreds of aliases scroll; the list never fills the screen.
  SendMessageW(elements_[TElement::cbAlias], CB_SETMINVISIBLE, 20, 0);
  // Progress controls and Stop stay hidden until a run shows them.
  ShowWindow(phase_, SW_HIDE);
  ShowWindow(progress_, SW_HIDE);
  ShowWindow(elements_[TElement::bStop], SW_HIDE);

  // Topmost popup owned by the frame, so hints show above the pages; it must exist before ApplyDpi
  // sets its width.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, main_, nullptr, instance, nullptr);
  ApplyDpi(dpi);
}

// What the dialog's own scaling leaves alone: the status line's bold font and the hints' width.
void TMainWindow::ApplyDpi(UINT dpi) {
  // The new font is made before the old one is released, so the status labels never point at a
  // deleted font.
  auto bold = std::make_unique<TBoldFont>(dpi);
  for (TElement e : {TElement::lStatus, TElement::lStatusNo})
    SendMessageW(elements_[e], WM_SETFONT, reinterpret_cast<WPARAM>(bold->Handle()), TRUE);
  boldFont_ = std::move(bold);  // the old one only now that no control uses it
  // 400 pixels at 96 DPI scales with the screen, e.g. 600 at 144 DPI.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, static_cast<int>(dpi), 96));
  // grid_ only exists after BindFields, so the call from BuildPages skips it.
  if (grid_) grid_->SetDpi(dpi);
}

// Wraps each edit in a TBoundEdit tied to its controller field. Errors raised by that logic appear
// as a message box, and Enter presses the default button.
void TMainWindow::BindFields() {
  auto error = [this](const std::string& text) { ShowError(text); };
  auto bind = [&](std::unique_ptr<TBoundEdit>& edit, TElement e, TBaseEdit& logic) {
    edit = std::make_unique<TBoundEdit>(elements_[e], logic, error);
    edit->OnEnter = [this] { PressDefaultButton(); };
  };
  bind(startDate_, TElement::edStartInvDate, fm_->edStartInvDate);
  bind(endDate_, TElement::edEndInvDate, fm_->edEndInvDate);
  bind(startNo_, TElement::edStartInvNo, fm_->edStartInvNo);
  bind(endNo_, TElement::edEndInvNo, fm_->edEndInvNo);
  // Characters at 128 and above are refused before the narrowing cast; all others go to the
  // controller's numeric rule.
  for (TBoundEdit* number : {startNo_.get(), endNo_.get()})
    number->Accept = [](wchar_t c) { return c < 128 && TNumEdit::AcceptChar(static_cast<char>(c)); };
  // Each drop-down calendar attaches to its date edit's window and writes through the same
  // controller field.
  startDrop_ = std::make_unique<TDateDropDown>(startDate_->Handle(), fm_->edStartInvDate, error);
  endDrop_ = std::make_unique<TDateDropDown>(endDate_->Handle(), fm_->edEndInvDate, error);
  startDate_->OnDropDownKey = [this] { startDrop_->Open(); };
  endDate_->OnDropDownKey = [this] { endDrop_->Open(); };
  grid_ = std::make_unique<TTravelTypeList>(elements_[TElement::gTravelType], fm_->gTravelType, ScreenDpi());
  // The combo is subclassed with this window as reference data; AliasKeysProc reads it back.
  SetWindowSubclass(elements_[TElement::cbAlias], AliasKeysProc, 0, reinterpret_cast<DWORD_PTR>(this));
  // The branch logic measures text through this callback and adds the scroll bar width when it
  // computes the drop-down width.
  fm_->cbBranch.TextWidth = [this](const std::string& t) { return TextWidth(elements_[TElement::cbBranch], t); };
  fm_->cbBranch.ScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
}

// Shared by both pages. The TMainWindow pointer arrives as WM_INITDIALOG's lParam and is kept in
// DWLP_USER. Messages sent before that find no pointer and are left to the default.
INT_PTR CALLBACK TMainWindow::PageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(w, DWLP_USER, lp);
    // FALSE leaves focus where it is instead of letting the dialog manager set it.
    return FALSE;
  }
  auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(w, DWLP_USER));
  if (!self) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      return self->OnPageCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
    case WM_DRAWITEM: {
      // The calendar buttons: the drop-down arrow a combo box shows.
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Other owner-drawn items are not handled here.
      if (d->CtlID != IDC_STARTDATE_DROP && d->CtlID != IDC_ENDDATE_DROP) return FALSE;
      RECT r = d->rcItem;
      // A pressed button draws as the flat pushed combo arrow.
      DrawFrameControl(d->hDC, &r, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | ((d->itemState & ODS_SELECTED) ? DFCS_PUSHED | DFCS_FLAT : 0u));
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lp);
      // Only the grid's notifications are forwarded; FALSE still lets default processing run.
      if (self->grid_ && n->hwndFrom == self->grid_->Handle()) self->grid_->OnNotify(*n);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Exceptions from the controller become an error box rather than escaping the dialog procedure.
// Known ids return TRUE even for notification codes they ignore.
INT_PTR TMainWindow::OnPageCommand(WORD id, WORD code, HWND) {
  try {
    switch (id) {
      case IDC_STARTDATE: case IDC_ENDDATE: case IDC_STARTNO: case IDC_ENDNO:
        if (code == EN_CHANGE) {
          // The pointer is null if EN_CHANGE arrives before BindFields has made the edit, so that
          // change is skipped.
          TBoundEdit* edit = id == IDC_STARTDATE ? startDate_.get() : id == IDC_ENDDATE ? endDate_.get()
                             : id == IDC_STARTNO ? startNo_.get() : endNo_.get();
          if (edit) edit->TextChanged();
        }
        return TRUE;
      case IDC_STARTDATE_DROP:
        if (code == BN_CLICKED) startDrop_->Open();
        return TRUE;
      case IDC_ENDDATE_DROP:
        if (code == BN_CLICKED) endDrop_->Open();
        return TRUE;
      case IDC_ALIAS:
        if (code == CBN_DROPDOWN) fm_->cbAliasDropDown();
        if (code == CBN_SELCHANGE) fm_->cbAliasChange();
        return TRUE;
      case IDC_BRANCH:
        if (code == CBN_DROPDOWN) SyncBranches();
        // The new index goes to the branch logic first, and its refreshed hint then goes to the
        // tooltip.
        if (code == CBN_SELCHANGE) {
          fm_->cbBranch.Change(static_cast<int>(SendMessageW(elements_[TElement::cbBranch], CB_GETCURSEL, 0, 0)));
          SetHint(TElement::cbBranch, fm_->cbBranch.Hint);
        }
        return TRUE;
      case IDC_MAPBY:
        if (code == CBN_SELCHANGE) fm_->cbMapByChange();
        return TRUE;
      default:
        return FALSE;
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
    return TRUE;
  }
}

// The branch list refills from the database when it opens, keeps the choice
// and widens to its longest line.
void TMainWindow::SyncBranches() {
  // Sends the combo's selection, width and visible-line count into the branch logic before
  // DropDown. It then copies back the refilled lines, the selection and the drop-down width that
  // the logic worked out.
  HWND combo = elements_[TElement::cbBranch];
  TIBBranchComboBox& logic = fm_->cbBranch;
  RECT r{};
  GetWindowRect(combo, &r);
  logic.ItemIndex = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  logic.Width = r.right - r.left;
  logic.DropDownCount = static_cast<int>(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0));
  try {
    // If this throws, the error is shown and the lines the logic now holds are still loaded below.
    logic.DropDown();
  } catch (const std::exception& e) {
    // A branch that the refilled list no longer holds: say so, open what there is.
    ShowError(e.what());
  }
  std::vector<std::string> lines;
  for (const auto& line : logic.Items) lines.push_back(line.text);
  SetItems(TElement::cbBranch, lines);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(logic.ItemIndex), 0);
  // A width of zero or less leaves the drop-down width as it was.
  if (logic.DropDownWidth > 0) SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(logic.DropDownWidth), 0);
}

// The alias list: typing a name's first letters picks it, as a list box does.
LRESULT CALLBACK TMainWindow::AliasKeysProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  // Only printable characters typed without Ctrl build the prefix; everything else goes to the
  // combo unchanged.
  auto* self = reinterpret_cast<TMainWindow*>(data);
  if (msg != WM_CHAR || wp < 0x20 || (GetKeyState(VK_CONTROL) & 0x8000)) return DefSubclassProc(w, msg, wp, lp);
  const DWORD now = GetTickCount();
  // Unsigned subtraction survives the tick counter wrapping. With a 500 ms double-click time, a
  // pause over 1000 ms starts a new prefix.
  if (now - self->lastAliasKey_ > GetDoubleClickTime() * 2) self->typedAlias_.clear();
  self->lastAliasKey_ = now;
  self->typedAlias_ += static_cast<wchar_t>(wp);
  // Starting at -1 searches the whole list for an item that begins with the typed prefix.
  const LRESULT found = SendMessageW(w, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(self->typedAlias_.c_str()));
  if (found != CB_ERR && found != SendMessageW(w, CB_GETCURSEL, 0, 0)) {
    SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    // Setting the selection in code sends no CBN_SELCHANGE, so the page's handler is called
    // directly to tell the controller.
    self->OnPageCommand(IDC_ALIAS, CBN_SELCHANGE, w);
  }
  // The combo's own one-letter search never sees the character.
  return 0;
}

}  // namespace iex::win
