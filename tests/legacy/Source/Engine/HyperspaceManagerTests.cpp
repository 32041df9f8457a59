// The legacy hyperspace manager: a jump carries every formation of a squadron by (destination −
// first formation) / (10 × transit time) per tick and brings it back (status 2) when its time has
// run out; a jump whose time is 0 ends at the first update without moving; a squadron that loses
// its ships in transit leaves the list without a word; an inhibitor on the path stops the
// formations where its reach begins, damages every ship and publishes status 3; off-map jumps
// count below zero and never end by themselves; the local player's sensor pings; a game saved
// mid-jump loads and saves the same bytes again and the jump goes on; drawing blends the ships in
// transit between their last two ticks and never changes the jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "tests/legacy/Source/Engine/TrailWordRecorder.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_hyperspace_manager {
namespace {

// A jump as the manager sees it: a destination, a transit time and what it was told.
class Jump : public HyperSpaceBaseCommand {
public:
    Jump(Squadron* squadron, const vector3& to, float time)
        : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, squadron, CO_Order), m_to(to), m_time(time)
    {
    }
    float getTransitTime() const override { return m_time; }
    vector3 getDestinationDtrm() const override { return m_to; }
    void exitHyperspace() override { ++exits; }
    void dropOutOfHyperspace() override { ++drops; }

    vector3 m_to;
    float m_time;
    int exits = 0;
    int drops = 0;
};

// The hyperspace status events the bus carried: status and squadron.
struct StatusLog : GameEventSys::Listener {
    struct Entry {
        int32_t status;
        Squadron* squadron;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::HyperspaceStatus)
            return;
        const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
        entries.push_back({status.m_status, status.m_squadron});
    }
    std::vector<Entry> entries;
};

bool Near(const vector3& a, const vector3& b, float tolerance = 1e-3f) { return (a - b).length() <= tolerance; }

std::string Text(const vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Four players (0 and 1 allied), fighters of three ships that can be damaged by a gate abort
// (a quarter of their health), an inhibiting frigate type, the event bus listened to.
class LegacyHyperspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Fighter");
        auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(fighter, nullptr);
        fighter->SquadronSize = 3;
        auto* gate = new HyperSpaceViaGateCommandStaticInfo();
        gate->m_transitTime = 5.0f;
        gate->m_abortDamageFraction = 0.25f;
        fighter->setCommandData(LCOMMAND_HyperspaceViaGate, gate);
        m_definitions.ship("Inhibitor");
        auto* inhibitor = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Inhibitor", false));
        ASSERT_NE(inhibitor, nullptr);
        inhibitor->SquadronSize = 1;
        inhibitor->abilities[AB_HyperspaceInhibitor] = true;
        inhibitor->hyperspaceInhibitorData.reset(new HyperspaceInhibitorStatic());
        inhibitor->hyperspaceInhibitorData->m_value = 100.0f;
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_log);
    }
    void TearDown() override
    {
        GameEventSys::Instance()->UnregisterClient(&m_log);
        GameEventSys::Shutdown();
        EntFactory::shutdown();
    }

    HyperspaceManager& manager() { return m_world.u().getHyperspaceManager(); }

    // A squadron of three fighters in two formations: the first at `at`, the second (one ship
    // peeled off) 50 along x from it; awake, on a jump to `to` of `time` seconds.
    Squadron* jumper(const vector3& at, const vector3& to, float time, int32_t owner = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron("jumpers", "Fighter", owner, 3);
        if (squadron == nullptr || squadron->getFormations().empty())
            return nullptr;
        squadron->PeelOffShips(squadron->getFormations()[0], 1, PeelOff_FromFirst);
        if (squadron->getFormations().size() != 2)
            return nullptr;
        squadron->getFormations()[0]->setPosition(at);
        squadron->getFormations()[1]->setPosition(at + vector3(50.0f, 0.0f, 0.0f));
        for (Formation* formation : squadron->getFormations())
            formation->setShipsToInitialPositions();
        squadron->rouse();
        squadron->setActiveCommand(new Jump(squadron, to, time));
        return squadron;
    }
    static Jump* jumpOf(const Squadron* squadron) { return dynamic_cast<Jump*>(squadron->getActiveCommand()); }
    static vector3 first(const Squadron* squadron) { return squadron->getFormations()[0]->getPosition(); }
    static vector3 offset(const Squadron* squadron)
    {
        return squadron->getFormations()[1]->getPosition() - squadron->getFormations()[0]->getPosition();
    }

    // Updates the manager until the squadron is out of transit, at most `limit` times: the count.
    int runUntilOut(const Squadron* squadron, int limit)
    {
        int updates = 0;
        while (manager().isInTransit(*squadron) && updates < limit) {
            manager().update(0.1f);
            ++updates;
        }
        return updates;
    }

    SimKit::World m_world{4};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    StatusLog m_log;
};

