// What the host does for the script as the game ends, before it takes anything down: "OnEnd".
#include "Source/Saga/Saga.h"

#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void Saga::DoEndOfMission()
{
    if (m_luaConfig->DoesExist("OnEnd")) {
        LuaBinding::Call<void> call;
        call.Execute(m_luaConfig, "OnEnd");
    }
}

void Saga::OnHostEnd() { DoEndOfMission(); }
