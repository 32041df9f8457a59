// Programs, surfaces and drawing on a real device: the 2D batches through "ui_flat" (a reference
// image), sub-view batches, streaming writes, programs' compile and link failures with their
// traces, their declarations as GL holds them, uploads only on change, reloads, surfaces' protected
// states and values that reach the bound layer at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgram.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTexture.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/TestSupport.h"

namespace {

using FrameKit::Frame;
using FrameKit::PixelProjection;
using FrameKit::Rect;
using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// Textures, uniforms and globals are looked up by identifier rather than by string, so the tests
// turn names into identifiers here.
uint32_t Id(const char* name) { return GFX_identGenStr(name, false); }

// Each test makes its own window, and most write their scripts before it and load them by name
// afterwards, so no test depends on what another one loaded.
class GLDraw : public FrameKit::ShaderFixture {
protected:
    // Runs before a test body, so these settings are in place by the time the test makes its
    // window. CFG_Flip starts at 0 and is the setting that the reload test later turns to 1.
    void SetUp() override
    {
        // The base fixture goes first because the configuration written next builds on what it has
        // set up.
        FrameKit::ShaderFixture::SetUp();
        // The window draws straight: no multisampling, no interface layer.
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

using RenderKit::Value;

// Fills four batches of different kinds in one frame, two of triangles, one of lines and one of
// points, and compares the whole window with a stored image. Changing a coordinate, a colour or
// the order of the batches therefore calls for a new reference image.
TEST_F(GLDraw, BatchesThroughTheFlatInterfaceSurface)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    // Locals are destroyed in reverse order, so the error check declared after the window goes
    // away before the window does. The other tests keep the same order.
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    // A second instance of the same surface: its texture can be replaced below while the first
    // instance goes on showing its own.
    const dynHandle checker = FrameKit::FlatInstance();
    ASSERT_TRUE(flat.isValid());
    // The second instance shows "default_fail" (its fallback stays white).
    const dynHandle fail = GFX_textureGetNamed(Id("default_fail"));
    // Nearest sampling takes one texel per pixel, so no blend between texels can round differently
    // and disturb the image comparison.
    GFX_texHandleSetFilters(fail, TFILT_Nearest, TFILT_Nearest);
    // A texture value carries two handles, the texture wanted and a fallback. The first one is
    // bound when it is valid.
    Value diffuse("diffuse", fail, GFX_textureGetNamed(Id("default_white")));
    GFX_surfInstanceSetData(checker, &diffuse.set);

    Frame frame;
    frame.clear = vector4(0.1f, 0.1f, 0.2f, 1.0f);
    // The drawing is a callback that Run calls in the middle of the frame. It captures locals by
    // reference, so Run has to be called while they are still in scope, as it is below.
    frame.ui = [&] {
        PixelProjection();
        // Both rectangles and the triangle go into one batch. The rectangles overlap at x 64 to
        // 112 and y 48 to 80, and the second has alpha 0.5, so their order matters there.
        GFX_batchGeoStart(BATCH_Triangles, flat);
        Rect(16, 16, 112, 80, vector4(1.0f, 0.5f, 0.0f, 1.0f));
        Rect(64, 48, 160, 112, vector4(0.0f, 0.5f, 1.0f, 0.5f));
        // One triangle with a colour per corner.
        FrameKit::Triangle({{176, 16}, {240, 16}, {208, 96}},
                           {vector4(1, 0, 0, 1), vector4(0, 1, 0, 1), vector4(0, 0, 1, 1)});
        GFX_batchGeoEnd(BATCH_Triangles);

        // This quad is written by hand instead of through Rect, to exercise reserving and claiming
        // with indices and with texture coordinates that span the whole texture.
        GFX_batchGeoStart(BATCH_Triangles2, checker);
        unsigned short* quadIndices = nullptr;
        // Reserve hands out room for 4 vertices and 6 indices, to be filled in place. The vertices
        // become part of the batch with the Claim below, so the writing has to come between the
        // two calls.
        batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles2, 4, 6, &quadIndices);
        FrameKit::Vertex(v[0], 16, 120, vector4(1, 1, 1, 1), 0, 0);
        FrameKit::Vertex(v[1], 80, 120, vector4(1, 1, 1, 1), 1, 0);
        FrameKit::Vertex(v[2], 80, 184, vector4(1, 1, 1, 1), 1, 1);
        FrameKit::Vertex(v[3], 16, 184, vector4(1, 1, 1, 1), 0, 1);
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal from vertex 0 to vertex 2. Indices
        // count from the start of the reservation, not from the start of the batch.
        const unsigned short quad[6] = {0, 1, 2, 0, 2, 3};
        std::copy(quad, quad + 6, quadIndices);
        GFX_batchGeoClaim(BATCH_Triangles2, 4, 6);
        GFX_batchGeoEnd(BATCH_Triangles2);

        GFX_batchGeoStart(BATCH_Lines, flat);
        for (int i = 0; i < 8; ++i) {
            unsigned short* lineIndices = nullptr;
            batchVertex* l = GFX_batchGeoReserve(BATCH_Lines, 2, 2, &lineIndices);
            FrameKit::Vertex(l[0], 104.5f, 130.5f + 7.0f * i, vector4(1, 1, 1, 1));
            FrameKit::Vertex(l[1], 240.5f, 130.5f + 7.0f * i + 3.0f * i, vector4(1, 1, 0.25f * (i % 4), 1));
            lineIndices[0] = 0, lineIndices[1] = 1;
            GFX_batchGeoClaim(BATCH_Lines, 2, 2);
        }
        GFX_batchGeoEnd(BATCH_Lines);

        GFX_batchGeoStart(BATCH_Points, flat);
        // Points are drawn without indices, so none are reserved and no index pointer is passed.
        // The 16 points go from x 100.5 to 160.5 in steps of 4.
        batchVertex* p = GFX_batchGeoReserve(BATCH_Points, 16, 0, nullptr);
        for (int i = 0; i < 16; ++i)
            FrameKit::Vertex(p[i], 100.5f + 4.0f * i, 180.5f, vector4(0, 1, 0, 1));
        GFX_batchGeoClaim(BATCH_Points, 16, 0);
        GFX_batchGeoEnd(BATCH_Points);
    };
    frame.Run();
    // The comparison returns a description of the difference, and an empty string when the images
    // match.
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("ui_batches.png"));
    EXPECT_TRUE(differs.empty()) << differs;
}

