// The application object's Run inside the running application, on a copy of the demo data: the
// real start-up list brought up and down, main-loop passes scripted by a task that the front end's
// start hands in, and failures of real entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <SDL.h>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Platform/Timer.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/renderer.h"
#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraControl.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/PlaybackMenu.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxContext.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "tests/VRK3/InputProbe.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/TypedText.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/Controls.h"

namespace {

// One window message as the window's procedure hands it to core input.
void WindowMessage(uintptr_t message, uintptr_t w, intptr_t l)
{
    CoreInput* input = CoreInput::i();
    ASSERT_NE(input, nullptr);
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(message), reinterpret_cast<void*>(w),
                      reinterpret_cast<void*>(l)};
    input->DeviceProcCall(-1, "w32Msg", ids, values);
    input->Update(true);
}

// The cursor, drawn over each frame, moved off the window (as core input hears the window's mouse
// messages), so that the frames show the game alone.
void CursorOffTheWindow()
{
    const LPARAM point = LPARAM(uint32_t(uint16_t(int16_t(-50))) | (uint32_t(uint16_t(int16_t(-50))) << 16));
    WindowMessage(0x200, 0, point);
}

// The game window given the keyboard focus by the window system (the X server: a focus change
// without a window manager), and the pointer moved to (x, y) of it there; core input hears both as
// the game does, through the window's messages.
void FocusAndPointAtTheGameWindow(bool focus, int x, int y)
{
    HWND_Mac* window = HWND_Mac::FromHandle(WindowInterface::i()->getOSWindowHandle());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->window, nullptr);
    InputProbe::OnMain([&] {
        if (focus) {
            SDL_RaiseWindow(window->window);
            SDL_SetWindowInputFocus(window->window);
        }
        SDL_WarpMouseInWindow(window->window, x, y);
    });
}

// A key pressed (true) or let go, as the window's key messages bring it (virtual-key codes).
void KeyMessage(uintptr_t virtualKey, bool down) { WindowMessage(down ? 0x100 : 0x101, virtualKey, 0); }

}  // namespace

namespace {

// One step per main-loop pass; the steps run in the task dispatch, before the pass's update.
class ScriptTask : public Task {
public:
    int taskFunction(float) override
    {
        ++passes;
        if (next < steps.size())
            steps[next++]();
        return 0;
    }
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    int passes = 0;
};

ScriptTask* gScript = nullptr;

// The demo data's screen of every control ("DemoScreen"), loaded and shown over the front end's
// menus, with the yes/no dialog loaded for the question its script asks as it shows.
void ShowTheDemoScreen()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    ASSERT_TRUE(screens != nullptr && screens->IsCreated());
    if (screens->FindScreen("DemoScreen", false) == nullptr)
        screens->LoadScreen("data:ui\\newui\\DemoScreen.lua", "DemoScreen", "UIScreen", true);
    if (FilePath::FileExists("data:ui\\newui\\YesNoDialog.lua"))
        MenuSupport::LoadYesNoDialog();
    screens->Flush();
    screens->ActivateScreen("DemoScreen", UI::ST_Add);
    screens->Flush();
}

// Every frame counts as one simulation period whatever the clock says while one of these lives.
struct FixedFrames {
    FixedFrames() { taskSetFixedTimeElapsed(UniverseUpdatePeriod); }
    ~FixedFrames() { taskSetFixedTimeElapsed(0.0f); }
};

// The front end starts near the end of every start-up walk, after the task manager: the script
// task joins the scheduler there (a level or campaign mission started from the command line reads
// the screen maps instead of starting the front end).
void ScriptSink(const char* call, uint32_t id)
{
    AppTest::RecordCall(call, id);
    const std::string name = call;
    const bool levelStart =
        name == "SpaghettiFrontEnd::LoadScreenMaps" && (CmdLine::Exist("load") || CmdLine::Exist("startingLevel"));
    if (gScript != nullptr && ((name == "SpaghettiFrontEnd::StartupFrontend" && id == 0) || levelStart))
        gScript->startTask("script", 1.0f, TaskOncePerFrame);
}

class AppRunTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        StandIn::setSink(ScriptSink);
        gScript = &m_script;
        m_program = m_root.Path() + "/Program";
        QvTest::MakeFolders(m_program + "/bin");
        QvTest::MakeFolders(m_program + "/MacManifest");
        AppTest::CopyDemoData(m_program + "/data");
        char cwd[1024];
        m_previousCwd = getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : "/";
        ASSERT_EQ(chdir(m_program.c_str()), 0);
        CmdLine::Shutdown();
        // The frames are compared with reference pictures: the camera stays exactly where it was
        // put, without the drift and shake a player sees.
        CmdLine::Add("screenshotcam", "");
        // The front end's start-up movies would cover the screens these cases read and click for
        // their first seconds; the program's own run plays them (AppProgramTests).
        CmdLine::Add("noMovies", "");
        gPlatSpawn();
        MainImpl::s_shouldClose = false;
        gEnabledMultiplayerButton = false;
        AppObj::Instance()->Request(AppObj::Request_AppStart);
    }
    void TearDown() override
    {
        gScript = nullptr;
        gPlatDestroy();
        CmdLine::Shutdown();
        MainImpl::s_shouldClose = false;
        EXPECT_EQ(chdir(m_previousCwd.c_str()), 0);
        AppTest::Fixture::TearDown();
    }

    // Steps that end with a quit.
    void Script(std::vector<std::function<void()>> steps)
    {
        steps.push_back([] { AppObj::Instance()->Quit(); });
        m_script.steps = std::move(steps);
    }
    int CountOf(const std::string& call) const { return static_cast<int>(CallsOf(call).size()); }
    // The level's frames: `step` each frame until `done` answers true or the deadline passes, then
    // the application quits; the number of frames run.
    int RunFrames(int deadline, const std::function<void()>& step, const std::function<bool()>& done)
    {
        int frame = 0;
        Script(std::vector<std::function<void()>>(deadline, [&] {
            ++frame;
            step();
            if (done() || frame >= deadline)
                AppObj::Instance()->Quit();
        }));
        EXPECT_EQ(AppObj::Instance()->Run(), nullptr) << AllReports();
        gameRendererSetDims(1024, 768, true);
        return frame;
    }

    // The demo level from the command line in a 256 × 192 window (or one of the size given), with
    // the program's render settings as the installed program has them (scar quality 1, light
    // quality 1) when asked.
    void LoadTheDemoBattle(bool programSettings, int width = 256, int height = 192)
    {
        CmdLine::Add("load", "TwoFleets");
        gameRendererSetDims(width, height, false);
        if (programSettings)
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/bundle/Assets/MacManifest/dev_config.manifest",
                                       m_program + "/MacManifest/dev_config.manifest");
    }

    QvTest::TempDir m_root;
    std::string m_program;
    std::string m_previousCwd;
    ScriptTask m_script;
};

TEST_F(AppRunTest, TheDemoDataBringsEverythingUpAndDown)
{
    Script({[this] {
        EXPECT_EQ(AppInit::GetStartedCount(), 73);
        // Files and language.
        EXPECT_TRUE(FilePath::FileExists("locale:fontmap.lua"));
        EXPECT_EQ(AppObj::Instance()->GetLocale(), "English");
        EXPECT_EQ(Localizer::GetString(3006), L"Quit");
        // Key bindings from the demo file: Alt+F4 quits with Command+Q, Home moved to minus; the
        // ten hot-key groups' make (Ctrl+0-9) and recall (0-9) keys beside the first twelve, and
        // Shift (down and up), the taskbar's and the sensors legend's keys, and the build,
        // research and launch menus' keys, and the in-game menu's, quick save's and quick load's.
        const KeyBindingList& keys = AppObj::Instance()->GetKeyBindingList();
        EXPECT_EQ(keys.size(), 42u);
        ASSERT_NE(keys.findBindId(7), nullptr);
        EXPECT_EQ(std::vector<int>(keys.findBindId(7)->keys.begin(), keys.findBindId(7)->keys.end()),
                  (std::vector<int>{91, 81}));
        // The camera's tuning from data:ui/camera.lua.
        ASSERT_NE(CameraTuning::i(), nullptr);
        EXPECT_EQ(CameraTuning::i()->cameraDistanceMax, 60000.0f);
        // The game window.
        ASSERT_NE(WindowInterface::i()->getOSWindowHandle(), nullptr);
        EXPECT_GT(WindowInterface::i()->getWindowWidth(), 0);
        EXPECT_TRUE(Reported("Build name: Quorvane2"));
        EXPECT_TRUE(Reported("AppObj: start-up list up: 73 entries in "));
        // What the simulation tells the application, for its whole run.
        EXPECT_NE(SimHooks::session().deleteSession, nullptr);
        EXPECT_NE(SimHooks::session().lastMultiplayerRules, nullptr);
    }});
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr) << AllReports();
    EXPECT_EQ(SimHooks::session().deleteSession, nullptr) << "the application's hooks went with its list";
    EXPECT_EQ(m_script.next, 2u) << AllReports();
    EXPECT_EQ(AppInit::GetStartedCount(), 0);
    EXPECT_EQ(CameraTuning::i(), nullptr);
    EXPECT_TRUE(FilePath::GetSourceTable().empty());
    EXPECT_EQ(WindowInterface::i()->getOSWindowHandle(), nullptr);
    EXPECT_TRUE(Reported("AppObj: main loop running"));
    EXPECT_TRUE(Reported("AppObj: main loop ended; shutting the application down"));
}

TEST_F(AppRunTest, StatesChangeBetweenScriptedPassesAndARestartKeepsThem)
{
    AppObj& app = *AppObj::Instance();
    Script({
        [&] {
            EXPECT_EQ(app.GetState(), AppObj::State_None) << "the first pass's update starts the application";
            EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_AppStart);
        },
        [&] {
            EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
            app.Request(AppObj::Request_StartGame);  // no game set up: back to the front end
        },
        [&] {
            EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
            app.Request(AppObj::Request_StartGame);
            app.Request(AppObj::Request_ExitToFrontEnd);  // the last request of a pass wins
        },
        [&] {
            EXPECT_EQ(CountOf("SpaghettiFrontEnd::ShowLoadingScreen"), 1) << "one game start was tried";
            EXPECT_FALSE(GameObj::IsRunning());
            EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
            app.Request(AppObj::Request_Restart);
        },
        [&] {
            // The whole list went down and up again inside Run.
            EXPECT_EQ(CountOf("SpaghettiFrontEnd::ShutdownFrontend(0)"), 1);
            EXPECT_EQ(CountOf("SpaghettiFrontEnd::StartupFrontend(0)"), 2);
            EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd) << "the state keeps its last value";
            EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_None) << "no application start is pending";
        },
    });
    EXPECT_EQ(app.Run(), nullptr) << AllReports();
    EXPECT_EQ(m_script.next, 6u);
    EXPECT_EQ(CountOf("UI::NewMainMenu::EnableMultiplayerButton(1)"), 1) << "on the first pass only";
    EXPECT_EQ(CountOf("SpaghettiFrontEnd::ShutdownFrontend(0)"), 2);
    EXPECT_EQ(CountOf("SpaghettiFrontEnd::StartupFrontend(1)"), 2) << "after the failed start and at the exit";
}

TEST_F(AppRunTest, ACloseRequestQuitsAtThatPassAndEndsTheLoopAtTheNext)
{
    int closedAt = -1;
    m_script.steps = {
        [] {},
        [&] {
            closedAt = m_script.passes;
            SendMessageW(WindowInterface::i()->getOSWindowHandle(), WM_CLOSE, 0, 0);
        },
        [] {},
        [] { ADD_FAILURE() << "a pass after the quit"; },
    };
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr) << AllReports();
    // The flag set in one pass's dispatch is seen at the next pass's check, which posts the quit;
    // that pass still runs its tasks, and the pump of the one after it ends the loop.
    EXPECT_EQ(m_script.passes, closedAt + 1);
    EXPECT_EQ(AppInit::GetStartedCount(), 0);
}

TEST_F(AppRunTest, AFailingEntryShutsDownWhatStartedAndNamesItself)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& data)> spoil;
        const char* error;
        const char* report;
        bool fatal;
        bool windowOpened;
    };
    const Case cases[] = {
        {"no data folder", [](const std::string&) { CmdLine::Add("datapath", "/nowhere/data"); },
         "Error starting up Data path. ", "does not exist", false, false},
        {"a broken dictionary list",
         [](const std::string& data) { QvTest::WriteFile(data + "/Locale/LocaleDat.lua", "Dictionaries = {{name = \n"); },
         "Error starting up LocalizerData. ", "LocaleDat.lua", false, false},
        {"no font map", [](const std::string& data) { std::remove((data + "/Locale/English/fontmap.lua").c_str()); },
         "Error starting up LoadFont. ", "Could not load locale:fontmap.lua", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = m_program + "/data";
        std::filesystem::remove_all(data);
        AppTest::CopyDemoData(data);
        CmdLine::Shutdown();
        c.spoil(data);
        AppTest::Reports().clear();
        AppTest::Calls().clear();
        if (c.fatal)
            ExpectFatal();
        const char* error = AppObj::Instance()->Run();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(std::string(error), c.error);
        EXPECT_TRUE(Reported(c.report)) << AllReports();
        EXPECT_EQ(AppInit::GetStartedCount(), 0);
        EXPECT_EQ(SimHooks::session().deleteSession, nullptr) << "the application's hooks went with the list";
        EXPECT_TRUE(FilePath::GetSourceTable().empty());
        EXPECT_EQ(WindowInterface::i()->getOSWindowHandle(), nullptr);
        EXPECT_EQ(Reported("Changing from a"), c.windowOpened);
        EXPECT_EQ(CountOf("SpaghettiFrontEnd::StartupFrontend"), 0) << "nothing after the failing entry started";
        EXPECT_EQ(m_script.passes, 0) << "no main loop";
        EXPECT_TRUE(QvTest::Exists(data + "/Anchor.txt")) << "nothing is deleted";
    }
}

// What a frame shows of the radar dish of the first cruiser of the level: the joint's drawn
// transform relative to the joint it hangs on (its parent's turn taken out), the clock of the
// animation that turns it, and the frame's place between simulation ticks.
struct RadarReading {
    bool found = false;
    matrix4 local = matrix4::ident;
    float animationTime = 0.0f;
    uint32_t ticks = 0;
    float drawnTime = 0.0f;  // the animation's time the frame draws: its clock and the frame's share of a tick
};

RadarReading ReadRadarOfAWarden()
{
    RadarReading reading;
    if (universe == nullptr)
        return reading;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        if (ent->getStatic() == nullptr || ent->getStatic()->name != "WARDEN")  // type names are upper case
            continue;
        auto* ship = static_cast<EntWithMesh*>(ent);
        HierarchyDynamic* hierarchy = ship->getHierarchy();
        const HierarchyJoint* joint = hierarchy != nullptr && hierarchy->getSource() != nullptr
                                          ? hierarchy->getSource()->getJoint("Radar")
                                          : nullptr;
        const JointAnimStack* stack = joint != nullptr ? hierarchy->findStackByStatic(joint) : nullptr;
        const JointAnimStack* parent = joint != nullptr && joint->parent != nullptr ? hierarchy->findStackByStatic(joint->parent) : nullptr;
        const AnimatorMad* spin = ship->getMadState() != nullptr ? ship->getMadState()->findAnimatorReferenceByName("Spin") : nullptr;
        if (stack == nullptr || parent == nullptr || spin == nullptr)
            return reading;
        reading.found = true;
        matrix4 parentInverse;
        invertMatrix(parent->matrix, parentInverse);
        reading.local = stack->matrix * parentInverse;
        reading.animationTime = spin->getCurrentTime();
        reading.ticks = universe->m_frameCount;
        reading.drawnTime = spin->getCurrentTime() + Interpolator::m_deltaTime * Interpolator::m_simulationFraction;
        return reading;
    }
    return reading;
}

// The dish turns about its y axis by the animation's angle: its x axis is (cos a, 0, -sin a) in
// the parent's frame whichever sense the turn takes.
void ExpectDishTurnedTo(const RadarReading& reading, float angle, const char* when)
{
    constexpr float kTolerance = 1e-3f;
    const vector3 x = reading.local.GetRow(0), y = reading.local.GetRow(1);
    EXPECT_NEAR(x.x, std::cos(angle), kTolerance) << when;
    EXPECT_NEAR(std::fabs(x.z), std::fabs(std::sin(angle)), kTolerance) << when;
    EXPECT_NEAR(x.y, 0.0f, kTolerance) << when;
    EXPECT_NEAR(y.y, 1.0f, kTolerance) << when << ": the dish stays upright";
}

