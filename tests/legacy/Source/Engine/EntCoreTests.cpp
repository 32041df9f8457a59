// The legacy object core without a session: the damage rule (the largest float against
// invincibility, subsystems, the dead), the flags that take an object out of the broad phase,
// health increases, the script volumes (and a volume type none of them knows), each class's
// post-restore through a save and load of a small world in the legacy container, the mesh objects'
// death, die time, showing and team colours, and the universe's newborn lists and pending deaths.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntUnmoveable.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EntZeroMassBody.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerTeamColour.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// What the hooks of a test object saw, in order.
std::vector<std::string>* gLog = nullptr;
// Counts runs of Body's destructor, for bodies on the stack as well as those the universe deletes.
// SetUp zeroes it, since a global outlives one test and would carry the count into the next.
int gBodiesDeleted = 0;

// The hooks have no fixture to hand, so they write through the global pointer. Outside SetUp to
// TearDown it is null and the line is dropped.
void Note(const std::string& line)
{
    if (gLog != nullptr)
        gLog->push_back(line);
}

// The cast cuts the fraction off towards zero, so -250.0 becomes "change -250" and the expected
// logs can be compared as plain text.
std::string Change(float delta) { return "change " + std::to_string(static_cast<int>(delta)); }

// A rigid-body object of any kind whose hooks are noted.
class Body : public EntRigidBody {
public:
    Body(EntType type, const char* name) : EntRigidBody(type, name, true) {}
    // The load constructor starts as a Ship; the round trip below keeps one Body, of that same
    // kind.
    explicit Body(SaveGameData* data) : EntRigidBody(EntType::Ship, data) {}
    ~Body() override { ++gBodiesDeleted; }
    // The same string is registered in SetUp with the factory that makes a Body from save data, so
    // the two must stay equal. The same holds for Bolt and Hull.
    const char* saveToken() const override { return "LegacyTestBody"; }
    // Notes the delta as passed in, which need not match the clamped health: healing 50 at 990 of
    // 1000 notes 50, not 10.
    void onHealthChange(float delta) override { Note(Change(delta)); }
    void doDeathEffects(const char*) override { Note("effects"); }
    // Notes before passing on, so "dead" stands in the log ahead of whatever the base does. The
    // call to the base must stay: the tests read isDead() and the universe's list of dying ids
    // afterwards.
    void makeDead(ReasonDied reason, uint32_t attacker) override
    {
        Note("dead");
        EntRigidBody::makeDead(reason, attacker);
    }
};

// A zero-mass object (weapon fire's base) that can be saved.
class Bolt : public EntZeroMassBody {
public:
    explicit Bolt(const char* name) : EntZeroMassBody(EntType::WeaponFire, name, true) {}
    explicit Bolt(SaveGameData* data) : EntZeroMassBody(EntType::WeaponFire, data) {}
    const char* saveToken() const override { return "LegacyTestBolt"; }
    // Opens the base's cached frame number to the round trip test, which expects -1 after a load
    // and the universe's frame count once the axes have been read.
    int32_t orientationFrame() const { return cacheFrame; }
};

// A mesh object of any kind whose debris and skeleton are noted.
class Hull : public EntWithMesh {
public:
    Hull(EntType type, Player* owner) : EntWithMesh(type, "Probe", true, owner) {}
    explicit Hull(SaveGameData* data) : EntWithMesh(EntType::Ship, data) {}
    const char* saveToken() const override { return "LegacyTestHull"; }
    // Debris and skeleton are replaced by notes and not passed on to the base, so a death spawns
    // nothing into the world and the log shows when each was asked for.
    void spawnDebris() override { Note("debris"); }
    void spawnSkeleton() override { Note("skeleton"); }
    // A "mesh" note is how the drawing test knows that render() chose the mesh. Neither camera nor
    // proxy is touched, so the test can pass a null camera.
    void customRender(const Camera*, MeshRenderProxy&) override { Note("mesh"); }
};

// A proxy that draws nothing: the mesh object's drawing is followed through its hooks.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// A fixed marker of any kind.
class Marker : public EntUnmoveable {
public:
    Marker(EntType type, const char* name) : EntUnmoveable(type, name, true) {}
};

// Gives each test a fresh universe, fresh static records and an empty log. The engine keeps these
// as globals, so whatever SetUp makes TearDown must take down again, or the next test starts with
// leftovers.
class LegacyEntCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ids come up before the universe and go down after it in TearDown, so the universe is
        // made and deleted while they exist.
        EntID::Initialize();
        universe = SimKit::newUniverse();
        // The records are found by name and kind, and the tests change fields on them through
        // staticGet. Three kinds are enough for the bodies and hulls named "Probe" below.
        for (EntType type : {EntType::Ship, EntType::SubSystem, EntType::Asteroid}) {
            EntStatic* record = EntStatic::Create("Probe", type);
            // Objects start at this health; the damage cases assert it and count down from it, for
            // example 1000 - 250 = 750.
            record->maxhealth = 1000.0f;
            // The radius of 40 comes back in the round trip, both as the bounding sphere's radius
            // and in the box around the ship.
            record->boundingSphere = Collision::Sphere(vector3::zero, 40.0f);
        }
        // Pairs each token with a factory, so that a load can build the test's own classes, which
        // the engine does not know by itself.
        SaveGameObjectRegistry::registerClass("LegacyTestBody", [](SaveGameData* d) -> SaveObject* { return new Body(d); });
        SaveGameObjectRegistry::registerClass("LegacyTestBolt", [](SaveGameData* d) -> SaveObject* { return new Bolt(d); });
        SaveGameObjectRegistry::registerClass("LegacyTestHull", [](SaveGameData* d) -> SaveObject* { return new Hull(d); });
        // The log is a member of the fixture, so the pointer is good just as long as the fixture
        // lives.
        gLog = &m_log;
        gBodiesDeleted = 0;
    }
    void TearDown() override
    {
        // Cleared before the universe is deleted, so hooks that run during the teardown are
        // dropped instead of noted.
        gLog = nullptr;
        delete universe;
        universe = nullptr;
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        // The list is static and would otherwise carry its entries over into the next test.
        SaveGameData::m_saveables.clear();
    }

    std::vector<std::string> m_log;
};

// ---------------------------------------------------------------------------------------------
// Damage.

struct DamageCase {
    // Also becomes the suffix of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    EntType type;
    bool invincible;
    // Lets a case start from an object that is already dead: 1000 here uses up the full health
    // before the noted blow lands.
    float firstBlow;  // dealt before the noted one (0: none)
    float damage;
    // Not clamped at zero for a killing blow: 1000 - 1500 is expected as -500.
    float health;     // afterwards
    bool dead;
    // The order matters, as the whole vector is compared: effects, then dead, then the change in
    // health.
    std::vector<std::string> log;  // from the noted blow
};

