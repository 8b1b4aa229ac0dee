#pragma once
// What UI Automation clients (Narrator and other screen readers) learn of a
// centred memo: a document named as for Active Accessibility, whose Value
// pattern is the whole text and whose Text pattern reads it by characters,
// words, lines or as a whole, tells where they stand on the screen, and
// follows and sets the selection. UI Automation calls it on the window's
// thread only, as COM calls an object of a single-threaded apartment; and it
// tells listening clients of each change to the text and the selection.
#include "win/UiaProvider.h"

namespace win {

class CenteredMemo;

class MemoAutomation final : public uia::ProviderOf<uia::IValueProvider, uia::ITextProvider> {
public:
    // Made with one reference, which the memo keeps.
    explicit MemoAutomation(CenteredMemo& memo);

    // The memo while it still has its window; null after.
    CenteredMemo* Memo() const { return Connected() ? &memo_ : nullptr; }

    // Tell listening clients that the text has changed, with the new Value
    // where `wholeValue` (the whole text is new), or that the caret or the
    // selection has moved.
    void TextChanged(bool wholeValue);
    void SelectionChanged();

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
    ~MemoAutomation() override = default;

    HRESULT Property(int propertyId, VARIANT* value) override;

    CenteredMemo& memo_;
};

}  // namespace win
