#include "Source/Engine/Universe.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Avoidance/AvoidanceCallback.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimLock.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"

const float UniverseUpdateRate = 20.0f;
const float UniverseUpdatePeriod = 1.0f / UniverseUpdateRate;
const float UniverseDOTMultiplier = 10.0f / UniverseUpdateRate;
const float K_MinSlowDown = 1.0f / ((UniverseUpdateRate / 10.0f) * 16.0f);

bool gHELP_Flushformations = false;
int32_t gHELP_CanFlushformations = -1;

Universe* universe = nullptr;

namespace {

// The working lists of the tick, kept for the whole run so that a steady-state tick allocates
// nothing; emptied between uses.
struct TickScratch {
    std::vector<std::pair<void*, void*>> collisionPairs;
    std::vector<CollisionPair> collisionContacts;
    std::vector<std::pair<void*, void*>> avoidancePairs;
    std::vector<CollisionPair> avoidanceContacts;
    std::vector<Ent*> dying;
    std::vector<Ent*> weaponFire;
    std::vector<Squadron*> lostSquadrons;
};

TickScratch& Scratch()
{
    static TickScratch scratch;
    return scratch;
}

bool IsKind(const Ent* ent, EntType type) { return ent->getEntType() == type; }

}  // namespace

// Save rows ------------------------------------------------------------------------------------

namespace {

const SaveData kClientDataRows[] = {
    SaveRow::Embedded<WaypointManager>("waypointManager", QV_SAVE_OFFSET(UniverseClientData, waypointManager), 1,
                                       SDF_None),
};

}  // namespace

bool UniverseClientData::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "UniverseClientData", this, kClientDataRows, 1, type);
}

bool UniverseClientData::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "UniverseClientData", this, kClientDataRows, 1);
}

struct UniverseSaveAccess {
    template <class T>
    static bool SaveIdMap(void* member, SaveGameData* data, const char* tag)
    {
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
        map.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            uint32_t id = 0;
            s->Read(id);
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr(tag, object))
                return false;
            T* typed = dynamic_cast<T*>(object);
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
            if (!s->Read(&name))
                return false;
            s->Read(target);
            s->Read(eye);
            points.insert(points.end(), new FocusPoint(name.c_str(), target, eye));
        }
        return true;
    }

    static const SaveData rows[Universe::kSaveRows];
};

#define U_OFF(member) QV_SAVE_OFFSET(Universe, member)

