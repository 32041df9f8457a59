/*
 * Owns the statistics store of the current game and stands between it and everything that asks for
 * numbers. The recording calls create, replace or forward to the store, while the queries go
 * through two private lookups, one for a player and one for a player's ship type, and turn a
 * missing result into 0 or an empty value. A save writes the store as one chunk with a fixed field
 * order and fixed-size text fields. A restore reads the same order into a second store and swaps
 * it in at the end, so the writing and reading halves must change together.
 */
#include "Source/Engine/Stats/StatLogging.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/DumpStats.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

StatLogging* StatLogging::s_instance = nullptr;

namespace {

using PlayerStat = StatLoggingInternal::PlayerStat;
using ShipStat = StatLoggingInternal::ShipStat;

// 64 characters and a closing zero.
constexpr uint32_t kTitleUnits = 65;
// Here a full 32-character name leaves no room for a closing zero, so WriteUnits and ReadUnits
// treat this length differently from the title.
constexpr uint32_t kNameUnits = 32;
constexpr uint32_t kBadgeBytes = 257;
// 257 badge bytes, 3 bytes of padding and 8 floats of 4 bytes: 257 + 3 + 32 = 292.
constexpr uint32_t kLiveryBytes = 292;
constexpr uint32_t kTypeNameBytes = 1024;
// The least a player block and a ship block take in the stream.
constexpr uint32_t kPlayerBlockBytes = 4 * 37 + kLiveryBytes + kNameUnits * 2;
// 1024 + 44 = 1068 bytes, the 11 being the entries of ShipCounters. The 37 integers of a player
// block are 3 written singly, 23 leading, 10 trailing and the ship count. A counter added to one
// of the lists must be added to these sums, because the restore checks its record counts against
// them.
constexpr uint32_t kShipBlockBytes = kTypeNameBytes + 11 * 4;

// Whether the id names one registered static, asked without the registry's report on unknown ids.
bool NamesOneStatic(uint32_t id)
{
    // The list is fetched anew on each call, and the binary search needs it in ascending order.
    // GetStatic is reached only for an id found in the list.
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    return std::binary_search(ids.begin(), ids.end(), id) && Qv2Identify::GetStatic(id) != nullptr;
}

void WriteInt(SaveStream* s, int32_t value) { s->writeEntry(&value, 4); }

int32_t ReadInt(SaveStream* s)
{
    // The 0 stands if the read delivers nothing.
    int32_t value = 0;
    s->readEntry(&value, 4);
    return value;
}

// Writes exactly `units` 16-bit units, filling the rest with zeros. The bound keeps the last unit
// zero except for the name field: with 65 units at most 64 characters are copied, with 32 units
// all 32 may be. The exception is tied to the length 32, so another field of that length would
// also go without a closing zero.
void WriteUnits(SaveStream* s, const std::wstring& text, uint32_t units)
{
    std::vector<uint16_t> out(units, 0);
    for (uint32_t i = 0; i < text.size() && i + 1 < units + (units == kNameUnits ? 1 : 0); ++i)
        out[i] = static_cast<uint16_t>(text[i]);
    s->writeEntry(out.data(), units * 2);
}

// Always takes the whole field from the stream, however short the text, so that the next field
// starts at the right place. The text ends at the first zero unit or after `keep` characters,
// whichever comes first.
std::wstring ReadUnits(SaveStream* s, uint32_t units, uint32_t keep)
{
    std::vector<uint16_t> in(units, 0);
    s->readEntry(in.data(), units * 2);
    std::wstring text;
    for (uint32_t i = 0; i < units && i < keep && in[i] != 0; ++i)
        text.push_back(static_cast<wchar_t>(in[i]));
    return text;
}

void WriteLivery(SaveStream* s, const PlayerStat& p)
{
    // Zeroed first, so that the bytes after the badge and the padding are the same in every save;
    // peers compare the deterministic form.
    uint8_t block[kLiveryBytes] = {};
    std::memcpy(block, p.badge.data(), std::min<size_t>(p.badge.size(), kBadgeBytes - 1));
    const float colours[8] = {p.stripeColour.x, p.stripeColour.y, p.stripeColour.z, p.stripeColour.w,
                              p.teamColour.x,   p.teamColour.y,   p.teamColour.z,   p.teamColour.w};
    // The colours start at byte 260 and end at 292, the stripe colour before the team colour.
    // ReadLivery takes them apart in the same order.
    std::memcpy(block + kBadgeBytes + 3, colours, sizeof(colours));
    s->writeEntry(block, kLiveryBytes);
}

void ReadLivery(SaveStream* s, PlayerStat& p)
{
    uint8_t block[kLiveryBytes] = {};
    s->readEntry(block, kLiveryBytes);
    // Ends the text inside the badge area even if the stored bytes hold no zero; otherwise the
    // string would run on into the colours.
    block[kBadgeBytes - 1] = 0;
    p.badge = reinterpret_cast<const char*>(block);
    float colours[8];
    std::memcpy(colours, block + kBadgeBytes + 3, sizeof(colours));
    p.stripeColour = vector4(colours[0], colours[1], colours[2], colours[3]);
    p.teamColour = vector4(colours[4], colours[5], colours[6], colours[7]);
}

// The player block's integers before the livery, in their saved order.
template <class P>
auto LeadingCounters(P& p)
{
    // One list serves both directions: a const player gives pointers to const for writing, a plain
    // one gives writable pointers for reading, so the two orders cannot drift apart. Moving an
    // entry changes the saved form and makes older saves read into the wrong counters.
    return std::array<decltype(&p.totalKills), 23>{
        &p.totalKills,     &p.totalLosses,        &p.squadKills,          &p.squadLosses,        &p.spentRUs,
        &p.gatheredRUs,    &p.gatheredRUAsteroid, &p.gatheredRUDustCloud, &p.gatheredRUNebula,   &p.gatheredRUSalvage,
        &p.tributeDonated, &p.tributeReceived,    &p.researchTotal,       &p.researchCount,      &p.researchRUValue,
        &p.enemyShipsCaptured, &p.ownShipsCaptured, &p.shipsBuilt,       &p.subsystemsBuilt,    &p.harvestersBuilt,
        &p.buildShipsBuilt, &p.raceId,            &p.teamId};
}

// The player block's integers after the livery.
template <class P>
auto TrailingCounters(P& p)
{
    return std::array<decltype(&p.killsInRUs), 10>{
        &p.killsInRUs,           &p.lossesInRUs,           &p.squadKillsInRUs,     &p.squadLossesInRUs,
        &p.enemyShipsCapturedInRUs, &p.ownShipsCapturedInRUs, &p.shipsBuiltInRUs, &p.subsystemsBuiltInRUs,
        &p.harvestersBuiltInRUs, &p.buildShipsBuiltInRUs};
}

template <class S>
auto ShipCounters(S& ship)
{
    return std::array<decltype(&ship.typeId), 11>{&ship.typeId,  &ship.created,  &ship.lost,    &ship.firstBuilt,
                                                  &ship.captured, &ship.active,  &ship.queued,  &ship.maximum,
                                                  &ship.createdInRUs, &ship.lostInRUs, &ship.capturedInRUs};
}

struct StatLoggingSaveAccess {
    static const SaveData rows[1];
};

}  // namespace

