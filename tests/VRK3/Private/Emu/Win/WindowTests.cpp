// The game window's life inside the running application: class registration, creation, sizing,
// full screen, coordinate spaces, destruction, and the display calls. Windows run over SDL's
// offscreen driver, with a 1024 x 768 desktop at (0, 0).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using InputProbe::Seen;
using Seq = std::vector<Seen>;

// Sent with wParam 1 (a record on the sender's stack); the procedure sees it one higher, which
// tells the dispatch not to free the record.
constexpr WPARAM kPosOnStack = 2;

// Packs a point or size the way WM_MOVE and WM_SIZE carry it: y in the high 16 bits, x in the low
// 16. Pack(640, 480) is 0x01E00280, since 480 is 0x1E0 and 640 is 0x280. The mask keeps the upper
// bits of a negative x from running into y.
LPARAM Pack(int x, int y) { return static_cast<LONG>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

// What the recording procedure saw: every message but the records behind pointers.
std::vector<Seen> sSeen;
// Receiver of each message, kept in step with sSeen: entry i here got the message at entry i
// there. TakeSeen clears both but returns only the messages, so a test that needs the receivers
// must copy this first.
std::vector<HWND> sSeenBy;
// Copy of the record that came with the latest WM_CREATE. Its string pointers belong to the
// sender, so the tests read the texts from the two strings below instead.
CREATESTRUCTW sCreate{};
std::wstring sCreateName;
std::wstring sCreateClass;
// Recorder's answer to WM_CREATE. Zero accepts the window; -1 makes CreateWindowExW give it up and
// return null. SetUp puts it back to 0, so a refusal never reaches the next test.
LRESULT sCreateAnswer = 0;

// Window procedure of the test class. It records a message before passing it to DefWindowProcW, so
// whatever the default handling sends in turn lands after it in sSeen. WM_CREATE alone is answered
// here, with sCreateAnswer.
LRESULT CALLBACK Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A pointer in lParam differs from run to run, so for the two messages that carry a record 0
    // is stored instead. Otherwise the expected sequences could not be written as constants.
    LPARAM kept = lParam;
    if (message == WM_CREATE) {
        sCreate = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The texts are copied while the sender's pointers are still valid. A null pointer becomes
        // a visible marker, because building a std::wstring from null is undefined.
        sCreateName = sCreate.lpszName != nullptr ? sCreate.lpszName : L"(null)";
        sCreateClass = sCreate.lpszClass != nullptr ? sCreate.lpszClass : L"(null)";
        kept = 0;
    }
    if (message == WM_WINDOWPOSCHANGED)
        kept = 0;
    sSeen.push_back({message, wParam, kept});
    sSeenBy.push_back(hwnd);
    if (message == WM_CREATE)
        return sCreateAnswer;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Returns the messages recorded since the last call and leaves both records empty, so each
// expectation covers just the steps since the previous one. Called as a bare statement, it drops
// messages a test has no interest in.
Seq TakeSeen()
{
    Seq seen;
    seen.swap(sSeen);
    sSeenBy.clear();
    return seen;
}

// Deliberately unlike any window style passed to CreateWindowExW below, so a read of GWL_STYLE
// shows which of the two the window took.
constexpr UINT kClassStyle = 0x0023;
const wchar_t kClassName[] = L"QuorvaneGameWindow";

// Registers kClassName with Recorder as its procedure and returns the new atom. Two values are
// read back through windows of the class: the 8 extra bytes, written at index 4 in
// WindowLongsAndProcedures, and the instance 0x1234, which differs from the one handed to
// CreateWindowExW.
ATOM RegisterGameClass()
{
    WNDCLASSEXW wc{sizeof(WNDCLASSEXW), kClassStyle, Recorder, 0, 8, reinterpret_cast<HINSTANCE>(0x1234),
                   nullptr, nullptr, nullptr, nullptr, kClassName, nullptr};
    return RegisterClassExW(&wc);
}

// Gives each test an empty window list, an empty message record and a registered class. The class
// is registered by the first test that runs and then shared through sAtom, since classes and atoms
// last as long as the process.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Windows go first and the record is emptied second: destroying a window sends WM_DESTROY
        // to Recorder, which would otherwise show up in the next test's first sequence. TearDown
        // keeps the same order.
        InputProbe::DestroyAllWindows();
        TakeSeen();
        sCreateAnswer = 0;
        if (sAtom == 0)
            sAtom = RegisterGameClass();
    }
    void TearDown() override
    {
        InputProbe::DestroyAllWindows();
        TakeSeen();
    }
    // Atom of the first registration; 0 means not registered yet, which is also what a failed
    // RegisterClassExW returns, so SetUp would then try again.
    static ATOM sAtom;
};
ATOM Windows::sAtom = 0;

