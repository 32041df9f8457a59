// Render targets, phases and the post-processing filters on a real device: the targets the
// settings ask for (framebuffers complete, the multisampling that settles lower), what a resize
// and a change of settings rebuild, the alternating scene depth, a frame with every filter off
// equal to its scene, the bloom's spread of a white dot, the motion blur's inputs (probed through a
// surface of the test's own), the interface composition's inputs and its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/gameRender.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTexture.h"
#include "tests/Source/Render/GL/GLFrameKit.h"

namespace {

using FrameKit::Frame;
using FrameKit::PixelProjection;
using FrameKit::Rect;
using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// Filters, render targets and named textures are all looked up by the id this makes from their
// name, so one helper serves "FILTER_Bloom", "TARGET_ShadowMap" and "scene_depth" alike.
uint32_t FilterId(const char* name) { return GFX_identGenStr(name, false); }

// Changes a setting while the window is running. The tests follow it with a new frame, because the
// targets are only brought into line with the settings when a frame starts.
void SetBase(const char* setting, int value) { HELP_Defs().setSpoolVal(setting, value, DEF_Base); }

// Sets one float4 parameter of a filter.
void FilterParam(const char* filter, const char* name, const std::vector<float>& floats)
{
    // The value is a local and the filter call gets a pointer into it, so that pointer is good
    // only until this function returns.
    RenderKit::Value value(name, floats);
    GFX_filterSetParams(FilterId(filter), &value.set);
}

// Whether a target exists and the driver accepts its attachments. The check goes through the read
// binding, so the draw target of a frame in progress is left alone, and the former binding is put
// back because the renderer tracks its own read framebuffer (gG3WS.readFBO).
bool Complete(const FBOInfo& fbo)
{
    // Without this a missing target could pass: name 0 would bind the window's own framebuffer,
    // which is normally complete.
    if (!fbo.exists())
        return false;
    GLint before = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &before);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo.name);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(before));
    return complete;
}

// The tests on this fixture keep one order: configuration and shader files are written first, then
// GLWindow is made, then GLErrorCheck. Being declared after the window, the error check is also
// destroyed before it, while the context still exists.
class GLTargets : public FrameKit::ShaderFixture {};

