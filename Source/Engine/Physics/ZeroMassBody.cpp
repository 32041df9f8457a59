/*
 * Moves a body at constant velocity and spin by alternating between two state records: a step
 * reads the current one, writes the other, then swaps the two pointers, so the state before the
 * step stays readable. m_currentIsZero says which record is current; it is saved in place of the
 * pointers, which PointStates derives from it again. A restore reads into a staging struct first.
 * Memory for the bodies comes from one shared pool.
 */
#include "Source/Engine/Physics/ZeroMassBody.h"

#include <algorithm>
#include <new>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

FixedSizeObjAllocator<ZeroMassBody, 1000>& ZeroMassPool()
{
    static FixedSizeObjAllocator<ZeroMassBody, 1000> pool("ZeroMassBody");
    return pool;
}

// Staging area of a restore: the body's own records are overwritten only after its chunk and the
// PhysicsObject part have both been read.
struct ZeroMassBodySaved {
    ZeroMassBodyState m_bodystates[2];
    bool m_currentIsZero = true;
};

const SaveData kSavedRows[] = {
    SaveRow::Plain("m_bodystates", QV_SAVE_OFFSET(ZeroMassBodySaved, m_bodystates), sizeof(ZeroMassBodyState), 2,
                   SDF_Determ),
    SaveRow::Plain("m_currentIsZero", QV_SAVE_OFFSET(ZeroMassBodySaved, m_currentIsZero), 1, 1, SDF_Determ),
};

}  // namespace

// Stands outside the anonymous namespace because ZeroMassBody names it as a friend, which lets the
// rows take offsets of private members.
struct ZeroMassBodySaveRows {
    static const SaveData rows[2];
};

// Must agree with kSavedRows in names, sizes and counts, since that table reads what this one
// writes; only the struct the offsets refer to differs.
constexpr SaveData ZeroMassBodySaveRows::rows[2] = {
    SaveRow::Plain("m_bodystates", QV_SAVE_OFFSET(ZeroMassBody, m_bodystates), sizeof(ZeroMassBodyState), 2, SDF_Determ),
    SaveRow::Plain("m_currentIsZero", QV_SAVE_OFFSET(ZeroMassBody, m_currentIsZero), 1, 1, SDF_Determ),
};

// Because this is noexcept, a null from the pool makes the new expression skip the constructor and
// yield null.
void* ZeroMassBody::operator new(size_t) noexcept { return ZeroMassPool().allocate(); }

void ZeroMassBody::operator delete(void* slot) noexcept { ZeroMassPool().release(slot); }

uint32_t ZeroMassBody::poolInUse() { return ZeroMassPool().inUse(); }

uint32_t ZeroMassBody::poolBlocks() { return ZeroMassPool().blockCount(); }

ZeroMassBody::ZeroMassBody(bool link) : PhysicsObject(link) { PointStates(); }

ZeroMassBody::ZeroMassBody(SaveGameData*) : PhysicsObject(true) { PointStates(); }

void ZeroMassBody::PointStates()
{
    m_currentState = &m_bodystates[m_currentIsZero ? 0 : 1];
    m_nextState = &m_bodystates[m_currentIsZero ? 1 : 0];
}

bool ZeroMassBody::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<ZeroMassBodySaveRows::rows>(data, *this, "ZeroMassBody", this, type) &&
           PhysicsObject::save(data, type);
}

bool ZeroMassBody::restore(SaveGameData* data)
{
    ZeroMassBodySaved saved;
    // The chunks are read in the order save writes them, this class first and then the base.
    if (!data->readChunksOf(*this, "ZeroMassBody", &saved, kSavedRows) || !PhysicsObject::restore(data))
        return false;
    m_bodystates[0] = saved.m_bodystates[0];
    m_bodystates[1] = saved.m_bodystates[1];
    m_currentIsZero = saved.m_currentIsZero;
    PointStates();
    return true;
}

void ZeroMassBody::setPosition(const vector3& position)
{
    m_bodystates[0].position = position;
    m_bodystates[1].position = position;
}

void ZeroMassBody::setOrientation(const quat& orientation)
{
    m_bodystates[0].orientation = orientation;
    m_bodystates[1].orientation = orientation;
}

void ZeroMassBody::setVelocity(const vector3& velocity)
{
    m_bodystates[0].velocity = velocity;
    m_bodystates[1].velocity = velocity;
}

void ZeroMassBody::setAngularVelocity(const vector3& velocity)
{
    m_bodystates[0].angularVelocity = velocity;
    m_bodystates[1].angularVelocity = velocity;
}

void ZeroMassBody::simulateTimeStep(float dt)
{
    m_inSimulation = true;
    ZeroMassBodyState& next = *m_nextState;
    const ZeroMassBodyState& now = *m_currentState;
    next.velocity = now.velocity;
    next.position = now.position + next.velocity * dt;
    next.angularVelocity = now.angularVelocity;
    // First-order step: half of dt times orientation times spin is added. This lengthens the
    // quaternion, so it is normalised: from identity with spin 2 about one axis and dt 0.1, the
    // added part is 0.1 and the length about 1.005.
    next.orientation = physQuatNormalise(
        physQuatAddScaled(now.orientation, dt * 0.5f, physQuatTimesVector(now.orientation, next.angularVelocity)));
    std::swap(m_currentState, m_nextState);
    // The flag must follow the swap, or a save would name the wrong record as current.
    m_currentIsZero = m_currentState == &m_bodystates[0];
    m_inSimulation = false;
}
