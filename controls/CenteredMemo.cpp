// The window of the centred memo, the edit-control messages it answers, and
// its editing: replacing text, undo, the clipboard and the context menu.
#include "controls/CenteredMemo.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "common/Cp1251.h"
#include "win/Application.h"
#include "win/Clipboard.h"
#include "win/SystemLibrary.h"
#include "win/Text.h"
#include "win/WindowClass.h"

namespace win {

namespace {

constexpr wchar_t kClassName[] = L"VantrelCenteredMemo";
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;
// EM_GETSEL answers -1 when a position does not fit its 16-bit halves.
constexpr int kLargestPackedPosition = 0xFFFF;

// The context menu of an edit control on Russian Windows.
constexpr auto kUndoText = cp1251::Literal(u8"&Отменить");
constexpr auto kCutText = cp1251::Literal(u8"Вы&резать");
constexpr auto kCopyText = cp1251::Literal(u8"&Копировать");
constexpr auto kPasteText = cp1251::Literal(u8"Вст&авить");
constexpr auto kDeleteText = cp1251::Literal(u8"&Удалить");
constexpr auto kSelectAllText = cp1251::Literal(u8"Выделить в&се");

}  // namespace

CenteredMemo::~CenteredMemo() {
    // A window that outlives this object (its parent destroys it later) must
    // not reach the freed object: its messages go to DefWindowProc from now on.
    if (hwnd_ && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    clientObjects_.LetClientsGo();
    if (theme_) Uxtheme().CloseThemeData(theme_);
    if (measure_) DeleteDC(measure_);
}

HWND CenteredMemo::CreateHandle(HWND parent, const CreateArgs& args, RECT px) {
    const HWND window = CreateWindowExW(kExStyle, MAKEINTATOM(ClassAtomOf<CenteredMemo>({kClassName, CS_DBLCLKS, IDC_IBEAM})), L"",
                                        kStyle | args.style, px.left, px.top, px.right - px.left, px.bottom - px.top,
                                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                        GetModuleHandleW(nullptr), this);
    if (window && !args.text.empty()) SetWholeText(Widen(args.text));
    return window;
}

LRESULT CenteredMemo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        theme_ = Uxtheme().OpenThemeData(hwnd_, L"Edit");
        SetFont(nullptr, false);  // the system font until the form gives one
        return 0;
    case WM_DESTROY:
        Uxtheme().CloseThemeData(theme_);
        theme_ = nullptr;
        clientObjects_.LetClientsGo();
        break;
    case WM_THEMECHANGED:
        Uxtheme().CloseThemeData(theme_);
        theme_ = Uxtheme().OpenThemeData(hwnd_, L"Edit");
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return 0;
    case WM_NCPAINT:
        PaintBorder(reinterpret_cast<HRGN>(wParam));
        return 0;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        Layout();
        ChangedView();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_PRINTCLIENT:
        Settle();
        PaintContent(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, caretWidth_, lineHeight_);
        PlaceCaret();
        ShowCaret(hwnd_);
        FocusChanged();
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        selecting_ = false;
        DestroyCaret();
        FocusChanged();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Typed(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(point, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(point);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        if (selecting_) ReleaseCapture();
        selecting_ = false;
        return 0;
    case WM_CAPTURECHANGED:
        selecting_ = false;
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        ScrollBarAction(LOWORD(wParam));
        return 0;
    case WM_CONTEXTMENU:
        ShowContextMenu(point);
        return 0;
    case WM_GETOBJECT:
        if (const auto answer = clientObjects_.Answer(wParam, lParam)) return *answer;
        break;
    }
    bool handled = true;
    const LRESULT result = EditMessage(message, wParam, lParam, handled);
    return handled ? result : DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CenteredMemo::EditMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const TextBuffer& buffer = model_.Buffer();
    const int length = buffer.Length();
    switch (message) {
    case WM_GETTEXTLENGTH:
        return length;
    case WM_GETTEXT: {
        if (wParam == 0) return 0;
        const auto count = std::min(static_cast<std::size_t>(length), static_cast<std::size_t>(wParam) - 1);
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        wmemcpy(out, buffer.Text().data(), count);
        out[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_SETTEXT:
        // Not DefWindowProc: the window manager would keep a second copy of the text.
        SetWholeText(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return TRUE;
    case EM_GETSEL: {
        const auto [start, end] = model_.Selection();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        if (end > kLargestPackedPosition) return -1;
        return MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
        // -1 as the start keeps the caret and drops the selection; a
        // negative end (-1) means the end of the text.
        const auto start = static_cast<int>(wParam);
        const auto end = static_cast<int>(lParam);
        if (start == -1)
            Select(model_.Caret(), model_.Caret());
        else
            Select(start < 0 ? length : start, end < 0 ? length : end);
        return TRUE;
    }
    case EM_REPLACESEL: {
        const EditChange change = model_.ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"",
                                                          wParam ? EditBy::User : EditBy::Program);
        Follow(change);
        // Undoable changes tell it themselves; nothing replaced by nothing is no change.
        if (change.text && !change.byUser) TellTextChanged(false);
        return 0;
    }
    case EM_GETFIRSTVISIBLELINE:
        Settle();
        return firstLine_;
    case EM_GETLINECOUNT:
        return buffer.LineCount();
    case EM_LINEINDEX: {
        const int line = static_cast<int>(wParam) == -1 ? buffer.LineOf(model_.Caret()) : static_cast<int>(wParam);
        return line < 0 || line >= buffer.LineCount() ? -1 : buffer.LineStart(line);
    }
    case EM_LINELENGTH:
        return buffer.LineLength(buffer.LineOf(buffer.Clamp(static_cast<int>(wParam))));
    case EM_LINEFROMCHAR: {
        const int position = static_cast<int>(wParam) == -1 ? model_.Selection().first : static_cast<int>(wParam);
        return buffer.LineOf(buffer.Clamp(position));
    }
    case EM_SCROLLCARET:
        caretToView_ = true;
        Settle();
        return TRUE;
    case EM_CANUNDO:
        return model_.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        Follow(model_.Undo());
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        model_.ForgetUndo();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Follow(model_.ReplaceSelection(L"", EditBy::User));
        return 0;
    }
    handled = false;
    return 0;
}

void CenteredMemo::Select(int anchor, int caret) { Follow(model_.Select(anchor, caret)); }

void CenteredMemo::Replace(int start, int end, std::wstring_view text) {
    Follow(model_.Replace(start, end, text, EditBy::Program));
}

void CenteredMemo::SetValueAsUser(std::wstring_view text) {
    if (text == model_.Buffer().Text()) return;  // no change, and no undo step
    Follow(model_.Replace(0, model_.Buffer().Length(), text, EditBy::User), true);
}

void CenteredMemo::TellValueChanged() { TellTextChanged(true); }

void CenteredMemo::TellTextChanged(bool wholeValue) {
    NotifyValueChange(hwnd_);
    if (MemoAutomation* const provider = AutomationProvider()) provider->TextChanged(wholeValue);
    TellSelectionChanged();
}

void CenteredMemo::TellSelectionChanged() {
    // Laid out now, not at the next paint: the caret stands where clients
    // read it when they hear that it moved.
    Settle();
    const std::pair<int, int> now{model_.Anchor(), model_.Caret()};
    if (now == toldSelection_) return;
    toldSelection_ = now;
    if (MemoAutomation* const provider = AutomationProvider()) provider->SelectionChanged();
}

void CenteredMemo::Follow(EditChange change, bool wholeValue) {
    // Marked here; Settle lays out and scrolls once, when screen readers are
    // told or before the next paint.
    if (change.selection) caretToView_ = true;
    if (change.text) {
        TextChanged();
        // The program's changes are told once, at their end, however the
        // caret stands then; a user's edit moves the caret or leaves it
        // where it was (Delete), and only a move is told.
        if (!change.byUser) toldSelection_ = {-1, -1};
    } else if (change.selection) {
        ChangedView();
    }
    // The user's edits; a series of changes by the program is told once, by its caller.
    if (change.byUser)
        TellTextChanged(wholeValue);
    else if (change.selection && !change.text)
        TellSelectionChanged();
}

void CenteredMemo::SetWholeText(std::wstring_view text) {
    if (text == model_.Buffer().Text()) return;  // the same text: nothing changes, and nothing is told
    model_.SetText(text);
    firstLine_ = 0;
    xOffset_ = 0;
    Follow({.text = true});
    TellValueChanged();
}

void CenteredMemo::ShowTextStart() {
    caretToView_ = false;
    firstLine_ = 0;
    xOffset_ = 0;
    ChangedView();
}

bool CenteredMemo::Copy() const {
    const std::wstring_view selected = model_.SelectedText();
    return !selected.empty() && CopyPrivateText(hwnd_, selected);
}

// While another program holds the clipboard a cut leaves the text where it
// is, so that a password is never gone from both places.
void CenteredMemo::Cut() {
    if (Copy()) Follow(model_.ReplaceSelection(L"", EditBy::User));
}

void CenteredMemo::Paste() {
    if (!OpenClipboard(hwnd_)) return;
    WipedWString text;  // perhaps a password
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* in = static_cast<const wchar_t*>(GlobalLock(memory))) {
            text.assign(in, wcsnlen(in, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    if (!text.empty()) Follow(model_.ReplaceSelection(text, EditBy::User));
}

void CenteredMemo::ShowContextMenu(POINT screen) {
    if (screen.x == -1 && screen.y == -1) {  // the menu key: the middle of the box
        RECT client;
        GetClientRect(hwnd_, &client);
        screen = {client.right / 2, client.bottom / 2};
        ClientToScreen(hwnd_, &screen);
    }
    if (!focused_) SetFocus(hwnd_);
    const bool selected = model_.HasSelection();
    const bool all = model_.Selection() == std::make_pair(0, model_.Buffer().Length());
    // Each command is the message the item sends to the memo; 0 is a separator.
    const struct {
        UINT command;
        std::string_view text;
        bool enabled;
    } items[] = {
        {WM_UNDO, kUndoText.view(), model_.CanUndo()},
        {0, {}, false},
        {WM_CUT, kCutText.view(), selected},
        {WM_COPY, kCopyText.view(), selected},
        {WM_PASTE, kPasteText.view(), IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE},
        {WM_CLEAR, kDeleteText.view(), selected},
        {0, {}, false},
        {EM_SETSEL, kSelectAllText.view(), !all},
    };
    const HMENU menu = CreatePopupMenu();
    for (const auto& item : items) {
        if (!item.command) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command,
                    Widen(item.text).c_str());
    }
    const auto command = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    if (command == EM_SETSEL)
        Follow(model_.SelectAll());
    else if (command)
        Send(command);
}

}  // namespace win
