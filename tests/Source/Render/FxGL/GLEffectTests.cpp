// Effect rings, beams, trails and hyperspace gates on a real device through the engine's window:
// billboard rings drawn through the project's "fx_ring_basic" surface, a mesh ring, jittered and
// bent beams through "fx_beam_basic", a billboard trail through "fx_trail_basic" and a gate with
// its outline through "fx_hyperspace", each compared with its reference image (each channel within
// 8, at most 0.5 % of the pixels outside); the draw calls of the batching counted through the GL
// call counter (one strip per beam; a beam whose texture is missing still drawing its colour); a
// random frame of an animated texture; any GL error fails the test. Textures come from the model
// tool's spot images, meshes from its box model; the effect files are written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tools/pmxtool/PMXWriter.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

using FrameKit::Frame;
using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

const vector3 kEye(0.0f, 0.0f, 60.0f);

class GLEffects : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Bloom_FX 0\n");
        for (const char* kind : {"glow", "ring"}) {
            const std::vector<uint8_t> tga = PMXWrite::SpotTarga(kind, 64);
            Write(std::string("art/fx/") + kind + ".tga", std::string(tga.begin(), tga.end()));
        }
        Write("art/fx/flip.anim", "fps = 1\nloopCount = 1000\ntexture = { \"Data:art/fx/glow.tga\", \"Data:art/fx/ring.tga\" }\n");
        std::string error;
        ASSERT_TRUE(PMXWrite::WriteModelFile(PMXWrite::BoxModel(vector3(1, 1, 1), false, false), Path("art/fx/cube.pmx"),
                                             &error))
            << error;
        fx = FXManager::Instance();
        // Random start angles and factors the same in every run.
        srand_wincompatible(2026);
    }
    void TearDown() override
    {
        FXManager::Shutdown();
        TextureRegistry::release();
        FrameKit::ShaderFixture::TearDown();
    }
    void Effect(const std::string& name, const std::string& entries, const char* style = "STYLE_RING")
    {
        Write("art/fx/" + name + ".lua",
              std::string("fx = { style = \"") + style + "\", properties = { " + entries + " } }\n");
    }
    // An object of the type placed by the matrix.
    template<class T>
    T* Create(const char* type, const matrix4& at)
    {
        const FXManager::Handle h = fx->ObjectCreate(type, nullptr, 2);
        EXPECT_TRUE(h.isValid()) << type;
        fx->ObjectSetTransform(h, at);
        handles.push_back(h);
        return const_cast<T*>(dynamic_cast<const T*>(fx->ObjectGet(h)));
    }
    std::vector<FXManager::Handle> handles;
    // One frame of the objects of the type against the reference image of that name.
    template<class T>
    static void ExpectFrameMatches(const GLWindow& window, const char* type, const std::vector<T*>& objects,
                                   const char* reference)
    {
        const FXManager::Type* drawn = FXManager::Instance()->TypeGet(type, false);
        ASSERT_NE(drawn, nullptr) << type;
        Frame frame;
        frame.scene = [&] { Draw(drawn, objects); };
        frame.Run();
        EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                               std::string(QV_TEST_SOURCE_DIR) + "/references/" + reference, 8, 255),
                  "");
    }
    // A ring of the type at a place, aged `age` seconds.
    FXRing::Obj* Place(const char* type, const vector3& at, float age)
    {
        const FXManager::Handle h = fx->ObjectCreate(type, nullptr, 2);
        EXPECT_TRUE(h.isValid()) << type;
        matrix4 m = matrix4::ident;
        MathHelp::SetTranslation(m, at);
        fx->ObjectSetTransform(h, m);
        auto* ring = const_cast<FXRing::Obj*>(dynamic_cast<const FXRing::Obj*>(fx->ObjectGet(h)));
        ring->Update(age);
        return ring;
    }
    // The objects of one type drawn as the frame draws them in a view.
    template<class T>
    static void Draw(const FXManager::Type* type, const std::vector<T*>& rings)
    {
        FrameKit::CameraAt(kEye);
        FXGL::m_view = FrameKit::LookAt(kEye, vector3(0, 0, 0));
        FXGL::m_position = kEye;
        FXGL::m_forward = vector3(0, 0, -1);
        type->RenderBegin();
        for (T* ring : rings)
            ring->Display(1.0f);
        type->RenderEnd();
    }
    // The draw calls of one frame drawing the objects.
    template<class T>
    static int DrawCallsOfAFrame(const FXManager::Type* type, const std::vector<T*>& objects)
    {
        GLCallCounter counter;
        int draws = -1;
        Frame frame;
        frame.scene = [&] {
            counter.Reset();
            Draw(type, objects);
            draws = counter.count("DrawArrays");
        };
        frame.Run();
        return draws;
    }
    FXManager* fx = nullptr;
};

