// The legacy universe's own state: the slow-down ramp over real time (its steps, one a call at
// most, a ramp out of a full stop, a ramp cut short by another, immediate changes and their clamp),
// the universe's chunk through the legacy container (full and deterministic saves, a ramp going on
// after the load, the sound settings told again, the pause lifted, the unit caps saved and their script loaded again, a save
// without the chunk refused by name; the cinematic pause, the speed's fraction of a tick and the
// squadrons by id with the members still there), and the players' shared vision with the event pointers made with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntUnmoveable.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/ObjectivesPublish.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/savestream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {
namespace universe_state {

// A fixed object of any kind that a saved game builds again.
class Rock : public EntUnmoveable {
public:
    Rock(EntType type, const char* name) : EntUnmoveable(type, name, true) {}
    explicit Rock(SaveGameData* data) : EntUnmoveable(EntType::Asteroid, data) {}
    const char* saveToken() const override { return "LegacyTestRock"; }
};

// What the sound hooks heard, in order.
std::vector<std::string> gSound;

void ListenToTheSound()
{
    SimHooks::Sound& sound = SimHooks::sound();
    sound.setSubtitlePath = [](const char* path) { gSound.push_back(std::string("subtitles ") + path); };
    sound.setMuteActor = [](const char* name) { gSound.push_back(std::string("mute ") + name); };
    sound.intelEvent = [](bool active) { gSound.push_back(active ? "intel on" : "intel off"); };
    sound.enableSpeech = [](bool enable) { gSound.push_back(enable ? "speech on" : "speech off"); };
    sound.setLevelTrack = [](const PatchID& patch) { gSound.push_back(std::string("level track ") + patch.GetFileName()); };
    sound.playMusic = [](const PatchID& patch, int type) {
        gSound.push_back(std::string("music ") + patch.GetFileName() + " " + std::to_string(type));
    };
    sound.pause = [](bool pause, float) { gSound.push_back(pause ? "pause" : "unpause"); };
}

const EntType kKinds[] = {EntType::Ship, EntType::Asteroid, EntType::Volume, EntType::Pebble, EntType::Waypoint, EntType::WeaponFire};

class LegacyUniverseState : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        for (EntType type : kKinds) {
            EntStatic* record = EntStatic::Create("Probe", type);
            record->maxhealth = 100.0f;
            record->boundingSphere = Collision::Sphere(vector3::zero, 10.0f);
        }
        SaveGameObjectRegistry::registerClass("LegacyTestRock", [](SaveGameData* d) -> SaveObject* { return new Rock(d); });
        GameSettings::Replace(MD5Hash());
        universe = SimKit::newUniverse();
        gSound.clear();
        ListenToTheSound();
    }
    void TearDown() override
    {
        SimHooks::sound() = SimHooks::Sound();
        delete universe;
        universe = nullptr;
        GameSettings::Shutdown();
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
        Race::Clear();
    }

    Rock* Add(EntType type, const vector3& at, bool asleep = false)
    {
        Rock* rock = new Rock(type, "Probe");
        rock->setPosition(at);
        if (asleep)
            universe->addSleepingEnt(rock);
        else
            universe->addAwakeEnt(rock);
        return rock;
    }

    // The universe saved as a game saves it (id map, the universe's entry, the objects) and loaded
    // back into a fresh one the same way; false when the load was refused.
    bool SaveAndLoad(SaveType type)
    {
        // While an alias is registered (the sound kit's "Data") a plain path is no disk path: the
        // save then goes through an alias of its folder.
        std::string path = m_dir / "universe.sav";
        std::unique_ptr<LegacyAliasFolder> saves;
        if (!FilePath::GetSourceTable().empty()) {
            saves = std::make_unique<LegacyAliasFolder>("statesaves", m_dir.Path(), SM_ReadWrite);
            path = "statesaves:universe.sav";
        }
        {
            SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
            data.beginSaving(type);
            const bool saved = data.createIDMap(type) && Universe::Save(&data, type) && data.saveObjectDatabase(type);
            data.endSaving();
            const SaveStream* stream = data.getStream();
            m_saved.assign(reinterpret_cast<const char*>(stream->buffer()), stream->length());
            if (!saved || !data.writeToDisk(path.c_str()))
                return false;
        }
        delete universe;
        universe = nullptr;
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        SimKit::UnitCapsData served;
        return data.checkReadable() && data.restoreIDMap() && Universe::Restore(&data) && data.loadObjectDatabase();
    }

    // How often the last save's bytes hold the text.
    size_t savedCount(const std::string& text) const
    {
        size_t count = 0;
        for (size_t at = m_saved.find(text); at != std::string::npos; at = m_saved.find(text, at + 1))
            ++count;
        return count;
    }

    std::string m_saved;

    QvTest::TempDir m_dir;
};

