// The legacy sensor pings drawn on this machine's OpenGL through the drawing kit's window (256 x
// 192, offscreen, compatibility profile) with the program's own ping templates: a point, an owner
// and a selection ping seen from above, in the main view (pulse 0) and in the sensors view (pulse
// above 0, where the growing pings' rings show), and with the owner's ship under the mouse; frames
// against references/ at the kit's tolerance (QV_UPDATE_REFERENCES=1 rewrites them; a new or
// changed one is looked at before it is kept), any OpenGL error failing a case. After a draw,
// blending, its factors, texturing and lighting are as they were before and the depth test and
// depth writes are on, whatever they were, as OpenGL itself reports them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/StateBlock/MeshShaders.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "Source/Platform/PlatInterfaces.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/Network/PingTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
const vector4 kSpace(0.02f, 0.02f, 0.06f, 1.0f);

template <typename F>
F Load(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// What OpenGL itself reports of the state the pings' drawing touches.
struct GLState {
    int blend, texture, lighting, depthTest, depthWrite, src, dest;
    bool operator==(const GLState& o) const
    {
        return blend == o.blend && texture == o.texture && lighting == o.lighting && depthTest == o.depthTest &&
               depthWrite == o.depthWrite && src == o.src && dest == o.dest;
    }
};

std::ostream& operator<<(std::ostream& out, const GLState& s)
{
    return out << "blend " << s.blend << ", texture " << s.texture << ", lighting " << s.lighting << ", depth test "
               << s.depthTest << ", depth writes " << s.depthWrite << ", factors " << s.src << " " << s.dest;
}

GLState ReadGLState()
{
    static const auto isEnabled = Load<GLboolean (*)(GLenum)>("glIsEnabled");
    static const auto integers = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    GLState state{};
    state.blend = isEnabled(0x0BE2);
    state.texture = isEnabled(0x0DE1);
    state.lighting = isEnabled(0x0B50);
    state.depthTest = isEnabled(0x0B71);
    GLint value = 0;
    integers(0x0B72, &value);
    state.depthWrite = value != 0;
    integers(0x0BE1, &value);
    state.src = value;
    integers(0x0BE0, &value);
    state.dest = value;
    return state;
}

// The owner's ship the interface's mouse-over selection holds, when a case asks for one.
const Selection* gMouseOver = nullptr;
const Selection* MouseOver() { return gMouseOver; }

class LegacyPingDraw : public ::testing::Test {
protected:
    LegacyPingDraw() : mServices(mSaves.Path()) {}

    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        // As the program draws: meshes through the mesh shaders, 2D items queued for the debug
        // drawing that shows them after the world.
        MeshShadersInstall();
        DebugRender::Register(&mDebug);
        QvTest::StartSuiteSounds().addEvery();
        PingKit::SetPingTime(0.0f);
        PingManager::Shutdown();
        ASSERT_TRUE(PingManager::Startup());
        ASSERT_EQ(PingManager::Instance()->templateCount(), 3u);
        SimKit::kitMeshStatic(EntType::Salvage, "ping_hull");
        PingInterfaceHooks hooks;
        hooks.mouseOverSelection = &MouseOver;
        SetPingInterface(hooks);
        gMouseOver = nullptr;
        // The system cursor off every ping: without a window of the application's it stands at the
        // screen's middle, where a ping may lie, and a ping under it is drawn hovered.
        if (SysInputInterface* input = SysInputInterface::i())
            input->SetCursorPos(-1.0f, -1.0f);
    }
    void TearDown() override
    {
        gMouseOver = nullptr;
        SetPingInterface(PingInterfaceHooks());
        PingManager::Shutdown();
        QvTest::EndSuiteSounds();
        DebugRender::Unregister(&mDebug);
        MeshShadersReset();
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    SimKit::KitHull* Hull(const vector3& at)
    {
        return SimKit::file(new SimKit::KitHull(EntType::Salvage, "ping_hull", nullptr), at);
    }
    // The three pings of every picture, made at time 0; the owner's ship is `owner`.
    void MakePings()
    {
        PingManager& pings = *PingManager::Instance();
        ASSERT_EQ(pings.addPointPing(L"", "anomaly", vector3(-2200.0f, 0.0f, -1200.0f), nullptr), 1u);
        mOwnerShip = Hull(vector3(1800.0f, 0.0f, -1000.0f));
        mOwner.push_back(mOwnerShip);
        ASSERT_EQ(pings.addOwnerPing(L"", "battle", mOwnerShip, false), 2u);
        mGroup.push_back(Hull(vector3(-800.0f, 0.0f, 1200.0f)));
        mGroup.push_back(Hull(vector3(800.0f, 0.0f, 1600.0f)));
        ASSERT_EQ(pings.addSelectionPing(L"", "hyperspaceOut", mGroup), 3u);
    }
    std::vector<uint8_t> Draw(float pulse)
    {
        RglKit::BeginPixels(gl, kWidth, kHeight, kSpace);
        // Half a second in: every ping is growing.
        PingKit::SetPingTime(0.5f);
        PingManager::Instance()->render(&mCamera, 0.0f, pulse);
        mDebug.Display();
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
        return frame;
    }

    QvTest::TempDir mSaves;
    LegacyDataServices mServices;
    SimKit::World mWorld{2};
    PingKit::TopDownCamera mCamera{5000.0f, float(kWidth) / float(kHeight)};
    rndTable gl{};
    RglKit::Window mWindow;
    DebugRenderProxyImp mDebug;
    SimKit::KitHull* mOwnerShip = nullptr;
    Selection mOwner;
    Selection mGroup;
};

TEST_F(LegacyPingDraw, PointOwnerAndSelectionPingsInBothViewsAndHoveredMatchTheirPictures)
{
    MakePings();
    struct Case {
        const char* reference;
        float pulse;
        bool ownerUnderMouse;
    };
    const Case cases[] = {
        {"legacy_pings_main_view", 0.0f, false},
        {"legacy_pings_sensors_view", 1.0f, false},
        {"legacy_pings_owner_hovered", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        gMouseOver = c.ownerUnderMouse ? &mOwner : nullptr;
        const std::vector<uint8_t> frame = Draw(c.pulse);
        EXPECT_EQ(PingManager::Instance()->hoveredPing(), c.ownerUnderMouse ? 2u : 0u);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, PING_REFERENCES, c.reference), "");
    }
}

