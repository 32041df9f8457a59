// Pads offered to SDL: the joystick record and its element table, what SDL's game-controller
// layer reads from a pad, rumble through SDL, pads that come and go, the haptic entries, and the
// calibration file across a release and a new start.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFBundle.h"
#include "VRK3/External/SDL/WIP/src/haptic/darwin/SDL_syshaptic_xinput.h"
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_sysjoystick_xinput.h"
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/External/SDL/WIP/src/joystick/darwin/FakeUsbBus.h"

namespace {

using QvTest::Report360;

// Runs the joystick layer and SDL's controller layer over the fake bus, from raw report to the
// value a game would read. A test plugs pads into mBus, calls Start, feeds reports and lets an SDL
// update or a detection pass pump them through. Results are checked both in the joystick record,
// whose elements are found by cookie, and through SDL's public calls. SetUp deletes the
// calibration file, because axis ranges learned in one test would otherwise change the scaling in
// the next. Stop and Start within one test act as the end of one run and the beginning of another.
class PadsInSDL : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        xbc_use_bus(&mBus);
        std::remove(CopyXnputCalibrationCacheURL().c_str());
    }
    // Controllers are closed while SDL and the driver are still up, and the driver shuts down
    // while the fake bus is still in use. mStarted keeps the shutdown from running again after a
    // test has called Stop.
    void TearDown() override
    {
        for (SDL_GameController* controller : mControllers)
            SDL_GameControllerClose(controller);
        if (mStarted)
            SDL_XboxJoystickShutdown();
        xbc_use_bus(nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Start()
    {
        SDL_XboxJoystickStartup();
        mStarted = true;
    }
    void Stop()
    {
        for (SDL_GameController* controller : mControllers)
            SDL_GameControllerClose(controller);
        // Emptied so that TearDown doesn't close the same controllers a second time.
        mControllers.clear();
        SDL_XboxJoystickShutdown();
        mStarted = false;
    }
    // The controller SDL offers for a pad's record.
    SDL_GameController* Open(int user)
    {
        // Matched by instance id, since the index SDL gives a device need not equal the pad's
        // slot.
        const SDL_JoystickID instance = SDL_XboxJoystickRecord(user).instance;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_GameController* controller = SDL_GameControllerOpen(i);
                mControllers.push_back(controller);
                return controller;
            }
        }
        return nullptr;
    }
    // Returns one end of the range of readings seen on an axis, not its current value. An unknown
    // cookie gives -1, a value no caller here expects, so a missing axis fails the test.
    static int Axis(const XInputJoystickRecord& record, int cookie, bool max)
    {
        for (const XInputElement& axis : record.axes) {
            if (axis.cookie == cookie)
                return max ? axis.maxReport : axis.minReport;
        }
        return -1;
    }

    QvTest::FakeUsbBus mBus;
    bool mStarted = false;
    std::vector<SDL_GameController*> mControllers;
};

