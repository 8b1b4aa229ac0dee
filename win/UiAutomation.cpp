#include "win/UiAutomation.h"

#include "win/SystemLibrary.h"

namespace uia {

namespace {

// uiautomationcore.dll from the system folder, loaded at the first call.
HMODULE Core() {
    static const HMODULE core = win::SystemLibrary(L"uiautomationcore.dll");
    return core;
}

template <class Function>
Function* Entry(const char* name) {
    const HMODULE core = Core();
    return core ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(core, name))) : nullptr;
}

// Events through uiautomationcore.dll; none where it is missing.
class SystemEvents final : public EventSink {
public:
    LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                     IRawElementProviderSimple* provider) override {
        using Function = LRESULT WINAPI(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
        static Function* const function = Entry<Function>("UiaReturnRawElementProvider");
        return function ? function(window, wParam, lParam, provider) : 0;
    }
    bool ClientsAreListening() override {
        using Function = BOOL WINAPI();
        static Function* const function = Entry<Function>("UiaClientsAreListening");
        return function && function();
    }
    void RaiseEvent(IRawElementProviderSimple* provider, int eventId) override {
        using Function = HRESULT WINAPI(IRawElementProviderSimple*, int);
        static Function* const function = Entry<Function>("UiaRaiseAutomationEvent");
        if (function) function(provider, eventId);
    }
    void RaisePropertyChanged(IRawElementProviderSimple* provider, int propertyId, const VARIANT& before,
                              const VARIANT& after) override {
        using Function = HRESULT WINAPI(IRawElementProviderSimple*, int, VARIANT, VARIANT);
        static Function* const function = Entry<Function>("UiaRaiseAutomationPropertyChangedEvent");
        if (function) function(provider, propertyId, before, after);
    }
    HRESULT DisconnectProvider(IRawElementProviderSimple* provider) override {
        using Function = HRESULT WINAPI(IRawElementProviderSimple*);
        static Function* const function = Entry<Function>("UiaDisconnectProvider");
        return function ? function(provider) : E_NOTIMPL;
    }
    void DisconnectAllProviders() override {
        // Not loaded: no provider was ever handed out, and none is to be let go.
        if (!GetModuleHandleW(L"uiautomationcore.dll")) return;
        using Function = HRESULT WINAPI();
        static Function* const function = Entry<Function>("UiaDisconnectAllProviders");
        if (function) function();
    }
};

SystemEvents systemEvents;
EventSink* events = &systemEvents;

}  // namespace

EventSink* SetEventSink(EventSink* sink) {
    EventSink* const before = events;
    events = sink ? sink : &systemEvents;
    return before;
}

EventSink& Events() { return *events; }

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** host) {
    using Function = HRESULT WINAPI(HWND, IRawElementProviderSimple**);
    static Function* const function = Entry<Function>("UiaHostProviderFromHwnd");
    *host = nullptr;
    return function ? function(window, host) : E_NOTIMPL;
}

IUnknown* NotSupportedValue() {
    using Function = HRESULT WINAPI(IUnknown**);
    static IUnknown* const value = [] {
        Function* const function = Entry<Function>("UiaGetReservedNotSupportedValue");
        IUnknown* found = nullptr;
        return function && SUCCEEDED(function(&found)) ? found : nullptr;
    }();
    return value;
}

}  // namespace uia
