// The wired-pad driver over a fake USB bus: slots and lights as pads come and go, report byte
// tables for the Xbox 360 and Xbox One layouts, what the instruments report, rumble scaling,
// capabilities, disabling, and short or malformed reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller.h"
#include "tests/VRK3/External/SDL/WIP/src/joystick/darwin/FakeUsbBus.h"

namespace {

using Bytes = std::vector<uint8_t>;
using QvTest::Report360;

// Drives the pad driver directly, without SDL's joystick layer, and checks both directions: the
// state it decodes from fed reports and the bytes it writes back to each device. Tests plug pads,
// call Start, queue reports, and rely on the next State call to pump them through. Connection
// changes arrive through OnChange and collect in sCalls, which is static because the driver takes
// a plain function; SetUp empties it so that tests stay independent. TearDown shuts the driver
// down before taking the fake bus away, since closing pads still writes to it.
class XboxDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        xbc_use_bus(&mBus);
        sCalls.clear();
        SDL_XInputSetCallback(OnChange);
    }
    void TearDown() override
    {
        xbc_xinput_shutdown();
        SDL_XInputSetCallback(nullptr);
        xbc_use_bus(nullptr);
    }
    static void OnChange(int user, bool connected) { sCalls.emplace_back(user, connected); }

    // Asking for the state also pumps the bus, so this is how queued reports get decoded; some
    // tests call it for that alone. The struct starts zeroed, so nothing left over from an earlier
    // call can satisfy a check.
    XINPUT_STATE State(DWORD user, DWORD expected = 0)
    {
        XINPUT_STATE state{};
        EXPECT_EQ(SDL_XInputGetState(user, &state), expected);
        return state;
    }
    // The first call starts the driver: pads plugged before it are taken at once.
    void Start() { xbc_pump(); }

    QvTest::FakeUsbBus mBus;
    static std::vector<std::pair<int, bool>> sCalls;
};

std::vector<std::pair<int, bool>> XboxDriver::sCalls;

