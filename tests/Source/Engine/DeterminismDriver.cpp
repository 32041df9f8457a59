// Plays a scripted game and prints what each tick left.
//
//   DeterminismDriver [ticks] [seed] [perturbation seed]     the scripted game: "tick digest" lines
//   DeterminismDriver fixture ticks heap streams hooks listing [local]
//       the collision fixture level under the game session: per tick "T tick digest", the sync
//       checker's minimal and binary words ("S tick word word"), then one line per object field
//       ("O tick id field bits"); a non-zero seed switches a perturbation on, `local` is the local
//       player's index
//   DeterminismDriver squadrons ticks heap streams hooks listing local [save tick file | load file tick]
//       the squadron fixture level the same way, with a "Q" line per squadron (its command slots);
//       (every fixture that can be saved also takes `record FOLDER` in place of `save`, recording
//       the game into FOLDER\playback\temp, and `playback FOLDER NAME`, playing FOLDER\playback\NAME
//       back instead of sending its orders)
//       `save` writes the game after that tick to the file as the program saves a game (and says
//       on standard error how many formations hold two or more goals and strike groups hold
//       stations in it), `load` plays on from a game saved after that tick, loaded as the program
//       loads one, and prints the ticks after it (`reload` as `load`, first saving the loaded game
//       again to "<file>.again" and failing when that file differs from the one loaded); a save
//       that is missing, empty or damaged is refused with one line naming the file, where the load
//       stood and why, and the driver exits with 2
//   DeterminismDriver orders ticks heap streams hooks listing [local]
//       the orders fixture level the same way: real orders executed on their frames, with "P", "U"
//       and "H" lines (players, universe, carriers) and the "Q" lines of the squadrons
//   DeterminismDriver production ticks heap streams hooks listing [local [save tick file | load file tick]]
//       the production fixture level the same way: the match test's production orders executed on
//       their frames (the local player's predicted first), with "P" and "J" lines (players, build
//       queues) and the "Q" lines of the squadrons; saving and loading as the squadron fixture's
//   DeterminismDriver strikegroups ticks heap streams hooks listing [local [save tick file | load file tick]]
//       the strike-group fixture level the same way, with "G" and "C" lines (each group's member
//       slots with their stations, and its combat groups); saving and loading as the squadron
//       fixture's
//   DeterminismDriver weapons ticks heap streams hooks listing local [save tick file | load file tick]
//       the weapons fixture level the same way, with "W" lines (each gun's cadence, aim, target and
//       turret angles) and "F" lines (live weapon fire and missiles); saving and loading as the
//       squadron fixture's
//   DeterminismDriver movement ticks heap streams hooks listing [local [save tick file | load file tick]]
//       the movement fixture level the same way: real move, rotate, move-to-object, form, split and
//       leave orders sent through the game session, with "M" lines (each squadron's command, its
//       destination, strike group and formation command) and the "Q" lines of the squadrons; saving
//       and loading as the squadron fixture's
//   DeterminismDriver formation ticks heap streams hooks listing local [save tick file | load file tick]
//       the formation fixture level the same way: squadrons and strike groups sent round a wall of
//       big ships by real move orders, with an "F" line per squadron (its command, the goals its
//       formation holds, its strike group, its first goal); saving and loading as the squadron
//       fixture's
//   DeterminismDriver battle ticks heap streams hooks listing local [save tick file | load file tick]
//       the battle fixture level the same way: two fleets fighting on real attack, kamikaze, guard
//       and attack-move orders, with an "A" line per squadron (its command, the attack or guard
//       state, target and its ship's health); saving and loading as the squadron fixture's
//   DeterminismDriver cloakfield ticks heap streams hooks listing local [save tick file | load file tick]
//       the cloak-and-field fixture level the same way: cloaks and fields switched by real orders
//       under fire, repair frigates latched onto worn escorts and squadrons through a gate pair (one
//       gate lost mid-jump), with "K" lines (each cloak or field: on, usage, the field object and
//       what it stopped and let through), "E" lines (their status events), "R" lines (repairers and
//       their patients) and "H" lines (squadrons in transit); saving and loading as the squadron
//       fixture's
//   DeterminismDriver salcap ticks heap streams hooks listing local [save tick file | load file tick]
//       the salvage-capture fixture level the same way: craft towing enemy frigates home and
//       carrying salvage on real salvage-capture orders, with "C" lines (each capturable ship's
//       owner, ability state and capturers), "K" lines (each craft's command state and target) and
//       "U" lines (the players' RUs)
//   DeterminismDriver economy ticks heap streams hooks listing local [save tick file | load file tick]
//       the economy-and-capture fixture level the same way: two players harvesting, hauling
//       salvage, towing and boarding each other's frigates on real orders, a carrier lost under a
//       tow, with "L" lines (each change of a player's RUs, by income type), "E" lines (owner
//       changes, captures and failed captures), "U" lines (each player's RUs, the unharvested total
//       and whether the ledger adds up), "R", "H", "C", "B", "K" and "X" lines (resources,
//       harvesters, salvage-capture and capture abilities and commands); saving and loading as the
//       squadron fixture's
//   DeterminismDriver carrier ticks heap streams hooks listing local [save tick file | load file tick]
//       the carrier fixture level the same way: carriers and scouts on real dock and launch orders,
//       with a "D" line per squadron (its command, the dock or launch state, path and carrier);
//       saving and loading as the squadron fixture's
//   DeterminismDriver navigation ticks heap streams hooks listing local [save tick file | load file tick]
//       the navigation fixture level the same way: waypoint paths, mines, jumps, inhibitors and
//       de-spawns, with "N" lines (each squadron's command and its state) and "H" lines (the
//       squadrons in hyperspace); saving and loading as the squadron fixture's
//   DeterminismDriver custom ticks heap streams hooks listing local [save tick file | load file tick]
//       the custom-command fixture level the same way: switchable custom abilities toggled by real
//       custom orders (one shut-down refused below its threshold, burners killed when exhausted),
//       with a "U" line per squadron with an ability (on, usage); saving and loading as the
//       squadron fixture's
//   DeterminismDriver environment ticks heap streams hooks listing local [save tick file | load file tick]
//       the environment fixture level the same way: dust-cloud and nebula groups, charged clouds,
//       a nebula fade, with "D", "N", "G" and "H" lines (clouds, nebulae, the squadrons inside the
//       groups, the ships' health and hiding); saving and loading as the squadron fixture's
//   DeterminismDriver mission ticks heap streams hooks listing local [save tick file | load file tick]
//       the mission fixture level the same way: a mission script's rules and scripted event running
//       in the game while squadrons move, with an "M" line per tick (the hash of the host's saved
//       chunk, its rule count and playing events); saving and loading as the squadron fixture's
//   DeterminismDriver mouse ticks script [selection priorities]
//       a recorded mouse script played through the in-game interface of a small fleet under the
//       game session (MouseScriptRun.cpp): per tick the digest, the orders the interface sent, its
//       state, the "Q" lines and the objects' fields
//   DeterminismDriver menus ticks script [screens folder [drawn]]
//       the production menus (build, research, launch) clicked over a small game, or the same orders
//       injected without them (ProductionMenusRun.cpp): per tick the digest, the orders sent, the
//       players, queues and holds, the "Q" lines and the objects' fields
//   DeterminismDriver compare first second [from]
//       compares two fixture runs (the first's lines of the ticks before `from` skipped); prints the
//       first tick, object and field that differ (exit 1)
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tests/Source/Engine/MouseScriptRun.h"
#include "tests/Source/Engine/ProductionMenusRun.h"
#include "tests/Support/Sim/BattleFixture.h"
#include "tests/Support/Sim/CloakFieldFixture.h"
#include "tests/Support/Sim/SalCapFixture.h"
#include "tests/Support/Sim/CarrierFixture.h"
#include "tests/Support/Sim/CustomCommandFixture.h"
#include "tests/Support/Sim/CollisionFixture.h"
#include "tests/Support/Sim/EconomyFixture.h"
#include "tests/Support/Sim/EnvironmentFixture.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/FormationFixture.h"
#include "tests/Support/Sim/MissionFixture.h"
#include "tests/Support/Sim/MovementFixture.h"
#include "tests/Support/Sim/NavigationFixture.h"
#include "tests/Support/Sim/OrdersFixture.h"
#include "tests/Support/Sim/ProductionFixture.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SquadronFixture.h"
#include "tests/Support/Sim/StrikeGroupFixture.h"
#include "tests/Support/Sim/WeaponsFixture.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"

