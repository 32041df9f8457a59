// The legacy computer player's own decisions: a refinery squadron's collector slots, the drop-off
// points of the refineries sharing a blob, which idle refineries are halted, the order refineries
// take, the special attack's split of its squadrons, effective values and the engage test, and
// the walk that moves the last element into a freed place (merged squad groups, dead refineries).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuDecisions.h"

namespace {

using namespace CpuDecisions;

TEST(LegacyCpuDecisions, ARefinerySquadronOffersSlotsPerPathAndShip)
{
    // When latching paths exist they replace the other paths instead of adding to them: with 2
    // latching, 3 others and 1 ship at 1.5 per path the result is 2 x 1 x 1.5 = 3. The others
    // count when there is no latching path.
    struct Case {
        const char* name;
        uint32_t latchPaths, otherPaths, ships;
        float perPath;
        uint32_t slots;
    };
    // The "truncated" row fixes where the fraction is cut: 1 path x 0.5 x 3 ships is 1.5, cut to
    // 1. Cutting per ship first would turn 0.5 into 0 and the whole squadron would offer no slot.
    const Case cases[] = {
        {"one ship, latching paths counted alone", 2, 3, 1, 1.5f, 3},
        {"two ships offer twice one ship's", 2, 3, 2, 1.5f, 6},
        {"no latching path: the others", 0, 3, 2, 1.0f, 6},
        {"no path", 0, 0, 4, 2.0f, 0},
        {"truncated", 1, 0, 3, 0.5f, 1},
        {"no ship", 2, 0, 0, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectorSlots(c.latchPaths, c.otherPaths, c.ships, c.perPath), c.slots) << c.name;
}

// The angle (degrees, 0 to 360) that turns `from` into `to` about the vertical axis.
double Turn(const vector3& from, const vector3& to)
{
    // The y components stay out of both products, so a difference in height cannot change the
    // angle.
    const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.z) * to.z;
    // The sign sets the sense of the turn: from +x to -z the cross product is 1 and the angle is
    // +90, the sense in which the expected degrees below grow.
    const double cross = static_cast<double>(from.z) * to.x - static_cast<double>(from.x) * to.z;
    double degrees = std::atan2(cross, dot) * 180.0 / 3.14159265358979323846;
    // atan2 answers from -180 to 180, so a turn of 240 arrives as -120 and is lifted here. The
    // small tolerance keeps a zero turn that rounding left just under 0 from becoming almost 360,
    // which would miss the expected 0.
    if (degrees < -1e-3)
        degrees += 360.0;
    return degrees;
}

TEST(LegacyCpuDecisions, RefineriesOnOneBlobTakeDropOffPointsEvenlyRoundTheCollectorsCentre)
{
    const vector3 centre(100.0f, 50.0f, -200.0f);
    // The first refinery above and east of the centre: only the horizontal part counts.
    const vector3 first(400.0f, 999.0f, -200.0f);
    struct Case {
        uint32_t count;
        std::vector<double> degrees;
    };
    // The row of seven also shows that the index is multiplied before the division: refinery 3
    // stands at 3 x 360 / 7 = 154 whole degrees, where 3 steps of 51 would give 153, and refinery
    // 5 at 257 instead of 255.
    const Case cases[] = {
        {1, {0}},
        {3, {0, 120, 240}},
        {4, {0, 90, 180, 270}},
        {7, {0, 51, 102, 154, 205, 257, 308}},  // whole degrees: 360 / 7 is 51
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Index 0 points from the centre to the first refinery, here 300 along x once the height
        // is dropped, so it comes out as exactly (1, 0, 0). The other points are measured from it.
        const vector3 base = DropOffDirection(centre, first, 0, c.count);
        EXPECT_FLOAT_EQ(base.x, 1.0f);
        EXPECT_FLOAT_EQ(base.z, 0.0f);
        // Each direction is compared with the base and not with its neighbour, so rounding errors
        // do not add up round the circle.
        for (uint32_t i = 0; i < c.count; ++i) {
            const vector3 d = DropOffDirection(centre, first, i, c.count);
            EXPECT_FLOAT_EQ(d.y, 0.0f);
            // Unit length matters because a direction of this kind is multiplied by a clearance
            // distance to get the drop-off point.
            EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.0, 1e-6);
            EXPECT_NEAR(Turn(base, d), c.degrees[i], 1e-3) << "refinery " << i;
        }
    }
    // No horizontal distance: the direction is (0, 0, 1).
    const vector3 straight = DropOffDirection(centre, vector3(100.0f, 700.0f, -200.0f), 0, 4);
    // This refinery has the centre's x and z and stands 650 above it, so normalising the
    // horizontal part would divide zero by zero. The fixed axis keeps the result finite.
    EXPECT_FLOAT_EQ(straight.x, 0.0f);
    EXPECT_FLOAT_EQ(straight.z, 1.0f);
}