// Through the real option: the game window at 256 x 192 (windowed), with the installed program's
// render settings (shadows on), drawn through the whole world frame with the effect worker running
// (one iteration of it per frame drawn) and read back after 100 frames: the fog of war has first
// shown the local player what it sees at its eighth tick and the objects it sees have faded in
// (2 s); the ships' shadows lie on their decks. Every frame counts as one simulation period
// whatever the clock says, so the frame read back follows the same number of ticks however loaded
// the machine is.
TEST_F(AppRunTest, TheDemoLevelStartsFromTheCommandLineAndItsFirstFramesShowBothFleets)
{
    FixedFrames fixedFrames;
    CmdLine::Add("load", "TwoFleets");
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/bundle/Assets/MacManifest/dev_config.manifest",
                               m_program + "/MacManifest/dev_config.manifest",
                               std::filesystem::copy_options::overwrite_existing);
    // From behind the first fleet (the options move the level's opening view): its ships near at full
    // detail, the rocks, the far fleet at the lower level.
    CmdLine::Add("Camera_Eye", "-950,220,300");
    CmdLine::Add("Camera_Target", "0,0,0");
    gameRendererSetDims(256, 192, false);
    AppObj& app = *AppObj::Instance();
    std::vector<uint8_t> pixels;
    uint32_t ticksAtCapture = 0;
    std::vector<std::function<void()>> frames = {
        [] { CursorOffTheWindow(); },
        [&] {
            EXPECT_EQ(app.GetState(), AppObj::State_InGame) << "the start requested by the option ran";
            ASSERT_TRUE(GameObj::IsRunning());
            const GameSettings* settings = GameSettings::Instance();
            ASSERT_NE(settings, nullptr);
            ASSERT_EQ(settings->getMaxPlayers(), 2u);
            EXPECT_EQ(settings->getPlayerType(0), GameSettings::PST_Human);
            EXPECT_EQ(settings->getPlayerType(1), GameSettings::PST_Computer);
            EXPECT_EQ(settings->GetGPInfoFromPlayerID(1)->GetName(), u"CPU1");
            ASSERT_NE(universe, nullptr);
            // Three ships a side and the first side's batch of three fighters.
            EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Ship).size(), 9u);
            EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).size(), 3u);
        },
    };
    // The radar dish of a cruiser turns from the ship's making (its mesh animation, started by the
    // type's "Normal" state function), read at three frames.
    RadarReading radarEarly, radarLate, radarAtCapture;
    // The level's sky and fog, as its script set them.
    size_t skyStarLists = 0;
    bool skyHierarchy = false;
    vector4 fogColour, fogWindow;
    int fogType = -1;
    frames.insert(frames.end(), 98, [] {});
    frames[20] = [&] { radarEarly = ReadRadarOfAWarden(); };
    frames[40] = [&] { radarLate = ReadRadarOfAWarden(); };
    // The worker's iterations over the frames drawn in between.
    uint32_t workerAtStart = 0, workerAtCapture = 0;
    ShipPassStats shipPass;
    bool workerRunning = false;
    frames[2] = [&] {
        workerRunning = RenderSync_Running();
        workerAtStart = RenderSync_Iterations();
    };
    frames.push_back(
        [&] {
            workerAtCapture = RenderSync_Iterations();
            shipPass = renderShipsStats();
            ticksAtCapture = universe != nullptr ? universe->m_frameCount : 0;
            radarAtCapture = ReadRadarOfAWarden();
            if (Background* sky = gameRenderGetBackground()) {
                skyStarLists = sky->data().starLists.size();
                skyHierarchy = sky->data().animHierarchy != nullptr;
            }
            fogType = FogManager::i()->type();
            fogColour = FogManager::i()->fogColorValue();
            fogWindow = FogManager::i()->fogWindowValue();
            pixels.resize(256 * 192 * 4);
            GFX_displayGetPixels(displayRect{0, 0, 256, 192}, PIXEL_RGBA, pixels.data());
        });
    Script(std::move(frames));
    EXPECT_EQ(app.Run(), nullptr) << AllReports();
    gameRendererSetDims(1024, 768, true);
    EXPECT_EQ(m_script.next, 102u) << AllReports();
    EXPECT_EQ(CountOf("SpaghettiFrontEnd::StartupFrontend(0)"), 0) << "no front end";
    EXPECT_TRUE(Reported("AppObj: starting the level 'TwoFleets'")) << AllReports();
    ASSERT_EQ(pixels.size(), 256u * 192u * 4u);
    EXPECT_EQ(ticksAtCapture, 100u) << "one tick per frame since the level started";
    EXPECT_TRUE(workerRunning) << "the effect worker runs beside the game thread";
    EXPECT_EQ(workerAtCapture - workerAtStart, 98u) << "one worker iteration for each frame drawn in between";
    // The nine ships (the six of the fleets and the batch of three fighters) cast in the key light's
    // slot (the rocks do not), ships that overlap in the light's space sharing a tile of the atlas.
    EXPECT_EQ(shipPass.casters, 9);
    EXPECT_GE(shipPass.shadowTiles, 1);
    EXPECT_LE(shipPass.shadowTiles, 9);
    // The level's "loadBackground" and fog: point stars, the star group and the sun's disc; the
    // planet and the veil on their joints; a linear haze from 900 to 2600, on.
    EXPECT_EQ(skyStarLists, 3u);
    EXPECT_TRUE(skyHierarchy);
    EXPECT_EQ(fogType, FogLinear);
    EXPECT_EQ(fogWindow, vector4(900.0f, 0.0f, 2600.0f, 1.0f));
    EXPECT_NEAR(fogColour.w, 0.6f, 1e-6f) << "fog on: the colour's alpha reaches the shaders";
    // The animation keeps the simulation's time: its clock moves one update period a tick, and a
    // frame draws it that clock plus the frame's share of the tick to come. One turn takes 8 s.
    ASSERT_TRUE(radarEarly.found && radarLate.found && radarAtCapture.found)
        << "a cruiser's radar joint is in its drawn hierarchy, turned by its \"Spin\" animation";
    EXPECT_EQ(radarLate.ticks - radarEarly.ticks, 20u);
    constexpr float kRadiansPerSecond = 6.2831853f / 8.0f;
    ExpectDishTurnedTo(radarEarly, radarEarly.drawnTime * kRadiansPerSecond, "at frame 20");
    ExpectDishTurnedTo(radarLate, radarLate.drawnTime * kRadiansPerSecond, "at frame 40");
    ExpectDishTurnedTo(radarAtCapture, radarAtCapture.drawnTime * kRadiansPerSecond, "at the captured frame");
    // The ship was made as the level loaded, before its first tick: the animation has run one
    // period for every tick (at tick 100, 5 s: five eighths of a turn).
    for (const RadarReading* reading : {&radarEarly, &radarLate, &radarAtCapture})
        EXPECT_NEAR(reading->animationTime, reading->ticks * UniverseUpdatePeriod, 1e-4f) << "at tick " << reading->ticks;
    // The opening view: the near fleet at full detail, the far one at the lower level, the rocks
    // between them.
    EXPECT_EQ(QvTest::CompareWithReference(pixels, 256, 192,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/demo_level.png"),
              "");
}

// The interface's drawing over the running level: a selected squadron ordered to move shows its
// line to the destination, a band box is outlined, the letterbox bars are in and the screen is
// faded half way to black; the frame read back through the screenshot path's read-back against a
// reference image.
TEST_F(AppRunTest, TheInterfaceDrawsOrderLinesABandBoxLetterboxBarsAndAHalfFadeOverTheLevel)
{
    FixedFrames fixedFrames;
    LoadTheDemoBattle(true);
    CmdLine::Add("Camera_Eye", "-950,220,300");
    CmdLine::Add("Camera_Target", "0,0,0");
    std::vector<uint8_t> pixels;
    size_t lines = 0, bars = 0;
    int frame = 0, orderedAt = -1;
    const auto step = [&] {
        ++frame;
        MainUIImpl* ui = MainUIImpl::i();
        if (orderedAt < 0) {
            if (frame < 5 || g_pCameraCommand == nullptr || universe == nullptr || OrderFeedbackManager::i() == nullptr)
                return;
            const Player* local = universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
            Selection ships(1u << SF_Unwatched);
            for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship))
                if (ships.empty() && static_cast<Ship*>(ent)->getPlayerOwner() == local)
                    ships.push_back(ent);
            if (ships.empty())
                return;
            ui->m_selector.clearSelected();
            ui->m_selector.addToSelected(ships[0], true);
            OrderFeedbackManager::i()->recordLines = true;
            const vector3 at = ships[0]->getInterpolatedGeometricCenter();
            ui->issueMoveCommand(ui->m_selector.getSelected(), at + vector3(0.0f, 0.0f, 600.0f), at);
            orderedAt = frame;
        }
        // The game's start may reset the interface after the first frames: the bars and the fade
        // are asked for again every frame (the bars only while they are off).
        if (ui->m_letterboxState == MainUIImpl::LetterboxOff)
            ui->wideScreenIn(0.0f, 1.85f, false);
        ui->fadeColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        ui->fadeSet(0.5f);
        ui->m_padBandBoxSize = 1.0f / 0.9f;
        ui->m_bandBoxRect = PrimRectangle{0.55f, 0.3f, 0.3f, 0.35f};
        if (frame == orderedAt + 40) {
            lines = OrderFeedbackManager::i()->drawnLines.size();
            // The frame's overlay draws: the selected squadron's health bar among them.
            for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
                bars += !ATIHealthBars.empty() && d.graphic == ATIHealthBars.front() ? 1u : 0u;
            pixels.resize(256 * 192 * 4);
            GFX_displayGetPixels(displayRect{0, 0, 256, 192}, PIXEL_RGBA, pixels.data());
        }
    };
    RunFrames(300, step, [&] { return !pixels.empty(); });
    // The interface engine outlives the game: the next test starts without bars, fade or box.
    MainUIImpl::i()->reset();
    MainUIImpl::i()->m_padBandBoxSize = 0.0f;
    ASSERT_EQ(pixels.size(), 256u * 192u * 4u) << AllReports();
    EXPECT_GE(lines, 1u) << "the ordered squadron's line";
    EXPECT_GE(bars, 1u) << "the selected squadron's health bar";
    EXPECT_EQ(QvTest::CompareWithReference(pixels, 256, 192,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/interface_drawing.png",
                                           8, 255),
              "");
}

