/*
 * Supplies the mesh device with hooks that load, prepare, draw and release meshes through shader
 * state blocks. A triangle group's geometry moves from plain vertices to a vertex array and, if
 * display lists are made, on to a compiled list that replaces the array. Drawing a group applies
 * the array unless there is a list, then for each chosen pass sets the variables, executes the
 * state, draws and executes the inverse state. An override block held by the state block manager
 * takes the place of the basic meshes' own shaders. The renderer table is reached through the
 * global Core::m_gl.
 */
#include "legacy/Source/Render/Objects/StateBlock/MeshShaders.h"

#include <cmath>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "Source/Render/Objects/VertexArray.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace {

// Equals 1/255, rounded. MeshGroupRender skips its passes below this alpha.
constexpr float kLeastAlpha = 0.003921569f;

// Keeps the variable commands of one pass.
class PassFilter : public ExecuteVarFilter {
public:
    explicit PassFilter(const StateCommandBlock* pass) : m_pass(pass) {}
    bool TestVariable(const StateVariableInstanceVar&) override { return true; }
    bool TestCommand(const StateCommand* command) override
    {
        // Compared by address, not by content: an equal command belonging to another pass is still
        // refused.
        for (const StateCommand* own : m_pass->commands())
            if (own == command)
                return true;
        return false;
    }

private:
    // Not owned. The pass has to outlive the filter, which MeshGroupRender ensures by holding a
    // shared pointer to it.
    const StateCommandBlock* m_pass;
};

// Draws whatever form the group has, the list before the indices because DisplayLists empties the
// indices. Without a list, the caller must have applied the vertex array already.
void DrawGeometry(rndTable& gl, const BasicMesh::TriGroup& group)
{
    if (group.displayList != 0) {
        gl.callList(group.displayList);
        return;
    }
    // These indices are 16 bits wide, passed through an int pointer with a negated count: 36
    // indices go in as -36. The 32-bit index lists of the varying meshes go in with a positive
    // count, so the cast and the sign have to be changed together.
    for (const BasicMesh::TriGroup::PrimitiveGroup& primitives : group.primitiveGroups)
        if (!primitives.indices.empty())
            gl.renderIndexedVertexArray(PrimitiveType(primitives.type), -int(primitives.indices.size()),
                                        reinterpret_cast<const int*>(primitives.indices.data()));
}

// True means the group can be drawn, either from its list, which needs no array, or from the array
// now applied. After false nothing is applied, so UnapplyGroup must not follow.
bool ApplyGroup(BasicMesh::TriGroup& group)
{
    if (group.displayList != 0)
        return true;
    if (group.vertexArray == nullptr)
        return false;
    group.vertexArray->setRange(0, int(group.vertexCount));
    return group.vertexArray->apply();
}

void UnapplyGroup(BasicMesh::TriGroup& group)
{
    // Mirrors the test in ApplyGroup, so an array is unapplied only where one was applied.
    if (group.displayList == 0 && group.vertexArray != nullptr)
        group.vertexArray->unapply();
}

void DrawGroup(BasicMesh::TriGroup& group)
{
    if (Core::m_gl != nullptr)
        DrawGeometry(*Core::m_gl, group);
}

// Null when there is no manager or no block of that name. Otherwise the caller owns the new
// instance and gives it back through DeleteShader.
CompoundStateBlockInstance* NewShader(const char* name)
{
    StateBlockManager* manager = StateBlockManager::i();
    CompoundStateBlock* block = manager != nullptr ? manager->findCompoundStateBlock(name, nullptr) : nullptr;
    return block != nullptr ? new CompoundStateBlockInstance(block) : nullptr;
}

CompoundStateBlockInstance* CopyShader(const CompoundStateBlockInstance* shader)
{
    return new CompoundStateBlockInstance(*shader);
}

void DeleteShader(CompoundStateBlockInstance* shader) { delete shader; }

