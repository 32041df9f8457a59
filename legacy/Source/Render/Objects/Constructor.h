// The legacy render objects' factory: one instance made on first use. The meshes' creation
// functions are the foundation's, with the meshes; the others are the render objects'.
#pragma once

class BasicMesh;
class Material;
class MeshInstance;
class MultiMesh;
class ParentMesh;
class SimpleMesh;
class VaryMesh;
class VertexArray;

class Constructor {
public:
    static Constructor* getInstance();
    static ParentMesh* createParentMesh();
    static MultiMesh* createMultiMesh();
    static BasicMesh* createBasicMesh();
    static SimpleMesh* createSimpleMesh();
    static VaryMesh* createVaryMesh();
    static MeshInstance* createMeshInstance();
    static Material* createMaterial();
    static VertexArray* createVertexArray();
};
// Deletes the factory; the next getInstance makes a new one.
void Constructor_releaseInstance();
