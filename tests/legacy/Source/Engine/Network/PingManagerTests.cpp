// The legacy sensor pings on the simulation floor: a ping lives until its end time and the ping
// task drops it after; owner, selection and list pings follow their objects with their sound
// emitters; pings saved with a game and loaded in a fresh process each get a new emitter at their
// place, and the loaded game saves again byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/Network/PingTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// The program's data (its ping templates among them), a world of two players, the sound manager's
// emitters and the ping manager; torn down in reverse.
struct PingGame {
    // The member initialisers run first, so the data services, the world and the camera exist
    // before this body starts the sounds and the pings. The clock is set to 0 before any ping can
    // be made, because a ping takes its creation time from it.
    explicit PingGame(const std::string& saves) : services(saves)
    {
        QvTest::StartSuiteSounds().addEvery();
        PingKit::SetPingTime(0.0f);
        // The manager is one instance for the whole process. Shutting it down first gives every
        // case an empty one, with ids counting from 1 again, which the save test relies on.
        PingManager::Shutdown();
        PingManager::Startup();
        // Registers the mesh static under the name that hull() passes to each KitHull, so it has
        // to come before the first hull.
        SimKit::kitMeshStatic(EntType::Salvage, "ping_hull");
    }
    // The pings go while the sound manager is still there to give up their emitters. The world and
    // the services are destroyed only after this body, as members, so the ships that pings follow
    // outlive the pings.
    ~PingGame()
    {
        PingManager::Shutdown();
        QvTest::EndSuiteSounds();
    }
    PingManager& pings() { return *PingManager::Instance(); }
    // The new hull is handed to SimKit::file with its place, and the tests keep only the returned
    // pointer and never delete it.
    SimKit::KitHull* hull(const vector3& at)
    {
        return SimKit::file(new SimKit::KitHull(EntType::Salvage, "ping_hull", nullptr), at);
    }

    // Declaration order matters: the services are built before the world and destroyed after it.
    LegacyDataServices services;
    SimKit::World world{2};
    PingKit::TopDownCamera camera{5000.0f, 4.0f / 3.0f};
};

// Places an object with no rotation, then calls changedPosition so that whatever depends on its
// place is told of the move.
void MoveTo(Ent* ent, const vector3& at)
{
    ent->setTransform(at, matrix3::ident);
    ent->changedPosition();
}

// Positions come from float arithmetic such as averaging, so they are compared by distance,
// strictly under a thousandth of a unit.
bool Near(const vector3& a, const vector3& b) { return (a - b).length() < 1e-3f; }

// The position the sound manager keeps for a ping's emitter (a far point when it has none).
vector3 EmitterAt(const PingBase& ping)
{
    // The emitter is looked up afresh by the ping's handle. When it is missing, the far point
    // makes Near fail in the caller, so a lost emitter shows as a failed check and not as a null
    // access.
    const SoundEntityList::Entry* emitter = SoundManager::i()->Emitters().Find(ping.m_emitter);
    return emitter != nullptr ? emitter->position : vector3(1e30f, 1e30f, 1e30f);
}

