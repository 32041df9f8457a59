// The selector's list operations of the legacy edition: the selection takes objects one by one (no
// batches here), a ship swept by a band box brings every member of its squadron, and a screen that
// took the mouse this input pass keeps it from the world.
#include "Source/Engine/Selector.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Selector_helpers.h"
#include "Source/UserInterface/NewUIScreenManager.h"

// Whether an interface screen took the mouse this input pass: the screen manager marks its input
// handled when a screen (or a captured or top-level element) takes a mouse event and clears the
// mark as each pass starts. Without a screen manager the world has the mouse.
bool (*Selector::s_pointerBlocked)() = [] {
    const UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    return screens != nullptr && screens->InputHandled();
};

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
