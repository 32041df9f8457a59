// Objects driven by a physics rigid body: formations and, through EntWithMesh, ships, subsystems,
// missiles and resources.
//
// The object owns its RigidBody from construction (or restore) until RemoveFromSimulation or
// destruction, and registers it with the physics engine meanwhile. Its orientation matrix is
// computed from the body's quaternion at most once per universe frame (and again after an
// orientation setter). A latched object is carried by another object (the carrier's latch manager
// moves it) and its own body is switched off; the latch ends by itself once the carrier is gone.
// What both editions' rigid-body objects declare alike is in EntRigidBody_common.inl. Game thread
// only.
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
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "EntRigidBody"; }
    bool isDeterministic() const override { return true; }

    // None before the body's first step: its previous record still holds the origin, not a place
    // the object has been.
    vector3 getLastStepMotion() const override;
    bool passesFilter(SquadronFilterType type, const char* value, const char* value2) override;

    // While one lives, reading an orientation fills no cache. The orientation is kept once a frame
    // from its first reading, so a reading that only some peers make (the local player's order
    // feedback, inside a frame before the physics step) would change what the simulation reads
    // later in that frame.
    class HoldCacheFills {
    public:
        HoldCacheFills() : m_was(s_cacheFillsHeld) { s_cacheFillsHeld = true; }
        ~HoldCacheFills() { s_cacheFillsHeld = m_was; }
        HoldCacheFills(const HoldCacheFills&) = delete;
        HoldCacheFills& operator=(const HoldCacheFills&) = delete;

    private:
        bool m_was;
    };

#include "Source/Engine/EntRigidBody_common.inl"

private:
    static const SaveData s_rows[5];
};