std::string Prop(const char* name, const char* kind, const std::string& value)
{
    return std::string("{ name = \"") + name + "\", type = \"" + kind + "\", value = " + value + " }, ";
}

TEST_F(GLEffects, BillboardRingsMatchTheirReference)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("glowring", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") +
                           Prop("Billboard", "VARTYPE_BOOL", "1") + Prop("Blending", "VARTYPE_INT", "2") +
                           Prop("Radius", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 4, 1, 9 }") +
                           Prop("Colour", "VARTYPE_ARRAY_TIMECOLOUR",
                                "{ entry_00 = { 0, 1, 0.6, 0.2, 1 }, entry_01 = { 1, 0.2, 0.4, 1, 1 } }"));
    std::vector<FXRing::Obj*> rings;
    rings.push_back(Place("glowring", vector3(-12, 0, 0), 1.0f));
    rings.push_back(Place("glowring", vector3(0, 4, 0), 2.5f));
    rings.push_back(Place("glowring", vector3(12, -3, 0), 4.0f));
    const FXManager::Type* type = fx->TypeGet("glowring", false);
    ASSERT_NE(type, nullptr);
    Frame frame;
    frame.scene = [&] { Draw(type, rings); };
    frame.Run();
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           std::string(QV_TEST_SOURCE_DIR) + "/references/fx_billboard_rings.png", 8,
                                           255),
              "");
}

TEST_F(GLEffects, AMeshRingMatchesItsReference)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    ModelKit::Started started;
    GLErrorCheck errors;
    Effect("cubering", Prop("UseMesh", "VARTYPE_BOOL", "1") + Prop("Mesh", "VARTYPE_STRING", "\"Data:art/fx/cube.pmx\"") +
                           Prop("SpinX", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 3, 1, 3 }") +
                           Prop("Radius", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 8, 1, 8 }"));
    // The heap's handle serials draw from the same generator (one per shader and surface loaded):
    // the spin's start is drawn from a fresh seed, whatever the manifest holds.
    ASSERT_NE(fx->TypeGet("cubering", true), nullptr);
    srand_wincompatible(2026);
    std::vector<FXRing::Obj*> rings{Place("cubering", vector3(0, 0, 0), 1.0f)};
    ASSERT_NE(rings[0]->meshInstance, nullptr) << "the cube loaded";
    const FXManager::Type* type = fx->TypeGet("cubering", false);
    Frame frame;
    frame.scene = [&] { Draw(type, rings); };
    frame.Run();
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           std::string(QV_TEST_SOURCE_DIR) + "/references/fx_mesh_ring.png", 8, 255),
              "");
}

TEST_F(GLEffects, QuadsAreDrawnInBatchesOf256AndPerTexture)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("one", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") + Prop("Billboard", "VARTYPE_BOOL", "1"));
    Effect("flip", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/flip.anim\"") +
                       Prop("Billboard", "VARTYPE_BOOL", "1") + Prop("Duration", "VARTYPE_FLOAT", "100"));
    Effect("bare", Prop("Texture", "VARTYPE_STRING", "\"\"") + Prop("Billboard", "VARTYPE_BOOL", "1"));
    struct Case {
        const char* type;
        int rings;
        bool alternate;
        int draws;
    };
    for (const Case& c : {Case{"one", 300, false, 2}, Case{"one", 256, false, 1}, Case{"flip", 6, true, 6},
                          Case{"bare", 10, false, 0}}) {
        std::vector<FXRing::Obj*> rings;
        for (int i = 0; i < c.rings; ++i) {
            // With one frame a second, ages 0.5 and 1.5 show the two frames of the flip.
            const float age = c.alternate && i % 2 == 1 ? 1.5f : 0.5f;
            rings.push_back(Place(c.type, vector3(static_cast<float>(i % 20) - 10.0f, 0, 0), age));
        }
        const FXManager::Type* type = fx->TypeGet(c.type, false);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(DrawCallsOfAFrame(type, rings), c.draws) << c.type << " x " << c.rings;
        fx->ObjectDestroyAll();
    }
}

