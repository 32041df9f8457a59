/*
 * Steps a rigid body with linear and angular motion, runs its attached controllers, and saves and
 * restores it. Each step sums the outside and controller forces into the next state record,
 * integrates from the current record, then swaps the two. The state pointers and m_firstController
 * are caches of saved members, so code that changes the flag or the controller list must refresh
 * them.
 */
#include "Source/Engine/Physics/RigidBody.h"

#include <algorithm>
#include <array>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/Physics/RigidBodyController.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// What a restore reads before the body takes it over.
struct RigidBodySaved {
    RigidBodyState m_bodystates[2];
    bool m_currentIsZero = true;
    std::vector<RigidBodyController*> m_controllers;
    vector3 m_additionalVelocity;
    vector3 m_additionalAngularVelocity;
    bool m_linearDamping = false;
    bool m_angularDamping = false;
    vector3 m_force;
    vector3 m_torque;
};

typedef std::vector<RigidBodyController*> RigidBodyControllerList;
typedef std::array<SaveData, 9> RigidBodyRows;

}  // namespace

// Builds the rows for RigidBody and for RigidBodySaved from one list, so the two cannot drift
// apart. It stands outside the unnamed namespace because RigidBody names it as a friend to let it
// reach private members.
struct RigidBodySaveRows {
    // The chunk's members in their order, at the offsets of the class that holds them.
    template <class C>
    static constexpr RigidBodyRows MakeRows()
    {
        // A new saved member needs a field of the same name in both classes, a row here and a
        // larger count in RigidBodyRows.
        return {
            SaveRow::Plain("m_bodystates", QV_SAVE_OFFSET(C, m_bodystates), sizeof(RigidBodyState), 2, SDF_Determ),
            SaveRow::Plain("m_currentIsZero", QV_SAVE_OFFSET(C, m_currentIsZero), 1, 1, SDF_Determ),
            SaveRow::Pointers<RigidBodyControllerList>("m_controllers", QV_SAVE_OFFSET(C, m_controllers), SDT_VectorPtrs, SDF_Determ),
            SaveRow::Plain("m_additionalVelocity", QV_SAVE_OFFSET(C, m_additionalVelocity), 12, 1, SDF_Determ),
            SaveRow::Plain("m_additionalAngularVelocity", QV_SAVE_OFFSET(C, m_additionalAngularVelocity), 12, 1, SDF_Determ),
            SaveRow::Plain("m_linearDamping", QV_SAVE_OFFSET(C, m_linearDamping), 1, 1, SDF_Determ),
            SaveRow::Plain("m_angularDamping", QV_SAVE_OFFSET(C, m_angularDamping), 1, 1, SDF_Determ),
            // What collisions and other outside calls added after the tick's step waits here for
            // the next step: a game saved between the two must carry it. (A save without these
            // members restores them as zero.)
            SaveRow::Plain("m_force", QV_SAVE_OFFSET(C, m_force), 12, 1, SDF_Determ),
            SaveRow::Plain("m_torque", QV_SAVE_OFFSET(C, m_torque), 12, 1, SDF_Determ),
        };
    }

    static const RigidBodyRows rows;
    static const RigidBodyRows savedRows;
};

constexpr RigidBodyRows RigidBodySaveRows::rows = RigidBodySaveRows::MakeRows<RigidBody>();
constexpr RigidBodyRows RigidBodySaveRows::savedRows = RigidBodySaveRows::MakeRows<RigidBodySaved>();

RigidBody::RigidBody(const char*, bool link) : PhysicsObject(link)
{
    // The pointers have no initialisers of their own, and the getters and setters dereference them
    // unchecked.
    PointStates();
}

RigidBody::RigidBody(SaveGameData*) : PhysicsObject(true), m_stepped(true)
{
    PointStates();
}

RigidBody::~RigidBody() { removeAllControllers(); }

// With the flag true, record 0 is current and record 1 is next; with it false, the reverse.
void RigidBody::PointStates()
{
    m_currentState = &m_bodystates[m_currentIsZero ? 0 : 1];
    m_nextState = &m_bodystates[m_currentIsZero ? 1 : 0];
}

