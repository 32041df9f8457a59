// A resource's drift controller: its four limits saved, the braking above them, and its making for
// a new resource. Both editions build it over their own ResourceStatic.h.
#include <cstdint>

#include "Source/Engine/Ent/Resource/ResourceController.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// Each row ties a saved name to a four-byte float's offset. A further saved field needs a row here
// and a larger array size in the class.
constexpr SaveData ResourceController::s_rows[4] = {
    SaveRow::Plain("m_maxVelocity", QV_SAVE_OFFSET(ResourceController, m_maxVelocity), 4, 1, SDF_Determ),
    SaveRow::Plain("m_maxAngularVelocity", QV_SAVE_OFFSET(ResourceController, m_maxAngularVelocity), 4, 1, SDF_Determ),
    SaveRow::Plain("m_linearFriction", QV_SAVE_OFFSET(ResourceController, m_linearFriction), 4, 1, SDF_Determ),
    SaveRow::Plain("m_angularFriction", QV_SAVE_OFFSET(ResourceController, m_angularFriction), 4, 1, SDF_Determ),
};

// Writes this class's chunk before the base's, the order in which restore reads them; a failure in
// the first skips the second.
bool ResourceController::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<ResourceController::s_rows>(data, *this, "ResourceController", this, type) && RigidBodyController::save(data, type);
}

bool ResourceController::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "ResourceController", this, s_rows) && RigidBodyController::restore(data);
}

void ResourceController::applyForcesAndTorques(float)
{
    if (m_rigidBody == nullptr)
        return;
    const vector3 velocity = m_rigidBody->getVelocity();
    // The limit only switches the brake on; the force uses the whole velocity, not the excess. At
    // speed 30 with limit 20 and friction 0.2 it is 6 against the motion, and at exactly 20 it is
    // zero.
    if (velocity.length() > m_maxVelocity)
        m_rigidBody->addForce(velocity * -m_linearFriction);
    const vector3 spin = m_rigidBody->getAngularVelocity();
    if (spin.length() > m_maxAngularVelocity)
        m_rigidBody->addTorque(spin * -m_angularFriction);
}

ResourceController* AttachResourceController(RigidBody* body, const ResourceStatic* type)
{
    auto* controller = new ResourceController();
    // Without a type the limits stay 0, so any movement is braked, with friction 0.2.
    if (type != nullptr) {
        controller->m_maxVelocity = type->maxVelocity;
        controller->m_maxAngularVelocity = type->maxAngularVelocity;
        controller->m_linearFriction = type->linearFriction;
        controller->m_angularFriction = type->angularFriction;
    }
    if (body != nullptr) {
        body->addController(controller);
        // Damping would also slow the body below the limits, where this controller leaves it
        // drifting.
        body->setDamping(false, false);
    }
    return controller;
}
