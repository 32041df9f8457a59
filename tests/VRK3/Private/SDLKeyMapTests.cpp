// Key tables and the SDL event filter, inside the running application (SDL started by Run).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using namespace VRK::SDL;

TEST(KeyTables, SdlScanCodeToWindowsScanCode)
{
    const struct {
        SDL_Scancode sdl;
        int win;
    } cases[] = {
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x11C},      // extended Return
        {SDL_SCANCODE_LGUI, 0x15B},          // override of the plain 0x5B
        {SDL_SCANCODE_RGUI, 0x15C},
        {SDL_SCANCODE_PRINTSCREEN, 0x64},    // takes F13's code
        {SDL_SCANCODE_SCROLLLOCK, 0x65},
        {SDL_SCANCODE_PAUSE, 0x66},
        {SDL_SCANCODE_F13, 0},               // lost its code to Print Screen
        {SDL_SCANCODE_KP_EQUALS, 0x45},      // the Windows Pause codes
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x145},
        {SDL_SCANCODE_RCTRL, 0x11D},
        {SDL_SCANCODE_RALT, 0x138},
        {SDL_SCANCODE_KP_DIVIDE, 0x135},
        {SDL_SCANCODE_HOME, 0x147},          // navigation keys are the E0 forms
        {SDL_SCANCODE_KP_7, 0x47},           // the plain forms are the keypad's
        {SDL_SCANCODE_INSERT, 0x152},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_MUTE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScancodeToWinScancode(c.sdl), c.win) << SDL_GetScancodeName(c.sdl);
}

