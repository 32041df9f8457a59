#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstring>

#include "Source/FileIO/IFF.h"

RenderModel::~RenderModel()
{
    for (EffectAnimation* animation : m_effectAnimations)
        delete animation;
}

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

int32_t RenderModel::findMarker(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_markers.size(); ++i)
        if (m_markers[i]->m_name == name)
            return static_cast<int32_t>(i);
    return -1;
}

void RenderModel::getMarkerTransform(int32_t index, float time, matrix4& out) const
{
    const QV2_Marker* marker = index >= 0 ? getMarker(static_cast<uint32_t>(index)) : nullptr;
    out = marker != nullptr ? marker->getTransform(time) : matrix4::ident;
}

// RenderModelInstance -------------------------------------------------------------------------

void RenderModelInstance::setRenderModel(const RenderModel* model)
{
    m_model = model;
    m_markerInstances.assign(model != nullptr ? model->getMarkerCount() : 0u, MarkerInstance());
}

void RenderModelInstance::getMarkerTransform(int32_t index, matrix4& out) const
{
    if (m_model == nullptr) {
        out = matrix4::ident;
        return;
    }
    m_model->getMarkerTransform(index, m_time, out);
}

void RenderModelInstance::update(float time, float frameTime)
{
    // The markers are framed at the new time before the events it fires place what they start.
    m_time = time;
    m_animations.update(time, frameTime);
    updateExternals();
}
