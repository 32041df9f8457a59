// The floors' link check (cmake/QvFloorLinkCheck.cmake): the program links the libraries of the
// floors below a boundary whole and does nothing; linking it is the check.
#include "Source/Platform/PlatInterfaces.h"

// The platform's WinMain takes the application object from this factory, which the application
// (the session floor) defines: the one symbol below the session that the session supplies by
// design. Here there is no application.
AppInterface* AppInterface::Factory() { return nullptr; }

int main() { return 0; }
