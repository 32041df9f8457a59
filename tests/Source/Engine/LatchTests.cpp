// Latching: an object sliding onto its latch offset on a stepped clock (and at once when instant),
// the latch records saved, loaded and saved again, and latch-point slots: the nearest free slot,
// registering again, a dead visitor freeing its slot, and every visitor let go when the managed
// ship stops allowing passive actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using LatchPoint = LatchManager::LatchPoint;

LatchPoint PointAt(const vector3& position)
{
    LatchPoint point;
    point.position = position;
    return point;
}

bool Near(const vector3& a, const vector3& b) { return (a - b).length() < 1e-3f; }

class LatchTest : public ::testing::Test {
protected:
    LatchTest() { SquadronKit::AbleType("LATCHER"); }
    Ship* Spawn(const vector3& at) { return SquadronKit::Spawn("LATCHER", 0, at)->getLeadShip(); }

    SimKit::World world{2};
};

// With timeForLatchInterpolation 1 each update slides a tenth of the way: the object is a tenth
// further along from where it was to its offset, and arrives at the tenth update to stay there.
TEST_F(LatchTest, AnObjectSlidesOntoItsOffsetInTenUpdatesAndStays)
{
    Ship* carrier = Spawn(vector3(0, 0, 0));
    Ship* fighter = Spawn(vector3(100, 0, 0));
    LatchManager* latches = carrier->getLatchManager();
    ASSERT_NE(latches, nullptr);
    ASSERT_TRUE(carrier->latchObject(fighter, vector3(0, 0, 10), matrix3::ident, false));
    EXPECT_TRUE(fighter->isLatched());
    ASSERT_EQ(latches->recordCount(), 1u);
    for (int update = 1; update <= 12; ++update) {
        SCOPED_TRACE(update);
        latches->update(0.05f);
        const float t = std::min(1.0f, 0.1f * static_cast<float>(update));
        const vector3 expected = vector3(100, 0, 0) * (1.0f - t) + vector3(0, 0, 10) * t;
        EXPECT_TRUE(Near(fighter->getPosition(), expected));
        EXPECT_EQ(latches->hasObjectFinishedInterpolation(fighter->getEntID()), update >= 10);
        if (update >= 10) {
            EXPECT_EQ(latches->records()[0].progress, 1.0f);
        }
    }
    // An instant latch is in place at the first update.
    Ship* other = Spawn(vector3(-300, 0, 0));
    carrier->latchObject(other, vector3(0, 20, 0), matrix3::ident, true);
    latches->update(0.05f);
    EXPECT_TRUE(Near(other->getPosition(), vector3(0, 20, 0)));
    // Letting go clears the mark and the record.
    carrier->unLatchObject(fighter);
    EXPECT_FALSE(fighter->isLatched());
    EXPECT_FALSE(latches->isLatchedToEnt(fighter));
    EXPECT_EQ(latches->recordCount(), 1u);
}

