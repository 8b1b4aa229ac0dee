// Our own declarations of UI Automation's provider interfaces
// (win/UiAutomation.h) against the system's: a method declared out of its
// place or an interface id with a wrong byte compiles and runs, and only a
// second source shows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/win/ProgramWindows.h"
#include "tests/win/SystemUiAutomation.h"
#include "win/Com.h"
#include "win/UiAutomation.h"

namespace {

// Implements the five interfaces as we declare them; each method notes its
// own name. The RangeValue pattern is a part of its own, since its
// get_IsReadOnly has the same signature as the Value pattern's.
class MethodRecorder final : public uia::IRawElementProviderSimple,
                             public uia::IValueProvider,
                             public uia::ITextProvider,
                             public uia::ITextRangeProvider {
public:
    std::string TakeReached() { return std::exchange(reached_, "nothing"); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return win::com::Query({{IID_IUnknown, static_cast<uia::IRawElementProviderSimple*>(this)},
                                {uia::kIidRawElementProviderSimple, static_cast<uia::IRawElementProviderSimple*>(this)},
                                {uia::kIidValueProvider, static_cast<uia::IValueProvider*>(this)},
                                {uia::kIidTextProvider, static_cast<uia::ITextProvider*>(this)},
                                {uia::kIidTextRangeProvider, static_cast<uia::ITextRangeProvider*>(this)},
                                {uia::kIidRangeValueProvider, &range_}},
                               iid, object);
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(uia::ProviderOptions*) override {
        return Reached("IRawElementProviderSimple::get_ProviderOptions");
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(int, IUnknown**) override {
        return Reached("IRawElementProviderSimple::GetPatternProvider");
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(int, VARIANT*) override {
        return Reached("IRawElementProviderSimple::GetPropertyValue");
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(uia::IRawElementProviderSimple**) override {
        return Reached("IRawElementProviderSimple::get_HostRawElementProvider");
    }

    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR) override { return Reached("IValueProvider::SetValue"); }
    HRESULT STDMETHODCALLTYPE get_Value(BSTR*) override { return Reached("IValueProvider::get_Value"); }
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL*) override { return Reached("IValueProvider::get_IsReadOnly"); }

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY**) override { return Reached("ITextProvider::GetSelection"); }
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY**) override {
        return Reached("ITextProvider::GetVisibleRanges");
    }
    HRESULT STDMETHODCALLTYPE RangeFromChild(uia::IRawElementProviderSimple*, uia::ITextRangeProvider**) override {
        return Reached("ITextProvider::RangeFromChild");
    }
    HRESULT STDMETHODCALLTYPE RangeFromPoint(uia::UiaPoint, uia::ITextRangeProvider**) override {
        return Reached("ITextProvider::RangeFromPoint");
    }
    HRESULT STDMETHODCALLTYPE get_DocumentRange(uia::ITextRangeProvider**) override {
        return Reached("ITextProvider::get_DocumentRange");
    }
    HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(uia::SupportedTextSelection*) override {
        return Reached("ITextProvider::get_SupportedTextSelection");
    }

    HRESULT STDMETHODCALLTYPE Clone(uia::ITextRangeProvider**) override { return Reached("ITextRangeProvider::Clone"); }
    HRESULT STDMETHODCALLTYPE Compare(uia::ITextRangeProvider*, BOOL*) override {
        return Reached("ITextRangeProvider::Compare");
    }
    HRESULT STDMETHODCALLTYPE CompareEndpoints(uia::TextPatternRangeEndpoint, uia::ITextRangeProvider*,
                                               uia::TextPatternRangeEndpoint, int*) override {
        return Reached("ITextRangeProvider::CompareEndpoints");
    }
    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(uia::TextUnit) override {
        return Reached("ITextRangeProvider::ExpandToEnclosingUnit");
    }
    HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, uia::ITextRangeProvider**) override {
        return Reached("ITextRangeProvider::FindAttribute");
    }
    HRESULT STDMETHODCALLTYPE FindText(BSTR, BOOL, BOOL, uia::ITextRangeProvider**) override {
        return Reached("ITextRangeProvider::FindText");
    }
    HRESULT STDMETHODCALLTYPE GetAttributeValue(int, VARIANT*) override {
        return Reached("ITextRangeProvider::GetAttributeValue");
    }
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY**) override {
        return Reached("ITextRangeProvider::GetBoundingRectangles");
    }
    HRESULT STDMETHODCALLTYPE GetEnclosingElement(uia::IRawElementProviderSimple**) override {
        return Reached("ITextRangeProvider::GetEnclosingElement");
    }
    HRESULT STDMETHODCALLTYPE GetText(int, BSTR*) override { return Reached("ITextRangeProvider::GetText"); }
    HRESULT STDMETHODCALLTYPE Move(uia::TextUnit, int, int*) override { return Reached("ITextRangeProvider::Move"); }
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(uia::TextPatternRangeEndpoint, uia::TextUnit, int, int*) override {
        return Reached("ITextRangeProvider::MoveEndpointByUnit");
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(uia::TextPatternRangeEndpoint, uia::ITextRangeProvider*,
                                                  uia::TextPatternRangeEndpoint) override {
        return Reached("ITextRangeProvider::MoveEndpointByRange");
    }
    HRESULT STDMETHODCALLTYPE Select() override { return Reached("ITextRangeProvider::Select"); }
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return Reached("ITextRangeProvider::AddToSelection"); }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override {
        return Reached("ITextRangeProvider::RemoveFromSelection");
    }
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL) override { return Reached("ITextRangeProvider::ScrollIntoView"); }
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY**) override { return Reached("ITextRangeProvider::GetChildren"); }

