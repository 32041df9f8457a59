/*
 * Draws one frame of the in-game main screen and works out the numbers behind it.
 * muiDrawMainScreen moves the camera from pad, screen edges and keys, advances the fade, letterbox
 * and interpolation clocks, renders the 3D scene with its overlays, then draws the flat 2D layer
 * of boxes, bars and fade. The geometry and panning rules are plain functions from inputs to quads
 * or pan amounts, and the drawers around them gather the state and send the result to the graphics
 * layer. State passes between steps through MainUIImpl, such as the edge direction and sensors
 * zoom, so the order of calls within the frame matters.
 */
#include "Source/Engine/mainuiRender.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/mainuiMetaBoxes.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/Objects/LensFlare.h"

// By their registered help texts, health above this is green, between the two values yellow, and
// below the second red: with 0.5 and 0.25 a ship at 0.4 is yellow.
float muiHurtHealthValue = 0.5f;
float muiDyingHealthValue = 0.25f;

// Called twice per frame by muiDrawMainScreen, first with infinite false, then true after the
// pre-lens phase. It makes each output current in turn, up to Camera::kMaxOutputs, and leaves the
// last one visited current.
void gameRenderLensFlare(bool infinite)
{
    // Read from the command line once, on the first call, so later changes to the option have no
    // effect. Negative values become 0, which turns the flares off through the test below.
    static const float power = [] {
        float value = 1.0f;
        CmdLine::Get("CFG_LensFlare_Power", value);
        return std::max(0.0f, value);
    }();
    LensFlareManager* flares = LensFlareManager::Instance();
    if (!(power > 0.0f) || flares == nullptr)
        return;
    // The same clock that muiDrawMainScreen2D hands to the cinematics' 2D drawing.
    const float time = Interpolator::m_lastTime + Interpolator::m_realRenderTime;
    const int outputs = GFX_outputsGetCount();
    for (int output = 0; output < outputs && output < Camera::kMaxOutputs; ++output) {
        GFX_outputsSetCurrent(output, false);
        Camera::m_outputCur = output;
        displayRect pixels{};
        vector4 fractions;
        GFX_outputsGetViewport(output, &pixels, &fractions);
        const float aspect =
            pixels.height > 0 ? static_cast<float>(pixels.width) / static_cast<float>(pixels.height) : 1.0f;
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        // The vertical range stays 0 to 1 and the horizontal range widens about 0.5, so one unit
        // is equally long both ways. At 1920x1080 the aspect is 1.778 and x runs from about -0.389
        // to 1.389.
        GFX_matrixMultOrthographic2D(0.5f - 0.5f * aspect, 0.5f + 0.5f * aspect, 0.0f, 1.0f);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        flares->Render(time, power, infinite);
        // Both stacks are popped to match the pushes above, and ModelView is left as the selected
        // matrix for whoever draws next.
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_ModelView);
    }
}

namespace {
// Makes muiDrawMainScreen skip the camera's float and shake updates.
bool g_uiEnableScreenshotCameraMode = false;
}

// One way: the flag is private to this source and is only set to true, so the mode lasts until the
// process ends.
void muiEnableScreenshotCameraMode() { g_uiEnableScreenshotCameraMode = true; }

bool muiScreenshotCameraMode() { return g_uiEnableScreenshotCameraMode; }

namespace {

// Identifiers of the render phases and of the depth data. muiDrawMainScreen holds one instance in
// a function static, so the strings are turned into identifiers once, at the first frame and not
// during program start.
struct MainScreenPhases {
    uint32_t sceneIn = GFX_identGenStr("PHASE_SceneIn", false);
    uint32_t backSensors = GFX_identGenStr("PHASE_SceneBackSensors", false);
    uint32_t entPre = GFX_identGenStr("PHASE_SceneENTPre", false);
    uint32_t preLens = GFX_identGenStr("PHASE_SceneENTPreLens", false);
    uint32_t entPost = GFX_identGenStr("PHASE_SceneENTPost", false);
    uint32_t sceneOut = GFX_identGenStr("PHASE_SceneOut", false);
    uint32_t uiPre = GFX_identGenStr("PHASE_UIPre", false);
    uint32_t uiIn = GFX_identGenStr("PHASE_UIIn", false);
    uint32_t uiOut = GFX_identGenStr("PHASE_UIOut", false);
    uint32_t depthInfo = GFX_identGenStr("depthInfo", false);
};

}  // namespace

// Passes zero time to the debug display because muiDrawMainScreen calls Display again later in the
// frame with the real time step; passing it here too would hand over the same time twice.
void muiDrawSensorsBackground()
{
    MainUI::i()->drawSensorsBackground();
    DebugRender::Display(0.0f, 272);
}

// ---- Tuning values ------------------------------------------------------------------------------

vector4 muiTwkFriendlyMouseOverColour(0.2f, 1.0f, 0.2f, 1.0f);
vector4 muiTwkAllyMouseOverColour(0.2f, 0.2f, 1.0f, 1.0f);
vector4 muiTwkEnemyMouseOverColour(1.0f, 0.2f, 0.2f, 1.0f);
vector4 muiTwkNeutralMouseOverColour(0.9f, 0.9f, 0.3f, 1.0f);
vector4 muiTwkResourceMouseOverColour(0.9f, 0.9f, 0.3f, 1.0f);
vector4 muiTwkBandboxColour(0.0f, 1.0f, 0.0f, 1.0f);
vector4 muiTwkShipSelectionBoxColour(0.0f, 1.0f, 1.0f, 1.0f);
vector4 muiTwkHotkeyGroupTextColour(1.0f, 1.0f, 1.0f, 1.0f);
vector4 muiTwkFriendlyHealthBarColour(0.0f, 1.0f, 0.0f, 1.0f);
// Hurt and dying variants exist for friendly bars only; ally and enemy bars have one colour each.
vector4 muiTwkFriendlyHealthBarColourHurt(1.0f, 1.0f, 0.0f, 1.0f);
vector4 muiTwkFriendlyHealthBarColourDying(1.0f, 0.0f, 0.0f, 1.0f);
vector4 muiTwkFriendlyHealthBarBackgroundColour(0.0f, 0.2f, 0.0f, 1.0f);
vector4 muiTwkFriendlyHealthBarBackgroundColourHurt(0.2f, 0.2f, 0.0f, 1.0f);
vector4 muiTwkFriendlyHealthBarBackgroundColourDying(0.2f, 0.0f, 0.0f, 1.0f);
vector4 muiTwkResourceBarColour(0.55f, 0.29f, 0.03f, 1.0f);
vector4 muiTwkResourceBarBackgroundColour(0.25f, 0.13f, 0.01f, 1.0f);
vector4 muiTwkAllyHealthBarColour(0.0f, 0.0f, 1.0f, 1.0f);
vector4 muiTwkAllyHealthBarBackgroundColour(0.0f, 0.0f, 0.2f, 1.0f);
vector4 muiTwkEnemyHealthBarColour(1.0f, 0.0f, 0.0f, 1.0f);
vector4 muiTwkEnemyHealthBarBackgroundColour(0.2f, 0.0f, 0.0f, 1.0f);
// The bars blend from this colour to the end colour as they close: at half way the defaults give a
// grey of 0.25.
vector4 muiTwkLetterBoxStartColour(0.5f, 0.5f, 0.5f, 1.0f);
vector4 muiTwkLetterBoxEndColour(0.0f, 0.0f, 0.0f, 1.0f);
float muiTwkMinimumHealthBarSize = 0.01f;
float muiTwkMinimumSelectionBoxSize = 0.01f;
float muiTwkHealthBarLengthFactor = 2.0f;
float muiTwkSensorsFadeTime = 1.0f;
float muiTwkSecSensorNoise = 0.5f;
// Replaces the alpha of a module's highlight colour, for selected modules as well as those under
// the mouse.
float muiTwkMouseOverAlpha = 0.3f;
int32_t muiTwkShowShipNames = 1;
// In pixels; muiDrawSelectionBox treats values below 1 as 1.
int32_t muiTwkBandboxWidth = 2;

