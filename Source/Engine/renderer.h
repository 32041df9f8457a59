// The game renderer's window: its size and display mode, opening, showing, attaching the rendering
// core's OpenGL device to it and closing it, and the window dimensions the rest of the game reads
// through g_pWindowInfo. Game thread only.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class Camera;

struct WindowInfo {
    uint32_t width;
    uint32_t height;
    uint32_t smallerSide;
    uint32_t largerSide;
    // The smaller of the width and 4 * height / 3 (integer division).
    uint32_t gameResolution;
    float widthF;
    float heightF;
    float smallerSideF;
    float largerSideF;
    float gameResolutionF;
    // The size of one pixel in screen units.
    float oneOverWidth;
    float oneOverHeight;
    bool fullscreen;
};

extern WindowInfo g_TheWindowInfo;
extern WindowInfo* g_pWindowInfo;

// 1024 x 768 until something sets them.
extern uint32_t g_windowWidth;
extern uint32_t g_windowHeight;
extern float g_windowOOW;
extern float g_windowOOH;
extern bool g_fullscreen;
extern bool g_windowDefault;

// Stores the window size (and the rendering core's device size) and refreshes g_TheWindowInfo.
void HELP_SetGameDims(unsigned width, unsigned height);
// Fills g_TheWindowInfo from the stored size; a zero side changes nothing.
void HELP_CalcWindowInfo();

struct WindowPlacement {
    int x, y, width, height;
};
// Where the window opens and at which size, over the rendering core's display list: the stored size
// or the display's (at most 1920 x 1080), the best display mode of at least min(1024, width) x min(720, height), else of at least
// 320 x 240 ("forceResolution": the stored size), centred on the display plus its usable area's
// origin unless "x" and "y" place it, kept inside the usable area when windowed (unless
// "freeWindow"), the display's origin in full screen.
WindowPlacement gameRendererPlaceWindow(LONG borderRight, LONG borderBottom);

// Start-up entry "Renderer": the GL device workspace. Its shut-down does nothing.
bool gameRendererLoad(unsigned flags);
bool gameRendererClose();

// Silences error boxes in full screen, else exactly when "silentErrors" is given.
void gameRendererCommandLineSetup();
// Chooses the window's size, place and display mode and has the window manager create it.
bool gameRendererOpenWindow(const HINSTANCE& instance, const char* title, const char* className);
bool gameRendererShowWindow(bool show);
// Resizes the window (the last argument has no effect). Refused by the window manager: false and
// nothing changes. Accepted: the full-screen flag and size are stored and no frame is shown until
// the rendering core has rebuilt its targets.
bool gameRendererResize(int width, int height, bool fullscreen, int unused);
// The attach's rebuild callback: the current window.
void* gameRendererRebuildWindow(unsigned);
// Attaches the rendering core to the window (a 3.3 core context). Without usable OpenGL: the
// alert "Unsupported_GL" (none under "silentErrors") and false.
bool gameRendererAttachToWindow();
// Detaches before the window goes; true when the core was attached. With "-saveLastFrame=FILE"
// the window's last frame is written there as a PNG first.
bool gameRendererDetachFromWindow();
HWND gameRendererGetWindow();
bool gameRendererCloseWindow();
uint32_t gameRendererGetWidth();
uint32_t gameRendererGetHeight();
// Stores the full-screen flag and the size the window opens at (the profile's screen resolution).
void gameRendererSetDims(uint32_t width, uint32_t height, bool fullscreen);

// The application start-up list's first "Game Renderer" entry: the core, the graphics options, the
// mesh batcher and the hyperspace window's tuning; the view parameters; the region tree's frame
// hooks (startRenderFrame, endRenderFrame).
bool gameRendererStartup();
bool gameRendererShutdown();
// The camera tuning's near and far clip and vertical field of view into the rendering core's scene
// and active view parameters; the active field of view alone.
void gameRendererViewportChanged();
void gameRendererSetVerticalFOV(float fov);
// 1 / width and 1 / height: one pixel as a fraction of the window.
float gameRendererGetPixelWidth();
float gameRendererGetPixelHeight();
// Push (End3D: pop) the projection, then the model-view stack.
void gameRendererStart3D();
void gameRendererEnd3D();
// End-frame callbacks, called in order after each frame is finished and before it is shown.
// Registering one already there moves it last.
void gameRendererRegisterEndFrameCB(void (*callback)());
void gameRendererUnregisterEndFrameCB(void (*callback)());
// The four floats of the frame shader value "timeTable", "mouseInfo" or "windowInfo"; null for
// another name.
const float* gameRendererShaderValue(const char* name);
// The frame start's update of the three values: times (the distorted ones stand still while the
// interpolator is paused), the cursor (each coordinate at most 0.9999999; the change is this
// frame's position less the last stored one) and the window.
void gameRendererFrameValuesUpdate();
// The frame hooks: the start updates and publishes the shader values, starts the display frame
// (which presents the previous one) and clears colour, depth and stencil; the end draws the cursor
// between "PHASE_UICursorPre" and "PHASE_UICursorPost" in a (0, 1, 0, 1) projection, ends the
// display frame and runs the end-frame callbacks.
void startRenderFrame();
void endRenderFrame();