// With two facets side by side, one batch marked for automatic sub-views must be drawn once in
// each, with that facet's viewport, projection and camera. Pixels on both sides of the window show
// which matrices were used.
TEST_F(GLDraw, SubViewBatchesDrawOncePerSceneSubViewWithItsMatrices)
{
    // The facet count has to be on the command line before the window is made. It is removed
    // straight afterwards, ahead of the first assertion, so that a failure cannot leave it there
    // for later tests.
    CmdLine::Add("facetCount", "2");
    GLWindow window;
    CmdLine::Remove("facetCount");
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // Applying the mask returns how many sub-views match it. The positions 0 and 1 used below
    // count within that selection and are turned into global indices before a matrix is set.
    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 2);
    // Each facet's projection maps the unit square onto it; the second facet's camera moves the
    // geometry up by a quarter.
    for (int position = 0; position < 2; ++position) {
        const int g = GFX_subviewsGetGlobalIndex(position);
        matrix4 projection = matrix4::ident;
        // Scales by 2 and shifts by -1, so 0 to 1 becomes -1 to 1. The rectangle's x of 0.25 to
        // 0.75 becomes -0.5 to 0.5, which is pixels 32 to 96 of a facet 128 pixels wide.
        projection.m[0] = 2.0f, projection.m[5] = 2.0f, projection.m[12] = -1.0f, projection.m[13] = -1.0f;
        GFX_subviewsSetMatrix(g, MATRIX_Projection, projection);
        matrix4 camera = matrix4::ident;
        // Element 13 is the y translation. In the second facet the rectangle's y of 0.25 to 0.5
        // becomes 0.5 to 0.75, which is pixels 96 to 144 of a window 192 high.
        camera.m[13] = position == 1 ? 0.25f : 0.0f;
        GFX_subviewsSetMatrix(g, MATRIX_Camera, camera);
    }
    const dynHandle flat = FrameKit::FlatInstance();
    Frame frame;
    frame.ui = [&] {
        // Set on purpose although the batch must not use it: under a pixel projection a rectangle
        // half a unit wide would cover less than one pixel, and the lit probes would fail.
        PixelProjection();
        GFX_batchGeoStart(BATCH_Triangles, flat);
        // Called between start and end of the batch, before its geometry is added. From here on
        // the batch is drawn per sub-view instead of once with the current matrices.
        GFX_batchGeoAutoSubviews(BATCH_Triangles, true, 3);
        Rect(0.25f, 0.25f, 0.75f, 0.5f, vector4(1, 1, 1, 1));
        GFX_batchGeoEnd(BATCH_Triangles);
        // Checked right after the batch ends and still inside the frame, because later drawing in
        // the same frame relies on the viewport and the matrix stacks being as they were.
        displayRect viewport{};
        GFX_displayGetViewport(&viewport);
        EXPECT_EQ(viewport, gG3WS.device) << "the viewport goes back to the device";
        EXPECT_EQ(matrixGetDepth(MATRIX_Projection), 0) << "the pushed stacks are popped";
        EXPECT_EQ(matrixGetDepth(MATRIX_ModelView), 0);
    };
    frame.Run();
    const std::vector<uint8_t> pixels = window.ReadPixels();
    const int w = window.width();
    // The left facet (0..127) shows the rectangle at y 48..95, the right one (128..255) at 96..143.
    struct Probe {
        int x, y;
        bool lit;
    };
    // The pair at y 60 and y 120 swaps between the facets, which shows the camera. The probes at x
    // 20 and x 250 lie beside the rectangle, whose pixels are 32 to 95 on the left and 160 to 223
    // on the right.
    const Probe probes[] = {{64, 60, true},  {64, 120, false}, {192, 60, false}, {192, 120, true},
                            {20, 60, false}, {160, 120, true}, {250, 120, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(FrameKit::Pixel(pixels, w, p.x, p.y)[0] == 255, p.lit) << p.x << ", " << p.y;
}

// Records the ranges a streaming write maps.
struct MappedRange {
    GLintptr offset;
    GLsizeiptr size;
    // Kept as passed in, since the flags tell whether a write was appended without waiting or
    // replaced the whole buffer.
    GLbitfield access;
};
// Global because the GL entry point is a plain function pointer: its replacement cannot capture a
// local.
std::vector<MappedRange> gMapped;
// Has to be set before the recording function is installed, which calls through it.
void* (*gRealMap)(GLenum, GLintptr, GLsizeiptr, GLbitfield) = nullptr;
// Notes the request and passes it on unchanged, so the streaming code still gets real memory to
// write to.
void* GLAPIENTRY RecordingMap(GLenum target, GLintptr offset, GLsizeiptr size, GLbitfield access)
{
    gMapped.push_back({offset, size, access});
    return gRealMap(target, offset, size, access);
}

// Replaces the buffer mapping entry point by a recorder and draws with two programs in turn, to
// see at which offsets and with which flags their vertices are written.
TEST_F(GLDraw, StreamingWritesAppendUnsynchronisedInEachProgramsOwnRing)
{
    // The 1 at the end of the input line asks for a ring of one array, so successive draws with
    // this program land in the same buffer and their offsets can be compared.
    Write("shaders/gl_prog/one.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\n"
                                      "input pos rgba uv0 1\nmatrix projection u_projection\n");
    Write("shaders/gl_prog/other.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\n"
                                        "input pos rgba uv0 1\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    progRes* one = GFX_progGet(GFX_progLoad("one", false));
    progRes* other = GFX_progGet(GFX_progLoad("other", false));
    ASSERT_TRUE(one->loaded && other->loaded);
    ASSERT_EQ(one->rawRing.objects.size(), 1u);
    EXPECT_NE(one->rawRing.objects[0], other->rawRing.objects[0]) << "a ring per program";
    // Only the amount of data matters here: 100 vertices of 40 bytes make 4000 bytes per draw.
    std::vector<batchVertex> vertices(100);
    gRealMap = gGL.MapBufferRange;
    gGL.MapBufferRange = RecordingMap;
    gMapped.clear();
    // "other" draws between two draws of "one". If the two programs shared a ring, its write would
    // land at 4000 instead of 0.
    for (progRes* program : {one, other, one, one}) {
        gG3WS.SelectProgram(program);
        GFX_drawDynamicRaw(PRIM_Points, &vertices[0].pos[0], 100, nullptr, 0, kBatchRawBits);
    }
    // The real function goes back before the next assertion, because a failing ASSERT returns from
    // the test and would leave the recorder installed.
    gGL.MapBufferRange = gRealMap;
    gG3WS.SelectProgram(nullptr);
    ASSERT_EQ(gMapped.size(), 4u);
    // 100 vertices of 40 bytes: 12000 bytes made; "one" writes at 0, 4000, then 8000 + 4000 is not
    // below 12000: at 0 over the invalidated buffer. "other" writes at 0 of its own.
    const GLintptr offsets[4] = {0, 0, 4000, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gMapped[i].offset, offsets[i]) << i;
        EXPECT_EQ(gMapped[i].size, 4000) << i;
        // With this flag GL takes over only the ranges that are flushed explicitly, so the writer
        // has to flush what it wrote before unmapping.
        EXPECT_NE(gMapped[i].access & GL_MAP_FLUSH_EXPLICIT_BIT, 0u) << i;
    }
    EXPECT_NE(gMapped[2].access & GL_MAP_UNSYNCHRONIZED_BIT, 0u) << "behind the previous write, no wait";
    EXPECT_NE(gMapped[3].access & GL_MAP_INVALIDATE_BUFFER_BIT, 0u);
    // Wrapping round reuses the buffer at its size: the third write of "one" has not made it grow.
    EXPECT_EQ(one->rawRing.objects[0]->stream.capacity, 12000);
}

// Each script has a fault at a different stage: one of the three shaders, the link, a missing
// source, or declarations that do not match the shaders. A table gives the trace expected and
// whether the program counts as loaded.
TEST_F(GLDraw, ProgramsFailingToCompileOrLinkAreReportedAndNotLoaded)
{
    Write("shaders/gl_prog/bad_vert.prog", "add vert_text #version 330 core\nadd vert_text void main() { nonsense; }\n"
                                           "add frag_script ui_flat.frag\ncompile\ninput pos\n");
    Write("shaders/gl_prog/bad_frag.prog", "add vert_script ui.vert\nadd frag_text #version 330 core\n"
                                           "add frag_text out vec4 c; void main() { c = undefined; }\ncompile\n");
    Write("shaders/gl_prog/bad_geo.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\n"
                                          "add geo_text #version 330 core\nadd geo_text void main() { x; }\ncompile\n");
    // Compiles, but a program needs a main function.
    Write("shaders/gl_prog/bad_link.prog", "add vert_script ui.vert\nadd frag_text #version 330 core\n"
                                           "add frag_text out vec4 c; void helper() { c = vec4(1.0); }\ncompile\n");
    Write("shaders/gl_prog/no_vert.prog", "add frag_script ui_flat.frag\ncompile\n");
    Write("shaders/gl_prog/missing_file.prog", "add vert_script nowhere.vert\nadd frag_script ui_flat.frag\ncompile\n");
    // Valid without a geometry shader, which is optional. It is the case that must load without
    // leaving a trace.
    Write("shaders/gl_prog/no_geo.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\n"
                                         "input pos rgba uv0\nmatrix projection u_projection\n"
                                         "matrix modelview u_modelview\nlocal tex u_diffuse 0\n");
    // Links, and binds nothing its shaders use: it would draw nothing, and is named.
    Write("shaders/gl_prog/no_binds.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\n"
                                           "input pos rg\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    RenderKit::Traces().clear();
    struct Case {
        const char* name;
        // Text that exactly one trace must contain, or null when loading must leave no trace at
        // all.
        const char* trace;
        bool loaded;
    };
    const Case cases[] = {
        {"bad_vert", "bad_vert - VERT", false}, {"bad_frag", "bad_frag - FRAG", false},
        {"bad_geo", "bad_geo - GEO", false},    {"bad_link", "bad_link - PROG", false},
        {"no_vert", "data:shaders\\gl_prog\\no_vert.prog builds nothing: it has no vertex shader source", false},
        {"missing_file", "data:shaders\\gl_prog\\nowhere.vert", false},
        {"no_geo", nullptr, true},
        {"no_binds",
         "data:shaders\\gl_prog\\no_binds.prog gives its shaders nothing for: input rgba, input uv0, u_projection, "
         "u_modelview, u_diffuse",
         true},
    };
    for (const Case& c : cases) {
        RenderKit::Traces().clear();
        // A failing load still returns a handle to a program record. The failure shows in its
        // loaded flag and in its GL name, which stays 0.
        progRes* program = GFX_progGet(GFX_progLoad(c.name, false));
        // The driver reports the compile and link errors through its debug output too.
        errors.Take();
        ASSERT_NE(program, nullptr) << c.name;
        EXPECT_EQ(program->loaded, c.loaded) << c.name;
        if (!c.loaded) {
            EXPECT_EQ(program->program, 0u) << c.name;
        }
        if (c.trace != nullptr) {
            EXPECT_EQ(RenderKit::TracesContaining(c.trace), 1) << c.name;
            // The separator " - " marks the compile and link cases, whose heading is followed by
            // the driver's log. The missing source, the missing file and the unbound inputs have
            // no such log, so their trace count is left open.
            if (std::string(c.trace).find(" - ") != std::string::npos) {
                // The info log follows as a second trace.
                ASSERT_EQ(RenderKit::Traces().size(), 2u) << c.name;
                EXPECT_FALSE(RenderKit::Traces()[1].empty()) << c.name;
            }
        } else {
            EXPECT_TRUE(RenderKit::Traces().empty()) << c.name;
        }
    }
    // A surface drawing with a program that did not link draws nothing.
    Write("shaders/gl_surf/broken.surf", "layer\nprogram bad_frag\ncull none\n");
    const dynHandle broken = GFX_surfInstanceCreate(GFX_surfLoad("broken", false));
    // Binding depends on the surface naming a program, not on that program having been built, so
    // callers may go on to its layers and have to find nothing drawn there.
    EXPECT_TRUE(GFX_surfInstanceBind(broken)) << "it names a program";
    GLCallCounter calls;
    // The usual walk over layers: passing 0 gives the first, passing a layer's number gives the
    // one after it, and -1 ends the walk.
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0)) {
        EXPECT_EQ(gG3WS.currentProgram, nullptr);
        batchVertex v[3] = {};
        GFX_drawDynamicRaw(PRIM_Triangles, &v[0].pos[0], 3, nullptr, 0, kBatchRawBits);
    }
    // Both entry points are counted because draws without indices go through DrawArrays and draws
    // with indices through DrawRangeElementsBaseVertex.
    EXPECT_EQ(calls.count("DrawArrays") + calls.count("DrawRangeElementsBaseVertex"), 0);
}