void SetByPosition(CompoundStateBlockInstance* shader, int position, const void* value)
{
    // A shader without variables ignores the value. The shader itself must not be null.
    if (StateVariableInstance* values = shader->getValues())
        values->setVariableData(static_cast<unsigned long>(position), value);
}

void SetByName(CompoundStateBlockInstance* shader, const char* name, const void* value)
{
    if (StateVariableInstance* values = shader->getValues())
        values->setVariable(name, value);
}

std::vector<std::string> StaticVariables(const CompoundStateBlockInstance* shader)
{
    return shader != nullptr && shader->getBlock() != nullptr ? shader->getBlock()->staticVariables()
                                                              : std::vector<std::string>();
}

// Makes the named shader and carries the base shader's values over by row, not by name, so the two
// blocks have to list their variables in the same order. With 5 rows in the base and 3 in the new
// shader, the first 3 are copied; rows beyond the shorter list keep the values the new shader was
// made with.
CompoundStateBlockInstance* Alternative(const CompoundStateBlockInstance* base, const char* name)
{
    CompoundStateBlockInstance* made = NewShader(name);
    if (made == nullptr)
        return nullptr;
    const StateVariableInstance* from = base->getValues();
    StateVariableInstance* to = made->getValues();
    if (from != nullptr && to != nullptr)
        for (uint32_t row = 0; row < to->getCount() && row < from->getCount(); ++row)
            to->setVariableData(row, from->getVar(row).data);
    return made;
}

void ResolveTextures(CompoundStateBlockInstance* shader, const ParentMesh& mesh)
{
    StateVariableInstance* values = shader->getValues();
    if (values == nullptr)
        return;
    for (uint32_t row = 0; row < values->getCount(); ++row) {
        const StateVariableInstanceVar& var = values->getVar(row);
        if (var.type != StateVarTexture)
            continue;
        // Up to this point a texture variable's data is read as an index into the mesh's textures.
        // It is signed, so 0xFFFFFFFF reaches findTexture as -1.
        const int32_t index = static_cast<int32_t>(PMX::LoadU32(var.data));
        values->setVariable(static_cast<unsigned long>(var.key), mesh.findTexture(index));
    }
}

// These three dereference the shader, so it must not be null, though what they return may be.
CompoundStateBlock* ShaderBlock(const CompoundStateBlockInstance* shader) { return shader->getBlock(); }
uint32_t ShaderMask(const CompoundStateBlockInstance* shader) { return shader->getActivePasses(); }
StateVariableInstance* ShaderValues(const CompoundStateBlockInstance* shader) { return shader->getValues(); }

bool ActivatePass(CompoundStateBlockInstance* shader, const char* name, bool on)
{
    const CompoundStateBlock* block = shader->getBlock();
    // The position among the block's own passes is the number handed to setBlockActive. Only the
    // first pass of that name is switched, and false means that none has it.
    for (int pass = 0; block != nullptr && pass < block->getNumBlocksOwn(); ++pass)
        if (block->getOwnBlock(pass)->getName() == name) {
            shader->setBlockActive(uint32_t(pass), on);
            return true;
        }
    return false;
}

int FindVariable(const StateVariableInstance* values, uint32_t key) { return values->findVariable(static_cast<unsigned long>(key)); }
void SetVariableData(StateVariableInstance* values, int position, const void* data)
{
    values->setVariableData(static_cast<unsigned long>(position), data);
}

Texture* ReadTexture(IFFChunk* chunk, const std::string& name) { return imageGetNamedTexture(chunk, name); }
void ReleaseTexture(Texture* texture) { texture->release(); }

bool CanUseVBO() { return Core::m_gl != nullptr && Core::m_gl->canUse(eCanVertexBufferObject, false); }

