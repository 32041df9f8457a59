// The computer player's economy: resource blobs, the resource manager and its collector and
// refinery machines, in a small world where player 1 is a computer player whose script does
// nothing, so that the tests drive the manager themselves and read the orders it sends.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/CPUPlayer/CpuMilitaryFixture.h"
#include "tests/Support/Sim/SimKitProduction.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"

namespace {

// Adds an economy to the military fixture: one rock type, one wreck type, and helpers for
// collectors, refineries and blobs. Tests place the resources, call Rebuild so that the manager
// has its blobs, and then drive HouseKeeping, Update or a single machine by hand.
class CpuResourceTest : public CpuMilitaryTest {
protected:
    // The slot numbers in the tests rest on these records: a rock has two latch points, a wreck
    // one, and one collector is allowed for each. Two rocks and a wreck thus give 2 + 2 + 1 = 5
    // slots. The alliance masks are cut to the players' own bits, 1 for player 0 and 2 for player
    // 1.
    CpuResourceTest()
    {
        auto* rock = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, "cpr_rock", 500.0f));
        rock->resourceValue = 1000;
        rock->latchPoints.assign(2, LatchManager::LatchPoint());
        auto* wreck = dynamic_cast<SalvageStatic*>(SimKit::plainRecord(EntType::Salvage, "cpr_wreck", 500.0f));
        wreck->resourceValue = 1000;
        wreck->latchPoints.assign(1, LatchManager::LatchPoint());
        resources().cpNumCollectorsPerLatchPoint = 1.0f;
        // The kit's players start allied; here they are enemies.
        for (int32_t p = 0; p < 2; ++p)
            universe->getPlayer(p)->m_allies = static_cast<uint16_t>(1u << p);
    }

    CpuResourceManager& resources() { return *cpu->common().resourceManager; }

    Asteroid* Rock(float x, float z = 0.0f, int32_t amount = 1000)
    {
        return SpawnAsteroid("cpr_rock", vector3(x, 0.0f, z), vector3::zero, matrix3::ident, vector3::zero, amount,
                             false, false);
    }
    Salvage* Wreck(float x, float z = 0.0f)
    {
        return SpawnSalvage("cpr_wreck", vector3(x, 0.0f, z), vector3::zero, matrix3::ident, vector3::zero, 1000, false,
                            false);
    }
    // The player's collector squadron (class eCollector) at (x, 0, z).
    Squadron* Collector(float x, float z = 0.0f)
    {
        ShipStatic* type = Type("cpr_collector");
        type->abilities[AB_Harvest] = true;
        // The same type name serves all collectors, so the command data is made once and then
        // kept. Making it anew would free the object already installed in the record.
        if (!type->commandData[COMMAND_Resource])
            type->commandData[COMMAND_Resource] = std::make_unique<ResourceCommandStaticInfo>();
        return Ship(1, "cpr_collector", {CpuClassifier::eCollector}, x, 0, z);
    }
    // A refinery squadron (class eDropOff, plus the extra classes) of a type of its own with that
    // top speed.
    Squadron* Refinery(const std::string& name, float speed, float x, float z = 0.0f,
                       std::vector<int32_t> classes = {})
    {
        // Movement is set up on the type before the ship is made from it.
        SimKit::ableToMove(Type(name.c_str()), false);
        classes.push_back(CpuClassifier::eDropOff);
        Squadron* squadron = Ship(1, name.c_str(), classes, x, 0, z);
        // The speed goes into the static record, not into the ship, so refineries that need
        // different speeds must be given different type names.
        const_cast<ShipStatic*>(squadron->getLeadShip()->getShipStatic())->mainEngineMaxSpeed = speed;
        return squadron;
    }
    // The squadron works the resource: a Resource command whose target it is, and the interest.
    static void Harvest(Squadron* squadron, Resource* resource)
    {
        Selection targets;
        targets.push_back(resource);
        // The command is handed to the squadron and is not deleted here. Its target is set only
        // after the squadron has accepted it.
        auto* command = new ResourceCommand(squadron, targets, Command::CO_Internal);
        ASSERT_TRUE(squadron->addCommand(command));
        command->setResourceTarget(resource);
        // The interest is registered apart from the command, because the free spaces of a blob are
        // counted from the interest in its resources.
        resource->registerInterest(squadron->getLeadShip());
    }
    // The blobs as a fresh start makes them from the resources now in the world.
    void Rebuild()
    {
        // The new ResourceBlobManager clusters whatever resources the world holds now, so this is
        // called after the rocks are placed. The resource manager's list still points to the old
        // blobs and is cleared before PostInit takes up the new ones.
        CpuCommon& common = cpu->common();
        delete common.resourceBlobManager;
        common.resourceBlobManager = new ResourceBlobManager(common);
        resources().blobs().clear();
        resources().PostInit();
    }
    // Indices follow the manager's list and shift when blobs are removed from it. A bad index
    // throws instead of reading past the end.
    ResourceBlob& BlobAt(uint32_t i) { return *resources().blobs().at(i); }
    // The squadron ids of the sent orders of one type.
    template <class T>
    std::vector<uint32_t> SentTo()
    {
        // An id appears once for each order that names the squadron, in the order of sending, so a
        // squadron ordered twice shows up twice.
        std::vector<uint32_t> ids;
        for (const T* order : SentOf<T>()) {
            for (const Squadron* squadron : order->squadrons)
                ids.push_back(squadron->m_id);
        }
        return ids;
    }
    double Lua(const char* expression)
    {
        // Evaluates the expression by storing it in a global and reading that back. If the run
        // fails on the first use, -1 is returned, a value that no test expects.
        LuaConfig* L = cpu->getLuaConfig();
        L->RunString((std::string("lua_result = ") + expression).c_str(), false);
        double value = -1;
        L->GetDouble("lua_result", value);
        return value;
    }
};

std::vector<size_t> Sizes(const std::vector<ResourceBlob*>& blobs)
{
    std::vector<size_t> sizes;
    for (const ResourceBlob* blob : blobs)
        sizes.push_back(blob->m_resources.size());
    return sizes;
}

// Blobs ------------------------------------------------------------------------------------------