namespace {

SimKit::FixturePerturbation Perturbation(int argc, char** argv)
{
    SimKit::FixturePerturbation perturbation;
    auto seed = [&](int index) { return argc > index ? static_cast<uint32_t>(std::strtoul(argv[index], nullptr, 10)) : 0u; };
    perturbation.heapSeed = seed(3);
    perturbation.streamSeed = seed(4);
    perturbation.hookSeed = seed(5);
    perturbation.listingSeed = seed(6);
    perturbation.localPlayer = seed(7);
    return perturbation;
}

int Fixture(int argc, char** argv)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 600;
    SimKit::Diagnostics quiet;
    SimKit::CollisionFixture fixture(Perturbation(argc, argv));
    if (!fixture.started()) {
        std::fprintf(stderr, "the fixture level did not start\n");
        return 2;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        SimKit::printSyncWords(stdout, tick);
        fixture.dump(stdout, tick);
    }
    return 0;
}

// Plays a fixture whose only lines are its dump's: the orders and production fixtures.
template <class Fixture>
int PlayDumped(int argc, char** argv, int defaultTicks, const char* name)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : defaultTicks;
    SimKit::Diagnostics quiet;
    Fixture fixture(Perturbation(argc, argv));
    if (!fixture.started()) {
        std::fprintf(stderr, "the %s fixture did not start\n", name);
        for (const std::string& line : quiet.lines())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        fixture.dump(stdout, tick);
    }
    return 0;
}

