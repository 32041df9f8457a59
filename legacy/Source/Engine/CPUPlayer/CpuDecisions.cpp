/*
 * Answers the legacy computer player's combat and harvesting questions as functions whose results
 * depend on their arguments alone, with no state kept between calls. Combat values go through
 * EffectiveValue into TooWeakToEngage, which ReadyToEngage asks once or twice. DropOffDirection
 * yields a flat unit vector of the kind DropOffPoint scales outward from a resource.
 * PlanSpecialAttack keeps one shrinking list of unassigned attackers, so the order of its steps
 * decides who gets which job.
 */
#include "Source/Engine/CPUPlayer/CpuDecisions.h"

#include <cmath>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace CpuDecisions {

namespace {

// Stops at zero, so a counter larger than the class value never eats into the total.
int32_t LeftOver(int32_t value, int32_t counter) { return value > counter ? value - counter : 0; }

// int(0.9 x modifier x value), in that order of products.
int32_t EngageShare(int32_t value, float modifier) { return static_cast<int32_t>(0.9f * modifier * static_cast<float>(value)); }

}  // namespace

// The share is cut to an integer and the test is strict: against an effective 155 with modifier 1,
// 139.5 becomes 139, so 139 engages and 138 is too weak. Two zero values also engage.
bool TooWeakToEngage(const Values& ours, const Values& theirs, float modifier)
{
    return EffectiveValue(ours, theirs) < EngageShare(EffectiveValue(theirs, ours), modifier);
}

// With total 100 and fighter 50 against antiFighter 30, the result is 100 + 20 = 120.
int32_t EffectiveValue(const Values& x, const Values& y)
{
    return x.total + LeftOver(x.fighter, y.antiFighter) + LeftOver(x.corvette, y.antiCorvette) +
           LeftOver(x.frigate, y.antiFrigate);
}

Engage ReadyToEngage(const Values& ready, const Values& threat, const Values& coming, float initThreatModifier,
                     size_t groupSize, uint32_t forceSize)
{
    // Reaching forceSize overrides weakness, so a full group never waits or retreats.
    if (!TooWeakToEngage(ready, threat, initThreatModifier) || groupSize >= forceSize)
        return Engage::Now;
    // The squadrons in coming are judged alone here; ready is not added to them.
    return TooWeakToEngage(coming, threat, initThreatModifier) ? Engage::Retreat : Engage::Wait;
}

uint32_t CollectorSlots(uint32_t latchPaths, uint32_t otherPaths, uint32_t ships, float resourcersPerPath)
{
    // Latch paths replace the others instead of adding to them: 2 latch paths, 5 others, 3 ships
    // and 1.5 per path give 9 slots.
    const uint32_t paths = latchPaths > 0 ? latchPaths : otherPaths;
    const float slots = static_cast<float>(paths) * static_cast<float>(ships) * resourcersPerPath;
    // Converting a negative float to unsigned is undefined, so anything not above zero becomes 0.
    return slots > 0.0f ? static_cast<uint32_t>(slots) : 0;
}

bool HaltIdleRefinery(int32_t commandType)
{
    return commandType != 0 && commandType != 6 && commandType != 8 && commandType != 21;
}

// Returns indices into speeds, which itself stays unsorted: speeds 5, -1, 3 give the order 2, 0,
// 1.
std::vector<size_t> RefineryOrder(const std::vector<float>& speeds)
{
    std::vector<size_t> order(speeds.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Equal speeds compare as neither first, so their order comes from the sort algorithm itself;
    // another sort could order them differently.
    VRK::StdLib::Sort::sort(order.begin(), order.end(), [&speeds](size_t a, size_t b) {
        const bool shipsA = speeds[a] >= 0.0f;
        const bool shipsB = speeds[b] >= 0.0f;
        if (shipsA != shipsB)
            return shipsA;
        return shipsA && speeds[a] < speeds[b];
    });
    return order;
}

bool SlotsReachSphere(const std::vector<CollectorSlot>& slots, const vector3& centre, float radius)
{
    // Comparing squares avoids a root; a slot exactly on the sphere counts as inside.
    const float reachSq = radius * radius;
    for (const CollectorSlot& slot : slots) {
        const vector3 d = slot.at - centre;
        if (slot.active && d.x * d.x + d.y * d.y + d.z * d.z <= reachSq)
            return true;
    }
    return false;
}

vector3 DropOffDirection(const vector3& centre, const vector3& firstRefinery, uint32_t index, uint32_t count)
{
    float x = firstRefinery.x - centre.x;
    float z = firstRefinery.z - centre.z;
    const float length = std::sqrt(x * x + z * z);
    if (length > 0.0f) {
        x /= length;
        z /= length;
    } else {
        // Without horizontal distance there is nothing to normalise, and dividing by zero would
        // spoil the direction.
        x = 0.0f;
        z = 1.0f;
    }
    // Returns the unturned direction before the division by count below.
    if (count == 0)
        return vector3(x, 0.0f, z);
    // Whole degrees: four refineries sit a right angle apart, three at 120, seven at 51.
    const uint32_t degrees = index * 360u / count;
    const double turn = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(turn));
    const float s = static_cast<float>(std::sin(turn));
    // A quarter turn takes (0, 0, 1) to (1, 0, 0); the length stays 1, which DropOffPoint relies
    // on for its distance.
    return vector3(x * c + z * s, 0.0f, z * c - x * s);
}

