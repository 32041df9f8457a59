/*
 * Answers the AI script's questions about players by turning a selector into a list of players and
 * folding one number per player into a single result. The constructor publishes the selector and
 * mode constants to the script's Lua state and binds the queries to this object, so script calls
 * land directly in the methods below. Most numeric queries pass a small per-player function to
 * Aggregate, which gets its players from Select. Nothing is cached here: each call reads the
 * universe, the classifier or the fleet command afresh.
 */
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"

#include <algorithm>
#include <limits>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Selectors below this are player indices. It equals player_ally, the lowest mask bit, so an index
// and a mask can't be confused; raising one means moving the other.
constexpr int32_t kMaxPlayers = 8;

}  // namespace

CpuPlayerQuery::CpuPlayerQuery(CpuCommon& common) : m_common(common)
{
    // The names set here are the ones scripts pass back as selector and mode, so their values must
    // stay in step with the enums that Select and Aggregate test.
    LuaConfig* L = common.lua;
    L->SetNumber("player_enemy", player_enemy);
    L->SetNumber("player_ally", player_ally);
    L->SetNumber("player_all", player_all);
    L->SetNumber("player_min", player_min);
    L->SetNumber("player_max", player_max);
    L->SetNumber("player_total", player_total);
    using LuaBinding::Bind;
    using M = CpuPlayerQuery;
    // Each binding holds this object's address, so the handles are kept as long as the object
    // lives.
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
    BindOwnQueries(L);
}

CpuPlayerQuery::~CpuPlayerQuery()
{
    // Releases the bindings in reverse order of creation, which a plain vector destruction does
    // not promise.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

// Null for an index outside the universe's player list, or when there is no universe. The negative
// test must come before the cast, which would turn -1 into a huge unsigned number.
const Player* CpuPlayerQuery::PlayerAt(int32_t index) const
{
    if (universe == nullptr || index < 0 || static_cast<uint32_t>(index) >= universe->getPlayerCount())
        return nullptr;
    return universe->getPlayer(index);
}

std::vector<const Player*> CpuPlayerQuery::Select(int32_t selector) const
{
    std::vector<const Player*> chosen;
    if (selector < 0 || universe == nullptr)
        return chosen;
    if (selector < kMaxPlayers) {
        if (const Player* player = PlayerAt(selector))
            chosen.push_back(player);
        return chosen;
    }
    // From here the selector is a mask. With 8 only allied players pass, with 16 only the others,
    // with 24 both; 32 has neither bit set and so passes everybody. Dead players are not filtered
    // out.
    const int32_t self = m_common.playerIndex();
    const bool allies = (selector & player_ally) != 0;
    const bool enemies = (selector & player_enemy) != 0;
    for (uint32_t i = 0; i < universe->getPlayerCount(); ++i) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(i));
        if (player == nullptr)
            continue;
        const bool allied = Alliance::isAllied(self, static_cast<int32_t>(i));
        if ((!allies && !enemies) || (allies && allied) || (enemies && !allied))
            chosen.push_back(player);
    }
    return chosen;
}

// Folds value(player) over the selected players. An empty selection gives 0 for the total, the
// lowest int32 for the maximum and the highest int32 for the minimum, so a script comparing
// results has to allow for those extremes.
template <class Value>
int32_t CpuPlayerQuery::Aggregate(int32_t selector, int32_t mode, Value value) const
{
    const std::vector<const Player*> players = Select(selector);
    if (mode == player_total) {
        // Summed unsigned because signed overflow is undefined; negative values still add up
        // correctly, e.g. 5 and -8 give -3.
        uint32_t sum = 0;
        for (const Player* player : players)
            sum += static_cast<uint32_t>(value(*player));
        return static_cast<int32_t>(sum);
    }
    if (mode == player_max) {
        int32_t best = std::numeric_limits<int32_t>::min();
        for (const Player* player : players)
            best = std::max(best, static_cast<int32_t>(value(*player)));
        return best;
    }
    // Any mode other than total and max ends up here, unknown numbers included.
    int32_t least = std::numeric_limits<int32_t>::max();
    for (const Player* player : players)
        least = std::min(least, static_cast<int32_t>(value(*player)));
    return least;
}

int32_t CpuPlayerQuery::PlayersTotal() const
{
    return universe != nullptr ? static_cast<int32_t>(universe->getPlayerCount()) : 0;
}

