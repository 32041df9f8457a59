// The legacy engine burns and glows without a device, over the recording renderer table: the sprite
// batch's corners and its one free slot, a ship's spark sprites and flare (thrust floor, paths,
// the cap, white for unowned ships, the team colour, the flare's size from the visual stream, the
// spark and flare reach), the burn pass's state, a ship's glow matrices (thrust floor, four half
// colour copies near the eye, one beyond the blur, the flicker only at full thrust), the glow
// pass's state guard and skips, and the cube map from six faces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "tests/legacy/Source/Engine/EngineDrawKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A ship at a place the test sets, heading along the world axes, its joints those of the test's
// tree.
class BurnShip : public EntWithMesh {
public:
    explicit BurnShip(HierarchyStatic* tree) : EntWithMesh(EntType::Ship, "BurnShip", false, nullptr)
    {
        // The hierarchy the base class holds is deleted before the pointer is overwritten, and the
        // new one is built from the fixture's tree, which has to outlive the ship.
        delete m_hierarchy;
        m_hierarchy = new HierarchyDynamic(tree);
        setInRenderList(true);
        setNewborn(false);
    }
    const char* saveToken() const override { return "LegacyBurnShip"; }
    vector3 getPosition() const override { return m_at; }
    matrix3 getCoordSys() const override { return matrix3::ident; }
    void own(Player* player) { m_playerOwner = player; }
    // The value is an addition to the normal scale: 1 doubles the ship, so the burn joint at z -10
    // is expected at z -20.
    void scale(float dscl) { m_currentDscl = dscl; }

    vector3 m_at;
};

using namespace EngineDrawKit;

std::vector<std::vector<uint32_t>>& CapLists()
{
    // Kept outside the fixture because the ensureCaps lambda captures nothing. SetUp clears it,
    // and tests that compare it per case clear it again.
    static std::vector<std::vector<uint32_t>> lists;
    return lists;
}

vector4 Colour(const FatVertex& v) { return vector4(v.values[8], v.values[9], v.values[10], v.values[11]); }

// The centre and size of a drawn sprite (its first and third corners are opposite).
vector3 Centre(const FatVertex* q)
{
    // Halfway between opposite corners in x and y. The depth comes from one corner, since all four
    // of a sprite share the same z.
    return vector3((q[0].values[0] + q[2].values[0]) * 0.5f, (q[0].values[1] + q[2].values[1]) * 0.5f, q[0].values[2]);
}
// Corner 0 is on the right and corner 2 on the left, so the difference is positive: 12 - 8 gives 4
// for the sprite of size 4 in the batch test.
float Size(const FatVertex* q) { return q[0].values[0] - q[2].values[0]; }

constexpr float kEps = 1.0e-4f;

class LegacyBurnsGlows : public EngineWorldTest {
protected:
    LegacyBurnsGlows() : EngineWorldTest("BurnShip") {}
    void SetUp() override
    {
        EngineWorldTest::SetUp();
        // Stores each list in the order given, without its terminator, and switches nothing. This
        // replaces the table's slot, so the tests look for these calls in CapLists() and not in
        // RglKit::Calls().
        gl.ensureCaps = [](const BooleanCap* caps, CapChanges*) {
            std::vector<uint32_t> list;
            for (const BooleanCap* c = caps; *c != kCapListEnd; ++c)
                list.push_back(uint32_t(*c));
            CapLists().push_back(list);
            return true;
        };
        CapLists().clear();
        // The root has to exist first, because the burn joint names it as its parent.
        mTree.createChild("Root", "", HierarchyTransform{});
        HierarchyJoint* burn = mTree.createChild("Burn", "Root", HierarchyTransform{});
        ASSERT_NE(burn, nullptr);
        burn->concatMatrix = matrix4::ident;
        // The matrix is written by hand, with the translation in row 3, and puts the joint 10
        // behind the ship's origin. The depths expected in the tests below start from this -10.
        burn->concatMatrix.PutVector3InRow(3, vector3(0.0f, 0.0f, -10.0f));
        // Made last, because its constructor builds the ship's own hierarchy from the tree as it
        // stands at that moment.
        mShip = std::make_unique<BurnShip>(&mTree);
    }
    void TearDown() override
    {
        // The ship goes first: it holds a trail system that was built with pointers to both the
        // ship and mType.
        mShip.reset();
        mType.reset();
        // These shutdowns also run after tests that never started the manager or that have already
        // shut it down, so they must cope with having nothing to release.
        EngineBurnManager::shutdown();
        EngineGlowManager::shutdown();
        TeamColourRegistry::Shutdown();
        EngineWorldTest::TearDown();
    }

