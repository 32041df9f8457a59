// The legacy rigid-body object: an object carried by a physics rigid body (through EntWithMesh:
// ships, subsystems, missiles, resources). Its transform, latch and members are both editions'
// (EntRigidBody_common.inl, EntRigidBody_body.cpp); the legacy form has no filters, no last-step
// sweep, a post-restore that takes the orientation afresh and slots of its own that pass to Ent's.
// Its update moves the proxies with a moved body; a latched object reads its orientation afresh
// each tick and is let go once its carrier is gone while its body is off. The legacy game never
// holds the orientation cache.
//
// The object owns its body from construction (or restore) until RemoveFromSimulation or
// destruction and registers it with the physics engine meanwhile. A latched object is carried by
// another one with its own body switched off. Game thread only.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/Physics/RigidBody.h"

struct SaveData;

class EntRigidBody : public Ent {
public:
    EntRigidBody(EntType type, const char* name, bool saveable);
    EntRigidBody(EntType type, SaveGameData* data);
    ~EntRigidBody() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Ent's, then the orientation is taken afresh at its next reading.
    void postRestore() override;
    const char* saveToken() const override { return "EntRigidBody"; }
    void reloadStats() override { Ent::reloadStats(); }
    vector3 getVelocityOfBSPosition(const vector3& bodyPoint) const override
    {
        return Ent::getVelocityOfBSPosition(bodyPoint);
    }
    void resetTransform(const vector3& position, const matrix3& orientation) override { setTransform(position, orientation); }
    // The frame the kept orientation was taken in; -1 when it is to be taken afresh.
    int32_t getOrientationCacheFrame() const { return cacheFrame; }

#include "Source/Engine/EntRigidBody_common.inl"

private:
    static const SaveData s_rows[3];
};
