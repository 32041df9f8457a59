// Vertex buffers, buffer objects and vertex attributes: renderer-owned buffers in a separated
// layout (one array per component) handed out by handle, thin forwards to the buffer objects of
// the one array-buffer target, and caller-owned interleaved streams; all described to OpenGL
// through a VertexBufferDescriptor whose pointers the client arrays are pointed at.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>

#include "Source/Render/GL/rglInternal.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace {

namespace vbgl {
constexpr GLenum FLOAT = 0x1406, UNSIGNED_BYTE = 0x1401, ARRAY_BUFFER = 0x8892, VERTEX_ARRAY_RANGE_NV = 0x851D;
}

// Bytes per vertex in renderer-owned buffers. A position slot holds four floats, so the two-,
// three- and four-component forms share one layout. Normals are read as three floats, leaving the
// last four bytes of their slot unused.
constexpr size_t kPositionStride = 16, kNormalStride = 16, kColourStride = 4, kUVStride = 8, kAttributeStride = 12;

// Memory kinds of a buffer.
constexpr int kPoolMemory = 0, kDriverMemory = 1;

// Copying this record copies the memory pointer, and no destructor frees it: the entry in
// Buffers() is the owner, and FreeMemory must run before that entry is erased.
struct VertexBuffer {
    bool locked = false;
    uint32_t flags = 0;
    uint32_t handle = 0;
    int memoryKind = kPoolMemory;
    size_t size = 0;
    VertexBufferDescriptor descriptor{};
};

std::map<uint32_t, VertexBuffer>& Buffers()
{
    // Made on first use, so it does not depend on the initialisation order of other source files.
    static std::map<uint32_t, VertexBuffer> buffers;
    return buffers;
}

// Handles are never given out twice in a run.
uint32_t gVbHandle = 0;

MemoryPoolObj& Pool()
{
    static MemoryPoolObj pool("VertexBuffer", 0);
    return pool;
}
// The pool exists from program start, as every other named pool does.
[[maybe_unused]] const bool gPoolMade = (Pool(), true);

// The client units the arrays are pointed for: the driver's count, held to the four the masks name.
int ClientUnits()
{
    const int units = rglState.numClientTextureUnits;
    return units < kRglMaxTextureUnits ? (units < 0 ? 0 : units) : kRglMaxTextureUnits;
}

// Returns the memory to the allocator recorded in memoryKind; mixing the two would hand one
// allocator the other's pointer.
void FreeMemory(VertexBuffer& buffer)
{
    if (buffer.descriptor.base == nullptr)
        return;
    if (buffer.memoryKind == kDriverMemory) {
        if (rglGL.wglFreeMemoryNV != nullptr)
            rglGL.wglFreeMemoryNV(buffer.descriptor.base);
    } else {
        MemPoolFree(Pool().Handle(), buffer.descriptor.base);
    }
    // A null base marks the memory as gone, so a second call does nothing.
    buffer.descriptor.base = nullptr;
}

// Turns the array range off before freeing the memory it may still cover. gVbHandle is not reset,
// so a handle from before a restart finds nothing instead of a newer buffer.
void ReleaseAll()
{
    if (rglCan[eCanArrayRange])
        rglGL.glDisableClientState(vbgl::VERTEX_ARRAY_RANGE_NV);
    for (auto& entry : Buffers())
        FreeMemory(entry.second);
    Buffers().clear();
}

// Null for an unknown handle, 0 included. Map nodes do not move, so the pointer holds until that
// buffer is released, even while others are added.
VertexBuffer* FindVertexBuffer(uint32_t handle)
{
    auto found = Buffers().find(handle);
    return found == Buffers().end() ? nullptr : &found->second;
}

GLsizei Stride(size_t stride) { return GLsizei(stride); }

