// The legacy mesh object's parts: the joint hierarchy instance over its type's tree with its root
// joint, the animation state, latch manager, lights and trails it owns, made and deleted in their
// order (followed through the calls the parts report; the latch manager reports none); the restoring construction and the
// post-restore; the picking targets chosen by the hierarchy and the type's distances, and what a
// frame's picking computation hands them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Camera/Camera.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

class Part : public EntWithMesh {
public:
    Part(EntType type, Player* owner) : EntWithMesh(type, "Frame", true, owner) {}
    explicit Part(SaveGameData* data) : EntWithMesh(EntType::Ship, data) {}
    const char* saveToken() const override { return "LegacyTestPart"; }
    SelTarg* plainTarget() const { return m_plainSelTarg; }
    void standForGroup(SelTarg* icon) { m_metaSelTarg = icon; }
};

// A camera of the given view: a translation, looking down -z.
class PlacedCamera : public Camera {
public:
    explicit PlacedCamera(const vector3& translation)
    {
        m_view = matrix4::ident;
        m_view.PutVector3InRow(3, translation);
        update();
    }
};

enum class Kind { Plain, Box, Precise };
Kind KindOf(const SelTarg* target)
{
    if (dynamic_cast<const PreciseSelTarg*>(target) != nullptr)
        return Kind::Precise;
    return dynamic_cast<const OBBSelTarg*>(target) != nullptr ? Kind::Box : Kind::Plain;
}

// The calls of the parts, in order, with the id after a '#' where there is one.
std::vector<std::string> PartCalls(const QvTest::StandInRecorder& recorder)
{
    static const char* const kParts[] = {"HierarchyDynamic::", "MadState::",       "LatchManager::", "NavLights::",
                                         "EngineTrailSystem::", "Squadron::addShip"};
    std::vector<std::string> calls;
    for (const QvTest::StandInRecorder::Call& call : recorder.calls()) {
        for (const char* prefix : kParts) {
            if (call.name.rfind(prefix, 0) == 0) {
                calls.push_back(call.id != 0 ? call.name + "#" + std::to_string(call.id) : call.name);
                break;
            }
        }
    }
    return calls;
}

class LegacyMeshParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
        for (EntType type : {EntType::Ship, EntType::Asteroid}) {
            EntStatic* record = EntStatic::Create("Frame", type);
            record->boundingSphere = Collision::Sphere(vector3(0.0f, 0.0f, 10.0f), 40.0f);
        }
        SaveGameObjectRegistry::registerClass("LegacyTestPart", [](SaveGameData* d) -> SaveObject* { return new Part(d); });
    }
    void TearDown() override
    {
        delete universe;
        universe = nullptr;
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
    }

    // A joint tree "Base" > "Root" > "Hull", with a mesh on the hull joint when asked.
    HierarchyStatic& Tree(bool withMesh)
    {
        m_tree.reset(new HierarchyStatic);
        const HierarchyTransform rest{};
        m_tree->createChild("Base", nullptr, rest);
        m_tree->createChild("Root", "Base", rest);
        HierarchyJoint* hull = m_tree->createChild("Hull", "Root", rest);
        if (withMesh)
            hull->attachRenderableIndex(0);
        return *m_tree;
    }
    EntStatic& Type(EntType type = EntType::Ship) { return *staticGet(type, "Frame", false); }

    std::unique_ptr<HierarchyStatic> m_tree;
};

