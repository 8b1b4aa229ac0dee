#pragma once
#include "win/Application.h"

// The program's window classes as other programs, and tests that drive it
// from outside, find them, and its icon group (app/Vantrel.rc).
inline constexpr win::WindowClasses kWindowClasses{L"VantrelApplication", L"VantrelForm", L"MAINICON"};