int32_t CpuPlayerQuery::PlayersAlive(int32_t selector) const
{
    int32_t alive = 0;
    for (const Player* player : Select(selector))
        alive += player->m_playerAlive ? 1 : 0;
    return alive;
}

int32_t CpuPlayerQuery::PlayersPopulation(int32_t selector, int32_t mode) const
{
    return Aggregate(selector, mode, [](const Player& p) {
        return static_cast<int32_t>(p.m_ownedSquadrons.size() + p.m_sleepingSquadrons.size());
    });
}

// Sleeping squadrons count as well. With 12 owned, 3 sleeping and 5 active in the non-threat
// class, the player's value is 12 + 3 - 5 = 10.
int32_t CpuPlayerQuery::PlayersMilitaryPopulation(int32_t selector, int32_t mode) const
{
    return Aggregate(selector, mode, [this](const Player& p) {
        const int32_t all = static_cast<int32_t>(p.m_ownedSquadrons.size() + p.m_sleepingSquadrons.size());
        return all - static_cast<int32_t>(m_common.classifier->numActiveOfClass(p.m_playerIndex, CpuClassifier::eNonThreat));
    });
}

int32_t CpuPlayerQuery::PlayersUnitTypeCount(int32_t selector, int32_t mode, int32_t cls) const
{
    return Aggregate(selector, mode, [this, cls](const Player& p) {
        return static_cast<int32_t>(m_common.classifier->numActiveOfClass(p.m_playerIndex, cls));
    });
}

// The member pointer picks which field of the player's counter value is folded, so the six
// fighter, corvette and frigate queries differ only in that argument.
int32_t CpuPlayerQuery::Military(int32_t selector, int32_t mode, int32_t CounterValue::*field) const
{
    return Aggregate(selector, mode, [this, field](const Player& p) {
        return m_common.fleetCommand->GetPlayerCounterValue(p.m_playerIndex).*field;
    });
}

int32_t CpuPlayerQuery::PlayersMilitary_Fighter(int32_t s, int32_t m) const { return Military(s, m, &CounterValue::fighter); }
int32_t CpuPlayerQuery::PlayersMilitary_Corvette(int32_t s, int32_t m) const { return Military(s, m, &CounterValue::corvette); }
int32_t CpuPlayerQuery::PlayersMilitary_Frigate(int32_t s, int32_t m) const { return Military(s, m, &CounterValue::frigate); }
int32_t CpuPlayerQuery::PlayersMilitary_AntiFighter(int32_t s, int32_t m) const
{
    return Military(s, m, &CounterValue::antiFighter);
}
int32_t CpuPlayerQuery::PlayersMilitary_AntiCorvette(int32_t s, int32_t m) const
{
    return Military(s, m, &CounterValue::antiCorvette);
}
int32_t CpuPlayerQuery::PlayersMilitary_AntiFrigate(int32_t s, int32_t m) const
{
    return Military(s, m, &CounterValue::antiFrigate);
}

int32_t CpuPlayerQuery::PlayersMilitary_Total(int32_t selector, int32_t mode) const
{
    return Aggregate(selector, mode, [this](const Player& p) {
        return CounterThreat(m_common.fleetCommand->GetPlayerCounterValue(p.m_playerIndex));
    });
}

// Our own counter value is fetched once and compared with each selected player in turn. The total
// is therefore a sum of separate advantages, not the advantage over the players' combined
// strength.
int32_t CpuPlayerQuery::PlayersMilitary_Threat(int32_t selector, int32_t mode) const
{
    const CounterValue own = m_common.fleetCommand->GetPlayerCounterValue(m_common.playerIndex());
    return Aggregate(selector, mode, [this, &own](const Player& p) {
        return CounterAdvantage(own, m_common.fleetCommand->GetPlayerCounterValue(p.m_playerIndex));
    });
}

// Takes a plain index, not a selector mask. The range check runs first, so an index without a
// player answers false and never reaches the alliance lookup.
bool CpuPlayerQuery::Player_IsEnemy(int32_t index) const
{
    return PlayerAt(index) != nullptr && !Alliance::isAllied(m_common.playerIndex(), index);
}

int32_t CpuPlayerQuery::Player_Self() const { return m_common.playerIndex(); }

