// Objects driven by a zero-mass body (weapon fire): kinematic, no forces or collision response,
// and no health update of their own (no regeneration; exist time and last speed stay 0).
//
// The object owns its pooled ZeroMassBody from construction (or restore) until RemoveFromSimulation
// or destruction. When the pool cannot give a body (reported by the pool) the object has none: it
// stays at the origin and never moves. Game thread only.
#pragma once

#include "Source/Engine/Ent.h"

struct SaveData;

class ZeroMassBody;

class EntZeroMassBody : public Ent {
public:
    EntZeroMassBody(EntType type, const char* name, bool saveable);
    EntZeroMassBody(EntType type, SaveGameData* data);
    ~EntZeroMassBody() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Ent's, then the orientation is due afresh.
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "EntZeroMassBody"; }
    bool isDeterministic() const override { return true; }
    // Follows a moved or turned body (bounding volumes and proxies); returns false.
    bool update(float dt) override;

    vector3 getPosition() const override;
    vector3 getVelocity() const override;
    vector3 getAngularVelocity() const override;
    quat getCoordSysQuat() const override;
    vector3 getOldPosition() const override;
    vector3 getOldVelocity() const override;
    vector3 getOldAngularVelocity() const override;
    quat getOldCoordSysQuat() const override;
    // From the body's quaternion: at every call in this edition, once a universe frame in the
    // legacy one (EntZeroMassBody_orientation.cpp).
    matrix3 getCoordSys() const override;
    void setPosition(const vector3& position) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& velocity) override;
    bool isMoving() const override { return getVelocity() != vector3::zero; }
    bool isRotating() const override { return getAngularVelocity() != vector3::zero; }
    void RemoveFromSimulation() override;

    void RemoveAllSimData();
    ZeroMassBody* getZeroMassBody() const { return m_zeroMassBody; }

protected:
    ZeroMassBody* m_zeroMassBody = nullptr;
    mutable matrix3 coordSys = matrix3::ident;
    // The universe frame coordSys was taken in, -1 when it is due afresh (read by the legacy
    // edition only).
    mutable int32_t cacheFrame = -1;

private:
    static const SaveData s_rows[1];
};
