// The selector's list operations each edition has its own: a ship added to the selection or swept
// by a band box with its batch, and whether an interface screen holds the mouse.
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

// Blocks on either of two grounds: a created interface with the mouse over it, or core input that
// reports the cursor inactive. A missing screen manager is no obstacle and leaves the decision to
// the cursor.
bool DefaultPointerBlocked()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens != nullptr && screens->IsCreated() && screens->MouseOverUI())
        return true;
    // Without core input (a program with no window) the cursor counts as active.
    const CoreInput* input = CoreInput::i();
    return input != nullptr && !input->CursorIsActive();
}

// The batches a selection reaches, reused from call to call.
std::vector<ShipBatch*>& BatchScratch()
{
    // The contents last only until the next use, so a caller clears it first and must not call
    // anything that refills it while still reading.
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
            // Bounded by the array size as well as by the count, so a count larger than the array
            // cannot lead to a read past it. Slots inside the count may be null. A batch with
            // ships of squadrons A, A and B adds two leads, one for each squadron.
            for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i)
                if (batch->m_ships[i] != nullptr)
                    addToSelected(batch->m_ships[i]->getSquadron());
        }
    }
    // The object itself goes on after the leads of its batch, so it is not necessarily first in
    // the list.
    ent->setSelected(true);
    addToList(SL_Selected, ent);
}

void Selector::addAllOfBatchs(Selection& selection)
{
    std::vector<ShipBatch*>& batches = BatchScratch();
    batches.clear();
    // Batches are gathered in a first pass and their ships appended in a second, so this loop
    // never meets the ships added here. Two selected ships of one batch enter that batch once.
    // Ships without a squadron or a batch contribute nothing.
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

void Selector::addToSelecting(Squadron* squadron)
{
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || getSelecting().has(lead))
        return;
    lead->setSelecting(true);
    addToList(SL_Selecting, lead);
}

// What is added depends on the grouping. An object without a squadron is added itself; a ship
// whose squadron has no batch is represented by the lead ship, so sweeping the third ship of a
// squadron lists only its lead; a ship in a batch brings the batch's ships one by one.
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
        // Sweeping a second ship of the same batch finds its members already listed and adds
        // nothing, which keeps the counters at one per ship. Members without a squadron are passed
        // over.
        if (member == nullptr || member->getSquadron() == nullptr || getSelecting().has(member))
            continue;
        member->setSelecting(true);
        addToList(SL_Selecting, member);
    }
}
