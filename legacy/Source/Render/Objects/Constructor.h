// The legacy render objects' factory: one instance made on first use; every creation function makes
// sure of it first. The meshes' creation functions join these with the legacy meshes.
#pragma once

class Material;
class VertexArray;

class Constructor {
public:
    static Constructor* getInstance();
    static Material* createMaterial();
    static VertexArray* createVertexArray();
};
// Deletes the factory; the next getInstance makes a new one.
void Constructor_releaseInstance();
