/*
 * Counts what happens in one game, in one record per player that holds a further record for each
 * ship type. The players and the event bus report to it while it is recording; a start at time 0
 * also takes in the roster and the squadrons already owned, whereas a resume only attaches the
 * observers again. Once stopped it ignores further starts but can still be read, so a new game
 * needs a new object. Lookups for a player without a record give a scratch record, which lets the
 * callbacks add to their result without a check.
 */
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Stats/StatCounting.h"

#include <algorithm>

#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace {

int32_t ResearchAvailable(const Player* player)
{
    // Both sizes are made signed before the subtraction, so it cannot wrap around. With 120 items,
    // 15 of them restricted, the answer is 105.
    const ResearchManager& research = player->m_ResearchManager;
    return static_cast<int32_t>(research.getMasterResearchList().size()) -
           static_cast<int32_t>(research.getRestrictedResearch().size());
}

}  // namespace

const char* StatTypeName(uint32_t typeId)
{
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    // An unknown id gives an empty string and never null, so callers can print the result
    // directly.
    if (!std::binary_search(ids.begin(), ids.end(), typeId))
        return "";
    const char* name = Qv2Identify::GetEntStaticName(typeId);
    return name != nullptr ? name : "";
}

StatLoggingInternal::~StatLoggingInternal()
{
    // After RecordStop the list of observed players is already empty, and the forgetObserved below
    // has nothing left to do.
    if (m_recordingState == Recording)
        RecordStop(universe, false);
    forgetObserved();
}

// Players of a universe already gone are not touched: only those the running universe still holds
// are told.
void StatLoggingInternal::forgetObserved()
{
    for (const Player* player : m_observed) {
        bool live = false;
        // The remembered pointer is only compared here, not followed, until the running universe
        // proves to hold it. Without a universe no player counts as live.
        for (uint32_t i = 0; universe != nullptr && i < universe->getPlayerCount() && !live; ++i)
            live = universe->getPlayer(static_cast<int32_t>(i)) == player;
        if (live)
            player->RemoveObserver(this);
    }
    m_observed.clear();
}

void StatLoggingInternal::observeAll(const Universe* world, bool observe)
{
    if (world == nullptr)
        return;
    for (uint32_t index = 0; index < world->getPlayerCount(); ++index) {
        const Player* player = world->getPlayer(static_cast<int32_t>(index));
        if (player == nullptr)
            continue;
        if (observe) {
            player->AddObserver(this);
            if (std::find(m_observed.begin(), m_observed.end(), player) == m_observed.end())
                m_observed.push_back(player);
        }
    }
}

void StatLoggingInternal::RecordStart(const Universe* world)
{
    if (m_recordingState != Idle)
        return;
    // Must come before the state changes, because Resume also returns unless the store is idle.
    if (world != nullptr && world->getTotalTime() != 0.0f) {
        Resume(world);
        return;
    }
    m_recordingState = Recording;
    RecordInitial(world);
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->RegisterClient(this);
}

void StatLoggingInternal::Resume(const Universe* world)
{
    if (m_recordingState != Idle)
        return;
    m_recordingState = Recording;
    // The roster is not taken again: a store read from a save already has its player records, and
    // RecordInitial would append each player a second time.
    observeAll(world, true);
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->RegisterClient(this);
}

void StatLoggingInternal::RecordInitial(const Universe* world)
{
    m_game.state = 1;
    GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr) {
        m_game.levelTitle = StatLevelTitle(*settings);
        if (m_game.levelTitle.size() > 64)
            m_game.levelTitle.resize(64);
        m_game.localPlayerIndex = settings->GetLocalPlayerIndex();
    }
    if (world == nullptr)
        return;
    for (uint32_t index = 0; index < world->getPlayerCount(); ++index) {
        const Player* player = world->getPlayer(static_cast<int32_t>(index));
        const int32_t slot = settings != nullptr ? settings->getPlayerType(index) : 0;
        // A player skipped here gets no record, so anything counted for that index lands in the
        // spare record and is lost. Positions and indices can then differ: with only players 0 and
        // 2 recorded, position 1 holds player 2.
        if (player == nullptr || slot == 2 || slot == 3 || !player->m_playerAlive)
            continue;
        AddPlayer(player, world);
    }
}

void StatLoggingInternal::AddPlayer(const Player* player, const Universe*)
{
    if (!StatCounting::ValidPlayer(player))
        return;
    // Nothing looks for an existing record, so a player must be added only once; findPlayer would
    // never reach the second. `stat` stays valid below as long as m_players does not grow.
    m_players.emplace_back();
    PlayerStat& stat = m_players.back();
    stat.playerIndex = player->m_playerIndex;
    stat.name = player->m_name.substr(0, 32);
    stat.raceId = static_cast<int32_t>(player->m_raceID);
    stat.teamId = player->m_allies;
    if (SimHooks::session().playerLivery != nullptr) {
        std::string badge;
        SimHooks::session().playerLivery(player->m_teamColourHandle, stat.teamColour, stat.stripeColour, badge);
        stat.badge = badge.substr(0, 256);
    }
    stat.endState = Playing;
    stat.researchTotal = ResearchAvailable(player);
    // The starting resources count as gathered, scaled to 1024ths: 1000 units become 1024000. They
    // enter no source counter, so the total exceeds the sum of the four sources by this amount.
    stat.gatheredRUs += player->getNumResourceUnits() * StatCounting::kFixedOne;
    const uint32_t index = StatCounting::IndexOf(player);
    for (const Squadron* squadron : player->m_ownedSquadrons) {
        // Three squadrons of one type take `active` through 1, 2 and 3 and leave `maximum` at 3.
        // The reference must not outlive another GetStatShip call, which may move the records.
        ShipStat& type = GetStatShip(index, squadron->getShipTypeId());
        type.active += 1;
        type.maximum = std::max(type.maximum, type.active);
        OnSquadProduced(index, squadron);
    }
    player->AddObserver(this);
    if (std::find(m_observed.begin(), m_observed.end(), player) == m_observed.end())
        m_observed.push_back(player);
}