// The game's own screenshot path in the running level: the application's Lua function
// "screenshot" writes the frame on screen as the next numbered JPEG under "screen:" (within JPEG's
// tolerance of the frame read at that moment), and a request of the main loop (as the camera's
// turning series makes) is served at the end of its pass with the next number.
TEST_F(AppRunTest, TheRunningGameWritesItsScreenshotsAsJpegs)
{
    FixedFrames fixedFrames;
    // The scene alone: the demo's interface panels, sharp text and borders a few pixels wide at
    // this size, lie beyond what JPEG keeps of a frame (the frame test above shows them over the
    // scene). The demo screen is left out of the data, the in-game screens are taken down once up.
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    CmdLine::Add("load", "TwoFleets");
    gameRendererSetDims(256, 192, false);
    AppObj& app = *AppObj::Instance();
    std::vector<uint8_t> frame, shot, second;
    int width = 0, height = 0, secondWidth = 0, secondHeight = 0;
    // A file's bytes through the engine's own paths (the documents folder is a special folder).
    const auto shotBytes = [](const char* name) {
        FileStream file;
        std::string bytes;
        if (file.Open((std::string("screen:") + name).c_str(), SM_Read)) {
            bytes.resize(file.GetLen());
            bytes.resize(file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
        return bytes;
    };
    Script({
        [] { CursorOffTheWindow(); },
        [] {
            UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
            ASSERT_NE(screens, nullptr);
            EXPECT_TRUE(screens->IsActive("GameHUD")) << "the level's flagged in-game screen";
            EXPECT_TRUE(screens->IsActive("NewTaskbar")) << "the taskbar starts shown";
            // The taskbar and the resource and unit cap screens it shows go down with it.
            for (const char* name : {"GameHUD", "NewTaskbar", "ResourceMenu", "UnitsMenu"})
                screens->DeactivateScreen(name);
        },
        [&] {
            ASSERT_TRUE(GameObj::IsRunning());
            frame.resize(256 * 192 * 4);
            GFX_displayGetPixels(displayRect{0, 0, 256, 192}, PIXEL_RGBA, frame.data());
            EXPECT_TRUE(app.GetGlobalLuaState().RunString("screenshot()", false)) << AllReports();
            shot = QvTest::DecodeJpegBytes(shotBytes("ss00000.jpg"), width, height);
            g_bTakeScreenshot = true;
        },
        [&] {
            EXPECT_FALSE(g_bTakeScreenshot) << "served at the end of the last pass";
            second = QvTest::DecodeJpegBytes(shotBytes("ss00001.jpg"), secondWidth, secondHeight);
        },
    });
    EXPECT_EQ(app.Run(), nullptr) << AllReports();
    gameRendererSetDims(1024, 768, true);
    EXPECT_EQ(m_script.next, 5u) << AllReports();
    EXPECT_EQ(QvTest::CompareJpegWithFrame(shot, width, height, frame, 256, 192), "");
    EXPECT_EQ(secondWidth, 256);
    EXPECT_EQ(secondHeight, 192);
    EXPECT_FALSE(second.empty());
}

// The wall clock of a test that must not depend on the machine's speed: it stands still but for
// the frames the test steps (and a tick per reading, so that nothing waiting on it waits forever).
namespace {
std::atomic<uint64_t> gSteppedClock{1};
uint64_t SteppedClock() { return gSteppedClock.fetch_add(1) + 1; }
struct SteppedWallClock {
    // It goes on from the real counter, so that timers started before it never run backwards.
    SteppedWallClock()
    {
        gSteppedClock = Timer::getCurrentTime();
        Timer::setCounterSource(&SteppedClock);
    }
    ~SteppedWallClock() { Timer::setCounterSource(nullptr); }
    // One frame of the fixed frame time.
    static void Step()
    {
        gSteppedClock += static_cast<uint64_t>(static_cast<double>(UniverseUpdatePeriod) *
                                               static_cast<double>(Timer::counterFrequency()));
    }
};

// The game's own screenshot of the window as an uncompressed TGA under "screen:" (its bytes; empty
// when it was not written). Each capture is the next numbered file.
std::string CaptureUncompressedScreenshot()
{
    ScreenShot::setCompression(false);
    const unsigned number = NextNumberedFile("screen:ss*.tga", "ss");
    ScreenShot::Capture();
    char name[64];
    std::snprintf(name, sizeof(name), "screen:ss%05u.tga", number);
    std::string bytes;
    FileStream file;
    if (file.Open(name, SM_Read)) {
        bytes.resize(file.GetLen());
        bytes.resize(file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    return bytes;
}

// A 32-bit TGA's pixels (256 x 192 unless said): bottom row first, as the frame reads back; blue,
// green, red, alpha to red, green, blue, opaque.
std::vector<uint8_t> TgaPixels(const std::string& bytes, size_t width = 256, size_t height = 192)
{
    std::vector<uint8_t> pixels(width * height * 4u);
    if (bytes.size() < 18 + pixels.size())
        return {};
    for (size_t i = 0; i < width * height; ++i) {
        const auto* bgra = reinterpret_cast<const uint8_t*>(bytes.data()) + 18 + 4 * i;
        pixels[4 * i + 0] = bgra[2];
        pixels[4 * i + 1] = bgra[1];
        pixels[4 * i + 2] = bgra[0];
        pixels[4 * i + 3] = 255;
    }
    return pixels;
}

// What differs between the game's screenshot (its TGA bytes, of a 256 × 192 window or one of the
// size given) and the named reference of this folder: each channel within 8, at most 0.5 % of the
// pixels beyond; "" when they match.
std::string ScreenshotAgainstReference(const std::string& bytes, const char* reference, int width = 256, int height = 192)
{
    if (bytes.size() != 18u + size_t(width) * size_t(height) * 4u)
        return "not a 32-bit TGA of the window: " + std::to_string(bytes.size()) + " bytes";
    return QvTest::CompareWithReference(TgaPixels(bytes, size_t(width), size_t(height)), width, height,
                                        std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/" + reference, 8,
                                        255);
}
}  // namespace

// The demo mission's subtitle in the game's own screenshot: the mission script (as the command line
// names it) shows its location card, then fleet command's line with its speech; half a second into
// the line (its fade-in done) the screenshot is taken as a TGA under "screen:" and compared with the
// reference (each channel within 8, at most 0.5 % of the pixels beyond). The cards run on the
// script timers' wall clock: here it moves one frame time per frame, so the line comes up at the
// same game time (the scene and the countdown behind it the same) on a slow machine as on a fast one.
TEST_F(AppRunTest, TheDemoMissionsSubtitleShowsInTheScreenshot)
{
    FixedFrames fixedFrames;
    SteppedWallClock wallClock;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(true);
    CmdLine::Add("scriptFile", "data:LevelData/Multiplayer/Demo/DemoMission.lua");
    int shownFor = 0;
    bool captured = false;
    std::wstring line;
    std::string bytes;
    const auto dialogue = [] {
        Subtitle* subtitles = Subtitle::instance();
        Subtitle_Region* region = subtitles != nullptr ? subtitles->GetRegion(Subtitle::Region_Dialogue) : nullptr;
        return region != nullptr ? region->CardFirst() : nullptr;
    };
    // Fleet command's line, which follows the opening cinematic (whose own lines come first).
    const auto fleetCommand = [&] {
        const auto* card = dialogue();
        return card != nullptr && std::wstring(card->text).rfind(L"Fleet command", 0) == 0;
    };
    const int frames = RunFrames(
        900,
        [&] {
            SteppedWallClock::Step();
            if (captured || !fleetCommand())
                return;
            // Five frames of half a second in all after the line came up.
            if (++shownFor < 5)
                return;
            line = dialogue()->text;
            bytes = CaptureUncompressedScreenshot();
            captured = true;
        },
        [&] { return captured; });
    ScreenShot::setCompression(true);
    ASSERT_TRUE(captured) << "no subtitle within " << frames << " frames" << AllReports();
    EXPECT_EQ(line, L"Fleet command: hold the line until the collectors arrive.");
    ASSERT_EQ(bytes.size(), 18u + 256u * 192u * 4u) << "a 32-bit TGA of the window";
    const std::vector<uint8_t> pixels = TgaPixels(bytes);
    EXPECT_EQ(QvTest::CompareWithReference(pixels, 256, 192,
                                           std::string(QV_SOURCE_DIR) +
                                               "/tests/Source/Engine/App/references/demo_mission_subtitle.png",
                                           8, 255),
              "");
}

// The demo mission's opening cinematic in the game's own screenshot: the mission script plays it
// at the Warden in OnInit; four seconds into it (the bars in, the camera on its path beside the
// Warden, the captain's second line up) the screenshot is taken as a TGA and compared with the
// reference (each channel within 8, at most 0.5 % of the pixels beyond). The letterbox bars must
// cover the top and bottom rows. Then the cancel command skips the rest: the cinematic ends and the
// mission goes on to its location card.
TEST_F(AppRunTest, TheDemoMissionsCinematicShowsTheLetterboxInTheScreenshotAndTheCancelCommandSkipsIt)
{
    FixedFrames fixedFrames;
    SteppedWallClock wallClock;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(true);
    CmdLine::Add("scriptFile", "data:LevelData/Multiplayer/Demo/DemoMission.lua");
    bool captured = false, skipped = false, over = false;
    float capturedAt = 0.0f;
    std::string bytes;
    std::wstring line;
    const int frames = RunFrames(
        600,
        [&] {
            SteppedWallClock::Step();
            NISManager* manager = NISManager::i();
            NIS* playing = manager != nullptr ? manager->getPlaying() : nullptr;
            if (!captured) {
                if (playing == nullptr || playing->getTime() < 4.0f)
                    return;
                capturedAt = playing->getTime();
                Subtitle* subtitles = Subtitle::instance();
                Subtitle_Region* region = subtitles != nullptr ? subtitles->GetRegion(Subtitle::Region_Dialogue) : nullptr;
                const auto* card = region != nullptr ? region->CardFirst() : nullptr;
                line = card != nullptr ? card->text : L"";
                bytes = CaptureUncompressedScreenshot();
                captured = true;
            } else if (!skipped) {
                // The interface's cancel command, as the escape key gives it.
                MainUI::i()->uiCommand(0, 0, 0, 0);
                skipped = true;
            } else {
                over = manager != nullptr && !manager->isAnyPlaying();
            }
        },
        [&] { return over; });
    ScreenShot::setCompression(true);
    ASSERT_TRUE(captured) << "no cinematic past 4 s within " << frames << " frames" << AllReports();
    EXPECT_LT(capturedAt, 4.1f);
    // The captain's second line, up from 3 s for its speech's length (1.5 s).
    EXPECT_EQ(line, L"Warden: keep the line closed until they dock.");
    EXPECT_TRUE(over) << "the skipped cinematic did not end within " << frames << " frames" << AllReports();
    ASSERT_EQ(bytes.size(), 18u + 256u * 192u * 4u) << "a 32-bit TGA of the window";
    const std::vector<uint8_t> pixels = TgaPixels(bytes);
    // The bars: the first and last rows black.
    for (size_t row : {size_t{0}, size_t{191}}) {
        int lit = 0;
        for (size_t x = 0; x < 256; ++x) {
            const uint8_t* p = &pixels[4 * (row * 256 + x)];
            lit += (p[0] > 8 || p[1] > 8 || p[2] > 8) ? 1 : 0;
        }
        EXPECT_EQ(lit, 0) << "row " << row << " is not under a bar";
    }
    EXPECT_EQ(QvTest::CompareWithReference(pixels, 256, 192,
                                           std::string(QV_SOURCE_DIR) +
                                               "/tests/Source/Engine/App/references/demo_mission_cinematic.png",
                                           8, 255),
              "");
}

// The in-game screens of a level started from the command line: the screen map "GameScreens" is
// loaded and its flagged screen shown over the game; the front-end keys, pressed as the window's
// key messages bring them, reach the interface's root region beside the game's own keys (which
// bind P and Q there): Ctrl+T hides the screen's status panel (the frame read back shows the
// strip alone), Ctrl+T again shows it, Ctrl+X quits.
TEST_F(AppRunTest, TheLevelsInGameScreensShowAndTheFrontEndKeysToggleThePanelAndQuit)
{
    FixedFrames fixedFrames;
    // The in-game screen alone over the scene, drawn with the installed program's render settings.
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(true);
    AppObj& app = *AppObj::Instance();
    UI::InterfaceElement* panel = nullptr;
    bool activeAtStart = false, panelShownAtStart = false, panelShownAfterFirst = true, panelShownAfterSecond = false;
    int hiddenFlag = 0;
    std::vector<uint8_t> pixels;
    constexpr int kControl = 0x11, kT = 'T', kX = 'X';
    std::vector<std::function<void()>> steps = {
        [] { CursorOffTheWindow(); },
        [&] {
            UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
            ASSERT_NE(screens, nullptr);
            activeAtStart = screens->IsActive("GameHUD");
            UI::NewUIScreen* hud = screens->FindScreen("GameHUD", false);
            ASSERT_NE(hud, nullptr);
            panel = hud->FindNamedElement("m_hudPanel");
            ASSERT_NE(panel, nullptr);
            panelShownAtStart = panel->GetVisible();
            // The recall, events, objectives and playback screens are loaded with their classes,
            // closed until a button or key opens them.
            EXPECT_NE(dynamic_cast<UI::SpeechRecall*>(screens->FindScreen("SpeechRecall", false)), nullptr);
            EXPECT_NE(dynamic_cast<UI::EventsScreen*>(screens->FindScreen("EventsScreen", false)), nullptr);
            EXPECT_NE(dynamic_cast<UI::ObjectivesList*>(screens->FindScreen("ObjectivesList", false)), nullptr);
            EXPECT_NE(dynamic_cast<UI::PlaybackMenu*>(screens->FindScreen("PlaybackMenu", false)), nullptr);
            for (const char* closed : {"SpeechRecall", "EventsScreen", "ObjectivesList", "PlaybackMenu"})
                EXPECT_FALSE(screens->IsActive(closed)) << closed;
            KeyMessage(kControl, true);
            KeyMessage(kT, true);
        },
        [] {
            KeyMessage(kT, false);
            KeyMessage(kControl, false);
        },
        [&] {
            ASSERT_NE(panel, nullptr);
            panelShownAfterFirst = panel->GetVisible();
            app.GetGlobalLuaState().GetInt("hudPanelHidden", hiddenFlag, 0);
        },
    };
    // Frames with the panel hidden until what the local player sees has faded in (2 s), then the
    // frame read back.
    steps.insert(steps.end(), 60, [] {});
    steps.push_back([&] {
        pixels.resize(256 * 192 * 4);
        GFX_displayGetPixels(displayRect{0, 0, 256, 192}, PIXEL_RGBA, pixels.data());
        KeyMessage(kControl, true);
        KeyMessage(kT, true);
    });
    steps.push_back([] {
        KeyMessage(kT, false);
        KeyMessage(kControl, false);
    });
    steps.push_back([&] {
        ASSERT_NE(panel, nullptr);
        panelShownAfterSecond = panel->GetVisible();
        KeyMessage(kControl, true);
        KeyMessage(kX, true);
    });
    // Should the quitting key not quit, the run still ends a few passes on.
    steps.insert(steps.end(), 5, [] {});
    steps.push_back([] { AppObj::Instance()->Quit(); });
    const size_t quitKeyStep = 67;
    ASSERT_EQ(steps.size(), quitKeyStep + 6);
    m_script.steps = std::move(steps);
    EXPECT_EQ(app.Run(), nullptr) << AllReports();
    gameRendererSetDims(1024, 768, true);
    EXPECT_TRUE(activeAtStart) << "the flagged screen of \"GameScreens\" is active";
    EXPECT_TRUE(panelShownAtStart);
    EXPECT_FALSE(panelShownAfterFirst) << "Ctrl+T hid the panel" << AllReports();
    EXPECT_EQ(hiddenFlag, 1) << "the binding's Lua ran in the application's state";
    EXPECT_TRUE(panelShownAfterSecond) << "Ctrl+T again showed it";
    EXPECT_LE(m_script.next, quitKeyStep + 1) << "Ctrl+X quit at the pass after its key";
    ASSERT_EQ(pixels.size(), 256u * 192u * 4u);
    EXPECT_EQ(QvTest::CompareWithReference(pixels, 256, 192,
                                           std::string(QV_SOURCE_DIR) +
                                               "/tests/Source/Engine/App/references/ingame_screens_panel_hidden.png",
                                           8, 255),
              "");
}

// The in-game menu over the demo level in the game's own screenshot: thirty frames into the level
// the menu key's game event opens the menu, which pauses the skirmish; five frames after it shows,
// the screenshot is taken as a TGA under "screen:" and compared with the reference (each channel
// within 8, at most 0.5 % of the pixels beyond). The window is the front end's pictures' 480 × 360,
// the smallest the menus' texts fit in.
TEST_F(AppRunTest, TheInGameMenuOpensPausedOverTheDemoLevelInTheScreenshot)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(true, 480, 360);
    int running = 0, shownFor = 0;
    bool captured = false, paused = false;
    std::string bytes;
    const int frames = RunFrames(
        900,
        [&] {
            UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
            if (captured || universe == nullptr || MainScreen::MainRegion() == nullptr || screens == nullptr)
                return;
            if (!screens->IsActive("InGameMenu")) {
                if (++running == 1)
                    CursorOffTheWindow();
                if (running == 30)
                    MainScreen::MainRegionUserEvent(MainScreen::eMenu, 0, 0);
                return;
            }
            paused = universe->isPaused();
            if (++shownFor < 5)
                return;
            bytes = CaptureUncompressedScreenshot();
            captured = true;
        },
        [&] { return captured; });
    ScreenShot::setCompression(true);
    ASSERT_TRUE(captured) << "no in-game menu within " << frames << " frames" << AllReports();
    EXPECT_TRUE(paused) << "the menu pauses a skirmish";
    EXPECT_EQ(ScreenshotAgainstReference(bytes, "ingame_menu.png", 480, 360), "");
}

// The playback menu over a played-back recording of the demo level, in the game's own screenshot:
// the level started from the command line is recorded for forty frames and left; from the front
// end the recording is played back. The taskbar shows the playback menu; its bar runs from 0 to the
// recording's last frame and its player button names the player whose view is shown. At the last
// frame the playback is paused through the script library, which leaves only the "btnPause" button
// of play and pause; five frames later the screenshot is taken as a TGA under "screen:" and
// compared with the reference (each channel within 8, at most 0.5 % of the pixels beyond), in a
// 480 × 360 window as the in-game menu's.
TEST_F(AppRunTest, ThePlaybackMenuOfARecordingOfTheDemoIsFullAtItsLastFrameInTheScreenshot)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    CmdLine::Add("enablerecord", "");
    LoadTheDemoBattle(true, 480, 360);
    enum Phase { Recording, Leaving, PlayingBack, Paused, Done };
    Phase phase = Recording;
    int recorded = 0, pausedFor = 0, lastFrame = -1;
    int barMin = -1, barMax = -1, barProgress = -1, barAtStart = -1;
    float barFraction = 0.0f;
    bool menuShown = false, playShown = true, pauseShown = false, playShownRunning = false, pauseShownRunning = true;
    std::wstring playerText, viewedName;
    std::string bytes;
    const auto menuElement = [](const char* name) -> UI::InterfaceElement* {
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        UI::NewUIScreen* menu = screens != nullptr ? screens->FindScreen("PlaybackMenu", false) : nullptr;
        return menu != nullptr ? menu->FindNamedElement(name) : nullptr;
    };
    const int frames = RunFrames(
        3000,
        [&] {
            switch (phase) {
            case Recording:
                if (!GameObj::IsRunning() || universe == nullptr || MainScreen::MainRegion() == nullptr)
                    return;
                if (++recorded == 1)
                    CursorOffTheWindow();
                if (recorded == 40) {
                    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Record) << "the game is recorded";
                    GameObj::Instance()->requestExit();
                    phase = Leaving;
                }
                return;
            case Leaving:
                if (GameObj::IsRunning())
                    return;
                EXPECT_EQ(Recorder::i()->loadRecordedGame("temp\\recGame-0-temp.rec", false), Recorder::Status_Loaded)
                    << AllReports();
                lastFrame = Recorder::i()->getMaxFrame();
                phase = PlayingBack;
                return;
            case PlayingBack: {
                UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
                if (!GameObj::IsRunning() || universe == nullptr || screens == nullptr || !screens->IsActive("PlaybackMenu"))
                    return;
                auto* bar = dynamic_cast<UI::ProgressBar*>(menuElement("playbackProgress"));
                if (barAtStart < 0 && bar != nullptr)
                    barAtStart = bar->GetProgress();
                if (static_cast<int>(universe->m_frameCount) < lastFrame)
                    return;
                menuShown = true;
                playShownRunning = menuElement("btnPlay") != nullptr && menuElement("btnPlay")->GetVisible();
                pauseShownRunning = menuElement("btnPause") != nullptr && menuElement("btnPause")->GetVisible();
                EXPECT_TRUE(AppObj::Instance()->GetGlobalLuaState().RunString("RecorderPauseUniverse(1)", false))
                    << AllReports();
                phase = Paused;
                return;
            }
            case Paused: {
                if (++pausedFor < 5)
                    return;
                if (auto* bar = dynamic_cast<UI::ProgressBar*>(menuElement("playbackProgress"))) {
                    barMin = bar->m_min;
                    barMax = bar->m_max;
                    barProgress = bar->GetProgress();
                    barFraction = bar->Fraction();
                }
                if (auto* player = dynamic_cast<UI::TextButton*>(menuElement("btnPlayer")))
                    playerText = player->Text().GetText();
                if (universe != nullptr && universe->getCurrentPlayer() != nullptr)
                    viewedName = universe->getCurrentPlayer()->m_name;
                playShown = menuElement("btnPlay") != nullptr && menuElement("btnPlay")->GetVisible();
                pauseShown = menuElement("btnPause") != nullptr && menuElement("btnPause")->GetVisible();
                bytes = CaptureUncompressedScreenshot();
                phase = Done;
                return;
            }
            case Done:
                return;
            }
        },
        [&] { return phase == Done; });
    ScreenShot::setCompression(true);
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frames << " frames" << AllReports();
    EXPECT_GE(lastFrame, 40) << "the recording's last frame";
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(barAtStart, 0) << "the bar starts empty";
    EXPECT_EQ(barMin, 0);
    EXPECT_EQ(barMax, lastFrame);
    EXPECT_EQ(barProgress, lastFrame);
    EXPECT_FLOAT_EQ(barFraction, 1.0f) << "full at the last frame";
    EXPECT_FALSE(viewedName.empty());
    EXPECT_EQ(playerText, viewedName) << "the viewed player's name";
    EXPECT_TRUE(playShownRunning && !pauseShownRunning) << "while it plays only the pause key, btnPlay, shows";
    EXPECT_FALSE(playShown) << "paused";
    EXPECT_TRUE(pauseShown) << "paused: only btnPause";
    EXPECT_EQ(ScreenshotAgainstReference(bytes, "playback_menu.png", 480, 360), "");
}

// The demo campaign's first mission from the command line: its script locks the interface and
// shows the objectives list as it starts, so the menu key does nothing; two seconds of game time
// in, both are undone and the same key opens the in-game menu.
TEST_F(AppRunTest, TheDemoCampaignsFirstMissionLocksTheInterfaceUnderItsObjectivesForTwoSeconds)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    CmdLine::Add("startingLevel", "m01");
    CmdLine::Add("setCampaign", "demo");
    gameRendererSetDims(256, 192, false);
    enum Phase { Starting, Locked, Unlocked, Done };
    Phase phase = Starting;
    int lockedFrames = 0;
    bool objectivesAtStart = false, menuWhileLocked = true, objectivesAfter = true, menuAfter = false;
    float unlockedAt = -1.0f;
    const int frames = RunFrames(
        1200,
        [&] {
            UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
            if (!GameObj::IsRunning() || universe == nullptr || MainScreen::MainRegion() == nullptr || screens == nullptr)
                return;
            switch (phase) {
            case Starting:
                ASSERT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eMenu)) << "locked from the mission's start";
                objectivesAtStart = screens->IsActive("ObjectivesList");
                MainScreen::MainRegionUserEvent(MainScreen::eMenu, 0, 0);
                phase = Locked;
                return;
            case Locked:
                if (++lockedFrames == 1)
                    menuWhileLocked = screens->IsActive("InGameMenu");
                if (!MainScreen::IsGameEventEnabled(MainScreen::eMenu))
                    return;
                unlockedAt = universe->getTotalTime();
                objectivesAfter = screens->IsActive("ObjectivesList");
                MainScreen::MainRegionUserEvent(MainScreen::eMenu, 0, 0);
                phase = Unlocked;
                return;
            case Unlocked:
                menuAfter = screens->IsActive("InGameMenu");
                phase = Done;
                return;
            case Done:
                return;
            }
        },
        [&] { return phase == Done; });
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frames << " frames" << AllReports();
    EXPECT_TRUE(objectivesAtStart) << "the objectives list shown";
    EXPECT_FALSE(menuWhileLocked) << "the menu key does nothing while the interface is locked";
    EXPECT_GE(unlockedAt, 1.99f);
    EXPECT_LT(unlockedAt, 2.5f);
    EXPECT_FALSE(objectivesAfter) << "the objectives list closed again";
    EXPECT_TRUE(menuAfter) << "the menu key opens the menu once unlocked";
}

// The front end's demo screen with the game's cursor, under the X server (the game draws its cursor
// only while its window has the keyboard focus, which SDL's offscreen driver never gives): the
// window is given the focus and the pointer moved onto the screen's button by the X server; the
// cursor is drawn as the default skin's arrow over the screen; once it has rested (0.35 s: four fixed
// frames) the button's help tip shows in the skin's box below it. Two frames later the frame is
// read back and compared with the reference; no GL error is raised on the way. Every wait polls
// with a generous deadline.
class X11AppRunTest : public AppRunTest {};

