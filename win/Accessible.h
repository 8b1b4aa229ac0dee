#pragma once
// Accessible objects (Active Accessibility, IAccessible) for windows whose
// class the system does not know, so that screen readers and magnifiers can
// name, read and operate them. An object speaks for its window's client area
// (CHILDID_SELF) and for children numbered from 1: simple ones, parts without
// a window, and child windows, whose client objects the system makes. The COM side (reference counts, IDispatch, checking the
// arguments, navigation and hit tests among the children, an object that
// outlives its control) is here; a control's object says only what it is.
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "win/RefCount.h"

namespace win {

class Accessible : public IAccessible {
public:
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // The control is going: from now on every call fails as for an object
    // whose server has gone, and the control is never reached again.
    void Disconnect() { window_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch, through the type library in oleacc.dll
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Made with one reference, which its AccessibleSlot holds.
    explicit Accessible(HWND window) : window_(window) {}
    virtual ~Accessible() = default;

    HWND Handle() const { return window_; }
    // Invisible and unavailable as the window is.
    long WindowState() const;
    bool HasFocus() const { return GetFocus() == window_; }

    // What the object says of itself (CHILDID_SELF) and of its children,
    // 1 to ChildCount(). Texts are UTF-16, as Windows hands them on.
    virtual long ChildCount() const { return 0; }
    virtual long Role(long child) const = 0;
    virtual long State(long child) const = 0;
    virtual std::wstring Name(long child) const = 0;
    // Nothing for an object without a value.
    virtual std::optional<std::wstring> Value(long /*child*/) const { return std::nullopt; }
    // What the object is for or how to use it ("IAccessible::get_accHelp");
    // empty for an object without help.
    virtual std::wstring Help(long /*child*/) const { return {}; }
    // A child that is a window of its own; null for a simple child. Its
    // object is the system's for the window's client area.
    virtual HWND ChildWindow(long /*child*/) const { return nullptr; }
    // On the screen. The object itself is the client area, without the border
    // and the scroll bars, which are the window's; so is a child window, and
    // a simple child is where its parent is unless it says otherwise.
    virtual RECT Location(long child) const;
    // The child under a point of the window, given in screen coordinates.
    virtual long ChildAt(POINT /*screen*/) const { return CHILDID_SELF; }
    // Empty for an object without a default action.
    virtual std::wstring DefaultAction(long /*child*/) const { return {}; }
    virtual void DoDefaultAction(long /*child*/) {}

private:
    // Runs `answer(id)` where the object still stands for a window and
    // `child` names one of its parts; guarded.
    template <class Answer>
    HRESULT ForChild(const VARIANT& child, Answer answer) const;
    // A number that `of` says of a child (its role or state), as a VARIANT.
    HRESULT Number(const VARIANT& child, VARIANT* out, long (Accessible::*of)(long) const) const;
    // The answer for a text that no object here has.
    HRESULT NoText(const VARIANT& child, BSTR* text) const;
    // `child` as a client finds it: the object of a child window, or else its number.
    void SetChild(VARIANT* out, long child) const;

    RefCount references_;
    HWND window_;
};

// Where a control keeps its accessible object: made when assistive
// technology first asks for it, and cut off from the control when the
// control goes, since clients may hold it longer.
class AccessibleSlot {
public:
    explicit AccessibleSlot(std::function<Accessible*()> make) : make_(std::move(make)) {}
    AccessibleSlot(const AccessibleSlot&) = delete;
    AccessibleSlot& operator=(const AccessibleSlot&) = delete;
    ~AccessibleSlot();

    // The object, made at the first call; the slot keeps the reference.
    Accessible* Get();
    // The answer to WM_GETOBJECT: the object for OBJID_CLIENT, as
    // LresultFromObject gives it (an error code included); nothing for any
    // other object id, which goes to UI Automation or to the system.
    std::optional<LRESULT> Answer(WPARAM wParam, LPARAM lParam);

private:
    std::function<Accessible*()> make_;
    Accessible* object_ = nullptr;
};

// A caption as one line for a name: line breaks and runs of blanks become one
// blank, and there are none at either end.
std::wstring OneLine(std::wstring_view caption);

// Tells assistive technology that the text or number in a window has changed.
void NotifyValueChange(HWND window);

}  // namespace win
