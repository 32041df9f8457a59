// Viewport, device dimensions, sub-views, outputs, display parameters and VR matrices.
//
// Sub-view functions take an index into the whole sub-view list (-1: the current sub-view);
// GFX_subviewsSetCurrent and GFX_subviewsGetGlobalIndex take a position in the active list.
// Accessors given an invalid index do nothing and return -1 (0 for a mask).
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxTypes.h"

// Pass bits of a sub-view mask.
enum : int32_t {
    SUBVIEW_Final = 0x1,
    SUBVIEW_Scene = 0x2,
    SUBVIEW_Facet = 0x4,
    SUBVIEW_LeftEye = 0x10,
    SUBVIEW_RightEye = 0x20,
    SUBVIEW_Barrel = 0x100,
    SUBVIEW_Interface = 0x10000,
};

// Viewport (cached: an unchanged rectangle is not sent again unless the workspace's force flag was
// set by whoever changed the GL viewport behind the cache) and device size.
void GFX_displaySetViewport(displayRect r);
void GFX_displayGetViewport(displayRect* r);
// Width / height of the viewport (1 for a zero height), and its inverse (0 for a zero aspect).
float GFX_displayGetViewportAspect();
float GFX_displayGetViewportOOAspect();
// The scissor rectangle: an unchanged one with the test on sends nothing; otherwise it is set and
// the test switched on. Clearing switches the test off.
void GFX_displaySetScissor(displayRect r);
void GFX_displayClearScissor();
// Act only once the workspace is initialised.
void GFX_displaySetDeviceDims(int width, int height);
void GFX_displayGetDeviceDims(int& width, int& height);

// Activates, in list order, the sub-views whose mask shares a bit with `mask`; returns their
// count. A mask equal to the current one only returns the count.
int GFX_subviewsApplyMask(int mask);
int GFX_subviewsGetMask();
void GFX_subviewsSetCurrent(int position, bool force);
int GFX_subviewsGetCurrent();
int GFX_subviewsGetGlobalIndex(int position);
void GFX_subviewsSetMask(int index, int mask);
int GFX_subviewsGetMask(int index);
void GFX_subviewsSetViewport(int index, displayRect r);
void GFX_subviewsGetViewport(int index, displayRect* pixels, vector4* fractions);
void GFX_subviewsSetOutput(int index, int output);
int GFX_subviewsGetOutput(int index);
void GFX_subviewsSetFacet(int index, int facet, float offset);
int GFX_subviewsGetFacet(int index, float* offset);
// Matrix types 0 to 9: 0 model-view, 1 projection, 2 camera, 3 camera projection, 4 last camera,
// 5 last camera projection, 6 key light, 7 other light, 8 and 9 spare.
void GFX_subviewsSetMatrix(int index, int type, matrix4 m);
void GFX_subviewsGetMatrix(int index, int type, matrix4* m);

int GFX_outputsGetCount();
void GFX_outputsSetViewport(int output, displayRect r);
void GFX_outputsGetViewport(int output, displayRect* pixels, vector4* fractions);
void GFX_outputsSetCurrent(int output, bool force);

// Named float values shared by the camera, the sensors view and the renderer.
float GFX_paramGet(unsigned identifier, float fallback);
void GFX_paramSet(unsigned identifier, float value);

class DisplayParamStub {
public:
    // Receives the identifier, the stored value and the new value; returns the value to store.
    typedef float (*Callback)(unsigned identifier, float oldValue, float newValue);

    // Stores `value` under `identifier`; an existing entry with a callback lets the callback
    // choose the stored value when `call` is set.
    static void setParam(unsigned identifier, float value, bool call);
    // Registers a parameter with its callback (the workspace's start-up does this).
    static void registerParam(unsigned identifier, float value, Callback callback);

    unsigned identifier = 0;
    float value = 0.0f;
    Callback callback = nullptr;
};

// The matrix of a head-mounted display input; the identity for every identifier.
matrix4 GFX_vrGetMatrix(unsigned identifier);
