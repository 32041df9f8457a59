// The legacy game frame: the game renderer's own objects for the application run and for one game,
// and the 3D world drawn once per frame on the game thread. The main screen's draw calls
// gameRender3DSetup (the frame's tasks, the background, the view, fog and lighting) and then
// gameRender3D (ships, resources, missiles, pebbles, scars, weapon fire, dust clouds and clouds far
// to near, nebulae, effects, waypoints, navigation lights, engine trails, the glare) with the camera
// the frame is seen through, between the game renderer's frame start and end. Every group puts the
// renderer state back itself: a capability set, or a PartialRenderState held across the group.
// Nothing here feeds the simulation. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTypes.h"

class Background;
class Camera;
class CompoundStateBlock;
class CoreInventory;
class Material;
enum class EntType : int32_t;

// The render objects made at the application's start (the default material among them).
extern CoreInventory* g_pInventory;
// Applied before weapon fire.
extern Material* g_pDefaultMaterial;
// The sky of the current game, or null.
extern Background* g_pBackground;
// Drawn frames; weapon fire and waypoints keep the frame they were last drawn in.
extern uint32_t g_renderFrameCounter;
// Navigation lights and engine trails; effects; the background; the computer players' paths; the
// level volumes.
extern bool g_renderShips;
extern bool g_renderEffects;
extern bool g_bDisplayBackground;
extern bool g_bRenderAIPaths;
extern bool g_bRenderKasVolumes;

// The named shading blocks the ship pass uses, looked up at the application's start (null when a
// block is missing).
extern CompoundStateBlock* g_mouseOverShader;
extern CompoundStateBlock* g_shadowSMShader;
extern CompoundStateBlock* g_shadowHyperspaceShaderA;
extern CompoundStateBlock* g_shadowHyperspaceShaderB;
extern CompoundStateBlock* g_hyperspacePlaneTexturedShader;
extern CompoundStateBlock* g_hyperspacePlaneStencilShader;
extern CompoundStateBlock* g_shadowSelfShaderDepth;
extern CompoundStateBlock* g_shadowSelfShaderLight;
extern CompoundStateBlock* g_shadowSelfShaderLightAlpha;
extern CompoundStateBlock* g_shadowSelfShaderLightAdditive;
extern CompoundStateBlock* g_shadowSelfShaderBase;
extern CompoundStateBlock* g_backfacingWhite;
extern CompoundStateBlock* g_emptyShader;
extern CompoundStateBlock* g_clipDepthFill;

// The application's second "Game Renderer" entry: the inventory, the state-block manager bound to
// the renderer table, the shader variables, the named blocks, the default material, the frame-rate
// channel, the lights, the fog and the effect culling. True only when the state-block manager, the
// shader variables and the lights started, and then when the fog and the effect culling did too.
bool gameRenderStartupApp();
bool gameRenderShutdownApp();
// The game's entry: the viewport and the lens flares; true.
bool gameRenderStartupGame();
// Effects destroyed, lights reset, lens flares stopped, the background released; true.
bool gameRenderShutdownGame();

// Line fill (2304) when on, solid fill (2305) when off.
void gameRenderSetWireframeMode(bool on);
// The world's debug displays, all off at start: the ships' axes and the rest of the ship debug,
// path tolerance, unit caps, resources, weapons.
void gameRenderShowShipDebug(bool on);
void gameRenderShowPathTolerance(bool on);
void gameRenderShowUnitCaps(bool on);
void gameRenderShowResourceDebug(bool on);
void gameRenderShowWeaponDebug(bool on);
bool gameRenderShipDebugShown();
bool gameRenderPathToleranceShown();
bool gameRenderUnitCapsShown();
bool gameRenderResourceDebugShown();
bool gameRenderWeaponDebugShown();
// Releases the current background and loads the named one; false when it does not load (the
// background is then dropped).
bool gameRenderLoadBackground(const char* name);
// The current background (null when none is loaded).
Background* gameRenderGetBackground();

void gameRender3DSetup(const Camera* camera);
void gameRender3D(const Camera* camera);
// Draws every listed object of one resource type through a direct mesh proxy.
void renderResourcesType(const Camera* camera, EntType type);
// The frame counter.
uint32_t gameRenderGetCounter();
// The application's render statistics monitor, whose channel 0 the application start-up names
// "fps" (0 to 100, active); none: nothing is configured.
class StatMonitor;
void gameRenderSetStatMonitor(StatMonitor* monitor);
StatMonitor* gameRenderGetStatMonitor();

// The effect clock: the simulation time of the last effect update. Never reset between games, so
// a game whose time starts below it updates no effect until its time passes it.
float gameRenderEffectClock();

// A snapshot of the renderer state a group of draws disturbs: blend factors, the material side, the
// texture unit, both sides' material properties, the fixed-function capabilities and, for the
// first four texture units, the unit mode and the texture targets' capabilities. Taken at
// construction; written back by restoreState and by the destructor, so every exit from a group,
// an exception too, leaves the state as it found it.
class PartialRenderState {
public:
    PartialRenderState() { getCurrentState(); }
    ~PartialRenderState() { restoreState(); }
    PartialRenderState(const PartialRenderState&) = delete;
    PartialRenderState& operator=(const PartialRenderState&) = delete;

    void getCurrentState();
    void restoreState();

    // The capabilities kept, in the order they are read and written back.
    static constexpr uint32_t kCaps[14] = {1, 4, 3, 5, 6, 42, 50, 44, 20, 29, 25, 26, 27, 28};
    static constexpr uint32_t kCapCount = 14;
    static constexpr uint32_t kMaxUnits = 4;

private:
    uint32_t m_srcBlend = 0;
    uint32_t m_destBlend = 0;
    uint32_t m_materialSide = 0;
    uint32_t m_textureUnit = 0;
    vector4 m_material[2][5];
    bool m_caps[kCapCount] = {};
    uint32_t m_unitMode[kMaxUnits] = {};
    bool m_unitCaps[kMaxUnits][3] = {};
};
