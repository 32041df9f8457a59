// Screenshot and movie settings without a device: file numbering, black and white, the
// supersample reduction, the factors' and modes' checks, the script functions' argument checks,
// the recorder's refusals, frame names and output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScreenShotLibrary.h"
#include "tests/Support/TestSupport.h"

namespace {


std::vector<std::string> gTraces;
void CaptureReport(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0)
        gTraces.push_back(pieces[0]);
}

// The next number follows the largest of the same extension; names without a number after "ss"
// and other extensions do not count; case does not matter.
TEST(CaptureNumbering, TheNextNumberFollowsTheLargestOfItsKind)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    EXPECT_EQ(NextNumberedFile("screen:ss*.jpg", "ss"), 0u) << "an empty folder";
    for (const char* name : {"ss00007.jpg", "SS00012.JPG", "ss00020.tga", "ssbig.jpg", "ss00003_bw.jpg"})
        QvTest::WriteFile(shots / name, "x");
    EXPECT_EQ(NextNumberedFile("screen:ss*.jpg", "ss"), 13u);
    EXPECT_EQ(NextNumberedFile("screen:ss*.tga", "ss"), 21u);
    QvTest::MakeFolders(shots / "take");
    QvTest::WriteFile(shots / "take/frame00041.tga", "x");
    QvTest::WriteFile(shots / "take/frame00009.jpg", "x");
    EXPECT_EQ(NextNumberedFile("screen:take\\frame*.tga", "frame"), 42u);
}

// Grey = trunc(0.3 R + 0.59 G + 0.11 B), worked by hand.
TEST(CaptureGrey, WorkedValues)
{
    const struct {
        unsigned char r, g, b, grey;
    } cases[] = {
        {0, 0, 0, 0},        {255, 255, 255, 255}, {255, 0, 0, 76},   // 76.5
        {0, 255, 0, 150},    // 150.45
        {0, 0, 255, 28},     // 28.05
        {100, 150, 200, 140}, // 30 + 88.5 + 22 = 140.5
        {10, 20, 30, 18},    // 3 + 11.8 + 3.3 = 18.1
    };
    for (const auto& c : cases) {
        unsigned char pixel[3] = {c.r, c.g, c.b};
        screenshotToGrey(pixel, 1);
        EXPECT_EQ(int(pixel[0]), int(c.grey)) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_EQ(pixel[1], pixel[0]);
        EXPECT_EQ(pixel[2], pixel[0]);
    }
}

// Reducing by 2: each output pixel the truncated mean of its 2 x 2 block, per channel.
TEST(CaptureReduce, MeansOfBlocks)
{
    // 4 x 2 pixels (B, G, R, X), two output pixels.
    const unsigned char in[] = {
        0,   0,  0,  0, 1,  2,  3,  4,  10, 20, 30, 40, 10, 20, 30, 40,  // bottom row
        255, 0,  0,  0, 0,  0,  0,  0,  11, 21, 31, 41, 12, 22, 32, 42,  // top row
    };
    unsigned char out[8] = {};
    screenshotReduce(in, 4, 2, 2, out);
    const unsigned char expected[8] = {(0 + 1 + 255 + 0) / 4, (0 + 2) / 4, (0 + 3) / 4, (0 + 4) / 4,
                                       (10 + 10 + 11 + 12) / 4, (20 + 20 + 21 + 22) / 4, (30 + 30 + 31 + 32) / 4,
                                       (40 + 40 + 41 + 42) / 4};
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(expected, expected + 8));
    unsigned char same[16] = {};
    screenshotReduce(in, 4, 1, 1, same);
    EXPECT_EQ(std::vector<unsigned char>(same, same + 16), std::vector<unsigned char>(in, in + 16));
}

// Factors below 1 would divide by zero when the picture is reduced: refused, the old one kept.
// Modes in any case; another text changes nothing.
TEST(CaptureSettings, FactorsBelowOneAndUnknownModesAreRefused)
{
    EXPECT_TRUE(ScreenShot::setSuperSample(3));
    for (int bad : {0, -1, -100}) {
        EXPECT_FALSE(ScreenShot::setSuperSample(bad));
        EXPECT_EQ(ScreenShot::superSample(), 3);
    }
    EXPECT_TRUE(ScreenShot::setPosterRes(2));
    EXPECT_FALSE(ScreenShot::setPosterRes(0));
    EXPECT_EQ(ScreenShot::posterRes(), 2);
    EXPECT_TRUE(ScreenShot::setSuperSample(1));
    EXPECT_TRUE(ScreenShot::setPosterRes(1));
    for (const char* mode : {"colour", "COLOR", "Bw", "both"})
        EXPECT_TRUE(ScreenShot::setMode(mode)) << mode;
    EXPECT_FALSE(ScreenShot::setMode("sepia"));
    EXPECT_FALSE(ScreenShot::setMode(nullptr));
    EXPECT_TRUE(ScreenShot::setMode("colour"));
}