TEST_F(LegacyPingDraw, DrawingLeavesBlendingTexturingAndLightingAsTheyWereAndDepthOn)
{
    MakePings();
    constexpr unsigned kDepthTest = 1, kLighting = 4, kBlend = 6, kTexture2D = 8;
    struct Case {
        const char* what;
        bool blend, texture, lighting, depthTest, depthWrite;
        unsigned src, dest;
        GLState after;
    };
    // Blend factors: the renderer's one/zero, source colour/destination alpha; OpenGL's numbers.
    const Case cases[] = {
        {"all off", false, false, false, false, false, 0x301, 0x300, {0, 0, 0, 1, 1, 1, 0}},
        {"all on", true, true, true, true, true, 0x308, 0x306, {1, 1, 1, 1, 1, 0x0300, 0x0304}},
        {"mixed", true, false, true, false, true, 0x304, 0x305, {1, 0, 1, 1, 1, 0x0302, 0x0303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RglKit::BeginPixels(gl, kWidth, kHeight, kSpace);
        gl.setCap(kBlend, c.blend);
        gl.setCap(kTexture2D, c.texture);
        gl.setCap(kLighting, c.lighting);
        gl.setCap(kDepthTest, c.depthTest);
        gl.setDepthWrite(c.depthWrite);
        gl.setSrcBlend(c.src);
        gl.setDestBlend(c.dest);
        PingKit::SetPingTime(0.5f);
        PingManager::Instance()->render(&mCamera, 0.0f, 1.0f);
        EXPECT_EQ(ReadGLState(), c.after);
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
    }
}

// Without pings nothing is touched: the state stays as it was set.
TEST_F(LegacyPingDraw, WithoutPingsTheStateIsNotTouched)
{
    RglKit::BeginPixels(gl, kWidth, kHeight, kSpace);
    gl.setCap(1, false);
    gl.setDepthWrite(false);
    const GLState before = ReadGLState();
    PingManager::Instance()->render(&mCamera, 0.0f, 1.0f);
    EXPECT_EQ(ReadGLState(), before);
    EXPECT_EQ(before.depthTest, 0);
    gl.endFrame();
}

}  // namespace