// A program that does not compile, and surfaces that cannot draw (a layer whose program is that
// one; a layer whose "program" line is misspelt), beside the flat interface surface: each fault is
// told once, naming its script (the program with its compiler's error line), however many frames
// draw with them and however often they are read again; nothing is drawn with them, no GL error
// comes of drawing with them, and every frame is the frame drawn without them.
TEST_F(GLDraw, BrokenScriptsAreToldOnceAndDrawNothing)
{
    Write("shaders/gl_prog/broken.prog", "add vert_script ui.vert\nadd frag_text #version 330 core\n"
                                         "add frag_text out vec4 c; void main() { c = undefinedColour; }\ncompile\ninput pos rgba uv0\n");
    Write("shaders/gl_surf/with_broken.surf", "local tex diffuse default_white\nlayer\nprogram broken\ncull none\n"
                                              "alias diffuse diffuse\n");
    Write("shaders/gl_surf/misspelt.surf", "local tex diffuse default_white\nlayer\nprogramme ui_flat\ncull none\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    // Cleared after the flat surface is ready and before the broken ones load, so the counts at
    // the end cover their first load, the reloads and all the drawing.
    RenderKit::Traces().clear();
    const dynHandle withBroken = GFX_surfInstanceCreate(GFX_surfLoad("with_broken", false));
    const dynHandle misspelt = GFX_surfInstanceCreate(GFX_surfLoad("misspelt", false));
    // The driver reports the compile failure through its debug output too.
    errors.Take();
    // Draws the same frame with or without the broken surfaces and returns its pixels, so that the
    // two can be compared byte for byte.
    const auto draw = [&](bool broken) {
        Frame frame;
        frame.clear = vector4(0.1f, 0.1f, 0.2f, 1.0f);
        frame.ui = [&] {
            PixelProjection();
            GFX_batchGeoStart(BATCH_Triangles, flat);
            Rect(16, 16, 112, 80, vector4(1.0f, 0.5f, 0.0f, 1.0f));
            GFX_batchGeoEnd(BATCH_Triangles);
            // The broken draws come between two good rectangles. State they left behind would
            // change the second one, and their own white area, x 48 to 208 and y 40 to 160,
            // overlaps both, so anything they drew would show.
            if (broken) {
                for (const dynHandle instance : {withBroken, misspelt}) {
                    GFX_batchGeoStart(BATCH_Triangles, instance);
                    Rect(48, 40, 208, 160, vector4(1.0f, 1.0f, 1.0f, 1.0f));
                    GFX_batchGeoEnd(BATCH_Triangles);
                    // And through the layers, as a mesh draws.
                    if (GFX_surfInstanceBind(instance)) {
                        for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0)) {
                            batchVertex v[3];
                            FrameKit::Vertex(v[0], 48, 40, vector4(1, 1, 1, 1));
                            FrameKit::Vertex(v[1], 208, 40, vector4(1, 1, 1, 1));
                            FrameKit::Vertex(v[2], 128, 160, vector4(1, 1, 1, 1));
                            GFX_drawDynamicRaw(PRIM_Triangles, &v[0].pos[0], 3, nullptr, 0, kBatchRawBits);
                        }
                    }
                }
            }
            GFX_batchGeoStart(BATCH_Triangles, flat);
            Rect(144, 112, 240, 176, vector4(0.0f, 0.5f, 1.0f, 0.5f));
            GFX_batchGeoEnd(BATCH_Triangles);
        };
        frame.Run();
        return window.ReadPixels();
    };
    const std::vector<uint8_t> without = draw(false);
    // Three rounds of drawing and reading again, plus one last draw: four loads of each script and
    // four broken frames against a single report of each fault.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(draw(true) == without) << "round " << round << ": the frame differs from the one drawn without them";
        GFX_surfLoad("with_broken", true);
        GFX_surfLoad("misspelt", true);
        GFX_progLoad("broken", true);
        // Takes what the driver reported while the program was compiled again, which is expected
        // and must not count in the check after the loop.
        errors.Take();
    }
    EXPECT_TRUE(draw(true) == without);
    EXPECT_EQ(errors.errors(), 0);
    const struct {
        const char* text;
    } reports[] = {
        {"broken - FRAG: render program data:shaders\\gl_prog\\broken.prog does not compile: "},
        {"Render surface data:shaders\\gl_surf\\with_broken.surf: layer 1 draws nothing: its program 'broken'"},
        {"Render surface data:shaders\\gl_surf\\misspelt.surf draws nothing: no layer names a program"},
        {"Render surface data:shaders\\gl_surf\\misspelt.surf: a line it cannot use is ignored: 'programme ui_flat'"},
    };
    for (const auto& report : reports)
        EXPECT_EQ(RenderKit::TracesContaining(report.text), 1) << report.text;
    // The undefined name occurs in the shader's text alone, so finding it in the trace shows that
    // the compiler's own message was carried along.
    for (const std::string& trace : RenderKit::Traces()) {
        if (trace.find("broken.prog does not compile") != std::string::npos) {
            EXPECT_NE(trace.find("undefinedColour"), std::string::npos) << "the compiler's error line: " << trace;
        }
    }
}

