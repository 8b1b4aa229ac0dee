#include "ui/HelpText.h"

namespace help {

namespace {
constexpr auto kPlace = cp1251::Literal(u8"Томск");
constexpr auto kDate = cp1251::Literal(u8"февраль 2005");
constexpr std::size_t kPlaceIndent = 5;
constexpr std::string_view kEmptyLines = "\r\n\r\n\r\n";
}  // namespace

std::string CreditLine(std::size_t dateGap) {
    return std::string(kPlaceIndent, ' ') + kPlace.str() + std::string(dateGap, ' ') + kDate.str();
}

std::string CreditText(std::size_t dateGap) { return std::string(kEmptyLines) + CreditLine(dateGap) + "\r\n"; }

}  // namespace help
