/*
 * Plays a three-player match whose scripted ticks push orders, mostly through Order::Execute, and
 * prints the resulting state as text lines that can be compared between runs. The constructor
 * prepares the level library and ship types and starts an in-memory level; from then on Orders()
 * acts on chosen ticks and dump() writes what they left behind. Both look ships up by squadron
 * name in the shared universe, so the names in the level script, the orders and the dump must
 * agree. Many orders come from a player who does not own the target, so one wrongly accepted would
 * alter the output.
 */
#include "tests/Support/Sim/OrdersFixture.h"

#include <cstring>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace SimKit {

namespace {

// Red squadrons belong to player 0, Blue to player 1 and Green to player 2. Blue2 is a carrier in
// spite of sitting among the fighters, which is why dump() lists it with Carrier0 and Carrier1.
const char* const kOrdersLevelScript =
    "maxPlayers = 3\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('Carrier0', 'ordf_carrier', {-4000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Carrier1', 'ordf_carrier', {4000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red1', 'ordf_fighter', {-3000, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red2', 'ordf_fighter', {-3000, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Blue1', 'ordf_fighter', {3000, 0, 1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Blue2', 'ordf_carrier', {3000, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Green1', 'ordf_fighter', {0, 0, 4000}, 2, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Green2', 'ordf_fighter', {500, 0, 4000}, 2, {0, 0, 0}, 1, 0)\n"
    "end\n";

void AbleForOrders(ShipStatic* type)
{
    // Both tables are filled for the same type: the ability flags here and the command records
    // below, so the move, attack and scuttle orders of the match have data to work with.
    for (int32_t ability : {AB_Move, AB_Attack, AB_Scuttle})
        type->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
        type->commandData[kind] = commandRecord(kind);
    type->allowScuttle = true;
}

void MakeOrdersTypes()
{
    AbleForOrders(static_cast<ShipStatic*>(plainRecord(EntType::Ship, "ordf_fighter", 900.0f, vector3(10.0f, 5.0f, 20.0f))));
    auto* carrier = static_cast<ShipStatic*>(plainRecord(EntType::Ship, "ordf_carrier", 20000.0f, vector3(100, 60, 300)));
    AbleForOrders(carrier);
    // Orders() drives build queues, auto-launch and rally points on the carriers alone, so only
    // they get build data and a ship hold.
    carrier->buildData = std::make_unique<BuildQueueStatic>();
    carrier->setShipHoldStatic(new ShipHoldStatic());
}

Squadron* Named(const char* name) { return namedSquadron(name); }

// Collects lead ships for orders that take a selection instead of a squadron list. A name whose
// squadron is gone is skipped, so the selection may be shorter than the list, or empty.
Selection ShipsOfForOrders(std::initializer_list<const char*> names)
{
    Selection ships;
    for (const char* name : names) {
        if (const Squadron* squadron = Named(name))
            ships.push_back(squadron->getLeadShip());
    }
    return ships;
}

// Runs an order as the frame's execution does.
void Run(const Order& order) { order.Execute(); }

}  // namespace

OrdersFixture::OrdersFixture(const FixturePerturbation& perturbation) : PlayedFixture(perturbation, kPlayers)
{
    // The library and the types come before start(), because the level script calls addSquadron
    // with the type names registered by MakeOrdersTypes().
    LuaLoadLevelLib::Install();
    MakeOrdersTypes();
    start(levelInMemory("Orders Fixture", "kit:ordersfixture.level", kPlayers, &scriptBytes(kOrdersLevelScript)));
}

