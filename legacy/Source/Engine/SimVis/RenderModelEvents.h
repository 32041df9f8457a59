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

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class Ent;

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
    // The instance going: what the sink starts from now on follows nothing.
    void detach() override { m_instance = nullptr; }
    // The instance that owns this sink (made after it).
    void setInstance(RenderModelInstance* instance) { m_instance = instance; }
    // A new instance of the model for the object, owning a sink for it.
    static RenderModelInstance* MakeInstance(const RenderModel* model, const Ent* ent);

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
