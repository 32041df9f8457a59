/*
 * Draws the interface's solid shapes, pictures and texts, given in window pixels, through the
 * graphics layer. Quads, border rectangles, lines, textured quads and patches become vertices in
 * normalized coordinates and meet in HELP_Draw, which hands them to an installed back end or to
 * the device; texts go through the font system instead, compiled under a label first and printed
 * by that label later. Static pointers switch on two side channels: a record list describing what
 * was asked for, and a capture list of solid primitives that Replay can draw again in batches. The
 * pre-frame and start-frame calls set the blending and depth state this drawing relies on, and the
 * stop-frame call replaces it.
 */
#include "Source/UserInterface/RenderUIPrim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"

// While set, primitives are noted here before the visibility and window checks, so even a fully
// transparent one leaves a record.
std::vector<RenderUIPrim::Record>* RenderUIPrim::s_records = nullptr;
// Points to a list owned by whoever called BeginCapture; it must outlive the capture, and null
// means that nothing is being captured.
std::vector<RenderUIPrim::Captured>* RenderUIPrim::s_capture = nullptr;
bool RenderUIPrim::s_captureComplete = true;
// While set, it receives the draw calls in place of the device; null means the device draws.
RenderUIPrim::Backend* RenderUIPrim::s_backend = nullptr;

