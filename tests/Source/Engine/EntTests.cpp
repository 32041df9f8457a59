// The simulation object base: construction, flags, proxies per kind, geometry helpers, drawing
// hooks, leaving the simulation, and the saved "Ent" chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"

using SimKit::World;

namespace {

// An object whose presentation fields a test may set.
class Probe : public SimKit::KitEnt {
public:
    // The factory gives weapons no visual companion: the test listens to what the visual would hear.
    Probe() : KitEnt(EntType::Weapon, "kit_Weapon") {}
    // Writes the members directly, past the setters, so a test can give exact bit patterns and
    // know that nothing else reacted. The local flags and the mask are set together because the
    // save writes them as one 8-byte value.
    void setPresentation(uint32_t localFlags, uint32_t mask, float distance, float existTime, float lastSpeed)
    {
        m_localFlags = localFlags;
        viewMask = mask;
        m_distanceToCamera = distance;
        m_existTime = existTime;
        m_lastSpeed = lastSpeed;
    }
    // Takes the place of a camera: the drawing tests choose the distance that dots, meshes and
    // levels of detail are judged by.
    void setDistance(float distance) { m_distanceToCamera = distance; }
    void setScripting(uint32_t bits) { m_scriptingFlags = bits; }
    uint32_t getViewMask() const { return viewMask; }
};

// An object rebuilt from a save, as the class registry builds one.
class Restored : public Ent {
public:
    // Only the kind is fixed here. The saved members come in later, when the test calls restore()
    // and then postRestore().
    explicit Restored(SaveGameData* data) : Ent(EntType::Weapon, data) {}
};

// Splits at each newline and drops the newline itself. An empty line gives an empty string, and
// text after the last newline is left out: "a\n\nb" yields "a" and "".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

class EntTest : public ::testing::Test, private SimKit::WithView {
protected:
    // The surfaces the model files' ships load go after the world and its ships.
    QvTest::WorkspaceGoesLast workspace;
    // Members are destroyed in reverse order, so the listener goes first, then the world, then the
    // workspace. Moving the world above the workspace would turn the last two round.
    World world;
    SimKit::VisualListener heard;
};

// The proxy and radius tests once more with their models read from model files, as the game reads them.
class EntProxyTest : public EntTest, public ::testing::WithParamInterface<bool> {
protected:
    // With the parameter true the model files exist for the whole test; with false the pointer
    // stays null and the kit's models built in code are used. As a member of the derived class it
    // is built after the world and released before it.
    EntProxyTest() : m_files(GetParam() ? std::make_unique<SimKit::ModelFiles>() : nullptr) {}
    std::unique_ptr<SimKit::ModelFiles> m_files;
};

}  // namespace

TEST_F(EntTest, ANewObjectHasFullHealthAndItsVisualHearsOneChange)
{
    // A kind that the factory gives a visual companion.
    SimKit::plainRecord(EntType::Asteroid, "kit_rock", 700.0f);
    Ent* rock = SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3::zero);
    EXPECT_EQ(rock->getCurrentHealth(), 700.0f);
    ASSERT_NE(rock->getEntVis(), nullptr);
    EXPECT_EQ(heard.healthChanges(rock), 1u);
    // The value heard is 600 although full health is 700, so a listener must not take it for the
    // new health.
    EXPECT_EQ(heard.lastHealthChange(rock), 600.0f);

    SimKit::plainRecord(EntType::Weapon, "kit_Weapon", 700.0f);
    Probe* probe = SimKit::file(new Probe, vector3::zero);
    EXPECT_EQ(probe->getCurrentHealth(), 700.0f);
    EXPECT_TRUE(probe->isNewborn());
    EXPECT_TRUE(universe->getNewbornList().has(probe));
    EXPECT_FALSE(probe->isLocalFlagSet(Ent::LF_NotSelectable));

    // The record is shared and read when an object is created: the probe made before this edit
    // stays selectable, while the one made after it gets the flag.
    staticGet(EntType::Weapon, "kit_Weapon", false)->selectionPriority = 0.0f;
    Probe* hidden = SimKit::file(new Probe, vector3::zero);
    EXPECT_TRUE(hidden->isLocalFlagSet(Ent::LF_NotSelectable));

    world.tick();
    EXPECT_FALSE(probe->isNewborn()) << "the next tick's start clears the newborn mark";
    EXPECT_TRUE(universe->getNewbornList().empty());
}

