// The game camera: camera actions (keys, eases, the action file played frame by frame), the idle
// float and the shake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Source/Engine/CameraQV.h"
#include "Source/Engine/CameraTuning.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

using CameraTest::ExpectNear;
using CameraTest::OrbitEye;
using FileIOTest::Reports;

namespace {

TEST(CamActionNames, ParametersAndEases)
{
    struct Param {
        const char* name;
        int index;
    };
    // A value sits at an odd track index and its weight at the next even one: fov 1 and fov_blend
    // 2, orbit 9 and orbit_blend 10. The two flags have codes of their own, -2 and -3, so that
    // they stay apart from -1 for an unknown name. Matching is exact: "FOV" and "orbit " with its
    // trailing space are both unknown.
    const Param params[] = {
        {"master_blend", 0}, {"fov", 1},   {"fov_blend", 2},   {"zoom", 3},   {"zoom_blend", 4},
        {"roll", 5},         {"roll_blend", 6}, {"pitch", 7}, {"pitch_blend", 8}, {"orbit", 9},
        {"orbit_blend", 10}, {"endhold", -2}, {"realtime", -3}, {"decl", -1},  {"FOV", -1},
        {"", -1},            {"orbit ", -1},
    };
    for (const Param& p : params)
        EXPECT_EQ(resolveParam(p.name), p.index) << p.name;
    EXPECT_EQ(resolveParam(nullptr), -1);

    // Param is reused for name and number. These numbers are the ones stored in a key's leaveEase
    // and arriveEase, so reordering them changes the curve of existing keys.
    const Param eases[] = {{"hold", 0},  {"linear", 1}, {"quad", 2}, {"cubic", 3},
                           {"quart", 4}, {"quint", 5},  {"Quad", -1}, {"sine", -1}};
    for (const Param& e : eases)
        EXPECT_EQ(resolveEase(e.name), e.index) << e.name;
}

TEST(CamActionNames, EaseCurves)
{
    struct Case {
        int ease;
        float u, value;
    };
    // The power eases are symmetric about one half. Cubic at 0.25 gives 4 x 0.25^3 = 0.0625, and
    // at 0.75 the mirrored 1 - 0.0625 = 0.9375. Hold stays at 0, and an ease number outside the
    // table (-1, 9) returns u unchanged, as linear does.
    const Case cases[] = {
        {0, 0.25f, 0.0f},      {0, 0.75f, 0.0f},      {1, 0.25f, 0.25f},    {1, 0.75f, 0.75f},
        {2, 0.25f, 0.125f},    {2, 0.75f, 0.875f},    {2, 0.5f, 0.5f},      {3, 0.25f, 0.0625f},
        {3, 0.75f, 0.9375f},   {4, 0.25f, 0.03125f},  {4, 0.75f, 0.96875f}, {5, 0.25f, 0.015625f},
        {5, 0.75f, 0.984375f}, {-1, 0.3f, 0.3f},      {9, 0.6f, 0.6f},      {2, 1.0f, 1.0f},
        {3, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HELP_CalcEase(c.ease, c.u), c.value) << c.ease << " at " << c.u;
}

TEST(CamKeys, InsertReplaceAndRemoveInTimeOrder)
{
    CamKeys keys;
    EXPECT_EQ(keys.getValue(3.0f, nullptr), 0.0f) << "an empty track";
    // The keys go in out of order, so the walk along the list below shows that setValue sorts by
    // time. The second value at 1.0 overwrites the key there, which keeps the count at 3.
    keys.setValue(2.0f, 20.0f, false);
    keys.setValue(0.0f, 0.0f, false);
    keys.setValue(1.0f, 10.0f, false);
    CamKey* replaced = keys.setValue(1.0f, 11.0f, false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->value, 11.0f);
    EXPECT_EQ(keys.count(), 3);
    std::string order;
    for (const CamKey* k = keys.first(); k != nullptr; k = k->next)
        order += std::to_string(static_cast<int>(k->time));
    EXPECT_EQ(order, "012");
    EXPECT_EQ(keys.lastTime(), 2.0f);

    // With the last argument true the call removes the key at that time. It returns null whether
    // or not it found one, so only the count tells the two apart.
    EXPECT_EQ(keys.setValue(0.5f, 1.0f, true), nullptr) << "nothing to remove there";
    EXPECT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.setValue(1.0f, 0.0f, true), nullptr);
    EXPECT_EQ(keys.count(), 2);
    // Removing the last key must move the end of the track back: the only key left is the one at
    // time 0, so lastTime falls from 2 to 0.
    EXPECT_EQ(keys.setValue(2.0f, 0.0f, true), nullptr);
    EXPECT_EQ(keys.lastTime(), 0.0f);
    EXPECT_EQ(keys.count(), 1);
}

TEST(CamKeys, ValuesBetweenKeys)
{
    CamKeys keys;
    keys.setValue(1.0f, 10.0f, false);
    keys.setValue(3.0f, 30.0f, false);
    // This receives the key that lies exactly at the asked time. It is non-null after the call at
    // 1.0 and null again after the one at 1.5, so getValue also clears it when no key matches.
    CamKey* exact = nullptr;
    EXPECT_EQ(keys.getValue(0.0f, &exact), 10.0f) << "before the first key";
    EXPECT_EQ(exact, nullptr);
    EXPECT_EQ(keys.getValue(5.0f, &exact), 30.0f) << "after the last key";
    EXPECT_EQ(keys.getValue(1.0f, &exact), 10.0f);
    EXPECT_NE(exact, nullptr);
    // New keys ease linearly: 1.5 is a quarter of the way from 1 to 3, so the value is 10 + 0.25 x
    // 20 = 15.
    EXPECT_FLOAT_EQ(keys.getValue(1.5f, &exact), 15.0f);
    EXPECT_EQ(exact, nullptr);

    // Hold on both sides keeps the earlier value until the later key.
    CamKeys hold;
    // A segment is shaped by the leaveEase of its earlier key and the arriveEase of its later one;
    // the other two eases play no part between these keys.
    hold.setValue(0.0f, 0.0f, false)->leaveEase = 0;
    hold.setValue(1.0f, 10.0f, false)->arriveEase = 0;
    for (const float t : {0.0f, 0.25f, 0.5f, 0.999f})
        EXPECT_EQ(hold.getValue(t, nullptr), 0.0f) << t;
    EXPECT_EQ(hold.getValue(1.0f, nullptr), 10.0f);
    EXPECT_EQ(hold.getValue(1.5f, nullptr), 10.0f);

    // Quad on both sides: w(0.25) = 0.25 * 0.125 + 0.75 * 0.125.
    CamKeys quad;
    CamKey* a = quad.setValue(0.0f, 0.0f, false);
    CamKey* b = quad.setValue(1.0f, 1.0f, false);
    // All four eases are set, though only a's leaveEase and b's arriveEase bear on the segment
    // between the two keys.
    a->leaveEase = a->arriveEase = b->leaveEase = b->arriveEase = 2;
    EXPECT_FLOAT_EQ(quad.getValue(0.25f, nullptr), 0.125f);
    EXPECT_FLOAT_EQ(quad.getValue(0.75f, nullptr), 0.875f);
}

TEST(CamActionsList, CreateRenameSelectAndNuke)
{
    CamActions actions;
    // Each new action is named after its position and becomes the current one, hence index 1 after
    // two calls.
    actions.createAction();
    actions.createAction();
    EXPECT_EQ(actions.m_actions[0]->name, "action_0");
    EXPECT_EQ(actions.m_actions[1]->name, "action_1");
    EXPECT_EQ(actions.m_currentIndex, 1);
    // This renames action_1, the current entry. The next action would be the third and so be
    // called action_2, but that name is now in use and the number moves on to 3.
    actions.renameAction("action_2");
    actions.createAction();
    EXPECT_EQ(actions.m_actions[2]->name, "action_3") << "action_2 is taken";
    actions.renameAction("dolly");
    EXPECT_EQ(actions.m_current->name, "dolly");
    actions.selectAction("action_0");
    // The last entry already holds this name, so the rename appends a number instead of making a
    // duplicate. Selection by name depends on names being unique.
    actions.renameAction("dolly");
    EXPECT_EQ(actions.m_current->name, "dolly2");
    actions.renameAction("dolly2");
    EXPECT_EQ(actions.m_current->name, "dolly2") << "its own name is free";
    EXPECT_EQ(actions.m_currentIndex, 0);

    // Selecting a name that isn't in the list clears the selection instead of keeping the old one,
    // so m_current can be null after selectAction.
    actions.selectAction("none");
    EXPECT_EQ(actions.m_current, nullptr);
    EXPECT_EQ(actions.m_currentIndex, -1);

    // The list is now dolly2, action_2, dolly. Removing the last entry stops playback and moves
    // the selection to the entry before it, index 1.
    actions.selectAction("dolly");
    actions.m_playing = true;
    actions.nukeAction();
    EXPECT_FALSE(actions.m_playing);
    ASSERT_EQ(actions.m_actions.size(), 2u);
    EXPECT_EQ(actions.m_currentIndex, 1) << "the last entry now";
    EXPECT_EQ(actions.m_current->name, "action_2");
    // These calls remove action_2 and then dolly2. Once the list is empty, the selection goes back
    // to null and -1.
    actions.nukeAction();
    actions.nukeAction();
    EXPECT_TRUE(actions.m_actions.empty());
    EXPECT_EQ(actions.m_current, nullptr);
    EXPECT_EQ(actions.m_currentIndex, -1);
}

TEST(CamActionsList, AffectParamFloat)
{
    CamActions actions;
    actions.createAction();
    CamAction* a = actions.m_current;
    // One key at time 0 makes a track constant, so each result below depends only on how the
    // parameter combines with its weights.
    a->tracks[0].setValue(0.0f, 1.0f, false);   // master_blend
    a->tracks[4].setValue(0.0f, 0.5f, false);   // zoom_blend
    a->tracks[3].setValue(0.0f, 2.0f, false);   // zoom
    a->tracks[1].setValue(0.0f, 30.0f, false);  // fov
    a->tracks[2].setValue(0.0f, 0.25f, false);  // fov_blend
    a->tracks[9].setValue(0.0f, 40.0f, false);  // orbit
    a->tracks[10].setValue(0.0f, 3.0f, false);  // orbit_blend: clamped to 1
    EXPECT_EQ(actions.affectParamFloat("zoom", "zoom_blend", 1000.0f), 1000.0f) << "not playing";
    actions.m_playing = true;
    // Zoom is a factor on the incoming value: 1000 x (1 + (2 - 1) x 0.5) = 1500.
    EXPECT_FLOAT_EQ(actions.affectParamFloat("zoom", "zoom_blend", 1000.0f), 1500.0f);
    // The field of view is an absolute value, so the weight mixes the two: 70 x 0.75 + 30 x 0.25 =
    // 60.
    EXPECT_FLOAT_EQ(actions.affectParamFloat("fov", "fov_blend", 70.0f), 70.0f * 0.75f + 30.0f * 0.25f);
    // Orbit is an offset added to the incoming angle: 100 + 40 x 1 = 140. With the weight of 3
    // left unclamped it would be 220.
    EXPECT_FLOAT_EQ(actions.affectParamFloat("orbit", "orbit_blend", 100.0f), 140.0f);
    EXPECT_EQ(actions.affectParamFloat("decl", "decl_blend", 12.0f), 12.0f);
    // The roll tracks have no keys and an empty track reads as 0, so the weight is 0 and the input
    // comes back unchanged.
    EXPECT_EQ(actions.affectParamFloat("roll", "roll_blend", 12.0f), 12.0f) << "no roll weight";
    // The key at time 0 is replaced, not joined by a second one. A negative master weight counts
    // as none and doesn't push the zoom the other way.
    a->tracks[0].setValue(0.0f, -1.0f, false);
    EXPECT_EQ(actions.affectParamFloat("zoom", "zoom_blend", 1000.0f), 1000.0f) << "no master weight";
}

// An action file under "BIN:" in a temporary folder.
class ActionFile : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The folder must be mounted before a test body imports
        // anything, because the paths used there start with "BIN:".
        FileIOTest::Fixture::SetUp();
        ASSERT_TRUE(CameraTest::MountFolder("BIN", m_dir.Path()));
    }
    void Write(const std::string& name, const std::string& text) { QvTest::WriteFile(m_dir / name, text); }

    QvTest::TempDir m_dir;
};