TEST_F(Windows, ClassesAreFoundByAtomOrName)
{
    // The expected sAtom + 1 relies on no other class being registered since SetUp's registration.
    // A test that registers a further class and runs earlier would shift the number.
    const ATOM again = RegisterGameClass();
    EXPECT_EQ(again, sAtom + 1);  // the same name again: the same record, a new atom
    // An atom travels as a small integer inside a pointer argument, the same form CreateWindowExW
    // accepts in place of a class name. Both atoms must lead to the class that the name finds.
    EXPECT_EQ(VRKFindWindowClassAtom(reinterpret_cast<const void*>(uintptr_t{sAtom}))->windowClass,
              _FindWindowClassExW(kClassName));
    EXPECT_EQ(VRKFindWindowClassAtom(reinterpret_cast<const void*>(uintptr_t{again}))->windowClass,
              _FindWindowClassExW(kClassName));
    EXPECT_EQ(VRKFindWindowClassAtom(reinterpret_cast<const void*>(uintptr_t{0x7777})), nullptr);
    // Cleared first, so the error code read below can only come from the failed registration.
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterClassW(nullptr), 0);
    // A window by atom and one by name share the class.
    HWND byAtom = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(uintptr_t{again}), L"A", 0, 0, 0, 64, 32, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND byName = CreateWindowExW(0, kClassName, L"B", 0, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(byAtom, nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(HWND_Mac::FromHandle(byAtom)->windowClass, HWND_Mac::FromHandle(byName)->windowClass);
    // An unknown name, an unknown atom and a null class each make creation return null.
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"C", 0, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExW(0, reinterpret_cast<LPCWSTR>(uintptr_t{0x7777}), L"D", 0, 0, 0, 64, 32, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, nullptr, L"E", 0, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Windows, CreationSendsCreateThenPlacement)
{
    // Only the address matters. It must arrive unchanged as lpCreateParams, later serves as a
    // full-width GWL_USERDATA value, and finally stands in for a handle that is not null yet names
    // no window.
    int param = 0;
    HWND hwnd = CreateWindowExW(0x40000, kClassName, L"Quorvane", 0x10CF0000, 300, 200, 640, 480, nullptr, nullptr,
                                reinterpret_cast<HINSTANCE>(0x99), &param);
    ASSERT_NE(hwnd, nullptr);
    // The caller's position gives way to the display's; no WM_NCCREATE, WM_SHOWWINDOW or WM_ACTIVATE.
    EXPECT_EQ(TakeSeen(), (Seq{{WM_CREATE, 0, 0}, {WM_WINDOWPOSCHANGED, kPosOnStack, 0}, {WM_MOVE, 0, Pack(0, 0)},
                               {WM_SIZE, 0, Pack(640, 480)}}));
    EXPECT_EQ(sCreate.lpCreateParams, &param);
    EXPECT_EQ(sCreate.cx, 640);
    EXPECT_EQ(sCreate.cy, 480);
    EXPECT_EQ(sCreate.x, 0);
    EXPECT_EQ(sCreate.y, 0);
    EXPECT_EQ(sCreate.style, 0x10CF0000);
    EXPECT_EQ(sCreate.dwExStyle, 0x40000u);
    EXPECT_EQ(sCreateName, L"Quorvane");
    EXPECT_EQ(sCreateClass, kClassName);

    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsUnicode());
    EXPECT_STREQ(SDL_GetWindowTitle(window->window), "Quorvane");
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The program is told its window sits at (0, 0), while the SDL window is really at (192, 144).
    // Code that needs the true place must ask SDL, not the create record or WM_MOVE.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->window, &x, &y);
    EXPECT_EQ(x, (1024 - 640) / 2);  // centred on display 0
    EXPECT_EQ(y, (768 - 480) / 2);
    // The class style, not the window style; the extended style; the class's instance.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE), static_cast<LONG_PTR>(kClassStyle));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE), 0x40000);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_HINSTANCE), 0x1234);
    // GWL_USERDATA keeps a whole pointer.
    EXPECT_EQ(SetWindowLongW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&param)), 0);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&param));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_ID), 0);
    // Client and window rectangles are equal: the emulated window has no border or caption in its
    // own coordinates.
    RECT r{};
    EXPECT_TRUE(GetClientRect(hwnd, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 640, 480}));
    EXPECT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 640, 480}));
    // With no frame to add, AdjustWindowRectEx leaves the rectangle alone even with every style
    // bit and a menu asked for. The check after OffsetRect_Win32 confirms all four edges: 1, 2, 3,
    // 4 moved by (10, 20) gives 11, 22, 13, 24.
    RECT adjusted{1, 2, 3, 4};
    EXPECT_TRUE(AdjustWindowRectEx(&adjusted, 0xFFFFFFFF, TRUE, 0));
    EXPECT_EQ(adjusted.right, 3);
    EXPECT_TRUE(OffsetRect_Win32(&adjusted, 10, 20));
    EXPECT_EQ((std::vector<LONG>{adjusted.left, adjusted.top, adjusted.right, adjusted.bottom}),
              (std::vector<LONG>{11, 22, 13, 24}));
    // Client and screen coordinates coincide, as the window's logical origin is (0, 0); the SDL
    // position of 192 must not be added.
    POINT p{5, 6};
    EXPECT_TRUE(ClientToScreen(hwnd, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_FALSE(ClientToScreen(hwnd, nullptr));
    SetLastError(0);
    EXPECT_FALSE(GetClientRect(reinterpret_cast<HWND>(&param), &r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Windows, DefaultSizeAndRefusedCreation)
{
    // CW_USEDEFAULT as the width replaces both dimensions with the desktop's, so the height of 100
    // is ignored.
    HWND hwnd = CreateWindowExW(0, kClassName, L"Q", 0, 0, 0, CW_USEDEFAULT, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(HWND_Mac::FromHandle(hwnd)->logicalWidth, 1024);
    EXPECT_EQ(HWND_Mac::FromHandle(hwnd)->logicalHeight, 768);
    TakeSeen();
    // Counted with the first window alive. The refused window must be gone from the list again,
    // and it gets neither placement messages nor a WM_DESTROY.
    const size_t before = HWND_Mac::All().size();
    sCreateAnswer = -1;
    EXPECT_EQ(CreateWindowExW(0, kClassName, L"Q", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(TakeSeen(), (Seq{{WM_CREATE, 0, 0}}));  // and nothing after it
    EXPECT_EQ(HWND_Mac::All().size(), before);
}

TEST_F(Windows, SizingAndFullScreen)
{
    HWND hwnd = CreateWindowExW(0, kClassName, L"Q", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    TakeSeen();

    // SetWindowPos acts on the size alone. With SWP_NOSIZE nothing is left to do, so the new
    // position (10, 10) causes no message, and the real resize further down still reports WM_MOVE
    // to (0, 0).
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 10, 10, 320, 240, SWP_NOSIZE));
    EXPECT_TRUE(TakeSeen().empty());
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 10, 10, 640, 480, 0));  // the same size: nothing changes
    EXPECT_TRUE(TakeSeen().empty());
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 10, 10, 320, 240, 0));
    EXPECT_EQ(TakeSeen(), (Seq{{WM_WINDOWPOSCHANGED, kPosOnStack, 0}, {WM_MOVE, 0, Pack(0, 0)}, {WM_SIZE, 0, Pack(320, 240)}}));
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 1, 1, 0));

    // Full screen at 800 x 600 on a 1024 x 768 desktop: the display reports the logical size.
    // The display calls act on the window whose GL context is current.
    DEVMODEA mode{};
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    // The order is fixed: a device context, then its pixel format, then a GL context made from it,
    // then that context made current. Only after the last step do the display calls have a window
    // to act on.
    HDC dc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    // Read before the switch, because WM_DISPLAYCHANGE is expected to carry this bit depth in
    // wParam.
    VRK::VRK_DisplayMode current;
    VRK::VRK_Display::GetCurrentMode(current, 0);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(TakeSeen(), (Seq{{WM_WINDOWPOSCHANGED, kPosOnStack, 0},
                               {WM_MOVE, 0, Pack(0, 0)},
                               {WM_SIZE, 0, Pack(800, 600)},
                               {WM_DISPLAYCHANGE, static_cast<WPARAM>(current.BitDepth()), Pack(800, 600)}}));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_NE(SDL_GetWindowFlags(window->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentBounds(bounds, 0);
    EXPECT_EQ((std::vector<int>{bounds.x, bounds.y, bounds.w, bounds.h}), (std::vector<int>{0, 0, 800, 600}));
    VRK::VRK_Display::GetCurrentMode(current, 0);
    EXPECT_EQ(current.width, 800);
    // Logical size over physical size, so multiplying a physical distance by it gives the logical
    // one: 800 / 1024 and 600 / 768 are both 0.78125, and 1024 * 0.78125 is 800.
    EXPECT_DOUBLE_EQ(window->l2pX, 800.0 / 1024.0);
    EXPECT_DOUBLE_EQ(window->l2pY, 600.0 / 768.0);
    // While full-screen, SetWindowPos changes nothing.
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 100, 100, 0));
    EXPECT_TRUE(TakeSeen().empty());
    EXPECT_EQ(window->logicalWidth, 800);

    // Back to a window of the logical size, centred.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(window->IsFullScreen());
    SDL_GetWindowSize(window->window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->window, &x, &y);
    // (1024 - 800) / 2 is 112 and (768 - 600) / 2 is 84.
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 84);
    EXPECT_EQ(TakeSeen().size(), 4u);
    // A mode given without CDS_FULLSCREEN is refused by both calls, and the window hears nothing
    // of it.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, 2), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsExA(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_FAILED);
    EXPECT_TRUE(TakeSeen().empty());
    // The context is still current here. Deleting it now keeps the display calls of later tests
    // from finding a current context.
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
}

