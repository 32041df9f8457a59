// The legacy cinematic played on its two clocks in the sim kit's world over the program's own
// data: the simulation step held while paused or while the way in runs, events of equal time in
// file order, the frame step that never ends a cinematic without a way out and blends the field of
// view back with one, skipping up to the way out (and that event once more on the next step),
// stopping with kept ships handed to the game (into their group, halted or moved on), the view
// the cinematic gives, the world hidden and shown, and what a second play of one loaded cinematic
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "tests/Support/AliasFolder.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"

namespace {

// Four seconds at 30 frames: a ship, a point, and a camera looking at the ship from behind.
const char* const kPlayMotion = R"(
info fps=30 end=119
anim tz
key 0 0
key 4 400
folw hero type=Ship object=Lancer tcurves=,,tz
folw mark type=Volume object=marker t=50,0,0
folw eye type=camera object=e t=0,100,-600
folw look type=camera_target object=l t=0,0,200
cmra main eye=eye target=look lens=21.8,31.928,24
)";

// Ten of these steps make one second of cinematic time, and the tests count that way: an event "at
// 1" is expected once the tenth update has run. The sum of such steps is not exact in binary, so
// avoid asserting on the very step where a time limit falls.
const float kPlayTick = 0.1f;

// The kit's world supplies the simulation a cinematic plays in. This fixture adds loading from
// text and reading the script's globals back, so a script can record what ran and a test can check
// it afterwards.
class LegacyCinematicPlay : public CinematicKit::World {
protected:
    // Loads the motion above and the events of `script`.
    bool make(NIS& nis, const std::string& script, const char* motion = kPlayMotion)
    {
        // A refused motion returns before the script is looked at. NIS::load differs there: it
        // still reads the script when the motion is missing, as LoadReadsBothFilesAndNeedsBoth
        // checks.
        if (!CinematicKit::load(nis, motion)) return false;
        // An empty script is accepted and simply gives no events; several tests pass "" to play
        // the motion alone.
        return NISLoad::loadScriptFromText(&nis, "data:test.script", script.c_str(), int(script.size()));
    }
    // A global number of the cinematic's script state (-1 when unset).
    static double global(NIS& nis, const char* name)
    {
        // The preset stands when the lookup finds no number. A script under test must therefore
        // not store -1 itself, or set and unset would look the same.
        double value = -1.0;
        nis.script().state().GetNumber(name, value);
        return value;
    }
    static std::string text(NIS& nis, const char* name)
    {
        // An unset global comes back as a null pointer, which std::string cannot be built from, so
        // it is read as empty text.
        const char* value = nis.script().state().GetStringInternal(name);
        return value != nullptr ? value : "";
    }
    void TearDown() override
    {
        // This fraction is static and outlives the test. Some tests move it to 0.5, and googletest
        // runs TearDown after a failed ASSERT in the body too, so resetting it here keeps the
        // value out of the next test.
        Interpolator::m_simulationFraction = 0.0f;
        CinematicKit::World::TearDown();
    }
};

