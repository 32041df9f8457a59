// Core input: window-message scripts and the callbacks, key states and cursor they produce.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/Support/FakeWindow.h"

namespace {

using QvTest::FakeWindow;

// One recorded callback. The defaulted comparison covers all four fields, so an expected list
// checks receiver, key, code and user value, and the order of calls as well.
struct Call {
    std::string who;
    int key;
    int code;
    int user;
    bool operator==(const Call&) const = default;
};

// Lets a failed comparison print readable calls; GoogleTest would otherwise show raw bytes.
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    return out << "{" << call.who << " " << call.key << " " << call.code << " " << call.user << "}";
}

// The callbacks are plain functions and carry no context but the user number, so they share this
// list. For key callbacks code 0 is a press, 1 a release and 2 a repeated press; for the text
// callback it is the typed character.
std::vector<Call> gCalls;
void KeyCB(int key, int code, int user) { gCalls.push_back({"key", key, code, user}); }
void GenericCB(int key, int code, int user) { gCalls.push_back({"generic", key, code, user}); }
void OtherGenericCB(int key, int code, int user) { gCalls.push_back({"other", key, code, user}); }
void RegionCB(int key, int code, int user) { gCalls.push_back({"region", key, code, user}); }
void TextCB(int key, int code, int user) { gCalls.push_back({"text", key, code, user}); }

// The numbers of the Win32 window messages, for example WM_KEYDOWN at 0x100.
enum : UINT {
    KEYDOWN = 0x100,
    KEYUP = 0x101,
    CHAR = 0x102,
    SYSKEYDOWN = 0x104,
    SYSKEYUP = 0x105,
    MOUSEMOVE = 0x200,
    LBUTTONDOWN = 0x201,
    LBUTTONUP = 0x202,
    LBUTTONDBLCLK = 0x203,
    RBUTTONDOWN = 0x204,
    MBUTTONDBLCLK = 0x209,
    MOUSEWHEEL = 0x20A,
    MOUSELEAVE = 0x2A3,
};

// Packs x into the low and y into the high 16 bits. The 16-bit casts keep the sign bits of a
// negative x out of y: Point(-5, 700) gives 0x02BCFFFB.
LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }
// The wheel distance sits in the high word: -120 becomes 0xFF880000.
WPARAM WheelDelta(int delta) { return WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16); }

// Drives CoreInput as a window would: Send feeds it messages, and results are read from gCalls,
// the key states and the cursor. Key messages act at once while processing is on, whereas cursor
// moves and "previous" values need a further Update.
class CoreInputTest : public ::testing::Test {
protected:
    // Scan codes become virtual keys through the porting layer's key maps, which its SDL start-up
    // builds (offscreen in tests).
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        // Away from the screen origin, so client and screen coordinates are different numbers.
        window.x = 100;
        window.y = 50;
        CmdLine::Shutdown();
        gCalls.clear();
        CoreInput::startup();
        input = CoreInput::i();
        // Turns processing on; after Update(false) messages would merely be held back and gCalls
        // would stay empty.
        input->Update(true);
    }
    void TearDown() override { CoreInput::shutdown(); }

    // What the game window procedure does with every message.
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        // Parallel lists: each id says what the value at the same position means, and -1 ends the
        // ids. Id 0 carries the address for the result; 101 to 103 carry message, wParam and
        // lParam as integers cast to pointers.
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(message)), reinterpret_cast<void*>(wParam),
                          reinterpret_cast<void*>(lParam)};
        EXPECT_EQ(input->DeviceProcCall(-1, "w32Msg", ids, values), -1);
        // The result starts at 0, so -1 shows that the call wrote through the pointer.
        EXPECT_EQ(result, -1);
    }

    // The user number is ten times the key, so a record also shows which registration fired: 'A'
    // is 65 and reports 650.
    void ListenTo(std::initializer_list<int> keys)
    {
        for (int key : keys)
            input->KeyCBSet(key, KeyCB, key * 10);
    }

    // The expected cursor values rest on a window of 640 by 480.
    FakeWindow window;
    CoreInput* input = nullptr;
};

TEST_F(CoreInputTest, AutoRepeatGivesFreshThenRepeatedPressesThenARelease)
{
    ListenTo({'A'});
    Send(KEYDOWN, 'A');
    Send(KEYDOWN, 'A');
    Send(SYSKEYDOWN, 'A');
    // The count includes the first press, and the system-key message adds to the same key.
    EXPECT_EQ(input->KeyStateGet('A').count, 3);
    EXPECT_TRUE(input->KeyStateGet('A').down);
    Send(KEYUP, 'A');
    Send(SYSKEYUP, 'A');
    // A second release of a key that is already up is still reported.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 'A', 0, 650}, {"key", 'A', 2, 650}, {"key", 'A', 2, 650},
                                         {"key", 'A', 1, 650}, {"key", 'A', 1, 650}}));
    EXPECT_FALSE(input->KeyStateGet('A').down);
    EXPECT_EQ(input->KeyStateGet('A').count, 0);
}

