// Scripted input through core input: elements are laid out in the window's pixels, and a message
// is a window message handed to core input's device.
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"

#include <cstdint>

#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace InputScriptPost {

Rect_i WindowRect(UI::InterfaceElement& element) { return element.CalcAbsoluteRectPixels(); }

std::vector<TypedMessage> TypedMessages(unsigned char character)
{
    return {{0x102, character, CharLParam(static_cast<wchar_t>(character))}};
}

bool Post(unsigned message, unsigned long long wParam, long long lParam)
{
    CoreInput* input = CoreInput::i();
    if (input == nullptr)
        return false;
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(message)),
                      reinterpret_cast<void*>(uintptr_t(wParam)), reinterpret_cast<void*>(intptr_t(lParam))};
    input->DeviceProcCall(-1, "w32Msg", ids, values);
    return true;
}

}  // namespace InputScriptPost