bool RigidBody::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<RigidBodySaveRows::rows>(data, *this, "RigidBody", this, type) && PhysicsObject::save(data, type);
}

bool RigidBody::restore(SaveGameData* data)
{
    RigidBodySaved saved;
    // A body that is not deterministic is left untouched by a deterministic restore, and that
    // counts as success.
    if (data->isDeterministic() && !isDeterministic())
        return true;
    if (!data->readChunks("RigidBody", &saved, RigidBodySaveRows::savedRows))
        return false;
    if (!PhysicsObject::restore(data))
        return false;
    m_bodystates[0] = saved.m_bodystates[0];
    m_bodystates[1] = saved.m_bodystates[1];
    m_currentIsZero = saved.m_currentIsZero;
    m_controllers = saved.m_controllers;
    // The cached first controller is not in the chunk, so it must follow the restored list. The
    // controller accumulators are not saved either, as each step zeroes them before use.
    NoteFirstController();
    m_additionalVelocity = saved.m_additionalVelocity;
    m_additionalAngularVelocity = saved.m_additionalAngularVelocity;
    m_linearDamping = saved.m_linearDamping;
    m_angularDamping = saved.m_angularDamping;
    m_force = saved.m_force;
    m_torque = saved.m_torque;
    PointStates();
    return true;
}

void RigidBody::setDamping(bool linear, bool angular)
{
    m_linearDamping = linear;
    m_angularDamping = angular;
}

// Position, orientation and the additional velocities stay, so an additional velocity already set
// still moves the body in its next step.
void RigidBody::stop()
{
    for (RigidBodyState& state : m_bodystates) {
        state.velocity = vector3::zero;
        state.angularVelocity = vector3::zero;
        state.force = vector3::zero;
        state.torque = vector3::zero;
    }
    m_controllerForce = vector3::zero;
    m_controllerTorque = vector3::zero;
}

// Makes the previous state equal to the current one, so hasMoved answers false until one of them
// changes.
void RigidBody::copyBodyStates() { *m_nextState = *m_currentState; }

void RigidBody::swapBodyStates()
{
    std::swap(m_currentState, m_nextState);
    // The flag must follow the swap, because a save stores the flag and not the pointers.
    m_currentIsZero = m_currentState == &m_bodystates[0];
}

// The controller must not be null. One added twice is listed twice and runs twice in a step.
void RigidBody::addController(RigidBodyController* controller)
{
    m_controllers.push_back(controller);
    NoteFirstController();
    controller->setRigidBody(this);
}

void RigidBody::removeController(RigidBodyController* controller)
{
    // Takes out every entry for this controller and keeps the others in order, which is the order
    // they run in.
    const auto end = std::remove(m_controllers.begin(), m_controllers.end(), controller);
    // A controller that is not in this list keeps its body pointer, which may name another body.
    if (end == m_controllers.end())
        return;
    m_controllers.erase(end, m_controllers.end());
    NoteFirstController();
    controller->setRigidBody(nullptr);
}

void RigidBody::removeAllControllers()
{
    for (RigidBodyController* controller : m_controllers) {
        if (controller != nullptr)
            controller->setRigidBody(nullptr);
    }
    m_controllers.clear();
    m_firstController = nullptr;
}

// With several controllers, stage 1 fetches the pointer array and stage 2 reads it to fetch the
// controllers themselves.
void RigidBody::warmForStep(int stage) const
{
    // A lone controller is reached from the body itself: nothing to fetch first.
    if (m_controllers.size() == 1) {
        if (stage == 2)
            Prefetch::Range(m_firstController, 12 * Prefetch::kLine);
        return;
    }
    if (stage == 1) {
        Prefetch::Range(m_controllers.data(), m_controllers.size() * sizeof(RigidBodyController*));
        return;
    }
    // A ship's controller spans a dozen lines; other controllers are smaller.
    for (const RigidBodyController* controller : m_controllers)
        Prefetch::Range(controller, 12 * Prefetch::kLine);
}

