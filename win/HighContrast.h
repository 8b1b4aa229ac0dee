#pragma once
// Whether the user has a high-contrast scheme on. Under one, the colours the
// program chose for itself give way to the scheme's, which the user picked so
// as to read the screen at all. Read once, and again whenever Windows tells
// the windows that its colours or settings have changed.
#include <functional>

namespace win {

bool HighContrastOn();
// Asks again; the forms call it on WM_SYSCOLORCHANGE and WM_SETTINGCHANGE.
void RereadHighContrast();
// How the question is asked: SystemParametersInfo(SPI_GETHIGHCONTRAST),
// unless a test puts its own answer here (Wine cannot turn the scheme on).
std::function<bool()>& HighContrastQuery();

}  // namespace win