TEST_F(CoreInputTest, CallbacksRunInOrderAndTheRegionSeesMouseKeysOnly)
{
    ListenTo({'Q', 1});
    input->KeyGenericCBAdd(0, GenericCB, 7);
    input->KeyGenericCBAdd(0, OtherGenericCB, 8);
    input->RegionCBSet(RegionCB);
    Send(KEYDOWN, 'Q');
    Send(LBUTTONDOWN, 1, Point(3, 4));
    // For each event the key's own callback runs first, then the generic ones in the order they
    // were added, then the region callback, which gets user value 0 and is not called for 'Q'.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 'Q', 0, 810},
                                         {"generic", 'Q', 0, 7},
                                         {"other", 'Q', 0, 8},
                                         {"key", 1, 0, 10},
                                         {"generic", 1, 0, 7},
                                         {"other", 1, 0, 8},
                                         {"region", 1, 0, 0}}));
    gCalls.clear();
    // Index and function together pick the entry to remove; the other generic callback under the
    // same index stays.
    input->KeyGenericCBRemove(0, GenericCB);
    input->KeyCBClear('Q');
    Send(KEYUP, 'Q');
    EXPECT_EQ(gCalls, (std::vector<Call>{{"other", 'Q', 1, 8}}));
}

TEST_F(CoreInputTest, ADoubleClickIsOnePressOfItsOwnKey)
{
    ListenTo({1, 6});
    Send(LBUTTONDOWN, 1, Point(5, 5));
    Send(LBUTTONUP, 0, Point(5, 5));
    // Windows sends this message in place of the second button-down. It shows up as a press of key
    // 6, while the button-up that follows is a release of key 1.
    Send(LBUTTONDBLCLK, 1, Point(5, 5));
    Send(LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 1, 0, 10}, {"key", 1, 1, 10}, {"key", 6, 0, 60}, {"key", 1, 1, 10}}));
    // The double-click key never gets a release, so it must not stay down after its press.
    EXPECT_FALSE(input->KeyStateGet(6).down);

    gCalls.clear();
    ListenTo({248});
    Send(MBUTTONDBLCLK, 0, Point(1, 1));
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 248, 0, 2480}}));
}

TEST_F(CoreInputTest, WheelNotchesAreClicksWithAnAxisValue)
{
    ListenTo({3, 5});
    Send(MOUSEWHEEL, WheelDelta(120));
    Send(MOUSEWHEEL, WheelDelta(-120));
    // Three notches in one message still make one callback; the distance is found in the axis
    // state.
    Send(MOUSEWHEEL, WheelDelta(360));
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 3, 0, 30}, {"key", 5, 0, 50}, {"key", 3, 0, 30}}));
    const CIAxisState forward = input->AxisGet(3);
    EXPECT_EQ(forward.value, 100.0f);  // clamped
    EXPECT_EQ(forward.raw, 360.0f);
    EXPECT_EQ(forward.maximum, 100.0f);
    EXPECT_EQ(forward.minimum, 0.0f);
    // Backward turns have their own key with negative values: -120 is clamped to -100.
    const CIAxisState back = input->AxisGet(5);
    EXPECT_EQ(back.value, -100.0f);
    EXPECT_EQ(back.minimum, -100.0f);
    EXPECT_FALSE(input->KeyStateGet(3).down);

    // Update copies the current axis values into the previous ones, clamped and raw alike.
    input->Update(true);
    EXPECT_EQ(input->AxisGet(3).prevValue, 100.0f);
    EXPECT_EQ(input->AxisGet(3).prevRaw, 360.0f);
    EXPECT_EQ(input->AxisGet(999).value, 0.0f);
}

TEST_F(CoreInputTest, CtrlF11TogglesConfinementWithoutACallback)
{
    ListenTo({17, 122});
    Send(KEYDOWN, 17);
    Send(KEYDOWN, 122);
    Send(KEYUP, 17);
    Send(KEYDOWN, 122);
    // F11 pressed with Ctrl held is swallowed. The next F11 press comes as fresh (code 0, not 2)
    // though no release was sent, so the swallowed press was not counted as one.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 17, 0, 170}, {"key", 17, 1, 170}, {"key", 122, 0, 1220}}));
}

