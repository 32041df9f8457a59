// The engine trails of object types and objects. EngineTrailStatic, one per type with a mesh: the
// nozzles (joints "EngineNozzle1" onwards) with their trail tuning and cross-section shape.
// EngineTrailSystem, one per object: its running trails and its smoothed engine thrust.
// Presentation only; game thread only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;
class EngineGlowStatic;
class IFF;
class IFFChunk;
class Texture;
struct lua_State;

// The cross-section of one nozzle's trail. A shape without points is never drawn.
struct EngineTrailShape {
    std::string name = "noname";
    int pointCount = 0;
    std::vector<float> points;  // (x, y) pairs
    float diameter = 0.0f;      // largest plus smallest point radius
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    float maxAbsX = 0.0f;
    float maxAbsY = 0.0f;
};

class EngineTrailStatic {
public:
#include "Source/Engine/EngineTrailStatic_common.inl"

    // With an empty glow and burn description.
    EngineTrailStatic();
    ~EngineTrailStatic();

    // Reads the cross-section points of one ETSH record into the nozzle's shape: radii, diameter and
    // largest |x| and |y|.
    void setShape(unsigned long index, const std::vector<float>& xy);

    EngineGlowStatic* getGlowStatic() const { return m_glowStatic; }
    EngineBurnStatic* getBurnStatic() const { return m_burnStatic; }

private:
    EngineGlowStatic* m_glowStatic;
    EngineBurnStatic* m_burnStatic;
};

// Sizes the type's nozzle records by its hierarchy: "EngineNozzle1", "EngineNozzle2", ... up to
// "EngineNozzle10", stopping at the first name the hierarchy lacks. Called once the type's model
// is read and before each ETSH chunk. True.
bool engineTrailShapePrep(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model);

// The ETSH chunk of a mesh file (user1: the EntWithMeshStatic::Model being read, user2: the loading
// environment): one nozzle's cross-section. The nozzle is the last character of its name ("1" to
// "9"; other numbers are read and dropped). Counts or names running past the chunk leave the shape
// as it was (an error naming the mesh file). 0.
int handle_EngineTrailShape_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);

// Registers setEngineTrail, setEngineBurn and setEngineGlow in the ship-script state (and the
// engine trails' Lua tag under script tag 20).
void engineTrailScriptingInit();
// The script function setEngineTrail(shipType, index, lingerTime, textureName, bulgeFrequency,
// uscrollFactor, ufactor, diameterFactor).
int etSetEngineTrail(lua_State* L);
// What setEngineTrail stores for a nozzle once its arguments are read: the texture
// "data:effect/trails/<name>" (or "badtrail.tga" when missing, traced) and the tuning; a missing
// record is traced.
void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor);

// Once per drawn frame: ages the orphans, animates and records the glows, burns and trails of the
// rendered ships and missiles and draws them. dt is the frame step scaled by the game speed (0 while
// paused: the trails' visual stream then repeats the last running frame's draws).
int drawAllEngineTrails(float dt);
// How many times drawAllEngineTrails ran.
uint32_t engineTrailsDrawCount();

class EngineTrail;
class JointAnimStack;

// The engine trails of one object: one trail per nozzle while trails run, the sampled engine
// thrust smoothed into the displayed thrust (the engines' glow), and the automatic start and stop.
class EngineTrailSystem {
public:
#include "Source/Engine/EngineTrailSystem_common.inl"

    // Finds the owner's nozzles (null owner: none). Starts in TS_Off.
    explicit EngineTrailSystem(EntWithMesh* owner);
    // Stops the trails: they become orphans, or vanish when the owner is not visible.
    ~EngineTrailSystem();
    // Once per simulation frame: samples the owner's thrust and velocity.
    void simUpdate();
    // Once per rendered frame for a non-newborn object: thrust smoothing, automatic start and
    // stop, and a trail step at most every frame interval.
    void update(float time, float dt);

    float getDisplayedThrust() const { return m_displayedThrust; }
    bool isStarted() const { return m_started; }
    const vector3& getVelocity() const { return m_velocity; }
    // The burn of a burn description, or null past the type's descriptions.
    EngineBurn* getBurn(unsigned int index);
    const EngineBurn* getBurn(unsigned int index) const;

    // The box around every trail and current nozzle; each trail's current nozzle position goes to
    // nozzlePositions at its nozzle index (room for every nozzle). False without a trail.
    bool getBoundingAABB(vector3& min, vector3& max, vector3* nozzlePositions) const;
    // Records every trail of the object for drawing. True.
    bool draw(Texture* texture, int mask, vector3* nozzlePositions);

    // Whether the owner shows: on the render lists, local flag bit 24 clear, not newborn, not a
    // latched ship. A null owner is not visible.
    static bool IsTrailVisible(const EntWithMesh* owner);

private:
    void stopTrail();
    float renderTime() const;
    bool nozzleWorldPosition(unsigned int index, vector3& out) const;

    std::vector<EngineBurn> m_burns;
    float m_weightScale = 1.0f;
};