// A random frame drawn with the generator's largest value is the last frame, not one past it.
TEST_F(GLEffects, ARandomBitmapOfOneIsTheLastFrame)
{
    GLWindow window(64, 48);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("pick", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/flip.anim\"") +
                       Prop("RandomBitmap", "VARTYPE_BOOL", "1"));
    ASSERT_NE(fx->TypeGet("pick", true), nullptr);
    // A seed whose sixth value (after the five random factors) is 32767.
    unsigned seed = 0;
    for (unsigned s = 1; seed == 0 && s < 50000000u; ++s) {
        srand_wincompatible(s);
        int value = 0;
        for (int i = 0; i < 6; ++i)
            value = rand_wincompatible();
        if (value == 32767)
            seed = s;
    }
    ASSERT_NE(seed, 0u);
    srand_wincompatible(seed);
    FXRing::Obj* ring = Place("pick", vector3(0, 0, 0), 0.5f);
    EXPECT_EQ(ring->frameIndex, 1);
}

// A trail that has flown an arc for 1.5 s in updates of 40 ms, facing the camera.
TEST_F(GLEffects, ABillboardTrailMatchesItsReference)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("arc", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") + Prop("Width", "VARTYPE_FLOAT", "5") +
                      Prop("Length", "VARTYPE_FLOAT", "1") + Prop("Blending", "VARTYPE_INT", "1") +
                      Prop("ColourHead", "VARTYPE_COLOUR", "{ 1, 0.9, 0.2, 1 }") +
                      Prop("ColourTail", "VARTYPE_COLOUR", "{ 0.1, 0.3, 1, 1 }"),
           "STYLE_TRAIL");
    auto* trail = Create<FXTrail::Obj>("arc", matrix4::ident);
    ASSERT_NE(trail, nullptr);
    for (int i = 1; i <= 38; ++i) {
        const float t = 0.04f * static_cast<float>(i);
        matrix4 m = matrix4::ident;
        MathHelp::SetTranslation(m, vector3(-24.0f + 30.0f * t, 14.0f * std::sin(2.2f * t), 0.0f));
        fx->ObjectSetTransform(handles.back(), m);
        ASSERT_FALSE(trail->Update(0.04f));
    }
    ExpectFrameMatches(window, "arc", std::vector<FXTrail::Obj*>{trail}, "fx_billboard_trail.png");
}

// A gate halfway through its life (red turning green) with its white outline.
TEST_F(GLEffects, AGateWithItsOutlineMatchesItsReference)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("window", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") +
                         Prop("EdgeTexture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") +
                         Prop("EdgeTexture2", "VARTYPE_STRING", "\"\"") +
                         Prop("EdgeTexture_U_Offset", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 0.5, 1, 0.5 }") +
                         Prop("EdgeTexture_U_Repeat", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 0, 1, 0 }"),
           "STYLE_HYPERSPACE");
    matrix4 turned = matrix4::ident;
    MathHelp::Matrix4RotateZ(turned, 0.3f);
    MathHelp::SetTranslation(turned, vector3(2, 1, 0));
    auto* gate = Create<FXHyperspace::Obj>("window", turned);
    ASSERT_NE(gate, nullptr);
    fx->ObjectSetScale(handles.back(), 14.0f);
    fx->ObjectSetHeight(handles.back(), 9.0f);
    ASSERT_FALSE(gate->Update(2.5f));
    ExpectFrameMatches(window, "window", std::vector<FXHyperspace::Obj*>{gate}, "fx_hyperspace_gate.png");
}

