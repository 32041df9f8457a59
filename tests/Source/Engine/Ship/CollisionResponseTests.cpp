// The collision response: which contacts mean what, the rejections, collision damage (normal,
// allied and kamikaze), the velocity responses of each pair of collision families with figures
// worked by hand, the closest point on a box, the precise-collision gate and the faults mended (a
// missing family, masses summing to 0, stale family priorities).
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Render/GL/DebugRender.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// Collision families by priority: 0 "Small", 1 "Frigate", 2 "Capital", 3 "Unmoveable".
enum Family : int32_t { Small = 0, Frigate = 1, Capital = 2, Unmoveable = 3 };

// The WithView base and the world are both built before the constructor body runs, so the family
// list is filled in with the world already standing. On the way out the destructor body runs
// first, then the world goes, then the view. Tests call CollisionCallback directly and step no
// time, so every figure is the result of the calls made.
class CollisionTest : public ::testing::Test, private SimKit::WithView {
protected:
    CollisionTest()
    {
        // A family's index is its place in the list, so a list left by an earlier test must go
        // first. Otherwise the four names would not land on 0 to 3 and the Family values would
        // point at other entries.
        FamilyListMgr::release();
        FamilyList& list = FamilyListMgr::instance()->getList(FamilyListMgr::Collision);
        for (const char* name : {"Small", "Frigate", "Capital", "Unmoveable"})
            list.AddFamily(name);
    }
    // The family list and the precise method are global and would outlive the test.
    // PreciseCollisionNeedsTheHierarchiesToTouch, for one, ends with method 1 set, under which the
    // pairs placed 50 or 100 apart in other tests would get no response.
    ~CollisionTest() override
    {
        FamilyListMgr::release();
        CollisionPreciseMethodSet(0);
    }

    // A ship of its own type: family, mass and health; half extents 10 (box faces at ±10).
    SimKit::KitShip* Ship(const char* type, int32_t family, float mass, int32_t player, const vector3& at,
                          const vector3& velocity = vector3::zero, float health = 1000.0f)
    {
        // Family and mass sit on the type record, not on the ship, so each ship that needs its own
        // figures needs its own type name. The record is completed before the spawn that uses that
        // name.
        auto* record = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, type, 100000.0f, vector3(10, 10, 10)));
        record->CollisionFamily = family;
        record->mass = mass;
        SimKit::KitShip* ship = SimKit::spawnShip(player, at, velocity, nullptr, type);
        ship->forceCurrentHealthTo(health);
        return ship;
    }
    // The push that separates two ships is held by the rigid body apart from the ship's own
    // velocity, so the tests read the two separately.
    static vector3 Extra(Ent* e) { return e->getEntRigidBodyPtr()->getRigidBody()->getAdditionalVelocity(); }

    // The tests use players 0, 1 and 2. Players 0 and 1 are allies, so a pair that should take
    // damage is made of 0 and 2.
    World world{3};
};

