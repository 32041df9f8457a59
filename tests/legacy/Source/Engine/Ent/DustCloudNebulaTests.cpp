// The legacy dust clouds and nebulae over ticks of the kit's world: spawned sizes and turns, the
// charged cloud's damage once per mark, hidden sensors, squadrons counted inside, the cloud
// events; the nebula's radiation with and without a fade, a fade of no time, a harmless nebula;
// types that fail to load; and what their drawing hands the view. The decorative clouds and
// pebbles: their spawns and what they draw at which distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BillboardDraws.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_cloud_kit {

// A camera standing where the test puts it.
class PlacedCamera : public Camera {
public:
    // The position is copied in, so a temporary vector may be passed. Only getPosition is
    // overridden, and the drawing tests vary nothing else about the view: the distance to the
    // drawn object is what decides the result.
    explicit PlacedCamera(const vector3& at) : m_at(at) {}
    const vector3& getPosition() const override { return m_at; }

private:
    vector3 m_at;
};

// Swallows mesh draws, so code under test can render without a graphics device. What the tests
// check instead are the billboard and dot lists, which the drawing fills on its way.
class NullProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

}  // namespace legacy_cloud_kit

namespace legacy_dust_cloud_nebula {
namespace {

using legacy_cloud_kit::NullProxy;
using legacy_cloud_kit::PlacedCamera;

// Damage per second for a ship in a charged cloud. Over one tick of 0.1 s, with a sensitivity and
// a damage multiplier of 1, it makes 50 * 0.1 = 5 points.
constexpr float kDustCloudRate = 50.0f;

// Capture is registered as a plain function and so has no object to write to; the lines go into
// this one list, which outlives each test. SetUp therefore has to empty it.
std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    // One report arrives in pieces and is joined into one line, so that tests can search for text
    // that spans pieces. A null piece counts as empty, because appending a null pointer to a
    // std::string is undefined.
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}

// The cloud events heard, in order: kind and the ship's id.
class CloudEventLog : public GameEventSys::Listener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind has to be checked before the static_cast below, which tests nothing itself:
        // another kind of event read as a cloud event would be undefined behaviour.
        if (event.m_kind != static_cast<int32_t>(GameEventKind::CloudEvent))
            return;
        const auto& cloud = static_cast<const GameEvent_CloudEvent&>(event);
        // Only the id is kept, not the pointer, because a ship may die before the test looks at
        // the log. An event without a ship is stored as id 0.
        heard.push_back({cloud.m_status, cloud.m_ship != nullptr ? cloud.m_ship->getID() : 0u});
    }
    // The kinds as the tests below meet them: 1 names a ship in radiation, 2 a local ship
    // entering, 3 the local attacker of an enemy entering a dust cloud, 4 goes with each dust
    // cloud hit, and 5 is like 3 for a nebula.
    struct Heard {
        int32_t kind;
        uint32_t ship;
    };
    std::vector<Heard> heard;
    int count(int32_t kind) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.kind == kind ? 1 : 0;
        return n;
    }
};


// Sets up one ship type, two dust cloud types and two nebula types in a world of two players, with
// the event log and the report capture connected. The managers, the event system and the sensors
// view are global, so TearDown has to undo them for the next test.
class LegacyClouds : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Probe");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Probe", false));
        ASSERT_NE(type, nullptr);
        // Far more health than a few ticks of damage take, so that losses can be measured on a
        // living ship. The test that wants a death lowers this to 1000.
        type->maxhealth = 100000.0f;
        // The ship's own radius adds to the cloud's when they collide: a cloud with a collision
        // radius of 400 is touched up to a distance of 420.
        type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        type->dustCloudDamageTime = kDustCloudRate;
        m_type = type;
        m_definitions.define(EntType::DustCloud, "Haze", "s.chargeable = 1\ns.damageMultiplier = 1");
        // The two pairs differ in one property each: Haze can be charged and so do damage while
        // Inert cannot, and Veil irradiates while Calm, with a multiplier of 0, does not.
        m_definitions.define(EntType::DustCloud, "Inert", "s.chargeable = 0");
        m_definitions.define(EntType::Nebula, "Veil", "s.damageMultiplier = 1");
        m_definitions.define(EntType::Nebula, "Calm", "s.damageMultiplier = 0");
        ASSERT_TRUE(GameEventSys::Initialize());
        // The event system holds a pointer to the fixture's member, so the client may be
        // registered only after Initialize and must be taken off again before the fixture goes.
        GameEventSys::Instance()->RegisterClient(&m_events);
        // Spawning puts each cloud or nebula in a named group held by these managers, so both must
        // be started before the first Spawn.
        DustCloudGroupManager::startup();
        NebulaGroupManager::startup();
        Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Capture);
        billboardDraws().clear();
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&Capture);
        dbSilentErrors(false);
        // The client goes first, while the event system still exists; after Shutdown there would
        // be no instance to take it from.
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        DustCloudGroupManager::shutdown();
        NebulaGroupManager::shutdown();
        // The sensors view is a global switch that changes at which distance things are drawn, so
        // a test that turned it on must not pass it to the next one.
        SensorsManager::setEnabled(false);
        billboardDraws().clear();
    }
    // Makes a ship of the Probe type at the given place and files it as a squadron of its own. The
    // id matters to the caller: the groups count squadrons inside by it, so two ships of one test
    // need different ids.
    Ship* ship(int32_t player, const vector3& at, uint32_t squadronId)
    {
        Ship* made = SimKit::file(new Ship("Probe", m_world.u().getPlayer(player)), at);
        Selection members;
        members.push_back(made);
        // Filing the squadron may add reports that no test asks about. The length is taken before
        // and the list cut back to it after, which keeps earlier reports and drops just these.
        const size_t reported = Reports().size();
        SimKit::fileSquadron(members, squadronId, "wing");
        Reports().resize(reported);
        return made;
    }
    // The group name decides which clouds act together: two calls with the same name add to one
    // group. Returns null when the type cannot be loaded, which the failure tests rely on. The
    // colour has an alpha of 1, so an alpha read from a draw is the distance fade itself.
    DustCloud* cloud(const char* group, const vector3& at, float radius, const char* type = "Haze")
    {
        return DustCloud::Spawn(group, type, at, vector3::zero, vector4(0.5f, 0.5f, 0.5f, 1.0f), 0.0f, radius);
    }
    // The drawn radius is 1000 throughout, so the collision radius is 800. The three colour parts
    // differ, so that a mixed-up channel shows in the drawing test.
    Nebula* nebula(const char* group, const vector3& at, const char* type = "Veil")
    {
        return Nebula::Spawn(group, type, at, vector4(1.0f, 0.5f, 0.25f, 1.0f), 0.0f, 1000.0f);
    }

    // Members are built in this order and destroyed in reverse, so the world exists before the
    // definitions and the log and is still there while they go.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    CloudEventLog m_events;
    // Borrowed from the type registry, not owned. It is shared by the ships of the type, so a rate
    // written here, as the nebula tests do, holds for the ships of that test.
    ShipStatic* m_type = nullptr;
};

