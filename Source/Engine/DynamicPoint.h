// A target point that commands hand to formations and flight controllers: a fixed position, a
// point on an object, where one object will meet another, or a point that follows a squadron.
// Everything it refers to is held by id, so a point stays valid (keeping its last answers) when
// its object dies, and can be saved. Answers are computed at most once per simulation frame.
//
// A point lives inside its owner; game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Squadron;

class DynamicPoint : public Saveable {
public:
    enum Kind : int32_t { Fixed = 0, SpaceObject = 1, Intercept = 2, SquadronPoint = 3 };

    DynamicPoint() = default;
    DynamicPoint(const DynamicPoint& other) : Saveable() { copyFrom(other); }
    DynamicPoint& operator=(const DynamicPoint& other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }

    void UseVector(const vector3& p);
    void UseSpaceObject(const Ent* object);
    // The object's position plus an offset in world space (it does not turn with the object).
    void UseSpaceObjectAtWorldOffset(const Ent* object, const vector3& offset);
    void UseInterceptPoint(const Ent* pursuer, const Ent* target);
    void UseSquadron(const Squadron* squadron);
    void UseDynamicPosition(const DynamicPoint& other) { *this = other; }

    const vector3& getPosition() const;
    const matrix3& getMatrix() const;
    const vector3& getVelocity() const;
    // This moment's answers computed afresh, whatever was cached this frame (the caches stay as
    // they are); where nothing can be computed (the object gone), the last cached answer.
    vector3 freshPosition() const;
    matrix3 freshMatrix() const;
    vector3 freshVelocity() const;
    Squadron* getSquadron() const;
    vector3 getCorePosition() const;
    // A point on an object with an orient action (a null point): its action and settle; -1 and 0
    // otherwise.
    int32_t getOrientAction() const;
    float getOrientSettle() const;
    // Same target: every saved member equal (floats by equality).
    bool compare(const DynamicPoint& other) const;
    // The caches are recomputed at the next query.
    void invalidate() { m_positionFrame = m_orientationFrame = m_velocityFrame = -1; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "DynamicPoint"; }
    bool isDeterministic() const override { return true; }

    vector3 m_Position;
    vector3 m_Offset;
    bool m_OffsetInBodySpace = true;
    matrix3 m_orientation = matrix3::ident;
    vector3 m_velocity;
    EntID m_EntID;
    EntID m_EntIDForTracking;
    bool m_forceZeroVelocity = false;
    int32_t m_Type = Fixed;
    uint32_t m_squadronID = 0;

private:
    friend struct DynamicPointSaveAccess;
    void copyFrom(const DynamicPoint& other);
    // The answer from the members, written to `out`; `out` is left as it is where nothing can be
    // computed.
    void computePosition(vector3& out) const;
    void computeMatrix(matrix3& out) const;
    void computeVelocity(vector3& out) const;
    // The lead ship of the squadron the point follows, or null.
    Ent* squadronLeadShip() const;
    // An object point's position (the object plus the offset) and whether the point's orientation
    // turns with the object: each edition's rule.
    vector3 objectPosition(const Ent& object) const;
    bool turnsWithObject(const Ent& object) const;

    mutable vector3 m_cachedPosition;
    mutable int64_t m_positionFrame = -1;
    mutable matrix3 m_cachedOrientation = matrix3::ident;
    mutable int64_t m_orientationFrame = -1;
    mutable vector3 m_cachedVelocity;
    mutable int64_t m_velocityFrame = -1;
};
