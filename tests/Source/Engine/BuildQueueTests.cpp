// Build queues over ship and subsystem types the tests define: payments worked by hand in 1/1024
// resource units (cost and time, build speed, an account running dry, at zero or below), one job per
// item and the tick a follower waits, build slots per kind, paused jobs and paused kinds, supply
// caps, refunds on cancelling, moving to the top behind a run of the same item, job ids predicted
// by one peer and numbered alike by another (also when an order never arrives), the items a builder
// offers and drops, subsystem jobs on kept hardpoints, a change of owner, and the build items'
// catalogue (restricting, unrestricting, build files good and bad).
#include <gtest/gtest.h>

#include <memory>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int32_t kRU = 1024;  // one resource unit in raw fixed-point units

uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }

// The build events, as (kind, thing built or offered, builder).
class BuildEvents : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        kinds.push_back(event.m_kind);
        if (const auto* available = dynamic_cast<const GameEvent_BuildAvailable*>(&event))
            offered.push_back(available->m_thingIds);
        if (const auto* complete = dynamic_cast<const GameEvent_BuildUnitComplete*>(&event))
            squadrons.push_back(complete->m_squadron);
        if (const auto* built = dynamic_cast<const GameEvent_BuildSubSystemComplete*>(&event))
            subSystems.push_back(built->m_subSystem);
        if (const auto* cancel = dynamic_cast<const GameEvent_BuildUnitCancel*>(&event))
            cancelledFor.push_back(cancel->m_player);
    }
    int count(int32_t kind) const
    {
        int n = 0;
        for (const int32_t k : kinds)
            n += k == kind ? 1 : 0;
        return n;
    }
    std::vector<int32_t> kinds;
    std::vector<std::vector<uint32_t>> offered;
    std::vector<Squadron*> squadrons;
    std::vector<SubSystem*> subSystems;
    std::vector<Player*> cancelledFor;
};

class BuildQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // Every value its default: no tuning file here.
            QvTest::FatalReportsExpected noTuningFile;
            ITweak::initialize();
        }
        FamilyList& build = FamilyListMgr::instance()->buildFamily;
        if (!build.DoesExist("KITYARDWORK", false))
            build.AddFamily("KITYARDWORK");
        if (!build.DoesExist("KITOTHERWORK", false))
            build.AddFamily("KITOTHERWORK");
        m_family = build.GetFamilyIndex("KITYARDWORK", false, true);
        m_otherFamily = build.GetFamilyIndex("KITOTHERWORK", false, true);
        m_player = universe->getPlayer(0);
        m_player->setNumResourceUnits(QV2_Fixed<10>(100000));
        Subsystem("KIT_BAY", "Bay", 300, 10);
        Subsystem("KIT_ARRAY", "Array", 200, 4);
    }
    void TearDown() override { ITweak::shutdown(); }

    // A subsystem type of that generic type, cost and build time.
    static void Subsystem(const char* name, const char* generic, int32_t cost, int32_t time)
    {
        auto* record = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, name, 100.0f));
        record->typeString = generic;
        record->typeStringId = Id(generic);
        record->costToBuild = cost;
        record->timeToBuild = time;
    }

    // A buildable ship type of that cost and build time.
    static ShipStatic* Product(const char* name, int32_t cost, int32_t time)
    {
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f));
        type->buildCost = cost;
        type->buildTime = time;
        return type;
    }

    // A builder type: builds the kit's family, with a hold and two free hardpoints that take bays
    // and arrays.
    ShipStatic* Yard(const char* name, int32_t shipSlots = 1, int32_t subSystemSlots = 1)
    {
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 5000.0f));
        type->buildData = std::make_unique<BuildQueueStatic>();
        type->buildData->m_buildableFamilies.push_back(m_family);
        type->abilities[AB_Builder] = true;
        type->concurrentBuildLimits[0] = shipSlots;
        type->concurrentBuildLimits[1] = subSystemSlots;
        auto* hold = new ShipHoldStatic();
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, false, false, 0, nullptr);
        for (float z : {0.0f, 100.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0, 0, z), matrix3::ident, false, 10.0f, 0.0f, false, false));
        hold->m_staticDockPaths.push_back(path);
        type->setShipHoldStatic(hold);
        for (const char* mount : {"Module1", "Module2"}) {
            auto hardPoint = std::make_unique<HardPointStatic>();
            hardPoint->m_name = mount;
            hardPoint->m_type = SubSystemStatic::SST_System;
            hardPoint->m_family = SSF_Generic;
            hardPoint->addFittingSubSystem(Id("KIT_BAY"));
            hardPoint->addFittingSubSystem(Id("KIT_ARRAY"));
            type->hardPoints.push_back(std::move(hardPoint));
        }
        return type;
    }

    Ship* Spawn(const char* type, int32_t player = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron("kit", type, player, 0);
        if (squadron == nullptr)
            return nullptr;
        Ship* ship = squadron->getLeadShip();
        universe->rouseEnt(ship);
        return ship;
    }

    // An allowed build item of the player (the family: the kit's unless given).
    BuildData* Item(const char* thing, int32_t kind = BuildData::BuildShip, Player* player = nullptr, int32_t family = -2)
    {
        player = player != nullptr ? player : m_player;
        auto* item = new BuildData;
        item->m_TypeToBuild = kind;
        item->m_ThingToBuild = thing;
        item->m_Name = thing;
        item->m_thingId = Id(thing);
        item->m_static = staticGet(kind == BuildData::BuildSubSystem ? EntType::SubSystem : EntType::Ship, thing, false);
        item->m_buildFamilyIndex = family == -2 ? m_family : family;
        if (const auto* subSystem = dynamic_cast<const SubSystemStatic*>(item->m_static))
            item->m_genericSubSystemType = subSystem->typeStringId;
        item->m_pPlayer = player;
        player->m_BuildManager.AddBuildItem(item);
        return item;
    }

    // A builder of a fresh yard type with its items offered.
    BuildQueue* Builder(const char* yard, int32_t shipSlots = 1, int32_t subSystemSlots = 1)
    {
        Yard(yard, shipSlots, subSystemSlots);
        m_builder = Spawn(yard);
        if (m_builder == nullptr || m_builder->getBuildQueue() == nullptr)
            return nullptr;
        m_builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
        return m_builder->getBuildQueue();
    }

    // Adds jobs as an executed order does; their ids in order.
    static std::vector<uint32_t> Add(BuildQueue* queue, const char* thing, int count = 1)
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            UIBuildJob* job = nullptr;
            queue->addJobToBuildQueue(Id(thing), false, false, &job, false);
            ids.push_back(job != nullptr ? job->m_id : 0);
        }
        return ids;
    }

    static int32_t Left(BuildQueue* queue, uint32_t id)
    {
        const BuildJob* job = queue->getBuildJob(id);
        return job != nullptr ? job->m_costLeft.Raw() : -1;
    }

    int32_t Held() const { return m_player->getNumResourceUnitsFixedPoint().Raw(); }

    SimKit::World m_world{2};
    Player* m_player = nullptr;
    Ship* m_builder = nullptr;
    int32_t m_family = -1;
    int32_t m_otherFamily = -1;
};

std::vector<uint32_t> JobIds(const BuildQueue* queue)
{
    std::vector<uint32_t> ids;
    for (const BuildJob* job : queue->getJobs())
        ids.push_back(job->m_id);
    return ids;
}

std::vector<uint32_t> UIIds(const BuildQueue* queue)
{
    std::vector<uint32_t> ids;
    for (const UIBuildJob* job : queue->getUIJobs())
        ids.push_back(job->m_id);
    return ids;
}

}  // namespace

