/*
 * Turns arrays of full vertex records into the separate per-component blocks that the renderer
 * draws from, and switches those blocks on and off for drawing. VertexArray keeps the client copy,
 * the component mask and the applied state, and passes buffer work to one of two back ends picked
 * in its constructor. Both back ends ask the renderer for a descriptor of the blocks and fill them
 * through the same packing helpers. The usual order is set or own, then optimize to create and
 * fill the buffer, then apply, draw and unapply. The statistics and modifier list at the end are
 * separate static state.
 */
#include "Source/Render/Objects/VertexArray.h"

#include <cmath>
#include <cstring>

#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Constructor.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Below this many bytes of records a part of an array is written component by component through
// sub-data; from it on (20 vertices) through the mapped store.
constexpr int kSubDataBytes = 2048;

// Rounds to the nearest step and clamps, so 0.5 gives 127.5 + 0.5 = 128 and 1.2 gives 306, cut to
// 255. The clamp comes before the cast because converting a float outside the byte's range is
// undefined.
uint8_t ColourByte(float c)
{
    const float scaled = std::floor(c * 255.0f + 0.5f);
    return uint8_t(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
}

// Writes the block value of component `which` (position, normal, colour, the two extra vectors,
// texture-coordinate sets 0 to 3) of vertex v at out.
void PackComponent(int which, unsigned int mask, const FatVertex& v, uint8_t* out)
{
    const float* f = v.values;
    float words[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    size_t floats = 0;
    switch (which) {
    case 0:
        // The mask picks how many floats are stored, three before two before four, so a mask with
        // several position bits set uses the first that matches here.
        if (mask & kVertexPosition)
            floats = 3;
        else if (mask & kVertexPosition2)
            floats = 2;
        else
            floats = 4;
        std::memcpy(words, f + kFatPosition, floats * sizeof(float));
        std::memcpy(out, words, floats * sizeof(float));
        return;
    case 1:
        std::memcpy(words, f + kFatNormal, 3 * sizeof(float));
        // Four floats are written although the record gives three; the last comes from the zeroed
        // words, so a normal takes 16 bytes in its block.
        std::memcpy(out, words, 4 * sizeof(float));
        return;
    case 2: {
        const uint32_t packed = VertexArrayPackColour(f + kFatColour);
        std::memcpy(out, &packed, 4);
        return;
    }
    case 3:
        std::memcpy(out, f + kFatAttribute6, 3 * sizeof(float));
        return;
    case 4:
        std::memcpy(out, f + kFatAttribute7, 3 * sizeof(float));
        return;
    default:
        // Sets lie two floats apart in the record: which = 7 is set 2 and reads from kFatUV + 4.
        std::memcpy(out, f + kFatUV + 2 * (which - 5), 2 * sizeof(float));
        return;
    }
}

bool Present(int which, unsigned int mask)
{
    switch (which) {
    case 0: return (mask & (kVertexPosition | kVertexPosition2 | kVertexPosition4)) != 0;
    case 1: return (mask & kVertexNormal) != 0;
    case 2: return (mask & kVertexColour) != 0;
    case 3: return (mask & kVertexAttribute6) != 0;
    case 4: return (mask & kVertexAttribute7) != 0;
    // Relies on the four texture-coordinate bits being consecutive, starting at kVertexUV0. A new
    // component needs a matching case here, in PackComponent and in Block, and a higher
    // kComponents.
    default: return (mask & (kVertexUV0 << (which - 5))) != 0;
    }
}

// Where component `which` begins in the descriptor and the bytes one vertex takes there.
void Block(const VertexBufferDescriptor& d, int which, uint8_t*& pointer, size_t& offset, size_t& stride)
{
    switch (which) {
    case 0: pointer = d.position, offset = d.positionOffset, stride = d.positionStride; return;
    case 1: pointer = d.normal, offset = d.normalOffset, stride = d.normalStride; return;
    case 2: pointer = d.colour, offset = d.colourOffset, stride = d.colourStride; return;
    case 3: pointer = d.attribute6, offset = d.attribute6Offset, stride = d.attribute6Stride; return;
    case 4: pointer = d.attribute7, offset = d.attribute7Offset, stride = d.attribute7Stride; return;
    default:
        // The texture-coordinate sets have their own pointers and offsets but share one stride.
        pointer = d.uv[which - 5], offset = d.uvOffset[which - 5], stride = d.uvStride;
        return;
    }
}

constexpr int kComponents = 9;

// Compares n with count - first rather than adding first and n, which could overflow. With count
// 10 and first 8, n = 2 passes and n = 3 fails; an empty range at first = 10 passes.
bool ValidRange(int count, int first, int n) { return first >= 0 && n >= 0 && first <= count && n <= count - first; }

}  // namespace

uint32_t VertexArrayPackColour(const float* rgba)
{
    // Copying the bytes as they stand keeps red first in memory on any byte order. For 1, 0.5, 0,
    // 1 the bytes are FF 80 00 FF, which a little-endian machine reads as 0xFF0080FF.
    const uint8_t bytes[4] = {ColourByte(rgba[0]), ColourByte(rgba[1]), ColourByte(rgba[2]), ColourByte(rgba[3])};
    uint32_t packed = 0;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

// Only the destination is shifted by first; the source is read from vertices[0]. The descriptor's
// pointers must therefore reach vertex 0 of the array, and must already be based on writable
// memory.
void VertexArrayCopyRecords(const VertexBufferDescriptor& d, unsigned int mask, int first, int n,
                            const FatVertex* vertices)
{
    for (int which = 0; which < kComponents; ++which) {
        if (!Present(which, mask))
            continue;
        uint8_t* pointer = nullptr;
        size_t offset = 0, stride = 0;
        Block(d, which, pointer, offset, stride);
        // A component without a block in this descriptor is left out rather than written through
        // null.
        if (pointer == nullptr || stride == 0)
            continue;
        for (int i = 0; i < n; ++i)
            PackComponent(which, mask, vertices[i], pointer + size_t(first + i) * stride);
    }
}

// ---- Vertex buffer objects ----------------------------------------------------------------------

bool VertexArrayVBO::create(rndTable& gl, unsigned int, int)
{
    // Makes just the buffer name. The store is allocated by the first map or range write, when the
    // layout's size is known, so mask and count aren't needed here.
    destroy(gl);
    name = gl.createVBO();
    return name != 0;
}

void VertexArrayVBO::destroy(rndTable& gl)
{
    if (name != 0)
        gl.deleteVBO(name);
    name = 0;
    // Without this reset a new buffer of the same size would look already allocated, and
    // setDataVBO would be skipped for it.
    m_storeSize = 0;
}

VertexBufferDescriptor* VertexArrayVBO::map(rndTable& gl, unsigned int mask, int count, bool fresh)
{
    if (name == 0)
        return nullptr;
    gl.bindVBO(name);
    int stride = 0, size = 0;
    if (!gl.fillVertexBufferDescriptor(mask, count, stride, size, descriptor))
        return nullptr;
    if (fresh || m_storeSize != uint32_t(size)) {
        // Null data reserves the bytes without filling them, so whatever the store held before is
        // gone.
        gl.setDataVBO(uint32_t(size), nullptr, VertexBufferObjectUsage(usage));
        m_storeSize = uint32_t(size);
    }
    void* mapped = gl.mapVBO(VertexBufferObjectAccess(kReadWrite));
    if (mapped == nullptr)
        return nullptr;
    // The descriptor now holds addresses inside the mapping. They are good only until the unmap,
    // and apply replaces them before drawing.
    gl.setVertexBufferDescriptorBase(descriptor, mapped);
    return &descriptor;
}

VertexBufferDescriptor* VertexArrayVBO::lock(rndTable& gl, unsigned int mask, int, int count)
{
    // Ignores the first vertex and maps a fresh store for count vertices, so the caller has to
    // write every vertex it means to draw.
    return map(gl, mask, count, true);
}

bool VertexArrayVBO::unlock(rndTable& gl, unsigned int, int, int)
{
    if (name == 0)
        return false;
    // The unmap call takes no buffer name, so it acts on the buffer that map bound. Binding
    // another one between lock and unlock would unmap the wrong buffer.
    return gl.unMapVBO();
}

bool VertexArrayVBO::apply(rndTable& gl, unsigned int mask, int first, int count)
{
    if (name == 0)
        return false;
    // A null base turns the descriptor's pointers into byte offsets, which is how they are read
    // while a buffer object is bound. It also drops the mapped addresses left by an earlier write.
    gl.setVertexBufferDescriptorBase(descriptor, nullptr);
    gl.bindVBO(name);
    return gl.applyVBO(mask, descriptor, first, count, true);
}

bool VertexArrayVBO::unapply(rndTable& gl, unsigned int mask)
{
    const bool done = gl.applyVBO(mask, descriptor, 0, 0, false);
    // Client arrays drawn next would otherwise be read as offsets into this buffer.
    gl.bindVBO(0);
    return done;
}

bool VertexArrayVBO::reapply(rndTable& gl, unsigned int mask) { return gl.applyVBO(mask, descriptor, 0, 0, false); }

bool VertexArrayVBO::writeVertexRange(rndTable& gl, unsigned int mask, int count, int first, int n,
                                      const FatVertex* vertices)
{
    if (name == 0 || vertices == nullptr || !ValidRange(count, first, n))
        return false;
    // A whole-array write takes the mapped path whatever its size, since it can replace the store
    // outright.
    if (n == count || n * int(sizeof(FatVertex)) > kSubDataBytes) {
        // A part of the array keeps the store it has, so the vertices around it stay.
        VertexBufferDescriptor* d = map(gl, mask, count, n == count);
        if (d == nullptr)
            return false;
        VertexArrayCopyRecords(*d, mask, first, n, vertices);
        return gl.unMapVBO();
    }
    gl.bindVBO(name);
    int stride = 0, size = 0;
    if (!gl.fillVertexBufferDescriptor(mask, count, stride, size, descriptor))
        return false;
    // After create the recorded size is 0, so a small first write allocates the store for the full
    // layout before it sends its part.
    if (m_storeSize != uint32_t(size)) {
        gl.setDataVBO(uint32_t(size), nullptr, VertexBufferObjectUsage(usage));
        m_storeSize = uint32_t(size);
    }
    // One static buffer serves each component in turn, so its contents last only until the next
    // component is packed.
    static uint8_t scratch[kSubDataBytes];
    for (int which = 0; which < kComponents; ++which) {
        if (!Present(which, mask))
            continue;
        uint8_t* pointer = nullptr;
        size_t offset = 0, blockStride = 0;
        Block(descriptor, which, pointer, offset, blockStride);
        std::memset(scratch, 0, size_t(n) * blockStride);
        for (int i = 0; i < n; ++i)
            PackComponent(which, mask, vertices[i], scratch + size_t(i) * blockStride);
        // Blocks lie one after another in the store, so each component needs its own upload. With
        // a block at offset 1200, stride 12 and first = 4, the bytes go to 1200 + 48 = 1248.
        gl.setSubDataVBO(uint32_t(offset + size_t(first) * blockStride), uint32_t(size_t(n) * blockStride), scratch);
    }
    return true;
}

// ---- Client memory ------------------------------------------------------------------------------

bool VertexArrayBasic::create(rndTable& gl, unsigned int mask, int count)
{
    destroy(gl);
    handle = gl.createVertexBuffer(mask, count);
    return handle != 0;
}

void VertexArrayBasic::destroy(rndTable& gl)
{
    if (handle != 0)
        gl.releaseVertexBuffer(handle);
    handle = 0;
}

VertexBufferDescriptor* VertexArrayBasic::lock(rndTable& gl, unsigned int, int first, int count)
{
    // The renderer hands back an untyped pointer, taken here as the descriptor of the locked
    // vertices.
    return static_cast<VertexBufferDescriptor*>(gl.lockVertexBuffer(handle, first, count));
}

bool VertexArrayBasic::unlock(rndTable& gl, unsigned int, int first, int count)
{
    return gl.unlockVertexBuffer(handle, first, count);
}

bool VertexArrayBasic::apply(rndTable& gl, unsigned int mask, int first, int count)
{
    return gl.applyVertexBufferWithMask(handle, mask, first, count);
}

bool VertexArrayBasic::unapply(rndTable& gl, unsigned int) { return gl.unapplyVertexBuffer(handle); }

bool VertexArrayBasic::reapply(rndTable& gl, unsigned int mask) { return gl.reapplyVertexBuffer(handle, mask); }

bool VertexArrayBasic::writeVertexRange(rndTable& gl, unsigned int mask, int count, int first, int n,
                                        const FatVertex* vertices)
{
    if (vertices == nullptr || !ValidRange(count, first, n))
        return false;
    // Locks from vertex 0 over the whole array because VertexArrayCopyRecords adds first itself;
    // locking from first would shift the records twice.
    VertexBufferDescriptor* d = lock(gl, mask, 0, count);
    if (d == nullptr)
        return false;
    VertexArrayCopyRecords(*d, mask, first, n, vertices);
    return unlock(gl, mask, 0, count);
}

// ---- The array ----------------------------------------------------------------------------------

VertexArray* VertexArray::create() { return Constructor::createVertexArray(); }

VertexArray::VertexArray()
{
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    // Without an options object the client-memory kind is used. The pointer leads into this same
    // object, so a plain member-wise copy would still refer to the source's buffer.
    m_impl = options != nullptr && options->useVBO ? static_cast<VertexArrayI*>(&m_vbo) : &m_basic;
}

VertexArray::~VertexArray() { clear(); }

void VertexArray::setUsage(Usage usage)
{
    // Takes effect the next time a store is allocated; one that already exists keeps its usage.
    // Other values leave the setting alone.
    if (usage == StaticDraw)
        m_vbo.usage = VertexArrayVBO::kStaticDraw;
    else if (usage == DynamicDraw)
        m_vbo.usage = VertexArrayVBO::kDynamicDraw;
}

void VertexArray::set(unsigned int count, const FatVertex* vertices, unsigned int mask)
{
    // The old records are freed before the copy, so vertices must not point into this array's own
    // data.
    clear();
    m_count = count;
    m_mask = mask;
    if (count != 0 && vertices != nullptr) {
        m_vertices = new FatVertex[count];
        std::memcpy(m_vertices, vertices, size_t(count) * sizeof(FatVertex));
    }
}

void VertexArray::own(unsigned int count, FatVertex* vertices, unsigned int mask)
{
    clear();
    m_count = count;
    m_mask = mask;
    // The pointer must come from new[], and the caller must not free it afterwards.
    m_vertices = vertices;
}

bool VertexArray::optimize(bool releaseCopy)
{
    if (m_count == 0 || m_vertices == nullptr || Core::m_gl == nullptr)
        return false;
    // Both back ends destroy their old buffer inside create, so calling optimize again replaces
    // the buffer.
    m_impl->create(*Core::m_gl, m_mask, int(m_count));
    m_impl->writeVertexRange(*Core::m_gl, m_mask, int(m_count), 0, int(m_count), m_vertices);
    // m_count and m_mask stay when the copy goes, because apply and writeVertexRange still need
    // them. A further optimize then returns false, having no records to upload.
    if (releaseCopy) {
        delete[] m_vertices;
        m_vertices = nullptr;
    }
    return true;
}

bool VertexArray::writeVertexRange(int first, int n, const FatVertex* vertices)
{
    if (Core::m_gl == nullptr)
        return false;
    // Changes the buffer alone. The client copy keeps its old records, and a later optimize would
    // upload those.
    return m_impl->writeVertexRange(*Core::m_gl, m_mask, int(m_count), first, n, vertices);
}

bool VertexArray::apply(unsigned int mask)
{
    if (m_applied || Core::m_gl == nullptr)
        return false;
    // Components the array lacks are dropped from the request, so the renderer isn't asked to read
    // a block that was never laid out.
    const unsigned int components = mask != 0 ? (mask & m_mask) : m_mask;
    // In either range field -1 stands for the default: start at vertex 0, or take all m_count
    // vertices.
    const int first = m_rangeFirst == -1 ? 0 : m_rangeFirst;
    const int count = m_rangeCount == -1 ? int(m_count) : m_rangeCount;
    if (!m_impl->apply(*Core::m_gl, components, first, count))
        return false;
    m_applied = 1;
    return true;
}

bool VertexArray::unapply()
{
    if (!m_applied)
        return false;
    // Passes the array's full mask, which covers whatever subset apply switched on.
    m_impl->unapply(*Core::m_gl, m_mask);
    m_applied = 0;
    return true;
}

void VertexArray::clear()
{
    // Unapplying has to come before the delete and the destroy, while the memory and the buffer
    // still exist.
    if (m_applied) {
        dbFatalfAux("VertexArray::clear() ... shouldn't be applied");
        unapply();
    }
    delete[] m_vertices;
    m_vertices = nullptr;
    if (m_count != 0) {
        m_count = 0;
        m_mask = 0;
        if (Core::m_gl != nullptr)
            m_impl->destroy(*Core::m_gl);
    }
}

// ---- Geometry -----------------------------------------------------------------------------------

std::vector<Modifier*> Geometry::Geometry_mods;
int32_t Geometry::nVertices = 0;
int32_t Geometry::nPolygons = 0;

bool Geometry::clearModifiers()
{
    // Empties the list of pointers; the modifiers themselves are not deleted.
    Geometry_mods.clear();
    return true;
}

void Geometry::getStats(int* vertices, int* polygons)
{
    // Either output may be null when the caller wants just the other figure.
    if (vertices != nullptr)
        *vertices = nVertices;
    if (polygons != nullptr)
        *polygons = nPolygons;
}
