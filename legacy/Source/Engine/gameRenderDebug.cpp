/*
 * Prints named pages of engine statistics as lines of text on screen and draws debug axes,
 * spheres, boxes and level volumes through the renderer's table. renderInfoOverlay resets the
 * shared line position and colour, then walks the page table; an enabled page's function prints
 * through grdInfoPrint, which formats the text, hands it to the current sink and moves the line
 * down. Because that position, colour and line height are file-wide state, page functions rely on
 * the overlay having set them first. The shape functions are separate from the text and do nothing
 * without a renderer table. The translucent shapes borrow renderer settings through
 * DebugNiceState, which restores them when it leaves scope.
 */
#include "Source/Engine/gameRenderDebug.h"

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Viewer.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/VertexArray.h"
#include "Source/UserInterface/UIDirectRenderer.h"

uint64_t (*grdNURBSStat)(unsigned long index) = nullptr;

namespace {

// Excludes the terminator, so grdInfoPrint's buffer is one byte larger.
constexpr int kDebugMaxPrint = 511;
constexpr int kDebugSphereSteps = 31;
// Indices for rndTable::setCap, whose return value the code below keeps as the earlier state and
// passes back to restore it.
constexpr BooleanCap kDebugDepthTest = 1, kDebugCull = 3, kDebugLighting = 4, kDebugBlend = 6, kDebugTexture2D = 8;
const vector4 kDebugWhite(1.0f, 1.0f, 1.0f, 1.0f);
const vector4 kDebugGreen(0.0f, 1.0f, 0.0f, 1.0f);
const vector4 kDebugShadow(0.0f, 0.0f, 0.0f, 1.0f);

// The y of the next printed line. It falls with each line, and only renderInfoOverlay puts it back
// to the top, so a print made outside the overlay lands wherever the last one stopped.
float gDebugLine = 0.2f;
// Stays 0 until the overlay first runs; lines printed before that share one y.
float gDebugLineHeight = 0.0f;
// Used by every grdInfoPrint call. Code that changes it for one line has to set it back to white,
// or the lines after it take the colour too.
vector4 gDebugColour = kDebugWhite;

// The default sink; the text is dropped while there is no font system.
void DebugFontPrint(float x, float y, const vector4& colour, const char* text)
{
    FontSystem* font = FontSystem::instance();
    if (font == nullptr)
        return;
    font->setColour(colour);
    font->print(x, y, text);
}

// Never null, as grdSetPrintSink turns null into the default, so grdInfoPrint calls it without a
// check.
GrdPrintSink gDebugSink = DebugFontPrint;

// Stands in for pages without lines of their own. The table needs a real function here because a
// null one marks its end; when such a page is enabled, its name is still printed.
void PrintNothing() {}

bool DebugSameName(const char* a, const char* b)
{
    // The casts matter because tolower is undefined for negative char values.
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // True only if both strings ended together: "ui" against "uix" leaves the loop with a
    // terminator against 'x' and gives false.
    return *a == *b;
}

void PageTrails()
{
    unsigned frames = 0, other = 0;
    EngineTrailManager::getPoolStats(frames, other);
    grdInfoPrint("(%d of %d)", static_cast<int>(frames), static_cast<int>(other));
}

void PagePhysics()
{
    if (PhysicsEngine* physics = PhysicsEngine::current()) {
        char text[1024] = {};
        physics->getStats(text);
        // Passed as an argument rather than as the format, so a percent sign in the statistics is
        // printed as it is.
        grdInfoPrint("%s", text);
    }
}

void PageExtensions()
{
    rndTable* gl = Core::m_gl;
    const char* all = gl != nullptr ? gl->getString(extensionString) : nullptr;
    if (all == nullptr)
        return;
    // Reads at most 3119 characters; a name that crosses that bound is printed cut short.
    const std::string text(all, strnlen(all, 3119));
    size_t at = 0;
    // Prints one line for each space-separated word. For "a  b" the first pass prints "a" and
    // moves to index 2, the second finds an empty word and skips it, and the third finds no
    // further space, prints "b" and leaves. A trailing space ends the loop through its condition.
    while (at < text.size()) {
        const size_t end = text.find(' ', at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!word.empty())
            grdInfoPrint("%s", word.c_str());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
}

// The rendering time's average over about a second of frames and the overall frame rate over
// about a second of calls, each shown as last computed until the next.
struct RenderPageTimes {
    float summed = 0.0f;
    int summedFrames = 0;
    float average = 0.0f;
    // Negative means no call has been timed yet, so the first call adds no interval.
    double lastCall = -1.0;
    double sinceReset = 0.0;
    int callsSinceReset = 0;
    float overall = 0.0f;
};
RenderPageTimes gRenderTimes;

double SteadyMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// Never null, as grdSetClock puts the steady clock back for null. Replace it through that function
// so the averages restart with it.
GrdClock gDebugClock = SteadyMilliseconds;

void PageRender()
{
    rndTable* gl = Core::m_gl;
    const uint32_t* batch = MeshBatcher::Instance() != nullptr ? MeshBatcher::Instance()->stats : nullptr;
    // Gives 0 for every counter when there is no batcher, so the line is printed either way.
    auto batchStat = [&](int k) { return batch != nullptr ? static_cast<int>(batch[k]) : 0; };
    grdInfoPrint("Batcher - shaders(%d), passes(%d), mats(%d), trigroups(%d), applies(%d), appliesAvoided(%d)",
                 batchStat(0), batchStat(1), batchStat(2), batchStat(3), batchStat(4), batchStat(5));
    int vertices = 0, polygons = 0;
    Geometry::getStats(&vertices, &polygons);
    auto stat = [&](int k) { return gl != nullptr ? gl->getStat(k) : 0; };
    grdInfoPrint("texChanges=%d;verts=%d,polys=%d;VACalls=%d,VAIndices=%d;primCalls=%d, primVerts=%d", stat(0), vertices,
                 polygons, stat(3), stat(4), stat(1), stat(2));
    const RenderTextureManager* textures = RenderTextureManager::m_instance;
    const int switches =
        textures != nullptr ? static_cast<int>(textures->appliedCount() + textures->unappliedCount()) : 0;
    const GrdRenderCounts& counts = grdRenderCounts();
    grdInfoPrint("%i context switches. %i/%iships Batched. %i shadows", switches, counts.shipsBatched,
                 counts.shipsBatched + counts.shipsDirect, counts.shadows);

    // Two separate windows. This first one sums the rendering time itself, so it closes after a
    // second of rendering, not of elapsed time. At 20 ms a frame, 50 frames reach exactly 1000,
    // which is not above the limit; the 51st makes 1020, and 1020 / 51 gives an average of 20 ms.
    RenderPageTimes& t = gRenderTimes;
    t.summed += getRenderMS(false);
    ++t.summedFrames;
    if (t.summed > 1000.0f) {
        t.average = t.summed / static_cast<float>(t.summedFrames);
        t.summed = 0.0f;
        t.summedFrames = 0;
    }
    // The second window measures the time between calls of this page. With calls 100 ms apart, a
    // window following a reset closes at its 11th call with 1100 ms, giving 11 * 1000 / 1100 = 10
    // fps. Time during which the page is switched off counts as one long interval at the next
    // call.
    const double now = gDebugClock();
    if (t.lastCall >= 0.0)
        t.sinceReset += now - t.lastCall;
    t.lastCall = now;
    ++t.callsSinceReset;
    if (t.sinceReset > 1000.0) {
        t.overall = static_cast<float>(t.callsSinceReset * 1000.0 / t.sinceReset);
        t.sinceReset = 0.0;
        t.callsSinceReset = 0;
    }
    // Until the first window closes the average is 0; the test avoids dividing by it and shows
    // 1000 fps instead. The Universe figure is a constant 0.
    grdInfoPrint("Rendering = %3.2fms/%3.2ffps, Universe = %3.2ffps, Overall fps = %3.2f", static_cast<double>(t.average),
                 t.average > 0.0f ? 1000.0 / static_cast<double>(t.average) : 1000.0, 0.0, static_cast<double>(t.overall));

    PixelFormatDescriptor format{};
    if (gl != nullptr)
        gl->getPixelFormat(&format);
    grdInfoPrint("c%d d%d s%d a%d", format.colourBits, format.depthBits, format.stencilBits, format.alphaBits);
    grdInfoPrint("%s", counts.lockMode == 0 ? "none" : counts.lockMode == 1 ? "arrange" : "compile");
    // Turns a missing string into an empty one, because a null pointer must not reach "%s".
    auto text = [&](IdentifierString which) {
        const char* value = gl != nullptr ? gl->getString(which) : nullptr;
        return value != nullptr ? value : "";
    };
    // Yellow for the next line only; white is put back for whatever prints next.
    gDebugColour = vector4(1.0f, 1.0f, 0.0f, 1.0f);
    grdInfoPrint("%s %s %s", text(vendorString), text(versionString), text(rendererString));
    gDebugColour = kDebugWhite;
}
void PageViewer()
{
    if (g_pViewer == nullptr)
        return;
    uint32_t added = 0, removed = 0;
    g_pViewer->getUpdateStats(&added, &removed);
    grdInfoPrint("%d added, %d removed from RenderList\n", static_cast<int>(added), static_cast<int>(removed));
}
void PageUI()
{
    float total = 0.0f;
    for (const UIDirectRenderer::StatEntry& entry : UIDirectRenderer::GetStat()) {
        grdInfoPrint("  %s, count = %d, time = %.2fms", entry.name.c_str(), static_cast<int>(entry.count),
                     static_cast<double>(entry.time));
        total += entry.time;
    }
    grdInfoPrint("  total UI time = %.2fms", static_cast<double>(total));
}
void PageNURBS()
{
    if (grdNURBSStat == nullptr)
        return;
    // %g keeps six significant digits, so a large counter is rounded: 1234567 prints as
    // 1.23457e+06.
    grdInfoPrint("  evals = %g, lens = %g, derivs = %g, arclenIterations = %g", static_cast<double>(grdNURBSStat(0)),
                 static_cast<double>(grdNURBSStat(1)), static_cast<double>(grdNURBSStat(2)),
                 static_cast<double>(grdNURBSStat(3)));
}
void PageFX()
{
    FXManager::Stats stats{};
    if (const FXManager* effects = FXManager::Instance())
        effects->StatsGet(stats);
    grdInfoPrint("  cullPass(%g), cullFail(%g), objectCount(%d), renderCount(%d), distCull(%d), shaderApply(%d)",
                 static_cast<double>(CullFX::GetStat(0)), static_cast<double>(CullFX::GetStat(1)),
                 static_cast<int>(stats.live), static_cast<int>(stats.rendered), static_cast<int>(stats.distCull),
                 static_cast<int>(stats.shaderApply));
}
void PageAutoLOD()
{
    char text[1024] = {};
    AutoLOD::Pass().GetDebugString(text, sizeof text);
    grdInfoPrint("%s", text);
}

// The order here is the order on screen. Loops stop at the first entry whose function is null, so
// a new page goes before the last entry and needs a function. "extensions" and "help" must stay,
// since grdInfoEnable uses their entries without checking that they were found.
GrdInfo gDebugPages[] = {
    {"render", false, PageRender},     {"collision", false, PrintNothing}, {"net", false, PrintNothing},
    {"particle", false, PrintNothing}, {"trails", false, PageTrails},      {"physics", false, PagePhysics},
    {"viewer", false, PageViewer},     {"selection", false, PrintNothing}, {"ui", false, PageUI},
    {"nurbs", false, PageNURBS},       {"fx", false, PageFX},              {"autolod", false, PageAutoLOD},
    {"help", false, PrintNothing},     {"extensions", false, PageExtensions}, {nullptr, false, nullptr},
};

}  // namespace

GrdInfo* grdInfoTable() { return gDebugPages; }

GrdRenderCounts& grdRenderCounts()
{
    // Made at the first call, so code that runs during static initialisation can use it as well.
    // Nothing here clears the counts between frames.
    static GrdRenderCounts counts;
    return counts;
}

void grdSetClock(GrdClock clock)
{
    gDebugClock = clock != nullptr ? clock : SteadyMilliseconds;
    // Two clocks need not share a starting point, so a last call time kept from the old one would
    // give a meaningless first interval.
    gRenderTimes = RenderPageTimes();
}

GrdInfo* grdFindInfo(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (GrdInfo* page = gDebugPages; page->page != nullptr; ++page)
        if (DebugSameName(page->name, name))
            return page;
    return nullptr;
}

bool grdInfoEnable(const char* name, bool on)
{
    if (name != nullptr) {
        GrdInfo* page = grdFindInfo(name);
        if (page == nullptr)
            return false;
        page->enabled = on;
        return true;
    }
    for (GrdInfo* page = gDebugPages; page->page != nullptr; ++page)
        page->enabled = on;
    // Switching everything on also turns these two off if they had been enabled by name before.
    if (on) {
        grdFindInfo("extensions")->enabled = false;
        grdFindInfo("help")->enabled = false;
    }
    return true;
}

void grdSetPrintSink(GrdPrintSink sink) { gDebugSink = sink != nullptr ? sink : DebugFontPrint; }

void grdInfoPrint(const char* format, ...)
{
    char text[kDebugMaxPrint + 1];
    va_list args;
    va_start(args, format);
    // Cuts longer text at 511 characters and always terminates it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (FontSystem* font = FontSystem::instance()) {
        font->setDropShadow(true);
        font->setShadowColour(kDebugShadow);
    }
    // Called even without a font system, so a replacement sink receives the lines regardless.
    gDebugSink(0.0f, gDebugLine, gDebugColour, text);
    // Smaller y is lower on the screen, so subtracting moves down.
    gDebugLine -= gDebugLineHeight;
}

