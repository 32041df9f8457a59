// Surfaces: the renderer's materials, ".surf" scripts under "data:shaders\gl_surf\". A script
// declares the surface's parameters (values each user may set for itself: "local float4 tint 1 1 1
// 1", "local tex diffuse default_white"), surface flags ("sort alpha|scissor", "deathscissor",
// "notextures"), the render states it protects ("protect" and state words: saved when the surface
// is bound, put back when it is left) and its layers ("layer [key]", then "program NAME", state
// words, constants ("local") and aliases ("alias parameter uniform") that feed the program).
//
// A surface instance is one user's copy of the parameter values, named by a handle of the
// workspace's instance heap. Drawing binds an instance and walks the layers of a key:
//
//     if (GFX_surfInstanceBind(instance))
//         for (int i = GFX_surfInstanceNextLayer(0, key); i != -1; i = GFX_surfInstanceNextLayer(i, key))
//             draw();
//
// A surface none of whose layers names a program has the flags 256 and cannot be bound. Surfaces
// live until the workspace shuts down; a reload rebuilds one in place (instances keep their values).
// Unknown surfaces, instances and aliases give invalid handles or do nothing. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTypes.h"

class HELP_Spool;
struct progRes;

enum : uint32_t {
    SURF_AlphaSort = 1,
    SURF_ScissorSort = 2,
    SURF_NoTextures = 256,
    SURF_DeathScissor = 512,
};

struct surfLayer {
    gen3State state;
    progRes* program = nullptr;  // the workspace's, not owned
    // Constants (index -1, own value) and aliases (index: the position of a surface parameter),
    // sorted by identifier.
    std::vector<namedData*> values;
    uint32_t key = 0;
};

struct surfRes : identPayload {
    char path[350] = {};
    bool hasProgram = false;
    int32_t consulted = 0;
    uint32_t flags = 0;
    // The states saved while bound: the mask names them, the values are filled at bind time.
    gen3State protectedState;
    std::vector<namedData*> params;
    std::vector<surfLayer*> layers;

    ~surfRes();
    // Reads the script; what keeps it from drawing (no program, a program that does not load, a
    // line it cannot use) is told once per file and kind, naming the script.
    bool Load();
    void Clear();

private:
    void TellFaults(const HELP_Spool& spool, const std::string& misread) const;
};

// A texture value holds two texture handles: the one a user gave and the surface's default it
// falls back on when the first is invalid.
constexpr int32_t kSurfTextureBytes = 16;

dynHandle GFX_surfLoad(const char* name, bool reload);
// Drops the bound instance and binds the surface (an invalid handle unbinds); whether a surface
// with a program is bound.
bool GFX_surfBind(dynHandle surface);
// The alias's argument text goes into `name` (at most size - 1 characters).
dynHandle GFX_surfAliasResolve(uint32_t identifier, char* name, size_t size = 256);

surfRes* GFX_surfGet(dynHandle surface);
