// The legacy ships' collision response: the damage a contact deals (none between allies, a
// kamikaze's trade of scaled health, a small share otherwise) and the velocities each pair of
// collision families ends with, worked by hand; the contacts that are ignored; and a ship whose
// type has no collision family, which is reported by name while the game goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_collision_response {
namespace {

std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0)
        Reports().emplace_back(pieces[0]);
}

// Collision families in the list's order: a larger index is a bigger ship.
constexpr int32_t kUnmoveable = 0, kSmall = 1, kBig = 2;

struct TypeRow {
    const char* name;
    int32_t family;
    float mass;
    float collisionMultiplier;
};
const TypeRow kTypes[] = {
    {"Fighter", kSmall, 10.0f, 0.5f},  {"Bomber", kSmall, 30.0f, 1.0f},   {"Frigate", kBig, 30.0f, 0.05f},
    {"Carrier", kBig, 90.0f, 1.0f},    {"Station", kUnmoveable, 500.0f, 1.0f}, {"Drifter", -1, 10.0f, 1.0f},
};

void ExpectVector(const vector3& got, const vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class LegacyCollisionResponse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        FamilyListMgr::release();
        FamilyList& families = FamilyListMgr::instance()->collisionFamily;
        families.AddFamily("Unmoveable");
        families.AddFamily("Small");
        families.AddFamily("Big");
        for (const TypeRow& row : kTypes) {
            m_definitions.ship(row.name);
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, row.name, false));
            ASSERT_NE(type, nullptr) << row.name;
            type->CollisionFamily = row.family;
            type->mass = row.mass;
            type->collisionMultiplier = row.collisionMultiplier;
            type->maxhealth = 1000.0f;
            type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        }
        g_shipCollision = true;
        Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Capture);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&Capture);
        g_shipCollision = true;
        FamilyListMgr::release();
    }
    Ship* ship(const char* type, int32_t player, const vector3& at, const vector3& velocity, float health)
    {
        Ship* made = SimKit::file(new Ship(type, m_world.u().getPlayer(player)), at, velocity);
        made->setCurrentHealth(health);
        return made;
    }
    // Players 0 and 1 each count the other among their allies (or neither does).
    // (The kit's world makes its players allies.)
    void ally(bool allied)
    {
        m_world.u().getPlayer(0)->setAllies(allied ? 0x2 : 0x0);
        m_world.u().getPlayer(1)->setAllies(allied ? 0x1 : 0x0);
    }
    // A squadron of its own running an attack command, kamikaze or not.
    void attack(Ship* member, uint32_t id, bool kamikaze)
    {
        Selection ships;
        ships.push_back(member);
        // The test's types name no formation pattern, which their squadron's formation reports:
        // not what these tests watch.
        const size_t reported = Reports().size();
        Squadron* squadron = SimKit::fileSquadron(ships, id, "attacker");
        Reports().resize(reported);
        ASSERT_NE(squadron, nullptr);
        auto* command = new AttackCommand(squadron, Selection(), Command::CO_Order, false, false, vector3::zero);
        command->setKamikaze(kamikaze);
        ASSERT_TRUE(squadron->addCommand(command));
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
};

// ---- Damage and velocities by family ------------------------------------------------------------

