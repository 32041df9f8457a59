/*
 * Takes the game's rendering from command-line settings to finished frames and back down again.
 * Its globals carry the state between calls: gameRendererCommandLineSetup sets size, depth and
 * mode, gameRendererLoad fills the gl table, gameRendererOpenWindow stores the window, and
 * gameRendererAttachToWindow joins the two. gameRendererStartup must follow the attach; it hands
 * startRenderFrame and endRenderFrame to the region code as its draw hooks. Around a 3D pass,
 * gameRendererStart3D and gameRendererEnd3D switch the projection through the shared viewport
 * record.
 */
#include "Source/Engine/renderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "src/Shared/Cross/Debug/Debug.h"

int32_t g_windowWidth = 1024;
int32_t g_windowHeight = 768;
int32_t g_windowDepth = 32;
uint8_t g_fullscreen = 0;

namespace {

// The one viewport record. Outside code reaches it through g_pViewportState, which stays null
// until gameRendererStartup has filled the clips and the aspect.
ViewportState gViewportState;
void* gLibrary = nullptr;
HINSTANCE gInstance = nullptr;
HWND gWindow = nullptr;
std::vector<void (*)()> gEndFrameCallbacks;
std::vector<void (*)()> gUpdateResolutionCallbacks;

// The renderer's feature number of a stencil buffer.
constexpr BooleanCap kStencilBufferCap = 75;
// Colour and depth; and stencil.
constexpr unsigned int kClearColourDepth = 0x3, kClearStencil = 0x4;
// What the attach asks of the window: colour, depth and stencil buffers.
constexpr unsigned int kAttachBuffers = 0x7;

// The camera tuning's near clip, far clip and vertical field of view (data:ui/camera.lua); the
// tuning's own defaults before it is read.
void CameraTuningClips(float& nearClip, float& farClip, float& verticalFOV)
{
    // Built once and kept, so the pointer below is never null and a call made before the tuning
    // exists gets its initial values.
    static const CameraTuning defaults;
    const CameraTuning* tuning = CameraTuning::i() != nullptr ? CameraTuning::i() : &defaults;
    nearClip = tuning->nearClip;
    farClip = tuning->farClip;
    verticalFOV = tuning->verticalFOV;
}

// The projection the camera's last update() built.
const matrix4* CameraProjection(const Camera* camera) { return &camera->getProjectionMatrix(); }

SharedLibraryInterface* Libraries()
{
    NamedInterface* registry = NamedInterface::i();
    return registry != nullptr ? static_cast<SharedLibraryInterface*>(registry->interfaceGet("SharedLibrary"))
                               : nullptr;
}

// Drops the handle whatever the platform answers, unlike gameRendererClose, which keeps it when
// the free is refused so that the call can be repeated.
void FreeLibrary(SharedLibraryInterface* libraries)
{
    if (gLibrary != nullptr && libraries != nullptr)
        libraries->freeSharedLibrary(gLibrary);
    gLibrary = nullptr;
}

// The programs the managers hold by name, in their numbers' order ("none" when none loaded).
template <class Programs>
std::string LoadedNames(const Programs& programs)
{
    std::string names;
    for (const auto& entry : programs) {
        // A slot may be empty or hold a program without a handle; both are passed over. Slots
        // holding "a", nothing and "b" give "a, b".
        if (entry.second == nullptr || entry.second->handle() == 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += entry.second->name();
    }
    return names.empty() ? std::string("none") : names;
}

}  // namespace

ViewportState* g_pViewportState = nullptr;

// Multiplies before dividing, because 4 / 3 on its own would be 1 in whole numbers. 1920 x 1080
// gives min(1920, 1440) = 1440; 1280 x 1024 gives min(1280, 1365) = 1280.
int32_t gameRendererGameResolution(int32_t width, int32_t height) { return std::min(width, height * 4 / 3); }

void gameRendererCommandLineSetup()
{
    int value = 0;
    if (CmdLine::Get("w", value))
        g_windowWidth = value;
    if (CmdLine::Get("h", value))
        g_windowHeight = value;
    if (CmdLine::Get("d", value))
        g_windowDepth = value;
    if (CmdLine::Exist("fullscreen"))
        g_fullscreen = 0;
    // Tested after "fullscreen", so "windowed" wins when both are given. The error-box choice
    // below reads the outcome and has to stay after both tests.
    if (CmdLine::Exist("windowed"))
        g_fullscreen = 1;
    // A box over a full-screen game could not be answered; in a window it can unless told otherwise.
    dbSilentErrors(g_fullscreen == 0 || CmdLine::Exist("silentErrors"));
    TextureProxy::SetGameRes(gameRendererGameResolution(g_windowWidth, g_windowHeight));
}

bool gameRendererLoad(unsigned int libraryId)
{
    SharedLibraryInterface* libraries = Libraries();
    if (libraries == nullptr)
        return false;
    // The old library goes first, since both loads share the one gl table and the one handle.
    if (gLibrary != nullptr)
        FreeLibrary(libraries);
    GL_RegisterLibrary();
    gLibrary = libraries->loadAndSetupSharedLibrary("GL", &gl, libraryId);
    if (gLibrary == nullptr)
        return false;
    // Read only after the load, which fills the table.
    RndDeviceList* devices = gl.enumerateDevices != nullptr ? gl.enumerateDevices() : nullptr;
    if (devices != nullptr && !devices->empty()) {
        if (gl.selectDevice(devices->front().id))
            return true;
        // This call goes through the gl table, so it has to run before FreeLibrary gives up the
        // library behind it. An empty device list skips it and goes straight to the free.
        gl.freeDevice();
    }
    FreeLibrary(libraries);
    return false;
}

bool gameRendererClose()
{
    SharedLibraryInterface* libraries = Libraries();
    if (gLibrary == nullptr || libraries == nullptr || !libraries->freeSharedLibrary(gLibrary))
        return false;
    gLibrary = nullptr;
    return true;
}

void* gameRendererLibrary() { return gLibrary; }

bool gameRendererOpenWindow(const HINSTANCE& instance, const char* className, const char* title)
{
    // Kept because gameRendererAttachToWindow hands it to the renderer together with the window.
    gInstance = instance;
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    return windows->createWindow(gWindow, gInstance, title, className, g_windowWidth, g_windowHeight, g_windowDepth,
                                 g_fullscreen == 0);
}

HWND gameRendererGetWindow() { return gWindow; }

void gameRendererForgetWindow() { gWindow = nullptr; }

bool gameRendererAttachToWindow()
{
    // The gl entries come from the library, so there is nothing to call without one. The window
    // must be open by now as well: gWindow is passed on untested.
    if (gLibrary == nullptr)
        return false;
    const uintptr_t window = reinterpret_cast<uintptr_t>(gWindow);
    const uintptr_t instance = reinterpret_cast<uintptr_t>(gInstance);
    return gl.attachToWindow(window, instance, kAttachBuffers);
}

bool gameRendererDetachFromWindow()
{
    if (gLibrary == nullptr)
        return false;
    return gl.detachFromWindow();
}

bool gameRendererStartup()
{
    Core::startup();
    Core::setTable(&gl);
    // FXGL holds the address of gl and not a copy, so it sees the table as gameRendererLoad last
    // filled it.
    FXGL::m_gl = &gl;
    Core::setDefaultTextureFilter(linearMipmapLinearFilter, linearFilter);
    Core::setDefaultAnisotropy(4);

    gfxOptionsManager::startup(&gl);

    // The programs need the attached renderer's features: they load here, after the attach.
    VertexProgramManager::startup();
    VertexProgramManager::instance()->initialize(&gl);
    dbTracefAux("Game Renderer: vertex programs: %s",
                LoadedNames(VertexProgramManager::instance()->programs()).c_str());
    // gameRendererShutdown asks the same question again. The answer must not change in between, or
    // the manager would be left running or shut down without having been started.
    if (rglFragmentProgramsWanted()) {
        FragmentProgramManager::startup();
        FragmentProgramManager::instance()->initialize(&gl);
        dbTracefAux("Game Renderer: fragment programs: %s",
                    LoadedNames(FragmentProgramManager::instance()->programs()).c_str());
    }

    MiscTextureManager::startup();
    MiscTextureManager::m_instance->initialize(&gl);
    MeshBatcher::Startup();
    MeshBatcher::Instance()->AttachGL(&gl);
    RenderTextureManager::startup();
    RenderTextureManager::initialize(&gl);

    HyperspaceEffectSettings::Startup();
    ShadowManager::startup();

    // Fills the record before its address is published on the next line, so a reader going through
    // the pointer does not meet the zeros it starts with.
    gameRendererViewportChanged();
    g_pViewportState = &gViewportState;

    regSetPredrawFunction(startRenderFrame);
    regSetPostdrawFunction(endRenderFrame);

    // Worked out again because gameRendererSetWidth and gameRendererSetHeight may have changed the
    // size since the command line was read.
    TextureProxy::SetGameRes(gameRendererGameResolution(g_windowWidth, g_windowHeight));
    return true;
}

bool gameRendererShutdown()
{
    ShadowManager::shutdown();
    HyperspaceEffectSettings::Shutdown();
    RenderTextureManager::shutdown();
    MeshBatcher::Shutdown();
    MiscTextureManager::shutdown();
    if (rglFragmentProgramsWanted())
        FragmentProgramManager::shutdown();
    VertexProgramManager::shutdown();
    gfxOptionsManager::shutdown();
    Core::shutdown();
    return true;
}

void gameRendererViewportChanged()
{
    // Overwrites a field of view set earlier through gameRendererSetVerticalFOV.
    CameraTuningClips(gViewportState.nearClip, gViewportState.farClip, gViewportState.verticalFOV);
    WindowInterface* windows = WindowInterface::i();
    // An aspect of 0 means there was no window interface to ask.
    gViewportState.aspect = windows != nullptr ? windows->getAspect() : 0.0f;
}

// Changes the record only: no projection is rebuilt here, and the value lasts until the next
// gameRendererViewportChanged.
int gameRendererSetVerticalFOV(float fov)
{
    const bool had = gViewportState.verticalFOV != 0.0f;
    gViewportState.verticalFOV = fov;
    return had ? 1 : 0;
}

void gameRendererStart3D(const Camera* camera)
{
    gl.setMatrixMode(projectionMatrix);
    // There is a single saved slot and no stack, so 3D passes must not nest: a second start would
    // overwrite the projection the first one has to put back.
    gl.getMatrix(gViewportState.savedProjection);
    if (const matrix4* cameraProjection = camera != nullptr ? CameraProjection(camera) : nullptr)
        gl.setMatrix(*cameraProjection);
    // Read back from the renderer, so the record holds what is really in force; without a camera
    // that equals the saved projection.
    gl.getMatrix(gViewportState.projection);
    gl.setMatrixMode(modelviewMatrix);
    gl.pushMatrix();
}

void gameRendererEnd3D()
{
    // The projection is written back from the record, while the model-view is popped. Pushes made
    // during the pass must be balanced by its end, or the pop restores the wrong matrix.
    // Model-view mode is left selected, as after the start.
    gl.setMatrixMode(projectionMatrix);
    gl.setMatrix(gViewportState.savedProjection);
    gl.setMatrixMode(modelviewMatrix);
    gl.popMatrix();
}

void gameRendererSetWidth(unsigned int width)
{
    // The new size reaches only code that reads it later: an open window is not resized here, nor
    // is the textures' resolution recomputed.
    if (!CmdLine::Exist("w"))
        g_windowWidth = static_cast<int32_t>(width);
}

void gameRendererSetHeight(unsigned int height)
{
    if (!CmdLine::Exist("h"))
        g_windowHeight = static_cast<int32_t>(height);
}

uint32_t gameRendererGetWidth() { return static_cast<uint32_t>(g_windowWidth); }
uint32_t gameRendererGetHeight() { return static_cast<uint32_t>(g_windowHeight); }
// The share of the width one pixel takes: at 1024 it is 1 / 1024, about 0.00098.
float gameRendererGetPixelWidth() { return 1.0f / static_cast<float>(g_windowWidth); }
float gameRendererGetPixelHeight() { return 1.0f / static_cast<float>(g_windowHeight); }
bool macGameRendererIsFullscreen() { return g_fullscreen == 0; }

void gameRendererRegisterEndFrameCB(void (*callback)())
{
    // Refusing repeats means a function runs once per frame and a single unregister removes it.
    if (callback != nullptr && std::find(gEndFrameCallbacks.begin(), gEndFrameCallbacks.end(), callback) ==
                                   gEndFrameCallbacks.end())
        gEndFrameCallbacks.push_back(callback);
}

void gameRendererUnregisterEndFrameCB(void (*callback)())
{
    // For a function that is not in the list, remove returns the end and the erase does nothing.
    gEndFrameCallbacks.erase(std::remove(gEndFrameCallbacks.begin(), gEndFrameCallbacks.end(), callback),
                             gEndFrameCallbacks.end());
}

void gameRendererRegisterUpdateResolutionCB(void (*callback)())
{
    if (callback != nullptr && std::find(gUpdateResolutionCallbacks.begin(), gUpdateResolutionCallbacks.end(),
                                         callback) == gUpdateResolutionCallbacks.end())
        gUpdateResolutionCallbacks.push_back(callback);
}

void gameRendererUnregisterUpdateResolutionCB(void (*callback)())
{
    gUpdateResolutionCallbacks.erase(
        std::remove(gUpdateResolutionCallbacks.begin(), gUpdateResolutionCallbacks.end(), callback),
        gUpdateResolutionCallbacks.end());
}

void startRenderFrame()
{
    // 2D drawing opens before the renderer's frame and closes after it in endRenderFrame, so the
    // two brackets nest.
    Draw::getInstance()->begin2D(nullptr);
    gl.beginFrame();
    // With a stencil buffer the mask is 0x3 | 0x4 = 0x7, otherwise 0x3.
    gl.clearBuffers(gl.canUse(kStencilBufferCap, false) ? kClearColourDepth | kClearStencil : kClearColourDepth);
    gl.clearAllStats();
}

void endRenderFrame()
{
    // Drawn last and still inside the frame, so the cursor lies over what the regions drew.
    if (g_pCursor != nullptr)
        g_pCursor->draw();
    gl.endFrame();
    // The newest first; a callback may unregister itself, so the list is walked by a copy.
    const std::vector<void (*)()> callbacks = gEndFrameCallbacks;
    // Registered as A, B, C, they run C, B, A. A callback removed by an earlier one still runs
    // this time, and one added now waits for the next frame.
    for (auto callback = callbacks.rbegin(); callback != callbacks.rend(); ++callback)
        (*callback)();
    Draw::getInstance()->end2D();
}
