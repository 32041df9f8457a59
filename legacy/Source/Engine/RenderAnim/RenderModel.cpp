/*
 * Collects a model's markers while its file is parsed, resolves marker and joint names to one
 * index range, and keeps each object's current marker frames. The model itself holds only rest
 * frames and curves; an instance copies the rest frames into its own records when it is given a
 * model. After that, playing animations overwrite the records through MarkerAnimUpdate, and
 * getMarkerTransform on the instance reads them back.
 */
#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstring>

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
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
    // The marker is read apart and joins the list only on result 0, so the list holds no half-read
    // marker. Passing the result on lets the outer parse see the failure.
    auto marker = std::make_unique<QV2_Marker>();
    const int result = marker->load(*iff);
    if (result == 0)
        static_cast<RenderModel*>(context)->m_markers.push_back(std::move(marker));
    return result;
}

int32_t RenderModel::findMarker(const char* name) const
{
    // Comparing a std::string with a null pointer is undefined, so null is answered first.
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_markers.size(); ++i)
        if (m_markers[i]->m_name == name)
            return static_cast<int32_t>(i);
    // Markers win over joints of the same name. A joint's index depends on the marker count: with
    // 3 markers, joint 2 is index 5. An index looked up before all markers are read would
    // therefore point elsewhere afterwards.
    if (m_hierarchy != nullptr) {
        const auto& joints = m_hierarchy->getJoints();
        for (size_t j = 0; j < joints.size(); ++j)
            if (joints[j]->name == name)
                return static_cast<int32_t>(m_markers.size() + j);
    }
    return -1;
}

void RenderModel::getMarkerTransform(int32_t index, float time, matrix4& out) const
{
    // Joint indices lie past the last marker, so getMarker gives null for them and the result is
    // the identity.
    const QV2_Marker* marker = index >= 0 ? getMarker(static_cast<uint32_t>(index)) : nullptr;
    out = marker != nullptr ? marker->getTransform(time) : matrix4::ident;
}

void RenderModel::getMarkerTransform(int32_t index, matrix4& out) const
{
    const QV2_Marker* marker = index >= 0 ? getMarker(static_cast<uint32_t>(index)) : nullptr;
    out = marker != nullptr ? marker->m_restTransform : matrix4::ident;
}

// RenderModelInstance -------------------------------------------------------------------------

void RenderModelInstance::setRenderModel(const RenderModel* model)
{
    // Registered once however often the model is changed; a second registration would move the
    // markers twice in each step.
    if (!m_markerUpdateAdded) {
        // After the events' trigger: what an event starts on a marker is placed by the external
        // updates, which run once the step has moved the markers.
        m_animations.addStateUpdate(&m_markerUpdate);
        m_markerUpdateAdded = true;
    }
    // Has to be set before setupMarkers, which sizes the records from it.
    m_model = model;
    setupMarkers();
}

void RenderModelInstance::setupMarkers()
{
    const uint32_t count = m_model != nullptr ? m_model->getMarkerCount() : 0u;
    // assign replaces all the records, so nothing of an earlier model remains, and without a model
    // the list becomes empty.
    m_markerInstances.assign(count, MarkerInstance());
    for (uint32_t i = 0; i < count; ++i)
        m_model->getMarkerTransform(static_cast<int32_t>(i), m_markerInstances[i].transform);
}

void RenderModelInstance::getMarkerTransform(int32_t index, matrix4& out) const
{
    out = matrix4::ident;
    if (index < 0)
        return;
    const size_t markers = m_markerInstances.size();
    if (static_cast<size_t>(index) < markers) {
        out = m_markerInstances[static_cast<size_t>(index)].transform;
        return;
    }
    // Both are needed: the static tree turns the index into a joint, and the object's hierarchy
    // gives that joint's frame.
    const HierarchyStatic* tree = m_model != nullptr ? m_model->getHierarchy() : nullptr;
    if (m_hierarchy == nullptr || tree == nullptr)
        return;
    // Cannot wrap below zero, since smaller indices have already returned.
    const size_t joint = static_cast<size_t>(index) - markers;
    if (joint < tree->getJoints().size())
        m_hierarchy->jointFrame(tree->getJoints()[joint].get(), out);
}

void RenderModelInstance::update(float time, float frameTime)
{
    // Stored first, so that whatever asks getTime during the update gets the new time.
    m_time = time;
    m_animations.update(time, frameTime);
    updateExternals();
}

void RenderModelInstance::MarkerAnimUpdate::update(const EffectAnimation& animation, AnimEventContext*, float,
                                                   float to)
{
    const RenderModel* model = m_instance->m_model;
    if (model == nullptr)
        return;
    // Indices that have no record, such as -1 or a joint's, are skipped. Each write replaces the
    // whole frame without blending, so where two animations list the same marker, the one updated
    // last decides.
    for (const int32_t index : animation.markers) {
        if (index >= 0 && static_cast<size_t>(index) < m_instance->m_markerInstances.size())
            model->getMarkerTransform(index, to, m_instance->m_markerInstances[static_cast<size_t>(index)].transform);
    }
}
