// Geometry on its way to OpenGL: static vertex arrays kept in the workspace's heap and drawn by
// handle, dynamic geometry streamed every frame through the current program's rings of vertex
// arrays, and the four 2D batches (points, lines, two of triangles) drawn through a surface
// instance when they end, once per layer and, when asked, once per scene sub-view.
//
// Every draw needs a current program that linked (selected through a surface layer); without one
// it draws nothing. Each draw first brings the program's matrix and global uniforms up to date and
// applies the render state cache. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxVertex.h"

// One GL vertex array with its vertex and index buffers.
struct vaoInst : dynPayload {
    vaoStream stream;
    // Raw bits of the configured locations.
    int32_t enabledMask = 0;
    // The fat flags the array reads, -1 when it reads raw vertices.
    int32_t fatFlags = -1;
    int32_t vertexCount = 0;
    int32_t stride = 0;
    int32_t indexCount = 0;
    // The largest index stored (-1 without indices): the array is not drawn while it lies beyond
    // the vertices, which GL would read out of the buffer.
    int32_t maxIndex = -1;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t vertexArray = 0;

    // Makes the GL objects anew (destroying old ones); the array is fresh again.
    void Create();
    void Destroy();
    // Float counts and byte offsets of the twelve locations; a count below 1 disables a location.
    void Config(const int* counts, const int* offsets, int strideBytes);
    // count x stride bytes of vertices (see HELP_PlanWrite); indices: -1 empties the index buffer,
    // a positive count stores them, 0 or another negative count keeps the ones there. Whether the
    // vertices were written (false also when none were given).
    bool Assign(const float* vertices, int count, const unsigned short* indices, int indexCountWanted, bool streaming);
    // Whether the array holds vertices and every stored index names one of them.
    bool Drawable() const;
    // The first and last vertex of the last write.
    void Mac_GetDrawParams(unsigned* first, unsigned* last) const;
};

// A static array of raw vertices: vertices, a positive count, indices and a positive index count
// are all required unless the count is negative (an empty array to fill later); raw bits non-zero.
// The invalid handle when refused.
dynHandle GFX_vaoHandleFromRaw(const float* vertices, int count, const unsigned short* indices, int indexCount,
                               int raw);
// A static array of fat vertices packed by their flags (indices required when an index count of 1 or
// more is given).
dynHandle GFX_vaoHandleFromFat(const FatVertex* vertices, int count, const unsigned short* indices, int indexCount,
                               int fat);
void GFX_vaoHandleUpdateFromRaw(dynHandle handle, const float* vertices, int count, const unsigned short* indices,
                                int indexCount, bool unused);
void GFX_vaoHandleDestroy(dynHandle* handle);

void GFX_drawDynamicRaw(PrimitiveType kind, const float* vertices, int count, const unsigned short* indices,
                        int indexCount, int raw);
void GFX_drawDynamicFat(PrimitiveType kind, const FatVertex* vertices, int count, const unsigned short* indices,
                        int indexCount, int fat);
// Draws the current program's last raw data again (uniforms brought up to date only with `update`).
void GFX_drawDynamicAgain(PrimitiveType kind, bool update);
void GFX_drawVAO(PrimitiveType kind, dynHandle handle);

enum batchType : int32_t { BATCH_Points = 0, BATCH_Lines = 1, BATCH_Triangles = 2, BATCH_Triangles2 = 3, BATCH_Count = 4 };

constexpr int kBatchVertices = 8192;
constexpr int kBatchIndices = 16384;

// Ends the batch (drawing what it holds), then starts it empty with the surface instance.
void GFX_batchGeoStart(batchType type, dynHandle instance);
// Room for `vertices` vertices and `indices` indices (drawing and emptying the batch first when
// they do not fit); the next free vertex, and the next free index when asked. Null for an inactive
// batch or a request larger than a batch. The point batch has no indices: its index address is
// null. Indices are written relative to the reserved vertices.
batchVertex* GFX_batchGeoReserve(batchType type, int vertices, int indices, unsigned short** indexOut);
// Counts written vertices and indices into the batch (at most what fits).
void GFX_batchGeoClaim(batchType type, int vertices, int indices);
void GFX_batchGeoEnd(batchType type);
// Draw once per scene sub-view with its matrices: bit 0 its projection, bit 1 its camera as
// model-view. Called after the start.
void GFX_batchGeoAutoSubviews(batchType type, bool on, int matrixBits);
// The vertices and indices a batch holds (0 for an inactive one).
int HELP_batchVertices(batchType type);
int HELP_batchIndices(batchType type);
