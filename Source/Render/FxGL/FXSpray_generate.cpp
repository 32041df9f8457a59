// The spray's particles: how many are due each step and where, how fast and how old each starts,
// within the effect budget.
#include "Source/Render/FxGL/FXSpray.h"

#include <algorithm>
#include <cmath>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXSpray {

namespace {
constexpr float kDegrees = 0.017453292f;
}  // namespace

// The sprays count themselves in the population of their budget class.
Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    ++FXManager::popCounts[0];
}

Obj::~Obj() { --FXManager::popCounts[0]; }

void Obj::GenerateParticles(float dt, float t, bool forceFirst)
{
    const Type& T = spray();
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* particle = manager->TypeGet(T.particleFx.c_str(), true);
    if (particle == nullptr)
        return;
    const vector3 offset = EvalTimeArray(T.offset, t);
    const float rate = EvalTimeArray(T.rate, t);
    int count;
    if (forceFirst) {
        count = 1;
        remainder = 0.0f;
    } else {
        const float n = rate * dt + remainder;
        count = static_cast<int>(n);
        remainder = n - static_cast<float>(count);
    }
    const int allowed = manager->BudgetForType(particle, count);
    matrix4 E = transform;
    MathHelp::AddTranslation(E, RotateVector(offset * scale, E));
    if (allowed > 0) {
        const vector3 V0 = EvalTimeArray(T.volume, t);
        float speed = EvalTimeArray(T.speed, t);
        const float deviation = EvalTimeArray(T.deviation, t);
        const float particleScale = EvalTimeArray(T.particleScale, t);
        if (T.scaleSpeed)
            speed *= scale;
        const vector3 current = MathHelp::GetTranslation(E);
        const vector3 step = (current - lastEmission) / static_cast<float>(allowed);
        MathHelp::SetTranslation(E, lastEmission);
        vector3 d;
        if (T.direction == 1)
            d = vector3(0.0f, 1.0f, 0.0f);
        else if (T.direction == 2)
            d = vector3(0.0f, -1.0f, 0.0f);
        else
            d = MathHelp::GetZAxis(E);
        const vector3 V = V0 * scale;
        const float cone = deviation * kDegrees;
        FXManager::Dynamics* dynamics = manager->DynamicsGet(T.particleDynamics);
        float age = dt;
        const float ageStep = 1.0f / rate;
        for (int i = 0; i < allowed; ++i) {
            vector3 p(0.0f, 0.0f, 0.0f);
            for (int axis = 0; axis < 3; ++axis)
                if (V[axis] != 0.0f)
                    p[axis] = FXRandomUnit() * V[axis] - V[axis] / 2.0f;
            const vector3 position = p * E;
            vector3 velocity(0.0f, 0.0f, 0.0f);
            if (dynamics != nullptr) {
                matrix3 A;
                MathHelp::MakeAlignYAxis(A, d);
                const float theta = FXRandomUnit() * cone * 0.5f;
                const float phi = FXRandomUnit() * 3.1415927f * 2.0f;
                vector3 v = d * std::cos(theta) + MathHelp::GetZAxis(A) * (std::sin(theta) * std::sin(phi)) +
                            MathHelp::GetXAxis(A) * (std::sin(theta) * std::cos(phi));
                v = MathHelp::FastNormalise(v, vector3(0.0f, 0.0f, 1.0f));
                velocity = v * speed + this->velocity * T.inheritVelocity;
                dynamics->InitialVelocity(velocity);
                dynamics->InitialPosition(position);
                dynamics->InitialDrag(T.drag);
            }
            const FXManager::Handle h = manager->ObjectCreateLink(particle, dynamics, self, age);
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
    }
    lastEmission = MathHelp::GetTranslation(E);
}

}  // namespace FXSpray