TEST_F(EntTest, FlagSettersSetAndClearTheirBits)
{
    Probe* p = SimKit::file(new Probe, vector3::zero);
    struct Case {
        const char* what;
        // Plain function pointers, which the lambdas in the table can convert to because they
        // capture nothing.
        void (*set)(Ent*, bool);
        uint32_t (*word)(const Ent*);
        uint32_t bit;
    };
    auto det = [](const Ent* e) { return e->getDeterministicFlags(); };
    auto local = [](const Ent* e) { return e->getLocalFlags(); };
    // Each row pairs a setter with the flag word it must change and the bit it owns. Groups count
    // from 1 and take consecutive bits from 0x8, so group 10 owns 0x8 << 9 = 0x1000.
    const Case cases[] = {
        {"dead", [](Ent* e, bool on) { e->setDead(on); }, det, 0x1},
        {"newborn", [](Ent* e, bool on) { e->setNewborn(on); }, det, 0x8},
        {"invincible", [](Ent* e, bool on) { e->setInvincible(on); }, det, 0x20},
        {"NIS", [](Ent* e, bool on) { e->setNISShip(on); }, det, 0x80},
        {"ghost", [](Ent* e, bool on) { e->setGhost(on); }, det, 0x200},
        {"selected", [](Ent* e, bool on) { e->setSelected(on); }, local, 0x1},
        {"selecting", [](Ent* e, bool on) { e->setSelecting(on); }, local, 0x2},
        {"mouse over", [](Ent* e, bool on) { e->setMouseOver(on); }, local, 0x4},
        {"hidden", [](Ent* e, bool on) { e->setHidden(on); }, local, 0x1000000},
        {"group 1", [](Ent* e, bool on) { e->setInGroup(1, on); }, local, 0x8},
        {"group 10", [](Ent* e, bool on) { e->setInGroup(10, on); }, local, 0x8 << 9},
    };
    for (const Case& c : cases) {
        // The bit is masked out of the starting word because it may already be set: this probe has
        // not been ticked and still carries newborn, 0x8. Comparing whole words also catches a
        // setter that disturbs a neighbouring bit.
        const uint32_t before = c.word(p) & ~c.bit;
        c.set(p, true);
        EXPECT_EQ(c.word(p), before | c.bit) << c.what;
        c.set(p, false);
        EXPECT_EQ(c.word(p), before) << c.what;
    }
    // A mask of several bits sets them all at once: 0x30 covers 0x10 and 0x20, so 0x10 reads as
    // set and 0x40 does not.
    p->setScriptFlag(0x30, true);
    EXPECT_TRUE(p->isScriptFlagSet(0x10));
    EXPECT_FALSE(p->isScriptFlagSet(0x40));
    p->setLocalFlag(Ent::LF_Hidden | Ent::LF_Selected, true);
    EXPECT_TRUE(p->isLocalFlagSet(Ent::LF_Selected));
    EXPECT_TRUE(p->isSelected());
}