namespace {

// About 1/255, so a colour byte of 255 becomes 1.0 and 0 stays 0.
constexpr float kByteToFloat = 0.003921569f;
const unsigned short kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Cached instances for draws that bring no surface of their own; read them through Instance, which
// renews a stale handle.
dynHandle UI_Surface_Flat;
dynHandle UI_Surface_Textured;

uint32_t TintIdent()
{
    static const uint32_t ident = GFX_identGenStr("tint", false);
    return ident;
}

bool HasDevice()
{
    // A device counts as present once both of its dimensions are positive.
    int w = 0, h = 0;
    GFX_displayGetDeviceDims(w, h);
    return w > 0 && h > 0;
}

// The surface instance of the script, made again when the workspace that held it went away.
dynHandle Instance(dynHandle& slot, const char* script)
{
    // A handle can still look valid after its instance has gone, so it is also looked up before it
    // is reused.
    if (!slot.isValid() || GFX_surfInstanceGet(slot) == nullptr)
        slot = GFX_surfInstanceCreate(GFX_surfLoad(script, false));
    return slot;
}

// Turns window pixels into fractions of the window with y running upwards. In a 1920 by 1080
// window the pixel (960, 270) becomes (0.5, 0.75).
struct Space {
    float pw = 0.0f, ph = 0.0f;
    bool ok = false;
    Space()
    {
        int W = 0, H = 0;
        RenderUIPrim::WindowSize(W, H);
        // A window of no size leaves ok false and skips the division; users of this type test ok
        // before drawing.
        ok = W > 0 && H > 0;
        if (ok)
            pw = 1.0f / static_cast<float>(W), ph = 1.0f / static_cast<float>(H);
    }
    float X(float x) const { return x * pw; }
    float Y(float y) const { return 1.0f - y * ph; }
};

void Colour(const Color_4b& c, float* out)
{
    out[0] = c.r * kByteToFloat, out[1] = c.g * kByteToFloat, out[2] = c.b * kByteToFloat, out[3] = c.a * kByteToFloat;
}

FatVertex Vertex(float x, float y, float z, const float* rgba)
{
    // Zeroes the whole vertex first, so the texture coordinates are defined even when a flat draw
    // never sets them.
    FatVertex v{};
    v.pos[0] = x, v.pos[1] = y, v.pos[2] = z, v.pos[3] = 1.0f;
    v.rgba[0] = rgba[0], v.rgba[1] = rgba[1], v.rgba[2] = rgba[2], v.rgba[3] = rgba[3];
    return v;
}

Rect_i IntersectPrimRects(const Rect_i& a, const Rect_i& b)
{
    // {0, 0, 100, 100} with {80, 50, 50, 20} gives {80, 50, 20, 20}. Rectangles that don't meet
    // give a size of 0, never a negative one, so callers need only test for an empty size.
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Indices 0, 1, 2, 0, 2, 3 for each group of four vertices.
int QuadIndices(int vertexCount, unsigned short* out)
{
    // The output needs room for six indices per four vertices, so 16 vertices fill 24 entries. One
    // to three vertices left over at the end are ignored.
    int n = 0;
    for (int q = 0; q + 3 < vertexCount; q += 4)
        for (unsigned short i : kQuadIndices)
            out[n++] = static_cast<unsigned short>(q + i);
    return n;
}

}  // namespace

// The one road to the device (or the installed back end).
static void HELP_Draw(RenderUIPrim::DrawCall& call, RenderUIPrim::Backend* backend)
{
    // Also guards the read of the first vertex below.
    if (call.vertexCount <= 0)
        return;
    // Set before the roads part, so a back end sees the same tint as the device would get.
    for (int i = 0; i < 4; ++i)
        call.tint[i] = call.vertices[0].rgba[i];
    // Comes before the device test, so an installed back end receives draws even where there is no
    // device.
    if (backend != nullptr) {
        backend->Draw(call);
        return;
    }
    if (!HasDevice())
        return;
    // A surface given by the caller wins; otherwise the textured flag picks one of the two shared
    // ones.
    dynHandle instance = call.surface;
    if (!instance.isValid())
        instance = call.textured ? Instance(UI_Surface_Textured, "ui_textured") : Instance(UI_Surface_Flat, "ui_flat");
    if (!instance.isValid())
        return;
    if (call.clipped) {
        int W = 0, H = 0;
        RenderUIPrim::WindowSize(W, H);
        ClipRect clip;
        // The lower bound of 1 keeps a window of no size from causing a division by zero.
        const float pw = 1.0f / static_cast<float>(std::max(W, 1)), ph = 1.0f / static_cast<float>(std::max(H, 1));
        clip.Set(call.clip.x * pw, 1.0f - call.clip.y * ph, (call.clip.x + call.clip.width) * pw,
                 1.0f - (call.clip.y + call.clip.height) * ph);
        // Paired with ClipEnd at the bottom. A return added between the two would leave the clip
        // in force for later draws.
        clip.ClipBegin();
    }
    GFX_globalSetDataSingle(TintIdent(), DT_Float, call.tint, static_cast<int>(sizeof call.tint));
    if (call.properties != nullptr)
        GFX_surfInstanceSetData(instance, call.properties);
    if (call.textured && call.texture != nullptr)
        GFX_texHandleBind(call.texture->getHandle(), 0);
    // The same geometry is drawn once for each layer the surface reports; a value below 1 ends the
    // walk.
    if (GFX_surfInstanceBind(instance))
        for (int next = GFX_surfInstanceNextLayer(0, 0); next >= 1; next = GFX_surfInstanceNextLayer(next, 0))
            GFX_drawDynamicFat(PRIM_Triangles, call.vertices, call.vertexCount, call.indices, call.indexCount,
                               call.layout);
    if (call.clipped)
        ClipRect::ClipEnd();
}

namespace {

// Flat geometry of the solid primitives, handed to a sink draw by draw.
template <class Sink>
void SolidQuadGeometry(const UISolidColoredQuad& q, const Space& s, Sink&& sink)
{
    // The geometry goes to a sink so that direct drawing and Replay share one source of vertices
    // and can't drift apart.
    if (q.colour.a == 0)
        return;
    float c[4];
    Colour(q.colour, c);
    FatVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex(s.X(q.corners[i][0]), s.Y(q.corners[i][1]), q.w, c);
    // The null clip marks the draw as unclipped; border rectangles always pass theirs.
    sink(v, 4, nullptr);
}

template <class Sink>
void BorderRectGeometry(const UISolidColoredBorderRect& b, const Rect_i& clip, const Space& s, Sink&& sink)
{
    // Negative widths count as 0. With x0 = 10, x1 = 110, an inner width of 2 and an outer one of
    // 1, the fill spans 12 to 108 and the border's outer edge 9 to 111.
    const float in = b.borderWidth > 0.0f ? b.borderWidth : 0.0f;
    const float out = b.outerBorderWidth > 0.0f ? b.outerBorderWidth : 0.0f;
    // Inner and outer rectangles, left, top, right, bottom.
    const float il = b.x0 + in, it = b.y0 + in, ir = b.x1 - in, ib = b.y1 - in;
    const float ol = b.x0 - out, ot = b.y0 - out, orr = b.x1 + out, ob = b.y1 + out;
    const float z = b.w;
    // The fill covers the inner rectangle only, so a translucent border is not blended over it.
    if (b.fill.a != 0) {
        float c[4];
        Colour(b.fill, c);
        FatVertex v[4] = {Vertex(s.X(il), s.Y(it), z, c), Vertex(s.X(ir), s.Y(it), z, c),
                          Vertex(s.X(ir), s.Y(ib), z, c), Vertex(s.X(il), s.Y(ib), z, c)};
        sink(v, 4, &clip);
    }
    if (b.border.a != 0 && (in > 0.0f || out > 0.0f)) {
        float c[4];
        Colour(b.border, c);
        // Four trapezoids that meet along the corner diagonals. They share edges without
        // overlapping, so a translucent border doesn't get darker or denser at its corners.
        const float corners[16][2] = {
            {ol, ot}, {orr, ot}, {ir, it}, {il, it},   // top
            {ol, ob}, {ol, ot}, {il, it}, {il, ib},    // left
            {orr, ob}, {ol, ob}, {il, ib}, {ir, ib},   // bottom
            {orr, ot}, {orr, ob}, {ir, ib}, {ir, it},  // right
        };
        FatVertex v[16];
        for (int i = 0; i < 16; ++i)
            v[i] = Vertex(s.X(corners[i][0]), s.Y(corners[i][1]), z, c);
        sink(v, 16, &clip);
    }
}

void DrawFlat(const FatVertex* v, int count, const Rect_i* clip, RenderUIPrim::Backend* backend)
{
    // Room for 16 vertices, the most a solid primitive sends at once (the four border bands); a
    // larger shape would need a larger array.
    unsigned short indices[24];
    RenderUIPrim::DrawCall call;
    call.vertices = v;
    call.vertexCount = count;
    call.indices = indices;
    call.indexCount = QuadIndices(count, indices);
    call.layout = RenderUIPrim::kLayoutFlat;
    if (clip != nullptr)
        call.clipped = true, call.clip = *clip;
    HELP_Draw(call, backend);
}

Rect_i QuadRect(const UISolidColoredQuad& quad)
{
    // Takes corner 0 as top-left and corner 2 as bottom-right, and the casts cut off fractions of
    // a pixel.
    return Rect_i{static_cast<int>(quad.corners[0][0]), static_cast<int>(quad.corners[0][1]),
                  static_cast<int>(quad.corners[2][0] - quad.corners[0][0]),
                  static_cast<int>(quad.corners[2][1] - quad.corners[0][1])};
}

Rect_i BorderRectRect(const UISolidColoredBorderRect& b)
{
    return Rect_i{static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1 - b.x0),
                  static_cast<int>(b.y1 - b.y0)};
}

void RecordQuad(std::vector<RenderUIPrim::Record>& records, const UISolidColoredQuad& quad)
{
    RenderUIPrim::Record rec;
    rec.kind = RenderUIPrim::Record::Quad;
    rec.rect = QuadRect(quad);
    // A solid quad carries no clip, so its own rectangle stands in for one.
    rec.clip = rec.rect;
    rec.colour = quad.colour;
    records.push_back(rec);
}

void RecordBorderRect(std::vector<RenderUIPrim::Record>& records, const UISolidColoredBorderRect& b, const Rect_i& clip)
{
    RenderUIPrim::Record rec;
    rec.kind = RenderUIPrim::Record::BorderRect;
    rec.rect = BorderRectRect(b);
    rec.clip = clip;
    rec.colour = b.fill;
    rec.border = b.border;
    rec.borderWidth = b.borderWidth;
    rec.outerBorderWidth = b.outerBorderWidth;
    records.push_back(rec);
}

}  // namespace

