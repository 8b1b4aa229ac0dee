#include "win/Accessible.h"

#include "win/Com.h"
#include "win/SystemLibrary.h"

namespace win {

namespace {

// The answer of an object whose control has gone.
constexpr HRESULT kGone = RPC_E_DISCONNECTED;

// The description of IAccessible that IDispatch clients (scripts) call
// through; kept for the whole run. Without it IDispatch calls fail.
ITypeInfo* AccessibleTypeInfo() {
    static ITypeInfo* const info = [] {
        ITypeLib* library = nullptr;
        if (FAILED(LoadRegTypeLib(LIBID_Accessibility, 1, 1, LOCALE_NEUTRAL, &library)) &&
            FAILED(LoadTypeLib(SystemPath(L"oleacc.dll").c_str(), &library)))
            return static_cast<ITypeInfo*>(nullptr);
        ITypeInfo* found = nullptr;
        if (FAILED(library->GetTypeInfoOfGuid(IID_IAccessible, &found))) found = nullptr;
        library->Release();
        return found;
    }();
    return info;
}

// The system's object for a window's client area, as IDispatch; null where it has none.
IDispatch* ClientObjectOf(HWND window) {
    IDispatch* object = nullptr;
    if (FAILED(Oleacc().AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// A text for a client; S_FALSE where there is none.
HRESULT TextOrNone(const std::wstring& text, BSTR* out) { return text.empty() ? S_FALSE : com::ToBstr(text, out); }

}  // namespace

template <class Answer>
HRESULT Accessible::ForChild(const VARIANT& child, Answer answer) const {
    if (!window_ || !IsWindow(window_)) return kGone;
    if (child.vt != VT_I4 || child.lVal < CHILDID_SELF || child.lVal > ChildCount()) return E_INVALIDARG;
    return com::Guarded([&] { return answer(child.lVal); });
}

long Accessible::WindowState() const {
    long state = 0;
    if (!IsWindowVisible(window_)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window_)) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

// The client area, as the system's own objects for OBJID_CLIENT have it.
RECT Accessible::Location(long child) const {
    const HWND childWindow = child == CHILDID_SELF ? nullptr : ChildWindow(child);
    const HWND window = childWindow ? childWindow : window_;
    RECT bounds{};
    GetClientRect(window, &bounds);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void Accessible::SetChild(VARIANT* out, long child) const {
    if (child != CHILDID_SELF) {
        if (const HWND window = ChildWindow(child)) {
            if (IDispatch* object = ClientObjectOf(window)) {
                out->vt = VT_DISPATCH;
                out->pdispVal = object;
                return;
            }
        }
    }
    com::SetVariant(out, child);
}

HRESULT Accessible::QueryInterface(REFIID iid, void** object) {
    IAccessible* const self = this;
    return com::Query({{IID_IUnknown, self}, {IID_IDispatch, self}, {IID_IAccessible, self}}, iid, object);
}

ULONG Accessible::AddRef() { return references_.AddRef(); }

ULONG Accessible::Release() { return references_.Release([this] { delete this; }); }

HRESULT Accessible::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = AccessibleTypeInfo() ? 1 : 0;
    return S_OK;
}

HRESULT Accessible::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!AccessibleTypeInfo()) return E_NOTIMPL;
    *info = AccessibleTypeInfo();
    (*info)->AddRef();
    return S_OK;
}

HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!AccessibleTypeInfo()) return E_NOTIMPL;
    return DispGetIDsOfNames(AccessibleTypeInfo(), names, count, ids);
}

HRESULT Accessible::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) {
    if (!AccessibleTypeInfo()) return E_NOTIMPL;
    return DispInvoke(static_cast<IAccessible*>(this), AccessibleTypeInfo(), member, flags, params, result, exception,
                      argumentError);
}

HRESULT Accessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!window_ || !IsWindow(window_)) return kGone;
    // A client area's parent is the window around it, which the system describes.
    const HRESULT result = Oleacc().AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                      reinterpret_cast<void**>(parent));
    return SUCCEEDED(result) && *parent ? S_OK : S_FALSE;
}

HRESULT Accessible::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!window_ || !IsWindow(window_)) return kGone;
    return com::Guarded([&] {
        *count = ChildCount();
        return S_OK;
    });
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    return ForChild(child, [&](long id) {
        // A simple child has no object of its own; a child window has the system's.
        const HWND window = id == CHILDID_SELF ? nullptr : ChildWindow(id);
        if (!window) return S_FALSE;
        *object = ClientObjectOf(window);
        return *object ? S_OK : S_FALSE;
    });
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    return ForChild(child, [&](long id) { return com::ToBstr(Name(id), name); });
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return ForChild(child, [&](long id) {
        const std::optional<std::wstring> text = Value(id);
        return text ? com::ToBstr(*text, value) : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT Accessible::NoText(const VARIANT& child, BSTR* text) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    return ForChild(child, [](long) { return S_FALSE; });
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* description) { return NoText(child, description); }

HRESULT Accessible::Number(const VARIANT& child, VARIANT* out, long (Accessible::*of)(long) const) const {
    if (!out) return E_POINTER;
    VariantInit(out);
    return ForChild(child, [&](long id) {
        com::SetVariant(out, (this->*of)(id));
        return S_OK;
    });
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role) { return Number(child, role, &Accessible::Role); }

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state) { return Number(child, state, &Accessible::State); }