TEST_F(LegacyClouds, SpawnedCloudsCollideWithinTheirScaledRadiusAndTurnTheWayTheLevelSays)
{
    // Rotations are given in degrees and expected as the negated radians: 90 becomes -90 *
    // 0.017453292 = -1.5707963, and -45 becomes +0.7853981.
    const struct {
        float radius;
        float rotation;
    } cases[] = {{500.0f, 0.0f}, {1000.0f, 90.0f}, {250.0f, -45.0f}};
    for (const auto& c : cases) {
        DustCloud* dust = DustCloud::Spawn("g", "Haze", vector3(1.0f, 2.0f, 3.0f), vector3::zero,
                                           vector4(1.0f, 1.0f, 1.0f, 1.0f), c.rotation, c.radius);
        ASSERT_NE(dust, nullptr);
        // Clouds collide at 0.8 of the radius they are drawn with: 500 gives 400, 1000 gives 800
        // and 250 gives 200. getRadius still returns the drawn one.
        EXPECT_FLOAT_EQ(dust->getBoundingSphere().Radius, c.radius * 0.8f) << c.radius;
        EXPECT_FLOAT_EQ(dust->getRadius(), c.radius);
        EXPECT_FLOAT_EQ(dust->billboard().m_rotation, -c.rotation * 0.017453292f);
        EXPECT_EQ(dust->getBoundingSphere().Center, vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(dust->getEntType(), EntType::DustCloud);
        Nebula* veil = Nebula::Spawn("n", "Veil", vector3(4.0f, 5.0f, 6.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f),
                                     c.rotation, c.radius);
        ASSERT_NE(veil, nullptr);
        EXPECT_FLOAT_EQ(veil->getBoundingSphere().Radius, c.radius * 0.8f);
        EXPECT_EQ(veil->getPosition(), vector3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(veil->getBoundingSphere().Center, vector3(4.0f, 5.0f, 6.0f));
        EXPECT_FLOAT_EQ(veil->billboard().m_rotation, -c.rotation * 0.017453292f);
        // The orientation turns about z by the same angle.
        const float r = -c.rotation * 0.017453292f;
        matrix3 expected;
        expected.MakeRotateXYZ(0.0f, 0.0f, r);
        const matrix3 got = veil->getCoordSys();
        // The rows are compared with a small tolerance because the entries come from sines and
        // cosines, whose last digits depend on how the matrix was built.
        for (int row = 0; row < 3; ++row) {
            const vector3 a = got.GetRow(row), b = expected.GetRow(row);
            EXPECT_NEAR(a.x, b.x, 1e-6f);
            EXPECT_NEAR(a.y, b.y, 1e-6f);
            EXPECT_NEAR(a.z, b.z, 1e-6f);
        }
        EXPECT_TRUE(veil->isLocalFlagSet(Ent::LF_NotSelectable));
    }
    // Each pass used the same two names, so the three spawns must have joined one group of each
    // kind instead of replacing each other or making a group each.
    EXPECT_EQ(DustCloudGroupManager::instance()->findGroup("g")->clouds().count(), 3u);
    EXPECT_EQ(NebulaGroupManager::instance()->findGroup("n")->nebulae().count(), 3u);
    // A ship 419 from a cloud of radius 500 (its sphere 20) touches it; one 421 away does not.
    DustCloud* dust = cloud("near", vector3(10000.0f, 0.0f, 0.0f), 500.0f);
    // The limit is 500 * 0.8 + 20 = 420 from the centre. The two ships stand one unit to either
    // side of it, and on different axes, so the test is of a distance and not of one coordinate.
    Ship* inside = ship(0, vector3(10419.0f, 0.0f, 0.0f), 1);
    Ship* outside = ship(0, vector3(10000.0f, 421.0f, 0.0f), 2);
    m_world.tick();
    EXPECT_TRUE(inside->isSensorsHidden());
    EXPECT_FALSE(outside->isSensorsHidden());
    // The squadron ids given to ship() show up here: 1 was inside and is counted, 2 was not.
    EXPECT_EQ(dust->getGroup()->squadronsInside().count(1), 1u);
    EXPECT_EQ(dust->getGroup()->squadronsInside().count(2), 0u);
}

TEST_F(LegacyClouds, AChargedCloudDamagesAShipOnceAMarkBeginsAndAgainOnlyAfterItRanOut)
{
    // Two clouds over the ship: still one tick's worth of damage per mark.
    DustCloud* first = cloud("storm", vector3::zero, 1000.0f);
    DustCloud* second = cloud("storm", vector3(100.0f, 0.0f, 0.0f), 1000.0f);
    Ship* target = ship(0, vector3(50.0f, 0.0f, 0.0f), 7);
    // Sensitivity times rate times tick length times the type's damage multiplier of 1. With a
    // sensitivity of 1 this is 5, and two clouds over one ship must not make it 10.
    const float expected = target->getMultiplier(DUSTCLOUDSENSITIVITY) * kDustCloudRate * 0.1f * 1.0f;
    std::vector<int> damagedAt;
    // 40 ticks are 4 seconds. With a gap of 10 or 11 ticks the hits fall at 0, 10, 20, 30 or at 0,
    // 11, 22, 33, so the three asked for below are reached either way.
    for (int tick = 0; tick < 40; ++tick) {
        // Weapon hits keep both clouds charged.
        first->charge(1.0f);
        // Charging before every tick keeps the charge from running down, so a tick without damage
        // can only come from the mark still on the ship.
        second->charge(1.0f);
        // Health is read on both sides of a single tick, so a loss can be tied to that tick and
        // two hits cannot be summed up unseen.
        const float before = target->getCurrentHealth();
        m_world.tick();
        const float taken = before - target->getCurrentHealth();
        if (taken > 0.0f) {
            EXPECT_FLOAT_EQ(taken, expected) << tick;
            damagedAt.push_back(tick);
        }
    }
    ASSERT_GE(damagedAt.size(), 3u);
    EXPECT_EQ(damagedAt[0], 0);
    // The mark lasts one second, which is 10 ticks of 0.1 s. Summing 0.1 in floats can miss the
    // second by a hair, and then the next hit comes one tick later, hence 11.
    for (size_t i = 1; i < damagedAt.size(); ++i) {
        const int gap = damagedAt[i] - damagedAt[i - 1];
        EXPECT_GE(gap, 10) << i;
        EXPECT_LE(gap, 11) << i;
    }
    // One event goes with each hit, not with each cloud or each tick inside: 40 ticks under two
    // clouds still give only as many events as there were losses.
    EXPECT_EQ(m_events.count(4), static_cast<int>(damagedAt.size()));
    EXPECT_EQ(first->getGroup()->squadronsInside().count(7), 1u);
}

TEST_F(LegacyClouds, AnUnchargedCloudHidesSensorsForASecondAndDamagesNothing)
{
    cloud("quiet", vector3::zero, 1000.0f, "Inert");
    Ship* target = ship(0, vector3::zero, 3);
    const float health = target->getCurrentHealth();
    // More than one tick, since a single one would not show damage that starts only after the ship
    // has been counted inside.
    m_world.tick(3);
    EXPECT_TRUE(target->isSensorsHidden());
    EXPECT_EQ(target->getCurrentHealth(), health);
    EXPECT_EQ(m_events.count(4), 0);
    // Out of the cloud, the sensors come back once the second has run out (and not before).
    target->setTransform(vector3(50000.0f, 0.0f, 0.0f), matrix3::ident);
    target->changedPosition();
    int ticks = 0;
    // The limit of 30 ticks ends the loop even if the sensors never come back; the upper bound
    // below then fails instead of the test hanging.
    while (target->isSensorsHidden() && ticks < 30) {
        m_world.tick();
        ++ticks;
    }
    // The last tick inside renewed the second of hiding, so the count starts there: about 10
    // ticks, with room for the order of steps within a tick and for float rounding.
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 12);
    // The group forgets the squadron a second after it left.
    m_world.tick(12);
    // The group itself is still there when its last squadron has left; only the count for that
    // squadron is gone.
    EXPECT_EQ(DustCloudGroupManager::instance()->findGroup("quiet")->squadronsInside().count(3), 0u);
}

TEST_F(LegacyClouds, CloudEventsNameTheLocalPlayersShipsAndTheLocalAttackersOnce)
{
    cloud("events", vector3::zero, 1000.0f, "Inert");
    Ship* mine = ship(0, vector3(300.0f, 0.0f, 0.0f), 1);
    Ship* theirs = ship(1, vector3(-300.0f, 0.0f, 0.0f), 2);
    // Three ticks instead of one, because the point is that the event does not repeat while the
    // ship stays where it is.
    m_world.tick(3);
    // The local player (the current one, 0) hears of its own ship entering once: it stays hidden
    // while it stays inside.
    ASSERT_EQ(m_events.count(2), 1);
    // The entry exists because the count was asserted just before. As the first one heard, it also
    // shows that no other cloud event came ahead of it.
    EXPECT_EQ(m_events.heard[0].ship, mine->getID());
    // Nobody of the local player attacks the other ship: no kind 3.
    EXPECT_EQ(m_events.count(3), 0);
    // Shows that the other player's ship really was in the cloud, so the missing event is not just
    // a ship that never touched it.
    EXPECT_TRUE(theirs->isSensorsHidden());
}

TEST_F(LegacyClouds, AnEnemyEnteringACloudOrNebulaTellsTheLocalAttackerOnceAndADamagingNebulaItsOwner)
{
    // The damaging nebula stands last on purpose of the counts: each case asks whether kind 1 was
    // heard from anybody, and an irradiated ship left over from an earlier case could still raise
    // it.
    const struct {
        const char* name;
        bool nebulaKind;
        const char* type;
        int32_t attackerKind;
        bool irradiates;
    } cases[] = {{"dust cloud", false, "Inert", 3, false},
                 {"harmless nebula", true, "Calm", 5, false},
                 {"damaging nebula", true, "Veil", 5, true}};
    // The kit's two players are allies; here they are at war.
    m_world.u().getPlayer(0)->setAllies(1u << 0);
    // The allies are a bit mask with one bit for each player. Each player keeps just its own bit,
    // 1 for player 0 and 2 for player 1, so neither counts the other as a friend.
    m_world.u().getPlayer(1)->setAllies(1u << 1);
    // Counted up over the cases, since the ships of earlier cases stay in the world: the three
    // cases use the ids 20 to 28 with no repeats.
    uint32_t squadron = 20;
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own place 10000 further along z. The clouds collide at a radius of
        // 800, so those of earlier cases cannot reach the new ships.
        z += 10000.0f;
        if (c.nebulaKind)
            nebula(c.name, vector3(0.0f, 0.0f, z), c.type);
        else
            cloud(c.name, vector3(0.0f, 0.0f, z), 1000.0f, c.type);
        // Both attackers stand 5000 from the centre, far beyond 800 + 20, so that events of their
        // own entering cannot mix with the ones counted here.
        Ship* attacker = ship(0, vector3(0.0f, 5000.0f, z), squadron++);
        Ship* watcher = ship(0, vector3(0.0f, -5000.0f, z), squadron++);
        Ship* enemy = ship(1, vector3(100.0f, 0.0f, z), squadron++);
        // The order of the two calls matters: the event names the first local attacker in the
        // enemy's list, so swapping them would make the watcher the one that hears it.
        enemy->addAttacker(attacker);
        enemy->addAttacker(watcher);
        ASSERT_EQ(enemy->getShipsAttacking().count(), 2u);
        // A damaging nebula may kill the enemy in these ticks: its id is taken while it lives.
        const uint32_t attackerId = attacker->getID(), watcherId = watcher->getID(), enemyId = enemy->getID();
        // The spawning and the earlier cases may have left entries; the counts below are meant for
        // the next three ticks alone.
        m_events.heard.clear();
        m_world.tick(3);
        // The first attacker of the local player's hears it once: later ticks find the enemy's
        // sensors hidden already.
        int toAttacker = 0;
        int irradiated = 0;
        for (const CloudEventLog::Heard& h : m_events.heard) {
            EXPECT_NE(h.ship, watcherId) << "only the first local attacker";
            toAttacker += h.kind == c.attackerKind && h.ship == attackerId ? 1 : 0;
            irradiated += h.kind == 1 && h.ship == enemyId ? 1 : 0;
        }
        EXPECT_EQ(toAttacker, 1);
        EXPECT_EQ(m_events.count(c.attackerKind), 1);
        // Compared as yes or no, since how often a ship in radiation is reported is left open
        // here, while the attacker's event has to come exactly once.
        EXPECT_EQ(irradiated > 0, c.irradiates);
        EXPECT_EQ(m_events.count(1) > 0, c.irradiates);
        EXPECT_EQ(m_events.count(2), 0) << "the local player's own ships stay outside";
    }
}