TEST_P(EntProxyTest, EachKindGetsTheProxiesOfItsCategory)
{
    struct Case {
        EntType type;
        bool avoidance;
        uint32_t avoidCategory, avoidMask;
        bool collision;
        uint32_t category, mask;
        int32_t group;
    };
    // A mask is a sum of categories. The ship's collision mask 0x27 is 1 + 2 + 4 + 0x20: ships,
    // missiles, asteroids or salvage, and nebulae. The missile's 0x49 is ships, subsystems and
    // defence fields. A kind whose proxy is false leaves its numbers at 0, and they are not
    // compared.
    const Case cases[] = {
        {EntType::Ship, true, 1, 5, true, 1, 0x27, 0},
        {EntType::Asteroid, true, 4, 1, true, 4, 1, 0},
        {EntType::Salvage, true, 4, 1, true, 4, 1, 0},
        {EntType::DustCloud, false, 0, 0, true, 0x10, 1, 1},
        {EntType::Missile, false, 0, 0, true, 2, 0x49, 0},
        {EntType::SubSystem, false, 0, 0, true, 8, 2, 0},
        {EntType::Nebula, false, 0, 0, true, 0x20, 1, 1},
        {EntType::DefenseField, false, 0, 0, true, 0x40, 2, 1},
        {EntType::WeaponFire, false, 0, 0, false, 0, 0, 0},
        {EntType::Volume, false, 0, 0, false, 0, 0, 0},
        {EntType::Formation, false, 0, 0, false, 0, 0, 0},
        {EntType::Waypoint, false, 0, 0, false, 0, 0, 0},
        {EntType::Cloud, false, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Ent* ent = SimKit::spawnOfType(c.type, vector3::zero);
        ASSERT_NE(ent, nullptr) << entTypeName(c.type);
        // Shows that the file run really reads files: without this, a silent fall-back to the
        // models built in code would pass everything below.
        if (GetParam() && c.avoidance) {
            EXPECT_NE(ent->getStatic()->model->mesh, nullptr) << entTypeName(c.type) << ": its model came from a file";
        }
        // These pointers are good only until the object is put to sleep further down, where it
        // gives up its proxies. After that each check asks the object again.
        const Collision::Proxy* avoid = ent->getAvoidanceProxy();
        const Collision::Proxy* coll = ent->getCollisionProxy();
        EXPECT_EQ(avoid != nullptr, c.avoidance) << entTypeName(c.type);
        EXPECT_EQ(coll != nullptr, c.collision) << entTypeName(c.type);
        if (avoid != nullptr) {
            EXPECT_EQ(avoid->TypeBits(), c.avoidCategory) << entTypeName(c.type);
            EXPECT_EQ(avoid->CollideWith(), c.avoidMask) << entTypeName(c.type);
        }
        if (coll != nullptr) {
            EXPECT_EQ(coll->TypeBits(), c.category) << entTypeName(c.type);
            EXPECT_EQ(coll->CollideWith(), c.mask) << entTypeName(c.type);
            EXPECT_EQ(coll->Group(), c.group) << entTypeName(c.type);
        }
        // Asleep or in hyperspace an object has no proxies; afterwards it gets fresh ones.
        ent->setSleepingFlag(true);
        EXPECT_EQ(ent->getCollisionProxy(), nullptr);
        EXPECT_EQ(ent->getAvoidanceProxy(), nullptr);
        ent->setSleepingFlag(false);
        EXPECT_EQ(ent->getCollisionProxy() != nullptr, c.collision) << entTypeName(c.type);
        // Raised by hand first, so that entering hyperspace has something to clear.
        ent->setLocalFlag(Ent::LF_HyperspaceFX, true);
        ent->setInHyperspace(true);
        EXPECT_EQ(ent->getCollisionProxy(), nullptr);
        EXPECT_FALSE(ent->isLocalFlagSet(Ent::LF_HyperspaceFX)) << "entering hyperspace stops its effects";
        ent->setInHyperspace(false);
        EXPECT_EQ(ent->getCollisionProxy() != nullptr, c.collision) << entTypeName(c.type);
    }
}

TEST_P(EntProxyTest, AMovingObjectsCollisionBoxReachesBackToItsLastPosition)
{
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(200.0f, 0.0f, 0.0f));
    // Taken while the ship is at x = 0. If it were -15, then after one step of 10 the ship's own
    // box would start at -5 while the proxy's would still start at -15.
    const float lowBefore = ship->getBox().Min.x;
    world.tick(2);  // the first tick of a game runs no physics; the second moves 10 units
    EXPECT_EQ(ship->getPosition().x, 10.0f);
    EXPECT_EQ(ship->getBox().Min.x, lowBefore + 10.0f);
    EXPECT_EQ(ship->getCollisionProxy()->box.Min.x, lowBefore) << "swept back over the step";
    // The sweep only reaches backwards: with motion along +x the front face of the proxy is that
    // of the ship's own box.
    EXPECT_EQ(ship->getCollisionProxy()->box.Max.x, ship->getBox().Max.x);
}

// Objects placed far from the origin, as a level places them: until its first step an object has
// not moved (its body's previous record still holds the origin), so its collision box is its own
// box and reaches nowhere else; after steps it sweeps
// only the last step's motion. Resting objects keep their own boxes for good.
TEST_P(EntProxyTest, APlacedObjectsCollisionBoxCoversWhereItWasPutAndThenOnlyItsLastStep)
{
    struct Case {
        const char* what;
        EntType type;
        vector3 velocity;  // 200 along x moves 10 units a step
    };
    const Case cases[] = {
        {"resting asteroid", EntType::Asteroid, vector3::zero},
        {"resting salvage", EntType::Salvage, vector3::zero},
        {"resting ship", EntType::Ship, vector3::zero},
        {"moving ship", EntType::Ship, vector3(200.0f, 0.0f, 0.0f)},
    };
    std::vector<Ent*> ents;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The four objects share x and y and stand 1000 apart along z, from -4000 to -1000. The
        // mover travels along x, so its sweep never closes a gap between them.
        const vector3 at(6000.0f, 50.0f, -4000.0f + 1000.0f * static_cast<float>(i));
        Ent* ent = cases[i].type == EntType::Ship ? SimKit::spawnShip(0, at, cases[i].velocity)
                                                  : SimKit::spawnOfType(cases[i].type, at);
        ASSERT_NE(ent, nullptr) << cases[i].what;
        ASSERT_NE(ent->getCollisionProxy(), nullptr) << cases[i].what;
        ents.push_back(ent);
    }
    // Asks for the proxy's box anew at each call, since steps change it. The bound of 5000 fails
    // with a clear message if a box stretches from x = 6000 back to the origin. For the moving
    // ship this equality holds only until its first step.
    const auto ownBox = [&](size_t i, const char* when) {
        const Collision::AABB& swept = ents[i]->getCollisionProxy()->box;
        EXPECT_EQ(swept.Min, ents[i]->getBox().Min) << cases[i].what << " " << when;
        EXPECT_EQ(swept.Max, ents[i]->getBox().Max) << cases[i].what << " " << when;
        EXPECT_GT(swept.Min.x, 5000.0f) << cases[i].what << " " << when << ": the box reaches towards the origin";
    };
    for (size_t i = 0; i < ents.size(); ++i) {
        EXPECT_EQ(ents[i]->getLastStepMotion(), vector3::zero) << cases[i].what << ": placed, not stepped";
        ownBox(i, "when placed");
    }
    world.tick();  // no physics on the first tick
    for (size_t i = 0; i < ents.size(); ++i)
        ownBox(i, "after the first tick");
    world.tick(3);  // three steps
    // The bound i + 1 leaves out the last entry, the moving ship, whose box is now swept and is
    // checked separately below.
    for (size_t i = 0; i + 1 < ents.size(); ++i) {
        ownBox(i, "after three steps");
        EXPECT_EQ(ents[i]->getPosition().x, 6000.0f) << cases[i].what;
    }
    Ent* mover = ents.back();
    EXPECT_EQ(mover->getPosition().x, 6030.0f);
    // Three steps took the ship 30 units, from 6000 to 6030, yet the box reaches back 10: each
    // step replaces the earlier sweep and does not add to it.
    EXPECT_EQ(mover->getCollisionProxy()->box.Min.x, mover->getBox().Min.x - 10.0f) << "swept back over one step";
    EXPECT_EQ(mover->getCollisionProxy()->box.Max.x, mover->getBox().Max.x);
    // 1,000 units apart, no two boxes meet: the broad phase pairs nothing.
    std::vector<std::pair<void*, void*>> pairs;
    universe->getCollisionSpan()->DetectCollisions(pairs);
    EXPECT_TRUE(pairs.empty()) << pairs.size() << " pairs";
}

