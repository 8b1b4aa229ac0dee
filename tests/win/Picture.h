#pragma once
// A window's client area pixel by pixel, row by row from the top: as the
// window paints it when asked to print itself, or as it stands on the screen.
#include <windows.h>

#include <cstddef>
#include <vector>

namespace wintest {

struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // How many pixels of a colour lie `inset` pixels or more in from every edge.
    int Count(COLORREF color, int inset = 0) const {
        int count = 0;
        for (int y = inset; y < height - inset; ++y)
            for (int x = inset; x < width - inset; ++x) count += At(x, y) == color;
        return count;
    }
    bool operator==(const Picture&) const = default;
};

namespace detail {

// Runs `draw` on a memory device context holding a 32-bit top-down bitmap of
// the window's client size, and reads the bitmap back.
template <class Draw>
Picture Drawn(HWND window, Draw&& draw) {
    RECT client;
    GetClientRect(window, &client);
    Picture picture{client.right, client.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    draw(memory, client);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
}

}  // namespace detail

// What the window paints when asked to (WM_PRINTCLIENT) over a background of
// `unpainted`, which shows wherever it paints nothing.
inline Picture Printed(HWND window, COLORREF unpainted) {
    return detail::Drawn(window, [&](HDC dc, const RECT& client) {
        const HBRUSH brush = CreateSolidBrush(unpainted);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
}

// What the window shows on the screen once it has painted itself anew.
inline Picture Shown(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return detail::Drawn(window, [&](HDC dc, const RECT& client) {
        const HDC screen = GetDC(window);
        BitBlt(dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(window, screen);
    });
}

}  // namespace wintest
