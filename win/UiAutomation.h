#pragma once
// The part of UI Automation that a provider in this program needs: the
// provider interfaces, the identifiers it answers for, and the entry points
// of uiautomationcore.dll. The system headers at hand lack the interfaces,
// so they are declared here from the published binary interface: the method
// order of each vtable and the interface ids must stay exactly as Windows
// has them. The DLL is loaded when first needed, so that the program imports
// nothing but what every Windows has.
#include <windows.h>
#include <oleauto.h>



namespace uia {

// The id that WM_GETOBJECT carries in lParam when UI Automation asks for a window's provider.
constexpr LONG kRootObjectId = -25;

enum ProviderOptions : int {
    ProviderOptions_ClientSideProvider = 0x1,
    ProviderOptions_ServerSideProvider = 0x2,
    // UI Automation calls the provider as COM would: on the thread of its
    // single-threaded apartment, which is the window's.
    ProviderOptions_UseComThreading = 0x20,
};

enum TextUnit : int {
    TextUnit_Character = 0,
    TextUnit_Format = 1,
    TextUnit_Word = 2,
    TextUnit_Line = 3,
    TextUnit_Paragraph = 4,
    TextUnit_Page = 5,
    TextUnit_Document = 6,
};

enum TextPatternRangeEndpoint : int {
    TextPatternRangeEndpoint_Start = 0,
    TextPatternRangeEndpoint_End = 1,
};

enum SupportedTextSelection : int {
    SupportedTextSelection_None = 0,
    SupportedTextSelection_Single = 1,
    SupportedTextSelection_Multiple = 2,
};

struct UiaPoint {
    double x;
    double y;
};

constexpr int kValuePatternId = 10002;
constexpr int kRangeValuePatternId = 10003;
constexpr int kTextPatternId = 10014;

constexpr int kControlTypePropertyId = 30003;
constexpr int kNamePropertyId = 30005;
constexpr int kHasKeyboardFocusPropertyId = 30008;
constexpr int kIsKeyboardFocusablePropertyId = 30009;
constexpr int kHelpTextPropertyId = 30013;

constexpr int kValueValuePropertyId = 30045;
constexpr int kRangeValueValuePropertyId = 30047;

constexpr int kAutomationFocusChangedEventId = 20005;
constexpr int kTextSelectionChangedEventId = 20014;
constexpr int kTextChangedEventId = 20015;

// A box of many lines with a scroll bar: what the system reports for a
// multi-line EDIT ("Document Control Type"; the Edit type is one line, with
// no scroll bar).
constexpr int kDocumentControlTypeId = 50030;
// A number within a range, with buttons that step it ("Spinner Control Type").
constexpr int kSpinnerControlTypeId = 50016;

constexpr int kIsReadOnlyAttributeId = 40015;

constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);

constexpr GUID kIidRawElementProviderSimple = {
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
constexpr GUID kIidValueProvider = {0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
constexpr GUID kIidRangeValueProvider = {
    0x36dc7aef, 0x33e6, 0x4691, {0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33}};
constexpr GUID kIidTextProvider = {0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
constexpr GUID kIidTextRangeProvider = {0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};

struct IRawElementProviderSimple : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(int patternId, IUnknown** pattern) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(int propertyId, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) = 0;
};

struct IValueProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};

struct IRangeValueProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) = 0;
};

struct ITextRangeProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                                                       TextPatternRangeEndpoint targetEndpoint, int* order) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attributeId, VARIANT value, BOOL backward,
                                                    ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                               ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attributeId, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count,
                                                         int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                                                          TextPatternRangeEndpoint targetEndpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) = 0;
};

struct ITextProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* selection) = 0;
};

// UiaHostProviderFromHwnd: the provider the system keeps for the window itself.
HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** host);
// UiaGetReservedNotSupportedValue, the answer for a text attribute a range does not have; null where missing.
IUnknown* NotSupportedValue();

// Where our providers go to meet UI Automation: handed out, their events
// raised, and disconnected. To uiautomationcore.dll by default. Tests put a
// sink of their own in its place to see each call, since a system may say
// that no client listens, and Wine's neither delivers events nor answers
// every object id.
class EventSink {
public:
    virtual ~EventSink() = default;
    // UiaReturnRawElementProvider: the answer to a WM_GETOBJECT, wParam and
    // lParam passed on as they came; 0 where UI Automation has none (or is
    // missing), and then the window's default procedure answers. With 0, 0
    // and no provider: UI Automation may drop what it keeps for the window.
    virtual LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                             IRawElementProviderSimple* provider) = 0;
    // Whether any client listens for events; nothing is raised otherwise.
    virtual bool ClientsAreListening() = 0;
    virtual void RaiseEvent(IRawElementProviderSimple* provider, int eventId) = 0;
    virtual void RaisePropertyChanged(IRawElementProviderSimple* provider, int propertyId, const VARIANT& before,
                                      const VARIANT& after) = 0;
    // UiaDisconnectProvider: clients that still hold the provider are let go.
    // UI Automation first asks the provider which element it is, so the
    // provider must still answer. Like the next one it is an outgoing COM
    // call, refused inside a message sent by another thread.
    virtual HRESULT DisconnectProvider(IRawElementProviderSimple* provider) = 0;
    // UiaDisconnectAllProviders, before the process ends.
    virtual void DisconnectAllProviders() = 0;
};

// The sink events go to from now on; null puts the system's back. Returns the one before.
EventSink* SetEventSink(EventSink* sink);
// The sink events go to now.
EventSink& Events();

}  // namespace uia
