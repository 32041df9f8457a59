// The universe and camera libraries through the mission state over a SimKit world: the constants,
// random numbers from stream 10 (and none drawn for an empty range), script waits and skipping,
// pause and slow motion by rules format, alliances, volumes made, found and deleted by exact name,
// event pointers with their colour and radius, the interface's permissions, fades and move disc
// through the view's hooks on the main interface; the game camera's focus, rotation, pan,
// interpolation between camera points and the letterbox bars in their order. Bad input is traced
// on "Universe" or "Camera" with neutral answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/Graphics/LuaCamera.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/Saga.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/StandInRecorder.h"

namespace {

// OnInit is empty, so what a test finds in the world was put there by the fixture or by the lines
// the test runs itself.
const char* const kUniverseScript = "function OnInit() end\n";

// The state of the scripts' random stream, to tell whether a call drew from it.
std::vector<uint32_t> ScriptStream()
{
    // The five state words are copied out, so a vector taken earlier keeps its values while the
    // stream moves on. Comparing a copy from before a call with one from after it shows whether
    // the call drew a number.
    std::vector<uint32_t> state(5);
    randomStreams->stream(10).parametersGet(&state[0], &state[1], &state[2], &state[3], &state[4]);
    return state;
}

// A world of three players with the view's hooks, the main interface, the script timers and the
// game camera, and the host with every library of its list.
class UniverseLibrary : public ::testing::Test {
protected:
    // The members are built before this body runs, with the host last. The hooks, timers and
    // camera set up below are therefore missing while the host is constructed, but are in place
    // when LoadScript runs at the end.
    explicit UniverseLibrary(int rulesFormat = 1) : world(3, rulesFormat)
    {
        SagaViewHooks::install();
        TimerMap::Initialize();
        TimerMap::Instance()->Pause(false);
        CameraTuning::startup();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        SquadronKit::AbleType("Kit_Group");
        for (int i = 0; i < 3; ++i) {
            // The squadrons stand at x = 1000, 2000 and 3000, so no two share a place and none
            // sits at the origin, where a zero answer could pass for a real position.
            Squadron* squadron = SquadronKit::Spawn("Kit_Group", 0, vector3(1000.0f * (i + 1), 0, 0));
            squad.push_back(squadron);
        }
        // "fleet" holds one squadron and "none" exists but is empty. With a name that was never
        // added, such as 'nosuch', the tests can tell an empty group from an unknown one.
        universe->getENTGroupManager().addENTGroup("fleet")->getSquadrons().push_back(squad[0]);
        universe->getENTGroupManager().addENTGroup("none");
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow. A failed load is reported and the test body still runs.
        EXPECT_TRUE(host->LoadScript(scripts.write("universe.lua", kUniverseScript)));
    }
    ~UniverseLibrary() override
    {
        // This body runs before the members are destroyed, so the libraries shut down while the
        // world and the squadrons still exist. The hooks go last, after the interface and camera
        // that were set up behind them.
        Saga::Shutdown();
        ccShutdown();
        CameraTuning::shutdown();
        TimerMap::Shutdown();
        MainUI::release();
        SagaViewHooks::uninstall();
    }

    // The expression is assigned to the Lua global r and read back as a number. If the line fails,
    // the assignment does not happen and r keeps what an earlier call left, so after a reported
    // failure the returned value means nothing.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    // Searches the awake volumes and returns the first with this name, or null. The world keeps
    // ownership. Tests that use the result without checking it must have added the volume first.
    Volume* volume(const char* name)
    {
        Selection& volumes = universe->getAwakeEntsOfType(EntType::Volume);
        for (uint32_t i = 0; i < volumes.count(); ++i)
            if (static_cast<Volume*>(volumes[i])->getVolName() == name)
                return static_cast<Volume*>(volumes[i]);
        return nullptr;
    }
    // Reads the global at each call instead of keeping a reference, so it stays right in
    // InterpolateBetweenCameraPoints, which shuts the camera down and starts it again for every
    // row.
    CameraCommand& camera() { return *g_pCameraCommand; }