void RigidBody::simulateTimeStep(float dt)
{
    // While this is set, addForce and addTorque feed the controller sums. That is why the outside
    // sums can be cleared after the step without losing a controller's thrust.
    m_inSimulation = true;
    solveEuler(dt);
    swapBodyStates();
    m_inSimulation = false;
    m_stepped = true;
    m_force = vector3::zero;
    m_torque = vector3::zero;
}

void RigidBody::applyForcesAndTorques(float dt)
{
    RigidBodyState& next = *m_nextState;
    const RigidBodyState& now = *m_currentState;
    next.force = m_force;
    next.torque = m_torque;
    m_controllerForce = vector3::zero;
    m_controllerTorque = vector3::zero;
    // By index: a controller may detach others while it runs.
    for (size_t i = 0; i < m_controllers.size(); ++i) {
        // Both sources give the same pointer for entry 0, as long as each change to the list calls
        // NoteFirstController or resets the cache.
        RigidBodyController* controller = i == 0 ? m_firstController : m_controllers[i];
        if (controller != nullptr && controller->isControllingRigidBody())
            controller->applyForcesAndTorques(dt);
    }
    // Damping only while no controller thrusts.
    if (m_linearDamping && m_controllerForce == vector3::zero)
        m_controllerForce = m_controllerForce - 0.2f * now.velocity;
    // The test looks at the controller sum alone, so an outside torque does not suspend damping.
    // At 1 radian per second the damping torque is -0.2, and a step of 0.1 seconds leaves 0.98.
    if (m_angularDamping && m_controllerTorque == vector3::zero)
        m_controllerTorque = m_controllerTorque - 0.2f * now.angularVelocity;
    next.force = next.force + m_controllerForce;
    next.torque = next.torque + m_controllerTorque;
}

void RigidBody::solveEuler(float dt)
{
    // Must come first: it fills next.force and next.torque, which the lines below integrate.
    applyForcesAndTorques(dt);
    RigidBodyState& next = *m_nextState;
    const RigidBodyState& now = *m_currentState;
    next.velocity = now.velocity + next.force * dt;
    // The limit is on the squared speed, so speeds below about 0.032 become zero. From rest, an
    // acceleration of 0.3 over 0.1 seconds gives 0.03, which is dropped.
    if (next.velocity.lengthSquared() < 0.001f)
        next.velocity = vector3::zero;
    // The additional velocity shifts the position without entering the stored velocity. With
    // velocity 10, additional 5 and dt 0.1 the body moves 1.5 and its velocity stays 10.
    next.position = now.position + next.velocity * dt + m_additionalVelocity * dt;
    m_additionalVelocity = vector3::zero;
    next.angularVelocity = now.angularVelocity + next.torque * dt;
    if (next.angularVelocity.lengthSquared() < 1e-10f)
        next.angularVelocity = vector3::zero;
    const float h = dt * 0.5f;
    const quat& q = now.orientation;
    // Adds half of dt times q ⊗ (0, ω) for each angular velocity, both taken from the starting
    // orientation. From the identity, ω = (0, 0, 2) and dt 0.1 give (1, 0, 0, 0.1) before
    // normalising.
    next.orientation = physQuatAddScaled(physQuatAddScaled(q, h, physQuatTimesVector(q, next.angularVelocity)), h,
                                         physQuatTimesVector(q, m_additionalAngularVelocity));
    m_additionalAngularVelocity = vector3::zero;
    // The sum above is longer than one whenever the body turns, and physCoordSysFromQuat needs
    // unit length to give a rotation.
    next.orientation = physQuatNormalise(next.orientation);
}

namespace {

FixedSizeObjAllocator<RigidBody, 256>& RigidBodyPool() { return ClassPool<RigidBody, 256>("RigidBody"); }

}  // namespace

// The size is passed on because a derived class inherits this operator and may ask for more than
// sizeof(RigidBody).
void* RigidBody::operator new(size_t size) { return TakeSlot<RigidBody>(RigidBodyPool(), size); }

// The destructor is virtual, so deleting through a base pointer still arrives here with the size
// of the real object.
void RigidBody::operator delete(void* slot, size_t size) { GiveSlot<RigidBody>(RigidBodyPool(), slot, size); }
