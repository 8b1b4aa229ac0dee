#include "common/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace placement {

namespace {

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Squared distance from a point to the nearest point of a rectangle; 0 inside.
std::int64_t DistanceSquared(const Rect& rect, Point point) {
    const std::int64_t dx = point.x < rect.left ? rect.left - point.x : point.x >= rect.right ? point.x - rect.right + 1 : 0;
    const std::int64_t dy = point.y < rect.top ? rect.top - point.y : point.y >= rect.bottom ? point.y - rect.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

// Pulled into [from, to) as far as `size` lets it; the start wins where it cannot fit.
int Within(int start, int size, int from, int to) { return std::max(from, std::min(start, to - size)); }

}  // namespace

Point CentredOnDesktop(int width, int height, const Desktop& desktop) {
    const Rect& bounds = desktop.bounds;
    const Point corner{bounds.left + std::max(0, (bounds.Width() - width) / 2),
                       bounds.top + std::max(0, (bounds.Height() - height) / 2)};
    const Rect window{corner.x, corner.y, corner.x + width, corner.y + height};
    if (desktop.monitors.empty()) return corner;
    for (const Monitor& monitor : desktop.monitors)
        if (Inside(window, monitor.work)) return corner;
    const Point centre{corner.x + width / 2, corner.y + height / 2};
    const Monitor* nearest = &desktop.monitors.front();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Monitor& monitor : desktop.monitors)
        if (const std::int64_t distance = DistanceSquared(monitor.area, centre); distance < best) {
            best = distance;
            nearest = &monitor;
        }
    const Rect& work = nearest->work;
    return {Within(corner.x, width, work.left, work.right), Within(corner.y, height, work.top, work.bottom)};
}

}  // namespace placement