TEST_F(PadsInSDL, APadIsAnXbox360GameController)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 0x14100000);
    Start();
    ASSERT_EQ(SDL_NumJoysticks(), 1);
    EXPECT_STREQ(SDL_JoystickNameForIndex(0), "Microsoft XBox Controller");
    EXPECT_TRUE(SDL_IsGameController(0));
    EXPECT_EQ(SDL_JoystickGetDeviceVendor(0), 0x045E);
    EXPECT_EQ(SDL_JoystickGetDeviceProduct(0), 0x028E);

    const XInputJoystickRecord& record = SDL_XboxJoystickRecord(0);
    EXPECT_EQ(record.user, 0);
    EXPECT_EQ(record.usagePage, 1);
    EXPECT_EQ(record.usage, 5);
    EXPECT_EQ(record.forceFeedback, 1);
    // Vendor 0x045E sits low byte first in bytes 0 and 1, product 0x028E likewise in bytes 8 and
    // 9; the rest must be zero.
    const uint8_t guid[16] = {0x5E, 0x04, 0, 0, 0, 0, 0, 0, 0x8E, 0x02, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(record.guid, guid, 16), 0);
    ASSERT_EQ(record.buttons.size(), 15u);
    ASSERT_EQ(record.axes.size(), 6u);
    // Cookies run on from buttons to axes: 0 to 14 here, then 15 to 20 below. Other checks in this
    // file look elements up by these numbers.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(record.buttons[i].cookie, i);
        EXPECT_EQ(record.buttons[i].usagePage, 9);
        EXPECT_EQ(record.buttons[i].usage, i);
        EXPECT_EQ(record.buttons[i].max, 1);
    }
    // Sticks start with an assumed reach of 20000 either way, so a worn stick that never gets to
    // 32767 can still give full deflection. Indexes 2 and 5 are the triggers, which start with an
    // empty range.
    const int startMin[6] = {-20000, -20000, 0, -20000, -20000, 0};
    const int startMax[6] = {20000, 20000, 0, 20000, 20000, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(record.axes[i].cookie, 15 + i);
        EXPECT_EQ(record.axes[i].usage, 0x30 + i);
        EXPECT_EQ(record.axes[i].min, -32768);
        EXPECT_EQ(record.axes[i].max, 32767);
        EXPECT_EQ(record.axes[i].minReport, startMin[i]) << "cookie " << 15 + i;
        EXPECT_EQ(record.axes[i].maxReport, startMax[i]) << "cookie " << 15 + i;
    }
    // A bit mask by slot, not a count: bit 0 for user 0.
    EXPECT_EQ(SDL_XboxConnectedDevices(), 1u);

    SDL_GameController* controller = Open(0);
    ASSERT_NE(controller, nullptr);
    // A and back, left stick fully up, right stick half right, left trigger fully in.
    mBus.Report(pad, Report360(0x1020, 255, 0, 0, 32767, 10000, 0));
    // The report is only queued until this update pumps the bus, so every read of the controller
    // has to come after it.
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A), 1);
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK), 1);
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_START), 0);
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_GUIDE), 0);
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY), -32768) << "up is negative";
    // A trigger at 255 reads as 255 * 256 - 32768 = 32512, short of the full 32767, so this holds
    // only when the axis range has followed the reading.
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 32767);
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0);
    // 10000 on a -20000..20000 report range.
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX), (10000 + 20000) * 65535 / 40000 - 32768);
    // Cookie 16 is the left stick's vertical axis. Fully up reads as -32768, beyond the starting
    // -20000, so the low end moves out to it.
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(0), 16, false), -32768) << "the report range grew";

    // Shoulders, thumbs and the pad reach their controller buttons.
    mBus.Report(pad, Report360(0x03C9, 0, 0, 0, 0, 0, 0));
    SDL_GameControllerUpdate();
    // 0x03C9 is 0x0100 and 0x0200 for the shoulders, 0x0040 and 0x0080 for the thumbs, 0x0008 for
    // right and 0x0001 for up.
    for (auto button : {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                        SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
        EXPECT_EQ(SDL_GameControllerGetButton(controller, button), 1) << button;
    // A report carries the whole state, so A, held in the previous one and absent here, must read
    // as released.
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A), 0);
}

TEST(PadElements, ValuesReadFromAState)
{
    XINPUT_STATE state{};
    // With every button bit set, a cookie that reads 0 can only be one that maps to no button.
    state.Gamepad.wButtons = 0xFFFF;
    state.Gamepad.sThumbLY = 32767;
    state.Gamepad.sThumbRY = -32768;
    state.Gamepad.bLeftTrigger = 255;
    EXPECT_EQ(SDL_XboxElementValue(0, state), 1);
    EXPECT_EQ(SDL_XboxElementValue(10, state), 0) << "cookie 10 reads nothing";
    // Vertical axes are flipped so that both ends fit 16 bits: 32767 becomes -32768 here and
    // -32768 becomes 32767 below. Plain negation would give -32767 and an unrepresentable 32768.
    EXPECT_EQ(SDL_XboxElementValue(16, state), -32768);
    EXPECT_EQ(SDL_XboxElementValue(19, state), 32767);
    // One trigger byte is spread over the signed axis: 0 gives -32768 and 255 gives 32512.
    EXPECT_EQ(SDL_XboxElementValue(17, state), 255 * 256 - 32768);
    EXPECT_EQ(SDL_XboxElementValue(20, state), -32768);
    XInputElement axis;
    axis.minReport = -20000;
    axis.maxReport = 20000;
    // The range maps linearly onto 16 bits: (20000 + 20000) * 65535 / 40000 - 32768 = 32767. By
    // the same sum 30000 would land at 49150, hence the clamp checked below.
    EXPECT_EQ(SDL_XboxScaleAxis(axis, 20000), 32767);
    EXPECT_EQ(SDL_XboxScaleAxis(axis, -20000), -32768);
    EXPECT_EQ(SDL_XboxScaleAxis(axis, 30000), 32767) << "clamped";
    // An empty range would mean dividing by zero, so the reading has to pass through unchanged.
    axis.minReport = axis.maxReport = 0;
    EXPECT_EQ(SDL_XboxScaleAxis(axis, -5), -5) << "no range: as read";
}

