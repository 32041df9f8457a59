// The keyboard's way into the legacy debug console.
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

namespace {

struct KeyCharacter {
    int key;
    int character;
};

// Virtual keys whose character is not their number: tab, back quote, the keypad's operators and
// decimal point, slash and backslash.
constexpr KeyCharacter kKeyCharacters[9] = {
    {9, 9}, {192, 96}, {109, 45}, {107, 43}, {106, 42}, {111, 47}, {191, 47}, {110, 46}, {220, 92},
};

int CharacterOf(int key)
{
    for (const KeyCharacter& pair : kKeyCharacters)
        if (pair.key == key)
            return pair.character;
    return key;
}

}  // namespace

void dbgConsoleKeypress(int key)
{
    if (dbgNumberInterfaces == 0) {
        const char* name = dbgDefaultConsoleName();
        dbgAddConsole(name != nullptr && name[0] != '\0' ? name : "DCDefault");
    }
    if (dbgNumberInterfaces > 0 && !dbgConsoleActivated)
        dbgConsoleActivated = true;
    for (uint32_t i = 0; i < dbgNumberInterfaces && i < kDebugMaxConsoles; ++i) {
        if (dbgConsoleInterfaces[i].keypress != nullptr) {
            dbgConsoleInterfaces[i].keypress(CharacterOf(key));
            break;
        }
    }
    if (dbgNumberInterfaces > 0) {
        if (dbgConsoleInterfaces[0].activate != nullptr)
            dbgConsoleInterfaces[0].activate(0);
        dbTracefAux("Console added for activation");
    }
}