// Plays a fixture that can go on from a saved game: the squadron, weapons, battle and
// cloak-and-field fixtures.
template <class Fixture>
int PlaySaved(int argc, char** argv, const char* name)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 600;
    int saveAt = -1;
    int from = 0;
    bool resave = false;
    std::string file;
    SimKit::SavedGame save;
    // The game start-up changes the working folder: a relative path is taken from the one at launch.
    const auto absolute = [](const char* path) {
        char folder[4096];
        if (path[0] == '/' || getcwd(folder, sizeof folder) == nullptr)
            return std::string(path);
        return std::string(folder) + "/" + path;
    };
    if (argc > 10 && std::strcmp(argv[8], "save") == 0) {
        saveAt = std::atoi(argv[9]);
        file = absolute(argv[10]);
    } else if (argc > 10 && (std::strcmp(argv[8], "load") == 0 || std::strcmp(argv[8], "reload") == 0)) {
        resave = std::strcmp(argv[8], "reload") == 0;
        file = absolute(argv[9]);
        from = std::atoi(argv[10]) + 1;
        // The load reads the file itself and refuses what it cannot play on from.
        save = SimKit::SavedGame::gameFile(file);
    }
    // `record FOLDER`: the game is recorded into FOLDER/playback/temp; `playback FOLDER NAME` plays
    // FOLDER/playback/NAME back instead of sending the fixture's orders.
    SimKit::FixturePerturbation perturbation = Perturbation(argc, argv);
    if (argc > 9 && (std::strcmp(argv[8], "record") == 0 || std::strcmp(argv[8], "playback") == 0)) {
        std::string folder = absolute(argv[9]);
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("player", "recordings", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        if (std::strcmp(argv[8], "record") == 0) {
            CmdLine::Add("enablerecord", "");
            perturbation.record = true;
        } else if (argc > 10) {
            perturbation.playback = argv[10];
        }
    }
    SimKit::Diagnostics quiet;
    Fixture fixture(perturbation, save);
    if (!fixture.started()) {
        // A refused save: its one line first, naming the file, where the load stood and why.
        if (save.any())
            std::fprintf(stderr, "%s\n", SimKit::loadRefusal().c_str());
        std::fprintf(stderr, "the %s fixture did not start%s%s\n", name, save.any() ? " from " : "", file.c_str());
        for (const std::string& line : quiet.lines())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    // `reload`: the loaded game saved again at once, to "<file>.again", gives the file it was
    // loaded from (a later process may load that one in turn).
    const auto contentsOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (resave) {
        const std::string again = file + ".again";
        if (!SimKit::saveWholeGameFile(again)) {
            std::fprintf(stderr, "cannot save the loaded game to %s\n", again.c_str());
            return 2;
        }
        if (contentsOf(again) != contentsOf(file)) {
            std::fprintf(stderr, "the game loaded from %s saves other bytes\n", file.c_str());
            return 3;
        }
    }
    for (int tick = from; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        fixture.dump(stdout, tick);
        if (tick == saveAt) {
            // What the save holds that its load must put back exactly, for the test that asks for it.
            const SimKit::SaveContents contents = SimKit::saveContents();
            std::fprintf(stderr, "saved after tick %d: %d formations hold 2+ goals, %d strike groups hold stations\n",
                         tick, contents.formationsWithGoals, contents.groupsWithStations);
            if (!SimKit::saveWholeGameFile(file)) {
                std::fprintf(stderr, "cannot save the game to %s\n", file.c_str());
                return 2;
            }
        }
    }
    return 0;
}

int Compare(const char* firstPath, const char* secondPath, int from)
{
    std::ifstream first(firstPath);
    std::ifstream second(secondPath);
    if (!first || !second) {
        std::fprintf(stderr, "cannot read %s or %s\n", firstPath, secondPath);
        return 2;
    }
    std::string a, b;
    long line = 0;
    // The first run's lines of the ticks before `from` are not in the second.
    const auto tickOf = [](const std::string& text) {
        std::istringstream words(text);
        std::string kind;
        int tick = -1;
        words >> kind >> tick;
        return tick;
    };
    while (true) {
        bool moreA = static_cast<bool>(std::getline(first, a));
        while (moreA && tickOf(a) < from)
            moreA = static_cast<bool>(std::getline(first, a));
        const bool moreB = static_cast<bool>(std::getline(second, b));
        ++line;
        if (!moreA && !moreB)
            return 0;
        if (moreA && moreB && a == b)
            continue;
        // The first differing line names the tick, the object and the field.
        std::istringstream words(moreA ? a : b);
        std::string kind, tick, id, field;
        words >> kind >> tick >> id >> field;
        if (kind == "O")
            std::printf("first mismatch at tick %s, object %s, field %s (line %ld)\n", tick.c_str(), id.c_str(),
                        field.c_str(), line);
        else
            std::printf("first mismatch at tick %s (line %ld)\n", tick.c_str(), line);
        std::printf("  %s: %s\n  %s: %s\n", firstPath, moreA ? a.c_str() : "(ended)", secondPath,
                    moreB ? b.c_str() : "(ended)");
        return 1;
    }
}

}  // namespace

