// The legacy camera tuning file: the view's clip distances and field of view, read when present
// and traced with the file's name when absent (the defaults kept), a value of the wrong type
// reported, and a file that does not run refused; the camera control's values read into the
// legacy layout.
#include <gtest/gtest.h>

#include <string>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraTuning.h"
#include "legacy/Source/Engine/CameraTuningPan.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

using FileIOTest::Reports;

namespace {

class LegacyCameraTuning : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // The legacy aliases' sources carry no flag.
        std::string windows = m_dir.Path();
        for (char& ch : windows)
            ch = ch == '/' ? '\\' : ch;
        ASSERT_TRUE(FilePath::AddAlias("data", "camera data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        CameraTuning::startup();
    }
    void TearDown() override
    {
        CameraTuning::shutdown();
        FileIOTest::Fixture::TearDown();
    }
    // The reports whose text names both pieces.
    static int ReportsNaming(const std::string& a, const std::string& b)
    {
        int n = 0;
        for (const FileIOTest::Report& r : Reports()) {
            std::string all;
            for (const std::string& piece : r.pieces)
                all += piece;
            n += all.find(a) != std::string::npos && all.find(b) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyCameraTuning, AbsentViewKeysKeepTheDefaultsWithATrace)
{
    struct Case {
        const char* file;
        float nearClip, farClip, fov;
        // Each of nearClip, farClip, verticalFOV: traced as absent.
        bool tracedNear, tracedFar, tracedFov;
        bool wrongNear;
        int reports;
    };
    const Case cases[] = {
        {"nearClip = 5\nfarClip = 450000\nverticalFOV = 60\n", 5.0f, 450000.0f, 60.0f, false, false, false, false, 0},
        {"farClip = 450000\n", 3.0f, 450000.0f, 70.0f, true, false, true, false, 2},
        {"cameraDistanceMin = 250\n", 3.0f, 900000.0f, 70.0f, true, true, true, false, 3},
        {"nearClip = 'near'\nfarClip = 1000\nverticalFOV = 50\n", 3.0f, 1000.0f, 50.0f, false, false, false, true, 1},
    };
    for (const Case& c : cases) {
        Reports().clear();
        CameraTuning::i()->initialize();
        QvTest::WriteFile(m_dir / "ui/camera.lua", c.file);
        ASSERT_TRUE(CameraTuning::i()->loadTuning("data:ui/camera.lua")) << c.file;
        const CameraTuning& t = *CameraTuning::i();
        EXPECT_EQ(t.nearClip, c.nearClip) << c.file;
        EXPECT_EQ(t.farClip, c.farClip) << c.file;
        EXPECT_EQ(t.verticalFOV, c.fov) << c.file;
        EXPECT_EQ(ReportsNaming("has no 'nearClip'", "data:ui/camera.lua"), c.tracedNear ? 1 : 0) << c.file;
        EXPECT_EQ(ReportsNaming("has no 'farClip'", "data:ui/camera.lua"), c.tracedFar ? 1 : 0) << c.file;
        EXPECT_EQ(ReportsNaming("has no 'verticalFOV'", "data:ui/camera.lua"), c.tracedFov ? 1 : 0) << c.file;
        EXPECT_EQ(static_cast<int>(Reports().size()) - ReportsNaming("which has no default", ""), c.reports) << c.file;
        EXPECT_EQ(ReportsNaming("'nearClip' in 'data:ui/camera.lua' is not a number", ""), c.wrongNear ? 1 : 0) << c.file;
    }
}

TEST_F(LegacyCameraTuning, AFileThatDoesNotRunIsRefusedByName)
{
    QvTest::WriteFile(m_dir / "ui/camera.lua", "nearClip = = 5\n");
    EXPECT_FALSE(CameraTuning::i()->loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(CameraTuning::i()->nearClip, 3.0f);
    EXPECT_GE(ReportsNaming("data:ui/camera.lua", "could not be loaded"), 1);
}

// The control's five values, read by the current program's loader into the legacy layout: the
// request and the zoom factor beside them stay as they were.
TEST_F(LegacyCameraTuning, TheControlsValuesLandInTheLegacyFields)
{
    QvTest::WriteFile(m_dir / "ui/camera.lua",
                      "cameraDragZoomScalar = 2\ncameraDragRotateScalar = 90\ncameraMouseWheelEvalThreshold = 0.5\n"
                      "cameraMouseWheelTrackingTimeSteps = 120\n");
    CameraControl control;
    control.zoom(false);
    ASSERT_TRUE(control.loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(control.cameraDragZoomScalar, 2.0f);
    EXPECT_EQ(control.cameraDragRotateScalar, 90.0f);
    EXPECT_EQ(control.cameraMouseWheelEvalThreshold, 0.5f);
    EXPECT_EQ(control.cameraMouseWheelTrackingTimeSteps, 120.0f);
    EXPECT_EQ(control.cameraMouseWheelZoomTrack, 0.05f) << "absent: kept";
    EXPECT_EQ(ReportsNaming("cameraMouseWheelZoomTrack", "data:ui/camera.lua"), 1);
    EXPECT_EQ(control.m_zoomFactor, 2.15f);
    EXPECT_EQ(control.m_zoomRequest, CameraControl::ZoomOut);
    EXPECT_EQ(control.m_mouseDX, 0.0f);
}

// The values without a default must come from the file: each one it lacks is traced by name, and
// the pan models and modifier actions are numbers the file can name.
TEST_F(LegacyCameraTuning, KeysWithoutADefaultThatTheFileLacksAreTracedByName)
{
    const char* const withoutDefault[] = {
        "cameraZoomFactor",          "cameraZoomDecel",        "CAM_CUBIC_EVAL_TWEAK",   "CAM_CUBIC_EVAL_ANGLE_TWEAK",
        "cameraFloatEnableTime",     "cameraFloatShape",       "cameraFloatFrequency",   "cameraFloatAmplitude",
        "cameraFloatDistanceFactor", "panModifierAction",      "cameraTwkPanAccelTime",  "cameraTwkPanAccelCurve",
        "cameraTwkPanUnfocussedDist", "cameraTwkPanDecelTime",
    };
    struct Case {
        const char* file;
        const char* present;  // the one key of the list the file gives (null: none)
        int32_t panModel, panModifierAction;
    };
    const Case cases[] = {
        {"panModel = PAN_VerticalGoesUp\n", nullptr, 2, 0},
        {"panModel = PAN_VerticalGoesForward\npanModifierAction = PMA_UpCamera\n", "panModifierAction", 0, 3},
        {"cameraZoomFactor = 1.5\npanModifierAction = PMA_Required\n", "cameraZoomFactor", 1, 1},
    };
    for (const Case& c : cases) {
        Reports().clear();
        CameraTuning::i()->initialize();
        CameraTuning::i()->panModifierAction = 0;
        QvTest::WriteFile(m_dir / "ui/camera.lua", c.file);
        ASSERT_TRUE(CameraTuning::i()->loadTuning("data:ui/camera.lua")) << c.file;
        EXPECT_EQ(CameraTuning::i()->panModel, c.panModel) << c.file;
        EXPECT_EQ(CameraTuning::i()->panModifierAction, c.panModifierAction) << c.file;
        for (const char* key : withoutDefault) {
            const bool present = c.present != nullptr && std::string(c.present) == key;
            const bool given = present || (std::string(key) == "panModifierAction" && c.panModifierAction != 0);
            EXPECT_EQ(ReportsNaming(std::string("has no '") + key + "', which has no default", "data:ui/camera.lua"),
                      given ? 0 : 1)
                << c.file << key;
        }
    }
}

// The pan states are flags the pan key commands set and clear; the modifier is the modifier key
// or either of the last two states; a reset (the application losing the focus) clears them all.
TEST_F(LegacyCameraTuning, PanStatesAreFlagsAndTheLastTwoHoldTheModifier)
{
    CameraTuning& t = *CameraTuning::i();
    t.panModifierKey = 0;
    struct Step {
        int32_t state;
        bool down;
        bool modifier;
    };
    const Step steps[] = {
        {0, true, false}, {3, true, false}, {4, true, true}, {0, false, true}, {4, false, false},
        {5, true, true},  {6, true, true},  {-1, true, true}, {5, false, false},
    };
    bool expected[6] = {};
    for (const Step& s : steps) {
        cameraSetPanState(s.state, s.down);
        if (s.state >= 0 && s.state < 6)
            expected[s.state] = s.down;
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_EQ(t.IsStateDown(static_cast<CameraTuning::PanState>(k)), expected[k]) << s.state << " " << k;
        EXPECT_EQ(mscrIsPanModifier(), s.modifier) << s.state;
    }
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(6)));
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(-1)));
    t.LatchPanState(2);
    EXPECT_TRUE(t.IsStateDown(static_cast<CameraTuning::PanState>(2)));
    t.ResetPanStates();
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(k))) << k;
    EXPECT_FALSE(mscrIsPanModifier());
}

}  // namespace
