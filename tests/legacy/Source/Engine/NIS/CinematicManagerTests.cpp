// This edition's cinematic manager over the kit's world with a game camera, the main interface and
// the sound manager: playing by name and by handle and the refusals, movie mode entered and left
// with what it saved given back, the cancel command of a cinematic that may not be skipped, the
// interface kept off, the camera hand-over with and without a cinematic camera and the cards'
// alphas; and the debugging: the path predicate, the 3-D and screen views on a recording renderer
// table (the current camera's cone, eye axis and plot), playing at the one selected object and
// "luanisdebug".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISDebug.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/NIS/NISTraceCapture.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"
#include "tests/legacy/Support/GL/DrawnKit.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// A ship following a leader on a path, a second path nobody follows, and two cameras.
const char* const kCinematic = R"(
info fps=30 end=89
nurb arc degree=1
cv 0 0 0 1
cv 100 0 0 1
knot 0
knot 1
nurb other degree=1
cv 0 0 0 1
cv 0 100 0 1
knot 0
knot 1
anim u
key 0 0
key 3 1
path way curve=arc position=u start=0 end=3
path spare curve=other start=0 end=3
lead boss path=way t=0,0,0
folw hero type=Ship object=Lancer leader=boss t=0,0,10
folw eye type=camera object=x t=0,100,-400
folw look type=camera_target object=y
cmra main eye=eye target=look lens=21.8,31.928,24
cmra side eye=eye lens=21.8,31.928,24
)";

// The same world with no camera: the game camera keeps the view.
std::string WithoutCameras()
{
    // This relies on the cameras standing last in kCinematic with "main" as the first of them:
    // everything from there on is cut, "side" included. The followers "eye" and "look" stay, but
    // no camera uses them.
    const std::string all = kCinematic;
    return all.substr(0, all.find("cmra main"));
}

Selection& TestSelection()
{
    // The debugging's selection hook is a plain function pointer and cannot reach a member of the
    // fixture, so the list is a static shared by the tests. Whoever fills it clears it; TearDown
    // does so once more.
    static Selection selection;
    return selection;
}

// Counts the calls of the interface's enable hook, which is also a plain function pointer. A count
// rather than a flag shows a second call too.
int g_interfaceEnabled = 0;

// The code under test works on globals: the viewport, the camera command, the interface, the
// selection hook and the manager. The fixture puts its own in their place and keeps the old
// viewport, camera and selection hook to give back.
class LegacyCinematicManager : public CinematicKit::World {
protected:
    void SetUp() override
    {
        CinematicKit::World::SetUp();
        ASSERT_TRUE(CameraTuning::startup());
        CameraTuning::i()->initialize();
        QvTest::StartSuiteSounds();
        m_savedViewport = g_pViewportState;
        // Chosen to differ from the fields of view that the tests give the game camera, such as
        // 55, so that a result shows which of the two it came from.
        m_viewport.verticalFOV = 40.0f;
        g_pViewportState = &m_viewport;
        m_previousCamera = g_pCameraCommand;
        m_camera = std::make_unique<CameraCommand>();
        // The global only borrows the object; m_camera owns it.
        g_pCameraCommand = m_camera.get();
        // Releasing first keeps a hidden cursor or a disabled command of an earlier test out of
        // this one, since the tests count and compare exactly these.
        MainUI::release();
        MainUI::i();
        m_previousSelection = NISDebug::s_selection;
        NISDebug::s_selection = [] { return const_cast<const Selection*>(&TestSelection()); };
        g_interfaceEnabled = 0;
        // Set before the manager starts and before anything can play, so no call of the hook is
        // missed.
        NISManager::s_interface.enable = [] { ++g_interfaceEnabled; };
        ASSERT_TRUE(NISManager::startup());
        auto nis = std::make_unique<NIS>();
        ASSERT_TRUE(CinematicKit::load(*nis, kCinematic)) << NISLoad::lastRefusal();
        // The manager takes the cinematic over and m_nis is a borrowed pointer from here on, not
        // to be used after the manager's shutdown. "demo" is the name the tests play it by.
        m_nis = manager().adopt("demo", std::move(nis));
        ASSERT_NE(m_nis, nullptr);
        // The debugging's play commands take no name; they play the test file set here.
        manager().setTestFile("demo");
    }
    void TearDown() override
    {
        // Stopping comes first because leaving movie mode writes saved values back to the camera,
        // the interface and the sound, which must all still exist. When nothing plays the call
        // just returns false.
        manager().stop();
        NISManager::shutdown();
        NISManager::s_interface = NISManager::InterfaceHooks();
        TestSelection().clear();
        NISDebug::s_selection = m_previousSelection;
        MainUI::release();
        // The global is turned away from the fixture's camera before that camera is destroyed, so
        // it does not point at a dead object in between.
        g_pCameraCommand = m_previousCamera;
        m_camera.reset();
        g_pViewportState = m_savedViewport;
        QvTest::EndSuiteSounds();
        CameraTuning::shutdown();
        CinematicKit::World::TearDown();
    }
    static NISManager& manager() { return *NISManager::i(); }
    CameraQV& camera() { return m_camera->getCamera(); }
    static MainUIImpl& ui() { return MainUI::i()->impl(); }

