// The tactics' retaliation table, read at the script layer's start-up; the legacy tactics script is
// not read yet, so the table keeps its defaults (0 aggressive, 1 defensive, 3 passive: what the
// tactics script gives when it sets nothing) and the start-up goes on. Tests set the levels.
#include "Source/Engine/SquadronTactics.h"

namespace {

constexpr int32_t kDefaultLevels[3] = {0, 1, 3};
int32_t g_levels[3] = {kDefaultLevels[0], kDefaultLevels[1], kDefaultLevels[2]};

bool InTable(int32_t tactics) { return tactics >= AGGRESSIVE && tactics <= PASSIVE; }

}  // namespace

// stand-in: qv_weapons_prevel
bool tacticsInit() { return true; }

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
