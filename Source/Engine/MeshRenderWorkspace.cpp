/*
 * Fills the light, beam and shadow parts of an object's draw record. StoreLights resets both
 * counts and writes its entries from index 0, and GatherBeams appends behind them at lightCount,
 * so the lights must be stored before the beams. ShadowSetup touches neither and can run before or
 * after them.
 */
#include "Source/Engine/MeshRenderWorkspace.h"

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Render/Objects/LightManager.h"

int32_t MeshRenderWorkspace::s_maxBeamsTaken = 0;

namespace {

// A beam record of the effects' beam lights: four vector4, the lit part's start and length, its
// unit direction and inverse width, its light colour and curve, its end and width.
bool BeamReaches(const vector4* beam, const Collision::Sphere& sphere, const Collision::AABB& box)
{
    const vector3 start(beam[0].x, beam[0].y, beam[0].z);
    const float length = beam[0].w;
    const vector3 direction(beam[1].x, beam[1].y, beam[1].z);
    const vector3 end(beam[3].x, beam[3].y, beam[3].z);
    const float radius = beam[3].w;
    // Projects the sphere's centre on the beam and clamps it to the lit segment. With a start at
    // the origin, direction +x, length 100 and a centre at (130, 8, 0), along becomes 100 and the
    // squared distance is 900 + 64 = 964; radii of 25 and 10 reach 1225, so the beam passes.
    float along = dot(sphere.Center - start, direction);
    along = along < 0.0f ? 0.0f : (along > length ? length : along);
    const vector3 off = sphere.Center - (start + along * direction);
    const float reach = sphere.Radius + radius;
    if (dot(off, off) > reach * reach)
        return false;
    // Rejects a beam only when both ends lie beyond the same side, so one that passes a corner
    // diagonally can still be taken.
    const float starts[3] = {start.x, start.y, start.z};
    const float ends[3] = {end.x, end.y, end.z};
    const float mins[3] = {box.Min.x - radius, box.Min.y - radius, box.Min.z - radius};
    const float maxs[3] = {box.Max.x + radius, box.Max.y + radius, box.Max.z + radius};
    for (int axis = 0; axis < 3; ++axis) {
        if (starts[axis] < mins[axis] && ends[axis] < mins[axis])
            return false;
        if (starts[axis] > maxs[axis] && ends[axis] > maxs[axis])
            return false;
    }
    return true;
}

}  // namespace

void MeshRenderWorkspace::StoreLights(const LightHandle* handles, int count)
{
    // Cleared before the handles are looked at, so a null array or a count of 0 leaves the object
    // unlit.
    lightCount = 0;
    beamCount = 0;
    for (int i = 0; handles != nullptr && i < count && lightCount < kMaxLights; ++i) {
        const Light* light = handles[i].getLightPtr();
        if (light == nullptr)
            continue;
        const float a0 = light->attenuated ? light->atten[0] : 1.0f;
        const float a1 = light->attenuated ? light->atten[1] : 0.0f;
        const float a2 = light->attenuated ? light->atten[2] : 0.0f;
        const vector4& colour = light->diffuse;
        // The fallback takes the whole diffuse vector, its intensity in w included: diffuse (1,
        // 0.5, 0, 2) with black specular stores (2, 1, 0) for both.
        const bool blackSpecular = light->specular.x == 0.0f && light->specular.y == 0.0f && light->specular.z == 0.0f;
        const vector4& specular = blackSpecular ? colour : light->specular;
        float* entry = entries[lightCount];
        const float values[12] = {light->position.x,           light->position.y,           light->position.z,           a0,
                                  colour.x * colour.w,         colour.y * colour.w,         colour.z * colour.w,         a1,
                                  specular.x * specular.w,     specular.y * specular.w,     specular.z * specular.w,     a2};
        for (int k = 0; k < 12; ++k)
            entry[k] = values[k];
        ++lightCount;
    }
}

void MeshRenderWorkspace::ShadowSetup(int mode, float distance, float scale, int type)
{
    // Gives 1 at 7500, 0.5 at 9125 and 0 at 10750; nearer values exceed 1 and are capped.
    float fade = 1.0f - (distance - 7500.0f) / 3250.0f;
    if (fade > 1.0f)
        fade = 1.0f;
    // The negated test also catches a NaN distance. This exit leaves the bounds, projection scale
    // and factor from the previous setup, so the kinds, strength and slots are what tell that
    // shadows are off.
    if (mode == 0 || !(fade > 0.0f)) {
        shadowKinds[0] = false;
        shadowKinds[1] = false;
        shadowStrength = 0.0f;
        shadows[0].turnOff();
        shadows[1].turnOff();
        return;
    }
    shadowKinds[0] = type == 0 || type == 2;
    shadowKinds[1] = type == 1 || type == 2;
    if (mode == 1)
        shadowKinds[0] = false;
    // Min above max lets the first point merged in set both bounds.
    shadowBoundsMin = vector4(3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 0.0f);
    shadowBoundsMax = vector4(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 0.0f);
    shadowStrength = fade;
    // One sub-view while the renderer is headless: the scale passes unchanged.
    shadowProjectionScale = scale;
    shadowFactor = scale;
    for (int slot = 0; slot < 2; ++slot) {
        ShadowRenderWorkspace& shadow = shadows[slot];
        if (shadowKinds[slot]) {
            shadow.tile = ShadowRenderWorkspace::kCasting;
            shadow.strength = fade;
        } else {
            shadow.turnOff();
        }
        shadow.resetBounds();
    }
}

void MeshRenderWorkspace::GatherBeams(const vector4* beams, int count, const Collision::Sphere& sphere,
                                      const Collision::AABB& box)
{
    // Counts every beam that reaches, stored or not: if 19 reach, 16 are stored, beamCount is 16
    // and the static maximum sees 19.
    int32_t taken = 0;
    for (int i = 0; i < count; ++i) {
        const vector4* beam = beams + 4 * i;
        if (!BeamReaches(beam, sphere, box))
            continue;
        if (taken < kMaxBeams) {
            // What lights with it: start and length, direction and inverse width, colour and curve.
            float* entry = entries[lightCount + taken];
            for (int v = 0; v < 3; ++v) {
                entry[4 * v] = beam[v].x;
                entry[4 * v + 1] = beam[v].y;
                entry[4 * v + 2] = beam[v].z;
                entry[4 * v + 3] = beam[v].w;
            }
        }
        ++taken;
    }
    beamCount = taken < kMaxBeams ? taken : kMaxBeams;
    if (taken > s_maxBeamsTaken)
        s_maxBeamsTaken = taken;
}
