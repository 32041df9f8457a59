// Subsystems on a carrier's hardpoints (defined and modelled by the test, fitted by the factory):
// fitting and building, damage by hardpoint health type with its events, inactivity and
// reactivation, blowing up, retiring with its refund, recycling, and removal with the ship.
#include <gtest/gtest.h>

#include <algorithm>

#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "tools/pmxtool/MadWriter.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Every test starts from a carrier whose six hardpoints cover the health types, four fitted with a
// Pod and two free. Tests reach hardpoints and subsystems by index through small helpers, act on
// them directly with damage, building or retiring, and then run ticks, since state changes such as
// resting, blowing up and freeing a hardpoint are carried out there. Subsystems that may be
// deleted are followed by EntID, whose pointer becomes null when they are gone. Loops that wait
// for a state have a tick limit, so a state that never comes fails the test instead of hanging it.
class SubSystemTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as Model, Write and Spawn depend on the world it sets up.
        WeaponsKit::World::SetUp();
        Model("Subsystem/Pod/Pod.pmx", {});
        // The tests' numbers are worked from these values: excess damage counts double, a blast
        // costs the ship 30 more, a rest lasts 2 s and ends at half of 100 health, and retiring
        // refunds from a cost of 300.
        Write("Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\np.maxhealth = 100\n"
                                        "p.collateralDamage = 30\np.inactiveTimeAfterDamage = 2\n"
                                        "p.activateHealthPercentage = 0.5\np.damageOverflowFactor = 2\n"
                                        "p.costToBuild = 300\np.type = 'System'\n");
        Model("Subsystem/Other/Other.pmx", {});
        Write("Subsystem/Other/Other.subs", "p = StartSubSystemConfig()\nLoadModel(p)\n");
        Model("Ship/CARRIER/CARRIER.pmx", {{"D_Position", vector3(0, 10, 0)},
                                            {"X_Position", vector3(0, -10, 0)},
                                            {"S_Position", vector3(10, 0, 0)},
                                            {"I_Position", vector3(-10, 0, 0)},
                                            {"F_Position", vector3(0, 0, 10)},
                                            {"O_Position", vector3(0, 0, -10)}});
        // The order of these lines gives the indices used throughout: 0 damageable, 1 destroyable,
        // 2 ship, 3 indestructible, 4 and 5 free. The last arguments are the default subsystem and
        // then the fitting list, which an empty name ends; 'Other' on 'Free' is therefore not
        // taken.
        Write("Ship/CARRIER/CARRIER.ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
              "StartShipHardPointConfig(s, 'Dam', 'D', 'System', 'Generic', 'Damageable', 'Pod')\n"
              "StartShipHardPointConfig(s, 'Des', 'X', 'System', 'Generic', 'destroyable', 'Pod')\n"
              "StartShipHardPointConfig(s, 'Shp', 'S', 'System', 'Generic', 'Ship', 'Pod')\n"
              "StartShipHardPointConfig(s, 'Ind', 'I', 'System', 'Production', 'Indestructible', 'Pod')\n"
              "StartShipHardPointConfig(s, 'Free', 'F', 'System', 'Sensors', 'Damageable', '', 'Pod', '', 'Other')\n"
              "StartShipHardPointConfig(s, 'Oth', 'O', 'System', 'Sensors', 'Damageable', '', 'Other')\n");
        // The carrier stands away from the origin, so a subsystem's world position differs from
        // its position on the ship.
        carrier = Spawn("CARRIER", vector3(100, 0, 0));
        ASSERT_NE(carrier, nullptr);
    }
    // The index is not checked here. After hardpoints are dropped from the manager, the higher
    // indices are no longer valid.
    HardPoint* Point(size_t i) const { return carrier->getHardPointManager().getHardPoints()[i]; }
    // Null for a free hardpoint, which is the case for 4 and 5 at the start of a test.
    SubSystem* Sub(size_t i) const { return Point(i)->getSubSystem(); }
    Player* Owner() const { return carrier->getPlayerOwner(); }

    Ship* carrier = nullptr;
};

