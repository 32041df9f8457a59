// The game renderer's window dimensions, which the rest of the game reads through g_pWindowInfo.
// So far the size and its derived values; the window and the frame bracket come with the
// game-world renderer. Game thread only.
#pragma once

#include <cstdint>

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
