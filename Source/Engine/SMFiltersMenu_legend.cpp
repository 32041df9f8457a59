// The sensors legend's rows, built once after its screen loads: a copy of the row template per kind
// of dot with the sensors view's colour and the kind's name. Both editions compile this.
#include <cstdint>

#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

uint8_t LegendByte(float channel)
{
    const float scaled = channel * 255.99f;
    return static_cast<uint8_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
}

}  // namespace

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

}  // namespace UI
