// For the programs that test the floors below the session and link without it: the porting layer
// holds on to the platform's entry (WinMain), which takes the application object from this
// factory; the application (the session floor) defines it, and these programs run no application.
// The one symbol below the session that the session supplies by design (the application's own is
// a library member of its own, which a program that links this one never takes).
#include "Source/Platform/PlatInterfaces.h"

AppInterface* AppInterface::Factory() { return nullptr; }
