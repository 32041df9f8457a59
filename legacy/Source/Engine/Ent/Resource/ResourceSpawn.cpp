// The spawns of salvage (and of dust clouds, DustCloudSpawn.cpp) kept in order until the legacy
// environment makes them.
#include "Source/Engine/Ent/Resource/Resource.h"

std::vector<ResourceSpawnCall>& resourceSpawnCalls()
{
    static std::vector<ResourceSpawnCall> calls;
    return calls;
}

Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp)
{
    ResourceSpawnCall call;
    call.function = "SpawnSalvage";
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.velocity = velocity;
    call.orientation = orientation;
    call.angularVelocity = angularVelocity;
    call.amount = amount;
    call.flag1 = amountIsPercent;
    call.flag2 = canBeToppedUp;
    resourceSpawnCalls().push_back(call);
    return nullptr;
}
