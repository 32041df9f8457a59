// What both editions' interface script libraries do alike with whole screens, dialogs, the
// interface as a whole and the events screen: show, hide, toggle, reload, enable and chain screens
// and tell their ids; show a dialog and answer the current one; quit, enable, show, save and restore
// the interface; and the library's own making and ending.
#include <cstdint>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace LuaUINatives {

// The manager is asked for on each call and no pointer to it is kept in this file.
NewUIScreenManager* Manager() { return NewUIScreenManager::i(); }

// The screen by name, with the manager's warning for an unknown name.
NewUIScreen* Screen(const char* name) { return Manager()->FindScreen(name, true); }

// A screen's id: its root element's.
uint32_t ScreenId(const NewUIScreen* screen) { return static_cast<uint32_t>(screen->Root()->GetSerial()); }

// ---- screens ----

void UI_ShowScreen(const char* name, int transition)
{
    // The transition arrives as a plain number from the script, normally ePopup or eTransition as
    // set in Register, and becomes the enum here.
    Manager()->ActivateScreen(name, static_cast<ScreenTransitionType>(transition));
}

void UI_HideScreen(const char* name) { Manager()->DeactivateScreen(name); }

// The second argument is accepted but not read: a screen that gets opened here is always added
// with ST_Add, whatever the script passes.
void UI_ToggleScreen(const char* name, int)
{
    // One lookup serves both branches. The manager then works on the pointer, and an unknown name
    // ends the call after the warning.
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return;
    if (screen->IsActive())
        Manager()->DeactivateScreen(screen);
    else
        Manager()->ActivateScreen(screen, ST_Add);
}

void UI_ReloadAllScreens() { Manager()->ReloadAllScreens(); }

void UI_ReloadScreen(const char* name) { Manager()->ReloadScreen(name); }

void UI_ReloadCurrentScreen()
{
    // Works on the top level screen, which is a different query from the GetCurrentScreen used by
    // the id natives. Without one, nothing is reloaded.
    if (NewUIScreen* top = Manager()->GetTopLevelScreen())
        Manager()->ReloadScreen(top);
}

bool UI_SetScreenEnabled(const char* name, bool enabled)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    // Enabling acts on the root element's flag and leaves the screen's activation alone.
    screen->Root()->SetEnabled(enabled);
    return true;
}

bool UI_SetScreenVisible(const char* name, bool visible)
{
    NewUIScreen* screen = Screen(name);
    if (screen == nullptr)
        return false;
    // Visibility of a whole screen means being active: this goes through the manager and does not
    // touch the root element's visible flag. The result says whether the name was found.
    if (visible)
        Manager()->ActivateScreen(screen, ST_Add);
    else
        Manager()->DeactivateScreen(screen);
    return true;
}

unsigned int UI_GetCurrentScreenID()
{
    // The result 0 stands for "no current screen", and the callers below pass it on as an id like
    // any other.
    NewUIScreen* current = Manager()->GetCurrentScreen();
    if (current == nullptr) {
        dbTracefAux("There is no current screen to get an id, returning 0");
        return 0;
    }
    return ScreenId(current);
}

bool UI_NextScreen(int transition)
{
    // Goes from the current screen to its id and back to a screen through the manager. With no
    // current screen the id is 0, and the lookup decides whether the call fails.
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
    // Same path as UI_NextScreen: the id is resolved again by the manager, and false means that it
    // led to no screen.
    const unsigned int id = UI_GetCurrentScreenID();
    NewUIScreen* screen = Manager()->FindScreen(static_cast<unsigned long long>(id), true);
    if (screen == nullptr) {
        dbTracefAux("Screen with id %d not found", static_cast<int>(id));
        return false;
    }
    screen->PreviousScreen(static_cast<ScreenTransitionType>(transition));
    return true;
}

unsigned int UI_GetScreenID(const char* name)
{
    // The lookup passes false, so a script can probe for a screen without raising the warning that
    // Screen() gives. An unknown name yields 0.
    NewUIScreen* screen = Manager()->FindScreen(name, false);
    return screen != nullptr ? ScreenId(screen) : 0;
}