    // Order matters here: members are destroyed in reverse, so the host goes first and the world
    // last.
    SimKit::World world;
    SagaKit::ScriptFolder scripts;
    std::vector<Squadron*> squad;
    SagaKit::Host host;
};

TEST_F(UniverseLibrary, ConstantsOfCommandsAndRulesFormats)
{
    // Scripts and C++ must agree on these numbers. InterfacePermissionsFadesAndMoveDisc uses them
    // directly: 0 is the cancel command, and 12 and 24 are among the commands that
    // Universe_AllowSelect(0) turns off.
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"MUI_CancelCommand", 0},         {"MUI_SetSelectionCommand", 12},  {"MUI_TacticalOverlayToggleCommand", 13},
        {"MUI_SelectAllVisibleCommand", 24}, {"MUI_SetRallyPoint", 29},     {"MUI_TempWaypointCommand", 41},
        {"RULEFORMAT_CAMPAIGN", 0},       {"RULEFORMAT_SKIRMISH", 1},      {"RULEFORMAT_MULTIPLAYER", 2},
        {"OffensiveROE", 0},              {"NeutralStance", 2},
    };
    for (const auto& c : constants)
        EXPECT_EQ(host.number(c.name), c.value) << c.name;
    EXPECT_EQ(eval("Universe_RulesFormat()"), 1);
    EXPECT_EQ(eval("Universe_PlayerCount()"), 3);
    EXPECT_EQ(eval("Universe_CurrentPlayer()"), 0);
}

// An empty range draws nothing; every other draw is one value of stream 10 as float x 2^-32.
TEST_F(UniverseLibrary, RandomNumbersDrawStreamTenOnlyForARange)
{
    // A range is empty when its ends are equal, when they are reversed (6 to 5 answers the first
    // argument, 6) and when the maximum is 0. The last must be answered early, because the
    // ordinary path takes a remainder by the maximum, and a remainder by 0 is undefined.
    const struct {
        const char* call;
        double result;
    } empty[] = {{"RandomRange(5, 5)", 5}, {"RandomRange(6, 5)", 6}, {"RandomIntMax(0)", 0}};
    for (const auto& row : empty) {
        const std::vector<uint32_t> before = ScriptStream();
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        EXPECT_EQ(ScriptStream(), before) << row.call << " drew";
    }
    // The copy runs ahead of the real stream without moving it, so the expected numbers are known
    // before the scripts draw. The order must match the two calls below: the first value gives 2 +
    // (10 - 2) x unit, the second a remainder from 0 to 6.
    RandomStream copy = randomStreams->stream(10);
    const float expectedRange = 2.0f + 8.0f * randomUnit(copy.hashRandom());
    const uint32_t expectedInt = copy.hashRandom() % 7u;
    EXPECT_FLOAT_EQ(static_cast<float>(eval("RandomRange(2, 10)")), expectedRange);
    EXPECT_EQ(eval("RandomIntMax(7)"), expectedInt);
}

TEST_F(UniverseLibrary, WaitsGrowAndSkippingStartsNone)
{
    const double first = eval("Wait_Start(10)");
    const double second = eval("Wait_Start(10)");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    // Wait_End answers 0 while the wait still runs and 1 once it is over. No time passes in this
    // test, so a wait of 10 cannot end by itself.
    EXPECT_EQ(eval("Wait_End(" + std::to_string(static_cast<int>(second)) + ")"), 0);
    EXPECT_EQ(eval("Wait_End(999)"), 1) << "an id with no timer is over";
    // A wait of length 0 still takes a number, one above the last, so a script can tell it from
    // the 0 that Wait_Start answers while skipping.
    EXPECT_EQ(eval("Wait_Start(0)"), second + 1);
    universe->setSkipping(true);
    EXPECT_EQ(eval("Wait_Start(10)"), 0);
    // Asking while skipping answers 1 and also drops the timer. The check after skipping ends
    // shows this: if the answer were merely overridden, the wait of 10 would be running again and
    // give 0.
    EXPECT_EQ(eval("Wait_End(" + std::to_string(static_cast<int>(first)) + ")"), 1);
    universe->setSkipping(false);
    EXPECT_EQ(eval("Wait_End(" + std::to_string(static_cast<int>(first)) + ")"), 1) << "forgotten while skipping";
}

