// The legacy fog of war: which players a frame updates (each once every eight frames, spread over
// them; a forced pass only on request), what every player sees without looking (its sharers'
// ships, ships shown to all or attacking it, the world's clouds, resources as blips, missiles), the
// spotting's candidates (ships, resources, subsystems below level 2, missiles fired without a
// target) and lookers (the lead of every formation of every awake squadron of each living player
// sharing the vision; a member that leads nothing, a squadron asleep, a dead or a foreign player's
// ship do not), what they find by distance, cloak, hiding and distortion, and the update's end: an
// undetected cloak hides even a blip, and an attacking ship loses its cloak.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntUnmoveable.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {
namespace fog_spotting {

class Marker : public EntUnmoveable {
public:
    explicit Marker(EntType type) : EntUnmoveable(type, "Probe", true) {}
};

// What a ship senses with and how it is sensed, given to it through its own multipliers over a type
// whose ranges and detection are all 1 (a ship without senses has them at 0).
struct Senses {
    float visual = 0.0f;
    float primarySensors = 0.0f;
    float secondarySensors = 0.0f;
    float cloakDetection = 0.0f;
    // 0 while no ping is going out.
    float pingRadius = 0.0f;
    bool sensorsHidden = false;
    float sensorDistortion = 1.0f;
};

void Give(Ship& ship, const Senses& senses)
{
    MultiplierContainer& m = ship.getMultiplierContainer();
    m.setResearchMultiplier(VISUALRANGE, senses.visual);
    m.setResearchMultiplier(PRIMARYSENSORSRANGE, senses.primarySensors);
    m.setResearchMultiplier(SECONDARYSENSORSRANGE, senses.secondarySensors);
    m.setResearchMultiplier(CLOAKDETECTION, senses.cloakDetection);
    m.setResearchMultiplier(SENSORDISTORTION, senses.sensorDistortion);
    if (senses.sensorsHidden)
        ship.setSensorsHidden();
    ASSERT_NE(ship.getSensorPingManager(), nullptr);
    ship.getSensorPingManager()->m_remainingPingTime = senses.pingRadius > 0.0f ? 1.0f : 0.0f;
    ship.getSensorPingManager()->m_pingRadius = senses.pingRadius;
}

// The spotting ship's senses: sees 100 far, senses 300 (primary) and 600 (secondary), sees through
// cloaks up to 0.5.
Senses Spotter()
{
    Senses senses;
    senses.visual = 100.0f;
    senses.primarySensors = 300.0f;
    senses.secondarySensors = 600.0f;
    senses.cloakDetection = 0.5f;
    return senses;
}

class LegacyFogSpotting : public ::testing::Test {
protected:
    // The ship type is read from its definition file, as in a game.
    LegacyDefinitionKit::ShipDefinitions definitions;

    void SetUp() override
    {
        EntID::Initialize();
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Probe");
        auto* ship = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Probe", false));
        ASSERT_NE(ship, nullptr);
        ship->maxhealth = 100.0f;
        ship->boundingSphere = Collision::Sphere(vector3::zero, 5.0f);
        ship->visualRange = ship->prmSensorRange = ship->secSensorRange = ship->detectionStrength = 1.0f;
        ship->abilities[AB_SensorPing] = true;
        for (EntType type : {EntType::Asteroid, EntType::Salvage, EntType::Missile, EntType::Volume,
                             EntType::SubSystem, EntType::DustCloud, EntType::Nebula}) {
            EntStatic* record = EntStatic::Create("Probe", type);
            record->maxhealth = 100.0f;
            record->boundingSphere = Collision::Sphere(vector3::zero, 5.0f);
        }
        GameSettings::Replace(MD5Hash());
        universe = SimKit::newUniverse();
        // 0 and 1 share their vision; 2 is on its own.
        for (int32_t i = 0; i < 3; ++i)
            universe->addPlayer(new Player(i, 1));
        Alliance::instance()->setSharedVision(0, 1, true);
        Alliance::instance()->setSharedVision(1, 0, true);
    }
    void TearDown() override
    {
        delete universe;
        universe = nullptr;
        GameSettings::Shutdown();
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
    }