void RenderUIPrim::WindowSize(int& width, int& height)
{
    UI::NewUIScreenManager::i()->GetWindowSize(width, height);
}

// ---- Frame ----

void RenderUIPrim::RenderUIInit()
{
    // Makes the shared surfaces and the tint's identifier ahead of time, so the first draw needn't
    // load the scripts.
    Instance(UI_Surface_Flat, "ui_flat");
    Instance(UI_Surface_Textured, "ui_textured");
    TintIdent();
}

void RenderUIPrim::RenderUIPreFrame()
{
    static const uint32_t phase = GFX_identGenStr("PHASE_UIPre", false);
    // The phase runs first and the reset after it, so whatever state the phase leaves behind
    // doesn't reach the interface's own drawing.
    GFX_filterRenderPhase(phase);
    HELP_ResetUIState();
}

void RenderUIPrim::RenderUIStartFrame()
{
    static const uint32_t phase = GFX_identGenStr("PHASE_UIIn", false);
    GFX_filterRenderPhase(phase);
    HELP_ResetUIState();
}

void RenderUIPrim::RenderUIStopFrame()
{
    static const uint32_t phase = GFX_identGenStr("PHASE_UIOut", false);
    GFX_surfBind(kInvalidHandle);
    // Blending of One and Zero makes new pixels replace old ones, and depth writing, the Less test
    // and back-face culling come back on. The state is set before the phase, which therefore runs
    // with it.
    contextState s;
    s.mask = STATE_Cull | STATE_BlendOps | STATE_DepthWrite | STATE_DepthFunc;
    s.cull = CULL_Back;
    s.blendOps[0] = BLEND_One, s.blendOps[1] = BLEND_One, s.blendOps[2] = BLEND_Zero, s.blendOps[3] = BLEND_Zero;
    s.depthWrite = 1;
    s.depthFunc = DEPTH_Less;
    GFX_globalSetState(&s, false);
    GFX_filterRenderPhase(phase);
}

void RenderUIPrim::HELP_ResetUIState()
{
    GFX_surfBind(kInvalidHandle);
    contextState s;
    // The mask names the fields that are to be applied, so a field set below needs its bit here
    // too.
    s.mask = STATE_Cull | STATE_Fill | STATE_BlendOps | STATE_BlendMath | STATE_DepthWrite | STATE_DepthFunc |
             STATE_ColorWrite | STATE_BlendColor | STATE_OfsDepths | STATE_OfsPoints | STATE_OfsLines |
             STATE_OfsPolys | STATE_PointSize;
    // No culling, because the winding isn't fixed: a line's band turns the other way round when
    // its side flag changes.
    s.cull = CULL_None;
    s.fill = FILL_Filled;
    s.blendOps[0] = BLEND_SrcAlpha, s.blendOps[1] = BLEND_SrcAlpha;
    s.blendOps[2] = BLEND_InvSrcAlpha, s.blendOps[3] = BLEND_InvSrcAlpha;
    s.blendMath[0] = MATH_Add, s.blendMath[1] = MATH_Add;
    // Without depth writes and with a test that always passes, the order of drawing alone decides
    // what lies on top.
    s.depthWrite = 0;
    s.depthFunc = DEPTH_Always;
    for (uint8_t& c : s.colorWrite)
        c = 1;
    for (float& c : s.blendColor)
        c = 1.0f;
    s.offsetFactor = 0.0f, s.offsetUnits = 0.0f;
    s.offsetPoints = s.offsetLines = s.offsetPolys = 0;
    s.pointSize = 1.0f;
    GFX_globalSetState(&s, false);
}