TEST_F(Windows, CoordinateSpaces)
{
    // A 1280 x 720 logical window shown in 640 x 360 points at (40, 30).
    HWND_Mac* window = InputProbe::MakeWindow(true, 1280, 720, 640, 360);
    using S = HWND_Mac;
    // Physical to logical doubles a distance, since 1280 / 640 is 2; the way back halves it and
    // rounds halves away from zero. Physical screen coordinates also include the window's place:
    // logical (200, 100) halves to (100, 50), and adding (40, 30) gives (140, 80). In the other
    // direction (41, 31) loses the origin to become (1, 1), then doubles to (2, 2).
    const struct {
        HWND_Mac::Space from;
        HWND_Mac::Space to;
        int x;
        int y;
        int wantX;
        int wantY;
    } cases[] = {
        {S::PhysicalClient, S::LogicalClient, 100, 50, 200, 100},
        {S::PhysicalClient, S::LogicalClient, -1, -1, -2, -2},
        {S::LogicalClient, S::PhysicalClient, 201, 101, 101, 51},   // 100.5 and 50.5, away from zero
        {S::LogicalClient, S::PhysicalClient, -201, -3, -101, -2},  // -100.5 and -1.5
        {S::LogicalScreen, S::PhysicalScreen, 200, 100, 140, 80},
        {S::PhysicalScreen, S::LogicalScreen, 140, 80, 200, 100},
        {S::PhysicalScreen, S::LogicalClient, 41, 31, 2, 2},
        {S::LogicalClient, S::LogicalScreen, 7, 8, 7, 8},
        {S::PhysicalClient, S::PhysicalScreen, 0, 0, 40, 30},
        {S::LogicalScreen, S::LogicalScreen, 3, 4, 3, 4},
    };
    for (const auto& c : cases) {
        // ConvertCoord overwrites its arguments, so it works on copies and the failure text can
        // still print the input.
        int x = c.x;
        int y = c.y;
        window->ConvertCoord(x, y, c.from, c.to);
        EXPECT_EQ(x, c.wantX) << c.from << " to " << c.to << " of " << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.from << " to " << c.to << " of " << c.x << "," << c.y;
    }
    // Both sizes are 16:9, so the picture fills the window and each ratio is 1. Starting from 0
    // shows that the call wrote them.
    double bx = 0;
    double by = 0;
    window->GetBoxingRatio(bx, by);
    EXPECT_EQ(bx, 1.0);
    EXPECT_EQ(by, 1.0);
}

