/*
 * Holds one file-local table of atomic key bytes, written by SetFakeKeyState and read without a
 * lock, while the modifier state comes straight from SDL.
 */
#include "VRK3/Private/VRK.SDL.Keyboard.h"

#include <atomic>

namespace VRK {
namespace SDL {
namespace Internal {

namespace {

std::atomic<uint8_t> sFakeKeys[kFakeKeyboardStateSize];

// Guards the array index: 0 and 511 pass, -1 and 512 do not.
bool InTable(int scancode) { return scancode >= 0 && scancode < kFakeKeyboardStateSize; }

}  // namespace

uint8_t FakeKeyState(int scancode)
{
    return InTable(scancode) ? sFakeKeys[scancode].load(std::memory_order_relaxed) : 0;
}

void SetFakeKeyState(int scancode, bool down)
{
    if (InTable(scancode))
        sFakeKeys[scancode].store(down ? 1 : 0, std::memory_order_relaxed);
}

void GetKeyboardState(uint8_t* out, int* count)
{
    if (out != nullptr) {
        // Bytes load one by one, so the copy can mix moments.
        for (int i = 0; i < kFakeKeyboardStateSize; ++i)
            out[i] = sFakeKeys[i].load(std::memory_order_relaxed);
    }
    if (count != nullptr)
        *count = kFakeKeyboardStateSize;
}

SDL_Keymod GetModState() { return SDL_GetModState(); }

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK
