#include "Source/UserInterface/LuaUserInterface.h"

#include <cstdint>
#include <string>

#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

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

namespace {

NewUIScreenManager* Manager() { return NewUIScreenManager::i(); }

// The screen by name, with the manager's warning for an unknown name.
NewUIScreen* Screen(const char* name) { return Manager()->FindScreen(name, true); }

InterfaceElement* Element(const char* screen, const char* element)
{
    NewUIScreen* s = Screen(screen);
    return s != nullptr ? s->FindNamedElement(element) : nullptr;
}

uint32_t ScreenId(const NewUIScreen* screen) { return static_cast<uint32_t>(screen->Root()->GetSerial()); }

// A layout-space size or position (800 x 600) in pixels of the element's sector.
Vector_2i LayoutToPixels(InterfaceElement& e, float x, float y)
{
    const Rect_i sector = NewUIScreenManager::GetSectorRect(e.Layout().sector);
    return Vector_2i{static_cast<int>(static_cast<float>(sector.width) * (x / 800.0f)),
                     static_cast<int>(static_cast<float>(sector.height) * (y / 600.0f))};
}

// ---- screens ----

void UI_ShowScreen(const char* name, int transition)
{
    Manager()->ActivateScreen(name, static_cast<ScreenTransitionType>(transition));
}

void UI_HideScreen(const char* name) { Manager()->DeactivateScreen(name); }

void UI_ToggleScreen(const char* name, int)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return;
    if (screen->IsActive())
        Manager()->DeactivateScreen(screen);
    else
        Manager()->ActivateScreen(screen, ST_Add);
}

// Swaps two elements' visibility while screen A is inactive and screen B or C is active.
void UI_ToggleScreenElement(const char* a, const char* b, const char* elementB, const char* c, const char* elementC)
{
    if (a == nullptr || b == nullptr || elementB == nullptr || c == nullptr || elementC == nullptr)
        return;
    NewUIScreen* screenA = Screen(a);
    if (screenA == nullptr || screenA->IsActive())
        return;
    NewUIScreen* screenB = Screen(b);
    if (screenB == nullptr)
        return;
    const bool activeB = screenB->IsActive();
    InterfaceElement* eB = screenB->FindNamedElement(elementB);
    if (eB == nullptr)
        return;
    NewUIScreen* screenC = Screen(c);
    if (screenC == nullptr || (!activeB && !screenC->IsActive()))
        return;
    InterfaceElement* eC = screenC->FindNamedElement(elementC);
    if (eC == nullptr)
        return;
    const bool showB = !eB->GetVisible();
    eB->SetVisible(showB);
    eC->SetVisible(!showB);
}

void UI_ReloadAllScreens() { Manager()->ReloadAllScreens(); }
void UI_ReloadScreen(const char* name) { Manager()->ReloadScreen(name); }

void UI_ReloadCurrentScreen()
{
    if (NewUIScreen* top = Manager()->GetTopLevelScreen())
        Manager()->ReloadScreen(top);
}

bool UI_SetScreenEnabled(const char* name, bool enabled)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    screen->Root()->SetEnabled(enabled);
    return true;
}

bool UI_SetScreenVisible(const char* name, bool visible)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    if (visible)
        Manager()->ActivateScreen(screen, ST_Add);
    else
        Manager()->DeactivateScreen(screen);
    return true;
}

unsigned int UI_GetCurrentScreenID()
{
    NewUIScreen* current = Manager()->GetCurrentScreen();
    if (current == nullptr) {
        dbTracefAux("There is no current screen to get an id, returning 0");
        return 0;
    }
    return ScreenId(current);
}

bool UI_NextScreen(int transition)
{
    const unsigned int id = UI_GetCurrentScreenID();
    NewUIScreen* screen = Manager()->FindScreen(static_cast<unsigned long long>(id), true);
    if (screen == nullptr) {
        dbTracefAux("Screen with id %d not found", static_cast<int>(id));
        return false;
    }
    screen->NextScreen(static_cast<ScreenTransitionType>(transition));
    return true;
}

bool UI_PreviousScreen(int transition)
{
    const unsigned int id = UI_GetCurrentScreenID();
    NewUIScreen* screen = Manager()->FindScreen(static_cast<unsigned long long>(id), true);
    if (screen == nullptr) {
        dbTracefAux("Screen with id %d not found", static_cast<int>(id));
        return false;
    }
    screen->PreviousScreen(static_cast<ScreenTransitionType>(transition));
    return true;
}

bool UI_SetNextScreen(const char* name, const char* next)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    screen->SetNextScreen(next);
    return true;
}

bool UI_SetPreviousScreen(const char* name, const char* previous)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    screen->SetPreviousScreen(previous);
    return true;
}

unsigned int UI_GetScreenID(const char* name)
{
    NewUIScreen* screen = Manager()->FindScreen(name, false);
    return screen != nullptr ? ScreenId(screen) : 0;
}

bool UI_ScreenIsActive(const char* name)
{
    NewUIScreen* screen = Screen(name);
    return screen != nullptr && screen->IsActive();
}

bool UI_IsScreenActive(const char* name) { return Manager()->IsActive(name); }

// ---- elements ----

// Finds the screen and the element with the traces of the two functions that name the element first.
InterfaceElement* ElementFirst(const char* element, const char* screen)
{
    NewUIScreen* s = Screen(screen);
    if (s == nullptr) {
        dbTracefAux("screen with name %s does not exist", screen != nullptr ? screen : "");
        return nullptr;
    }
    InterfaceElement* e = s->FindNamedElement(element);
    if (e == nullptr)
        dbTracefAux("element with name %s does not exist", element != nullptr ? element : "");
    return e;
}

void UI_ShowElementContextMenu(const char* element, const char* screen)
{
    InterfaceElement* e = ElementFirst(element, screen);
    if (e == nullptr)
        return;
    const Rect_i r = e->CalcAbsoluteRectPixels();
    ContextMenuEventArgs args;
    args.source = e;
    args.x = static_cast<double>(r.x);
    args.y = static_cast<double>(r.y + r.height);
    args.makeTopLevel = true;
    e->ShowContextMenu(&args);
}

bool UI_SetElementEnabled(const char* screen, const char* element, bool enabled)
{
    InterfaceElement* e = GetScreenElement(screen, element);
    if (e == nullptr)
        return false;
    e->SetEnabled(enabled);
    return true;
}

bool UI_SetElementVisible(const char* screen, const char* element, bool visible)
{
    std::string name = screen != nullptr ? screen : "";
    if (name.empty())
        if (NewUIScreen* current = Manager()->GetCurrentScreen())
            name = current->GetName();
    InterfaceElement* e = GetScreenElement(name.c_str(), element);
    if (e == nullptr)
        return false;
    e->SetVisible(visible);
    return true;
}

bool UI_SetElementScale(const char* screen, const char* element, int scale)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetScale(static_cast<float>(scale));
    return true;
}

bool UI_SetElementSize(const char* screen, const char* element, float width, float height)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetSizePixels(LayoutToPixels(*e, width, height));
    return true;
}

bool UI_SetElementPosition(const char* screen, const char* element, float x, float y)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetPosPixels(LayoutToPixels(*e, x, y));
    return true;
}

bool UI_SetElementSizePixels(const char* screen, const char* element, int width, int height)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetSizePixels(Vector_2i{width, height});
    return true;
}

bool UI_SetElementPositionPixels(const char* screen, const char* element, int x, int y)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetPosPixels(Vector_2i{x, y});
    return true;
}

bool UI_SetElementCustomDataString(const char* screen, const char* element, const char* text)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->m_customDataString = text != nullptr ? text : "";
    return true;
}

