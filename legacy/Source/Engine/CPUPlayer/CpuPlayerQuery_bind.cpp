// The script's queries of this edition beyond the player counts and military values: none (no
// race, persona, rules or object-tag queries).
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"

void CpuPlayerQuery::BindOwnQueries(LuaConfig*) {}