// The ids of a list of objects.
std::vector<uint32_t> Ids(const std::vector<Ent*>& list)
{
    std::vector<uint32_t> ids;
    for (const Ent* ent : list)
        ids.push_back(ent->getID());
    return ids;
}

// Steps the ramp by calling the task's pause update until it has no step left (or a deadline);
// the speed after each step taken, and whether any call took more than one step.
struct RampRun {
    std::vector<float> speeds;
    bool moreThanOneAtATime = false;
    bool finished = false;
};

RampRun RunRamp(Universe& u)
{
    RampRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const uint32_t before = u.getSlowDownStepsLeft();
        if (before == 0) {
            run.finished = true;
            break;
        }
        u.UpdateUniversePause();
        const uint32_t after = u.getSlowDownStepsLeft();
        if (before - after > 1)
            run.moreThanOneAtATime = true;
        if (after != before)
            run.speeds.push_back(u.getSlowDownSpeed());
    }
    return run;
}

TEST_F(LegacyUniverseState, TheSlowDownRampStepsToItsTargetOneStepACallAtMost)
{
    struct Case {
        const char* name;
        float from;
        float target;
        float seconds;
        uint32_t steps;
        float stepSeconds;
        float increment;
        // Speeds after the first steps, then the last.
        std::vector<float> first;
    };
    const Case cases[] = {
        {"down over half a second", 1.0f, 0.0f, 0.5f, 20, 0.025f, -0.05f, {0.95f, 0.9f, 0.85f}},
        // Each step is under a sixteenth: the speed stays 0 for the first step, yet the ramp lifts.
        {"up out of a full stop", 0.0f, 1.0f, 0.5f, 20, 0.025f, 0.05f, {0.0f, 0.1f, 0.15f}},
        {"to a half over a tenth of a second", 1.0f, 0.5f, 0.1f, 100, 0.001f, -0.005f, {0.995f, 0.99f}},
        {"over two seconds, one step a tenth of the seconds", 1.0f, 0.0f, 2.0f, 10, 0.2f, -0.1f, {0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        universe->setSlowDownSpeed(c.from);
        universe->SetSlowDownSpeed(c.target, c.seconds);
        EXPECT_EQ(universe->getSlowDownStepsLeft(), c.steps);
        EXPECT_FLOAT_EQ(universe->getSlowDownStepSeconds(), c.stepSeconds);
        EXPECT_FLOAT_EQ(universe->getSlowDownIncrement(), c.increment);
        EXPECT_EQ(universe->getSlowDownSpeed(), c.from) << "nothing changes before the first step's time";
        const RampRun run = RunRamp(*universe);
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.moreThanOneAtATime);
        ASSERT_EQ(run.speeds.size(), c.steps);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_NEAR(run.speeds[i], c.first[i], 1e-5f) << "step " << i;
        EXPECT_EQ(run.speeds.back(), c.target) << "the last step lands on the target";
    }
}

TEST_F(LegacyUniverseState, AnImmediateChangeIsClampedAndANewRampFinishesTheOldOneFirst)
{
    struct Case {
        float speed;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{0.0625f, 0.0625f}, Case{0.06f, 0.0f},
                          Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        universe->SetSlowDownSpeed(c.speed, 0.0f);
        EXPECT_EQ(universe->getSlowDownSpeed(), c.expected);
        EXPECT_EQ(universe->getSlowDownStepsLeft(), 0u);
    }
    // A slow-down resets what a speed under one had run up.
    universe->setSpeedMultiple(0.5f);
    universe->setSlowDownSpeed(1.0f);
    EXPECT_EQ(universe->getSpeedRepetitions(), 0);
    universe->setSlowDownSpeed(0.5f);
    universe->setSpeedMultiple(2.0f);
    EXPECT_EQ(universe->getSpeedRepetitions(), 1);
    universe->setSpeedMultiple(1.0f);

    // A ramp to 0 cut by a ramp back to 1: the first ends at 0 at once, the second starts there.
    universe->setSlowDownSpeed(1.0f);
    universe->SetSlowDownSpeed(0.0f, 2.0f);
    universe->SetSlowDownSpeed(1.0f, 0.5f);
    EXPECT_EQ(universe->getSlowDownStepsLeft(), 20u);
    EXPECT_FLOAT_EQ(universe->getSlowDownIncrement(), 0.05f);
    EXPECT_EQ(universe->getSlowDownSpeed(), 0.0f);
    // A universe stopped by its slow-down still works out what its players see: its forced fog
    // pass runs (and clears the request), where a running universe leaves that to its tick.
    FogOfWar::m_forceUpdate = true;
    universe->UpdateUniversePause();
    EXPECT_FALSE(FogOfWar::m_forceUpdate);
    const RampRun run = RunRamp(*universe);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(universe->getSlowDownSpeed(), 1.0f);
    FogOfWar::m_forceUpdate = true;
    universe->UpdateUniversePause();
    EXPECT_TRUE(FogOfWar::m_forceUpdate) << "a running universe's pause handling computes no fog";
    FogOfWar::m_forceUpdate = false;
}

TEST_F(LegacyUniverseState, TheUniversesChunkBringsItsStateBackAndTellsTheSoundAgain)
{
    struct Case {
        const char* name;
        SaveType type;
    };
    for (const Case& c : {Case{"full", SaveType_Full}, Case{"deterministic", SaveType_Deterministic}}) {
        SCOPED_TRACE(c.name);
        const bool full = c.type == SaveType_Full;
        GameSettings& settings = *GameSettings::Instance();
        settings.setMaxPlayers(2);
        settings.slot(0) = {GameSettings::PST_Computer, 1, 0, 0, 0, L"Alpha"};
        settings.slot(1) = {GameSettings::PST_Computer, 2, 0, 0, 0, L"Beta"};
        ASSERT_TRUE(universeAllocateAndAddPlayers());
        Rock* ship = Add(EntType::Ship, vector3(1.0f, 2.0f, 3.0f));
        Rock* rock = Add(EntType::Asteroid, vector3(4.0f, 5.0f, 6.0f));
        Rock* sleeper = Add(EntType::Volume, vector3(7.0f, 8.0f, 9.0f), true);
        Rock* pebble = Add(EntType::Pebble, vector3::zero);
        Rock* waypoint = Add(EntType::Waypoint, vector3::zero, true);
        universe->addToNewbornList(rock);
        universe->addToNewbornList(pebble);
        ASSERT_NE(universe->getEventPointerManager(), nullptr);
        universe->getEventPointerManager()->AddEvent(ship->getEntID(), vector4(1.0f, 0.5f, 0.25f, 1.0f), 30.0f);
        // Neither player's fog-of-war frame: the fog looks at real ships only, these stand for
        // objects of each kind.
        universe->m_frameCount = 1;
        universe->simulate();
        universe->simulate();
        universe->m_frameCount = 17;
        universe->setSpeedMultiple(2.0f);
        universe->setSlowDownSpeed(1.0f);
        universe->SetSlowDownSpeed(0.0f, 0.5f);
        universe->SoundSetSubtitlePath("data:subtitles/m01");
        // The music settings keep only names the sound data holds.
        QvTest::KnownSounds sounds;
        sounds.add("data:music/ambient_01");
        sounds.add("data:music/battle_02");
        universe->SoundSetDefaultMusic("data:music/ambient_01");
        universe->SoundMusicPlayType("data:music/battle_02", 3);
        universe->SoundSetDefaultMusic("data:music/absent");
        universe->SoundMusicPlayType("data:music/absent", 2);
        universe->SoundSetMuteActor("Fleet");
        universe->SoundIntelEvent(true);
        universe->SoundSpeechEnable(false);
        universe->pauseUniverse(true);
        // The local player's path (its waypoints the manager's own, on no list of the universe) and
        // a level's named path (its waypoints the universe's).
        WaypointManager& paths = universe->getWaypointManager();
        paths.newPath();
        paths.addPoint(vector3(1.0f, 2.0f, 3.0f));
        paths.addPoint(vector3(4.0f, 5.0f, 6.0f));
        paths.endPath();
        auto* route = new WaypointPath("route");
        route->append(EntFactory::instance()->createWayPoint(vector3(-7.0f, 0.0f, 7.0f)));
        universe->getPathList().addPath(route);
        const std::vector<uint32_t> awakeShips = Ids(universe->getAwakeEntsOfType(EntType::Ship));
        const std::vector<uint32_t> awake = Ids(universe->getAwakeEnts());
        const std::vector<uint32_t> sleeping = Ids(universe->getSleepingEnts());
        const std::vector<uint32_t> pebbles = Ids(universe->getAwakeEntsOfType(EntType::Pebble));
        const std::vector<uint32_t> waypoints = Ids(universe->getSleepingEntsOfType(EntType::Waypoint));
        const uint32_t shipID = ship->getID();
        const float totalTime = universe->getTotalTime();
        ASSERT_EQ(sleeper->getEntType(), EntType::Volume);
        ASSERT_NE(waypoint, nullptr);

        // Caps no script gave: the post-restore runs Normal.lua again (the kit's caps nothing).
        Race::SetRaces({"Neutral", "Kesh", "Vannar"});
        universe->getUnitCaps().m_familyUnitCaps.assign(3, {{0, 7u}});
        universe->getUnitCaps().m_shipTypeUnitCaps.assign(3, {{1, 2u}});

        gSound.clear();
        QvTest::StandInRecorder recorder;
        ASSERT_TRUE(SaveAndLoad(c.type));
        ASSERT_NE(universe, nullptr);

        EXPECT_EQ(universe->m_frameCount, 17u);
        EXPECT_FLOAT_EQ(universe->getTotalTime(), totalTime);
        EXPECT_EQ(Ids(universe->getAwakeEntsOfType(EntType::Ship)), awakeShips);
        EXPECT_EQ(Ids(universe->getAwakeEnts()), awake);
        EXPECT_EQ(Ids(universe->getSleepingEnts()), sleeping);
        EXPECT_EQ(Ids(universe->getAwakeEntsOfType(EntType::Pebble)), full ? pebbles : std::vector<uint32_t>{});
        EXPECT_EQ(Ids(universe->getSleepingEntsOfType(EntType::Waypoint)), full ? waypoints : std::vector<uint32_t>{});
        // The loaded objects are the ones the lists hold, and every object loaded is listed (a
        // display-only kind left out of the lists is left out of the objects too).
        for (SaveObject* object : SaveObject::s_list) {
            auto* own = dynamic_cast<Waypoint*>(object);
            if (own != nullptr && universe->getWaypointManager().getEnts().has(own))
                continue;  // the path editor's, drawn through the manager
            if (Ent* ent = dynamic_cast<Ent*>(object)) {
                const std::vector<Ent*>& own = universe->getAwakeEntsOfType(ent->getEntType());
                const std::vector<Ent*>& asleep = universe->getSleepingEntsOfType(ent->getEntType());
                EXPECT_TRUE(std::count(own.begin(), own.end(), ent) + std::count(asleep.begin(), asleep.end(), ent) == 1)
                    << entTypeName(ent->getEntType()) << " " << ent->getID() << " is loaded but not listed once";
            }
        }
        ASSERT_EQ(universe->getAwakeEntsOfType(EntType::Ship).size(), 1u);
        EXPECT_EQ(EntID(shipID).getEntPtr(), universe->getAwakeEntsOfType(EntType::Ship)[0]);
        EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Ship)[0]->getPosition(), vector3(1.0f, 2.0f, 3.0f));
        // The save was taken after the tick that cleared the newborns.
        EXPECT_TRUE(universe->getNewbornList().empty());
        // A paused universe comes back running.
        EXPECT_FALSE(universe->isPaused());
        // Saved with the universe, both tables (the load's post-restore then ran the script).
        EXPECT_EQ(savedCount("UnitCapsMap"), 2u);
        EXPECT_EQ(universe->getUnitCaps().getLastLoaded(), "Data:Scripts\\Unitcaps\\Normal.lua");
        EXPECT_TRUE(universe->getUnitCaps().m_familyUnitCaps.empty()) << "the post-restore's script replaced them";
        EXPECT_TRUE(universe->getUnitCaps().m_shipTypeUnitCaps.empty());
        Race::Clear();
        // The path editor's paths ride in the universe's chunk of a full save only, and so do the
        // level's named paths (the sync check's save leaves display objects out).
        const std::vector<WaypointPath*>& loadedPaths = universe->getWaypointManager().getPaths();
        ASSERT_EQ(loadedPaths.size(), full ? 1u : 0u);
        EXPECT_EQ(universe->getWaypointManager().getEnts().count(), full ? 2u : 0u);
        EXPECT_EQ(universe->getWaypointManager().getEditingPath(), nullptr);
        if (full) {
            ASSERT_EQ(loadedPaths[0]->getPathPoints().size(), 2u);
            EXPECT_EQ(loadedPaths[0]->getPathPoints()[1], vector3(4.0f, 5.0f, 6.0f));
            EXPECT_EQ(loadedPaths[0]->getWaypoints()[0]->pPath, loadedPaths[0]);
        }
        WaypointPath* loadedRoute = universe->getPathList().getPathByName("route");
        ASSERT_EQ(loadedRoute != nullptr, full);
        if (full) {
            ASSERT_EQ(loadedRoute->size(), 1u);
            EXPECT_EQ(loadedRoute->getWaypoints()[0]->getPosition(), vector3(-7.0f, 0.0f, 7.0f));
            EXPECT_EQ(loadedRoute->getWaypoints()[0]->pPath, loadedRoute);
        }
        if (full) {
            ASSERT_NE(universe->getEventPointerManager(), nullptr);
            ASSERT_EQ(universe->getEventPointerManager()->pointers().count(shipID), 1u);
            EXPECT_EQ(universe->getEventPointerManager()->pointers().at(shipID).size, 30.0f);
            EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 2.0f);
            EXPECT_EQ(universe->getSlowDownStepsLeft(), 20u);
            EXPECT_EQ(universe->getSlowDownSpeed(), 1.0f);
            EXPECT_EQ(gSound, (std::vector<std::string>{"subtitles data:subtitles/m01", "level track data:music/ambient_01",
                                                         "music data:music/battle_02 3", "mute Fleet", "intel on",
                                                         "speech off", "unpause"}));
            // The ramp goes on from where it was saved to where it was going.
            const RampRun run = RunRamp(*universe);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(universe->getSlowDownSpeed(), 0.0f);
        } else {
            // The deterministic save carries the world alone: the rest starts afresh.
            EXPECT_EQ(universe->getEventPointerManager(), nullptr);
            EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 1.0f);
            EXPECT_EQ(universe->getSlowDownStepsLeft(), 0u);
            EXPECT_EQ(gSound, (std::vector<std::string>{"subtitles ", "mute ", "intel off", "speech on", "unpause"}));
        }
        // The next round starts from a universe without players.
        delete universe;
        universe = SimKit::newUniverse();
    }
}