unsigned int UI_GetElementCustomData(const char* screen, const char* element)
{
    InterfaceElement* e = Element(screen, element);
    return e != nullptr ? static_cast<uint32_t>(e->m_customData) : 0;
}

bool UI_SetElementCustomData(const char* screen, const char* element, int value)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->m_customData = static_cast<uint64_t>(static_cast<int64_t>(value));
    return true;
}

bool UI_IsNamedElementVisible(const char* screen, const char* element)
{
    InterfaceElement* e = Element(screen, element);
    return e != nullptr && e->GetVisible();
}

void UI_GiveFocus(const char* element, const char* screen)
{
    if (InterfaceElement* e = ElementFirst(element, screen))
        Manager()->SetFocusElement(e);
}

// ---- anchors ----

enum AnchorKind { AK_Position = 0, AK_Size = 2, AK_Scale = 4, AK_Visibility = 5 };

void UI_AnchorSetPos(const char* name, float x, float y, bool notify)
{
    const float values[2] = {x, y};
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Position, values, notify);
}

void UI_AnchorSetSize(const char* name, float width, float height, bool notify)
{
    const float values[2] = {width, height};
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Size, values, notify);
}

void UI_AnchorSetScale(const char* name, float scale, bool notify)
{
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Scale, &scale, notify);
}

void UI_AnchorSetVisible(const char* name, bool visible, bool notify)
{
    const float value = visible ? 1.0f : 0.0f;
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Visibility, &value, notify);
}

// ---- dialogs ----

bool UI_ShowDialog(const char* name, const char* accept, const char* cancel, const char*, int transition)
{
    auto* dialog = dynamic_cast<UIDialog*>(Manager()->FindScreen(name, true));
    if (dialog == nullptr) {
        dbTracefAux("Dialog with name %s not found", name != nullptr ? name : "");
        return false;
    }
    dialog->m_acceptScript = accept != nullptr ? accept : "";
    dialog->m_cancelScript = cancel != nullptr ? cancel : "";
    Manager()->ActivateScreen(dialog, static_cast<ScreenTransitionType>(transition));
    return true;
}

// The dialog of that id, else the top-level screen when it is a dialog.
UIDialog* DialogById(unsigned int id)
{
    if (auto* dialog = dynamic_cast<UIDialog*>(Manager()->FindScreen(static_cast<unsigned long long>(id), true)))
        return dialog;
    if (auto* top = dynamic_cast<UIDialog*>(Manager()->GetTopLevelScreen()))
        return top;
    dbTracefAux("Dialog with id %d not found", static_cast<int>(id));
    return nullptr;
}

bool UI_DialogAcceptID(unsigned int id)
{
    UIDialog* dialog = DialogById(id);
    if (dialog == nullptr)
        return false;
    dialog->Accept();
    return true;
}

bool UI_DialogCancelID(unsigned int id)
{
    UIDialog* dialog = DialogById(id);
    if (dialog == nullptr)
        return false;
    dialog->Cancel();
    return true;
}

bool UI_DialogAccept() { return UI_DialogAcceptID(UI_GetCurrentScreenID()); }
bool UI_DialogCancel() { return UI_DialogCancelID(UI_GetCurrentScreenID()); }

// ---- the application and the interface ----

void UI_ExitApp()
{
    if (g_screenHooks.quitApplication != nullptr)
        g_screenHooks.quitApplication();
}

void UI_SetInterfaceEnabled(bool enabled)
{
    Manager()->SetAllScreensEnabled(enabled);
    // Subtitles stay readable while the interface is off.
    const char* subtitles = g_screenHooks.subtitleScreenName != nullptr ? g_screenHooks.subtitleScreenName() : nullptr;
    if (subtitles != nullptr)
        if (NewUIScreen* screen = Manager()->FindScreen(subtitles, false))
            screen->Root()->SetEnabled(true);
}

void UI_SetInterfaceVisible(bool visible)
{
    if (visible)
        Manager()->ActivateAllScreens();
    else
        Manager()->DeactivateAllScreens();
}

