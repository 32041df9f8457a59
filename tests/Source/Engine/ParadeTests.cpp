// Parades: the slot reservations of a host's parade formation (slot numbers, the "MISC" fallback,
// counts released twice, a layout without a place), squadrons taking slots round a host (one slot
// per strike group, facing a fast host, retaliating unless passive), a missing parade script, and
// a parade saved, loaded and saved again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Runs parades on layouts built by hand, from single reservations up to whole squadrons,
// retaliation, rally points and a saved game. A host's formation hands out slot ids made of a type
// index and a number, and a slot's place is its position plus number times spacing along its
// growth direction. Most squadron tests give a parade order and then tick the world before reading
// the command, because that is when it takes its slot; an arrival by hyperspace is placed at once.
// Ending a parade gives the slot back. Slots made by this helper all face +Z.
StaticParadeSlotData Slot(const vector3& position, const vector3& growth, float spacing)
{
    StaticParadeSlotData slot;
    slot.position = position;
    slot.heading = vector3(0.0f, 0.0f, 1.0f);
    slot.growth = growth;
    slot.spacing = spacing;
    return slot;
}

class ParadeTest : public ::testing::Test {
protected:
    ParadeTest()
    {
        // The host's script places "GUEST" ships ahead and everything else ("MISC") behind.
        m_layout.addSlotData("guest", Slot(vector3(0, 0, 500), vector3(1, 0, 0), 100.0f));
        // The second guest slot lies at (100, 0, 500) and the second misc slot at (0, 50, -500).
        // The names are entered in lower case here and asked for in upper case by the tests, so
        // the lookup must not depend on case.
        m_layout.addSlotData("misc", Slot(vector3(0, 0, -500), vector3(0, 1, 0), 50.0f));
        // Has no "misc" entry, so a type that it does not know has nothing to fall back on.
        m_bare.addSlotData("GUEST", Slot(vector3(0, 0, 500), vector3(1, 0, 0), 100.0f));
        SquadronKit::AbleType("HOST")->paradeData = &m_layout;
        SquadronKit::AbleType("BAREHOST")->paradeData = &m_bare;
        SquadronKit::AbleType("GUEST");
        SquadronKit::AbleType("OTHER");
    }
    Squadron* Spawn(const char* type, const vector3& at = vector3::zero, int32_t player = 0)
    {
        return SquadronKit::Spawn(type, player, at);
    }
    // Checks the command's type before the cast. Null stands both for no active command and for a
    // command of another kind, so asserting on the result also shows that the squadron is still
    // parading.
    static const ParadeCommand* ParadeOf(const Squadron* squadron)
    {
        const Command* command = squadron->getActiveCommand();
        return command != nullptr && command->getCommandType() == COMMAND_Parade ? static_cast<const ParadeCommand*>(command)
                                                                                  : nullptr;
    }

    SimKit::World world{3};
    StaticParadeData m_layout;
    StaticParadeData m_bare;
};

// One reservation step: reserve under a name, or release a slot; what the step gives.
struct Step {
    const char* what;
    const char* name;  // reserve under this name; null: release `slot`
    SlotID slot;       // the slot expected from a reservation, or the one released
    vector3 position;  // the place expected from a reservation
    int32_t count;     // that slot's count afterwards
};

