// What a gun, a shot or a missile aims at: an object (held by id, so a dead target simply yields no
// object), a point and a surface normal fixed in that object's frame (so the aim point moves and
// turns with it), and a world position used for range and falloff distances. A small value type,
// copied freely; `zero` is the empty record guns fire blindly at. Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Weapon;

struct WeaponTargetInfo : public Saveable {
    WeaponTargetInfo() = default;
    // With an object: its id and the three vectors; without: no object and all vectors zero.
    WeaponTargetInfo(Ent* object, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget);
    WeaponTargetInfo(const WeaponTargetInfo& other) = default;
    WeaponTargetInfo& operator=(const WeaponTargetInfo& other) = default;

    // Takes the object's id (or releases it when there is none); the vectors are copied either way,
    // so a cleared record may still carry a range target point.
    void reset(Ent* object, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget);
    // The target's object when it is alive, else null.
    Ent* getObject() const { return m_entID.getAliveEntPtr(); }
    bool hasTargetObject() const { return getObject() != nullptr; }

    // The aim point in world space (zero without a live object).
    vector3 getWSTargetPosition() const;
    // The surface normal in world space, no translation (zero without a live object).
    vector3 getWSTargetNormal() const;
    // The lead point for a shot of `speed` fired from `from` (two refinements, the target point's
    // own velocity including the target's turn; the shooter's motion is not part of it). Zero
    // without a live object. `speed` must not be 0.
    vector3 getWSTargetPositionPredicted(const vector3& from, float speed) const;
    // The aim point as `weapon` sees it: the lead point from the gun when it leads, else the plain
    // aim point.
    vector3 getWSTargetPosition(const Weapon& weapon) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "WeaponTargetInfo"; }
    bool isDeterministic() const override { return true; }

    EntID m_entID;
    vector3 m_localPoint;
    vector3 m_localNormal;
    vector3 m_rangeTarget;

    static const WeaponTargetInfo zero;
};