    ViewportState m_viewport;
    ViewportState* m_savedViewport = nullptr;
    std::unique_ptr<CameraCommand> m_camera;
    CameraCommand* m_previousCamera = nullptr;
    const Selection* (*m_previousSelection)() = nullptr;
    NIS* m_nis = nullptr;
};

TEST_F(LegacyCinematicManager, OneCinematicPlaysAtATimeAndUnknownNamesAndHandlesPlayNothing)
{
    {
        nistest::TraceCapture traces;
        EXPECT_EQ(manager().play("missing", vector3::zero, matrix3::ident), nullptr);
        EXPECT_FALSE(manager().isActive());
        // Playing by handle is judged by its trace and by isActive(), since the call's result is
        // not looked at here.
        manager().play(999u, false);
        EXPECT_TRUE(traces.has("NISManager::play - no NIS has the handle 999"));
        EXPECT_FALSE(manager().isActive());
        EXPECT_FALSE(manager().stop()) << "nothing plays";
    }
    EXPECT_EQ(manager().play("demo", vector3(1, 2, 3), matrix3::ident), m_nis);
    EXPECT_TRUE(manager().isActive());
    EXPECT_EQ(m_nis->getOrigin(), vector3(1, 2, 3));
    {
        nistest::TraceCapture traces;
        // Even the cinematic that is already playing is refused a second start. The origin passed
        // here differs from the first one, so that a refusal which had already moved the cinematic
        // would show below.
        EXPECT_EQ(manager().play("demo", vector3::zero, matrix3::ident), nullptr);
        EXPECT_TRUE(traces.has("NISManager::play(demo) - there is an NIS currently playing, wait for it to end or "
                               "call NISManager::stop() first"));
        manager().play(m_nis->getHandle(), false);
        EXPECT_TRUE(traces.has("NISManager::play - there is an NIS currently playing"));
    }
    // Two refused plays, one by name and one by handle, must leave the running one as it was, its
    // origin of 1, 2, 3 included.
    EXPECT_EQ(manager().getPlaying(), m_nis) << "the first keeps playing";
    EXPECT_EQ(m_nis->getOrigin(), vector3(1, 2, 3));
    EXPECT_TRUE(manager().stop());
    EXPECT_FALSE(manager().isActive());
    EXPECT_FALSE(manager().stop());

    // By handle, at the world origin, with the game's ordinary pause released first.
    universe->pauseUniverse(true);
    // The origin was 1, 2, 3 after the play by name, so finding zero below shows that this play
    // set it and did not keep the old one.
    manager().play(m_nis->getHandle(), false);
    EXPECT_EQ(manager().getPlaying(), m_nis);
    EXPECT_FALSE(universe->isPaused());
    EXPECT_EQ(m_nis->getOrigin(), vector3::zero);
}

TEST_F(LegacyCinematicManager, MovieModeSilencesAndHoldsTheGameAndGivesEveryValueBack)
{
    SoundManager& sound = *SoundManager::i();
    // Three different volumes, so that giving one back in another's place would be noticed.
    sound.SFXSetVolume(0.25f);
    sound.SpeechSetVolume(0.5f);
    sound.MusicSetVolume(0.75f);
    AutoLOD::Pass().enabled = true;
    camera().setVerticalFOV(50.0f);
    OrbitParameters orbit = camera().getParam();
    orbit.orbit = 10.0f;
    orbit.declination = 20.0f;
    orbit.roll = 5.0f;
    orbit.distance = 3000.0f;
    camera().setParam(orbit);
    // The float has to be on beforehand, or finding it off during the cinematic and on after it
    // would prove nothing.
    ASSERT_TRUE(camera().isFloatEnabled());

    orbit.target = vector3(7, 8, 9);
    orbit.userControl = false;
    camera().setParam(orbit);
    // The record is read back rather than compared with the one passed in, so the test measures
    // what the camera holds, whatever it made of the values.
    const OrbitParameters found = camera().getParam();
    ASSERT_NE(manager().play("demo", vector3::zero, matrix3::ident), nullptr);
    // The whole orbit record is kept, the target and both flags with the four values.
    const OrbitParameters& kept = manager().getSavedOrbitParameters();
    EXPECT_EQ(kept.target, found.target);
    EXPECT_FLOAT_EQ(kept.orbit, found.orbit);
    EXPECT_FLOAT_EQ(kept.declination, found.declination);
    EXPECT_FLOAT_EQ(kept.roll, found.roll);
    EXPECT_FLOAT_EQ(kept.distance, 3000.0f);
    EXPECT_EQ(kept.held, found.held);
    EXPECT_FALSE(kept.userControl);
    EXPECT_FALSE(sound.GetSpeechEnabled());
    EXPECT_FALSE(AutoLOD::Pass().enabled);
    EXPECT_FALSE(camera().isFloatEnabled());
    EXPECT_TRUE(universe->isCinematicPaused());
    EXPECT_FALSE(ui().m_switches.drawGUI);
    EXPECT_FALSE(ui().m_switches.mouseOver);
    // Hiding the cursor is counted, so movie mode must hide it once and release it once: 1 here
    // and 0 after the stop.
    EXPECT_EQ(MainUI::i()->getCursorHideCount(), 1);
    EXPECT_TRUE(MainUI::i()->areAllCommandsDisabled());
    // The double negative reads as: getRestoreInterface() is true while the cinematic plays.
    EXPECT_FALSE(manager().getRestoreInterface() == false) << "movie mode sets the interface on at exit";

    // The cinematic moves the camera and the game's fields of view; the end gives them back.
    orbit.orbit = 99.0f;
    orbit.distance = 12.0f;
    orbit.held = true;
    camera().setParam(orbit);
    camera().setVerticalFOV(20.0f);
    sound.SFXSetVolume(0.0f);
    ASSERT_TRUE(manager().stop());

    EXPECT_TRUE(sound.GetSpeechEnabled());
    EXPECT_FLOAT_EQ(sound.SFXGetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.SpeechGetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound.MusicGetVolume(), 0.75f);
    EXPECT_TRUE(AutoLOD::Pass().enabled);
    EXPECT_TRUE(camera().isFloatEnabled());
    EXPECT_FALSE(universe->isCinematicPaused());
    EXPECT_TRUE(ui().m_switches.drawGUI);
    EXPECT_TRUE(ui().m_switches.mouseOver);
    EXPECT_EQ(MainUI::i()->getCursorHideCount(), 0);
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), 50.0f);
    EXPECT_FLOAT_EQ(camera().getParam().orbit, 10.0f);
    EXPECT_FLOAT_EQ(camera().getParam().declination, 20.0f);
    EXPECT_FLOAT_EQ(camera().getParam().roll, 5.0f);
    EXPECT_FLOAT_EQ(camera().getParam().distance, 3000.0f);
    // held was set to true during the play, so this false is a value given back, not one that was
    // left alone.
    EXPECT_FALSE(camera().getParam().held);
    EXPECT_TRUE(m_camera->useShipCollision(true)) << "the ship collision it had before";
    // The enable hook runs once for a whole play, at its end.
    EXPECT_EQ(g_interfaceEnabled, 1);
    EXPECT_EQ(manager().cardCount(), 0u);
}