// Publishes the tuning values to the script system by name and address. The variables are globals,
// so the registered addresses stay valid for the whole run. Colours, floats and integers all go
// through the same call, so the type tag passed with each must match the variable's real type.
void muiRenderRegisterTweaks()
{
    const int colour = sctGetTypeTag(SCT_ColourVar);
    const int real = sctGetTypeTag(SCT_Real32);
    const int sdword = sctGetTypeTag(SCT_Sdword);
    struct Colour {
        const char* name;
        vector4* value;
        const char* help;
    };
    // A new colour needs a row here, and its name string is what scripts use to find it.
    static const Colour colours[] = {
        {"muiTwkFriendlyMouseOverColour", &muiTwkFriendlyMouseOverColour,
         "Colour of wire mesh indicating the mouse is over a friendly ship"},
        {"muiTwkAllyMouseOverColour", &muiTwkAllyMouseOverColour, "Colour of wire mesh indicating the mouse is over an ally ship"},
        {"muiTwkEnemyMouseOverColour", &muiTwkEnemyMouseOverColour, "Colour of wire mesh indicating the mouse is over a enemy ship"},
        {"muiTwkNeutralMouseOverColour", &muiTwkNeutralMouseOverColour,
         "Colour of wire mesh indicating the mouse is over a neutral ship"},
        {"muiTwkResourceMouseOverColour", &muiTwkResourceMouseOverColour,
         "Colour of wire mesh indicating the mouse is over a resource"},
        {"muiTwkBandboxColour", &muiTwkBandboxColour, "Colour of the bandbox rectangle"},
        {"muiTwkShipSelectionBoxColour", &muiTwkShipSelectionBoxColour, "Colour of the selection box rectangle"},
        {"muiTwkHotkeyGroupTextColour", &muiTwkHotkeyGroupTextColour, "Colour of the hotkey group number"},
        {"muiTwkFriendlyHealthBarColour", &muiTwkFriendlyHealthBarColour, "Colour of the health bar for friendly ships"},
        {"muiTwkFriendlyHealthBarColourHurt", &muiTwkFriendlyHealthBarColourHurt,
         "Colour of the health bar for friendly ships when hurt"},
        {"muiTwkFriendlyHealthBarColourDying", &muiTwkFriendlyHealthBarColourDying,
         "Colour of the health bar for friendly ships when dying"},
        {"muiTwkFriendlyHealthBarBackgroundColour", &muiTwkFriendlyHealthBarBackgroundColour,
         "Colour of the healthbar background for friendly ships"},
        {"muiTwkFriendlyHealthBarBackgroundColourHurt", &muiTwkFriendlyHealthBarBackgroundColourHurt,
         "Colour of the healthbar background for friendly ships when hurt"},
        {"muiTwkFriendlyHealthBarBackgroundColourDying", &muiTwkFriendlyHealthBarBackgroundColourDying,
         "Colour of the healthbar background for friendly ships when dying"},
        {"muiTwkResourceBarColour", &muiTwkResourceBarColour, "Colour of the resource bar"},
        {"muiTwkResourceBarBackgroundColour", &muiTwkResourceBarBackgroundColour, "Colour of the resource bar background"},
        {"muiTwkAllyHealthBarColour", &muiTwkAllyHealthBarColour, "Colour of the health bar for ally ships"},
        {"muiTwkAllyHealthBarBackgroundColour", &muiTwkAllyHealthBarBackgroundColour, "Colour of the health bar for ally ships"},
        {"muiTwkEnemyHealthBarColour", &muiTwkEnemyHealthBarColour, "Colour of the health bar for enemy ships"},
        {"muiTwkEnemyHealthBarBackgroundColour", &muiTwkEnemyHealthBarBackgroundColour,
         "Colour of the health bar for enemy ships"},
        {"muiTwkLetterBoxStartColour", &muiTwkLetterBoxStartColour,
         "the colour of the letterboxes at the start of the on transition"},
        {"muiTwkLetterBoxEndColour", &muiTwkLetterBoxEndColour, "the colour of the letterboxes at the end of the on transition"},
    };
    for (const Colour& c : colours)
        sctRegisterGlobal(c.name, c.value, colour, 0, "colour", c.help);
    struct Real {
        const char* name;
        float* value;
        const char* help;
    };
    // Every row is registered with the 32-bit float tag, so integer values must not be added here;
    // they are registered one by one after the loop.
    static const Real reals[] = {
        {"muiTwkMinimumHealthBarSize", &muiTwkMinimumHealthBarSize,
         "the screen width percentage that a healthbar's minimum width should be"},
        {"muiTwkMinimumSelectionBoxSize", &muiTwkMinimumSelectionBoxSize,
         "the screen width percentage that a selection box's width/height will be"},
        {"muiTwkHealthBarLengthFactor", &muiTwkHealthBarLengthFactor, "Currently not used"},
        {"muiTwkSensorsFadeTime", &muiTwkSensorsFadeTime, "The number of seconds it takes sensors to fade on/off"},
        {"muiTwkSecSensorNoise", &muiTwkSecSensorNoise, "The fraction of time a target is lost by secondary sensors"},
        {"muiHurtHealthValue", &muiHurtHealthValue, "if the health is greater than this, in the green"},
        {"muiDyingHealthValue", &muiDyingHealthValue, "if the health is greater than this, in the yellow, if lower in the red"},
        {"muiTwkMouseOverAlpha", &muiTwkMouseOverAlpha, "alpha to use on moused over entities"},
        {"muiTwkMouseOverPulseAlphaOffset", &muiTwkMouseOverPulseAlphaOffset,
         "minimum percentage of moused over alpha to use when pulsing"},
        {"muiTwkMouseOverPulseFreqMult", &muiTwkMouseOverPulseFreqMult, "moused over pulsing frequency multiplier"},
        {"muiTwkWidescreenAspect", &muiTwkWidescreenAspect, "the aspect of the letter boxes"},
    };
    for (const Real& r : reals)
        sctRegisterGlobal(r.name, r.value, real, 0, "real32", r.help);
    sctRegisterGlobal("muiTwkShowShipNames", &muiTwkShowShipNames, sdword, 0, "sdword",
                      "set to 1 to show ship name, 0 to not show");
    sctRegisterGlobal("muiTwkBandboxWidth", &muiTwkBandboxWidth, sdword, 0, "sdword",
                      "number of pixels width of the bandbox");
}

namespace {
// Gates both cinematic visualisers: the 3D one inside the scene and the 2D one at the end of the
// flat layer.
bool g_uiShowNISDebug = false;
}

void muiShowNISDebug(bool on) { g_uiShowNISDebug = on; }
void muiShowNISDebugToggle() { g_uiShowNISDebug = !g_uiShowNISDebug; }
bool muiNISDebugShown() { return g_uiShowNISDebug; }

// ---- Flat quads ----------------------------------------------------------------------------------

namespace {

// Borrowed pointer, null while nothing is being recorded.
std::vector<MuiFlatQuad>* g_flatQuadLog = nullptr;

// Whether a window's size is known; the size then.
bool WindowPixels(int& width, int& height) { return MainUIImpl::s_windowSize(width, height) && width > 0 && height > 0; }

}  // namespace

