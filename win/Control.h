#pragma once
// Base of the child controls of a form. A control is created once from a row
// of its form's layout and lives as long as the form.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "win/Window.h"

namespace win {

class Form;

// Position and size in pixels at 96 dots per inch, in the form's client area.
struct Bounds {
    int left, top, width, height;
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
    Colors colors;
    std::string hint;  // cp1251; shown as a tooltip where the control supports it
};

class Control : public Window {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    void Create(Form& form, const CreateArgs& args);

    int Id() const { return id_; }
    Form* Owner() const { return form_; }

    // The window that takes the keyboard focus for this control.
    virtual HWND FocusHandle() const { return hwnd_; }
    bool Contains(HWND window) const;
    bool CanFocus() const;
    void Focus() const;
    // Called after Tab or Shift+Tab has moved the focus here.
    virtual void EnteredFromKeyboard() {}

    // A WM_COMMAND notification that this control sent to its form.
    virtual void Command(WORD /*code*/) {}
    // Colours for WM_CTLCOLOR*; nullptr leaves the system's.
    HBRUSH PaintColors(HDC dc);

    // What screen readers call a control that describes itself (cp1251).
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::string cp1251) { accessibleName_ = std::move(cp1251); }

protected:
    // Makes the window; the default makes a window of WindowClass().
    virtual HWND CreateHandle(HWND parent, const CreateArgs& args, RECT pixels);
    virtual const wchar_t* WindowClass() const { return L"STATIC"; }
    virtual DWORD BaseStyle() const { return WS_CHILD | WS_VISIBLE; }
    virtual DWORD BaseExStyle() const { return 0; }
    // Extra set-up once the window exists (hints, limits).
    virtual void Created(const CreateArgs& /*args*/) {}

private:
    int id_ = 0;
    Form* form_ = nullptr;
    Colors colors_;
    HBRUSH brush_ = nullptr;
    std::string accessibleName_;
};

}  // namespace win
