#include "Source/Engine/RenderAnim/RenderModel.h"

#include "Source/FileIO/IFF.h"

void RenderModel::addParseHandlers(IFF& iff, RenderModel* model)
{
    iff.addHandler(IFF_ID("MRKR"), IFF_FORM, &RenderModel::HandleMRKR, model, nullptr, 0);
}

int RenderModel::HandleMRKR(IFF* iff, IFFChunk*, void* context, void*)
{
    auto marker = std::make_unique<QV2_Marker>();
    const int result = marker->load(*iff);
    if (result == 0)
        static_cast<RenderModel*>(context)->m_markers.push_back(std::move(marker));
    return result;
}

bool RenderModel::loadEvents(const char* path)
{
    m_eventsPath = path != nullptr ? path : "";
    return false;
}

void RenderModel::getMarkerTransform(int32_t index, float time, matrix4& out) const
{
    const QV2_Marker* marker = index >= 0 ? getMarker(static_cast<uint32_t>(index)) : nullptr;
    out = marker != nullptr ? marker->getTransform(time) : matrix4::ident;
}