// Points the client arrays at the descriptor and disables the optional ones that flags leaves out,
// so nothing from an earlier draw leaks in. With enable false the client state stays as it was.
void SetupClientPointer(uint32_t flags, const VertexBufferDescriptor& d, bool enable)
{
    if (!enable)
        return;
    // The position forms exclude each other: three components win over two, and two over four.
    // Without a position bit the vertex array is left alone.
    if (flags & kVertexPosition) {
        rglGL.glEnableClientState(rglgl::VERTEX_ARRAY);
        rglGL.glVertexPointer(3, vbgl::FLOAT, Stride(d.positionStride), d.position);
    } else if (flags & kVertexPosition2) {
        rglGL.glEnableClientState(rglgl::VERTEX_ARRAY);
        rglGL.glVertexPointer(2, vbgl::FLOAT, Stride(d.positionStride), d.position);
    } else if (flags & kVertexPosition4) {
        rglGL.glEnableClientState(rglgl::VERTEX_ARRAY);
        rglGL.glVertexPointer(4, vbgl::FLOAT, Stride(d.positionStride), d.position);
    }
    if (flags & kVertexNormal) {
        rglGL.glEnableClientState(rglgl::NORMAL_ARRAY);
        rglGL.glNormalPointer(vbgl::FLOAT, Stride(d.normalStride), d.normal);
    } else {
        rglGL.glDisableClientState(rglgl::NORMAL_ARRAY);
    }
    if (flags & kVertexColour) {
        rglGL.glEnableClientState(rglgl::COLOR_ARRAY);
        rglGL.glColorPointer(4, vbgl::UNSIGNED_BYTE, Stride(d.colourStride), d.colour);
    } else {
        rglGL.glDisableClientState(rglgl::COLOR_ARRAY);
    }
    const struct {
        uint32_t bit;
        unsigned index;
        const uint8_t* pointer;
        size_t stride;
    } attributes[] = {{kVertexAttribute6, 6, d.attribute6, d.attribute6Stride},
                      {kVertexAttribute7, 7, d.attribute7, d.attribute7Stride}};
    // Both generic attributes are three floats. The helpers do nothing without vertex program
    // support, so no test is needed here.
    for (const auto& attribute : attributes) {
        if (flags & attribute.bit) {
            rglEnableVertexAttribute(attribute.index);
            rglVertexAttributePointer(attribute.index, 3, vbgl::FLOAT, true, uint32_t(attribute.stride),
                                      attribute.pointer);
        } else {
            rglDisableVertexAttribute(attribute.index);
        }
    }
    for (int unit = 0; unit < ClientUnits(); ++unit) {
        // Texture coordinate arrays belong to the selected client unit, so the unit is chosen
        // before its pointer is set or its array disabled. The last unit visited stays selected
        // afterwards.
        rglSetClientTextureUnit(unit);
        // A unit without its own coordinates shares unit 0's.
        const uint8_t* pointer = d.uv[unit] != nullptr ? d.uv[unit] : d.uv[0];
        if ((flags & (kVertexUV0 << unit)) && pointer != nullptr) {
            rglGL.glEnableClientState(rglgl::TEXTURE_COORD_ARRAY);
            rglGL.glTexCoordPointer(2, vbgl::FLOAT, Stride(d.uvStride), pointer);
        } else {
            rglGL.glDisableClientState(rglgl::TEXTURE_COORD_ARRAY);
        }
    }
}

// Moves only the colour and texture coordinate pointers. It enables nothing, so SetupClientPointer
// must have run with these components first; position, normal and attributes keep their pointers.
void AdjustClientPointer(uint32_t flags, const VertexBufferDescriptor& d)
{
    if (flags & kVertexColour)
        rglGL.glColorPointer(4, vbgl::UNSIGNED_BYTE, Stride(d.colourStride), d.colour);
    for (int unit = 0; unit < ClientUnits(); ++unit) {
        if (!(flags & (kVertexUV0 << unit)))
            continue;
        rglSetClientTextureUnit(unit);
        rglGL.glTexCoordPointer(2, vbgl::FLOAT, Stride(d.uvStride), d.uv[unit]);
    }
}

}  // namespace

// Lays the components out one after another in a fixed order and reports bytes per vertex and in
// total. For 100 vertices with position, normal and the first texture coordinates, the offsets are
// 0, 1600 and 3200, vertexSize is 40 and totalSize 4000. A negative count is treated as zero.
bool rglFillVertexBufferDescriptor(unsigned int flags, int count, int& vertexSize, int& totalSize,
                                   VertexBufferDescriptor& d)
{
    d = VertexBufferDescriptor{};
    vertexSize = 0;
    totalSize = 0;
    const size_t n = count > 0 ? size_t(count) : 0;
    size_t running = 0;
    // Appends one component at the running offset. An absent one is skipped and keeps its zeroed
    // fields, taking no space.
    auto place = [&](bool present, uint8_t*& pointer, size_t& offset, size_t& stride, size_t size) {
        if (!present)
            return;
        offset = running;
        // Until a base is set the pointer holds the bare offset, which is what OpenGL expects
        // while a buffer object is bound.
        pointer = reinterpret_cast<uint8_t*>(running);
        stride = size;
        vertexSize += int(size);
        running += n * size;
    };
    place((flags & (kVertexPosition | kVertexPosition4 | kVertexPosition2)) != 0, d.position, d.positionOffset,
          d.positionStride, kPositionStride);
    place((flags & kVertexNormal) != 0, d.normal, d.normalOffset, d.normalStride, kNormalStride);
    place((flags & kVertexColour) != 0, d.colour, d.colourOffset, d.colourStride, kColourStride);
    place((flags & kVertexAttribute6) != 0, d.attribute6, d.attribute6Offset, d.attribute6Stride, kAttributeStride);
    place((flags & kVertexAttribute7) != 0, d.attribute7, d.attribute7Offset, d.attribute7Stride, kAttributeStride);
    for (int unit = 0; unit < 4; ++unit) {
        // All units share one uvStride. This local stays 0 for an absent unit, so such a unit does
        // not disturb the shared value.
        size_t stride = 0;
        place((flags & (kVertexUV0 << unit)) != 0, d.uv[unit], d.uvOffset[unit], stride, kUVStride);
        if (stride != 0)
            d.uvStride = stride;
    }
    // Sizes are reported as int: a layout beyond that would describe more memory than is made.
    if (running > size_t(INT_MAX)) {
        vertexSize = totalSize = 0;
        return false;
    }
    totalSize = int(running);
    return true;
}

