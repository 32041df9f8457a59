// The build queue panel's members both editions share: its construction, the squadron observer and
// the buttons' handlers whose orders are the same in both.
#include "Source/Engine/BuildQueueMenu.h"

#include "Source/Engine/BuildQueueMenuParts.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace build_queue_menu {

// Without a slot of its own (-1) the process plays the first player, as the other menus do: never a
// player index of 0xFFFFFFFF in the rows or the orders.
uint32_t LocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

Player* QueueMenuPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// A live ship named by an element's custom data.
Ship* QueueMenuShipOf(const InterfaceElement* element)
{
    if (element == nullptr)
        return nullptr;
    Ent* ent = EntID(static_cast<uint32_t>(element->m_customData)).getEntPtr();
    auto* ship = dynamic_cast<Ship*>(ent);
    return ship != nullptr && !ship->isDead() ? ship : nullptr;
}

}  // namespace build_queue_menu

BuildQueueMenu::BuildQueueMenu(const char* name) : NewUIScreen(name) { ms_screen = this; }

void BuildQueueMenu::Notify_Insertion(Squadron*) { m_rebuildRows = true; }

void BuildQueueMenu::Notify_Removal(Squadron*) { m_rebuildRows = true; }

void BuildQueueMenu::OnSelectResearch(InterfaceElement*, int, int, unsigned int)
{
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        if (NewUIScreen* menu = screens->FindScreen("NewResearchMenu", false))
            if (!menu->IsActive())
                screens->ActivateScreen(menu, ST_Add);
}

void BuildQueueMenu::OnPauseResearch(InterfaceElement*, int, int, unsigned int)
{
    if (build_queue_menu::FirstActiveResearch(build_queue_menu::QueueMenuPlayer()) != nullptr)
        sendPauseResearchOrder(build_queue_menu::LocalPlayer());
}

void BuildQueueMenu::OnCancelResearch(InterfaceElement*, int, int, unsigned int)
{
    if (const ResearchData* research = build_queue_menu::FirstActiveResearch(build_queue_menu::QueueMenuPlayer()))
        sendCancelResearchOrder(static_cast<uint32_t>(research->m_researchId), build_queue_menu::LocalPlayer());
}

}  // namespace UI