// Fractions are dropped, so 75.9 seconds are kept as 75; a null world sets 0.
void StatLoggingInternal::RecordFrame(const Universe* world) { m_game.totalDuration = StatCounting::GameSeconds(world); }

void StatLoggingInternal::RecordStop(const Universe*, bool gameOver)
{
    m_recordingState = Stopped;
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->UnregisterClient(this);
    m_game.state = gameOver ? 4 : 2;
    for (PlayerStat& stat : m_players) {
        // A player whose end was already decided keeps that end and its time.
        if (stat.endState != Playing)
            continue;
        stat.endState = gameOver ? PlayingAtGameOver : StoppedEarly;
        stat.timeKilled = 0;
    }
    forgetObserved();
}

StatLoggingInternal::PlayerStat* StatLoggingInternal::findPlayer(uint32_t player)
{
    for (PlayerStat& stat : m_players)
        if (static_cast<uint32_t>(stat.playerIndex) == player)
            return &stat;
    return nullptr;
}

bool StatLoggingInternal::HasPlayer(uint32_t player) const
{
    return const_cast<StatLoggingInternal*>(this)->findPlayer(player) != nullptr;
}

StatLoggingInternal::PlayerStat& StatLoggingInternal::GetStatPlayer(uint32_t player)
{
    if (PlayerStat* found = findPlayer(player))
        return *found;
    // Reset on each miss, so that what an earlier caller added to it does not show up in the next
    // answer.
    m_spare = PlayerStat();
    return m_spare;
}

const StatLoggingInternal::PlayerStat& StatLoggingInternal::GetStatPlayer(uint32_t player) const
{
    static const PlayerStat kNone;
    const PlayerStat* found = const_cast<StatLoggingInternal*>(this)->findPlayer(player);
    return found != nullptr ? *found : kNone;
}

StatLoggingInternal::ShipStat& StatLoggingInternal::GetStatShip(uint32_t player, uint32_t type)
{
    PlayerStat* stat = findPlayer(player);
    if (stat == nullptr) {
        m_spareShip = ShipStat();
        return m_spareShip;
    }
    for (ShipStat& ship : stat->ships)
        if (static_cast<uint32_t>(ship.typeId) == type)
            return ship;
    // Records stand in the order in which types were first asked for. Growing the list may move
    // it, which ends references to the player's other ship records.
    stat->ships.emplace_back();
    stat->ships.back().typeId = static_cast<int32_t>(type);
    return stat->ships.back();
}

const StatLoggingInternal::ShipStat* StatLoggingInternal::GetStatShip(uint32_t player, uint32_t type) const
{
    const PlayerStat* stat = const_cast<StatLoggingInternal*>(this)->findPlayer(player);
    if (stat == nullptr)
        return nullptr;
    for (const ShipStat& ship : stat->ships)
        if (static_cast<uint32_t>(ship.typeId) == type)
            return &ship;
    return nullptr;
}

uint32_t StatLoggingInternal::GetNumStatShips(uint32_t player) const
{
    return static_cast<uint32_t>(GetStatPlayer(player).ships.size());
}

uint32_t StatLoggingInternal::GetStatShipID(uint32_t player, uint32_t n) const
{
    const PlayerStat& stat = GetStatPlayer(player);
    return n < stat.ships.size() ? static_cast<uint32_t>(stat.ships[n].typeId) : 0;
}

void StatLoggingInternal::AddTech(const Player* player, const ResearchData& item)
{
    if (!StatCounting::ValidPlayer(player))
        return;
    PlayerStat& stat = GetStatPlayer(StatCounting::IndexOf(player));
    // Worked out afresh each time, so a change in the restricted list since the last item is taken
    // in.
    stat.researchTotal = ResearchAvailable(player);
    stat.researchCount += 1;
    stat.researchRUValue += item.m_nCost;
}

void StatLoggingInternal::OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type)
{
    if (!StatCounting::ValidPlayer(player))
        return;
    PlayerStat& stat = GetStatPlayer(StatCounting::IndexOf(player));
    // In 1024ths: 2.5 units arrive as 2560, and the facade's queries shift them back to whole
    // units.
    const int32_t raw = amount.Raw();
    switch (type) {
    case PRT_Gift:
        // A gift is kept out of gatheredRUs, which the four harvesting and salvage kinds below
        // raise together with their own counter. Other kinds are not counted.
        stat.tributeReceived += raw;
        return;
    case PRT_Harvest:
        stat.gatheredRUs += raw;
        stat.gatheredRUAsteroid += raw;
        return;
    case PRT_DustCloud:
        stat.gatheredRUs += raw;
        stat.gatheredRUDustCloud += raw;
        return;
    case PRT_Salvage:
        stat.gatheredRUs += raw;
        stat.gatheredRUSalvage += raw;
        return;
    case PRT_Nebula:
        stat.gatheredRUs += raw;
        stat.gatheredRUNebula += raw;
        return;
    default:
        return;
    }
}

// No kind comes with the amount, so whatever lowers a player's resources through this call counts
// as spent.
void StatLoggingInternal::OnDecResource(const Player* player, const QV2_Fixed<10>& amount)
{
    if (StatCounting::ValidPlayer(player))
        GetStatPlayer(StatCounting::IndexOf(player)).spentRUs += amount.Raw();
}