void renderInfoOverlay()
{
    FontSystem* font = FontSystem::instance();
    if (Core::m_gl != nullptr)
        Core::m_gl->setTextureUnitMode(1281);
    if (font != nullptr) {
        // Opened before the font settings below are changed and closed after the last page.
        font->stateSaver(true);
        font->setColour(kDebugWhite);
        font->setJustification(FontSystem::Left);
        font->setDropShadow(true);
        // 0.001953125 is 1/512; the negative y places the shadow below the text.
        font->setDropShadowOffset(0.001953125f, -0.001953125f);
        font->resetStatCount();
    }
    // With a font height of 0.05 the step is 0.0405, so lines fall at 0.2, 0.1595, 0.119 and so
    // on. Without a font the step is 0 and every line gets y 0.2.
    gDebugLineHeight = (font != nullptr ? font->getFontHeight() : 0.0f) * 0.81f;
    gDebugLine = 0.2f;
    gDebugColour = kDebugWhite;
    for (GrdInfo* page = gDebugPages; page->page != nullptr; ++page) {
        if (!page->enabled)
            continue;
        page->page();
        // The name comes after the page's lines and appears even if the page printed nothing.
        // White is restored so that the next page starts with it.
        gDebugColour = kDebugGreen;
        grdInfoPrint("***%s***", page->name);
        gDebugColour = kDebugWhite;
    }
    if (font != nullptr)
        font->stateSaver(false);
    // Runs on each overlay call, whether or not a page is enabled.
    renderStatMonitor();
}

