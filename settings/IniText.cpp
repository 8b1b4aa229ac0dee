#include "settings/IniText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kCommentMark = ';';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kKeySeparator = '=';
constexpr char kQuote = '"';

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool WhollyQuoted(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

enum class LineKind { Other, Section, Key };

struct Line {
    std::string_view text;  // without its line ending
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

Line Classify(std::string_view text) {
    Line line;
    line.text = text;
    const std::string_view content = Trim(text);
    if (content.empty() || content.front() == kCommentMark) return line;
    if (content.front() == kSectionOpen) {
        std::string_view inside = content.substr(1);
        const auto close = inside.rfind(kSectionClose);
        if (close != std::string_view::npos) inside = inside.substr(0, close);
        line.kind = LineKind::Section;
        line.name = Trim(inside);
        return line;
    }
    const auto separator = content.find(kKeySeparator);
    if (separator == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = Trim(content.substr(0, separator));
    line.value = Trim(content.substr(separator + 1));
    return line;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(Classify(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct KeyPlace {
    std::optional<std::size_t> section;   // line of the section's header
    std::optional<std::size_t> key;       // line of the key
    std::size_t lastLineOfSection = 0;    // the header or the section's last key
};

KeyPlace Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            if (place.section) break;  // the end of the first matching section
            if (SameName(line.name, section)) place.section = place.lastLineOfSection = i;
        } else if (place.section && line.kind == LineKind::Key) {
            place.lastLineOfSection = i;
            if (SameName(line.name, key)) {
                place.key = i;
                break;
            }
        }
    }
    return place;
}

std::string StoredValue(std::string_view value) {
    value = value.substr(0, value.find_first_of(kLineBreaks));
    const bool blankAtEdge = !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                                                kBlanks.find(value.back()) != std::string_view::npos);
    if (blankAtEdge || WhollyQuoted(value)) return kQuote + std::string(value) + kQuote;
    return std::string(value);
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = Locate(lines, section, key);
    if (!place.key) return std::nullopt;
    std::string_view value = lines[*place.key].value;
    if (WhollyQuoted(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = Locate(lines, section, key);
    // A replaced key keeps the spelling of its name in the file.
    const std::string_view name = place.key ? lines[*place.key].name : key;
    const std::string keyLine = std::string(name) + kKeySeparator + StoredValue(value);

    std::string result;
    result.reserve(text.size() + keyLine.size() + section.size() + 4 * kLineEnd.size());
    auto append = [&result](std::string_view line) {
        result += line;
        result += kLineEnd;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (place.key == i) {
            append(keyLine);
            continue;
        }
        append(lines[i].text);
        if (place.section && !place.key && i == place.lastLineOfSection) append(keyLine);
    }
    if (!place.section) {
        append(std::string(1, kSectionOpen) + std::string(section) + kSectionClose);
        append(keyLine);
    }
    return result;
}