// The caller keeps ownership and must set null again before the vector goes away, since every
// later flat draw appends to it.
void muiSetFlatQuadLog(std::vector<MuiFlatQuad>* log) { g_flatQuadLog = log; }

// Draws the quads in whatever projection is current; under muiDrawMainScreen2D that is 0 to 1
// across the window. Nothing is drawn for an empty list, which also keeps the access to the first
// vertex below valid.
void muiDrawFlatQuads(const std::vector<MuiFlatQuad>& quads)
{
    if (quads.empty())
        return;
    // Recorded before the window test, so the log fills even when there is no window to draw to.
    if (g_flatQuadLog != nullptr)
        g_flatQuadLog->insert(g_flatQuadLog->end(), quads.begin(), quads.end());
    if (!GFX_windowAttached())
        return;
    // An instance for this draw only: a handle kept between frames would outlive the device that
    // made it when the window is made again.
    dynHandle surface = GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false));
    if (surface == kInvalidHandle)
        return;
    // The instance already exists at this point, so a failed bind has to destroy it before
    // leaving.
    if (!GFX_surfInstanceBind(surface)) {
        GFX_surfInstanceDestroy(&surface);
        return;
    }
    std::vector<batchVertex> vertices;
    // Each quad becomes two triangles sharing the diagonal from (x0, y0) to (x1, y1), six vertices
    // with no index list.
    vertices.reserve(quads.size() * 6);
    for (const MuiFlatQuad& q : quads) {
        const float corners[6][2] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
        for (const auto& c : corners)
            vertices.push_back(batchVertex{{c[0], c[1], 0.0f, 1.0f}, {q.colour.x, q.colour.y, q.colour.z, q.colour.w}, {0.0f, 0.0f}});
    }
    // A surface may have several layers; the full vertex list is drawn once for each, and -1 ends
    // the walk.
    for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0))
        GFX_drawDynamicRaw(PRIM_Triangles, vertices[0].pos, static_cast<int>(vertices.size()), nullptr, 0, kBatchRawBits);
    GFX_surfInstanceDestroy(&surface);
}

namespace {
// Unlike the flat log this keeps one entry per call, because the texture and tint belong to the
// call and not to the single quad.
std::vector<MuiTexturedDraw>* g_texturedQuadLog = nullptr;
}  // namespace

// Borrowed in the same way as the flat log: null stops recording, and the vector must outlive its
// use here.
void muiSetTexturedQuadLog(std::vector<MuiTexturedDraw>* log) { g_texturedQuadLog = log; }

// Draws all quads with one texture and one tint. Quads that need another tint or texture need
// another call, since neither is stored in the vertices.
void muiDrawTexturedQuads(dynHandle texture, const std::vector<MuiTexturedQuad>& quads, const vector4& tint)
{
    if (quads.empty())
        return;
    // The log takes the call even without a window or with an invalid texture; only the drawing
    // needs both.
    if (g_texturedQuadLog != nullptr)
        g_texturedQuadLog->push_back(MuiTexturedDraw{texture, tint, quads});
    if (!GFX_windowAttached() || !texture.isValid())
        return;
    // As for the flat quads: an instance for this draw only.
    dynHandle surface = GFX_surfInstanceCreate(GFX_surfLoad("ui_textured", false));
    if (surface == kInvalidHandle)
        return;
    static const uint32_t tintIdent = GFX_identGenStr("tint", false);
    const float tintValue[4] = {tint.x, tint.y, tint.z, tint.w};
    // The tint travels as global named data of four floats, which the surface looks up by the
    // identifier.
    GFX_globalSetDataSingle(tintIdent, DT_Float, tintValue, static_cast<int>(sizeof tintValue));
    // The surface samples whatever unit 0 holds when it draws.
    GFX_texHandleBind(texture, 0);
    if (!GFX_surfInstanceBind(surface)) {
        GFX_surfInstanceDestroy(&surface);
        return;
    }
    std::vector<FatVertex> vertices;
    vertices.reserve(quads.size() * 6);
    for (const MuiTexturedQuad& q : quads) {
        const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                     {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
        for (const auto& c : corners) {
            FatVertex v{};
            // The vertex starts zeroed, so z is 0; w must be 1 for the position to transform as a
            // point.
            v.pos[0] = c[0], v.pos[1] = c[1], v.pos[3] = 1.0f;
            // Both texture coordinate sets get the same values, matching the FAT_Uv0 and FAT_Uv1
            // bits given to the draw below.
            v.uv[0][0] = v.uv[1][0] = c[2];
            v.uv[0][1] = v.uv[1][1] = c[3];
            vertices.push_back(v);
        }
    }
    for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0))
        GFX_drawDynamicFat(PRIM_Triangles, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0,
                           FAT_Pos3 | FAT_Uv0 | FAT_Uv1);
    GFX_surfInstanceDestroy(&surface);
}

// Appends the cinematic letterbox as quads in 0 to 1 screen coordinates. The top and bottom bars
// follow the greater of the letterbox amount and the sensors zoom; the side bars follow the
// letterbox amount alone. Existing entries of the output list are kept.
void muiScissorBarQuads(float amount, float sensorsZoom, float aspect, int width, int height, bool sideBars,
                        std::vector<MuiFlatQuad>& out)
{
    const float c = std::max(amount, sensorsZoom);
    // Written as negated comparisons so that a not-a-number amount or aspect also leaves without
    // drawing. The size and aspect tests also guard the divisions below.
    if (!(c > 0.0f) || width <= 0 || height <= 0 || !(aspect > 0.0f))
        return;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // The height in pixels of both bars together, at least 5% of the window. At 1920x1080 with
    // aspect 2.35 the picture is about 817 high, so the bars share about 263; with aspect 16:9 the
    // difference is 0 and the minimum of 54 applies.
    const float bar = std::max(0.05f * H, H - W / aspect);
    // One bar's height as a fraction of the window: 54 of 1080 pixels, fully closed, gives 0.025,
    // or 27 pixels each at top and bottom.
    const float inner = (bar / H) * c * 0.5f;
    const vector4 colour = muiTwkLetterBoxStartColour + (muiTwkLetterBoxEndColour - muiTwkLetterBoxStartColour) * c;
    // The quads run past the screen by 0.1 so that no gap shows at its borders.
    out.push_back({-0.1f, -0.1f, 1.1f, inner, colour});
    out.push_back({-0.1f, 1.0f - inner, 1.1f, 1.1f, colour});
    if (amount > 0.0f && sideBars) {
        // When the 5% minimum has cut the height, the width is cut too so that the picture keeps
        // its aspect. At 1920x1080 and 16:9 the remaining 1026 lines want 1824 columns, which
        // leaves 96, or 0.025 of the width per side. At 2.35 nothing is left over and no side bars
        // are added.
        const float side = ((W - (H - bar) * aspect) / W) * amount * 0.5f;
        if (side > 0.0f) {
            // The side bars span only the gap between the top and bottom bars, so the quads do not
            // overlap.
            out.push_back({-0.1f, inner, side, 1.0f - inner, colour});
            out.push_back({1.0f - side, inner, 1.1f, 1.0f - inner, colour});
        }
    }
}

// Holds the fade fully opaque for the four frames from its start, whatever its level. With a start
// at frame 100, frames 100 to 103 return 1 and frame 104 returns the level; a frame before the
// start also returns the level.
float muiFadeAlpha(uint32_t frame, uint32_t startFrame, float level)
{
    return frame >= startFrame && frame - startFrame < 4 ? 1.0f : level;
}

