/*
 * Stores named parameters for animation events, fires the events whose time falls in a window, and
 * runs effect animations that report their progress as such windows. AnimEventContainer keeps
 * animations sorted by name and each one's events sorted by time, and both its lookup and its
 * firing depend on that order. EffectAnimationList turns clock time into fractions of each running
 * animation and passes them to the registered state updates. Each running instance has its own
 * context, whose callbacks hear of mode changes and are cleared when it stops.
 */
#include "Source/Engine/RenderAnim/AnimEvents.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Source/Util/Dictionary.h"
#include "Source/Util/StringUtil.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// Process-wide, case-sensitive: every distinct text one key.
Dictionary& Names()
{
    static Dictionary names(true);
    return names;
}
Dictionary& Values()
{
    static Dictionary values(true);
    return values;
}

std::string Lower(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Caps both lists built in setEffectVariable, the children playing and the children wanted.
constexpr size_t kMaxPlaying = 8;

}  // namespace

// AnimEventData -------------------------------------------------------------------------------

void AnimEventData::addParam(const char* name, const char* value)
{
    // A null name or value is stored as empty text, so the pair always holds two dictionary keys.
    params.emplace_back(Names().GetKey(name != nullptr ? name : ""), Values().GetKey(value != nullptr ? value : ""));
}

