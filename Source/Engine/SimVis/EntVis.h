// The visual companions of simulation objects: what each drawn object shows of itself (render
// model, effects, sounds, scars, fades and highlights). The object owns its visual, calls it when it
// is initialised, gets a joint hierarchy, changes health, is saved and restored, and otherwise never
// reads it: everything here is display state the simulation must not depend on. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Mathlib/LinearInterp.h"
#include "Source/Mathlib/matrix3.h"

class Camera;
class Ent;
class HierarchyDynamic;
class MeshInstance;
class Visibility;


class RenderModelVis;
class ShipVis;

// The interface the object and the visuals service call. Every operation is abstract here.
class EntVis {
public:
    explicit EntVis(const Ent* ent) : m_ent(ent) {}
    virtual ~EntVis() = default;
    EntVis(const EntVis&) = delete;
    EntVis& operator=(const EntVis&) = delete;

    virtual void init() = 0;
    virtual void setHierarchy(const HierarchyDynamic* hierarchy) = 0;
    // Once per drawn frame for an object the viewer draws (SimVis::update).
    virtual void update(const Camera& camera, float renderTime, float frameTime, int playerIndex) = 0;
    virtual bool hasEffectEvent(const char* name) const = 0;
    virtual void startEffectEvent(const char* name, float time) = 0;
    virtual bool runningEffectEvent(const char* name) = 0;
    virtual void stopEffectEvent(const char* name) = 0;
    virtual void setEffectVariable(const char* name, float value, float time) = 0;
    virtual EffectContainer* getEffectContainer() = 0;
    virtual const EffectContainer* getEffectContainer() const = 0;
    virtual RenderModelScars* getRenderModelScars() = 0;
    virtual void onHealthChange() = 0;
    virtual EmitterContainer* getEmitterContainer() = 0;
    virtual const EmitterContainer* getEmitterContainer() const = 0;
    virtual bool save(SaveGameData* data) = 0;
    virtual bool restore(SaveGameData* data) = 0;
    virtual void postRestore(SaveGameData* data) = 0;

    // The visual as a render-model visual or a ship's, or null: what a checked cast would give,
    // without one per object per frame.
    virtual RenderModelVis* asRenderModelVis() { return nullptr; }
    virtual ShipVis* asShipVis() { return nullptr; }

    const Ent* getEnt() const { return m_ent; }

protected:
    const Ent* const m_ent;
};

// An object drawn from a render model: the model's instance with its event sink, the attached
// effects and sound emitters, the scars, the fog-of-war and death fades and the additive highlight.
class RenderModelVis : public EntVis {
public:
    enum AdditiveColourMode : int32_t { Steady = 0, Pulsing = 1 };

    explicit RenderModelVis(const Ent* ent);
    // A restored object: the scars from the saved game; the visibility record comes in postRestore.
    RenderModelVis(const Ent* ent, SaveGameData* data);
    ~RenderModelVis() override;

    RenderModelVis* asRenderModelVis() override { return this; }

    void init() override;
    void setHierarchy(const HierarchyDynamic* hierarchy) override;
    void update(const Camera& camera, float renderTime, float frameTime, int playerIndex) override;
    bool hasEffectEvent(const char* name) const override;
    void startEffectEvent(const char* name, float time) override;
    bool runningEffectEvent(const char* name) override;
    void stopEffectEvent(const char* name) override;
    void setEffectVariable(const char* name, float value, float time) override;
    EffectContainer* getEffectContainer() override { return m_effects; }
    const EffectContainer* getEffectContainer() const override { return m_effects; }
    RenderModelScars* getRenderModelScars() override { return m_scars; }
    void onHealthChange() override;
    EmitterContainer* getEmitterContainer() override { return m_emitters; }
    const EmitterContainer* getEmitterContainer() const override { return m_emitters; }
    bool save(SaveGameData* data) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;

    // Set each frame by the object's renderer.
    void setBaseAlpha(float alpha) { m_baseAlpha = alpha; }
    float getBaseAlpha() const { return m_baseAlpha; }
    // The existence (death) alpha into the argument; returns the visibility alpha times the base
    // alpha.
    float getSepAlphas(float& existenceAlpha) const;
    // The product of the two.
    float getAlpha() const;
    void setAdditiveColour(const vector4& colour, AdditiveColourMode mode, unsigned long frames);
    // The fog of war revealed the object: the next reveal is at once.
    void setInstantReveal() { m_instantReveal = true; }
    bool instantReveal() const { return m_instantReveal; }

    // The marker's index in the model (-1 when it has none of that name), and its world position
    // (false for a negative index).
    int getMarkerID(const char* name) const;
    bool getMarkerPosition(int marker, vector3& out) const;

    RenderModelInstance& getInstance() { return m_instance; }
    const RenderModelInstance& getInstance() const { return m_instance; }
    // What a look at the visual shows (tests, debug displays).
    float visibilityFade() const { return m_visibilityFade.Value(); }
    float existenceFade() const { return m_existenceFade.Value(); }
    bool isDying() const { return m_dying; }
    bool additiveColourActive() const { return m_additiveColourActive != 0; }
    const vector4& getAdditiveColour() const { return m_additiveColour; }
    unsigned long additiveFramesLeft() const { return m_framesLeft; }

protected:
    int visibilityLevel(int playerIndex) const;

private:
    void updateAlpha(float dt, int playerIndex);
    void updatePostDeath(float dt);
    void updateAdditiveColour(float dt);
    float defaultDieTime() const;