const SaveData UniverseSaveAccess::rows[Universe::kSaveRows] = {
    SaveRow::Embedded<PathList>("m_aiPaths", U_OFF(m_aiPaths), 1, SDF_Determ),
    SaveRow::Plain("m_frameCount", U_OFF(m_frameCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_uniqueToken", U_OFF(m_uniqueToken), 4, 1, SDF_None),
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
};

#undef U_OFF

const SaveData* Universe::saveTable() { return UniverseSaveAccess::rows; }

// Life cycle -----------------------------------------------------------------------------------

Universe::Universe() : m_timeDelta(UniverseUpdatePeriod) { defaultSettings(); }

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

    delete m_avoidanceSpan;
    delete m_collisionSpan;
    m_avoidanceSpan = new Collision::Internal::Span;
    m_collisionSpan = new Collision::Internal::Span;
    m_worldBoundsOrigin = vector3(0.0f, 0.0f, 0.0f);
    m_worldBoundsInner = vector3(200000.0f, 100000.0f, 200000.0f);
    m_worldBoundsOuter = m_worldBoundsInner * 1.2f;
    m_pauseWithSpeedTimerStep = 0.0f;
    m_pauseWithSpeedIncrement = 1.0f;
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

    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(m_isPaused);
    EntWithMesh::UseOriginalTeamColour(GameSettings::Started() &&
                                       GameSettings::Instance()->getRulesFormat() == GameSettings::RF_CAMPAIGN);

    if (CmdLine::Exist("superTurbo")) {
        for (int i = 0; i < 4; ++i)
            multiplySpeed(2.0f);
    }
    LoadCorrectUnitCaps();

    char method[351] = {};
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
    freeLists();
    for (Player* player : m_players)
        delete player;
    m_players.clear();
    delete m_neutralPlayer;
    m_neutralPlayer = nullptr;
    Alliance::release();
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

void Universe::freeLists()
{
    for (FocusPoint* point : m_focusPoints)
        delete point;
    m_focusPoints.erase(m_focusPoints.begin(), m_focusPoints.end());
    for (auto& entry : m_strikeGroups)
        delete entry.second;
    m_strikeGroups.clear();
    std::vector<Squadron*> squadrons;
    for (auto& entry : m_squadronIDMap)
        squadrons.push_back(entry.second);
    m_squadronIDMap.clear();
    for (Squadron* squadron : squadrons) {
        squadron->cleanUpSquadron();
        delete squadron;
    }
    const auto deleteAll = [](Selection& list) {
        while (!list.empty())
            delete list[0];
    };
    deleteAll(m_awakeEntList);
    deleteAll(m_sleepingEntList);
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
    delete universe;
    universe = nullptr;
    return true;
}

bool Universe::Save(SaveGameData* data, SaveType type) { return universe == nullptr || universe->save(data, type); }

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

void Universe::postPostRestore()
{
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->postPostRestore();
}

void universeAllocateUniverse()
{
    delete universe;
    universe = new Universe;
}

void universeAllocateAndAddPlayers()
{
    GameSettings* settings = GameSettings::Instance();
    const uint32_t slots = settings != nullptr ? settings->getMaxPlayers() : 0;
    for (uint32_t i = 0; i < slots; ++i) {
        const GameSettings::GPInfo& info = settings->GetGPInfoFromPlayerID(i);
        auto* player = new Player(static_cast<int32_t>(i), info.race);
        std::wstring name;
        for (size_t c = 0; c < info.name.size() && c < 32 && info.name[c] != 0; ++c)
            name.push_back(static_cast<wchar_t>(info.name[c]));
        player->setName(name.c_str());
        player->m_subFlags = settings->GetSubFlagsFromPlayerID(i);
        universe->addPlayer(player);
    }
    universe->getUnitCaps().SetPlayerCount(static_cast<int32_t>(universe->getPlayerCount()));
    universe->m_neutralPlayer = new Player(-1, 1);
    for (uint32_t j = 0; j < slots; ++j) {
        for (uint32_t k = j + 1; k < slots; ++k) {
            if (settings->GetGPInfoFromPlayerID(j).team != settings->GetGPInfoFromPlayerID(k).team)
                continue;
            Player* pj = universe->getPlayer(static_cast<int32_t>(j));
            Player* pk = universe->getPlayer(static_cast<int32_t>(k));
            pj->setAllies(static_cast<uint16_t>(pj->m_allies | (1u << k)));
            pk->setAllies(static_cast<uint16_t>(pk->m_allies | (1u << j)));
            Alliance::instance()->setSharedVision(j, k, true);
            Alliance::instance()->setSharedVision(k, j, true);
        }
    }
    universe->AllocateEventPointerManager();
}

// Players --------------------------------------------------------------------------------------

void Universe::addPlayer(Player* player) { m_players.push_back(player); }

Player* Universe::getPlayer(int32_t index)
{
    if (index == -1)
        return m_neutralPlayer;
    if (index >= 0 && static_cast<size_t>(index) < m_players.size())
        return m_players[index];
    return nullptr;
}

const Player* Universe::getPlayer(int32_t index) const { return const_cast<Universe*>(this)->getPlayer(index); }

Player* Universe::getCurrentPlayer()
{
    if (!GameSettings::Started())
        return nullptr;
    const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
    return local < 0 ? nullptr : getPlayer(local);
}

void Universe::AllocateEventPointerManager()
{
    delete m_eventPointerManager;
    m_eventPointerManager = new EventPointerManager(true);
}

// Objects --------------------------------------------------------------------------------------

void Universe::addAwakeEnt(Ent* ent)
{
    if (isDeterministicEntType(ent->getEntType()))
        m_awakeEntList.push_back_no_find(ent);
    m_awakeTypeLists[toIndex(ent->getEntType())].push_back_no_find(ent);
}

void Universe::addSleepingEnt(Ent* ent)
{
    ent->getVisibility().clearAll();
    if (isDeterministicEntType(ent->getEntType()))
        m_sleepingEntList.push_back_no_find(ent);
    m_sleepingTypeLists[toIndex(ent->getEntType())].push_back_no_find(ent);
    ent->setSleepingFlag(true);
}

void Universe::rouseEnt(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    if (isDeterministicEntType(ent->getEntType())) {
        m_sleepingEntList.remove(ent);
        m_awakeEntList.push_back(ent);
    }
    m_sleepingTypeLists[type].remove(ent);
    m_awakeTypeLists[type].push_back(ent);
    ent->getInterpolData().resetTransform(ent->getPosition(), ent->getCoordSys());
    ent->setSleepingFlag(false);
}

void Universe::anesthetizeEnt(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    ent->getVisibility().clearAll();
    if (isDeterministicEntType(ent->getEntType())) {
        m_awakeEntList.remove(ent);
        m_sleepingEntList.push_back(ent);
    }
    m_awakeTypeLists[type].remove(ent);
    m_sleepingTypeLists[type].push_back(ent);
    ent->setSleepingFlag(true);
    m_newSleepers.push_back(ent);
}

void Universe::addToNewbornList(Ent* ent)
{
    ent->setNewborn(true);
    if (isDeterministicEntType(ent->getEntType()))
        m_newbornList.push_back(ent);
    else
        m_newbornListNonDeterm.push_back(ent);
}

void Universe::spliceNewbornList()
{
    for (Selection* list : {&m_newbornList, &m_newbornListNonDeterm}) {
        for (uint32_t i = 0; i < list->count(); ++i)
            (*list)[i]->setNewborn(false);
        while (!list->empty())
            list->erase(list->end() - 1);
    }
}

void Universe::addToZombieList(Ent* ent) { m_dyingIDs.push_back(ent->getEntID()); }

void Universe::registerObserverOfEntsOfType(EntType type, Selection::Observer* observer)
{
    m_awakeTypeLists[toIndex(type)].Register_Observer(observer);
}

void Universe::removeObserverOfEntsOfType(EntType type, Selection::Observer* observer)
{
    m_awakeTypeLists[toIndex(type)].Remove_Observer(observer);
}

uint32_t Universe::getUniqueToken(bool advance)
{
    if (advance)
        ++m_uniqueToken;
    return m_uniqueToken;
}

WeaponFireEvent* Universe::FindWeaponFireEvent(const EntID& shooter, const EntID& target, const char* weaponName)
{
    for (WeaponFireEvent* event : m_weaponFireEvents) {
        if (event == nullptr)
            continue;
        if (event->m_entFiring.getID() == shooter.getID() && event->m_entBeingShot.getID() == target.getID() &&
            event->m_weaponName == weaponName)
            return event;
    }
    return nullptr;
}

void Universe::AddMissingSaveObjects()
{
    Selection& fire = getAwakeEntsOfType(EntType::WeaponFire);
    for (uint32_t i = 0; i < fire.count(); ++i) {
        Ent* ent = fire[i];
        if (!ent->isSaveable()) {
            ent->setSaveable(true);
            ent->Link();
        }
    }
}

// Squadrons and strike groups ------------------------------------------------------------------

void Universe::addSquadron(Squadron* squadron)
{
    m_curSquadronID += 1;
    m_squadronIDMap[static_cast<uint32_t>(m_curSquadronID)] = squadron;
    squadron->setID(static_cast<uint32_t>(m_curSquadronID));
}

void Universe::removeSquadron(Squadron* squadron)
{
    const auto it = m_squadronIDMap.find(squadron->m_id);
    if (it != m_squadronIDMap.end() && it->second == squadron)
        m_squadronIDMap.erase(it);
    for (Player* player : m_players)
        player->conditionalRemoveSquadron(squadron);
}

Squadron* Universe::findSquadron(uint32_t id) const
{
    const auto it = m_squadronIDMap.find(id);
    return it != m_squadronIDMap.end() ? it->second : nullptr;
}

void Universe::addStrikeGroup(StrikeGroup* group)
{
    m_curStrikeGroupID += 1;
    m_strikeGroups[static_cast<uint32_t>(m_curStrikeGroupID)] = group;
    group->m_id = static_cast<uint32_t>(m_curStrikeGroupID);
}

// Speed, pause and slow-down -------------------------------------------------------------------

void Universe::setSpeedMultiple(float multiple)
{
    if (multiple < 1.0f / 16.0f)
        multiple = 1.0f / 16.0f;
    else if (multiple > 64.0f)
        multiple = 64.0f;
    m_speedMultiple = multiple;
    Interpolator::m_timeDistortion = multiple < 1.0f ? multiple : 1.0f;
}

float Universe::multiplySpeed(float factor)
{
    if (std::fabs(factor - 1.0f) <= 1.1920929e-7f) {
        m_speedMultiple = 1.0f;
        Interpolator::m_timeDistortion = 1.0f;
        return m_speedMultiple;
    }
    m_speedMultiple *= factor;
    if (m_speedMultiple < 1.0f)
        m_speedCounter = 0.0f;
    if (m_speedMultiple > 64.0f) {
        m_speedMultiple = 64.0f;
        Interpolator::m_timeDistortion = 1.0f;
    } else if (m_speedMultiple < 0.0625f) {
        m_speedMultiple = 0.0625f;
        Interpolator::m_timeDistortion = 0.0625f;
    } else {
        Interpolator::m_timeDistortion = m_speedMultiple < 1.0f ? m_speedMultiple : 1.0f;
    }
    return m_speedMultiple;
}

int32_t Universe::getSpeedRepetitions()
{
    const float r = m_pauseWithSpeedRatio * m_speedMultiple;
    if (r > 1.0f)
        return static_cast<int32_t>(r);
    if (r == 1.0f)
        return 1;
    m_speedCounter += r;
    if (m_speedCounter >= 1.0f) {
        m_speedCounter = 0.0f;
        return 1;
    }
    return 0;
}

void Universe::setSlowDownRatio(float ratio)
{
    if (ratio > 1.0f) {
        ratio = 1.0f;
    } else if (ratio < K_MinSlowDown) {
        ratio = 0.0f;
        m_speedCounter = 0.0f;
    } else if (ratio < 1.0f) {
        m_speedCounter = 0.0f;
    }
    m_pauseWithSpeedRatio = ratio;
    Interpolator::m_realTimeDistortion = ratio;
}

void Universe::restartRampTimer()
{
    m_pauseWithSpeedTimer->reset();
    m_pauseWithSpeedTimer->start();
}

void Universe::stepSlowDownRamp()
{
    m_pauseWithSpeedCounter -= 1;
    // The ramp runs on its own value so that steps below K_MinSlowDown still add up (a ramp out of
    // a full stop would otherwise never leave 0), and its last step lands on the target exactly
    // (the steps' sum misses it whenever 1 / seconds is not a whole number).
    if (m_pauseWithSpeedCounter == 0)
        m_pauseWithSpeedValue = m_pauseWithSpeedTarget;
    else
        m_pauseWithSpeedValue += m_pauseWithSpeedIncrement;
    setSlowDownRatio(m_pauseWithSpeedValue);
    if (m_pauseWithSpeedRatio == 1.0f)
        m_speedTurboEnable = true;
}

void Universe::SetSlowDownSpeed(float target, float seconds)
{
    if (seconds > 0.0f) {
        while (m_pauseWithSpeedCounter != 0)
            stepSlowDownRamp();
        m_speedTurboEnable = false;
        restartRampTimer();
        float c = 1.0f / seconds;
        if (c < 1.0f)
            c = 1.0f;
        m_pauseWithSpeedTimerStep = seconds * UniverseUpdatePeriod / c;
        m_pauseWithSpeedIncrement = (target - m_pauseWithSpeedRatio) * UniverseUpdatePeriod / c;
        m_pauseWithSpeedCounter = static_cast<uint32_t>(c * UniverseUpdateRate);
        m_pauseWithSpeedValue = m_pauseWithSpeedRatio;
        m_pauseWithSpeedTarget = target;
        if (m_pauseWithSpeedCounter == 0) {
            setSlowDownRatio(target);
            if (m_pauseWithSpeedRatio == 1.0f)
                m_speedTurboEnable = true;
        }
        return;
    }
    m_pauseWithSpeedCounter = 0;
    m_pauseWithSpeedValue = target;
    m_pauseWithSpeedTarget = target;
    setSlowDownRatio(target);
    // A ramp cut short by an immediate change must not leave the turbo commands switched off.
    if (m_pauseWithSpeedRatio == 1.0f)
        m_speedTurboEnable = true;
}

void Universe::UpdateUniversePause()
{
    if (m_pauseWithSpeedRatio == 0.0f && !m_isPaused)
        FogOfWar::calculateFog(true);
    if (m_pauseWithSpeedCounter != 0 && m_pauseWithSpeedTimer->getElapsedTimeReal() > m_pauseWithSpeedTimerStep) {
        restartRampTimer();
        stepSlowDownRamp();
    }
}

void Universe::pauseUniverse(bool pause)
{
    m_isPaused = pause;
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(pause);
    SoundManager::i()->SoundPause(pause, 0.5f);
    Interpolator::m_bPaused = pause;
}

// The tick -------------------------------------------------------------------------------------

int32_t Universe::doSimLockState(int32_t phase)
{
    // Off unless one of the lock test's options was given: one comparison per call.
    if (GSL.state == GLOBAL_SimLock::Off)
        return 0;
    return simLockStep(phase, m_frameCount);
}

void Universe::reloadStrikeGroupFormations()
{
    if (gHELP_CanFlushformations == -1) {
        int value = 0;
        gHELP_CanFlushformations = CmdLine::Get("flushSGs", value) ? value : 0;
    }
    gHELP_Flushformations = gHELP_CanFlushformations == 1;
    if (!gHELP_Flushformations)
        return;
    gHELP_Flushformations = false;
    StrikeGroupFormationManager::shutdown();
    StrikeGroupFormationManager::startup();
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    for (auto& entry : m_strikeGroups) {
        StrikeGroup* group = entry.second;
        if (StrikeGroup::FormationGroup* first = group->getGroupWithIndex(0)) {
            const int32_t index = manager->getSGFormationByCRC(first->formationNameCRC);
            group->m_currentFormation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
        }
        for (uint32_t g = 0; g < group->getNumGroups(); ++g) {
            StrikeGroup::FormationGroup* fg = group->getGroupWithIndex(g);
            const int32_t index = manager->getSGFormationByCRC(fg->formationNameCRC);
            fg->formation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
            fg->changed = true;
        }
        if (StrikeGroup::FormationGroup* first = group->getGroupWithIndex(0))
            group->m_currentFormation = first->formation;
    }
}

void Universe::simulate()
{
    const float dt = m_timeDelta;
    if (m_frameCount == 1 && CmdLine::Exist("autoAI") && GameObj::IsRunning())
        GameObj::Instance()->SetLocalPlayerToCpuPlayer();
    if (gHELP_Flushformations)
        reloadStrikeGroupFormations();
    doSimLockState(0);
    m_totalTime += dt;
    spliceNewbornList();
    while (!m_zombieList.empty())
        delete m_zombieList[0];
    m_newSleepers.clear();
    Interpolator::nextSimulateFrame(dt);
    updateMultipliersAndAbilities(dt);
    m_HyperspaceManager.update(dt);
    if (dt < m_totalTime)
        PhysicsEngine::i()->solve(dt);
    if (!m_isNISPaused) {
        for (Player* player : m_players)
            player->update(dt);
        updateResources(dt);
        updateNebula(dt);
        updateDustClouds(dt);
        updateMissiles(dt);
    }
    NISManager::i()->update(dt);
    FogOfWar::calculateFog(false);
    if (Background* background = gameRenderGetBackground())
        background->updateSim(dt);
    UpdateStrikeGroups(dt);
    UpdateSquadrons(dt);
    updateWeapons(dt);
    updateWeaponFire(dt);
    updateEntCollisions();
    updateWeaponFireCollisions();
    updateAvoidanceCollisions();
    if (!m_isNISPaused)
        updateMisses();
    makeZombies();
    if (m_pauseWithSpeedRatio == 1.0f && Saga::i() != nullptr)
        Saga::i()->update(dt);
    StatLogging::Instance()->RecordFrame(this);
    doSimLockState(1);
}

void Universe::updateMultipliersAndAbilities(float)
{
    MultiplierContainer::cleanAllTemporaryMultipliers();
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < ships.count(); ++i) {
        Ship* ship = static_cast<Ship*>(ships[i]);
        ship->removeTemporaryAbilities();
        ship->applyMultipliersAndAbilities();
    }
    Selection& subsystems = getAwakeEntsOfType(EntType::SubSystem);
    for (uint32_t i = 0; i < subsystems.count(); ++i)
        static_cast<SubSystem*>(subsystems[i])->applyMultipliersAndAbilities();
    NebulaGroupManager::instance()->applyMultipliersAndAbilities();
}

void Universe::updateResources(float dt)
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        Selection& list = getAwakeEntsOfType(type);
        for (uint32_t i = 0; i < list.count(); ++i) {
            if (!list[i]->update(dt))
                dying.push_back(list[i]);
        }
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

void Universe::updateNebula(float dt)
{
    NebulaGroupManager::instance()->update(dt);
    Selection& list = getAwakeEntsOfType(EntType::Nebula);
    for (uint32_t i = 0; i < list.count(); ++i)
        list[i]->update(dt);
}

void Universe::updateDustClouds(float dt)
{
    DustCloudGroupManager::instance()->update(dt);
    Selection& list = getAwakeEntsOfType(EntType::DustCloud);
    for (uint32_t i = 0; i < list.count(); ++i)
        list[i]->update(dt);
}

void Universe::updateMissiles(float dt)
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    Selection& list = getAwakeEntsOfType(EntType::Missile);
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (!list[i]->update(dt))
            dying.push_back(list[i]);
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

void Universe::updateMisses()
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    Selection& list = getAwakeEntsOfType(EntType::Missile);
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (!static_cast<Missile*>(list[i])->updateMisses())
            dying.push_back(list[i]);
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

void Universe::updateWeapons(float dt)
{
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->weaponUpdate(dt);
}

void Universe::updateWeaponFire(float dt)
{
    Selection& list = getAwakeEntsOfType(EntType::WeaponFire);
    uint32_t i = 0;
    while (i < list.count()) {
        // An object that removed itself leaves its place to another: judge that one next.
        if (!list[i]->update(dt))
            ++i;
    }
}

void Universe::updateWeaponFireCollisions()
{
    std::vector<Ent*>& copy = Scratch().weaponFire;
    const Selection& list = getAwakeEntsOfType(EntType::WeaponFire);
    copy.assign(list.begin(), list.end());
    for (Ent* ent : copy)
        static_cast<WeaponFire*>(ent)->PerformCollisionDetection();
}

void Universe::UpdateStrikeGroups(float dt)
{
    for (auto it = m_strikeGroups.begin(); it != m_strikeGroups.end();) {
        if (it->second->update(dt)) {
            ++it;
        } else {
            delete it->second;
            it = m_strikeGroups.erase(it);
        }
    }
}

void Universe::UpdateSquadrons(float dt)
{
    std::vector<Squadron*>& lost = Scratch().lostSquadrons;
    lost.clear();
    const auto updateOne = [&](Squadron* squadron) {
        squadron->update(dt);
        if (squadron->m_ship != nullptr)
            squadron->updateCustomCode(dt);
        else
            lost.push_back(squadron);
    };
    for (auto& entry : m_squadronIDMap) {
        if (entry.second->hasFollowers())
            updateOne(entry.second);
    }
    for (auto& entry : m_squadronIDMap) {
        if (entry.second->m_ship != nullptr && !entry.second->hasFollowers())
            updateOne(entry.second);
    }
    for (Squadron* squadron : lost) {
        squadron->cleanUpSquadron();
        delete squadron;
    }
    lost.clear();
}

void Universe::updateEntCollisions()
{
    TickScratch& scratch = Scratch();
    m_collisionSpan->GarbageCollect();
    scratch.collisionPairs.clear();
    m_collisionSpan->DetectCollisions(scratch.collisionPairs);
    scratch.collisionContacts.clear();
    for (const auto& pair : scratch.collisionPairs) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        if (first->isGhost() || second->isGhost())
            continue;
        Ent* primary = IsKind(second, EntType::Missile) ? second : first;
        Ent* other = primary == second ? first : second;
        vector3 point(0.0f, 0.0f, 0.0f);
        bool contact = false;
        switch (primary->getEntType()) {
        case EntType::Missile: {
            const vector3 oldPosition = primary->getOldPosition();
            if (oldPosition == vector3::zero)
                break;
            const Collision::Segment segment(oldPosition + (other->getPosition() - other->getOldPosition()),
                                             primary->getPosition() - oldPosition);
            if (IsKind(other, EntType::DefenseField)) {
                const Collision::Sphere& sphere = other->getBoundingSphere();
                if (sphere.Radius * sphere.Radius > (segment.Origin - other->getPosition()).lengthSquared()) {
                    contact = true;
                    point = segment.Origin;
                } else {
                    int count = 0;
                    vector3 points[2];
                    contact = Collision::FindIntersection(segment, sphere, count, points) && count > 0;
                    if (contact)
                        point = points[0];
                }
            } else if (const EntWithMesh* mesh = other->getEntMeshPtr()) {
                if (mesh->getHierarchy() != nullptr)
                    contact = mesh->getHierarchy()->DetectCollision(other->getCoordSys(), other->getPosition(), segment,
                                                                    point);
            }
            break;
        }
        case EntType::DustCloud:
            contact = IsKind(other, EntType::DustCloud)
                          ? Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox())
                          : Collision::Intersect(other->getOrientedBox(), primary->GetAOESphere());
            break;
        case EntType::Nebula:
            contact = IsKind(other, EntType::Nebula)
                          ? Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox())
                          : Collision::Intersect(other->getOrientedBox(), primary->GetAOESphere());
            break;
        default:
            contact = IsKind(other, EntType::DustCloud) || IsKind(other, EntType::Nebula)
                          ? Collision::Intersect(primary->getOrientedBox(), other->GetAOESphere())
                          : Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox());
            break;
        }
        if (contact)
            scratch.collisionContacts.push_back(CollisionPair{first, second, point});
    }
    for (CollisionPair& contact : scratch.collisionContacts) {
        Collision::QV2_Point point{};
        point.Position = contact.point;
        CollisionCallback(contact.first, contact.second, point);
    }
}