TEST_F(LegacyUniverseState, ASaveWithoutTheUniversesChunkIsRefusedByNameAndLeavesNoUniverse)
{
    Add(EntType::Asteroid, vector3::zero);
    const std::string path = m_dir / "nouniverse.sav";
    {
        // The entry saves nothing without a universe.
        Universe* kept = universe;
        universe = nullptr;
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.createIDMap(SaveType_Full) && Universe::Save(&data, SaveType_Full) &&
                    data.saveObjectDatabase(SaveType_Full));
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
        universe = kept;
    }
    delete universe;
    universe = nullptr;
    const size_t listed = SaveObject::s_list.size();
    std::string refusal;
    {
        QvTest::FatalReportsExpected expected;
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(data.checkReadable());
        ASSERT_TRUE(data.restoreIDMap());
        EXPECT_FALSE(Universe::Restore(&data));
        data.stopped();
        refusal = data.refusal();
    }
    GameIO::discardFailedLoad();
    EXPECT_EQ(universe, nullptr);
    EXPECT_EQ(refusal.rfind(path + ": load refused (", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("Universe"), std::string::npos) << refusal;
    EXPECT_EQ(SaveObject::s_list.size(), listed) << "nothing of the load is left";
    universe = SimKit::newUniverse();
}

// A refused load is left as the game leaves one: the universe goes, then what the load built and
// nothing took. A deleted universe is no longer the game's, so those objects' destructors do not
// reach into it.
TEST_F(LegacyUniverseState, TheObjectsOfARefusedLoadGoAfterTheirUniverseWithoutTouchingIt)
{
    Add(EntType::Asteroid, vector3::zero);
    const std::string path = m_dir / "unread.sav";
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.createIDMap(SaveType_Full) && data.saveObjectDatabase(SaveType_Full));
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
    }
    const size_t listed = SaveObject::s_list.size();
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(data.checkReadable());
        ASSERT_TRUE(data.restoreIDMap());
    }
    ASSERT_GT(SaveObject::s_list.size(), listed) << "the load built its objects";
    delete universe;
    EXPECT_EQ(universe, nullptr) << "a deleted universe is still the game's";
    GameIO::discardFailedLoad();
    EXPECT_EQ(SaveObject::s_list.size(), listed - 1) << "the world's asteroid went with its universe, the load's after it";
    universe = SimKit::newUniverse();
}

