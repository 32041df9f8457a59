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
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Called once in each app of the first test: the saving app needs the types to build with, and the
// loading app defines them again before loadGame runs.
void SetUpTypes()
{
    FamilyList& build = FamilyListMgr::instance()->buildFamily;
    // instance() is shared, so the guard keeps the second call from adding the family twice if the
    // list still holds it.
    if (!build.DoesExist("KITSAVEDWORK", false))
        build.AddFamily("KITSAVEDWORK");
    auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "KIT_SAVEDPRODUCT", 100.0f));
    // Cost 1000 over 40 s is 1000 × 1024 / 40 = 25600 raw units a second. A 0.05 s tick counts as
    // 51/1024 s, so it pays (51 × 25600) >> 10 = 1275 raw.
    product->buildCost = 1000;
    product->buildTime = 40;
    auto* yard = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "KIT_SAVEDYARD", 5000.0f));
    yard->buildData = std::make_unique<BuildQueueStatic>();
    // Has to be the family given to the build item below, because a builder offers only items of
    // its own build families.
    yard->buildData->m_buildableFamilies.push_back(build.GetFamilyIndex("KITSAVEDWORK", false, true));
    yard->abilities[AB_Builder] = true;
}

}  // namespace

// Everything from the first app is gone when its block ends. Only the save string, the ship's id
// and the product's id, which is derived from its name, cross over, so whatever the second half
// finds came from the save or from SetUpTypes.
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
        // More than both jobs cost together, so the account never limits a payment and the amounts
        // below stay exact.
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
        // Turns the catalogue's items into the job types this builder offers; the item must
        // already be in the player's catalogue, and canBuild depends on this step.
        queue->UpdateWhatJobsCanBeDone();
        ASSERT_TRUE(queue->canBuild(thing));
        // Two jobs of one item: only the first is paid while the second waits behind it, so the
        // save holds one job partly paid and one untouched.
        for (int i = 0; i < 2; ++i)
            queue->addJobToBuildQueue(thing, false, false, nullptr, false);
        queue->update(0.05f);
        queue->update(0.05f);
        // Ids start at 1 in a new queue, so 2 is the waiting job. Pausing just one of the two
        // shows that the flag is kept per job.
        queue->toggleQueueJobPause(2);
        // UpdateWhatJobsCanBeDone does not run after this, so the restriction is saved as a bare
        // list entry and drops no job.
        queue->restrictBuildableItem(77);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    ASSERT_FALSE(save.empty());
    SimKit::GameApp app(2);
    SetUpTypes();
    ASSERT_TRUE(SimKit::loadGame(save));
    // The cast gives null both when the id finds nothing and when it finds something other than a
    // ship; the next line stops the test in either case.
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
    // 1024000 − 2550 = 1021450 raw still owed after two ticks.
    EXPECT_EQ(first->m_costLeft.Raw(), 1000 * 1024 - 2 * 1275);
    EXPECT_EQ(second->m_costLeft.Raw(), 1000 * 1024);
    EXPECT_FALSE(first->m_paused);
    EXPECT_TRUE(second->m_paused);
    ASSERT_EQ(queue->getJobTypes().size(), 1u);
    const BuildJobType* type = queue->getJobTypes().front();
    // Compares addresses: the loaded job must point at the type object in the queue's own list,
    // not at an equal copy.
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
    // The player's catalogue came back with the player, holding the very item the job type uses.
    EXPECT_EQ(universe->getPlayer(0)->m_BuildManager.getBuildItems(), (std::list<BuildData*>{type->buildData}));
    UIBuildJob* next = nullptr;
    // A counter that restarted on loading would hand out 1 again and clash with the first loaded
    // job.
    queue->addJobToBuildQueue(thing, false, false, &next, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_id, 3u) << "numbering follows on";
}

namespace {

// Creates an item and hands it to the player's manager. The dependencies are set before the item
// is added, so the manager has them from the start; without prerequisites an item is open to
// research at once.
ResearchData* ResearchItem(Player* player, const char* name, int32_t cost, const char* prerequisites = "")
{
    auto* item = new ResearchData;
    item->m_Name = name;
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(name));
    item->m_nCost = cost;
    item->m_nTime = 10;
    item->m_pPlayer = player;
    item->SetDependencies(prerequisites, "", "");
    player->m_ResearchManager.AddResearchItem(item);
    return item;
}

// Keeps the list's order, so comparing the result checks order as well as content. Names also
// compare across the two apps, where the pointers differ.
std::vector<std::string> Names(const std::list<ResearchData*>& items)
{
    std::vector<std::string> names;
    for (const ResearchData* item : items)
        names.push_back(item->m_Name);
    return names;
}

std::vector<std::string> Names(const std::list<BuildData*>& items)
{
    std::vector<std::string> names;
    for (const BuildData* item : items)
        names.push_back(item->m_Name);
    return names;
}

}  // namespace

