#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

namespace {

std::vector<std::string> SplitCommas(const std::string& text, size_t limit)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (out.size() < limit && std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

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
    std::vector<QV2_Marker*> read;
    bool complete = true;
    for (int32_t i = 0; i < count; ++i) {
        auto* marker = new QV2_Marker;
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
    if (other == nullptr || other == this)
        return;
    for (QV2_Marker*& incoming : other->m_markers) {
        if (incoming == nullptr)
            continue;
        bool replaced = false;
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
        incoming = nullptr;
    }
}

void RenderModel::setMesh(const Mesh* mesh) { m_mesh = mesh; }

void RenderModel::connectMarkers()
{
    for (QV2_Marker* marker : m_markers)
        marker->parentIndex = findMarker(marker->parentName.c_str());
}

int RenderModel::findEffectAnimation(const char* name) const
{
    for (size_t i = 0; name != nullptr && i < m_effectAnimations.size(); ++i) {
        if (m_effectAnimations[i]->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

EffectAnimation* RenderModel::getEffectAnimation(int index) const
{
    return index >= 0 && index < getEffectAnimationCount() ? m_effectAnimations[index] : nullptr;
}

void RenderModel::addEffectAnimation(const EffectAnimation* animation)
{
    if (animation != nullptr)
        m_effectAnimations.push_back(const_cast<EffectAnimation*>(animation));
}

int RenderModel::addEffectEvent(const char* name)
{
    auto* animation = new EffectAnimation;
    animation->name = name != nullptr ? name : "";
    addEffectAnimation(animation);
    return getEffectAnimationCount() - 1;
}

void RenderModel::readAnimation(LuaConfig& config, EffectAnimation* animation)
{
    char text[128] = "";
    if (config.GetString("name", text, sizeof text))
        animation->name = text;
    float length = 1.0f;
    config.GetFloat("length", length, 1.0f);
    animation->length = length;
    animation->inverseLength = length != 0.0f ? 1.0f / length : 0.0f;
    bool loop = false;
    config.GetBool("loop", loop, false);
    animation->loop = loop;
    text[0] = '\0';
    if (config.GetString("parent", text, sizeof text))
        animation->parent = text;
    config.GetFloat("minimum", animation->minimum, 0.0f);
    config.GetFloat("maximum", animation->maximum, 0.0f);
    std::vector<std::string> markers;
    if (config.GetType("markers") == LuaConfig::LT_Table && config.GetStringArray("markers", markers)) {
        for (const std::string& name : markers) {
            const int32_t index = findMarker(name.c_str());
            if (index >= 0)
                animation->addMarker(index);
        }
    }
}

bool RenderModel::loadEffectAnimations(LuaConfig& config)
{
    if (config.GetType("animations") != LuaConfig::LT_Table)
        return true;
    config.PushTable("animations");
    LuaConfig::Iterator it;
    bool ok = true;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table) {
            ok = false;
            break;
        }
        auto* animation = new EffectAnimation;
        config.PushTable(it.name.c_str());
        readAnimation(config, animation);
        config.PopTable();
        addEffectAnimation(animation);
    }
    config.PopTable();
    return ok;
}

void RenderModel::postAnimationLoad()
{
    for (EffectAnimation* child : m_effectAnimations) {
        if (child->parent.empty())
            continue;
        for (EffectAnimation* parent : m_effectAnimations) {
            if (strimatch(parent->name.c_str(), child->parent.c_str())) {
                parent->addChild(child);
                break;
            }
        }
    }
}

bool RenderModel::loadEvents(const char* path)
{
    m_events.reset();
    LuaConfig config("events");
    if (path == nullptr || !config.LoadFile(path))
        return false;
    if (config.GetType("effects") != LuaConfig::LT_Table) {
        // Only a file that gave no effects is read again, to say why when it is empty.
        if (LuaScriptDefinesNothing(path))
            dbWarningfAux(0, "RenderModel: the events file %s is empty (nothing but blanks and comments): the model "
                          "has no effects or events", path);
        return false;
    }
    config.PushTable("effects");
    if (!loadEffectAnimations(config)) {
        config.PopTable();
        return false;
    }
    postAnimationLoad();
    bool complete = true;
    if (config.GetType("events") == LuaConfig::LT_Table) {
        config.PushTable("events");
        AnimEventData working;
        LuaConfig::Iterator event;
        while (config.NextEntry(event)) {
            if (event.type != LuaConfig::LT_Table) {
                complete = false;
                break;
            }
            config.PushTable(event.name.c_str());
            // Each event names its own markers: one without a marker entry has none, rather than
            // those of whichever event the table happened to yield before it.
            working.markers.clear();
            LuaConfig::Iterator entry;
            bool skip = false;
            while (!skip && config.NextEntry(entry)) {
                if (entry.type != LuaConfig::LT_Table)
                    continue;
                config.PushTable(entry.name.c_str());
                std::string name, value;
                const bool pair = config.CountEntry() == 2 && config.GetType("1") == LuaConfig::LT_String &&
                                  config.GetType("2") == LuaConfig::LT_String && config.GetString("1", name) &&
                                  config.GetString("2", value);
                config.PopTable();
                if (!pair)
                    continue;
                if (strimatch(name.c_str(), "marker") && !value.empty()) {
                    std::vector<int32_t> found;
                    for (const std::string& marker : SplitCommas(value, 1024)) {
                        const int32_t index = findMarker(marker.c_str());
                        if (index >= 0)
                            found.push_back(index);
                    }
                    if (found.empty()) {
                        // Data, not the program, is wrong: reported, and this event alone is lost.
                        dbWarningfAux(0, "ERROR: No valid markers for event!  Was: %s", value.c_str());
                        dbTracefAux("WARN: %s in %s\n", event.name.c_str(), path);
                        skip = true;
                        continue;
                    }
                    working.markers = found;
                }
                working.addParam(name.c_str(), value.c_str());
            }
            config.PopTable();
            if (!skip) {
                m_events.addEvent(working);
                if (const char* fx = working.findParam("fx")) {
                    // What the event file names is loaded ahead of use by the view.
                    for (const std::string& effect : SplitCommas(fx, 32))
                        SimHooks::effects().precache(effect.c_str());
                }
                if (const char* sound = working.findParam("sound")) {
                    char patch[400];
                    std::snprintf(patch, sizeof patch, "%s/%s", "data:sound/sfx/etg", sound);
                    SimHooks::sound().precache(patch);
                }
            }
            working.clearParams();
        }
        config.PopTable();
    }
    config.PopTable();
    return complete;
}

int32_t RenderModel::findMarker(const char* name) const
{
    if (name == nullptr || name[0] == '0')
        return -1;
    const int32_t markers = getMarkerCount();
    const int32_t joints = m_hierarchy != nullptr ? static_cast<int32_t>(m_hierarchy->getJoints().size()) : 0;
    if (strimatch(name, "random")) {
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

RenderModelInstance::RenderModelInstance(AnimEventSink* sink) : m_sink(sink) { m_animations.addStateUpdate(&m_trigger); }

RenderModelInstance::~RenderModelInstance()
{
    // Stopped first: what the animations started is told while the sink and updaters still exist.
    m_animations.stopPlayingAnimations();
    for (ExtUpdate* update : m_externals)
        delete update;
    m_externals.clear();
    if (m_sink != nullptr)
        m_sink->detach();
    delete m_sink;
    m_sink = nullptr;
}

const EffectAnimation* RenderModelInstance::animation(const char* name) const
{
    return m_model != nullptr ? m_model->getEffectAnimation(m_model->findEffectAnimation(name)) : nullptr;
}

bool RenderModelInstance::hasEffectAnimation(const char* name) const { return animation(name) != nullptr; }

void RenderModelInstance::startEffectAnimation(const char* name, float time)
{
    if (const EffectAnimation* found = animation(name))
        m_animations.startEffectAnimation(found, time);
}

bool RenderModelInstance::runningEffectAnimation(const char* name) const
{
    const EffectAnimation* found = animation(name);
    return found != nullptr && m_animations.runningEffectAnimation(found);
}

void RenderModelInstance::stopEffectAnimation(const char* name)
{
    if (const EffectAnimation* found = animation(name))
        m_animations.stopEffectAnimation(found);
}

void RenderModelInstance::setEffectVariable(const char* name, float value, float time)
{
    if (const EffectAnimation* found = animation(name))
        m_animations.setEffectVariable(found, value, time);
}

void RenderModelInstance::addExtUpdate(ExtUpdate* update)
{
    if (update != nullptr)
        m_externals.push_back(update);
}

void RenderModelInstance::update(float time, float frameTime)
{
    m_animations.update(time, frameTime);
    updateExternals();
}

void RenderModelInstance::updateExternals()
{
    for (size_t i = 0; i < m_externals.size();) {
        if (m_externals[i]->update()) {
            ++i;
            continue;
        }
        delete m_externals[i];
        m_externals[i] = m_externals.back();
        m_externals.pop_back();
    }
}

bool RenderModelInstance::TriggerAnimEvent::start(const EffectAnimation& animation, AnimEventContext* context)
{
    if (m_instance->m_model != nullptr)
        m_instance->m_model->getEvents().triggerAmbientEvents(animation.name.c_str(), m_instance->m_sink, context);
    return true;
}

void RenderModelInstance::TriggerAnimEvent::update(const EffectAnimation& animation, AnimEventContext* context,
                                                   float from, float to)
{
    if (m_instance->m_model != nullptr)
        m_instance->m_model->getEvents().triggerEvents(animation.name.c_str(), from, to, m_instance->m_sink, context);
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
            matrix4 parent;
            markerTransform(marker->parentIndex, parent, depth + 1);
            out = marker->transform * parent;
        }
        return;
    }
    const HierarchyStatic* tree = m_model->getHierarchy();
    if (m_hierarchy == nullptr || tree == nullptr || index < markers ||
        index >= markers + static_cast<int32_t>(tree->getJoints().size()))
        return;
    if (const JointAnimStack* stack = m_hierarchy->findStackByStatic(tree->getJoints()[index - markers].get()))
        out = stack->matrix;
}
