// The scripts' hidden arrangement of the pebbles, as both editions' levels can ask for it
// (Pebble_distribute.cpp): enabled only by the guard value; then, with at least 98 pebbles awake,
// the first 97 in the universe's order move to the picture's positions.
#pragma once

#include <cstdint>

constexpr int32_t kPebbleDistributionGuard = 4096;
void EnablePebbleDistribution(int32_t guard);
bool pebbleDistributionEnabled();
void DistributePebbles();
// The picture's positions (z as stored; the arrangement negates it).
extern const float kPebblePositions[97][3];