TEST_F(GLTargets, TheSettingsTargetsAreCompleteAndMultisamplingSettlesLower)
{
    // Two of these values are exponents: anti-aliasing 3 asks for 2^3 = 8 samples, and shadow size
    // 2 asks for 512 x 2^2 = 2048 texels a side.
    DevConfig("#def CFG_Anti_Alias 3\n#def CFG_UI_FX 1\n#def CFG_Shadow_Quality 1\n#def CFG_Shadow_Size 2\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    GLint most = 0;
    // The device's limit decides the expected count, so the test holds on hardware as well as on a
    // software renderer: a limit of 4 gives min(8, 4) = 4, a limit of 16 gives 8.
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    Frame().Run();
    gen3FiltWS& fw = gFiltWS;
    // 2^3 = 8 asked; llvmpipe offers 4.
    ASSERT_TRUE(Complete(fw.msaaFBO));
    EXPECT_EQ(static_cast<GLint>(fw.msaaFBO.samples), std::min(8, most));
    // The request is kept apart from the count obtained. If the next frame compared the setting
    // with the 4 samples it got, it would see a change each time and rebuild the targets every
    // frame.
    EXPECT_EQ(fw.requestedSamples, 8);
    for (const FBOInfo* fbo : {&fw.sceneFBO, &fw.postFBO, &fw.uiFBO, &fw.shadowFBO})
        EXPECT_TRUE(Complete(*fbo));
    EXPECT_EQ(fw.shadowFBO.width, 2048u) << "512 x 2^2";
    EXPECT_EQ(fw.sceneFBO.width, 256u);
    // Each temporary target is the window's size divided by its own entry in tempDescs. Target 7,
    // for example, is 50 wide once the window is 200 wide, so its width divisor is 4 and it starts
    // at 256 / 4 = 64.
    for (int i = 0; i < kTempTargets; ++i) {
        EXPECT_TRUE(Complete(fw.tempFBOs[i])) << i;
        EXPECT_EQ(fw.tempFBOs[i].width, 256u / static_cast<uint32_t>(tempDescs[i].widthDivisor)) << i;
        EXPECT_EQ(fw.tempFBOs[i].height, 192u / static_cast<uint32_t>(tempDescs[i].heightDivisor)) << i;
    }
    EXPECT_EQ(fw.uiFBO.depth, fw.postFBO.depth) << "the interface layer shares the post depth";

    // An unchanged request and size: nothing is made again (8 is not tried again).
    GLCallCounter calls;
    // The frame before made the targets, so this second one, with the same size and settings, must
    // go through without a single allocation.
    Frame().Run();
    EXPECT_EQ(calls.count("RenderbufferStorageMultisample"), 0);
    EXPECT_EQ(calls.count("GenFramebuffers"), 0);

    // The scene depth alternates; "scene_depth" shows the current one.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // Two depth textures take turns, which keeps the previous frame's depth readable while the
        // current one is written. Three frames are enough to see it: the first and third names
        // match and the second differs.
        Frame().Run();
        names.emplace_back(fw.sceneFBO.depth->texture->name);
        // The shared name has to follow the swap. A surface that samples "scene_depth" would
        // otherwise read the texture of the other frame.
        EXPECT_EQ(GFX_texHandleGet(GFX_textureGetNamed(FilterId("scene_depth")))->glName, fw.sceneFBO.depth->texture->glName);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(names[0], names[2]);
    // Which of the two comes first depends on how many frames have run, so either name is
    // accepted.
    EXPECT_TRUE(names[0] == "scene_depth_1" || names[0] == "scene_depth_2") << names[0];

    // A resize rebuilds everything but the shadow map.
    const GLuint shadow = fw.shadowFBO.name;
    // The GL names are noted before the resize, to show afterwards that the shadow map was kept
    // and not made again at the same size.
    const GLuint shadowTexture = fw.shadowDepth.glTexture();
    // Only the renderer's idea of the device size changes here; the targets follow in the next
    // frame. The 200 x 150 size stays in force for the rest of the test.
    GFX_displaySetDeviceDims(200, 150);
    Frame().Run();
    EXPECT_EQ(fw.sceneFBO.width, 200u);
    EXPECT_EQ(fw.postFBO.width, 200u);
    EXPECT_EQ(fw.uiFBO.height, 150u);
    EXPECT_EQ(fw.msaaFBO.width, 200u);
    EXPECT_EQ(fw.tempFBOs[7].width, 50u);
    EXPECT_EQ(fw.shadowFBO.name, shadow);
    EXPECT_EQ(fw.shadowDepth.glTexture(), shadowTexture);
    // The shadow size alone rebuilds nothing; shadows off delete the map.
    SetBase("CFG_Shadow_Size", 0);
    Frame().Run();
    // Size 0 asks for 512 x 2^0 = 512, yet the existing map stays at 2048. The new size alone is
    // no reason to rebuild.
    EXPECT_EQ(fw.shadowFBO.width, 2048u);
    int w = 0, h = 0;
    // The call selects a target by id and reports its size through the two pointers. Id 0 stands
    // for the target the last phase selected, which after a finished frame is the window, hence
    // 200 x 150 below.
    EXPECT_TRUE(GFX_filterSetTarget(FilterId("TARGET_ShadowMap"), &w, &h));
    EXPECT_EQ(w, 2048);
    EXPECT_TRUE(GFX_filterSetTarget(0, &w, &h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    EXPECT_FALSE(GFX_filterSetTarget(FilterId("TARGET_Nothing"), &w, &h));
    SetBase("CFG_Shadow_Quality", 0);
    Frame().Run();
    EXPECT_FALSE(fw.shadowFBO.exists());
    // A known target whose framebuffer is gone fails like an unknown name, and the size comes back
    // as -1 x -1 instead of keeping the values of the call before.
    EXPECT_FALSE(GFX_filterSetTarget(FilterId("TARGET_ShadowMap"), &w, &h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);

    // The interface layers go at the next frame start when the setting goes to 0.
    SetBase("CFG_UI_FX", 0);
    EXPECT_TRUE(fw.uiFBO.exists()) << "not before the frame starts";
    // The frame is started and ended by hand, so that the targets can be checked between the two
    // calls.
    GFX_displayStartFrame(0.0f, 0.0f);
    EXPECT_FALSE(fw.uiFBO.exists());
    EXPECT_FALSE(fw.postFBO.exists());
    GFX_displayEndFrame();

    // No multisampling: the scene is drawn into the window.
    SetBase("CFG_Anti_Alias", 0);
    Frame frame;
    // A null current target stands for the window itself. The check sits in the scene callback
    // because the current target changes again later in the frame.
    frame.scene = [&] { EXPECT_EQ(fw.current, nullptr) << "the window"; };
    frame.Run();
    EXPECT_FALSE(fw.msaaFBO.exists());
}

TEST_F(GLTargets, TheCommandLinesAntiAliasingGivesFourSamples)
{
    DevConfig("#def CFG_Anti_Alias 0\n");
    // The command line has to win over the 0 in the configuration file: 2 asks for 2^2 = 4
    // samples.
    CmdLine::Add("CFG_Anti_Alias", "2");
    GLWindow window;
    // Removed at once, and ahead of the ASSERT, which would leave the test early and let the
    // option leak into later tests. The window has taken the value by now, as the four samples
    // below show.
    CmdLine::Remove("CFG_Anti_Alias");
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Frame frame;
    frame.scene = [&] { EXPECT_EQ(gFiltWS.current, &gFiltWS.msaaFBO) << "the scene is drawn multisampled"; };
    frame.Run();
    // No minimum with the device's limit is needed here: OpenGL from 3.0 on guarantees at least 4
    // samples.
    EXPECT_EQ(gFiltWS.msaaFBO.samples, 4u);
}

// The scene: coloured rectangles and a triangle with edges that multisampling smooths.
void DrawScene(dynHandle flat)
{
    PixelProjection();
    GFX_batchGeoStart(BATCH_Triangles, flat);
    Rect(20, 20, 120, 90, vector4(0.9f, 0.3f, 0.1f, 1.0f));
    Rect(100, 60, 230, 170, vector4(0.1f, 0.4f, 0.9f, 0.6f));
    FrameKit::Triangle({{10, 180}, {90, 110}, {140, 185}},
                       {vector4(1, 1, 0.2f, 1), vector4(0.2f, 1, 0.4f, 1), vector4(1, 0.2f, 1, 1)});
    GFX_batchGeoEnd(BATCH_Triangles);
}

TEST_F(GLTargets, WithEveryFilterOffTheOutputIsTheSceneBitForBit)
{
    // The filters' settings are all on here; what keeps them from running is their strength, which
    // no test step sets. Both the setting and a strength above 0 are needed.
    DevConfig("#def CFG_Anti_Alias 2\n#def CFG_UI_FX 2\n#def CFG_Bloom_FX 1\n#def CFG_GodRays_FX 1\n"
              "#def CFG_MotionBlur_FX 1\n#def CFG_DoF_FX 1\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    std::vector<uint8_t> scene;
    Frame frame;
    frame.clear = vector4(0.05f, 0.1f, 0.15f, 1.0f);
    frame.scene = [&] {
        EXPECT_EQ(gFiltWS.current, &gFiltWS.msaaFBO) << "the scene is drawn multisampled";
        DrawScene(flat);
    };
    // The strengths are unset (-1): the chain copies the scene into the post target.
    frame.afterChain = [&] {
        // This runs after the filter chain and before the interface is composed, so the post
        // target holds just the scene at this point.
        EXPECT_EQ(gFiltWS.current, &gFiltWS.postFBO);
        scene = FrameKit::ReadTarget(gFiltWS.postFBO.name, window.width(), window.height());
    };
    frame.Run();
    const std::vector<uint8_t> shown = window.ReadPixels();
    // The loop below indexes both pictures with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(scene.size(), shown.size());
    int differing = 0, drawn = 0;
    for (size_t p = 0; p < shown.size(); p += 4) {
        // Pixels are four bytes, of which the three colour bytes are compared; alpha is left out.
        differing += std::memcmp(&scene[p], &shown[p], 3) != 0 ? 1 : 0;
        // The clear colour's red is 0.05 x 255 = 12.75, stored as 13, so any other red means a
        // shape was drawn. The two rectangles alone cover 7000 + 14300 - 600 (their overlap) =
        // 20700 pixels, well above the limit. Without this count, two empty pictures would pass as
        // equal.
        drawn += scene[p] != 13 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 10000) << "the shapes are there";
}

TEST_F(GLTargets, BloomSpreadsAWhiteDot)
{
    // Multisampling is off, so the dot's edge is sharp and the pixels beside it are exactly 0
    // without bloom.
    DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 1\n#def CFG_Bloom_FX 1\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    Frame frame;
    frame.scene = [&] {
        PixelProjection();
        GFX_batchGeoStart(BATCH_Triangles, flat);
        // The dot covers x 124 to 131 and y 92 to 99, the middle of the 256 x 192 window. Being
        // centred, it lies on the same rows whether they are counted from the top or the bottom.
        Rect(124, 92, 132, 100, vector4(1, 1, 1, 1));
        GFX_batchGeoEnd(BATCH_Triangles);
    };
    // The brightness along the row through the dot's centre, at distances from its edge.
    const int distances[] = {0, 4, 8, 16, 24, 40};
    auto probe = [&](std::vector<int>& row) {
        const std::vector<uint8_t> pixels = window.ReadPixels();
        // The row ends up with seven red values: one for each distance, measured from the dot's
        // last column 131, and then the far corner. Distance 0 is thus still inside the dot, and
        // distance 40 is x = 171.
        row.clear();
        for (const int d : distances)
            row.push_back(FrameKit::Pixel(pixels, window.width(), 131 + d, 96)[0]);
        row.push_back(FrameKit::Pixel(pixels, window.width(), 2, 2)[0]);
    };
    std::vector<int> off, on;
    // The third component of ConfigOut becomes the filter's strength, which the frame consults to
    // decide whether the filter runs.
    FilterParam("FILTER_Bloom", "ConfigOut", {1.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_EQ(gFiltWS.strengths[FILT_Bloom], 0.0f);
    frame.Run();
    probe(off);
    FilterParam("FILTER_Bloom", "ConfigOut", {1.0f, 1.0f, 4.0f, 0.0f});
    EXPECT_EQ(gFiltWS.strengths[FILT_Bloom], 4.0f);
    frame.Run();
    probe(on);
    EXPECT_EQ(off, (std::vector<int>{255, 0, 0, 0, 0, 0, 0})) << "strength 0: skipped";
    EXPECT_EQ(on[0], 255) << "the dot itself";
    // The loop runs over i = 1 to 4 and compares each value with its outer neighbour, the last
    // pair being distances 24 and 40. The corner, last in the row, is no part of the fade and is
    // checked by itself.
    for (size_t i = 1; i + 2 < on.size(); ++i) {
        EXPECT_GT(on[i], 0) << "glow at " << distances[i];
        EXPECT_GE(on[i], on[i + 1]) << "fading from " << distances[i];
    }
    EXPECT_GT(on[1], 40) << "near the dot";
    EXPECT_GT(on[1], on[4]) << "it fades";
    EXPECT_LE(on.back(), 2) << "the far corner stays dark";
    // With its setting off the filter does not run, whatever its strength.
    SetBase("CFG_Bloom_FX", 0);
    // The strength of 4 is still set, so a dark pixel next to the dot can only come from the
    // setting.
    frame.Run();
    probe(off);
    EXPECT_EQ(off[1], 0);
}

TEST_F(GLTargets, GodRaysAndDepthOfFieldChangeTheScene)
{
    DevConfig("#def CFG_Anti_Alias 2\n#def CFG_UI_FX 1\n#def CFG_GodRays_FX 1\n#def CFG_DoF_FX 1\n");
    // The flat interface's program writing depth: the shape stands at depth 0.5, in front of the sky.
    Write("shaders/gl_surf/solid.surf", "layer\nprogram ui_flat\ncull none\ndepthFunc less\ndepthWrite 1\n"
                                        "blendOps one zero\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle solid = GFX_surfInstanceCreate(GFX_surfLoad("solid", false));
    Frame frame;
    frame.clear = vector4(0.6f, 0.6f, 0.5f, 1.0f);
    // A dark shape nearer than the sky, which god rays shine around and depth of field (in focus at
    // 0.5) leaves sharp while the sky behind it blurs.
    frame.scene = [&] {
        PixelProjection();
        GFX_batchGeoStart(BATCH_Triangles, solid);
        Rect(96, 64, 160, 128, vector4(0.05f, 0.05f, 0.1f, 1.0f));
        GFX_batchGeoEnd(BATCH_Triangles);
    };
    // No strength has been set yet, so this first picture is the unfiltered one that the other two
    // are compared with.
    frame.Run();
    const std::vector<uint8_t> plain = window.ReadPixels();
    // For the god rays the fourth component is the strength: 2 here, and 0 further down to take
    // them out again before depth of field is looked at alone.
    FilterParam("FILTER_GodRays", "GR_Source", {0.5f, 0.5f, 0.0f, 2.0f});
    EXPECT_EQ(gFiltWS.strengths[FILT_GodRays], 2.0f);
    frame.Run();
    const std::vector<uint8_t> rays = window.ReadPixels();
    FilterParam("FILTER_GodRays", "GR_Source", {0.5f, 0.5f, 0.0f, 0.0f});
    FilterParam("FILTER_DoF", "DOF_Config", {1.0f, 1.0f, 1.0f, 1.0f});
    // None of the four components is 2, so this strength is computed from them and not copied from
    // one, unlike those of the bloom and the god rays.
    EXPECT_EQ(gFiltWS.strengths[FILT_DoF], 2.0f);
    frame.Run();
    const std::vector<uint8_t> blurred = window.ReadPixels();
    auto changed = [&](const std::vector<uint8_t>& picture) {
        int n = 0;
        for (size_t p = 0; p < plain.size(); p += 4)
            n += std::memcmp(&plain[p], &picture[p], 3) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(changed(rays), 1000) << "the open sky brightens";
    EXPECT_GT(FrameKit::Pixel(rays, window.width(), 20, 20)[0], FrameKit::Pixel(plain, window.width(), 20, 20)[0]);
    EXPECT_GT(changed(blurred), 100) << "the shape's edges blur";
    // The pixel (128, 96) is the centre of the 64 x 64 shape, 32 pixels from each edge, so it
    // shows whether the shape's inside stays untouched while its edges change.
    EXPECT_EQ(std::memcmp(FrameKit::Pixel(blurred, window.width(), 128, 96), FrameKit::Pixel(plain, window.width(), 128, 96), 3), 0)
        << "the flat middle of the shape stays";
}

TEST_F(GLTargets, ThePhasesSwitchAndCopyTargets)
{
    DevConfig("#def CFG_Anti_Alias 2\n#def CFG_UI_FX 1\n#def CFG_DepthBias_FX 1\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    gen3FiltWS& fw = gFiltWS;
    const int w = window.width(), h = window.height();
    // The phases are issued one at a time instead of through Frame, so that the current target can
    // be checked after each.
    GFX_displayStartFrame(1.0f, 0.0f);
    EXPECT_EQ(fw.current, nullptr) << "the window after the start";
    FrameKit::Phase("PHASE_SceneIn");
    EXPECT_EQ(fw.current, &fw.msaaFBO);
    GFX_displaySetClearColor(vector4(1.0f, 0.0f, 0.0f, 1.0f));
    GFX_displaySetClearDepth(0.5f);
    // This one call clears colour and depth together; the red and the 0.5 are both looked for in
    // the copy below. The clear depth then goes back to 1.0, or the clears of later phases would
    // use 0.5 too.
    GFX_displayClearTargets(3);
    GFX_displaySetClearDepth(1.0f);
    FrameKit::Phase("PHASE_SceneTrails");
    EXPECT_EQ(fw.current, &fw.msaaFBO) << "a copy leaves the source current";
    // Reading the scene target, not the multisampled one, is what proves the copy. glReadPixels
    // also cannot read a multisampled framebuffer directly.
    EXPECT_EQ(FrameKit::Pixel(FrameKit::ReadTarget(fw.sceneFBO.name, w, h), w, 5, 5)[0], 255) << "colour copied";
    GLfloat depth = 0.0f;
    const uint32_t before = gG3WS.readFBO;
    // The read framebuffer is switched through the renderer and not with a bare GL call, so its
    // record in readFBO stays true; the earlier one is selected again right after the read.
    gG3WS.SelectReadFBO(fw.sceneFBO.name, false);
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    gG3WS.SelectReadFBO(before, false);
    EXPECT_NEAR(depth, 0.5f, 1e-3f) << "depth copied";
    int tw = 0, th = 0;
    // In the middle of a frame id 0 leads back to the phase's target, here the multisampled one,
    // and not to the window.
    EXPECT_TRUE(GFX_filterSetTarget(0, &tw, &th));
    EXPECT_EQ(fw.current, &fw.msaaFBO) << "the target of the last phase";
    EXPECT_EQ(tw, w);
    FrameKit::Phase("PHASE_SceneENTPreLens");
    EXPECT_EQ(fw.current, &fw.postFBO) << "the chain ends in the post target";
    EXPECT_TRUE(gG3WS.sceneLayer);
    FrameKit::Phase("PHASE_SceneENTPost");
    EXPECT_EQ(fw.current, &fw.uiFBO) << "the interface layer set up";
    EXPECT_TRUE(gG3WS.uiPhase);
    const std::vector<uint8_t> uiLayer = FrameKit::ReadTarget(fw.uiFBO.name, w, h);
    const uint8_t* cleared = FrameKit::Pixel(uiLayer, w, 5, 5);
    // The empty interface layer is black with alpha 255, not 0. The composition test relies on the
    // same fact: its blurred interface alpha is 255 although no interface is drawn.
    EXPECT_EQ(std::vector<uint8_t>(cleared, cleared + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
    FrameKit::Phase("PHASE_UIPre");
    EXPECT_EQ(fw.current, &fw.postFBO);
    FrameKit::Phase("PHASE_UIIn");
    EXPECT_EQ(fw.current, &fw.uiFBO);
    FrameKit::Phase("PHASE_NotAPhase");
    EXPECT_EQ(fw.current, &fw.uiFBO) << "any other name: nothing";
    FrameKit::Phase("PHASE_UICursorPre");
    EXPECT_EQ(fw.current, nullptr) << "composed into the window";
    FrameKit::Phase("PHASE_UICursorPost");
    GFX_displayEndFrame();
    // The red cleared into the multisampled target at the start has come through the copy, the
    // chain and the composition to the window.
    EXPECT_EQ(FrameKit::Pixel(window.ReadPixels(), w, 5, 5)[0], 255);
}

TEST_F(GLTargets, MotionBlurReadsThePreviousFramesDepthAndTheSwappedMatrices)
{
    // With CFG_UI_FX at 0 there are no post and interface layers, so the probe's colours reach the
    // window without passing through a composition.
    DevConfig("#def CFG_Anti_Alias 2\n#def CFG_UI_FX 0\n#def CFG_MotionBlur_FX 1\n");
    // A probe in the motion blur's place: red the previous frame's depth (unit 2), green this
    // frame's (unit 1), blue the camera matrix's x translation.
    Write("shaders/gl_prog/probe_motion.prog",
          "add vert_script post.vert\nadd frag_text #version 330 core\n"
          "add frag_text uniform sampler2D u_depth; uniform sampler2D u_lastDepth; uniform mat4 u_camera;\n"
          "add frag_text in vec2 v_uv; out vec4 c;\n"
          "add frag_text void main() { c = vec4(texture(u_lastDepth, v_uv).r, texture(u_depth, v_uv).r, "
          "u_camera[3][0], 1.0); }\n"
          "compile\ninput pos uv0\nmatrix projection u_projection\nmatrix modelview u_modelview\n"
          "matrix camera u_camera\nlocal tex u_depth 1\nlocal tex u_lastDepth 2\n");
    // Blending one/zero replaces what is there, so the window holds exactly the numbers the probe
    // wrote.
    Write("shaders/gl_surf/post_motionblur.surf", "local float4 MotionInfo 1 0 0 0\nlayer\nprogram probe_motion\n"
                                                  "cull none\ndepthFunc always\ndepthWrite 0\nblendOps one zero\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    FilterParam("FILTER_MotionBlur", "MotionInfo", {1.0f, 0.0f, 0.0f, 1.0f});
    matrix4 moved = matrix4::ident;
    // Element 12 is the x translation in this column-major layout, the same value the probe reads
    // as u_camera[3][0]. The camera's own matrix is set to identity below, so blue would be 0 if
    // the swap did not happen.
    moved.m[12] = 0.5f;
    GFX_matrixSetType(MATRIX_Spare8);
    GFX_matrixSet(moved);
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixSetIdentity();
    Frame frame;
    // Two frames with different clear depths tell the two textures apart. The second frame should
    // give 0.25 x 255 = 64 in red and 0.75 x 255 = 191 in green; exchanged textures would swap the
    // numbers.
    frame.clearDepth = 0.25f;
    frame.Run();
    frame.clearDepth = 0.75f;
    frame.Run();
    const std::vector<uint8_t> pixels = window.ReadPixels();
    const uint8_t* p = FrameKit::Pixel(pixels, window.width(), 100, 100);
    EXPECT_NEAR(p[0], 64, 1) << "the previous frame's depth, 0.25";
    EXPECT_NEAR(p[1], 191, 1) << "this frame's, 0.75";
    EXPECT_NEAR(p[2], 128, 1) << "kind 8 in place of the camera";
    matrix4 camera;
    // The swap must last only as long as the filter. Were it left in place, this would read 0.5
    // and the next user of the camera matrix would get the wrong one.
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixGet(camera);
    EXPECT_EQ(camera.m[12], 0.0f) << "the camera matrix is restored";
    matrix4 projection;
    GFX_matrixSetType(MATRIX_CameraProj);
    GFX_matrixGet(projection);
    EXPECT_EQ(projection.m[0], 1.0f) << "and the camera projection";
}

// The game world's filter set-up before each frame's chain: kinds 8 and 9 the primary camera's
// view and projection, kinds 4 and 5 those of the frame before.
TEST(FilterSetup, TheBackgroundHandsTheMotionBlurThisAndTheLastCamera)
{
    // Views are marked by their x translation and projections by their x scale, so one number
    // tells which camera a matrix came from.
    auto translated = [](float x) {
        matrix4 m = matrix4::ident;
        m.m[12] = x;
        return m;
    };
    auto scaled = [](float s) {
        matrix4 m = matrix4::ident;
        m.m[0] = s;
        return m;
    };
    // Returns a copy and reads the kind directly, without GFX_matrixSetType, which would change
    // the selected stack that the loop checks.
    auto get = [](matrixType kind) {
        revMark mark = -1;
        return *matrixGetPtr(kind, &mark);
    };
    CameraInfo& camera = Camera::m_primaryCam;
    // The primary camera is shared by the whole program, so it is saved here and put back at the
    // end. The loop uses EXPECT throughout, which does not leave the test early and skip that.
    const CameraInfo before = camera;
    GFX_matrixSetType(MATRIX_ModelView);
    struct Frame {
        float x, s;
        float lastX, lastS;
    };
    // The first frame here keeps (1, 2); each later one sees the one before as the last camera.
    const Frame frames[] = {{1, 2, -1, -1}, {3, 4, 1, 2}, {3, 4, 3, 4}, {5, 6, 3, 4}};
    // The third entry repeats the second camera and expects (3, 4) as the last one too: the
    // history moves on with each call, even when the camera stands still.
    for (const Frame& f : frames) {
        camera.view = translated(f.x);
        camera.projection = scaled(f.s);
        Background::setupFilters();
        EXPECT_EQ(get(MATRIX_Spare8).m[12], f.x);
        EXPECT_EQ(get(MATRIX_Spare9).m[0], f.s);
        // A lastX of -1 means no expectation. The first call hands over whatever camera was kept
        // before this test, which is not known here.
        if (f.lastX >= 0) {
            EXPECT_EQ(get(MATRIX_LastCamera).m[12], f.lastX) << f.x;
            EXPECT_EQ(get(MATRIX_LastCameraProj).m[0], f.lastS) << f.x;
        }
        // GFX_matrixSetType returns the kind selected until now, so this shows that setupFilters
        // put the selection back after writing its own matrices.
        const matrixType selected = GFX_matrixSetType(MATRIX_ModelView);
        EXPECT_EQ(selected, MATRIX_ModelView) << "the selected stack stays";
    }
    camera = before;
}

class GLComposition : public FrameKit::ShaderFixture {};

// A probe in the composition's place: red the scene (unit 1), green the blurred interface's alpha
// (unit 2), blue the blurred scene (unit 3).
TEST_F(GLComposition, TheUnitsOfTheCompositionAndTheirDefaults)
{
    DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 1\n");
    Write("shaders/gl_prog/probe_ui.prog",
          "add vert_script post.vert\nadd frag_text #version 330 core\n"
          "add frag_text uniform sampler2D u_scene; uniform sampler2D u_blur; uniform sampler2D u_sceneBlur;\n"
          "add frag_text in vec2 v_uv; out vec4 c;\n"
          "add frag_text void main() { c = vec4(texture(u_scene, v_uv).r, texture(u_blur, v_uv).a, "
          "texture(u_sceneBlur, v_uv).r, 1.0); }\n"
          "compile\ninput pos uv0\nmatrix projection u_projection\nmatrix modelview u_modelview\n"
          "local tex u_scene 1\nlocal tex u_blur 2\nlocal tex u_sceneBlur 3\n");
    Write("shaders/gl_surf/post_uiscene.surf", "layer\nprogram probe_ui\ncull none\ndepthFunc always\n"
                                               "depthWrite 0\nblendOps one zero\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    struct Case {
        const char* what;
        int uiFX;
        bool withScene;
        int red, green, blue;
    };
    const Case cases[] = {
        // The scene (red) and its blur; the blurred interface only from 2 on ("default_zero").
        {"a scene, CFG_UI_FX 1", 1, true, 255, 0, 255},
        {"a scene, CFG_UI_FX 2", 2, true, 255, 255, 255},
        // Front-end frames: "default_black" and "default_black_2" for the scene.
        {"no scene, CFG_UI_FX 1", 1, false, 0, 0, 0},
        {"no scene, CFG_UI_FX 2", 2, false, 0, 255, 0},
    };
    // All cases share one window, and those without a scene come last. The red scene of the
    // earlier cases has been through the targets by then, so a red of 0 also shows that nothing
    // stale is sampled.
    for (const Case& c : cases) {
        SetBase("CFG_UI_FX", c.uiFX);
        Frame frame;
        frame.clear = vector4(1, 0, 0, 1);
        frame.withScene = c.withScene;
        frame.Run();
        const std::vector<uint8_t> pixels = window.ReadPixels();
        const uint8_t* p = FrameKit::Pixel(pixels, window.width(), 128, 96);
        // Expected values follow from the inputs: the scene is cleared to pure red, so it and its
        // blur read 255, and green is the alpha of the empty interface layer, 255 once blurred or
        // 0 from the default texture.
        EXPECT_EQ(p[0], c.red) << c.what;
        EXPECT_EQ(p[1], c.green) << c.what;
        EXPECT_EQ(p[2], c.blue) << c.what;
    }
}

TEST_F(GLComposition, TheInterfaceComposedOverTheScene)
{
    DevConfig("#def CFG_Anti_Alias 2\n#def CFG_UI_FX 2\n");
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const dynHandle flat = FrameKit::FlatInstance();
    Frame frame;
    frame.clear = vector4(0.05f, 0.1f, 0.15f, 1.0f);
    frame.scene = [&] { DrawScene(flat); };
    frame.ui = [&] {
        PixelProjection();
        GFX_batchGeoStart(BATCH_Triangles, flat);
        // A translucent panel (the blurred scene shows through it), an opaque button, a
        // half-transparent bar.
        Rect(140, 20, 240, 120, vector4(0.1f, 0.1f, 0.1f, 0.5f));
        Rect(155, 35, 225, 55, vector4(0.9f, 0.8f, 0.2f, 1.0f));
        Rect(16, 150, 120, 160, vector4(0.2f, 1.0f, 0.6f, 0.5f));
        GFX_batchGeoEnd(BATCH_Triangles);
        // Lines are a batch kind of their own, so the triangle batch is ended before this one
        // begins.
        GFX_batchGeoStart(BATCH_Lines, flat);
        unsigned short* indices = nullptr;
        // Reserving gives room for two vertices and two indices to be written in place; the claim
        // below states how many were really used and has to come after they are filled in.
        batchVertex* v = GFX_batchGeoReserve(BATCH_Lines, 2, 2, &indices);
        // The half-pixel coordinates run the line through pixel centres. On a whole number it
        // would lie on the border between two rows, and rounding could put it in either.
        FrameKit::Vertex(v[0], 140.5f, 130.5f, vector4(1, 1, 1, 1));
        FrameKit::Vertex(v[1], 240.5f, 130.5f, vector4(1, 1, 1, 1));
        indices[0] = 0, indices[1] = 1;
        GFX_batchGeoClaim(BATCH_Lines, 2, 2);
        GFX_batchGeoEnd(BATCH_Lines);
    };
    frame.Run();
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("ui_composition.png"));
    // The comparison returns a description of the difference, and an empty string when the picture
    // matches its reference.
    EXPECT_TRUE(differs.empty()) << differs;
}

}  // namespace
