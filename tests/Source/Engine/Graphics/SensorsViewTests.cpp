// The sensors view on a stepped clock against the game camera controller: the zoom's timing, the
// clip planes, the move disc's range and the camera's limits while it opens, stays open and
// closes; reversal; the distance the next opening returns to; what closing and destroying the
// manager give back; the blink curve and the world plane's flash; the tuning file and its bad
// forms; and the simulation untouched by the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"

using namespace CameraKit;

namespace {

unsigned Param(const char* name) { return GFX_identGenStr(name, true); }
float ActiveFar() { return GFX_paramGet(Param("Param_Active_FarClip"), -1.0f); }
float ActiveNear() { return GFX_paramGet(Param("Param_Active_NearClip"), -1.0f); }

constexpr float kStartDistance = 5000.0f;

// The game camera and a sensors view of its own: the camera looks at the origin from 5000 with
// limits 200 to 40000; the scene's clips are 50000 and 3.
class SensorsView : public CameraGame {
protected:
    // The sound engine and the game sound manager the view tells that it is open.
    QvTest::AnyPatchSounds m_sounds;

    SensorsView()
    {
        smResetTuning();
        GFX_paramSet(Param("Param_Scene_FarClip"), 50000.0f);
        GFX_paramSet(Param("Param_Scene_NearClip"), 3.0f);
        GFX_paramSet(Param("Param_Active_FarClip"), 50000.0f);
        GFX_paramSet(Param("Param_Active_NearClip"), 3.0f);
        camera().focusOnPoint(vector3(0.0f, 0.0f, 0.0f));
        CameraQV& cam = camera().getCamera();
        cam.setMinDistance(200.0f);
        cam.setMaxDistance(40000.0f);
        cam.setDistance(kStartDistance);
        camera().getFocus()->m_params.distance = kStartDistance;
        impl().setSensorsViewMode(0);
        impl().m_movepad.setMaxMovementDistance(12345.0f);
        SoundManager::i()->setInSensorsManager(false);
        sm = std::make_unique<SensorsManager>(MainUI::i());
        sm->setMainUIImpl(&impl());
    }
    ~SensorsView() override
    {
        sm.reset();
        impl().setSensorsViewMode(0);
    }

    static MainUIImpl& impl() { return *MainUIImpl::i(); }
    float distance() { return camera().getCamera().getDistance(); }
    // Frames of `dt` until the view reaches `state` (at most 100).
    void runUntil(int32_t state, float dt = 0.05f)
    {
        for (int i = 0; i < 100 && sm->getState() != state; ++i)
            sm->update(dt);
        ASSERT_EQ(sm->getState(), state);
    }

    std::unique_ptr<SensorsManager> sm;
};

}  // namespace

// The zoom time is 0.33 s and the far view engages at a quarter of it, 0.0825 s: before that the
// view is not enabled (effects stay near, the clips are the scene's); from then on it is.
TEST_F(SensorsView, TheFarViewEngagesAtAQuarterOfTheZoomTime)
{
    struct Step {
        float dt;
        float timer;
        bool enabled;
    };
    const Step steps[] = {{0.04f, 0.04f, false}, {0.042f, 0.082f, false}, {0.001f, 0.083f, true}, {0.1f, 0.183f, true}};
    sm->switchTo();
    EXPECT_EQ(sm->getState(), SensorsManager::Opening);
    EXPECT_FALSE(SensorsManager::isEnabled());
    for (const Step& s : steps) {
        sm->update(s.dt);
        EXPECT_NEAR(sm->getZoomTimer(), s.timer, 1e-5f);
        EXPECT_EQ(SensorsManager::isEnabled(), s.enabled) << "timer " << s.timer;
        EXPECT_EQ(ActiveFar(), s.enabled ? 2000000.0f : 50000.0f) << "timer " << s.timer;
        EXPECT_EQ(impl().m_movepad.getMaxMovementDistance(), s.enabled ? 300000.0f : 12345.0f);
        EXPECT_EQ(UI::SMFiltersMenu::isShown(), s.enabled);
        // The camera moves linearly from 5000 to the zoom-out distance 60000.
        EXPECT_NEAR(distance(), kStartDistance + (60000.0f - kStartDistance) * s.timer / 0.33f, 0.5f);
        EXPECT_EQ(ActiveNear(), 3.0f) << "the near clip changes only once open";
    }
    EXPECT_FALSE(camera().m_allowControl) << "no user control during the zoom";
}

