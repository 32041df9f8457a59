// The order menu's members both editions share: its destructor and its order items
// (RightClickMenu_orders.h).
#include "Source/Engine/RightClickMenu_orders.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace RightClickOrders {

void MenuCommand(unsigned id, int first, int second, int third)
{
    if (MainUI::isCreated())
        MainUI::i()->uiCommand(id, first, second, third);
}

uint32_t MenuLocalPlayer()
{
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

// The menu is looked up again at each call, so an item reads the id the menu holds at the moment
// the item is chosen. No screen manager, no such screen or a screen of another class all give 0.
int MenuTarget()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* menu = screens != nullptr ? dynamic_cast<RightClickMenu*>(screens->FindScreen("RightClickMenu", true)) : nullptr;
    return menu != nullptr ? static_cast<int>(menu->m_targetId) : 0;
}

}  // namespace RightClickOrders

using namespace RightClickOrders;

RightClickMenu::~RightClickMenu()
{
    m_buildStack.clear();
    m_subMenus.clear();
}

// Items that act on an object pass MenuTarget() and 1; the others here pass zeros, apart from the
// special attack. With nothing under the mouse the id goes out as 0 and the command is still sent,
// as no handler checks it.
void RightClickMenu::Menu_Move(InterfaceElement*, int, int, unsigned int) { MenuCommand(8, 0, 0, 0); }
void RightClickMenu::Menu_Attack(InterfaceElement*, int, int, unsigned int) { MenuCommand(7, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Guard(InterfaceElement*, int, int, unsigned int) { MenuCommand(15, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Dock(InterfaceElement*, int, int, unsigned int) { MenuCommand(14, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Waypoint(InterfaceElement*, int, int, unsigned int) { MenuCommand(41, 0, 0, 0); }
void RightClickMenu::Menu_Stop(InterfaceElement*, int, int, unsigned int) { MenuCommand(9, 0, 0, 0); }
void RightClickMenu::Menu_Retire(InterfaceElement*, int, int, unsigned int) { MenuCommand(31, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Harvest(InterfaceElement*, int, int, unsigned int) { MenuCommand(17, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Repair(InterfaceElement*, int, int, unsigned int) { MenuCommand(27, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_DefenseField(InterfaceElement*, int, int, unsigned int) { MenuCommand(35, 0, 0, 0); }
void RightClickMenu::Menu_Cloak(InterfaceElement*, int, int, unsigned int) { MenuCommand(36, 0, 0, 0); }
void RightClickMenu::Menu_Capture(InterfaceElement*, int, int, unsigned int) { MenuCommand(37, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_SensorPing(InterfaceElement*, int, int, unsigned int) { MenuCommand(38, 0, 0, 0); }
void RightClickMenu::Menu_Mines(InterfaceElement*, int, int, unsigned int) { MenuCommand(32, 0, 0, 0); }
void RightClickMenu::Menu_SpecialAttack(InterfaceElement* button, int, int, unsigned int)
{
    // The row's m_customData counts from 0 and the command's argument from 1, so a row holding 2
    // sends 3. Without a button 1 is sent, the same as for the first row.
    MenuCommand(28, MenuTarget(), button != nullptr ? static_cast<int>(static_cast<int64_t>(button->m_customData)) + 1 : 1, 0);
}
void RightClickMenu::Menu_Scuttle(InterfaceElement*, int, int, unsigned int) { MenuCommand(40, 0, 0, 0); }
void RightClickMenu::Menu_Focus(InterfaceElement*, int, int, unsigned int) { MenuCommand(4, 0, 0, 0); }

// Tactics go out as an order to squadrons and not through uiCommand. The selection is first turned
// into a squadron list, and an empty list sends nothing. The main interface is checked at the top
// because the selection is read from it.
void RightClickMenu::SendTactics(uint32_t value)
{
    if (!MainUI::isCreated())
        return;
    SquadronList list;
    list.convert(MainUI::i()->selector().getSelected());
    if (!list.empty())
        sendSetTactics(list, value, MenuLocalPlayer());
}

// The three items differ only in the tactics word, 0, 1 or 2, which sendSetTactics gets unchanged.
void RightClickMenu::Menu_Aggressive(InterfaceElement*, int, int, unsigned int) { SendTactics(0); }
void RightClickMenu::Menu_Defensive(InterfaceElement*, int, int, unsigned int) { SendTactics(1); }
void RightClickMenu::Menu_Passive(InterfaceElement*, int, int, unsigned int) { SendTactics(2); }

void RightClickMenu::CloseMenu(InterfaceElement* element, int, int, unsigned int)
{
    // Choosing a disabled item leaves the menu open. A null element counts as no item at all and
    // closes it.
    if (element != nullptr && !element->GetEnabled())
        return;
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen("RightClickMenu");
}

}  // namespace UI
