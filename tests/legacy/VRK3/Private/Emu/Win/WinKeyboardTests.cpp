// The legacy program's keyboard calls inside the running application: key events pushed through
// the porting layer's real SDL event filter, SDL's modifier state, and (under Xvfb) mouse buttons
// pressed on the X server; key names and layout names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.SDL.Keyboard.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kVkNumpad5 = 0x65;
constexpr int kVkF1 = 0x70;

struct KeyEvent {
    SDL_Scancode scancode;
    bool down;
};

void PushKeys(const std::vector<KeyEvent>& keys)
{
    for (const KeyEvent& key : keys) {
        SDL_Event e{};
        e.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key.scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key.scancode);
        ASSERT_TRUE(InputProbe::Push(e));
    }
    InputProbe::Pump();
}

class Keyboard : public ::testing::Test {
protected:
    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        for (int s = 0; s < VRK::SDL::Internal::kFakeKeyboardStateSize; ++s)
            VRK::SDL::Internal::SetFakeKeyState(s, false);
    }
};

TEST_F(Keyboard, AsyncAndWholeStateFromTheEventFilter)
{
    const struct {
        const char* what;
        std::vector<KeyEvent> keys;  // pushed through the event filter
        Uint16 mod;                  // SDL's modifier state meanwhile
        int key;
        uint16_t async;
        BYTE state;  // GetKeyboardState's byte for the key
    } cases[] = {
        {"a letter pressed", {{SDL_SCANCODE_A, true}}, KMOD_NONE, 'A', 0x8000, 0x80},
        {"the letter released", {{SDL_SCANCODE_A, false}}, KMOD_NONE, 'A', 0, 0},
        {"keypad 5 by its own scan code", {{SDL_SCANCODE_KP_5, true}}, KMOD_NONE, kVkNumpad5, 0x8000, 0x80},
        {"keypad 5 released", {{SDL_SCANCODE_KP_5, false}}, KMOD_NONE, kVkNumpad5, 0, 0},
        {"caps lock pressed, lock off", {{SDL_SCANCODE_CAPSLOCK, true}}, KMOD_NONE, VK_CAPITAL, 0x8000, 0x80},
        {"caps lock pressed, lock on", {}, KMOD_CAPS, VK_CAPITAL, 0x8001, 0x01},
        {"caps lock released, lock on", {{SDL_SCANCODE_CAPSLOCK, false}}, KMOD_CAPS, VK_CAPITAL, 0x0001, 0x01},
        {"caps lock released, lock off", {}, KMOD_NONE, VK_CAPITAL, 0, 0},
        {"num lock pressed, lock on", {{SDL_SCANCODE_NUMLOCKCLEAR, true}}, KMOD_NUM, VK_NUMLOCK, 0x8001, 0x01},
        {"num lock released, lock on", {{SDL_SCANCODE_NUMLOCKCLEAR, false}}, KMOD_NUM, VK_NUMLOCK, 0x0001, 0x01},
        {"right shift is shift", {}, KMOD_RSHIFT, VK_SHIFT, 0x8000, 0x80},
        {"left shift is shift", {}, KMOD_LSHIFT, VK_SHIFT, 0x8000, 0x80},
        {"left control is control", {}, KMOD_LCTRL, VK_CONTROL, 0x8000, 0x80},
        {"right alt is alt", {}, KMOD_RALT, VK_MENU, 0x8000, 0x80},
        {"shift is not control", {}, KMOD_LSHIFT, VK_CONTROL, 0, 0},
        {"the shift keys themselves read the keyboard", {{SDL_SCANCODE_RSHIFT, true}}, KMOD_NONE, VK_RSHIFT, 0x8000,
         0x80},
        {"no mouse button here", {}, KMOD_NONE, VK_LBUTTON, 0, 0},
    };
    for (const auto& c : cases) {
        PushKeys(c.keys);
        SDL_SetModState(static_cast<SDL_Keymod>(c.mod));
        EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(c.key)), c.async) << c.what;
        BYTE state[256];
        std::memset(state, 0xEE, sizeof(state));
        ASSERT_TRUE(GetKeyboardState(state));
        EXPECT_EQ(state[c.key], c.state) << c.what;
    }
    // The state is the filter's own, not SDL's (which pushed events never reach).
    PushKeys({{SDL_SCANCODE_B, true}});
    EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_B], 0);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState('B')), 0x8000);
    int count = 0;
    uint8_t raw[VRK::SDL::Internal::kFakeKeyboardStateSize];
    VRK::SDL::Internal::GetKeyboardState(raw, &count);
    EXPECT_EQ(count, 512);
    EXPECT_EQ(raw[SDL_SCANCODE_B], 1);
    EXPECT_EQ(raw[SDL_SCANCODE_A], 0);

    // Everything released and no modifier: every one of the 256 bytes is 0, keys outside the
    // tables read 0, and a null buffer is refused.
    PushKeys({{SDL_SCANCODE_B, false}, {SDL_SCANCODE_RSHIFT, false}});
    SDL_SetModState(KMOD_NONE);
    BYTE state[256];
    std::memset(state, 0xEE, sizeof(state));
    ASSERT_TRUE(GetKeyboardState(state));
    for (int key = 0; key < 256; ++key)
        EXPECT_EQ(state[key], 0) << key;
    for (int key : {-1, 256, 0x1FF, 100000})
        EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
    EXPECT_FALSE(GetKeyboardState(nullptr));
    // A scan code outside SDL's range is no key at all.
    PushKeys({{static_cast<SDL_Scancode>(600), true}, {static_cast<SDL_Scancode>(-3), true}});
    EXPECT_EQ(VRK::SDL::Internal::FakeKeyState(600), 0);
}