void renderStatMonitor()
{
    if (StatMonitor* monitor = gameRenderGetStatMonitor())
        monitor->logValue(0, g_taskFps);
}

void renderAxis(vector3 position, float length)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    const vector4 colours[3] = {vector4(1.0f, 0.0f, 0.0f, 1.0f), vector4(0.0f, 1.0f, 0.0f, 1.0f),
                                vector4(0.0f, 0.0f, 1.0f, 1.0f)};
    // From (1, 2, 3) with length 10, the pass for axis 1 draws a green line to (1, 12, 3).
    for (int axis = 0; axis < 3; ++axis) {
        vector3 end = position;
        end[axis] += length;
        // Values 0 to 2 hold the position, 3 is set to 1 and 8 to 11 hold the colour; the rest
        // stay zero. The flags given to renderPrimitive must name just the parts filled here.
        FatVertex line[2] = {};
        for (int v = 0; v < 2; ++v) {
            const vector3& p = v == 0 ? position : end;
            for (int k = 0; k < 3; ++k)
                line[v].values[k] = p[k];
            line[v].values[3] = 1.0f;
            for (int k = 0; k < 4; ++k)
                line[v].values[8 + k] = colours[axis][k];
        }
        // Position and colour.
        gl->renderPrimitive(linePrim, 2, line, 0x1 | 0x4);
    }
}