// In this format '+' starts an action, '$' selects a track, '@' sets the time, '=' writes a key
// and '!' sets a flag. The time carries over from one action to the next, which is why those after
// the first begin with "@0". The text also mixes both line endings, a comment, an empty line and
// leading blanks before "+hold", all of which the reader must accept.
const char kActionFile[] =
    "# Camera actions of the tests\r\n"
    "\r\n"
    "+spin\r\n"
    "$master_blend\r\n"
    "=1\r\n"
    "$orbit_blend\r\n"
    "=1\r\n"
    "$orbit\r\n"
    "=0\r\n"
    "@2\r\n"
    "=90\r\n"
    "   \t+hold\r\n"
    "!endhold\r\n"
    "@0\r\n"
    "$master_blend\r\n"
    "=1\r\n"
    "$orbit_blend\r\n"
    "=1\r\n"
    "$orbit\r\n"
    "=0\r\n"
    "@2\r\n"
    "=90\r\n"
    "+paused\n"
    "!realtime=1\n"
    "@0\n"
    "$master_blend\n"
    "=1\n"
    "$zoom_blend\n"
    "=0.5\n"
    "$zoom\n"
    "=2\n"
    "@1\n"
    "=2\n"
    "+narrow\n"
    "@0\n"
    "$master_blend\n"
    "=1\n"
    "$fov_blend\n"
    "=1\n"
    "$fov\n"
    "=30\n"
    "@10\n"
    "=30\n";