// Builds a frame of four strips lying inside the rectangle. The two widths are separate because
// coordinates are fractions of the window: an equally thick line has different x and y fractions
// on a window that is not square.
void muiOutlineQuads(const PrimRectangle& r, float widthX, float widthY, const vector4& colour,
                     std::vector<MuiFlatQuad>& out)
{
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    out.push_back({x0, y0, x1, y0 + widthY, colour});
    out.push_back({x0, y1 - widthY, x1, y1, colour});
    out.push_back({x0, y0 + widthY, x0 + widthX, y1 - widthY, colour});
    out.push_back({x1 - widthX, y0 + widthY, x1, y1 - widthY, colour});
}

// ---- Panning ---------------------------------------------------------------------------------------

MuiPadCamera muiPadCamera(const float pad[9])
{
    // Names the nine slots of the pad array. The order must match what readPad fills, since
    // PadCamera passes its array straight through.
    enum { Status, LeftTrigger, RightTrigger, LeftThumb, RightThumb, LeftX, LeftY, RightX, RightY };
    MuiPadCamera out;
    // Holding the right thumb button makes the right stick pan: x goes sideways and y forward, or
    // up and down while the left thumb button is held too. Without it the stick's y zooms.
    if (pad[RightThumb] > 0.5f) {
        out.sideways = pad[RightX];
        if (pad[LeftThumb] > 0.5f)
            out.height = pad[RightY];
        else
            out.forward = pad[RightY];
    } else {
        // Set even while the stick is centred, so the caller still issues a zoom request, with
        // amount 0, in every such frame.
        out.zoom = true;
        out.zoomAmount = pad[RightY];
    }
    // The left stick orbits in both modes. Full deflection gives -2.0 about one axis and -0.8
    // about the other; the negative factors reverse the stick's direction.
    out.orbitX = pad[LeftX] * -2.0f;
    out.orbitY = pad[LeftY] * -0.8f;
    return out;
}

// Combines three sources in a fixed order: the pad's values are the start, the screen edges
// overwrite them, the keys add to the result, and the sum is clamped. It reads nothing but its
// input, so the same input gives the same pan.
MuiPan muiPanComponents(const MuiPanInput& in)
{
    MuiPan pan;
    pan.forward = in.forward;
    pan.sideways = in.sideways;
    pan.height = in.height;
    // A cursor outside the window does not pan. When the tuning makes the modifier required, the
    // edges work only while it is held.
    const bool edges = in.edgesUsable && in.x >= 0.0f && in.x <= 1.0f && in.y >= 0.0f && in.y <= 1.0f &&
                       (in.modifierAction != CameraTuning::PMA_Required || in.modifierHeld);
    if (edges) {
        const float h = in.horizontalZone, v = in.verticalZone;
        float vertical = 0.0f;
        bool hit = false;
        // The strength grows linearly from 0 at the inner border of the zone to 1 at the screen
        // edge. With a zone of 0.02, x at 0.005 gives -(0.015 / 0.02) = -0.75. A zone of 0
        // switches that pair of edges off and avoids dividing by it.
        if (h > 0.0f && in.x < h) {
            pan.sideways = -(h - in.x) / h;
            // Edge numbers are 1 for low x, 2 for high y, 3 for high x and 4 for low y, with 0
            // left for no edge. ChooseCursor subtracts 1 to pick the pan cursor, so this order
            // must be kept.
            pan.direction = 1;
            hit = true;
        } else if (h > 0.0f && in.x > 1.0f - h) {
            pan.sideways = (in.x - (1.0f - h)) / h;
            pan.direction = 3;
            hit = true;
        }
        // Along a side edge the cursor's height steers the other axis, which allows diagonal
        // panning: y at 0.5 gives 0, y at 0.75 gives 0.5.
        if (hit)
            vertical = 2.0f * in.y - 1.0f;
        // Tested after the sides and overwriting them, so in a corner the top or bottom edge
        // decides direction and both amounts. With x at 0.005 sideways then becomes 2 * 0.005 - 1
        // = -0.99.
        if (v > 0.0f && in.y < v) {
            vertical = -(v - in.y) / v;
            pan.direction = 4;
            pan.sideways = 2.0f * in.x - 1.0f;
            hit = true;
        } else if (v > 0.0f && in.y > 1.0f - v) {
            vertical = (in.y - (1.0f - v)) / v;
            pan.direction = 2;
            pan.sideways = 2.0f * in.x - 1.0f;
            hit = true;
        }
        if (hit) {
            // An optional modifier turns the vertical amount into a height change and drops any
            // forward motion from the pad. A required modifier is already spent on enabling the
            // edges, so there the amount stays forward motion.
            if (in.modifierHeld && in.modifierAction != CameraTuning::PMA_Required) {
                pan.height = vertical;
                pan.forward = 0.0f;
            } else {
                pan.forward = vertical;
            }
        }
    }
    // The six keys are forward, back, left, right, up and down. They add to what pad and edges
    // gave, so opposite keys cancel out and a key can cancel a full edge pan.
    if (in.keys[0])
        pan.forward += 1.0f;
    if (in.keys[1])
        pan.forward -= 1.0f;
    if (in.keys[2])
        pan.sideways -= 1.0f;
    if (in.keys[3])
        pan.sideways += 1.0f;
    if (in.keys[4])
        pan.height += 1.0f;
    if (in.keys[5])
        pan.height -= 1.0f;
    // Keeps combined sources from panning faster than one at full strength: an edge at 0.75 plus a
    // key makes 1.75, which is cut to 1.
    pan.forward = std::clamp(pan.forward, -1.0f, 1.0f);
    pan.sideways = std::clamp(pan.sideways, -1.0f, 1.0f);
    pan.height = std::clamp(pan.height, -1.0f, 1.0f);
    return pan;
}

// Own takes precedence over allied. muiDrawATI_Missiles uses only whether the result is null, to
// decide if a missile is drawn at all.
const char* muiMissileTemplateName(int32_t visibility, bool own, bool allied)
{
    // Levels 0 and 1 draw nothing; the visibility system gives no other level, and one that is not
    // known is not drawn rather than taken for full sight.
    if (visibility != 2)
        return nullptr;
    return own ? "missilefriendly" : (allied ? "missileallied" : "missileenemy");
}

// ---- Overlays --------------------------------------------------------------------------------------

