#include "Source/Engine/FrontEnd/InputScript.h"

#include <cstdint>
#include <string>

#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace InputScriptPost {

bool ScreenActive(const std::string& screen)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() && screens->IsActive(screen.c_str());
}

bool ElementCentre(const std::string& screen, const std::string& element, int& x, int& y)
{
    if (!ScreenActive(screen))
        return false;
    UI::NewUIScreen* found = UI::NewUIScreenManager::i()->FindScreen(screen.c_str(), false);
    if (found == nullptr)
        return false;
    // "outer/inner" names an element inside another one: the parts of a compound control (a
    // scroll bar's arrows) have the same names in every control of that kind.
    UI::InterfaceElement* e = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t slash = element.find('/', start);
        const std::string part = element.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        e = e == nullptr ? found->FindNamedElement(part.c_str()) : e->FindNamedElement(part.c_str());
        if (e == nullptr || part.empty())
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    const Rect_i rect = e->CalcAbsoluteRectPixels();
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}

long long CharLParam(wchar_t character)
{
    // The character travels in the message's wParam; the key of the scan code only has to be a
    // text key (a letter, a digit or the space bar), so other characters ride on the A key.
    UINT key = 'A';
    if ((character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z'))
        key = static_cast<UINT>(character & ~0x20);
    else if ((character >= L'0' && character <= L'9') || character == L' ')
        key = static_cast<UINT>(character);
    const UINT scan = MapVirtualKeyA(key, 0);
    return static_cast<long long>(1u | (scan & 0xFFu) << 16);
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