// The members' ids of a squadron whose objects are there, in order.
std::vector<uint32_t> MemberIds(const Squadron* squadron)
{
    std::vector<uint32_t> ids;
    for (const EntID& handle : squadron->getMembers()) {
        if (const Ent* ent = handle.getEntPtr())
            ids.push_back(ent->getID());
    }
    return ids;
}

TEST_F(LegacyUniverseState, TheChunkCarriesTheCinematicPauseTheSpeedsFractionAndTheSquadronsById)
{
    struct Case {
        const char* name;
        SaveType type;
    };
    for (const Case& c : {Case{"full", SaveType_Full}, Case{"deterministic", SaveType_Deterministic}}) {
        SCOPED_TRACE(c.name);
        Rock* a = Add(EntType::Ship, vector3(1.0f, 0.0f, 0.0f));
        Rock* b = Add(EntType::Ship, vector3(2.0f, 0.0f, 0.0f), true);
        Rock* gone = Add(EntType::Ship, vector3(3.0f, 0.0f, 0.0f));
        Rock* c9 = Add(EntType::Asteroid, vector3(4.0f, 0.0f, 0.0f));
        // Made out of id order, a squadron left empty, one member gone before the save.
        const std::pair<uint32_t, std::vector<Ent*>> made[] = {{9u, {c9}}, {3u, {b, gone, a}}, {5u, {}}};
        for (const auto& [id, members] : made) {
            Selection ships;
            for (Ent* member : members)
                ships.push_back(member);
            auto* squadron = new Squadron(ships, "wing");
            squadron->setID(id);
            universe->addSquadron(squadron);
        }
        const std::vector<uint32_t> three = {b->getID(), a->getID()};
        const std::vector<uint32_t> nine = {c9->getID()};
        delete gone;
        universe->setCinematicPause(true);
        // Half speed: the first period runs no tick and leaves half a tick owed.
        universe->setSlowDownSpeed(0.5f);
        ASSERT_EQ(universe->getSpeedRepetitions(), 0);

        ASSERT_TRUE(SaveAndLoad(c.type));
        ASSERT_NE(universe, nullptr);
        EXPECT_TRUE(universe->isCinematicPaused());
        ASSERT_EQ(universe->getSquadronCount(), 3u);
        ASSERT_NE(universe->findSquadron(3), nullptr);
        ASSERT_NE(universe->findSquadron(9), nullptr);
        ASSERT_NE(universe->findSquadron(5), nullptr);
        EXPECT_EQ(MemberIds(universe->findSquadron(3)), three);
        EXPECT_EQ(universe->findSquadron(3)->getMembers().size(), 2u) << "the member gone is not saved";
        EXPECT_EQ(MemberIds(universe->findSquadron(9)), nine);
        EXPECT_EQ(universe->findSquadron(5)->count(), 0u);
        EXPECT_EQ(Squadron::ofShip(universe->getSleepingEnts()[0]), universe->findSquadron(3));
        if (c.type == SaveType_Full) {
            // The owed half tick comes due on the next period, as it would have without the save.
            EXPECT_EQ(universe->getSpeedRepetitions(), 1);
            EXPECT_EQ(universe->getSpeedRepetitions(), 0);
        }
        delete universe;
        universe = SimKit::newUniverse();
    }
}

