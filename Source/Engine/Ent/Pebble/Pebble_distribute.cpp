// The scripts' hidden arrangement of the pebbles, as both editions' levels can ask for it.
#include "Source/Engine/Ent/Pebble/Pebble.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"

namespace {

// Starts off, and nothing in this file clears it: once enabled, it stays enabled until the process
// ends.
bool s_distributionEnabled = false;

}  // namespace

// A wrong guard value is ignored; it does not switch an enabled arrangement off.
void EnablePebbleDistribution(int32_t guard)
{
    if (guard == kPebbleDistributionGuard)
        s_distributionEnabled = true;
}

bool pebbleDistributionEnabled() { return s_distributionEnabled; }

// Moves pebbles through their virtual setPosition, so the transform and the bounding sphere
// follow. Repeating the call with the same pebbles in the same order puts them on the same spots
// again.
void DistributePebbles()
{
    if (!s_distributionEnabled || universe == nullptr)
        return;
    const auto& pebbles = universe->getAwakeEntsOfType(EntType::Pebble);
    // Asks for one pebble more than it moves: with 97 awake nothing happens at all, with 98 the
    // first 97 move. It also keeps the indices below within the list.
    if (pebbles.size() < 98)
        return;
    // Row i goes to the pebble at index i, so the universe's order decides which pebble becomes
    // which dot. Those from index 97 on stay where they are.
    for (uint32_t i = 0; i < 97; ++i) {
        const float* row = kPebblePositions[i];
        // The sign of z is flipped here, not in the table: the first row (0, 0, 40) places its
        // pebble at (0, 0, -40). With y at 0 in all rows, the picture lies flat in one plane.
        pebbles[i]->setPosition(vector3(row[0], row[1], -row[2]));
    }
}

// A dot-matrix picture five dots high on a 10-unit grid, column by column.
const float kPebblePositions[97][3] = {
    {0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 10.0f},
    {10.0f, 0.0f, 40.0f}, {10.0f, 0.0f, 10.0f}, {20.0f, 0.0f, 40.0f}, {20.0f, 0.0f, 30.0f},
    {20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 40.0f}, {50.0f, 0.0f, 30.0f},
    {50.0f, 0.0f, 20.0f}, {50.0f, 0.0f, 10.0f}, {50.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f},
    {70.0f, 0.0f, 40.0f}, {70.0f, 0.0f, 30.0f}, {70.0f, 0.0f, 20.0f}, {70.0f, 0.0f, 10.0f},
    {70.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 40.0f}, {100.0f, 0.0f, 30.0f}, {100.0f, 0.0f, 20.0f},
    {100.0f, 0.0f, 10.0f}, {100.0f, 0.0f, 0.0f}, {110.0f, 0.0f, 40.0f}, {110.0f, 0.0f, 0.0f},
    {120.0f, 0.0f, 40.0f}, {120.0f, 0.0f, 30.0f}, {120.0f, 0.0f, 20.0f}, {120.0f, 0.0f, 10.0f},
    {120.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 40.0f}, {150.0f, 0.0f, 30.0f}, {150.0f, 0.0f, 20.0f},
    {150.0f, 0.0f, 10.0f}, {150.0f, 0.0f, 0.0f}, {160.0f, 0.0f, 40.0f}, {160.0f, 0.0f, 20.0f},
    {170.0f, 0.0f, 30.0f}, {170.0f, 0.0f, 10.0f}, {170.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 40.0f},
    {200.0f, 0.0f, 30.0f}, {200.0f, 0.0f, 20.0f}, {200.0f, 0.0f, 10.0f}, {210.0f, 0.0f, 0.0f},
    {220.0f, 0.0f, 40.0f}, {220.0f, 0.0f, 30.0f}, {220.0f, 0.0f, 20.0f}, {220.0f, 0.0f, 10.0f},
    {250.0f, 0.0f, 30.0f}, {250.0f, 0.0f, 20.0f}, {250.0f, 0.0f, 10.0f}, {250.0f, 0.0f, 0.0f},
    {260.0f, 0.0f, 40.0f}, {260.0f, 0.0f, 20.0f}, {270.0f, 0.0f, 30.0f}, {270.0f, 0.0f, 20.0f},
    {270.0f, 0.0f, 10.0f}, {270.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 40.0f}, {300.0f, 0.0f, 30.0f},
    {300.0f, 0.0f, 20.0f}, {300.0f, 0.0f, 10.0f}, {300.0f, 0.0f, 0.0f}, {310.0f, 0.0f, 30.0f},
    {310.0f, 0.0f, 20.0f}, {310.0f, 0.0f, 10.0f}, {320.0f, 0.0f, 40.0f}, {320.0f, 0.0f, 30.0f},
    {320.0f, 0.0f, 20.0f}, {320.0f, 0.0f, 10.0f}, {320.0f, 0.0f, 0.0f}, {350.0f, 0.0f, 40.0f},
    {350.0f, 0.0f, 30.0f}, {350.0f, 0.0f, 20.0f}, {350.0f, 0.0f, 10.0f}, {350.0f, 0.0f, 0.0f},
    {360.0f, 0.0f, 40.0f}, {360.0f, 0.0f, 20.0f}, {360.0f, 0.0f, 0.0f}, {370.0f, 0.0f, 40.0f},
    {370.0f, 0.0f, 0.0f}, {380.0f, 0.0f, 0.0f}, {390.0f, 0.0f, 0.0f}, {400.0f, 0.0f, 0.0f},
    {410.0f, 0.0f, 0.0f}, {420.0f, 0.0f, 0.0f}, {430.0f, 0.0f, 0.0f}, {440.0f, 0.0f, 0.0f},
    {450.0f, 0.0f, 0.0f}, {460.0f, 0.0f, 0.0f}, {470.0f, 0.0f, 0.0f}, {480.0f, 0.0f, 20.0f},
    {480.0f, 0.0f, 0.0f},
};