// The single row passes the address of m_internal as the untyped `member`, and both callbacks cast
// it back to the unique_ptr. A change to the field's type must be made in those casts as well.
constexpr SaveData StatLoggingSaveAccess::rows[1] = {
    SaveRow::Custom("m_internal", QV_SAVE_OFFSET(StatLogging, m_internal), &StatLogging::saveStatsInternal,
                    &StatLogging::restoreStatsInternal, SDF_Determ),
};

bool StatLogging::Initialize()
{
    // A repeated call keeps the object and its store; Restore relies on this and calls it without
    // asking first.
    if (s_instance == nullptr)
        s_instance = new StatLogging();
    return true;
}

bool StatLogging::Shutdown()
{
    // The store goes with the facade, and a store still recording stops itself in its destructor,
    // leaving the event bus and the players it observes.
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// stand-in: none
void StatLogging::RecordStart(const Universe* world)
{
    StandIn::record("StatLogging::RecordStart");
    // Once time has moved, an existing store decides for itself and ignores the call unless idle:
    // at time 12.5 a stopped store keeps its numbers. A null world does not pass this test and so
    // leads to a new store.
    if (m_internal != nullptr && world != nullptr && world->getTotalTime() != 0.0f) {
        m_internal->RecordStart(world);
        return;
    }
    // The assignment destroys the previous store, which detaches itself if it was still recording.
    // Only then does the new one start and register.
    m_internal = std::make_unique<StatLoggingInternal>();
    m_internal->RecordStart(world);
}

// stand-in: none
void StatLogging::ResumeRecording(const Universe* world)
{
    StandIn::record("StatLogging::ResumeRecording");
    if (m_internal == nullptr) {
        m_internal = std::make_unique<StatLoggingInternal>();
        // If the universe's time is past 0, the store turns this into a Resume of its own: it
        // observes the players but takes no starting roster.
        m_internal->RecordStart(world);
        return;
    }
    m_internal->Resume(world);
}

// stand-in: none
void StatLogging::RecordStop(const Universe* world, bool gameOver)
{
    StandIn::record("StatLogging::RecordStop");
    // The first stop is final. A game that ended by game over (state 4) would otherwise be marked
    // as left (state 2) by a later stop when the game is torn down.
    if (m_internal != nullptr && m_internal->recordingState() == StatLoggingInternal::Recording)
        m_internal->RecordStop(world, gameOver);
}

// stand-in: none
void StatLogging::RecordFrame(const Universe* world)
{
    StandIn::record("StatLogging::RecordFrame");
    if (m_internal != nullptr)
        m_internal->RecordFrame(world);
}

// Null means only that there is no store. For an unknown index the store hands out its spare
// record, freshly reset, so the query reads default values. That record is shared and is reset by
// the next failed lookup, so the pointer should be used at once.
const PlayerStat* StatLogging::player(unsigned int index) const
{
    return m_internal != nullptr ? &m_internal->GetStatPlayer(index) : nullptr;
}

// Both checks must come before GetStatShip, because the overload called here appends a record when
// the player has none for the type. Without them a query with a made-up id would lengthen the list
// that is later saved. The append can also move the player's other ship records, so the pointer
// should not be kept across another lookup.
const ShipStat* StatLogging::ship(unsigned int player, unsigned long type) const
{
    const uint32_t id = static_cast<uint32_t>(type);
    if (m_internal == nullptr || !m_internal->HasPlayer(player) || !NamesOneStatic(id))
        return nullptr;
    return &m_internal->GetStatShip(player, id);
}

int32_t StatLogging::TotalDuration() const { return m_internal ? m_internal->GetStatGame().totalDuration : 0; }
std::wstring StatLogging::LevelName() const { return m_internal ? m_internal->GetStatGame().levelTitle : L""; }
int32_t StatLogging::LocalPlayerIndex() const { return m_internal ? m_internal->GetStatGame().localPlayerIndex : 0; }
int32_t StatLogging::FirstCombatTime() const { return m_internal ? m_internal->GetStatGame().firstCombatTime : 0; }
uint32_t StatLogging::PlayerCount() const
{
    return m_internal ? static_cast<uint32_t>(m_internal->players().size()) : 0;
}
uint32_t StatLogging::PlayerAt(unsigned long n) const
{
    if (m_internal == nullptr || n >= m_internal->players().size())
        return 0;
    return static_cast<uint32_t>(m_internal->players()[n].playerIndex);
}
std::wstring StatLogging::PlayerName(unsigned int index) const
{
    const PlayerStat* p = player(index);
    return p != nullptr ? p->name : L"";
}
void StatLogging::PlayerBadgeInfo(unsigned int index, vector4& team, vector4& stripe, std::string& badge) const
{
    // Without a store the three outputs keep whatever the caller put in them.
    if (const PlayerStat* p = player(index)) {
        team = p->teamColour;
        stripe = p->stripeColour;
        badge = p->badge;
    }
}

#define QV_STAT_PLAYER_QUERY(Name, field)                                                                             \
    int32_t StatLogging::Name(unsigned int index) const                                                               \
    {                                                                                                                 \
        const PlayerStat* p = player(index);                                                                          \
        return p != nullptr ? p->field : 0;                                                                           \
    }
// For counters kept in 1024ths. The shift drops the fraction: a raw 2560 is 2.5 units and is
// answered as 2.
#define QV_STAT_UNITS_QUERY(Name, field)                                                                              \
    int32_t StatLogging::Name(unsigned int index) const                                                               \
    {                                                                                                                 \
        const PlayerStat* p = player(index);                                                                          \
        return p != nullptr ? p->field >> 10 : 0;                                                                    \
    }
#define QV_STAT_SHIP_QUERY(Name, field)                                                                               \
    int32_t StatLogging::Name(unsigned int index, unsigned long type) const                                           \
    {                                                                                                                 \
        const ShipStat* s = ship(index, type);                                                                        \
        return s != nullptr ? s->field : 0;                                                                           \
    }

// The choice of macro states a field's scale. spentRUs, the gathered counters and the tributes
// hold raw fixed-point amounts and need the shift; researchRUValue adds up item costs unscaled and
// must not have it. The wrong macro gives a result off by a factor of 1024.
QV_STAT_PLAYER_QUERY(PlayerTeamID, teamId)
QV_STAT_PLAYER_QUERY(PlayerRaceID, raceId)
QV_STAT_PLAYER_QUERY(ResearchTotal, researchTotal)
QV_STAT_PLAYER_QUERY(ResearchCount, researchCount)
QV_STAT_PLAYER_QUERY(ResearchRUValue, researchRUValue)
QV_STAT_PLAYER_QUERY(EnemyShipsCaptured, enemyShipsCaptured)
QV_STAT_PLAYER_QUERY(EnemyShipsCapturedInRUs, enemyShipsCapturedInRUs)
QV_STAT_PLAYER_QUERY(OwnShipsCaptured, ownShipsCaptured)
QV_STAT_PLAYER_QUERY(OwnShipsCapturedInRUs, ownShipsCapturedInRUs)
QV_STAT_PLAYER_QUERY(TotalKills, totalKills)
QV_STAT_PLAYER_QUERY(TotalKillsInRUs, killsInRUs)
QV_STAT_PLAYER_QUERY(TotalLosses, totalLosses)
QV_STAT_PLAYER_QUERY(TotalLossesInRUs, lossesInRUs)
QV_STAT_PLAYER_QUERY(TotalSquadKills, squadKills)
QV_STAT_PLAYER_QUERY(TotalSquadKillsInRUs, squadKillsInRUs)
QV_STAT_PLAYER_QUERY(TotalSquadLosses, squadLosses)
QV_STAT_PLAYER_QUERY(TotalSquadLossesInRUs, squadLossesInRUs)
QV_STAT_PLAYER_QUERY(TimeKilled, timeKilled)
QV_STAT_UNITS_QUERY(SpentRUs, spentRUs)
QV_STAT_UNITS_QUERY(GatheredRUs, gatheredRUs)
QV_STAT_UNITS_QUERY(GatheredRUAsteroid, gatheredRUAsteroid)
QV_STAT_UNITS_QUERY(GatheredRUDustCloud, gatheredRUDustCloud)
QV_STAT_UNITS_QUERY(GatheredRUNebula, gatheredRUNebula)
QV_STAT_UNITS_QUERY(GatheredRUSalvage, gatheredRUSalvage)
QV_STAT_UNITS_QUERY(TributeReceived, tributeReceived)
QV_STAT_UNITS_QUERY(TributeDonated, tributeDonated)
QV_STAT_PLAYER_QUERY(TotalShipsBuilt, shipsBuilt)
QV_STAT_PLAYER_QUERY(TotalShipsBuiltInRUs, shipsBuiltInRUs)
QV_STAT_PLAYER_QUERY(BuildShipsBuilt, buildShipsBuilt)
QV_STAT_PLAYER_QUERY(BuildShipsBuiltInRUs, buildShipsBuiltInRUs)
QV_STAT_PLAYER_QUERY(HarvestersBuilt, harvestersBuilt)
QV_STAT_PLAYER_QUERY(HarvestersBuiltInRUs, harvestersBuiltInRUs)
QV_STAT_PLAYER_QUERY(SubsystemsBuilt, subsystemsBuilt)
QV_STAT_PLAYER_QUERY(SubsystemsBuiltInRUs, subsystemsBuiltInRUs)
QV_STAT_SHIP_QUERY(ShipsCreated, created)
QV_STAT_SHIP_QUERY(ShipsCreatedInRUs, createdInRUs)
QV_STAT_SHIP_QUERY(ShipsLost, lost)
QV_STAT_SHIP_QUERY(ShipsLostInRUs, lostInRUs)
QV_STAT_SHIP_QUERY(ShipsFirstBuilt, firstBuilt)
QV_STAT_SHIP_QUERY(ShipsCaptured, captured)
QV_STAT_SHIP_QUERY(ShipsCapturedInRUs, capturedInRUs)
QV_STAT_SHIP_QUERY(SquadronsMax, maximum)

#undef QV_STAT_PLAYER_QUERY
#undef QV_STAT_UNITS_QUERY
#undef QV_STAT_SHIP_QUERY

int32_t StatLogging::SquadronsActive(unsigned int index, unsigned long type) const
{
    if (m_internal == nullptr)
        return 0;
    // The unique_ptr gives access to a non-const store even in a const method, so as_const is what
    // selects the overload that only searches. Unlike ship(), this query never adds a record, and
    // it needs no check of the id.
    const ShipStat* s = std::as_const(*m_internal).GetStatShip(index, static_cast<uint32_t>(type));
    return s != nullptr ? s->active : 0;
}

uint32_t StatLogging::NumShipTypes(unsigned int index) const
{
    return m_internal ? m_internal->GetNumStatShips(index) : 0;
}

// `n` runs below NumShipTypes, in the order in which the records were made. Queries such as
// ShipsCreated can append a record for a type the player lacks, so the count may grow during a
// walk that also asks for other types.
uint32_t StatLogging::GetShipType(unsigned int index, unsigned long n) const
{
    return m_internal ? m_internal->GetStatShipID(index, static_cast<uint32_t>(n)) : 0;
}

void StatLogging::DumpFramesToDisk(const char* name)
{
    if (m_internal == nullptr)
        return;
    char base[350];
    // The name "end" after 754 seconds gives "GameStats-end-00754", to which DumpStats adds the
    // date and the extension. A null name leaves its place empty, and a very long one is cut to
    // fit the buffer.
    std::snprintf(base, sizeof(base), "GameStats-%s-%05d", name != nullptr ? name : "", TotalDuration());
    DumpStats(base, m_internal.get());
}

// Saved form -------------------------------------------------------------------------------------------

// The rows report their calls (and a test may make them fail) so that the game start-up list's
// suites can follow its save and restore order.
// stand-in: none
bool StatLogging::Save(SaveGameData* data, SaveType type)
{
    if (!StandIn::succeeds("StatLogging::Save"))
        return false;
    // A game saved without the facade still carries the chunk (empty statistics), so that every
    // save restores alike.
    StatLogging none;
    (s_instance != nullptr ? s_instance : &none)->save(data, type);
    return true;
}

// stand-in: none
bool StatLogging::Restore(SaveGameData* data)
{
    if (!StandIn::succeeds("StatLogging::Restore"))
        return false;
    Initialize();
    // The old store is dropped before reading, so a chunk that is absent or damaged leaves empty
    // statistics and not those of the game played before.
    s_instance->m_internal = std::make_unique<StatLoggingInternal>();
    s_instance->restore(data);
    return true;
}

bool StatLogging::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<StatLoggingSaveAccess::rows>(data, *this, "StatLogging", this, type);
}

