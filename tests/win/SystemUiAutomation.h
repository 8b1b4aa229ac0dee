#pragma once
// UI Automation's provider interfaces as the system declares them, for
// checking our own declarations against: the element interface from
// mingw-w64's uiautomationcore.h, and the pattern interfaces, which that
// header lacks, from their documented ids and method order, called through
// DispCallFunc. The code behind this header sees none of our declarations.
#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>
#include <vector>

namespace systemuia {

struct MethodCall {
    std::string expected;  // "Interface::Method"
    std::string reached;   // as the object says, or why nothing was reached
};

// Calls each method of the five provider interfaces on `object`, each through
// the system's id and vtable slot, with arguments of the system's types; after
// each call `reached` says which method of the object ran.
std::vector<MethodCall> CallEachMethod(IUnknown* object, const std::function<std::string()>& reached);

// The provider interfaces, by name, whose system ids `object` answers to.
std::vector<std::string> InterfacesOf(IUnknown* object);

// The provider options of an element, asked through the system's declaration.
long ProviderOptionsOf(IUnknown* element);

}  // namespace systemuia
