// What a legacy render model's animation events start: the receiver of one object's events
// (effects at its markers, sounds, game events) and the callbacks bound to the playing animation
// that stop, hide and show what the events started; the updaters that keep what they started on
// the object are RenderModelUpdates.h's. Display side only; game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/RenderModelUpdates.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class Ent;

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
    // The marker index of a name the "marker" list gives (-1 for none or one the model lacks).
    int chooseMarker(const AnimEvent& event) const;
    // False when the event ends here (no effect manager, a name dropped, no effect made).
    bool startEffect(AnimEvent& event, AnimEventContext* context, const char* fx, int marker);
    void startSound(AnimEvent& event, AnimEventContext* context, const char* sound, int marker);

    RenderModelInstance* m_instance;
    const Ent* m_ent;
};