TEST_F(X11AppRunTest, TheDemoScreenShowsTheGamesCursorWithTheButtonsTip)
{
    // The demo's counting question would cover the screen and hold the pointer's tip back: the
    // dialog has its own tests.
    std::remove((m_program + "/data/ui/newui/YesNoDialog.lua").c_str());
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    constexpr int kFrameDeadline = 300;
    gameRendererSetDims(kW, kH, false);
    std::optional<QvTest::GLErrorCheck> errors;
    std::vector<uint8_t> pixels;
    bool demoShown = false;
    std::wstring tip, buttonTip;
    int32_t cursorType = -2, skin = -2;
    bool hudShown = false;
    // The button lies at (76, 68) to (200, 104) of the screen's 800 x 600 reference: (46, 41) to
    // (120, 62) here; the pointer goes to (70, 50).
    enum Phase { Focusing, Pointing, Resting, Settling, Done };
    Phase phase = Focusing;
    int frame = 0, tipAt = 0, restingFrames = 0;
    vector2 restingAt(-1.0f, -1.0f);
    bool overTheInterface = false;
    int windowW = 0;
    const auto step = [&] {
        ++frame;
        switch (phase) {
        case Focusing:
            if (frame == 1) {
                ShowTheDemoScreen();
                errors.emplace();
                demoShown = UI::NewUIScreenManager::i() != nullptr && UI::NewUIScreenManager::i()->IsActive("DemoScreen");
                buttonTip = Localizer::GetString(1291);
            }
            // Asked again until it holds: the window may still be mapping.
            if (!WindowInterface::i()->isFocused() || CoreInput::i() == nullptr || !CoreInput::i()->CursorIsActive()) {
                FocusAndPointAtTheGameWindow(true, 70, 50);
                break;
            }
            phase = Pointing;
            [[fallthrough]];
        case Pointing:
            restingAt = Cursor::getFramePos();
            windowW = WindowInterface::i()->getWindowWidth();
            // The pointer's move is asked again until the interface's frame has it there.
            if (std::fabs(Cursor::getFramePos().x * kW - 70.0f) > 1.5f || std::fabs((1.0f - Cursor::getFramePos().y) * kH - 50.0f) > 1.5f) {
                WindowMessage(0x200, 0, LPARAM(70 | (50 << 16)));
                break;
            }
            phase = Resting;
            break;
        case Resting:
            ASSERT_NE(g_pCursor, nullptr);
            restingAt = Cursor::getFramePos();
            overTheInterface = UI::NewUIScreenManager::i()->MouseOverUI();
            if (g_pCursor->getInfoString().empty()) {
                // A move that came before the screen could take it is not seen again until the
                // pointer moves: nudge it on the spot now and then, as a hand on the mouse would.
                if (++restingFrames % 40 == 0)
                    WindowMessage(0x200, 0, LPARAM(70 | (50 << 16)));
                break;
            }
            tipAt = frame;
            phase = Settling;
            break;
        case Settling:
            if (frame < tipAt + 2)
                break;
            tip = g_pCursor->getInfoString();
            cursorType = g_pCursor->getType();
            skin = g_pCursor->getSkinActive();
            hudShown = Cursor::renderHUD;
            pixels.resize(size_t(kW) * kH * 4);
            GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, pixels.data());
            errors.reset();
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    errors.reset();
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames, the mouse at ("
                           << restingAt.x << ", " << restingAt.y << ") of a window " << windowW << " wide" << (overTheInterface ? " over the interface" : "")
                           << "\n" << AllReports();
    EXPECT_TRUE(demoShown) << "the demo screen over the front end";
    EXPECT_EQ(skin, 0) << "the profile's skin: the default one";
    EXPECT_EQ(cursorType, Cursor::Normal);
    EXPECT_EQ(buttonTip, L"Hold position");
    EXPECT_EQ(tip, buttonTip) << "the button's tip, after the mouse rested on it";
    EXPECT_TRUE(hudShown);
    ASSERT_EQ(pixels.size(), size_t(kW) * kH * 4);
    EXPECT_EQ(QvTest::CompareWithReference(pixels, kW, kH,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/demo_screen_cursor.png",
                                           8, 255),
              "");
}

// The front end's demo screen driven from Lua in the running application: the screen's own script
// asked its yes/no question through `UI_ShowDialog` as it showed; calls run in a frame open the
// orders menu under the panel (`UI_ShowElementContextMenu`), set the hull bar and read the
// drop-down's choice; the frame read back two frames on matches the reference, with no GL error on
// the way; then `UI_DialogAccept` answers the question: the script's accept command runs and the
// dialog closes. Every wait polls with a generous deadline.
TEST_F(AppRunTest, TheDemoScreenIsDrivenThroughTheInterfaceLibrary)
{
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    constexpr int kFrameDeadline = 300;
    gameRendererSetDims(kW, kH, false);
    LuaConfig& lua = AppObj::Instance()->GetGlobalLuaState();
    const auto number = [&lua](const char* expression) {
        int value = -1;
        if (lua.RunString((std::string("probe = ") + expression).c_str(), false))
            lua.GetInt("probe", value, -1);
        return value;
    };
    std::optional<QvTest::GLErrorCheck> errors;
    std::vector<uint8_t> pixels;
    std::string choice;
    int menuShown = -1, hullBar = -1, answer = -1, dialogAfterAnswer = -1;
    enum Phase { WaitingForTheQuestion, Drawing, Answering, Closing, Done };
    Phase phase = WaitingForTheQuestion;
    int frame = 0, drivenAt = 0;
    const auto step = [&] {
        ++frame;
        switch (phase) {
        case WaitingForTheQuestion:
            if (frame == 1) {
                CursorOffTheWindow();
                ShowTheDemoScreen();
            }
            if (number("UI_IsScreenActive('YesNoDialog')") != 1)
                break;
            errors.emplace();
            EXPECT_TRUE(lua.RunString("UI_ShowElementContextMenu('m_panel', 'DemoScreen')\n"
                                      "UI_SetProgressBarPercent('DemoScreen', 'm_barHull', 0.25)\n"
                                      "choice = UI_GetDropdownListBoxSelectedCustomDataString('DemoScreen', 'm_ddClass')\n",
                                      false))
                << AllReports();
            lua.GetString("choice", choice);
            drivenAt = frame;
            phase = Drawing;
            break;
        case Drawing:
            // Two frames on, the calls' effects are drawn.
            if (frame < drivenAt + 2)
                break;
            menuShown = number("UI_IsNamedElementVisible('DemoScreen', 'm_mnuOrders')");
            if (UI::NewUIScreen* demo = UI::NewUIScreenManager::i()->FindScreen("DemoScreen", false))
                if (auto* bar = dynamic_cast<UI::ProgressBar*>(demo->FindNamedElement("m_barHull")))
                    hullBar = bar->GetProgress();
            pixels.resize(size_t(kW) * kH * 4);
            GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, pixels.data());
            errors.reset();
            phase = Answering;
            break;
        case Answering:
            EXPECT_EQ(number("UI_DialogAccept()"), 1) << "the shown question is the top dialog";
            phase = Closing;
            break;
        case Closing:
            dialogAfterAnswer = number("UI_IsScreenActive('YesNoDialog')");
            if (dialogAfterAnswer != 0)
                break;
            answer = number("demoAnswer");
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    errors.reset();
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_EQ(choice, "frigate") << "the choice the screen's script made";
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(hullBar, 25);
    EXPECT_EQ(answer, 1) << "the accept command the script gave the question";
    ASSERT_EQ(pixels.size(), size_t(kW) * kH * 4);
    EXPECT_EQ(QvTest::CompareWithReference(pixels, kW, kH,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/demo_screen_driven.png",
                                           8, 255),
              "");
}

// The demo campaign in the front end: the mission select screen showing both missions of the demo
// campaign (the tutorial's way, every mission offered) with the first selected, then the loading
// screen of its first mission as the game start shows it, with the mission's two titles. Two
// frames after each change the frame read back matches its reference, with no GL error on the way.
TEST_F(AppRunTest, TheMissionSelectAndTheCampaignsLoadingScreenAreDrawn)
{
    QvTest::TempDir profiles;
    std::string folder = profiles.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    PlayerProfileMan::s_profilesFolder = folder;
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    constexpr int kFrameDeadline = 300;
    gameRendererSetDims(kW, kH, false);
    std::optional<QvTest::GLErrorCheck> errors;
    std::vector<uint8_t> missions, loading;
    std::vector<std::wstring> listed;
    enum Phase { WaitingForTheMenu, DrawingTheMissions, DrawingTheLoadingScreen, Done };
    Phase phase = WaitingForTheMenu;
    int frame = 0, changedAt = 0;
    const auto read = [&](std::vector<uint8_t>& pixels) {
        pixels.resize(size_t(kW) * kH * 4);
        GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, pixels.data());
    };
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        switch (phase) {
        case WaitingForTheMenu: {
            if (frame == 1)
                CursorOffTheWindow();
            auto* select = screens != nullptr ? dynamic_cast<UI::SPMissionSelect*>(screens->FindScreen("MissionSelect", false))
                                              : nullptr;
            if (select == nullptr || !screens->IsActive("NewProfile"))
                break;
            select->SetCampaign("demo", false);
            for (UI::ListBoxItem* item : select->List()->Items())
                listed.push_back(std::to_wstring(item->m_customData3));
            screens->ActivateScreen(select, UI::ST_Replace);
            errors.emplace();
            changedAt = frame;
            phase = DrawingTheMissions;
            break;
        }
        case DrawingTheMissions:
            if (frame < changedAt + 2)
                break;
            read(missions);
            Campaign::Instance()->setLevelIndex(1);
            Campaign::Instance()->PreLoad();
            AppObj::ShowGameLoadingScreen();
            changedAt = frame;
            phase = DrawingTheLoadingScreen;
            break;
        case DrawingTheLoadingScreen:
            if (frame < changedAt + 2)
                break;
            read(loading);
            errors.reset();
            LoadingScreenRenderer::HideScreen();
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    errors.reset();
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"0", L"1"})) << "both missions, numbered from 0";
    const std::string references = std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/";
    EXPECT_EQ(QvTest::CompareWithReference(missions, kW, kH, references + "frontend_mission_select.png", 8, 255), "");
    EXPECT_EQ(QvTest::CompareWithReference(loading, kW, kH, references + "frontend_campaign_loading_screen.png", 8, 255),
              "");
}

// The front end of a first run (a profiles folder with no profile in it): the backdrop and the
// main menu under the box that asks for the new profile's name, without its cancel button; then,
// shown from a frame as the game start shows it, the loading screen with the demo level's titles
// and its bar half full. Two frames after each change the game's own screenshot (an uncompressed
// TGA under "screen:", taken with no game running: the window as the screens draw it) matches its
// reference, each channel within 8 and at most 0.5 % of the pixels beyond, with no GL error on the
// way. Every wait polls with a generous deadline.
TEST_F(AppRunTest, TheFirstRunsMenuAndTheLoadingScreenAreDrawn)
{
    QvTest::TempDir profiles;
    std::string folder = profiles.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    PlayerProfileMan::s_profilesFolder = folder;
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    constexpr int kFrameDeadline = 300;
    gameRendererSetDims(kW, kH, false);
    std::optional<QvTest::GLErrorCheck> errors;
    bool cancelShown = true, mainMenuLoaded = false;
    enum Phase { WaitingForTheMenu, DrawingTheMenu, DrawingTheLoadingScreen, Done };
    Phase phase = WaitingForTheMenu;
    int frame = 0, changedAt = 0;
    std::string menuShot, loadingShot;
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        switch (phase) {
        case WaitingForTheMenu:
            if (frame == 1)
                CursorOffTheWindow();
            if (screens == nullptr || !screens->IsActive("NewProfile"))
                break;
            if (UI::InterfaceElement* cancel = screens->FindScreen("NewProfile", false)->FindNamedElement("m_btnCancel"))
                cancelShown = cancel->m_visible;
            mainMenuLoaded = screens->FindScreen("NewMainMenu", false) != nullptr;
            errors.emplace();
            changedAt = frame;
            phase = DrawingTheMenu;
            break;
        case DrawingTheMenu:
            if (frame < changedAt + 2)
                break;
            menuShot = CaptureUncompressedScreenshot();
            SpaghettiFrontEnd::ShowLoadingScreen("data:LevelData\\Multiplayer\\Demo\\TwoFleets.level", L"Two fleets",
                                                 L"Among the rocks");
            LoadingScreenRenderer::UpdateCallback(12, 24, L"Ships");
            changedAt = frame;
            phase = DrawingTheLoadingScreen;
            break;
        case DrawingTheLoadingScreen:
            if (frame < changedAt + 2)
                break;
            loadingShot = CaptureUncompressedScreenshot();
            errors.reset();
            LoadingScreenRenderer::HideScreen();
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    errors.reset();
    ScreenShot::setCompression(true);
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_FALSE(cancelShown) << "a first run cannot cancel the new profile";
    EXPECT_TRUE(mainMenuLoaded);
    const std::string references = std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/";
    const size_t tgaBytes = 18u + size_t(kW) * kH * 4u;
    ASSERT_EQ(menuShot.size(), tgaBytes) << "a 32-bit TGA of the window in the menus";
    ASSERT_EQ(loadingShot.size(), tgaBytes) << "a 32-bit TGA of the window while loading";
    EXPECT_EQ(QvTest::CompareWithReference(TgaPixels(menuShot, kW, kH), kW, kH, references + "frontend_first_run.png",
                                           8, 255),
              "");
    EXPECT_EQ(QvTest::CompareWithReference(TgaPixels(loadingShot, kW, kH), kW, kH,
                                           references + "frontend_loading_screen.png", 8, 255),
              "");
}

// The first skirmish a new player starts, as tools/demo.sh without arguments plays it (its committed
// input script: a new profile, "Player vs CPU", the setup's Start, the first level of the list):
// three seconds of game time into the level, the game's own screenshot (an uncompressed TGA under
// "screen:", the cursor moved off the window) shows the level's sky behind everything, the
// player's own fleet near enough that its hulls' light panels make blocks of pixels, and the
// taskbar's command pictures; it matches its reference, each channel within 8 and at most 0.5 % of
// the pixels beyond. Every wait polls with a generous deadline of frames.
TEST_F(AppRunTest, TheFrontEndsFirstSkirmishOpensOnTheSkyAndThePlayersFleet)
{
    QvTest::TempDir profiles;
    std::string folder = profiles.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    PlayerProfileMan::s_profilesFolder = folder;
    const std::string script = std::string(QV_SOURCE_DIR) + "/tools/demo_frontend.input";
    CmdLine::Add("inputScript", script.c_str());
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    // Menus drawn in software and a level loaded: generous.
    constexpr int kFrameDeadline = 3000;
    // Three seconds of game time at the fixed frame's period.
    const int kGameFrames = static_cast<int>(3.0f / UniverseUpdatePeriod + 0.5f);
    gameRendererSetDims(kW, kH, false);
    int frame = 0, startedAt = -1;
    std::string shot;
    // The command buttons of the in-game screens without a picture (a texture that loaded, or a
    // text button's text) or without a tip. On the taskbar and in the in-game menu that is every
    // button but those whose face the game fills (a ship's or a subsystem's icon and name; the
    // control groups need only their tip); in the production menus the buttons of their own
    // commands (their lists' rows and scroll arrows are the list controls').
    std::vector<std::string> bare;
    const std::vector<std::string> production = {"btnPrev", "btnNext", "btnPauseQueue", "btnExpandQueue", "btnCollapseQueue",
                                                 "btnExpandEmptyQueue", "btnCollapseEmptyQueue", "btnCancelBuildQueueItem",
                                                 "btnMoveBuildQueueItemToTop", "launchAllButton", "launchButton",
                                                 "btnOpenBuildMgr", "pauseButton", "cancelButton", "subsystemPauseButton",
                                                 "subsystemCancelButton", "btnOpenResearchMgr"};
    const std::function<void(const std::string&, bool, UI::InterfaceElement*)> walk =
        [&](const std::string& screen, bool every, UI::InterfaceElement* e) {
            for (UI::InterfaceElement* child : e->GetChildren())
                walk(screen, every, child);
            auto* button = dynamic_cast<UI::NewButton*>(e);
            if (button == nullptr)
                return;
            const std::string name = button->GetName();
            const auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
            if (every ? (starts("btnShip0") || starts("btnShip1") || starts("subsystem") || name == "unitname")
                      : std::find(production.begin(), production.end(), name) == production.end())
                return;
            auto* text = dynamic_cast<UI::TextButton*>(button);
            const bool picture =
                (text != nullptr && !text->Text().GetText().empty()) ||
                (button->m_backgroundGraphic != nullptr && button->m_backgroundGraphic->GetTexture() != nullptr);
            if ((!picture && !starts("btnControlGroup")) || button->GetHelpTip().empty())
                bare.push_back(screen + "/" + name);
        };
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        if (startedAt < 0) {
            if (universe != nullptr && screens != nullptr && screens->IsActive("NewTaskbar")) {
                startedAt = frame;
                CursorOffTheWindow();
                for (const char* name : {"NewTaskbar", "InGameMenu", "NewBuildMenu", "NewResearchMenu", "NewLaunchMenu",
                                         "BuildQueueMenu"}) {
                    UI::NewUIScreen* screen = screens->FindScreen(name, false);
                    const bool every = std::strcmp(name, "NewTaskbar") == 0 || std::strcmp(name, "InGameMenu") == 0;
                    if (screen == nullptr)
                        bare.push_back(std::string(name) + " (not loaded)");
                    else
                        walk(name, every, screen->Root());
                }
            }
            return;
        }
        if (shot.empty() && frame >= startedAt + kGameFrames)
            shot = CaptureUncompressedScreenshot();
    };
    RunFrames(kFrameDeadline, step, [&] { return !shot.empty(); });
    ScreenShot::setCompression(true);
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_GE(startedAt, 0) << "no skirmish after " << frame << " frames\n" << AllReports();
    ASSERT_EQ(shot.size(), 18u + size_t(kW) * kH * 4u) << "a 32-bit TGA of the window\n" << AllReports();
    EXPECT_EQ(bare, std::vector<std::string>{}) << "buttons without a picture or a tip";
    const std::string reports = AllReports();
    EXPECT_NE(reports.find("cpumatch"), std::string::npos) << "the first level of the list\n" << reports;
    EXPECT_EQ(reports.find("unable to load patch"), std::string::npos) << "every sound the game asks for\n" << reports;
    const std::vector<uint8_t> pixels = TgaPixels(shot, kW, kH);
    const auto at = [&](int x, int y) { return &pixels[(size_t(y) * kW + size_t(x)) * 4]; };
    // The sky: the upper half of the view (rows bottom first) is not a black field with specks.
    int sky = 0;
    for (int y = kH / 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = at(x, y);
            sky += std::max({p[0], p[1], p[2]}) >= 24 ? 1 : 0;
        }
    EXPECT_GT(sky, kW * (kH / 2) / 2) << "lit pixels of the sky in the upper half";
    // The fleet: the hulls' bright, nearly grey panels between the taskbar (the lower quarter) and
    // the middle of the view, which neither the sky, its stars nor the rocks give; from the old
    // opening view, thousands of metres off, a few dozen.
    int hull = 0;
    for (int y = kH / 4; y < kH * 3 / 4; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = at(x, y);
            const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
            hull += low >= 150 && high - low <= 16 ? 1 : 0;
        }
    EXPECT_GT(hull, kW * kH / 800) << "hull panels of the player's fleet";
    EXPECT_EQ(QvTest::CompareWithReference(pixels, kW, kH,
                                           std::string(QV_SOURCE_DIR) +
                                               "/tests/Source/Engine/App/references/frontend_first_skirmish.png",
                                           8, 255),
              "");
}

// The program's profiles folder becomes `profiles`, holding the profile "Ada" made before the run
// (so the front end opens on the main menu).
void MakeTheProfileAdaIn(const QvTest::TempDir& profiles)
{
    std::string folder = profiles.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    PlayerProfileMan::s_profilesFolder = folder;
    ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
    PlayerProfileMan::Shutdown();
}

// The game setup of a skirmish as "Player vs CPU" opens it from the main menu of a profile made
// before the run: the demo levels in the level list, one human and one computer slot, the start
// button enabled; two frames after it shows, the game's own screenshot (an uncompressed TGA under
// "screen:") matches its reference (each channel within 8, at most 0.5 % of the pixels beyond).
TEST_F(AppRunTest, TheSkirmishSetupIsDrawnWithTheDemoLevelsAndTwoSlots)
{
    QvTest::TempDir profiles;
    MakeTheProfileAdaIn(profiles);
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    gameRendererSetDims(kW, kH, false);
    std::optional<QvTest::GLErrorCheck> errors;
    std::string shot;
    std::vector<std::wstring> levels;
    int frame = 0, shownAt = -1;
    bool opened = false, startEnabled = false, captured = false;
    UI::SlotStatus slots[3] = {UI::SS_Closed, UI::SS_Closed, UI::SS_Closed};
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        if (frame == 1)
            CursorOffTheWindow();
        if (screens == nullptr)
            return;
        if (!opened && screens->IsActive("NewMainMenu")) {
            UI::NewMainMenu::OnPlayerVsCPUClicked(nullptr);
            opened = true;
            return;
        }
        auto* setup = dynamic_cast<UI::GameSetup*>(screens->FindScreen("GameSetup", false));
        if (!opened || setup == nullptr || !screens->IsActive("GameSetup"))
            return;
        if (shownAt < 0) {
            shownAt = frame;
            errors.emplace();
            return;
        }
        if (frame < shownAt + 2 || captured)
            return;
        for (UI::ListBoxItem* item : setup->LevelList()->ListBox()->Items())
            levels.push_back(item->m_customDataWString);
        for (int i = 0; i < 3; ++i)
            slots[i] = setup->Slot(i)->IsVisible() ? setup->Slot(i)->Type() : UI::SS_Closed;
        startEnabled = setup->StartEnabled();
        shot = CaptureUncompressedScreenshot();
        captured = true;
        errors.reset();
    };
    RunFrames(300, step, [&] { return captured; });
    errors.reset();
    ScreenShot::setCompression(true);
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_TRUE(captured) << "the setup never showed after " << frame << " frames\n" << AllReports();
    EXPECT_EQ(levels, (std::vector<std::wstring>{L"(2) Two computer fleets across the rock fields",
                                                 L"(2) Two fleets among the rocks"}));
    EXPECT_EQ(slots[0], UI::SS_Human);
    EXPECT_EQ(slots[1], UI::SS_Computer);
    EXPECT_EQ(slots[2], UI::SS_Closed) << "a two-player level shows two slots";
    EXPECT_TRUE(startEnabled) << "the human and the computer on teams 1 and 2";
    const std::string references = std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/";
    ASSERT_EQ(shot.size(), 18u + size_t(kW) * kH * 4u) << "a 32-bit TGA of the window";
    EXPECT_EQ(QvTest::CompareWithReference(TgaPixels(shot, kW, kH), kW, kH, references + "frontend_game_setup.png", 8,
                                           255),
              "");
}