namespace {

int DeterminismDriverMain(int argc, char** argv)
{
    // "norender" as the last argument: the run draws nothing, as the option does in the game.
    if (argc > 2 && std::strcmp(argv[argc - 1], "norender") == 0) {
        CmdLine::Add("noRender", "");
        --argc;
    }
    if (argc > 1 && std::strcmp(argv[1], "fixture") == 0)
        return Fixture(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "squadrons") == 0)
        return PlaySaved<SimKit::SquadronFixture>(argc, argv, "squadron");
    if (argc > 1 && std::strcmp(argv[1], "weapons") == 0)
        return PlaySaved<SimKit::WeaponsFixture>(argc, argv, "weapons");
    if (argc > 1 && std::strcmp(argv[1], "battle") == 0)
        return PlaySaved<SimKit::BattleFixture>(argc, argv, "battle");
    if (argc > 1 && std::strcmp(argv[1], "cloakfield") == 0)
        return PlaySaved<SimKit::CloakFieldFixture>(argc, argv, "cloak-and-field");
    if (argc > 1 && std::strcmp(argv[1], "carrier") == 0)
        return PlaySaved<SimKit::CarrierFixture>(argc, argv, "carrier");
    if (argc > 1 && std::strcmp(argv[1], "custom") == 0)
        return PlaySaved<SimKit::CustomCommandFixture>(argc, argv, "custom-command");
    if (argc > 1 && std::strcmp(argv[1], "salcap") == 0)
        return PlaySaved<SimKit::SalCapFixture>(argc, argv, "salvage-capture");
    if (argc > 1 && std::strcmp(argv[1], "economy") == 0)
        return PlaySaved<SimKit::EconomyFixture>(argc, argv, "economy");
    if (argc > 1 && std::strcmp(argv[1], "environment") == 0)
        return PlaySaved<SimKit::EnvironmentFixture>(argc, argv, "environment");
    if (argc > 1 && std::strcmp(argv[1], "navigation") == 0)
        return PlaySaved<SimKit::NavigationFixture>(argc, argv, "navigation");
    if (argc > 1 && std::strcmp(argv[1], "mission") == 0)
        return PlaySaved<SimKit::MissionFixture>(argc, argv, "mission");
    if (argc > 1 && std::strcmp(argv[1], "orders") == 0)
        return PlayDumped<SimKit::OrdersFixture>(argc, argv, 150, "orders");
    if (argc > 1 && std::strcmp(argv[1], "production") == 0)
        return PlaySaved<SimKit::ProductionFixture>(argc, argv, "production");
    if (argc > 1 && std::strcmp(argv[1], "strikegroups") == 0)
        return PlaySaved<SimKit::StrikeGroupFixture>(argc, argv, "strike-group");
    if (argc > 1 && std::strcmp(argv[1], "formation") == 0)
        return PlaySaved<SimKit::FormationFixture>(argc, argv, "formation");
    if (argc > 1 && std::strcmp(argv[1], "movement") == 0)
        return PlaySaved<SimKit::MovementFixture>(argc, argv, "movement");
    if (argc > 1 && std::strcmp(argv[1], "mouse") == 0)
        return PlayMouseScript(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "menus") == 0)
        return PlayProductionMenus(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "compare") == 0)
        return Compare(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 0);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 200;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
    SimKit::Perturbation perturbation;
    if (argc > 3) {
        perturbation.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
        perturbation.enabled = perturbation.seed != 0;
    }
    SimKit::Scenario scenario(seed, perturbation);
    SimKit::World world(2);
    for (int tick = 0; tick < ticks; ++tick)
        std::printf("%d %016" PRIx64 "\n", tick, scenario.step(world, tick));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return SimKit::finishOutput("sim_determinism_driver", DeterminismDriverMain(argc, argv)); }