// ---- Solid primitives and the retained frame ----

void RenderUIPrim::FillClipped(const Rect_i& rect, const Rect_i& clip, const Color_4b& colour)
{
    // The clip is applied to the rectangle itself, so the quad needs no clip on the device. This
    // works because a single colour has no texture coordinates to adjust.
    const Rect_i r = IntersectPrimRects(rect, clip);
    if (r.width <= 0 || r.height <= 0)
        return;
    UISolidColoredQuad quad;
    quad.colour = colour;
    const float l = static_cast<float>(r.x), t = static_cast<float>(r.y);
    const float rr = static_cast<float>(r.x + r.width), b = static_cast<float>(r.y + r.height);
    const float corners[4][2] = {{l, t}, {rr, t}, {rr, b}, {l, b}};
    // Copies the four x, y pairs as eight floats in a row, in the order top-left, top-right,
    // bottom-right, bottom-left.
    std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
    RenderQuad(quad);
}

// Starts a new capture and replaces any that is running. Entries are appended, so what the list
// already holds stays in it.
void RenderUIPrim::BeginCapture(std::vector<Captured>* into)
{
    s_capture = into;
    s_captureComplete = true;
}

bool RenderUIPrim::EndCapture()
{
    // True only if a capture was running and its flag stayed set; the caller should replay the
    // list only then, as otherwise it doesn't stand for all that was drawn.
    const bool complete = s_capture != nullptr && s_captureComplete;
    s_capture = nullptr;
    return complete;
}

// The same geometry as drawing each primitive again, in one draw per run of primitives that
// share a clip.
void RenderUIPrim::Replay(const std::vector<Captured>& primitives)
{
    // Records are written one by one, as in direct drawing, so the record list doesn't show the
    // batching.
    if (s_records != nullptr)
        for (const Captured& c : primitives) {
            if (c.kind == Captured::Quad)
                RecordQuad(*s_records, c.quad);
            else
                RecordBorderRect(*s_records, c.border, c.clip);
        }
    const Space s;
    if (!s.ok)
        return;
    std::vector<FatVertex> batch;
    std::vector<unsigned short> indices;
    bool clipped = false;
    Rect_i clip;
    auto flush = [&] {
        if (batch.empty())
            return;
        DrawCall call;
        call.vertices = batch.data();
        call.vertexCount = static_cast<int>(batch.size());
        // Four vertices need six indices, so a batch of 20 vertices gets 30.
        indices.resize(batch.size() / 4 * 6);
        call.indices = indices.data();
        call.indexCount = QuadIndices(call.vertexCount, indices.data());
        // Uses the clip the batch was gathered under; the sink therefore flushes before it changes
        // these two variables.
        call.clipped = clipped, call.clip = clip;
        HELP_Draw(call, s_backend);
        batch.clear();
    };
    auto sink = [&](const FatVertex* v, int count, const Rect_i* c) {
        const bool wantClip = c != nullptr;
        // A run ends when the clip appears, disappears or changes. The cap of 16000 vertices keeps
        // the highest index at 15999, well within an unsigned short. Only neighbours are merged,
        // so the drawing order is kept.
        if (wantClip != clipped || (wantClip && *c != clip) || batch.size() + count > 16000) {
            flush();
            clipped = wantClip;
            if (wantClip)
                clip = *c;
        }
        batch.insert(batch.end(), v, v + count);
    };
    for (const Captured& c : primitives) {
        if (c.kind == Captured::Quad)
            SolidQuadGeometry(c.quad, s, sink);
        else
            BorderRectGeometry(c.border, c.clip, s, sink);
    }
    // The sink flushes only when a new run begins, so the last run is still waiting here.
    flush();
}

void RenderUIPrim::RenderQuad(UISolidColoredQuad& quad)
{
    // The copy is taken in window pixels, before any conversion, so a later Replay fits it to the
    // window size of that time.
    if (s_capture != nullptr) {
        Captured c;
        c.kind = Captured::Quad;
        c.quad = quad;
        s_capture->push_back(c);
    }
    if (s_records != nullptr)
        RecordQuad(*s_records, quad);
    const Space s;
    if (!s.ok)
        return;
    SolidQuadGeometry(quad, s, [](const FatVertex* v, int n, const Rect_i* clip) { DrawFlat(v, n, clip, s_backend); });
}

void RenderUIPrim::RenderBorderRect(UISolidColoredBorderRect& b, const Rect_i& clip)
{
    // The clip is stored with the shape, because Replay needs it to decide which neighbours can
    // share a draw.
    if (s_capture != nullptr) {
        Captured c;
        c.kind = Captured::BorderRect;
        c.border = b;
        c.clip = clip;
        s_capture->push_back(c);
    }
    if (s_records != nullptr)
        RecordBorderRect(*s_records, b, clip);
    const Space s;
    if (!s.ok)
        return;
    BorderRectGeometry(b, clip, s, [](const FatVertex* v, int n, const Rect_i* c) { DrawFlat(v, n, c, s_backend); });
}

