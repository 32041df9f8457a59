// The legacy dust cloud as far as a dying ship spawns one: the spawn kept with the salvage's
// (resourceSpawnCalls), no cloud made yet. The clouds, their groups and charging come with the
// legacy environment. Game thread only.
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"

// stand-in: qv_players_prevel
class DustCloud {
public:
    // A cloud of the type in the group of that name at the position, drifting at the velocity, of
    // the colour, turned by rotationDegrees and of the radius. Kept as a spawn; null.
    static DustCloud* Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rotationDegrees, float radius);
};
