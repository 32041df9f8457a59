// The legacy game view's frame: the edge and key panning, the fades and letterbox moved on, the
// world drawn through the camera given with the interface's 3-D marks, move disc, waypoints,
// order feedback and sensors view over it, then the 2-D layer (lens flares, band box, cursor
// choice, event pointers, letterbox bars, fade) and the debug overlays. Everything goes through
// the renderer's function table. Display only: nothing here feeds the simulation. Game thread.
#pragma once

#include <cstdint>

#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class CameraOrbitTarget;
class CameraQV;
class MainUIImpl;
class Selection;
class Ship;
class Squadron;
class SubSystem;
class EntWithMesh;
struct OrderFeedbackValue;

// Health fractions above which a bar shows the healthy colour, and above which the hurt one rather
// than the dying one (kept with the overlay templates).
extern float muiHurtHealthValue;
extern float muiDyingHealthValue;

// The cinematics' debug display (their 2-D and 3-D views drawn with the frame).
void muiShowNISDebug(bool on);
void muiShowNISDebugToggle();
bool muiNISDebugShown();
// The statistics monitor's two switches, both off at start: shown (the debug part of the frame
// steps and draws the monitor) and logged.
void muiShowStatMon(bool on);
bool muiStatMonShown();
void muiLogStatMon(bool on);
bool muiStatMonLogged();

// ---- Tuning values (script globals, muiRenderRegisterTweaks) ----
extern vector4 muiTwkBandboxColour, muiTwkLetterBoxStartColour, muiTwkLetterBoxEndColour;
extern int32_t muiTwkBandboxWidth;
extern float muiTwkMouseOverAlpha, muiTwkSensorsFadeTime;
// The group targets' boxes: their colour and smallest width and height (screen units).
extern vector4 muiTwkShipSelectionBoxColour;
extern float muiTwkMinimumSelectionBoxSize;
void muiRenderRegisterTweaks();

// The screenshot camera mode (the option "screenshotcam"): the camera neither floats nor shakes, so
// reference frames keep it still. Set once, never cleared.
void muiEnableScreenshotCameraMode();
bool muiScreenshotCameraMode();

// What the frame keeps beside the engine's own fields: the sensors view's blend (its state 0 shown,
// 1 hidden, 2 fading, and the amount from 0 to 1) and the cursor type that overrides the command
// mode's (-1: none).
struct MuiFrameState {
    enum SensorsBlend : int32_t { BlendShown = 0, BlendHidden = 1, BlendFading = 2 };
    int32_t sensorsBlendState = BlendHidden;
    float sensorsBlend = 0.0f;
    int32_t overrideCursor = -1;
};
MuiFrameState& muiFrameState();

// ---- The frame's rules, apart from any drawing ----
// The camera's pan for one frame. The cursor (x right, y up, 0 to 1) pans in the edge zones only
// when `zones` (mouse panning on, no band box pending, the pan modifier not required or held).
struct MuiPanFrame {
    float x = 0.5f, y = 0.5f;
    bool zones = false;
    float horizontalZone = 0.0f, verticalZone = 0.0f;
    // The six pan key states (0 and 4 forward, 1 and 5 back, 2 left, 3 right).
    bool keys[6] = {false, false, false, false, false, false};
};
struct MuiPanAmounts {
    float first = 0.0f, second = 0.0f;
    // 0 none, 1 left, 2 top, 3 right, 4 bottom.
    int32_t edge = 0;
    // False when neither a zone nor a key acted (the camera is told to stop).
    bool acted = false;
};
MuiPanAmounts muiPanAmounts(const MuiPanFrame& in);
// Whether the cursor's edge zones pan: mouse panning on, no band box pending, and the pan modifier
// held when the modifier's action (1) makes the zones wait for it.
bool muiPanZonesActive(bool mousePanning, bool bandBoxPending, int32_t modifierAction, bool modifierHeld);
// The cursor type: the edge's arrow, else the override (not -1), else the command mode's (0 for a
// mode outside 0 .. 23).
int32_t muiCursorType(int32_t edge, int32_t overrideType, int32_t commandMode);
bool muiCursorShown(int32_t hideCount, bool cameraDragged, bool discInModeZero, bool discHeightMode);
// The letterbox bar's share of the screen's height for the amount (0 to 1) and the aspect on a
// window of width x height; never below 0 (a window wider than the aspect has no bars).
float muiLetterboxBar(float amount, float aspect, int width, int height);
// One frame of the sensors view's blend: `far` when the camera is out past the switch distance
// (or the sensors view zooms on its own).
void muiSensorsBlendStep(MuiFrameState& state, bool far, float dt);
// The tactical-overlay flags every mark starts from: the main view's and the blink's, only the
// blink's in the sensors view.
uint32_t muiBaseMarkFlags(bool sensorsShown);