// A ship whose type has no model (its mesh file missing) still has a box where it is, as hits,
// blasts and the broad phase look for it: the cube around its bounding sphere, turned and moved
// with the ship.
TEST_F(EntTest, AShipWithoutAModelIsBoxedByItsBoundingSphereWhereverItGoes)
{
    EntStatic* type = SimKit::kitStaticGet(EntType::Ship, "kit_modelless");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->model, nullptr) << "no mesh file for the type";
    // Set before the ship is created, as the radius is all there is to build its box from when the
    // type has no model.
    type->boundingSphere.Radius = 30.0f;
    SimKit::KitShip* ship = SimKit::file(new SimKit::KitShip("kit_modelless", universe->getPlayer(0)), vector3(500, 0, 0));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getCollisionProxy(), nullptr);
    EXPECT_EQ(ship->getOrientedBox().Center, vector3(500, 0, 0));
    // Extents are half lengths, so a radius of 30 around x = 500 gives a box from 470 to 530.
    EXPECT_EQ(ship->getOrientedBox().Extents, vector3(30, 30, 30));
    EXPECT_EQ(ship->getBox().Min, vector3(470, -30, -30));
    EXPECT_EQ(ship->getBox().Max, vector3(530, 30, 30));
    EXPECT_EQ(ship->getCollisionProxy()->box.Min, vector3(470, -30, -30));
    // Counts the objects that a sphere touches, with every category bit let through. A false
    // result from the query counts as zero.
    const auto found = [](const vector3& centre, float radius) {
        std::vector<Ent*> hit;
        return universe->Query(Collision::Sphere(centre, radius), 0xFFFFFFFFu, hit) ? hit.size() : size_t(0);
    };
    // The sphere's centre lies outside the box, but its near edge at z = 45 - 20 = 25 is inside
    // the box's face at z = 30.
    EXPECT_EQ(found(vector3(500, 0, 45), 20.0f), 1u) << "a blast beside the ship reaches it";
    EXPECT_EQ(found(vector3(0, 0, 0), 20.0f), 0u) << "nothing of it at the origin";

    // Turned an eighth about y and moved: the box turns and goes with it.
    matrix3 turn;
    turn.MakeRotateY(0.7853982f);
    ship->setTransform(vector3(-200, 0, 100), turn);
    ship->changedPosition();
    EXPECT_EQ(ship->getOrientedBox().Center, vector3(-200, 0, 100));
    // The box's axes are the rows of the rotation matrix. They are compared with a tolerance
    // because the body keeps its orientation as a quaternion, and the way there and back rounds.
    for (int row = 0; row < 3; ++row) {
        const vector3 axis = ship->getOrientedBox().Axis(row), expected = turn.GetRow(row);
        EXPECT_NEAR(axis.x, expected.x, 1e-6f) << row;
        EXPECT_NEAR(axis.y, expected.y, 1e-6f) << row;
        EXPECT_NEAR(axis.z, expected.z, 1e-6f) << row;
    }
    // The turned cube's corner reaches 30 x sqrt 2 along x.
    EXPECT_NEAR(ship->getBox().Max.x, -200.0f + 42.426407f, 1e-3f);
    EXPECT_EQ(found(vector3(500, 0, 45), 20.0f), 0u) << "gone from where it was";
    // The turned cube points a corner along z that reaches 100 + 42.43, so a centre at z = 140
    // lies inside it.
    EXPECT_EQ(found(vector3(-200, 0, 140), 12.0f), 1u);
}

