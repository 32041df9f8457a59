// Squadrons in saved games: the squadron fixture saved, loaded and saved again writes the same
// bytes in both save types, with its command slots as they were; a carrier's docked squadrons
// launch after a load; a squadron chunk cut short fails the load and names the file; a file cut
// anywhere leaves no ship naming a squadron that is gone. (The fixture puts the game's level
// library in place of the kit's, so these run in a program of their own.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/SquadronFixture.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::SquadronFixture;

Squadron* ById(uint32_t id)
{
    const auto& squadrons = universe->getSquadronIDMap();
    const auto found = squadrons.find(id);
    return found != squadrons.end() ? found->second : nullptr;
}

// Where two saves first differ, with the bytes around it, or "equal".
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "equal";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(at) + " after \"" + a.substr(from, at - from) + "\": \"" + a.substr(at, 40) + "\" against \"" +
           b.substr(at, 40) + "\"";
}

// The fixture played to the end of `last`, digests of every tick.
std::vector<uint64_t> Play(SquadronFixture& fixture, int first, int last)
{
    std::vector<uint64_t> digests;
    for (int tick = first; tick <= last; ++tick)
        digests.push_back(fixture.step(tick));
    return digests;
}

// A full save of the fixture played to the end of `last`; empty when the fixture did not start.
std::string SavedAfter(int last)
{
    SquadronFixture fixture;
    if (!fixture.started())
        return std::string();
    Play(fixture, 0, last);
    return SimKit::saveRunningGame(SaveType_Full);
}

// After tick 12 the fixture holds: squadrons 14 to 16 built in the carrier, docked; 15 with a move
// waiting behind its dock (frustrated). Red1 gets a parked command on top.
TEST(SquadronSaveTest, SaveLoadAndSaveAgainWritesTheSameBytesInBothTypes)
{
    std::string full, determ;
    {
        SquadronFixture fixture;
        ASSERT_TRUE(fixture.started());
        Play(fixture, 0, 12);
        Squadron* red1 = fixture.squadron("Red1");
        ASSERT_NE(red1, nullptr);
        red1->makeCurrentCommandInactive(new MoveCommand(red1, vector3(-2000, 0, 0), Command::CO_Internal));
        full = SimKit::saveRunningGame(SaveType_Full);
        determ = SimKit::saveRunningGame(SaveType_Deterministic);
    }
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(determ.empty());
    SquadronFixture loaded(SimKit::FixturePerturbation(), full);
    ASSERT_TRUE(loaded.started());
    EXPECT_EQ(FirstDifference(SimKit::saveRunningGame(SaveType_Full), full), "equal");
    EXPECT_EQ(FirstDifference(SimKit::saveRunningGame(SaveType_Deterministic), determ), "equal");

    // The slots came back with their commands' fields.
    Squadron* waiting = ById(15);
    ASSERT_NE(waiting, nullptr);
    const auto* dock = dynamic_cast<const DockCommand*>(waiting->m_pActiveCommand);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isDocked());
    EXPECT_EQ(dock->m_pSquadron, waiting);
    EXPECT_EQ(dock->getCommandOrigin(), Command::CO_Internal);
    const auto* move = dynamic_cast<const MoveCommand*>(waiting->m_pFrustratedCommand);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->m_destination, vector3(0, 500, -8000));
    EXPECT_EQ(move->getCommandOrigin(), Command::CO_Order);
    EXPECT_TRUE(waiting->m_playerBuiltSquadron);
    Squadron* red1 = loaded.squadron("Red1");
    ASSERT_NE(red1, nullptr);
    ASSERT_NE(dynamic_cast<const MoveCommand*>(red1->m_pActiveCommand), nullptr);
    EXPECT_EQ(red1->m_pActiveCommand->getDestinationDtrm(), vector3(-2000, 0, 0));
    ASSERT_NE(dynamic_cast<const IdleCommand*>(red1->m_pInactiveCommand), nullptr);
    EXPECT_EQ(red1->m_pInactiveCommand->m_pSquadron, red1);
    EXPECT_EQ(red1->getTactics(), AGGRESSIVE);
}

