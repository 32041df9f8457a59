// The legacy render objects drawing through the legacy renderer on this machine's OpenGL, on the
// drawing kit's window (256 x 192, offscreen, compatibility profile): one lit, coloured mesh from a
// vertex array over a buffer object, over client memory and under -noVBO against one reference, a
// part of an array rewritten, a quad and an outline inside the 2D projection, a scene drawn into
// the colour render texture and shown on a quad, and the depth render texture projected by the
// shadow set-up onto a plane. Frames are compared with references/ (QV_UPDATE_REFERENCES=1 rewrites
// them; a new or changed one is looked at before it is kept): each channel may differ by 8 on at
// most 0.5 % of the pixels; any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/VertexArray.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;

FatVertex Corner(float x, float y, float z, const vector4& colour) { return RglKit::Vertex(x, y, z, colour); }

// One window, one function table and a started options manager per case. Cases call Begin3D or
// BeginPixels, draw, read the pixels with Frame, compare them, and call EndFrame last.
class RenderObjectsDraw : public ::testing::Test {
protected:
    // The size options are put in place before the options manager starts, because the cases later
    // expect the started manager to report 128 for them. An ASSERT that fails here leaves the
    // function early, so later steps may not have happened when TearDown runs.
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kFrameWidth, kFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        mSizes[0] = std::make_unique<QvTest::Option>("hyperspaceResolution", "128");
        mSizes[1] = std::make_unique<QvTest::Option>("shadowResolution", "128");
        ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    }
    // Teardown runs in the reverse order of use: render textures, the Draw instance and the
    // options go while the table and the window still exist. The table pointer is cleared before
    // the fixture, which owns gl, is destroyed.
    void TearDown() override
    {
        RenderTextureManager::shutdown();
        Draw_releaseInstance();
        gfxOptionsManager::shutdown();
        // googletest runs TearDown even after a fatal failure in SetUp, so the window may never
        // have been attached and must not be asked for errors then.
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }
    void Begin3D(const vector4& colour) { RglKit::BeginPerspective(gl, kFrameWidth, kFrameHeight, colour); }
    void BeginPixels(const vector4& colour) { RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, colour); }
    std::vector<uint8_t> Frame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        return frame;
    }
    // Copies the four bytes of one pixel. Rows count upwards like the pixel coordinates of the
    // drawing code, so y = 0 is the bottom row. Nothing checks the range: x must stay below 256
    // and y below 192.
    static std::vector<uint8_t> At(const std::vector<uint8_t>& frame, int x, int y)
    {
        const uint8_t* p = &frame[(size_t(y) * kFrameWidth + size_t(x)) * 4];
        return std::vector<uint8_t>(p, p + 4);
    }
    std::string Compare(const std::vector<uint8_t>& frame, const char* name)
    {
        return RglKit::CompareWithReference(frame, kFrameWidth, kFrameHeight, RENDER_OBJECTS_REFERENCES, name);
    }
    // Checks for errors before the frame is ended, so a failure here belongs to the drawing or the
    // read-back. Frame is called first, while the picture is still there to be read.
    void EndFrame()
    {
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
    }
    void DisableArrays()
    {
        gl.disableArrayElement(rglgl::VERTEX_ARRAY);
        gl.disableArrayElement(rglgl::NORMAL_ARRAY);
        gl.disableArrayElement(rglgl::COLOR_ARRAY);
    }
    // The ball lit by one light from the upper right, its vertex colours as the material.
    std::vector<uint8_t> DrawLitBall(VertexArray& array, const RglKit::Sphere& ball)
    {
        Begin3D(vector4(0.1f, 0.1f, 0.15f, 1.0f));
        gl.setCap(4, true);
        gl.setCap(20, true);
        gl.setLight(0, true);
        // A fourth component of 0 makes this a direction in OpenGL, so the light falls on the
        // whole ball at the same angle and does not depend on distance.
        gl.setLightPosition(0, vector4(1.0f, 1.0f, 1.0f, 0.0f));
        gl.setSceneAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
        EXPECT_TRUE(array.apply());
        gl.renderIndexedVertexArray(trianglePrim, int(ball.indices.size()), ball.indices.data());
        EXPECT_TRUE(array.unapply());
        DisableArrays();
        // The state is put back because the same fixture draws the ball three times; a later pass
        // has to start from the same settings to match the same reference.
        gl.setCap(20, false);
        gl.setCap(4, false);
        gl.setLight(0, false);
        std::vector<uint8_t> frame = Frame();
        EndFrame();
        return frame;
    }

    // Core holds a pointer to this member between SetUp and TearDown, so it must stay in place for
    // the whole case.
    rndTable gl{};
    RglKit::Window mWindow;
    std::unique_ptr<QvTest::Option> mSizes[2];
};