// The executed alliance orders: vision shared one way and taken back, and resource units given
// only between allies, never more than the giver holds nor from an empty account.
TEST_F(LegacyUniverseState, TheAllianceOrdersShareVisionOneWayAndGiveResourcesOnlyBetweenAllies)
{
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(3);
    for (uint32_t i = 0; i < 3; ++i)
        settings.slot(i) = {GameSettings::PST_Computer, static_cast<int32_t>(i + 1), static_cast<int32_t>(i), 0, 0, L"P"};
    ASSERT_TRUE(universeAllocateAndAddPlayers());
    Alliance& alliance = *Alliance::instance();
    alliance.processOrder(AOA_ShareVisionOn, 2, 1, 0, nullptr);
    EXPECT_TRUE(alliance.getSharedVision(2, 1));
    EXPECT_FALSE(alliance.getSharedVision(1, 2)) << "one way only";
    alliance.processOrder(AOA_ShareVisionOff, 2, 1, 0, nullptr);
    EXPECT_FALSE(alliance.getSharedVision(2, 1));

    alliance.processOrder(AOA_Form, 0, 1, 0, nullptr);
    alliance.processOrder(AOA_Form, 1, 0, 0, nullptr);
    ASSERT_TRUE(alliance.isAllied(0, 1));
    struct Case {
        const char* name;
        uint32_t from, to;
        int32_t held;
        uint32_t amount;
        int32_t fromAfter, toAfter;
    };
    const Case cases[] = {
        {"a gift to an ally", 0, 1, 500, 200, 300, 200},
        {"more than is held", 0, 1, 150, 1000, 0, 150},
        {"from an empty account", 0, 1, 0, 100, 0, 0},
        {"from a debt", 0, 1, -20, 100, -20, 0},
        {"to no ally", 0, 2, 500, 200, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        universe->getPlayer(static_cast<int32_t>(c.from))->setNumResourceUnits(QV2_Fixed<10>(c.held));
        universe->getPlayer(static_cast<int32_t>(c.to))->setNumResourceUnits(QV2_Fixed<10>(0));
        alliance.processOrder(AOA_Transfer, c.from, c.to, c.amount, nullptr);
        EXPECT_EQ(universe->getPlayer(static_cast<int32_t>(c.from))->getNumResourceUnits(), c.fromAfter);
        EXPECT_EQ(universe->getPlayer(static_cast<int32_t>(c.to))->getNumResourceUnits(), c.toAfter);
    }
}

// What the mission reads off the universe: an objective's change names the local player, and while
// the player skips a scripted moment no script timer starts and each one asked about ends.
TEST_F(LegacyUniverseState, ObjectiveChangesNameTheLocalPlayerAndASkipEndsTheScriptTimers)
{
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(2);
    settings.slot(0) = {GameSettings::PST_Computer, 1, 0, 0, 0, L"Alpha"};
    settings.slot(1) = {GameSettings::PST_Computer, 2, 0, 0, 0, L"Beta"};
    ASSERT_TRUE(universeAllocateAndAddPlayers());
    ASSERT_NE(universe->getCurrentPlayer(), nullptr);

    struct Heard : GameEventSys::Listener {
        std::vector<std::pair<Player*, int32_t>> changes;
        void OnEvent(const GameEventSys::Event& event) override
        {
            if (event.m_kind == GameEventKind::NDObjectives)
                changes.emplace_back(event.m_player, static_cast<const NDGameEvent_Objectives&>(event).m_status);
        }
    } heard;
    ASSERT_TRUE(GameEventSys::Initialize());
    GameEventSys::Instance()->RegisterClient(&heard);
    ASSERT_TRUE(ObjectiveList::Startup());
    Objective* objective = ObjectiveList::i()->AddObjective(L"Hold the gate", Objective::OT_Primary);
    ASSERT_NE(objective, nullptr);
    PublishObjectiveChange(objective, 1);
    Player* local = universe->getCurrentPlayer();
    EXPECT_EQ(heard.changes, (std::vector<std::pair<Player*, int32_t>>{{local, 0}, {local, 1}}));
    ObjectiveList::Shutdown();
    GameEventSys::Shutdown();

    ASSERT_TRUE(TimerMap::Initialize());
    TimerMap& timers = *TimerMap::Instance();
    const uint32_t running = timers.StartTimer(30.0f);
    ASSERT_NE(running, 0u);
    universe->setSkipping(true);
    EXPECT_EQ(timers.StartTimer(30.0f), 0u) << "no timer starts during a skip";
    EXPECT_TRUE(timers.CheckTimer(running)) << "a timer asked about during a skip is over";
    EXPECT_EQ(timers.timerCount(), 0u);
    universe->setSkipping(false);
    EXPECT_NE(timers.StartTimer(30.0f), 0u);
    TimerMap::Shutdown();
}

TEST_F(LegacyUniverseState, TheCountdownsAndShotsMadeOffTheSaveListRideInTheSaveButNoZombieNorOtherKind)
{
    struct Case {
        const char* name;
        SaveType type;
        size_t counters;
    };
    for (const Case& c : {Case{"full", SaveType_Full, 2u}, Case{"deterministic", SaveType_Deterministic, 0u}}) {
        SCOPED_TRACE(c.name);
        // Each countdown is told to the subtitle system when it comes, and again after a load.
        static std::vector<std::pair<int32_t, int32_t>> told;
        told.clear();
        SimHooks::session().subtitleCounterAdded = [](SubtitleCounter* counter) {
            told.emplace_back(counter->timerId(), counter->formatId());
        };
        universe->AddSubtitleCounter(new SubtitleCounter(300, 4100));
        universe->AddSubtitleCounter(new SubtitleCounter(12, 4101));
        EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{300, 4100}, {12, 4101}}));
        // A shot made off the save's list joins it; a ship kept off it stays off, and so does a
        // zombie shot.
        Rock* off = Add(EntType::WeaponFire, vector3(1.0f, 0.0f, 0.0f));
        Rock* offAsleep = Add(EntType::Ship, vector3(2.0f, 0.0f, 0.0f));
        Rock* dying = Add(EntType::WeaponFire, vector3(3.0f, 0.0f, 0.0f));
        for (Rock* rock : {off, offAsleep}) {
            rock->Unlink();
            rock->setSaveable(false);
        }
        const uint32_t offID = off->getID();
        const uint32_t offAsleepID = offAsleep->getID();
        const uint32_t dyingID = dying->getID();
        universe->addToZombieList(dying);
        universe->makeZombies();
        ASSERT_TRUE(dying->isZombie());
        told.clear();

        ASSERT_TRUE(SaveAndLoad(c.type));
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(Ids(universe->getAwakeEntsOfType(EntType::WeaponFire)), std::vector<uint32_t>{offID});
        EXPECT_TRUE(universe->getAwakeEntsOfType(EntType::Ship).empty());
        EXPECT_EQ(EntID(offAsleepID).getEntPtr(), nullptr);
        EXPECT_EQ(EntID(dyingID).getEntPtr(), nullptr);
        ASSERT_EQ(universe->getSubtitleCounters().size(), c.counters);
        if (c.counters != 0) {
            EXPECT_EQ(universe->getSubtitleCounters()[0]->timerId(), 300);
            EXPECT_EQ(universe->getSubtitleCounters()[1]->formatId(), 4101);
            EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{300, 4100}, {12, 4101}}));
        }
        universe->EraseSubtitleCounters();
        EXPECT_TRUE(universe->getSubtitleCounters().empty());
        SimHooks::session().subtitleCounterAdded = nullptr;
        delete universe;
        universe = SimKit::newUniverse();
    }
}

