// Drawing the debug channels once per frame: the 3D primitives into every scene sub-view with its
// camera, the 2D ones, the texts and the textured rectangles into every display output, then the
// automatic clearing. Primitives go in batches of one kind per channel, reserved at most 4096
// points or 2048 lines or triangles at a time; texts are ordered by font and rectangles by texture
// so that fonts and textures change as rarely as possible.
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstring>
#include <cwchar>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/DebugRenderOrder.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

void Set(batchVertex& v, float x, float y, float z, float w, const vector4& c, float u = 0.0f, float t = 0.0f)
{
    v = batchVertex{{x, y, z, w}, {c.x, c.y, c.z, c.w}, {u, t}};
}

// Writes `count` primitives of `per` vertices each into the batch, reserving at most `chunk` of
// them at a time; `write(i, vertices)` fills primitive i. Indices run 0 .. per - 1 per primitive.
template <class Write>
void Emit(batchType type, const char* kind, int count, int per, int chunk, Write write)
{
    for (int first = 0; first < count; first += chunk) {
        const int n = count - first < chunk ? count - first : chunk;
        // Points are drawn without indices, so they reserve and claim none and `indices` stays
        // null for them.
        const bool indexed = type != BATCH_Points;
        unsigned short* indices = nullptr;
        batchVertex* v = GFX_batchGeoReserve(type, n * per, indexed ? n * per : 0, indexed ? &indices : nullptr);
        // Logged before the null test, so a reservation that fails still leaves its line in the
        // log.
        DebugRenderProxyImp::Log(std::string(kind) + " " + std::to_string(n));
        // A failed reservation loses only its own chunk; the loop goes on to the next one and
        // nothing is claimed for this one.
        if (v == nullptr)
            continue;
        for (int i = 0; i < n; ++i) {
            write(first + i, v + i * per);
            if (indices != nullptr)
                for (int k = 0; k < per; ++k)
                    indices[i * per + k] = static_cast<unsigned short>(i * per + k);
        }
        GFX_batchGeoClaim(type, n * per, indexed ? n * per : 0);
    }
}

// One batch of a channel's list of one kind through its shared surface; `write(record, vertices)`
// fills the vertices of one record.
template <class Record, class Write>
void DrawRun(batchType type, dynHandle surface, const char* kind, const std::vector<Record>& records, int per,
             int chunk, Write write)
{
    if (records.empty())
        return;
    GFX_batchGeoStart(type, surface);
    Emit(type, kind, static_cast<int>(records.size()), per, chunk,
         [&](int i, batchVertex* v) { write(records[static_cast<size_t>(i)], v); });
    GFX_batchGeoEnd(type);
}

// Gives a font name that is never null, since the callers pass it to strcmp, to setFont and into
// the log line.
const char* FontOf(const char* font) { return font != nullptr ? font : "default"; }

// Used for log lines only; the printing calls get the wide text itself. Characters from 128 up
// become '?', one for one. The text must not be null, as its first character is read at once.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text != L'\0'; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// "%g" drops trailing zeros, so an alpha of 0.5 is logged as "0.5" and 1 as "1", where
// std::to_string would give "0.500000".
std::string AlphaText(float alpha)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", alpha);
    return buffer;
}

}  // namespace

namespace {

// The two overloads let PrintTexts build its log line from either character type without knowing
// which one it has.
std::string Plain(const char* text) { return text; }
std::string Plain(const wchar_t* text) { return Narrow(text); }

// 2D texts, narrow or wide, in font order, marked up; the font is selected only when it changes
// (and the justification reset with it). `extra` sets what a kind of text adds (drop shadows).
template <class Text, class Less, class Extra>
void PrintTexts(std::vector<Text>& texts, Less less, const char* kind, Extra extra)
{
    if (texts.empty())
        return;
    // Sorts the channel's own list, so the queued order is lost. When several outputs are drawn,
    // the later passes find the list already in order.
    VRK::StdLib::Sort::sort(texts.begin(), texts.end(), less);
    FontSystem* fonts = FontSystem::instance();
    fonts->setAll(true);
    const char* previous = nullptr;
    for (const Text& text : texts) {
        const char* font = FontOf(text.font);
        // Names are compared by content, so two records holding equal names at different addresses
        // do not cause a second selection. `previous` points at a name used by a record or at a
        // literal, so the list must not change during the loop.
        if (previous == nullptr || std::strcmp(previous, font) != 0) {
            fonts->setFont(font, -1);
            fonts->setJustification(FontSystem::Left);
            previous = font;
        }
        fonts->setColour(text.colour);
        fonts->setJustification(static_cast<FontSystem::Justification>(text.justification));
        // Runs after the colour and justification are set and before printing, so what it sets
        // applies to this text.
        extra(fonts, text);
        DebugRenderProxyImp::Log(std::string(kind) + font + "|" + Plain(text.text));
        fonts->printFancy(text.x, text.y, text.text);
    }
    fonts->setAll(false);
}

}  // namespace

