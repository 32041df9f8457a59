#include "VRK3/Private/VRK.SDL.h"

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_sysjoystick_xinput.h"
#include "VRK3/Private/VRK.Debug.h"
#include "VRK3/Private/VRK.Error.h"
#include "VRK3/Private/VRK.Pref.h"
#include "VRK3/Private/VRK.SDL.Keyboard.h"

namespace VRK {
namespace SDL {

namespace {

// One row of the key table: an SDL scan code, the key code SDL's default key map gives it (for
// reference only), a Windows scan code that replaces SDL's Windows table (0 = none) and the
// virtual key (0 = none; bit 15 marks a weak assignment that a real one overrides).
struct KeyRow {
    uint32_t scancode;
    uint32_t keycode;
    uint16_t winScancode;
    uint16_t virtualKey;
};

constexpr uint16_t kWeak = 0x8000;

constexpr uint32_t DefaultKeycode(uint32_t s)
{
    if (s >= 4 && s <= 29)
        return 'a' + (s - 4);
    if (s >= 30 && s <= 38)
        return '1' + (s - 30);
    switch (s) {
    case 39: return '0';
    case 40: return '\r';
    case 41: return 0x1B;
    case 42: return '\b';
    case 43: return '\t';
    case 44: return ' ';
    case 45: return '-';
    case 46: return '=';
    case 47: return '[';
    case 48: return ']';
    case 49: return '\\';
    case 50: return '#';
    case 51: return ';';
    case 52: return '\'';
    case 53: return '`';
    case 54: return ',';
    case 55: return '.';
    case 56: return '/';
    case 76: return 0x7F;
    default: return s | SDLK_SCANCODE_MASK;
    }
}

constexpr uint16_t WinScancodeOverride(uint32_t s)
{
    switch (s) {
    case SDL_SCANCODE_PRINTSCREEN: return 0x64;
    case SDL_SCANCODE_SCROLLLOCK: return 0x65;
    case SDL_SCANCODE_PAUSE: return 0x66;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x145;
    case SDL_SCANCODE_KP_EQUALS: return 0x45;
    case SDL_SCANCODE_LGUI: return 0x15B;
    case SDL_SCANCODE_RGUI: return 0x15C;
    default: return 0;
    }
}

constexpr uint16_t VirtualKeyOf(uint32_t s)
{
    if (s >= 4 && s <= 29)
        return static_cast<uint16_t>(0x41 + (s - 4));
    if (s >= 30 && s <= 38)
        return static_cast<uint16_t>(0x31 + (s - 30));
    if (s >= 58 && s <= 69)
        return static_cast<uint16_t>(0x70 + (s - 58));  // F1-F12
    if (s >= 89 && s <= 97)
        return static_cast<uint16_t>(0x61 + (s - 89));  // keypad 1-9
    if (s >= 107 && s <= 115)
        return static_cast<uint16_t>(0x7F + (s - 107));  // F16-F24
    switch (s) {
    case 39: return 0x30;
    case 40: return 0x0D;
    case 41: return 0x1B;
    case 42: return 0x08;
    case 43: return 0x09;
    case 44: return 0x20;
    case 45: return 0xBD;
    case 46: return 0xBB;
    case 47: return 0xDB;
    case 48: return 0xDD;
    case 49: return 0xDC;
    case 51: return 0xBA;
    case 52: return 0xDE;
    case 53: return 0xC0;
    case 54: return 0xBC;
    case 55: return 0xBE;
    case 56: return 0xBF;
    case 57: return 0x14;
    case 70: return 0x7C;
    case 71: return 0x7D;
    case 72: return 0x7E;
    case 73: return 0x2D;
    case 74: return 0x24;
    case 75: return 0x21;
    case 76: return 0x2E;
    case 77: return 0x23;
    case 78: return 0x22;
    case 79: return 0x27;
    case 80: return 0x25;
    case 81: return 0x28;
    case 82: return 0x26;
    case 83: return 0x90;
    case 84: return 0x6F;
    case 85: return 0x6A;
    case 86: return 0x6D;
    case 87: return 0x6B;
    case 88: return 0x0D | kWeak;  // keypad Enter: VK_RETURN, but VK_RETURN converts back to Return
    case 98: return 0x60;
    case 99: return 0x6E;
    case 101: return 0x5D;
    case 103: return 0x13;
    case 116: return 0x2B;
    case 117: return 0x2F;
    case 118: return 0x12;
    case 119: return 0x29;
    case 127: return 0xAD;
    case 128: return 0xAF;
    case 129: return 0xAE;
    case 133: return 0x6C;
    case 155: return 0x03;
    case 156: return 0x0C;
    case 163: return 0xF7;
    case 164: return 0xF8;
    case 224: return 0xA2;
    case 225: return 0xA0;
    case 226: return 0xA4;
    case 227: return 0x5B;
    case 228: return 0xA3;
    case 229: return 0xA1;
    case 230: return 0xA5;
    case 231: return 0x5C;
    case 258: return 0xB0;
    case 259: return 0xB1;
    case 260: return 0xB2;
    case 261: return 0xB3;
    case 263: return 0xB5;
    case 265: return 0xB4;
    case 268: return 0xAA;
    case 269: return 0xAC;
    case 270: return 0xA6;
    case 271: return 0xA7;
    case 272: return 0xA9;
    case 273: return 0xA8;
    case 274: return 0xAB;
    case 282: return 0x5F;
    default: return 0;
    }
}

// The rows in table order: 0 comes before 1-9, as on the keyboard's top row. Order matters:
// spare virtual keys go to the rows that need them first come, first served.
constexpr std::array<KeyRow, 240> BuildKeyTable()
{
    std::array<KeyRow, 240> rows{};
    size_t n = 0;
    auto add = [&](uint32_t first, uint32_t last) {
        for (uint32_t s = first; s <= last; ++s)
            rows[n++] = {s, DefaultKeycode(s), WinScancodeOverride(s), VirtualKeyOf(s)};
    };
    add(4, 29);
    add(39, 39);
    add(30, 38);
    add(40, 129);
    add(133, 164);
    add(176, 221);
    add(224, 231);
    add(257, 284);
    return rows;
}

constexpr std::array<KeyRow, 240> sKeys = BuildKeyTable();

// The virtual-key values Windows leaves unassigned, handed out to keys the table has no value for.
constexpr uint8_t sUndefinedWinKeys[] = {
    0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x16, 0x1A, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x5E, 0x88, 0x89,
    0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C,
    0x9D, 0x9E, 0x9F, 0xB8, 0xB9, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC,
    0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE0, 0xE1, 0xE3,
    0xE4, 0xE6, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5,
};
static_assert(sizeof(sUndefinedWinKeys) == 84);

// Windows set-1 scan code (0-127) to SDL scan code, as SDL's own Windows back-end reads them.
#define K(name) SDL_SCANCODE_##name
constexpr SDL_Scancode windows_scancode_table[128] = {
    K(UNKNOWN), K(ESCAPE), K(1), K(2), K(3), K(4), K(5), K(6),                                   // 0x00
    K(7), K(8), K(9), K(0), K(MINUS), K(EQUALS), K(BACKSPACE), K(TAB),                             // 0x08
    K(Q), K(W), K(E), K(R), K(T), K(Y), K(U), K(I),                                                // 0x10
    K(O), K(P), K(LEFTBRACKET), K(RIGHTBRACKET), K(RETURN), K(LCTRL), K(A), K(S),                  // 0x18
    K(D), K(F), K(G), K(H), K(J), K(K), K(L), K(SEMICOLON),                                        // 0x20
    K(APOSTROPHE), K(GRAVE), K(LSHIFT), K(BACKSLASH), K(Z), K(X), K(C), K(V),                      // 0x28
    K(B), K(N), K(M), K(COMMA), K(PERIOD), K(SLASH), K(RSHIFT), K(PRINTSCREEN),                    // 0x30
    K(LALT), K(SPACE), K(CAPSLOCK), K(F1), K(F2), K(F3), K(F4), K(F5),                             // 0x38
    K(F6), K(F7), K(F8), K(F9), K(F10), K(NUMLOCKCLEAR), K(SCROLLLOCK), K(HOME),                   // 0x40
    K(UP), K(PAGEUP), K(KP_MINUS), K(LEFT), K(KP_5), K(RIGHT), K(KP_PLUS), K(END),                 // 0x48
    K(DOWN), K(PAGEDOWN), K(INSERT), K(DELETE), K(UNKNOWN), K(UNKNOWN), K(NONUSBACKSLASH), K(F11), // 0x50
    K(F12), K(PAUSE), K(UNKNOWN), K(LGUI), K(RGUI), K(APPLICATION), K(UNKNOWN), K(UNKNOWN),        // 0x58
    K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), K(F13), K(F14), K(F15), K(F16),                // 0x60
    K(F17), K(F18), K(F19), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN),            // 0x68
    K(INTERNATIONAL2), K(UNKNOWN), K(UNKNOWN), K(INTERNATIONAL1), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), K(UNKNOWN), // 0x70
    K(UNKNOWN), K(INTERNATIONAL4), K(UNKNOWN), K(INTERNATIONAL5), K(UNKNOWN), K(INTERNATIONAL3), K(UNKNOWN), K(UNKNOWN), // 0x78
};
#undef K

