// The world frame: the game world drawn once per drawn frame in four calls from the in-game
// interface's main screen (PreCamera: interpolation and camera; PostCamera: render lists and
// visuals; 3DSetup: fog, sky and the worker's start; 3D: ships, the wait for the worker, weapon
// fire, clouds, effects, navigation lights and engine trails), and the effect worker thread that
// updates the point-light navigation lights, the battle scars and the effects and prepares the
// effects for drawing while the game thread draws the ships.
//
// Hand-over: two manual-reset events with a state word each (0 start, game thread to worker; 1
// completion, worker to game thread). Each frame's start yields one worker iteration, whose
// completion the same frame's gameRender3D consumes. While the worker runs the effect manager is
// busy: transforms are deferred and no effect type loads. Drawing never feeds the simulation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/Background.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class StatMonitor;
class MeshRenderProxy;


// The current background, or null.
Background* gameRenderGetBackground();
// The scene's ambient colour while the cloud pass draws: a level may override it for all dust
// clouds (and clouds) or for all nebulae. The scene's own value returns when the pass ends.
class CloudAmbient {
public:
    // The kinds of records: dust clouds and clouds, or nebulae.
    static constexpr int32_t kDust = 0;
    static constexpr int32_t kNebula = 1;

    CloudAmbient();
    ~CloudAmbient();
    CloudAmbient(const CloudAmbient&) = delete;
    CloudAmbient& operator=(const CloudAmbient&) = delete;

    // The ambient of the records' kind: the override when the level set one, else the scene's.
    void use(int32_t kind);

private:
    static uint32_t AmbientId();
    float m_saved[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    namedData m_value;
    std::vector<namedData*> m_set;
    int32_t m_current = -1;
    bool m_changed = false;
};

void gameRenderSetBackground(Background* background);
// Releases the current background, creates a new one and loads it by name (the result of the
// load); the name of the last load is kept.
int gameRenderLoadBackground(const char* name);
const char* gameRenderLoadedBackground();
// Registers the debug drawing's tweakable global "obbViewLevel" in the current script state.
void gameRenderDebugRegisterTweaks();

// Start-up and shut-down: the application's second "Game Renderer" entry (the hand-over and the
// worker, the frame-rate channel, the lights, the fog and the effect culling) and the game's
// "InGame Renderer" entry (the view parameters, the lens flares, the effect clock).
// The application's render statistics monitor, which the application start-up entry configures
// (channel 0: "fps", 0 to 100, active); the application object hands it over before its start-up
// list runs (none: nothing is configured).
void gameRenderSetStatMonitor(StatMonitor* monitor);
bool gameRenderStartupApp();
bool gameRenderShutdownApp();
bool gameRenderStartupGame();
bool gameRenderShutdownGame();

// Counters: drawn frames (PreCamera) and drawn views (3DSetup).
uint32_t gameRenderGetCounter();
uint32_t gameRenderGetViewCounter();
// The beams the worker exposed this frame (four vector4 each) and their number.
const vector4* gameRenderGetBeamInfo(int& count);
int gameRenderGetBeamMost();

// The four per-frame entries, in this order.
void gameRender3D_OPF_PreCamera(Camera* camera);
void gameRender3D_OPF_PostCamera();
void gameRender3DSetup();
void gameRender3D();

// The hand-over.
enum RenderSync { RenderSync_Start = 0, RenderSync_Complete = 1 };
void RenderSync_Init();
// Waits until the event is set without consuming it.
void RenderSync_Wait(RenderSync which);
void RenderSync_Exit();
bool RenderSync_Running();
// The worker's iterations since RenderSync_Init.
uint32_t RenderSync_Iterations();

// Debug setters: each stores its argument and returns it.
bool gameRenderShowBackground(bool show);
unsigned gameRenderShowAIPaths(unsigned show);
bool gameRenderShowLevelVolumes(bool show);
bool gameRenderShowShipDebug(bool show);
bool gameRenderShowPathTolerance(bool show);
bool gameRenderShowUnitCaps(bool show);
bool gameRenderShowResourceDebug(bool show);
bool gameRenderShowWeaponDebug(bool show);
bool gameRenderShowShipTargetDebug(bool show);
bool gameRenderShowNavLightDebug(bool show);
bool gameRenderSetWireframeMode(bool on);
// Ships are always drawn; false hides navigation lights and engine trails.
bool gameRenderSetRenderShips(bool on);
// What the debug setters left: whether the sky, the level volumes and the AI paths are drawn, and
// whether navigation lights and engine trails are.
bool gameRenderShowingBackground();
bool gameRenderShowingLevelVolumes();
bool gameRenderShowingAIPaths();
bool gameRenderRenderingShips();

// The distorted step of the frame: the frame time x (0 while the render interpolator is paused,
// else its time distortion) x its real-time distortion.
float gameRenderDistortedStep(float dt);

// A trace of the frame's steps, for tests that follow the order ("PreCamera", "worker start",
// "ships", "wait", "effects" ...). Off unless enabled.
void gameRenderTraceEnable(bool on);
void gameRenderTrace(const char* step);
std::vector<std::string> gameRenderTraceTake();
