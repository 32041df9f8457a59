// A resource's drift controller, which both editions' resources own (Resource_controller.cpp).
#pragma once

#include <cstdint>

#include "Source/Engine/Physics/RigidBodyController.h"

class ResourceStatic;

// Slows a drifting resource: above its speed limits it is braked in proportion to its velocity,
// so it keeps drifting slowly below them.
class ResourceController : public RigidBodyController {
public:
    ResourceController() = default;
    explicit ResourceController(SaveGameData* data) : RigidBodyController(data) {}

    // "ResourceController": the four values; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ResourceController"; }
    bool isDeterministic() const override { return true; }
    void applyForcesAndTorques(float dt) override;

    float m_maxVelocity = 0.0f;
    float m_maxAngularVelocity = 0.0f;
    float m_linearFriction = 0.2f;
    float m_angularFriction = 0.2f;

private:
    static const SaveData s_rows[4];
};

// A new resource's controller: the type's limits (the defaults without a type), attached to the
// body (when there is one), whose damping goes off. The resource owns it.
ResourceController* AttachResourceController(RigidBody* body, const ResourceStatic* type);
