/*
 * Keeps the game window's size and the figures derived from it, places, opens, resizes and closes
 * the window, and wraps each drawn frame in the work the rendering core needs. Sizes flow one way:
 * placement or a resize settles them, HELP_SetGameDims stores them and tells the display, and
 * HELP_CalcWindowInfo derives the rest for textures and shaders. The window has to be open before
 * OpenGL is attached, because attaching uses the stored window handle. Start-up hooks
 * startRenderFrame and endRenderFrame to the region tree's draw pass, so shader values and cleared
 * targets come before the regions and the cursor after them.
 */
#include "Source/Engine/renderer.h"

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Render/GL/gfxPNG.h"
#include "Source/Render/GL/gfxNamedFloats.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Foreign/ZRVVideo/ZRVVideo.h"
#include "src/Shared/Cross/Debug/Debug.h"

uint32_t g_windowWidth = 1024;
uint32_t g_windowHeight = 768;
// The reciprocals are stored, not computed on use, so the size should change only through
// HELP_SetGameDims, which keeps all four in step.
float g_windowOOW = 1.0f / 1024.0f;
float g_windowOOH = 1.0f / 768.0f;
bool g_fullscreen = true;
// Set once a size has been stored; until then gameRendererPlaceWindow goes by the display's size
// instead of 1024 x 768.
bool g_windowDefault = false;

WindowInfo g_TheWindowInfo = {};
WindowInfo* g_pWindowInfo = &g_TheWindowInfo;

void HELP_SetGameDims(unsigned width, unsigned height)
{
    g_windowDefault = true;
    g_windowWidth = width;
    g_windowHeight = height;
    // A side of 0 gives a reciprocal of 0 instead of a division by zero. Both are set before
    // HELP_CalcWindowInfo, which copies them.
    g_windowOOW = width != 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    g_windowOOH = height != 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    GFX_displaySetDeviceDims(static_cast<int>(width), static_cast<int>(height));
    HELP_CalcWindowInfo();
}

void HELP_CalcWindowInfo()
{
    // An empty size leaves the previous figures in place, so no reader of the window info meets a
    // zero side through this function.
    if (g_windowWidth == 0 || g_windowHeight == 0)
        return;
    WindowInfo& w = g_TheWindowInfo;
    w.width = g_windowWidth;
    w.height = g_windowHeight;
    w.smallerSide = w.width < w.height ? w.width : w.height;
    w.largerSide = w.width < w.height ? w.height : w.width;
    // The game's resolution is the width of a 4:3 picture of the window's height, or the window's
    // width if that is less. 1920 x 1080 gives 4 * 1080 / 3 = 1440, while 1080 x 1920 gives 1080,
    // below its 2560.
    const uint32_t fourThirds = 4 * w.height / 3;
    w.gameResolution = w.width < fourThirds ? w.width : fourThirds;
    w.widthF = static_cast<float>(w.width);
    w.heightF = static_cast<float>(w.height);
    w.smallerSideF = static_cast<float>(w.smallerSide);
    w.largerSideF = static_cast<float>(w.largerSide);
    w.gameResolutionF = static_cast<float>(w.gameResolution);
    w.oneOverWidth = g_windowOOW;
    w.oneOverHeight = g_windowOOH;
    // Copied, not referenced, so g_fullscreen has to be set before this runs, as
    // gameRendererSetDims and gameRendererResize do.
    w.fullscreen = g_fullscreen;
    // Multi-resolution textures pick their picture by the game's resolution.
    TextureProxy::SetGameRes(static_cast<int>(w.gameResolution));
}

