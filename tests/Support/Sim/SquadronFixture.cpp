/*
 * Builds the ship records that an in-memory level script names, starts that level or a save, and
 * then gives orders chosen by the tick number alone. The records have to exist before the level
 * starts, because the script refers to them by type name. No squadron pointer is kept between
 * ticks: the level's squadrons are looked up by name and those made in the carrier by their type,
 * so an order to one that has gone is skipped. The dump writes the state after the orders in a
 * fixed sequence, which lets the output of separate runs be compared.
 */
#include "tests/Support/Sim/SquadronFixture.h"

#include <cstdlib>
#include <cstring>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Support/Sim/FixtureSupport.h"

namespace SimKit {

namespace {

// The number after each position follows the colour of the name: 0 for Red and the carrier, 1 for
// Blue, 2 for Green, within the three players of maxPlayers and kPlayers. Orders() finds squadrons
// by these names, so renaming one here silently drops its orders there.
const char* const kSquadronLevelScript =
    "maxPlayers = 3\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('Red1', 'sqf_fighter', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red2', 'sqf_fighter', {-3000, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red3', 'sqf_fighter', {-3000, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red4', 'sqf_fighter', {-6000, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('Blue1', 'sqf_fighter', {3000, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('Blue2', 'sqf_fighter', {3000, 0, 1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Blue3', 'sqf_fighter', {3000, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Blue4', 'sqf_fighter', {6000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Green1', 'sqf_fighter', {0, 0, 3000}, 2, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('Green2', 'sqf_fighter', {0, 0, 6000}, 2, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Green3', 'sqf_fighter', {1500, 0, 3000}, 2, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Green4', 'sqf_fighter', {-1500, 0, 3000}, 2, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Carrier', 'sqf_carrier', {0, 0, -8000}, 0, {0, 0, 0}, 1, 0)\n"
    "end\n";

LevelDesc SquadronFixtureLevel() { return levelInMemory("Squadron Fixture", "kit:squadronfixture.level", 3, &scriptBytes(kSquadronLevelScript)); }

// Every command record an entry point of the fixture checks, and the abilities that go with them.
void AbleForSquadron(ShipStatic* type)
{
    // Abilities and command records are filled in separately, so a new order in the fixture may
    // need an entry in both. AB_Move, for example, goes with the records for move, move to entity,
    // attack move and waypoint move.
    for (int32_t ability : {AB_Move, AB_Attack, AB_Guard, AB_Dock, AB_Hyperspace, AB_Parade, AB_Retire})
        type->abilities[ability] = true;
    // Retire, attack and hyperspace get record classes of their own; the other kinds come from
    // commandRecord().
    type->commandData[COMMAND_Retire] = std::make_unique<RetireCommandStaticInfo>();
    for (CommandType kind : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
        type->commandData[kind] = commandRecord(kind);
    type->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(0);
    type->commandData[COMMAND_Hyperspace] = std::make_unique<HyperSpaceCommandStaticInfo>();
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_WaypointMove, COMMAND_Parade, COMMAND_Guard})
        type->commandData[kind] = commandRecord(kind);
}

void MakeSquadronTypes()
{
    // The family is added only when its name is missing, so making the types again with the same
    // manager does not add a second entry.
    FamilyList& dock = FamilyListMgr::instance()->dockFamily;
    if (!dock.DoesExist("Fighter", false))
        dock.AddFamily("Fighter");
    // The family launches leave out of their avoidance (the tuning's default).
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    if (!avoidance.DoesExist("SmallRock", false))
        avoidance.AddFamily("SmallRock");
    AbleForSquadron(static_cast<ShipStatic*>(plainRecord(EntType::Ship, "sqf_fighter", 900.0f, vector3(10.0f, 5.0f, 20.0f))));
    // It flies, so that a launch takes it out along the carrier's launch path and clear of it.
    ShipStatic* small = flyerRecord("sqf_dockfighter", 200.0f, 100.0f, 2.0f, vector3(5, 2, 8));
    small->maxhealth = 300.0f;
    AbleForSquadron(small);
    // The index is looked up by name, so this must follow the AddFamily call above. The carrier's
    // dock paths below name the same family, which ties this ship to them.
    small->DockFamily = dock.GetFamilyIndex("Fighter", false, true);
    auto* carrier = static_cast<ShipStatic*>(plainRecord(EntType::Ship, "sqf_carrier", 20000.0f, vector3(100, 60, 300)));
    carrier->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    // The hold gets one dock path and one launch path, each with two points on the z axis, at 0
    // and 400.
    for (PathType type : {PathType_Dock, PathType_Launch}) {
        DockPathStatic* path = DockPathStatic::create(type, false, "Fighter", false, false, false, 0, nullptr);
        for (float z : {0.0f, 400.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0, 0, z), matrix3::ident, false, 10.0f, 0.0f, false, false));
        hold->m_staticDockPaths.push_back(path);
    }
    // The hold is made with new and handed over as a raw pointer; nothing here deletes it.
    carrier->setShipHoldStatic(hold);
    // Squadrons parade round the carrier and rally at its rally point.
    paradeHost(carrier);
}

// The squadrons built in the carrier, in id order.
std::vector<Squadron*> Built()
{
    // Stays empty when there is no universe. Squadrons without a lead ship, or whose ship has no
    // record, are left out, so callers may use the lead ship of each result.
    std::vector<Squadron*> out;
    if (universe == nullptr)
        return out;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Ship* ship = entry.second->getLeadShip();
        // The type is registered as "sqf_dockfighter" but compared here in upper case, so a rename
        // has to change both spellings.
        if (ship != nullptr && ship->getStatic() != nullptr && ship->getStatic()->name == "SQF_DOCKFIGHTER")
            out.push_back(entry.second);
    }
    return out;
}

// Gives -1 for a squadron without an owner. The squadron itself must not be null, unlike in
// ShipOf().
int32_t OwnerOf(const Squadron* squadron)
{
    const Player* owner = squadron->getPlayerOwner();
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// A null squadron or one without a lead ship gives a default EntID. That lets the later parade
// orders pass the carrier without checking that it still exists.
EntID ShipOf(const Squadron* squadron)
{
    return squadron != nullptr && squadron->getLeadShip() != nullptr ? squadron->getLeadShip()->getEntID() : EntID();
}

}  // namespace

// The level library and the ship types come before start(), since the level script calls
// addSquadron with those types. A default save means a new game.
SquadronFixture::SquadronFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeSquadronTypes();
    start(SquadronFixtureLevel(), save);
}

Squadron* SquadronFixture::squadron(const char* name) const { return namedSquadron(name); }