// The options screen opened from the front end once a profile exists: over the backdrop with its
// video tab chosen, two frames after it came up, read back through the screenshot path's read-back
// (the game's screenshot files need a running game's camera) and compared with its reference (each
// channel within 8, at most 0.5 % of the pixels beyond). Every wait polls with a generous deadline.
TEST_F(AppRunTest, TheOptionsScreenIsDrawnAndReadBack)
{
    QvTest::TempDir profiles;
    std::string folder = profiles.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    PlayerProfileMan::s_profilesFolder = folder;
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    gameRendererSetDims(kW, kH, false);
    bool captured = false, shown = false;
    int shownAt = 0, frame = 0;
    std::vector<uint8_t> pixels;
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        if (screens == nullptr || captured)
            return;
        if (!shown) {
            if (frame == 1)
                CursorOffTheWindow();
            if (!screens->IsActive("NewProfile"))
                return;
            ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
            screens->DeactivateScreen("NewProfile");
            UI::NewUIScreen* options = screens->FindScreen("FEGameOptions", false);
            ASSERT_NE(options, nullptr) << "the front end's map loads the options screen";
            screens->ActivateScreen(options, UI::ST_Replace);
            shown = true;
            shownAt = frame;
            return;
        }
        if (frame < shownAt + 2)
            return;
        pixels.resize(size_t(kW) * kH * 4);
        GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, pixels.data());
        captured = true;
    };
    RunFrames(300, step, [&] { return captured; });
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_TRUE(captured) << "after " << frame << " frames\n" << AllReports();
    EXPECT_EQ(QvTest::CompareWithReference(pixels, kW, kH,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/options_screen.png",
                                           8, 255),
              "");
}

// The statistics screen as a game's end shows it after a skirmish, over a store of the test's own
// (three players, the second beaten at 1 min 40 s, a game of 1 h 2 min 5 s on "Rock fields"): the
// player slots with their names, emblems and colours, the first tab's values and the global labels.
// Two frames after it came up, the game's own screenshot (an uncompressed TGA under "screen:") matches
// its reference (each channel within 8, at most 0.5 % of the pixels beyond).
TEST_F(AppRunTest, TheStatisticsScreenIsDrawnAfterASkirmish)
{
    QvTest::TempDir profiles;
    MakeTheProfileAdaIn(profiles);
    FixedFrames fixedFrames;
    constexpr int kW = 480, kH = 360;
    gameRendererSetDims(kW, kH, false);
    std::optional<QvTest::GLErrorCheck> errors;
    bool captured = false, shown = false;
    int shownAt = 0, frame = 0;
    std::string shot;
    const auto player = [](int index, const wchar_t* name, float red, float blue) {
        StatLoggingInternal::PlayerStat p;
        p.playerIndex = index;
        p.name = name;
        p.teamId = index;
        p.teamColour = vector4{red, 0.4f, blue, 1.0f};
        p.stripeColour = vector4{blue, 0.8f, red, 1.0f};
        return p;
    };
    const auto step = [&] {
        ++frame;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        if (screens == nullptr || captured)
            return;
        if (!shown) {
            if (frame == 1)
                CursorOffTheWindow();
            if (!screens->IsActive("NewMainMenu") || StatLogging::Instance() == nullptr)
                return;
            auto store = std::make_unique<StatLoggingInternal>();
            store->GetStatGame().levelTitle = L"Rock fields";
            store->GetStatGame().totalDuration = 3725;
            store->GetStatGame().localPlayerIndex = 0;
            auto ada = player(0, L"Ada", 0.9f, 0.1f);
            ada.shipsBuilt = 12;
            ada.squadKills = 7;
            ada.squadLosses = 3;
            ada.enemyShipsCaptured = 1;
            auto bea = player(1, L"Bea", 0.1f, 0.9f);
            bea.shipsBuilt = 4;
            bea.squadLosses = 9;
            bea.timeKilled = 100;
            auto cyd = player(2, L"Cyd", 0.5f, 0.5f);
            cyd.shipsBuilt = 6;
            store->players() = {ada, bea, cyd};
            StatLogging::Instance()->m_internal = std::move(store);
            auto* stats = dynamic_cast<UI::Statistics*>(screens->FindScreen("Stats", false));
            ASSERT_NE(stats, nullptr) << "the front end's map loads the statistics screen";
            stats->SetNextScreen("NewMainMenu");
            stats->SetLastGameRubric(UI::Statistics::LGR_Skirmish);
            screens->ActivateScreen(stats, UI::ST_Replace);
            errors.emplace();
            shown = true;
            shownAt = frame;
            return;
        }
        if (frame < shownAt + 2)
            return;
        shot = CaptureUncompressedScreenshot();
        errors.reset();
        captured = true;
    };
    RunFrames(300, step, [&] { return captured; });
    errors.reset();
    ScreenShot::setCompression(true);
    if (StatLogging::Instance() != nullptr)
        StatLogging::Instance()->m_internal.reset();
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    ASSERT_TRUE(captured) << "after " << frame << " frames\n" << AllReports();
    ASSERT_EQ(shot.size(), 18u + size_t(kW) * kH * 4u) << "a 32-bit TGA of the window";
    EXPECT_EQ(QvTest::CompareWithReference(TgaPixels(shot, kW, kH), kW, kH,
                                           std::string(QV_SOURCE_DIR) +
                                               "/tests/Source/Engine/App/references/frontend_statistics.png",
                                           8, 255),
              "");
}

// The demo level's squadron of that name, null when it has none with a lead ship.
Squadron* DemoSquadron(const char* name)
{
    for (const auto& entry : universe != nullptr ? universe->getSquadronIDMap() : std::map<uint32_t, Squadron*>()) {
        if (entry.second->m_name == name && entry.second->getLeadShip() != nullptr)
            return entry.second;
    }
    return nullptr;
}

// Once the local player sees the demo's frigate "Kestrel1a" (an attack only goes for what its
// player sees: the fog of war first shows the player what its ships see a few ticks in), the first
// fleet is ordered to attack it; the frigate, or null while it is not seen yet.
Ship* OrderTheFirstFleetOntoTheFrigate()
{
    Squadron* target = GameObj::IsRunning() ? DemoSquadron("Kestrel1a") : nullptr;
    if (target == nullptr || target->getLeadShip()->getVisibility().getVisibility(0) == VisNone)
        return nullptr;
    SquadronList attackers;
    for (const char* name : {"Warden0", "Kestrel0a", "Kestrel0b"}) {
        Squadron* squadron = DemoSquadron(name);
        EXPECT_NE(squadron, nullptr) << name;
        if (squadron != nullptr)
            attackers.push_back(squadron);
    }
    Selection targets(SelectionFlagMask(2));
    targets.push_back(target->getLeadShip());
    GameObj::SendOrder(std::make_unique<AttackOrder>(0, attackers, targets, false));
    return target->getLeadShip();
}

// The scars a ship's visual holds, null when it has no visual with scars.
RenderModelScars* ScarsOf(Ent* ship)
{
    RenderModelVis* vis = ship != nullptr && ship->getEntVis() != nullptr ? ship->getEntVis()->asRenderModelVis() : nullptr;
    return vis != nullptr ? vis->getRenderModelScars() : nullptr;
}

// The demo fleets' guns burn marks into the hulls they hit, and a repair to full health takes off
// the marks older than 5 s. The first fleet is ordered to attack a frigate of the second once its
// player sees it; the frames run until a hit ship carries a scar (the deadline is generous), then
// on until the scar is 6 s old by the simulation's clock, and the ship is repaired to full health.
TEST_F(AppRunTest, HitShipsOfTheDemoLevelCarryBurnMarksUntilRepaired)
{
    FixedFrames fixedFrames;
    LoadTheDemoBattle(true);
    constexpr int kFrameDeadline = 1500;
    enum Phase { Starting, Attacking, Ageing, Done };
    Phase phase = Starting;
    Ent* scarred = nullptr;
    BattleScarManager::Handle firstScar;
    float bornAt = 0.0f;
    const auto step = [&] {
        switch (phase) {
        case Starting:
            if (OrderTheFirstFleetOntoTheFrigate() != nullptr)
                phase = Attacking;
            break;
        case Attacking:
            for (Ent* ship : universe->getAwakeEntsOfType(EntType::Ship)) {
                RenderModelScars* scars = ScarsOf(ship);
                if (scars == nullptr || scars->scarCount() == 0)
                    continue;
                for (const auto& joint : scars->getJointScars())
                    if (!joint.empty() && !BattleScarManager::isValid(firstScar))
                        firstScar = joint[0];
                ASSERT_TRUE(BattleScarManager::isValid(firstScar));
                scarred = ship;
                bornAt = BattleScarManager::instance()->objectGetBirthTime(firstScar);
                EXPECT_LT(ship->getCurrentHealth(), ship->getMaxHealth()) << "a hit did damage";
                phase = Ageing;
                break;
            }
            break;
        case Ageing: {
            ASSERT_NE(ScarsOf(scarred), nullptr);
            const float now = universe->getTotalTime();
            if (now < bornAt + 6.0f)
                break;
            EXPECT_TRUE(BattleScarManager::isValid(firstScar)) << "a scar stays until its ship is repaired";
            EXPECT_GT(scarred->getCurrentHealth(), 0.0f) << "the scarred ship lives";
            const size_t before = ScarsOf(scarred)->scarCount();
            scarred->increaseHealth(scarred->getMaxHealth(), false);
            EXPECT_EQ(scarred->getCurrentHealth(), scarred->getMaxHealth());
            EXPECT_FALSE(BattleScarManager::isValid(firstScar)) << "the repair took the 6 s old scar off";
            EXPECT_LT(ScarsOf(scarred)->scarCount(), before);
            phase = Done;
            break;
        }
        case Done:
            break;
        }
    };
    const int frame = RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    EXPECT_NE(scarred, nullptr) << "no hit ship carried a scar within " << kFrameDeadline << " frames\n" << AllReports();
    EXPECT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames";
}

// A key as core input hears the window's key messages (0x100 down, 0x101 up).
void SendKey(uint32_t message, int key)
{
    CoreInput* input = CoreInput::i();
    ASSERT_NE(input, nullptr);
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(message)),
                      reinterpret_cast<void*>(uintptr_t(key)), nullptr};
    input->DeviceProcCall(-1, "w32Msg", ids, values);
    input->Update(true);
}

