#include "Source/Engine/LuaMainUI.h"

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Saga/Saga.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The key-binding event numbers and key names, set once per state for both libraries.
SharedLuaGlobals& MainUIKeyNames()
{
    static SharedLuaGlobals names([](LuaConfig& state) {
        KeyBindingList::BindEventEnums(state);
        KeyBindingList::BindKeyDefines(state);
    });
    return names;
}

bool MainUIEventInRange(const char* function, int event)
{
    if (event >= 0 && event < MainScreen::kGameEventCount)
        return true;
    sagaTracefAux("MainUI", "%s: event %d is not an interface event (0 to %d)", function, event,
                  MainScreen::kGameEventCount - 1);
    return false;
}

UI::NewUIScreen* MainUIFindScreen(const char* name)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && name != nullptr ? screens->FindScreen(name, false) : nullptr;
}

UI::InterfaceElement* MainUIFindElement(const char* screen, const char* element)
{
    UI::NewUIScreen* found = MainUIFindScreen(screen);
    return found != nullptr && element != nullptr ? found->FindNamedElement(element) : nullptr;
}

bool MainUIIsMultiplayer() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER && GameSettings::Started(); }

// Adds the squadron of each ship of the list to the group once.
void MainUIAddSquadrons(ENTGroup& group, const Selection& ships)
{
    for (uint32_t i = 0; i < ships.count(); ++i) {
        const Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr;
        if (ship != nullptr && ship->getSquadron() != nullptr && !group.findSquadron(ship->getSquadron()))
            group.getSquadrons().push_back(ship->getSquadron());
    }
}

// Empties the named group and adds the squadron of each ship of the list once; 1 when the group
// then holds a squadron.
int MainUIFillGroup(const char* function, const char* group, const Selection& ships)
{
    ENTGroup* target = universe != nullptr && group != nullptr ? universe->getENTGroupManager().getENTGroup(group) : nullptr;
    if (target == nullptr) {
        sagaTracefAux("SGQuery", "%s: could not find entgroup (%s)", function, group != nullptr ? group : "");
        return 0;
    }
    target->getSquadrons().clear();
    MainUIAddSquadrons(*target, ships);
    return target->getSquadrons().empty() ? 0 : 1;
}

void MainUIDebugBind(const char* name, const char* keys, KeyEvent event, int value, int data)
{
    AppObj* app = AppObj::Instance();
    std::vector<int> codes;
    if (!MainUI::isCreated() || app == nullptr || !KeyBindingList::ParseKeyNames(keys, codes)) {
        if (MainUI::isCreated() && app != nullptr)
            sagaTracefAux("MainUI", "%s: no keys named '%s'", name, keys != nullptr ? keys : "");
        return;
    }
    std::wstring text(name, name + std::char_traits<char>::length(name));
    KeyBindingList& list = app->GetKeyBindingList();
    list.bind(value, event, data, text.c_str(), static_cast<uint32_t>(codes.size()), codes.data(), 0);
    if (MainScreen::MainRegion() != nullptr)
        list.executeBindings(MainScreen::MainRegion());
}

}  // namespace

namespace LuaMainUI {

bool TargetOf(int32_t kind, uint32_t& id)
{
    switch (kind) {
    case eContextMenuTarget:
        id = UI::RightClickRadialMenu::ms_target;
        return true;
    case eMouseOver: {
        if (!MainUI::isCreated())
            return false;
        const Selection& over = MainUI::i()->selector().getMouseOver();
        if (over.empty() || over[0] == nullptr)
            return false;
        id = over[0]->getID();
        return true;
    }
    default:
        return false;
    }
}

void MainUI_UserEvent(int event)
{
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

void MainUI_UserEventDataTarget(int event, int kind, int value)
{
    uint32_t id = 0;
    if (!MainUIEventInRange("MainUI_UserEventDataTarget", event) || !TargetOf(kind, id))
        return;
    MainScreen::MainRegionUserEvent(event, static_cast<int32_t>(id), value);
}

void MainUI_LoadScreen(const char* file, const char* name)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || name == nullptr || file == nullptr || MainUIFindScreen(name) != nullptr)
        return;
    if (screens->LoadScreen(file, name, "UIScreen", true) == nullptr) {
        sagaTracefAux("MainUI", "MainUI_LoadScreen: screen '%s' failed to loaded.", name);
        return;
    }
    screens->Flush();
}

void MainUI_UnloadScreen(const char* name)
{
    if (MainUIFindScreen(name) != nullptr)
        UI::NewUIScreenManager::i()->UnloadScreen(name);
}