TEST_F(LegacyHyperspace, EveryFormationMovesTheDistanceOverTenTimesTheTransitTimePerTickAndArrives)
{
    struct Case {
        const char* what;
        vector3 from, to;
        float transit;
        // Updates in transit before the arrival update, and the expected step length.
        float stepLength;
    };
    const Case cases[] = {
        {"a 2 s jump of 1000 along z", vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 2.0f, 50.0f},
        {"a 0.5 s jump of 300 along x", vector3(100.0f, 0.0f, 0.0f), vector3(400.0f, 0.0f, 0.0f), 0.5f, 60.0f},
        {"a 1 s jump up and back", vector3(0.0f, 200.0f, -50.0f), vector3(0.0f, -200.0f, -50.0f), 1.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.entries.clear();
        Squadron* squadron = jumper(c.from, c.to, c.transit);
        ASSERT_NE(squadron, nullptr);
        const vector3 spacing = offset(squadron);
        manager().hyperspaceSquadron(*squadron);
        ASSERT_TRUE(manager().isInTransit(*squadron));
        ASSERT_EQ(manager().getGroups().size(), 1u);
        const HyperspaceGroup* group = manager().getGroups()[0];
        const vector3 step = group->step;
        EXPECT_NEAR(step.length(), c.stepLength, 1e-3f);
        EXPECT_NEAR(group->timer, c.transit, 1e-6f);
        EXPECT_TRUE(squadron->isInHyperspace());
        EXPECT_TRUE(squadron->isAsleep());
        for (Ship* ship : squadron->getShips())
            EXPECT_TRUE(ship->isInHyperspace());
        // Each tick in transit: every formation one step further, the spacing kept.
        const vector3 before = first(squadron);
        manager().update(0.1f);
        EXPECT_TRUE(Near(first(squadron), before + step)) << Text(first(squadron));
        EXPECT_TRUE(Near(offset(squadron), spacing)) << "the second formation kept its place";
        // The time left is counted down in tenths of a second: the ticks in transit are 10 × T,
        // or one more where the count stays a hair above 0; the last update only brings it out,
        // so the updates that moved are the first and all but the last of the rest.
        const int moves = runUntilOut(squadron, 100);
        EXPECT_LE(std::abs(moves - static_cast<int>(std::lround(c.transit * 10.0f))), 1) << moves;
        EXPECT_TRUE(Near(first(squadron), before + step * static_cast<float>(moves), 1e-2f))
            << Text(first(squadron));
        EXPECT_LE((first(squadron) - c.to).length(), c.stepLength + 1e-2f) << Text(first(squadron));
        EXPECT_TRUE(Near(offset(squadron), spacing));
        EXPECT_FALSE(squadron->isInHyperspace());
        EXPECT_FALSE(squadron->isAsleep());
        ASSERT_EQ(m_log.entries.size(), 1u);
        EXPECT_EQ(m_log.entries[0].status, 2) << "arrived";
        EXPECT_EQ(m_log.entries[0].squadron, squadron);
        EXPECT_EQ(jumpOf(squadron)->exits, 1);
        EXPECT_EQ(jumpOf(squadron)->drops, 0);
        for (Ship* ship : squadron->getShips()) {
            EXPECT_FALSE(ship->isInHyperspace());
            EXPECT_EQ(ship->getVelocity(), vector3::zero);
        }
    }
}

TEST_F(LegacyHyperspace, AJumpWithNoTimeLeftEndsAtTheFirstUpdateWithoutMoving)
{
    struct Case {
        const char* what;
        bool inhibited;
        int32_t status;
    };
    const Case cases[] = {
        {"clear: it arrives", false, 2},
        {"an enemy inhibitor on the path: it drops out", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.entries.clear();
        Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 2.0f);
        ASSERT_NE(squadron, nullptr);
        Squadron* wall = nullptr;
        if (c.inhibited) {
            wall = EntFactory::instance()->createSquadron("wall", "Inhibitor", 2, 1);
            ASSERT_NE(wall, nullptr);
            // The squadron starts inside its reach.
            wall->getShips()[0]->setPosition(vector3(0.0f, 0.0f, 80.0f));
        }
        manager().hyperspaceSquadron(*squadron, 0.0f, false);
        const vector3 before = first(squadron);
        manager().update(0.1f);
        EXPECT_FALSE(manager().isInTransit(*squadron));
        ASSERT_EQ(m_log.entries.size(), 1u);
        EXPECT_EQ(m_log.entries[0].status, c.status);
        if (!c.inhibited) {
            EXPECT_TRUE(Near(first(squadron), before)) << Text(first(squadron));
        }
        if (wall != nullptr)
            manager().removeInhibitor(wall->getShips()[0]->getEntID());
    }
}

TEST_F(LegacyHyperspace, AnInhibitorStopsEveryFormationWhereItsReachBeginsAndDamagesEveryShip)
{
    Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 2000.0f), 2.0f);
    ASSERT_NE(squadron, nullptr);
    const vector3 spacing = offset(squadron);
    Squadron* wall = EntFactory::instance()->createSquadron("wall", "Inhibitor", 2, 1);
    ASSERT_NE(wall, nullptr);
    // On the lead ship's line (the squadron's place the test walks from): its reach (100) begins
    // at z = 1150 there.
    const vector3 lead = squadron->getPositionDtrm();
    wall->getShips()[0]->setPosition(vector3(lead.x, lead.y, 1250.0f));
    std::vector<float> health;
    for (Ship* ship : squadron->getShips())
        health.push_back(ship->getCurrentHealth());
    manager().hyperspaceSquadron(*squadron);
    const int updates = runUntilOut(squadron, 100);
    EXPECT_EQ(updates, 12) << "eleven steps of 100 stay short of the reach; the twelfth enters it";
    EXPECT_TRUE(Near(first(squadron), vector3(lead.x, lead.y, 1150.0f))) << Text(first(squadron));
    EXPECT_TRUE(Near(offset(squadron), spacing));
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_EQ(m_log.entries[0].status, 3) << "dropped out";
    EXPECT_EQ(m_log.entries[0].squadron, squadron);
    EXPECT_EQ(jumpOf(squadron)->drops, 1);
    EXPECT_EQ(jumpOf(squadron)->exits, 0);
    const std::vector<Ship*> ships = squadron->getShips();
    ASSERT_EQ(ships.size(), health.size());
    for (size_t i = 0; i < ships.size(); ++i) {
        EXPECT_FALSE(ships[i]->isInHyperspace());
        EXPECT_NEAR(ships[i]->getCurrentHealth(), health[i] - 0.25f * ships[i]->getMaxHealth(), 1e-3f) << "ship " << i;
    }
    manager().removeInhibitor(wall->getShips()[0]->getEntID());
}

