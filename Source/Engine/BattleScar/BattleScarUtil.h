// The geometry the scar types share: cutting a decal mesh from a reference mesh around a point,
// the area of its triangles inside the sphere, the projection frame and texture coordinates,
// pruning untextured triangles, the scar effects, repairs, and the scar random stream.
// Game thread only: the types keep one temporary mesh each and reuse it for every hit.
#pragma once

#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Engine/BattleScar/BattleScarVertex.h"

class BattleScarStats;
class DecalRefMesh;

namespace BattleScarUtil {

// A decal mesh in the making: triangle k uses vertices 3k, 3k + 1, 3k + 2; one source triangle
// (the reference mesh's) per triangle.
struct TempMesh {
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices;
    std::vector<unsigned short> triangles;
    void reset()
    {
        vertices.clear();
        indices.clear();
        triangles.clear();
    }
};

// The next value of the scar stream (the last of the game's random streams) in [0, 1).
float random();

// A vertex at the position with the normal, w 1, everything else zero.
FatVertex makeVertex(const vector3& position, const vector3& normal);

// The corners and corner normals of a reference mesh's triangle; false for a number beyond its
// triangles or corners beyond its lists.
bool refTriangle(const DecalRefMesh& mesh, unsigned short face, vector3 (&positions)[3], vector3 (&normals)[3]);

int findIntersectGeom(const vector3& centre, float radius, const DecalRefMesh* mesh, std::vector<FatVertex>& vertices,
                      std::vector<unsigned short>& indices, std::vector<unsigned short>& triangles);
// Appends the three vertices (as findIntersectGeom makes them) of each listed triangle of the mesh
// and its number; a triangle beyond the mesh's lists is passed over.
void getTrianglesVertices(const std::vector<unsigned short>& triangles, const DecalRefMesh* mesh,
                          std::vector<FatVertex>& vertices, std::vector<unsigned short>& kept);
float triListAreaInSphere(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                          const vector3& centre, float radiusSquared, int depth, float minimumArea,
                          std::vector<float>& areas, float* lastArea);
float triAreaInSphereHelper(const vector3& a, const vector3& b, const vector3& c, float area, const vector3& centre,
                            float radiusSquared, int depth, float minimumArea, float* lastArea);
void normalizeTriAreas(std::vector<float>& areas, float total);
vector3 averageNormal(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                      const std::vector<float>& areas);
void randomOrient(const vector3& normal, vector3& u, vector3& v);
float averageTexScale(const vector3& normal, const std::vector<FatVertex>& vertices,
                      const std::vector<unsigned short>& indices, const std::vector<float>& areas);
void projectUVs(const vector3& origin, const vector3& normal, const vector3& u, const vector3& v, float uScale,
                float vScale, float radius, std::vector<FatVertex>& vertices, matrix3* history, vector3* historyOrigin);
void pruneUntexturedTris(std::vector<FatVertex>& vertices, std::vector<unsigned short>& indices,
                         std::vector<unsigned short>& triangles, bool checkU, bool checkV);

// An effect placed once at `local` x the object's joint transform, kept with the decal.
void createFX(const BattleScarManager::Object* object, BattleScarManager::Object::Decal* decal, const char* name,
              float scale, const matrix4& local);
// The same at the scar's projection frame, on its first decal (point scars).
void createFX(BattleScarManager::Object* object, const char* name, float scale);

// Removes, oldest first, scars older than 5 seconds while each stands for no more than the excess
// left; the damage removed.
float repairScars(float excess, float time, std::vector<BattleScarManager::Handle>& list, BattleScarStats& stats);

// The normalised sum of a triangle's three vertex normals, (0, 0, 1) when zero.
vector3 triangleNormal(const FatVertex* corners);

}  // namespace BattleScarUtil
