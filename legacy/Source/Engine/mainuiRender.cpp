/*
 * Draws one frame of the game view and steps the state that goes with it. muiDrawMainScreen is the
 * entry: it brings the pan, fades, interpolation and camera up to date, then runs the 3-D pass
 * and, from a reset renderer state, the 2-D pass. The mark functions share two things: a
 * squadron's already-displayed test, which makes the order selected, hovered, remaining matter,
 * and the set of subsystems lit this frame, which muiEndSubsystemHighlights closes after them. The
 * sensors blend lives in MuiFrameState and is stepped late in the 3-D pass, so marks and blobs
 * show a change one frame later.
 */
#include "Source/Engine/mainuiRender.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/mainuiMetaBoxes.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/renderer.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/StatMonitorRender.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {
using namespace ATIFlags;
// The renderer's blend capability.
constexpr uint32_t kBlendCap = 6;
// The missiles' warning of a visibility the visibility system never gives.
constexpr uint32_t kWarnMissileVisibility = 0x4D554952;  // 'MUIR'
}  // namespace

// Tuning values kept as plain globals, because muiRenderRegisterTweaks hands their addresses to
// the script system; these initial values hold until a script writes others.
vector4 muiTwkBandboxColour(0.0f, 1.0f, 0.0f, 1.0f);
int32_t muiTwkBandboxWidth = 2;
float muiTwkMouseOverAlpha = 0.3f;
vector4 muiTwkLetterBoxStartColour(0.5f, 0.5f, 0.5f, 1.0f);
vector4 muiTwkLetterBoxEndColour(0.0f, 0.0f, 0.0f, 1.0f);
vector4 muiTwkShipSelectionBoxColour(0.0f, 1.0f, 1.0f, 1.0f);
float muiTwkMinimumSelectionBoxSize = 0.01f;
float muiTwkSensorsFadeTime = 1.0f;

// Pairs each variable with the tag that fits its C++ type: vector4 with the colour tag, float with
// real32, int32_t with sdword. The address alone does not carry the type, so a change to a
// variable's type needs its tag changed too.
void muiRenderRegisterTweaks()
{
    const int colour = sctGetTypeTag(SCT_ColourVar);
    const int real = sctGetTypeTag(SCT_Real32);
    const int sdword = sctGetTypeTag(SCT_Sdword);
    sctRegisterGlobal("muiTwkBandboxColour", &muiTwkBandboxColour, colour, 0, "colour", "Colour of the bandbox rectangle");
    sctRegisterGlobal("muiTwkLetterBoxStartColour", &muiTwkLetterBoxStartColour, colour, 0, "colour",
                      "the colour of the letterboxes at the start of the on transition");
    sctRegisterGlobal("muiTwkLetterBoxEndColour", &muiTwkLetterBoxEndColour, colour, 0, "colour",
                      "the colour of the letterboxes at the end of the on transition");
    sctRegisterGlobal("muiTwkMouseOverAlpha", &muiTwkMouseOverAlpha, real, 0, "real32", "alpha to use on moused over entities");
    sctRegisterGlobal("muiTwkSensorsFadeTime", &muiTwkSensorsFadeTime, real, 0, "real32",
                      "The number of seconds it takes sensors to fade on/off");
    sctRegisterGlobal("muiTwkBandboxWidth", &muiTwkBandboxWidth, sdword, 0, "sdword", "number of pixels width of the bandbox");
    sctRegisterGlobal("muiTwkShipSelectionBoxColour", &muiTwkShipSelectionBoxColour, colour, 0, "colour",
                      "Colour of the selection box rectangle");
    sctRegisterGlobal("muiTwkMinimumSelectionBoxSize", &muiTwkMinimumSelectionBoxSize, real, 0, "real32",
                      "smallest width and height of a selection box, in screen units");
}

// Optional drawing step, skipped while null. It is called last in the 3-D pass with the camera,
// the game-time step and the sensors blend.
void (*muiPingRenderer)(const Camera*, float, float) = nullptr;

namespace {
// A one-way switch: no function here sets it back to false. While it is true the frame skips the
// camera's float and shake.
bool gScreenshotCamera = false;
bool gNISDebug = false;
}  // namespace

void muiEnableScreenshotCameraMode() { gScreenshotCamera = true; }
bool muiScreenshotCameraMode() { return gScreenshotCamera; }
void muiShowNISDebug(bool on) { gNISDebug = on; }
void muiShowNISDebugToggle() { gNISDebug = !gNISDebug; }
bool muiNISDebugShown() { return gNISDebug; }

namespace {
bool gStatMonShown = false;
bool gStatMonLogged = false;
}  // namespace

void muiShowStatMon(bool on) { gStatMonShown = on; }
bool muiStatMonShown() { return gStatMonShown; }
void muiLogStatMon(bool on) { gStatMonLogged = on; }
bool muiStatMonLogged() { return gStatMonLogged; }

MuiFrameState& muiFrameState()
{
    // Made at the first call and kept from frame to frame. Callers get a reference to this one
    // object, so a value changed in the middle of a frame is seen at once by code that already
    // holds the reference.
    static MuiFrameState state;
    return state;
}

// ---- The frame's rules --------------------------------------------------------------------------