void Universe::updateAvoidanceCollisions()
{
    TickScratch& scratch = Scratch();
    if (!m_avoidanceEnabled || m_isNISPaused) {
        scratch.avoidanceContacts.clear();
        return;
    }
    m_avoidanceSpan->GarbageCollect();
    scratch.avoidancePairs.clear();
    m_avoidanceSpan->DetectCollisions(scratch.avoidancePairs);
    scratch.avoidanceContacts.clear();
    for (const auto& pair : scratch.avoidancePairs) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        if (first->isGhost() || second->isGhost())
            continue;
        if (Collision::Intersect(first->getAvoidanceCapsule(), second->getAvoidanceCapsule()))
            scratch.avoidanceContacts.push_back(CollisionPair{first, second, vector3(0.0f, 0.0f, 0.0f)});
    }
    for (CollisionPair& contact : scratch.avoidanceContacts) {
        Collision::QV2_Point point{};
        point.Position = contact.point;
        AvoidanceCallback(contact.first, contact.second, point);
    }
}

const std::vector<CollisionPair>& Universe::lastCollisionContacts() { return Scratch().collisionContacts; }

const std::vector<CollisionPair>& Universe::lastAvoidanceContacts() { return Scratch().avoidanceContacts; }

void Universe::makeZombies()
{
    for (size_t i = 0; i < m_dyingIDs.size(); ++i) {
        Ent* ent = m_dyingIDs[i].getEntPtr();
        if (ent == nullptr || ent->isZombie())
            continue;
        ent->makeZombie();
        ent->Unlink();
        ent->setSaveable(false);
        ent->setInRenderList(false);
        m_zombieList.push_back(ent);
    }
    m_dyingIDs.clear();
}