TEST_F(CpuResourceTest, NeighboursCloserThan1800ChainIntoOneBlob)
{
    // Neighbours link when closer than 1800, and links chain, so a blob may be far longer than
    // that. In the last case the gaps 1799.5 and 1799 link, while the 8200.5 between the pairs
    // does not, which gives two blobs of two.
    const struct {
        std::vector<float> xs;
        std::vector<size_t> sizes;
        // The members of the first blob, as indices into xs, in the blob's order.
        std::vector<size_t> first;
    } cases[] = {
        {{0, 1700, 3400}, {3}, {0, 1, 2}},
        {{0, 1800, 3600}, {1, 1, 1}, {0}},  // exactly 1800 apart is no link
        {{0, 3400, 1700}, {3}, {0, 2, 1}},  // grown depth first through the middle one
        {{0, 5000, 100}, {2, 1}, {0, 2}},
        {{0, 1799.5f, 10000, 11799}, {2, 2}, {0, 1}},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        // Each case gets its own strip of the world, far from the rocks of the cases before it,
        // which stay where they are.
        z += 100000.0f;
        Selection rocks;
        std::vector<Asteroid*> made;
        for (float x : c.xs) {
            made.push_back(Rock(x, z));
            rocks.push_back(made.back());
        }
        std::vector<ResourceBlob*> blobs;
        // Cluster works on the given selection alone and not on the world. The blobs it makes
        // belong to the caller, which frees them at the end of the turn.
        ResourceBlobManager::Cluster(rocks, blobs);
        EXPECT_EQ(Sizes(blobs), c.sizes) << c.xs.size() << " rocks from " << c.xs[1];
        ASSERT_FALSE(blobs.empty());
        // Bounded by both sizes, so a blob that came out too small fails the size check above
        // without being read past its end.
        for (size_t i = 0; i < c.first.size() && i < blobs[0]->m_resources.size(); ++i)
            EXPECT_EQ(blobs[0]->m_resources[static_cast<uint32_t>(i)], made[c.first[i]]) << i;
        for (ResourceBlob* blob : blobs)
            delete blob;
    }
}

TEST_F(CpuResourceTest, EachKindClustersByItselfAsteroidsFirst)
{
    // The wreck is spawned first and lies between the rocks, yet it neither joins their blob nor
    // takes the first index.
    Wreck(100.0f);
    Rock(0.0f);
    Rock(1000.0f);
    ResourceBlobManager manager(cpu->common());
    ASSERT_EQ(manager.GetResourceBlobCount(), 2u);
    EXPECT_FALSE(manager.GetResourceBlobAt(0)->m_salvage);
    EXPECT_EQ(manager.GetResourceBlobAt(0)->m_resources.size(), 2u);
    // The centre is the mean of the rocks' positions, (0 + 1000) / 2.
    EXPECT_EQ(manager.GetResourceBlobAt(0)->m_centre.x, 500.0f);
    EXPECT_TRUE(manager.GetResourceBlobAt(1)->m_salvage);
    // Past the last blob the answer is null, so a caller may walk the indices until it meets one.
    EXPECT_EQ(manager.GetResourceBlobAt(2), nullptr);
    // Two rocks with two latch points each; below, their amounts add up the same way, 1000 + 1000.
    EXPECT_EQ(manager.GetResourceBlobAt(0)->ResourceLatchPoints(), 4u);
    EXPECT_EQ(manager.GetResourceBlobAt(0)->RUs(), 2000);
}

TEST_F(CpuResourceTest, CentreAndRadiusOfTheCollectors)
{
    Asteroid* a = Rock(0.0f);
    Asteroid* b = Rock(1000.0f);
    Rebuild();
    ResourceBlob& blob = BlobAt(0);
    // Recognisable start values show that a failed call leaves both outputs as they were.
    const vector3 untouched(7, 7, 7);
    vector3 centre = untouched;
    float radius = -1.0f;
    EXPECT_FALSE(blob.getCentreAndRadiusOfCollectors(centre, radius)) << "no gatherers";
    EXPECT_EQ(centre, untouched);
    EXPECT_EQ(radius, -1.0f);

    // Gatherers none of which works a live resource: nothing to average, no answer.
    Squadron* idle = Collector(200.0f);
    // This squadron has no Resource command. It stays in the list for the rest of the test and
    // must not be counted in the later averages either.
    blob.m_gatherers.push_back(idle);
    EXPECT_FALSE(blob.getCentreAndRadiusOfCollectors(centre, radius));
    EXPECT_EQ(centre, untouched);
    EXPECT_EQ(radius, -1.0f);

    // All on one resource: the resource itself, radius exactly 100.
    for (float x : {300.0f, 400.0f, 500.0f}) {
        // Three collectors share rock a. With a single distinct resource there is no spread to
        // measure, so a fixed radius is given in place of 0.
        Squadron* collector = Collector(x);
        Harvest(collector, a);
        blob.m_gatherers.push_back(collector);
    }
    ASSERT_TRUE(blob.getCentreAndRadiusOfCollectors(centre, radius));
    EXPECT_EQ(centre, a->getPosition());
    EXPECT_EQ(radius, 100.0f);

    // Two on b: centre at (0 x 3 + 1000 x 2) / 5, radius to the far corner.
    for (float x : {600.0f, 700.0f}) {
        Squadron* collector = Collector(x);
        Harvest(collector, b);
        blob.m_gatherers.push_back(collector);
    }
    // Each collector counts with the position of its resource, not its own. From the centre at 400
    // the rocks lie 400 and 600 away, and the farther one sets the radius. Counting the idle
    // squadron as well would divide by six.
    ASSERT_TRUE(blob.getCentreAndRadiusOfCollectors(centre, radius));
    EXPECT_FLOAT_EQ(centre.x, 400.0f);
    EXPECT_FLOAT_EQ(radius, 600.0f);
}