TEST(KeyTables, WindowsScanCodeToSdlScanCode)
{
    const struct {
        int win;
        SDL_Scancode sdl;
    } cases[] = {
        {0x1C, SDL_SCANCODE_RETURN},     {0x11C, SDL_SCANCODE_KP_ENTER},   {0x64, SDL_SCANCODE_PRINTSCREEN},
        {0x137, SDL_SCANCODE_UNKNOWN},   {0x5B, SDL_SCANCODE_UNKNOWN},     {0x15B, SDL_SCANCODE_LGUI},
        {0x45, SDL_SCANCODE_KP_EQUALS},  {0x145, SDL_SCANCODE_NUMLOCKCLEAR}, {0x37, SDL_SCANCODE_KP_MULTIPLY},
        {0x1D, SDL_SCANCODE_LCTRL},      {0x11D, SDL_SCANCODE_RCTRL},      {0, SDL_SCANCODE_UNKNOWN},
        {0x1FF, SDL_SCANCODE_UNKNOWN},   {0x80, SDL_SCANCODE_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinScancodeToScancode(c.win), c.sdl) << std::hex << c.win;
}

TEST(KeyTables, KeyCodesAndVirtualKeys)
{
    // SDL's default layout: letters give their lower-case characters.
    const struct {
        int keycode;
        int vk;
    } toVk[] = {
        {'a', 0x41},          {'0', 0x30},           {'1', 0x31},          {SDLK_RETURN, 0x0D},
        {SDLK_KP_ENTER, 0x0D},  // weak: converts to VK_RETURN, but not back
        {SDLK_LSHIFT, 0xA0},  {SDLK_RCTRL, 0xA3},    {SDLK_F12, 0x7B},     {SDLK_KP_EQUALS, 0x13},
        {'#', 0x07},          // the first key the table has no value for takes the first spare value
        {SDLK_POWER, 0x0A},   // the next one the next
        {SDLK_F13, 0x0B},
        {0x12345, 0},
    };
    for (const auto& c : toVk)
        EXPECT_EQ(KeycodeToWinVirtualKey(c.keycode), c.vk) << std::hex << c.keycode;

    const struct {
        int vk;
        int keycode;
    } toKey[] = {
        {0x41, 'a'},  {0x0D, SDLK_RETURN}, {0x10, SDLK_LSHIFT}, {0x11, SDLK_LCTRL}, {0x12, SDLK_LALT},
        {0xA1, SDLK_RSHIFT}, {0x07, '#'}, {0x0A, SDLK_POWER}, {0xFF, 0}, {0x00, 0},
    };
    for (const auto& c : toKey)
        EXPECT_EQ(WinVirtualKeyToKeycode(c.vk), c.keycode) << std::hex << c.vk;

    const int unsided[][2] = {{0xA0, 0x10}, {0xA1, 0x10}, {0xA2, 0x11}, {0xA3, 0x11},
                              {0xA4, 0x12}, {0xA5, 0x12}, {0x41, 0x41}, {0x10, 0x10}};
    for (const auto& c : unsided)
        EXPECT_EQ(UnsideWinVirtualKey(c[0]), c[1]);
}

TEST(KeyTables, LayoutChangeRebuildsTheMapsAndIsDropped)
{
    bool kept = true;
    InputProbe::OnMain([&] {
        SDL_Event event{};
        event.type = SDL_KEYMAPCHANGED;
        kept = SDL_PushEvent(&event) == 1;
    });
    EXPECT_FALSE(kept);
    EXPECT_EQ(KeycodeToWinVirtualKey('a'), 0x41);
    EXPECT_EQ(KeycodeToWinVirtualKey('#'), 0x07);
    EXPECT_EQ(WinVirtualKeyToKeycode(0x0D), SDLK_RETURN);
}

// The main thread rebuilds the maps at every layout change while the game thread converts keys
// (the engine's input code calls MapVirtualKeyA): each conversion sees the old maps or the new
// ones, never a half-built pair. The layout stays the same here, so every answer is the same.
TEST(KeyTables, ConversionsDuringLayoutChangesSeeWholeMaps)
{
    std::atomic<bool> changing{true};
    std::atomic<int> changes{0};
    std::thread layouts([&] {
        for (int i = 0; i < 300; ++i) {
            InputProbe::OnMain([] {
                SDL_Event event{};
                event.type = SDL_KEYMAPCHANGED;
                SDL_PushEvent(&event);
            });
            ++changes;
        }
        changing = false;
    });
    int reads = 0;
    int wrong = 0;
    while (changing.load() || reads == 0) {
        wrong += KeycodeToWinVirtualKey('a') != 0x41;
        wrong += KeycodeToWinVirtualKey('#') != 0x07;
        wrong += WinVirtualKeyToKeycode(0x41) != 'a';
        wrong += MapVirtualKeyA(0x1E, MAPVK_VSC_TO_VK) != 0x41;  // the A key's scan code
        ++reads;
    }
    layouts.join();
    EXPECT_EQ(changes.load(), 300);
    EXPECT_EQ(wrong, 0) << "in " << reads << " rounds of conversions";
}

TEST(EventFilter, DropsWhatTheTranslatorMustNotSee)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;

    // Switching relative mode on makes the filter drop the next two motions.
    InputProbe::OnMain([] { Internal::SetRelativeMouseMode(SDL_TRUE); });
    EXPECT_FALSE(InputProbe::Push(motion));
    EXPECT_FALSE(InputProbe::Push(motion));
    EXPECT_TRUE(InputProbe::Push(motion));
    InputProbe::OnMain([] { Internal::SetRelativeMouseMode(SDL_TRUE); });
    InputProbe::OnMain([] { Internal::SetRelativeMouseMode(SDL_FALSE); });
    EXPECT_TRUE(InputProbe::Push(motion));  // switching off clears what was left

    button.button.button = 0;
    EXPECT_FALSE(InputProbe::Push(button));
    button.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(InputProbe::Push(button));
    EXPECT_TRUE(InputProbe::Push(key));
    InputProbe::OnMain([] { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); });
}

}  // namespace

namespace {

TEST(SdlStart, HintsSubsystemsAndGlProfile)
{
    for (const char* hint : {SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, SDL_HINT_ALLOW_TOPMOST,
                             SDL_HINT_VIDEO_MAC_FULLSCREEN_SPACES}) {
        ASSERT_NE(SDL_GetHint(hint), nullptr) << hint;
        EXPECT_STREQ(SDL_GetHint(hint), "0") << hint;
    }
    const Uint32 wanted = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    EXPECT_EQ(SDL_WasInit(wanted), wanted);
    SDL_EventFilter filter = nullptr;
    void* user = reinterpret_cast<void*>(1);
    ASSERT_TRUE(SDL_GetEventFilter(&filter, &user));
    EXPECT_EQ(filter, &VRK::SDL::EventFilter);
    EXPECT_EQ(user, nullptr);
    // No "VRKUseCoreProfile" preference: the compatibility profile.
    EXPECT_FALSE(VRK::SDL::GetUseCoreProfile());
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

}  // namespace
