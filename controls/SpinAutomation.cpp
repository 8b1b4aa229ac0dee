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

// A number for a client, where the field still has its window.
HRESULT Number(SpinField* field, double* out, double number) {
    if (!out) return E_POINTER;
    *out = 0;
    if (!field) return uia::kElementNotAvailable;
    *out = number;
    return S_OK;
}

}  // namespace

SpinAutomation::SpinAutomation(SpinField& field) : ProviderOf(field), field_(field) {}

// What is not set here, UI Automation takes from the window.
HRESULT SpinAutomation::Property(int propertyId, VARIANT* value) {
    switch (propertyId) {
    case uia::kControlTypePropertyId:
        com::SetVariant(value, long{uia::kSpinnerControlTypeId});
        return S_OK;
    case uia::kNamePropertyId:
        return com::SetVariant(value, OneLine(Widen(field_.AccessibleName())));
    case uia::kHelpTextPropertyId:
        return com::SetVariant(value, Widen(field_.Hint()));
    }
    return S_OK;
}

// A whole number of the range becomes the field's, as a step of its button
// makes it; any other is refused and the field keeps its number
// ("IRangeValueProvider::SetValue").
HRESULT SpinAutomation::SetValue(double value) {
    return uia::Served(Field(), [&](SpinField& field) {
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
    return uia::Served(Field(), [&](SpinField& field) {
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
    return uia::Served(Field(), [&](SpinField& field) { return com::ToBstr(Widen(field.ShownText()), text); });
}

HRESULT SpinAutomation::get_IsReadOnly(BOOL* readOnly) {
    if (!readOnly) return E_POINTER;
    *readOnly = FALSE;
    return Field() ? S_OK : uia::kElementNotAvailable;
}

// Each event carries the new value.
void SpinAutomation::ValueChanged() {
    if (!Heard()) return;
    RaiseChanged(uia::kRangeValueValuePropertyId, field_.Value());
    RaiseChanged(uia::kValueValuePropertyId, Widen(field_.ShownText()));
}

}  // namespace win
