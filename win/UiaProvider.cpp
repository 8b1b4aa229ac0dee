#include "win/UiaProvider.h"

#include "common/Wiped.h"

namespace uia {

HRESULT Provider::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidRawElementProviderSimple))
        found = static_cast<IRawElementProviderSimple*>(this);
    for (const Pattern& pattern : Patterns())
        if (!found && IsEqualIID(iid, pattern.as.iid)) found = pattern.as.object;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    *object = found;
    return S_OK;
}

ULONG Provider::AddRef() { return references_.AddRef(); }

ULONG Provider::Release() { return references_.Release([this] { delete this; }); }

HRESULT Provider::get_ProviderOptions(ProviderOptions* options) {
    if (!options) return E_POINTER;
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return Connected() ? S_OK : kElementNotAvailable;
}

HRESULT Provider::GetPatternProvider(int patternId, IUnknown** pattern) {
    if (!pattern) return E_POINTER;
    *pattern = nullptr;
    if (!Connected()) return kElementNotAvailable;
    return win::com::Guarded([&] {
        // A pattern the control does not have is no error: null and S_OK.
        for (const Pattern& row : Patterns())
            if (!*pattern && row.id == patternId) *pattern = row.as.object;
        if (*pattern) (*pattern)->AddRef();
        return S_OK;
    });
}

HRESULT Provider::GetPropertyValue(int propertyId, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    if (!Connected()) return kElementNotAvailable;
    return win::com::Guarded([&] { return Property(propertyId, value); });
}

HRESULT Provider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
    if (!host) return E_POINTER;
    *host = nullptr;
    if (!Connected()) return kElementNotAvailable;
    return win::com::Guarded([&] { return HostProviderFromHwnd(control_->Handle(), host); });
}

void Provider::RaiseChanged(int propertyId, double value) {
    VARIANT after;
    VariantInit(&after);
    after.vt = VT_R8;
    after.dblVal = value;
    RaiseChanged(propertyId, after);
}

void Provider::RaiseChanged(int propertyId, std::wstring_view value) {
    VARIANT after;
    VariantInit(&after);
    if (SUCCEEDED(win::com::SetVariant(&after, value))) RaiseChanged(propertyId, after);
    // The value may be the output area's passwords: our copy is wiped before it is freed.
    if (after.vt == VT_BSTR && after.bstrVal) WipeBytes(after.bstrVal, SysStringByteLen(after.bstrVal));
    VariantClear(&after);
}

void Provider::RaiseChanged(int propertyId, const VARIANT& after) {
    VARIANT before;
    VariantInit(&before);
    Events().RaisePropertyChanged(this, propertyId, before, after);
}

}  // namespace uia
