// The keyboard state the legacy program reads: one byte per SDL scan code, 1 while the key is down,
// set by the porting layer's SDL event filter from the key events it sees (never SDL's own state,
// which the window system may change behind the game's back). The filter writes on the thread
// that delivers events (the main thread) while the game thread reads, so every entry is a relaxed
// atomic: a reader sees each key's latest state, with no order between keys. The current program
// never reads it.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace VRK {
namespace SDL {
namespace Internal {

constexpr int kFakeKeyboardStateSize = 512;

// The state of one key; scan codes outside the table read 0.
uint8_t FakeKeyState(int scancode);
// The filter's update on a key-down (1) or key-up (0) event; scan codes outside the table are
// ignored.
void SetFakeKeyState(int scancode, bool down);
// A copy of the whole state into `out` (kFakeKeyboardStateSize bytes); the count is written to
// `count` when it is given.
void GetKeyboardState(uint8_t* out, int* count);
// SDL's modifier state.
SDL_Keymod GetModState();

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK
