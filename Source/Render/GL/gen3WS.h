// The rendering core's one workspace, gG3WS: resource heaps, the global shader values, the render
// state images, the display rectangles, sub-views and outputs, textures bound per unit, the
// definitions of the scripts and the configuration pulled from them. It exists for the whole
// process; it is initialised between an attach and a detach of the device (gfxContext.h).
//
// Game thread only; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxState.h"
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

struct texInst;
struct surfRes;
struct progRes;
struct vaoInst;

// An alias of a mesh surface, declared by a manifest's "pmx_alias" line.
struct aliasEntry : identPayload {
    surfRes* surface = nullptr;
    char argument[256] = {};
};

// The configuration values pulled from the render settings, in this order.
enum : int32_t {
    CONFIG_AntiAlias = 0,
    CONFIG_FrameSync,
    CONFIG_DepthBiasFX,
    CONFIG_DoFFX,
    CONFIG_MotionBlurFX,
    CONFIG_GodRaysFX,
    CONFIG_BloomFX,
    CONFIG_ShadowQuality,
    CONFIG_UIFX,
    CONFIG_Count,
};

class gen3WS {
public:
    gen3WS();
    // The process's end: what the workspace still holds goes with it (see gen3WS.cpp).
    ~gen3WS();
    gen3WS(const gen3WS&) = delete;
    gen3WS& operator=(const gen3WS&) = delete;

    // The workspace's start-up, once per attach: render state, built-in textures, "part_id", the
    // development manifest (base definitions), the command line's definitions, the master
    // manifest, sub-views, VR state, post-processing chain; the global values are then sorted and
    // their revision bumped. Without a device the GL steps send nothing.
    void Init();
    // The shut-down, once per detach: post-processing chain, surface instances, surfaces, aliases,
    // programs and global values go; textures and vertex arrays belong to their owners.
    void Exit();
    // Reads a manifest: "dev_config.manifest" through "macmanifest:", any other through
    // "data:shaders\". Returns 1.
    int LoadManifest(const char* name, HELP_DefProc scope);
    // Loads again the programs and surfaces whose scripts consulted a definition.
    void ResetShaders();
    // Reads the configuration values (each setting's seen value, -1 when undefined) and sets the
    // frame sync from "CFG_Frame_Sync".
    void PullState();
    // Swap interval -1 for mode 2 (1 where the driver refuses it), 0 for mode 0, else 1.
    void SetFrameSync(int mode);

    // Render state (gfxStateGL.cpp). Caching and applying run for every draw: their common case,
    // nothing to take or nothing dirty, stays inline.
    void InitState();
    void CacheState(const gen3State* state)
    {
        if (state == nullptr)
            return;
        // The same record as the last request: the requested image holds its fields already.
        if (lastRequestValid && HELP_SameRecord(*state, lastRequest))
            return;
        HELP_CacheState(requested, requested.mask, *state);
        lastRequest = *state;
        // A value that is not a number never equals itself: such a request is taken every time.
        lastRequestValid = !HELP_StateHasNaN(*state);
    }
    // Whoever changes the requested image other than through CacheState forgets the last request.
    void ForgetLastRequest() { lastRequestValid = false; }
    void ApplyState()
    {
        if (requested.mask != 0)
            ApplyDirtyState();
    }
    // Sends the dirty fields that differ from the applied image, in the order of the state bits.
    void ApplyDirtyState();
    void QueryState(gen3State* state) const;

    // Textures (gfxTexture.cpp).
    void InitTextures();
    void SetTextureUnit(int unit);
    void ClearTextureUnit(int unit);
    void ClearTextureUnits();

    // The render targets and the post-processing chain (gfxTarget.cpp): made at the start-up,
    // rebuilt where the settings or the window size changed at each display frame's start (the
    // render settings are marked seen then, a change pulls them and a change of a program setting
    // reloads the setting-dependent programs and surfaces), the window current again at its end.
    void InitFilters();
    void ExitFilters();
    void StartFilters();
    void EndFilters();
    // Binds a framebuffer for drawing or reading unless it is bound already (0: the window's back
    // buffer).
    void SelectDrawFBO(uint32_t name, bool force);
    void SelectReadFBO(uint32_t name, bool force);

    // Programs (gfxProgram.cpp): the program of a name (case-folded), made and loaded when new,
    // loaded again with `reload`; its handle. Selecting makes a program current for drawing: true
    // when a program that linked is current afterwards.
    dynHandle LoadProgram(const char* name, bool reload);
    bool SelectProgram(progRes* program);
    void ExitPrograms();
    // The program records go (their GL objects through the GL table as it stands).
    void DropPrograms();

    // Surfaces (gfxSurface.cpp): the surface resource of a name (case-folded), loaded when new or
    // again with `reload`. Selecting a surface restores the protected states of the one left and
    // saves its own; a surface without a program is not bound. Selecting an instance binds its
    // surface; whether a surface is bound.
    surfRes* LoadSurface(const char* name, bool reload);
    bool SelectSurface(surfRes* surface);
    bool SelectSurfaceInst(dynHandle instance);
    void ExitSurfaces();
    // The surface instances and surface records go, with nothing else touched.
    void DropSurfaces();

    // Vertex arrays of the heap (gfxVAO.cpp).
    vaoInst* GetVAO(dynHandle handle);
    void DestroyVAO(dynHandle& handle);

    bool initialised = false;

    progRes* currentProgram = nullptr;
    identHeap programs;
    bool allowProgramReloads = false;
    surfRes* currentSurface = nullptr;
    identHeap surfaces;
    dynHandle currentSurfaceInstance;
    dynHeap surfaceInstances;
    // The layer of the bound instance applied last, -1 for none.
    int32_t layerIndex = -1;
    // The GL program in use (0: none).
    uint32_t usedProgram = 0;
    identHeap aliases;

    char infoMark[64] = "WTRMRK-1K";

    std::vector<namedData*> globals;
    int32_t globalRevision = -1;

    // The requested image (its mask word is the dirty mask) and what OpenGL was last told.
    gen3State requested;
    gen3State applied;
    // The last record cached, whose fields the requested image holds while valid.
    gen3State lastRequest;
    bool lastRequestValid = false;

    dynHeap vertexArrays;
    identHeap textures;

    subviewWS subviews;
    vrWS vr;

    texInst* textureUnits[16] = {};
    int32_t activeUnit = 0;

    int32_t errorWord = 0;
    int32_t config[CONFIG_Count] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // This frame's interface layer was cleared (by its first set-up).
    bool uiPhase = false;
    // This frame has a scene layer for the interface to be composed over.
    bool sceneLayer = false;
    // The framebuffers bound for drawing and reading.
    uint32_t drawFBO = 0;
    uint32_t readFBO = 0;
    // True from the swap of a frame's back buffer until GFX_displayEndFrame.
    bool presented = true;

    displayRect device{};
    displayRect viewport{};
    bool viewportForce = false;
    float viewportAspect = 1.0f;
    float viewportOOAspect = 1.0f;
    displayRect scissor{};
    bool scissorOn = false;

    HELP_DefSet defs;
    float displayTimer = 0.0f;
};

extern gen3WS gG3WS;
