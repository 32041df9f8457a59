// The legacy program's keyboard calls. Keys read the fake keyboard state that the SDL event filter
// keeps (VRK.SDL.Keyboard.h), mouse buttons SDL's button mask and the modifier and lock keys SDL's
// modifier state; all of it may be read from any thread.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Compat/CoreFoundation/CFBundle.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.SDL.Keyboard.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

constexpr SHORT kDown = static_cast<SHORT>(0x8000);

SHORT DownIf(bool down) { return down ? kDown : 0; }

// The SDL button mask of a mouse-button virtual key, 0 for any other key.
uint32_t MouseMaskOf(int key)
{
    switch (key) {
    case VK_LBUTTON: return SDL_BUTTON_LMASK;
    case VK_RBUTTON: return SDL_BUTTON_RMASK;
    case VK_MBUTTON: return SDL_BUTTON_MMASK;
    case VK_XBUTTON1: return SDL_BUTTON_X1MASK;
    case VK_XBUTTON2: return SDL_BUTTON_X2MASK;
    default: return 0;
    }
}

// A lock key: the down bit from the fake state, bit 0 the lock's toggle.
SHORT LockKey(SDL_Scancode scancode, SDL_Keymod lock)
{
    const bool down = VRK::SDL::Internal::FakeKeyState(scancode) != 0;
    const bool toggled = (VRK::SDL::Internal::GetModState() & lock) != 0;
    return static_cast<SHORT>(DownIf(down) | (toggled ? 1 : 0));
}

// The language codes the legacy program knows a layout for.
struct LayoutOf {
    const char* language;
    unsigned id;
};
constexpr LayoutOf kLayouts[] = {{"en", 0x409}, {"de", 0x407}, {"fr", 0x40C}, {"it", 0x410}, {"es", 0x40A},
                                 {"ru", 0x419}};

}  // namespace

SHORT GetAsyncKeyState(int key)
{
    using namespace VRK::SDL::Internal;
    if (const uint32_t mask = MouseMaskOf(key))
        return DownIf((VRK::SDL::Internal::GetMouseState(nullptr, nullptr) & mask) != 0);
    switch (key) {
    case VK_SHIFT: return DownIf((GetModState() & KMOD_SHIFT) != 0);
    case VK_CONTROL: return DownIf((GetModState() & KMOD_CTRL) != 0);
    case VK_MENU: return DownIf((GetModState() & KMOD_ALT) != 0);
    case VK_CAPITAL: return LockKey(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
    case VK_NUMLOCK: return LockKey(SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM);
    default: break;
    }
    // The key tables cover virtual keys 0-255 only.
    if (key < 0 || key > 0xFF)
        return 0;
    const SDL_Keycode keycode = VRK::SDL::WinVirtualKeyToKeycode(key);
    if (keycode == 0)
        return 0;
    return DownIf(FakeKeyState(SDL_GetScancodeFromKey(keycode)) != 0);
}

BOOL GetKeyboardState(BYTE* state)
{
    if (state == nullptr)
        return 0;
    for (int key = 0; key < 256; ++key) {
        const uint16_t value = static_cast<uint16_t>(GetAsyncKeyState(key));
        state[key] = value == 0x8000 ? 0x80 : static_cast<BYTE>(value & 0xFF);
    }
    return 1;
}

int ToUnicodeEx(UINT key, UINT, const BYTE*, LPWSTR out, int size, UINT, HKL)
{
    if (out == nullptr || size <= 0)
        return 0;
    out[0] = 0;
    if (key > 0xFF)
        return 0;
    const SDL_Keycode keycode = VRK::SDL::WinVirtualKeyToKeycode(static_cast<int>(key));
    // A key code made from a scan code names no character.
    if (keycode == 0 || (keycode & SDLK_SCANCODE_MASK) != 0)
        return 0;
    const char* name = SDL_GetKeyName(keycode);
    if (name == nullptr || name[0] == '\0')
        return 0;
    std::wstring wide;
    VRK::StrCopy(wide, std::string(name), VRK::kUTF8ToWide);
    if (wide.empty())
        return 0;
    out[0] = wide[0];
    return 1;
}

int ToUnicode(UINT key, UINT scanCode, const BYTE* state, LPWSTR out, int size, UINT flags)
{
    return ToUnicodeEx(key, scanCode, state, out, size, flags, nullptr);
}

int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size) { return _CopyKeyNameA(GetKeyNameTextU(lParam), buffer, size); }

int _CopyKeyNameA(const std::string& name, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const size_t length = std::min(name.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL GetKeyboardLayoutNameA(LPSTR name)
{
    if (name == nullptr)
        return 0;
    // The keyboard's input source here is the user's language, as the bundle reads it.
    std::string language = CF::PreferredLanguage();
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const LayoutOf& layout : kLayouts) {
        if (language == layout.language) {
            std::snprintf(name, KL_NAMELENGTH, "%08x", layout.id);
            return 1;
        }
    }
    return 0;
}
