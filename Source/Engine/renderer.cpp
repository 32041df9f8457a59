#include "Source/Engine/renderer.h"

#include "Source/Render/GL/gfxDisplay.h"

uint32_t g_windowWidth = 1024;
uint32_t g_windowHeight = 768;
float g_windowOOW = 1.0f / 1024.0f;
float g_windowOOH = 1.0f / 768.0f;
bool g_fullscreen = true;
bool g_windowDefault = false;

WindowInfo g_TheWindowInfo = {};
WindowInfo* g_pWindowInfo = &g_TheWindowInfo;

void HELP_SetGameDims(unsigned width, unsigned height)
{
    g_windowDefault = true;
    g_windowWidth = width;
    g_windowHeight = height;
    g_windowOOW = width != 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    g_windowOOH = height != 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    GFX_displaySetDeviceDims(static_cast<int>(width), static_cast<int>(height));
    HELP_CalcWindowInfo();
}

void HELP_CalcWindowInfo()
{
    if (g_windowWidth == 0 || g_windowHeight == 0)
        return;
    WindowInfo& w = g_TheWindowInfo;
    w.width = g_windowWidth;
    w.height = g_windowHeight;
    w.smallerSide = w.width < w.height ? w.width : w.height;
    w.largerSide = w.width < w.height ? w.height : w.width;
    const uint32_t fourThirds = 4 * w.height / 3;
    w.gameResolution = w.width < fourThirds ? w.width : fourThirds;
    w.widthF = static_cast<float>(w.width);
    w.heightF = static_cast<float>(w.height);
    w.smallerSideF = static_cast<float>(w.smallerSide);
    w.largerSideF = static_cast<float>(w.largerSide);
    w.gameResolutionF = static_cast<float>(w.gameResolution);
    w.oneOverWidth = g_windowOOW;
    w.oneOverHeight = g_windowOOH;
    w.fullscreen = g_fullscreen;
}