// The cancel command (0) stays on for a skippable cinematic and is off for the whole length of one
// that is not; the main game interface comes back at the end unless the cinematic turned it off
// while it played (turned off before, movie mode sets it on again).
TEST_F(LegacyCinematicManager, TheCancelCommandAndTheInterfaceFollowTheCinematicsFlags)
{
    // Read as flag, moment, expected command state and expected number of enable calls. The last
    // two rows differ just in the moment: turned off before the play, the interface is still
    // enabled once at the end; turned off during it, the hook is not called.
    struct Case {
        bool skippable;
        int disableInterface;  // 0 never, 1 before the play, 2 during it
        bool cancelDuring;
        int interfaceEnabled;
    } cases[] = {{true, 0, true, 1}, {false, 0, false, 1}, {true, 1, true, 1}, {true, 2, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skippable) + " " + std::to_string(c.disableInterface));
        // The stop at the end of a case may raise the counter, so it starts again from zero for
        // the next.
        g_interfaceEnabled = 0;
        manager().setSkippable(c.skippable);
        if (c.disableInterface == 1)
            manager().disableInterface(true);
        ASSERT_NE(manager().play("demo", vector3::zero, matrix3::ident), nullptr);
        if (c.disableInterface == 2)
            manager().disableInterface(true);
        // Checked after each of three frames and not once, because a frame's update could switch
        // the command on again after the start had switched it off.
        for (int frame = 0; frame < 3; ++frame) {
            manager().update(1.0f / 30.0f);
            manager().renderTimeUpdate(1.0f / 30.0f);
            EXPECT_EQ(ui().isCommandEnabled(0), c.cancelDuring) << frame;
        }
        ASSERT_TRUE(manager().stop());
        // The command comes back for the cinematic that could not be skipped as well, so the
        // player is not left without it.
        EXPECT_TRUE(ui().isCommandEnabled(0));
        EXPECT_EQ(g_interfaceEnabled, c.interfaceEnabled);
        // The flag is set on the manager ahead of a play, so it is put back to true and not left
        // behind for what follows.
        manager().setSkippable(true);
    }
}

// Without a cinematic camera the frame's field of view is the renderer's and the game camera keeps
// its own view.
TEST_F(LegacyCinematicManager, WithoutACinematicCameraTheGameCameraKeepsItsView)
{
    auto bare = std::make_unique<NIS>();
    ASSERT_TRUE(CinematicKit::load(*bare, WithoutCameras().c_str())) << NISLoad::lastRefusal();
    ASSERT_NE(manager().adopt("bare", std::move(bare)), nullptr);
    camera().setVerticalFOV(55.0f);
    NIS* nis = manager().play("bare", vector3::zero, matrix3::ident);
    ASSERT_NE(nis, nullptr);
    EXPECT_EQ(nis->getCurrentCamera(), nullptr);
    // Set a second time after the start, so that whatever play() did to the field of view does not
    // count and the frame alone is judged.
    camera().setVerticalFOV(55.0f);
    manager().update(1.0f / 30.0f);
    manager().renderTimeUpdate(1.0f / 30.0f);
    // The manager answers the viewport's 40, the game camera keeps its 55, and the viewport is not
    // changed: three values that would move together if a cinematic camera were in charge.
    EXPECT_FLOAT_EQ(manager().getViewFov(), 40.0f);
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), 55.0f);
    EXPECT_FLOAT_EQ(m_viewport.verticalFOV, 40.0f);
}

