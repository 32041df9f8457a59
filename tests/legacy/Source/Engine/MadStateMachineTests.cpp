// The legacy animation states run: a type's .madState script (the test's own, with its own
// related-state tables) called as states are set, pause and end; the natives it calls starting,
// pausing, timing and stopping mesh animations that drive the joints of the object's hierarchy;
// and a saved game bringing the running animators back, each bound again to its animation by name
// (none when the type's animations no longer have that name), the state's record saving the same
// bytes again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_madstate_machine {
namespace {

class Animated : public EntWithMesh {
public:
    explicit Animated(Player* owner) : EntWithMesh(EntType::Ship, "Hatch", true, owner) {}
    explicit Animated(SaveGameData* data) : EntWithMesh(EntType::Ship, data) {}
    const char* saveToken() const override { return "LegacyAnimatedPart"; }
};

// The type's script: each function notes its call in `calls`; opening starts the door's
// animation, closing stops it, the red code starts the spin with a pause point.
const char* const kScript =
    "calls = ''\n"
    "function Hatch_Open_OnSet(id) calls = calls .. 'set:Open;' startAnim(id, 'DoorOpen') end\n"
    "function Hatch_Open_OnPause(id) calls = calls .. 'pause:Open;' end\n"
    "function Hatch_Open_OnEnd(id) calls = calls .. 'end:Open;' end\n"
    "function Hatch_Closed_OnSet(id) calls = calls .. 'set:Closed;' stopAnim(id, 'DoorOpen') end\n"
    "function Hatch_Closed_OnEnd(id) calls = calls .. 'end:Closed;' end\n"
    "function Hatch_CodeRed_OnSet(id) calls = calls .. 'set:CodeRed;' startAnim(id, 'Spin') "
    "setPauseTime(id, 'Spin', 0.5) end\n"
    "function Hatch_CodeRed_OnPause(id) calls = calls .. 'pause:CodeRed;' end\n";

// Opening closes and closing opens; opening also raises the red code's flag.
const char* const kTables =
    "inclusive = { 'Open', 'CodeRed' }\n"
    "exclusive = { 'Open', 'Closed', 'Closed', 'Open' }\n";

class LegacyMadStateMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.ready());
        m_data.file("scripts/MeshAnimation.lua", kTables);
        m_data.file("Ship/Hatch/Hatch.madState", kScript);
        ASSERT_TRUE(MadsSystem::Startup());
        EntID::Initialize();
        universe = SimKit::newUniverse();
        SaveGameObjectRegistry::registerClass("LegacyAnimatedPart",
                                              [](SaveGameData* d) -> SaveObject* { return new Animated(d); });
        EntStatic* type = EntStatic::Create("Hatch", EntType::Ship);
        auto model = std::make_shared<EntStatic::Model>();
        const HierarchyTransform rest{};
        model->hierarchy->createChild("Root", nullptr, rest);
        m_door = model->hierarchy->createChild("Door", "Root", rest);
        // A square of the door's frame, two units a side across x and y.
        m_door->SetCollisionMesh(new Collision::Mesh(
            {vector3(-1.0f, -1.0f, 0.0f), vector3(1.0f, -1.0f, 0.0f), vector3(1.0f, 1.0f, 0.0f), vector3(-1.0f, 1.0f, 0.0f)},
            {0, 1, 2, 0, 2, 3}, m_door->box));
        model->hierarchy->createChild("Fin", "Door", rest);
        model->madHeader = Animations(m_door);
        type->model = model;
        type->hierarchy = model->hierarchy;
        type->setMADStatic(new MadStateStatic("data:Ship\\Hatch\\Hatch.madState", "Hatch", nullptr));
        ASSERT_TRUE(type->madStatic->isLoaded());
        // Read: the saves go to plain disk paths, which no alias may shadow.
        m_data.dropAlias();
    }
    void TearDown() override
    {
        delete universe;
        universe = nullptr;
        // The types release their functions into the script state before it goes.
        staticClose();
        MadsSystem::Shutdown();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
    }

    // Two animations of one second over the door joint: "DoorOpen" slides it along x from 0 to
    // 10, "Spin" turns it about z.
    static MadHeader* Animations(HierarchyJoint* door)
    {
        auto* set = new MadHeader[1];
        set->curves.resize(2);
        set->curves[0].channel = AnimCurve::kTranslateX;
        set->curves[0].addKey(0.0f, 0.0f, 1.0f, 10.0f, 1.0f, 10.0f);
        set->curves[0].addKey(1.0f, 10.0f, 1.0f, 10.0f, 1.0f, 10.0f);
        set->curves[1].channel = AnimCurve::kRotateZ;
        set->curves[1].addKey(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        set->curves[1].addKey(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        const char names[] = "DoorOpen\0Spin\0";
        set->strings.assign(names, names + sizeof names);
        set->curveIndices = {0, 1};
        set->bindings.resize(2);
        set->animations.resize(2);
        for (int a = 0; a < 2; ++a) {
            set->bindings[a].joint = door;
            set->bindings[a].curveCount = 1;
            set->bindings[a].curveIndices = &set->curveIndices[a];
            MadAnimation& animation = set->animations[a];
            animation.name = set->strings.data() + (a == 0 ? 0 : 9);
            animation.startTime = 0.0f;
            animation.endTime = 1.0f;
            animation.bindingCount = 1;
            animation.bindings = &set->bindings[a];
        }
        return set;
    }
    static std::string Calls()
    {
        std::string calls;
        MadsSystem::GetLuaState()->GetString("calls", calls);
        return calls;
    }
    static void ClearCalls() { MadsSystem::GetLuaState()->RunString("calls = ''\n", false); }
    // Runs `line` in the animation script state with ID the object's id; the number `result` holds.
    static float Run(const Animated& object, const std::string& line)
    {
        const std::string script = "ID = " + std::to_string(static_cast<int>(object.getID())) + "\n" + line + "\n";
        EXPECT_TRUE(MadsSystem::GetLuaState()->RunString(script.c_str(), false)) << line;
        float result = -1.0f;
        MadsSystem::GetLuaState()->GetFloat("result", result);
        return result;
    }
    const JointAnimStack* DoorStack(const Animated& object) const
    {
        return object.getHierarchy()->findStackByStatic(m_door);
    }
    // The door's deterministic transform from the top of its stack.
    float DoorX(const Animated& object) const
    {
        const JointAnimStack* stack = DoorStack(object);
        return stack->top()->GetDeterministicMatrix(m_door)->GetRow(3).x;
    }

    LegacyDefinitionKit::ShipDefinitions m_data;
    Universe* universe = nullptr;
    HierarchyJoint* m_door = nullptr;
};

TEST_F(LegacyMadStateMachine, SettingAStateSwitchesItsRelatedStatesAndItsScriptDrivesTheDoorToTheEnd)
{
    Animated hatch(static_cast<Player*>(nullptr));
    MadState* states = hatch.getMadState();
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(hatch.getHierarchy()->getStacks().size(), 3u);
    {
        // At rest the door lies about the origin.
        Collision::QV2_Point point{vector3::zero, vector3::zero, 1e30f, 1e30f};
        const Collision::Segment segment(vector3(0.0f, 0.0f, -10.0f), vector3(0.0f, 0.0f, 20.0f));
        EXPECT_TRUE(hatch.getHierarchy()->DetectCollision(matrix3::ident, vector3::zero, segment, point));
    }
    EXPECT_TRUE(states->setState(MADSTATE_Open));
    EXPECT_TRUE(states->getState(MADSTATE_Open));
    EXPECT_TRUE(states->getState(MADSTATE_CodeRed)) << "switched on with it";
    EXPECT_FALSE(states->getState(MADSTATE_Closed));
    EXPECT_EQ(states->getState(), MADSTATE_Open);
    EXPECT_EQ(Calls(), "set:Open;");
    AnimatorMad* door = states->findAnimatorReferenceByName("DoorOpen");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->jointCount(), 1u);
    EXPECT_TRUE(hatch.getHierarchy()->isAnimating());
    EXPECT_EQ(DoorStack(hatch)->animJoints.size(), 2u) << "the hold and the door's animated joint";

    // Half a second in the door stands halfway; the animator ends within the second.
    hatch.updateAnimators(0.25f);
    hatch.updateAnimators(0.25f);
    EXPECT_FLOAT_EQ(DoorX(hatch), 5.0f);
    // Walked for picking, the door and the fin it carries stand there; the root stays.
    std::vector<std::pair<std::string, float>> walked;
    hatch.getHierarchy()->walk(
        [](const JointAnimStack* stack, void* user) {
            static_cast<std::vector<std::pair<std::string, float>>*>(user)->emplace_back(stack->joint->name,
                                                                                       stack->matrix.GetRow(3).x);
        },
        &walked);
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, float>>{{"Root", 0.0f}, {"Door", 5.0f}, {"Fin", 5.0f}}));
    // A segment along z meets the door where the simulation has it, not at its rest.
    struct Probe {
        float x;
        bool meets;
    };
    for (const Probe& probe : {Probe{5.0f, true}, Probe{0.0f, false}}) {
        Collision::QV2_Point point{vector3::zero, vector3::zero, 1e30f, 1e30f};
        const Collision::Segment segment(vector3(probe.x, 0.0f, -10.0f), vector3(0.0f, 0.0f, 20.0f));
        EXPECT_EQ(hatch.getHierarchy()->DetectCollision(matrix3::ident, vector3::zero, segment, point), probe.meets)
            << "at x " << probe.x;
        if (probe.meets) {
            EXPECT_NEAR(point.Position.x, 5.0f, 1e-4f);
        }
    }
    for (int step = 0; step < 8 && !states->getAnimators().empty(); ++step)
        hatch.updateAnimators(0.25f);
    EXPECT_TRUE(states->getAnimators().empty());
    EXPECT_EQ(Calls(), "set:Open;end:Open;");
    EXPECT_FALSE(hatch.getHierarchy()->isAnimating());
    EXPECT_EQ(DoorStack(hatch)->animJoints.size(), 1u);

    // Closing switches opening off; its script stops nothing that runs.
    ClearCalls();
    EXPECT_TRUE(states->setState(MADSTATE_Closed));
    EXPECT_FALSE(states->getState(MADSTATE_Open));
    EXPECT_EQ(Calls(), "set:Closed;");
    // A value outside the 27 states changes nothing.
    EXPECT_FALSE(states->setState(MADSTATE_Unknown));
    EXPECT_EQ(states->getState(), MADSTATE_Closed);
}

