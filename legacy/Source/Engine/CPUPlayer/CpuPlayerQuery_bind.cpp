// The queries the script is given: the player counts and military values, and the numbers that
// select players. This edition has no race, rules or object-tag queries.
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

CpuPlayerQuery::CpuPlayerQuery(CpuCommon& common) : m_common(common)
{
    LuaConfig* L = common.lua;
    L->SetNumber("player_enemy", player_enemy);
    L->SetNumber("player_ally", player_ally);
    L->SetNumber("player_all", player_all);
    L->SetNumber("player_min", player_min);
    L->SetNumber("player_max", player_max);
    L->SetNumber("player_total", player_total);
    using LuaBinding::Bind;
    using M = CpuPlayerQuery;
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "PlayersTotal", "PlayersTotal()", this, &M::PlayersTotal));
    keep(Bind(L, "PlayersAlive", "PlayersAlive(selector)", this, &M::PlayersAlive));
    keep(Bind(L, "PlayersPopulation", "PlayersPopulation(selector, mode)", this, &M::PlayersPopulation));
    keep(Bind(L, "PlayersMilitaryPopulation", "PlayersMilitaryPopulation(selector, mode)", this,
              &M::PlayersMilitaryPopulation));
    keep(Bind(L, "PlayersUnitTypeCount", "PlayersUnitTypeCount(selector, mode, class)", this, &M::PlayersUnitTypeCount));
    keep(Bind(L, "PlayersMilitary_Fighter", "PlayersMilitary_Fighter(selector, mode)", this, &M::PlayersMilitary_Fighter));
    keep(Bind(L, "PlayersMilitary_Corvette", "PlayersMilitary_Corvette(selector, mode)", this,
              &M::PlayersMilitary_Corvette));
    keep(Bind(L, "PlayersMilitary_Frigate", "PlayersMilitary_Frigate(selector, mode)", this, &M::PlayersMilitary_Frigate));
    keep(Bind(L, "PlayersMilitary_Total", "PlayersMilitary_Total(selector, mode)", this, &M::PlayersMilitary_Total));
    keep(Bind(L, "PlayersMilitary_Threat", "PlayersMilitary_Threat(selector, mode)", this, &M::PlayersMilitary_Threat));
    keep(Bind(L, "PlayersMilitary_AntiFighter", "PlayersMilitary_AntiFighter(selector, mode)", this,
              &M::PlayersMilitary_AntiFighter));
    keep(Bind(L, "PlayersMilitary_AntiCorvette", "PlayersMilitary_AntiCorvette(selector, mode)", this,
              &M::PlayersMilitary_AntiCorvette));
    keep(Bind(L, "PlayersMilitary_AntiFrigate", "PlayersMilitary_AntiFrigate(selector, mode)", this,
              &M::PlayersMilitary_AntiFrigate));
    keep(Bind(L, "Player_IsEnemy", "Player_IsEnemy(playerIndex)", this, &M::Player_IsEnemy));
    keep(Bind(L, "Player_Self", "Player_Self()", this, &M::Player_Self));
}