// Takes the world from the fixture and the case from GoogleTest, so SetUp and TearDown run once
// for every row of the table.
class LegacyEntDamage : public LegacyEntCore, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(LegacyEntDamage, FollowsTheRule)
{
    const DamageCase& c = GetParam();
    // On the stack, so the body is gone before TearDown deletes the universe it belongs to. A
    // death merely queues its id, and no test here that uses a stack body turns the queue into
    // zombies.
    Body body(c.type, "Probe");
    ASSERT_EQ(body.getCurrentHealth(), 1000.0f);
    // Set before either blow, so a first blow would meet the same rule as the noted one.
    body.setInvincible(c.invincible);
    if (c.firstBlow > 0.0f)
        body.takeDamage(c.firstBlow, nullptr, 0, Ent::RD_Damage);
    // Drops what the first blow noted. With a first blow of 1000 the log would otherwise open with
    // that death, while the case expects nothing but "change -50".
    m_log.clear();
    // The effect name "Boom" and the attacker 3 are passed along but not checked; the case turns
    // on the amount, the kind and the invincible flag.
    body.takeDamage(c.damage, "Boom", 3, Ent::RD_Damage);
    EXPECT_EQ(body.getCurrentHealth(), c.health);
    EXPECT_EQ(body.isDead(), c.dead);
    EXPECT_EQ(m_log, c.log);
    // A death waits for the end of the tick by the object's id, once.
    EXPECT_EQ(universe->getDyingIDs().size(), c.dead ? 1u : 0u);
    if (c.dead) {
        EXPECT_EQ(universe->getDyingIDs()[0].getID(), body.getID());
    }
}

