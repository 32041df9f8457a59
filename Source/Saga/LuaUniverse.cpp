/*
 * Gives mission scripts their functions for game time, alliances, waits, fades, event pointers,
 * random numbers and volumes, and binds them to a Lua state. A script call enters a free function
 * in luauniverse, which checks its arguments and passes the work to an engine object or to a
 * function pointer in SagaHooks. Code that uses the universe tests it for null first, and an unset
 * hook turns the call into a no-op or a false or zero result. SetCommandNumbers publishes the ids
 * that Universe_EnableCmd takes, so the order of the name table is part of the script interface.
 */
#include "Source/Saga/LuaUniverse.h"
#include "Source/Saga/LuaUniverseEdition.h"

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

// Turns null into an empty string, so a missing script argument can be printed with %s or passed
// on as a name.
const char* UniverseText(const char* s) { return s != nullptr ? s : ""; }

// With two players, 0 and 1 pass while 2 and -1 fail. Without a universe no index passes, so
// callers need no null test of their own before using the result.
bool IsPlayerIndex(int index)
{
    return universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount();
}

// Dereferences randomStreams without a test, so a caller must check it first, as RandomRange and
// RandomIntMax do.
uint32_t ScriptDraw() { return randomStreams->stream(kScriptRandomStream).hashRandom(); }

}  // namespace

namespace luauniverse::edition {

// A reactive-fleet figure, 0 without the fleet (outside a game).
float FleetValue(float (ReactiveFleet::*read)() const)
{
    // The fleet is looked up on each call and not kept, so a figure read between games falls back
    // to 0.
    const ReactiveFleet* fleet = ReactiveFleet::instance();
    return fleet != nullptr ? (fleet->*read)() : 0.0f;
}

// The pointer's number is the object's id; a second pointer for an object keeps the first.
uint32_t AddPointer(const Ent& object, unsigned int colour, float radius)
{
    // With no universe or no pointer manager the result is 0, and nothing is added.
    EventPointerManager* pointers = universe != nullptr ? universe->getEventPointerManager() : nullptr;
    if (pointers == nullptr)
        return 0;
    return pointers->AddEvent(object.getEntID(), EventPointerManager::colourFromScript(colour), radius);
}

// Takes ownership of a newly allocated volume: it is either deleted here or handed to the
// universe. The caller must not touch the pointer afterwards, since it may already be gone.
void AddVolume(Volume* volume)
{
    if (universe == nullptr || !CanJoin(*volume)) {
        delete volume;
        return;
    }
    // The position update comes before the volume joins the awake entities, so it is not listed
    // with that step still to do.
    volume->changedPosition();
    universe->addAwakeEnt(volume);
}

}  // namespace luauniverse::edition