// The bits of `flags` choose what is drawn: 0x02 to 0x20 the 3D kinds, 0x01 the whole 2D pass and
// 0x100 the automatic clearing at the end. `time` is used only by that clearing.
void DebugRenderProxyImp::Display(float time, int flags)
{
    // Called before any list is read, so whatever it queues is drawn in this same frame.
    if (m_callback != nullptr)
        m_callback();
    // Repeated every frame because it does nothing until the device is initialised; the
    // constructor's call may have come too early.
    EnsureSurfaces();

    // 3D pass: every scene sub-view with its own camera.
    GFX_matrixSetType(MATRIX_Projection);
    // Both matrices are saved here because the loop overwrites them for every view; the pops after
    // it must match these two pushes.
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    const int views = GFX_subviewsApplyMask(SUBVIEW_Scene);
    for (int i = 0; i < views; ++i) {
        GFX_subviewsSetCurrent(i, false);
        matrix4 projection, view;
        GFX_subviewsGetMatrix(-1, MATRIX_Projection, &projection);
        GFX_subviewsGetMatrix(-1, MATRIX_Camera, &view);
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixSet(projection);
        GFX_matrixSetType(MATRIX_ModelView);
        // The model-view matrix now holds the view alone, so points, lines, triangles and spheres
        // can be given in world coordinates. `view` is also handed on, as meshes and spheres need
        // the matrix itself.
        GFX_matrixSet(view);
        for (auto& [name, frame] : m_channels)
            if (frame.shown)
                Display3DElements(frame, flags, view);
    }
    // The loop changed the current sub-view, so the viewport is set back to the device's. With no
    // views there is nothing to put back.
    if (views > 0 && gG3WS.initialised)
        GFX_displaySetViewport(gG3WS.device);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();

    // 2D pass: every display output.
    if (flags & 0x01) {
        // The 3D texts belong to this pass too, although their positions are in the world: without
        // bit 0x01 they are not drawn.
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        const int outputs = GFX_outputsGetCount();
        for (int output = 0; output < outputs; ++output) {
            GFX_outputsSetCurrent(output, true);
            // The unit rectangle is the projection used if GFX_outputsGetViewport leaves `rect`
            // untouched. Its components are left, right, bottom and top, in that order.
            vector4 rect(0.0f, 1.0f, 0.0f, 1.0f);
            GFX_outputsGetViewport(output, nullptr, &rect);
            GFX_matrixSetType(MATRIX_Projection);
            GFX_matrixSetIdentity();
            GFX_matrixMultOrthographic2D(rect.x, rect.y, rect.z, rect.w);
            for (auto& [name, frame] : m_channels)
                if (frame.shown)
                    Display2DElements(frame);
        }
        if (outputs > 0 && gG3WS.initialised)
            GFX_displaySetViewport(gG3WS.device);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
    }

    // Clearing waits until both passes are over because each list is drawn once per view or
    // output. It gets the same flags, so a kind left out of this frame's drawing is not cleared
    // either. Clear empties lists but removes no channel, which keeps this loop over the map
    // valid.
    if (flags & 0x100)
        for (auto& [name, frame] : m_channels)
            if (frame.autoClear)
                Clear(name.c_str(), time, flags);
}

