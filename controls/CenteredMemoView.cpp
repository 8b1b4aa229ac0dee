// What the centred memo shows: where its lines go, scrolling, the caret and
// painting. Only the lines in view are ever measured or drawn.
//
// Changes to the text or the selection only mark the view as stale
// (ChangedView); Settle brings the scroll position, the scroll bar and the
// caret up to date once, before painting or answering a question about the
// view. So a thousand lines added in a row cost one layout, not a thousand.
#include <vssym32.h>

#include <algorithm>
#include <string>

#include "common/Wiped.h"
#include "controls/CenteredMemo.h"
#include "win/FrameDC.h"
#include "win/SystemLibrary.h"

namespace win {

namespace {

// Edit controls take their margins from the average width of these letters.
constexpr wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetLength = 52;
// The caret jumps a third of the width when it leaves the view sideways.
constexpr int kSidewaysJump = 3;
// Lines whose layout is kept; scrolling further away starts afresh.
constexpr std::size_t kKeptLines = 256;

int Floor(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

}  // namespace

void CenteredMemo::SetFont(HFONT font, bool redraw) {
    font_ = font;
    if (!measure_) measure_ = CreateCompatibleDC(nullptr);
    SelectObject(measure_, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure_, &metrics);
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    // Like an edit control: outline fonts get margins of half an average
    // letter, so that overhanging glyphs are not cut off at the edges.
    SIZE alphabet{};
    GetTextExtentPoint32W(measure_, kAlphabet, kAlphabetLength, &alphabet);
    averageWidth_ = std::max(1, (static_cast<int>(alphabet.cx) / (kAlphabetLength / 2) + 1) / 2);
    margin_ = 0;
    if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
        RECT client;
        GetClientRect(hwnd_, &client);
        if (client.right >= 2 * averageWidth_ + 2 * (averageWidth_ / 2)) margin_ = averageWidth_ / 2;
    }
    metrics_.clear();
    UINT caretWidth = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caretWidth, 0);
    caretWidth_ = std::max(1, static_cast<int>(caretWidth));
    Layout();
    if (focused_) {
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, caretWidth_, lineHeight_);
        ShowCaret(hwnd_);
    }
    caretToView_ = true;
    if (redraw) ChangedView();
}

void CenteredMemo::Layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    // As in an edit control with a client edge: one pixel in from the edge,
    // then the margins, and only whole lines.
    format_ = client;
    format_.left += 1 + margin_;
    format_.right = std::max(format_.left + 1, format_.right - 1 - margin_);
    if (client.bottom - client.top >= lineHeight_ + 2) {
        ++format_.top;
        --format_.bottom;
    }
    format_.bottom = std::min(client.bottom, format_.top + VisibleLines() * lineHeight_);
}

int CenteredMemo::VisibleLines() const { return std::max(1, static_cast<int>(format_.bottom - format_.top) / lineHeight_); }

int CenteredMemo::MaxFirstLine() const { return std::max(0, model_.Buffer().LineCount() - VisibleLines()); }

