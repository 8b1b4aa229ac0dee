#pragma once
// Base of child controls. A control is created once, in a parent window at
// the screen's scale, from a row of a layout, and lives as long as its owner.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "win/Window.h"

namespace win {

// Position and size in pixels at 96 dots per inch, in the parent's client area.
struct Bounds {
    int left, top, width, height;
};

// Pixels at 96 dots per inch to pixels of a screen of `dpi` dots per inch.
struct DpiScale {
    int dpi = 96;
    int operator()(int pixels) const { return MulDiv(pixels, dpi, 96); }
    RECT operator()(const Bounds& b) const {
        return {(*this)(b.left), (*this)(b.top), (*this)(b.left + b.width), (*this)(b.top + b.height)};
    }
};

struct Colors {
    std::optional<COLORREF> background;
    std::optional<COLORREF> text;
};

struct CreateArgs {
    int id;
    Bounds bounds;
    std::string text;  // cp1251
    DWORD style = 0;   // added to the control's own style
    HFONT font = nullptr;
    Colors colors = {};
};

class Control : public Window {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    void Create(HWND parent, const DpiScale& scale, const CreateArgs& args);
    // Puts the control where its layout row says at another scale, without
    // redrawing: the form redraws itself whole once every control moved.
    virtual void Rescale(const DpiScale& scale);
    // Where its layout row puts it, at 96 dots per inch.
    const Bounds& DesignBounds() const { return bounds_; }

    int Id() const { return id_; }
    HWND Parent() const { return GetParent(hwnd_); }

    // The window that takes the keyboard focus for this control.
    virtual HWND FocusHandle() const { return hwnd_; }
    bool Contains(HWND window) const;
    bool CanFocus() const;
    void Focus() const;
    // Called after Tab or Shift+Tab has moved the focus here.
    virtual void EnteredFromKeyboard() {}

    // A WM_COMMAND notification that this control sent to its parent.
    virtual void Command(WORD /*code*/) {}
    // A WM_NOTIFY from this control; false leaves it to the form.
    virtual bool Notify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // Colours for WM_CTLCOLOR*; nullptr leaves the system's (always under a
    // high-contrast scheme).
    HBRUSH PaintColors(HDC dc);

    // What screen readers call a control that describes itself (cp1251).
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::string cp1251) {
        accessibleName_ = std::move(cp1251);
        AccessibleNameGiven();
    }

protected:
    const Colors& GivenColors() const { return colors_; }
    // Makes the window; the default makes a window of WindowClass().
    virtual HWND CreateHandle(HWND parent, const CreateArgs& args, RECT pixels);
    virtual const wchar_t* WindowClass() const { return L"STATIC"; }
    virtual DWORD BaseStyle() const { return WS_CHILD | WS_VISIBLE; }
    virtual DWORD BaseExStyle() const { return 0; }
    // Extra set-up once the window exists (hints, limits).
    virtual void Created(const CreateArgs& /*args*/) {}
    // For a control whose windows take the name from it.
    virtual void AccessibleNameGiven() {}

private:
    int id_ = 0;
    Bounds bounds_{};
    Colors colors_;
    HBRUSH brush_ = nullptr;
    std::string accessibleName_;
};

}  // namespace win