TEST_F(GLEffects, GatesAreDrawnInBatchesOf64PerFrameWithALoopPerOutline)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const std::string glow = "\"Data:art/fx/glow.tga\"";
    Effect("one_edge", Prop("Texture", "VARTYPE_STRING", glow) + Prop("EdgeTexture", "VARTYPE_STRING", glow) +
                           Prop("EdgeTexture2", "VARTYPE_STRING", "\"\""),
           "STYLE_HYPERSPACE");
    Effect("two_edges", Prop("Texture", "VARTYPE_STRING", glow) + Prop("EdgeTexture", "VARTYPE_STRING", glow) +
                            Prop("EdgeTexture2", "VARTYPE_STRING", "\"Data:art/fx/ring.tga\""),
           "STYLE_HYPERSPACE");
    Effect("frames", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/flip.anim\"") +
                         Prop("EdgeTexture", "VARTYPE_STRING", glow) + Prop("EdgeTexture2", "VARTYPE_STRING", "\"\"") +
                         Prop("Duration", "VARTYPE_FLOAT", "30"),
           "STYLE_HYPERSPACE");
    Effect("lost", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/not_there.tga\"") +
                       Prop("EdgeTexture", "VARTYPE_STRING", "\"Data:art/fx/not_there.tga\""),
           "STYLE_HYPERSPACE");
    struct Case {
        const char* type;
        int gates;
        bool alternate;
        int draws;
    };
    for (const Case& c : {Case{"one_edge", 70, false, 2 + 70}, Case{"two_edges", 70, false, 2 + 140},
                          Case{"frames", 6, true, 6 + 6}, Case{"one_edge", 64, false, 1 + 64}, Case{"lost", 5, false, 0}}) {
        std::vector<FXHyperspace::Obj*> gates;
        for (int i = 0; i < c.gates; ++i) {
            matrix4 m = matrix4::ident;
            MathHelp::SetTranslation(m, vector3(static_cast<float>(i % 10) * 4.0f - 20.0f, 0, 0));
            gates.push_back(Create<FXHyperspace::Obj>(c.type, m));
            // With one frame a second, clocks of 0.5 and 1.5 s show the two frames of the flip.
            gates.back()->Update(c.alternate && i % 2 == 1 ? 1.5f : 0.5f);
        }
        const FXManager::Type* type = fx->TypeGet(c.type, false);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(DrawCallsOfAFrame(type, gates), c.draws) << c.type << " x " << c.gates;
        fx->ObjectDestroyAll();
        handles.clear();
    }
}

// Beams of one type along x at the given heights, aged 1 second, drawn from the eye as the frame
// draws them (the eye read from the primary camera). The jitter draws from the shared generator,
// which loading shaders, textures and targets uses too: it is seeded just before the drawing.
void DrawBeams(FXManager* fx, const char* name, const std::vector<float>& heights, int* draws = nullptr)
{
    std::vector<FXBeam::Obj*> beams;
    for (float y : heights) {
        const FXManager::Handle h = fx->ObjectCreate(name, nullptr, 2);
        ASSERT_TRUE(h.isValid()) << name;
        matrix4 m = matrix4::ident;
        m.PutVector3InRow(0, vector3(0, 0, -1));
        m.PutVector3InRow(2, vector3(1, 0, 0));
        m.PutVector3InRow(3, vector3(-25, y, 0));
        fx->ObjectSetTransform(h, m);
        fx->ObjectSetLength(h, 50.0f);
        auto* beam = const_cast<FXBeam::Obj*>(dynamic_cast<const FXBeam::Obj*>(fx->ObjectGet(h)));
        ASSERT_FALSE(beam->Update(1.0f));
        beams.push_back(beam);
    }
    const FXManager::Type* type = fx->TypeGet(name, false);
    ASSERT_NE(type, nullptr);
    GLCallCounter counter;
    Frame frame;
    frame.scene = [&] {
        FrameKit::CameraAt(kEye);
        Camera::m_subviewCur = -1;
        Camera::m_primaryCam.eye = kEye;
        counter.Reset();
        srand_wincompatible(2026);
        type->RenderBegin();
        for (FXBeam::Obj* beam : beams)
            beam->Display(1.0f);
        type->RenderEnd();
        if (draws != nullptr)
            *draws = counter.count("DrawArrays");
    };
    frame.Run();
}