// One 0.05 s tick's payment, worked by hand: d = trunc(0.05 × 1024) = 51; costPerSecond =
// trunc(cost × 1024 / time); paid = (d × costPerSecond) >> 10, then × trunc(speed × 1024) >> 10,
// limited by the cost left and by what the account holds (nothing from an account at or below 0).
TEST_F(BuildQueueTest, OneTickPaysTheWorkedAmount)
{
    struct Case {
        const char* name;
        int32_t cost, time;
        float speed;
        int32_t held;  // raw
        int32_t paid;  // raw
        bool short_;   // the short-of-RUs event
    } const cases[] = {
        {"cost 1000 time 40", 1000, 40, 1.0f, 5000 * kRU, 1275, false},  // 25600 per second
        {"cost 400 time 20", 400, 20, 1.0f, 5000 * kRU, 1020, false},    // 20480 per second
        {"cost 7 time 3", 7, 3, 1.0f, 5000 * kRU, 118, false},           // 2389 per second, 121839 >> 10
        {"half as fast again", 1000, 40, 1.5f, 5000 * kRU, 1912, false}, // 1275 × 1536 >> 10
        {"account short", 1000, 40, 1.0f, 500, 500, true},
        {"account empty", 1000, 40, 1.0f, 0, 0, true},
        {"account negative", 1000, 40, 1.0f, -3000, 0, true},
        {"a hundred times as fast", 1000, 40, 100.0f, 5000 * kRU, 127500, false},
        {"no more than the cost left", 1, 1, 100.0f, 5000 * kRU, 1024, false},  // 5100 due, 1024 left
        {"build time 0: over one second", 1000, 0, 1.0f, 5000 * kRU, 51000, false},
        {"build time -3: over one second", 1000, -3, 1.0f, 5000 * kRU, 51000, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string product = "KIT_PAY" + std::to_string(n);
        const std::string yard = "KIT_PAYYARD" + std::to_string(n++);
        Product(product.c_str(), c.cost, c.time);
        Item(product.c_str());
        BuildQueue* queue = Builder(yard.c_str());
        ASSERT_NE(queue, nullptr);
        ASSERT_TRUE(queue->canBuild(Id(product.c_str())));
        if (c.speed != 1.0f)
            m_builder->getMultiplierContainer().setResearchMultiplier(BUILDSPEED, c.speed);
        const uint32_t id = Add(queue, product.c_str())[0];
        m_player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(c.held));
        BuildEvents events;
        queue->update(0.05f);
        if (c.paid == c.cost * kRU) {
            EXPECT_EQ(queue->getBuildJob(id), nullptr) << "paid in full: completed";
        }
        else
            EXPECT_EQ(Left(queue, id), c.cost * kRU - c.paid);
        EXPECT_EQ(Held(), c.held - c.paid);
        EXPECT_EQ(events.count(GameEventKind::BuildUnitNoRUS), c.short_ ? 1 : 0);
    }
}

// Queue A1 A2 B: one job per item progresses; with two ship slots A1 and B together, with one
// only A1. A (cost 1, time 1) pays 51 a tick and completes on the 21st tick (20 × 51 = 1020, then
// the last 4); A2 waits for the tick after.
TEST_F(BuildQueueTest, OneJobPerItemAndTheFollowerWaitsATick)
{
    Product("KIT_CHEAP", 1, 1);
    Product("KIT_OTHER", 1000, 40);
    Item("KIT_CHEAP");
    Item("KIT_OTHER");
    for (const int32_t slots : {1, 2}) {
        SCOPED_TRACE(slots);
        BuildQueue* queue = Builder(slots == 1 ? "KIT_ONESLOT" : "KIT_TWOSLOTS", slots);
        ASSERT_NE(queue, nullptr);
        const uint32_t a1 = Add(queue, "KIT_CHEAP")[0];
        const uint32_t a2 = Add(queue, "KIT_CHEAP")[0];
        const uint32_t b = Add(queue, "KIT_OTHER")[0];
        BuildEvents events;
        queue->update(0.05f);
        EXPECT_EQ(Left(queue, a1), kRU - 51);
        EXPECT_EQ(Left(queue, a2), kRU) << "never two jobs of one item";
        EXPECT_EQ(Left(queue, b), 1000 * kRU - (slots == 2 ? 1275 : 0));
        for (int tick = 2; tick <= 20; ++tick)
            queue->update(0.05f);
        EXPECT_EQ(Left(queue, a1), 4);
        queue->update(0.05f);
        EXPECT_EQ(queue->getBuildJob(a1), nullptr) << "completed on the 21st tick";
        EXPECT_EQ(Left(queue, a2), kRU) << "the follower waits for the next tick";
        EXPECT_EQ(Left(queue, b), 1000 * kRU - (slots == 2 ? 21 * 1275 : 0));
        queue->update(0.05f);
        EXPECT_EQ(Left(queue, a2), kRU - 51);
        ASSERT_EQ(events.squadrons.size(), 1u);
        ASSERT_NE(events.squadrons[0], nullptr) << "the hold made the new ship";
        EXPECT_EQ(events.squadrons[0]->getLeadShip()->getStatic()->name, std::string("KIT_CHEAP"));
        const BuildJobType* cheap = queue->getBuildableItemByName(Id("KIT_CHEAP"));
        EXPECT_EQ(cheap->numShipsRemaining, 1);
        EXPECT_EQ(cheap->numShipsInBatch, 2) << "the batch count runs until the item's last job is done";
    }
}