// A failure is reported at these lines, not at the caller's, so the text passed in is what tells
// which check failed. The tolerance is absolute and applies to each component.
void ExpectNear(const vector3& a, const vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(CollisionTest, EqualBigShipsClosingAtTenChangeBySixAndArePushedApartForOneStep)
{
    auto* a = Ship("big_a", Capital, 10, 0, vector3(0, 0, 0), vector3(5, 0, 0));
    auto* b = Ship("big_b", Capital, 10, 2, vector3(100, 0, 0), vector3(-5, 0, 0));
    // The boxes reach 10 from centres 100 apart, so they do not touch: with precise method 0 the
    // callback takes the contact as given. The closing speed is 10, j = 1.2 × -10 = -12, and equal
    // masses take half each, so a ends at 5 - 6 = -1.
    CollisionCallback(a, b, Collision::QV2_Point{});
    ExpectNear(a->getVelocity(), vector3(-1, 0, 0), "a: 5 - 6");
    ExpectNear(b->getVelocity(), vector3(1, 0, 0), "b: -5 + 6");
    // The push is 10 along the line between the centres. The wall test gets the same 10 with other
    // distances and closing speeds, so it does not grow with the impact.
    ExpectNear(Extra(a), vector3(-10, 0, 0), "a pushed away");
    ExpectNear(Extra(b), vector3(10, 0, 0), "b pushed away");
}

TEST_F(CollisionTest, MassesTakeTheirShareAndMasslessPairsShareEqually)
{
    struct Case {
        float massA, massB;
        float changeA, changeB;  // along the line from a to b, for a closing speed of 10
    };
    // j = 1.2 × -10 = -12; a's change (1 - r) × j, b's -r × j with r = ma / (ma + mb).
    const Case cases[] = {{3, 1, -3, 9}, {1, 3, -9, 3}, {0, 0, -6, 6}, {10, 10, -6, 6}};
    // Both names use the same n, which is raised only after the second is built, so the positions
    // below start at z = 1000. New type names keep the masses of one case off the ships of
    // another.
    int n = 0;
    for (const Case& c : cases) {
        const std::string ta = "mass_a" + std::to_string(n), tb = "mass_b" + std::to_string(n++);
        auto* a = Ship(ta.c_str(), Frigate, c.massA, 0, vector3(0, 0, 1000.0f * n), vector3(10, 0, 0));
        auto* b = Ship(tb.c_str(), Frigate, c.massB, 2, vector3(50, 0, 1000.0f * n));
        // For 3:1, r = 3 / 4, so a changes by 0.25 × -12 = -3 and b by 0.75 × 12 = 9: the lighter
        // ship is thrown harder. With both masses 0 the ratio would be 0 / 0, so the expected 6
        // each stands for r = 0.5. Ship b starts at rest, so its velocity is its change.
        CollisionCallback(a, b, Collision::QV2_Point{});
        EXPECT_NEAR(a->getVelocity().x - 10.0f, c.changeA, 1e-4f) << c.massA << ":" << c.massB;
        EXPECT_NEAR(b->getVelocity().x, c.changeB, 1e-4f) << c.massA << ":" << c.massB;
    }
}

TEST_F(CollisionTest, ASmallShipBouncesOffABigShipsFaceAtHalfStrength)
{
    auto* big = Ship("capital", Capital, 100, 0, vector3(0, 0, 0));
    // Straight at the +x face at 20: it leaves at 10, steering off for 0.3 s; the big ship is
    // unmoved.
    auto* small = Ship("fighter", Small, 1, 2, vector3(15, 0, 0), vector3(-20, 0, 0));
    // The nearest face point is (10, 0, 0) with normal +x, so the speed along the normal is -20.
    // Taking away 1.5 times that gives -20 + 30 = 10: the approach is stopped and half of it
    // returned.
    CollisionCallback(small, big, Collision::QV2_Point{});
    ExpectNear(small->getVelocity(), vector3(10, 0, 0), "bounced");
    EXPECT_FLOAT_EQ(small->getDisabledSteeringTime(), 0.3f);
    ExpectNear(big->getVelocity(), vector3::zero, "big unmoved");
    // Moving away from the face: nothing changes.
    auto* leaving = Ship("fighter2", Small, 1, 2, vector3(0, 15, 0), vector3(0, 20, 0));
    // The big ship comes first this time, so the response must find the small one by family and
    // not by argument order. The speed along the +y normal is already 20 outwards, and without
    // that check a ship on its way out would be turned back into the hull.
    CollisionCallback(big, leaving, Collision::QV2_Point{});
    ExpectNear(leaving->getVelocity(), vector3(0, 20, 0), "leaving");
    EXPECT_EQ(leaving->getDisabledSteeringTime(), 0.0f);
}

TEST_F(CollisionTest, SmallShipsSwerveHeadOnAndExchangeMomentumSideBySide)
{
    // Head-on along z, slightly offset in x: each keeps its speed and turns away from the other.
    auto* a = Ship("small_a", Small, 1, 0, vector3(0, 0, 0), vector3(0, 0, 30));
    auto* b = Ship("small_b", Small, 1, 2, vector3(4, 0, 10), vector3(0, 0, -20));
    // The expected velocity of a comes to about (-15.43, 0, 25.72), which still has length 30.
    // Only the direction changes in a swerve; no speed passes between the two.
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_NEAR(a->getVelocity().length(), 30.0f, 1e-3f);
    EXPECT_NEAR(b->getVelocity().length(), 20.0f, 1e-3f);
    EXPECT_LT(a->getVelocity().x, 0.0f) << "a turns away from b (b is at +x)";
    EXPECT_GT(b->getVelocity().x, 0.0f) << "b turns away from a";
    // By hand for a: d = (4, 0, 10), ua = (0, 0, 1): pa = (0, 0, 10) - d = (-4, 0, 0) -> length 0.6;
    // new direction normalised (-0.6, 0, 1).
    const float len = std::sqrt(0.36f + 1.0f);
    ExpectNear(a->getVelocity(), vector3(-0.6f / len, 0, 1.0f / len) * 30.0f, "a by hand");

    // The same way, one catching up with the other: equal masses swap their components along the
    // line between them (j = 2 × (vb - va) · n).
    auto* c = Ship("small_c", Small, 1, 0, vector3(0, 0, 500), vector3(0, 0, 30));
    auto* d = Ship("small_d", Small, 1, 2, vector3(0, 0, 510), vector3(0, 0, 10));
    // Here n = (0, 0, 1) and j = 2 × (10 - 30) = -40. Each ship of equal mass takes half, so c
    // goes from 30 to 10 and d from 10 to 30.
    CollisionCallback(c, d, Collision::QV2_Point{});
    ExpectNear(c->getVelocity(), vector3(0, 0, 10), "c takes d's speed");
    ExpectNear(d->getVelocity(), vector3(0, 0, 30), "d takes c's speed");
}

TEST_F(CollisionTest, NothingMovesAnUnmoveableObject)
{
    auto* wall = Ship("wall", Unmoveable, 1000, 0, vector3(0, 0, 0));
    auto* ship = Ship("rammer", Frigate, 10, 2, vector3(-30, 0, 0), vector3(20, 5, 0));
    // The line to the wall runs along x, so of (20, 5, 0) the 20 is taken away and the sideways 5
    // stays. The ship can still slide along the wall.
    CollisionCallback(wall, ship, Collision::QV2_Point{});
    ExpectNear(ship->getVelocity(), vector3(0, 5, 0), "the approaching part is removed, no bounce");
    ExpectNear(Extra(ship), vector3(-10, 0, 0), "pushed back off the wall");
    EXPECT_EQ(ship->getDisabledSteeringTime(), 1.0f);
    ExpectNear(wall->getVelocity(), vector3::zero, "the wall");
    // Two unmoveable objects: damage only.
    auto* other = Ship("wall2", Unmoveable, 1000, 2, vector3(40, 0, 0), vector3(-3, 0, 0), 500.0f);
    // The velocity of -3 must survive, since no response means that the second object is not
    // stopped either. The wall's health fell from 1000 to 990 in the first collision, so this hit
    // costs the other 9.9.
    CollisionCallback(wall, other, Collision::QV2_Point{});
    ExpectNear(other->getVelocity(), vector3(-3, 0, 0), "no response");
    EXPECT_LT(other->getCurrentHealth(), 500.0f);
}

TEST_F(CollisionTest, DamageByDefaultModifiersAlliesAndKamikaze)
{
    // Default modifiers: each takes 0.01 of the other's health.
    auto* a = Ship("dmg_a", Frigate, 10, 0, vector3(0, 0, 0), vector3::zero, 500.0f);
    auto* b = Ship("dmg_b", Frigate, 10, 2, vector3(50, 0, 0), vector3::zero, 2000.0f);
    DebugRenderProxyImp debug;
    debug.SetFilterFlagsStrings("collision");
    DebugRender::Register(&debug);
    // Both amounts come from the healths before the hit. Had b's loss been applied first, a would
    // lose 0.01 × 1995 = 19.95 and not 20.
    CollisionCallback(a, b, Collision::QV2_Point{});
    // The proxy is a local object, so it must be unregistered while it is still alive. Doing so
    // here also keeps the later collisions of this test out of its texts.
    DebugRender::Unregister(&debug);
    EXPECT_FLOAT_EQ(b->getCurrentHealth(), 2000.0f - 5.0f);
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 500.0f - 20.0f);
    const std::vector<DebugRender::Text3D>& texts = debug.channel("")->texts3D;
    // This stops the test if the text is absent, because the next line reads element 0. The text
    // gives the damage to b first, then the damage to a.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0].text, "5 <-> 20");

    // The modifiers by kind: b takes a's health × its own "from" factor plus × a's "to" factor.
    auto* recordA = static_cast<ShipStatic*>(a->getStatic());
    auto* recordB = static_cast<ShipStatic*>(b->getStatic());
    // Only the factors for a hitting b change. The way back uses a's "from" and b's "to" factors,
    // which keep their defaults, so a still loses 0.01 × 2000 = 20 while b loses 500 × 0.3 = 150.
    recordA->collisionDamageToModifiers[toIndex(EntType::Ship)] = 0.1f;
    recordB->collisionDamageFromModifiers[toIndex(EntType::Ship)] = 0.2f;
    // Damage is a share of current health, so the healths lowered by the first collision are set
    // back before the second is measured.
    a->forceCurrentHealthTo(500.0f);
    b->forceCurrentHealthTo(2000.0f);
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_FLOAT_EQ(b->getCurrentHealth(), 2000.0f - (500.0f * 0.2f + 500.0f * 0.1f));
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 500.0f - 20.0f);

    // Allies (and a player's own ships) take no damage, but still respond.
    auto* c = Ship("ally_c", Frigate, 10, 0, vector3(0, 0, 500), vector3(10, 0, 0));
    auto* d = Ship("ally_d", Frigate, 10, 1, vector3(50, 0, 500));
    CollisionCallback(c, d, Collision::QV2_Point{});
    EXPECT_EQ(c->getCurrentHealth(), 1000.0f);
    EXPECT_EQ(d->getCurrentHealth(), 1000.0f);
    // The closing speed is 10 and the masses are equal, so d gains 6 as a hostile ship would.
    // Alliance switches off the damage alone.
    EXPECT_NEAR(d->getVelocity().x, 6.0f, 1e-4f);

    // A kamikaze ship of health 1000 and collision multiplier 2 deals 3000; the target deals its
    // own health × 1.5 × its multiplier back.
    auto* kamikaze = Ship("kamikaze", Frigate, 10, 0, vector3(0, 0, 900), vector3::zero, 1000.0f);
    static_cast<ShipStatic*>(kamikaze->getStatic())->collisionMultiplier = 2.0f;
    auto* target = Ship("target", Frigate, 10, 2, vector3(50, 0, 900), vector3::zero, 5000.0f);
    auto* attack = new AttackCommand(kamikaze->getSquadron(), Selection(), Command::CO_Order, false, false,
                                     vector3::zero, false);
    attack->m_kamiAttack = true;
    kamikaze->getSquadron()->setActiveCommand(attack);
    // The kamikaze deals 1000 × 1.5 × 2 = 3000, which leaves the target 5000 - 3000 = 2000. It
    // gets 5000 × 1.5 = 7500 back, far above its own 1000.
    CollisionCallback(kamikaze, target, Collision::QV2_Point{});
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), 2000.0f);
    EXPECT_TRUE(kamikaze->isDead()) << "5000 × 1.5 back";
}