bool StatLogging::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "StatLogging", this, StatLoggingSaveAccess::rows);
}

bool StatLogging::saveStatsInternal(void* member, SaveGameData* data, SaveType type)
{
    const auto& store = *static_cast<const std::unique_ptr<StatLoggingInternal>*>(member);
    // Stands in for a null store, so that the chunk has the same layout with a player count of 0.
    static const StatLoggingInternal kEmpty;
    const StatLoggingInternal& stats = store != nullptr ? *store : kEmpty;
    SaveStream* s = data->getStream();
    const StatGame& game = stats.GetStatGame();
    WriteUnits(s, game.levelTitle.substr(0, kTitleUnits - 1), kTitleUnits);
    // Which player sits at this machine differs from peer to peer: the deterministic form, which
    // the peers compare to find a desynchronised game, leaves it out (0).
    WriteInt(s, type == SaveType_Deterministic ? 0 : game.localPlayerIndex);
    WriteInt(s, game.state);
    WriteInt(s, game.totalDuration);
    // The count goes ahead of its records, as does the ship count below, since the reader needs it
    // to size its list.
    WriteInt(s, static_cast<int32_t>(stats.players().size()));
    for (const PlayerStat& p : stats.players()) {
        WriteInt(s, p.playerIndex);
        WriteInt(s, p.endState);
        WriteInt(s, p.timeKilled);
        for (const int32_t* value : LeadingCounters(p))
            WriteInt(s, *value);
        WriteLivery(s, p);
        for (const int32_t* value : TrailingCounters(p))
            WriteInt(s, *value);
        WriteUnits(s, p.name, kNameUnits);
        WriteInt(s, static_cast<int32_t>(p.ships.size()));
        for (const ShipStat& ship : p.ships) {
            char name[kTypeNameBytes] = {};
            // The name is saved beside the id so that the restore can check one against the other.
            // An id the registry does not know is written with an empty name.
            std::snprintf(name, sizeof(name), "%s", StatTypeName(static_cast<uint32_t>(ship.typeId)));
            s->writeEntry(name, kTypeNameBytes);
            for (const int32_t* value : ShipCounters(ship))
                WriteInt(s, *value);
        }
    }
    return true;
}