TEST_F(CpuResourceTest, ClosestBusyResourcePrefersTheControllersOwnClaim)
{
    Asteroid* rocks[3] = {Rock(0.0f), Rock(1000.0f), Rock(1500.0f)};
    Rebuild();
    ResourceBlob& blob = BlobAt(0);
    const auto id = [&](int i) { return rocks[i]->getEntID().getID(); };
    // From 1600 the rocks lie 1600, 600 and 100 away, so the third is the nearest. The order of
    // preference is the asker's own claim, then the nearest unclaimed rock, then the blob's first
    // rock.
    const vector3 near2(1600.0f, 0.0f, 0.0f);
    const struct {
        const char* what;
        std::vector<std::pair<int, uint32_t>> claims;  // rock, controller
        Resource* expected;
    } cases[] = {
        {"no claims: the nearest", {}, rocks[2]},
        {"its own claim even when another lies nearer", {{0, 7}}, rocks[0]},
        {"claimed by others are passed over", {{2, 8}}, rocks[1]},
        {"every one claimed by others: the first", {{0, 9}, {1, 8}, {2, 10}}, rocks[0]},
    };
    for (const auto& c : cases) {
        // Claims stay in the blob between calls, so each case starts without any.
        blob.m_controllerInterest.clear();
        for (const auto& [rock, controller] : c.claims)
            blob.addControllerInterestInResID(controller, id(rock));
        // Controller 7 asks in each case; claims by 8, 9 and 10 are those of others. When all
        // three rocks are taken the first is returned and not the nearest, so the result is never
        // null here.
        EXPECT_EQ(blob.getClosestBusyResourceTo(near2, 7), c.expected) << c.what;
    }
    blob.m_controllerInterest.clear();
    // The claims are made in reverse order, so the lookup below cannot pass by returning the first
    // one added. Claims are kept by resource, which lets one controller hold two.
    blob.addControllerInterestInResID(7, id(1));
    blob.addControllerInterestInResID(7, id(0));
    EXPECT_EQ(blob.resIDControllerInterestedIn(7), rocks[0]) << "the first in id order";
    blob.addControllerInterestInResID(0, id(0));
    EXPECT_EQ(blob.resIDControllerInterestedIn(7), rocks[1]) << "controller 0 erases the entry";
    // Takes away the last claim controller 7 still holds, which leaves the table empty.
    blob.removeControllerInterestInResID(7);
    EXPECT_TRUE(blob.m_controllerInterest.empty());
}

// The manager --------------------------------------------------------------------------------------

TEST_F(CpuResourceTest, SquadronsGetTheirMachinesAndRefineriesStayFastestFirst)
{
    Squadron* collector = Collector(0.0f);
    resources().newSquadron(collector);
    // Refinery adds eDropOff to the given eCollector, so this squadron belongs to both classes and
    // must appear in both lists.
    Squadron* both = Refinery("cpr_both", 150.0f, 100.0f, 0.0f, {CpuClassifier::eCollector});
    resources().newSquadron(both);
    EXPECT_EQ(resources().collectors().size(), 2u) << "a squadron of both classes gets both machines";
    ASSERT_EQ(resources().refineries().size(), 1u);

    Squadron* slow = Refinery("cpr_slow", 100.0f, 200.0f);
    Squadron* fast = Refinery("cpr_fast", 300.0f, 300.0f);
    Squadron* same = Refinery("cpr_same", 150.0f, 400.0f);
    // The list starts as both at 150. Slow at 100 goes to its end, fast at 300 to its front, and
    // same at 150 lands in front of both, because an equal speed is inserted before and not after.
    for (Squadron* squadron : {slow, fast, same})
        resources().newSquadron(squadron);
    std::vector<uint32_t> order;
    for (const RefinerySM* machine : resources().refineries())
        order.push_back(machine->m_squadronId);
    EXPECT_EQ(order, (std::vector<uint32_t>{fast->m_id, same->m_id, both->m_id, slow->m_id}))
        << "descending top speed; an equal speed goes before";

    // Each removal takes out only the machines of that squadron. The one with two machines keeps
    // its place in both lists.
    resources().removeSquadron(same);
    resources().removeSquadron(collector);
    order.clear();
    for (const RefinerySM* machine : resources().refineries())
        order.push_back(machine->m_squadronId);
    EXPECT_EQ(order, (std::vector<uint32_t>{fast->m_id, both->m_id, slow->m_id}));
    ASSERT_EQ(resources().collectors().size(), 1u);
    EXPECT_EQ(resources().collectors()[0]->m_squadronId, both->m_id);
}

TEST_F(CpuResourceTest, HousekeepingFindsTheWorkedBlobsForTheScript)
{
    // The three resources lie 20000 apart, far beyond the 1800 link, so each becomes a blob of its
    // own: index 0, index 1 for the worked rock, and index 2 for the wreck.
    Rock(0.0f);
    Asteroid* worked = Rock(20000.0f);
    Wreck(40000.0f);
    Rebuild();
    ASSERT_EQ(resources().blobs().size(), 3u);
    std::vector<Squadron*> collectors;
    // Two collectors fill the rock's two latch points, so no space is left there.
    for (float x : {19000.0f, 19500.0f}) {
        collectors.push_back(Collector(x));
        resources().newSquadron(collectors.back());
        Harvest(collectors.back(), worked);
    }
    resources().HouseKeeping();
    resources().HouseKeeping();  // the defence sees the gatherers the first one found
    EXPECT_EQ(Lua("GetActiveBlobCount()"), 1.0);
    // The answer is an index into the blob list, here 1. Index 0 is a real blob too, so the 0
    // given for a bad position cannot be told from it without asking for the count.
    EXPECT_EQ(Lua("GetActiveBlobAt(0)"), 1.0);
    EXPECT_EQ(Lua("GetActiveBlobAt(GetActiveBlobCount())"), 0.0) << "out of range gives 0";
    EXPECT_EQ(Lua("GetActiveBlobAt(-1)"), 0.0);
    // This counts the latch points of all three blobs, worked or not, while the blob counts around
    // it cover just the worked one.
    EXPECT_EQ(Lua("GetActiveCollectorSlots()"), 5.0) << "2 + 2 + 1 latch points";
    EXPECT_EQ(Lua("GetActiveCollectorBlobs()"), 1.0);
    EXPECT_EQ(Lua("CollectorsAtBlob(1)"), 2.0);
    EXPECT_EQ(Lua("CollectorsAtBlob(0)"), 0.0);
    EXPECT_EQ(Lua("CollectorsAtBlob(3)"), 0.0);
    EXPECT_EQ(Lua("IsSalvage(2)"), 1.0);
    EXPECT_EQ(Lua("IsSalvage(9)"), 0.0);
    EXPECT_EQ(Lua("GetNumCollecting()"), 2.0);
    EXPECT_EQ(BlobAt(1).m_freeSpaces, 0) << "two latch points, two interested collectors";
    // The first rock has two latch points and nobody interested, so 2 - 0 spaces are free.
    EXPECT_EQ(BlobAt(0).m_freeSpaces, 2);

    // The worked blob is defended at its centre; a blob nobody works loses its target.
    const uint32_t defend = BlobAt(1).m_defendTargetId;
    // Id 0 stands for no target, so a blob being defended must hold another value.
    ASSERT_NE(defend, 0u);
    const BaseTarget* target = fleet().RetrieveDefendTarget(defend);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPosition(), worked->getPosition());
    EXPECT_EQ(target->m_priority, 6);
    EXPECT_EQ(BlobAt(0).m_defendTargetId, 0u);
    // Without commands the squadrons no longer work the rock. The change needs two passes, since
    // the target is judged by the gatherers that the previous pass found.
    for (Squadron* collector : collectors)
        collector->killAllCommands();
    resources().HouseKeeping();  // the gatherers go
    resources().HouseKeeping();  // and with them the target
    EXPECT_EQ(BlobAt(1).m_defendTargetId, 0u);
    EXPECT_EQ(fleet().RetrieveDefendTarget(defend), nullptr);
}