namespace {

// Null until gameRendererOpenWindow has created the window, and again after a successful close.
HWND gameRendererWindow = nullptr;
HINSTANCE gameRendererInstance = nullptr;
char windowTitleCache[128];
char windowClassCache[128];

// Cuts names longer than 127 characters and turns null into an empty name. strncpy writes no
// terminator when the source fills the space, hence the explicit one.
void CopyName(char (&out)[128], const char* name)
{
    std::strncpy(out, name != nullptr ? name : "", sizeof(out) - 1);
    out[sizeof(out) - 1] = '\0';
}

// The initial values stand for a 1024 x 768 desktop; a device of -1 means that no display holds
// the point.
struct GameDisplay {
    int device = -1;
    // left, top, right, bottom
    int bounds[4] = {0, 0, 1024, 768};
    int usable[4] = {0, 0, 1024, 768};
    int bits = 32;
    int refresh = 60;
};

// The display that holds the point, with its usable area and current mode (the rendering core's
// display list); a 1024 x 768 one when there is none.
GameDisplay DisplayAt(int x, int y)
{
    GameDisplay display;
    display.device = GFX_devicesGetFromXY(x, y);
    if (display.device < 0)
        return display;
    displayRect bounds{}, usable{};
    GFX_devicesGetRects(display.device, &bounds, &usable);
    // Turns position and size into edges: a display at x 1920 that is 1920 wide becomes 1920 to
    // 3840. The casts keep the sum signed for displays left of the main one, where x is negative.
    const auto corners = [](const displayRect& r, int (&out)[4]) {
        out[0] = r.x;
        out[1] = r.y;
        out[2] = r.x + static_cast<int>(r.width);
        out[3] = r.y + static_cast<int>(r.height);
    };
    corners(bounds, display.bounds);
    corners(usable, display.usable);
    deviceMode current;
    GFX_devicesModeCurrent(display.device, current);
    display.bits = current.bitsPerPixel;
    display.refresh = current.refresh;
    return display;
}

}  // namespace

// Depends on g_fullscreen, so it has to run again whenever that changes. In full screen errors are
// silenced whether or not the option is given.
void gameRendererCommandLineSetup() { dbSilentErrors(g_fullscreen || CmdLine::Exist("silentErrors")); }

void gameRendererSetDims(uint32_t width, uint32_t height, bool fullscreen)
{
    // Set first, because HELP_SetGameDims copies it into the window info.
    g_fullscreen = fullscreen;
    HELP_SetGameDims(width, height);
}

uint32_t gameRendererGetWidth() { return g_windowWidth; }
uint32_t gameRendererGetHeight() { return g_windowHeight; }

namespace {

deviceMode Mode(int width, int height, int area, int bits, int refresh)
{
    deviceMode mode;
    mode.width = width;
    mode.height = height;
    mode.area = area;
    mode.bitsPerPixel = bits;
    mode.refresh = refresh;
    return mode;
}

}  // namespace

