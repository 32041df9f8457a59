// The four 2D geometry batches: vertices and indices gathered in fixed stores and drawn through a
// surface instance when the batch ends (or fills up).
#include <algorithm>
#include <memory>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurface.h"

namespace {

// One batch being gathered. The counts mark how much of the fixed stores is claimed; entries
// beyond them may be reserved but are not drawn. Indices count from the start of the vertex store.
struct Batch {
    bool active = false;
    dynHandle instance;
    batchVertex vertices[kBatchVertices];
    unsigned short indices[kBatchIndices];
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    bool subviews = false;
    int32_t matrixBits = 0;
};

struct batchesWS {
    Batch batches[BATCH_Count];
};

// The stores are allocated on the heap at first use and kept until the process ends.
batchesWS& Batches()
{
    static const std::unique_ptr<batchesWS> batches(new batchesWS);
    return *batches;
}

// Gives null for a type out of range, which the public functions treat as a request to do nothing.
Batch* Get(batchType type)
{
    if (type < 0 || type >= BATCH_Count)
        return nullptr;
    return &Batches().batches[type];
}

bool HasIndices(batchType type) { return type != BATCH_Points; }

// Types other than points and lines are drawn as triangles.
PrimitiveType KindOf(batchType type)
{
    switch (type) {
    case BATCH_Points: return PRIM_Points;
    case BATCH_Lines: return PRIM_Lines;
    default: return PRIM_Triangles;
    }
}

// Every layer of the bound instance draws the batch: the first layer and each whose program
// differs from the one drawn last upload it; the others draw the same data again.
void DrawLayers(const Batch& batch, PrimitiveType kind)
{
    const progRes* drawn = nullptr;
    bool first = true;
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0)) {
        // Stepping to a layer can change the current program, so the comparison is made after each
        // step.
        if (first || gG3WS.currentProgram != drawn) {
            GFX_drawDynamicRaw(kind, &batch.vertices[0].pos[0], batch.vertexCount,
                               batch.indexCount > 0 ? batch.indices : nullptr,
                               batch.indexCount > 0 ? batch.indexCount : -1, kBatchRawBits);
            drawn = gG3WS.currentProgram;
            first = false;
        } else {
            GFX_drawDynamicAgain(kind, false);
        }
    }
}

// Draws what is gathered and empties the batch, but leaves it active with its instance, so that
// Reserve can flush a full batch and go on filling it.
void Draw(Batch& batch, batchType type)
{
    if (!batch.active || batch.vertexCount <= 0)
        return;
    if (GFX_surfInstanceBind(batch.instance)) {
        const PrimitiveType kind = KindOf(type);
        if (!batch.subviews) {
            DrawLayers(batch, kind);
        } else {
            // With no active scene view nothing is drawn, yet the counts are still reset below.
            const int passes = GFX_subviewsApplyMask(SUBVIEW_Scene);
            if (passes > 0) {
                // The matrix type in use is remembered here and put back after the pops, so the
                // caller's selection survives the passes.
                const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
                if (batch.matrixBits & 1) {
                    GFX_matrixSetType(MATRIX_Projection);
                    GFX_matrixPush();
                }
                if (batch.matrixBits & 2) {
                    GFX_matrixSetType(MATRIX_ModelView);
                    GFX_matrixPush();
                }
                // The whole batch is drawn once per scene view. Bit 1 of matrixBits loads that
                // view's projection, bit 2 its camera matrix as the model-view; a matrix whose bit
                // is clear stays the caller's.
                for (int pass = 0; pass < passes; ++pass) {
                    GFX_subviewsSetCurrent(pass, false);
                    matrix4 m;
                    if (batch.matrixBits & 1) {
                        GFX_subviewsGetMatrix(-1, MATRIX_Projection, &m);
                        GFX_matrixSetType(MATRIX_Projection);
                        GFX_matrixSet(m);
                    }
                    if (batch.matrixBits & 2) {
                        GFX_subviewsGetMatrix(-1, MATRIX_Camera, &m);
                        GFX_matrixSetType(MATRIX_ModelView);
                        GFX_matrixSet(m);
                    }
                    DrawLayers(batch, kind);
                }
                // The viewport goes back to the whole device once the sub-view passes are done.
                GFX_displaySetViewport(gG3WS.device);
                if (batch.matrixBits & 2) {
                    GFX_matrixSetType(MATRIX_ModelView);
                    GFX_matrixPop();
                }
                if (batch.matrixBits & 1) {
                    GFX_matrixSetType(MATRIX_Projection);
                    GFX_matrixPop();
                }
                GFX_matrixSetType(previous);
            }
        }
    }
    // Reached even when the instance could not be bound: that geometry is dropped, not kept for a
    // later draw.
    batch.vertexCount = 0;
    batch.indexCount = 0;
}

}  // namespace