TEST_F(CpuResourceTest, AnEnemyHarvestingAWorkedBlobBecomesAnAttackTarget)
{
    Asteroid* rock = Rock(0.0f);
    Rebuild();
    Squadron* thief = Ship(0, "cpr_thief", {}, 300.0f);
    // The thief gets no command, only the interest, and that alone is enough for the blob to
    // notice it. It counts as an enemy because the fixture has broken the alliance of players 0
    // and 1.
    rock->registerInterest(thief->getLeadShip());
    resources().HouseKeeping();
    const uint32_t attack = BlobAt(0).m_attackTargetId;
    ASSERT_NE(attack, 0u);
    EXPECT_EQ(fleet().RetrieveAttackTarget(attack)->firstSquadron(), thief);
    rock->unRegisterInterest(thief->getLeadShip());
    // A single pass is enough to drop the target, and it must go from both places: the id held by
    // the blob and the target held by the fleet command.
    resources().HouseKeeping();
    EXPECT_EQ(BlobAt(0).m_attackTargetId, 0u);
    EXPECT_EQ(fleet().RetrieveAttackTarget(attack), nullptr);
}

TEST_F(CpuResourceTest, TheNearestIdleBuilderBuildsForTheNextOpenBlob)
{
    // A fighter stands for the collector here. The search takes any type id and asks which builder
    // can make it, so no real collector type is needed.
    SimKit::makeFighterAndCarrier("cpr_fighter", "cpr_carrier");
    SimKit::giveProduction(1, "cpr_fighter", {}, 5000);
    Rock(20000.0f);
    Rebuild();
    // Two builders equally far from the rock, a third farther, a fourth nearer but busy.
    std::vector<Squadron*> builders;
    // From the rock at 20000 the builders lie 10000, 10000, 20000 and 1000 away.
    for (float x : {10000.0f, 30000.0f, 0.0f, 19000.0f})
        builders.push_back(SimKit::spawnSquadronShip("cpr_carrier", 1, vector3(x, 0.0f, 0.0f))->getSquadron());
    Advance(1.0f);  // the queues learn what they may build
    const uint32_t fighter = Qv2Identify::GetEntStaticId("cpr_fighter");
    Squadron* busy = builders[3];
    BuildQueue* queue = busy->getLeadShip()->getBuildQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->canBuild(fighter));
    // While its queue is empty the nearest builder wins, which shows that the later change comes
    // from the job and not from the distance.
    EXPECT_EQ(resources().FindBestPlaceToBuildCollector(fighter), busy);
    // With a ship job in its queue the nearest builder is passed over, which leaves the two at
    // 10000 as the best.
    ASSERT_TRUE(queue->addJobToBuildQueue(fighter, false, false, nullptr, false));
    ASSERT_TRUE(queue->isBuilding(BuildQueue::Ships));
    EXPECT_EQ(resources().FindBestPlaceToBuildCollector(fighter), builders[0]) << "the first of two equals";
    EXPECT_EQ(resources().FindBestPlaceToBuildRefinery(fighter), builders[0]);
    EXPECT_EQ(resources().FindBestPlaceToBuildCollector(12345u), nullptr) << "nobody builds that";
    // A blob without resources is no longer open. With no place to build for, the search gives
    // null even though idle builders exist.
    BlobAt(0).m_resources.clear();
    EXPECT_EQ(resources().FindBestPlaceToBuildCollector(fighter), nullptr) << "no open blob";
}

TEST_F(CpuResourceTest, RemovingBlobsInASphereIdlesTheMachines)
{
    // The rocks at 10000 and 10500 chain into one blob at index 1, between two single ones.
    Rock(0.0f);
    Rock(10000.0f);
    Rock(10500.0f);
    Rock(20000.0f);
    Rebuild();
    ASSERT_EQ(resources().blobs().size(), 3u);
    // The outer blobs are remembered by pointer, because removing the middle one moves the last
    // from index 2 to index 1.
    ResourceBlob* first = resources().blobs()[0];
    ResourceBlob* last = resources().blobs()[2];
    Squadron* collector = Collector(9000.0f);
    resources().newSquadron(collector);
    // The machines are put to work on blob 1 by hand, so the test does not depend on what a think
    // would choose.
    resources().collectors()[0]->m_state = CollectorSM::Collecting;
    resources().collectors()[0]->m_target = 1;
    Squadron* refinery = Refinery("cpr_ref", 100.0f, 9000.0f);
    resources().newSquadron(refinery);
    RefinerySM& machine = *resources().refineries()[0];
    machine.m_state = RefinerySM::AtDropOff;
    machine.m_target = 1;
    BlobAt(1).addControllerInterestInResID(refinery->m_id, BlobAt(1).m_resources[0]->getEntID().getID());

    // The rock at 10500 is exactly 300 from the sphere's centre and the one at 10000 is 200 from
    // it, so the middle blob is touched while the others stay thousands away.
    resources().removeBlobsInSphere(vector3(10200.0f, 0.0f, 0.0f), 300.0f);  // reaches the rock at 10500
    EXPECT_EQ(resources().blobs(), (std::vector<ResourceBlob*>{first, last}));
    EXPECT_EQ(machine.m_state, RefinerySM::Idle);
    // The target has to be cleared and not kept: index 1 now means another blob.
    EXPECT_EQ(machine.m_target, ResourceBlob::kNone);
    EXPECT_EQ(resources().collectors()[0]->m_state, CollectorSM::Idle);
    // The collector alone is sent a halt; the refinery's machine goes idle without an order.
    EXPECT_EQ(SentTo<HaltOrder>(), std::vector<uint32_t>{collector->m_id});
    EXPECT_NE(cpu->common().resourceBlobManager->GetResourceBlobAt(1), nullptr) << "removed from the list, not freed";
}