    template <class T>
    T* Place(T* ent, const vector3& at)
    {
        ent->setPosition(at);
        ent->UpdateBoundingVolumes();
        universe->addAwakeEnt(ent);
        return ent;
    }

    Ship* AddShip(int32_t owner, const vector3& at, const Senses& senses = Senses())
    {
        Ship* ship = Place(new Ship("Probe", universe->getPlayer(owner)), at);
        Give(*ship, senses);
        return ship;
    }

    // A squadron of the player (awake or not) made from the given ships. Without followers each lead
    // flies a formation of its own; with them the one formation of them all is led by the first
    // lead and the followers only fly in it. Every ship stays where the test placed it (a squadron
    // gathers its ships on their slots as it is made).
    Squadron* AddSquadron(int32_t owner, uint32_t id, const std::vector<Ship*>& leads, bool awake = true,
                          const std::vector<Ship*>& followers = {})
    {
        Selection ships;
        std::vector<std::pair<Ship*, vector3>> placed;
        for (const std::vector<Ship*>* group : {&leads, &followers}) {
            for (Ship* ship : *group) {
                ships.push_back(ship);
                placed.emplace_back(ship, ship->getPosition());
            }
        }
        Squadron* squadron = new Squadron(ships, "wing");
        squadron->setID(id);
        if (followers.empty())
            squadron->FormFormations(static_cast<uint32_t>(leads.size()));
        for (const auto& [ship, at] : placed) {
            ship->setPosition(at);
            ship->UpdateBoundingVolumes();
        }
        universe->addSquadron(squadron);
        if (awake)
            universe->getPlayer(owner)->m_ownedSquadrons.push_back(squadron);
        return squadron;
    }
};

TEST_F(LegacyFogSpotting, TheLeadsOfTheSharersFormationsFindWhatTheirSensesReach)
{
    // The spotter of player 1 stands at the origin; every object lies along its own direction.
    Ship* spotter = AddShip(1, vector3::zero, Spotter());
    AddSquadron(1, 10, {spotter});
    struct Case {
        const char* name;
        Ent* object;
        uint8_t level;
    };
    const auto along = [](float distance, float angle) {
        return vector3(distance * std::cos(angle), 0.0f, distance * std::sin(angle));
    };
    Senses hidden;
    hidden.sensorsHidden = true;
    Senses distorted;
    distorted.sensorDistortion = 0.5f;
    Ship* cloaked = AddShip(2, along(50.0f, 0.6f));
    cloaked->getVisibility().cloakByPlayer(2, 1.0f);
    Ship* faintlyCloaked = AddShip(2, along(50.0f, 0.7f));
    faintlyCloaked->getVisibility().cloakByPlayer(2, 0.5f);
    // Seen before this update: the update starts afresh.
    Ship* farAway = AddShip(2, along(700.0f, 0.3f));
    farAway->getVisibility().setLevel(0, Visibility::kSeen);
    const Case cases[] = {
        {"a ship in sight", AddShip(2, along(50.0f, 0.1f)), 2},
        {"a ship in primary sensors' range", AddShip(2, along(200.0f, 0.2f)), 2},
        {"a ship in secondary sensors' range", AddShip(2, along(500.0f, 0.25f)), 1},
        {"a ship beyond every range", farAway, 0},
        {"an asteroid in sight", Place(new Marker(EntType::Asteroid), along(60.0f, 0.4f)), 2},
        {"salvage in secondary range", Place(new Marker(EntType::Salvage), along(450.0f, 0.45f)), 1},
        {"a subsystem in sight", Place(new Marker(EntType::SubSystem), along(40.0f, 0.5f)), 2},
        {"a cloak stronger than the detection: a blip", cloaked, 1},
        {"a cloak the detection reaches", faintlyCloaked, 2},
        {"hidden from sensors, in sight", AddShip(2, along(50.0f, 0.8f), hidden), 2},
        {"hidden from sensors, in sensors' range", AddShip(2, along(200.0f, 0.9f), hidden), 0},
        {"distorted out of primary range into secondary", AddShip(2, along(200.0f, 1.0f), distorted), 1},
        {"a missile fired without a target", Place(new Missile("Probe", nullptr, nullptr, WeaponTargetInfo(), universe->getPlayer(2)), along(50.0f, 1.1f)), 2},
        // Not looked for, but every player sees a missile that has a target.
        {"a missile with a target", Place(new Missile("Probe", nullptr, nullptr, WeaponTargetInfo(spotter, vector3::zero, vector3::zero, vector3::zero), universe->getPlayer(2)), along(50.0f, 1.2f)), 2},
        {"a volume is not looked for", Place(new Marker(EntType::Volume), along(50.0f, 1.3f)), 0},
        {"the spotter itself", spotter, 2},
    };
    QvTest::StandInRecorder recorder;
    FogOfWar::calculateFogForPlayer(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->getVisibility().getLevel(0), c.level);
        // Nobody else's record changes.
        EXPECT_EQ(c.object->getVisibility().getLevel(2), 0);
    }
    EXPECT_TRUE(recorder.names().empty());
    // Player 2 shares with nobody, and its own squadrons are asleep: it finds nothing, and sees only
    // what every player sees without looking (its own ships and missiles, resources as blips).
    FogOfWar::calculateFogForPlayer(2);
    for (const Case& c : cases) {
        const EntType type = c.object->getEntType();
        const bool own = c.object != spotter && (type == EntType::Ship || type == EntType::Missile);
        const uint8_t expected = own ? 2 : type == EntType::Asteroid || type == EntType::Salvage ? 1 : 0;
        EXPECT_EQ(c.object->getVisibility().getLevel(2), expected) << c.name;
    }

