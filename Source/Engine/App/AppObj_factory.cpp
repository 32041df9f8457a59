// The platform's WinMain runs what this gives. A member of its own in the library: a program that
// reaches the application object through a lower floor (the lobby's in-game receiver sets the game
// result) but runs without an application (the tests of the floors below the session, which give
// their own null factory) must not take this one with it.
#include "Source/Engine/App/AppObj.h"
#include "Source/Platform/PlatInterfaces.h"

AppInterface* AppInterface::Factory() { return AppObj::Instance(); }
