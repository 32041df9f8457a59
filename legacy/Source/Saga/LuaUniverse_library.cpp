// This edition's side of "luauniverse": its 42 command numbers and 44 functions, with those that
// differ from the other edition's. Pause and slow motion test the settings' rubric (3: a
// multiplayer game); the current player is the universe's; a skip's switch always asks the
// interface to fade back; event pointers trace an empty group and every negative radius (as a
// whole number, with the volume form's text) and find a subsystem on any ship of the group, by its
// type's identifier or its type string; a volume takes its id as it joins the universe; positions
// are clipped to the outer world bounds, the only ones this universe keeps.
#include "Source/Saga/LuaUniverse.h"
#include "Source/Saga/LuaUniverseEdition.h"

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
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
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* UniverseLibText(const char* s) { return s != nullptr ? s : ""; }

// Every pointer function reports a negative radius with the volume form's text, as a whole number.
float PointerRadius(float radius)
{
    if (radius >= 0.0f)
        return radius;
    sagaTracef("EventPointer_AddVolume: invalid radius (%d)", static_cast<int>(radius));
    return 0.0f;
}

}  // namespace

namespace luauniverse::edition {

bool MultiplayerGame()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->getGameRubric() == GameSettings::GR_MULTIPLAYER;
}

// Volumes take their ids as every other object does.
bool CanJoin(const Volume&) { return true; }

}  // namespace luauniverse::edition

namespace luauniverse {

int Universe_CurrentPlayer()
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return player != nullptr ? player->getPlayerIndex() : 0;
}

void Universe_EnableSkip(int value)
{
    if (universe == nullptr)
        return;
    universe->setCanSkip(value != 0);
    universe->setSkipping(false);
    // The screen comes back from a skip's fade whether skipping is now allowed or not.
    if (const auto fadeBack = SagaHooks::get().fadeBack)
        fadeBack();
}

unsigned int EventPointer_AddEntGroup(const char* groupName, unsigned int colour, float radius)
{
    const ENTGroup* group = GroupLibrary::FindQuiet(groupName);
    if (group == nullptr) {
        sagaTracef("EventPointer_AddEntGroup: could not find entgroup (%s)", UniverseLibText(groupName));
        return 0;
    }
    if (group->getSquadrons().empty()) {
        sagaTracef("EventPointer_AddEntGroup: entgroup is empty (%s)", UniverseLibText(groupName));
        return 0;
    }
    radius = PointerRadius(radius);
    const Ship* ship = GroupLibrary::ShipOf(group->getSquadrons()[0]);
    return ship != nullptr ? edition::AddPointer(*ship, colour, radius) : 0;
}

unsigned int EventPointer_AddVolume(const char* name, unsigned int colour, float radius)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseLibText(name), GameQuery::kAnyVolumeKind);
    if (volume == nullptr) {
        sagaTracef("EventPointer_AddVolume: could not find volume (%s)", UniverseLibText(name));
        return 0;
    }
    radius = PointerRadius(radius);
    return edition::AddPointer(*volume, colour, radius);
}

unsigned int EventPointer_AddSubSystemFromEntGroup(const char* subsystem, const char* groupName, unsigned int colour,
                                                   float radius)
{
    const std::string wanted = UniverseLibText(subsystem);
    const uint32_t id = Qv2Identify::GetEntStaticId(wanted);
    const ENTGroup* group = GroupLibrary::FindQuiet(groupName);
    if (group == nullptr) {
        sagaTracef("EventPointer_AddSubSystemFromEntGroup: could not find entgroup (%s)", UniverseLibText(groupName));
        return 0;
    }
    radius = PointerRadius(radius);
    // Every ship of every squadron, not only the lead ones.
    for (const Squadron* squadron : group->getSquadrons()) {
        for (const Ship* ship : squadron->getShips()) {
            if (ship == nullptr)
                continue;
            for (const SubSystem* part : ship->getSubSystems()) {
                const SubSystemStatic* type = part != nullptr ? part->getSubSystemStatic() : nullptr;
                if (type == nullptr)
                    continue;
                if (Qv2Identify::GetEntStaticId(type->name) == id || type->typeString == wanted)
                    return edition::AddPointer(*part, colour, radius);
            }
        }
    }
    sagaTracef("EventPointer_AddSubSystemFromEntGroup: could not find subsystem (%s) on entgroup (%s)",
               wanted.c_str(), UniverseLibText(groupName));
    return 0;
}

float GetReactiveFleetSizeInRU() { return edition::FleetValue(&ReactiveFleet::getReferenceScoreTotal); }
float GetReactiveFleetExtraRU() { return edition::FleetValue(&ReactiveFleet::getReferenceRU); }
float GetActualPlayerFleetSizeInRU() { return edition::FleetValue(&ReactiveFleet::getPlayerScoreTotal); }
float GetActualPlayerFleetExtraRU() { return edition::FleetValue(&ReactiveFleet::getPlayerRU); }

vector3 Universe_ClipToWorldBounds(vector3 point)
{
    if (universe != nullptr)
        universe->clipToWorldBoundsOuter(point);
    return point;
}

}  // namespace luauniverse

bool LuaUniverseLib::Register(LuaConfig& state)
{
    SetCommandNumbers(state);
    BindCommon(state);
    return true;
}