MuiPanAmounts muiPanAmounts(const MuiPanFrame& in)
{
    // In the result, first is the pan along y and second the pan along x, both from -1 to 1. The
    // edge codes are 1 for low x, 2 for high y, 3 for high x and 4 for low y, and 0 picks no pan
    // cursor in muiCursorType.
    MuiPanAmounts out;
    // The cursor is in fractions of the window. Outside 0 to 1 the zones do nothing, but the pan
    // keys below still work.
    const bool inside = in.x >= 0.0f && in.x <= 1.0f && in.y >= 0.0f && in.y <= 1.0f;
    if (in.zones && inside) {
        const float h = in.horizontalZone, v = in.verticalZone;
        float horizontal = 0.0f, vertical = 0.0f;
        bool inHorizontal = false, inVertical = false;
        // The amount ramps from 0 at the zone's inner border to -1 at the window's edge: a zone of
        // 0.1 with x = 0.025 gives -(0.1 - 0.025) / 0.1 = -0.75. Testing h > 0 first keeps a zone
        // of no width from dividing by zero.
        if (h > 0.0f && in.x < h) {
            horizontal = -(h - in.x) / h;
            inHorizontal = true;
            out.edge = 1;
        } else if (h > 0.0f && in.x > 1.0f - h) {
            horizontal = (in.x - (1.0f - h)) / h;
            inHorizontal = true;
            out.edge = 3;
        }
        // The vertical zone's edge wins in a corner.
        if (v > 0.0f && in.y < v) {
            vertical = -(v - in.y) / v;
            inVertical = true;
            out.edge = 4;
        } else if (v > 0.0f && in.y > 1.0f - v) {
            vertical = (in.y - (1.0f - v)) / v;
            inVertical = true;
            out.edge = 2;
        }
        // Inside a zone, the pan along that edge follows the cursor's place on it, so the view
        // moves away from the window's centre. In the left zone at x = 0.025, y = 0.75 this gives
        // first = 0.5 and second = -0.75. In a corner both amounts come from the position and the
        // ramps drop out: x = 0.02, y = 0.04 gives first = -0.92 and second = -0.96.
        out.first = inHorizontal ? 2.0f * in.y - 1.0f : vertical;
        out.second = inVertical ? 2.0f * in.x - 1.0f : horizontal;
        out.acted = inHorizontal || inVertical;
    }
    // Keys add to whatever the zones gave; entries 4 and 5 are second ways to give 0 and 1.
    // Opposite keys held together cancel to 0 yet still count as acted.
    if (in.keys[0] || in.keys[4]) {
        out.first += 1.0f;
        out.acted = true;
    }
    if (in.keys[1] || in.keys[5]) {
        out.first -= 1.0f;
        out.acted = true;
    }
    if (in.keys[2]) {
        out.second -= 1.0f;
        out.acted = true;
    }
    if (in.keys[3]) {
        out.second += 1.0f;
        out.acted = true;
    }
    // A key on top of a zone can pass the range: 0.5 from the zone plus 1 from the key is 1.5,
    // which becomes 1.
    out.first = std::clamp(out.first, -1.0f, 1.0f);
    out.second = std::clamp(out.second, -1.0f, 1.0f);
    return out;
}

// A band box in progress turns the zones off, or dragging it to the window's edge would pan the
// view. With modifier action 1 the zones work just while the modifier is held; with other values
// the modifier is not considered.
bool muiPanZonesActive(bool mousePanning, bool bandBoxPending, int32_t modifierAction, bool modifierHeld)
{
    return mousePanning && !bandBoxPending && (modifierAction != 1 || modifierHeld);
}

// Chooses by priority: an edge being panned, then an override, then the command mode. For example
// edge 2 gives 26 whatever the rest; with no edge and no override, mode 6 gives 11 and mode 8
// gives 6.
int32_t muiCursorType(int32_t edge, int32_t overrideType, int32_t commandMode)
{
    static const int32_t kEdgeTypes[5] = {0, 24, 26, 25, 27};
    static const int32_t kModeTypes[24] = {0,  1,  2,  3,  4,  5,  11, 7,  6,  8,  9,  15,
                                           10, 12, 13, 16, 17, 16, 18, 19, 20, 21, 23, 22};
    if (edge >= 1 && edge <= 4)
        return kEdgeTypes[edge];
    // -1 means no override, so 0 is a real cursor type here and does replace the command mode's.
    if (overrideType != -1)
        return overrideType;
    // The table has 24 entries, one for each mode from 0 to 23; a mode outside it falls back to
    // type 0. A new command mode needs an entry and the bound raised with it.
    return commandMode >= 0 && commandMode < 24 ? kModeTypes[commandMode] : 0;
}

// The cursor is hidden by a positive hide count, by a camera drag, or by the move disc when it is
// both in its normal mode and setting a height. Height mode alone does not hide it.
bool muiCursorShown(int32_t hideCount, bool cameraDragged, bool discInModeZero, bool discHeightMode)
{
    return !(hideCount > 0 || cameraDragged || (discInModeZero && discHeightMode));
}

// Gives the height of one bar as a fraction of the window's height. A 1024 by 768 window at aspect
// 16:9 needs a picture 576 high, so each bar is 0.5 * (768 - 576) / 768 = 0.125 at amount 1, and
// 0.0625 at amount 0.5.
float muiLetterboxBar(float amount, float aspect, int width, int height)
{
    // The tests are written as negated comparisons so that a NaN amount or aspect also ends here
    // with no bar.
    if (!(amount > 0.0f) || height <= 0 || !(aspect > 0.0f))
        return 0.0f;
    const float h = static_cast<float>(height);
    const float f = 0.5f * amount * (h - static_cast<float>(width) / aspect) / h;
    // A window wider than the aspect would give bars of negative height: none.
    return std::max(0.0f, f);
}

// Moves the blend towards 1 while far and towards 0 otherwise. The two resting states spend one
// step just entering BlendFading, so with a fade time of 1 and dt of 0.25 a full fade takes five
// calls: one to start and four to move. A change of direction during a fade carries on from the
// present blend, without a jump.
void muiSensorsBlendStep(MuiFrameState& state, bool far, float dt)
{
    switch (state.sensorsBlendState) {
    case MuiFrameState::BlendShown:
        if (!far)
            state.sensorsBlendState = MuiFrameState::BlendFading;
        break;
    case MuiFrameState::BlendHidden:
        if (far)
            state.sensorsBlendState = MuiFrameState::BlendFading;
        break;
    default: {
        // A fade time of zero or less makes the step 1, which finishes the fade in a single call
        // and avoids the division.
        const float step = muiTwkSensorsFadeTime > 0.0f ? dt / muiTwkSensorsFadeTime : 1.0f;
        if (far) {
            state.sensorsBlend += step;
            if (state.sensorsBlend >= 1.0f) {
                state.sensorsBlend = 1.0f;
                state.sensorsBlendState = MuiFrameState::BlendShown;
            }
        } else {
            state.sensorsBlend -= step;
            if (state.sensorsBlend <= 0.0f) {
                state.sensorsBlend = 0.0f;
                state.sensorsBlendState = MuiFrameState::BlendHidden;
            }
        }
        break;
    }
    }
}

// The main view's flag is dropped while the sensors view shows; the blink flag goes with both.
uint32_t muiBaseMarkFlags(bool sensorsShown) { return sensorsShown ? AVF_SMBlinkOn : AVF_MainGameView | AVF_SMBlinkOn; }

// Null means the missile gets no mark, which is the case for visibility levels other than 2. Own
// wins over allied. muiDrawMissiles uses the name just for that null test and picks the template
// object itself.
const char* muiMissileTemplateName(int32_t visibility, bool own, bool allied)
{
    if (visibility != 2)
        return nullptr;
    return own ? "missilefriendly" : allied ? "missileallied" : "missileenemy";
}

// ---- Helpers ------------------------------------------------------------------------------------