TEST(LegacyPings, APingLivesUntilItsEndTimeAndThePingTaskDropsItAfter)
{
    QvTest::TempDir dir;
    PingGame game(dir.Path());
    ASSERT_EQ(game.pings().templateCount(), 3u) << "the program's own ping templates";
    // A case makes a ping with the template `look` at time `created`, then asks at time `at`
    // whether it is still alive.
    struct Case {
        const char* look;
        float created;
        float at;
        bool alive;
    };
    // anomaly lives 30 s, battle 20 s: alive at the end time itself, gone just after.
    const Case cases[] = {
        {"anomaly", 0.0f, 0.0f, true},   {"anomaly", 0.0f, 29.9f, true},   {"anomaly", 0.0f, 30.0f, true},
        {"anomaly", 0.0f, 30.01f, false}, {"battle", 12.5f, 32.5f, true},  {"battle", 12.5f, 32.51f, false},
        {"Battle", 12.5f, 100.0f, false},
    };
    // For example, battle made at 12.5 ends at 12.5 + 20 = 32.5: it is alive at 32.5 and gone at
    // 32.51. The spelling "Battle" must find the same template, since an id of 0 would stop the
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look) + " made at " + std::to_string(c.created) + ", asked at " + std::to_string(c.at));
        // addPointPing takes no time, so the clock has to stand at the creation time before the
        // call.
        PingKit::SetPingTime(c.created);
        const uint32_t id = game.pings().addPointPing(L"", c.look, vector3(100.0f, 0.0f, 0.0f), nullptr);
        ASSERT_NE(id, 0u);
        PingBase* ping = game.pings().getPing(id);
        // The end time is checked in two ways: here update() is given the time directly, and below
        // the task has to find it from the clock. The pointer is not used after the task runs,
        // because the task may have dropped the ping.
        EXPECT_EQ(ping->update(&game.camera, c.at), c.alive);
        PingKit::SetPingTime(c.at);
        // The argument is 0 in every case, so the ping's age can come only from the clock set just
        // before.
        game.pings().taskFunction(0.0f);
        EXPECT_EQ(game.pings().getPing(id) != nullptr, c.alive);
        // Clears away a ping that is still alive, so the next case starts empty. For an expired
        // ping the id is already gone and the call has nothing to remove. The emitter count must
        // be 0 on both paths.
        game.pings().removePing(id);
        EXPECT_EQ(SoundManager::i()->Emitters().Count(), 0u) << "a ping's emitter goes with it";
    }
}

TEST(LegacyPings, OwnerSelectionAndListPingsFollowTheirObjectsWithTheirEmitters)
{
    QvTest::TempDir dir;
    PingGame game(dir.Path());
    SimKit::KitHull* a = game.hull(vector3(0.0f, 0.0f, 0.0f));
    SimKit::KitHull* b = game.hull(vector3(1000.0f, 0.0f, 0.0f));
    Selection both;
    both.push_back(a);
    both.push_back(b);
    const uint32_t owner = game.pings().addOwnerPing(L"", "battle", b, false);
    const uint32_t selection = game.pings().addSelectionPing(L"", "hyperspaceOut", both);
    const uint32_t list = game.pings().addSelectionPingList(L"", "anomaly", both);
    ASSERT_NE(owner, 0u);
    ASSERT_NE(selection, 0u);
    ASSERT_NE(list, 0u);
    // One emitter for each ping, not for each object: the selection and list pings cover two hulls
    // each and still add one apiece.
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), 3u);

    // `a` and `b` are where the hulls are put; `owner`, `selection` and `list` are where the three
    // pings must then be. With firstGone set, `a` is not used.
    struct Step {
        const char* what;
        vector3 a, b;
        bool firstGone;
        vector3 owner, selection, list;
    };
    // The owner ping sits on b, the selection ping midway between the hulls, the list ping on the
    // first hull left. In the second step, (0, 0, 400) and (2000, 0, -400) give the middle (1000,
    // 0, 0). With the first hull gone, all three meet at b.
    const Step steps[] = {
        {"where they were made", {0, 0, 0}, {1000, 0, 0}, false, {1000, 0, 0}, {500, 0, 0}, {0, 0, 0}},
        {"both moved", {0, 0, 400}, {2000, 0, -400}, false, {2000, 0, -400}, {1000, 0, 0}, {0, 0, 400}},
        {"the first one gone", {0, 0, 0}, {3000, 100, 0}, true, {3000, 100, 0}, {3000, 100, 0}, {3000, 100, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.firstGone) {
            // Being marked dead is not enough: the world is ticked so that the removal is carried
            // out before the pings are looked at. The hull is not moved from here on.
            a->makeDead(Ent::RD_Scuttle, 0);
            game.world.tick(2);
            both.remove(a);
        } else {
            MoveTo(a, step.a);
        }
        MoveTo(b, step.b);
        // The task brings pings and emitters to their objects' new places, so it must run after
        // the moves and before the comparison.
        game.pings().taskFunction(0.0f);
        const struct {
            uint32_t id;
            vector3 at;
        } expected[] = {{owner, step.owner}, {selection, step.selection}, {list, step.list}};
        for (const auto& e : expected) {
            const PingBase* ping = game.pings().getPing(e.id);
            ASSERT_NE(ping, nullptr) << e.id;
            EXPECT_TRUE(Near(ping->m_position, e.at)) << e.id << ": " << ping->m_position.x << ", " << ping->m_position.y
                                                      << ", " << ping->m_position.z;
            // Checked apart from the ping's own position, since a ping could move while its sound
            // stayed behind.
            EXPECT_TRUE(Near(EmitterAt(*ping), e.at)) << e.id;
        }
    }
    // The owner gone, its ping goes at the next run of the task; the others follow what is left.
    b->makeDead(Ent::RD_Scuttle, 0);
    game.world.tick(2);
    both.remove(b);
    game.pings().taskFunction(0.0f);
    EXPECT_EQ(game.pings().getPing(owner), nullptr);
    // No hull is left in either group, so these two pings end in the same run of the task as the
    // owner's.
    EXPECT_EQ(game.pings().getPing(selection), nullptr);
    EXPECT_EQ(game.pings().getPing(list), nullptr);
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), 0u);
}

