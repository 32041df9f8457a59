// Render targets, render phases and the post-processing filters.
//
// The filter workspace owns every off-screen target: the multisampled scene (msaaFBO), the
// resolved scene with two depth textures that alternate from frame to frame (sceneFBO: the other
// one holds the previous frame's depth), the post-processed scene (postFBO) and the interface layer
// (uiFBO) composed over it, the shadow map and 31 temporaries at fixed fractions of the window. At
// each display frame's start it rebuilds what the settings or the window size changed. The game
// names the phases of a frame (GFX_filterRenderPhase, in this order: "PHASE_SceneIn",
// "PHASE_SceneBackPre", "PHASE_SceneBackPost", "PHASE_SceneBackSensors", "PHASE_SceneENTPre",
// "PHASE_SceneEffects", "PHASE_SceneTrails", "PHASE_SceneENTPreLens", "PHASE_SceneENTPost",
// "PHASE_SceneOut", "PHASE_UIPre", "PHASE_UIIn", "PHASE_UIOut", "PHASE_UICursorPre",
// "PHASE_UICursorPost"; cinematic overlays "PHASE_SceneUILayerIn", "PHASE_SceneUILayerOut") and the
// workspace switches targets, copies between them and, at "PHASE_SceneENTPreLens", runs the filters
// in the order god rays, motion blur, depth of field, bloom. A filter runs when its setting
// ("CFG_GodRays_FX", "CFG_MotionBlur_FX", "CFG_DoF_FX", "CFG_Bloom_FX") is above 0 and the strength
// its parameters give (GFX_filterSetParams) is above 0; strengths are -1 until the game sets them.
// The image operations themselves are the filter surfaces' programs (data:shaders).
//
// Game thread only, inside the GL context.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxFilterSteps.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"

struct texInst;

// One colour or depth buffer: a named texture or a renderbuffer.
struct BufInfo {
    texInst* texture = nullptr;
    uint32_t renderbuffer = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t widthMade = 0;
    uint32_t heightMade = 0;
    // Bound instead of the buffer when it has no GL texture.
    dynHandle fallback;

    // A 2D texture of the size and formats, zero-filled, clamped to its edges, one level; the
    // workspace's named texture of that name takes it (null: an unnamed texture). False (and
    // nothing made) on a GL error.
    bool CreateTex(const char* name, uint32_t w, uint32_t h, uint32_t internalFormat, uint32_t format,
                   uint32_t magFilter, uint32_t minFilter, const float* border);
    // A renderbuffer with multisampled storage (below 2 samples: none).
    bool CreateRB(uint32_t w, uint32_t h, uint32_t samples, uint32_t format);
    void Clear();
    void ShadowConfig();
    // The GL texture name, 0 without one.
    uint32_t glTexture() const;
};

struct FBOInfo {
    uint32_t name = 0;
    BufInfo* colour = nullptr;
    BufInfo* depth = nullptr;
    uint8_t flag = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t samples = 0;

    // A complete framebuffer of its buffers; false (and none) otherwise.
    bool Create(uint32_t w, uint32_t h, uint32_t sampleCount);
    // Attaches the depth buffer's current texture again.
    void Refresh();
    void Delete();
    bool exists() const { return name != 0; }
};

// One scheduled filter.
struct FiltInfo {
    uint32_t filter = 0;
    int kind = 0;
    uint8_t flag = 0;
    FBOInfo* source = nullptr;
    FBOInfo* destination = nullptr;
};

// A running step sequence: its current target and the temporaries its slots hold.
struct FilterWS {
    FBOInfo* current = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    int32_t slots[kStepSlots];

    explicit FilterWS(FBOInfo* start);
    void Step(const FiltStep& step);
    // Marks every temporary of the slots free.
    void ReleaseAll();
};

class gen3FiltWS {
public:
    void Init();
    void Clear();
    void Build();

    void SetCurFBO(FBOInfo* target, bool force);
    // The colour buffer of a target (null for the window).
    static BufInfo* ColourOf(FBOInfo* target);
    // A free temporary of those divisors, -1 when none.
    int ChooseTemp(int widthDivisor, int heightDivisor);

    FBOInfo* current = nullptr;
    FBOInfo* lastPhase = nullptr;

    FBOInfo msaaFBO;
    BufInfo msaaColour;
    BufInfo msaaDepth;
    int32_t depthIndex = 0;
    FBOInfo sceneFBO;
    BufInfo sceneColour;
    BufInfo sceneDepth[2];
    int32_t tempCursor = 0;
    BufInfo tempBufs[kTempTargets];
    FBOInfo tempFBOs[kTempTargets];
    uint8_t tempInUse[kTempTargets] = {};
    FBOInfo postFBO;
    BufInfo postColour;
    BufInfo postDepth;
    FBOInfo uiFBO;
    BufInfo uiColour;
    FBOInfo shadowFBO;
    BufInfo shadowDepth;
    int32_t requestedSamples = 0;
    uint32_t lastHeight = 0;
    uint32_t lastWidth = 0;

    dynHandle instances[FSURF_Count];
    float strengths[FILT_Count] = {-1.0f, -1.0f, -1.0f, -1.0f};
    FiltStep bloomSteps[kBloomSteps];
};

extern gen3FiltWS gFiltWS;

// The phase's identifier: GFX_identGenStr of its name without folding.
void GFX_filterRenderPhase(uint32_t phase);
// 0: the target of the last phase current again (the window size of the last rebuild out);
// "TARGET_ShadowMap": the shadow map (its size; false and -1, -1 without one). Other: false.
bool GFX_filterSetTarget(uint32_t target, int* width, int* height);
void GFX_filterSetParams(uint32_t filter, const std::vector<namedData*>* values);
// Copies the current target into another: colour, and depth and stencil when both have their own.
void HELP_CaptureToFBO(FBOInfo* target, bool colour, bool depth);
// One full-target pass: buffers bound to units 0, 1, ... (their fallback without a texture), the
// 2D projection of 0 to 1, the values given to the instance, a quad (the rectangle x0, y0, x1, y1;
// null: the whole target) drawn with every layer of key 0, or the draw function instead.
void HELP_DrawFromBufs(BufInfo* const* buffers, int count, dynHandle instance, const std::vector<namedData*>* values,
                       const float* rect, void (*draw)(dynHandle));
void HELP_Filter_GodRays(FiltInfo& info);
void HELP_Filter_MotionB(FiltInfo& info);
void HELP_Filter_DoF(FiltInfo& info);
void HELP_Filter_Bloom(FiltInfo& info);
void HELP_FILTER_UIScene();
// The filters of this frame at "PHASE_SceneENTPreLens", ending in postFBO (else the window).
void HELP_RunFilterChain();