// The conversion tables, written on the main thread only (start-up and layout changes).
uint16_t sScanToWinScan[512];
uint32_t sWinScanToScan[512];

// The key-code and virtual-key maps of one keyboard layout. A layout change builds a new pair
// aside and publishes it in one step, while the game thread may be converting keys: a reader sees
// the old maps or the new ones, never a half-built pair.
struct KeyMaps {
    std::map<int, uint8_t> sKeyToWinKey;
    int32_t sWinKeyToKey[256] = {};
};
std::mutex sKeyMapsLock;
std::unique_ptr<const KeyMaps> sKeyMaps;  // null until the first layout is known

bool HaveKeyMaps()
{
    std::lock_guard<std::mutex> lock(sKeyMapsLock);
    return sKeyMaps != nullptr && !sKeyMaps->sKeyToWinKey.empty();
}

bool sUseCoreProfile = false;
bool sUseCoreProfileRead = false;

SDL_Scancode ExtendedVariant(SDL_Scancode s)
{
    switch (s) {
    case SDL_SCANCODE_RETURN: return SDL_SCANCODE_KP_ENTER;
    case SDL_SCANCODE_SLASH: return SDL_SCANCODE_KP_DIVIDE;
    case SDL_SCANCODE_CAPSLOCK: return SDL_SCANCODE_KP_PLUS;
    case SDL_SCANCODE_LCTRL: return SDL_SCANCODE_RCTRL;
    case SDL_SCANCODE_LALT: return SDL_SCANCODE_RALT;
    default: return s;
    }
}