void GFX_batchGeoStart(batchType type, dynHandle instance)
{
    Batch* batch = Get(type);
    if (batch == nullptr)
        return;
    // Geometry still waiting is drawn with the old instance before the new one replaces it.
    GFX_batchGeoEnd(type);
    batch->instance = instance;
    batch->active = true;
    batch->vertexCount = batch->indexCount = 0;
    // Sub-view drawing is switched off at each start, so GFX_batchGeoAutoSubviews has to be called
    // after it.
    batch->subviews = false;
}

void GFX_batchGeoAutoSubviews(batchType type, bool on, int matrixBits)
{
    if (Batch* batch = Get(type)) {
        batch->subviews = on;
        batch->matrixBits = matrixBits;
    }
}

// Hands out room to write in without advancing the counts; GFX_batchGeoClaim does that. A second
// reserve without a claim between them returns the same place.
batchVertex* GFX_batchGeoReserve(batchType type, int vertices, int indices, unsigned short** indexOut)
{
    if (indexOut != nullptr)
        *indexOut = nullptr;
    Batch* batch = Get(type);
    if (batch == nullptr || !batch->active)
        return nullptr;
    vertices = std::max(vertices, 0);
    indices = HasIndices(type) ? std::max(indices, 0) : 0;
    // A request no batch can hold is refused rather than drawn in pieces it cannot describe.
    if (vertices > kBatchVertices || indices > kBatchIndices)
        return nullptr;
    // When the request does not fit behind the claimed data, that data is drawn first and the new
    // room begins at the start of the stores.
    if (batch->vertexCount + vertices > kBatchVertices || batch->indexCount + indices > kBatchIndices) {
        Draw(*batch, type);
    }
    if (indexOut != nullptr && HasIndices(type))
        *indexOut = &batch->indices[batch->indexCount];
    return &batch->vertices[batch->vertexCount];
}

void GFX_batchGeoClaim(batchType type, int vertices, int indices)
{
    Batch* batch = Get(type);
    if (batch == nullptr || !batch->active)
        return;
    // A claim is cut to the room left, so the counts cannot pass the ends of the stores.
    vertices = std::clamp(vertices, 0, kBatchVertices - batch->vertexCount);
    indices = HasIndices(type) ? std::clamp(indices, 0, kBatchIndices - batch->indexCount) : 0;
    // Callers number their indices from 0 within their own reservation. With 4 vertices already
    // claimed, 0, 1, 2 become 4, 5, 6. This must happen before vertexCount grows; in an empty
    // batch the shift would be zero and is skipped.
    if (batch->vertexCount > 0)
        for (int i = 0; i < indices; ++i)
            batch->indices[batch->indexCount + i] =
                static_cast<unsigned short>(batch->indices[batch->indexCount + i] + batch->vertexCount);
    batch->vertexCount += vertices;
    batch->indexCount += indices;
}

void GFX_batchGeoEnd(batchType type)
{
    Batch* batch = Get(type);
    if (batch == nullptr || !batch->active || batch->vertexCount <= 0)
        return;
    Draw(*batch, type);
    batch->active = false;
    batch->subviews = false;
}

// Counts claimed vertices only: reserved ones are left out, and an inactive or unknown batch gives
// 0.
int HELP_batchVertices(batchType type)
{
    const Batch* batch = Get(type);
    return batch != nullptr && batch->active ? batch->vertexCount : 0;
}

int HELP_batchIndices(batchType type)
{
    const Batch* batch = Get(type);
    return batch != nullptr && batch->active ? batch->indexCount : 0;
}