// Recomputes each pointer from its stored offset, so it can be called again with another base.
// Components outside the layout have offset 0 and come out equal to base; the flags, not the
// pointers, tell what is present.
void rglSetVertexBufferDescriptorBase(VertexBufferDescriptor& d, void* base)
{
    // On a null base (a bound buffer object) the pointers are the offsets themselves.
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    auto at = [b](size_t offset) { return reinterpret_cast<uint8_t*>(b + offset); };
    d.base = static_cast<uint8_t*>(base);
    d.position = at(d.positionOffset);
    d.normal = at(d.normalOffset);
    d.colour = at(d.colourOffset);
    d.attribute6 = at(d.attribute6Offset);
    d.attribute7 = at(d.attribute7Offset);
    for (int unit = 0; unit < 4; ++unit)
        d.uv[unit] = at(d.uvOffset[unit]);
}

// Returns 0 if the layout is too large or no memory can be had; otherwise a handle from 1 upwards.
// The contents are not initialised here.
unsigned int rglCreateVertexBuffer(unsigned int flags, int count)
{
    VertexBuffer buffer;
    int vertexSize = 0, totalSize = 0;
    if (!rglFillVertexBufferDescriptor(flags, count, vertexSize, totalSize, buffer.descriptor))
        return 0;
    void* memory = nullptr;
    if (rglCan[eCanArrayRange] && rglGL.wglAllocateMemoryNV != nullptr) {
        memory = rglGL.wglAllocateMemoryNV(totalSize, 0.0f, 0.0f, 1.0f);
        buffer.memoryKind = kDriverMemory;
    }
    // Driver memory may be refused even where it is supported. The pool then takes over, and
    // memoryKind is set back so that FreeMemory and the apply step treat the buffer as ordinary
    // memory.
    if (memory == nullptr) {
        memory = MemPoolAlloc(Pool().Handle(), uint32_t(totalSize));
        buffer.memoryKind = kPoolMemory;
    }
    // A buffer over no memory would hand its writers a null base.
    if (memory == nullptr)
        return 0;
    rglSetVertexBufferDescriptorBase(buffer.descriptor, memory);
    buffer.flags = flags;
    buffer.handle = ++gVbHandle;
    buffer.size = size_t(totalSize);
    Buffers()[buffer.handle] = buffer;
    return buffer.handle;
}

// Frees the memory first, while the entry still holds its address, then drops the entry. A
// descriptor obtained from rglLockVertexBuffer dangles from here on.
bool rglReleaseVertexBuffer(unsigned int handle)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr)
        return false;
    FreeMemory(*buffer);
    Buffers().erase(handle);
    return true;
}

// Returns the buffer's VertexBufferDescriptor, not the vertex data, so the caller writes through
// its component pointers and strides. The range arguments are ignored: a lock covers the whole
// buffer, and a second lock before the unlock gets null.
void* rglLockVertexBuffer(unsigned int handle, int, int)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr || buffer->locked)
        return nullptr;
    buffer->locked = true;
    return &buffer->descriptor;
}

// False for an unknown handle or a buffer that is not locked, so an unpaired unlock can be
// noticed.
bool rglUnlockVertexBuffer(unsigned int handle, int, int)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr || !buffer->locked)
        return false;
    buffer->locked = false;
    return true;
}