const Bytes kRumbleOff360 = {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST_F(XboxDriver, SlotsAndLightsFollowThePads)
{
    auto* first = mBus.Plug(0x045E, 0x028E, 0x14100000);
    auto* second = mBus.Plug(0x045E, 0x028E, 0x14200000);
    Start();
    EXPECT_EQ(SDL_XInputGetLocationID(0), 0x14100000u);
    EXPECT_EQ(SDL_XInputGetLocationID(1), 0x14200000u);
    EXPECT_EQ(SDL_XInputGetLocationID(2), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    // The full list is compared, so order counts: motors are stopped first, then the light is set.
    // The light byte is 6 plus the slot, 6 for slot 0 and 7 for slot 1.
    EXPECT_EQ(first->writes, (std::vector<Bytes>{kRumbleOff360, {0x01, 0x03, 0x06}}));
    EXPECT_EQ(second->writes, (std::vector<Bytes>{kRumbleOff360, {0x01, 0x03, 0x07}}));
    EXPECT_EQ(xbc_light_pattern(0), 6);
    EXPECT_EQ(xbc_light_pattern(1), 7);
    EXPECT_EQ(first->opened.interfaceProtocol, 1);

    mBus.Unplug(first);
    // Unplug only queues the removal; until this pump the driver still holds the pad.
    mBus.PumpAll();
    EXPECT_EQ(SDL_XInputGetLocationID(0), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(first->writes.back(), (Bytes{0x01, 0x03, 0x00})) << "lights off as it goes";
    auto* third = mBus.Plug(0x045E, 0x028E, 0x14300000);
    mBus.PumpAll();
    EXPECT_EQ(SDL_XInputGetLocationID(0), 0x14300000u) << "the lowest free slot";
    EXPECT_EQ(third->writes.back(), (Bytes{0x01, 0x03, 0x06}));
    // The callback gets slot numbers, so slot 0 appears three times: first pad in, first pad out,
    // third pad in.
    const std::vector<std::pair<int, bool>> calls = {{0, true}, {1, true}, {0, false}, {0, true}};
    EXPECT_EQ(sCalls, calls);
}

// Closing a pad pumps the bus for its last writes; pads arriving meanwhile wait until its slot is
// clear, and one that comes and goes within that pump is never opened.
TEST_F(XboxDriver, ArrivalsWhileAPadClosesWaitForItsSlot)
{
    auto* first = mBus.Plug(0x045E, 0x028E, 1);
    Start();
    // Drops the first pad's connection, leaving just the calls made by the pump under test.
    sCalls.clear();
    mBus.Unplug(first);
    auto* second = mBus.Plug(0x045E, 0x028E, 2);
    auto* fleeting = mBus.Plug(0x045E, 0x028E, 3);
    // The removal and three further events are all queued before one pump, so they run while the
    // first pad is still being closed.
    mBus.Unplug(fleeting);
    xbc_pump();
    // Had the second pad been opened during the close, slot 0 would still have been taken and it
    // would have landed in slot 1.
    EXPECT_EQ(SDL_XInputGetLocationID(0), 2u);
    EXPECT_EQ(SDL_XInputGetLocationID(1), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    const std::vector<std::pair<int, bool>> calls = {{0, false}, {0, true}};
    EXPECT_EQ(sCalls, calls);
    EXPECT_FALSE(second->writes.empty());
    EXPECT_TRUE(fleeting->writes.empty());
}

TEST_F(XboxDriver, AFifthPadWaitsUntilItIsPluggedInAgain)
{
    std::vector<QvTest::FakeUsbBus::Device*> pads;
    for (uint32_t i = 0; i < 5; ++i)
        pads.push_back(mBus.Plug(0x045E, 0x028E, 0x10000000 + i));
    Start();
    // Four slots exist; the fifth pad isn't even opened, so it gets no writes.
    EXPECT_EQ(mBus.OpenCount(), 4u);
    EXPECT_TRUE(pads[4]->writes.empty());
    mBus.Unplug(pads[1]);
    mBus.PumpAll();
    EXPECT_EQ(SDL_XInputGetLocationID(1), DWORD(ERROR_DEVICE_NOT_CONNECTED)) << "the fifth stays ignored";
    mBus.Unplug(pads[4]);
    // The same location as before but a new arrival, which is what fills the free slot. A slot
    // coming free doesn't by itself bring in a pad passed over earlier.
    auto* again = mBus.Plug(0x045E, 0x028E, 0x10000004);
    mBus.PumpAll();
    EXPECT_EQ(SDL_XInputGetLocationID(1), 0x10000004u);
    EXPECT_FALSE(again->writes.empty());
}

TEST_F(XboxDriver, Xbox360ReportsDecode)
{
    struct Case {
        const char* name;
        Bytes report;
        WORD buttons;
        BYTE lt, rt;
        SHORT lx, ly, rx, ry;
    };
    // The last row is written out byte by byte, so a mistake in Report360 can't hide a matching
    // one in the decoder. Its 0xCC, 0xED is 0xEDCC, or -0x1234 as a signed value. It also stops
    // after 14 bytes, showing that the trailing zeros aren't needed.
    const Case cases[] = {
        {"A and left trigger", Report360(0x1000, 0x80, 0, 0, 0, 0, 0), 0x1000, 0x80, 0, 0, 0, 0, 0},
        {"guide is masked", Report360(0x1400, 0, 0, 0, 0, 0, 0), 0x1000, 0, 0, 0, 0, 0, 0},
        {"pad and shoulders", Report360(0x030F, 0, 0xFF, 0, 0, 0, 0), 0x030F, 0, 0xFF, 0, 0, 0, 0},
        {"sticks at their ends", Report360(0, 0, 0, -32768, 32767, 1, -1), 0, 0, 0, -32768, 32767, 1, -1},
        {"bytes by hand", {0x00, 0x14, 0x10, 0x20, 0x01, 0x02, 0x34, 0x12, 0xCC, 0xED, 0x00, 0x80, 0xFF, 0x7F},
         0x2010, 1, 2, 0x1234, -0x1234, -32768, 32767},
    };
    auto* pad = mBus.Plug(0x045E, 0x028E, 1);
    Start();
    // The baseline is read after Start, so the loop counts packets relative to it and doesn't
    // depend on where numbering begins.
    DWORD packet = State(0).dwPacketNumber;
    for (const Case& c : cases) {
        mBus.Report(pad, c.report);
        const XINPUT_STATE state = State(0);
        EXPECT_EQ(state.dwPacketNumber, ++packet) << c.name;
        EXPECT_EQ(state.Gamepad.wButtons, c.buttons) << c.name;
        EXPECT_EQ(state.Gamepad.bLeftTrigger, c.lt) << c.name;
        EXPECT_EQ(state.Gamepad.bRightTrigger, c.rt) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbLX, c.lx) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbLY, c.ly) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbRX, c.rx) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbRY, c.ry) << c.name;
    }
    // The same report again still counts as a packet.
    mBus.Report(pad, cases[0].report);
    // The counter follows reports received, not changes of state, so an identical report still
    // raises it.
    EXPECT_EQ(State(0).dwPacketNumber, packet + 1);
}