TEST_F(LegacyHyperspace, ASquadronThatLosesEveryShipInTransitLeavesTheListWithoutAnEvent)
{
    Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 2.0f);
    ASSERT_NE(squadron, nullptr);
    manager().hyperspaceSquadron(*squadron);
    manager().update(0.1f);
    ASSERT_EQ(manager().getGroups().size(), 1u);
    for (Ship* ship : squadron->getShips())
        squadron->removeShip(ship);
    EXPECT_EQ(manager().getGroups()[0]->squadron(), nullptr) << "the group let go of the emptied squadron";
    manager().update(0.1f);
    EXPECT_TRUE(manager().getGroups().empty());
    EXPECT_TRUE(m_log.entries.empty());
}

TEST_F(LegacyHyperspace, AJumpEndingWithoutACurrentCommandEndsWithoutTellingOne)
{
    struct Case {
        const char* what;
        bool inhibited;
        int32_t status;
    };
    const Case cases[] = {{"arrival", false, 2}, {"drop-out", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.entries.clear();
        Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 1.0f);
        ASSERT_NE(squadron, nullptr);
        manager().hyperspaceSquadron(*squadron);
        // The command goes while the squadron is in transit.
        squadron->setActiveCommand(nullptr);
        if (c.inhibited)
            manager().dropOutOfHyperspace(*squadron);
        else
            runUntilOut(squadron, 100);
        EXPECT_FALSE(manager().isInTransit(*squadron));
        EXPECT_FALSE(squadron->isInHyperspace());
        ASSERT_EQ(m_log.entries.size(), 1u);
        EXPECT_EQ(m_log.entries[0].status, c.status);
    }
}