TEST_F(UniverseLibrary, PauseAndSlowMotionOutsideMultiplayer)
{
    // A ratio of 1 is normal speed and 0 is a stop. With 0 as the second argument the change is
    // there at once, with no update. Ending the pause sets 1 and does not bring back the 0.5 set
    // in between.
    host.run("Universe_Pause(1, 0)");
    EXPECT_EQ(universe->getSlowDownRatio(), 0.0f);
    host.run("Universe_SlowDown(0.5, 0)");
    EXPECT_EQ(universe->getSlowDownRatio(), 0.5f);
    host.run("Universe_Pause(0, 0)");
    EXPECT_EQ(universe->getSlowDownRatio(), 1.0f);
}

// The same fixture with rules format 2, which the constants test shows as RULEFORMAT_MULTIPLAYER.
class MultiplayerUniverseLibrary : public UniverseLibrary {
protected:
    MultiplayerUniverseLibrary() : UniverseLibrary(2) {}
};

TEST_F(MultiplayerUniverseLibrary, PauseAndSlowMotionDoNothing)
{
    // Had either call taken effect the ratio would be 0 or 0.25, so the 1.0 below shows that both
    // were ignored.
    host.run("Universe_Pause(1, 0) Universe_SlowDown(0.25, 0)");
    EXPECT_EQ(universe->getSlowDownRatio(), 1.0f);
    EXPECT_EQ(eval("Universe_RulesFormat()"), 2);
}

TEST_F(UniverseLibrary, AlliancesByIndexWithTracesForBadOnes)
{
    // With three players the valid ids are 0 to 2, so 3 is the first one too high and -1 the first
    // too low. A null trace means that no trace is looked for in that row, not that silence is
    // checked.
    const struct {
        const char* call;
        double result;
        const char* trace;
    } rows[] = {
        {"AreAllied(0, 2)", 0, nullptr},
        {"AreAllied(1, 1)", 1, nullptr},
        {"AreAllied(0, 3)", 0, "AreAllied: Invalid player id, player0:0, player1:3"},
        {"AreAllied(-1, 0)", 0, "AreAllied: Invalid player id, player0:-1, player1:0"},
    };
    for (const auto& row : rows) {
        // A new recorder for each row, so that a trace from an earlier row cannot satisfy a later
        // one.
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        }
    }
    // Each side makes the alliance from its end.
    host.run("SetAlliance(0, 2)");
    EXPECT_EQ(eval("AreAllied(2, 0)"), 0);
    host.run("SetAlliance(2, 0)");
    EXPECT_EQ(eval("AreAllied(2, 0)"), 1);
    // One side is enough to end an alliance. Player 0 did not withdraw, yet AreAllied(0, 2)
    // answers 0 afterwards.
    host.run("BreakAlliance(2, 0)");
    EXPECT_EQ(eval("AreAllied(0, 2)"), 0);
    SimKit::Diagnostics diagnostics;
    host.run("SetAlliance(0, 5)");
    EXPECT_TRUE(diagnostics.contains("SetAlliance: Invalid player id, player0:0, player1:5"));
}

TEST_F(UniverseLibrary, VolumesByExactName)
{
    host.run("Volume_AddCube('box', {0, 0, 0}, 100) Volume_AddSphere('ball', {10, 20, 30}, 5)");
    // dynamic_cast gives null both for a missing volume and for one of another type, so the
    // assertion below also proves that Volume_AddCube made an axis-aligned box.
    auto* box = dynamic_cast<AxisAlignBox*>(volume("box"));
    ASSERT_NE(box, nullptr);
    // The size is the full edge length, centred on the position: 100 around 0 runs from -50 to 50.
    EXPECT_EQ(box->m_x0, -50.0f);
    EXPECT_EQ(box->m_x1, 50.0f);
    EXPECT_EQ(box->m_y0, -50.0f);
    EXPECT_EQ(box->m_z1, 50.0f);
    EXPECT_EQ(eval("Volume_Delete('Box')"), 0);
    EXPECT_FALSE(box->isDead());
    host.run("p = Volume_GetPosition('ball') t = Volume_GetPoint('ball') m = Volume_GetPosition('nowhere')");
    EXPECT_EQ(eval("p[1] + p[2] + p[3]"), 60);
    EXPECT_EQ(eval("t[1]"), 0) << "a sphere is no point";
    // The nine values from index 5 to 13 form a 3x3 matrix, and steps of four walk its diagonal:
    // 5, 9, 13. For the identity these are three ones, which add up to 3.
    EXPECT_EQ(eval("t[5] + t[9] + t[13]"), 3) << "identity orientation when missing";
    EXPECT_EQ(eval("m[1] + m[2] + m[3]"), 0);
    EXPECT_EQ(eval("Volume_Delete('box')"), 1);
    // The box is still read after its deletion, because Volume_Delete marks it dead and does not
    // free it on the spot.
    EXPECT_TRUE(box->isDead());
}