// Without the E0 prefix the navigation keys are the keypad's.
SDL_Scancode PlainVariant(SDL_Scancode s)
{
    switch (s) {
    case SDL_SCANCODE_PRINTSCREEN: return SDL_SCANCODE_KP_MULTIPLY;
    case SDL_SCANCODE_INSERT: return SDL_SCANCODE_KP_0;
    case SDL_SCANCODE_HOME: return SDL_SCANCODE_KP_7;
    case SDL_SCANCODE_PAGEUP: return SDL_SCANCODE_KP_9;
    case SDL_SCANCODE_DELETE: return SDL_SCANCODE_KP_PERIOD;
    case SDL_SCANCODE_END: return SDL_SCANCODE_KP_1;
    case SDL_SCANCODE_PAGEDOWN: return SDL_SCANCODE_KP_3;
    case SDL_SCANCODE_RIGHT: return SDL_SCANCODE_KP_6;
    case SDL_SCANCODE_LEFT: return SDL_SCANCODE_KP_4;
    case SDL_SCANCODE_DOWN: return SDL_SCANCODE_KP_2;
    case SDL_SCANCODE_UP: return SDL_SCANCODE_KP_8;
    default: return s;
    }
}

void BuildScancodeTables()
{
    for (auto& entry : sScanToWinScan)
        entry = 0;
    for (auto& entry : sWinScanToScan)
        entry = 0;
    for (int i = 0; i < 512; ++i) {
        const int b = i & 0xFF;
        if (b == 0 || b == 0x45 || b > 0x7F)
            continue;
        SDL_Scancode s = windows_scancode_table[b];
        s = (i & 0x100) != 0 ? ExtendedVariant(s) : PlainVariant(s);
        if (s == SDL_SCANCODE_UNKNOWN)
            continue;
        // The lowest Windows code wins for each SDL scan code.
        if (sScanToWinScan[s] == 0) {
            sScanToWinScan[s] = static_cast<uint16_t>(i);
            sWinScanToScan[i] = s;
        }
    }
    for (const KeyRow& row : sKeys) {
        const uint16_t w = row.winScancode;
        if (w == 0)
            continue;
        const uint32_t s = row.scancode;
        sScanToWinScan[sWinScanToScan[w]] = 0;
        sWinScanToScan[sScanToWinScan[s]] = 0;
        sScanToWinScan[s] = w;
        sWinScanToScan[w] = s;
    }
}

