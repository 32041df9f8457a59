/*
 * Shows the local player's resource units in a label: OnPostLoad finds the label by name and
 * Update rewrites it when the count changes, taking a missing player or a negative amount as 0.
 */
#include "Source/Engine/SMFiltersMenu.h"

#include <cwchar>

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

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
            // The longest value, 2147483647, needs 10 characters and the terminator, which fits in
            // 16; the clamp above rules out a minus sign.
            swprintf(text, 16, L"%d", value);
            if (auto* label = dynamic_cast<NewTextLabel*>(m_label))
                label->SetText(text, true);
        }
    }
    NewUIScreen::Update(ms);
}

}  // namespace UI
