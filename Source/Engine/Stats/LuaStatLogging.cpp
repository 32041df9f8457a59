/*
 * Binds script functions whose names begin "Stats_" to the queries of StatLogging. A bound
 * function looks the facade up when it is called, so a binding made before the facade exists, or
 * kept after it is deleted, answers 0 or does nothing. The single library object enters itself in
 * the library manager on request and leaves it on destruction; Register and DeRegister then fill
 * and clear one script state at a time.
 */
#include "Source/Engine/Stats/LuaStatLogging.h"

#include "Source/Engine/Stats/StatLogging.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The query is a template argument, so each instantiation is an ordinary function with its own
// address, and Bind needs no object or captured state.
template <int32_t (StatLogging::*Query)(unsigned int) const>
int PerPlayer(unsigned int player)
{
    const StatLogging* stats = StatLogging::Instance();
    return stats != nullptr ? (stats->*Query)(player) : 0;
}

template <int32_t (StatLogging::*Query)(unsigned int, unsigned long) const>
int PerType(unsigned int player, unsigned int type)
{
    const StatLogging* stats = StatLogging::Instance();
    return stats != nullptr ? (stats->*Query)(player, type) : 0;
}

int Stats_TotalDuration()
{
    const StatLogging* stats = StatLogging::Instance();
    return stats != nullptr ? stats->TotalDuration() : 0;
}

int Stats_PlayerCount()
{
    const StatLogging* stats = StatLogging::Instance();
    return stats != nullptr ? static_cast<int>(stats->PlayerCount()) : 0;
}

// `n` is a position in the store's player list, not a player index. Past the end the answer is 0,
// which can also be a real index, so a script should keep `n` below Stats_PlayerCount().
int Stats_PlayerAt(unsigned int n)
{
    const StatLogging* stats = StatLogging::Instance();
    return stats != nullptr ? static_cast<int>(stats->PlayerAt(n)) : 0;
}

void Stats_DumpFramesToDisk(const char* name)
{
    if (StatLogging* stats = StatLogging::Instance())
        stats->DumpFramesToDisk(name);
}

}  // namespace

LuaStatLoggingLib& LuaStatLoggingLib::instance()
{
    static LuaStatLoggingLib library;
    return library;
}

void LuaStatLoggingLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(LUALIB_STATLOGGING) == nullptr)
        LuaLibMan::AddLibrary(LUALIB_STATLOGGING, &instance());
}

LuaStatLoggingLib::~LuaStatLoggingLib()
{
    // The name may belong to another library, since EnsureRegistered leaves an existing entry
    // alone; only this object's own entry is taken out.
    if (LuaLibMan::GetLibrary(LUALIB_STATLOGGING) == this)
        LuaLibMan::RemLibrary(LUALIB_STATLOGGING, this);
}

bool LuaStatLoggingLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
#define QV_BIND(name, usage, fn) StoreLuaBindingObj(state, Bind(&state, name, usage, fn))
// The script name is made from the method name: QV_PLAYER(TotalKills) binds "Stats_TotalKills"
// with the usage text "Stats_TotalKills(player)". Renaming the method therefore renames the
// function that scripts call.
#define QV_PLAYER(Name) QV_BIND("Stats_" #Name, "Stats_" #Name "(player)", &PerPlayer<&StatLogging::Name>)
#define QV_TYPE(Name) QV_BIND("Stats_" #Name, "Stats_" #Name "(player, type)", &PerType<&StatLogging::Name>)
    QV_BIND("Stats_TotalDuration", "Stats_TotalDuration()", &Stats_TotalDuration);
    QV_BIND("Stats_PlayerCount", "Stats_PlayerCount()", &Stats_PlayerCount);
    QV_BIND("Stats_PlayerAt", "Stats_PlayerAt(n)", &Stats_PlayerAt);
    QV_BIND("Stats_DumpFramesToDisk", "Stats_DumpFramesToDisk(name)", &Stats_DumpFramesToDisk);
    QV_PLAYER(ResearchTotal);
    QV_PLAYER(ResearchCount);
    QV_PLAYER(ResearchRUValue);
    QV_PLAYER(EnemyShipsCaptured);
    QV_PLAYER(OwnShipsCaptured);
    QV_PLAYER(TotalKills);
    QV_PLAYER(TotalLosses);
    QV_PLAYER(TimeKilled);
    QV_PLAYER(SpentRUs);
    QV_PLAYER(GatheredRUs);
    QV_PLAYER(GatheredRUAsteroid);
    QV_PLAYER(GatheredRUDustCloud);
    QV_PLAYER(GatheredRUNebula);
    QV_PLAYER(GatheredRUSalvage);
    QV_PLAYER(TributeReceived);
    QV_PLAYER(TributeDonated);
    QV_PLAYER(TotalShipsBuilt);
    QV_PLAYER(BuildShipsBuilt);
    QV_PLAYER(HarvestersBuilt);
    QV_PLAYER(SubsystemsBuilt);
    QV_PLAYER(EnemyShipsCapturedInRUs);
    QV_PLAYER(OwnShipsCapturedInRUs);
    QV_PLAYER(TotalKillsInRUs);
    QV_PLAYER(TotalLossesInRUs);
    QV_PLAYER(TotalSquadKillsInRUs);
    QV_PLAYER(TotalSquadLossesInRUs);
    QV_PLAYER(TotalShipsBuiltInRUs);
    QV_PLAYER(BuildShipsBuiltInRUs);
    QV_PLAYER(HarvestersBuiltInRUs);
    QV_PLAYER(SubsystemsBuiltInRUs);
    QV_TYPE(ShipsCreated);
    QV_TYPE(ShipsLost);
    QV_TYPE(ShipsFirstBuilt);
    QV_TYPE(ShipsCaptured);
    QV_TYPE(SquadronsActive);
    QV_TYPE(SquadronsQueued);
    QV_TYPE(SquadronsMax);
    QV_TYPE(ShipsCreatedInRUs);
    QV_TYPE(ShipsLostInRUs);
    QV_TYPE(ShipsCapturedInRUs);
#undef QV_TYPE
#undef QV_PLAYER
#undef QV_BIND
    return true;
}

void LuaStatLoggingLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
