// The icon table of this edition until it reads its icon files: no table is made, so the menus show
// no type icons; what they call answers with no icon.
#include "Source/Engine/ShipIcons.h"

#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/Graphic.h"

namespace UI {

ShipIcons* ShipIcons::ms_shipIcons = nullptr;

// stand-in: qv_commandui_prevel
std::shared_ptr<Graphic> ShipIcons::GetShipIcon(uint32_t id)
{
    StandIn::record("UI::ShipIcons::GetShipIcon", id);
    return nullptr;
}

// stand-in: qv_commandui_prevel
std::shared_ptr<Graphic> ShipIcons::GetShipSmallIcon(uint32_t id)
{
    StandIn::record("UI::ShipIcons::GetShipSmallIcon", id);
    return nullptr;
}

}  // namespace UI
