// The per-object render interpolation record: an object's last two simulated transforms, blended
// by the interpolator's fraction for drawing. Only drawing and placement write it; the simulation
// never reads it. Game thread only.
#pragma once

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class InterpolEntData : public Saveable {
public:
    explicit InterpolEntData(Ent* parent);

    void setParent(Ent* parent);
    void resetTransform(const vector3& position, const matrix3& orientation);
    // Takes the parent's newest transform after a simulation step and blends for drawing;
    // orientations are blended only for `orient` within 15000 units of the camera.
    void update(bool orient, float distanceSquared);

    const vector3& getInterpolPosition() const { return m_interpolPosition; }
    const vector3& getInterpolGeometricPosition() const { return m_interpolGeometricPosition; }
    const matrix3& getInterpolCoordSys() const { return m_interpolCoordSys; }
    const vector3& getNewPosition() const { return m_newPosition; }
    const vector3& getOldPosition() const { return m_oldPosition; }
    const quat& getOldCoordSys() const { return m_oldCoordSys; }
    const quat& getNewCoordSys() const { return m_newCoordSys; }
    float getGeometricRadius() const { return m_geometricRadius; }
    float getOldSimulationTime() const { return m_oldSimulationTime; }
    bool isBrandNew() const { return m_brandNew; }
    bool isCloseEnough() const { return m_bCloseEnough; }
    Ent* getParent() const { return m_parent; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "InterpolEntData"; }
    bool isDeterministic() const override { return false; }

    static constexpr float kBlendDistanceSquared = 225000000.0f;

private:
    friend struct InterpolEntDataSaveAccess;

    vector3 m_oldPosition;
    vector3 m_newPosition;
    vector3 m_interpolPosition;
    vector3 m_oldGeometricPosition;
    vector3 m_newGeometricPosition;
    vector3 m_interpolGeometricPosition;
    float m_geometricRadius = 0.0f;
    quat m_oldCoordSys = quat::identity;
    quat m_newCoordSys = quat::identity;
    matrix3 m_interpolCoordSys = matrix3::ident;
    Ent* m_parent = nullptr;
    float m_oldSimulationTime = -1.0f;
    bool m_bCloseEnough = false;
    bool m_brandNew = true;
};