TEST_F(LegacyHyperspace, AJumpWhoseCommandHasNoTransitTimeArrivesInOneTickNotFarBeyond)
{
    // A caller's own time of one tick over a command without a transit time: one step of the
    // whole distance, then the arrival.
    Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 800.0f), 0.0f);
    ASSERT_NE(squadron, nullptr);
    manager().hyperspaceSquadron(*squadron, 0.1f, false);
    ASSERT_EQ(manager().getGroups().size(), 1u);
    EXPECT_NEAR(manager().getGroups()[0]->step.length(), 800.0f, 1e-2f);
    EXPECT_LE(runUntilOut(squadron, 10), 3);
    EXPECT_TRUE(Near(first(squadron), vector3(0.0f, 0.0f, 800.0f))) << Text(first(squadron));
}

TEST_F(LegacyHyperspace, OffMapGroupsCountBelowZeroAndNeverEndByThemselves)
{
    Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 1.0f);
    ASSERT_NE(squadron, nullptr);
    const vector3 before = first(squadron);
    manager().hyperspaceOffMap(*squadron);
    for (int i = 0; i < 30; ++i)
        manager().update(0.1f);
    ASSERT_EQ(manager().getGroups().size(), 1u);
    EXPECT_NEAR(manager().getGroups()[0]->timer, -3.0f, 1e-4f);
    EXPECT_TRUE(Near(first(squadron), before)) << "an off-map group has no step";
    EXPECT_TRUE(m_log.entries.empty());
    manager().hyperspaceOnMap(*squadron);
    EXPECT_TRUE(manager().getGroups().empty());
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_EQ(m_log.entries[0].status, 2);
}

// The pings the local player's sensor shows: their kinds, in order.
std::vector<std::string> g_pings;

