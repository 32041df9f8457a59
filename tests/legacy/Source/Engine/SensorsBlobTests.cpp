// The legacy sensors view's blobs over the program's own Lancers and rocks, read from legacy/data,
// without a device: clustering (no blob for radius 0, the merge into the blob nearer the origin,
// the overlap, the backward and forward scans, the frustum), itemizing (owners, status bits, the
// largest ship, resource units), the blob file's templates, and the battle sweep: one ping per
// blob the ring passes in each sweep, the battle status event with its ratio, and the mark left
// in the allied attack commands. The blobs' arcs are drawn into a recording renderer table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_sensors_blobs {
namespace {

// A camera placed by its view whose update makes its frustum, as the game camera's does.
class ViewCamera : public CameraOrbitTarget {
public:
    // The eye at (0, 0, z) looking down -z at the origin.
    explicit ViewCamera(float z)
    {
        matrix4 view = matrix4::ident;
        // The view matrix takes world space to eye space, so its translation is the eye's position
        // negated. With z = 30000 the origin lands at -30000 in view space, straight ahead of the
        // camera.
        view.m[14] = -z;
        setUseInputMatrix(true);
        setInputMatrix(view);
        // Called from the constructor, this runs ViewCamera's own override, so the frustum exists
        // before the first clustering asks what the camera sees.
        update();
    }
    void update() override
    {
        // The base update goes first, so that the frustum is made from the state this update
        // leaves and not from the one before it.
        CameraOrbitTarget::update();
        createFrustum(m_frustum);
    }
};

// The radius each object clusters with; objects not listed make no blob.
std::map<const Ent*, float> gRadius;
// Handed to AddObjects as its radius callback. It looks up with find, because operator[] would add
// an entry for each object merely asked about.
float RadiusOf(Ent* ent)
{
    const auto it = gRadius.find(ent);
    return it != gRadius.end() ? it->second : 0.0f;
}

// The selection pings asked for: the objects of each.
std::vector<std::vector<Ent*>> gPings;
// The values sent with the pings, kept in the order they arrive; the battle tests read the ratio
// from here.
std::vector<float> gPingValues;
// The returned id is the number of pings so far: the first ping gets 1, the second 2.
// RecordParameter relies on this to recognise the newest ping.
uint32_t RecordPing(const wchar_t*, const void*, const Selection& ents)
{
    gPings.emplace_back(ents.begin(), ents.end());
    return static_cast<uint32_t>(gPings.size());
}
// Keeps a value only if it is parameter 0 of the newest ping, whose id equals the size of gPings
// until another ping is recorded.
void RecordParameter(uint32_t id, int32_t parameter, float value)
{
    if (parameter == 0 && id == gPings.size())
        gPingValues.push_back(value);
}
// The address of gPings serves as an opaque template handle. It need only be non-null and
// recognisable, and the blob file's test compares battlePing with it.
const void* FindTemplate(const char* name) { return std::string(name) == "battle" ? &gPings : nullptr; }

// Listens to the event system and picks out battle status events by their dynamic type; other
// events pass without a trace. The entries copy the fields, so they can be read after the event is
// gone.
struct BattleLog : GameEventSys::Listener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* battle = dynamic_cast<const NDGameEvent_BattleStatus*>(&event))
            events.push_back({event.m_kind, battle->m_value, battle->m_fewerOldThanNew});
    }
    struct Entry {
        int32_t kind;
        float ratio;
        bool fewerOldThanNew;
    };
    std::vector<Entry> events;
};