TEST_F(CollisionTest, RejectedPairsTakeNeitherDamageNorResponse)
{
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a case that needs a
        // further object, such as the carrier below, spawns it inside its own set-up.
        void (*setUp)(SimKit::KitShip* ship, SimKit::KitShip* other);
    };
    struct NotCollide : SimKit::KitCommand {
        explicit NotCollide(Ent* e) : KitCommand(COMMAND_Move), ent(e) {}
        Ent* getEntToNotCollideWith() const override { return ent; }
        Ent* ent;
    };
    const Case cases[] = {
        {"the formation's command names the other",
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             s->getSquadron()->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Move, o));
         }},
        {"the active command exempts the other",
         [](SimKit::KitShip* s, SimKit::KitShip* o) { s->getSquadron()->setActiveCommand(new NotCollide(o)); }},
        {"the other is latched to the ship",
         [](SimKit::KitShip* s, SimKit::KitShip* o) { s->latchObject(o, vector3(0, 0, 50), matrix3::ident, false); }},
        {"the ship is latched", [](SimKit::KitShip* s, SimKit::KitShip* o) { o->latchObject(s, vector3(0, 0, 50), matrix3::ident, false); }},
        {"both dock at the same object",
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             // The carrier stands 5000 away, clear of the pair. One ship is given Dock and the
             // other Launch, so sharing the same object is enough; the two commands need not be of
             // the same kind.
             Ent* carrier = SimKit::spawnShip(1, vector3(0, 5000, 0));
             s->getSquadron()->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Dock, carrier));
             o->getSquadron()->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Launch, carrier));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const float z = 1000.0f * static_cast<float>(++n);
        auto* ship = Ship("reject_a", Frigate, 10, 0, vector3(0, 0, z), vector3(10, 0, 0));
        auto* other = Ship("reject_b", Frigate, 10, 2, vector3(50, 0, z));
        c.setUp(ship, other);
        // Several set-ups mark one ship only, so the callback has to ask both ways round. Without
        // a rejection, other would lose 10 health and gain a speed of 6 in the first call.
        for (int order = 0; order < 2; ++order) {
            if (order == 0)
                CollisionCallback(ship, other, Collision::QV2_Point{});
            else
                CollisionCallback(other, ship, Collision::QV2_Point{});
            EXPECT_EQ(other->getCurrentHealth(), 1000.0f) << c.name;
            EXPECT_EQ(other->getVelocity().x, 0.0f) << c.name;
        }
    }
}

