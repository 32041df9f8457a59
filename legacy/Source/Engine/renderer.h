// The legacy game renderer: the renderer library "GL" loaded through the platform's library table
// (which fills the function table `gl`), its first device, the game window and the renderer's
// attach to it, the render-object managers started in a fixed order, the viewport record, and the
// brackets around every frame and every 3D pass. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class Camera;

// The clip distances, field of view and aspect of the view, and the projections of the 3D pass
// under way: the one in force before it (put back at its end) and the one it draws with.
struct ViewportState {
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float verticalFOV = 0.0f;
    float aspect = 0.0f;
    matrix4 savedProjection = matrix4::ident;
    matrix4 projection = matrix4::ident;
};

extern ViewportState* g_pViewportState;

// 1024 x 768 x 32 until the options or the profile set them.
extern int32_t g_windowWidth;
extern int32_t g_windowHeight;
extern int32_t g_windowDepth;
// 0 for a full-screen window (the default), 1 for a normal one.
extern uint8_t g_fullscreen;

// The options "w", "h" and "d"; "fullscreen" (g_fullscreen 0) or "windowed" (1); error boxes
// silenced in full screen, in a window only with "silentErrors"; the textures' game resolution.
void gameRendererCommandLineSetup();
// The smaller of the width and 4/3 of the height (the textures' game resolution).
int32_t gameRendererGameResolution(int32_t width, int32_t height);

// Loads "GL" with `libraryId` (the application passes 3) and selects its first device, freeing a
// library loaded before. False, with no library left loaded, when the load or selection fails.
bool gameRendererLoad(unsigned int libraryId);
// Frees the library; false when none is loaded or the platform refuses the handle.
bool gameRendererClose();
// The loaded library's handle, null when none.
void* gameRendererLibrary();

// Creates the game window (class name, title) at the stored size, depth and display mode.
bool gameRendererOpenWindow(const HINSTANCE& instance, const char* className, const char* title);
HWND gameRendererGetWindow();
// Forgets the window (its owner has deleted it).
void gameRendererForgetWindow();
// The renderer's attach to the game window (colour, depth and stencil); false without a library.
bool gameRendererAttachToWindow();
bool gameRendererDetachFromWindow();

// The application's first "Game Renderer" entry: the core and its texture defaults, the graphics
// options, the vertex and (unless "-fragment_program=0") fragment programs, the generated textures,
// the mesh batcher, the render textures, the hyperspace window's tuning, the shadows, the viewport
// record, the region tree's frame hooks and the textures' game resolution. Shut-down in reverse.
bool gameRendererStartup();
bool gameRendererShutdown();

// The camera tuning's clip distances and field of view, the window's aspect.
void gameRendererViewportChanged();
// 1 when the previous field of view was not zero, else 0.
int gameRendererSetVerticalFOV(float fov);

// Projection saved (and, with a camera, replaced by the camera's), the model-view pushed; End3D
// puts both back.
void gameRendererStart3D(const Camera* camera);
void gameRendererEnd3D();

// Each stores its value only when the option ("w", "h") was not given.
void gameRendererSetWidth(unsigned int width);
void gameRendererSetHeight(unsigned int height);
uint32_t gameRendererGetWidth();
uint32_t gameRendererGetHeight();
float gameRendererGetPixelWidth();
float gameRendererGetPixelHeight();
bool macGameRendererIsFullscreen();

// Functions called at every frame end, the one registered last first. Registering one already
// there changes nothing.
void gameRendererRegisterEndFrameCB(void (*callback)());
void gameRendererUnregisterEndFrameCB(void (*callback)());
// Resolution-change callbacks, kept for the code that registers and calls them.
void gameRendererRegisterUpdateResolutionCB(void (*callback)());
void gameRendererUnregisterUpdateResolutionCB(void (*callback)());

// The region tree's frame hooks: the start opens 2D drawing and the renderer's frame and clears
// colour and depth (and stencil when there is one) and the statistics; the end draws the cursor,
// ends the renderer's frame, runs the end-frame callbacks and closes 2D drawing.
void startRenderFrame();
void endRenderFrame();
