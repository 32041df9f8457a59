// Scripted input in the legacy program: the screen manager lays its elements out in 800 x 600
// whatever the window's size, so a place is scaled to the window's pixels; a message goes to the
// game window, whose procedure hands it to the legacy input as a person's keys and mouse would.
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"

#include "Source/Platform/WindowManage.h"
#include "Source/UserInterface/InterfaceElement.h"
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

bool Post(unsigned message, unsigned long long wParam, long long lParam)
{
    WindowInterface* windows = WindowInterface::i();
    HWND window = windows != nullptr ? windows->getOSWindowHandle() : nullptr;
    if (window == nullptr)
        return false;
    return PostMessageA(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != 0;
}

}  // namespace InputScriptPost
