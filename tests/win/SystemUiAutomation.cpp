// Sees the system's declarations only: nothing of ours may be included here.
#include "tests/win/SystemUiAutomation.h"

#include <oleacc.h>
#include <oleauto.h>
// Only the ids of uiautomationcore.h itself are defined here.
#include <initguid.h>
#include <uiautomationcore.h>


namespace systemuia {

namespace {

// An argument's type, as DispCallFunc passes it on the stack.
constexpr VARTYPE kPointer = VT_BYREF | VT_I4;
constexpr VARTYPE kInt = VT_I4;
constexpr VARTYPE kDouble = VT_R8;
constexpr VARTYPE kByValue = VT_VARIANT;  // a VARIANT or a UiaPoint, passed by value

struct Method {
    const char* name;
    std::vector<VARTYPE> arguments;
};

struct Declared {
    const char* name;
    const wchar_t* iid;
    std::vector<Method> methods;  // in vtable order, after IUnknown's three
};

// From the published uiautomationcore.h of the Windows SDK.
const Declared kPatterns[] = {
    {"IValueProvider",
     L"{c7935180-6fb3-4201-b174-7df73adbf64a}",
     {{"SetValue", {kPointer}}, {"get_Value", {kPointer}}, {"get_IsReadOnly", {kPointer}}}},
    {"IRangeValueProvider",
     L"{36dc7aef-33e6-4691-afe1-2be7274b3d33}",
     {{"SetValue", {kDouble}},
      {"get_Value", {kPointer}},
      {"get_IsReadOnly", {kPointer}},
      {"get_Maximum", {kPointer}},
      {"get_Minimum", {kPointer}},
      {"get_LargeChange", {kPointer}},
      {"get_SmallChange", {kPointer}}}},
    {"ITextProvider",
     L"{3589c92c-63f3-4367-99bb-ada653b77cf2}",
     {{"GetSelection", {kPointer}},
      {"GetVisibleRanges", {kPointer}},
      {"RangeFromChild", {kPointer, kPointer}},
      {"RangeFromPoint", {kByValue, kPointer}},
      {"get_DocumentRange", {kPointer}},
      {"get_SupportedTextSelection", {kPointer}}}},
    {"ITextRangeProvider",
     L"{5347ad7b-c355-46f8-aff5-909033582f63}",
     {{"Clone", {kPointer}},
      {"Compare", {kPointer, kPointer}},
      {"CompareEndpoints", {kInt, kPointer, kInt, kPointer}},
      {"ExpandToEnclosingUnit", {kInt}},
      {"FindAttribute", {kInt, kByValue, kInt, kPointer}},
      {"FindText", {kPointer, kInt, kInt, kPointer}},
      {"GetAttributeValue", {kInt, kPointer}},
      {"GetBoundingRectangles", {kPointer}},
      {"GetEnclosingElement", {kPointer}},
      {"GetText", {kInt, kPointer}},
      {"Move", {kInt, kInt, kPointer}},
      {"MoveEndpointByUnit", {kInt, kInt, kInt, kPointer}},
      {"MoveEndpointByRange", {kInt, kPointer, kInt}},
      {"Select", {}},
      {"AddToSelection", {}},
      {"RemoveFromSelection", {}},
      {"ScrollIntoView", {kInt}},
      {"GetChildren", {kPointer}}}},
};

IID IidOf(const wchar_t* text) {
    IID iid{};
    IIDFromString(text, &iid);
    return iid;
}

template <class Interface>
Interface* Query(IUnknown* object, const IID& iid) {
    void* found = nullptr;
    return SUCCEEDED(object->QueryInterface(iid, &found)) ? static_cast<Interface*>(found) : nullptr;
}

HRESULT CallSlot(IUnknown* object, std::size_t slot, const std::vector<VARTYPE>& types) {
    std::vector<VARIANT> values(types.size());
    std::vector<VARIANTARG*> arguments;
    for (std::size_t i = 0; i < types.size(); ++i) {
        VariantInit(&values[i]);
        values[i].vt = types[i] == kByValue ? VARTYPE{VT_EMPTY} : types[i];
        arguments.push_back(&values[i]);
    }
    std::vector<VARTYPE> passed(types);
    VARIANT result;
    VariantInit(&result);
    const HRESULT called = DispCallFunc(object, static_cast<ULONG_PTR>(slot * sizeof(void*)), CC_STDCALL, VT_ERROR,
                                        static_cast<UINT>(types.size()), passed.data(), arguments.data(), &result);
    return FAILED(called) ? called : result.scode;
}

}  // namespace

std::vector<MethodCall> CallEachMethod(IUnknown* object, const std::function<std::string()>& reached) {
    std::vector<MethodCall> calls;
    const std::string element = "IRawElementProviderSimple::";
    if (auto* provider = Query<IRawElementProviderSimple>(object, IID_IRawElementProviderSimple)) {
        ProviderOptions options{};
        IUnknown* unknown = nullptr;
        VARIANT value;
        VariantInit(&value);
        IRawElementProviderSimple* host = nullptr;
        provider->get_ProviderOptions(&options);
        calls.push_back({element + "get_ProviderOptions", reached()});
        provider->GetPatternProvider(0, &unknown);
        calls.push_back({element + "GetPatternProvider", reached()});
        provider->GetPropertyValue(0, &value);
        calls.push_back({element + "GetPropertyValue", reached()});
        provider->get_HostRawElementProvider(&host);
        calls.push_back({element + "get_HostRawElementProvider", reached()});
        provider->Release();
    } else {
        calls.push_back({element, "no such interface"});
    }
    for (const Declared& pattern : kPatterns) {
        const std::string prefix = std::string(pattern.name) + "::";
        IUnknown* const found = Query<IUnknown>(object, IidOf(pattern.iid));
        if (!found) {
            calls.push_back({prefix, "no such interface"});
            continue;
        }
        for (std::size_t index = 0; index < pattern.methods.size(); ++index) {
            const Method& method = pattern.methods[index];
            const HRESULT result = CallSlot(found, 3 + index, method.arguments);
            calls.push_back({prefix + method.name, SUCCEEDED(result) ? reached() : "call failed"});
        }
        found->Release();
    }
    return calls;
}

std::vector<std::string> InterfacesOf(IUnknown* object) {
    std::vector<std::string> names;
    if (auto* provider = Query<IUnknown>(object, IID_IRawElementProviderSimple)) {
        provider->Release();
        names.emplace_back("IRawElementProviderSimple");
    }
    for (const Declared& pattern : kPatterns) {
        if (auto* found = Query<IUnknown>(object, IidOf(pattern.iid))) {
            found->Release();
            names.emplace_back(pattern.name);
        }
    }
    return names;
}

long ProviderOptionsOf(IUnknown* element) {
    auto* provider = Query<IRawElementProviderSimple>(element, IID_IRawElementProviderSimple);
    if (!provider) return -1;
    ProviderOptions options{};
    const HRESULT result = provider->get_ProviderOptions(&options);
    provider->Release();
    return SUCCEEDED(result) ? static_cast<long>(options) : -1;
}

}  // namespace systemuia