void OptimizeMesh(BasicMesh& mesh)
{
    for (BasicMesh::TriGroup& group : mesh.groups) {
        // Groups that already have an array, or have no vertices, are passed over, so a second
        // call changes nothing.
        if (group.vertexArray != nullptr || group.vertices.empty())
            continue;
        VertexArray* array = VertexArray::create();
        // The array owns the vertices from here: the group lets them go.
        auto* vertices = new FatVertex[group.vertices.size()];
        for (size_t i = 0; i < group.vertices.size(); ++i)
            vertices[i] = group.vertices[i];
        array->own(group.vertexCount, vertices, mesh.vertexMask);
        array->optimize(true);
        group.vertexArray = array;
        // Swapping with an empty vector frees the memory, which clear would not promise.
        std::vector<FatVertex>().swap(group.vertices);
    }
}

// Compiles each group's vertex array into a display list, so OptimizeMesh has to run first. A
// group that fails at any step keeps its array and is drawn from that.
void DisplayLists(BasicMesh& mesh)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    for (BasicMesh::TriGroup& group : mesh.groups) {
        if (group.vertexArray == nullptr || group.displayList != 0)
            continue;
        const int list = gl->genLists(1);
        // Zero is OpenGL's answer for failure and also the mark for no list in displayList.
        if (list == 0)
            continue;
        // The array is applied before the list is opened, since the draw call inside reads its
        // vertices from it.
        group.vertexArray->setRange(0, int(group.vertexCount));
        if (!group.vertexArray->apply(mesh.vertexMask)) {
            gl->delLists(list, 1);
            continue;
        }
        gl->beginList(list, compileList);
        DrawGeometry(*gl, group);
        gl->endList();
        // OpenGL copies array elements into a list while compiling it, so the array and the
        // indices are no longer needed. From here the group can be drawn only through its list.
        group.vertexArray->unapply();
        group.vertexArray->release();
        group.vertexArray = nullptr;
        for (BasicMesh::TriGroup::PrimitiveGroup& primitives : group.primitiveGroups)
            std::vector<uint16_t>().swap(primitives.indices);
        // Set last, because DrawGeometry calls the list as soon as this is not zero. Set earlier,
        // the list would record a call to itself in place of the triangles.
        group.displayList = list;
    }
}

void RenderMesh(BasicMesh& mesh, const MeshInstance* instance, float alpha, const vector4&)
{
    StateBlockManager* manager = StateBlockManager::i();
    CompoundStateBlock* override = manager != nullptr ? manager->getOverrideBlock() : nullptr;
    for (uint32_t g = 0; g < mesh.getNumTriGroups(); ++g) {
        if (override != nullptr) {
            // The override runs with every bit of the pass mask set and without variables, and
            // needs no instance.
            MeshGroupRender(mesh, g, *override, 0xFFFFFFFFu, alpha, nullptr);
            continue;
        }
        if (instance == nullptr)
            continue;
        // Each group looks up its own block, pass mask and variables by material; a material
        // without a block is not drawn.
        const int material = int(mesh.groups[g].material);
        CompoundStateBlock* block = instance->getBlock(material);
        if (block != nullptr)
            MeshGroupRender(mesh, g, *block, instance->getBlockMask(material), alpha, instance->getVariable(material));
    }
}

// Like RenderMesh, but one shader serves every group whatever its material.
void RenderMeshWith(BasicMesh& mesh, const CompoundStateBlockInstance* shader, float alpha, const vector4&)
{
    StateBlockManager* manager = StateBlockManager::i();
    CompoundStateBlock* override = manager != nullptr ? manager->getOverrideBlock() : nullptr;
    for (uint32_t g = 0; g < mesh.getNumTriGroups(); ++g) {
        if (override != nullptr)
            MeshGroupRender(mesh, g, *override, 0xFFFFFFFFu, alpha, nullptr);
        else if (shader != nullptr && shader->getBlock() != nullptr)
            MeshGroupRender(mesh, g, *shader->getBlock(), shader->getActivePasses(), alpha, shader->getValues());
    }
}

