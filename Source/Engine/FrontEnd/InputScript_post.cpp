#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace InputScriptPost {

bool ScreenActive(const std::string& screen)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() && screens->IsActive(screen.c_str());
}

namespace {

// A list's item by "=text" (its whole text) or "#index" (from 0, in the list's order): the items
// of a list all have the same name. The list is a list box or the list of a drop-down list.
UI::InterfaceElement* ListItem(UI::InterfaceElement* list, const std::string& part)
{
    UI::NewListBox* box = dynamic_cast<UI::NewListBox*>(list);
    if (auto* dropDown = dynamic_cast<UI::NewDropDownListBox*>(list))
        box = dropDown->ListBox();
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
            std::equal(text.begin(), text.end(), shown.begin(), [](char a, wchar_t b) { return wchar_t(static_cast<unsigned char>(a)) == b; }))
            return item;
    }
    return nullptr;
}

// The element a step names on an active screen ("outer/inner" for one inside another); null for
// none.
UI::InterfaceElement* Named(const std::string& screen, const std::string& element, UI::InterfaceElement** root,
                           UI::NewDropDownListBox** dropDown = nullptr)
{
    if (!ScreenActive(screen))
        return nullptr;
    UI::NewUIScreen* found = UI::NewUIScreenManager::i()->FindScreen(screen.c_str(), false);
    if (found == nullptr)
        return nullptr;
    if (root != nullptr)
        *root = found->Root();
    // "outer/inner" names an element inside another one: the parts of a compound control (a
    // scroll bar's arrows) have the same names in every control of that kind.
    UI::InterfaceElement* e = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t slash = element.find('/', start);
        const std::string part = element.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (e != nullptr && !part.empty() && (part[0] == '=' || part[0] == '#')) {
            if (dropDown != nullptr && *dropDown == nullptr)
                *dropDown = dynamic_cast<UI::NewDropDownListBox*>(e);
            e = ListItem(e, part);
        }
        else
            e = e == nullptr ? found->FindNamedElement(part.c_str()) : e->FindNamedElement(part.c_str());
        if (e == nullptr || part.empty())
            return nullptr;
        if (slash == std::string::npos)
            return e;
        start = slash + 1;
    }
}

}  // namespace

bool ElementCentre(const std::string& screen, const std::string& element, int& x, int& y)
{
    UI::InterfaceElement* e = Named(screen, element, nullptr);
    if (e == nullptr)
        return false;
    const Rect_i rect = WindowRect(*e);
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}

std::string HiddenBy(const std::string& screen, const std::string& element)
{
    UI::InterfaceElement* root = nullptr;
    UI::NewDropDownListBox* dropDown = nullptr;
    UI::InterfaceElement* e = Named(screen, element, &root, &dropDown);
    if (e == nullptr)
        return std::string();
    // A drop-down list's items show only while it is the open one; closed, its list belongs to no
    // element and an item's place is where the list would drop.
    if (dropDown != nullptr && UI::NewDropDownListBox::ms_focusedDropDownListBox != dropDown)
        return "the closed list of " + dropDown->GetName();
    e = dropDown != nullptr ? static_cast<UI::InterfaceElement*>(dropDown) : e;
    // The element itself or any element around it up to the screen: a page of a tab control that
    // is not chosen hides everything on it while its elements keep their places.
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
    // text key (a letter, a digit or the space bar), so other characters ride on the A key.
    UINT key = 'A';
    if ((character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z'))
        key = static_cast<UINT>(character & ~0x20);
    else if ((character >= L'0' && character <= L'9') || character == L' ')
        key = static_cast<UINT>(character);
    const UINT scan = MapVirtualKeyA(key, 0);
    return static_cast<long long>(1u | (scan & 0xFFu) << 16);
}

}  // namespace InputScriptPost