TEST_F(ParadeTest, ReservationsNumberSlotsReuseReleasedOnesAndFallBackToMisc)
{
    Ship* host = Spawn("HOST")->getLeadShip();
    ParadeFormation* parade = host->getParadeFormation();
    ASSERT_NE(parade, nullptr);
    // The steps run on one formation and each builds on the ones before. GUEST is reserved first
    // and gets index 0, MISC gets 1. The slot MISC 0 goes through the counts 1, 0, -1 and 1: a
    // reservation sets the count to 1, since adding one to -1 would give 0 and leave a taken slot
    // looking free.
    const Step steps[] = {
        {"first guest", "GUEST", SlotID(0, 0), vector3(0, 0, 500), 1},
        {"second guest", "GUEST", SlotID(0, 1), vector3(100, 0, 500), 1},
        {"release the first", nullptr, SlotID(0, 0), vector3(), 0},
        {"the released slot comes back", "GUEST", SlotID(0, 0), vector3(0, 0, 500), 1},
        {"a name the script lacks takes MISC", "STRANGER", SlotID(1, 0), vector3(0, 0, -500), 1},
        {"another shares the MISC slots", "NOBODY", SlotID(1, 1), vector3(0, 50, -500), 1},
        {"release MISC 0", nullptr, SlotID(1, 0), vector3(), 0},
        {"release MISC 0 again: negative", nullptr, SlotID(1, 0), vector3(), -1},
        {"a negative slot is free and given with count 1", "STRANGER", SlotID(1, 0), vector3(0, 0, -500), 1},
        {"outside the arrays nothing happens", nullptr, SlotID(5, 9), vector3(), 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.name == nullptr) {
            // A release returns nothing to compare, so only the count below is checked for these
            // steps.
            parade->clearReservation(step.slot);
        } else {
            vector3 position, heading;
            const SlotID slot = parade->reserveSlot(step.name, position, heading);
            EXPECT_EQ(slot, step.slot);
            EXPECT_EQ(position, step.position);
            EXPECT_EQ(heading, vector3(0, 0, 1));
        }
        EXPECT_EQ(parade->reservationCount(step.slot), step.count);
    }
    EXPECT_EQ(parade->m_typeToIndex.size(), 2u) << "GUEST and MISC only: names falling back are not entered";
}

TEST_F(ParadeTest, ALayoutWithoutTheTypeOrMiscGivesNoSlot)
{
    Ship* host = Spawn("BAREHOST")->getLeadShip();
    // Both objects have to exist before the failing call, as the fatal report comes from inside
    // reserveSlot.
    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected expected;
    vector3 position(1, 2, 3), heading(4, 5, 6);
    const SlotID slot = host->getParadeFormation()->reserveSlot("STRANGER", position, heading);
    EXPECT_FALSE(slot.isValid());
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    EXPECT_TRUE(diagnostics.contains("Parade slot 'STRANGER' and 'misc' were not found!"));
    EXPECT_EQ(host->getParadeFormation()->reservationCount(SlotID(0, 0)), 0) << "nothing stays reserved";
    // A host gone refuses and leaves the outputs alone.
    ParadeFormation orphan(static_cast<Ship*>(nullptr));
    vector3 untouched(7, 8, 9);
    EXPECT_FALSE(orphan.reserveSlot("GUEST", untouched, heading).isValid());
    EXPECT_EQ(untouched, vector3(7, 8, 9));
}

TEST_F(ParadeTest, AMissingParadeScriptIsFatalNamingItsPathAndGivesNoLayout)
{
    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected expected;
    EXPECT_EQ(ParadeManager::getStaticParadeData("no_such_parade"), nullptr);
    EXPECT_TRUE(diagnostics.contains("loadStaticParadeData: Error loading script (data:scripts\\Formations\\no_such_parade.lua)!"));
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
}