// The manager's counts and lists are checked on the untouched carrier first, then around one build
// that succeeds and one that finds no place.
TEST_F(SubSystemTest, DefaultsAreFittedAndTheFirstFreeAcceptingHardpointTakesABuild)
{
    const uint32_t pod = Qv2Identify::GetEntStaticId("Pod");
    const uint32_t other = Qv2Identify::GetEntStaticId("Other");
    HardPointManager& manager = carrier->getHardPointManager();
    ASSERT_EQ(manager.getNumberOfHardPoints(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(Sub(i), nullptr) << i;
        EXPECT_EQ(Sub(i)->getState(), SubSystem::SS_Active) << "no Deploy animation";
        EXPECT_EQ(Sub(i)->getCurrentHealth(), 100.0f);
        EXPECT_TRUE(Owner()->isSubSystemActive(Sub(i)));
    }
    // No direction or rest joint: direction (0, 1, 0), rest (0, 0, 1), side their cross product.
    const HardPointStatic* frame = Point(0)->getStatic();
    EXPECT_EQ(frame->m_position, vector3(0, 10, 0));
    EXPECT_EQ(frame->m_orientation.GetRow(0), vector3(1, 0, 0));
    EXPECT_EQ(frame->m_orientation.GetRow(1), vector3(0, 1, 0));
    EXPECT_EQ(frame->m_orientation.GetRow(2), vector3(0, 0, 1));
    EXPECT_TRUE(Sub(3)->isInvincible()) << "indestructible hardpoint";
    EXPECT_FALSE(Sub(0)->isInvincible());
    world.tick();
    // The ship's x of 100 and the hardpoint's y of 10 add up. The position is read after a tick,
    // in which the subsystem is placed.
    EXPECT_EQ(Sub(0)->getPosition(), vector3(100, 10, 0)) << "kept at the hardpoint as the ship moves";
    // Hardpoints 0 to 3 accept the Pod through their default and 4 through its list, which makes
    // 5. Four of these are occupied.
    EXPECT_EQ(manager.getNumberOfHardPoints(pod), 5u) << "the defaults join their fitting lists";
    EXPECT_EQ(manager.getNumberOfHardPoints(other), 1u) << "the list after the empty name is not read";
    EXPECT_EQ(manager.getNumberOfOccupiedHardPoints(pod), 4u);
    // Hardpoints 4 and 5 are the Sensors family and both are still empty, so total and free agree.
    EXPECT_EQ(manager.getNumberOfFamilyHardpoints(SSF_Sensors), 2u);
    EXPECT_EQ(manager.getNumberOfFreeFamilyHardpoints(SSF_Sensors), 2u);
    // The list starts with a null entry to show that the call adds to what the caller passes in. A
    // caller reusing a list has to clear it first.
    std::vector<HardPoint*> free{nullptr};
    manager.getFreeHardpoints(free);
    EXPECT_EQ(free, (std::vector<HardPoint*>{nullptr, Point(4), Point(5)})) << "appended, not emptied first";
    EXPECT_TRUE(manager.availableSpaceForSubSystem(pod));

    // Hardpoints are tried in order. 0 to 3 are occupied, so the Pod goes to 4.
    SubSystem* built = manager.buildSubSystem(pod);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Point(4)->getSubSystem(), built);
    EXPECT_EQ(manager.buildSubSystem(pod), nullptr) << "the only free hardpoint left does not take it";
    // The refused build leaves hardpoint 5 untouched; it accepts Other alone. A free hardpoint is
    // thus not enough for space to be available.
    EXPECT_TRUE(Point(5)->isFree());
    EXPECT_FALSE(manager.availableSpaceForSubSystem(pod));
    EXPECT_EQ(manager.getSubSystems().size(), 5u);
}

