#pragma once
// What UI Automation clients (Narrator and other screen readers) learn of a
// centred memo: a document named as for Active Accessibility, whose Value
// pattern is the whole text and whose Text pattern reads it by characters,
// words, lines or as a whole, tells where they stand on the screen, and
// follows and sets the selection. UI Automation calls it on the window's
// thread only, as COM calls an object of a single-threaded apartment; and it
// tells listening clients of each change to the text and the selection.
#include "win/RefCount.h"
#include "win/UiAutomation.h"

namespace win {

class CenteredMemo;

class MemoAutomation final : public uia::IRawElementProviderSimple,
                             public uia::IValueProvider,
                             public uia::ITextProvider {
public:
    // Made with one reference, which the memo keeps.
    explicit MemoAutomation(CenteredMemo& memo) : memo_(&memo) {}
    MemoAutomation(const MemoAutomation&) = delete;
    MemoAutomation& operator=(const MemoAutomation&) = delete;

    // The memo is going: from now on every call, the text ranges' included,
    // answers that the element is no longer available.
    void Disconnect() { memo_ = nullptr; }
    // The memo while it still has its window; null after.
    CenteredMemo* Memo() const;

    // Tell listening clients that the text has changed, with the new Value
    // where `wholeValue` (the whole text is new), or that the caret or the
    // selection has moved.
    void TextChanged(bool wholeValue);
    void SelectionChanged();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(uia::ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(int patternId, IUnknown** pattern) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(int propertyId, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(uia::IRawElementProviderSimple** host) override;

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

    // ITextProvider
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE RangeFromChild(uia::IRawElementProviderSimple* child,
                                             uia::ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE RangeFromPoint(uia::UiaPoint point, uia::ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE get_DocumentRange(uia::ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(uia::SupportedTextSelection* selection) override;

private:
    ~MemoAutomation() = default;

    RefCount references_;
    CenteredMemo* memo_;
};

}  // namespace win
