#pragma once
#include <functional>
#include <string>
#include <string_view>

// What the Generate command needs of the place its passwords go.
class TOutputArea {
public:
    virtual ~TOutputArea() = default;
    // Empties the whole text.
    virtual void ClearOutput() = 0;
    // Adds a cp1251 line as the new last line, followed by CR LF.
    virtual void AppendLine(std::string_view line) = 0;
    // Takes the focus, drops the final line break, puts the caret before the
    // first character with nothing selected and brings the first line into view.
    virtual void FinishOutput() = 0;
};

// Shows a cp1251 text to the user and returns once it has been dismissed.
using ShowWarningFn = std::function<void(const std::string& text)>;
