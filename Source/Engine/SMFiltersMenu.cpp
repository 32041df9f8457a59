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

uint8_t LegendByte(float channel)
{
    const float scaled = channel * 255.99f;
    return static_cast<uint8_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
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

void SMFiltersMenu::OnPostLoad()
{
    m_filterList = FindNamedElement("filterList");
    m_filterItem = FindNamedElement("filterItem");
    if (m_filterList == nullptr || m_filterItem == nullptr)
        return;
    struct Row {
        const vector4* colour;
        int32_t stringId;
    };
    const Row rows[6] = {{&SensorsManager::DotInfo::friendlyPixelColour, 2831},
                         {&SensorsManager::DotInfo::alliedPixelColour, 2832},
                         {&SensorsManager::DotInfo::enemyPixelColour, 2833},
                         {&SensorsManager::DotInfo::neutralPixelColour, 2834},
                         {&SensorsManager::DotInfo::missilePixelColour, 2835},
                         {&SensorsManager::DotInfo::miscPixelColour, 2836}};
    for (const Row& row : rows) {
        InterfaceElement* item = m_filterItem->clone();
        item->SetVisible(true);
        if (InterfaceElement* block = item->FindNamedElement("colorBlock"))
            block->m_backgroundColor =
                Color_4b{LegendByte(row.colour->x), LegendByte(row.colour->y), LegendByte(row.colour->z), 255};
        if (auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement("filterLabel")))
            label->SetText(Localizer::GetString(row.stringId).c_str(), true);
        m_filterList->AddChildR(item);
    }
}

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