TEST_F(LegacyCollisionResponse, EachPairOfFamiliesEndsWithTheVelocitiesAndHealthWorkedByHand)
{
    struct Side {
        const char* type;
        vector3 at, velocity;
        bool kamikaze;
        // After the contact.
        vector3 velocityAfter, push;
        float steeringTime, health;
    };
    struct Case {
        const char* name;
        bool allied;
        Side a, b;  // a: player 0, health 200; b: player 1, health 400
    };
    const vector3 o = vector3::zero;
    // Head-on small ships: d = (10, 2, 0); a's side (0, -2, 0) and b's (0, 2, 0) scaled to 0.6;
    // a flies (1, -0.6, 0) / |..| at 10, b (-1, 0.6, 0) / |..| at 4.
    const float k = 1.0f / std::sqrt(1.36f);
    const Case cases[] = {
        // n = (1, 0, 0), vn = -12, i = -14.4, r = 30 / 120: va = 10 - 0.75 x 14.4, vb = -2 + 0.25 x 14.4;
        // each takes 1 % of the other's health and a push of 10 apart for one step.
        {"enemy big ships",
         false,
         {"Frigate", o, vector3(10, 0, 0), false, vector3(-0.8f, 0, 0), vector3(-10, 0, 0), 0.0f, 196.0f},
         {"Carrier", vector3(100, 0, 0), vector3(-2, 0, 0), false, vector3(1.6f, 0, 0), vector3(10, 0, 0), 0.0f, 398.0f}},
        {"allied big ships are pushed but unhurt",
         true,
         {"Frigate", o, vector3(10, 0, 0), false, vector3(-0.8f, 0, 0), vector3(-10, 0, 0), 0.0f, 200.0f},
         {"Carrier", vector3(100, 0, 0), vector3(-2, 0, 0), false, vector3(1.6f, 0, 0), vector3(10, 0, 0), 0.0f, 400.0f}},
        {"big ships already parting keep their velocities and only get the push",
         false,
         {"Frigate", o, vector3(-1, 0, 0), false, vector3(-1, 0, 0), vector3(-10, 0, 0), 0.0f, 196.0f},
         {"Carrier", vector3(100, 0, 0), vector3(1, 0, 0), false, vector3(1, 0, 0), vector3(10, 0, 0), 0.0f, 398.0f}},
        // The frigate's box reaches x = 20: normal (1, 0, 0), vn = -10 - 2, the fighter leaves at
        // -10 + 1.5 x 12 and steers nothing for 0.3 s; the frigate is not moved.
        {"a small ship bounces off a big one",
         false,
         {"Fighter", vector3(30, 0, 0), vector3(-10, 5, 0), false, vector3(8, 5, 0), o, 0.3f, 196.0f},
         {"Frigate", o, vector3(2, 0, 0), false, vector3(2, 0, 0), o, 0.0f, 398.0f}},
        // Each takes the other's health x 1.5 x the other's collision multiplier: 400 x 1.5 x 0.05
        // and 200 x 1.5 x 0.5.
        {"a kamikaze fighter trades scaled health with a frigate",
         false,
         {"Fighter", vector3(30, 0, 0), vector3(-10, 5, 0), true, vector3(8, 5, 0), o, 0.3f, 170.0f},
         {"Frigate", o, vector3(2, 0, 0), false, vector3(2, 0, 0), o, 0.0f, 250.0f}},
        {"the kamikaze flag on the target's side trades as well",
         false,
         {"Fighter", vector3(30, 0, 0), vector3(-10, 5, 0), false, vector3(8, 5, 0), o, 0.3f, 170.0f},
         {"Frigate", o, vector3(2, 0, 0), true, vector3(2, 0, 0), o, 0.0f, 250.0f}},
        // Same way: vn = -5, i = -10, r = 10 / 40: va = 10 - 0.75 x 10, vb = 5 + 0.25 x 10.
        {"small ships flying the same way bounce by twice the closing speed",
         false,
         {"Fighter", o, vector3(10, 0, 0), false, vector3(2.5f, 0, 0), o, 0.0f, 196.0f},
         {"Bomber", vector3(10, 0, 0), vector3(5, 0, 0), false, vector3(7.5f, 0, 0), o, 0.0f, 398.0f}},
        {"small ships head-on keep their speeds and glance apart",
         false,
         {"Fighter", o, vector3(10, 0, 0), false, vector3(10 * k, -6 * k, 0), o, 0.0f, 196.0f},
         {"Bomber", vector3(10, 2, 0), vector3(-4, 0, 0), false, vector3(-4 * k, 2.4f * k, 0), o, 0.0f, 398.0f}},
        // The frigate flies into the station: its closing (1, 0, 0) part goes, it steers nothing for
        // 1 s and is pushed back; the station is not moved.
        {"a ship stops against an unmoveable one",
         false,
         {"Station", vector3(100, 0, 0), o, false, o, o, 0.0f, 196.0f},
         {"Frigate", o, vector3(10, 3, 0), false, vector3(0, 3, 0), vector3(-10, 0, 0), 1.0f, 398.0f}},
        {"two unmoveable ships ignore each other's motion",
         false,
         {"Station", vector3(100, 0, 0), o, false, o, o, 0.0f, 196.0f},
         {"Station", o, vector3(10, 0, 0), false, vector3(10, 0, 0), o, 0.0f, 398.0f}},
    };
    uint32_t squadronId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ally(c.allied);
        ASSERT_EQ(Alliance::isAllied(0, 1), c.allied);
        Ship* a = ship(c.a.type, 0, c.a.at, c.a.velocity, 200.0f);
        Ship* b = ship(c.b.type, 1, c.b.at, c.b.velocity, 400.0f);
        attack(a, squadronId++, c.a.kamikaze);
        attack(b, squadronId++, c.b.kamikaze);
        CollisionCallbackShipShip(a, b);
        ExpectVector(a->getVelocity(), c.a.velocityAfter, "a's velocity");
        ExpectVector(b->getVelocity(), c.b.velocityAfter, "b's velocity");
        ExpectVector(a->getRigidBody()->getAdditionalVelocity(), c.a.push, "a's push");
        ExpectVector(b->getRigidBody()->getAdditionalVelocity(), c.b.push, "b's push");
        EXPECT_FLOAT_EQ(a->getDisabledSteeringTime(), c.a.steeringTime);
        EXPECT_FLOAT_EQ(b->getDisabledSteeringTime(), c.b.steeringTime);
        EXPECT_NEAR(a->getCurrentHealth(), c.a.health, 1e-3f);
        EXPECT_NEAR(b->getCurrentHealth(), c.b.health, 1e-3f);
        EXPECT_NEAR(a->getVelocity().length(), c.a.velocityAfter.length(), 1e-4f) << "speed";
        // Both orders of a pair give each ship the same response (a collision pass may hand
        // either first).
        Ship* a2 = ship(c.a.type, 0, c.a.at, c.a.velocity, 200.0f);
        Ship* b2 = ship(c.b.type, 1, c.b.at, c.b.velocity, 400.0f);
        attack(a2, squadronId++, c.a.kamikaze);
        attack(b2, squadronId++, c.b.kamikaze);
        CollisionCallbackShipShip(b2, a2);
        EXPECT_NEAR(a2->getCurrentHealth(), c.a.health, 1e-3f) << "swapped";
        EXPECT_NEAR(b2->getCurrentHealth(), c.b.health, 1e-3f) << "swapped";
        EXPECT_NEAR(a2->getVelocity().length(), c.a.velocityAfter.length(), 1e-4f) << "swapped";
        EXPECT_NEAR(b2->getVelocity().length(), c.b.velocityAfter.length(), 1e-4f) << "swapped";
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// ---- Contacts that are ignored ------------------------------------------------------------------

TEST_F(LegacyCollisionResponse, IgnoredContactsLeaveBothShipsAsTheyWere)
{
    struct Case {
        const char* name;
        // 0 switch off, 1 latched, 2 the command's object not to collide with (a's), 3 (b's), 4 both
        // formations latching (onto each other), their commands keeping the same object (none) out
        // of their avoidance
        int how;
    };
    const Case cases[] = {
        {"ship collision switched off", 0},
        {"a latched ship", 1},
        {"the first ship's command passes through the other", 2},
        {"the second ship's command passes through the first", 3},
        {"two latching formations whose commands avoid alike", 4},
    };
    uint32_t squadronId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* a = ship("Frigate", 0, vector3::zero, vector3(10, 0, 0), 200.0f);
        Ship* b = ship("Carrier", 1, vector3(100, 0, 0), vector3(-2, 0, 0), 400.0f);
        attack(a, squadronId++, false);
        attack(b, squadronId++, false);
        g_shipCollision = c.how != 0;
        if (c.how == 1)
            a->setLatched(b->getEntID());
        if (c.how == 2)
            a->getSquadron()->getActiveCommand()->setEntToNotCollideWith(b->getEntID());
        if (c.how == 3)
            b->getSquadron()->getActiveCommand()->setEntToNotCollideWith(a->getEntID());
        if (c.how == 4) {
            ASSERT_TRUE(a->getFormation() != nullptr && b->getFormation() != nullptr);
            a->getFormation()->setFormationCommand(
                new FormationLatchCommand(a->getFormation(), b->getEntID(), vector3::zero, matrix3::ident, false));
            b->getFormation()->setFormationCommand(
                new FormationLatchCommand(b->getFormation(), a->getEntID(), vector3::zero, matrix3::ident, false));
        }
        CollisionCallbackShipShip(a, b);
        g_shipCollision = true;
        ExpectVector(a->getVelocity(), vector3(10, 0, 0), "a's velocity");
        ExpectVector(b->getVelocity(), vector3(-2, 0, 0), "b's velocity");
        ExpectVector(b->getRigidBody()->getAdditionalVelocity(), vector3::zero, "b's push");
        EXPECT_EQ(a->getCurrentHealth(), 200.0f);
        EXPECT_EQ(b->getCurrentHealth(), 400.0f);
    }
}

