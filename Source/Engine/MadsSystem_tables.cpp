// The related-state tables of the animation states, one list per state of the edition (its
// MADSTATE_Count): filled by the edition's binding from data:Scripts\MeshAnimation.lua.
#include <vector>

#include "Source/Engine/MadState.h"

namespace {

std::vector<int32_t> s_inclusives[MADSTATE_Count];
std::vector<int32_t> s_exclusives[MADSTATE_Count];
const std::vector<int32_t> s_noStates;

}  // namespace

namespace MadsSystem {

void ClearPairTables()
{
    for (int32_t s = 0; s < MADSTATE_Count; ++s) {
        s_inclusives[s].clear();
        s_exclusives[s].clear();
    }
}

void AddPair(bool inclusive, int32_t from, int32_t to)
{
    if (from >= 0 && from < MADSTATE_Count)
        (inclusive ? s_inclusives : s_exclusives)[from].push_back(to);
}

const std::vector<int32_t>& Inclusives(int32_t state)
{
    return state >= 0 && state < MADSTATE_Count ? s_inclusives[state] : s_noStates;
}

const std::vector<int32_t>& Exclusives(int32_t state)
{
    return state >= 0 && state < MADSTATE_Count ? s_exclusives[state] : s_noStates;
}

}  // namespace MadsSystem