TEST_F(UniverseLibrary, EventPointersTakeTheirColourAndRadius)
{
    universe->AllocateEventPointerManager();
    host.run("Volume_AddSphere('v', {0, 0, 0}, 50)");
    SimKit::Diagnostics diagnostics;
    // The colour is packed as red, green, blue: 16711680 is 255 x 65536, which is full red and
    // gives (1, 0, 0) with alpha 1. The radius of -1 is traced and becomes 0, but the pointer is
    // still made.
    const double id = eval("EventPointer_AddVolume('v', 16711680, -1)");
    EXPECT_TRUE(diagnostics.contains("EventPointer_AddVolume: invalid radius"));
    ASSERT_EQ(id, volume("v")->getEntID().getID());
    // This is a reference to the manager's own map, so the later checks see the pointer kept on
    // the second add and gone after the removal.
    const auto& pointers = universe->getEventPointerManager()->pointers();
    ASSERT_EQ(pointers.count(static_cast<uint32_t>(id)), 1u);
    const EventPointerManager::Pointer& pointer = pointers.at(static_cast<uint32_t>(id));
    EXPECT_EQ(pointer.colour.x, 1.0f);
    EXPECT_EQ(pointer.colour.y, 0.0f);
    EXPECT_EQ(pointer.colour.z, 0.0f);
    EXPECT_EQ(pointer.colour.w, 1.0f);
    EXPECT_EQ(pointer.size, 0.0f);
    EXPECT_EQ(eval("EventPointer_AddVolume('v', 255, 9)"), id) << "the old pointer stays";
    // 255 is full blue, so a replaced pointer would have x = 0 here. Adding again answers the same
    // id and leaves the red one alone.
    EXPECT_EQ(pointers.at(static_cast<uint32_t>(id)).colour.x, 1.0f);
    // A group's pointer hangs on the lead ship of its squadron and takes that ship's id. The empty
    // group "none" has no ship, so the answer is 0.
    EXPECT_EQ(eval("EventPointer_AddEntGroup('fleet', 65280, 4)"), squad[0]->getLeadShip()->getEntID().getID());
    EXPECT_EQ(eval("EventPointer_AddEntGroup('none', 65280, 4)"), 0);
    EXPECT_EQ(eval("EventPointer_AddVolume('nowhere', 1, 1)"), 0);
    EXPECT_TRUE(diagnostics.contains("EventPointer_AddVolume: could not find volume (nowhere)"));
    EXPECT_EQ(eval("EventPointer_AddSubSystemFromEntGroup('Kit_Bay', 'fleet', 1, 1)"), 0);
    EXPECT_TRUE(diagnostics.contains("EventPointer_AddSubSystemFromEntGroup: could not find subsystem (Kit_Bay) on entgroup (fleet)"));
    host.run(("EventPointer_Remove(" + std::to_string(static_cast<uint32_t>(id)) + ")").c_str());
    EXPECT_EQ(pointers.count(static_cast<uint32_t>(id)), 0u);
}

