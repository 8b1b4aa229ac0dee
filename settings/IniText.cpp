#include "settings/IniText.h"

#include <algorithm>
#include <cstring>

#include "settings/IniEncoding.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr char32_t kLf = '\n';
constexpr char32_t kCr = '\r';
constexpr char32_t kCommentMark = ';';
constexpr char32_t kSectionOpen = '[';
constexpr char32_t kSectionClose = ']';
constexpr char32_t kKeySeparator = '=';
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kNewFileLineEnd = "\r\n";
constexpr char kQuote = '"';

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
char32_t FoldAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// The file's text as code units: bytes for cp1251 and UTF-8, 16-bit units
// for UTF-16. Every character that the INI rules look at is one unit.
class ByteUnits {
public:
    explicit ByteUnits(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const { return bytes_.size(); }
    char32_t At(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    std::size_t Find(char32_t unit, std::size_t from) const {
        const void* hit = std::memchr(bytes_.data() + from, static_cast<int>(unit), bytes_.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_.data()) : npos;
    }
    std::string_view Bytes(std::size_t from, std::size_t to) const { return bytes_.substr(from, to - from); }

private:
    std::string_view bytes_;
};

template <bool BigEndian>
class Utf16Units {
public:
    explicit Utf16Units(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const { return bytes_.size() / 2; }
    char32_t At(std::size_t i) const {
        const auto first = static_cast<unsigned char>(bytes_[2 * i]);
        const auto second = static_cast<unsigned char>(bytes_[2 * i + 1]);
        return BigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    }
    std::size_t Find(char32_t unit, std::size_t from) const {
        for (std::size_t i = from; i < Size(); ++i)
            if (At(i) == unit) return i;
        return npos;
    }
    std::string_view Bytes(std::size_t from, std::size_t to) const { return bytes_.substr(2 * from, 2 * (to - from)); }

private:
    std::string_view bytes_;
};

// cp1251 text as the units of a file of `form`, for comparing names.
std::u32string UnitsOf(TIniForm form, std::string_view cp1251) {
    const std::string bytes = EncodeIniText(form, cp1251);
    std::u32string units;
    if (form == TIniForm::Utf16Le || form == TIniForm::Utf16Be) {
        const bool big = form == TIniForm::Utf16Be;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
            units += big ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
        }
    } else {
        for (char byte : bytes) units += static_cast<unsigned char>(byte);
    }
    return units;
}

struct Line {
    std::size_t start = 0;
    std::size_t contentEnd = 0;  // where its line end starts
    std::size_t end = 0;         // behind its line end
};

// A bare line is a name without "=": it names a key that has no value, so a
// later line of that name does not count either.
enum class Kind { Other, Section, Key, Bare };

struct Parsed {
    Kind kind = Kind::Other;
    std::size_t nameStart = 0, nameEnd = 0;    // of a section or key, trimmed
    std::size_t valueStart = 0, valueEnd = 0;  // of a key, trimmed
};

template <class Units>
class Lines {
public:
    explicit Lines(const Units& units) : units_(units), lf_(units.Find(kLf, 0)) {}

    bool Next(Line& line) {
        if (at_ >= units_.Size()) return false;
        line.start = at_;
        if (lf_ != npos && lf_ < at_) lf_ = units_.Find(kLf, at_);
        if (lf_ != npos) {
            line.contentEnd = lf_ > at_ && units_.At(lf_ - 1) == kCr ? lf_ - 1 : lf_;
            line.end = lf_ + 1;
        } else if (const std::size_t cr = units_.Find(kCr, at_); cr != npos) {
            line.contentEnd = cr;
            line.end = cr + 1;
        } else {
            line.contentEnd = line.end = units_.Size();
        }
        at_ = line.end;
        return true;
    }

private:
    const Units& units_;
    std::size_t lf_;  // the next LF at or after at_, or npos when none is left
    std::size_t at_ = 0;
};

template <class Units>
void Trim(const Units& units, std::size_t& start, std::size_t& end) {
    while (start < end && IsBlank(units.At(start))) ++start;
    while (end > start && IsBlank(units.At(end - 1))) --end;
}

template <class Units>
Parsed Classify(const Units& units, const Line& line) {
    Parsed parsed;
    std::size_t start = line.start, end = line.contentEnd;
    Trim(units, start, end);
    if (start == end || units.At(start) == kCommentMark) return parsed;
    if (units.At(start) == kSectionOpen) {
        std::size_t close = end;
        while (close > start + 1 && units.At(close - 1) != kSectionClose) --close;
        if (close > start + 1) {
            parsed.kind = Kind::Section;
            parsed.nameStart = start + 1;
            parsed.nameEnd = close - 1;
            Trim(units, parsed.nameStart, parsed.nameEnd);
            return parsed;
        }
    }
    std::size_t separator = start;
    while (separator < end && units.At(separator) != kKeySeparator) ++separator;
    parsed.kind = separator == end ? Kind::Bare : Kind::Key;
    parsed.nameStart = start;
    parsed.nameEnd = separator;
    Trim(units, parsed.nameStart, parsed.nameEnd);
    parsed.valueStart = separator == end ? end : separator + 1;
    parsed.valueEnd = end;
    Trim(units, parsed.valueStart, parsed.valueEnd);
    return parsed;
}

template <class Units>
bool SameName(const Units& units, std::size_t start, std::size_t end, const std::u32string& name) {
    if (end - start != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (FoldAscii(units.At(start + i)) != FoldAscii(name[i])) return false;
    return true;
}

bool IsQuote(char32_t c) { return c == '"' || c == '\''; }

std::string StoredValue(std::string_view value) {
    const bool blankAtEdge = !value.empty() && (kBlanks.find(value.front()) != npos || kBlanks.find(value.back()) != npos);
    const bool whollyQuoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    if (blankAtEdge || whollyQuoted) return kQuote + std::string(value) + kQuote;
    return std::string(value);
}

// A value goes on one line: an LF in it would end that line anywhere, a CR
// where the line does not end in LF (where lines end at CR).
void RequireOneLine(const TIniKeyValue& value, bool lineEndsInLf) {
    if (value.value.find_first_of(lineEndsInLf ? "\n" : "\r\n") != npos) throw EIniLineBreakInValue(value.key);
}

template <class Units>
std::string ValueOf(const Units& units, TIniForm form, const Parsed& key) {
    std::size_t start = key.valueStart, end = key.valueEnd;
    if (end - start >= 2 && IsQuote(units.At(start)) && units.At(end - 1) == units.At(start)) {
        ++start;
        --end;
    }
    return DecodeIniText(form, units.Bytes(start, end));
}

template <class Units>
std::vector<std::optional<std::string>> Find(const Units& units, TIniForm form, std::string_view section,
                                             std::span<const std::string> keys) {
    std::vector<std::optional<std::string>> values(keys.size());
    const std::u32string sectionName = UnitsOf(form, section);
    std::vector<std::u32string> names;
    for (const auto& key : keys) names.push_back(UnitsOf(form, key));
    std::vector<bool> found(keys.size(), false);
    std::size_t missing = keys.size();
    bool inSection = false;
    Lines lines(units);
    Line line;
    while (missing > 0 && lines.Next(line)) {
        const Parsed parsed = Classify(units, line);
        if (parsed.kind == Kind::Section) {
            if (inSection) break;  // only the first section of the name counts
            inSection = SameName(units, parsed.nameStart, parsed.nameEnd, sectionName);
            continue;
        }
        if (!inSection || (parsed.kind != Kind::Key && parsed.kind != Kind::Bare)) continue;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (found[i] || !SameName(units, parsed.nameStart, parsed.nameEnd, names[i])) continue;
            found[i] = true;
            --missing;
            if (parsed.kind == Kind::Key) values[i] = ValueOf(units, form, parsed);
            break;
        }
    }
    return values;
}

// The line end that new lines inserted at `at` take: that of the file's
// first line, but CR where lines end at CR because no LF follows (an LF
// there would join them into one line).
template <class Units>
std::string_view LineEndAt(const Units& units, std::size_t at) {
    std::size_t afterLastLf = units.Size();
    while (afterLastLf > 0 && units.At(afterLastLf - 1) != kLf) --afterLastLf;
    const std::size_t cr = units.Find(kCr, afterLastLf);
    if (cr != npos && cr < at) return "\r";
    const std::size_t lf = units.Find(kLf, 0);
    if (lf != npos) return lf > 0 && units.At(lf - 1) == kCr ? "\r\n" : "\n";
    return cr != npos ? "\r" : kNewFileLineEnd;
}

template <class Units>
std::string With(std::string_view file, const TIniLayout& layout, const Units& units, std::string_view section,
                 std::span<const TIniKeyValue> values) {
    const TIniForm form = layout.form;
    std::string lineEnd;
    const std::u32string sectionName = UnitsOf(form, section);
    std::vector<std::u32string> names;
    std::size_t addedBytes = section.size() * 4 + 16;
    for (const auto& [key, value] : values) {
        names.push_back(UnitsOf(form, key));
        addedBytes += (key.size() + value.size() + 4) * 4 + 4;
    }

    std::string out;
    out.reserve(file.size() + addedBytes);
    out += file.substr(0, layout.bomBytes);
    std::size_t copied = 0;  // units of the file already in `out`
    auto copyTo = [&](std::size_t to) {
        out += units.Bytes(copied, to);
        copied = to;
    };
    std::vector<bool> done(values.size(), false);
    auto addMissing = [&](std::size_t at, bool lineEndFirst) {
        if (std::ranges::find(done, false) == done.end()) return;
        const std::string_view fileLineEnd = LineEndAt(units, at);
        lineEnd = EncodeIniText(form, fileLineEnd);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (done[i]) continue;
            RequireOneLine(values[i], fileLineEnd.ends_with('\n'));
            if (lineEndFirst) out += lineEnd;
            lineEndFirst = false;
            out += EncodeIniText(form, values[i].key + '=' + StoredValue(values[i].value));
            out += lineEnd;
        }
    };

    enum class Where { Before, Inside, After } where = Where::Before;
    Line lastKey;  // the section's header or its last key line
    Lines lines(units);
    Line line;
    while (lines.Next(line)) {
        const Parsed parsed = Classify(units, line);
        if (parsed.kind == Kind::Section) {
            if (where == Where::Inside) {
                copyTo(lastKey.end);
                addMissing(lastKey.end, false);
                where = Where::After;
            } else if (where == Where::Before && SameName(units, parsed.nameStart, parsed.nameEnd, sectionName)) {
                where = Where::Inside;
                lastKey = line;
            }
            continue;
        }
        if (where != Where::Inside || (parsed.kind != Kind::Key && parsed.kind != Kind::Bare)) continue;
        lastKey = line;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (done[i] || !SameName(units, parsed.nameStart, parsed.nameEnd, names[i])) continue;
            done[i] = true;
            // A value that reads as it is stays as it is, even one that
            // could not be written again on this line.
            if (parsed.kind == Kind::Key && ValueOf(units, form, parsed) == values[i].value) break;
            RequireOneLine(values[i], line.end > line.contentEnd && units.At(line.end - 1) == kLf);
            const std::string stored = StoredValue(values[i].value);
            if (parsed.kind == Kind::Bare) {
                copyTo(line.contentEnd);
                out += EncodeIniText(form, "=");
            } else {
                // The blanks after "=" stay, but for a CR that no value would
                // follow any more: it would join the line end.
                std::size_t kept = parsed.valueStart;
                if (stored.empty())
                    while (units.At(kept - 1) == kCr) --kept;
                copyTo(kept);
            }
            out += EncodeIniText(form, stored);
            copied = line.contentEnd;
            break;
        }
    }
    if (where == Where::Inside) {
        copyTo(lastKey.end);
        addMissing(lastKey.end, lastKey.end == lastKey.contentEnd);  // the file's last line, without a line end
    }
    copyTo(units.Size());
    if (where == Where::Before && !values.empty()) {
        const std::size_t size = units.Size();
        lineEnd = EncodeIniText(form, LineEndAt(units, size));
        if (size > 0 && units.At(size - 1) != kLf && units.At(size - 1) != kCr) out += lineEnd;
        out += EncodeIniText(form, std::string(1, '[') + std::string(section) + ']');
        out += lineEnd;
        addMissing(size, false);
    }
    out += file.substr(layout.bomBytes + units.Bytes(0, units.Size()).size());  // half a UTF-16 unit, if any
    return out;
}

}  // namespace

std::vector<std::optional<std::string>> FindIniValues(std::string_view file, std::string_view section,
                                                      std::span<const std::string> keys) {
    const TIniLayout layout = DetectIniForm(file);
    const std::string_view text = file.substr(layout.bomBytes);
    switch (layout.form) {
    case TIniForm::Utf16Le: return Find(Utf16Units<false>(text), layout.form, section, keys);
    case TIniForm::Utf16Be: return Find(Utf16Units<true>(text), layout.form, section, keys);
    default: return Find(ByteUnits(text), layout.form, section, keys);
    }
}

std::string WithIniValues(std::string_view file, std::string_view section, std::span<const TIniKeyValue> values) {
    const TIniLayout layout = DetectIniForm(file);
    const std::string_view text = file.substr(layout.bomBytes);
    switch (layout.form) {
    case TIniForm::Utf16Le: return With(file, layout, Utf16Units<false>(text), section, values);
    case TIniForm::Utf16Be: return With(file, layout, Utf16Units<true>(text), section, values);
    default: return With(file, layout, ByteUnits(text), section, values);
    }
}