TEST_F(LegacyUniverseState, TeamMatesAreAlliesSharingVisionBothWaysAndTheEventPointersComeWithThePlayers)
{
    EXPECT_EQ(universe->getEventPointerManager(), nullptr);
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(4);
    // Race, team, name.
    settings.slot(0) = {GameSettings::PST_Computer, 1, 2, 0, 0, L"A"};
    settings.slot(1) = {GameSettings::PST_Computer, 1, 1, 0, 0, L"B"};
    settings.slot(2) = {GameSettings::PST_Computer, 1, 2, 0, 0, L"C"};
    settings.slot(3) = {GameSettings::PST_Computer, 1, 2, 0, 0, L"D"};
    ASSERT_TRUE(universeAllocateAndAddPlayers());
    ASSERT_NE(universe->getEventPointerManager(), nullptr);
    const Alliance& alliance = *Alliance::instance();
    // Rows: whose vision; columns: with whom it is shared (a player sees what it sees itself).
    const bool expected[4][4] = {
        {true, false, true, true},
        {false, true, false, false},
        {true, false, true, true},
        {true, false, true, true},
    };
    for (uint32_t a = 0; a < 4; ++a) {
        for (uint32_t b = 0; b < 4; ++b)
            EXPECT_EQ(alliance.getSharedVision(a, b), expected[a][b]) << a << " with " << b;
        EXPECT_FALSE(alliance.getSharedVision(a, 4)) << "no player 4";
    }
    EXPECT_EQ(universe->getPlayer(0)->getAllies(), (1u << 0) | (1u << 2) | (1u << 3));
    EXPECT_EQ(universe->getPlayer(1)->getAllies(), 1u << 1);
    // One way only, as the order that stops sharing gives it.
    Alliance::instance()->setSharedVision(3, 0, false);
    EXPECT_FALSE(alliance.getSharedVision(3, 0));
    EXPECT_TRUE(alliance.getSharedVision(0, 3));
}

}  // namespace universe_state
}  // namespace
