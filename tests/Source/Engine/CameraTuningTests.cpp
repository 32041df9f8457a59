// The camera tuning file "data:ui/camera.lua": defaults for what it leaves out, its constants,
// the option -superZoom, malformed files and values, and the pan key latches; and the tuning
// values of the camera control and interpolation read from the same file.
#include <gtest/gtest.h>

#include <string>

#include "Source/Camera/CameraControl.h"
#include "Source/Camera/CameraInterpolation.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

using FileIOTest::Reports;

namespace {

// Each test gets its own fixture object, so it begins with an empty temporary folder mounted as
// "data", a started CameraTuning and no -superZoom. Nothing is loaded yet: a test writes the file
// first and then calls loadTuning itself.
class TuningFile : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // A failed mount ends SetUp here and the test body is skipped, but TearDown still runs, so
        // its calls must also cope with a CameraTuning that was not started.
        ASSERT_TRUE(CameraTest::MountFolder("data", m_dir.Path()));
        // The option is kept outside the fixture and would carry over between tests, so it is
        // removed both here and in TearDown.
        CmdLine::Remove("superZoom");
        CameraTuning::startup();
    }
    void TearDown() override
    {
        // Two of the tests have already shut the instance down when they get here, so shutdown
        // must accept being called with none left.
        CameraTuning::shutdown();
        CmdLine::Remove("superZoom");
        FileIOTest::Fixture::TearDown();
    }
    void Write(const std::string& text) { QvTest::WriteFile(m_dir / "ui/camera.lua", text); }
    // Only valid between startup and shutdown, since i() is null afterwards. It asks for the
    // instance on each call instead of keeping a pointer.
    CameraTuning& Tuning() { return *CameraTuning::i(); }

    // As a member it is destroyed after TearDown, so the mounted path stays valid for the whole
    // test.
    QvTest::TempDir m_dir;
};

TEST_F(TuningFile, MissingKeysKeepTheirDefaults)
{
    // The two constants are bare Lua names that the loader has to define. An undefined name reads
    // as nil in Lua, which is the same as leaving the key out, so panModel would then stay at its
    // default 1 instead of becoming 2.
    Write("cameraDistanceMin = 250\n"
          "cameraDefaultMaxDistance = 60000\n"
          "cameraFloatAmplitude = {2, 1}\n"
          "cameraFloatFrequency = 0.25\n"
          "panModel = PAN_VerticalGoesUp\n"
          "panModifierAction = PMA_UpCamera\n"
          "retainDistanceFocusCloser = 1\n"
          "farClip = 450000\n");
    ASSERT_TRUE(Tuning().loadTuning("data:ui/camera.lua"));
    // A key that is left out is not reported here, unlike in CameraControl and
    // CameraInterpolation, which report each one they miss.
    EXPECT_TRUE(Reports().empty()) << AllReports();
    const CameraTuning& t = Tuning();
    EXPECT_EQ(t.cameraDistanceMin, 250.0f);
    EXPECT_EQ(t.cameraDefaultMaxDistance, 60000.0f);
    EXPECT_EQ(t.cameraFloatAmplitude[0], 2.0f);
    EXPECT_EQ(t.cameraFloatAmplitude[1], 1.0f);
    EXPECT_EQ(t.cameraFloatFrequency, 0.25f);
    EXPECT_EQ(t.panModel, 2);
    EXPECT_EQ(t.panModifierAction, 3);
    // The file gives the number 1, not a Lua boolean, and it must still read as true.
    EXPECT_TRUE(t.retainDistanceFocusCloser);
    EXPECT_EQ(t.farClip, 450000.0f);
    // Everything the file leaves out.
    EXPECT_EQ(t.cameraDistanceMax, 0.0f);
    EXPECT_EQ(t.cameraMaxDeclination, 89.942696f);
    EXPECT_EQ(t.cameraMinDeclination, -89.942696f);
    EXPECT_EQ(t.panVerticalZone, 0.001953125f);
    EXPECT_EQ(t.panHorizontalZone, 0.001953125f);
    EXPECT_EQ(t.panModifierKey, 0);
    EXPECT_EQ(t.cameraTwkPanSpeedFactor, 1.0f);
    // The largest finite float, so by default the pan speed has no practical cap.
    EXPECT_EQ(t.cameraTwkMaxPanSpeed, 3.4028235e38f);
    EXPECT_EQ(t.panThreshold, 1.0f);
    EXPECT_EQ(t.panTrack, 0.05f);
    EXPECT_EQ(t.panTimeSteps, 240.0f);
    EXPECT_EQ(t.nearClip, 3.0f);
    EXPECT_EQ(t.verticalFOV, 70.0f);
    EXPECT_FALSE(t.retainDistanceFocusFarther);
    EXPECT_EQ(t.farClipCullFactor, 1.0f);
    EXPECT_EQ(t.cameraFloatEnableTime, 0.0f);
    EXPECT_EQ(t.cameraZoomFactor, 0.0f);
}