namespace {

// Bits that tell the overlay templates what to show. They are combined with ATIFlags bits in the
// same word, so the two sets must agree on their numbering.
enum AVFlags : uint32_t {
    AVF_Selected = 0x1,
    AVF_GroupNumber = 0x4,
    AVF_PlayerName = 0x8,
    AVF_MouseOver = 0x10,
    AVF_NearTOs = 0x20,
    AVF_MainGameView = 0x80,
    AVF_SMBlinkOn = 0x100,
    AVF_CommandIcon = 0x2000,
    AVF_TacticsIcon = 0x4000,
};

// Needs both the mode and a zoom above 0, so the overlays keep their normal form until the zoom
// has begun.
bool InSensorsView(const MainUIImpl* ui) { return ui->getSensorsViewMode() == 1 && ui->m_sensorsZoom > 0.0f; }

// The blink bit is constant here, unlike in muiDrawATI_Selected, where the sensors view lets it
// follow the blink clock.
uint32_t BaseFlags(const MainUIImpl* ui) { return InSensorsView(ui) ? AVF_SMBlinkOn : (AVF_MainGameView | AVF_SMBlinkOn); }

// A null entity counts as not selectable, so callers may use the pointer once this has returned
// false.
bool NotSelectableForDrawing(const Ent* ent) { return ent == nullptr || ent->isLocalFlagSet(Ent::LF_NotSelectable); }

// No active command, or one of another kind, makes the cast yield null and counts as undocked.
bool Docked(const Squadron* squadron)
{
    const DockCommand* dock = dynamic_cast<const DockCommand*>(squadron->m_pActiveCommand);
    return dock != nullptr && dock->isDocked();
}

// Modules are drawn with the feedback value of index 0, held here as a reference for the length of
// the call.
void DisplaySubSystem(SubSystem* subsystem, uint32_t flags)
{
    const OrderFeedbackValue& idle = OrderFeedbackManager::orderFeedbackValueGet(0);
    subsystem->displayATI(&idle, flags);
}

// The ranges of a type's modifiers and abilities as spheres round the object, through the
// overlay's sphere template. A multiplier's sphere has its own radius; an ability's comes from the
// ship's ability data, and shows as in use while the ability is (the jump's while the move disc
// asks for one).
void DrawSphereModifiers(const MainUIImpl* ui, const EntWithMesh* object, const Ship* ship, const ModifierUIInfo& info,
                         uint32_t flags)
{
    if (ATISphereModifierFriendly == nullptr || ship == nullptr)
        return;
    // A ship in hyperspace still shows its cloak and defence field ranges, but they are not marked
    // as in use.
    const bool jumping = ship->isInHyperspace();
    for (const ModifierUIInfo::Entry& entry : info.entries()) {
        float radius = 0.0f;
        // Copied for each entry, so that the in-use bit set for one ability does not carry over to
        // the next sphere.
        uint32_t f = flags;
        // Lets the hyperspace entry through with a radius of 0; the other kinds are skipped unless
        // their radius is positive.
        bool anyRadius = false;
        if (entry.isMultiplier) {
            radius = entry.radius;
        } else if (entry.abilityType == AB_Cloak) {
            const CloakManager* cloak = ship->getCloakManager();
            // A ship without the ability's manager or data skips this entry only; the remaining
            // entries are still drawn.
            if (cloak == nullptr || cloak->getStatic() == nullptr)
                continue;
            radius = cloak->getStatic()->radius();
            if (cloak->cloakingActive() && !jumping)
                f |= ATIFlags::AVF_TO_SphereModifier;
        } else if (entry.abilityType == AB_DefenseField || entry.abilityType == AB_DefenseFieldShield) {
            const DefenseFieldManager* field = ship->getDefenseFieldManager();
            if (field == nullptr || field->getStatic() == nullptr)
                continue;
            radius = field->getStatic()->radius();
            if (field->fieldActive() && !jumping)
                f |= ATIFlags::AVF_TO_SphereModifier;
        } else if (entry.abilityType == AB_Hyperspace || entry.abilityType == AB_HyperspaceInhibitor) {
            if (entry.abilityType == AB_Hyperspace) {
                radius = entry.radius;
                anyRadius = true;
            } else {
                const ShipStatic* type = ship->getShipStatic();
                if (type == nullptr || type->hyperspaceInhibitorData == nullptr)
                    continue;
                radius = type->hyperspaceInhibitorData->m_value;
            }
            // Both the jump's and the inhibitor's spheres are marked while the player is choosing
            // a jump target with the disc up.
            if (ui->getUIState() == MUI_HyperspaceState && MainUI::i()->movepad().isOn())
                f |= ATIFlags::AVF_TO_SphereModifier;
        } else {
            continue;
        }
        if (radius > 0.0f || anyRadius)
            ATISphereModifierFriendly->display(object, radius, entry.colour, f);
    }
}

// A squadron's spheres: only the current player's, undocked, with a lead ship.
void DisplaySquadronSpheres(const MainUIImpl* ui, const Squadron* squadron, uint32_t flags)
{
    const Ship* ship = squadron != nullptr ? squadron->m_ship : nullptr;
    if (ship == nullptr || universe == nullptr || squadron->getPlayerOwner() != universe->getCurrentPlayer() ||
        Docked(squadron) || ship->getShipStatic() == nullptr)
        return;
    // The lead ship is both the object the spheres are drawn round and the source of the ability
    // data. For a module the two differ: spheres surround the module while the data comes from its
    // ship.
    DrawSphereModifiers(ui, ship, ship, ship->getShipStatic()->modifierUIInfo, flags);
}

// A module's spheres: only on the current player's ships in a squadron, when its type has any.
void DisplaySubSystemSpheres(const MainUIImpl* ui, const SubSystem* subsystem, uint32_t flags)
{
    const Ship* ship = subsystem->getShip();
    const auto* type = static_cast<const SubSystemStatic*>(subsystem->getStatic());
    if (ship == nullptr || universe == nullptr || ship->getPlayerOwner() != universe->getCurrentPlayer() ||
        ship->getSquadron() == nullptr || type == nullptr || !type->modifierUIInfo.hasEffectsToDraw())
        return;
    DrawSphereModifiers(ui, subsystem, ship, type->modifierUIInfo, flags);
}

// The highlight of a module under the mouse or selected: its ship owner's overlay colour.
void HighlightSubSystem(SubSystem* subsystem, int32_t mode)
{
    EntVis* vis = subsystem->getEntVis();
    RenderModelVis* model = vis != nullptr ? vis->asRenderModelVis() : nullptr;
    if (model == nullptr)
        return;
    vector4 colour = subsystem->getHighlightColour();
    // Only the alpha is replaced; the hue stays the one chosen by the module.
    colour.w = muiTwkMouseOverAlpha;
    // The callers pass mode 1 for a selected module and 0 for one under the mouse.
    model->setAdditiveColour(colour, static_cast<RenderModelVis::AdditiveColourMode>(mode), 1);
}

}  // namespace

// Runs before the other squadron drawers, because a squadron displayed here is stamped and they
// then leave it alone. That is what gives selected squadrons their group number and the command
// and tactics icons, which the later drawers do not ask for.
void muiDrawATI_Selected(MainUIImpl* ui, const Selection& selection)
{
    uint32_t base = AVF_MainGameView | AVF_SMBlinkOn | AVF_NearTOs;
    // In the sensors view the main-view bit goes and the blink bit follows the sensors blink
    // clock, so the overlays can flash.
    if (InSensorsView(ui))
        base = AVF_NearTOs | (SensorsManager::isBlinkOn() ? AVF_SMBlinkOn : 0u);
    const Selection& mouseOver = ui->m_selector.getMouseOver();
    for (uint32_t k = 0; k < selection.size(); ++k) {
        Ent* ent = selection[k];
        if (NotSelectableForDrawing(ent))
            continue;
        if (ent->getEntType() == EntType::SubSystem) {
            auto* subsystem = static_cast<SubSystem*>(ent);
            DisplaySubSystem(subsystem, base | AVF_Selected | AVF_PlayerName);
            DisplaySubSystemSpheres(ui, subsystem, base | AVF_Selected);
            HighlightSubSystem(subsystem, 1);
            continue;
        }
        if (ent->getEntType() != EntType::Ship)
            continue;
        Squadron* squadron = static_cast<Ship*>(ent)->getSquadron();
        // A selection lists ships while overlays belong to squadrons. Five selected ships of one
        // squadron give one overlay, as the first sets the stamp.
        if (squadron == nullptr || squadron->alreadyDisplayedATI())
            continue;
        uint32_t flags = base | AVF_Selected | AVF_GroupNumber | AVF_CommandIcon | AVF_TacticsIcon;
        // Taken before the mouse-over bits are added, so hovering changes the squadron's overlay
        // but not its spheres.
        const uint32_t spheres = flags;
        // Only the lead ship is looked up in the mouse-over list, as it stands for the whole
        // squadron.
        if (squadron->m_ship != nullptr && mouseOver.has(squadron->m_ship))
            flags |= AVF_PlayerName | AVF_MouseOver | AVF_NearTOs;
        squadron->displayATI(1.0f, flags);
        DisplaySquadronSpheres(ui, squadron, spheres);
    }
}

