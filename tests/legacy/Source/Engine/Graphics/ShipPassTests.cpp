// The legacy ship pass without a device: the lights a ship takes, the shadow atlas's tile sizes,
// placement and flushing, the sample offsets, the hyperspace atlas's tiles, the clip planes, the
// opaque and transparent groups, the block sets a shadowed ship draws with, the ships' hyperspace
// windows (their gates, sounds and frames, opened and closed by the simulation's jumps), and a
// ship's render sections and shader variables over the recording renderer table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimVis/DefenseFieldVis.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/ShipVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Squadron.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Render/Objects/StateBlock/MeshShaders.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "Source/Engine/Graphics/ShaderVariables.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// This is the side in texels of the shadow texture that the tile tests place into. It makes the
// expected positions round: a quarter tile is 512 texels across and a half tile 1024.
constexpr float kR = 2048.0f;
// User clip plane 0 by its OpenGL name, as the renderer takes it.
constexpr uint32_t kClipPlane0 = 0x3000;

// The four light bits start as 15 and the table expects the low ones to go: one shadow clears bit
// 0 (14), two clear bits 0 and 1 (12). A ship without a shadow keeps all four whatever the number
// of shadows, and so does a count of 0 or 3.
TEST(LegacyShipPassMath, LightFlagsFollowTheShadowAndTheNumberOfShadows)
{
    struct Case {
        int32_t shadow;
        uint32_t shadows;
        uint32_t flags;
    };
    const Case cases[] = {{0, 0, 15}, {0, 1, 15}, {0, 2, 15}, {1, 2, 12}, {1, 1, 14},
                          {2, 1, 14}, {2, 2, 12}, {1, 0, 15}, {1, 3, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(ShipPassMath::lightFlags(c.shadow, c.shadows), c.flags) << c.shadow << " " << c.shadows;
}

// The divisor is the screen width times the ship's relative size times the 4 passed in the call
// below. The ratio is cut to a whole number of tiles per side, so 5.12 becomes 5 and the scale
// 1/5. Rounding to nearest or keeping 5.12 would fail the first row.
TEST(LegacyShipPassMath, ATilesSideIsTheTextureOverTheShipsScreenSizeOrTheWholeTexture)
{
    struct Case {
        const char* name;
        bool target, noBatch;
        float width, size;
        float scale;
    };
    // The limit of two tiles per side is inclusive: 2048 / (2048 x 0.125 x 4) is exactly 2 and
    // gives a half. Zero and negative sizes cannot be divided by sensibly and must fall back to
    // the whole texture, as must a ship without a picking target.
    const Case cases[] = {
        // 2048 / (1000 x 0.1 x 4) = 5.12: a fifth.
        {"small on screen", true, false, 1000.0f, 0.1f, 0.2f},
        // 2048 / (1000 x 0.3 x 4) = 1.7: under two, the whole texture.
        {"larger than half", true, false, 1000.0f, 0.3f, 1.0f},
        {"exactly a half", true, false, 2048.0f, 0.125f, 0.5f},
        {"no picking target", false, false, 1000.0f, 0.1f, 1.0f},
        {"batching off", true, true, 1000.0f, 0.1f, 1.0f},
        {"not on screen", true, false, 1000.0f, 0.0f, 1.0f},
        {"a negative size", true, false, 1000.0f, -0.1f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShipPassMath::shadowTileScale(c.target, c.noBatch, c.width, c.size, 4.0f, kR), c.scale)
            << c.name;
}

// The placer works only from the tiles already in the batch and reports a position or failure; it
// neither adds the tile nor empties the batch. The loop below does both, as a caller has to, or
// the next tile would be placed against the wrong neighbours.
TEST(LegacyShipPassMath, TilesGoAlongTheRowThenIntoTheRowsBelowUntilTheTextureIsFull)
{
    struct Place {
        float scale;
        // -1: nothing fits, the batch is flushed and the tile starts a new one at the origin.
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Place> places;
        int flushes;
    };
    // In the second sequence the half covers 0 to 1024 both ways, so quarters go to x 1024 and
    // 1536 at y 0, then to the same columns at y 512 because the half still blocks the left side.
    // Only at y 1024 is x 0 free again.
    const Case cases[] = {
        {"a row of quarters, then the next row",
         {{0.25f, 0, 0}, {0.25f, 512, 0}, {0.25f, 1024, 0}, {0.25f, 1536, 0}, {0.25f, 0, 512}, {0.25f, 512, 512}},
         0},
        {"a half, then quarters beside it and below them",
         {{0.5f, 0, 0}, {0.25f, 1024, 0}, {0.25f, 1536, 0}, {0.25f, 1024, 512}, {0.25f, 1536, 512}, {0.25f, 0, 1024}},
         0},
        {"four halves fill it, the fifth flushes",
         {{0.5f, 0, 0}, {0.5f, 1024, 0}, {0.5f, 0, 1024}, {0.5f, 1024, 1024}, {0.5f, -1, -1}, {0.5f, 1024, 0}},
         1},
        {"a quarter after a half on the last row fits beside it",
         {{0.5f, 0, 0}, {0.5f, 1024, 0}, {0.5f, 0, 1024}, {0.25f, 1024, 1024}, {0.25f, 1536, 1024}, {0.25f, 1024, 1536}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The batch carries over from tile to tile within a row of the table, since each placement
        // depends on the ones before it. A new one is made for each row.
        std::vector<ShadowedShipBatched> batch;
        int flushes = 0;
        for (size_t i = 0; i < c.places.size(); ++i) {
            const Place& p = c.places[i];
            // The starting values lie outside the texture and match no expected position, so a
            // placer that reports success without setting its outputs fails the comparisons below.
            float x = -5.0f, y = -5.0f;
            const bool placed = ShipPassMath::placeShadowTile(batch, kR, p.scale, x, y);
            // When nothing fits, the batch is emptied first and the tile then takes the origin. In
            // the third sequence the fifth half does this, and the sixth lands at (1024, 0)
            // because it sees only the fifth.
            if (p.x < 0.0f) {
                EXPECT_FALSE(placed) << "tile " << i;
                batch.clear();
                ++flushes;
                x = y = 0.0f;
            } else {
                ASSERT_TRUE(placed) << "tile " << i;
                EXPECT_EQ(x, p.x) << "tile " << i;
                EXPECT_EQ(y, p.y) << "tile " << i;
            }
            // Never over another tile, never outside the texture.
            const float s = kR * p.scale;
            // The comparison allows equality, as a tile may end exactly on the border: a quarter
            // at 1536 ends at 1536 + 512 = 2048.
            EXPECT_LE(x + s, kR);
            EXPECT_LE(y + s, kR);
            for (const ShadowedShipBatched& e : batch) {
                const float es = kR * e.scale;
                // Two squares overlap when their spans cross on both axes. The comparisons are
                // strict so that neighbours may share an edge: a tile from 0 to 512 and one
                // starting at 512 do not overlap.
                EXPECT_FALSE(x < e.x + es && e.x < x + s && y < e.y + es && e.y < y + s) << "tile " << i;
            }
            // The entry is added only after the overlap check, otherwise the tile would be
            // compared with itself and fail.
            ShadowedShipBatched entry;
            entry.scale = p.scale;
            entry.x = x;
            entry.y = y;
            batch.push_back(entry);
        }
        EXPECT_EQ(flushes, c.flushes);
    }
}

// The offsets are fixed constants times one factor t. It grows with the tile's scale and shrinks
// with the resolution: t = 0.05 x scale x 2048 / R, so a half tile at 1024 has the same 0.05 as a
// whole one at 2048.
TEST(LegacyShipPassMath, TheSampleOffsetsScaleWithTheTileAndTheResolution)
{
    struct Case {
        float scale, R, t;
    };
    // The last row has a resolution of zero, where the formula would divide by zero; a finite
    // factor of 0.5 is expected there instead.
    const Case cases[] = {{1.0f, 2048.0f, 0.05f}, {0.25f, 2048.0f, 0.0125f}, {0.5f, 1024.0f, 0.05f}, {0.5f, 0.0f, 0.5f}};
    for (const Case& c : cases) {
        vector4 offsets[8];
        ShipPassMath::shadowSampleOffsets(c.scale, c.R, offsets);
        // Four of the 32 floats are checked, taken from the first, middle and last vectors and
        // from different components. That catches a wrong factor, a shifted table and a swapped
        // component.
        EXPECT_FLOAT_EQ(offsets[0].x, -0.708608f * c.t) << c.scale << " " << c.R;
        EXPECT_FLOAT_EQ(offsets[3].w, 1.76026f * c.t);
        EXPECT_FLOAT_EQ(offsets[7].w, 2.42381f * c.t);
        EXPECT_FLOAT_EQ(offsets[4].y, -0.004096f * c.t);
    }
}

// Tile t of a grid w wide sits in column t modulo w and row t divided by w. For t = 5 and w = 4
// that is column 1, row 1, so with tiles of 128 x 64 the corner is (128, 64).
TEST(LegacyShipPassMath, CrossSectionTilesFillTheAtlasRowByRow)
{
    struct Case {
        int32_t t, w;
        float width, height;
        int32_t x, y, sx, sy;
    };
    // The tile's size is cut to whole texels before it is multiplied by the column: 500 / 3 gives
    // 166, and column 2 starts at 332, not at 333. A grid width of 0 must not be divided by and
    // counts as one tile over the whole atlas.
    const Case cases[] = {
        {0, 4, 512.0f, 512.0f, 0, 0, 128, 128},       {3, 4, 512.0f, 512.0f, 384, 0, 128, 128},
        {4, 4, 512.0f, 512.0f, 0, 128, 128, 128},     {15, 4, 512.0f, 512.0f, 384, 384, 128, 128},
        {5, 4, 512.0f, 256.0f, 128, 64, 128, 64},     {2, 3, 500.0f, 500.0f, 332, 0, 166, 166},
        {0, 0, 512.0f, 512.0f, 0, 0, 512, 512},
    };
    for (const Case& c : cases) {
        // No expected value is negative, so an output that is left unset shows up as a failure.
        int32_t x = -1, y = -1, sx = -1, sy = -1;
        ShipPassMath::hyperspaceTile(c.t, c.w, c.width, c.height, x, y, sx, sy);
        EXPECT_EQ(x, c.x) << c.t << " of " << c.w;
        EXPECT_EQ(y, c.y) << c.t << " of " << c.w;
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
    }
}

// Puts a point into the plane's equation: zero on the plane, positive on the side the normal
// points to, which is the side clipping keeps. The plane tests compare signs this way, so they do
// not depend on how the four numbers are scaled.
float Side(const vector4& plane, const vector3& p) { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

TEST(LegacyShipPassMath, ClipPlanesPassThroughTheWindowAndThePathsPoint)
{
    // A window turned a quarter about y (its z along world x) at (10, 20, 30), its offset 5 along z.
    matrix3 turn;
    // A quarter turn moves the window's axis off world z. A plane that ignored the rotation, or
    // used the wrong row of it, would pass with an unturned window but fails here.
    turn.MakeRotateY(1.5707963f);
    matrix4 effect = matrix4::ident;
    // Rows 0 to 2 of the matrix hold the window's axes and row 3 its position, matching the
    // row-vector products further down, where a point is turned first and the position added
    // after.
    for (int row = 0; row < 3; ++row)
        effect.PutVector3InRow(row, turn.GetRow(row));
    effect.PutVector3InRow(3, vector3(10.0f, 20.0f, 30.0f));
    // The axis is read from the matrix rather than written out, so the expectations hold whichever
    // way round the rotation turns.
    const vector3 axis = turn.GetRow(2);
    struct Case {
        const char* name;
        float d;
        // Where the plane lies along the window's axis from its centre: at its offset either way.
        float at;
    };
    // The direction flips the normal but not the place. Entering, the point 6 along the axis is
    // kept and the one at 4 is cut; leaving, it is the other way round, with the plane at 5 in
    // both.
    const Case cases[] = {{"entering", 1.0f, 5.0f}, {"leaving", -1.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vector4 plane = ShipPassMath::hyperspacePlane(effect, c.d, 5.0f);
        const vector3 centre(10.0f, 20.0f, 30.0f);
        // The tolerance is there because a float sine and cosine of a quarter turn are not exactly
        // 1 and 0.
        EXPECT_NEAR(Side(plane, centre + axis * c.at), 0.0f, 1e-3f);
        // The kept side is the one the normal points to.
        EXPECT_GT(Side(plane, centre + axis * (c.at + c.d)), 0.0f);
        EXPECT_LT(Side(plane, centre + axis * (c.at - c.d)), 0.0f);
    }

    // A carrier at (100, 0, 0) turned a quarter about y: its path from (0, 0, 50) to (0, 0, 150).
    const vector3 carrier(100.0f, 0.0f, 0.0f);
    // Both points are in the carrier's own space. The plane must go through the first with its
    // normal towards the second, after both have been turned and moved with the carrier.
    const vector3 i(0.0f, 0.0f, 50.0f), j(0.0f, 0.0f, 150.0f);
    const vector4 plane = ShipPassMath::pathPlane(i, j, turn, carrier);
    const vector3 through = i * turn + carrier;
    EXPECT_NEAR(Side(plane, through), 0.0f, 1e-2f);
    EXPECT_GT(Side(plane, j * turn + carrier), 0.0f) << "the side of the next point is kept";
    EXPECT_LT(Side(plane, vector3(0.0f, 0.0f, 0.0f) * turn + carrier), 0.0f) << "the carrier's inside is cut";
}

// A launching ship is cut at the marked point with the normal towards the next point, a docking
// one with the normal towards the previous point. Where that neighbour is missing no plane can be
// made, and the call must say so and leave the output alone.
TEST(LegacyShipPassMath, ADockPathCutsAtItsMarkedPointTowardsTheNextOrThePreviousOne)
{
    struct Case {
        const char* name;
        int points, marker;
        bool skip, launching;
        bool cuts;
        // The kept side's point and the cut side's point, along the path's z.
        float kept, cut;
    };
    // Point n lies at z = 100 + 100n. Docking at the second point puts the plane at z 200 facing
    // back to z 100, so 0 is kept and 250 cut. Launching from the middle one has the same plane
    // facing on to 300, so 250 is kept and 50 cut.
    const Case cases[] = {
        {"launching from the first point", 2, 0, false, true, true, 150.0f, 0.0f},
        {"docking at the second point", 2, 1, false, false, true, 0.0f, 250.0f},
        {"launching from the middle", 3, 1, false, true, true, 250.0f, 50.0f},
        {"docking at the first point", 2, 0, false, false, false, 0.0f, 0.0f},
        {"launching from the last point", 2, 1, false, true, false, 0.0f, 0.0f},
        {"one point", 1, 0, false, true, false, 0.0f, 0.0f},
        {"a path that cuts nothing", 2, 0, true, true, false, 0.0f, 0.0f},
        {"no marked point", 2, 2, false, true, false, 0.0f, 0.0f},
    };
    // A carrier at (100, 0, 0), unturned; its path's points 100 apart along z from 100.
    const vector3 carrier(100.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        for (int i = 0; i < c.points; ++i)
            path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, 100.0f + 100.0f * static_cast<float>(i)),
                                                       matrix3::ident, false, 100.0f, 0.0f, false, false));
        // The marker is set directly, without a range check, which is how the last row gets an
        // index of 2 on a path with two points. The plane code has to check the index itself.
        path->m_markerIndex = c.marker;
        path->m_skipClipping = c.skip;
        // The nines stand for an untouched plane, so a refusal that still wrote to the output is
        // noticed.
        vector4 plane(9.0f, 9.0f, 9.0f, 9.0f);
        EXPECT_EQ(ShipPassMath::dockPathClipPlane(path, c.launching, matrix3::ident, carrier, plane), c.cuts);
        if (c.cuts) {
            EXPECT_NEAR(Side(plane, carrier + vector3(0.0f, 0.0f, 100.0f + 100.0f * c.marker)), 0.0f, 1e-3f)
                << "through the marked point";
            EXPECT_GT(Side(plane, carrier + vector3(0.0f, 0.0f, c.kept)), 0.0f);
            EXPECT_LT(Side(plane, carrier + vector3(0.0f, 0.0f, c.cut)), 0.0f);
        } else {
            EXPECT_EQ(plane.x, 9.0f) << "nothing set";
        }
        // A ship may have no dock path, so a null one has to mean no plane rather than a crash,
        // whatever the direction.
        EXPECT_FALSE(ShipPassMath::dockPathClipPlane(nullptr, c.launching, matrix3::ident, carrier, plane));
        delete path;
    }
}

// A camera 1000 from the field's centre, looking at it.
void AimFromAfar(CameraOrbitTarget& camera)
{
    // The target and distance are set before the update, so that the view the pass then uses is
    // worked out from both.
    camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
    camera.setDistance(1000.0f);
    camera.update();
}

// A recording proxy: the meshes handed to it.
class CountingProxy : public MeshRenderProxy {
public:
    // Nothing is drawn; only the number of meshes handed over is kept, so a test can tell whether
    // a section reached its meshes.
    int meshes = 0;
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override
    {
        ++meshes;
    }
};

// Gives each test one ship type, "Probe", and the recording renderer table in place of the real
// one. Ships and meshes made by MakeShip belong to the fixture and are freed in TearDown. Changes
// to the sensors view, the ship switch and the table are global, so they are put back there too.
class LegacyShipPass : public ::testing::Test {
protected:
    LegacyDefinitionKit::ShipDefinitions definitions;
    ShipStatic* type = nullptr;
    rndTable saved{};
    std::vector<Ship*> ships;
    std::vector<ParentMesh*> meshes;

    void SetUp() override
    {
        // Entity ids have to be running before the first ship is made, and they are shut down
        // last, after the ships and their types have gone.
        EntID::Initialize();
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Probe");
        // The type is looked up without its definition being made anew, and tests change its
        // fields directly. Such a change applies to every ship of the type in that test.
        type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Probe", false));
        ASSERT_NE(type, nullptr);
        // The real table is kept before it is overwritten; TearDown has nothing else to restore it
        // from.
        saved = gl;
        RglKit::ResetAnswers();
        gl = RglKit::MakeTable();
        SensorsManager::setEnabled(false);
        g_renderShips = true;
    }
    void TearDown() override
    {
        // The order matters: ships go first, since their mesh instances are attached to the meshes
        // in the second list and the ships themselves were made from the type that staticClose
        // ends.
        for (Ship* ship : ships)
            delete ship;
        for (ParentMesh* mesh : meshes)
            delete mesh;
        // Shutting down is done here for all tests, though only some start the options manager, so
        // a test that stops at a failed assertion does not leave it running for the next.
        gfxOptionsManager::shutdown();
        g_renderShips = true;
        SensorsManager::setEnabled(false);
        gl = saved;
        staticClose();
        EntID::Shutdown();
    }
    // A ship in view at the distance, its mesh alpha given, with a mesh instance of a mesh with or
    // without an alpha shader (none at all for `mesh` false).
    Ship* MakeShip(float distance, float alpha, bool mesh, bool alphaShader)
    {
        // The ship has no owner. The relation to the player at the screen therefore comes out as
        // an enemy's, which the dot and highlight tests count on.
        Ship* ship = new Ship("Probe", nullptr);
        ships.push_back(ship);
        ship->setNewborn(false);
        ship->setDistanceToCamera(distance);
        ship->setMeshAlpha(alpha);
        if (mesh) {
            // The ship gets an instance attached to the mesh, not the mesh itself. The mesh is
            // listed separately so that it outlives the instance.
            ParentMesh* parent = new ParentMesh;
            parent->setHasAlphaShader(alphaShader);
            meshes.push_back(parent);
            MeshInstance* instance = MeshInstance::create();
            instance->attachMesh(parent);
            ship->setMeshInstance(instance);
        }
        return ship;
    }
};

// A ship is opaque only with a mesh alpha of a full 1 and an alpha shader on its mesh; 0.999 is
// already transparent. A ship without a mesh counts as transparent, not as left out. Only being
// out of view drops it from both groups.
TEST_F(LegacyShipPass, OpaqueNeedsFullAlphaAndAnAlphaShaderTheRestIsDrawnFarToNear)
{
    struct Case {
        const char* name;
        float distance, alpha;
        bool mesh, alphaShader, outOfView;
        // 0 opaque, 1 transparent, 2 left out.
        int group;
    };
    const Case cases[] = {
        {"whole with an alpha shader", 100.0f, 1.0f, true, true, false, 0},
        {"whole without an alpha shader", 300.0f, 1.0f, true, false, false, 1},
        {"faded with an alpha shader", 200.0f, 0.999f, true, true, false, 1},
        {"no mesh", 400.0f, 1.0f, false, false, false, 1},
        {"out of view", 500.0f, 1.0f, true, true, true, 2},
        {"far and whole", 900.0f, 1.0f, true, true, false, 0},
    };
    // The ships are listed in the order of the table, which is not sorted by distance, so the
    // order of the transparent group can only come from the sort.
    Selection list;
    std::vector<Ship*> made;
    for (const Case& c : cases) {
        Ship* ship = MakeShip(c.distance, c.alpha, c.mesh, c.alphaShader);
        if (c.outOfView)
            ship->setLocalFlag(Ent::LF_OutOfView, true);
        list.push_back(ship);
        made.push_back(ship);
    }
    std::vector<Ship*> opaque, transparent;
    GetSortedShipList(list, opaque, transparent);
    // The opaque group keeps the list's order; the transparent group goes far to near.
    EXPECT_EQ(opaque, (std::vector<Ship*>{made[0], made[5]}));
    // The distances are 400, 300 and 200: transparent surfaces have to be drawn from the back for
    // blending to come out right.
    EXPECT_EQ(transparent, (std::vector<Ship*>{made[3], made[1], made[2]}));
    // The lists are emptied at each use.
    GetSortedShipList(Selection(), opaque, transparent);
    // Both vectors still hold the ships of the first call here, so this fails if the function
    // appends to them instead of starting afresh.
    EXPECT_TRUE(opaque.empty());
    EXPECT_TRUE(transparent.empty());
}

// Every condition is switched off once against a first row that meets them all. The detail layer
// counts because a ship whose greebles have faded out completely, as at 400, casts no shadow even
// with its hull fully visible.
TEST_F(LegacyShipPass, AShadowNeedsTheTopLevelAVisibleDetailLayerAndShadowsSwitchedOn)
{
    // The detail layer's alpha is the greebles': drawn to 100, gone from 300.
    type->greeblesStartFade = 100.0f;
    type->greeblesOff = 300.0f;
    struct Case {
        const char* name;
        uint32_t shadows;
        float distance, alpha;
        bool canHave, sensors, cloaked;
        int32_t shadow;
    };
    // The cloaked rows fix the alpha limit between two values: 0.004 uncloaked still casts, while
    // the same 0.004 cloaked becomes 0.2 x 0.004 = 0.0008 and does not.
    const Case cases[] = {
        {"near, shadows on", 1, 50.0f, 1.0f, true, false, false, 1},
        {"shadows off", 0, 50.0f, 1.0f, true, false, false, 0},
        {"no greebles left", 1, 400.0f, 1.0f, true, false, false, 0},
        {"the type casts none", 1, 50.0f, 1.0f, false, false, false, 0},
        {"a dot in the sensors view", 1, 50.0f, 1.0f, true, true, false, 0},
        // A fifth of the mesh alpha while cloaked: 0.2 still casts, 0.0008 no longer.
        {"cloaked", 1, 50.0f, 1.0f, true, false, true, 1},
        {"cloaked and faded", 1, 50.0f, 0.004f, true, false, true, 0},
        {"faded but not cloaked", 1, 50.0f, 0.004f, true, false, false, 1},
    };
    // The options manager has to be started before the loop, which sets the number of shadows
    // through its instance.
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxOptionsManager::instance()->numShadows = c.shadows;
        type->canHaveShadows = c.canHave;
        SensorsManager::setEnabled(c.sensors);
        // A new ship is made for each row, so that a cloak from one row is not carried into the
        // next.
        Ship* ship = MakeShip(c.distance, c.alpha, true, true);
        if (c.cloaked)
            ship->getVisibility().cloakByPlayer(0, 1.0f);
        EXPECT_EQ(ship->shouldDrawShadow(nullptr), c.shadow);
    }
    type->canHaveShadows = true;
}

// A ship is partly transparent when its two layers differ while the greebles are still visible, or
// when its mesh has an alpha shader. Greebles that are gone altogether do not count as a
// difference, as the last row shows.
TEST_F(LegacyShipPass, PartlyTransparentByItsTwoAlphasOrItsMeshsAlphaShader)
{
    type->greeblesStartFade = 100.0f;
    type->greeblesOff = 300.0f;
    struct Case {
        const char* name;
        float distance, alpha;
        bool alphaShader;
        bool partial;
    };
    // The fade is linear between 100 and 300, so at 200 the greebles have (300 - 200) / (300 -
    // 100) = 0.5.
    const Case cases[] = {
        // At 200 the greebles are at half: below the mesh's 1.
        {"greebles fading", 200.0f, 1.0f, false, true},
        {"greebles whole", 50.0f, 1.0f, false, false},
        {"greebles gone, an alpha shader", 400.0f, 1.0f, true, true},
        {"greebles gone, no alpha shader", 400.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        Ship* ship = MakeShip(c.distance, c.alpha, true, c.alphaShader);
        EXPECT_EQ(ship->isPartiallyTransparent(), c.partial) << c.name;
        // Partial transparency and the need for direct rendering are separate questions. The
        // second depends on a built-in subsystem's glow, and these ships have none.
        EXPECT_FALSE(ship->needsDirectRendering()) << c.name;
    }
}

// Two effects are told apart here: the light pass stamps the ship with the proxy's frame number,
// and the mesh pass sets its shader variables. At dot distance neither happens. The switch that
// hides ships does not stop the mesh pass from setting the variables.
TEST_F(LegacyShipPass, SectionsStampDrawAndSetTheVariablesByStyleAndView)
{
    struct Case {
        const char* name;
        Ship::RenderStyle style;
        bool sensors, ships;
        // The ship keeps the new stamp; its shaders were set.
        bool stamped, shaded;
    };
    const Case cases[] = {
        {"the light pass in view", Ship::RS_Light, false, true, true, false},
        {"the mesh pass in view", Ship::RS_Mesh, false, true, false, true},
        {"the mesh pass with ships off", Ship::RS_Mesh, false, false, false, true},
        {"the light pass at dot distance", Ship::RS_Light, true, true, false, false},
        {"the mesh pass at dot distance", Ship::RS_Mesh, true, true, false, false},
        {"nothing at all", Ship::RS_Nothing, false, true, false, false},
        {"no ship", Ship::RS_NoShip, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorsManager::setEnabled(c.sensors);
        g_renderShips = c.ships;
        Ship* ship = MakeShip(50.0f, 1.0f, true, true);
        CountingProxy proxy;
        // The number only has to differ from what a new ship holds, so that finding it on the ship
        // proves that this call wrote it.
        proxy.frameCounter = 77;
        ship->renderSection(nullptr, c.style, proxy, false, 3);
        EXPECT_EQ(ship->getLastRenderedFrame() == 77u, c.stamped);
        // A new ship's applied colour is the value for none, and leaving that value is the sign
        // that the shader step ran.
        EXPECT_EQ(ship->appliedTeamColour() != EntWithMesh::kNoColourApplied, c.shaded);
        EXPECT_EQ(proxy.meshes, 0) << "the ship has no hierarchy to hand meshes over";
    }
}

TEST_F(LegacyShipPass, AFarShipsDotIsAsLargeAsItsRelationsDotsWhateverItsType)
{
    // The sensors view shows the ship as a dot (its type's representation 3): the light pass
    // queues one point in the colour and size of the dots of its relation to the player at the
    // screen (no owner: an enemy's), not at its type's own dot size.
    type->SMRepresentation = 3;
    // The type's own size of 7 is set apart from the relation's 3, so the check below shows which
    // of the two was used.
    type->pixelSize = 7.0f;
    // The dot sizes are static and shared by the whole test program, so the old one is kept and
    // put back at the end.
    const float sizeBefore = SensorsManager::DotInfo::enemyPixelSize;
    SensorsManager::DotInfo::enemyPixelSize = 3.0f;
    SensorsManager::setEnabled(true);
    DotManager* dots = DotManager::i();
    ASSERT_NE(dots, nullptr);
    // The dot manager is shared as well. Emptying it before the draw makes the count of one below
    // the work of this ship alone.
    dots->clear();
    Ship* ship = MakeShip(50.0f, 1.0f, true, true);
    CountingProxy proxy;
    ship->renderSection(nullptr, Ship::RS_Light, proxy, false, 3);
    // This takes a copy of the queue, so the mesh pass further down cannot change what is checked
    // here; that pass is checked against the live queue.
    const std::vector<DotManager::Point> points = dots->batched();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FLOAT_EQ(points[0].size, 3.0f);
    EXPECT_FLOAT_EQ(points[0].colour.x, SensorsManager::DotInfo::enemyPixelColour.x);
    ship->renderSection(nullptr, Ship::RS_Mesh, proxy, false, 3);
    EXPECT_EQ(dots->batched().size(), 1u) << "the mesh pass draws no dot";
    dots->clear();
    SensorsManager::DotInfo::enemyPixelSize = sizeBefore;
    type->SMRepresentation = 0;
    type->pixelSize = 1.0f;
}

// The detail layer's alpha is capped at the mesh's, not multiplied by it. Cloaked at 200 the
// greebles would have 0.5 and the mesh 0.2, so 0.2 is handed over for both, and not 0.1.
TEST_F(LegacyShipPass, TheMeshPassHandsTheHierarchyBothRenderAlphasOfTheShip)
{
    // The greebles fade from 100 to 300. The hierarchy is handed the mesh alpha (a fifth while
    // cloaked) and the detail layer's alpha by the same tuning, never above the mesh's.
    type->greeblesStartFade = 100.0f;
    type->greeblesOff = 300.0f;
    struct Case {
        const char* name;
        float distance;
        bool cloaked;
        float mesh, detail;
    };
    const Case cases[] = {
        {"near", 50.0f, false, 1.0f, 1.0f},
        {"greebles at half", 200.0f, false, 1.0f, 0.5f},
        {"greebles gone", 400.0f, false, 1.0f, 0.0f},
        {"cloaked near", 50.0f, true, 0.2f, 0.2f},
        {"cloaked, greebles at half", 200.0f, true, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ship = MakeShip(c.distance, 1.0f, true, true);
        // A ship from MakeShip has no hierarchy until its components are set up. Without this call
        // the mesh pass would have nothing to hand the alphas to.
        ship->initComponents();
        ASSERT_NE(ship->getHierarchy(), nullptr);
        if (c.cloaked)
            ship->getVisibility().cloakByPlayer(0, 1.0f);
        CountingProxy proxy;
        ship->renderSection(nullptr, Ship::RS_Mesh, proxy, false, 3);
        const HierarchyDynamic::Drawn& drawn = ship->getHierarchy()->lastDrawn();
        // A count of one shows that the mesh pass drew the hierarchy exactly once, so the alphas
        // read below belong to this call and not to a second draw.
        ASSERT_EQ(drawn.count, 1u);
        EXPECT_NEAR(drawn.alpha, c.mesh, 1e-5f);
        EXPECT_NEAR(drawn.greebleAlpha, c.detail, 1e-5f);
        EXPECT_EQ(drawn.colour.w, 0.0f) << "a zero colour";
    }
}

// One ship goes through all the rows, so each row also checks that what the row before left on the
// visual is replaced. The last row needs this: the highlight given in the sensors view has to go
// when the view is left.
TEST_F(LegacyShipPass, TheVisualTakesTheViewsAlphaAndTheSensorsViewsHighlightWhileItApplies)
{
    // The mesh fades over the last fifth of its reach (800 to 1000); the sensors view draws the
    // ship as a mesh and highlights it from 100, fully from 300.
    type->meshRenderLimit = 1000.0f;
    type->SMRepresentation = 1;
    type->SMHighlightDistMin = 100.0f;
    type->SMHighlightDistMax = 300.0f;
    CameraOrbitTarget camera;
    camera.update();
    Ship* ship = MakeShip(50.0f, 1.0f, true, true);
    // The update makes the ship's visual. It has to come before the lookup and the draws, because
    // the mesh pass writes its alpha and highlight into a visual that already exists.
    SimVis::update({ship}, camera, 0.0f, 0.0f);
    RenderModelVis* visual = SimVis::visualOf(ship->getID());
    ASSERT_NE(visual, nullptr);
    struct Case {
        const char* name;
        bool sensors;
        float distance;
        float baseAlpha;
        // The highlight's alpha; 0 for none.
        float highlight;
    };
    // In this order: a highlight given goes again once the ship is no longer highlighted.
    const Case cases[] = {
        {"near", false, 50.0f, 1.0f, 0.0f},
        {"fading at the reach", false, 900.0f, 0.5f, 0.0f},
        {"the sensors view, nearer than its highlight", true, 50.0f, 1.0f, 0.0f},
        {"the sensors view, half way", true, 200.0f, 1.0f, 0.15f},
        {"the sensors view, past the full highlight", true, 400.0f, 1.0f, 0.3f},
        {"the sensors view left", false, 400.0f, 1.0f, 0.0f},
    };
    // The colour encodes the relation it was asked for: relation 2 gives a red of 0.5, so the
    // check below shows both that the hook was used and which relation it was handed.
    SubSystemOverlayHooks::healthColour = [](int32_t relation, vector4& colour) {
        colour = vector4(0.25f * static_cast<float>(relation), 0.25f, 0.0f, 1.0f);
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorsManager::setEnabled(c.sensors);
        ship->setDistanceToCamera(c.distance);
        CountingProxy proxy;
        ship->renderSection(&camera, Ship::RS_Mesh, proxy, false, 3);
        EXPECT_FLOAT_EQ(visual->getBaseAlpha(), c.baseAlpha);
        // The presence of an additive colour is checked as well as its alpha, since a highlight
        // that is no longer wanted has to be switched off and not merely left at its old value.
        EXPECT_EQ(visual->hasAdditiveColour(), c.highlight > 0.0f);
        if (c.highlight > 0.0f) {
            // The alpha is the highlight's own strength. The hook returns an alpha of 1, which
            // must not end up here.
            EXPECT_NEAR(visual->getAdditiveColour().w, c.highlight, 1e-6f);
            // The ship's highlight colour: its relation's overlay colour (an owner-less ship is
            // an enemy's, relation 2).
            EXPECT_EQ(visual->getAdditiveColour().x, 0.5f);
            EXPECT_EQ(visual->getAdditiveColour().y, 0.25f);
        }
    }
    // The hook is global and has to be neutral again before other tests draw ships.
    SubSystemOverlayHooks::healthColour = nullptr;
    EXPECT_FALSE(ship->needsDirectRendering()) << "no subsystem built in";
    // The visuals are cleared while the ship is still there, since TearDown deletes the ship only
    // afterwards.
    SimVis::clear();
    type->SMRepresentation = 0;
}

// Three things have to come together for a direct draw: a subsystem, built in to the type, with
// its additive colour switched on. Each of the last two rows takes one away.
TEST_F(LegacyShipPass, ABuiltInSubsystemGlowingWithAnAdditiveColourHasItsShipDrawnOnItsOwn)
{
    // Real ships of types with one hardpoint, made as a game makes them: one holding a built-in
    // subsystem, one a fitted one. Only a built-in subsystem's glow needs the ship drawn on its own.
    ASSERT_TRUE(GameEventSys::Initialize());
    ASSERT_TRUE(Qv2Identify::Initialize());
    // Both pods share this text and the glowing one only adds the innate setting, so a different
    // result for the two ships can come from nothing else.
    const std::string pod = "s.maxhealth = 100 s.type = \"System\" s.visible = 1";
    SubSystemModelKit::SubSystemType(definitions, "GlowPod", pod + " s.innate = 1");
    SubSystemModelKit::SubSystemType(definitions, "PlainPod", pod);
    SubSystemModelKit::CarrierType(definitions, "GlowShip", "\"System\", \"Generic\", \"Damageable\", \"GlowPod\"");
    SubSystemModelKit::CarrierType(definitions, "PlainShip", "\"System\", \"Generic\", \"Damageable\", \"PlainPod\"");
    // The world is held by a pointer so that it can be destroyed by hand further down, before the
    // event and identification systems it was made on are shut down.
    auto world = std::make_unique<SimKit::World>(2);
    CameraOrbitTarget camera;
    camera.update();
    struct Case {
        const char* name;
        const char* ship;
        bool glowing;
        bool direct;
    };
    // The types are asked for in capitals although they were defined in mixed case, and the check
    // of the innate flag compares with the same capital spelling. Changing one spelling here means
    // changing the other.
    const Case cases[] = {
        {"built in and glowing", "GLOWSHIP", true, true},
        {"built in, its glow off", "GLOWSHIP", false, false},
        {"fitted and glowing", "PLAINSHIP", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This ship comes from the factory and is not put in the fixture's list, so TearDown does
        // not delete it.
        Ship* ship = EntFactory::instance()->createShip(c.ship, 0);
        ASSERT_NE(ship, nullptr);
        const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
        // Each type has a single hardpoint, so the first entry is the pod being tested.
        ASSERT_EQ(points.size(), 1u);
        SubSystem* subsystem = points[0]->getSubSystem();
        ASSERT_NE(subsystem, nullptr);
        ASSERT_NE(subsystem->getSubSystemStatic(), nullptr);
        EXPECT_EQ(subsystem->getSubSystemStatic()->innate, std::string(c.ship) == "GLOWSHIP");
        // The glow lives on the subsystem's visual. Before the update below has made one the
        // answer has to be no, even for a type with a built-in pod.
        EXPECT_FALSE(ship->needsDirectRendering()) << "no visual yet";
        // Both entities are given, because the colour is set on the subsystem's visual while the
        // question is put to the ship.
        SimVis::update({ship, subsystem}, camera, 0.0f, 0.0f);
        RenderModelVis* visual = SimVis::visualOf(subsystem->getID());
        ASSERT_NE(visual, nullptr);
        // The colour is the same in every row and only the switch beside it changes, so a non-zero
        // colour that is switched off must not count as glowing.
        visual->setAdditiveColour(vector4(0.2f, 0.4f, 0.6f, 1.0f), c.glowing);
        EXPECT_EQ(ship->needsDirectRendering(), c.direct);
    }
    // The visuals belong to entities in the world, so they are cleared before the world goes.
    SimVis::clear();
    world.reset();
    Qv2Identify::Shutdown();
    GameEventSys::Shutdown();
}

// The ship remembers a stamp of the team colour it last wrote and skips the write while that stays
// the same. The second call passes a different vector and the stamp does not move, so the stamp
// comes from the team colour and not from the argument.
TEST_F(LegacyShipPass, TheTeamColourIsWrittenOnceUntilItChanges)
{
    Ship* ship = MakeShip(50.0f, 1.0f, true, true);
    ship->resetShaderVars(vector4(0.1f, 0.2f, 0.3f, 1.0f));
    const uint32_t first = ship->appliedTeamColour();
    EXPECT_NE(first, EntWithMesh::kNoColourApplied);
    ship->resetShaderVars(vector4(0.4f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(ship->appliedTeamColour(), first) << "the same colour is not written again";
    // Without a mesh instance there is nothing to write into.
    Ship* bare = MakeShip(50.0f, 1.0f, false, false);
    // The stamp must stay at the value for none here. Otherwise a mesh instance attached later
    // would be taken as already coloured and never get its colours.
    bare->resetShaderVars(vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bare->appliedTeamColour(), EntWithMesh::kNoColourApplied);
}

// The shader step changes the registry's own colour, not a copy on the ship, so the badge is
// looked for there. Only an owned ship has a player whose colour could be changed.
TEST_F(LegacyShipPass, AColourWithoutABadgeGetsTheDefaultOneRegisteredForItsOwnersPlayer)
{
    // No texture registry here: a colour keeps the badge's name alone.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    Player owner(0, 0);
    // The owner points at handle 0. The loop empties the registry before it adds a colour, so each
    // row's colour is the one found under that handle.
    owner.m_teamColourHandle = 0;
    struct Case {
        const char* name;
        const char* badge;
        bool owned;
        // The registry's colour's badge after the ship's shader step.
        const char* registered;
    };
    const Case cases[] = {
        {"no badge: the default one", "", true, "builtin:badges\\default.tga"},
        {"a badge of its own is kept", "badges\\wolf.tga", true, "badges\\wolf.tga"},
        {"no owner: nothing registered", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamColourRegistry::Instance()->clear();
        TeamColour colour;
        colour.setTeamColours(vector4(1.0f, 0.0f, 0.0f, 1.0f), vector4(0.0f, 0.0f, 1.0f, 1.0f));
        if (c.badge[0] != '\0')
            colour.setBadgeTexture(c.badge);
        TeamColourRegistry::Instance()->AddTeamColour(colour);
        colour.Unlink();
        Ship* ship = MakeShip(50.0f, 1.0f, true, true);
        if (c.owned)
            ship->setPlayerOwner(&owner);
        ship->resetShaderVars(vector4(0.0f, 0.0f, 0.0f, 0.0f));
        const TeamColour& after = TeamColourRegistry::Instance()->GetTeamColour(0);
        // The expected name in the first row carries the "builtin:" prefix, while a badge the
        // player chose keeps the name it was given, without a prefix.
        EXPECT_EQ(after.getBadgeTextureName(), c.registered);
        // The next frame finds the colour as it left it: nothing is registered or written again.
        const uint32_t checksum = after.getChecksum();
        const uint32_t applied = ship->appliedTeamColour();
        ship->resetShaderVars(vector4(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(TeamColourRegistry::Instance()->GetTeamColour(0).getChecksum(), checksum);
        EXPECT_EQ(ship->appliedTeamColour(), applied);
        // The player is a local of this test, while the ships live until TearDown. The link is cut
        // here so that a ship is not deleted holding a pointer to a player that has gone.
        ship->setPlayerOwner(nullptr);
    }
    TeamColourRegistry::Shutdown();
}

// A variable's four floats, or nothing for a block without it.
std::vector<float> Value(const CompoundStateBlockInstance* block, const char* name)
{
    // A null block, a block without values and an unknown name all end in an empty list, which
    // compares unequal to any four floats, so a missing variable fails a test instead of crashing
    // it.
    const StateVariableInstance* values = block != nullptr ? block->getValues() : nullptr;
    const int row = values != nullptr ? values->findVariable(name) : -1;
    if (row < 0)
        return {};
    float v[4];
    // The value is stored as raw bytes, so it is copied rather than cast. The copy reads 16 bytes,
    // which means this may only be used for vector variables.
    std::memcpy(v, values->getVar(static_cast<uint32_t>(row)).data, sizeof v);
    return {v[0], v[1], v[2], v[3]};
}

// What a ship's shader step needs: the state blocks, the shader keys, the shadow colour (0.1, 0.2,
// 0.3, 1) and the mesh shaders; put away again at the end.
struct ShaderEnvironment {
    bool ready = false;
    ShaderEnvironment()
    {
        // The three start in this order and stop at the first that fails. Only when all have
        // succeeded is there a shadow manager for the next step to give its colour to.
        ready = StateBlockManager::startup() && ShaderVariablesStartup() && ShadowManager::startup();
        if (ready)
            ShadowManager::m_instance->setColour(vector4(0.1f, 0.2f, 0.3f, 1.0f));
        MeshShadersInstall();
    }
    ~ShaderEnvironment()
    {
        MeshShadersReset();
        ShadowManager::shutdown();
        StateBlockManager::shutdown();
        ShaderVariablesStartup();
    }
    // A copy would shut the shared managers down a second time when it ended, so copying is ruled
    // out.
    ShaderEnvironment(const ShaderEnvironment&) = delete;
    ShaderEnvironment& operator=(const ShaderEnvironment&) = delete;
};

// Two kinds of value are checked: the team colours go into all three lists, once per change, while
// the shadow colour and the thruster weight go only into the list in use on each frame.
TEST_F(LegacyShipPass, TheShadersTakeTheTeamColoursTheShadowColourAndTheThrusterWeight)
{
    // The environment is declared outside the inner braces, so the state blocks, the mesh and
    // their instances end before the managers they rely on are shut down.
    const ShaderEnvironment environment;
    ASSERT_TRUE(environment.ready);
    {
        // A hull block and a thruster block in each of the mesh's three lists.
        CompoundStateBlock hull, thruster;
        hull.setName("ship");
        thruster.setName("thruster");
        ParentMesh parent;
        parent.setHasAlphaShader(true);
        const vector4 unset(9.0f, 9.0f, 9.0f, 9.0f);
        for (int list = 0; list < 3; ++list)
            for (CompoundStateBlock* block : {&hull, &thruster}) {
                auto* shader = new CompoundStateBlockInstance(block);
                StateVariableInstance* values = shader->getValues();
                ASSERT_NE(values, nullptr);
                // Every variable starts at nine, a value no step writes, so a nine found later
                // means that the variable was not touched.
                for (const char* name : {"$teambase", "$teamstripe", "$shadowColour", "$weight"}) {
                    values->addVariable(name, StateVarVector);
                    values->setVariable(stateVariableKey(name), unset);
                }
                parent.addShader(StateBlock_Type(list), shader);
            }
        // The ship is made bare and given its instance by hand, because the mesh is a local here.
        // MakeShip would add one of its own to the fixture's list.
        Ship* ship = MakeShip(50.0f, 1.0f, false, false);
        MeshInstance* instance = MeshInstance::create();
        instance->attachMesh(&parent);
        ship->setMeshInstance(instance);
        ship->adjustShader();
        const std::vector<float> nine = {9.0f, 9.0f, 9.0f, 9.0f};
        for (int list = 0; list < 3; ++list) {
            SCOPED_TRACE(list);
            // The order in each list is the order of adding: the hull is entry 0 and the thruster
            // entry 1, which the index checks below rely on.
            const ShaderList& shaders = instance->getShaders(list);
            ASSERT_EQ(shaders.size(), 2u);
            for (const CompoundStateBlockInstance* shader : shaders) {
                // The colour without a registry: white.
                EXPECT_EQ(Value(shader, "$teambase"), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
                EXPECT_EQ(Value(shader, "$teamstripe"), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
            }
            // The per-frame values only in the list in use (the first).
            const bool current = list == 0;
            // Lists 1 and 2 must still hold the nines. The per-frame values are written again
            // after a switch of list, so an unused one may stay out of date.
            EXPECT_EQ(Value(shaders[0], "$shadowColour"),
                      current ? (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}) : nine);
            EXPECT_EQ(Value(shaders[0], "$weight"), nine) << "a hull has no thrust";
            // No engines running: no thrust.
            EXPECT_EQ(Value(shaders[1], "$weight"), current ? (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}) : nine);
        }
        // The colours are written once: a changed value stays until the colour changes.
        StateVariableInstance* first = instance->getShaders(0)[0]->getValues();
        // The value is spoiled by hand and the step run again. The nine surviving proves that the
        // unchanged team colour was skipped, rather than the same white being written twice.
        first->setVariable(stateVariableKey("$teambase"), unset);
        ship->adjustShader();
        EXPECT_EQ(Value(instance->getShaders(0)[0], "$teambase"), nine);
        // The mesh ends with the inner braces but the ship lives until TearDown, so the instance
        // attached to the mesh has to be dropped first.
        ship->setMeshInstance(nullptr);
    }
}

// The choice of block set leaves no renderer call that could be checked directly, so the shadow
// colour serves as a tracer: each set starts at nine, and a changed value means that a draw ran
// with that set current.
TEST_F(LegacyShipPass, AShadowedShipDrawsItsShadowedPassAndItsAddedLightsWithTheirBlockSets)
{
    // Which of the mesh instance's block sets each draw took shows in the per-frame shadow colour,
    // which the mesh pass writes into the set in use only.
    const ShaderEnvironment environment;
    ASSERT_TRUE(environment.ready);
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    // The whole pass reports the nearest ship to the sound manager, so the sounds have to be set
    // up before it runs.
    QvTest::KnownSounds sounds;
    CameraOrbitTarget camera;
    AimFromAfar(camera);
    struct Case {
        const char* name;
        uint32_t shadows;
        // Through the whole pass, or the shadow batch's flush alone.
        bool wholePass;
        // The sets whose blocks took the shadow colour: the usual, the added lights, the shadowed.
        bool written[3];
    };
    // With one shadow the ship goes through three draws and touches every set. The flush on its
    // own, with the same ship, touches only set 2, which places the writes to sets 0 and 1 in the
    // rest of the pass.
    const Case cases[] = {
        {"no shadows", 0, true, {true, false, false}},
        // The depth image with the usual set (under the depth block), the shadowed pass with set
        // 2, then the other lights added with set 1.
        {"casting a shadow", 1, true, {true, true, true}},
        {"the flush alone", 1, false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of shadows is set before the ship is drawn, since the pass reads it then to
        // decide whether the ship goes into the shadow batch.
        gfxOptionsManager::instance()->numShadows = c.shadows;
        CompoundStateBlock hull;
        hull.setName("ship");
        ParentMesh parent;
        parent.setHasAlphaShader(true);
        const vector4 unset(9.0f, 9.0f, 9.0f, 9.0f);
        for (int list = 0; list < 3; ++list) {
            auto* shader = new CompoundStateBlockInstance(&hull);
            StateVariableInstance* values = shader->getValues();
            ASSERT_NE(values, nullptr);
            values->addVariable("$shadowColour", StateVarVector);
            values->setVariable(stateVariableKey("$shadowColour"), unset);
            parent.addShader(StateBlock_Type(list), shader);
        }
        Ship* ship = MakeShip(50.0f, 1.0f, false, false);
        MeshInstance* instance = MeshInstance::create();
        instance->attachMesh(&parent);
        ship->setMeshInstance(instance);
        if (c.wholePass) {
            // The pass takes its ships from the global viewer, so one is made for the row and
            // removed again. Leaving it set would hand the ship to later tests after its deletion.
            g_pViewer = new Viewer;
            g_pViewer->getRenderListType(EntType::Ship).push_back(ship);
            renderShips(&camera);
            EXPECT_EQ(g_numShipShadows, c.shadows);
            delete g_pViewer;
            g_pViewer = nullptr;
        } else {
            // The batch is built by hand with one ship whose tile is the whole texture, as the
            // placer would give for a scale of 1. The flush has to count itself and leave the
            // batch empty for the next ships.
            std::vector<ShadowedShipBatched> batch(1);
            batch[0].ship = ship;
            batch[0].scale = 1.0f;
            uint32_t flushes = 0;
            FlushShadowBatch(&camera, batch, flushes);
            EXPECT_EQ(flushes, 1u);
            EXPECT_TRUE(batch.empty());
        }
        for (int list = 0; list < 3; ++list)
            EXPECT_EQ(Value(instance->getShaders(list)[0], "$shadowColour") != std::vector<float>(4, 9.0f),
                      c.written[list])
                << "set " << list;
        // Later draws expect set 0. A ship left on another set would have its per-frame values
        // written where the next ordinary draw does not look.
        EXPECT_EQ(instance->getCurrentList(), 0) << "the usual set is put back";
        ship->setMeshInstance(nullptr);
    }
    // A ship drawn on its own takes the added lights for a shadow of several passes only.
    EXPECT_EQ(ShipPassMath::blockSetForDirectDraw(0), ShipPassMath::kBaseSet);
    EXPECT_EQ(ShipPassMath::blockSetForDirectDraw(1), ShipPassMath::kAddedLightsSet);
}

// The ships' hyperspace windows over an effect manager that knows two gates.
class LegacyShipWindows : public LegacyShipPass {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it puts the recording table and the entity ids in
        // place that the rest needs.
        LegacyShipPass::SetUp();
        // The manager is closed before it is opened, so that it knows exactly the two gates added
        // below and any other name is an unknown one.
        FXManager::Shutdown();
        FXManager::Initialize();
        for (const char* name : {"hyperspace_gate", "wide_gate"}) {
            auto* type = new FXHyperspace::Type(name);
            type->texture.clear();
            type->edgeTexture.clear();
            type->edgeTexture2.clear();
            FXManager::Instance()->TypeAdd(type);
        }
        // Calls name the sound only as "jump_in", while the count is kept under this full path, so
        // the tests also check that the name is turned into the path.
        QvTest::StartSuiteSounds().add("data:sound/sfx/jump_in");
    }
    void TearDown() override
    {
        // The windows go before the base TearDown deletes the ships they belong to, and the hooks
        // go before the effect manager they would call into.
        ShipVis::clear();
        ShipVis::uninstallHooks();
        QvTest::EndSuiteSounds();
        FXManager::Shutdown();
        LegacyShipPass::TearDown();
    }
    // This is a running total, so a test with several rows has to take the difference before and
    // after.
    static size_t Played(const std::string& path) { return QvTest::KnownSounds::Started(path); }
};

// The sound does not depend on the gate: a jump with an unknown effect is still heard. The return
// value speaks for the gate alone, so a false there does not mean that nothing happened.
TEST_F(LegacyShipWindows, AWindowStartsItsGateAndPlaysItsSoundEvenWhenTheGateCannotBeMade)
{
    struct Case {
        const char* name;
        const char* effect;
        const char* sound;
        bool started;
        size_t played;
    };
    const Case cases[] = {
        {"a named gate with its sound", "wide_gate", "jump_in", true, 1},
        {"the default gate for no name", nullptr, "jump_in", true, 1},
        {"an unknown gate: its sound all the same", "no_such_gate", "jump_in", false, 1},
        {"no sound", "wide_gate", "", true, 0},
        {"no sound named", "wide_gate", nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ship = MakeShip(50.0f, 1.0f, true, true);
        const size_t before = Played("data:sound/sfx/jump_in");
        // The first call makes the ship's window and the lookup must then find that same object.
        // Two windows for one ship would let one be stopped while the other stayed open.
        ShipVis& window = ShipVis::forShip(ship);
        EXPECT_EQ(&window, ShipVis::of(ship)) << "one window a ship";
        const vector3 at(100.0f, 200.0f, 300.0f);
        // The three sizes are different on purpose: the offset checked below has to be the third,
        // 30, the length, and not the width or height.
        EXPECT_EQ(window.startHyperspaceFX(at, matrix3::ident, 10.0f, 20.0f, 30.0f, c.effect, c.sound), c.started);
        EXPECT_EQ(Played("data:sound/sfx/jump_in") - before, c.played);
        EXPECT_EQ(window.isHyperspaceEffectAlive(), c.started);
        matrix4 frame;
        // With no living gate there is no frame to report, and the caller has to heed the result
        // before using the matrix.
        EXPECT_EQ(window.getHyperspaceFXTransform(frame), c.started);
        if (c.started) {
            EXPECT_EQ(frame.GetRow(3), at) << "framed at the position";
            vector3 offset;
            ASSERT_TRUE(window.getHyperspaceFXOffset(offset));
            EXPECT_FLOAT_EQ(offset.z, 30.0f) << "one length ahead";
            window.stopHyperspaceFX();
            EXPECT_FALSE(window.isHyperspaceEffectAlive());
        }
    }
}

// Follows a window through the simulation's own hooks: opened with the jump's sizes, resized and
// moved by the pass, used for the clip plane and closed. Before the hooks are installed and after
// they are removed the same calls must do nothing.
TEST_F(LegacyShipWindows, TheSimulationsJumpsOpenAndCloseTheWindowsThePassClipsBy)
{
    Ship* ship = MakeShip(50.0f, 1.0f, true, true);
    ship->setPosition(vector3(500.0f, 0.0f, 0.0f));
    ShipPassHooks::HyperspaceEffect effect;
    // Neutral hooks: a jump opens nothing.
    SimHooks::effects().hyperspaceStart(ship, 10.0f, 20.0f, 30.0f, "", "jump_in");
    // A neutral hook must not even make an empty window, so the lookup itself has to find nothing.
    EXPECT_EQ(ShipVis::of(ship), nullptr);
    EXPECT_FALSE(ShipPassHooks::hyperspaceEffect(ship, effect));

    ShipVis::installHooks();
    SimHooks::effects().hyperspaceStart(ship, 10.0f, 20.0f, 30.0f, "", "jump_in");
    ASSERT_NE(ShipVis::of(ship), nullptr);
    EXPECT_EQ(Played("data:sound/sfx/jump_in"), 1u);
    ASSERT_TRUE(ShipPassHooks::hyperspaceEffect(ship, effect)) << "the default gate is alive";
    EXPECT_EQ(effect.transform.GetRow(3), vector3(500.0f, 0.0f, 0.0f));
    // Here the offset is still the length of 30 that the jump gave. The pass's sizing further down
    // replaces it with one worked out from the ship.
    EXPECT_FLOAT_EQ(effect.offset.z, 30.0f);
    // The plane's half-size: the ship's half extents by its enlargement and the clip size.
    const vector3 half = (ship->getBox().Max - ship->getBox().Min) * 0.5f;
    const float w = HyperspaceEffectSettings::Current().clipSize;
    EXPECT_FLOAT_EQ(effect.size.x, half.x * w);
    EXPECT_FLOAT_EQ(effect.size.y, half.y * w);

    // The pass moves the window with the ship.
    ship->setPosition(vector3(600.0f, 0.0f, 0.0f));
    // The window does not follow the ship on its own. This call moves it, so it has to run before
    // the frame is read for clipping.
    ShipPassHooks::sizeHyperspaceEffect(ship);
    ASSERT_TRUE(ShipPassHooks::hyperspaceEffect(ship, effect));
    EXPECT_EQ(effect.transform.GetRow(3), vector3(600.0f, 0.0f, 0.0f));

    // Sized by the ship's extents: the offset is one length of the window, its half depth by the
    // lead.
    const float length = half.z * HyperspaceEffectSettings::Current().effectLead;
    EXPECT_FLOAT_EQ(effect.offset.z, length);
    // Entering, the plane faces along the window's axis, one offset ahead of its centre.
    Selection members;
    members.push_back(ship);
    // The clip plane needs a squadron as well as a window, since the direction of the jump is kept
    // there. The squadron is a local, so the ship is taken out of it before the test ends.
    Squadron wing(members, "wing");
    ship->setSquadron(&wing);
    wing.setHyperspaceProgress(0.5f, true);
    // The calls recorded so far are dropped so that the plane found next is the one loaded by this
    // call.
    RglKit::Calls().clear();
    EXPECT_TRUE(enableHyperspaceClipPlane(ship, false));
    const std::vector<std::vector<double>> planes = RglKit::CallsOf("clipPlane");
    ASSERT_EQ(planes.size(), 1u);
    ASSERT_EQ(planes[0].size(), 5u);
    EXPECT_EQ(std::vector<double>(planes[0].begin(), planes[0].begin() + 4),
              (std::vector<double>{double(kClipPlane0), 0.0, 0.0, 1.0}));
    // With the normal (0, 0, 1) through the point (600, 0, length) the last number is minus their
    // dot product, -length. The ship's x of 600 drops out because the normal has no x part.
    EXPECT_NEAR(planes[0][4], -length, 1e-3);

    SimHooks::effects().hyperspaceStop(ship);
    EXPECT_FALSE(ShipPassHooks::hyperspaceEffect(ship, effect)) << "the window closed";
    // A closed window has to stop the clipping as well, although the squadron still reports a jump
    // in progress.
    EXPECT_FALSE(enableHyperspaceClipPlane(ship, false));
    ship->setSquadron(nullptr);
    ShipVis::uninstallHooks();
    SimHooks::effects().hyperspaceStart(ship, 10.0f, 20.0f, 30.0f, "", "");
    // The ship's window object outlives the stop and is still found here; what has ended is its
    // gate. Being found and being alive are therefore checked separately.
    EXPECT_FALSE(ShipVis::of(ship)->isHyperspaceEffectAlive()) << "neutral again";
}

// A raised defence field shows its effect once the game's rendering is set up: the field manager's
// first call makes the effect its type names, scaled to the field's radius; later calls move it to
// the ship's drawn centre; its end destroys it. A name without an effect type shows nothing, and
// the game's end takes the hooks and the effects away.
TEST_F(LegacyShipWindows, TheGamesRenderingShowsARaisedDefenceFieldUntilItFalls)
{
    Ship* ship = MakeShip(50.0f, 1.0f, true, true);
    SimHooks::Effects& hooks = SimHooks::effects();
    // A number of 0 means no effect, both as an answer and as the argument that asks for a new
    // one.
    EXPECT_EQ(hooks.fieldEffect(0, ship, "wide_gate", 300.0f), 0u) << "neutral before the set-up";

    // Starting the game's rendering is what installs the field hook; the call above, with the same
    // arguments, shows nothing.
    ASSERT_TRUE(gameRenderStartupGame());
    FXManager& fx = *FXManager::Instance();
    const uint32_t number = hooks.fieldEffect(0, ship, "wide_gate", 300.0f);
    ASSERT_NE(number, 0u);
    // The number is the field's own and is mapped to the effect manager's handle here. The handle
    // is kept so that the effect can be looked up after the field has gone.
    const FXManager::Handle effect = DefenseFieldVis::effect(number);
    ASSERT_TRUE(effect.isValid());
    ASSERT_NE(fx.ObjectGet(effect), nullptr);
    EXPECT_FLOAT_EQ(fx.ObjectGet(effect)->scale, 300.0f) << "scaled to the radius";
    matrix4 frame;
    ASSERT_TRUE(fx.ObjectGetTransform(effect, frame));
    EXPECT_EQ(frame.GetRow(3), ship->getInterpolatedGeometricCenter());

    // Kept while the field stays up: the same effect, moved with the ship.
    ship->setPosition(vector3(700.0f, -20.0f, 5.0f));
    // The drawn centre comes from the bounding volumes, so these are brought up to date after the
    // move; the effect is placed by that centre.
    ship->UpdateBoundingVolumes();
    // Handing the number back moves the existing effect. A new number, or a count above one, would
    // mean that an effect is left behind on every frame.
    EXPECT_EQ(hooks.fieldEffect(number, ship, "wide_gate", 300.0f), number);
    EXPECT_EQ(DefenseFieldVis::count(), 1u);
    ASSERT_TRUE(fx.ObjectGetTransform(effect, frame));
    EXPECT_EQ(frame.GetRow(3), vector3(700.0f, -20.0f, 5.0f));
    EXPECT_EQ(frame.GetRow(0), vector3(1.0f, 0.0f, 0.0f)) << "never turned";

    hooks.fieldEffectEnd(number);
    EXPECT_EQ(DefenseFieldVis::count(), 0u);
    // The old handle must no longer find anything, which shows that the effect itself was
    // destroyed and not just the number forgotten.
    EXPECT_EQ(fx.ObjectGet(effect), nullptr) << "the fallen field's effect is gone";

    struct Case {
        const char* what;
        const char* name;
    };
    // A name without an effect type, an empty one and a null one all have to give 0 and leave no
    // entry in the count.
    for (const Case& c : {Case{"an unknown effect", "no_such_field"}, Case{"no name", ""}, Case{"none", nullptr}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hooks.fieldEffect(0, ship, c.name, 300.0f), 0u);
        EXPECT_EQ(DefenseFieldVis::count(), 0u);
    }

    // This field is left up on purpose, so that the end of the game has something to remove.
    ASSERT_NE(hooks.fieldEffect(0, ship, "wide_gate", 150.0f), 0u);
    gameRenderShutdownGame();
    EXPECT_EQ(DefenseFieldVis::count(), 0u);
    EXPECT_EQ(hooks.fieldEffect(0, ship, "wide_gate", 300.0f), 0u) << "neutral after the game";
}

TEST_F(LegacyShipPass, TheSixteenthCrossSectionFillsTheAtlasAndTheSeventeenthStartsANewOne)
{
    // Render textures over the recording table: buffers of the size asked for.
    gl.createPbuffer = [](unsigned int w, unsigned int h, PBufferTexture, unsigned int, unsigned int) {
        PBuffer* buffer = new PBuffer;
        buffer->width = static_cast<int32_t>(w);
        buffer->height = static_cast<int32_t>(h);
        return buffer;
    };
    gl.destroyPbuffer = [](PBuffer* buffer) { delete buffer; };
    // The table's slots are replaced before the managers are started, as both are handed the table
    // and the render textures ask it for their buffers.
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    RenderTextureManager::startup();
    ASSERT_TRUE(RenderTextureManager::initialize(&gl));
    ASSERT_NE(RenderTextureManager::m_instance->get(RenderTextureManager::HyperspacePosition), nullptr);
    // Every ship has a live window.
    const auto savedEffect = ShipPassHooks::hyperspaceEffect;
    ShipPassHooks::hyperspaceEffect = [](const Ship*, ShipPassHooks::HyperspaceEffect& out) {
        out.transform = matrix4::ident;
        out.offset = vector3(0.0f, 0.0f, 0.0f);
        out.size = vector2(10.0f, 10.0f);
        return true;
    };
    CameraOrbitTarget camera;
    AimFromAfar(camera);
    std::vector<Ship*> crossing;
    // The atlas holds 4 x 4 = 16 tiles, so 17 ships are the fewest that need a second one.
    for (int i = 0; i < 17; ++i)
        crossing.push_back(MakeShip(50.0f + static_cast<float>(i), 1.0f, true, true));
    RglKit::Calls().clear();
    drawHyperspaceClip(&camera, crossing);
    // The tiles' viewports: 128 texels square in a 512 atlas of 4 x 4.
    std::vector<std::pair<double, double>> tiles;
    // Viewports of other sizes are passed over, so what remains is one entry per tile in the order
    // of drawing.
    for (const std::vector<double>& call : RglKit::CallsOf("setViewport"))
        if (call.size() == 4 && call[2] == 128.0 && call[3] == 128.0)
            tiles.emplace_back(call[0], call[1]);
    ASSERT_EQ(tiles.size(), 17u);
    EXPECT_EQ(tiles[1], std::make_pair(128.0, 0.0));
    // Tile 4 is the first of the second row, which shows that the index wraps after four columns;
    // tile 15 is the last, at 3 x 128 = 384 both ways.
    EXPECT_EQ(tiles[4], std::make_pair(0.0, 128.0));
    EXPECT_EQ(tiles[15], std::make_pair(384.0, 384.0));
    EXPECT_EQ(tiles[16], std::make_pair(0.0, 0.0)) << "the seventeenth starts a new atlas at tile 0";
    // Two atlases drawn into and read back as textures.
    EXPECT_EQ(RenderTextureManager::m_instance->appliedCount(), 2u);
    EXPECT_EQ(RglKit::CallsOf("bindAsTexture").size(), 2u);
    ShipPassHooks::hyperspaceEffect = savedEffect;
    // The render textures are shut down here, while the table still has the slot that destroys
    // their buffers; TearDown puts the old table back.
    RenderTextureManager::shutdown();
}

// The result says whether the plane applies, not whether it was loaded: with clipping switched off
// on the command line it is still true, yet no plane reaches the renderer. A window and a squadron
// are both needed.
TEST_F(LegacyShipPass, AHyperspacePlaneIsReportedWheneverItAppliesAndLoadedUnlessSwitchedOff)
{
    const auto savedEffect = ShipPassHooks::hyperspaceEffect;
    struct Case {
        const char* name;
        bool squadron, effect, noClip, entering, flip;
        bool applies;
        // The plane's z when loaded; 0 for none.
        double z;
    };
    // The direction and the flip each turn the normal round: entering gives z = 1, entering
    // flipped -1, and leaving -1 as well.
    const Case cases[] = {
        {"entering", true, true, false, true, false, true, 1.0},
        {"entering, flipped", true, true, false, true, true, true, -1.0},
        {"leaving", true, true, false, false, false, true, -1.0},
        {"switched off", true, true, true, true, false, true, 0.0},
        {"no window", true, false, false, true, false, false, 0.0},
        {"no squadron", false, true, false, true, false, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook is a lambda without captures, so the row's setting reaches it through a static.
        // A static is initialised only once, which is why it is assigned anew for every row.
        static bool s_effect = false;
        s_effect = c.effect;
        ShipPassHooks::hyperspaceEffect = [](const Ship*, ShipPassHooks::HyperspaceEffect& out) {
            out.transform = matrix4::ident;
            out.offset = vector3(0.0f, 0.0f, 0.0f);
            return s_effect;
        };
        if (c.noClip)
            CmdLine::Add("noHSClip", "");
        Ship* ship = MakeShip(50.0f, 1.0f, true, true);
        Selection members;
        members.push_back(ship);
        Squadron* wing = c.squadron ? new Squadron(members, "wing") : nullptr;
        ship->setSquadron(wing);
        if (wing != nullptr)
            wing->setHyperspaceProgress(0.5f, c.entering);
        RglKit::Calls().clear();
        EXPECT_EQ(enableHyperspaceClipPlane(ship, c.flip), c.applies);
        const std::vector<std::vector<double>> planes = RglKit::CallsOf("clipPlane");
        if (c.z == 0.0) {
            EXPECT_TRUE(planes.empty());
        } else {
            ASSERT_EQ(planes.size(), 1u);
            // The slot records the plane's OpenGL name and its four values: the window's axis,
            // through its centre at the origin.
            EXPECT_EQ(planes[0], (std::vector<double>{double(kClipPlane0), 0.0, 0.0, c.z, 0.0}));
        }
        // The ship outlives the row, so it is taken out of the squadron before the squadron is
        // deleted.
        ship->setSquadron(nullptr);
        delete wing;
        // The switch is removed after every row, so that it does not turn clipping off for the
        // rows that follow.
        CmdLine::Remove("noHSClip");
    }
    ShipPassHooks::hyperspaceEffect = savedEffect;
}

// A crossing ship's scars have to be cut by the same plane as its hull, so they are drawn in a
// step of their own. That step loads the plane, draws, and leaves the plane off again for whatever
// is drawn next.
TEST_F(LegacyShipPass, TheScarsOfAShipCrossingAHyperspacePlaneAreDrawnOnTheirOwnThroughItsPlane)
{
    ASSERT_TRUE(BattleScarManager::startup());
    const auto savedEffect = ShipPassHooks::hyperspaceEffect;
    static const Ship* s_crossing = nullptr;
    // Only the ship named in the static has a window. In the last row it is null, so the ship is
    // in a jumping squadron and still not crossing.
    ShipPassHooks::hyperspaceEffect = [](const Ship* ship, ShipPassHooks::HyperspaceEffect& out) {
        out.transform = matrix4::ident;
        out.offset = vector3(0.0f, 0.0f, 0.0f);
        return ship == s_crossing;
    };
    CameraOrbitTarget camera;
    AimFromAfar(camera);
    g_pViewer = new Viewer;
    struct Case {
        const char* name;
        bool crossing;
        bool visual;
        // Scar passes run (one a ship drawn on its own) and planes loaded.
        size_t passes;
        size_t planes;
    };
    // The second row loads a plane without drawing: the plane is set before the scars are looked
    // for. The third does neither, as its scars belong to the ordinary pass and would otherwise be
    // drawn twice.
    const Case cases[] = {
        {"crossing, its scars drawn through the plane", true, true, 1, 1},
        {"crossing, never scarred: no visual, nothing to draw", true, false, 0, 1},
        {"not crossing: its scars are the frame's scar pass's", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ship = MakeShip(50.0f, 1.0f, true, true);
        Selection members;
        members.push_back(ship);
        Squadron wing(members, "wing");
        ship->setSquadron(&wing);
        wing.setHyperspaceProgress(0.5f, true);
        s_crossing = c.crossing ? ship : nullptr;
        // Asking for the ship's visual makes one, which is what sets a ship that can have scars
        // apart from one that cannot.
        if (c.visual)
            SimVis::visualFor(ship);
        Selection& listed = g_pViewer->getRenderListType(EntType::Ship);
        // The viewer is shared by all the rows, so the ship of the row before has to be taken off
        // its list.
        listed.clear();
        listed.push_back(ship);
        RglKit::Calls().clear();
        renderBattleScarsHS(&camera);
        // The scar pass sets the polygon offset once each time it runs, so the number of these
        // calls stands for the number of passes.
        EXPECT_EQ(RglKit::CallsOf("setPolygonOffset").size(), c.passes);
        EXPECT_EQ(RglKit::CallsOf("clipPlane").size(), c.planes);
        const std::vector<std::vector<double>> caps = RglKit::CallsOf("setCap");
        const bool clippedScars =
            std::find(caps.begin(), caps.end(), std::vector<double>{53, 1}) != caps.end();
        // The plane has to be on only where scars were drawn; a row without a scar pass makes no
        // such demand.
        EXPECT_TRUE(clippedScars || c.passes == 0) << "the scars are drawn with the plane on";
        ASSERT_FALSE(caps.empty());
        // The last switch recorded has to turn the plane off, in every row, or the next thing
        // drawn would be cut by it.
        EXPECT_EQ(caps.back(), (std::vector<double>{53, 0})) << "and it is off after the step";
        EXPECT_FALSE(BattleScarManager::instance()->getClipPlane0());
        ship->setSquadron(nullptr);
        // The visual is cleared before the next row, which counts on a ship without one.
        SimVis::clear();
    }
    s_crossing = nullptr;
    delete g_pViewer;
    g_pViewer = nullptr;
    ShipPassHooks::hyperspaceEffect = savedEffect;
    BattleScarManager::shutdown();
}

// Each ship is counted once, as batched or as direct. Batching is for ships that need nothing of
// their own; a shadow, fading greebles or an alpha shader each takes a ship out of the batch.
TEST_F(LegacyShipPass, PlainShipsAreBatchedAndShadowedOrPartlyTransparentOnesDrawnOnTheirOwn)
{
    type->greeblesStartFade = 100.0f;
    type->greeblesOff = 300.0f;
    struct Case {
        const char* name;
        uint32_t shadows;
        float distance;
        bool alphaShader;
        uint32_t batched, direct, casts;
    };
    // At 200 the greebles are at half and differ from the hull. At 400 they are gone, so only the
    // alpha shader is left as a reason for drawing that ship directly.
    const Case cases[] = {
        {"plain", 0, 50.0f, false, 1, 0, 0},
        {"casting a shadow", 1, 50.0f, false, 0, 1, 1},
        {"greebles fading", 0, 200.0f, false, 0, 1, 0},
        {"an alpha shader", 0, 400.0f, true, 0, 1, 0},
    };
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    QvTest::KnownSounds sounds;
    CameraOrbitTarget camera;
    AimFromAfar(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxOptionsManager::instance()->numShadows = c.shadows;
        g_pViewer = new Viewer;
        Ship* ship = MakeShip(c.distance, 1.0f, true, c.alphaShader);
        g_pViewer->getRenderListType(EntType::Ship).push_back(ship);
        // The music hears of the nearest ship, not in a fight: the level music's volume follows
        // it (any far, fighting ship before the pass gives another).
        SoundManager::i()->SetNearestEntity(1e6f, true);
        renderShips(&camera);
        EXPECT_EQ(g_numShipsProcessedBatch, c.batched);
        EXPECT_EQ(g_numShipsProcessedDirect, c.direct);
        EXPECT_EQ(g_numShipShadows, c.casts);
        const float heard = SoundManager::i()->MusicVolumeOf(SoundManager::MT_Level);
        // The expected volume is not written out but made by reporting the row's own distance, out
        // of a fight, and reading the volume again. This keeps the test free of the formula behind
        // it.
        SoundManager::i()->SetNearestEntity(c.distance, false);
        EXPECT_FLOAT_EQ(heard, SoundManager::i()->MusicVolumeOf(SoundManager::MT_Level));
        // The same distance in a fight has to give another volume. Without this check the
        // comparison above could not tell which of the two the pass had reported.
        SoundManager::i()->SetNearestEntity(c.distance, true);
        EXPECT_NE(heard, SoundManager::i()->MusicVolumeOf(SoundManager::MT_Level)) << "not in a fight";
        delete g_pViewer;
        g_pViewer = nullptr;
    }
}

// All three entry points have to cope with having nothing to draw, and do so before they use the
// camera, which is null in each call here.
TEST_F(LegacyShipPass, WithoutShipsOrAViewerThePassDrawsNothing)
{
    RglKit::Calls().clear();
    renderShips(nullptr);
    EXPECT_TRUE(RglKit::Calls().empty());
    uint32_t flushes = 0;
    std::vector<ShadowedShipBatched> batch;
    FlushShadowBatch(nullptr, batch, flushes);
    // The counter must not move either, since it is what the number of atlas switches is read
    // from.
    EXPECT_EQ(flushes, 0u) << "an empty batch is not flushed";
    drawHyperspaceClip(nullptr, {});
    // Only the stencil function is put back.
    EXPECT_EQ(RglKit::CallsOf("setStencilFunc").size(), 1u);
}

}  // namespace
