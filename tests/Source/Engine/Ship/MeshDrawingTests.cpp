// Drawing and picking of mesh objects over a carrier with subsystems (defined and modelled by the
// test): the near-plane-of-interest scale, mesh / dot / nothing by distance and view, dots by the
// type's sensors representation, the closest rendered distance, shadow fading, and the
// subsystems' placement at their hardpoints, overlay templates and mouse-over sound. The renderer
// is a stand-in that records what it is asked to draw; the overlays' draws are those the interface
// graphics record.
#include <gtest/gtest.h>

#include <cfloat>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/TestSupport.h"

namespace {

// The surfaces the modelled carrier loads go after the world (a base before the kit's, so that
// it goes after it).
class MeshDrawingTest : private SimKit::WithView, private QvTest::WorkspaceGoesLast, public WeaponsKit::World {
protected:
    void SetUp() override
    {
        WeaponsKit::World::SetUp();
        carrier = SpawnPodCarrier();
        ASSERT_NE(carrier, nullptr);
        world.tick();  // no longer newborn: drawn
        SensorsManager::setEnabled(false);
        g_bUseNLips = true;
    }
    void TearDown() override
    {
        SensorsManager::setEnabled(false);
        g_bUseNLips = true;
        WeaponsKit::World::TearDown();
    }
    SubSystem* Sub(size_t i) const { return carrier->getHardPointManager().getHardPoints()[i]->getSubSystem(); }

