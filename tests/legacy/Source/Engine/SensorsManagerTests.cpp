// The legacy sensors view over the kit's world with a game camera: the zoom's states on a stepped
// clock with the sounds the stand-in sound manager logs and the letterbox the engine moves, the far
// view's clip planes, disc reach and interface mode, the zoom-out distance's limits, the head-up
// display's parameters read from a tuning file the test writes, and the outlines' indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Graphics/SensorsOutlines.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/renderer.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace legacy_sensors_manager {
namespace {

constexpr const char* kAmbience = "data:sound/sfx/ui/sensorsmanager/SensorsManagerAmbience";
constexpr const char* kIn = "data:sound/sfx/ui/sensorsmanager/SensorsManagerIn";
constexpr const char* kOut = "data:sound/sfx/ui/sensorsmanager/SensorsManagerOut";

class LegacySensorsView : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        smResetTuning();
        ASSERT_TRUE(CameraTuning::startup());
        CameraTuning::i()->initialize();
        QvTest::KnownSounds& known = QvTest::StartSuiteSounds();
        known.add(kAmbience, 1.0f, true);
        known.add(kIn);
        known.add(kOut);
        m_savedViewport = g_pViewportState;
        m_viewport.nearClip = 3.0f;
        m_viewport.farClip = 900000.0f;
        g_pViewportState = &m_viewport;
        m_previousCamera = g_pCameraCommand;
        m_camera = std::make_unique<CameraCommand>();
        g_pCameraCommand = m_camera.get();
        m_camera->getCamera().setMaxDistance(20000.0f);
        m_camera->getCamera().setMinDistance(10.0f);
        m_camera->getCamera().setDistance(5000.0f);
        MainUI::release();
        ui().m_movepad.setMaxMovementDistance(12000.0f);
    }
    void TearDown() override
    {
        MainUI::release();
        g_pCameraCommand = m_previousCamera;
        m_camera.reset();
        g_pViewportState = m_savedViewport;
        QvTest::EndSuiteSounds();
        CameraTuning::shutdown();
        smResetTuning();
        LegacySelectionWorld::TearDown();
    }
    MainUIImpl& ui() { return MainUI::i()->impl(); }
    SensorsManager& view() { return *MainUI::i()->getSensorsManager(); }
    CameraQV& camera() { return m_camera->getCamera(); }
    // The sounds started since the last call (by name), and "sensors on" or "sensors off" when the
    // music's sensors view switch changed.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> fresh = QvTest::SoundsStartedSince(m_seen);
        m_seen = QvTest::SoundsStartedNow();
        if (SoundManager::i()->isInSensorsManager() != m_inSensors) {
            m_inSensors = !m_inSensors;
            fresh.emplace_back(m_inSensors ? "sensors on" : "sensors off");
        }
        return fresh;
    }
    // How often the device was told to stop a channel playing the ambience (its fade run out).
    static int AmbienceStops()
    {
        QvTest::KnownSounds::RunFades(2.0f);
        int stops = 0;
        const SoundTest::RecordingDevice* device = QvTest::AnyPatchSounds::Device();
        for (const SoundTest::DeviceStart& start : device->starts)
            if (start.file == kAmbience)
                stops += device->channels.at(start.channel).stops;
        return stops;
    }
    // Steps the view's frame until its state is `state` (at most `frames` frames of `dt`).
    void StepUntil(int32_t state, float dt, int frames = 100)
    {
        for (int i = 0; i < frames && view().getState() != state; ++i)
            view().update(dt);
        ASSERT_EQ(view().getState(), state);
    }

    ViewportState m_viewport;
    ViewportState* m_savedViewport = nullptr;
    std::unique_ptr<CameraCommand> m_camera;
    CameraCommand* m_previousCamera = nullptr;
    size_t m_seen = 0;
    bool m_inSensors = false;
};