TEST_F(LegacyClouds, AShipWithTheDefaultNebulaRateDiesInItsFirstTickInADamagingNebula)
{
    // The radiation rate of the type is deliberately left at its default, unlike in the fade
    // tests: one step at that rate has to take at least these 1000 points.
    m_type->maxhealth = 1000.0f;
    nebula("deadly", vector3::zero);
    Ship* target = ship(0, vector3::zero, 4);
    // Health is set by hand as well, so the start value does not depend on when the ship read its
    // type's maximum.
    target->setCurrentHealth(1000.0f);
    m_world.tick();
    // The ship is counted inside during the collisions; the group damages it at its next step.
    m_world.tick();
    // Either sign of death will do, because the ship may be at zero health before it is marked
    // dead.
    EXPECT_TRUE(target->isDead() || target->getCurrentHealth() <= 0.0f);
}

TEST_F(LegacyClouds, AFadingGroupDealsLessDamageAsItFadesAndKillsItsNebulaeAtTheEnd)
{
    // A round rate instead of the default: 100 per second is 10 points per tick, which leaves the
    // ship alive and makes the share lost to fading easy to read.
    m_type->nebulaDamageTime = 100.0f;
    Nebula* veil = nebula("fade", vector3::zero);
    Ship* target = ship(0, vector3::zero, 5);
    NebulaGroup* group = NebulaGroupManager::instance()->findGroup("fade");
    ASSERT_NE(group, nullptr);
    // This tick only gets the ship counted inside; damage comes at the group's next step, so
    // measuring here would find nothing.
    m_world.tick();
    // Not fading: the full rate over the tick.
    float before = target->getCurrentHealth();
    m_world.tick();
    EXPECT_NEAR(before - target->getCurrentHealth(), 100.0f * 0.1f, 1e-3f);
    group->fadeNebula(10.0f);
    // 5 seconds into the fade: half the damage.
    for (int i = 0; i < 50; ++i)
        group->updateFading(0.1f);
    // 50 steps of 0.1 s are 5 of the 10 seconds, so 1 - 5 / 10 = 0.5 is left. The tolerance covers
    // the rounding of 50 float additions.
    EXPECT_NEAR(veil->getFading(), 0.5f, 1e-4f);
    before = target->getCurrentHealth();
    // The group is stepped directly and not through the world, since a world tick would also move
    // the fade on. The loss is then 100 * 0.1 * 0.5 = 5.
    group->updateDamaging(0.1f);
    EXPECT_NEAR(before - target->getCurrentHealth(), 100.0f * 0.1f * 0.5f, 1e-3f);
    for (int i = 0; i < 49; ++i)
        group->updateFading(0.1f);
    EXPECT_FALSE(veil->isDead());
    // The nebula was still alive at 9.9 seconds. Two steps follow and not one, because a hundred
    // additions of 0.1 may end just short of 10.
    group->updateFading(0.1f);
    group->updateFading(0.1f);
    EXPECT_TRUE(veil->isDead());
    // The group must also let go of the nebula it killed, not just mark it, or later steps would
    // still work on a dead one.
    EXPECT_EQ(group->nebulae().count(), 0u);
}

TEST_F(LegacyClouds, AGroupFadingOverNoTimeDealsNoDamageAndItsNebulaeDieAtTheNextFade)
{
    m_type->nebulaDamageTime = 100.0f;
    Nebula* veil = nebula("instant", vector3::zero);
    Ship* target = ship(0, vector3::zero, 6);
    // Gets the ship counted inside first. Without this tick it would take no damage anyway, and
    // the check below would prove nothing about the fade.
    m_world.tick();
    NebulaGroup* group = NebulaGroupManager::instance()->findGroup("instant");
    // With a length of 0 and no time passed, the plain share of elapsed time would be 0 / 0, which
    // is NaN. One damage step with it would turn the ship's health into NaN for good, so this
    // length needs its own result: fully faded.
    group->fadeNebula(0.0f);
    const float before = target->getCurrentHealth();
    group->updateDamaging(0.1f);
    EXPECT_EQ(target->getCurrentHealth(), before);
    EXPECT_FALSE(std::isnan(target->getCurrentHealth()));
    // The nebula does not die in fadeNebula itself but at the first fade step after it, even with
    // no time to wait for.
    group->updateFading(0.1f);
    EXPECT_TRUE(veil->isDead());
    EXPECT_FALSE(std::isnan(veil->getFading()));
}

TEST_F(LegacyClouds, AHarmlessNebulaNeverDamagesButStillHidesSensorsAndCountsTheSquadron)
{
    nebula("calm", vector3(0.0f, 0.0f, 4000.0f), "Calm");
    Ship* target = ship(0, vector3(100.0f, 0.0f, 4000.0f), 8);
    const float health = target->getCurrentHealth();
    m_world.tick(5);
    // Compared exactly, not with a tolerance: a multiplier of 0 must take nothing at all over the
    // five ticks.
    EXPECT_EQ(target->getCurrentHealth(), health);
    EXPECT_TRUE(target->isSensorsHidden());
    EXPECT_FALSE(target->isInRadiation());
    EXPECT_EQ(NebulaGroupManager::instance()->findGroup("calm")->squadronsInside().count(8), 1u);
    EXPECT_EQ(m_events.count(1), 0);
}

