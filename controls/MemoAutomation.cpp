#include "controls/MemoAutomation.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TextUnits.h"
#include "controls/CenteredMemo.h"
#include "win/Accessible.h"
#include "win/Com.h"
#include "win/Text.h"

namespace win {

namespace {

// Asked of a text range to learn whether it is one of ours, and so has
// positions in this memo's text.
constexpr GUID kIidMemoTextRange = {0x85ed8998, 0xc7a5, 0x4ea1, {0xb1, 0x08, 0xee, 0x0b, 0x52, 0x14, 0xb9, 0xf0}};

// A word is what the memo's Ctrl+arrows step over; its lines never wrap, so a
// paragraph is a line; and its text is one page. All of it has one format
// (one font, one colour, the attributes GetAttributeValue tells), so a run of
// text with the same attributes, a Format unit, is the whole text
// ("ITextRangeProvider::ExpandToEnclosingUnit"). Any other number is no
// unit: nothing, and the caller answers E_INVALIDARG.
std::optional<TextUnit> OurUnit(uia::TextUnit unit) {
    switch (unit) {
    case uia::TextUnit_Character: return TextUnit::Character;
    case uia::TextUnit_Word: return TextUnit::Word;
    case uia::TextUnit_Line:
    case uia::TextUnit_Paragraph: return TextUnit::Line;
    case uia::TextUnit_Format:
    case uia::TextUnit_Page:
    case uia::TextUnit_Document: return TextUnit::Document;
    }
    return std::nullopt;
}

// Whether the window has the keyboard focus, asked of its own thread, so
// that the answer holds whichever thread asks.
bool HasFocus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus == window;
}

// The one text attribute whose value the memo tells: none of it is read-only.
bool IsReadOnlyFalse(int attributeId, const VARIANT& value) {
    return attributeId == uia::kIsReadOnlyAttributeId && value.vt == VT_BOOL && value.boolVal == VARIANT_FALSE;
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
        uia::ITextRangeProvider* const self = this;
        return com::Query({{IID_IUnknown, self}, {uia::kIidTextRangeProvider, self}, {kIidMemoTextRange, self}}, iid,
                          object);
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
            const std::optional<TextUnit> ours = OurUnit(unit);
            if (!ours) return E_INVALIDARG;
            std::tie(start_, end_) = EnclosingUnit(text, *ours, start_);
            return S_OK;
        });
    }

    // The attributes do not vary along the text: a range holding text has the
    // value GetAttributeValue tells all through, and no other.
    HRESULT STDMETHODCALLTYPE FindAttribute(int attributeId, VARIANT value, BOOL,
                                            uia::ITextRangeProvider** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        return Answer([&](const TextBuffer&) {
            if (start_ < end_ && IsReadOnlyFalse(attributeId, value)) *found = new MemoTextRange(owner_, start_, end_);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE FindText(BSTR sought, BOOL backward, BOOL ignoreCase,
                                       uia::ITextRangeProvider** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        if (!sought || SysStringLen(sought) == 0) return E_INVALIDARG;
        return Answer([&](const TextBuffer& text) {
            std::wstring within(std::wstring_view(text.Text()).substr(static_cast<std::size_t>(start_),
                                                     static_cast<std::size_t>(end_ - start_)));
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
                com::SetVariant(value, false);
            } else if (IUnknown* notSupported = uia::NotSupportedValue()) {
                notSupported->AddRef();
                value->vt = VT_UNKNOWN;
                value->punkVal = notSupported;
            }
            return S_OK;
        });
    }

    // Left, top, width and height on the screen of the range's characters on
    // each line in view; nothing for a line with none of them in view.
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override {
        if (!rectangles) return E_POINTER;
        *rectangles = nullptr;
        return AnswerWithMemo([&](CenteredMemo& memo) {
            const TextBuffer& text = memo.Model().Buffer();
            std::vector<double> bounds;
            if (start_ < end_) {
                const auto [shownFirst, shownLast] = memo.ShownLines();
                const int last = std::min(shownLast, text.LineOf(text.Previous(end_)));
                for (int line = std::max(shownFirst, text.LineOf(start_)); line <= last; ++line) {
                    RECT piece = memo.PaintedRect(std::max(start_, text.LineStart(line)),
                                                  std::min(end_, text.LineEnd(line)));
                    if (IsRectEmpty(&piece)) continue;
                    MapWindowPoints(memo.Handle(), nullptr, reinterpret_cast<POINT*>(&piece), 2);
                    bounds.insert(bounds.end(), {static_cast<double>(piece.left), static_cast<double>(piece.top),
                                                 static_cast<double>(piece.right - piece.left),
                                                 static_cast<double>(piece.bottom - piece.top)});
                }
            }
            *rectangles = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(bounds.size()));
            if (!*rectangles) return E_OUTOFMEMORY;
            for (LONG index = 0; index < static_cast<LONG>(bounds.size()); ++index)
                SafeArrayPutElement(*rectangles, &index, &bounds[static_cast<std::size_t>(index)]);
            return S_OK;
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
            return com::ToBstr(std::wstring_view(text.Text()).substr(static_cast<std::size_t>(start_),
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
            const std::optional<TextUnit> ours = OurUnit(unit);
            if (!ours) return E_INVALIDARG;
            const bool empty = start_ == end_;
            int position = empty ? start_ : EnclosingUnit(text, *ours, start_).first;
            int steps = MoveByUnits(text, *ours, position, count);
            if (!empty && steps > 0 && position == text.Length()) steps += MoveByUnits(text, *ours, position, -1);
            if (steps == 0) return S_OK;
            *moved = steps;
            start_ = position;
            end_ = empty ? position : EnclosingUnit(text, *ours, position).second;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(uia::TextPatternRangeEndpoint endpoint, uia::TextUnit unit, int count,
                                                 int* moved) override {
        if (!moved) return E_POINTER;
        *moved = 0;
        return Answer([&](const TextBuffer& text) {
            const std::optional<TextUnit> ours = OurUnit(unit);
            if (!ours) return E_INVALIDARG;
            int position = Endpoint(endpoint);
            *moved = MoveByUnits(text, *ours, position, count);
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

    // The memo has one selection (SupportedTextSelection_Single), and these
    // two are for text with several ("ITextRangeProvider::AddToSelection",
    // "ITextRangeProvider::RemoveFromSelection"): a range holding text is
    // refused. An empty range puts the caret where it is, as the pages allow
    // of an editable text.
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return CaretHereOnly(); }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return CaretHereOnly(); }

    // Scrolls vertically as asked, and sideways so that the range's start
    // shows, with as much of the rest of its line as fits.
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override {
        return AnswerWithMemo([&](CenteredMemo& memo) {
            memo.ShowRange(start_, end_, alignToTop != FALSE);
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
    HRESULT CaretHereOnly() {
        return AnswerWithMemo([&](CenteredMemo& memo) {
            if (start_ != end_) return uia::kInvalidOperation;
            memo.Select(start_, start_);
            return S_OK;
        });
    }
    template <class Body>
    HRESULT AnswerWithMemo(Body body) {
        return uia::Served(owner_.Memo(), [&](CenteredMemo& memo) {
            Settle(memo.Model().Buffer());
            return body(memo);
        });
    }
    template <class Body>
    HRESULT Answer(Body body) {
        return AnswerWithMemo([&](CenteredMemo& memo) { return body(memo.Model().Buffer()); });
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

MemoAutomation::MemoAutomation(CenteredMemo& memo) : ProviderOf(memo), memo_(memo) {}

HRESULT MemoAutomation::Property(int propertyId, VARIANT* value) {
    switch (propertyId) {
    case uia::kControlTypePropertyId:
        com::SetVariant(value, long{uia::kDocumentControlTypeId});
        return S_OK;
    case uia::kNamePropertyId:
        return com::SetVariant(value, OneLine(Widen(memo_.AccessibleName())));
    case uia::kIsKeyboardFocusablePropertyId:
        com::SetVariant(value, IsWindowEnabled(memo_.Handle()) && IsWindowVisible(memo_.Handle()));
        return S_OK;
    case uia::kHasKeyboardFocusPropertyId:
        com::SetVariant(value, HasFocus(memo_.Handle()));
        return S_OK;
    }
    return S_OK;
}

HRESULT MemoAutomation::SetValue(LPCWSTR value) {
    if (!value) return E_INVALIDARG;
    return uia::Served(Memo(), [&](CenteredMemo& memo) {
        if (!IsWindowEnabled(memo.Handle())) return uia::kElementNotEnabled;
        memo.SetValueAsUser(value);
        return S_OK;
    });
}

HRESULT MemoAutomation::get_Value(BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return uia::Served(Memo(), [&](CenteredMemo& memo) { return com::ToBstr(memo.Model().Buffer().Text(), value); });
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
    return uia::Served(Memo(), [&](CenteredMemo& memo) {
        const auto [start, end] = memo.Model().Selection();
        return RangeList({new MemoTextRange(*this, start, end)}, ranges);
    });
}

HRESULT MemoAutomation::GetVisibleRanges(SAFEARRAY** ranges) {
    if (!ranges) return E_POINTER;
    *ranges = nullptr;
    return uia::Served(Memo(), [&](CenteredMemo& memo) {
        const auto [first, last] = memo.ShownLines();
        const TextBuffer& text = memo.Model().Buffer();
        return RangeList({new MemoTextRange(*this, text.LineStart(first), text.LineEnd(last))}, ranges);
    });
}

// The text has no elements inside it.
HRESULT MemoAutomation::RangeFromChild(uia::IRawElementProviderSimple*, uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return uia::Served(Memo(), [](CenteredMemo&) { return E_INVALIDARG; });
}

HRESULT MemoAutomation::RangeFromPoint(uia::UiaPoint point, uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return uia::Served(Memo(), [&](CenteredMemo& memo) {
        // A point outside the element, which is the whole window, is refused
        // ("ITextProvider::RangeFromPoint"); inside, on the border or the
        // scroll bar too, it is the place in the text in view nearest to it.
        RECT box;
        GetWindowRect(memo.Handle(), &box);
        if (!(point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom))
            return E_INVALIDARG;
        POINT client{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
        ScreenToClient(memo.Handle(), &client);
        const int position = memo.ShownPositionAt(client);
        *range = new MemoTextRange(*this, position, position);
        return S_OK;
    });
}

HRESULT MemoAutomation::get_DocumentRange(uia::ITextRangeProvider** range) {
    if (!range) return E_POINTER;
    *range = nullptr;
    return uia::Served(Memo(), [&](CenteredMemo& memo) {
        *range = new MemoTextRange(*this, 0, memo.Model().Buffer().Length());
        return S_OK;
    });
}

HRESULT MemoAutomation::get_SupportedTextSelection(uia::SupportedTextSelection* selection) {
    if (!selection) return E_POINTER;
    *selection = uia::SupportedTextSelection_Single;
    return Memo() ? S_OK : uia::kElementNotAvailable;
}

void MemoAutomation::TextChanged(bool wholeValue) {
    if (!Heard()) return;
    // Every change: the text pattern's event, which carries nothing; a
    // client that wants the text asks for it ("Handling Text-related Events").
    Raise(uia::kTextChangedEventId);
    // A property-changed event carries the property's new value, here the
    // whole text; only the old one may be left out where it is costly
    // ("UiaRaiseAutomationPropertyChangedEvent", "UiaPropertyChangedEventArgs").
    // So it goes only with a text that is new as a whole, not with each keystroke.
    if (wholeValue) RaiseChanged(uia::kValueValuePropertyId, memo_.Model().Buffer().Text());
}

void MemoAutomation::SelectionChanged() {
    if (Heard()) Raise(uia::kTextSelectionChangedEventId);
}

}  // namespace win
