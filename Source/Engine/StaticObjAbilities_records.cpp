// The ability lines whose command records both editions read alike (StaticObjAbilityRecords.h).
#include "Source/Engine/StaticObjAbilityRecords.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/StaticObjLoader.h"

namespace AbilityRecords {

GuardCommandStaticInfo* guard(lua_State* L)
{
    auto* guard = new GuardCommandStaticInfo();
    guard->m_guardRange = solNumber(L, 4);
    guard->m_guardDistance = solNumber(L, 5);
    return guard;
}

CaptureCommandStaticInfo* capture(lua_State* L)
{
    auto* capture = new CaptureCommandStaticInfo();
    capture->m_latchOffset = solNumber(L, 4);
    return capture;
}

SalvageCommandStaticInfo* salvage(lua_State* L)
{
    auto* salvage = new SalvageCommandStaticInfo();
    salvage->m_approachDistance = solNumber(L, 4);
    return salvage;
}

HyperSpaceCommandStaticInfo* hyperspace(lua_State* L)
{
    auto* jump = new HyperSpaceCommandStaticInfo();
    jump->m_costFactor = solNumber(L, 4);
    jump->m_minCost = solNumber(L, 5);
    jump->m_maxCost = solNumber(L, 6);
    jump->m_recoveryTime = solNumber(L, 7);
    jump->m_transitTime = solNumber(L, 8);
    return jump;
}

FormHyperspaceGateCommandStaticInfo* formGate(lua_State* L)
{
    auto* gate = new FormHyperspaceGateCommandStaticInfo();
    gate->m_approachDistance = solNumber(L, 4);
    gate->m_exitDistance = solNumber(L, 5);
    gate->m_setUpCost = static_cast<int32_t>(solNumber(L, 6));
    gate->m_fareFactor = static_cast<int32_t>(solNumber(L, 7));
    return gate;
}

HyperSpaceViaGateCommandStaticInfo* viaGate(lua_State* L)
{
    auto* gate = new HyperSpaceViaGateCommandStaticInfo();
    gate->m_transitTime = solNumber(L, 4);
    gate->m_value = solNumber(L, 5);
    gate->m_abortDamageFraction = solNumber(L, 6);
    return gate;
}

}  // namespace AbilityRecords
