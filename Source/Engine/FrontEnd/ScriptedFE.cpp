#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

ScriptedFE* ScriptedFE::s_instance = nullptr;

void ScriptedFE::startup(const char* script)
{
    // The application's start asks again for the same option; the running script keeps its
    // state.
    if (s_instance != nullptr)
        return;
    s_instance = new ScriptedFE(script);
}

void ScriptedFE::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

ScriptedFE::ScriptedFE(const char* file)
    : m_scriptPath(std::string("..\\") + (file != nullptr ? file : "")), m_lua(std::make_unique<LuaConfig>("ScriptedFE"))
{
}

ScriptedFE::~ScriptedFE()
{
    // The bindings leave their state before it goes.
    m_bindings.clear();
    m_lua.reset();
}

void ScriptedFE::Quit()
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

void ScriptedFE::StartFrontEnd(FrontEnd::FEStartupCode code)
{
    dbTracefAux("GAME -- Beginning FE");
    if (!m_initialised) {
        m_initialised = true;
        if (!Initialize()) {
            dbTracefAux("FE -- (script error) failed to initialize");
            Quit();
            return;
        }
    }
    switch (static_cast<int32_t>(code)) {
    case 0: OnBefore(); break;
    case 1: OnAfter(); break;
    case 2:
    case 3: Quit(); break;
    default: break;
    }
}

void ScriptedFE::ShutdownFrontEnd() { dbTracefAux("GAME -- Ending FE"); }

bool ScriptedFE::CallBool(const char* name, bool& answer)
{
    LuaBinding::Call<bool> call;
    if (!call.Execute(m_lua.get(), name))
        return false;
    answer = call.GetValue();
    return true;
}

void ScriptedFE::OnBefore()
{
    m_scriptState = SS_Before;
    m_choiceFailed = false;
    bool again = false;
    if (!CallBool("SCRIPT_Before", again)) {
        dbTracefAux("FE -- (script error) 'SCRIPT_Before' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    if (!again || m_choiceFailed) {
        Quit();
        return;
    }
    if (!PlayerProfileMan::Instance()->ProfileIsValid()) {
        dbTracefAux("FE -- (script error) started with no valid player profile");
        Quit();
        return;
    }
    if (m_scriptState == SS_GameStarted)
        return;
    OnConnect();
}

void ScriptedFE::OnConnect()
{
    m_scriptState = SS_Connect;
    LuaBinding::Call<void> call;
    if (!call.Execute(m_lua.get(), "SCRIPT_Connect")) {
        dbTracefAux("FE -- (script error) 'SCRIPT_Connect' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    GameStart();
}

void ScriptedFE::OnAfter()
{
    m_scriptState = SS_After;
    bool again = false;
    if (!CallBool("SCRIPT_After", again)) {
        dbTracefAux("FE -- (script error) 'SCRIPT_After' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    if (again)
        OnBefore();
    else
        Quit();
}
