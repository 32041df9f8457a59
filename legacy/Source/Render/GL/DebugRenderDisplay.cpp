// Drawing the legacy debug channels once per frame through the core's renderer table: for every
// shown channel in name order its 3D points, lines, triangles and sphere discs with the camera's
// matrices, its 3D texts at their projected points, then its 2D queues over the whole screen
// (points, lines by width, triangles, vertex arrays, texts by font through the font system,
// textured rectangles by texture); a channel that clears itself is emptied whether shown or not. Vertices go through one
// staging array of 1280, drawn whenever the next primitive would take it past 1279. Every state
// changed is put back.
#include <cmath>
#include <cstring>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/DebugRenderOrder.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

constexpr unsigned int kColoured = kVertexPosition | kVertexColour;
constexpr unsigned int kTextured = kVertexPosition | kVertexColour | kVertexUV0;
// A sixteenth of a full turn in radians (2 pi / 16), so that kSphereTriangles steps close the
// disc; the two constants must change together.
constexpr float kSphereStep = 0.3926991f;

// One array serves all the staged queues of both display methods, so a kind of primitive has to be
// flushed before the next one is staged.
FatVertex gStaging[DebugRenderProxyImp::kStagingVertices];
int gStaged = 0;

// Appends one vertex without checking for space: the caller makes room first. The values not set
// here are zeroed, so nothing is left over from an earlier batch.
void Put(float x, float y, float z, const vector4& c, float s = 0.0f, float t = 0.0f)
{
    FatVertex& v = gStaging[gStaged++];
    std::memset(&v, 0, sizeof v);
    v.values[kFatPosition] = x;
    v.values[kFatPosition + 1] = y;
    v.values[kFatPosition + 2] = z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour] = c.x;
    v.values[kFatColour + 1] = c.y;
    v.values[kFatColour + 2] = c.z;
    v.values[kFatColour + 3] = c.w;
    v.values[kFatUV] = s;
    v.values[kFatUV + 1] = t;
}

// Type and mask must be the ones the staged vertices were meant for, as the array itself records
// neither. With nothing staged no draw call is made.
void Flush(rndTable& gl, PrimitiveType type, unsigned int mask)
{
    if (gStaged > 0)
        gl.renderPrimitive(type, gStaged, gStaging, mask);
    gStaged = 0;
}

// Draws what is staged when `count` more vertices would take it past the last usable one.
void Room(rndTable& gl, int count, PrimitiveType type, unsigned int mask)
{
    // Asked once per whole primitive, so a batch never splits one: with 1277 staged a line's two
    // vertices still fit (1279), with 1278 they would make 1280 and the batch is drawn first.
    if (gStaged + count > DebugRenderProxyImp::kStagingVertices - 1)
        Flush(gl, type, mask);
}

void Put(const vector3& p, const vector4& c) { Put(p.x, p.y, p.z, c); }

const char* FontOf(const char* font) { return font != nullptr ? font : "default"; }

// Texts of one queue printed through the font system with its text state on: each selects its
// font (or "default") when that differs from the previous text's, then its colour and
// justification. A drop shadow a wide text turns on is turned off again at the end.
class TextPass {
public:
    // The shadow switch is read before the text state goes on, so that the destructor can put back
    // the value found here.
    TextPass() : m_fonts(*FontSystem::instance()), m_dropShadow(m_fonts.dropShadow()) { m_fonts.setAll(true); }
    ~TextPass()
    {
        m_fonts.setDropShadow(m_dropShadow);
        m_fonts.setAll(false);
    }
    // A copy's destructor would turn the text state off while the first pass is still printing.
    TextPass(const TextPass&) = delete;
    TextPass& operator=(const TextPass&) = delete;

    // Narrow texts print their bytes as the characters 0 to 255.
    template <class Char>
    void print(const char* font, const vector4& colour, int32_t justification, float x, float y, const Char* text)
    {
        const char* name = FontOf(font);
        // Names are compared by content, so equal names at different addresses cause no switch.
        // The pointer itself is kept for the next comparison, so the string must outlive the pass.
        if (m_font == nullptr || std::strcmp(m_font, name) != 0) {
            m_fonts.setFont(name);
            m_font = name;
        }
        m_fonts.setColour(colour);
        m_fonts.setJustification(static_cast<FontSystem::Justification>(justification));
        m_fonts.print(x, y, text);
    }
    void shadow(bool on, float dx, float dy)
    {
        // The switch is set for off as well, since a shadow left on by the previous text would
        // otherwise carry over to this one.
        m_fonts.setDropShadow(on);
        if (on) {
            m_fonts.setShadowColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
            m_fonts.setDropShadowOffset(dx, dy);
        }
    }

private:
    FontSystem& m_fonts;
    const bool m_dropShadow;
    // Null until the first print, which therefore selects a font whatever the font system had
    // before.
    const char* m_font = nullptr;
};

}  // namespace

