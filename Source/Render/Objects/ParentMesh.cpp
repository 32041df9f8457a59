#include "Source/Render/Objects/ParentMesh.h"

#include <cmath>

#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Names and values of a STAT chunk are at most this long.
constexpr uint32_t kStatNameMax = 349;
constexpr int32_t kStatValueMax = 64;

}  // namespace

ParentMesh::~ParentMesh() { clear(); }

void ParentMesh::clear()
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->release();
    subMeshes.clear();
    surfaces.clear();
    dirty = true;
}

SubMesh* ParentMesh::getSubMesh(int index) const
{
    if (index < 0 || index >= numSubMesh())
        return nullptr;
    return subMeshes[static_cast<size_t>(index)];
}

BasicMesh* ParentMesh::getSubMesh(int index, uint32_t lod) const
{
    auto* multi = dynamic_cast<MultiMesh*>(getSubMesh(index));
    return multi != nullptr ? multi->level(lod) : nullptr;
}

int ParentMesh::addSurface(const SurfInfo& surface)
{
    surfaces.push_back(surface);
    return static_cast<int>(surfaces.size());
}

void ParentMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (m_boundingRadius < 0.0f)
        computeBoundingSphere(&m_boundingRadius, &m_boundingCentre);
    if (radius != nullptr)
        *radius = m_boundingRadius;
    if (centre != nullptr)
        *centre = m_boundingCentre;
}

void ParentMesh::computeBoundingSphere(float* radius, vector3* centre) const
{
    if (subMeshes.empty()) {
        *radius = 1.0f;
        *centre = vector3::zero;
        return;
    }
    vector3 min;
    vector3 max;
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        float r = 0.0f;
        vector3 c;
        subMeshes[i]->getBoundingSphere(&r, &c);
        const vector3 low = c - vector3(r, r, r);
        const vector3 high = c + vector3(r, r, r);
        if (i == 0) {
            min = low;
            max = high;
            continue;
        }
        min = vector3(low.x < min.x ? low.x : min.x, low.y < min.y ? low.y : min.y, low.z < min.z ? low.z : min.z);
        max = vector3(high.x > max.x ? high.x : max.x, high.y > max.y ? high.y : max.y,
                      high.z > max.z ? high.z : max.z);
    }
    const vector3 middle = (min + max) * 0.5f;
    float largest = 1.0f;
    for (const SubMesh* subMesh : subMeshes) {
        float r = 0.0f;
        vector3 c;
        subMesh->getBoundingSphere(&r, &c);
        const float reach = (c - middle).length() + r;
        if (reach > largest)
            largest = reach;
    }
    *radius = largest;
    *centre = middle;
}

int ParentMesh::getNumPolys() const
{
    int polys = 0;
    for (const SubMesh* subMesh : subMeshes)
        polys += subMesh->getNumPolys();
    return polys;
}

void ParentMesh::setMinLOD(float lod)
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->setMinLOD(lod);
}

void ParentMesh::setDetailLevel(float level)
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->setDetailLevel(level);
}

bool ParentMesh::setIdentityTransform(bool identity)
{
    const bool previous = identityTransform;
    identityTransform = identity;
    return previous;
}

bool ParentMesh::convertObject()
{
    identityTransform = true;
    for (SubMesh* subMesh : subMeshes)
        subMesh->optimize();
    return true;
}

int ParentMesh::handle_qvmd(IFF* iff, IFFChunk*, void* errorText, void* slotPointer)
{
    auto** slot = static_cast<Mesh**>(slotPointer);
    auto* mesh = new ParentMesh;
    if (*slot != nullptr)
        (*slot)->release();
    *slot = mesh;
    iff->addHandler(IFF_ID("SCAL"), IFF_CHUNK, &ParentMesh::handleSCAL, errorText, mesh, 0);
    iff->addHandler(IFF_ID("STAT"), IFF_CHUNK, &ParentMesh::handleSTAT, errorText, mesh, 0);
    iff->addHandler(IFF_ID("STAT"), IFF_NRML, &ParentMesh::handleSTAT, errorText, mesh, 0);
    iff->addHandler(IFF_ID("MULT"), IFF_NRML, &ParentMesh::handleMULT, errorText, mesh, 0);
    iff->addHandler(IFF_ID("GRBG"), IFF_NRML, &ParentMesh::handleGRBG, errorText, mesh, 0);
    mesh->scale = 1.0f;
    const int result = iff->parse();
    mesh->convertObject();
    return result;
}

int ParentMesh::handleSCAL(IFF*, IFFChunk* chunk, void*, void* user)
{
    if (!PMX::ReadF32(chunk, static_cast<ParentMesh*>(user)->scale))
        return PMX::Malformed(chunk, "the scale is cut off");
    return 0;
}

int ParentMesh::handleSTAT(IFF*, IFFChunk* chunk, void*, void* user)
{
    SurfInfo surface;
    std::string material;
    int32_t count = 0;
    if (!PMX::ReadString(chunk, material, kStatNameMax) || !PMX::ReadString(chunk, surface.surfaceName, kStatNameMax) ||
        !PMX::ReadI32(chunk, count))
        return PMX::Malformed(chunk, "a surface name is cut off or longer than 349 bytes");
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        int32_t length = 0;
        if (!PMX::ReadI32(chunk, type) || !PMX::ReadI32(chunk, length))
            return PMX::Malformed(chunk, "a surface parameter is cut off");
        if (length < 0 || length > kStatValueMax || !PMX::Skip(chunk, static_cast<uint32_t>(length)))
            return PMX::Malformed(chunk, "a surface parameter's value is cut off or longer than 64 bytes");
        std::string name;
        if (chunk->version >= 1001 && !PMX::ReadString(chunk, name, kStatNameMax))
            return PMX::Malformed(chunk, "a surface parameter's name is cut off or longer than 349 bytes");
    }
    surface.materialKey = GFX_identGenStr(material.c_str(), true);
    static_cast<ParentMesh*>(user)->addSurface(surface);
    return 0;
}

int ParentMesh::handleMULT(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    MultiMesh* subMesh = MultiMesh::create();
    const int result = subMesh->load(iff, chunk, nullptr, nullptr);
    static_cast<ParentMesh*>(user)->addSubMesh(subMesh);
    return result;
}

int ParentMesh::handleGRBG(IFF*, IFFChunk*, void*, void*)
{
    dbFatalfAux("obsolete multimesh");
    return PMX::kMalformed;
}
