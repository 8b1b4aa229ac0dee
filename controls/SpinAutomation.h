#pragma once
// What UI Automation clients learn of a count field: a spinner
// ("Spinner Control Type") named as for Active Accessibility, whose hint is
// its help text, with the RangeValue pattern (the number within 1 to 1024,
// set as a step of the button sets it) and the Value pattern (the text as
// the box shows it). It tells listening clients of each new number.
#include "win/UiaProvider.h"

namespace win {

class SpinField;

class SpinAutomation final : public uia::ProviderOf<uia::IRangeValueProvider, uia::IValueProvider> {
public:
    // Made with one reference, which the field keeps.
    explicit SpinAutomation(SpinField& field);

    // Tells listening clients of the field's new number and text.
    void ValueChanged();

    // IRangeValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(double value) override;
    HRESULT STDMETHODCALLTYPE get_Value(double* value) override;
    HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) override;
    HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) override;
    HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) override;
    HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) override;

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* text) override;

    // Both patterns: the field is edited in place.
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

private:
    ~SpinAutomation() override = default;
    // The field while it still has its window; null after.
    SpinField* Field() const { return Connected() ? &field_ : nullptr; }

    HRESULT Property(int propertyId, VARIANT* value) override;

    SpinField& field_;
};

}  // namespace win