void RenderUIPrim::RenderLine(UISolidColoredLine& line, const Rect_i& clip)
{
    // A line isn't added to the capture list, so the capture is told of it even when the line
    // turns out to be invisible.
    CaptureOther();
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::Line;
        rec.rect = Rect_i{static_cast<int>(line.x0), static_cast<int>(line.y0), static_cast<int>(line.x1 - line.x0),
                          static_cast<int>(line.y1 - line.y0)};
        rec.clip = clip;
        rec.colour = line.colour;
        rec.borderWidth = line.width;
        s_records->push_back(rec);
    }
    // Written as a negated comparison so that a width that is not a number is turned away as well.
    if (!(line.width > 0.0f) || line.colour.a == 0)
        return;
    const Space s;
    if (!s.ok)
        return;
    const float X0 = s.X(line.x0), X1 = s.X(line.x1), Y0 = s.Y(line.y0), Y1 = s.Y(line.y1);
    // The band the line covers: a vertical line grows sideways by its width, any other one
    // vertically (a horizontal one down when the side flag is set).
    float dx = 0.0f, dy = 0.0f;
    // Without the side flag a vertical line grows to the right, with it to the left. In a window
    // 1000 pixels wide, a width of 2 moves the far edge by 0.002. Since y runs upwards here, a
    // positive dy means up on the screen; a slanted line ignores the flag.
    if (X0 == X1)
        dx = line.side ? -line.width * s.pw : line.width * s.pw;
    else if (Y0 == Y1)
        dy = line.side ? -line.width * s.ph : line.width * s.ph;
    else
        dy = line.width * s.ph;
    float c[4];
    Colour(line.colour, c);
    const float z = static_cast<float>(line.depth);
    FatVertex v[4] = {Vertex(X0, Y0, z, c), Vertex(X1, Y1, z, c), Vertex(X1 + dx, Y1 + dy, z, c),
                      Vertex(X0 + dx, Y0 + dy, z, c)};
    DrawFlat(v, 4, &clip, s_backend);
}

// ---- Pictures ----

static void DrawTextured(FatVertex* v, int count, const unsigned short* indices, int indexCount, Texture* texture,
                         const Rect_i* clip, dynHandle surface, const std::vector<namedData*>* properties,
                         const float* colour, RenderUIPrim::Backend* backend)
{
    // The textured layout carries no colour: the first vertex's colour becomes the tint.
    for (int i = 0; i < 4; ++i)
        v[0].rgba[i] = colour[i];
    RenderUIPrim::DrawCall call;
    call.vertices = v;
    call.vertexCount = count;
    call.indices = indices;
    call.indexCount = indexCount;
    call.layout = RenderUIPrim::kLayoutTextured;
    call.textured = true;
    call.texture = texture;
    call.surface = surface;
    call.properties = properties;
    if (clip != nullptr)
        call.clipped = true, call.clip = *clip;
    HELP_Draw(call, backend);
}

void RenderUIPrim::RenderQuad(UITexturedQuad& quad, const Rect_i* clip, dynHandle surface,
                              const std::vector<namedData*>* properties)
{
    CaptureOther();
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::TexturedQuad;
        rec.rect = Rect_i{static_cast<int>(quad.corners[0][0]), static_cast<int>(quad.corners[0][1]),
                          static_cast<int>(quad.corners[2][0] - quad.corners[0][0]),
                          static_cast<int>(quad.corners[2][1] - quad.corners[0][1])};
        // Without a clip the record shows the whole picture as visible.
        rec.clip = clip != nullptr ? *clip : rec.rect;
        rec.colour = quad.colour;
        s_records->push_back(rec);
    }
    if (quad.colour.a == 0)
        return;
    const Space s;
    if (!s.ok)
        return;
    float c[4];
    Colour(quad.colour, c);
    FatVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Vertex(s.X(quad.corners[i][0]), s.Y(quad.corners[i][1]), static_cast<float>(quad.depth), c);
        // Two sets of coordinates per corner: the picture's own in set 0 and the fill's in set 1.
        v[i].uv[0][0] = quad.uv[i][0], v[i].uv[0][1] = quad.uv[i][1];
        v[i].uv[1][0] = quad.fillUV[i][0], v[i].uv[1][1] = quad.fillUV[i][1];
    }
    DrawTextured(v, 4, kQuadIndices, 6, quad.texture, clip, surface, properties, c, s_backend);
}