// The same kind of damage is sent to a damageable and to a ship hardpoint: the first keeps it and
// loses activity, the second hands it to the carrier.
TEST_F(SubSystemTest, DamageByHealthTypeWithItsEvents)
{
    WeaponsKit::EventLog events;
    // Events: 0 first hit from full health; 1 crossing 40 %; none between.
    struct Hit {
        float amount;
        std::vector<int32_t> events;
        float health;
    };
    // The hits add up on one subsystem: 100, 90, 50, 45, 35. The second and third stay above 40
    // and publish nothing; the last goes from 45 to 35 and crosses the mark.
    const Hit hits[] = {{10, {0}, 90}, {40, {}, 50}, {5, {}, 45}, {10, {1}, 35}};
    for (const Hit& h : hits) {
        events.subsystem.clear();
        Sub(0)->takeDamage(h.amount, nullptr, 2, Ent::RD_Damage, false);
        EXPECT_EQ(events.subsystem, h.events) << h.amount;
        EXPECT_EQ(Sub(0)->getCurrentHealth(), h.health);
    }
    // On a damageable hardpoint activity follows the health fraction, here 35 of 100.
    EXPECT_FLOAT_EQ(Sub(0)->getActivity(), 0.35f);

    // A SHIP hardpoint passes everything on, times the overflow factor.
    const float shipHealth = carrier->getCurrentHealth();
    // The 40 are doubled to 80 for the ship, while the subsystem keeps its full health and
    // activity.
    Sub(2)->takeDamage(40.0f, nullptr, 2, Ent::RD_Damage, false);
    EXPECT_EQ(Sub(2)->getCurrentHealth(), 100.0f);
    EXPECT_EQ(carrier->getCurrentHealth(), shipHealth - 80.0f);
    EXPECT_EQ(Sub(2)->getActivity(), 1.0f);
    // Weapons aiming at a subsystem on a ship hardpoint are directed to the carrier; a damageable
    // one with health left stands for itself.
    EXPECT_EQ(Sub(2)->getDamageAlias(), carrier);
    EXPECT_EQ(Sub(0)->getDamageAlias(), Sub(0));
}