// Draws one thing for the mouse, by precedence: the first module, else the first squadron not yet
// drawn, else the resources. Each find returns at once.
void muiDrawATI_MouseOver(MainUIImpl* ui, const Selection& selection)
{
    if (selection.empty())
        return;
    const uint32_t base = BaseFlags(ui);
    // A full pass for modules comes first, so a module wins even if its ship stands earlier in the
    // list.
    for (uint32_t k = 0; k < selection.size(); ++k) {
        Ent* ent = selection[k];
        if (NotSelectableForDrawing(ent) || ent->getEntType() != EntType::SubSystem)
            continue;
        SubSystem* subsystem = static_cast<SubSystem*>(ent);
        // 0x39 is Selected, PlayerName, MouseOver and NearTOs together: 0x1 + 0x8 + 0x10 + 0x20.
        DisplaySubSystem(subsystem, base | 0x39u);
        DisplaySubSystemSpheres(ui, subsystem, base | AVF_Selected | AVF_MouseOver);
        HighlightSubSystem(subsystem, 0);
        // The first time in a row a subsystem is under the mouse it is told so.
        if (!ui->m_subsystemUnderMouse) {
            subsystem->onMouseEnter();
            ui->m_subsystemUnderMouse = true;
        }
        return;
    }
    // No module was found, so the flag is cleared and the next module to come under the mouse is
    // told of it.
    ui->m_subsystemUnderMouse = false;
    for (uint32_t k = 0; k < selection.size(); ++k) {
        Ent* ent = selection[k];
        if (NotSelectableForDrawing(ent) || ent->getEntType() != EntType::Ship)
            continue;
        Squadron* squadron = static_cast<Ship*>(ent)->getSquadron();
        // A squadron already drawn as selected is passed over and the search goes on to the next
        // ship in the list.
        if (squadron == nullptr || squadron->alreadyDisplayedATI())
            continue;
        squadron->displayATI(1.0f, base | 0x39u);
        DisplaySquadronSpheres(ui, squadron, base | AVF_Selected | AVF_MouseOver);
        return;
    }
    // Nothing else under the mouse: its resources show their amounts.
    if (ATIResource != nullptr)
        ATIResource->display(selection, OrderFeedbackManager::orderFeedbackValueGet(0),
                             base | AVF_MouseOver | AVF_NearTOs);
}

// Covers every squadron that the selection and mouse-over drawers left unstamped, then the modules
// of all undocked squadrons.
void muiDrawATI_RemainingSquadrons(MainUIImpl* ui)
{
    if (universe == nullptr)
        return;
    const uint32_t base = BaseFlags(ui);
    const TacticalOverlay* overlay = TacticalOverlay::i();
    const Player* player = universe->getCurrentPlayer();
    for (const auto& pair : universe->getSquadronIDMap()) {
        Squadron* squadron = pair.second;
        if (squadron == nullptr || squadron->m_ship == nullptr || NotSelectableForDrawing(squadron->m_ship))
            continue;
        const bool own = squadron->getPlayerOwner() == player;
        uint32_t flags = base;
        // Ownership is a plain comparison with the current player, so every other player's
        // squadron, an ally's included, follows the TO_Enemy switch.
        if ((own && overlay->isOn(TacticalOverlay::TO_Friendly)) || (!own && overlay->isOn(TacticalOverlay::TO_Enemy)))
            flags |= AVF_NearTOs;
        if (!squadron->alreadyDisplayedATI()) {
            squadron->displayATI(1.0f, flags);
            DisplaySquadronSpheres(ui, squadron, flags);
        }
        // Outside the stamp test on purpose of reach: a squadron drawn earlier as selected still
        // gets its modules' overlays here. A docked one gets none.
        if (!Docked(squadron))
            for (SubSystem* subsystem : squadron->m_ship->getSubSystems())
                if (subsystem != nullptr) {
                    DisplaySubSystem(subsystem, flags);
                    DisplaySubSystemSpheres(ui, subsystem, flags);
                }
    }
}

// Works from the viewer's render list of missiles and what the current player can see of each, so
// it draws nothing without a viewer or a universe.
void muiDrawATI_Missiles()
{
    if (g_pViewer == nullptr || universe == nullptr)
        return;
    const Player* current = universe->getCurrentPlayer();
    const Selection& missiles = g_pViewer->getRenderListType(EntType::Missile);
    for (uint32_t k = 0; k < missiles.size(); ++k) {
        auto* missile = static_cast<Missile*>(missiles[k]);
        if (missile == nullptr || current == nullptr)
            continue;
        const int32_t visibility =
            static_cast<int32_t>(missile->getVisibility().getVisibility(static_cast<uint32_t>(current->m_playerIndex)));
        const EntWithMesh::OverlayRelation relation = EntWithMesh::overlayRelation(missile->getPlayerOwner(), current);
        if (muiMissileTemplateName(visibility, relation == EntWithMesh::Overlay_Friendly,
                                   relation == EntWithMesh::Overlay_Allied) == nullptr)
            continue;
        // Indexed by the overlay relation, so the order friendly, allied, enemy must match that
        // enumeration's values. A template that is not loaded is null and skipped.
        ATITemplateEnts* const templates[] = {ATIMissileFriendly, ATIMissileAllied, ATIMissileEnemy};
        if (ATITemplateEnts* overlay = templates[relation])
            overlay->display(missile, AVF_NearTOs);
    }
}

// The resources inside the band box, then each dust cloud among them on its own.
void muiDrawATI_SelectingResources(const Selection& selecting)
{
    if (ATIResource == nullptr)
        return;
    ATIResource->display(selecting, OrderFeedbackManager::orderFeedbackValueGet(0), ATIFlags::AVF_Selecting);
    // The dust clouds get a second display call each, as single entities, with the Visible bit
    // added.
    for (uint32_t k = 0; k < selecting.size(); ++k)
        if (selecting[k] != nullptr && selecting[k]->getEntType() == EntType::DustCloud)
            ATIResource->display(selecting[k], ATIFlags::AVF_Selecting | ATIFlags::AVF_Visible);
}

// Selected, mouse-over and remaining must stay in this order: each relies on the stamps of the one
// before to draw a squadron once, with its richest set of flags. The HUD switch and the interface
// switch each suppress the whole pass.
void muiDrawOverlays(MainUIImpl* ui)
{
    if (!ui->m_switches.drawGUI || !Cursor::renderHUD)
        return;
    // With the overlay switched off every drawer below still runs (squadrons are stamped), but
    // nothing is drawn.
    const MainUI* mainUI = MainUI::i();
    ATISetVisible(mainUI == nullptr || mainUI->isATIDisplayEnabled());
    muiDrawATI_Selected(ui, ui->m_selector.getSelected());
    muiDrawATI_MouseOver(ui, ui->m_selector.getMouseOver());
    muiDrawATI_RemainingSquadrons(ui);
    const Selection& selecting = ui->m_selector.getSelecting();
    muiDrawATI_SelectingResources(selecting);
    muiDrawATI_Missiles();
    for (uint32_t k = 0; k < selecting.size(); ++k)
        if (selecting[k] != nullptr && selecting[k]->getEntType() == EntType::SubSystem && !NotSelectableForDrawing(selecting[k]))
            static_cast<SubSystem*>(selecting[k])->displaySelecting();
}

