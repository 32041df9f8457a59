/*
 * Sends core input's region callback to the region tree when input exists, and reports success
 * either way.
 */
#include "Source/Engine/SetupInterfaces.h"

#include "Source/Platform/CoreInput.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Engine/region.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

bool setupInterfaces()
{
    if (CoreInput* input = CoreInput::i())
        input->RegionCBSet(&Region::CoreEvent);
    dbgSetupNamedInterface(NamedInterface::i());
    return true;
}
