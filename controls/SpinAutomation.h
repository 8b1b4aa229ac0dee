#pragma once
// What UI Automation clients learn of a count field: a spinner
// ("Spinner Control Type") named as for Active Accessibility, whose hint is
// its help text, with the RangeValue pattern (the number within 1 to 1024,
// set as a step of the button sets it) and the Value pattern (the text as
// the box shows it). It tells listening clients of each new number.
#include "win/RefCount.h"
#include "win/UiAutomation.h"

namespace win {

class SpinField;

class SpinAutomation final : public uia::IRawElementProviderSimple,
                             public uia::IRangeValueProvider,
                             public uia::IValueProvider {
public:
    // Made with one reference, which the field keeps.
    explicit SpinAutomation(SpinField& field) : field_(&field) {}
    SpinAutomation(const SpinAutomation&) = delete;
    SpinAutomation& operator=(const SpinAutomation&) = delete;

    // The field is going: from now on every call answers that the element
    // is no longer available.
    void Disconnect() { field_ = nullptr; }
    // Tells listening clients of the field's new number and text.
    void ValueChanged();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(uia::ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(int patternId, IUnknown** pattern) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(int propertyId, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(uia::IRawElementProviderSimple** host) override;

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
    ~SpinAutomation() = default;
    // The field while it still has its window; null after.
    SpinField* Field() const;

    RefCount references_;
    SpinField* field_;
};

}  // namespace win
