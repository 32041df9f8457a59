// Vertex arrays on the device, static and streaming, and the draw calls.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxProgram.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The largest write one array takes: three times it must still be a size GL is given in an int.
constexpr int64_t kMaxWrite = std::numeric_limits<int32_t>::max() / 4;

vaoInst* FindVertexArray(dynHandle handle) { return static_cast<vaoInst*>(gG3WS.vertexArrays.Get(handle)); }

// The current program when it linked; null otherwise (nothing is drawn then).
progRes* DrawingProgram()
{
    progRes* program = gG3WS.currentProgram;
    return program != nullptr && program->loaded ? program : nullptr;
}

// The GL mode of a kind, or -1 (the kinds the core profile lacks are reported once).
GLint ModeOf(PrimitiveType kind)
{
    if (HELP_PrimitiveAbsent(kind))
        return -1;
    return HELP_PrimitiveMode(kind);
}

void ConfigRaw(vaoInst& array, int raw)
{
    int counts[kAttrLocations], offsets[kAttrLocations];
    const int stride = HELP_AttrMapFromRaw(raw, counts, offsets);
    array.Config(counts, offsets, stride);
    array.fatFlags = -1;
}

// Draws what the array holds from its last write; nothing when an index lies beyond the vertices
// (reported the first time).
void DrawArray(const vaoInst& array, GLenum mode)
{
    if (!array.Drawable()) {
        static bool reported = false;
        if (!reported && array.vertexCount > 0) {
            reported = true;
            dbTracefAux("Render: a draw's index %d lies beyond its %d vertices: not drawn", array.maxIndex,
                        array.vertexCount);
        }
        return;
    }
    unsigned first = 0, last = 0;
    array.Mac_GetDrawParams(&first, &last);
    gGL.BindVertexArray(array.vertexArray);
    if (array.indexCount > 0)
        // The indices count from the first vertex of the write; GL adds it as the base vertex.
        gGL.DrawRangeElementsBaseVertex(mode, 0, static_cast<GLuint>(array.vertexCount - 1), array.indexCount,
                                        GL_UNSIGNED_SHORT, nullptr, static_cast<GLint>(first));
    else
        gGL.DrawArrays(mode, static_cast<GLint>(first), array.vertexCount);
    gGL.BindVertexArray(0);
}

}  // namespace

void vaoInst::Create()
{
    Destroy();
    gGL.GenVertexArrays(1, &vertexArray);
    gGL.GenBuffers(1, &vertexBuffer);
    gGL.GenBuffers(1, &indexBuffer);
    gGL.BindVertexArray(vertexArray);
    gGL.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gGL.BindVertexArray(0);
}

void vaoInst::Destroy()
{
    if (vertexArray != 0)
        gGL.DeleteVertexArrays(1, &vertexArray);
    if (vertexBuffer != 0)
        gGL.DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != 0)
        gGL.DeleteBuffers(1, &indexBuffer);
    vertexArray = vertexBuffer = indexBuffer = 0;
    stream = vaoStream{};
    enabledMask = 0;
    fatFlags = -1;
    vertexCount = stride = indexCount = 0;
    maxIndex = -1;
}

void vaoInst::Config(const int* counts, const int* offsets, int strideBytes)
{
    stride = strideBytes;
    enabledMask = 0;
    gGL.BindVertexArray(vertexArray);
    gGL.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (int location = 0; location < kAttrLocations; ++location) {
        if (counts[location] >= 1) {
            gGL.EnableVertexAttribArray(static_cast<GLuint>(location));
            gGL.VertexAttribPointer(static_cast<GLuint>(location), counts[location], GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[location])));
            enabledMask |= 1 << location;
        } else {
            gGL.DisableVertexAttribArray(static_cast<GLuint>(location));
        }
    }
    gGL.BindVertexArray(0);
}

