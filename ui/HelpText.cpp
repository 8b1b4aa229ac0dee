#include "ui/HelpText.h"

namespace help {

namespace {
constexpr auto kPlace = cp1251::Literal(u8"Томск");
constexpr auto kDate = cp1251::Literal(u8"февраль 2005");
constexpr std::size_t kPlaceIndent = 5;
// The blanks between the place and the date that push the date to the right end.
constexpr std::size_t kDateGap = 73;
constexpr std::string_view kEmptyLines = "\r\n\r\n\r\n";
}  // namespace

std::string CreditText() {
    return std::string(kEmptyLines) + std::string(kPlaceIndent, ' ') + kPlace.str() + std::string(kDateGap, ' ') +
           kDate.str() + "\r\n";
}

}  // namespace help
