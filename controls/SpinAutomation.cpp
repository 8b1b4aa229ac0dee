#include "controls/SpinAutomation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/SpinRules.h"
#include "controls/SpinField.h"
#include "win/Accessible.h"
#include "win/Com.h"
#include "win/Text.h"

namespace win {

namespace {

// Runs an answer for a field that still has its window.
template <class Answer>
HRESULT Served(SpinField* field, Answer answer) {
    if (!field) return uia::kElementNotAvailable;
    return com::Guarded([&] { return answer(*field); });
}

// A number for a client, where the field still has its window.
HRESULT Number(SpinField* field, double* out, double number) {
    if (!out) return E_POINTER;
    *out = 0;
    if (!field) return uia::kElementNotAvailable;
    *out = number;
    return S_OK;
}

}  // namespace

SpinField* SpinAutomation::Field() const { return field_ && IsWindow(field_->Handle()) ? field_ : nullptr; }

HRESULT SpinAutomation::QueryInterface(REFIID iid, void** object) {
    uia::IRawElementProviderSimple* const element = this;
    return com::Query({{IID_IUnknown, element},
                       {uia::kIidRawElementProviderSimple, element},
                       {uia::kIidRangeValueProvider, static_cast<uia::IRangeValueProvider*>(this)},
                       {uia::kIidValueProvider, static_cast<uia::IValueProvider*>(this)}},
                      iid, object);
}

ULONG SpinAutomation::AddRef() { return references_.AddRef(); }

ULONG SpinAutomation::Release() { return references_.Release([this] { delete this; }); }

HRESULT SpinAutomation::get_ProviderOptions(uia::ProviderOptions* options) {
    if (!options) return E_POINTER;
    *options = static_cast<uia::ProviderOptions>(uia::ProviderOptions_ServerSideProvider |
                                                 uia::ProviderOptions_UseComThreading);
    return Field() ? S_OK : uia::kElementNotAvailable;
}

HRESULT SpinAutomation::GetPatternProvider(int patternId, IUnknown** pattern) {
    if (!pattern) return E_POINTER;
    *pattern = nullptr;
    return Served(Field(), [&](SpinField&) {
        if (patternId == uia::kRangeValuePatternId) *pattern = static_cast<uia::IRangeValueProvider*>(this);
        if (patternId == uia::kValuePatternId) *pattern = static_cast<uia::IValueProvider*>(this);
        if (*pattern) (*pattern)->AddRef();
        return S_OK;
    });
}

HRESULT SpinAutomation::GetPropertyValue(int propertyId, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    // What is not set here, UI Automation takes from the window.
    return Served(Field(), [&](SpinField& field) {
        switch (propertyId) {
        case uia::kControlTypePropertyId:
            com::SetVariant(value, long{uia::kSpinnerControlTypeId});
            return S_OK;
        case uia::kNamePropertyId:
            return com::SetVariant(value, OneLine(Widen(field.AccessibleName())));
        case uia::kHelpTextPropertyId:
            return com::SetVariant(value, Widen(field.Hint()));
        }
        return S_OK;
    });
}

HRESULT SpinAutomation::get_HostRawElementProvider(uia::IRawElementProviderSimple** host) {
    if (!host) return E_POINTER;
    *host = nullptr;
    return Served(Field(), [&](SpinField& field) { return uia::HostProviderFromHwnd(field.Handle(), host); });
}

// A whole number of the range becomes the field's, as a step of its button
// makes it; any other is refused and the field keeps its number
// ("IRangeValueProvider::SetValue").
HRESULT SpinAutomation::SetValue(double value) {
    return Served(Field(), [&](SpinField& field) {
        if (!IsWindowEnabled(field.Handle())) return uia::kElementNotEnabled;
        if (!(value >= spin::kMinValue && value <= spin::kMaxValue) || value != std::floor(value))
            return E_INVALIDARG;
        field.SetValue(static_cast<std::int32_t>(value));
        return S_OK;
    });
}

// The number as the field reads it, not brought into range: what is saved.
HRESULT SpinAutomation::get_Value(double* value) {
    SpinField* const field = Field();
    return Number(field, value, field ? field->Value() : 0);
}

HRESULT SpinAutomation::get_Maximum(double* maximum) { return Number(Field(), maximum, spin::kMaxValue); }

HRESULT SpinAutomation::get_Minimum(double* minimum) { return Number(Field(), minimum, spin::kMinValue); }

// The field steps by one only; it has no larger step, which the property
// tells with a quiet NaN ("IRangeValueProvider::get_LargeChange").
HRESULT SpinAutomation::get_LargeChange(double* change) {
    return Number(Field(), change, std::numeric_limits<double>::quiet_NaN());
}

HRESULT SpinAutomation::get_SmallChange(double* change) { return Number(Field(), change, 1); }

// A text is taken as the box would take it typed over its whole text: only
// the characters typing lets through, no longer than the box holds.
HRESULT SpinAutomation::SetValue(LPCWSTR text) {
    if (!text) return E_INVALIDARG;
    return Served(Field(), [&](SpinField& field) {
        if (!IsWindowEnabled(field.Handle())) return uia::kElementNotEnabled;
        const std::wstring_view given(text);
        if (given.size() > static_cast<std::size_t>(spin::kMaxLength)) return E_INVALIDARG;
        for (const wchar_t c : given)
            if (c < L' ' || !spin::AcceptsTyped(c)) return E_INVALIDARG;
        field.SetShownText(Narrow(given));
        return S_OK;
    });
}

HRESULT SpinAutomation::get_Value(BSTR* text) {
    if (!text) return E_POINTER;
    *text = nullptr;
    return Served(Field(), [&](SpinField& field) { return com::ToBstr(Widen(field.ShownText()), text); });
}

HRESULT SpinAutomation::get_IsReadOnly(BOOL* readOnly) {
    if (!readOnly) return E_POINTER;
    *readOnly = FALSE;
    return Field() ? S_OK : uia::kElementNotAvailable;
}

void SpinAutomation::ValueChanged() {
    SpinField* const field = Field();
    if (!field || !uia::Events().ClientsAreListening()) return;
    // Each event carries the new value; the old one may be left out
    // ("UiaRaiseAutomationPropertyChangedEvent").
    VARIANT before;
    VariantInit(&before);
    VARIANT after;
    VariantInit(&after);
    after.vt = VT_R8;
    after.dblVal = field->Value();
    uia::Events().RaisePropertyChanged(this, uia::kRangeValueValuePropertyId, before, after);
    if (SUCCEEDED(com::SetVariant(&after, Widen(field->ShownText()))))
        uia::Events().RaisePropertyChanged(this, uia::kValueValuePropertyId, before, after);
    VariantClear(&after);
}

}  // namespace win