// ---- In the tick --------------------------------------------------------------------------------

TEST_F(LegacyCollisionResponse, TheTickRespondsToShipsWhoseSpheresMeet)
{
    // Two enemy frigates (radius 20) 30 apart closing at 20: after one tick they part and each has
    // taken 1 % of the other's health; ships 50 apart are left alone; with ship collision off so are
    // the touching ones.
    struct Case {
        const char* name;
        float gap;
        bool collisionOn;
        bool responds;
    };
    const Case cases[] = {
        {"touching", 30.0f, true, true},
        {"apart", 50.0f, true, false},
        {"touching with ship collision off", 30.0f, false, false},
    };
    ally(false);
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_shipCollision = c.collisionOn;
        Ship* a = ship("Frigate", 0, vector3(0, offset, 0), vector3(10, 0, 0), 200.0f);
        Ship* b = ship("Frigate", 1, vector3(c.gap, offset, 0), vector3(-10, 0, 0), 400.0f);
        offset += 1000.0f;
        universe->simulate();
        if (c.responds) {
            EXPECT_LT(a->getVelocity().x, 0.0f);
            EXPECT_GT(b->getVelocity().x, 0.0f);
            EXPECT_NEAR(a->getCurrentHealth(), 196.0f, 1e-3f);
            EXPECT_NEAR(b->getCurrentHealth(), 398.0f, 1e-3f);
        } else {
            EXPECT_GT(a->getVelocity().x, 0.0f);
            EXPECT_LT(b->getVelocity().x, 0.0f);
            EXPECT_EQ(a->getCurrentHealth(), 200.0f);
            EXPECT_EQ(b->getCurrentHealth(), 400.0f);
        }
    }
    EXPECT_TRUE(Reports().empty());
}