TEST_F(TuningFile, WithoutAFileTheDistanceLimitsAreZero)
{
    // Set although no file is written, so that a minimum of 0 after the failed load, and not 0.1,
    // shows the override was left out.
    CmdLine::Add("superZoom", "");
    EXPECT_FALSE(Tuning().loadTuning("data:ui/camera.lua"));
    EXPECT_FALSE(Reported("Camera tuning")) << "a missing file is not the camera's to report: " << AllReports();
    EXPECT_EQ(Tuning().cameraDistanceMin, 0.0f) << "superZoom only applies when the file loads";
    EXPECT_EQ(Tuning().cameraDefaultMaxDistance, 0.0f);
}

TEST_F(TuningFile, SuperZoomReplacesTheMinimumDistance)
{
    Write("cameraDistanceMin = 250\n");
    // Must come before the load, which is when the option takes effect: the file's 250 is read but
    // 0.1 is what remains.
    CmdLine::Add("superZoom", "");
    ASSERT_TRUE(Tuning().loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(Tuning().cameraDistanceMin, 0.1f);
}

// A table of one or two numbers is accepted and writes just the elements it has; an empty table, a
// longer one or a plain number is refused as a whole. So {5} gives 5 and leaves the second element
// alone, while {3, 4, 5} writes neither.
TEST_F(TuningFile, FloatAmplitudeTables)
{
    struct Case {
        const char* text;
        float first, second;
        bool reported;
    };
    const Case cases[] = {
        {"cameraFloatAmplitude = {2, 1}", 2.0f, 1.0f, false},
        {"cameraFloatAmplitude = {5}", 5.0f, -1.0f, false},
        {"cameraFloatAmplitude = {3, 4, 5}", -1.0f, -1.0f, true},
        {"cameraFloatAmplitude = 7", -1.0f, -1.0f, true},
        {"cameraFloatAmplitude = {}", -1.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        // Reports pile up across loads; without this, a case that expects none could fail on those
        // of an earlier one.
        Reports().clear();
        Write(c.text);
        // No case contains -1, so finding it after the load proves the element was not written. It
        // also shows that loading writes over the current values without first going back to
        // defaults.
        Tuning().cameraFloatAmplitude[0] = Tuning().cameraFloatAmplitude[1] = -1.0f;
        ASSERT_TRUE(Tuning().loadTuning("data:ui/camera.lua"));
        EXPECT_EQ(Tuning().cameraFloatAmplitude[0], c.first) << c.text;
        EXPECT_EQ(Tuning().cameraFloatAmplitude[1], c.second) << c.text;
        EXPECT_EQ(!Reports().empty(), c.reported) << c.text << "\n" << AllReports();
        if (c.reported) {
            EXPECT_TRUE(Reported("'cameraFloatAmplitude' in 'data:ui/camera.lua'")) << AllReports();
        }
    }
}

TEST_F(TuningFile, ValuesOfTheWrongTypeAreReportedAndKeepTheirValues)
{
    // One bad value must not stop the load: farClip comes last, after three refused values, and is
    // still read.
    Write("cameraDistanceMin = 'near'\n"
          "panModel = {}\n"
          "retainDistanceFocusFarther = 'yes'\n"
          "nearClip = '5'\n"
          "farClip = 1000\n");
    ASSERT_TRUE(Tuning().loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(Tuning().cameraDistanceMin, 0.0f);
    EXPECT_EQ(Tuning().panModel, 1);
    EXPECT_FALSE(Tuning().retainDistanceFocusFarther);
    EXPECT_EQ(Tuning().nearClip, 5.0f) << "a string that reads as a number counts";
    EXPECT_EQ(Tuning().farClip, 1000.0f);
    for (const char* key : {"'cameraDistanceMin'", "'panModel'", "'retainDistanceFocusFarther'"}) {
        EXPECT_TRUE(Reported(std::string("Camera tuning value ") + key + " in 'data:ui/camera.lua' is not"))
            << key << "\n" << AllReports();
    }
    // The exact count shows that nearClip = '5' raised no report of its own.
    EXPECT_EQ(Reports().size(), 3u) << AllReports();
}

TEST_F(TuningFile, ASyntaxErrorIsReportedAndChangesNothing)
{
    // The first line is valid, but Lua compiles the whole text before running any of it, so the
    // error in the second line keeps 250 from being assigned too.
    Write("cameraDistanceMin = 250\ncameraDistanceMax = = 3\n");
    EXPECT_FALSE(Tuning().loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(Tuning().cameraDistanceMin, 0.0f);
    EXPECT_TRUE(Reported("Camera tuning file 'data:ui/camera.lua' could not be loaded")) << AllReports();
    // A broken tuning file is reported as an ordinary error, so the program can go on with its
    // current values.
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

TEST_F(TuningFile, ASecondStartupResetsOnlyWhatHasADefault)
{
    Write("cameraFloatFrequency = 0.5\ncameraFloatEnableTime = 2\ncameraDistanceMin = 99\n"
          "panModel = 0\nverticalFOV = 55\n");
    ASSERT_TRUE(Tuning().loadTuning("data:ui/camera.lua"));
    CameraTuning* before = CameraTuning::i();
    // Startup with an instance present keeps that object and reads no file. It puts fields with a
    // startup default back, such as verticalFOV from 55 to 70, and leaves the two float values as
    // loaded.
    CameraTuning::startup();
    EXPECT_EQ(CameraTuning::i(), before);
    EXPECT_EQ(Tuning().cameraFloatFrequency, 0.5f);
    EXPECT_EQ(Tuning().cameraFloatEnableTime, 2.0f);
    EXPECT_EQ(Tuning().cameraDistanceMin, 0.0f);
    EXPECT_EQ(Tuning().panModel, 1);
    EXPECT_EQ(Tuning().verticalFOV, 70.0f);
    // One shutdown is enough after two startups; they are not counted.
    CameraTuning::shutdown();
    EXPECT_EQ(CameraTuning::i(), nullptr);
}

TEST_F(TuningFile, StartUpEntryLoadsTheGameFile)
{
    Write("cameraDistanceMax = 123456\n");
    // Drops the fixture's instance, so the entry point has to create one itself and find the file
    // without being given a path.
    CameraTuning::shutdown();
    EXPECT_TRUE(cameraTweakablesStartup());
    ASSERT_NE(CameraTuning::i(), nullptr);
    EXPECT_EQ(CameraTuning::i()->cameraDistanceMax, 123456.0f);
    EXPECT_TRUE(cameraTweakablesShutdown());
    EXPECT_EQ(CameraTuning::i(), nullptr);
}

TEST_F(TuningFile, ControlAndInterpolationValues)
{
    Write("cameraDragRotateScalar = 90\n"
          "cameraMouseWheelZoomTrack = 'fast'\n"
          "cameraTrackingAngleSpeedUser = 0.2\n"
          "cameraTrackingPositionBase = 3\n"
          "cameraTrackingTimeSteps = 120\n");
    CameraControl control;
    // Loading succeeds even though four values are reported: three keys the file lacks and one of
    // the wrong type, which keeps 0.05.
    EXPECT_TRUE(control.loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(control.cameraDragRotateScalar, 90.0f);
    EXPECT_EQ(control.cameraMouseWheelZoomTrack, 0.05f);
    EXPECT_EQ(control.cameraDragZoomScalar, 4.0f);
    for (const char* key : {"cameraDragZoomScalar", "cameraMouseWheelEvalThreshold", "cameraMouseWheelTrackingTimeSteps",
                            "cameraMouseWheelZoomTrack"}) {
        EXPECT_TRUE(Reported(std::string("Error loading CameraControl tuning value '") + key +
                             "' from 'data:ui/camera.lua'."))
            << key << "\n" << AllReports();
    }

    // Cleared so that the count of two below covers the interpolation's load alone.
    Reports().clear();
    CameraInterpolation interpolation;
    EXPECT_TRUE(interpolation.loadTuning("data:ui/camera.lua"));
    EXPECT_EQ(interpolation.cameraTrackingAngleSpeedUser, 0.2f);
    EXPECT_EQ(interpolation.cameraTrackingPositionBase, 3.0f);
    EXPECT_EQ(interpolation.cameraTrackingTimeSteps, 120.0f);
    EXPECT_EQ(interpolation.cameraTrackingPositionSpeed, 0.02f);
    EXPECT_EQ(Reports().size(), 2u) << AllReports();
    EXPECT_TRUE(Reported("Error loading CameraInterpolation tuning value 'cameraTrackingPositionThreshold'"))
        << AllReports();

    Reports().clear();
    // Nothing writes absent.lua. Unlike CameraTuning, these two loaders report a missing file
    // themselves.
    EXPECT_FALSE(interpolation.loadTuning("data:ui/absent.lua"));
    EXPECT_TRUE(Reported("CameraInterpolation file 'data:ui/absent.lua' could not be open for loading.")) << AllReports();
    EXPECT_FALSE(control.loadTuning("data:ui/absent.lua"));
    EXPECT_TRUE(Reported("CameraControl file 'data:ui/absent.lua' could not be open for loading.")) << AllReports();
}

// Key presses through core input's window-message device.
class PanLatches : public ::testing::Test {
protected:
    // Input starts before the tuning and stops after it, because the latches depend on key state.
    // No file is loaded, so the tuning holds its defaults.
    void SetUp() override
    {
        CoreInput::startup();
        CoreInput::i()->Update(true);
        CameraTuning::startup();
    }
    void TearDown() override
    {
        CameraTuning::shutdown();
        CoreInput::shutdown();
    }
    void Key(int key, bool down)
    {
        LRESULT result = 0;
        // Ids and values are parallel arrays, and the closing -1 has no value. The message goes
        // under 101 and the key under 102, as integers stored in the pointer itself; only result
        // is a real address, valid for the duration of the call.
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(down ? 0x100 : 0x101)),
                          reinterpret_cast<void*>(WPARAM(key)), nullptr};
        CoreInput::i()->DeviceProcCall(-1, "w32Msg", ids, values);
    }
};

TEST_F(PanLatches, ReleasedOnceItsKeysAreUp)
{
    Key('W', true);
    Key(16, true);
    ASSERT_TRUE(CoreInput::i()->KeyStateGet('W').down);
    // LatchPanState is given a state but no keys, so the combination it waits on, here 16 with
    // 'W', has to be set as the resolving one beforehand.
    CoreInput::i()->KeyComboSetResolving(CIKeyCombo{{16, 'W', 0, 0}, 2});
    CameraTuning& t = *CameraTuning::i();
    t.LatchPanState(2);
    EXPECT_TRUE(t.IsStateDown(static_cast<CameraTuning::PanState>(2)));
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(3)));
    // Letting go of one key of the pair ends the latch, even though 'W' is still held.
    Key(16, false);
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(2)));
    Key(16, true);
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(2))) << "stays released until latched again";
    t.LatchPanState(2);
    EXPECT_TRUE(t.IsStateDown(static_cast<CameraTuning::PanState>(2)));
    // Both keys are down at this point, so it is the reset and not a key release that clears the
    // state.
    t.ResetPanStates();
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(2)));
    // Numbers outside the latchable states must be ignored: 6 does not read as down although both
    // keys of the combination are held.
    t.LatchPanState(6);
    t.LatchPanState(-1);
    EXPECT_FALSE(t.IsStateDown(static_cast<CameraTuning::PanState>(6)));

    // The modifier needs no latch; it follows the current state of whichever key is set here, so
    // it turns true as soon as 17 goes down.
    t.panModifierKey = 17;
    EXPECT_FALSE(mscrIsPanModifier());
    Key(17, true);
    EXPECT_TRUE(mscrIsPanModifier());
}

}  // namespace