// Only works out the placement: it finds the display, picks a mode for the size, then settles the
// position. It neither moves a window nor stores the size, which the caller does.
WindowPlacement gameRendererPlaceWindow(LONG borderRight, LONG borderBottom)
{
    int x = 0, y = 0;
    // Both options are needed for a fixed place. With only one given the window is placed
    // automatically, and that one merely helps to choose the display.
    const bool placed = CmdLine::Get("x", x) && CmdLine::Get("y", y);
    if (!placed) {
        // A missing one counts as 0 for finding the display.
        int probe = 0;
        x = CmdLine::Get("x", probe) ? probe : 0;
        y = CmdLine::Get("y", probe) ? probe : 0;
    }
    // The point is the centre of a 1024 x 720 window at x, y, so the display that would show most
    // of such a window is likely to be chosen. With x 1900 the test falls at 2412, on a second
    // display that begins at 1920.
    const GameDisplay display = DisplayAt(x + 512, y + 360);
    const int displayWidth = display.bounds[2] - display.bounds[0];
    const int displayHeight = display.bounds[3] - display.bounds[1];
    // Full screen asks for 32 bits and 60 Hz; a window keeps what the desktop is running.
    const int bits = g_fullscreen ? 32 : display.bits;
    const int refresh = g_fullscreen ? 60 : display.refresh;

    // The wanted size: the stored one (kept inside the display when windowed), else the display's
    // size up to 1920 x 1080.
    int wantedWidth = std::min(displayWidth, 1920);
    int wantedHeight = std::min(displayHeight, 1080);
    if (g_windowDefault) {
        wantedWidth = static_cast<int>(g_windowWidth);
        wantedHeight = static_cast<int>(g_windowHeight);
        if (!g_fullscreen) {
            wantedWidth = std::min(wantedWidth, displayWidth);
            wantedHeight = std::min(wantedHeight, displayHeight);
        }
    }
    // The lower limit never exceeds the wanted size, otherwise the range would be empty. 1920 x
    // 1080 gives 1024 x 720, and 800 x 600 gives 800 x 600.
    const int lowerWidth = std::min(wantedWidth, 1024);
    const int lowerHeight = std::min(wantedHeight, 720);
    const deviceMode upper = Mode(wantedWidth, wantedHeight, wantedWidth * wantedHeight, 32, 1000);
    // Asks for twice the area that the upper limit allows, 4147200 against 2073600 for 1920 x
    // 1080, so no mode within the limits reaches it.
    const deviceMode want = Mode(0, 0, 2 * wantedWidth * wantedHeight, bits, refresh);
    deviceMode best;
    GFX_devicesModeGather(display.device, best, Mode(lowerWidth, lowerHeight, lowerWidth * lowerHeight, 0, 0), upper,
                          want);
    // A result below the lower limit means that nothing suitable was found; the search is repeated
    // with the limit at 320 x 240.
    if (best.width < lowerWidth || best.height < lowerHeight)
        GFX_devicesModeGather(display.device, best, Mode(320, 240, 76800, 0, 0), upper, want);

    int width = best.width;
    int height = best.height;
    if (CmdLine::Exist("forceResolution") || width <= 0 || height <= 0) {
        // No mode at all keeps the stored size too, rather than a window of nothing.
        width = static_cast<int>(g_windowWidth);
        height = static_cast<int>(g_windowHeight);
    }

    if (!placed) {
        if (g_fullscreen || CmdLine::Exist("forceResolution")) {
            x = 0;
            y = 0;
        } else {
            // Centred by the whole display's size, then shifted to the usable area's corner. A
            // 1280 x 720 window on a 1920 x 1080 display whose usable area starts at 0, 0 lands at
            // 320, 180.
            x = (displayWidth - width) / 2 + display.usable[0];
            y = (displayHeight - height) / 2 + display.usable[1];
        }
    }
    // The right and bottom edges are pulled in first and the left and top ones last, so a window
    // too large for the area keeps its top-left corner in view. With a usable width of 1920, a
    // window of 2000 and a border of 8, x becomes -88 and then 0.
    if (!g_fullscreen && !CmdLine::Exist("freeWindow")) {
        if (x + width + borderRight > display.usable[2])
            x = display.usable[2] - width - borderRight;
        if (y + height + borderBottom > display.usable[3])
            y = display.usable[3] - height - borderBottom;
        x = std::max(x, static_cast<int>(display.usable[0]));
        y = std::max(y, static_cast<int>(display.usable[1]));
    }
    // Comes last because full screen overrides every other position, the command line's too; x and
    // y then only choose the display.
    if (g_fullscreen) {
        x = display.bounds[0];
        y = display.bounds[1];
    }
    return WindowPlacement{x, y, width, height};
}

bool gameRendererOpenWindow(const HINSTANCE& instance, const char* title, const char* className)
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    HELP_CalcWindowInfo();
    gameRendererInstance = instance;
    CopyName(windowTitleCache, title);
    CopyName(windowClassCache, className);
    LONG borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    // The frame is measured before the window exists, because the placement needs the right and
    // bottom borders to keep the window inside the usable area.
    windows->measureFrames(g_fullscreen, borderLeft, borderTop, borderRight, borderBottom);
    const WindowPlacement place = gameRendererPlaceWindow(borderRight, borderBottom);
    // The placement may differ from the wanted size, so it is stored before createWindow, which
    // reads the stored size.
    HELP_SetGameDims(static_cast<uint32_t>(place.width), static_cast<uint32_t>(place.height));
    return windows->createWindow(gameRendererWindow, gameRendererInstance, windowClassCache, windowTitleCache,
                                 static_cast<int>(g_windowWidth), static_cast<int>(g_windowHeight), 32, place.x,
                                 place.y, g_fullscreen);
}