// Saved while three squadrons sit docked in the carrier: after the load the hold launches them as
// in the game that was never saved, tick for tick (the digests hold every squadron's slots), and
// no player is told again of a squadron it saw before the save.
TEST(SquadronSaveTest, DockedSquadronsOfASavedCarrierLaunchAfterTheLoad)
{
    // Launches fly out along the carrier's paths one after another: all three are out by then.
    constexpr int kLaunchedBy = 400;
    std::vector<uint64_t> straight;
    std::vector<SquadronKit::Heard> spottedBefore, spottedAfter;
    {
        SquadronFixture fixture;
        ASSERT_TRUE(fixture.started());
        {
            SquadronKit::Ears ears;
            straight = Play(fixture, 0, 10);
            spottedBefore = ears.of(GameEventKind::SquadronSpotted);
        }
        SquadronKit::Ears ears;
        const std::vector<uint64_t> rest = Play(fixture, 11, kLaunchedBy);
        straight.insert(straight.end(), rest.begin(), rest.end());
        spottedAfter = ears.of(GameEventKind::SquadronSpotted);
    }
    ASSERT_FALSE(spottedBefore.empty()) << "the players see each other's squadrons before the save";
    std::string save;
    {
        SquadronFixture fixture;
        Play(fixture, 0, 10);
        for (uint32_t id : {14u, 15u, 16u}) {
            ASSERT_NE(ById(id), nullptr);
            ASSERT_NE(ById(id)->tryToGetCommand(COMMAND_Dock), nullptr) << id;
        }
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    SquadronFixture loaded(SimKit::FixturePerturbation(), save);
    ASSERT_TRUE(loaded.started());
    Squadron* carrier = loaded.squadron("Carrier");
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->getLeadShip()->getShipHold(), nullptr);
    EXPECT_EQ(carrier->getLeadShip()->getShipHold()->m_squadsInHold.size(), 3u);
    {
        // Each player hears of a squadron once in its life: not again after the load.
        SquadronKit::Ears ears;
        for (int tick = 11; tick <= kLaunchedBy; ++tick)
            ASSERT_EQ(loaded.step(tick), straight[static_cast<size_t>(tick)]) << "tick " << tick;
        EXPECT_EQ(ears.of(GameEventKind::SquadronSpotted), spottedAfter);
    }
    // Launched: out of the hold, no dock command left, the ships in space.
    for (uint32_t id : {14u, 15u, 16u}) {
        ASSERT_NE(ById(id), nullptr);
        EXPECT_EQ(ById(id)->tryToGetCommand(COMMAND_Dock), nullptr) << id;
        EXPECT_NE(ById(id)->m_pActiveCommand, nullptr) << id;
    }
    EXPECT_EQ(carrier->getLeadShip()->getShipHold()->m_squadsInHold.size(), 0u);
}

// The file cut inside the first squadron's chunk (its checksum made to match): the load fails and
// the trace names the file.
TEST(SquadronSaveTest, ASquadronChunkCutShortFailsTheLoadNamingTheFile)
{
    const std::string save = SavedAfter(3);
    ASSERT_FALSE(save.empty());
    const size_t chunk = save.find("Squadron:Squadron:");
    ASSERT_NE(chunk, std::string::npos);
    const size_t tactics = save.find("m_tactics:", chunk);
    ASSERT_NE(tactics, std::string::npos);
    SimKit::Diagnostics diagnostics;
    {
        QvTest::FatalReportsExpected fatal;
        SquadronFixture loaded(SimKit::FixturePerturbation(), SimKit::resealed(save.substr(0, tactics + 6)));
        EXPECT_FALSE(loaded.started());
    }
    EXPECT_EQ(universe, nullptr);
    EXPECT_TRUE(diagnostics.contains("Loading KitSave:save.bin")) << "the file read";
    EXPECT_TRUE(diagnostics.contains("a squadron's saved data is damaged or cut short"));
    // Nothing of the damaged load is left waiting: the whole file loads after it.
    SquadronFixture whole(SimKit::FixturePerturbation(), save);
    EXPECT_TRUE(whole.started());
}

