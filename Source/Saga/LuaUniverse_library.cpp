// The universe library's functions that read this edition's own settings, interface and volumes,
// and its list of names: what a script of this edition finds under "luauniverse".
#include "Source/Saga/LuaUniverse.h"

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

constexpr const char* kUniverseLibChannel = "Universe";

const char* UniverseLibText(const char* s) { return s != nullptr ? s : ""; }

// A reactive-fleet figure, 0 without the fleet (outside a game).
float FleetValue(float (ReactiveFleet::*read)() const)
{
    const ReactiveFleet* fleet = ReactiveFleet::instance();
    return fleet != nullptr ? (fleet->*read)() : 0.0f;
}

bool Multiplayer() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER; }

// A negative radius is traced and replaced by 0 (the object's own size).
float PointerRadius(const char* caller, float radius)
{
    if (radius >= 0.0f)
        return radius;
    sagaTracef(kUniverseLibChannel, "%s: invalid radius (%f), 0 used", caller, static_cast<double>(radius));
    return 0.0f;
}

uint32_t AddPointer(const Ent& object, unsigned int colour, float radius)
{
    EventPointerManager* pointers = universe->getEventPointerManager();
    if (pointers == nullptr)
        return 0;
    return pointers->AddEvent(object.getEntID(), EventPointerManager::colourFromScript(colour), radius);
}

template <class T>
void AddVolume(T* volume)
{
    if (universe == nullptr || !volume->hasValidID()) {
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
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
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
    const bool wasEnabled = universe->canSkip();
    universe->setCanSkip(value != 0);
    universe->setSkipping(false);
    if (wasEnabled)
        if (const auto fadeBack = SagaHooks::get().fadeBack)
            fadeBack();
}

int Universe_RulesFormat() { return GameSettings::CurrentRulesFormat(); }

bool Universe_RulesHasTag(const char* tag)
{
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
    const ENTGroup* group = GroupLibrary::Find(kUniverseLibChannel, "EventPointer_AddEntGroup", groupName);
    if (group == nullptr || group->getSquadrons().empty())
        return 0;
    radius = PointerRadius("EventPointer_AddEntGroup", radius);
    const Ship* ship = GroupLibrary::ShipOf(group->getSquadrons()[0]);
    return ship != nullptr ? AddPointer(*ship, colour, radius) : 0;
}

unsigned int EventPointer_AddVolume(const char* name, unsigned int colour, float radius)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseLibText(name), QV2_VT_Any);
    if (volume == nullptr) {
        sagaTracef(kUniverseLibChannel, "EventPointer_AddVolume: could not find volume (%s)", UniverseLibText(name));
        return 0;
    }
    radius = PointerRadius("EventPointer_AddVolume", radius);
    return AddPointer(*volume, colour, radius);
}

unsigned int EventPointer_AddSubSystemFromEntGroup(const char* subsystem, const char* groupName, unsigned int colour,
                                                   float radius)
{
    const uint32_t id = Qv2Identify::GetEntStaticId(UniverseLibText(subsystem));
    const ENTGroup* group =
        GroupLibrary::Find(kUniverseLibChannel, "EventPointer_AddSubSystemFromEntGroup", groupName);
    if (group == nullptr)
        return 0;
    radius = PointerRadius("EventPointer_AddSubSystemFromEntGroup", radius);
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = GroupLibrary::ShipOf(squadron);
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems()) {
            const EntStatic* type = part != nullptr ? part->getStatic() : nullptr;
            if (type != nullptr && (Qv2Identify::GetEntStaticId(type->name) == id || type->name == UniverseLibText(subsystem)))
                return AddPointer(*part, colour, radius);
        }
    }
    sagaTracef(kUniverseLibChannel, "EventPointer_AddSubSystemFromEntGroup: could not find subsystem (%s) on entgroup (%s)",
               UniverseLibText(subsystem), UniverseLibText(groupName));
    return 0;
}

float GetReactiveFleetSizeInRU() { return FleetValue(&ReactiveFleet::getReferenceFleetSize); }
float GetReactiveFleetExtraRU() { return FleetValue(&ReactiveFleet::getReferenceRUs); }
float GetActualPlayerFleetSizeInRU() { return FleetValue(&ReactiveFleet::getPlayerFleetSize); }
float GetActualPlayerFleetExtraRU() { return FleetValue(&ReactiveFleet::getPlayerRUs); }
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
    Selection& volumes = universe->getAwakeEntsOfType(EntType::Volume);
    for (uint32_t i = 0; i < volumes.count(); ++i) {
        auto* volume = static_cast<Volume*>(volumes[i]);
        if (!volume->isDead() && volume->getVolName() == name) {
            volume->kill();
            return true;
        }
    }
    return false;
}

