// What the legacy meshes need of the view: the shader instances their STAT chunks make (compound
// state blocks and their variables), the textures of their LMIP chunks, the lights of their LITE
// chunks, vertex arrays, display lists and the drawing of triangle groups and progressive meshes.
// The meshes are read on the foundation (the simulation reads their bounds and joints); the state
// blocks install these hooks when they start and take them out when they stop. Without them a mesh
// is read for its geometry and bounds alone: its shaders get no instance, its textures' and lights'
// bytes are passed over, no vertex array is built and nothing is drawn.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/Objects/BasicMesh.h"

class CompoundStateBlock;
class CompoundStateBlockInstance;
class StateVariableInstance;
class IFF;
class IFFChunk;
class MeshInstance;
class ParentMesh;
class SimpleMesh;
class Texture;
class VaryMesh;
class vector4;

struct MeshDeviceHooks {
    // STAT: a new instance of the compound block of that name; null when there is none.
    CompoundStateBlockInstance* (*newShader)(const char* name);
    CompoundStateBlockInstance* (*copyShader)(const CompoundStateBlockInstance* shader);
    void (*deleteShader)(CompoundStateBlockInstance* shader);
    // A value by position (before 1001) or by name.
    void (*setByPosition)(CompoundStateBlockInstance* shader, int position, const void* value);
    void (*setByName)(CompoundStateBlockInstance* shader, const char* name, const void* value);
    // The block's static variables, in order.
    std::vector<std::string> (*staticVariables)(const CompoundStateBlockInstance* shader);
    // A new instance of block `name` whose variables take the values of the same positions in
    // `base`; null when there is no such block.
    CompoundStateBlockInstance* (*alternative)(const CompoundStateBlockInstance* base, const char* name);
    // Texture variables hold indices into the mesh's textures until this resolves them.
    void (*resolveTextures)(CompoundStateBlockInstance* shader, const ParentMesh& mesh);

    // What a mesh instance reads and writes of its copies.
    CompoundStateBlock* (*shaderBlock)(const CompoundStateBlockInstance* shader);
    uint32_t (*shaderMask)(const CompoundStateBlockInstance* shader);
    StateVariableInstance* (*shaderValues)(const CompoundStateBlockInstance* shader);
    // Sets the bit of the first pass of that name; false when there is none.
    bool (*activatePass)(CompoundStateBlockInstance* shader, const char* name, bool on);
    // The variable's position in the table, -1 when absent.
    int (*findVariable)(const StateVariableInstance* values, uint32_t key);
    void (*setVariableData)(StateVariableInstance* values, int position, const void* data);

    // LMIP: the chunk's texture (the reader is past the name); null when none.
    Texture* (*readTexture)(IFFChunk* chunk, const std::string& name);
    void (*releaseTexture)(Texture* texture);
    // LITE: reads the chunk's lights; 0 to go on.
    int (*readLights)(IFF* iff, IFFChunk* chunk);

    // Whether the renderer offers vertex buffer objects (else groups become display lists).
    bool (*canUseVBO)();
    // A basic mesh's groups: their vertex arrays (taking their vertices), display lists, drawing
    // with a mesh instance's shaders or with one shader, geometry alone, and release.
    void (*optimizeMesh)(BasicMesh& mesh);
    void (*displayLists)(BasicMesh& mesh);
    void (*renderMesh)(BasicMesh& mesh, const MeshInstance* instance, float alpha, const vector4& colour);
    void (*renderMeshWith)(BasicMesh& mesh, const CompoundStateBlockInstance* shader, float alpha,
                           const vector4& colour);
    void (*renderMeshSimple)(BasicMesh& mesh);
    void (*releaseMesh)(BasicMesh& mesh);
    // One group's vertex array applied (true for a display list, which needs none) and unapplied,
    // and its geometry drawn.
    bool (*applyGroup)(BasicMesh::TriGroup& group);
    void (*unapplyGroup)(BasicMesh::TriGroup& group);
    void (*drawGroup)(BasicMesh::TriGroup& group);
    // A progressive mesh's vertex array and drawing (the triangle lists are built without a device).
    void (*optimizeVary)(VaryMesh& mesh);
    void (*renderVary)(VaryMesh& mesh, const MeshInstance* instance);
    void (*releaseVary)(VaryMesh& mesh);
    bool (*twoSidedLighting)();
    // A simple mesh's vertex array (taking a copy of its vertices, which it frees), its drawing
    // (lines without indices, triangles with) and release.
    void (*optimizeSimpleMesh)(SimpleMesh& mesh);
    void (*renderSimpleMesh)(SimpleMesh& mesh);
    void (*releaseSimpleMesh)(SimpleMesh& mesh);
};

// The hooks in force: the device's, or the device-free defaults.
const MeshDeviceHooks& MeshDevice();
MeshDeviceHooks MeshDeviceDefaults();
void MeshDeviceInstall(const MeshDeviceHooks& hooks);
void MeshDeviceReset();