TEST_F(LegacyMeshParts, PartsAreMadeInTheirOrderAndDeletedInTheirs)
{
    Type().hierarchy = &Tree(true);
    Player owner(2, 0);
    owner.m_teamColourHandle = 6;
    QvTest::StandInRecorder recorder;
    auto* part = new Part(EntType::Ship, &owner);
    ASSERT_NE(part->getHierarchy(), nullptr);
    EXPECT_EQ(part->getHierarchy()->getStatic(), m_tree.get());
    // One stack per joint of the tree, parent first, the hold animator alone on it.
    ASSERT_EQ(part->getHierarchy()->getStacks().size(), 3u);
    EXPECT_EQ(part->getHierarchy()->getStacks()[1].joint, m_tree->getJoint("Root"));
    EXPECT_EQ(part->getHierarchy()->getAnimators().size(), 1u);
    EXPECT_FALSE(part->getHierarchy()->isAnimating());
    ASSERT_NE(part->getRootJoint(), nullptr);
    EXPECT_EQ(part->getRootJoint(), m_tree->getJoint("Root"));
    ASSERT_NE(part->getMadState(), nullptr);
    EXPECT_EQ(part->getMadState()->getState(), MADSTATE_Normal);
    EXPECT_TRUE(part->getMadState()->getState(MADSTATE_Normal));
    EXPECT_EQ(part->getMadState()->getOwner(), part);
    ASSERT_NE(part->getLatchManager(), nullptr);
    EXPECT_EQ(part->getLatchManager()->getOwner(), part);
    EXPECT_EQ(part->getNavLights(), nullptr);
    EXPECT_EQ(part->getEngineTrails(), nullptr);
    EXPECT_EQ(part->getTeamColourHandle(), 6u);
    EXPECT_EQ(part->getTimeOfDeath(), -1.0f);

    part->setNavLights(new NavLights(part));
    part->setEngineTrails(new EngineTrailSystem(part));
    // Handing over other lights deletes the earlier ones; a type without lights gives them none.
    recorder.clear();
    auto* lights = new NavLights(part);
    part->setNavLights(lights);
    EXPECT_EQ(part->getNavLights(), lights);
    EXPECT_TRUE(lights->getJoints().empty());

    // Its parts are real now: deleting it leaves no stand-in's record.
    recorder.clear();
    delete part;
    EXPECT_TRUE(PartCalls(recorder).empty());
}

TEST_F(LegacyMeshParts, WithoutAnOwnerOrATreeTheObjectHasNoColourNorRoot)
{
    QvTest::StandInRecorder recorder;
    Part part(EntType::Ship, nullptr);
    EXPECT_EQ(part.getTeamColourHandle(), EntWithMesh::kNoTeamColour);
    ASSERT_NE(part.getHierarchy(), nullptr);
    EXPECT_EQ(part.getHierarchy()->getStatic(), nullptr);
    EXPECT_EQ(part.getRootJoint(), nullptr);
    // A tree without a joint of that name has no root either.
    m_tree.reset(new HierarchyStatic);
    m_tree->createChild("Base", nullptr, HierarchyTransform{});
    Type().hierarchy = m_tree.get();
    Part other(EntType::Ship, nullptr);
    EXPECT_EQ(other.getHierarchy()->getStatic(), m_tree.get());
    EXPECT_EQ(other.getRootJoint(), nullptr);
}

TEST_F(LegacyMeshParts, ARestoredObjectGetsItsHierarchyLatchManagerAndStateAndItsPostRestoreRunsInOrder)
{
    Type().hierarchy = &Tree(true);
    Player owner(1, 0);
    owner.m_teamColourHandle = 4;
    LegacySaveRoundTrip trip;
    trip.keep(new Part(EntType::Ship, &owner));
    ASSERT_TRUE(trip.save()) << trip.refusal();
    trip.dropMade();
    QvTest::StandInRecorder recorder;
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    Part* part = nullptr;
    for (SaveObject* object : loaded) {
        if (auto* found = dynamic_cast<Part*>(object))
            part = found;
    }
    ASSERT_NE(part, nullptr);
    // Made without a type, the hierarchy is bound to the type's tree after the load.
    ASSERT_NE(part->getHierarchy(), nullptr);
    EXPECT_EQ(part->getHierarchy()->getStatic(), m_tree.get());
    EXPECT_EQ(part->getHierarchy()->getStacks().size(), 3u);
    // The animation state comes back with its own record, its owner and the state it showed.
    ASSERT_NE(part->getMadState(), nullptr);
    EXPECT_EQ(part->getMadState()->getOwner(), part);
    EXPECT_EQ(part->getMadState()->getState(), MADSTATE_Normal);
    EXPECT_TRUE(part->getMadState()->getState(MADSTATE_Normal));
    // The latch manager comes back with its own record, owned by the object again.
    ASSERT_NE(part->getLatchManager(), nullptr);
    EXPECT_EQ(part->getLatchManager()->getOwner(), part);
    EXPECT_EQ(part->getPlayerOwner(), nullptr);
    EXPECT_EQ(part->getTeamColourHandle(), 4u);
    EXPECT_EQ(part->getRootJoint(), m_tree->getJoint("Root"));
    ASSERT_NE(part->getSelTarg(), nullptr);
    EXPECT_NE(dynamic_cast<PreciseSelTarg*>(part->getSelTarg()), nullptr);

    // On a live object: the picking targets are chosen again (a fresh one), then the state re-binds.
    Part live(EntType::Ship, nullptr);
    recorder.clear();
    live.postRestore();
    EXPECT_TRUE(PartCalls(recorder).empty());
    EXPECT_EQ(live.getMadState()->getOwner(), &live);
    ASSERT_NE(live.getSelTarg(), nullptr);
    EXPECT_NE(dynamic_cast<PreciseSelTarg*>(live.getSelTarg()), nullptr);
}

