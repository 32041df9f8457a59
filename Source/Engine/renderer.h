// The game renderer's window: its size and display mode, opening, showing, attaching and closing
// it, and the window dimensions the rest of the game reads through g_pWindowInfo. The frame
// bracket and the shader values come with the game-world renderer; until the GL device layer
// exists attaching the window attaches nothing. Game thread only.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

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
bool gameRendererAttachToWindow();
bool gameRendererDetachFromWindow();
bool gameRendererCloseWindow();
uint32_t gameRendererGetWidth();
uint32_t gameRendererGetHeight();
// Stores the full-screen flag and the size the window opens at (the profile's screen resolution).
void gameRendererSetDims(uint32_t width, uint32_t height, bool fullscreen);