// With a cinematic camera each frame hands its view and field of view to the game camera and the
// renderer; a freed camera is left alone; the end gives the game its own field of view back.
TEST_F(LegacyCinematicManager, ACinematicCameraDrivesTheGameCameraUntilFreedOrStopped)
{
    camera().setVerticalFOV(55.0f);
    // An origin away from zero, so that a view which left the origin out would not agree with one
    // that used it.
    NIS* nis = manager().play("demo", vector3(10.0f, 0.0f, 0.0f), matrix3::ident);
    ASSERT_NE(nis, nullptr);
    ASSERT_NE(nis->getCurrentCamera(), nullptr) << "the first camera is current";
    float fov = 0.0f;
    matrix4 view;
    for (int frame = 0; frame < 4; ++frame) {
        manager().update(1.0f / 30.0f);
        manager().renderTimeUpdate(1.0f / 30.0f);
    }
    ASSERT_TRUE(nis->getCurrentCameraParameters(fov, view));
    // A guard for the checks after it: were the lens to give about 55, the game camera would seem
    // to follow without having been touched.
    EXPECT_GT(std::abs(fov - 55.0f), 0.5f) << "the lens, not the game's field of view";
    EXPECT_FLOAT_EQ(manager().getViewFov(), fov);
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), fov);
    // The same view is compared in two places: what the manager keeps for the frame and what it
    // passed on to the game camera.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(manager().getViewMatrix().m[i], view.m[i], 1e-4f) << i;
        EXPECT_NEAR(camera().getViewMatrix().m[i], view.m[i], 1e-3f) << i;
    }

    manager().freeCamera(true);
    // A value that neither the lens nor the game had. It outlasts a whole frame, which shows that
    // nothing is handed over while the camera is free.
    camera().setVerticalFOV(33.0f);
    manager().update(1.0f / 30.0f);
    manager().renderTimeUpdate(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), 33.0f) << "a freed camera is the author's";
    // Taking the camera back needs no new start: the next render update hands the view over again.
    // The earlier fov still holds although time has moved on, because this camera has a fixed lens
    // and no focal curve.
    manager().freeCamera(false);
    manager().renderTimeUpdate(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), fov);

    ASSERT_TRUE(manager().stop());
    // The 55 from before the play, and not the 33 set while the camera was free: the value was
    // saved when movie mode was entered.
    EXPECT_FLOAT_EQ(camera().getVerticalFOV(), 55.0f);
}

TEST(LegacyCinematicCards, AlphaFadesFromItsStartOverItsFadeTimeAndWithoutOneIsFinal)
{
    // Inside the fade the alpha is from + (to - from) * (time - start) / fade. From 0 to 1 at time
    // 3 that is 1/4 = 0.25, and from 1 to 0 at time 5 it is 1 - 3/4 = 0.25. Outside it the nearer
    // end holds: at time 9 the fade that ended at 6 gives 0.6. A fade of 0 gives the final alpha
    // even before the start.
    struct Case {
        float from, to, start, fade, time, alpha;
    } cases[] = {
        {0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 1.0f},  // no fade: the final alpha at once
        {0.0f, 1.0f, 2.0f, 4.0f, 1.0f, 0.0f},  // before the start
        {0.0f, 1.0f, 2.0f, 4.0f, 3.0f, 0.25f}, {1.0f, 0.0f, 2.0f, 4.0f, 5.0f, 0.25f},
        {0.2f, 0.6f, 2.0f, 4.0f, 9.0f, 0.6f},  // after the fade
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        NISCard card;
        // The card keeps its numbers in one array, in this order: first alpha, last alpha, start
        // and fade time.
        card.values[0] = c.from;
        card.values[1] = c.to;
        card.values[2] = c.start;
        card.values[3] = c.fade;
        EXPECT_NEAR(NISManager::cardAlpha(card, c.time), c.alpha, 1e-6f) << c.from << " " << c.time;
    }
}

// ---- Debugging ----

class LegacyCinematicDebugViews : public LegacyCinematicManager {
protected:
    void SetUp() override
    {
        LegacyCinematicManager::SetUp();
        m_table = RglKit::MakeTable();
        // Recording is set up before the table is handed out. The library's gl below is a copy,
        // and a copy made earlier would lack the recording functions.
        DrawnKit::Record(m_table);
        m_savedTable = Core::m_gl;
        Core::setTable(&m_table);
        // The curves' graphs draw through the library's own table.
        m_savedLibraryTable = gl;
        // Core holds a pointer to m_table while gl holds its own copy, so a later change of
        // m_table has to be assigned to gl again, as the card fixture does.
        gl = m_table;
        NISDebug::enable3DAll(true);
        // The cinematic is started directly and not through the manager. It has its objects and a
        // current camera, but there is no movie mode and manager().isActive() stays false. Tests
        // that need the manager's play stop it first or rely on that.
        m_nis->start(vector3::zero, matrix3::ident);
    }
    void TearDown() override
    {
        // The cinematic is stopped while the manager that owns it still exists; the base's
        // TearDown shuts the manager down.
        m_nis->stop();
        gl = m_savedLibraryTable;
        Core::setTable(m_savedTable);
        LegacyCinematicManager::TearDown();
    }
    Ent* hero() const { return m_nis->getMotionFollower("hero")->getEnt(); }