// ---- The 2D pass -----------------------------------------------------------------------------------

void muiDrawMeta2D(MainUIImpl* ui)
{
    std::vector<MuiFlatQuad> quads;
    int width = 0, height = 0;
    const bool pixels = WindowPixels(width, height);
    // One pixel as a fraction of the window, about 0.00052 across at 1920 wide. The fixed 0.001
    // stands in when the window's size is unknown.
    const float px = pixels ? 1.0f / static_cast<float>(width) : 0.001f;
    const float py = pixels ? 1.0f / static_cast<float>(height) : 0.001f;
    for (const PrimRectangle& r : muiMetaSelectionBoxes(ui->m_selector, muiTwkMinimumSelectionBoxSize))
        muiOutlineQuads(r, px, py, muiTwkShipSelectionBoxColour, quads);
    muiDrawFlatQuads(quads);
}

// The band box shows while the left button's hold action is the selecting one and the camera is
// not being moved, or while the pad's box has a size.
void muiDrawSelectionBox(MainUIImpl* ui)
{
    const bool dragging = ui->m_leftHold == &MainUIImpl::uiSelectHold && !ui->inCameraMotion();
    if (!dragging && !(ui->m_padBandBoxSize > 0.0f))
        return;
    int width = 0, height = 0;
    const bool pixels = WindowPixels(width, height);
    const float lines = static_cast<float>(std::max(1, muiTwkBandboxWidth));
    std::vector<MuiFlatQuad> quads;
    // A width of 2 at 1920x1080 becomes about 0.00104 across and 0.00185 down, which is the same
    // thickness in pixels.
    muiOutlineQuads(ui->m_bandBoxRect, pixels ? lines / static_cast<float>(width) : 0.002f,
                    pixels ? lines / static_cast<float>(height) : 0.002f, muiTwkBandboxColour, quads);
    muiDrawFlatQuads(quads);
}

void muiDrawScissorBars(MainUIImpl* ui)
{
    // Read once, at the first call; the option removes only the side bars.
    static const bool sideBars = !CmdLine::Exist("noSideLetterbox");
    int width = 0, height = 0;
    if (!WindowPixels(width, height))
        return;
    std::vector<MuiFlatQuad> quads;
    muiScissorBarQuads(ui->m_letterboxFraction, ui->m_sensorsZoom, ui->m_letterboxAspect, width, height, sideBars, quads);
    muiDrawFlatQuads(quads);
}

void muiDrawFullscreenFade(MainUIImpl* ui)
{
    // The frame counter was already raised at the start of this frame by muiDrawMainScreen, and
    // the opaque frames are counted against it.
    const float alpha = muiFadeAlpha(MainUIImpl::s_renderedFrames, ui->m_fadeStartFrame, ui->m_fadeLevel);
    if (!(alpha > 0.0f))
        return;
    const vector4& c = ui->m_fadeColour;
    // The colour's own fourth component is ignored; opacity comes from the fade alone. The quad
    // overhangs the screen by 0.1 on each side.
    muiDrawFlatQuads({MuiFlatQuad{-0.1f, -0.1f, 1.1f, 1.1f, vector4(c.x, c.y, c.z, alpha)}});
}

namespace {

// The cursor follows the edge being panned, else the command mode; it hides while hidden by
// count, while the camera turns, and while the disc is raised.
void ChooseCursor(MainUIImpl* ui)
{
    if (g_pCursor == nullptr)
        return;
    // An interface element under the mouse that named its own cursor this frame keeps it.
    const UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->CustomCursorSet())
        g_pCursor->setType(ui->m_edgePanDirection != 0 ? Cursor::TypeFromPanDirection(ui->m_edgePanDirection - 1)
                                                       : Cursor::TypeFromCommandMode(ui->getCommandMode()));
    const Movepad& disc = ui->m_movepad;
    const bool hidden = MainUI::i()->getCursorHideCount() > 0 || ui->inCameraMotion() ||
                        (disc.isOn() && disc.getMode() == 0 && disc.isHeightMode());
    g_pCursor->setVisible(!hidden);
}

}  // namespace

// Draws the flat layer in 0 to 1 coordinates, back to front: boxes, event pointers, bars, fade,
// then the cinematics' own 2D. The fade therefore covers the boxes and pointers but not what the
// cinematics draw after it.
void muiDrawMainScreen2D(MainUIImpl* ui)
{
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    if (ui->m_switches.drawGUI) {
        muiDrawMeta2D(ui);
        muiDrawSelectionBox(ui);
    }
    // Outside the interface switch, so the cursor's shape and visibility are kept up even while
    // the interface is hidden.
    ChooseCursor(ui);
    if (universe != nullptr)
        if (EventPointerManager* pointers = universe->getEventPointerManager())
            pointers->Render();
    muiDrawScissorBars(ui);
    muiDrawFullscreenFade(ui);
    if (MainScreenHooks::cinematicsRender2D != nullptr)
        MainScreenHooks::cinematicsRender2D(Interpolator::m_lastTime + Interpolator::m_realRenderTime);
    if (g_uiShowNISDebug && MainScreenHooks::cinematicsVisualize2D != nullptr)
        MainScreenHooks::cinematicsVisualize2D();
    // Undoes the two pushes in reverse order and leaves ModelView selected, as the callers of
    // later drawing expect a known matrix mode.
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_ModelView);
}

// ---- The frame -------------------------------------------------------------------------------------

namespace {

// The pad moves the camera itself (zoom, orbit) and hands its pan components to the panning.
MuiPadCamera PadCamera(MainUIImpl* ui)
{
    float pad[9];
    // Without a pad a default result goes to the panning, and the camera command is not touched.
    if (!ui->readPad(pad))
        return MuiPadCamera();
    const MuiPadCamera out = muiPadCamera(pad);
    if (g_pCameraCommand != nullptr) {
        if (out.zoom)
            g_pCameraCommand->cameraZoomSmooth(out.zoomAmount);
        g_pCameraCommand->cameraForceMoved(out.orbitX, out.orbitY);
    }
    return out;
}

// Collects cursor, tuning and key state for muiPanComponents, then applies the result. Without
// tuning or a camera command nothing pans, the pad's share included.
void Pan(MainUIImpl* ui, const MuiPadCamera& pad, float x, float y, bool cursorKnown, float dt)
{
    CameraTuning* tuning = CameraTuning::i();
    if (tuning == nullptr || g_pCameraCommand == nullptr)
        return;
    MuiPanInput in;
    in.forward = pad.forward;
    in.sideways = pad.sideways;
    in.height = pad.height;
    in.x = x;
    in.y = y;
    const CoreInput* input = CoreInput::i();
    // The edges are ignored while a band box is being dragged, since the cursor often reaches them
    // then, and while the cursor is inactive or reports movement only. With no input object the
    // cursor is taken as usable.
    in.edgesUsable = cursorKnown && ui->m_switches.mousePanning && !ui->m_bandBoxing &&
                     (input == nullptr || (!input->CursorDeltaIsActive() && input->CursorIsActive()));
    in.horizontalZone = tuning->panHorizontalZone;
    in.verticalZone = tuning->panVerticalZone;
    in.modifierAction = tuning->panModifierAction;
    in.modifierHeld = mscrIsPanModifier();
    // The index is cast to a PanState, so that enumeration must keep the order forward, back,
    // left, right, up, down which muiPanComponents assumes.
    for (int32_t k = 0; k < 6; ++k)
        in.keys[k] = tuning->IsStateDown(static_cast<CameraTuning::PanState>(k));
    const MuiPan pan = muiPanComponents(in);
    ui->m_edgePanDirection = pan.direction;
    // Uses real elapsed time and not game time, so the player can pan at normal speed while the
    // game is paused or runs at another speed.
    g_pCameraCommand->cameraPan(dt, pan.forward, pan.sideways, pan.height);
}

}  // namespace

