// The engine trails of ship types and ships in this edition. EngineTrailStatic, one per ship type
// with trails: its nozzles' tuning (set by the ship script's "setEngineTrail") and cross-section
// shapes, and the sampling interval. EngineTrailSystem, one per ship: a trail per nozzle while
// trails run, the thrust ramp and the automatic start and stop, sampled in the per-object update
// and drawn with the camera once a frame (drawAllEngineTrails). Presentation only; game thread
// only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Source/Engine/EngineBurnInfo.h"
#include "Source/Engine/EngineGlowStatic.h"
#include "Source/Engine/EngineTrailNozzles.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class EngineTrail;
class EntWithMesh;
class HierarchyDynamic;
class HierarchyStatic;
class IFF;
struct IFFChunk;
class Selection;
class Texture;
struct JointAnimStack;
struct lua_State;

// The cross-section of one nozzle's trail. A shape without points is never drawn.
struct EngineTrailShape {
    int pointCount = 0;
    float diameter = 0.0f;  // smallest plus largest point radius
    float minRadius = 0.0f;
};

class EngineTrailStatic {
public:
#include "Source/Engine/EngineTrailStatic_common.inl"

    EngineTrailStatic() = default;
    ~EngineTrailStatic();

    // The shape from its cross-section points (x, y pairs).
    void setShape(unsigned long index, const std::vector<float>& xy);

    // The type's engine burns and glows (the mesh's chunks and the ship script fill them).
    EngineBurnStatic* getBurnStatic() { return &m_burnStatic; }
    const EngineBurnStatic* getBurnStatic() const { return &m_burnStatic; }
    EngineGlowStatic* getGlowStatic() { return &m_glowStatic; }
    const EngineGlowStatic* getGlowStatic() const { return &m_glowStatic; }

private:
    EngineBurnStatic m_burnStatic;
    EngineGlowStatic m_glowStatic;
};

// The records "setEngineTrail" fills, one per ship type (the type's record address), made on first
// use with no nozzles; the mesh sizes them.
EngineTrailStatic* engineTrailStaticOf(const void* shipType);
// The type's record when one was made, else null (none is made).
const EngineTrailStatic* engineTrailStaticFind(const void* shipType);
// Drops every type's record (textures released).
void engineTrailStaticsClear();
// The owner's nozzle joints for its type's record: per nozzle the owner's animation stack of the
// joint "EngineNozzle<i + 1>", null where its hierarchy has none.
std::vector<const JointAnimStack*> engineTrailNozzleStacks(const EngineTrailStatic& type,
                                                           const HierarchyDynamic* hierarchy);

// Registers "setEngineTrail", "setEngineBurn" and "setEngineGlow" in the ship-script state.
void engineTrailScriptingInit();
// Registers the readers of a model's ETSH and BURN chunks and GLOW forms for the type `type` (its
// static record, the key of engineTrailStaticOf) with the joint tree `hierarchy`: each shape read
// goes to its nozzle, each burn and glow read is appended to the type's lists; a damaged one is
// reported naming the file and left out, and the model still loads.
void addEngineChunkHandlers(IFF* iff, const void* type, const HierarchyStatic* hierarchy);
// The ETSH chunk (user1: the type's trail record, user2: its joint tree): the record's nozzles are
// counted from the tree first (the joints read so far), then the shape goes to the nozzle its name
// numbers ("1" to "9"); a number past the nozzles is read and dropped. 0.
int handle_EngineTrailShape_Chunk(IFF* iff, IFFChunk* chunk, void* record, void* hierarchy);
// setEngineTrail(shipType, index, lingerTime, textureName, bulgeFrequency, uscrollFactor, ufactor,
// diameterFactor): wrong argument types are fatal. A type whose record has no nozzles yet counts
// them from its model's joints first (the script sets trails after LoadModel).
int etSetEngineTrail(lua_State* L);
// What setEngineTrail stores once its arguments are read: the texture "data:effect/trails/<name>"
// with repeat wrapping (a missing one is traced and "badtrail.tga" taken; an empty name leaves
// none) and the tuning; an index without a record is warned about and changes nothing.
void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor);

// The simulation's word on an object's trails (a missile's end, a disabled ship, a jump) reaches the
// object's own trail system through the visuals' hooks while they are in: a state set, or the
// trails forced off. An object without trails ignores it.
void engineTrailHooksInstall();
// Puts back the neutral forms of the hooks this file installed (others are left).
void engineTrailHooksRemove();

// The frame's trail pass: the trails of the rendered ships, then missiles, the orphans, then the
// engine glows and burns. Nothing at all (no state changed) when both lists are empty.
void drawAllEngineTrails(const Camera* camera, float t);
// How many times drawAllEngineTrails ran.
uint32_t engineTrailsDrawCount();
// The trails of one list: culled by their box, the owner's trail colour texture bound on unit 0
// when it changes (`bound`); counts the systems drawn.
void drawEngineTrails(const Camera* camera, float t, Selection& list, unsigned long& count, unsigned long& bound);

class EngineTrailSystem {
public:
#include "Source/Engine/EngineTrailSystem_common.inl"

    // An owner whose type has no trail record: no nozzles.
    explicit EngineTrailSystem(EntWithMesh* owner);
    // The type's record and the owner's nozzle joints (nulls allowed), one per nozzle.
    EngineTrailSystem(EntWithMesh* owner, const EngineTrailStatic* trailStatic,
                      const std::vector<const JointAnimStack*>& nozzles);
    // Stops the trails: they become orphans, or vanish when the owner is not visible.
    ~EngineTrailSystem();
    // Thrust ramp, automatic start and stop, and a sampling step at most every interval. A system
    // that follows its owner first takes the owner's engine use as its thrust and its velocity.
    void update(float now, float dt);
    // Whether update reads thrust and velocity from the owner (the owner's own trails do; systems
    // given their thrust by hand do not).
    void followOwner(bool on) { m_followsOwner = on; }
    // Ends every trail (handed to the manager as an orphan).
    void stopTrail();
    // False without a trail; else the first trail's box grown by its nozzle.
    bool getBoundingAABB(vector3& min, vector3& max) const;
    // Draws the trails; a ship tiny on screen draws one ribbon as many times as it has nozzles.
    void draw(const Camera* camera, float t);

    float getThrust() const { return m_displayedThrust; }
    float getStopTime() const { return m_stopTime; }
    bool isRunning() const { return m_started; }

    // Whether the owner shows: on the render lists, local flag bit 24 clear, not newborn.
    static bool IsTrailVisible(const EntWithMesh* owner);
    // The nozzle's position in the owner's model space; false without a joint.
    bool nozzlePosition(unsigned int index, vector3& out) const;

private:
    bool m_followsOwner = false;
};