// A paused first job blocks its item; other items go on; unpausing resumes it. A paused kind gets
// no slots; an unknown kind changes nothing.
TEST_F(BuildQueueTest, PausedJobsBlockTheirItemAndPausedKindsGetNoSlots)
{
    Product("KIT_A", 1000, 40);
    Product("KIT_B", 1000, 40);
    Item("KIT_A");
    Item("KIT_B");
    Item("KIT_BAY", BuildData::BuildSubSystem);
    BuildQueue* queue = Builder("KIT_PAUSEYARD", 3);
    ASSERT_NE(queue, nullptr);
    const uint32_t a1 = Add(queue, "KIT_A")[0];
    const uint32_t a2 = Add(queue, "KIT_A")[0];
    const uint32_t b = Add(queue, "KIT_B")[0];
    const uint32_t bay = Add(queue, "KIT_BAY")[0];
    queue->toggleQueueJobPause(static_cast<int32_t>(a1));
    queue->update(0.05f);
    EXPECT_EQ(Left(queue, a1), 1000 * kRU);
    EXPECT_EQ(Left(queue, a2), 1000 * kRU) << "an earlier job of its item exists";
    EXPECT_EQ(Left(queue, b), 1000 * kRU - 1275);
    EXPECT_EQ(Left(queue, bay), 300 * kRU - 1530);  // 30720 per second
    queue->toggleQueueJobPause(static_cast<int32_t>(a1));
    queue->toggleQueuePause(BuildQueue::Ships);
    queue->toggleQueuePause(7);
    queue->update(0.05f);
    EXPECT_EQ(Left(queue, a1), 1000 * kRU) << "ships paused";
    EXPECT_EQ(Left(queue, b), 1000 * kRU - 1275);
    EXPECT_EQ(Left(queue, bay), 300 * kRU - 2 * 1530) << "subsystems still build";
    queue->toggleQueuePause(BuildQueue::Ships);
    queue->update(0.05f);
    EXPECT_EQ(Left(queue, a1), 1000 * kRU - 1275);
    EXPECT_EQ(Left(queue, a2), 1000 * kRU);
    // The interface's copy of the flags is apart from the simulation's.
    queue->toggleUIQueuePause(BuildQueue::SubSystems);
    EXPECT_TRUE(queue->isUIQueuePaused(BuildQueue::SubSystems));
    EXPECT_FALSE(queue->isQueuePaused(BuildQueue::SubSystems));
}

// At the supply cap a ship job waits unpaid; one with nothing left to pay completes anyway.
TEST_F(BuildQueueTest, CappedShipJobsWaitUnpaidYetCompleteWhenPaid)
{
    ShipStatic* cappedType = Product("KIT_CAPPED", 1000, 40);
    Product("KIT_FREE", 0, 40);
    // The capped type uses one unit of a supply family in which player 0's limit is its addition
    // alone (no unit-cap files here).
    FamilyList& supply = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps);
    if (!supply.DoesExist("KITSUPPLY", false))
        supply.AddFamily("KITSUPPLY");
    const int32_t family = supply.GetFamilyIndex("KITSUPPLY", false, true);
    cappedType->supplyCount = 1;
    cappedType->supplyFamilies[0] = family;
    cappedType->supplyValues[0] = 1.0f;
    UnitCaps& caps = universe->getUnitCaps();
    caps.LoadUnitCap("Normal.lua");
    const auto limit = [&](float value) {
        const auto players = static_cast<int32_t>(universe->getPlayerCount());
        std::vector<std::vector<float>> additions(static_cast<size_t>(players),
                                                  std::vector<float>(static_cast<size_t>(caps.getGroupCount())));
        additions[0][static_cast<size_t>(family)] = value;
        caps.SetPlayerSupplies(players, additions);
    };
    Item("KIT_CAPPED");
    Item("KIT_FREE");
    BuildQueue* queue = Builder("KIT_CAPYARD", 2);
    ASSERT_NE(queue, nullptr);
    const uint32_t capped = Add(queue, "KIT_CAPPED")[0];
    const uint32_t free = Add(queue, "KIT_FREE")[0];
    limit(0.0f);
    ASSERT_EQ(m_player->getUnitCapsLeftForShip(cappedType), 0.0f);
    const int32_t before = Held();
    BuildEvents events;
    queue->update(0.05f);
    EXPECT_EQ(Left(queue, capped), 1000 * kRU);
    EXPECT_EQ(Held(), before);
    EXPECT_TRUE(queue->getBuildJob(capped)->m_unitCapsReached);
    EXPECT_EQ(queue->getBuildJob(free), nullptr) << "nothing left to pay: completed at the cap";
    EXPECT_EQ(events.count(GameEventKind::BuildUnitComplete), 1);
    limit(1.0f);
    queue->update(0.05f);
    EXPECT_EQ(Left(queue, capped), 1000 * kRU - 1275);
    EXPECT_FALSE(queue->getBuildJob(capped)->m_unitCapsReached);
}