// Ships of a type without a model pair in the broad phase only when their boxes (their bounding
// spheres' cubes where they are, radius 30) meet: 5000 apart never, 40 apart at once.
TEST_F(EntTest, ShipsWithoutAModelArePairedOnlyWhenNear)
{
    EntStatic* type = SimKit::kitStaticGet(EntType::Ship, "kit_modelless_pair");
    ASSERT_EQ(type->model, nullptr);
    type->boundingSphere.Radius = 30.0f;
    struct Case {
        const char* what;
        float apart;
        size_t pairs;
    };
    // With half lengths of 30 the near pair covers x from -30 to 30 and from 10 to 70, so the
    // boxes share the stretch from 10 to 30. At 5000 there is a wide gap.
    const Case cases[] = {{"5000 apart", 5000.0f, 0}, {"40 apart", 40.0f, 1}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ships of the first case stay in the world, so each case moves 20000 along z to keep
        // them from pairing with the next two.
        z += 20000.0f;
        Ship* a = SimKit::spawnSquadronShip("kit_modelless_pair", 0, vector3(0, 0, z));
        Ship* b = SimKit::spawnSquadronShip("kit_modelless_pair", 1, vector3(c.apart, 0, z));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(a->getCollisionProxy(), nullptr);
        ASSERT_NE(b->getCollisionProxy(), nullptr);
        std::vector<std::pair<void*, void*>> pairs;
        universe->getCollisionSpan()->DetectCollisions(pairs);
        size_t found = 0;
        // The span hands back untyped pointers that stand for an Ent. The ships are therefore
        // converted to Ent* before comparing, since a Ship* need not have the same address as its
        // base.
        const auto ours = [&](void* data) { return data == static_cast<Ent*>(a) || data == static_cast<Ent*>(b); };
        for (const auto& [first, second] : pairs)
            found += ours(first) && ours(second) ? 1 : 0;
        EXPECT_EQ(found, c.pairs);
        const float health = a->getCurrentHealth();
        world.tick(5);
        // Only the distant pair is required to keep its health; what contact does to the near pair
        // is left open here.
        if (c.pairs == 0) {
            EXPECT_EQ(a->getCurrentHealth(), health) << "nothing touched it";
        }
    }
}

TEST_F(EntTest, InterceptPredictionAgreesWithTheWorkedRule)
{
    struct Case {
        const char* what;
        vector3 shooter, shooterVel;
        float speed;
        vector3 target, targetVel;
        vector3 expected;
    };
    // The relative velocity is the shooter's minus the target's. In the third row that is (40,
    // -30, 0), length 50. The first two rows return the target's own position: at 19 units its
    // speed of 50 does not matter, and at a closing speed of 5 no lead is worked out.
    const Case cases[] = {
        {"closer than 20", {0, 0, 0}, {100, 0, 0}, 0, {19, 0, 0}, {0, 50, 0}, {19, 0, 0}},
        {"relative speed below 10", {0, 0, 0}, {5, 0, 0}, 0, {500, 0, 0}, {0, 0, 0}, {500, 0, 0}},
        // lead = v * dist / rel = (0, 30, 0) * 400 / 50 = (0, 240, 0).
        {"lead by distance over relative speed", {0, 0, 0}, {40, 0, 0}, 0, {400, 0, 0}, {0, 30, 0}, {400, 240, 0}},
        // With a shooter speed: |(400, 240, 0)| = 466.476..., lead = (0, 30, 0) * 466.476 / 100.
        {"lead by the shooter's speed", {0, 0, 0}, {40, 0, 0}, 100, {400, 0, 0}, {0, 30, 0},
         {400, static_cast<float>(30.0 * std::sqrt(400.0 * 400.0 + 240.0 * 240.0) / 100.0), 0}},
        // lead = (0, 5, 0) * 5000 / |(11, -5, 0)| = 2069 long: cut to 1000.
        {"lead capped at 1000", {0, 0, 0}, {11, 0, 0}, 0, {5000, 0, 0}, {0, 5, 0}, {5000, 1000, 0}},
    };
    for (const Case& c : cases) {
        const vector3 got = Ent::predictIntersectionPointWithTarget(c.shooter, c.shooterVel, c.speed, c.target, c.targetVel);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(got.z, c.expected.z, 1e-3) << c.what;
    }
}

