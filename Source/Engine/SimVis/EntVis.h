// The visual companions of simulation objects. Stand-ins: they count the notifications it receives
// and saves an empty chunk; the render-model issues complete it (models, effects, scars).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Ent;
class HierarchyDynamic;


class RenderModelVis;
class ShipVis;

// stand-in: qv_rendermodels
class EntVis {
public:
    explicit EntVis(const Ent* ent) : m_ent(ent) {}
    EntVis(const Ent* ent, SaveGameData*) : m_ent(ent) {}
    virtual ~EntVis() = default;

    virtual void init() { ++m_inits; }
    virtual void postRestore(SaveGameData*) { ++m_postRestores; }
    virtual void onHealthChange(float delta);
    virtual bool save(SaveGameData* data, SaveType type);
    virtual bool restore(SaveGameData* data);
    // The visual as a render-model visual, or null: what a checked cast would give, without one
    // per object per tick.
    virtual RenderModelVis* asRenderModelVis() { return nullptr; }
    virtual ShipVis* asShipVis() { return nullptr; }
    // Also gives a render-model visual's scars their joint lists.
    void setHierarchy(HierarchyDynamic* hierarchy);
    bool hasEffectEvent(const char*) const { return false; }
    // An effect event of the object started (at that render time) or stopped: the object keeps
    // the record (EntWithMesh::startEffectEvent); the stand-in counts what it is told.
    void startEffectEvent(const char*, float) { ++m_effectEventStarts; }
    void stopEffectEvent(const char*) { ++m_effectEventStops; }
    uint32_t m_effectEventStarts = 0;
    uint32_t m_effectEventStops = 0;

    const Ent* m_ent;
    HierarchyDynamic* m_hierarchy = nullptr;
    // Raised when the object's visibility changed, so that the visual refreshes.
    bool m_updateFlag = false;
    uint32_t m_inits = 0;
    uint32_t m_postRestores = 0;
    uint32_t m_healthChanges = 0;
    float m_lastHealthChange = 0.0f;
};

// The visual of an object drawn from a render model (resources, clouds, missiles, subsystems).
// Stand-in: its markers are those a test names (with their world positions), its alphas and
// additive colour are kept, and it always has an emitter container and battle scars.
// stand-in: qv_rendermodels
class RenderModelVis : public EntVis {
public:
    using EntVis::EntVis;

    RenderModelVis* asRenderModelVis() override { return this; }

    // The marker's id, -1 when the model has no marker of that name.
    int32_t getMarkerID(const char* name) const;
    // The marker's world position; false (out unchanged) for an unknown id.
    bool getMarkerPosition(int32_t marker, vector3& out) const;
    // Adds a named marker (tests stand in for the render model's markers); its id.
    int32_t addMarker(const char* name, const vector3& position);
    void setMarkerPosition(int32_t marker, const vector3& position);

    void setBaseAlpha(float alpha) { m_baseAlpha = alpha; }
    float getBaseAlpha() const { return m_baseAlpha; }
    void setAdditiveColour(const vector4& colour, int, int)
    {
        m_additiveColour = colour;
        ++m_additiveColourSets;
    }
    const vector4& getAdditiveColour() const { return m_additiveColour; }
    uint32_t additiveColourSets() const { return m_additiveColourSets; }
    // The alpha the model is drawn with. Stand-in: the values the visual was given (1 and 1 until
    // then); the render-model issue computes them from its fades.
    float getAlpha() const { return m_alpha; }
    // The alpha, with the separation alpha written.
    float getSepAlphas(float& separationAlpha) const
    {
        separationAlpha = m_sepAlpha;
        return m_alpha;
    }
    void setAlphas(float alpha, float separationAlpha)
    {
        m_alpha = alpha;
        m_sepAlpha = separationAlpha;
    }
    RenderModelScars* getRenderModelScars() { return &m_scars; }
    EmitterContainer* getEmitterContainer() { return &m_emitters; }

private:
    float m_alpha = 1.0f;
    float m_sepAlpha = 1.0f;
    struct Marker {
        std::string name;
        vector3 position;
    };
    std::vector<Marker> m_markers;
    float m_baseAlpha = 1.0f;
    vector4 m_additiveColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    uint32_t m_additiveColourSets = 0;
    RenderModelScars m_scars{m_ent};
    EmitterContainer m_emitters;
};

// A ship's visual. Stand-in: its timed effects are kept as on or off, its hyperspace effect and
// battle scars recorded. The hyperspace window is none until one is started, then live until it
// is stopped, then ended.
// stand-in: qv_rendermodels
class ShipVis : public RenderModelVis {
public:
    using RenderModelVis::RenderModelVis;

    ShipVis* asShipVis() override { return this; }
    enum Effect { Radiation, ChargedDustCloud, FullOfResources, EffectCount };
    void setEffect(Effect effect, bool on) { m_effects[effect] = on; }
    bool isEffectOn(Effect effect) const { return m_effects[effect]; }
    // Whether the hyperspace window is still open round the ship.
    bool isHyperspaceEffectAlive() const { return m_hyperspaceEffectAlive; }
    void stopHyperspaceEffect();
    void removeAllBattleScars();

    // The hyperspace window: opened with its offset (0, 0, 1), as a jump opens it.
    void startHyperspaceFX();
    // A window was opened and has ended.
    bool isHyperspaceFXDead() const { return m_hyperspaceEffectMade && !m_hyperspaceEffectAlive; }
    void stopHyperspaceFX() { stopHyperspaceEffect(); }
    void setHyperspaceFXSize(float x, float y, float z) { m_hyperspaceFXSize = vector3(x, y, z); }
    // False without a window.
    bool getHyperspaceFXOffset(vector3& out) const;
    void setHyperspaceFXTransform(const matrix4& transform) { m_hyperspaceFXTransform = transform; }

    bool m_effects[EffectCount] = {};
    bool m_hyperspaceEffectAlive = false;
    bool m_hyperspaceEffectMade = false;
    vector3 m_hyperspaceFXSize;
    vector3 m_hyperspaceFXOffset = vector3(0.0f, 0.0f, 1.0f);
    matrix4 m_hyperspaceFXTransform;
};

// The visual of weapon fire (made afresh also when restored).
// stand-in: qv_rendermodels
class WeaponFireVis : public EntVis {
public:
    using EntVis::EntVis;
};
