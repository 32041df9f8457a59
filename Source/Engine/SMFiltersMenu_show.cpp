// The sensors legend's showing and hiding as the sensors view asks, and the key handler's and
// the taskbar's way to find it. Both editions compile this.
#include "Source/Engine/SMFiltersMenu.h"

#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace {

SMFiltersMenu* FindSensorsLegend()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<SMFiltersMenu*>(screens->FindScreen("SMFiltersMenu", false)) : nullptr;
}

}  // namespace

// The legend is loaded inactive with the game's screens: the sensors view's far view brings it up
// and its near view takes it down again, or the player would never see it.
void SMFiltersMenu::Show()
{
    s_shown = true;
    ++s_shows;
    if (SMFiltersMenu* legend = FindSensorsLegend()) {
        legend->m_shown = true;
        if (!legend->IsActive())
            NewUIScreenManager::i()->ActivateScreen(legend, ST_Add);
    }
}

void SMFiltersMenu::Hide()
{
    s_shown = false;
    ++s_hides;
    if (SMFiltersMenu* legend = FindSensorsLegend()) {
        legend->m_shown = false;
        if (legend->IsActive())
            NewUIScreenManager::i()->DeactivateScreen(legend);
    }
}

SMFiltersMenu* SMFiltersMenu::Toggle() { return FindSensorsLegend(); }

SMFiltersMenu* SMFiltersMenu::TaskbarToggle(bool) { return FindSensorsLegend(); }

}  // namespace UI