// The demo's sensors key (M): the camera zooms out over the zoom time to the sensors view's
// distance, the sky dims to 40 %, and the key again zooms back and gives the sky its colour back.
TEST_F(AppRunTest, TheSensorsKeyZoomsOutDimsTheSkyAndZoomsBack)
{
    FixedFrames fixedFrames;
    CmdLine::Add("load", "TwoFleets");
    gameRendererSetDims(256, 192, false);
    constexpr int kFrameDeadline = 400;
    enum Phase { Starting, Opening, Closing, Done };
    Phase phase = Starting;
    float startDistance = 0.0f, openDistance = 0.0f, openDim = 0.0f, openSky = 0.0f;
    float closedDim = 0.0f, closedSky = 0.0f;
    int openedAt = 0, frame = 0;
    const auto sky = [] {
        const Background* background = gameRenderGetBackground();
        return background != nullptr ? background->data().colourMultiplier.x : -1.0f;
    };
    const auto step = [&] {
        ++frame;
        SensorsManager* view = MainUI::i()->getSensorsManager();
        switch (phase) {
        case Starting:
            if (frame < 5 || g_pCameraCommand == nullptr)
                break;
            startDistance = g_pCameraCommand->getCamera().getDistance();
            SendKey(0x100, 'M');
            SendKey(0x101, 'M');
            openedAt = frame;
            phase = Opening;
            break;
        case Opening:
            if (view->getState() != SensorsManager::Open)
                break;
            openDistance = g_pCameraCommand->getCamera().getDistance();
            openDim = MainUI::i()->getBackgroundDim();
            openSky = sky();
            EXPECT_TRUE(SensorsManager::isEnabled());
            SendKey(0x100, 'M');
            SendKey(0x101, 'M');
            phase = Closing;
            break;
        case Closing:
            if (view->getState() != SensorsManager::Closed)
                break;
            closedDim = MainUI::i()->getBackgroundDim();
            closedSky = sky();
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_NE(startDistance, 0.0f);
    EXPECT_NEAR(openDistance, smTuning().zoomOutDistance, 1.0f) << "from " << startDistance;
    EXPECT_GE(frame - openedAt, 2) << "the zoom takes its time";
    EXPECT_NEAR(openDim, 0.4f, 1e-5f);
    EXPECT_NEAR(openSky, 0.4f, 1e-5f) << "the dimming reaches the sky";
    EXPECT_NEAR(closedDim, 1.0f, 1e-5f);
    EXPECT_NEAR(closedSky, 1.0f, 1e-5f);
}

// The player's keys through the game's region to the interface: Ctrl+A selects the local
// player's visible ships, F turns the camera onto them, Ctrl+1 makes hot-key group 1 of them and 1
// brings the group back as the selection.
TEST_F(AppRunTest, TheSelectionKeysSelectFocusAndMakeAndRecallAGroup)
{
    FixedFrames fixedFrames;
    CmdLine::Add("load", "TwoFleets");
    gameRendererSetDims(256, 192, false);
    constexpr int kFrameDeadline = 400;
    constexpr int kControl = 0x11;
    enum Phase { Starting, Selecting, Focusing, Grouping, Recalling, Done };
    Phase phase = Starting;
    int frame = 0;
    size_t selected = 0;
    uint32_t focusKeys = 0;
    bool othersSelected = false;
    // The keys go down in one frame and up in the next: the region reads which modifiers are held
    // when it takes the trigger key.
    std::vector<int> held;
    const auto chord = [&held](std::initializer_list<int> keys) {
        for (int key : keys)
            SendKey(0x100, key);
        held.assign(std::rbegin(keys), std::rend(keys));
    };
    const auto step = [&] {
        ++frame;
        for (int key : held)
            SendKey(0x101, key);
        held.clear();
        Selector& selector = MainUI::i()->selector();
        switch (phase) {
        case Starting:
            if (frame < 5 || g_pCameraCommand == nullptr || universe == nullptr)
                break;
            chord({kControl, 'A'});
            phase = Selecting;
            break;
        case Selecting: {
            const Selection& chosen = selector.getSelected();
            if (chosen.empty())
                break;
            selected = chosen.size();
            const Player* local = universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
            for (uint32_t i = 0; i < chosen.size(); ++i)
                othersSelected = othersSelected || chosen[i]->getEntType() != EntType::Ship ||
                                 static_cast<const Ship*>(chosen[i])->getPlayerOwner() != local;
            focusKeys = MainUIImpl::i()->m_middlePresses;
            chord({'F'});
            phase = Focusing;
            break;
        }
        case Focusing:
            // The focus key reached the interface, and the camera looks at the selection.
            if (MainUIImpl::i()->m_middlePresses == focusKeys || !g_pCameraCommand->isFocussed(selector.getSelected()))
                break;
            chord({kControl, '1'});
            phase = Grouping;
            break;
        case Grouping:
            if (selector.getHotKeyGroup(1)->empty())
                break;
            EXPECT_TRUE(selector.getHotKeyGroup(1)->equalContents(selector.getSelected()));
            MainUI::i()->clearSelected();
            chord({'1'});
            phase = Recalling;
            break;
        case Recalling:
            if (selector.getSelected().empty())
                break;
            EXPECT_TRUE(selector.getSelected().equalContents(*selector.getHotKeyGroup(1)));
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_GT(selected, 1u) << "the fleet";
    EXPECT_FALSE(othersSelected) << "only the local player's ships";
}

// ---- The mouse over the running level ------------------------------------------------------------

// One order as it left the interface for the game.
struct SentOrder {
    OrderType type = OrderType::NoOrder;
    uint32_t player = 0;
    std::vector<uint32_t> squadrons;
    std::vector<uint32_t> targets;  // the targets' ids
    vector3 destination{0.0f, 0.0f, 0.0f};
};

std::vector<SentOrder>* gSentOrders = nullptr;
void (*gGameSendsOrder)(std::unique_ptr<Order>, bool) = nullptr;

// The session's send hook in between: the order is noted, then goes on to the game as before.
void NoteAndSendOrder(std::unique_ptr<Order> order, bool fromRecording)
{
    if (gSentOrders != nullptr) {
        SentOrder sent;
        sent.type = order->getType();
        sent.player = order->getPlayer();
        if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get()))
            for (size_t i = 0; i < list->squadrons.size(); ++i)
                sent.squadrons.push_back(list->squadrons[i]->m_id);
        if (const auto* many = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
            for (Ent* ent : many->targets)
                sent.targets.push_back(ent->getEntID().getID());
        if (const auto* one = dynamic_cast<const SquadronList2EntBase*>(order.get()))
            sent.targets.push_back(one->target.getID());
        if (const auto* move = dynamic_cast<const MoveOrder*>(order.get()))
            sent.destination = move->destination;
        gSentOrders->push_back(sent);
    }
    if (gGameSendsOrder != nullptr)
        gGameSendsOrder(std::move(order), fromRecording);
}

// The window's mouse messages (a move, the left and right buttons down and up) at a point of the
// screen given as the screen targets have it (normalised, y up); the message carries the client
// pixel, down from the top.
constexpr uintptr_t kMouseMove = 0x200, kLeftDown = 0x201, kLeftUp = 0x202, kRightDown = 0x204, kRightUp = 0x205;
constexpr uintptr_t kLeftHeld = 0x1;

void MouseMessage(uintptr_t message, const vector3& at, uintptr_t buttons = 0)
{
    WindowInterface* window = WindowInterface::i();
    ASSERT_NE(window, nullptr);
    const int x = static_cast<int>(std::lround(at.x * static_cast<float>(window->getWidth())));
    const int y = static_cast<int>(std::lround((1.0f - at.y) * static_cast<float>(window->getHeight())));
    WindowMessage(message, buttons, LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)));
}

// Where the object is on the screen (normalised, y up), as the picker found it this frame: the
// centre of its screen target.
vector3 OnScreen(const Ent* ent)
{
    const SelTarg* target = ent->getSelTarg(0);
    return target != nullptr ? vector3(target->m_screenCentre.x, target->m_screenCentre.y, 0.0f) : vector3(-1.0f, -1.0f, 0.0f);
}

bool Selects(const Selection& selection, const std::vector<Ship*>& ships)
{
    if (selection.size() != ships.size())
        return false;
    for (const Ship* ship : ships)
        if (!selection.has(ship))
            return false;
    return true;
}

// The player's mouse through the window's messages, core input and the region tree to the
// interface over the demo level (the demo screen left out and the status panel hidden, so that no
// panel lies over the ships; under the X server, which gives the window the keyboard focus the
// interface needs before it heeds the pointer): a click on a fighter selects its batch's strike
// group, a second its own squadron; a drag round the fighters band-boxes them; a right click on
// space raises the move disc, moving the mouse moves its destination and readout, and a second
// right click sends the move, which the fighters fly; a right click on an enemy frigate attacks
// it; over the cruiser the cursor shows the dock, and a right click docks the fighters with it.
// Each order is checked as it left the interface (kind, player, squadrons, target) and in the
// squadrons it reached. Every wait polls with a generous deadline.
TEST_F(X11AppRunTest, TheMouseSelectsBandBoxesMovesAttacksAndDocksInTheDemoLevel)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(false);
    // Frames run on a fixed clock, as fast as the machine goes, while the window messages come
    // through the X server, which a loaded machine may serve late: a deadline of many frames.
    constexpr int kFrameDeadline = 20000;
    enum Phase {
        Starting, OverFighter, FirstPress, FirstRelease, FirstClick, SecondPress, SecondRelease, SecondClick,
        BoxCorner, BoxPress, BoxDrag, BoxRelease, BoxDone, OverSpace, DiscPress, DiscRelease, DiscRaised,
        DiscMoved, SendPress, SendRelease, MoveSent, Arriving, OverEnemy, AttackPress, AttackRelease,
        AttackSent, OverCruiser, DockPress, DockRelease, DockSent, Done
    };
    Phase phase = Starting;
    int frame = 0;
    std::vector<SentOrder> sent;
    std::vector<Ship*> fighters;
    std::vector<uint32_t> fighterSquadrons;
    Ship* cruiser = nullptr;
    Ship* enemy = nullptr;
    // The ids the orders name, kept while the ships live: the attacked frigate may be gone when
    // the orders are read.
    uint32_t enemyId = 0, cruiserId = 0;
    uint32_t localPlayer = 0;
    vector3 boxLow, boxHigh, space, destination, discDestination;
    std::string firstReadout, movedReadout;
    bool firstClickTookTheGroup = false, secondClickTookOne = false, boxTookTheBatch = false;
    bool discRaised = false, discDown = false;
    int32_t cursorOverCruiser = -1;
    size_t ordersBefore = 0;
    bool cameraPlaced = false;
    int dragSteps = 0;
    int placedAt = 0;
    // The local player's last order since the count was taken, if any.
    const auto lastOrder = [&]() -> const SentOrder* {
        for (size_t i = sent.size(); i > ordersBefore; --i)
            if (sent[i - 1].player == localPlayer)
                return &sent[i - 1];
        return nullptr;
    };
    const auto step = [&] {
        ++frame;
        // The interface engine is made with the game (after the data folders are known).
        MainUIImpl& ui = *MainUIImpl::i();
        switch (phase) {
        case Starting: {
            if (frame == 1)
                CursorOffTheWindow();
            if (universe == nullptr || g_pCameraCommand == nullptr || g_pViewer == nullptr)
                break;
            // From above and behind the first fleet: the fighters, their cruiser and the far fleet
            // in view; the frames after it let the camera settle and the picker find the ships.
            if (!cameraPlaced) {
                g_pCameraCommand->focusOnPointGivenEye(vector3(-150.0f, 0.0f, 0.0f), vector3(-150.0f, 1100.0f, 1300.0f),
                                                       false, true);
                cameraPlaced = true;
                placedAt = frame;
            }
            // Asked again until it holds: the window may still be mapping.
            if (!WindowInterface::i()->isFocused() || CoreInput::i() == nullptr || !CoreInput::i()->CursorIsActive()) {
                FocusAndPointAtTheGameWindow(true, WindowInterface::i()->getWidth() / 2, WindowInterface::i()->getHeight() / 2);
                break;
            }
            if (frame < placedAt + 5)
                break;
            localPlayer = static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex());
            for (const auto& entry : universe->getSquadronIDMap()) {
                Squadron* squadron = entry.second;
                Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
                if (ship == nullptr)
                    continue;
                if (squadron->m_name == "Dart0") {
                    fighters.push_back(ship);
                    fighterSquadrons.push_back(squadron->m_id);
                } else if (squadron->m_name == "Warden0") {
                    cruiser = ship;
                } else if (squadron->m_name == "Kestrel1a") {
                    enemy = ship;
                }
            }
            ASSERT_EQ(fighters.size(), 3u) << "the level's batch of fighters";
            ASSERT_NE(cruiser, nullptr);
            ASSERT_NE(enemy, nullptr);
            enemyId = enemy->getEntID().getID();
            cruiserId = cruiser->getEntID().getID();
            ASSERT_NE(fighters[0]->getSquadron()->m_strikeGroup, nullptr) << "the batch flies as a strike group";
            gSentOrders = &sent;
            if (SimHooks::session().sendOrder != NoteAndSendOrder) {
                gGameSendsOrder = SimHooks::session().sendOrder;
                SimHooks::session().sendOrder = NoteAndSendOrder;
            }
            UI::NewUIScreen* hud = UI::NewUIScreenManager::i()->FindScreen("GameHUD", false);
            ASSERT_NE(hud, nullptr);
            UI::InterfaceElement* panel = hud->FindNamedElement("m_hudPanel");
            ASSERT_NE(panel, nullptr);
            panel->SetVisible(false);
            ui.m_selector.clearSelected();
            phase = OverFighter;
            break;
        }
        // A click on a fighter: its strike group, the whole batch.
        case OverFighter:
            MouseMessage(kMouseMove, OnScreen(fighters[0]));
            if (ui.m_selector.getMouseOver().has(fighters[0]))
                phase = FirstPress;
            break;
        case FirstPress:
            MouseMessage(kLeftDown, OnScreen(fighters[0]), kLeftHeld);
            phase = FirstRelease;
            break;
        case FirstRelease:
            MouseMessage(kLeftUp, OnScreen(fighters[0]));
            phase = FirstClick;
            break;
        case FirstClick:
            if (ui.m_selector.getSelected().empty())
                break;
            firstClickTookTheGroup = Selects(ui.m_selector.getSelected(), fighters);
            phase = SecondPress;
            break;
        // A second click on it: its own squadron alone.
        case SecondPress:
            MouseMessage(kLeftDown, OnScreen(fighters[0]), kLeftHeld);
            phase = SecondRelease;
            break;
        case SecondRelease:
            MouseMessage(kLeftUp, OnScreen(fighters[0]));
            phase = SecondClick;
            break;
        case SecondClick:
            if (ui.m_selector.getSelected().size() != 1)
                break;
            secondClickTookOne = Selects(ui.m_selector.getSelected(), {fighters[0]});
            phase = BoxCorner;
            break;
        // A drag round the three fighters, well past the drag threshold.
        case BoxCorner: {
            boxLow = boxHigh = OnScreen(fighters[0]);
            for (const Ship* ship : fighters) {
                const vector3 at = OnScreen(ship);
                boxLow = vector3(std::min(boxLow.x, at.x), std::min(boxLow.y, at.y), 0.0f);
                boxHigh = vector3(std::max(boxHigh.x, at.x), std::max(boxHigh.y, at.y), 0.0f);
            }
            boxLow = boxLow - vector3(0.03f, 0.03f, 0.0f);
            boxHigh = boxHigh + vector3(0.03f, 0.03f, 0.0f);
            MouseMessage(kMouseMove, boxLow);
            phase = BoxPress;
            break;
        }
        case BoxPress:
            MouseMessage(kLeftDown, boxLow, kLeftHeld);
            phase = BoxDrag;
            break;
        // The drag in steps, a frame each, held at the far corner for a few frames.
        case BoxDrag: {
            const float t = std::min(1.0f, static_cast<float>(++dragSteps) / 4.0f);
            MouseMessage(kMouseMove, boxLow + (boxHigh - boxLow) * t, kLeftHeld);
            if (dragSteps >= 6)
                phase = BoxRelease;
            break;
        }
        case BoxRelease:
            MouseMessage(kLeftUp, boxHigh);
            phase = BoxDone;
            break;
        case BoxDone:
            if (ui.m_selector.getSelected().size() < 2)
                break;
            boxTookTheBatch = Selects(ui.m_selector.getSelected(), fighters);
            // Space below the fighters on the screen, nearer the eye: nothing there.
            space = OnScreen(fighters[0]) - vector3(0.0f, 0.12f, 0.0f);
            phase = OverSpace;
            break;
        // A right click on space raises the disc.
        case OverSpace:
            MouseMessage(kMouseMove, space);
            if (ui.m_selector.getMouseOver().empty() && ui.getCommandMode() == MUI_CM_Move)
                phase = DiscPress;
            break;
        case DiscPress:
            MouseMessage(kRightDown, space, 0x2);
            phase = DiscRelease;
            break;
        case DiscRelease:
            MouseMessage(kRightUp, space);
            phase = DiscRaised;
            break;
        case DiscRaised:
            if (!ui.m_movepad.isOn())
                break;
            discRaised = true;
            discDestination = ui.m_movepad.getMoveTo();
            firstReadout = ui.m_movepad.readoutText();
            space = space + vector3(0.05f, -0.04f, 0.0f);
            phase = DiscMoved;
            break;
        // The mouse moves the destination and its readout; a second right click sends the move.
        case DiscMoved:
            MouseMessage(kMouseMove, space);
            if ((ui.m_movepad.getMoveTo() - discDestination).length() < 1.0f || ui.m_movepad.invalidDestination())
                break;
            movedReadout = ui.m_movepad.readoutText();
            destination = ui.m_movepad.getMoveTo();
            phase = SendPress;
            break;
        case SendPress:
            ordersBefore = sent.size();
            MouseMessage(kRightDown, space, 0x2);
            phase = SendRelease;
            break;
        case SendRelease:
            MouseMessage(kRightUp, space);
            phase = MoveSent;
            break;
        case MoveSent:
            if (lastOrder() == nullptr)
                break;
            discDown = !ui.m_movepad.isOn();
            phase = Arriving;
            break;
        case Arriving: {
            bool arrived = true;
            for (const Ship* ship : fighters)
                arrived = arrived && (ship->getPosition() - destination).length() < 250.0f;
            if (arrived)
                phase = OverEnemy;
            break;
        }
        // A right click on an enemy frigate attacks it.
        case OverEnemy:
            MouseMessage(kMouseMove, OnScreen(enemy));
            if (ui.m_selector.getMouseOver().has(enemy) && ui.getCommandMode() == MUI_CM_Attack)
                phase = AttackPress;
            break;
        case AttackPress:
            ordersBefore = sent.size();
            MouseMessage(kRightDown, OnScreen(enemy), 0x2);
            phase = AttackRelease;
            break;
        case AttackRelease:
            MouseMessage(kRightUp, OnScreen(enemy));
            phase = AttackSent;
            break;
        case AttackSent:
            if (lastOrder() != nullptr)
                phase = OverCruiser;
            break;
        // Over their cruiser the cursor shows the dock; a right click docks them.
        case OverCruiser:
            MouseMessage(kMouseMove, OnScreen(cruiser));
            if (ui.m_selector.getMouseOver().has(cruiser) && ui.getCommandMode() == MUI_CM_Dock) {
                cursorOverCruiser = g_pCursor != nullptr ? g_pCursor->getType() : -1;
                phase = DockPress;
            }
            break;
        case DockPress:
            ordersBefore = sent.size();
            MouseMessage(kRightDown, OnScreen(cruiser), 0x2);
            phase = DockRelease;
            break;
        case DockRelease:
            MouseMessage(kRightUp, OnScreen(cruiser));
            phase = DockSent;
            break;
        case DockSent: {
            if (lastOrder() == nullptr)
                break;
            bool docking = true;
            for (const Ship* ship : fighters) {
                const auto* dock = static_cast<const DockCommand*>(ship->getSquadron()->tryToGetCommand(COMMAND_Dock));
                docking = docking && dock != nullptr && dock->m_dockWith.getID() == cruiser->getEntID().getID();
            }
            if (docking)
                phase = Done;
            break;
        }
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done || ::testing::Test::HasFatalFailure(); });
    if (SimHooks::session().sendOrder == NoteAndSendOrder)
        SimHooks::session().sendOrder = gGameSendsOrder;
    gSentOrders = nullptr;
    MainUIImpl::i()->reset();
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames\n" << AllReports();
    EXPECT_TRUE(firstClickTookTheGroup) << "the first click takes the strike group";
    EXPECT_TRUE(secondClickTookOne) << "the second click takes the ship's own squadron";
    EXPECT_TRUE(boxTookTheBatch) << "the band box takes the three fighters and nothing else";
    EXPECT_TRUE(discRaised);
    EXPECT_FALSE(firstReadout.empty());
    EXPECT_NE(movedReadout, "") << "the distance readout";
    EXPECT_NE(movedReadout.find('m'), std::string::npos) << movedReadout;
    EXPECT_TRUE(discDown) << "the disc goes down with the move";
    // The local player's orders in the order they left (the computer player's build and research
    // orders take the same road): the move, the attack, the dock, each for the three fighter
    // squadrons.
    sent.erase(std::remove_if(sent.begin(), sent.end(), [&](const SentOrder& order) { return order.player != localPlayer; }),
               sent.end());
    ASSERT_EQ(sent.size(), 3u);
    for (const SentOrder& order : sent) {
        EXPECT_EQ(order.player, localPlayer);
        std::vector<uint32_t> squadrons = order.squadrons;
        std::sort(squadrons.begin(), squadrons.end());
        EXPECT_EQ(squadrons, fighterSquadrons) << "order kind " << static_cast<int>(order.type);
    }
    EXPECT_EQ(sent[0].type, OrderType::Move);
    EXPECT_LT((sent[0].destination - destination).length(), 1.0f) << "to the disc's destination";
    EXPECT_EQ(sent[1].type, OrderType::Attack);
    EXPECT_EQ(sent[1].targets, std::vector<uint32_t>{enemyId});
    EXPECT_EQ(sent[2].type, OrderType::Dock);
    EXPECT_EQ(sent[2].targets, std::vector<uint32_t>{cruiserId});
    EXPECT_EQ(cursorOverCruiser, Cursor::Dock);
}