TEST_F(Keyboard, ToUnicodeTakesTheFirstCharacterOfTheKeyName)
{
    // A virtual key the key map gives no key.
    UINT keyless = 0;
    for (UINT vk = 1; vk < 256 && keyless == 0; ++vk) {
        if (VRK::SDL::WinVirtualKeyToKeycode(static_cast<int>(vk)) == 0)
            keyless = vk;
    }
    ASSERT_NE(keyless, 0u);
    const struct {
        const char* what;
        UINT key;
        int result;
        wchar_t character;
    } cases[] = {
        {"a letter: SDL names it in capitals", 'A', 1, L'A'},
        {"a digit", '7', 1, L'7'},
        {"Return", VK_RETURN, 1, L'R'},
        {"Space", 0x20, 1, L'S'},
        {"F1 is a key code made from its scan code", kVkF1, 0, 0},
        {"Caps Lock likewise", VK_CAPITAL, 0, 0},
        {"a virtual key with no key", keyless, 0, 0},
        {"past the table", 0x1234, 0, 0},
    };
    for (const auto& c : cases) {
        wchar_t out[4] = {L'x', L'x', L'x', L'x'};
        EXPECT_EQ(ToUnicode(c.key, 0, nullptr, out, 4, 0), c.result) << c.what;
        EXPECT_EQ(out[0], c.character) << c.what;
        EXPECT_EQ(out[1], L'x') << c.what;  // one character, nothing after it
    }
    wchar_t untouched = L'x';
    EXPECT_EQ(ToUnicode('A', 0, nullptr, &untouched, 0, 0), 0);
    EXPECT_EQ(untouched, L'x');
    EXPECT_EQ(ToUnicode('A', 0, nullptr, nullptr, 4, 0), 0);
}

TEST_F(Keyboard, KeyNamesAreCutToTheBuffer)
{
    const struct {
        std::string name;
        int size;
        int result;
        const char* written;  // null: nothing written
    } cases[] = {
        {"Enter", 16, 5, "Enter"}, {"Enter", 6, 5, "Enter"}, {"Enter", 5, 4, "Ente"},
        {"Enter", 1, 0, ""},       {"Enter", 0, 0, nullptr}, {"Enter", -3, 0, nullptr},
        {"", 8, 0, ""},
    };
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(_CopyKeyNameA(c.name, buffer, c.size), c.result) << c.name << " " << c.size;
        if (c.written == nullptr)
            EXPECT_EQ(buffer[0], '#') << c.size;
        else
            EXPECT_STREQ(buffer, c.written) << c.size;
    }
    // The real call: no name table in this program, so every name is empty; a buffer without room
    // is left alone.
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GetKeyNameTextA(0x1E0001, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetKeyNameTextA(0x1E0001, nullptr, 4), 0);
}

