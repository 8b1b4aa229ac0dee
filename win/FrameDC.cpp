#include "win/FrameDC.h"

namespace win {

FrameDC::FrameDC(HWND window, HRGN region) : window_(window) {
    RECT frame;
    if (!GetWindowRect(window, &frame)) return;
    dc_ = GetWindowDC(window);
    if (!dc_) return;
    box_ = {0, 0, frame.right - frame.left, frame.bottom - frame.top};
    if (region == reinterpret_cast<HRGN>(1)) return;
    // Clipped to nothing where the region cannot be read: a frame drawn
    // whole would paint over what the region leaves out.
    const HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (clip && CombineRgn(clip, region, nullptr, RGN_COPY) != ERROR) OffsetRgn(clip, -frame.left, -frame.top);
    if (!clip || ExtSelectClipRgn(dc_, clip, RGN_AND) == ERROR) {
        ReleaseDC(window_, dc_);
        dc_ = nullptr;
    }
    if (clip) DeleteObject(clip);
}

FrameDC::~FrameDC() {
    if (dc_) ReleaseDC(window_, dc_);
}

}  // namespace win