TEST_F(LegacyHyperspace, OnlyALocalPlayerWithAnActiveHyperspaceSensorGetsPings)
{
    SimHooks::Session& session = SimHooks::session();
    const SimHooks::Session saved = session;
    session.findPingTemplate = [](const char* name) -> const void* { return name; };
    session.selectionPing = [](const wchar_t*, const void* look, const Selection& ships) -> uint32_t {
        g_pings.push_back(static_cast<const char*>(look) + std::string(" ") + std::to_string(ships.count()));
        return 1;
    };
    m_world.u().setCurrentPlayerIndex(1);
    Player* local = m_world.u().getPlayer(1);
    std::unique_ptr<SubSystem> sensor;
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "an active sensor" : "no sensor");
        g_pings.clear();
        if (active) {
            // A working sensor tells its owner as it is made.
            sensor = std::make_unique<SubSystem>("HyperspaceSensor", false, local);
            ASSERT_TRUE(local->SubSystemTypeIsActive(Qv2Identify::GetEntStaticId("HyperspaceSensor")));
        }
        Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 100.0f), 0.2f);
        ASSERT_NE(squadron, nullptr);
        manager().hyperspaceSquadron(*squadron);
        runUntilOut(squadron, 10);
        if (active)
            EXPECT_EQ(g_pings, (std::vector<std::string>{"hyperspaceOut 3", "hyperspaceIn 3"}));
        else
            EXPECT_TRUE(g_pings.empty());
    }
    sensor.reset();
    session = saved;
}

TEST_F(LegacyHyperspace, TheJumpEffectIsSizedByTheShipAndTheEffectSettings)
{
    struct Started {
        float x, y, lead;
    };
    static std::vector<Started> started;
    static int stopped = 0;
    started.clear();
    stopped = 0;
    SimHooks::Effects& effects = SimHooks::effects();
    const SimHooks::Effects saved = effects;
    effects.hyperspaceStart = [](Ent*, float x, float y, float lead, const char*, const char*) {
        started.push_back({x, y, lead});
    };
    effects.hyperspaceStop = [](Ent*) { ++stopped; };
    Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 100.0f), 1.0f);
    ASSERT_NE(squadron, nullptr);
    HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
    EXPECT_EQ(squadron->getHyperspaceProgress(), 0.0f);
    EXPECT_FALSE(squadron->m_hyperspaceEntering);
    ASSERT_EQ(started.size(), 3u) << "one per ship";
    const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
    const Ship* ship = squadron->getShips()[0];
    const vector3 half = (ship->getBox().Max - ship->getBox().Min) * 0.5f;
    const float s = 1.0f + ship->getCurrentDscl();
    EXPECT_FLOAT_EQ(started[0].x, half.x * s * settings.effectSize);
    EXPECT_FLOAT_EQ(started[0].y, half.y * s * settings.effectSize);
    EXPECT_FLOAT_EQ(started[0].lead, half.z * s * settings.effectLead);
    HyperspaceManager::stopHyperspaceEffectsFor(squadron);
    EXPECT_EQ(stopped, 6) << "each ship's running effect stopped before its start, and at the stop";
    EXPECT_TRUE(squadron->m_hyperspaceEntering);
    // Going in, each ship's engine trails stop; coming out, they are left to its engines.
    TrailWordRecorder trails;
    for (const bool entering : {true, false}) {
        HyperspaceManager::playHyperspaceEffectsFor(squadron, entering);
        TrailWordRecorder::Words expected;
        for (Ship* each : squadron->getShips())
            expected.emplace_back(each, entering ? 2 : 3);
        EXPECT_EQ(trails.take(), expected) << entering;
    }
    effects = saved;
}