bool UI_IsScreenActive(const char* name) { return Manager()->IsActive(name); }

// ---- dialogs ----

bool UI_ShowDialog(const char* name, const char* accept, const char* cancel, const char*, int transition)
{
    // The cast gives null both for an unknown name and for a screen that is not a UIDialog, so the
    // two cases share one message and one result.
    auto* dialog = dynamic_cast<UIDialog*>(Manager()->FindScreen(name, true));
    if (dialog == nullptr) {
        dbTracefAux("Dialog with name %s not found", name != nullptr ? name : "");
        return false;
    }
    // Both scripts are set before the dialog is activated, so it never comes up with those of an
    // earlier showing. A null argument becomes an empty string, which clears the old script.
    dialog->m_acceptScript = accept != nullptr ? accept : "";
    dialog->m_cancelScript = cancel != nullptr ? cancel : "";
    Manager()->ActivateScreen(dialog, static_cast<ScreenTransitionType>(transition));
    return true;
}

// Answers whichever screen is current at the moment of the call. The id form has to cope with 0,
// which is passed when there is none.
bool UI_DialogAccept() { return UI_DialogAcceptID(UI_GetCurrentScreenID()); }

bool UI_DialogCancel() { return UI_DialogCancelID(UI_GetCurrentScreenID()); }

// ---- the application and the interface ----

void UI_ExitApp()
{
    // Without an installed hook the request to quit does nothing.
    if (g_screenHooks.quitApplication != nullptr)
        g_screenHooks.quitApplication();
}

void UI_SetInterfaceEnabled(bool enabled)
{
    // The order matters: this call covers the subtitle screen too, so that screen has to be
    // enabled again afterwards.
    Manager()->SetAllScreensEnabled(enabled);
    // Subtitles stay readable while the interface is off.
    const char* subtitles = g_screenHooks.subtitleScreenName != nullptr ? g_screenHooks.subtitleScreenName() : nullptr;
    // Both the hook and the name it returns may be null, and the screen is looked up without a
    // warning, so a game without subtitles passes through silently.
    if (subtitles != nullptr)
        if (NewUIScreen* screen = Manager()->FindScreen(subtitles, false))
            screen->Root()->SetEnabled(true);
}

void UI_SetInterfaceVisible(bool visible)
{
    // As with a single screen, visible means active, so hiding the interface deactivates the
    // screens.
    if (visible)
        Manager()->ActivateAllScreens();
    else
        Manager()->DeactivateAllScreens();
}

void UI_PushState() { Manager()->PushState(); }

void UI_PopState() { Manager()->PopState(); }

// The events screen is a menu of the front end: the hooks it installs reach it by class.
void UI_ClearEventScreen()
{
    // The lookup comes before the hook test, so a missing events screen is reported by the manager
    // even when no hook is installed.
    NewUIScreen* screen = Screen("EventsScreen");
    if (screen != nullptr && g_screenHooks.clearEvents != nullptr)
        g_screenHooks.clearEvents(screen);
}

void UI_AddToEventScreen(const char* text)
{
    NewUIScreen* screen = Screen("EventsScreen");
    // The hook receives an empty string in place of a null text, so it need not test for null.
    if (screen != nullptr && g_screenHooks.showEvent != nullptr)
        g_screenHooks.showEvent(screen, text != nullptr ? text : "");
}

}  // namespace LuaUINatives

// Registers this object under a fixed name. The destructor must pass the same name and pointer to
// take it out again.
LuaUserInterface::LuaUserInterface() { LuaLibMan::AddLibrary("luauserinterface", this); }

LuaUserInterface::~LuaUserInterface() { LuaLibMan::RemLibrary("luauserinterface", this); }

LuaUserInterface& LuaUserInterface::instance()
{
    // Built on the first call, so the library is not known to LuaLibMan until something calls
    // instance(). It is destroyed at program exit, which removes it there.
    static LuaUserInterface library;
    return library;
}

void LuaUserInterface::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

}  // namespace UI
