#include "Source/Engine/RenderAnim/RenderModel.h"

void RenderModel::addParseHandlers(IFF&, RenderModel*) {}

bool RenderModel::loadEvents(const char* path)
{
    m_eventsPath = path != nullptr ? path : "";
    return false;
}