namespace {

// Null before the camera command exists; the frame then skips its 3-D pass and still draws the 2-D
// one.
CameraQV* GameCamera() { return g_pCameraCommand != nullptr ? &g_pCameraCommand->getCamera() : nullptr; }

// The factor from real to game time, 0 while paused. Multiplied into dt it holds the screen fade
// and the camera's float and shake still during a pause, while the pan, the letterbox and the
// sensors blend run on real time.
float Distortion() { return Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion; }

bool SensorsShown(const MainUIImpl* ui)
{
    // Testing the blend as well as the mode keeps the view counted as shown during a fade out,
    // until the blend reaches 0.
    return ui->getSensorsViewMode() == 1 && muiFrameState().sensorsBlend > 0.0f;
}

const Player* LocalViewPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

bool OverlayOn(uint32_t bits)
{
    const TacticalOverlay* overlay = TacticalOverlay::i();
    return overlay != nullptr && overlay->isOn(bits);
}

// Marks are drawn only while the overlay is: hidden for the frame otherwise.
bool MarksAllowed()
{
    if (MainUI::isCreated() && !MainUI::i()->isATIDisplayEnabled()) {
        ATISetVisible(false);
        return false;
    }
    return true;
}

// Null for a null entity or for one that is not a ship. The type test has to come before the cast,
// which checks nothing itself.
Squadron* SquadronOf(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent)->getSquadron() : nullptr;
}

// What is under the mouse shows the feedback values of the order the current command mode gives.
const OrderFeedbackValue& MouseOverValue(const MainUIImpl* ui)
{
    return OrderFeedbackManager::orderFeedbackValueGet(static_cast<uint32_t>(ui->CommandModeToCommand()));
}

void MarkSquadron(MainUIImpl* ui, Squadron* squadron, const OrderFeedbackValue& value, uint32_t flags)
{
    squadron->displayATI(&value, flags);
    muiDrawSquadronSphereModifiers(ui, squadron, &value, flags);
}

// The subsystems the marks lit this frame and the frame before: a render model keeps its additive
// colour until it is switched off, so one no mark lights any more goes dark after the marks.
struct SubsystemHighlights {
    // Ids are kept instead of pointers, so a subsystem destroyed between two frames leaves nothing
    // dangling here.
    std::set<uint32_t> lit, before;
};
SubsystemHighlights& Highlights()
{
    static SubsystemHighlights highlights;
    return highlights;
}

// Subsystems have to be lit through this function: one lit directly would be missing from the set
// and so would not be switched off later. Lighting the same one twice in a frame is harmless, as
// the set holds its id once.
void HighlightSubsystem(SubSystem* subsystem)
{
    subsystem->setInterfaceHighlight(true, muiTwkMouseOverAlpha);
    Highlights().lit.insert(subsystem->getID());
}

SubSystem* SubsystemOf(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(ent) : nullptr;
}

// A full-screen rectangle strip in the 0 .. 1 projection of the 2-D pass.
void DrawQuad(rndTable& gl, float x0, float y0, float x1, float y1)
{
    // Zeroing the vertices leaves the third position component and the other attributes at 0, so
    // just x, y and the fourth component, 1, are filled in. The corners go round the rectangle, as
    // quadPrim needs.
    FatVertex quad[4] = {};
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        quad[i].values[kFatPosition] = corners[i][0];
        quad[i].values[kFatPosition + 1] = corners[i][1];
        quad[i].values[kFatPosition + 3] = 1.0f;
    }
    gl.renderPrimitive(quadPrim, 4, quad, kVertexPosition2);
}

// A true result promises a positive width and height, which callers rely on when they divide by
// them. It is false without the hook, when the hook fails, or for a window with no area.
bool WindowSize(int& width, int& height)
{
    return MainUIImpl::s_windowSize != nullptr && MainUIImpl::s_windowSize(width, height) && width > 0 && height > 0;
}

