// The selector's list operations in the legacy edition: a ship swept by a band box brings every
// member of its squadron, the selected list takes objects one by one (no batches here), and the
// mouse-over list is kept empty while an interface screen holds the mouse.
#include "Source/Engine/Selector.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/Selector_helpers.h"

namespace {

// Whether a screen handled a mouse event this input pass: the legacy screens do not report it
// yet, so the world always has the mouse.
// stand-in: qv_uitoolkit_prevel
bool DefaultPointerBlocked() { return false; }

const Player* PickerPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

}  // namespace

bool (*Selector::s_pointerBlocked)() = DefaultPointerBlocked;

void Selector::addToSelected(Ent* ent, bool)
{
    if (ent == nullptr)
        return;
    ent->setSelected(true);
    addToList(SL_Selected, ent);
}

void Selector::addToSelected(Squadron* squadron)
{
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead != nullptr)
        addToSelected(lead, true);
}

void Selector::addToSelected(const Selection& selection, bool noBatch)
{
    // The selection may be one of the lists this adds to: walk a copy.
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        addToSelected(members[i], noBatch);
}

void Selector::removeFromSelected(Ent* ent)
{
    if (ent == nullptr)
        return;
    removeFromList(SL_Selected, ent);
    ent->setSelected(false);
}

void Selector::removeFromSelected(Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        removeFromSelected(members[i]);
}

// The legacy edition has no batches: nothing widens a selection.
void Selector::addAllOfBatchs(Selection&) {}

void Selector::moveToSelected(const Selection& selection, Ent* first)
{
    const Selection members(1u << SF_Unwatched, selection);
    clearSelected();
    clearSelectedUncontrollable();
    if (first != nullptr) {
        addToSelected(first, true);
        for (uint32_t i = 0; i < members.size(); ++i)
            if (members[i] != first)
                addToSelected(members[i], true);
    } else {
        addToSelected(members, true);
    }
}

void Selector::moveToSelected(Ent* ent)
{
    if (ent == nullptr)
        return;
    clearSelected();
    clearSelectedUncontrollable();
    addToSelected(ent, true);
}

void Selector::addToSelectedUncontrollable(Ent* ent)
{
    if (ent == nullptr)
        return;
    ent->setSelected(true);
    addToList(SL_SelectedUncontrollable, ent);
}

void Selector::addToSelectedUncontrollable(const Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        addToSelectedUncontrollable(members[i]);
}

void Selector::moveToSelectedUncontrollable(const Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    clearSelected();
    clearSelectedUncontrollable();
    for (uint32_t i = 0; i < members.size(); ++i)
        addToSelectedUncontrollable(members[i]);
}

void Selector::addToSelecting(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    const Selection members(1u << SF_Unwatched, squadron->getShipSelection());
    for (uint32_t i = 0; i < members.size(); ++i) {
        Ent* member = members[i];
        if (member == nullptr || getSelecting().has(member))
            continue;
        member->setSelecting(true);
        addToList(SL_Selecting, member);
    }
}

void Selector::addToSelecting(Ent* ent)
{
    if (ent == nullptr)
        return;
    if (Squadron* squadron = SelectorParts::ShipOf(ent) != nullptr ? Squadron::ofShip(ent) : nullptr) {
        addToSelecting(squadron);
        return;
    }
    ent->setSelecting(true);
    addToList(SL_Selecting, ent);
}

void Selector::addMouseOverEnt(Ent* ent)
{
    if (ent == nullptr)
        return;
    const bool shipOrSub = ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::SubSystem;
    if (shipOrSub && !selIsEntSelectable(ent))
        return;
    addToList(SL_MouseOver, ent);
}

void Selector::moveToMouseOver(const Selection& selection, Ent* first)
{
    const Selection members(1u << SF_Unwatched, selection);
    clearMouseOver();
    if (!s_pointerBlocked()) {
        if (first != nullptr) {
            addMouseOverEnt(first);
            for (uint32_t i = 0; i < members.size(); ++i)
                if (members[i] != first)
                    addMouseOverEnt(members[i]);
        } else {
            for (uint32_t i = 0; i < members.size(); ++i)
                addToList(SL_MouseOver, members[i]);
        }
        const Selection& over = getMouseOver();
        for (uint32_t i = 0; i < over.size(); ++i)
            over[i]->setMouseOver(true);
    }
    updateSquadCount(SL_MouseOver);
}

void Selector::removeNonVisibleEnt(SelectionLists list)
{
    const Player* player = PickerPlayer();
    if (player == nullptr)
        return;
    const uint32_t index = static_cast<uint32_t>(player->getPlayerIndex());
    const bool selectedMark = list == SL_Selected || list == SL_SelectedUncontrollable;
    const Selection members(1u << SF_Unwatched, m_lists[list]);
    for (uint32_t i = 0; i < members.size(); ++i) {
        Ent* ent = members[i];
        if (ent->getVisibility().getVisibility(index) != 0)
            continue;
        removeFromList(list, ent);
        if (selectedMark)
            ent->setSelected(false);
    }
}
