// The visuals of a legacy object drawn from a model: its transparency (base alpha, the fog-of-war
// fade and the existence fade, the sensors view's blink), its additive highlight, its battle scars,
// saved and restored with it, and its render-model instance, which plays the effect events its
// states and scripts start, and a ship's sound emitters, by slot, at its model's markers. The object
// owns its visual; the simulation never reads it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/SimVis/EmitterContainer.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Mathlib/LinearInterp.h"
#include "Source/Mathlib/vector4.h"

class Ent;
class HierarchyDynamic;
class MeshInstance;
class RenderModelInstance;
class SaveGameData;
class Visibility;
class vector3;

class RenderModelVis {
public:
    explicit RenderModelVis(const Ent* ent);
    // A restored object: the scars come from the saved game, the visibility record in postRestore.
    RenderModelVis(const Ent* ent, SaveGameData* data);
    // The emitters still held stop with the visual: a visual dropped while its object plays on (a
    // game's end, the service shut down) would otherwise leave its loops sounding for good.
    ~RenderModelVis();
    RenderModelVis(const RenderModelVis&) = delete;
    RenderModelVis& operator=(const RenderModelVis&) = delete;

    // Takes the object's visibility record again (after a restore) and makes its render-model
    // instance on its type's render model when it has none yet.
    void init();
    // The object a restored visual belongs to, once it is loaded (before postRestore).
    void bind(const Ent* ent)
    {
        m_ent = ent;
        m_scars->bind(ent);
    }
    void setHierarchy(const HierarchyDynamic* hierarchy);

    // The effect events of the type's render model played on the object (none without one):
    // started at a render time, stopped (the oldest playing), asked after.
    bool hasEffectEvent(const char* name) const;
    void startEffectEvent(const char* name, float time);
    bool runningEffectEvent(const char* name) const;
    void stopEffectEvent(const char* name);
    // The instance at the render time: the playing animations' markers and events, then what those
    // events started follows the object.
    void renderUpdate(float time, float dt);
    RenderModelInstance* getInstance() const { return m_instance; }
    // The scars follow the health; at no health left the object starts dying: it stays opaque
    // for (1 - deadEntFadeTime) of its type's die time, then fades out over the rest.
    void onHealthChange();
    bool isDying() const { return m_dying != 0; }

    void setBaseAlpha(float alpha) { m_baseAlpha = alpha; }
    float getBaseAlpha() const { return m_baseAlpha; }
    // The fades the visibility and death of the object drive: the visibility fade starts at 0
    // (unseen), the existence fade at 1.
    LinearInterp& visibilityFade() { return m_visibilityFade; }
    LinearInterp& existenceFade() { return m_existenceFade; }
    // The frame's step for the viewing player (its index): when what the player sees of the
    // object changed, the visibility fade heads for 0 (nothing seen, or only secondary sensors for
    // a type not shown then) or 1, over 2 s, or at once for the player's own objects and for a
    // ship a script revealed since; a cinematic ship is fully visible at once. Then the dying
    // object's fade-out starts when due, and both fades advance by dt.
    void updateAlpha(float dt, int32_t player);
    // 1 while the fog of war's drawing is off; else the two fades, times the sensors view's blink
    // for a selected object of a type that blinks while the view is on, times the base alpha.
    float getAlpha() const;

    // Switches the object's mesh instance's additive passes on (with that colour) or off.
    void setAdditiveColour(const vector4& colour, bool on);
    bool hasAdditiveColour() const { return m_additiveColourActive != 0; }
    const vector4& getAdditiveColour() const { return m_additiveColour; }

    // The ship's sounds by slot (the ship's sound code fills it).
    EmitterContainer* getEmitterContainer() { return &m_emitters; }
    const EmitterContainer* getEmitterContainer() const { return &m_emitters; }
    // The index of the marker of that name in the type's render model (-1 when it has none of that
    // name, no model or a null name), and a marker's world position on the object as drawn now
    // (false for a negative index, no object or no instance).
    int getMarkerID(const char* name) const;
    bool getMarkerPosition(int marker, vector3& out) const;

    RenderModelScars* getRenderModelScars() { return m_scars; }
    const Visibility* visibility() const { return m_visibility; }

    bool save(SaveGameData* data) const { return m_scars->save(data); }
    bool restore(SaveGameData* data) { return m_scars->restore(data); }
    void postRestore();

private:
    const Ent* m_ent;
    Visibility* m_visibility = nullptr;
    float m_baseAlpha = 1.0f;
    LinearInterp m_visibilityFade = LinearInterp(0.0f);
    LinearInterp m_existenceFade = LinearInterp(1.0f);
    // The level the last step found, and whether the ship was revealed then (a new reveal arms
    // the instant fade-in).
    int32_t m_lastLevel = 0;
    uint8_t m_wasRevealed = 0;
    uint8_t m_instantReveal = 0;
    uint8_t m_dying = 0;
    float m_timeSinceDeath = 0.0f;
    float m_fadeDelay = 0.0f;
    uint8_t m_additiveColourActive = 0;
    vector4 m_additiveColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    RenderModelScars* m_scars;
    const HierarchyDynamic* m_hierarchy = nullptr;
    RenderModelInstance* m_instance = nullptr;  // owned
    EmitterContainer m_emitters;
};

// For each of the mesh instance's three block lists in turn (the current list restored after):
// every block's "additive" pass switched, and when on, each block's "$addColour" set to the colour.
void activateAdditiveColour(MeshInstance* mesh, bool on, const vector4& colour);