    Ship* carrier = nullptr;
};

TEST_F(MeshDrawingTest, NearPlaneOfInterestScaleByCameraDistance)
{
    EntStatic* type = carrier->getStatic();
    type->dscl = 2.0f;
    type->dsclRange = 1000.0f;
    type->dsclFar = 0.5f;
    type->dsclFarRange = 3000.0f;
    struct Case {
        float distance, depth, dscl;
    };
    // Near: dscl; far: dsclFar; between, linear: 0.5 + 1.5 · (1 − 1000 / 2000) = 1.25 at 2000.
    const Case cases[] = {{500, 1, 2.0f}, {1000, 1, 2.0f}, {2000, 1, 1.25f}, {2000, 4, 5.0f},
                          {2500, 1, 0.875f}, {3000, 1, 0.5f}, {4000, 2, 1.0f}, {2000, -1, 0.0f}};
    for (const Case& c : cases) {
        carrier->setDistanceToCamera(c.distance);
        carrier->computeDscl(c.depth);
        EXPECT_FLOAT_EQ(carrier->getCurrentDscl(), c.dscl) << c.distance << " depth " << c.depth;
    }
    // A range that is not positive gives no scale between the two distances.
    type->dsclFarRange = 1000.0f;
    carrier->setDistanceToCamera(1000.0f);
    carrier->computeDscl(1.0f);
    EXPECT_FLOAT_EQ(carrier->getCurrentDscl(), 2.0f);
    g_bUseNLips = false;
    carrier->computeDscl(1.0f);
    EXPECT_EQ(carrier->getCurrentDscl(), 0.0f) << "the option off";
}

TEST_F(MeshDrawingTest, MeshDotOrNothingByDistanceAndView)
{
    EntStatic* type = carrier->getStatic();
    type->meshRenderLimit = 100.0f;
    type->dotRenderLimit = 1000.0f;
    type->SMRepresentation = 2;  // SoftDot
    struct Case {
        bool sensors;
        uint32_t viewMask;
        float distance;
        int32_t decision;
        float alpha;  // checked for the mesh only
    };
    // The mesh fades over the last 20 % below the limit: 90 of 80..100 → 0.5.
    const Case cases[] = {
        {false, 1, 50, 5, 1.0f},   {false, 1, 80, 5, 1.0f}, {false, 1, 90, 5, 0.5f},
        {false, 1, 100, 5, 0.0f},  {false, 1, 101, 4, 0},   {false, 1, 999, 4, 0},
        {false, 1, 1000, 3, 0},    {false, 0, 4999, 1, 0},  {false, 0, 5000, 0, 0},
        {false, 0x01000000, 10, 1, 0}, {true, 0, 10, 0, 0},  {true, 2, 10, 4, 0},
    };
    for (const Case& c : cases) {
        SensorsManager::setEnabled(c.sensors);
        carrier->setViewMask(c.viewMask);
        carrier->setDistanceToCamera(c.distance);
        float alpha = -1.0f;
        EXPECT_EQ(carrier->checkMeshInView(&alpha), c.decision) << c.distance << " mask " << c.viewMask;
        if (c.decision == 5) {
            EXPECT_FLOAT_EQ(alpha, c.alpha) << c.distance;
        }
    }
    // The sensors view draws a type shown as a mesh as its mesh; a selected one blinks away.
    SensorsManager::setEnabled(true);
    carrier->setViewMask(1);
    type->SMRepresentation = 1;
    EXPECT_EQ(carrier->checkMeshInView(nullptr), 5);
    type->SMRepresentation = 2;
    carrier->setSelected(true);
    {
        // A sensors view in the off part of its blink (0.9 s into the period).
        SensorsManager blink(nullptr);
        blink.update(0.9f);
        EXPECT_EQ(carrier->checkMeshInView(nullptr), 0) << "selected while the blink is off";
        blink.update(0.5f);
        EXPECT_EQ(carrier->checkMeshInView(nullptr), 4) << "selected while the blink is on";
    }
    carrier->setSelected(false);
    SensorsManager::setEnabled(false);
    carrier->setDistanceToCamera(10.0f);
    carrier->setHidden(true);
    EXPECT_EQ(carrier->checkMeshInView(nullptr), 0) << "hidden";
}

TEST_F(MeshDrawingTest, DotsByTheSensorsRepresentation)
{
    EntStatic* type = carrier->getStatic();
    ASSERT_EQ(carrier->getUniquePixelColour(), vector4(0, 0, 0, 0)) << "a type without a pixel colour";
    const vector4 given(0.25f, 0.5f, 0.75f, 1.0f);
    struct Case {
        int32_t representation;
        bool result;
        uint32_t dots;
    };
    const Case cases[] = {{0, true, 0}, {1, false, 0}, {3, true, 1}};  // Invisible, Mesh, HardDot
    for (const Case& c : cases) {
        type->SMRepresentation = c.representation;
        const uint32_t before = DotManager::i()->m_count;
        EXPECT_EQ(carrier->renderDot(given, 3.0f), c.result) << c.representation;
        EXPECT_EQ(DotManager::i()->m_count - before, c.dots) << c.representation;
    }
    EXPECT_EQ(DotManager::i()->m_lastColour, given) << "no colour of its own: the one given";
    EXPECT_EQ(DotManager::i()->m_lastSize, 3.0f);
}

TEST_F(MeshDrawingTest, TheMeshIsDrawnAtItsRootAndItsClosestDistanceKept)
{
    // Turned a quarter about z, at (30, 40, 0), with a near-plane-of-interest scale of 1.
    const matrix3 quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
    carrier->getInterpolData().resetTransform(vector3(30, 40, 0), quarter);
    carrier->setCurrentDscl(1.0f);
    carrier->setViewMask(1);
    carrier->setDistanceToCamera(50.0f);
    MeshRenderProxy proxy;
    proxy.frameCounter = 7;
    carrier->resetRenderedFlags();
    EXPECT_FALSE(carrier->hasBeenRenderedAt(1.0e18f));
    EXPECT_EQ(static_cast<EntWithMesh*>(carrier)->render(proxy), 5);
    ASSERT_EQ(proxy.hierarchiesDrawn, 1u);
    const matrix4 expected(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 30, 40, 0, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(proxy.lastRoot[i], expected[i]) << i;
    EXPECT_EQ(carrier->getRenderedDistance(), 2500.0f) << "squared distance 30² + 40²";
    EXPECT_TRUE(carrier->hasBeenRenderedAt(50.5f));
    EXPECT_FALSE(carrier->hasBeenRenderedAt(50.0f));
    // A farther draw keeps the closer distance.
    proxy.cameraPosition = vector3(-30, -40, 0);
    static_cast<EntWithMesh*>(carrier)->render(proxy);
    EXPECT_EQ(carrier->getRenderedDistance(), 2500.0f);
}

TEST_F(MeshDrawingTest, AModelledCarrierAndItsSubsystemsArePickedByTheirMeshes)
{
    // The carrier's and the pods' model files hang their meshes on joints: precise targets, with
    // the distances of a type that gives none.
    std::vector<EntWithMesh*> objects = {carrier, Sub(0), Sub(1)};
    for (EntWithMesh* object : objects) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(PreciseSelTarg::suitableHierarchy(object->getHierarchy()));
        const auto* target = dynamic_cast<const PreciseSelTarg*>(object->getSelTarg(0));
        ASSERT_NE(target, nullptr) << object->getStatic()->name;
        EXPECT_EQ(target->getMeshDistance(), 1000.0f);
        EXPECT_EQ(target->getOBBDistance(), 8000.0f);
    }
    // A limit of the type's: 50 and 400 once the targets are chosen again.
    carrier->getStatic()->preciseSelectionLimit = 50.0f;
    carrier->SetPreciseSelection();
    const auto* target = dynamic_cast<const PreciseSelTarg*>(carrier->getSelTarg(1));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getMeshDistance(), 50.0f);
    EXPECT_EQ(target->getOBBDistance(), 400.0f);
    // Drawn as a mesh, the workspace makes it visible.
    MeshRenderProxy proxy;
    carrier->getRenderWorkspace().alpha = 0.0f;
    carrier->EntWithMesh::renderUpdateWS(0.016f, proxy, 0);
    EXPECT_EQ(carrier->getRenderWorkspace().alpha, 1.0f);
}

