#include "Source/Render/Objects/MeshInstance.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxSurfInstance.h"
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
    for (surfInstance* surface : m_surfaces)
        delete surface;
    --gLive;
}

void MeshInstance::attachMesh(Mesh* mesh)
{
    m_mesh = mesh;
    for (surfInstance* surface : m_surfaces)
        delete surface;
    m_surfaces.clear();
    if (const auto* parent = dynamic_cast<const ParentMesh*>(mesh)) {
        for (size_t i = 0; i < parent->getSurfaces().size(); ++i)
            addSurfaceInstance();
    }
}

surfInstance* MeshInstance::addSurfaceInstance()
{
    m_surfaces.push_back(new surfInstance);
    return m_surfaces.back();
}

void MeshInstance::render(const matrix4&, uint32_t levelOfDetail) { StandIn::record("MeshInstance::render", levelOfDetail); }

void MeshInstance::release()
{
    if (--m_refs == 0)
        delete this;
}

uint32_t MeshInstance::liveCount() { return gLive; }