// Loads one program with every sort of declaration and asks GL itself what it holds. The same
// program is then reloaded, updated and finally broken, so the later parts depend on the state the
// earlier ones leave.
TEST_F(GLDraw, DeclarationsAsGLHoldsThem)
{
    Write("shaders/gl_prog/probe.prog",
          "add vert_script ui.vert\n"
          "add frag_text #version 330 core\n"
          "add frag_text uniform ivec2 counts; uniform vec4 tint; uniform sampler2D diffuse; uniform vec4 timeTable;\n"
          "add frag_text uniform float unused;\n"
          "add frag_text out vec4 c; void main() { c = tint * texture(diffuse, vec2(counts)) + timeTable; }\n"
          "compile\n"
          "input pos uv0 12\n"
          "matrix modelview u_modelview\nmatrix projection u_projection\nmatrix camera u_nothing\n"
          "global timeTable\n"
          "local int2 counts 3.9 -2.7\n"
          "local float4 tint 1 0.5\n"
          "local tex diffuse 2\n"
          "local float unused 1\n");
    // Asks for a ring of 100, far above what is granted: the check below expects 32.
    Write("shaders/gl_prog/big.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\ninput 100\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    progRes* program = GFX_progGet(GFX_progLoad("probe", false));
    ASSERT_TRUE(program->loaded);
    // 65 is 64 + 1, bit 6 for uv0 and bit 0 for pos. The vertex shader's rgba is not in the input
    // line and so not in the mask.
    EXPECT_EQ(program->attributeMask, 65u);
    // The 12 after the inputs sizes both rings, the raw one and the fat one.
    EXPECT_EQ(program->rawRing.objects.size(), 12u);
    EXPECT_EQ(program->fatRing.objects.size(), 12u);
    EXPECT_EQ(GFX_progGet(GFX_progLoad("big", false))->rawRing.objects.size(), 32u);
    EXPECT_EQ(program->matrixCount, 2) << "a uniform the program does not have is skipped";
    EXPECT_EQ(program->globals.size(), 1u) << "the manifest's \"timeTable\"";
    ASSERT_EQ(program->locals.size(), 3u) << "an unused uniform has no location";
    // A strict comparison of neighbours also rules out the same identifier appearing twice.
    for (size_t i = 1; i < program->locals.size(); ++i)
        EXPECT_LT(program->locals[i - 1]->identifier, program->locals[i]->identifier) << "sorted";
    const GLuint name = program->program;
    // The unit starts at -1, which no sampler can hold, so a query that writes nothing cannot pass
    // for a unit.
    GLint counts[2] = {}, unit = -1;
    GLfloat tint[4] = {};
    glGetUniformiv(name, glGetUniformLocation(name, "counts"), counts);
    glGetUniformfv(name, glGetUniformLocation(name, "tint"), tint);
    glGetUniformiv(name, glGetUniformLocation(name, "diffuse"), &unit);
    // Integer locals drop the fraction toward zero: 3.9 becomes 3 and -2.7 becomes -2, not -3.
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], -2);
    EXPECT_EQ(tint[0], 1.0f);
    EXPECT_EQ(tint[1], 0.5f);
    // The script gives two of the four components, and those left out are zero.
    EXPECT_EQ(tint[2], 0.0f);
    EXPECT_EQ(unit, 2);
    // For a texture local this field is the texture unit, not the uniform location GL assigned.
    // Code that reads it has to tell the two kinds apart.
    EXPECT_EQ(program->FindLocal(Id("diffuse"))->location, 2) << "a texture local keeps its unit";

    // Units the workspace does not have are not given to samplers (GL would refuse them at every
    // draw): the line is skipped and named.
    Write("shaders/gl_prog/far_units.prog",
          "add vert_script ui.vert\nadd frag_text #version 330 core\n"
          "add frag_text uniform sampler2D a; uniform sampler2D b; uniform sampler2D c; out vec4 o;\n"
          "add frag_text void main() { o = texture(a, vec2(0)) + texture(b, vec2(0)) + texture(c, vec2(0)); }\n"
          "compile\nlocal tex a 16\nlocal tex b -1\nlocal tex c 15\n");
    RenderKit::Traces().clear();
    const progRes* far = GFX_progGet(GFX_progLoad("far_units", false));
    ASSERT_TRUE(far->loaded);
    // Units run from 0 to 15 here: 16 and -1 are refused with a trace each, and 15 is the last one
    // taken. The refused lines do not keep the program from loading.
    ASSERT_EQ(far->locals.size(), 1u);
    EXPECT_EQ(far->locals[0]->location, 15);
    EXPECT_EQ(RenderKit::TracesContaining("far_units.prog': the texture"), 2);

    // Reloaded in place under its handle.
    ASSERT_EQ(GFX_progLoad("probe", true), GFX_progLoad("probe", false));
    // Still one: a reload replaces the declarations instead of adding them to the old ones. The
    // pointer taken before the reload stays usable.
    EXPECT_EQ(program->globals.size(), 1u);
    // Read again after the reload, since a program built anew may have another GL name than the
    // one queried above.
    const GLuint reloaded = program->program;

    // Matrices go up only when their revision moved.
    gG3WS.SelectProgram(program);
    GLCallCounter calls;
    program->UpdateMatrixBinds();
    EXPECT_EQ(calls.count("UniformMatrix4fv"), 2) << "never uploaded";
    calls.Reset();
    program->UpdateMatrixBinds();
    EXPECT_EQ(calls.count("UniformMatrix4fv"), 0);
    GFX_matrixSetType(MATRIX_ModelView);
    // Moves the modelview matrix alone, so of the two bound matrices one is sent and the
    // projection is not.
    GFX_matrixMultTranslate(1.0f, 2.0f, 3.0f);
    program->UpdateMatrixBinds();
    EXPECT_EQ(calls.count("UniformMatrix4fv"), 1);
    GLfloat uploaded[16] = {};
    glGetUniformfv(reloaded, glGetUniformLocation(reloaded, "u_modelview"), uploaded);
    // The translation of 1, 2, 3 sits in elements 12, 13 and 14, GL's column-major order, so the
    // matrix is sent without transposing.
    EXPECT_EQ(uploaded[12], 1.0f) << "untransposed: the translation in elements 12 to 14";
    EXPECT_EQ(uploaded[14], 3.0f);
    // Puts the modelview back to identity so that the translation does not reach what follows.
    GFX_matrixSetIdentity();
    // Globals likewise.
    calls.Reset();
    program->UpdateGlobalBinds();
    EXPECT_EQ(calls.count("Uniform4fv"), 1);
    program->UpdateGlobalBinds();
    EXPECT_EQ(calls.count("Uniform4fv"), 1);
    const float later[4] = {5, 6, 7, 8};
    // The size is in bytes: four floats of 4 bytes. Setting the data alone sends nothing, and the
    // next update of the program's globals uploads it.
    EXPECT_TRUE(GFX_globalSetDataSingle(Id("timeTable"), DT_Float, later, 16));
    program->UpdateGlobalBinds();
    EXPECT_EQ(calls.count("Uniform4fv"), 2);

    // A successful reload of the current program leaves it current and in use; a failed one none.
    EXPECT_EQ(GFX_progLoad("probe", true), GFX_progLoad("probe", false));
    EXPECT_EQ(gG3WS.currentProgram, program);
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(static_cast<GLuint>(inUse), program->program);
    // Replaces the script by one whose fragment text is no shader, while the program is still
    // current.
    Write("shaders/gl_prog/probe.prog", "add vert_script ui.vert\nadd frag_text broken\ncompile\n");
    GFX_progLoad("probe", true);
    errors.Take();
    EXPECT_FALSE(program->loaded);
    // A program that failed to reload must not stay selected, in the workspace or in GL. Otherwise
    // later draws would go on with a program that is no longer there.
    EXPECT_EQ(gG3WS.currentProgram, nullptr);
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(inUse, 0);
    EXPECT_EQ(RenderKit::TracesContaining("probe - FRAG"), 1);
}

