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

// Silences error boxes in full screen, else exactly when "silentErrors" is given.
void gameRendererCommandLineSetup();
// Chooses the window's size, place and display mode and has the window manager create it.
bool gameRendererOpenWindow(const HINSTANCE& instance, const char* title, const char* className);
bool gameRendererShowWindow(bool show);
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

// The application start-up list's first "Game Renderer" entry: the graphics options and the
// frame task, which draws a frame per pass of the main loop between the two frame hooks.
bool gameRendererStartup();
bool gameRendererShutdown();
// The application's start-up and shut-down of the game-world renderer: the scene lights.
bool gameRenderStartupApp();
bool gameRenderShutdownApp();
// The ship drawing pass: clears the mesh batcher's statistics and draws the viewer's render list
// (nothing without a game) with the current sub-view's camera.
void renderShips();
// The frame hooks: the start keeps the shader values "timeTable" and "windowInfo" up to date,
// starts the display frame (which presents the previous one) and clears colour, depth and
// stencil; the end ends the display frame.
void startRenderFrame();
// A game's drawn frame before the world is drawn: the objects' drawing interpolation, the game
// camera, the distances to it and the camera's sub-views (PreCamera); the render lists and the
// joints of the objects drawn (PostCamera).
void gameRender3D_OPF_PreCamera(Camera* camera);
void gameRender3D_OPF_PostCamera();
void endRenderFrame();
