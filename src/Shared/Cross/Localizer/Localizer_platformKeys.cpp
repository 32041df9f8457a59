#include "src/Shared/Cross/Localizer/LocalizerPlatformKeys.h"

// The system's name for leaving the game (three forms) and the taskbar keys.
const char* LocalizerPlatformKey(int32_t id)
{
    switch (id) {
        case 5060:
        case 5300: return "EXIT_TO_WINDOWS";
        case 5556: return "END_EXIT_TO_WINDOWS";
        case 5570: return "EXIT_TO_WINDOWS_UPPERCASE";
        case 50410: return "MINIMIZE_TASKBAR_BACKSPACE";
        case 50412: return "TASKBAR_BACKSPACE";
        default: return nullptr;
    }
}