TEST_F(PadsInSDL, RumbleThroughTheController)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 5);
    Start();
    SDL_GameController* controller = Open(0);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(SDL_GameControllerRumble(controller, 65535, 32768, 100), 0) << SDL_GetError();
    // Only the last write counts, as starting the pad has already sent others. The strengths
    // shrink to a byte, rounding down: 65535 gives 0xFF, and 32768 * 255 / 65535 = 127.5 gives
    // 0x7F.
    EXPECT_EQ(pad->writes.back(), (std::vector<uint8_t>{0x00, 0x08, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00}));
}

TEST_F(PadsInSDL, PadsComeAndGoAtTheDetectionPass)
{
    Start();
    EXPECT_EQ(SDL_NumJoysticks(), 0);
    EXPECT_EQ(MacHaptic_NumDevices(), 0);
    // The driver is already listening, so these arrivals wait in the queue until the detection
    // pass pumps them.
    auto* first = mBus.Plug(0x045E, 0x028E, 1);
    mBus.Plug(0x045E, 0x028E, 2);
    auto* third = mBus.Plug(0x045E, 0x02D1, 3);
    SDL_XboxJoystickDetect();
    EXPECT_EQ(SDL_NumJoysticks(), 3);
    // Bits 0, 1 and 2, one for each of the three slots in use.
    EXPECT_EQ(SDL_XboxConnectedDevices(), 7u);
    EXPECT_EQ(MacHaptic_NumDevices(), 3);
    SDL_Event event;
    int added = 0;
    // Drains SDL's whole queue and counts one per matching event, so duplicate announcements would
    // show as more than three.
    while (SDL_PollEvent(&event))
        added += event.type == SDL_CONTROLLERDEVICEADDED;
    EXPECT_EQ(added, 3);

    mBus.Unplug(third);
    SDL_XboxJoystickDetect();
    EXPECT_EQ(SDL_NumJoysticks(), 2);
    EXPECT_EQ(SDL_XboxConnectedDevices(), 7u) << "bit 2 stays set until shut-down";
    EXPECT_TRUE(SDL_XboxJoystickRecord(2).removed);
    EXPECT_EQ(MacHaptic_NumDevices(), 2);

    // Unplugged and plugged in again before a pass: the old record is dropped, the new offered.
    mBus.Unplug(first);
    mBus.Plug(0x045E, 0x028E, 1);
    // Pumping here lets the driver handle both the removal and the arrival before the pass looks.
    // Slot 0 is then occupied again, and the pass has to notice that it holds a different pad.
    xbc_pump();
    SDL_XboxJoystickDetect();
    // The second pad plus the replacement; a stale record kept beside the new one would make
    // three.
    EXPECT_EQ(SDL_NumJoysticks(), 2);
    EXPECT_FALSE(SDL_XboxJoystickRecord(0).removed);
    EXPECT_GE(SDL_XboxJoystickRecord(0).instance, 0);
    Stop();
    EXPECT_EQ(SDL_NumJoysticks(), 0);
    EXPECT_EQ(SDL_XboxConnectedDevices(), 0u);
}

TEST_F(PadsInSDL, AGuitarIsNeitherJoystickNorHaptic)
{
    mBus.Plug(0x045E, 0x028E, 1);
    mBus.Plug(0x1430, 0x4748, 2);
    Start();
    EXPECT_EQ(SDL_NumJoysticks(), 1);
    // The guitar does take driver slot 1, but its record stays without a user because it isn't
    // offered to SDL.
    EXPECT_EQ(SDL_XboxJoystickRecord(1).user, -1);
    EXPECT_EQ(SDL_XboxConnectedDevices(), 1u);
    // Asserted, not merely expected, because the next lines dereference the first haptic device.
    ASSERT_EQ(MacHaptic_NumDevices(), 1);
    EXPECT_EQ(MacHaptic_Device(0)->user, 0);
    EXPECT_EQ(MacHaptic_Device(0)->name, "Microsoft XBox Controller");
    EXPECT_EQ(MacHaptic_AddXInputDevice(1), -1) << "no motors";
    EXPECT_EQ(MacHaptic_AddXInputDevice(3), -1) << "no pad";
    EXPECT_EQ(MacHaptic_RemoveXInputDevice(3), -1);
}