void Play(CamActions& actions, const char* name)
{
    // The action is selected first, since setTime takes no name and works on the current action.
    // Rewinding matters because "spin" is played twice in one test.
    actions.selectAction(name);
    actions.setTime(0.0f);
    actions.m_playing = true;
}

TEST_F(ActionFile, ActionPlayedFrameByFrame)
{
    // The file has to exist before the camera is constructed, because constructing the first
    // camera loads the shared action list from it.
    Write("CamActions.txt", kActionFile);
    CameraQV camera;
    CamActions* actions = CameraQV::getActions();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->m_actions.size(), 4u) << AllReports();
    EXPECT_TRUE(Reports().empty()) << AllReports();

    const vector3 target(100.0f, 0.0f, -40.0f);
    camera.setTarget(target);
    camera.setOrbit(30.0f);
    camera.setDistance(500.0f);
    Play(*actions, "spin");
    EXPECT_EQ(actions->getDuration(), 2.0f);
    // Ten frames a second: the orbit grows by 45 degrees a second of game time.
    for (int frame = 1; frame <= 19; ++frame) {
        // The first argument is real time and the second game time; "spin" lacks the realtime flag
        // and so follows the second. At frame 19 the orbit is 30 + 45 x 1.9 = 115.5 degrees.
        camera.updateWithTime(0.1f, 0.1f);
        const float t = 0.1f * static_cast<float>(frame);
        ExpectNear(camera.getPosition(), OrbitEye(target, 30.0 + 45.0 * t, 0.0, 500.0), 0.05f, "spin");
        EXPECT_EQ(camera.getOrbit(), 30.0f) << "the placement itself is not changed";
    }
    EXPECT_TRUE(actions->m_playing);
    // Twenty steps of 0.1f add up to about 2, perhaps a little to either side, so a second step
    // makes sure that the end has been passed.
    camera.updateWithTime(0.1f, 0.1f);
    camera.updateWithTime(0.1f, 0.1f);
    EXPECT_FALSE(actions->m_playing) << "past its end";
    EXPECT_EQ(actions->m_current->time, 0.0f);
    ExpectNear(camera.getPosition(), OrbitEye(target, 30.0, 0.0, 500.0), 0.01f, "stopped");

    // With endhold the action stays at its end.
    Play(*actions, "hold");
    EXPECT_EQ(actions->getParamFloat("endhold"), 1.0f);
    // Forty frames are 4 s, twice the length of the action. The time must stop at 2, which holds
    // the orbit at 30 + 90 = 120 degrees.
    for (int frame = 0; frame < 40; ++frame)
        camera.updateWithTime(0.1f, 0.1f);
    EXPECT_TRUE(actions->m_playing);
    EXPECT_EQ(actions->m_current->time, 2.0f);
    ExpectNear(camera.getPosition(), OrbitEye(target, 120.0, 0.0, 500.0), 0.05f, "held");

    // A real-time action advances while the game is paused; zoom 2 at half weight: 1.5 times.
    Play(*actions, "paused");
    // Game time stands still here while half a second of real time passes. The zoom track is 2 at
    // both of its keys, so the distance is 500 x 1.5 = 750 wherever the action stands.
    camera.updateWithTime(0.5f, 0.0f);
    EXPECT_EQ(actions->m_current->time, 0.5f);
    EXPECT_NEAR((camera.getPosition() - target).length(), 750.0f, 0.01f);
    // A game-time action does not.
    Play(*actions, "spin");
    camera.updateWithTime(0.5f, 0.0f);
    EXPECT_EQ(actions->m_current->time, 0.0f);

    // The field of view follows the action, and the projection with it.
    Play(*actions, "narrow");
    camera.updateWithTime(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(camera.getVerticalFOV(), 30.0f);
    // Element 5 of the projection is the cotangent of half the vertical field of view, here of 15
    // degrees. The matrix must be rebuilt when an action changes the angle.
    EXPECT_NEAR(camera.getProjectionMatrix().m[5], 1.0f / std::tan(15.0 * M_PI / 180.0), 1e-5);
    // Disallowing actions takes effect without another update: the getter returns the camera's own
    // 70 degrees at once.
    camera.allowActions(false);
    EXPECT_EQ(camera.getVerticalFOV(), 70.0f);
}