TEST_F(Windows, WindowLongsAndProcedures)
{
    HWND hwnd = CreateWindowExW(0, kClassName, L"Q", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Eight class bytes: index 4 is the last 32-bit value in them.
    EXPECT_EQ(SetWindowLongA(hwnd, 4, -7), 0);
    EXPECT_EQ(GetWindowLongA(hwnd, 4), -7);
    // Compared as DWORD when read back, so the check holds whether or not the top bit was
    // sign-extended into the wider LONG_PTR.
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_STYLE, LONG_PTR{0x80000000}), static_cast<LONG_PTR>(kClassStyle));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), 0x80000000u);
    // Negative indices that name no field, and an offset far past the eight extra bytes, are
    // refused with 0.
    for (int refused : {-1, -2, -100, 1 << 20})
        EXPECT_EQ(SetWindowLongA(hwnd, refused, 1), 0) << refused;
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
    // Setting an ANSI procedure makes the window ANSI; the old handle comes back.
    const LONG_PTR wide = GetWindowLongW(hwnd, GWL_WNDPROC);
    const LONG_PTR old = SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(VRKDefWndProcA));
    EXPECT_EQ(old, wide);
    EXPECT_FALSE(HWND_Mac::FromHandle(hwnd)->IsUnicode());
    // Putting the old handle back through the W call makes the window Unicode again.
    EXPECT_EQ(SetWindowLongW(hwnd, GWL_WNDPROC, old), GetWindowLongA(hwnd, GWL_WNDPROC));
    EXPECT_TRUE(HWND_Mac::FromHandle(hwnd)->IsUnicode());
}