// Refund = ((cost × 1024 − cost left) × trunc(ratio × 1024)) >> 10, paid as a refund.
TEST_F(BuildQueueTest, CancellingRefundsTheTunedShareOfWhatWasPaid)
{
    Product("KIT_REFUND", 1000, 40);
    Item("KIT_REFUND");
    BuildQueue* queue = Builder("KIT_REFUNDYARD");
    ASSERT_NE(queue, nullptr);
    struct Case {
        float ratio;
        int32_t left;
        int32_t refund;
    } const cases[] = {
        {0.5f, 600 * kRU, 200 * kRU},  // 400 paid, half back
        {0.0f, 600 * kRU, 0},          // the default
        {0.3f, 1000 * kRU - 1, 0},     // one raw unit paid: 307 >> 10
        {0.3f, 0, 307000},             // all paid: 1024000 × 307 >> 10
        {1.0f, 1000 * kRU, 0},         // nothing paid yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        ITweak::i()->BuildData.buildCancelRefundRatio = c.ratio;
        const uint32_t id = Add(queue, "KIT_REFUND")[0];
        queue->getBuildJob(id)->m_costLeft = QV2_Fixed<10>::FromRaw(c.left);
        const int32_t before = Held();
        BuildEvents events;
        EXPECT_TRUE(queue->cancelBuildJob(id, false));
        EXPECT_EQ(Held() - before, c.refund);
        EXPECT_EQ(queue->getBuildJob(id), nullptr);
        EXPECT_EQ(events.count(GameEventKind::BuildUnitCancel), 1);
        EXPECT_EQ(queue->getBuildableItemByName(Id("KIT_REFUND"))->numShipsRemaining, 0);
        EXPECT_FALSE(queue->cancelBuildJob(id, false)) << "gone";
    }
    EXPECT_FALSE(queue->cancelBuildJob(999, false)) << "no such job";
}

