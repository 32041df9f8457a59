// What keeps the effects and ambient sounds a legacy model's events started on the object, or on
// one of its markers, frame after frame: the object's world frame, whether the local player sees
// it fully, and the two updaters a render-model instance runs until what they follow ends.
// Display side only; game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class Ent;

// The object's world frame: orientation rows, position as row 3 (the identity for none).
matrix4 RenderModelGetEntTransform(const Ent* ent);
// Whether the local player (the universe's current one) sees the object fully (level 2).
bool RenderModelEntFullyVisible(const Ent* ent);
// The frame what an event started follows: the object's world frame, after the marker's animated
// frame at the instance's time when there is a marker (-1: none) and an instance.
matrix4 RenderModelFollowedFrame(const Ent* ent, const RenderModelInstance* instance, int marker);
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
