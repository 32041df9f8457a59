// What a render model's animation events start on the screen and in the speakers: the receiver of
// the events of one object (effects at its markers, sounds, game events) and the per-frame
// updaters that make an effect or a looping sound follow the object, one of its markers, or a line
// towards another marker. Display side only; game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class Ent;

// The game event kind that render-model events publish, with the event's text.
constexpr int32_t kGameEventRenderModel = 51;
class RenderModelGameEvent : public GameEventSys::Event {
public:
    explicit RenderModelGameEvent(const char* text) : Event(nullptr, kGameEventRenderModel), name(text) {}
    std::string name;
};

// The object's frame as drawn: its interpolated transform once it has one, else its simulation
// transform (orientation rows, position as row 3).
matrix4 RenderModelGetEntTransform(const Ent* ent);
// Whether the local viewer sees the object fully (level 2 of the larger of its two levels).
bool RenderModelEntFullyVisible(const Ent* ent);
// One name of a comma-separated list (at most 32) chosen with the Windows-compatible generator,
// copied into the buffer; null for a null or empty list.
const char* FindRandomMarker(const char* list, char* buffer, unsigned long size);
// The frame whose z axis is d (unnormalised rows; (0, 0, 1) for a zero d), no translation.
matrix4 MakeAlignZAxis(const vector3& d);

class RenderModelEventSink : public AnimEventSink {
public:
    RenderModelEventSink(RenderModelInstance* instance, const Ent* ent) : m_instance(instance), m_ent(ent) {}
    void onEvent(AnimEvent& event, AnimEventContext* context) override;
    void detach() override { m_instance = nullptr; }
    // The instance that owns this sink (made after it).
    void setInstance(RenderModelInstance* instance) { m_instance = instance; }
    // A new instance of the model on the object's hierarchy, owning a sink for it.
    static RenderModelInstance* MakeInstance(const RenderModel* model, const HierarchyDynamic* hierarchy, const Ent* ent);

private:
    RenderModelInstance* m_instance;
    const Ent* m_ent;
};

class RenderModelFXUpdate : public RenderModelInstance::ExtUpdate {
public:
    enum Other : uint8_t { OtherNone = 0, OtherSelf = 1, OtherTarget = 2 };
    enum Transform : uint8_t { Attached = 0, SelfToOther = 1, OtherMarker = 2, OtherToSelf = 3, NoTransform = 4, Between = 5 };

    explicit RenderModelFXUpdate(const Ent* ent) : m_ent(ent) {}
    static void* operator new(size_t);
    static void operator delete(void* p);

    // Reads the event's "fx_" parameters once; sets the effect's scale and length.
    void setup(RenderModelInstance* instance, const AnimEvent& event, FXManager::Handle effect, int marker);
    bool update() override;
    // 1 for null; "entity": the model mesh's bounding radius (1 without); "radius": 1; else the
    // number (1 when not finite).
    static float calculateFXScale(const char* text, const RenderModelInstance* instance);
    float getSize() const;

    RenderModelInstance* m_instance = nullptr;
    FXManager::Handle m_effect = FXManager::InvalidHandle;
    const Ent* m_ent;
    int32_t m_marker = -1;
    int32_t m_otherMarker = -1;
    float m_scale = 1.0f;
    uint8_t m_other = OtherNone;
    uint8_t m_transform = Attached;
    uint8_t m_dscl = 0;
    uint8_t m_lengthByDistance = 0;
};

class RenderModelSoundUpdate : public RenderModelInstance::ExtUpdate {
public:
    explicit RenderModelSoundUpdate(const Ent* ent) : m_ent(ent) {}
    static void* operator new(size_t);
    static void operator delete(void* p);

    void setup(RenderModelInstance* instance, const SoundEntityHandle& emitter, int marker);
    bool update() override;
    matrix4 getSelfTransform() const { return RenderModelGetEntTransform(m_ent); }
    bool isAudible() const { return true; }

    RenderModelInstance* m_instance = nullptr;
    const Ent* m_ent;
    int32_t m_marker = -1;
    SoundEntityHandle m_emitter;
};
