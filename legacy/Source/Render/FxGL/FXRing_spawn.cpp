// How far a ring reaches (its culling and collision radius) and the effects it starts when it is
// born and when it dies. This edition has no effect budget: an effect named is always asked for.
#include "Source/Render/FxGL/FXRing.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXRing {

void Obj::UpdateCullingRadius()
{
    const Type& T = ring();
    const Renderer* renderer = T.GetRenderer();
    float size = currentRadius * scale * (renderer != nullptr ? renderer->GetMeshRadius() : 1.0f);
    float reach = T.billboard ? 0.0f : std::fabs((currentOffset * length).length()) + size;
    if (T.pointDistance >= 0.0f) {
        const float depth = dot(MathHelp::GetTranslation(transform) - FXGL::m_position, FXGL::m_forward);
        // Beyond the farthest point distance the ring is not even a point: radius 0 keeps it undrawn.
        if (depth >= FXManager::Instance()->GetMaxPointDistance()) {
            size = 0.0f;
            reach = 0.0f;
        }
    }
    SetCullingRadius(std::max(size, reach));
}

void Obj::SpawnOnBirth()
{
    FXManager* manager = FXManager::Instance();
    // The local dynamics keep the child with its parent.
    FXManager::Dynamics* dynamics = manager->DynamicsGet(6);
    if (dynamics != nullptr) {
        dynamics->InitialVelocity(vector3(0.0f, 0.0f, 0.0f));
        dynamics->InitialPosition(MathHelp::GetTranslation(transform));
        dynamics->InitialDrag(1.0f);
    }
    HandOn(manager->ObjectCreateLink(ring().birthSpawnFx.c_str(), dynamics, self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    HandOn(FXManager::Instance()->ObjectCreateLink(ring().spawnFx.c_str(), nullptr, self, dt));
}

}  // namespace FXRing
