// The selector's list operations: selecting, the band box's gathering, the look-only list, the
// objects under the mouse and the pruning of what the player cannot see. Each edition has its own.
#include "Source/Engine/Selector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/Selector_helpers.h"

namespace {

bool DefaultPointerBlocked()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens != nullptr && screens->IsCreated() && screens->MouseOverUI())
        return true;
    // Without core input (a program with no window) the cursor counts as active.
    const CoreInput* input = CoreInput::i();
    return input != nullptr && !input->CursorIsActive();
}

const Player* PickerPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// The batches a selection reaches, reused from call to call.
std::vector<ShipBatch*>& BatchScratch()
{
    static std::vector<ShipBatch*> batches;
    return batches;
}

}  // namespace

bool (*Selector::s_pointerBlocked)() = DefaultPointerBlocked;

void Selector::addToSelected(Ent* ent, bool noBatch)
{
    if (ent == nullptr)
        return;
    if (Ship* ship = SelectorParts::ShipOf(ent)) {
        Squadron* squadron = ship->getSquadron();
        if (!noBatch && squadron != nullptr && squadron->m_batch != nullptr) {
            ShipBatch* batch = squadron->m_batch;
            for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i)
                if (batch->m_ships[i] != nullptr)
                    addToSelected(batch->m_ships[i]->getSquadron());
        }
    }
    ent->setSelected(true);
    addToList(SL_Selected, ent);
}

void Selector::addToSelected(Squadron* squadron)
{
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || getSelected().has(lead))
        return;
    lead->setSelected(true);
    addToList(SL_Selected, lead);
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
    addAllOfBatchs(selection);
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        removeFromSelected(members[i]);
}

void Selector::addAllOfBatchs(Selection& selection)
{
    std::vector<ShipBatch*>& batches = BatchScratch();
    batches.clear();
    for (uint32_t i = 0; i < selection.size(); ++i) {
        const Ship* ship = SelectorParts::ShipOf(selection[i]);
        ShipBatch* batch = ship != nullptr && ship->getSquadron() != nullptr ? ship->getSquadron()->m_batch : nullptr;
        if (batch != nullptr && std::find(batches.begin(), batches.end(), batch) == batches.end())
            batches.push_back(batch);
    }
    for (ShipBatch* batch : batches)
        for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i)
            if (batch->m_ships[i] != nullptr)
                selection.push_back(batch->m_ships[i]);
}

void Selector::moveToSelected(const Selection& selection, Ent* first)
{
    const Selection members(1u << SF_Unwatched, selection);
    clearSelected();
    clearSelectedUncontrollable();
    if (first != nullptr) {
        addToSelected(first, false);
        for (uint32_t i = 0; i < members.size(); ++i)
            if (members[i] != first)
                addToSelected(members[i], false);
    } else {
        addToSelected(members, false);
    }
}

void Selector::moveToSelected(Ent* ent)
{
    if (ent == nullptr)
        return;
    clearSelected();
    clearSelectedUncontrollable();
    addToSelected(ent, false);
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
    getSelectedUncontrollable() = members;
    for (uint32_t i = 0; i < members.size(); ++i)
        members[i]->setSelected(true);
}

void Selector::addToSelecting(Squadron* squadron)
{
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || getSelecting().has(lead))
        return;
    lead->setSelecting(true);
    addToList(SL_Selecting, lead);
}

void Selector::addToSelecting(Ent* ent)
{
    if (ent == nullptr)
        return;
    Ship* ship = SelectorParts::ShipOf(ent);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr) {
        ent->setSelecting(true);
        addToList(SL_Selecting, ent);
        return;
    }
    ShipBatch* batch = squadron->m_batch;
    if (batch == nullptr) {
        addToSelecting(squadron);
        return;
    }
    for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        Ship* member = batch->m_ships[i];
        if (member == nullptr || member->getSquadron() == nullptr || getSelecting().has(member))
            continue;
        member->setSelecting(true);
        addToList(SL_Selecting, member);
    }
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
            getMouseOver() = members;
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
    const uint32_t index = static_cast<uint32_t>(player->m_playerIndex);
    Selection& members = m_lists[list];
    const bool selectedMark = list == SL_Selected || list == SL_SelectedUncontrollable;
    for (uint32_t i = members.size(); i-- > 0;) {
        Ent* ent = members[i];
        if (ent->getVisibility().getVisibility(index) != 0)
            continue;
        members.remove(ent);
        if (selectedMark)
            ent->setSelected(false);
    }
}