bool StatLogging::restoreStatsInternal(void* member, SaveGameData* data)
{
    auto& store = *static_cast<std::unique_ptr<StatLoggingInternal>*>(member);
    if (store == nullptr)
        store = std::make_unique<StatLoggingInternal>();
    // Read into a fresh store, kept only when the whole chunk reads: damage loses nothing.
    auto read = std::make_unique<StatLoggingInternal>();
    SaveStream* s = data->getStream();
    StatGame& game = read->GetStatGame();
    game.levelTitle = ReadUnits(s, kTitleUnits, 64);
    game.localPlayerIndex = ReadInt(s);
    game.state = ReadInt(s);
    game.totalDuration = ReadInt(s);
    const int32_t players = ReadInt(s);
    // Checked before the resize, so that a damaged count cannot ask for a huge allocation. The
    // sign is tested first because the cast would turn -1 into 4294967295.
    if (players < 0 || !data->countFits("StatLogging player records", static_cast<uint32_t>(players), kPlayerBlockBytes))
        return false;
    read->players().resize(static_cast<size_t>(players));
    for (PlayerStat& p : read->players()) {
        p.playerIndex = ReadInt(s);
        p.endState = ReadInt(s);
        p.timeKilled = ReadInt(s);
        for (int32_t* value : LeadingCounters(p))
            *value = ReadInt(s);
        ReadLivery(s, p);
        for (int32_t* value : TrailingCounters(p))
            *value = ReadInt(s);
        // Keeps all 32 units, as a full name has no closing zero.
        p.name = ReadUnits(s, kNameUnits, kNameUnits);
        const int32_t ships = ReadInt(s);
        if (ships < 0 || !data->countFits("StatLogging ship type records", static_cast<uint32_t>(ships), kShipBlockBytes))
            return false;
        p.ships.resize(static_cast<size_t>(ships));
        for (ShipStat& ship : p.ships) {
            char name[kTypeNameBytes];
            s->readEntry(name, kTypeNameBytes);
            // The hash below reads up to a zero, which damaged bytes may lack.
            name[kTypeNameBytes - 1] = 0;
            for (int32_t* value : ShipCounters(ship))
                *value = ReadInt(s);
            // An id is the hash of its type name. When the two disagree the record keeps its
            // counts but is filed under id 1, and the restore goes on.
            if (Qv2Identify::GetHash(name) != static_cast<uint32_t>(ship.typeId)) {
                dbTracefAux("should never happen, problem in hash creation");
                ship.typeId = 1;
            }
        }
        // Checked after each player, so a stream that has run out ends the restore at once and not
        // after all the remaining records have been filled with nothing.
        if (s->overran() || data->stopped())
            return false;
    }
    // Still needed after the loop's own check, which never runs when the player count is 0.
    if (s->overran() || data->stopped())
        return false;
    // Replaces the old store and ends every pointer into it. The recording state is not part of
    // the chunk: the store read here starts observing when ResumeRecording is called.
    store = std::move(read);
    return true;
}
