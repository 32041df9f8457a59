#include "Source/Engine/SquadronTactics.h"

namespace {

constexpr int32_t kDefaultLevels[3] = {0, 1, 3};
int32_t g_levels[3] = {kDefaultLevels[0], kDefaultLevels[1], kDefaultLevels[2]};

bool InTable(SquadronTactics tactics) { return tactics >= AGGRESSIVE && tactics <= PASSIVE; }

}  // namespace

int32_t getRetaliationLevelFor(SquadronTactics tactics) { return InTable(tactics) ? g_levels[tactics] : 3; }

void setRetaliationLevelFor(SquadronTactics tactics, int32_t level)
{
    if (InTable(tactics))
        g_levels[tactics] = level;
}

void resetRetaliationLevels()
{
    for (int32_t i = 0; i < 3; ++i)
        g_levels[i] = kDefaultLevels[i];
}