    // `paths` straight paths of two points behind the burn joint (path p along x = p), with
    // `perPath` sparks each of size 4, a flare of size factor 10 at the path's middle.
    EngineBurnInfo& AddBurn(int paths, unsigned perPath, const char* joint = "Burn")
    {
        auto* info = new EngineBurnInfo;
        info->jointName = joint;
        for (int p = 0; p < paths; ++p) {
            auto* path = new EngineBurnPath;
            path->pointCount = 2;
            // Path p runs 20 units straight back from the joint, so a phase of 0.5 lies at z -10
            // relative to it.
            path->points = {vector3(float(p), 0.0f, 0.0f), vector3(float(p), 0.0f, -20.0f)};
            info->paths.push_back(path);
        }
        info->flareSize = 10.0f;
        info->flarePosition = 0.5f;
        info->flareParameter = 0.25f;
        // The flare's size factor is multiplied by a value drawn between these two, so with a
        // factor of 10 the flare is between 10 and 20 across.
        info->flickerMin = 1.0f;
        info->flickerMax = 2.0f;
        EngineBurnManager::setSparks(*info, perPath, 0.0f, 0.0f, 4.0f, 1.0f);
        // This has to follow both setSparks, which fills info->sparks, and the loop above, because
        // spark.path is an index into info->paths. The path turns each spark's phase into its
        // position.
        for (EngineBurnSpark& spark : info->sparks)
            info->paths[size_t(spark.path)]->getPosition(spark.phase, spark.position);
        mType->getBurnStatic()->addBurn(info);
        return *info;
    }
    // A glow mesh on the burn joint at level of detail 0.
    void AddGlow()
    {
        auto* binding = new EngineGlowBinding;
        // Nothing is loaded into the mesh, so the glow tests count the matrices set for it and not
        // the primitives drawn.
        binding->mesh = BasicMesh::create();
        binding->jointName = "Burn";
        mType->getGlowStatic()->m_bindings[0].push_back(binding);
    }
    // The ship's trails running at `thrust`.
    void Thrust(float thrust)
    {
        auto system = std::make_unique<EngineTrailSystem>(mShip.get(), mType.get(), std::vector<const JointAnimStack*>{});
        // State and thrust are set before the update, so that the one step of 0.1 already runs
        // with them.
        system->setTrailState(EngineTrailSystem::TS_On);
        system->setThrustStrength(thrust);
        system->update(0.0f, 0.1f);
        // release() ends the unique_ptr's ownership, and the ship holds the system from then on. A
        // later call replaces it, which lets a test run through several thrusts with one ship.
        mShip->setEngineTrails(system.release());
    }
    Selection Listed()
    {
        Selection list;
        list.push_back(mShip.get());
        return list;
    }
    void Faces(int count)
    {
        // The files are numbered from 1, and each is a white, opaque 4 by 4 image. They have to be
        // written before EngineGlowManager::startup(), which reads them.
        for (int i = 1; i <= count; ++i)
            Write("effect/trails/engineglow_cube" + std::to_string(i) + ".tga", ImageFixtures::SolidTga(4, 4, 255, 255, 255, 255));
    }

    // Members are destroyed in reverse order, so the tree, declared first, outlives the ship whose
    // hierarchy was built from it.
    HierarchyStatic mTree;
    std::unique_ptr<EngineTrailStatic> mType = std::make_unique<EngineTrailStatic>();
    std::unique_ptr<BurnShip> mShip;
};