TEST_F(GLEffects, JitteredBentBeamsMatchTheirReference)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Write("art/fx/zap.lua", "fx = { style = \"STYLE_BEAM\", properties = { " +
                                Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") +
                                Prop("Blending", "VARTYPE_INT", "2") +
                                Prop("Segments", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 8, 1, 8 }") +
                                Prop("Noise", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 0.05, 1, 0.05 }") +
                                Prop("Width", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 5, 1, 5 }") +
                                Prop("Length", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 1, 1, 1 }") +
                                Prop("Texture_U_Repeat", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 1, 1, 1 }") +
                                Prop("Arc", "VARTYPE_ARRAY_TIMEVECTOR3", "{ entry_00 = { 0, 0, 6, 0 }, entry_01 = { 1, 0, 6, 0 } }") +
                                Prop("Colour", "VARTYPE_ARRAY_TIMECOLOUR",
                                     "{ entry_00 = { 0, 0.4, 0.8, 1, 1 }, entry_01 = { 1, 0.4, 0.8, 1, 1 } }") +
                                "} }\n");
    int draws = -1;
    ASSERT_NO_FATAL_FAILURE(DrawBeams(fx, "zap", {-12.0f, 8.0f}, &draws));
    EXPECT_EQ(draws, 2) << "one strip per beam";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           std::string(QV_TEST_SOURCE_DIR) + "/references/fx_beams.png", 8, 255),
              "");
}

// A texture that cannot be found still gives a shader: the beam is drawn with what the registry
// gave; a hidden-graphics beam and an empty texture name draw nothing.
TEST_F(GLEffects, BeamsWithoutTheirTextureOrHiddenDrawAsTheyShould)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    struct Case {
        const char* name;
        std::string entries;
        int draws;
    };
    const Case cases[] = {
        {"lost", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/missing.tga\""), 1},
        {"bare", Prop("Texture", "VARTYPE_STRING", "\"\""), 0},
        {"hidden", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/glow.tga\"") + Prop("NonVisible", "VARTYPE_BOOL", "1"),
         0},
    };
    for (const Case& c : cases) {
        Write(std::string("art/fx/") + c.name + ".lua",
              "fx = { style = \"STYLE_BEAM\", properties = { " + c.entries + "} }\n");
        int draws = -1;
        ASSERT_NO_FATAL_FAILURE(DrawBeams(fx, c.name, {0.0f}, &draws));
        EXPECT_EQ(draws, c.draws) << c.name;
    }
}

// A beam whose texture is an animation holds its frames' textures while its type draws and gives
// every one back when the type's renderer goes (as a ring's does).
TEST_F(GLEffects, BeamsAndRingsGiveBackTheirAnimationsTextures)
{
    GLWindow window(64, 64);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Effect("flipbeam", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/flip.anim\""), "STYLE_BEAM");
    Effect("flipring", Prop("Texture", "VARTYPE_STRING", "\"Data:art/fx/flip.anim\"") +
                           Prop("Billboard", "VARTYPE_BOOL", "1"));
    TextureRegistry* registry = TextureRegistry::instance();
    ASSERT_NE(registry, nullptr);
    const size_t before = registry->size();
    ASSERT_NO_FATAL_FAILURE(DrawBeams(fx, "flipbeam", {0.0f}));
    const FXManager::Type* ring = fx->TypeGet("flipring", false);
    ASSERT_NE(ring, nullptr);
    std::vector<FXRing::Obj*> rings{Place("flipring", vector3(0, 0, 0), 0.5f)};
    Frame frame;
    frame.scene = [&] { Draw(ring, rings); };
    frame.Run();
    EXPECT_GE(registry->size(), before + 2) << "both frames of the animation are held";
    FXManager::Shutdown();
    fx = nullptr;
    EXPECT_EQ(registry->size(), before) << "every frame is given back";
}

}  // namespace