// A job goes to the front behind any leading run of its own item.
TEST_F(BuildQueueTest, MovingToTheTopStopsBehindALeadingRunOfTheSameItem)
{
    for (const char* thing : {"KIT_MA", "KIT_MB", "KIT_MC"}) {
        Product(thing, 100, 10);
        Item(thing);
    }
    struct Case {
        const char* queue;  // items, one letter a job (ids 1, 2, ... in this order)
        int move;           // the position moved (1-based); 0: an id no job has
        const char* after;  // the ids after the move
        bool moved;
    } const cases[] = {
        {"AAB", 3, "312", true},   // B first
        {"ABA", 3, "132", true},   // A, A, B
        {"AAA", 2, "132", true},   // all of its item: at the end
        {"BAAC", 4, "4123", true},
        {"AB", 0, "12", false},
        {"A", 1, "1", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        BuildQueue* queue = Builder(("KIT_MOVEYARD" + std::to_string(n++)).c_str());
        ASSERT_NE(queue, nullptr);
        std::vector<uint32_t> ids;
        for (const char* letter = c.queue; *letter != '\0'; ++letter) {
            const std::string thing = std::string("KIT_M") + *letter;
            ids.push_back(Add(queue, thing.c_str())[0]);
        }
        const uint32_t moved = c.move == 0 ? 999 : ids[c.move - 1];
        EXPECT_EQ(queue->moveJobToTop(moved, false), c.moved);
        std::string jobs, shown;
        for (const uint32_t id : JobIds(queue))
            jobs += std::to_string(id - ids[0] + 1);
        for (const uint32_t id : UIIds(queue))
            shown += std::to_string(id - ids[0] + 1);
        EXPECT_EQ(jobs, c.after);
        EXPECT_EQ(shown, c.after) << "the interface's list alike";
    }
}

// Two peers hold the same queue: the sender predicts the ids its orders will give, the other only
// executes them. After the same orders both number the same jobs alike, also when one predicted
// order never arrives.
TEST_F(BuildQueueTest, JobIdsAgreeBetweenThePredictingPeerAndTheOther)
{
    Product("KIT_IA", 100, 10);
    Product("KIT_IB", 100, 10);
    Item("KIT_IA");
    Item("KIT_IB");
    Item("KIT_BAY", BuildData::BuildSubSystem);
    BuildQueue* sender = Builder("KIT_SENDERYARD");
    BuildQueue* other = Builder("KIT_OTHERYARD");
    ASSERT_NE(sender, nullptr);
    ASSERT_NE(other, nullptr);
    struct Order {
        const char* thing;
        uint32_t count;
        bool arrives;
    };
    const Order orders[] = {
        {"KIT_IA", 2, true}, {"KIT_IB", 1, true}, {"KIT_IA", 1, false}, {"KIT_IB", 2, true}, {"KIT_NOSUCH", 1, true},
        {"KIT_BAY", 3, true},
    };
    std::vector<std::pair<const char*, uint32_t>> sent;
    for (const Order& o : orders) {
        const uint32_t predicted = sender->predictJobs(Id(o.thing), o.count, false);
        EXPECT_EQ(predicted, std::string(o.thing) == "KIT_BAY" ? 1u : o.count) << o.thing << ": one subsystem per item";
        if (o.arrives)
            sent.push_back({o.thing, predicted});
    }
    EXPECT_EQ(UIIds(sender), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 8})) << "shown at once";
    EXPECT_TRUE(sender->getJobs().empty()) << "nothing queued before the orders execute";
    for (const auto& [thing, count] : sent) {
        for (BuildQueue* queue : {sender, other}) {
            for (uint32_t i = 0; i < count; ++i)
                queue->addJobToBuildQueue(Id(thing), false, false, nullptr, false);
        }
    }
    EXPECT_EQ(JobIds(sender), JobIds(other));
    EXPECT_EQ(JobIds(other), (std::vector<uint32_t>{1, 2, 3, 4, 5, 7})) << "6: the item the builder lacks";
    std::vector<uint32_t> things[2];
    for (int peer = 0; peer < 2; ++peer) {
        for (const BuildJob* job : (peer == 0 ? sender : other)->getJobs())
            things[peer].push_back(job->m_jobTypeOwner->buildData->m_thingId);
    }
    EXPECT_EQ(things[0], things[1]);
    EXPECT_EQ(sender->getTotalJobs(), other->getTotalJobs());
    // Every queued job of the sender is shown under its own id.
    for (const BuildJob* job : sender->getJobs()) {
        bool shown = false;
        for (const UIBuildJob* ui : sender->getUIJobs())
            shown = shown || (ui->m_id == job->m_id && ui->m_job == job);
        EXPECT_TRUE(shown) << job->m_id;
    }
    // Orders naming those ids act alike on both.
    for (BuildQueue* queue : {sender, other}) {
        EXPECT_TRUE(queue->cancelBuildJob(2, false));
        EXPECT_TRUE(queue->moveJobToTop(5, false));
    }
    EXPECT_EQ(JobIds(sender), JobIds(other));
}

