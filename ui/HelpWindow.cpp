#include "ui/HelpWindow.h"

#include <string_view>

#include "common/Cp1251.h"
#include "common/HelpLinks.h"
#include "ui/HelpAuthor.h"
#include "ui/HelpText.h"
#include "ui/ResourceIds.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/Text.h"

HelpWindow* helpWindow = nullptr;

namespace {

using cp1251::Literal;
using win::Bounds;
using win::FontDesc;

constexpr FontDesc kWindowFont{L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET};
constexpr FontDesc kTextFont{L"MS Sans Serif", 13, false, false, RUSSIAN_CHARSET};
constexpr FontDesc kNameFont{L"Times New Roman", 20, true, false, RUSSIAN_CHARSET};
constexpr FontDesc kLinkFont{L"MS Sans Serif", 13, false, true, RUSSIAN_CHARSET};
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kAqua = RGB(0, 255, 255);
constexpr COLORREF kLime = RGB(0, 255, 0);
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 423;

// What a screen reader calls a link's click, as Russian Windows does.
constexpr auto kLinkAction = Literal(u8"Перейти");
constexpr auto kSiteHint = Literal(u8"Посетить сайт автора:\r\n");
constexpr auto kMailHint = Literal(u8"Написать автору:\r\n");

// The size of a line of text (cp1251) in a control's font.
SIZE TextSize(const win::Control& control, std::string_view text) {
    const std::wstring wide = win::Widen(text);
    const HDC dc = GetDC(control.Handle());
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(control.Send(WM_GETFONT)));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control.Handle(), dc);
    return size;
}

// A label as wide and high as its caption in its font.
void FitToCaption(const win::Control& label) {
    const SIZE size = TextSize(label, label.Text());
    SetWindowPos(label.Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The credit line must stay one line: where MS Sans Serif has no Cyrillic
// (an English Windows), a fallback font with wider blanks would wrap it and
// push the date onto a line the memo cannot show. Fewer blanks keep the date
// at the right end.
void FitCreditLine(const win::Control& memo) {
    RECT format{};
    memo.Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    std::size_t gap = help::kDateGap;
    while (gap > 1 && TextSize(memo, help::CreditLine(gap)).cx > format.right - format.left) --gap;
    const std::string fitted = help::CreditText(gap);
    if (memo.Text() != fitted) memo.SetText(fitted);
}

}  // namespace

HelpWindow::HelpWindow() : mailLink(kLinkAction.str()), siteLink(kLinkAction.str()) {}

win::FormDesign HelpWindow::Design() const {
    return {Literal(u8"Помощь").str(), kClientWidth, kClientHeight, kWindowFont, true};
}

void HelpWindow::BuildControls() {
    const HFONT textFont = Font(kTextFont);
    const HFONT nameFont = Font(kNameFont);
    const HFONT linkFont = Font(kLinkFont);
    const win::Colors text{kTeal, kYellow};
    const win::Colors name{kTeal, kAqua};
    const win::Colors link{kTeal, kLime};

    // In order of creation, which is the stacking order: the header (the
    // credit memo and the labels) lies over the top of the help text. Screen
    // readers go through the children from the top of the stack down, so the
    // last created is read first: the program's name, the links, the credit
    // line under them, then the help text.
    // nullptr as the pointer keeps the control's usual one.
    struct Row {
        win::Control& control;
        win::CreateArgs args;
        const wchar_t* pointer;
    };
    const Row layout[] = {
        {helpText, {ID_HelpText, Bounds{0, 0, kClientWidth, kClientHeight}, help::kHelpText.str(), WS_VSCROLL, textFont, text}, nullptr},
        {credits, {ID_Credits, Bounds{1, 1, 373, 74}, help::CreditText(), 0, textFont, text}, IDC_ARROW},
        {mailLink, {ID_MailLink, Bounds{80, 51, 200, 16}, help::kAuthorName.str(), SS_CENTER, linkFont, link}, IDC_HAND},
        {siteLink, {ID_SiteLink, Bounds{80, 32, 200, 16}, "", SS_CENTER, linkFont, link}, IDC_HAND},
        {programName, {ID_ProgramName, Bounds{72, 8, 0, 0}, kTitle.str(), 0, nameFont, name}, nullptr},
    };
    for (const Row& row : layout) {
        Place(row.control, row.args);
        if (row.pointer) cursors_.emplace_back(row.control.Handle(), LoadCursorW(nullptr, row.pointer));
    }
    FitToCaption(programName);
    FitCreditLine(credits);

    SetFocusOrder({&helpText});

    credits.OnEnter = [this] { CreditsEnter(); };
    siteLink.OnClick = [this] { SiteLinkClick(); };
    mailLink.OnClick = [this] { MailLinkClick(); };
}

void HelpWindow::Relaid() {
    FitToCaption(programName);
    FitCreditLine(credits);
}

LRESULT HelpWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A child asks its parent first; the border and scroll bars keep theirs.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT)
        for (const auto& [window, pointer] : cursors_)
            if (window == reinterpret_cast<HWND>(wParam)) {
                SetCursor(pointer);
                return TRUE;
            }
    return Form::HandleMessage(message, wParam, lParam);
}

void HelpWindow::FormCreate() {
    siteLink.SetText(help::kAuthorSite.view());
    hints_.SetHint(siteLink, kSiteHint.str() + help::kAuthorSite.str());
    hints_.SetHint(mailLink, kMailHint.str() + help::kAuthorMail.str());
}

bool HelpWindow::FormKeyDown(WORD key) {
    if (key != VK_ESCAPE) return false;
    Close();  // not the main window: it only hides
    return true;
}

// The credit memo never keeps the focus or shows a caret.
void HelpWindow::CreditsEnter() { FocusControl(helpText); }

void HelpWindow::SiteLinkClick() { OpenLink(Handle(), help::SiteTarget(help::kAuthorSite.view())); }

void HelpWindow::MailLinkClick() { OpenLink(Handle(), help::MailTarget(help::kAuthorMail.view(), win::App().Title())); }
