#include "Source/Engine/Cursor.h"

#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxVertex.h"

Cursor* g_pCursor = nullptr;
vector2 Cursor::s_framePos;
bool Cursor::renderHUD = true;

void Cursor::SetInfoString(const wchar_t* text, const vector2* position, const vector2* pivot)
{
    m_infoString = text != nullptr ? text : L"";
    m_infoAnchored = text != nullptr && position != nullptr;
    m_infoPosition = position != nullptr ? *position : vector2();
    m_infoPivot = pivot != nullptr ? *pivot : vector2();
}

bool Cursor::setVisible(bool visible)
{
    const bool previous = m_visible;
    m_visible = visible;
    return previous;
}

void Cursor::cacheFramePos()
{
    float x = 0.0f, y = 0.0f;
    if (const CoreInput* input = CoreInput::i())
        input->CursorPosGet(CI_SPACE_NORMALISED, x, y);
    s_framePos = vector2(x, y);
}

vector2 Cursor::getFramePos() { return s_framePos; }

// stand-in: qv_commandui
void Cursor::draw()
{
    if (g_pCursor != nullptr && !g_pCursor->m_visible)
        return;
    // One instance per draw: the window's context (and with it every instance) may be rebuilt
    // between frames.
    dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false));
    if (!instance.isValid())
        return;
    if (!GFX_surfInstanceBind(instance)) {
        GFX_surfInstanceDestroy(&instance);
        return;
    }
    // A light arrow head of a fixed size in pixels: its tip at the hot spot, reaching right and
    // down.
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    if (width <= 0 || height <= 0)
        return;
    const float px = 1.0f / static_cast<float>(width), py = 1.0f / static_cast<float>(height);
    const float x = s_framePos.x, y = s_framePos.y;
    const float corners[3][2] = {{x, y}, {x + 11.0f * px, y - 11.0f * py}, {x, y - 16.0f * py}};
    FatVertex vertices[3];
    for (int i = 0; i < 3; ++i) {
        vertices[i] = FatVertex{};
        vertices[i].pos[0] = corners[i][0];
        vertices[i].pos[1] = corners[i][1];
        vertices[i].pos[3] = 1.0f;
        vertices[i].rgba[0] = vertices[i].rgba[1] = vertices[i].rgba[2] = 0.95f;
        vertices[i].rgba[3] = 1.0f;
    }
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicFat(PRIM_Triangles, vertices, 3, nullptr, -1, 5);
    GFX_surfInstanceDestroy(&instance);
}
