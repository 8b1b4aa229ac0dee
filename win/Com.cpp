#include "win/Com.h"

#include <string>

#include "win/CaughtException.h"

namespace win::com {

HRESULT Query(std::initializer_list<Interface> table, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const Interface& row : table) {
        if (!IsEqualIID(row.iid, iid)) continue;
        row.object->AddRef();
        *object = row.object;
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT ToBstr(std::wstring_view text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetVariant(VARIANT* out, long value) {
    out->vt = VT_I4;
    out->lVal = value;
}

void SetVariant(VARIANT* out, bool value) {
    out->vt = VT_BOOL;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT SetVariant(VARIANT* out, std::wstring_view text) {
    BSTR copy = nullptr;
    const HRESULT result = ToBstr(text, &copy);
    if (FAILED(result)) return result;
    out->vt = VT_BSTR;
    out->bstrVal = copy;
    return S_OK;
}

void LogCaughtException() noexcept {
    try {
        const std::string why = CaughtExceptionText("unknown exception");
        OutputDebugStringA(("A call from assistive technology failed: " + why + "\n").c_str());
    } catch (...) {
        OutputDebugStringA("A call from assistive technology failed\n");
    }
}

}  // namespace win::com