TEST_F(RenderObjectsDraw, ALitMeshLooksTheSameFromABufferObjectFromClientMemoryAndUnderNoVBO)
{
    ASSERT_TRUE(gfxOptionsManager::instance()->useVBO) << "llvmpipe offers vertex buffer objects";
    const RglKit::Sphere ball = RglKit::MakeSphere();
    const unsigned mask = 0x1 | 0x2 | 0x4;
    struct Case {
        const char* what;
        bool clientMemory;
        bool noVBO;
    } cases[] = {{"a buffer object", false, false}, {"client memory", true, false}, {"-noVBO", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QvTest::Option> noVBO;
        // The manager is restarted with the option present, since the flag is expected to be off
        // straight after startup. This pass comes last, and TearDown shuts down the manager it
        // started.
        if (c.noVBO) {
            gfxOptionsManager::shutdown();
            noVBO = std::make_unique<QvTest::Option>("noVBO", "");
            ASSERT_TRUE(gfxOptionsManager::startup(&gl));
            EXPECT_FALSE(gfxOptionsManager::instance()->useVBO);
        }
        // Must be set before create, because the array's isVBO is checked against it right after
        // creation. The client memory pass differs from the first one only by this flag.
        gfxOptionsManager::instance()->useVBO = c.clientMemory || c.noVBO ? 0 : 1;
        VertexArray* array = VertexArray::create();
        EXPECT_EQ(array->isVBO(), !c.clientMemory && !c.noVBO);
        array->set(unsigned(ball.vertices.size()), ball.vertices.data(), mask);
        ASSERT_TRUE(array->optimize(true));
        const std::vector<uint8_t> frame = DrawLitBall(*array, ball);
        // Lit from the upper right: that side is brighter than the lower left.
        const std::vector<uint8_t> lit = At(frame, 150, 115), unlit = At(frame, 106, 77);
        // The sums run over three channels, so a margin of 60 means 20 per channel on average. It
        // catches a ball drawn without lighting even while a new reference is being written.
        EXPECT_GT(int(lit[0]) + lit[1] + lit[2], int(unlit[0]) + unlit[1] + unlit[2] + 60);
        // The three passes share one reference name, so agreeing with it also ties the storage
        // paths to each other within the tolerance.
        EXPECT_EQ(Compare(frame, "lit_mesh_array"), "");
        array->release();
    }
}

TEST_F(RenderObjectsDraw, NineteenVerticesWrittenIntoAHundredChangeOnlyThemselves)
{
    // A strip of 50 columns of two vertices each, blue, drawn as triangles in pixel coordinates.
    std::vector<FatVertex> strip;
    // Vertex number is 2 * column + row, so even vertices lie at y = 48 and odd ones at y = 144.
    // The columns run from x = 8 to 8 + 4.8 * 49 = 243.2.
    for (int column = 0; column < 50; ++column)
        for (int row = 0; row < 2; ++row)
            strip.push_back(Corner(8.0f + 4.8f * float(column), 48.0f + 96.0f * float(row), 0.0f,
                                   vector4(0.1f, 0.3f, 1.0f, 1.0f)));
    std::vector<int> indices;
    for (int column = 0; column + 1 < 50; ++column) {
        const int a = 2 * column;
        // Two triangles per cell that share the edge a + 1 to a + 2. For column 0 these are 0, 2,
        // 1 and 1, 2, 3; the 49 cells give 294 indices.
        for (int i : {a, a + 2, a + 1, a + 1, a + 2, a + 3})
            indices.push_back(i);
    }
    VertexArray* array = VertexArray::create();
    ASSERT_TRUE(array->isVBO());
    array->set(100, strip.data(), 0x1 | 0x4);
    ASSERT_TRUE(array->optimize(false));
    // Vertices 40 to 58 turn orange and the top ones of them rise.
    std::vector<FatVertex> part(strip.begin() + 40, strip.begin() + 59);
    for (size_t i = 0; i < part.size(); ++i) {
        part[i].values[kFatColour] = 1.0f;
        part[i].values[kFatColour + 1] = 0.5f;
        part[i].values[kFatColour + 2] = 0.0f;
        // The index within the whole strip decides the row, hence 40 + i. Odd ones are top
        // vertices and move from 144 to 168.
        if ((40 + i) % 2 == 1)
            part[i].values[kFatPosition + 1] += 24.0f;
    }
    // The source pointer is the start of the part, not of the strip: its element 0 lands on vertex
    // 40 of the array.
    ASSERT_TRUE(array->writeVertexRange(40, 19, part.data()));
    BeginPixels(vector4(0, 0, 0, 1));
    ASSERT_TRUE(array->apply());
    gl.renderIndexedVertexArray(trianglePrim, int(indices.size()), indices.data());
    ASSERT_TRUE(array->unapply());
    DisableArrays();
    const std::vector<uint8_t> frame = Frame();
    // 0.1 and 0.3 of 255 are 25.5 and 76.5, stored as 26 and 77. x = 20 lies between columns 2 and
    // 3, far from the rewritten ones.
    EXPECT_EQ(At(frame, 20, 96), (std::vector<uint8_t>{26, 77, 255, 255})) << "before the part, as it was";
    EXPECT_EQ(At(frame, 240, 96), (std::vector<uint8_t>{26, 77, 255, 255})) << "after the part, as it was";
    // x = 128 is exactly column (128 - 8) / 4.8 = 25, whose neighbours are rewritten too, so no
    // blue is blended in.
    EXPECT_EQ(At(frame, 8 + 24 * 5, 96), (std::vector<uint8_t>{255, 128, 0, 255})) << "inside the part";
    // y = 160 is above the old top edge at 144 and below the new one at 168. Without the rise this
    // pixel would be the black background.
    EXPECT_EQ(At(frame, 8 + 24 * 5, 160)[0], 255) << "the part's top vertices rose";
    EXPECT_EQ(Compare(frame, "partial_write"), "");
    EndFrame();
    array->release();
}

TEST_F(RenderObjectsDraw, AQuadAndAnOutlineInTheTwoDimensionalProjectionLeaveTheViewAsItWas)
{
    Begin3D(vector4(0.15f, 0.15f, 0.15f, 1.0f));
    matrix4 projection;
    gl.setMatrixMode(projectionMatrix);
    // getMatrix reads the matrix of the current mode, so the mode is switched around the call and
    // returned to modelview, which end2D is later expected to restore.
    gl.getMatrix(projection);
    gl.setMatrixMode(modelviewMatrix);
    // Turned on beforehand so that the checks can see begin2D switch it off and end2D switch it on
    // again.
    gl.setCap(4, true);
    Draw* draw = Draw::getInstance();
    // The area equals the window, so one unit is one pixel and the coordinates below can be looked
    // up directly in the frame.
    vector4 area(0.0f, float(kFrameWidth), 0.0f, float(kFrameHeight));
    ASSERT_TRUE(draw->begin2D(&area));
    // A second begin2D inside an open one must be refused, and the single end2D below must still
    // be enough to restore the view.
    EXPECT_FALSE(draw->begin2D(nullptr));
    EXPECT_FALSE(gl.getCap(1));
    EXPECT_FALSE(gl.getCap(4));
    FatVertex quad[4] = {Corner(40, 40, 0, vector4(0.2f, 0.8f, 0.3f, 1)), Corner(140, 40, 0, vector4(0.2f, 0.8f, 0.3f, 1)),
                         Corner(140, 120, 0, vector4(0.9f, 0.9f, 0.2f, 1)), Corner(40, 120, 0, vector4(0.9f, 0.9f, 0.2f, 1))};
    gl.renderPrimitive(quadPrim, 4, quad, 0x1000 | 0x4);
    // Half coordinates put the one-pixel lines through pixel centres: the left side at 160.5 fills
    // column 160, which is sampled below, with no doubt about rounding.
    struct {
        float x, y, width, height;
    } outline{160.5f, 60.5f, 70.0f, 90.0f};
    draw->rectOutline(outline, vector4(1.0f, 0.2f, 0.6f, 1.0f), 1.0f);
    ASSERT_TRUE(draw->end2D());
    EXPECT_TRUE(gl.getCap(1));
    EXPECT_TRUE(gl.getCap(4));
    EXPECT_EQ(gl.getMatrixMode(), modelviewMatrix);
    matrix4 after;
    gl.setMatrixMode(projectionMatrix);
    gl.getMatrix(after);
    gl.setMatrixMode(modelviewMatrix);
    // A byte comparison, so the projection must come back exactly and not merely within rounding.
    EXPECT_EQ(0, std::memcmp(after.m, projection.m, sizeof after.m));
    gl.setCap(4, false);
    const std::vector<uint8_t> frame = Frame();
    EXPECT_EQ(At(frame, 160, 100), (std::vector<uint8_t>{255, 51, 153, 255})) << "the outline's left side";
    // The grey is the 0.15 clear colour, 0.15 * 255 = 38.25, which shows that the rectangle is not
    // filled.
    EXPECT_EQ(At(frame, 195, 100), (std::vector<uint8_t>{38, 38, 38, 255})) << "inside the outline";
    EXPECT_EQ(Compare(frame, "draw_2d"), "");
    EndFrame();
}

TEST_F(RenderObjectsDraw, ASceneDrawnIntoTheColourRenderTextureIsTheTextureOfAQuad)
{
    ASSERT_TRUE(RenderTextureManager::startup());
    ASSERT_TRUE(RenderTextureManager::initialize(&gl));
    RenderTexture* colour = RenderTextureManager::m_instance->get(RenderTextureManager::HyperspacePosition);
    ASSERT_NE(colour, nullptr) << "pbuffers through the porting layer";
    EXPECT_EQ(gfxOptionsManager::instance()->hyperspaceWidth, 128.0f);
    ASSERT_TRUE(colour->Apply());
    // The viewport and the projection both span the texture's 128 x 128, so the triangle's
    // coordinates are texels.
    gl.setViewport(0, 0, 128, 128);
    gl.setClearColour(vector4(0.0f, 0.2f, 0.5f, 1.0f));
    gl.clearBuffers(0x3);
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 128.0f, 0.0f, 128.0f);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    FatVertex triangle[3] = {Corner(16, 16, 0, vector4(1, 0, 0, 1)), Corner(112, 16, 0, vector4(0, 1, 0, 1)),
                             Corner(64, 112, 0, vector4(1, 1, 0, 1))};
    gl.renderPrimitive(trianglePrim, 3, triangle, 0x1000 | 0x4);
    // Drawing has to return to the window before the texture is bound and shown there.
    ASSERT_TRUE(colour->Unapply());
    EXPECT_EQ(mWindow.error(), 0u);

    BeginPixels(vector4(0.3f, 0.3f, 0.3f, 1.0f));
    ASSERT_TRUE(colour->Bind(pbufferColour));
    gl.setCap(8, true);
    gl.setTextureUnitMode(replaceMode);
    // The quad is 128 x 128 pixels with its corner at (64, 32), so texel (x, y) appears at window
    // pixel (64 + x, 32 + y) without scaling. Replace mode keeps the white corner colours out of
    // the result.
    FatVertex quad[4] = {Corner(64, 32, 0, vector4(1, 1, 1, 1)), Corner(192, 32, 0, vector4(1, 1, 1, 1)),
                         Corner(192, 160, 0, vector4(1, 1, 1, 1)), Corner(64, 160, 0, vector4(1, 1, 1, 1))};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad[i].values[kFatUV] = uv[i][0];
        quad[i].values[kFatUV + 1] = uv[i][1];
    }
    gl.renderPrimitive(quadPrim, 4, quad, 0x1000 | 0x8);
    gl.setCap(8, false);
    gl.setTextureUnitMode(modulateMode);
    EXPECT_TRUE(colour->Unbind(pbufferColour));
    gl.bindTexture(0);
    const std::vector<uint8_t> frame = Frame();
    // Window (70, 150) is texel (6, 118), left of the triangle and above its tip at 112.
    EXPECT_EQ(At(frame, 70, 150), (std::vector<uint8_t>{0, 51, 128, 255})) << "the texture's clear colour";
    // 0.3 * 255 is 76.5, which may round either way, hence the tolerance of 1.
    EXPECT_NEAR(At(frame, 10, 10)[0], 77, 1) << "the window's own clear";
    // This is texel (64, 38), where the corner colours blend to a red of about 157. The texture's
    // clear has no red and the window's has 77, so above 100 only the triangle fits.
    EXPECT_GT(At(frame, 128, 70)[0], 100) << "the triangle";
    EXPECT_EQ(Compare(frame, "render_texture_colour"), "");
    EndFrame();
    EXPECT_EQ(RenderTextureManager::m_instance->appliedCount(), 1u);
    EXPECT_EQ(RenderTextureManager::m_instance->unappliedCount(), 1u);
}

