#include "ui/OutputMemo.h"

#include "win/Form.h"
#include "win/Text.h"

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

bool EndsWithLineBreak(std::wstring_view text) { return text.ends_with(kLineBreak); }

}  // namespace

// Screen readers hear of the new text once, when it is finished.
void TOutputMemo::ClearOutput() { Replace(0, Model().Buffer().Length(), L""); }

void TOutputMemo::AppendLine(std::string_view line) {
    // The memo only marks its view stale here; it is laid out and painted
    // once, after the last line, which keeps a thousand long lines quick.
    // The line is a password: every copy of it here wipes itself.
    const std::wstring_view text = Model().Buffer().Text();
    WipedWString added;
    added.reserve(line.size() + 2 * kLineBreak.size());
    if (!text.empty() && !EndsWithLineBreak(text)) added = kLineBreak;  // a line typed by the user stays whole
    added += win::WidenWiped(line);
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
