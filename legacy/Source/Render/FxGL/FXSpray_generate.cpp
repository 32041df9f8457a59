// The spray's particles in this edition: as many as the rate gives (no effect budget), each made by
// the name of the particle effect, with the effects' own generator (FXRandom.h) for their spread.
#include "Source/Render/FxGL/FXSpray.h"

#include <algorithm>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXSpray {

void Obj::GenerateParticles(float dt, float t, bool force)
{
    const Type& T = spray();
    FXManager* manager = FXManager::Instance();
    const float rate = EvalTimeArray(T.rate, t);
    // No type is looked up first: a missing one is the manager's fall-back, by name.
    const int count = DueCount(rate, dt, force);
    matrix4 E = EmitterFrame(EvalTimeArray(T.offset, t));
    if (count > 0) {
        const Emission e = EmissionAt(t);
        // The new emitter position, where the frame is put back after the walk (not where the
        // steps' sum leaves it).
        const vector3 P1 = MathHelp::GetTranslation(E);
        const vector3 step = StartPath(E, count);
        const vector3 axis = EmissionAxis(E);
        FXManager::Dynamics* dynamics = manager->DynamicsGet(T.particleDynamics);
        // A rate of 0 (a forced first particle) has no spacing in time.
        const float ageStep = rate > 0.0f ? 1.0f / rate : 0.0f;
        float age = dt;
        for (int i = 0; i < count; ++i) {
            const vector3 position = StartInVolume(e.volume) * E;
            vector3 velocity(0.0f, 0.0f, 0.0f);
            if (dynamics != nullptr) {
                // Exactly normalised; straight up when the draws cancel out.
                const vector3 direction = ConeDirection(axis, e.cone);
                const float size = direction.length();
                velocity = Launch(*dynamics, size > 0.0f ? direction / size : vector3(0.0f, 1.0f, 0.0f), e.speed,
                                  position);
            }
            PlaceParticle(manager->ObjectCreateLink(T.particleFx.c_str(), dynamics, self, age), velocity, position,
                          e.particleScale);
            MathHelp::AddTranslation(E, step);
            age = std::max(0.0f, age - ageStep);
        }
        MathHelp::SetTranslation(E, P1);
    }
    lastEmission = MathHelp::GetTranslation(E);
}

}  // namespace FXSpray