namespace luauniverse {

float Universe_GameTime() { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

int Universe_PlayerCount() { return universe != nullptr ? static_cast<int>(universe->getPlayerCount()) : 0; }

bool AreAllied(int first, int second)
{
    // Both indices are checked before Alliance sees them; a bad one is traced and answered as not
    // allied.
    if (!IsPlayerIndex(first) || !IsPlayerIndex(second)) {
        sagaChannelTracef(kUniverseChannel, "\nAreAllied: Invalid player id, player0:%d, player1:%d", first, second);
        return false;
    }
    return Alliance::isAllied(first, second);
}

void SetAlliance(int first, int second)
{
    if (!IsPlayerIndex(first) || !IsPlayerIndex(second)) {
        sagaChannelTracef(kUniverseChannel, "\nSetAlliance: Invalid player id, player0:%d, player1:%d", first, second);
        return;
    }
    // The casts to unsigned cannot wrap, because IsPlayerIndex has already refused negative
    // values.
    Alliance::instance()->setAlliance(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
}

void BreakAlliance(int first, int second)
{
    // Unlike SetAlliance, this ignores bad indices without a trace, and it also ignores a player
    // paired with itself.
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
    // Without a timer map the wait counts as over, so a script that polls until this is true does
    // not hang. This matches Wait_Start, which returns 0 in that case.
    return timers == nullptr || timers->CheckTimer(id);
}

void Universe_NebulaDelete(const char* name, float seconds)
{
    // A null name skips the search and is handled like an unknown group: traced, with nothing
    // faded.
    NebulaGroup* group = name != nullptr ? NebulaGroupManager::instance()->findGroup(name) : nullptr;
    if (group == nullptr) {
        sagaChannelTracef(kUniverseChannel, "Universe_FadeNebula: could not find nebula (%s)", UniverseText(name));
        return;
    }
    group->fadeNebula(seconds);
}

void Universe_AllowPlayerOrders(bool on)
{
    // The hook is a function pointer that may be unset; the request is then dropped. The other
    // interface switches below follow the same pattern.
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

// Command 0 is MUI_CancelCommand, the first entry of kUniverseCommandNames. The test ignores the
// on flag, so a request to enable it is also traced and dropped.
void Universe_EnableCmd(bool on, unsigned int command)
{
    // Cancel is how a player leaves a scripted sequence: it stays whatever the script asks.
    if (command == 0) {
        sagaChannelTracef(kUniverseChannel, "Universe_EnableCmd: Cannot disable CancelCommand");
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

// Returns what the lock hook reports, or false when the volume or the hook is missing. The volume
// is needed even when on is false, because the lookup comes before the hook is called.
bool Universe_MoveRestrictToVolume(bool on, const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), GameQuery::kAnyVolumeKind);
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point)
        sagaChannelTracef(kUniverseChannel, "Universe_LockXZ: could not find volume (%s)", UniverseText(name));
    if (volume == nullptr)
        return false;
    const auto lock = SagaHooks::get().movePadLock;
    const vector3 at = volume->getPosition();
    // Only x and z are passed, so the volume's height plays no part in the lock.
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

void FOW_ForceUpdate()
{
    // The flag is set before the calculation, so it is already up when calculateFog runs.
    FogOfWar::m_forceUpdate = true;
    FogOfWar::calculateFog(true);
}

void EventPointer_Remove(unsigned int id)
{
    if (EventPointerManager* pointers = universe != nullptr ? universe->getEventPointerManager() : nullptr)
        pointers->RemoveEvent(id);
}

// An empty or reversed range returns low and takes no draw from the script stream. Otherwise the
// unit value scales the span: with 10 and 20, a unit value of 0.25 gives 12.5.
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
    // The remainder keeps the result from 0 to count - 1: a draw of 17 with count 5 gives 2. The
    // zero test above also prevents a division by zero.
    return ScriptDraw() % count;
}

// Ships and subsystems go through the same static id lookup, so GetSubSystemId returns the same
// number for the same name.
unsigned int GetShipId(const char* name) { return Qv2Identify::GetEntStaticId(UniverseText(name)); }

unsigned int GetSubSystemId(const char* name) { return Qv2Identify::GetEntStaticId(UniverseText(name)); }

unsigned int GetResearchId(const char* name) { return Qv2Identify::GetResearchId(UniverseText(name)); }

void Preload_Ship(const char* type)
{
    // Null and empty names are skipped before the lookup, whose result is not used here.
    if (type != nullptr && type[0] != '\0')
        staticGet(EntType::Ship, type, false);
}

void SetStartFleetSuffix(const char* suffix)
{
    if (GameSettings* settings = GameSettings::Instance())
        settings->setFleetText(UniverseText(suffix));
}

vector3 Volume_GetPosition(const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), GameQuery::kAnyVolumeKind);
    // An unknown name yields the origin, which a script cannot tell from a volume that really
    // stands there.
    return volume != nullptr ? volume->getPosition() : vector3(0.0f, 0.0f, 0.0f);
}

vector3 Universe_GetWorldBounds()
{
    return universe != nullptr ? universe->getWorldBoundsInner() : vector3(0.0f, 0.0f, 0.0f);
}

// Pausing is a slow-down to speed 0, and resuming always goes to speed 1. A script that slowed the
// game to 0.5, then paused and resumed, ends at 1 and must call Universe_SlowDown again.
// Multiplayer games ignore both functions.
void Universe_Pause(bool pause, float seconds)
{
    if (universe != nullptr && !edition::MultiplayerGame())
        universe->SetSlowDownSpeed(pause ? 0.0f : 1.0f, seconds);
}

void Universe_SlowDown(float speed, float seconds)
{
    if (universe != nullptr && !edition::MultiplayerGame())
        universe->SetSlowDownSpeed(speed, seconds);
}

void Universe_SetAvoidance(bool on)
{
    if (universe != nullptr)
        universe->setAvoidanceEnabled(on);
}

void Volume_AddSphere(const char* name, vector3 centre, float radius)
{
    edition::AddVolume(new Sphere(UniverseText(name), centre, radius, true));
}

void Volume_AddCube(const char* name, vector3 centre, float size)
{
    // The size is the full edge length, so half goes to each side of the centre: centre x 100 with
    // size 40 spans 80 to 120. The box takes its bounds as low and high pairs, axis by axis.
    const float half = size * 0.5f;
    edition::AddVolume(new AxisAlignBox(UniverseText(name), centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                               centre.z - half, centre.z + half, true));
}

bool Volume_Delete(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return false;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Volume)) {
        // The cast relies on the list holding only entities of type Volume, which the query asked
        // for.
        auto* volume = static_cast<Volume*>(ent);
        // Volumes already killed but still listed are passed over, so a second call can reach
        // another volume of the same name. Each call kills at most one and leaves the loop at
        // once, so iteration does not go on after the kill.
        if (!volume->isDead() && volume->getVolName() == name) {
            volume->kill();
            return true;
        }
    }
    return false;
}