void glSphere(float radius, int slices, int stacks, const vector3& centre)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || radius < 0.0f || slices < 2 || stacks < 1)
        return;
    slices = slices > kDebugSphereSteps ? kDebugSphereSteps : slices;
    stacks = stacks > kDebugSphereSteps ? kDebugSphereSteps : stacks;
    const float pi = 3.14159265f;
    for (int i = 0; i < stacks; ++i) {
        // The stacks split the angle from -90 to +90 degrees. With 8 stacks, the first strip runs
        // from -90 to -67.5 and the last ends at +90.
        const float a0 = pi * static_cast<float>(i) / static_cast<float>(stacks) - pi * 0.5f;
        const float a1 = pi * static_cast<float>(i + 1) / static_cast<float>(stacks) - pi * 0.5f;
        gl->rawPrimitive(true, quadStripPrim);
        // Runs one step past the last slice so that the strip meets its own start at a full turn:
        // 14 slices give 15 pairs, or 30 vertices.
        for (int j = 0; j <= slices; ++j) {
            const float b = 2.0f * pi * static_cast<float>(j) / static_cast<float>(slices);
            // The upper edge comes first in each pair. Swapping the two would reverse the winding,
            // which matters because renderNiceSphere draws with face culling on.
            for (float a : {a1, a0}) {
                // A unit vector with y as the polar axis, used both as the normal and, scaled by
                // the radius, as the offset from the centre. The normal goes first because a
                // vertex takes the normal current when it is sent.
                const vector3 n(fmCos(a) * fmCos(b), fmSin(a), fmCos(a) * fmSin(b));
                gl->rawNormalv(n);
                gl->rawVertexv(centre + n * radius);
            }
        }
        gl->rawPrimitive(false, quadStripPrim);
    }
}

