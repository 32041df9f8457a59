// A formation's maneuvers and station speeds: which ships start a maneuver together, how many
// draws of deterministic stream 3 that costs, and the speed factor by distance from the station.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Worked by hand: 1.4 up to 600 (distance, squared compared), 1 + 0.4 (d - 600) / 600 up to 1200,
// 1 beyond.
TEST(FormationStations, SpeedFactorByDistanceFromTheStation)
{
    // The tested function takes the squared distance, while the cases hold plain distances so that
    // the expected factors can be checked by eye.
    struct Case {
        float distance;
        float factor;
    };
    // The cases sit on both sides of each boundary, because the factor jumps there: 600 still
    // gives 1.4 but 601 gives 1 + 0.4 * 1 / 600 = 1.0006667, and 1200 gives 1 + 0.4 * 600 / 600 =
    // 1.4 but 1201 gives 1. Both limits belong to the nearer band.
    for (const Case& k : {Case{0.0f, 1.4f}, Case{500.0f, 1.4f}, Case{600.0f, 1.4f}, Case{601.0f, 1.0006667f},
                          Case{700.0f, 1.0666667f}, Case{900.0f, 1.2f}, Case{1200.0f, 1.4f}, Case{1201.0f, 1.0f},
                          Case{1300.0f, 1.0f}}) {
        // The tolerance must stay well below 0.0006667, or the 601 case could no longer be told
        // from a factor of exactly 1.
        EXPECT_NEAR(Formation::stationSpeedFactor(k.distance * k.distance), k.factor, 2e-5f) << k.distance;
    }
}

class FormationManeuverTest : public ::testing::Test {
protected:
    FormationManeuverTest()
    {
        ShipStatic* type = SquadronKit::AbleType("MANEUVER_SHIP");
        type->strikeGroupSpeed = 100.0f;
        type->controllerType = "Ship";
        // The manager is a shared instance, so it is dropped first; the ids below count on these
        // two scripts being the first it loads.
        FlightManeuverManager::release();
        FlightManeuverManager* manager = FlightManeuverManager::instance();
        // Order matters: "Steady" has to load first to get kFirstID and "Spread" second to get
        // kFirstID + 1. They differ only in name and in delayRandom, the spread that costs a draw.
        for (const char* script : {"name = \"Steady\"\ndelayPop = 1\npoints = { { forward = {0, 0, 1}, timeDelay = 2 } }\n",
                                   "name = \"Spread\"\ndelayPop = 1\ndelayRandom = 0.5\n"
                                   "points = { { forward = {0, 0, 1}, timeDelay = 2 } }\n"}) {
            // A fresh config for each script keeps the globals of one from being seen while the
            // next is loaded.
            LuaConfig config("test");
            EXPECT_TRUE(config.RunString(script, false));
            manager->loadManeuver(config, "DATA:scripts\\flightmaneuvers\\test.lua");
        }
        // "ManeuverWall" keeps the layout it is created with; only "ManeuverSwarm" is switched to
        // a sphere, which is what the last test depends on.
        StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance();
        formations->addFormation("ManeuverWall");
        formations->addFormation("ManeuverSwarm");
        formations->getSGFormation(static_cast<uint32_t>(formations->getSGFormationByName("ManeuverSwarm")))
            ->m_layoutMode = SGLayout_Sphere;
    }
    ~FormationManeuverTest() override { FlightManeuverManager::release(); }

    static constexpr uint32_t kSteady = FlightManeuverManager::kFirstID;
    static constexpr uint32_t kSpread = FlightManeuverManager::kFirstID + 1;

    Squadron* Spawn(const vector3& at) { return SquadronKit::Spawn("MANEUVER_SHIP", 0, at); }
    // A strike group of the squadrons, laid out, each follower's ship put on its station.
    StrikeGroup* Wing(const std::vector<Squadron*>& squadrons, const std::string& formation)
    {
        auto* group = new StrikeGroup;
        group->setFormationName(formation);
        universe->addStrikeGroup(group);
        for (Squadron* squadron : squadrons)
            group->groupDefault(group->addMember(squadron, -1, 0));
        // The layout runs once all members have joined. It supplies the offsets; the wing test
        // moves the follower ships onto them itself.
        group->flushLayout();
        return group;
    }
    // How many draws of stream 3 `action` took, counted against a copy advanced draw by draw.
    template <typename Fn>
    static int Draws(Fn action)
    {
        // Copies are compared, so measuring never advances the real stream. After an action that
        // took 3 draws, the probes advanced 0, 1 and 2 times give a different next value, and the
        // one advanced 3 times matches.
        RandomStream before = randomStreams->stream(3);
        action();
        for (int n = 0; n <= 16; ++n) {
            RandomStream probe = before;
            for (int i = 0; i < n; ++i)
                probe.hashRandom();
            RandomStream now = randomStreams->stream(3);
            if (probe.hashRandom() == now.hashRandom())
                return n;
        }
        // More than 16 draws, or a stream changed in some other way, gives -1, which fails every
        // count expected here.
        return -1;
    }
    // Reads the controller without a null check, so the ship must already have one.
    static bool Maneuvering(const Squadron* squadron)
    {
        return squadron->m_ship->getShipController()->m_movementState == 1;
    }
    // As a member it is built before the constructor's body runs and destroyed after the
    // destructor's body, so the world exists for the whole of the setup and the maneuver release.
    SimKit::World world{2};
};