// The X connection's loss. Xlib's own answer is to print a line and call exit(), which runs the
// exit handlers and destructors while the game thread still draws through the dead connection:
// the process crashed there or spun for ever, deaf to SIGTERM. Ended here instead, naming the
// display. Xlib is the one SDL loaded (SDL opens it at run time), so it is looked up, not linked;
// other video drivers leave it unloaded and nothing is installed.
using XIOErrorHandler = int (*)(void* display);
using XSetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler handler);
using XDisplayStringFn = char* (*)(void* display);

XDisplayStringFn sXDisplayString = nullptr;

// Exit status of a run whose display went away.
constexpr int kDisplayLostExit = 1;

int DisplayLost(void* display)
{
    const char* name = display != nullptr && sXDisplayString != nullptr ? sXDisplayString(display) : nullptr;
    EndProcessReporting(kDisplayLostExit, "Display: the connection to the X display %s was lost; the program ends",
                        name != nullptr && name[0] != '\0' ? name : "(unnamed)");
}

void EndOnLostXConnection()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11")
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    const auto setHandler = reinterpret_cast<XSetIOErrorHandlerFn>(dlsym(xlib, "XSetIOErrorHandler"));
    sXDisplayString = reinterpret_cast<XDisplayStringFn>(dlsym(xlib, "XDisplayString"));
    if (setHandler != nullptr)
        setHandler(DisplayLost);
}

}  // namespace

void Init()
{
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ALLOW_TOPMOST, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MAC_FULLSCREEN_SPACES, "0");
    SDL_SetEventFilter(EventFilter, nullptr);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        ErrorDie("kErrFatalErrorNotCaught", SDL_GetError());
    // Wired Xbox pads read by our own driver join SDL's joysticks (and haptics) once those run.
    SDL_XboxJoystickStartup();
    EndOnLostXConnection();
    // The GL library stays loaded for the life of the process: SDL would otherwise unload it with
    // the last GL window, while threads that used it still hold its thread-local data (their
    // exit would then call into unloaded code). Without GL (a driver that has none) nothing
    // happens here.
    SDL_GL_LoadLibrary(nullptr);
    if (GetUseCoreProfile()) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    BuildScancodeTables();
    // SDL installs its first key map while it starts; the filter has normally built the maps then.
    if (!HaveKeyMaps())
        UpdateKeyMap();
}

void Quit()
{
    SDL_XboxJoystickShutdown();
    SDL_Quit();
}

bool GetUseCoreProfile()
{
    if (!sUseCoreProfileRead) {
        sUseCoreProfile = GetPrefAsBool("VRKUseCoreProfile", sUseCoreProfile);
        sUseCoreProfileRead = true;
    }
    return sUseCoreProfile;
}

SDL_GLContext CreateGlContext(SDL_Window* window, int depthBits, int stencilBits, int samples, bool share)
{
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples != 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
    return SDL_GL_CreateContext(window);
}