// The battle reaches the effects: the first fleet attacks a frigate of the second once its player
// sees it (no spark and no burst before); the frames run until a shell's hit has made the spark burst its weapon-fire type names
// (DemoShell's "hit_spark") and damaged the frigate. The frigate is then left a sliver of health,
// and the frames run on until the fleet's next hits kill it and its death event's blast has made
// its flash (the "death_blast" combo near, "death_flash" alone far: one flash either way) and its
// light. Every deadline is generous.
TEST_F(AppRunTest, HitsInTheDemoBattleSparkAndADyingFrigateBursts)
{
    FixedFrames fixedFrames;
    LoadTheDemoBattle(false);
    constexpr int kFrameDeadline = 2400;
    enum Phase { Starting, Hitting, Dying, Done };
    Phase phase = Starting;
    Ship* frigate = nullptr;
    unsigned sparksAtFirstHit = 0;
    const auto created = [](const char* name) {
        const FXManager* fx = FXManager::Instance();
        return fx != nullptr ? fx->CreatedCount(name) : 0u;
    };
    const auto step = [&] {
        switch (phase) {
        case Starting:
            EXPECT_EQ(created("hit_spark"), 0u) << "no spark before the attack";
            EXPECT_EQ(created("death_flash"), 0u) << "no burst before a death";
            frigate = OrderTheFirstFleetOntoTheFrigate();
            if (frigate != nullptr)
                phase = Hitting;
            break;
        case Hitting:
            if (created("hit_spark") == 0 || frigate->getCurrentHealth() >= frigate->getMaxHealth())
                break;
            sparksAtFirstHit = created("hit_spark");
            EXPECT_EQ(created("death_flash"), 0u) << "a hit is no death";
            frigate->increaseHealth(1.0f - frigate->getCurrentHealth(), false);
            phase = Dying;
            break;
        case Dying:
            if (!frigate->isDead() || created("death_flash") == 0)
                break;
            EXPECT_EQ(created("death_flash"), 1u) << "one death, one flash";
            // The level lets light effects have their lights, so the blast's light is made.
            EXPECT_EQ(created("death_light"), 1u) << "one death, one light";
            EXPECT_GE(created("hit_spark"), sparksAtFirstHit);
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    const int frame = RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    EXPECT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames; sparks "
                           << created("hit_spark") << ", flashes " << created("death_flash") << "\n"
                           << AllReports();
}

// The first fleet's cruiser fires beams at the frigate: the frames run until a beam ribbon has
// been made, the worker has put its light in the beam cache and the ship pass has handed it to a
// hull it passes (the program's render settings: light quality 1).
TEST_F(AppRunTest, BeamsInTheDemoBattleLightTheHullsTheyPass)
{
    FixedFrames fixedFrames;
    LoadTheDemoBattle(true);
    constexpr int kFrameDeadline = 2400;
    bool ordered = false, cached = false, lit = false;
    unsigned ribbons = 0;
    const auto step = [&] {
        if (!ordered) {
            ordered = OrderTheFirstFleetOntoTheFrigate() != nullptr;
            return;
        }
        if (const FXManager* fx = FXManager::Instance())
            ribbons = fx->CreatedCount("beam_zap");
        int count = 0;
        gameRenderGetBeamInfo(count);
        cached = cached || count > 0;
        for (Ent* ship : universe->getAwakeEntsOfType(EntType::Ship))
            if (auto* mesh = dynamic_cast<EntWithMesh*>(ship))
                lit = lit || mesh->getRenderWorkspace().beamCount > 0;
    };
    const int frame = RunFrames(kFrameDeadline, step, [&] { return cached && lit; });
    EXPECT_GT(ribbons, 0u) << "the cruiser's beam made its ribbon";
    EXPECT_TRUE(cached) << "no beam light reached the cache in " << frame << " frames\n" << AllReports();
    EXPECT_TRUE(lit) << "no hull took a beam light in " << frame << " frames";
}

// The view's gate calls during a run: how many windows opened for a ship entering hyperspace, how
// many for one coming out, and how many closed (the real hooks still run).
struct GateCalls {
    static inline int entering = 0, leaving = 0, closed = 0;
    static inline void (*open)(Ship*, bool) = nullptr;
    static inline void (*close)(Ship*) = nullptr;
    static void Open(Ship* ship, bool entering_)
    {
        ++(entering_ ? entering : leaving);
        open(ship, entering_);
    }
    static void Close(Ship* ship)
    {
        ++closed;
        close(ship);
    }
    // Counts from now on, the game's hooks wrapped.
    static void Watch()
    {
        auto& visuals = SimHooks::visuals();
        if (visuals.hyperspaceWindowOpen == &Open)
            return;
        entering = leaving = closed = 0;
        open = visuals.hyperspaceWindowOpen;
        close = visuals.hyperspaceWindowClose;
        visuals.hyperspaceWindowOpen = &Open;
        visuals.hyperspaceWindowClose = &Close;
    }
    static void Unwatch()
    {
        auto& visuals = SimHooks::visuals();
        if (visuals.hyperspaceWindowOpen == &Open) {
            visuals.hyperspaceWindowOpen = open;
            visuals.hyperspaceWindowClose = close;
        }
    }
};

// A frigate of the demo fleet jumps: ordered into hyperspace to a point 500 m to its side, it pays
// the jump (0.1 RU a metre, the tuning's default rate: 50 RUs), opens its race's gate
// ("hyperspace_gate") as it passes in, leaves the map for its transit, comes out at the point
// through a second gate, and the gate closes once it is through. Every deadline is generous.
TEST_F(AppRunTest, AFrigateOfTheDemoJumpsThroughAGateAndArrivesAtItsPoint)
{
    FixedFrames fixedFrames;
    LoadTheDemoBattle(false);
    constexpr int kFrameDeadline = 1200;
    enum Phase { Starting, Entering, InTransit, Arriving, Done };
    Phase phase = Starting;
    Squadron* frigate = nullptr;
    vector3 destination;
    int32_t resourcesBefore = 0, resourcesAfter = 0;
    bool gateShownWhileEntering = false, gateShownWhileArriving = false;
    unsigned gatesMade = 0;
    vector3 arrivedAt;
    const auto gates = [] {
        const FXManager* fx = FXManager::Instance();
        return fx != nullptr ? fx->CreatedCount("hyperspace_gate") : 0u;
    };
    const auto gateLive = [&] {
        ShipVis* visual = frigate->getLeadShip()->getShipVis();
        return visual != nullptr && FXManager::Instance() != nullptr && !visual->isHyperspaceFXDead();
    };
    const auto step = [&] {
        switch (phase) {
        case Starting: {
            frigate = GameObj::IsRunning() ? DemoSquadron("Kestrel0a") : nullptr;
            if (frigate == nullptr)
                break;
            GateCalls::Watch();
            EXPECT_EQ(gates(), 0u) << "no gate before a jump";
            const vector3 from = frigate->getPositionDtrm();
            destination = from + vector3(0.0f, 0.0f, 500.0f);
            resourcesBefore = universe->getPlayer(0)->getNumResourceUnits();
            SquadronList jumpers;
            jumpers.push_back(frigate);
            GameObj::SendOrder(std::make_unique<HyperspaceOrder>(0, jumpers, destination, from, false, false));
            phase = Entering;
            break;
        }
        case Entering:
            gateShownWhileEntering = gateShownWhileEntering || gateLive();
            if (!frigate->isInHyperspace())
                break;
            resourcesAfter = universe->getPlayer(0)->getNumResourceUnits();
            EXPECT_EQ(GateCalls::entering, 1) << "one gate opened for the ship passing in";
            EXPECT_EQ(GateCalls::leaving, 0);
            EXPECT_TRUE(universe->getHyperspaceManager().isInTransit(*frigate)) << "the ship left the map";
            phase = InTransit;
            break;
        case InTransit:
            if (frigate->isInHyperspace())
                break;
            EXPECT_EQ(GateCalls::leaving, 1) << "a second gate opened for the ship coming out";
            phase = Arriving;
            break;
        case Arriving:
            gateShownWhileArriving = gateShownWhileArriving || gateLive();
            if (dynamic_cast<HyperSpaceCommand*>(frigate->getActiveCommand()) != nullptr || gateLive())
                break;
            gatesMade = gates();
            arrivedAt = frigate->getLeadShip()->getPosition();
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    const int frame = RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    GateCalls::Unwatch();
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames; gates " << gatesMade
                           << "\n" << AllReports();
    EXPECT_EQ(resourcesBefore - resourcesAfter, 50) << "the jump's price for 500 m";
    EXPECT_EQ(gatesMade, 2u) << "one gate in, one out";
    EXPECT_TRUE(gateShownWhileEntering);
    EXPECT_TRUE(gateShownWhileArriving);
    EXPECT_EQ(GateCalls::entering, 1);
    EXPECT_EQ(GateCalls::leaving, 1);
    EXPECT_GE(GateCalls::closed, 1) << "the window closed when the jump ended";
    EXPECT_LT((arrivedAt - destination).length(), 100.0f) << "the ship came out at its point";
}

// A player's path through the taskbar and the order menu of the demo level, as window messages
// through core input and the region tree (under the X server, which gives the window the focus the
// interface needs before it takes the mouse): Ctrl+A selects the fleet and the taskbar shows it as
// ship buttons; a click on the first ship button selects that group alone; the hide button takes
// the taskbar to its second phase and the other hide button back; Shift and a right click over the
// world open the order menu, whose "Move" row raises the disc (a right click then sends the move);
// opened again, its tactics row sends a set-tactics order for the selection with the local
// player's index. The frames with the taskbar
// showing the group and with the open menu are read back and compared with their references. Every
// wait polls with a generous deadline.
TEST_F(X11AppRunTest, AClickPathThroughTheTaskbarAndTheOrderMenu)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    constexpr int kW = 480, kH = 360;
    // Many frames: the window messages come through an X server a loaded machine may serve late.
    constexpr int kFrameDeadline = 6000;
    static constexpr int kControl = 0x11, kShift = 0x10;
    CmdLine::Add("load", "TwoFleets");
    gameRendererSetDims(kW, kH, false);

    // The orders as they leave the interface, then on along the session's road.
    struct SentOrder {
        OrderType type;
        uint32_t player;
        uint32_t squadrons;
        uint32_t word;
    };
    static std::vector<SentOrder>* s_orders = nullptr;
    static void (*s_send)(std::unique_ptr<Order>, bool) = nullptr;
    std::vector<SentOrder> orders;
    s_orders = &orders;

    // Messages go out one a frame, so that each reaches the interface in a frame of its own.
    std::deque<std::function<void()>> pending;
    const auto pointAt = [](int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); };
    const auto centreOf = [](UI::InterfaceElement* element) {
        const Rect_i r = element->CalcAbsoluteRectPixels();
        return std::pair<int, int>(r.x + r.width / 2, r.y + r.height / 2);
    };
    const auto click = [&](UI::InterfaceElement* element) {
        const auto [x, y] = centreOf(element);
        const LPARAM at = pointAt(x, y);
        pending.push_back([at] { WindowMessage(0x200, 0, at); });
        pending.push_back([] {});
        pending.push_back([at] { WindowMessage(0x201, 0x0001, at); });
        pending.push_back([at] { WindowMessage(0x202, 0, at); });
    };
    const auto hover = [&](UI::InterfaceElement* element) {
        const auto [x, y] = centreOf(element);
        const LPARAM at = pointAt(x, y);
        pending.push_back([at] { WindowMessage(0x200, 0, at); });
        pending.push_back([] {});
    };
    // A row of the open order menu by its text, among the rows shown.
    const auto menuRow = [](const wchar_t* text) -> UI::InterfaceElement* {
        UI::NewUIScreen* screen = UI::NewUIScreenManager::i()->FindScreen("RightClickMenu", false);
        if (screen == nullptr || screen->Root() == nullptr)
            return nullptr;
        std::vector<UI::InterfaceElement*> open{screen->Root()};
        while (!open.empty()) {
            UI::InterfaceElement* element = open.back();
            open.pop_back();
            if (!element->GetVisible())
                continue;
            if (auto* button = dynamic_cast<UI::TextButton*>(element); button != nullptr && button->Text().GetText() == text)
                return button;
            for (UI::InterfaceElement* child : element->GetChildren())
                open.push_back(child);
        }
        return nullptr;
    };
    // Shift held, a right click over the empty sky above the fleet, then Shift let go.
    const auto openMenu = [&] {
        const LPARAM sky = pointAt(kW / 2, kH / 6);
        pending.push_back([sky] { WindowMessage(0x200, 0, sky); });
        pending.push_back([] { SendKey(0x100, kShift); });
        pending.push_back([sky] { WindowMessage(0x204, 0x0002 | 0x0004, sky); });
        pending.push_back([sky] { WindowMessage(0x205, 0x0004, sky); });
        pending.push_back([] { SendKey(0x101, kShift); });
    };
    const auto taskbarElement = [](const char* name) -> UI::InterfaceElement* {
        UI::NewTaskbar* taskbar = UI::NewTaskbar::ms_taskbar;
        return taskbar != nullptr ? taskbar->FindNamedElement(name) : nullptr;
    };
    const auto readBack = [&] {
        std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
        GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, pixels.data());
        return pixels;
    };

    enum Phase {
        Starting, Selecting, PickingGroup, Picked, Hiding, Showing, OpeningMenu, MovingRow, DiscUp,
        ReopeningMenu, TacticsRow, Sent, Done
    };
    Phase phase = Starting;
    int frame = 0, waitUntil = 0;
    size_t fleet = 0, group = 0, picked = 0;
    int32_t phaseAfterHide = -1, phaseAfterShow = -1;
    bool menuOpened = false, discRaised = false, menuClosedByRow = false;
    uint32_t localPlayer = 0;
    std::vector<uint8_t> taskbarFrame, menuFrame;
    const auto step = [&] {
        ++frame;
        if (!pending.empty()) {
            pending.front()();
            pending.pop_front();
            return;
        }
        if (frame < waitUntil)
            return;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        UI::NewTaskbar* taskbar = UI::NewTaskbar::ms_taskbar;
        switch (phase) {
        case Starting:
            if (frame < 5 || universe == nullptr || screens == nullptr || taskbar == nullptr || !screens->IsActive("NewTaskbar"))
                break;
            // Asked again until it holds: the window may still be mapping.
            if (!WindowInterface::i()->isFocused() || CoreInput::i() == nullptr || !CoreInput::i()->CursorIsActive()) {
                FocusAndPointAtTheGameWindow(true, kW / 2, kH / 6);
                break;
            }
            localPlayer = static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex());
            s_send = SimHooks::session().sendOrder;
            SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool fromRecording) {
                SentOrder sent{order->getType(), order->getPlayer(), 0, 0};
                if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get()))
                    sent.squadrons = static_cast<uint32_t>(list->squadrons.size());
                if (const auto* tactics = dynamic_cast<const SetTacticsOrder*>(order.get()))
                    sent.word = tactics->tacticsWord;
                s_orders->push_back(sent);
                s_send(std::move(order), fromRecording);
            };
            SendKey(0x100, kControl);
            SendKey(0x100, 'A');
            pending.push_back([] {
                SendKey(0x101, 'A');
                SendKey(0x101, kControl);
            });
            phase = Selecting;
            break;
        case Selecting: {
            fleet = MainUI::i()->selector().getSelected().size();
            if (fleet == 0 || taskbar->currentGrouping().empty() || !taskbar->shipButton(0)->GetVisible())
                break;
            group = taskbar->currentGrouping().front().m_ids.size();
            click(taskbar->shipButton(0));
            phase = PickingGroup;
            break;
        }
        case PickingGroup:
            picked = MainUI::i()->selector().getSelected().size();
            if (picked != group || taskbar->currentGrouping().size() != 1)
                break;
            waitUntil = frame + 3;
            phase = Picked;
            break;
        case Picked:
            taskbarFrame = readBack();
            click(taskbarElement("btnHide1"));
            phase = Hiding;
            break;
        case Hiding:
            if (taskbar->GetPhase() != 1)
                break;
            phaseAfterHide = taskbar->GetPhase();
            click(taskbarElement("btnHide2"));
            phase = Showing;
            break;
        case Showing: {
            if (taskbar->GetPhase() != 0)
                break;
            phaseAfterShow = taskbar->GetPhase();
            openMenu();
            phase = OpeningMenu;
            break;
        }
        case OpeningMenu:
            if (!screens->IsActive("RightClickMenu"))
                break;
            // The rows are laid out in the menu's first frame.
            menuOpened = true;
            waitUntil = frame + 2;
            phase = MovingRow;
            break;
        case MovingRow: {
            UI::InterfaceElement* move = menuRow(L"Move");
            if (move == nullptr) {
                // The orders row opens its submenu when the mouse comes onto it.
                if (UI::InterfaceElement* orders = menuRow(L"Orders")) {
                    hover(orders);
                }
                waitUntil = frame + 2;
                break;
            }
            if (menuFrame.empty()) {
                menuFrame = readBack();
                break;
            }
            click(move);
            phase = DiscUp;
            break;
        }
        case DiscUp:
            if (MainUIImpl::i()->getUIState() != MUI_MoveState)
                break;
            discRaised = true;
            menuClosedByRow = !screens->IsActive("RightClickMenu");
            // A right click sends the move to the disc's point, and the disc goes down; then the
            // menu opens anew.
            {
                const LPARAM below = pointAt(kW / 2, kH / 2);
                pending.push_back([below] { WindowMessage(0x200, 0, below); });
                pending.push_back([below] { WindowMessage(0x204, 0x0002, below); });
                pending.push_back([below] { WindowMessage(0x205, 0, below); });
            }
            phase = ReopeningMenu;
            break;
        case ReopeningMenu:
            if (MainUIImpl::i()->getUIState() == MUI_MoveState)
                break;
            openMenu();
            phase = TacticsRow;
            break;
        case TacticsRow: {
            if (!screens->IsActive("RightClickMenu"))
                break;
            UI::InterfaceElement* tactics = menuRow(L"Tactics");
            UI::InterfaceElement* passive = menuRow(L"Passive");
            if (passive != nullptr) {
                click(passive);
                phase = Sent;
            } else if (tactics != nullptr) {
                hover(tactics);
                waitUntil = frame + 2;
            }
            break;
        }
        case Sent:
            if (std::none_of(orders.begin(), orders.end(), [](const SentOrder& o) { return o.type == OrderType::SetTactics; }))
                break;
            phase = Done;
            break;
        case Done:
            break;
        }
    };
    RunFrames(kFrameDeadline, step, [&] { return phase == Done; });
    if (s_send != nullptr)
        SimHooks::session().sendOrder = s_send;
    ASSERT_EQ(phase, Done) << "stopped at phase " << phase << " after " << frame << " frames (fleet " << fleet
                           << ", group " << group << ", picked " << picked << ")\n" << AllReports();
    EXPECT_GT(fleet, group) << "the fleet is more than one group";
    EXPECT_EQ(picked, group) << "the ship button selected its group alone";
    EXPECT_EQ(phaseAfterHide, 1);
    EXPECT_EQ(phaseAfterShow, 0);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(discRaised) << "the menu's Move raised the disc";
    EXPECT_TRUE(menuClosedByRow) << "a row's click closes the menu";
    EXPECT_TRUE(std::any_of(orders.begin(), orders.end(), [&](const SentOrder& o) {
        return o.type == OrderType::Move && o.player == localPlayer && o.squadrons == 1;
    })) << "the disc's move, for the one squadron selected";
    const auto tactics = std::find_if(orders.begin(), orders.end(), [](const SentOrder& o) { return o.type == OrderType::SetTactics; });
    ASSERT_NE(tactics, orders.end());
    EXPECT_EQ(tactics->word, 2u) << "the passive row";
    EXPECT_EQ(tactics->player, localPlayer);
    EXPECT_GE(tactics->squadrons, 1u);
    ASSERT_EQ(taskbarFrame.size(), size_t(kW) * kH * 4);
    EXPECT_EQ(QvTest::CompareWithReference(taskbarFrame, kW, kH,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/taskbar_group_picked.png",
                                           8, 255),
              "");
    ASSERT_EQ(menuFrame.size(), size_t(kW) * kH * 4);
    EXPECT_EQ(QvTest::CompareWithReference(menuFrame, kW, kH,
                                           std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/order_menu_open.png",
                                           8, 255),
              "");
}

}  // namespace

// The chat in the demo level: the chat key (Enter) opens the chat for typing; a line typed on the
// keyboard (key and character messages through core input) into its field and sent with Enter leaves as the local player's chat order, comes back as its echo in the
// chat's list and, once the chat has closed, floats on "ChatFloating". Every wait polls with a
// generous deadline of passes.
TEST_F(AppRunTest, TheChatKeyOpensTheChatAndASentLineIsEchoedAndFloats)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(false);
    constexpr int kEnter = 13;
    constexpr size_t kDeadline = 300;
    bool opened = false, typed = false, closed = false;
    std::wstring echoed, floating;
    int32_t rulesFormat = -1;
    UI::ChatScreen* chat = nullptr;
    size_t passes = 0;
    enum Stage { Settle, PressKey, WaitOpen, WaitTyped, Send, WaitEcho, Done } stage = Settle;
    m_script.steps.assign(kDeadline, [&] {
        ++passes;
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        switch (stage) {
        case Settle:
            CursorOffTheWindow();
            if (passes >= 5)
                stage = PressKey;
            break;
        case PressKey:
            rulesFormat = GameSettings::CurrentRulesFormat();
            chat = screens != nullptr ? dynamic_cast<UI::ChatScreen*>(screens->FindScreen("ChatScreen", false)) : nullptr;
            KeyMessage(kEnter, true);
            KeyMessage(kEnter, false);
            stage = WaitOpen;
            break;
        case WaitOpen:
            if (chat != nullptr && chat->IsActive()) {
                opened = true;
                for (const QvTest::WindowMsg& m : QvTest::TypedMessages(L"gg"))
                    WindowMessage(m.message, m.w, m.l);
                stage = WaitTyped;
            }
            break;
        case WaitTyped:
            if (auto* field = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput")))
                if (field->GetRealText() == L"gg") {
                    typed = true;
                    stage = Send;
                }
            break;
        case Send:
            KeyMessage(kEnter, true);
            KeyMessage(kEnter, false);
            stage = WaitEcho;
            break;
        case WaitEcho:
            if (chat != nullptr && chat->m_chatList != nullptr && !chat->m_chatList->Items().empty()) {
                closed = !chat->IsActive();
                if (auto* text = dynamic_cast<UI::NewTextLabel*>(chat->m_chatList->Items().back()->FindNamedElement("text")))
                    echoed = text->Text().GetText();
                UI::NewUIScreen* floatingScreen = screens->FindScreen("ChatFloating", false);
                UI::InterfaceElement* list = floatingScreen != nullptr ? floatingScreen->FindNamedElement("listChat") : nullptr;
                if (list != nullptr && !list->GetChildren().empty())
                    if (auto* text = dynamic_cast<UI::NewTextLabel*>(list->GetChildren().back()->FindNamedElement("text")))
                        floating = text->Text().GetText();
                stage = Done;
                AppObj::Instance()->Quit();
            }
            break;
        case Done:
            break;
        }
    });
    m_script.steps.push_back([] { AppObj::Instance()->Quit(); });
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr) << AllReports();
    gameRendererSetDims(1024, 768, true);
    EXPECT_NE(rulesFormat, GameSettings::RF_CAMPAIGN) << "the demo level is no campaign";
    ASSERT_NE(chat, nullptr) << "the chat screen is among the game's screens";
    EXPECT_TRUE(opened) << "the chat key opened the chat" << AllReports();
    EXPECT_TRUE(typed) << "the keys typed reached the chat's field";
    EXPECT_EQ(stage, Done) << "the line came back within the deadline";
    EXPECT_TRUE(closed) << "opened for typing, the chat closed on sending";
    EXPECT_NE(echoed.find(L": gg"), std::wstring::npos) << std::string(echoed.begin(), echoed.end());
    EXPECT_EQ(floating, echoed) << "the line floats while the chat is closed";
}

namespace {

// The production menus driven through the window's key and mouse messages: the build key opens the
// build menu on the local player's yard and a click on the frigate's row queues it (the yard's
// queue and the menu's ship queue show the job); the game plays on until the frigate is built.
// The build key closes the menu, the research key opens the research menu and a click on an
// upgrade of the frigates' row starts that research; the launch key opens the launch menu on the
// yard, and a click on its stay-docked button switches the hold's launch mode once the order is
// carried out. The fighters beside the cruiser, ordered in as a right click on it orders them, dock
// and stay inside; the launch menu then lists their batch as one row, and a click on that row and
// on the launch button sends them out again. Each menu, open and settled, is read back through the screenshot path's read-back
// and compared with its reference (each channel within 8, at most 0.5 % of the pixels beyond).
TEST_F(AppRunTest, TheProductionMenusBuildAFrigateStartResearchAndSwitchTheLaunchModeThroughWindowMessages)
{
    FixedFrames fixedFrames;
    std::remove((m_program + "/data/ui/newui/DemoScreen.lua").c_str());
    LoadTheDemoBattle(false);
    constexpr int kW = 1024, kH = 768;
    gameRendererSetDims(kW, kH, false);
    constexpr uintptr_t kBuildKey = 'Q', kResearchKey = 'R', kLaunchKey = 'C';
    // The frigate takes 20 seconds of game time to build, the fighters' docking about 20 more: a
    // generous number of passes for them and for the menus after them.
    constexpr size_t kDeadline = 4800;
    // Passes a menu is left to settle (its rows laid out and drawn) before it is read back.
    constexpr size_t kSettle = 10;
    enum Stage {
        Settle, PressKey, WaitOpen, ReadBuildMenu, ClickRow, Press, Release, WaitQueued, WaitBuilt, WaitBuildClosed,
        WaitResearchOpen, ReadResearchMenu, ClickUpgrade, PressUpgrade, ReleaseUpgrade, WaitResearching, WaitLaunchOpen,
        ReadLaunchMenu, ClickStayDocked, PressStayDocked, ReleaseStayDocked, WaitStayDocked, WaitDocked, WaitLaunchRow,
        ClickLaunchRow, ClickLaunchButton, WaitLaunched, Done
    } stage = Settle;
    size_t settledAt = 0;
    std::vector<uint8_t> buildFrame, researchFrame, launchFrame;
    size_t passes = 0;
    // Once the open menu has settled, the frame is read back and the next stage begins.
    const auto readWhenSettled = [&](std::vector<uint8_t>& into, Stage next) {
        if (passes < settledAt)
            return;
        into.resize(size_t(kW) * kH * 4);
        GFX_displayGetPixels(displayRect{0, 0, kW, kH}, PIXEL_RGBA, into.data());
        stage = next;
    };
    UI::FinalBuildMenu* menu = nullptr;
    LPARAM at = 0;
    std::string where;
    Ship* builder = nullptr;
    std::string rowName, seen;
    size_t jobs = 0, frigatesBefore = 0, frigates = 0;
    bool shownInQueue = false;
    std::string researching, launchShip;
    int stayDockedBefore = -1, stayDockedAfter = -1;
    // The level's batch of fighters beside the cruiser (their squadron ids), and what the launch menu
    // and the hold showed.
    std::vector<uint32_t> fighters;
    size_t launchRows = 0, heldAtLaunch = 0;
    UI::ListBoxItem* launchRow = nullptr;
    std::string dockStates, launchedStates;
    // A click as the window gives it: over the element in one pass, the button down in the next,
    // up in the one after; then the next stage.
    int clickStep = 0;
    const auto pixel = [](int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); };
    const auto middleOf = [&](UI::InterfaceElement* element) {
        const Rect_i rect = element->CalcAbsoluteRectPixels();
        return pixel(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    const auto key = [](uintptr_t code) {
        KeyMessage(code, true);
        KeyMessage(code, false);
    };
    const auto clickThrough = [&](UI::InterfaceElement* element, Stage next) {
        const uint32_t message = clickStep == 0 ? 0x200 : clickStep == 1 ? 0x201 : 0x202;
        if (clickStep == 0)
            at = middleOf(element);
        WindowMessage(message, clickStep == 1 ? 0x1 : 0, at);
        if (++clickStep == 3) {
            clickStep = 0;
            stage = next;
        }
    };
    // The fighters still in the game, looked up by id each pass (a fighter lost in the battle is null).
    const auto liveFighters = [&] {
        std::vector<const Squadron*> live;
        for (uint32_t id : fighters) {
            const auto found = universe->getSquadronIDMap().find(id);
            live.push_back(found != universe->getSquadronIDMap().end() ? found->second : nullptr);
        }
        return live;
    };
    // Each fighter's dock state (14: docked; "-" without a dock command, "lost" when gone) and
    // whether it sleeps in a hold.
    const auto fighterStates = [&] {
        std::string states;
        for (const Squadron* fighter : liveFighters()) {
            const auto* dock = fighter != nullptr ? static_cast<const DockCommand*>(fighter->tryToGetCommand(COMMAND_Dock)) : nullptr;
            states += (states.empty() ? "" : " ") +
                      (fighter == nullptr ? std::string("lost")
                                          : (dock != nullptr ? std::to_string(dock->m_dockState) : std::string("-")) +
                                                (fighter->m_sleeping ? " inside" : ""));
        }
        return states;
    };
    // The local player's frigates in the game.
    const auto countFrigates = [] {
        size_t count = 0;
        if (const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr) {
            const Selection& ships = current->getAwakeShips();
            for (uint32_t i = 0; i < ships.count(); ++i)
                if (auto* ship = dynamic_cast<Ship*>(ships[i]); ship != nullptr && strcasecmp(ship->getShipStatic()->name.c_str(), "Kestrel") == 0)
                    ++count;
        }
        return count;
    };
    const auto researchQueue = [] {
        std::string names;
        if (const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr)
            for (const ResearchData* item : current->m_ResearchManager.getResearchQueue())
                names += (names.empty() ? "" : " ") + item->m_Name;
        return names;
    };
    UI::InterfaceElement* upgrade = nullptr;
    m_script.steps.assign(kDeadline, [&] {
        ++passes;
        switch (stage) {
        case Settle:
            CursorOffTheWindow();
            if (passes >= 5 && universe != nullptr && UI::FinalBuildMenu::ms_buildMenu != nullptr)
                stage = PressKey;
            break;
        case PressKey:
            menu = UI::FinalBuildMenu::ms_buildMenu;
            frigatesBefore = countFrigates();
            key(kBuildKey);
            stage = WaitOpen;
            break;
        case WaitOpen:
            seen = std::string(menu->IsActive() ? "open" : "closed") + (menu->GetCurrentBuildShipPtr() != nullptr ? ", a builder" : ", no builder") +
                   ", " + std::to_string(menu->ShownRows().size()) + " rows, complete " + std::to_string(menu->IsComplete());
            if (const Player* current = universe->getCurrentPlayer()) {
                const Selection& ships = current->getAwakeShips();
                for (uint32_t i = 0; i < ships.count(); ++i)
                    if (auto* ship = dynamic_cast<Ship*>(ships[i]); ship != nullptr && ship->getBuildQueue() != nullptr)
                        seen += std::string(", yard ") + ship->getShipStatic()->name + " builds " + std::to_string(UI::CanShipBuild(ship)) +
                                " race " + std::to_string(ship->getShipStatic()->raceHash) + " vs " +
                                std::to_string(Race::GetRaceHash(static_cast<int>(current->m_raceID)));
            }
            if (menu->IsActive() && menu->GetCurrentBuildShipPtr() != nullptr && !menu->ShownRows().empty()) {
                builder = menu->GetCurrentBuildShipPtr();
                settledAt = passes + kSettle;
                stage = ReadBuildMenu;
            }
            break;
        case ReadBuildMenu:
            readWhenSettled(buildFrame, ClickRow);
            break;
        case ClickRow: {
            // Over the row in one pass, the button down in the next, up in the one after.
            UI::ListBoxItem* row = menu->ShownRows().front();
            rowName = row->GetName();
            const Rect_i rect = row->CalcAbsoluteRectPixels();
            at = middleOf(row);
            where = std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
                    std::to_string(rect.height) + " in " + std::to_string(WindowInterface::i()->getWidth()) + "x" +
                    std::to_string(WindowInterface::i()->getHeight());
            WindowMessage(0x200, 0, at);
            stage = Press;
            break;
        }
        case Press:
            WindowMessage(0x201, 0x1, at);
            stage = Release;
            break;
        case Release:
            WindowMessage(0x202, 0, at);
            stage = WaitQueued;
            break;
        case WaitQueued:
            jobs = builder->getBuildQueue()->getUIJobs().size();
            if (jobs > 0 && menu->ShipQueue() != nullptr && menu->ShipQueue()->HeaderEntry() != nullptr) {
                shownInQueue = true;
                stage = WaitBuilt;
            }
            break;
        case WaitBuilt:
            frigates = countFrigates();
            if (frigates > frigatesBefore) {
                key(kBuildKey);
                stage = WaitBuildClosed;
            }
            break;
        case WaitBuildClosed:
            if (!menu->IsActive()) {
                key(kResearchKey);
                stage = WaitResearchOpen;
            }
            break;
        case WaitResearchOpen:
            if (UI::NewResearchMenu* research = UI::NewResearchMenu::ms_researchMenu; research != nullptr && research->IsActive())
                for (UI::ListBoxItem* row : research->ShownRows())
                    if (UI::InterfaceElement* found = row->FindNamedElement("HullPlating")) {
                        upgrade = found;
                        settledAt = passes + kSettle;
                        stage = ReadResearchMenu;
                        break;
                    }
            break;
        case ReadResearchMenu:
            readWhenSettled(researchFrame, ClickUpgrade);
            break;
        case ClickUpgrade:
            at = middleOf(upgrade);
            WindowMessage(0x200, 0, at);
            stage = PressUpgrade;
            break;
        case PressUpgrade:
            WindowMessage(0x201, 0x1, at);
            stage = ReleaseUpgrade;
            break;
        case ReleaseUpgrade:
            WindowMessage(0x202, 0, at);
            stage = WaitResearching;
            break;
        case WaitResearching:
            // The research order carried out: the player's own queue, not the menu's display.
            researching = researchQueue();
            if (researching.find("HullPlating") != std::string::npos) {
                key(kLaunchKey);
                stage = WaitLaunchOpen;
            }
            break;
        case WaitLaunchOpen:
            if (UI::NewLaunchMenu* launch = UI::NewLaunchMenu::ms_launchMenu;
                launch != nullptr && launch->IsActive() && launch->GetLaunchShip() != nullptr && launch->m_stayDockedButton != nullptr) {
                launchShip = launch->GetLaunchShip()->getShipStatic()->name;
                stayDockedBefore = launch->GetLaunchShip()->getShipHold()->getAutoLaunch() != ShipHoldLaunch;
                settledAt = passes + kSettle;
                stage = ReadLaunchMenu;
            }
            break;
        case ReadLaunchMenu:
            readWhenSettled(launchFrame, ClickStayDocked);
            break;
        case ClickStayDocked:
            at = middleOf(UI::NewLaunchMenu::ms_launchMenu->m_stayDockedButton);
            WindowMessage(0x200, 0, at);
            stage = PressStayDocked;
            break;
        case PressStayDocked:
            WindowMessage(0x201, 0x1, at);
            stage = ReleaseStayDocked;
            break;
        case ReleaseStayDocked:
            WindowMessage(0x202, 0, at);
            stage = WaitStayDocked;
            break;
        case WaitStayDocked:
            // The toggle order carried out by the simulation, not only the flag the menu shows.
            if (Ship* carrier = UI::NewLaunchMenu::ms_launchMenu->GetLaunchShip()) {
                stayDockedAfter = carrier->getShipHold()->getAutoLaunch() != ShipHoldLaunch;
                if (stayDockedAfter != stayDockedBefore) {
                    // The cruiser now keeps what docks with it: its fighters are ordered in.
                    if (stayDockedAfter != 1) {
                        stage = Done;
                        AppObj::Instance()->Quit();
                    } else {
                        // The id map walks its ids in order.
                        SquadronList ordered;
                        for (const auto& [id, squadron] : universe->getSquadronIDMap())
                            if (squadron != nullptr && squadron->m_name == "Dart0" && squadron->getLeadShip() != nullptr) {
                                fighters.push_back(id);
                                ordered.push_back(squadron);
                            }
                        // The interface's own dock order, as a right click on the cruiser sends it.
                        sendDockOrder(ordered, carrier->getEntID(), static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()),
                                      false);
                        stage = WaitDocked;
                    }
                }
            }
            break;
        case WaitDocked:
            dockStates = fighterStates();
            if (const auto live = liveFighters(); !live.empty() && std::all_of(live.begin(), live.end(), [](const Squadron* fighter) {
                    const auto* dock = fighter != nullptr ? static_cast<const DockCommand*>(fighter->tryToGetCommand(COMMAND_Dock)) : nullptr;
                    return dock != nullptr && dock->isDocked();
                }))
                stage = WaitLaunchRow;
            break;
        case WaitLaunchRow: {
            // The menu lists the docked batch once it has refilled.
            std::vector<UI::ListBoxItem*> shown;
            for (UI::ListBoxItem* row : UI::NewLaunchMenu::ms_launchMenu->m_dockedShipList->Items())
                if (row->GetVisible())
                    shown.push_back(row);
            if (!shown.empty()) {
                launchRows = shown.size();
                heldAtLaunch = UI::NewLaunchMenu::ms_launchMenu->GetLaunchShip()->getShipHold()->m_squadsInHold.size();
                launchRow = shown.front();
                stage = ClickLaunchRow;
            }
            break;
        }
        case ClickLaunchRow:
            clickThrough(launchRow, ClickLaunchButton);
            break;
        case ClickLaunchButton:
            clickThrough(UI::NewLaunchMenu::ms_launchMenu->FindNamedElement("launchButton"), WaitLaunched);
            break;
        case WaitLaunched:
            // Carried out by the simulation: out of the hold, awake, their launch over.
            launchedStates = fighterStates();
            if (const auto live = liveFighters(); std::all_of(live.begin(), live.end(), [](const Squadron* fighter) {
                    return fighter != nullptr && !fighter->m_sleeping && fighter->tryToGetCommand(COMMAND_Launch) == nullptr &&
                           fighter->tryToGetCommand(COMMAND_Dock) == nullptr;
                })) {
                stage = Done;
                AppObj::Instance()->Quit();
            }
            break;
        case Done:
            break;
        }
    });
    m_script.steps.push_back([] { AppObj::Instance()->Quit(); });
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr) << AllReports();
    gameRendererSetDims(1024, 768, true);
    ASSERT_NE(menu, nullptr) << "the build menu is among the game's screens";
    EXPECT_GE(stage, ClickRow) << "the build key opened the menu on a yard (" << seen << ")" << AllReports();
    EXPECT_EQ(rowName, "btnItemKestrel") << "the yard's frigate";
    EXPECT_GE(stage, WaitBuilt) << "the click at the row (" << where << ") queued a job within the deadline (" << jobs << " jobs)";
    EXPECT_TRUE(shownInQueue);
    EXPECT_GE(stage, WaitBuildClosed) << "the queued frigate was built within the deadline (" << frigates << " frigates, "
                                      << frigatesBefore << " before)";
    EXPECT_GE(stage, ClickUpgrade) << "the research key opened the research menu with the frigates' upgrades";
    EXPECT_GE(stage, WaitLaunchOpen) << "the click on the upgrade started the research (queue: \"" << researching << "\")";
    EXPECT_GE(stage, ClickStayDocked) << "the launch key opened the launch menu on a carrier";
    EXPECT_EQ(strcasecmp(launchShip.c_str(), "Warden"), 0) << launchShip << ": the yard is the player's carrier";
    EXPECT_NE(stayDockedAfter, stayDockedBefore) << "the stay-docked click switched the hold's launch mode";
    EXPECT_EQ(stayDockedAfter, 1) << "to staying docked, from launching at once";
    EXPECT_EQ(fighters.size(), 3u) << "the level's batch of fighters beside the cruiser";
    EXPECT_GE(stage, WaitLaunchRow) << "the fighters docked in the cruiser (dock states: " << dockStates << ")";
    EXPECT_GE(stage, ClickLaunchRow) << "the launch menu listed the docked fighters";
    EXPECT_EQ(launchRows, 1u) << "one row for the batch";
    EXPECT_EQ(heldAtLaunch, 3u);
    EXPECT_EQ(stage, Done) << "the row and the launch button sent them out, awake and out of the hold (" << launchedStates << ")";
    const std::string references = std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/App/references/";
    const std::pair<const std::vector<uint8_t>*, const char*> frames[] = {
        {&buildFrame, "production_build_menu.png"},
        {&researchFrame, "production_research_menu.png"},
        {&launchFrame, "production_launch_menu.png"},
    };
    for (const auto& [frame, file] : frames) {
        ASSERT_EQ(frame->size(), size_t(kW) * kH * 4) << file << ": the menu was never read back";
        EXPECT_EQ(QvTest::CompareWithReference(*frame, kW, kH, references + file, 8, 255), "") << file;
    }
}

}  // namespace
