// The universe library's functions that read this edition's own settings, interface and volumes,
// and its list of names: what a script of this edition finds under "luauniverse".
#include "Source/Saga/LuaUniverse.h"
#include "Source/Saga/LuaUniverseEdition.h"

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Passed to every trace and group lookup here, so a failed script call is reported under this one
// channel.
constexpr const char* kUniverseLibChannel = "Universe";

// A missing Lua argument can arrive as a null pointer. The lookups, name comparisons and %s traces
// below need real text, so null becomes an empty string first.
const char* UniverseLibText(const char* s) { return s != nullptr ? s : ""; }

// A negative radius is traced and replaced by 0 (the object's own size).
float PointerRadius(const char* caller, float radius)
{
    // The test is written so that NaN fails it too: 250 and 0 pass through unchanged, while -5 or
    // NaN is traced and gives 0. The caller's name goes into the trace to show which script
    // function was at fault.
    if (radius >= 0.0f)
        return radius;
    sagaTracef(kUniverseLibChannel, "%s: invalid radius (%f), 0 used", caller, static_cast<double>(radius));
    return 0.0f;
}


}  // namespace

namespace luauniverse::edition {

bool MultiplayerGame() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER; }

// A volume that fails this test is deleted by AddVolume instead of joining the awake objects.
bool CanJoin(const Volume& volume) { return volume.hasValidID(); }

}  // namespace luauniverse::edition

namespace luauniverse {

int Universe_CurrentPlayer()
{
    // Without settings the answer is 0, which is also a valid index. Because peers get different
    // values, the result must not steer anything in the simulation.
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
}

void Universe_EnableSkip(int value)
{
    if (universe == nullptr)
        return;
    // Read before setCanSkip overwrites it, since the fade back depends on the old value and not
    // the new one. With skipping enabled, both EnableSkip(0) and EnableSkip(1) fade back; with it
    // disabled, neither does.
    const bool wasEnabled = universe->canSkip();
    universe->setCanSkip(value != 0);
    // Done for either value: enabling skipping permits a later skip but doesn't start or continue
    // one.
    universe->setSkipping(false);
    if (wasEnabled)
        if (const auto fadeBack = SagaHooks::get().fadeBack)
            fadeBack();
}

// Returns the same enumeration that Register publishes as the RULEFORMAT_ numbers, so scripts can
// compare the two directly.
int Universe_RulesFormat() { return GameSettings::CurrentRulesFormat(); }

bool Universe_RulesHasTag(const char* tag)
{
    // No options and a nil tag both answer false, so a script can't tell them from a tag the rules
    // lack.
    const GameOptions* options = GameOptions::i();
    return options != nullptr && tag != nullptr && options->doRulesHaveTag(tag);
}

const char* Universe_RulesName()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->getRulesName().c_str() : "";
}

unsigned int EventPointer_AddEntGroup(const char* groupName, unsigned int colour, float radius)
{
    // The group is checked before the radius, so a missing or empty group returns 0 without a
    // radius trace.
    const ENTGroup* group = GroupLibrary::Find(kUniverseLibChannel, "EventPointer_AddEntGroup", groupName);
    if (group == nullptr || group->getSquadrons().empty())
        return 0;
    radius = PointerRadius("EventPointer_AddEntGroup", radius);
    // Only the first squadron counts. If it has no ship the result is 0, and later squadrons
    // aren't tried, unlike in the subsystem version below.
    const Ship* ship = GroupLibrary::ShipOf(group->getSquadrons()[0]);
    return ship != nullptr ? edition::AddPointer(*ship, colour, radius) : 0;
}

unsigned int EventPointer_AddVolume(const char* name, unsigned int colour, float radius)
{
    // Any volume type will do here, whereas Volume_GetPoint accepts point volumes only.
    const Volume* volume = GameQuery::FindVolumeByName(UniverseLibText(name), QV2_VT_Any);
    if (volume == nullptr) {
        sagaTracef(kUniverseLibChannel, "EventPointer_AddVolume: could not find volume (%s)", UniverseLibText(name));
        return 0;
    }
    radius = PointerRadius("EventPointer_AddVolume", radius);
    return edition::AddPointer(*volume, colour, radius);
}