TEST_F(LatchTest, ALatchMidwaySavedLoadedAndSavedAgain)
{
    QvTest::TempDir dir;
    const std::string file = dir / "latch.sav";
    uint32_t carrierId = 0;
    std::string bytes;
    float progress = 0.0f;
    {
        Ship* carrier = Spawn(vector3(0, 0, 0));
        Ship* fighter = Spawn(vector3(100, 0, 0));
        carrierId = carrier->getID();
        carrier->latchObject(fighter, vector3(0, 0, 10), matrix3::ident, false);
        for (int i = 0; i < 4; ++i)
            world.tick();
        progress = carrier->getLatchManager()->records()[0].progress;
        ASSERT_GT(progress, 0.0f);
        ASSERT_LT(progress, 1.0f);
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Latch"));
    }
    ASSERT_NE(bytes.find("LatchData"), std::string::npos);
    SimKit::World loaded(2);
    Universe::Shutdown();
    {
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    Ent* carrier = nullptr;
    for (Ent* ent : universe->getAwakeEnts()) {
        if (ent->getID() == carrierId)
            carrier = ent;
    }
    ASSERT_NE(carrier, nullptr);
    const LatchManager* latches = carrier->getEntMeshPtr()->getLatchManager();
    ASSERT_EQ(latches->recordCount(), 1u);
    EXPECT_EQ(latches->records()[0].progress, progress);
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
}

TEST_F(LatchTest, SlotsGoToTheNearestFreePointAndADeadVisitorFreesItsSlot)
{
    Ship* managed = Spawn(vector3(0, 0, 0));
    Ship* near = Spawn(vector3(0, 0, 90));
    Ship* far = Spawn(vector3(0, 0, -90));
    LatchPointManager manager(managed, {PointAt(vector3(0, 0, 100)), PointAt(vector3(0, 0, -100))});
    EXPECT_EQ(manager.capacity(), 2);
    ASSERT_TRUE(manager.registerShip(near));
    ASSERT_NE(manager.getPointFor(near), nullptr);
    EXPECT_EQ(manager.getPointFor(near)->position, vector3(0, 0, 100));
    EXPECT_TRUE(manager.registerShip(near)) << "again: it keeps its slot";
    EXPECT_EQ(manager.registeredCount(), 1);
    ASSERT_TRUE(manager.registerShip(far));
    EXPECT_EQ(manager.getPointFor(far)->position, vector3(0, 0, -100));
    Ship* third = Spawn(vector3(0, 0, 0));
    EXPECT_FALSE(manager.registerShip(third)) << "no slot left";
    EXPECT_FALSE(manager.hasAllSlotsLatched());
    EXPECT_EQ(manager.numUnlatchedSlots(), 2);

    // The far one latches; the near one dies and frees its slot at the next update.
    managed->latchObject(far, vector3(0, 0, -100), matrix3::ident, true);
    near->kill();
    for (int i = 0; i < 2; ++i)
        world.tick();
    manager.update(0.05f);
    EXPECT_EQ(manager.registeredCount(), 1);
    EXPECT_TRUE(manager.isShipRegistered(far)) << "latched: it stays";
    EXPECT_TRUE(manager.registerShip(third)) << "the dead ship's slot is free";
    manager.unRegisterShip(far);
    EXPECT_EQ(manager.getPointFor(far), nullptr);
    EXPECT_FALSE(far->isLatched()) << "the managed ship let go of it";
}

TEST_F(LatchTest, LosingPassiveActionsLetsEveryVisitorGoAndOrdersItIdle)
{
    Ship* managed = Spawn(vector3(0, 0, 0));
    Ship* visitor = Spawn(vector3(0, 0, 90));
    LatchPointManager manager(managed, {PointAt(vector3(0, 0, 100))});
    ASSERT_TRUE(manager.registerShip(visitor));
    managed->latchObject(visitor, vector3(0, 0, 100), matrix3::ident, true);
    visitor->getSquadron()->orderMoveCommand(vector3(0, 0, 5000), 0, false, Command::CO_Order);
    ASSERT_EQ(SquadronKit::TypeOf(visitor->getSquadron()->m_pActiveCommand), COMMAND_Move);
    managed->setDead(true);
    EXPECT_FALSE(manager.registerShip(Spawn(vector3(0, 0, 50)))) << "no passive actions: no new visitors";
    manager.update(0.05f);
    managed->setDead(false);
    EXPECT_EQ(manager.registeredCount(), 0);
    EXPECT_FALSE(visitor->isLatched());
    EXPECT_EQ(SquadronKit::TypeOf(visitor->getSquadron()->m_pActiveCommand), COMMAND_Idle);
}

// A repair ability counts its beam healers as latched: losing passive actions lets them go too, but
// they keep their orders.
class BeamHealers : public LatchPointManager {
public:
    using LatchPointManager::LatchPointManager;
    bool isVirtuallyLatched(const Ship* ship) const override { return ship == m_healer; }
    const Ship* m_healer = nullptr;
};

TEST_F(LatchTest, LosingPassiveActionsKeepsTheOrdersOfBeamHealers)
{
    Ship* managed = Spawn(vector3(0, 0, 0));
    Ship* healer = Spawn(vector3(0, 0, 500));
    Ship* latched = Spawn(vector3(0, 0, 90));
    BeamHealers manager(managed, {PointAt(vector3(0, 0, 100)), PointAt(vector3(0, 0, 400))});
    manager.m_healer = healer;
    ASSERT_TRUE(manager.registerShip(healer));
    ASSERT_TRUE(manager.registerShip(latched));
    managed->latchObject(latched, vector3(0, 0, 100), matrix3::ident, true);
    for (Ship* ship : {healer, latched})
        ship->getSquadron()->orderMoveCommand(vector3(0, 0, 5000), 0, false, Command::CO_Order);
    manager.update(0.05f);
    EXPECT_EQ(manager.registeredCount(), 2) << "both stay while passive actions are allowed";
    managed->setDead(true);
    manager.update(0.05f);
    managed->setDead(false);
    EXPECT_EQ(manager.registeredCount(), 0);
    EXPECT_EQ(SquadronKit::TypeOf(healer->getSquadron()->m_pActiveCommand), COMMAND_Move) << "the healer goes on";
    EXPECT_EQ(SquadronKit::TypeOf(latched->getSquadron()->m_pActiveCommand), COMMAND_Idle);
}

TEST_F(LatchTest, APointIsBuiltFromItsJointAndTheJointsItHeadsToAndHasOnItsLeft)
{
    const LatchPoint point = LatchManager::MakeLatchPoint(vector3(1, 2, 3), vector3(1, 2, 13), vector3(-4, 2, 3));
    EXPECT_EQ(point.position, vector3(1, 2, 3));
    EXPECT_TRUE(Near(point.orientation.GetRow(2), vector3(0, 0, 1)));
    EXPECT_TRUE(Near(point.orientation.GetRow(0), vector3(-1, 0, 0)));
    EXPECT_TRUE(Near(point.orientation.GetRow(1), cross(vector3(0, 0, 1), vector3(-1, 0, 0))));
    // Joints on top of each other give forward rather than nothing.
    const LatchPoint flat = LatchManager::MakeLatchPoint(vector3(0, 0, 0), vector3(0, 0, 0), vector3(0, 0, 0));
    EXPECT_TRUE(Near(flat.orientation.GetRow(2), vector3(0, 0, 1)));
}

// Where an ability's points come from: the list it names, else a list named after its base name,
// else the joints "<base><i>" with their heading and left joints (an index missing one is skipped).
TEST_F(LatchTest, AnAbilitysPointsComeFromItsListElseFromItsBaseName)
{
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "POINTED");
    HierarchyStatic* tree = record->model->hierarchy;
    auto joint = [tree](const std::string& name, const vector3& at) {
        HierarchyTransform place;
        place.position = at;
        tree->createChild(name.c_str(), "Root", place);
    };
    // CapturePoint0, 1 and 3 whole; 2 lacks its left joint.
    for (int i : {0, 1, 2, 3}) {
        const std::string base = "CapturePoint" + std::to_string(i);
        joint(base, vector3(10.0f * i, 0, 0));
        joint(base + "Heading", vector3(10.0f * i, 0, 5));
        if (i != 2)
            joint(base + "Left", vector3(10.0f * i + 5, 0, 0));
    }
    // Clamp19 and Clamp20 whole: only indices 0 to 19 are looked at.
    for (int i : {19, 20}) {
        const std::string base = "Clamp" + std::to_string(i);
        joint(base, vector3(10.0f * i, 0, 0));
        joint(base + "Heading", vector3(10.0f * i, 0, 5));
        joint(base + "Left", vector3(10.0f * i + 5, 0, 0));
    }
    joint("Grip", vector3(0, 40, 0));
    joint("GripHeading", vector3(0, 40, 5));
    joint("GripLeft", vector3(5, 40, 0));
    tree->getRoot()->updateTransform(vector3::zero, matrix3::ident);
    auto* type = static_cast<EntWithMeshStatic*>(record);
    type->latchPointLists["Grips"] = {"Grip", "Missing"};
    type->latchPointLists["SalvagePoint"] = {"Grip"};

    struct Base : LatchPointManagerStatic {
        explicit Base(const char* base) : base(base) {}
        const char* getPointBaseName() const override { return base; }
        const char* base;
    };
    struct Case {
        const char* name;
        const char* list;
        const char* base;
        bool found;
        std::vector<float> xs;  // the points' x in order
        float y;
    };
    const Case cases[] = {
        {"the named list", "Grips", "CapturePoint", true, {0.0f}, 40.0f},
        {"an unknown list falls back to the base name's joints", "Nowhere", "CapturePoint", true, {0.0f, 10.0f, 30.0f}, 0.0f},
        {"no list: the base name's joints", "", "CapturePoint", true, {0.0f, 10.0f, 30.0f}, 0.0f},
        {"a list named after the base name comes before its joints", "", "SalvagePoint", true, {0.0f}, 40.0f},
        {"nothing by that name", "", "RepairPoint", false, {}, 0.0f},
        {"twenty at most: index 19 is the last", "", "Clamp", true, {190.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Base data(c.base);
        data.m_latchPointListName = c.list;
        data.m_latchPoints.push_back(PointAt(vector3(99, 99, 99)));
        EXPECT_EQ(data.loadLatchPoints(type), c.found);
        ASSERT_EQ(data.m_latchPoints.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_TRUE(Near(data.m_latchPoints[i].position, vector3(c.xs[i], c.y, 0))) << i;
            EXPECT_TRUE(Near(data.m_latchPoints[i].orientation.GetRow(2), vector3(0, 0, 1))) << i;
        }
    }
}

// The lead ship's own latch point is brought to the target's point: the normal frame raised along
// the negative second row of the (half-turned) rotation, the salvage frame along the negative third
// row of the rotation as given.
TEST_F(LatchTest, TheFlightTargetBringsTheShipsOwnLatchPointToThePoint)
{
    auto* type = SquadronKit::AbleType("FRAMED");
    type->latchPosition = vector3(0, -5, 0);
    type->salvagePosition = vector3(0, 0, 8);
    Ship* target = Spawn(vector3(0, 0, 0));
    Ship* lead = SquadronKit::Spawn("FRAMED", 0, vector3(0, 100, 0))->getLeadShip();
    struct Case {
        const char* what;
        bool salvage;
        bool above;
        vector3 offset;
    };
    // Normal: the stored rotation is diag(-1, -1, 1), raising along its negative second row (0, 1,
    // 0); the ship's point (0, -5, 0), turned by it, lies 5 above the ship's centre, so the centre
    // goes 5 below the point. Salvage: the rotation as given (identity), raised along -Z, the
    // ship's point (0, 0, 8) taken off.
    const Case cases[] = {
        {"normal, above", false, true, vector3(0, 10 - 5 + 70, 0)},
        {"normal, onto", false, false, vector3(0, 10 - 5, 0)},
        {"salvage, above", true, true, vector3(0, 10, -70 - 8)},
        {"salvage, onto", true, false, vector3(0, 10, -8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormationLatchCommand command(lead->getSquadron()->m_formation, target->getEntID(), vector3(0, 10, 0), matrix3::ident, c.salvage);
        DynamicPoint point;
        ASSERT_TRUE(FormationLatchCommand::getLatchPoint(point, lead, target, command.m_position, command.m_orientation,
                                                         c.salvage, c.above));
        EXPECT_TRUE(Near(point.m_Offset, c.offset));
        EXPECT_TRUE(point.m_OffsetInBodySpace);
    }
    DynamicPoint none;
    EXPECT_FALSE(FormationLatchCommand::getLatchPoint(none, nullptr, target, vector3(), matrix3::ident, false, true));
}

// A lead ship type whose two own frames differ: the latch frame 5 below its centre, turned a
// quarter about Z; the salvage frame 8 ahead, turned a quarter about X. The type cannot fly: a
// ship of it stays wherever it is put.
ShipStatic* TwoFramedType()
{
    auto* type = SquadronKit::AbleType("TWOFRAMED");
    type->latchPosition = vector3(0, -5, 0);
    type->latchOrientation.PutVector3InRow(0, vector3(0, 1, 0));
    type->latchOrientation.PutVector3InRow(1, vector3(-1, 0, 0));
    type->latchOrientation.PutVector3InRow(2, vector3(0, 0, 1));
    type->salvagePosition = vector3(0, 0, 8);
    type->salvageOrientation.PutVector3InRow(0, vector3(1, 0, 0));
    type->salvageOrientation.PutVector3InRow(1, vector3(0, 0, 1));
    type->salvageOrientation.PutVector3InRow(2, vector3(0, -1, 0));
    return type;
}

bool NearM(const matrix3& a, const matrix3& b)
{
    for (int row = 0; row < 3; ++row)
        if (!Near(a.GetRow(row), b.GetRow(row)))
            return false;
    return true;
}

// Puts the formation's body and its ship at a place and facing, leaving the flight's goal alone.
void Put(Formation* formation, Ship* ship, const vector3& at, const matrix3& facing)
{
    ship->EntRigidBody::setTransform(at, facing);
    formation->EntRigidBody::setTransform(at, facing);
}

// Descending onto the point (and likewise above it), a ship held a little way off is accepted once
// the time spent in the phase has widened the tolerance enough: k = 1 + 0.9 × seconds, up to 10
// after ten seconds, times the squared tolerance (10² normally, a quarter of that, 5², for
// salvage; 30² and 15² above). On a stepped clock of 0.05 s: a ship 4 × 10² away (squared) is
// taken after 3.35 s, one 9.5 × 10² away after 9.45 s, one 10.5 × 10² away never; salvaging, one
// 2 × 5² away after 1.15 s, one 10.4 × 5² away never. The ship latches with the frame of its kind:
// the salvage frame for salvage, else the latch frame.
TEST_F(LatchTest, ALatchPhasesToleranceGrowsTenfoldOverTenSecondsAQuarterOfItForSalvage)
{
    ShipStatic* type = TwoFramedType();
    const ITweak* tweak = ITweak::i();
    const float toleranceSqr = tweak != nullptr ? tweak->LatchInfo.flyingToLatchPointTolerance : 100.0f;
    ASSERT_FLOAT_EQ(toleranceSqr, 100.0f) << "the table's default";
    struct Case {
        const char* what;
        bool above;  // held in the approach above the point, else in the descent
        bool salvage;
        float distanceSqr;
        int ticks;  // from the phase's start to its end; 0 = never
    };
    const Case cases[] = {
        {"normal, within: at the first check after the new goal is taken up", false, false, 50.0f, 2},
        {"normal, four times: 3.35 s", false, false, 400.0f, 67},
        {"normal, 9.5 times: 9.45 s", false, false, 950.0f, 189},
        {"normal, 10.5 times: never", false, false, 1050.0f, 0},
        {"salvage, at the normal half: 1.15 s", false, true, 50.0f, 23},
        {"salvage, 10.4 quarters: never", false, true, 260.0f, 0},
        // Above the point the tolerance is 30² (15² salvaging), and the ship is held beyond the
        // 50 units within which the route's last point counts as reached.
        {"above, normal, four times: 3.35 s", true, false, 3600.0f, 67},
        {"above, normal, 10.5 times: never", true, false, 9450.0f, 0},
        {"above, salvage, twelve quarters: never", true, true, 2700.0f, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vector3 base(4000.0f * static_cast<float>(index++), 0.0f, 0.0f);
        Ship* target = Spawn(base);
        Ship* lead = SquadronKit::Spawn("TWOFRAMED", 0, base + vector3(0, 300, 0))->getLeadShip();
        Formation* formation = lead->getSquadron()->m_formation;
        ASSERT_NE(formation, nullptr);
        world.tick();
        const vector3 pointInBS(0, 10, 0);
        formation->Latch(target->getEntID(), pointInBS, matrix3::ident, c.salvage);
        auto* command = dynamic_cast<FormationLatchCommand*>(formation->getFormationCommand());
        ASSERT_NE(command, nullptr);
        // Held at the point above: the approach ends at its first check.
        DynamicPoint above;
        ASSERT_TRUE(FormationLatchCommand::getLatchPoint(above, lead, target, command->m_position, command->m_orientation,
                                                         c.salvage, true));
        if (c.above) {
            // Held beside the point above, across the target's x axis.
            const vector3 aside = above.getPosition() + vector3(std::sqrt(c.distanceSqr), 0, 0);
            Put(formation, lead, aside, above.getMatrix());
            world.tick();
            ASSERT_EQ(command->m_State, FormationLatchCommand::FlyingAbove);
            int ticks = 0;
            while (command->m_State == FormationLatchCommand::FlyingAbove && ticks < 400) {
                Put(formation, lead, aside, above.getMatrix());
                world.tick();
                ++ticks;
            }
            if (c.ticks == 0) {
                EXPECT_EQ(command->m_State, FormationLatchCommand::FlyingAbove) << "never accepted";
                EXPECT_FLOAT_EQ(command->m_latchDelayTimer, 10.0f);
            } else {
                EXPECT_EQ(command->m_State, FormationLatchCommand::Descending);
                EXPECT_EQ(ticks, c.ticks);
            }
            continue;
        }
        Put(formation, lead, above.getPosition(), above.getMatrix());
        for (int tick = 0; tick < 20 && command->m_State != FormationLatchCommand::Descending; ++tick) {
            world.tick();
            Put(formation, lead, above.getPosition(), above.getMatrix());
        }
        ASSERT_EQ(command->m_State, FormationLatchCommand::Descending);
        // Held beside the point below, across the target's x axis.
        DynamicPoint onto;
        ASSERT_TRUE(FormationLatchCommand::getLatchPoint(onto, lead, target, command->m_position, command->m_orientation,
                                                         c.salvage, false));
        const vector3 held = onto.getPosition() + vector3(std::sqrt(c.distanceSqr), 0, 0);
        int ticks = 0;
        while (command->m_State == FormationLatchCommand::Descending && ticks < 400) {
            Put(formation, lead, held, onto.getMatrix());
            world.tick();
            ++ticks;
        }
        if (c.ticks == 0) {
            EXPECT_EQ(command->m_State, FormationLatchCommand::Descending) << "never accepted";
            EXPECT_FLOAT_EQ(command->m_latchDelayTimer, 10.0f) << "the phase's clock stops at ten seconds";
            continue;
        }
        ASSERT_EQ(command->m_State, FormationLatchCommand::Latched);
        EXPECT_EQ(ticks, c.ticks);
        // The latch's final place: the ship's own point of its kind at the target's point.
        const matrix3 own = c.salvage ? type->salvageOrientation : type->latchOrientation;
        const vector3 ownAt = c.salvage ? type->salvagePosition : type->latchPosition;
        matrix3 inverse = own;
        inverse.Transpose();
        const LatchManager* latches = target->getLatchManager();
        ASSERT_EQ(latches->recordCount(), 1u);
        const LatchManager::LatchData& record = latches->records()[0];
        EXPECT_TRUE(Near(record.targetOffset, pointInBS - (ownAt * inverse) * command->m_orientation));
        matrix3 rotation;
        record.targetRotation.ToMatrix3(rotation);
        EXPECT_TRUE(NearM(rotation, own * command->m_orientation));
        EXPECT_TRUE(NearM(onto.getMatrix() * matrix3::ident, own * command->m_orientation))
            << "the flight faced the same frame";
    }
}

// A formation told to latch flies above the point, descends and ends latched to the target, which
// then carries it.
TEST_F(LatchTest, AFormationLatchesOntoAStillTarget)
{
    ShipStatic* flyer = SimKit::flyerRecord("LATCHFLYER", 200.0f, 100.0f, 2.0f);
    SimKit::ableToMove(flyer, false);
    Ship* target = Spawn(vector3(0, 0, 0));
    Ship* lead = SquadronKit::Spawn("LATCHFLYER", 0, vector3(0, 300, 0))->getLeadShip();
    Formation* formation = lead->getSquadron()->m_formation;
    ASSERT_NE(formation, nullptr);
    // The idle command has set its formation idle before the latch begins.
    world.tick();
    formation->Latch(target->getEntID(), vector3(0, 10, 0), matrix3::ident, false);
    const auto* command = dynamic_cast<const FormationLatchCommand*>(formation->getFormationCommand());
    ASSERT_NE(command, nullptr);
    int32_t reached = FormationLatchCommand::Start;
    for (int i = 0; i < 2400 && !command->isLatched(); ++i) {
        world.tick();
        ASSERT_EQ(formation->getFormationCommand(), command);
        reached = std::max(reached, command->m_State);
    }
    EXPECT_EQ(reached, FormationLatchCommand::Latched);
    ASSERT_TRUE(command->isLatched());
    EXPECT_TRUE(lead->isLatched());
    EXPECT_EQ(lead->getWhatWeAreLatchedTo(), target);
    EXPECT_EQ(command->getEntToNotCollideWith(), target);
    // The target gone, the command ends at its next update.
    command = nullptr;
    target->kill();
    for (int i = 0; i < 3; ++i)
        world.tick();
    EXPECT_EQ(formation->getFormationCommand(), nullptr);
}

}  // namespace