void DebugRenderProxyImp::Display()
{
    // Without a renderer table the channels are not cleared either: their records stay queued for
    // a later call.
    rndTable* table = Core::m_gl;
    if (table == nullptr)
        return;
    rndTable& gl = *table;

    // The camera's right and up directions turn the spheres into discs facing it.
    gl.setMatrixMode(modelviewMatrix);
    matrix4 modelview;
    gl.getMatrix(modelview);
    // Elements 0, 4, 8 and 1, 5, 9 are the matrix's first two columns, the camera's axes in world
    // coordinates. They are not normalised, so a scale in the matrix also scales the discs.
    const vector3 right(modelview[0], modelview[4], modelview[8]);
    const vector3 up(modelview[1], modelview[5], modelview[9]);

    // The settings are saved before ensureCaps and the blend calls below, so that the end of the
    // method puts back the caller's values and not the ones chosen here.
    const bool lighting = gl.getCap(4);
    const bool culling = gl.getCap(3);
    const bool smooth = gl.setCap(5, false);
    const unsigned int srcBlend = gl.getSrcBlend();
    const unsigned int destBlend = gl.getDestBlend();
    const BooleanCap caps[] = {6, kCapListEnd};
    CapChanges changed{};
    gl.ensureCaps(caps, &changed);
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);

    // The map's order puts the default channel, whose name is empty, first. Later channels draw
    // over the 2D elements of earlier ones.
    for (auto& [name, frame] : m_channels) {
        if (frame.shown) {
            gStaged = 0;
            for (const DebugRender::QV2_Point& point : frame.points3D) {
                Room(gl, 1, pointPrim, kColoured);
                Put(point.position, point.colour);
            }
            // A batch has a single primitive type, so each queue ends with a flush; points left
            // staged would be drawn as ends of lines.
            Flush(gl, pointPrim, kColoured);
            for (const DebugRender::Line& line : frame.lines3D) {
                Room(gl, 2, linePrim, kColoured);
                Put(line.start, line.colour);
                Put(line.end, line.colour);
            }
            Flush(gl, linePrim, kColoured);
            for (const DebugRender::Tri& tri : frame.tris3D) {
                Room(gl, 3, trianglePrim, kColoured);
                for (const vector3& corner : tri.corners)
                    Put(corner, tri.colour);
            }
            Flush(gl, trianglePrim, kColoured);
            for (const DebugRender::Sphere& sphere : frame.spheres) {
                // A disc takes 48 vertices, so 26 of them fit a batch (1248) and the 27th, which
                // would make 1296, starts a new one.
                Room(gl, 3 * kSphereTriangles, trianglePrim, kColoured);
                // The rim starts at the top and turns towards the right: at k = 4 the angle is a
                // quarter turn and next is centre + right * radius. The last step comes back to
                // the top.
                vector3 previous = sphere.centre + up * sphere.radius;
                for (int k = 1; k <= kSphereTriangles; ++k) {
                    const float a = float(k) * kSphereStep;
                    const vector3 next = sphere.centre + (up * std::cos(a) + right * std::sin(a)) * sphere.radius;
                    Put(sphere.centre, sphere.colour);
                    Put(previous, sphere.colour);
                    Put(next, sphere.colour);
                    previous = next;
                }
            }
            Flush(gl, trianglePrim, kColoured);

            if (!frame.texts3D.empty()) {
                // The texts are printed in screen units, so their world positions are projected
                // here by hand with the matrices in force.
                matrix4 view, projection;
                gl.setMatrixMode(modelviewMatrix);
                gl.getMatrix(view);
                gl.setMatrixMode(projectionMatrix);
                gl.getMatrix(projection);
                gl.setMatrixMode(modelviewMatrix);
                const vector4 vertexColour = gl.getVertexColour();
                gl.setVertexColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
                {
                    TextPass texts;
                    for (const DebugRender::Text3D& text : frame.texts3D) {
                        // The point is a row vector, so the view applies first and the projection
                        // second. A w of zero is left undivided.
                        vector4 p =
                            vector4(text.position.x, text.position.y, text.position.z, 1.0f) * view * projection;
                        if (p.w != 0.0f)
                            p = vector4(p.x / p.w, p.y / p.w, p.z / p.w, 1.0f);
                        // Maps -1..1 to 0..1: a projected x of 0.5 prints at 0.75. The offset is
                        // added after the projection, so it keeps its size on screen at any
                        // distance.
                        texts.print(text.font, text.colour, text.justification, p.x * 0.5f + 0.5f,
                                    p.y * 0.5f + 0.5f + text.verticalOffset, text.text);
                    }
                    gl.setVertexColour(vertexColour);
                }
            }
            Display2DElements(frame);
        }
        // Clear empties the queues but does not erase the channel, so the loop's iterator stays
        // valid. A channel that does not clear itself is drawn again next frame.
        if (frame.autoClear)
            Clear(name.c_str());
    }

    gl.setSrcBlend(srcBlend);
    gl.setDestBlend(destBlend);
    gl.setCap(4, lighting);
    gl.setCap(3, culling);
    gl.setCap(5, smooth);
    gl.restoreCaps(&changed);
}

