#pragma once
// Where a window goes the first time it is shown: centred on the whole
// desktop over all monitors, and wholly on one monitor's work area (the part
// that the taskbar leaves). Portable, so that any layout of monitors can be
// tried natively.
#include <vector>

namespace placement {

// Screen pixels; right and bottom lie just outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Monitor {
    Rect area;  // the whole monitor
    Rect work;  // less the taskbar and docked bars
};

// What the system says of the screens: the rectangle around every monitor,
// which begins left of or above (0, 0) where a monitor lies left of or above
// the primary one, and each monitor.
struct Desktop {
    Rect bounds;
    std::vector<Monitor> monitors;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The top-left corner for a window of `width` x `height` pixels: half of
// what the desktop has to spare on each side, rounded down and never before
// the desktop's origin; where that is not wholly inside one monitor's work
// area, moved into the work area of the monitor nearest the window's centre
// (its left and top edges kept on it where the window is larger).
Point CentredOnDesktop(int width, int height, const Desktop& desktop);

}  // namespace placement