    // A member, because Core keeps its address for as long as a test draws.
    rndTable m_table;
    rndTable* m_savedTable = nullptr;
    rndTable m_savedLibraryTable;
};

// The cards over a table that makes textures: each drawn as one textured quad at its alpha, one
// below a thousandth left out, the blend state given back after.
class LegacyCinematicCardDrawing : public LegacyCinematicDebugViews {
protected:
    void SetUp() override
    {
        LegacyCinematicDebugViews::SetUp();
        // Replaces the table of the base fixture by one that can make textures. Recording must be
        // added once more and both holders set again, since gl still has the copy of the earlier
        // table.
        m_table = RglKit::MakeTextureTable();
        DrawnKit::Record(m_table);
        Core::setTable(&m_table);
        gl = m_table;
        RglKit::Calls().clear();
    }
};

TEST_F(LegacyCinematicCardDrawing, CardsDrawAsTexturedQuadsAtTheirAlphaAndAFaintOneNot)
{
    // Ends the fixture's direct start; the cinematic must play through the manager here, because
    // cards belong to movie mode and go when it ends.
    m_nis->stop();
    ASSERT_NE(manager().play("demo", vector3::zero, matrix3::ident), nullptr);
    // After the file come two opposite corners, then first alpha, last alpha, start and fade. At
    // the time 3 drawn below this card is at (3 - 2) / 4 = 0.25.
    ASSERT_TRUE(manager().displayCard("Data:UI/SpeechIcons/fleetintel0.tga", vector2(0.1f, 0.2f),
                                      vector2(0.5f, 0.6f), 0.0f, 1.0f, 2.0f, 4.0f));
    // With no fade the alpha is 0.0005 at once, below the thousandth from which a card is drawn.
    // It would cover the whole screen, so it could not be missed among the quads.
    ASSERT_TRUE(manager().displayCard("Data:UI/SpeechIcons/fleetcommand0.tga", vector2(0.0f, 0.0f),
                                      vector2(1.0f, 1.0f), 0.0f, 0.0005f, 0.0f, 0.0f));
    // What was recorded so far goes, so that the quads and calls below come from render2D alone.
    DrawnKit::Primitives().clear();
    RglKit::Calls().clear();
    manager().render2D(3.0f);
    const auto quads = DrawnKit::Of(quadPrim, 0x1008);
    ASSERT_EQ(quads.size(), 1u) << "the faint card is not drawn";
    // A row is x, y, u, v. The corners run around the quad, and v goes against y: the edge with
    // the smaller y, 0.2, has v = 1 and the one at 0.6 has v = 0. Changing one order without the
    // other would turn the picture over.
    const float expected[4][4] = {{0.1f, 0.2f, 0.0f, 1.0f}, {0.5f, 0.2f, 1.0f, 1.0f}, {0.5f, 0.6f, 1.0f, 0.0f},
                                  {0.1f, 0.6f, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[0]->vertices[size_t(i)].values[kFatPosition], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[0]->vertices[size_t(i)].values[kFatPosition + 1], expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[0]->vertices[size_t(i)].values[kFatUV], expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[0]->vertices[size_t(i)].values[kFatUV + 1], expected[i][3]) << i;
    }
    bool quarter = false;
    // Other colours may be set while drawing, so the calls are searched for one whose fourth
    // value, the alpha, is a quarter.
    for (const auto& args : RglKit::CallsOf("setVertexColour"))
        quarter = quarter || (args.size() == 4 && std::abs(args[3] - 0.25) < 1e-6);
    EXPECT_TRUE(quarter) << "a quarter of the way through its fade";
    const auto sources = RglKit::CallsOf("setSrcBlend");
    // At least two calls are needed, one that sets the factor for the cards and one that gives the
    // old one back. The first and the last are then compared, and the last must not be the cards'
    // own.
    ASSERT_GE(sources.size(), 2u);
    EXPECT_EQ(sources.front(), std::vector<double>{772});
    const auto destinations = RglKit::CallsOf("setDestBlend");
    ASSERT_GE(destinations.size(), 2u);
    EXPECT_EQ(destinations.front(), std::vector<double>{773});
    EXPECT_NE(sources.back(), std::vector<double>{772}) << "the blend factors given back";
    ASSERT_TRUE(manager().stop());
    EXPECT_EQ(manager().cardCount(), 0u) << "the cards go with movie mode";
}

