#include "controls/MemoAutomation.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/TextUnits.h"
#include "controls/CenteredMemo.h"
#include "win/Accessible.h"
#include "win/Application.h"
#include "win/Text.h"

namespace win {

namespace {

// Asked of a text range to learn whether it is one of ours, and so has
// positions in this memo's text.
constexpr GUID kIidMemoTextRange = {0x85ed8998, 0xc7a5, 0x4ea1, {0xb1, 0x08, 0xee, 0x0b, 0x52, 0x14, 0xb9, 0xf0}};

// The memo has no formats; a password is read as one word; its lines never
// wrap, so a paragraph is a line; and its text is one page.
TextUnit OurUnit(uia::TextUnit unit) {
    if (unit == uia::TextUnit_Character) return TextUnit::Character;
    if (unit == uia::TextUnit_Page || unit == uia::TextUnit_Document) return TextUnit::Document;
    return TextUnit::Line;
}

// Runs an answer for a memo that still has its window; exceptions end here.
template <class Answer>
HRESULT Served(CenteredMemo* memo, Answer answer) {
    if (!memo) return uia::kElementNotAvailable;
    try {
        return answer(*memo);
    } catch (...) {
        App().HandleException();
        return E_FAIL;
    }
}

HRESULT Text(std::wstring_view text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetBool(VARIANT* out, bool value) {
    out->vt = VT_BOOL;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// A stretch [start, end) of the memo's text. Positions are brought back into
// the text at each use, since the text may have changed since.
class MemoTextRange final : public uia::ITextRangeProvider {
public:
    MemoTextRange(MemoAutomation& owner, int start, int end) : owner_(owner), start_(start), end_(end) {
        owner_.AddRef();
    }
    MemoTextRange(const MemoTextRange&) = delete;
    MemoTextRange& operator=(const MemoTextRange&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != uia::kIidTextRangeProvider && iid != kIidMemoTextRange)
            return E_NOINTERFACE;
        *object = static_cast<uia::ITextRangeProvider*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return references_.Release([this] { delete this; }); }

    HRESULT STDMETHODCALLTYPE Clone(uia::ITextRangeProvider** clone) override {
        if (!clone) return E_POINTER;
        *clone = nullptr;
        return Answer([&](const TextBuffer&) {
            *clone = new MemoTextRange(owner_, start_, end_);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Compare(uia::ITextRangeProvider* range, BOOL* same) override {
        if (!same) return E_POINTER;
        *same = FALSE;
        return Answer([&](const TextBuffer& text) {
            MemoTextRange* other = Ours(range);
            if (!other) return E_INVALIDARG;
            other->Settle(text);
            *same = start_ == other->start_ && end_ == other->end_;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE CompareEndpoints(uia::TextPatternRangeEndpoint endpoint, uia::ITextRangeProvider* target,
                                               uia::TextPatternRangeEndpoint targetEndpoint, int* order) override {
        if (!order) return E_POINTER;
        *order = 0;
        return Answer([&](const TextBuffer& text) {
            MemoTextRange* other = Ours(target);
            if (!other) return E_INVALIDARG;
            other->Settle(text);
            *order = Endpoint(endpoint) - other->Endpoint(targetEndpoint);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(uia::TextUnit unit) override {
        return Answer([&](const TextBuffer& text) {
            std::tie(start_, end_) = EnclosingUnit(text, OurUnit(unit), start_);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, uia::ITextRangeProvider** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        // The text has no attributes that vary along it: no stretch differs from the rest.
        return Answer([](const TextBuffer&) { return S_OK; });
    }

    HRESULT STDMETHODCALLTYPE FindText(BSTR sought, BOOL backward, BOOL ignoreCase,
                                       uia::ITextRangeProvider** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        if (!sought || SysStringLen(sought) == 0) return E_INVALIDARG;
        return Answer([&](const TextBuffer& text) {
            std::wstring within = text.Text().substr(static_cast<std::size_t>(start_),
                                                     static_cast<std::size_t>(end_ - start_));
            std::wstring what(sought, SysStringLen(sought));
            if (ignoreCase) {
                CharUpperBuffW(within.data(), static_cast<DWORD>(within.size()));
                CharUpperBuffW(what.data(), static_cast<DWORD>(what.size()));
            }
            const std::size_t at = backward ? within.rfind(what) : within.find(what);
            if (at == std::wstring::npos) return S_OK;
            const int start = start_ + static_cast<int>(at);
            *found = new MemoTextRange(owner_, start, start + static_cast<int>(what.size()));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetAttributeValue(int attributeId, VARIANT* value) override {
        if (!value) return E_POINTER;
        VariantInit(value);
        return Answer([&](const TextBuffer&) {
            if (attributeId == uia::kIsReadOnlyAttributeId) {
                SetBool(value, false);
            } else if (IUnknown* notSupported = uia::NotSupportedValue()) {
                notSupported->AddRef();
                value->vt = VT_UNKNOWN;
                value->punkVal = notSupported;
            }
            return S_OK;
        });
    }

    // Where the characters stand on the screen is not told: an empty list.
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override {
        if (!rectangles) return E_POINTER;
        *rectangles = nullptr;
        return Answer([&](const TextBuffer&) {
            *rectangles = SafeArrayCreateVector(VT_R8, 0, 0);
            return *rectangles ? S_OK : E_OUTOFMEMORY;
        });
    }

    HRESULT STDMETHODCALLTYPE GetEnclosingElement(uia::IRawElementProviderSimple** element) override {
        if (!element) return E_POINTER;
        *element = nullptr;
        return Answer([&](const TextBuffer&) {
            *element = &owner_;
            owner_.AddRef();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (maxLength < -1) return E_INVALIDARG;
        return Answer([&](const TextBuffer& text) {
            int length = end_ - start_;
            if (maxLength >= 0) length = std::min(length, maxLength);
            return Text(std::wstring_view(text.Text()).substr(static_cast<std::size_t>(start_),
                                                              static_cast<std::size_t>(length)),
                        out);
        });
    }

    // An empty range moves as the caret does. One that holds text goes back
    // to the start of its first unit, from there `count` units on, and takes
    // in the unit it lands on; it does not end up as nothing behind the last unit.
    HRESULT STDMETHODCALLTYPE Move(uia::TextUnit unit, int count, int* moved) override {
        if (!moved) return E_POINTER;
        *moved = 0;
        return Answer([&](const TextBuffer& text) {
            const TextUnit ours = OurUnit(unit);
            const bool empty = start_ == end_;
            int position = empty ? start_ : EnclosingUnit(text, ours, start_).first;
            int steps = MoveByUnits(text, ours, position, count);
            if (!empty && steps > 0 && position == text.Length()) steps += MoveByUnits(text, ours, position, -1);
            if (steps == 0) return S_OK;
            *moved = steps;
            start_ = position;
            end_ = empty ? position : EnclosingUnit(text, ours, position).second;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(uia::TextPatternRangeEndpoint endpoint, uia::TextUnit unit, int count,
                                                 int* moved) override {
        if (!moved) return E_POINTER;
        *moved = 0;
        return Answer([&](const TextBuffer& text) {
            int position = Endpoint(endpoint);
            *moved = MoveByUnits(text, OurUnit(unit), position, count);
            SetEndpoint(endpoint, position);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(uia::TextPatternRangeEndpoint endpoint,
                                                  uia::ITextRangeProvider* target,
                                                  uia::TextPatternRangeEndpoint targetEndpoint) override {
        return Answer([&](const TextBuffer& text) {
            MemoTextRange* other = Ours(target);
            if (!other) return E_INVALIDARG;
            other->Settle(text);
            SetEndpoint(endpoint, other->Endpoint(targetEndpoint));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Select() override {
        return AnswerWithMemo([&](CenteredMemo& memo) {
            memo.Select(start_, end_);
            return S_OK;
        });
    }

    // One stretch of text is selected at a time.
    HRESULT STDMETHODCALLTYPE AddToSelection() override {
        return Answer([](const TextBuffer&) { return uia::kInvalidOperation; });
    }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override {
        return Answer([](const TextBuffer&) { return uia::kInvalidOperation; });
    }

    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override {
        return AnswerWithMemo([&](CenteredMemo& memo) {
            // A range that ends with a line break ends on that line, not on the next one.
            const TextBuffer& text = memo.Buffer();
            const int last = text.LineOf(end_ > start_ ? text.Previous(end_) : end_);
            memo.ShowLines(text.LineOf(start_), last, alignToTop != FALSE);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override {
        if (!children) return E_POINTER;
        *children = nullptr;
        return Answer([&](const TextBuffer&) {
            *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
            return *children ? S_OK : E_OUTOFMEMORY;
        });
    }

private:
    ~MemoTextRange() { owner_.Release(); }

    // The range brought into the text as it is now.
    void Settle(const TextBuffer& text) {
        start_ = text.Clamp(start_);
        end_ = std::max(start_, text.Clamp(end_));
    }
    template <class Body>
    HRESULT AnswerWithMemo(Body body) {
        return Served(owner_.Memo(), [&](CenteredMemo& memo) {
            Settle(memo.Buffer());
            return body(memo);
        });
    }
    template <class Body>
    HRESULT Answer(Body body) {
        return AnswerWithMemo([&](CenteredMemo& memo) { return body(memo.Buffer()); });
    }

    int Endpoint(uia::TextPatternRangeEndpoint endpoint) const {
        return endpoint == uia::TextPatternRangeEndpoint_Start ? start_ : end_;
    }
    // An endpoint moved past the other one takes it along.
    void SetEndpoint(uia::TextPatternRangeEndpoint endpoint, int position) {
        if (endpoint == uia::TextPatternRangeEndpoint_Start) {
            start_ = position;
            end_ = std::max(end_, position);
        } else {
            end_ = position;
            start_ = std::min(start_, position);
        }
    }
    // One of our ranges over the same memo, or null.
    MemoTextRange* Ours(uia::ITextRangeProvider* range) const {
        void* found = nullptr;
        if (!range || FAILED(range->QueryInterface(kIidMemoTextRange, &found))) return nullptr;
        auto* other = static_cast<MemoTextRange*>(static_cast<uia::ITextRangeProvider*>(found));
        other->Release();
        return &other->owner_ == &owner_ ? other : nullptr;
    }

    win::RefCount references_;
    MemoAutomation& owner_;
    int start_;
    int end_;
};

// A list of ranges for a client; the list holds the only references.
HRESULT RangeList(std::initializer_list<MemoTextRange*> ranges, SAFEARRAY** out) {
    *out = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(ranges.size()));
    LONG index = 0;
    HRESULT result = *out ? S_OK : E_OUTOFMEMORY;
    for (MemoTextRange* range : ranges) {
        if (SUCCEEDED(result)) result = SafeArrayPutElement(*out, &index, static_cast<IUnknown*>(range));
        range->Release();
        ++index;
    }
    if (FAILED(result) && *out) {
        SafeArrayDestroy(*out);
        *out = nullptr;
    }
    return result;
}

}  // namespace

CenteredMemo* MemoAutomation::Memo() const { return memo_ && IsWindow(memo_->Handle()) ? memo_ : nullptr; }

HRESULT MemoAutomation::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == uia::kIidRawElementProviderSimple)
        *object = static_cast<uia::IRawElementProviderSimple*>(this);
    else if (iid == uia::kIidValueProvider)
        *object = static_cast<uia::IValueProvider*>(this);
    else if (iid == uia::kIidTextProvider)
        *object = static_cast<uia::ITextProvider*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG MemoAutomation::AddRef() { return references_.AddRef(); }

ULONG MemoAutomation::Release() { return references_.Release([this] { delete this; }); }

HRESULT MemoAutomation::get_ProviderOptions(uia::ProviderOptions* options) {
    if (!options) return E_POINTER;
    *options = uia::ProviderOptions_ServerSideProvider;
    return Memo() ? S_OK : uia::kElementNotAvailable;
}

HRESULT MemoAutomation::GetPatternProvider(int patternId, IUnknown** pattern) {
    if (!pattern) return E_POINTER;
    *pattern = nullptr;
    return Served(Memo(), [&](CenteredMemo&) {
        if (patternId == uia::kValuePatternId) *pattern = static_cast<uia::IValueProvider*>(this);
        if (patternId == uia::kTextPatternId) *pattern = static_cast<uia::ITextProvider*>(this);
        if (*pattern) (*pattern)->AddRef();
        return S_OK;
    });
}

HRESULT MemoAutomation::GetPropertyValue(int propertyId, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    // What is not set here, UI Automation takes from the window.
    return Served(Memo(), [&](CenteredMemo& memo) {
        switch (propertyId) {
        case uia::kControlTypePropertyId:
            value->vt = VT_I4;
            value->lVal = uia::kEditControlTypeId;
            return S_OK;
        case uia::kNamePropertyId:
            value->vt = VT_BSTR;
            return Text(OneLine(Widen(memo.AccessibleName())), &value->bstrVal);
        case uia::kIsKeyboardFocusablePropertyId:
            SetBool(value, IsWindowEnabled(memo.Handle()) && IsWindowVisible(memo.Handle()));
            return S_OK;
        case uia::kHasKeyboardFocusPropertyId:
            SetBool(value, GetFocus() == memo.Handle());
            return S_OK;
        }
        return S_OK;
    });
}

HRESULT MemoAutomation::get_HostRawElementProvider(uia::IRawElementProviderSimple** host) {
    if (!host) return E_POINTER;
    *host = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) { return uia::HostProviderFromHwnd(memo.Handle(), host); });
}

HRESULT MemoAutomation::SetValue(LPCWSTR value) {
    if (!value) return E_INVALIDARG;
    return Served(Memo(), [&](CenteredMemo& memo) {
        if (!IsWindowEnabled(memo.Handle())) return uia::kElementNotEnabled;
        memo.EditAsUser(0, memo.Buffer().Length(), value);
        return S_OK;
    });
}

HRESULT MemoAutomation::get_Value(BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) { return Text(memo.Buffer().Text(), value); });
}

HRESULT MemoAutomation::get_IsReadOnly(BOOL* readOnly) {
    if (!readOnly) return E_POINTER;
    // The user edits the passwords in place.
    *readOnly = FALSE;
    return Memo() ? S_OK : uia::kElementNotAvailable;
}

HRESULT MemoAutomation::GetSelection(SAFEARRAY** ranges) {
    if (!ranges) return E_POINTER;
    *ranges = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) {
        const auto [start, end] = memo.Selection();
        return RangeList({new MemoTextRange(*this, start, end)}, ranges);
    });
}

HRESULT MemoAutomation::GetVisibleRanges(SAFEARRAY** ranges) {
    if (!ranges) return E_POINTER;
    *ranges = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) {
        const auto [first, last] = memo.ShownLines();
        const TextBuffer& text = memo.Buffer();
        return RangeList({new MemoTextRange(*this, text.LineStart(first), text.LineEnd(last))}, ranges);
    });
}

// The text has no elements inside it.
HRESULT MemoAutomation::RangeFromChild(uia::IRawElementProviderSimple*, uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return Served(Memo(), [](CenteredMemo&) { return E_INVALIDARG; });
}

HRESULT MemoAutomation::RangeFromPoint(uia::UiaPoint point, uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) {
        POINT client{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
        ScreenToClient(memo.Handle(), &client);
        const int position = memo.PositionAt(client);
        *range = new MemoTextRange(*this, position, position);
        return S_OK;
    });
}

HRESULT MemoAutomation::get_DocumentRange(uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return Served(Memo(), [&](CenteredMemo& memo) {
        *range = new MemoTextRange(*this, 0, memo.Buffer().Length());
        return S_OK;
    });
}

HRESULT MemoAutomation::get_SupportedTextSelection(uia::SupportedTextSelection* selection) {
    if (!selection) return E_POINTER;
    *selection = uia::SupportedTextSelection_Single;
    return Memo() ? S_OK : uia::kElementNotAvailable;
}

}  // namespace win
