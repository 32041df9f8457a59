// Scripted input in the legacy program: elements are found through the legacy screen manager,
// whose layout is 800 x 600 whatever the window's size (so a place is scaled to the window's
// pixels), and the messages go to the game window, whose procedure hands them to the legacy input
// as a person's keys and mouse would.
#include "Source/Engine/FrontEnd/InputScript.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Source/Platform/WindowManage.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace InputScriptPost {

namespace {

// The screen manager's layout size.
constexpr int kLayoutWidth = 800;
constexpr int kLayoutHeight = 600;

// A list's item by "=text" (its whole text) or "#index" (from 0, in the list's order).
UI::InterfaceElement* ListItem(UI::InterfaceElement* list, const std::string& part)
{
    auto* box = dynamic_cast<UI::NewListBox*>(list);
    if (box == nullptr || part.size() < 2)
        return nullptr;
    const std::vector<UI::ListBoxItem*>& items = box->Items();
    if (part[0] == '#') {
        char* end = nullptr;
        const long index = std::strtol(part.c_str() + 1, &end, 10);
        if (end == nullptr || *end != '\0' || index < 0 || static_cast<size_t>(index) >= items.size())
            return nullptr;
        return items[static_cast<size_t>(index)];
    }
    const std::string text = part.substr(1);
    for (UI::ListBoxItem* item : items) {
        const std::wstring& shown = item->Text().GetText();
        if (shown.size() == text.size() &&
            std::equal(text.begin(), text.end(), shown.begin(),
                       [](char a, wchar_t b) { return wchar_t(static_cast<unsigned char>(a)) == b; }))
            return item;
    }
    return nullptr;
}

// The element a step names on an active screen ("outer/inner" for one inside another); null for
// none.
UI::InterfaceElement* Named(const std::string& screen, const std::string& element, UI::InterfaceElement** root)
{
    if (!ScreenActive(screen))
        return nullptr;
    UI::NewUIScreen* found = UI::NewUIScreenManager::i()->FindScreen(screen.c_str(), false);
    if (found == nullptr)
        return nullptr;
    if (root != nullptr)
        *root = found->Root();
    UI::InterfaceElement* e = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t slash = element.find('/', start);
        const std::string part = element.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty())
            return nullptr;
        if (e != nullptr && (part[0] == '=' || part[0] == '#'))
            e = ListItem(e, part);
        else
            e = e == nullptr ? found->FindNamedElement(part.c_str()) : e->FindNamedElement(part.c_str());
        if (e == nullptr || slash == std::string::npos)
            return e;
        start = slash + 1;
    }
}

}  // namespace

bool ScreenActive(const std::string& screen)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() && screens->IsActive(screen.c_str());
}

bool ElementCentre(const std::string& screen, const std::string& element, int& x, int& y)
{
    UI::InterfaceElement* e = Named(screen, element, nullptr);
    WindowInterface* windows = WindowInterface::i();
    if (e == nullptr || windows == nullptr)
        return false;
    const Rect_i rect = e->GetAbsoluteDimensions();
    const long long width = windows->getWindowWidth();
    const long long height = windows->getWindowHeight();
    x = static_cast<int>((2LL * rect.x + rect.width) * width / (2LL * kLayoutWidth));
    y = static_cast<int>((2LL * rect.y + rect.height) * height / (2LL * kLayoutHeight));
    return true;
}

std::string HiddenBy(const std::string& screen, const std::string& element)
{
    UI::InterfaceElement* root = nullptr;
    UI::InterfaceElement* e = Named(screen, element, &root);
    for (; e != nullptr && e != root; e = e->GetParent())
        if (!e->GetVisible())
            return e->GetName().empty() ? std::string("(unnamed)") : e->GetName();
    return std::string();
}

bool Clickable(const std::string& screen, const std::string& element)
{
    UI::InterfaceElement* root = nullptr;
    UI::InterfaceElement* e = Named(screen, element, &root);
    if (e == nullptr || !HiddenBy(screen, element).empty())
        return false;
    for (; e != nullptr && e != root; e = e->GetParent())
        if (!e->GetEnabled())
            return false;
    return true;
}

long long CharLParam(wchar_t character)
{
    // The character travels in the message's wParam; the key of the scan code only has to be a
    // text key, so other characters ride on the A key.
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
    WindowInterface* windows = WindowInterface::i();
    HWND window = windows != nullptr ? windows->getOSWindowHandle() : nullptr;
    if (window == nullptr)
        return false;
    return PostMessageA(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != 0;
}

}  // namespace InputScriptPost