TEST_F(RenderObjectsDraw, TheDepthRenderTextureProjectedByTheShadowSetUpDarkensTheShadowedHalf)
{
    ASSERT_TRUE(RenderTextureManager::startup());
    ASSERT_TRUE(RenderTextureManager::initialize(&gl));
    RenderTexture* shadow = RenderTextureManager::m_instance->get(RenderTextureManager::ShadowPosition);
    ASSERT_NE(shadow, nullptr) << "pbuffers with depth textures and 3 units";
    EXPECT_EQ(gfxOptionsManager::instance()->shadowWidth, 128.0f);

    // The light's view from the origin down -z: an occluder at z = -3 over the left half.
    const float fov = 60.0f, aspect = 1.0f, nearPlane = 1.0f, farPlane = 20.0f;
    ASSERT_TRUE(shadow->Apply());
    gl.setViewport(0, 0, 128, 128);
    gl.clearBuffers(0x2);
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multPerspective(fov, aspect, nearPlane, farPlane);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    gl.setCap(1, true);
    FatVertex occluder[4] = {Corner(-6, -6, -3, vector4(1, 1, 1, 1)), Corner(0, -6, -3, vector4(1, 1, 1, 1)),
                             Corner(0, 6, -3, vector4(1, 1, 1, 1)), Corner(-6, 6, -3, vector4(1, 1, 1, 1))};
    gl.renderPrimitive(quadPrim, 4, occluder, 0x1);
    ASSERT_TRUE(shadow->Unapply());
    EXPECT_EQ(mWindow.error(), 0u);

    // The viewer stands at the light; the receiver is a plane at z = -6 and the occluder is not
    // drawn, so only its shadow shows.
    BeginPixels(vector4(0, 0, 0, 1));
    // These matrices replace the pixel projection that BeginPixels has just set; only its start of
    // a fresh window frame is wanted.
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    // The window is wider than the light's square view. At z = -6 the light reaches x = 3.46 of
    // the 4.62 visible, which is pixel columns 32 to 224, so both samples below lie inside it.
    gl.multPerspective(fov, float(kFrameWidth) / float(kFrameHeight), nearPlane, farPlane);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    shadow->StartShadow(matrix4::ident, fov, aspect, nearPlane, farPlane, 0);
    for (int coord = 0; coord < 4; ++coord)
        gl.setCap(25 + coord, true);
    gl.setCap(8, true);
    gl.setTextureUnitMode(modulateMode);
    FatVertex receiver[4] = {Corner(-9, -9, -6, vector4(1, 0.9f, 0.7f, 1)), Corner(9, -9, -6, vector4(1, 0.9f, 0.7f, 1)),
                             Corner(9, 9, -6, vector4(1, 0.9f, 0.7f, 1)), Corner(-9, 9, -6, vector4(1, 0.9f, 0.7f, 1))};
    gl.renderPrimitive(quadPrim, 4, receiver, 0x1 | 0x4);
    gl.setCap(8, false);
    for (int coord = 0; coord < 4; ++coord)
        gl.setCap(25 + coord, false);
    // Another unit is made active on purpose, so that the check after EndShadow can tell whether
    // it leaves the active unit as it found it.
    gl.setTextureUnit(1);
    shadow->EndShadow();
    EXPECT_EQ(gl.getTextureUnit(), 1u) << "the unit active before the end";
    gl.setTextureUnit(0);
    gl.bindTexture(0);
    gl.setCap(1, false);
    const std::vector<uint8_t> frame = Frame();
    // Column 64 sees the receiver at x = -2.31; the ray from the light crosses z = -3 at -1.15,
    // inside the occluder. Column 192 is its mirror image at +1.15, where nothing blocks the
    // light.
    const std::vector<uint8_t> shadowed = At(frame, 64, 96), lit = At(frame, 192, 96);
    EXPECT_LT(int(shadowed[0]) + 100, int(lit[0])) << "the shadowed half is darker";
    // The receiver's red is 1, so a fully lit pixel must keep 255 after modulation; any darkening
    // would mean a false shadow.
    EXPECT_EQ(lit[0], 255);
    EXPECT_EQ(Compare(frame, "render_texture_shadow"), "");
    EndFrame();
}

}  // namespace