TEST_F(Windows, ShowCaptureDestroy)
{
    HWND a = CreateWindowExW(0, kClassName, L"A", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, kClassName, L"B", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    TakeSeen();
    EXPECT_EQ(ShowWindow_Win32(a, SW_HIDE), 1);  // never hidden: still shown
    EXPECT_EQ(ShowWindow_Win32(a, SW_SHOW), 1);
    EXPECT_EQ(ShowWindow_Win32(nullptr, SW_SHOW), 0);

    // SetCapture returns the previous holder: none at first, then a. The window that loses the
    // capture is told, with the new holder in lParam.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    Seq seen = TakeSeen();
    EXPECT_EQ(seen, (Seq{{WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(b)}}));
    EXPECT_TRUE(ReleaseCapture());
    // Both records are copied before TakeSeen empties them, to show that b was the window told. On
    // a release lParam is 0, as nobody takes over.
    seen = sSeen;
    std::vector<HWND> by = sSeenBy;
    TakeSeen();
    EXPECT_EQ(seen, (Seq{{WM_CAPTURECHANGED, 0, 0}}));
    EXPECT_EQ(by, std::vector<HWND>{b});
    // With no holder left, a further release fails.
    EXPECT_FALSE(ReleaseCapture());

    // Without keyboard focus (the offscreen driver gives none) destruction sends WM_DESTROY only.
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_EQ(TakeSeen(), (Seq{{WM_DESTROY, 0, 0}}));
    // A destroyed handle no longer resolves, which is why destroying it a second time is refused
    // without a message. Window b is left to TearDown.
    EXPECT_EQ(HWND_Mac::FromHandle(a), nullptr);
    EXPECT_FALSE(DestroyWindow(a));
    EXPECT_FALSE(DestroyWindow(nullptr));
    EXPECT_TRUE(TakeSeen().empty());
}

TEST_F(Windows, MainWindowAndDesktopWindow)
{
    // Null because SetUp has just destroyed every window. The main window is one backed by an SDL
    // window, so the desktop does not count and the game window below does.
    EXPECT_EQ(HWND_Mac::GetMain(), nullptr);
    HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(GetDesktopWindow(), desktop);
    HWND_Mac* d = HWND_Mac::FromHandle(desktop);
    EXPECT_EQ(d->window, nullptr);
    EXPECT_EQ(HWND_Mac::GetMain(), nullptr);  // the desktop window has no SDL window
    EXPECT_EQ(GetWindowLongA(desktop, GWL_WNDPROC), 0xBEEF);
    EXPECT_EQ(d->logicalWidth, 1024);
    EXPECT_EQ(d->logicalHeight, 768);
    HDC dc = GetDC(desktop);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    // 1024 / 72 is 14.22 inches, times 25.4 is 361.2 millimetres, cut to 361.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 361);  // 1024 points at 72 per inch
    EXPECT_EQ(ReleaseDC(desktop, dc), 1);

    HWND game = CreateWindowExW(0, kClassName, L"G", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(HWND_Mac::GetMain(), HWND_Mac::FromHandle(game));
    // Devices contexts of a window survive it without it.
    HDC gameDC = GetDC(game);
    // A second GetDC hands out the same device context. The two ReleaseDC calls at the end match
    // these two.
    EXPECT_EQ(GetDC(game), gameDC);
    EXPECT_TRUE(DestroyWindow(game));
    // Destruction clears the context's window pointer, so SwapBuffers fails instead of reaching a
    // window that is gone.
    EXPECT_EQ(HDC_Mac::FromHDC(gameDC)->window, nullptr);
    EXPECT_FALSE(SwapBuffers(gameDC));
    EXPECT_EQ(ReleaseDC(nullptr, gameDC), 1);
    EXPECT_EQ(ReleaseDC(nullptr, gameDC), 1);
}

TEST_F(Windows, DisplayCalls)
{
    // The rest relies on a single display: index 1, the name Disp#1 and monitor 3 all stand for
    // displays that do not exist.
    ASSERT_EQ(VRK::VRK_Display::GetCount(), 1);
    DEVMODEA mode{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    VRK::VRK_DisplayMode first;
    VRK::VRK_Display::GetMode(first, 0, 0);
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(first.width));
    EXPECT_EQ(mode.dmFields, 0x205C0000u);
    // Mode indices run from 0 to count - 1, so asking for index count is how a caller finds the
    // end of the list.
    const DWORD count = static_cast<DWORD>(VRK::VRK_Display::GetModeCount(0));
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, count, &mode));
    EXPECT_FALSE(EnumDisplaySettingsA("Disp#1", 0, &mode));
    // The registry and current settings both give the desktop size, whether the display is named
    // or left null.
    ASSERT_TRUE(EnumDisplaySettingsA("Disp#0", ENUM_REGISTRY_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    EXPECT_EQ(mode.dmPelsHeight, 768u);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    // Bits per pixel as a Windows display counts them, the pad byte of a true-colour pixel
    // included: SDL's 24-bit XRGB modes are 32-bit modes, a 16-bit mode stays 16.
    for (DWORD i = 0; i < count; ++i) {
        VRK::VRK_DisplayMode listed;
        VRK::VRK_Display::GetMode(listed, static_cast<int>(i), 0);
        ASSERT_TRUE(EnumDisplaySettingsA(nullptr, i, &mode));
        const DWORD expected = listed.format == SDL_PIXELFORMAT_RGB888 || listed.format == SDL_PIXELFORMAT_ARGB8888 ? 32u
                               : listed.format == SDL_PIXELFORMAT_RGB565                                            ? 16u
                                                                      : static_cast<DWORD>(listed.BitDepth());
        EXPECT_EQ(mode.dmBitsPerPel, expected) << SDL_GetPixelFormatName(listed.format);
    }

    DISPLAY_DEVICEW dd{};
    dd.cb = sizeof(dd);
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &dd, 0));
    EXPECT_EQ(std::wstring(dd.DeviceName), L"Disp#0");
    EXPECT_EQ(std::wstring(dd.DeviceString), L"Display 0");
    EXPECT_EQ(dd.StateFlags, 5u);
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 1, &dd, 0));
    // A named display has one entry below it, at index 0.
    EXPECT_FALSE(EnumDisplayDevicesW(L"Disp#0", 1, &dd, 0));
    EXPECT_TRUE(EnumDisplayDevicesW(L"Disp#0", 0, &dd, 0));
    // The structure holds two 4-byte fields and 416 characters. With 2-byte characters that is 8 +
    // 832 = 840; with a 4-byte wchar_t it is 8 + 1664 = 1672, and the wide call insists on its own
    // size. The ANSI call below succeeds with cb left at 0.
    dd.cb = 840;  // the size with 2-byte characters is not this one
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 0, &dd, 0));
    DISPLAY_DEVICEA da{};
    ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &da, 0));
    EXPECT_STREQ(da.DeviceName, "Disp#0");
    EXPECT_STREQ(da.DeviceString, "Display 0");
    EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, nullptr, 0));

    MONITORINFOEXA info{};
    // The larger size tells GetMonitorInfoA that there is room for szDevice after the plain
    // MONITORINFO part.
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
    EXPECT_EQ(monitor, VRK::VRK_Display::ToHMONITOR(0));
    ASSERT_TRUE(GetMonitorInfoA(monitor, reinterpret_cast<MONITORINFO*>(&info)));
    EXPECT_EQ(info.rcMonitor.right, 1024);
    EXPECT_EQ(info.dwFlags, 1u);
    EXPECT_STREQ(info.szDevice, "Disp#0");
    EXPECT_FALSE(GetMonitorInfoA(VRK::VRK_Display::ToHMONITOR(3), reinterpret_cast<MONITORINFO*>(&info)));
    // The name is written even though the call fails, so a changed buffer is no sign of success;
    // only the return value is.
    EXPECT_STREQ(info.szDevice, "Disp#3");
    // x = 5000 lies right of the desktop, so the flag decides: null, or the nearest display.
    // (1024, 768) is outside too, one past the last pixel at (1023, 767).
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONEAREST), VRK::VRK_Display::ToHMONITOR(0));
    EXPECT_EQ(MonitorFromPoint(POINT{1024, 768}, MONITOR_DEFAULTTOPRIMARY), VRK::VRK_Display::ToHMONITOR(0));
    SDL_Rect all;
    VRK::VRK_Display::GetCurrentVirtualBounds(all);
    EXPECT_EQ((std::vector<int>{all.x, all.y, all.w, all.h}), (std::vector<int>{0, 0, 1024, 768}));
}