// Other ----------------------------------------------------------------------------------------

void Universe::LoadCorrectUnitCaps()
{
    std::string name = "Normal.lua";
    if (GameSettings::Started()) {
        const std::string setting = GameSettings::Instance()->getSetting("unitcaps", "");
        if (!setting.empty())
            name = setting + ".lua";
    }
    m_unitCaps.LoadUnitCap(name.c_str());
}

void Universe::SoundSetSubtitlePath(const char* path)
{
    m_soundSubtitlepath = path;
    SoundManager::i()->SetSubtitlePath(path);
}

void Universe::SoundSetMuteActor(const char* name)
{
    m_soundActorName = name;
    SoundManager::i()->SetMuteActor(name);
}

void Universe::SoundIntelEvent(bool active)
{
    m_soundIntelEvent = active;
    if (active)
        SoundManager::i()->SpeechEnterIntelEvent();
    else
        SoundManager::i()->SpeechExitIntelEvent();
}

void Universe::SoundSpeechEnable(bool enable)
{
    m_soundSpeechEnable = enable;
    SoundManager::i()->EnableSpeech(enable);
}

namespace {

// The patch of a name; false (and the state left as it is) when the name is unknown.
bool LoadPatch(const char* name, PatchID& patch)
{
    patch.Load(name);
    return patch != PatchID::ID_Invalid;
}

}  // namespace

