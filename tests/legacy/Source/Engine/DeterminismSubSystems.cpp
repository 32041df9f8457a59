/*
 * Damages and rebuilds ship subsystems at three fixed ticks and prints what stands on each
 * hardpoint. Both entry points gather the living ships with hardpoints afresh on every call and
 * keep nothing between calls, so the tick alone selects the action. Without a universe both do
 * nothing.
 */
#include "tests/legacy/Source/Engine/DeterminismSubSystems.h"

#include <vector>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace {

// The ships with hardpoints, awake then asleep, in list order.
std::vector<Ship*> Carriers()
{
    // Copied out, so a strike that changes the universe's own lists leaves the caller's loop
    // intact.
    std::vector<Ship*> ships;
    for (const std::vector<Ent*>* list : {&universe->getAwakeEnts(), &universe->getSleepingEnts()}) {
        for (Ent* ent : *list) {
            Ship* ship = ent->getEntType() == EntType::Ship && !ent->isDead() ? static_cast<Ship*>(ent) : nullptr;
            if (ship != nullptr && ship->getHardPointManager().getNumberOfHardPoints() != 0)
                ships.push_back(ship);
        }
    }
    return ships;
}

// The damage is measured from the health left: at 80 health, a beyond of 25 deals 105, and 0 deals
// exactly 80. An index past the last hardpoint, or a hardpoint without a subsystem, is passed
// over.
void Strike(Ship* ship, size_t index, float beyond)
{
    const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
    SubSystem* subSystem = index < points.size() ? points[index]->getSubSystem() : nullptr;
    if (subSystem != nullptr)
        subSystem->takeDamage(subSystem->getCurrentHealth() + beyond, nullptr, 0, Ent::RD_Damage);
}

}  // namespace

namespace FixtureSubSystems {

void play(int tick)
{
    if (universe == nullptr)
        return;
    for (Ship* ship : Carriers()) {
        switch (tick) {
        case 60: Strike(ship, 0, 0.0f); break;
        case 90: Strike(ship, 1, 25.0f); break;
        case 120: {
            const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
            const HardPointStatic* first = points.empty() ? nullptr : points[0]->getStatic();
            // A default of 0 builds nothing.
            if (first != nullptr && first->m_defaultSubSystem != 0)
                ship->getHardPointManager().buildSubSystem(first->m_defaultSubSystem);
            break;
        }
        default: break;
        }
    }
}

void dump(std::FILE* out, int tick)
{
    if (universe == nullptr)
        return;
    for (Ship* ship : Carriers()) {
        const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            // An empty hardpoint still gets its line, and health is a hexadecimal float, so the
            // smallest difference between two runs shows.
            const SubSystem* subSystem = points[i]->getSubSystem();
            if (subSystem == nullptr)
                std::fprintf(out, "S %d %u %zu -\n", tick, ship->getID(), i);
            else
                std::fprintf(out, "S %d %u %zu %d %a\n", tick, ship->getID(), i, static_cast<int>(subSystem->getState()),
                             static_cast<double>(subSystem->getCurrentHealth()));
        }
    }
}

}  // namespace FixtureSubSystems
