// What the orders from the selection ask of this edition's neighbours: the move to an object in
// the send function's order of its vectors, the order feedback's registration of the ordered ships
// (through its instance; none before the game's start-up made it), and whether a ship is held by a
// salvage-capture craft, which this edition has not.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"

namespace MainUIIssue {

// A move to stand `offset` from the target, facing on from `origin` (the send function's own
// order of the two vectors).
inline void IssueMoveToEnt(const SquadronList& squadrons, const EntID& target, const vector3& offset,
                           const vector3& origin, uint32_t player, bool split)
{
    sendMoveToEntOrder(squadrons, target, origin, offset, player, split);
}

inline void IssueFeedback(const Selection& ships)
{
    if (OrderFeedbackManager* feedback = OrderFeedbackManager::i())
        feedback->registerRecentlyOrderedShips(ships);
}

inline bool IssueHeldBySalCap(const Ent*) { return false; }

}  // namespace MainUIIssue