// The permissions, fades and move disc act on the main interface through the view's hooks.
TEST_F(UniverseLibrary, InterfacePermissionsFadesAndMoveDisc)
{
    MainUI* ui = MainUI::i();
    {
        SimKit::Diagnostics diagnostics;
        // The cancel command is enabled first, so the check that it is still on afterwards shows
        // that the request to disable it was refused.
        host.run("Universe_EnableCmd(1, MUI_CancelCommand) Universe_EnableCmd(0, MUI_CancelCommand)");
        EXPECT_TRUE(diagnostics.contains("Universe_EnableCmd: Cannot disable CancelCommand"));
        EXPECT_TRUE(ui->isCommandEnabled(0));
    }
    host.run("Universe_EnableCmd(0, MUI_MoveCommand)");
    EXPECT_FALSE(ui->isCommandEnabled(8));
    host.run("Universe_EnableCmd(1, MUI_MoveCommand)");
    EXPECT_TRUE(ui->isCommandEnabled(8));
    host.run("Universe_AllowSelect(0)");
    // Forbidding selection turns off the selection commands and leaves the others alone, which the
    // check of the move command (8) confirms.
    for (unsigned command : {11u, 12u, 24u})
        EXPECT_FALSE(ui->isCommandEnabled(command)) << command;
    EXPECT_TRUE(ui->isCommandEnabled(8));
    host.run("Universe_AllowPlayerOrders(0)");
    EXPECT_TRUE(ui->areAllCommandsDisabled());
    EXPECT_FALSE(ui->isPanningEnabled());
    host.run("Universe_AllowPlayerOrders(1)");
    EXPECT_FALSE(ui->areAllCommandsDisabled());
    EXPECT_TRUE(ui->isPanningEnabled());

    host.run("Universe_FadeColour({1, 0.5, 0, 1}) Universe_Fade(1, 0)");
    MainUIImpl& impl = ui->impl();
    EXPECT_EQ(impl.m_fadeColour.y, 0.5f);
    EXPECT_EQ(impl.m_fadeState, MainUIImpl::FadeFading);
    EXPECT_EQ(impl.m_fadeTarget, 1.0f);
    // What happens to the fade depends on whether skipping was allowed before the call. Going from
    // off to on leaves the target at 1, while going from on to off sends it back to 0 and also
    // ends a skip in progress. That is why setSkipping(true) comes between the two calls.
    host.run("Universe_EnableSkip(1)");
    EXPECT_EQ(impl.m_fadeTarget, 1.0f) << "the old value was 0";
    EXPECT_TRUE(universe->canSkip());
    universe->setSkipping(true);
    host.run("Universe_EnableSkip(0)");
    EXPECT_EQ(impl.m_fadeTarget, 0.0f) << "the old value was 1: the fade goes back";
    EXPECT_FALSE(universe->isSkipping());

    Movepad& pad = ui->movepad();
    EXPECT_EQ(eval("Universe_IsMovePadActive()"), 0);
    pad.setMode(Movepad::Mode_On);
    pad.setOrigin(vector3(0, 10, 0));
    // The move height is measured from the disc's origin and not from zero: 35 - 10 = 25.
    pad.data().destination = vector3(5, 35, 5);
    EXPECT_EQ(eval("Universe_IsMovePadActive()"), 1);
    EXPECT_EQ(eval("Universe_GetCurrentMoveHeight()"), 25);
    host.run("Volume_AddSphere('lock', {300, 0, -40}, 10)");
    // The lock takes the x and z of the volume's centre, 300 and -40.
    EXPECT_EQ(eval("Universe_MoveRestrictToVolume(1, 'lock')"), 1);
    EXPECT_TRUE(pad.data().lock);
    EXPECT_EQ(pad.data().lockX, 300.0f);
    EXPECT_EQ(pad.data().lockZ, -40.0f);
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(eval("Universe_MoveRestrictToVolume(1, 'nowhere')"), 0);
    EXPECT_TRUE(diagnostics.contains("Universe_LockXZ: could not find volume (nowhere)"));
}

TEST_F(UniverseLibrary, IdentitiesWorldAndRules)
{
    // Type names are matched without regard to case, unlike volume names, where 'Box' does not
    // find 'box'.
    EXPECT_EQ(eval("GetShipId('Kit_Group') == GetShipId('KIT_GROUP')"), 1);
    EXPECT_EQ(eval("GetResearchId('')"), 0);
    EXPECT_GT(eval("GetSubSystemId('Kit_Bay')"), 0);
    EXPECT_EQ(eval("Universe_RulesHasTag('nothing')"), 0);
    host.run("SetStartFleetSuffix('_small')");
    EXPECT_EQ(GameSettings::Instance()->getFleetText(), "_small");
    host.run("setRecoverCostOnDestroy(1)");
    host.run("w = Universe_GetWorldBounds() c = Universe_ClipToWorldBounds({1, 2, 3})");
    EXPECT_TRUE(host.run("n = getCurrentLevelName()"));
}

// ---- The camera library ----

