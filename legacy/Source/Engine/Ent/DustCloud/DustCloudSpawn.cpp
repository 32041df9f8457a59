// A dust cloud spawned: kept with the salvage spawns until the legacy environment makes clouds.
#include "Source/Engine/Ent/DustCloud/DustCloud.h"

DustCloud* DustCloud::Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rotationDegrees, float radius)
{
    ResourceSpawnCall call;
    call.function = "DustCloud::Spawn";
    call.name = groupName != nullptr ? groupName : "";
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.velocity = velocity;
    call.colour = colour;
    call.angle = rotationDegrees;
    call.size = radius;
    resourceSpawnCalls().push_back(call);
    return nullptr;
}
