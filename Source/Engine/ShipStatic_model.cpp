// A ship type's model steps: the mesh object's, and the hold's dock paths (the DOCK chunk) read
// while the model file is parsed and shared through the model cache with every type loaded from
// the same model.
#include "Source/Engine/ShipStatic.h"

#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/FileIO/IFF.h"

bool ShipStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    if (!EntWithMeshStatic::LoadModelBegin(kind, modelName))
        return false;
    m_modelLoadContext = std::make_unique<ShipHoldLoadContext>();
    m_modelLoadContext->hold = m_shipHoldStatic;
    m_modelLoadContext->ship = this;
    return true;
}

void ShipStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    EntWithMeshStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
    if (type == EntType::Ship && m_modelLoadContext != nullptr)
        iff->addHandler(IFF_ID("DOCK"), IFF_CHUNK, ShipHoldStatic::handle_DockingChunk, m_modelLoadContext.get(), nullptr,
                        0);
}

void ShipStatic::LoadModelExecute() { EntWithMeshStatic::LoadModelExecute(); }

void ShipStatic::LoadModelEnd(const char* key)
{
    EntWithMeshStatic::LoadModelEnd(key);
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    if (cache != nullptr && key != nullptr && m_modelLoadContext != nullptr && m_modelLoadContext->hold != nullptr)
        cache->ShipHoldStatic_Register(key, m_modelLoadContext->hold);
    m_modelLoadContext.reset();
}

bool ShipStatic::LoadModelFromCache(const char* key)
{
    if (!EntWithMeshStatic::LoadModelFromCache(key))
        return false;
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    if (m_shipHoldStatic != nullptr && cache != nullptr && key != nullptr)
        m_shipHoldStatic->copyDockingChunk(cache->ShipHoldStatic_Find(key));
    return true;
}