// Places an axis's boundaries over a length; fixed and stretch act as running totals up to each
// boundary. With totals of 20 fixed and 10 stretch, scale 2 and length 100, the fixed part takes
// 40 and each stretch unit 6, so a boundary at 10 fixed and 10 stretch lands on 80 and the last
// one on 100. At length 30 the fixed part shrinks by 0.75 and the last boundary lands on 30.
void RenderUIPrim::HELP_Patch_CalcAxis(const UIPatchAxis& axis, float length, int scale, float* out)
{
    const float F = static_cast<float>(scale) * static_cast<float>(axis.fixedTotal);
    const float S = static_cast<float>(axis.stretchTotal);
    float k = 1.0f, p = 0.0f;
    if (length >= F)
        p = S > 0.0f ? (length - F) / S : 0.0f;
    else
        // Shorter than its fixed bands: they shrink to fill the length and the stretch bands
        // vanish, so that nothing is drawn past the rectangle.
        k = F > 0.0f ? length / F : 1.0f;
    float offset = 0.0f;
    if (S <= 0.0f) {
        // Nothing stretches: the content keeps its (scaled) size, centred.
        p = 0.0f;
        // A fixed size of 40 in a length of 100 starts at 30. The whole-number division drops half
        // a pixel when the gap is odd.
        offset = static_cast<float>((static_cast<int>(length) - static_cast<int>(F * k)) / 2);
    }
    const int count = std::clamp(axis.count, 0, UIPatchAxis::kMaxBoundaries);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(axis.fixed[i]) * k * static_cast<float>(scale) +
                 static_cast<float>(axis.stretch[i]) * p + offset;
}

void RenderUIPrim::RenderPatch(UITexturedPatch& patch, int scale, const Rect_i* clip, dynHandle surface,
                               const std::vector<namedData*>* properties)
{
    CaptureOther();
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::Patch;
        rec.rect = Rect_i{static_cast<int>(patch.rect[0]), static_cast<int>(patch.rect[1]),
                          static_cast<int>(patch.rect[2] - patch.rect[0]), static_cast<int>(patch.rect[3] - patch.rect[1])};
        rec.clip = clip != nullptr ? *clip : rec.rect;
        rec.colour = patch.colour;
        s_records->push_back(rec);
    }
    if (patch.colour.a == 0)
        return;
    const Space s;
    if (!s.ok)
        return;
    // An axis without boundaries is one band that stretches over the whole length.
    UIPatchAxis whole;
    // With one stretch unit in all, that unit is as long as the axis, so the two boundaries land
    // on 0 and the full length.
    whole.count = 2, whole.stretchTotal = 1, whole.stretch[1] = 1, whole.fraction[1] = 1.0f;
    const UIPatchAxis& ax = patch.x.count >= 2 ? patch.x : whole;
    const UIPatchAxis& ay = patch.y.count >= 2 ? patch.y : whole;
    // Bounds the grid by the arrays below, matching the limit that HELP_Patch_CalcAxis puts on
    // what it writes.
    const int nx = std::min(ax.count, UIPatchAxis::kMaxBoundaries), ny = std::min(ay.count, UIPatchAxis::kMaxBoundaries);
    const float width = patch.rect[2] - patch.rect[0], height = patch.rect[3] - patch.rect[1];
    float xs[UIPatchAxis::kMaxBoundaries], ys[UIPatchAxis::kMaxBoundaries];
    HELP_Patch_CalcAxis(ax, width, scale, xs);
    HELP_Patch_CalcAxis(ay, height, scale, ys);
    float c[4];
    Colour(patch.colour, c);
    const float z = static_cast<float>(patch.depth);
    FatVertex v[UIPatchAxis::kMaxBoundaries * UIPatchAxis::kMaxBoundaries];
    unsigned short indices[(UIPatchAxis::kMaxBoundaries - 1) * (UIPatchAxis::kMaxBoundaries - 1) * 6];
    const float du = patch.uv[2] - patch.uv[0], dv = patch.uv[3] - patch.uv[1];
    const float dfu = patch.fillUV[2] - patch.fillUV[0], dfv = patch.fillUV[3] - patch.fillUV[1];
    // A side of no length gives a factor of 0 instead of a division by zero.
    const float iw = width != 0.0f ? 1.0f / width : 0.0f, ih = height != 0.0f ? 1.0f / height : 0.0f;
    int n = 0;
    // Vertices are stored row by row, so column a of row b has the index b * nx + a; the index
    // loop below depends on this order.
    for (int b = 0; b < ny; ++b)
        for (int a = 0; a < nx; ++a) {
            FatVertex& vx = v[n++];
            vx = Vertex(s.X(patch.rect[0] + xs[a]), s.Y(patch.rect[1] + ys[b]), z, c);
            // The first row is the picture's top (first v), like the first corner of a quad.
            vx.uv[0][0] = patch.uv[0] + du * ax.fraction[a];
            vx.uv[0][1] = patch.uv[1] + dv * ay.fraction[b];
            // The fill follows the position on the screen, while the picture follows the band
            // fractions. The fill therefore runs evenly across the patch, however the bands
            // stretch.
            vx.uv[1][0] = patch.fillUV[0] + dfu * xs[a] * iw;
            vx.uv[1][1] = patch.fillUV[1] + dfv * ys[b] * ih;
        }
    int m = 0;
    for (int b = 1; b < ny; ++b)
        for (int a = 1; a < nx; ++a) {
            // Two triangles per cell. With four columns the first cell has the corners 0, 1, 4 and
            // 5 and gives 0, 1, 5 and 0, 5, 4.
            const unsigned short tl = static_cast<unsigned short>((b - 1) * nx + a - 1);
            const unsigned short tr = static_cast<unsigned short>(tl + 1);
            const unsigned short bl = static_cast<unsigned short>(b * nx + a - 1);
            const unsigned short br = static_cast<unsigned short>(bl + 1);
            indices[m++] = tl, indices[m++] = tr, indices[m++] = br;
            indices[m++] = tl, indices[m++] = br, indices[m++] = bl;
        }
    DrawTextured(v, n, indices, m, patch.texture, clip, surface, properties, c, s_backend);
}