// The pings' drawing (camera, scaled frame time, the sensors view's blend or 0). The pings live
// above the frame, so the game's session hooks install it; while none is, the frame draws no pings.
extern void (*muiPingRenderer)(const Camera* camera, float scaledTime, float sensorsBlend);

// ---- The frame ----
void muiDrawMainScreen(MainUIImpl* ui);
void muiDrawMainScreen3D(MainUIImpl* ui, const CameraQV* camera, float x, float y);
void muiDrawMainScreen2D(MainUIImpl* ui, Camera* camera);
void muiDrawMainScreen2DDebug(MainUIImpl* ui, long long flags);
void muiDrawSelected(MainUIImpl* ui, const Selection& selection);
void muiDrawSelectedUncontrollable(MainUIImpl* ui, const Selection& selection);
void muiDrawMouseOver(MainUIImpl* ui, const Selection& selection);
void muiDrawSelectingSubsystems(MainUIImpl* ui, const Selection& selection);
void muiDrawRemainingSquadrons(MainUIImpl* ui);
void muiDrawMissiles();
void muiDrawAllSelectingResources();
// The ranges of the modifiers of the current player's objects, as spheres through the friendly
// sphere template: each display entry of each ship's type (or of a subsystem's type, on a ship in a
// squadron); a multiplier's (kind 1) at its own radius when above 0, an ability's (kind 0) by
// muiDrawAbilitySphereModifier.
void muiDrawSquadronSphereModifiers(MainUIImpl* ui, Squadron* squadron, const OrderFeedbackValue* value,
                                    unsigned int flags);
void muiDrawSubSystemSphereModifiers(MainUIImpl* ui, SubSystem* subsystem, const OrderFeedbackValue* value,
                                     unsigned int flags);
// An ability's range round `object` (null: the ship): the cloak's and the defence fields' from the
// ship's ability data, marked in use while active and the ship is not jumping; the jump's at the
// entry's own radius (even 0) and the inhibitor's from its data, marked in use while the move disc
// is out for a jump. Other abilities and a radius of 0 draw nothing.
void muiDrawAbilitySphereModifier(Ship* ship, const ModifierUIInfo::Entry& entry, unsigned int flags,
                                  const EntWithMesh* object = nullptr);
// After the marks: the subsystems lit the frame before and not this one are switched off.
void muiEndSubsystemHighlights();
// The boxes of the selector's group targets whose kind asks for one (bit 2): each target's screen
// rectangle, widened about its centre to the smallest box size, outlined a pixel wide.
void muiDrawMeta2D(MainUIImpl* ui);
void muiDrawSelectionBox(MainUIImpl* ui);
void muiDrawScissorBars(MainUIImpl* ui);
void muiDrawFullscreenFade(MainUIImpl* ui);
void muiDimBackground(MainUIImpl* ui, const Camera* camera);
void muiSensorsStateThink(MainUIImpl* ui, const CameraOrbitTarget* target, float dt);
// The missiles' fatal report for a visibility outside 0 .. 2 names it; the missile is skipped.
const char* muiMissileTemplateName(int32_t visibility, bool own, bool allied);