// Executes no state block: the geometry is drawn with whatever state is in force.
void RenderMeshSimple(BasicMesh& mesh)
{
    for (uint32_t g = 0; g < mesh.getNumTriGroups(); ++g)
        if (MeshGroupApply(mesh, g)) {
            MeshGroupRenderSimple(mesh, g);
            MeshGroupUnapply(mesh, g);
        }
}

// Drops the arrays and lists but does not rebuild the vertices. A group emptied by OptimizeMesh
// has nothing left to draw from until it is filled again.
void ReleaseMesh(BasicMesh& mesh)
{
    for (BasicMesh::TriGroup& group : mesh.groups) {
        if (group.vertexArray != nullptr)
            group.vertexArray->release();
        group.vertexArray = nullptr;
        if (group.displayList != 0 && Core::m_gl != nullptr)
            Core::m_gl->delLists(group.displayList, 1);
        group.displayList = 0;
    }
}

void OptimizeVary(VaryMesh& mesh)
{
    // The old array goes even when no vertices are waiting. Since the vertices are emptied at the
    // end, a second call without refilling them leaves the mesh with no array, and RenderVary then
    // draws nothing.
    if (mesh.vertexArray != nullptr)
        mesh.vertexArray->release();
    mesh.vertexArray = nullptr;
    if (mesh.vertices.empty())
        return;
    auto* vertices = new FatVertex[mesh.vertices.size()];
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        vertices[i] = mesh.vertices[i];
    mesh.vertexArray = VertexArray::create();
    mesh.vertexArray->own(uint32_t(mesh.vertices.size()), vertices, mesh.vertexMask);
    mesh.vertexArray->optimize(true);
    std::vector<FatVertex>().swap(mesh.vertices);
}

// One list group (material, count, type, indices) through the passes of the instance's block.
void DrawVaryGroup(rndTable& gl, const MeshInstance* instance, int32_t material, int32_t type, int32_t count,
                   const int* indices)
{
    CompoundStateBlock* block = instance != nullptr ? instance->getBlock(material) : nullptr;
    if (block == nullptr || count <= 0)
        return;
    // Set once on the whole block before the first pass, where MeshGroupRender sets them pass by
    // pass.
    if (const StateVariableInstance* values = instance->getVariable(material))
        block->setVariables(*values);
    for (int pass = 0; pass < block->getNumBlocks(); ++pass) {
        block->getBlock(pass)->execute();
        gl.renderIndexedVertexArray(PrimitiveType(type), count, indices);
        if (auto inverse = block->getInvBlock(pass))
            inverse->execute();
    }
}

void RenderVary(VaryMesh& mesh, const MeshInstance* instance)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || mesh.vertexArray == nullptr)
        return;
    int vertices = 0;
    int polygons = 0;
    // The running totals are read here and written back only after drawing, so a failed apply
    // leaves them as they were.
    Geometry::getStats(&vertices, &polygons);
    vertices += mesh.rangeCount;
    mesh.vertexArray->setRange(mesh.rangeFirst, mesh.rangeCount);
    if (!mesh.vertexArray->apply(mesh.vertexMask))
        return;
    if (mesh.currentTriangles != nullptr) {
        if (!gl->getTwoSidedLighting()) {
            const std::vector<int32_t>& list = *mesh.currentTriangles;
            // The list is a row of records, each holding material, count, type and then count
            // indices, ended by -1 or by the end of the vector. A record 2, 6, 514 with six
            // indices takes nine entries, so the next one starts at 9.
            for (size_t at = 0; at + 2 < list.size() && list[at] != -1;) {
                const int32_t material = list[at];
                const int32_t count = list[at + 1];
                const int32_t type = list[at + 2];
                DrawVaryGroup(*gl, instance, material, type, count, list.data() + at + 3);
                // Type 514 holds three indices to a polygon, so 6 indices count as 2. A record of
                // another type counts as one.
                polygons += type == 514 ? count / 3 : 1;
                // A negative count skips just the three header entries; converted to size_t as it
                // is, it would throw the position off.
                at += 3 + size_t(count > 0 ? count : 0);
            }
        }
    } else {
        std::vector<int> indices;
        // Without a prepared list, the visible faces are gathered once for each material in
        // drawOrder, which fixes the order of drawing. A face whose material is not listed there
        // is not drawn.
        for (int32_t material : mesh.drawOrder) {
            indices.clear();
            for (int32_t f = 0; f < mesh.visibleFaces && size_t(f) < mesh.faces.size(); ++f)
                if (mesh.faces[size_t(f)].material == material) {
                    for (int32_t wedge : mesh.faces[size_t(f)].wedges)
                        indices.push_back(wedge);
                    ++polygons;
                }
            // A material with no visible face gives a count of 0, which DrawVaryGroup turns away.
            DrawVaryGroup(*gl, instance, material, 514, int32_t(indices.size()), indices.data());
        }
    }
    mesh.vertexArray->unapply();
    Geometry::setStats(vertices, polygons);
}

