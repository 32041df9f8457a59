// The render model's effect events, shared by both editions: the effect animations of the event
// file and their children (the file itself and its events are read per edition,
// RenderModel_eventFile.cpp) and an instance's playing of those animations, whose events go to the
// instance's sink. The markers an animation names are resolved by the edition's own findMarker.
#include "Source/Engine/RenderAnim/RenderModel.h"

#include <sstream>
#include <string>
#include <vector>

#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

// Splits at commas and keeps blanks and empty items between them: "a, b" gives "a" and " b",
// "a,,b" gives three items, and "a," gives one. Once the limit is reached the rest of the text is
// dropped.
std::vector<std::string> RenderModel::splitEventList(const std::string& text, size_t limit)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (out.size() < limit && std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

bool RenderModel::openEventFile(LuaConfig& config, const char* path)
{
    // Cleared before anything can fail, so a load that is refused leaves no events of an earlier
    // file behind.
    m_events.reset();
    if (path == nullptr || !config.LoadFile(path))
        return false;
    if (config.GetType("effects") != LuaConfig::LT_Table) {
        // Only a file that gave no effects is read again, to say why when it is empty.
        if (LuaScriptDefinesNothing(path))
            dbWarningfAux(0, "RenderModel: the events file %s is empty (nothing but blanks and comments): the model "
                          "has no effects or events", path);
        return false;
    }
    // On success this table stays pushed, because the caller goes on to read the events inside it
    // and pops it at the end; each path that returns false leaves nothing pushed.
    config.PushTable("effects");
    if (!loadEffectAnimations(config)) {
        config.PopTable();
        return false;
    }
    // Parents are linked only after the whole list is read, since a child may come before its
    // parent in the table.
    postAnimationLoad();
    return true;
}

// The first exact match wins, case included, unlike the parent names in postAnimationLoad. A null
// name gives -1, which getEffectAnimation turns into null.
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
    // The model takes ownership and deletes the animation in its destructor, so it must come from
    // new and be added only once.
    if (animation != nullptr)
        m_effectAnimations.push_back(const_cast<EffectAnimation*>(animation));
}

int RenderModel::addEffectEvent(const char* name)
{
    auto* animation = new EffectAnimation;
    animation->name = name != nullptr ? name : "";
    addEffectAnimation(animation);
    // Holds because the new animation was just appended, so its index is the last one.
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
    // A length of 4 gives 0.25; a zero length gives 0 instead of a division by zero.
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
            // Names are resolved to indices once, at load, so the model's markers must be in their
            // final order by now. A name that finds nothing is dropped without a report, and
            // "random" stays at whatever it drew here.
            const int32_t index = findMarker(name.c_str());
            if (index >= 0)
                animation->addMarker(index);
        }
    }
}

bool RenderModel::loadEffectAnimations(LuaConfig& config)
{
    // Having no animations is no error: the events can still be read.
    if (config.GetType("animations") != LuaConfig::LT_Table)
        return true;
    config.PushTable("animations");
    LuaConfig::Iterator it;
    bool ok = true;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table) {
            // An entry that is not a table ends the read and fails the load, but the animations
            // read before it stay in the model, without their parent links.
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
        // Only the first animation of that name, in any case, gets the child; if none matches, the
        // child stands alone. Either way it stays in the model's own list.
        for (EffectAnimation* parent : m_effectAnimations) {
            if (strimatch(parent->name.c_str(), child->parent.c_str())) {
                parent->addChild(child);
                break;
            }
        }
    }
}

// RenderModelInstance: the playing animations -----------------------------------------------

RenderModelInstance::RenderModelInstance(AnimEventSink* sink) : m_sink(sink) { m_animations.addStateUpdate(&m_trigger); }

RenderModelInstance::~RenderModelInstance()
{
    // Stopped first: what the animations started is told while the sink and updaters still exist.
    m_animations.stopPlayingAnimations();
    for (ExtUpdate* update : m_externals)
        delete update;
    m_externals.clear();
    // The sink goes last, after the updaters, and is told to detach before it is deleted. The
    // instance owns it, and it may be null.
    if (m_sink != nullptr)
        m_sink->detach();
    delete m_sink;
    m_sink = nullptr;
}

// The lookup behind the calls by name below. No model, a null name or an unknown name gives null,
// and those calls then do nothing or answer false.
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
    // The instance owns the updater from here on and deletes it when it finishes or when the
    // instance goes.
    if (update != nullptr)
        m_externals.push_back(update);
}

void RenderModelInstance::updateExternals()
{
    for (size_t i = 0; i < m_externals.size();) {
        if (m_externals[i]->update()) {
            ++i;
            continue;
        }
        // The last updater fills the gap and i stays put, so that one still gets its turn: if b of
        // a, b, c, d finishes, d moves to slot 1 and runs next, then c. The order is therefore not
        // kept.
        delete m_externals[i];
        m_externals[i] = m_externals.back();
        m_externals.pop_back();
    }
}

bool RenderModelInstance::TriggerAnimEvent::start(const EffectAnimation& animation, AnimEventContext* context)
{
    // Ambient events are fired here, by the animation's name, when it starts; those tied to a time
    // come through update below. Without a model nothing fires, yet the start still succeeds.
    if (m_instance->m_model != nullptr)
        m_instance->m_model->getEvents().triggerAmbientEvents(animation.name.c_str(), m_instance->m_sink, context);
    return true;
}

void RenderModelInstance::TriggerAnimEvent::update(const EffectAnimation& animation, AnimEventContext* context,
                                                   float from, float to)
{
    // Passes on just the span covered since the last step, so the container can pick the events
    // that fall within it.
    if (m_instance->m_model != nullptr)
        m_instance->m_model->getEvents().triggerEvents(animation.name.c_str(), from, to, m_instance->m_sink, context);
}
