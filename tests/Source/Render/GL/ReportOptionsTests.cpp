// The device's parts that need no device: the creation flag, the renderer's part number, frames
// presented when the next starts, the frame-rate report's arithmetic and file; the graphics
// options.
#include <gtest/gtest.h>

#include <string>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/gfxReport.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"

namespace {

TEST(Device, CreatedOnceAndTheFirstFrameSwapsNothing)
{
    EXPECT_TRUE(GFX_glCreate());
    EXPECT_FALSE(GFX_glCreate());
    EXPECT_FALSE(GFX_windowAttached());
    // Without a device the frames still keep their order: the very first start presents nothing,
    // an ended frame is presented by the next start.
    EXPECT_EQ(GFX_displayFramesPresented(), 0u);
    GFX_displayStartFrame(0.5f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), 0u);
    GFX_displayEndFrame();
    GFX_displayStartFrame(1.0f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), 1u);
    GFX_displayEndFrame();
}

TEST(Device, RendererPartNumbers)
{
    const struct {
        const char* renderer;
        int part;
        const char* suffix;
    } cases[] = {
        {"NVIDIA GeForce GT 650M OpenGL Engine", 650, "M"},
        {"AMD Radeon HD 6970M OpenGL Engine", 6970, "M"},
        // No characters after the run: the suffix is left as it was.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 256, "kept"},
        {"Intel Iris Pro Graphics", 0, "kept"},
        {"Card 12x 34567x 890", 34567, "x"},
        // Scanning resumes one character past a run: the space before "1234" is passed over.
        {"GPU 9000 1234", 9000, "kept"},
        // A run too long for an int saturates; the suffix keeps 31 characters.
        {"Engine 123456789012345678901234567890123456789suffix-that-is-far-too-long-to-keep", 2147483647,
         "suffix-that-is-far-too-long-to-"},
    };
    for (const auto& c : cases) {
        int part = 0;
        char suffix[32] = "kept";
        HELP_LocateRendererSubs(c.renderer, part, suffix);
        EXPECT_EQ(part, c.part) << c.renderer;
        EXPECT_STREQ(suffix, c.suffix) << c.renderer;
    }
}

class FrameReport : public RenderKit::ScriptFixture {};

TEST_F(FrameReport, CountsFramesPerSecondWithTheCarriedShare)
{
    HELP_FrameReport report;
    report.Start(3, "bin:glReport.log");
    ASSERT_TRUE(report.active());
    // Worked: frames of 0.25 s make 4 a second exactly. Frames of 0.3 s: the fourth ends at 1.2 s,
    // 0.2 s of it in the next second, so 4 - 0.2 / 0.3 frames count and 0.666667 carries over;
    // the next second ends in the eighth frame (2.4 s), 3.333333 + 0.666667 ... and so on.
    for (int i = 0; i < 4; ++i)
        report.Frame(0.25f);
    for (int i = 0; i < 4; ++i)
        report.Frame(0.3f);
    report.Frame(0.0f);  // a zero duration counts nothing
    for (int i = 0; i < 3; ++i)
        report.Frame(0.3f);
    // Three seconds: the buffer of three is full and written.
    const std::string written = QvTest::ReadFile(Path("glReport.log"));
    EXPECT_EQ(written, "4.000000,\n3.333333,\n3.333333,\n");
    report.Finish();
    EXPECT_FALSE(report.active());
}

TEST_F(FrameReport, TheRestIsWrittenAtTheEndAndAnUnopenedFileTakesNothing)
{
    HELP_FrameReport report;
    report.Start(10, "bin:glReport.log");
    for (int i = 0; i < 17; ++i)
        report.Frame(0.125f);
    report.Finish();
    // Two whole seconds of eight frames; the frame begun in the third is not a second yet.
    EXPECT_EQ(QvTest::ReadFile(Path("glReport.log")), "8.000000,\n8.000000,\n");

    HELP_FrameReport nowhere;
    nowhere.Start(1, "noSuchAlias:glReport.log");
    EXPECT_TRUE(nowhere.active()) << "the report runs on without its file";
    nowhere.Frame(1.0f);
    nowhere.Finish();
}

TEST(GraphicsOptions, DefaultsAndOptions)
{
    gfxOptionsManager::shutdown();
    ASSERT_TRUE(gfxOptionsManager::startup());
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    EXPECT_EQ(options->hyperspaceResolution(), 512.0f);
    EXPECT_EQ(options->godRaysResolution(), 512.0f);
    EXPECT_EQ(options->bloomResolution(), 512.0f);
    EXPECT_EQ(options->shadowResolution(), 2048.0f);
    EXPECT_TRUE(options->canHandleExtraLights());
    EXPECT_TRUE(gfxOptionsManager::shutdown());
    EXPECT_TRUE(gfxOptionsManager::shutdown()) << "nothing to delete";

    CmdLine::Add("bloomResolution", "300");
    EXPECT_TRUE(gfxOptionsManager::startup());
    CmdLine::Remove("bloomResolution");
    EXPECT_FALSE(gfxOptionsManager::startup()) << "the first instance keeps its options";
    options = gfxOptionsManager::instance();
    EXPECT_EQ(options->bloomCopies()[0], 300.0f);
    EXPECT_EQ(options->bloomCopies()[1], 300.0f);
    EXPECT_EQ(options->shadowCopies()[1], 2048.0f);
    EXPECT_EQ(options->godRaysResolution(), 512.0f);
    gfxOptionsManager::shutdown();

    EXPECT_TRUE(memtracker::GameMemoryUsage::Startup());
    EXPECT_FALSE(memtracker::GameMemoryUsage::Release());
    EXPECT_TRUE(memtracker::GameMemoryUsage::Shutdown());
}

}  // namespace