TEST_F(XboxDriver, XboxOneReportsDecode)
{
    struct Case {
        const char* name;
        uint8_t b4, b5;
        uint16_t lt, rt;
        WORD buttons;
        BYTE triggerL, triggerR;
    };
    // b4 and b5 are the raw button bytes, and the expected words use the Xbox 360 bit layout.
    // Triggers come as 10-bit values and lose their two low bits: 1023 / 4 gives 255 and 512 / 4
    // gives 128.
    const Case cases[] = {
        {"A", 0x10, 0x00, 0, 0, 0x1000, 0, 0},
        {"B", 0x20, 0x00, 0, 0, 0x2000, 0, 0},
        {"X and Y", 0xC0, 0x00, 0, 0, 0xC000, 0, 0},
        {"menu is start", 0x04, 0x00, 0, 0, 0x0010, 0, 0},
        {"view is back", 0x08, 0x00, 0, 0, 0x0020, 0, 0},
        {"left bumper", 0x00, 0x10, 0, 0, 0x0100, 0, 0},
        {"right bumper", 0x00, 0x20, 0, 0, 0x0200, 0, 0},
        {"view and right bumper", 0x08, 0x20, 0, 0, 0x0220, 0, 0},
        {"pad up and left", 0x00, 0x05, 0, 0, 0x0005, 0, 0},
        {"thumbs", 0x00, 0xC0, 0, 0, 0x00C0, 0, 0},
        {"full triggers", 0x00, 0x00, 1023, 512, 0, 255, 128},
    };
    auto* pad = mBus.Plug(0x045E, 0x02D1, 2);
    Start();
    EXPECT_EQ(pad->opened.interfaceClass, 0xFF);
    EXPECT_EQ(pad->opened.interfaceSubClass, 0x47);
    EXPECT_EQ(pad->opened.interfaceProtocol, 0xD0);
    // This pad needs a start message ahead of the rumble and light writes that an Xbox 360 pad
    // also gets, so three writes are expected in this order.
    const Bytes start = {0x05, 0x20};
    const Bytes rumbleOff = {0x09, 0x00, 0x00, 0x09, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00};
    EXPECT_EQ(pad->writes, (std::vector<Bytes>{start, rumbleOff, {0x01, 0x03, 0x06}}));
    for (const Case& c : cases) {
        Bytes report(18, 0);
        report[0] = 0x20;
        report[4] = c.b4;
        report[5] = c.b5;
        // Trigger values go low byte first: 1023 becomes 0xFF, 0x03.
        report[6] = c.lt & 0xFF;
        report[7] = c.lt >> 8;
        report[8] = c.rt & 0xFF;
        report[9] = c.rt >> 8;
        report[10] = 0x10;  // left x 0x2710 = 10000
        report[11] = 0x27;
        report[17] = 0x80;  // right y -32768
        // The stick bytes are the same in every case, so a button or trigger bit read from the
        // wrong place would disturb a value that should stay constant.
        mBus.Report(pad, report);
        const XINPUT_STATE state = State(0);
        EXPECT_EQ(state.Gamepad.wButtons, c.buttons) << c.name;
        EXPECT_EQ(state.Gamepad.bLeftTrigger, c.triggerL) << c.name;
        EXPECT_EQ(state.Gamepad.bRightTrigger, c.triggerR) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbLX, 10000) << c.name;
        EXPECT_EQ(state.Gamepad.sThumbRY, -32768) << c.name;
    }
    // The strengths scale as on the Xbox 360 pad, to 0xFF and 0x7F, but sit at bytes 8 and 9 of a
    // longer message.
    XINPUT_VIBRATION vibration{65535, 32768};
    SDL_XInputSetState(0, &vibration);
    EXPECT_EQ(pad->writes.back(),
              (Bytes{0x09, 0x00, 0x00, 0x09, 0x00, 0x0F, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0x00, 0x00}));
}

