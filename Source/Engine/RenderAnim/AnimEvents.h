// Animation events and effect animations of render models.
//
// An effect animation is a named timeline (length, looping, a parent and the range of the
// parent's parameter in which it plays as a child) that carries no geometry: while one plays on an
// object, the events of its name fire at their times (fractions of the length) and start effects,
// sounds and game events at the model's markers. Events without a time are ambient: they fire when
// the animation starts. What an event started is bound to the context of the playing animation,
// which tells it when the animation is hidden (1), shown (0) or stopped (2).
//
// Event parameters are stored as keys of two process-wide dictionaries (names and values). All of
// this is drawing state: the simulation never reads it. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AnimEventContext;

// One event description: parameters (name key, value key) and the marker indices.
class AnimEventData {
public:
    void addParam(const char* name, const char* value);
    // The value of the first parameter of that name, or null.
    const char* findParam(const char* name) const;
    int findParamIndex(const char* name) const;
    // Parameters only; the markers stay.
    void clearParams() { params.clear(); }
    const char* getParamName(unsigned long index) const;
    const char* getParamValue(unsigned long index) const;

    std::string name;
    std::vector<std::pair<uint32_t, uint32_t>> params;
    std::vector<int32_t> markers;
};

class AnimEventSink;

// One firing of an event, as its receivers see it.
class AnimEvent {
public:
    AnimEvent(const AnimEventSink* sink, const AnimEventData* data) : sink(sink), data(data) {}
    const std::string& getName() const { return data->name; }
    // Null when absent or invalidated; a value "%name" is the sink's variable of that name.
    const char* findParam(const char* name) const;
    // Later receivers see the parameter as absent (indices 0 to 31).
    void invalidateParam(const char* name);
    // A marker of the event chosen with the Windows-compatible generator; false without markers.
    bool getRandomMarker(int32_t& out) const;

    const AnimEventSink* sink;
    const AnimEventData* data;
    uint32_t valid = 0xFFFFFFFFu;
};

// Receives the events that fire.
class AnimEventSink {
public:
    virtual ~AnimEventSink() = default;
    virtual void onEvent(AnimEvent& event, AnimEventContext* context) = 0;
    virtual void detach() {}
    // The first variable of exactly that name when not empty, else null.
    const char* getVariable(const char* name) const;
    const std::pair<std::string, std::string>* findVariable(const char* name) const;

    std::vector<std::pair<std::string, std::string>> variables;
};

// What the events of one playing animation started, told of its mode changes.
class AnimEventContext {
public:
    enum ModeChange : int32_t { Shown = 0, Hidden = 1, Stopped = 2 };
    // A callback returning false is unbound.
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual bool onModeChange(ModeChange change) = 0;
    };

    void Bind(std::shared_ptr<Callback> callback);
    void Clear() { m_callbacks.clear(); }
    void Post(ModeChange change);
    size_t boundCount() const { return m_callbacks.size(); }

private:
    std::vector<std::shared_ptr<Callback>> m_callbacks;
};

// The events of a render model, by animation (lower-case names) and time.
class AnimEventContainer {
public:
    struct Event {
        float time;
        AnimEventData data;
    };
    struct Animation {
        std::string name;
        std::vector<Event> events;
    };

    void reset() { m_animations.clear(); }
    // Under the `anim` parameter in lower case at the `animtime` parameter (-1, ambient, without).
    void addEvent(const AnimEventData& data);
    // Null when no event uses the name (compared in lower case).
    const Animation* findEvent(const char* name) const;
    // Fires the events of [from, to], both ends included; from > to is the wrapped range
    // [from, 1] then [0, to].
    void triggerEvents(const char* anim, float from, float to, AnimEventSink* sink, AnimEventContext* context) const;
    // The events without a time.
    void triggerAmbientEvents(const char* anim, AnimEventSink* sink, AnimEventContext* context) const;
    const std::vector<Animation>& animations() const { return m_animations; }

private:
    void fire(const Animation& animation, float from, float to, AnimEventSink* sink, AnimEventContext* context) const;
    std::vector<Animation> m_animations;  // sorted by name
};

class EffectAnimation {
public:
    void addMarker(int32_t marker) { markers.push_back(marker); }
    void addChild(const EffectAnimation* child) { children.push_back(child); }

    std::string name;
    std::string parent;
    float length = 1.0f;
    float inverseLength = 1.0f;
    bool loop = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::vector<int32_t> markers;
    std::vector<const EffectAnimation*> children;
};

// The effect animations playing on one object.
class EffectAnimationList {
public:
    class StateUpdate {
    public:
        virtual ~StateUpdate() = default;
        // False removes the state update from the list.
        virtual bool start(const EffectAnimation& animation, AnimEventContext* context) = 0;
        virtual bool stop(const EffectAnimation&, AnimEventContext*) { return true; }
        virtual void update(const EffectAnimation& animation, AnimEventContext* context, float from, float to) = 0;
    };

    ~EffectAnimationList() { stopPlayingAnimations(); }

    void addStateUpdate(StateUpdate* update);
    void startEffectAnimation(const EffectAnimation* animation, float time);
    bool runningEffectAnimation(const EffectAnimation* animation) const;
    // The oldest instance playing it.
    void stopEffectAnimation(const EffectAnimation* animation);
    // Plays the children whose range holds the value (at most 8) and stops the others.
    void setEffectVariable(const EffectAnimation* animation, float value, float time);
    void update(float time, float frameTime);
    void stopPlayingAnimations();
    // Posts the mode change to every playing instance's context.
    void postAll(AnimEventContext::ModeChange change);
    size_t playingCount() const { return m_instances.size(); }

    // Looping animations pass fractions wrapped into [0, 1) each pass, so that their events fire
    // on every pass (the firing handles the wrapped range).
    static constexpr bool kWrapLoopingFractions = true;

private:
    struct AnimationInstance {
        float startTime;
        float lastTime;
        const EffectAnimation* animation;
        AnimEventContext context;
    };
    // False when the instance has ended.
    bool step(AnimationInstance& instance, float time);
    void stopInstance(AnimationInstance& instance);

    std::list<AnimationInstance> m_instances;
    std::vector<StateUpdate*> m_stateUpdates;  // not owned
};