// ---- Saved and loaded ----

bool SaveGame(const std::string& path)
{
    // The save is built in memory first, and the disk is touched only by writeToDisk at the end.
    SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    // The start-up list's rows in order: the universe's, then the pings', then the objects.
    const bool ok = data.createIDMap(SaveType_Full) && PhysicsEngine::saveStatics(&data, SaveType_Full) &&
                    Universe::Save(&data, SaveType_Full) && PingManager::SaveModule(&data, SaveType_Full) &&
                    data.saveObjectDatabase(SaveType_Full) &&
                    data.writeSaveable("GameRandomStreams", randomStreams, SaveType_Full);
    // Runs whether or not a step failed, so beginSaving is always matched. The file is written
    // only when every step succeeded.
    data.endSaving();
    return ok && data.writeToDisk(path.c_str());
}

bool LoadGame(const std::string& path, std::string& refusal)
{
    // A fresh process has not registered the kit's classes, and the file holds KitHull objects, so
    // this comes before any reading.
    SimKit::registerKitClasses();
    SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    SimKit::UnitCapsData served;
    // The sections are read in the order SaveGame wrote them, and the first failure stops the
    // chain. The pings come before the object database, so the ships they follow are read after
    // them.
    const bool ok = data.checkReadable() && data.restoreIDMap() && PhysicsEngine::restoreStatics(&data) &&
                    Universe::Restore(&data) && PingManager::RestoreModule(&data) && data.loadObjectDatabase() &&
                    data.readSaveable("GameRandomStreams", randomStreams);
    if (!ok) {
        data.stopped();
        // A step can fail without giving a reason. The general text then stands in, so the
        // caller's assertion has something to print. On success `refusal` is left as it was.
        if (!data.refused())
            data.refuse("the load failed");
        refusal = data.refusal();
    }
    return ok;
}

struct SavedPing {
    uint32_t id;
    int32_t type;
    vector3 at;
};

