// The game renderer's window: its size and display mode, opening, showing, attaching and closing
// it, and the window dimensions the rest of the game reads. The frame bracket and the shader
// values come with the rendering core; until then attaching the window attaches no GL device.
// Game thread only.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// The game window's dimensions as the game reads them.
struct WindowInfo {
    uint32_t width;
    uint32_t height;
    uint32_t smaller;
    uint32_t larger;
    uint32_t gameRes;  // the smaller of the width and 4 x height / 3
    float widthF;
    float heightF;
    float smallerF;
    float largerF;
    float gameResF;
    float oneOverWidth;
    float oneOverHeight;
    bool fullscreen;
};
extern WindowInfo* g_pWindowInfo;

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
bool gameRendererIsFullscreen();
// Stores the full-screen flag and the size the window opens at (the profile's screen resolution).
void gameRendererSetDims(uint32_t width, uint32_t height, bool fullscreen);
void HELP_SetGameDims(uint32_t width, uint32_t height);
void HELP_CalcWindowInfo();