void CenteredMemo::ChangedView() {
    if (invalid_ || !hwnd_) return;
    invalid_ = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CenteredMemo::TextChanged() {
    metrics_.clear();
    ChangedView();
}

void CenteredMemo::FocusChanged() {
    // The selection shows only while the memo has the focus, and so does the
    // themed frame.
    if (theme_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    ChangedView();
}

void CenteredMemo::Settle() {
    if (caretToView_) {
        caretToView_ = false;
        ScrollCaretIntoView();
    }
    firstLine_ = std::clamp(firstLine_, 0, MaxFirstLine());
    UpdateScrollBar();
    PlaceCaret();
}

void CenteredMemo::ScrollCaretIntoView() {
    const int caret = model_.Caret();
    const int line = model_.Buffer().LineOf(caret);
    const int lines = VisibleLines();
    if (line < firstLine_) firstLine_ = line;
    if (line >= firstLine_ + lines) firstLine_ = line - lines + 1;

    const int width = format_.right - format_.left;
    const LineMetrics& metrics = Metrics(line);
    const int x = LineLeft(metrics) + metrics.X(caret - model_.Buffer().LineStart(line));
    if (x < xOffset_)
        xOffset_ = std::max(0, x - width / kSidewaysJump);
    else if (x - xOffset_ > width - caretWidth_)
        xOffset_ = x - width + width / kSidewaysJump;
}

void CenteredMemo::ScrollTo(int firstLine) {
    firstLine = std::clamp(firstLine, 0, MaxFirstLine());
    if (firstLine == firstLine_) return;
    firstLine_ = firstLine;
    ChangedView();
}

std::pair<int, int> CenteredMemo::ShownLines() {
    Settle();
    return {firstLine_, std::min(model_.Buffer().LineCount() - 1, firstLine_ + VisibleLines() - 1)};
}

void CenteredMemo::ShowRange(int start, int end, bool atTop) {
    const TextBuffer& text = model_.Buffer();
    const int first = text.LineOf(start);
    // A range that ends with a line break ends on that line, not on the next one.
    const int last = text.LineOf(end > start ? text.Previous(end) : end);
    caretToView_ = false;
    ScrollTo(atTop ? first : last - VisibleLines() + 1);
    // Sideways: the start in view, and the rest of its line on it as far as it fits.
    const LineMetrics& metrics = Metrics(first);
    const int lineStart = text.LineStart(first);
    const int from = LineLeft(metrics) + metrics.X(start - lineStart);
    const int to = LineLeft(metrics) + metrics.X(std::min(end, text.LineEnd(first)) - lineStart);
    const int width = format_.right - format_.left;
    int offset = xOffset_;
    if (from < offset || to - from > width)
        offset = from;
    else if (to > offset + width)
        offset = to - width;
    if (offset != xOffset_) {
        xOffset_ = offset;
        ChangedView();
    }
    Settle();
}

void CenteredMemo::UpdateScrollBar() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE | SIF_POS | SIF_RANGE | SIF_DISABLENOSCROLL;
    info.nMax = model_.Buffer().LineCount() - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = firstLine_;
    if (info.nMax == shownScroll_.nMax && info.nPage == shownScroll_.nPage && info.nPos == shownScroll_.nPos &&
        shownScroll_.cbSize)
        return;
    shownScroll_ = info;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void CenteredMemo::PlaceCaret() {
    if (!focused_) return;
    const POINT at = PointOf(model_.Caret());
    SetCaretPos(at.x, at.y);
}

const LineMetrics& CenteredMemo::Metrics(int line) const {
    if (const auto found = metrics_.find(line); found != metrics_.end()) return found->second;
    if (metrics_.size() >= kKeptLines) metrics_.clear();
    return metrics_.try_emplace(line, measure_, model_.Buffer().LineText(line), averageWidth_).first->second;
}

int CenteredMemo::LineLeft(const LineMetrics& metrics) const {
    const int width = format_.right - format_.left;
    return metrics.Width() < width ? (width - metrics.Width()) / 2 : 0;
}

POINT CenteredMemo::PointOf(int position) const {
    const int line = model_.Buffer().LineOf(position);
    const LineMetrics& metrics = Metrics(line);
    return {format_.left + LineLeft(metrics) + metrics.X(position - model_.Buffer().LineStart(line)) - xOffset_,
            format_.top + (line - firstLine_) * lineHeight_};
}

RECT CenteredMemo::PaintedRect(int start, int end) {
    Settle();
    const POINT from = PointOf(start);
    const RECT piece{from.x, from.y, PointOf(end).x, from.y + lineHeight_};
    RECT shown{};
    IntersectRect(&shown, &piece, &format_);
    return shown;
}

int CenteredMemo::ShownPositionAt(POINT client) {
    Settle();
    // The point brought onto the lines in view, and across into the box.
    const int shownLines = std::min(VisibleLines(), model_.Buffer().LineCount() - firstLine_);
    client.y = std::clamp<LONG>(client.y, format_.top, format_.top + shownLines * lineHeight_ - 1);
    client.x = std::clamp<LONG>(client.x, format_.left, format_.right - 1);
    return PositionAt(client);
}

int CenteredMemo::PositionAt(POINT client) const {
    const int line = std::clamp(firstLine_ + Floor(client.y - format_.top, lineHeight_), 0, model_.Buffer().LineCount() - 1);
    return PositionInLine(line, client.x);
}

int CenteredMemo::PositionInLine(int line, int x) const {
    const LineMetrics& metrics = Metrics(line);
    return model_.Buffer().LineStart(line) + metrics.IndexAt(x - format_.left + xOffset_ - LineLeft(metrics));
}

void CenteredMemo::Paint() {
    try {
        Settle();
    } catch (...) {
        // Validated first: an area left invalid would paint, fail and show
        // another error box behind each one the user has not closed yet.
        ValidateRect(hwnd_, nullptr);
        invalid_ = false;
        throw;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd_, &paint);
    invalid_ = false;
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    // Drawn off screen and copied in one go, so scrolling does not flicker;
    // straight onto the screen where the system has no memory for that.
    const HDC back = CreateCompatibleDC(dc);
    const HBITMAP bitmap = back ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
    if (bitmap) {
        const HGDIOBJ oldBitmap = SelectObject(back, bitmap);
        PaintContent(back);
        BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
               paint.rcPaint.bottom - paint.rcPaint.top, back, paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
        SelectObject(back, oldBitmap);
        DeleteObject(bitmap);
    } else {
        PaintContent(dc);
    }
    if (back) DeleteDC(back);
    EndPaint(hwnd_, &paint);
}

void CenteredMemo::PaintContent(HDC dc) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // The form chooses the colours, as it does for edit controls.
    const HWND parent = GetParent(hwnd_);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
    FillRect(dc, &client, brush);

    const int saved = SaveDC(dc);
    SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    IntersectClipRect(dc, format_.left, format_.top, format_.right, format_.bottom);
    // Like an edit control, the selection shows only while the memo has the focus.
    const bool showSelection = focused_ && model_.HasSelection();
    const auto [selStart, selEnd] = showSelection ? model_.Selection() : std::make_pair(0, 0);
    const int last = std::min(model_.Buffer().LineCount() - 1, firstLine_ + VisibleLines());
    for (int line = firstLine_; line <= last; ++line) PaintLine(dc, line, selStart, selEnd);
    RestoreDC(dc, saved);
}

void CenteredMemo::PaintLine(HDC dc, int line, int selStart, int selEnd) const {
    const std::wstring_view text = model_.Buffer().LineText(line);
    const LineMetrics& metrics = Metrics(line);
    const int start = model_.Buffer().LineStart(line);
    const int x = format_.left + LineLeft(metrics) - xOffset_;
    const int y = format_.top + (line - firstLine_) * lineHeight_;
    // Only the characters in view are drawn, and one more at each side for
    // glyphs that overhang.
    const int first = std::max(0, metrics.IndexAt(format_.left - x) - 1);
    const int last = std::min(metrics.Size(), metrics.IndexAt(format_.right - x) + 1);
    const int from = std::clamp(selStart - start, first, last);
    const int to = std::clamp(selEnd - start, first, last);
    const auto draw = [&](int begin, int end) {
        if (begin >= end) return;
        // Each character where the layout puts it; a tab is blank space.
        // A password: the copy wipes itself.
        WipedWString shown(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
        std::replace(shown.begin(), shown.end(), L'\t', L' ');
        ExtTextOutW(dc, x + metrics.X(begin), y, 0, nullptr, shown.data(), static_cast<UINT>(shown.size()),
                    metrics.Advances() + begin);
    };
    draw(first, from);
    draw(to, last);
    if (from == to) return;
    const COLORREF textColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF backColor = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    const int mode = SetBkMode(dc, OPAQUE);
    draw(from, to);
    SetBkMode(dc, mode);
    SetBkColor(dc, backColor);
    SetTextColor(dc, textColor);
}

void CenteredMemo::PaintBorder(HRGN region) {
    RECT frame;
    if (!theme_ || !GetWindowRect(hwnd_, &frame)) {
        DefWindowProcW(hwnd_, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
        return;
    }
    // The themed frame of an edit control, which shows whether it has the focus.
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    const HRGN inside = CreateRectRgn(frame.left + edgeX, frame.top + edgeY, frame.right - edgeX, frame.bottom - edgeY);
    if (inside && region != reinterpret_cast<HRGN>(1)) CombineRgn(inside, inside, region, RGN_AND);
    if (const FrameDC dc(hwnd_, region); dc.Handle()) {
        RECT box = dc.Box();
        const int state = !IsWindowEnabled(hwnd_) ? ETS_DISABLED : focused_ ? ETS_FOCUSED : ETS_NORMAL;
        if (Uxtheme().IsThemeBackgroundPartiallyTransparent(theme_, EP_EDITTEXT, state))
            Uxtheme().DrawThemeParentBackground(hwnd_, dc.Handle(), &box);
        Uxtheme().DrawThemeBackground(theme_, dc.Handle(), EP_EDITTEXT, state, &box, nullptr);
    }
    // The scroll bar is the window manager's to draw.
    if (!inside) return;
    DefWindowProcW(hwnd_, WM_NCPAINT, reinterpret_cast<WPARAM>(inside), 0);
    DeleteObject(inside);
}

}  // namespace win