void SquadronFixture::Orders(int tick)
{
    // Runs the action only when the squadron is found, so a name whose squadron has been destroyed
    // or has left is passed over.
    const auto with = [&](const char* name, auto&& action) {
        if (Squadron* s = squadron(name))
            action(s);
    };
    // The order is given in the name of the squadron's own player, so one helper serves all three
    // sides.
    const auto move = [&](const char* name, const vector3& to) {
        with(name, [&](Squadron* s) { s->orderMoveCommand(to, OwnerOf(s), false, Command::CO_Order); });
    };
    // The target is resolved first: if it has gone, the attacker gets no order at all and keeps
    // what it was doing. The selection holds just the target's lead ship.
    const auto attack = [&](const char* name, const char* target) {
        Squadron* prey = squadron(target);
        if (prey == nullptr)
            return;
        Selection targets(SelectionFlagMask(2));
        targets.push_back(prey->getLeadShip());
        with(name, [&](Squadron* s) {
            s->orderAttackCommand(targets, OwnerOf(s), Command::CO_Order, false, false, vector3::zero, false);
        });
    };
    // Looked up afresh each tick and possibly null, so the cases below test it or pass it through
    // ShipOf().
    Squadron* carrier = squadron("Carrier");
    switch (tick) {
    case 0:
        with("Red1", [](Squadron* s) { s->setTactics(AGGRESSIVE); });
        with("Green3", [](Squadron* s) { s->setTactics(AGGRESSIVE); });
        // Red3 is made passive here because it is the squadron put under attack from tick 80 on.
        with("Red3", [](Squadron* s) { s->setTactics(PASSIVE); });
        move("Red4", vector3(-6000, 0, 3000));
        break;
    case 5:
        with("Blue1", [](Squadron* s) { s->orderIdleCommand(OwnerOf(s), Command::CO_Order); });
        break;
    case 10:
    case 200:
        // Three squadrons are requested at tick 10 and two more at tick 200.
        for (int i = 0; i < (tick == 10 ? 3 : 2); ++i) {
            if (carrier != nullptr && carrier->getLeadShip()->getShipHold() != nullptr)
                carrier->getLeadShip()->getShipHold()->createSquadron("sqf_dockfighter", 0, false, nullptr);
        }
        break;
    case 12:
    case 202: {
        // Orders to squadrons in the carrier: a move waits behind the dock; another dock at the same
        // carrier is dropped.
        const std::vector<Squadron*> built = Built();
        // The last two in id order are used. With three built, these are indexes 1 and 2, and
        // index 0 keeps its launch undisturbed; with five, they are indexes 3 and 4. Fewer than
        // two built means no orders.
        if (built.size() >= 2 && carrier != nullptr) {
            Squadron* first = built[built.size() - 2];
            Squadron* second = built[built.size() - 1];
            // Player 0 is written out here because the carrier, and the squadrons requested from
            // it, belong to that player.
            first->orderMoveCommand(vector3(0, 500, -8000), 0, false, Command::CO_Order);
            second->orderDockCommand(ShipOf(carrier), 0, Command::CO_Order, false, false, false, true, -1);
        }
        break;
    }
    case 17:
        // A move to a squadron still in its launch waits as the frustrated command and is installed
        // as soon as the launch ends.
        for (Squadron* s : Built()) {
            // Squadrons whose launch is already over, or that have no active command, are left
            // alone, since the case is about an order that arrives during a launch.
            if (s->m_pActiveCommand != nullptr && s->m_pActiveCommand->getCommandType() == COMMAND_Launch)
                s->orderMoveCommand(vector3(500, 0, -7000), 0, false, Command::CO_Order);
        }
        break;
    case 20:
    case 25:
        // The same attack is given at ticks 20 and 25, so the second meets the first if that is
        // still in force. The move at tick 30 then follows both.
        attack("Red2", "Green1");
        break;
    case 30:
        move("Red2", vector3(-3000, 0, 2500));
        break;
    case 37:
        // A move out of the world on the frame of Blue2's bounds check (38, the order's tick plus
        // one): the squadron has been inside.
        move("Blue2", vector3(30000, 0, 1500));
        break;
    case 40:
        with("Green2", [](Squadron* s) { s->orderDespawnCommand(OwnerOf(s), Command::CO_Script); });
        break;
    case 45:
        // The guard order comes in the same tick as the waypoint path and with an empty selection,
        // so it must stay after the path to be the command that goes with it.
        with("Blue4", [](Squadron* s) {
            s->orderWaypointMoveCommand(OwnerOf(s), {vector3(6000, 0, 1000), vector3(7000, 0, 1000)}, true, 0, false,
                                        false, EntID(), Command::CO_Order);
            s->orderGuardCommand(Selection(), OwnerOf(s), Command::CO_Order, vector3::zero);
        });
        break;
    case 60:
        // A drift out of the world: the squadron is ordered back at its next bounds check.
        with("Blue2", [](Squadron* s) { s->getLeadShip()->setTransform(vector3(30000, 0, 1500), matrix3::ident); });
        break;
    case 120:
        with("Green4", [](Squadron* s) { s->getLeadShip()->takeDamage(100000.0f, nullptr, 0, Ent::RD_Damage, false); });
        break;
    case 150:
        // The idle order follows the move within one tick, before any simulation between them, so
        // it meets a move that has only just been given. Swapping the two lines would leave Blue3
        // moving instead.
        move("Blue3", vector3(3500, 0, -2000));
        with("Blue3", [](Squadron* s) { s->orderIdleCommand(OwnerOf(s), Command::CO_Order); });
        break;
    case 310:
        attack("Blue1", "Green3");
        break;
    case 400:
        with("Red1", [](Squadron* s) { s->orderRotateCommand(vector3(1, 0, 0), s->getPositionDtrm(), OwnerOf(s), Command::CO_Order); });
        break;
    case 450:
        with("Blue2", [](Squadron* s) {
            s->orderHyperspaceCommand(vector3(4000, 0, 4000), vector3(0, 0, 1), vector3(0, 1, 0), OwnerOf(s), Command::CO_Order);
        });
        break;
    case 500:
        // These parades are ordered before the rally point is moved at tick 520, which is what
        // gives them something to follow.
        for (Squadron* s : Built())
            s->orderRallyParadeCommand(ShipOf(carrier), 0, Command::CO_Order);
        break;
    case 520:
        // A parade round the carrier; then the rally point moves and the rally parades follow it.
        with("Red2", [carrier](Squadron* s) { s->orderParadeCommand(ShipOf(carrier), OwnerOf(s), Command::CO_Order, 0); });
        // The hold is checked as well as the carrier, since the rally point is set on the hold.
        if (carrier != nullptr && carrier->getLeadShip()->getShipHold() != nullptr)
            carrier->getLeadShip()->getShipHold()->setRallyPoint(vector3(2000, 0, -9000));
        break;
    case 540:
        // A latch onto the carrier's flank, and a retirement.
        with("Red1", [carrier](Squadron* s) {
            // Latching goes through the formation directly and not through an order, so a squadron
            // without one is skipped.
            if (carrier != nullptr && s->m_formation != nullptr)
                s->m_formation->Latch(ShipOf(carrier), vector3(120, 0, 0), matrix3::ident, false);
        });
        with("Blue4", [](Squadron* s) { s->orderRetireCommand(OwnerOf(s), Command::CO_Order); });
        break;
    default:
        break;
    }
    // A passive squadron under attack from tick 80 on; Red4 goes back and forth from tick 250.
    if (tick >= 80) {
        // Green1 is reported as an attacker again on each tick from 80 on, for as long as both
        // squadrons are found. Green1 itself gets no attack order here.
        Squadron* passive = squadron("Red3");
        Squadron* shooter = squadron("Green1");
        if (passive != nullptr && shooter != nullptr)
            passive->getLeadShip()->addAttacker(shooter->getLeadShip());
    }
    // Fires at multiples of 37, the first being 259. There 259 / 37 is 7, which is odd, so Red4
    // goes to z = -3000; at 296 the quotient is 8 and it turns back to 3000.
    if (tick >= 250 && tick % 37 == 0)
        move("Red4", vector3(-6000, 0, (tick / 37) % 2 == 0 ? 3000.0f : -3000.0f));
}

// The order of the three parts belongs to the output format: changing it makes dumps differ from
// earlier ones even when the game played out identically.
void SquadronFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    printSquadronSlots(out, tick);
    dumpObjects(out, tick);
}

}  // namespace SimKit
