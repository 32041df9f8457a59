// The decisions the legacy computer player makes its own way, over plain descriptions of squadrons
// and targets: legacy squadrons fly several formations and may hold several ships of equal rank,
// so slots, drop-off points, special attacks and the engage test count differently from the
// current edition's. The resource manager, the special attack and the attack state describe what
// they see and act on the answers; nothing here sends an order or draws a random number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"

namespace CpuDecisions {

// Combat values of a set of squadrons: three class values, a total and the three counter values.
struct Values {
    int32_t fighter = 0;
    int32_t corvette = 0;
    int32_t frigate = 0;
    int32_t total = 0;
    int32_t antiFighter = 0;
    int32_t antiCorvette = 0;
    int32_t antiFrigate = 0;
};

// What X is worth against Y: X's total plus each class value that Y's counter value leaves over.
int32_t EffectiveValue(const Values& x, const Values& y);

// Whether X is too weak to engage Y: X's effective value against Y is below int(0.9 x the initial
// threat modifier x Y's effective value against X), the products taken in that order.
bool TooWeakToEngage(const Values& x, const Values& y, float initThreatModifier);

enum class Engage { Now, Wait, Retreat };
// Ready to engage: the squadrons ready now (`ready`) against the threat near the target; a group
// too weak waits for more squadrons (or retreats when even those on their way, `coming`, are too
// weak) until it has `forceSize` squadrons.
Engage ReadyToEngage(const Values& ready, const Values& threat, const Values& coming, float initThreatModifier,
                     size_t groupSize, uint32_t forceSize);

// A refinery squadron's collector slots: its collector paths (those marked for latching when
// there is one, else the others) times its ships times the tuned resourcers per path.
uint32_t CollectorSlots(uint32_t latchPaths, uint32_t otherPaths, uint32_t ships, float resourcersPerPath);

// Whether an idle refinery with no blob to go to is halted: not when its command is already one
// of rest (idle 0, launch 6, parade 8 or the second parade 21).
bool HaltIdleRefinery(int32_t commandType);

// The order of a blob's refineries: slowest formation first, those without ships last (the
// engine's sort, so every peer's order is the same). `speeds[i] < 0` marks a refinery with no ship.
std::vector<size_t> RefineryOrder(const std::vector<float>& speeds);

// The horizontal direction from the collectors' centre to the blob's first refinery, turned by
// (index x 360 / count) whole degrees about the vertical axis; (0, 0, 1) when there is no
// horizontal distance.
vector3 DropOffDirection(const vector3& centre, const vector3& firstRefinery, uint32_t index, uint32_t count);
// How far from the chosen busy resource the refinery stops.
struct DropOffClearance {
    float resourceRadius = 0.0f;  // bounding radius times the data's scale
    bool hasCollector = false;
    float collectorExtentX = 0.0f;  // the largest collector formation's extent in x
    float pathfindRadiusMultiplier = 0.0f;
    float pathfindRadiusAddition = 0.0f;
    bool hasShips = false;
    float refineryRadius = 0.0f;  // the first ship's bounding radius times the data's scale
};
vector3 DropOffPoint(const vector3& resource, const vector3& direction, const DropOffClearance& clearance);

// A resource blob's collector slots: one per harvest latch point of each resource, at the
// resource; a slot is active while its resource still holds something.
struct CollectorSlot {
    vector3 at;
    bool active = false;
};
// Whether a removal round `centre` takes the blob away: one of its active slots lies within
// `radius` of the centre (an empty rock, or one with no latch point, keeps nothing there).
bool SlotsReachSphere(const std::vector<CollectorSlot>& slots, const vector3& centre, float radius);

// One of the squadrons a special attack sends: what it can do and is doing.
struct Attacker {
    uint32_t id = 0;
    int32_t cpuClass = -1;
    bool canCapture = false;
    bool capturing = false;  // already has a capture command
    bool canField = false;   // can project a defense field
    bool guarding = false;   // already has a guard command
};
// One of its targets.
struct Target {
    uint32_t id = 0;
    bool repairing = false;
    // Capturable: capture values, an active capture manager, not disabled.
    bool capturable = false;
    uint32_t freeLatchPoints = 0;
    float distanceFromCapturers = 0.0f;
    // The target's first subsystem of a type worth attacking, 0 for none.
    uint32_t subSystemToAttack = 0;
};
struct Capture {
    uint32_t target = 0;
    std::vector<uint32_t> capturers;
};
// Who gets which order; every list in the attackers' order.
struct Plan {
    std::vector<uint32_t> repairHunters;  // class 21 on the repairing targets
    std::vector<uint32_t> repairTargets;
    std::vector<Capture> captures;
    std::vector<uint32_t> fieldShips;
    std::vector<uint32_t> guarded;  // what the field ships guard: those left before the subsystems
    std::vector<uint32_t> subSystemAttackers;
    std::vector<uint32_t> subSystems;
    std::vector<uint32_t> plain;  // the plain attack on every target
};
constexpr int32_t kRepairHunterClass = 21;
constexpr int32_t kSubSystemAttackerClass = 19;
Plan PlanSpecialAttack(const std::vector<Attacker>& attackers, const std::vector<Target>& targets,
                       bool attackSubSystems);

// Walks a list where an element may go (merged into another, dead): the last element takes the
// freed place and is examined next. `gone(element)` decides and disposes of it.
template <typename T, typename Gone>
void RemoveMovingLastIntoPlace(std::vector<T>& list, Gone gone)
{
    size_t i = 0;
    while (i < list.size()) {
        if (!gone(list[i])) {
            ++i;
            continue;
        }
        list[i] = list.back();
        list.pop_back();
    }
}

}  // namespace CpuDecisions
