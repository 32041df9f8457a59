// The legacy kit's witnesses of determinism: the digest sees every field it is said to hold (a
// table of single changes against an untouched world; squadrons of any id, the players' funds), the same world made twice ticks to the same
// digests, and a world saved mid-run, loaded into a fresh world, goes on tick for tick as the one
// that saved it and saves the same bytes again; a damaged save is refused in one line naming it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Volume.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

using namespace SimKit;

// A small world: two drifting, spinning bodies, a mesh object in a squadron that turns by the
// deterministic stream, a sleeping one, a volume.
struct KitScene {
    KitBody* body = nullptr;
    KitHull* hull = nullptr;
    KitHull* sleeper = nullptr;
};

// The types the scene's objects are made from, as the level's data gives them (a loaded game finds
// them again by name).
void KitStatics()
{
    registerKitClasses();
    kitStatic(EntType::Asteroid, "rock", 500.0f, 30.0f);
    kitMeshStatic(EntType::Salvage, "hull", 800.0f, 25.0f, 2.0f);
}

KitScene PopulateKit()
{
    KitStatics();
    KitScene scene;
    scene.body = file(new KitBody(EntType::Asteroid, "rock"), vector3(10.0f, 0.0f, 5.0f), vector3(3.0f, 0.0f, -1.0f),
                      vector3(0.0f, 0.2f, 0.0f));
    file(new KitBody(EntType::Asteroid, "rock"), vector3(-40.0f, 2.0f, 0.0f), vector3(0.0f, 1.5f, 0.0f));
    scene.hull = file(new KitHull(EntType::Salvage, "hull", universe->getPlayer(0)), vector3(0.0f, 0.0f, 80.0f),
                      vector3(0.0f, 0.0f, 4.0f));
    scene.hull->m_jitterEvery = 3;
    scene.hull->m_squadron = 2;
    Selection wing;
    wing.push_back(scene.hull);
    fileSquadron(wing, 2);
    scene.sleeper = file(new KitHull(EntType::Salvage, "hull", universe->getPlayer(1)), vector3(100.0f, 0.0f, 0.0f),
                         vector3::zero, vector3::zero, true);
    file(new Sphere("ball", vector3(0.0f, 0.0f, 0.0f), 50.0f, true), vector3(5.0f, 5.0f, 5.0f));
    return scene;
}

std::vector<uint64_t> RunScene(int ticks, const std::function<void(KitScene&, int)>& each = nullptr)
{
    World world;
    KitScene scene = PopulateKit();
    std::vector<uint64_t> digests;
    for (int tick = 0; tick < ticks; ++tick) {
        if (each)
            each(scene, tick);
        world.tick();
        digests.push_back(digest(world.u()));
    }
    return digests;
}

struct FieldChange {
    const char* name;
    std::function<void(KitScene&)> apply;
};

TEST(LegacySimKit, TheDigestSeesEveryFieldItHolds)
{
    const std::vector<uint64_t> plain = RunScene(5);
    EXPECT_EQ(RunScene(5), plain) << "the same world ticks to the same digests";
    const std::vector<FieldChange> changes = {
        {"health", [](KitScene& s) { s.body->forceCurrentHealthTo(499.0f); }},
        {"position", [](KitScene& s) { s.body->setPosition(s.body->getPosition() + vector3(0.0f, 0.0f, 1e-3f)); }},
        {"velocity", [](KitScene& s) { s.hull->setVelocity(vector3(0.0f, 0.0f, 4.001f)); }},
        {"spin", [](KitScene& s) { s.body->setAngularVelocity(vector3(0.0f, 0.2001f, 0.0f)); }},
        {"flags", [](KitScene& s) { s.sleeper->setInvincible(true); }},
        {"script flags", [](KitScene& s) { s.sleeper->setScriptFlag(0x40, true); }},
        {"time of death", [](KitScene& s) { s.hull->takeDamage(5000.0f, nullptr, 0, Ent::RD_Damage); }},
        {"squadron", [](KitScene& s) {
             Selection wing;
             wing.push_back(s.body);
             fileSquadron(wing, 7);
         }},
        {"stream 11", [](KitScene&) { randomStreams->stream(11).hashRandom(); }},
        {"frame", [](KitScene&) { universe->m_frameCount += 1; }},
    };
    for (const FieldChange& change : changes) {
        SCOPED_TRACE(change.name);
        const std::vector<uint64_t> changed = RunScene(5, [&](KitScene& s, int tick) {
            if (tick == 2)
                change.apply(s);
        });
        EXPECT_EQ(changed[0], plain[0]);
        EXPECT_EQ(changed[1], plain[1]);
        EXPECT_NE(changed[2], plain[2]);
    }
    // The display streams are not the simulation's: a draw from 12 or 17 changes nothing.
    EXPECT_EQ(RunScene(5, [](KitScene&, int) {
                  randomStreams->stream(12).hashRandom();
                  randomStreams->stream(17).hashRandom();
              }),
              plain);
}