TEST_F(LegacyMadStateMachine, StoppingAnAnimationInterruptsItWithoutItsEndAndAPausePointCallsThePause)
{
    Animated hatch(static_cast<Player*>(nullptr));
    MadState* states = hatch.getMadState();
    states->setState(MADSTATE_Open);
    hatch.updateAnimators(0.25f);
    ClearCalls();
    states->setState(MADSTATE_Closed);
    EXPECT_EQ(Calls(), "set:Closed;") << "stopped before its end: no end function";
    EXPECT_EQ(states->findAnimatorReferenceByName("DoorOpen"), nullptr);
    EXPECT_FALSE(hatch.getHierarchy()->isAnimating());

    ClearCalls();
    states->setState(MADSTATE_CodeRed);
    AnimatorMad* spin = states->findAnimatorReferenceByName("Spin");
    ASSERT_NE(spin, nullptr);
    for (int step = 0; step < 4; ++step)
        hatch.updateAnimators(0.25f);
    EXPECT_EQ(Calls(), "set:CodeRed;pause:CodeRed;") << "the pause once, at its point";
    EXPECT_TRUE(spin->isPaused());
    EXPECT_FLOAT_EQ(spin->getCurrentTime(), 0.25f);
    EXPECT_EQ(states->findAnimatorReferenceByName("Spin"), spin) << "a paused animator stays";
}