void UI_PushState() { Manager()->PushState(); }
void UI_PopState() { Manager()->PopState(); }

void UI_PlaySound(const char* name) { UISoundManager::Instance()->PlaySoundA(name); }

// Each name once per run, failures included, into the application's global state.
void UI_LoadUILibrary(const char* file)
{
    const std::string name = file != nullptr ? file : "";
    std::vector<std::string>& loaded = LuaUserInterface::instance().LoadedLibraries();
    for (const std::string& done : loaded)
        if (done == name)
            return;
    if (LuaConfig* global = GetGlobalLuaState())
        global->LoadFile(name.c_str());
    loaded.push_back(name);
}

}  // namespace

LuaUserInterface::LuaUserInterface() { LuaLibMan::AddLibrary("luauserinterface", this); }

LuaUserInterface::~LuaUserInterface() { LuaLibMan::RemLibrary("luauserinterface", this); }

LuaUserInterface& LuaUserInterface::instance()
{
    static LuaUserInterface library;
    return library;
}

bool LuaUserInterface::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    state.SetNumber("ePopup", static_cast<double>(ST_Add));
    state.SetNumber("eTransition", static_cast<double>(ST_Replace));
#define QV_BIND(fn) StoreLuaBindingObj(state, Bind(&state, #fn, "", fn))
    // Screens.
    QV_BIND(UI_ShowScreen);
    QV_BIND(UI_HideScreen);
    QV_BIND(UI_ToggleScreen);
    QV_BIND(UI_ToggleScreenElement);
    QV_BIND(UI_ReloadAllScreens);
    QV_BIND(UI_ReloadScreen);
    QV_BIND(UI_ReloadCurrentScreen);
    QV_BIND(UI_SetScreenEnabled);
    QV_BIND(UI_SetScreenVisible);
    QV_BIND(UI_NextScreen);
    QV_BIND(UI_PreviousScreen);
    QV_BIND(UI_SetNextScreen);
    QV_BIND(UI_SetPreviousScreen);
    QV_BIND(UI_GetCurrentScreenID);
    QV_BIND(UI_GetScreenID);
    QV_BIND(UI_ScreenIsActive);
    QV_BIND(UI_IsScreenActive);
    // Elements.
    QV_BIND(UI_ShowElementContextMenu);
    QV_BIND(UI_SetElementEnabled);
    QV_BIND(UI_SetElementVisible);
    QV_BIND(UI_SetElementScale);
    QV_BIND(UI_SetElementSize);
    QV_BIND(UI_SetElementPosition);
    QV_BIND(UI_SetElementSizePixels);
    QV_BIND(UI_SetElementPositionPixels);
    QV_BIND(UI_SetElementCustomDataString);
    QV_BIND(UI_GetElementCustomData);
    QV_BIND(UI_SetElementCustomData);
    QV_BIND(UI_IsNamedElementVisible);
    QV_BIND(UI_GiveFocus);
    // Anchors.
    QV_BIND(UI_AnchorSetPos);
    QV_BIND(UI_AnchorSetSize);
    QV_BIND(UI_AnchorSetScale);
    QV_BIND(UI_AnchorSetVisible);
    // Dialogs.
    QV_BIND(UI_ShowDialog);
    QV_BIND(UI_DialogAcceptID);
    QV_BIND(UI_DialogCancelID);
    QV_BIND(UI_DialogAccept);
    QV_BIND(UI_DialogCancel);
    // The application and the interface.
    QV_BIND(UI_ExitApp);
    QV_BIND(UI_SetInterfaceEnabled);
    QV_BIND(UI_SetInterfaceVisible);
    QV_BIND(UI_PushState);
    QV_BIND(UI_PopState);
    QV_BIND(UI_PlaySound);
    QV_BIND(UI_LoadUILibrary);
#undef QV_BIND
    return true;
}

void LuaUserInterface::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

}  // namespace UI
