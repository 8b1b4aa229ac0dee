#include "common/Integer.h"

#include <array>

namespace {

constexpr std::uint64_t kInt32Max = 2147483647;
constexpr std::uint64_t kInt32MinMagnitude = 2147483648;
constexpr std::uint64_t kUint32Max = 0xFFFFFFFF;
constexpr std::uint64_t kDecimalBase = 10;
constexpr std::uint64_t kHexBase = 16;

// Longest first, so that "0x" wins over a lone "0" read as decimal.
constexpr std::array<std::string_view, 5> kHexPrefixes = {"0x", "0X", "$", "x", "X"};

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of one or more digits below `base`, or nullopt when a character
// is no such digit or the value passes `limit`. Leading zeros cost nothing,
// so any number of them is accepted.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, std::uint64_t base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || static_cast<std::uint64_t>(digit) >= base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;  // also keeps the product from overflowing
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text, HexRange hexRange) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);

    for (std::string_view prefix : kHexPrefixes) {
        if (text.starts_with(prefix)) {
            const std::uint64_t limit = hexRange == HexRange::TwosComplement ? kUint32Max : kInt32Max;
            const auto bits = ParseDigits(text.substr(prefix.size()), kHexBase, limit);
            if (!bits) return std::nullopt;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
        }
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const auto magnitude = ParseDigits(text, kDecimalBase, negative ? kInt32MinMagnitude : kInt32Max);
    if (!magnitude) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude))
                    : static_cast<std::int32_t>(*magnitude);
}
