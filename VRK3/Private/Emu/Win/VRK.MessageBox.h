// How MessageBox shows its box through SDL, apart from the Windows user interface so that the
// Windows headers do not carry SDL's message-box declarations: the layout of a box and the
// tests' hook.
#pragma once

#include <SDL_messagebox.h>

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

namespace VRK::Internal {

// The SDL message box a Windows message-box type makes (buttons in SDL's order, flags, the
// results of the button ids); false when the type shows no box.
struct MessageBoxLayout {
    int count = 0;
    int buttonIds[3] = {};
    uint32_t buttonFlags[3] = {};
    uint32_t boxFlags = 0;
};
bool MessageBoxLayoutOf(UINT type, MessageBoxLayout& layout);
// The Windows result of an SDL button id (0 outside the table).
int MessageBoxResultOf(int buttonId);
// Shows a box and returns SDL's answer (0 and the pressed button id, or a negative failure).
// Tests replace it; the default refuses in a headless run, where nobody could answer.
using ShowMessageBoxFn = int (*)(const SDL_MessageBoxData* data, int* buttonId);
ShowMessageBoxFn SetShowMessageBoxForTests(ShowMessageBoxFn show);

}  // namespace VRK::Internal