HRESULT Accessible::get_accHelp(VARIANT child, BSTR* help) {
    if (!help) return E_POINTER;
    *help = nullptr;
    return ForChild(child, [&](long id) { return TextOrNone(Help(id), help); });
}

HRESULT Accessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (!file || !topic) return E_POINTER;
    *file = nullptr;
    *topic = 0;
    return ForChild(child, [](long) { return S_FALSE; });
}

// No caption of the program has an underlined letter.
HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) { return NoText(child, shortcut); }

HRESULT Accessible::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!window_ || !IsWindow(window_)) return kGone;
    const HWND focused = GetFocus();
    if (focused == window_) {
        com::SetVariant(focus, long{CHILDID_SELF});
        return S_OK;
    }
    // A child window, such as a count field's text box, has an object of its own.
    return com::Guarded([&] {
        for (long child = 1; focused && child <= ChildCount(); ++child) {
            if (ChildWindow(child) != focused) continue;
            SetChild(focus, child);
            return S_OK;
        }
        return S_FALSE;
    });
}

HRESULT Accessible::get_accSelection(VARIANT* selection) {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return window_ && IsWindow(window_) ? DISP_E_MEMBERNOTFOUND : kGone;
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    return ForChild(child, [&](long id) { return TextOrNone(DefaultAction(id), action); });
}

HRESULT Accessible::accSelect(long flags, VARIANT child) {
    return ForChild(child, [&](long id) {
        // Only the focus can be given, and only to an object that can take it.
        if (flags != SELFLAG_TAKEFOCUS || id != CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        if (!(State(id) & STATE_SYSTEM_FOCUSABLE)) return DISP_E_MEMBERNOTFOUND;
        SetFocus(window_);
        return S_OK;
    });
}

HRESULT Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    return ForChild(child, [&](long id) {
        const RECT bounds = Location(id);
        *left = bounds.left;
        *top = bounds.top;
        *width = bounds.right - bounds.left;
        *height = bounds.bottom - bounds.top;
        return S_OK;
    });
}

HRESULT Accessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    VariantInit(end);
    return ForChild(start, [&](long id) {
        const long count = ChildCount();
        long found = CHILDID_SELF;
        if (id == CHILDID_SELF) {
            // From the object itself only into its children; its siblings are its window's to find.
            if (direction == NAVDIR_FIRSTCHILD && count > 0) found = 1;
            if (direction == NAVDIR_LASTCHILD && count > 0) found = count;
        } else {
            if (direction == NAVDIR_NEXT && id < count) found = id + 1;
            if (direction == NAVDIR_PREVIOUS && id > 1) found = id - 1;
        }
        if (found == CHILDID_SELF) return S_FALSE;
        SetChild(end, found);
        return S_OK;
    });
}

HRESULT Accessible::accHitTest(long left, long top, VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!window_ || !IsWindow(window_)) return kGone;
    return com::Guarded([&] {
        const POINT point{left, top};
        const RECT bounds = Location(CHILDID_SELF);
        if (!PtInRect(&bounds, point)) return S_FALSE;
        SetChild(child, ChildAt(point));
        return S_OK;
    });
}

HRESULT Accessible::accDoDefaultAction(VARIANT child) {
    return ForChild(child, [&](long id) {
        if (DefaultAction(id).empty()) return DISP_E_MEMBERNOTFOUND;
        DoDefaultAction(id);
        return S_OK;
    });
}

HRESULT Accessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT Accessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

AccessibleSlot::~AccessibleSlot() {
    if (!object_) return;
    object_->Disconnect();
    object_->Release();
}

Accessible* AccessibleSlot::Get() {
    if (!object_) object_ = make_();
    return object_;
}

std::optional<LRESULT> AccessibleSlot::Answer(WPARAM wParam, LPARAM lParam) {
    if (com::ObjectIdOf(lParam) != OBJID_CLIENT) return std::nullopt;
    return Oleacc().LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(Get()));
}

std::wstring OneLine(std::wstring_view caption) {
    std::wstring line;
    bool blank = false;
    for (const wchar_t c : caption) {
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            blank = !line.empty();
            continue;
        }
        if (blank) line += L' ';
        blank = false;
        line += c;
    }
    return line;
}

void NotifyValueChange(HWND window) { NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

}  // namespace win