// The first two rows mark the edge of invincibility. FLT_MAX kills and reports -1000, the health
// there was, not the amount dealt; 1.0e38, still below FLT_MAX, does nothing. The subsystem row
// takes exactly its health, 1000 - 1000 = 0, and is neither dead nor reported. In the last row the
// dead ship goes from 0 to -50 with no second "effects" or "dead".
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyEntDamage,
    ::testing::Values(
        DamageCase{"LargestFloatKillsAnInvincibleObject", EntType::Ship, true, 0.0f, FLT_MAX, 0.0f, true,
                   {"effects", "dead", "change -1000"}},
        DamageCase{"HugeButSmallerDamageLeavesAnInvincibleObjectAlone", EntType::Ship, true, 0.0f, 1.0e38f, 1000.0f,
                   false, {}},
        DamageCase{"DamageShortOfDeathReportsTheChange", EntType::Ship, false, 0.0f, 250.0f, 750.0f, false,
                   {"change -250"}},
        DamageCase{"AKillingBlowReportsTheUnclampedHealth", EntType::Ship, false, 0.0f, 1500.0f, -500.0f, true,
                   {"effects", "dead", "change -1500"}},
        DamageCase{"ASubsystemAtZeroStaysAliveAndReportsNothing", EntType::SubSystem, false, 0.0f, 1000.0f, 0.0f,
                   false, {}},
        DamageCase{"TheDeadReportTheUnclampedChangeAndDieNoMore", EntType::Ship, false, 1000.0f, 50.0f, -50.0f, true,
                   {"change -50"}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The mesh objects' death.

struct MeshDeathCase {
    const char* name;
    Ent::ReasonDied reason;
    // Written to the static record, not to the object, so it holds for the whole kind until the
    // records are made anew.
    float dieTime;
    bool sleeping;
    // The countdown that death starts, equal to the die time, or -1 when none was started.
    float timeOfDeath;  // afterwards
    // The opposite of a running countdown: 0 while the object stays for its die time, 1 when it
    // was queued at once.
    size_t dying;       // ids waiting for the end of the tick
};

class LegacyMeshDeath : public LegacyEntCore, public ::testing::WithParamInterface<MeshDeathCase> {};

TEST_P(LegacyMeshDeath, KeepsTheObjectInTheWorldOnlyWhileADieTimeRuns)
{
    const MeshDeathCase& c = GetParam();
    // Set before the ship is made, so the object sees the case's die time from its construction
    // on.
    staticGet(EntType::Ship, "Probe", false)->entDieTime = c.dieTime;
    Hull ship(EntType::Ship, nullptr);
    ship.setSleepingFlag(c.sleeping);
    // Called directly instead of through takeDamage, so the reason reaches the rule exactly as the
    // case gives it. Sleep and scuttling override the die time, as those rows have 2.0 seconds and
    // still queue at once.
    ship.makeDead(c.reason, 0);
    EXPECT_TRUE(ship.isDead());
    EXPECT_EQ(ship.getTimeOfDeath(), c.timeOfDeath);
    EXPECT_EQ(universe->getDyingIDs().size(), c.dying);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyMeshDeath,
    ::testing::Values(MeshDeathCase{"NoReasonWithADieTimeStays", Ent::RD_None, 2.0f, false, 2.0f, 0},
                      MeshDeathCase{"DamageWithADieTimeStays", Ent::RD_Damage, 2.0f, false, 2.0f, 0},
                      MeshDeathCase{"ASleeperGoesAtOnce", Ent::RD_None, 2.0f, true, -1.0f, 1},
                      MeshDeathCase{"AScuttledObjectGoesAtOnce", Ent::RD_Scuttle, 2.0f, false, -1.0f, 1},
                      MeshDeathCase{"WithoutADieTimeItGoesAtOnce", Ent::RD_None, 0.0f, false, -1.0f, 1}),
    [](const ::testing::TestParamInfo<MeshDeathCase>& info) { return std::string(info.param.name); });

TEST_F(LegacyEntCore, ADyingMeshObjectLeavesOnceItsTimeHasRunOut)
{
    staticGet(EntType::Ship, "Probe", false)->entDieTime = 2.0f;
    Hull ship(EntType::Ship, nullptr);
    // More than the 1000 health there is, so the ship dies through the ordinary path of damage and
    // its countdown starts at the die time of 2.0.
    ship.takeDamage(5000.0f, nullptr, 0, Ent::RD_Damage);
    ASSERT_EQ(ship.getTimeOfDeath(), 2.0f);
    // Forgets what the death itself noted, so the log below holds what the countdown spawns.
    m_log.clear();
    // 2.0 - 1.5 leaves 0.5, so the answer is true, meaning still in the world, and nothing is
    // queued yet.
    EXPECT_TRUE(ship.updateTimeOfDeath(1.5f));
    EXPECT_TRUE(universe->getDyingIDs().empty());
    // 0.5 - 0.5 reaches exactly 0, which counts as run out. This one call answers false, spawns
    // both remains and queues the id.
    EXPECT_FALSE(ship.updateTimeOfDeath(0.5f));
    const std::vector<std::string> spawned{"debris", "skeleton"};
    EXPECT_EQ(m_log, spawned);
    ASSERT_EQ(universe->getDyingIDs().size(), 1u);
    EXPECT_EQ(universe->getDyingIDs()[0].getID(), ship.getID());
    // Done: a further tick changes nothing.
    EXPECT_TRUE(ship.updateTimeOfDeath(0.5f));
    EXPECT_EQ(universe->getDyingIDs().size(), 1u);
    EXPECT_EQ(m_log, spawned);
}

// What the event bus carried of each ship-removed event.
struct RemovedListener : GameEventSys::Listener {
    // Every kind is recorded, so a test can show that nothing else was published. The downcast
    // holds just for ShipRemoved, which is why the kind is tested first. The event is copied, as
    // the reference need not outlive the call.
    void OnEvent(const GameEventSys::Event& event) override
    {
        kinds.push_back(event.m_kind);
        if (event.m_kind == GameEventKind::ShipRemoved)
            removed.push_back(static_cast<const GameEvent_ShipRemoved&>(event));
    }
    std::vector<int32_t> kinds;
    std::vector<GameEvent_ShipRemoved> removed;
};

TEST_F(LegacyEntCore, AShipWithAnOwnerIsPublishedAsRemovedWhenItDies)
{
    // The bus is not part of the fixture, so this test starts it and shuts it down itself.
    ASSERT_TRUE(GameEventSys::Initialize());
    RemovedListener listener;
    GameEventSys::Instance()->RegisterClient(&listener);
    Player owner(2, 0);
    // Set before the hulls are made: a hull takes its owner's handle at construction, and the two
    // checks below compare it with that of a hull without an owner.
    owner.m_teamColourHandle = 6;
    Hull ship(EntType::Ship, &owner);
    Hull ownerless(EntType::Ship, nullptr);
    Hull rock(EntType::Asteroid, &owner);
    EXPECT_EQ(ship.getTeamColourHandle(), 6u);
    EXPECT_EQ(ownerless.getTeamColourHandle(), EntWithMesh::kNoTeamColour);
    // Two deaths that must stay silent: a ship with no owner, and an owned object that is not a
    // ship.
    ownerless.makeDead(Ent::RD_Damage, 1);
    rock.makeDead(Ent::RD_Damage, 1);
    EXPECT_TRUE(listener.kinds.empty());
    // The killer 4 and the scuttling reason must come out in the event. The second death, with 5
    // and damage, would show up as a second entry or as changed values.
    ship.makeDead(Ent::RD_Scuttle, 4);
    // Once: the dead die no more.
    ship.makeDead(Ent::RD_Damage, 5);
    ASSERT_EQ(listener.removed.size(), 1u);
    // One event in all, and it is the one kept in removed, so this also pins the number that
    // stands for ShipRemoved.
    EXPECT_EQ(listener.kinds, std::vector<int32_t>{9});
    const GameEvent_ShipRemoved& event = listener.removed[0];
    // The event carries pointers to the very owner and ship of this test, not copies of them.
    EXPECT_EQ(event.m_player, &owner);
    EXPECT_EQ(event.m_ship, &ship);
    EXPECT_EQ(event.m_killer, 4);
    EXPECT_EQ(event.m_status, Ent::RD_Scuttle);
    // The listener is a local, so it leaves the bus before the bus is shut down and before it goes
    // out of scope itself.
    GameEventSys::Instance()->UnregisterClient(&listener);
    GameEventSys::Shutdown();
}

// ---------------------------------------------------------------------------------------------
// How a mesh object shows for the camera.

TEST_F(LegacyEntCore, AMeshObjectShowsAsMeshDotOrNothingByFlagsSensorsViewAndDistance)
{
    // Mesh and dot limits are shared by every case; representation and radius change from case to
    // case and are set in the loop.
    EntStatic* type = staticGet(EntType::Ship, "Probe", false);
    type->meshRenderLimit = 1000.0f;
    type->dotRenderLimit = 5000.0f;
    struct Case {
        const char* name;
        uint32_t localFlags;
        bool newborn, sensors, blinkOn, selected;
        // What the sensors view shows for the kind: 1 gives the mesh, while 0 and 3 give a dot
        // here. In the normal view the rows all use 0, and distance decides.
        int32_t representation;
        float radius, distance;
        // 5 is the mesh, as the alpha check below relies on, and 4 a dot. The rows that show
        // nothing have 0 when flags, newborn state or blinking decide, and 3 when the object lies
        // beyond the dots' limit.
        int32_t shows;
        // The mesh fades over the last fifth of its limit: with 1000 the fade starts at 800, and
        // at 900 the alpha is (1000 - 900) / 200 = 0.5. The sensors view ignores this, so its mesh
        // at 9000 is still at 1.0.
        float alpha;  // for the mesh
    };
    // Blinking hides a selected dot but not a selected mesh. The last row has radius 0 and stays a
    // mesh at 6000, past both limits, with alpha 0; the same distance with radius 40 shows
    // nothing.
    const Case cases[] = {
        {"hidden", Ent::LF_Hidden, false, false, true, false, 0, 40.0f, 10.0f, 0, 0.0f},
        {"out of view", Ent::LF_OutOfView, false, false, true, false, 0, 40.0f, 10.0f, 0, 0.0f},
        {"newborn", 0, true, false, true, false, 0, 40.0f, 10.0f, 0, 0.0f},
        {"sensors: a soft dot", 0, false, true, true, false, 0, 40.0f, 10.0f, 4, 0.0f},
        {"sensors: a hard dot", 0, false, true, true, false, 3, 40.0f, 10.0f, 4, 0.0f},
        {"sensors: the mesh", 0, false, true, true, false, 1, 40.0f, 9000.0f, 5, 1.0f},
        {"sensors: selected, blink off", 0, false, true, false, true, 0, 40.0f, 10.0f, 0, 0.0f},
        {"sensors: selected, blink on", 0, false, true, true, true, 0, 40.0f, 10.0f, 4, 0.0f},
        {"sensors: selected mesh, blink off", 0, false, true, false, true, 1, 40.0f, 10.0f, 5, 1.0f},
        {"near", 0, false, false, true, false, 0, 40.0f, 500.0f, 5, 1.0f},
        {"where the fade starts", 0, false, false, true, false, 0, 40.0f, 800.0f, 5, 1.0f},
        {"half faded", 0, false, false, true, false, 0, 40.0f, 900.0f, 5, 0.5f},
        {"at the mesh's reach", 0, false, false, true, false, 0, 40.0f, 1000.0f, 5, 0.0f},
        {"beyond it, a dot", 0, false, false, true, false, 0, 40.0f, 1500.0f, 4, 0.0f},
        {"beyond the dots", 0, false, false, true, false, 0, 40.0f, 6000.0f, 3, 0.0f},
        {"beyond it without size", 0, false, false, true, false, 0, 0.0f, 6000.0f, 5, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is changed before the ship is made, so construction and the check see the
        // same values.
        type->SMRepresentation = c.representation;
        type->boundingSphere.Radius = c.radius;
        Hull ship(EntType::Ship, nullptr);
        // A new object sits on the newborn list until it is spliced. Skipping the splice is how
        // the newborn case is made.
        if (!c.newborn)
            universe->spliceNewbornList();
        ship.setLocalFlag(c.localFlags, true);
        ship.setSelected(c.selected);
        // The distance is set by hand, so no camera is needed and null can be passed below.
        ship.setDistanceToCamera(c.distance);
        SensorsManager::setEnabled(c.sensors);
        SensorsManager::setBlinkAlpha(c.blinkOn ? 1.0f : 0.0f);
        // Starts at a value no case expects, so a mesh answer that left the alpha unwritten would
        // fail. For other answers it is not looked at.
        float alpha = -1.0f;
        EXPECT_EQ(ship.checkMeshInView(nullptr, &alpha), c.shows);
        if (c.shows == EntWithMesh::MIV_Mesh) {
            EXPECT_FLOAT_EQ(alpha, c.alpha);
        }
    }
    // The sensors state is static and not reset by the fixture, so it is put back for the tests
    // that follow.
    SensorsManager::setEnabled(false);
    SensorsManager::setBlinkAlpha(1.0f);
}

TEST_F(LegacyEntCore, AMeshObjectDrawsItsMeshOrItsHardDotByHowItShows)
{
    EntStatic* type = staticGet(EntType::Ship, "Probe", false);
    type->meshRenderLimit = 1000.0f;
    type->dotRenderLimit = 5000.0f;
    // Must come back as the size of the batched dot, as the colour on the next line must come back
    // as its colour.
    type->pixelSize = 3.0f;
    SensorsManager::DotInfo::miscPixelColour = vector4(0.25f, 0.5f, 0.75f, 1.0f);
    struct Case {
        const char* name;
        bool sensors;
        int32_t representation;
        float distance;
        bool mesh;
        // Dots expected in the batch. Representation 3 is batched; 0 also shows as a dot but
        // leaves the batch empty.
        size_t dots;
    };
    // The sensors view overrides distance both ways: at 100, where the normal view draws a mesh,
    // representation 3 gives a dot and 1 the mesh.
    const Case cases[] = {
        {"near: the mesh", false, 3, 100.0f, true, 0},
        {"far: a hard dot", false, 3, 2000.0f, false, 1},
        {"far: a soft dot is not batched here", false, 0, 2000.0f, false, 0},
        {"beyond the dots: nothing", false, 3, 9000.0f, false, 0},
        {"sensors: a hard dot", true, 3, 100.0f, false, 1},
        {"sensors: the mesh", true, 1, 100.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type->SMRepresentation = c.representation;
        Hull ship(EntType::Ship, nullptr);
        // Without the splice the ship would still be newborn and would show as nothing.
        universe->spliceNewbornList();
        ship.setPosition(vector3(10.0f, 20.0f, 30.0f));
        ship.setDistanceToCamera(c.distance);
        SensorsManager::setEnabled(c.sensors);
        // The dot batch is shared by the whole program. Clearing it here makes the count below
        // belong to this one ship.
        DotManager::i()->clear();
        m_log.clear();
        NoProxy proxy;
        ship.render(nullptr, proxy);
        EXPECT_EQ(m_log, c.mesh ? std::vector<std::string>{"mesh"} : std::vector<std::string>{});
        // Fatal on failure, because the lines below index into the batch.
        ASSERT_EQ(DotManager::i()->batched().size(), c.dots);
        if (c.dots == 1) {
            const DotManager::Point dot = DotManager::i()->batched()[0];
            EXPECT_EQ(dot.position, vector3(10.0f, 20.0f, 30.0f));
            EXPECT_EQ(dot.colour, vector4(0.25f, 0.5f, 0.75f, 1.0f));
            EXPECT_EQ(dot.size, 3.0f);
            // Pins the blend pair that travels with each point, so a change of how hard dots blend
            // shows up here.
            EXPECT_EQ(dot.blendSource, 772u);
            EXPECT_EQ(dot.blendDestination, 773u);
        }
    }
    // Asked directly: the mesh representation answers false, the others true.
    for (int32_t representation : {0, 1, 2, 3}) {
        type->SMRepresentation = representation;
        Hull ship(EntType::Ship, nullptr);
        EXPECT_EQ(ship.renderDot(nullptr, vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f), representation != 1) << representation;
    }
    SensorsManager::setEnabled(false);
    // Leaves no points behind in the shared batch for a later test.
    DotManager::i()->clear();
}

// A precise limit, when set, beats everything else, even a level of detail. Without one, the
// levels of detail count only if greeblesOff is set and there is at least one; otherwise fixed
// distances apply.
TEST_F(LegacyEntCore, PickingAnswersWithinTheBandsOfThePreciseLimitOrTheLevelsOfDetail)
{
    struct Case {
        const char* name;
        float limit;
        int32_t greeblesOff;
        std::vector<float> upLOD;
        // The first two are the ends of the band returned by preciseSelectionBand; the third is
        // answered separately by boxSelectionReach and need not equal either the near or the far
        // end in the same way for each case.
        float nearDistance, farDistance, boxReach;
    };
    // With a limit of 300 the far end is 8 * 300 = 2400 but the box reach stays 300. One level of
    // detail gives a band from 0 to that level. With three, the band runs from the first to the
    // second, 2000 to 5000, the reach is the first, and 9000 plays no part.
    const Case cases[] = {
        {"a precise limit", 300.0f, 1, {2000.0f}, 300.0f, 2400.0f, 300.0f},
        {"greebles on", 0.0f, 0, {2000.0f}, 1000.0f, 8000.0f, 8000.0f},
        {"no levels of detail", 0.0f, 1, {}, 1000.0f, 8000.0f, 8000.0f},
        {"one level of detail", 0.0f, 1, {2000.0f}, 0.0f, 2000.0f, 2000.0f},
        {"three levels of detail", 0.0f, 1, {2000.0f, 5000.0f, 9000.0f}, 2000.0f, 5000.0f, 2000.0f},
    };
    EntStatic* type = staticGet(EntType::Ship, "Probe", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are written on every pass, since the record is shared and would
        // otherwise keep the last case's values.
        type->preciseSelectionLimit = c.limit;
        type->greeblesOff = c.greeblesOff;
        type->upLOD = c.upLOD;
        const EntWithMesh::PickBand band = EntWithMesh::preciseSelectionBand(*type);
        EXPECT_EQ(band.triangleLimit, c.nearDistance);
        EXPECT_EQ(band.boxLimit, c.farDistance);
        EXPECT_EQ(EntWithMesh::boxSelectionReach(*type), c.boxReach);
    }
}

TEST_F(LegacyEntCore, OriginalTeamColoursDrawAnObjectInItsOwnColourAndOneBeyondTheRegistryInTheFirst)
{
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    // Added in this order, the reds get the handles 0, 1 and 2, which the cases below refer to.
    for (float red : {0.1f, 0.2f, 0.3f}) {
        TeamColour colour;
        colour.setTeamColours(vector4(red, 0.0f, 0.0f, 1.0f), colour.getTeamStripeColour());
        registry.AddTeamColour(colour);
    }
    struct Case {
        const char* name;
        bool original;
        // The owner's handle when the ship is made, and its handle when the colour is asked for.
        // They differ so that the result tells which one was used.
        uint32_t madeWith, ownerNow;
        float red;
        uint32_t handleAfter;
    };
    // With original colours, handle 1 gives red 0.2 though the owner is at 2 by now. Handle 7 is
    // past the three registered, so the first colour is used and the ship's own handle becomes 0.
    // With the owner's colour, handle 9 gives a red of 1.0, which is none of the registered ones,
    // and the ship's handle stays 1.
    const Case cases[] = {
        {"own colour", true, 1, 2, 0.2f, 1},
        {"own colour beyond the registry", true, 7, 2, 0.1f, 0},
        {"own colour none", true, TeamColourRegistry::INVALID_HANDLE, 2, 0.1f, 0},
        {"the owner's colour", false, 1, 2, 0.3f, 1},
        {"the owner's colour beyond the registry", false, 1, 9, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player owner(0, 0);
        // Changed after the ship is made, two lines down, so the ship keeps the first handle as
        // its own while the owner moves on.
        owner.m_teamColourHandle = c.madeWith;
        Hull ship(EntType::Ship, &owner);
        owner.m_teamColourHandle = c.ownerNow;
        EntWithMesh::UseOriginalTeamColour(c.original);
        EXPECT_FLOAT_EQ(ship.getTeamColour().getTeamBaseColour().x, c.red);
        EXPECT_EQ(ship.getTeamColourHandle(), c.handleAfter);
    }
    // The choice is a static switch, so it is turned off again for the tests that follow.
    EntWithMesh::UseOriginalTeamColour(false);
    TeamColourRegistry::Shutdown();
}

// The registry, while it exists, takes the colours of a player that has none (as a loaded game
// hands them over); once it is gone a player's handle stays invalid.
TEST_F(LegacyEntCore, TheRegistryRegistersAPlayersColoursWhileItExists)
{
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    // Takes handle 0, so the player's colour must get 1 and cannot be mistaken for a zero default.
    registry.AddTeamColour(TeamColour());
    Player player(0, 0);
    ASSERT_EQ(player.m_teamColourHandle, TeamColourRegistry::INVALID_HANDLE);
    // Registers the player's colours and answers the new handle; the repeat below answers the same
    // handle and leaves the count at 2.
    EXPECT_EQ(PlayerTeamColour::give(player), 1u);
    EXPECT_EQ(registry.count(), 2u);
    EXPECT_EQ(PlayerTeamColour::give(player), 1u) << "a player with a colour is not registered again";
    EXPECT_EQ(registry.count(), 2u);
    TeamColourRegistry::Shutdown();
    // A fresh player, as the first one already holds a handle and would not show what happens
    // without a registry.
    Player later(1, 0);
    EXPECT_EQ(PlayerTeamColour::give(later), TeamColourRegistry::INVALID_HANDLE);
}

// ---------------------------------------------------------------------------------------------
// Flags, proxies and health.

// The proxies a span holds, counted along its x order.
int32_t ProxiesIn(const Collision::Internal::Span* span)
{
    int32_t count = 0;
    for (const Collision::Internal::Span::Proxy* p = span->HeadX(); p != nullptr; p = p->NextX())
        ++count;
    return count;
}

struct FlagCase {
    const char* name;
    // A pointer to the setter, so that both flags run through the same steps.
    void (Ent::*set)(bool);
    uint32_t bit;
};

TEST_F(LegacyEntCore, HyperspaceAndSleepDeleteBothProxiesAndClearingThemMakesThemAgain)
{
    const FlagCase cases[] = {{"hyperspace", &Ent::setInHyperspace, Ent::DF_InHyperspace},
                              {"sleeping", &Ent::setSleepingFlag, Ent::DF_Sleeping}};
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body ship(EntType::Ship, "Probe");
        // Counted with the ship already in, and later compared by difference, so whatever else the
        // universe holds does not matter.
        const int32_t collisionCount = ProxiesIn(universe->getCollisionSpan());
        const int32_t avoidanceCount = ProxiesIn(universe->getAvoidanceSpan());
        ASSERT_NE(ship.getCollisionProxy(), nullptr);
        ASSERT_NE(ship.getAvoidanceProxy(), nullptr);
        (ship.*c.set)(true);
        EXPECT_EQ(ship.getDeterministicFlags() & c.bit, c.bit);
        EXPECT_EQ(ship.getCollisionProxy(), nullptr);
        EXPECT_EQ(ship.getAvoidanceProxy(), nullptr);
        // Exactly one less: the proxy has left the span's list, and the object has not just
        // dropped its pointer to it.
        EXPECT_EQ(ProxiesIn(universe->getCollisionSpan()), collisionCount - 1);
        EXPECT_EQ(ProxiesIn(universe->getAvoidanceSpan()), avoidanceCount - 1);
        (ship.*c.set)(false);
        EXPECT_EQ(ship.getDeterministicFlags() & c.bit, 0u);
        // Checked for presence, not against the earlier pointer, as the proxies are made anew. The
        // counts below show that each was linked in once.
        EXPECT_NE(ship.getCollisionProxy(), nullptr);
        EXPECT_NE(ship.getAvoidanceProxy(), nullptr);
        EXPECT_EQ(ProxiesIn(universe->getCollisionSpan()), collisionCount);
        EXPECT_EQ(ProxiesIn(universe->getAvoidanceSpan()), avoidanceCount);
    }
}

TEST_F(LegacyEntCore, EveryObjectsRenderRecordBlendsItsLastTwoTicksWhenNearAndMovingElseShowsTheNewest)
{
    struct Case {
        const char* what;
        bool moving;
        // Squared, so the limit of 225000000 is a distance of 15000, and it still blends.
        // 226000000 lies just beyond it.
        float distanceSquared;
        float fraction;
        // The object moves from z 0 to z 100, so a fraction of 0.25 gives 25. When no blending
        // happens the newest position, 100, is expected.
        float expectedZ;
    };
    const Case cases[] = {
        {"near and moving, a quarter into the step", true, 100.0f, 0.25f, 25.0f},
        {"at the blending limit", true, 225000000.0f, 0.5f, 50.0f},
        {"beyond the limit", true, 226000000.0f, 0.5f, 100.0f},
        {"not moving", false, 100.0f, 0.5f, 100.0f},
    };
    // The clock and the fraction are static; both are kept here and put back at the end.
    const float total = Interpolator::m_totalTime;
    const float fraction = Interpolator::m_simulationFraction;
    {
        // Before its record has taken a tick, the object's centre is drawn where it stands.
        Body placed(EntType::Ship, "Placed");
        placed.setPosition(vector3(10.0f, 20.0f, 30.0f));
        placed.UpdateBoundingVolumes();
        ASSERT_TRUE(placed.getInterpolData().isBrandNew());
        // Compared exactly, not nearly: a brand new record does no blending at all.
        EXPECT_EQ(placed.getInterpolatedGeometricCenter(), placed.getBoundingSphere().Center);
        EXPECT_EQ(placed.getInterpolatedGeometricCenter().z, 30.0f);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body body(EntType::Ship, "Probe");
        ASSERT_EQ(body.getInterpolData().getParent(), &body);
        body.setPosition(vector3(0.0f, 0.0f, 0.0f));
        // Makes z 0 the older of the two ticks. The move to 100 that follows is then what update()
        // takes as the newer one.
        body.getInterpolData().resetTransform(body.getPosition(), body.getCoordSys());
        body.setPosition(vector3(0.0f, 0.0f, 100.0f));
        body.UpdateBoundingVolumes();
        Interpolator::m_totalTime += 0.1f;
        // Must be set before update(), so that the blended position is worked out with this case's
        // fraction.
        Interpolator::m_simulationFraction = c.fraction;
        body.getInterpolData().update(c.moving, c.distanceSquared);
        EXPECT_FALSE(body.getInterpolData().isBrandNew());
        EXPECT_NEAR(body.getInterpolData().getInterpolPosition().z, c.expectedZ, 1e-3f);
        // The drawn centre (the selection's box, the order feedback, the field's effect) blends
        // alike.
        EXPECT_NEAR(body.getInterpolatedGeometricCenter().z, c.expectedZ, 1e-3f);
        // The object's own transform is untouched by what drawing reads.
        EXPECT_EQ(body.getPosition().z, 100.0f);
    }
    Interpolator::m_totalTime = total;
    Interpolator::m_simulationFraction = fraction;
}

TEST_F(LegacyEntCore, HealthIncreasesOnlyBelowTheMaximumAndIsClamped)
{
    struct Case {
        float start, amount, health;
        std::vector<std::string> log;
    };
    // Clamped at both ends: 990 + 50 stops at 1000 and 500 - 600 at 0, while the noted change is
    // the full amount asked for. At the maximum already, nothing is changed and nothing noted.
    const Case cases[] = {
        {500.0f, 200.0f, 700.0f, {"change 200"}},
        {990.0f, 50.0f, 1000.0f, {"change 50"}},
        {1000.0f, 10.0f, 1000.0f, {}},
        {500.0f, -600.0f, 0.0f, {"change -600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.amount);
        Body ship(EntType::Ship, "Probe");
        // Puts the health in place directly; clearing the log afterwards keeps anything that noted
        // out of the comparison.
        ship.forceCurrentHealthTo(c.start);
        m_log.clear();
        EXPECT_EQ(ship.increaseHealth(c.amount), c.health);
        EXPECT_EQ(ship.getCurrentHealth(), c.health);
        EXPECT_EQ(m_log, c.log);
    }
}

// ---------------------------------------------------------------------------------------------
// Volumes.

TEST_F(LegacyEntCore, VolumesContainAndMeetPointsAndSegmentsByTheirType)
{
    Sphere sphere("ball", vector3(1.0f, 2.0f, 3.0f), 2.0f, false);
    // The corners are given in mixed order, x from 10 to 0 and y from 4 to -4. The position is
    // expected at the smallest corner, so the box must sort them.
    AxisAlignBox box("crate", 10.0f, 0.0f, 4.0f, -4.0f, 1.0f, 2.0f, false);
    QV2_Point point("mark", vector3(5.0f, 5.0f, 5.0f), false);
    EXPECT_EQ(box.getPosition(), vector3(0.0f, -4.0f, 1.0f));
    struct InsideCase {
        const Volume* volume;
        vector3 p;
        bool inside;
    };
    // The surface belongs to the sphere: x = 3 is exactly 2 from the centre at 1, and 3.01 is out.
    // The box's face at x = 10 is outside. The point allows a small tolerance, which takes in an
    // offset of 0.0005 but not one of 0.002.
    const InsideCase inside[] = {
        {&sphere, vector3(1.0f, 2.0f, 3.0f), true},  {&sphere, vector3(3.0f, 2.0f, 3.0f), true},  // on the surface
        {&sphere, vector3(3.01f, 2.0f, 3.0f), false}, {&box, vector3(5.0f, 0.0f, 1.5f), true},
        {&box, vector3(10.0f, 0.0f, 1.5f), false},  // on a face
        {&box, vector3(5.0f, 0.0f, 2.5f), false},     {&point, vector3(5.0005f, 4.9995f, 5.0f), true},
        {&point, vector3(5.002f, 5.0f, 5.0f), false},
    };
    for (const InsideCase& c : inside)
        EXPECT_EQ(c.volume->Inside(c.p), c.inside) << c.volume->getVolName() << " " << c.p.x << "," << c.p.y << "," << c.p.z;

    struct SegmentCase {
        const Volume* volume;
        vector3 a, b;
        bool hit;
        int count;
        vector3 first;
    };
    // The sphere spans x from 1 - 2 = -1 to 1 + 2 = 3, so a segment right through has two hits and
    // reports the nearer one first. The segment into the box ends inside it and has one.
    const SegmentCase segments[] = {
        // Through the sphere along x: enters at x = -1.
        {&sphere, vector3(-9.0f, 2.0f, 3.0f), vector3(9.0f, 2.0f, 3.0f), true, 2, vector3(-1.0f, 2.0f, 3.0f)},
        // From inside: one hit where it starts.
        {&sphere, vector3(1.5f, 2.0f, 3.0f), vector3(9.0f, 2.0f, 3.0f), true, 1, vector3(1.5f, 2.0f, 3.0f)},
        {&sphere, vector3(-9.0f, 9.0f, 3.0f), vector3(9.0f, 9.0f, 3.0f), false, 0, vector3::zero},
        // Into the box through its x = 0 face.
        {&box, vector3(-5.0f, 0.0f, 1.5f), vector3(5.0f, 0.0f, 1.5f), true, 1, vector3(0.0f, 0.0f, 1.5f)},
        {&box, vector3(-5.0f, 9.0f, 1.5f), vector3(5.0f, 9.0f, 1.5f), false, 0, vector3::zero},
        // A point is met only by a segment that starts on it.
        {&point, vector3(5.0f, 5.0f, 5.0f), vector3(9.0f, 9.0f, 9.0f), true, 1, vector3(5.0f, 5.0f, 5.0f)},
        {&point, vector3(0.0f, 0.0f, 0.0f), vector3(9.0f, 9.0f, 9.0f), false, 0, vector3::zero},
    };
    for (const SegmentCase& c : segments) {
        SCOPED_TRACE(c.volume->getVolName() + " from " + std::to_string(c.a.x) + "," + std::to_string(c.a.y));
        // Start values that no hit expects, so a hit that left them unwritten would fail. For a
        // miss just the answer is compared.
        int count = -1;
        vector3 first(7.0f, 7.0f, 7.0f);
        EXPECT_EQ(c.volume->Intersect(c.a, c.b, count, &first), c.hit);
        if (c.hit) {
            EXPECT_EQ(count, c.count);
            EXPECT_NEAR(first.x, c.first.x, 1e-4f);
            EXPECT_NEAR(first.y, c.first.y, 1e-4f);
            EXPECT_NEAR(first.z, c.first.z, 1e-4f);
        }
    }
}

// The output handler is a plain function with no room for a context, so it reaches the test's
// vector through this pointer.
std::vector<std::string>* gReports = nullptr;

// Keeps the first piece of a report, which is where the test looks for the message. With no vector
// set, or an empty report, it does nothing.
void CatchReports(const char** pieces, uint32_t count, uint32_t)
{
    if (gReports != nullptr && count > 0 && pieces[0] != nullptr)
        gReports->push_back(pieces[0]);
}

TEST_F(LegacyEntCore, AVolumeOfNoKnownTypeIsReportedAndContainsAndMeetsNothing)
{
    Sphere sphere("ball", vector3::zero, 5.0f, false);
    struct Case {
        const char* name;
        int32_t type;
    };
    // A type none of the three, and a known type the object's kind does not hold (a damaged save).
    const Case cases[] = {{"unknown", 7}, {"negative", -1}, {"box type on a sphere", QV2_VT_AxisAlignBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the type while the object stays a Sphere. The box type is valid in itself,
        // but must be refused because it does not match the object.
        sphere.m_volumeType = static_cast<QV2_VolumeType>(c.type);
        std::vector<std::string> reports;
        gReports = &reports;
        dbOutputHandlerAdd(&CatchReports);
        {
            QvTest::FatalReportsExpected expected;
            // The counter runs on across cases, so the difference is compared: one report from
            // Inside and one from Intersect.
            const uint32_t before = dbFatalReportCount();
            // The centre of the sphere, which would be inside if the type were intact, as the last
            // line of the test shows.
            EXPECT_FALSE(sphere.Inside(vector3::zero));
            int count = -1;
            vector3 first(7.0f, 7.0f, 7.0f);
            EXPECT_FALSE(sphere.Intersect(vector3(-9.0f, 0.0f, 0.0f), vector3(9.0f, 0.0f, 0.0f), count, &first));
            // The count is written as 0 even then, while the hit point is left as the caller had
            // it.
            EXPECT_EQ(count, 0);
            EXPECT_EQ(first, vector3(7.0f, 7.0f, 7.0f));
            EXPECT_EQ(dbFatalReportCount() - before, 2u);
        }
        dbOutputHandlerRmv(&CatchReports);
        gReports = nullptr;
        // Fatal on failure, because both reports are indexed below. Their text must match what the
        // engine writes letter for letter.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_NE(reports[0].find("Inside: Unkown VolumeType"), std::string::npos) << reports[0];
        EXPECT_NE(reports[1].find("Intersect: Unkown VolumeType"), std::string::npos) << reports[1];
    }
    // With its type back the same object answers again, so the refusals hung on that field and
    // left no lasting mark.
    sphere.m_volumeType = QV2_VT_Sphere;
    EXPECT_TRUE(sphere.Inside(vector3::zero));
}

// ---------------------------------------------------------------------------------------------
// Post-restores through a save and a load.

TEST_F(LegacyEntCore, ASavedWorldComesBackWithItsFieldsAndEachClassesPostRestoreDone)
{
    // The world's player outlives the round trip, which links it back into the saved list as it goes.
    Player owner(1, 0);
    // Set before the hull is made, which takes the handle as its own; the loaded hull must still
    // have 3.
    owner.m_teamColourHandle = 3;
    LegacySaveRoundTrip trip;
    // Objects are loaded in the order they were kept. The list of saved values and the indexes
    // into ents further down rely on it.
    Body* ship = trip.keep(new Body(EntType::Ship, "Probe"));
    ship->setTransform(vector3(100.0f, -20.0f, 5.0f), matrix3::ident);
    ship->setVelocity(vector3(1.0f, 2.0f, 3.0f));
    ship->forceCurrentHealthTo(640.0f);
    ship->setScriptFlag(0x40, true);
    // Saved asleep: the load gives it its proxies back whatever its flags say.
    ship->setSleepingFlag(true);
    // Reading the axes fills the orientation cache before the save, so the -1 after the load is
    // the work of the restore.
    ship->getCoordSys();
    // What the players see of it: a blip for player 1, seen by player 3 through the cloak player 2
    // casts (the fog of war works it out again only on each player's own frame).
    ship->getVisibility().secondarySensorsSpot(1);
    // The detection of 0.8 is above the cloak of 0.75, so player 3 sees through it. Player 2, who
    // casts the cloak, is expected to detect it as well.
    ship->getVisibility().cloakByPlayer(2, 0.75f);
    ship->getVisibility().detectByPlayer(3, 0.8f);
    ship->getVisibility().visualSpot(3);
    Bolt* bolt = trip.keep(new Bolt("Probe"));
    bolt->setPosition(vector3(-3.0f, 4.0f, 0.5f));
    bolt->setVelocity(vector3(250.0f, 0.0f, 0.0f));
    Sphere* sphere = trip.keep(new Sphere("ball", vector3(1.0f, 2.0f, 3.0f), 2.5f, true));
    AxisAlignBox* box = trip.keep(new AxisAlignBox("crate", 0.0f, 10.0f, 0.0f, 8.0f, 0.0f, 6.0f, true));
    QV2_Point* point = trip.keep(new QV2_Point("mark", vector3(5.0f, 6.0f, 7.0f), true));
    // A mesh object dying on its die time.
    staticGet(EntType::Ship, "Probe", false)->entDieTime = 2.0f;
    Hull* hull = trip.keep(new Hull(EntType::Ship, &owner));
    hull->setPosition(vector3(7.0f, 8.0f, 9.0f));
    hull->takeDamage(5000.0f, nullptr, 0, Ent::RD_Damage);
    // Leaves 2.0 - 0.5 = 1.5 of the countdown, so the save catches the hull halfway through dying.
    hull->updateTimeOfDeath(0.5f);

    // Plain copies of the values, as the objects themselves are deleted before the load.
    struct Saved {
        uint32_t id;
        EntType type;
        std::string name;
        uint32_t flags;
        float health;
        vector3 position;
    };
    std::vector<Saved> saved;
    // The order must be that of the keep() calls, since entry i is compared with loaded object i.
    for (Ent* ent : std::vector<Ent*>{ship, bolt, sphere, box, point, hull})
        saved.push_back({ent->getID(), ent->getEntType(), ent->getEntName(), ent->getDeterministicFlags(),
                         ent->getCurrentHealth(), ent->getPosition()});
    const vector3 velocity = ship->getVelocity();
    const vector3 boltVelocity = bolt->getVelocity();

    ASSERT_TRUE(trip.save()) << trip.refusal();
    // The game is left: the ids are free again before the load takes them back.
    trip.dropMade();
    // Fatal on failure: if an id still named an old object, the checks after the load could be met
    // by that one.
    for (const Saved& s : saved)
        ASSERT_EQ(EntID(s.id).getEntPtr(), nullptr);
    // Set before the load to a number that differs from the -1 of an unfilled cache, so the test
    // can tell a reset cache from one filled in this frame.
    universe->m_frameCount = 5;
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();

    std::vector<Ent*> ents;
    // The load may also return objects that are not Ents, so these are filtered out; the order of
    // the rest is kept.
    for (SaveObject* object : loaded) {
        if (Ent* ent = dynamic_cast<Ent*>(object))
            ents.push_back(ent);
    }
    ASSERT_EQ(ents.size(), saved.size());
    for (size_t i = 0; i < ents.size(); ++i) {
        const Saved& s = saved[i];
        Ent* ent = ents[i];
        SCOPED_TRACE(s.name + " " + std::to_string(i));
        EXPECT_EQ(ent->getID(), s.id);
        EXPECT_EQ(ent->getEntType(), s.type);
        EXPECT_EQ(ent->getEntName(), s.name);
        EXPECT_EQ(ent->getDeterministicFlags(), s.flags);
        EXPECT_EQ(ent->getCurrentHealth(), s.health);
        EXPECT_EQ(ent->getPosition(), s.position);
        // Every class's post-restore re-registers the id with the restored object.
        EXPECT_EQ(EntID(s.id).getEntPtr(), ent);
    }
    // The casts check that each factory made the right class, not just an Ent with the right kind.
    auto* ship2 = dynamic_cast<Body*>(ents[0]);
    auto* bolt2 = dynamic_cast<Bolt*>(ents[1]);
    auto* sphere2 = dynamic_cast<Sphere*>(ents[2]);
    auto* box2 = dynamic_cast<AxisAlignBox*>(ents[3]);
    auto* point2 = dynamic_cast<QV2_Point*>(ents[4]);
    auto* hull2 = dynamic_cast<Hull*>(ents[5]);
    ASSERT_TRUE(ship2 && bolt2 && sphere2 && box2 && point2 && hull2);
    // The mesh object keeps dying where it stood, in the colour it was made with.
    EXPECT_TRUE(hull2->isDead());
    EXPECT_EQ(hull2->getTimeOfDeath(), 1.5f);
    EXPECT_EQ(hull2->getTeamColourHandle(), 3u);
    EXPECT_EQ(hull2->getOrientationCacheFrame(), -1);
    // Goes on from the saved 1.5: after 1.0 there is 0.5 left, and the next 0.5 ends it and queues
    // the hull.
    EXPECT_TRUE(hull2->updateTimeOfDeath(1.0f));
    EXPECT_FALSE(hull2->updateTimeOfDeath(0.5f));
    ASSERT_EQ(universe->getDyingIDs().size(), 1u);
    EXPECT_EQ(universe->getDyingIDs()[0].getEntPtr(), hull2);
    EXPECT_TRUE(ship2->isScriptFlagSet(0x40));
    const Visibility& seen = ship2->getVisibility();
    for (int32_t p = 0; p < Visibility::kPlayers; ++p) {
        SCOPED_TRACE(p);
        // Player 1 has the blip, level 1, player 3 the full sight, level 2, and the others
        // nothing.
        EXPECT_EQ(seen.getLevel(p), p == 1 ? 1 : p == 3 ? 2 : 0);
        EXPECT_EQ(seen.isCloakDetected(p), p == 2 || p == 3);
    }
    EXPECT_TRUE(seen.isCloaked());
    // The visibility finds its object by id, so the id must be that of the restored ship.
    EXPECT_EQ(seen.getManagedEntID().getID(), ship2->getID());
    EXPECT_EQ(ship2->getVelocity(), velocity);
    EXPECT_EQ(bolt2->getVelocity(), boltVelocity);
    // The ship was asleep, and has its proxies back, over the box of its static's sphere.
    EXPECT_TRUE(ship2->isSleeping());
    EXPECT_NE(ship2->getCollisionProxy(), nullptr);
    EXPECT_NE(ship2->getAvoidanceProxy(), nullptr);
    EXPECT_EQ(ship2->getBoundingSphere().Radius, 40.0f);
    // The position less the radius on each axis: 100 - 40 = 60, -20 - 40 = -60 and 5 - 40 = -35.
    EXPECT_EQ(ship2->getBox().Min, vector3(60.0f, -60.0f, -35.0f));
    // The cached orientations are due afresh.
    EXPECT_EQ(ship2->getOrientationCacheFrame(), -1);
    EXPECT_EQ(bolt2->orientationFrame(), -1);
    // Reading the axes works out the orientation and stamps it with the universe's frame count, 5
    // as set above.
    ship2->getCoordSys();
    bolt2->getCoordSys();
    EXPECT_EQ(ship2->getOrientationCacheFrame(), 5);
    EXPECT_EQ(bolt2->orientationFrame(), 5);
    // The volumes keep their kinds' extents and still answer by them.
    EXPECT_EQ(sphere2->m_radius, 2.5f);
    EXPECT_EQ(sphere2->getVolName(), "ball");
    EXPECT_EQ(sphere2->getVolumeType(), QV2_VT_Sphere);
    // Exactly on the surface, 3 + 2.5 = 5.5, so this fails if the radius or the centre came back
    // even slightly smaller.
    EXPECT_TRUE(sphere2->Inside(vector3(1.0f, 2.0f, 5.5f)));
    EXPECT_EQ(box2->m_x1, 10.0f);
    EXPECT_EQ(box2->m_z1, 6.0f);
    EXPECT_TRUE(box2->Inside(vector3(5.0f, 4.0f, 3.0f)));
    EXPECT_EQ(point2->getVolumeType(), QV2_VT_Point);
    EXPECT_TRUE(point2->Inside(vector3(5.0f, 6.0f, 7.0f)));
}

// ---------------------------------------------------------------------------------------------
// The universe's newborn and pending-death lists.

TEST_F(LegacyEntCore, WaypointsPebblesAndCloudsAreBornOnTheSecondListAndAnObjectListedTwiceStaysTwice)
{
    // Making a marker puts it on one of the newborn lists by itself, so no call to add it is
    // needed.
    Marker ship(EntType::Ship, "Probe");
    Marker waypoint(EntType::Waypoint, "w");
    Marker pebble(EntType::Pebble, "p");
    Marker cloud(EntType::Cloud, "c");
    Marker volume(EntType::Volume, "v");
    // The pebble is listed already, so this is its second entry, and it is expected last.
    universe->addToNewbornList(&pebble);
    const std::vector<Ent*> first{&ship, &volume};
    const std::vector<Ent*> second{&waypoint, &pebble, &cloud, &pebble};
    EXPECT_EQ(universe->getNewbornList(), first);
    EXPECT_EQ(universe->getNewbornListNonDeterm(), second);
    for (Ent* ent : {static_cast<Ent*>(&ship), static_cast<Ent*>(&pebble)})
        EXPECT_TRUE(ent->isNewborn());
    // Empties both lists and clears the newborn state of everything on them; the pebble's double
    // entry does no harm.
    universe->spliceNewbornList();
    EXPECT_TRUE(universe->getNewbornList().empty());
    EXPECT_TRUE(universe->getNewbornListNonDeterm().empty());
    for (Ent* ent : {static_cast<Ent*>(&ship), static_cast<Ent*>(&waypoint), static_cast<Ent*>(&pebble),
                     static_cast<Ent*>(&cloud), static_cast<Ent*>(&volume)})
        EXPECT_FALSE(ent->isNewborn());
}

TEST_F(LegacyEntCore, AnObjectListedTwiceAsDyingBecomesOneZombieAndIsDeletedOnce)
{
    // Made with new because deleteZombies deletes them; an object on the stack must not get that
    // far.
    auto* ship = new Body(EntType::Ship, "Probe");
    auto* rock = new Body(EntType::Asteroid, "Probe");
    ship->kill();
    // kill() has queued the ship once, so this is its second entry; with the rock that makes
    // three.
    universe->addToZombieList(ship);
    rock->kill();
    ASSERT_EQ(universe->getDyingIDs().size(), 3u);
    // Read beforehand, so the id can be looked up once makeZombies has taken the ship's handle
    // away.
    const uint32_t shipId = ship->getID();
    universe->makeZombies();
    EXPECT_TRUE(universe->getDyingIDs().empty());
    // Two entries from three ids, in the order they were first queued.
    const std::vector<Ent*> zombies{ship, rock};
    EXPECT_EQ(universe->getZombieList(), zombies);
    EXPECT_TRUE(ship->isZombie());
    // A zombie is out of the simulation: no proxies, no body, no handle.
    EXPECT_EQ(ship->getCollisionProxy(), nullptr);
    EXPECT_EQ(ship->getRigidBody(), nullptr);
    EXPECT_EQ(EntID(shipId).getEntPtr(), nullptr);
    universe->deleteZombies();
    // The ship and the rock, once each. A ship deleted twice would already have counted 3.
    EXPECT_EQ(gBodiesDeleted, 2);
    EXPECT_TRUE(universe->getZombieList().empty());
}

TEST_F(LegacyEntCore, AnObjectDeletedBeforeTheEndOfTheTickIsPassedOverByItsId)
{
    auto* doomed = new Body(EntType::Ship, "Probe");
    auto* other = new Body(EntType::Ship, "Probe");
    doomed->kill();
    other->kill();
    // Gone before makeZombies: the pending list holds its id, which now names nothing.
    delete doomed;
    universe->makeZombies();
    const std::vector<Ent*> zombies{other};
    EXPECT_EQ(universe->getZombieList(), zombies);
    universe->deleteZombies();
    EXPECT_EQ(gBodiesDeleted, 2);
}

}  // namespace
