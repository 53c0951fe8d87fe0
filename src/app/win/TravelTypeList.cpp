/*
 * Shows the controller's travel-type grid as a two-column report list view. One column holds the
 * travel type's name and the other holds its one-letter revenue type. Fill copies every row in
 * from the grid. Letters are changed through one hidden edit control that BeginEdit lays over the
 * row's second cell. EndEdit writes the letter back to both the grid and the list, or throws it
 * away. Both windows are subclassed so that Enter, F2, typing, Escape and Tab drive that edit,
 * while the dialog keeps Tab navigation and mnemonics.
 */
#include "app/win/TravelTypeList.h"

#include "app/TravelTypeGrid.h"
#include "app/win/WindowText.h"

namespace iex::win {
namespace {

void SetItemText(HWND list, int row, int column, const std::string& ansi) {
  std::wstring text = WideOfAnsi(ansi);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// With a 400 px client area, the letter column gets 28% (112 px). The type column gets the rest
// less the vertical scroll bar, e.g. 400-112-17 = 271.
TTravelTypeList::TTravelTypeList(HWND list, TStringGrid& grid, UINT dpi) : list_(list), grid_(grid) {
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  RECT client{};
  GetClientRect(list_, &client);
  const int letterWidth = MulDiv(client.right, 28, 100);
  const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  wchar_t typeTitle[] = L"MOVRA Travel Type", letterTitle[] = L"Revenue Type";
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = typeTitle;
  column.cx = client.right - letterWidth - scrollBar;
  SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.pszText = letterTitle;
  column.cx = letterWidth;
  SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  // Kept at 96 DPI, so moving between screens never adds up rounding.
  typeWidth96_ = MulDiv(client.right - letterWidth - scrollBar, 96, static_cast<int>(dpi));
  letterWidth96_ = MulDiv(letterWidth, 96, static_cast<int>(dpi));
  // One edit serves every row; it is a child of the list so it scrolls and clips with it.
  edit_ = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, list_, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(edit_, WM_SETFONT, SendMessageW(list_, WM_GETFONT, 0, 0), FALSE);
  SendMessageW(edit_, EM_LIMITTEXT, 1, 0);
  SetWindowSubclass(list_, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(edit_, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TTravelTypeList::SetDpi(UINT dpi) {
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, MulDiv(typeWidth96_, static_cast<int>(dpi), 96));
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, MulDiv(letterWidth96_, static_cast<int>(dpi), 96));
}

// Removes both subclasses so neither window calls back into the destroyed object.
TTravelTypeList::~TTravelTypeList() {
  RemoveWindowSubclass(list_, ListProc, 0);
  RemoveWindowSubclass(edit_, EditProc, 0);
}

// Discards any open edit. Redraw is off during the refill, and list row r shows grid row r+1.
void TTravelTypeList::Fill() {
  EndEdit(false);
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  for (int row = 0; row < kTravelTypeRows; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    std::wstring name = WideOfAnsi(grid_.Cell(0, row + 1));
    item.pszText = name.data();
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SetItemText(list_, row, 1, grid_.Cell(1, row + 1));
  }
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  SetCurrentRow(0);
}

// Rows whose name cell is empty cannot be edited.
bool TTravelTypeList::Editable(int row) const { return row >= 0 && row < kTravelTypeRows && !grid_.Cell(0, row + 1).empty(); }

int TTravelTypeList::CurrentRow() const {
  return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void TTravelTypeList::SetCurrentRow(int row) {
  // Out-of-range rows are ignored, so moving past the last row leaves the current row where it is.
  if (row < 0 || row >= kTravelTypeRows) return;
  LVITEMW state{};
  state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  state.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Commits any edit already open before moving the edit to this row.
void TTravelTypeList::BeginEdit(int row, wchar_t typed) {
  if (!Editable(row)) return;
  EndEdit(true);
  SetCurrentRow(row);
  RECT cell{};
  // For LVM_GETSUBITEMRECT, top carries the column index and left the rectangle kind.
  cell.top = 1;  // the letter's column
  cell.left = LVIR_BOUNDS;
  SendMessageW(list_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  editRow_ = row;
  // A typed character replaces the letter and the caret goes after it; otherwise the whole current
  // letter is selected.
  const std::wstring start = typed ? std::wstring(1, typed) : WideOfAnsi(grid_.Cell(1, row + 1));
  SetWindowTextW(edit_, start.c_str());
  SetWindowPos(edit_, HWND_TOP, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, SWP_SHOWWINDOW);
  SetFocus(edit_);
  SendMessageW(edit_, EM_SETSEL, typed ? 1 : 0, -1);
}

void TTravelTypeList::CommitEdit() { EndEdit(true); }

void TTravelTypeList::EndEdit(bool keep) {
  // editRow_ is cleared first. Hiding or unfocusing the edit sends WM_KILLFOCUS, and that handler
  // must find no open edit or it would commit again.
  if (editRow_ < 0) return;
  const int row = editRow_;
  editRow_ = -1;
  if (keep) {
    const std::string letter = WindowTextOf(edit_);
    grid_.SetCell(1, row + 1, letter);
    SetItemText(list_, row, 1, letter);
  }
  const bool hadFocus = GetFocus() == edit_;
  ShowWindow(edit_, SW_HIDE);
  // Focus returns to the list only if the edit held it, so a click elsewhere keeps its target.
  if (hadFocus) SetFocus(list_);
}

void TTravelTypeList::OnNotify(const NMHDR& n) {
  if (n.code == NM_DBLCLK) BeginEdit(reinterpret_cast<const NMITEMACTIVATE&>(n).iItem);
}

LRESULT CALLBACK TTravelTypeList::ListProc(HWND, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
  return reinterpret_cast<TTravelTypeList*>(self)->OnListMessage(msg, wp, lp);
}

LRESULT CALLBACK TTravelTypeList::EditProc(HWND, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
  return reinterpret_cast<TTravelTypeList*>(self)->OnEditMessage(msg, wp, lp);
}

LRESULT TTravelTypeList::OnListMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter moves a row; Tab is the dialog's, so it leaves the grid.
      const auto* m = reinterpret_cast<const MSG*>(lp);
      // Only Enter is claimed, so it moves rows instead of pressing the dialog's default button.
      if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) return DLGC_WANTALLKEYS;
      return DefSubclassProc(list_, msg, wp, lp);
    }
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        // When no row is current, -1 + 1 selects the first row.
        SetCurrentRow(CurrentRow() + 1);  // never the export
        return 0;
      }
      if (wp == VK_F2) {
        BeginEdit(CurrentRow());
        return 0;
      }
      break;
    case WM_CHAR:
      // A printable character opens the edit with that character as the new letter.
      if (wp >= 0x20) {
        BeginEdit(CurrentRow(), static_cast<wchar_t>(wp));
        return 0;
      }
      // Swallowed so the Enter character does nothing further.
      if (wp == L'\r') return 0;
      break;
    case WM_SETFOCUS:
      // The keyboard lands on a row, the first when none is current.
      if (CurrentRow() < 0) SetCurrentRow(0);
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      EndEdit(true);  // the edit would float off its row
      break;
    default:
      break;
  }
  return DefSubclassProc(list_, msg, wp, lp);
}

LRESULT TTravelTypeList::OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter, Escape and Tab end the edit here; mnemonics stay the dialog's.
      const auto* m = reinterpret_cast<const MSG*>(lp);
      // Tab is claimed only while the edit is open, so it can commit before focus moves.
      if (m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
          (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE || m->wParam == VK_TAB))
        return DLGC_WANTALLKEYS | DefSubclassProc(edit_, msg, wp, lp);
      return DefSubclassProc(edit_, msg, wp, lp);
    }
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        // The row is saved before EndEdit clears editRow_, so the next row can be selected after
        // it.
        const int row = editRow_;
        EndEdit(true);
        SetCurrentRow(row + 1);
        return 0;
      }
      if (wp == VK_ESCAPE) {
        EndEdit(false);
        return 0;
      }
      if (wp == VK_TAB) {
        EndEdit(true);
        // Focus moves to the next or previous control of the top-level dialog, depending on Shift.
        SendMessageW(GetAncestor(list_, GA_ROOT), WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, FALSE);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters that follow these keys are dropped so the edit control does not act on them
      // again.
      if (wp == L'\r' || wp == L'\x1b' || wp == L'\t') return 0;
      break;
    case WM_KILLFOCUS:
      // Clicking or tabbing away commits the letter.
      if (editRow_ >= 0) EndEdit(true);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit_, msg, wp, lp);
}

}  // namespace iex::win
