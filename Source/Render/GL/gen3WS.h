// The rendering core's one workspace, gG3WS: the display rectangles, the global shader values,
// the sub-views and outputs and the VR state. So far it holds what the camera and the interface
// need of it; the device side (context, programs, surfaces, textures) comes with the renderer.
//
// Game thread only; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxTypes.h"

// One sub-view of the device: a rectangle with the pass bits it takes part in and its matrices.
struct subviewStub {
    int32_t mask = 0;
    bool active = false;
    int32_t activePosition = -1;
    displayRect viewport{};
    // left, right, bottom, top as fractions of the device.
    float normalised[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    matrix4 matrices[10];
    int32_t facet = -1;
    float facetOffset = 0.0f;
    int32_t output = -1;

    subviewStub();
};

struct outputStub {
    displayRect viewport{};
    float normalised[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class subviewWS {
public:
    // Stereo and barrel values from the options "lawnmower" and "eyeBarrel", the display
    // parameters of the stereo view, and the facet count (option "facetCount", 1 to 24).
    void init();
    // Lays the sub-views out for the device size, the stereo value and the facet count.
    void updateViews();
    // Rebuilds the sub-view and output lists unless all four equal the last layout.
    void setupViews(int width, int height, int stereo, int facets);

    int32_t current = -1;
    int32_t passMask = 0;
    std::vector<subviewStub> views;
    std::vector<int32_t> activeList;
    int32_t currentOutput = -1;
    std::vector<outputStub> outputs;
    int32_t lastLayout[4] = {-1, -1, -1, -1};
    float stereo = 0.0f;
    float barrel = 0.0f;
    int32_t facetCount = 1;
};

class vrWS {
public:
    // With the option "vrProto" the state becomes 0; nothing else reads it.
    void init();

    int32_t state = -2;
    std::vector<unsigned char> block;
};

class gen3WS {
public:
    // The steps of the workspace's start-up that need no device: the sub-views are initialised
    // and laid out, then the VR state; the global values are sorted by identifier.
    void Init();

    bool initialised = false;
    std::vector<namedData*> globals;
    int32_t globalRevision = -1;

    displayRect device{};
    displayRect viewport{};
    bool viewportForce = false;
    float viewportAspect = 1.0f;
    float viewportOOAspect = 1.0f;

    subviewWS subviews;
    vrWS vr;
};

extern gen3WS gG3WS;

// Adds 1 and skips 0: how every revision counter of the renderer moves.
inline int32_t HELP_BumpRevision(int32_t revision)
{
    ++revision;
    return revision == 0 ? 1 : revision;
}
