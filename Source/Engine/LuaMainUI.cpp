/*
 * Carries out what scripts ask of the interface: finding screens and elements by name, changing
 * their state, raising an event with a target's id, copying ship selections into groups, fading
 * and enabling. Screen functions go through two lookup helpers that turn a missing piece into a
 * null pointer, so a wrong name changes nothing or gives false. Selection functions go through a
 * shared routine that turns ships into squadrons. The lasting state lives in the screen manager,
 * the universe's groups and the main interface, whose existence is tested before it is used.
 */
#include "Source/Engine/LuaMainUI.h"

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaMainUI_parts.h"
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

UI::NewUIScreen* MainUIFindScreen(const char* name)
{
    // A missing manager, a null name and an unknown name all come out as null, so callers have one
    // test to make.
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && name != nullptr ? screens->FindScreen(name, false) : nullptr;
}

UI::InterfaceElement* MainUIFindElement(const char* screen, const char* element)
{
    UI::NewUIScreen* found = MainUIFindScreen(screen);
    return found != nullptr && element != nullptr ? found->FindNamedElement(element) : nullptr;
}

// The multiplayer format alone is not enough: the game must also have started.
bool MainUIIsMultiplayer() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER && GameSettings::Started(); }

// Adds the squadron of each ship of the list to the group once.
void MainUIAddSquadrons(ENTGroup& group, const Selection& ships)
{
    for (uint32_t i = 0; i < ships.count(); ++i) {
        // Entries that are null or not ships are skipped, and so are ships without a squadron. The
        // group is searched anew for each ship, so two ships of one squadron and one of another
        // add two entries, not three.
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
    // Cleared before adding, so the group mirrors the present selection. An empty selection leaves
    // an empty group and gives 0, the same result as an unknown group but without the trace.
    target->getSquadrons().clear();
    MainUIAddSquadrons(*target, ships);
    return target->getSquadrons().empty() ? 0 : 1;
}

}  // namespace

namespace LuaMainUI {

bool TargetOf(int32_t kind, uint32_t& id)
{
    // The id is written only when the result is true; eNoTarget takes the default branch.
    switch (kind) {
    case eContextMenuTarget:
        id = UI::RightClickRadialMenu::ms_target;
        return true;
    case eMouseOver: {
        if (!MainUI::isCreated())
            return false;
        // With several objects under the mouse only the first counts, and a null first entry means
        // no target.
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

void MainUI_UserEventDataTarget(int event, int kind, int value)
{
    uint32_t id = 0;
    // The range test runs first, so a bad event number is traced even when the kind names no
    // target either.
    if (!MainUIEventInRange("MainUI_UserEventDataTarget", event) || !TargetOf(kind, id))
        return;
    MainScreen::MainRegionUserEvent(event, static_cast<int32_t>(id), value);
}

void MainUI_LoadScreen(const char* file, const char* name)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    // A screen already known by this name is left as it is, which makes repeated calls harmless.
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
    // A found screen also proves that the manager exists, so it is used here without a test of its
    // own.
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
    // The cast gives null both for a missing element and for one that is not a text label.
    auto* label = dynamic_cast<UI::NewTextLabel*>(MainUIFindElement(screen, element));
    if (label == nullptr || text == nullptr)
        return;
    // The size passed to the conversion must match this buffer, counted in wide characters. When
    // the conversion fails the label keeps its old text.
    wchar_t resolved[350] = {};
    if (Localizer::ConvertLocIDToLocalized(text, resolved, 350))
        label->SetText(resolved, false);
}

void MainUI_ShowElement(const char* screen, const char* element, bool on)
{
    if (UI::InterfaceElement* found = MainUIFindElement(screen, element)) {
        // Both flags move together here, whereas MainUI_SetEnabled leaves visibility untouched.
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
    // The timer restarts only when no flashes are pending. Raising the count from 3 to 5 during a
    // flash keeps the running timer, and a count of 0 leaves none pending.
    if (button->m_flashCount == 0)
        button->m_flashTimer = 0;
    button->m_flashCount = count;
}

void MainUI_SagaEvent(const char* text)
{
    // Script text is run only outside a started multiplayer game.
    if (MainUIIsMultiplayer() || text == nullptr)
        return;
    Saga* saga = Saga::i();
    if (saga != nullptr && saga->getLuaConfig() != nullptr)
        saga->getLuaConfig()->RunString(text, false);
}

int MainUI_SelectedShips(const char* group)
{
    // Used when there is no main interface: the group is then emptied and 0 returned, instead of
    // keeping its earlier ships.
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

const char* MainUI_CurrentSelection()
{
    // The static text serves as both group name and result, so the returned pointer stays valid
    // after the call.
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
    // The script gives time before level, but fadeOut takes the level first.
    MainUI::i()->fadeOut(level, time);
    // Scripts give three colour components; the fourth is fixed at 1.
    MainUI::i()->fadeColour(vector4(colour.x, colour.y, colour.z, 1.0f));
}

void MainUI_Enable(bool on)
{
    if (!MainUI::isCreated())
        return;
    MainUI::i()->enableMainUI(on);
    MainUI::i()->enablePanning(on);
}

}  // namespace LuaMainUI

