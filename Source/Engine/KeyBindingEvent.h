// The key event a binding answers, numbered as the input's key events.
#pragma once

#include <cstdint>

enum KeyEvent : int32_t { KeyDown = 0, KeyUp = 1, KeyRepeat = 2 };
