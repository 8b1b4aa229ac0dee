#pragma once
#include "common/Cp1251.h"

// The application's title: taskbar, main window, every message box, and the
// subject of the mail to the author. Two blanks before "ver".
inline constexpr auto kTitle = cp1251::Literal(u8"Vantrel  ver 1.1");