void ReleaseVary(VaryMesh& mesh)
{
    if (mesh.vertexArray != nullptr)
        mesh.vertexArray->release();
    mesh.vertexArray = nullptr;
}

void OptimizeSimple(SimpleMesh& mesh)
{
    if (mesh.vertexArray != nullptr)
        mesh.vertexArray->release();
    mesh.vertexArray = VertexArray::create();
    mesh.vertexArray->set(mesh.vertexCount, mesh.vertices.data(), mesh.mask);
    mesh.vertexArray->optimize(true);
    std::vector<FatVertex>().swap(mesh.vertices);
}

// Draws from the vertex array when there is one, otherwise straight from the vertices in memory.
// In both cases a mesh without indices is drawn as lines and one with indices as triangles.
void RenderSimple(SimpleMesh& mesh)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    if (mesh.vertexArray != nullptr) {
        mesh.vertexArray->setRange(0, int(mesh.vertexCount));
        if (!mesh.vertexArray->apply(mesh.mask))
            return;
        if (mesh.indices.empty())
            gl->renderVertexArray(linePrim, int(mesh.vertexCount));
        else
            gl->renderIndexedVertexArray(trianglePrim, mesh.getNumIndices(), mesh.getIndices());
        mesh.vertexArray->unapply();
    } else if (!mesh.vertices.empty()) {
        if (mesh.indices.empty())
            gl->renderPrimitive(linePrim, int(mesh.vertexCount), mesh.vertices.data(), mesh.mask);
        else
            gl->renderIndexedPrimitive(trianglePrim, mesh.getNumIndices(), mesh.vertices.data(), mesh.getIndices(),
                                       mesh.mask);
    }
}

void ReleaseSimple(SimpleMesh& mesh)
{
    if (mesh.vertexArray != nullptr)
        mesh.vertexArray->release();
    mesh.vertexArray = nullptr;
}

int ReadLights(IFF* iff, IFFChunk* chunk) { return LightManager::handleLITE(iff, chunk, nullptr, nullptr); }

bool TwoSidedLighting() { return Core::m_gl != nullptr && Core::m_gl->getTwoSidedLighting(); }

}  // namespace

// These three do not check the group number, which has to be below getNumTriGroups().
bool MeshGroupApply(BasicMesh& mesh, uint32_t group) { return ApplyGroup(mesh.groups[group]); }
void MeshGroupUnapply(BasicMesh& mesh, uint32_t group) { UnapplyGroup(mesh.groups[group]); }
void MeshGroupRenderSimple(BasicMesh& mesh, uint32_t group) { DrawGroup(mesh.groups[group]); }

