// The application factory of the test programs of the floors below the session: they link the
// platform (the porting layer runs WinMain) without the application object, which defines the
// factory in the programs. Their own main runs the tests and WinMain is never called; if it were,
// it would report that there is no application to run.
#include "Source/Platform/PlatInterfaces.h"

AppInterface* AppInterface::Factory() { return nullptr; }