// Sets the locale variables the bundle reads for the time of a scope.
class Locale {
public:
    explicit Locale(const char* lang)
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            mSaved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lang != nullptr)
            setenv("LANG", lang, 1);
    }
    ~Locale()
    {
        for (size_t i = 0; i < mSaved.size(); ++i) {
            if (mSaved[i])
                setenv(kNames[i], mSaved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> mSaved;
};

TEST(KeyboardLayout, TheLanguageOfTheInputSource)
{
    const struct {
        const char* lang;
        const char* name;  // null: false and nothing written
    } cases[] = {
        {"en_US.UTF-8", "00000409"}, {"de_DE.UTF-8", "00000407"}, {"fr_FR", "0000040c"}, {"it_IT", "00000410"},
        {"es_ES.UTF-8", "0000040a"}, {"ru_RU.UTF-8", "00000419"}, {"ja_JP.UTF-8", nullptr}, {"pt_BR", nullptr},
        {"C", "00000409"},  // no language named: the bundle's English
    };
    for (const auto& c : cases) {
        Locale locale(c.lang);
        char name[KL_NAMELENGTH + 3];
        std::memset(name, '#', sizeof(name));
        EXPECT_EQ(GetKeyboardLayoutNameA(name), c.name != nullptr ? 1 : 0) << c.lang;
        if (c.name != nullptr) {
            EXPECT_STREQ(name, c.name) << c.lang;
            EXPECT_EQ(name[KL_NAMELENGTH], '#') << c.lang;  // nine bytes with the terminator
        } else {
            EXPECT_EQ(name[0], '#') << c.lang;
        }
    }
    EXPECT_FALSE(GetKeyboardLayoutNameA(nullptr));
}

// ---- Under X11 (Xvfb): mouse buttons pressed on the X server ----

struct XTest {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* tst = dlopen("libXtst.so.6", RTLD_NOW);
    int (*fakeButton)(void*, unsigned, int, unsigned long) =
        tst ? reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(tst, "XTestFakeButtonEvent"))
            : nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) =
        tst ? reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(tst, "XTestFakeMotionEvent"))
            : nullptr;
    int (*sync)(void*, int) = x11 ? reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync")) : nullptr;
};

void* DisplayOf(SDL_Window* window)
{
    void* display = nullptr;
    InputProbe::OnMain([&] {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info))
            display = info.info.x11.display;
    });
    return display;
}

// Polls SDL (on the main thread) until `done` holds or a generous deadline passes.
template <typename Done>
bool PollSDL(Done&& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ok = false;
    do {
        InputProbe::OnMain([&] {
            Corvask::Corvask_AppMac::Inst().ProcessEvents();
            ok = done();
        });
        if (!ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (!ok && std::chrono::steady_clock::now() < deadline);
    InputProbe::Drain();
    return ok;
}

TEST(X11Keyboard, MouseButtonsReadSDLsButtonMask)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "needs SDL's x11 driver";
    static XTest x;
    if (x.fakeButton == nullptr || x.fakeMotion == nullptr)
        GTEST_SKIP() << "needs the X server's test extension (libXtst)";
    // SDL drops a click that comes within 10 ms of the window gaining the focus, which the
    // pointer's arrival gives it here: these presses are meant to count.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    HWND_Mac* window = InputProbe::MakeWindow(true, 200, 100, 200, 100);
    void* display = DisplayOf(window->window);
    ASSERT_NE(display, nullptr);
    // The pointer inside the window (at 40, 30), where the presses land.
    InputProbe::OnMain([&] {
        x.fakeMotion(display, -1, 100, 60, 0);
        x.sync(display, 0);
    });
    ASSERT_TRUE(PollSDL([&] { return SDL_GetMouseFocus() == window->window; }));

    const struct {
        unsigned xButton;
        int key;  // the one virtual key down while it is held
    } cases[] = {{1, VK_LBUTTON}, {3, VK_RBUTTON}, {2, VK_MBUTTON}, {8, VK_XBUTTON1}, {9, VK_XBUTTON2}};
    const int keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
    for (const auto& c : cases) {
        InputProbe::OnMain([&] {
            x.fakeButton(display, c.xButton, 1, 0);
            x.sync(display, 0);
        });
        ASSERT_TRUE(PollSDL([] { return SDL_GetMouseState(nullptr, nullptr) != 0; })) << c.xButton;
        for (int key : keys)
            EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(key)), key == c.key ? 0x8000 : 0)
                << "X button " << c.xButton << ", key " << key;
        BYTE state[256];
        ASSERT_TRUE(GetKeyboardState(state));
        EXPECT_EQ(state[c.key], 0x80);
        InputProbe::OnMain([&] {
            x.fakeButton(display, c.xButton, 0, 0);
            x.sync(display, 0);
        });
        ASSERT_TRUE(PollSDL([] { return SDL_GetMouseState(nullptr, nullptr) == 0; })) << c.xButton;
        EXPECT_EQ(GetAsyncKeyState(c.key), 0);
    }
    InputProbe::DestroyAllWindows();
}

}  // namespace
