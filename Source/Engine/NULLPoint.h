// The null point: a volume that is no region, a substitute target of strike groups. It holds a
// transform and a velocity, has an orientation action and contains nothing. Game thread only.
#pragma once

#include "Source/Engine/Volume.h"

class NULLPoint : public Volume {
public:
    NULLPoint();
    explicit NULLPoint(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "NULLPoint"; }
    bool Inside(const vector3&) const override { return false; }
    bool hasOrientAction() const override { return true; }
    float getOrientSettle() const override { return m_orientSettle; }
    vector3 getVelocity() const override { return m_velocity; }
    void setVelocity(const vector3& velocity) override { m_velocity = velocity; }
    void setAll(const vector3& position, const matrix3& orientation, const vector3& velocity);

    int32_t m_orientAction = -1;
    float m_orientSettle = 0.0f;
    vector3 m_velocity;

protected:
    bool IntersectSegment(const vector3&, const vector3&, int&, vector3*) const override { return false; }
};