TEST_F(XboxDriver, RumbleIsScaledToAByte)
{
    struct Case {
        WORD left, right;
        uint8_t leftByte, rightByte;
    };
    // Scaling is value * 255 / 65535, rounded down: 256 gives 0.996 and so 0, 1000 gives 3.89 and
    // so 3, 65534 gives 254, and 13107 is exactly 51.
    const Case cases[] = {{65535, 32768, 255, 127}, {0, 0, 0, 0}, {256, 1000, 0, 3}, {65534, 13107, 254, 51}};
    auto* pad = mBus.Plug(0x045E, 0x028E, 3);
    Start();
    for (const Case& c : cases) {
        XINPUT_VIBRATION vibration{c.left, c.right};
        ASSERT_EQ(SDL_XInputSetState(0, &vibration), 0u);
        EXPECT_EQ(pad->writes.back(), (Bytes{0x00, 0x08, 0x00, c.leftByte, c.rightByte, 0x00, 0x00, 0x00}))
            << c.left << "/" << c.right;
    }
    // Slot 1 is valid but empty, while 4 is past the last slot; the two must give different
    // errors.
    XINPUT_VIBRATION vibration{1, 1};
    EXPECT_EQ(SDL_XInputSetState(1, &vibration), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(SDL_XInputSetState(4, &vibration), DWORD(ERROR_BAD_ARGUMENTS));
}

TEST_F(XboxDriver, CapabilitiesByKind)
{
    mBus.Plug(0x045E, 0x028E, 10);  // pad
    mBus.Plug(0x1430, 0x4748, 11);  // guitar
    mBus.Plug(0x1BAD, 0x0003, 12);  // drum kit
    Start();
    struct Case {
        DWORD user;
        BYTE subType;
        WORD buttons;
        BYTE triggers;
        SHORT lx, ly, rx, ry;
        WORD motors;
    };
    // As a signed 16-bit value this is -64; the cast keeps the comparison with the SHORT fields
    // exact.
    const SHORT full = static_cast<SHORT>(0xFFC0);
    // Slots follow plug order: pad, guitar, drum kit. The instruments' 0xF33F lacks the pad's
    // 0x00C0, the two thumb buttons, and their motor values are 0.
    const Case cases[] = {
        {0, 1, 0xF3FF, 0xFF, full, full, full, full, 0x00FF},
        {1, 7, 0xF33F, 0xFF, 0, 0, full, full, 0},
        {2, 8, 0xF33F, 0x00, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        XINPUT_CAPABILITIES caps;
        // Filled with a pattern so that a field the call fails to write shows up as 0xAA bytes
        // instead of passing as zero.
        std::memset(&caps, 0xAA, sizeof(caps));
        ASSERT_EQ(SDL_XInputGetCapabilities(c.user, 0xFFFF, &caps), 0u);
        EXPECT_EQ(caps.Type, 1) << c.user;
        EXPECT_EQ(caps.SubType, c.subType) << c.user;
        EXPECT_EQ(caps.Flags, 0) << c.user;
        EXPECT_EQ(caps.Gamepad.wButtons, c.buttons) << c.user;
        EXPECT_EQ(caps.Gamepad.bLeftTrigger, c.triggers) << c.user;
        EXPECT_EQ(caps.Gamepad.bRightTrigger, c.triggers) << c.user;
        EXPECT_EQ(caps.Gamepad.sThumbLX, c.lx) << c.user;
        EXPECT_EQ(caps.Gamepad.sThumbLY, c.ly) << c.user;
        EXPECT_EQ(caps.Gamepad.sThumbRX, c.rx) << c.user;
        EXPECT_EQ(caps.Gamepad.sThumbRY, c.ry) << c.user;
        EXPECT_EQ(caps.Vibration.wLeftMotorSpeed, c.motors) << c.user;
        EXPECT_EQ(caps.Vibration.wRightMotorSpeed, c.motors) << c.user;
    }
    XINPUT_CAPABILITIES caps{};
    EXPECT_EQ(SDL_XInputGetCapabilities(3, 0, &caps), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(SDL_XInputGetCapabilities(9, 0, &caps), DWORD(ERROR_BAD_ARGUMENTS));
}

TEST_F(XboxDriver, InstrumentsReportOnlyTheirControls)
{
    auto* guitar = mBus.Plug(0x1430, 0x4748, 20);
    auto* drums = mBus.Plug(0x1BAD, 0x0003, 21);
    Start();
    // Every button, trigger and stick is set to something nonzero, so a zero in the result means
    // the driver dropped that control for this kind of device.
    const Bytes everything = Report360(0xFFFF, 200, 100, 1000, 2000, 3000, 4000);
    mBus.Report(guitar, everything);
    mBus.Report(drums, everything);
    XINPUT_STATE state = State(0);
    // 0xFFFF loses 0x0C00 and also 0x00C0, the thumb buttons an instrument doesn't have.
    EXPECT_EQ(state.Gamepad.wButtons, 0xF33F);
    EXPECT_EQ(state.Gamepad.bLeftTrigger, 200);
    EXPECT_EQ(state.Gamepad.sThumbLX, 1000);
    EXPECT_EQ(state.Gamepad.sThumbLY, 0) << "a guitar has no left y";
    EXPECT_EQ(state.Gamepad.sThumbRY, 4000);
    state = State(1);
    EXPECT_EQ(state.Gamepad.wButtons, 0xF33F);
    EXPECT_EQ(state.Gamepad.bLeftTrigger, 0) << "a drum kit has no triggers";
    EXPECT_EQ(state.Gamepad.bRightTrigger, 0);
    EXPECT_EQ(state.Gamepad.sThumbLX, 0);
    EXPECT_EQ(state.Gamepad.sThumbLY, 2000);
}

TEST_F(XboxDriver, DisabledPadsReadZeroAndKeepTheirMotors)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 30);
    Start();
    mBus.Report(pad, Report360(0x1000, 9, 9, 9, 9, 9, 9));
    // Taken after a report has been decoded, so the later comparison shows that no further packet
    // was read while disabled.
    const DWORD packet = State(0).dwPacketNumber;
    XINPUT_VIBRATION vibration{65535, 65535};
    SDL_XInputSetState(0, &vibration);
    SDL_XInputEnable(FALSE);
    EXPECT_EQ(pad->writes.back(), kRumbleOff360) << "motors stop";
    // Later writes are checked by count, because a repeated rumble-off message would look the same
    // as the last one.
    const size_t writes = pad->writes.size();
    mBus.Report(pad, Report360(0x2000, 1, 1, 1, 1, 1, 1));
    // The call still succeeds while disabled, but gives zeros and leaves the 0x2000 report waiting
    // on the bus.
    const XINPUT_STATE state = State(0);
    EXPECT_EQ(state.dwPacketNumber, packet) << "nothing pumped";
    EXPECT_EQ(state.Gamepad.wButtons, 0);
    EXPECT_EQ(state.Gamepad.sThumbRY, 0);
    EXPECT_EQ(SDL_XInputGetLocationID(0), 0u);
    // Stored while disabled; enabling again sends these strengths, 0x7F and 0, in place of the
    // 65535 pair set earlier.
    vibration = {32768, 0};
    SDL_XInputSetState(0, &vibration);
    EXPECT_EQ(pad->writes.size(), writes) << "recorded, not sent";
    SDL_XInputEnable(TRUE);
    EXPECT_EQ(pad->writes.back(), (Bytes{0x00, 0x08, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(State(0).Gamepad.wButtons, 0x2000) << "the report waiting is read now";
}

TEST_F(XboxDriver, LightStatusReports)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 40);
    Start();
    mBus.Report(pad, {0x01, 0x03, 0x0A});
    // Called only to pump the bus. The pad's own report then replaces the pattern 6 set at the
    // start with 0x0A.
    State(0);
    EXPECT_EQ(xbc_light_pattern(0), 0x0A);
}

TEST_F(XboxDriver, ShortAndMalformedReportsAreIgnored)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 50);
    auto* one = mBus.Plug(0x045E, 0x02D1, 51);
    Start();
    mBus.Report(pad, Report360(0x1000, 1, 2, 3, 4, 5, 6));
    // The state to hold on to: nothing in the bad batch may change its buttons or packet number.
    const XINPUT_STATE before = State(0);
    testing::internal::CaptureStderr();
    const Bytes bad[] = {
        {0x00, 0x14, 0x00, 0x20, 0x05},  // cut short
        {},                              // empty
        {0x01, 0x03},                    // light status without its pattern
        {0x03, 0x20, 0x00, 0x01},        // a kind of report that is not looked at
    };
    for (const Bytes& report : bad)
        mBus.Report(pad, report);
    // The bytes are a complete report with 0x8000 pressed, so a driver that ignored the result
    // would show that button.
    mBus.Report(pad, Report360(0x8000, 0, 0, 0, 0, 0, 0), 1);  // a read that failed
    const XINPUT_STATE after = State(0);
    EXPECT_EQ(after.dwPacketNumber, before.dwPacketNumber);
    EXPECT_EQ(after.Gamepad.wButtons, 0x1000);
    EXPECT_EQ(xbc_light_pattern(0), 6);
    // Five bad deliveries but only two counted: a report can be ignored without being counted as
    // dropped.
    EXPECT_EQ(xbc_dropped_reports(0), 2u);
    mBus.Report(one, Bytes{0x20, 0x00, 0x00, 0x00, 0x10});
    State(1);
    // The count belongs to the slot, so the other pad's two drops don't show here.
    EXPECT_EQ(xbc_dropped_reports(1), 1u);
    const std::string said = testing::internal::GetCapturedStderr();
    // The message names the pad by location in hex: 50 is 0x32. The search just below starts past
    // the first match, so a second message for the same pad would fail it.
    EXPECT_NE(said.find("0x00000032"), std::string::npos) << said;
    EXPECT_EQ(said.find("0x00000032", said.find("0x00000032") + 1), std::string::npos) << "said once per pad";
    // Reads go on after all of it.
    mBus.Report(pad, Report360(0x4000, 0, 0, 0, 0, 0, 0));
    // This works only if the driver arms a new read after each bad report and after the failed
    // read; the bus delivers nothing without one.
    EXPECT_EQ(State(0).Gamepad.wButtons, 0x4000);
}