int EventFilter(void*, SDL_Event* event)
{
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The legacy program's keyboard state follows every key event the application sees.
        Internal::SetFakeKeyState(static_cast<int>(event->key.keysym.scancode), event->type == SDL_KEYDOWN);
        return 1;
    case SDL_MOUSEMOTION:
        if (Internal::sIgnoreMouseMotion > 0) {
            --Internal::sIgnoreMouseMotion;
            return 0;
        }
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event->button.button == 0 ? 0 : 1;
    case SDL_KEYMAPCHANGED:
        // SDL announces every newly installed keyboard layout with this event.
        UpdateKeyMap();
        return 0;
    default:
        return 1;
    }
}

void UpdateKeyMap()
{
    std::set<uint8_t> spare(std::begin(sUndefinedWinKeys), std::end(sUndefinedWinKeys));
    std::map<int, uint16_t> pending;
    for (const KeyRow& row : sKeys) {
        const int k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(row.scancode));
        if (k == 0)
            continue;
        uint16_t v = row.virtualKey;
        if (v == 0) {
            if (spare.empty())
                continue;
            v = static_cast<uint16_t>(*spare.begin() | kWeak);
        }
        const auto held = pending.find(k);
        if (held != pending.end()) {
            // A real assignment beats a weak one; otherwise the first one stays.
            if ((v & kWeak) != 0 || (held->second & kWeak) == 0)
                continue;
        }
        pending[k] = v;
        spare.erase(static_cast<uint8_t>(v & 0xFF));
    }
    auto maps = std::make_unique<KeyMaps>();
    for (const auto& [k, v] : pending) {
        const uint8_t vk = static_cast<uint8_t>(v & 0xFF);
        maps->sKeyToWinKey[k] = vk;
        if ((v & kWeak) == 0 || maps->sWinKeyToKey[vk] == 0)
            maps->sWinKeyToKey[vk] = k;
    }
    std::unique_ptr<const KeyMaps> old(std::move(maps));
    {
        std::lock_guard<std::mutex> lock(sKeyMapsLock);
        sKeyMaps.swap(old);
    }
    // The old maps go here, outside the lock: no reader holds them any more.
}

SDL_Scancode WinScancodeToScancode(int winScan) { return static_cast<SDL_Scancode>(sWinScanToScan[winScan]); }

uint16_t ScancodeToWinScancode(SDL_Scancode scancode) { return sScanToWinScan[scancode]; }

SDL_Keycode WinVirtualKeyToKeycode(int vk)
{
    // The generic modifier keys stand for their left-hand keys.
    switch (vk) {
    case 0x10: vk = 0xA0; break;
    case 0x11: vk = 0xA2; break;
    case 0x12: vk = 0xA4; break;
    default: break;
    }
    std::lock_guard<std::mutex> lock(sKeyMapsLock);
    return sKeyMaps != nullptr ? sKeyMaps->sWinKeyToKey[vk] : 0;
}

int KeycodeToWinVirtualKey(int keycode)
{
    std::lock_guard<std::mutex> lock(sKeyMapsLock);
    if (sKeyMaps == nullptr)
        return 0;
    const auto it = sKeyMaps->sKeyToWinKey.find(keycode);
    return it == sKeyMaps->sKeyToWinKey.end() ? 0 : it->second;
}

int UnsideWinVirtualKey(int vk)
{
    switch (vk) {
    case 0xA0:
    case 0xA1: return 0x10;
    case 0xA2:
    case 0xA3: return 0x11;
    case 0xA4:
    case 0xA5: return 0x12;
    default: return vk;
    }
}

namespace Internal {

int sIgnoreMouseMotion = 0;

SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    SDL_Window* result = nullptr;
    OnMainThread([&] {
        if ((flags & SDL_WINDOW_OPENGL) != 0) {
            // A window's framebuffer is fixed when it is made, while the pixel format it is drawn
            // with is chosen afterwards (SetPixelFormat, then the context). SDL's attributes are
            // whatever the last context asked for (the display probe's asks for no depth), so a
            // window made after it would have no depth buffer whatever its format says. Every GL
            // window gets the depth and stencil of the richest format the engine asks for; a
            // driver that has no such framebuffer gets the window with the attributes as they were.
            int depth = 0, stencil = 0;
            SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
            SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            result = SDL_CreateWindow(title, x, y, w, h, flags);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
            if (result != nullptr)
                return;
        }
        result = SDL_CreateWindow(title, x, y, w, h, flags);
    });
    return result;
}

