#include "Source/Saga/LuaUniverse.h"

#include <string>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/TimerMap.h"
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

constexpr const char* kUniverseLibraryName = "luauniverse";
constexpr const char* kUniverseChannel = "Universe";
// The deterministic stream of the mission scripts' random numbers.
constexpr int32_t kScriptRandomStream = 10;

const char* UniverseText(const char* s) { return s != nullptr ? s : ""; }

// A reactive-fleet figure, 0 without the fleet (outside a game).
float FleetValue(float (ReactiveFleet::*read)() const)
{
    const ReactiveFleet* fleet = ReactiveFleet::instance();
    return fleet != nullptr ? (fleet->*read)() : 0.0f;
}

bool IsPlayerIndex(int index)
{
    return universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount();
}

bool Multiplayer() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER; }

// A negative radius is traced and replaced by 0 (the object's own size).
float PointerRadius(const char* caller, float radius)
{
    if (radius >= 0.0f)
        return radius;
    sagaTracef(kUniverseChannel, "%s: invalid radius (%f), 0 used", caller, static_cast<double>(radius));
    return 0.0f;
}

uint32_t AddPointer(const Ent& object, unsigned int colour, float radius)
{
    EventPointerManager* pointers = universe->getEventPointerManager();
    if (pointers == nullptr)
        return 0;
    return pointers->AddEvent(object.getEntID(), EventPointerManager::colourFromScript(colour), radius);
}

uint32_t ScriptDraw() { return randomStreams->stream(kScriptRandomStream).hashRandom(); }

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

float Universe_GameTime() { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

int Universe_CurrentPlayer()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
}

int Universe_PlayerCount() { return universe != nullptr ? static_cast<int>(universe->getPlayerCount()) : 0; }

bool AreAllied(int first, int second)
{
    if (!IsPlayerIndex(first) || !IsPlayerIndex(second)) {
        sagaTracef(kUniverseChannel, "\nAreAllied: Invalid player id, player0:%d, player1:%d", first, second);
        return false;
    }
    return Alliance::isAllied(first, second);
}

void SetAlliance(int first, int second)
{
    if (!IsPlayerIndex(first) || !IsPlayerIndex(second)) {
        sagaTracef(kUniverseChannel, "\nSetAlliance: Invalid player id, player0:%d, player1:%d", first, second);
        return;
    }
    Alliance::instance()->setAlliance(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
}

void BreakAlliance(int first, int second)
{
    if (first == second || !IsPlayerIndex(first) || !IsPlayerIndex(second))
        return;
    Alliance::instance()->breakAlliance(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
}

unsigned int Wait_Start(float seconds)
{
    TimerMap* timers = TimerMap::Instance();
    return timers != nullptr ? timers->StartTimer(seconds) : 0;
}

bool Wait_End(unsigned int id)
{
    TimerMap* timers = TimerMap::Instance();
    return timers == nullptr || timers->CheckTimer(id);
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

void Universe_NebulaDelete(const char* name, float seconds)
{
    NebulaGroup* group = name != nullptr ? NebulaGroupManager::instance()->findGroup(name) : nullptr;
    if (group == nullptr) {
        sagaTracef(kUniverseChannel, "Universe_FadeNebula: could not find nebula (%s)", UniverseText(name));
        return;
    }
    group->fadeNebula(seconds);
}

void Universe_AllowPlayerOrders(bool on)
{
    if (const auto allow = SagaHooks::get().allowPlayerOrders)
        allow(on);
}

void Universe_AllowClicks(bool on)
{
    if (const auto allow = SagaHooks::get().allowClicks)
        allow(on);
}

void Universe_AllowSelect(bool on)
{
    if (const auto allow = SagaHooks::get().allowSelect)
        allow(on);
}

void Universe_EnableCmd(bool on, unsigned int command)
{
    // Cancel is how a player leaves a scripted sequence: it stays whatever the script asks.
    if (command == 0) {
        sagaTracef(kUniverseChannel, "Universe_EnableCmd: Cannot disable CancelCommand");
        return;
    }
    if (const auto enable = SagaHooks::get().enableCommand)
        enable(on, command);
}

bool Universe_IsMovePadActive()
{
    const auto on = SagaHooks::get().movePadOn;
    return on != nullptr && on();
}

bool Universe_MoveRestrictToVolume(bool on, const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), QV2_VT_Any);
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point)
        sagaTracef(kUniverseChannel, "Universe_LockXZ: could not find volume (%s)", UniverseText(name));
    if (volume == nullptr)
        return false;
    const auto lock = SagaHooks::get().movePadLock;
    const vector3 at = volume->getPosition();
    return lock != nullptr && lock(on, at.x, at.z);
}

float Universe_GetCurrentMoveHeight()
{
    const auto height = SagaHooks::get().movePadHeight;
    return height != nullptr ? height() : 0.0f;
}

void Universe_Fade(float level, float seconds)
{
    if (const auto fade = SagaHooks::get().fadeOut)
        fade(level, seconds);
}

