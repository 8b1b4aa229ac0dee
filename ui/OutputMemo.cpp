#include "ui/OutputMemo.h"

#include "win/Form.h"
#include "win/Text.h"

void TOutputMemo::ClearOutput() { SetText(""); }

void TOutputMemo::AppendLine(const std::string& line) {
    // The new line starts where the text ends: after the last line break.
    auto lines = static_cast<WPARAM>(Send(EM_GETLINECOUNT));
    const auto lastStart = Send(EM_LINEINDEX, lines - 1);
    if (Send(EM_LINELENGTH, static_cast<WPARAM>(lastStart)) == 0) --lines;
    const auto start = Send(EM_LINEINDEX, lines);
    Send(EM_SETSEL, static_cast<WPARAM>(start), start);
    const std::wstring text = win::Widen(line) + L"\r\n";
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TOutputMemo::FinishOutput() {
    Owner()->FocusControl(*this);
    Send(WM_CHAR, VK_BACK, 0);  // the caret stands behind the final line break
    Send(EM_SETSEL, 0, 0);
    Send(WM_KEYDOWN, VK_CONTROL, 0);
    Send(WM_KEYDOWN, VK_HOME, 0);
}
