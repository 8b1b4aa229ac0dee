#pragma once
// Who wrote the program, as the help window's credits show it: the name on
// the mail link, the web address (a host name without a scheme, shown in its
// own letter case) and the mail address.
#include "common/Cp1251.h"

namespace help {

inline constexpr auto kAuthorName = cp1251::Literal(u8"Мастер Паролей");
inline constexpr auto kAuthorSite = cp1251::Literal(u8"www.Vantrel-Soft.example");
inline constexpr auto kAuthorMail = cp1251::Literal(u8"Author@Vantrel-Soft.example");

}  // namespace help
