// For the programs that test the floors below the session and link without it: the porting layer
// holds on to the platform's entry (WinMain), which takes the application object from this
// factory; the application (the session floor) defines it, and these programs run no application.
// The one symbol below the session that the session supplies by design. Weak: a program whose
// floors reach the application object (the lobby's in-game receiver sets its game result) links
// the application's own factory in its place.
#include "Source/Platform/PlatInterfaces.h"

__attribute__((weak)) AppInterface* AppInterface::Factory() { return nullptr; }
