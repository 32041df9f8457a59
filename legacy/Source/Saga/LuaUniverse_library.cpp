// The universe library's functions that read this edition's own settings, interface and volumes,
// and its list of names: what a script of this edition finds under "luauniverse".
#include "Source/Saga/LuaUniverse.h"

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EventPointerManager.h"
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
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* UniverseLibText(const char* s) { return s != nullptr ? s : ""; }

bool Multiplayer()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->getGameRubric() == GameSettings::GR_MULTIPLAYER;
}

float FleetValue(float (ReactiveFleet::*read)() const)
{
    const ReactiveFleet* fleet = ReactiveFleet::instance();
    return fleet != nullptr ? (fleet->*read)() : 0.0f;
}

// Every pointer function reports a negative radius with the volume form's text, as a whole number.
float PointerRadius(float radius)
{
    if (radius >= 0.0f)
        return radius;
    sagaTracef("EventPointer_AddVolume: invalid radius (%d)", static_cast<int>(radius));
    return 0.0f;
}

// The pointer's number is the object's id; a second pointer for an object keeps the first.
uint32_t AddPointer(const Ent& object, unsigned int colour, float radius)
{
    EventPointerManager* pointers = universe != nullptr ? universe->getEventPointerManager() : nullptr;
    if (pointers == nullptr)
        return 0;
    return pointers->AddEvent(object.getEntID(), EventPointerManager::colourFromScript(colour), radius);
}

void AddVolume(Volume* volume)
{
    if (universe == nullptr) {
        delete volume;
        return;
    }
    volume->changedPosition();
    universe->addAwakeEnt(volume);
}

}  // namespace

namespace luauniverse {

int Universe_CurrentPlayer()
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return player != nullptr ? player->getPlayerIndex() : 0;
}

void Universe_Pause(bool pause, float seconds)
{
    if (universe != nullptr && !Multiplayer())
        universe->SetSlowDownSpeed(pause ? 0.0f : 1.0f, seconds);
}

void Universe_SlowDown(float speed, float seconds)
{
    if (universe != nullptr && !Multiplayer())
        universe->SetSlowDownSpeed(speed, seconds);
}

void Universe_SetAvoidance(bool on)
{
    if (universe != nullptr)
        universe->setAvoidanceEnabled(on);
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
    return ship != nullptr ? AddPointer(*ship, colour, radius) : 0;
}

unsigned int EventPointer_AddVolume(const char* name, unsigned int colour, float radius)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseLibText(name), GameQuery::kAnyVolumeKind);
    if (volume == nullptr) {
        sagaTracef("EventPointer_AddVolume: could not find volume (%s)", UniverseLibText(name));
        return 0;
    }
    radius = PointerRadius(radius);
    return AddPointer(*volume, colour, radius);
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
                    return AddPointer(*part, colour, radius);
            }
        }
    }
    sagaTracef("EventPointer_AddSubSystemFromEntGroup: could not find subsystem (%s) on entgroup (%s)",
               wanted.c_str(), UniverseLibText(groupName));
    return 0;
}

float GetReactiveFleetSizeInRU() { return FleetValue(&ReactiveFleet::getReferenceScoreTotal); }
float GetReactiveFleetExtraRU() { return FleetValue(&ReactiveFleet::getReferenceRU); }
float GetActualPlayerFleetSizeInRU() { return FleetValue(&ReactiveFleet::getPlayerScoreTotal); }
float GetActualPlayerFleetExtraRU() { return FleetValue(&ReactiveFleet::getPlayerRU); }
float GetMultiplierForExtraShips() { return FleetValue(&ReactiveFleet::getMultiplierForExtraShips); }
float GetMultiplierForExtraRU() { return FleetValue(&ReactiveFleet::getMultiplierForExtraRU); }

void Volume_AddSphere(const char* name, vector3 centre, float radius)
{
    AddVolume(new Sphere(UniverseLibText(name), centre, radius, true));
}

void Volume_AddCube(const char* name, vector3 centre, float size)
{
    const float half = size * 0.5f;
    AddVolume(new AxisAlignBox(UniverseLibText(name), centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                               centre.z - half, centre.z + half, true));
}

bool Volume_Delete(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return false;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Volume)) {
        auto* volume = static_cast<Volume*>(ent);
        if (!volume->isDead() && volume->getVolName() == name) {
            volume->kill();
            return true;
        }
    }
    return false;
}

vector3 Universe_ClipToWorldBounds(vector3 point)
{
    if (universe != nullptr)
        universe->clipToWorldBoundsOuter(point);
    return point;
}

}  // namespace luauniverse

