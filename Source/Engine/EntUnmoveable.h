// Objects that hold their own transform and never move by themselves: script volumes, waypoints
// and other fixed markers. No physics body, no velocity, no update of their own.
//
// The quaternion of the orientation is computed at most once per universe frame; the cache counts
// frame 0 as computed at creation, so an orientation set within a frame whose quaternion was
// already taken shows from the next frame. Game thread only.
#pragma once

#include "Source/Engine/Ent.h"

struct SaveData;

class EntUnmoveable : public Ent {
public:
    EntUnmoveable(EntType type, const char* name, bool saveable);
    EntUnmoveable(EntType type, SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "EntUnmoveable"; }
    bool isDeterministic() const override { return true; }

    // Nothing: no regeneration, exist time or speed.
    bool update(float) override { return false; }
    vector3 getPosition() const override { return m_position; }
    matrix3 getCoordSys() const override { return m_orientation; }
    quat getCoordSysQuat() const override;
    void setPosition(const vector3& position) override;
    void setCoordSys(const matrix3& orientation) override;
    void setCoordSys(const quat& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    bool isMoving() const override { return false; }
    bool isRotating() const override { return false; }

protected:
    vector3 m_position;
    matrix3 m_orientation = matrix3::ident;
    mutable quat m_cachedQuat = quat::identity;
    mutable uint32_t m_lastFrame = 0;

private:
    static const SaveData s_rows[4];
};