TEST_F(LegacyCinematicDebugViews, ThePathPredicateAcceptsOnlyTheSelectedFollowersLeadersPath)
{
    MotionPath* way = m_nis->getMotionPath("way");
    MotionPath* spare = m_nis->getMotionPath("spare");
    ASSERT_NE(way, nullptr);
    ASSERT_NE(spare, nullptr);
    // The predicate goes from the follower to its leader and from there to the leader's path, and
    // compares that with the path asked about. No follower, or one without a leader such as "eye",
    // accepts nothing.
    const NISDebug::SelectedMotionPathPred none(nullptr);
    EXPECT_FALSE(none.Test(way));
    const NISDebug::SelectedMotionPathPred withoutLeader(m_nis->getMotionFollower("eye"));
    EXPECT_FALSE(withoutLeader.Test(way));
    // hero follows "boss", whose path is "way"; "spare" belongs to the same cinematic but to no
    // leader, so it is turned down.
    const NISDebug::SelectedMotionPathPred hero(m_nis->getMotionFollower("hero"));
    EXPECT_TRUE(hero.Test(way));
    EXPECT_FALSE(hero.Test(spare));
}

// With nothing selected no path or leader is drawn; each camera gets its cone, green for the
// current one and dark red for the other, and only the current one its eye axis. With the ship
// selected its leader's path and the leader's axis come.
TEST_F(LegacyCinematicDebugViews, TheWorldViewDrawsTheSelectedFollowersPathAndLeaderAndEveryCamera)
{
    NISDebug::visualize3D(*m_nis);
    EXPECT_TRUE(DrawnKit::Of(lineStripPrim).empty()) << "no path without a selected follower";
    // A cone is drawn as a fan for its side and a polygon for its base, so two cameras give two of
    // each.
    EXPECT_EQ(DrawnKit::Of(triangleFanPrim).size(), 2u);
    EXPECT_EQ(DrawnKit::Of(polygonPrim).size(), 2u);
    ASSERT_NE(m_nis->getCurrentCamera(), nullptr);
    int green = 0, darkRed = 0;
    for (const DrawnKit::Drawn* cone : DrawnKit::Of(triangleFanPrim)) {
        // Seven vertices: the tip, then six on the rim, where the last repeats the first to close
        // the cone, so it has five sides.
        ASSERT_EQ(cone->vertices.size(), 7u);
        const float* colour = &cone->vertices[0].values[kFatColour];
        // The comparison adds 1 or 0, so the counts say how many cones have exactly that colour; a
        // cone in a third colour would leave one of them short.
        green += colour[0] == 0.0f && colour[1] == 1.0f && colour[2] == 0.0f;
        darkRed += colour[0] == 0.5f && colour[1] == 0.0f && colour[2] == 0.0f;
        EXPECT_FLOAT_EQ(cone->vertices[0].values[kFatPosition + 2], 100.0f);
        EXPECT_FLOAT_EQ(cone->vertices[1].values[kFatPosition + 1], 50.0f);
        EXPECT_FLOAT_EQ(cone->vertices[6].values[kFatPosition + 1], 50.0f) << "the rim closed";
    }
    EXPECT_EQ(green, 1) << "the current camera";
    EXPECT_EQ(darkRed, 1) << "the other camera";
    // Kept for the comparison after a follower is selected. "main" has a target and adds a line to
    // it, "side" has none, and the eye axis adds three.
    const size_t unselectedLines = DrawnKit::Of(linePrim).size();
    EXPECT_EQ(unselectedLines, 1u + 3u) << "the targeted camera's line and the current camera's eye axis";
    // The eye axis: three lines 100 long from the current eye, drawn in the eye's frame.
    const auto axisLines = [] {
        // An axis line is known by its shape: it starts at zero and is 100 long. That tells it
        // from the line between a camera and its target.
        size_t count = 0;
        for (const DrawnKit::Drawn* line : DrawnKit::Of(linePrim)) {
            const float* a = &line->vertices[0].values[kFatPosition];
            const float* b = &line->vertices[1].values[kFatPosition];
            const float length = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            count += a[0] == 0.0f && a[1] == 0.0f && a[2] == 0.0f && std::abs(length - 100.0f) < 1e-3f;
        }
        return count;
    };
    EXPECT_EQ(axisLines(), 3u);

    // A cinematic not started has no current camera: both cones dark red, no eye axis.
    auto idle = std::make_unique<NIS>();
    ASSERT_TRUE(CinematicKit::load(*idle, kCinematic));
    ASSERT_EQ(idle->getCurrentCamera(), nullptr);
    DrawnKit::Primitives().clear();
    NISDebug::visualize3D(*idle);
    EXPECT_EQ(axisLines(), 0u);
    for (const DrawnKit::Drawn* cone : DrawnKit::Of(triangleFanPrim))
        EXPECT_FLOAT_EQ(cone->vertices[0].values[kFatColour], 0.5f);
    DrawnKit::Primitives().clear();

    DrawnKit::Primitives().clear();
    TestSelection().clear();
    // The selection holds game objects, not followers; the view has to find the follower that
    // belongs to the selected ship.
    TestSelection().push_back(hero());
    NISDebug::visualize3D(*m_nis);
    // One strip and not two: "way" is drawn and "spare", which has a curve as well, is not.
    EXPECT_EQ(DrawnKit::Of(lineStripPrim).size(), 1u) << "the leader's path only";
    EXPECT_EQ(DrawnKit::Of(linePrim).size(), unselectedLines + 3u) << "the leader's axis";

    DrawnKit::Primitives().clear();
    // With all three switches off nothing whatever is drawn, although the ship is still selected;
    // a drawing outside the switches would show here.
    NISDebug::enable3D(NISDebug::V3D_Paths, false);
    NISDebug::enable3D(NISDebug::V3D_Leaders, false);
    NISDebug::enable3D(NISDebug::V3D_Cameras, false);
    NISDebug::visualize3D(*m_nis);
    EXPECT_TRUE(DrawnKit::Primitives().empty());
    // The switches are shared by the whole program and outlast the test, so they are turned on
    // again.
    NISDebug::enable3DAll(true);
}