void Universe_FadeColour(vector4 colour)
{
    if (const auto fade = SagaHooks::get().fadeColour)
        fade(colour);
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

void FOW_ForceUpdate()
{
    FogOfWar::m_forceUpdate = true;
    FogOfWar::calculateFog(true);
}

unsigned int EventPointer_AddEntGroup(const char* groupName, unsigned int colour, float radius)
{
    const ENTGroup* group = GroupLibrary::Find(kUniverseChannel, "EventPointer_AddEntGroup", groupName);
    if (group == nullptr || group->getSquadrons().empty())
        return 0;
    radius = PointerRadius("EventPointer_AddEntGroup", radius);
    const Ship* ship = GroupLibrary::ShipOf(group->getSquadrons()[0]);
    return ship != nullptr ? AddPointer(*ship, colour, radius) : 0;
}

unsigned int EventPointer_AddVolume(const char* name, unsigned int colour, float radius)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), QV2_VT_Any);
    if (volume == nullptr) {
        sagaTracef(kUniverseChannel, "EventPointer_AddVolume: could not find volume (%s)", UniverseText(name));
        return 0;
    }
    radius = PointerRadius("EventPointer_AddVolume", radius);
    return AddPointer(*volume, colour, radius);
}

unsigned int EventPointer_AddSubSystemFromEntGroup(const char* subsystem, const char* groupName, unsigned int colour,
                                                   float radius)
{
    const uint32_t id = Qv2Identify::GetEntStaticId(UniverseText(subsystem));
    const ENTGroup* group =
        GroupLibrary::Find(kUniverseChannel, "EventPointer_AddSubSystemFromEntGroup", groupName);
    if (group == nullptr)
        return 0;
    radius = PointerRadius("EventPointer_AddSubSystemFromEntGroup", radius);
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = GroupLibrary::ShipOf(squadron);
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems()) {
            const EntStatic* type = part != nullptr ? part->getStatic() : nullptr;
            if (type != nullptr && (Qv2Identify::GetEntStaticId(type->name) == id || type->name == UniverseText(subsystem)))
                return AddPointer(*part, colour, radius);
        }
    }
    sagaTracef(kUniverseChannel, "EventPointer_AddSubSystemFromEntGroup: could not find subsystem (%s) on entgroup (%s)",
               UniverseText(subsystem), UniverseText(groupName));
    return 0;
}

void EventPointer_Remove(unsigned int id)
{
    if (EventPointerManager* pointers = universe != nullptr ? universe->getEventPointerManager() : nullptr)
        pointers->RemoveEvent(id);
}

float RandomRange(float low, float high)
{
    if (low >= high || randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(ScriptDraw());
}

unsigned int RandomIntMax(unsigned int count)
{
    if (count == 0 || randomStreams == nullptr)
        return 0;
    return ScriptDraw() % count;
}

unsigned int GetShipId(const char* name) { return Qv2Identify::GetEntStaticId(UniverseText(name)); }

unsigned int GetSubSystemId(const char* name) { return Qv2Identify::GetEntStaticId(UniverseText(name)); }

unsigned int GetResearchId(const char* name) { return Qv2Identify::GetResearchId(UniverseText(name)); }

float GetReactiveFleetSizeInRU() { return FleetValue(&ReactiveFleet::getReferenceFleetSize); }
float GetReactiveFleetExtraRU() { return FleetValue(&ReactiveFleet::getReferenceRUs); }
float GetActualPlayerFleetSizeInRU() { return FleetValue(&ReactiveFleet::getPlayerFleetSize); }
float GetActualPlayerFleetExtraRU() { return FleetValue(&ReactiveFleet::getPlayerRUs); }
float GetMultiplierForExtraShips() { return FleetValue(&ReactiveFleet::getMultiplierForExtraShips); }
float GetMultiplierForExtraRU() { return FleetValue(&ReactiveFleet::getMultiplierForExtraRU); }

void Preload_Ship(const char* type)
{
    if (type != nullptr && type[0] != '\0')
        staticGet(EntType::Ship, type, false);
}

void SetStartFleetSuffix(const char* suffix)
{
    if (GameSettings* settings = GameSettings::Instance())
        settings->setFleetText(UniverseText(suffix));
}

void Volume_AddSphere(const char* name, vector3 centre, float radius)
{
    AddVolume(new Sphere(UniverseText(name), centre, radius, true));
}

void Volume_AddCube(const char* name, vector3 centre, float size)
{
    const float half = size * 0.5f;
    AddVolume(new AxisAlignBox(UniverseText(name), centre.x - half, centre.x + half, centre.y - half, centre.y + half,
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
    const Volume* point = GameQuery::FindVolumeByName(UniverseText(name), QV2_VT_Point);
    if (point == nullptr)
        return result;
    result.found = true;
    result.position = point->getPosition();
    result.coordsys = point->getCoordSys();
    return result;
}

vector3 Volume_GetPosition(const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), QV2_VT_Any);
    return volume != nullptr ? volume->getPosition() : vector3(0.0f, 0.0f, 0.0f);
}

vector3 Universe_GetWorldBounds()
{
    return universe != nullptr ? universe->getWorldBoundsInner() : vector3(0.0f, 0.0f, 0.0f);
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

LuaUniverseLib& LuaUniverseLib::instance()
{
    static LuaUniverseLib library;
    return library;
}

void LuaUniverseLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kUniverseLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kUniverseLibraryName, &instance());
}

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
