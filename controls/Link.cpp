#include "controls/Link.h"

#include <commctrl.h>

#include "win/Application.h"
#include "win/Text.h"

namespace win {

namespace {

constexpr UINT_PTR kSubclassId = 1;

class LinkAccessible final : public Accessible {
public:
    LinkAccessible(HWND window, std::wstring defaultAction)
        : Accessible(window), defaultAction_(std::move(defaultAction)) {}

private:
    long Role(long) const override { return ROLE_SYSTEM_LINK; }
    long State(long) const override { return WindowState() | STATE_SYSTEM_LINKED; }
    std::wstring Name(long) const override { return OneLine(Widen(Window(Handle()).Text())); }
    std::wstring DefaultAction(long) const override { return defaultAction_; }
    // As a click: the form hears of it after this call has returned, so that
    // a screen reader is not held up while the shell opens the target.
    void DoDefaultAction(long) override {
        PostMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), STN_CLICKED),
                     reinterpret_cast<LPARAM>(Handle()));
    }

    // A copy: clients may hold the object after the link has gone.
    const std::wstring defaultAction_;
};

}  // namespace

Link::Link(std::string defaultAction)
    : defaultAction_(Widen(defaultAction)), accessible_([this] { return new LinkAccessible(hwnd_, defaultAction_); }) {}

Link::~Link() {
    if (hwnd_ && IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, &Link::Subclass, kSubclassId);
}

void Link::Created(const CreateArgs&) {
    // The system's static control knows nothing of links: its WM_GETOBJECT is answered here.
    SetWindowSubclass(hwnd_, &Link::Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Link::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    try {
        if (message == WM_GETOBJECT)
            if (const auto answer = reinterpret_cast<Link*>(self)->accessible_.Answer(wParam, lParam)) return *answer;
        if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &Link::Subclass, kSubclassId);
    } catch (...) {
        App().HandleException();
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace win
