#pragma once
// The help window: the help text under a header of credits, with two links.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/Link.h"
#include "win/Form.h"
#include "win/ReadOnlyMemo.h"
#include "win/Shell.h"
#include "win/Static.h"
#include "win/Tooltip.h"

class HelpWindow : public win::Form {
public:
    win::ReadOnlyMemo helpText;
    win::FlatReadOnlyMemo credits;
    win::StaticText programName;
    win::Link mailLink;
    win::Link siteLink;

    HelpWindow();
    void FormCreate() override;
    bool FormKeyDown(WORD key) override;
    void CreditsEnter();
    void SiteLinkClick();
    void MailLinkClick();

    // How a link's target (cp1251) reaches the shell; a test may put a
    // recorder here in place of the real call.
    std::function<void(HWND owner, const std::string& target)> OpenLink = win::ShellOpen;

    std::string Hint(const win::Control& control) const { return hints_.Hint(control); }

protected:
    win::FormDesign Design() const override;
    void BuildControls() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Relaid() override;

private:
    win::Tooltip hints_;
    // Controls that show a pointer of their own instead of their class's.
    std::vector<std::pair<HWND, HCURSOR>> cursors_;
};

extern HelpWindow* helpWindow;
