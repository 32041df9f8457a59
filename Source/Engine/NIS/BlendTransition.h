// The blend objects of the camera transitions: a virtual camera between two ends, moved along
// x in [0, 1] by the transition's easing. Two nodes blend eye and look point, one node blends the
// position and the orientation (as a quaternion), the static one stays put; each blends the field
// of view. Both editions' transitions use them. Game thread only.
#pragma once

#include <memory>

#include "Source/Engine/NIS/NISGameCamera.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

// World to camera: a point p maps to (p - pos) * R.
matrix4 MakeCameraMatrix(const vector3& pos, const matrix3& R);

class BlendTransition {
public:
    virtual ~BlendTransition() = default;
    virtual void update(float x) = 0;
    virtual void getCamera(vector3& pos, matrix3& orient) = 0;
    float fovFrom = 0.0f;
    float fovTo = 0.0f;
    float fov = 0.0f;

protected:
    void blendFov(float x);
};

class TwoNodeBlendTransition : public BlendTransition {
public:
    void update(float x) override;
    void getCamera(vector3& pos, matrix3& orient) override;
    vector3 eyeFrom, eyeTo, lookFrom, lookTo, eye, look;
};

class OneNodeBlendTransition : public BlendTransition {
public:
    OneNodeBlendTransition(const vector3& posFrom, const matrix3& orientFrom, const vector3& posTo, const matrix3& orientTo);
    void setEnds(const vector3& posFrom, const matrix3& orientFrom, const vector3& posTo, const matrix3& orientTo);
    void update(float x) override;
    void getCamera(vector3& pos, matrix3& orient) override;
    // The quaternion (scalar first) of an orientation.
    static quat toQuat(const matrix3& m);
    vector3 positionFrom, positionTo;
    quat orientFrom, orientTo, orient;
    vector3 position, look;
};

class StaticBlendTransition : public BlendTransition {
public:
    void update(float x) override { blendFov(x); }
    void getCamera(vector3& pos, matrix3& orient) override;
    vector3 position, look;
};

// The blend of a way in, from the game camera to a cinematic eye (and its field of view): two nodes
// when the cinematic camera has a target, whose place is given, else one node turning from the game
// camera's orientation to eyeOrient.
std::unique_ptr<BlendTransition> makeBlendIn(const NISGameCamera& game, const vector3& eye, const matrix3& eyeOrient,
                                             float fov, const vector3* target);

// A fade's level (1 black) after e seconds of a fade to black over a, a hold of b and a clearing
// over c, lasting duration in all; 0 throughout when the whole lasts no time.
float fadeLevel(float e, float a, float b, float c, float duration);
