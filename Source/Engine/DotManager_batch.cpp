// The dot batch of this edition: one point array for the frame, drawn per scene sub-view and surface
// layer.
#include "Source/Engine/DotManager.h"

#include <algorithm>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"

DotManager* DotManager::create()
{
    auto* manager = new DotManager();
    manager->startup();
    return manager;
}

DotManager::~DotManager() { shutdown(); }

float DotManager::resolutionScaleFor(int width, int height)
{
    // The tighter side decides: 1920 x 1080 gives 1.2 on both, while 1280 x 1024 gives min(0.8,
    // 1.138) = 0.8.
    return std::min(static_cast<float>(width) / 1600.0f, static_cast<float>(height) / 900.0f);
}

void DotManager::refreshResolutionScale()
{
    int width = 0, height = 0;
    // When the window size cannot be read, the last scale stays in use.
    if (MainUIImpl::s_windowSize(width, height))
        m_resolutionScale = resolutionScaleFor(width, height);
}

void DotManager::startup()
{
    // Repeated calls keep the array and surface they find and only empty the batch.
    if (m_points == nullptr)
        m_points = new Point[kMaxPoints];
    m_count = 0;
    // Without a window the handle stays invalid; dots can still be queued, and a flush then drops
    // them undrawn.
    if (GFX_windowAttached() && m_surface == kInvalidHandle)
        m_surface = GFX_surfInstanceCreate(GFX_surfLoad("ovr_dots", false));
    refreshResolutionScale();
}

void DotManager::shutdown()
{
    // Pointer and handle are reset, so a second call, such as the destructor's after an explicit
    // shutdown, finds nothing left to free.
    delete[] m_points;
    m_points = nullptr;
    m_count = 0;
    if (m_surface != kInvalidHandle)
        GFX_surfInstanceDestroy(&m_surface);
}

void DotManager::batchPoint(const vector4& position, const vector4& colour, float size)
{
    // Queuing after a shutdown starts the manager again.
    if (m_points == nullptr)
        startup();
    // At 2047 dots the batch is flushed and the count returns to 0, so the highest index written
    // is 2046.
    if (m_count >= kMaxPoints - 1)
        flushPointBatch();
    Point& point = m_points[m_count++];
    point.x = position.x;
    point.y = position.y;
    point.z = position.z;
    // Size 4 at scale 1.2 and multiplier 0.5 is stored as 2.4. Later changes of either factor do
    // not touch dots already queued.
    point.size = size * m_resolutionScale * m_dotScaleMultiplier;
    point.r = colour.x * m_colourFactor;
    point.g = colour.y * m_colourFactor;
    point.b = colour.z * m_colourFactor;
    point.a = colour.w;
    m_lastPosition = position;
    m_lastColour = colour;
    m_lastSize = size;
}

void DotManager::flushPointBatch()
{
    refreshResolutionScale();
    if (m_count == 0)
        return;
    ++m_flushes;
    if (m_surface != kInvalidHandle && GFX_windowAttached()) {
        static const matrixType stacks[3] = {MATRIX_Projection, MATRIX_Camera, MATRIX_ModelView};
        // The matrix type and all three stacks are saved here, because the loop overwrites them
        // for each view.
        const matrixType previousType = GFX_matrixSetType(MATRIX_ModelView);
        for (matrixType stack : stacks) {
            GFX_matrixSetType(stack);
            GFX_matrixPush();
        }
        const int previousMask = GFX_subviewsGetMask();
        const int previousCurrent = GFX_subviewsGetCurrent();
        const int subviews = GFX_subviewsApplyMask(2);
        GFX_subviewsSetCurrent(0, false);
        for (int view = 0; view < subviews; ++view) {
            GFX_subviewsSetCurrent(view, false);
            const int global = GFX_subviewsGetGlobalIndex(view);
            matrix4 projection = matrix4::ident, camera = matrix4::ident;
            GFX_subviewsGetMatrix(global, 1, &projection);
            GFX_subviewsGetMatrix(global, 2, &camera);
            GFX_matrixSetType(MATRIX_Projection);
            GFX_matrixSet(projection);
            // The camera matrix goes on the model-view stack, so the queued positions are drawn
            // without any object transform.
            GFX_matrixSetType(MATRIX_ModelView);
            GFX_matrixSet(camera);
            // A failed bind skips just this view; the restoring below still runs.
            if (!GFX_surfInstanceBind(m_surface))
                continue;
            for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0))
                GFX_drawDynamicRaw(PRIM_Points, &m_points[0].x, static_cast<int>(m_count), nullptr, 0,
                                   ATTR_Pos | ATTR_Rgba);
        }
        GFX_subviewsApplyMask(previousMask);
        if (previousCurrent >= 0)
            GFX_subviewsSetCurrent(previousCurrent, false);
        // Popped in the reverse order of the pushes, each with its own stack selected.
        for (int k = 2; k >= 0; --k) {
            GFX_matrixSetType(stacks[k]);
            GFX_matrixPop();
        }
        GFX_matrixSetType(previousType);
    }
    // Emptied even when nothing could be drawn, so the batch never carries dots over.
    m_count = 0;
}