void renderBox(const vector3& min, const vector3& max)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    // Corners 0 to 3 go round the min.z face, and 4 to 7 follow the same round at max.z.
    const vector3 c[8] = {vector3(min.x, min.y, min.z), vector3(max.x, min.y, min.z), vector3(max.x, max.y, min.z),
                          vector3(min.x, max.y, min.z), vector3(min.x, min.y, max.z), vector3(max.x, min.y, max.z),
                          vector3(max.x, max.y, max.z), vector3(min.x, max.y, max.z)};
    // The faces in order are min z, max z, min y, max y, min x and max x. With min below max on
    // each axis, all are wound the same way, anticlockwise seen from outside in right-handed axes;
    // keep that when editing the indices.
    static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    gl->rawPrimitive(true, quadPrim);
    for (const auto& face : kFaces)
        for (int v : face)
            gl->rawVertexv(c[v]);
    gl->rawPrimitive(false, quadPrim);
}

namespace {

// What a translucent debug shape changes, given back when it ends.
class DebugNiceState {
public:
    explicit DebugNiceState(rndTable& gl, bool sphere) : m_gl(gl), m_sphere(sphere)
    {
        // Only the sphere sets these four. A box is drawn with whatever texturing, lighting,
        // culling and depth test the caller left on.
        if (m_sphere) {
            m_texture = gl.setCap(kDebugTexture2D, false);
            m_lighting = gl.setCap(kDebugLighting, false);
            m_cull = gl.setCap(kDebugCull, true);
            m_depth = gl.setCap(kDebugDepthTest, false);
        }
        m_blend = gl.setCap(kDebugBlend, true);
        m_src = gl.getSrcBlend();
        m_dst = gl.getDestBlend();
        // Fill and vertex colour are not changed here, but the shape functions change them
        // afterwards, so they are saved now. Every reading has to come before the first change to
        // the same setting.
        m_fill = gl.getPolyFill();
        m_colour = gl.getVertexColour();
        gl.setSrcBlend(772);
        gl.setDestBlend(773);
    }
    // Runs on leaving the shape function, after both passes. It restores only what the constructor
    // saved, so the sphere flag guards the same four settings.
    ~DebugNiceState()
    {
        m_gl.setVertexColour(m_colour);
        m_gl.setPolyFill(m_fill);
        m_gl.setSrcBlend(m_src);
        m_gl.setDestBlend(m_dst);
        m_gl.setCap(kDebugBlend, m_blend);
        if (m_sphere) {
            m_gl.setCap(kDebugDepthTest, m_depth);
            m_gl.setCap(kDebugCull, m_cull);
            m_gl.setCap(kDebugLighting, m_lighting);
            m_gl.setCap(kDebugTexture2D, m_texture);
        }
    }

private:
    // A reference, so the table must outlive this object; it is meant to live on the stack within
    // one draw call.
    rndTable& m_gl;
    bool m_sphere;
    bool m_texture = false, m_lighting = false, m_cull = false, m_depth = false, m_blend = false;
    unsigned int m_src = 0, m_dst = 0, m_fill = 0;
    vector4 m_colour;
};

}  // namespace