TEST_F(LegacyMadStateMachine, TheNativesAnswerForTheObjectsRunningAnimation)
{
    Animated hatch(static_cast<Player*>(nullptr));
    hatch.getMadState()->setState(MADSTATE_Open);
    hatch.updateAnimators(0.25f);
    struct Case {
        const char* line;
        float result;
    };
    const Case cases[] = {
        {"result = getAnimLength(ID, 'DoorOpen')", 1.0f},
        {"result = isAnimRunning(ID, 'DoorOpen')", 1.0f},
        {"result = isAnimRunning(ID, 'Spin')", 0.0f},
        {"result = getTime(ID, 'DoorOpen')", 0.25f},
        {"setTime(ID, 'DoorOpen', 0.75) result = getTime(ID, 'DoorOpen')", 0.75f},
        {"setTime(ID, 'DoorOpen', 4) result = getTime(ID, 'DoorOpen')", 1.0f},
        {"setTime(ID, 'DoorOpen', 0.5) setPauseTime(ID, 'DoorOpen', 0.9) result = getPauseTime(ID, 'DoorOpen')", 0.9f},
        {"setLoopCount(ID, 'DoorOpen', 3) result = getLoopCount(ID, 'DoorOpen')", 3.0f},
        {"setLoopCount(ID, 'DoorOpen', -2) result = getLoopCount(ID, 'DoorOpen')", 0.0f},
        {"result = getState(ID, 'Open')", 1.0f},
        {"result = getState(ID, 'Closed')", 0.0f},
        {"setState(ID, 'Docked', 1) result = getState(ID, 'Docked')", 1.0f},
        {"result = getState(ID, 'NoSuchState')", 0.0f},
        {"result = getTime(ID + 1000, 'DoorOpen')", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Run(hatch, c.line), c.result) << c.line;
    EXPECT_FALSE(hatch.getMadState()->getState(MADSTATE_Closed)) << "the flag alone: no related states";
    EXPECT_TRUE(hatch.getMadState()->getState(MADSTATE_Docked));

    // Hiding a joint hides its subtree; effects are named while they run.
    Run(hatch, "setJointVisible(ID, 'Door', nil) startEffect(ID, 'Sparks') startEffect(ID, 'Smoke') endEffect(ID, 'Sparks')");
    for (const JointAnimStack& stack : hatch.getHierarchy()->getStacks())
        EXPECT_EQ(stack.visible, stack.joint->name == "Root" ? 1 : 0) << stack.joint->name;
    EXPECT_EQ(hatch.getRunningEffects(), std::vector<std::string>{"Smoke"});
}

TEST_F(LegacyMadStateMachine, ALoadedGameBindsEachAnimatorAgainByNameAndSavesTheSameBytes)
{
    struct Case {
        const char* what;
        const char* renamedTo;  // the type's animation renamed before the load (null: kept)
        bool bound;
    };
    const Case cases[] = {
        {"the name is the type's", nullptr, true},
        {"the type has no animation of that name", "DoorGone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player owner(1, 0);
        LegacySaveRoundTrip trip;
        auto* hatch = trip.keep(new Animated(&owner));
        hatch->getMadState()->setState(MADSTATE_Open);
        hatch->updateAnimators(0.25f);
        hatch->updateAnimators(0.25f);
        ASSERT_TRUE(trip.save()) << trip.refusal();
        trip.dropMade();
        MadHeader* set = staticGet(EntType::Ship, "Hatch", false)->model->madHeader;
        if (c.renamedTo != nullptr)
            std::memcpy(set->strings.data(), c.renamedTo, std::strlen(c.renamedTo) + 1);
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        auto* back = LegacySaveRoundTrip::loadedOne<Animated>(loaded);
        ASSERT_NE(back, nullptr);
        MadState* states = back->getMadState();
        ASSERT_NE(states, nullptr);
        EXPECT_EQ(states->getOwner(), back);
        EXPECT_EQ(states->getState(), MADSTATE_Open);
        EXPECT_TRUE(states->getState(MADSTATE_CodeRed));
        ASSERT_EQ(states->getAnimators().size(), 1u);
        AnimatorMad* door = states->getAnimators().front();
        EXPECT_EQ(door->getOwner(), back);
        EXPECT_FLOAT_EQ(door->getCurrentTime(), 0.5f);
        if (c.bound) {
            EXPECT_EQ(door->getAnimation(), &set->animations[0]);
            EXPECT_EQ(door->jointCount(), 1u);
            EXPECT_EQ(DoorStack(*back)->animJoints.size(), 2u);
            EXPECT_FLOAT_EQ(DoorX(*back), 5.0f);
            // The loaded animator runs on to its end and calls the end function.
            ClearCalls();
            for (int step = 0; step < 8 && !states->getAnimators().empty(); ++step)
                back->updateAnimators(0.25f);
            EXPECT_EQ(Calls(), "end:Open;");
        } else {
            EXPECT_EQ(door->getAnimation(), nullptr);
            EXPECT_EQ(door->jointCount(), 0u);
            EXPECT_EQ(DoorStack(*back)->animJoints.size(), 1u);
            // Without its animation it goes at its next update, interrupted: no end function.
            ClearCalls();
            back->updateAnimators(0.25f);
            EXPECT_TRUE(states->getAnimators().empty());
            EXPECT_EQ(Calls(), "");
            std::memcpy(set->strings.data(), "DoorOpen", 9);
        }
    }
}

TEST_F(LegacyMadStateMachine, ARunningAnimatorSavesLoadsAndSavesAgainByteForByte)
{
    Player owner(1, 0);
    LegacySaveRoundTrip trip;
    auto* hatch = trip.keep(new Animated(&owner));
    hatch->getMadState()->setState(MADSTATE_Open);
    hatch->updateAnimators(0.25f);
    LegacySaveRoundTrip::expectResavedTheSame<Animated>(trip, [](Animated& back) {
        ASSERT_NE(back.getMadState(), nullptr);
        ASSERT_EQ(back.getMadState()->getAnimators().size(), 1u);
        EXPECT_NE(back.getMadState()->getAnimators().front()->getAnimation(), nullptr);
    });
}

}  // namespace
}  // namespace legacy_madstate_machine
