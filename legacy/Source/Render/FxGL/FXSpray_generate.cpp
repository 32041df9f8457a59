// The spray's particles in this edition: as many as the rate gives (no effect budget), each made by
// the name of the particle effect, with the effects' own generator (FXRandom.h) for their spread.
#include "Source/Render/FxGL/FXSpray.h"

#include <algorithm>
#include <cmath>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXSpray {

namespace {
constexpr float kSprayDegrees = 0.017453292f;
}  // namespace

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
}

// The particles are effects of their own, linked to the spray: they live on.
Obj::~Obj() = default;

void Obj::GenerateParticles(float dt, float t, bool force)
{
    const Type& T = spray();
    FXManager* manager = FXManager::Instance();
    const vector3 offset = EvalTimeArray(T.offset, t);
    const float rate = EvalTimeArray(T.rate, t);
    const float n = rate * dt + remainder;
    int count;
    if (force) {
        count = 1;
        remainder = 0.0f;
    } else {
        count = static_cast<int>(n);
        remainder = n - static_cast<float>(count);
    }
    matrix4 E = transform;
    MathHelp::AddTranslation(E, RotateVector(offset * scale, E));
    if (count > 0) {
        const vector3 volume = EvalTimeArray(T.volume, t) * scale;
        float speed = EvalTimeArray(T.speed, t);
        if (T.scaleSpeed)
            speed *= scale;
        const float cone = EvalTimeArray(T.deviation, t) * kSprayDegrees;
        const float particleScale = EvalTimeArray(T.particleScale, t);
        const vector3 P1 = MathHelp::GetTranslation(E);
        MathHelp::SetTranslation(E, lastEmission);
        const vector3 step = (P1 - lastEmission) / static_cast<float>(count);
        vector3 axis;
        if (T.direction == 1)
            axis = vector3(0.0f, 1.0f, 0.0f);
        else if (T.direction == 2)
            axis = vector3(0.0f, -1.0f, 0.0f);
        else
            axis = MathHelp::GetZAxis(E);
        FXManager::Dynamics* dynamics = manager->DynamicsGet(T.particleDynamics);
        // A rate of 0 (a forced first particle) has no spacing in time.
        const float ageStep = rate > 0.0f ? 1.0f / rate : 0.0f;
        float age = dt;
        for (int i = 0; i < count; ++i) {
            vector3 start(0.0f, 0.0f, 0.0f);
            for (int c = 0; c < 3; ++c)
                if (volume[c] != 0.0f)
                    start[c] = FXRandomUnit() * volume[c] - volume[c] / 2.0f;
            const vector3 position = start * E;
            vector3 velocity(0.0f, 0.0f, 0.0f);
            if (dynamics != nullptr) {
                matrix3 basis;
                MathHelp::MakeAlignYAxis(basis, axis);
                const float a = FXRandomUnit() * cone * 0.5f;
                const float b = FXRandomUnit() * 3.1415927f * 2.0f;
                vector3 direction = axis * std::cos(a) + MathHelp::GetZAxis(basis) * (std::sin(a) * std::sin(b)) +
                                    MathHelp::GetXAxis(basis) * (std::sin(a) * std::cos(b));
                const float size = direction.length();
                direction = size > 0.0f ? direction / size : vector3(0.0f, 1.0f, 0.0f);
                velocity = direction * speed + this->velocity * T.inheritVelocity;
                dynamics->InitialVelocity(velocity);
                dynamics->InitialPosition(position);
                dynamics->InitialDrag(T.drag);
            }
            const FXManager::Handle h = manager->ObjectCreateLink(T.particleFx.c_str(), dynamics, self, age);
            if (h != FXManager::InvalidHandle) {
                manager->ObjectSetLength(h, length);
                manager->ObjectSetScale(h, scale * particleScale);
                manager->ObjectSetVisible(h, IsVisible());
                matrix4 placed;
                MathHelp::MakeAlignZAxis(placed, velocity, position);
                manager->ObjectSetTransform(h, placed);
            }
            MathHelp::AddTranslation(E, step);
            age = std::max(0.0f, age - ageStep);
        }
        MathHelp::SetTranslation(E, P1);
    }
    lastEmission = MathHelp::GetTranslation(E);
}

}  // namespace FXSpray
