// The in-game interface's drawing: the main screen's frame, tuning values that other parts read,
// and the lens flares over the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/MuiFlatQuad.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Mathlib/vector4.h"

class MainUIImpl;
class Selection;

// Health fractions above which a bar shows the healthy (green) colour, and above which it shows
// the hurt (yellow) colour rather than the dying (red) one.
extern float muiHurtHealthValue;
extern float muiDyingHealthValue;

// Draws the lens flares of one pass (at infinity or in the world) for each output view, in the
// output's flare projection (centred on 0.5, 0.5, as wide as the output's aspect), when the flare
// power (option "CFG_LensFlare_Power", default 1, read once, never below 0) is above 0. The in-game
// frame calls it with false after the 3D scene and with true after "PHASE_SceneENTPreLens".
void gameRenderLensFlare(bool infinite);

// The screenshot camera mode (the option "screenshotcam"): set once, never cleared.
void muiEnableScreenshotCameraMode();
bool muiScreenshotCameraMode();

// The scene's "PHASE_SceneBackSensors" step: in the sensors view the blobs' spheres, queued as
// interface meshes, then the debug drawing's channel set 272 (meshes, then their clearing), so the
// spheres are drawn here, behind the ships that the world draws next.
void muiDrawSensorsBackground();

// The main screen's frame: the edge and key panning, the fade and letterbox moved on, the render
// interpolation moved on by the frame time; while a game runs (camera command and viewer) the
// world's camera and render lists (PreCamera, PostCamera), then the phases of the scene
// ("PHASE_SceneIn" with the targets cleared and "depthInfo" published, 3DSetup,
// "PHASE_SceneBackSensors" with the debug drawing's channel set 272, "PHASE_SceneENTPre", the world
// (gameRender3D), the lens flares in the world, "PHASE_SceneENTPreLens" (the filters), the flares
// at infinity, "PHASE_SceneENTPost", the interface's overlays, waypoint paths, order feedback and
// pings, the debug drawing, "PHASE_SceneOut") and of the interface layer ("PHASE_UIPre",
// "PHASE_UIIn", the 2D pass: group and band boxes, the cursor's choice, the letterbox bars, the
// fade, "PHASE_UIOut"); the camera's cut flag is cleared.
void muiDrawMainScreen();

// ---- Tuning values (registered by muiRenderRegisterTweaks as script globals) ----
extern vector4 muiTwkFriendlyMouseOverColour, muiTwkAllyMouseOverColour, muiTwkEnemyMouseOverColour,
    muiTwkNeutralMouseOverColour, muiTwkResourceMouseOverColour, muiTwkBandboxColour, muiTwkShipSelectionBoxColour,
    muiTwkHotkeyGroupTextColour, muiTwkFriendlyHealthBarColour, muiTwkFriendlyHealthBarColourHurt,
    muiTwkFriendlyHealthBarColourDying, muiTwkFriendlyHealthBarBackgroundColour,
    muiTwkFriendlyHealthBarBackgroundColourHurt, muiTwkFriendlyHealthBarBackgroundColourDying,
    muiTwkResourceBarColour, muiTwkResourceBarBackgroundColour, muiTwkAllyHealthBarColour,
    muiTwkAllyHealthBarBackgroundColour, muiTwkEnemyHealthBarColour, muiTwkEnemyHealthBarBackgroundColour,
    muiTwkLetterBoxStartColour, muiTwkLetterBoxEndColour;
extern float muiTwkMinimumHealthBarSize, muiTwkMinimumSelectionBoxSize, muiTwkHealthBarLengthFactor,
    muiTwkSensorsFadeTime, muiTwkSecSensorNoise, muiTwkMouseOverAlpha;
extern int32_t muiTwkShowShipNames, muiTwkBandboxWidth;
void muiRenderRegisterTweaks();

// The cinematics' debug display (shown with their 2D and 3D visualisations).
void muiShowNISDebug(bool on);
void muiShowNISDebugToggle();
bool muiNISDebugShown();

// ---- The 2D layer's flat quads (the "ui_flat" surface) ----
// Draws the quads as triangles with the flat surface, once per surface layer (with a device); the
// quads also go to the log while one is set (what the tests read; null: none).
void muiDrawFlatQuads(const std::vector<MuiFlatQuad>& quads);
void muiSetFlatQuadLog(std::vector<MuiFlatQuad>* log);