// The camera's pan for the frame from the cursor's edge zones and the pan keys.
void PanCamera(MainUIImpl* ui, float dt, float x, float y)
{
    // Cleared before the early return, so switching panning off cannot leave an old edge behind
    // for the cursor to show.
    ui->m_edgePanDirection = 0;
    if (!ui->m_switches.panning || g_pCameraCommand == nullptr)
        return;
    CameraTuning* tuning = CameraTuning::i();
    MuiPanFrame frame;
    frame.x = x;
    frame.y = y;
    if (tuning != nullptr) {
        frame.horizontalZone = tuning->panHorizontalZone;
        frame.verticalZone = tuning->panVerticalZone;
        // The modifier is asked for just when the tuning's action is 1; muiPanZonesActive ignores
        // it otherwise.
        frame.zones = muiPanZonesActive(ui->m_switches.mousePanning, ui->m_bandBoxing, tuning->panModifierAction,
                                        tuning->panModifierAction == 1 && mscrIsPanModifier());
        // The key array is indexed by PanState, and muiPanAmounts reads it by number (0 and 4, 1
        // and 5, 2, 3). Reordering that enum would change what the keys do.
        for (int s = 0; s < CameraTuning::PanStateCount; ++s)
            frame.keys[s] = tuning->IsStateDown(static_cast<CameraTuning::PanState>(s));
    }
    const MuiPanAmounts amounts = muiPanAmounts(frame);
    ui->m_edgePanDirection = amounts.edge;
    // The camera command is called even when nothing pans, with zero amounts, so it still receives
    // the frame's time.
    if (amounts.acted)
        g_pCameraCommand->cameraPan(dt, amounts.first, amounts.second, 0.0f);
    else
        g_pCameraCommand->cameraPan(dt, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// ---- What other parts of the game view give the frame ---------------------------------------------

namespace {

// The cinematics' frame step, 2-D layer and debug views, through the hooks their manager installs
// while a game runs.
void CinematicsRenderTimeUpdate(float dt)
{
    if (MainScreenHooks::cinematicsRenderTimeUpdate != nullptr)
        MainScreenHooks::cinematicsRenderTimeUpdate(dt);
}
void CinematicsVisualize3D()
{
    if (MainScreenHooks::cinematicsVisualize3D != nullptr)
        MainScreenHooks::cinematicsVisualize3D();
}
void CinematicsRender2D(float time)
{
    if (MainScreenHooks::cinematicsRender2D != nullptr)
        MainScreenHooks::cinematicsRender2D(time);
}
void CinematicsVisualize2D()
{
    if (MainScreenHooks::cinematicsVisualize2D != nullptr)
        MainScreenHooks::cinematicsVisualize2D();
}
// The subtitles' frame, through the hook their system installs while it runs.
void UpdateSubtitles()
{
    if (MainScreenHooks::updateSubtitles != nullptr)
        MainScreenHooks::updateSubtitles();
}
// The sound's listener follows the camera, its velocity over the frame's time.
void PlaceListener(const vector3& position, const vector3& front, const vector3& up, float dt)
{
    if (SoundManager* sound = SoundManager::i())
        sound->SetCamera(position, front, up, dt);
}
// The mission's event pointers, the universe's (made with its players: none before).
void RenderEventPointers()
{
    if (universe != nullptr)
        if (EventPointerManager* pointers = universe->getEventPointerManager())
            pointers->Render();
}

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

void muiDrawMainScreen(MainUIImpl* ui)
{
    if (ui == nullptr || Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    // The frame is expected to start and end in the default renderer state, and the same check
    // stands at both ends of the 3-D pass, with a label that tells which stage it belongs to.
    gl.checkDefaultState("starting main screen", DefaultOpenGLState(2));
    const float dt = taskDeltaTimeElapsed();
    if (SensorsManager* sensors = SensorsManager::current())
        sensors->update(dt);
    // The stored cursor position is the fallback; the hook, when installed, overwrites it with the
    // present one.
    float x = ui->m_cursorX, y = ui->m_cursorY;
    if (MainUIImpl::s_cursorPosition != nullptr)
        MainUIImpl::s_cursorPosition(x, y);
    // dt is real time and st is game time: at dt = 0.02 and a distortion of 0.5, st is 0.01, and
    // it is 0 while paused.
    const float st = dt * Distortion();
    // Runs before the camera's update below, so a pan shows in this same frame. It also sets the
    // edge direction from which the 2-D pass chooses the cursor.
    PanCamera(ui, dt, x, y);
    ui->fadeUpdate(st);
    ui->wideScreenUpdate(dt);
    // The interpolator has to move on before the drawing, since the lens flares and the
    // cinematics' 2-D layer take their time from it.
    Interpolator::nextRenderFrame(dt + taskDispatchTimeElapsed());
    CinematicsRenderTimeUpdate(dt);
    CameraQV* camera = GameCamera();
    if (camera != nullptr) {
        // Reference frames keep the camera still: no float, no shake.
        if (!muiScreenshotCameraMode()) {
            camera->updateCameraFloat(st);
            camera->updateCameraShake(st);
        }
        // Comes after the float and the shake so that the view drawn this frame includes both.
        camera->update();
    }
    if (camera != nullptr) {
        gl.checkDefaultState("starting 3D drawing screen", DefaultOpenGLState(2));
        gameRendererStart3D(camera);
        muiDrawMainScreen3D(ui, camera, x, y);
        // The queued debug shapes (the overlay's 2-D items among them) are drawn and the channels
        // that clear themselves are emptied once a frame.
        DebugRender::SetAutoClear("", true);
        DebugRender::Display();
        gameRendererEnd3D();
        gl.checkDefaultState("end main 3d screen", DefaultOpenGLState(2));
    }
    // Whatever the 3-D pass left, the 2-D pass starts with no capabilities on and with one/zero
    // blending, which simply overwrites the picture. Drawing that needs transparency sets its own
    // blend and puts it back.
    const BooleanCap none[] = {kCapListEnd};
    gl.ensureCaps(none, nullptr);
    gl.setSrcBlend(oneBlend);
    gl.setDestBlend(zeroBlend);
    gl.checkDefaultState("starting main 2d screen", DefaultOpenGLState(2));
    muiDrawMainScreen2D(ui, camera);
    muiDrawMainScreen2DDebug(ui, 0);
    gl.checkDefaultState("finishing main screen", DefaultOpenGLState(2));
}

void muiDrawMainScreen3D(MainUIImpl* ui, const CameraQV* camera, float x, float y)
{
    const MuiFrameState& frame = muiFrameState();
    // Taken once for the whole pass, so the blobs' preparation, background and final drawing agree
    // even though the blend is stepped before the end.
    const bool sensors = SensorsShown(ui);
    const int32_t state = ui->getUIState();
    // These are the states in which the move disc is used; the sensors blobs are updated for them
    // even while the sensors view is not shown.
    const bool discState = state == MUI_MoveState || state == MUI_HyperspaceState || state == MUI_RallyPointState ||
                           state == MUI_MoveAttackState;
    const float dt = taskDeltaTimeElapsed();
    const float ds = dt * Distortion();
    muiDimBackground(ui, camera);
    if (sensors || discState)
        ui->updateSensorsBlobs(true);
    SensorsBlobArray* blobs = ui->getSensorsBlobs();
    // The blobs are prepared before the camera set-up, and their background is drawn after it but
    // before the scene, so the scene comes on top.
    if (sensors && blobs != nullptr) {
        blobs->renderPrepare(ds, frame.sensorsBlend, camera);
        gameRender3DSetup(camera);
        blobs->renderBackground(frame.sensorsBlend, camera);
    } else {
        gameRender3DSetup(camera);
    }
    // The listener stands at the camera; the sound system's z runs the other way.
    vector3 position = camera->getPosition(), normal, up;
    camera->getNormalVector(normal);
    camera->getUpVector(up);
    position.z = -position.z;
    normal.z = -normal.z;
    up.z = -up.z;
    PlaceListener(position, normal, up, dt);
    gameRender3D(camera);

    const bool drawGUI = ui->m_switches.drawGUI;
    Selector& selector = ui->m_selector;
    if (drawGUI) {
        // The order settles whose mark a squadron gets: selected first, then under the mouse, then
        // the rest, with later passes skipping squadrons already marked. Moving the remaining
        // squadrons up would take the selected look from the others.
        muiDrawSelected(ui, selector.getSelected());
        muiDrawSelectedUncontrollable(ui, selector.getSelectedUncontrollable());
        muiDrawMouseOver(ui, selector.getMouseOver());
        muiDrawRemainingSquadrons(ui);
        muiDrawAllSelectingResources();
        muiDrawMissiles();
        muiDrawSelectingSubsystems(ui, selector.getSelecting());
    }
    // Stands outside the interface test on purpose: with the interface hidden nothing is lit this
    // frame, so this call turns off what the last frame had lit.
    muiEndSubsystemHighlights();
    // Also runs with the interface hidden, because it keeps the disc's position and state up to
    // date; it tests the switch itself before drawing.
    ui->movepadHandleDrawTime(x, y);
    if (muiNISDebugShown())
        CinematicsVisualize3D();
    if (drawGUI) {
        if (WaypointManager* waypoints = ui->getWaypointManager()) {
            if (state == MUI_WaypointMoveState)
                waypoints->drawArrow(camera);
            if (MainUI::isCreated() && MainUI::i()->isWaypointVisible())
                waypoints->drawPaths(1.0f);
        }
        if (OrderFeedbackManager* feedback = OrderFeedbackManager::i())
            feedback->render(camera, taskTotalTimeElapsed());
    }
    if (sensors) {
        if (blobs != nullptr)
            blobs->render(frame.sensorsBlend, camera);
        if (SensorsManager* manager = SensorsManager::current())
            manager->drawHUD(dt);
    }
    // Stepped after the marks and blobs have been drawn, so they use the earlier blend throughout
    // the frame.
    muiSensorsStateThink(ui, camera, dt);
    // The frame state is held by reference, so this passes the blend just stepped, unlike the
    // drawing above. It is 0 when the sensors view was not shown at the start of the pass.
    if (!OverlayOn(TacticalOverlay::TO_NoATIAtAll) && muiPingRenderer != nullptr)
        muiPingRenderer(camera, ds, sensors ? frame.sensorsBlend : 0.0f);
}

// Keeps the move disc in step with the cursor, the camera and the selection, then draws it. During
// playback of a recording it does nothing, neither state changes nor drawing. The cursor position
// comes in by reference because it may be read again here.
void MainUIImpl::movepadHandleDrawTime(float& x, float& y)
{
    if (Recorder::i()->getMode() == Recorder::Mode_Playback)
        return;
    CameraQV* camera = GameCamera();
    const int32_t state = getUIState();
    if (m_movepad.isOn()) {
        if (!m_selector.getSelected().empty()) {
            // The offset mode is on while the camera moves or a height is being set, and off in
            // plain placing. It has to be set before calculateMoveTo, which works out the target
            // from the cursor.
            m_movepad.setOffsetFromOriginMode(inCameraMotion() || m_movepad.isHeightMode());
            if (camera != nullptr)
                m_movepad.calculateMoveTo(x, y, camera);
            // With the camera at rest the disc goes back to its normal mode and the cursor is read
            // again; during a camera drag both stay as they were.
            if (!inCameraMotion()) {
                m_movepad.setMode(Movepad::Mode_On);
                if (s_cursorPosition != nullptr)
                    s_cursorPosition(x, y);
            }
        } else if (state == MUI_MoveState || state == MUI_HyperspaceState || state == MUI_RallyPointState ||
                   state == MUI_MoveAttackState) {
            // The disc is out but the selection has become empty, for instance because its ships
            // were destroyed. There is nothing left to order, so the disc is reset and the
            // interface returns to its normal state.
            m_movepad.reset();
            setUIState(MUI_NormalState);
            m_movepad.enableEffect(false);
        }
    }
    if (!m_switches.drawGUI)
        return;
    // The state is read again because the branch above may just have set it to normal; the copy
    // taken earlier would still say hyperspace.
    if (getUIState() == MUI_HyperspaceState) {
        // A cost of 2.5 becomes the raw value 2560, and 0.0005 becomes 0.512 and so 0. The limit
        // of 2.0e9 lies below the largest int32_t, about 2.147e9, which keeps the conversion from
        // float defined.
        const float cost =
            HyperspaceManager::costOfHyperspacingShips(m_selector.getSelected(), m_movepad.getOrigin(), m_movepad.getMoveTo());
        // In fixed point of ten fraction bits, truncated (a cost past the word's range is clamped).
        m_movepad.setHyperspaceCost(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp(cost * 1024.0f, -2.0e9f, 2.0e9f))));
    }
    if (camera != nullptr && m_movepad.isOn())
        m_movepad.draw(camera, camera->getProjectionMatrix(), m_selector.getSelected(), SensorsShown(this));
}

// Decides whether the view should be far, then steps the blend. A sensors manager with camera zoom
// disabled forces far; otherwise the camera's distance has to reach the switch distance, equality
// included. With neither a manager forcing it nor a target, the view counts as near and the blend
// falls.
void muiSensorsStateThink(MainUIImpl* ui, const CameraOrbitTarget* target, float dt)
{
    const SensorsManager* manager = SensorsManager::current();
    bool far = false;
    if (manager != nullptr && !manager->isCameraZoomEnabled())
        far = true;
    else if (target != nullptr)
        far = ui->m_sensorsSwitch <= target->getDistance();
    muiSensorsBlendStep(muiFrameState(), far, dt);
}

// The sky and the lens flares get the same multiplier so that they darken together. It has to run
// before the scene is drawn, and either object may be absent.
void muiDimBackground(MainUIImpl* ui, const Camera*)
{
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(ui->m_backgroundDim);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->SetColourMultiplier(ui->m_backgroundDim);
}

// ---- Marks --------------------------------------------------------------------------------------

void muiDrawSelected(MainUIImpl* ui, const Selection& selection)
{
    if (!MarksAllowed())
        return;
    const bool sensors = SensorsShown(ui);
    // In the main view the near overlays are present in each frame; in the sensors view they are
    // added just in the on phase of the blink, which makes them flash.
    uint32_t base = muiBaseMarkFlags(sensors);
    if (!sensors || SensorsManager::isBlinkOn())
        base |= AVF_NearTOs;
    const Selection& over = ui->m_selector.getMouseOver();
    const OrderFeedbackValue& value = OrderFeedbackManager::orderFeedbackValueGet(0);
    // A selected squadron under the mouse carries the mouse-over's mark (which then passes it by),
    // so it shows what a click would order, as the mouse-over does.
    const OrderFeedbackValue& hovered = MouseOverValue(ui);
    for (Ent* ent : selection) {
        if (ent == nullptr || ent->isLocalFlagSet(Ent::LF_NotSelectable))
            continue;
        // A selected subsystem is marked by itself and lit, then left: it has no squadron of its
        // own to mark.
        if (SubSystem* subsystem = SubsystemOf(ent)) {
            subsystem->displayATI(&value, base | AVF_Selected | AVF_PlayerName);
            muiDrawSubSystemSphereModifiers(ui, subsystem, &value, base | AVF_Selected);
            HighlightSubsystem(subsystem);
            continue;
        }
        // A squadron's ships are separate entries in the selection, so five selected ships of one
        // squadron reach this point five times; the already-displayed test keeps it to one mark.
        Squadron* squadron = SquadronOf(ent);
        if (squadron == nullptr || squadron->alreadyDisplayedATI())
            continue;
        uint32_t flags = base | AVF_Selected | AVF_GroupNumber | AVF_CommandIcon | AVF_TacticsIcon;
        bool underMouse = false;
        // Squadrons are compared, not ships, so the mouse over one ship counts for its whole
        // squadron. Entries that are not ships give null, which cannot match because squadron is
        // not null here.
        for (Ent* o : over)
            underMouse = underMouse || SquadronOf(o) == squadron;
        if (underMouse)
            flags |= AVF_PlayerName | AVF_MouseOver | AVF_NearTOs;
        MarkSquadron(ui, squadron, underMouse ? hovered : value, flags);
    }
}

// Gives these the same look as controllable ones; a squadron that the first call marked is passed
// over.
void muiDrawSelectedUncontrollable(MainUIImpl* ui, const Selection& selection) { muiDrawSelected(ui, selection); }

// Marks one thing: a subsystem if the selection holds one, else the first selectable ship's
// squadron, else the whole selection through the general resource mark. Each case returns before
// the next is tried.
void muiDrawMouseOver(MainUIImpl* ui, const Selection& selection)
{
    if (!MarksAllowed() || selection.empty())
        return;
    const uint32_t flags = muiBaseMarkFlags(SensorsShown(ui)) | AVF_Selected | AVF_PlayerName | AVF_MouseOver |
                           AVF_NearTOs;
    const OrderFeedbackValue& value = MouseOverValue(ui);
    for (Ent* ent : selection) {
        if (SubSystem* subsystem = SubsystemOf(ent)) {
            subsystem->displayATI(&value, flags);
            muiDrawSubSystemSphereModifiers(ui, subsystem, &value,
                                            muiBaseMarkFlags(SensorsShown(ui)) | AVF_Selected | AVF_MouseOver);
            HighlightSubsystem(subsystem);
            // Told once each time the mouse comes onto a subsystem, not every frame it stays.
            if (!ui->m_subsystemUnderMouse)
                subsystem->onMouseEnter();
            ui->m_subsystemUnderMouse = true;
            return;
        }
    }
    // Reached when no subsystem is in the selection; clearing the flag lets the next one hovered
    // be told again.
    ui->m_subsystemUnderMouse = false;
    for (Ent* ent : selection) {
        if (ent == nullptr || ent->isLocalFlagSet(Ent::LF_NotSelectable))
            continue;
        Squadron* squadron = SquadronOf(ent);
        if (squadron == nullptr)
            continue;
        // A squadron already marked by the selected pass is not drawn twice, but the function
        // still returns, so the general mark below is not laid over it.
        if (!squadron->alreadyDisplayedATI())
            MarkSquadron(ui, squadron, value, flags);
        return;
    }
    // Nothing in the selection belongs to a squadron, so the mark leaves out the selected and
    // player-name parts.
    if (ATIResource != nullptr)
        ATIResource->display(selection, value, flags & ~(AVF_Selected | AVF_PlayerName));
}

// Marks the squadrons that neither the selection nor the mouse has claimed, so it has to come
// after those passes. Their subsystems are marked here too, with the same flags.
void muiDrawRemainingSquadrons(MainUIImpl* ui)
{
    if (!MarksAllowed() || universe == nullptr)
        return;
    const uint32_t base = muiBaseMarkFlags(SensorsShown(ui));
    const Player* current = LocalViewPlayer();
    const bool friendly = OverlayOn(TacticalOverlay::TO_Friendly);
    const bool enemy = OverlayOn(TacticalOverlay::TO_Enemy);
    const OrderFeedbackValue& value = OrderFeedbackManager::orderFeedbackValueGet(0);
    for (const auto& entry : universe->getSquadronIDMap()) {
        Squadron* squadron = entry.second;
        if (squadron == nullptr || squadron->alreadyDisplayedATI())
            continue;
        // Squadrons that the current player does not own, allied ones among them, follow the
        // overlay's enemy switch. With no current player none counts as own.
        const bool own = current != nullptr && squadron->getPlayerOwner() == current;
        uint32_t flags = base;
        if ((friendly && own) || (enemy && !own))
            flags |= AVF_NearTOs;
        MarkSquadron(ui, squadron, value, flags);
        // Their ships' subsystems carry the squadron's look.
        std::vector<SubSystem*> subsystems;
        for (Ship* ship : squadron->getShips()) {
            if (ship == nullptr)
                continue;
            ship->getSubSystems(subsystems);
            for (SubSystem* subsystem : subsystems)
                if (subsystem != nullptr) {
                    subsystem->displayATI(&value, flags);
                    muiDrawSubSystemSphereModifiers(ui, subsystem, &value, flags);
                }
        }
    }
}

// Marks the resources in the selection being made. Asteroids and salvage are gathered into a
// temporary selection and shown in one call with a feedback value; dust clouds are shown one by
// one, without a value but with the visible flag.
void muiDrawAllSelectingResources()
{
    if (!MarksAllowed() || !MainUI::isCreated() || ATIResource == nullptr)
        return;
    Selection& selecting = MainUI::i()->selector().getSelecting();
    Selection harvestable(1u << SF_Unwatched);
    for (Ent* ent : selecting)
        if (ent != nullptr && (ent->getEntType() == EntType::Asteroid || ent->getEntType() == EntType::Salvage))
            harvestable.push_back(ent);
    if (!harvestable.empty())
        ATIResource->display(harvestable, OrderFeedbackManager::orderFeedbackValueGet(0), AVF_Selecting);
    for (Ent* ent : selecting)
        if (ent != nullptr && ent->getEntType() == EntType::DustCloud)
            ATIResource->display(ent, AVF_Selecting | AVF_Visible);
}

// Marks the missiles in the viewer's render list as seen by the current player, without whom
// neither visibility nor ownership can be judged.
void muiDrawMissiles()
{
    if (!MarksAllowed() || g_pViewer == nullptr)
        return;
    const Player* current = LocalViewPlayer();
    if (current == nullptr)
        return;
    const int32_t local = current->getPlayerIndex();
    for (Ent* ent : g_pViewer->getRenderListType(EntType::Missile)) {
        if (ent == nullptr)
            continue;
        auto* missile = static_cast<Missile*>(ent);
        const int32_t visibility = ent->getVisibility().getLevel(local);
        if (visibility < 0 || visibility > 2) {
            // The report ends this missile's mark, not the frame.
            dbWarningfAux(kWarnMissileVisibility, "unknown visibility value %d", visibility);
            continue;
        }
        // A missile with no owner is neither own nor allied and so gets the enemy look. The
        // alliance is asked about just for another player's missile.
        const Player* owner = missile->getPlayerOwner();
        const bool own = owner == current;
        const bool allied = !own && owner != nullptr && Alliance::isAllied(owner->getPlayerIndex(), local);
        if (muiMissileTemplateName(visibility, own, allied) == nullptr)
            continue;
        ATITemplateEnts* look = own ? ATIMissileFriendly : allied ? ATIMissileAllied : ATIMissileEnemy;
        if (look != nullptr)
            look->display(missile, AVF_NearTOs);
    }
}

void muiDrawSelectingSubsystems(MainUIImpl*, const Selection& selection)
{
    if (!MarksAllowed())
        return;
    for (Ent* ent : selection)
        if (SubSystem* subsystem = SubsystemOf(ent))
            subsystem->displaySelecting();
}

// Turns off the subsystems that were lit last frame but not in this one: with {3, 5} before and
// {5, 7} now, 3 is ended and {5, 7} is remembered. It must run once a frame after the marks, as a
// second call would find nothing lit and end 5 and 7 too.
void muiEndSubsystemHighlights()
{
    SubsystemHighlights& h = Highlights();
    for (uint32_t id : h.before)
        if (h.lit.count(id) == 0)
            SubSystem::endInterfaceHighlight(id);
    // The swap makes this frame's set the one to compare with next time; the old set it brings
    // back has to be emptied before new marks are added.
    h.before.swap(h.lit);
    h.lit.clear();
}

namespace {

bool OwnedByCurrentPlayer(const Ship* ship)
{
    const Player* current = LocalViewPlayer();
    // Both pointers are tested first, so a ship without an owner does not count as owned when
    // there is no current player.
    return ship != nullptr && current != nullptr && ship->getPlayerOwner() == current;
}

// A multiplier's entry (kind 1) shows its own radius, when it has one.
void DrawEntries(const EntWithMesh* object, Ship* ship, const ModifierUIInfo& info, uint32_t flags)
{
    for (const ModifierUIInfo::Entry& entry : info.entries()) {
        // Entries that are not multipliers take their radius from the ability itself, not from the
        // entry, except for the hyperspace jump.
        if (!entry.isMultiplier)
            muiDrawAbilitySphereModifier(ship, entry, flags, object);
        else if (entry.radius > 0.0f && ATISphereModifierFriendly != nullptr)
            ATISphereModifierFriendly->display(object, entry.radius, entry.colour, flags);
    }
}

}  // namespace

// Spheres are drawn just for the current player's own squadrons, one set for each ship. The ship
// is passed twice because it is both where the sphere stands and whose abilities are asked.
void muiDrawSquadronSphereModifiers(MainUIImpl*, Squadron* squadron, const OrderFeedbackValue*, unsigned int flags)
{
    const Player* current = LocalViewPlayer();
    if (squadron == nullptr || current == nullptr || squadron->getPlayerOwner() != current)
        return;
    for (Ship* ship : squadron->getShips())
        if (ship != nullptr && ship->getShipStatic() != nullptr)
            DrawEntries(ship, ship, ship->getShipStatic()->modifierUIInfo, flags);
}

// As for a squadron, but the sphere is placed on the subsystem while the ability's state comes
// from the ship that carries it. A ship without a squadron gets none.
void muiDrawSubSystemSphereModifiers(MainUIImpl*, SubSystem* subsystem, const OrderFeedbackValue*, unsigned int flags)
{
    Ship* ship = subsystem != nullptr ? subsystem->getShip() : nullptr;
    const SubSystemStatic* type = subsystem != nullptr ? subsystem->getSubSystemStatic() : nullptr;
    if (!OwnedByCurrentPlayer(ship) || ship->getSquadron() == nullptr || type == nullptr ||
        !type->modifierUIInfo.hasEffectsToDraw())
        return;
    DrawEntries(subsystem, ship, type->modifierUIInfo, flags);
}

// Finds the radius where the ability keeps it, and adds AVF_TO_SphereModifier while the ability is
// in use. Ability types not listed, or a ship lacking the manager or data its ability needs, draw
// nothing. Without an object the sphere stands on the ship.
void muiDrawAbilitySphereModifier(Ship* ship, const ModifierUIInfo::Entry& entry, unsigned int flags,
                                  const EntWithMesh* object)
{
    if (ship == nullptr || ATISphereModifierFriendly == nullptr)
        return;
    if (object == nullptr)
        object = ship;
    // A ship in hyperspace keeps its cloak and defence field spheres, but they are not marked as
    // in use.
    const bool jumping = ship->isInHyperspace();
    float radius = 0.0f;
    // The jump's own range shows even at radius 0; every other needs one.
    bool anyRadius = false;
    switch (entry.abilityType) {
    case AB_Cloak: {
        const CloakManager* cloak = ship->getCloakManager();
        if (cloak == nullptr || cloak->getStatic() == nullptr)
            return;
        radius = cloak->getStatic()->radius();
        if (cloak->cloakingActive() && !jumping)
            flags |= AVF_TO_SphereModifier;
        break;
    }
    case AB_DefenseField:
    case AB_DefenseFieldShield: {
        // Both defence field abilities are run by the same manager, so they share its radius and
        // active state.
        const DefenseFieldManager* field = ship->getDefenseFieldManager();
        if (field == nullptr || field->getStatic() == nullptr)
            return;
        radius = field->getStatic()->radius();
        if (field->fieldActive() && !jumping)
            flags |= AVF_TO_SphereModifier;
        break;
    }
    case AB_Hyperspace:
    case AB_HyperspaceInhibitor: {
        if (entry.abilityType == AB_Hyperspace) {
            radius = entry.radius;
            anyRadius = true;
        } else {
            const ShipStatic* type = ship->getShipStatic();
            if (type == nullptr || type->hyperspaceInhibitorData == nullptr)
                return;
            // The inhibitor's range is a property of the ship's type, so it is the same for ships
            // of one type and does not use the entry's radius.
            radius = type->hyperspaceInhibitorData->m_value;
        }
        // In use while the move disc is out for a jump.
        if (MainUI::isCreated() && MainUI::i()->impl().getUIState() == MUI_HyperspaceState &&
            MainUI::i()->movepad().isOn())
            flags |= AVF_TO_SphereModifier;
        break;
    }
    default:
        return;
    }
    if (radius > 0.0f || anyRadius)
        ATISphereModifierFriendly->display(object, radius, entry.colour, flags);
}

// ---- 2-D ----------------------------------------------------------------------------------------

void muiDrawMainScreen2D(MainUIImpl* ui, Camera* camera)
{
    if (LensFlareManager* flares = LensFlareManager::Instance(); flares != nullptr && camera != nullptr) {
        const float time = Interpolator::m_lastTime + Interpolator::m_realRenderTime;
        Draw* draw = Draw::getInstance();
        // begin2D tells whether this call opened the 2-D mode. It is closed again just in that
        // case, so a mode opened by an outer caller stays open; the other drawing functions here
        // do the same.
        const bool began = draw->begin2D(nullptr);
        flares->Render(camera, camera->getViewMatrix(), camera->getProjectionMatrix(), time);
        if (began)
            draw->end2D();
    }
    if (ui->m_switches.drawGUI) {
        muiDrawMeta2D(ui);
        muiDrawSelectionBox(ui);
    }
    const MuiFrameState& frame = muiFrameState();
    if (g_pCursor != nullptr) {
        // The edge direction was set by PanCamera earlier in this frame, so the pan cursor appears
        // together with the pan.
        g_pCursor->setType(muiCursorType(ui->m_edgePanDirection, frame.overrideCursor, ui->getCommandMode()));
        g_pCursor->setVisible(muiCursorShown(ui->m_cursorHideCount, ui->inCameraMotion(),
                                             ui->m_movepad.isMode(Movepad::Mode_On), ui->m_movepad.isHeightMode()));
    }
    RenderEventPointers();
    // Later drawing lies on top: the fade covers the bars and the event pointers, while the
    // cinematics' 2-D layer comes after the fade and is not darkened by it.
    muiDrawScissorBars(ui);
    muiDrawFullscreenFade(ui);
    CinematicsRender2D(Interpolator::m_lastTime + Interpolator::m_realRenderTime);
    if (muiNISDebugShown())
        CinematicsVisualize2D();
    UpdateSubtitles();
}

void muiDrawMeta2D(MainUIImpl* ui)
{
    // With no boxes the function returns before it touches the 2-D mode or the capabilities. The
    // minimum size is in screen units, so 0.01 is a hundredth of the screen.
    const std::vector<PrimRectangle> boxes = muiMetaSelectionBoxes(ui->m_selector, muiTwkMinimumSelectionBoxSize);
    if (boxes.empty())
        return;
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(nullptr);
    for (const PrimRectangle& r : boxes)
        draw->rectOutline(r, muiTwkShipSelectionBoxColour, 1.0f);
    if (began)
        draw->end2D();
    // As the band box: the 2-D material leaves its capabilities on.
    if (Core::m_gl != nullptr) {
        const BooleanCap none[] = {kCapListEnd};
        Core::m_gl->ensureCaps(none, nullptr);
    }
}

void muiDrawSelectionBox(MainUIImpl* ui)
{
    // The band box is known by the left button's current hold handler, so it is drawn just while
    // that handler is uiSelectHold. A camera drag hides it.
    if (ui->m_leftHold != &MainUIImpl::uiSelectHold || ui->inCameraMotion())
        return;
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(nullptr);
    draw->rectOutline(ui->m_bandBoxRect, muiTwkBandboxColour, static_cast<float>(muiTwkBandboxWidth));
    if (began)
        draw->end2D();
    // The 2-D material leaves its capabilities on; the 2-D pass goes on from none.
    if (Core::m_gl != nullptr) {
        const BooleanCap none[] = {kCapListEnd};
        Core::m_gl->ensureCaps(none, nullptr);
    }
}

namespace {

// Rectangles (left, bottom, right, top in the 0 .. 1 projection of the 2-D pass) in one colour,
// blended by their alpha; the blend, its factors and the vertex colour are put back.
void DrawBlendedQuads(const vector4& colour, const float (*quads)[4], int count)
{
    if (Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(nullptr);
    const BooleanCap caps[] = {kBlendCap, kCapListEnd};
    // Records which capabilities ensureCaps changes, so that restoreCaps undoes those.
    CapChanges changed{};
    gl.ensureCaps(caps, &changed);
    // The old factors and colour are read after begin2D, so what is put back below is the state of
    // the 2-D mode, and it has to happen before end2D. With these factors a black quad of alpha
    // 0.25 leaves 75 percent of the picture's brightness.
    const unsigned int src = gl.getSrcBlend(), dest = gl.getDestBlend();
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);
    const vector4 saved = gl.getVertexColour();
    gl.setVertexColour(colour);
    for (int i = 0; i < count; ++i)
        DrawQuad(gl, quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
    gl.setVertexColour(saved);
    gl.setSrcBlend(src);
    gl.setDestBlend(dest);
    gl.restoreCaps(&changed);
    if (began)
        draw->end2D();
}

}  // namespace

void muiDrawScissorBars(MainUIImpl* ui)
{
    const float a = ui->m_letterboxFraction;
    int width = 0, height = 0;
    if (!(a > 0.0f) || !WindowSize(width, height))
        return;
    // Zero when the window is at least as wide as the wanted aspect; the pass then draws nothing
    // even with the letterbox fully on.
    const float f = muiLetterboxBar(a, ui->m_letterboxAspect, width, height);
    if (!(f > 0.0f))
        return;
    // One bar at each end of the window's height: with f = 0.125 they cover 0 to 0.125 and 0.875
    // to 1.
    const float bars[2][4] = {{0.0f, 0.0f, 1.0f, f}, {0.0f, 1.0f - f, 1.0f, 1.0f}};
    // The colour moves with the bars from the start value to the end value. With the initial
    // tweaks, halfway gives a grey of 0.25 with alpha still 1, and black when the bars are fully
    // in.
    DrawBlendedQuads(muiTwkLetterBoxStartColour + (muiTwkLetterBoxEndColour - muiTwkLetterBoxStartColour) * a, bars, 2);
}

void muiDrawFullscreenFade(MainUIImpl* ui)
{
    const float alpha = ui->m_fadeLevel;
    if (!(alpha > 0.0f))
        return;
    // The fade level serves as the alpha, and the fourth component of the fade colour is ignored.
    // At level 1 the colour covers the picture completely.
    const vector4& c = ui->m_fadeColour;
    const float screen[1][4] = {{0.0f, 0.0f, 1.0f, 1.0f}};
    DrawBlendedQuads(vector4(c.x, c.y, c.z, alpha), screen, 1);
}

namespace {
// The frame's timers the statistics monitor takes its values from, in the order they are reported.
constexpr const char* kFrameTimers[] = {"NISRender", "CamDist", "Viewer", "CamCom", "muiRenTime", "rShips",
                                        "rResPatches", "rWepFire", "uEffects", "rEffects", "rNavLights", "rTrails",
                                        "rBackground", "rGlare", "rNebula", "rWaypoints", "rMovepad", "rSensors",
                                        "rOrders", "r2D", "r2DDebug", "shadowProcess", "fps"};
}  // namespace

void muiDrawMainScreen2DDebug(MainUIImpl*, long long)
{
    // Drawn before the monitor is looked up, so it does not depend on one being there.
    renderInfoOverlay();
    StatMonitor* monitor = gameRenderGetStatMonitor();
    if (monitor == nullptr)
        return;
    int width = 0, height = 0;
    // Shown: a frame on, one sample a pixel across, the current sample's marker from a pixel above
    // the axis. The timers are read whether it is shown or not.
    if (muiStatMonShown()) {
        // The monitor moves on a frame even when the window has no size, in which case just the
        // drawing is left out. In a window 1280 wide one sample takes 1/1280 of the width.
        monitor->nextFrame();
        if (Core::m_gl != nullptr && WindowSize(width, height))
            StatMonitorRender(*Core::m_gl).display(1.0f / static_cast<float>(width),
                                                   1.0f / static_cast<float>(height), *monitor);
    }
    // Stopped before the loop because fps is among the timers reported, as the last one in the
    // list.
    monitor->stopChannelTimer("fps");
    for (const char* name : kFrameTimers)
        monitor->reportChannelTimer(name);
}
