#include "common/SpinRules.h"

#include <algorithm>

#include "common/Integer.h"

namespace spin {

namespace {

constexpr int kFirstPrintable = 32;

}  // namespace

std::optional<std::int32_t> Parse(std::string_view text) { return ParseInteger(text, HexRange::Signed); }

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

}  // namespace spin