TEST_F(SensorsView, AOneSecondFrameAdvancesTheZoomByATenth)
{
    sm->switchTo();
    sm->update(1.0f);
    EXPECT_FLOAT_EQ(sm->getZoomTimer(), 0.1f);
    EXPECT_NEAR(SensorsManager::getZoomState(), 0.1f / 0.33f, 1e-6f);
}

// Open: the near clip 20000, the player's camera within 25000..100000; closing gives back the
// scene's clips, the camera's limits and distance and the move range.
TEST_F(SensorsView, OpeningAndClosingSetAndRestoreClipsLimitsAndRange)
{
    sm->switchTo();
    runUntil(SensorsManager::Open);
    EXPECT_EQ(ActiveNear(), 20000.0f);
    EXPECT_EQ(ActiveFar(), 2000000.0f);
    EXPECT_FLOAT_EQ(distance(), 60000.0f);
    EXPECT_EQ(camera().getCamera().getMinDistance(), 25000.0f);
    EXPECT_EQ(camera().getCamera().getMaxDistance(), 100000.0f);
    EXPECT_TRUE(camera().m_allowControl);
    EXPECT_EQ(SensorsManager::getZoomState(), 1.0f);
    EXPECT_TRUE(sm->isActive());
    EXPECT_TRUE(SoundManager::i()->isInSensorsManager());

    sm->switchFrom();
    EXPECT_EQ(sm->getState(), SensorsManager::Closing);
    EXPECT_FALSE(sm->isActive());
    runUntil(SensorsManager::Closed);
    EXPECT_FALSE(SensorsManager::isEnabled());
    EXPECT_EQ(ActiveFar(), 50000.0f);
    EXPECT_EQ(ActiveNear(), 3.0f);
    EXPECT_EQ(camera().getCamera().getMinDistance(), 200.0f);
    EXPECT_EQ(camera().getCamera().getMaxDistance(), 40000.0f);
    EXPECT_FLOAT_EQ(camera().getFocus()->m_params.distance, kStartDistance);
    EXPECT_EQ(impl().m_movepad.getMaxMovementDistance(), 12345.0f);
    EXPECT_FALSE(UI::SMFiltersMenu::isShown());
    EXPECT_TRUE(camera().m_allowControl);
    EXPECT_FALSE(SoundManager::i()->isInSensorsManager());
}

// A toggle during the opening reverses the zoom from where it is; it ends at the first distance.
TEST_F(SensorsView, AToggleDuringTheOpeningReversesFromThatPoint)
{
    sm->toggle();
    sm->update(0.1f);
    sm->update(0.05f);
    const float reached = distance();
    EXPECT_NEAR(reached, kStartDistance + 55000.0f * 0.15f / 0.33f, 0.5f);
    sm->toggle();
    EXPECT_EQ(sm->getState(), SensorsManager::Closing);
    EXPECT_FLOAT_EQ(sm->getZoomTimer(), 0.15f) << "the timer stays where it is";
    sm->toggle();
    EXPECT_EQ(sm->getState(), SensorsManager::Closing) << "a toggle while closing does nothing";
    sm->update(0.05f);
    EXPECT_NEAR(distance(), kStartDistance + 55000.0f * 0.1f / 0.33f, 0.5f);
    runUntil(SensorsManager::Closed);
    EXPECT_FLOAT_EQ(camera().getFocus()->m_params.distance, kStartDistance);
}