void MainUI_ActivateScreen(const char* name, bool on)
{
    UI::NewUIScreen* screen = MainUIFindScreen(name);
    if (screen == nullptr) {
        sagaTracefAux("MainUI", "MainUI_ActivateScreen: Cannot find screen '%s'", name != nullptr ? name : "");
        return;
    }
    if (on)
        UI::NewUIScreenManager::i()->ActivateScreen(screen, UI::ST_Add);
    else
        UI::NewUIScreenManager::i()->DeactivateScreen(screen);
}

void MainUI_SetEnabled(const char* screen, const char* element, bool on)
{
    if (UI::InterfaceElement* found = MainUIFindElement(screen, element))
        found->SetEnabled(on);
}

void MainUI_SetVisible(const char* screen, const char* element, bool on) { MainUI_SetEnabled(screen, element, on); }

bool MainUI_GetVisible(const char* screen, const char* element)
{
    const UI::InterfaceElement* found = MainUIFindElement(screen, element);
    return found != nullptr && found->GetEnabled();
}

void MainUI_SetItemText(const char* screen, const char* element, const char* text)
{
    auto* label = dynamic_cast<UI::NewTextLabel*>(MainUIFindElement(screen, element));
    if (label == nullptr || text == nullptr)
        return;
    wchar_t resolved[350] = {};
    if (Localizer::ConvertLocIDToLocalized(text, resolved, 350))
        label->SetText(resolved, false);
}

void MainUI_ShowElement(const char* screen, const char* element, bool on)
{
    if (UI::InterfaceElement* found = MainUIFindElement(screen, element)) {
        found->SetVisible(on);
        found->SetEnabled(on);
    }
}

bool MainUI_ElementVisible(const char* screen, const char* element)
{
    const UI::InterfaceElement* found = MainUIFindElement(screen, element);
    return found != nullptr && found->GetVisible();
}

void MainUI_FlashButton(const char* screen, const char* element, int count)
{
    auto* button = dynamic_cast<UI::NewButton*>(MainUIFindElement(screen, element));
    if (button == nullptr)
        return;
    if (button->m_flashCount == 0)
        button->m_flashTimer = 0;
    button->m_flashCount = count;
}

void MainUI_SagaEvent(const char* text)
{
    if (MainUIIsMultiplayer() || text == nullptr)
        return;
    Saga* saga = Saga::i();
    if (saga != nullptr && saga->getLuaConfig() != nullptr)
        saga->getLuaConfig()->RunString(text, false);
}

int MainUI_SelectedShips(const char* group)
{
    static const Selection none;
    const Selection& ships = MainUI::isCreated() ? MainUI::i()->selector().getSelected() : none;
    return MainUIFillGroup("MainUI_SelectedShips", group, ships);
}

int MainUI_SelectingShips(const char* group)
{
    static const Selection none;
    const Selection& ships = MainUI::isCreated() ? MainUI::i()->selector().getSelecting() : none;
    return MainUIFillGroup("MainUI_SelectingShips", group, ships);
}

void MainUI_DisableAllCommands(bool disable)
{
    if (MainUI::isCreated())
        MainScreen::EnableAllGameEvents(!disable);
}

void MainUI_DisableCommand(int event, bool disable)
{
    if (MainUI::isCreated() && MainUIEventInRange("MainUI_DisableCommand", event))
        MainScreen::EnableGameEvent(event, !disable);
}

void MainUI_PushEnabledCommandState()
{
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

const char* MainUI_CurrentSelection()
{
    static const char* const kGroup = "MainUI_CurrentSelection";
    if (!MainUI::isCreated() || universe == nullptr)
        return "";
    ENTGroup* group = universe->getENTGroupManager().addENTGroup(kGroup);
    if (group == nullptr)
        return "";
    // Added to what the group holds: a script gathers several selections this way.
    MainUIAddSquadrons(*group, MainUI::i()->selector().getSelected());
    return kGroup;
}

void MainUI_FadeTo(float time, float level, vector3 colour)
{
    if (!MainUI::isCreated())
        return;
    MainUI::i()->fadeOut(level, time);
    MainUI::i()->fadeColour(vector4(colour.x, colour.y, colour.z, 1.0f));
}

void MainUI_Enable(bool on)
{
    if (!MainUI::isCreated())
        return;
    MainUI::i()->enableMainUI(on);
    MainUI::i()->enablePanning(on);
}

void bind1(const char* keys, int value) { MainUIDebugBind("debugbind1", keys, KeyDown, value, 0); }
void bind2(const char* keys, int value1, int value2) { MainUIDebugBind("debugbind2", keys, KeyDown, value1, value2); }
void bind3(const char* keys, int value1, int value2, int) { MainUIDebugBind("debugbind3", keys, KeyDown, value1, value2); }
void bindup(const char* keys, int value) { MainUIDebugBind("debugbindup", keys, KeyUp, value, 0); }

}  // namespace LuaMainUI