// The script functions: the right types set the values; wrong types are refused (a Lua error,
// nothing set), as are factors below 1.
TEST(CaptureSettings, ScriptFunctionsCheckTheirArguments)
{
    LuaConfig state("");
    QvTest::ScreenShotLibrary library;
    ASSERT_TRUE(library.Register(state));
    EXPECT_TRUE(state.RunString("ssSetSuperSample(2)", false));
    EXPECT_EQ(ScreenShot::superSample(), 2);
    EXPECT_FALSE(state.RunString("ssSetSuperSample({})", false));
    EXPECT_FALSE(state.RunString("ssSetSuperSample()", false));
    EXPECT_TRUE(state.RunString("ssSetSuperSample(0)", false)) << "refused quietly";
    EXPECT_EQ(ScreenShot::superSample(), 2);
    EXPECT_TRUE(state.RunString("ssSetPosterRes(-3)", false));
    EXPECT_EQ(ScreenShot::posterRes(), 1);
    EXPECT_TRUE(state.RunString("ssTGA()", false));
    EXPECT_FALSE(ScreenShot::compression());
    EXPECT_TRUE(state.RunString("ssSetCompression(1)", false));
    EXPECT_TRUE(ScreenShot::compression());
    EXPECT_FALSE(state.RunString("ssSetCompression(nil)", false));
    EXPECT_FALSE(state.RunString("ssSetMode({})", false));
    EXPECT_TRUE(state.RunString("ssSetMode('both')", false));
    // Without a window the screenshot writes nothing.
    EXPECT_TRUE(state.RunString("ssUI(1) ssNoSteam(1) ssSteamOnly(0) screenshot()", false));
    EXPECT_FALSE(state.RunString("ssUI()", false));
    EXPECT_TRUE(state.RunString("ssSetSuperSample(1) ssSetMode('colour') ssJPG()", false));
    library.DeRegister(state);
}

// The recorder refuses a rate of 0 and a second start; "movieFileType" keeps the type for any
// value but 0 and 1; frame names follow the type and the folder, under "recorder:" once that
// alias is set up.
TEST(MovieSettings, RefusalsTypesAndNames)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    MovieRecorder* recorder = MovieRecorder::instance();
    movieFileType(1);
    EXPECT_EQ(recorder->fileType(), 1);
    movieFileType(2);
    EXPECT_EQ(recorder->fileType(), 1) << "2 keeps the type";
    char name[300];
    // The alias in front ("screen:" or, once set up in the run, "recorder:") is the next test's.
    const auto tail = [](const char* n) { return std::string(n).substr(std::string(n).find(':') + 1); };
    recorder->makeMovieFrameName(name, sizeof(name), "take", 12);
    EXPECT_EQ(tail(name), "take\\frame00012.tga");
    movieFileType(0);
    recorder->makeMovieFrameName(name, sizeof(name), "take", 99999);
    EXPECT_EQ(tail(name), "take\\frame99999.jpg");
    EXPECT_FALSE(recorder->start("take", 0.0f));
    EXPECT_FALSE(recorder->recording());
    EXPECT_TRUE(recorder->start("take", 25.0f));
    EXPECT_FALSE(recorder->start("other", 25.0f)) << "one recording at a time";
    EXPECT_TRUE(recorder->stop());
    MovieRecorder::destroy();
}

// An output folder that cannot be made is traced and leaves the frames going to "screen:"; an
// empty one is ignored; a good one holds the frames for the rest of the run.
TEST(MovieSettings, TheOutputFolder)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "file", "not a folder");
    gTraces.clear();
    dbOutputHandlerAdd(CaptureReport);
    movieOutputDirectory("");
    movieOutputDirectory(QvTest::AliasFolder::Windows(dir / "file/inside").c_str());
    dbOutputHandlerRmv(CaptureReport);
    EXPECT_NE(std::find(gTraces.begin(), gTraces.end(), std::string("GAME -- Failed to setup filepath aliases")),
              gTraces.end());
    char name[300];
    MovieRecorder::instance()->makeMovieFrameName(name, sizeof(name), "take", 1);
    EXPECT_EQ(std::string(name).rfind("screen:", 0), 0u) << name;

    movieOutputDirectory(QvTest::AliasFolder::Windows(dir / "frames").c_str());
    MovieRecorder::instance()->makeMovieFrameName(name, sizeof(name), "take", 1);
    EXPECT_STREQ(name, "recorder:take\\frame00001.jpg");
    MovieRecorder::destroy();
    FilePath::RemoveAlias("recorder", "recorder data");
}

}  // namespace
