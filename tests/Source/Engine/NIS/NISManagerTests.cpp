// The cinematic manager over a game world with the interface facade and stepped simulation and
// frame clocks: handles as serial numbers, loading twice, one play at a time, movie mode saving and
// giving back the game's settings, the end coming from the script's closing period, skipping from
// the interface's cancel command, the paused game, and chaining into the next cinematic.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Source/Engine/NIS/NISFileKit.h"
#include "tests/Source/Engine/NIS/NISTraceCapture.h"
#include "tests/Support/Sim/SimKitWorld.h"
#include "tools/nistool/NISFileWriter.h"

namespace {

// A 20-second cinematic with one camera and the given events (time, line).
std::unique_ptr<NIS> Cinematic(const std::vector<std::pair<float, std::string>>& events)
{
    auto nis = std::make_unique<NIS>();
    nis->setFramesPerSecond(30.0f);
    nis->setStartEnd(0, 599);
    auto eye = std::make_unique<MotionFollower>();
    auto camera = std::make_unique<MotionCamera>();
    camera->setFocalLength(35.0f, 24.0f, 0.0f);
    camera->setEye(eye.get());
    nis->addMotionFollower("eye", std::move(eye));
    nis->addMotionCamera("cam", std::move(camera));
    for (const auto& [time, line] : events)
        nis->addEvent(time, nullptr, line);
    return nis;
}

// Calls of the whole interface's switch: off, on.
int g_interfaceOff = 0, g_interfaceOn = 0;

class NISManagerTest : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override
    {
        g_interfaceOff = g_interfaceOn = 0;
        NISManager::s_interface.disable = [] { ++g_interfaceOff; };
        NISManager::s_interface.enable = [] { ++g_interfaceOn; };
        Interpolator::m_simulationFraction = 0.0f;
        FogOfWarVis::Startup();
        AutoLOD::Startup();
        ASSERT_TRUE(NISManager::startup());
        manager = NISManager::i();
        MainUIImpl::i()->reset();
        traces = std::make_unique<nistest::TraceCapture>();
    }
    void TearDown() override
    {
        traces.reset();
        NISManager::s_interface = NISManager::InterfaceHooks();
        NISManager::shutdown();
        AutoLOD::Shutdown();
        FogOfWarVis::Shutdown();
        MainUIImpl::i()->reset();
    }
    // One simulation tick of 0.05 s and one drawn frame after it.
    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            manager->update(0.05f);
            manager->renderTimeUpdate(0.05f);
        }
    }
    uint32_t Adopt(const char* name, const std::vector<std::pair<float, std::string>>& events)
    {
        NIS* nis = manager->adopt(name, Cinematic(events));
        return nis != nullptr ? nis->getHandle() : 0;
    }

    SimKit::World world;
    NISManager* manager = nullptr;
    std::unique_ptr<nistest::TraceCapture> traces;
};