// Sprites ---------------------------------------------------------------------------------------------

TEST_F(LegacyBurnsGlows, TheSpriteBatchKeepsOneSlotFreeAndLaysItsCornersAroundTheCentre)
{
    struct Case {
        unsigned capacity;
        unsigned added;
        unsigned held;
    };
    // A batch of n slots holds n - 1 sprites and drops the rest without an error: 25 sprites
    // offered to 20 slots leave 19, and a single slot holds none.
    const Case cases[] = {{20, 1, 1}, {20, 19, 19}, {20, 25, 19}, {2, 3, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + " slots, " + std::to_string(c.added) + " added");
        SpriteBatch batch(c.capacity);
        for (unsigned i = 0; i < c.added; ++i)
            batch.batchSprite(vector3(float(i), 0.0f, -5.0f), vector4(1.0f, 0.5f, 0.25f, 0.75f), 2.0f);
        EXPECT_EQ(batch.count(), c.held);
    }
    SpriteBatch batch(20);
    batch.batchSprite(vector3(10.0f, 20.0f, -30.0f), vector4(1.0f, 0.5f, 0.25f, 0.75f), 4.0f);
    // Half the size of 4 on either side of (10, 20) gives x 12 or 8 and y 22 or 18. The order is
    // right top, right bottom, left bottom, left top, which puts corners 0 and 2 opposite each
    // other, as Centre and Size need.
    const float corners[4][4] = {{12, 22, 0, 0}, {12, 18, 1, 0}, {8, 18, 1, 1}, {8, 22, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FatVertex& v = batch.vertices()[i];
        EXPECT_FLOAT_EQ(v.values[0], corners[i][0]);
        EXPECT_FLOAT_EQ(v.values[1], corners[i][1]);
        EXPECT_FLOAT_EQ(v.values[2], -30.0f);
        EXPECT_FLOAT_EQ(v.values[3], 1.0f);
        EXPECT_FLOAT_EQ(v.values[kFatUV], corners[i][2]);
        EXPECT_FLOAT_EQ(v.values[kFatUV + 1], corners[i][3]);
        EXPECT_FLOAT_EQ(v.values[11], 0.75f);
    }
}

// Burns -----------------------------------------------------------------------------------------------

TEST_F(LegacyBurnsGlows, AShipsBurnDrawsItsSparksOncePerPathCappedAndItsFlare)
{
    struct Case {
        const char* name;
        float thrust;
        int paths;
        unsigned perPath;
        float eyeZ;              // the camera on the z axis, looking down -z at the ship at the origin
        size_t sparkDraws;       // quads of format 13, one per path
        unsigned spritesPerDraw;
        size_t flares;           // quads of format 9
        const char* joint = "Burn";
    };
    // Thrusts of 0.0009 and 0.001 lie on either side of the floor, which itself still draws. Two
    // paths of 3 sparks make 6 sparks, and each path draws them all: two draws of 6 sprites. The
    // eye at 100, 1000 and 5000 sees both kinds, the flare alone, and neither.
    const Case cases[] = {
        {"below the thrust floor nothing", 0.0009f, 1, 4, 100.0f, 0, 0, 0},
        {"at the floor sparks and a flare", 0.001f, 1, 4, 100.0f, 1, 4, 1},
        {"every path redraws all sparks", 0.5f, 2, 3, 100.0f, 2, 6, 1},
        {"at most 19 sprites a draw", 1.0f, 1, 25, 100.0f, 1, 19, 1},
        {"beyond the sparks' reach only the flare", 1.0f, 1, 4, 1000.0f, 0, 0, 1},
        {"beyond the flare's reach nothing", 1.0f, 1, 4, 5000.0f, 0, 0, 0},
        {"a joint the mesh lacks nothing", 1.0f, 1, 4, 100.0f, 0, 0, 0, "Nozzle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EngineBurnManager::startup());
        // The old trail system was built on the old mType, so it is taken off the ship before that
        // type is replaced.
        mShip->setEngineTrails(nullptr);
        // A new type starts without burns; with the old one, AddBurn would add to those of the
        // earlier cases and the counts would grow.
        mType = std::make_unique<EngineTrailStatic>();
        AddBurn(c.paths, c.perPath, c.joint);
        Thrust(c.thrust);
        EyeCamera camera(vector3(0.0f, 0.0f, c.eyeZ));
        Draws().clear();
        Selection list = Listed();
        EngineBurnManager::i()->drawAllEngineBurns(&camera, 0.0f, list);
        size_t sparkDraws = 0;
        size_t flares = 0;
        for (const Drawn& d : Draws()) {
            EXPECT_EQ(d.primitive, uint32_t(quadPrim));
            // The vertex format tells the two kinds of quad apart: 13 for sparks, 9 for the flare.
            if (d.format == 13) {
                ++sparkDraws;
                // Four vertices make a sprite, so the capped draw of 19 sprites has 76.
                EXPECT_EQ(d.vertices.size(), size_t(c.spritesPerDraw) * 4);
            } else {
                EXPECT_EQ(d.format, 9u);
                ++flares;
            }
        }
        EXPECT_EQ(sparkDraws, c.sparkDraws);
        EXPECT_EQ(flares, c.flares);
        mShip->setEngineTrails(nullptr);
        EngineBurnManager::shutdown();
    }
}

TEST_F(LegacyBurnsGlows, SparkSpritesSitInViewSpaceFadingAlongTheirPathInTheOwnersColour)
{
    ASSERT_TRUE(EngineBurnManager::startup());
    TeamColourRegistry::Startup();
    // The burns take the trail colour as set: not the base colour, and not the lighter colour a
    // dark trail colour becomes for the trails.
    TeamColour red;
    // The base colour differs from the trail colour in every channel but alpha, so a burn that
    // took the wrong one of the two would show.
    red.setTeamColours(vector4(0.8f, 0.2f, 0.2f, 1.0f), vector4(0.0f, 0.0f, 0.0f, 1.0f));
    red.setTrailColour(vector4(0.2f, 0.7f, 0.3f, 1.0f));
    Player player(0, 0);
    // The registry has to be started before this call; the player carries only the handle it
    // returns.
    player.m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(red);
    TeamColour dark;
    dark.setTeamColours(vector4(0.8f, 0.2f, 0.2f, 1.0f), vector4(0.0f, 0.0f, 0.0f, 1.0f));
    dark.setTrailColour(vector4(0.06f, 0.04f, 0.02f, 1.0f));
    // Without this difference the dark case below could not tell the colour as set from the
    // lightened one.
    ASSERT_GT(dark.getTeamTrailColour().x, 0.06f) << "the trails lighten a dark colour";
    Player darkPlayer(1, 0);
    darkPlayer.m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(dark);
    AddBurn(1, 2);
    Thrust(0.5f);
    // Doubles the ship, so the expected values show which quantities follow its scale: the joint's
    // distance and the sprites' size do, the offset along the path does not.
    mShip->scale(1.0f);
    struct Case {
        const char* name;
        Player* owner;
        vector4 colour;
    };
    const Case cases[] = {{"an unowned ship's sparks are white", nullptr, vector4(1.0f, 1.0f, 1.0f, 1.0f)},
                          {"an owned ship's take its team's trail colour", &player, vector4(0.2f, 0.7f, 0.3f, 1.0f)},
                          {"a dark trail colour as set", &darkPlayer, vector4(0.06f, 0.04f, 0.02f, 1.0f)}};
    EyeCamera camera(vector3(0.0f, 0.0f, 100.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mShip->own(c.owner);
        Draws().clear();
        Selection list = Listed();
        EngineBurnManager::i()->drawAllEngineBurns(&camera, 0.0f, list);
        ASSERT_EQ(Draws().size(), 2u);  // the sparks, then the flare
        const Drawn& sparks = Draws()[0];
        ASSERT_EQ(sparks.vertices.size(), 8u);
        // Two sparks at phases 0 and 0.5 of the path from the joint (z -10, scaled by 2 with the
        // ship's scale) along -z by 20; the view moves everything 100 back.
        const float phases[2] = {0.0f, 0.5f};
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s);
            const FatVertex* q = &sparks.vertices[size_t(s) * 4];
            const vector3 centre = Centre(q);
            EXPECT_NEAR(centre.x, 0.0f, kEps);
            // Phase 0 gives -20 - 0 - 100 = -120, and phase 0.5 gives -20 - 10 - 100 = -130.
            EXPECT_NEAR(centre.z, -20.0f - 20.0f * phases[s] - 100.0f, kEps);
            // Sprites shrink along the path: (4 + 2) x 2 = 12 at phase 0 and (2 + 2) x 2 = 8 at
            // phase 0.5.
            EXPECT_NEAR(Size(q), ((1.0f - phases[s]) * 4.0f + 2.0f) * 2.0f, kEps);
            const vector4 colour = Colour(q[0]);
            EXPECT_NEAR(colour.x, c.colour.x, 1.0e-3f);
            EXPECT_NEAR(colour.y, c.colour.y, 1.0e-3f);
            EXPECT_NEAR(colour.z, c.colour.z, 1.0e-3f);
            // Alpha is the rest of the path times the thrust of 0.5, so 0.5 for the first spark
            // and 0.25 for the second.
            EXPECT_NEAR(colour.w, (1.0f - phases[s]) * 0.5f, kEps);
        }
    }
    // The players are locals of this test while the ship lives until TearDown, so the ship must
    // not keep pointing at one.
    mShip->own(nullptr);
}

TEST_F(LegacyBurnsGlows, TheFlaresSizeDrawsFromTheVisualStreamAndItsAlphaFollowsItsFacing)
{
    ASSERT_TRUE(EngineBurnManager::startup());
    AddBurn(1, 1);
    Thrust(0.8f);
    EyeCamera camera(vector3(0.0f, 0.0f, 100.0f));
    // A copy, so the draw can be foretold without moving the stream that the burn pass will use.
    RandomStream expected = engineTrailStream();
    const float r = randomUnit(expected.hashRandom());
    Colours().clear();
    Selection list = Listed();
    EngineBurnManager::i()->drawAllEngineBurns(&camera, 0.0f, list);
    ASSERT_EQ(Draws().size(), 2u);
    const Drawn& flare = Draws()[1];
    ASSERT_EQ(flare.vertices.size(), 4u);
    // Size factor 10 times a draw between 1 and 2; its centre the middle of the path.
    EXPECT_NEAR(Size(flare.vertices.data()), 10.0f * (r * 1.0f + 1.0f), 1.0e-3f);
    // The joint at -10, half of the 20 long path and the view's 100 add up to -120.
    EXPECT_NEAR(Centre(flare.vertices.data()).z, -10.0f - 10.0f - 100.0f, kEps);
    // The joint faces down +z, the camera looks down -z: facing -1, alpha ((1 - m) + m) x thrust.
    ASSERT_FALSE(Colours().empty());
    // (1 - m) + m is 1 whatever m is, so a flare facing the camera squarely has the thrust itself,
    // 0.8, as its alpha.
    EXPECT_NEAR(Colours().back().w, 0.8f, kEps);
    // One draw taken from the stream.
    RandomStream after = engineTrailStream();
    // The copy made before the pass has moved on by one draw. The next numbers agree only if the
    // pass moved the real stream by one as well, so an extra or a missing draw would show here.
    EXPECT_EQ(after.hashRandom(), expected.hashRandom());
}

TEST_F(LegacyBurnsGlows, TheBurnPassIsAdditiveWithoutDepthWritesAndPutsTheViewBack)
{
    ASSERT_TRUE(EngineBurnManager::startup());
    AddBurn(1, 2);
    Thrust(1.0f);
    EyeCamera camera(vector3(0.0f, 0.0f, 100.0f));
    struct Case {
        const char* name;
        bool enabled;
        bool listed;
        bool hidden;
        bool drawn;
    };
    const Case cases[] = {{"listed", true, true, false, true},
                          {"switched off", false, true, false, false},
                          {"an empty list", true, false, false, false},
                          {"a ship kept from drawing", true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineBurnManager::i()->setEnabled(c.enabled);
        mShip->setLocalFlag(Ent::LF_Hidden, c.hidden);
        RglKit::Calls().clear();
        Draws().clear();
        CapLists().clear();
        Selection list = c.listed ? Listed() : Selection();
        EngineBurnManager::i()->drawAllEngineBurns(&camera, 0.0f, list);
        EXPECT_EQ(!Draws().empty(), c.drawn);
        // Switched off or given an empty list, the pass returns before it touches any state. A
        // hidden ship is different: the list is not empty, so the state is still set and put back
        // around nothing drawn.
        if (!c.enabled || !c.listed) {
            EXPECT_TRUE(RglKit::Calls().empty());
            EXPECT_TRUE(CapLists().empty());
            continue;
        }
        // The lists are compared as sequences, so reordering the caps in the pass fails here even
        // if the set stays the same.
        EXPECT_EQ(CapLists(), (std::vector<std::vector<uint32_t>>{{5, 1, 8, 6}}));
        EXPECT_EQ(RglKit::CallsOf("setMatrixMode"), (std::vector<std::vector<double>>{{256}}));
        EXPECT_EQ(RglKit::CallsOf("setIdentity").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{772}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{769}, {0}}));
        // Depth writes end at 1 here, while the glow pass, over the same kind of table, ends them
        // at 0; the two passes do not leave this setting alike.
        EXPECT_EQ(RglKit::CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
        const std::vector<std::vector<double>> matrices = RglKit::CallsOf("setMatrix");
        ASSERT_EQ(matrices.size(), 1u);
        // The sprites are already in view space, so they are drawn under an identity matrix.
        // Afterwards the camera's view matrix has to be loaded again, or whatever is drawn next
        // would miss it.
        EXPECT_EQ(matrices[0], std::vector<double>(std::begin(camera.getViewMatrix().m), std::end(camera.getViewMatrix().m)));
        EXPECT_EQ(RglKit::CallsOf("restoreCaps").size(), 1u);
    }
    mShip->setLocalFlag(Ent::LF_Hidden, false);
}

// Glows -----------------------------------------------------------------------------------------------

TEST_F(LegacyBurnsGlows, AGlowIsFourHalfColourCopiesNearTheEyeAndOneBeyondTheBlur)
{
    Faces(6);
    ASSERT_TRUE(EngineGlowManager::startup());
    AddGlow();
    // As the expected values below use them: 4 is how far the glow sinks back at no thrust, 1 and
    // 2 bound the flicker and 3 is its speed. The blur ends at a distance of 300 and is full up to
    // 200, where it is 6.
    EngineGlowManager::setGlow(*mType->getGlowStatic(), 4.0f, 1.0f, 2.0f, 3.0f, 300.0f, 200.0f, 6.0f,
                               vector4(0.4f, 0.8f, 1.0f, 0.5f));
    struct Case {
        const char* name;
        float thrust;
        float eyeZ;    // the glow sits at z -10 - 4 x (1 - thrust)
        int copies;    // 0 none
        float blur;
    };
    const float full = 6.0f;
    // At half thrust the glow sits at z -12. An eye at 238 is then 250 away, halfway between 200
    // and 300, which halves the blur to 3; an eye at 400 is 412 away and past it. The thrust of
    // 0.004 would clear the burns' floor of 0.001, so the glows' floor is higher.
    const Case cases[] = {
        {"below the floor none", 0.004f, 100.0f, 0, 0.0f},
        {"nearer than full-on, half thrust: four copies, no flicker", 0.5f, 100.0f, 4, full},
        {"between the distances the blur eases off", 0.5f, 238.0f, 4, (1.0f - 50.0f / 100.0f) * full},
        {"beyond the blur one copy", 0.5f, 400.0f, 1, 0.0f},
        {"full thrust near: four copies, flickering", 0.9f, 100.0f, 4, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Thrust(c.thrust);
        const float glowZ = -10.0f - 4.0f * (1.0f - c.thrust);
        EyeCamera camera(vector3(0.0f, 0.0f, c.eyeZ));
        RglKit::Calls().clear();
        Colours().clear();
        // Read before the pass, which is given a time step of 0, so the clock still stands at this
        // value when the flicker is worked out. The flicker runs on the clock plus 1.
        const float k = EngineGlowManager::i()->glowTime() + 1.0f;
        Selection list = Listed();
        EngineGlowManager::i()->drawEngineGlows(&camera, 0.0f, list, -1);
        const std::vector<std::vector<double>> matrices = RglKit::CallsOf("multMatrix");
        ASSERT_EQ(matrices.size(), size_t(c.copies));
        EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), size_t(c.copies));
        EXPECT_EQ(RglKit::CallsOf("popMatrix").size(), size_t(c.copies));
        if (c.copies == 0)
            continue;
        // Four copies each take half of the colour and alpha, a single copy takes all of it. At
        // half thrust the alpha is 0.5 x 0.5 / 2 = 0.125 for each of four and 0.25 for one.
        const float n = c.copies == 4 ? 2.0f : 1.0f;
        // The glow's colour is set once, before the guard puts the saved one back.
        ASSERT_EQ(Colours().size(), 2u);
        EXPECT_NEAR(Colours()[0].x, 0.4f / n, kEps);
        EXPECT_NEAR(Colours()[0].y, 0.8f / n, kEps);
        EXPECT_NEAR(Colours()[0].w, c.thrust * 0.5f / n, kEps);
        const float flicker = std::sin(k * 3.0f) + std::sin(k * 3.0f * 1.6742f);
        // Flicker needs both the four copies and a high thrust; otherwise the length is the plain
        // thrust. Two sines add up to between -2 and 2, so the factor on the thrust can run from
        // 0.5 to 2.5, beyond the 1 and 2 set above.
        const float z = c.copies == 1 || c.thrust < 0.8f ? c.thrust : c.thrust * ((flicker * 0.5f + 0.5f) * 1.0f + 1.0f);
        for (size_t i = 0; i < matrices.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<double>& m = matrices[i];
            // Thrust and flicker stretch the glow along z only; its width and height stay as they
            // are.
            EXPECT_NEAR(m[0], 1.0, kEps);
            EXPECT_NEAR(m[5], 1.0, kEps);
            EXPECT_NEAR(m[10], z, kEps);
            // Copies i, j at (i - 0.5, j - 0.5) x blur along the camera's right and up.
            const float dx = c.copies == 4 ? (float(i / 2) - 0.5f) * c.blur : 0.0f;
            const float dy = c.copies == 4 ? (float(i % 2) - 0.5f) * c.blur : 0.0f;
            EXPECT_NEAR(m[12], dx, 1.0e-3);
            EXPECT_NEAR(m[13], dy, 1.0e-3);
            EXPECT_NEAR(m[14], glowZ, 1.0e-3);
        }
    }
}