TEST(LegacyCpuDecisions, TheDropOffPointClearsTheResourceTheCollectorsAndTheRefinery)
{
    const vector3 resource(10.0f, 20.0f, 30.0f);
    const vector3 east(1.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        DropOffClearance clearance;
        float distance;
    };
    // Every row contains the first row's 340. The first flag adds 110, which is 50 x 2 + 10 of its
    // row, and the second flag adds 70, so all together make 340 + 110 + 70 = 520. The first row
    // carries 500 where the others have 50, to show that this field is ignored while its flag is
    // false.
    const Case cases[] = {
        {"the resource alone", {40.0f, false, 500.0f, 2.0f, 10.0f, false, 70.0f}, 340.0f},
        {"with a collector", {40.0f, true, 50.0f, 2.0f, 10.0f, false, 70.0f}, 450.0f},
        {"with the refinery's ship", {40.0f, false, 50.0f, 2.0f, 10.0f, true, 70.0f}, 410.0f},
        {"all of them", {40.0f, true, 50.0f, 2.0f, 10.0f, true, 70.0f}, 520.0f},
    };
    for (const Case& c : cases) {
        // The direction lies along x, so the whole clearance must show up in x, while y and z stay
        // those of the resource.
        const vector3 p = DropOffPoint(resource, east, c.clearance);
        EXPECT_FLOAT_EQ(p.x, resource.x + c.distance) << c.name;
        EXPECT_FLOAT_EQ(p.y, resource.y) << c.name;
        EXPECT_FLOAT_EQ(p.z, resource.z) << c.name;
    }
}

TEST(LegacyCpuDecisions, AnIdleRefineryIsHaltedUnlessItsCommandIsAlreadyOneOfRest)
{
    struct Case {
        int32_t command;
        bool halted;
    };
    // The values that are left alone do not form a range: their neighbours 5, 7, 9, 20 and 22 are
    // halted, so a comparison by range in place of the exact values would fail here.
    const Case cases[] = {{0, false}, {6, false}, {8, false}, {21, false}, {1, true},
                          {5, true},  {7, true},  {9, true},  {20, true},  {22, true}};
    for (const Case& c : cases)
        EXPECT_EQ(HaltIdleRefinery(c.command), c.halted) << "command " << c.command;
}