float GetMultiplierForExtraShips() { return edition::FleetValue(&ReactiveFleet::getMultiplierForExtraShips); }
float GetMultiplierForExtraRU() { return edition::FleetValue(&ReactiveFleet::getMultiplierForExtraRU); }

}  // namespace luauniverse

LuaUniverseLib& LuaUniverseLib::instance()
{
    static LuaUniverseLib library;
    return library;
}

// Safe to repeat: the library is added only when the name is free. LuaLibMan receives the address
// of a function-local static, which must not be deleted.
void LuaUniverseLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kUniverseLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kUniverseLibraryName, &instance());
}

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

void LuaUniverseLib::SetCommandNumbers(LuaConfig& state)
{
    int id = 0;
    // An id is the name's position in the table: MUI_CancelCommand gets 0, MUI_WaypointCommand 1
    // and MUI_AttackCommand 7. Inserting or moving a name renumbers those after it, and
    // Universe_EnableCmd depends on cancel staying first.
    for (const char* name : kUniverseCommandNames)
        state.SetNumber(name, id++);
}

void LuaUniverseLib::BindCommon(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luauniverse;
// The macro turns the function's own name into its Lua name, so renaming a C++ function also
// renames it for scripts. The usage text is a separate string and must be kept in step by hand.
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
    // The usage text shows a vector3 argument as a table of three numbers.
    QV_BIND(Volume_AddSphere, "Volume_AddSphere(name, {x, y, z}, radius)");
    QV_BIND(Volume_AddCube, "Volume_AddCube(name, {x, y, z}, size)");
    QV_BIND(Volume_Delete, "Volume_Delete(name)");
    QV_BIND(Universe_GetWorldBounds, "Universe_GetWorldBounds()");
    QV_BIND(Universe_ClipToWorldBounds, "Universe_ClipToWorldBounds({x, y, z})");
#undef QV_BIND
}

// Counterpart of the StoreLuaBindingObj calls made through QV_BIND: it clears the binding objects
// kept for this state.
void LuaUniverseLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
