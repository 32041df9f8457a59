/*
 * Fills and frees a carrier type's list of static dock paths. The mesh file's chunk callback
 * replaces the whole list with what the chunk reader produces, while copying appends clones of
 * another type's paths. No path pointer is shared between two hold objects, so each can delete its
 * own.
 */
#include "Source/Engine/ShipHoldStatic.h"

#include <vector>

#include "Source/Engine/DockChunkReader.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

namespace {

// The joint hierarchy of the model the type is loading (or has loaded), or null.
const HierarchyStatic* LoadingHierarchy(const ShipStatic* ship)
{
    if (ship == nullptr)
        return nullptr;
    const EntStatic::LoadingEnv* env = ship->loadingEnv;
    if (env != nullptr && env->context.model != nullptr)
        return env->context.model->hierarchy;
    return ship->model != nullptr ? ship->model->hierarchy : nullptr;
}

}  // namespace

ShipHoldStatic::~ShipHoldStatic() { deleteDockPaths(); }

void ShipHoldStatic::deleteDockPaths()
{
    for (DockPathStatic* path : m_staticDockPaths)
        delete path;
    // Without the clear, a reload followed by destruction would delete the same paths twice.
    m_staticDockPaths.clear();
}

int ShipHoldStatic::handle_DockingChunk(IFF*, IFFChunk* chunk, void* userData, void*)
{
    const auto* context = static_cast<const ShipHoldLoadContext*>(userData);
    ShipHoldStatic* hold = context != nullptr ? context->hold : nullptr;
    if (hold == nullptr)
        return 0;
    const HierarchyJoint* root = nullptr;
    if (const HierarchyStatic* hierarchy = LoadingHierarchy(context->ship))
        root = hierarchy->getJoint("DockingAnimationRootForShips");
    // Reading a chunk replaces earlier paths, copied ones included.
    hold->deleteDockPaths();
    DockChunkReader::Read(chunk, root, hold->m_staticDockPaths);
    return 0;
}

void ShipHoldStatic::copyDockingChunk(const ShipHoldStatic* source)
{
    // Appending to the list being walked would invalidate the loop's iterators, so copying from
    // itself is refused.
    if (source == nullptr || source == this)
        return;
    for (const DockPathStatic* path : source->m_staticDockPaths)
        m_staticDockPaths.push_back(path->clone());
}
