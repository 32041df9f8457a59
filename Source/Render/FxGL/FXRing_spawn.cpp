// How far a ring reaches (its culling radius) and the effects it starts when it is born and when
// it dies.
#include "Source/Render/FxGL/FXRing.h"

#include <algorithm>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXRingRenderer.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXRing {

void Obj::UpdateCullingRadius()
{
    const Type& T = ring();
    const Renderer* renderer = T.GetRenderer();
    float size = currentRadius * scale * (renderer != nullptr ? renderer->GetMeshRadius() : 1.0f);
    float reach = (currentOffset * length).length() + size;
    if (T.beamScale != 0.0f)
        reach += 2.0f * length;
    if (T.pointDistance >= 0.0f) {
        const float depth = dot(MathHelp::GetTranslation(transform) - FXGL::m_position, FXGL::m_forward);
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
    const FXManager::Type* spawn = manager->TypeGet(ring().birthSpawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    FXManager::Dynamics* dynamics = manager->DynamicsGet(6);
    if (dynamics != nullptr) {
        dynamics->InitialVelocity(vector3(0.0f, 0.0f, 0.0f));
        dynamics->InitialPosition(MathHelp::GetTranslation(transform));
        dynamics->InitialDrag(1.0f);
    }
    HandOn(manager->ObjectCreateLink(spawn, dynamics, self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* spawn = manager->TypeGet(ring().spawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    HandOn(manager->ObjectCreateLink(spawn, nullptr, self, dt));
}

}  // namespace FXRing
