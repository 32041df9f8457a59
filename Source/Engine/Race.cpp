#include "Source/Engine/Race.h"

#include <strings.h>

namespace {
// Placeholder names until the race list is read from the game data.
const char* const kRaceNames[] = {"Race1", "Race2", "Race3", "Race4", "Race5", "Race6", "Race7", "Race8"};
}  // namespace

const char* Race::GetRaceName(uint32_t race, const char* fallback)
{
    return race >= 1 && race <= 8 ? kRaceNames[race - 1] : fallback;
}

uint32_t Race::GetIdFromName(const char* name)
{
    for (uint32_t race = 1; name != nullptr && race <= 8; ++race) {
        if (strcasecmp(name, kRaceNames[race - 1]) == 0)
            return race;
    }
    return 0;
}

float Race::GetHyperspaceEffectTime(uint32_t) { return 0.0f; }