// ---- The 2D layer's textured quads (the "ui_textured" surface) ----
// A screen rectangle in normalised units (0 to 1 from the bottom left) with the texture's
// coordinates at its lower left (u0, v0) and upper right (u1, v1) corners.
struct MuiTexturedQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};
// One textured draw as the log keeps it.
struct MuiTexturedDraw {
    dynHandle texture;
    vector4 tint;
    std::vector<MuiTexturedQuad> quads;
};
// Draws the quads as triangles with `texture` (a texture handle of the graphics layer) on unit 0
// through the textured surface, each texel times `tint` (the surfaces' global "tint"), once per
// surface layer (with a device; nothing for an invalid handle); the draw also goes to the log
// while one is set (null: none).
void muiDrawTexturedQuads(dynHandle texture, const std::vector<MuiTexturedQuad>& quads, const vector4& tint);
void muiSetTexturedQuadLog(std::vector<MuiTexturedDraw>* log);

// The letterbox bars for a bar amount (0 to 1), the sensors view's zoom (0 to 1) and the target
// aspect on a window of width x height pixels: top and bottom bars of at least 5 % of the height
// scaled by the larger of amount and zoom, in a colour from the start to the end colour by it; side
// bars while the amount is above 0, they are allowed and the window is wider than the aspect
// leaves room for. Nothing while both are 0.
void muiScissorBarQuads(float amount, float sensorsZoom, float aspect, int width, int height, bool sideBars,
                        std::vector<MuiFlatQuad>& out);
// The fade's opacity: full over the first four frames counted from the engine's start frame (a
// game's first frames show nothing half made), else the fade level.
float muiFadeAlpha(uint32_t frame, uint32_t startFrame, float level);
// The outline of a rectangle with lines `widthX` wide (left and right) and `widthY` high (top and
// bottom), in normalised units.
void muiOutlineQuads(const PrimRectangle& rect, float widthX, float widthY, const vector4& colour,
                     std::vector<MuiFlatQuad>& out);

// ---- Panning ----
struct MuiPanInput {
    // The cursor in normalised units (y up from the bottom).
    float x = 0.0f, y = 0.0f;
    // Edges pan only while edge panning is on, no band box is dragged, the cursor moves absolutely
    // and is active in the window.
    bool edgesUsable = false;
    float horizontalZone = 0.0f, verticalZone = 0.0f;
    int32_t modifierAction = 0;
    bool modifierHeld = false;
    // The six pan keys: forward, back, left, right, up, down.
    bool keys[6] = {false, false, false, false, false, false};
    // The pad's components.
    float forward = 0.0f, sideways = 0.0f, height = 0.0f;
};
struct MuiPan {
    float forward = 0.0f, sideways = 0.0f, height = 0.0f;
    // 0 none, 1 left, 2 top, 3 right, 4 bottom: the cursor shows the arrow of the edge.
    int32_t direction = 0;
};
MuiPan muiPanComponents(const MuiPanInput& in);

// What a connected pad asks of the camera this frame, from its nine channels (MainUIImpl::readPad
// order): the right stick zooms, or pans with its thumb button held (raising and lowering with
// the left thumb button held as well); the left stick always orbits the focus.
struct MuiPadCamera {
    bool zoom = false;
    float zoomAmount = 0.0f;
    float forward = 0.0f, sideways = 0.0f, height = 0.0f;
    float orbitX = 0.0f, orbitY = 0.0f;
};
MuiPadCamera muiPadCamera(const float pad[9]);

// The missile overlay's template for the local player's view of a missile: "missilefriendly" for
// its own, "missileallied", "missileenemy"; null below full visibility (2) and for a visibility the
// visibility system never gives (above 2: skipped).
const char* muiMissileTemplateName(int32_t visibility, bool own, bool allied);

// ---- The frame's parts ----
void muiDrawMainScreen2D(MainUIImpl* ui);
void muiDrawScissorBars(MainUIImpl* ui);
void muiDrawFullscreenFade(MainUIImpl* ui);
void muiDrawSelectionBox(MainUIImpl* ui);
void muiDrawMeta2D(MainUIImpl* ui);
// The overlay items of the 3D pass (after "PHASE_SceneENTPost"): nothing while the interface is
// not drawn or the cursor hides the HUD.
void muiDrawOverlays(MainUIImpl* ui);
void muiDrawATI_Selected(MainUIImpl* ui, const Selection& selection);
void muiDrawATI_MouseOver(MainUIImpl* ui, const Selection& selection);
void muiDrawATI_RemainingSquadrons(MainUIImpl* ui);
void muiDrawATI_Missiles();