// Left open at 30000, the next opening zooms out to 30000.
TEST_F(SensorsView, TheNextOpeningReturnsToTheDistanceThePlayerLeft)
{
    sm->switchTo();
    runUntil(SensorsManager::Open);
    camera().getCamera().setDistance(30000.0f);
    sm->switchFrom();
    runUntil(SensorsManager::Closed);
    EXPECT_FLOAT_EQ(sm->getZoomOutDistance(), 30000.0f);
    sm->switchTo();
    runUntil(SensorsManager::Open);
    EXPECT_FLOAT_EQ(distance(), 30000.0f);
}

// The limits of the zoom-out distance: raised to the minimum when the view opens; the distance
// setters keep the minimum at least the camera's default maximum (40000 here).
TEST_F(SensorsView, ZoomOutDistanceLimits)
{
    sm->setInitialZoomOutDistance(30000.0f);
    smTuning().minZoomOutDistance = 45000.0f;
    sm->switchTo();
    EXPECT_FLOAT_EQ(sm->getZoomOutDistance(), 45000.0f);
    runUntil(SensorsManager::Open);
    EXPECT_FLOAT_EQ(distance(), 45000.0f);

    struct Case {
        float given, stored;
    };
    for (const Case& c : {Case{1000.0f, 40000.0f}, Case{39999.0f, 40000.0f}, Case{52000.0f, 52000.0f}}) {
        smSetMinCameraDistance(c.given);
        EXPECT_EQ(smTuning().minZoomOutDistance, c.stored) << c.given;
        // The zoom-out distance goes a quarter of the way from the minimum to the maximum.
        EXPECT_FLOAT_EQ(sm->getZoomOutDistance(), c.stored + (100000.0f - c.stored) * 0.25f);
    }
    smSetMaxCameraDistance(200000.0f);
    EXPECT_EQ(smTuning().maxZoomOutDistance, 200000.0f);
    EXPECT_FLOAT_EQ(sm->getZoomOutDistance(), 52000.0f + 148000.0f * 0.25f);
}

TEST_F(SensorsView, DestroyingTheManagerInSensorsModeRestoresTheView)
{
    sm->switchTo();
    runUntil(SensorsManager::Open);
    ASSERT_TRUE(SensorsManager::isEnabled());
    sm.reset();
    EXPECT_FALSE(SensorsManager::isEnabled());
    EXPECT_EQ(ActiveFar(), 50000.0f);
    EXPECT_EQ(ActiveNear(), 3.0f);
    EXPECT_EQ(impl().m_movepad.getMaxMovementDistance(), 12345.0f);
    EXPECT_EQ(camera().getCamera().getMaxDistance(), 40000.0f);
    EXPECT_EQ(camera().getCamera().getMinDistance(), 200.0f);
    EXPECT_TRUE(camera().m_allowControl);
}

// An opening interrupted by switchFrom never passed through the open state: once the closing
// completes the view is no longer active and the sound manager is told so.
TEST_F(SensorsView, AnInterruptedOpeningEndsInactive)
{
    sm->switchTo();
    sm->update(0.1f);
    ASSERT_TRUE(sm->isActive());
    sm->switchFrom();
    EXPECT_TRUE(SoundManager::i()->isInSensorsManager()) << "still zooming back";
    runUntil(SensorsManager::Closed);
    EXPECT_FALSE(sm->isActive());
    EXPECT_FALSE(SoundManager::i()->isInSensorsManager());
}

