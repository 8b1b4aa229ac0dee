#pragma once
// What every UI Automation provider of a control answers alike, written once:
// IUnknown over one table of the provider's patterns, the options and the
// host provider of the control's window, and, once the control is cut off or
// its window destroyed, that the element is no longer available. A control's
// provider says only what is its own: its properties, its patterns and the
// events it raises.
#include <windows.h>
#include <oleauto.h>

#include <span>
#include <string_view>

#include "win/Com.h"
#include "win/RefCount.h"
#include "win/UiAutomation.h"
#include "win/Window.h"

namespace uia {

// Runs an answer for a control that still has its window; a gone one is
// answered that the element is no longer available.
template <class Target, class Answer>
HRESULT Served(Target* target, Answer answer) {
    if (!target) return kElementNotAvailable;
    return win::com::Guarded([&] { return answer(*target); });
}

class Provider : public IRawElementProviderSimple {
public:
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // The control is going: from now on every call, those of the objects the
    // provider handed out included, answers that the element is no longer
    // available, and the control is never reached again.
    void Disconnect() { control_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(int patternId, IUnknown** pattern) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(int propertyId, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

protected:
    // One pattern the provider has: its id, and the provider seen as its interface.
    struct Pattern {
        int id;
        win::com::Interface as;
    };

    // Made with one reference, which the control's ClientObjects keeps.
    explicit Provider(const win::Window& control) : control_(&control) {}
    virtual ~Provider() = default;

    // Whether the control still has its window: false after Disconnect or
    // once the window is destroyed.
    bool Connected() const { return control_ && IsWindow(control_->Handle()); }

    // The provider's patterns, each also an interface QueryInterface answers
    // to; ProviderOf makes the table.
    virtual std::span<const Pattern> Patterns() const = 0;
    // A property of a connected control into an empty VARIANT; one left empty
    // UI Automation takes from the window.
    virtual HRESULT Property(int propertyId, VARIANT* value) = 0;

    // Whether an event is to be raised: the control is connected and a client listens.
    bool Heard() const { return Connected() && Events().ClientsAreListening(); }
    void Raise(int eventId) { Events().RaiseEvent(this, eventId); }
    // A property's new value. The old one is left out, as a provider may
    // ("UiaRaiseAutomationPropertyChangedEvent").
    void RaiseChanged(int propertyId, double value);
    void RaiseChanged(int propertyId, std::wstring_view value);

private:
    void RaiseChanged(int propertyId, const VARIANT& after);

    win::RefCount references_;
    const win::Window* control_;
};

// Each pattern's id and the id of its interface.
template <class Interface>
struct PatternInterface;
template <>
struct PatternInterface<IValueProvider> {
    static constexpr int kId = kValuePatternId;
    static constexpr GUID kIid = kIidValueProvider;
};
template <>
struct PatternInterface<IRangeValueProvider> {
    static constexpr int kId = kRangeValuePatternId;
    static constexpr GUID kIid = kIidRangeValueProvider;
};
template <>
struct PatternInterface<ITextProvider> {
    static constexpr int kId = kTextPatternId;
    static constexpr GUID kIid = kIidTextProvider;
};

// A provider with the pattern interfaces it names, which make its table.
// The provider is one COM object: each interface's IUnknown is the provider's.
template <class... Interfaces>
class ProviderOf : public Provider, public Interfaces... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) final {
        return Provider::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() final { return Provider::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() final { return Provider::Release(); }

protected:
    using Provider::Provider;

private:
    std::span<const Pattern> Patterns() const final { return patterns_; }

    const Pattern patterns_[sizeof...(Interfaces)]{
        {PatternInterface<Interfaces>::kId, {PatternInterface<Interfaces>::kIid, static_cast<Interfaces*>(this)}}...};
};

}  // namespace uia
