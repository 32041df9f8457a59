// What both editions' interface script libraries do alike with screens and their elements: find an
// element by screen and element name, enable it, swap which of two is visible, tell whether one
// is visible; flash, stop and press buttons; set a screen's next and previous screens, tell
// whether it is active; play an interface sound.
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

// Null has two causes, a missing screen or a missing element. The first returns before the trace,
// so the message below is written only for a screen that was found.
InterfaceElement* GetScreenElement(const char* screen, const char* element)
{
    NewUIScreen* s = NewUIScreenManager::i()->FindScreen(screen, true);
    if (s == nullptr)
        return nullptr;
    InterfaceElement* e = s->FindNamedElement(element);
    // The names may be null, and passing null for "%s" is undefined, hence the empty strings in
    // their place.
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
    // Kept for later instead of returning at once: an inactive B does not end the call, since an
    // active C is enough.
    const bool activeB = screenB->IsActive();
    InterfaceElement* eB = screenB->FindNamedElement(elementB);
    if (eB == nullptr)
        return;
    NewUIScreen* screenC = NewUIScreenManager::i()->FindScreen(c, true);
    // C has to be found even when B is active, because its element is changed as well. With B
    // inactive and C active the swap goes ahead; with both inactive nothing changes.
    if (screenC == nullptr || (!activeB && !screenC->IsActive()))
        return;
    InterfaceElement* eC = screenC->FindNamedElement(elementC);
    if (eC == nullptr)
        return;
    // Only B's state is read and C gets the opposite, so the two always leave here different. If
    // both were visible, B is hidden and C stays shown; if both were hidden, only B appears.
    const bool showB = !eB->GetVisible();
    eB->SetVisible(showB);
    eC->SetVisible(!showB);
}

bool UI_SetElementEnabled(const char* screen, const char* element, bool enabled)
{
    InterfaceElement* e = GetScreenElement(screen, element);
    if (e == nullptr)
        return false;
    e->SetEnabled(enabled);
    return true;
}

bool UI_FlashButton(const char* screen, const char* element, int count)
{
    // A dynamic_cast of null gives null, so the one test below covers a missing screen, a missing
    // element and an element of another class.
    auto* button = dynamic_cast<NewButton*>(GetScreenElement(screen, element));
    if (button == nullptr)
        return false;
    // The timer restarts only for a button whose count is 0. Calling again during a flash replaces
    // the count and leaves the running timer as it is.
    if (button->m_flashCount == 0)
        button->m_flashTimer = 0;
    button->m_flashCount = count;
    return true;
}

bool UI_StopFlashButton(const char* screen, const char* element)
{
    auto* button = dynamic_cast<NewButton*>(GetScreenElement(screen, element));
    if (button == nullptr)
        return false;
    button->StopFlash();
    return true;
}

void UI_SetButtonPressed(const char* screen, const char* element, bool pressed)
{
    if (auto* button = dynamic_cast<NewButton*>(GetScreenElement(screen, element)))
        button->SetPressed(pressed);
}

bool UI_SetNextScreen(const char* name, const char* next)
{
    NewUIScreen* screen = NewUIScreenManager::i()->FindScreen(name, true);
    if (screen == nullptr)
        return false;
    screen->SetNextScreen(next);
    return true;
}

bool UI_SetPreviousScreen(const char* name, const char* previous)
{
    NewUIScreen* screen = NewUIScreenManager::i()->FindScreen(name, true);
    if (screen == nullptr)
        return false;
    screen->SetPreviousScreen(previous);
    return true;
}

bool UI_ScreenIsActive(const char* name)
{
    NewUIScreen* screen = NewUIScreenManager::i()->FindScreen(name, true);
    return screen != nullptr && screen->IsActive();
}

void UI_PlaySound(const char* name) { UISoundManager::Instance()->PlaySoundA(name); }

bool UI_IsNamedElementVisible(const char* screen, const char* element)
{
    // Looks up in two steps instead of through GetScreenElement, so asking about an absent element
    // does not write that function's trace.
    NewUIScreen* s = NewUIScreenManager::i()->FindScreen(screen, true);
    InterfaceElement* e = s != nullptr ? s->FindNamedElement(element) : nullptr;
    return e != nullptr && e->GetVisible();
}

}  // namespace LuaUINatives

}  // namespace UI
