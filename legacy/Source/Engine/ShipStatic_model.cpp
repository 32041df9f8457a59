// A legacy ship type's model steps: the mesh object's, and the dock and launch paths of the model's
// DOCK chunk. They stay with the model, so that every type loaded from it (through the model cache
// too) gets them, and are copied into the type's hold data once it has one: a definition may name
// its hold ability before or after its model.
#include "Source/Engine/ShipStatic.h"

#include <vector>

#include "Source/Engine/DockChunkReader.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/FileIO/IFF.h"

namespace {

int HandleDock(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* ship = static_cast<ShipStatic*>(user);
    EntStatic::Model* model = ship != nullptr ? ship->loadingModel() : nullptr;
    if (model == nullptr)
        return 0;
    const HierarchyJoint* root =
        model->hierarchy != nullptr ? model->hierarchy->getJoint("DockingAnimationRootForShips") : nullptr;
    std::vector<DockPathStatic*> paths;
    DockChunkReader::Read(chunk, root, paths);
    model->dockPaths.clear();
    for (DockPathStatic* path : paths)
        model->dockPaths.emplace_back(path);
    return 0;
}

}  // namespace

void ShipStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    EntWithMeshStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
    if (type == EntType::Ship)
        iff->addHandler(IFF_ID("DOCK"), IFF_CHUNK, HandleDock, this, nullptr, 0);
}

bool ShipStatic::LoadModelFromCache(const char* key)
{
    if (!EntWithMeshStatic::LoadModelFromCache(key))
        return false;
    copyModelDockPaths();
    return true;
}

void ShipStatic::copyModelDockPaths()
{
    if (m_shipHoldStatic == nullptr || model == nullptr || model->dockPaths.empty())
        return;
    m_shipHoldStatic->deleteDockPaths();
    for (const auto& path : model->dockPaths)
        m_shipHoldStatic->addDockPath(path->clone());
}