TEST_F(CollisionTest, DeadObjectsMissingFamiliesAndOtherPairsAreLeftAlone)
{
    auto* a = Ship("left_a", Frigate, 10, 0, vector3(0, 0, 0), vector3(10, 0, 0));
    auto* b = Ship("left_b", Frigate, 10, 2, vector3(50, 0, 0));
    b->setDead(true);
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_EQ(a->getCurrentHealth(), 1000.0f);
    b->setDead(false);

    // A type without a collision family: a fatal report naming it, and the pair is skipped.
    static_cast<ShipStatic*>(b->getStatic())->CollisionFamily = -1;
    {
        // The inner scope limits the expected fatal report to this single call, so one from a
        // later collision is not covered by it.
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        CollisionCallback(a, b, Collision::QV2_Point{});
        EXPECT_TRUE(diagnostics.contains("Ship left_b has no Collision family"));
    }
    EXPECT_EQ(a->getCurrentHealth(), 1000.0f);
    // The speed is checked as well as the health: the pair must be dropped before the response,
    // not merely spared the damage.
    EXPECT_EQ(a->getVelocity().x, 10.0f);

    // Ship and salvage: no response of this kind.
    Ent* salvage = SimKit::spawnOfType(EntType::Salvage, vector3(20, 0, 0));
    CollisionCallback(a, salvage, Collision::QV2_Point{});
    EXPECT_EQ(a->getCurrentHealth(), 1000.0f);
}