PositionAndCoordsysResult Volume_GetPoint(const char* name)
{
    PositionAndCoordsysResult result;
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
    if (universe != nullptr)
        universe->clipToWorldBoundsInner(point);
    return point;
}

int Universe_GetWorldResources() { return universe != nullptr ? universe->TotalUnharvestedRUs() : 0; }

void setRecoverCostOnDestroy(bool recover) { Ship::setRecoverCostOnDestroy(recover); }

const char* getCurrentLevelName()
{
    GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc(false) : nullptr;
    return level != nullptr ? level->name.c_str() : nullptr;
}

}  // namespace luauniverse

namespace {

// The interface's command ids and the rules formats, in the order they are set.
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
    state.SetNumber("RULEFORMAT_CAMPAIGN", GameSettings::RF_CAMPAIGN);
    state.SetNumber("RULEFORMAT_SKIRMISH", GameSettings::RF_SKIRMISH);
    state.SetNumber("RULEFORMAT_MULTIPLAYER", GameSettings::RF_MULTIPLAYER);

    using LuaBinding::Bind;
    using namespace luauniverse;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Universe_GameTime, "Universe_GameTime()");
    QV_BIND(Universe_CurrentPlayer, "Universe_CurrentPlayer()");
    QV_BIND(Universe_PlayerCount, "Universe_PlayerCount()");
    QV_BIND(AreAllied, "AreAllied(player, player)");
    QV_BIND(SetAlliance, "SetAlliance(player, player)");
    QV_BIND(BreakAlliance, "BreakAlliance(player, player)");
    QV_BIND(Wait_Start, "Wait_Start(seconds)");
    QV_BIND(Wait_End, "Wait_End(id)");
    QV_BIND(Universe_Pause, "Universe_Pause(pause, seconds)");
    QV_BIND(Universe_SlowDown, "Universe_SlowDown(speed, seconds)");
    QV_BIND(Universe_SetAvoidance, "Universe_SetAvoidance(on)");
    QV_BIND(Universe_EnableSkip, "Universe_EnableSkip(value)");
    QV_BIND(Universe_NebulaDelete, "Universe_NebulaDelete(nebula, seconds)");
    QV_BIND(Universe_AllowPlayerOrders, "Universe_AllowPlayerOrders(on)");
    QV_BIND(Universe_AllowClicks, "Universe_AllowClicks(on)");
    QV_BIND(Universe_AllowSelect, "Universe_AllowSelect(on)");
    QV_BIND(Universe_EnableCmd, "Universe_EnableCmd(on, command)");
    QV_BIND(Universe_IsMovePadActive, "Universe_IsMovePadActive()");
    QV_BIND(Universe_MoveRestrictToVolume, "Universe_MoveRestrictToVolume(on, volume)");
    QV_BIND(Universe_GetCurrentMoveHeight, "Universe_GetCurrentMoveHeight()");
    QV_BIND(Universe_Fade, "Universe_Fade(level, seconds)");
    QV_BIND(Universe_FadeColour, "Universe_FadeColour({r, g, b, a})");
    QV_BIND(Universe_RulesFormat, "Universe_RulesFormat()");
    QV_BIND(Universe_RulesHasTag, "Universe_RulesHasTag(tag)");
    QV_BIND(Universe_RulesName, "Universe_RulesName()");
    QV_BIND(FOW_ForceUpdate, "FOW_ForceUpdate()");
    QV_BIND(EventPointer_AddEntGroup, "EventPointer_AddEntGroup(group, colour, radius)");
    QV_BIND(EventPointer_AddVolume, "EventPointer_AddVolume(volume, colour, radius)");
    QV_BIND(EventPointer_AddSubSystemFromEntGroup,
            "EventPointer_AddSubSystemFromEntGroup(subsystem, group, colour, radius)");
    QV_BIND(EventPointer_Remove, "EventPointer_Remove(id)");
    QV_BIND(RandomRange, "RandomRange(min, max)");
    QV_BIND(RandomIntMax, "RandomIntMax(n)");
    QV_BIND(GetShipId, "GetShipId(name)");
    QV_BIND(GetSubSystemId, "GetSubSystemId(name)");
    QV_BIND(GetResearchId, "GetResearchId(name)");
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
    QV_BIND(Volume_GetPoint, "Volume_GetPoint(name)");
    QV_BIND(Volume_GetPosition, "Volume_GetPosition(name)");
    QV_BIND(Universe_GetWorldBounds, "Universe_GetWorldBounds()");
    QV_BIND(Universe_ClipToWorldBounds, "Universe_ClipToWorldBounds({x, y, z})");
    QV_BIND(Universe_GetWorldResources, "Universe_GetWorldResources()");
    QV_BIND(setRecoverCostOnDestroy, "setRecoverCostOnDestroy(recover)");
    QV_BIND(getCurrentLevelName, "getCurrentLevelName()");
#undef QV_BIND
    return true;
}

void LuaUniverseLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