    // A sensor ping reaches past the primary range.
    Senses pinging = Spotter();
    pinging.pingRadius = 550.0f;
    Give(*spotter, pinging);
    FogOfWar::calculateFogForPlayer(0);
    EXPECT_EQ(cases[2].object->getVisibility().getLevel(0), 2) << "the ship at 500 by the ping";
}

TEST_F(LegacyFogSpotting, OnlyTheLeadsOfAwakeSquadronsOfLivingSharersLook)
{
    struct Case {
        const char* name;
        int32_t owner;
        bool lead;
        bool awake;
        bool ownerDead;
        uint8_t level;
    };
    const Case cases[] = {
        {"the player's own lead", 0, true, true, false, 2},
        {"a sharer's lead", 1, true, true, false, 2},
        {"a member that leads no formation", 1, false, true, false, 0},
        {"the lead of a squadron asleep", 1, true, false, false, 0},
        {"the lead of a dead sharer", 1, true, true, true, 0},
        {"the lead of a player not sharing", 2, true, true, false, 0},
    };
    uint32_t squadronID = 100;
    float z = 0.0f;
    std::vector<Ent*> targets;
    for (const Case& c : cases) {
        z += 10000.0f;
        Ship* looker = AddShip(c.owner, vector3(0.0f, 0.0f, z), Spotter());
        // Each squadron's first formation is led by a ship far from everything, so that the case's
        // ship is a second formation's lead (or only a member).
        Ship* elsewhere = AddShip(c.owner, vector3(0.0f, 50000.0f, z), Spotter());
        if (c.lead)
            AddSquadron(c.owner, ++squadronID, {elsewhere, looker}, c.awake);
        else
            AddSquadron(c.owner, ++squadronID, {elsewhere}, c.awake, {looker});
        targets.push_back(AddShip(2, vector3(0.0f, 0.0f, z + 50.0f)));
    }
    universe->getPlayer(1)->setAlive(true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        universe->getPlayer(1)->setAlive(!c.ownerDead);
        FogOfWar::calculateFogForPlayer(0);
        EXPECT_EQ(targets[i]->getVisibility().getLevel(0), c.level);
    }
}