TEST_F(LegacySensorsView, TheZoomGoesOutAndBackThroughItsFourStatesOnASteppedClock)
{
    const uint32_t shows = UI::SMFiltersMenu::s_shows;
    const uint32_t hides = UI::SMFiltersMenu::s_hides;
    SensorsManager& sm = view();
    const std::string ambience = kAmbience;
    // Going back is only from the sensors view.
    sm.switchFrom();
    EXPECT_EQ(sm.getState(), SensorsManager::Closed);
    EXPECT_TRUE(sounds().empty());

    sm.switchTo();
    EXPECT_EQ(sm.getState(), SensorsManager::Opening);
    EXPECT_EQ(sounds(), (std::vector<std::string>{kOut, ambience, "sensors on"}));
    EXPECT_EQ(AmbienceStops(), 0);
    EXPECT_EQ(ui().m_letterboxState, MainUIImpl::LetterboxMovingIn);
    EXPECT_FLOAT_EQ(ui().m_letterboxAspect, 1.85f);
    EXPECT_FLOAT_EQ(camera().getMaxDistance(), 100000.0f);
    // A second request while zooming changes nothing.
    sm.update(0.05f);
    sm.switchTo();
    sm.switchFrom();
    EXPECT_EQ(sm.getState(), SensorsManager::Opening);
    EXPECT_FLOAT_EQ(sm.getZoomTimer(), 0.05f);
    EXPECT_FALSE(sm.isFarView()) << "the far view comes at a quarter of the zoom";
    EXPECT_FALSE(SensorsManager::isEnabled());

    // 0.1 s reaches 0.33 x 0.25: the far view's clip plane, disc reach and interface mode.
    sm.update(0.05f);
    EXPECT_TRUE(sm.isFarView());
    EXPECT_TRUE(SensorsManager::isEnabled());
    EXPECT_FLOAT_EQ(m_viewport.farClip, 2000000.0f);
    EXPECT_FLOAT_EQ(m_viewport.nearClip, 3.0f);
    EXPECT_FLOAT_EQ(ui().m_movepad.getMaxMovementDistance(), 300000.0f);
    EXPECT_EQ(UI::SMFiltersMenu::s_shows - shows, 1u) << "the far view shows the filter legend";
    EXPECT_TRUE(UI::SMFiltersMenu::isShown());

    // A stalled frame advances the zoom by 0.1 s only.
    sm.update(2.0f);
    EXPECT_FLOAT_EQ(sm.getZoomTimer(), 0.2f);
    EXPECT_EQ(sm.getState(), SensorsManager::Opening);
    sm.update(0.1f);
    sm.update(0.1f);
    EXPECT_EQ(sm.getState(), SensorsManager::Open);
    EXPECT_FLOAT_EQ(m_viewport.nearClip, 20000.0f);
    EXPECT_FLOAT_EQ(camera().getMinDistance(), 25000.0f);
    EXPECT_NEAR(camera().getDistance(), 60000.0f, 1.0f);
    sm.switchTo();
    EXPECT_EQ(sm.getState(), SensorsManager::Open);

    sm.switchFrom();
    EXPECT_EQ(sm.getState(), SensorsManager::Closing);
    EXPECT_FLOAT_EQ(sm.getZoomTimer(), 0.33f);
    EXPECT_EQ(sounds(), (std::vector<std::string>{kIn, "sensors off"}));
    EXPECT_EQ(AmbienceStops(), 1) << "the ambience stops";
    EXPECT_EQ(ui().m_letterboxState, MainUIImpl::LetterboxMovingOut);

    // Back through the quarter mark: the near view's planes, reach and mode come back.
    sm.update(0.1f);
    sm.update(0.1f);
    EXPECT_TRUE(sm.isFarView());
    sm.update(0.1f);
    EXPECT_FALSE(sm.isFarView());
    EXPECT_FALSE(SensorsManager::isEnabled());
    EXPECT_FLOAT_EQ(m_viewport.farClip, 900000.0f);
    EXPECT_FLOAT_EQ(m_viewport.nearClip, 3.0f);
    EXPECT_FLOAT_EQ(ui().m_movepad.getMaxMovementDistance(), 12000.0f);
    EXPECT_EQ(UI::SMFiltersMenu::s_hides - hides, 1u) << "the near view hides it";
    EXPECT_EQ(UI::SMFiltersMenu::s_shows - shows, 1u);
    EXPECT_FALSE(UI::SMFiltersMenu::isShown());
    StepUntil(SensorsManager::Closed, 0.1f);
    EXPECT_FLOAT_EQ(camera().getMaxDistance(), 20000.0f);
    EXPECT_FLOAT_EQ(camera().getMinDistance(), 10.0f);
    EXPECT_TRUE(sounds().empty());
}