// Watches every ship as it leaves the game: the squadron it still names must be alive then (one of
// the objects of the object list). A ship naming a squadron that went before it would read freed
// memory on its way out. Counts the ships and the dangling links; the sound hook that was
// installed still runs.
class LeavingShips {
public:
    LeavingShips() : m_previous(SimHooks::sound().shipRemoved)
    {
        s_current = this;
        SimHooks::sound().shipRemoved = &Left;
    }
    ~LeavingShips()
    {
        SimHooks::sound().shipRemoved = m_previous;
        s_current = nullptr;
    }
    LeavingShips(const LeavingShips&) = delete;
    LeavingShips& operator=(const LeavingShips&) = delete;

    int left = 0;
    int dangling = 0;

private:
    static void Left(Ship* ship)
    {
        LeavingShips* self = s_current;
        ++self->left;
        const SaveObject* squadron = ship->getSquadron();
        if (squadron != nullptr &&
            std::find(SaveObject::s_list.begin(), SaveObject::s_list.end(), squadron) == SaveObject::s_list.end())
            ++self->dangling;
        self->m_previous(ship);
    }

    static inline LeavingShips* s_current = nullptr;
    void (*m_previous)(Ship*);
};

// How many ships and squadrons are alive (in the object list).
std::pair<int, int> ShipsAndSquadrons()
{
    std::pair<int, int> count;
    for (SaveObject* object : SaveObject::s_list) {
        count.first += dynamic_cast<Ship*>(object) != nullptr ? 1 : 0;
        count.second += dynamic_cast<Squadron*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

// The save of a game with squadrons docked in the carrier, cut at a twelfth of its length, two
// twelfths, ... and whole (its checksum made to match each time, so that the load meets the end
// where it lies). A cut file fails to load; the whole one loads and its game ends
// normally. Either way every ship leaves naming no squadron or a living one (ships and squadrons
// are read in any order, so a cut leaves ships naming squadrons whose own chunk was never reached),
// no ship or squadron is left behind, and the whole file still loads after all of them.
TEST(SquadronSaveTest, ALoadCutAnywhereLeavesNoShipNamingASquadronThatIsGone)
{
    const std::string save = SavedAfter(10);
    ASSERT_FALSE(save.empty());
    const std::pair<int, int> before = ShipsAndSquadrons();
    for (size_t twelfths = 1; twelfths <= 12; ++twelfths) {
        const size_t cut = save.size() * twelfths / 12;
        SCOPED_TRACE("the save cut at " + std::to_string(twelfths) + "/12 (" + std::to_string(cut) + " of " +
                     std::to_string(save.size()) + " bytes)");
        LeavingShips watch;
        {
            SimKit::Diagnostics diagnostics;
            QvTest::FatalReportsExpected fatal;
            SquadronFixture loaded(SimKit::FixturePerturbation(), SimKit::resealed(save.substr(0, cut)));
            EXPECT_EQ(loaded.started(), twelfths == 12);
            if (loaded.started())
                Play(loaded, 11, 13);
        }
        EXPECT_EQ(universe, nullptr);
        EXPECT_EQ(watch.dangling, 0) << "of " << watch.left << " ships that left";
        EXPECT_EQ(ShipsAndSquadrons(), before) << "ships and squadrons alive";
    }
    SquadronFixture whole(SimKit::FixturePerturbation(), save);
    EXPECT_TRUE(whole.started());
}

}  // namespace