TEST_F(FormationManeuverTest, ALoneShipStartsAtOnceDrawingOnlyWithASpread)
{
    Squadron* steady = Spawn(vector3(0, 0, 0));
    Squadron* spread = Spawn(vector3(500, 0, 0));
    ASSERT_NE(steady->m_ship->getShipController(), nullptr);
    EXPECT_EQ(Draws([&] { steady->m_formation->performFlightManeuver(kSteady); }), 0) << "no spread: no draw";
    EXPECT_TRUE(Maneuvering(steady));
    EXPECT_TRUE(steady->m_formation->m_flightManeuverInProgress);
    EXPECT_EQ(Draws([&] { spread->m_formation->performFlightManeuver(kSpread); }), 1) << "one draw, the lone ship's";
    // The maneuver begun on the line before is still in progress, so the repeated call is refused
    // before it reaches the draw.
    EXPECT_EQ(Draws([&] { spread->m_formation->performFlightManeuver(kSpread); }), 0) << "already maneuvering";
    EXPECT_EQ(Draws([&] { spread->m_formation->performFlightManeuver(999); }), 0) << "no such maneuver";
}

TEST_F(FormationManeuverTest, RandomChoiceDrawsOnceEvenForNone)
{
    Squadron* squadron = Spawn(vector3(0, 0, 0));
    // An empty list returns without a draw, unlike a list whose one entry is 0, where the choice
    // is drawn and then starts nothing.
    EXPECT_EQ(Draws([&] { squadron->m_formation->performRandomFlightManeuver({}); }), 0);
    EXPECT_EQ(Draws([&] { squadron->m_formation->performRandomFlightManeuver({0}); }), 1) << "id 0 still draws";
    EXPECT_FALSE(Maneuvering(squadron));
    // The single draw is the choice itself; kSteady has no spread to add another.
    EXPECT_EQ(Draws([&] { squadron->m_formation->performRandomFlightManeuver({kSteady}); }), 1);
    EXPECT_TRUE(Maneuvering(squadron));
}

// A wing of a leader and two followers on their stations: the leader starts all three, one draw
// each with a spread; a follower never starts one itself; a sphere group none at all.
TEST_F(FormationManeuverTest, AWingStartsTogetherAndASphereNever)
{
    std::vector<Squadron*> wing = {Spawn(vector3(0, 0, 0)), Spawn(vector3(200, 0, 0)), Spawn(vector3(400, 0, 0))};
    StrikeGroup* group = Wing(wing, "ManeuverWall");
    // The leader is looked up through the group, not assumed to be the first squadron added.
    Squadron* leader = nullptr;
    for (Squadron* squadron : wing) {
        if (group->isLeader(squadron))
            leader = squadron;
    }
    ASSERT_NE(leader, nullptr);
    // Every follower on its station (the leader's position plus its offset in the leader's frame).
    const matrix3 frame = leader->m_ship->getCoordSys();
    int followers = 0;
    for (Squadron* squadron : wing) {
        if (squadron == leader)
            continue;
        // The offset is applied to the leader's position, which is only right if each follower
        // follows the leader directly and not another follower.
        ASSERT_EQ(squadron->m_strikeGroupMember->follow, leader->m_strikeGroupMemIndex);
        squadron->m_ship->setPosition(leader->m_ship->getPosition() + squadron->m_strikeGroupOffset * frame);
        ++followers;
    }
    ASSERT_EQ(followers, 2);
    Squadron* follower = wing[0] == leader ? wing[1] : wing[0];
    // The follower has to be tried before the leader: once the leader has started the wing, a zero
    // count would no longer show that followers cannot start one.
    EXPECT_EQ(Draws([&] { follower->m_formation->performFlightManeuver(kSpread); }), 0);
    EXPECT_FALSE(Maneuvering(follower)) << "a wing member waits for its leader";
    EXPECT_EQ(Draws([&] { leader->m_formation->performFlightManeuver(kSpread); }), 3) << "one draw per ship";
    for (Squadron* squadron : wing) {
        EXPECT_TRUE(Maneuvering(squadron));
        EXPECT_TRUE(squadron->m_formation->m_flightManeuverInProgress);
    }

    std::vector<Squadron*> swarm = {Spawn(vector3(0, 0, 3000)), Spawn(vector3(200, 0, 3000))};
    StrikeGroup* sphere = Wing(swarm, "ManeuverSwarm");
    // Confirms that the layout mode set in the fixture reached this group; otherwise the checks
    // below would not be about spheres.
    ASSERT_TRUE(sphere->isSphere());
    // Every member is tried, so whichever one leads the sphere group is covered too.
    for (Squadron* squadron : swarm) {
        EXPECT_EQ(Draws([&] { squadron->m_formation->performFlightManeuver(kSpread); }), 0);
        EXPECT_FALSE(Maneuvering(squadron)) << "a sphere group never maneuvers";
    }
}

}  // namespace