TEST_F(CpuResourceTest, TheSavedChunkHasItsNineRowsAndBringsBackTheMachines)
{
    // The names, order and sizes of these rows make up the layout of the saved chunk, so a change
    // to one of them changes what old saves mean. Size 0 marks the row whose size is not compared.
    const struct {
        const char* name;
        uint32_t size;
    } rows[9] = {{"m_lastKnownAvailableSlots", 4}, {"m_lastKnownActiveBlobCount", 4}, {"m_canCollectSalvage", 1},
                 {"cpNumCollectorsPerLatchPoint", 4}, {"cpResourcersPerPath", 4}, {"cpMinThreatAddedDistance", 4},
                 {"cpMaxThreatAddedDistance", 4}, {"m_resourceFamilyIndex", 4}, {"StateMachines", 0}};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_STREQ(CpuResourceManager::s_rows[i].name, rows[i].name);
        if (rows[i].size != 0) {
            EXPECT_EQ(CpuResourceManager::s_rows[i].size, rows[i].size) << rows[i].name;
        }
    }
    EXPECT_STREQ(resources().saveToken(), "CpuResourceManager");

    Rock(0.0f);
    Rock(10000.0f);
    Rebuild();
    Squadron* collector = Collector(100.0f);
    Squadron* refinery = Refinery("cpr_ref", 100.0f, 200.0f);
    Squadron* gone = Refinery("cpr_gone", 90.0f, 300.0f);
    for (Squadron* squadron : {collector, refinery, gone})
        resources().newSquadron(squadron);
    // The refineries are sorted by speed, so index 0 is the one at 100 and index 1 is the one
    // named gone, at 90.
    RefinerySM& machine = *resources().refineries()[0];
    // The fields get distinct values, so two of them swapped between saving and restoring would be
    // noticed.
    machine.m_state = RefinerySM::AtDropOff;
    machine.m_target = 1;
    machine.m_dropOffPoint = vector3(1, 2, 3);
    machine.m_capacity = 4;
    machine.m_claimedResource = 77;
    resources().collectors()[0]->m_state = CollectorSM::Ordered;
    resources().collectors()[0]->m_target = 0;
    resources().refineries()[1]->m_target = 5;  // a blob that a restore does not bring back
    // A negative count is a legal state of an overfull blob, so the sign has to survive the save.
    BlobAt(1).m_freeSpaces = -3;
    BlobAt(1).m_defendTargetId = 12;
    BlobAt(1).m_enemyValue.antiFrigate = 9;
    resources().cpResourcersPerPath = 2.5f;
    // The resources are saved as references into the whole game's object table, which a save of
    // the manager alone has not got; the game's save and restore carry them (the match's twin).
    for (ResourceBlob* blob : resources().blobs())
        blob->m_resources.clear();

    SaveGameData out(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    out.beginSaving(SaveType_Full);
    ASSERT_TRUE(resources().save(&out, SaveType_Full));
    out.endSaving();
    const std::string bytes = SimKit::bytesOf(out);
    ASSERT_NE(bytes.find("StateMachines"), std::string::npos);

    CpuCommon& common = cpu->common();
    // A second manager on the same player and world: the squadrons still exist, so the restored
    // machines can find theirs again by id.
    CpuResourceManager restored(common);
    QvTest::WriteFile(dir / "resources.sav", bytes);
    {
        SaveGameData in("Data:resources.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(restored.restore(&in));
    }
    EXPECT_EQ(restored.cpResourcersPerPath, 2.5f);
    ASSERT_EQ(restored.blobs().size(), 2u);
    EXPECT_EQ(restored.blobs()[1]->m_freeSpaces, -3);
    EXPECT_EQ(restored.blobs()[1]->m_defendTargetId, 12u);
    EXPECT_EQ(restored.blobs()[1]->m_enemyValue.antiFrigate, 9);
    // The gatherers are not brought back by the save; HouseKeeping is what finds them in the
    // world.
    EXPECT_TRUE(restored.blobs()[1]->m_gatherers.empty());
    // Only two blobs come back, so target 5 points at none of them and that machine is left out.
    // The other refinery is unaffected.
    ASSERT_EQ(restored.refineries().size(), 1u) << "the machine aimed at a missing blob is dropped";
    const RefinerySM& back = *restored.refineries()[0];
    EXPECT_EQ(back.m_squadronId, refinery->m_id);
    EXPECT_EQ(back.m_state, RefinerySM::AtDropOff);
    EXPECT_EQ(back.m_target, 1u);
    EXPECT_EQ(back.m_dropOffPoint, vector3(1, 2, 3));
    EXPECT_EQ(back.m_capacity, 4u);
    // The claim was 77 when saved, so 0 shows that it is not carried over.
    EXPECT_EQ(back.m_claimedResource, 0u) << "the claim starts empty";
    EXPECT_EQ(back.m_lastRefineryCount, 0);
    ASSERT_EQ(restored.collectors().size(), 1u);
    EXPECT_EQ(restored.collectors()[0]->m_state, CollectorSM::Ordered);
    EXPECT_EQ(restored.collectors()[0]->m_target, 0u);

    // A machine whose squadron is gone is dropped as well.
    gone->getLeadShip()->setPlayerOwner(universe->getPlayer(0));
    SaveGameData again(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    again.beginSaving(SaveType_Full);
    // The target is made valid first, so that the change of owner is the only reason left for
    // dropping this machine.
    resources().refineries()[1]->m_target = 0;
    ASSERT_TRUE(resources().save(&again, SaveType_Full));
    again.endSaving();
    QvTest::WriteFile(dir / "resources2.sav", SimKit::bytesOf(again));
    {
        SaveGameData in("Data:resources2.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        // The same manager is restored a second time. It must replace its machines and not add to
        // them, or the count below would grow.
        ASSERT_TRUE(restored.restore(&in));
    }
    EXPECT_EQ(restored.refineries().size(), 1u) << "a squadron that changed owner is gone for this player";

    // A truncated chunk fails and is reported as such.
    QvTest::WriteFile(dir / "short.sav", bytes.substr(0, bytes.size() - 20));
    // Cutting the chunk makes the save container raise a fatal report, so the expectation has to
    // be in place before the file is read.
    QvTest::FatalReportsExpected truncated;
    SaveGameData in("Data:short.sav", SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_FALSE(restored.restore(&in));
}

// The machines -----------------------------------------------------------------------------------

TEST_F(CpuResourceTest, AnOverfullBlobSendsItsFirstCollectorsIdleOnePerThink)
{
    Rock(0.0f);
    Rebuild();
    std::vector<Squadron*> collectors;
    for (float x : {100.0f, 200.0f, 300.0f}) {
        collectors.push_back(Collector(x));
        resources().newSquadron(collectors.back());
        // Clears whatever the squadron is doing, so that the harvesting given next is its only
        // command.
        collectors.back()->killAllCommands();
        Harvest(collectors.back(), BlobAt(0).m_resources[0] != nullptr ? static_cast<Resource*>(BlobAt(0).m_resources[0])
                                                                         : nullptr);
    }
    for (CollectorSM* machine : resources().collectors()) {
        // All three machines claim to be collecting at blob 0, which has two latch points and thus
        // room for two.
        machine->m_state = CollectorSM::Collecting;
        machine->m_target = 0;
    }
    // Set by hand in place of a housekeeping pass: two collectors more than the blob has room for.
    BlobAt(0).m_freeSpaces = -2;
    // The machines run in list order, and each one that leaves raises the count by one. The first
    // sees -2 and makes it -1, the second makes it 0, and the third finds no excess and stays.
    resources().Update();
    EXPECT_EQ(SentTo<HaltOrder>(), (std::vector<uint32_t>{collectors[0]->m_id, collectors[1]->m_id}));
    EXPECT_EQ(resources().collectors()[0]->m_state, CollectorSM::Idle);
    EXPECT_EQ(resources().collectors()[1]->m_state, CollectorSM::Idle);
    EXPECT_EQ(resources().collectors()[2]->m_state, CollectorSM::Collecting);
    EXPECT_EQ(BlobAt(0).m_freeSpaces, 0);
}

TEST_F(CpuResourceTest, CollectorsMoveOffALostBlob)
{
    // The rocks lie 30000 apart, so they form two blobs, 0 for the lost one and 1 for the other.
    Asteroid* lost = Rock(0.0f);
    Asteroid* safe = Rock(30000.0f);
    Rebuild();
    Squadron* collector = Collector(500.0f);
    resources().newSquadron(collector);
    collector->killAllCommands();
    Harvest(collector, lost);
    CollectorSM& machine = *resources().collectors()[0];
    machine.m_state = CollectorSM::Collecting;
    machine.m_target = 0;
    Squadron* raider = Ship(0, "cpr_raider", {}, 800.0f);
    // The collector itself must be under attack as well. The enemy value set below makes the blob
    // threatened, and here the raider becomes the attacker of this ship.
    collector->getLeadShip()->addAttacker(raider->getLeadShip());
    BlobAt(0).m_enemyValue.fighter = 50;  // threatened, and nothing of ours counters it
    // Both blobs get one free space, so space cannot decide the choice and the threat has to.
    BlobAt(0).m_freeSpaces = 1;
    BlobAt(1).m_freeSpaces = 1;

    // Leaving takes a think of its own: the machine halts and goes idle now, and it looks for a
    // new blob only in the next one.
    resources().Update();
    EXPECT_EQ(SentTo<HaltOrder>(), std::vector<uint32_t>{collector->m_id}) << "it leaves a fight it loses";
    EXPECT_EQ(machine.m_state, CollectorSM::Idle);
    resources().Update();
    const auto orders = SentOf<ResourceOrder>();
    ASSERT_EQ(orders.size(), 1u);
    // From 500 the lost rock is 500 away and the other 29500, so distance alone would send the
    // collector straight back.
    EXPECT_TRUE(orders[0]->targets.has(safe)) << "the safe blob, though farther";
    EXPECT_FALSE(orders[0]->targets.has(lost));
    EXPECT_EQ(machine.m_state, CollectorSM::Ordered);
    EXPECT_EQ(machine.m_target, 1u);
    // The squadron is listed at its new blob as soon as the order goes out, without waiting for
    // the next housekeeping.
    EXPECT_TRUE(BlobAt(1).m_gatherers.has(collector));
    resources().Update();
    EXPECT_EQ(machine.m_state, CollectorSM::Collecting) << "ordered becomes collecting on the next think";
}

TEST_F(CpuResourceTest, BlobChoiceForCollectorsWeighsSpaceSafetyThenDistance)
{
    // Blob a against blob b for a collector at the origin.
    const struct {
        const char* what;
        // Positive when the blob has room. Space is compared first, so a blob with room wins even
        // if it is threatened and far away.
        int32_t freeA, freeB;
        // In the cases an enemy value of 20 still counts as no threat, while 21 does.
        int32_t threatA, threatB;    // enemy fighter value
        int32_t defenceA, defenceB;  // friendly anti-fighter value
        float distanceA, distanceB;
        int32_t gatherersA;
        bool better;
    } cases[] = {
        {"space beats none", 1, 0, 100, 0, 0, 0, 90000, 0, 0, true},
        {"no space loses", 0, 1, 0, 100, 0, 0, 0, 90000, 0, false},
        {"unthreatened beats threatened", 1, 1, 20, 21, 0, 0, 90000, 0, 0, true},
        {"threatened loses", 1, 1, 21, 0, 0, 0, 0, 90000, 0, false},
        {"both threatened: holding beats losing badly", 1, 1, 30, 30, 21, 0, 90000, 0, 0, true},
        {"both threatened and holding: distance", 1, 1, 30, 30, 21, 21, 90000, 0, 0, false},
        {"a farther band loses", 1, 1, 0, 0, 0, 0, 8000, 3999, 0, false},
        {"the same 4000 band is no better", 1, 1, 0, 0, 0, 0, 3999, 0, 0, false},
        {"each gatherer counts one band", 1, 1, 0, 0, 0, 0, 8000, 3999, 3, true},
        {"two bands less two gatherers is no better", 1, 1, 0, 0, 0, 0, 8000, 3999, 2, false},
    };
    // Distance counts in whole bands of 4000: 8000 is band 2 and 3999 is band 0. Each gatherer
    // takes one band off. With three gatherers 2 - 3 = -1 beats 0, while with two the result is 0
    // against 0, which is no better.
    for (const auto& c : cases) {
        Selection none;
        // Both blobs are made from an empty selection. The comparison reads only the fields set
        // below, so no real resources are needed.
        ResourceBlob a(none), b(none);
        a.m_freeSpaces = c.freeA;
        b.m_freeSpaces = c.freeB;
        a.m_enemyValue.fighter = c.threatA;
        b.m_enemyValue.fighter = c.threatB;
        a.m_friendlyValue.antiFighter = c.defenceA;
        b.m_friendlyValue.antiFighter = c.defenceB;
        a.m_centre = vector3(c.distanceA, 0, 0);
        b.m_centre = vector3(c.distanceB, 0, 0);
        // Only the number of gatherers matters, so they are placed far away from everything else.
        for (int32_t i = 0; i < c.gatherersA; ++i)
            a.m_gatherers.push_back(Collector(static_cast<float>(i) * 100.0f, 50000.0f));
        // The comparison is strict: equal blobs answer false, so a search that keeps its best one
        // so far stays with the first of two equals.
        EXPECT_EQ(CpuResourceManager::BlobBetter(a, b, vector3::zero), c.better) << c.what;
    }
}

TEST_F(CpuResourceTest, SalvageIsLeftToSalvagers)
{
    Wreck(0.0f);
    Rebuild();
    Squadron* collector = Collector(100.0f);
    // The collector works the wreck so that housekeeping lists its blob as active, which the
    // assertion below confirms before the choices are tested.
    Harvest(collector, static_cast<Resource*>(BlobAt(0).m_resources[0]));
    resources().newSquadron(collector);
    resources().HouseKeeping();
    ASSERT_EQ(resources().activeBlobs().size(), 1u);
    // The switch decides whether a salvage blob may be offered to collectors at all. It is set by
    // hand after HouseKeeping, so both values are tried on the same blob.
    resources().m_canCollectSalvage = false;
    EXPECT_EQ(resources().FindBestBlobToResourceFrom(vector3::zero), ResourceBlob::kNone);
    resources().m_canCollectSalvage = true;
    // The answer is an index, and 0 is a valid one; only kNone means that nothing was found.
    EXPECT_EQ(resources().FindBestBlobToResourceFrom(vector3::zero), 0u);

    Squadron* refinery = Refinery("cpr_ref", 100.0f, 500.0f);
    // eDropOff alone is not enough for salvage: the wreck's blob is open only to a squadron of
    // class eSalvageDropOff as well.
    EXPECT_EQ(resources().FindBestBlobForRefinery(ResourceBlob::kNone, *refinery), ResourceBlob::kNone);
    Squadron* salvager = Refinery("cpr_salvager", 100.0f, 500.0f, 0.0f, {CpuClassifier::eSalvageDropOff});
    EXPECT_EQ(resources().FindBestBlobForRefinery(ResourceBlob::kNone, *salvager), 0u);
}

TEST_F(CpuResourceTest, ARefineryWhoseCollectorsAllLeaveResetsAndHaltsUnlessIdle)
{
    Rock(0.0f);
    Rebuild();
    const struct {
        const char* what;
        bool moving;
        bool halted;
    } cases[] = {{"idle: left as it is", false, false}, {"moving: halted", true, true}};
    float x = 1000.0f;
    for (const auto& c : cases) {
        sent.clear();
        x += 1000.0f;
        Squadron* refinery = Refinery("cpr_ref", 100.0f, x);
        resources().newSquadron(refinery);
        RefinerySM* machine = nullptr;
        // The machine is looked up by squadron id, since its place in the list depends on its
        // speed.
        for (RefinerySM* m : resources().refineries())
            machine = m->m_squadronId == refinery->m_id ? m : machine;
        ASSERT_NE(machine, nullptr);
        if (c.moving) {
            MoveOrder move(1, SquadronList(), vector3(x, 0, 5000), vector3(x, 0, 0), false, false);
            move.squadrons.push_back(refinery);
            // The order is executed directly, so the squadron really has an active Move command
            // when the machine looks at it.
            move.Execute();
            ASSERT_EQ(refinery->getActiveCommand()->getCommandType(), COMMAND_Move);
            // Forgets what was recorded up to here, so the count below holds only the orders the
            // machine itself sends.
            sent.clear();
        }
        // The machine believes it is at work at blob 0, which has no gatherers, so the update has
        // to give the blob up. Whether it also sends a halt depends on the squadron having
        // something to stop.
        machine->m_state = RefinerySM::AtDropOff;
        machine->m_target = 0;
        ASSERT_TRUE(BlobAt(0).m_gatherers.empty());
        machine->Update();
        EXPECT_EQ(machine->m_state, RefinerySM::Idle) << c.what;
        EXPECT_EQ(machine->m_target, ResourceBlob::kNone) << c.what;
        EXPECT_EQ(SentTo<HaltOrder>().size(), c.halted ? 1u : 0u) << c.what;
        // Removes this turn's refinery, so the next case starts with an empty list of machines.
        resources().removeSquadron(refinery);
    }
}

TEST_F(CpuResourceTest, RefineriesSpreadRoundTheCollectorsByWholeDegrees)
{
    Asteroid* rock = Rock(0.0f);
    Rebuild();
    Squadron* collector = Collector(0.0f, -300.0f);
    // One collector on one rock puts the collectors' centre exactly on the rock, wherever the
    // collector itself stands. The angles below can therefore be measured from the rock.
    Harvest(collector, rock);
    BlobAt(0).m_gatherers.push_back(collector);
    for (int n : {1, 3, 7}) {
        SCOPED_TRACE(n);
        std::vector<Squadron*> refineries;
        std::vector<std::unique_ptr<RefinerySM>> machines;
        // The spread depends on how many refineries the blob lists and on the claims, so nothing
        // of the previous turn may remain.
        BlobAt(0).m_refineries.clear();
        BlobAt(0).m_controllerInterest.clear();
        for (int i = 0; i < n; ++i) {
            // The slowest first stands due east of the collectors' centre.
            Squadron* refinery = Refinery("cpr_spread" + std::to_string(n) + "_" + std::to_string(i), 100.0f + static_cast<float>(i),
                                          i == 0 ? 5000.0f : -3000.0f, static_cast<float>(n * 10000 + i * 500));
            // The slowest refinery sets the direction from which the others are turned. Due east
            // makes this reference the +x axis and the expected angle of refinery 0 zero.
            if (i == 0)
                Place(refinery, vector3(5000.0f, 0.0f, 0.0f));
            refineries.push_back(refinery);
            BlobAt(0).m_refineries.push_back(refinery);
            // The machines are made apart from the manager's own list, so that only
            // FindBestDropOffPosition is at work here.
            machines.push_back(std::make_unique<RefinerySM>(*refinery, &cpu->common(), true));
        }
        // k follows ascending speed, as refinery i was made with speed 100 + i. The step is a
        // whole division: 360 / 7 is 51, so the seven stand at 0, 51 and so on up to 306 degrees,
        // and the last gap is 54.
        for (int k = 0; k < n; ++k) {
            vector3 out;
            machines[static_cast<size_t>(k)]->FindBestDropOffPosition(BlobAt(0), out, false);
            const vector3 d = out - rock->getPosition();
            // The drop-off lies from the rock along the reference (+x) turned by k x (360 div n).
            const float expected = static_cast<float>(k * (360 / n)) * 3.14159265f / 180.0f;
            // The turn goes from +x towards -z, hence the minus sign.
            const float angle = std::atan2(-d.z, d.x);
            float delta = angle - expected;
            // atan2 answers between -pi and pi while the expected angle runs up to 306 degrees.
            // There it gives -54, a difference of -360, which these loops bring back to 0.
            while (delta > 3.14159265f)
                delta -= 2.0f * 3.14159265f;
            while (delta < -3.14159265f)
                delta += 2.0f * 3.14159265f;
            EXPECT_NEAR(delta, 0.0f, 1e-3f) << "refinery " << k;
            EXPECT_NEAR(d.y, 0.0f, 1e-3f);
        }
        // Moves the used refineries far off, each to a place of its own, so they do not stand in
        // the way of the next turn.
        for (Squadron* refinery : refineries)
            Place(refinery, vector3(-90000.0f, 0.0f, static_cast<float>(refinery->m_id) * 1000.0f));
    }
}

TEST_F(CpuResourceTest, AThreatenedRefineryFleesToADefendPosition)
{
    Asteroid* rock = Rock(0.0f);
    Rebuild();
    Squadron* refinery = Refinery("cpr_ref", 100.0f, 2000.0f);
    resources().newSquadron(refinery);
    RefinerySM& machine = *resources().refineries()[0];
    Squadron* collector = Collector(100.0f);
    Harvest(collector, rock);
    machine.m_state = RefinerySM::AtDropOff;
    machine.m_target = 0;
    // The machine holds a claim on the rock, so the test can see it being given back when the
    // refinery flees.
    BlobAt(0).addControllerInterestInResID(refinery->m_id, rock->getEntID().getID());
    // Gives the fleet command a defend target far from the rock, so there is a place to flee to.
    fleet().AddDefendTarget(vector3(0.0f, 0.0f, 30000.0f), 5, 3);

    Squadron* raider = Ship(0, "cpr_raider", {}, 2500.0f, 100);
    // The danger is put together by hand: a strong enemy that attacks the refinery, a tenth of its
    // health left, and a blob that holds the refinery together with the raider.
    refinery->getLeadShip()->addAttacker(raider->getLeadShip());
    refinery->setHealth(0.1f * refinery->getTotalMaxHealth(false));
    CpuBlob blob(refinery);
    blob.AddEnemySquad(raider);
    // Replaces the player's own blobs with this single one, so the machine sees no others.
    cpu->common().blobManager->m_ownBlobs = {blob};
    // Checks the set-up before the update. If the refinery were not in danger, the checks below
    // would fail for a reason hard to see.
    ASSERT_TRUE(machine.InDanger(*refinery));

    machine.Update();
    EXPECT_EQ(machine.m_state, RefinerySM::Fleeing);
    EXPECT_TRUE(BlobAt(0).m_controllerInterest.empty()) << "its claim released";
    const auto moves = SentOf<MoveOrder>();
    ASSERT_EQ(moves.size(), 1u);
    vector3 expected;
    // The expected place is asked from the same fleet query, so the test does not fix coordinates
    // that depend on how defend positions are chosen.
    ASSERT_TRUE(fleet().GetBestDefendPosition(refinery->getPositionDtrm(), expected, 20000.0f));
    EXPECT_EQ(moves[0]->destination, expected);
    // The order's first squadron has to be the threatened refinery, and the raider's blob must not
    // bring another one into the order.
    EXPECT_EQ(moves[0]->squadrons[0], refinery);
    EXPECT_TRUE(SentOf<HaltOrder>().empty()) << "the flight is not undone in the same think";

    // The danger over, it comes back to the blob that still has collectors.
    cpu->common().blobManager->m_ownBlobs.clear();
    // Only now does the collector get a machine of its own. The housekeeping that follows finds it
    // at the rock and lists it as a gatherer, without which the blob would have nothing to offer a
    // refinery.
    resources().newSquadron(collector);
    resources().HouseKeeping();
    machine.Update();
    // The refinery goes through Moving on its way back and not straight to AtDropOff, because it
    // still has to travel to the blob.
    EXPECT_EQ(machine.m_state, RefinerySM::Moving);
    EXPECT_EQ(machine.m_target, 0u);
}

}  // namespace
