// What the orders from the selection ask of this edition's neighbours: the move to an object in
// the send function's order of its vectors, the order feedback's registration of the ordered
// ships, and whether a ship is held by a salvage-capture craft (such a ship takes no dock order).
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Ship.h"

namespace MainUIIssue {

// A move to stand `offset` from the target, facing on from `origin` (the send function's own
// order of the two vectors).
inline void IssueMoveToEnt(const SquadronList& squadrons, const EntID& target, const vector3& offset,
                           const vector3& origin, uint32_t player, bool split)
{
    sendMoveToEntOrder(squadrons, target, offset, origin, player, split);
}

inline void IssueFeedback(const Selection& ships) { OrderFeedbackManager::registerRecentlyOrderedShips(ships); }

inline bool IssueHeldBySalCap(const Ent* ent)
{
    const Ship* ship = ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<const Ship*>(ent) : nullptr;
    return ship != nullptr && ship->getHoldingSalCapShip() != nullptr;
}

}  // namespace MainUIIssue