// The player's chunk holds its research (every list in its order, what the queued item paid, the
// pause) and its build catalogue (allowed and restricted items): a loaded game goes on from there,
// in both save types, and saves the same bytes again.
TEST(BuildQueueSaveTest, TheResearchAndTheCatalogueComeBackWithTheirPlayer)
{
    std::string full, determ;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Player* player = universe->getPlayer(1);
        player->setNumResourceUnits(QV2_Fixed<10>(5000));
        ResearchManager& research = player->m_ResearchManager;
        // The six items are chosen to end in different lists: this one costs nothing and counts as
        // completed without being started, while KitLocked waits for KitQueued, which is still
        // unfinished when the game is saved.
        ResearchItem(player, "KitDone", 0);
        ResearchItem(player, "KitQueued", 100);
        ResearchItem(player, "KitSecond", 100);
        ResearchItem(player, "KitPending", 100);
        ResearchItem(player, "KitLocked", 100, "KitQueued");
        ResearchItem(player, "KitRestricted", 100);
        ASSERT_TRUE(research.RestrictResearch(Qv2Identify::GetResearchId("KitRestricted")));
        ASSERT_TRUE(research.StartResearch(Qv2Identify::GetResearchId("KitQueued"), 0.0f, false));
        ASSERT_TRUE(research.StartResearch(Qv2Identify::GetResearchId("KitSecond"), 0.0f, false));
        // Each tick pays (51 × 10240) >> 10 = 510 raw, from 100 × 1024 / 10 = 10240 a second. The
        // pause comes after both ticks, so there is money spent to save.
        research.update(0.05f);
        research.update(0.05f);
        research.togglePaused();
        // No ship types with these names are defined and m_static stays unset: the catalogue is
        // tested on its own, without a builder.
        for (const char* name : {"KitShipA", "KitShipB", "KitShipC"}) {
            auto* item = new BuildData;
            item->m_TypeToBuild = BuildData::BuildShip;
            item->m_ThingToBuild = item->m_Name = name;
            item->m_thingId = Qv2Identify::GetEntStaticId(name);
            item->m_pPlayer = player;
            player->m_BuildManager.AddBuildItem(item);
        }
        // Takes out the middle item, so the allowed list must come back as A, C with its order
        // intact.
        ASSERT_TRUE(player->m_BuildManager.Restrict(Qv2Identify::GetEntStaticId("KitShipB")));
        full = SimKit::saveRunningGame(SaveType_Full);
        // Taken with no tick since the full save, so both strings describe the same moment.
        determ = SimKit::saveRunningGame(SaveType_Deterministic);
    }
    ASSERT_FALSE(full.empty());
    SimKit::GameApp app(2);
    ASSERT_TRUE(SimKit::loadGame(full));
    Player* player = universe->getPlayer(1);
    const ResearchManager& research = player->m_ResearchManager;
    EXPECT_EQ(research.getPlayer(), player);
    EXPECT_EQ(Names(research.getMasterResearchList()),
              (std::vector<std::string>{"KitDone", "KitQueued", "KitSecond", "KitPending", "KitLocked", "KitRestricted"}));
    EXPECT_EQ(Names(research.getCompletedResearch()), (std::vector<std::string>{"KitDone"}));
    EXPECT_EQ(Names(research.getResearchQueue()), (std::vector<std::string>{"KitQueued", "KitSecond"}));
    EXPECT_EQ(Names(research.getPendingResearch()), (std::vector<std::string>{"KitPending"}));
    EXPECT_EQ(Names(research.getLockedResearch()), (std::vector<std::string>{"KitLocked"}));
    EXPECT_EQ(Names(research.getRestrictedResearch()), (std::vector<std::string>{"KitRestricted"}));
    EXPECT_EQ(Names(research.getDisplayList()), (std::vector<std::string>{"KitQueued", "KitSecond"}));
    EXPECT_TRUE(research.isPaused());
    // 100 RUs over 10 s: 510 raw a tick for two ticks, paid by the front alone (the default
    // exponent 0).
    EXPECT_EQ(research.getResearchQueue().front()->m_nMoneySpent.Raw(), 1020);
    EXPECT_EQ(research.getResearchQueue().back()->m_nMoneySpent.Raw(), 0);
    EXPECT_TRUE(research.ResearchItemIsDone(Qv2Identify::GetResearchId("KitDone")));
    EXPECT_EQ(Names(player->m_BuildManager.getBuildItems()), (std::vector<std::string>{"KitShipA", "KitShipC"}));
    EXPECT_EQ(Names(player->m_BuildManager.getRestrictedItems()), (std::vector<std::string>{"KitShipB"}));
    EXPECT_EQ(player->m_BuildManager.getPlayer(), player);
    // No update may run between loading and these two saves, or the bytes would differ. The second
    // comparison also shows that a game loaded from the full save yields the same deterministic
    // save as the game it came from.
    EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), full);
    EXPECT_EQ(SimKit::saveRunningGame(SaveType_Deterministic), determ);
}