TEST_F(MeshDrawingTest, ShadowsFadeWithDistance)
{
    struct Case {
        int mode;
        float distance;
        int type;
        bool first, second;
        float strength;
    };
    const Case cases[] = {
        {2, 100, 2, true, true, 1.0f},      {2, 7500, 0, true, false, 1.0f}, {2, 9125, 1, false, true, 0.5f},
        {1, 9125, 2, false, true, 0.5f},     {2, 10750, 2, false, false, 0.0f}, {0, 100, 2, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        MeshRenderWorkspace workspace;
        workspace.ShadowSetup(c.mode, c.distance, 3.0f, c.type);
        EXPECT_EQ(workspace.shadowKinds[0], c.first) << c.mode << " " << c.distance;
        EXPECT_EQ(workspace.shadowKinds[1], c.second) << c.mode << " " << c.distance;
        EXPECT_FLOAT_EQ(workspace.shadowStrength, c.strength) << c.mode << " " << c.distance;
    }
    const MeshRenderWorkspace fresh;
    EXPECT_EQ(fresh.alpha, 0.0f);
    EXPECT_EQ(fresh.clipPlane, vector4(0, 0, 0, 10000));
    EXPECT_EQ(fresh.clipFade, -1.0f);
    EXPECT_EQ(fresh.markers[1].index, -1);
}

TEST_F(MeshDrawingTest, ASubsystemIsDrawnAtItsHardpointWithinTheShipsTransform)
{
    // The ship's root: turned a quarter about z (x → y, y → −x), at (100, 0, 0). A hardpoint at
    // p (identity orientation) lands at p · R + t.
    const matrix4 parent(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1);
    struct Case {
        size_t hardpoint;
        vector3 position;
    };
    const Case cases[] = {{0, vector3(90, 0, 0)}, {1, vector3(100, 10, 0)}};  // D (0, 10, 0), S (10, 0, 0)
    for (const Case& c : cases) {
        SubSystem* sub = Sub(c.hardpoint);
        ASSERT_NE(sub, nullptr);
        sub->setHidden(false);
        sub->resetRenderedFlags();
        MeshRenderProxy proxy;
        sub->render(parent, proxy, 2, 1);
        ASSERT_EQ(proxy.hierarchiesDrawn, 1u) << c.hardpoint;
        EXPECT_EQ(proxy.lastLod, 2u);
        const matrix4 expected(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, c.position.x, c.position.y, c.position.z, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(proxy.lastRoot[i], expected[i]) << c.hardpoint << " element " << i;
        EXPECT_EQ(sub->getRenderedDistance(), dot(c.position, c.position));
        // Hidden: nothing.
        sub->setHidden(true);
        MeshRenderProxy hidden;
        sub->render(parent, hidden, 2, 1);
        EXPECT_EQ(hidden.hierarchiesDrawn, 0u);
        sub->setHidden(false);
    }
}

TEST_F(MeshDrawingTest, OverlayTemplateByTheShipOwnersRelation)
{
    // Each relation's template has a marker for every flag and a picking frame for the band box.
    QvTest::TempDir folder;
    QvTest::AliasFolder alias("subsoverlay", folder.Path());
    std::string text;
    for (const char* table : {"subsystemFriendly", "subsystemAllied", "subsystemEnemy"})
        text += std::string(table) +
                " = { marker = { placement2D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } },\n"
                "  picking = { placement2D = { visibility = { 'AVF_Selecting' } }, mesh = { LODs = { 0, 'nothing' } } } }\n";
    QvTest::WriteFile(folder / "ATI.lua", text);
    ATILoadPath = "subsoverlay:ATI.lua";
    ASSERT_TRUE(ATIStartup());
    ATISetVisible(true);
    // Players 0 and 1 share a team, 2 does not; the carrier is player 0's.
    struct Case {
        int32_t local;
        const ATITemplateSubsystem* templ;
    };
    const Case cases[] = {{0, ATISubSystemFriendly}, {1, ATISubSystemAllied}, {2, ATISubSystemEnemy}};
    SubSystem* sub = Sub(0);
    ASSERT_NE(sub, nullptr);
    auto* type = static_cast<SubSystemStatic*>(sub->getStatic());
    type->subSystemType = SubSystemStatic::SST_System;
    // The names of the items drawn, in order.
    auto drawn = [](const ATITemplateSubsystem* templ) {
        std::vector<std::string> names;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            for (const ATIItem2D* item : templ->items2D)
                if (item->graphic == d.graphic)
                    names.push_back(item->name);
        return names;
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.templ, nullptr) << c.local;
        GameSettings::Instance()->setLocalPlayerIndex(c.local);
        UIGraphicRecorder::clear();
        sub->displayATI(nullptr, 0);
        EXPECT_EQ(drawn(c.templ), std::vector<std::string>{"marker"}) << c.local;
        EXPECT_EQ(UIGraphicRecorder::draws().size(), 1u) << c.local;
        UIGraphicRecorder::clear();
        sub->displaySelecting();
        EXPECT_EQ(drawn(c.templ), (std::vector<std::string>{"marker", "picking"})) << c.local;
    }
    GameSettings::Instance()->setLocalPlayerIndex(0);
    // Nothing for a module flagged not in view, a hidden kind, or one at its overlay distance.
    struct Quiet {
        const char* name;
        void (*set)(SubSystem*, SubSystemStatic*);
    };
    const Quiet quiet[] = {
        {"not in view", [](SubSystem* s, SubSystemStatic*) { s->setLocalFlag(Ent::LF_OutOfView, true); }},
        {"hidden kind", [](SubSystem*, SubSystemStatic* t) { t->subSystemType = SubSystemStatic::SST_Hidden; }},
        {"at the overlay distance", [](SubSystem* s, SubSystemStatic* t) {
             const SelTarg* target = s->getSelTarg(0);
             t->selectionLimit = target != nullptr ? target->m_depth : 0.0f;
         }},
    };
    for (const Quiet& q : quiet) {
        q.set(sub, type);
        UIGraphicRecorder::clear();
        sub->displayATI(nullptr, 0);
        sub->displaySelecting();
        EXPECT_TRUE(UIGraphicRecorder::draws().empty()) << q.name;
        sub->setLocalFlag(Ent::LF_OutOfView, false);
        type->subSystemType = SubSystemStatic::SST_System;
        type->selectionLimit = FLT_MAX;
    }
    ATIShutdown();
    ATILoadPath = "DATA:UI\\ATI\\ATI.lua";
}

TEST_F(MeshDrawingTest, MouseOverPlaysTheTunedInterfaceSound)
{
    SubSystem* sub = Sub(0);
    ASSERT_NE(sub, nullptr);
    // The sound device is told to start the interface sound, by its name under "Data:Sound".
    ASSERT_NE(QvTest::AnyPatchSounds::Current(), nullptr);
    const size_t before = QvTest::SoundsStartedNow();
    {
        SimKit::CallRecorder recorder;
        sub->onMouseEnter();
        EXPECT_TRUE(recorder.names().empty());
        EXPECT_EQ(QvTest::SoundsStartedSince(before), std::vector<std::string>{"Data:Sound/SFX_ButtonEnter"});
    }
    ITweak::shutdown();
    Write("scripts/tuning.lua", "Ship = { subSystemMouseEnterSound = 'SFX_Hover' }\n");
    ITweak::initialize();
    SimKit::CallRecorder recorder;
    sub->onMouseEnter();
    EXPECT_TRUE(recorder.names().empty());
    EXPECT_EQ(QvTest::SoundsStartedSince(before),
              (std::vector<std::string>{"Data:Sound/SFX_ButtonEnter", "Data:Sound/SFX_Hover"}));
}

}  // namespace

