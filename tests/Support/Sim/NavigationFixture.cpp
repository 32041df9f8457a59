/*
 * Plays waypoint paths, mine laying, hyperspace jumps and squadrons taken out of the world and
 * brought back, and prints the inner state of the commands that carry them out. Most actions are
 * orders sent at fixed ticks, but the returns at ticks 300, 500 and 1500 are calls made directly
 * on the command a squadron is then executing. Those calls depend on the earlier order still being
 * active. In perturbed runs the local player's display objects are worked as well, which should
 * leave the dump unchanged.
 */
#include "tests/Support/Sim/NavigationFixture.h"

#include <bit>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "tests/Support/Sim/SimKitRecords.h"

namespace SimKit {

namespace {

// One type does all the flying, jumping and mine laying, so the level can hand any of these roles
// to a squadron by name alone. The second type carries the hyperspace inhibitor and can just move.
// Both have to be registered before the level script names them.
void MakeNavigationTypes()
{
    ShipStatic* jumper = flyerRecord("nvf_jumper", 220.0f, 60.0f, 1.2f, vector3(10.0f, 5.0f, 20.0f));
    ableToMove(jumper, true);
    for (int32_t ability : {AB_Hyperspace, AB_Mine, AB_Sensors})
        jumper->abilities[ability] = true;
    jumpRecord(jumper, 1.0f, 10.0f, 400.0f, 4.0f, 2.0f);
    // Held in a local of its own type because m_dropTime has to be set before the record moves
    // into the command table. After the move the local is null.
    auto mines = std::make_unique<LayMinesCommandStaticInfo>();
    mines->m_dropTime = 1.0f;
    jumper->commandData[COMMAND_LayMines] = std::move(mines);
    jumper->commandData[COMMAND_WaypointMove] = commandRecord(COMMAND_WaypointMove);

    ShipStatic* picket = flyerRecord("nvf_inhibitor", 60.0f, 20.0f, 0.4f, vector3(40.0f, 20.0f, 80.0f));
    ableToMove(picket, false);
    picket->abilities[AB_HyperspaceInhibitor] = true;
    picket->hyperspaceInhibitorData = std::make_unique<HyperspaceInhibitorStatic>();
    picket->hyperspaceInhibitorData->m_value = 1500.0f;
}

// Red (player 0) in the west, blue (player 1) holding the middle with an inhibitor and a picket.
const char* const kNavigationLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {40000, 8000, 40000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('P0', 'nvf_jumper', {-4000, 0, -2000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('P1', 'nvf_jumper', {-4000, 0, -1800}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('W0', 'nvf_jumper', {-4000, 0, 2000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('M0', 'nvf_jumper', {-5000, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('M1', 'nvf_jumper', {-5000, 0, 300}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('J0', 'nvf_jumper', {-8000, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('J1', 'nvf_jumper', {-8000, 0, 4000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('J2', 'nvf_jumper', {-8000, 0, -4000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('D0', 'nvf_jumper', {-6000, 0, 6000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('D1', 'nvf_jumper', {-6000, 0, -6000}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('BI', 'nvf_inhibitor', {0, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('B0', 'nvf_jumper', {0, 0, -2200}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('B1', 'nvf_jumper', {300, 0, -2200}, 1, {0, -90, 0}, 1, 0)\n"
    "end\n";

// Returns the command a squadron is executing if it is of type T. The result is null when the
// squadron is missing, has no active command or is doing something else, and the callers then skip
// their step. The pointer is borrowed from the squadron and is used at once, not kept.
template <class T>
T* CommandOf(const char* name)
{
    Squadron* squadron = namedSquadron(name);
    return squadron != nullptr ? dynamic_cast<T*>(squadron->getActiveCommand()) : nullptr;
}

// The local player's own waypoint paths and pings: display state that must not reach the game.
void LocalDisplayWork(int tick, uint32_t localPlayer)
{
    // Runs at multiples of 97, a spacing that does not line up with the round ticks of most orders
    // or with the object dump at every 50th tick.
    if (universe == nullptr || tick % 97 != 0)
        return;
    WaypointManager& paths = universe->getWaypointManager();
    // The position depends on the local player, so peers build different paths on purpose. At tick
    // 97 player 1 gets 97 * 37 + 500 = 4089, and the remainder by 3000 is 1089; player 0 gets 589.
    const float x = static_cast<float>((tick * 37 + static_cast<int>(localPlayer) * 500) % 3000);
    paths.newPath();
    paths.addPoint(vector3(x, 0, 0));
    paths.addPoint(vector3(x, 0, 1000));
    paths.endPath();
    vector3 near;
    // The query starts 500 above the middle of the path just built and points straight down, so it
    // meets the segment between the two points. The answer is not used; the call is made for the
    // work it does.
    paths.isPointNearPath2D(vector3(x, 500, 500), vector3(0, -1, 0), &near);
    // The ping manager may not exist, in which case no ping is made. The cast gives the null
    // pointer a type, which settles which overload is called.
    if (PingManager* pings = PingManager::Instance())
        pings->addPointPing(L"", static_cast<const ATITemplatePing*>(nullptr), vector3(x, 0, 0), nullptr);
}

}  // namespace

NavigationFixture::NavigationFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    // The script library and the type records come before start, because the level script calls
    // addSquadron with these type names while it loads.
    LuaLoadLevelLib::Install();
    MakeNavigationTypes();
    start(levelInMemory("Navigation Fixture", "kit:navigationfixture.level", kPlayers, &scriptBytes(kNavigationLevelScript)),
          save);
}

void NavigationFixture::Orders(int tick)
{
    const vector3 zero = vector3::zero;
    // A hook seed of 0 leaves the display work out. Comparing such a run with a seeded one shows
    // whether paths and pings of the local player leak into the game.
    if (m_perturbation.hookSeed != 0)
        LocalDisplayWork(tick, m_perturbation.localPlayer);
    switch (tick) {
    case 1:
        // A direct write to player 0, not an order, so it takes effect in the same tick in each
        // process that plays it. It comes ahead of the first orders at tick 2.
        if (universe != nullptr)
            universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(5000));
        break;
    case 2:
        // A temporary looped path with attack-move past the blue picket; a level of path flown once.
        sendOrder(std::make_unique<MoveTempWaypointOrder>(
            0, namedSquadrons({"P0", "P1"}),
            std::vector<vector3>{vector3(-2000, 0, -2000), vector3(-500, 0, -2600), vector3(-2000, 0, -3200)}, EntID(),
            true, true));
        sendOrder(std::make_unique<MoveWaypointOrder>(
            0, namedSquadrons({"W0"}), vector3(-4000, 0, 2000),
            std::vector<vector3>{vector3(-3000, 0, 2000), vector3(-3000, 0, 3000), vector3(-4000, 0, 3000)}, 0, true,
            false));
        break;
    case 5:
        // A box of mine points split between two minelayers.
        sendOrder(std::make_unique<LayMinesOrder>(0, namedSquadrons({"M0", "M1"}), vector3(-4500, 0, -200),
                                             vector3(-4500, 0, 200), vector3(-4300, 100, 200)));
        break;
    case 10:
        // J0 jumps across the inhibitor's sphere; J1 jumps clear of it; J2 leaves the map.
        sendOrder(std::make_unique<HyperspaceOrder>(0, namedSquadrons({"J0"}), vector3(6000, 0, 0), vector3(-8000, 0, 0), false,
                                               false));
        sendOrder(std::make_unique<HyperspaceOrder>(0, namedSquadrons({"J1"}), vector3(-2000, 0, 9000), vector3(-8000, 0, 4000),
                                               false, false));
        // The destination is left at zero here, and the first flag is true, unlike in the other
        // jumps. J2 stays away until the call at tick 1500 brings it back.
        sendOrder(std::make_unique<HyperspaceOrder>(0, namedSquadrons({"J2"}), zero, zero, true, false));
        break;
    case 30:
        // Both squadrons go out with one order but return separately, at ticks 300 and 500, so the
        // two ways of coming back can be compared.
        sendOrder(std::make_unique<DeSpawnOrder>(0, namedSquadrons({"D0", "D1"}), true));
        break;
    case 300:
        if (auto* out = CommandOf<DeSpawnCommand>("D0"))
            out->spawn(vector3(-6000, 0, 8000), false, true);
        break;
    case 500:
        if (auto* out = CommandOf<DeSpawnCommand>("D1")) {
            // The orientation is set before the spawn, so that D1 appears with it. D0 is spawned
            // at tick 300 without this step and with other flags.
            out->setOrientation(vector3(0, 0, 1), vector3(0, 1, 0));
            out->spawn(vector3(-7000, 0, -7000), true, true);
        }
        break;
    // Stands before the case for tick 900, which makes no difference to a switch. J2 has then been
    // off the map for nearly 1500 ticks.
    case 1500:
        if (auto* away = CommandOf<HyperSpaceCommand>("J2"))
            away->bringOnMap(vector3(-9000, 0, -5000), true);
        break;
    case 900:
        // The path flyers jump home; the picket moves.
        sendOrder(std::make_unique<HyperspaceOrder>(0, namedSquadrons({"W0"}), vector3(-9000, 0, 8000), vector3(-3000, 0, 3000),
                                               false, false));
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BI"}), vector3(1000, 0, 1000), zero, false, false));
        break;
    default:
        break;
    }
}

void NavigationFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Command* active = squadron->getActiveCommand();
            int32_t state = -1;
            size_t points = 0;
            // The command's type decides what the two numbers mean: the state of a jump, a despawn
            // or a mine run, or the current index on a waypoint path. Points are counted for mines
            // and paths. Another command, or none, leaves -1 and 0, so an idle squadron in normal
            // space ends its line with "-1 -1 0 0".
            if (const auto* jump = dynamic_cast<const HyperSpaceCommand*>(active)) {
                state = jump->m_State;
            } else if (const auto* away = dynamic_cast<const DeSpawnCommand*>(active)) {
                state = away->m_State;
            } else if (const auto* mines = dynamic_cast<const LayMinesCommand*>(active)) {
                state = mines->m_State;
                points = mines->m_points.size();
            } else if (const auto* path = dynamic_cast<const WaypointMoveCommand*>(active)) {
                state = path->m_current;
                points = path->m_path.size();
            }
            std::fprintf(out, "N %d %u %d %d %zu %d\n", tick, squadron->m_id,
                         active != nullptr ? static_cast<int>(active->getCommandType()) : -1, state, points,
                         squadron->isInHyperspace() ? 1 : 0);
        }
        for (const HyperspaceGroup* group : universe->getHyperspaceManager().getGroups()) {
            // A hyperspace group can be without a squadron; its line is still printed, with id 0.
            const Squadron* squadron = group->squadron();
            // The timer is printed as its raw bits, so a difference in the last place shows even
            // where a rounded decimal would look equal.
            std::fprintf(out, "H %d %u %08x %d\n", tick, squadron != nullptr ? squadron->m_id : 0u,
                         std::bit_cast<uint32_t>(group->timer), group->offMap ? 1 : 0);
        }
    }
    printSquadronSlots(out, tick);
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