void OrdersFixture::Orders(int tick)
{
    // Declared ahead of the switch because C++ forbids jumping to a later case label past an
    // initialised variable in the same scope.
    const float shaderValues[3] = {0.25f, 0.5f, 0.75f};
    switch (tick) {
    case 0:
        // The balance gets a fraction on purpose: 1000 * 1024 + 300 raw is about 1000.29 RUs, so
        // arithmetic that dropped the low bits would show in the raw value printed by dump().
        for (uint32_t p = 0; p < kPlayers; ++p)
            universe->getPlayer(static_cast<int32_t>(p))->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1000 * 1024 + 300));
        for (const char* name : {"Red1", "Red2", "Blue1"}) {
            // These moves go straight to the squadron without an Order object. Each target is
            // relative to the current position, so Red1, placed at z 1500, heads for z 3500 if it
            // has not moved yet.
            if (Squadron* s = Named(name))
                s->orderMoveCommand(s->getPositionDtrm() + vector3(0, 0, 2000), s->getPlayerOwner()->m_playerIndex, false,
                                    Command::CO_Order);
        }
        break;
    case 5:
        // Player 1 does not own Carrier0. If this toggle were taken as well as the owner's, the
        // two would cancel out and the auto-launch column would stay as it was.
        Run(ToggleAutoLaunchOrder(1, namedShip("Carrier0")));
        Run(ToggleAutoLaunchOrder(0, namedShip("Carrier0")));
        break;
    case 10:
        Run(SetRallyPointOrder(1, namedSquadrons({"Carrier0"}), vector3(7, 8, 9)));
        Run(SetRallyPointOrder(0, namedSquadrons({"Carrier0"}), vector3(-4000, 0, 3000)));
        // This rally point is a ship instead of a position, which fills the rally object's id in
        // the H line.
        Run(SetRallyPointOrder(1, namedSquadrons({"Carrier1"}), namedShip("Blue1")));
        break;
    case 12:
        // Squadron orders: the owner's move is taken, another player's is refused on every peer.
        Run(MoveOrder(0, namedSquadrons({"Red2"}), vector3(-2000, 0, -2500), vector3::zero, false, true));
        Run(MoveOrder(2, namedSquadrons({"Red2"}), vector3::zero, vector3::zero, false, true));
        // The selection mixes player 1's Blue1 with player 0's Red1, and the target is Red1
        // itself, so ownership has to be settled per squadron and not for the whole order.
        Run(AttackOrder(1, namedSquadrons({"Blue1", "Red1"}), ShipsOfForOrders({"Red1"}), false));
        break;
    case 15:
        // The two pauses name different queues, 0 from the wrong player and 1 from the owner. If
        // only the owner's is taken, the last column of Carrier1's H line reads 01.
        Run(PauseQueueOrder(0, namedShip("Carrier1"), 0));
        Run(PauseQueueOrder(1, namedShip("Carrier1"), 1));
        Run(BuildOrder(0, namedShip("Carrier0"), 4, true, EntID(), 2));
        Run(PauseBuildJobOrder(0, namedShip("Carrier0"), 1));
        Run(MoveToTopOfBuildQueue(0, namedShip("Carrier0"), 1));
        Run(BuildOrder(0, namedShip("Carrier0"), 4, false, EntID(), 1));
        break;
    case 20:
        Run(HaltOrder(1, namedSquadrons({"Red1"}), true));
        Run(HaltOrder(0, namedSquadrons({"Red1", "Blue1"}), true));
        break;
    case 22:
        Run(MoveToEntOrder(2, namedSquadrons({"Green1", "Green2"}), namedShip("Carrier1"), vector3(0, 0, 800), vector3::zero));
        Run(SetTacticsOrder(2, namedSquadrons({"Green1", "Red1"}), 0x0122));
        Run(RotateOrder(0, namedSquadrons({"Red1"}), vector3(-3000, 0, 0), vector3(-3000, 0, 1500)));
        break;
    case 25:
        Run(ResearchOrder(1, 3));
        Run(PauseResearchOrder(1));
        // Players are numbered 0 to 2 here, so 6 tests an order from a player who does not exist.
        Run(PauseResearchOrder(6));
        break;
    case 30:
        Run(AllianceOrder(0, 2, 0));
        // At this point player 0 has named player 2, but player 2 answers only at tick 31, so this
        // transfer runs on a one-sided alliance.
        Run(AllianceTransferOrder(0, 2, 500, SquadronList()));
        break;
    case 31:
        Run(AllianceOrder(2, 0, 0));
        // 5000 is far above the roughly 1000 RUs given at tick 0, and the next transfer carries a
        // negative amount, so both ends of the range are tried.
        Run(AllianceTransferOrder(0, 2, 5000, SquadronList()));
        Run(AllianceTransferOrder(2, 0, -20, SquadronList()));
        Run(AllianceOrder(1, 0, 2));
        break;
    case 40:
        // A paused game runs no frames: the pause and the unpauses come in one frame, the one for
        // another frame refused, the one for this frame taken.
        Run(PauseOrder(1));
        // With m_frameCount at 40 the three orders name frames 41, 39 and 40, so both neighbours
        // are tried before the matching one.
        Run(UnpauseOrder(1, universe->m_frameCount + 1));
        Run(UnpauseOrder(1, universe->m_frameCount - 1));
        Run(UnpauseOrder(1, universe->m_frameCount));
        break;
    case 41:
        // The game is already running again here, so this covers an unpause with nothing to undo.
        Run(UnpauseOrder(1, universe->m_frameCount));
        break;
    case 50:
        // Player 0 owns Red2 but not Blue2. Blue2 is among the carriers that dump() lists, so its
        // loss would turn its H line into "gone".
        Run(ScuttleOrder(0, ShipsOfForOrders({"Blue2", "Red2"})));
        break;
    case 60:
        Run(ShaderDataOrder(2, namedSquadrons({"Red1"}), 3, 3, 0, shaderValues));
        break;
    case 70:
        Run(SurrenderOrder(1));
        break;
    case 90:
        Run(AllianceOrder(2, 0, 1));
        break;
    default:
        break;
    }
}

void OrdersFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    // Without a universe the P lines are left out, while the U line below is still written with
    // zeros.
    for (uint32_t p = 0; p < kPlayers && universe != nullptr; ++p) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(p));
        std::fprintf(out, "P %d %u %u %d %d %d\n", tick, p, player->m_allies, player->getNumResourceUnitsFixedPoint().Raw(),
                     player->m_ResearchManager.isPaused() ? 1 : 0, player->m_playerAlive ? 1 : 0);
    }
    std::fprintf(out, "U %d %u %d\n", tick, universe != nullptr ? universe->m_frameCount : 0,
                 universe != nullptr && universe->isPaused() ? 1 : 0);
    for (const char* name : {"Carrier0", "Carrier1", "Blue2"}) {
        const Squadron* squadron = Named(name);
        const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        // A lost squadron, lead ship, hold or queue all end here, so each name yields exactly one
        // H line per tick and the outputs stay aligned.
        if (hold == nullptr || queue == nullptr) {
            std::fprintf(out, "H %d %s gone\n", tick, name);
            continue;
        }
        uint32_t bits[3];
        // The floats are copied out as raw bits and printed in hex, so a difference in the last
        // bit is not rounded away: -4000 prints as c57a0000 and 3000 as 453b8000.
        std::memcpy(bits, &hold->getRallyPoint().x, 4);
        std::memcpy(bits + 1, &hold->getRallyPoint().y, 4);
        std::memcpy(bits + 2, &hold->getRallyPoint().z, 4);
        const Ent* rally = hold->getRallyObject().getEntPtr();
        std::fprintf(out, "H %d %s %d %08x %08x %08x %u %d%d\n", tick, name, static_cast<int>(hold->m_autoLaunch), bits[0],
                     bits[1], bits[2], rally != nullptr ? rally->getEntID().getID() : 0u, queue->m_QueuePaused[0] ? 1 : 0,
                     queue->m_QueuePaused[1] ? 1 : 0);
    }
    printSquadronSlots(out, tick);
    dumpObjects(out, tick);
}

}  // namespace SimKit