TEST_F(ActionFile, SharedActionsLiveWithTheCameras)
{
    Write("CamActions.txt", "+one\n");
    {
        // Both cameras use one reference-counted list. The inner scope ends the second camera's
        // life, and with the last camera the list goes too, so getActions returns null.
        auto first = std::make_unique<CameraQV>();
        auto second = std::make_unique<CameraQV>();
        ASSERT_NE(CameraQV::getActions(), nullptr);
        EXPECT_EQ(CameraQV::getActions()->m_refCount, 2);
        first.reset();
        EXPECT_EQ(CameraQV::getActions()->m_refCount, 1);
    }
    EXPECT_EQ(CameraQV::getActions(), nullptr);
    // The file is rewritten while no list exists. The next camera has to read it again, and two
    // actions instead of one show that nothing was kept.
    Write("CamActions.txt", "+one\n+two\n");
    CameraQV again;
    EXPECT_EQ(CameraQV::getActions()->m_actions.size(), 2u) << "reloaded";
}

TEST_F(ActionFile, KeysAndFlagsFromTheFile)
{
    Write("keys.txt",
          "=5\n"  // before any action: changes nothing
          "+a\n"
          "$orbit\n"
          "<quad\n"
          ">cubic\n"
          "@2\n"
          "=90\n"
          ">hold\n"
          "=45\n"
          "!realtime\n"
          "!endhold=2\n"
          "!unknown\n"
          "+a\n"
          "!endhold\n");
    CamActions actions;
    actions.importActions("BIN:keys.txt");
    EXPECT_TRUE(Reported("keys.txt', line 1: no action started before '=5'")) << AllReports();
    EXPECT_TRUE(Reported("keys.txt', line 12: unknown flag 'unknown'")) << AllReports();
    // The second "+a" replaced the first, starting at the reader's current time.
    ASSERT_EQ(actions.m_actions.size(), 1u);
    // The replacement is a fresh action: the orbit key and the realtime flag of the first "+a" are
    // gone, and only the "!endhold" after the second one applies.
    const CamAction* a = actions.m_actions[0];
    EXPECT_EQ(a->time, 2.0f);
    EXPECT_TRUE(a->endHold);
    EXPECT_FALSE(a->realTime);
    EXPECT_EQ(a->tracks[9].count(), 0);

    // The same commands without the second "+a", so that the key they produce survives and can be
    // examined.
    CamActions first;
    Write("first.txt", "+a\n$orbit\n<quad\n>cubic\n@2\n=90\n>hold\n=45\n!realtime\n!endhold=2\n");
    first.importActions("BIN:first.txt");
    ASSERT_EQ(first.m_actions.size(), 1u);
    const CamAction* b = first.m_actions[0];
    ASSERT_EQ(b->tracks[9].count(), 1);
    const CamKey* key = b->tracks[9].first();
    EXPECT_EQ(key->time, 2.0f);
    EXPECT_EQ(key->value, 45.0f) << "the second value at the same time replaces the first";
    // '<' sets the leaving ease and '>' the arriving one, and both stay in force for later keys.
    // Quad (2) is still current when 45 is written, while ">hold" has replaced cubic by then.
    EXPECT_EQ(key->leaveEase, 2);
    EXPECT_EQ(key->arriveEase, 0) << "and takes the current eases";
    EXPECT_TRUE(b->realTime);
    EXPECT_FALSE(b->endHold) << "endhold=2 is not 1";
    // Both reports come from the first import; the second one adds none.
    EXPECT_TRUE(Reports().size() == 2) << AllReports();
}