// While the world has a sky, the zoom dims it: the dimming factor runs from 1 down to 0.4 as the
// view opens and the interface gives it to the sky each frame; closing for good gives the sky its
// colour multiplier 1 back.
TEST_F(SensorsView, TheSkyDimsToFortyPercentAndClosingGivesItsColourBack)
{
    Background sky;
    gameRenderSetBackground(&sky);
    MainUI* ui = MainUI::i();
    ui->setBackgroundDim(1.0f);
    sm.reset();
    sm = std::make_unique<SensorsManager>(ui);
    sm->setMainUIImpl(&impl());
    sm->switchTo();
    sm->update(0.1f);
    sm->update(0.065f);
    EXPECT_NEAR(ui->getBackgroundDim(), 0.5f * 0.6f + 0.4f, 1e-5f) << "half way out";
    runUntil(SensorsManager::Open);
    EXPECT_FLOAT_EQ(ui->getBackgroundDim(), 0.4f);
    ui->renderTimeUpdate(0.0f);
    EXPECT_FLOAT_EQ(sky.data().colourMultiplier.x, 0.4f);
    EXPECT_FLOAT_EQ(sky.data().colourMultiplier.w, 1.0f);
    sm->switchFrom();
    sm->update(0.1f);
    EXPECT_GT(ui->getBackgroundDim(), 0.4f);
    EXPECT_LT(ui->getBackgroundDim(), 1.0f);
    sky.setColourMultiplier(0.4f);
    runUntil(SensorsManager::Closed);
    EXPECT_FLOAT_EQ(ui->getBackgroundDim(), 1.0f);
    EXPECT_FLOAT_EQ(sky.data().colourMultiplier.x, 1.0f) << "closing for good";
    sm.reset();
    gameRenderSetBackground(nullptr);
    ui->setBackgroundDim(1.0f);
}

// The middle button in the open view focuses on the ships near the mean of those given (20000 with
// the defaults) and closes the view; nothing while toggles are not allowed.
TEST_F(SensorsView, DraggingTheFocusDropsOutlyingShipsAndCloses)
{
    Selection ships(1u << SF_Unwatched);
    for (const float x : {0.0f, 1000.0f, 2000.0f, 60000.0f})
        ships.push_back(SimKit::spawnShip(0, vector3(x, 0.0f, 0.0f)));
    sm->switchTo();
    runUntil(SensorsManager::Open);
    sm->setToggleAllowed(false);
    sm->dragFocus(ships);
    EXPECT_EQ(sm->getState(), SensorsManager::Open);
    sm->setToggleAllowed(true);
    sm->dragFocus(ships);
    EXPECT_EQ(sm->getState(), SensorsManager::Closing);
    ASSERT_NE(camera().getFocus(), nullptr);
    const Selection& focus = camera().getFocus()->m_selection;
    EXPECT_EQ(focus.count(), 3u);
    EXPECT_TRUE(focus.has(ships[0]));
    EXPECT_TRUE(focus.has(ships[2]));
    EXPECT_FALSE(focus.has(ships[3])) << "44250 from the mean";
    EXPECT_EQ(ships.count(), 4u) << "the caller's selection is copied";
}

// The world plane spans the universe's bounds times "worldPlaneToWorldBoundSize"; the horizon ring
// is the camera's greatest distance times "horizonToCameraZoom", growing with the zoom from the
// limit the view found (40000) to the view's own (100000); the plane's items are shown from above
// or from below by the eye's height.
TEST_F(SensorsView, TheWorldPlaneAndHorizonFollowTheBoundsAndTheZoom)
{
    StaticDataTest::DataFolder data;
    data.Write("UI/SensorsManager/SensorsManager.lua",
               "worldGraphics = {}\nworldPlaneToWorldBoundSize = 2\nhorizonToCameraZoom = 3\n");
    ASSERT_TRUE(smStartup());
    const vector3& bounds = universe->getWorldBoundsOuter();
    const float plane = 2.0f * std::max(bounds.x, bounds.z);
    sm->switchTo();
    sm->update(0.1f);
    sm->update(0.065f);
    sm->drawHUD();
    EXPECT_EQ(sm->lastHUDDraw().planeSize, plane);
    EXPECT_NEAR(sm->lastHUDDraw().horizonScale, 3.0f * (40000.0f + 60000.0f * 0.5f), 1.0f) << "half way";
    runUntil(SensorsManager::Open);
    sm->drawHUD();
    EXPECT_EQ(sm->lastHUDDraw().horizonScale, 3.0f * 100000.0f);
    EXPECT_EQ(sm->lastHUDDraw().planeColour.w, 1.0f) << "no fading once open";
    // "SVF_Above" (1) while the eye is above the plane, "SVF_Below" (2) from below.
    for (const float declination : {-30.0f, 30.0f}) {
        camera().getCamera().setDeclination(declination);
        camera().getCamera().update();
        const bool above = declination < 0.0f;
        ASSERT_EQ(camera().getCamera().getPosition().y > 0.0f, above) << declination;
        sm->drawHUD();
        EXPECT_EQ(sm->lastHUDDraw().flags & 3u, above ? 1u : 2u) << declination;
    }
    smShutdown();
    smResetTuning();
}

