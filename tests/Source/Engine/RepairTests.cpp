// Repair by latching: the ranking of damaged allies, the repaired ship's repair ability (latched
// repairers heal at their rate, beam healers and unlatched ones not at all, the slow-down while
// damaged), a repairer that flies to its patient, latches, mends it and leaves once it has been
// whole for the tuning time, and the game saved, loaded and saved again mid-repair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"

namespace {

using LatchPoint = LatchManager::LatchPoint;

constexpr int32_t kPatientFamily = 3;
constexpr int32_t kNoRepairFamily = 4;

LatchPoint PointAt(const vector3& position)
{
    LatchPoint point;
    point.position = position;
    return point;
}

// A repair record: `rate` by default, 0 for the family nobody repairs.
RepairByLatchingCommandStaticInfo* RepairRecord(ShipStatic* type, float rate, bool beam)
{
    auto record = std::make_unique<RepairByLatchingCommandStaticInfo>();
    record->m_value = rate;
    record->m_beamHealing = beam;
    record->m_repairRates[kNoRepairFamily] = 0.0f;
    auto* raw = record.get();
    type->abilities[AB_Repair] = true;
    type->commandData[COMMAND_Repair] = std::move(record);
    return raw;
}

class RepairTest : public ::testing::Test {
protected:
    RepairTest()
    {
        ShipStatic* patient = SquadronKit::AbleType("PATIENT");
        patient->repairData = std::make_unique<ShipStatic::LatchPointData>();
        patient->DockFamily = kPatientFamily;
        ShipStatic* other = SquadronKit::AbleType("NOREPAIRS");
        other->repairData = std::make_unique<ShipStatic::LatchPointData>();
        other->DockFamily = kNoRepairFamily;
        RepairRecord(SquadronKit::AbleType("REPAIRER"), 2.0f, false);
        RepairRecord(SquadronKit::AbleType("HEALER"), 2.0f, true);
        ShipStatic* flyer = SimKit::flyerRecord("REPAIRFLYER", 200.0f, 100.0f, 2.0f);
        SimKit::ableToMove(flyer, false);
        RepairRecord(flyer, 2.0f, false);
    }

    // A ship of the type with two repair points (the kit's models carry none).
    Ship* Patient(const vector3& at, float health, const char* type = "PATIENT", int32_t player = 0)
    {
        Ship* ship = SquadronKit::Spawn(type, player, at)->getLeadShip();
        ship->getRepairManager()->setLatchPoints({PointAt(vector3(0, 30, 0)), PointAt(vector3(0, -30, 0))});
        ship->setCurrentHealth(health);
        return ship;
    }
    Ship* Spawn(const char* type, const vector3& at, int32_t player = 0)
    {
        return SquadronKit::Spawn(type, player, at)->getLeadShip();
    }

