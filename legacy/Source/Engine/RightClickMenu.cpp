// The legacy order menu's handlers the taskbar's tactics and strike-group screens reach, until
// this edition has its order menu: each tells that it was clicked and gives no order.
#include "Source/Engine/RightClickMenu.h"

#include "Source/Engine/StandIn.h"

namespace UI {

// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Aggressive(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Aggressive"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Defensive(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Defensive"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Passive(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Passive"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Strike1(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Strike1"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Strike2(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Strike2"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_Strike3(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_Strike3"); }
// stand-in: qv_commandui_prevel
void RightClickMenu::Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int) { StandIn::record("RightClickMenu::Menu_StrikeLeave"); }

}  // namespace UI
