#include "Source/Render/Objects/MeshInstance.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/ParentMesh.h"

namespace {
uint32_t gLive = 0;
}

MeshInstance* MeshInstance::create()
{
    ++gLive;
    return new MeshInstance;
}

MeshInstance::~MeshInstance()
{
    destroySurfaceInstances();
    --gLive;
}

void MeshInstance::destroySurfaceInstances()
{
    for (dynHandle& surface : m_surfaces)
        GFX_surfInstanceDestroy(&surface);
    m_surfaces.clear();
}

void MeshInstance::attachMesh(Mesh* mesh)
{
    m_mesh = mesh;
    destroySurfaceInstances();
    if (const auto* parent = dynamic_cast<const ParentMesh*>(mesh)) {
        for (const ParentMesh::SurfInfo& surface : parent->getSurfaces())
            addSurfaceInstance(GFX_surfLoad(surface.surfaceName.c_str(), false));
    }
}

dynHandle MeshInstance::addSurfaceInstance(dynHandle surface)
{
    m_surfaces.push_back(GFX_surfInstanceCreate(surface));
    return m_surfaces.back();
}

void MeshInstance::render(const matrix4&, uint32_t levelOfDetail) { StandIn::record("MeshInstance::render", levelOfDetail); }

void MeshInstance::release()
{
    if (--m_refs == 0)
        delete this;
}

uint32_t MeshInstance::liveCount() { return gLive; }
