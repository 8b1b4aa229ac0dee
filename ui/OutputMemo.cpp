#include "ui/OutputMemo.h"

#include "win/Form.h"
#include "win/Text.h"

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

bool EndsWithLineBreak(const std::wstring& text) { return text.ends_with(kLineBreak); }

}  // namespace

// Screen readers hear of the new text once, when it is finished.
void TOutputMemo::ClearOutput() { Replace(0, Model().Buffer().Length(), L""); }

void TOutputMemo::AppendLine(const std::string& line) {
    // The memo only marks its view stale here; it is laid out and painted
    // once, after the last line, which keeps a thousand long lines quick.
    const std::wstring& text = Model().Buffer().Text();
    std::wstring added;
    if (!text.empty() && !EndsWithLineBreak(text)) added = kLineBreak;  // a line typed by the user stays whole
    added += win::Widen(line);
    added += kLineBreak;
    const int end = Model().Buffer().Length();
    Replace(end, end, added);
}

void TOutputMemo::FinishOutput() {
    // Through the form, which gives the focus back here when it is activated again.
    if (win::Form* form = win::Form::FromHandle(GetAncestor(Handle(), GA_ROOT))) form->FocusControl(*this);
    const int end = Model().Buffer().Length();
    if (EndsWithLineBreak(Model().Buffer().Text())) Replace(end - static_cast<int>(kLineBreak.size()), end, L"");
    Select(0, 0);
    ShowTextStart();
    TellValueChanged();  // once for all the lines
}