TEST_F(Windows, KeyCodeMapping)
{
    // Left and right control share scan code 0x1D, so this mapping loses the side.
    EXPECT_EQ(MapVirtualKeyA(VK_RCONTROL, MAPVK_VK_TO_VSC), MapVirtualKeyA(VK_LCONTROL, MAPVK_VK_TO_VSC));
    EXPECT_EQ(MapVirtualKeyA(VK_LCONTROL, MAPVK_VK_TO_VSC), 0x1Du);
    EXPECT_EQ(MapVirtualKeyA('A', MAPVK_VK_TO_CHAR), 97u);
    EXPECT_EQ(MapVirtualKeyA(0x70, MAPVK_VK_TO_CHAR), 0u);  // F1 has no character
    EXPECT_EQ(MapVirtualKeyA(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
    // The plain mapping gives the key without its side; only the _EX form tells left shift from
    // right.
    EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_LSHIFT));
    // An unknown mapping type, or a key code wider than 16 bits, gives 0.
    EXPECT_EQ(MapVirtualKeyA('A', 7), 0u);
    EXPECT_EQ(MapVirtualKeyA(0x10000, MAPVK_VK_TO_VSC), 0u);
    wchar_t buffer[8];
    // The scan code sits in bits 16 to 23 of the first argument, here 0x1D. A buffer of size 0 has
    // no room even for the terminator, so the result is 0.
    EXPECT_EQ(GetKeyNameTextW(0x1D0000, buffer, 0), 0);
    // A string that is not found gives length 0 and still leaves a terminated empty string in the
    // buffer.
    EXPECT_EQ(LoadStringW(nullptr, 987654, buffer, 8), 0);
    EXPECT_EQ(buffer[0], L'\0');
    char narrow[64];
    // The returned length leaves out the terminator: "7-x" is 3.
    EXPECT_EQ(wsprintfA(narrow, "%d-%s", 7, "x"), 3);
    EXPECT_STREQ(narrow, "7-x");
}

