// The key event a binding answers: the legacy input's own key events, under the names the
// bindings read and write.
#pragma once

#include "Source/Platform/PlatInterfaces.h"

constexpr KeyEvent KeyDown = KeyPressed;
constexpr KeyEvent KeyUp = KeyReleased;
constexpr KeyEvent KeyRepeat = KeyRepeated;