TEST_F(NISManagerTest, HandlesAreSerialNumbersAndLoadingAgainReplacesTheFirst)
{
    EXPECT_FALSE(NISManager::startup()) << "a second start-up changes nothing";
    EXPECT_EQ(NISManager::i(), manager);
    const uint32_t first = Adopt("intro", {});
    const uint32_t other = Adopt("outro", {});
    EXPECT_NE(first, 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(first, other);
    EXPECT_EQ(manager->getLoadedHandle("intro"), first);
    const uint32_t again = Adopt("intro", {});
    EXPECT_NE(again, first) << "a new load gets a new handle";
    EXPECT_EQ(manager->findByHandle(first), nullptr) << "the first handle names nothing any more";
    EXPECT_EQ(manager->getLoadedHandle("intro"), again);
    EXPECT_EQ(manager->play("never loaded", vector3(), matrix3::ident, false), 0u);
    EXPECT_FALSE(manager->isActive());
    // The invalid handle is the empty playing slot.
    EXPECT_TRUE(manager->isPlaying(0));
    ASSERT_EQ(manager->play("intro", vector3(), matrix3::ident, false), again);
    EXPECT_FALSE(manager->isPlaying(0));
    EXPECT_TRUE(manager->isPlaying(again));
    EXPECT_EQ(manager->getPlayingHandle("intro"), again);
    EXPECT_EQ(manager->getPlayingHandle("outro"), 0u);
    EXPECT_EQ(manager->getAnyPlayingHandle(), again);
    EXPECT_EQ(manager->adopt("intro", Cinematic({})), nullptr) << "the playing name is not replaced";
    EXPECT_TRUE(manager->stop());
    EXPECT_FALSE(manager->stop()) << "nothing plays";
}

TEST_F(NISManagerTest, ASecondPlayTracesAndChangesNothing)
{
    const uint32_t intro = Adopt("intro", {});
    const uint32_t outro = Adopt("outro", {});
    ASSERT_EQ(manager->play("intro", vector3(), matrix3::ident, false), intro);
    EXPECT_EQ(manager->play("outro", vector3(), matrix3::ident, false), 0u);
    EXPECT_TRUE(traces->has("NISManager::play(outro) - there is an NIS currently playing"));
    manager->play(outro, nullptr, false, false);
    EXPECT_TRUE(traces->has("NISManager::play - there is an NIS currently playing"));
    EXPECT_TRUE(manager->isPlaying(intro));
    EXPECT_TRUE(manager->isActive());
    manager->stop();
    // A handle that names no loaded cinematic plays nothing.
    manager->play(0xDEADu, nullptr, false, false);
    EXPECT_FALSE(manager->isAnyPlaying());
    EXPECT_FALSE(manager->isActive());
}

// Movie mode saves each setting, switches it off for the cinematic and gives it back at the end;
// the cinematic's own volume commands are undone too.
TEST_F(NISManagerTest, MovieModeSavesAndGivesBackTheGameSettings)
{
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr);
    sound->MusicSetVolume(0.8f);
    sound->SpeechSetVolume(0.6f);
    sound->SFXSetVolume(0.4f);
    sound->EnableSpeech(true);
    NavLightManager::i()->setSpeedMultiplier(1.5f);
    // The countdown's subtitle region is hidden for the cinematic.
    ASSERT_TRUE(Subtitle::startSystem());
    struct SubtitlesGone {
        ~SubtitlesGone() { Subtitle::endSystem(); }
    } subtitlesGone;
    Subtitle_Region* countdown = Subtitle::instance()->GetRegion(Subtitle::Region_Countdown);
    ASSERT_NE(countdown, nullptr);
    countdown->SetTextAlphaFactor(0.7f);
    Adopt("intro", {{0.5f, "musicVolume(0.1) speechVolume(0.2) SFXVolume(0.3) navlightSpeed(4)"}});
    MainUI& ui = *MainUI::i();
    ASSERT_NE(manager->play("intro", vector3(), matrix3::ident, false), 0u);
    EXPECT_EQ(countdown->GetTextAlphaFactor(), 0.0f);

    struct Row {
        const char* setting;
        bool (*read)();
        bool during, after;
    };
    const Row rows[] = {
        {"fog-of-war display", [] { return FogOfWarVis::Instance()->m_enabled; }, false, true},
        {"automatic detail", [] { return AutoLOD::Instance()->IsEnabled(); }, false, true},
        {"speech", [] { return SoundManager::i()->GetSpeechEnabled(); }, false, true},
        {"interface", [] { return MainUI::i()->isMainUIEnabled(); }, false, true},
        {"cursor shown", [] { return MainUI::i()->getCursorHideCount() == 0; }, false, true},
        {"ordinary objects running", [] { return !universe->isNISPaused(); }, false, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.read(), row.during) << row.setting << " during the cinematic";
    Tick(12);
    EXPECT_FLOAT_EQ(sound->MusicGetVolume(), 0.1f);
    EXPECT_FLOAT_EQ(NavLightManager::i()->getSpeedMultiplier(), 4.0f);
    ASSERT_TRUE(manager->stop());
    for (const Row& row : rows)
        EXPECT_EQ(row.read(), row.after) << row.setting << " after the cinematic";
    EXPECT_FLOAT_EQ(sound->MusicGetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->SpeechGetVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sound->SFXGetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(NavLightManager::i()->getSpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(countdown->GetTextAlphaFactor(), 0.7f);
    EXPECT_TRUE(ui.isCommandEnabled(0));
}

// Movie mode takes the game camera from the player and gives it back: its switches, its orbit and
// field of view, and the flag that keeps timed distance changes off while the cinematic holds it.
TEST_F(NISManagerTest, MovieModeHoldsTheGameCameraAndGivesItBack)
{
    struct Installed {
        CameraCommand command;
        CameraCommand* held = g_pCameraCommand;
        Installed() { g_pCameraCommand = &command; }
        ~Installed() { g_pCameraCommand = held; }
    } installed;
    CameraCommand& camera = installed.command;
    camera.startup();
    camera.setupCamera(50.0f, 1.0f, 3.0f, 100000.0f);
    ASSERT_NE(camera.getFocus(), nullptr);
    OrbitParameters& params = camera.getFocalParam();
    params.orbit = 30.0f;
    params.declination = 10.0f;
    params.roll = 5.0f;
    params.distance = 4000.0f;

    Adopt("intro", {});
    ASSERT_NE(manager->play("intro", vector3(), matrix3::ident, false), 0u);
    struct Row {
        const char* what;
        bool (*read)(const CameraCommand&);
        bool during, after;
    };
    const Row rows[] = {
        {"manual override", [](const CameraCommand& c) { return c.m_manualOverride; }, true, false},
        {"interpolation", [](const CameraCommand& c) { return c.m_useInterpolation; }, false, true},
        {"player control", [](const CameraCommand& c) { return c.m_allowControl; }, false, true},
        {"ship collision", [](const CameraCommand& c) { return c.m_useShipCollision; }, false, true},
        {"timed distance changes", [](const CameraCommand& c) { return c.m_useFocusDistance; }, false, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.read(camera), row.during) << row.what << " during the cinematic";

    // A timed distance change asked for meanwhile neither starts nor moves the focus.
    const FocalPoint* focus = camera.getFocus();
    const vector3 eye = focus->m_params.getEye();
    camera.setFocusDistance(vector3(), 1000.0f, 10.0f, 2.0f, EntID(), false);
    EXPECT_EQ(camera.getDistanceMove(), nullptr);
    EXPECT_EQ(camera.getFocus(), focus);
    EXPECT_EQ(camera.getFocus()->m_params.getEye(), eye);

    // The cinematic's camera sets its own field of view, and the orbit is moved meanwhile.
    Tick(3);
    EXPECT_NE(camera.getCamera().getVerticalFOV(), 50.0f) << "the cinematic's lens";
    params.orbit = 99.0f;
    params.distance = 12.0f;
    ASSERT_TRUE(manager->stop());
    for (const Row& row : rows)
        EXPECT_EQ(row.read(camera), row.after) << row.what << " after the cinematic";
    EXPECT_FLOAT_EQ(camera.getCamera().getVerticalFOV(), 50.0f);
    // The orbit comes back; the end focus then aims the camera at the point it looked at, keeping
    // the orbit, and the camera takes the saved roll.
    const OrbitParameters& back = camera.getFocalParam();
    EXPECT_FLOAT_EQ(back.orbit, 30.0f);
    EXPECT_FLOAT_EQ(back.declination, 10.0f);
    EXPECT_FLOAT_EQ(back.distance, 4000.0f);
    EXPECT_FALSE(back.held);
    EXPECT_FLOAT_EQ(camera.getCamera().getRoll(), 5.0f);
}

TEST_F(NISManagerTest, NotSkippableDisablesTheCancelCommandForTheCinematic)
{
    Adopt("intro", {});
    MainUI& ui = *MainUI::i();
    manager->setSkippable(false);
    manager->play("intro", vector3(), matrix3::ident, false);
    EXPECT_FALSE(ui.isCommandEnabled(0));
    manager->stop();
    EXPECT_TRUE(ui.isCommandEnabled(0)) << "enabled again at its end";
    manager->setSkippable(true);
    manager->play("intro", vector3(), matrix3::ident, false);
    EXPECT_TRUE(ui.isCommandEnabled(0));
    manager->stop();
}

// The end comes from the script: nisOut keeps the letterbox and the whole interface off after movie
// mode, stayFadedAtEnd keeps the fade; after wideScreenOut the bars are gone at once, the fade is
// cleared and the interface comes back unless the script disabled that.
TEST_F(NISManagerTest, TheClosingPeriodEndsThePlayAndDecidesWhatStays)
{
    struct Row {
        const char* closing;
        bool disableInterface;
        bool faded;
        bool letterboxStays;
        int interfaceOn;
    };
    const Row rows[] = {
        {"fadeSet(1) stayFadedAtEnd() nisOut(1)", false, true, true, 0},
        {"fadeSet(1) wideScreenOut(1)", false, false, false, 1},
        {"wideScreenOut(1)", true, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.closing);
        g_interfaceOff = g_interfaceOn = 0;
        Adopt("closing", {{0.0f, "wideScreenIn(0)"}, {1.0f, row.closing}});
        const uint32_t handle = manager->play("closing", vector3(), matrix3::ident, false);
        ASSERT_NE(handle, 0u);
        EXPECT_EQ(g_interfaceOff, 1) << "the whole interface goes off";
        // Asked after the play, as scripts do: every play switches it back on at the end.
        manager->disableInterface(row.disableInterface);
        int frames = 0;
        while (manager->isAnyPlaying() && frames < 200) {
            Tick();
            ++frames;
        }
        EXPECT_FALSE(manager->isAnyPlaying()) << "ended by its closing period";
        EXPECT_GE(frames, 40);
        EXPECT_LT(frames, 45) << "one second of closing after the event at one second, ended on the game's clock";
        EXPECT_EQ(MainUI::i()->getFade() > 0.0f, row.faded);
        EXPECT_EQ(MainUIImpl::i()->m_letterboxState != MainUIImpl::LetterboxOff, row.letterboxStays);
        EXPECT_EQ(g_interfaceOn, row.interfaceOn) << "the whole interface back on";
        MainUI::i()->fadeSet(0.0f);
        MainUI::i()->setWidescreenValue(0.0f);
    }
}

// The interface's cancel command skips the playing cinematic; a skip is refused once the closing
// period began.
TEST_F(NISManagerTest, TheCancelCommandSkipsThePlayingCinematic)
{
    Adopt("intro", {{5.0f, "late = 1"}, {19.0f, "nisOut(0.5)"}});
    ASSERT_NE(manager->play("intro", vector3(), matrix3::ident, false), 0u);
    Tick(4);
    NIS* nis = manager->getPlaying();
    ASSERT_NE(nis, nullptr);
    MainUI::i()->uiCommand(0, 0, 0, 0);
    EXPECT_EQ(nis->getTime(), 20.0f) << "skipped to its end";
    double late = 0;
    nis->script().state().GetNumber("late", late);
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(manager->skip()) << "the closing period began";
    int frames = 0;
    while (manager->isAnyPlaying() && frames < 100) {
        Tick();
        ++frames;
    }
    EXPECT_FALSE(manager->isAnyPlaying());
}

// The cancel key through the region tree, as a key binding gives it: the main region's cancel
// event becomes the interface's cancel command, whose escape handling skips the cinematic.
TEST_F(NISManagerTest, TheCancelKeyThroughTheRegionTreeSkipsThePlayingCinematic)
{
    ASSERT_TRUE(regStartup());
    struct RegionsGone {
        ~RegionsGone()
        {
            MainScreen::Denitialize();
            regShutdown();
        }
    } regionsGone;
    ASSERT_TRUE(MainScreen::Initialize());
    region* main = MainScreen::MainRegion();
    ASSERT_NE(main, nullptr);
    regSetDisabled(main, false);
    regSetVisibility(main, true);
    constexpr int32_t kEscape = 27;
    const int32_t keys[1] = {kEscape};
    regAddAccSeqArray(main, INKE_KeyDown, MainScreen::eCancel, 0, 1, keys, "");

    Adopt("intro", {{5.0f, "late = 1"}, {19.0f, "nisOut(0.5)"}});
    ASSERT_NE(manager->play("intro", vector3(), matrix3::ident, false), 0u);
    Tick(4);
    NIS* nis = manager->getPlaying();
    ASSERT_NE(nis, nullptr);
    regKeyHandler(kEscape, 0, main->handle);
    regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
    EXPECT_EQ(nis->getTime(), 20.0f) << "skipped to its end";
    double late = 0;
    nis->script().state().GetNumber("late", late);
    EXPECT_EQ(late, 1) << "the events before the end ran";
    int frames = 0;
    while (manager->isAnyPlaying() && frames < 100) {
        Tick();
        ++frames;
    }
    EXPECT_FALSE(manager->isAnyPlaying());
}

TEST_F(NISManagerTest, APlayByHandleUnpausesTheGameAndAPlayByNameDoesNot)
{
    const uint32_t handle = Adopt("intro", {});
    world.u().pauseUniverse(true);
    ASSERT_NE(manager->play("intro", vector3(), matrix3::ident, false), 0u);
    EXPECT_TRUE(world.u().isPaused());
    manager->stop();
    manager->play(handle, nullptr, false, false);
    EXPECT_TRUE(manager->isPlaying(handle));
    EXPECT_FALSE(world.u().isPaused());
    manager->stop();
}

// Each frame the manager's view is the cinematic camera's, and the debug pause holds the clock.
TEST_F(NISManagerTest, TheViewEachFrameIsTheCinematicCamerasAndPauseHoldsTheClock)
{
    Adopt("intro", {});
    ASSERT_NE(manager->play("intro", vector3(10, 20, 30), matrix3::ident, false), 0u);
    NIS* nis = manager->getPlaying();
    for (int frame = 0; frame < 5; ++frame) {
        Tick();
        float fov = 0.0f;
        matrix4 view;
        ASSERT_TRUE(nis->getCurrentCameraParameters(fov, view));
        EXPECT_EQ(manager->getViewFov(), fov);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(manager->getViewMatrix().m[k], view.m[k]) << "frame " << frame << " element " << k;
    }
    EXPECT_TRUE(manager->pauseToggle());
    const float held = nis->getTime();
    Tick(5);
    EXPECT_EQ(nis->getTime(), held);
    EXPECT_FALSE(manager->pauseToggle());
    Tick();
    EXPECT_GT(nis->getTime(), held);
    manager->stop();
}

// newNIS chains into the next cinematic at the same origin with the saved settings kept, so that
// the game's settings come back at the end of the chain.
TEST_F(NISManagerTest, NewNISChainsWithTheSettingsKept)
{
    const char* description = "version 0x100\n"
                              "info fps=30 start=0 end=59\n"
                              "folw CamEye type=camera object=eye t=0,0,-500\n"
                              "cmra Cam eye=CamEye lens=35,24,0\n";
    QvTest::AliasFolder data(
        "data", nistest::WriteCinematic("nis_chain", "second", description, "at 0\nreached = 1\nat 1\nnisOut(0)\n").string());

    Adopt("first", {{0.5f, "newNIS('second')"}});
    ASSERT_NE(manager->play("first", vector3(5, 0, 0), matrix3::ident, false), 0u);
    EXPECT_FALSE(FogOfWarVis::Instance()->m_enabled);
    Tick(12);
    NIS* second = manager->getPlaying();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "second");
    EXPECT_EQ(second->getOrigin().x, 5.0f) << "played at the first one's origin";
    EXPECT_FALSE(FogOfWarVis::Instance()->m_enabled) << "still in movie mode";
    int frames = 0;
    while (manager->isAnyPlaying() && frames < 100) {
        Tick();
        ++frames;
    }
    EXPECT_FALSE(manager->isAnyPlaying());
    EXPECT_TRUE(FogOfWarVis::Instance()->m_enabled) << "the setting saved by the first entry comes back";
}

}  // namespace
