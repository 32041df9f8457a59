// The game view's letterbox bars and full-screen fade on a real device (offscreen): half-open bars
// under a half fade over a cleared frame of 256 x 192, each pixel checked against the blend of the
// tuning colours (within 3 of the expected channel), and no GL error left. The meta marks' boxes
// against their reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

bool FrameSize(int& width, int& height)
{
    width = kWidth;
    height = kHeight;
    return true;
}

class LegacyMainScreenBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(mGl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&mGl);
        m_previousSize = MainUIImpl::s_windowSize;
        MainUIImpl::s_windowSize = &FrameSize;
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
    }
    void TearDown() override
    {
        m_ui.reset();
        MainUIImpl::s_windowSize = m_previousSize;
        Draw_releaseInstance();
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    rndTable mGl{};
    RglKit::Window mWindow;
    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    bool (*m_previousSize)(int&, int&) = nullptr;
};

TEST_F(LegacyMainScreenBars, HalfOpenBarsUnderAHalfFade)
{
    struct Case {
        const char* name;
        float bars, fade;
    };
    const Case cases[] = {{"bars and fade", 0.5f, 0.5f}, {"nothing drawn", 0.0f, 0.0f}, {"bars only", 1.0f, 0.0f}};
    const vector4 clear(0.0f, 0.0f, 0.4f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui->m_letterboxFraction = c.bars;
        m_ui->m_letterboxAspect = 1.85f;
        m_ui->m_fadeLevel = c.fade;
        m_ui->m_fadeColour = vector4(1.0f, 0.0f, 0.0f, 1.0f);
        RglKit::BeginPixels(mGl, kWidth, kHeight, clear);
        muiDrawScissorBars(m_ui.get());
        muiDrawFullscreenFade(m_ui.get());
        mWindow.finish();
        ASSERT_EQ(mWindow.error(), 0u);
        const std::vector<uint8_t> frame = mWindow.readFrame();
        const float bar = muiLetterboxBar(c.bars, 1.85f, kWidth, kHeight) * kHeight;
        const vector4 barColour = muiTwkLetterBoxStartColour + (muiTwkLetterBoxEndColour - muiTwkLetterBoxStartColour) * c.bars;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            // Rows on a bar's edge may go either way.
            const float fromEdge = std::min(std::fabs(y + 0.5f - bar), std::fabs(y + 0.5f - (kHeight - bar)));
            if (c.bars > 0.0f && fromEdge < 1.0f)
                continue;
            const bool inBar = c.bars > 0.0f && (y + 0.5f < bar || y + 0.5f > kHeight - bar);
            vector4 expected = inBar ? barColour : clear;
            expected = expected * (1.0f - c.fade) + m_ui->m_fadeColour * c.fade;
            for (int x = 0; x < kWidth; x += 7) {
                const uint8_t* p = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
                const float want[3] = {expected.x * 255.0f, expected.y * 255.0f, expected.z * 255.0f};
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(p[k] - want[k]) > 3.0f && wrong++ < 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << k << ": " << int(p[k])
                                      << ", expected " << want[k];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Two group targets that ask for a box, one so small it takes the smallest box size, and a ping's
// (kind 8) that asks for none: two cyan outlines a pixel wide over the cleared frame (the
// reference view_meta_boxes.png, looked at: a box left of the middle, a smaller one to the
// right, nothing else), channels within 8, at most 0.5 % of the pixels outside.
TEST_F(LegacyMainScreenBars, MetaMarksBoxTheirGroupTargets)
{
    const float savedSize = muiTwkMinimumSelectionBoxSize;
    muiTwkMinimumSelectionBoxSize = 0.1f;
    Selection members;
    m_selector.addMetaSelTarg(&members, vector2(0.3f, 0.5f), 0.15f, 100.0f, 2, 0);
    m_selector.addMetaSelTarg(&members, vector2(0.75f, 0.5f), 0.001f, 100.0f, 2, 0);
    m_selector.addMetaSelTarg(&members, vector2(0.5f, 0.8f), 0.1f, 100.0f, 8, 0);
    RglKit::BeginPixels(mGl, kWidth, kHeight, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    muiDrawMeta2D(m_ui.get());
    mWindow.finish();
    ASSERT_EQ(mWindow.error(), 0u);
    const std::vector<uint8_t> frame = mWindow.readFrame();
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CURSOR_REFERENCES, "view_meta_boxes"), "");
    m_selector.clearMetaSelTargs();
    muiTwkMinimumSelectionBoxSize = savedSize;
}

}  // namespace
