#include "src/Shared/Cross/Localizer/LocalizerPlatformKeys.h"

// This edition's bundle keys: the system's name for leaving the game (two forms; 5556 is a
// string table's) and the taskbar keys.
const char* LocalizerPlatformKey(int32_t id)
{
    switch (id) {
        case 5060:
        case 5300: return "EXIT_TO_WINDOWS_QV2C";
        case 5570: return "EXIT_TO_WINDOWS_UPPERCASE_QV2C";
        case 50410: return "MINIMIZE_TASKBAR_BACKSPACE";
        case 50412: return "TASKBAR_BACKSPACE";
        default: return nullptr;
    }
}
