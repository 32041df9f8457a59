// The squadron's overlay rectangle emptied for the next frame (minimum above maximum) and grown by
// its ships' screen rectangles: both editions' squadrons keep it alike.
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronOverlayRectangle.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"

void Squadron::clearRectangle()
{
    m_rectangle[0] = m_rectangle[1] = 1.7014117e38f;
    m_rectangle[2] = m_rectangle[3] = -3.4028235e38f;
}

void GrowSquadronRectangle(float (&rectangle)[4], const Ship* ship)
{
    const SimHooks::Interface& hooks = SimHooks::interface();
    if (ship == nullptr || ship->isLocalFlagSet(Ent::LF_OutOfView) || hooks.shipScreenRect == nullptr)
        return;
    float rect[4];
    if (!hooks.shipScreenRect(ship, rect))
        return;
    rectangle[0] = std::min(rectangle[0], rect[0]);
    rectangle[1] = std::min(rectangle[1], rect[1]);
    rectangle[2] = std::max(rectangle[2], rect[2]);
    rectangle[3] = std::max(rectangle[3], rect[3]);
}