TEST_F(ActionFile, MalformedLinesAreReportedWithTheFileAndChangeNothing)
{
    Write("bad.txt",
          "+a\n"
          "$zoom\n"
          "=2\n"
          "$zooom\n"
          "=3\n"
          "<bouncy\n"
          "@soon\n"
          "=lots\n"
          "?what\n"
          "@1\n"
          "$zoom\n"
          "=4\n");
    CamActions actions;
    actions.importActions("BIN:bad.txt");
    const char* expected[] = {
        "Camera actions file 'BIN:bad.txt', line 4: unknown track 'zooom'.",
        "line 5: no track selected for '=3'",
        "line 6: unknown ease 'bouncy'",
        "line 7: not a time 'soon'",
        "line 8: not a value 'lots'",
        "line 9: unknown command in '?what'",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Reported(text)) << text << "\n" << AllReports();
    // Six bad lines give exactly six reports, so no line is reported twice and the good lines stay
    // silent.
    EXPECT_EQ(Reports().size(), 6u) << AllReports();
    ASSERT_EQ(actions.m_actions.size(), 1u);
    const CamKeys& zoom = actions.m_actions[0]->tracks[3];
    ASSERT_EQ(zoom.count(), 2);
    EXPECT_EQ(zoom.first()->value, 2.0f);
    EXPECT_EQ(zoom.first()->leaveEase, 1) << "the unknown ease left the linear one";
    EXPECT_EQ(zoom.first()->next->time, 1.0f);
    EXPECT_EQ(zoom.first()->next->value, 4.0f);
}

