/*
 * Turns engine game events into calls of mission script functions. A binding stores a function
 * name under an event type in the listener's map; when the bus delivers an event, OnEvent looks up
 * its kind, refills the two shared groups if the kind has two subjects, and calls the stored
 * function by name in the Saga's Lua state. The bindings reach the listener through i(), which
 * also attaches it to the current bus, so a newly made bus reaches it only after some call to i().
 */
#include "Source/Saga/LuaGameEvents.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luagameevents";
constexpr const char* kParam0 = "Listen_EntGroup_Param0";
constexpr const char* kParam1 = "Listen_EntGroup_Param1";

struct Constant {
    const char* name;
    int value;
};
// Register publishes each pair as a number in the script state, and scripts hand that number back
// as the map key. OnEvent compares it with the event's m_kind, so every value must stay equal to
// the engine's number for that kind.
const Constant kEventTypes[] = {
    {"GE_SalCapStarting", 15},           {"GE_ShipCaptured", 13},
    {"GE_ShipCaptureFailed", 14},        {"GE_SalCapLatchedTarget", 23},
    {"GE_SalCapGrabbedTarget", 16},      {"GE_SalCapWaiting", 17},
    {"GE_SalCapReturningTarget", 18},    {"GE_SalCapCapturedTarget", 19},
    {"GE_SalCapHarvestedTech", 20},      {"GE_SalCapTechnologyReturned", 21},
    {"GE_SalCapHandoffTarget", 22},      {"GE_ShipRepairs", 24},
    {"GE_ResourceCollection", 25},       {"GE_PlayerAlliance", 26},
    {"GE_ShipDocked", 27},               {"GE_ShipLaunched", 28},
    {"GE_CloakingStatusChange", 29},     {"GE_CommandGiven", 30},
    {"GE_CommandCouldNotBeIssued", 31},  {"GE_TacticsSet", 32},
    {"GE_EngagementRangeSet", 33},       {"GE_EngagementRangeForceSet", 34},
    {"GE_StrikeGroupFormed", 35},        {"GE_Combat", 36},
    {"GE_DefenseFieldStatusChange", 37}, {"GE_CommandCancelled", 38},
    {"GE_Hyperspace", 39},               {"GE_SpecialSpeech", 40},
    {"GE_SubSystem", 41},                {"GE_UnitCapsReached", 42},
    {"GE_CloudEvent", 43},               {"GE_CommandComplete", 44},
    {"GE_SquadronSpotted", 45},          {"NDGE_HotkeyGroupSelected", 46},
    {"NDGE_ShipsSelected", 47},          {"NDGE_SubsysSelected", 48},
    {"NDGE_BattleStatus", 49},           {"NDGE_Objectives", 50},
    {"NDGE_RenderModel", 51},            {"NDGE_BuildingUnit", 52},
    {"NDGE_PlayerNameChanged", 53},
};

Squadron* SquadronOf(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? const_cast<Ent*>(ent)->getShipPtr() : nullptr;
    return ship != nullptr ? ship->getSquadron() : nullptr;
}

Squadron* SquadronOf(const EntID& id)
{
    const Ship* ship = id.getShipPtr();
    return ship != nullptr ? ship->getSquadron() : nullptr;
}

// The two subjects' squadrons of an event that names them (null where a subject is missing or
// has died: nothing is added for it).
bool Subjects(const GameEventSys::Event& event, Squadron*& first, Squadron*& second)
{
    // Cleared first, so a failed cast below leaves both null and the groups end up empty instead
    // of holding an earlier event's ships.
    first = second = nullptr;
    const int32_t kind = event.m_kind;
    // The kind alone decides the result. If the cast fails, true is still returned and the script
    // gets the names of two empty groups.
    if (kind >= GameEventKind::SalCapEventFirst && kind <= GameEventKind::SalCapEventLast) {
        if (const auto* salCap = dynamic_cast<const GameEvent_SalCapEvent*>(&event)) {
            first = SquadronOf(salCap->m_craft);
            second = SquadronOf(salCap->m_target);
        }
        return true;
    }
    if (kind == GameEventKind::ShipDocked || kind == GameEventKind::ShipLaunched) {
        if (const auto* docked = dynamic_cast<const GameEvent_ShipDocked*>(&event)) {
            first = SquadronOf(docked->m_dockingShip);
            second = SquadronOf(docked->m_carrier);
        }
        return true;
    }
    return false;
}

