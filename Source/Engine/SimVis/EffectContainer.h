// The effects and sounds that follow one object's visual.
//
// EffectContainer: effect records addressed by index (position + 1; 0 is none), each of up to four
// effect instances attached to the object's root or centre, to a marker of its render model or at
// a point relative to it; a record whose effects have all ended is freed and reused by the next
// attach, and the list never shrinks. EmitterContainer: the object's sound emitters by key.
// Display side only: the simulation reads none of it. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Engine/SimVis/EmitterContainer.h"
#include "Source/Engine/SimVis/FixedSlotPool.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class Camera;
class Ent;
class EntVis;
class RenderModelInstance;

// Lets a visual veto the visibility of its container's effects.
class EffectContainerVisUpdate {
public:
    virtual ~EffectContainerVisUpdate() = default;
    virtual bool IsVisible(const Ent* object) = 0;
};

class EffectContainer {
public:
    enum AttachMode : int32_t { None = 0, Root = 1, Centre = 2, RandomMarker = 3, NamedMarker = 4, Relative = 5 };
    enum Flag : uint32_t { ScaleByOwnDscl = 1, ScaleByEffectDscl = 2, ScaleByDepth = 4 };
    static constexpr int kInstances = 4;

    struct Effect {
        FXManager::Handle instances[kInstances];
        int32_t markers[kInstances] = {0, 0, 0, 0};
        int32_t attachMode = None;
        uint8_t inUse = 0;
        uint32_t flags = 0;
        float dscl = 0.0f;
        vector3 offset;
        matrix3 orientation = matrix3::ident;
    };

    EffectContainer(EntVis* owner, RenderModelInstance* instance) : m_owner(owner), m_instance(instance) {}
    // Asks every effect to end on its own.
    ~EffectContainer();
    EffectContainer(const EffectContainer&) = delete;
    EffectContainer& operator=(const EffectContainer&) = delete;

    static void* operator new(size_t);
    static void operator delete(void* p);

    void addVisUpdate(EffectContainerVisUpdate* update);
    // Up to min(count, 4) instances of the named effect; the record's index, 0 when none was made.
    // `attach`: empty none, "root", "center"/"centre", "random", "relative", else a marker name.
    uint32_t attachEffect(const char* fx, const char* attach, unsigned long count, float scale, const vector3& position,
                          const matrix3& orientation);
    void addEffectFlag(uint32_t index, uint32_t bit);
    void setEffectDscl(uint32_t index, float dscl);
    void setEffectLength(uint32_t index, float length);
    void setEffectFadeT(uint32_t index, float fadeT);
    void setEffectScale(uint32_t index, float scale);
    void setEffectFarMode(uint32_t index, bool farMode);
    // Ends the record's instances at once and frees it.
    void deleteEffect(uint32_t index);
    // Places every in-use record's instances (camera may be null); frees records whose instances ended.
    void update(const Camera* camera, float renderTime, float frameTime, bool visible);
    // Not while the object is brand new or hidden, nor when the viewer does not see it fully, nor
    // when a registered veto says no.
    bool effectVisible(const Ent* object) const;

    const std::vector<Effect>& effects() const { return m_effects; }
    const Effect* getEffect(uint32_t index) const;

private:
    Effect* inUse(uint32_t index);
    void updateEffect(const Camera* camera, Effect& effect, bool visible);
    const Ent* object() const;

    EntVis* m_owner;
    RenderModelInstance* m_instance;
    std::vector<Effect> m_effects;
    std::vector<EffectContainerVisUpdate*> m_visUpdates;
};

// The 4x4 frame of an orientation (rows 0 to 2, fourth column 0) and a position (row 3).
matrix4 EffectFrame(const matrix3& orientation, const vector3& position);

// Whether the local viewer sees the object fully: not hidden, and (when it has a visibility
// record) a level of 2 for the current player.
bool EffectObjectSeen(const Ent* object);