void Universe::SoundSetDefaultMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundDefaultMusic = name;
    SoundManager::i()->SetLevelTrack(patch);
}

void Universe::SoundSetBattleMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundBattleMusic = name;
    SoundManager::i()->SetBattleTrack(patch);
}

void Universe::SoundMusicPlayType(const char* name, int32_t type)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundPlayingMusic = name;
    m_soundPlayingType = type;
    SoundManager::i()->MusicPlay(patch, type, -1, -1);
}

void Universe::SoundSFXPlay3D(const char* name, const vector3& position)
{
    PatchID patch;
    patch.Load(name);
    SoundManager::i()->PlayPatch(patch, position, -1, -1, false);
}

void Universe::AddSubtitleCounter(SubtitleCounter* counter)
{
    m_subtitleCounters.push_back(counter);
    Subtitle::instance()->addTimeCounter(counter);
}

void Universe::EraseSubtitleCounters()
{
    for (SubtitleCounter* counter : m_subtitleCounters)
        delete counter;
    m_subtitleCounters.clear();
}

void Universe::switchCurrentPlayer()
{
    if (m_players.size() < 2 || !GameSettings::Started())
        return;
    const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
    const int32_t count = static_cast<int32_t>(m_players.size());
    int32_t chosen = -1;
    for (int32_t step = 1; step < count; ++step) {
        const int32_t index = ((local < 0 ? -1 : local) + step) % count;
        if (index == local)
            break;
        Player* player = m_players[index];
        if (player->m_playerAlive && !player->getAwakeShips().empty()) {
            chosen = index;
            break;
        }
    }
    if (chosen < 0)
        return;
    GameObj* game = GameObj::Instance();
    if (game == nullptr)
        return;
    const Player* current = getPlayer(local);
    if (current != nullptr && current->m_raceID == m_players[chosen]->m_raceID) {
        game->ChangeLocalPlayer(static_cast<uint32_t>(chosen));
    } else {
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        UI::NewUIScreenManager::ScreenMap loaded;
        screens->GetLoadedScreenMap(loaded);
        screens->UnloadAllScreens();
        screens->Flush();
        game->ChangeLocalPlayer(static_cast<uint32_t>(chosen));
        screens->LoadScreenMap(loaded);
        screens->ActivateScreenMap(loaded);
    }
    if (Recorder::i()->getMode() == Recorder::Mode_Playback && m_isPaused)
        MenuSupport::ShowPauseScreen(true);
}

