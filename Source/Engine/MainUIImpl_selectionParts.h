// The small answers the interface engine's selection and click handling share: the selection
// flags of scratch lists, an object as a ship, the local player's objects, and a camera focus on
// the focusable members of a set.
#pragma once

#include <cstdint>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace MainUISel {

constexpr uint32_t kSelUnwatched = 1u << SF_Unwatched;

inline Ship* SelAsShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

inline const Player* SelLocalPlayer()
{
    return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer())) : nullptr;
}

// A ship or subsystem of the local player.
inline bool SelIsLocalPlayers(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Ship* ship = nullptr;
    if (ent->getEntType() == EntType::Ship)
        ship = static_cast<const Ship*>(ent);
    else if (ent->getEntType() == EntType::SubSystem)
        ship = static_cast<const SubSystem*>(ent)->getShip();
    const Player* local = SelLocalPlayer();
    return ship != nullptr && local != nullptr && ship->getPlayerOwner() == local;
}

inline bool SelIsShip(const Ent* ent) { return ent->getEntType() == EntType::Ship; }

inline void SelFocusOn(const Selection& set)
{
    Selection focusable(kSelUnwatched);
    set.getElements(selIsEntFocusable, focusable);
    if (!focusable.empty() && g_pCameraCommand != nullptr)
        g_pCameraCommand->focus(focusable, true, false, true);
}

}  // namespace MainUISel
