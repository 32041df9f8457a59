// The spray's particles: how many are due each step and where, how fast and how old each starts,
// within the effect budget.
#include "Source/Render/FxGL/FXSpray.h"

#include <algorithm>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXSpray {

void Obj::GenerateParticles(float dt, float t, bool forceFirst)
{
    const Type& T = spray();
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* particle = manager->TypeGet(T.particleFx.c_str(), true);
    // Without a particle type the step ends here, leaving the carried fraction and the last
    // emission place as they were.
    if (particle == nullptr)
        return;
    const vector3 offset = EvalTimeArray(T.offset, t);
    const float rate = EvalTimeArray(T.rate, t);
    const int allowed = manager->BudgetForType(particle, DueCount(rate, dt, forceFirst));
    matrix4 E = EmitterFrame(offset);
    if (allowed > 0) {
        const Emission e = EmissionAt(t);
        const vector3 step = StartPath(E, allowed);
        const vector3 d = EmissionAxis(E);
        FXManager::Dynamics* dynamics = manager->DynamicsGet(T.particleDynamics);
        // The first particle starts a whole step old and each next one 1 / rate younger, never
        // below zero: at rate 50 and dt 0.05, three particles start 0.05, 0.03 and 0.01 old.
        float age = dt;
        const float ageStep = 1.0f / rate;
        for (int i = 0; i < allowed; ++i) {
            const vector3 position = StartInVolume(e.volume) * E;
            vector3 velocity(0.0f, 0.0f, 0.0f);
            if (dynamics != nullptr) {
                const vector3 v = MathHelp::FastNormalise(ConeDirection(d, e.cone), vector3(0.0f, 0.0f, 1.0f));
                velocity = Launch(*dynamics, v, e.speed, position);
            }
            PlaceParticle(manager->ObjectCreateLink(particle, dynamics, self, age), velocity, position, e.particleScale);
            MathHelp::AddTranslation(E, step);
            age = std::max(0.0f, age - ageStep);
        }
    }
    // The loop has walked E back along the path, one step per particle. When none was allowed, E
    // is still the current frame, so the next path starts from here either way and leaves no gap
    // to fill later.
    lastEmission = MathHelp::GetTranslation(E);
}

}  // namespace FXSpray
