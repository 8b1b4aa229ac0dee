#pragma once
// The targets that the help window's two links hand to the Windows shell,
// built as cp1251 text. No window code: unit-tested natively.
#include <string>
#include <string_view>

namespace help {

// The letters A to Z become a to z; every other byte, Cyrillic included, stays.
std::string LowerLatin(std::string_view text);

// "http://" and the web address in lower case.
std::string SiteTarget(std::string_view address);

// "mailto:", the mail address in lower case, "?subject=" and the subject as
// it is: not lowered and not encoded, so its blanks go in unchanged.
std::string MailTarget(std::string_view address, std::string_view subject);

}  // namespace help
