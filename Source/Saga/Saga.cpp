#include "Source/Saga/Saga.h"

#include "Source/Engine/StandIn.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaTeamActions.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {
Saga* gSaga = nullptr;
}

Saga* Saga::i() { return gSaga; }

// The mission scripts steer the computer players through the "luacpu" library and change the
// players' and groups' colours through "luaplayer" and "luateamactions".
Saga::Saga() : m_luaConfig(new LuaConfig("Saga"))
{
    LuaPlayerLib::EnsureRegistered();
    LuaTeamActionsLib::EnsureRegistered();
    m_luaConfig->RegisterLibrary("luaplayer");
    m_luaConfig->RegisterLibrary("luateamactions");
    m_luaConfig->RegisterLibrary("luacpu");
    LuaFXRegister(*m_luaConfig);
}

Saga::~Saga()
{
    m_luaConfig->DeRegisterLibrary("luaplayer");
    m_luaConfig->DeRegisterLibrary("luateamactions");
    m_luaConfig->DeRegisterLibrary("luacpu");
    delete m_luaConfig;
}

// stand-in: qv_saga
bool Saga::Startup()
{
    StandIn::record("Saga::Startup");
    if (gSaga == nullptr)
        gSaga = new Saga;
    return true;
}

// stand-in: qv_saga
bool Saga::Shutdown()
{
    StandIn::record("Saga::Shutdown");
    delete gSaga;
    gSaga = nullptr;
    return true;
}

// stand-in: qv_saga
void Saga::update(float) { StandIn::record("Saga::update"); }

// stand-in: qv_saga
bool Saga::Save(SaveGameData*, SaveType) { return StandIn::succeeds("Saga::Save"); }

// stand-in: qv_saga
bool Saga::Restore(SaveGameData*) { return StandIn::succeeds("Saga::Restore"); }

// stand-in: qv_saga
bool Saga::LoadScript(const std::string&) { return StandIn::succeeds("Saga::LoadScript"); }

// stand-in: qv_saga
void Saga::DoStartOrLoad() { StandIn::record("Saga::DoStartOrLoad"); }

// stand-in: qv_saga
void Saga::StartScript() { StandIn::record("Saga::StartScript"); }