// Runs once per sub-view for each shown channel and only reads the lists, so every view draws the
// same records. It expects the caller to have set the projection and to have put the view in the
// model-view matrix.
void DebugRenderProxyImp::Display3DElements(Frame& frame, int flags, const matrix4& view)
{
    if (flags & 0x02)
        DrawRun(BATCH_Points, dbr_surf3Dpoints, "points3d", frame.points3D, 1, kPointsPerReserve,
                [](const DebugRender::QV2_Point& p, batchVertex* v) {
                    Set(v[0], p.position.x, p.position.y, p.position.z, 1.0f, p.colour);
                });
    if (flags & 0x04)
        DrawRun(BATCH_Lines, dbr_surf3Dlines, "lines3d", frame.lines3D, 2, kLinesPerReserve,
                [](const DebugRender::Line& l, batchVertex* v) {
                    Set(v[0], l.start.x, l.start.y, l.start.z, 1.0f, l.colour);
                    Set(v[1], l.end.x, l.end.y, l.end.z, 1.0f, l.colour);
                });
    if (flags & 0x08)
        DrawRun(BATCH_Triangles, dbr_surf3Dtris, "tris3d", frame.tris3D, 3, kTrisPerReserve,
                [](const DebugRender::Tri& t, batchVertex* v) {
                    for (int k = 0; k < 3; ++k)
                        Set(v[k], t.corners[k].x, t.corners[k].y, t.corners[k].z, 0.0f, t.colour);
                });
    // For meshes the view goes into the camera matrix and the model-view matrix takes each mesh's
    // transform. Both are pushed first, because the spheres below need the view back in the
    // model-view matrix.
    if ((flags & 0x10) && !frame.meshes.empty()) {
        GFX_matrixSetType(MATRIX_Camera);
        GFX_matrixPush();
        GFX_matrixSet(view);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        // Meshes beyond kMaxMeshes are passed over in this draw but stay in the list.
        const size_t count = frame.meshes.size() < static_cast<size_t>(kMaxMeshes) ? frame.meshes.size()
                                                                                    : static_cast<size_t>(kMaxMeshes);
        Log("meshes " + std::to_string(count));
        for (size_t i = 0; i < count; ++i) {
            const DebugRender::Mesh3D& mesh = frame.meshes[i];
            GFX_matrixSetType(MATRIX_ModelView);
            GFX_matrixSet(mesh.transform);
            // The overlay's textured programs sample unit 0, whatever unit the texture last held.
            if (mesh.texture != nullptr)
                GFX_texHandleBind(mesh.texture->getHandle(), 0);
            // Passes 16 bytes from `tint.x` on, that is four floats, so the tint's components must
            // lie next to each other in memory.
            GFX_globalSetDataSingle(Mesh3D_Tint_Ident, DT_Float, &mesh.tint.x, 16);
            // The null test comes first, so a record without a mesh does not bind its surface. The
            // mesh is then rendered once per layer of the surface, until the next layer is -1.
            if (mesh.mesh != nullptr && GFX_surfInstanceBind(mesh.surface))
                for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
                    mesh.mesh->render(1.0f);
        }
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Camera);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_ModelView);
    }
    if ((flags & 0x20) && !frame.spheres.empty()) {
        // Points are multiplied as rows, so the first two columns of the view's rotation are the
        // camera's right and up directions in world space. An identity view gives (1, 0, 0) and
        // (0, 1, 0). The ring built from them always faces the camera.
        const vector3 right(view.m[0], view.m[4], view.m[8]);
        const vector3 up(view.m[1], view.m[5], view.m[9]);
        // Sixteen segments need seventeen points, the last closing the circle. Steps of 22.5
        // degrees start at the top: k = 0 is up, k = 4 is right at 90 degrees, and k = 16 is up
        // again.
        vector3 ring[17];
        // Both batches are open during the loop, so wire and filled spheres may be mixed in the
        // list without restarting a batch at each change.
        GFX_batchGeoStart(BATCH_Triangles, dbr_surf3Dtris);
        GFX_batchGeoStart(BATCH_Lines, dbr_surf3Dlines);
        for (const DebugRender::Sphere& s : frame.spheres) {
            for (int k = 0; k <= 16; ++k) {
                const float a = static_cast<float>(k) * 22.5f * (3.14159265358979f / 180.0f);
                ring[k] = s.centre + (up * std::cos(a) + right * std::sin(a)) * s.radius;
            }
            const bool wire = s.wire;
            const batchType type = wire ? BATCH_Lines : BATCH_Triangles;
            const int per = wire ? 2 : 3;
            unsigned short* indices = nullptr;
            // A wire sphere takes 16 lines, or 32 vertices; a filled one takes 16 triangles, or
            // 48.
            batchVertex* v = GFX_batchGeoReserve(type, 16 * per, 16 * per, &indices);
            Log(std::string(wire ? "sphere wire " : "sphere disc ") + std::to_string(16 * per));
            if (v == nullptr)
                continue;
            int n = 0;
            for (int k = 1; k <= 16; ++k) {
                // A filled sphere puts the centre before each pair of ring points, which makes a
                // fan; a wire one keeps just the pair, which is one edge. Either way `n` ends at
                // 16 * per, the size reserved.
                if (!wire)
                    Set(v[n++], s.centre.x, s.centre.y, s.centre.z, 1.0f, s.colour);
                Set(v[n++], ring[k - 1].x, ring[k - 1].y, ring[k - 1].z, 1.0f, s.colour);
                Set(v[n++], ring[k].x, ring[k].y, ring[k].z, 1.0f, s.colour);
            }
            for (int k = 0; k < n; ++k)
                indices[k] = static_cast<unsigned short>(k);
            GFX_batchGeoClaim(type, n, n);
        }
        GFX_batchGeoEnd(BATCH_Triangles);
        GFX_batchGeoEnd(BATCH_Lines);
    }
}

