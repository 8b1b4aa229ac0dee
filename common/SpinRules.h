#pragma once
// The rules of a count field that need no window: how its text reads as a
// number, bringing a number into range, stepping, the typing filter and which
// half of the diagonal spin button a point lies in. Portable, so that they are
// unit-tested natively as well.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spin {

inline constexpr std::int32_t kMinValue = 1;
inline constexpr std::int32_t kMaxValue = 1024;
// Enough for -999 to 9999, and for every number of the range.
inline constexpr int kMaxLength = 4;

// The number a text spells (see ParseInteger); a hexadecimal number beyond
// 7FFFFFFF is no number.
std::optional<std::int32_t> Parse(std::string_view text);
// The field's value: the number the text spells, not brought into range, or
// the minimum when the text is no number.
std::int32_t Read(std::string_view text);

// Below the minimum becomes the minimum, above the maximum the maximum.
std::int32_t BringIntoRange(std::int64_t value);
// The text the field shows for a number set into it: decimal, in range.
std::string Show(std::int64_t value);
// The text after a step: the value read plus direction (+1 up, -1 down).
std::string Stepped(std::string_view text, int direction);
// The text to show when focus leaves the field, or nothing when the text
// stays (its value lies in range, or it is no number).
std::optional<std::string> TextOnLeave(std::string_view text);

// Whether a typed character (a UTF-16 code unit) reaches the text: digits,
// signs, and control characters such as Backspace and the clipboard keys.
bool AcceptsTyped(std::uint32_t character);

enum class Half { None, Up, Down };
// The half of a size x size button holding the pixel (x, y), counted from its
// upper-left corner. The diagonal runs from the lower-left to the upper-right
// corner; its own pixels belong to the upper half.
Half HalfAt(int x, int y, int size);

}  // namespace spin
