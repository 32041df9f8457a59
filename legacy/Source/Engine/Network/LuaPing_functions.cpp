// The legacy list of five ping functions: a group's ping takes every object of its squadrons, ping
// number 0 is traced by every function that takes one, and only description lines 0 to 3 exist.
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Network/LuaPingText.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace luaping {

using namespace LuaPingText;

// Gathers the group's ships into one selection and hands it to the ping manager, whose number goes
// back to the script; 0 means no ping was made, the same number that Ping_Remove and
// Ping_AddDescription refuse.
uint32_t Ping_AddEntGroup(const char* label, const char* look, const char* group)
{
    // A null universe counts as a group that was not found, so it gives the same trace and the
    // same 0.
    ENTGroup* found = universe != nullptr ? universe->getENTGroupManager().getENTGroup(PingText(group)) : nullptr;
    if (found == nullptr) {
        sagaTracef("Ping_AddEntGroup: could not find entgroup (%s)", PingText(group));
        return 0;
    }
    const std::wstring text = PingLocalised(label, kPingLabelSize);
    // In group order, each squadron's as it lists them, without a test for doubles.
    Selection members;
    for (Squadron* squadron : found->getSquadrons()) {
        // A null squadron gives a null list, which ends the inner loop before its first pass.
        const Selection* ships = squadron != nullptr ? &squadron->getShipSelection() : nullptr;
        for (uint32_t i = 0; ships != nullptr && i < ships->count(); ++i)
            members.push_back_no_find((*ships)[i]);
    }
    PingManager* manager = PingManager::Instance();
    // A group without ships or a null manager returns 0 without a trace.
    return members.count() > 0 && manager != nullptr ? manager->addSelectionPingList(text, PingText(look), members) : 0;
}

void Ping_Remove(uint32_t id)
{
    // Number 0 is what a failed Ping_AddEntGroup returns, so a script that passes it on unchecked
    // ends up here.
    if (id == 0)
        sagaTracef("Ping_Remove: invalid PingID");
    else if (PingManager* manager = PingManager::Instance())
        manager->removePing(id);
}

void Ping_AddDescription(uint32_t id, uint32_t line, const char* text)
{
    // A line of 4 or more is dropped without a trace and never reaches the manager.
    constexpr uint32_t kLines = 4;
    if (id == 0)
        sagaTracef("Ping_AddDescription: invalid PingID");
    else if (PingManager* manager = PingManager::Instance(); manager != nullptr && line < kLines)
        manager->setPingDescription(id, line, PingLocalised(text, kPingDescriptionSize));
}

}  // namespace luaping

// Binds each function under the name scripts call it by, with a text that shows its arguments; it
// has no failing path.
bool LuaPingLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luaping;
    StoreLuaBindingObj(state, Bind(&state, "Ping_AddPoint", "Ping_AddPoint(label, template, volume)", Ping_AddPoint));
    StoreLuaBindingObj(state, Bind(&state, "Ping_AddEntGroup", "Ping_AddEntGroup(label, template, group)",
                                   Ping_AddEntGroup));
    StoreLuaBindingObj(state, Bind(&state, "Ping_Remove", "Ping_Remove(pingId)", Ping_Remove));
    StoreLuaBindingObj(state, Bind(&state, "Ping_LabelVisible", "Ping_LabelVisible(pingId, visible)",
                                   Ping_LabelVisible));
    StoreLuaBindingObj(state, Bind(&state, "Ping_AddDescription", "Ping_AddDescription(pingId, line, text)",
                                   Ping_AddDescription));
    return true;
}