// Pointers are set before the arrays are locked, because a compiled-array lock applies to the
// arrays as they stand. Pair it with rglUnapplyVertexBuffer, which releases that lock.
bool rglApplyVertexBufferWithMask(unsigned int handle, unsigned int flags, int first, int count)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr)
        return false;
    SetupClientPointer(flags, buffer->descriptor, true);
    // Driver memory goes through the array range, which needs the block's full size and base. Pool
    // memory uses compiled arrays over first and count where the driver has them, and plain client
    // arrays otherwise.
    if (rglCan[eCanArrayRange] && buffer->memoryKind == kDriverMemory) {
        if (rglGL.glVertexArrayRangeNV != nullptr)
            rglGL.glVertexArrayRangeNV(GLsizei(buffer->size), buffer->descriptor.base);
        rglGL.glEnableClientState(vbgl::VERTEX_ARRAY_RANGE_NV);
    } else if (rglCan[eCanCompileArrays] && rglGL.glLockArraysEXT != nullptr) {
        rglGL.glLockArraysEXT(first, count);
    }
    return true;
}

// Applies all the components the buffer was created with.
bool rglApplyVertexBuffer(unsigned int handle, int first, int count)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr)
        return false;
    return rglApplyVertexBufferWithMask(handle, buffer->flags, first, count);
}

// For a buffer that is already applied: refreshes the colour and texture coordinate pointers
// without touching any lock or range.
bool rglReapplyVertexBuffer(unsigned int handle, unsigned int flags)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr)
        return false;
    AdjustClientPointer(flags, buffer->descriptor);
    return true;
}

bool rglUnapplyVertexBuffer(unsigned int handle)
{
    VertexBuffer* buffer = FindVertexBuffer(handle);
    if (buffer == nullptr)
        return false;
    // Repeats the choice made on apply, so arrays are unlocked only where they could have been
    // locked. The client arrays stay enabled.
    const bool rangeUsed = rglCan[eCanArrayRange] && buffer->memoryKind == kDriverMemory;
    if (!rangeUsed && rglCan[eCanCompileArrays] && rglGL.glUnlockArraysEXT != nullptr)
        rglGL.glUnlockArraysEXT();
    return true;
}

// Each selected array starts at data itself with the caller's stride, and no component offset is
// added. Components at different offsets in a vertex therefore need one call each, with the
// address of that component. A stride of 0 means tightly packed to OpenGL.
bool rglApplyVertexStream(unsigned int flags, void const* data, int stride)
{
    if (flags & kVertexNormal) {
        rglGL.glEnableClientState(rglgl::NORMAL_ARRAY);
        rglGL.glNormalPointer(vbgl::FLOAT, stride, data);
    }
    if (flags & kVertexColour) {
        rglGL.glEnableClientState(rglgl::COLOR_ARRAY);
        rglGL.glColorPointer(4, vbgl::UNSIGNED_BYTE, stride, data);
    }
    for (int unit = 0; unit < ClientUnits(); ++unit) {
        if (!(flags & (kVertexUV0 << unit)))
            continue;
        rglSetClientTextureUnit(unit);
        rglGL.glEnableClientState(rglgl::TEXTURE_COORD_ARRAY);
        rglGL.glTexCoordPointer(2, vbgl::FLOAT, stride, data);
    }
    return true;
}

// Needs the same flags as the matching rglApplyVertexStream, since it disables just the arrays
// they name.
bool rglUnapplyVertexStream(unsigned int flags)
{
    if (flags & kVertexNormal)
        rglGL.glDisableClientState(rglgl::NORMAL_ARRAY);
    if (flags & kVertexColour)
        rglGL.glDisableClientState(rglgl::COLOR_ARRAY);
    for (int unit = 0; unit < ClientUnits(); ++unit) {
        if (!(flags & (kVertexUV0 << unit)))
            continue;
        rglSetClientTextureUnit(unit);
        rglGL.glDisableClientState(rglgl::TEXTURE_COORD_ARRAY);
    }
    return true;
}

// The value is the OpenGL array name itself, handed on unmapped; for texture coordinates it
// affects the selected client unit.
void rglDisableArrayElement(unsigned int array) { rglGL.glDisableClientState(array); }

void rglEnableArrayElement(unsigned int array) { rglGL.glEnableClientState(array); }

// Does nothing without vertex program support, like the two functions below, so callers need not
// test for it. The normalised flag matters for integer types only; the float attributes above are
// unaffected by it.
void rglVertexAttributePointer(unsigned int index, int size, unsigned int type, bool normalised, uint32_t stride,
                               void const* pointer)
{
    if (rglCan[eCanVertexProgram] && rglGL.glVertexAttribPointerARB != nullptr)
        rglGL.glVertexAttribPointerARB(index, size, type, normalised ? 1 : 0, GLsizei(stride), pointer);
}