// The screen view's path graph is the selected follower's leader's path only: its u-value curve
// (the only curve the path has) as one strip of 100 samples in its outline, under the time line.
TEST_F(LegacyCinematicDebugViews, TheScreenViewGraphsOnlyTheSelectedFollowersPathUnderTheTimeLine)
{
    NISDebug::enable2D(NISDebug::V2D_Paths, true);
    NISDebug::visualize2D(*m_nis);
    // The time line appears whether or not anything is selected.
    EXPECT_STREQ(NISDebug::s_lastTimeLine, "Time:     0.00");
    EXPECT_TRUE(DrawnKit::Of(lineStripPrim).empty()) << "no selected follower";

    DrawnKit::Primitives().clear();
    TestSelection().clear();
    TestSelection().push_back(hero());
    manager().seek(0.0f);
    NISDebug::visualize2D(*m_nis);
    const auto strips = DrawnKit::Of(lineStripPrim);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->vertices.size(), 100u);
    EXPECT_EQ(DrawnKit::Of(lineLoopPrim).size(), 1u) << "the graph's outline";
    for (const FatVertex& v : strips[0]->vertices) {
        // The graph stands between x 0.5 and 0.75. The small allowance on the right is for
        // rounding at the last sample.
        EXPECT_GE(v.values[kFatPosition], 0.5f);
        EXPECT_LE(v.values[kFatPosition], 0.75f + 1e-5f);
    }
    // Neither TearDown above resets the screen view's switches, so the test does it.
    NISDebug::enable2D(NISDebug::V2D_Paths, false);
    TestSelection().clear();
}

// The screen view's camera plot is the current camera's eye alone; without a current camera there
// is none.
TEST_F(LegacyCinematicDebugViews, TheScreenViewPlotsTheCurrentCamerasEyeOnly)
{
    // Sets each switch and not just the camera's, so that what is plotted can come from nothing
    // else.
    for (int bit = 0; bit < NISDebug::kV2DCount; ++bit)
        NISDebug::enable2D(bit, bit == NISDebug::V2D_Cameras);
    // The eye moving along one axis, so that it has a curve to plot.
    std::string text = kCinematic;
    // This has to match the line in kCinematic letter for letter: if it is not found, replace() is
    // given npos and throws. The added list leaves x and y empty and puts the curve u on z.
    const std::string still = "folw eye type=camera object=x t=0,100,-400";
    text.replace(text.find(still), still.size(), still + " tcurves=,,u");
    NIS moving;
    ASSERT_TRUE(CinematicKit::load(moving, text.c_str())) << NISLoad::lastRefusal();
    NISDebug::visualize2D(moving);
    EXPECT_TRUE(NISDebug::s_lastPlots.empty()) << "not started: no current camera";

    // Started directly beside the fixture's own cinematic, which is possible because the manager,
    // which plays one at a time, is not involved.
    moving.start(vector3::zero, matrix3::ident);
    const MotionCamera* current = moving.getCurrentCamera();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->getEye(), nullptr);
    // A time other than zero, so that the time line checked below cannot be one left from the
    // start.
    moving.seek(1.0f);
    NISDebug::visualize2D(moving);
    // The plot of the same eye at the same time, in the panel at 0, 0.5 with a quarter for its
    // width and height. The view must give as many pieces, so a plot of the target or of another
    // camera's eye on top would make the numbers differ.
    const auto expected = NISDebug::motionNodePlot(*current->getEye(), 1.0f, 0.0f, 0.5f, 0.25f, 0.25f);
    EXPECT_FALSE(expected.empty());
    ASSERT_EQ(NISDebug::s_lastPlots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(NISDebug::s_lastPlots[i].x0, -0.0021f) << i;
        EXPECT_LE(NISDebug::s_lastPlots[i].x1, 0.2521f) << i << " the translation panel (a pixel either side)";
    }
    EXPECT_STREQ(NISDebug::s_lastTimeLine, "Time:     1.00");

    // The fixture's still eye has no curve: the camera bit adds nothing.
    NISDebug::visualize2D(*m_nis);
    EXPECT_TRUE(NISDebug::s_lastPlots.empty());
    moving.stop();
    NISDebug::enable2D(NISDebug::V2D_Cameras, false);
}