TEST_F(LegacyCinematicPlay, TheSimulationClockHoldsWhilePausedOrWhileTheWayInRuns)
{
    // The way in blends over 0.5 s: the clock stands until it ends, so "at 1" runs 1 s after it.
    NIS nis;
    // Two events: the one at 0 starts the way in during start(), and the one at 1 leaves a mark
    // when it runs. The unfinished way in is what holds the clock at 0.
    ASSERT_TRUE(make(nis, "at 0\ncameraBlendIn(\"main\", 0.5)\nat 1\nlate = 1\n")) << NISLoad::lastRefusal();
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    EXPECT_EQ(nis.transition().getKind(), NISTransition::kBlend);
    EXPECT_TRUE(nis.transition().isRunning());
    // The rows are cumulative: each goes on from where the last one stopped, and time and late
    // describe the state after its steps. Steps 1 to 4 use up 0.4 s of the 0.5 s blend, step 5
    // finishes it and also moves the clock to 0.1, eight more reach 0.9 and one more reaches 1.0,
    // where the event runs.
    const struct {
        int ticks;
        bool pause;
        float time;
        bool late;
    } steps[] = {
        {4, false, 0.0f, false},   // 0.4 s of the way in
        {1, false, 0.1f, false},   // the step that ends it moves the clock
        {3, true, 0.1f, false},    // paused: nothing moves
        {8, false, 0.9f, false},
        {1, false, 1.0f, true},    // 1 s after the way in
        {5, true, 1.0f, true},
    };
    for (const auto& step : steps) {
        // Set for each row, so a row with false also resumes after a paused one.
        nis.pause(step.pause);
        for (int i = 0; i < step.ticks; ++i) nis.update(kPlayTick);
        EXPECT_NEAR(nis.getTime(), step.time, 1e-4f) << step.ticks << (step.pause ? " paused" : "");
        // Before the event runs the global reads as -1, which counts as not late.
        EXPECT_EQ(global(nis, "late") == 1.0, step.late) << step.time;
    }
    nis.pause(false);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, EventsOfEqualTimeRunInTheirFilesOrderAndTheFirstCameraIsCurrent)
{
    NIS nis;
    // The times are 1, 2, 1 and 1, with the last event inside a follower's block. Just the first
    // one guards against an unset trail; if another ran before it, Lua would fail on joining nil
    // instead of giving a wrong order.
    ASSERT_TRUE(make(nis, "at 1\ntrail = (trail or '') .. 'a'\nat 2\ntrail = trail .. 'c'\nat 1\ntrail = trail .. 'b'\n"
                          "with hero {\nat 1\ntrail = trail .. 'h'\n}\n"));
    ASSERT_EQ(nis.events().size(), 4u);
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    // No way in names a camera here, so the current one comes from the cinematic's own table.
    EXPECT_EQ(nis.getCurrentCamera(), nis.getMotionCamera("main"));
    for (int i = 0; i < 10; ++i) nis.update(kPlayTick);
    // The three events at 1 run in the same step, a, b, then h. The one at 2 waits although it
    // stands second in the file.
    EXPECT_EQ(text(nis, "trail"), "abh");
    for (int i = 0; i < 10; ++i) nis.update(kPlayTick);
    EXPECT_EQ(text(nis, "trail"), "abhc");
    nis.stop();
}

