// This edition's decal geometry: each triangle in a block of the manager's vertex pool, drawn
// indexed from the pool's array; positions and normals are not kept but read back from the
// reference mesh through the triangle ids, so a decal saves only its ids and texture coordinates.
#include "Source/Engine/Decal/DecalManager.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

constexpr const char* kDecalToken = "decalObj";
constexpr uint32_t kDecalVersion = 1000;
// A saved triangle: its id and its three corners' texture coordinates.
constexpr uint32_t kSavedTriangleBytes = 2 + 3 * 16;

static_assert(sizeof(DecalManager::Object::TextureCoords) == 16, "a texture coordinate record is 16 bytes");

// The vertices of the listed triangles of the mesh with the stored texture coordinates (record
// 3k + c for corner c of triangle k), indices 3k + c; false, with both lists empty, when an id
// names a triangle the mesh does not have or the records are too few.
bool MeshVertices(const DecalRefMesh& mesh, const std::vector<unsigned short>& triangleIds,
                  const std::vector<DecalManager::Object::TextureCoords>& coords, std::vector<FatVertex>& vertices,
                  std::vector<unsigned short>& indices)
{
    vertices.clear();
    indices.clear();
    const std::vector<vector3>& positions = mesh.getVertices();
    const std::vector<vector3>& normals = mesh.getNormals();
    const std::vector<unsigned short>& vertIndices = mesh.getVertIndices();
    const std::vector<unsigned short>& normIndices = mesh.getNormIndices();
    if (coords.size() < triangleIds.size() * 3)
        return false;
    vertices.reserve(triangleIds.size() * 3);
    for (size_t k = 0; k < triangleIds.size(); ++k) {
        const size_t first = size_t(triangleIds[k]) * 3;
        if (first + 2 >= vertIndices.size()) {
            vertices.clear();
            indices.clear();
            return false;
        }
        for (size_t c = 0; c < 3; ++c) {
            FatVertex v{};
            const vector3& p = positions[vertIndices[first + c]];
            v.values[kFatPosition + 0] = p.x;
            v.values[kFatPosition + 1] = p.y;
            v.values[kFatPosition + 2] = p.z;
            v.values[kFatPosition + 3] = 1.0f;
            if (first + c < normIndices.size() && normIndices[first + c] < normals.size()) {
                const vector3& n = normals[normIndices[first + c]];
                v.values[kFatNormal + 0] = n.x;
                v.values[kFatNormal + 1] = n.y;
                v.values[kFatNormal + 2] = n.z;
            }
            v.values[kFatNormal + 3] = 1.0f;
            std::memcpy(&v.values[kFatUV], &coords[3 * k + c], sizeof(DecalManager::Object::TextureCoords));
            vertices.push_back(v);
            indices.push_back(static_cast<unsigned short>(3 * k + c));
        }
    }
    return true;
}

}  // namespace

// DecalManager --------------------------------------------------------------------------------

void DecalManager::Initialize(unsigned long numTriangles)
{
    m_pool.Initialize(3, static_cast<int>(numTriangles), kVertexFormat);
}

bool DecalManager::RenderBegin(unsigned int vertexFormat) { return m_pool.Apply(vertexFormat); }

void DecalManager::RenderEnd() { m_pool.Unapply(); }

// DecalManager::Object ------------------------------------------------------------------------

DecalManager::Object::~Object() { freeVertices(); }

void DecalManager::Object::freeVertices()
{
    if (m_manager != nullptr) {
        for (size_t i = 0; i < m_vertexIndices.size(); i += 3)
            m_manager->m_pool.DelBlock(m_vertexIndices[i]);
    }
    m_vertexIndices.clear();
}

bool DecalManager::Object::SetMesh(const DecalRefMesh* mesh, const std::vector<FatVertex>& vertices,
                                   const std::vector<unsigned short>&, const std::vector<unsigned short>& triangleIds)
{
    m_mesh = mesh;
    freeVertices();
    m_textureCoords.clear();
    if (m_manager == nullptr)
        return false;
    VertexPool& pool = m_manager->m_pool;
    size_t placed = 0;
    bool whole = true;
    for (; placed < triangleIds.size(); ++placed) {
        if (vertices.size() < 3 * (placed + 1)) {
            whole = false;
            break;
        }
        const int block = pool.NewBlock();
        if (block == VertexPool::InvalidHandle) {
            whole = false;
            break;
        }
        const FatVertex* corners = &vertices[3 * placed];
        pool.WriteBlock(block, corners);
        for (int c = 0; c < 3; ++c) {
            TextureCoords coords;
            std::memcpy(&coords, &corners[c].values[kFatUV], sizeof coords);
            m_textureCoords.push_back(coords);
            m_vertexIndices.push_back(block + c);
        }
    }
    // The ids follow the triangles placed, so that a decal the pool ran out for still saves and
    // copies what it draws.
    if (&triangleIds != &m_faces)
        m_faces.assign(triangleIds.begin(), triangleIds.begin() + static_cast<std::ptrdiff_t>(placed));
    else
        m_faces.resize(placed);
    return whole;
}