// ---- Texts ----

namespace {

// Selects the text's font at its pixel size; false without a font system font.
bool SelectFont(const UI::NewText& text)
{
    // Leaves the font selected in the shared font system, which the measuring and compiling calls
    // then use. Call it again before each such use, as another text may have changed the
    // selection.
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr || !fonts->loadBitmapFont(text.font))
        return false;
    return fonts->setFont(text.font, text.GetPixelSize());
}

bool Multiline(const std::wstring& s) { return s.find(L'\n') != std::wstring::npos; }

// The wrapped text's size in window fractions, plain (one line unless it holds line breaks) or
// marked up; false without a font.
bool TextExtent(const UI::NewText& text, bool fancy, float& w, float& h)
{
    if (!SelectFont(text))
        return false;
    const std::wstring& s = text.GetWrappedText();
    w = h = 0.0f;
    // Plain text that holds a line break is also measured the marked-up way, just as Compile lays
    // it out, so that size and drawing agree.
    if (fancy || Multiline(s))
        FontSystem::instance()->getPrintFancySize(s.c_str(), &w, &h);
    else
        FontSystem::instance()->getPrintSize(s.c_str(), &w, &h);
    return true;
}

void TextSize(const UI::NewText& text, bool fancy, long& width, long& height)
{
    float w = 0.0f, h = 0.0f;
    // Without a font the outputs are left untouched, so callers must give them a starting value,
    // as GetAlignmentOffset does with 0.
    if (!TextExtent(text, fancy, w, h))
        return;
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    RenderUIPrim::RoundTextSize(w * static_cast<float>(W), h * static_cast<float>(H), width, height);
}

}  // namespace

void RenderUIPrim::GetTextSize(const UI::NewText& text, long& width, long& height) { TextSize(text, false, width, height); }

void RenderUIPrim::GetTextSizeFancy(const UI::NewText& text, long& width, long& height) { TextSize(text, true, width, height); }

void RenderUIPrim::GetAlignmentOffset(const UI::NewText& text, long rectWidth, long rectHeight, long& x, long& y)
{
    long tw = 0, th = 0;
    GetTextSize(text, tw, th);
    // Capping the size at the rectangle keeps the offsets from going negative when the text is too
    // large. For a width of 200 and a text of 80, centring gives 60 and right alignment 120.
    tw = std::min(tw, rectWidth), th = std::min(th, rectHeight);
    x = text.hAlign == 2 ? rectWidth - tw : text.hAlign == 1 ? (rectWidth - tw) / 2 : 0;
    y = text.vAlign == 1 ? (rectHeight - th) / 2 : text.vAlign == 0 ? rectHeight - th : 0;
}

void RenderUIPrim::GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    // The rectangle's corner is the answer when no font can be selected.
    x = rect.x, y = rect.y;
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    WindowSize(W, H);
    long ax = 0, ay = 0;
    GetAlignmentOffset(text, rect.width, rect.height, ax, ay);
    float pen = 0.0f;
    // The index counts characters of the wrapped text, not of the text before wrapping, and the
    // pen comes back as a fraction of the window's width.
    FontSystem::instance()->getPrintCharOffset(text.GetWrappedText().c_str(), static_cast<int>(index), &pen);
    x = rect.x + ax + static_cast<long>(pen * static_cast<float>(W));
    y = rect.y;
}

void RenderUIPrim::GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    x = rect.x, y = rect.y;
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    WindowSize(W, H);
    long ax = 0, ay = 0;
    GetAlignmentOffset(text, rect.width, rect.height, ax, ay);
    float px = 0.0f, py = 0.0f;
    FontSystem::instance()->getPrintFancyCharOffset(text.GetWrappedText().c_str(), static_cast<int>(index), &px, &py);
    x = rect.x + ax + static_cast<long>(px * static_cast<float>(W));
    // Marked-up text can run over several lines, so the character's own vertical offset is added
    // too.
    y = rect.y + static_cast<long>(py * static_cast<float>(H));
}

void RenderUIPrim::WrapWTextFancy(const std::wstring& text, long width, std::wstring& wrapped, const UI::NewText& style)
{
    if (!SelectFont(style)) {
        // Without a font nothing can be measured, so the text is passed on unwrapped.
        wrapped = text;
        return;
    }
    int W = 0, H = 0;
    WindowSize(W, H);
    // Wrapping can lengthen the text, so the buffer is twice its size and at least 2048: 100
    // characters get 2048, 2000 get 4000. The one extra element, already zero, ends the string
    // that is read back below.
    const size_t size = text.size() >= 1024 ? text.size() * 2 : 2048;
    std::vector<wchar_t> buffer(size + 1, L'\0');
    FontSystem::instance()->wrapStringFancy(text.c_str(), static_cast<float>(width) / static_cast<float>(std::max(W, 1)),
                                            buffer.data(), static_cast<unsigned long>(size));
    wrapped = buffer.data();
}

