// The per-object record the draw pass fills each frame: the root transform, distance, level of
// detail and camera of the frame, the alphas and fades the mesh is drawn with, the clip plane,
// the markers, the shadow parameters and the lights and beams that reach the object.
// Presentation only: nothing here feeds the simulation. Draw pass, game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class LightHandle;

namespace Collision {
class AABB;
class Sphere;
}  // namespace Collision

// One shadow slot of a drawn object: its tile in the shadow-map atlas (-3 off; -2 and -1 taking
// part, -2 dropped when it shares a tile with nobody; 0 and above a tile), its bounds in the
// slot's light space, their area, its place in the atlas (scale and offset) and its strength.
struct ShadowRenderWorkspace {
    static constexpr int32_t kOff = -3;
    static constexpr int32_t kAloneDropped = -2;
    static constexpr int32_t kCasting = -1;
    int32_t tile = kOff;
    vector3 boundsMin = vector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    vector3 boundsMax = vector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    float area = 0.0f;
    vector3 scale = vector3(0.0f, 0.0f, 0.0f);
    vector3 offset = vector3(0.0f, 0.0f, 0.0f);
    float strength = -1.0f;

    bool on() const { return tile >= kAloneDropped; }
    void turnOff()
    {
        tile = kOff;
        strength = -1.0f;
    }
    void resetBounds()
    {
        boundsMin = vector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
        boundsMax = vector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    }
};

struct MeshRenderWorkspace {
    static constexpr int kMaxLights = 16;
    static constexpr int kMaxBeams = 16;

    struct Marker {
        int32_t index = -1;
        float weight = 0.0f;
    };

    matrix4 rootTxfm;
    float distance = 0.0f;
    uint32_t lod = 0;
    uint32_t cameraMask = 0;
    uint8_t nearestCamera = 0;
    float alpha = 0.0f;
    float sepAlpha = 1.0f;
    float dieRatio = 1.0f;
    float cloakFade = 0.0f;
    vector4 clipPlane = vector4(0.0f, 0.0f, 0.0f, 10000.0f);
    float clipFade = -1.0f;
    Marker markers[2];
    // Shadows: which of the two kinds are cast, the bounds of the casters (empty: min above max),
    // the strength (1 near, fading to 0 far) and the projection scale.
    bool shadowKinds[2] = {false, false};
    vector4 shadowBoundsMin = vector4(3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 0.0f);
    vector4 shadowBoundsMax = vector4(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 0.0f);
    float shadowStrength = 0.0f;
    float shadowProjectionScale = 0.0f;
    // The ship pass's fields: the object's depth (the sort key of its translucent records), the
    // sub-views that see it (bit i: sub-view i), its fade (times alpha: what its surfaces get),
    // the two material values passed to the shaders (the second, above 0, turns back-face culling
    // off), its life values, its scar records this frame, its other decals, its shadow factor
    // (the projection scale: below 0.0125 it casts nothing) and its two shadow slots (from
    // ShadowSetup's kinds and strength). drawOrder numbers the objects in the pass's order.
    float depth = 0.0f;
    uint32_t subviewMask = 0;
    float fade = 1.0f;
    float material[2] = {0.0f, 0.0f};
    float life[2] = {1.0f, 1.0f};
    int32_t firstScar = -1;
    int32_t scarCount = 0;
    int32_t otherDecals = 0;
    float shadowFactor = 0.0f;
    ShadowRenderWorkspace shadows[2];
    uint32_t drawOrder = 0;
    int32_t lightCount = 0;
    int32_t beamCount = 0;
    float entries[kMaxLights + kMaxBeams][12] = {};

    // Empties the lights and beams, then stores the lights (at most 16) as three vector4 each:
    // position with the first attenuation value, colour x intensity with the second, specular
    // colour (or the colour, when that one is black) x intensity with the third. A light
    // without attenuation stores 1, 0, 0; a stale handle stores nothing.
    void StoreLights(const LightHandle* handles, int count);
    // Shadows fade out between camera distances 7500 and 10750; mode 0 turns them off, mode 1
    // casts only the second kind. Type 0 casts the first kind, 1 the second, 2 both.
    void ShadowSetup(int mode, float distance, float scale, int type);
    // Stores after the lights the beams that reach the object. A beam is the record the effects'
    // beam lights write, four vector4: the lit part's start (3) and length, its unit direction (3)
    // and inverse width, its light colour (3) and curve, its end (3) and width (the radius here);
    // the first three go to the entry. Taken when the point of its segment nearest the sphere's
    // centre is within the two radii and its ends are not both beyond one side of the box widened
    // by its radius; the first 16 taken are kept.
    void GatherBeams(const vector4* beams, int count, const Collision::Sphere& sphere, const Collision::AABB& box);

    // The most beams ever taken by one object (how many the 16 slots turned away).
    static int32_t s_maxBeamsTaken;
};
