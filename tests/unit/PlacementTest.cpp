#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Placement.h"

namespace {

using namespace placement;

// A layout of monitors, a window, and where its first showing puts it.
struct PlacementCase {
    std::string layout;
    std::vector<Monitor> monitors;
    int width, height;
    Point expected;
};

// The rectangle around every monitor, as the system reports it.
Rect Around(const std::vector<Monitor>& monitors) {
    Rect bounds = monitors.front().area;
    for (const Monitor& m : monitors) {
        bounds.left = std::min(bounds.left, m.area.left);
        bounds.top = std::min(bounds.top, m.area.top);
        bounds.right = std::max(bounds.right, m.area.right);
        bounds.bottom = std::max(bounds.bottom, m.area.bottom);
    }
    return bounds;
}

// A monitor with the taskbar, 40 pixels high, along its bottom.
Monitor TaskbarBelow(Rect area) { return {area, {area.left, area.top, area.right, area.bottom - 40}}; }
Monitor NoTaskbar(Rect area) { return {area, area}; }

bool InsideOneWorkArea(const PlacementCase& c, Point at) {
    for (const Monitor& m : c.monitors)
        if (at.x >= m.work.left && at.y >= m.work.top && at.x + c.width <= m.work.right && at.y + c.height <= m.work.bottom)
            return true;
    return false;
}

TEST(Placement, CentresOnTheWholeDesktopAndKeepsTheWindowOnOneMonitor) {
    const PlacementCase cases[] = {
        // Centred: (1920 - 400) / 2, (1080 - 450) / 2.
        {"one monitor", {TaskbarBelow({0, 0, 1920, 1080})}, 400, 450, {760, 315}},
        // Centred on both, the window would straddle the seam at x = 1920;
        // its centre is on the second monitor's first column.
        {"two side by side, primary left",
         {TaskbarBelow({0, 0, 1920, 1080}), NoTaskbar({1920, 0, 3840, 1080})}, 400, 450, {1920, 315}},
        // The desktop begins at x = -1920: centred on it, the window straddles
        // x = 0, and its centre is on the primary monitor.
        {"two side by side, primary right",
         {TaskbarBelow({0, 0, 1920, 1080}), NoTaskbar({-1920, 0, 0, 1080})}, 400, 450, {0, 315}},
        {"one above the primary",
         {TaskbarBelow({0, 0, 1920, 1080}), NoTaskbar({0, -1080, 1920, 0})}, 400, 450, {760, 0}},
        // A shorter monitor on the right: the window straddles the seam and
        // goes onto the primary monitor, where its centre is.
        {"unequal heights, the shorter right",
         {TaskbarBelow({0, 0, 1920, 1080}), NoTaskbar({1920, 0, 3200, 720})}, 800, 450, {1120, 315}},
        // A portrait monitor on the left reaching above and below the primary:
        // the desktop's origin is (-1080, -420); centred on it, the window is
        // wholly on the primary monitor and stays where it is.
        {"unequal heights, a taller one left",
         {TaskbarBelow({0, 0, 1920, 1080}), NoTaskbar({-1080, -420, 0, 1500})}, 400, 450, {220, 315}},
        // Centred, the window's left 38 pixels would lie under the taskbar.
        {"a taskbar at the left", {{{0, 0, 1024, 768}, {100, 0, 1024, 768}}}, 900, 450, {100, 159}},
        // Larger than the screen: its corner at the work area's.
        {"a window larger than the monitor", {TaskbarBelow({0, 0, 800, 600})}, 900, 700, {0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.layout);
        const Point at = CentredOnDesktop(c.width, c.height, {Around(c.monitors), c.monitors});
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        if (c.width <= 800) {
            EXPECT_TRUE(InsideOneWorkArea(c, at));
        }
    }
}

}  // namespace