TEST_F(ParadeTest, SquadronsTakeSlotsInTurnAndFlyToThem)
{
    Squadron* host = Spawn("HOST", vector3(0, 0, 0));
    Squadron* first = Spawn("GUEST", vector3(0, 0, 2000));
    Squadron* second = Spawn("GUEST", vector3(0, 0, 3000));
    // The order in which the squadrons are told matters: the first is expected in slot 0 and the
    // second in slot 1.
    for (Squadron* squadron : {first, second})
        squadron->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
    world.tick();
    const ParadeCommand* a = ParadeOf(first);
    const ParadeCommand* b = ParadeOf(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_paradeState, ParadeCommand::PS_Registered);
    EXPECT_EQ(a->m_slotID, SlotID(0, 0));
    EXPECT_EQ(b->m_slotID, SlotID(0, 1));
    // The offset is in the host's own space; the flight target checked below is the same offset
    // turned into a world position.
    EXPECT_EQ(a->m_offset, vector3(0, 0, 500));
    EXPECT_EQ(b->m_offset, vector3(100, 0, 500));
    ASSERT_NE(second->m_formation->getFlightTarget(), nullptr);
    EXPECT_EQ(second->m_formation->getFlightTarget()->getDynamicPoint().getPosition(),
              host->getLeadShip()->getPositionOfBSPosition(vector3(100, 0, 500)));
    // Ending the first parade releases its slot; the next guest takes it.
    first->orderIdleCommand(0, Command::CO_Order);
    // Checked before the next tick: the slot is free as soon as the idle order replaces the
    // parade.
    EXPECT_EQ(host->getLeadShip()->getParadeFormation()->reservationCount(SlotID(0, 0)), 0);
    Squadron* third = Spawn("GUEST", vector3(0, 0, 4000));
    third->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
    world.tick();
    ASSERT_NE(ParadeOf(third), nullptr);
    // The freed number 0 is given out again, rather than a new slot 2 being opened.
    EXPECT_EQ(ParadeOf(third)->m_slotID, SlotID(0, 0));
}

// A squadron arriving out of hyperspace at its slot is moved out of the way of what is there: the
// space it needs is a sphere of half its formation's width (the kit type's box of half extents 20,
// 10, 40 gives a bounding radius of 45.8). A blocker whose box comes within 30 of the slot is in
// that sphere (though not in one of a quarter of the width); one 60 away leaves the slot as it is.
TEST_F(ParadeTest, AnArrivalByHyperspaceClearsASphereOfHalfItsWidth)
{
    struct Case {
        const char* what;
        float blockerDistance;  // from the slot to the blocker's box
        bool moved;
    };
    const Case cases[] = {{"a blocker 30 away", 30.0f, true}, {"a blocker 60 away", 60.0f, false}};
    // The square root of 2100, about 45.8. Both distances are chosen round it: 30 is inside, 60
    // outside, and a quarter of the width would be only 22.9, which a blocker at 30 would not
    // touch.
    const float radius = std::sqrt(20.0f * 20.0f + 10.0f * 10.0f + 40.0f * 40.0f);
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case far from the last.
        x += 10000.0f;
        const vector3 slot(x, 0, 500);
        Squadron* host = Spawn("HOST", vector3(x, 0, 0));
        // The added 40 is the box's half extent along Z, so the distance counts from the slot to
        // the near face: for 30 the blocker's centre is 70 away.
        Squadron* blocker = Spawn("OTHER", slot + vector3(0, 0, c.blockerDistance + 40.0f));
        Squadron* guest = Spawn("GUEST", vector3(x, 0, -3000));
        // A precondition: the expected results hold only if half the formation's width equals the
        // radius worked out above.
        ASSERT_FLOAT_EQ(guest->m_formation->getFormationWidth(), 2.0f * radius);
        guest->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Script, ParadeCommand::PM_HyperspaceIn);
        const ParadeCommand* parade = ParadeOf(guest);
        ASSERT_NE(parade, nullptr);
        EXPECT_EQ(parade->m_paradeState, ParadeCommand::PS_Registered) << "placed at once";
        const vector3 at = guest->getLeadShip()->getPosition();
        // An exact comparison is meant: an arrival with nothing in its way lands on the slot
        // itself.
        EXPECT_EQ(at != slot, c.moved) << at.x << " " << at.y << " " << at.z;
        if (c.moved) {
            // The centres have to be more than 85.8 apart, which is the box's 40 plus the guest's
            // radius.
            EXPECT_GT((at - blocker->getLeadShip()->getPosition()).length(), 40.0f + radius);
        }
    }
}

