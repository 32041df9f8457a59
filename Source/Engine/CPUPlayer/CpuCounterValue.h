// The combat counter values the computer player weighs squadrons by: what a set of squadrons is
// worth against fighters, corvettes and frigates, its total, and how well it counters each.
#pragma once

#include <cstdint>

class Squadron;

// The combat counter values of squadrons, in this order.
struct CounterValue {
    int32_t fighter = 0;
    int32_t corvette = 0;
    int32_t frigate = 0;
    int32_t neutral = 0;
    int32_t antiFighter = 0;
    int32_t antiCorvette = 0;
    int32_t antiFrigate = 0;
};

// Adds the counter values of the squadron's ship type, when it has a ship and is awake.
void CalcSquadronValue(const Squadron& squadron, CounterValue& values);