// The restoring half: loads the file named in the environment; every ping is back with an emitter
// of its own at its place; saves again to the second name.
TEST(LegacyPingSave, FreshProcessSide)
{
    // The variable holds the parent test's save folder. In an ordinary run it is not set and the
    // case is skipped.
    const char* saves = std::getenv("QV_LEGACY_PING_SAVES");
    if (saves == nullptr)
        GTEST_SKIP() << "run by LegacyPingSave.PingsLoadedInAFreshProcessEachGetAnEmitterAndSaveAgainByteForByte";
    PingGame game(saves);
    // Shows that the four emitters counted after the load were made by the load.
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), 0u);
    std::string refusal;
    ASSERT_TRUE(LoadGame("save:pings.sav", refusal)) << refusal;
    // The hulls were saved at (0, 0, 600) and (600, 0, 0), so the selection ping is back at their
    // middle, (300, 0, 300), and the list ping at the first hull.
    const SavedPing expected[] = {
        {1, PingBase::Point, {100, 0, 200}},
        {2, PingBase::Owner, {0, 0, 600}},
        {3, PingBase::SelectionKind, {300, 0, 300}},
        {4, PingBase::SelectionList, {0, 0, 600}},
    };
    ASSERT_EQ(game.pings().pingCount(), 4u);
    // The id counter has to come back too: starting again from 0, it could hand out ids that the
    // loaded pings already hold.
    EXPECT_EQ(game.pings().lastPingID(), 4u);
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), 4u) << "one emitter for every ping";
    for (const SavedPing& e : expected) {
        const PingBase* ping = game.pings().getPing(e.id);
        ASSERT_NE(ping, nullptr) << e.id;
        EXPECT_EQ(ping->getType(), e.type) << e.id;
        // A pointer from the saving process means nothing here, so the template must have been
        // found again among this process's own.
        ASSERT_NE(ping->m_template, nullptr) << e.id;
        EXPECT_TRUE(Near(ping->m_position, e.at)) << e.id;
        EXPECT_TRUE(Near(EmitterAt(*ping), e.at)) << e.id;
    }
    EXPECT_EQ(game.pings().getPing(1)->m_description[2], L"third line");
    EXPECT_TRUE(game.pings().getPing(2)->m_bLabel);
    // Neither the ping task nor the world has run since the load, so the second file shows the
    // state just as it was loaded.
    ASSERT_TRUE(SaveGame("save:again.sav"));
}

TEST(LegacyPingSave, PingsLoadedInAFreshProcessEachGetAnEmitterAndSaveAgainByteForByte)
{
    // Declared outside the block below, so the folder outlives the first game and is still there
    // for the child process and the final comparison.
    QvTest::TempDir dir;
    {
        PingGame game(dir.Path());
        // Differs from the 0 that PingGame sets, so a creation time written to the file but not
        // read back would show in the byte comparison.
        PingKit::SetPingTime(4.0f);
        SimKit::KitHull* a = game.hull(vector3(0.0f, 0.0f, 600.0f));
        SimKit::KitHull* b = game.hull(vector3(600.0f, 0.0f, 0.0f));
        Selection both;
        both.push_back(a);
        both.push_back(b);
        // The ids are asserted because the other process looks the pings up by the fixed numbers 1
        // to 4.
        ASSERT_EQ(game.pings().addPointPing(L"here", "anomaly", vector3(100.0f, 0.0f, 200.0f), nullptr), 1u);
        ASSERT_EQ(game.pings().addOwnerPing(L"escort", "battle", a, false), 2u);
        ASSERT_EQ(game.pings().addSelectionPing(L"", "hyperspaceOut", both), 3u);
        ASSERT_EQ(game.pings().addSelectionPingList(L"", "anomaly", both), 4u);
        // Values other than the defaults for the file to carry. The child checks the description
        // and the label by name; the battle status is covered only by the byte comparison.
        game.pings().setPingDescription(1, 2, L"third line");
        game.pings().setPingLabel(2, true);
        game.pings().setPingParameter(2, PingManager::PP_BattleStatus, 0.5f);
        ASSERT_TRUE(SaveGame("save:pings.sav"));
    }
    // Starts this same test program again with only the restoring half selected, so nothing held
    // in memory here can help the load. The filter must match that test's name exactly.
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe", {"prevel_ping_tests", "--gtest_filter=LegacyPingSave.FreshProcessSide"},
                    {{"QV_LEGACY_PING_SAVES", dir.Path()}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    // An exit code of 0 is not enough: GoogleTest also returns it when the test was skipped or the
    // filter matched nothing.
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const std::string first = SimKit::fileBytes(dir / "pings.sav");
    // Without this, two files that both came back empty would compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SimKit::fileBytes(dir / "again.sav"), first);
}

}  // namespace