TEST_F(ParadeTest, AStrikeGroupSharesOneStrikeGroupSlot)
{
    Squadron* host = Spawn("HOST");
    Squadron* a = Spawn("GUEST", vector3(0, 0, 2000));
    Squadron* b = Spawn("GUEST", vector3(50, 0, 2000));
    auto* group = new StrikeGroup;
    // The group is handed to the universe and not deleted by this test. Both squadrons join it
    // before they are told to parade, as sharing a slot depends on membership.
    universe->addStrikeGroup(group);
    for (Squadron* squadron : {a, b})
        group->groupDefault(group->addMember(squadron, -1, 0));
    for (Squadron* squadron : {a, b})
        squadron->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Internal, ParadeCommand::PM_Normal);
    world.tick();
    ASSERT_NE(ParadeOf(a), nullptr);
    ASSERT_NE(ParadeOf(b), nullptr);
    EXPECT_EQ(ParadeOf(a)->m_slotID, ParadeOf(b)->m_slotID);
    ParadeFormation* parade = host->getLeadShip()->getParadeFormation();
    // With a count of 2, one member leaving brings it to 1 and the slot stays taken for the other.
    EXPECT_EQ(parade->reservationCount(ParadeOf(a)->m_slotID), 2) << "reserved once, raised once";
    // Both members are GUEST ships, and the layout has guest slots, but a strike group does not
    // use its members' type.
    ASSERT_EQ(parade->m_typeToIndex.size(), 1u);
    EXPECT_EQ(parade->m_typeToIndex.begin()->first, "MISC") << "STRIKEGROUP is not in the script: it uses MISC";
}

TEST_F(ParadeTest, AFastHostSetsTheFacingOfItsParadersAndASlowOneLeavesTheSlotsOwn)
{
    struct Case {
        const char* what;
        vector3 velocity;
        bool turned;
    };
    // The climbing host moves at about 200 in all but only at 14.1 horizontally, and it is
    // expected to count as slow. The limit lies somewhere between the 40 and the 60 of the other
    // two cases.
    const Case cases[] = {{"slow host", vector3(40, 0, 0), false}, {"fast host", vector3(60, 0, 0), true},
                          {"fast but climbing", vector3(10, 200, 10), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Squadron* host = Spawn("HOST");
        Squadron* guest = Spawn("GUEST", vector3(0, 0, 600));
        guest->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
        world.tick();
        // The later flights come on one tick in eight; the host keeps its speed through them.
        for (int i = 0; i < 8; ++i) {
            host->getLeadShip()->setVelocity(c.velocity);
            world.tick();
        }
        ASSERT_NE(ParadeOf(guest), nullptr);
        const matrix3 orientation = ParadeOf(guest)->m_paradePoint.m_orientation;
        // An identity orientation means that the slot's own facing was kept.
        EXPECT_EQ(orientation != matrix3::ident, c.turned);
        guest->orderIdleCommand(0, Command::CO_Order);
    }
}

TEST_F(ParadeTest, APassiveParadeNeverAttacksAndOthersAttackOnTheirScanTick)
{
    for (const SquadronTactics tactics : {AGGRESSIVE, PASSIVE}) {
        SCOPED_TRACE(tactics == PASSIVE ? "passive" : "aggressive");
        Squadron* host = Spawn("HOST");
        Squadron* guest = Spawn("GUEST", vector3(0, 0, 500));
        guest->setTactics(tactics);
        Squadron* enemy = Spawn("OTHER", vector3(0, 0, 800), 2);
        // Makes the enemy visible to the guest's player. Without this, a missing attack could
        // merely mean that the enemy was not seen.
        enemy->getLeadShip()->getVisibility().inherentlyVisible(0, VisFull);
        guest->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
        const uint32_t number = guest->getLeadShip()->getEntID().getNumberPartOfID();
        // 0 stands for no attack so far and also ends the loop's wait once it changes.
        uint32_t attackedAt = 0;
        // Forty ticks are more than one whole scan period of 30, so an aggressive guest meets its
        // scan tick and a passive one has had its chance to attack.
        for (int i = 0; i < 40 && attackedAt == 0; ++i) {
            world.tick();
            if (guest->getActiveCommand() != nullptr && guest->getActiveCommand()->getCommandType() == COMMAND_Attack)
                attackedAt = universe->m_frameCount;
        }
        if (tactics == PASSIVE) {
            EXPECT_EQ(attackedAt, 0u);
        } else {
            ASSERT_NE(attackedAt, 0u);
            // The ship's number shifts its scan tick: a ship with number 7 scans on frames 23, 53
            // and so on.
            EXPECT_EQ((attackedAt + number) % 30, 0u) << "on the scan tick";
        }
        guest->orderIdleCommand(0, Command::CO_Order);
    }
}

TEST_F(ParadeTest, ARetireOrderWithoutACarrierCannotBeIssuedAndLeavesTheSquadronIdle)
{
    Squadron* ship = Spawn("GUEST");
    // Has to listen before the order is given. The order itself is accepted and returns true; the
    // refusal arrives as an event during the tick.
    SquadronKit::Ears ears;
    ASSERT_TRUE(ship->orderRetireCommand(0, Command::CO_Order));
    world.tick();
    const std::vector<SquadronKit::Heard> refused = ears.of(GameEventKind::CommandCouldNotBeIssued);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].value, COMMAND_Retire);
    world.tick();
    ASSERT_NE(ship->getActiveCommand(), nullptr);
    EXPECT_EQ(ship->getActiveCommand()->getCommandType(), COMMAND_Idle);
}