// Follows a value from a surface instance through the layer's alias to the program's uniform,
// first when the layer is entered and then when the value is set while that layer is current.
TEST_F(GLDraw, TexturesAndValuesReachTheBoundLayer)
{
    // The program's own default tint is all zeros and the surface's is all ones, so reading 1 back
    // proves that the surface's value replaced it.
    Write("shaders/gl_prog/tinted.prog",
          "add vert_script ui.vert\nadd frag_text #version 330 core\n"
          "add frag_text uniform vec4 u_tint; uniform sampler2D u_map; out vec4 c;\n"
          "add frag_text void main() { c = u_tint * texture(u_map, vec2(0.5)); }\n"
          "compile\ninput pos rgba uv0\nlocal float4 u_tint 0 0 0 0\nlocal tex u_map 2\n");
    Write("shaders/gl_surf/tinted.surf", "local float4 tint 1 1 1 1\nlocal tex map default_white\n"
                                         "layer\nprogram tinted\nalias tint u_tint\nalias map u_map\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("tinted", false));
    progRes* program = GFX_progGet(GFX_progLoad("tinted", false));
    ASSERT_TRUE(program->loaded);
    const GLint tintAt = glGetUniformLocation(program->program, "u_tint");
    // A texture value whose first handle is invalid binds its second.
    const dynHandle grey = GFX_textureGetNamed(Id("default_grey"));
    Value map("map", kInvalidHandle, grey);
    GFX_surfInstanceSetData(instance, &map.set);
    // Binding selects the instance, and entering the layer selects the program and sends the
    // values. The checks therefore come after both calls.
    ASSERT_TRUE(GFX_surfInstanceBind(instance));
    EXPECT_EQ(GFX_surfInstanceNextLayer(0, 0), 1);
    // The alias leads from "map" to u_map, which the program declares on unit 2, so that is where
    // the texture is found.
    EXPECT_EQ(gG3WS.textureUnits[2], GFX_texHandleGet(grey));
    GLfloat tint[4] = {};
    glGetUniformfv(program->program, tintAt, tint);
    EXPECT_EQ(tint[0], 1.0f) << "the surface's default through the alias";
    // Set on the bound instance after the layer: GL has it at once.
    Value red("tint", {1.0f, 0.0f, 0.0f, 1.0f});
    // Created after the layer was entered, so the uploads made on entering are not in its count.
    GLCallCounter calls;
    GFX_surfInstanceSetData(instance, &red.set);
    glGetUniformfv(program->program, tintAt, tint);
    EXPECT_EQ(tint[1], 0.0f);
    EXPECT_EQ(calls.count("Uniform4fv"), 1);
    GFX_surfInstanceSetData(instance, &red.set);
    EXPECT_EQ(calls.count("Uniform4fv"), 1) << "an unchanged value is not sent again";
    // A first handle that is valid wins.
    const dynHandle black = GFX_textureGetNamed(Id("default_black"));
    Value blackMap("map", black, grey);
    GFX_surfInstanceSetData(instance, &blackMap.set);
    // The unit changes without entering the layer again, just as the tint did.
    EXPECT_EQ(gG3WS.textureUnits[2], GFX_texHandleGet(black));
    // The surface has one layer, so asking for the one after layer 1 ends the walk.
    EXPECT_EQ(GFX_surfInstanceNextLayer(1, 0), -1);
}

// The states listed after "protect" are saved when the surface is bound and put back when another
// takes its place. The test sets known values first, lets the layer change them and then binds a
// different surface.
TEST_F(GLDraw, ProtectedStatesComeBackWhenTheSurfaceIsLeft)
{
    Write("shaders/gl_surf/guarded.surf", "protect\ndepthWrite 0\ncull front\nlayer\nprogram ui_flat\n"
                                          "depthWrite 0\ncull back\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle guarded = GFX_surfInstanceCreate(GFX_surfLoad("guarded", false));
    const dynHandle flat = FrameKit::FlatInstance();
    contextState before;
    // The mask says which members count, so the other states are left alone by this call.
    before.mask = STATE_DepthWrite | STATE_Cull;
    before.depthWrite = 1;
    before.cull = CULL_None;
    GFX_globalSetState(&before, false);
    ASSERT_TRUE(GFX_surfInstanceBind(guarded));
    GFX_surfInstanceNextLayer(0, 0);
    EXPECT_FALSE(gG3WS.requested.depthWrite) << "the layer's state";
    EXPECT_EQ(gG3WS.requested.cull, static_cast<uint32_t>(GL_BACK));
    // The flat surface is bound but its layer is not entered, so the states read next are those
    // put back on leaving the guarded surface.
    ASSERT_TRUE(GFX_surfInstanceBind(flat));
    EXPECT_TRUE(gG3WS.requested.depthWrite) << "the value saved at bind, not the protect line's";
    EXPECT_EQ(gG3WS.requested.cull, 0u);
    GFX_surfInstanceBind(kInvalidHandle);
}

// A surface that turns polygon offset on, then a plain one that names no offset: the plain
// rectangle's depth read back is its depth drawn alone, since the offset states the first surface
// set come back as they were when it is left; the first surface's own rectangle is pulled toward
// the eye.
TEST_F(GLDraw, PolygonOffsetComesBackOffWhenTheSurfaceThatTurnedItOnIsLeft)
{
    // Both surfaces share this text and differ in the offset lines alone, so a difference in depth
    // can come from nothing else. The depth test is set to always, which keeps what is already in
    // the buffer from deciding what is written.
    const std::string layer = "local tex diffuse default_white\nlayer\nprogram ui_flat\ncull none\nfill fill\n"
                              "depthFunc always\ndepthWrite 1\nblendOps one zero\ncolorWrite 1\nalias diffuse u_diffuse\n";
    Write("shaders/gl_surf/pulled.surf", layer + "ofsDepths 0 -4000\nofsPolys 1\n");
    Write("shaders/gl_surf/depth_plain.surf", layer);
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle pulled = GFX_surfInstanceCreate(GFX_surfLoad("pulled", false));
    const dynHandle plain = GFX_surfInstanceCreate(GFX_surfLoad("depth_plain", false));
    // Draws a square of 32 pixels from the given x and y 8. The two surfaces use x 8 and x 64, so
    // their squares do not overlap.
    auto draw = [](dynHandle surface, float x0) {
        GFX_batchGeoStart(BATCH_Triangles, surface);
        Rect(x0, 8, x0 + 32, 40, vector4(1, 1, 1, 1));
        GFX_batchGeoEnd(BATCH_Triangles);
    };
    // Reads a single depth straight from the framebuffer. The points used below, (24, 24) and (80,
    // 24), are the centres of the two squares.
    auto depthAt = [](int x, int y) {
        GLfloat depth = -1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    };
    GFX_displaySetClearDepth(1.0f);
    GFX_displayClearTargets(3);
    PixelProjection();
    draw(plain, 8);
    // The plain square's depth before any offset was in play is the value to match later.
    const float alone = depthAt(24, 24);
    ASSERT_LT(alone, 1.0f) << "the plain rectangle wrote its depth";
    GFX_displayClearTargets(3);
    draw(pulled, 64);
    const float offset = depthAt(80, 24);
    // The square faces the eye, so its depth has no slope and the constant part of the offset does
    // the work. With a 24-bit depth buffer, 4000 of its smallest steps are about 0.00024, well
    // over the margin of 0.00001.
    EXPECT_LT(offset, alone - 1e-5f) << "the offset surface's rectangle is pulled toward the eye";
    draw(plain, 8);
    // Exact equality is fair here: the same vertices with the same states give the same depth.
    EXPECT_EQ(depthAt(24, 24), alone) << "the plain surface drew without the offset";
    EXPECT_FALSE(gG3WS.applied.offsetPolys);
    // Asks GL as well as the workspace's record, since the two have to agree for unchanged states
    // to be skipped correctly.
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
    // Back on the offset surface, its offset again.
    GFX_displayClearTargets(3);
    // Entering the surface again has to turn the offset back on, although it was taken off in
    // between.
    draw(pulled, 64);
    EXPECT_EQ(depthAt(80, 24), offset);
    GFX_surfInstanceBind(kInvalidHandle);
    EXPECT_FALSE(gG3WS.requested.offsetPolys) << "left for no surface: off again";
}

// The script chooses its fragment shader by a condition on CFG_Flip: green when the setting is 0,
// red when it is 1. Changing the setting between two frames must rebuild the program with no
// explicit reload.
TEST_F(GLDraw, ASettingThatFlipsAConditionReloadsTheProgram)
{
    Write("shaders/gl_prog/flip.prog",
          "add vert_script ui.vert\nadd frag_text #version 330 core\nadd frag_text out vec4 c;\n"
          "#if eq CFG_Flip 1\nadd frag_text void main() { c = vec4(1.0, 0.0, 0.0, 1.0); }\n"
          "#else\nadd frag_text void main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n#fi\ncompile\n"
          "input pos rgba uv0\nmatrix projection u_projection\nmatrix modelview u_modelview\n");
    Write("shaders/gl_surf/flip.surf", "layer\nprogram flip\ncull none\ndepthFunc always\nblendOps one zero\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flip = GFX_surfInstanceCreate(GFX_surfLoad("flip", false));
    Frame frame;
    // The same callback serves both frames, so the setting is the only thing that differs between
    // them.
    frame.ui = [&] {
        PixelProjection();
        GFX_batchGeoStart(BATCH_Triangles, flip);
        Rect(0, 0, 64, 64, vector4(1, 1, 1, 1));
        GFX_batchGeoEnd(BATCH_Triangles);
    };
    frame.Run();
    std::vector<uint8_t> pixels = window.ReadPixels();
    EXPECT_EQ(FrameKit::Pixel(pixels, window.width(), 10, 10)[1], 255) << "green";
    const progRes* program = GFX_progGet(GFX_progLoad("flip", false));
    // The program remembers that it consulted settings while its script was read, which lets a
    // change of one lead to a reload.
    EXPECT_GT(program->consulted, 0);
    HELP_Defs().setSpoolVal("CFG_Flip", 1, DEF_Base);
    frame.Run();
    pixels = window.ReadPixels();
    EXPECT_EQ(FrameKit::Pixel(pixels, window.width(), 10, 10)[0], 255) << "red after the next frame's start";
    // Without this check a yellow pixel, with red and green both at 255, would pass too.
    EXPECT_EQ(FrameKit::Pixel(pixels, window.width(), 10, 10)[1], 0);
}

// A vertex of pos and rgba only (raw bits 0x11, 32 bytes).
struct PosColour {
    // Four floats, 16 bytes. The members must stay in this order and without gaps, because the
    // array is passed as raw floats and laid out by the attribute bits alone.
    float pos[4];
    float rgba[4];
};

// Draws several vertex layouts through one array and then feeds it input that must be refused.
// Colours tell the draws apart: red and green are expected on screen, blue belongs to refused
// draws and must not appear.
TEST_F(GLDraw, DynamicDrawsDrawWhatTheyWereGivenAndNothingElse)
{
    // A ring of one array: every draw of the program reuses it, laid out anew when the bits change.
    Write("shaders/gl_prog/ring1.prog", "add vert_script ui.vert\nadd frag_script ui_flat.frag\ncompile\n"
                                        "input pos rgba uv0 1\nmatrix projection u_projection\n"
                                        "matrix modelview u_modelview\nlocal tex u_diffuse 0\n");
    Write("shaders/gl_surf/ring1.surf", "local tex diffuse default_white\nlayer\nprogram ring1\ncull none\n"
                                        "depthFunc always\ndepthWrite 0\nalias diffuse u_diffuse\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle ring = GFX_surfInstanceCreate(GFX_surfLoad("ring1", false));
    const vector4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // Starts at -1 because a failing ASSERT in the callback leaves the callback alone. If the
    // count is never taken, the check for 0 after the frame still fails.
    int drawsOfBadInput = -1;
    const unsigned short triIndices[3] = {0, 1, 2};
    batchVertex blueTri[3];
    FrameKit::Vertex(blueTri[0], 160, 8, blue);
    FrameKit::Vertex(blueTri[1], 220, 8, blue);
    FrameKit::Vertex(blueTri[2], 160, 70, blue);
    Frame frame;
    frame.clear = vector4(0.1f, 0.1f, 0.2f, 1.0f);
    frame.ui = [&] {
        PixelProjection();
        ASSERT_TRUE(GFX_surfInstanceBind(ring));
        GFX_surfInstanceNextLayer(0, 0);
        ASSERT_NE(gG3WS.currentProgram, nullptr);
        // 1. A red indexed triangle of the batch layout (3 x 40 bytes: its end, 120, is no whole
        //    vertex of 32 bytes).
        batchVertex tri[3];
        FrameKit::Vertex(tri[0], 8, 8, red);
        FrameKit::Vertex(tri[1], 40, 8, red);
        FrameKit::Vertex(tri[2], 8, 40, red);
        // The triangle fills bytes 0 to 119. For the 32-byte vertices that follow, 120 / 32 rounds
        // down to 3, and vertex 3 would begin at byte 96, inside the triangle's data.
        GFX_drawDynamicRaw(PRIM_Triangles, &tri[0].pos[0], 3, triIndices, 3, kBatchRawBits);
        // 2. A green square of six unindexed vertices of 32 bytes in the same array: drawn whole,
        //    from where its vertices were written and without the triangle's indices.
        const float square[6][2] = {{64, 8}, {128, 8}, {128, 72}, {64, 8}, {128, 72}, {64, 72}};
        PosColour quad[6];
        for (int i = 0; i < 6; ++i)
            quad[i] = PosColour{{square[i][0], square[i][1], 0, 1}, {green.x, green.y, green.z, green.w}};
        // The bits name pos and rgba, which changes the layout of the same array. Passing no
        // indices must also keep the three left from the triangle out of this draw.
        GFX_drawDynamicRaw(PRIM_Triangles, &quad[0].pos[0], 6, nullptr, 0, ATTR_Pos | ATTR_Rgba);
        // 3. Bad input draws nothing: no attribute bits, fat flags that name no part, an index
        //    beyond the vertices given (reported once).
        FatVertex fat[3] = {};
        RenderKit::Traces().clear();
        GLCallCounter calls;
        GFX_drawDynamicRaw(PRIM_Triangles, &blueTri[0].pos[0], 3, nullptr, 0, 0);
        GFX_drawDynamicFat(PRIM_Triangles, fat, 3, nullptr, 0, 0);
        // Three vertices have indices 0 to 2, so 3 is the first one out of range.
        const unsigned short beyond[3] = {0, 1, 3};
        for (int i = 0; i < 2; ++i)
            GFX_drawDynamicRaw(PRIM_Triangles, &blueTri[0].pos[0], 3, beyond, 3, kBatchRawBits);
        // Repeating the last dynamic draw right after refused ones must draw nothing as well,
        // rather than bring back the green square.
        GFX_drawDynamicAgain(PRIM_Triangles, true);
        drawsOfBadInput = calls.count("DrawArrays") + calls.count("DrawRangeElementsBaseVertex");
        EXPECT_EQ(RenderKit::TracesContaining("lies beyond its 3 vertices"), 1);
    };
    frame.Run();
    EXPECT_EQ(drawsOfBadInput, 0);
    const std::vector<uint8_t> pixels = window.ReadPixels();
    const int w = window.width();
    struct Probe {
        int x, y;
        uint8_t r, g, b;
    };
    // The clear colour is (0.1, 0.1, 0.2): 26, 26, 51.
    const Probe probes[] = {
        {12, 12, 255, 0, 0},   {36, 36, 26, 26, 51},                         // the triangle, its far corner empty
        {68, 12, 0, 255, 0},   {124, 12, 0, 255, 0},  {124, 68, 0, 255, 0},  // both halves of the square
        {68, 68, 0, 255, 0},   {96, 40, 0, 255, 0},   {172, 20, 26, 26, 51},  // no blue triangle
    };
    // The triangle covers points with x + y up to 48: (12, 12) gives 24 and is red, (36, 36) gives
    // 72 and shows the background. (96, 40) lies on the square's diagonal, where its two halves
    // meet, and (172, 20) would be inside the blue triangle.
    for (const Probe& p : probes) {
        const uint8_t* px = FrameKit::Pixel(pixels, w, p.x, p.y);
        EXPECT_EQ(px[0], p.r) << p.x << ", " << p.y;
        EXPECT_EQ(px[1], p.g) << p.x << ", " << p.y;
        EXPECT_EQ(px[2], p.b) << p.x << ", " << p.y;
    }

    // A static array made empty, then filled with indices beyond its vertices: not drawn until
    // they fit.
    const dynHandle array = GFX_vaoHandleFromRaw(nullptr, -1, nullptr, 0, kBatchRawBits);
    ASSERT_TRUE(array.isValid());
    // Index 5 has no vertex among the three given. The update itself goes through, and it is the
    // draw that is held back.
    const unsigned short far[3] = {0, 1, 5};
    GFX_vaoHandleUpdateFromRaw(array, &blueTri[0].pos[0], 3, far, 3, false);
    // These draws happen outside the frame, so the surface is bound and its layer entered afresh.
    GFX_surfInstanceBind(ring);
    GFX_surfInstanceNextLayer(0, 0);
    GLCallCounter calls;
    GFX_drawVAO(PRIM_Triangles, array);
    EXPECT_EQ(calls.count("DrawRangeElementsBaseVertex"), 0);
    // New indices that fit make the same array drawable again; it does not have to be made anew.
    GFX_vaoHandleUpdateFromRaw(array, &blueTri[0].pos[0], 3, triIndices, 3, false);
    GFX_drawVAO(PRIM_Triangles, array);
    EXPECT_EQ(calls.count("DrawRangeElementsBaseVertex"), 1);
    // Destroy takes a pointer to the handle, so it gets a copy that is not const.
    dynHandle destroyed = array;
    GFX_vaoHandleDestroy(&destroyed);
}

// The project's own shader data: every program the master manifest loads compiles and links on
// the device, and every surface it loads (the interface's two and the twenty filter surfaces) has
// layers whose programs are loaded, so that it binds.
TEST_F(GLDraw, TheProjectsShadersAllBuildAndBind)
{
    // Cleared before the window is made, so whatever is traced while it starts up counts in the
    // check at the end.
    RenderKit::Traces().clear();
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    std::vector<std::string> programs, surfaces;
    std::istringstream manifest(QvTest::ReadFile(std::string(QV_SHADER_DIR) + "/master.manifest"));
    // Takes lines of at least three words that start with "load". The second word sorts them,
    // "program" into one list and anything else into the other, and the third is the name.
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream words(line);
        std::string load, kind, name;
        if (words >> load >> kind >> name && load == "load")
            (kind == "program" ? programs : surfaces).push_back(name);
    }
    // Names that must be in the manifest. Without this list an empty or shortened manifest would
    // pass, since the loops below would have less to check or nothing at all.
    std::vector<std::string> wanted = {"ui_flat", "ui_font"};
    wanted.insert(wanted.end(), std::begin(kFilterSurfaceNames), std::end(kFilterSurfaceNames));
    for (const std::string& name : wanted)
        EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), name), surfaces.end()) << name << " is loaded";
    for (const std::string& name : programs) {
        const progRes* program = GFX_progGet(GFX_progLoad(name.c_str(), false));
        ASSERT_NE(program, nullptr) << name;
        EXPECT_TRUE(program->loaded) << name;
    }
    for (const std::string& name : surfaces) {
        // Passing false asks for the resource without forcing its script to be read again, unlike
        // the reloads with true in the other tests.
        const dynHandle handle = GFX_surfLoad(name.c_str(), false);
        const surfRes* surface = GFX_surfGet(handle);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_TRUE(surface->hasProgram) << name;
        ASSERT_FALSE(surface->layers.empty()) << name;
        for (const surfLayer* layer : surface->layers) {
            // Asserted first because the next line reads through the pointer.
            ASSERT_NE(layer->program, nullptr) << name;
            EXPECT_TRUE(layer->program->loaded) << name << ": " << layer->program->name;
        }
        EXPECT_TRUE(GFX_surfBind(handle)) << name;
    }
    GFX_surfBind(kInvalidHandle);
    // Fragments of the fault messages that loading can leave, among them those the tests of broken
    // scripts expect. New wording for such a message has to be carried over here, or the check no
    // longer sees it.
    for (const char* failure : {" - VERT", " - FRAG", " - GEO", " - PROG", "could not be", "builds nothing", "draws nothing",
                                "cannot use", "declares nothing"})
        EXPECT_EQ(RenderKit::TracesContaining(failure), 0) << failure;
}