void rglEnableVertexAttribute(unsigned int index)
{
    if (rglCan[eCanVertexProgram] && rglGL.glEnableVertexAttribArrayARB != nullptr)
        rglGL.glEnableVertexAttribArrayARB(index);
}

void rglDisableVertexAttribute(unsigned int index)
{
    if (rglCan[eCanVertexProgram] && rglGL.glDisableVertexAttribArrayARB != nullptr)
        rglGL.glDisableVertexAttribArrayARB(index);
}

namespace {
// The bind entry point stands for the whole family: the functions below make their buffer calls on
// the strength of this one test.
bool HaveBufferObjects() { return rglCan[eCanVertexBufferObject] && rglGL.glBindBufferARB != nullptr; }
}  // namespace

// 0 means no buffer objects; OpenGL never generates that name, so it cannot be confused with a
// real one.
unsigned int rglCreateVBO()
{
    if (!HaveBufferObjects())
        return 0;
    GLuint name = 0;
    rglGL.glGenBuffersARB(1, &name);
    return name;
}

void rglDeleteVBO(unsigned int name)
{
    if (!HaveBufferObjects())
        return;
    const GLuint one = name;
    rglGL.glDeleteBuffersARB(1, &one);
}

bool rglIsValidVBO(unsigned int name) { return HaveBufferObjects() && rglGL.glIsBufferARB(name) != 0; }

// Binding 0 returns to client memory, after which descriptor pointers are real addresses again.
// The data, map and query functions below act on whatever is bound here.
void rlgBindVBO(unsigned int name)
{
    if (HaveBufferObjects())
        rglGL.glBindBufferARB(vbgl::ARRAY_BUFFER, name);
}

// Creates new storage of this size for the bound buffer and discards the old contents; null data
// leaves the new storage undefined.
void rglSetDataVBO(uint32_t size, void const* data, VertexBufferObjectUsage usage)
{
    if (HaveBufferObjects())
        rglGL.glBufferDataARB(vbgl::ARRAY_BUFFER, GLsizeiptr(size), data, usage);
}

// Overwrites part of the existing storage, so offset plus size must lie within what rglSetDataVBO
// made.
void rglSetSubDataVBO(uint32_t offset, uint32_t size, void const* data)
{
    if (HaveBufferObjects())
        rglGL.glBufferSubDataARB(vbgl::ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
}

void rglGetSubDataVBO(uint32_t offset, uint32_t size, void* data)
{
    if (HaveBufferObjects())
        rglGL.glGetBufferSubDataARB(vbgl::ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
}

// Null means no support or a failed mapping. The buffer must be unmapped before it is drawn from.
void* rglMapVBO(VertexBufferObjectAccess access)
{
    return HaveBufferObjects() ? rglGL.glMapBufferARB(vbgl::ARRAY_BUFFER, access) : nullptr;
}

// False also when OpenGL reports that the contents were lost while mapped; the data then has to be
// written again.
bool rglUnMapVBO() { return HaveBufferObjects() && rglGL.glUnmapBufferARB(vbgl::ARRAY_BUFFER) != 0; }

// Without buffer objects out is not written, so the caller should give it a value first; the
// pointer query below behaves the same.
void rglGetBufferParameterivVBO(VertexBufferObjectPName name, int* out)
{
    if (HaveBufferObjects())
        rglGL.glGetBufferParameterivARB(vbgl::ARRAY_BUFFER, name, out);
}

void rglGetBufferPointervVBO(VertexBufferObjectPName name, void** out)
{
    if (HaveBufferObjects())
        rglGL.glGetBufferPointervARB(vbgl::ARRAY_BUFFER, name, out);
}

// Bind the buffer first: OpenGL records the current binding with each pointer call, and the
// descriptor's pointers are then offsets into that buffer.
bool rglApplyVBO(unsigned int flags, VertexBufferDescriptor const& d, int, int, bool enable)
{
    SetupClientPointer(flags, d, enable);
    return true;
}

// Needs the right buffer bound as well, since the colour and texture coordinate pointers are set
// anew.
bool rglReapplyVBO(unsigned int flags, VertexBufferDescriptor const& d)
{
    AdjustClientPointer(flags, d);
    return true;
}

// Clears anything left from an earlier run. ReleaseAll reads rglCan and may call OpenGL, so
// capabilities and entry points must be set up before this.
void rglStartupVertexBuffer() { ReleaseAll(); }

// Has to run while the entry points still work, because driver memory is returned through them.
void rglShutdownVertexBuffer() { ReleaseAll(); }