// Draws one group through the passes of a block that the mask selects, tinting each by alpha. The
// geometry is applied once around all passes, while state and colour are set and undone inside
// each.
void MeshGroupRender(BasicMesh& mesh, uint32_t group, CompoundStateBlock& block, uint32_t mask, float alpha,
                     const StateVariableInstance* variables)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    BasicMesh::TriGroup& tri = mesh.groups[group];
    if (tri.displayList == 0 && !MeshGroupApply(mesh, group))
        return;
    for (int pass = 0; pass < block.getNumBlocks(); ++pass) {
        // Bit n of the mask stands for pass n, so a mask of 5 runs passes 0 and 2. The mask has 32
        // bits and a wider shift is undefined, so a block must not have more than 32 passes.
        if ((mask >> pass & 1u) == 0 || alpha < kLeastAlpha)
            continue;
        std::shared_ptr<StateCommandBlock> state = block.getBlock(pass);
        // The values go in before the pass executes, and the filter keeps the commands of the
        // other passes out.
        if (variables != nullptr) {
            PassFilter filter(state.get());
            block.executeVariables(*variables, &filter);
        }
        state->execute();
        // The tint follows the pass's state, so a vertex colour set there does not replace it. At
        // full alpha the colour is left alone.
        const bool tinted = alpha < 1.0f;
        vector4 saved;
        if (tinted) {
            saved = gl->getVertexColour();
            const std::string& name = state->getName();
            if (name == "light")
                gl->setVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f - std::pow(1.0f - alpha, 5.2f)));
            else if (name == "shadowSM")
                gl->setVertexColour(vector4(0.0f, 0.0f, 0.0f, alpha));
            else
                gl->setVertexColour(vector4(1.0f, 1.0f, 1.0f, alpha));
        }
        DrawGeometry(*gl, tri);
        if (tinted)
            gl->setVertexColour(saved);
        // Undoes the pass's state before the next pass starts; a pass may have no inverse.
        if (std::shared_ptr<StateCommandBlock> inverse = block.getInvBlock(pass))
            inverse->execute();
    }
    // Only a group without a list had its array applied above.
    if (tri.displayList == 0)
        MeshGroupUnapply(mesh, group);
}

void MeshShadersInstall()
{
    // Starting from the defaults leaves any hook not set below with a default value. The table
    // takes effect as a whole with the install call at the end.
    MeshDeviceHooks hooks = MeshDeviceDefaults();
    hooks.newShader = NewShader;
    hooks.copyShader = CopyShader;
    hooks.deleteShader = DeleteShader;
    hooks.setByPosition = SetByPosition;
    hooks.setByName = SetByName;
    hooks.staticVariables = StaticVariables;
    hooks.alternative = Alternative;
    hooks.resolveTextures = ResolveTextures;
    hooks.shaderBlock = ShaderBlock;
    hooks.shaderMask = ShaderMask;
    hooks.shaderValues = ShaderValues;
    hooks.activatePass = ActivatePass;
    hooks.findVariable = FindVariable;
    hooks.setVariableData = SetVariableData;
    hooks.readTexture = ReadTexture;
    hooks.releaseTexture = ReleaseTexture;
    hooks.canUseVBO = CanUseVBO;
    hooks.optimizeMesh = OptimizeMesh;
    hooks.displayLists = DisplayLists;
    hooks.renderMesh = RenderMesh;
    hooks.renderMeshWith = RenderMeshWith;
    hooks.renderMeshSimple = RenderMeshSimple;
    hooks.releaseMesh = ReleaseMesh;
    hooks.applyGroup = ApplyGroup;
    hooks.unapplyGroup = UnapplyGroup;
    hooks.drawGroup = DrawGroup;
    hooks.optimizeVary = OptimizeVary;
    hooks.renderVary = RenderVary;
    hooks.releaseVary = ReleaseVary;
    hooks.twoSidedLighting = TwoSidedLighting;
    hooks.optimizeSimpleMesh = OptimizeSimple;
    hooks.renderSimpleMesh = RenderSimple;
    hooks.releaseSimpleMesh = ReleaseSimple;
    hooks.readLights = ReadLights;
    MeshDeviceInstall(hooks);
}

void MeshShadersReset() { MeshDeviceReset(); }