// The rule has three cases: two selected objects start nothing, none selected neither starts nor
// stops, and exactly one starts the test cinematic at that object or stops it when it is already
// playing.
TEST_F(LegacyCinematicDebugViews, PlayingRelativeTakesExactlyOneSelectedObject)
{
    Ent* ship = hero();
    Ent* point = m_nis->getMotionFollower("eye")->getEnt();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(point, nullptr);
    // Read before the play, because the cinematic moves its ship once it runs; the origin must be
    // the place where the ship stood when it was chosen.
    const vector3 at = ship->getPosition();
    TestSelection().clear();
    TestSelection().push_back(ship);
    TestSelection().push_back(point);
    NISDebug::playRelative();
    EXPECT_FALSE(manager().isActive()) << "two objects selected";
    TestSelection().clear();
    TestSelection().push_back(ship);
    NISDebug::playRelative();
    ASSERT_TRUE(manager().isActive());
    EXPECT_EQ(m_nis->getOrigin(), at);
    TestSelection().clear();
    // The cinematic is playing by now, so this shows that the check of the selection comes before
    // the stop as well as before the play.
    NISDebug::playRelative();
    EXPECT_TRUE(manager().isActive()) << "nothing selected: nothing";
    TestSelection().push_back(ship);
    NISDebug::playRelative();
    EXPECT_FALSE(manager().isActive()) << "a second call stops it";
    TestSelection().clear();
}

TEST_F(LegacyCinematicDebugViews, TheDebugLibraryNamesItsSwitchesAndControls)
{
    // Ends the fixture's direct start, so that NISDebug_Play() below meets a cinematic that is not
    // running.
    m_nis->stop();
    LuaConfig state{"cinematic debug test"};
    state.RegisterDefaultLibs(LuaConfig::LIB_Base);
    // "luanis" is registered ahead of "luanisdebug", and at the end the two are removed in the
    // opposite order.
    ASSERT_TRUE(state.RegisterLibrary("luanis"));
    ASSERT_TRUE(state.RegisterLibrary("luanisdebug"));
    struct Row {
        const char* name;
        double value;
    } rows[] = {{"NISDebug::V2D_Followers", 0}, {"NISDebug::V2D_Leaders", 1}, {"NISDebug::V2D_Cameras", 2},
                {"NISDebug::V2D_Paths", 3},     {"NISDebug::V2D_MotionNode", 4}, {"NISDebug::V3D_Paths", 0},
                {"NISDebug::V3D_Leaders", 1},   {"NISDebug::V3D_Cameras", 2}};
    for (const Row& row : rows) {
        // A name with "::" in it is no Lua identifier and cannot be written directly in a script,
        // so it is fetched as a string through getglobal. The NISDebug_ functions further down can
        // be called by name.
        ASSERT_TRUE(state.RunString((std::string("result = getglobal('") + row.name + "')").c_str(), false)) << row.name;
        // Starts at -1, which is no row's value, so that a number which was not read cannot pass
        // for the switches numbered 0.
        double value = -1;
        state.GetNumber("result", value);
        EXPECT_EQ(value, row.value) << row.name;
    }
    // The arguments are the switch and its new state: f(1, 1) turns the screen view's leaders on,
    // and g(2, 0) turns the world view's cameras off. Both are put back after the checks.
    ASSERT_TRUE(state.RunString("f = getglobal('NISDebug::enable2D') f(1, 1) g = getglobal('NISDebug::enable3D') g(2, 0)", false));
    EXPECT_TRUE(NISDebug::is2D(NISDebug::V2D_Leaders));
    EXPECT_FALSE(NISDebug::is3D(NISDebug::V3D_Cameras));
    NISDebug::enable2D(NISDebug::V2D_Leaders, false);
    NISDebug::enable3DAll(true);

    ASSERT_TRUE(state.RunString("NISDebug_Play()", false));
    ASSERT_TRUE(manager().isActive()) << "the test cinematic plays at the origin";
    ASSERT_TRUE(state.RunString("NISDebug_CameraRelease()", false));
    EXPECT_TRUE(manager().isCameraFree());
    ASSERT_TRUE(state.RunString("NISDebug_PauseToggle()", false));
    EXPECT_TRUE(m_nis->isPaused());
    // From 2.5 one rewind goes back a second, to 1.5. The larger one would pass the start from
    // there and stops at 0.
    m_nis->seek(2.5f);
    ASSERT_TRUE(state.RunString("NISDebug_Rewind()", false));
    EXPECT_FLOAT_EQ(m_nis->getTime(), 1.5f);
    ASSERT_TRUE(state.RunString("NISDebug_RewindLots()", false));
    EXPECT_FLOAT_EQ(m_nis->getTime(), 0.0f) << "not before the start";
    // The command flips the state, so the state before it is read and not assumed, and it is put
    // back afterwards.
    const bool shown = muiNISDebugShown();
    ASSERT_TRUE(state.RunString("NISDebug_ShowInfo()", false));
    EXPECT_NE(muiNISDebugShown(), shown);
    muiShowNISDebug(shown);
    // The same command both starts and stops, as playRelative() does, but it needs no selected
    // object.
    ASSERT_TRUE(state.RunString("NISDebug_Play()", false));
    EXPECT_FALSE(manager().isActive()) << "a second play stops it";
    state.DeRegisterLibrary("luanisdebug");
    state.DeRegisterLibrary("luanis");
}

}  // namespace
