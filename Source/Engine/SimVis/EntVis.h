// The visual companions of simulation objects. Stand-ins: they count the notifications it receives
// and saves an empty chunk; the render-model issues complete it (models, effects, scars).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"

class Ent;
class HierarchyDynamic;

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
    void setHierarchy(HierarchyDynamic* hierarchy) { m_hierarchy = hierarchy; }
    bool hasEffectEvent(const char*) const { return false; }
    // Effect events, recorded: each start (name and render time) in order, and which run.
    void startEffectEvent(const char* name, float time);
    bool runningEffectEvent(const char* name) const;
    void stopEffectEvent(const char* name);
    struct StartedEffect {
        std::string name;
        float time;
    };
    std::vector<StartedEffect> m_startedEffects;
    std::vector<std::string> m_runningEffects;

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
class RenderModelVis : public EntVis {
public:
    using EntVis::EntVis;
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

private:
    float m_alpha = 1.0f;
    float m_sepAlpha = 1.0f;
};

// A ship's visual. Stand-in: its timed effects are kept as on or off, its hyperspace effect and
// battle scars recorded.
class ShipVis : public RenderModelVis {
public:
    using RenderModelVis::RenderModelVis;
    enum Effect { Radiation, ChargedDustCloud, FullOfResources, EffectCount };
    void setEffect(Effect effect, bool on) { m_effects[effect] = on; }
    bool isEffectOn(Effect effect) const { return m_effects[effect]; }
    // Whether the hyperspace window is still open round the ship.
    bool isHyperspaceEffectAlive() const { return m_hyperspaceEffectAlive; }
    void stopHyperspaceEffect();
    void removeAllBattleScars();

    bool m_effects[EffectCount] = {};
    bool m_hyperspaceEffectAlive = false;
};

// The visual of weapon fire (made afresh also when restored).
class WeaponFireVis : public EntVis {
public:
    using EntVis::EntVis;
};