void Universe::preRemoveEmptyPlayers()
{
    if (!GameSettings::Started())
        return;
    GameSettings* settings = GameSettings::Instance();
    for (uint32_t i = 0; i < settings->getMaxPlayers(); ++i) {
        const int32_t type = settings->getPlayerType(i);
        if (type != GameSettings::PST_Open && type != GameSettings::PST_Closed)
            continue;
        Player* player = getPlayer(static_cast<int32_t>(i));
        if (player != nullptr && player->m_playerAlive)
            player->KillPlayer();
    }
}

// Saving ---------------------------------------------------------------------------------------

bool Universe::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("Universe", this, UniverseSaveAccess::rows, kSaveRows, type);
}

bool Universe::restore(SaveGameData* data)
{
    return data->readChunks("Universe", this, UniverseSaveAccess::rows, kSaveRows);
}

void Universe::postRestore(SaveGameData*)
{
    SoundManager::i()->SetSubtitlePath(m_soundSubtitlepath.c_str());
    SoundManager::i()->SetMuteActor(m_soundActorName.c_str());
    SoundSetDefaultMusic(m_soundDefaultMusic.c_str());
    SoundMusicPlayType(m_soundPlayingMusic.c_str(), m_soundPlayingType);
    SoundIntelEvent(m_soundIntelEvent);
    SoundManager::i()->EnableSpeech(m_soundSpeechEnable);
    if (m_isPaused)
        pauseUniverse(false);
    LoadCorrectUnitCaps();
    // A ramp saved while it ran continues from the saved ratio toward the end its steps reach.
    m_pauseWithSpeedValue = m_pauseWithSpeedRatio;
    m_pauseWithSpeedTarget = m_pauseWithSpeedRatio + static_cast<float>(m_pauseWithSpeedCounter) * m_pauseWithSpeedIncrement;
    const float stepSize = std::fabs(m_pauseWithSpeedIncrement);
    if (m_pauseWithSpeedCounter != 0) {
        if (std::fabs(m_pauseWithSpeedTarget - 1.0f) <= stepSize || m_pauseWithSpeedTarget > 1.0f)
            m_pauseWithSpeedTarget = 1.0f;
        else if (std::fabs(m_pauseWithSpeedTarget) <= stepSize || m_pauseWithSpeedTarget < 0.0f)
            m_pauseWithSpeedTarget = 0.0f;
    }
}
