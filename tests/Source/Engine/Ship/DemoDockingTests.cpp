// The demo level's fighters and their cruiser, played headless over the demo data (the level, the
// ship types, the cruiser's model with its dock and launch paths, the strike groups and the tuning
// as the program reads them): the batch of three fighters beside the cruiser is ordered in, goes
// in one by one along the cruiser's dock path and, the hold set to stay docked, ends inside it (its
// type keeps the fighter family); ordered out it leaves by
// the launch paths and the hold ends empty. Fighters that cannot slide sideways near a goal come
// to rest beside the path's door once they overshoot it (their heading turned to the door's) and
// never dock; the demo fighter's type therefore gives its thrusters a share of the flight near a
// goal, as every type that docks by a path with headings needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/CpuMatchGame.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int kDockTick = 5;
// Generous deadlines, in ticks of a twentieth of a second: three fighters in turn along one path
// take about 20 seconds in the demo; a minute each way.
constexpr int kDockDeadline = 1200;
constexpr int kLaunchDeadline = 1200;

// The demo level with its computer player switched off: nothing but the test's orders moves a ship.
class DemoLevel : public CpuMatch::Game {
public:
    explicit DemoLevel(const std::string& text)
        : Game(SimKit::FixturePerturbation(), std::vector<char>(text.begin(), text.end()), CpuMatch::PlayersOf(text),
               SimKit::SavedGame())
    {
    }
    // The order sent at that tick (it runs in the next frame, as the game's orders do).
    void sendAt(int tick, std::unique_ptr<Order> order)
    {
        m_tick = tick;
        m_order = std::move(order);
    }

private:
    void Orders(int tick) override
    {
        if (tick == m_tick && m_order != nullptr)
            SimKit::sendOrder(std::move(m_order));
    }
    int m_tick = -1;
    std::unique_ptr<Order> m_order;
};

// The level's squadrons of that name (a batch shares its name), in id order.
std::vector<Squadron*> SquadronsNamed(const char* name)
{
    std::vector<Squadron*> found;
    for (const auto& entry : universe->getSquadronIDMap())
        if (entry.second != nullptr && entry.second->m_name == name && entry.second->getLeadShip() != nullptr)
            found.push_back(entry.second);
    std::sort(found.begin(), found.end(), [](const Squadron* a, const Squadron* b) { return a->m_id < b->m_id; });
    return found;
}

// Each fighter's dock state (12: its formation flying the path, 14: docked), "none" without one.
std::string DockStates(const std::vector<Squadron*>& squadrons)
{
    std::string states;
    for (const Squadron* squadron : squadrons) {
        const auto* dock = static_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
        states += (states.empty() ? "" : " ") + (dock != nullptr ? std::to_string(dock->m_dockState) : std::string("none"));
    }
    return states;
}

TEST(DemoDocking, TheDemoFightersDockWithTheirCruiserAndLaunchAgain)
{
    const std::string level = std::string(QV_SOURCE_DIR) + "/data/LevelData/Multiplayer/Demo/TwoFleets.level";
    const std::string text = QvTest::ReadFile(level);
    ASSERT_FALSE(text.empty()) << level;
    ASSERT_TRUE(CpuMatch::MountData(CpuMatch::DataFolderOf(level))) << level;
    SimKit::Diagnostics diagnostics;
    {
        DemoLevel game(text);
        ASSERT_TRUE(game.started()) << level;
        for (QV2CpuPlayer* cpu : GameObj::Instance()->getCPUPlayers())
            cpu->Enable(false);
        const std::vector<Squadron*> fighters = SquadronsNamed("Dart0");
        const std::vector<Squadron*> cruisers = SquadronsNamed("Warden0");
        ASSERT_EQ(fighters.size(), 3u) << "the level's batch of fighters";
        ASSERT_EQ(cruisers.size(), 1u);
        Ship* cruiser = cruisers.front()->getLeadShip();
        ShipHold* hold = cruiser->getShipHold();
        ASSERT_NE(hold, nullptr) << "the cruiser has a hold";
        // Set to stay docked as the launch menu's stay-docked button sets it: the cruiser keeps the
        // families its type names ("Fighter") inside and lets the others go.
        hold->setAutoLaunch(ShipHoldStayDockedUpToLimit);
        SquadronList ordered;
        for (Squadron* fighter : fighters)
            ordered.push_back(fighter);
        game.sendAt(kDockTick, std::make_unique<DockOrder>(0, ordered, cruiser->getEntID()));

        const auto docked = [&] {
            return std::all_of(fighters.begin(), fighters.end(), [](const Squadron* s) {
                const auto* dock = static_cast<const DockCommand*>(s->tryToGetCommand(COMMAND_Dock));
                return dock != nullptr && dock->isDocked();
            });
        };
        int tick = 0;
        for (; tick < kDockTick + kDockDeadline && !(tick > kDockTick && docked()); ++tick)
            game.step(tick);
        ASSERT_TRUE(docked()) << "within " << kDockDeadline << " ticks; dock states: " << DockStates(fighters);
        EXPECT_EQ(hold->m_squadsInHold.size(), 3u);
        for (const Squadron* fighter : fighters)
            EXPECT_TRUE(fighter->m_sleeping) << "inside the cruiser";

        const int launchTick = tick;
        game.sendAt(launchTick, std::make_unique<LaunchOrder>(0, ordered, cruiser->getEntID(), false));
        const auto out = [&] {
            return std::all_of(fighters.begin(), fighters.end(), [](const Squadron* s) {
                return s->tryToGetCommand(COMMAND_Launch) == nullptr && s->tryToGetCommand(COMMAND_Dock) == nullptr;
            });
        };
        for (; tick < launchTick + kLaunchDeadline && !(tick > launchTick && out()); ++tick)
            game.step(tick);
        EXPECT_TRUE(out()) << "launched within " << kLaunchDeadline << " ticks";
        EXPECT_TRUE(hold->m_squadsInHold.empty());
        for (const Squadron* fighter : fighters)
            EXPECT_FALSE(fighter->m_sleeping) << "out in space again";
    }
    CpuMatch::UnmountData();
}

}  // namespace
