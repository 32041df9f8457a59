#include "Source/Engine/Ent/Resource/Resource.h"

#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_players
bool Resource::update(float dt)
{
    StandIn::record("Resource::update", getID());
    EntWithMesh::update(dt);
    return true;
}

std::vector<ResourceSpawnCall>& resourceSpawnCalls()
{
    static std::vector<ResourceSpawnCall> calls;
    return calls;
}

namespace {

// The call's common part; the kinds add theirs.
ResourceSpawnCall MakeCall(const char* function, const char* type, const vector3& position, const vector3& velocity,
                           int32_t amount, bool flag1, bool flag2)
{
    ResourceSpawnCall call;
    call.function = function;
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.velocity = velocity;
    call.amount = amount;
    call.flag1 = flag1;
    call.flag2 = flag2;
    return call;
}

// stand-in: qv_players
void ReportSpawn(const ResourceSpawnCall& call)
{
    resourceSpawnCalls().push_back(call);
    StandIn::record(call.function.c_str(), static_cast<uint32_t>(call.amount));
}

void RecordSpawn(const char* function, const char* type, const vector3& position, const vector3& velocity,
                 const matrix3& orientation, const vector3& angles, int32_t amount, bool flag1, bool flag2)
{
    ResourceSpawnCall call = MakeCall(function, type, position, velocity, amount, flag1, flag2);
    call.orientation = orientation;
    call.angles = angles;
    ReportSpawn(call);
}

}  // namespace

void recordCloudSpawn(const char* function, const char* name, const char* type, const vector3& position,
                      const vector3& velocity, const vector4& colour, float angle, float size, int32_t amount,
                      bool flag1, bool flag2)
{
    ResourceSpawnCall call = MakeCall(function, type, position, velocity, amount, flag1, flag2);
    call.name = name != nullptr ? name : "";
    call.colour = colour;
    call.angle = angle;
    call.size = size;
    ReportSpawn(call);
}

// stand-in: qv_players
Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angles, int32_t amount, bool flag1, bool flag2)
{
    RecordSpawn("SpawnAsteroid", type, position, velocity, orientation, angles, amount, flag1, flag2);
    return nullptr;
}

// stand-in: qv_players
Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angles, int32_t amount, bool flag1, bool flag2)
{
    RecordSpawn("SpawnSalvage", type, position, velocity, orientation, angles, amount, flag1, flag2);
    return nullptr;
}

namespace {

template <class T>
T* FileResource(T* made, const vector3& position, const vector3& velocity, const matrix3& orientation)
{
    if (!made->hasValidID() || made->getStatic() == nullptr || universe == nullptr) {
        delete made;
        return nullptr;
    }
    made->setTransform(position, orientation);
    made->setVelocity(velocity);
    made->setRandomAngularVelocity(kResourceMaxRotationSpeed);
    made->getInterpolData().resetTransform(position, orientation);
    made->changedPosition();
    universe->addAwakeEnt(made);
    return made;
}

}  // namespace

Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t amount, bool flag1, bool flag2)
{
    RecordSpawn("SpawnAsteroidRandomRotationSpeed", type, position, velocity, orientation, vector3::zero, amount, flag1,
                flag2);
    return FileResource(new Asteroid(type), position, velocity, orientation);
}

Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t amount, bool flag)
{
    RecordSpawn("SpawnSalvageRandomRotationSpeed", type, position, velocity, orientation, vector3::zero, amount, flag,
                false);
    return FileResource(new Salvage(type), position, velocity, orientation);
}
