/*
 * Reads a model's named markers from its mesh file, merges them with another model's and turns
 * names and indices into transforms. Markers come in through the MRKS handler and readMarkers, may
 * change owner in mergeModels and get their parent indices from connectMarkers. That last step
 * belongs after the final merge, because joint indices start where the markers end and shift when
 * a marker is appended. An instance then follows the parent indices whenever a frame is asked for,
 * ending at a live joint matrix if the chain leads to one.
 */
#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstdio>
#include <cstring>

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Util/StringUtil.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

bool ReadI32(IFFChunk* chunk, int32_t& out) { return chunk->read(&out, 1, 4); }

bool ReadDoubles(IFFChunk* chunk, vector3& out)
{
    double values[3];
    if (!chunk->read(values, 3, 8))
        return false;
    out = vector3(static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]));
    return true;
}

}  // namespace

RenderModel::~RenderModel()
{
    // Slots emptied by mergeModels are null here, and deleting null does nothing.
    for (QV2_Marker* marker : m_markers)
        delete marker;
    for (EffectAnimation* animation : m_effectAnimations)
        delete animation;
}

void RenderModel::addParseHandlers(IFF& iff, RenderModel* model)
{
    iff.addHandler(IFF_ID("MRKS"), &RenderModel::HandleMRKS, model, nullptr, 0);
}

int RenderModel::HandleMRKS(IFF*, IFFChunk* chunk, void* model, void*)
{
    if (model != nullptr)
        static_cast<RenderModel*>(model)->readMarkers(chunk);
    // A broken marker list costs the markers, not the model.
    return 0;
}

bool RenderModel::readMarkers(IFFChunk* chunk)
{
    int32_t count = 0;
    if (chunk == nullptr || !ReadI32(chunk, count)) {
        dbWarningfAux(0, "Render model %s: the marker list (MRKS) is cut off; no markers", m_sourceName.c_str());
        return false;
    }
    // Markers gather here and reach m_markers only once the whole body is read: a body that breaks
    // off in its third marker adds none, while markers from an earlier body stay.
    std::vector<QV2_Marker*> read;
    bool complete = true;
    for (int32_t i = 0; i < count; ++i) {
        auto* marker = new QV2_Marker;
        // Listed before its fields are read, so that a marker cut off halfway is deleted with the
        // rest.
        read.push_back(marker);
        if (!chunk->read(marker->name) || !chunk->read(marker->parentName) || !ReadDoubles(chunk, marker->position) ||
            !ReadDoubles(chunk, marker->angles)) {
            complete = false;
            break;
        }
        marker->nameId = GFX_identGenStr(marker->name.c_str(), true);
        matrix3 rotation;
        rotation.MakeRotateXYZ(-marker->angles.x, -marker->angles.y, -marker->angles.z);
        MakeJointMatrix(marker->transform, rotation, marker->position);
    }
    if (!complete) {
        dbWarningfAux(0, "Render model %s: the marker list (MRKS) is cut off; no markers", m_sourceName.c_str());
        for (QV2_Marker* marker : read)
            delete marker;
        return false;
    }
    m_markers.insert(m_markers.end(), read.begin(), read.end());
    return true;
}

void RenderModel::mergeModels(RenderModel* other)
{
    // Merged with itself, a model would match each marker to itself, delete it and store the dead
    // pointer.
    if (other == nullptr || other == this)
        return;
    for (QV2_Marker*& incoming : other->m_markers) {
        if (incoming == nullptr)
            continue;
        bool replaced = false;
        // With A and B here and b and C coming in, b takes over B's index 1 (nameId ignores case)
        // and C is appended as index 2.
        for (QV2_Marker*& mine : m_markers) {
            if (mine->nameId == incoming->nameId) {
                delete mine;
                mine = incoming;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            m_markers.push_back(incoming);
        // This model owns the marker now, so the other's destructor must not find it; the emptied
        // slot still counts in the other's getMarkerCount.
        incoming = nullptr;
    }
}

void RenderModel::setMesh(const Mesh* mesh) { m_mesh = mesh; }

void RenderModel::connectMarkers()
{
    // A parent named "random" is drawn once here and then stays fixed for the marker.
    for (QV2_Marker* marker : m_markers)
        marker->parentIndex = findMarker(marker->parentName.c_str());
}

int32_t RenderModel::findMarker(const char* name) const
{
    if (name == nullptr || name[0] == '0')
        return -1;
    const int32_t markers = getMarkerCount();
    const int32_t joints = m_hierarchy != nullptr ? static_cast<int32_t>(m_hierarchy->getJoints().size()) : 0;
    if (strimatch(name, "random")) {
        // Keeps the remainder below from dividing by zero; with 3 markers and 5 joints the draw
        // gives 0 to 7.
        if (markers + joints == 0)
            return -1;
        return rand_wincompatible() % (markers + joints);
    }
    for (int32_t i = 0; i < markers; ++i) {
        if (strimatch(m_markers[i]->name.c_str(), name))
            return i;
    }
    for (int32_t j = 0; j < joints; ++j) {
        if (strimatch(m_hierarchy->getJoints()[j]->name.c_str(), name))
            return markers + j;
    }
    return -1;
}

const QV2_Marker* RenderModel::getMarker(int32_t index) const
{
    return index >= 0 && index < getMarkerCount() ? m_markers[index] : nullptr;
}

void RenderModel::getMarkerTransform(int32_t index, matrix4& out) const
{
    const QV2_Marker* marker = getMarker(index);
    out = marker != nullptr ? marker->transform : matrix4::ident;
}

int32_t RenderModel::getMarkerParentID(int32_t index) const
{
    const QV2_Marker* marker = getMarker(index);
    return marker != nullptr ? marker->parentIndex : -1;
}

// RenderModelInstance -------------------------------------------------------------------------

void RenderModelInstance::update(float time, float frameTime)
{
    // The animations go first, so an updater added by one of their events already runs in this
    // call.
    m_animations.update(time, frameTime);
    updateExternals();
}

void RenderModelInstance::getMarkerTransform(int32_t index, matrix4& out) const { markerTransform(index, out, 0); }

void RenderModelInstance::markerTransform(int32_t index, matrix4& out, int depth) const
{
    out = matrix4::ident;
    if (m_model == nullptr)
        return;
    const int32_t markers = m_model->getMarkerCount();
    if (const QV2_Marker* marker = m_model->getMarker(index)) {
        out = marker->transform;
        // Parents are followed to a bounded depth: a chain that loops ends there instead of
        // recursing for ever.
        if (marker->parentIndex >= 0 && marker->parentIndex != index && depth + 1 < kMaxMarkerDepth) {
            // The outermost call has depth 0 and depth 14 is the last to follow a parent, so at
            // most 16 frames are multiplied; a marker reached at depth 15 gives its own transform
            // alone.
            matrix4 parent;
            markerTransform(marker->parentIndex, parent, depth + 1);
            // Positions sit in row 3, so the left factor applies first: the marker's offset is
            // turned and moved by its parent's frame. Swapped, the offset would ignore the
            // parent's rotation.
            out = marker->transform * parent;
        }
        return;
    }
    const HierarchyStatic* tree = m_model->getHierarchy();
    if (m_hierarchy == nullptr || tree == nullptr || index < markers ||
        index >= markers + static_cast<int32_t>(tree->getJoints().size()))
        return;
    // With 3 markers, index 4 is joint 1 of the static list. A joint without a stack leaves the
    // identity set at the top.
    if (const JointAnimStack* stack = m_hierarchy->findStackByStatic(tree->getJoints()[index - markers].get()))
        out = stack->matrix;
}
