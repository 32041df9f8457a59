#include "Source/Engine/EntRigidBody.h"

#include <cstdio>
#include <cstdlib>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

constexpr SaveData EntRigidBody::s_rows[5] = {
    SaveRow::Pointer<RigidBody>("m_rigidBody", QV_SAVE_OFFSET(EntRigidBody, m_rigidBody), 1, SDF_Determ),
    SaveRow::Kind("m_latchedObjectID", QV_SAVE_OFFSET(EntRigidBody, m_latchedObjectID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_bLatched", QV_SAVE_OFFSET(EntRigidBody, m_bLatched), 1, 1, SDF_Determ),
    // The tick's orientation matrix is taken once and kept for the rest of the tick, even after the
    // physics step has turned the body: the obstacles gathered at the end of the tick read the kept
    // one. A game saved between ticks carries it with the frame it was taken in, so that the
    // restored game gathers them alike; on the next frame it is taken afresh as always. (A save
    // without these members leaves the cache invalid.)
    SaveRow::Plain("cacheFrame", QV_SAVE_OFFSET(EntRigidBody, cacheFrame), 4, 1, SDF_Determ),
    SaveRow::Plain("cachedCoordSys", QV_SAVE_OFFSET(EntRigidBody, cachedCoordSys), 4, 9, SDF_Determ),
};

bool EntRigidBody::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<EntRigidBody::s_rows>(data, *this, "EntRigidBody", this, type) && Ent::save(data, type);
}

bool EntRigidBody::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntRigidBody", this, s_rows) && Ent::restore(data);
}

void EntRigidBody::postRestore(SaveGameData* data)
{
    // The saved orientation cache stays as it was saved: rebuilding the object's volumes reads the
    // orientation, and must not take a fresh matrix into the cache for the saved frame.
    const matrix3 cached = cachedCoordSys;
    const int32_t frame = cacheFrame;
    Ent::postRestore(data);
    cachedCoordSys = cached;
    cacheFrame = frame;
}

bool EntRigidBody::update(float dt)
{
    // A moved body re-sorts its proxies in the broad phase: their entries there lie far apart,
    // so they are asked for together before the body's own state is read.
    if (collisionProxy != nullptr)
        collisionProxy->Warm();
    if (avoidanceProxy != nullptr)
        avoidanceProxy->Warm();
    if (m_rigidBody != nullptr && m_rigidBody->hasMoved())
        changedPosition();
    if (m_bLatched) {
        invalidateOrientationCache();
        if (m_rigidBody != nullptr && !m_rigidBody->m_simulationEnabled && m_latchedObjectID.getEntPtr() == nullptr)
            unSetLatched();
    }
    return Ent::update(dt);
}

vector3 EntRigidBody::getLastStepMotion() const
{
    if (m_rigidBody == nullptr || !m_rigidBody->hasStepped())
        return vector3::zero;
    return m_rigidBody->getPosition() - m_rigidBody->previous().position;
}

bool EntRigidBody::passesFilter(SquadronFilterType type, const char* value, const char* value2)
{
    // A missing text reads as 0, as the C library reads an empty one.
    const int32_t number = value != nullptr ? std::atoi(value) : 0;
    const uint32_t bits = static_cast<uint32_t>(number);
    switch (type) {
    case SFT_PlayerOwner: {
        const EntWithMesh* mesh = getEntMeshPtr();
        return mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner()->m_playerIndex == number;
    }
    case SFT_ScriptFlagsSetAll:
        return (m_scriptingFlags & bits) == bits;
    case SFT_ScriptFlagsSetAny:
        return (m_scriptingFlags & bits) != 0;
    case SFT_ScriptFlagsUnset:
        return (m_scriptingFlags & bits) == 0;
    case SFT_NearPoint: {
        vector3 point;
        if (value == nullptr || std::sscanf(value, "%f,%f,%f", &point.x, &point.y, &point.z) != 3)
            return true;
        const float radius = value2 != nullptr ? static_cast<float>(std::atof(value2)) : 0.0f;
        const vector3 d = getPosition() - point;
        return d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius;
    }
    default:
        return false;
    }
}
