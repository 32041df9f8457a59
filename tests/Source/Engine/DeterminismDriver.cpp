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
//       saving, loading, reloading, recording and playing back as DeterminismDriverProtocol.h says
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
//       compares two fixture runs (DeterminismDriverProtocol.h)
// The modes' arguments, the saves and loads, the comparison and the check of the output are the
// protocol's (DeterminismDriverProtocol.cpp); this file holds the fixtures this kit plays and the
// kit's calls into the game.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"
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

SimKit::FixturePerturbation KitPerturbation(const DriverProtocol::Perturbation& given)
{
    SimKit::FixturePerturbation perturbation;
    perturbation.heapSeed = given.heapSeed;
    perturbation.streamSeed = given.streamSeed;
    perturbation.hookSeed = given.hookSeed;
    perturbation.listingSeed = given.listingSeed;
    perturbation.localPlayer = given.localPlayer;
    perturbation.record = given.record;
    perturbation.playback = given.playback;
    return perturbation;
}

// A fixture played with the kit's diagnostics caught from before it starts until after it ends.
template <class Fixture>
class KitRun : public DriverProtocol::Run {
public:
    explicit KitRun(const SimKit::FixturePerturbation& perturbation) : m_fixture(perturbation) {}
    KitRun(const SimKit::FixturePerturbation& perturbation, const SimKit::SavedGame& save)
        : m_fixture(perturbation, save)
    {
    }
    bool started() const override { return m_fixture.started(); }
    uint64_t step(int tick) override { return m_fixture.step(tick); }
    void dump(std::FILE* out, int tick) override { m_fixture.dump(out, tick); }
    const std::vector<std::string>& diagnostics() const override { return m_quiet.lines(); }

private:
    SimKit::Diagnostics m_quiet;
    Fixture m_fixture;
};

// A fixture that always starts a new game.
template <class Fixture>
std::unique_ptr<DriverProtocol::Run> StartNew(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load&)
{
    return std::make_unique<KitRun<Fixture>>(KitPerturbation(perturbation));
}

// A fixture that starts a new game or goes on from a saved one.
template <class Fixture>
std::unique_ptr<DriverProtocol::Run> StartSaved(const DriverProtocol::Perturbation& perturbation,
                                                const DriverProtocol::Load& load)
{
    const SimKit::SavedGame save = load.any ? SimKit::SavedGame::gameFile(load.file) : SimKit::SavedGame();
    return std::make_unique<KitRun<Fixture>>(KitPerturbation(perturbation), save);
}

int PlayScripted(int argc, char** argv)
{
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

const DriverProtocol::Kit& CurrentKit()
{
    using DriverProtocol::Play;
    static const DriverProtocol::Kit kit = {
        "sim_determinism_driver",
        {
            {"fixture", "fixture", Play::Synced, 600, StartNew<SimKit::CollisionFixture>},
            {"squadrons", "squadron", Play::Saved, 600, StartSaved<SimKit::SquadronFixture>},
            {"weapons", "weapons", Play::Saved, 600, StartSaved<SimKit::WeaponsFixture>},
            {"battle", "battle", Play::Saved, 600, StartSaved<SimKit::BattleFixture>},
            {"cloakfield", "cloak-and-field", Play::Saved, 600, StartSaved<SimKit::CloakFieldFixture>},
            {"carrier", "carrier", Play::Saved, 600, StartSaved<SimKit::CarrierFixture>},
            {"custom", "custom-command", Play::Saved, 600, StartSaved<SimKit::CustomCommandFixture>},
            {"salcap", "salvage-capture", Play::Saved, 600, StartSaved<SimKit::SalCapFixture>},
            {"economy", "economy", Play::Saved, 600, StartSaved<SimKit::EconomyFixture>},
            {"environment", "environment", Play::Saved, 600, StartSaved<SimKit::EnvironmentFixture>},
            {"navigation", "navigation", Play::Saved, 600, StartSaved<SimKit::NavigationFixture>},
            {"mission", "mission", Play::Saved, 600, StartSaved<SimKit::MissionFixture>},
            {"orders", "orders", Play::Dumped, 150, StartNew<SimKit::OrdersFixture>},
            {"production", "production", Play::Saved, 600, StartSaved<SimKit::ProductionFixture>},
            {"strikegroups", "strike-group", Play::Saved, 600, StartSaved<SimKit::StrikeGroupFixture>},
            {"formation", "formation", Play::Saved, 600, StartSaved<SimKit::FormationFixture>},
            {"movement", "movement", Play::Saved, 600, StartSaved<SimKit::MovementFixture>},
        },
        {{"mouse", PlayMouseScript}, {"menus", PlayProductionMenus}},
        PlayScripted,
        [](const char* name) { CmdLine::Add(name, ""); },
        [](const std::string& folder) {
            FilePath::AddAlias("player", "recordings", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        },
        SimKit::printSyncWords,
        [] { return SimKit::loadRefusal(); },
        SimKit::saveWholeGameFile,
        [] {
            const SimKit::SaveContents contents = SimKit::saveContents();
            return DriverProtocol::SaveHolds{contents.formationsWithGoals, contents.groupsWithStations};
        },
    };
    return kit;
}

}  // namespace

int main(int argc, char** argv) { return DriverProtocol::play(CurrentKit(), argc, argv); }
