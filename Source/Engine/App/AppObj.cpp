#include "Source/Engine/App/AppObj.h"

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/Task.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

AppObj* AppObj::s_instance = nullptr;

namespace {

// The application object exists before the program's entry runs and lives until it ends.
struct AppObjCreator {
    AppObjCreator() { AppObj::Initialize(); }
} sAppObjCreator;

}  // namespace

AppObj::AppObj() : m_lobby(std::make_unique<Lobby>()) {}

AppObj::~AppObj() = default;

LuaConfig* AppObj::GetGlobalLuaState()
{
    if (m_globalLuaState == nullptr)
        m_globalLuaState = std::make_unique<LuaConfig>("");
    return m_globalLuaState.get();
}

bool AppObj::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new AppObj;
    return true;
}

const char* AppObj::Run()
{
    for (;;) {
        const char* result = AppInit::Startup();
        if (result == nullptr) {
            for (;;) {
                if (!MainInterface::i()->processMessages())
                    break;
                if (MainInterface::i()->shouldCloseApp())
                    SysUtilInterface::i()->shutdownMessagePost(0);
                taskDispatch();
                Update();
                if (m_restart)
                    break;
            }
        }
        AppInit::Shutdown();
        if (result == nullptr && m_restart) {
            m_restart = false;
            continue;
        }
        return result;
    }
}

void AppObj::Update()
{
    if (m_request != Request_None)
        DoTransition();
}

void AppObj::DoTransition()
{
    const RequestType request = m_request;
    m_request = Request_None;
    switch (request) {
    case Request_AppStart: Transition_AppStart(); break;
    case Request_Restart: m_restart = true; break;
    default: break;
    }
}

void AppObj::Transition_AppStart()
{
    char line[1024];
    CmdLine::GetEntireString(line, sizeof(line));
    dbTracefAux("CmdLine: %s", line);
    m_state = 1;
    // No front end exists yet to take over: the application has started and ends here.
    Quit();
}

void AppObj::Quit() { SysUtilInterface::i()->shutdownMessagePost(0); }
