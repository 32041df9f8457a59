// The legacy formation over patterns the tests write: greedy slot assignment, re-slotting after a
// ship leaves, the slot transforms with mirroring and banking, the mirror turn, the sway drawn from
// stream 3 (and a sway period of 0), the sway factor, repositioning onto lost or disabled ships,
// extents and width, staggered maneuvers, a flight planned afresh through Move, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_formation {
namespace {

// One formationSlot call per entry: the position, forward (0, 0, 1) and up (0, 1, 0).
std::string Pattern(const std::vector<vector3>& positions)
{
    // The call order fixes the slot numbers, so entry k of the list becomes slot k. std::to_string
    // writes six decimals, so an x of -1 reaches the script as -1.000000. An empty list gives an
    // empty script, which is a pattern without slots.
    std::string lua;
    for (const vector3& p : positions)
        lua += "formationSlot({ " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               " }, { 0, 0, 1 }, { 0, 1, 0 })\n";
    return lua;
}

// The three axes are checked one by one, so a failure shows which one is off. A tolerance of 0
// demands equal values, which the tests use where a number is stored or passed on without
// arithmetic.
void ExpectNear(const vector3& is, const vector3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(is.x, expected.x, tolerance) << what;
    EXPECT_NEAR(is.y, expected.y, tolerance) << what;
    EXPECT_NEAR(is.z, expected.z, tolerance) << what;
}

// The fixture builds a small world with one ship type whose tuning fields the tests change through
// m_type. Ships() and Make() hand out borrowed pointers; the fixture owns the objects until
// TearDown, so a test must not delete them, and those of earlier table rows live on beside the
// later ones.
class LegacyFormation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        // The manager is shared by the whole program and keeps a pattern by name once it is
        // loaded. Without the release, a "five" left by an earlier test would be flown instead of
        // the script written below.
        FormationPatternManager::release();
        m_definitions.file("scripts/tuning.lua", "Formation = { VelocityMultiplier = 1.0 }\n");
        ASSERT_TRUE(ITweak::initialize());
        m_definitions.ship("Fighter", "s.controllerType = \"Ship\"\n");
        // The cast gives null both for a missing definition and for one of another kind, and the
        // assertion after it stops the test before the field writes below would go through a null
        // pointer.
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(m_type, nullptr);
        // Pattern coordinates are in spacings, so this factor sets the distances the tests expect:
        // slot (1, 0, 2) lies 100 to the side and 200 ahead of the body.
        m_type->formationSpacing = 100.0f;
        m_type->swayUpdateTime = 1.0f;
        // With no sway range the slots stay exactly where the pattern puts them, so position
        // checks need no allowance. Tests about sway set their own ranges before they make a
        // formation.
        m_type->swayOffsetRandomX = m_type->swayOffsetRandomY = m_type->swayOffsetRandomZ = 0.0f;
        m_type->swayRotateFactor = m_type->swayBobbingFactor = 0.0f;
        m_definitions.file("scripts/formations/five.lua",
                           Pattern({{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}}));
        m_definitions.file("scripts/formations/one.lua", Pattern({{0, 0, 0}}));
        // Besides being a pattern like the others, this is the one a new formation falls back to
        // when its own cannot be found, so it has to exist for that test.
        m_definitions.file("scripts/formations/delta.lua", Pattern({{0, 0, 0}, {-1, 0, -1}, {1, 0, -1}}));
        // The single slot is off centre both sideways and ahead, so that a mirrored side offset
        // and a reversed one ahead can be told apart.
        m_definitions.file("scripts/formations/slot.lua", Pattern({{1, 0, 2}}));
        m_definitions.file("scripts/formations/four.lua", Pattern({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    }
    // The order matters. Formations point at their ships and, having no squadron, do not hear of a
    // ship's end, so they go first. They also point at their patterns, so the manager is released
    // after them.
    void TearDown() override
    {
        for (Formation* formation : m_formations)
            delete formation;
        m_formations.clear();
        for (Ship* ship : m_ships)
            delete ship;
        m_ships.clear();
        FormationPatternManager::release();
        ITweak::shutdown();
    }
    // Ships at those positions, facing +z.
    std::vector<Ship*> Ships(const std::vector<vector3>& positions)
    {
        // The result keeps the order of the positions, so ships[i] in a test stands at entry i.
        // That order also decides ties when slots are dealt.
        std::vector<Ship*> made;
        for (const vector3& p : positions) {
            m_ships.push_back(new Ship("Fighter", m_world.u().getPlayer(0)));
            m_ships.back()->setTransform(p, matrix3::ident);
            made.push_back(m_ships.back());
        }
        return made;
    }
    // A formation of the ships on the pattern, its body at `at` facing +z and slotted there.
    Formation* Make(const std::string& pattern, const std::vector<Ship*>& ships, const vector3& at = vector3::zero)
    {
        Selection selection;
        // Ships enter the selection in list order, which is the order meant by "the earlier ship"
        // in a tie. An empty list is allowed and makes a formation without ships.
        for (Ship* ship : ships)
            selection.push_back(ship);
        m_formations.push_back(new Formation(pattern, &selection, nullptr));
        Formation* formation = m_formations.back();
        formation->setTransform(at, matrix3::ident);
        // Slots are dealt by distance from where they lie in the world, so the body has to be
        // placed before this call. Dealt earlier, the ships would be matched to slots around
        // another place.
        formation->reinitialize(true);
        return formation;
    }
    // The answer is the slot's number, or -1 for a ship that holds none. A slot whose ship has
    // left gives null and so matches no real ship.
    static int SlotOf(const Formation& formation, const Ship* ship)
    {
        for (uint32_t k = 0; k < formation.getNumberOfShipPositions(); ++k) {
            if (formation.getShipAtPosition(k) == ship)
                return static_cast<int>(k);
        }
        return -1;
    }

    // Members are built in this order and destroyed in reverse, so the world is there before the
    // definitions and outlasts them.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
    std::vector<Ship*> m_ships;
    std::vector<Formation*> m_formations;
};

// ---- Slots -------------------------------------------------------------------------------------

TEST_F(LegacyFormation, SlotsGoGreedilyInSlotOrderToTheNearestShipLeftTiesToTheEarlierShip)
{
    // Slots of "five" at x = 0, 100, -100, 200, -200; seven ships, so two get none.
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<int> slotOfShip;
    };
    // The expected list is indexed by ship, not by slot. In the first row slot 0 at 0 takes the
    // ship at 5, slot 1 at 100 the one at 105, slot 2 at -100 the one at -95, slot 3 at 200 the
    // one at 210 and slot 4 at -200 the one at -190. In the tie row the last slot, at -200, gets
    // the ship at 302, the nearest of those left, however far away.
    const Case cases[] = {
        {"each slot its nearest", {210, -95, 5, 105, -190, 1000, 1001}, {3, 2, 0, 1, 4, -1, -1}},
        {"a tie goes to the earlier ship", {-50, 50, 300, 301, 302, 303, 304}, {0, 1, 2, 3, 4, -1, -1}},
        // Slot 1 would be nearest to the ship at 90, which slot 0 took first.
        {"slot 0 chooses first", {90, 150, -150, 250, -250, 1000, 1001}, {0, 1, 2, 3, 4, -1, -1}},
    };
    for (const Case& c : cases) {
        std::vector<vector3> at;
        for (float x : c.x)
            at.push_back(vector3(x, 0.0f, 0.0f));
        const std::vector<Ship*> ships = Ships(at);
        Formation* formation = Make("five", ships);
        EXPECT_EQ(formation->getNumberOfShipPositions(), 5u) << c.what;
        for (size_t i = 0; i < ships.size(); ++i)
            EXPECT_EQ(SlotOf(*formation, ships[i]), c.slotOfShip[i]) << c.what << ", ship " << i;
        // The ships without a slot are given no flight target.
        DynamicPoint marker;
        // The x of -7 is a mark: no slot of "five" lies there, so a goal still at -7 after the
        // update was not written. The mark must be set before updateShipTargets().
        marker.UseVector(vector3(-7.0f, -7.0f, -7.0f));
        for (Ship* ship : ships)
            ship->getShipController()->setGoal(marker);
        formation->updateShipTargets();
        for (size_t i = 0; i < ships.size(); ++i) {
            // Comparing x alone is enough, because the slots lie at multiples of 100 along x and
            // the sway ranges are 0.
            const bool flown = ships[i]->getShipController()->m_finalGoal.getPosition().x != -7.0f;
            EXPECT_EQ(flown, c.slotOfShip[i] >= 0) << c.what << ", ship " << i << " flies to a slot only with one";
        }
    }
}

TEST_F(LegacyFormation, ADepartedShipsSlotStaysEmptyForFiftyTicksThenEveryShipIsReslotted)
{
    const std::vector<Ship*> ships = Ships({{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}});
    Formation* formation = Make("five", ships);
    ASSERT_EQ(SlotOf(*formation, ships[1]), 1);
    // The squadron takes a dying ship out of its formations' selections.
    formation->m_Ships.remove(ships[1]);
    // The removal empties the slot at once and starts the countdown, without any tick in between.
    // The other ships keep their slots until it runs out.
    EXPECT_EQ(formation->getShipAtPosition(1), nullptr);
    EXPECT_FLOAT_EQ(formation->m_currentReinitializeTime, Formation::kReslotDelay);
    int ticks = 0;
    // The number of positions still counts the empty slot, so it stays 3 until the ships are dealt
    // again. The limit of 200 ends the loop should that never happen.
    while (formation->getNumberOfShipPositions() == 3 && ticks < 200) {
        formation->update(universe->getTimeDelta());
        ++ticks;
        // Asked again after the update, since the tick that deals the slots anew leaves slot 1
        // filled and must not be held to the check inside.
        if (formation->getNumberOfShipPositions() == 3) {
            EXPECT_EQ(formation->getShipAtPosition(1), nullptr) << "tick " << ticks;
        }
    }
    // Fifty ticks of 0.1 seconds (in single precision) leave a little of the 5 seconds: the slot is
    // empty through all fifty, and the ships are re-slotted in the next.
    EXPECT_EQ(ticks, 51);
    // The number of positions follows the smaller of ships and pattern slots: seven ships on
    // "five" gave 5, three gave 3, and the two left here give 2.
    EXPECT_EQ(formation->getNumberOfShipPositions(), 2u);
    EXPECT_EQ(SlotOf(*formation, ships[0]), 0);
    EXPECT_EQ(SlotOf(*formation, ships[2]), 1) << "the ship at -100 is nearest to slot 1 of what is left";
}

TEST_F(LegacyFormation, SlotTransformsMirrorTheSideOffsetAndBankIntoTheTurn)
{
    // The slot of "slot" lies at (1, 0, 2) spacings; the body at (1000, 0, 0) facing +z.
    struct Case {
        const char* what;
        bool inverted;
        bool goal;
        vector3 goalAt;
        float stopDistance;
        vector3 position;
        vector3 up;
    };
    const float a = 0.8f;
    // The mirrored rows move the slot from 1000 + 100 to 1000 - 100 and leave the 200 ahead alone.
    // For the goal on the right, 10000 away with a stop distance of 20000, the bank is 0.8 x 1 x
    // 10000 / 20000 = 0.4 and up leans towards +x. Mirroring does not change that lean.
    const Case cases[] = {
        {"plain", false, false, {}, 20000.0f, {1100, 0, 200}, {0, 1, 0}},
        {"mirrored", true, false, {}, 20000.0f, {900, 0, 200}, {0, 1, 0}},
        // To the right, within the stop distance: -A x (side . D) x g / M = -0.4.
        {"banked to the right, half the stop distance", false, true, {11000, 0, 0}, 20000.0f, {1100, 0, 200},
         {std::sin(0.4f), std::cos(0.4f), 0}},
        // Behind: the full bank, A by the sign of (side . D) = 0.
        {"banked fully for a goal behind", false, true, {1000, 0, -10000}, 5000.0f, {1100, 0, 200},
         {-std::sin(a), std::cos(a), 0}},
        {"mirrored and banked", true, true, {11000, 0, 0}, 20000.0f, {900, 0, 200}, {std::sin(0.4f), std::cos(0.4f), 0}},
        // A goal within 1 of the body banks nothing.
        {"goal at the body", false, true, {1000.5f, 0, 0}, 20000.0f, {1100, 0, 200}, {0, 1, 0}},
    };
    const std::vector<Ship*> ships = Ships({{1100, 0, 200}});
    Formation* formation = Make("slot", ships, vector3(1000, 0, 0));
    FormationController* controller = formation->getController();
    // One formation serves all rows, so each pass writes every field the table varies, and no row
    // depends on the one before it.
    for (const Case& c : cases) {
        formation->m_inverted = c.inverted;
        // Without a new goal the goal's place must not matter. The first two rows leave it at (0,
        // 0, 0), 1000 to the left of the body, and still expect up to be (0, 1, 0).
        controller->m_newGoal = c.goal;
        controller->m_enforceMaximumAngles = true;
        controller->m_goal.UseVector(c.goalAt);
        controller->m_maxBankingAmount = a;
        controller->m_maxStopDistance = c.stopDistance;
        vector3 position, forward, up;
        formation->transformFormationSlot(0, position, forward, up);
        ExpectNear(position, c.position, 1e-3f, std::string(c.what) + ": position");
        ExpectNear(forward, vector3(0, 0, 1), 1e-6f, std::string(c.what) + ": forward, never mirrored");
        ExpectNear(up, c.up, 1e-5f, std::string(c.what) + ": up");
    }
}

TEST_F(LegacyFormation, AMirrorTurnsTheBodyByTheSinglePrecisionHalfTurnAndKeepsTheSideOffsets)
{
    const std::vector<Ship*> ships = Ships({{1100, 0, 200}});
    Formation* formation = Make("slot", ships, vector3(1000, 0, 0));
    formation->mirror(1.0f);
    EXPECT_TRUE(formation->isInverted());
    const quat q = formation->getCoordSysQuat();
    // The turn is half a circle about the y axis, so w is the cosine of a quarter circle. In
    // single precision that is this small negative number and not 0, and the test holds the result
    // to it.
    EXPECT_FLOAT_EQ(q.w, -4.371139e-8f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 1.0f);
    EXPECT_FLOAT_EQ(q.z, 0.0f);
    vector3 position, forward, up;
    // The turn alone would put the slot at 1000 - 100 and -200. The inversion flips the side
    // offset back, which gives 1000 + 100, while the distance ahead stays reversed at -200.
    formation->transformFormationSlot(0, position, forward, up);
    ExpectNear(position, vector3(1100, 0, -200), 1e-3f, "the side offset stays, the one ahead reverses");
    // A second mirror, with the opposite sign, clears the inversion again.
    formation->mirror(-1.0f);
    EXPECT_FALSE(formation->isInverted());
}

// ---- Sway ----------------------------------------------------------------------------------------

TEST_F(LegacyFormation, SwayIsDrawnFromStreamThreeOverStaggeredPeriods)
{
    struct Case {
        const char* what;
        float x, y, z, rotate;
    };
    const Case cases[] = {
        {"every axis", 10.0f, 20.0f, 30.0f, 0.5f},
        {"no sideways range: no roll", 0.0f, 20.0f, 30.0f, 0.5f},
        {"no ranges: nothing", 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The type's sway values have to be set before Make(), because the formation lays out its
        // starting times from the period when it is set up.
        m_type->swayUpdateTime = 2.0f;
        m_type->swayOffsetRandomX = c.x;
        m_type->swayOffsetRandomY = c.y;
        m_type->swayOffsetRandomZ = c.z;
        m_type->swayRotateFactor = c.rotate;
        const std::vector<Ship*> ships = Ships({{0, 0, 0}});
        Formation* formation = Make("four", ships);
        // Sway is kept for each slot of the pattern and not for each ship: one ship flies here,
        // yet there are four times. With a period of 2 they start at 0, 0.5, 1 and 1.5, so the
        // slots do not change direction together.
        ASSERT_EQ(formation->m_time.size(), 4u) << c.what;
        for (unsigned j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(formation->m_time[j], static_cast<float>(j) * (2.0f / 4.0f)) << c.what << ", slot " << j;
        // The draws this tick: only slot 0's period runs out (0 - 0.1 < 0), three draws x, y, z.
        RandomStream expected = randomStreams->stream(3);
        for (unsigned k = 0; k < 4; ++k)
            formation->updateSwayOffset(k);
        const float dt = universe->getTimeDelta();
        // `expected` is a copy of the stream, so these draws leave the live one alone. Each draw
        // has its own statement because C++ does not fix the order in which function arguments are
        // evaluated, and x, y and z must come in that order. The factor is 1 / 2^32 and brings a
        // draw into the range 0 to 1.
        const float u1 = static_cast<float>(expected.hashRandom()) * (1.0f / 4294967296.0f);
        const float u2 = static_cast<float>(expected.hashRandom()) * (1.0f / 4294967296.0f);
        const float u3 = static_cast<float>(expected.hashRandom()) * (1.0f / 4294967296.0f);
        // Taking off a half centres the draw on 0, so a range of 10 gives offsets from -5 to 5 and
        // not from 0 to 10.
        const vector3 next((u1 - 0.5f) * c.x, (u2 - 0.5f) * c.y, (u3 - 0.5f) * c.z);
        // Both streams are asked for one more number. They agree only if the formation has taken
        // exactly as many draws as the copy.
        EXPECT_EQ(randomStreams->stream(3).hashRandom(), expected.hashRandom()) << c.what << ": three draws, no more";
        ExpectNear(formation->m_newoffsets[0], next, 0.0f, c.what);
        ExpectNear(formation->m_offsets[0], vector3::zero, 0.0f, c.what);
        ExpectNear(formation->m_newoffsets[1], vector3::zero, 0.0f, std::string(c.what) + ": slot 1 still in its period");
        // The new period is added to what was left and does not replace it: 0 - 0.1 + 2 = 1.9 for
        // a tick of 0.1.
        EXPECT_FLOAT_EQ(formation->m_time[0], 2.0f - dt) << c.what;
        // The roll follows the sideways draw as a share of its range, so a factor of 0.5 gives at
        // most 0.25 either way. A range of 0 has no share to take, and the roll must be 0 instead
        // of a division by zero.
        const float roll = c.x != 0.0f ? next.x * c.rotate / c.x : 0.0f;
        EXPECT_FLOAT_EQ(formation->m_newups[0], roll) << c.what;
        // Between the previous and the next value by the time left.
        const float left = formation->m_time[0] / 2.0f;
        ExpectNear(formation->getSwayOffset(0), next * (1.0f - left), 1e-6f, c.what);
        EXPECT_FLOAT_EQ(formation->getSwayRotateFactor(0), roll * (1.0f - left)) << c.what;
    }
}

TEST_F(LegacyFormation, ASwayPeriodOfZeroOrLessIsNoSwayInsteadOfAnEndlessRefill)
{
    SimKit::Diagnostics diagnostics;
    for (float period : {0.0f, -1.0f}) {
        m_type->swayUpdateTime = period;
        // The ranges are large on purpose: with them at 0 the offsets would be zero whatever the
        // period, and the checks below would prove nothing.
        m_type->swayOffsetRandomX = m_type->swayOffsetRandomY = m_type->swayOffsetRandomZ = 50.0f;
        const std::vector<Ship*> ships = Ships({{0, 0, 0}});
        Formation* formation = Make("four", ships);
        const RandomStream before = randomStreams->stream(3);
        for (int tick = 0; tick < 3; ++tick)
            formation->updateShipTargets();
        // A draw changes the stream it is taken from, so the comparison uses a copy and leaves the
        // saved state as it was.
        RandomStream untouched = before;
        EXPECT_EQ(randomStreams->stream(3).hashRandom(), untouched.hashRandom()) << "period " << period << ": no draws";
        for (unsigned k = 0; k < 4; ++k) {
            ExpectNear(formation->getSwayOffset(k), vector3::zero, 0.0f, "period " + std::to_string(period));
            EXPECT_EQ(formation->getSwayRotateFactor(k), 0.0f);
        }
    }
    // Once a type for the whole run (an earlier run of the program may have reported it already),
    // not once a slot or a tick.
    size_t reports = 0;
    for (const std::string& line : diagnostics.lines())
        reports += line.find("swayUpdateTime") != std::string::npos ? 1u : 0u;
    // Two periods, three ticks and four slots pass through the same type, so a report for each
    // slot or tick would far exceed one. None at all is accepted as well.
    EXPECT_LE(reports, 1u);
}

TEST_F(LegacyFormation, TheSwayFactorGrowsWithTheSquaredSpeedFromTheBobbingFactor)
{
    struct Case {
        float bobbing;
        float speedFraction;
    };
    const Case cases[] = {{0.25f, 0.0f}, {0.25f, 0.5f}, {0.0f, 1.0f}, {1.0f, 0.5f}};
    for (const Case& c : cases) {
        m_type->swayBobbingFactor = c.bobbing;
        const std::vector<Ship*> ships = Ships({{0, 0, 0}});
        Formation* formation = Make("one", ships);
        // The top speed is read from the controller just after this call, and the velocities below
        // are fractions of it. The assertion also keeps the division by its square valid.
        formation->determineProperties();
        const float top = formation->getController()->m_mainEngineMaxSpeed;
        ASSERT_GT(top, 0.0f);
        const vector3 velocity(0.0f, 0.0f, top * c.speedFraction);
        // Body and ship get the same velocity, so the expected factor holds whichever of the two
        // speeds the update goes by.
        formation->setVelocity(velocity);
        ships[0]->setVelocity(velocity);
        formation->update(universe->getTimeDelta());
        // At half speed with a bobbing factor of 0.25 this is 0.25 + 0.75 x 0.25 = 0.4375. At rest
        // the bobbing factor alone is left, and a factor of 1 gives 1 at any speed.
        const float expected = c.bobbing + (1.0f - c.bobbing) * velocity.lengthSquared() / (top * top);
        EXPECT_FLOAT_EQ(formation->getSwayFactor(), expected) << "bobbing " << c.bobbing << ", speed " << c.speedFraction;
    }
}

// ---- The tick --------------------------------------------------------------------------------------

TEST_F(LegacyFormation, ALoneStrayShipOrAnAllDisabledGroupBringsTheBodyBackEveryTick)
{
    struct Case {
        const char* what;
        std::vector<vector3> ships;
        float disabled;
        bool repositions;
    };
    // The first two rows put the limit for a lone ship between 400 and 600. The last two differ in
    // the disabled time alone, so it is that which brings the body back, not the distance.
    const Case cases[] = {
        {"one ship 600 away", {{600, 0, 0}}, 0.0f, true},
        {"one ship 400 away", {{400, 0, 0}}, 0.0f, false},
        {"two ships all disabled", {{300, 0, 0}, {420, 0, 0}}, 5.0f, true},
        {"two ships, none disabled", {{300, 0, 0}, {420, 0, 0}}, 0.0f, false},
    };
    for (const Case& c : cases) {
        const std::vector<Ship*> ships = Ships(c.ships);
        const vector3 speed(0.0f, 0.0f, 50.0f);
        for (Ship* ship : ships) {
            ship->setDisabledTime(c.disabled);
            ship->setVelocity(speed);
        }
        Formation* formation = Make("five", ships);
        for (int tick = 0; tick < 3; ++tick) {
            // The body is put back at the origin before each update, so each tick has to bring it
            // to the ship by itself. For the ship at 600 with speed 50 that is x = 600 and z = 0.4
            // x 50 = 20.
            formation->setTransform(vector3::zero, matrix3::ident);
            formation->update(universe->getTimeDelta());
            const Ship* lead = formation->getLeadShip();
            ASSERT_NE(lead, nullptr) << c.what;
            // Led by 0.4 of the ship's speed along its heading.
            const vector3 ahead = lead->getPosition() + lead->getCoordSys().GetRow(2) * (0.4f * speed.length());
            if (c.repositions)
                ExpectNear(formation->getPosition(), ahead, 1e-3f, std::string(c.what) + ", tick " + std::to_string(tick));
            else
                ExpectNear(formation->getPosition(), vector3::zero, 0.0f, std::string(c.what) + ", tick " + std::to_string(tick));
        }
    }
}

// ---- Extents and maneuvers --------------------------------------------------------------------------

TEST_F(LegacyFormation, ExtentsAndWidthComeFromTheOccupiedSlots)
{
    m_type->boundingSphere.Radius = 35.0f;
    const std::vector<Ship*> one = Ships({{0, 0, 0}});
    Formation* single = Make("one", one);
    ASSERT_GT(one[0]->getBoundingSphere().Radius, 0.0f);
    EXPECT_FLOAT_EQ(single->getFormationWidth(), 2.0f * one[0]->getBoundingSphere().Radius);

    // Three ships fill slots 0 to 2 of the five. The slots at 200 and -200 stay empty and must not
    // widen the result.
    const std::vector<Ship*> three = Ships({{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}});
    Formation* formation = Make("five", three);
    ExpectNear(formation->getFormationExtents(), vector3(100, 0, 0), 0.0f, "slots 0 to 2 occupied");
    vector3 minimum, maximum;
    formation->getExactFormationExtents(minimum, maximum);
    ExpectNear(minimum, vector3(-100, 0, 0), 0.0f, "minimum");
    ExpectNear(maximum, vector3(100, 0, 0), 0.0f, "maximum");
    // Slot 0 at the body, the last slot (2) at -100: 2 x (100 + radius).
    EXPECT_FLOAT_EQ(formation->getFormationWidth(), 2.0f * (100.0f + three[2]->getBoundingSphere().Radius));

    // Without ships there is no lead ship or last slot to measure from, and the answers must be
    // zero.
    Formation* empty = Make("five", {});
    ExpectNear(empty->getFormationExtents(), vector3::zero, 0.0f, "no ships");
    EXPECT_EQ(empty->getFormationWidth(), 0.0f);
}

TEST_F(LegacyFormation, ManeuversStartElevenHundredthsOfASecondApartPerOccupiedSlot)
{
    // Each ship stands on the slot with its own index, so the ship numbers below are slot numbers
    // too.
    const std::vector<Ship*> ships = Ships({{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}, {200, 0, 0}});
    Formation* formation = Make("five", ships);
    // The second slot's ship already maneuvers: it is passed over, and still counts for the delay.
    ships[1]->getShipController()->m_movementState = 1;
    // The 9 is a mark: a ship that is passed over keeps it, while one that was started would show
    // 0.11 here.
    ships[1]->getShipController()->m_flightManeuverPreDelay = 9.0f;
    formation->performFlightManeuver(101);
    EXPECT_TRUE(formation->m_flightManeuverInProgress);
    // The delay is the slot number times 0.11: slot 2 waits 0.22 seconds and slot 3 waits 0.33.
    // Had the busy ship not counted, slot 2 would get 0.11.
    const float expected[] = {0.0f, 9.0f, 0.22f, 0.33f};
    for (size_t i = 0; i < ships.size(); ++i)
        EXPECT_FLOAT_EQ(ships[i]->getShipController()->m_flightManeuverPreDelay, expected[i]) << "ship " << i;
}

// ---- Flights --------------------------------------------------------------------------------------

TEST_F(LegacyFormation, MovingToTheSameTargetAgainPlansTheFlightAfresh)
{
    const std::vector<Ship*> ships = Ships({{0, 0, 0}, {100, 0, 0}});
    Formation* formation = Make("five", ships);
    FormationTargetInfo target;
    target.getDynamicPoint().UseVector(vector3(0, 0, 5000));
    target.setDoPathFinding(true);
    formation->Move(target);
    ASSERT_EQ(formation->getGoals().size(), 1u);
    EXPECT_TRUE(formation->hasNewGoal());
    // The flight under way: time has passed and the goal was taken up.
    formation->m_pathRecalculateTime = 1.0f;
    // The flag is cleared and the goal list emptied so that the checks below can be met only by a
    // new plan. A flight kept as it was would show a time of 1, no new goal and an empty list.
    formation->m_newGoal = false;
    formation->m_formationGoals.clear();
    formation->Move(target);
    EXPECT_EQ(formation->getPathRecalculateTime(), 0.0f) << "planned again, not kept";
    EXPECT_TRUE(formation->hasNewGoal());
    ASSERT_EQ(formation->getGoals().size(), 1u) << "the straight route's end";
    ExpectNear(formation->getGoals()[0].getDynamicPoint().getPosition(), vector3(0, 0, 5000), 0.0f, "goal");
    EXPECT_EQ(formation->getFormationCommandType(), 0) << "a move command runs";
}

TEST_F(LegacyFormation, ShipsPutAtTheirSlotsTakeTheSlotsPlaceOrientationAndTheFormationsVelocities)
{
    const std::vector<Ship*> ships = Ships({{5, 0, 0}, {90, 0, 0}});
    Formation* formation = Make("five", ships, vector3(0, 0, 1000));
    // The formation's velocities have to be set before the ships are placed, since that call hands
    // them on.
    formation->setVelocity(vector3(0, 0, 30));
    formation->setAngularVelocity(vector3(0, 0.5f, 0));
    formation->setShipsToInitialPositions();
    const vector3 at[] = {{0, 0, 1000}, {100, 0, 1000}};
    for (size_t i = 0; i < ships.size(); ++i) {
        const std::string what = "ship " + std::to_string(i);
        ExpectNear(ships[i]->getPosition(), at[i], 1e-3f, what);
        ExpectNear(ships[i]->getCoordSys().GetRow(2), vector3(0, 0, 1), 1e-6f, what + ": forward");
        ExpectNear(ships[i]->getCoordSys().GetRow(1), vector3(0, 1, 0), 1e-6f, what + ": up");
        // The ship in slot 1 is 100 to the side of a turning body and still gets the plain
        // velocity. The share from the turn, (0, 0.5, 0) x (100, 0, 0) = (0, 0, -50), is not
        // added.
        ExpectNear(ships[i]->getVelocity(), vector3(0, 0, 30), 0.0f, what + ": velocity");
        ExpectNear(ships[i]->getAngularVelocity(), vector3(0, 0.5f, 0), 0.0f, what + ": angular velocity");
    }
}

TEST_F(LegacyFormation, ACircleStrafeFliesFifteenDegreesRoundPerPointFacingTheCentre)
{
    struct Case {
        const char* what;
        bool reverse;
        float sign;
    };
    const Case cases[] = {{"forward", false, 1.0f}, {"reversed", true, -1.0f}};
    for (const Case& c : cases) {
        const std::vector<Ship*> ships = Ships({{1000, 0, 0}});
        Formation* formation = Make("one", ships, vector3(1000, 0, 0));
        DynamicPoint centre;
        centre.UseVector(vector3::zero);
        // The centre moves, and the goals made from it must carry its velocity so that the circle
        // travels along with it.
        centre.m_velocity = vector3(0, 0, 7);
        // The formation stands 1000 from the centre and is given a radius of 500, so just its
        // bearing counts, not its distance. The axis has length 2, yet the points are raised by
        // 100 and not 200: its direction is used without its length.
        formation->circleStrafe(centre, 500.0f, 100.0f, vector3(0, 2, 0), c.reverse, 90.0f);
        EXPECT_TRUE(formation->isCircleStrafing()) << c.what;
        // The first point comes from circleStrafe() itself and the second from the call at the end
        // of the loop. The angle adds up although the formation has not moved: forward, the points
        // are about (483, 100, -129) at 15 degrees and (433, 100, -250) at 30.
        for (int step = 1; step <= 2; ++step) {
            // The point `step` × 15 degrees round the axis from the formation's bearing, raised
            // along it; x turns towards -z for a turn about +y.
            const float angle = c.sign * static_cast<float>(step) * 15.0f * 3.14159265f / 180.0f;
            // A new point replaces the one before it, so the list does not grow from step to step.
            ASSERT_EQ(formation->getGoals().size(), 1u) << c.what;
            const FormationTargetInfo& goal = formation->getGoals()[0];
            ExpectNear(goal.getDynamicPoint().getPosition(),
                       vector3(500.0f * std::cos(angle), 100.0f, -500.0f * std::sin(angle)), 0.05f,
                       std::string(c.what) + ", step " + std::to_string(step));
            ExpectNear(goal.getDynamicPoint().getVelocity(), vector3(0, 0, 7), 0.0f, c.what);
            EXPECT_EQ(goal.getPointToTargetState(), FormationTargetInfo::PTT_Ships) << c.what;
            EXPECT_FLOAT_EQ(goal.getAngleToTarget(), 90.0f) << c.what;
            EXPECT_FALSE(goal.getSlowDownAtGoal()) << c.what;
            EXPECT_TRUE(goal.getMoveInfinitelyClose()) << c.what;
            EXPECT_FALSE(goal.getDoPathFinding()) << c.what;
            formation->setupNewCircleStrafePoint();
        }
    }
}

TEST_F(LegacyFormation, ShipsAndBodyMoveAlongWithAnObjectAndTheControllerSleepsWithTheFormation)
{
    const std::vector<Ship*> ships = Ships({{100, 0, 0}, {0, 0, 50}});
    Formation* formation = Make("five", ships, vector3(0, 0, 0));
    // The carrier is not part of the formation, but Ships() made it, so TearDown deletes it with
    // the others.
    Ship* carrier = Ships({{0, 0, 0}})[0];
    carrier->setVelocity(vector3(10, 0, 0));
    carrier->setAngularVelocity(vector3(0, 1, 0));
    formation->matchAdditionalVelocityWith(carrier);
    // v + w x r at each place: (10, 0, 0) + (0, 1, 0) x r.
    ExpectNear(ships[0]->getRigidBody()->getAdditionalVelocity(), vector3(10, 0, -100), 1e-4f, "ship at +x");
    ExpectNear(ships[1]->getRigidBody()->getAdditionalVelocity(), vector3(60, 0, 0), 1e-4f, "ship at +z");
    // The body sits at the carrier's own place, where r is zero and the turn adds nothing.
    ExpectNear(formation->getRigidBody()->getAdditionalVelocity(), vector3(10, 0, 0), 1e-4f, "the body at the centre");

    formation->setSleepingFlag(true);
    EXPECT_FALSE(formation->getController()->m_enabled);
    EXPECT_TRUE(formation->isSleeping());
    formation->setSleepingFlag(false);
    EXPECT_TRUE(formation->getController()->m_enabled) << "its first ship can steer";
    // Waking a formation is not enough to enable its controller: with no ship in it, the
    // controller stays off.
    Formation* empty = Make("five", {});
    empty->setSleepingFlag(false);
    EXPECT_FALSE(empty->getController()->m_enabled) << "no ship to steer like";
}

// ---- Bad input -------------------------------------------------------------------------------------

TEST_F(LegacyFormation, AMissingPatternIsFatalAndChangesNothingAndZombieShipsAreLeftOut)
{
    const std::vector<Ship*> ships = Ships({{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}});
    Formation* formation = Make("five", ships);
    const FormationPattern* five = formation->getPattern();
    ASSERT_NE(five, nullptr);
    const Ship* slotted = formation->getShipAtPosition(1);
    SimKit::Diagnostics diagnostics;
    // The optional lets the expectation of fatal reports end partway through the test, at the
    // reset() below. From there on the test counts on none.
    std::optional<QvTest::FatalReportsExpected> fatal(std::in_place);
    // An empty name is what a type naming no pattern gives.
    for (const char* name : {"nosuch", ""}) {
        SCOPED_TRACE(name);
        diagnostics.clear();
        EXPECT_FALSE(formation->setPattern(name, true));
        EXPECT_EQ(diagnostics.fatalCount(), 1u) << "the change is fatal";
        // The empty name is reported like any other and reads as a script called just ".lua".
        EXPECT_TRUE(diagnostics.contains(std::string("Cannot find formation script ") + name + ".lua in ship Fighter!"))
            << "the report names the pattern and the ship";
        EXPECT_EQ(formation->getPattern(), five) << "the pattern flown is kept";
        EXPECT_EQ(formation->getPatternName(), "five") << "and so is its name, which a save holds";
        EXPECT_EQ(formation->getNumberOfShipPositions(), 3u);
        EXPECT_EQ(formation->getShipAtPosition(1), slotted) << "the slots are not dealt again";
    }
    fatal.reset();
    // The reports of the refused names are dropped first, so the count below is about the good
    // pattern alone.
    diagnostics.clear();
    EXPECT_TRUE(formation->setPattern("four", true));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
    EXPECT_EQ(formation->getPatternName(), "four");

    // A new formation on a missing pattern flies "delta".
    Formation* fresh = Make("missing", Ships({{0, 0, 0}}));
    // setPattern() keeps the pattern flown when the new one is missing. A formation just being
    // made has none to keep, so it takes the fallback.
    ASSERT_NE(fresh->getPattern(), nullptr);
    EXPECT_EQ(fresh->getPattern()->getName(), "delta");

    // A zombie is left out; the others fly.
    const std::vector<Ship*> more = Ships({{0, 0, 0}, {100, 0, 0}});
    // The ship has to be a zombie before the formation is made, as it is while taking in its ships
    // that the formation leaves one out.
    more[0]->makeZombie();
    diagnostics.clear();
    Formation* withZombie = Make("five", more);
    EXPECT_TRUE(diagnostics.contains("zombie")) << "the zombie is reported";
    EXPECT_EQ(diagnostics.fatalCount(), 0u) << "and the formation is made all the same";
    // The second ship leads because the first was never taken in. Its own formation pointer stays
    // null, so neither side refers to the other.
    EXPECT_EQ(withZombie->getShipSelection().count(), 1u);
    EXPECT_EQ(more[0]->getFormation(), nullptr);
    EXPECT_EQ(more[1]->getFormation(), withZombie);
    EXPECT_EQ(withZombie->getLeadShip(), more[1]);
}

// ---- The record -----------------------------------------------------------------------------------

TEST_F(LegacyFormation, ASavedFormationLoadsWithItsSlotsSwayAndGoalsAndSavesTheSameBytes)
{
    m_type->swayOffsetRandomX = 10.0f;
    m_type->swayOffsetRandomY = 20.0f;
    // The pattern is loaded before the save: the save goes to a plain disk path, which no alias
    // may stand before, and the loaded formation finds it again by name.
    ASSERT_NE(FormationPatternManager::getInstance()->getPattern("five"), nullptr);
    // This has to come after the pattern is loaded, since its script can no longer be reached
    // through the alias. The manager still holds "five" and gives it to the loaded formation.
    m_definitions.dropAlias();
    LegacySaveRoundTrip trip;
    // The ships and the formation are made here and not with Ships() and Make(), because the round
    // trip has to delete them before loading. The fixture would delete them a second time.
    Selection ships;
    const float xs[] = {0.0f, 100.0f, -100.0f};
    for (float x : xs) {
        Ship* ship = trip.keep(new Ship("Fighter", m_world.u().getPlayer(0)));
        ship->setTransform(vector3(x, 0.0f, 0.0f), matrix3::ident);
        ships.push_back(ship);
    }
    Formation* formation = trip.keep(new Formation("five", &ships, nullptr));
    formation->setTransform(vector3::zero, matrix3::ident);
    formation->reinitialize(true);
    formation->mirror(1.0f);
    // Slot 0's time starts at 0, so the first tick already draws an offset for it. The record then
    // holds real sway values and not just the zeros of a new formation.
    for (int tick = 0; tick < 4; ++tick)
        formation->updateShipTargets();
    FormationTargetInfo target;
    target.getDynamicPoint().UseVector(vector3(0, 0, 3000));
    target.setDoPathFinding(true);
    formation->flyTo(target);
    // These are copies, needed because the formation is deleted by dropMade() before the loaded
    // one can be compared with it.
    const std::vector<float> time = formation->m_time;
    const std::vector<vector3> next = formation->m_newoffsets;
    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    trip.dropMade();
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    Formation* back = nullptr;
    // The load returns the ships as well, in one list of base pointers, so the formation is picked
    // out by its type.
    for (SaveObject* object : loaded) {
        if (auto* found = dynamic_cast<Formation*>(object))
            back = found;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPatternName(), "five");
    ASSERT_NE(back->getPattern(), nullptr);
    EXPECT_EQ(back->getPattern()->getName(), "five");
    EXPECT_TRUE(back->isInverted());
    ASSERT_EQ(back->getNumberOfShipPositions(), 3u);
    for (uint32_t k = 0; k < 3; ++k) {
        ASSERT_NE(back->getShipAtPosition(k), nullptr) << "slot " << k;
        // The link is checked from both sides: the slot finds its ship, and the ship names the
        // loaded formation as its own.
        EXPECT_EQ(back->getShipAtPosition(k)->getFormation(), back) << "slot " << k;
    }
    // The times are compared without tolerance, since a saved number has to come back bit for bit
    // for the second save to match.
    EXPECT_EQ(back->m_time, time);
    ASSERT_EQ(back->m_newoffsets.size(), next.size());
    for (size_t k = 0; k < next.size(); ++k)
        ExpectNear(back->m_newoffsets[k], next[k], 0.0f, "slot " + std::to_string(k));
    EXPECT_EQ(back->getGoals().size(), 1u);
    EXPECT_TRUE(back->hasNewGoal());
    ASSERT_NE(back->getController(), nullptr);
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // Equal bytes show that loading neither lost, added nor reordered anything that is saved. The
    // comparison stands inside EXPECT_TRUE, so a failure prints the message and not both records.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
    // It observes its ships again: one leaving empties its slot.
    Ship* leaving = back->getShipAtPosition(1);
    // The removal changes what a save would hold, so it comes after the second save has been
    // compared.
    back->m_Ships.remove(leaving);
    EXPECT_EQ(back->getShipAtPosition(1), nullptr);
    EXPECT_FLOAT_EQ(back->m_currentReinitializeTime, Formation::kReslotDelay);
    // A formation of no squadron hears of no ship's end (a squadron's formations do): it goes
    // before the loaded ships, which the round trip deletes first.
    delete back;
}

}  // namespace
}  // namespace legacy_formation
