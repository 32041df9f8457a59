// The rendering core's device: the OpenGL context made on the game window, the frames presented
// in it, clearing and reading back, and the frame-rate report.
//
// The game-world renderer calls GFX_glCreate once, GFX_windowAttach when its window exists and
// GFX_windowDetach before the window goes; every other GFX_ function may be used in between (and,
// without a device, does its bookkeeping and sends nothing). Game thread only: the context is
// current on the thread that attached.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxTypes.h"

// True the first time only.
bool GFX_glCreate();
// Attaches to a window of the porting layer (HWND; the instance and the rebuild callback are
// accepted and not used). Pixel format flags: bit 0 32 colour bits, bit 1 24 depth bits, bit 2 8
// stencil bits. 1 when attached now, 0 when attached already (nothing is read again), -1 on
// failure.
int GFX_windowAttach(void* window, void* instance, unsigned pixelFormat, void* (*rebuild)(unsigned));
// 1 when detached now, 0 when nothing was attached. Finishes the frame-rate report first.
int GFX_windowDetach();
bool GFX_windowAttached();

// The GL string for the identifier (case-folded) of "vendor", "version", "renderer" or "part_ex";
// null for any other identifier and while nothing is attached.
const char* GFX_glGetStr(unsigned identifier);
// The renderer's part number (0 when none) and suffix, as found in the renderer text.
int GFX_glGetPartNumber();
// Finds the part: the first longest run of digits after a space; the suffix is what follows the
// run up to the next space (at most 31 characters). Writes nothing when there is no run.
void HELP_LocateRendererSubs(const char* renderer, int& part, char (&suffix)[32]);

// Frames. The previous frame is shown when the next one starts: the very first start swaps
// nothing, and a start after GFX_displayShowFrame does not swap again.
void GFX_displayStartFrame(float time, float frameSeconds);
void GFX_displayShowFrame();
void GFX_displayEndFrame();
void Mac_GFX_suppressBufferSwap(bool suppress);
// Whether presenting is suppressed now.
bool Mac_GFX_bufferSwapSuppressed();
float GFX_getDisplayTimer();
// Frames presented (buffers swapped) since the program started.
uint32_t GFX_displayFramesPresented();
// Whether the option "logShaderCompiles" was given at the attach.
bool HELP_LogShaderCompiles();

// Clear values go to GL directly; bit 0 clears colour, bit 1 depth, bit 2 stencil.
void GFX_displaySetClearColor(vector4 colour);
void GFX_displaySetClearDepth(float depth);
void GFX_displayClearTargets(int flags);

// Pixel kinds of a read-back.
enum displayPixel : int32_t { PIXEL_RGB = 0, PIXEL_RGBA = 1 };
// Reads the rectangle of the frame buffer as bytes, rows bottom first.
void GFX_displayGetPixels(displayRect rect, displayPixel kind, void* out);

void GFX_displaySetInfoMark(const char* text);
const char* GFX_displayGetInfoMark();

void GFX_errClear();
int GFX_errQuery(bool clear);