// ---- Bad data -----------------------------------------------------------------------------------

TEST_F(LegacyCollisionResponse, AShipWithoutACollisionFamilyIsReportedByNameAndTheGameGoesOn)
{
    for (bool drifterFirst : {true, false}) {
        SCOPED_TRACE(drifterFirst ? "the family-less ship first" : "the family-less ship second");
        Reports().clear();
        Ship* drifter = ship("Drifter", 0, vector3::zero, vector3(10, 0, 0), 200.0f);
        Ship* frigate = ship("Frigate", 1, vector3(10, 0, 0), vector3(-10, 0, 0), 400.0f);
        {
            QvTest::FatalReportsExpected expected;
            drifterFirst ? CollisionCallbackShipShip(drifter, frigate) : CollisionCallbackShipShip(frigate, drifter);
        }
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_NE(Reports()[0].find("Ship " + drifter->getEntName() + " has no Collision family"), std::string::npos)
            << Reports()[0];
        // That response is skipped: no damage, no velocity change.
        EXPECT_EQ(drifter->getCurrentHealth(), 200.0f);
        EXPECT_EQ(frigate->getCurrentHealth(), 400.0f);
        ExpectVector(drifter->getVelocity(), vector3(10, 0, 0), "the drifter's velocity");
        ExpectVector(frigate->getVelocity(), vector3(-10, 0, 0), "the frigate's velocity");
    }
    // Ships with families still respond afterwards.
    Reports().clear();
    Ship* a = ship("Frigate", 0, vector3::zero, vector3(10, 0, 0), 200.0f);
    Ship* b = ship("Carrier", 1, vector3(100, 0, 0), vector3(-2, 0, 0), 400.0f);
    CollisionCallbackShipShip(a, b);
    ExpectVector(a->getVelocity(), vector3(-0.8f, 0, 0), "a's velocity");
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace legacy_collision_response
