// What the squadron suites share: a ship type able to carry every command the order entry points
// build, squadrons of it placed awake, and a listener that keeps the squadron events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"

namespace SquadronKit {

// Abilities and records for every order an entry point checks (Kamikaze only when asked).
inline ShipStatic* AbleType(const char* name, bool kamikaze = false)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 1000.0f, vector3(20, 10, 40)));
    for (int32_t ability : {AB_Move, AB_Attack, AB_Guard, AB_Repair, AB_Harvest, AB_Mine, AB_Capture, AB_Dock,
                            AB_Hyperspace, AB_Parade, AB_FormHyperspaceGate, AB_HyperspaceViaGate, AB_Retire,
                            AB_Salvage, AB_SalCap, AB_Custom})
        type->abilities[ability] = true;
    type->abilities[AB_Kamikaze] = kamikaze;
    for (CommandType kind : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
        type->commandData[kind] = SimKit::commandRecord(kind);
    // A tuning slot per kit attack family.
    SimKit::kitAttackFamily("Frigate");
    type->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(
        static_cast<int32_t>(FamilyListMgr::instance()->getList(FamilyListMgr::Attack).size()));
    type->commandData[COMMAND_Hyperspace] = std::make_unique<HyperSpaceCommandStaticInfo>();
    type->commandData[COMMAND_Retire] = std::make_unique<RetireCommandStaticInfo>();
    type->commandData[COMMAND_HyperspaceViaGate] = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
    for (CommandType kind : {COMMAND_Dock, COMMAND_Resource, COMMAND_Launch, COMMAND_WaypointMove, COMMAND_Parade,
                             COMMAND_Guard, COMMAND_Capture, COMMAND_FormHyperspaceGate,
                             COMMAND_Repair, COMMAND_LayMines, COMMAND_Salvage, COMMAND_SalCap, COMMAND_Custom})
        type->commandData[kind] = SimKit::commandRecord(kind);
    return type;
}

// A squadron of the type for the player, placed awake.
inline Squadron* Spawn(const char* type, int32_t player, const vector3& at = vector3::zero)
{
    Ship* ship = SimKit::spawnSquadronShip(type, player, at);
    return ship != nullptr ? ship->getSquadron() : nullptr;
}

// The same, seen by the first `players` players (what may be attacked must be seen).
inline Squadron* SpawnSeen(const char* type, int32_t player, const vector3& at, uint32_t players = 3)
{
    Squadron* squadron = Spawn(type, player, at);
    for (uint32_t p = 0; squadron != nullptr && p < players; ++p)
        squadron->getLeadShip()->getVisibility().inherentlyVisible(p, VisFull);
    return squadron;
}

// One event a squadron published: its kind, its number (command type, status or combat code), its
// squadron's id, its player's index and the number of its targets (-1: none given).
struct Heard {
    int32_t kind;
    int32_t value;
    uint32_t squadron;
    int32_t player;
    int32_t targets;
    bool operator==(const Heard& o) const
    {
        return kind == o.kind && value == o.value && squadron == o.squadron && player == o.player &&
               targets == o.targets;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{" << h.kind << ", " << h.value << ", " << h.squadron << ", " << h.player << ", " << h.targets << "}";
}

class Ears : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        const int32_t player = event.m_player != nullptr ? event.m_player->m_playerIndex : -1;
        const auto id = [](const Squadron* s) { return s != nullptr ? s->m_id : 0u; };
        if (const auto* given = dynamic_cast<const GameEvent_CommandGiven*>(&event))
            heard.push_back({event.m_kind, given->m_commandType, id(given->m_squadron), player, Count(given->m_targets)});
        else if (const auto* refused = dynamic_cast<const GameEvent_CommandCouldNotBeIssued*>(&event))
            heard.push_back({event.m_kind, refused->m_commandType, id(refused->m_squadron), player, -1});
        else if (const auto* done = dynamic_cast<const GameEvent_CommandCompelete*>(&event))
            heard.push_back({event.m_kind, done->m_commandType, id(done->m_squadron), player, -1});
        else if (const auto* cancelled = dynamic_cast<const GameEvent_CommandCancelled*>(&event))
            heard.push_back({event.m_kind, cancelled->m_status, id(cancelled->m_squadron), player, -1});
        else if (const auto* status = dynamic_cast<const GameEvent_HyperspaceStatus*>(&event))
            heard.push_back({event.m_kind, status->m_status, id(status->m_squadron), player, -1});
        else if (const auto* tactics = dynamic_cast<const GameEvent_TacticsSet*>(&event))
            heard.push_back({event.m_kind, tactics->m_status, id(tactics->m_squadron), player, -1});
        else if (const auto* spotted = dynamic_cast<const GameEvent_SquadronSpotted*>(&event))
            heard.push_back({event.m_kind, 0, id(spotted->m_squadron), player, -1});
        else if (const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event))
            heard.push_back({event.m_kind, combat->m_status, id(combat->m_squadron), player,
                             static_cast<int32_t>(combat->m_selection.count())});
    }
    // The events of one kind.
    std::vector<Heard> of(int32_t kind) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.kind == kind)
                out.push_back(h);
        }
        return out;
    }
    std::vector<Heard> heard;

private:
    static int32_t Count(const Selection* targets) { return targets != nullptr ? static_cast<int32_t>(targets->count()) : -1; }
};

inline int32_t TypeOf(const Command* command) { return command != nullptr ? command->getCommandType() : -1; }

}  // namespace SquadronKit
