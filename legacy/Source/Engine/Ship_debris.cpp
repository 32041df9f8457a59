// What a destroyed legacy ship leaves: the salvage pieces and dust clouds its type's lists name,
// placed in the ship's frame with random offsets of the death effects' stream (3).
#include <string>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Platform/CmdLine.h"

namespace {

float DebrisDraw() { return randomStreams != nullptr ? randomUnit(randomStreams->stream(3).hashRandom()) : 0.0f; }

// A random offset of size `size`: a direction of three draws (each 2u - 0.5), normalised (none
// becomes +z), times a fourth draw times the size. Drawn whatever the size.
vector3 RandomOffset(float size)
{
    const float x = 2.0f * DebrisDraw() - 0.5f;
    const float y = 2.0f * DebrisDraw() - 0.5f;
    const float z = 2.0f * DebrisDraw() - 0.5f;
    vector3 direction(x, y, z);
    if (direction.lengthSquared() == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction.normalize();
    return direction * (DebrisDraw() * size);
}

// A vector given in the ship's frame, in the world's axes.
vector3 InFrame(const matrix3& frame, float x, float y, float z)
{
    return frame.GetRow(0) * x + frame.GetRow(1) * y + frame.GetRow(2) * z;
}

}  // namespace

void Ship::spawnDebris()
{
    spawnSalvage();
    // Dust clouds only for a whole resource unit carried or more.
    if (m_resources.Raw() > 1023)
        spawnDustClouds();
}

void Ship::spawnSalvage()
{
    const ShipStatic* type = m_shipStatic;
    if (type == nullptr)
        return;
    float sum = 0.0f;
    for (const ShipStatic::spawnSalvage& record : type->salvageToSpawn)
        sum += static_cast<float>(record.count) * record.percentage;
    if (sum == 0.0f)
        return;
    const vector3 position = getPosition();
    const matrix3 frame = getCoordSys();
    const vector3 velocity = getVelocity();
    const vector3 spin = getAngularVelocity();
    for (const ShipStatic::spawnSalvage& record : type->salvageToSpawn) {
        // Pieces worth more than twice the share are the option's alone.
        if (record.percentage > 2.0f && !CmdLine::Exist("bunny"))
            continue;
        const int32_t value = static_cast<int32_t>(static_cast<float>(type->buildCost) * record.percentage *
                                                   ControllerTuning::salvageSpawnPercentage() / sum);
        for (uint32_t piece = 0; piece < record.count; ++piece) {
            const vector3 at =
                position + InFrame(frame, record.posX, record.posY, record.posZ) + RandomOffset(record.posRandom);
            const vector3 turn = RandomOffset(record.rotRandom);
            matrix3 rotation;
            rotation.MakeRotateXYZ(record.rotX + turn.x, record.rotY + turn.y, record.rotZ + turn.z);
            const vector3 drift =
                velocity + InFrame(frame, record.velX, record.velY, record.velZ) + RandomOffset(record.velRandom);
            const vector3 angular =
                spin + vector3(record.angVelX, record.angVelY, record.angVelZ) + RandomOffset(record.angVelRandom);
            SpawnSalvage(record.name.c_str(), at, drift, rotation * frame, angular, value, false, false);
        }
    }
}

void Ship::spawnDustClouds()
{
    const ShipStatic* type = m_shipStatic;
    if (type == nullptr)
        return;
    const std::string group = std::to_string(getEntID().getNumberPartOfID());
    const vector3 position = getPosition();
    const matrix3 frame = getCoordSys();
    const vector3 velocity = getVelocity();
    for (const ShipStatic::spawnDustCloud& record : type->dustCloudsToSpawn) {
        for (uint32_t cloud = 0; cloud < record.count; ++cloud) {
            const vector3 at =
                position + InFrame(frame, record.posX, record.posY, record.posZ) + RandomOffset(record.posRandom);
            const float rotation = record.rot + DebrisDraw() * record.rotRandom;
            const vector3 drift =
                velocity + InFrame(frame, record.velX, record.velY, record.velZ) + RandomOffset(record.velRandom);
            const float radius = record.size + DebrisDraw() * record.sizeRandom;
            DustCloud::Spawn(group.c_str(), record.name.c_str(), at, drift,
                             vector4(record.r, record.g, record.b, record.a), rotation, radius);
        }
    }
}
