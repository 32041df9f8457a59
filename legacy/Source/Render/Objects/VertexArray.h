// Arrays of fat vertices handed to the renderer, as a vertex buffer object or as a renderer vertex
// buffer in client memory (chosen once per array from the graphics options), and the geometry
// statistics and modifier list.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/Mesh.h"

struct rndTable;
class Modifier;

// What both kinds of buffer do for a vertex array.
class VertexArrayI {
public:
    virtual ~VertexArrayI() = default;
    virtual bool create(rndTable& gl, unsigned int mask, int count) = 0;
    virtual void destroy(rndTable& gl) = 0;
    // The descriptor whose pointers reach the locked store, or null.
    virtual VertexBufferDescriptor* lock(rndTable& gl, unsigned int mask, int first, int count) = 0;
    virtual bool unlock(rndTable& gl, unsigned int mask, int first, int count) = 0;
    virtual bool apply(rndTable& gl, unsigned int mask, int first, int count) = 0;
    virtual bool unapply(rndTable& gl, unsigned int mask) = 0;
    virtual bool reapply(rndTable& gl, unsigned int mask) = 0;
    // Writes n records at first of an array of count.
    virtual bool writeVertexRange(rndTable& gl, unsigned int mask, int count, int first, int n,
                                  const FatVertex* vertices) = 0;
};

class VertexArrayVBO : public VertexArrayI {
public:
    static constexpr uint32_t kStaticDraw = 35044, kDynamicDraw = 35048, kReadWrite = 35002;

    bool create(rndTable& gl, unsigned int mask, int count) override;
    void destroy(rndTable& gl) override;
    // Creates the store anew (its old contents go) and maps it.
    VertexBufferDescriptor* lock(rndTable& gl, unsigned int mask, int first, int count) override;
    bool unlock(rndTable& gl, unsigned int mask, int first, int count) override;
    bool apply(rndTable& gl, unsigned int mask, int first, int count) override;
    bool unapply(rndTable& gl, unsigned int mask) override;
    bool reapply(rndTable& gl, unsigned int mask) override;
    bool writeVertexRange(rndTable& gl, unsigned int mask, int count, int first, int n,
                          const FatVertex* vertices) override;

    uint32_t usage = kStaticDraw;
    unsigned int name = 0;
    VertexBufferDescriptor descriptor{};

private:
    // Maps the store, making it first when `fresh` or when it is not of the layout's size.
    VertexBufferDescriptor* map(rndTable& gl, unsigned int mask, int count, bool fresh);
    uint32_t m_storeSize = 0;
};

class VertexArrayBasic : public VertexArrayI {
public:
    bool create(rndTable& gl, unsigned int mask, int count) override;
    void destroy(rndTable& gl) override;
    VertexBufferDescriptor* lock(rndTable& gl, unsigned int mask, int first, int count) override;
    bool unlock(rndTable& gl, unsigned int mask, int first, int count) override;
    bool apply(rndTable& gl, unsigned int mask, int first, int count) override;
    bool unapply(rndTable& gl, unsigned int mask) override;
    bool reapply(rndTable& gl, unsigned int mask) override;
    bool writeVertexRange(rndTable& gl, unsigned int mask, int count, int first, int n,
                          const FatVertex* vertices) override;

    unsigned int handle = 0;
};

// One fat vertex's colour as the buffers hold it: bytes red, green, blue, alpha in memory order,
// each component times 255 rounded to the nearest.
uint32_t VertexArrayPackColour(const float* rgba);
// Copies n records into the blocks the descriptor points at, from vertex `first` on.
void VertexArrayCopyRecords(const VertexBufferDescriptor& d, unsigned int mask, int first, int n,
                            const FatVertex* vertices);

class VertexArray : public Core {
public:
    enum Usage : int32_t { StaticDraw = 0, DynamicDraw = 1 };

    static VertexArray* create();
    VertexArray();
    ~VertexArray() override;

    void setUsage(Usage usage);
    // clear, then a copy of the records.
    void set(unsigned int count, const FatVertex* vertices, unsigned int mask);
    // clear, then takes the records (released with delete[]).
    void own(unsigned int count, FatVertex* vertices, unsigned int mask);
    // False without vertices; else makes the buffer, writes every vertex and, when asked, frees the
    // client copy.
    bool optimize(bool releaseCopy);
    bool writeVertexRange(int first, int n, const FatVertex* vertices);
    void setRange(int first, int count)
    {
        m_rangeFirst = first;
        m_rangeCount = count;
    }
    // False when already applied or refused; the components in both masks (the array's alone for 0).
    bool apply(unsigned int mask = 0);
    bool unapply();
    // Empties the array (unapplying it first, so that the renderer keeps no pointer into it).
    void clear();

    bool isVBO() const { return m_impl == &m_vbo; }
    bool applied() const { return m_applied != 0; }
    uint32_t count() const { return m_count; }
    uint32_t mask() const { return m_mask; }
    const FatVertex* vertices() const { return m_vertices; }
    const VertexArrayVBO& vbo() const { return m_vbo; }
    const VertexArrayBasic& basic() const { return m_basic; }

private:
    VertexArrayI* m_impl;
    VertexArrayVBO m_vbo;
    VertexArrayBasic m_basic;
    uint8_t m_applied = 0;
    uint32_t m_count = 0;
    uint32_t m_mask = 0;
    FatVertex* m_vertices = nullptr;
    int32_t m_rangeFirst = 0;
    int32_t m_rangeCount = -1;
};

// The geometry statistics the render debug display reads, and the geometry modifier list.
class Geometry {
public:
    static bool addModifier(Modifier*) { return true; }
    static bool remModifier(Modifier*) { return true; }
    static bool clearModifiers();
    static void setStats(int vertices, int polygons)
    {
        nVertices = vertices;
        nPolygons = polygons;
    }
    static void getStats(int* vertices, int* polygons);

    static std::vector<Modifier*> Geometry_mods;
    static int32_t nVertices;
    static int32_t nPolygons;
};
