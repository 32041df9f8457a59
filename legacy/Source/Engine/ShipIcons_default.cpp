// The icon the legacy menus show where no ship type applies: the default entry's large icon, or
// its small one when it has no large icon.
#include "Source/Engine/ShipIcons.h"

namespace UI {

std::shared_ptr<Graphic> ShipIcons::GetDefaultShipIcon()
{
    return m_default.largeIcon != nullptr ? m_default.largeIcon : m_default.smallIcon;
}

}  // namespace UI
