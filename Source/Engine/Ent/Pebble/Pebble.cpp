#include "Source/Engine/Ent/Pebble/Pebble.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_players
Pebble* SpawnPebble(const char*, const vector3&)
{
    StandIn::record("SpawnPebble");
    return nullptr;
}