TEST_F(LegacyFogSpotting, AnObjectSeenIsNotLookedForAgainAndNothingIsWhenNothingIsLeft)
{
    // Everything player 0 could look for is seen by its first lead: a second squadron whose lead
    // has gone is never asked (its formation answers no ship), and nothing breaks.
    Ship* first = AddShip(0, vector3::zero, Spotter());
    Ship* gone = AddShip(0, vector3(1000.0f, 0.0f, 0.0f), Spotter());
    AddSquadron(0, 1, {first});
    AddSquadron(0, 2, {gone});
    Ship* target = AddShip(2, vector3(30.0f, 0.0f, 0.0f));
    universe->addToZombieList(gone);
    universe->makeZombies();
    universe->deleteZombies();
    FogOfWar::calculateFogForPlayer(0);
    EXPECT_EQ(target->getVisibility().getLevel(0), 2);
    EXPECT_EQ(first->getVisibility().getLevel(0), 2);
}

TEST_F(LegacyFogSpotting, EachPlayerIsUpdatedOnItsOwnFrameAndAForcedPassOnlyOnRequest)
{
    // Nobody looks: an update leaves a player's level of the ship of player 2 at 0, or at 2 for
    // player 2 itself; a player not updated keeps the blip it had.
    Ship* ship = AddShip(2, vector3::zero);
    const auto levels = [&] {
        return std::vector<int>{ship->getVisibility().getLevel(0), ship->getVisibility().getLevel(1),
                                ship->getVisibility().getLevel(2)};
    };
    struct Case {
        uint32_t frame;
        std::vector<int> levels;
    };
    // Three players start at frames 0, 8 / 3 = 2 and 16 / 3 = 5 of the eight.
    const Case cases[] = {
        {0, {0, 1, 1}}, {1, {1, 1, 1}}, {3, {1, 1, 2}}, {6, {1, 0, 1}},
        {8, {0, 1, 1}}, {11, {1, 1, 2}}, {14, {1, 0, 1}}, {15, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        for (int32_t p = 0; p < 3; ++p)
            ship->getVisibility().setLevel(p, Visibility::kSecondary);
        universe->m_frameCount = c.frame;
        FogOfWar::calculateFog(false);
        EXPECT_EQ(levels(), c.levels);
    }
    // A forced pass does nothing unless asked for; asked, it updates everyone once.
    for (int32_t p = 0; p < 3; ++p)
        ship->getVisibility().setLevel(p, Visibility::kSecondary);
    universe->m_frameCount = 1;
    FogOfWar::calculateFog(true);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1}));
    FogOfWar::forceUpdate();
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 2}));
    EXPECT_FALSE(FogOfWar::m_forceUpdate);
}

