// The universe's life cycle, its start-up entry, its save table and its saving.
#include "Source/Engine/Universe.h"

#include <strings.h>

#include <cmath>

#include "Source/Camera/FocusPoint.h"
#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDCounters.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/UniverseRate.h"
#include "Source/Engine/UniverseSquadronOrder.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "src/Shared/Cross/Memory/LargePages.h"

const float UniverseUpdateRate = UniverseRate::kStepsPerSecond;
const float UniverseUpdatePeriod = UniverseRate::kStepSeconds;
// Shrinks as the step rate grows: 1 at ten steps a second, 0.5 at twenty.
const float UniverseDOTMultiplier = 10.0f / UniverseUpdateRate;
// At ten steps a second this is 1/16, at twenty 1/32.
const float K_MinSlowDown = 1.0f / ((UniverseUpdateRate / 10.0f) * 16.0f);

bool gHELP_Flushformations = false;
int32_t gHELP_CanFlushformations = -1;

// Owned by the static functions below: Startup and Restore create it, Shutdown deletes it and sets
// it back to null.
Universe* universe = nullptr;

// Save rows ------------------------------------------------------------------------------------

namespace {

constexpr SaveData kClientDataRows[] = {
    // Its post-restore, at the load's end, lists the loaded waypoints for the view again.
    SaveRow::Embedded<WaypointManager>("waypointManager", QV_SAVE_OFFSET(UniverseClientData, waypointManager), 1,
                                       SDF_None, true),
};

}  // namespace

bool UniverseClientData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kClientDataRows>(data, *this, "UniverseClientData", this, type);
}

bool UniverseClientData::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "UniverseClientData", this, kClientDataRows);
}

// Row functions for the members that need their own format: the two maps from ID to object, and
// the focus points, which are stored by value.
struct UniverseSaveAccess {
    // Writes the entry count, then an ID and an object pointer for each entry. A std::map iterates
    // in ascending key order, so equal maps are written in the same order.
    template <class T>
    static bool SaveIdMap(void* member, SaveGameData* data, const char* tag)
    {
        // The row passes an untyped pointer, so T must be exactly the type the member's map holds;
        // the compiler cannot check it.
        const auto& map = *static_cast<const std::map<uint32_t, T*>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(map.size()));
        for (const auto& entry : map) {
            s->Write(entry.first);
            if (!data->writeSaveObjPtr(tag, entry.second))
                return false;
        }
        return true;
    }

    template <class T>
    static bool RestoreIdMap(void* member, SaveGameData* data, const char* tag)
    {
        auto& map = *static_cast<std::map<uint32_t, T*>*>(member);
        // Drops the old entries without deleting their objects.
        map.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        // A damaged count could be as large as 4294967295; the overrun test ends the loop once the
        // stream has run out.
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            uint32_t id = 0;
            s->Read(id);
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr(tag, object))
                return false;
            T* typed = dynamic_cast<T*>(object);
            // A saved null pointer is kept as a null entry, but an object of another type fails
            // the load instead of being stored under the wrong type.
            if (object != nullptr && typed == nullptr)
                return false;
            map[id] = typed;
        }
        return true;
    }

    static bool saveSquadronIDMap(void* member, SaveGameData* data, SaveType)
    {
        return SaveIdMap<Squadron>(member, data, "SquadronID");
    }
    static bool restoreSquadronIDMap(void* member, SaveGameData* data)
    {
        // SquadronOrder is told before the map is refilled; freeLists likewise tells it after
        // emptying the map.
        SquadronOrder::mapChanged();
        return RestoreIdMap<Squadron>(member, data, "SquadronID");
    }
    static bool saveStrikeGroups(void* member, SaveGameData* data, SaveType)
    {
        return SaveIdMap<StrikeGroup>(member, data, "StrikeGroup");
    }
    static bool restoreStrikeGroups(void* member, SaveGameData* data)
    {
        return RestoreIdMap<StrikeGroup>(member, data, "StrikeGroup");
    }
    static bool saveFocusPoints(void* member, SaveGameData* data, SaveType)
    {
        // The inline size 4 is part of the type, so this cast and the one in restoreFocusPoints
        // must change along with the member's declaration.
        const auto& points = *static_cast<const std::smallvector<FocusPoint*, 4>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(points.size()));
        for (const FocusPoint* point : points) {
            s->Write(point->name.c_str());
            s->Write(point->target);
            s->Write(point->eye);
        }
        return true;
    }
    static bool restoreFocusPoints(void* member, SaveGameData* data)
    {
        auto& points = *static_cast<std::smallvector<FocusPoint*, 4>*>(member);
        // The list owns its points, so they are deleted before their pointers are erased.
        for (FocusPoint* point : points)
            delete point;
        points.erase(points.begin(), points.end());
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            std::string name;
            vector3 target;
            vector3 eye;
            // Points read before a failure stay in the list, and freeLists deletes them with the
            // universe.
            if (!s->Read(&name))
                return false;
            s->Read(target);
            s->Read(eye);
            points.insert(points.end(), new FocusPoint(name.c_str(), target, eye));
        }
        return true;
    }

    // The row count is declared in Universe. Too many rows fail to compile, but too few leave
    // zeroed rows at the end, so change both together.
    static const SaveData rows[Universe::kSaveRows];
};

