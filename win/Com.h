#pragma once
// What every COM object of ours that screen readers call needs, written once:
// QueryInterface over a table of interfaces, texts and values handed out as
// BSTRs and VARIANTs, a guard that keeps exceptions inside the call, and the
// object id a WM_GETOBJECT asks for.
#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <string_view>

namespace win::com {

// One interface an object answers to: its id and the object seen as it.
struct Interface {
    const IID& iid;
    IUnknown* object;
};

// QueryInterface over an object's table of interfaces: the first row with the
// id asked for, with a reference added.
HRESULT Query(std::initializer_list<Interface> table, REFIID iid, void** object);

// A copy of `text` that the client frees.
HRESULT ToBstr(std::wstring_view text, BSTR* out);

// Fills an empty VARIANT.
void SetVariant(VARIANT* out, long value);
void SetVariant(VARIANT* out, bool value);
HRESULT SetVariant(VARIANT* out, std::wstring_view text);

// Tells a debugger why a call failed; for use inside a catch block.
void LogCaughtException() noexcept;

// Runs the body of a COM method. The caller is a screen reader waiting for an
// answer: an exception ends here as E_FAIL with a line for the debugger, and
// never as a message box.
template <class Answer>
HRESULT Guarded(Answer&& answer) noexcept {
    try {
        return answer();
    } catch (...) {
        LogCaughtException();
        return E_FAIL;
    }
}

// The object id a WM_GETOBJECT asks for. It is a DWORD: on 64-bit Windows
// lParam may arrive sign-extended or not.
inline LONG ObjectIdOf(LPARAM lParam) { return static_cast<LONG>(static_cast<DWORD>(lParam)); }

}  // namespace win::com