void DestroyWindow(SDL_Window* window)
{
    OnMainThread([&] { SDL_DestroyWindow(window); });
}

int GetWindowDisplayIndex(SDL_Window* window)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetWindowDisplayIndex(window); });
    return result;
}

void SetWindowSize(SDL_Window* window, int w, int h)
{
    OnMainThread([&] { SDL_SetWindowSize(window, w, h); });
}

void SetWindowPosition(SDL_Window* window, int x, int y)
{
    OnMainThread([&] { SDL_SetWindowPosition(window, x, y); });
}

int SetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    int result = 0;
    OnMainThread([&] { result = SDL_SetWindowFullscreen(window, flags); });
    return result;
}

void RaiseWindow(SDL_Window* window)
{
    OnMainThread([&] { SDL_RaiseWindow(window); });
}

void SetWindowTitle(SDL_Window* window, const char* title)
{
    OnMainThread([&] { SDL_SetWindowTitle(window, title); });
}

int GetDisplayBounds(int display, SDL_Rect* rect)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetDisplayBounds(display, rect); });
    return result;
}

int GetNumDisplayModes(int display)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetNumDisplayModes(display); });
    return result;
}

void WarpMouseInWindow(SDL_Window* window, int x, int y)
{
    OnMainThread([&] { SDL_WarpMouseInWindow(window, x, y); });
}

SDL_Cursor* CreateSystemCursor(SDL_SystemCursor id)
{
    SDL_Cursor* result = nullptr;
    OnMainThread([&] { result = SDL_CreateSystemCursor(id); });
    return result;
}

SDL_Cursor* CreateColorCursor(SDL_Surface* surface, int hotX, int hotY)
{
    SDL_Cursor* result = nullptr;
    OnMainThread([&] { result = SDL_CreateColorCursor(surface, hotX, hotY); });
    return result;
}

int ShowCursor(int toggle)
{
    int result = 0;
    OnMainThread([&] { result = SDL_ShowCursor(toggle); });
    return result;
}

void SetCursor(SDL_Cursor* cursor)
{
    OnMainThread([&] { SDL_SetCursor(cursor); });
}

void GLGetDrawableSize(SDL_Window* window, int* w, int* h)
{
    OnMainThread([&] { SDL_GL_GetDrawableSize(window, w, h); });
}

Uint32 GetMouseState(int* x, int* y) { return SDL_GetMouseState(x, y); }

int SetRelativeMouseMode(SDL_bool enabled)
{
    int result = 0;
    OnMainThread([&] {
        result = SDL_SetRelativeMouseMode(enabled);
        sIgnoreMouseMotion = enabled ? 2 : 0;
    });
    return result;
}

int ShowMessageBox(const SDL_MessageBoxData* data, int* buttonId)
{
    int result = 0;
    OnMainThread([&] { result = SDL_ShowMessageBox(data, buttonId); });
    return result;
}

int SetWindowGammaRamp(SDL_Window* window, const Uint16* red, const Uint16* green, const Uint16* blue)
{
    int result = -1;
    OnMainThread([&] { result = SDL_SetWindowGammaRamp(window, red, green, blue); });
    return result;
}

int GetWindowGammaRamp(SDL_Window* window, Uint16* red, Uint16* green, Uint16* blue)
{
    int result = -1;
    OnMainThread([&] { result = SDL_GetWindowGammaRamp(window, red, green, blue); });
    return result;
}

SDL_Window* GetMouseFocus()
{
    SDL_Window* result = nullptr;
    OnMainThread([&] { result = SDL_GetMouseFocus(); });
    return result;
}

int GetWindowTopBorder(SDL_Window* window)
{
    int top = 0;
    OnMainThread([&] {
        if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0)
            top = 0;
    });
    return top;
}

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK
