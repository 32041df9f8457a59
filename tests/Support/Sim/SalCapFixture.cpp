/*
 * Plays salvage captures by player 0: pairs of craft go for player 1's two frigates, and a single
 * craft goes for a drifting wreck. The constructor makes the types, starts or resumes the level
 * and, in a new game, adds the wreck that the script does not place. Orders() sends the captures
 * on two ticks and later destroys a craft that is holding on to something, so an interrupted
 * capture is played too. dump() follows the capture from both ends, the ship being taken and the
 * squadron taking it, along with ownership and RUs.
 */
#include "tests/Support/Sim/SalCapFixture.h"

#include <memory>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

namespace {

// RK0 and RK1 start about 1530 units from BF0. RK3 and RK4 start about 2236 and 2119 units from
// BF1, so the craft named first is not the nearer one. The carrier at the origin belongs to the
// capturing player.
const char* const kSalCapLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RC', 'scf_carrier', {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RK0', 'scf_craft', {300, 0, -2000}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RK1', 'scf_craft', {-300, 0, -2000}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RK2', 'scf_craft', {0, 200, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RK3', 'scf_craft', {1500, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RK4', 'scf_craft', {1800, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BF0', 'scf_prize', {0, 0, -3500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BF1', 'scf_prize', {2500, 0, -3500}, 1, {0, 0, 0}, 1, 0)\n"
    "end\n";

// A carrier taking the craft (and what they tow) inside; craft that salvage-capture from 200
// units; frigates taken at two capture points and towed home by the craft that fills the last; a
// wreck of salvage with one point.
void MakeSalCapTypes()
{
    carrierRecord("scf_carrier", "SCFCraft")->canBeDockForSalvageCapture = 1;
    ShipStatic* craft = flyerRecord("scf_craft", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    // The carrier, the craft and the prize below share one dock family, which ties what is towed
    // home to the carrier that takes it in.
    craft->DockFamily = dockFamily("SCFCraft");
    ableToMove(craft, false);
    for (int32_t ability : {AB_Dock, AB_Parade, AB_SalCap})
        craft->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        craft->commandData[kind] = commandRecord(kind);
    craft->commandData[COMMAND_SalCap] = commandRecord(COMMAND_SalCap);

    ShipStatic* prize = flyerRecord("scf_prize", 80.0f, 50.0f, 1.0f, vector3(20.0f, 10.0f, 40.0f));
    prize->DockFamily = dockFamily("SCFCraft");
    ableToMove(prize, false);
    auto data = std::make_unique<SalCapStatic>();
    data->values = {2.0f, 0.0f};
    data->flags = {true, true, false};
    // Two latch points, 40 units above and below the centre, match the two craft sent to each
    // frigate. Changing their number means changing the orders as well.
    data->m_latchPoints = {latchPointAt(vector3(0, 40, 0)), latchPointAt(vector3(0, -40, 0))};
    prize->salCapData = std::move(data);

    auto* wreck = dynamic_cast<SalvageStatic*>(plainRecord(EntType::Salvage, "scf_wreck", 500.0f));
    wreck->resourceValue = 300;
    // One point is enough for the wreck, as RK2 is sent to it alone.
    wreck->latchPoints.assign(1, latchPointAt(vector3(0, 30, 0)));
}

// Names without a living squadron or lead ship are dropped, so the result may be empty; an order
// built from it is still sent.
Selection ShipsOfForSalCap(std::initializer_list<const char*> names)
{
    Selection out(SelectionFlagMask(2));
    for (const char* name : names) {
        const Squadron* squadron = namedSquadron(name);
        if (squadron != nullptr && squadron->getLeadShip() != nullptr)
            out.push_back(squadron->getLeadShip());
    }
    return out;
}

}  // namespace

SalCapFixture::SalCapFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeSalCapTypes();
    start(levelInMemory("SalCap Fixture", "kit:salcapfixture.level", kPlayers, &scriptBytes(kSalCapLevelScript)), save);
    // The wreck is spawned by code and only in a new game. Doing it again after loading would put
    // a second one beside the one already saved.
    if (started() && !save.any()) {
        Salvage* wreck = SpawnSalvage("scf_wreck", vector3(0, 300, -2800), vector3::zero, matrix3::ident, vector3::zero,
                                      120, false, false);
        if (wreck != nullptr)
            wreck->getVisibility().inherentlyVisible(0, VisFull);
    }
}

void SalCapFixture::Orders(int tick)
{
    switch (tick) {
    // The braces give the local selection its own scope; without them the jump to the later cases
    // would cross its initialisation and not compile.
    case kFirstTick: {
        sendOrder(std::make_unique<SalCapOrder>(0, namedSquadrons({"RK0", "RK1"}), ShipsOfForSalCap({"BF0"})));
        Selection wrecks(SelectionFlagMask(2));
        // The list is checked before its first element is taken. The fixture spawns a single
        // wreck, so index 0 is that one; if there is none, the order goes out with no target.
        if (universe != nullptr && !universe->getAwakeEntsOfType(EntType::Salvage).empty())
            wrecks.push_back(universe->getAwakeEntsOfType(EntType::Salvage)[0]);
        sendOrder(std::make_unique<SalCapOrder>(0, namedSquadrons({"RK2"}), wrecks));
        break;
    }
    case kSecondTick:
        sendOrder(std::make_unique<SalCapOrder>(0, namedSquadrons({"RK3", "RK4"}), ShipsOfForSalCap({"BF1"})));
        break;
    case kLoseTowerTick:
        // The craft holding the second frigate in tow (or, before the tow, the first of the two) is lost.
        for (const char* name : {"RK3", "RK4"}) {
            // The names are tried in order and the first craft that is alive and has something
            // latched is hit. If neither has latched on by this tick, nothing is lost.
            const Squadron* squadron = namedSquadron(name);
            Ship* craft = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            if (craft != nullptr && !craft->isDead() && !craft->getAllLatchedObjects().empty()) {
                // The loss goes through ordinary damage, with no attacker given, so the capture is
                // broken off by the same path as in play.
                craft->takeDamage(1000000.0f, nullptr, 0, Ent::RD_Damage, false);
                // Leaves only the loop over the names, so at most one craft is lost and the other
                // stays to carry on.
                break;
            }
        }
        break;
    default:
        break;
    }
}

void SalCapFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ship* ship = squadron->getLeadShip();
            // Ships without a capture manager get no C line. The owner's index is printed with the
            // state, so a completed capture shows as a change from 1 to 0; -1 stands for no owner.
            if (ship != nullptr && ship->getSalCapManager() != nullptr) {
                const SalCapManager* ability = ship->getSalCapManager();
                std::fprintf(out, "C %d %u %d %d %d\n", tick, ship->getID(),
                             ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->m_playerIndex : -1,
                             ability->getState(), ability->registeredCount());
            }
            // A dynamic_cast of a null pointer gives null, so a squadron without this command
            // simply gets no K line.
            if (const auto* salCap = dynamic_cast<const SalCapCommand*>(squadron->tryToGetCommand(COMMAND_SalCap)))
                std::fprintf(out, "K %d %u %d %u\n", tick, squadron->m_id, salCap->m_State, salCap->m_target.getID());
        }
        for (int32_t p = 0; p < kPlayers; ++p) {
            // The balance is printed raw, so even a fraction of an RU gained from salvage is
            // visible.
            if (const Player* player = universe->getPlayer(p))
                std::fprintf(out, "U %d %d %d\n", tick, p, static_cast<int>(player->getNumResourceUnitsFixedPoint().Raw()));
        }
    }
    printSquadronSlots(out, tick);
    // The full object dump is limited to ticks such as 0, 50 and 100, while the lines above are
    // written every time and narrow down where two runs part.
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