TEST_F(LegacyCinematicPlay, WithoutAWayOutTheFrameStepNeverEndsIt)
{
    NIS nis;
    ASSERT_TRUE(make(nis, "at 1\nx = 1\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    // 200 steps are 20 s, five times the length of the motion, so reaching the end of the motion
    // data does not end the play either.
    for (int i = 0; i < 200; ++i) {
        nis.update(kPlayTick);
        Interpolator::m_simulationFraction = 0.5f;
        ASSERT_TRUE(nis.renderTimeUpdate(1.0f / 60.0f)) << i;
        ASSERT_FALSE(nis.isOverOnTick()) << i;
    }
    // Zero means that no override is set; the camera's own field of view is then handed out, as
    // TheViewComesFromTheCameraAndNoneWithoutOne shows.
    EXPECT_FLOAT_EQ(nis.getFovOverride(), 0.0f);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, AWayOutEndsOnItsTickAndBlendsTheFieldOfViewOnTheRenderClock)
{
    // Both commands start the same timed blend. They differ in the widescreen flag kept for the
    // end, which nisOut sets and wideScreenOut does not.
    for (const char* command : {"wideScreenOut", "nisOut"}) {
        NIS nis;
        ASSERT_TRUE(make(nis, std::string("at 1\n") + command + "(1)\n"));
        nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
        // Taken before the way out runs, as the value the blend must start from.
        const float cameraFov = nis.getMotionCamera("main")->getVerticalFOV();
        for (int i = 0; i < 10; ++i) nis.update(kPlayTick);
        EXPECT_TRUE(nis.script().isWideScreenOut()) << command;
        // The blend is laid out on the simulation clock from the step that ran the event: it
        // starts at about 1 s and, with the argument 1, ends at about 2 s.
        EXPECT_FLOAT_EQ(nis.getViewBlendStart(), nis.getTime()) << command;
        EXPECT_FLOAT_EQ(nis.getViewBlendEnd(), nis.getTime() + 1.0f) << command;
        EXPECT_FLOAT_EQ(nis.getViewBlendFrom(), cameraFov) << command;
        EXPECT_EQ(nis.getWidescreenAtEnd(), std::string(command) == "nisOut") << command;
        // Half way on the render clock: half way between the camera's and the end field of view.
        for (int i = 0; i < 5; ++i) nis.update(kPlayTick);
        // With the fraction and the frame time both zero, the render clock stands on the
        // simulation step itself, about 1.5 s, which makes the expected blend exactly one half.
        // From a camera at 30 degrees to the 50 given to start(), that would be 40.
        Interpolator::m_simulationFraction = 0.0f;
        EXPECT_TRUE(nis.renderTimeUpdate(0.0f)) << command;
        EXPECT_NEAR(nis.getFovOverride(), cameraFov + 0.5f * (50.0f - cameraFov), 1e-3f) << command;
        float fov = 0.0f;
        matrix4 view;
        ASSERT_TRUE(nis.getCurrentCameraParameters(fov, view)) << command;
        EXPECT_FLOAT_EQ(fov, nis.getFovOverride()) << command;
        // The check comes before the step, so it sees about 1.5 s to 1.9 s. The loop leaves the
        // clock at about 2 s without asking there, since rounding would decide the answer.
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(nis.isOverOnTick()) << command << " " << i;
            nis.update(kPlayTick);
        }
        // The tick past the end ends it; the render clock agrees.
        nis.update(kPlayTick);
        // Now at about 2.1 s, past the end of the blend. The field of view stays at the 50 given
        // to start() and does not run beyond it.
        EXPECT_TRUE(nis.isOverOnTick()) << command;
        EXPECT_FALSE(nis.renderTimeUpdate(0.0f)) << command;
        EXPECT_FLOAT_EQ(nis.getFovOverride(), 50.0f) << command;
        nis.stop();
    }
}

TEST_F(LegacyCinematicPlay, ASkipRunsUpToTheWayOutWhichTheNextStepRunsAgain)
{
    NIS nis;
    // The counters tell how often an event ran: a must stay at 1, out must reach 2 because of the
    // repeat, and c lies behind the way out and must stay unset.
    ASSERT_TRUE(make(nis, "at 0.5\na = (a or 0) + 1\nat 1.5\nout = (out or 0) + 1; wideScreenOut(0.5)\n"
                          "at 3\nc = 1\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    nis.update(kPlayTick);
    ASSERT_TRUE(nis.skip());
    // The clock lands on the way out's own time, not on a multiple of the step: from 0.1 s
    // straight to 1.5 s.
    EXPECT_FLOAT_EQ(nis.getTime(), 1.5f);
    EXPECT_EQ(global(nis, "a"), 1.0);
    EXPECT_EQ(global(nis, "out"), 1.0);
    EXPECT_EQ(global(nis, "c"), -1.0);
    // Index 1 is the way out itself. The skip has run it but leaves it as the next event, which is
    // why the following step runs it a second time.
    EXPECT_EQ(nis.getNextEvent(), 1u);
    EXPECT_FALSE(nis.isSkipping());
    // The follower moved with the clock: where a seek to 1.5 s puts it.
    Ent* hero = nis.getMotionFollower("hero")->getEnt();
    ASSERT_NE(hero, nullptr);
    {
        // A second cinematic over the same motion and without events, moved by seek() alone, gives
        // the position to compare with.
        NIS reference;
        ASSERT_TRUE(make(reference, ""));
        reference.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
        reference.seek(1.5f);
        // Guards the comparison below: two followers that never left z = 0 would agree as well.
        EXPECT_GT(hero->getPosition().z, 1.0f);
        EXPECT_FLOAT_EQ(hero->getPosition().z, reference.getMotionFollower("hero")->getEnt()->getPosition().z);
        reference.stop();
    }
    // Once the way out began a skip does nothing.
    EXPECT_FALSE(nis.skip());
    EXPECT_FLOAT_EQ(nis.getTime(), 1.5f);
    nis.update(kPlayTick);
    EXPECT_EQ(global(nis, "out"), 2.0);
    EXPECT_EQ(global(nis, "c"), -1.0);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, ASkipPlaysNoSpeechNorEffectsAndEndsTheFollowersEffects)
{
    NIS nis;
    // Neither event is a way out, so the skip runs through both and stops at the last one, at 2 s,
    // not at the end of the four-second motion.
    ASSERT_TRUE(make(nis, "with mark {\nat 1\ntriggerEffect(1)\n}\nat 2\nspeechEvent(\"$4000\", 3)\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    // While skipping the script's services hold back.
    ASSERT_TRUE(nis.skip());
    MotionFollower* mark = nis.getMotionFollower("mark");
    // The skip passed the triggerEffect event at 1 s, yet no slot of the follower holds an effect.
    for (int i = 0; i < MotionFollower::kEffectSlots; ++i) EXPECT_FALSE(mark->getEffect(i).isValid()) << i;
    EXPECT_FLOAT_EQ(nis.getTime(), 2.0f);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, AnEffectTriggeredOutsideASkipIsTheFollowersAtItsPlace)
{
    // Begins with a fresh effect manager, so the one type registered below is under this test's
    // control. Its name has to match the follower's object, since that is how the effect is looked
    // up.
    FXManager::Shutdown();
    ASSERT_TRUE(FXManager::Initialize());
    FXManager::Instance()->TypeAdd(new FXRecordType("fx_spark", 100.0f));
    NIS nis;
    ASSERT_TRUE(make(nis, "with spark {\nat 1\ntriggerEffect(2)\n}\n",
                     "info fps=30 end=119\nfolw spark type=effect object=fx_spark t=0,0,50\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    for (int i = 0; i < 10; ++i) nis.update(kPlayTick);
    // The effect named by the follower's object, placed where the follower is drawn.
    const FXManager::Handle made = nis.getMotionFollower("spark")->getEffect(0);
    ASSERT_TRUE(made.isValid());
    matrix4 transform;
    ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(made, transform));
    // Row 3 of the matrix holds the translation, so (3, 2) is the effect's z. It is compared with
    // the interpolated position, the one used for drawing.
    EXPECT_NEAR(transform(3, 2), nis.getMotionFollower("spark")->getEntInterpolPosition().z, 1e-3f);
    // A skip ends the followers' effects.
    const FXManager::Handle spark = nis.getMotionFollower("spark")->getEffect(0);
    // Alive before the skip, so that being dead afterwards can be put down to the skip. The handle
    // was copied out first and is put to the manager, not to the follower.
    EXPECT_FALSE(FXManager::Instance()->ObjectIsDead(spark));
    // The only event has already run, and the skip still succeeds and clears the effects.
    ASSERT_TRUE(nis.skip());
    EXPECT_TRUE(FXManager::Instance()->ObjectIsDead(spark));
    nis.stop();
    // Comes after stop(), so the cinematic lets go of its followers while the manager still
    // exists.
    FXManager::Shutdown();
}

TEST_F(LegacyCinematicPlay, StopHandsKeptShipsToTheGameAndRemovesTheRest)
{
    const struct {
        const char* name;
        std::string script;
        bool moving;
    } cases[] = {
        {"halted without a target", "with hero {\nremainAtEnd(\"kept\")\n}\n", false},
        {"halted when the target names nothing", "with hero {\nremainAtEnd(\"kept\")\nkeepMovingAtEnd(\"nowhere\")\n}\n",
         false},
        {"moved on to a group", "with hero {\nremainAtEnd(\"kept\")\nkeepMovingAtEnd(\"goal\")\n}\n", true},
    };
    for (const auto& c : cases) {
        NIS nis;
        ASSERT_TRUE(make(nis, c.script)) << c.name;
        // The goal group has to hold a squadron before the cinematic under test stops, because
        // stopping is when the kept ship gets its order. A second short cinematic provides the
        // ship.
        if (c.moving) {
            // The goal: another squadron's group, far ahead.
            NIS other;
            ASSERT_TRUE(CinematicKit::load(other, "info fps=30 end=29\nfolw s type=Ship object=Lancer t=0,0,3000\n"));
            other.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
            // The cast is unchecked and holds because the follower is declared with type=Ship.
            Ship* far = static_cast<Ship*>(other.getMotionFollower("s")->getEnt());
            universe->getENTGroupManager().addENTGroup("goal")->addSquadronToENTGroup(far->getSquadron());
            // The flag is set directly, without a script. It must be set before stop(), which
            // otherwise removes the ship and leaves the group without its squadron.
            other.getMotionFollower("s")->setDynamicFlag(MotionFollower::kKeepInGame, true);
            other.stop();
        }
        nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
        for (int i = 0; i < 10; ++i) nis.update(kPlayTick);
        // Fetched before stop(). The pointer may be used afterwards because the script marks this
        // ship to remain; the marker's entity is not used again, as stop() takes it away.
        Ship* ship = static_cast<Ship*>(nis.getMotionFollower("hero")->getEnt());
        Ent* mark = nis.getMotionFollower("mark")->getEnt();
        ASSERT_NE(ship, nullptr) << c.name;
        ASSERT_NE(mark, nullptr) << c.name;
        // The squadron's tactics are 2 during the play and must be back at 1 once the game has the
        // ship.
        EXPECT_EQ(ship->getSquadron()->getTactics(), 2) << c.name;
        EXPECT_TRUE(ship->isAlwaysInRenderList()) << c.name << ": the cinematic's ship is always drawn";
        nis.stop();
        EXPECT_FALSE(ship->isAlwaysInRenderList()) << c.name << ": the game's ship no longer";
        EXPECT_EQ(nis.getMotionFollower("mark")->getEnt(), nullptr) << c.name;
        EXPECT_EQ(ship->getDeterministicFlags() & Ent::DF_NIS, 0u) << c.name;
        EXPECT_EQ(ship->getSquadron()->getTactics(), 1) << c.name;
        // The kept ship belongs to the first human seat, in its group.
        EXPECT_EQ(ship->getPlayerOwner(), universe->getPlayer(0)) << c.name;
        ENTGroup* kept = universe->getENTGroupManager().getENTGroup("kept");
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_TRUE(kept->findSquadron(ship->getSquadron())) << c.name;
        // The order is looked at after the world has taken a few steps, not straight after stop().
        m_world->tick(3);
        Command* command = ship->getSquadron()->getActiveCommand();
        // A squadron without an active command counts as halted, as does one whose command is
        // something other than a move.
        const bool moving = command != nullptr && command->getCommandType() == COMMAND_Move;
        EXPECT_EQ(moving, c.moving) << c.name;
        // Released first on purpose: assigning the new world directly would build it while the old
        // one still existed. Each case thus starts without the earlier groups and ships, and the
        // last pass leaves a world for TearDown.
        m_world.reset();
        m_world = std::make_unique<SimKit::World>(2);
    }
}

TEST_F(LegacyCinematicPlay, TheViewComesFromTheCameraAndNoneWithoutOne)
{
    NIS nis;
    ASSERT_TRUE(make(nis, "x = 1\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    nis.update(kPlayTick);
    nis.renderTimeUpdate(0.0f);
    float fov = 0.0f;
    matrix4 view;
    ASSERT_TRUE(nis.getCurrentCameraParameters(fov, view));
    EXPECT_FLOAT_EQ(fov, nis.getMotionCamera("main")->getVerticalFOV());
    // The eye at (0, 100, -600) goes to the view's origin.
    const vector3 eye(0.0f, 100.0f, -600.0f);
    // The point is taken as a row vector: each result uses one column of the matrix, with the
    // translation in row 3. For x this is 100 * view(1, 0) - 600 * view(2, 0) + view(3, 0), which
    // must come out as zero.
    const float x = eye.x * view(0, 0) + eye.y * view(1, 0) + eye.z * view(2, 0) + view(3, 0);
    const float y = eye.x * view(0, 1) + eye.y * view(1, 1) + eye.z * view(2, 1) + view(3, 1);
    const float z = eye.x * view(0, 2) + eye.y * view(1, 2) + eye.z * view(2, 2) + view(3, 2);
    EXPECT_NEAR(x, 0.0f, 1e-2f);
    EXPECT_NEAR(y, 0.0f, 1e-2f);
    EXPECT_NEAR(z, 0.0f, 1e-2f);
    nis.stop();

    // Without a target the eye's own frame: the eye still goes to the view's origin.
    NIS free;
    // The eye is turned as well as moved, so the translation has to go through the turned axes to
    // bring the eye to the origin. The camera line names no target.
    ASSERT_TRUE(make(free, "x = 1\n", "info fps=30 end=29\nfolw e type=camera object=e t=10,20,30 r=0,0.5,0\n"
                                       "cmra solo eye=e lens=21.8,31.928,24\n"));
    free.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    free.update(kPlayTick);
    free.renderTimeUpdate(0.0f);
    ASSERT_TRUE(free.getCurrentCameraParameters(fov, view));
    {
        const vector3 at(10.0f, 20.0f, 30.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(at.x * view(0, c) + at.y * view(1, c) + at.z * view(2, c) + view(3, c), 0.0f, 1e-2f) << c;
    }
    free.stop();

    NIS blind;
    // A follower but no camera line, so the query has nothing to answer with and returns false.
    ASSERT_TRUE(make(blind, "x = 1\n", "info fps=30 end=29\nfolw hero type=Volume object=p\n"));
    blind.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    blind.update(kPlayTick);
    EXPECT_FALSE(blind.getCurrentCameraParameters(fov, view));
    blind.stop();
}

TEST_F(LegacyCinematicPlay, HidingTheWorldSparesTheSceneryAndTheCinematicsOwn)
{
    NIS nis;
    ASSERT_TRUE(make(nis, "at 0.5\nhideUniverse(1)\n"));
    NIS bystanders;
    ASSERT_TRUE(CinematicKit::load(bystanders, "info fps=30 end=29\nfolw s type=Ship object=Lancer t=0,0,3000\n"));
    bystanders.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    Ship* other = static_cast<Ship*>(bystanders.getMotionFollower("s")->getEnt());
    // Keeps the ship in the world after its own cinematic stops, which makes it a bystander that
    // belongs to the game.
    bystanders.getMotionFollower("s")->setDynamicFlag(MotionFollower::kKeepInGame, true);
    bystanders.stop();
    ASSERT_EQ(other->getDeterministicFlags() & Ent::DF_NIS, 0u);
    // True means that the entity is to be hidden. The kept ship no longer carries the cinematic
    // flag, so the filter picks it; the playing cinematic's hero is spared further down.
    EXPECT_TRUE(hideUniverseFilter(other));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    // Six steps reach about 0.6 s, one past the event at 0.5.
    for (int i = 0; i < 6; ++i) nis.update(kPlayTick);
    EXPECT_TRUE(nis.isUniverseHidden());
    Ent* hero = nis.getMotionFollower("hero")->getEnt();
    EXPECT_FALSE(hideUniverseFilter(hero));
    EXPECT_TRUE(other->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_FALSE(hero->isLocalFlagSet(Ent::LF_Hidden));
    nis.stop();
    // The script never shows the world again; stop() does it, and clears the hidden flag on the
    // bystander too.
    EXPECT_FALSE(nis.isUniverseHidden());
    EXPECT_FALSE(other->isLocalFlagSet(Ent::LF_Hidden));
}

TEST_F(LegacyCinematicPlay, StayFadedAtEndOutlivesAPlayButTheWayOutsFlagsDoNot)
{
    NIS nis;
    ASSERT_TRUE(make(nis, "at 1\nstayFadedAtEnd()\nnisOut(0)\n"));
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    // The eleventh step goes one past the event at 1. The way out has length 0, so its flags are
    // set without a blend to wait for.
    for (int i = 0; i < 11; ++i) nis.update(kPlayTick);
    EXPECT_TRUE(nis.getStayFadedAtEnd());
    EXPECT_TRUE(nis.getWidescreenAtEnd());
    nis.stop();
    // The same loaded cinematic is started again without a new load, so whatever still holds below
    // was carried over from the first play.
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    EXPECT_TRUE(nis.getStayFadedAtEnd());
    EXPECT_FALSE(nis.getWidescreenAtEnd());
    EXPECT_FALSE(nis.script().isWideScreenOut());
    // With the end of the blend back at kNever, the second play has no way out until its script
    // runs one.
    EXPECT_EQ(nis.getViewBlendEnd(), NIS::kNever);
    EXPECT_FLOAT_EQ(nis.getTime(), 0.0f);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, LoadReadsBothFilesAndNeedsBoth)
{
    QvTest::TempDir dir;
    // Declared after the folder, so it is destroyed first: the alias is gone before the folder it
    // points at is removed.
    QvTest::AliasFolder alias("data", dir.Path());
    QvTest::MakeFolders(dir / "nis");
    const std::vector<uint8_t> motion = CinematicKit::motionBytes(kPlayMotion);
    {
        // Binary mode keeps the bytes as they are, and the inner block closes the stream, so the
        // file is complete before it is loaded.
        std::ofstream out(dir / "nis/whole.nis", std::ios::binary);
        out.write(reinterpret_cast<const char*>(motion.data()), std::streamsize(motion.size()));
    }
    QvTest::WriteFile(dir / "nis/whole.script", "at 1\nx = 1\n");
    QvTest::WriteFile(dir / "nis/scriptonly.script", "at 1\nx = 1\n");
    NIS whole;
    // The name is given without an extension; the load finds the .nis and the .script beside each
    // other under it.
    EXPECT_TRUE(whole.load("nis/whole"));
    EXPECT_NE(whole.getMotionFollower("hero"), nullptr);
    EXPECT_EQ(whole.events().size(), 1u);
    // Without its motion file the script is still read, and the load fails.
    NIS scriptOnly;
    EXPECT_FALSE(scriptOnly.load("nis/scriptonly"));
    EXPECT_EQ(scriptOnly.events().size(), 1u);
    NIS none;
    EXPECT_FALSE(none.load("nis/none"));
}

TEST_F(LegacyCinematicPlay, FollowersAndCamerasKeepTheCompatibleStringHashMapsOrder)
{
    // Names in file order; the tables list them as the compatible string hash map filled in that
    // order does, which decides the first camera and the order followers start and stop in.
    const std::vector<std::string> followers = {"zeta", "alpha", "mike", "bravo", "x1", "x2", "kilo", "e1", "e2",
                                                "t1", "t2"};
    std::string motion = "info fps=30 end=29\n";
    // The first seven names become volumes, and the two eyes and two targets follow. The file must
    // list them in the order of the vector, because the comparison map is filled from the vector.
    for (size_t i = 0; i < 7; ++i) motion += "folw " + followers[i] + " type=Volume object=p" + std::to_string(i) + "\n";
    motion += "folw e1 type=camera object=a\nfolw e2 type=camera object=b\n";
    motion += "folw t1 type=camera_target object=c\nfolw t2 type=camera_target object=d\n";
    const std::vector<std::string> cameras = {"wide", "close", "mid", "top"};
    for (size_t i = 0; i < cameras.size(); ++i)
        motion += "cmra " + cameras[i] + " eye=" + (i % 2 ? "e2" : "e1") + " target=" + (i % 2 ? "t1" : "t2") +
                  " lens=21.8,31.928,24\n";
    NIS nis;
    ASSERT_TRUE(make(nis, "", motion.c_str())) << NISLoad::lastRefusal();
    // The expected order is not written down but taken from the compatible map itself, filled with
    // the same names in the same order. Filling order matters, since names that share a bucket are
    // listed according to it.
    stdext::MSVC2012::hash_map<std::string, int> followerOracle;
    for (const std::string& name : followers) followerOracle[name] = 0;
    stdext::MSVC2012::hash_map<std::string, int> cameraOracle;
    for (const std::string& name : cameras) cameraOracle[name] = 0;
    std::vector<std::string> expected, listed;
    for (const auto& [name, value] : followerOracle) expected.push_back(name);
    for (const auto& [name, follower] : nis.followers()) listed.push_back(name);
    EXPECT_EQ(listed, expected);
    // Both lists are reused for the cameras, and expected keeps the camera order from here on; the
    // check of the current camera after start() relies on that.
    expected.clear();
    listed.clear();
    for (const auto& [name, value] : cameraOracle) expected.push_back(name);
    for (const auto& [name, camera] : nis.cameras()) listed.push_back(name);
    EXPECT_EQ(listed, expected);
    // Not the names' sorted order, so the order is the hash map's own.
    std::vector<std::string> sorted = expected;
    // If the table's order happened to equal the sorted one, the comparison above could not tell a
    // hash map from a sorted map.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(listed, sorted);
    nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    EXPECT_EQ(nis.getCurrentCamera(), nis.getMotionCamera(expected.front()));
    for (const std::string& name : cameras) EXPECT_NE(nis.getMotionCamera(name), nullptr) << name;
    EXPECT_EQ(nis.getMotionCamera("nobody"), nullptr);
    nis.stop();
}

TEST_F(LegacyCinematicPlay, FindEntIdNamesTheFollowerRegardlessOfCase)
{
    NIS nis;
    ASSERT_TRUE(make(nis, ""));
    MotionFollower* found = nullptr;
    // The cinematic is loaded but not started, so the lookup works on the follower table alone.
    // HERO must find the follower that the file calls hero.
    EXPECT_TRUE(nis.findEntId("HERO", 7, &found));
    EXPECT_EQ(found, nis.getMotionFollower("hero"));
    // Cleared so that the pointer from the successful lookup cannot be mistaken for a result of
    // the failing one.
    found = nullptr;
    EXPECT_FALSE(nis.findEntId("nobody", 0, &found));
    EXPECT_EQ(found, nullptr);
}

}  // namespace