void renderNiceSphere(const vector3& centre, float radius, const vector4& colour)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    // Must be made before the first setting is changed and stay in scope through both passes.
    DebugNiceState state(*gl, true);
    // The colour's own alpha is ignored: the solid pass uses 0.23 and the outline 0.7.
    gl->setVertexColour(vector4(colour.x, colour.y, colour.z, 0.23f));
    glSphere(radius, 14, 8, centre);
    gl->setPolyFill(2304);
    gl->setVertexColour(vector4(colour.x, colour.y, colour.z, 0.7f));
    glSphere(radius, 14, 8, centre);
}

void renderNiceAABB(const vector3& min, const vector3& max, const vector4& colour)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    DebugNiceState state(*gl, false);
    gl->setVertexColour(vector4(colour.x, colour.y, colour.z, 0.1f));
    renderBox(min, max);
    gl->setPolyFill(2304);
    gl->setVertexColour(vector4(colour.x, colour.y, colour.z, 0.7f));
    renderBox(min, max);
}

void renderDebugAxis(const Ent*)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    const bool texture = gl->setCap(kDebugTexture2D, false);
    const bool lighting = gl->setCap(kDebugLighting, false);
    const bool depth = gl->setCap(kDebugDepthTest, false);
    const bool cull = gl->setCap(kDebugCull, true);
    // Drawn from the local origin, so the axis appears at the object only if the caller has
    // already made its transform current.
    renderAxis(vector3(0.0f, 0.0f, 0.0f), 100.0f);
    gl->setCap(kDebugCull, cull);
    gl->setCap(kDebugDepthTest, depth);
    gl->setCap(kDebugLighting, lighting);
    gl->setCap(kDebugTexture2D, texture);
}

void renderSubSystemDebug(const SubSystem* subsystem)
{
    // The test for a created MainUI must precede the MainUI::i() call below.
    if (subsystem == nullptr || !gameRenderShipDebugShown() || !MainUI::isCreated())
        return;
    const Ship* ship = subsystem->getShip();
    if (ship != nullptr && MainUI::i()->selector().getSelected().has(ship))
        renderDebugAxis(subsystem);
}

void renderLevelVolumes()
{
    if (universe == nullptr)
        return;
    // The alpha given here has no effect, since both shape functions replace it with their own.
    const vector4 colour(0.0f, 0.1f, 0.9f, 0.23f);
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Volume)) {
        const Volume* volume = static_cast<const Volume*>(ent);
        // The reported type decides which class the volume is cast to, so it must match the
        // object's real class; the casts are not checked at run time.
        switch (volume->getVolumeType()) {
        case QV2_VT_Sphere:
            renderNiceSphere(volume->getPosition(), static_cast<const Sphere*>(volume)->m_radius, colour);
            break;
        case QV2_VT_AxisAlignBox: {
            const AxisAlignBox* box = static_cast<const AxisAlignBox*>(volume);
            // The stored corners are passed on as they are; unlike the sphere and the point, the
            // box does not use the volume's position.
            renderNiceAABB(vector3(box->m_x0, box->m_y0, box->m_z0), vector3(box->m_x1, box->m_y1, box->m_z1),
                           colour);
            break;
        }
        case QV2_VT_Point:
            // renderAxis changes no settings, so these lines are drawn with whatever the caller
            // left on.
            renderAxis(volume->getPosition(), 1500.0f);
            break;
        default:
            break;
        }
    }
}