private:
    HRESULT Reached(const char* method) {
        reached_ = method;
        return S_OK;
    }

    class RangeValue final : public uia::IRangeValueProvider {
    public:
        explicit RangeValue(MethodRecorder& owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
            return owner_.QueryInterface(iid, object);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE SetValue(double) override { return owner_.Reached("IRangeValueProvider::SetValue"); }
        HRESULT STDMETHODCALLTYPE get_Value(double*) override {
            return owner_.Reached("IRangeValueProvider::get_Value");
        }
        HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL*) override {
            return owner_.Reached("IRangeValueProvider::get_IsReadOnly");
        }
        HRESULT STDMETHODCALLTYPE get_Maximum(double*) override {
            return owner_.Reached("IRangeValueProvider::get_Maximum");
        }
        HRESULT STDMETHODCALLTYPE get_Minimum(double*) override {
            return owner_.Reached("IRangeValueProvider::get_Minimum");
        }
        HRESULT STDMETHODCALLTYPE get_LargeChange(double*) override {
            return owner_.Reached("IRangeValueProvider::get_LargeChange");
        }
        HRESULT STDMETHODCALLTYPE get_SmallChange(double*) override {
            return owner_.Reached("IRangeValueProvider::get_SmallChange");
        }

    private:
        MethodRecorder& owner_;
    };

    std::string reached_ = "nothing";
    RangeValue range_{*this};
};

TEST(UiAutomationDeclarations, EachMethodSitsInTheSlotAndUnderTheIdTheSystemGivesIt) {
    MethodRecorder recorder;
    IUnknown* const object = static_cast<uia::IRawElementProviderSimple*>(&recorder);
    const auto calls = systemuia::CallEachMethod(object, [&] { return recorder.TakeReached(); });
    EXPECT_EQ(calls.size(), 4u + 3u + 7u + 6u + 18u);
    for (const auto& call : calls) EXPECT_EQ(call.reached, call.expected);
}

class OutputAreaInterfacesTest : public wintest::ProgramWindowsTest {};

// The provider and its text ranges answer to the system's ids, not only to ours.
TEST_F(OutputAreaInterfacesTest, ProviderAndRangesAnswerToTheSystemsIds) {
    IUnknown* const provider = static_cast<uia::IRawElementProviderSimple*>(mainForm->outputArea.AutomationProvider());
    EXPECT_EQ(systemuia::InterfacesOf(provider),
              (std::vector<std::string>{"IRawElementProviderSimple", "IValueProvider", "ITextProvider"}));
    // ServerSideProvider and UseComThreading, as the system numbers them.
    EXPECT_EQ(systemuia::ProviderOptionsOf(provider), 0x2 | 0x20);

    uia::ITextProvider* text = nullptr;
    ASSERT_EQ(mainForm->outputArea.AutomationProvider()->QueryInterface(uia::kIidTextProvider, reinterpret_cast<void**>(&text)),
              S_OK);
    uia::ITextRangeProvider* range = nullptr;
    ASSERT_EQ(text->get_DocumentRange(&range), S_OK);
    EXPECT_EQ(systemuia::InterfacesOf(range), std::vector<std::string>{"ITextRangeProvider"});
    range->Release();
    text->Release();
}

// The count fields' providers too.
TEST_F(OutputAreaInterfacesTest, CountFieldProvidersAnswerToTheSystemsIds) {
    for (win::SpinField* field : {&mainForm->lengthField, &mainForm->countField}) {
        IUnknown* const provider = static_cast<uia::IRawElementProviderSimple*>(field->AutomationProvider());
        EXPECT_EQ(systemuia::InterfacesOf(provider),
                  (std::vector<std::string>{"IRawElementProviderSimple", "IValueProvider", "IRangeValueProvider"}));
        EXPECT_EQ(systemuia::ProviderOptionsOf(provider), 0x2 | 0x20);
    }
}

}  // namespace