// Runs the whole frame in a fixed order: input and clocks, camera, 3D scene, then the 2D layer.
// The scene is skipped when there is no camera command or viewer, but the 2D phases still run.
void muiDrawMainScreen()
{
    static const MainScreenPhases phases;
    const float dt = taskDeltaTimeElapsed();
    MainUIImpl* ui = MainUIImpl::i();
    ++MainUIImpl::s_renderedFrames;
    float x = 0.0f, y = 0.0f;
    const bool cursorKnown = MainUIImpl::s_cursorPosition(x, y);
    if (!cursorKnown)
        x = y = 0.0f;
    // Game time for this frame: with a distortion of 2 and 0.016 seconds elapsed it is 0.032, and
    // while paused it is 0. Things that should stop with the game take this value, the rest take
    // dt.
    const float frameTime = Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion * dt;
    // The camera pans from the pad, the screen edges and the pan keys.
    const MuiPadCamera pad = PadCamera(ui);
    // Cleared each frame, so the cursor does not keep an old pan arrow when panning is switched
    // off or Pan returns early.
    ui->m_edgePanDirection = 0;
    if (ui->m_switches.panning)
        Pan(ui, pad, x, y, cursorKnown, dt);
    // The fade runs in game time and halts on pause, while the letterbox moves in real time.
    ui->fadeUpdate(frameTime);
    ui->wideScreenUpdate(dt);
    Interpolator::nextRenderFrame(dt);
    // A playing cinematic steps its frame and sets the camera's view before the camera updates.
    if (MainScreenHooks::cinematicsRenderTimeUpdate != nullptr)
        MainScreenHooks::cinematicsRenderTimeUpdate(frameTime);
    // The camera drifts and shakes in game time (still while paused), except for screenshots,
    // which want it exactly where it was put.
    if (g_pCameraCommand != nullptr) {
        CameraQV& camera = g_pCameraCommand->getCamera();
        if (!g_uiEnableScreenshotCameraMode) {
            camera.updateCameraFloat(frameTime);
            camera.updateCameraShake(frameTime);
        }
        camera.updateWithTime(dt, frameTime);
    }
    // The interface graphics' record is of one frame: kept longer it would grow with every frame.
    UIGraphicRecorder::clear();
    // The 3D scene is there while a game is (its camera command and viewer).
    if (g_pCameraCommand != nullptr && g_pViewer != nullptr) {
        // The sensors view moves the camera while it zooms: before the camera is set up. Its blobs
        // are made against this frame's sub-views, once the camera is set up.
        MainUI::i()->sensorsFrame(dt, Interpolator::m_bPaused);
        gameRender3D_OPF_PreCamera(&g_pCameraCommand->getCamera());
        MainUI::i()->sensorsBlobsFrame(dt, Interpolator::m_bPaused);
        // Read after the sensors have moved, because the overlays, the pings and the bars of this
        // same frame all depend on it.
        ui->m_sensorsZoom = SensorsManager::getZoomState();
        gameRender3D_OPF_PostCamera();
        GFX_filterRenderPhase(phases.sceneIn);
        GFX_displayClearTargets(7);
        const float nearClip = Camera::m_primaryCam.nearClip;
        const float farClip = Camera::m_primaryCam.farClip;
        const float span = farClip - nearClip;
        // Near, far, their distance and its inverse, for the shaders to use: 10 and 1010 give 1000
        // and 0.001. Equal planes give an inverse of 0 and avoid a division by zero. Taken after
        // the camera set-up so that the planes are this frame's.
        const float depth[4] = {nearClip, farClip, span, span != 0.0f ? 1.0f / span : 0.0f};
        GFX_globalSetDataSingle(phases.depthInfo, DT_Float, depth, 16);
        gameRendererStart3D();
        gameRender3DSetup();
        // The sensors background goes before the entities and the foreground after them, so the
        // world is drawn between the two.
        GFX_filterRenderPhase(phases.backSensors);
        muiDrawSensorsBackground();
        GFX_filterRenderPhase(phases.entPre);
        gameRender3D();
        MainUI::i()->drawSensorsForeground();
        // The move disc over the world while it is up or shrinking away, with the interface shown
        // (it is moved on by the mouse's frame either way); its readout goes with the debug texts
        // drawn below.
        if (ui->m_switches.drawGUI) {
            Movepad& disc = MainUI::i()->movepad();
            if (disc.isOn() || disc.data().scaleState == Movepad::Scale_Shrinking)
                disc.draw(ui->m_selector.getSelected(), false);
        }
        gameRenderLensFlare(false);
        GFX_filterRenderPhase(phases.preLens);
        gameRenderLensFlare(true);
        GFX_filterRenderPhase(phases.entPost);
        muiDrawOverlays(ui);
        if (ui->m_switches.drawGUI && Cursor::renderHUD) {
            if (ui->getUIState() == MUI_WaypointMoveState)
                if (WaypointManager* waypoints = ui->getWaypointManager())
                    waypoints->drawArrow();
            if (MainUI::i()->isWaypointVisible())
                if (WaypointManager* waypoints = ui->getWaypointManager())
                    waypoints->drawPaths(1.0f, MainUI::i()->movepad().isOn() ? MainUI::i()->movepad().data().destination
                                                                             : vector3(0.0f, 0.0f, 0.0f));
            if (OrderFeedbackManager* feedback = OrderFeedbackManager::i())
                feedback->render(taskTotalTimeElapsed());
        }
        // The pings depend on the HUD and on this overlay switch but not on the interface switch.
        // They receive the sensors zoom, or 0 outside that view.
        if (!TacticalOverlay::i()->isOn(TacticalOverlay::TO_NoATIAtAll) && Cursor::renderHUD &&
            Selector::s_renderPings != nullptr)
            Selector::s_renderPings(InSensorsView(ui) ? ui->m_sensorsZoom : 0.0f);
        DebugRender::Display(Interpolator::m_bPaused ? 0.0f : dt, DebugRender::kAllFlags);
        if (g_uiShowNISDebug && MainScreenHooks::cinematicsVisualize3D != nullptr)
            MainScreenHooks::cinematicsVisualize3D();
        gameRendererEnd3D();
        GFX_filterRenderPhase(phases.sceneOut);
        // Cleared only once the scene is finished, so that each step of the frame could still see
        // that the camera had jumped.
        g_pCameraCommand->m_cameraCut = false;
    }
    GFX_filterRenderPhase(phases.uiPre);
    GFX_filterRenderPhase(phases.uiIn);
    // The 2D layer is drawn once, on the first sub-view matching the mask, and not at all when
    // none matches. In that case the cursor is not updated either.
    if (GFX_subviewsApplyMask(0x10000) > 0) {
        GFX_subviewsSetCurrent(0, false);
        muiDrawMainScreen2D(ui);
    }
    // The mask is reset before the closing phase, so the selection made for the 2D layer does not
    // carry over.
    GFX_subviewsApplyMask(0);
    GFX_filterRenderPhase(phases.uiOut);
}
