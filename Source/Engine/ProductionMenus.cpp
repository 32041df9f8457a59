/*
 * Small helpers that read or adjust interface elements, screens, the camera and selections on
 * behalf of the production menus. They hold no state of their own, and most accept a missing
 * element by doing nothing.
 */
#include "Source/Engine/ProductionMenus.h"

#include <algorithm>
#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/ProductionMenusSeams.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScrollBar.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// A reference the localizer cannot convert is used as plain text. Both results pass through
// GetFixedWideFormat, but `fallback` is returned untouched, so it must already suit this run-time.
std::wstring LocalisedMenuFormat(LuaConfig& config, const char* key, const std::wstring& fallback)
{
    std::string reference;
    if (!config.GetString(key, reference))
        return fallback;
    wchar_t buffer[256] = {};
    if (Localizer::ConvertLocIDToLocalized(reference.c_str(), buffer, 256))
        return VRK::Game::GetFixedWideFormat(buffer);
    return VRK::Game::GetFixedWideFormat(Localizer::String2LocString(reference.c_str()));
}

void ShowFacilityName(NewTextLabel* label, const InterfaceElement* button)
{
    if (label == nullptr || button == nullptr)
        return;
    // Tip and key are copied as well as the text, so the label answers like the button it names.
    label->SetHelpTip(button->GetHelpTip().c_str());
    production_seams::CopyHotKey(label, button);
    wchar_t text[256] = {};
    if (InterfaceElement::ms_keybinder != nullptr)
        InterfaceElement::ms_keybinder(production_seams::HotKeyOf(button), button->GetHelpTip().c_str(), text, 255);
    else
        std::swprintf(text, 256, L"%ls", button->GetHelpTip().c_str());
    label->SetText(text, false);
}

bool TakeShowAllClick(NewButton* button, InterfaceElement* facilityGroup)
{
    // The click has already toggled the button when this runs, so not pressed means the click
    // released it.
    if (button == nullptr)
        return false;
    if (!button->IsPressed()) {
        button->SetPressed(true);
        return false;
    }
    if (facilityGroup != nullptr)
        facilityGroup->UnselectAllRadioItems();
    return true;
}

// Each call connects the handlers to the track again, and a list without a scroll bar or track is
// left alone.
void KeepCameraStillWhileScrolling(NewListBox* list)
{
    NewScrollBar* bar = list != nullptr ? list->ScrollBar() : nullptr;
    InterfaceElement* track = bar != nullptr ? bar->TrackButton() : nullptr;
    if (track == nullptr)
        return;
    production_seams::ConnectScrollTrack(track);
}

// A name that finds no screen changes nothing.
void ToggleScreenNamed(const char* name)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    NewUIScreen* screen = screens != nullptr ? screens->FindScreen(name, false) : nullptr;
    if (screen == nullptr)
        return;
    if (screen->IsActive())
        screens->DeactivateScreen(screen);
    else
        screens->ActivateScreen(screen, ST_Add);
}

void FocusCameraOnShip(Ship* ship, bool keepIfSame, bool resetDistance)
{
    if (ship == nullptr || g_pCameraCommand == nullptr)
        return;
    Selection focus;
    focus.push_back(ship);
    g_pCameraCommand->focus(focus, keepIfSame, resetDistance, true);
}

// One ship among two other objects gives that ship, while two ships give null. The cast also
// passes over null entries.
Ship* OnlySelectedShip(const Selection& selection)
{
    Ship* only = nullptr;
    uint32_t ships = 0;
    for (uint32_t i = 0; i < selection.count(); ++i)
        if (auto* ship = dynamic_cast<Ship*>(selection[i])) {
            ++ships;
            only = ship;
        }
    return ships == 1 ? only : nullptr;
}

}  // namespace UI