namespace {

// The interface's command ids, in the order they are set.
const char* const kUniverseCommandNames[] = {
    "MUI_CancelCommand",
    "MUI_WaypointCommand",
    "MUI_WaypointModeCommand",
    "MUI_DeleteCommand",
    "MUI_FocusCommand",
    "MUI_NextFocusCommand",
    "MUI_PreviousFocusCommand",
    "MUI_AttackCommand",
    "MUI_MoveCommand",
    "MUI_StopCommand",
    "MUI_CreateGroupCommand",
    "MUI_SelectGroupCommand",
    "MUI_SetSelectionCommand",
    "MUI_TacticalOverlayToggleCommand",
    "MUI_DockCommand",
    "MUI_GuardCommand",
    "MUI_ParadeCommand",
    "MUI_HarvestCommand",
    "MUI_ShiftModifierCommand",
    "MUI_ControlModifierCommand",
    "MUI_FocusModifierCommand",
    "MUI_ZoomCommand",
    "MUI_SensorsManagerToggleCommand",
    "MUI_OrderFeedbackCommand",
    "MUI_SelectAllVisibleCommand",
    "MUI_FocusHomeCommand",
    "MUI_HyperspaceCommand",
    "MUI_RepairCommand",
    "MUI_SpecialAttackCommand",
    "MUI_SetRallyPoint",
    "MUI_SetRallyObject",
    "MUI_RetireCommand",
    "MUI_DropMinesCommand",
    "MUI_MoveAttackCommand",
    "MUI_MilitaryCommand",
    "MUI_DefenseFieldCommand",
    "MUI_CloakCommand",
    "MUI_CaptureCommand",
    "MUI_SensorPingCommand",
    "MUI_DeployMinesCommand",
    "MUI_ScuttleCommand",
    "MUI_TempWaypointCommand",
};

}  // namespace

bool LuaUniverseLib::Register(LuaConfig& state)
{
    int id = 0;
    for (const char* name : kUniverseCommandNames)
        state.SetNumber(name, id++);

    using LuaBinding::Bind;
    using namespace luauniverse;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Universe_GameTime, "Universe_GameTime()");
    QV_BIND(Universe_CurrentPlayer, "Universe_CurrentPlayer()");
    QV_BIND(Universe_PlayerCount, "Universe_PlayerCount()");
    QV_BIND(Universe_Pause, "Universe_Pause(pause, seconds)");
    QV_BIND(Universe_SlowDown, "Universe_SlowDown(speed, seconds)");
    QV_BIND(Universe_SetAvoidance, "Universe_SetAvoidance(on)");
    QV_BIND(Universe_EnableSkip, "Universe_EnableSkip(value)");
    QV_BIND(Universe_NebulaDelete, "Universe_NebulaDelete(nebula, seconds)");
    QV_BIND(Universe_AllowPlayerOrders, "Universe_AllowPlayerOrders(on)");
    QV_BIND(Universe_Fade, "Universe_Fade(level, seconds)");
    QV_BIND(Universe_EnableCmd, "Universe_EnableCmd(on, command)");
    QV_BIND(Universe_IsMovePadActive, "Universe_IsMovePadActive()");
    QV_BIND(Universe_AllowSelect, "Universe_AllowSelect(on)");
    QV_BIND(Universe_MoveRestrictToVolume, "Universe_MoveRestrictToVolume(on, volume)");
    QV_BIND(Universe_GetCurrentMoveHeight, "Universe_GetCurrentMoveHeight()");
    QV_BIND(Universe_AllowClicks, "Universe_AllowClicks(on)");
    QV_BIND(AreAllied, "AreAllied(player, player)");
    QV_BIND(SetAlliance, "SetAlliance(player, player)");
    QV_BIND(BreakAlliance, "BreakAlliance(player, player)");
    QV_BIND(Wait_Start, "Wait_Start(seconds)");
    QV_BIND(Wait_End, "Wait_End(id)");
    QV_BIND(FOW_ForceUpdate, "FOW_ForceUpdate()");
    QV_BIND(EventPointer_AddVolume, "EventPointer_AddVolume(volume, colour, radius)");
    QV_BIND(EventPointer_AddEntGroup, "EventPointer_AddEntGroup(group, colour, radius)");
    QV_BIND(EventPointer_AddSubSystemFromEntGroup,
            "EventPointer_AddSubSystemFromEntGroup(subsystem, group, colour, radius)");
    QV_BIND(EventPointer_Remove, "EventPointer_Remove(id)");
    QV_BIND(RandomRange, "RandomRange(min, max)");
    QV_BIND(RandomIntMax, "RandomIntMax(n)");
    QV_BIND(GetResearchId, "GetResearchId(name)");
    QV_BIND(GetShipId, "GetShipId(name)");
    QV_BIND(GetSubSystemId, "GetSubSystemId(name)");
    QV_BIND(GetReactiveFleetSizeInRU, "GetReactiveFleetSizeInRU()");
    QV_BIND(GetReactiveFleetExtraRU, "GetReactiveFleetExtraRU()");
    QV_BIND(GetActualPlayerFleetSizeInRU, "GetActualPlayerFleetSizeInRU()");
    QV_BIND(GetActualPlayerFleetExtraRU, "GetActualPlayerFleetExtraRU()");
    QV_BIND(GetMultiplierForExtraShips, "GetMultiplierForExtraShips()");
    QV_BIND(GetMultiplierForExtraRU, "GetMultiplierForExtraRU()");
    QV_BIND(Preload_Ship, "Preload_Ship(type)");
    QV_BIND(SetStartFleetSuffix, "SetStartFleetSuffix(suffix)");
    QV_BIND(Volume_AddSphere, "Volume_AddSphere(name, {x, y, z}, radius)");
    QV_BIND(Volume_AddCube, "Volume_AddCube(name, {x, y, z}, size)");
    QV_BIND(Volume_Delete, "Volume_Delete(name)");
    QV_BIND(Universe_GetWorldBounds, "Universe_GetWorldBounds()");
    QV_BIND(Universe_ClipToWorldBounds, "Universe_ClipToWorldBounds({x, y, z})");
#undef QV_BIND
    return true;
}

void LuaUniverseLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
