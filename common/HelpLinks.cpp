#include "common/HelpLinks.h"

namespace help {

namespace {
constexpr std::string_view kWebScheme = "http://";
constexpr std::string_view kMailScheme = "mailto:";
constexpr std::string_view kSubjectField = "?subject=";
}  // namespace

std::string LowerLatin(std::string_view text) {
    std::string lowered(text);
    // Only ASCII letters: the C library's tolower would follow the locale and
    // could touch cp1251 bytes above 0x7F.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string SiteTarget(std::string_view address) { return std::string(kWebScheme) + LowerLatin(address); }

std::string MailTarget(std::string_view address, std::string_view subject) {
    return std::string(kMailScheme) + LowerLatin(address) + std::string(kSubjectField) + std::string(subject);
}

}  // namespace help