TEST_F(EntTest, BodySpacePointsFollowTheOrientationRows)
{
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(10, 0, 0));
    matrix3 turned;  // rows: side = -z, up = y, forward = +x (a quarter turn about y)
    turned.PutVector3InRow(0, vector3(0, 0, -1));
    turned.PutVector3InRow(1, vector3(0, 1, 0));
    turned.PutVector3InRow(2, vector3(1, 0, 0));
    ship->setCoordSys(turned);
    ship->setVelocity(vector3(0, 0, 5));
    ship->setAngularVelocity(vector3(0, 2, 0));
    // The body keeps its orientation as a quaternion: the rows come back within rounding.
    const auto near = [](const vector3& got, const vector3& expected) {
        // A squared length below 1e-10 means that the points lie within 1e-5 of each other.
        return (got - expected).lengthSquared() < 1e-10f;
    };
    // A body point is a weighted sum of the orientation rows added to the position: 3 times the
    // forward row (1, 0, 0) plus (10, 0, 0) gives (13, 0, 0).
    EXPECT_TRUE(near(ship->getPositionOfBSPosition(vector3(0, 0, 3)), vector3(13, 0, 0)));
    EXPECT_TRUE(near(ship->getPositionOfBSPosition(vector3(1, 0, 0)), vector3(10, 0, -1)));
    // v + w x r with r = (3, 0, 0): (0, 2, 0) x (3, 0, 0) = (0, 0, -6).
    EXPECT_TRUE(near(ship->getVelocityOfBSPosition(vector3(0, 0, 3)), vector3(0, 0, -1)));
}

TEST_F(EntTest, DotsAndZoomFollowTheRecordsLimits)
{
    EntStatic* record = SimKit::plainRecord(EntType::Weapon, "kit_Weapon");
    record->meshRenderLimit = 100.0f;
    record->dotRenderLimit = 1000.0f;
    record->pixelSize = 3.0f;
    record->SMFadeDistance = 2000.0f;
    record->SMFadeMinAlpha = 0.2f;
    record->SMPixelSize = 5.0f;
    Probe* p = SimKit::file(new Probe, vector3::zero);
    DotManager* dots = DotManager::i();
    struct Case {
        bool sensors;
        float distance;
        bool result;
        bool queued;
        float alpha, size;
    };
    // A true result goes with no dot. Alpha falls off linearly with distance: 1 - 500/1000 = 0.5
    // in the normal view and 1 - 50/2000 = 0.975 in the sensors view. At 1900 the sum gives 0.05,
    // which is raised to the minimum of 0.2. In the sensors view a dot appears even at 50, inside
    // the mesh limit.
    const Case cases[] = {
        {false, 50, true, false, 0, 0},    {false, 500, false, true, 0.5f, 3},
        {false, 1500, false, false, 0, 0}, {true, 50, false, true, 0.975f, 5},
        {true, 1900, false, true, 0.2f, 5},
    };
    for (const Case& c : cases) {
        SensorsManager::setEnabled(c.sensors);
        p->setDistance(c.distance);
        const uint32_t before = dots->m_count;
        // The alpha of 0.9 and the size of 99 passed in are chosen to be noticed if used: a soft
        // dot takes both from the record and the distance.
        EXPECT_EQ(p->renderSoftDot(vector3(1, 2, 3), vector4(1, 0.5f, 0.25f, 0.9f), 99.0f), c.result) << c.distance;
        EXPECT_EQ(dots->m_count != before, c.queued) << c.distance;
        if (c.queued) {
            EXPECT_FLOAT_EQ(dots->m_lastColour.w, c.alpha) << c.distance;
            EXPECT_EQ(dots->m_lastSize, c.size) << c.distance;
            EXPECT_EQ(dots->m_lastPosition.w, 1.0f);
        }
    }
    SensorsManager::setEnabled(false);
    // A hard dot ignores the record's limits and size. The probe is still at 1900, past the dot
    // limit of 1000, and the dot is queued with the size passed in.
    EXPECT_TRUE(p->renderHardDot(vector3(1, 2, 3), vector4(1, 1, 1, 1), 7.0f));
    EXPECT_EQ(dots->m_lastSize, 7.0f);

    // Zoom: at least radius * factor / sin(0.5 * 1.22 degrees).
    record->minimumZoomFactor = 2.0f;
    float distance = 1.0f;
    // The distance is passed by reference and only ever raised. Half of 1.22 degrees has a sine of
    // about 0.01065, so a factor of 2 asks for roughly 188 radii, while a distance already beyond
    // that stays as it is.
    p->validateZoomDistance(distance);
    const double least = p->getBoundingSphere().Radius * 2.0 / std::sin(0.5 * 1.22 * 3.14159265358979 / 180.0);
    EXPECT_NEAR(distance, least, least * 1e-5);
    float far = 1.0e9f;
    p->validateZoomDistance(far);
    EXPECT_EQ(far, 1.0e9f);
}

TEST_F(EntTest, LeavingTheSimulationEmptiesEveryWatchedSelection)
{
    Probe* p = SimKit::file(new Probe, vector3::zero);
    Selection mine;
    // The constructor takes a word of flags, hence the shift, whereas SetFlag further down takes
    // the flag's index.
    Selection unwatched(1u << SF_Unwatched);
    mine.push_back(p);
    unwatched.push_back(p);
    EXPECT_EQ(p->observerCount(), 4u) << "newborn list, awake list, its kind's list, mine";
    // Detaches the object from the simulation without deleting it, so the test can still question
    // it and has to delete it itself at the end.
    p->RemoveAllSimData();
    EXPECT_EQ(p->observerCount(), 0u);
    EXPECT_TRUE(mine.empty());
    EXPECT_FALSE(universe->getAwakeEnts().has(p));
    EXPECT_TRUE(unwatched.has(p)) << "an unwatched selection is not told";
    unwatched.SetFlag(SF_Ordered);
    // Nobody clears an unwatched selection when its objects leave, so the pointer has to be taken
    // out by hand before the object is deleted.
    unwatched.erase(unwatched.begin());
    delete p;
}