// Quads, quad strips and polygons do not exist in a core profile context. Drawing them must stop
// before GL is reached and leave one trace per kind, however often it is tried.
TEST_F(GLDraw, KindsTheCoreProfileLacksDrawNothingAndAreReportedOnce)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    ASSERT_TRUE(GFX_surfInstanceBind(flat));
    GFX_surfInstanceNextLayer(0, 0);
    ASSERT_NE(gG3WS.currentProgram, nullptr);
    batchVertex v[4] = {};
    RenderKit::Traces().clear();
    // Created after the layer is entered, so the total below covers the refused draws alone and
    // not the state set for the surface.
    GLCallCounter calls;
    // Three rounds of three kinds make nine refused draws, against three traces expected.
    for (int round = 0; round < 3; ++round)
        for (const PrimitiveType kind : {PRIM_Quads, PRIM_QuadStrip, PRIM_Polygon})
            GFX_drawDynamicRaw(kind, &v[0].pos[0], 4, nullptr, 0, kBatchRawBits);
    EXPECT_EQ(calls.total(), 0) << "nothing reaches GL";
    EXPECT_EQ(RenderKit::TracesContaining("the core profile has none"), 3) << "once per kind";
    // A triangle with the same program and vertices does get drawn, which shows that the kinds
    // were the reason for the silence before and not a missing program or layer.
    GFX_drawDynamicRaw(PRIM_Triangles, &v[0].pos[0], 3, nullptr, 0, kBatchRawBits);
    EXPECT_EQ(calls.count("DrawArrays"), 1);
}

}  // namespace