TEST_F(SensorsView, TogglesAreIgnoredWhileNotAllowed)
{
    sm->setToggleAllowed(false);
    sm->toggle();
    EXPECT_EQ(sm->getState(), SensorsManager::Closed);
    sm->setToggleAllowed(true);
    sm->toggle();
    EXPECT_EQ(sm->getState(), SensorsManager::Opening);
}

// Free zoom keeps the camera's distance and limits in the proxy and gives them back.
TEST_F(SensorsView, FreeZoomKeepsAndGivesBackTheCameraLimits)
{
    sm->enableCameraZoom(false);
    EXPECT_TRUE(sm->zoomProxy().isFreeZoom());
    EXPECT_EQ(camera().getCamera().getMinDistance(), 20.0f);
    EXPECT_EQ(camera().getCamera().getMaxDistance(), 100000.0f);
    EXPECT_EQ(sm->zoomProxy().getMinDistance(), 200.0f);
    EXPECT_EQ(sm->zoomProxy().getDistance(), kStartDistance);
    sm->zoomProxy().SetDistance(777.0f);
    EXPECT_EQ(sm->zoomProxy().getDistance(), 777.0f);
    EXPECT_EQ(camera().getFocus()->m_params.distance, kStartDistance) << "the focus is left alone";
    sm->enableCameraZoom(true);
    EXPECT_EQ(camera().getCamera().getMinDistance(), 200.0f);
    EXPECT_EQ(camera().getCamera().getMaxDistance(), 40000.0f);
    sm->zoomProxy().SetDistance(777.0f);
    EXPECT_EQ(camera().getFocus()->m_params.distance, 777.0f);
}

// The interface's toggle command: the opened-by-the-user flag, then the toggle.
TEST_F(SensorsView, TheInterfaceToggleCommandOpensTheGamesView)
{
    SensorsManager* game = MainUI::i()->getSensorsManager();
    sm.reset();
    ASSERT_EQ(SensorsManager::current(), game);
    game->setMainUIImpl(&impl());
    muiCmd::SensorsManagerToggle(impl());
    EXPECT_TRUE(game->isOpenedByUser());
    EXPECT_EQ(game->getState(), SensorsManager::Opening);
    for (int i = 0; i < 10; ++i)
        MainUI::i()->sensorsFrame(0.05f, false);
    EXPECT_EQ(game->getState(), SensorsManager::Open);
    muiCmd::SensorsManagerToggle(impl());
    EXPECT_FALSE(game->isOpenedByUser());
    for (int i = 0; i < 10; ++i)
        MainUI::i()->sensorsFrame(0.05f, false);
    EXPECT_EQ(game->getState(), SensorsManager::Closed);
}