// ---- The nebula types' multipliers and abilities ----

// A harmless nebula that slows the ships inside, takes their sensors and lends them a cloak.
constexpr const char* kDragBody =
    "s.damageMultiplier = 0\n"
    "AddNebulaMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 0.5, 0.25, 0)\n"
    "AddNebulaMultiplier(s, \"MAXSPEED\", \"thisshiponly\", \"Linear\", 0.8, 0.1, 0)\n"
    "AddNebulaAbility(s, \"Sensors\", 0, \"ThisShipOnly\", 0)\n"
    "AddNebulaAbility(s, \"cloak\", 1, \"ThisShipOnly\", 0)";

// The factors are compared exactly, which also proves that applying them every tick does not pile
// up: a second 0.5 on top of the first would give 0.25. For the abilities both the temporary mark
// and its outcome are checked.
bool TakesTheDrag(const Ship& s)
{
    return s.getMultiplier(SPEED) == 0.5f && s.getMultiplier(MAXSPEED) == 0.8f &&
           s.getTempAbilityDisabled(AB_Sensors) && s.getTempAbilityActive(AB_Cloak) && s.isAbilityAble(AB_Cloak) &&
           !s.isAbilityAble(AB_Sensors);
}

// Looks only at the factors and the temporary marks. Whether the ship can cloak is a separate
// question, which the test asks once the marks are gone.
bool FreeOfTheDrag(const Ship& s)
{
    return s.getMultiplier(SPEED) == 1.0f && s.getMultiplier(MAXSPEED) == 1.0f &&
           !s.getTempAbilityDisabled(AB_Sensors) && !s.getTempAbilityActive(AB_Cloak);
}

TEST_F(LegacyClouds, EveryShipOfEverySquadronInsideTakesTheNebulasMultipliersAndAbilitiesUntilItLeaves)
{
    m_definitions.define(EntType::Nebula, "Drag", kDragBody);
    auto* type = dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "Drag", false));
    ASSERT_NE(type, nullptr);
    // The body spells its names in mixed case, such as "Speed", "MAXSPEED", "thisshiponly" and
    // "cloak". Four effects here mean that none was lost over its spelling.
    ASSERT_EQ(type->modifierApplier.size(), 4u);
    Nebula* drag = nebula("drag", vector3::zero, "Drag");
    ASSERT_NE(drag, nullptr);
    // A squadron of two and another player's single ship, all inside; one ship far away.
    Ship* first = SimKit::file(new Ship("Probe", m_world.u().getPlayer(0)), vector3(200.0f, 0.0f, 0.0f));
    Ship* second = SimKit::file(new Ship("Probe", m_world.u().getPlayer(0)), vector3(-200.0f, 0.0f, 0.0f));
    Selection pair;
    pair.push_back(first);
    pair.push_back(second);
    SimKit::fileSquadron(pair, 21, "pair");
    Ship* other = ship(1, vector3(0.0f, 300.0f, 0.0f), 22);
    Ship* away = ship(0, vector3(0.0f, 0.0f, 9000.0f), 23);
    const std::vector<Ship*> inside = {first, second, other};
    // The ships are counted inside by the first tick's collisions; from the next tick on every one of
    // them takes every effect on every tick, past the modifiers' refresh period.
    m_world.tick();
    // 25 ticks are 2.5 seconds. An effect that ran out between two refreshes would show as a
    // single bad tick, so every tick is checked.
    for (int t = 0; t < 25; ++t) {
        m_world.tick();
        for (Ship* s : inside)
            EXPECT_TRUE(TakesTheDrag(*s)) << "tick " << t << " ship " << s->getID();
        EXPECT_TRUE(FreeOfTheDrag(*away)) << "tick " << t;
    }
    EXPECT_EQ(first->getCurrentHealth(), second->getCurrentHealth());
    // Out of the nebula the ships stay inside its group for a second, then the effects stop and
    // what they granted and withdrew is given back.
    for (size_t i = 0; i < inside.size(); ++i)
        inside[i]->setTransform(vector3(500.0f * static_cast<float>(i), 0.0f, -9000.0f), matrix3::ident);
    int ticks = 0;
    // Waits until the last of the three is free, so the lower bound below speaks of the slowest
    // ship. The limit of 40 keeps a lasting effect from looping for ever.
    while (ticks < 40 && !std::all_of(inside.begin(), inside.end(), [](Ship* s) { return FreeOfTheDrag(*s); })) {
        m_world.tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 40);
    // About ten ticks make up the second in which the group still counts the ships; fewer than 9
    // would mean that the effects stopped as soon as the ships left.
    EXPECT_GE(ticks, 9);
    // The Probe cannot cloak by itself, so once the loan has ended the ability has to be gone
    // again.
    for (Ship* s : inside)
        EXPECT_FALSE(s->isAbilityAble(AB_Cloak));
}

TEST_F(LegacyClouds, ANebulasMultiplierAboveItsCapIsLoweredToIt)
{
    // Asks for a factor of 3, twice the 1.5 that comes out at the ship, so the cap is what decides
    // the result.
    m_definitions.define(EntType::Nebula, "Surge",
                         "AddNebulaMultiplier(s, \"WEAPONDAMAGE\", \"ThisShipOnly\", \"None\", 3.0, 3.0, 0)\n"
                         "s.damageMultiplier = 0");
    nebula("surge", vector3::zero, "Surge");
    Ship* target = ship(0, vector3::zero, 31);
    // Two ticks are needed: the first counts the ship inside, the second applies the effects.
    m_world.tick(2);
    EXPECT_EQ(target->getMultiplier(WEAPONDAMAGE), 1.5f);
}

TEST_F(LegacyClouds, ANebulaEffectReachingOtherShipsIsReportedAndActsOnEachShipInsideAlone)
{
    // Declared first so that it covers the whole test, as the definition below is meant to raise
    // reports.
    QvTest::FatalReportsExpected fatal;
    m_definitions.define(EntType::Nebula, "Wide",
                         "s.damageMultiplier = 0\n"
                         "AddNebulaMultiplier(s, \"SPEED\", \"AllShipsWithinRadius\", \"None\", 0.5, 0.5, 5000)\n"
                         "AddNebulaAbility(s, \"Cloak\", 1, \"EnemyShipsWithinRadius\", 5000)");
    auto* type = dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "Wide", false));
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->modifierApplier.size(), 2u);
    // The effects are kept and not thrown away: the wider influence is reported and replaced by
    // the ship-only one, which is what limits them to ships inside.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(type->modifierApplier.effect(i)->m_influence, THISSHIPONLY);
    int told = 0;
    for (const std::string& line : Reports())
        told += line.find("Nebula's only support the Influence type 'ThisShipOnly'") != std::string::npos ? 1 : 0;
    // One report for each of the two effects, so a definition with several wrong entries names
    // each of them.
    EXPECT_EQ(told, 2);
    nebula("wide", vector3::zero, "Wide");
    Ship* inside = ship(0, vector3::zero, 41);
    // Within the effects' radius, but not inside the nebula.
    Ship* near = ship(1, vector3(0.0f, 0.0f, 3000.0f), 42);
    // The ship 3000 away lies within the 5000 that the effects ask for but beyond the nebula's 800
    // + 20, so any effect on it could only come from the refused influence.
    m_world.tick(2);
    EXPECT_EQ(inside->getMultiplier(SPEED), 0.5f);
    EXPECT_TRUE(inside->isAbilityAble(AB_Cloak));
    EXPECT_EQ(near->getMultiplier(SPEED), 1.0f);
    EXPECT_FALSE(near->getTempAbilityActive(AB_Cloak));
}