TEST_F(ParadeTest, AParadeSavedLoadedAndSavedAgain)
{
    QvTest::TempDir dir;
    const std::string file = dir / "parade.sav";
    // Only the id, the slot and the bytes leave the block below. The squadron pointers must not,
    // because the universe that owns them is replaced before the second half.
    uint32_t guestId = 0;
    SlotID slot;
    std::string bytes;
    {
        Squadron* host = Spawn("HOST");
        Squadron* guest = Spawn("GUEST", vector3(0, 0, 2000));
        Spawn("GUEST", vector3(0, 0, 2500))
            ->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
        guest->orderParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
        guestId = guest->m_id;
        world.tick();
        world.tick();
        ASSERT_NE(ParadeOf(guest), nullptr);
        slot = ParadeOf(guest)->m_slotID;
        ASSERT_TRUE(slot.isValid());
        // Taken from the same state that is written to the file, with no tick between, so it can
        // be compared with a save made after loading.
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Parade"));
    }
    ASSERT_NE(bytes.find("ParadeFormation"), std::string::npos);
    SimKit::World loaded(2);
    // The present universe is shut down first, because Restore brings back the saved one in its
    // place.
    Universe::Shutdown();
    {
        // The id map is read first, then the universe, then the objects, and a failure stops the
        // chain. The block closes the save before the checks begin.
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    // Found again by id, since this is a new object and not the one that was saved.
    Squadron* guest = universe->findSquadron(guestId);
    ASSERT_NE(guest, nullptr);
    const ParadeCommand* parade = ParadeOf(guest);
    ASSERT_NE(parade, nullptr);
    EXPECT_EQ(parade->m_slotID, slot);
    const Ship* host = parade->getWhatWeAreParadingWith();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->getParadeFormation(), nullptr);
    // Each slot must still count 1. If loading reserved the slots again on top of the saved
    // counts, they would stand at 2.
    EXPECT_EQ(host->getParadeFormation()->reservationCount(SlotID(0, 0)), 1);
    EXPECT_EQ(host->getParadeFormation()->reservationCount(SlotID(0, 1)), 1);
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
}

