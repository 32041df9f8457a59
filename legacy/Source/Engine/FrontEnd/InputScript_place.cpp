// Scripted input in the legacy program: the screen manager lays its elements out in 800 x 600
// whatever the window's size, so a place is scaled to the window's pixels; a message goes to the
// game window, whose procedure hands it to the legacy input as a person's keys and mouse would.
// The legacy text inputs read keys, not characters: a typed character is its key on a US
// keyboard, with Shift held around it for a character of the key's shifted half.
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"

#include "Source/Platform/WindowManage.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/TextInputKeyTable.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace InputScriptPost {

namespace {

// The screen manager's layout size.
constexpr long long kLayoutWidth = 800;
constexpr long long kLayoutHeight = 600;

}  // namespace

Rect_i WindowRect(UI::InterfaceElement& element)
{
    const Rect_i layout = element.GetAbsoluteDimensions();
    WindowInterface* windows = WindowInterface::i();
    const long long width = windows != nullptr ? windows->getWindowWidth() : kLayoutWidth;
    const long long height = windows != nullptr ? windows->getWindowHeight() : kLayoutHeight;
    Rect_i rect;
    rect.x = static_cast<int32_t>(layout.x * width / kLayoutWidth);
    rect.y = static_cast<int32_t>(layout.y * height / kLayoutHeight);
    rect.width = static_cast<int32_t>((layout.x + layout.width) * width / kLayoutWidth) - rect.x;
    rect.height = static_cast<int32_t>((layout.y + layout.height) * height / kLayoutHeight) - rect.y;
    return rect;
}

std::vector<TypedMessage> TypedMessages(unsigned char character)
{
    // The keys of the main block that type characters (the keypad's and the table's other keys
    // are left out: they are not where a US keyboard types these characters).
    static const struct {
        int first, last;
    } kTypingKeys[] = {{32, 32}, {48, 57}, {65, 90}, {186, 192}, {219, 222}};
    constexpr unsigned kShift = 0x10, kKeyDown = 0x100, kKeyUp = 0x101;
    constexpr long long kDownWord = 1, kUpWord = static_cast<long long>(0xC0000001u);
    for (const auto& keys : kTypingKeys)
        for (int key = keys.first; key <= keys.last; ++key)
            for (int shifted = 0; shifted < 2; ++shifted) {
                if (character == 0 || static_cast<unsigned char>(UI::g_keyEntryTable[key][shifted]) != character)
                    continue;
                const unsigned k = static_cast<unsigned>(key);
                if (shifted == 0)
                    return {{kKeyDown, k, kDownWord}, {kKeyUp, k, kUpWord}};
                return {{kKeyDown, kShift, kDownWord}, {kKeyDown, k, kDownWord}, {kKeyUp, k, kUpWord},
                        {kKeyUp, kShift, kUpWord}};
            }
    return {};
}

bool Post(unsigned message, unsigned long long wParam, long long lParam)
{
    WindowInterface* windows = WindowInterface::i();
    HWND window = windows != nullptr ? windows->getOSWindowHandle() : nullptr;
    if (window == nullptr)
        return false;
    return PostMessageA(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != 0;
}

}  // namespace InputScriptPost
