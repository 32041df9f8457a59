#include "Source/Engine/SMFiltersMenu.h"

#include <cwchar>

#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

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

void ResourceMenu::OnPostLoad() { m_label = FindNamedElement("lblResourceUnits"); }

void ResourceMenu::Update(unsigned int ms)
{
    if (m_label != nullptr) {
        const Player* player = universe != nullptr && GameSettings::Started()
                                   ? universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex())
                                   : nullptr;
        int32_t value = player != nullptr ? player->getNumResourceUnits() : 0;
        if (value < 0)
            value = 0;
        // Written only on change: until the count first moves the screen file's text stands.
        if (value != m_lastValue) {
            m_lastValue = value;
            wchar_t text[16];
            swprintf(text, 16, L"%d", value);
            if (auto* label = dynamic_cast<NewTextLabel*>(m_label))
                label->SetText(text, true);
        }
    }
    NewUIScreen::Update(ms);
}

}  // namespace UI
