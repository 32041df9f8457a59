// The small steps every order from the selection is made of: the ships able (or not) to do a
// thing, the members a predicate keeps, the squadron list, the strike-group flag, the order
// feedback, and the standard form of filter, send and feedback.
#pragma once

#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_issueSeams.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace MainUIIssue {

constexpr uint32_t kIssueUnwatched = 1u << SF_Unwatched;

inline Selection IssueAble(const Selection& ships, int32_t ability)
{
    Selection out(kIssueUnwatched);
    ships.getElementsParam(selShipIsCurrentlyAble, &ability, out);
    return out;
}

inline Selection IssueNotAble(const Selection& ships, int32_t ability)
{
    Selection out(kIssueUnwatched);
    ships.getElementsNotParam(selShipIsCurrentlyAble, &ability, out);
    return out;
}

inline Selection IssueWhere(const Selection& set, Selection::Predicate keep)
{
    Selection out(kIssueUnwatched);
    set.getElements(keep, out);
    return out;
}

inline Selection IssueOne(Ent* ent)
{
    Selection out(kIssueUnwatched);
    if (ent != nullptr)
        out.push_back(ent);
    return out;
}

inline SquadronList IssueSquadrons(const Selection& ships)
{
    SquadronList list;
    list.convert(ships);
    return list;
}

inline bool IssueAllOfAGroup(const Selection& set) { return StrikeGroup::isSelectionAllOfAStrikeGroup(set); }
inline bool IssueSplit(const Selection& set) { return !IssueAllOfAGroup(set); }


inline EntID IssueIdOf(const Ent* ent) { return ent != nullptr ? ent->getEntID() : EntID(); }

inline Ship* IssueAsShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// The standard form: the able members; nothing when none is; the order for their squadrons when
// there are any; the feedback of `feedbackOf` (the able members unless the order says otherwise),
// also when no squadron could be ordered.
template <class Send>
inline void IssueStandard(const Selection& ships, int32_t ability, Send send, bool feedbackOfAll = false)
{
    const Selection able = IssueAble(ships, ability);
    if (able.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(able);
    if (!squadrons.empty())
        send(squadrons, able);
    IssueFeedback(feedbackOfAll ? ships : able);
}

// The object's size for a ship-relative move: its bounding radius.
inline float IssueSizeOf(const Ent* ent) { return ent != nullptr ? ent->GetAOESphere().Radius : 0.0f; }

// Whether the current player may jump (a mission script can forbid it).
inline bool IssueMayJump(const MainUIImpl& ui)
{
    const Player* player = ui.getCurrentPlayer();
    if (player == nullptr && universe != nullptr)
        player = universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer()));
    return player != nullptr && player->m_hyperspacing;
}

}  // namespace MainUIIssue