// Reads counters that belong to the whole process, so the exact numbers hold only while no other
// test rebuilds the list or changes the system pointer. A second trigger must add to neither.
TEST(DeviceList, BuiltOnceAtStartWithThePointerHidden)
{
    // BeforeRun triggered the switch: one list, the pointer hidden and shown again once.
    EXPECT_EQ(CVRKDisplayDeviceList::BuildCount(), 1);
    EXPECT_EQ(VRK::Internal::NSCursorChangeCount(), 2);
    VRK_TriggerGPUSwitch();
    EXPECT_EQ(CVRKDisplayDeviceList::BuildCount(), 1);
    EXPECT_EQ(VRK::Internal::NSCursorChangeCount(), 2);
    EXPECT_EQ(CVRKDisplayDeviceList::Instance().Count(), 1);
    EXPECT_EQ(CVRKDisplayDeviceList::Instance().Device(0)->display, 0);
    // An index past the list gives null, and a display that does not exist gives vendor 0.
    EXPECT_EQ(CVRKDisplayDeviceList::Instance().Device(1), nullptr);
    EXPECT_EQ(VRK_GetDisplayPCIVendorID(7), 0u);
    // Only the main thread reaches the system pointer.
    VRK::VRK_NSCursorSetVisible(false);
    EXPECT_EQ(VRK::Internal::NSCursorChangeCount(), 2);
}

}  // namespace