// The primitives use a fixed 0 to 1 projection, while the texts and textured rectangles use the
// output's own, set by Display. That is why the projection is popped halfway through and the
// model-view matrix only at the end.
void DebugRenderProxyImp::Display2DElements(Frame& frame)
{
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);

    DrawRun(BATCH_Points, dbr_surf2Dpoints, "points2d", frame.points2D, 1, kPointsPerReserve,
            [](const DebugRender::Point2D& p, batchVertex* v) { Set(v[0], p.x, p.y, 1.0f, 1.0f, p.colour); });
    DrawRun(BATCH_Lines, dbr_surf2Dlines, "lines2d", frame.lines2D, 2, kLinesPerReserve,
            [](const DebugRender::Line2D& l, batchVertex* v) {
                Set(v[0], l.x0, l.y0, 1.0f, l.w, l.colour);
                Set(v[1], l.x1, l.y1, 1.0f, l.w, l.colour);
            });
    DrawRun(BATCH_Triangles, dbr_surf2Dtris, "tris2d", frame.tris2D, 3, kTrisPerReserve,
            [](const DebugRender::Tri2D& t, batchVertex* v) {
                Set(v[0], t.x0, t.y0, 1.0f, 0.0f, t.colour);
                Set(v[1], t.x1, t.y1, 1.0f, 0.0f, t.colour);
                Set(v[2], t.x2, t.y2, 1.0f, 0.0f, t.colour);
            });
    // The output's projection again for the rest.
    GFX_matrixSetType(MATRIX_Projection);
    // Must come before the first text is printed, or texts and rectangles would be placed by the
    // fixed projection.
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_ModelView);

    FontSystem* fonts = FontSystem::instance();
    PrintTexts(frame.texts2D, CompareFont, "text2d ", [](FontSystem*, const DebugRender::Text2D&) {});
    PrintTexts(frame.wtexts2D, CompareFontW, "wtext2d ", [](FontSystem* fonts, const DebugRender::WText2D& text) {
        // Set for every text, on or off, so that one text's shadow does not carry over to the
        // next.
        fonts->setDropShadow(text.dropShadow);
        if (text.dropShadow) {
            fonts->setShadowColour(0.0f, 0.0f, 0.0f, 1.0f);
            fonts->setDropShadowOffset(text.shadowDx, text.shadowDy);
        }
    });
    if (!frame.texts3D.empty()) {
        fonts->setAll(true);
        int width = 0, height = 0;
        GFX_displayGetDeviceDims(width, height);
        // The size of one pixel in 0 to 1 units, used to offset the outline; a width of 1920 gives
        // 1/1920. A dimension of 0 gives no offset instead of a division by zero.
        const float px = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
        const float py = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
        const char* previous = nullptr;
        const DebugRender::NearViewFn nearView = DebugRender::NearViewFinder();
        for (const DebugRender::Text3D& text : frame.texts3D) {
            matrix4 view, projection;
            vector4 rect;
            // The finder supplies the view, projection and screen rectangle for this position.
            // Without a finder, or when it returns false, the text is skipped for this draw but
            // stays queued.
            if (nearView == nullptr || !nearView(text.position, view, projection, rect))
                continue;
            const vector4 eye = vector4(text.position.x, text.position.y, text.position.z, 1.0f) * view;
            // The camera looks along negative z, so a positive z lies behind it and would
            // otherwise be projected mirrored onto the screen.
            if (eye.z > 0.0f)
                continue;
            const vector4 clip = eye * projection;
            // A degenerate projection places nothing.
            if (clip.w == 0.0f)
                continue;
            // Dividing by w gives -1 to 1, which is then mapped onto the view's rectangle. With a
            // rectangle from 0 to 0.5 across, nx = 0 lands at x = 0.25 and nx = 1 at 0.5. The
            // vertical offset is added after the mapping, so it is in screen units and does not
            // shrink with distance.
            const float nx = clip.x / clip.w, ny = clip.y / clip.w;
            float x = rect.x + (nx * 0.5f + 0.5f) * (rect.y - rect.x);
            float y = rect.z + (ny * 0.5f + 0.5f) * (rect.w - rect.z) + text.verticalOffset;
            const char* font = FontOf(text.font);
            if (previous == nullptr || std::strcmp(previous, font) != 0) {
                fonts->setFont(font, -1);
                previous = font;
            }
            // Works on a copy, so the fade does not build up from frame to frame. The text fades
            // during its last unit of lifetime: 0.25 left with an alpha of 0.8 gives 0.2, and 3
            // left gives the full 0.8. A lifetime of 0 or less is not faded.
            vector4 colour = text.colour;
            if (text.lifetime > 0.0f)
                colour.w *= text.lifetime < 1.0f ? text.lifetime : 1.0f;
            fonts->setJustification(static_cast<FontSystem::Justification>(text.justification));
            float w = 0.0f, h = 0.0f;
            // Moves the text by whole lines, measured with a sample of tall and hanging letters in
            // the current font. This must follow setFont. An offset of 2 with a height of 0.03
            // adds 0.06 to y.
            if (text.lineOffset != 0) {
                fonts->getPrintSize("MWgpy\n", &w, &h);
                y += static_cast<float>(text.lineOffset) * h;
            }
            if (text.justification != 0) {
                if (text.wide)
                    fonts->getPrintSize(text.wtext, &w, &h);
                else
                    fonts->getPrintSize(text.text, &w, &h);
                // With a width of 0.2, justification 1 moves the start left by 0.2 and any other
                // non-zero value by 0.1.
                x -= text.justification == 1 ? w : w * 0.5f;
            }
            Log(std::string("text3d ") + font + "|" + (text.wide ? Narrow(text.wtext) : std::string(text.text)) + " " +
                AlphaText(colour.w));
            // Four black copies, each one pixel off along a diagonal, form the outline. The
            // unshifted copy must stay last so that the text's own colour lies on top.
            static const float kOutline[5][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}};
            for (int pass = 0; pass < 5; ++pass) {
                if (pass < 4)
                    fonts->setColour(0.0f, 0.0f, 0.0f, 1.0f);
                else
                    fonts->setColour(colour);
                const float ox = x + kOutline[pass][0] * px, oy = y + kOutline[pass][1] * py;
                if (text.wide)
                    fonts->printFancy(ox, oy, text.wtext);
                else
                    fonts->printFancy(ox, oy, text.text);
            }
        }
        fonts->setAll(false);
    }
    if (!frame.textures2D.empty()) {
        // Brings rectangles with the same texture together, so each texture needs one bind and one
        // batch. The order they were queued in is not kept.
        VRK::StdLib::Sort::sort(frame.textures2D.begin(), frame.textures2D.end(), CompareTexture);
        const Texture* current = nullptr;
        // Needed because the first rectangle may have a null texture, which equals the initial
        // `current` and would otherwise open no batch.
        bool started = false;
        for (const DebugRender::Texture2D& r : frame.textures2D) {
            if (!started || r.texture != current) {
                // The batch is ended before the bind so that rectangles already claimed are drawn
                // with their own texture and not the next one.
                GFX_batchGeoEnd(BATCH_Triangles2);
                // A rectangle without a texture shows its colour.
                GFX_texHandleBind(r.texture != nullptr ? r.texture->getHandle()
                                                       : GFX_textureGetNamed(GFX_identGenStr("default_white", false)),
                                  0);
                GFX_batchGeoStart(BATCH_Triangles2, dbr_surf2Dtex);
                current = r.texture;
                started = true;
                Log("texture");
            }
            unsigned short* indices = nullptr;
            batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles2, 4, 6, &indices);
            if (v == nullptr)
                continue;
            // The corners go around the rectangle from (x0, y0), which gets texture coordinate (0,
            // 0), to (x1, y1) as the third, which gets (1, 1).
            Set(v[0], r.x0, r.y0, 1.0f, 0.0f, r.colour, 0.0f, 0.0f);
            Set(v[1], r.x1, r.y0, 1.0f, 0.0f, r.colour, 1.0f, 0.0f);
            Set(v[2], r.x1, r.y1, 1.0f, 0.0f, r.colour, 1.0f, 1.0f);
            Set(v[3], r.x0, r.y1, 1.0f, 0.0f, r.colour, 0.0f, 1.0f);
            // Two triangles share the diagonal from corner 0 to corner 2, so four vertices serve
            // six indices.
            const unsigned short quad[6] = {0, 1, 2, 0, 2, 3};
            std::memcpy(indices, quad, sizeof quad);
            GFX_batchGeoClaim(BATCH_Triangles2, 4, 6);
        }
        // Closes the last texture's batch, which no further change of texture would end.
        GFX_batchGeoEnd(BATCH_Triangles2);
    }

    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
}
