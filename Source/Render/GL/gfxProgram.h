// GLSL programs. A program resource is one GL program described by a ".prog" script under
// "data:shaders\gl_prog\": its shader sources ("add vert_script|frag_script|geo_script FILE",
// "add vert_text|frag_text|geo_text TEXT"), then "compile", then what feeds it: the vertex
// attributes it reads ("input pos uv0 ..." and a ring size), the matrices of the matrix stacks it
// receives ("matrix modelview u_mv"), the global values ("global timeTable [uniform]") and its own
// uniforms with defaults ("local float4 tint 1 1 1 1", "local tex diffuse 0": a sampler on unit 0).
//
// Attribute locations are fixed by the shaders themselves (layout(location = N), gfxVertex.h);
// programs never bind attributes by name. Matrices are uploaded untransposed.
//
// Programs are made by name (manifests' "load program" lines, surface layers) and live in the
// workspace's program heap until it shuts down; a reload rebuilds one in place under its handle.
// A program is made current only through a surface layer (gfxSurface.h). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxTypes.h"

struct progMatrixBind {
    int32_t location = -1;
    matrixType kind = MATRIX_ModelView;
    revMark mark = -1;
};

struct progGlobal {
    namedData* value = nullptr;  // the workspace's, not owned
    int32_t location = -1;
    int32_t serial = -1;
};

// A uniform of the program with its current value; a texture local holds one texture handle and
// keeps its texture unit in `location`.
struct progLocal : namedData {
    int32_t location = -1;
    unsigned char buffer[16] = {};
};

struct vaoRing {
    int32_t count = 8;
    int32_t current = 0;
    std::vector<vaoInst*> objects;
};

constexpr int kProgMatrixBinds = 6;
constexpr int kProgRingMax = 32;

struct progRes : identPayload {
    char path[350] = {};
    bool loaded = false;
    // Conditions of the last load's script that consulted a setting: the shader reset reloads the
    // program when above 0.
    int32_t consulted = 0;
    float reloadPeriod = -1.0f;
    float nextReload = -1.0f;
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    uint32_t geometryShader = 0;
    uint32_t program = 0;
    vaoRing fatRing;
    vaoRing rawRing;
    uint32_t attributeMask = 0;
    progMatrixBind matrices[kProgMatrixBinds];
    int32_t matrixCount = 0;
    std::vector<progGlobal> globals;
    int32_t globalsSeen = -1;
    std::vector<progLocal*> locals;

    ~progRes();
    // Reads the script and builds the program (see gfxProgram.cpp); whether it linked.
    bool Load();
    void UpdateMatrixBinds();
    void UpdateGlobalBinds();
    // Merges the sorted parameters into the sorted locals; a parameter with an index of 0 or more
    // stands for that entry of the instance values.
    void UpdateLocalBinds(const std::vector<namedData*>* params, const std::vector<namedData*>* instanceValues);
    vaoInst* CycleDynFatVAO();
    vaoInst* CycleDynRawVAO();
    vaoInst* CurDynRawVAO();
    void UpdateAutoLoad();
    // The local of that identifier, or null.
    const progLocal* FindLocal(uint32_t identifier) const;

    // Empties the GL objects, rings, globals, locals and matrix bindings.
    void Release();
};

// The program of that name (case-folded identifier), made and loaded when new, loaded again with
// `reload`; its handle (also when the load failed).
dynHandle GFX_progLoad(const char* name, bool reload);
// The program a handle finds, or null.
progRes* GFX_progGet(dynHandle handle);