// Each test runs in a fresh world with the blob settings loaded. The usual path is to place
// objects with ship() and rock(), group them with cluster(), and then step renderPrepare to move
// the sweep. Player 0 is the viewer throughout.
class LegacySensorsBlobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        // These are globals and outlive a fixture, so a previous test's object pointers and pings
        // must go before anything new is recorded.
        gRadius.clear();
        gPings.clear();
        gPingValues.clear();
        // The hooks are set before the startup, so a lookup of the battle ping made while loading
        // already reaches FindTemplate.
        SimHooks::session().findPingTemplate = &FindTemplate;
        SimHooks::session().selectionPing = &RecordPing;
        SimHooks::session().setPingParameter = &RecordParameter;
        ASSERT_TRUE(sensorsBlobsStartup());
        GameEventSys::Instance()->RegisterClient(&m_log);
        // May be null when the type is not found or is not a ShipStatic; the test that uses it
        // asserts on it first.
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
    }
    void TearDown() override
    {
        // The log is a member of this fixture, so the event system must let go of its address
        // before the fixture is destroyed.
        GameEventSys::Instance()->UnregisterClient(&m_log);
        // The blobs point at world objects and at the loaded templates through `look`, so they are
        // emptied before the settings are shut down and the world is destroyed.
        m_blobs.Clear();
        sensorsBlobsShutdown();
        // The session outlives the test, so its hooks are cleared rather than left pointing at the
        // recorders here.
        SimHooks::session().findPingTemplate = nullptr;
        SimHooks::session().selectionPing = nullptr;
        SimHooks::session().setPingParameter = nullptr;
        m_world.reset();
    }

    // One awake Lancer of the player at the point.
    Ship* ship(int32_t owner, const vector3& at, float radius)
    {
        // A squadron of one, so its ship is entry 0 below.
        Squadron* squadron = EntFactory::instance()->createSquadron("blob", "Lancer", owner, 1);
        if (squadron == nullptr)
            return nullptr;
        Ship* s = squadron->m_Ships[0]->getShipPtr();
        s->setPosition(at);
        // A formation has a transform of its own, which setting the ship's position does not go
        // through here; it is brought to where its lead ship now stands.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        // The radius is the clustering radius alone and has nothing to do with the Lancer's real
        // size. The list is what cluster() passes on, in the order the objects were made.
        gRadius[s] = radius;
        m_listed.push_back(s);
        return s;
    }
    // A rock at rest. `radius` is again the clustering radius, not the asteroid's size, and a
    // failed spawn returns null without being listed.
    Ent* rock(const vector3& at, float radius)
    {
        Asteroid* a = SpawnAsteroid("Rock", at, vector3::zero, matrix3::ident, vector3::zero, 100, false);
        if (a != nullptr) {
            gRadius[a] = radius;
            m_listed.push_back(a);
        }
        return a;
    }
    // Clusters everything made so far, with the overlap.
    void cluster(float protrude = 1.0f)
    {
        // Rebuilds the blobs from m_listed alone, seen by player 0 through m_camera. Objects of an
        // earlier case may still be in the world, but once the list is cleared they take no part.
        Selection all;
        for (Ent* ent : m_listed)
            all.push_back(ent);
        // AddObjects takes an array of lists with its length; here that is one list and a count of
        // 1.
        const Selection* lists[1] = {&all};
        SensorsBlobArray::CreationParams params;
        params.protrude = protrude;
        // Emptied first, so a second call in the same test does not add to the blobs of the first.
        m_blobs.Clear();
        m_blobs.AddObjects(&m_camera, universe->getPlayer(0), &RadiusOf, 1, lists, &params);
    }
    // Makes the two fight: `attacker` fires at `target`'s owner, and is on its attackers' list.
    static void fight(Ship* attacker, Ship* target)
    {
        // Both sides are recorded because they are separate facts: whom the attacker fires at, by
        // player index, and who is attacking the target. The itemizing test sets them one at a
        // time to get the attacking and the under-attack status.
        attacker->attackingPlayer(static_cast<uint32_t>(target->getPlayerOwner()->getPlayerIndex()));
        target->addAttacker(attacker);
    }

    // Must stay declared before m_services, whose initializer uses its path. Members are built in
    // this order and destroyed in reverse, so the folder also outlasts the services.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    // Held by pointer so that it can be made after the services are checked in SetUp and dropped
    // in TearDown while they still exist.
    std::unique_ptr<SimKit::World> m_world;
    // Far enough out to see the objects around the origin, while a point at z = 40000 lies behind
    // the eye.
    ViewCamera m_camera{30000.0f};
    SensorsBlobArray m_blobs;
    // Borrowed pointers in creation order, which decides the order in which objects are itemized.
    std::vector<Ent*> m_listed;
    ShipStatic* m_lancer = nullptr;
    BattleLog m_log;
};

// ---- Clustering --------------------------------------------------------------------------------