TEST_F(ActionFile, MissingFileIsSkippedQuietly)
{
    CamActions actions;
    actions.importActions("BIN:absent.txt");
    EXPECT_TRUE(actions.m_actions.empty());
    EXPECT_TRUE(Reports().empty()) << AllReports();
    // Without an action file the camera still creates the shared list, only empty, so getActions
    // is not null while a camera exists.
    CameraQV camera;
    EXPECT_TRUE(CameraQV::getActions()->m_actions.empty());
}

TEST_F(ActionFile, LongLinesContinueAsTheNextLine)
{
    // A name of 1100 characters: the first 1020 characters of the line are one line, the rest
    // the next (here another '+' line).
    const std::string name(1019, 'n');
    // The '+' and 1019 letters make exactly 1020 characters, so the cut falls just before "+tail",
    // which is then read as a command of its own.
    Write("long.txt", "+" + name + "+tail\n");
    CamActions actions;
    actions.importActions("BIN:long.txt");
    ASSERT_EQ(actions.m_actions.size(), 2u);
    EXPECT_EQ(actions.m_actions[0]->name, name);
    EXPECT_EQ(actions.m_actions[1]->name, "tail");
}

class GameCamera : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // The tuning must be started before a test reads or changes it through CameraTuning::i().
        // TearDown undoes the two steps in reverse order.
        CameraTuning::startup();
    }
    void TearDown() override
    {
        CameraTuning::shutdown();
        FileIOTest::Fixture::TearDown();
    }
};

