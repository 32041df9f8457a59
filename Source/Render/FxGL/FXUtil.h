// Loaders of effect resources: textures (through the texture registry, set "def"), animated
// textures, meshes and mesh lists (a Lua file whose string array `mesh` names mesh files).
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXShader.h"

class Mesh;
class Texture;
class TextureAnim;

class FXMeshList {
public:
    FXMeshList() = default;
    ~FXMeshList();
    FXMeshList(const FXMeshList&) = delete;
    FXMeshList& operator=(const FXMeshList&) = delete;
    // The meshes of the list file that loaded, in order; null when the file cannot be run.
    static FXMeshList* loadMeshes(const char* file);
    unsigned long getNumMeshes() const { return static_cast<unsigned long>(m_meshes.size()); }
    Mesh* getMesh(unsigned long i) const { return i < m_meshes.size() ? m_meshes[i] : nullptr; }
    // The largest bounding-sphere radius; 0 for an empty list.
    float getMaxRadius() const;
    void add(Mesh* mesh) { m_meshes.push_back(mesh); }

private:
    std::vector<Mesh*> m_meshes;
};

// A new shader is made in every case (with the texture when it was found): true when it was.
bool FXLoadTexture(const std::string& name, int blend, bool wrap, Texture*& texture, FXShader*& shader);
bool FXLoadTextureAnim(const std::string& name, int blend, bool wrap, TextureAnim*& animation, FXShader*& shader);
// True when the file parsed into a mesh (then set to the identity transform).
bool FXLoadGeometry(const std::string& name, Mesh*& mesh);
bool FXLoadGeometryList(const std::string& name, FXMeshList*& list);

// The squared distance from p to the segment a-b (to a for a segment of no length).
float DistanceToLineSegmentSqr(const vector3& p, const vector3& a, const vector3& b);
