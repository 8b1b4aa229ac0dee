// libFuzzer target: the settings file's integer reading rule against a small
// reference written from the rule's own words with different means
// (std::from_chars on the digits, range checked on 64 bits).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "settings/IniValues.h"

namespace {

constexpr std::size_t kMaxDecimalDigits = 10;  // 2147483648 has ten
constexpr std::size_t kMaxHexDigits = 8;

bool AllOf(std::string_view text, bool (*isDigit)(char)) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return !text.empty();
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view WithoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

std::optional<std::int64_t> Number(std::string_view digits, int base, std::size_t maxDigits) {
    digits = WithoutLeadingZeros(digits);
    if (digits.size() > maxDigits) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return value;
}

std::optional<std::int32_t> Reference(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = text.substr(prefix.size());
        if (!AllOf(digits, IsHex)) return std::nullopt;
        const auto bits = Number(digits, 16, kMaxHexDigits);
        if (!bits) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (!AllOf(text, IsDecimal)) return std::nullopt;
    const auto magnitude = Number(text, 10, kMaxDecimalDigits);
    if (!magnitude) return std::nullopt;
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ParseIniInteger(text) != Reference(text)) std::abort();
    return 0;
}
