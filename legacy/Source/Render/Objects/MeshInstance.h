// One drawn object's instance of a legacy parent mesh: its own copies of the mesh's three shader
// lists, so that each object sets its own shader variables (team colours, fog, fade), which list
// the accessors use, and four caches of variable positions for writing one variable into every
// shader that has it.
//
// Ownership: the instance owns its copies; the mesh is not owned and must outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"

class CompoundStateBlock;
class StateVariableInstance;
class matrix4;
class vector4;

class MeshInstance : public Core {
public:
    struct VariableCacheIndex {
        StateVariableInstance* variables = nullptr;
        int position = 0;
    };

    static MeshInstance* create();
    MeshInstance() = default;
    ~MeshInstance() override;
    MeshInstance(const MeshInstance&) = delete;
    MeshInstance& operator=(const MeshInstance&) = delete;

    // Copies the mesh's three lists; the current list becomes 0.
    void attachMesh(const Mesh* mesh);
    const Mesh* getMesh() const { return m_mesh; }
    // The obsolete path of the parent mesh (reported, nothing drawn).
    void render(const matrix4& m, uint32_t lod, float alpha, const vector4& colour) const;

    void setCurrentList(int32_t list) { m_current = list >= 0 && list < 3 ? list : 0; }
    int32_t getCurrentList() const { return m_current; }
    CompoundStateBlockInstance* getEntry(int index) const;
    CompoundStateBlock* getBlock(int index) const;
    uint32_t getBlockMask(int index) const;
    StateVariableInstance* getVariable(int index) const;
    bool isBlockActive(int index, uint32_t pass) const;
    bool activateBlock(int index, const char* name, bool on);
    const ShaderList& getShaders(int list) const { return m_lists[list]; }

    bool initCacheVariable(int cache, uint32_t key);
    bool updateCacheVariable(int cache, const void* data);
    const std::vector<VariableCacheIndex>& cacheEntries(int cache) const { return m_caches[cache].entries; }

private:
    struct VariableCache {
        uint32_t key = 0;
        std::vector<VariableCacheIndex> entries;
    };
    void deleteLists();

    const Mesh* m_mesh = nullptr;
    ShaderList m_lists[3];
    int32_t m_current = 0;
    VariableCache m_caches[4];
};

// The program-wide detail tweaks the game's detail options set. This edition's meshes take their
// detail level and minimum level of detail from their types, so nothing reads these.
extern float g_twkDetailLevel;
extern float g_twkMinLOD;
void objectDetailLevel(float level);
void objectMinLOD(float lod);