// The effect sizes come from the tweaks file of the program's data; a missing or broken one is
// reported by name and the jump goes on with the default sizes.
TEST_F(LegacyHyperspace, AMissingOrBrokenEffectTweaksFileIsReportedAndTheJumpGoesOn)
{
    struct Case {
        const char* what;
        const char* text;  // null: no file
        bool reported;
        float effectSize;
    };
    const Case cases[] = {
        {"a file of its own", "effectSize = 2\neffectLead = 3\nclipSize = 1\n", false, 2.0f},
        {"no file", nullptr, true, 1.5f},
        {"a file that does not run", "effectSize = = 2\n", true, 1.5f},
    };
    static std::vector<float> widths;
    SimHooks::Effects& effects = SimHooks::effects();
    const SimHooks::Effects saved = effects;
    effects.hyperspaceStart = [](Ent*, float x, float, float, const char*, const char*) { widths.push_back(x); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widths.clear();
        m_log.entries.clear();
        if (c.text != nullptr)
            m_definitions.file("effect/hyperspaceeffecttweaks.lua", c.text);
        else
            std::remove((m_definitions.dir() / "effect/hyperspaceeffecttweaks.lua").c_str());
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics reports;
        ASSERT_TRUE(HyperspaceEffectSettings::Startup());
        bool named = false;
        for (const std::string& line : reports.lines())
            named = named || line.find("hyperspaceeffecttweaks.lua") != std::string::npos;
        EXPECT_EQ(named, c.reported);
        EXPECT_FLOAT_EQ(HyperspaceEffectSettings::Current().effectSize, c.effectSize);
        Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 100.0f), 0.2f);
        ASSERT_NE(squadron, nullptr);
        HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        ASSERT_EQ(widths.size(), 3u);
        const Ship* ship = squadron->getShips()[0];
        const float half = (ship->getBox().Max.x - ship->getBox().Min.x) * 0.5f;
        EXPECT_FLOAT_EQ(widths[0], half * (1.0f + ship->getCurrentDscl()) * c.effectSize);
        manager().hyperspaceSquadron(*squadron);
        runUntilOut(squadron, 10);
        ASSERT_EQ(m_log.entries.size(), 1u) << "the jump arrived";
        EXPECT_EQ(m_log.entries[0].status, 2);
        HyperspaceEffectSettings::Shutdown();
    }
    effects = saved;
}

// A game saved while one squadron is in transit and another waits off the map: the load gives
// both groups back with their squadrons, saves the same bytes again, and the jump arrives.
// The render clock as a test sets it, put back afterwards.
struct RenderClock {
    RenderClock() : total(Interpolator::m_totalTime), fraction(Interpolator::m_simulationFraction) {}
    ~RenderClock()
    {
        Interpolator::m_totalTime = total;
        Interpolator::m_simulationFraction = fraction;
    }
    float total;
    float fraction;
};

// Twin jumps from the same place, one drawn three frames per tick and one never drawn: every ship
// stands at the same bits after every tick (drawing feeds nothing back). In the drawn one each
// frame has taken the tick into every ship's render record and, since the jump places its
// formations anew each tick, shows every ship where it stands at any fraction (a jump's steps are
// never drawn as a glide).
TEST_F(LegacyHyperspace, DrawnFramesRefreshTheShipsInTransitAndNeverChangeTheJump)
{
    RenderClock clock;
    const float fractions[] = {0.0f, 0.5f, 1.0f};
    std::vector<std::vector<vector3>> runs[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        Squadron* squadron = jumper(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1000.0f), 1.0f);
        ASSERT_NE(squadron, nullptr);
        manager().hyperspaceSquadron(*squadron);
        ASSERT_TRUE(manager().isInTransit(*squadron));
        const auto members = squadron->getShips();
        std::vector<Ship*> ships(members.begin(), members.end());
        ASSERT_EQ(ships.size(), 3u);
        int ticks = 0;
        while (manager().isInTransit(*squadron) && ticks < 30) {
            manager().update(0.1f);
            Interpolator::m_totalTime += 0.1f;
            ++ticks;
            std::vector<vector3> now;
            for (Ship* ship : ships)
                now.push_back(ship->getPosition());
            runs[drawn].push_back(now);
            if (drawn && manager().isInTransit(*squadron)) {
                for (float fraction : fractions) {
                    Interpolator::m_simulationFraction = fraction;
                    manager().interpolateHyperspacingShips();
                    for (size_t i = 0; i < ships.size(); ++i) {
                        const InterpolEntData& record = ships[i]->getInterpolData();
                        EXPECT_FALSE(record.isBrandNew()) << "tick " << ticks << " ship " << i;
                        EXPECT_EQ(record.getOldSimulationTime(), Interpolator::m_totalTime);
                        EXPECT_TRUE(Near(record.getInterpolPosition(), now[i]))
                            << "tick " << ticks << " fraction " << fraction << " ship " << i << ": "
                            << Text(record.getInterpolPosition()) << " not " << Text(now[i]);
                    }
                }
            }
        }
        EXPECT_FALSE(manager().isInTransit(*squadron));
        EXPECT_GT(ticks, 5);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t t = 0; t < runs[0].size(); ++t)
        for (size_t i = 0; i < runs[0][t].size(); ++i)
            EXPECT_EQ(std::memcmp(&runs[0][t][i], &runs[1][t][i], sizeof(vector3)), 0)
                << "tick " << t + 1 << " ship " << i << ": " << Text(runs[0][t][i]) << " against "
                << Text(runs[1][t][i]);
}

