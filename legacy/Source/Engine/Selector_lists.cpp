// The selector's list operations of the legacy edition: the selection takes objects one by one (no
// batches here), a ship swept by a band box brings every member of its squadron, and no interface
// screen reports holding the mouse yet.
#include "Source/Engine/Selector.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Selector_helpers.h"

// Whether a screen handled a mouse event this input pass; the legacy screens do not say yet, so
// the world always has the mouse.
// stand-in: qv_uitoolkit_prevel
bool (*Selector::s_pointerBlocked)() = [] { return false; };

void Selector::addToSelected(Ent* ent, bool)
{
    if (ent != nullptr) {
        ent->setSelected(true);
        addToList(SL_Selected, ent);
    }
}

// Nothing widens a selection by batches here.
void Selector::addAllOfBatchs(Selection&) {}

void Selector::addToSelecting(Squadron* squadron)
{
    const Selection members(1u << SF_Unwatched, squadron != nullptr ? squadron->getShipSelection() : Selection());
    for (Ent* member : members) {
        if (member != nullptr && !getSelecting().has(member)) {
            member->setSelecting(true);
            addToList(SL_Selecting, member);
        }
    }
}

void Selector::addToSelecting(Ent* ent)
{
    Squadron* squadron = SelectorParts::ShipOf(ent) != nullptr ? Squadron::ofShip(ent) : nullptr;
    if (squadron != nullptr) {
        addToSelecting(squadron);
    } else if (ent != nullptr) {
        ent->setSelecting(true);
        addToList(SL_Selecting, ent);
    }
}
