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

int RenderModel::findEffectAnimation(const char*) const { return -1; }