static void Compile(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text, bool fancy)
{
    FontSystem* fonts = FontSystem::instance();
    if (clip.width <= 0 || clip.height <= 0) {
        if (fancy && fonts != nullptr)
            fonts->clear(label);
        return;
    }
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    const float fw = static_cast<float>(std::max(W, 1)), fh = static_cast<float>(std::max(H, 1));
    const std::wstring& s = text.GetWrappedText();
    fonts->setColour(vector4(text.color.r * kByteToFloat, text.color.g * kByteToFloat, text.color.b * kByteToFloat,
                             text.color.a * kByteToFloat));
    fonts->setDropShadow(text.dropShadow);
    // One pixel to the right and one down; the second value is negative because y runs upwards.
    fonts->setDropShadowOffset(1.0f / fw, -1.0f / fh);
    // Always laid out from the left, as the text's own alignment is applied by the move at the
    // end; justifying here as well would shift it twice.
    fonts->setJustification(FontSystem::Left);
    const float left = static_cast<float>(rect.x) / fw, right = static_cast<float>(rect.x + rect.width) / fw;
    // In these coordinates the top is the larger value, so the height further down is top minus
    // bottom.
    const float top = 1.0f - static_cast<float>(rect.y) / fh, bottom = 1.0f - static_cast<float>(rect.y + rect.height) / fh;
    const vector4 clipRect(static_cast<float>(clip.x) / fw, 1.0f - static_cast<float>(clip.y) / fh,
                           static_cast<float>(clip.x + clip.width) / fw, 1.0f - static_cast<float>(clip.y + clip.height) / fh);
    // Compiled at the rectangle's top-left, then measured, scaled and moved into place.
    if (fancy || Multiline(s))
        fonts->compileFancy(label, left, top - fonts->getFontHeight(), clipRect, s.c_str());
    else
        fonts->compile(label, left, top - fonts->getFontHeight(), clipRect, s.c_str());
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    fonts->measure(label, minX, minY, maxX, maxY);
    const float bw = maxX - minX, bh = maxY - minY;
    // Text without any extent has nothing to place, and leaving here avoids dividing by zero in
    // the fit.
    if (!(bw > 0.0f) || !(bh > 0.0f))
        return;
    // Shrunk to fit, never enlarged, never below the text's minimum scale.
    const float c = std::min((right - left) / bw, (top - bottom) / bh);
    // With a fit of 0.6, a minimum of 0.5 gives 0.6, but a minimum of 0.8 gives 0.8 and the text
    // runs past its rectangle. A fit of 3 gives 1.
    const float scale = text.minShrink > c ? text.minShrink : std::min(1.0f, c);
    float x = 0.0f, y = 0.0f;
    // The move makes up for what scaling does to the measured box. With left and minX both 0.2 and
    // a scale of 0.5, the scaled edge lies at 0.1, so x = 0.1 brings it back to 0.2.
    if (text.hAlign == 0)
        x = left - scale * minX;
    else if (text.hAlign == 1)
        x = (left + right) * 0.5f - (minX + maxX) * 0.5f * scale;
    else if (text.hAlign == 2)
        x = right - scale * maxX;
    if (text.vAlign == 0)
        y = top - scale * maxY;
    else if (text.vAlign == 1)
        y = (top + bottom) * 0.5f - (minY + maxY) * 0.5f * scale;
    else if (text.vAlign == 2)
        y = bottom - scale * minY;
    fonts->transform(label, x, y, scale);
}

void RenderUIPrim::CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CaptureOther();
    Compile(label, rect, clip, text, false);
}

void RenderUIPrim::CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CaptureOther();
    Compile(label, rect, clip, text, true);
}

// Prints what was compiled under the label, so one of the compile methods must have run for it
// first. The position comes from that step; only colour, shadow and font are set again here.
void RenderUIPrim::RenderWText(const UI::NewText& text, unsigned long label)
{
    CaptureOther();
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::Text;
        rec.rect = text.LastRect();
        rec.clip = text.LastClip();
        rec.colour = text.color;
        rec.text = text.GetWrappedText();
        s_records->push_back(rec);
    }
    // Tested after the record is made, so texts are recorded without a device as well.
    if (!HasDevice())
        return;
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    // The saver and the setAll switch enclose the changes to the shared font system and are closed
    // in reverse order below; a return added in between would leave both on.
    fonts->stateSaver(true);
    fonts->setAll(true);
    fonts->setColour(vector4(text.color.r * kByteToFloat, text.color.g * kByteToFloat, text.color.b * kByteToFloat,
                             text.color.a * kByteToFloat));
    fonts->setJustification(FontSystem::Left);
    fonts->setDropShadow(text.dropShadow);
    fonts->setDropShadowOffset(0.0f, 0.0f);
    SelectFont(text);
    fonts->print(label);
    fonts->setAll(false);
    fonts->stateSaver(false);
}
