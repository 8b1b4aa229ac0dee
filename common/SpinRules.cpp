#include "common/SpinRules.h"

#include <algorithm>

namespace win::spin {

namespace {

constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;
constexpr int kFirstPrintable = 32;
// The magnitudes a signed 32-bit number can have.
constexpr std::int64_t kLargestPositive = INT32_MAX;
constexpr std::int64_t kLargestNegative = -static_cast<std::int64_t>(INT32_MIN);

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == kHexadecimal && c >= 'a' && c <= 'f') return c - 'a' + kDecimal;
    if (base == kHexadecimal && c >= 'A' && c <= 'F') return c - 'A' + kDecimal;
    return -1;
}

bool StartsWithHexPrefix(std::string_view text, std::size_t& prefixLength) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        prefixLength = 1;
        return true;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        prefixLength = 2;
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> Parse(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    int base = kDecimal;
    bool negative = false;
    std::size_t prefix = 0;
    if (StartsWithHexPrefix(text, prefix)) {
        base = kHexadecimal;
        text.remove_prefix(prefix);
    } else if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    const std::int64_t limit = negative ? kLargestNegative : kLargestPositive;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Stop before the 64-bit sum could overflow on a long text.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t Read(std::string_view text) { return Parse(text).value_or(kMinValue); }

std::int32_t BringIntoRange(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kMinValue, kMaxValue));
}

std::string Show(std::int64_t value) { return std::to_string(BringIntoRange(value)); }

std::string Stepped(std::string_view text, int direction) {
    return Show(static_cast<std::int64_t>(Read(text)) + direction);
}

std::optional<std::string> TextOnLeave(std::string_view text) {
    const std::int32_t value = Read(text);
    if (value == BringIntoRange(value)) return std::nullopt;
    return Show(value);
}

bool AcceptsTyped(std::uint32_t character) {
    return character < kFirstPrintable || (character >= '0' && character <= '9') || character == '+' ||
           character == '-';
}

Half HalfAt(int x, int y, int size) {
    if (x < 0 || y < 0 || x >= size || y >= size) return Half::None;
    // The diagonal's pixels are those with x + y == size - 1.
    return x + y < size ? Half::Up : Half::Down;
}

}  // namespace win::spin