TEST_F(XboxDriver, PadsThatCannotBeOpenedLeaveTheSlotFree)
{
    auto* locked = mBus.Plug(0x045E, 0x028E, 60);
    locked->openFails = true;
    auto* empty = mBus.Plug(0x045E, 0x028E, 61);
    // Unlike the locked pad, this one opens successfully and is then found to have no usable
    // packet size, so the driver has to close it again. The open count below checks that.
    empty->maxPacket = 0;
    mBus.Plug(0x046D, 0xC21D, 62);  // another maker's pad: not ours to read
    auto* good = mBus.Plug(0x045E, 0x028E, 63);
    Start();
    // The good pad was plugged last, yet gets slot 0, because none of the rejected devices used
    // one up.
    EXPECT_EQ(SDL_XInputGetLocationID(0), 63u);
    EXPECT_EQ(SDL_XInputGetLocationID(1), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(mBus.OpenCount(), 1u) << "nothing left open";
    EXPECT_FALSE(good->writes.empty());
}

TEST_F(XboxDriver, ShutdownClosesEveryPadAndAStartFindsThemAgain)
{
    auto* pad = mBus.Plug(0x045E, 0x028E, 70);
    Start();
    xbc_xinput_shutdown();
    EXPECT_EQ(mBus.OpenCount(), 0u);
    // The light is switched off before the pipes close, so the write still reaches the device.
    EXPECT_EQ(pad->writes.back(), (Bytes{0x01, 0x03, 0x00}));
    // The pad was never unplugged, so when the driver watches the bus again it is announced afresh
    // and takes slot 0.
    EXPECT_EQ(SDL_XInputGetLocationID(0), 70u) << "the next call starts the driver again";
}

TEST(UsbLocation, BusAndPortsAsDigits)
{
    const uint8_t ports[] = {2, 1, 4, 3, 5, 6, 7};
    // The bus number fills the top byte and each port takes one hex digit from the left: bus 3
    // with ports 2 and 1 gives 03, 2, 1, then zeros.
    EXPECT_EQ(xbc::UsbLocationId(3, ports, 2), 0x03210000u);
    EXPECT_EQ(xbc::UsbLocationId(0x14, ports, 0), 0x14000000u);
    // Below the bus byte there is room for six digits, so the seventh port, 7, is left out instead
    // of shifting the others.
    EXPECT_EQ(xbc::UsbLocationId(1, ports, 7), 0x01214356u) << "six ports at most";
}

TEST(UsbLocation, TheSystemBusStartsAndStopsWithoutPads)
{
    // The real bus: whatever this machine has, it must start, report and stop without harm.
    struct Counter : xbc::UsbBus::Listener {
        int arrived = 0;
        void Arrived(xbc::UsbDevice*) override { ++arrived; }
        void Removed(xbc::UsbDevice*) override {}
    } counter;
    xbc::UsbBus& bus = xbc::LibUsbBus();
    // Watching may fail on a machine without usable USB access; the test then passes without
    // pumping. Where it succeeds, Unwatch comes before counter goes out of scope, as the bus holds
    // a pointer to it.
    if (bus.Watch(&counter)) {
        // A fixed number of pumps, so a machine with steady USB traffic can't keep the test
        // running.
        for (int i = 0; i < 3; ++i)
            bus.RunOnce(0.0);
        bus.Unwatch();
    }
    SUCCEED() << counter.arrived << " USB devices seen";
}

}  // namespace
