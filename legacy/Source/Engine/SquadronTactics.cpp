// The tactics' retaliation table, read at the script layer's start-up; the legacy squadrons'
// tactics are not built yet, so nothing is read and the start-up goes on.
#include "Source/Engine/SquadronTactics.h"

// stand-in: qv_weapons_prevel
bool tacticsInit() { return true; }