TEST_F(LegacySensorsBlobs, ClusteringMergesIntoTheNearerOrLargerBlobAndKeepsOnlyWhatTheCameraSees)
{
    struct Object {
        vector3 at;
        float radius;
    };
    struct Case {
        const char* name;
        std::vector<Object> objects;
        float protrude;
        // The surviving blobs' centres and object counts, nearest the origin first.
        std::vector<vector3> centres;
        std::vector<uint32_t> counts;
        // The farthest any blob extends from the origin: centre distance plus radius. Where the
        // object at 1500 is absorbed by the one at 1000, this is 1000 + 1000 = 2000, since the
        // absorbed object's own 2500 does not count.
        float reach;
    };
    // For equal radii of 1000 with an overlap of 1, centres 500 apart merge and centres 1100 apart
    // do not. With an overlap of 0 even 200 apart is too far, because neither blob fits inside the
    // other.
    const Case cases[] = {
        {"radius 0 and below make none", {{{100, 0, 0}, 0.0f}, {{200, 0, 0}, -5.0f}}, 1.0f, {}, {}, 0.0f},
        {"equal radii in range merge into the one nearer the origin",
         {{{1500, 0, 0}, 1000.0f}, {{1000, 0, 0}, 1000.0f}}, 1.0f, {{1000, 0, 0}}, {2}, 2000.0f},
        {"equal radii out of range stay apart",
         {{{1000, 0, 0}, 1000.0f}, {{2100, 0, 0}, 1000.0f}}, 1.0f, {{1000, 0, 0}, {2100, 0, 0}}, {1, 1}, 3100.0f},
        {"no overlap allowed: an equal blob is never inside",
         {{{1000, 0, 0}, 1000.0f}, {{1200, 0, 0}, 1000.0f}}, 0.0f, {{1000, 0, 0}, {1200, 0, 0}}, {1, 1}, 2200.0f},
        {"a larger farther blob takes in a nearer small one",
         {{{2000, 0, 0}, 100.0f}, {{3000, 0, 0}, 2000.0f}}, 1.0f, {{3000, 0, 0}}, {2}, 5000.0f},
        {"a nearer large blob takes in a farther small one",
         {{{1000, 0, 0}, 2000.0f}, {{2500, 0, 0}, 100.0f}}, 1.0f, {{1000, 0, 0}}, {2}, 3000.0f},
        {"behind the camera: no blob, but it reaches",
         {{{0, 0, 40000}, 100.0f}, {{500, 0, 0}, 100.0f}}, 1.0f, {{500, 0, 0}}, {1}, 40100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_blobs.Clear();
        m_listed.clear();
        gRadius.clear();
        for (const Object& o : c.objects)
            ASSERT_NE(ship(0, o.at, o.radius), nullptr);
        cluster(c.protrude);
        // Asserted and not just expected, because the loop below indexes the blobs by the expected
        // count.
        ASSERT_EQ(m_blobs.size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i) {
            const SensorsBlob& blob = *m_blobs.blobs()[i];
            EXPECT_FLOAT_EQ(blob.position.x, c.centres[i].x);
            EXPECT_FLOAT_EQ(blob.position.z, c.centres[i].z);
            EXPECT_EQ(blob.objects.count(), c.counts[i]);
            // The sort distance is the squared distance from the eye; the saved one from the origin.
            const vector3 d = blob.position - m_camera.getPosition();
            // For a blob at (1000, 0, 0) and the eye at z = 30000 this is 1000² + 30000² =
            // 901,000,000, while originDistance is the plain length, 1000.
            EXPECT_FLOAT_EQ(blob.distance, dot(d, d));
            EXPECT_FLOAT_EQ(blob.originDistance, blob.position.length());
            // SF_Unwatched is a bit number, hence the shift to make a mask of it.
            EXPECT_FALSE(blob.objects.flags() & (1u << SF_Unwatched));
        }
        EXPECT_FLOAT_EQ(m_blobs.getReach(), c.reach);
    }
}

TEST_F(LegacySensorsBlobs, ItemizingCountsOwnersStatusTheLargestShipAndResourceUnits)
{
    ASSERT_NE(m_lancer, nullptr);
    Player* me = universe->getPlayer(0);
    Player* ally = universe->getPlayer(1);
    Player* enemy = universe->getPlayer(2);
    // One bit per player index: 0b11 names players 0 and 1. It is set on both so that the alliance
    // is mutual; player 2 is in neither mask and counts as an enemy.
    me->setAllies(static_cast<uint16_t>((1u << 0) | (1u << 1)));
    ally->setAllies(static_cast<uint16_t>((1u << 0) | (1u << 1)));

    struct Case {
        const char* name;
        bool sharedVision;
        bool attacking;
        bool attacked;
        uint32_t status;
    };
    const Case cases[] = {
        {"quiet", false, false, false, 0u},
        {"shared vision", true, false, false, SensorsBlob::kSharedVision},
        {"attacking", true, true, false, SensorsBlob::kSharedVision | SensorsBlob::kAttacking},
        // Being attacked replaces whatever the ships before it set.
        {"attacked last", true, true, true, SensorsBlob::kUnderAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_blobs.Clear();
        m_listed.clear();
        gRadius.clear();
        // Bit 0 stands for player 0, so 1 shares the ally's vision with the viewer and 0 takes it
        // back from the case before.
        ally->setSharedVisionMask(c.sharedVision ? 1u : 0u);
        // The radius of 3000 easily covers the two ships 100 and 200 away, so all three end up in
        // one blob.
        Ship* own = ship(0, {1000, 0, 0}, 3000.0f);
        Ship* friendly = ship(1, {1100, 0, 0}, 10.0f);
        Ship* other = ship(2, {1200, 0, 0}, 10.0f);
        ASSERT_TRUE(own && friendly && other);
        if (c.attacking)
            friendly->attackingPlayer(2);
        // The attacked ship is the last one listed, so its status lands on top of the bits the
        // first two ships gave.
        if (c.attacked)
            other->addAttacker(friendly);
        cluster();
        ASSERT_EQ(m_blobs.size(), 1u);
        const SensorsBlob& blob = *m_blobs.blobs()[0];
        EXPECT_EQ(blob.shipCount, 3);
        EXPECT_EQ(blob.ownShipCount, 1);
        EXPECT_EQ(blob.alliedShipCount, 1);
        EXPECT_EQ(blob.enemyShipCount, 1);
        EXPECT_EQ(blob.status, c.status);
        EXPECT_EQ(blob.largestShip, nullptr) << "no ship type names blobs";
    }
    (void)enemy;

    // The type's blob-name priority ranks ships; the first of equals stays.
    m_blobs.Clear();
    m_listed.clear();
    gRadius.clear();
    // The priority belongs to the ship type, so both Lancers below have 5 and tie; the one listed
    // first is expected to win.
    m_lancer->blobNamePriority = 5.0f;
    Ship* first = ship(0, {1000, 0, 0}, 3000.0f);
    ship(0, {1100, 0, 0}, 10.0f);
    cluster();
    ASSERT_EQ(m_blobs.size(), 1u);
    EXPECT_EQ(m_blobs.blobs()[0]->largestShip, first);
    // Put back to 0, the value with which a type names no blob, as the cases above rely on.
    m_lancer->blobNamePriority = 0.0f;
}

TEST_F(LegacySensorsBlobs, RocksCountTheirWholeUnitsAndAreSeenOnlyWhenFullyVisible)
{
    struct Case {
        const char* name;
        VisibilityLevel level;
        bool seen;
    };
    const Case cases[] = {{"unseen", VisNone, false}, {"fully visible", VisFull, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_blobs.Clear();
        m_listed.clear();
        gRadius.clear();
        Ent* a = rock({1000, 0, 0}, 2000.0f);
        Ent* b = rock({1300, 0, 0}, 100.0f);
        ASSERT_TRUE(a && b);
        a->getVisibility().setLevel(0, static_cast<uint8_t>(c.level));
        // The second rock stays unseen in both cases. In the second case one fully visible rock is
        // therefore enough to set the seen bit for the whole blob.
        b->getVisibility().setLevel(0, static_cast<uint8_t>(VisNone));
        cluster();
        ASSERT_EQ(m_blobs.size(), 1u);
        const SensorsBlob& blob = *m_blobs.blobs()[0];
        EXPECT_EQ(blob.resourceCount, 2);
        EXPECT_EQ(blob.shipCount, 0);
        const auto* ra = dynamic_cast<const Resource*>(a);
        const auto* rb = dynamic_cast<const Resource*>(b);
        ASSERT_TRUE(ra && rb);
        // Each rock is cut to whole units before adding, so two fractions never make up an extra
        // unit. Both rocks count, whether seen or not.
        EXPECT_EQ(blob.resourceUnits, ra->getResourceValue().Whole() + rb->getResourceValue().Whole());
        // Without this the sum above would also hold for two empty rocks, as 0 == 0.
        EXPECT_GT(blob.resourceUnits, 0);
        EXPECT_EQ((blob.status & SensorsBlob::kResourcesSeen) != 0, c.seen);
    }
    EXPECT_EQ(sensorsRULabel(2000), L"2000 RUs");
}

// Drawn into a recording renderer table: the resource blob's units label (a 2D item shown with
// BVF_RUCount, its graphic's draws recorded) only for rocks the player sees fully, and its equator (line strips) only where the
// blob cuts the world plane.
std::vector<uint32_t> gPrimitives;
// Keeps just the kind of primitive; the equator is recognised by its line strips, so vertices and
// counts are of no interest.
void CapturePrimitive(PrimitiveType primitive, int, const FatVertex*, unsigned int)
{
    gPrimitives.push_back(static_cast<uint32_t>(primitive));
}

TEST_F(LegacySensorsBlobs, TheUnitsLabelNeedsFullySeenRocksAndTheEquatorTheWorldPlane)
{
    struct Case {
        const char* name;
        VisibilityLevel level;
        float height;
        size_t labels;
        bool equator;
    };
    // In the last case the centre is 3000 up with a radius of 2000, so the blob's lowest point is
    // still 1000 above the plane and no equator is drawn. The middle case shows that secondary
    // visibility is not enough for a label.
    const Case cases[] = {{"seen, on the plane", VisFull, 0.0f, 1, true},
                          {"unseen, on the plane", VisSecondary, 0.0f, 0, true},
                          {"seen, above the plane", VisFull, 3000.0f, 1, false}};
    RglKit::ResetAnswers();
    rndTable table = RglKit::MakeTable();
    table.renderPrimitive = &CapturePrimitive;
    // Core::m_gl is global and `table` is local to this test, so the old pointer is kept to be
    // restored before `table` goes out of scope.
    rndTable* saved = Core::m_gl;
    Core::m_gl = &table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_blobs.Clear();
        m_listed.clear();
        gRadius.clear();
        Ent* a = rock({1000, c.height, 0}, 2000.0f);
        ASSERT_NE(a, nullptr);
        a->getVisibility().setLevel(0, static_cast<uint8_t>(c.level));
        cluster();
        ASSERT_EQ(m_blobs.size(), 1u);
        // Both records are emptied just before the drawing, so the counts below belong to this
        // case alone.
        gPrimitives.clear();
        UIGraphicRecorder::draws().clear();
        // Preparing comes before rendering: the blob's look is already chosen when it is checked
        // between the two calls.
        m_blobs.renderPrepare(0.1f, 0.0f, &m_camera);
        EXPECT_EQ(m_blobs.blobs()[0]->look, sensorsBlobSettings().looks[SensorsBlobSettings::Resources]);
        m_blobs.render(1.0f, &m_camera);
        // Labels are the recorded graphic draws that are not 3D; strips are the captured line
        // strips. An equator may take several strips, so only their presence is checked, and the
        // arcs are counted separately.
        size_t labels = 0, strips = 0;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            labels += d.is3D ? 0u : 1u;
        for (uint32_t primitive : gPrimitives)
            strips += primitive == static_cast<uint32_t>(lineStripPrim) ? 1u : 0u;
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(strips > 0, c.equator);
        EXPECT_EQ(m_blobs.equators().arcs().size(), c.equator ? 1u : 0u);
    }
    Core::m_gl = saved;
}

// What the interface answers: the pointer's objects make their blob the mouse-over one, and each
// on-screen blob whose template has a priority becomes a group click target with its flags.
Selection gPointer;
// Returns the address of the global, so a test changes what the pointer is over by refilling
// gPointer.
const Selection* PointerObjects() { return &gPointer; }
struct Target {
    uint32_t objects;
    uint32_t kind;
    uint32_t priority;
    float radius;
};
std::vector<Target> gTargets;
// Copies the selection's size rather than the selection, so nothing here depends on how long the
// caller's objects live.
void RecordTarget(const Selection& selection, float, float, float radius, float, uint32_t kind, uint32_t priority)
{
    gTargets.push_back({selection.count(), kind, priority, radius});
}

TEST_F(LegacySensorsBlobs, ThePointerPicksTheMouseOverBlobAndBlobsBecomeGroupTargets)
{
    Ship* own = ship(0, {-3000, 0, 0}, 800.0f);
    // 100 from its leader with a radius of 50, so it is absorbed into the leader's 800 and has no
    // blob of its own.
    Ship* wing = ship(0, {-2900, 0, 0}, 50.0f);
    Ent* a = rock({3000, 0, 0}, 800.0f);
    ASSERT_TRUE(own && wing && a);
    SensorsBlobHooks hooks;
    hooks.mouseOverSelection = &PointerObjects;
    hooks.addMetaSelTarg = &RecordTarget;
    setSensorsBlobHooks(hooks);
    gPointer.clear();
    gPointer.push_back(wing);
    gTargets.clear();
    cluster();
    ASSERT_EQ(m_blobs.size(), 2u);
    // The mouse-over blob is worked out here from the pointer's objects, so the hooks and gPointer
    // have to be set by now.
    m_blobs.renderPrepare(0.1f, 0.0f, &m_camera);
    ASSERT_NE(m_blobs.getMouseOver(), nullptr);
    EXPECT_TRUE(m_blobs.getMouseOver()->objects.has(own)) << "the wing's blob is its leader's";
    m_blobs.addMetaSelTargs(&m_camera);
    // Default-built hooks replace the recording ones; the targets checked below are already in
    // gTargets.
    setSensorsBlobHooks(SensorsBlobHooks());
    ASSERT_EQ(gTargets.size(), 2u);
    const SensorsBlobSettings& s = sensorsBlobSettings();
    for (const Target& t : gTargets) {
        // The two targets are told apart by size, not by order: the ships' blob holds 2 objects
        // and the rock's holds 1.
        const bool ships = t.objects == 2u;
        const ATITemplateBlob* look = s.looks[ships ? SensorsBlobSettings::Friendlies : SensorsBlobSettings::Resources];
        EXPECT_EQ(t.kind, look->flags);
        EXPECT_EQ(t.priority, static_cast<uint32_t>(look->metaSelPriority));
        EXPECT_GT(t.radius, 0.0f);
    }
    // The display radius: the objects' extent plus the template's border padding.
    for (SensorsBlob* blob : m_blobs.blobs()) {
        // The three output pointers are null because just the returned extent is wanted.
        const float extent = blob->objects.getInterpolatedExtents(nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(blob->displayRadius, extent + blob->look->creation.subBlobRadius);
    }
}

// ---- The blob file -----------------------------------------------------------------------------

TEST_F(LegacySensorsBlobs, TheBlobFileGivesTheKindsTemplatesAndTheObjectiveStandsForEnemies)
{
    const SensorsBlobSettings& s = sensorsBlobSettings();
    for (int kind = 0; kind < SensorsBlobSettings::KindCount; ++kind)
        EXPECT_NE(s.looks[kind], nullptr) << kind;
    // The objective's orange, not the enemies' red.
    const ATITemplateBlob& enemies = *s.looks[SensorsBlobSettings::Enemies];
    EXPECT_FLOAT_EQ(enemies.colourNear.x, 1.0f);
    EXPECT_FLOAT_EQ(enemies.colourNear.y, 0.5f);
    EXPECT_TRUE(enemies.drawEquator);
    EXPECT_FALSE(s.looks[SensorsBlobSettings::Battle]->drawEquator);
    EXPECT_FLOAT_EQ(s.shipParams.protrude, 1.0f);
    EXPECT_FLOAT_EQ(s.resourceParams.protrude, 0.5f);
    EXPECT_FLOAT_EQ(s.looks[SensorsBlobSettings::Battle]->creation.subBlobRadius, 400.0f);
    EXPECT_EQ(s.looks[SensorsBlobSettings::Friendlies]->flags, ATITemplateBlob::kClickable | ATITemplateBlob::kBandboxable);
    EXPECT_FLOAT_EQ(s.nearestBlob, 2.0f);
    EXPECT_FLOAT_EQ(s.farthestBlob, 0.1f);
    EXPECT_FLOAT_EQ(s.battlePingSweepTime, 2.0f);
    // The handle FindTemplate gives for the name "battle", which shows that the ping was looked up
    // through the session hook.
    EXPECT_EQ(s.battlePing, &gPings);
}

// Blob files of the test's own behind "data": which table fills the enemies' slot, and files that
// cannot be read leave no templates and report failure.
TEST(LegacySensorsBlobFiles, TheObjectiveTakesTheEnemiesSlotAndABrokenFileLoadsNothing)
{
    // Red for the enemies and blue for the objective, so the slot's near colour tells which table
    // filled it.
    const std::string enemies = "enemies = { colourNear = { 1, 0, 0, 1 } }\n";
    const std::string objective = "objective = { colourNear = { 0, 0, 1, 1 } }\n";
    struct Case {
        const char* name;
        bool written;
        std::string text;
        bool loads;
        // The enemies' slot's near colour's red and blue; -1: no template.
        float red;
        float blue;
    };
    const Case cases[] = {
        {"enemies alone", true, enemies, true, 1.0f, 0.0f},
        {"objective after enemies", true, enemies + objective, true, 0.0f, 1.0f},
        {"objective before enemies", true, objective + enemies, true, 0.0f, 1.0f},
        {"objective alone", true, objective, true, 0.0f, 1.0f},
        {"a broken script", true, "friendlies = { protrude = \n", false, -1.0f, -1.0f},
        {"no file", false, "", false, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir folder;
        const std::filesystem::path dir = std::filesystem::path(folder.Path()) / "UI" / "SensorsManager";
        std::filesystem::create_directories(dir);
        // In the "no file" case the folder exists but stays empty. Every written file also gets a
        // sweep time of 3, which differs from the 2 seen when loading fails.
        if (c.written)
            std::ofstream(dir / "Blobs.lua") << c.text << "sbBattlePingSweepTime = 3\n";
        // Declared after `folder`, so at the end of each case the alias goes before the folder it
        // points to.
        const LegacyAliasFolder data("data", folder.Path());
        EXPECT_EQ(sensorsBlobsStartup(), c.loads);
        const ATITemplateBlob* look = sensorsBlobSettings().looks[SensorsBlobSettings::Enemies];
        // A negative red marks the cases that fail to load. The broken script carries the line
        // setting 3 as well, yet the sweep time stays at 2.
        if (c.red < 0.0f) {
            EXPECT_EQ(look, nullptr);
            EXPECT_FLOAT_EQ(sensorsBlobSettings().battlePingSweepTime, 2.0f);
        } else {
            ASSERT_NE(look, nullptr);
            EXPECT_FLOAT_EQ(look->colourNear.x, c.red);
            EXPECT_FLOAT_EQ(look->colourNear.z, c.blue);
            EXPECT_FLOAT_EQ(sensorsBlobSettings().battlePingSweepTime, 3.0f);
        }
        // The shutdown is expected to succeed after a failed startup too, and to leave the slot
        // empty in every case.
        EXPECT_TRUE(sensorsBlobsShutdown());
        EXPECT_EQ(sensorsBlobSettings().looks[SensorsBlobSettings::Enemies], nullptr);
    }
}

// ---- The battle sweep --------------------------------------------------------------------------

TEST_F(LegacySensorsBlobs, TheSweepPingsEachFightingBlobOncePerSweep)
{
    // Two fights, 1000 and 3000 from the origin (the enemy attacking in the far one), and a quiet
    // blob between them; the pings are of the enemies.
    Ship* nearOwn = ship(0, {1000, 0, 0}, 500.0f);
    // 100 from its opponent with a radius of 50, so it joins that blob, whose centre stays at
    // 1000. The far fight is built the same way around 3000.
    Ship* nearFoe = ship(2, {1100, 0, 0}, 50.0f);
    Ship* farOwn = ship(0, {-3000, 0, 0}, 500.0f);
    Ship* farFoe = ship(2, {-3100, 0, 0}, 50.0f);
    ASSERT_NE(ship(0, {0, 0, 2000}, 500.0f), nullptr);
    ASSERT_TRUE(nearOwn && nearFoe && farOwn && farFoe);
    fight(nearOwn, nearFoe);
    fight(farFoe, farOwn);
    cluster();
    ASSERT_EQ(m_blobs.size(), 3u);
    // Set by the far fight: 3000 + 500 = 3500.
    const float reach = m_blobs.getReach();
    EXPECT_FLOAT_EQ(reach, 3500.0f);

    // Over two whole sweeps of 2 s in steps of 0.1 s: where the ring stood at each ping.
    std::vector<float> ringAt;
    // 42 steps make 4.2 s, a little over two sweeps. The ring covers 3500 in 2 s, or 1750 a
    // second, so a third ping of the near fight would come only at about 4.57 s.
    for (int step = 0; step < 42; ++step) {
        const size_t before = gPings.size();
        m_blobs.renderPrepare(0.1f, 0.0f, &m_camera);
        float previous = 0.0f, current = 0.0f;
        // Gives the sweep's times before and after this step. The ring's distance is the time's
        // share of the 2 s sweep multiplied by the reach: at 0.6 s it stands at 1050.
        sensorsBattleSweep(previous, current);
        for (size_t i = before; i < gPings.size(); ++i)
            ringAt.push_back(current * reach / 2.0f);
        // Every ping is of one fight's enemy.
        for (size_t i = before; i < gPings.size(); ++i) {
            // One object per ping: the player's own ship in the fight is left out.
            ASSERT_EQ(gPings[i].size(), 1u);
            EXPECT_TRUE(gPings[i][0] == nearFoe || gPings[i][0] == farFoe);
        }
    }
    ASSERT_EQ(gPings.size(), 4u) << "each fight once in each of two sweeps";
    EXPECT_EQ(gPings[0][0], nearFoe);
    EXPECT_EQ(gPings[1][0], farFoe);
    EXPECT_EQ(gPings[2][0], nearFoe);
    EXPECT_EQ(gPings[3][0], farFoe);
    for (size_t i = 0; i < ringAt.size(); ++i) {
        // The pings alternate near and far, so even entries belong to the fight at 1000 and odd
        // ones to the fight at 3000.
        const float saved = i % 2 == 0 ? 1000.0f : 3000.0f;
        EXPECT_GT(ringAt[i], saved) << i;
        // A ping may come at most one step late: 0.1 s of ring travel is 175, with 1 more for
        // rounding. The near fight is passed at 1050, within 1000 to 1176.
        EXPECT_LE(ringAt[i], saved + 0.1f * reach / 2.0f + 1.0f) << i;
    }
}

TEST_F(LegacySensorsBlobs, ABattleReportsItsRatioUnderKind40AndMarksTheAlliedAttackCommands)
{
    Ship* own = ship(0, {1000, 0, 0}, 500.0f);
    Ship* foe = ship(2, {1100, 0, 0}, 50.0f);
    ASSERT_TRUE(own && foe);
    fight(own, foe);
    Selection targets;
    targets.push_back(foe);
    auto* attack = new AttackCommand(own->getSquadron(), targets, Command::CO_Order, false, false, vector3::zero);
    own->getSquadron()->setActiveCommand(attack);
    // Confirms that the squadron's active attack command can be reached from the ship before the
    // mark on it is tested.
    ASSERT_EQ(own->tryToGetCommand(COMMAND_Attack), attack);
    // Ours dealt 30 and lost 10; theirs dealt 10 and lost 30.
    own->shipDidDamage(30.0f);
    foe->shipDidDamage(10.0f);
    own->setCurrentHealth(own->getMaxHealth() - 10.0f);
    foe->setCurrentHealth(foe->getMaxHealth() - 30.0f);
    // Recent health changes are signed, so a loss of 10 reads as -10. The ratio below is built on
    // these signs.
    ASSERT_FLOAT_EQ(own->getRecentHealthChanges(), -10.0f);
    ASSERT_FLOAT_EQ(foe->getRecentHealthChanges(), -30.0f);
    cluster();
    ASSERT_EQ(m_blobs.size(), 1u);

    // A = -30 + 10, B = -10 + 30: the ratio (B - A) |B / A| = 40, in our favour.
    const float kRatio = 40.0f;
    struct Pass {
        const char* name;
        bool fewerOldThanNew;
    };
    // The first report finds the attack command unmarked and marks it: 0 old against 1 new. On the
    // next sweep it is 1 old against 0 new, so the flag turns false.
    const Pass passes[] = {{"first report: one newly marked", true}, {"next sweep: already marked", false}};
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        const size_t before = m_log.events.size();
        // 2.1 s per pass. The reach is 1500, so the ring gets to the fight at 1000 after about
        // 1.33 s of each sweep, which falls once in the first pass and once in the second.
        for (int step = 0; step < 21; ++step)
            m_blobs.renderPrepare(0.1f, 0.0f, &m_camera);
        ASSERT_EQ(m_log.events.size(), before + 1);
        const BattleLog::Entry& e = m_log.events.back();
        EXPECT_EQ(e.kind, 40);
        EXPECT_FLOAT_EQ(e.ratio, kRatio);
        EXPECT_EQ(e.fewerOldThanNew, p.fewerOldThanNew);
        EXPECT_TRUE(attack->m_NDspawnedBattleEvent);
        // back() on an empty vector is undefined, so the test must stop here if no value came.
        ASSERT_FALSE(gPingValues.empty());
        EXPECT_FLOAT_EQ(gPingValues.back(), kRatio);
    }
    // The battle blob drew with the battle template.
    ASSERT_EQ(SensorsBlobArray::battleArray().size(), 1u);
    EXPECT_EQ(SensorsBlobArray::battleArray().blobs()[0]->look,
              sensorsBlobSettings().looks[SensorsBlobSettings::Battle]);
}

TEST_F(LegacySensorsBlobs, ABattleWithoutBothTotalsTakesTheOneThereIsAndPublishesNothing)
{
    struct Case {
        const char* name;
        float ownDealt;
        float foeLost;
        // With one total at zero the other is used as it stands: 20 dealt by us gives A = 0 - 20 =
        // -20, and 15 lost by them gives B = 15 - 0 = 15. With both at zero the ratio is 1.
        float ratio;
    };
    // A is the damage dealt against us minus ours; B what they lost minus what we lost.
    const Case cases[] = {{"nothing dealt", 0.0f, 0.0f, 1.0f},
                          {"only ours dealt", 20.0f, 0.0f, -20.0f},
                          {"only theirs lost", 0.0f, 15.0f, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_blobs.Clear();
        m_listed.clear();
        gRadius.clear();
        // Emptied for each case, so that the single value expected below is this battle's own.
        gPingValues.clear();
        Ship* own = ship(0, {1000, 0, 0}, 500.0f);
        Ship* foe = ship(2, {1100, 0, 0}, 50.0f);
        ASSERT_TRUE(own && foe);
        fight(own, foe);
        if (c.ownDealt != 0.0f)
            own->shipDidDamage(c.ownDealt);
        if (c.foeLost != 0.0f)
            foe->setCurrentHealth(foe->getMaxHealth() - c.foeLost);
        cluster();
        const size_t before = m_log.events.size();
        // A little more than one 2 s sweep, enough for the ring to pass the fight once. The time
        // carried over from earlier cases is at most a few steps and does not bring a second pass.
        for (int step = 0; step < 21; ++step)
            m_blobs.renderPrepare(0.1f, 0.0f, &m_camera);
        EXPECT_EQ(m_log.events.size(), before);
        // The ping and its ratio still go out; it is just the event that is held back.
        ASSERT_EQ(gPingValues.size(), 1u);
        EXPECT_FLOAT_EQ(gPingValues[0], c.ratio);
    }
}

}  // namespace
}  // namespace legacy_sensors_blobs