// Sorts the line, text and texture queues in place, so their order as queued is lost. Blending is
// set here for the textured rectangles alone; the other shapes use what the caller has set.
void DebugRenderProxyImp::Display2DElements(Frame& frame)
{
    rndTable* table = Core::m_gl;
    if (table == nullptr)
        return;
    rndTable& gl = *table;

    gl.setMatrixMode(projectionMatrix);
    gl.pushMatrix();
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    gl.setMatrixMode(modelviewMatrix);
    gl.pushMatrix();
    gl.setIdentity();
    const bool depthWrite = gl.getDepthWrite();
    const ComparisonFunc depthFunc = gl.getDepthFunc();
    // The 2D elements cover the scene whatever its depth, and leave the depth buffer as it was for
    // the 3D shapes of the next channel.
    gl.setDepthFunc(alwaysFunc);
    gl.setDepthWrite(false);

    gStaged = 0;
    for (const DebugRender::Point2D& point : frame.points2D) {
        Room(gl, 1, pointPrim, kColoured);
        Put(point.x, point.y, 1.0f, point.colour);
    }
    Flush(gl, pointPrim, kColoured);

    if (!frame.lines2D.empty()) {
        // Sorting gives one batch or run of batches per width: widths 1, 3, 1 become 1, 1, 3, with
        // one change instead of two. Wider lines end up over narrower ones. The queue must not be
        // empty, as front() is read below.
        VRK::StdLib::Sort::sort(frame.lines2D.begin(), frame.lines2D.end(), CompareLine);
        const float lineWidth = gl.getLineWidth();
        const bool smoothLines = gl.setCap(16, true);
        float width = frame.lines2D.front().w;
        gl.setLineWidth(width);
        for (const DebugRender::Line2D& line : frame.lines2D) {
            if (line.w != width) {
                // The width applies when the batch is drawn, so the lines staged at the old width
                // go out before it changes.
                Flush(gl, linePrim, kColoured);
                width = line.w;
                gl.setLineWidth(width);
            }
            Room(gl, 2, linePrim, kColoured);
            Put(line.x0, line.y0, 1.0f, line.colour);
            Put(line.x1, line.y1, 1.0f, line.colour);
        }
        Flush(gl, linePrim, kColoured);
        gl.setLineWidth(lineWidth);
        gl.setCap(16, smoothLines);
    }
    // These entries bring their own arrays and skip the staging one. Clear leaves them queued, so
    // they are drawn again on each display while the channel is shown.
    for (const DebugRender::Lines2DDupeVerts& lines : frame.lineArrays2D)
        if (lines.vertices != nullptr && lines.count > 0)
            gl.renderPrimitive(lineStripPrim, lines.count, lines.vertices, kColoured);

    for (const DebugRender::Tri2D& tri : frame.tris2D) {
        Room(gl, 3, trianglePrim, kColoured);
        Put(tri.x0, tri.y0, 1.0f, tri.colour);
        Put(tri.x1, tri.y1, 1.0f, tri.colour);
        Put(tri.x2, tri.y2, 1.0f, tri.colour);
    }
    Flush(gl, trianglePrim, kColoured);
    for (const DebugRender::Tris2DDupeVerts& tris : frame.triArrays2D)
        if (tris.vertices != nullptr && tris.indices != nullptr && tris.count > 0)
            gl.renderIndexedPrimitive(trianglePrim, tris.count, tris.vertices, tris.indices, kColoured);

    if (!frame.texts2D.empty()) {
        // Texts with the same font become neighbours, which lets the pass skip most repeated font
        // selections.
        VRK::StdLib::Sort::sort(frame.texts2D.begin(), frame.texts2D.end(), CompareFont);
        TextPass texts;
        for (const DebugRender::Text2D& text : frame.texts2D)
            texts.print(text.font, text.colour, text.justification, text.x, text.y, text.text);
    }
    if (!frame.wtexts2D.empty()) {
        VRK::StdLib::Sort::sort(frame.wtexts2D.begin(), frame.wtexts2D.end(), CompareFontW);
        TextPass texts;
        for (const DebugRender::WText2D& text : frame.wtexts2D) {
            texts.shadow(text.dropShadow != 0, text.shadowDx, text.shadowDy);
            texts.print(text.font, text.colour, text.justification, text.x, text.y, text.text);
        }
    }

    if (!frame.textures2D.empty()) {
        // Texturing and the unit mode belong to the selected unit, so unit 0 is chosen before they
        // are read and changed.
        gl.setTextureUnit(0);
        const bool texturing = gl.setCap(8, true);
        const bool blending = gl.setCap(6, true);
        const unsigned int srcBlend = gl.getSrcBlend();
        const unsigned int destBlend = gl.getDestBlend();
        gl.setSrcBlend(srcalphaBlend);
        gl.setDestBlend(invsrcalphaBlend);
        const unsigned int unitMode = gl.getTextureUnitMode();
        VRK::StdLib::Sort::sort(frame.textures2D.begin(), frame.textures2D.end(), CompareTexture);
        const Texture* bound = nullptr;
        // Draws the staged rectangles with the texture they were staged for, so it must run before
        // bound moves on to the next one.
        auto drawBatch = [&]() {
            if (gStaged == 0)
                return;
            gl.setTextureUnit(0);
            if (bound != nullptr)
                gl.bindTexture(bound->name());
            gl.setTextureUnitMode(modulateMode);
            Flush(gl, trianglePrim, kTextured);
        };
        for (const DebugRender::Texture2D& rect : frame.textures2D) {
            // A rectangle takes six vertices, so 213 of them (1278) fill a batch even when the
            // texture stays the same. On the first change nothing is staged and drawBatch returns
            // at once.
            if (rect.texture != bound || gStaged + 6 > kStagingVertices - 1) {
                drawBatch();
                bound = rect.texture;
            }
            const vector4& c = rect.colour;
            // Two triangles sharing the diagonal from (x0, y0) to (x1, y1), with the texture's
            // origin at (x0, y0).
            Put(rect.x0, rect.y0, 1.0f, c, 0.0f, 0.0f);
            Put(rect.x1, rect.y0, 1.0f, c, 1.0f, 0.0f);
            Put(rect.x1, rect.y1, 1.0f, c, 1.0f, 1.0f);
            Put(rect.x1, rect.y1, 1.0f, c, 1.0f, 1.0f);
            Put(rect.x0, rect.y1, 1.0f, c, 0.0f, 1.0f);
            Put(rect.x0, rect.y0, 1.0f, c, 0.0f, 0.0f);
        }
        // The loop draws a batch when the next rectangle does not fit it, so the last one is still
        // staged here.
        drawBatch();
        gl.setTextureUnitMode(unitMode);
        gl.setSrcBlend(srcBlend);
        gl.setDestBlend(destBlend);
        gl.setCap(6, blending);
        gl.setCap(8, texturing);
    }

    gl.setDepthWrite(depthWrite);
    gl.setDepthFunc(depthFunc);
    // Both stacks are popped and the model-view mode is left current, so the next channel's 3D
    // shapes meet the camera's matrices again.
    gl.setMatrixMode(projectionMatrix);
    gl.popMatrix();
    gl.setMatrixMode(modelviewMatrix);
    gl.popMatrix();
}
