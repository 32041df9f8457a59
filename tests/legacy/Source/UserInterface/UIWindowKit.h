// What the legacy interface's picture tests share: the drawing kit's window (offscreen, 256 x 192:
// the 800 x 600 interface space undistorted) with its renderer table as the core's and the global
// one, the project's font as "default", and the render state the interface draws in (unit-square
// projection, smooth shading, alpha blending, no depth test). A frame ends with texturing, the
// scissor, shading and blending put back, the renderer's default-state check, and the read-back; any OpenGL error fails
// the case. Frames are compared with references/ at the kit's tolerance (each channel within 8,
// at most 0.5 % of the pixels outside; QV_UPDATE_REFERENCES=1 rewrites them, and a new or changed
// one is looked at before it is kept).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"

namespace UIWindowKit {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;
constexpr unsigned int kSmoothCap = 5, kBlendCap = 6, kTexture2DCap = 8, kScissorCap = 59;

class InterfaceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kFrameWidth, kFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        mSavedGlobal = ::gl;
        ::gl = gl;
        mSavedWidth = g_windowWidth;
        mSavedHeight = g_windowHeight;
        g_windowWidth = kFrameWidth;
        g_windowHeight = kFrameHeight;
        mFont = std::make_unique<LegacyFontKit::ProjectFont>(kFrameWidth, kFrameHeight);
        ASSERT_TRUE(mFont->aliased());
    }
    void TearDown() override
    {
        RenderUIPrim::SetRenderProxy(nullptr);
        mFont.reset();
        if (mWindow.attached()) {
            TextureRegistry::release();
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        g_windowWidth = mSavedWidth;
        g_windowHeight = mSavedHeight;
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    // The interface draw's state: the unit square, smooth shading and blending by source alpha
    // (the capabilities ensured as the interface draw ensures them, the changes kept), no depth
    // test.
    void BeginInterface()
    {
        RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        const BooleanCap caps[] = {kSmoothCap, kBlendCap, kCapListEnd};
        mCapChanges = CapChanges{};
        gl.ensureCaps(caps, &mCapChanges);
        mSrcBlend = gl.getSrcBlend();
        mDestBlend = gl.getDestBlend();
        gl.setSrcBlend(srcalphaBlend);
        gl.setDestBlend(invsrcalphaBlend);
    }
    // After the proxy's RenderEnd: what the primitives switched for themselves is off again.
    std::vector<uint8_t> EndInterface(const char* what)
    {
        EXPECT_FALSE(gl.getCap(kScissorCap)) << what << ": the clip put back";
        EXPECT_FALSE(gl.getCap(kTexture2DCap)) << what << ": texturing put back";
        gl.setSrcBlend(mSrcBlend);
        gl.setDestBlend(mDestBlend);
        gl.restoreCaps(&mCapChanges);
        EXPECT_FALSE(gl.getCap(kBlendCap)) << what << ": blending put back";
        EXPECT_FALSE(gl.getCap(kSmoothCap)) << what << ": flat shading again";
        gl.checkDefaultState(what, DefaultOpenGLState(0));
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u) << what;
        gl.endFrame();
        return frame;
    }

    rndTable gl{};
    rndTable mSavedGlobal{};
    RglKit::Window mWindow;
    std::unique_ptr<LegacyFontKit::ProjectFont> mFont;
    int32_t mSavedWidth = 0, mSavedHeight = 0;
    unsigned int mSrcBlend = 0, mDestBlend = 0;
    CapChanges mCapChanges{};
};

// The kit's window kept as a member of a case that makes its world first (the window's data would
// answer for the world's types): started and stopped by the case.
struct KeptWindow : InterfaceWindowTest {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using InterfaceWindowTest::gl;
    using InterfaceWindowTest::mWindow;
};

// The active screens drawn by the screen manager on the kept window in the interface's state,
// compared with the reference `name` of `folder`: "" when alike, else what differs (an OpenGL
// error among it).
inline std::string DrawScreensAgainst(KeptWindow& window, const std::string& folder, const char* name)
{
    UI::NewUIScreenManager::i()->Flush();
    rndTable& table = window.gl;
    RglKit::BeginPixels(table, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
    table.setMatrixMode(projectionMatrix);
    table.setIdentity();
    table.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    table.setMatrixMode(modelviewMatrix);
    UI::NewUIScreenManager::DrawFunction();
    const std::vector<uint8_t> image = window.mWindow.readFrame();
    const unsigned error = window.mWindow.error();
    table.endFrame();
    if (error != 0)
        return "an OpenGL error " + std::to_string(error);
    return RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, folder, name);
}

}  // namespace UIWindowKit