bool gameRendererResize(int width, int height, bool fullscreen, int)
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    int x = 0, y = 0;
    // The display is looked up from the window's present position, so a resize stays on the
    // display the window has been moved to.
    windows->getWindowPos(x, y);
    const GameDisplay display = DisplayAt(x + 512, y + 360);
    if (fullscreen) {
        x = display.bounds[0];
        y = display.bounds[1];
    } else if (!CmdLine::Exist("freeWindow")) {
        // The current window's centre, kept inside the usable area, becomes the new top-left; then
        // the window is pulled back inside the area.
        x = std::clamp(x + windows->getWindowWidth() / 2, static_cast<int>(display.usable[0]),
                       static_cast<int>(display.usable[2]));
        y = std::clamp(y + windows->getWindowHeight() / 2, static_cast<int>(display.usable[1]),
                       static_cast<int>(display.usable[3]));
        // The inner minimum pulls the right edge in and the outer maximum keeps the left edge on
        // the area. A 1024 wide window at 100 has its centre at 612; grown to 1600 on a usable
        // width of 1920 it moves to 320.
        x = std::max(std::min(x, static_cast<int>(display.usable[2]) - width), static_cast<int>(display.usable[0]));
        y = std::max(std::min(y, static_cast<int>(display.usable[3]) - height),
                     static_cast<int>(display.usable[1]));
    }
    // Nothing has been stored up to here, so a refused resize leaves the size and the full-screen
    // state as they were.
    if (!windows->resizeWindow(width, height, x, y, 32, fullscreen))
        return false;
    // The next two calls both read this, the first for silencing errors and the second for the
    // window info.
    g_fullscreen = fullscreen;
    gameRendererCommandLineSetup();
    HELP_SetGameDims(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Nothing is shown until the rendering core has rebuilt its targets at the new size.
    Mac_GFX_suppressBufferSwap(true);
    return true;
}

bool gameRendererShowWindow(bool show)
{
    WindowInterface* windows = WindowInterface::i();
    return windows != nullptr && windows->showWindow(gameRendererWindow, show);
}

namespace {

// "-saveLastFrame=FILE": the detach writes the window's last frame, still in the back buffer, as a
// PNG file (the headless demo's picture of the window).
void SaveLastFrame()
{
    std::string path;
    if (!CmdLine::Get("saveLastFrame", path))
        return;
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    if (width <= 0 || height <= 0)
        return;
    // Three bytes a pixel without row padding: 1920 x 1080 needs 6220800 bytes. The factors are
    // widened before multiplying, so the product is not computed in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    GFX_displayGetPixels(displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}, PIXEL_RGB,
                         pixels.data());
    if (HELP_WritePNG(path, width, height, 3, pixels.data()))
        dbTracefAux("Renderer: last frame saved as %s", path.c_str());
    else
        dbTracefAux("Renderer: the last frame could not be saved as %s", path.c_str());
}

}  // namespace

bool gameRendererLoad(unsigned)
{
    GFX_glCreate();
    return true;
}

bool gameRendererClose() { return true; }

bool gameRendererAttachToWindow()
{
    GFX_glCreate();
    // Needs gameRendererOpenWindow to have run, since the stored window and instance are passed
    // on. A negative result is the failure; the function then returns false, with or without a
    // message box.
    if (GFX_windowAttach(gameRendererWindow, gameRendererInstance, 7, gameRendererRebuildWindow) < 0) {
        // No usable OpenGL. Nothing opens a message box when errors are silenced (tests, headless
        // runs); the log has the reason.
        dbTracefAux("Renderer: no usable OpenGL 3.3 core context on the game window");
        WindowInterface* windows = WindowInterface::i();
        if (windows != nullptr && !CmdLine::Exist("silentErrors"))
            windows->alertModal("Unsupported_GL");
        return false;
    }
    return true;
}

// Handed to GFX_windowAttach as its way to get the window; it gives the stored handle whatever its
// argument.
void* gameRendererRebuildWindow(unsigned) { return gameRendererWindow; }

bool gameRendererDetachFromWindow()
{
    // The picture has to be read while OpenGL is still attached, so it is saved before the detach.
    if (GFX_windowAttached())
        SaveLastFrame();
    return GFX_windowDetach() == 1;
}

HWND gameRendererGetWindow() { return gameRendererWindow; }

bool gameRendererCloseWindow()
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    // The handle is forgotten only when the window is really gone, so a failed close can be tried
    // again.
    const bool closed = windows->deleteWindow(gameRendererWindow, gameRendererInstance);
    if (closed)
        gameRendererWindow = nullptr;
    return closed;
}

// ---- Start-up and frames --------------------------------------------------------------------------