TEST(LegacyCpuDecisions, ARemovalTakesTheBlobsWithAnActiveCollectorSlotInsideItsSphere)
{
    const vector3 centre(1000.0f, 0.0f, -500.0f);
    // The offset is 300 up and 400 along z, so the height has to count: measured horizontally the
    // slot would be 400 away, and the last check, with a radius of 499, would find it.
    const vector3 inside(1000.0f, 300.0f, -900.0f);  // 500 from the centre
    const vector3 outside(1000.0f, 0.0f, 100.0f);    // 600 from it
    struct Case {
        const char* name;
        std::vector<CollectorSlot> slots;
        bool removed;
    };
    // One active slot within reach is enough, and the search must go on past a slot outside, as
    // the first row has it. Inactive slots are ignored even at the right distance, and a distance
    // equal to the radius counts as inside.
    const Case cases[] = {
        {"an active slot inside", {{outside, true}, {inside, true}}, true},
        {"on the sphere's edge", {{vector3(1000.0f, 0.0f, 0.0f), true}}, true},
        {"only an empty rock's slots inside", {{inside, false}, {inside, false}, {outside, true}}, false},
        {"every slot outside", {{outside, true}}, false},
        {"no slot: a rock without latch points", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotsReachSphere(c.slots, centre, 500.0f), c.removed) << c.name;
    EXPECT_FALSE(SlotsReachSphere({{inside, true}}, centre, 499.0f)) << "just short of it";
}

TEST(LegacyCpuDecisions, RefineriesAreOrderedSlowestFirstAndThoseWithoutShipsLast)
{
    // The result holds indices into the speeds, not the speeds themselves. -1 marks a refinery
    // without ships; a plain ascending sort would put those first, so they need their own rule.
    // Here 100, 150, 200 and 300 give 2, 5, 3, 0.
    const std::vector<size_t> order = RefineryOrder({300.0f, -1.0f, 100.0f, 200.0f, -1.0f, 150.0f});
    // An assertion and not an expectation, because the next lines read up to order[5].
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(std::vector<size_t>(order.begin(), order.begin() + 4), (std::vector<size_t>{2, 5, 3, 0}));
    // The two entries without ships compare equal, so either order between them is accepted.
    EXPECT_TRUE((order[4] == 1 && order[5] == 4) || (order[4] == 4 && order[5] == 1));
    EXPECT_TRUE(RefineryOrder({}).empty());
}

// These helpers fill the structs by position. For an attacker that is id, class, can capture,
// already capturing, field ship, already guarding; swapping two of the flags would still compile
// and quietly change the cases.
Attacker Plain(uint32_t id, int32_t cpuClass = 0) { return Attacker{id, cpuClass, false, false, false, false}; }
Attacker Capturer(uint32_t id, bool capturing = false) { return Attacker{id, 0, true, capturing, false, false}; }
Attacker Field(uint32_t id, bool guarding = false) { return Attacker{id, 0, false, false, true, guarding}; }
// By position: id, repairing, capturable, free latch points, distance, listed part. A part of 0
// means none is listed, so such a target adds nothing to the plan's subsystems.
Target Ship(uint32_t id) { return Target{id, false, false, 0, 0.0f, 0}; }
Target Capturable(uint32_t id, uint32_t free, float distance) { return Target{id, false, true, free, distance, 0}; }
Target WithPart(uint32_t id, uint32_t part) { return Target{id, false, false, 0, 0.0f, part}; }
Target Repairing(uint32_t id) { return Target{id, true, false, 0, 0.0f, 0}; }

TEST(LegacyCpuDecisions, TheSpecialAttackSplitsItsSquadronsByWhatTheyCanDo)
{
    using Ids = std::vector<uint32_t>;
    // The id lists are compared element by element, so their order is part of what is expected. A
    // squadron can stand in two lists, since guarded ones also attack, or in none, when it is
    // already capturing or guarding.
    struct Case {
        const char* name;
        std::vector<Attacker> attackers;
        std::vector<Target> targets;
        bool attackSubSystems;
        Ids repairHunters, repairTargets;
        std::vector<std::pair<uint32_t, Ids>> captures;
        Ids fieldShips, guarded, subSystemAttackers, subSystems, plain;
    };
    // In the capture row target 61 is nearest but has no free point and is skipped. Target 63 at
    // 300 takes capturers 1 and 3, target 60 at 500 takes 4, and 5 is left over. Leftover
    // capturers, and a pair of subsystem attackers that finds no part, go behind the plain
    // attackers, hence {2, 5} and {2, 1, 3}; class 21 with nothing to repair keeps its place,
    // hence {1, 2}.
    const Case cases[] = {
        {"a lone subsystem attacker joins the plain attack",
         {Plain(1), Plain(2, kSubSystemAttackerClass)}, {WithPart(50, 500)}, true,
         {}, {}, {}, {}, {}, {}, {}, {1, 2}},
        {"two subsystem attackers take the targets' listed parts",
         {Plain(1, kSubSystemAttackerClass), Plain(2), Plain(3, kSubSystemAttackerClass)},
         {WithPart(50, 500), Ship(51), WithPart(52, 520)}, true,
         {}, {}, {}, {}, {}, {1, 3}, {500, 520}, {2}},
        {"no listed part: they join the plain attack",
         {Plain(1, kSubSystemAttackerClass), Plain(2), Plain(3, kSubSystemAttackerClass)}, {Ship(50)}, true,
         {}, {}, {}, {}, {}, {}, {}, {2, 1, 3}},
        {"subsystems not asked for: class 19 is a plain attacker",
         {Plain(1, kSubSystemAttackerClass), Plain(3, kSubSystemAttackerClass)}, {WithPart(50, 500)}, false,
         {}, {}, {}, {}, {}, {}, {}, {1, 3}},
        {"capturers fill the nearest targets' free latch points; the rest attack",
         {Capturer(1), Plain(2), Capturer(3), Capturer(4), Capturer(5)},
         {Capturable(60, 1, 500.0f), Capturable(61, 0, 100.0f), Ship(62), Capturable(63, 2, 300.0f)}, false,
         {}, {}, {{63, {1, 3}}, {60, {4}}}, {}, {}, {}, {}, {2, 5}},
        {"no target can be captured: the capturers attack",
         {Capturer(1), Plain(2)}, {Ship(60)}, false,
         {}, {}, {}, {}, {}, {}, {}, {2, 1}},
        {"a capturer already capturing gets no order",
         {Capturer(1, true), Plain(2)}, {Capturable(60, 3, 10.0f)}, false,
         {}, {}, {}, {}, {}, {}, {}, {2}},
        {"field ships guard the others; one already guarding gets no order",
         {Field(1), Field(2, true), Plain(3), Capturer(4)}, {Ship(60)}, false,
         {}, {}, {}, {1}, {3, 4}, {}, {}, {3, 4}},
        {"only guarding field ships: nobody guards",
         {Field(2, true), Plain(3)}, {Ship(60)}, false,
         {}, {}, {}, {}, {}, {}, {}, {3}},
        {"class 21 hunts the repairing targets",
         {Plain(1, kRepairHunterClass), Plain(2), Plain(3, kRepairHunterClass)}, {Ship(60), Repairing(61)}, false,
         {1, 3}, {61}, {}, {}, {}, {}, {}, {2}},
        {"nothing repairing: class 21 attacks plainly",
         {Plain(1, kRepairHunterClass), Plain(2)}, {Ship(60)}, false,
         {}, {}, {}, {}, {}, {}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanSpecialAttack(c.attackers, c.targets, c.attackSubSystems);
        EXPECT_EQ(plan.repairHunters, c.repairHunters);
        EXPECT_EQ(plan.repairTargets, c.repairTargets);
        // The captures are flattened into pairs so that they can be compared with the table's and
        // printed on failure.
        std::vector<std::pair<uint32_t, Ids>> captures;
        for (const Capture& capture : plan.captures)
            captures.emplace_back(capture.target, capture.capturers);
        EXPECT_EQ(captures, c.captures);
        EXPECT_EQ(plan.fieldShips, c.fieldShips);
        EXPECT_EQ(plan.guarded, c.guarded);
        EXPECT_EQ(plan.subSystemAttackers, c.subSystemAttackers);
        EXPECT_EQ(plan.subSystems, c.subSystems);
        EXPECT_EQ(plan.plain, c.plain);
    }
}

TEST(LegacyCpuDecisions, EffectiveValuesCountWhatTheOtherSidesCountersLeave)
{
    struct Case {
        const char* name;
        Values x, y;
        int32_t value;
    };
    // The first three numbers are class values, the fourth cannot be countered, and the last three
    // are the counters to each class. The second row gives (10 - 4) + (4 - 0) + 0 + 3 = 13: the
    // third class, 5 against 10, stops at zero instead of eating into the others.
    const Case cases[] = {
        {"no counters", {10, 4, 5, 3, 0, 0, 0}, {}, 22},
        {"counters take away per class", {10, 4, 5, 3, 0, 0, 0}, {0, 0, 0, 0, 4, 0, 10}, 13},
        {"a counter beyond the value leaves nothing", {10, 4, 5, 3, 0, 0, 0}, {0, 0, 0, 0, 40, 40, 40}, 3},
        {"X's own counters do not count", {0, 0, 0, 0, 9, 9, 9}, {1, 1, 1, 1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectiveValue(c.x, c.y), c.value) << c.name;
}

TEST(LegacyCpuDecisions, AGroupTooWeakWaitsOrRetreatsUntilItHasTheForcedSize)
{
    // These values use just the fourth number, which counters do not touch, so each effective
    // value is the number written here.
    const Values strong{0, 0, 0, 100, 0, 0, 0};
    const Values weak{0, 0, 0, 10, 0, 0, 0};
    const Values threat{0, 0, 0, 50, 0, 0, 0};
    // 0.9 x 1.0 x 50 = 45: 45 is not below 45.
    const Values even{0, 0, 0, 45, 0, 0, 0};
    const Values justShort{0, 0, 0, 44, 0, 0, 0};
    struct Case {
        const char* name;
        Values ready, coming;
        float modifier;
        size_t size;
        uint32_t force;
        Engage step;
    };
    // Help is judged on its own and not added to the ready group: in the "one short" row 44 + 10
    // would clear the 45 needed, yet the step is Retreat. Reaching the forced size overrides both
    // strength tests. With a modifier of 0.2 the bar drops to 0.9 x 0.2 x 50 = 9, which 10 clears.
    const Case cases[] = {
        {"strong enough", strong, weak, 1.0f, 2, 13, Engage::Now},
        {"too weak, help coming", weak, strong, 1.0f, 2, 13, Engage::Wait},
        {"too weak and so is the help", weak, weak, 1.0f, 2, 13, Engage::Retreat},
        {"too weak but the forced size", weak, weak, 1.0f, 13, 13, Engage::Now},
        {"too weak beyond the forced size", weak, weak, 1.0f, 14, 13, Engage::Now},
        {"exactly at the scaled threat", even, weak, 1.0f, 2, 13, Engage::Now},
        {"one short of it", justShort, weak, 1.0f, 2, 13, Engage::Retreat},
        {"a smaller modifier makes it strong enough", weak, weak, 0.2f, 2, 13, Engage::Now},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadyToEngage(c.ready, threat, c.coming, c.modifier, c.size, c.force), c.step) << c.name;
}

TEST(LegacyCpuDecisions, TooWeakToEngageScalesTheThreatWithTheProductsInTheirOrder)
{
    struct Case {
        const char* name;
        Values ours, theirs;
        float modifier;
        bool tooWeak;
    };
    // In the countered row our 40 loses 30 and with the 10 makes 20, below 0.9 x 50 = 45, though
    // the uncountered 50 would engage. In the last row our counters cancel the threat's 40, so 20
    // faces 0.9 x 10 = 9.
    const Case cases[] = {
        {"even values at 1.0: 45 of 50 is not below 45", {0, 0, 0, 45, 0, 0, 0}, {0, 0, 0, 50, 0, 0, 0}, 1.0f, false},
        {"one short", {0, 0, 0, 44, 0, 0, 0}, {0, 0, 0, 50, 0, 0, 0}, 1.0f, true},
        // 0.9 x 0.02 first, then x 1500, is 26 (1500 x 0.02 x 0.9 would be 27): 26 engages.
        {"the product order decides the last unit", {0, 0, 0, 26, 0, 0, 0}, {0, 0, 0, 1500, 0, 0, 0}, 0.02f, false},
        {"below it", {0, 0, 0, 25, 0, 0, 0}, {0, 0, 0, 1500, 0, 0, 0}, 0.02f, true},
        // The threat's counters take from our class values, ours from its.
        {"countered fighters", {40, 0, 0, 10, 0, 0, 0}, {0, 0, 0, 50, 30, 0, 0}, 1.0f, true},
        {"our counters lower the threat", {0, 0, 0, 20, 0, 0, 40}, {0, 0, 40, 10, 0, 0, 0}, 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooWeakToEngage(c.ours, c.theirs, c.modifier), c.tooWeak) << c.name;
}

TEST(LegacyCpuDecisions, TheLastElementTakesAFreedPlaceAndIsExaminedNext)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        std::vector<int> visits, left;
    };
    // In the first row 2 is removed and 5 moves into its place, so 5 is examined before 3; then 4,
    // by now the last, is removed. The index must stay put after a removal, or the element moved
    // in would be skipped. Each element is examined once, and the survivors do not keep their old
    // order.
    const Case cases[] = {
        {"even ones go", {1, 2, 3, 4, 5}, {1, 2, 5, 3, 4}, {1, 5, 3}},
        {"the last goes", {1, 3, 4}, {1, 3, 4}, {1, 3}},
        {"every one goes", {2, 4, 6}, {2, 6, 4}, {}},
        {"none goes", {1, 3}, {1, 3}, {1, 3}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The walk edits the list in place, so it works on a copy of the constant case.
        std::vector<int> list = c.list;
        std::vector<int> visits;
        // The predicate records each value as it is asked about, which makes the order of the walk
        // visible; returning true removes the element.
        RemoveMovingLastIntoPlace(list, [&visits](int value) {
            visits.push_back(value);
            return value % 2 == 0;
        });
        EXPECT_EQ(visits, c.visits) << c.name;
        EXPECT_EQ(list, c.left) << c.name;
    }
}

}  // namespace
