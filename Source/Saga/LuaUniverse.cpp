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

bool IsPlayerIndex(int index)
{
    return universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount();
}

uint32_t ScriptDraw() { return randomStreams->stream(kScriptRandomStream).hashRandom(); }

}  // namespace

namespace luauniverse {

float Universe_GameTime() { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

int Universe_PlayerCount() { return universe != nullptr ? static_cast<int>(universe->getPlayerCount()) : 0; }

bool AreAllied(int first, int second)
{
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

void Universe_NebulaDelete(const char* name, float seconds)
{
    NebulaGroup* group = name != nullptr ? NebulaGroupManager::instance()->findGroup(name) : nullptr;
    if (group == nullptr) {
        sagaChannelTracef(kUniverseChannel, "Universe_FadeNebula: could not find nebula (%s)", UniverseText(name));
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

bool Universe_MoveRestrictToVolume(bool on, const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), GameQuery::kAnyVolumeKind);
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point)
        sagaChannelTracef(kUniverseChannel, "Universe_LockXZ: could not find volume (%s)", UniverseText(name));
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

void FOW_ForceUpdate()
{
    FogOfWar::m_forceUpdate = true;
    FogOfWar::calculateFog(true);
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

vector3 Volume_GetPosition(const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(UniverseText(name), GameQuery::kAnyVolumeKind);
    return volume != nullptr ? volume->getPosition() : vector3(0.0f, 0.0f, 0.0f);
}

vector3 Universe_GetWorldBounds()
{
    return universe != nullptr ? universe->getWorldBoundsInner() : vector3(0.0f, 0.0f, 0.0f);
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