TEST(LegacyHyperspaceSave, AGameSavedMidJumpLoadsSavesTheSameBytesAndTheJumpGoesOn)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "jump.game";
    {
        SimKit::Diagnostics quiet;
        SimKit::World world;
        LegacyDefinitionKit::ShipDefinitions definitions;
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Fighter");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(type, nullptr);
        type->SquadronSize = 2;
        Squadron* flying = EntFactory::instance()->createSquadron("flying", "Fighter", 0, 2);
        Squadron* away = EntFactory::instance()->createSquadron("away", "Fighter", 1, 2);
        ASSERT_NE(flying, nullptr);
        ASSERT_NE(away, nullptr);
        flying->getFormations()[0]->setPosition(vector3(0.0f, 0.0f, -600.0f));
        flying->orderMoveCommand(vector3(0.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
        ASSERT_NE(flying->getActiveCommand(), nullptr);
        HyperspaceManager& manager = world.u().getHyperspaceManager();
        // The move is no jump: its own time of 0.5 s, the whole way in each tick.
        manager.hyperspaceSquadron(*flying, 0.5f, false);
        manager.hyperspaceOffMap(*away);
        manager.update(0.1f);
        manager.update(0.1f);
        definitions.dropAlias();
        ASSERT_TRUE(SimKit::saveWorld(saved));
    }
    SimKit::Diagnostics quiet;
    SimKit::World world;
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld(saved, refusal)) << refusal;
    HyperspaceManager& manager = world.u().getHyperspaceManager();
    ASSERT_EQ(manager.getGroups().size(), 2u);
    const HyperspaceGroup* flying = manager.getGroups()[0];
    const HyperspaceGroup* away = manager.getGroups()[1];
    ASSERT_NE(flying->squadron(), nullptr);
    ASSERT_NE(away->squadron(), nullptr);
    EXPECT_EQ(flying->squadron()->getName(), "flying");
    EXPECT_FALSE(flying->offMap);
    EXPECT_NEAR(flying->timer, 0.3f, 1e-5f);
    EXPECT_NEAR(flying->step.length(), 600.0f, 1e-2f);
    EXPECT_TRUE(away->offMap);
    EXPECT_NEAR(away->timer, -0.2f, 1e-5f);
    const std::string again = dir / "again.game";
    ASSERT_TRUE(SimKit::saveWorld(again));
    EXPECT_TRUE(SimKit::fileBytes(again) == SimKit::fileBytes(saved)) << "the second save differs from the first";
    // The loaded group still watches its squadron, and the jump ends on time.
    Squadron* squadron = flying->squadron();
    for (int i = 0; i < 10 && manager.isInTransit(*squadron); ++i)
        manager.update(0.1f);
    EXPECT_FALSE(manager.isInTransit(*squadron));
    EXPECT_FALSE(squadron->isInHyperspace());
    EXPECT_EQ(manager.getGroups().size(), 1u) << "the off-map group waits";
}

}  // namespace
}  // namespace legacy_hyperspace_manager
