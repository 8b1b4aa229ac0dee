// The negative control of the planted-DLL test: a program that imports every
// planted DLL the ordinary way, by name in its import table, and so loads
// each one it finds beside itself.
#include <windows.h>

#include "PlantedImports.h"

int main(void) { return PLANTED_CALLS == 0 ? 0 : 1; }