#define U_OFF(member) QV_SAVE_OFFSET(Universe, member)

// SDF_Determ marks the rows that belong in a deterministic save. The awake and sleeping type lists
// are therefore split in two: the first NUMBER_DetermEntTypes lists carry the flag, the rest do
// not. Plain rows give a byte size and a count, such as 12 bytes for one vector3. The ramp's value
// and target have no rows; postRestore derives them from the saved ratio, counter and increment.
const SaveData UniverseSaveAccess::rows[Universe::kSaveRows] = {
    SaveRow::Embedded<PathList>("m_aiPaths", U_OFF(m_aiPaths), 1, SDF_Determ),
    SaveRow::Plain("m_frameCount", U_OFF(m_frameCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_uniqueToken", U_OFF(m_uniqueToken), 4, 1, SDF_None),
    SaveRow::Custom("m_entIDCounters", 0, &EntIDCounters::save, &EntIDCounters::load, SDF_None),
    SaveRow::Plain("m_totalTime", U_OFF(m_totalTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_isPaused", U_OFF(m_isPaused), 1, 1, SDF_Determ),
    SaveRow::Plain("m_isSkipping", U_OFF(m_isSkipping), 1, 1, SDF_Determ),
    SaveRow::Plain("m_canSkip", U_OFF(m_canSkip), 1, 1, SDF_Determ),
    SaveRow::Plain("m_worldBoundsOrigin", U_OFF(m_worldBoundsOrigin), 12, 1, SDF_Determ),
    SaveRow::Plain("m_worldBoundsInner", U_OFF(m_worldBoundsInner), 12, 1, SDF_Determ),
    SaveRow::Plain("m_worldBoundsOuter", U_OFF(m_worldBoundsOuter), 12, 1, SDF_Determ),
    SaveRow::Embedded<UnitCaps>("m_unitCaps", U_OFF(m_unitCaps), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_awakeTypeLists", U_OFF(m_awakeTypeLists), NUMBER_DetermEntTypes, SDF_Determ),
    SaveRow::Embedded<Selection>("m_awakeTypeLists[NUMBER_DetermEntTypes]", U_OFF(m_awakeTypeLists[NUMBER_DetermEntTypes]),
                                 NUMBER_EntTypes - NUMBER_DetermEntTypes, SDF_None),
    SaveRow::Embedded<Selection>("m_awakeEntList", U_OFF(m_awakeEntList), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_sleepingTypeLists", U_OFF(m_sleepingTypeLists), NUMBER_DetermEntTypes, SDF_Determ),
    SaveRow::Embedded<Selection>("m_sleepingTypeLists[NUMBER_DetermEntTypes]",
                                 U_OFF(m_sleepingTypeLists[NUMBER_DetermEntTypes]), NUMBER_EntTypes - NUMBER_DetermEntTypes,
                                 SDF_None),
    SaveRow::Embedded<Selection>("m_sleepingEntList", U_OFF(m_sleepingEntList), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_newbornList", U_OFF(m_newbornList), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_zombieList", U_OFF(m_zombieList), 1, SDF_None),
    SaveRow::Pointers<std::vector<Player*>>("m_players", U_OFF(m_players), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointer<Player>("m_neutralPlayer", U_OFF(m_neutralPlayer), 1, SDF_Determ),
    SaveRow::Embedded<UniverseClientData>("m_clientData", U_OFF(m_clientData), 1, SDF_None),
    SaveRow::Embedded<PathList>("m_aiPaths", U_OFF(m_aiPaths), 1, SDF_None),
    SaveRow::Kind("m_soundSubtitlepath", U_OFF(m_soundSubtitlepath), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundDefaultMusic", U_OFF(m_soundDefaultMusic), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundBattleMusic", U_OFF(m_soundBattleMusic), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundPlayingMusic", U_OFF(m_soundPlayingMusic), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundActorName", U_OFF(m_soundActorName), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Plain("m_soundPlayingType", U_OFF(m_soundPlayingType), 4, 1, SDF_None),
    SaveRow::Plain("m_soundIntelEvent", U_OFF(m_soundIntelEvent), 1, 1, SDF_None),
    SaveRow::Plain("m_soundSpeechEnable", U_OFF(m_soundSpeechEnable), 1, 1, SDF_None),
    SaveRow::Custom("m_focusPoints", U_OFF(m_focusPoints), &UniverseSaveAccess::saveFocusPoints,
                    &UniverseSaveAccess::restoreFocusPoints, SDF_Determ),
    SaveRow::Custom("m_squadronIDMap", U_OFF(m_squadronIDMap), &UniverseSaveAccess::saveSquadronIDMap,
                    &UniverseSaveAccess::restoreSquadronIDMap, SDF_Determ),
    SaveRow::Pointers<std::list<WeaponFireEvent*>>("m_weaponFireEvents", U_OFF(m_weaponFireEvents), SDT_ListPtrs,
                                                   SDF_Determ),
    SaveRow::Plain("m_curSquadronID", U_OFF(m_curSquadronID), 4, 1, SDF_Determ),
    SaveRow::Custom("m_strikeGroups", U_OFF(m_strikeGroups), &UniverseSaveAccess::saveStrikeGroups,
                    &UniverseSaveAccess::restoreStrikeGroups, SDF_Determ),
    SaveRow::Plain("m_curStrikeGroupID", U_OFF(m_curStrikeGroupID), 4, 1, SDF_Determ),
    SaveRow::Embedded<ENTGroupManager>("m_ENTGroupManager", U_OFF(m_ENTGroupManager), 1, SDF_Determ),
    SaveRow::Embedded<SelectionManager>("m_selectionManager", U_OFF(m_selectionManager), 1, SDF_Determ),
    SaveRow::Embedded<HyperspaceManager>("m_HyperspaceManager", U_OFF(m_HyperspaceManager), 1, SDF_Determ),
    SaveRow::Pointer<EventPointerManager>("m_eventPointerManager", U_OFF(m_eventPointerManager), 1, SDF_None),
    SaveRow::Plain("m_speedMultiple", U_OFF(m_speedMultiple), 4, 1, SDF_None),
    SaveRow::Plain("m_speedTurboEnable", U_OFF(m_speedTurboEnable), 1, 1, SDF_None),
    SaveRow::Plain("m_speedCounter", U_OFF(m_speedCounter), 4, 1, SDF_None),
    SaveRow::Plain("m_pauseWithSpeedTimerStep", U_OFF(m_pauseWithSpeedTimerStep), 4, 1, SDF_None),
    SaveRow::Plain("m_pauseWithSpeedIncrement", U_OFF(m_pauseWithSpeedIncrement), 4, 1, SDF_None),
    SaveRow::Plain("m_pauseWithSpeedCounter", U_OFF(m_pauseWithSpeedCounter), 4, 1, SDF_None),
    SaveRow::Plain("m_pauseWithSpeedRatio", U_OFF(m_pauseWithSpeedRatio), 4, 1, SDF_None),
    SaveRow::Pointers<std::vector<SubtitleCounter*>>("m_subtitleCounters", U_OFF(m_subtitleCounters), SDT_VectorPtrs,
                                                     SDF_None),
    // Collision x and z, then avoidance x and z before its last sweep and after it. (A save
    // without it restores zeros: the first sweeps may take the other axis.)
    SaveRow::Plain("m_sweepCounts", U_OFF(m_sweepCounts), 4, 6, SDF_Determ),
};

#undef U_OFF

const SaveData* Universe::saveTable() { return UniverseSaveAccess::rows; }

// Life cycle -----------------------------------------------------------------------------------

Universe::Universe() : m_timeDelta(UniverseUpdatePeriod)
{
    // Before any object of the level is made: a large fleet's objects then lie in large pages.
    MemLargePages::Keep();
    defaultSettings();
}

// Sets the state of a new game. The constructor calls it, so a universe made for a restore starts
// from these values too, and the saved rows then overwrite part of them.
void Universe::defaultSettings()
{
    m_zombieList.SetFlag(SF_Marked);
    m_neutralPlayer = nullptr;
    m_uniqueToken = 1;
    m_speedMultiple = 1.0f;
    m_speedTurboEnable = true;
    m_timeDelta = UniverseUpdatePeriod;
    m_totalTime = 0.0f;
    m_frameCount = 0;
    m_isPaused = false;
    m_isNISPaused = false;
    m_avoidanceEnabled = true;
    m_curSquadronID = 0;
    m_curStrikeGroupID = 0;

    // Deleting before creating lets the function run again without leaking the spans; on the first
    // run both pointers must be null. The ramp timer below follows the same pattern.
    delete m_avoidanceSpan;
    delete m_collisionSpan;
    m_avoidanceSpan = new Collision::Internal::Span;
    m_collisionSpan = new Collision::Internal::Span;
    m_worldBoundsOrigin = vector3(0.0f, 0.0f, 0.0f);
    m_worldBoundsInner = vector3(200000.0f, 100000.0f, 200000.0f);
    // Twenty percent beyond the inner bounds on each axis: 240000, 120000, 240000.
    m_worldBoundsOuter = m_worldBoundsInner * 1.2f;
    m_pauseWithSpeedTimerStep = 0.0f;
    m_pauseWithSpeedIncrement = 1.0f;
    // Zero means that no ramp is running; postRestore tests this counter to decide whether the
    // ramp's target needs settling.
    m_pauseWithSpeedCounter = 0;
    m_pauseWithSpeedRatio = 1.0f;
    m_pauseWithSpeedValue = 1.0f;
    m_pauseWithSpeedTarget = 1.0f;
    m_speedCounter = 0.0f;
    delete m_pauseWithSpeedTimer;
    m_pauseWithSpeedTimer = new Timer(Timer::Seconds);
    restartRampTimer();

    m_soundSubtitlepath.clear();
    m_soundDefaultMusic.clear();
    m_soundBattleMusic.clear();
    m_soundPlayingMusic.clear();
    m_soundActorName.clear();
    m_soundPlayingType = 0;
    m_soundIntelEvent = false;
    m_soundSpeechEnable = true;
    m_isSkipping = false;
    m_canSkip = false;

    // m_isPaused is false by now, so this releases timers that an earlier game may have left
    // paused.
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(m_isPaused);
    // The Started test comes first so that the settings are not asked for their rules format
    // before they exist.
    EntWithMesh::UseOriginalTeamColour(GameSettings::Started() &&
                                       GameSettings::Instance()->getRulesFormat() == GameSettings::RF_CAMPAIGN);

    // Four doublings ask for 16 times the normal speed. They must follow the reset of
    // m_speedMultiple above, which would otherwise undo them.
    if (CmdLine::Exist("superTurbo")) {
        for (int i = 0; i < 4; ++i)
            multiplySpeed(2.0f);
    }
    // A game plays with the races its rules allow: entering the rules filtered them. Settings made
    // without rules (the tools') have no rules options: every race is theirs.
    if (!Race::IsFiltered()) {
        // The game options apply the filter when they exist; otherwise the races are filtered
        // directly, by the rules' name or by an empty one when no settings have started.
        if (GameOptions::i() != nullptr)
            GameOptions::i()->ApplyContentFilters(false);
        else
            Race::ReFilter(GameSettings::Started() ? GameSettings::Instance()->getRulesName().c_str() : "", "", nullptr,
                           nullptr);
    }
    // The cap tables are sized by the race count and filled by race index, so the race filter has
    // to be settled first.
    LoadCorrectUnitCaps();

    char method[351] = {};
    // Without this option the method is left as it was; an unknown word selects 0. Case is
    // ignored.
    if (CmdLine::Get("preciseColl", method, sizeof method)) {
        if (strcasecmp(method, "Hierarchy") == 0)
            CollisionPreciseMethodSet(1);
        else if (strcasecmp(method, "Tree") == 0)
            CollisionPreciseMethodSet(2);
        else if (strcasecmp(method, "Mesh") == 0)
            CollisionPreciseMethodSet(3);
        else
            CollisionPreciseMethodSet(0);
    }
}

Universe::~Universe()
{
    // Squadrons, ships and the other listed objects go first, while the players still exist.
    freeLists();
    for (Player* player : m_players)
        delete player;
    m_players.clear();
    delete m_neutralPlayer;
    m_neutralPlayer = nullptr;
    Alliance::release();
    // freeLists has already emptied this list; a second pass catches objects that reached it while
    // the players and alliances were being released.
    while (!m_zombieList.empty())
        delete m_zombieList[0];
    EraseSubtitleCounters();
    delete m_eventPointerManager;
    m_eventPointerManager = nullptr;
    for (WeaponFireEvent* event : m_weaponFireEvents)
        delete event;
    m_weaponFireEvents.clear();
    delete m_pauseWithSpeedTimer;
    delete m_avoidanceSpan;
    delete m_collisionSpan;
}

// Deletes everything the universe's lists hold. Links between ships and squadrons are sorted out
// first, then the squadrons go, then the remaining objects.
void Universe::freeLists()
{
    for (FocusPoint* point : m_focusPoints)
        delete point;
    m_focusPoints.erase(m_focusPoints.begin(), m_focusPoints.end());
    for (auto& entry : m_strikeGroups)
        delete entry.second;
    m_strikeGroups.clear();
    // A squadron going unlinks the ship it leads, and a ship going unlinks it from its squadron,
    // so either may go first while they name each other. A load cut short (or a damaged file)
    // leaves ships naming a squadron that does not name them back (its own chunk was never
    // reached): such a ship forgets it here, or on its way out after the squadrons it would reach
    // into one already deleted. Held and unread ships count too: every ship is in the object list.
    for (SaveObject* object : SaveObject::s_list) {
        auto* ship = dynamic_cast<Ship*>(object);
        // Only the link between a squadron and its lead ship is kept. If A leads a squadron that B
        // also names, B is detached here and A stays linked until one of the two is deleted.
        if (ship != nullptr && ship->getSquadron() != nullptr && ship->getSquadron()->getLeadShip() != ship)
            ship->setSquadron(nullptr);
    }
    // The loop below walks a copy, and the map is emptied before any squadron is deleted. Code run
    // by a deletion can then neither find a half-destroyed squadron in the map nor upset the
    // iteration.
    std::vector<Squadron*> squadrons;
    for (auto& entry : m_squadronIDMap)
        squadrons.push_back(entry.second);
    m_squadronIDMap.clear();
    SquadronOrder::mapChanged();
    for (Squadron* squadron : squadrons) {
        squadron->cleanUpSquadron();
        delete squadron;
    }
    // Relies on each object removing itself from its lists when deleted; otherwise the loop would
    // never end. It takes the first entry afresh each time, because one deletion may remove
    // several entries.
    const auto deleteAll = [](Selection& list) {
        while (!list.empty())
            delete list[0];
    };
    deleteAll(m_awakeEntList);
    deleteAll(m_sleepingEntList);
    // An object that was also in a list above has left this one by now, so these passes meet only
    // objects listed by type alone, and none is deleted twice.
    for (Selection& list : m_awakeTypeLists)
        deleteAll(list);
    for (Selection& list : m_sleepingTypeLists)
        deleteAll(list);
    deleteAll(m_newbornList);
    deleteAll(m_zombieList);
    deleteAll(m_newbornListNonDeterm);
}

bool Universe::Startup()
{
    universeAllocateUniverse();
    universeAllocateAndAddPlayers();
    return true;
}

bool Universe::Shutdown()
{
    // The global keeps its value until the destructor has finished, so code that the destructor
    // reaches still finds the universe through it.
    delete universe;
    universe = nullptr;
    return true;
}

// With no universe there is nothing to write, and that counts as success.
bool Universe::Save(SaveGameData* data, SaveType type) { return universe == nullptr || universe->save(data, type); }

// Replaces the current universe, then works in stages: the rows are read, the saveables finish
// their own restore, and the universe's postRestore follows. On failure the partly filled universe
// stays in place, and its destructor copes with links that were only half read.
bool Universe::Restore(SaveGameData* data)
{
    delete universe;
    universe = new Universe;
    if (!universe->restore(data))
        return false;
    data->saveablesPostRestore();
    universe->postRestore(data);
    return true;
}

bool Universe::PostPostRestore(SaveGameData*)
{
    if (universe != nullptr)
        universe->postPostRestore();
    return true;
}

// The last restore stage. The ships finish first, so the obstacle sweep below works on ships that
// are fully restored.
void Universe::postPostRestore()
{
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->postPostRestore();
    // A tick ends by handing each ship's controller the obstacles it must steer round on the next
    // tick; they are not in the save, so they are gathered again from the restored positions, as
    // the saved tick gathered them (in the same order: the same axis is swept). The counts are
    // then those the saved tick's sweep left, which also counted objects that died in it.
    m_avoidanceSpan->SetCounts(m_sweepCounts.avoidanceBefore[0], m_sweepCounts.avoidanceBefore[1]);
    updateAvoidanceCollisions();
    m_avoidanceSpan->SetCounts(m_sweepCounts.avoidanceAfter[0], m_sweepCounts.avoidanceAfter[1]);
}

void universeAllocateUniverse()
{
    delete universe;
    universe = new Universe;
}

// Unit caps ------------------------------------------------------------------------------------

void Universe::LoadCorrectUnitCaps()
{
    // Used when no settings have started or the setting is empty. A setting of "Small" would load
    // "Small.lua" instead.
    std::string name = "Normal.lua";
    if (GameSettings::Started()) {
        const std::string setting = GameSettings::Instance()->getSetting("unitcaps", "");
        if (!setting.empty())
            name = setting + ".lua";
    }
    m_unitCaps.LoadUnitCap(name.c_str());
}

// Saving ---------------------------------------------------------------------------------------

bool Universe::save(SaveGameData* data, SaveType type)
{
    // The rows save members of this object, so the spans' live counts are copied into
    // m_sweepCounts first. The counts from before the last avoidance sweep are not touched here,
    // since the span no longer holds them.
    m_sweepCounts.collision[0] = m_collisionSpan->CountX();
    m_sweepCounts.collision[1] = m_collisionSpan->CountZ();
    m_sweepCounts.avoidanceAfter[0] = m_avoidanceSpan->CountX();
    m_sweepCounts.avoidanceAfter[1] = m_avoidanceSpan->CountZ();
    return data->saveChunks("Universe", this, UniverseSaveAccess::rows, type);
}

bool Universe::restore(SaveGameData* data)
{
    return data->readChunks("Universe", this, UniverseSaveAccess::rows);
}

// Turns loaded values into working state. The rows restore only members, so whatever is held in
// the spans, the sound system, the timers or the rules files has to be set again from them.
void Universe::postRestore(SaveGameData*)
{
    // The broad phases hold the counts the saved game's held (the avoidance phase sweeps again in
    // postPostRestore, from the counts before the saved tick's sweep).
    m_collisionSpan->SetCounts(m_sweepCounts.collision[0], m_sweepCounts.collision[1]);
    m_avoidanceSpan->SetCounts(m_sweepCounts.avoidanceAfter[0], m_sweepCounts.avoidanceAfter[1]);
    resendSoundState();
    // Loading set only the flag, while the constructor had told TimerMap that nothing is paused,
    // so the pause has to be carried out again.
    if (m_isPaused)
        pauseUniverse(false);
    // Reading the unit-cap files again empties the players' additions: a restored game keeps
    // those it saved, one entry per player, as the game that was saved had them.
    const std::vector<std::vector<float>> additions = m_unitCaps.getPlayerSupplies();
    // `additions` is a copy because this call clears the very vector that getPlayerSupplies refers
    // to.
    LoadCorrectUnitCaps();
    // Comes after the reload, which sets the family count that the rows are sized by. Players
    // without a saved row get 0.
    m_unitCaps.SetPlayerSupplies(static_cast<int32_t>(getPlayerCount()), additions);
    // A ramp saved while it ran continues from the saved ratio toward the end its steps reach.
    m_pauseWithSpeedValue = m_pauseWithSpeedRatio;
    // The remaining steps times the change per step, added to the current ratio: from 0.5 with one
    // step of 0.25 left, the sum is 0.75.
    m_pauseWithSpeedTarget = m_pauseWithSpeedRatio + static_cast<float>(m_pauseWithSpeedCounter) * m_pauseWithSpeedIncrement;
    // The increment is negative when the game is slowing down, but the closeness tests need a
    // positive distance.
    const float stepSize = std::fabs(m_pauseWithSpeedIncrement);
    if (m_pauseWithSpeedCounter != 0) {
        // A sum within one step of an end, or beyond it, is moved onto that end: 0.75 with steps
        // of 0.25 becomes 1, and 0.25 reached with steps of -0.25 becomes 0. The test for 1 comes
        // first, so 0.5 with steps of 0.5 becomes 1. A sum further than a step from both ends is
        // kept.
        if (std::fabs(m_pauseWithSpeedTarget - 1.0f) <= stepSize || m_pauseWithSpeedTarget > 1.0f)
            m_pauseWithSpeedTarget = 1.0f;
        else if (std::fabs(m_pauseWithSpeedTarget) <= stepSize || m_pauseWithSpeedTarget < 0.0f)
            m_pauseWithSpeedTarget = 0.0f;
    }
}