// The effect worker asks whether the view is enabled, and the drawing its zoom and blink, while
// the game thread zooms: each is one word, so a reader on another thread sees whole values only
// (run under tools/tsan.sh gamerender to see no race).
TEST_F(SensorsView, AnotherThreadReadsTheViewsWordsWhileItZooms)
{
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> reads{0}, bad{0}, enabledReads{0};
    std::thread worker([&] {
        while (!stop.load()) {
            const float zoom = SensorsManager::getZoomState();
            const float blink = SensorsManager::getBlinkAlpha();
            const bool enabled = SensorsManager::isEnabled();
            if (zoom < 0.0f || zoom > 1.0f || blink < 0.0f || blink > 1.0f)
                bad.fetch_add(1);
            enabledReads.fetch_add(enabled ? 1u : 0u);
            reads.fetch_add(1);
        }
    });
    for (int round = 0; round < 20; ++round) {
        sm->toggle();
        for (int i = 0; i < 10; ++i)
            sm->update(0.05f);
    }
    // The reader has had its turn: poll with a generous deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reads.load() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop.store(true);
    worker.join();
    EXPECT_GE(reads.load(), 100u);
    EXPECT_EQ(bad.load(), 0u);
}

// The blink over its 1-second period with the defaults (fade in 0.1 s, on until 0.7 s, fade out
// until 0.8 s): worked values, and "on" needs an alpha above one half.
TEST(SensorsBlink, PhasesGiveTheCurvesAlpha)
{
    smResetTuning();
    struct Case {
        float phase, alpha;
        bool on;
    };
    const Case cases[] = {{0.05f, 0.5f, false}, {0.4f, 1.0f, true}, {0.75f, 0.5f, false}, {0.9f, 0.0f, false},
                          {0.1f, 1.0f, true},   {0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SensorsManager sm(nullptr);
        sm.update(c.phase);
        EXPECT_NEAR(sm.blinkAlpha(), c.alpha, 1e-5f) << c.phase;
        EXPECT_EQ(SensorsManager::isBlinkOn(), c.on) << c.phase;
        // The next period repeats it.
        sm.update(1.0f);
        EXPECT_NEAR(sm.blinkAlpha(), c.alpha, 1e-4f) << c.phase << " + 1";
    }
    // A different curve from the tuning: fade 0.2, on until 0.5.
    smTuning().blinkTransitionTime = 0.2f;
    smTuning().blinkOnFraction = 0.5f;
    smTuning().rebuildBlink();
    EXPECT_NEAR(smTuning().blinkAt(0.1f), 0.5f, 1e-6f);
    EXPECT_NEAR(smTuning().blinkAt(0.6f), 0.5f, 1e-6f);
    EXPECT_NEAR(smTuning().blinkAt(0.75f), 0.0f, 1e-6f);
    smResetTuning();
}

// ---- The tuning file ---------------------------------------------------------------------------

namespace {

class SensorsTuningFile : public ::testing::Test {
protected:
    ~SensorsTuningFile() override
    {
        smShutdown();
        smResetTuning();
    }
    StaticDataTest::DataFolder data;
};

}  // namespace

TEST_F(SensorsTuningFile, AMissingFileKeepsEveryDefault)
{
    EXPECT_TRUE(smStartup());
    EXPECT_EQ(smTuning().zoomTime, 0.33f);
    EXPECT_EQ(smTuning().maxMovementDistance, 300000.0f);
    EXPECT_EQ(smWorldTemplate(), nullptr);
    SensorsManager sm(nullptr);
    sm.drawHUD();
    EXPECT_EQ(sm.lastHUDDraw().count, 0u) << "nothing drawn without the world template";
}

// Keys of the right kind are taken; a key of the wrong kind counts as absent.
TEST_F(SensorsTuningFile, KeysAreReadAndWrongTypesKeepTheirDefaults)
{
    data.Write("UI/SensorsManager/SensorsManager.lua",
               "smTwkZoomTime = 0.5\n"
               "smTwkFarClipPlane = 'far'\n"
               "smTwkNearClipPlane = 15000\n"
               "smTwkHighlightMaxAlpha = 0.6\n"
               "smTwkBlinkOnFraction = {1}\n"
               "enemyPixelColour = {0.5, 0.25, 0, 1}\n"
               "alliedPixelColour = {1, 2}\n"
               "worldPlaneColour = 'red'\n"
               "worldGraphics = {}\n");
    ASSERT_TRUE(smStartup());
    EXPECT_EQ(smTuning().zoomTime, 0.5f);
    EXPECT_EQ(smTuning().farClipPlane, 2000000.0f);
    EXPECT_EQ(smTuning().nearClipPlane, 15000.0f);
    EXPECT_EQ(smTuning().blinkOnFraction, 0.7f);
    EXPECT_FLOAT_EQ(smGetHighlightMaxAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(SensorsManager::s_highlightMaxAlpha, 0.6f);
    EXPECT_EQ(SensorsManager::DotInfo::enemyPixelColour.y, 0.25f);
    EXPECT_EQ(SensorsManager::DotInfo::alliedPixelColour.y, 1.0f);
    EXPECT_EQ(smTuning().worldPlaneColour.x, 0.64f);
    EXPECT_NE(smWorldTemplate(), nullptr);
    SensorsManager::DotInfo::enemyPixelColour = vector4(1.0f, 0.0f, 0.0f, 1.0f);
}

// The world plane's flash: on for 0.25 s, off for 0.25 s (the "SVF_FlashOff" flag, 4); the plane's
// alpha follows the zoom while it runs.
TEST_F(SensorsTuningFile, TheWorldPlaneFlashesAQuarterSecondOnAndOff)
{
    data.Write("UI/SensorsManager/SensorsManager.lua", "worldGraphics = {}\nworldPlaneColour = {1, 1, 1, 0.8}\n");
    ASSERT_TRUE(smStartup());
    SensorsManager sm(nullptr);
    sm.enableWorldplaneFlash(true);
    struct Step {
        float dt;
        bool off;
    };
    const Step steps[] = {{0.1f, false}, {0.1f, false}, {0.1f, true}, {0.15f, true}, {0.1f, false}, {0.2f, true}};
    for (const Step& s : steps) {
        sm.update(s.dt);
        sm.drawHUD();
        EXPECT_EQ((sm.lastHUDDraw().flags & 4u) != 0, s.off) << "flash timer " << sm.getFlashTimer();
        EXPECT_NE(sm.lastHUDDraw().flags & 3u, 0u) << "above or below";
    }
    sm.enableWorldplaneFlash(false);
    sm.drawHUD();
    EXPECT_EQ(sm.lastHUDDraw().flags & 4u, 0u);

    // Halfway through the opening the plane is half faded in.
    sm.switchTo();
    sm.update(0.1f);
    sm.update(0.065f);
    sm.drawHUD();
    EXPECT_NEAR(sm.lastHUDDraw().planeColour.w, 0.8f * 0.165f / 0.33f, 1e-5f);
}

// ---- The simulation does not see the view ------------------------------------------------------

namespace {

// One camera game played 60 ticks, the view toggled every 7 frames or never; the digests.
struct TwinRun : CameraGame {
    void TestBody() override {}
    std::vector<uint64_t> play(bool withView)
    {
        ship(0, vector3(0.0f, 0.0f, 0.0f), vector3(10.0f, 0.0f, 0.0f));
        ship(1, vector3(500.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 5.0f));
        camera().focusOnPoint(vector3(0.0f, 0.0f, 0.0f));
        SensorsManager view(MainUI::i());
        view.setMainUIImpl(MainUIImpl::i());
        std::vector<uint64_t> digests;
        for (int frame = 0; frame < 60; ++frame) {
            if (withView && frame % 7 == 0)
                view.toggle();
            view.update(0.05f);
            tickAndDraw();
            digests.push_back(SimKit::digest(*universe));
        }
        MainUIImpl::i()->setSensorsViewMode(0);
        return digests;
    }
};

}  // namespace

TEST(SensorsViewDeterminism, DigestsAreEqualWithTheViewOpenedAndClosed)
{
    smResetTuning();
    std::vector<uint64_t> plain, viewed;
    {
        TwinRun run;
        plain = run.play(false);
    }
    {
        TwinRun run;
        viewed = run.play(true);
    }
    ASSERT_EQ(plain.size(), viewed.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain[i], viewed[i]) << "tick " << i;
}
