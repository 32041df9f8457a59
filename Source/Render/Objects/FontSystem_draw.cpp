// This edition's drawing of text: the clip rectangle of labels as the display's scissor, the
// outline drawer, the render states of text, plain text through the current typeface at the font
// system's scale, and labels (their extent, moves and drawing inside their clip rectangle).
#include "Source/Render/Objects/FontSystem.h"

#include <algorithm>
#include <cfloat>

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxVertex.h"

// ---- ClipRect ----

void ClipRect::PreBuild()
{
    // Starts inside out, so that the first point measured replaces all four edges. A rectangle
    // that no point reaches keeps right below left.
    left = FLT_MAX;
    top = FLT_MAX;
    right = -FLT_MAX;
    bottom = -FLT_MAX;
}

// The edges are fractions of the viewport, with `bottom` below `top`. For a 1280 by 720 viewport
// at 0,0, left 0.25, right 0.75, bottom 0.5 and top 1 give x 320, y 360, width 640 and height 360;
// the added half rounds to the nearest pixel.
displayRect ClipRect::Scissor(const displayRect& viewport) const
{
    const float vw = static_cast<float>(viewport.width), vh = static_cast<float>(viewport.height);
    // Pixels as whole numbers; anything far off the screen is held where the conversion is defined.
    auto whole = [](float v) { return std::clamp(v, -1.0e9f, 1.0e9f); };
    displayRect r;
    r.x = static_cast<int32_t>(whole(static_cast<float>(viewport.x) + vw * left + 0.5f));
    r.y = static_cast<int32_t>(whole(static_cast<float>(viewport.y) + vh * bottom + 0.5f));
    // An inside-out rectangle gives a size of 0. A negative float must not reach the conversion to
    // unsigned, which is undefined for it.
    r.width = static_cast<uint32_t>(whole(std::max(0.0f, (right - left) * vw + 0.5f)));
    r.height = static_cast<uint32_t>(whole(std::max(0.0f, (top - bottom) * vh + 0.5f)));
    return r;
}

void ClipRect::ClipBegin() const
{
    displayRect viewport{0, 0, 0, 0};
    GFX_displayGetViewport(&viewport);
    GFX_displaySetScissor(Scissor(viewport));
}

// ClipBegin saves no earlier scissor, so none comes back here and pairs cannot be nested.
void ClipRect::ClipEnd() { GFX_displayClearScissor(); }

// ---- Draw ----

Draw* Draw::s_instance = nullptr;

Draw::Draw() : m_instance(GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false))) {}

Draw::~Draw()
{
    if (m_instance.isValid())
        GFX_surfInstanceDestroy(&m_instance);
}

// Created on first use, which loads a surface, so the graphics layer has to be ready by then.
Draw* Draw::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new Draw;
    return s_instance;
}

bool Draw::release()
{
    // The shared pointer is cleared before the object goes, so a later getInstance makes a new
    // one. Pointers handed out earlier are dead after this call.
    if (s_instance == this)
        s_instance = nullptr;
    delete this;
    return true;
}

void Draw_releaseInstance()
{
    // Goes to the pointer directly, because getInstance would create a drawer just to destroy it.
    if (Draw* draw = Draw::s_instance)
        draw->release();
}

void Draw::rectOutline(float x, float y, float w, float h, const vector4& colour, float)
{
    if (!GFX_surfInstanceBind(m_instance))
        return;
    FatVertex corners[4];
    // The corners go round the rectangle in order. The line loop joins the last to the first, so
    // four vertices give four sides.
    const float xy[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = FatVertex{};
        corners[i].pos[0] = xy[i][0];
        corners[i].pos[1] = xy[i][1];
        corners[i].rgba[0] = colour.x;
        corners[i].rgba[1] = colour.y;
        corners[i].rgba[2] = colour.z;
        corners[i].rgba[3] = colour.w;
    }
    // The surface may have several layers; the outline is drawn once for each until -1 ends the
    // list.
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicFat(PRIM_LineLoop, corners, 4, nullptr, -1, 5);
}

// ---- text ----

void FontSystem::setAll(bool enter)
{
    // Leaving hands over the state filled in on entering, so the calls must come in pairs, with
    // m_textState untouched between them.
    if (enter) {
        m_textState = contextState{};
        m_textState.mask = STATE_Cull | STATE_BlendOps | STATE_DepthWrite | STATE_DepthFunc;
        m_textState.cull = CULL_None;
        m_textState.blendOps[0] = BLEND_SrcAlpha;
        m_textState.blendOps[1] = BLEND_SrcAlpha;
        m_textState.blendOps[2] = BLEND_InvSrcAlpha;
        m_textState.blendOps[3] = BLEND_InvSrcAlpha;
        // With no depth writes and a test that always passes, text covers what is already drawn
        // and leaves the depth buffer as it was.
        m_textState.depthWrite = 0;
        m_textState.depthFunc = DEPTH_Always;
        GFX_globalSetState(&m_textState, true);
    } else {
        GFX_globalSetState(&m_textState, false);
    }
}

void FontSystem::print(float x, float y, const wchar_t* text)
{
    if (m_typeface == nullptr || text == nullptr)
        return;
    // Justified once, before both passes, so that the shadow keeps its offset from the text.
    x = justify(x, text);
    if (m_dropShadow)
        m_typeface->print(x + m_shadowDx, y + m_shadowDy, shadowColour(), m_scale, text, kPlainCount);
    m_typeface->print(x, y, m_colour, m_scale, text, kPlainCount);
}

// ---- labels ----

void FontSystem::Label::UpdateTextRect()
{
    // Text and shadow are measured into the same rectangle, so it encloses both.
    bounds.PreBuild();
    text.measure(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (text.dropShadow)
        shadow.measure(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// An unknown id leaves the four results as they were. The bounds keep the smallest y in `top` and
// the largest in `bottom`.
void FontSystem::measure(unsigned long id, float& minX, float& minY, float& maxX, float& maxY) const
{
    const Label* l = id < m_labels.size() ? m_labels[id] : nullptr;
    if (l == nullptr)
        return;
    minX = l->bounds.left;
    minY = l->bounds.top;
    maxX = l->bounds.right;
    maxY = l->bounds.bottom;
}

// Scales about the origin, then moves: a left edge of 10 with scale 2 and dx 5 goes to 25. The
// bounds follow by the same formula and are not measured again; the clip rectangle stays where it
// is.
void FontSystem::transform(unsigned long id, float dx, float dy, float scale)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->bounds.Set(l->bounds.left * scale + dx, l->bounds.top * scale + dy, l->bounds.right * scale + dx,
                  l->bounds.bottom * scale + dy);
    if (l->text.dropShadow)
        l->shadow.transform(dx, dy, scale);
    l->text.transform(dx, dy, scale);
}

void FontSystem::print(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->clip.ClipBegin();
    // The shadow goes first so that the text covers it.
    if (l->text.dropShadow)
        l->shadow.print();
    l->text.print();
    ClipRect::ClipEnd();
}