TEST_F(EntTest, TheEntChunkHoldsEighteenMembersInFullAndNineInDeterministicSaves)
{
    SimKit::plainRecord(EntType::Weapon, "kit_Weapon", 250.5f);
    Probe* p = SimKit::file(new Probe, vector3::zero);
    ASSERT_EQ(p->getID(), 0x18u);
    p->setInvincible(true);
    p->setScripting(0xABCD);
    // The values are picked to be recognised in the text: 0x5 and 0x01000003 come out joined as
    // 0100000300000005, and 1.5 as 3FC00000.
    p->setPresentation(0x5, 0x01000003, 42.0f, 1.5f, 3.0f);
    // newborn 0x8 + invincible 0x20
    ASSERT_EQ(p->getDeterministicFlags(), 0x28u);

    // The order matters. The first nine names, up to the avoidance proxy, are written by both
    // kinds of save; the nine from the local flags on belong to the full save only. A new member
    // has to be entered at the place where it is written.
    const char* const fullKeys[] = {"m_entID", "m_entType", "m_entName", "m_deterministicFlags", "m_scriptingFlags",
                                    "m_currentHealth", "m_visibility", "m_collisionProxyBox", "m_avoidanceProxy",
                                    "m_localFlags",
                                    "m_distanceToCamera",
                                    "m_currentDscl", "m_bIsInRenderList", "m_interpolData", "m_bAlwaysInRenderList",
                                    "m_existTime", "m_lastSpeed", "m_entVis"};
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        // Every save in this file has its id map created first, for the same save type that is
        // then passed to save().
        data.createIDMap(type);
        ASSERT_TRUE(p->save(&data, type));
        const std::string text(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
        const std::vector<std::string> lines = Lines(text.substr(text.find("  Ent:\n")));
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[0], "  Ent:");
        EXPECT_EQ(lines[1], "   m_entID:00000018");
        EXPECT_EQ(lines[2], "   m_entType:00000008");
        // The saved name includes its closing zero byte. The explicit length keeps that byte in
        // the expected string: 3 blanks, 10 for the key and colon, 10 for the name and 1 zero make
        // 24.
        EXPECT_EQ(lines[3], std::string("   m_entName:kit_Weapon\0", 24));
        // Each flag chunklet: the member and the one after it, as one 8-byte little-endian value.
        EXPECT_EQ(lines[4], "   m_deterministicFlags:0000ABCD00000028");
        EXPECT_EQ(lines[5], "   m_scriptingFlags:000000080000ABCD");
        // Floats are written as their bit pattern: 250.5 is 437A8000.
        EXPECT_EQ(lines[6], "   m_currentHealth:437A8000");
        std::vector<std::string> keys;
        for (const std::string& line : lines) {
            if (line.rfind("   m_", 0) == 0)
                keys.push_back(line.substr(3, line.find(':') - 3));
        }
        // Embedded chunks nest their own members; keep the Ent's own.
        std::vector<std::string> own;
        for (const std::string& key : keys) {
            for (const char* k : fullKeys) {
                // Takes known names only, and each only once, because a nested chunk may use the
                // same name again. The order of first appearance is kept, which lets the loop
                // below check the sequence and not just the set.
                if (key == k && std::find(own.begin(), own.end(), key) == own.end())
                    own.push_back(key);
            }
        }
        const size_t expected = type == SaveType_Full ? 18 : 9;
        ASSERT_EQ(own.size(), expected) << type;
        for (size_t i = 0; i < expected; ++i)
            EXPECT_EQ(own[i], fullKeys[i]) << type;
        if (type == SaveType_Full) {
            EXPECT_NE(text.find("   m_localFlags:0100000300000005\n"), std::string::npos);
            EXPECT_NE(text.find("   m_existTime:3FC00000\n"), std::string::npos);
        } else {
            EXPECT_EQ(text.find("InterpolEntData"), std::string::npos);
            EXPECT_EQ(text.find("EntVis"), std::string::npos);
        }
    }

    // Binary: the flag chunklets are the two members' bytes, in member order.
    SaveGameData binary(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    binary.createIDMap(SaveType_Full);
    ASSERT_TRUE(p->save(&binary, SaveType_Full));
    const std::string bytes(reinterpret_cast<const char*>(binary.getStream()->buffer()), binary.getStream()->length());
    const size_t at = bytes.find("m_deterministicFlags:") + std::strlen("m_deterministicFlags:");
    // The same pair that the text form shows as 0000ABCD00000028 lies here lowest byte first: 28
    // 00 00 00, then CD AB 00 00. The length of 8 is needed because the literal contains zero
    // bytes.
    EXPECT_EQ(bytes.substr(at, 8), std::string("\x28\0\0\0\xCD\xAB\0\0", 8));
}

