// The legacy meshes' device: their shader instances over the state block manager's compound
// blocks, their vertex arrays and display lists, and the drawing of their triangle groups pass by
// pass through the renderer table (MeshDevice.h). Installed when the state block manager starts,
// taken out when it stops.
#pragma once

#include <cstdint>

class BasicMesh;
class CompoundStateBlock;
class StateVariableInstance;
class vector4;

void MeshShadersInstall();
void MeshShadersReset();

// The basic mesh's group passes as the mesh batcher and direct drawing run them: apply the group's
// vertex array (nothing for a display list), draw its geometry, unapply.
bool MeshGroupApply(BasicMesh& mesh, uint32_t group);
void MeshGroupUnapply(BasicMesh& mesh, uint32_t group);
void MeshGroupRenderSimple(BasicMesh& mesh, uint32_t group);
// One group through the passes of `block` whose bits are set in `mask`.
void MeshGroupRender(BasicMesh& mesh, uint32_t group, CompoundStateBlock& block, uint32_t mask, float alpha,
                     const StateVariableInstance* variables);