TEST_F(GameCamera, FloatFadesOverItsEnableTime)
{
    CameraTuning::i()->cameraFloatEnableTime = 2.0f;
    CameraQV camera;
    EXPECT_EQ(camera.getFloatFactor(), 1.0f);
    camera.setFloatEnabled(false);
    // Each half second is a quarter of the 2 s enable time, so the factor drops by 0.25 a step.
    // The repeated 0 checks that it doesn't go below zero.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (const float e : expected) {
        camera.adjustFloatFactor(0.5f);
        EXPECT_FLOAT_EQ(camera.getFloatFactor(), e);
    }
    camera.setFloatEnabled(true);
    camera.adjustFloatFactor(1.0f);
    EXPECT_FLOAT_EQ(camera.getFloatFactor(), 0.5f);
    // Five seconds would add 2.5 to the factor; it stops at 1.
    camera.adjustFloatFactor(5.0f);
    EXPECT_EQ(camera.getFloatFactor(), 1.0f);
    // Without an enable time the float switches at once.
    CameraTuning::i()->cameraFloatEnableTime = 0.0f;
    camera.setFloatEnabled(false);
    camera.adjustFloatFactor(0.001f);
    EXPECT_EQ(camera.getFloatFactor(), 0.0f);
}

TEST_F(GameCamera, FloatMovesTheLookAtPointOnAnEllipse)
{
    CameraTuning& tuning = *CameraTuning::i();
    tuning.cameraFloatFrequency = 0.5f;
    tuning.cameraFloatAmplitude[0] = 2.0f;
    tuning.cameraFloatAmplitude[1] = 1.0f;
    tuning.cameraFloatDistanceFactor = 0.001f;
    CameraQV camera;
    camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
    camera.setDistance(3000.0f);  // distance factor 3: the amplitudes triple
    // The right and up vectors read below come from the placement, so the camera has to be updated
    // first.
    camera.update();
    vector3 right, up;
    camera.getRightVector(right);
    camera.getUpVector(up);
    for (int frame = 1; frame <= 20; ++frame) {
        camera.updateCameraFloat(0.25f);
        // The phase is frequency times elapsed time in radians, with no factor of 2 pi: 0.125 a
        // frame and 2.5 after the 20th.
        const double phase = 0.5 * 0.25 * frame;
        const vector3 expected = right * static_cast<float>(6.0 * std::cos(phase)) + up * static_cast<float>(3.0 * std::sin(phase));
        ExpectNear(camera.getFloatOffset(), expected, 1e-4f);
    }
    // The look-at point, and the eye with it, move by the offset.
    camera.update();
    // updateCameraFloat only computes the offset; it takes this update to move the eye by it.
    const vector3 offset = camera.getFloatOffset();
    ExpectNear(camera.getPosition(), offset + vector3(0.0f, 0.0f, 3000.0f), 1e-2f);
    // A distance factor below 1 leaves the amplitudes as they are.
    camera.setDistance(500.0f);
    // A step of zero time leaves the phase at 2.5 but recomputes the offset for the new distance.
    // The factor 0.001 x 500 = 0.5 counts as 1, so the amplitudes are 2 and 1 again.
    camera.updateCameraFloat(0.0f);
    EXPECT_NEAR(camera.getFloatOffset().length(),
                std::hypot(2.0 * std::cos(2.5), 1.0 * std::sin(2.5)), 1e-4);
}

