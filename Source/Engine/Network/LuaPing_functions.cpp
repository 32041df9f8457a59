// The ping functions of this edition's list that the other edition has otherwise, and the list.
#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Network/LuaPingText.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace luaping {

using namespace LuaPingText;

// The label is a localisation id, resolved here, while the look is passed on as it is. A null in
// either reads as empty.
uint32_t Ping_AddVector(const char* label, const char* look, vector3 position)
{
    PingManager* pings = PingManager::Instance();
    if (pings == nullptr)
        return 0;
    return pings->addPointPing(PingLocalised(label, kPingLabelSize), PingText(look), position, nullptr);
}

uint32_t Ping_AddEntGroup(const char* label, const char* look, const char* group)
{
    // A missing universe counts as an unknown group, and is traced the same way.
    const ENTGroup* found = universe != nullptr ? universe->getENTGroupManager().getENTGroup(PingText(group)) : nullptr;
    if (found == nullptr) {
        sagaLibTracef("Ping", "Ping_AddEntGroup: could not find entgroup (%s)", PingText(group));
        return 0;
    }
    Selection ships;
    // Each squadron adds at most its lead ship: a group of three squadrons, one of them without a
    // lead, gives two ships.
    for (Squadron* squadron : found->getSquadrons())
        if (Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            ships.push_back(ship);
    PingManager* pings = PingManager::Instance();
    // A known group with no ship to mark answers 0 without a trace, unlike an unknown name.
    if (ships.count() == 0 || pings == nullptr)
        return 0;
    return pings->addSelectionPingList(PingLocalised(label, kPingLabelSize), PingText(look), ships);
}

// Id 0 is ignored silently here, so a script may pass on the 0 of a failed add.
void Ping_Remove(uint32_t id)
{
    if (PingManager* pings = PingManager::Instance(); pings != nullptr && id != 0)
        pings->removePing(id);
}

// The text is a localisation id, resolved to at most 1024 characters before it is set.
void Ping_AddDescription(uint32_t id, uint32_t line, const char* text)
{
    if (id == 0) {
        sagaLibTracef("Ping", "Ping_AddDescription: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingDescription(id, line, PingLocalised(text, kPingDescriptionSize));
}

// Takes text that is already wide and sets it without localising or shortening it here; null
// becomes an empty line.
void Ping_AddDescriptionW(uint32_t id, uint32_t line, const wchar_t* text)
{
    if (id == 0) {
        sagaLibTracef("Ping", "Ping_AddDescription: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingDescription(id, line, text != nullptr ? text : L"");
}

}  // namespace luaping

bool LuaPingLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luaping;
    // The tag names the type that Ping_AddDescriptionW takes by pointer, and is added ahead of the
    // bindings.
    state.AddTag("wchar_t", nullptr, nullptr);
// The script name is the function's own name turned into text, so renaming a function here also
// renames it for every script. The usage text is separate and has to be kept in step by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Ping_AddVector, "Ping_AddVector(label, template, {x, y, z})");
    QV_BIND(Ping_AddPoint, "Ping_AddPoint(label, template, volume)");
    QV_BIND(Ping_AddEntGroup, "Ping_AddEntGroup(label, template, group)");
    QV_BIND(Ping_Remove, "Ping_Remove(pingId)");
    QV_BIND(Ping_LabelVisible, "Ping_LabelVisible(pingId, visible)");
    QV_BIND(Ping_AddDescription, "Ping_AddDescription(pingId, line, text)");
    QV_BIND(Ping_AddDescriptionW, "Ping_AddDescriptionW(pingId, line, wideText)");
#undef QV_BIND
    return true;
}