int AnimEventData::findParamIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    // With duplicate names the first one added is found; later ones can be reached by index only.
    for (size_t i = 0; i < params.size(); ++i) {
        const char* text = Names().GetString(params[i].first);
        if (text != nullptr && std::strcmp(text, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const char* AnimEventData::findParam(const char* name) const
{
    const int index = findParamIndex(name);
    return index < 0 ? nullptr : getParamValue(static_cast<unsigned long>(index));
}

const char* AnimEventData::getParamName(unsigned long index) const
{
    return index < params.size() ? Names().GetString(params[index].first) : nullptr;
}

const char* AnimEventData::getParamValue(unsigned long index) const
{
    return index < params.size() ? Values().GetString(params[index].second) : nullptr;
}

// AnimEvent -----------------------------------------------------------------------------------

const char* AnimEvent::findParam(const char* name) const
{
    const int index = data->findParamIndex(name);
    // Bits of valid cover the first 32 parameters. A later one skips the test, since shifting a
    // 32-bit value that far is undefined, and so it can't be hidden.
    if (index < 0 || (index < 32 && (valid & (1u << index)) == 0))
        return nullptr;
    const char* value = data->getParamValue(static_cast<unsigned long>(index));
    // A value such as "%bone" is a reference: the sink is asked for its variable "bone". Without a
    // sink the parameter reads as missing.
    if (value != nullptr && value[0] == '%')
        return sink != nullptr ? sink->getVariable(value + 1) : nullptr;
    return value;
}

void AnimEvent::invalidateParam(const char* name)
{
    const int index = data->findParamIndex(name);
    // Hides the parameter from this event's findParam and leaves the shared event data as it was.
    if (index >= 0 && index < 32)
        valid &= ~(1u << index);
}

bool AnimEvent::getRandomMarker(int32_t& out) const
{
    // With no markers out is left untouched, and the modulo below never divides by zero.
    if (data->markers.empty())
        return false;
    out = data->markers[static_cast<size_t>(rand_wincompatible()) % data->markers.size()];
    return true;
}

// AnimEventSink -------------------------------------------------------------------------------

const std::pair<std::string, std::string>* AnimEventSink::findVariable(const char* name) const
{
    for (const auto& variable : variables) {
        if (name != nullptr && variable.first == name)
            return &variable;
    }
    return nullptr;
}

const char* AnimEventSink::getVariable(const char* name) const
{
    const auto* variable = findVariable(name);
    // A variable set to empty text reads the same as one that does not exist.
    return variable != nullptr && !variable->second.empty() ? variable->second.c_str() : nullptr;
}

// AnimEventContext ----------------------------------------------------------------------------

void AnimEventContext::Bind(std::shared_ptr<Callback> callback)
{
    if (callback != nullptr)
        m_callbacks.push_back(std::move(callback));
}

void AnimEventContext::Post(ModeChange change)
{
    // A callback that returns false is dropped by moving the last one into its place. The index
    // then stays put so that the moved one is called too: if the first of A, B, C declines, the
    // calls run A, C, B.
    for (size_t i = 0; i < m_callbacks.size();) {
        if (m_callbacks[i]->onModeChange(change)) {
            ++i;
            continue;
        }
        m_callbacks[i] = std::move(m_callbacks.back());
        m_callbacks.pop_back();
    }
}

// AnimEventContainer --------------------------------------------------------------------------

void AnimEventContainer::addEvent(const AnimEventData& data)
{
    const std::string name = Lower(data.findParam("anim"));
    const char* timeText = data.findParam("animtime");
    // An event without a time gets -1, which lies in the window triggerAmbientEvents fires and
    // outside the 0 to 1 fractions of playback. Text that is not a number reads as 0, the start of
    // the animation.
    const float time = timeText != nullptr ? static_cast<float>(std::strtod(timeText, nullptr)) : -1.0f;
    auto at = std::lower_bound(m_animations.begin(), m_animations.end(), name,
                               [](const Animation& a, const std::string& n) { return a.name < n; });
    // Inserting at the lower bound keeps the animations sorted, as both binary searches need.
    // Names are lower-cased here and in findEvent, so their case does not matter.
    if (at == m_animations.end() || at->name != name)
        at = m_animations.insert(at, Animation{name, {}});
    at->events.push_back(Event{time, data});
    // The events must be in time order because fire stops at the first one past its window.
    VRK::StdLib::Sort::sort(at->events.begin(), at->events.end(),
                            [](const Event& a, const Event& b) { return a.time < b.time; });
}

const AnimEventContainer::Animation* AnimEventContainer::findEvent(const char* name) const
{
    const std::string lower = Lower(name);
    auto at = std::lower_bound(m_animations.begin(), m_animations.end(), lower,
                               [](const Animation& a, const std::string& n) { return a.name < n; });
    // The result points into m_animations, so use it before another addEvent inserts there.
    return at != m_animations.end() && at->name == lower ? &*at : nullptr;
}

void AnimEventContainer::fire(const Animation& animation, float from, float to, AnimEventSink* sink,
                              AnimEventContext* context) const
{
    // Both ends of the window are included. The sink is used without a check, so callers must rule
    // out null first.
    for (const Event& event : animation.events) {
        if (event.time < from)
            continue;
        if (event.time > to)
            break;
        AnimEvent firing(sink, &event.data);
        sink->onEvent(firing, context);
    }
}

void AnimEventContainer::triggerEvents(const char* anim, float from, float to, AnimEventSink* sink,
                                       AnimEventContext* context) const
{
    if (from == to || sink == nullptr)
        return;
    const Animation* animation = findEvent(anim);
    if (animation == nullptr)
        return;
    // A window that runs backwards means playback passed the end: 0.9 to 0.1 fires 0.9 to 1, then
    // 0 to 0.1.
    if (from > to) {
        fire(*animation, from, 1.0f, sink, context);
        from = 0.0f;
    }
    fire(*animation, from, to, sink, context);
}

void AnimEventContainer::triggerAmbientEvents(const char* anim, AnimEventSink* sink, AnimEventContext* context) const
{
    if (sink == nullptr)
        return;
    // The window covers negative times down to -100000 and stops just short of 0, so an event at
    // the very start is not ambient.
    if (const Animation* animation = findEvent(anim))
        fire(*animation, -100000.0f, -0.00001f, sink, context);
}

// EffectAnimationList -------------------------------------------------------------------------

void EffectAnimationList::addStateUpdate(StateUpdate* update)
{
    if (update != nullptr)
        m_stateUpdates.push_back(update);
}

void EffectAnimationList::startEffectAnimation(const EffectAnimation* animation, float time)
{
    if (animation == nullptr)
        return;
    // The same animation may be started again while it runs and then has two instances. Equal
    // start and last times make the first step begin at fraction 0.
    m_instances.push_back(AnimationInstance{time, time, animation, {}});
    // Taken after the push, which may move the instances already held.
    AnimationInstance& instance = m_instances.back();
    for (size_t i = 0; i < m_stateUpdates.size();) {
        // A state update that returns false leaves the list for good, so it hears nothing of other
        // animations either. Erasing drops the pointer without deleting the object, and the rest
        // keep their order.
        if (m_stateUpdates[i]->start(*animation, &instance.context))
            ++i;
        else
            m_stateUpdates.erase(m_stateUpdates.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool EffectAnimationList::runningEffectAnimation(const EffectAnimation* animation) const
{
    for (const AnimationInstance& instance : m_instances) {
        if (animation != nullptr && instance.animation == animation)
            return true;
    }
    return false;
}

void EffectAnimationList::stopInstance(AnimationInstance& instance)
{
    // State updates are told first, while the context still has its callbacks; those then get
    // Stopped, and only after that is the context cleared. Removing the instance itself is left to
    // the caller.
    for (size_t i = 0; i < m_stateUpdates.size();) {
        if (m_stateUpdates[i]->stop(*instance.animation, &instance.context))
            ++i;
        else
            m_stateUpdates.erase(m_stateUpdates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    instance.context.Post(AnimEventContext::Stopped);
    instance.context.Clear();
}

void EffectAnimationList::stopEffectAnimation(const EffectAnimation* animation)
{
    for (auto it = m_instances.begin(); animation != nullptr && it != m_instances.end(); ++it) {
        // One call stops one instance, the earliest in the list. Returning at once matters because
        // the erase invalidates the iterator.
        if (it->animation == animation) {
            stopInstance(*it);
            m_instances.erase(it);
            return;
        }
    }
}

bool EffectAnimationList::step(AnimationInstance& instance, float time)
{
    // A clock that stands still or goes back causes no update and does not end the animation.
    if (!(time > instance.lastTime))
        return true;
    const EffectAnimation& animation = *instance.animation;
    // With an inverseLength of 0.5 and a start at 10, a step from 10.5 to 11 gives the window 0.25
    // to 0.5.
    float from = (instance.lastTime - instance.startTime) * animation.inverseLength;
    float to = (time - instance.startTime) * animation.inverseLength;
    bool ended = false;
    if (time - instance.startTime > animation.length && !animation.loop) {
        // The last window is cut at the end, so a step that overshoots still reaches events at 1.
        // The updates below receive it before the caller stops the instance.
        to = 1.0f;
        ended = true;
    } else if (animation.loop && kWrapLoopingFractions) {
        // Each pass from 0: without this the events would fire in the first pass only.
        from -= std::floor(from);
        // A step over the end, 1.9 to 2.1, becomes 0.9 to 0.1, the backwards window that
        // triggerEvents splits in two.
        to -= std::floor(to);
    }
    for (StateUpdate* update : m_stateUpdates)
        update->update(animation, &instance.context, from, to);
    instance.lastTime = time;
    return !ended;
}

void EffectAnimationList::update(float time, float)
{
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if (step(*it, time)) {
            ++it;
            continue;
        }
        stopInstance(*it);
        // The erase returns the next instance, so the iterator is not advanced here.
        it = m_instances.erase(it);
    }
}

void EffectAnimationList::stopPlayingAnimations()
{
    // Every instance is stopped before any is removed, so the list does not change during the
    // loop.
    for (AnimationInstance& instance : m_instances)
        stopInstance(instance);
    m_instances.clear();
}

void EffectAnimationList::postAll(AnimEventContext::ModeChange change)
{
    for (AnimationInstance& instance : m_instances)
        instance.context.Post(change);
}

void EffectAnimationList::setEffectVariable(const EffectAnimation* animation, float value, float time)
{
    if (animation == nullptr)
        return;
    // Gathered in a list of its own because stopEffectAnimation erases from m_instances, which
    // would break a loop running over it.
    std::vector<const EffectAnimation*> playing;
    for (const AnimationInstance& instance : m_instances) {
        if (playing.size() < kMaxPlaying && strimatch(instance.animation->parent.c_str(), animation->name.c_str()))
            playing.push_back(instance.animation);
    }
    std::vector<const EffectAnimation*> wanted;
    for (const EffectAnimation* child : animation->children) {
        // Both bounds count, so with children covering 0 to 10 and 10 to 20 a value of 10 wants
        // both.
        if (wanted.size() < kMaxPlaying && child->minimum <= value && value <= child->maximum)
            wanted.push_back(child);
    }
    // Children both playing and wanted are left alone and keep their position. With those same
    // ranges, going from 5 to 15 stops the first child and starts the second, while 5 to 7 changes
    // nothing.
    for (const EffectAnimation* child : playing) {
        if (std::find(wanted.begin(), wanted.end(), child) == wanted.end())
            stopEffectAnimation(child);
    }
    for (const EffectAnimation* child : wanted) {
        if (std::find(playing.begin(), playing.end(), child) == playing.end())
            startEffectAnimation(child, time);
    }
}