TEST_F(LegacyMeshParts, ThePickingTargetFollowsTheHierarchyAndTheTypesDistances)
{
    struct Case {
        const char* name;
        int tree;  // 0 none, 1 joints only, 2 a joint with a mesh
        float limit;
        int32_t greeblesOff;
        std::vector<float> upLOD;
        Kind kind;
        float triangleLimit, boxLimit;
    };
    const Case cases[] = {
        {"precise: the limit", 2, 250.0f, 1, {3000.0f}, Kind::Precise, 250.0f, 2000.0f},
        {"precise: greebles on", 2, 0.0f, 0, {3000.0f, 6000.0f}, Kind::Precise, 1000.0f, 8000.0f},
        {"precise: no levels", 2, 0.0f, 1, {}, Kind::Precise, 1000.0f, 8000.0f},
        {"precise: one level", 2, 0.0f, 1, {3000.0f}, Kind::Precise, 0.0f, 3000.0f},
        {"precise: two levels", 2, 0.0f, 1, {3000.0f, 6000.0f}, Kind::Precise, 3000.0f, 6000.0f},
        {"box: the limit", 1, 250.0f, 1, {3000.0f}, Kind::Box, 0.0f, 250.0f},
        {"box: greebles on", 1, 0.0f, 0, {3000.0f}, Kind::Box, 0.0f, 8000.0f},
        {"box: the first level", 1, 0.0f, 1, {3000.0f, 6000.0f}, Kind::Box, 0.0f, 3000.0f},
        {"plain: no tree", 0, 250.0f, 1, {3000.0f}, Kind::Plain, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntStatic& type = Type();
        type.hierarchy = c.tree == 0 ? nullptr : &Tree(c.tree == 2);
        type.preciseSelectionLimit = c.limit;
        type.greeblesOff = c.greeblesOff;
        type.upLOD = c.upLOD;
        Part part(EntType::Ship, nullptr);
        SelTarg* target = part.getSelTarg();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(KindOf(target), c.kind);
        EXPECT_EQ(target == part.plainTarget(), c.kind == Kind::Plain);
        if (c.kind != Kind::Plain) {
            auto* box = static_cast<OBBSelTarg*>(target);
            EXPECT_EQ(box->getHierarchy(), part.getHierarchy());
            EXPECT_EQ(box->getBoxLimit(), c.boxLimit);
        }
        if (c.kind == Kind::Precise) {
            EXPECT_EQ(static_cast<PreciseSelTarg*>(target)->getTriangleLimit(), c.triangleLimit);
        }
    }
}

TEST_F(LegacyMeshParts, AFramesPickingTakesTheCentreTheTurnAndTheDistance)
{
    struct Case {
        const char* name;
        EntType type;
        bool tree, inSquadron;
        // The centre handed over: the sphere's centre turned and moved, or the position.
        bool sphereCentre;
        float dscl;
    };
    const Case cases[] = {
        {"plain, alone", EntType::Ship, false, false, true, 20.0f},
        {"precise, in a squadron", EntType::Ship, true, true, false, 20.0f},
        {"not a ship", EntType::Asteroid, false, true, true, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntStatic& type = Type(c.type);
        type.hierarchy = c.tree ? &Tree(true) : nullptr;
        // Near: the near scale, times the distance.
        type.dscl = 0.01f;
        type.dsclRange = 5000.0f;
        type.dsclFar = 0.5f;
        type.dsclFarRange = 9000.0f;
        Part part(c.type, nullptr);
        universe->spliceNewbornList();
        // Made first: a squadron gathers its ships on their slots as it is made.
        Selection members;
        if (c.inSquadron)
            members.push_back(&part);
        Squadron squadron{members, "wing"};
        squadron.setID(7);
        // A quarter turn about y: the body's z axis (row 2) points along world x, so the sphere's
        // centre (0, 0, 10) lies 10 along x from the position.
        matrix3 turn = matrix3::ident;
        turn.PutVector3InRow(0, vector3(0.0f, 0.0f, -1.0f));
        turn.PutVector3InRow(2, vector3(1.0f, 0.0f, 0.0f));
        part.setTransform(vector3(100.0f, 200.0f, 300.0f), turn);
        part.setDistanceToCamera(2000.0f);
        SelTarg icon;
        part.standForGroup(&icon);
        // The eye 1000 in front of the sphere's centre, looking down -z at it.
        PlacedCamera camera(vector3(-110.0f, -200.0f, -1300.0f));
        QvTest::StandInRecorder recorder;
        part.computeSelTarg(&camera);
        SelTarg* target = part.getSelTarg();
        ASSERT_NE(target, nullptr);
        // The sphere's centre projects to the middle of the screen; the position lies 10 to its left.
        if (c.sphereCentre)
            EXPECT_NEAR(target->m_x, 0.5f, 1e-5f);
        else
            EXPECT_LT(target->m_x, 0.5f - 1e-4f);
        EXPECT_NEAR(target->m_y, 0.5f, 1e-5f);
        EXPECT_NEAR(target->m_depth, 1000.0f, 1e-2f);
        EXPECT_NEAR(target->m_screenRadius, 0.5f * camera.getProjectionMatrix()[0] * 40.0f / 1000.0f, 1e-6f);
        if (auto* box = dynamic_cast<OBBSelTarg*>(target)) {
            ASSERT_NE(box->getOrientation(), nullptr);
            for (int axis = 0; axis < 3; ++axis) {
                for (int column = 0; column < 3; ++column)
                    EXPECT_NEAR((*box->getOrientation())(axis, column), turn(axis, column), 1e-5f);
            }
            EXPECT_EQ(box->getCamera(), &camera);
            EXPECT_FLOAT_EQ(box->getSizeAdjustment(), c.dscl) << "the size adjustment of this frame's distance";
        }
        EXPECT_FLOAT_EQ(part.getCurrentDscl(), c.dscl);
        EXPECT_EQ(part.getMetaSelTarg(), nullptr);
        // The squadron is told of its member (its overlay rectangle takes only legacy ships' screen
        // rectangles, so the test's mesh object leaves it empty): nothing else is recorded.
        for (const std::string& call : PartCalls(recorder))
            EXPECT_NE(call.rfind("Squadron::", 0), 0u) << call;
        EXPECT_GT(squadron.m_rectangle[0], squadron.m_rectangle[2]) << "no ship rectangle joined";
    }
}

TEST_F(LegacyMeshParts, TheNearPlaneScaleBlendsBetweenItsRangesForTheKindsThatScaleWhileSwitchedOn)
{
    struct Case {
        EntType type;
        float distance;
        float scale;
        bool scaling = true;  // the player's switch (g_bUseNLips)
    };
    const Case cases[] = {
        {EntType::Ship, 1000.0f, 10.0f},     // near: 0.01 x 1000
        {EntType::Ship, 7000.0f, 1785.0f},   // halfway: (0.5 + (0.01 - 0.5) x 0.5) x 7000
        {EntType::Ship, 9500.0f, 4750.0f},   // far: 0.5 x 9500
        {EntType::Asteroid, 1000.0f, 10.0f},
        {EntType::Volume, 1000.0f, 0.0f},    // keeps its size
        // Switched off, nothing is enlarged at any distance, and the last frame's scale goes.
        {EntType::Ship, 1000.0f, 0.0f, false},
        {EntType::Ship, 7000.0f, 0.0f, false},
        {EntType::Ship, 9500.0f, 0.0f, false},
        {EntType::Asteroid, 1000.0f, 0.0f, false},
        {EntType::Volume, 1000.0f, 0.0f, false},
    };
    ASSERT_TRUE(g_bUseNLips) << "on until the player's options say otherwise";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(entTypeName(c.type)) + " at " + std::to_string(c.distance) +
                     (c.scaling ? ", scaling on" : ", scaling off"));
        EntStatic& type = *EntStatic::Create("Frame", c.type);
        type.dscl = 0.01f;
        type.dsclRange = 5000.0f;
        type.dsclFar = 0.5f;
        type.dsclFarRange = 9000.0f;
        Part part(c.type, nullptr);
        // A frame drawn with the scaling on first, so that a scale is there to be dropped.
        g_bUseNLips = true;
        part.computeDscl(c.distance);
        g_bUseNLips = c.scaling;
        part.computeDscl(c.distance);
        g_bUseNLips = true;
        EXPECT_FLOAT_EQ(part.getCurrentDscl(), c.scale);
    }
}

}  // namespace