    RenderModelInstance m_instance;
    EffectContainer* m_effects = nullptr;
    EmitterContainer* m_emitters = nullptr;
    int32_t m_lastVisibilityLevel = 0;
    Visibility* m_visibility = nullptr;
    float m_baseAlpha = 1.0f;
    LinearInterp m_visibilityFade;
    LinearInterp m_existenceFade;
    uint8_t m_dying = 0;
    float m_timeSinceDeath = 0.0f;
    float m_fadeDelay = 0.0f;
    uint8_t m_instantReveal = 0;
    RenderModelScars* m_scars = nullptr;
    AdditiveColourMode m_additiveColourMode = Steady;
    uint8_t m_additiveColourActive = 0;
    vector4 m_additiveColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    unsigned long m_framesLeft = 0;
    float m_pulseTime = 0.0f;
};

// Writes the additive colour into the mesh instance's surface instances (the shader value
// "ENT_uieffect"); switched off, its alpha is 0.
void RenderModelVisApplyColour(MeshInstance* mesh, const vector4& colour, bool on);

// A ship: a render-model visual that also owns its hyperspace gate effect and the gate's sound.
class ShipVis : public RenderModelVis {
public:
    explicit ShipVis(const Ent* ent) : RenderModelVis(ent) {}
    ShipVis(const Ent* ent, SaveGameData* data) : RenderModelVis(ent, data) {}

    ShipVis* asShipVis() override { return this; }
    void update(const Camera& camera, float renderTime, float frameTime, int playerIndex) override;

    // Starts the gate effect (null name: "hyperspace_gate") round the ship and its sound (none for
    // a null or empty name); false when the effect type does not exist.
    bool startHyperspaceFX(const vector3& position, const matrix3& orientation, float width, float height, float length,
                           const char* effectName, const char* soundName);
    // Moves the sound to its position (the channel is forgotten once it has ended) and shows or
    // hides the gate. The first argument is not used.
    void updateHyperspaceFX(float, bool visible);
    // Destroys the gate effect; its sound plays to its end.
    void stopHyperspaceFX();
    // True when there is no gate or it has ended.
    bool isHyperspaceFXDead() const;
    // A gate was started and has ended since (the ship's clipping tells this from never having had
    // one, which isHyperspaceFXDead does not).
    bool hasHyperspaceFXEnded() const { return m_hyperspace.gate.isValid() && isHyperspaceFXDead(); }
    bool isHyperspaceEffectAlive() const { return !isHyperspaceFXDead(); }
    void setHyperspaceFXVisible(bool visible);
    void setHyperspaceFXSize(float width, float height, float length);
    bool getHyperspaceFXOffset(vector3& out) const;
    void setHyperspaceFXTransform(const matrix4& transform);

    struct Hyperspace {
        FXManager::Handle gate = FXManager::InvalidHandle;
        long soundChannel = -1;
        vector3 soundPosition;
    };
    const Hyperspace& hyperspace() const { return m_hyperspace; }

private:
    Hyperspace m_hyperspace;
};

// Weapon fire: only an effect container, whose effects follow the visibility of the firing object.
// Created and destroyed at the rate weapons fire, so it lives in a fixed-size pool.
class WeaponFireVis : public EntVis {
public:
    // Vetoes the effects while the firing object cannot be seen; keeps its last answer once the
    // owner is gone.
    class ECVisUpdate : public EffectContainerVisUpdate {
    public:
        bool IsVisible(const Ent* object) override;
        uint8_t m_lastVisible = 1;
    };

    explicit WeaponFireVis(const Ent* ent);
    ~WeaponFireVis() override;

    static void* operator new(size_t);
    static void operator delete(void* p);

    void init() override {}
    void setHierarchy(const HierarchyDynamic*) override {}
    void update(const Camera& camera, float renderTime, float frameTime, int playerIndex) override;
    bool hasEffectEvent(const char*) const override { return false; }
    void startEffectEvent(const char*, float) override {}
    bool runningEffectEvent(const char*) override { return false; }
    void stopEffectEvent(const char*) override {}
    void setEffectVariable(const char*, float, float) override {}
    EffectContainer* getEffectContainer() override { return m_effects; }
    const EffectContainer* getEffectContainer() const override { return m_effects; }
    RenderModelScars* getRenderModelScars() override { return nullptr; }
    void onHealthChange() override {}
    EmitterContainer* getEmitterContainer() override { return nullptr; }
    const EmitterContainer* getEmitterContainer() const override { return nullptr; }
    bool save(SaveGameData*) override { return true; }
    bool restore(SaveGameData*) override { return true; }
    void postRestore(SaveGameData*) override { init(); }

    const ECVisUpdate& visUpdate() const { return m_visUpdate; }
    static int liveCount();

private:
    EffectContainer* m_effects;
    ECVisUpdate m_visUpdate;
};
