/*
 * Ends the shared instance: DeInitialize's result is returned, but the object is deleted and the
 * pointer cleared even on failure.
 */
#include "src/Shared/Cross/Video/VideoInterface.h"

VideoInterface* VideoInterface::ms_instance = nullptr;

bool VideoInterface::ExitInterface()
{
    if (ms_instance == nullptr)
        return true;
    const bool result = ms_instance->DeInitialize();
    delete ms_instance;
    ms_instance = nullptr;
    return result;
}
