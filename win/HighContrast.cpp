#include "win/HighContrast.h"

#include <windows.h>

namespace win {

namespace {

bool SystemHighContrast() {
    HIGHCONTRASTW scheme{};
    scheme.cbSize = sizeof scheme;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool& Known() {
    static bool on = HighContrastQuery()();
    return on;
}

}  // namespace

std::function<bool()>& HighContrastQuery() {
    static std::function<bool()> query = SystemHighContrast;
    return query;
}

bool HighContrastOn() { return Known(); }

void RereadHighContrast() { Known() = HighContrastQuery()(); }

}  // namespace win
