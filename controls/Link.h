#pragma once
// A link: fixed text that opens something when clicked. Screen readers know
// it as a link whose default action is that click.
#include <string>

#include "win/Accessible.h"
#include "win/Static.h"

namespace win {

class Link : public StaticText {
public:
    // defaultAction (cp1251) names the click for screen readers, in the
    // language of the program's texts.
    explicit Link(std::string defaultAction);
    ~Link() override;

    // What WM_GETOBJECT hands to screen readers for the client area.
    Accessible* AccessibleObject() { return accessible_.Get(); }

protected:
    void Created(const CreateArgs& args) override;

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);

    std::wstring defaultAction_;
    AccessibleSlot accessible_;
};

}  // namespace win
