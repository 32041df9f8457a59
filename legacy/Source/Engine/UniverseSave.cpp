// The legacy universe's chunk in a saved game and its start-up entry's save and restore: the players
// and the neutral player by reference (their records follow in the object database), time and
// frame, pause, world bounds, the object lists by kind, the newborns, the event pointer manager, the
// speed with the slow-down ramp and its fraction of a tick, the cinematic pause, the squadrons by id
// by reference, the hyperspace manager's jumps and inhibitors, the sound settings and the subtitle
// countdowns. The strike groups and unit caps write their own chunks once their classes save.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntIDCounters.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Platform/Timer.h"

struct UniverseSaveAccess {
    // The id counters as both editions write them, less the pebbles' and clouds': no save holds
    // those, and a loaded game's presentation chunk makes them again numbered from the start, as
    // the new game did. Written as 0 they leave a loaded game's own counters as it found them.
    static bool SaveEntIDCounters(void*, SaveGameData* data, SaveType)
    {
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(NUMBER_EntTypes));
        for (int32_t i = 0; i < NUMBER_EntTypes; ++i) {
            const auto type = static_cast<EntType>(i);
            s->Write(type == EntType::Pebble || type == EntType::Cloud ? 0u : EntID::lastNumberPart(type));
        }
        return true;
    }

    // The lists by kind from `first` up to (not including) `last`: per list its count and each
    // object.
    template <int32_t First, int32_t Last>
    static bool SaveTypeLists(void* member, SaveGameData* data, SaveType)
    {
        const auto* lists = static_cast<const std::vector<Ent*>*>(member);
        SaveStream* s = data->getStream();
        for (int32_t type = First; type < Last; ++type) {
            // A zombie (out of the save's objects, deleted at the start of the next tick) is not
            // named: the load's next tick would delete it first thing all the same.
            const auto saved = static_cast<uint32_t>(std::count_if(lists[type].begin(), lists[type].end(),
                                                                   [](const Ent* ent) { return ent->isSaveable(); }));
            s->Write(saved);
            for (Ent* ent : lists[type]) {
                if (ent->isSaveable() && !data->writeSaveObjPtr("m_typeLists", ent))
                    return false;
            }
        }
        return true;
    }

    template <int32_t First, int32_t Last>
    static bool RestoreTypeLists(void* member, SaveGameData* data)
    {
        auto* lists = static_cast<std::vector<Ent*>*>(member);
        SaveStream* s = data->getStream();
        for (int32_t type = First; type < Last; ++type) {
            lists[type].clear();
            uint32_t count = 0;
            s->Read(count);
            if (!data->countFits("m_typeLists", count, 4))
                return false;
            for (uint32_t i = 0; i < count; ++i) {
                SaveObject* object = nullptr;
                if (!data->readSaveObjPtr("m_typeLists", object))
                    return false;
                // The objects are built but not read yet (the chunk comes before the object
                // database): their kind cannot be asked, but something not an object at all is
                // a damaged file.
                Ent* ent = dynamic_cast<Ent*>(object);
                if (ent == nullptr) {
                    data->refuse("the universe lists something that is no simulation object");
                    return false;
                }
                lists[type].push_back(ent);
            }
        }
        return !s->overran();
    }

    // The squadrons in the order of their ids, by reference: their count, then per squadron its id
    // and its number (its own record in the object database carries its ships). Every slot holds a
    // squadron of the save: the universe's squadron step updates each one it lists.
    static bool SaveSquadrons(void* member, SaveGameData* data, SaveType)
    {
        const auto* squadrons = static_cast<const std::map<uint32_t, Squadron*>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(squadrons->size()));
        for (const auto& entry : *squadrons) {
            s->Write(entry.first);
            if (!data->writeSaveObjPtr("m_squadrons", entry.second))
                return false;
        }
        return true;
    }

    static bool RestoreSquadrons(void* member, SaveGameData* data)
    {
        auto* squadrons = static_cast<std::map<uint32_t, Squadron*>*>(member);
        squadrons->clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        if (s->overran() || !data->countFits("m_squadrons", count, 8))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            s->Read(id);
            if (s->overran())
                return false;
            if (id == 0 || squadrons->count(id) != 0) {
                data->refuse("the universe lists a squadron without an id or one id twice");
                return false;
            }
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr("m_squadrons", object))
                return false;
            auto* squadron = dynamic_cast<Squadron*>(object);
            if (squadron == nullptr) {
                data->refuse("the universe lists a squadron that is no squadron of the save");
                return false;
            }
            (*squadrons)[id] = squadron;
        }
        return !s->overran();
    }

    // The players in index order, by reference: their count, then each one's number. Every slot
    // holds a player of the save (the game asks for players by index).
    static bool SavePlayers(void* member, SaveGameData* data, SaveType)
    {
        const auto* players = static_cast<const std::vector<Player*>*>(member);
        data->getStream()->Write(static_cast<uint32_t>(players->size()));
        for (Player* player : *players) {
            if (!data->writeSaveObjPtr("m_players", player))
                return false;
        }
        return true;
    }

    static bool RestorePlayers(void* member, SaveGameData* data)
    {
        auto* players = static_cast<std::vector<Player*>*>(member);
        players->clear();
        uint32_t count = 0;
        data->getStream()->Read(count);
        if (data->getStream()->overran() || !data->countFits("m_players", count, 4))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr("m_players", object))
                return false;
            auto* player = dynamic_cast<Player*>(object);
            if (player == nullptr) {
                data->refuse("the universe lists a player that is no player of the save");
                return false;
            }
            players->push_back(player);
        }
        return !data->getStream()->overran();
    }

    static const SaveData rows[];
};

#define U_OFF(member) QV_SAVE_OFFSET(Universe, member)

// The object lists name the objects the save holds, as a selection does (a zombie is none).
const SaveData UniverseSaveAccess::rows[] = {
    // The path editor's state, in its own chunk inside the universe's (a full save only).
    SaveRow::Embedded<WaypointManager>("m_waypointManager", U_OFF(m_waypointManager), 1, SDF_None),
    SaveRow::Custom("m_players", U_OFF(m_players), &SavePlayers, &RestorePlayers, SDF_Determ),
    SaveRow::Pointer<Player>("m_neutralPlayer", U_OFF(m_neutralPlayer), 1, SDF_Determ),
    SaveRow::Plain("m_frameCount", U_OFF(m_frameCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_totalTime", U_OFF(m_totalTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_paused", U_OFF(m_paused), 1, 1, SDF_Determ),
    SaveRow::Plain("nisPauseUniverse", U_OFF(nisPauseUniverse), 1, 1, SDF_Determ),
    SaveRow::Plain("m_worldBoundsInner", U_OFF(m_worldBoundsInner), 12, 1, SDF_Determ),
    SaveRow::Plain("m_worldBoundsOuter", U_OFF(m_worldBoundsOuter), 12, 1, SDF_Determ),
    // The caps come back with the game; the post-restore then loads the script again over them.
    SaveRow::Embedded<UnitCaps>("m_unitCaps", U_OFF(m_unitCaps), 1, SDF_Determ),
    // The level's named paths: their chunk in both kinds of save, their waypoints (display objects)
    // in a full one only.
    SaveRow::Embedded<PathList>("m_aiPaths", U_OFF(m_aiPaths), 1, SDF_Determ),
    SaveRow::Custom("m_awakeTypeLists", U_OFF(m_awakeTypeLists), &SaveTypeLists<0, NUMBER_DetermEntTypes>,
                    &RestoreTypeLists<0, NUMBER_DetermEntTypes>, SDF_Determ),
    SaveRow::Custom("m_awakeTypeLists[NUMBER_DetermEntTypes]", U_OFF(m_awakeTypeLists),
                    &SaveTypeLists<NUMBER_DetermEntTypes, NUMBER_EntTypes>,
                    &RestoreTypeLists<NUMBER_DetermEntTypes, NUMBER_EntTypes>, SDF_None),
    SaveRow::Pointers<std::vector<Ent*>>("m_awakeEntList", U_OFF(m_awakeEntList), SDT_SelectionList, SDF_Determ),
    SaveRow::Custom("m_sleepingTypeLists", U_OFF(m_sleepingTypeLists), &SaveTypeLists<0, NUMBER_DetermEntTypes>,
                    &RestoreTypeLists<0, NUMBER_DetermEntTypes>, SDF_Determ),
    SaveRow::Custom("m_sleepingTypeLists[NUMBER_DetermEntTypes]", U_OFF(m_sleepingTypeLists),
                    &SaveTypeLists<NUMBER_DetermEntTypes, NUMBER_EntTypes>,
                    &RestoreTypeLists<NUMBER_DetermEntTypes, NUMBER_EntTypes>, SDF_None),
    SaveRow::Pointers<std::vector<Ent*>>("m_sleepingEntList", U_OFF(m_sleepingEntList), SDT_SelectionList, SDF_Determ),
    SaveRow::Pointers<std::vector<Ent*>>("m_newbornList", U_OFF(m_newbornList), SDT_SelectionList, SDF_Determ),
    SaveRow::Pointers<std::vector<Ent*>>("m_newbornListNonDeterm", U_OFF(m_newbornListNonDeterm), SDT_SelectionList,
                                         SDF_None),
    SaveRow::Custom("m_squadrons", U_OFF(m_squadrons), &SaveSquadrons, &RestoreSquadrons, SDF_Determ),
    SaveRow::Plain("m_curSquadronID", U_OFF(m_curSquadronID), 4, 1, SDF_Determ),
    // Full saves carry the id counters too (as the current edition's universe does), but for the
    // presentation kinds.
    SaveRow::Custom("m_entIDCounters", 0, &SaveEntIDCounters, &EntIDCounters::load, SDF_None),
    // The mission scripts' weapon-fire watches and whether each has been answered.
    SaveRow::Pointers<std::list<WeaponFireEvent*>>("m_weaponFireEvents", U_OFF(m_weaponFireEvents), SDT_ListPtrs,
                                                   SDF_Determ),
    // The named object groups a mission made (the players' own lists are made again by the players).
    SaveRow::Embedded<ENTGroupManager>("m_ENTGroupManager", U_OFF(m_ENTGroupManager), 1, SDF_Determ),
    SaveRow::Embedded<HyperspaceManager>("m_hyperspaceManager", U_OFF(m_hyperspaceManager), 1, SDF_Determ),
    SaveRow::Pointer<EventPointerManager>("m_eventPointerManager", U_OFF(m_eventPointerManager), 1, SDF_None),
    SaveRow::Plain("m_speedMultiple", U_OFF(m_speedMultiple), 4, 1, SDF_None),
    SaveRow::Plain("m_slowDownSpeed", U_OFF(m_slowDownSpeed), 4, 1, SDF_None),
    SaveRow::Plain("m_slowDownTimerStep", U_OFF(m_slowDownTimerStep), 4, 1, SDF_None),
    SaveRow::Plain("m_slowDownIncrement", U_OFF(m_slowDownIncrement), 4, 1, SDF_None),
    SaveRow::Plain("m_slowDownCounter", U_OFF(m_slowDownCounter), 4, 1, SDF_None),
    SaveRow::Plain("m_speedCounter", U_OFF(m_speedCounter), 4, 1, SDF_None),
    SaveRow::Kind("m_soundSubtitlePath", U_OFF(m_soundSubtitlePath), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundDefaultMusic", U_OFF(m_soundDefaultMusic), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundMusicPlayType", U_OFF(m_soundMusicPlayType), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_soundMuteActor", U_OFF(m_soundMuteActor), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Plain("m_soundMusicPlayValue", U_OFF(m_soundMusicPlayValue), 4, 1, SDF_None),
    SaveRow::Plain("m_soundIntelEvent", U_OFF(m_soundIntelEvent), 1, 1, SDF_None),
    SaveRow::Plain("m_soundSpeechEnable", U_OFF(m_soundSpeechEnable), 1, 1, SDF_None),
    SaveRow::Pointers<std::vector<SubtitleCounter*>>("m_subtitleCounters", U_OFF(m_subtitleCounters), SDT_VectorPtrs,
                                                     SDF_None),
};

#undef U_OFF

bool Universe::save(SaveGameData* data, SaveType type)
{
    // The table straight to the container, as `SaveTable::save` would pass it: the table is
    // declared before its rows (they name the access struct's own functions), and clang cannot
    // generate a template argument bound to an array declared without its size.
    return data->saveChunks("Universe", this, UniverseSaveAccess::rows, type);
}

bool Universe::restore(SaveGameData* data)
{
    if (!data->readChunks("Universe", this, UniverseSaveAccess::rows))
        return false;
    // Every player slot holds a player: the game asks for players by index.
    // A ramp saved while it ran goes on from the saved speed towards the end its steps reach.
    m_slowDownValue = m_slowDownSpeed;
    m_slowDownTarget = m_slowDownSpeed + static_cast<float>(m_slowDownCounter) * m_slowDownIncrement;
    if (m_slowDownCounter != 0) {
        const float step = std::fabs(m_slowDownIncrement);
        if (m_slowDownTarget > 1.0f || std::fabs(m_slowDownTarget - 1.0f) <= step)
            m_slowDownTarget = 1.0f;
        else if (m_slowDownTarget < 0.0f || std::fabs(m_slowDownTarget) <= step)
            m_slowDownTarget = 0.0f;
        if (m_slowDownTimer == nullptr)
            m_slowDownTimer = new Timer(Timer::Seconds);
        m_slowDownTimer->reset();
        m_slowDownTimer->start();
    }
    return true;
}

bool Universe::Save(SaveGameData* data, SaveType type) { return universe == nullptr || universe->save(data, type); }

bool Universe::Restore(SaveGameData* data)
{
    delete universe;
    universe = new Universe;
    // A universe that does not read, or whose unit caps cannot be loaded, goes with the objects it
    // lists (each leaves the load's list as it is deleted).
    if (!universe->restore(data) || (universe->postRestore(), !universe->isUsable())) {
        delete universe;
        universe = nullptr;
        return false;
    }
    return true;
}