TEST_F(EntTest, ARestoredObjectTakesBackItsIdHealthAndSharedFlags)
{
    SimKit::plainRecord(EntType::Weapon, "kit_Weapon", 400.0f);
    Probe* p = SimKit::file(new Probe, vector3::zero);
    // Differs from the record's full 400, so a restored object that merely started afresh would be
    // found out.
    p->setCurrentHealth(150.0f);
    p->setScripting(0x77);
    p->setPresentation(0x1, 0x2, 5.0f, 2.0f, 0.0f);
    const uint32_t id = p->getID();
    EntID earlier = p->getEntID();

    // A deterministic save: the members every peer shares.
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.createIDMap(SaveType_Deterministic);
    // Remembered before writing, because the same stream is read back afterwards and the cursor
    // has to return to the start of the chunk.
    const uint32_t chunkAt = data.getStream()->getCursorPos();
    ASSERT_TRUE(p->save(&data, SaveType_Deterministic));
    data.getStream()->setCursorPos(chunkAt);
    delete p;  // the saved object is gone; handles yield nothing
    EXPECT_EQ(earlier.getEntPtr(), nullptr);

    EntID readBefore;
    // A handle read before its object exists. It has to be made before the rebuild for the later
    // check to show that restoring fills in handles already given out.
    readBefore.SetLoadID(id);
    auto restored = std::make_unique<Restored>(&data);
    // The constructor, restore() and postRestore() are run in this order, and the id, health and
    // handles are looked at only after all three.
    ASSERT_TRUE(restored->restore(&data));
    restored->postRestore(&data);
    EXPECT_EQ(restored->getID(), id);
    EXPECT_EQ(readBefore.getEntPtr(), restored.get());
    EXPECT_EQ(restored->getCurrentHealth(), 150.0f);
    EXPECT_EQ(restored->getScriptingFlags(), 0x77u);
    EXPECT_EQ(restored->getEntType(), EntType::Weapon);
    EXPECT_EQ(restored->getEntName(), "kit_Weapon");
    EXPECT_FALSE(restored->isSelected()) << "presentation flags are not shared";
    // The original had 2.0 here, but a deterministic save does not carry the member, so the
    // restored object keeps its starting value.
    EXPECT_EQ(restored->getExistTime(), 0.0f);
    EXPECT_NE(restored->getStatic(), nullptr);
    EXPECT_EQ(heard.postRestores(restored.get()), 1u);
}

TEST_F(EntTest, ATypeWithAMeshDrawsItsInstanceAtTheLevelOfDetailOfItsDistance)
{
    EntStatic* record = SimKit::plainRecord(EntType::Weapon, "kit_Weapon");
    // A drawable mesh without sub-meshes or surfaces.
    struct EmptyMesh : Mesh {
        int numSubMesh() const override { return 0; }
        void getBoundingSphere(float*, vector3*) const override {}
        int getNumPolys() const override { return 0; }
        void setMinLOD(float) override {}
        void setDetailLevel(float) override {}
    };
    // Static, so that it outlives the objects and the record that point to it.
    static EmptyMesh meshStandIn;
    // Must be in place before the probe is made: the live count checked right after its creation
    // shows that the object already has its mesh instance by then.
    record->model->mesh = &meshStandIn;
    record->upLOD = {1000.0f};
    record->downLOD = {800.0f};
    const uint32_t live = MeshInstance::liveCount();
    Probe* p = SimKit::file(new Probe, vector3::zero);
    EXPECT_EQ(MeshInstance::liveCount(), live + 1);
    SimKit::CallRecorder recorder;
    matrix4 transform;
    p->setDistance(1500.0f);
    p->render(transform);
    p->setDistance(900.0f);
    p->render(transform);
    p->setDistance(700.0f);
    p->render(transform);
    // The three draws follow one object through the hysteresis: 1500 lifts it to level 1, 900 lies
    // between 800 and 1000 and keeps it there, 700 drops it to 0. The middle value works only
    // because the object remembers its level from one draw to the next.
    EXPECT_EQ(recorder.idsOf("MeshInstance::render"), (std::vector<uint32_t>{1, 1, 0}));
    delete p;
    EXPECT_EQ(MeshInstance::liveCount(), live) << "released with its object";
    // Unhooks the test's mesh so that the record does not keep pointing to it when the fixture is
    // taken down.
    record->model->mesh = nullptr;
}

// Runs each EntProxyTest twice, with false and then true. The names replace the plain index in
// test reports; gtest requires them to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(ModelSources, EntProxyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ModelFiles" : "InCode"; });