TEST_F(CollisionTest, PreciseCollisionNeedsTheHierarchiesToTouch)
{
    auto* a = Ship("precise_a", Frigate, 10, 0, vector3(0, 0, 0), vector3(10, 0, 0));
    auto* b = Ship("precise_b", Frigate, 10, 2, vector3(50, 0, 0));
    // The centres are 50 apart and each box reaches 10, which leaves the gap of 30. With method 0
    // the same placing counts as a contact, as the other tests show.
    for (int method : {1, 2, 3}) {
        CollisionPreciseMethodSet(method);
        CollisionCallback(a, b, Collision::QV2_Point{});
        EXPECT_EQ(a->getCurrentHealth(), 1000.0f) << "boxes 30 apart: no contact, method " << method;
    }
    // Now a's box spans -10 to 10 and b's 5 to 25 in x, an overlap of 5. Whatever still prevents a
    // contact is no longer the distance.
    b->setTransform(vector3(15, 0, 0), matrix3::ident);
    CollisionPreciseMethodSet(1);
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_EQ(a->getCurrentHealth(), 1000.0f) << "only a joint with a collision mesh starts a precise contact";
    // The roots get collision meshes (a triangle across each box): the query starts from either.
    for (Ent* ship : {static_cast<Ent*>(a), static_cast<Ent*>(b)}) {
        // The hierarchy belongs to the type's model, so a mesh set here would serve every ship of
        // that type. These two ships have a type each and therefore need one each.
        HierarchyJoint* root = ship->getStatic()->model->hierarchy->getRoot();
        root->SetCollisionMesh(
            new Collision::Mesh({vector3(-10, 0, 0), vector3(10, 0, 0), vector3(0, 10, 0)}, {0, 1, 2}, root->box));
    }
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_LT(a->getCurrentHealth(), 1000.0f) << "the joint boxes overlap";
}