namespace {

// A beam along +x from (x0, y, 0) of the given length and radius, as the four vector4 of a beam
// light record (start and length, direction and inverse width, colour and curve, end and width).
void PutBeam(vector4* out, float x0, float y, float length, float radius)
{
    out[0] = vector4(x0, y, 0, length);
    out[1] = vector4(1, 0, 0, 1.0f / radius);
    out[2] = vector4(0.5f, 0.25f, 1, 2.5f);
    out[3] = vector4(x0 + length, y, 0, radius);
}

TEST(MeshRenderWorkspaceTest, BeamsThatReachTheObjectAreKeptUpToSixteen)
{
    // The object: a sphere of radius 10 at the origin in the box ±10.
    const Collision::Sphere sphere(vector3::zero, 10.0f);
    const Collision::AABB box(vector3(-10, -10, -10), vector3(10, 10, 10));
    struct Case {
        float x0, y, length, radius;
        bool taken;
    };
    const Case cases[] = {
        {-50, 0, 100, 1, true},    // straight through
        {-50, 11, 100, 1, true},   // grazing: 11 ≤ 10 + 1
        {-50, 12, 100, 1, false},  // passes by
        {20, 0, 100, 1, false},    // starts beyond the sphere (nearest point 20 away)
        {-60, 0, 40, 1, false},    // ends short of it
        {-60, 0, 49.5f, 1, true},  // ends at −10.5, within the box widened by its radius
    };
    for (const Case& c : cases) {
        vector4 beam[4];
        PutBeam(beam, c.x0, c.y, c.length, c.radius);
        MeshRenderWorkspace workspace;
        workspace.GatherBeams(beam, 1, sphere, box);
        EXPECT_EQ(workspace.beamCount, c.taken ? 1 : 0) << c.x0 << " " << c.y << " " << c.length;
    }
    vector4 many[80];
    for (int i = 0; i < 20; ++i)
        PutBeam(&many[4 * i], -50, static_cast<float>(i) * 0.1f, 100, 1);
    MeshRenderWorkspace workspace;
    workspace.lightCount = 2;
    workspace.GatherBeams(many, 20, sphere, box);
    EXPECT_EQ(workspace.beamCount, 16);
    EXPECT_GE(MeshRenderWorkspace::s_maxBeamsTaken, 20);
    EXPECT_FLOAT_EQ(workspace.entries[2][1], 0.0f) << "the first beam after the two lights";
    EXPECT_FLOAT_EQ(workspace.entries[17][1], 1.5f) << "the sixteenth";
    EXPECT_FLOAT_EQ(workspace.entries[17][7], 1.0f) << "its inverse width";
    EXPECT_FLOAT_EQ(workspace.entries[17][8], 0.5f) << "its light colour";
    EXPECT_FLOAT_EQ(workspace.entries[17][11], 2.5f) << "its curve";
}

}  // namespace
