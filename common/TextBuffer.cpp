#include "common/TextBuffer.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr wchar_t kCr = L'\r';
constexpr wchar_t kLf = L'\n';
constexpr int kLineBreakLength = 2;

bool IsBlank(wchar_t c) { return std::iswspace(c) != 0; }

// A character beyond the basic plane is two UTF-16 units, a high and a low
// surrogate; the caret never stands between them.
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

WipedWString WithCrLf(std::wstring_view text) {
    WipedWString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == kCr || c == kLf) {
            out += L"\r\n";
            if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

TextBuffer::TextBuffer() : lineStarts_{0} {}

int TextBuffer::LineLength(int line) const {
    const auto next = static_cast<std::size_t>(line) + 1;
    if (next == lineStarts_.size()) return Length() - LineStart(line);
    return lineStarts_[next] - kLineBreakLength - LineStart(line);
}

std::wstring_view TextBuffer::LineText(int line) const {
    return std::wstring_view(text_).substr(static_cast<std::size_t>(LineStart(line)),
                                           static_cast<std::size_t>(LineLength(line)));
}

int TextBuffer::LineOf(int position) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

bool TextBuffer::IsPair(int position) const {
    return position >= 0 && position + 1 < Length() &&
           ((text_[static_cast<std::size_t>(position)] == kCr && text_[static_cast<std::size_t>(position) + 1] == kLf) ||
            (IsHighSurrogate(text_[static_cast<std::size_t>(position)]) &&
             IsLowSurrogate(text_[static_cast<std::size_t>(position) + 1])));
}

int TextBuffer::Clamp(int position) const {
    position = std::clamp(position, 0, Length());
    // Inside a line break or a surrogate pair the only sensible place is before it.
    if (IsPair(position - 1)) --position;
    return position;
}

int TextBuffer::Replace(int start, int end, std::wstring_view text) {
    start = Clamp(start);
    end = Clamp(end);
    if (end < start) std::swap(start, end);
    // The common case, a password without line breaks, needs no copy.
    const bool plain = text.find_first_of(L"\r\n") == std::wstring_view::npos;
    const WipedWString normalized = plain ? WipedWString() : WithCrLf(text);
    const std::wstring_view inserted = plain ? text : std::wstring_view(normalized);

    // Lines that started inside the replaced range are gone...
    const int first = LineOf(start);
    const int last = LineOf(end);
    const auto at = lineStarts_.begin() + first + 1;
    const auto kept = lineStarts_.erase(at, at + (last - first));
    // ...new ones start behind each inserted line break...
    std::vector<int> added;
    for (std::size_t i = 0; i < inserted.size(); ++i)
        if (inserted[i] == kLf) added.push_back(start + static_cast<int>(i) + 1);
    const auto moved = lineStarts_.insert(kept, added.begin(), added.end()) + static_cast<std::ptrdiff_t>(added.size());
    // ...and the lines behind the change move by its size.
    const int delta = static_cast<int>(inserted.size()) - (end - start);
    for (auto it = moved; it != lineStarts_.end(); ++it) *it += delta;

    const std::size_t oldSize = text_.size();
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
    text_.WipeBehind(oldSize);
    return start + static_cast<int>(inserted.size());
}

int TextBuffer::Next(int position) const {
    position = Clamp(position);
    if (position == Length()) return position;
    return position + (IsPair(position) ? 2 : 1);
}

int TextBuffer::Previous(int position) const {
    position = Clamp(position);
    if (position == 0) return 0;
    return position - (IsPair(position - 2) ? 2 : 1);
}

int TextBuffer::WordStart(int position) const {
    position = Clamp(position);
    const int lineStart = LineStart(LineOf(position));
    const auto at = [this](int i) { return text_[static_cast<std::size_t>(i)]; };
    while (position > lineStart && IsBlank(at(position - 1))) --position;
    while (position > lineStart && !IsBlank(at(position - 1))) --position;
    return position;
}

int TextBuffer::WordEnd(int position) const {
    position = Clamp(position);
    const int lineEnd = LineEnd(LineOf(position));
    const auto at = [this](int i) { return text_[static_cast<std::size_t>(i)]; };
    while (position < lineEnd && !IsBlank(at(position))) ++position;
    while (position < lineEnd && IsBlank(at(position))) ++position;
    return position;
}
