// The roots of the legacy render objects: Core (every render resource, released through release(),
// with the renderer table and the default texture settings every object shares), Renderable, and
// Mesh. The table is only named here: the objects that call it are built above the foundation.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

struct rndTable;
enum TextureFilter : uint32_t;

class Core {
public:
    Core() = default;
    virtual ~Core() = default;
    // Deletes the object; true.
    virtual bool release();

    // Default filters 1538 and 1536 and anisotropy 0, then the texture, image and font services.
    static bool startup();
    // Releases the 2D drawing object, both modifier lists and the texture, image and font
    // services, and last the object factory.
    static bool shutdown();

    // The table every render object calls, and the texture units it reports.
    static void setTable(rndTable* table);
    static void setDefaultTextureFilter(TextureFilter min, TextureFilter mag);
    static void setDefaultAnisotropy(unsigned int anisotropy);
    static TextureFilter getMinFilter() { return m_minFilter; }
    static TextureFilter getMagFilter() { return m_magFilter; }
    static unsigned int getAnisotropy() { return m_anisotropy; }

    static rndTable* m_gl;
    static uint32_t m_numTextureUnits;
    static TextureFilter m_minFilter;
    static TextureFilter m_magFilter;
    static uint32_t m_anisotropy;
};

class Renderable {
public:
    virtual ~Renderable() = default;
};

class Mesh : public Core, public Renderable {
public:
    // 0 draws progressive meshes without caching their triangle lists, 1 and 2 from cached lists.
    using LockType = int32_t;
    // The program's lock mode: 2, never changed.
    static LockType getLocking() { return m_lockMode; }
    static LockType m_lockMode;

    virtual int numSubMesh() const = 0;
    // The sphere holding every sub-mesh; through the pointers that are not null.
    virtual void getBoundingSphere(float* radius, vector3* centre) const = 0;
    // False and both vectors untouched: a mesh made of sub-meshes has no box of its own.
    virtual bool getBoundingBox(vector3& min, vector3& max) const;
    virtual int getNumPolys() const = 0;
    virtual void setMinLOD(float lod) = 0;
    virtual void setDetailLevel(float level) = 0;
};

// Greeble meshes are drawn while this is set; the tolerance is kept for the script interface.
extern uint8_t g_renderGreebles;
extern float g_greebleTol;
// Sets the switch and returns the previous setting, so that a caller can put it back.
bool objectToggleGreebles(bool on);
void objectGreebleTol(float tolerance);