TEST(LegacySimKit, TheDigestSeesEverySquadronAndEachPlayersResourceUnits)
{
    // A game numbers its squadrons on and on, and a fleet's funds move the sync word: a squadron of
    // a high id and resource units, even a fraction of one, must split two runs apart.
    const uint32_t kHighID = 300;
    Squadron* high = nullptr;
    KitBody* leaver = nullptr;
    auto setUp = [&](KitScene&, int tick) {
        if (tick != 0)
            return;
        Selection wing;
        wing.push_back(file(new KitBody(EntType::Asteroid, "rock"), vector3(0.0f, 60.0f, 0.0f)));
        leaver = file(new KitBody(EntType::Asteroid, "rock"), vector3(0.0f, -60.0f, 0.0f));
        wing.push_back(leaver);
        high = fileSquadron(wing, kHighID);
        universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(1000));
        universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>(1000));
    };
    const std::vector<uint64_t> plain = RunScene(5, setUp);
    ASSERT_NE(high, nullptr);
    const std::vector<FieldChange> changes = {
        {"a member leaving a squadron of a high id", [&](KitScene&) { ASSERT_TRUE(high->removeMember(leaver)); }},
        {"player 0's units", [](KitScene&) { universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(999)); }},
        {"a fraction of player 1's unit",
         [](KitScene&) {
             const int32_t raw = universe->getPlayer(1)->getNumResourceUnitsFixedPoint().Raw();
             universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(raw + 1));
         }},
    };
    for (const FieldChange& change : changes) {
        SCOPED_TRACE(change.name);
        const std::vector<uint64_t> changed = RunScene(5, [&](KitScene& s, int tick) {
            setUp(s, tick);
            if (tick == 2)
                change.apply(s);
        });
        EXPECT_EQ(changed[0], plain[0]);
        EXPECT_EQ(changed[1], plain[1]);
        EXPECT_NE(changed[2], plain[2]);
    }
}

TEST(LegacySimKit, ASavedWorldGoesOnAsTheOneThatSavedItAndSavesTheSameBytes)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "world.game";
    const std::string again = dir / "again.game";
    std::vector<uint64_t> plain;
    {
        SimKit::Diagnostics quiet;
        World world;
        KitScene scene = PopulateKit();
        for (int tick = 0; tick < 30; ++tick) {
            // The mesh object dies on its die time part way through (2 s: 20 ticks).
            if (tick == 4)
                scene.hull->takeDamage(5000.0f, nullptr, 0, Ent::RD_Damage);
            world.tick();
            plain.push_back(digest(world.u()));
            if (tick == 9) {
                ASSERT_TRUE(saveWorld(saved));
            }
        }
    }
    SimKit::Diagnostics quiet;
    World world;
    KitStatics();
    std::string refusal;
    ASSERT_TRUE(loadWorld(saved, refusal)) << refusal;
    // The mesh objects' parts are made again from their type's joint tree.
    for (const std::vector<Ent*>* list : {&world.u().getAwakeEnts(), &world.u().getSleepingEnts()}) {
        for (Ent* ent : *list) {
            if (const EntWithMesh* mesh = ent->getEntMeshPtr()) {
                EXPECT_TRUE(hasTreeParts(*mesh)) << ent->getID();
            }
        }
    }
    ASSERT_TRUE(saveWorld(again));
    EXPECT_EQ(fileBytes(again), fileBytes(saved)) << firstDifference(fileBytes(again), fileBytes(saved));
    for (int tick = 10; tick < 30; ++tick) {
        world.tick();
        EXPECT_EQ(digest(world.u()), plain[tick]) << "tick " << tick;
    }
    EXPECT_EQ(world.u().findSquadron(2), nullptr) << "its one member left with its death";
}

TEST(LegacySimKit, ADamagedSaveIsRefusedInOneLineNamingTheFile)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "world.game";
    {
        World world;
        PopulateKit();
        world.tick(3);
        ASSERT_TRUE(saveWorld(saved));
    }
    const std::string bytes = fileBytes(saved);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    const std::vector<Damage> damages = {{"empty", ""}, {"cut", bytes.substr(0, bytes.size() / 2)}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string path = dir / (std::string(damage.name) + ".game");
        QvTest::WriteFile(path, damage.bytes);
        SimKit::Diagnostics quiet;
        QvTest::FatalReportsExpected expected;
        World world;
        std::string refusal;
        EXPECT_FALSE(loadWorld(path, refusal));
        EXPECT_EQ(refusal.rfind(path + ": load refused (", 0), 0u) << refusal;
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
        EXPECT_TRUE(world.u().getAwakeEnts().empty());
    }
}

}  // namespace