vector3 DropOffPoint(const vector3& resource, const vector3& direction, const DropOffClearance& clearance)
{
    // Resource radius 50 gives 350; a collector extent of 40 with multiplier 1.5 and addition 10
    // makes it 420, and a refinery radius of 80 makes it 500.
    float distance = clearance.resourceRadius + 300.0f;
    if (clearance.hasCollector)
        distance += clearance.collectorExtentX * clearance.pathfindRadiusMultiplier + clearance.pathfindRadiusAddition;
    if (clearance.hasShips)
        distance += clearance.refineryRadius;
    return vector3(resource.x + direction.x * distance, resource.y + direction.y * distance,
                   resource.z + direction.z * distance);
}

Plan PlanSpecialAttack(const std::vector<Attacker>& attackers, const std::vector<Target>& targets,
                       bool attackSubSystems)
{
    Plan plan;
    std::vector<const Attacker*> remaining;
    for (const Attacker& a : attackers)
        remaining.push_back(&a);

    for (const Target& t : targets)
        if (t.repairing)
            plan.repairTargets.push_back(t.id);
    // Without a repairing target the hunters stay in the pool and can be given any later job.
    if (!plan.repairTargets.empty()) {
        std::vector<const Attacker*> kept;
        for (const Attacker* a : remaining)
            (a->cpuClass == kRepairHunterClass ? plan.repairHunters.push_back(a->id) : kept.push_back(a));
        remaining.swap(kept);
    }
    // Keeps both repair lists filled or both empty.
    if (plan.repairHunters.empty())
        plan.repairTargets.clear();

    std::vector<const Attacker*> capturers, fields, subAttackers, kept;
    // The first matching ability wins: an attacker able to capture and to project a field is
    // treated as a capturer.
    for (const Attacker* a : remaining) {
        if (a->canCapture) {
            // One already capturing gets no order at all.
            if (!a->capturing)
                capturers.push_back(a);
        } else if (a->canField) {
            fields.push_back(a);
        } else if (attackSubSystems && a->cpuClass == kSubSystemAttackerClass) {
            subAttackers.push_back(a);
        } else {
            kept.push_back(a);
        }
    }
    remaining.swap(kept);

    std::vector<const Target*> capturable;
    for (const Target& t : targets)
        if (t.capturable)
            capturable.push_back(&t);
    size_t next = 0;
    if (!capturable.empty()) {
        VRK::StdLib::Sort::sort(capturable.begin(), capturable.end(), [](const Target* a, const Target* b) {
            return a->distanceFromCapturers < b->distanceFromCapturers;
        });
        for (const Target* t : capturable) {
            Capture capture;
            capture.target = t->id;
            // With 5 capturers and targets having 2 and 4 free points, the nearer gets 2 and the
            // other the remaining 3.
            for (uint32_t n = 0; n < t->freeLatchPoints && next < capturers.size(); ++n)
                capture.capturers.push_back(capturers[next++]->id);
            if (!capture.capturers.empty())
                plan.captures.push_back(capture);
        }
    }
    // Capturers left without a point return to the pool, so they can be guarded and attack
    // plainly.
    for (; next < capturers.size(); ++next)
        remaining.push_back(capturers[next]);

    for (const Attacker* a : fields)
        if (!a->guarding)
            plan.fieldShips.push_back(a->id);
    if (!plan.fieldShips.empty())
        for (const Attacker* a : remaining)
            plan.guarded.push_back(a->id);

    // A lone subsystem attacker is not enough; it falls back to the plain attack below, as do all
    // of them when no target offers a subsystem.
    if (subAttackers.size() >= 2) {
        for (const Target& t : targets)
            if (t.subSystemToAttack != 0)
                plan.subSystems.push_back(t.subSystemToAttack);
    }
    if (!plan.subSystems.empty()) {
        for (const Attacker* a : subAttackers)
            plan.subSystemAttackers.push_back(a->id);
    } else {
        for (const Attacker* a : subAttackers)
            remaining.push_back(a);
    }

    for (const Attacker* a : remaining)
        plan.plain.push_back(a->id);
    return plan;
}

}  // namespace CpuDecisions