// The interface's sensors command (the key's) opens the view and takes it back from the open view,
// noting whether the player opened it; a request while it opens, with the command disabled, or
// with the switch not allowed does nothing.
TEST_F(LegacySensorsView, TheSensorsCommandOpensAndClosesTheViewForThePlayer)
{
    constexpr unsigned kSensorsCommand = 22;
    SensorsManager& sm = view();
    MainUI::i()->uiCommand(kSensorsCommand, 0, 0);
    EXPECT_EQ(sm.getState(), SensorsManager::Opening);
    EXPECT_TRUE(sm.isOpenedByUser());
    sm.update(0.05f);
    MainUI::i()->uiCommand(kSensorsCommand, 0, 0);
    EXPECT_EQ(sm.getState(), SensorsManager::Opening) << "the way back starts only from the open view";
    StepUntil(SensorsManager::Open, 0.1f);
    ASSERT_TRUE(SensorsManager::isEnabled());
    MainUI::i()->uiCommand(kSensorsCommand, 0, 0);
    EXPECT_EQ(sm.getState(), SensorsManager::Closing);
    EXPECT_FALSE(sm.isOpenedByUser()) << "leaving the view";
    StepUntil(SensorsManager::Closed, 0.1f);

    struct Case {
        const char* what;
        void (*set)(MainUI& facade, SensorsManager& sm);
    };
    const Case cases[] = {
        {"the interface off", [](MainUI& facade, SensorsManager&) { facade.enableMainUI(false); }},
        {"the switch not allowed", [](MainUI&, SensorsManager& sm) { sm.setToggleAllowed(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*MainUI::i(), sm);
        MainUI::i()->uiCommand(kSensorsCommand, 0, 0);
        EXPECT_EQ(sm.getState(), SensorsManager::Closed);
        MainUI::i()->enableMainUI(true);
        sm.setToggleAllowed(true);
    }
    MainUI::i()->uiCommand(kSensorsCommand, 0, 0);
    EXPECT_EQ(sm.getState(), SensorsManager::Opening) << "on again, the command works";
}

TEST_F(LegacySensorsView, TheRememberedZoomOutDistanceIsLimitedAtTheNextSwitch)
{
    struct Row {
        float left, next;
    };
    // Free zoom lets the view be left at any distance.
    const Row rows[] = {{250000.0f, 100000.0f}, {10000.0f, 25000.0f}, {70000.0f, 70000.0f}};
    for (const Row& row : rows) {
        SensorsManager& sm = view();
        sm.switchTo();
        StepUntil(SensorsManager::Open, 0.1f);
        sm.enableCameraZoom(false);
        EXPECT_FALSE(sm.isCameraZoomEnabled());
        sm.zoomProxy().SetDistance(row.left);
        sm.switchFrom();
        EXPECT_FLOAT_EQ(sm.getZoomOutDistance(), row.left);
        StepUntil(SensorsManager::Closed, 0.1f);
        sm.enableCameraZoom(true);
        EXPECT_TRUE(sm.isCameraZoomEnabled());
        sm.switchTo();
        EXPECT_FLOAT_EQ(sm.getZoomOutDistance(), row.next) << row.left;
        StepUntil(SensorsManager::Open, 0.1f);
        sm.switchFrom();
        StepUntil(SensorsManager::Closed, 0.1f);
    }
}

TEST_F(LegacySensorsView, WithoutTheWidescreenSettingNoLetterboxComesWithTheZoom)
{
    smTuning().widescreen = false;
    SensorsManager& sm = view();
    sm.switchTo();
    EXPECT_EQ(ui().m_letterboxState, MainUIImpl::LetterboxOff);
    StepUntil(SensorsManager::Open, 0.1f);
    sm.switchFrom();
    StepUntil(SensorsManager::Closed, 0.1f);
    EXPECT_EQ(ui().m_letterboxState, MainUIImpl::LetterboxOff);
    EXPECT_FLOAT_EQ(ui().m_letterboxFraction, 0.0f);
}

TEST_F(LegacySensorsView, TheHeadUpDisplayGivesTheTemplateThePlaneHorizonAndColoursFollowingTheZoom)
{
    m_definitions.file("UI/SensorsManager/SensorsManager.lua",
                       "smTwkMaxZoomOutDistance = 80000\n"
                       "worldPlaneToWorldBoundSize = 1.5\n"
                       "horizonToCameraZoom = 3\n"
                       "worldPlaneColour = {0.5, 0.25, 0.0, 0.8}\n"
                       "worldGraphics = { plane = { colourParam = 4, placement3D = { visibility = {} } } }\n");
    ASSERT_TRUE(smStartup());
    ASSERT_NE(smWorldTemplate(), nullptr);
    universe->setWorldBoundsOuter(vector3(0.0f, 0.0f, 0.0f), vector3(30000.0f, 5000.0f, 40000.0f));
    SensorsManager& sm = view();
    sm.drawHUD(0.0f);
    const SensorsManager::HUDDraw closed = sm.lastHUDDraw();
    EXPECT_EQ(closed.count, 1u);
    EXPECT_FLOAT_EQ(closed.planeSize, 60000.0f) << "the larger of x and z times 1.5";
    EXPECT_FLOAT_EQ(closed.horizonScale, 20000.0f * 3.0f);
    EXPECT_FLOAT_EQ(closed.planeColour.w, 0.8f);
    EXPECT_EQ(closed.flags, camera().getPosition().y > 0.0f ? 1u : 2u);

    sm.switchTo();
    sm.update(0.1f);
    sm.drawHUD(0.0f);
    const float p = 0.1f / 0.33f;
    EXPECT_NEAR(sm.lastHUDDraw().horizonScale, (20000.0f + (80000.0f - 20000.0f) * p) * 3.0f, 1.0f);
    EXPECT_NEAR(sm.lastHUDDraw().planeColour.w, 0.8f * p, 1e-5f);
    EXPECT_FLOAT_EQ(sm.lastHUDDraw().planeColour.x, 0.5f);

    // The flash shows its flag from the on time to the end of its period.
    sm.enableWorldplaneFlash(true);
    struct Flash {
        float dt;
        bool flag;
    };
    const Flash flashes[] = {{0.1f, false}, {0.2f, true}, {0.15f, true}, {0.1f, false}};
    for (const Flash& f : flashes) {
        sm.drawHUD(f.dt);
        EXPECT_EQ((sm.lastHUDDraw().flags & 4u) != 0, f.flag) << sm.getFlashTimer();
    }
    EXPECT_TRUE(smShutdown());
    EXPECT_EQ(smWorldTemplate(), nullptr);
}

TEST_F(LegacySensorsView, OutlineIndicesAboveOneDoNothing)
{
    SensorsOutlines outlines;
    Selection none;
    EXPECT_TRUE(outlines.isDirty(0));
    EXPECT_TRUE(outlines.isDirty(1));
    outlines.Update(2, none);
    outlines.Update(7, none);
    EXPECT_EQ(outlines.rebuilds(0) + outlines.rebuilds(1), 0u);
    EXPECT_TRUE(outlines.isDirty(0));
    outlines.Update(1, none);
    EXPECT_EQ(outlines.rebuilds(1), 1u);
    EXPECT_FALSE(outlines.isDirty(1));
    EXPECT_TRUE(outlines.isDirty(0));
}

}  // namespace
}  // namespace legacy_sensors_manager