TEST_F(PadsInSDL, CalibrationSurvivesAReleaseAndANewStart)
{
    const std::string file = CopyXnputCalibrationCacheURL();
    // Finding the prefix at position 0 means the path starts with the caches folder, so the file
    // can't end up elsewhere.
    ASSERT_EQ(file.rfind(CF::FolderPath(CF::Folder::Caches) + "/", 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - 25), ".xinput.calibration.plist");
    auto* pad = mBus.Plug(0x045E, 0x028E, 0x00001234);
    Start();
    Open(0);
    // Each horizontal stick passes its starting range at one end only: 30000 beyond 20000 on the
    // left, -25000 beyond -20000 on the right.
    mBus.Report(pad, Report360(0, 0, 0, 30000, 0, -25000, 0));
    SDL_GameControllerUpdate();
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(0), 15, true), 30000);
    mBus.Unplug(pad);
    // The file is read next without a Stop, so releasing the pad in this pass must already have
    // written it.
    SDL_XboxJoystickDetect();

    // What the file holds, read back as a property list.
    const std::string bytes = QvTest::ReadFile(file);
    EXPECT_EQ(bytes.rfind("bplist00", 0), 0u) << "binary";
    CF::Dictionary stored;
    std::string error;
    ASSERT_TRUE(CF::Dictionary::ReadFile(file, stored, error)) << error;
    CF::Dictionary padEntry;
    // 0x1234 is 4660 in decimal.
    ASSERT_TRUE(stored.SubDictionary("4660", padEntry)) << "keyed by the location in decimal";
    std::vector<CF::Dictionary> elements;
    ASSERT_TRUE(padEntry.DictionaryArray("elements", elements));
    ASSERT_EQ(elements.size(), 6u);
    int64_t cookie = 0;
    int64_t low = 0;
    int64_t high = 0;
    elements[0].Integer("cookie", cookie);
    elements[0].Integer("minReport", low);
    elements[0].Integer("maxReport", high);
    EXPECT_EQ(cookie, 15);
    // The end the stick never passed keeps its starting value in the file.
    EXPECT_EQ(low, -20000);
    EXPECT_EQ(high, 30000);
    // Element 3 is cookie 18, the right stick's horizontal axis.
    elements[3].Integer("minReport", low);
    EXPECT_EQ(low, -25000);

    // The next run starts the pad at the same port with the reports it reached; another port
    // starts fresh; entries of other pads are kept.
    Stop();
    // The pad unplugged earlier is no longer attached, so the new start sees just these two: the
    // old port in slot 0 and the new one in slot 1.
    mBus.Plug(0x045E, 0x028E, 0x00001234);
    mBus.Plug(0x045E, 0x028E, 0x00005678);
    Start();
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(0), 15, true), 30000);
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(0), 18, false), -25000);
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(1), 15, true), 20000);
    Stop();
    ASSERT_TRUE(CF::Dictionary::ReadFile(file, stored, error)) << error;
    EXPECT_TRUE(stored.SubDictionary("4660", padEntry));
    // 0x5678 in decimal. This pad sent no reports, yet it gets an entry too, and writing it must
    // not push out 4660.
    EXPECT_TRUE(stored.SubDictionary("22136", padEntry));
}

TEST_F(PadsInSDL, ABrokenCalibrationFileGivesTheStartingReports)
{
    const std::string file = CopyXnputCalibrationCacheURL();
    // Starts with the right signature but can't be parsed, so a reader that checks only the first
    // bytes would be caught.
    QvTest::WriteFile(file, "bplist00 this is not a property list");
    mBus.Plug(0x045E, 0x028E, 9);
    // Captured around Start because the file is read as the pad is set up; the message has to name
    // the path.
    testing::internal::CaptureStderr();
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_EQ(Axis(SDL_XboxJoystickRecord(0), 15, true), 20000);
    // Elements in the file that do not fit are skipped; a matching one counts.
    std::vector<CF::Dictionary> elements(3);
    // The cookie has the right digits but is a string, so this element must not match cookie 15.
    elements[0].SetString("cookie", "15");
    elements[1].SetInteger("cookie", 16);
    elements[1].SetInteger("maxReport", 123);
    elements[2].SetInteger("cookie", 15);
    elements[2].SetInteger("minReport", -1);
    elements[2].SetInteger("maxReport", 1);
    // Neither value occurs in the elements, so an untouched output can be told from a written one.
    int low = 5;
    int high = 6;
    GetMinMax(elements, 15, &low, &high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, 1);
    // The two ends are filled independently: element 1 has only a maxReport, so low keeps the -1
    // left by the previous call while high becomes 123.
    GetMinMax(elements, 16, &low, &high);
    EXPECT_EQ(low, -1) << "missing: unchanged";
    EXPECT_EQ(high, 123);
    // No element has this cookie, so both outputs stay as they were.
    GetMinMax(elements, 99, &low, &high);
    EXPECT_EQ(high, 123);
}

}  // namespace