TEST_F(CoreInputTest, ATextFieldTakesTypedCharactersInsteadOfTextKeys)
{
    ListenTo({'A', 27, 13, '5'});
    input->KeyTextCBSet(TextCB, 99);
    Send(KEYDOWN, 'A');
    // Bits 16 to 23 of lParam hold the scan code. 0x1E maps to 'A', so the callback gets the key
    // 'A' together with the character 'a'.
    Send(CHAR, 'a', LPARAM(0x1E) << 16);
    Send(KEYUP, 'A');
    Send(KEYDOWN, 27);
    Send(KEYDOWN, 13);
    Send(CHAR, 9, LPARAM(0x0F) << 16);  // a typed tab is dropped
    Send(CHAR, '5', 0);                   // digits are their own keys
    Send(KEYDOWN, '5');
    // The down and up messages of 'A' and '5' are held back because these are text keys; otherwise
    // a typed letter would also trigger its key binding. Escape (27) and Enter (13) are not text
    // keys and reach their own callbacks.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"text", 'A', 'a', 99}, {"key", 27, 0, 270}, {"key", 13, 0, 130}, {"text", '5', '5', 99}}));

    gCalls.clear();
    input->KeyTextCBClear();
    Send(CHAR, 'a', LPARAM(0x1E) << 16);  // without a text field characters do nothing
    Send(KEYDOWN, 'A');
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 'A', 0, 650}}));
}

TEST_F(CoreInputTest, EventsArrivingWhileProcessingIsOffWaitForTheNextUpdate)
{
    ListenTo({'B', 'C'});
    // From here messages are queued, and neither callbacks nor key states change.
    input->Update(false);
    Send(KEYDOWN, 'B');
    Send(KEYDOWN, 'C');
    Send(KEYUP, 'B');
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(input->KeyStateGet('B').down);
    input->Update(true);
    // The queue is replayed in order of arrival, so the release of 'B' comes after the press of
    // 'C'.
    EXPECT_EQ(gCalls, (std::vector<Call>{{"key", 'B', 0, 660}, {"key", 'C', 0, 670}, {"key", 'B', 1, 660}}));
    EXPECT_TRUE(input->KeyStateGet('C').down);
    // The press was applied during this very Update, so the previous state is still up; the next
    // Update carries it over.
    EXPECT_FALSE(input->KeyStateGet('C').prevDown);
    input->Update(true);
    EXPECT_TRUE(input->KeyStateGet('C').prevDown);

    input->InputClearHistory();
    // The key is up again without any key-up message.
    EXPECT_FALSE(input->KeyStateGet('C').down);
}

TEST_F(CoreInputTest, KeysAreFoundByName)
{
    // With device 0 the bare key name is looked up; with -1 the name must carry its device prefix,
    // so "f11" alone is not found. Case does not matter, and -1 means no such key.
    const struct {
        const char* name;
        int device;
        int id;
    } cases[] = {
        {"enter", 0, -1}, {"ret", 0, 13},     {"RET", 0, 13},     {"win32.f11", -1, 122}, {"WIN32.F11", -1, 122},
        {"f11", -1, -1},  {"nodev.a", -1, -1}, {"a", 1, -1},      {"mslb", 0, 1},         {"whldn", 0, 3},
        {"whlup", 0, 5},  {"msmd", 0, 248},   {"tilde", 0, 192}, {"win32.", -1, -1},     {"", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input->KeyFind(c.name, c.device), c.id) << c.name;

    // The batch form takes no device, so names need the prefix here too. The ids start at 0, so
    // the -1 for "space" must have been written.
    const char* names[] = {"win32.space", "space", "win32.np9"};
    int ids[3] = {0, 0, 0};
    input->KeyFindBatch(names, ids, 3);
    EXPECT_EQ(ids[0], 32);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], 105);
}

TEST_F(CoreInputTest, KeysCarryTheirFlagsNamesAndDescriptions)
{
    // Wheel keys carry the mouse flag as well. An id without a name, such as 200, gives an empty
    // string.
    const struct {
        int id;
        bool text, mouse, wheel, second;
        const char* name;
    } cases[] = {
        {18, true, false, false, true, "alt"},    {'A', true, false, false, false, "a"},
        {16, false, false, false, true, "shift"}, {1, false, true, false, true, "mslb"},
        {3, false, true, true, true, "whldn"},    {13, false, false, false, false, "ret"},
        {200, false, false, false, false, ""},    {93, false, false, false, true, "app"},
    };
    for (const auto& c : cases) {
        const CIKeyInfo info = input->KeyInfoGet(c.id);
        EXPECT_EQ(info.flags.text, c.text) << c.id;
        EXPECT_EQ(info.flags.mouse, c.mouse) << c.id;
        EXPECT_EQ(info.flags.wheel, c.wheel) << c.id;
        EXPECT_EQ(info.flags2.second, c.second) << c.id;
        EXPECT_STREQ(input->KeyDescGet(c.id).name, c.name) << c.id;
    }
    // Every id has a description, even those without a name.
    for (int id = 0; id < 256; ++id)
        EXPECT_GT(std::wcslen(input->KeyDescGet(id).description), 0u) << id;
    // One past the last id has to give an empty string, not null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(input->KeyDescGet(256).name, "");
}

