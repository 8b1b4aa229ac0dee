#include "win/ClientObjects.h"

#include <utility>

namespace win {

std::optional<LRESULT> ClientObjects::Answer(WPARAM wParam, LPARAM lParam) {
    if (gone_) return std::nullopt;
    if (const auto answer = accessible_.Answer(wParam, lParam)) return answer;
    if (const LRESULT answer = uia::Events().ReturnRawElementProvider(control_.Handle(), wParam, lParam, Provider()))
        return answer;
    return std::nullopt;
}

uia::Provider* ClientObjects::Provider() {
    // Once the clients were let go, a provider made now would never be
    // disconnected nor released.
    if (!provider_ && !gone_) provider_ = makeProvider_();
    return provider_;
}

void ClientObjects::LetClientsGo() {
    gone_ = true;
    uia::Provider* const provider = std::exchange(provider_, nullptr);
    if (!provider) return;
    // The window goes in the message loop or at its end, never inside a
    // message sent by another thread, where COM would refuse the calls.
    // UI Automation asks the provider which element it lets go of, so it is
    // cut off only afterwards. Nothing to tell the user of a refusal, which
    // would leave clients holding the element: the window goes either way;
    // a debugger hears of it.
    const HRESULT disconnected = uia::Events().DisconnectProvider(provider);
    if (FAILED(disconnected)) {
        char line[80];
        wsprintfA(line, "UiaDisconnectProvider failed: 0x%08lX\n", static_cast<unsigned long>(disconnected));
        OutputDebugStringA(line);
    }
    // "UiaReturnRawElementProvider": once the window is destroyed, 0, 0 and
    // no provider let UI Automation drop the map of the events it raised.
    const HWND window = control_.Handle();
    if (IsWindow(window)) uia::Events().ReturnRawElementProvider(window, 0, 0, nullptr);
    provider->Disconnect();
    provider->Release();
}

}  // namespace win
