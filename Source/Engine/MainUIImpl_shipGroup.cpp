// What a clicked or boxed ship brings into the selection (its squadron's lead when near), what a
// pick that selects takes, and the selection's announcements as game events. Display state of
// this machine only.
#include "Source/Engine/Ent.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

// Adds a ship's squadron lead in its place, so the clicked ship itself is never appended unless it
// is the lead; a non-ship goes in as it is.
void MainUIImpl::appendShipGroup(Ent* ent, Selection& out) const
{
    if (ent == nullptr || ent->isDead() || ent->isZombie())
        return;
    Ship* ship = MainUISel::SelAsShip(ent);
    if (ship == nullptr) {
        out.push_back(ent);
        return;
    }
    Squadron* squadron = ship->getSquadron();
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    // A ship with no squadron, or whose squadron has no lead, adds nothing.
    if (lead == nullptr)
        return;
    const float reach = muiTwkMaxDistanceForGroupSelection;
    // Squared lengths avoid a root, and the bound is strict: with a reach of 100, a lead offset by
    // 60 and 80 gives 10000 < 10000 and is left out.
    if ((lead->getPosition() - ship->getPosition()).lengthSquared() < reach * reach)
        out.push_back(lead);
}

bool MainUIImpl::gatherPicked(const Selection& picked, Selection& chosen, Selection::Predicate own) const
{
    // Stays true when no ship was picked, so selectPicked treats waypoints or subsystems alone as
    // own.
    bool allOwn = true;
    for (Ent* ent : picked) {
        switch (ent->getEntType()) {
        case EntType::Waypoint:
            if (m_waypointMode && selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::SubSystem:
            if (selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::Ship:
            appendShipGroup(ent, chosen);
            // Tests the picked ship, not its lead, so a foreign ship too far from its lead to add
            // anything still makes the result false.
            allOwn = allOwn && own(ent);
            break;
        default:
            break;
        }
    }
    return allOwn;
}

void MainUIImpl::publishShipsSelected()
{
    if (m_selector.getSelected().empty() || GameEventSys::Instance() == nullptr)
        return;
    // The event points at the selector's live list, so callers change the selection first.
    GameEventSys::Instance()->PublishEvent(NDGameEvent_ShipsSelected(getCurrentPlayer(), &m_selector.getSelected()));
}

void MainUIImpl::publishSubSystemSelected()
{
    if (m_selector.getSelected().empty() || GameEventSys::Instance() == nullptr)
        return;
    GameEventSys::Instance()->PublishEvent(NDGameEvent_SubSystemSelected(getCurrentPlayer(), &m_selector.getSelected()));
}