TEST_F(LegacyClouds, ANebulaDefinitionWithAnUnknownModifierNameIsOneReportNamingTheFileAndLeavesTheTypeOut)
{
    QvTest::FatalReportsExpected fatal;
    // The line is the broken script call, and told is the text its report has to contain. The name
    // serves as the type's name, so it also appears in the report and in the file name.
    struct Case {
        const char* name;
        const char* line;
        const char* told;
    };
    // Each call has one wrong argument and is otherwise valid, so the report can only be about
    // that one. In BadHigh and BadRadius it is {} where a number belongs, which tests the type of
    // a value instead of a name.
    const Case cases[] = {
        {"BadType", "AddNebulaMultiplier(s, \"SPEED_\", \"ThisShipOnly\", \"None\", 1, 1, 0)",
         "Unidentified Multiplier Type 'SPEED_' in ship/subsystem/nebula BadType"},
        {"BadReach", "AddNebulaMultiplier(s, \"SPEED\", \"Everywhere\", \"None\", 1, 1, 0)",
         "Unidentified Influence Type 'Everywhere' in ship/subsystem/nebula BadReach"},
        {"BadRelation", "AddNebulaMultiplier(s, \"SPEED\", \"ThisShipOnly\", \"Sometimes\", 1, 1, 0)",
         "Unidentified activity Relation 'Sometimes' in ship/subsystem/nebula BadRelation"},
        {"BadHigh", "AddNebulaMultiplier(s, \"SPEED\", \"ThisShipOnly\", \"None\", {}, 1, 0)",
         "AddMultiplier : Invalid type for multHigh"},
        {"BadAbility", "AddNebulaAbility(s, \"Kamikaze\", 1, \"ThisShipOnly\", 0)",
         "Unidentified Ability Type 'Kamikaze' in ship/subsystem/nebula BadAbility"},
        {"BadAbilityReach", "AddNebulaAbility(s, \"Cloak\", 1, \"Nowhere\", 0)",
         "Unidentified Influence Type 'Nowhere' in ship/subsystem/nebula BadAbilityReach"},
        {"BadRadius", "AddNebulaAbility(s, \"Cloak\", 1, \"ThisShipOnly\", {})",
         "AddAbility : Invalid type for sphereRadius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because told is counted: reports of the case before must not add
        // to it.
        Reports().clear();
        m_definitions.define(EntType::Nebula, c.name, std::string(c.line) + "\ns.damageMultiplier = 0");
        EXPECT_EQ(nebula("bad", vector3::zero, c.name), nullptr);
        int told = 0;
        bool traced = false;
        const std::string where = std::string(c.name) + ".nebula:2: ";
        for (const std::string& line : Reports()) {
            told += line.find(c.told) != std::string::npos ? 1 : 0;
            // Reads as "if the line has the message, it also has the file and line number". Other
            // lines pass, so the trace about the type that could not be loaded may lack the place.
            EXPECT_TRUE(line.find(c.told) == std::string::npos || line.find(where) != std::string::npos) << line;
            traced = traced || line.find(std::string("NEBULA ERROR: could not load data for ") + c.name) !=
                                   std::string::npos;
        }
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(traced);
    }
    // Seven failed spawns under one name must not leave an empty group behind: the type has to be
    // loaded before the group is made.
    EXPECT_EQ(NebulaGroupManager::instance()->findGroup("bad"), nullptr);
}

TEST_F(LegacyClouds, TypesThatFailToLoadAreTracedAndSpawningThemMakesNothing)
{
    QvTest::FatalReportsExpected fatal;
    m_definitions.define(EntType::DustCloud, "Broken", "s.chargeable = (");
    m_definitions.define(EntType::Nebula, "Torn", "error(\"torn\")");
    EXPECT_EQ(cloud("x", vector3::zero, 100.0f, "Broken"), nullptr);
    EXPECT_EQ(nebula("y", vector3::zero, "Torn"), nullptr);
    // A type with no definition at all has to end the same way as one whose definition is broken:
    // null, with no cloud and no group.
    EXPECT_EQ(cloud("x", vector3::zero, 100.0f, "Missing"), nullptr);
    bool dust = false, neb = false;
    // A definition that does not run is one report naming its file and line: a script that fails
    // as "<file>:<line>: <error>", one that does not parse as well, at the line the parser stopped.
    int brokenAt = 0, tornAt = 0;
    for (const std::string& line : Reports()) {
        dust = dust || line.find("DUST CLOUD ERROR: Could not load dust cloud Broken") != std::string::npos;
        neb = neb || line.find("NEBULA ERROR: could not load data for Torn") != std::string::npos;
        brokenAt += line.find("Broken.dustcloud:3: ") != std::string::npos && line.find(" at line 3") != std::string::npos
                        ? 1
                        : 0;
        tornAt += line.find("Torn.nebula:2: ") != std::string::npos && line.find("torn") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(dust);
    EXPECT_TRUE(neb);
    EXPECT_EQ(brokenAt, 1);
    EXPECT_EQ(tornAt, 1);
    EXPECT_EQ(DustCloudGroupManager::instance()->findGroup("x"), nullptr);
    // Checks the world and not just the return values, so a cloud that was half made and then
    // given up would be noticed.
    EXPECT_EQ(m_world.u().getAwakeEntsOfType(EntType::DustCloud).size(), 0u);
}

TEST_F(LegacyClouds, ACloudsBillboardFadesOverTheLastFifthOfItsDistanceUnlessTheSensorsViewIsOn)
{
    DustCloud* dust = cloud("draw", vector3::zero, 300.0f);
    Nebula* veil = nebula("drawn", vector3::zero);
    const float limit = 1000.0f;
    // The limit belongs to the type, which clouds see as const; the cast changes it for every
    // cloud of that type. 1000 makes the last fifth run from 800 to 1000.
    const_cast<EntStatic*>(dust->getStatic())->meshRenderLimit = limit;
    const_cast<EntStatic*>(veil->getStatic())->meshRenderLimit = limit;
    veil->setFading(0.5f);
    NullProxy proxy;
    // The expected alpha past 800 is (1000 - distance) / 200: at 900 it is 0.5, and at 1000 it is
    // 0 but the billboard is still handed over. One unit further there is none. The sensors view
    // lifts both the limit and the fade, so 5000 gives 1.
    const struct {
        float distance;
        bool sensors;
        bool drawn;
        float alpha;
    } cases[] = {{100.0f, false, true, 1.0f},  {800.0f, false, true, 1.0f},   {900.0f, false, true, 0.5f},
                 {1000.0f, false, true, 0.0f}, {1001.0f, false, false, 0.0f}, {5000.0f, true, true, 1.0f}};
    for (const auto& c : cases) {
        SensorsManager::setEnabled(c.sensors);
        // The cloud is at the origin and the camera on the x axis, so the x coordinate is the
        // distance.
        PlacedCamera camera(vector3(c.distance, 0.0f, 0.0f));
        billboardDraws().clear();
        dust->render(&camera, proxy);
        ASSERT_EQ(billboardDraws().size(), c.drawn ? 1u : 0u) << c.distance;
        if (c.drawn) {
            EXPECT_NEAR(billboardDraws()[0].diffuse.w, c.alpha, 1e-4f) << c.distance;
            EXPECT_FLOAT_EQ(billboardDraws()[0].size, 300.0f);
            EXPECT_NEAR(billboardDraws()[0].cameraDistance, c.distance, 1e-2f);
        }
        billboardDraws().clear();
        veil->customRender(&camera, proxy);
        ASSERT_EQ(billboardDraws().size(), c.drawn ? 1u : 0u) << c.distance;
        if (c.drawn) {
            const BillboardDraw& draw = billboardDraws()[0];
            // The nebula's colour 1, 0.5, 0.25 comes out halved by its own fading of 0.5. Its
            // alpha stays at 0.5 in every row, also at 900 and 1000: the distance fade is the dust
            // cloud's alone.
            EXPECT_FLOAT_EQ(draw.diffuse.x, 0.5f);
            EXPECT_FLOAT_EQ(draw.diffuse.y, 0.25f);
            EXPECT_FLOAT_EQ(draw.diffuse.w, 0.5f);
            EXPECT_EQ(draw.emissive, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    // A hidden cloud draws nothing at all.
    SensorsManager::setEnabled(true);
    // The camera is 10 away and the sensors view is on, so both would have the cloud drawn; the
    // flag has to win over them.
    dust->setLocalFlag(Ent::LF_Hidden, true);
    billboardDraws().clear();
    PlacedCamera camera(vector3(10.0f, 0.0f, 0.0f));
    dust->render(&camera, proxy);
    EXPECT_TRUE(billboardDraws().empty());
}

// The camera at the origin looking down -z (an identity view).
class LookingDownZ : public Camera {
public:
    LookingDownZ()
    {
        // The far clip and the view are set before update(), which works out from them what the
        // camera hands on; changed afterwards they would have no effect until the next update.
        setFarClip(900000.0f);
        m_view = matrix4::ident;
        update();
    }
};

TEST_F(LegacyClouds, ACloudIsPickedByItsCollisionSphereRoundItsTypesSelectionCentre)
{
    LookingDownZ camera;
    DustCloud* dust = cloud("picked", vector3(0.0f, 0.0f, -1000.0f), 500.0f);
    EXPECT_EQ(dust->getSelTarg(), nullptr) << "no target before the cloud is seen";
    // Turns a world length at depth 1000 into a share of the screen width. The projection's first
    // entry over the depth gives the range -1 to 1, and the 0.5 brings it to 0 to 1, with the
    // middle of the screen at 0.5.
    const float perUnit = 0.5f * camera.getProjectionMatrix()[0] / 1000.0f;
    auto* type = const_cast<EntStatic*>(dust->getStatic());
    const struct {
        float offsetX;  // the type's selection centre, in the cloud's frame
        float screenX;
    } cases[] = {{0.0f, 0.5f}, {100.0f, 0.5f + 100.0f * perUnit}, {-250.0f, 0.5f - 250.0f * perUnit}};
    for (const auto& c : cases) {
        // Moves the selection centre of the type while the cloud stays put. With an offset of 100
        // the target has to move to 0.5 + 100 * perUnit, with an unchanged radius.
        type->boundingSphere.Center = vector3(c.offsetX, 0.0f, 0.0f);
        dust->computeSelTarg(&camera);
        SelTarg* target = dust->getSelTarg();
        ASSERT_NE(target, nullptr);
        EXPECT_NEAR(target->m_x, c.screenX, 1e-5f) << c.offsetX;
        EXPECT_NEAR(target->m_y, 0.5f, 1e-5f);
        EXPECT_NEAR(target->m_depth, 1000.0f, 1e-2f);
        EXPECT_NEAR(target->m_screenRadius, 400.0f * perUnit, 1e-5f) << "the collision radius, 0.8 of 500";
        // The edge is at 400, so a point at 390 hits and one at 410 misses, measured from the
        // shifted centre and not from the cloud.
        EXPECT_TRUE(target->intersectPoint(c.screenX + 390.0f * perUnit, 0.5f));
        EXPECT_FALSE(target->intersectPoint(c.screenX + 410.0f * perUnit, 0.5f));
    }
    // Back to no offset, so that the next check sees only the movement of the cloud itself.
    type->boundingSphere.Center = vector3::zero;
    // The cloud keeps one target and follows its position.
    SelTarg* kept = dust->getSelTarg();
    dust->setPosition(vector3(200.0f, 0.0f, -1000.0f));
    dust->computeSelTarg(&camera);
    // The same pointer before and after: the target is updated in place, so a holder of it, such
    // as a selection, sees the new position.
    EXPECT_EQ(dust->getSelTarg(), kept);
    EXPECT_NEAR(kept->m_x, 0.5f + 200.0f * perUnit, 1e-5f);
}

// Draws the cloud once from a frame task given `frameTime` seconds (at most the scheduler's longest
// frame, 0.1), as the game frame does.
void DrawInFrame(DustCloud* dust, const Camera* camera, float frameTime)
{
    // The glow falls by the time of the running frame, so the render call has to come from inside
    // a task; called directly from the test it would have no frame time of its own.
    struct Draw : Task {
        DustCloud* dust = nullptr;
        const Camera* camera = nullptr;
        NullProxy proxy;
        int taskFunction(float) override
        {
            dust->render(camera, proxy);
            return 0;
        }
    };
    // A failed assertion in a helper leaves only the helper. The caller then goes on and fails on
    // its own checks.
    ASSERT_TRUE(taskStartup());
    // Returns the value that was set before, which is put back at the end so that later tests keep
    // their own clock.
    const float before = taskSetFixedTimeElapsed(frameTime);
    Draw draw;
    draw.dust = dust;
    draw.camera = camera;
    draw.startTask("dust cloud", 0.0f, TaskOncePerFrame);
    taskDispatch();
    // The task lives on this function's stack, so it has to be stopped before it goes out of scope
    // and before the scheduler is shut down.
    draw.stopTask();
    taskSetFixedTimeElapsed(before);
    taskShutdown();
}

TEST_F(LegacyClouds, AChargedCloudsGlowFallsWithTheDrawnTimeAtTheClocksDistortionAndHoldsWhilePaused)
{
    DustCloud* dust = cloud("glow", vector3::zero, 300.0f);
    const_cast<EntStatic*>(dust->getStatic())->meshRenderLimit = 1000.0f;
    // Taken from the tuning values and not written out, so the test holds when they are changed.
    // The falloff must be above zero because the expected values divide by it.
    const float falloff = DustCloud::tuning().chargedEmissiveFalloffTime;
    const float* glow = DustCloud::tuning().chargedEmissiveColour;
    ASSERT_GT(falloff, 0.0f);
    NullProxy proxy;
    // The rows cover full speed, half speed, the pause, a start of almost nothing, a half-faded
    // billboard and a glow already spent. The last two show that the factor stays within its range
    // and that the distance fade does not change it.
    const struct {
        float frameTime;
        float distortion;
        bool paused;
        float distance;  // 900: the billboard is half faded
        float start;
    } cases[] = {{0.1f, 1.0f, false, 100.0f, 0.75f},  {0.1f, 0.5f, false, 100.0f, 0.75f},
                 {0.1f, 1.0f, true, 100.0f, 0.75f},   {0.1f, 1.0f, false, 100.0f, 0.05f},
                 {0.05f, 1.0f, false, 900.0f, 0.5f},  {0.1f, 0.0625f, false, 900.0f, 0.0f}};
    for (const auto& c : cases) {
        Interpolator::m_timeDistortion = c.distortion;
        Interpolator::m_bPaused = c.paused;
        // Every row uses the same cloud, whose glow was lowered by the row before, so the start
        // has to be set anew.
        dust->setEmissiveFactor(c.start);
        billboardDraws().clear();
        PlacedCamera camera(vector3(c.distance, 0.0f, 0.0f));
        DrawInFrame(dust, &camera, c.frameTime);
        // Both clock values are global. They are put back before the first check, so a failed
        // assertion cannot leave the clock slow or paused for other tests.
        Interpolator::m_timeDistortion = 1.0f;
        Interpolator::m_bPaused = false;
        // The time that counts is the frame's time at the clock's speed: 0.1 s at 0.5 makes 0.05
        // s, and a paused clock makes none, although the cloud is still drawn.
        const float step = c.paused ? 0.0f : c.frameTime * c.distortion;
        // Stops at zero: a step larger than what is left must not make the glow negative.
        const float factor = std::max(0.0f, c.start - step / falloff);
        const float fade = c.distance > 800.0f ? (1000.0f - c.distance) / 200.0f : 1.0f;
        EXPECT_NEAR(dust->getEmissiveFactor(), factor, 1e-5f) << c.frameTime << " " << c.distortion;
        ASSERT_EQ(billboardDraws().size(), 1u);
        const BillboardDraw& draw = billboardDraws()[0];
        EXPECT_NEAR(draw.emissive.x, glow[0] * factor, 1e-5f);
        EXPECT_NEAR(draw.emissive.y, glow[1] * factor, 1e-5f);
        EXPECT_NEAR(draw.emissive.z, glow[2] * factor, 1e-5f);
        // Only the fourth part takes the distance fade. At 900 this is (1000 - 900) / 200 = 0.5 on
        // top of the factor, while the three colour parts stay as they are.
        EXPECT_NEAR(draw.emissive.w, glow[3] * factor * fade, 1e-5f);
    }
    // A cloud out of sight neither draws nor spends its glow.
    dust->setEmissiveFactor(0.75f);
    billboardDraws().clear();
    PlacedCamera far(vector3(2000.0f, 0.0f, 0.0f));
    DrawInFrame(dust, &far, 0.1f);
    EXPECT_TRUE(billboardDraws().empty());
    // The glow is lowered as part of drawing, so a cloud beyond its limit of 1000 keeps it and
    // shows it again when the camera comes back.
    EXPECT_FLOAT_EQ(dust->getEmissiveFactor(), 0.75f);
}

}  // namespace
}  // namespace legacy_dust_cloud_nebula

namespace legacy_clouds_pebbles {
namespace {

using legacy_cloud_kit::NullProxy;
using legacy_cloud_kit::PlacedCamera;

// Sets up one pebble type and one cloud type from nearly empty definitions and then writes the
// limits by hand, so the distances in the tests do not depend on defaults.
class LegacyDecor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        // Written before the first staticGet, which reads the file. The one call in it makes a
        // type with nothing but default values.
        m_definitions.file("Pebble/Stone/Stone.pebble", "s = StartPebbleConfig()\n");
        m_definitions.file("Cloud/Mist/Mist.cloud", "s = StartCloudConfig()\n");
        m_pebble = dynamic_cast<PebbleStatic*>(staticGet(EntType::Pebble, "Stone", false));
        ASSERT_NE(m_pebble, nullptr);
        m_pebble->meshRenderLimit = 1000.0f;
        m_pebble->dotRenderLimit = 5000.0f;
        m_pebble->pixelSize = 3.0f;
        m_pebble->SMPixelSize = 4.0f;
        m_pebble->SMFadeDistance = 2000.0f;
        m_pebble->SMFadeMinAlpha = 0.25f;
        const float colour[4] = {1.0f, 0.5f, 0.25f, 0.75f};
        std::copy(colour, colour + 4, m_pebble->pixelColour);
        m_cloud = staticGet(EntType::Cloud, "Mist", false);
        ASSERT_NE(m_cloud, nullptr);
        m_cloud->meshRenderLimit = 2000.0f;
        // The dot list and the billboard list are shared by the whole program, so they are emptied
        // before and after each test.
        DotManager::i()->clear();
        billboardDraws().clear();
    }
    void TearDown() override
    {
        SensorsManager::setEnabled(false);
        DotManager::i()->clear();
        billboardDraws().clear();
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    PebbleStatic* m_pebble = nullptr;
    EntStatic* m_cloud = nullptr;
};

TEST_F(LegacyDecor, APebbleIsAMeshNearAPointToItsDotLimitAndNeverFainterThanItsMinimumInTheSensorsView)
{
    Pebble* pebble = SpawnPebble("Stone", vector3(10.0f, 20.0f, 30.0f));
    ASSERT_NE(pebble, nullptr);
    EXPECT_FALSE(pebble->isDeterministic());
    EXPECT_TRUE(pebble->isAlwaysInRenderList());
    EXPECT_EQ(pebble->getTransform()(3, 0), 10.0f);
    EXPECT_EQ(pebble->getTransform()(3, 1), 20.0f);
    EXPECT_EQ(pebble->getTransform()(3, 2), 30.0f);
    // An unknown type gives null and not a pebble without a type, so callers have to check the
    // result.
    EXPECT_EQ(SpawnPebble("NoSuchPebble", vector3::zero), nullptr);
    // In the normal view the alpha is 1 - distance / 5000: 0.8 at 1000 and 0.2 at 4000. In the
    // sensors view it is 1 - distance / 2000, but at least 0.25: 0.95 at 100, while 1800 would
    // give 0.1 and is raised. The alpha of 0.75 in the pixel colour does not enter.
    const struct {
        float distance;
        bool sensors;
        bool point;
        float size;
        float alpha;
    } cases[] = {
        {500.0f, false, false, 0.0f, 0.0f},   {999.0f, false, false, 0.0f, 0.0f},
        // Exactly at the mesh limit: a point, not the mesh.
        {1000.0f, false, true, 3.0f, 0.8f},   {4000.0f, false, true, 3.0f, 0.2f},
        {5000.0f, false, false, 0.0f, 0.0f},  {100.0f, true, true, 4.0f, 0.95f},
        {1800.0f, true, true, 4.0f, 0.25f},   {100000.0f, true, true, 4.0f, 0.25f},
    };
    NullProxy proxy;
    for (const auto& c : cases) {
        SensorsManager::setEnabled(c.sensors);
        DotManager::i()->clear();
        // Shifted along x from the pebble's own position, so the distance is exactly the one in
        // the table and the limit at 1000 can be tested to the unit.
        PlacedCamera camera(vector3(10.0f + c.distance, 20.0f, 30.0f));
        pebble->render(&camera, proxy);
        const std::vector<DotManager::Point> points = DotManager::i()->batched();
        ASSERT_EQ(points.size(), c.point ? 1u : 0u) << c.distance << " " << c.sensors;
        // No point means either that the mesh was drawn, which the empty proxy swallows, or that
        // the pebble is beyond its dot limit; there is nothing further to compare.
        if (!c.point)
            continue;
        EXPECT_EQ(points[0].position, vector3(10.0f, 20.0f, 30.0f));
        EXPECT_FLOAT_EQ(points[0].size, c.size);
        EXPECT_NEAR(points[0].colour.w, c.alpha, 1e-5f) << c.distance;
        EXPECT_FLOAT_EQ(points[0].colour.x, 1.0f);
        EXPECT_FLOAT_EQ(points[0].colour.z, 0.25f);
        EXPECT_EQ(points[0].blendSource, 772u);
        EXPECT_EQ(points[0].blendDestination, 773u);
    }
    // A hidden pebble draws nothing, even in the sensors view.
    SensorsManager::setEnabled(true);
    DotManager::i()->clear();
    pebble->setLocalFlag(Ent::LF_Hidden, true);
    PlacedCamera camera(vector3::zero);
    pebble->render(&camera, proxy);
    EXPECT_TRUE(DotManager::i()->batched().empty());
}

TEST_F(LegacyDecor, ACloudIsABillboardOfItsRadiusWithinItsMeshDistanceOrInTheSensorsView)
{
    Cloud* cloud = Cloud::Spawn("Mist", vector3(0.0f, 0.0f, 100.0f), vector4(0.2f, 0.4f, 0.6f, 0.8f), 30.0f, 700.0f);
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->isDeterministic());
    EXPECT_TRUE(cloud->isAlwaysInRenderList());
    // The decorative cloud keeps its full radius as its bounds, 700 for 700, unlike the dust
    // clouds and nebulae with their 0.8.
    EXPECT_FLOAT_EQ(cloud->getBoundingSphere().Radius, 700.0f);
    EXPECT_FLOAT_EQ(cloud->billboard().m_rotation, -30.0f * 0.017453292f);
    EXPECT_EQ(Cloud::Spawn("NoSuchCloud", vector3::zero, vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f), nullptr);
    // The limit of 2000 is included, and one unit more is out. The sensors view lifts it, but not
    // the hidden flag, as the last row shows.
    const struct {
        float distance;
        bool sensors;
        bool hidden;
        bool drawn;
    } cases[] = {{100.0f, false, false, true},  {2000.0f, false, false, true}, {2001.0f, false, false, false},
                 {9000.0f, true, false, true},  {100.0f, false, true, false},  {100.0f, true, true, false}};
    NullProxy proxy;
    for (const auto& c : cases) {
        SensorsManager::setEnabled(c.sensors);
        // Set in every pass and in both directions, because all rows share one cloud and a flag
        // left on would hide it in the next.
        cloud->setLocalFlag(Ent::LF_Hidden, c.hidden);
        billboardDraws().clear();
        PlacedCamera camera(vector3(0.0f, 0.0f, 100.0f + c.distance));
        cloud->render(&camera, proxy);
        ASSERT_EQ(billboardDraws().size(), c.drawn ? 1u : 0u) << c.distance;
        if (!c.drawn)
            continue;
        const BillboardDraw& draw = billboardDraws()[0];
        // The colour comes through unchanged even at 2000, so this cloud has no fade towards its
        // limit.
        EXPECT_EQ(draw.diffuse, vector4(0.2f, 0.4f, 0.6f, 0.8f));
        EXPECT_EQ(draw.emissive, vector4(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(draw.size, 700.0f);
        EXPECT_EQ(draw.position, vector3(0.0f, 0.0f, 100.0f));
    }
}

TEST_F(LegacyDecor, TheProgramsOwnEnvironmentTypesLoadWithTheirKeys)
{
    std::string folder = LEGACY_DATA_FOLDER;
    // The folder comes with forward slashes, and the path code takes backslashes, so they are
    // exchanged before the alias is made.
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "legacy data", 20, FilePathHD::Create(folder.c_str(), SM_Read)));
    auto* grit = dynamic_cast<PebbleStatic*>(staticGet(EntType::Pebble, "Grit", false));
    auto* wisp = staticGet(EntType::Cloud, "Wisp", false);
    auto* haze = dynamic_cast<DustCloudStatic*>(staticGet(EntType::DustCloud, "Haze", false));
    auto* veil = dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "Veil", false));
    // Removed as soon as the four types are read and before the first assertion, since a failed
    // one would leave the test with the alias still in place.
    FilePath::RemoveAlias("data", "legacy data");
    ASSERT_NE(grit, nullptr);
    ASSERT_NE(wisp, nullptr);
    ASSERT_NE(haze, nullptr);
    ASSERT_NE(veil, nullptr);
    EXPECT_FLOAT_EQ(grit->meshRenderLimit, 2000.0f);
    EXPECT_FLOAT_EQ(grit->dotRenderLimit, 20000.0f);
    EXPECT_FLOAT_EQ(grit->SMFadeMinAlpha, 0.1f);
    EXPECT_NE(grit->model, nullptr);
    EXPECT_FLOAT_EQ(wisp->meshRenderLimit, 60000.0f);
    // The fixture defines neither Haze nor Veil, so these values come from the program's own data;
    // the Veil here has a multiplier of 0.5, not the 1 used in the other tests.
    EXPECT_TRUE(haze->chargeable);
    EXPECT_FLOAT_EQ(haze->damageMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(veil->damageMultiplier, 0.5f);
    ASSERT_EQ(veil->modifierApplier.size(), 1u);
    // The list hands out effects by their base type, so the cast also checks that this one is a
    // multiplier and not an ability.
    const auto* slow = dynamic_cast<const ModifierMultiplier*>(veil->modifierApplier.effect(0));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->m_type, SPEED);
    EXPECT_EQ(slow->factorAt(1.0f), 0.75f);
}

}  // namespace
}  // namespace legacy_clouds_pebbles

namespace legacy_cloud_saves {
namespace {

// Prepares types and managers for saving. The definitions are loaded in SetUp and their alias
// dropped afterwards, so a Spawn or a load in the tests has to find the types already in memory.
class LegacyCloudSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.define(EntType::DustCloud, "Haze", "s.chargeable = 1");
        // Two effects: the nebula's record keeps a target list for each.
        m_definitions.define(EntType::Nebula, "Veil",
                             "s.damageMultiplier = 1\n"
                             "AddNebulaMultiplier(s, \"SPEED\", \"ThisShipOnly\", \"None\", 0.5, 0.5, 0)\n"
                             "AddNebulaAbility(s, \"Cloak\", 1, \"ThisShipOnly\", 0)");
        DustCloudGroupManager::startup();
        NebulaGroupManager::startup();
        // The types are read now: the saves go to plain disk paths, which no alias may shadow.
        ASSERT_NE(staticGet(EntType::DustCloud, "Haze", false), nullptr);
        ASSERT_NE(staticGet(EntType::Nebula, "Veil", false), nullptr);
        m_definitions.dropAlias();
    }
    void TearDown() override
    {
        DustCloudGroupManager::shutdown();
        NebulaGroupManager::shutdown();
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
};

TEST_F(LegacyCloudSaves, CloudsNebulaeAndTheirGroupsComeBackAndSaveAgainByteForByte)
{
    LegacySaveRoundTrip trip;
    DustCloud* dust = trip.keep(DustCloud::Spawn("storm", "Haze", vector3(100.0f, 200.0f, 300.0f),
                                                 vector3::zero, vector4(0.1f, 0.2f, 0.3f, 0.4f), 15.0f, 640.0f));
    ASSERT_NE(dust, nullptr);
    // Values that a new cloud would hardly have, so a field that was left out of the save shows up
    // as a wrong number after the load.
    dust->setCurrentCharge(0.75f);
    dust->setEmissiveFactor(0.5f);
    Nebula* veil = trip.keep(Nebula::Spawn("mist", "Veil", vector3(-50.0f, 0.0f, 25.0f),
                                           vector4(0.9f, 0.8f, 0.7f, 0.6f), 40.0f, 1500.0f));
    ASSERT_NE(veil, nullptr);
    NebulaGroup* group = NebulaGroupManager::instance()->findGroup("mist");
    group->fadeNebula(8.0f);
    // 2 of 8 seconds have passed, so the nebula's fading is 1 - 2 / 8 = 0.75, the value expected
    // after the load.
    group->updateFading(2.0f);
    // Read back from the cloud and not taken from the Spawn call, so the check compares with
    // whatever colour the cloud really holds.
    const vector4 drawn = dust->getColour();

    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    // The made objects have to go before the load; otherwise the checks could find the old ones
    // and pass without anything having been read.
    trip.dropMade();
    // The managers' groups go with the game that was left; the load builds its own.
    DustCloudGroupManager::shutdown();
    NebulaGroupManager::shutdown();
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    DustCloud* backDust = nullptr;
    Nebula* backVeil = nullptr;
    NebulaGroup* backGroup = nullptr;
    // The loaded list mixes clouds, nebulae and groups, so each is found by its type and not by
    // its place in the list.
    for (SaveObject* object : loaded) {
        if (auto* d = dynamic_cast<DustCloud*>(object))
            backDust = d;
        if (auto* n = dynamic_cast<Nebula*>(object))
            backVeil = n;
        if (auto* g = dynamic_cast<NebulaGroup*>(object))
            backGroup = g;
    }
    ASSERT_NE(backDust, nullptr);
    ASSERT_NE(backVeil, nullptr);
    ASSERT_NE(backGroup, nullptr);
    EXPECT_FLOAT_EQ(backDust->getCurrentCharge(), 0.75f);
    EXPECT_FLOAT_EQ(backDust->getEmissiveFactor(), 0.5f);
    EXPECT_EQ(backDust->getColour(), drawn);
    // The scaled radius must not be scaled again: 640 * 0.8 = 512 after the load, and not 409.6.
    EXPECT_FLOAT_EQ(backDust->getBoundingSphere().Radius, 640.0f * 0.8f);
    EXPECT_EQ(backDust->getPosition(), vector3(100.0f, 200.0f, 300.0f));
    ASSERT_NE(backDust->getGroup(), nullptr);
    EXPECT_EQ(backDust->getGroup()->getName(), "storm");
    EXPECT_FLOAT_EQ(backVeil->getBoundingSphere().Radius, 1500.0f * 0.8f);
    EXPECT_FLOAT_EQ(backVeil->getFading(), 0.75f);
    // The same object, not just an equal one: a nebula tied to a second copy of its group would
    // miss the group's fade.
    EXPECT_EQ(backVeil->getGroup(), backGroup);
    EXPECT_TRUE(backGroup->isFading());
    EXPECT_FLOAT_EQ(backGroup->getCurrentTime(), 2.0f);
    EXPECT_FLOAT_EQ(backGroup->getDeathTime(), 8.0f);
    ASSERT_TRUE(trip.save()) << trip.refusal();
    // Covers what the checks above do not name: a field lost or changed by the load would make the
    // second save differ from the first.
    EXPECT_EQ(trip.savedBytes(), first);
}

TEST_F(LegacyCloudSaves, ADeterministicSaveLeavesOutWhatOnlyTheDrawingReads)
{
    LegacySaveRoundTrip trip;
    DustCloud* dust = trip.keep(DustCloud::Spawn("storm", "Haze", vector3::zero, vector3::zero,
                                                 vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 500.0f));
    Nebula* veil = trip.keep(Nebula::Spawn("mist", "Veil", vector3::zero, vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 500.0f));
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(veil, nullptr);
    // Uses EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile
    // in a function that returns a string.
    const auto saved = [&](SaveType type) {
        EXPECT_TRUE(trip.save(type)) << trip.refusal();
        return trip.savedBytes();
    };
    const std::string full = saved(SaveType_Full);
    const std::string deterministic = saved(SaveType_Deterministic);
    EXPECT_LT(deterministic.size(), full.size());
    // What only the drawing reads changes: the deterministic save stays as it was, the full one
    // does not.
    dust->setEmissiveFactor(0.9f);
    dust->billboard().m_spin = 3.0f;
    veil->setFading(0.25f);
    veil->setColour(vector4(0.5f, 0.5f, 0.5f, 0.5f));
    // Four changes to the drawing state leave every byte the same, so two machines with different
    // views of one game can still compare these saves.
    EXPECT_EQ(saved(SaveType_Deterministic), deterministic);
    EXPECT_NE(saved(SaveType_Full), full);
    // What the simulation reads changes: both change.
    dust->setCurrentCharge(0.5f);
    // The charge decides whether a cloud does damage, so it belongs to the simulation, and the
    // deterministic save has to notice it.
    EXPECT_NE(saved(SaveType_Deterministic), deterministic);
}

}  // namespace
}  // namespace legacy_cloud_saves