bool vaoInst::Assign(const float* vertices, int count, const unsigned short* indices, int indexCountWanted,
                     bool streaming)
{
    if (vertexArray == 0 || vertexBuffer == 0 || indexBuffer == 0)
        return false;
    bool written = false;
    gGL.BindVertexArray(vertexArray);
    const int64_t bytes = static_cast<int64_t>(count) * stride;
    if (count > 0 && vertices != nullptr && bytes > 0 && bytes <= kMaxWrite) {
        vertexCount = count;
        written = true;
        const vaoWrite write = HELP_PlanWrite(stream, static_cast<int32_t>(bytes), streaming, stride);
        gGL.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        if (write.allocate > 0 && !write.streamingStorage) {
            // Static storage is made with its data.
            gGL.BufferData(GL_ARRAY_BUFFER, write.allocate, vertices, GL_STATIC_DRAW);
        } else {
            if (write.allocate > 0)
                gGL.BufferData(GL_ARRAY_BUFFER, write.allocate, nullptr, GL_STREAM_DRAW);
            GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;
            if (write.unsynchronised)
                access |= GL_MAP_UNSYNCHRONIZED_BIT;
            if (write.invalidate)
                access |= GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
            if (void* mapped = gGL.MapBufferRange(GL_ARRAY_BUFFER, write.offset, bytes, access)) {
                std::memcpy(mapped, vertices, static_cast<size_t>(bytes));
                gGL.FlushMappedBufferRange(GL_ARRAY_BUFFER, 0, bytes);
                gGL.UnmapBuffer(GL_ARRAY_BUFFER);
            } else {
                // Nothing of this write is there: what the array held before is not drawn as it.
                vertexCount = 0;
                written = false;
            }
        }
    }
    if (indexCountWanted == -1) {
        indexCount = 0;
        maxIndex = -1;
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    } else if (indexCountWanted > 0 && indices != nullptr && indexCountWanted <= kMaxWrite / 2) {
        indexCount = indexCountWanted;
        maxIndex = *std::max_element(indices, indices + indexCountWanted);
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, 2 * static_cast<GLsizeiptr>(indexCountWanted), indices,
                       streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    gGL.BindVertexArray(0);
    return written;
}

bool vaoInst::Drawable() const { return vertexCount > 0 && maxIndex < vertexCount; }

void vaoInst::Mac_GetDrawParams(unsigned* first, unsigned* last) const
{
    const unsigned start = stride > 0 ? static_cast<unsigned>(stream.offset / stride) : 0;
    if (first != nullptr)
        *first = start;
    if (last != nullptr)
        *last = start + static_cast<unsigned>(vertexCount) - 1;
}

// ---- Static arrays ------------------------------------------------------------------------------

vaoInst* gen3WS::GetVAO(dynHandle handle) { return FindVertexArray(handle); }

void gen3WS::DestroyVAO(dynHandle& handle)
{
    if (vaoInst* array = static_cast<vaoInst*>(vertexArrays.Remove(handle))) {
        array->Destroy();
        delete array;
    }
}

dynHandle GFX_vaoHandleFromRaw(const float* vertices, int count, const unsigned short* indices, int indexCount,
                               int raw)
{
    if (count >= 0 && (vertices == nullptr || count <= 0 || indices == nullptr || indexCount <= 0))
        return kInvalidHandle;
    if ((raw & ((1 << kAttrLocations) - 1)) == 0)
        return kInvalidHandle;
    auto* array = new vaoInst;
    const dynHandle handle = gG3WS.vertexArrays.Add(array);
    array->Create();
    ConfigRaw(*array, raw);
    array->Assign(vertices, count, indices, indexCount, false);
    return handle;
}

dynHandle GFX_vaoHandleFromFat(const FatVertex* vertices, int count, const unsigned short* indices, int indexCount,
                               int fat)
{
    if (vertices == nullptr || count <= 0 || (indexCount >= 1 && indices == nullptr) || fat == 0)
        return kInvalidHandle;
    int counts[kAttrLocations], offsets[kAttrLocations], sourceCounts[kAttrLocations], sourceOffsets[kAttrLocations];
    int stride = 0;
    HELP_AttrMapFromFat(fat, counts, offsets, &stride, sourceCounts, sourceOffsets);
    if (stride <= 0 || static_cast<int64_t>(count) * stride > kMaxWrite)
        return kInvalidHandle;
    std::vector<float> packed(static_cast<size_t>(count) * static_cast<size_t>(stride / 4));
    HELP_PackFat(vertices, count, fat, packed.data());
    auto* array = new vaoInst;
    const dynHandle handle = gG3WS.vertexArrays.Add(array);
    array->Create();
    array->Config(counts, offsets, stride);
    array->fatFlags = -1;
    array->Assign(packed.data(), count, indices, indexCount, false);
    return handle;
}

void GFX_vaoHandleUpdateFromRaw(dynHandle handle, const float* vertices, int count, const unsigned short* indices,
                                int indexCount, bool)
{
    if (vaoInst* array = FindVertexArray(handle))
        array->Assign(vertices, count, indices, indexCount, false);
}

void GFX_vaoHandleDestroy(dynHandle* handle)
{
    if (handle != nullptr)
        gG3WS.DestroyVAO(*handle);
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {

// The current program, its uniforms brought up to date, when a draw of `count` vertices of this
// kind can go ahead; null otherwise.
progRes* StartDynamicDraw(PrimitiveType kind, const void* vertices, int count, GLint& mode)
{
    if (count <= 0 || vertices == nullptr)
        return nullptr;
    progRes* program = DrawingProgram();
    mode = ModeOf(kind);
    if (program == nullptr || mode < 0)
        return nullptr;
    program->UpdateMatrixBinds();
    program->UpdateGlobalBinds();
    return program;
}

// Streams the vertices and indices into the array, applies the render state and draws. A draw
// without indices (none given, or a count below 1) empties the array's index buffer: a ring's
// array must not draw the indices of an earlier draw with these vertices.
void StreamAndDraw(vaoInst& array, GLint mode, const float* vertices, int count, const unsigned short* indices,
                   int indexCount)
{
    if (indices == nullptr || indexCount <= 0)
        indexCount = -1;
    if (!array.Assign(vertices, count, indices, indexCount, true))
        return;
    gG3WS.ApplyState();
    DrawArray(array, static_cast<GLenum>(mode));
}

}  // namespace

void GFX_drawDynamicRaw(PrimitiveType kind, const float* vertices, int count, const unsigned short* indices,
                        int indexCount, int raw)
{
    GLint mode = -1;
    progRes* program = StartDynamicDraw(kind, vertices, count, mode);
    // Without a known attribute there is no vertex to lay out.
    if ((raw & ((1 << kAttrLocations) - 1)) == 0)
        return;
    vaoInst* array = program != nullptr ? program->CycleDynRawVAO() : nullptr;
    if (array == nullptr)
        return;
    if (array->fatFlags != -1 || array->enabledMask != raw)
        ConfigRaw(*array, raw);
    StreamAndDraw(*array, mode, vertices, count, indices, indexCount);
}

void GFX_drawDynamicFat(PrimitiveType kind, const FatVertex* vertices, int count, const unsigned short* indices,
                        int indexCount, int fat)
{
    GLint mode = -1;
    progRes* program = StartDynamicDraw(kind, vertices, count, mode);
    int counts[kAttrLocations], offsets[kAttrLocations], sourceCounts[kAttrLocations], sourceOffsets[kAttrLocations],
        stride = 0;
    // Flags that name no part give no vertex to lay out.
    if (program == nullptr || HELP_AttrMapFromFat(fat, counts, offsets, &stride, sourceCounts, sourceOffsets) == 0)
        return;
    vaoInst* array = program->CycleDynFatVAO();
    if (array == nullptr)
        return;
    if (array->fatFlags != fat) {
        // The records are read as they are: each part where it lies, 104 bytes apart.
        array->Config(sourceCounts, sourceOffsets, static_cast<int>(sizeof(FatVertex)));
        array->fatFlags = fat;
    }
    StreamAndDraw(*array, mode, reinterpret_cast<const float*>(vertices), count, indices, indexCount);
}

void GFX_drawDynamicAgain(PrimitiveType kind, bool update)
{
    progRes* program = DrawingProgram();
    const GLint mode = ModeOf(kind);
    if (program == nullptr || mode < 0)
        return;
    vaoInst* array = program->CurDynRawVAO();
    if (array == nullptr || array->vertexCount <= 0)
        return;
    if (update) {
        program->UpdateMatrixBinds();
        program->UpdateGlobalBinds();
    }
    gG3WS.ApplyState();
    DrawArray(*array, static_cast<GLenum>(mode));
}

void GFX_drawVAO(PrimitiveType kind, dynHandle handle)
{
    vaoInst* array = FindVertexArray(handle);
    progRes* program = DrawingProgram();
    const GLint mode = ModeOf(kind);
    if (array == nullptr || program == nullptr || mode < 0)
        return;
    program->UpdateMatrixBinds();
    program->UpdateGlobalBinds();
    if (array->vertexCount <= 0)
        return;
    gG3WS.ApplyState();
    // From the array's last write: an array updated since it was made holds its vertices there.
    DrawArray(*array, static_cast<GLenum>(mode));
}
