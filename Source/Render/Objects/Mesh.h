// The roots of the render objects: Core (every render resource, released through release()),
// Renderable, and Mesh, the drawable mesh of a model file that object types share.
#pragma once

#include "Source/Mathlib/vector3.h"

class Core {
public:
    virtual ~Core() = default;
    // Deletes the object; true.
    virtual bool release();

    // The render objects' services, with the game renderer: the start connects the meshes to the
    // device (MeshDevice); the stop disconnects them and deletes the factory. Defined by the
    // rendering core.
    static bool startup();
    static bool shutdown();
};

class Renderable {
public:
    virtual ~Renderable() = default;
};

class Mesh : public Core, public Renderable {
public:
    virtual int numSubMesh() const = 0;
    // The sphere holding every sub-mesh; through the pointers that are not null.
    virtual void getBoundingSphere(float* radius, vector3* centre) const = 0;
    // False and both vectors untouched: a mesh made of sub-meshes has no box of its own.
    virtual bool getBoundingBox(vector3& min, vector3& max) const;
    virtual int getNumPolys() const = 0;
    virtual void setMinLOD(float lod) = 0;
    virtual void setDetailLevel(float level) = 0;
};
