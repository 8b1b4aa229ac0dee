#pragma once
// Where a control keeps what it hands to screen readers: its accessible
// object (Active Accessibility) and its UI Automation provider. Each is made
// when first asked for and handed out through WM_GETOBJECT; when the control's
// window goes, UI Automation clients are let go while the provider still
// answers, and only then is it cut off from the control and released.
#include <windows.h>

#include <functional>
#include <optional>

#include "win/Accessible.h"
#include "win/UiaProvider.h"
#include "win/Window.h"

namespace win {

class ClientObjects {
public:
    ClientObjects(const Window& control, std::function<Accessible*()> makeAccessible,
                  std::function<uia::Provider*()> makeProvider)
        : control_(control), accessible_(std::move(makeAccessible)), makeProvider_(std::move(makeProvider)) {}
    ClientObjects(const ClientObjects&) = delete;
    ClientObjects& operator=(const ClientObjects&) = delete;

    // The accessible object for the client area, made at the first call.
    Accessible* AccessibleObject() { return accessible_.Get(); }

    // The answer to WM_GETOBJECT: Active Accessibility's client object is
    // ours; every other id goes to UI Automation as it came, with the
    // provider ("UiaReturnRawElementProvider": filtering them breaks Active
    // Accessibility clients). Nothing once the window is on its way out
    // ("UiaDisconnectProvider": not the provider being disconnected), nor
    // where UI Automation has no answer: the window's default procedure
    // answers then.
    std::optional<LRESULT> Answer(WPARAM wParam, LPARAM lParam);

    // The window is going: UI Automation lets go of the provider, which
    // answers from now on that the element is gone, and WM_GETOBJECT is no
    // longer answered. The control calls it in WM_DESTROY and in its
    // destructor, while all it has still stands; it acts once.
    void LetClientsGo();

protected:
    // Made at the first call; the control keeps the reference. Null once the
    // clients were let go.
    uia::Provider* Provider();
    // Null where no client has asked for it yet.
    uia::Provider* ProviderIfMade() const { return provider_; }

private:
    const Window& control_;
    AccessibleSlot accessible_;
    std::function<uia::Provider*()> makeProvider_;
    uia::Provider* provider_ = nullptr;
    bool gone_ = false;  // the window is going: no more objects for clients
};

// A control's objects with its own kind of provider.
template <class OwnProvider>
class ClientObjectsOf final : public ClientObjects {
public:
    ClientObjectsOf(const Window& control, std::function<Accessible*()> makeAccessible,
                    std::function<OwnProvider*()> makeProvider)
        : ClientObjects(control, std::move(makeAccessible), std::move(makeProvider)) {}

    // The provider ClientObjects keeps is always one that makeProvider made.
    OwnProvider* Provider() { return static_cast<OwnProvider*>(ClientObjects::Provider()); }
    OwnProvider* ProviderIfMade() const { return static_cast<OwnProvider*>(ClientObjects::ProviderIfMade()); }
};

}  // namespace win
