#pragma once
// A name for a window that the system describes itself, such as a standard
// text box inside a control of ours, given through the system's annotation
// service (IAccPropServices) so that screen readers say it in place of the
// system's guess. Windows keeps such a note until it is cleared, so the
// name is cleared before the window goes. Where the service is missing or
// not implemented (Wine answers E_NOTIMPL), the window simply keeps the
// system's description.
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace win {

// Where the annotation service comes from: a new reference, or the failure.
using AnnotationSource = std::function<HRESULT(IAccPropServices** services)>;
// The system's service, unless a test has put its own here.
AnnotationSource& AnnotationService();

// Names the window's client area (UTF-16); the service's answer.
HRESULT AnnotateName(HWND window, const std::wstring& name);
// Takes the name back; the service's answer.
HRESULT ClearAnnotatedName(HWND window);

}  // namespace win
