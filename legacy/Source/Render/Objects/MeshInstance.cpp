/*
 * Gives one object its own copies of a parent mesh's shader instances and answers questions about
 * them by index. attachMesh fills the three lists through the device hooks; getEntry picks from
 * the current list, and the block, mask, variable and pass accessors all go through it. The
 * variable caches work across all three lists instead: initCacheVariable records where a variable
 * lives, and updateCacheVariable then writes it without searching again. Caches point into the
 * copies' values, so they are filled after attachMesh.
 */
#include "Source/Render/Objects/MeshInstance.h"

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/ParentMesh.h"

MeshInstance* MeshInstance::create() { return Constructor::createMeshInstance(); }

MeshInstance* Constructor::createMeshInstance()
{
    getInstance();
    return new MeshInstance;
}

MeshInstance::~MeshInstance() { deleteLists(); }

// Copies are freed through the hooks in force now, so the device that made them should still be
// installed at this point.
void MeshInstance::deleteLists()
{
    for (ShaderList& list : m_lists) {
        for (CompoundStateBlockInstance* shader : list)
            if (shader != nullptr)
                MeshDevice().deleteShader(shader);
        list.clear();
    }
}

void MeshInstance::attachMesh(const Mesh* mesh)
{
    deleteLists();
    m_mesh = mesh;
    // A null mesh, or one that is not a ParentMesh, leaves the three lists empty.
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    for (int k = 0; k < 3 && parent != nullptr; ++k)
        for (const CompoundStateBlockInstance* shader : parent->getShaders(StateBlock_Type(k)))
            m_lists[k].push_back(shader != nullptr ? MeshDevice().copyShader(shader) : nullptr);
    m_current = 0;
}

void MeshInstance::render(const matrix4& m, uint32_t lod, float alpha, const vector4& colour) const
{
    if (auto* parent = const_cast<ParentMesh*>(dynamic_cast<const ParentMesh*>(m_mesh)))
        parent->render(m, this, lod, alpha, colour, -1);
}

// Null for a negative index, one past the end or an empty slot, which the accessors below turn
// into null, 0 or false.
CompoundStateBlockInstance* MeshInstance::getEntry(int index) const
{
    const ShaderList& list = m_lists[m_current];
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

CompoundStateBlock* MeshInstance::getBlock(int index) const
{
    const CompoundStateBlockInstance* entry = getEntry(index);
    return entry != nullptr ? MeshDevice().shaderBlock(entry) : nullptr;
}

uint32_t MeshInstance::getBlockMask(int index) const
{
    const CompoundStateBlockInstance* entry = getEntry(index);
    return entry != nullptr ? MeshDevice().shaderMask(entry) : 0;
}

StateVariableInstance* MeshInstance::getVariable(int index) const
{
    const CompoundStateBlockInstance* entry = getEntry(index);
    return entry != nullptr ? MeshDevice().shaderValues(entry) : nullptr;
}

// Bit n of the mask stands for pass n: with mask 5, passes 0 and 2 are active and pass 1 is not.
bool MeshInstance::isBlockActive(int index, uint32_t pass) const { return (getBlockMask(index) >> pass & 1u) != 0 && pass < 32; }

bool MeshInstance::activateBlock(int index, const char* name, bool on)
{
    CompoundStateBlockInstance* entry = getEntry(index);
    return entry != nullptr && name != nullptr && MeshDevice().activatePass(entry, name, on);
}

bool MeshInstance::initCacheVariable(int cache, uint32_t key)
{
    if (cache < 0 || cache > 3)
        return false;
    VariableCache& slot = m_caches[cache];
    slot.key = key;
    slot.entries.clear();
    // All three lists are searched, so a later setCurrentList does not require filling the cache
    // again.
    for (const ShaderList& list : m_lists)
        for (const CompoundStateBlockInstance* shader : list) {
            StateVariableInstance* values = shader != nullptr ? MeshDevice().shaderValues(shader) : nullptr;
            if (values == nullptr)
                continue;
            // Positions count from 0: a variable in the first row is cached as any other.
            const int position = MeshDevice().findVariable(values, key);
            if (position >= 0)
                slot.entries.push_back({values, position});
        }
    return !slot.entries.empty();
}

bool MeshInstance::updateCacheVariable(int cache, const void* data)
{
    if (cache < 0 || cache > 3)
        return false;
    for (const VariableCacheIndex& entry : m_caches[cache].entries)
        MeshDevice().setVariableData(entry.variables, entry.position, data);
    // True says only that the slot number was valid; an empty cache writes nothing and still gives
    // true.
    return true;
}

float g_twkDetailLevel = 0.5f;
float g_twkMinLOD = 0.1f;

void objectDetailLevel(float level) { g_twkDetailLevel = level; }

void objectMinLOD(float lod) { g_twkMinLOD = lod; }
