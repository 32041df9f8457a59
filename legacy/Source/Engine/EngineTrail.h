// The trail one engine nozzle leaves behind in this edition: frames laid every sampling step while
// the ship moves (or bulges, or turns away), dropped at the tail once older than the nozzle's
// linger time, and drawn with the camera as a camera-facing ribbon, or as a line strip when small
// on screen, faded by the distance of its box. Times are seconds of render time; positions world
// units. Presentation only (its random draws come from the trails' visual stream); game thread
// only.
#pragma once

#include <cfloat>

#include "Source/Engine/EngineTrailFrameList.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class EngineTrailStatic;
class EntWithMesh;
class RandomStream;

// The visual stream of trails (a fixed stream of its own when the game's streams do not exist).
RandomStream& engineTrailStream();
// Grows the box (low, high) to hold p.
void engineTrailExtendBounds(vector3& low, vector3& high, const vector3& p);
// The engine trail tuning's fade distances and far value (the defaults without a tuning), the
// total fade's start and end in order, the smaller first.
void engineTrailFadeTuning(float& nearFade, float& farFade, float& farValue, float& totalStart, float& totalEnd);

// A trail's on-screen size below which it is a line strip, and a ship's below which one ribbon
// stands for all its nozzles.
constexpr float kTrailTinyScreenSize = 0.0029296875f;

namespace EngineTrailUtil {
// Squared distance from a point to the box (0 inside); the box's closest point when asked.
float SqrDistance(const vector3& point, const vector3& minimum, const vector3& maximum, vector3* closest);
// The on-screen size of `size` at `depth` by the projection (row-major elements); the largest
// float at or behind the eye. The three middle values are not used.
float SimpleScreenSpaceSize(float depth, float size, float, float, float, const matrix4& projection);
}  // namespace EngineTrailUtil

// The distance fade of a trail whose box's centre lies `dist` from the camera, with the engine
// trail tuning: 1 to FarFadeValue between NearFadeDistance and FarFadeDistance, FarFadeValue to 0
// between TotalFadeStartDistance and TotalFadeEndDistance.
float trailDistanceFade(float dist);

class EngineTrail {
public:
#include "Source/Engine/EngineTrail_common.inl"

    // One sampling step: the ship's orientation (row-major; row 2 is its forward axis) and
    // position, the system's velocity, the nozzle in model space and the system's thrust.
    void update(float time, const matrix3& orientation, const vector3& position, const vector3& velocity,
                const vector3& nozzle, float thrust);

    // Distance fade, then a line or a ribbon. A live ship gives its nozzle (model space); an
    // orphan neither ship nor nozzle. mode: how many times the ribbon is drawn (0 draws nothing).
    void render(const Camera* camera, EntWithMesh* ship, const vector3* nozzle, unsigned long unused,
                float scrollSpeed, float alpha, unsigned long mode);
    void drawSimpleLine(float scale, const matrix3* orientation, const vector3* position, const vector3* nozzle,
                        float alpha, unsigned long mode);
    void drawRibbon(const Camera* camera, float scale, float scrollSpeed, const matrix3* orientation,
                    const vector3* position, const vector3* nozzle, unsigned long unused, float alpha,
                    unsigned long mode);

private:
    // Lays a head frame of width factor `weight` towards the old head.
    void add(float time, float weight, const vector3& direction, float distance, const matrix3& orientation,
             const vector3& position, const vector3& nozzle);
};
