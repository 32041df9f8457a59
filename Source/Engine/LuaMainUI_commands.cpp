// The main-interface script functions both editions have: the user events of the main region,
// the game events' switches and their saved states, and the debug key bindings.
#include "Source/Engine/LuaMainUI.h"

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaMainUI_parts.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaEdition.h"

bool MainUIEventInRange(const char* function, int event)
{
    // The count itself is already out of range: with 87 events, 86 passes while 87 and -1 are
    // refused.
    if (event >= 0 && event < MainScreen::kGameEventCount)
        return true;
    sagaLibTracef("MainUI", "%s: event %d is not an interface event (0 to %d)", function, event,
                  MainScreen::kGameEventCount - 1);
    return false;
}

namespace {

void MainUIDebugBind(const char* name, const char* keys, KeyEvent event, int value, int data)
{
    AppObj* app = AppObj::Instance();
    std::vector<int> codes;
    // The key names are parsed last, once the interface and application are known to exist. Only
    // unreadable key names are traced; a missing interface or application ends the call silently.
    if (!MainUI::isCreated() || app == nullptr || !KeyBindingList::ParseKeyNames(keys, codes)) {
        if (MainUI::isCreated() && app != nullptr)
            sagaLibTracef("MainUI", "%s: no keys named '%s'", name, keys != nullptr ? keys : "");
        return;
    }
    // Widens the name one character at a time, which suits the plain ASCII names passed from this
    // file.
    std::wstring text(name, name + std::char_traits<char>::length(name));
    KeyBindingList& list = app->GetKeyBindingList();
    // The value, which is the event to raise, goes before the key direction; the data follows.
    // bind2 with 5 and 7 binds event 5 with data 7.
    list.bind(value, event, data, text.c_str(), static_cast<uint32_t>(codes.size()), codes.data(), 0);
    // Hands the list to the main region at once; without a region the new binding just stays in
    // the list.
    if (MainScreen::MainRegion() != nullptr)
        list.executeBindings(MainScreen::MainRegion());
}

}  // namespace

namespace LuaMainUI {

void MainUI_UserEvent(int event)
{
    // Data the script does not give is sent as 0.
    if (MainUIEventInRange("MainUI_UserEvent", event))
        MainScreen::MainRegionUserEvent(event, 0, 0);
}

void MainUI_UserEventData(int event, int data)
{
    if (MainUIEventInRange("MainUI_UserEventData", event))
        MainScreen::MainRegionUserEvent(event, data, 0);
}

void MainUI_UserEventData2(int event, int data1, int data2)
{
    if (MainUIEventInRange("MainUI_UserEventData2", event))
        MainScreen::MainRegionUserEvent(event, data1, data2);
}

void MainUI_DisableAllCommands(bool disable)
{
    // Scripts say what to disable and the main screen takes what to enable, hence the negation.
    if (MainUI::isCreated())
        MainScreen::EnableAllGameEvents(!disable);
}

void MainUI_DisableCommand(int event, bool disable)
{
    // The interface is tested first, so before it exists even a bad event number passes without a
    // trace.
    if (MainUI::isCreated() && MainUIEventInRange("MainUI_DisableCommand", event))
        MainScreen::EnableGameEvent(event, !disable);
}

void MainUI_PushEnabledCommandState()
{
    // Skipped without a main interface, so a push made too early leaves nothing for a later pop to
    // match.
    if (MainUI::isCreated())
        MainScreen::PushEnabledGameEvents();
}

void MainUI_PopEnabledCommandState()
{
    if (MainUI::isCreated())
        MainScreen::PopEnabledGameEvents();
}

void MainUI_PopAllEnabledCommandStates()
{
    if (MainUI::isCreated())
        MainScreen::PopAllEnabledGameEvents();
}

void bind1(const char* keys, int value) { MainUIDebugBind("debugbind1", keys, KeyDown, value, 0); }
void bind2(const char* keys, int value1, int value2) { MainUIDebugBind("debugbind2", keys, KeyDown, value1, value2); }
void bind3(const char* keys, int value1, int value2, int) { MainUIDebugBind("debugbind3", keys, KeyDown, value1, value2); }
// The only one of the four that acts on the key's release; the others act on the press.
void bindup(const char* keys, int value) { MainUIDebugBind("debugbindup", keys, KeyUp, value, 0); }

}  // namespace LuaMainUI