namespace {

// "timeTable" (total task time, this frame's, accumulated distorted time, this frame's distorted
// time), "mouseInfo" and "windowInfo": the shader values the frame start keeps up to date, one
// set sorted by identifier, merged into the rendering core's global values.
struct FrameShaderValues {
    float timeTable[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mouseInfo[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float windowInfo[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The entries are tied to the arrays above once, in the constructor; afterwards only the
    // arrays are written. They hold addresses inside this object, as does the set, so it must not
    // be copied or moved.
    namedData values[3];
    std::vector<namedData*> set;

    FrameShaderValues()
    {
        Fill(values[0], "timeTable", timeTable);
        Fill(values[1], "mouseInfo", mouseInfo);
        Fill(values[2], "windowInfo", windowInfo);
        for (namedData& value : values)
            set.push_back(&value);
        GFX_namedDataSetSort(&set);
    }
    static void Fill(namedData& value, const char* name, float* data) { GFX_namedDataPointFloats(value, name, data); }
};

FrameShaderValues& FrameValues()
{
    // Built on the first call, not during static initialisation, and then kept at one address for
    // the rest of the run.
    static FrameShaderValues values;
    return values;
}

std::vector<void (*)()> gEndFrameCallbacks;
// The cursor position of the previous frame, already limited by kBelowOne; the movement in
// mouseInfo is measured from it.
float gLastMouse[2] = {0.0f, 0.0f};

// A cursor on the right or top edge reads as 0.9999999 (0x3F7FFFFE), never as 1.0.
constexpr float kBelowOne = 0.9999999f;

}  // namespace

// The rendering core comes first because the other parts are built on it; gameRendererShutdown
// goes through them in the opposite order. The view parameters are set here too, so the first
// frame already has them.
bool gameRendererStartup()
{
    Core::startup();
    gfxOptionsManager::startup();
    MeshBatcher::Startup();
    HyperspaceEffectSettings::Startup();
    gameRendererViewportChanged();
    regSetPredrawFunction(startRenderFrame);
    regSetPostdrawFunction(endRenderFrame);
    return true;
}

bool gameRendererShutdown()
{
    HyperspaceEffectSettings::Shutdown();
    MeshBatcher::Shutdown();
    gfxOptionsManager::shutdown();
    Core::shutdown();
    return true;
}

namespace {

// Lower-cases the name before making the identifier, so Param_Scene_NearClip and
// param_scene_nearclip give the same one. The cast to unsigned char is needed because tolower is
// undefined for negative values.
uint32_t ParamId(const char* name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return GFX_identGenStr(lower.c_str(), false);
}

struct ViewParams {
    uint32_t sceneNear = ParamId("Param_Scene_NearClip");
    uint32_t sceneFar = ParamId("Param_Scene_FarClip");
    uint32_t sceneFOV = ParamId("Param_Scene_BaseFOV");
    uint32_t activeNear = ParamId("Param_Active_NearClip");
    uint32_t activeFar = ParamId("Param_Active_FarClip");
    uint32_t activeFOV = ParamId("Param_Active_BaseFOV");
};

// The six identifiers are made once, on first use, so setting a parameter each frame costs no
// string work.
const ViewParams& Params()
{
    static const ViewParams params;
    return params;
}

}  // namespace

void gameRendererViewportChanged()
{
    // Without the camera tuning (tools, tests) its defaults serve.
    float nearClip = 3.0f, farClip = 900000.0f, fov = 70.0f;
    if (const CameraTuning* tuning = CameraTuning::i()) {
        nearClip = tuning->nearClip;
        farClip = tuning->farClip;
        fov = tuning->verticalFOV;
    }
    // Scene and active parameters start out equal; only the active field of view is changed
    // separately, by gameRendererSetVerticalFOV.
    const ViewParams& p = Params();
    GFX_paramSet(p.sceneNear, nearClip);
    GFX_paramSet(p.sceneFar, farClip);
    GFX_paramSet(p.sceneFOV, fov);
    GFX_paramSet(p.activeNear, nearClip);
    GFX_paramSet(p.activeFar, farClip);
    GFX_paramSet(p.activeFOV, fov);
}

// Lasts until the next gameRendererViewportChanged, which puts the tuning's angle back.
void gameRendererSetVerticalFOV(float fov) { GFX_paramSet(Params().activeFOV, fov); }

float gameRendererGetPixelWidth() { return g_windowOOW; }
float gameRendererGetPixelHeight() { return g_windowOOH; }

// Saves both matrices so that the caller may change them freely, and leaves the selected matrix
// type as it was. Each call needs a matching gameRendererEnd3D, or the two stacks keep growing.
void gameRendererStart3D()
{
    const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetType(previous);
}

void gameRendererEnd3D()
{
    // The selected type is remembered here as well, so the caller's choice survives the two pops.
    const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
    GFX_matrixSetType(previous);
}

void gameRendererRegisterEndFrameCB(void (*callback)())
{
    // Removing it first keeps a callback from running twice a frame; registering it again moves it
    // to the end of the order.
    gameRendererUnregisterEndFrameCB(callback);
    gEndFrameCallbacks.push_back(callback);
}

void gameRendererUnregisterEndFrameCB(void (*callback)())
{
    // A callback that was never registered is simply not found, and the list stays as it is.
    gEndFrameCallbacks.erase(std::remove(gEndFrameCallbacks.begin(), gEndFrameCallbacks.end(), callback),
                             gEndFrameCallbacks.end());
}

// Gives the live array of four floats, not a copy: the pointer stays valid and its contents change
// with each frame. Names are case-sensitive, and an unknown or null one gives null.
const float* gameRendererShaderValue(const char* name)
{
    FrameShaderValues& values = FrameValues();
    const std::string which(name != nullptr ? name : "");
    if (which == "timeTable")
        return values.timeTable;
    if (which == "mouseInfo")
        return values.mouseInfo;
    if (which == "windowInfo")
        return values.windowInfo;
    return nullptr;
}

void gameRendererFrameValuesUpdate()
{
    FrameShaderValues& values = FrameValues();
    const float total = taskTotalTimeElapsed();
    const float delta = taskDeltaTimeElapsed();
    // While paused the distorted time stands still, but the plain time in the first two values
    // runs on. A frame of 0.02 s at a time distortion of 0.5 and a real-time distortion of 1 adds
    // 0.01, and nothing when paused.
    const float distorted =
        Interpolator::m_realTimeDistortion * delta * (Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion);
    values.timeTable[0] = total;
    values.timeTable[1] = delta;
    values.timeTable[2] += distorted;
    values.timeTable[3] = distorted;
    const vector2 cursor = Cursor::getFramePos();
    // The movement is taken before gLastMouse is overwritten, otherwise it would come out as about
    // zero. The very first frame measures from 0, 0.
    values.mouseInfo[2] = cursor.x - gLastMouse[0];
    values.mouseInfo[3] = cursor.y - gLastMouse[1];
    gLastMouse[0] = std::min(cursor.x, kBelowOne);
    gLastMouse[1] = std::min(cursor.y, kBelowOne);
    values.mouseInfo[0] = gLastMouse[0];
    values.mouseInfo[1] = gLastMouse[1];
    values.windowInfo[0] = g_TheWindowInfo.widthF;
    values.windowInfo[1] = g_TheWindowInfo.heightF;
    values.windowInfo[2] = g_TheWindowInfo.oneOverWidth;
    values.windowInfo[3] = g_TheWindowInfo.oneOverHeight;
}

void startRenderFrame()
{
    // The values are brought up to date before they are merged into the global ones, so that
    // everything drawn in this frame sees this frame's time, cursor and window size.
    gameRendererFrameValuesUpdate();
    GFX_globalSetData(&FrameValues().set, false);
    GFX_displayStartFrame(taskTotalTimeElapsed(), taskDeltaTimeElapsed());
    GFX_displayClearTargets(7);
}

void endRenderFrame()
{
    static const uint32_t cursorPre = GFX_identGenStr("PHASE_UICursorPre", false);
    static const uint32_t cursorPost = GFX_identGenStr("PHASE_UICursorPost", false);
    // The cursor goes over the final picture; the world's sub-views are given back as they were,
    // for the frame drawing that relies on them.
    {
        const GFX_Overlay2DScope overlay;
        GFX_filterRenderPhase(cursorPre);
        Cursor::draw();
        GFX_filterRenderPhase(cursorPost);
    }
    // Ends the frame only after the cursor is drawn, so the cursor is part of it; the callbacks
    // below run when the frame is already finished.
    GFX_displayEndFrame();
    // A callback may register or unregister callbacks: walk a copy.
    const std::vector<void (*)()> callbacks = gEndFrameCallbacks;
    // Because of the copy, a callback unregistered by an earlier one still runs in this frame, and
    // one registered meanwhile first runs in the next.
    for (void (*callback)() : callbacks)
        callback();
}
