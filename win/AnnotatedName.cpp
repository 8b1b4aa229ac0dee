#include "win/AnnotatedName.h"

namespace win {

namespace {

HRESULT SystemService(IAccPropServices** services) {
    return CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                            reinterpret_cast<void**>(services));
}

template <class Call>
HRESULT WithService(Call call) {
    IAccPropServices* services = nullptr;
    const HRESULT made = AnnotationService()(&services);
    if (FAILED(made)) return made;
    if (!services) return E_NOINTERFACE;
    const HRESULT result = call(*services);
    services->Release();
    return result;
}

// The notes are on the client area itself, where the system's object for the window answers.
constexpr DWORD kClient = static_cast<DWORD>(OBJID_CLIENT);

}  // namespace

AnnotationSource& AnnotationService() {
    static AnnotationSource source = SystemService;
    return source;
}

HRESULT AnnotateName(HWND window, const std::wstring& name) {
    return WithService([&](IAccPropServices& services) {
        return services.SetHwndPropStr(window, kClient, CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    });
}

HRESULT ClearAnnotatedName(HWND window) {
    const MSAAPROPID name[] = {PROPID_ACC_NAME};
    return WithService([&](IAccPropServices& services) {
        return services.ClearHwndProps(window, kClient, CHILDID_SELF, name, 1);
    });
}

}  // namespace win