unsigned int EventPointer_AddSubSystemFromEntGroup(const char* subsystem, const char* groupName, unsigned int colour,
                                                   float radius)
{
    // Resolved once before the search. Each part is then compared by this id or, failing that, by
    // its exact type name.
    const uint32_t id = Qv2Identify::GetEntStaticId(UniverseLibText(subsystem));
    const ENTGroup* group =
        GroupLibrary::Find(kUniverseLibChannel, "EventPointer_AddSubSystemFromEntGroup", groupName);
    if (group == nullptr)
        return 0;
    radius = PointerRadius("EventPointer_AddSubSystemFromEntGroup", radius);
    // Squadrons are searched in group order and the first matching part ends the search, so one
    // call makes at most one pointer. If the first squadron has no ship, the second lacks the part
    // and the third has it twice, the pointer goes on the third's first such part.
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = GroupLibrary::ShipOf(squadron);
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems()) {
            // Empty subsystem slots and parts without a static type are passed over, not treated
            // as the end of the list.
            const EntStatic* type = part != nullptr ? part->getStatic() : nullptr;
            if (type != nullptr && (Qv2Identify::GetEntStaticId(type->name) == id || type->name == UniverseLibText(subsystem)))
                return edition::AddPointer(*part, colour, radius);
        }
    }
    // Reached only when the group exists but no ship in it carries the part.
    sagaTracef(kUniverseLibChannel, "EventPointer_AddSubSystemFromEntGroup: could not find subsystem (%s) on entgroup (%s)",
               UniverseLibText(subsystem), UniverseLibText(groupName));
    return 0;
}

// These four differ only in the member function handed to FleetValue, which holds the shared test
// for a running game. The first pair reads the reference fleet, the second the player's.
float GetReactiveFleetSizeInRU() { return edition::FleetValue(&ReactiveFleet::getReferenceFleetSize); }
float GetReactiveFleetExtraRU() { return edition::FleetValue(&ReactiveFleet::getReferenceRUs); }
float GetActualPlayerFleetSizeInRU() { return edition::FleetValue(&ReactiveFleet::getPlayerFleetSize); }
float GetActualPlayerFleetExtraRU() { return edition::FleetValue(&ReactiveFleet::getPlayerRUs); }

PositionAndCoordsysResult Volume_GetPoint(const char* name)
{
    PositionAndCoordsysResult result;
    // Set before the lookup so that a failed query still returns a defined orientation. The script
    // then gets 0 in element 1 and these rows in elements 5 to 13, so it must test element 1
    // first.
    result.coordsys = matrix3::ident;
    const Volume* point = GameQuery::FindVolumeByName(UniverseLibText(name), QV2_VT_Point);
    if (point == nullptr)
        return result;
    result.found = true;
    result.position = point->getPosition();
    result.coordsys = point->getCoordSys();
    return result;
}

vector3 Universe_ClipToWorldBounds(vector3 point)
{
    // The parameter is a copy that gets clipped in place and returned, so the caller's vector
    // stays as it was. Without a universe the point comes back unchanged.
    if (universe != nullptr)
        universe->clipToWorldBoundsInner(point);
    return point;
}

int Universe_GetWorldResources() { return universe != nullptr ? universe->TotalUnharvestedRUs() : 0; }

// A static setting of the Ship class: it applies to ships in general, not to a particular one.
void setRecoverCostOnDestroy(bool recover) { Ship::setRecoverCostOnDestroy(recover); }

const char* getCurrentLevelName()
{
    GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc(false) : nullptr;
    // The text belongs to the level description. Null, not an empty string, marks the absence of a
    // level, so the script receives nil and can test for it.
    return level != nullptr ? level->name.c_str() : nullptr;
}

}  // namespace luauniverse

bool LuaUniverseLib::Register(LuaConfig& state)
{
    SetCommandNumbers(state);
    // Taken from the enumeration itself, so a script's comparison with Universe_RulesFormat()
    // holds even if the values are renumbered.
    state.SetNumber("RULEFORMAT_CAMPAIGN", GameSettings::RF_CAMPAIGN);
    state.SetNumber("RULEFORMAT_SKIRMISH", GameSettings::RF_SKIRMISH);
    state.SetNumber("RULEFORMAT_MULTIPLAYER", GameSettings::RF_MULTIPLAYER);

    using LuaBinding::Bind;
    using namespace luauniverse;
    BindCommon(state);
// The macro turns the C++ function's name into its Lua name, so renaming a function here also
// renames it for every mission script. The usage text is separate and has to be changed by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Universe_FadeColour, "Universe_FadeColour({r, g, b, a})");
    QV_BIND(Universe_RulesFormat, "Universe_RulesFormat()");
    QV_BIND(Universe_RulesHasTag, "Universe_RulesHasTag(tag)");
    QV_BIND(Universe_RulesName, "Universe_RulesName()");
    QV_BIND(Volume_GetPoint, "Volume_GetPoint(name)");
    QV_BIND(Volume_GetPosition, "Volume_GetPosition(name)");
    QV_BIND(Universe_GetWorldResources, "Universe_GetWorldResources()");
    QV_BIND(setRecoverCostOnDestroy, "setRecoverCostOnDestroy(recover)");
    QV_BIND(getCurrentLevelName, "getCurrentLevelName()");
#undef QV_BIND
    return true;
}