TEST_F(UniverseLibrary, RotationAndPanCompareWithTheirScales)
{
    // Both comparisons are strict, so a value exactly on the limit does not count. The rotation is
    // held in radians and the script passes degrees: 90 x 0.017453292. The pan is held as a
    // squared distance, so 100 is compared as 10000.
    const struct {
        float rotated;
        float panned;
        double hasRotated;
        double hasPanned;
    } rows[] = {
        {90.0f * 0.017453292f, 10000.0f, 0, 0},
        {90.0f * 0.017453292f + 0.001f, 10000.5f, 1, 1},
        {0.0f, 0.0f, 0, 0},
    };
    for (const auto& row : rows) {
        camera().m_rotated = row.rotated;
        camera().m_panned = row.panned;
        EXPECT_EQ(eval("Camera_PlayerHasRotated(90)"), row.hasRotated) << row.rotated;
        EXPECT_EQ(eval("Camera_PlayerHasPanned(100)"), row.hasPanned) << row.panned;
    }
    host.run("Camera_ResetRotated() Camera_ResetPanned()");
    EXPECT_EQ(camera().m_rotated, 0.0f);
    EXPECT_EQ(camera().m_panned, 0.0f);
}

// A distance of 0 is traced and the group's first ship focused at once; the flag of the short
// form is read by nothing.
TEST_F(UniverseLibrary, FocusOnAGroupAtOnceWithoutADistance)
{
    SimKit::Diagnostics diagnostics;
    host.run("Camera_FocusEntGroup('fleet', 1, 0, 2)");
    // The trace carries the longer function's name because the short form passes its arguments on
    // to it.
    EXPECT_TRUE(diagnostics.contains("Camera_FocusEntGroupWithBuffer: Invalid Distance:0.000"));
    const Selection* focused = camera().getFocusSelection();
    ASSERT_NE(focused, nullptr);
    Selection lead;
    lead.push_back(squad[0]->getLeadShip());
    EXPECT_TRUE(focused->contains(lead));
    EXPECT_EQ(eval("Camera_IsFocused('fleet')"), 1);
    EXPECT_EQ(eval("Camera_PlayerHasFocused('fleet')"), 1);
    // The history forgets all but the current focus.
    camera().focusOnPoint(vector3(0, 0, 9000));
    EXPECT_EQ(eval("Camera_PlayerHasFocused('fleet')"), 1);
    // The camera must have left the fleet before this reset. The current focus survives it, so
    // with the camera still on the fleet the answer would remain 1.
    host.run("Camera_ResetFocused()");
    EXPECT_EQ(eval("Camera_PlayerHasFocused('fleet')"), 0);
    host.run("Camera_FocusEntGroupWithBuffer('fleet', 500, 0, -1)");
    EXPECT_TRUE(diagnostics.contains("Camera_FocusEntGroupWithBuffer: Invalid Time value"));
    host.run("Camera_FocusEntGroup('nosuch', 0, 100, 1)");
    EXPECT_TRUE(diagnostics.contains("Camera_FocusEntGroupWithBuffer: could not find entgroup (nosuch)"));
    EXPECT_EQ(eval("Camera_GetDistanceToEntGroup('nosuch')"), 0);
    EXPECT_TRUE(diagnostics.contains("Camera_GetDisanceToEntGroup: could not find entgroup (nosuch)"));
    const float distance = (camera().getCamera().getPosition() - squad[0]->getLeadShip()->getPosition()).length();
    EXPECT_FLOAT_EQ(static_cast<float>(eval("Camera_GetDistanceToEntGroup('fleet')")), distance);
}

// "here" in any case starts from the current focus; other names are the level's camera points.
TEST_F(UniverseLibrary, InterpolateBetweenCameraPoints)
{
    universe->addFocusPoint(new FocusPoint("start", vector3(0, 0, 0), vector3(0, 0, 500)));
    universe->addFocusPoint(new FocusPoint("end", vector3(100, 0, 0), vector3(100, 0, 900)));
    // A glide needs both points. 'Start' fails because point names must match in case, while
    // 'HERE' is accepted in any case.
    const struct {
        const char* call;
        bool gliding;
    } rows[] = {
        {"Camera_Interpolate('nowhere', 'end', 2)", false},
        {"Camera_Interpolate('start', 'nowhere', 2)", false},
        {"Camera_Interpolate('Start', 'end', 2)", false},
        {"Camera_Interpolate('HERE', 'end', 2)", true},
        {"Camera_Interpolate('start', 'end', 2)", true},
    };
    for (const auto& row : rows) {
        // The camera is rebuilt for each row, so that a glide begun by one row cannot be taken for
        // the result of the next.
        ccShutdown();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        host.run(row.call);
        EXPECT_EQ(camera().isInterpolating(), row.gliding) << row.call;
    }
    host.run("Camera_UseCameraPoint('end')");
    // Both vectors of "end" have x = 100 and both of "start" have 0, so x alone tells which point
    // was used.
    EXPECT_EQ(camera().getFocalParam().target.x, 100.0f);
}

