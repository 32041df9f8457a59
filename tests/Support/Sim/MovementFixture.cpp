/*
 * Plays forty squadrons through a fixed timetable of group, move, rotate and follow orders and
 * prints the result of each tick. The level is generated as script text, and its squadron names
 * are the key to everything later: Orders turns a side letter and a range of numbers into a list
 * of squadrons whenever it sends something. The timetable is cumulative, since later orders split,
 * rejoin or turn the groups and destinations set by earlier ones. Changing one entry can therefore
 * change what all the following ones exercise.
 */
#include "tests/Support/Sim/MovementFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SimKit {

namespace {

// "R0" ... "R23" for player 0, "B0" ... "B15" for player 1, in blocks; every third a gunship.
std::string Name(char side, int k) { return std::string(1, side) + std::to_string(k); }

// Builds the level script once, on the first call, and keeps it in a static. The constructor
// passes the address of these bytes to the level, so they have to outlive the call.
const std::vector<char>& MovementLevelBytes()
{
    static const std::vector<char> bytes = [] {
        std::string script = kTwoPlayerLevelHead;
        const auto add = [&](char side, int k, int player, int x0, int z0) {
            // Numbers 2, 5, 8 and so on become gunships, 8 of the 24 red squadrons and 5 of the 16
            // blue. Rows hold six, 150 apart in x and 200 apart in z. R14 has column 2 and row 2,
            // so it is a gunship at x = -4000 + 300 = -3700 and z = -2000 + 400 = -1600.
            const char* type = k % 3 == 2 ? "mvf_gunship" : "mvf_fighter";
            script += "  addSquadron('" + Name(side, k) + "', '" + type + "', {" + std::to_string(x0 + (k % 6) * 150) +
                      ", 0, " + std::to_string(z0 + (k / 6) * 200) + "}, " + std::to_string(player) +
                      ", {0, 0, 0}, 1, 0)\n";
        };
        for (int k = 0; k < MovementFixture::kRed; ++k)
            add('R', k, 0, -4000, -2000);
        for (int k = 0; k < MovementFixture::kBlue; ++k)
            add('B', k, 1, 3500, 1500);
        // Closes the script function that the shared level head leaves open for the addSquadron
        // lines.
        script += "end\n";
        return std::vector<char>(script.begin(), script.end());
    }();
    return bytes;
}

// Returns the index of an auto-formation family, adding it when the list does not have it yet. The
// list belongs to a shared manager, so a second fixture in the same process finds the family
// already there. The priority is written just on creation: a later call with another number keeps
// the first one.
int32_t AutoFamily(const char* name, int32_t priority)
{
    FamilyList& families = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation);
    if (!families.DoesExist(name, false))
        families.AddFamily(name).numParam = priority;
    return families.GetFamilyIndex(name, false, true);
}

// Gives a type what the orders below need: one supply family with value 1, the move and attack
// abilities, and a command record for each of the three kinds of move.
void AbleForMovement(ShipStatic* type)
{
    type->supplyCount = 1;
    type->supplyFamilies[0] = kitSupplyFamily();
    type->supplyValues[0] = 1.0f;
    for (int32_t ability : {AB_Move, AB_Attack})
        type->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
        type->commandData[kind] = commandRecord(kind);
}

// The two types differ in speed, size and family priority, so that a mixed list has something to
// sort into stations and its members do not all fly alike.
void MakeMovementTypes()
{
    ShipStatic* fighter = flyerRecord("mvf_fighter", 220.0f, 60.0f, 1.2f, vector3(10.0f, 5.0f, 20.0f));
    AbleForMovement(fighter);
    fighter->AutoFormationFamily = AutoFamily("MVF_FIGHTER", 1);
    ShipStatic* gunship = flyerRecord("mvf_gunship", 130.0f, 40.0f, 0.8f, vector3(20.0f, 10.0f, 40.0f));
    AbleForMovement(gunship);
    gunship->AutoFormationFamily = AutoFamily("MVF_GUNSHIP", 5);
}

// The living squadrons of side `side` numbered first ... last - 1.
SquadronList Side(char side, int first, int last)
{
    SquadronList list;
    for (int k = first; k < last; ++k) {
        // A squadron that no longer exists is skipped, so the list can be shorter than the range,
        // or empty. Names are looked up afresh at each order, and the result keeps number order.
        if (Squadron* squadron = namedSquadron(Name(side, k).c_str()))
            list.push_back(squadron);
    }
    return list;
}

// Appends b after a without looking for duplicates. The callers pass ranges that do not overlap,
// such as R0 to R7 with R20 to R23, which makes twelve.
SquadronList Join(const SquadronList& a, const SquadronList& b)
{
    SquadronList out = a;
    for (Squadron* squadron : b)
        out.push_back(squadron);
    return out;
}

EntID ShipOf(char side, int k) { return namedShip(Name(side, k).c_str()); }

// Prints the raw bits of each float, so two runs agree only if the values are identical, and even
// 0 and -0 can be told apart. 1.0f prints as 3f800000.
void PrintBits(std::FILE* out, const vector3& v)
{
    uint32_t bits[3];
    std::memcpy(&bits[0], &v.x, 4);
    std::memcpy(&bits[1], &v.y, 4);
    std::memcpy(&bits[2], &v.z, 4);
    std::fprintf(out, " %08x %08x %08x", bits[0], bits[1], bits[2]);
}

}  // namespace

MovementFixture::MovementFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeMovementTypes();
    start(levelInMemory("Movement Fixture", "kit:movementfixture.level", kPlayers, &MovementLevelBytes()), save);
    // The strike group formations are set up after the start, and only if it succeeded. Orders
    // refers to them through kitFormationIndex from tick 2 on.
    if (started())
        kitStrikeGroupFormations();
}

// The orders are sent as the interface sends them; the game session carries each in the bundle of
// a later frame, where every peer executes it.
void MovementFixture::Orders(int tick)
{
    const vector3 zero = vector3::zero;
    switch (tick) {
    case 2:
        // Mixed lists: two red groups, one blue; the rest fly alone.
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, Side('R', 0, 8), kitFormationIndex(0)));
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, Side('R', 8, 14), kitFormationIndex(1)));
        sendOrder(std::make_unique<FormStrikeGroupOrder>(1, Side('B', 0, 9), kitFormationIndex(0)));
        break;
    case 10:
        // Groups and loose squadrons sent together: stations by family, groups on their centres'.
        sendOrder(std::make_unique<MoveOrder>(0, Side('R', 0, 24), vector3(2000, 0, 4000), zero, false, false));
        sendOrder(std::make_unique<MoveOrder>(1, Side('B', 0, 16), vector3(-2000, 0, 3000), zero, false, false));
        break;
    case 150:
        // The last point repeats the destination of the move at tick 10, for red and for blue. The
        // rotation at tick 800 and red's move at tick 1000 refer to the destinations of tick 600
        // in the same way, so these pairs should be changed together.
        sendOrder(std::make_unique<RotateOrder>(0, Side('R', 8, 14), vector3(6000, 0, 4000), vector3(2000, 0, 4000)));
        sendOrder(std::make_unique<RotateOrder>(1, Side('B', 9, 16), vector3(-2000, 0, -3000), vector3(-2000, 0, 3000)));
        break;
    case 250:
        // Loose blue squadrons close in on a red gunship; red groups follow a blue ship.
        sendOrder(std::make_unique<MoveToEntOrder>(1, Side('B', 9, 16), ShipOf('R', 14), vector3(0, 0, 600), zero));
        sendOrder(std::make_unique<MoveToEntOrder>(0, Join(Side('R', 0, 8), Side('R', 20, 24)), ShipOf('B', 0),
                                              vector3(300, 0, -400), zero));
        break;
    case 400:
        // A move that splits part of a group off; a group whose members leave it.
        sendOrder(std::make_unique<MoveOrder>(0, Side('R', 0, 3), vector3(-1000, 0, 5000), zero, false, true));
        // B6 to B8 leave the group of nine, which keeps B0 to B5. The last argument is 1 here and
        // 2 at tick 800, which covers both ways of leaving.
        sendOrder(std::make_unique<LeaveStrikeGroupOrder>(1, Side('B', 6, 9), 1));
        break;
    case 550:
        // New groups: of the split-off part with loose squadrons; of blue's loose squadrons.
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, Join(Side('R', 0, 3), Side('R', 14, 18)), kitFormationIndex(1)));
        sendOrder(std::make_unique<FormStrikeGroupOrder>(1, Side('B', 6, 16), kitFormationIndex(1)));
        break;
    case 600:
        sendOrder(std::make_unique<MoveOrder>(0, Side('R', 0, 24), vector3(-3000, 0, -1000), zero, true, false));
        sendOrder(std::make_unique<MoveOrder>(1, Side('B', 0, 16), vector3(3000, 0, -2000), zero, false, false));
        break;
    case 800:
        sendOrder(std::make_unique<LeaveStrikeGroupOrder>(0, Side('R', 8, 11), 2));
        sendOrder(std::make_unique<RotateOrder>(1, Side('B', 0, 9), vector3(0, 0, 0), vector3(3000, 0, -2000)));
        break;
    case 900:
        // Names R8 to R13, the whole of the former group, although R8 to R10 were told to leave it
        // at tick 800. The list thus mixes grouped and loose squadrons.
        sendOrder(std::make_unique<MoveToEntOrder>(0, Side('R', 8, 14), ShipOf('B', 3), vector3(0, 200, 0), zero));
        sendOrder(std::make_unique<MoveOrder>(1, Side('B', 0, 5), vector3(0, 0, 0), zero, false, true));
        break;
    case 1000:
        sendOrder(std::make_unique<MoveOrder>(0, Side('R', 0, 24), vector3(0, 0, 0), vector3(-3000, 0, -1000), false, false));
        break;
    default:
        break;
    }
}

void MovementFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Command* active = squadron->getActiveCommand();
            // Both steps can be missing: a squadron may have no formation, and a formation may
            // have no command. Either case prints -1 at the end of the line.
            const FormationCommand* flight =
                squadron->m_formation != nullptr ? squadron->m_formation->getFormationCommand() : nullptr;
            std::fprintf(out, "M %d %u %d", tick, squadron->m_id, active != nullptr ? static_cast<int>(active->getCommandType()) : -1);
            // Without an active command a zero vector is printed, so each line keeps the same
            // number of fields and two dumps can be compared line by line.
            PrintBits(out, active != nullptr ? active->getDestinationDtrm() : vector3::zero);
            std::fprintf(out, " %u %d\n", squadron->m_strikeGroup != nullptr ? squadron->m_strikeGroup->m_id : 0u,
                         flight != nullptr ? static_cast<int>(flight->getType()) : -1);
        }
    }
    // The number of strike groups in the universe, which also shows a group that no squadron line
    // mentions. It is printed as 0 when there is no universe.
    std::fprintf(out, "K %d %zu\n", tick, universe != nullptr ? universe->getStrikeGroups().size() : 0u);
    printSquadronSlots(out, tick);
    dumpObjects(out, tick);
}

}  // namespace SimKit