// The builder offers the allowed items of its build families whose prerequisites are met; items
// restricted on the ship or by the player are dropped with their jobs cancelled and refunded.
TEST_F(BuildQueueTest, TheBuilderOffersAndDropsItems)
{
    ITweak::i()->BuildData.buildCancelRefundRatio = 1.0f;
    Product("KIT_OFFERED", 100, 10);
    Product("KIT_ELSEWHERE", 100, 10);
    Product("KIT_LOCKED", 100, 10);
    Item("KIT_OFFERED");
    Item("KIT_ELSEWHERE", BuildData::BuildShip, nullptr, m_otherFamily);
    BuildData* locked = Item("KIT_LOCKED");
    locked->SetDependencies("KitNeverResearched", "", "");
    Item("KIT_BAY", BuildData::BuildSubSystem);
    BuildEvents events;
    BuildQueue* queue = Builder("KIT_OFFERYARD");
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(events.offered.size(), 1u);
    EXPECT_EQ(events.offered[0], (std::vector<uint32_t>{Id("KIT_OFFERED"), Id("KIT_BAY")}));
    queue->UpdateWhatJobsCanBeDone();
    EXPECT_EQ(events.offered.size(), 1u) << "nothing new";

    const uint32_t id = Add(queue, "KIT_OFFERED")[0];
    queue->update(0.05f);
    const int32_t paid = 100 * kRU - Left(queue, id);
    ASSERT_GT(paid, 0);
    const int32_t before = Held();
    queue->restrictBuildableItem(Id("KIT_OFFERED"));
    queue->UpdateWhatJobsCanBeDone();
    EXPECT_FALSE(queue->canBuild(Id("KIT_OFFERED")));
    EXPECT_EQ(queue->getBuildJob(id), nullptr);
    EXPECT_EQ(Held() - before, paid) << "cancelled with its refund";
    queue->unRestrictBuildableItem(Id("KIT_OFFERED"));
    queue->UpdateWhatJobsCanBeDone();
    EXPECT_TRUE(queue->canBuild(Id("KIT_OFFERED")));
    EXPECT_TRUE(m_player->m_BuildManager.Restrict(Id("KIT_OFFERED")));
    queue->UpdateWhatJobsCanBeDone();
    EXPECT_FALSE(queue->canBuild(Id("KIT_OFFERED"))) << "the player's catalogue no longer allows it";
}

// A subsystem job keeps a hardpoint; when paid for it is fitted there. An instant build takes only
// a hardpoint no job keeps.
TEST_F(BuildQueueTest, SubsystemJobsKeepAHardpointAndFitTheirSubsystem)
{
    Item("KIT_BAY", BuildData::BuildSubSystem);
    Item("KIT_ARRAY", BuildData::BuildSubSystem);
    BuildQueue* queue = Builder("KIT_MODULEYARD", 1, 2);
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->canBuild(Id("KIT_BAY")));
    ASSERT_TRUE(queue->canBuild(Id("KIT_ARRAY")));
    Add(queue, "KIT_BAY");
    EXPECT_TRUE(queue->canBuildSubSystem(Id("Array")));
    EXPECT_TRUE(queue->isBuilding(BuildQueue::SubSystems));
    EXPECT_FALSE(queue->isBuilding(BuildQueue::Ships));
    EXPECT_TRUE(m_builder->instantlyBuildSubSystem(Id("KIT_ARRAY"))) << "the second hardpoint";
    queue->UpdateWhatJobsCanBeDone();
    EXPECT_FALSE(queue->canBuild(Id("KIT_ARRAY"))) << "fitted now";
    EXPECT_FALSE(queue->instantlyBuildSubSystem(Id("KIT_ARRAY"))) << "the free hardpoint is kept for the bay";
    BuildEvents events;
    for (int tick = 0; tick < 400 && queue->isBuilding(BuildQueue::SubSystems); ++tick)
        queue->update(0.05f);
    ASSERT_FALSE(queue->isBuilding(BuildQueue::SubSystems));
    ASSERT_EQ(events.subSystems.size(), 1u);
    ASSERT_NE(events.subSystems[0], nullptr);
    EXPECT_EQ(events.subSystems[0]->getStaticInfoId(), Id("KIT_BAY"));
    EXPECT_EQ(m_builder->getNumberOfSubSystems(Id("KIT_BAY")), 1u);
}

