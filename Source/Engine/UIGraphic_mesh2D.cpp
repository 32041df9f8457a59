// The interface's 2D mesh graphic drawn: its placed vertices queued as 2D triangles or lines with
// the debug drawing; a textured triangle mesh only fetches its texture.
#include <cstdint>
#include <vector>

#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/UIGraphic_device.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/BasicMesh.h"

void UIGraphicMesh2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphic2D::render(rect, detail, time);
    if (rect == nullptr || DebugRender::Registered() == nullptr || m_levels.empty())
        return;
    setLOD(detail);
    Level& level = m_levels[static_cast<size_t>(m_current)];
    const SimpleMesh* mesh = levelMesh(level);
    if (mesh == nullptr || mesh->getNumFatVertices() == 0)
        return;
    const int count = mesh->getNumFatVertices();
    // Placed positions on the stack while they fit in 1 KB.
    float local[256];
    std::vector<float> heap;
    float* xy = local;
    if (static_cast<size_t>(count) * 2 * sizeof(float) > sizeof local) {
        heap.resize(static_cast<size_t>(count) * 2);
        xy = heap.data();
    }
    place(mesh->getFatVertices(), count, level, *rect, m_flags, value, xy);
    const char* channel = debugRenderFrame();
    // Each edition's mesh keeps its indices in its own width.
    const auto* indices = mesh->getIndices();
    const auto outside = [count](auto index) {
        return static_cast<int64_t>(index) < 0 || static_cast<int64_t>(index) >= count;
    };
    const int indexCount = mesh->getNumIndices();
    if (indices != nullptr) {
        // How a textured 2D mesh should look is not settled: it fetches its texture (an animated
        // one moves to the draw's frame) and draws nothing.
        if (m_flags & Textured) {
            uigraphic::FetchTexture(*mesh, time);
            return;
        }
        for (int i = 0; i + 2 < indexCount; i += 3) {
            if (outside(indices[i]) || outside(indices[i + 1]) || outside(indices[i + 2]))
                continue;
            DebugRender::Tri2D tri;
            tri.x0 = xy[2 * indices[i]], tri.y0 = xy[2 * indices[i] + 1];
            tri.x1 = xy[2 * indices[i + 1]], tri.y1 = xy[2 * indices[i + 1] + 1];
            tri.x2 = xy[2 * indices[i + 2]], tri.y2 = xy[2 * indices[i + 2] + 1];
            tri.colour = colour;
            DebugRender::Draw(tri, channel);
        }
        return;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        DebugRender::Line2D line;
        line.x0 = xy[2 * i], line.y0 = xy[2 * i + 1];
        line.x1 = xy[2 * i + 2], line.y1 = xy[2 * i + 3];
        line.colour = colour;
        line.w = lineWeight;
        DebugRender::Draw(line, channel);
    }
}