// A damageable subsystem at 0 health is not destroyed for good: it goes inactive, waits, and
// returns by itself with part of its health.
TEST_F(SubSystemTest, ADamageableSubsystemRestsThenComesBack)
{
    WeaponsKit::EventLog events;
    SubSystem* sub = Sub(0);
    const float shipHealth = carrier->getCurrentHealth();
    // Of the 150, 100 use up the subsystem's health and the other 50 pass to the ship, doubled to
    // 100.
    sub->takeDamage(150.0f, nullptr, 2, Ent::RD_Damage, false);
    EXPECT_EQ(sub->getCurrentHealth(), 0.0f);
    EXPECT_EQ(carrier->getCurrentHealth(), shipHealth - 100.0f) << "the excess 50 times the overflow factor 2";
    EXPECT_EQ(sub->getActivity(), 0.0f);
    EXPECT_EQ(sub->getDamageAlias(), carrier) << "at 0 health weapons aim at the ship";
    // Destroyed (2); health (now exactly 0) plus the 150 taken is not the maximum, and the
    // fraction fell from above 40 % to below it (1).
    EXPECT_EQ(events.subsystem, (std::vector<int32_t>{2, 1}));
    // The damage has already set health and activity to 0, but the state and the player's list
    // change in this next tick.
    world.tick();
    EXPECT_EQ(sub->getState(), SubSystem::SS_Inactive);
    EXPECT_FALSE(Owner()->isSubSystemActive(sub));
    // Counting starts at 1 because the tick that made the subsystem inactive has already run.
    int ticks = 1;
    while (sub->getState() == SubSystem::SS_Inactive && ticks < 400) {
        world.tick();
        ++ticks;
    }
    EXPECT_EQ(sub->getState(), SubSystem::SS_Active);
    // 2 s are 40 ticks of 0.05 s, and the tick of the change itself is counted too.
    EXPECT_GT(ticks, 40) << "not before the 2 s inactive time";
    EXPECT_EQ(sub->getCurrentHealth(), 50.0f) << "back at half its maximum";
    // Kind 3 is published on the return and comes once, after the two from the hit.
    EXPECT_EQ(events.subsystem, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_TRUE(Owner()->isSubSystemActive(sub));
}

// Unlike a damageable one, a destroyable subsystem dies for good. It stays on its hardpoint
// through its death time and then leaves it free for another build.
TEST_F(SubSystemTest, ADestroyableSubsystemBlowsUpAndLeavesItsHardpoint)
{
    SubSystem* sub = Sub(1);
    // The id is taken while the subsystem lives, because the pointer must not be followed once the
    // world has deleted it.
    const EntID id = sub->getEntID();
    const float shipHealth = carrier->getCurrentHealth();
    sub->takeDamage(130.0f, nullptr, 2, Ent::RD_Damage, false);
    EXPECT_EQ(carrier->getCurrentHealth(), shipHealth - 60.0f) << "the excess 30 times 2";
    // The blast happens in this tick and not in takeDamage. Its 30 are not doubled, so the ship's
    // loss goes from 60 to 90.
    world.tick();
    EXPECT_EQ(carrier->getCurrentHealth(), shipHealth - 90.0f) << "then the collateral damage 30";
    EXPECT_TRUE(sub->isDead());
    EXPECT_FALSE(Owner()->isSubSystemActive(sub));
    int ticks = 0;
    // The dead subsystem still occupies its hardpoint here, so nothing can be built on it until
    // the loop ends.
    while (!Point(1)->isFree() && ticks < 2000) {
        world.tick();
        ++ticks;
    }
    EXPECT_TRUE(Point(1)->isFree()) << "freed once its death time ran out";
    // The hardpoint is free before the entity is deleted, so the world gets two more ticks to
    // remove it.
    world.tick(2);
    EXPECT_EQ(id.getEntPtr(), nullptr) << "gone from the world";
    std::vector<HardPoint*> free;
    carrier->getHardPointManager().getFreeHardpoints(free);
    // Free hardpoints are listed in hardpoint order, so the newly freed 1 comes ahead of 4 and 5.
    EXPECT_EQ(free.front(), Point(1));
}

TEST_F(SubSystemTest, RetiringRefundsAndRecyclingFreesTheHardpoint)
{
    SubSystem* sub = Sub(0);
    const EntID id = sub->getEntID();
    // Without a Recycle animation, refund, release of the hardpoint and deletion all happen inside
    // this call, with no tick needed. From here on the pointer serves only for comparison.
    sub->Retire(false);
    // 0.5 and 300 in fixed point: 150 units, exactly.
    EXPECT_EQ(Owner()->getNumResourceUnitsFixedPoint().Raw(), 150 << 10);
    EXPECT_TRUE(Point(0)->isFree()) << "without a Recycle animation it goes at once";
    EXPECT_EQ(id.getEntPtr(), nullptr);
    EXPECT_EQ(std::count(Owner()->getActiveSubSystems().begin(), Owner()->getActiveSubSystems().end(), sub), 0);

    // With true the refund is the same 150, which brings the owner to 300. The fixed-point value
    // has ten fraction bits, hence the shift.
    Sub(1)->Retire(true);
    EXPECT_TRUE(Point(1)->isFree());
    EXPECT_EQ(Owner()->getNumResourceUnitsFixedPoint().Raw(), 300 << 10);

    // The end of a Recycle animation leaves it dead on its hardpoint: its next update frees it.
    SubSystem* recycled = Sub(2);
    const EntID recycledId = recycled->getEntID();
    // The state is set by hand to reach the end of recycling without an animation. Setting it
    // frees nothing by itself; the tick does.
    recycled->SetState(SubSystem::SS_Dead);
    EXPECT_FALSE(Point(2)->isFree());
    world.tick();
    EXPECT_TRUE(Point(2)->isFree());
    EXPECT_EQ(recycledId.getEntPtr(), nullptr);
    recycled = nullptr;
    // Further ticks would bring out a list or hardpoint that still refers to one of the deleted
    // subsystems.
    world.tick(3);
}

// Deploy and Recycle animations of half a second: a subsystem's animators advance two steps a
// tick, so each ends after five ticks, not ten.
TEST_F(SubSystemTest, AnimatedDeployAndRecycle)
{
    // The loaded type is changed in place, so the animations hold for any Pod built from now on.
    // Those fitted in SetUp are already active and stay so.
    auto* pod = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Pod", false));
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(pod->meshModel, nullptr);
    MadFile::File file;
    // One constant curve is enough, as the test depends on the length of the animations and not on
    // their motion. Both name it by its index 0.
    file.curves = {MadFile::Constant("Root_translateX", 1.0f)};
    file.animations = {{"Deploy", 0.0f, 0.5f, 0.0f, 0.5f, {{"Root", {0}}}},
                       {"Recycle", 0.0f, 0.5f, 0.0f, 0.5f, {{"Root", {0}}}}};
    const std::vector<uint8_t> bytes = MadFile::Write(file);
    data.Write("Subsystem/Pod/Pod.mad", bytes);
    // The old header is released before the pointer is replaced, or it would be lost.
    delete[] pod->meshModel->madHeader;
    pod->meshModel->madHeader = MadHeader::import("data:Subsystem\\Pod\\Pod.mad", pod->model->hierarchy);
    ASSERT_NE(pod->meshModel->madHeader, nullptr);

    // The Pod goes to hardpoint 4, the one free place that accepts it, which is why Point(4) is
    // watched below.
    SubSystem* built = carrier->getHardPointManager().buildSubSystem(Qv2Identify::GetEntStaticId("Pod"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getState(), SubSystem::SS_Deploying);
    EXPECT_TRUE(Owner()->isSubSystemActive(built)) << "registered when made";
    int ticks = 0;
    while (built->getState() == SubSystem::SS_Deploying && ticks < 100) {
        world.tick();
        ++ticks;
    }
    EXPECT_EQ(built->getState(), SubSystem::SS_Active);
    // At two steps of 0.05 s a tick, 0.5 s takes 5 ticks. The bounds 4 and 6 leave one tick for
    // rounding and still rule out 10.
    EXPECT_LE(ticks, 6);
    EXPECT_GE(ticks, 4);

    const EntID id = built->getEntID();
    // With a Recycle animation the call merely starts it: subsystem and hardpoint remain until it
    // has played out in the ticks.
    built->Retire(false);
    EXPECT_EQ(built->getState(), SubSystem::SS_Recycling);
    EXPECT_TRUE(Owner()->isSubSystemActive(built)) << "still active while it recycles";
    ticks = 0;
    while (!Point(4)->isFree() && ticks < 100) {
        world.tick();
        ++ticks;
    }
    EXPECT_TRUE(Point(4)->isFree()) << "the hardpoint is freed after the Recycle animation";
    EXPECT_LE(ticks, 8);
    EXPECT_EQ(id.getEntPtr(), nullptr);
    EXPECT_EQ(std::count(Owner()->getActiveSubSystems().begin(), Owner()->getActiveSubSystems().end(), built), 0);
    // Releases the imported header and clears the pointer, so that the type is not left pointing
    // at freed memory.
    delete[] pod->meshModel->madHeader;
    pod->meshModel->madHeader = nullptr;
}

TEST_F(SubSystemTest, PanelRecordsOnlyOnDestroyableHardpoints)
{
    for (size_t i = 0; i < 4; ++i) {
        ShipUIInfoList list;
        Sub(i)->UpdateShipInfoRecords(&list);
        std::vector<int32_t> ids;
        for (const auto& r : list.records())
            ids.push_back(r.id);
        // Hardpoint 1 is the destroyable one and offers both commands, in this order. The other
        // three offer none, although Retire itself works when called on a damageable subsystem.
        EXPECT_EQ(ids, i == 1 ? (std::vector<int32_t>{INFO_CMD_Retire, INFO_CMD_Scuttle}) : std::vector<int32_t>{}) << i;
    }
}

// Imitates loading a save whose ship type has since lost its last three hardpoints. Restoring
// marks them first, and a separate cleanup then removes them with their subsystems.
TEST_F(SubSystemTest, HardpointsTheTypeLostAreDroppedAfterLoading)
{
    HardPointManager& manager = carrier->getHardPointManager();
    SubSystem* last = Sub(3);
    const EntID lastId = last->getEntID();
    auto* type = const_cast<ShipStatic*>(carrier->getShipStatic());
    // The records are moved out and kept alive in the test, because the type is needed whole again
    // at the end.
    std::unique_ptr<HardPointStatic> kept5 = std::move(type->hardPoints[5]);
    std::unique_ptr<HardPointStatic> kept4 = std::move(type->hardPoints[4]);
    std::unique_ptr<HardPointStatic> kept3 = std::move(type->hardPoints[3]);
    // Moving leaves three null entries behind; they are cut off so that the type really has three
    // hardpoints.
    type->hardPoints.resize(3);
    // After this, hardpoints beyond the type's list have no static record but are still in the
    // manager. Code running before the cleanup has to expect that null.
    manager.postRestore(nullptr);
    EXPECT_EQ(Point(3)->getStatic(), nullptr);
    manager.postPostRestoreCleanup();
    EXPECT_EQ(manager.getNumberOfHardPoints(), 3u);
    EXPECT_EQ(lastId.getEntPtr(), nullptr) << "its subsystem went with it";
    EXPECT_FALSE(Owner()->isSubSystemActive(last));
    // Put back in the order 3, 4, 5, which restores the original indices.
    type->hardPoints.push_back(std::move(kept3));
    type->hardPoints.push_back(std::move(kept4));
    type->hardPoints.push_back(std::move(kept5));
}

TEST_F(SubSystemTest, TheShipTakesItsSubsystemsWithIt)
{
    // The ids are gathered before the damage, since the subsystem pointers end with the ship.
    std::vector<EntID> ids;
    for (SubSystem* sub : carrier->getSubSystems())
        ids.push_back(sub->getEntID());
    ASSERT_EQ(ids.size(), 4u);
    // Far more than the carrier's 1000 health, so a single hit destroys it. The subsystems go in
    // later ticks, hence the wait.
    carrier->takeDamage(1e9f, nullptr, 2, Ent::RD_Damage, false);
    int ticks = 0;
    while (universe->getAwakeEntsOfType(EntType::SubSystem).size() != 0 && ticks < 2000) {
        world.tick();
        ++ticks;
    }
    for (const EntID& id : ids)
        EXPECT_EQ(id.getEntPtr(), nullptr);
    EXPECT_TRUE(Owner()->getActiveSubSystems().empty()) << "no list keeps a deleted subsystem";
}

// Each case loads a ship type with a single hardpoint line and expects either a loaded type or one
// particular report.
TEST_F(SubSystemTest, TypeFamilyAndHealthNamesOfHardpoints)
{
    // The bad names raise fatal reports on purpose. The object stays in scope for the whole loop,
    // so it covers each case.
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* line;
        const char* report;  // null: loads
    };
    // The first line shows that names are accepted in lower case. The others each spoil one
    // argument, so the report can be traced to it.
    const Case cases[] = {
        {"StartShipHardPointConfig(s, 'H', 'D', 'weapon', 'generic', 'ship', '')", nullptr},
        {"StartShipHardPointConfig(s, 'H', 'D', 'Engine', 'Generic', 'Ship', '')", "Unknown Subsystem type 'Engine' on ship/subsystem"},
        {"StartShipHardPointConfig(s, 'H', 'D', 'System', 'Spare', 'Ship', '')", "Unknown Subsystem family 'Spare' on ship/subsystem"},
        {"StartShipHardPointConfig(s, 'H', 'D', 'System', 'Generic', 'Fragile', '')", "Unknown HardpointType Fragile"},
        {"StartShipHardPointConfig(s, 'H', 'D', 'System', 'Generic', 'Ship', 'NoSuchPod')", "Cannot find subsystem called NoSuchPod"},
        {"StartShipHardPointConfig(s, 'H', 'D', 'System', 'Generic', 'Ship', '', 3)", "Invalid name for fitting subsystems"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Old reports are dropped, so a message from an earlier case cannot satisfy this one.
        diagnostics.clear();
        // Each case gets its own type name, NAMES0 and up, and so cannot meet a type that an
        // earlier case loaded.
        const std::string name = "NAMES" + std::to_string(n++);
        // The direction joint lies on the position joint, which gives a direction of length zero.
        // It cannot be normalised, and the loader falls back to (0, 1, 0), as checked below.
        Model("Ship/" + name + "/" + name + ".pmx", {{"D_Position", vector3::zero}, {"D_Direction", vector3::zero}});
        Write("Ship/" + name + "/" + name + ".ship", std::string("s = StartShipConfig()\nLoadModel(s)\n") + c.line + "\n");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
        if (c.report == nullptr) {
            ASSERT_NE(type, nullptr) << c.line;
            ASSERT_EQ(type->hardPoints.size(), 1u);
            EXPECT_EQ(type->hardPoints[0]->m_type, SubSystemStatic::SST_Weapon);
            EXPECT_EQ(type->hardPoints[0]->m_healthType, HP_SHIP);
            EXPECT_EQ(type->hardPoints[0]->m_orientation.GetRow(1), vector3(0, 1, 0)) << "a direction on the position";
        } else {
            // One bad hardpoint line makes the whole type fail to load, not just that hardpoint.
            EXPECT_EQ(type, nullptr) << c.line;
            EXPECT_TRUE(diagnostics.contains(c.report)) << c.line;
        }
    }
}

}  // namespace
