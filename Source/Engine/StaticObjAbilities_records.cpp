// The ability lines whose command records both editions read alike (StaticObjAbilityRecords.h).
#include "Source/Engine/StaticObjAbilityRecords.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/StaticObjLoader.h"

namespace {

// A whole-number setting keeps the argument's integer part.
template <class T>
void Take(T& setting, float argument)
{
    setting = static_cast<T>(argument);
}

// A new record whose settings take the line's arguments from 4 on, in the order given.
template <class Record, class... Settings>
Record* Read(lua_State* L, Settings... settings)
{
    auto* record = new Record();
    int index = 4;
    (Take(record->*settings, solNumber(L, index++)), ...);
    return record;
}

}  // namespace

namespace AbilityRecords {

GuardCommandStaticInfo* guard(lua_State* L)
{
    using R = GuardCommandStaticInfo;
    return Read<R>(L, &R::m_guardRange, &R::m_guardDistance);
}

CaptureCommandStaticInfo* capture(lua_State* L) { return Read<CaptureCommandStaticInfo>(L, &CaptureCommandStaticInfo::m_latchOffset); }

SalvageCommandStaticInfo* salvage(lua_State* L)
{
    return Read<SalvageCommandStaticInfo>(L, &SalvageCommandStaticInfo::m_approachDistance);
}

HyperSpaceCommandStaticInfo* hyperspace(lua_State* L)
{
    using R = HyperSpaceCommandStaticInfo;
    return Read<R>(L, &R::m_costFactor, &R::m_minCost, &R::m_maxCost, &R::m_recoveryTime, &R::m_transitTime);
}

FormHyperspaceGateCommandStaticInfo* formGate(lua_State* L)
{
    using R = FormHyperspaceGateCommandStaticInfo;
    return Read<R>(L, &R::m_approachDistance, &R::m_exitDistance, &R::m_setUpCost, &R::m_fareFactor);
}

HyperSpaceViaGateCommandStaticInfo* viaGate(lua_State* L)
{
    using R = HyperSpaceViaGateCommandStaticInfo;
    return Read<R>(L, &R::m_transitTime, &R::m_value, &R::m_abortDamageFraction);
}

}  // namespace AbilityRecords
