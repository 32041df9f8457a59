// The legacy computer player's resource blobs over the kit's world: a blob is made of asteroids and
// salvage alone (a dust cloud of this edition is scenery, with no lists of harvesters to read), the
// house-keeping's free places count the player's own interested ships, and a ship that leaves the
// simulation while a blob's rock still lists it is no longer counted (nor read).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_cpu_resource_blobs {
namespace {

// The computer player's slot (player 1 of the kit's two, allied with player 0).
constexpr uint32_t kCpu = 1;

class LegacyCpuResourceBlobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("AI/default.lua", "function oninit()\nend\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("Probe", "s.aggressiveFormation = \"delta\"\ns.defensiveFormation = \"delta\"\n"
                                    "s.passiveFormation = \"delta\"\n");
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\n");
        m_definitions.define(EntType::DustCloud, "Haze", "s.chargeable = 0");
        auto* rock = dynamic_cast<ResourceStatic*>(staticGet(EntType::Asteroid, "Rock", false));
        ASSERT_NE(rock, nullptr);
        rock->latchPoints.clear();
        LatchManager::LatchPoint point;
        for (float y : {400.0f, -400.0f}) {
            point.position = vector3(0.0f, y, 0.0f);
            rock->latchPoints.push_back(point);
        }
        DustCloudGroupManager::startup();
    }
    void TearDown() override { DustCloudGroupManager::shutdown(); }

    static Asteroid* rock(const vector3& at)
    {
        return SpawnAsteroid("Rock", at, vector3::zero, matrix3::ident, vector3::zero, 100, false);
    }
    static DustCloud* cloud(const vector3& at)
    {
        return DustCloud::Spawn("haze", "Haze", at, vector3::zero, vector4(0.5f, 0.5f, 0.5f, 1.0f), 0.0f, 500.0f);
    }
    Ship* ship(int32_t player, const vector3& at, uint32_t squadronId)
    {
        Ship* made = SimKit::file(new Ship("Probe", m_world.u().getPlayer(player)), at);
        Selection members;
        members.push_back(made);
        SimKit::fileSquadron(members, squadronId, "probe");
        return made;
    }
    // Thinks in the game task's 0.1 s steps until the player's house-keeping has run once more.
    static bool ThinkOnce(QV2CpuPlayer& cpu)
    {
        const uint32_t before = cpu.thinkCount();
        for (int i = 0; i < 40 && cpu.thinkCount() == before; ++i)
            cpu.Think(0.1f);
        return cpu.thinkCount() == before + 1;
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
};

TEST_F(LegacyCpuResourceBlobs, BlobsAreMadeOfAsteroidsAndSalvageAloneNeverOfDustClouds)
{
    struct Case {
        const char* name;
        std::vector<vector3> rocks;
        std::vector<vector3> clouds;
        uint32_t blobs;
    };
    // The link distance is 1,800: a cloud 600 from a rock would join its cluster, one 5,000 away
    // would make a cluster of its own.
    const Case cases[] = {
        {"a cloud beside the rock", {vector3::zero}, {vector3(600.0f, 0.0f, 0.0f)}, 1},
        {"a cloud far from the rock", {vector3::zero}, {vector3(5000.0f, 0.0f, 0.0f)}, 1},
        {"two rocks apart, a cloud between", {vector3::zero, vector3(8000.0f, 0.0f, 0.0f)},
         {vector3(4000.0f, 0.0f, 0.0f)}, 2},
        {"clouds alone", {}, {vector3::zero, vector3(300.0f, 0.0f, 0.0f)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ent*> made;
        for (const vector3& at : c.rocks)
            made.push_back(rock(at));
        for (const vector3& at : c.clouds)
            made.push_back(cloud(at));
        for (Ent* ent : made)
            ASSERT_NE(ent, nullptr);
        {
            QV2CpuPlayer cpu;
            ASSERT_TRUE(cpu.Init(kCpu, ""));
            const ResourceBlobManager* manager = cpu.common().resourceBlobManager;
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->GetResourceBlobCount(), c.blobs);
            uint32_t members = 0;
            for (uint32_t i = 0; i < manager->GetResourceBlobCount(); ++i) {
                for (Ent* ent : manager->GetResourceBlobAt(i)->m_resources) {
                    EXPECT_EQ(ent->getEntType(), EntType::Asteroid) << "blob " << i;
                    ++members;
                }
            }
            EXPECT_EQ(members, c.rocks.size()) << "every rock in one blob, no cloud in any";
            // The house-keeping reads every blob's resources: each rock offers its two latch points.
            ASSERT_TRUE(ThinkOnce(cpu));
            const std::vector<ResourceBlob*>& blobs = cpu.common().resourceManager->blobs();
            ASSERT_EQ(blobs.size(), c.blobs);
            for (const ResourceBlob* blob : blobs) {
                EXPECT_EQ(blob->ResourceLatchPoints(), 2u);
                EXPECT_EQ(blob->m_freeSpaces, 2);
            }
        }
        for (Ent* ent : made)
            ent->makeDead(Ent::RD_Scuttle, 0);
        universe->makeZombies();
        universe->deleteZombies();
    }
}

// The player's own ship and its ally's take places of the rock they are interested in. A ship that leaves the simulation while the rock lists it gives its place back at the
// next house-keeping, which must not read it once it is deleted.
TEST_F(LegacyCpuResourceBlobs, InterestedShipsTakePlacesUntilTheyLeaveTheSimulation)
{
    Asteroid* target = rock(vector3::zero);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(cloud(vector3(500.0f, 0.0f, 0.0f)), nullptr);
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(kCpu, ""));
    ASSERT_EQ(cpu.common().resourceManager->blobs().size(), 1u);
    const ResourceBlob& blob = *cpu.common().resourceManager->blobs()[0];

    Ship* own = ship(static_cast<int32_t>(kCpu), vector3(0.0f, 0.0f, 900.0f), 11);
    Ship* ally = ship(0, vector3(0.0f, 0.0f, -900.0f), 12);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ally, nullptr);
    for (Ship* interested : {own, ally})
        target->registerInterest(interested);
    ASSERT_TRUE(ThinkOnce(cpu));
    EXPECT_EQ(blob.TotalFriendlyCollectors(universe->getPlayer(kCpu)), 2u);
    EXPECT_EQ(blob.m_freeSpaces, 0);

    struct Step {
        const char* name;
        Ship* gone;
        int32_t freeSpaces;
    };
    const Step steps[] = {{"its own ship scuttled", own, 1}, {"the ally's ship scuttled", ally, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.gone->makeDead(Ent::RD_Scuttle, 0);
        universe->makeZombies();
        EXPECT_FALSE(target->getShipsInterestedInMe().has(step.gone)) << "off the rock's list as a zombie";
        universe->deleteZombies();
        ASSERT_TRUE(ThinkOnce(cpu));
        EXPECT_EQ(blob.m_freeSpaces, step.freeSpaces);
    }
}

}  // namespace
}  // namespace legacy_cpu_resource_blobs
