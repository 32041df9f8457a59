// What both editions' interface script libraries do alike with a screen's elements: find one by
// screen and element name, swap which of two is visible, tell whether one is visible.
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

InterfaceElement* GetScreenElement(const char* screen, const char* element)
{
    NewUIScreen* s = NewUIScreenManager::i()->FindScreen(screen, true);
    if (s == nullptr)
        return nullptr;
    InterfaceElement* e = s->FindNamedElement(element);
    if (e == nullptr)
        dbTracefAux("Child element with name %s does not exist in screen %s", element != nullptr ? element : "",
                    screen != nullptr ? screen : "");
    return e;
}

namespace LuaUINatives {

// Swaps two elements' visibility while screen A is inactive and screen B or C is active.
void UI_ToggleScreenElement(const char* a, const char* b, const char* elementB, const char* c, const char* elementC)
{
    if (a == nullptr || b == nullptr || elementB == nullptr || c == nullptr || elementC == nullptr)
        return;
    NewUIScreen* screenA = NewUIScreenManager::i()->FindScreen(a, true);
    if (screenA == nullptr || screenA->IsActive())
        return;
    NewUIScreen* screenB = NewUIScreenManager::i()->FindScreen(b, true);
    if (screenB == nullptr)
        return;
    const bool activeB = screenB->IsActive();
    InterfaceElement* eB = screenB->FindNamedElement(elementB);
    if (eB == nullptr)
        return;
    NewUIScreen* screenC = NewUIScreenManager::i()->FindScreen(c, true);
    if (screenC == nullptr || (!activeB && !screenC->IsActive()))
        return;
    InterfaceElement* eC = screenC->FindNamedElement(elementC);
    if (eC == nullptr)
        return;
    const bool showB = !eB->GetVisible();
    eB->SetVisible(showB);
    eC->SetVisible(!showB);
}

bool UI_IsNamedElementVisible(const char* screen, const char* element)
{
    NewUIScreen* s = NewUIScreenManager::i()->FindScreen(screen, true);
    InterfaceElement* e = s != nullptr ? s->FindNamedElement(element) : nullptr;
    return e != nullptr && e->GetVisible();
}

}  // namespace LuaUINatives

}  // namespace UI