TEST_F(LegacyBurnsGlows, TheGlowPassGuardsItsStateAndSkipsShipsItMustNotDraw)
{
    Faces(6);
    ASSERT_TRUE(EngineGlowManager::startup());
    // A second start while the manager is running is refused, and the first manager stays in use.
    EXPECT_FALSE(EngineGlowManager::startup());
    EXPECT_NE(EngineGlowManager::i()->cubeMap(), nullptr);
    AddGlow();
    Thrust(1.0f);
    // From this far away a glow is a single copy, so the number of multMatrix calls is the number
    // of glows drawn.
    EyeCamera camera(vector3(0.0f, 0.0f, 1000.0f));
    struct Case {
        const char* name;
        bool hidden;
        int player;
        uint8_t level;
        size_t drawn;
    };
    const Case cases[] = {{"seen by no one in particular", false, -1, 0, 1},
                          {"kept from drawing", true, -1, 0, 0},
                          {"a glimpse for the player", false, 0, 1, 0},
                          {"seen by the player", false, 0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mShip->setLocalFlag(Ent::LF_Hidden, c.hidden);
        // Set anew in each case, because the ship keeps its level. Player 0 needs level 2 to see
        // the glow, level 1 is not enough, and for player -1 even level 0 draws.
        mShip->getVisibility().setLevel(0, c.level);
        RglKit::Calls().clear();
        CapLists().clear();
        const float before = EngineGlowManager::i()->glowTime();
        Selection list = Listed();
        EngineGlowManager::i()->drawEngineGlows(&camera, 0.25f, list, c.player);
        // The clock moves on by the time step even when the only ship in the list is skipped.
        EXPECT_FLOAT_EQ(EngineGlowManager::i()->glowTime(), before + 0.25f);
        EXPECT_EQ(RglKit::CallsOf("multMatrix").size(), c.drawn);
        EXPECT_EQ(CapLists(), (std::vector<std::vector<uint32_t>>{{5, 6, 19, 1, 8, 3}}));
        EXPECT_EQ(RglKit::CallsOf("setTextureUnitMode"), (std::vector<std::vector<double>>{{0x501}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{772}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{769}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {0}}));
        // Cube texturing on unit 0 switched on, then off.
        std::vector<std::vector<double>> cube;
        // Only the calls for cap 34 are kept, so the check fixes their order and leaves other caps
        // free to change.
        for (const std::vector<double>& call : RglKit::CallsOf("setCap"))
            if (call[0] == 34)
                cube.push_back(call);
        EXPECT_EQ(cube, (std::vector<std::vector<double>>{{34, 1}, {34, 0}}));
        EXPECT_EQ(RglKit::CallsOf("restoreCaps").size(), 1u);
    }
    mShip->setLocalFlag(Ent::LF_Hidden, false);
    // An empty list only keeps the time.
    RglKit::Calls().clear();
    Selection none;
    EngineGlowManager::i()->drawEngineGlows(&camera, 0.5f, none, -1);
    EXPECT_TRUE(RglKit::Calls().empty());
}

TEST_F(LegacyBurnsGlows, TheCubeMapNeedsAllSixFacesAndARendererAndTheManagerDrawsWithoutIt)
{
    // Without a renderer's table (a game of the simulation alone) the manager starts without it.
    Faces(6);
    const rndTable recording = gl;
    // The table is emptied in place after a copy is taken, so the same object can be filled again
    // for the second half of the test.
    gl = rndTable{};
    ASSERT_TRUE(EngineGlowManager::startup());
    EXPECT_EQ(EngineGlowManager::i()->cubeMap(), nullptr);
    // Needed before the next start, because startup() answers false while a manager exists.
    EngineGlowManager::shutdown();
    gl = recording;
    // A face that does not read leaves it out too.
    Write("effect/trails/engineglow_cube6.tga", std::vector<uint8_t>{'n', 'o'});
    // The first five faces are still good images, so a single unreadable one is enough to leave
    // the cube map null, and the start succeeds all the same.
    ASSERT_TRUE(EngineGlowManager::startup());
    EXPECT_EQ(EngineGlowManager::i()->cubeMap(), nullptr);
    AddGlow();
    Thrust(1.0f);
    EyeCamera camera(vector3(0.0f, 0.0f, 1000.0f));
    Selection list = Listed();
    RglKit::Calls().clear();
    EngineGlowManager::i()->drawEngineGlows(&camera, 0.0f, list, -1);
    // The glow is still drawn, as one copy at this distance, without a cube map.
    EXPECT_EQ(RglKit::CallsOf("multMatrix").size(), 1u);
}

}  // namespace
