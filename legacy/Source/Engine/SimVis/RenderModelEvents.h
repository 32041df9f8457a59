// What a legacy render model's animation events start: the receiver of one object's events
// (effects at its markers, sounds, game events), the per-frame updaters that keep an effect or an
// ambient emitter on the object or one of its markers, and the callbacks bound to the playing
// animation that stop, hide and show what the events started. Display side only; game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/RenderAnim/Marker.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class Ent;
class RenderModel;

// The render model's event, as its receivers see it: the parameters of its data, of which the
// first 32 can be used up by a receiver (later receivers see them absent).
// stand-in: qv_renderanim_prevel
class AnimEvent {
public:
    explicit AnimEvent(const AnimEventData* data) : data(data) {}
    // Null when absent or used up.
    const char* findParam(const char* name) const;
    void invalidateParam(const char* name);

    const AnimEventData* data;
    uint32_t valid = 0xFFFFFFFFu;
};

// What the events of one playing animation started, told when the animation is shown, hidden or
// stopped; a callback answering false is unbound.
// stand-in: qv_renderanim_prevel
class AnimEventContext {
public:
    enum ModeChange : int32_t { Shown = 0, Hidden = 1, Stopped = 2 };
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual bool onModeChange(ModeChange change) = 0;
    };
    void Bind(std::shared_ptr<Callback> callback) { m_callbacks.push_back(std::move(callback)); }
    void Post(ModeChange change);
    size_t boundCount() const { return m_callbacks.size(); }

private:
    std::vector<std::shared_ptr<Callback>> m_callbacks;
};

// stand-in: qv_renderanim_prevel
class AnimEventSink {
public:
    virtual ~AnimEventSink() = default;
    virtual void onEvent(AnimEvent& event, AnimEventContext* context) = 0;
};

// The instance of a render model that an object draws, as far as its events reach it: the model's
// markers (found by name, framed at the instance's animation time) and the updaters the events
// add, run once per frame until they end. Owns its updaters.
// stand-in: qv_renderanim_prevel
class RenderModelInstance {
public:
    class ExtUpdate {
    public:
        virtual ~ExtUpdate() = default;
        // False: finished (deleted by the instance).
        virtual bool update() = 0;
    };

    explicit RenderModelInstance(const RenderModel* model) : m_model(model) {}
    const RenderModel* getRenderModel() const { return m_model; }
    // The index of the first marker of exactly that name, or -1.
    int findMarker(const char* name) const;
    // The marker's animated frame in model space; the identity for an index outside the model.
    matrix4 getMarkerTransform(int marker) const;
    void setTime(float time) { m_time = time; }
    void addExtUpdate(ExtUpdate* update) { m_updates.emplace_back(update); }
    void updateExtUpdates();
    size_t extUpdateCount() const { return m_updates.size(); }

private:
    const RenderModel* m_model;
    float m_time = 0.0f;
    std::vector<std::unique_ptr<ExtUpdate>> m_updates;
};

// The object's world frame: orientation rows, position as row 3 (the identity for none).
matrix4 RenderModelGetEntTransform(const Ent* ent);
// Whether the local player (the universe's current one) sees the object fully (level 2).
bool RenderModelEntFullyVisible(const Ent* ent);
// One name of a comma-separated list (at most 32) chosen with the Windows-compatible generator,
// copied into the buffer; null for a null or empty list.
const char* FindRandomMarker(const char* list, char* buffer, unsigned long size);

class RenderModelEventSink : public AnimEventSink {
public:
    // Sounds play from the patches of this folder.
    static constexpr const char* kSoundFolder = "data:sound/sfx/etg";

    RenderModelEventSink(RenderModelInstance* instance, const Ent* ent) : m_instance(instance), m_ent(ent) {}
    // Effects ("fx"), then sounds ("sound"), then game events ("gameEv", published as the
    // render-model game event, kind 42), each used up in the
    // event. A missing effect manager, an effect the distance table drops or one that cannot be
    // made ends the whole event; a sound that cannot be had only skips the sound.
    void onEvent(AnimEvent& event, AnimEventContext* context) override;

    // The blocks the pools of bound callbacks took so far (32 callbacks a block), per kind.
    static size_t effectCallbackBlocks();
    static size_t soundCallbackBlocks();
    static size_t emitterCallbackBlocks();

private:
    RenderModelInstance* m_instance;
    const Ent* m_ent;
};

// Keeps an effect on the object, or on one of its markers, each frame while it lives; hidden while
// the local player does not fully see the object.
class RenderModelFXUpdate : public RenderModelInstance::ExtUpdate {
public:
    explicit RenderModelFXUpdate(const Ent* ent) : m_ent(ent) {}
    void setup(RenderModelInstance* instance, const AnimEvent& event, FXManager::Handle effect, int marker);
    bool update() override;

    RenderModelInstance* m_instance = nullptr;
    FXManager::Handle m_effect = FXManager::InvalidHandle;
    const Ent* m_ent;
    int32_t m_marker = -1;
};

// Keeps an ambient emitter on the object or one of its markers while the emitter lives.
class RenderModelSoundUpdate : public RenderModelInstance::ExtUpdate {
public:
    explicit RenderModelSoundUpdate(const Ent* ent) : m_ent(ent) {}
    void setup(RenderModelInstance* instance, const SoundEntityHandle& emitter, int marker);
    bool update() override;

    RenderModelInstance* m_instance = nullptr;
    const Ent* m_ent;
    int32_t m_marker = -1;
    SoundEntityHandle m_emitter;
};
