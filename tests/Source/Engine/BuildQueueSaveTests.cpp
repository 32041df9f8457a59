// Build queues in saved games: a builder's queued jobs come back with the ship, with their ids,
// what they still owe, their pauses and the interface's copy; the next ids follow on.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

void SetUpTypes()
{
    FamilyList& build = FamilyListMgr::instance()->buildFamily;
    if (!build.DoesExist("KITSAVEDWORK", false))
        build.AddFamily("KITSAVEDWORK");
    auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "KIT_SAVEDPRODUCT", 100.0f));
    product->buildCost = 1000;
    product->buildTime = 40;
    auto* yard = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "KIT_SAVEDYARD", 5000.0f));
    yard->buildData = std::make_unique<BuildQueueStatic>();
    yard->buildData->m_buildableFamilies.push_back(build.GetFamilyIndex("KITSAVEDWORK", false, true));
    yard->abilities[AB_Builder] = true;
}

}  // namespace

TEST(BuildQueueSaveTest, QueuedJobsComeBackWithTheirShip)
{
    const uint32_t thing = Qv2Identify::GetEntStaticId("KIT_SAVEDPRODUCT");
    std::string save;
    uint32_t shipId = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        SetUpTypes();
        Player* player = universe->getPlayer(0);
        player->setNumResourceUnits(QV2_Fixed<10>(5000));
        auto* item = new BuildData;
        item->m_TypeToBuild = BuildData::BuildShip;
        item->m_ThingToBuild = item->m_Name = "KIT_SAVEDPRODUCT";
        item->m_thingId = thing;
        item->m_static = staticGet(EntType::Ship, "KIT_SAVEDPRODUCT", false);
        item->m_buildFamilyIndex = FamilyListMgr::instance()->buildFamily.GetFamilyIndex("KITSAVEDWORK", false, true);
        item->m_pPlayer = player;
        player->m_BuildManager.AddBuildItem(item);
        Squadron* squadron = EntFactory::instance()->createSquadron("yard", "KIT_SAVEDYARD", 0, 0);
        ASSERT_NE(squadron, nullptr);
        Ship* ship = squadron->getLeadShip();
        shipId = ship->getID();
        BuildQueue* queue = ship->getBuildQueue();
        ASSERT_NE(queue, nullptr);
        queue->UpdateWhatJobsCanBeDone();
        ASSERT_TRUE(queue->canBuild(thing));
        for (int i = 0; i < 2; ++i)
            queue->addJobToBuildQueue(thing, false, false, nullptr, false);
        queue->update(0.05f);
        queue->update(0.05f);
        queue->toggleQueueJobPause(2);
        queue->restrictBuildableItem(77);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    ASSERT_FALSE(save.empty());
    SimKit::GameApp app(2);
    SetUpTypes();
    ASSERT_TRUE(SimKit::loadGame(save));
    auto* ship = dynamic_cast<Ship*>(EntID(shipId).getEntPtr());
    ASSERT_NE(ship, nullptr);
    BuildQueue* queue = ship->getBuildQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getShip(), ship);
    ASSERT_EQ(queue->getJobs().size(), 2u);
    const BuildJob* first = queue->getJobs().front();
    const BuildJob* second = queue->getJobs().back();
    EXPECT_EQ(first->m_id, 1u);
    EXPECT_EQ(second->m_id, 2u);
    EXPECT_EQ(first->m_costLeft.Raw(), 1000 * 1024 - 2 * 1275);
    EXPECT_EQ(second->m_costLeft.Raw(), 1000 * 1024);
    EXPECT_FALSE(first->m_paused);
    EXPECT_TRUE(second->m_paused);
    ASSERT_EQ(queue->getJobTypes().size(), 1u);
    const BuildJobType* type = queue->getJobTypes().front();
    EXPECT_EQ(first->m_jobTypeOwner, type);
    EXPECT_EQ(type->numShipsRemaining, 2);
    ASSERT_NE(type->buildData, nullptr);
    EXPECT_EQ(type->buildData->m_thingId, thing);
    EXPECT_EQ(queue->getRestrictedList(), (std::list<uint32_t>{77}));
    std::vector<uint32_t> shown;
    for (const UIBuildJob* ui : queue->getUIJobs()) {
        shown.push_back(ui->m_id);
        EXPECT_NE(ui->m_job, nullptr);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2})) << "the interface's copy rebuilt";
    // The player's catalogue takes its item back (the player's own chunk does not hold it yet).
    universe->getPlayer(0)->m_BuildManager.AddBuildItem(type->buildData);
    UIBuildJob* next = nullptr;
    queue->addJobToBuildQueue(thing, false, false, &next, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_id, 3u) << "numbering follows on";
}
