#include "Source/Engine/App/AppInit.h"

#include "Source/Engine/InitList.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Util/LogFile.h"

namespace {

bool SetupDebugLogfile()
{
    dbOutputHandlerAdd(consoleWriteFile);
    return true;
}

bool ShutdownDebugLogFile()
{
    dbOutputHandlerRmv(consoleWriteFile);
    return true;
}

InitListEntry initModuleList[] = {
    {"LogFile", SetupDebugLogfile, ShutdownDebugLogFile, nullptr, nullptr},
    {"TimerMap", TimerMap::Initialize, TimerMap::Shutdown, nullptr, nullptr},
    {"Task Manager", taskStartup, taskShutdown, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

InitList initModule = {0, initModuleList};

}  // namespace

namespace AppInit {

const char* Startup()
{
    if (const char* error = initStartupSystems(&initModule, nullptr))
        return error;
    taskReset();
    return nullptr;
}

const char* Shutdown() { return initShutdownSystems(&initModule); }

}  // namespace AppInit
