#include "Source/Render/Objects/MeshInstance.h"

#include "Source/Engine/StandIn.h"

namespace {
uint32_t gLive = 0;
}

MeshInstance* MeshInstance::create()
{
    ++gLive;
    return new MeshInstance;
}

MeshInstance::~MeshInstance() { --gLive; }

void MeshInstance::render(const matrix4&, uint32_t levelOfDetail) { StandIn::record("MeshInstance::render", levelOfDetail); }

void MeshInstance::release()
{
    if (--m_refs == 0)
        delete this;
}

uint32_t MeshInstance::liveCount() { return gLive; }
