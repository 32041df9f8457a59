/*
 * Gives one object its own copies of a shared mesh's surfaces, so that parameters are set on the
 * copies and not on the mesh. attachMesh clones the surfaces; the setSurfParam calls turn names
 * into identifiers and write to the clones whose material matches. m_surfaces and m_info run in
 * parallel and are filled and emptied together. The object counts its references and deletes
 * itself on the last release().
 */
#include "Source/Render/Objects/MeshInstance.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/ParentMesh.h"

float g_twkDetailLevel = 0.5f;
float g_twkMinLOD = 0.1f;

namespace {

// Raised by create() and lowered by the destructor, so liveCount() holds only for instances made
// through create().
uint32_t gLive = 0;

}  // namespace

MeshInstance* MeshInstance::create()
{
    ++gLive;
    return new MeshInstance;
}

MeshInstance::~MeshInstance()
{
    destroySurfaceInstances();
    --gLive;
}

void MeshInstance::destroySurfaceInstances()
{
    for (dynHandle& surface : m_surfaces)
        GFX_surfInstanceDestroy(&surface);
    m_surfaces.clear();
    m_info.clear();
}

// A mesh that is not a ParentMesh is still stored but brings no surfaces. The clones follow the
// mesh's order because setSurfParamCRC pairs the two lists by position.
void MeshInstance::attachMesh(const Mesh* mesh)
{
    m_mesh = mesh;
    dirty = true;
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    if (parent == nullptr)
        return;
    for (const ParentMesh::SurfInfo& surface : parent->getSurfaces()) {
        SurfaceInfo info;
        info.instance = GFX_surfInstanceClone(surface.instance, &info.surfaceFlags);
        // The spare part sits above the low 20 bits: index 5 with spare 2 gives 2 * 1048576 + 5 =
        // 2097157.
        info.sortKey = static_cast<uint32_t>(surface.instance.index) | (uint32_t(surface.instance.spare) << 20);
        m_surfaces.push_back(info.instance);
        m_info.push_back(info);
    }
}

dynHandle MeshInstance::surface(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_surfaces.size() ? m_surfaces[static_cast<size_t>(index)]
                                                                         : kInvalidHandle;
}

// Appends after the surfaces already held. The sort key keeps its initial value until
// setSurfaceRecord sets one.
dynHandle MeshInstance::addSurfaceInstance(dynHandle surface)
{
    SurfaceInfo info;
    info.instance = GFX_surfInstanceCreate(surface);
    if (const surfInst* made = GFX_surfInstanceGet(info.instance); made != nullptr && made->surface != nullptr)
        info.surfaceFlags = made->surface->flags;
    m_surfaces.push_back(info.instance);
    m_info.push_back(info);
    return info.instance;
}

void MeshInstance::setSurfaceRecord(int index, uint32_t flags, uint32_t sortKey)
{
    if (index < 0 || index >= static_cast<int>(m_info.size()))
        return;
    m_info[static_cast<size_t>(index)].surfaceFlags = flags;
    m_info[static_cast<size_t>(index)].sortKey = sortKey;
}

void MeshInstance::setSurfParam(const char* material, const char* parameter, dataType type, const void* data, int size)
{
    if (m_mesh == nullptr)
        return;
    // A null material becomes key 0, which setSurfParamCRC takes to mean every surface of the
    // mesh.
    setSurfParamCRC(material != nullptr ? GFX_identGenStr(material, true) : 0,
                    parameter != nullptr ? GFX_identGenStr(parameter, false) : 0, type, data, size);
}

void MeshInstance::setSurfParamCRC(uint32_t materialKey, uint32_t parameterId, dataType type, const void* data,
                                   int size)
{
    const auto* parent = dynamic_cast<const ParentMesh*>(m_mesh);
    if (parent == nullptr)
        return;
    namedData value;
    value.identifier = parameterId;
    value.size = size;
    value.type = type;
    value.data = const_cast<void*>(data);
    value.revision = -1;
    // The list and the value it points to live only for this call, while data remains the caller's
    // memory.
    std::vector<namedData*> list{&value};
    const std::vector<ParentMesh::SurfInfo>& surfaces = parent->getSurfaces();
    // Stops at the shorter list: entries beyond the mesh's own surfaces have no material key to
    // compare and are left alone.
    for (size_t i = 0; i < surfaces.size() && i < m_surfaces.size(); ++i) {
        if (materialKey == 0 || surfaces[i].materialKey == materialKey)
            GFX_surfInstanceSetData(m_surfaces[i], &list);
    }
}

void MeshInstance::setSurfParamTime(const char* material, const char* parameter, float start, float rate)
{
    if (m_mesh == nullptr)
        return;
    setSurfParamTimeCRC(material != nullptr ? GFX_identGenStr(material, true) : 0,
                        parameter != nullptr ? GFX_identGenStr(parameter, false) : 0, start, rate);
}

void MeshInstance::setSurfParamTimeCRC(uint32_t materialKey, uint32_t parameterId, float start, float rate)
{
    if (m_mesh == nullptr)
        return;
    // Works on a local copy of the global time table: start is added to entry 0 and rate to entry
    // 2, while the other two pass through. The size of 16 given below is these four floats.
    float table[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GFX_globalGetTimeTable(table);
    table[0] += start;
    table[2] += rate;
    setSurfParamCRC(materialKey, parameterId, DT_Float, table, 16);
}

// The level the object asked for, so that tests can follow its drawing order.
// stand-in: none
void MeshInstance::render(const matrix4&, uint32_t levelOfDetail) const
{
    StandIn::record("MeshInstance::render", levelOfDetail);
}

bool MeshInstance::release()
{
    // No member may be touched after the delete, so the result is a constant; true does not tell
    // whether the object is gone.
    if (--m_refs == 0)
        delete this;
    return true;
}

uint32_t MeshInstance::liveCount() { return gLive; }

// Stored as given, with no limits applied.
void objectDetailLevel(float level) { g_twkDetailLevel = level; }

void objectMinLOD(float lod) { g_twkMinLOD = lod; }
