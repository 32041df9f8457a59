/*
 * Steps a body that has forces but no orientation, and saves and restores it. Two state records
 * take turns as current and next; m_currentIsZero is the saved truth about which is current, and
 * the two pointers are derived from it. A step fills the next record from the current one and then
 * swaps them.
 */
#include "Source/Engine/Physics/PointMass.h"

#include <algorithm>

#include "Source/Engine/SaveTable.h"

namespace {

typedef std::vector<PointMassController*> ControllerList;

}  // namespace

// Receives a restore before the body is touched. Its rows repeat the names, sizes and order of
// PointMass::s_rows with this struct's own offsets, so a change to one table needs the same change
// in the other.
struct PointMassSaved {
    float m_massInv = 0.1f;
    PointMassState m_bodystates[2];
    bool m_currentIsZero = true;
    ControllerList m_controllers;

    static const SaveData rows[4];
};

const SaveData PointMassSaved::rows[4] = {
    SaveRow::Plain("m_massInv", QV_SAVE_OFFSET(PointMassSaved, m_massInv), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bodystates", QV_SAVE_OFFSET(PointMassSaved, m_bodystates), sizeof(PointMassState), 2, SDF_Determ),
    SaveRow::Plain("m_currentIsZero", QV_SAVE_OFFSET(PointMassSaved, m_currentIsZero), 1, 1, SDF_Determ),
    SaveRow::Pointers<ControllerList>("m_controllers", QV_SAVE_OFFSET(PointMassSaved, m_controllers), SDT_VectorPtrs,
                                      SDF_Determ),
};

constexpr SaveData PointMass::s_rows[4] = {
    SaveRow::Plain("m_massInv", QV_SAVE_OFFSET(PointMass, m_massInv), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bodystates", QV_SAVE_OFFSET(PointMass, m_bodystates), sizeof(PointMassState), 2, SDF_Determ),
    SaveRow::Plain("m_currentIsZero", QV_SAVE_OFFSET(PointMass, m_currentIsZero), 1, 1, SDF_Determ),
    SaveRow::Pointers<ControllerList>("m_controllers", QV_SAVE_OFFSET(PointMass, m_controllers), SDT_VectorPtrs,
                                      SDF_Determ),
};

PointMass::PointMass(SaveGameData*) : PhysicsObject(true) { PointStates(); }

// Controllers are not deleted here, only told that their point mass is gone, so none keeps a
// pointer to it.
PointMass::~PointMass() { removeAllControllers(); }

void PointMass::PointStates()
{
    m_currentState = &m_bodystates[m_currentIsZero ? 0 : 1];
    m_nextState = &m_bodystates[m_currentIsZero ? 1 : 0];
}

bool PointMass::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<PointMass::s_rows>(data, *this, "PointMass", this, type) && PhysicsObject::save(data, type);
}

bool PointMass::restore(SaveGameData* data)
{
    PointMassSaved saved;
    // Both this chunk and the base's must read well before the first member is assigned.
    if (!data->readChunksOf(*this, "PointMass", &saved, PointMassSaved::rows) || !PhysicsObject::restore(data))
        return false;
    m_massInv = saved.m_massInv;
    m_bodystates[0] = saved.m_bodystates[0];
    m_bodystates[1] = saved.m_bodystates[1];
    m_currentIsZero = saved.m_currentIsZero;
    m_controllers = saved.m_controllers;
    PointStates();
    return true;
}

void PointMass::addForce(const vector3& force)
{
    if (m_inSimulation)
        m_controllerForce += force;
    else
        m_force += force;
}

void PointMass::removeAllControllers()
{
    for (PointMassController* controller : m_controllers) {
        if (controller != nullptr)
            controller->setPointMass(nullptr);
    }
    m_controllers.clear();
}

void PointMass::simulateTimeStep(float dt)
{
    m_inSimulation = true;
    PointMassState& next = *m_nextState;
    const PointMassState& now = *m_currentState;
    next.force = m_force;
    m_controllerForce = vector3::zero;
    // Indexing with the size read again on each pass stays valid if a controller empties the list
    // from applyForces.
    for (size_t i = 0; i < m_controllers.size(); ++i) {
        PointMassController* controller = m_controllers[i];
        if (controller != nullptr && controller->isControllingPointMass())
            controller->applyForces(dt);
    }
    next.force = next.force + m_controllerForce;
    // The new velocity, not the old one, moves the position. From rest, a force of 10 with
    // m_massInv 0.1 and dt 0.5 gives velocity 0.5 and a move of 0.25.
    next.velocity = now.velocity + next.force * m_massInv * dt;
    next.position = now.position + next.velocity * dt;
    std::swap(m_currentState, m_nextState);
    m_currentIsZero = m_currentState == &m_bodystates[0];
    m_inSimulation = false;
    // Clearing this loses nothing that controllers added during the step, since addForce sent that
    // to m_controllerForce.
    m_force = vector3::zero;
}