TEST_F(CollisionTest, ThePrioritiesFollowAReloadedFamilyList)
{
    auto* a = Ship("prio_a", 0, 10, 0, vector3(0, 0, 0), vector3(10, 0, 0));
    auto* b = Ship("prio_b", 0, 10, 2, vector3(50, 0, 0), vector3(2, 0, 0));
    // Here j = 2 × (2 - 10) = -16, half to each ship, so a drops to 2 and b rises to 10.
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_NEAR(b->getVelocity().x, 10.0f, 1e-4f) << "both family 0 = Small: the same way, they swap";
    // A new list where family 0 is "Unmoveable": both unmoveable, only damage.
    FamilyListMgr::release();
    // The list has to be fetched again after the release; a reference taken earlier would belong
    // to the old manager. The ships' types still hold index 0, which now names another family, so
    // priorities remembered from the first list would treat the pair as Small.
    FamilyList& list = FamilyListMgr::instance()->getList(FamilyListMgr::Collision);
    for (const char* name : {"Unmoveable", "Small"})
        list.AddFamily(name);
    a->setVelocity(vector3(10, 0, 0));
    b->setVelocity(vector3::zero);
    // The first collision has already cost b some health, so the loss is measured from here and
    // not from 1000.
    const float health = b->getCurrentHealth();
    CollisionCallback(a, b, Collision::QV2_Point{});
    EXPECT_EQ(b->getVelocity().x, 0.0f);
    EXPECT_LT(b->getCurrentHealth(), health);
}

TEST(ClosestPointOnOBB, OutsideFacesCornersAndInside)
{
    // No ship or world is needed, so this is a plain test. The axes are left as constructed, and
    // the cases read them as the world's x, y and z.
    Collision::OBB box;
    box.Center = vector3(0, 0, 0);
    box.Extents = vector3(10, 20, 30);
    struct Case {
        vector3 p;
        vector3 closest;
        vector3 normal;
    };
    const float r = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {{15, 0, 0}, {10, 0, 0}, {1, 0, 0}},
        {{-15, 5, 0}, {-10, 5, 0}, {-1, 0, 0}},
        {{15, 25, 0}, {10, 20, 0}, {r, r, 0}},
        {{8, 0, 0}, {10, 0, 0}, {1, 0, 0}},      // inside, nearest +x
        {{0, -19, 0}, {0, -20, 0}, {0, -1, 0}},  // inside, nearest -y
        {{0, 0, 0}, {-10, 0, 0}, {-1, 0, 0}},    // the centre: the first face of the nearest
    };
    for (const Case& c : cases) {
        vector3 closest, normal;
        // Outside, the closest point is the point clamped to the extents, and the normal runs from
        // there to the point: (15, 25, 0) clamps to (10, 20, 0), the difference (5, 5, 0)
        // normalised. Inside, clamping would return the point itself and no direction, so the
        // nearest face decides: (0, -19, 0) is 1 from -y but 10 from either x face.
        GetClosestPointOnOBB(box, c.p, closest, normal);
        ExpectNear(closest, c.closest, "closest");
        ExpectNear(normal, c.normal, "normal");
    }
}

TEST_F(CollisionTest, MissilesHitThroughTheirTestAndDustCloudsAndNebulaeActOnWhatEnters)
{
    SimKit::CallRecorder recorder;
    auto* ship = Ship("target_ship", Frigate, 10, 0, vector3(0, 0, 0));
    Ent* missile = SimKit::spawnOfType(EntType::Missile, vector3(5, 0, 0));
    Ent* dust = SimKit::spawnOfType(EntType::DustCloud, vector3(0, 0, 0));
    Ent* nebula = SimKit::spawnOfType(EntType::Nebula, vector3(0, 0, 0));
    // The ship comes first with the missile and the nebula and second with the dust cloud, so the
    // callback must sort out the roles by type.
    CollisionCallback(ship, missile, Collision::QV2_Point{});
    CollisionCallback(dust, ship, Collision::QV2_Point{});
    CollisionCallback(ship, nebula, Collision::QV2_Point{});
    // The whole list is compared, so a second call for the same contact would fail as surely as a
    // missing one. The recorded id is that of the ship entered or hit.
    EXPECT_EQ(recorder.idsOf("Missile::hitsEnt"), std::vector<uint32_t>{ship->getID()});
    EXPECT_EQ(recorder.idsOf("DustCloud::doCollision"), std::vector<uint32_t>{ship->getID()});
    EXPECT_EQ(recorder.idsOf("Nebula::doCollision"), std::vector<uint32_t>{ship->getID()});
}

}  // namespace
