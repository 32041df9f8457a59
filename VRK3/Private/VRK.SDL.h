// SDL start-up and the main-thread calls: every SDL window-system call goes through these
// wrappers, which run SDL directly on the main (UI) thread and, from any other thread, queue the
// call as a UI task and wait for its result (or its exception).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace VRK {
namespace SDL {

// Starts SDL: hints, the event filter, the subsystems, the GL profile and the key tables
// (a failure ends the program with the fatal alert).
void Init();
// Stops SDL at process end.
void Quit();

// Whether GL contexts are made with the core profile (the "VRKUseCoreProfile" preference, read
// once).
bool GetUseCoreProfile();
// Sets the GL attributes the renderer asks for and makes a context for `window` (null on failure).
SDL_GLContext CreateGlContext(SDL_Window* window, int depthBits, int stencilBits, int samples, bool share);
// The platform GL context object behind an SDL GL context.
void* GetCGLContext(void* openGLContext);
// The platform display id of the screen holding `window`, or 0.
uint32_t GetCGDirectDisplayID(SDL_Window* window);
// The size the window system has given `window`, in its points: false when it tells none (then
// SDL's own size is all there is). It differs from SDL's size where SDL sized the window itself
// and nothing carried it out: full screen on an X server without a window manager leaves the
// window at its windowed size while SDL reports the desktop's. Main thread only.
bool GetNativeWindowSize(SDL_Window* window, int& width, int& height);

// Conversions between SDL's keyboard codes and the Windows codes. The argument must lie in the
// table's range: Windows scan codes 0-511 (bit 8 = extended key), SDL scan codes below 512,
// virtual keys 0-255.
SDL_Scancode WinScancodeToScancode(int winScan);
uint16_t ScancodeToWinScancode(SDL_Scancode scancode);
SDL_Keycode WinVirtualKeyToKeycode(int vk);
int KeycodeToWinVirtualKey(int keycode);
// The generic Shift, Control and Alt keys for their left- and right-hand forms.
int UnsideWinVirtualKey(int vk);
// Rebuilds the key-code and virtual-key maps for the current keyboard layout.
void UpdateKeyMap();
// The filter SDL runs on every event before queuing it (returns 0 to drop the event).
int EventFilter(void* user, SDL_Event* event);

namespace Internal {

// Mouse-motion events the SDL event filter still has to drop.
extern int sIgnoreMouseMotion;

SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
void DestroyWindow(SDL_Window* window);
int GetWindowDisplayIndex(SDL_Window* window);
void SetWindowSize(SDL_Window* window, int w, int h);
void SetWindowPosition(SDL_Window* window, int x, int y);
int SetWindowFullscreen(SDL_Window* window, Uint32 flags);
void RaiseWindow(SDL_Window* window);
void SetWindowTitle(SDL_Window* window, const char* title);
int GetDisplayBounds(int display, SDL_Rect* rect);
int GetNumDisplayModes(int display);
void WarpMouseInWindow(SDL_Window* window, int x, int y);
SDL_Cursor* CreateSystemCursor(SDL_SystemCursor id);
SDL_Cursor* CreateColorCursor(SDL_Surface* surface, int hotX, int hotY);
int ShowCursor(int toggle);
void SetCursor(SDL_Cursor* cursor);
void GLGetDrawableSize(SDL_Window* window, int* w, int* h);
// Reads SDL's mouse state on the calling thread (never queued).
Uint32 GetMouseState(int* x, int* y);
int SetRelativeMouseMode(SDL_bool enabled);
int ShowMessageBox(const SDL_MessageBoxData* data, int* buttonId);
// A window's gamma ramp (256 entries each); SDL's result (0 on success).
int SetWindowGammaRamp(SDL_Window* window, const Uint16* red, const Uint16* green, const Uint16* blue);
int GetWindowGammaRamp(SDL_Window* window, Uint16* red, Uint16* green, Uint16* blue);
// SDL's mouse-focus window (read on the main thread).
SDL_Window* GetMouseFocus();
// The window's frame: the title bar's height on top (0 when the window system tells none).
int GetWindowTopBorder(SDL_Window* window);

// Runs `call` on the UI thread (directly when already there) and returns when it has run.
template <typename Call>
void OnMainThread(Call&& call);

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK

#include "VRK3/Private/VRK.SDL.inl"
