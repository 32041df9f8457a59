// The legacy kit's world saved and loaded.
#include "tests/legacy/Support/Sim/SimKitSave.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

namespace SimKit {

namespace {

// What the universe does not save of itself yet, before the objects: its clock and speed.
struct Clock {
    uint32_t frame = 0;
    float totalTime = 0.0f;
    float speedMultiple = 1.0f;
    float slowDown = 1.0f;
    uint32_t cinematicPause = 0;
};

const SaveData kClockRows[] = {
    SaveRow::Plain("frame", QV_SAVE_OFFSET(Clock, frame), 4, 1, SDF_Determ),
    SaveRow::Plain("totalTime", QV_SAVE_OFFSET(Clock, totalTime), 4, 1, SDF_Determ),
    SaveRow::Plain("speedMultiple", QV_SAVE_OFFSET(Clock, speedMultiple), 4, 1, SDF_Determ),
    SaveRow::Plain("slowDown", QV_SAVE_OFFSET(Clock, slowDown), 4, 1, SDF_Determ),
    SaveRow::Plain("cinematicPause", QV_SAVE_OFFSET(Clock, cinematicPause), 4, 1, SDF_Determ),
};

// And after them: the universe's object lists in order (the kinds the determinism lists leave out
// apart), zombies left out (they are gone from the save's registry and deleted at the next tick).
typedef std::vector<Ent*> EntList;
struct Lists {
    EntList awake;
    EntList sleeping;
    EntList awakeOthers;
    EntList sleepingOthers;
};

const SaveData kListRows[] = {
    SaveRow::Pointers<EntList>("awake", QV_SAVE_OFFSET(Lists, awake), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<EntList>("sleeping", QV_SAVE_OFFSET(Lists, sleeping), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<EntList>("awakeOthers", QV_SAVE_OFFSET(Lists, awakeOthers), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<EntList>("sleepingOthers", QV_SAVE_OFFSET(Lists, sleepingOthers), SDT_VectorPtrs, SDF_Determ),
};

EntList Living(const std::vector<Ent*>& list)
{
    EntList living;
    for (Ent* ent : list) {
        if (!ent->isZombie())
            living.push_back(ent);
    }
    return living;
}

EntList Others(bool awake)
{
    EntList others;
    for (int32_t type = NUMBER_DetermEntTypes; type < NUMBER_EntTypes; ++type) {
        const EntType kind = static_cast<EntType>(type);
        const EntList living = Living(awake ? universe->getAwakeEntsOfType(kind) : universe->getSleepingEntsOfType(kind));
        others.insert(others.end(), living.begin(), living.end());
    }
    return others;
}

}  // namespace

bool saveWorld(const std::string& path)
{
    if (universe == nullptr || randomStreams == nullptr)
        return false;
    Clock clock;
    clock.frame = universe->m_frameCount;
    clock.totalTime = universe->getTotalTime();
    clock.speedMultiple = universe->getSpeedMultiple();
    clock.slowDown = universe->getSlowDownSpeed();
    clock.cinematicPause = universe->isCinematicPaused() ? 1u : 0u;
    Lists lists{Living(universe->getAwakeEnts()), Living(universe->getSleepingEnts()), Others(true), Others(false)};
    SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    bool ok = data.saveChunks("LegacyKitClock", &clock, kClockRows, SaveType_Full) &&
              data.createIDMap(SaveType_Full) && data.saveObjectDatabase(SaveType_Full) &&
              data.saveChunks("LegacyKitLists", &lists, kListRows, SaveType_Full) &&
              PhysicsEngine::saveStatics(&data, SaveType_Full) &&
              data.writeSaveable("GameRandomStreams", randomStreams, SaveType_Full);
    data.endSaving();
    return ok && data.writeToDisk(path.c_str());
}

bool loadWorld(const std::string& path, std::string& refusal)
{
    registerKitClasses();
    bool ok = false;
    Lists lists;
    Clock clock;
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ok = data.checkReadable() && data.readChunks("LegacyKitClock", &clock, kClockRows);
        if (ok) {
            // The universe saves no clock of its own yet: its time is brought to the saved time by
            // as many empty ticks, which add the same steps in the same order, before anything of
            // the save is filed.
            for (uint32_t i = 0; i < clock.frame; ++i)
                universe->simulate();
            const float caughtUp = universe->getTotalTime();
            if (std::memcmp(&clock.totalTime, &caughtUp, sizeof caughtUp) != 0) {
                data.refuse("the universe's clock does not come back to the saved time");
                ok = false;
            }
        }
        ok = ok && data.restoreIDMap() && data.loadObjectDatabase() &&
             data.readChunks("LegacyKitLists", &lists, kListRows) && PhysicsEngine::restoreStatics(&data) &&
             data.readSaveable("GameRandomStreams", randomStreams);
        if (!ok) {
            data.stopped();
            if (!data.refused())
                data.refuse("the load failed");
            refusal = data.refusal();
        }
    }
    if (!ok) {
        GameIO::discardFailedLoad();
        return false;
    }
    universe->m_frameCount = clock.frame;
    universe->setSpeedMultiple(clock.speedMultiple);
    universe->setSlowDownSpeed(clock.slowDown);
    universe->setCinematicPause(clock.cinematicPause != 0);
    for (Ent* ent : lists.awake)
        universe->addAwakeEnt(ent);
    for (Ent* ent : lists.sleeping)
        universe->addSleepingEnt(ent);
    for (Ent* ent : lists.awakeOthers)
        universe->addAwakeEnt(ent);
    for (Ent* ent : lists.sleepingOthers)
        universe->addSleepingEnt(ent);
    // The squadrons again, from the names their members carry.
    for (const EntList* list : {&lists.awake, &lists.sleeping}) {
        for (Ent* ent : *list) {
            auto* hull = dynamic_cast<KitHull*>(ent);
            if (hull == nullptr || hull->m_squadron == 0)
                continue;
            Squadron* squadron = universe->findSquadron(hull->m_squadron);
            if (squadron == nullptr) {
                squadron = new Squadron(hull->m_squadron);
                universe->addSquadron(squadron);
            }
            squadron->addMember(hull);
        }
    }
    return true;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace SimKit