// On: the bars come in, then their changes are refused; off: allowed again, then out. The form
// without the interface hides it first and shows it first.
TEST_F(UniverseLibrary, LetterboxInItsOrder)
{
    MainUI* ui = MainUI::i();
    // The list is static so that the hook below can reach it without a capture. It outlives the
    // test, so it is cleared before use in case the test is repeated.
    static std::vector<int> shown;
    shown.clear();
    SimHooks::session().showGameInterface = [](bool show) { shown.push_back(show ? 1 : 0); };
    MainUIImpl& impl = MainUI::i()->impl();
    host.run("Camera_SetLetterboxState(1, 2)");
    EXPECT_TRUE(ui->isWideScreenDisabled()) << "the bars come in, then their changes are refused";
    EXPECT_EQ(impl.m_letterboxState, MainUIImpl::LetterboxMovingIn);
    EXPECT_EQ(impl.m_letterboxDuration, 2.0f);
    host.run("Camera_SetLetterboxStateNoUI(0, 1)");
    EXPECT_FALSE(ui->isWideScreenDisabled());
    EXPECT_EQ(impl.m_letterboxState, MainUIImpl::LetterboxMovingOut) << "allowed again, then out";
    host.run("Camera_SetLetterboxStateNoUI(1, 1)");
    // Two entries for three calls: the first call, the form that keeps the interface, adds none.
    // Of the other two, bars out shows the interface (1) and bars in hides it (0).
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    // The session outlives this test, so the hook is taken out again and later tests do not write
    // to this list.
    SimHooks::session().showGameInterface = nullptr;
    // Camera_UsePanning answers the previous setting: 1 before it is switched off, then 0.
    EXPECT_EQ(eval("Camera_UsePanning(0)"), 1);
    EXPECT_EQ(eval("Camera_UsePanning(1)"), 0);
}

TEST_F(UniverseLibrary, CameraVolumesAndSwitches)
{
    host.run("Volume_AddSphere('sight', {0, 0, 4000}, 10)");
    SimKit::Diagnostics diagnostics;
    host.run("Camera_FocusVolume('sight', 0, 0, 1)");
    EXPECT_TRUE(diagnostics.contains("Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer"));
    EXPECT_TRUE(diagnostics.contains("Camera_FocusVolumeWithBuffer: Invalid distance: 0.000"));
    host.run("Camera_FocusVolumeKeepingEyePosition('nowhere') Camera_AltFocusWithVolume('fleet', 1, 'nowhere')");
    EXPECT_TRUE(diagnostics.contains("Camera_FocusVolumeKeepingEyePosition: could not find volume (nowhere)"));
    EXPECT_TRUE(diagnostics.contains("Camera_AltFocusWithVolume: could not find volume (nowhere)"));
    host.run("Camera_AllowControl(0) Camera_CollapseOnTimeout(0) Camera_SetVerticalFOV(45)");
    EXPECT_FALSE(camera().m_allowControl);
    EXPECT_FALSE(camera().m_collapseOnTimeout);
    EXPECT_FLOAT_EQ(camera().getCamera().getVerticalFOV(), 45.0f);
    host.run("Camera_AltFocus('fleet', 0)");
    EXPECT_EQ(eval("Camera_IsFocused('fleet')"), 1);
    // Missing arguments are script errors, so the run itself fails, whereas a wrong name or value
    // is traced and the script goes on.
    for (const char* call : {"Camera_PlayerHasRotated()", "Camera_Interpolate('a', 'b')", "Camera_FocusEntGroup('x', 1, 2)"})
        EXPECT_FALSE(host.run(call)) << call;
}

}  // namespace
