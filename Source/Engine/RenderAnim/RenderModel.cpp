#include "Source/Engine/RenderAnim/RenderModel.h"

#include "Source/Engine/StandIn.h"

void RenderModel::addParseHandlers(IFF&, RenderModel*) { StandIn::record("RenderModel::addParseHandlers"); }

void RenderModel::mergeModels(RenderModel* other)
{
    StandIn::record("RenderModel::mergeModels", other != nullptr ? 1 : 0);
}

void RenderModel::setMesh(const Mesh* mesh)
{
    m_mesh = mesh;
    StandIn::record("RenderModel::setMesh");
}

void RenderModel::connectMarkers() { StandIn::record("RenderModel::connectMarkers"); }

void RenderModel::loadEvents(const char*) { StandIn::record("RenderModel::loadEvents"); }

int RenderModel::findEffectAnimation(const char* name) const
{
    for (size_t i = 0; name != nullptr && i < m_effectEvents.size(); ++i) {
        if (m_effectEvents[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

int RenderModel::addEffectEvent(const char* name)
{
    m_effectEvents.emplace_back(name);
    return static_cast<int>(m_effectEvents.size()) - 1;
}