// The MSVC generator, number for number: state = state * 214013 + 2531011, (state >> 16) & 0x7FFF.
class MsvcRand {
public:
    explicit MsvcRand(uint32_t seed) : m_state(seed) {}
    int Next()
    {
        // The unsigned 32-bit state wraps modulo 2^32, which the sequence relies on; a wider or
        // signed type would not do the same.
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

TEST_F(GameCamera, ShakeRotatesByRandomAnglesThatFade)
{
    CameraQV camera;
    camera.setTarget(vector3(10.0f, 20.0f, 30.0f));
    camera.setDistance(200.0f);
    camera.update();
    const matrix4 still = camera.getViewMatrix();
    camera.setShakeTime(2.0f);
    // Both generators get the same seed here and must then be drawn from in step. One more or one
    // fewer draw inside updateCameraShake would shift every later angle.
    srand_wincompatible(4242);
    MsvcRand oracle(4242);
    // Full amplitude while more than one second is left (2, 1.75, 1.5, 1.25), then in
    // proportion to the time left (1, 0.75).
    const float full = 0.049087346f;
    const float amplitudes[] = {full, full, full, full, 1.0f * full, 0.75f * full};
    for (const float a : amplitudes) {
        // The amplitude comes from the time left before this step is subtracted: the fifth call
        // starts with 1 s left and the sixth with 0.75 s.
        camera.updateCameraShake(0.25f);
        float angles[3];
        // Each update draws three numbers, in the order x, y, z. A draw of 0 gives -a/2 and one of
        // 32767 gives +a/2. The matrices are compared exactly, so the arithmetic here must round
        // as the camera's does.
        for (float& angle : angles)
            angle = static_cast<float>(oracle.Next()) / 32767.0f * a - a / 2.0f;
        matrix3 expected;
        expected.MakeRotateXYZ(angles[0], angles[1], angles[2]);
        EXPECT_EQ(camera.getShake(), expected);
        for (const float angle : angles)
            EXPECT_LE(std::fabs(angle), a / 2.0f);
    }
    EXPECT_FLOAT_EQ(camera.getShakeTime(), 0.5f);
    // The shake turns world coordinates before the view transform.
    camera.update();
    const matrix3& s = camera.getShake();
    // The 3x3 shake is widened to a 4x4 matrix with no translation. As the left factor it applies
    // before the view, so it turns the world about its origin and not about the eye.
    const matrix4 s4(s.m[0], s.m[1], s.m[2], 0.0f, s.m[3], s.m[4], s.m[5], 0.0f, s.m[6], s.m[7], s.m[8], 0.0f, 0.0f,
                     0.0f, 0.0f, 1.0f);
    EXPECT_EQ(camera.getViewMatrix(), s4 * still);
    // These two steps use up the remaining 0.5 s. The shake returns to identity only on the update
    // after that, which finds no time left.
    camera.updateCameraShake(0.25f);
    camera.updateCameraShake(0.25f);
    EXPECT_LE(camera.getShakeTime(), 0.0f);
    camera.updateCameraShake(0.25f);
    EXPECT_EQ(camera.getShake(), matrix3::ident);
    camera.update();
    EXPECT_EQ(camera.getViewMatrix(), still);
}

TEST_F(GameCamera, UpdateBuildsTheFrustum)
{
    CameraQV camera;
    camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
    camera.setDistance(100.0f);
    camera.update();
    EXPECT_TRUE(camera.getFrustum().insideFrustum(vector3(0.0f, 0.0f, 0.0f)));
    // The eye is at z = 100 and looks at the origin, so a point at z = 200 lies behind it.
    EXPECT_FALSE(camera.getFrustum().insideFrustum(vector3(0.0f, 0.0f, 200.0f)));
}

}  // namespace