TEST_F(CoreInputTest, IdsAndDevicesThatNameNothing)
{
    const CIKeyState none = input->KeyStateGet(256);
    // An id outside 0 to 255 gives a state marked with -1 instead of the state of some other key.
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(input->KeyStateGet(-3).id, -1);
    EXPECT_EQ(input->DeviceFromKey(256), 0);  // the device's range includes 256, which has no key
    EXPECT_EQ(input->DeviceFromKey(257), -1);
    // A null name selects the first device, while an unknown name gives -1.
    EXPECT_EQ(input->DeviceFind(nullptr), 0);
    EXPECT_EQ(input->DeviceFind("WIN32"), 0);
    EXPECT_EQ(input->DeviceFind("pad"), -1);
    EXPECT_STREQ(input->DeviceDescGet(0).name, "win32");
    EXPECT_STREQ(input->DeviceDescGet(1).name, "");
    // A list holding just the end mark, so the null values pointer has nothing to be read for.
    int ids[] = {-1};
    EXPECT_EQ(input->DeviceProcCall(-1, "other", ids, nullptr), -1);
    EXPECT_EQ(input->DeviceProcCall(4, "w32Msg", ids, nullptr), -1);
    input->KeyCBSet(300, KeyCB, 1);  // ignored
    Send(KEYDOWN, 256);              // no key: ignored
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(CoreInputTest, KeyCombinations)
{
    // The last number says how many of the four slots count; the zeros behind them are not keys to
    // wait for.
    const CIKeyCombo combo{{17, 'S', 0, 0}, 2};
    input->KeyComboSetResolving(combo);
    EXPECT_EQ(input->KeyComboGetResolving().keys[1], 'S');
    EXPECT_FALSE(input->KeyComboIsActive(combo));
    Send(KEYDOWN, 17);
    EXPECT_FALSE(input->KeyComboIsActive(combo));
    Send(KEYDOWN, 'S');
    EXPECT_TRUE(input->KeyComboIsActive(combo));
    // A combination of no keys is never active, although none of its keys is missing.
    EXPECT_FALSE(input->KeyComboIsActive(CIKeyCombo{{17, 0, 0, 0}, 0}));
    input->KeyStateClear('S');
    EXPECT_FALSE(input->KeyComboIsActive(combo));
}

TEST_F(CoreInputTest, TheCursorFollowsMovesAtTheNextUpdate)
{
    Send(MOUSEMOVE, 0, Point(10, 20));
    float x = -1, y = -1;
    input->CursorPosGet(CI_SPACE_PIXELS, x, y);
    EXPECT_EQ(x, 0.0f);  // not yet
    input->Update(true);
    input->CursorPosGet(CI_SPACE_PIXELS, x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    input->CursorPosGet(CI_SPACE_NORMALISED, x, y);
    EXPECT_FLOAT_EQ(x, 10.0f / 640.0f);
    // Normalised y runs upwards and counts from the lower edge of the pixel row: row 20 gives 1 -
    // 21/480.
    EXPECT_FLOAT_EQ(y, 1.0f - 21.0f / 480.0f);

    ListenTo({2});
    // A button is where its own message was made, not where the last update left the cursor.
    Send(RBUTTONDOWN, 2, Point(30, 40));
    EXPECT_EQ(input->KeyStateGet(2).pressX, 30.0f);
    EXPECT_EQ(input->KeyStateGet(2).pressY, 40.0f);
    input->CursorPosGet(CI_SPACE_PIXELS, x, y);
    EXPECT_EQ(x, 30.0f) << "the cursor with it";
    EXPECT_EQ(y, 40.0f);

    EXPECT_TRUE(input->CursorIsActive());
    window.focused = false;
    EXPECT_FALSE(input->CursorIsActive());
    // Focus is given back first, so the last check fails for the mouse having left and for no
    // other reason.
    window.focused = true;
    Send(MOUSELEAVE);
    EXPECT_FALSE(input->CursorIsActive());
}

TEST_F(CoreInputTest, CursorSpacesAndClamping)
{
    Send(MOUSEMOVE, 0, Point(0, 0));
    input->Update(true);
    float x = -1, y = -1;
    input->CursorPosGet(CI_SPACE_NORMALISED, x, y);
    EXPECT_EQ(x, 0.0f);
    // The top row gives 1 - 1/480, not 1; the bottom row, 479, gives exactly 0.
    EXPECT_FLOAT_EQ(y, 1.0f - 1.0f / 480.0f);

    Send(MOUSEMOVE, 0, Point(-5, 700));
    input->Update(true);
    input->CursorPosGet(CI_SPACE_PIXELS | CI_SPACE_CLAMP, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 479.0f);
    // Clamping applies to the value handed out. The stored position stays outside the window, as
    // -5 shows.
    input->CursorPosGet(CI_SPACE_PIXELS, x, y);
    EXPECT_EQ(x, -5.0f);

    // Row 239 is the middle, since 1 - 240/480 is 0.5, and the way back gives 239 again. Clamped
    // normalised x ends at the last column, 639/640, not at 1.
    const struct {
        int from;
        float x, y;
        int to;
        float outX, outY;
    } cases[] = {
        {CI_SPACE_PIXELS, 320, 239, CI_SPACE_NORMALISED, 0.5f, 0.5f},
        {CI_SPACE_NORMALISED, 0.5f, 0.5f, CI_SPACE_PIXELS, 320, 239},
        {CI_SPACE_NORMALISED, 0.25f, 0.75f, CI_SPACE_NORMALISED, 0.25f, 0.75f},
        {CI_SPACE_PIXELS, 700, -3, CI_SPACE_PIXELS | CI_SPACE_CLAMP, 639, 0},
        {CI_SPACE_NORMALISED, 1.5f, -1.0f, CI_SPACE_NORMALISED | CI_SPACE_CLAMP, 1.0f - 1.0f / 640.0f, 0.0f},
    };
    for (const auto& c : cases) {
        input->CursorPosTranslate(c.from, c.x, c.y, c.to, x, y);
        EXPECT_FLOAT_EQ(x, c.outX);
        EXPECT_FLOAT_EQ(y, c.outY);
    }
}

TEST_F(CoreInputTest, DeltaModeAccumulatesMovesAndHoldsTheCursor)
{
    Send(MOUSEMOVE, 0, Point(100, 100));
    input->Update(true);
    EXPECT_TRUE(input->CursorDeltaEnable(true));
    EXPECT_TRUE(input->CursorDeltaIsActive());
    // The first move after switching on just sets the reference point. Otherwise the jump from 100
    // to 200 would count as movement; as it is, the next move gives 215 - 200 = 15 and 194 - 200 =
    // -6.
    Send(MOUSEMOVE, 0, Point(200, 200));  // anchors
    Send(MOUSEMOVE, 0, Point(215, 194));
    input->Update(true);
    float dx = 0, dy = 0;
    EXPECT_TRUE(input->CursorDeltaGet(CI_SPACE_PIXELS, dx, dy));
    EXPECT_EQ(dx, 15.0f);
    EXPECT_EQ(dy, -6.0f);
    input->CursorDeltaGet(CI_SPACE_NORMALISED, dx, dy);
    EXPECT_FLOAT_EQ(dx, 15.0f / 640.0f);
    // The sign changes because normalised y points upwards.
    EXPECT_FLOAT_EQ(dy, 6.0f / 480.0f);
    float x = 0, y = 0;
    input->CursorPosGet(CI_SPACE_PIXELS, x, y);
    EXPECT_EQ(x, 100.0f);  // the stored cursor does not follow the mouse
    EXPECT_EQ(y, 100.0f);

    // The two flags clear x and y separately, so the -6 of y remains.
    input->CursorDeltaClear(true, false);
    input->CursorDeltaGet(CI_SPACE_PIXELS, dx, dy);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, -6.0f);

    // The return value is the resulting state of the mode. Switching it off also drops the
    // movement collected so far.
    EXPECT_FALSE(input->CursorDeltaEnable(false));
    input->CursorDeltaGet(CI_SPACE_PIXELS, dx, dy);
    EXPECT_EQ(dy, 0.0f);
    EXPECT_TRUE(input->CursorCaptureEnable(true));
    input->InputEnable(false);  // also ends delta mode and capture
    EXPECT_FALSE(input->CursorDeltaIsActive());
    input->InputEnable(true);
}

}  // namespace