#define QV_MAINUI_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaMainUI::name))

LuaGameMainUILib::LuaGameMainUILib() { LuaLibMan::AddLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib::~LuaGameMainUILib() { LuaLibMan::RemLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib& LuaGameMainUILib::instance()
{
    static LuaGameMainUILib library;
    return library;
}

bool LuaGameMainUILib::Register(LuaConfig& state)
{
    MainUIKeyNames().Acquire(state);
    m_globals.Add(state, [&state] {
        state.SetNumber("eNoTarget", LuaMainUI::eNoTarget);
        state.SetNumber("eMouseOver", LuaMainUI::eMouseOver);
        state.SetNumber("eContextMenuTarget", LuaMainUI::eContextMenuTarget);
    });
    QV_MAINUI_BIND(MainUI_UserEvent, "MainUI_UserEvent(event)");
    QV_MAINUI_BIND(MainUI_UserEventData, "MainUI_UserEventData(event, data)");
    QV_MAINUI_BIND(MainUI_UserEventData2, "MainUI_UserEventData2(event, data1, data2)");
    QV_MAINUI_BIND(MainUI_UserEventDataTarget, "MainUI_UserEventDataTarget(event, targetKind, value)");
    QV_MAINUI_BIND(MainUI_LoadScreen, "MainUI_LoadScreen(file, name)");
    QV_MAINUI_BIND(MainUI_UnloadScreen, "MainUI_UnloadScreen(name)");
    QV_MAINUI_BIND(MainUI_ActivateScreen, "MainUI_ActivateScreen(name, on)");
    QV_MAINUI_BIND(MainUI_SetEnabled, "MainUI_SetEnabled(screen, element, on)");
    QV_MAINUI_BIND(MainUI_SetVisible, "MainUI_SetVisible(screen, element, on)");
    QV_MAINUI_BIND(MainUI_GetVisible, "MainUI_GetVisible(screen, element)");
    QV_MAINUI_BIND(MainUI_SetItemText, "MainUI_SetItemText(screen, element, text)");
    QV_MAINUI_BIND(MainUI_ShowElement, "MainUI_ShowElement(screen, element, on)");
    QV_MAINUI_BIND(MainUI_ElementVisible, "MainUI_ElementVisible(screen, element)");
    QV_MAINUI_BIND(MainUI_FlashButton, "MainUI_FlashButton(screen, element, count)");
    QV_MAINUI_BIND(MainUI_SagaEvent, "MainUI_SagaEvent(text)");
    QV_MAINUI_BIND(MainUI_SelectedShips, "MainUI_SelectedShips(group)");
    QV_MAINUI_BIND(MainUI_SelectingShips, "MainUI_SelectingShips(group)");
    return true;
}

void LuaGameMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
    MainUIKeyNames().Release(state);
}

LuaAppMainUILib::LuaAppMainUILib() { LuaLibMan::AddLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib::~LuaAppMainUILib() { LuaLibMan::RemLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib& LuaAppMainUILib::instance()
{
    static LuaAppMainUILib library;
    return library;
}

bool LuaAppMainUILib::Register(LuaConfig& state)
{
    MainUIKeyNames().Acquire(state);
    QV_MAINUI_BIND(MainUI_DisableAllCommands, "MainUI_DisableAllCommands(disable)");
    QV_MAINUI_BIND(MainUI_DisableCommand, "MainUI_DisableCommand(event, disable)");
    QV_MAINUI_BIND(MainUI_PushEnabledCommandState, "MainUI_PushEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopEnabledCommandState, "MainUI_PopEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopAllEnabledCommandStates, "MainUI_PopAllEnabledCommandStates()");
    QV_MAINUI_BIND(MainUI_CurrentSelection, "MainUI_CurrentSelection()");
    QV_MAINUI_BIND(MainUI_FadeTo, "MainUI_FadeTo(time, level, {r, g, b})");
    QV_MAINUI_BIND(MainUI_Enable, "MainUI_Enable(on)");
    QV_MAINUI_BIND(bind1, "bind1(keys, value)");
    QV_MAINUI_BIND(bind2, "bind2(keys, value1, value2)");
    QV_MAINUI_BIND(bind3, "bind3(keys, value1, value2, value3)");
    QV_MAINUI_BIND(bindup, "bindup(keys, value)");
    return true;
}

void LuaAppMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    MainUIKeyNames().Release(state);
}

#undef QV_MAINUI_BIND