void DecalManager::Object::GetMesh(std::vector<FatVertex>& vertices, std::vector<unsigned short>& indices,
                                   std::vector<unsigned short>& triangleIds) const
{
    vertices.clear();
    indices.clear();
    if (m_mesh != nullptr)
        MeshVertices(*m_mesh, m_faces, m_textureCoords, vertices, indices);
    if (&triangleIds != &m_faces)
        triangleIds = m_faces;
}

void DecalManager::Object::Render() const
{
    if (m_vertexIndices.empty() || Core::m_gl == nullptr)
        return;
    Core::m_gl->renderIndexedVertexArray(trianglePrim, static_cast<int>(m_vertexIndices.size()),
                                         m_vertexIndices.data());
}

DecalManager::Object& DecalManager::Object::operator=(const Object& other)
{
    if (&other == this)
        return *this;
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices;
    std::vector<unsigned short> triangleIds;
    other.GetMesh(vertices, indices, triangleIds);
    // Our blocks go back to the pool they came from before the other's manager is taken.
    freeVertices();
    m_manager = other.m_manager;
    if (other.m_mesh != nullptr) {
        SetMesh(other.m_mesh, vertices, indices, triangleIds);
    } else {
        // A restored decal whose mesh is not rebuilt yet: its record is copied as it stands.
        m_mesh = nullptr;
        m_faces = other.m_faces;
        m_textureCoords = other.m_textureCoords;
    }
    m_restoreName = other.m_restoreName;
    m_textureIndex = other.m_textureIndex;
    return *this;
}

bool DecalManager::Object::Save(SaveGameData* data) const
{
    SaveStream* stream = data->getStream();
    stream->writeToken(kDecalToken);
    stream->Write(kDecalVersion);
    const std::string name = m_mesh != nullptr ? DecalRefMeshRegistry::GetRegistryName(m_mesh) : m_restoreName;
    stream->Write(name.c_str());
    stream->Write(static_cast<uint32_t>(m_textureIndex));
    stream->Write(static_cast<uint32_t>(m_faces.size()));
    for (unsigned short id : m_faces)
        stream->writeEntry(&id, 2);
    const TextureCoords none{};
    for (size_t i = 0; i < m_faces.size() * 3; ++i)
        stream->writeEntry(i < m_textureCoords.size() ? &m_textureCoords[i] : &none, sizeof(TextureCoords));
    return true;
}

bool DecalManager::Object::Restore(SaveGameData* data)
{
    freeVertices();
    m_mesh = nullptr;
    m_faces.clear();
    m_textureCoords.clear();
    m_restoreName.clear();
    SaveStream* stream = data->getStream();
    // A damaged record is the caller's to refuse, naming the save; counts beyond the stream are
    // the save's own fatal report.
    if (!data->seekToToken(kDecalToken))
        return false;
    uint32_t version = 0;
    uint32_t textureIndex = 0;
    uint32_t count = 0;
    if (!stream->Read(version) || !stream->Read(&m_restoreName) || !stream->Read(textureIndex) ||
        !stream->Read(count))
        return false;
    if (!data->countFits("a decal's triangles", count, kSavedTriangleBytes))
        return false;
    m_textureIndex = static_cast<int>(textureIndex);
    m_faces.resize(count);
    for (unsigned short& id : m_faces)
        stream->readEntry(&id, 2);
    m_textureCoords.resize(size_t(count) * 3);
    for (TextureCoords& coords : m_textureCoords)
        stream->readEntry(&coords, sizeof coords);
    return !stream->overran();
}

bool DecalManager::Object::RestoreMesh()
{
    const DecalRefMeshRegistry* registry = DecalRefMeshRegistry::Instance();
    const DecalRefMesh* mesh = registry != nullptr ? registry->Find(m_restoreName) : nullptr;
    if (mesh == nullptr)
        return false;
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices;
    if (!MeshVertices(*mesh, m_faces, m_textureCoords, vertices, indices))
        return false;
    m_restoreName.clear();
    return SetMesh(mesh, vertices, indices, m_faces);
}