// Without a host a parade takes the nearest ship of the owner it may parade round: another type
// with a parade formation that does not itself parade round the asker.
TEST_F(ParadeTest, TheClosestHostIsNeverOneParadingRoundTheAsker)
{
    // A second type sharing the first layout is needed because a host must be of another type than
    // the asker.
    SquadronKit::AbleType("HOST2")->paradeData = &m_layout;
    Squadron* a = Spawn("HOST", vector3(0, 0, 0));
    Squadron* b = Spawn("HOST2", vector3(0, 0, 3000));
    Squadron* far = Spawn("HOST", vector3(0, 0, 9000));
    // The nearest HOST2 to the asker, but it belongs to player 1.
    Spawn("HOST2", vector3(0, 0, 500), 1);
    EXPECT_EQ(ParadeCommand::getClosestShipToParadeWith(a->getLeadShip()), b->getLeadShip()) << "the other player's is no host";
    a->orderParadeCommand(b->getLeadShip()->getEntID(), 0, Command::CO_Order, ParadeCommand::PM_Normal);
    world.tick();
    ASSERT_NE(ParadeOf(a), nullptr);
    // Seen from b, squadron a is about 3000 away and the far one 6000. Choosing a would have the
    // two parading round each other.
    EXPECT_EQ(ParadeCommand::getClosestShipToParadeWith(b->getLeadShip()), far->getLeadShip())
        << "the nearer HOST parades round b: the farther one is taken";
}

// A rally parade takes a slot of the carrier's rally-point formation and flies once to the rally
// point plus the slot turned by the rally heading; a new rally point gives the slot up, and the
// squadron registers again and flies to the new place.
TEST_F(ParadeTest, ARallyParadeFliesToItsSlotAtTheRallyPointAndFollowsANewOne)
{
    ShipStatic* carrierType = SquadronKit::AbleType("RALLYHOST");
    carrierType->paradeData = &m_layout;
    // The rally point is kept by the hold, so the type needs one before the carrier is spawned.
    carrierType->setShipHoldStatic(new ShipHoldStatic());
    Squadron* carrier = Spawn("RALLYHOST");
    ShipHold* hold = carrier->getLeadShip()->getShipHold();
    ASSERT_NE(hold, nullptr);
    hold->setRallyPoint(vector3(3000, 0, 0));
    // The heading is the direction from the carrier, at the origin, to the rally point.
    EXPECT_EQ(hold->getRallyPointHeading(), vector3(1, 0, 0));
    Squadron* guest = Spawn("GUEST", vector3(0, 0, 300));
    guest->orderRallyParadeCommand(carrier->getLeadShip()->getEntID(), 0, Command::CO_Internal);
    world.tick();
    const auto* rally = dynamic_cast<const RallyParadeCommand*>(guest->getActiveCommand());
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->m_slotID, SlotID(0, 0));
    EXPECT_EQ(carrier->getLeadShip()->getRallyPointParadeFormation()->reservationCount(SlotID(0, 0)), 1);
    EXPECT_EQ(carrier->getLeadShip()->getParadeFormation()->reservationCount(SlotID(0, 0)), 0) << "not the ship's parade";
    // Facing +X, the slot 500 ahead lies 500 further along X.
    const vector3 at = rally->m_paradePoint.getPosition();
    EXPECT_TRUE((at - vector3(3500, 0, 0)).length() < 1e-3f) << at.x << " " << at.y << " " << at.z;

    hold->setRallyPoint(vector3(0, 0, -4000));
    // No tick lies between: setting the point gives the slot up at once, while registering again
    // waits for the tick below.
    EXPECT_EQ(carrier->getLeadShip()->getRallyPointParadeFormation()->reservationCount(SlotID(0, 0)), 0) << "given up";
    world.tick();
    // Read through the same pointer as before: the command carries on and takes slot 0 again,
    // instead of being replaced by a new one.
    EXPECT_EQ(rally->m_slotID, SlotID(0, 0));
    // The heading is now -Z, so the slot 500 ahead lies at -4000 - 500 = -4500.
    EXPECT_TRUE((rally->m_paradePoint.getPosition() - vector3(0, 0, -4500)).length() < 1e-3f);
}

}  // namespace
