// One user's instance of a shared mesh: its own clone of every surface instance of the mesh, so
// that objects sharing a model draw with their own parameter values (team colours, damage, fades).
// The drawing of the mesh's levels binds the instance's clone i for a group of surface i.
//
// Ownership: the instance owns its clones and destroys them with itself; the mesh is not owned and
// must outlive it. Counted: create() gives one reference, release() drops one and deletes the
// instance with the last. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/Mesh.h"

class matrix4;

class MeshInstance : public Core {
public:
    struct SurfaceInfo {
        dynHandle instance;
        // The flags of the clone's surface (1 sort by alpha, 2 by scissor, 256 no textures, 512
        // death scissor).
        uint32_t surfaceFlags = 0;
        // The mesh's instance's handle index | the surface's index << 20.
        uint32_t sortKey = 0;
    };

    static MeshInstance* create();
    // Clones each surface instance of a parent mesh, in order. Attach once.
    void attachMesh(const Mesh* mesh);
    // By the material's name (case folded; null: every surface) and the parameter's (case kept).
    // Nothing without a mesh.
    void setSurfParam(const char* material, const char* parameter, dataType type, const void* data, int size);
    void setSurfParamCRC(uint32_t materialKey, uint32_t parameterId, dataType type, const void* data, int size);
    // Sets the parameter to the global "timeTable" with `start` added to its first and `rate` to
    // its third float, once.
    void setSurfParamTime(const char* material, const char* parameter, float start, float rate);
    void setSurfParamTimeCRC(uint32_t materialKey, uint32_t parameterId, float start, float rate);
    // Does nothing: an instance is drawn by handing it to its mesh's drawing.
    void render(const matrix4& transform, uint32_t levelOfDetail) const;
    void addRef() { ++m_refs; }
    // Drops one reference; the instance is deleted with the last. True.
    bool release() override;

    const Mesh* mesh() const { return m_mesh; }
    const std::vector<SurfaceInfo>& getSurfaces() const { return m_info; }
    // The clone for surface `index` of the mesh; invalid when out of range.
    dynHandle surface(int index) const;
    // The clones, in surface order.
    const std::vector<dynHandle>& getSurfaceInstances() const { return m_surfaces; }
    // One more surface instance of the surface (for meshes made in code), owned by the instance.
    dynHandle addSurfaceInstance(dynHandle surface);
    // Sets a surface record's flags and sort key (meshes made in code); nothing out of range.
    void setSurfaceRecord(int index, uint32_t flags, uint32_t sortKey);
    bool dirty = true;
    // Whether drawing hands the instance's own values to its surfaces (some surface takes
    // per-instance data, or an additive highlight is on).
    bool perInstanceData = false;
    static uint32_t liveCount();

private:
    MeshInstance() = default;
    ~MeshInstance() override;
    void destroySurfaceInstances();

    const Mesh* m_mesh = nullptr;
    std::vector<dynHandle> m_surfaces;
    std::vector<SurfaceInfo> m_info;
    uint32_t m_refs = 1;
};

// The global mesh detail settings (the game's detail options end here; no mesh reads them yet).
extern float g_twkDetailLevel;
extern float g_twkMinLOD;
void objectDetailLevel(float level);
void objectMinLOD(float lod);