// A change of owner drops every job, reported to the player given, without refund.
TEST_F(BuildQueueTest, AChangeOfOwnerDropsTheJobsUnrefunded)
{
    ITweak::i()->BuildData.buildCancelRefundRatio = 1.0f;
    Product("KIT_LOST", 100, 10);
    Item("KIT_LOST");
    BuildQueue* queue = Builder("KIT_LOSTYARD");
    ASSERT_NE(queue, nullptr);
    Add(queue, "KIT_LOST", 2);
    queue->update(0.05f);
    const int32_t before = Held();
    Player* other = universe->getPlayer(1);
    BuildEvents events;
    queue->changePlayerOwner(other);
    EXPECT_TRUE(queue->getJobs().empty());
    EXPECT_TRUE(queue->getUIJobs().empty());
    EXPECT_EQ(events.cancelledFor, (std::vector<Player*>{other, other}));
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(queue->getBuildableItemByName(Id("KIT_LOST"))->numShipsRemaining, 0);
}

// The catalogue: restricting twice, unrestricting appends.
TEST_F(BuildQueueTest, TheCatalogueRestrictsAndUnrestricts)
{
    BuildManager& manager = universe->getPlayer(1)->m_BuildManager;
    Player* player = universe->getPlayer(1);
    BuildData* a = Item("KIT_CA", BuildData::BuildShip, player);
    BuildData* b = Item("KIT_CB", BuildData::BuildShip, player);
    EXPECT_TRUE(manager.ChangedSinceLastCheck());
    EXPECT_FALSE(manager.ChangedSinceLastCheck());
    EXPECT_TRUE(manager.Restrict(Id("KIT_CA")));
    EXPECT_FALSE(manager.Restrict(Id("KIT_CA"))) << "already restricted";
    EXPECT_TRUE(manager.IsRestricted(Id("KIT_CA")));
    EXPECT_FALSE(manager.canBuild(a));
    EXPECT_EQ(manager.GetRestrictedBuildData(Id("KIT_CA")), a);
    EXPECT_EQ(manager.GetBuildData(Id("KIT_CA")), nullptr);
    EXPECT_TRUE(manager.Unrestrict(Id("KIT_CA")));
    EXPECT_FALSE(manager.Unrestrict(Id("KIT_CA")));
    EXPECT_EQ(manager.getBuildItems(), (std::list<BuildData*>{b, a})) << "appended: the order changed";
    EXPECT_TRUE(manager.ChangedSinceLastCheck());
}

// Build files: items from the "build" table; entries that are not tables and files that do not
// load are traced with their path and play goes on.
TEST_F(BuildQueueTest, BuildFilesLoadTheirItemsAndBadOnesAreTraced)
{
    SimKit::plainRecord(EntType::Ship, "KIT_FILESHIP", 100.0f);
    const StaticDataTest::DataFolder folder;
    const auto write = [&](const char* name, const char* text) {
        folder.Write(name, text);
        return std::string("data:") + name;
    };
    const std::string good = write("good.lua", "build = { { Type = 0, ThingToBuild = 'Kit_FileShip' }, 7,"
                                                      " { Type = 0, ThingToBuild = 'Kit_FileShip', DisplayPriority = 3 } }\n");
    const std::string empty = write("empty.lua", "other = 1\n");
    const std::string broken = write("broken.lua", "build = { { Type = 0, \n");
    Player* player = universe->getPlayer(1);
    BuildManager& manager = player->m_BuildManager;
    {
        SimKit::Diagnostics traces;
        EXPECT_TRUE(manager.LoadScripts(good.c_str()));
        EXPECT_TRUE(traces.contains(good)) << "the entry that is not a table";
    }
    ASSERT_EQ(manager.getBuildItems().size(), 2u);
    EXPECT_EQ(manager.getBuildItems().front()->m_thingId, Id("KIT_FILESHIP"));
    EXPECT_EQ(manager.getBuildItems().front()->m_pPlayer, player);
    EXPECT_TRUE(manager.LoadScripts(empty.c_str())) << "no build table: no items";
    EXPECT_EQ(manager.getBuildItems().size(), 2u);
    {
        QvTest::FatalReportsExpected scriptError;
        SimKit::Diagnostics traces;
        EXPECT_FALSE(manager.LoadScripts(broken.c_str()));
        EXPECT_TRUE(traces.contains(broken));
        EXPECT_FALSE(manager.LoadScripts("data:missing.lua"));
        EXPECT_TRUE(traces.contains("missing.lua"));
    }
    EXPECT_EQ(manager.getBuildItems().size(), 2u);
}