TEST_F(LegacyFogSpotting, EveryPlayerSeesSomeThingsWithoutLooking)
{
    // Nobody has a squadron: what player 0 has after its update it has without looking. Everything
    // lies far apart.
    struct Case {
        const char* name;
        Ent* object;
        uint8_t level;
        // With player 0 dead.
        uint8_t levelDead;
    };
    float x = 0.0f;
    const auto far = [&x] { return vector3(x += 5000.0f, 0.0f, 0.0f); };
    Ship* shown = AddShip(2, far());
    shown->setFOWVisible(true);
    Ship* attacking = AddShip(2, far());
    attacking->attackingPlayer(0);
    Ship* attackingOther = AddShip(2, far());
    attackingOther->attackingPlayer(1);
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Probe", false));
    ASSERT_NE(type, nullptr);
    type->alwaysInRenderList = true;
    Ship* alwaysListed = AddShip(2, far());
    type->alwaysInRenderList = false;
    Player* owner = universe->getPlayer(2);
    Player* sharer = universe->getPlayer(1);
    const Case cases[] = {
        {"a sharer's ship", AddShip(1, far()), 2, 2},
        {"the player's own ship", AddShip(0, far()), 2, 2},
        {"an enemy's ship", AddShip(2, far()), 0, 2},
        {"an enemy's ship shown to every player", shown, 2, 2},
        {"an enemy's ship always listed", alwaysListed, 2, 2},
        {"an enemy's ship attacking the player", attacking, 2, 2},
        {"an enemy's ship attacking someone else", attackingOther, 0, 2},
        {"a dust cloud", Place(new Marker(EntType::DustCloud), far()), 2, 2},
        {"a nebula", Place(new Marker(EntType::Nebula), far()), 2, 2},
        {"an asteroid, as a blip", Place(new Marker(EntType::Asteroid), far()), 1, 1},
        {"salvage, as a blip", Place(new Marker(EntType::Salvage), far()), 1, 1},
        {"a volume", Place(new Marker(EntType::Volume), far()), 0, 0},
        {"an enemy's missile with a target",
         Place(new Missile("Probe", nullptr, nullptr, WeaponTargetInfo(shown, vector3::zero, vector3::zero, vector3::zero), owner), far()), 2, 2},
        {"an enemy's mine", Place(new Missile("Probe", nullptr, nullptr, WeaponTargetInfo(), owner), far()), 0, 0},
        {"a sharer's mine", Place(new Missile("Probe", nullptr, nullptr, WeaponTargetInfo(), sharer), far()), 2, 2},
    };
    for (const bool dead : {false, true}) {
        universe->getPlayer(0)->setAlive(!dead);
        FogOfWar::calculateFogForPlayer(0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.object->getVisibility().getLevel(0), dead ? c.levelDead : c.level) << (dead ? "dead" : "alive");
        }
    }
}

TEST_F(LegacyFogSpotting, AnUndetectedCloakHidesEvenABlipAndAnAttackingShipLosesItsCloak)
{
    // Player 0's spotter sees through cloaks up to 0.5; the ships of player 2 lie in its sight.
    Ship* spotter = AddShip(0, vector3::zero, Spotter());
    AddSquadron(0, 10, {spotter});
    struct Case {
        const char* name;
        float cloak;
        bool attacking;
        // After the frame's update and its end.
        uint8_t level;
        bool cloaked;
    };
    const Case cases[] = {
        {"no cloak", 0.0f, false, 2, false},
        {"a cloak the detection reaches", 0.5f, false, 2, true},
        {"a cloak beyond it: not even a blip", 1.0f, false, 0, true},
        {"a cloak beyond it on a ship attacking another player: a blip, uncloaked", 1.0f, true, 1, false},
    };
    std::vector<Ship*> ships;
    float angle = 0.0f;
    for (const Case& c : cases) {
        angle += 0.3f;
        Ship* ship = AddShip(2, vector3(50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)));
        if (c.cloak > 0.0f)
            ship->getVisibility().cloakByPlayer(2, c.cloak);
        if (c.attacking)
            ship->attackingPlayer(1);
        ships.push_back(ship);
    }
    universe->m_frameCount = 0;
    FogOfWar::calculateFog(false);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ships[i]->getVisibility().getLevel(0), cases[i].level);
        EXPECT_EQ(ships[i]->getVisibility().isCloaked(), cases[i].cloaked);
        // The cloaking player always sees its own ship.
        EXPECT_EQ(ships[i]->getVisibility().isCloakDetected(2), true);
    }
}

TEST_F(LegacyFogSpotting, TheTickSpotsForThePlayersWhoseFrameItIs)
{
    Ship* spotter = AddShip(0, vector3::zero, Spotter());
    AddSquadron(0, 10, {spotter});
    Ship* enemy = AddShip(2, vector3(60.0f, 0.0f, 0.0f));
    enemy->getVisibility().setLevel(1, Visibility::kSecondary);
    // Frame 0 is player 0's, neither 1's nor 2's: player 1 keeps what it had.
    universe->m_frameCount = 0;
    universe->simulate();
    EXPECT_EQ(enemy->getVisibility().getLevel(0), 2);
    EXPECT_EQ(enemy->getVisibility().getLevel(1), 1);
}

}  // namespace fog_spotting
}  // namespace