    SimKit::World world{2};
};

Selection Of(std::initializer_list<Ent*> ents)
{
    Selection out(SelectionFlagMask(2));
    for (Ent* e : ents)
        out.push_back(e);
    return out;
}

// Which of two ships a repairer at the origin takes first.
TEST_F(RepairTest, TheMostDeservingDamagedAllyIsChosen)
{
    Ship* repairer = Spawn("REPAIRER", vector3(0, 0, 0));
    struct Case {
        const char* name;
        float healthA, healthB;
        int32_t interestA, interestB;  // other repairers that chose the ship
        bool fullA;                    // every slot of A held
        float distanceA, distanceB;
        bool chooseA;
    };
    const Case cases[] = {
        {"damaged beats whole even when farther", 999.0f, 1000.0f, 0, 0, false, 900, 100, true},
        {"fewer interested repairers beat a lower health", 900.0f, 100.0f, 0, 1, false, 100, 100, true},
        {"a ship with every slot held comes last", 100.0f, 900.0f, 0, 1, true, 100, 100, false},
        {"then the lower health fraction", 400.0f, 500.0f, 0, 0, false, 900, 100, true},
        {"then the nearer", 500.0f, 500.0f, 0, 0, false, 300, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* a = Patient(vector3(c.distanceA, 0, 0), c.healthA);
        Ship* b = Patient(vector3(-c.distanceB, 0, 0), c.healthB);
        std::vector<Ship*> others;
        for (int32_t i = 0; i < c.interestA; ++i)
            a->getRepairManager()->registerInterestedShip(others.emplace_back(Spawn("REPAIRER", vector3(0, 0, 50))));
        for (int32_t i = 0; i < c.interestB; ++i)
            b->getRepairManager()->registerInterestedShip(others.emplace_back(Spawn("REPAIRER", vector3(0, 0, 50))));
        if (c.fullA) {
            for (int32_t i = 0; i < 2; ++i) {
                Ship* holder = Spawn("REPAIRER", vector3(0, 0, 60));
                ASSERT_TRUE(a->getRepairManager()->registerShip(holder));
                a->latchObject(holder, a->getRepairManager()->getPointFor(holder)->position, matrix3::ident, true);
            }
            ASSERT_TRUE(a->getRepairManager()->hasAllSlotsLatched());
        }
        EXPECT_EQ(RepairByLatchingCommand::getBestTarget(repairer->getSquadron(), Of({a, b})), c.chooseA ? a : b);
        EXPECT_EQ(RepairByLatchingCommand::getBestTarget(repairer->getSquadron(), Of({b, a})), c.chooseA ? a : b);
        a->kill();
        b->kill();
        for (Ship* s : others)
            s->kill();
        world.tick();
    }
}

// The order keeps only ships its repairers may mend: not the repairer itself, not a ship without a
// repair ability, not a family whose rate is 0. Naming only itself ends the command at once.
TEST_F(RepairTest, TheOrderDropsWhatCannotBeRepairedAndEndsWithNothingLeft)
{
    Ship* repairer = Spawn("REPAIRER", vector3(0, 0, 0));
    Ship* patient = Patient(vector3(200, 0, 0), 500.0f);
    Ship* refused = Patient(vector3(-200, 0, 0), 500.0f, "NOREPAIRS");
    Ship* plain = Spawn("REPAIRER", vector3(0, 200, 0));
    plain->setCurrentHealth(10.0f);
    RepairByLatchingCommand command(repairer->getSquadron(), Of({repairer, refused, plain, patient}), Command::CO_Order,
                                    vector3::zero);
    ASSERT_EQ(command.m_targets.size(), 1u);
    EXPECT_EQ(command.m_targets[0].getEntPtr(), patient);

    repairer->getSquadron()->orderRepairCommand(Of({repairer}), 0, Command::CO_Order, vector3::zero);
    world.tick();
    EXPECT_NE(SquadronKit::TypeOf(repairer->getSquadron()->m_pActiveCommand), COMMAND_Repair);
}

// 2 per tenth of a second × 0.5 per tick: each latched repairer adds 1 health a tick; a registered
// repairer not latched adds nothing.
TEST_F(RepairTest, LatchedRepairersHealAtTheirRateAndSlowTheirPatient)
{
    Ship* patient = Patient(vector3(0, 0, 0), 500.0f);
    RepairManager* repair = patient->getRepairManager();
    Ship* first = Spawn("REPAIRER", vector3(0, 40, 0));
    Ship* second = Spawn("REPAIRER", vector3(0, -40, 0));
    ASSERT_TRUE(repair->registerShip(first));
    ASSERT_TRUE(repair->registerShip(second));
    patient->latchObject(first, repair->getPointFor(first)->position, matrix3::ident, true);

    struct Step {
        const char* name;
        bool latchSecond;
        float gain;  // over 10 updates
    };
    const Step steps[] = {{"one latched, one only registered", false, 10.0f}, {"both latched", true, 20.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.latchSecond) {
            // The upkeep dropped it while it was neither latched nor on its way.
            ASSERT_TRUE(repair->registerShip(second));
            patient->latchObject(second, repair->getPointFor(second)->position, matrix3::ident, true);
        }
        const float before = patient->getCurrentHealth();
        for (int i = 0; i < 10; ++i)
            repair->update(0.05f);
        EXPECT_FLOAT_EQ(patient->getCurrentHealth() - before, s.gain);
    }

    MultiplierContainer& multipliers = patient->getMultiplierContainer();
    MultiplierContainer::cleanAllTemporaryMultipliers();
    repair->applySlowDown();
    EXPECT_FLOAT_EQ(multipliers.getTemporaryMultiplier(MAXSPEED), 0.7f) << "damaged with repairers: slowed";
    patient->setCurrentHealth(patient->getMaxHealth());
    MultiplierContainer::cleanAllTemporaryMultipliers();
    repair->applySlowDown();
    EXPECT_FLOAT_EQ(multipliers.getTemporaryMultiplier(MAXSPEED), 1.0f) << "whole: full speed";
    for (int i = 0; i < 10; ++i)
        repair->update(0.05f);
    EXPECT_FLOAT_EQ(patient->getCurrentHealth(), patient->getMaxHealth()) << "never beyond the maximum";
}

// A beam healer is registered with the patient it heals (its interest counted, so a second healer
// prefers another patient) and counts as latched while its order runs; it mends nothing through
// the repair ability, and keeps near (and registered with) a patient that is whole.
TEST_F(RepairTest, BeamHealersAttackWithHealingAndCountAsLatched)
{
    Ship* patient = Patient(vector3(0, 0, 0), 500.0f);
    Ship* healer = Spawn("HEALER", vector3(0, 0, 300));
    RepairManager* repair = patient->getRepairManager();
    EXPECT_FALSE(repair->isVirtuallyLatched(healer)) << "no order yet";
    healer->getSquadron()->orderRepairCommand(Of({patient}), 0, Command::CO_Order, vector3::zero);
    world.tick();
    world.tick();
    auto* command = dynamic_cast<RepairByLatchingCommand*>(healer->getSquadron()->m_pActiveCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isBeamHealing());
    EXPECT_EQ(command->m_State, RepairByLatchingCommand::BeamHealing);
    EXPECT_EQ(command->currentTarget(), patient);
    EXPECT_TRUE(repair->isVirtuallyLatched(healer));
    EXPECT_TRUE(repair->isShipRegistered(healer)) << "registered by taking the patient";
    EXPECT_EQ(repair->interestedCount(), 1);
    const float before = patient->getCurrentHealth();
    repair->update(0.05f);
    EXPECT_EQ(patient->getCurrentHealth(), before) << "beam healers heal through their weapons only";
    EXPECT_TRUE(repair->isShipRegistered(healer)) << "kept: virtually latched";

    // Once nothing needs healing the healer chooses again, and keeps near its whole patient.
    patient->setCurrentHealth(patient->getMaxHealth());
    world.tick();
    EXPECT_EQ(command->m_State, RepairByLatchingCommand::Choose);
    EXPECT_EQ(healer->getSquadron()->m_pActiveCommand, command);
    EXPECT_TRUE(repair->isShipRegistered(healer)) << "still its patient while it trails it";
}

class RepairFlightTest : public RepairTest {
protected:
    // Ticks until the command reaches the state (false after the deadline).
    bool RunUntil(Squadron* squadron, int32_t state, int32_t ticks = 2400)
    {
        for (int i = 0; i < ticks; ++i) {
            auto* command = dynamic_cast<RepairByLatchingCommand*>(squadron->m_pActiveCommand);
            if (command != nullptr && command->m_State == state)
                return true;
            world.tick();
        }
        return false;
    }
};

TEST_F(RepairFlightTest, ARepairerLatchesHealsAndLeavesOnceItsPatientHasBeenWhole)
{
    Ship* patient = Patient(vector3(0, 0, 0), 900.0f);
    Squadron* squadron = SquadronKit::Spawn("REPAIRFLYER", 0, vector3(0, 300, 0));
    Ship* repairer = squadron->getLeadShip();
    world.tick();
    squadron->orderRepairCommand(Of({patient}), 0, Command::CO_Order, vector3::zero);
    ASSERT_TRUE(RunUntil(squadron, RepairByLatchingCommand::Latched));
    EXPECT_TRUE(repairer->isLatched());
    EXPECT_EQ(repairer->getWhatWeAreLatchedTo(), patient);
    EXPECT_EQ(patient->getRepairManager()->interestedCount(), 1);

    // A repeated order on the same ship does not restart the latched repairer.
    auto* command = dynamic_cast<RepairByLatchingCommand*>(squadron->m_pActiveCommand);
    squadron->orderRepairCommand(Of({patient}), 0, Command::CO_Order, vector3::zero);
    world.tick();
    EXPECT_EQ(squadron->m_pActiveCommand, command);
    EXPECT_EQ(command->m_State, RepairByLatchingCommand::Latched);

    // 1 health a tick: whole within 100 ticks, then still latched for the tuning's second.
    int32_t ticks = 0;
    while (patient->getCurrentHealth() < patient->getMaxHealth() && ticks < 200) {
        world.tick();
        ++ticks;
    }
    EXPECT_LE(ticks, 100);
    EXPECT_GE(ticks, 90);
    for (int i = 0; i < 10; ++i)
        world.tick();
    EXPECT_TRUE(repairer->isLatched()) << "stays while whole for less than a second";
    bool left = false;
    for (int i = 0; i < 60 && !left; ++i) {
        world.tick();
        left = !repairer->isLatched();
    }
    EXPECT_TRUE(left);
    world.tick();
    EXPECT_EQ(squadron->m_pActiveCommand, command) << "it stays by its patient, choosing again";
    EXPECT_EQ(command->m_State, RepairByLatchingCommand::Choose);
    EXPECT_FALSE(patient->getRepairManager()->isShipRegistered(repairer));

    // The patient gone, nothing is left and the order ends.
    patient->kill();
    for (int i = 0; i < 3; ++i)
        world.tick();
    EXPECT_NE(SquadronKit::TypeOf(squadron->m_pActiveCommand), COMMAND_Repair);
}

// Another order mid-repair lets go of the patient and gives back the slot and the interest.
TEST_F(RepairFlightTest, AnotherOrderMidRepairLetsGoOfThePatient)
{
    Ship* patient = Patient(vector3(0, 0, 0), 500.0f);
    Squadron* squadron = SquadronKit::Spawn("REPAIRFLYER", 0, vector3(0, 300, 0));
    Ship* repairer = squadron->getLeadShip();
    world.tick();
    squadron->orderRepairCommand(Of({patient}), 0, Command::CO_Order, vector3::zero);
    ASSERT_TRUE(RunUntil(squadron, RepairByLatchingCommand::Latched));
    squadron->orderMoveCommand(vector3(0, 0, 5000), 0, false, Command::CO_Order);
    world.tick();
    EXPECT_EQ(SquadronKit::TypeOf(squadron->m_pActiveCommand), COMMAND_Move);
    EXPECT_FALSE(repairer->isLatched());
    EXPECT_FALSE(patient->getRepairManager()->isShipRegistered(repairer));
    EXPECT_EQ(patient->getRepairManager()->interestedCount(), 0);
    const float health = patient->getCurrentHealth();
    world.tick();
    EXPECT_EQ(patient->getCurrentHealth(), health) << "no more healing";
}

TEST_F(RepairFlightTest, MidRepairSavedLoadedAndSavedAgain)
{
    QvTest::TempDir dir;
    const std::string file = dir / "repair.sav";
    uint32_t patientId = 0;
    uint32_t repairerId = 0;
    std::string bytes;
    float health = 0.0f;
    {
        Ship* patient = Patient(vector3(0, 0, 0), 500.0f);
        Squadron* squadron = SquadronKit::Spawn("REPAIRFLYER", 0, vector3(0, 300, 0));
        patientId = patient->getID();
        repairerId = squadron->getLeadShip()->getID();
        world.tick();
        squadron->orderRepairCommand(Of({patient}), 0, Command::CO_Order, vector3::zero);
        ASSERT_TRUE(RunUntil(squadron, RepairByLatchingCommand::Latched));
        for (int i = 0; i < 5; ++i)
            world.tick();
        health = patient->getCurrentHealth();
        ASSERT_LT(health, patient->getMaxHealth());
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Repair"));
    }
    ASSERT_NE(bytes.find("RepairManager"), std::string::npos);
    ASSERT_NE(bytes.find("RepairByLatchingCommand"), std::string::npos);
    SimKit::World loaded(2);
    Universe::Shutdown();
    {
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    Ship* patient = nullptr;
    Ship* repairer = nullptr;
    for (Ent* ent : universe->getAwakeEnts()) {
        if (ent->getID() == patientId)
            patient = ent->getShipPtr();
        if (ent->getID() == repairerId)
            repairer = ent->getShipPtr();
    }
    ASSERT_NE(patient, nullptr);
    ASSERT_NE(repairer, nullptr);
    RepairManager* repair = patient->getRepairManager();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(patient->getCurrentHealth(), health);
    EXPECT_TRUE(repair->isShipRegistered(repairer));
    EXPECT_EQ(repair->interestedCount(), 1);
    // The kit's models carry no points: the slots read stay, and take their points again here.
    EXPECT_EQ(repair->getPointFor(repairer), nullptr) << "no point yet";
    repair->m_points = {PointAt(vector3(0, 30, 0)), PointAt(vector3(0, -30, 0))};
    EXPECT_NE(repair->getPointFor(repairer), nullptr) << "the slot is held again";
    auto* command = dynamic_cast<RepairByLatchingCommand*>(repairer->getSquadron()->m_pActiveCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->m_State, RepairByLatchingCommand::Latched);
    EXPECT_EQ(command->currentTarget(), patient);
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
}

}  // namespace