// Uses `universe` without a test, so the caller must check it first, as OnEvent does. The group is
// emptied for a null squadron too.
void Fill(const char* name, Squadron* squadron)
{
    ENTGroup* group = universe->getENTGroupManager().addENTGroup(name);
    if (group == nullptr)
        return;
    group->getSquadrons().clear();
    if (squadron != nullptr)
        group->addSquadronToENTGroup(squadron);
}

void GameEvent_Listen(int type, const char* function) { LuaGameEventListener::i().listen(type, function); }
void GameEvent_UnListen(int type) { LuaGameEventListener::i().unlisten(type); }
const char* GameEvent_IsListening(int type)
{
    // The text belongs to the listener's map entry and stays valid only until that entry is
    // replaced or erased. A type stored with a null function reads as empty, just like a type
    // nobody listens to.
    const char* function = LuaGameEventListener::i().isListening(type);
    return function != nullptr ? function : "";
}

}  // namespace

LuaGameEventListener& LuaGameEventListener::i()
{
    static LuaGameEventListener* listener = new LuaGameEventListener;
    // Each game makes its own bus: the listener follows it.
    GameEventSys* bus = GameEventSys::Instance();
    // Asking the bus first avoids a second registration. With no bus at all the listener is still
    // returned, so types can be recorded before one exists.
    if (bus != nullptr && !bus->IsClientRegistered(listener))
        bus->RegisterClient(listener);
    return *listener;
}

void LuaGameEventListener::listen(int type, const char* function)
{
    // One function per type: listening to 36 with one name and then with another leaves only the
    // second.
    m_listeners[type].function = function != nullptr ? function : "";
}

bool LuaGameEventListener::unlisten(int type)
{
    if (m_listeners.erase(type) == 0) {
        sagaTracef("Listen", "GameEvent_UnListen: %d not being listened to; ignoring.", type);
        return false;
    }
    return true;
}

const char* LuaGameEventListener::isListening(int type) const
{
    const auto it = m_listeners.find(type);
    return it != m_listeners.end() ? it->second.function.c_str() : nullptr;
}

void LuaGameEventListener::OnEvent(const GameEventSys::Event& event)
{
    // A kind without an entry ends here, before the shared groups are touched.
    const auto it = m_listeners.find(event.m_kind);
    if (it == m_listeners.end())
        return;
    // A copy: the script's function may listen or stop listening.
    const std::string function = it->second.function;
    Squadron* first = nullptr;
    Squadron* second = nullptr;
    // The groups live in the universe, so without one even a docking event is passed on with two
    // empty texts.
    const bool named = Subjects(event, first, second) && universe != nullptr;
    if (named) {
        Fill(kParam0, first);
        Fill(kParam1, second);
    }
    // Checked after the groups are filled: without a script state only the call is dropped.
    Saga* host = Saga::i();
    if (host == nullptr || host->getLuaConfig() == nullptr)
        return;
    LuaBinding::Call<void> call;
    call.Execute<const char*, const char*>(host->getLuaConfig(), function.c_str(), named ? kParam0 : "",
                                           named ? kParam1 : "");
}

LuaGameEventsLib& LuaGameEventsLib::instance()
{
    static LuaGameEventsLib library;
    return library;
}

void LuaGameEventsLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaGameEventsLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    StoreLuaBindingObj(state, Bind(&state, "GameEvent_Listen", "GameEvent_Listen(type, function)", GameEvent_Listen));
    StoreLuaBindingObj(state, Bind(&state, "GameEvent_UnListen", "GameEvent_UnListen(type)", GameEvent_UnListen));
    StoreLuaBindingObj(state,
                       Bind(&state, "GameEvent_IsListening", "GameEvent_IsListening(type)", GameEvent_IsListening));
    for (const Constant& constant : kEventTypes)
        state.SetNumber(constant.name, constant.value);
    return true;
}

// Clears the stored binding objects; the listener's map is left as it is.
void LuaGameEventsLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
