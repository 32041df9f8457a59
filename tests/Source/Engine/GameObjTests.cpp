// The game-session task: starting and ending a game, the task's steps over a scripted network,
// orders, game over and the campaign's game-over menu, playback, start positions, the start and
// end scripts, computer players, the session's start and lag checks, and loads of damaged saves.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/App/PlayerProfileGameOptions.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/SoundPatches.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/ScriptedSession.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestSupport.h"

using SimKit::CallRecorder;
using SimKit::Diagnostics;
using SimKit::GameApp;
using SimKit::KitOrder;

namespace {

using QvTest::Option;
using QvTest::Unmount;

GameObj& Game() { return *GameObj::Instance(); }

// The game-over notice as the game's screens bring it (made by its class, without a file), and
// the type it shows once the screen manager has run (-1 while it is not shown).
class GameOverNotice {
public:
    GameOverNotice() : m_screen(UI::MenuFactory::CreateMenu(nullptr, "GameOverScreen", "GameOverScreen", false))
    {
        UI::NewUIScreenManager::i()->AddScreen(m_screen.get());
    }
    int shown() const
    {
        UI::NewUIScreenManager::i()->Flush();
        return UI::NewUIScreenManager::i()->IsActive("GameOverScreen") && UI::GameOverScreen::ms_screen != nullptr
                   ? UI::GameOverScreen::ms_screen->GetType()
                   : -1;
    }

private:
    std::unique_ptr<UI::NewUIScreen> m_screen;
};

// The in-game menu as the game's screens bring it, without a file: its button set is read back.
class InGameMenuScreen {
public:
    InGameMenuScreen() : m_screen(UI::MenuFactory::CreateMenu(nullptr, "InGameMenu", "GameMenu", false))
    {
        UI::NewUIScreenManager::i()->AddScreen(m_screen.get());
    }
    bool open() const
    {
        UI::NewUIScreenManager::i()->Flush();
        return UI::NewUIScreenManager::i()->IsActive("InGameMenu");
    }
    UI::GameMenu& menu() const { return dynamic_cast<UI::GameMenu&>(*m_screen); }

private:
    std::unique_ptr<UI::NewUIScreen> m_screen;
};

void Send(uint8_t type, uint8_t player, bool fromRecording = false)
{
    GameObj::SendOrder(std::make_unique<KitOrder>(type, player), fromRecording);
}

// The recorded calls among `names`, in order.
std::vector<std::string> Only(const CallRecorder& recorder, std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    for (const std::string& call : recorder.names()) {
        for (const char* name : names) {
            if (call == name)
                out.push_back(call);
        }
    }
    return out;
}

uint32_t PendingOrders() { return Game().getNetwork()->PeekNextFrameOrders()->size(); }

// The computer players' default script, in a folder mounted as "Data:" while the object lives; its
// oninit sets a marker.
class AIScriptFolder {
public:
    AIScriptFolder()
    {
        QvTest::WriteFile(m_dir / "AI/Default/default.lua", "function oninit() marker = 1 end\n");
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_hadAliases = !FilePath::GetSourceTable().empty();
        FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
    }
    ~AIScriptFolder() { Unmount(m_hadAliases); }

    // A file of the mounted folder ("Data:" + relative).
    void Write(const char* relative, const std::string& text) { QvTest::WriteFile(m_dir / relative, text); }

    // Loads a saved game from the folder (a file path outside every alias cannot be read while
    // one is mounted).
    bool LoadGame(const std::string& bytes)
    {
        QvTest::WriteFile(m_dir / "save.bin", bytes);
        SaveGameData data("Data:save.bin", SM_Read, SST_ReadFile, SSWM_Binary);
        return GameObj::LoadGame(&data);
    }

private:
    QvTest::TempDir m_dir;
    bool m_hadAliases = false;
};

double Marker(uint32_t player)
{
    double value = -1.0;
    if (QV2CpuPlayer* cpu = Game().GetCPUPlayer(player))
        cpu->getLuaConfig()->GetNumber("marker", value);
    return value;
}

// A local game: player 0 (human, local) and a computer player run by this machine.
class LocalGameTest : public ::testing::Test {
protected:
    LocalGameTest() : app(2, GameSettings::RF_SKIRMISH) {}
    AIScriptFolder scripts;
    Diagnostics diagnostics;
    GameApp app;
};

}  // namespace

TEST_F(LocalGameTest, AGameStartsAsTheDeterministicTaskAndStepsOneFramePerPass)
{
    CallRecorder recorder;
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_TRUE(GameObj::IsRunning());
    EXPECT_FLOAT_EQ(Game().getPeriod(), UniverseUpdatePeriod);
    EXPECT_EQ(Game().getType(), TaskDeterministic);
    EXPECT_EQ(Game().getState(), GameObj::State_Running);
    EXPECT_NE(dynamic_cast<DummyNetwork*>(Game().getNetwork()), nullptr);
    EXPECT_NE(Game().getUIProxy(), nullptr);
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 1);
    EXPECT_EQ(AppObj::Instance()->GetGameResult().rulesFormat, 1);
    // Before the first tick: the local player's sim proxy, the camera on the fleet.
    ASSERT_NE(Game().getSimProxy(), nullptr);
    EXPECT_EQ(Game().getSimProxy()->getPlayer(), universe->getPlayer(0));
    // (The kit level has no fleet: the camera keeps its first focal point.)
    ASSERT_NE(g_pCameraCommand, nullptr);
    EXPECT_NE(g_pCameraCommand->getFocus(), nullptr);
    ASSERT_EQ(Game().getCPUPlayers().size(), 1u);
    ASSERT_NE(Game().GetCPUPlayer(1), nullptr);
    EXPECT_EQ(Marker(1), 1.0) << "its script ran";
    EXPECT_EQ(universe->m_frameCount, 0u);

    recorder.clear();
    app.frame(3);
    EXPECT_EQ(universe->m_frameCount, 3u);
    EXPECT_FLOAT_EQ(universe->getTotalTime(), 0.15f);
    EXPECT_FLOAT_EQ(Game().GetCPUPlayer(1)->thinkTime(), 3 * UniverseUpdatePeriod) << "one think call per step";
    EXPECT_GT(Game().getSimRate(), 0.0f);

    Game().ExitGame();
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(GameObjInit::List()->started, 0);
    app.frame();  // the task went with the game
}

TEST_F(LocalGameTest, AnOrderRunsOnTheNextTickWithItsFrameAlreadyCounted)
{
    GameObj::SendOrder(std::make_unique<KitOrder>(1, 0));  // no game: dropped
    ASSERT_TRUE(GameObj::StartGame());
    CallRecorder recorder;
    Send(1, 0);
    Send(2, 1);
    EXPECT_EQ(recorder.idsOf("UIProxy::OnOrderSend"), std::vector<uint32_t>{1}) << "the local player's order only";
    EXPECT_EQ(PendingOrders(), 2u);
    app.frame();
    EXPECT_EQ(Only(recorder, {"UIProxy::OnOrderSend", "UIProxy::OnOrderReceived", "KitOrder::Execute",
                              "Universe::simulate"}),
              (std::vector<std::string>{"UIProxy::OnOrderSend", "UIProxy::OnOrderReceived", "KitOrder::Execute",
                                        "KitOrder::Execute"}));
    EXPECT_EQ(recorder.idsOf("KitOrder::Execute"), (std::vector<uint32_t>{1, 1}));
    Send(1, 0);
    app.frame();
    EXPECT_EQ(recorder.idsOf("KitOrder::Execute").back(), 2u);
}

// The simulation reaches the game only through the game's hooks, which live as long as the game:
// an order the simulation sends, the chat line a chat order carries, the cinematics' step.
TEST_F(LocalGameTest, TheSimulationReachesTheGameThroughItsHooksWhileTheGameRuns)
{
    const SimHooks::Session& hooks = SimHooks::session();
    EXPECT_EQ(hooks.sendOrder, nullptr);
    EXPECT_NE(hooks.deleteSession, nullptr) << "the application's hooks are there without a game";
    ChatMsg::shutdown();
    GameMsg_Chat chat;
    chat.text = L"gl";
    sendChatOrder(chat);  // no game: dropped
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_NE(hooks.sendOrder, nullptr);
    CallRecorder recorder;
    sendChatOrder(chat);
    EXPECT_EQ(PendingOrders(), 1u) << "the order went to the game's network";
    app.frame();
    EXPECT_EQ(ChatMsg::instance()->getCount(), 1) << "the executed chat order reached the chat";
    EXPECT_EQ(recorder.count("NISManager::update"), 1u) << "the tick's cinematics step";

    Game().requestExit();
    Game().ExitGame();
    const std::pair<const char*, bool> installed[] = {
        {"sendOrder", hooks.sendOrder != nullptr},
        {"liveGame", hooks.liveGame != nullptr},
        {"showPauseScreen", hooks.showPauseScreen != nullptr},
        {"dropPlayer", hooks.dropPlayer != nullptr},
        {"kickPlayer", hooks.kickPlayer != nullptr},
        {"queuePlayerDrop", hooks.queuePlayerDrop != nullptr},
        {"localPlayerToComputer", hooks.localPlayerToComputer != nullptr},
        {"switchLocalPlayer", hooks.switchLocalPlayer != nullptr},
        {"chatLine", hooks.chatLine != nullptr},
        {"drawToTarget", hooks.drawToTarget != nullptr},
        {"cinematicsUpdate", hooks.cinematicsUpdate != nullptr},
        {"subtitleCounterAdded", hooks.subtitleCounterAdded != nullptr},
    };
    for (const auto& [name, present] : installed)
        EXPECT_FALSE(present) << name << " went with the game";
    EXPECT_NE(hooks.deleteSession, nullptr);
    ChatMsg::shutdown();
}

// What the application tells the simulation's rule lists: the current profile's last multiplayer
// rules, when it remembers exactly one digest.
TEST(ApplicationHooksTest, TheRuleListsReadTheCurrentProfilesLastRules)
{
    GameApp app;
    const auto lastRules = SimHooks::session().lastMultiplayerRules;
    ASSERT_NE(lastRules, nullptr);
    PlayerProfile profile(L"Pilot");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    MD5Hash out;
    EXPECT_FALSE(lastRules(out)) << "nothing remembered";
    const unsigned char digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    profile.GetFields().SetByteArray("lastmpgamerules", digest, 15);
    EXPECT_FALSE(lastRules(out)) << "a short digest";
    profile.GetFields().SetByteArray("lastmpgamerules", digest, 16);
    ASSERT_TRUE(lastRules(out));
    unsigned char read[16] = {};
    out.GetValue(read);
    EXPECT_EQ(std::vector<unsigned char>(read, read + 16), std::vector<unsigned char>(digest, digest + 16));
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    EXPECT_FALSE(lastRules(out)) << "no profile";
}

// A scripted outcome, case by case: on which frame the game is over, with what, and what follows.
TEST(GameOverTest, GameOverOnTheFirstFrameWarnsOutsideNetworkGames)
{
    for (int format : {GameSettings::RF_SKIRMISH, GameSettings::RF_MULTIPLAYER}) {
        SCOPED_TRACE(format);
        Diagnostics diagnostics;
        // The sound manager, and the names of the patches it asks for.
        struct NamedPatchSounds : QvTest::AnyPatchSounds {
            PatchBase* PatchCreate(const char* name) override
            {
                asked.emplace_back(name != nullptr ? name : "");
                return AnyPatchSounds::PatchCreate(name);
            }
            std::vector<std::string> asked;
        } sounds;
        ASSERT_NE(SoundManager::i(), nullptr);
        GameApp app(2, format);
        ASSERT_TRUE(GameObj::StartGame());
        app.frame();
        GameOverNotice notice;
        CallRecorder recorder;
        sounds.asked.clear();
        const size_t queued = SoundManager::i()->SpeechQueueLength();
        Game().setMissionComplete(true);
        app.frame();
        EXPECT_EQ(universe->m_frameCount, 1u) << "no step once the game is over";
        EXPECT_EQ(diagnostics.contains("GameObj: Error: Level has ended on the first frame. Game rules (lua) has "
                                       "determined game is over. Level may have no ships."),
                  format != GameSettings::RF_MULTIPLAYER);
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 2);
        EXPECT_TRUE(AppObj::Instance()->GetGameResult().scenarioSuccess);
        EXPECT_EQ(notice.shown(), UI::GameOverScreen::Victory);
        // The local player's victory line is queued for every ship to say.
        EXPECT_EQ(SoundManager::i()->SpeechQueueLength(), queued + 1);
        ASSERT_EQ(sounds.asked.size(), 1u);
        EXPECT_NE(sounds.asked[0].find("speech/allships/Special/Player0_Victory"), std::string::npos) << sounds.asked[0];
        EXPECT_EQ(recorder.count("GorvathRaiseEvent match_finished"), format == GameSettings::RF_MULTIPLAYER ? 1u : 0u);
        EXPECT_EQ(Game().getState(), GameObj::State_LevelEndedLeaving);
        app.frame();
        EXPECT_EQ(Game().getState(), GameObj::State_Leaving) << "the application is asked for the front end";
        app.frame();
        EXPECT_EQ(Game().getState(), GameObj::State_Leaving);
    }
}

TEST(GameOverTest, ACampaignDefeatShowsTheGameOverMenuOverThePausedWorld)
{
    Diagnostics diagnostics;
    GameApp app(1, GameSettings::RF_CAMPAIGN);
    ASSERT_TRUE(GameObj::StartGame());
    app.frame(2);
    InGameMenuScreen menu;
    GameOverNotice notice;
    CallRecorder recorder;
    Game().setPostLevelComplete();
    app.frame();
    EXPECT_EQ(Game().getState(), GameObj::State_GameOverMenu);
    EXPECT_TRUE(Game().isGameOverMenu());
    // The menu opens with the lost mission's buttons: only the exit key works while it is open.
    ASSERT_TRUE(menu.open());
    EXPECT_EQ(menu.menu().GetGameMenuType(), UI::GameMenu::CampaignFailed);
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eExit));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eCancel));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eMenu));
    // Outside multiplayer the menu pauses the world as it opens, before that frame's step.
    EXPECT_TRUE(universe->isPaused());
    EXPECT_EQ(universe->m_frameCount, 2u);
    app.frame(2);
    EXPECT_EQ(universe->m_frameCount, 2u) << "the world holds behind the menu";
    EXPECT_EQ(Game().getState(), GameObj::State_GameOverMenu);
    Game().requestExit();
    app.frame();
    EXPECT_EQ(Game().getState(), GameObj::State_Leaving);
    EXPECT_EQ(universe->m_frameCount, 2u);

    // A campaign mission lost: the campaign hears of it, no game-over screen.
    recorder.clear();
    Game().ExitGame();
    ASSERT_TRUE(GameObj::StartGame());
    Game().setMissionComplete(false);
    app.frame();
    EXPECT_EQ(Game().getState(), GameObj::State_LevelEndedCampaign);
    EXPECT_EQ(recorder.idsOf("Campaign::PostLevel"), std::vector<uint32_t>{0});
    EXPECT_EQ(notice.shown(), -1) << "no game-over notice";
}

TEST(GameOverTest, WithWinLoseOffAGameOverStateKeepsTheGameRunning)
{
    Diagnostics diagnostics;
    Option option("noWinLose", "false");
    GameApp app;
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_FALSE(Game().isWinLoseEnabled());
    Game().setGameOver();
    app.frame(3);
    EXPECT_EQ(universe->m_frameCount, 3u);
    EXPECT_EQ(Game().getState(), GameObj::State_GameOver);
}

// The question is the interface's yes/no dialog, made here from a small screen of the data folder
// with its heading and its message.
TEST_F(LocalGameTest, TheLocalPlayersDeathOffersToWatchOnce)
{
    scripts.Write("UI/NewUI/YesNoDialog.lua",
                  "YesNoDialog = { [1] = { type = 'Frame', name = 'm_frm', width = 200, height = 100,\n"
                  "  [1] = { type = 'TextLabel', name = 'm_lblTitle', width = 200, height = 20 },\n"
                  "  [2] = { type = 'TextLabel', name = 'm_lblMessage', y = 20, width = 200, height = 40 } } }\n");
    UI::MenuFactory::Install();
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    struct Interface {
        ~Interface()
        {
            UI::NewUIScreenManager::Destroy();
            UI::g_screenHooks = UI::ScreenHooks{};
        }
    } interface;
    GameOverNotice notice;
    ASSERT_TRUE(GameObj::StartGame());
    universe->getPlayer(0)->m_playerAlive = false;
    app.frame(2);
    screens->Flush();
    auto* dialog = dynamic_cast<UI::UIDialog*>(screens->FindScreen("YesNoDialog", false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(screens->IsActive("YesNoDialog")) << "asked once, still open";
    auto label = [&](const char* name) {
        auto* text = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement(name));
        return text != nullptr ? std::wstring(text->Text().GetText()) : std::wstring(L"(none)");
    };
    EXPECT_EQ(label("m_lblMessage"), Localizer::GetString(3619));
    EXPECT_EQ(label("m_lblTitle"), Localizer::GetString(3618));
    EXPECT_EQ(universe->m_frameCount, 2u);
    ASSERT_EQ(dialog->m_cancelCallbacks.size(), 1u);
    CallRecorder recorder;
    dialog->Cancel();
    screens->Flush();
    EXPECT_FALSE(screens->IsActive("YesNoDialog"));
    EXPECT_EQ(Game().getState(), GameObj::State_GameOver);
    app.frame();
    EXPECT_EQ(notice.shown(), UI::GameOverScreen::Defeat);
    EXPECT_FALSE(Game().hasWon());
    EXPECT_FALSE(screens->IsActive("YesNoDialog")) << "not asked again";
}

// While a game runs the profile's gameplay options reach the game's interface.
TEST_F(LocalGameTest, AppliedProfileOptionsReachTheRunningGamesInterface)
{
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_NE(MainUI::i(), nullptr);
    PlayerProfileGameOptions options;
    for (const bool on : {false, true}) {
        ProfileGameplayOptions gameplay = options.GetGameplayOptions();
        gameplay.enableMilitary = on;
        gameplay.enablePan = on;
        options.SetGameplayOptions(gameplay);
        ASSERT_TRUE(options.Apply());
        EXPECT_EQ(MainUI::i()->m_enableMilitary, on);
        EXPECT_EQ(MainUI::i()->isPanningEnabled(), on);
    }
}

TEST(PlaybackTest, ARecordingPlaysOnlyItsOwnOrdersAndEndsTheGameAtItsEnd)
{
    AIScriptFolder scripts;
    Diagnostics diagnostics;
    QvTest::TempDir dir;
    QvTest::AliasFolder player("player", dir.Path());
    {
        // A game of one frame recorded.
        GameApp recording;
        {
            Option record("enablerecord", "");
            ASSERT_TRUE(Recorder::i()->enableRecorder(true));
        }
        ASSERT_TRUE(GameObj::StartGame());
        recording.frame();
    }
    GameApp app;
    GameOverNotice notice;
    ASSERT_EQ(Recorder::i()->loadRecordedGame("temp\\recGame-0-temp.rec", false), Recorder::Status_Loaded);
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_NE(dynamic_cast<PlaybackNetwork*>(Game().getNetwork()), nullptr);
    EXPECT_EQ(Game().getUIProxy(), nullptr);
    CallRecorder recorder;
    Send(1, 0);
    EXPECT_EQ(PendingOrders(), 0u) << "the interface cannot reach a played-back game";
    Send(1, 0, true);
    app.frame();
    EXPECT_EQ(recorder.idsOf("KitOrder::Execute"), std::vector<uint32_t>{1});
    ASSERT_NE(Game().GetCPUPlayer(1), nullptr);
    EXPECT_EQ(Game().GetCPUPlayer(1)->thinkTime(), 0.0f) << "the recording holds the computer's orders";

    // The recording held one frame: it has ended.
    app.frame();
    EXPECT_EQ(universe->m_frameCount, 1u) << "nothing runs past the recording";
    EXPECT_TRUE(Game().isExitRequested());
    EXPECT_TRUE(Game().isNetworkEnded());
    recorder.clear();
    EXPECT_EQ(notice.shown(), -1);
    app.frame();
    EXPECT_EQ(notice.shown(), UI::GameOverScreen::Exit);
    EXPECT_EQ(Game().getState(), GameObj::State_Leaving);
}

namespace {

// The Windows-compatible generator written out, as the oracle of the start-position shuffle.
struct WindowsRand {
    uint32_t state;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

}  // namespace

TEST(StartPositionTest, RandomStartLocationsShuffleWithTheSeedAndDrawNoStream)
{
    struct Case {
        const char* setting;
        uint32_t seed;
        int maxPlayers;
    };
    const Case cases[] = {{"random", 12345, 4}, {"RaNdOm", 7, 3}, {"fixed", 12345, 4}, {"random", 99, 4}};
    // The slots' races 1 and 2 are the data's two race files: the fleet files carry their names.
    QvTest::TempDir data;
    QvTest::WriteFile(data / "Scripts/Races/Race1.lua", "Symbolic_Name = \"Race1\"\nPrefix = \"RC1_\"\n");
    QvTest::WriteFile(data / "Scripts/Races/Race2.lua", "Symbolic_Name = \"Race2\"\nPrefix = \"RC2_\"\n");
    SimKit::aliasFolder("data", data.Path());
    Race::Reset();
    struct Forget {
        std::string folder;
        ~Forget()
        {
            Race::Reset();
            SimKit::removeAliasFolder("data", folder);
        }
    } forget{data.Path()};
    const QvTest::RulesFixture rules("GameSetupOptions = { startlocation = { choices = { \"Fixed\", \"fixed\", \"Random\", "
                                     "\"random\", \"Odd\", \"RaNdOm\" } } }\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.seed));
        Diagnostics diagnostics;
        Option fleet("startFleet", "3");
        GameApp app(4);
        app.settings().setSetting("startlocation", c.setting);
        app.settings().m_randomSeed = c.seed;
        app.settings().setFleetText("kit");
        LevelDesc level = *app.settings().getLevelDesc(false);
        level.maxPlayers = c.maxPlayers;
        app.settings().setLevel(level);
        int expected[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        if (std::string(c.setting) != "fixed") {
            WindowsRand rand{c.seed};
            for (int swap = 0; swap < 8; ++swap) {
                const int a = rand.next() % c.maxPlayers;
                const int b = rand.next() % c.maxPlayers;
                std::swap(expected[a], expected[b]);
            }
        }
        CallRecorder recorder;
        ASSERT_TRUE(GameObj::StartGame());
        std::vector<std::string> fleets;
        std::vector<uint32_t> placed;
        for (const CallRecorder::Call& call : recorder.calls()) {
            if (call.name.rfind("PersistantData::LoadStartFleet ", 0) == 0) {
                fleets.push_back(call.name.substr(31));
                placed.push_back(call.id);
            }
        }
        EXPECT_EQ(fleets, (std::vector<std::string>{"data:scripts/startingfleets/Race103kit.lua",
                                                    "data:scripts/startingfleets/Race203kit.lua",
                                                    "data:scripts/startingfleets/Race103kit.lua",
                                                    "data:scripts/startingfleets/Race203kit.lua"}));
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < 4; ++i)
            want.push_back(i << 8 | static_cast<uint32_t>(expected[i]));
        EXPECT_EQ(placed, want);
        const RandomStream fresh(true);
        for (int s = 0; s < GameRandomStreams::kStreamCount; ++s) {
            if (s == 12)
                continue;  // the computer players' own stream, which each seeds as it starts
            uint32_t a[5], b[5];
            randomStreams->stream(s).parametersGet(&a[0], &a[1], &a[2], &a[3], &a[4]);
            fresh.parametersGet(&b[0], &b[1], &b[2], &b[3], &b[4]);
            EXPECT_EQ(std::vector<uint32_t>(a, a + 5), std::vector<uint32_t>(b, b + 5)) << "stream " << s;
        }
    }
}

namespace {

// A folder of scripts behind the alias "kit", and the application's Lua state.
class ScriptTest : public LocalGameTest {
protected:
    ScriptTest()
    {
        SimKit::aliasFolder("kit", dir.Path());
        allow_doFilePath = true;
    }
    ~ScriptTest() override { FilePath::RemoveAllAliases(); }

    static std::string Global(const char* name)
    {
        std::string value;
        LuaConfig* lua = &AppObj::Instance()->GetGlobalLuaState();
        lua->PushGlobalTable();
        if (!lua->GetString(name, value))
            value = "<none>";
        lua->PopTable();
        return value;
    }
    static void Clear(const char* name) { AppObj::Instance()->GetGlobalLuaState().RunString((std::string(name) + " = nil").c_str(), false); }

    QvTest::TempDir dir;
};

}  // namespace

// A game-end script that dumps the statistics writes the statistics file at the end of every game,
// while the game's statistics are still there.
TEST_F(ScriptTest, AGameEndScriptDumpingTheStatisticsWritesTheFileAtEveryGameEnd)
{
    QvTest::TempDir logs;
    std::string windows = logs.Path();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    ASSERT_TRUE(FilePath::AddAlias("log", "hd", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false));
    QvTest::WriteFile(dir / "end.lua", "Stats_DumpFramesToDisk(\"end\")\n");
    const bool ownsStatistics = StatLogging::Instance() == nullptr && StatLogging::Initialize();
    Option endExec("gameendexec", "kit:end.lua");
    const auto files = [&logs] {
        std::vector<std::string> names;
        if (DIR* folder = opendir(logs.Path().c_str())) {
            while (dirent* entry = readdir(folder))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(folder);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(GameObj::StartGame());
        app.frame(50);
        Game().ExitGame();
        const std::vector<std::string> names = files();
        ASSERT_EQ(names.size(), static_cast<size_t>(game));
        for (const std::string& name : names) {
            EXPECT_EQ(name.rfind("gamestats-end-00002.", 0), 0u) << name;
            const std::string text = QvTest::ReadFile(logs / name);
            EXPECT_EQ(text.rfind("frame,2\r\nfirst combat,0\r\n\r\nplayer #0 (Player0),Race(1)\r\n", 0), 0u) << text;
        }
    }
    if (ownsStatistics)
        StatLogging::Shutdown();
    FilePath::RemoveAlias("log", "hd");
}

// The start and end scripts are named by options; a name reaches dofilepath as a string, so
// quotes and brackets in it cannot turn into code, and a name longer than the limit is refused.
TEST_F(ScriptTest, StartAndEndScriptsRunByNameAndNothingElse)
{
    const std::string tricky = "start\");injected=1;--.lua";
    QvTest::WriteFile(dir / tricky, "ran = \"start\"\n");
    QvTest::WriteFile(dir / "sub/end.lua", "ran = \"end\"\n");
    Clear("ran");
    Clear("injected");
    {
        Option exec("exec", ("kit:" + tricky).c_str());
        Option endExec("gameendexec", "kit:sub\\end.lua");
        ASSERT_TRUE(GameObj::StartGame());
        EXPECT_EQ(Global("ran"), "start");
        EXPECT_EQ(Global("injected"), "<none>");
        Game().ExitGame();
        EXPECT_EQ(Global("ran"), "end");
    }

    // Names of 350 and 351 characters: the first is looked for (the file system has no path that
    // long), the second refused.
    for (size_t length : {GameObj::kExecNameMax, GameObj::kExecNameMax + 1}) {
        SCOPED_TRACE(length);
        const std::string folders = std::string(150, 'a') + "/" + std::string(150, 'b') + "/";
        const std::string file = std::string(length - 4 - folders.size() - 4, 'c') + ".lua";
        QvTest::WriteFile(dir / (folders + file), "ran = \"" + std::to_string(length) + "\"\n");
        std::string name = "kit:" + folders + file;
        for (char& c : name)
            c = c == '/' ? '\\' : c;
        ASSERT_EQ(name.size(), length);
        Option exec("exec", name.c_str());
        diagnostics.clear();
        Clear("ran");
        ASSERT_TRUE(GameObj::StartGame());
        EXPECT_EQ(Global("ran"), "<none>");
        EXPECT_EQ(diagnostics.contains("\"exec\" is longer than 350 characters"), length > GameObj::kExecNameMax);
        Game().ExitGame();
    }
}

TEST_F(LocalGameTest, AutoAIHandsTheLocalPlayerToTheComputerOnTheFirstTick)
{
    Option autoAI("autoAI", "1");
    Option script("autoAIScript", "kit:ai.lua");
    Option skill("autoAISkill", "4");
    ASSERT_TRUE(GameObj::StartGame());
    // Whatever the player had selected goes with the hand-over.
    const Player* local = universe->getPlayer(0);
    ASSERT_NE(local, nullptr);
    if (!local->getAwakeShips().empty())
        MainUI::i()->selector().addToSelected(local->getAwakeShips()[0], true);
    app.frame(2);
    ASSERT_NE(Game().GetCPUPlayer(0), nullptr);
    EXPECT_EQ(Game().GetCPUPlayer(0)->getLevelOfDifficulty(), 0) << "a skill of 4 is refused";
    // The script named is not there: the default one runs.
    EXPECT_EQ(Game().GetCPUPlayer(0)->getScript(), QV2CpuPlayer::kDefaultScript);
    EXPECT_EQ(Marker(0), 1.0);
    EXPECT_TRUE(Game().GetCPUPlayer(0)->IsEnabled());
    EXPECT_TRUE(MainUI::i()->selector().getSelected().empty());
}

TEST(ComputerPlayerTest, TakingOverAComputerSlotHandsTheOldSideToTheComputer)
{
    AIScriptFolder scripts;
    for (int format : {GameSettings::RF_SKIRMISH, GameSettings::RF_CAMPAIGN}) {
        SCOPED_TRACE(format);
        Diagnostics diagnostics;
        GameApp app(3, format);
        ASSERT_TRUE(GameObj::StartGame());
        ASSERT_NE(Game().GetCPUPlayer(2), nullptr);
        Game().ChangeLocalPlayer(0);  // already local: nothing
        CallRecorder recorder;
        Game().ChangeLocalPlayer(2);
        EXPECT_EQ(Game().GetCPUPlayer(2), nullptr);
        ASSERT_NE(Game().GetCPUPlayer(0), nullptr);
        EXPECT_EQ(Game().GetCPUPlayer(0)->IsEnabled(), format != GameSettings::RF_CAMPAIGN);
        EXPECT_EQ(app.settings().GetLocalPlayerIndex(), 2);
        EXPECT_EQ(app.settings().getPlayerType(0), GameSettings::PST_Computer);
        EXPECT_EQ(app.settings().getPlayerType(2), GameSettings::PST_Human);
        EXPECT_EQ(MainUI::i()->getCurrentPlayer(), universe->getPlayer(2));
        EXPECT_EQ(viewGetPlayer(), universe->getPlayer(2));
        EXPECT_EQ(Game().getCPUPlayers().size(), 2u) << "the computer of slot 2 went, one for slot 0 came";
        EXPECT_EQ(Marker(0), 1.0);
        // A human slot cannot be taken over.
        app.settings().setPlayerType(1, GameSettings::PST_Human);
        Game().ChangeLocalPlayer(1);
        EXPECT_EQ(app.settings().GetLocalPlayerIndex(), 2);
    }
}

TEST(ComputerPlayerTest, ComputerPlayersSaveAndLoadWithTheGame)
{
    AIScriptFolder scripts;
    Diagnostics diagnostics;
    GameApp app(3);
    ASSERT_TRUE(GameObj::StartGame());
    app.frame(2);
    CallRecorder recorder;
    // Each computer's script state changes after its oninit; the save keeps it.
    for (uint32_t p : {1u, 2u})
        ASSERT_TRUE(Game().GetCPUPlayer(p)->getLuaConfig()->RunString(p == 1 ? "marker = 11" : "marker = 12", false));
    const std::string save = SimKit::saveRunningGame(SaveType_Full);
    size_t chunks = 0;
    for (size_t at = save.find("QV2CpuPlayer"); at != std::string::npos; at = save.find("QV2CpuPlayer", at + 1))
        ++chunks;
    EXPECT_EQ(chunks % 2, 0u);
    EXPECT_EQ(chunks / 2, 2u) << "one chunk (named at both ends) per computer player";
    Game().ExitGame();
    recorder.clear();
    ASSERT_TRUE(scripts.LoadGame(save));
    ASSERT_EQ(Game().getCPUPlayers().size(), 2u);
    EXPECT_EQ(Marker(1), 11.0) << "the saved value wins over oninit's";
    EXPECT_EQ(Marker(2), 12.0);
    EXPECT_EQ(recorder.count("GorvathRaiseEvent skirmish_level_loaded"), 1u);
    EXPECT_EQ(recorder.count("  skirmish_level=Kit Level"), 1u);
    EXPECT_EQ(universe->m_frameCount, 2u);
}

// Loading a save that lacks one of the game session's chunks, or ends inside it (its checksum
// made to match, so that the load meets the damage where it lies), fails naming the module and
// leaves no game behind.
TEST(DamagedSaveTest, AMissingOrCutChunkFailsTheLoadNamingTheModule)
{
    const QvTest::FatalReportsExpected theSaveReportsItsDamage;
    std::string save;
    {
        Diagnostics diagnostics;
        GameApp app;
        ASSERT_TRUE(GameObj::StartGame());
        ObjectiveList::i()->AddObjective(L"Hold", 0);
        app.frame(2);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    struct Case {
        const char* token;
        bool cut;
        const char* module;
    };
    const Case cases[] = {
        {"GameObj:", false, "GameObj"},
        {"GameObj:", true, "GameObj"},
        {"GameRandomStreams:", false, "RandomStream"},
        {"GameRandomStreams:", true, "RandomStream"},
        {"ObjectiveList:", false, "Objectives"},
        {"ObjectiveList:", true, "Objectives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + (c.cut ? " cut" : " missing"));
        std::string damaged = save;
        const size_t at = damaged.find(c.token);
        ASSERT_NE(at, std::string::npos);
        if (c.cut) {
            damaged.resize(at + std::string(c.token).size() + 12);
        } else {
            for (size_t p = at; p != std::string::npos; p = damaged.find(c.token, p))
                damaged[p] = 'X';
        }
        Diagnostics diagnostics;
        GameApp app;
        EXPECT_FALSE(SimKit::loadGame(SimKit::resealed(damaged)));
        EXPECT_FALSE(GameObj::IsRunning());
        EXPECT_EQ(universe, nullptr);
        EXPECT_EQ(ObjectiveList::i(), nullptr);
        EXPECT_EQ(GameObjInit::List()->started, 0);
        EXPECT_TRUE(diagnostics.contains(std::string("Error starting up ") + c.module + "."));
        EXPECT_GE(diagnostics.fatalCount(), 1u) << "the save's own report of the damage";
    }
}

// Networked games: three human slots (this machine 100 hosts; 200 and 300 join) and a computer
// player run by this machine.
namespace {

// The scripted peers here take no part in the content download (its own tests play it): it
// succeeds, or fails where a test says so through the recorder.
bool ContentDownloadStandIn() { return StandIn::succeeds("ContentDownloadFSM::Run"); }

// For the life of a test of a networked game's start.
struct ContentDownloadScripted {
    ContentDownloadScripted() { GameObj::s_contentDownload = ContentDownloadStandIn; }
    ~ContentDownloadScripted() { GameObj::s_contentDownload = nullptr; }
};

class SessionGameTest : public ::testing::Test {
protected:
    AIScriptFolder scripts;
    ContentDownloadScripted contentDownload;
    SessionGameTest() : app(4, GameSettings::RF_MULTIPLAYER)
    {
        const uint64_t ids[4] = {100, 200, 300, 100};
        for (uint32_t i = 0; i < 4; ++i) {
            app.settings().setPlayerType(i, i < 3 ? GameSettings::PST_Human : GameSettings::PST_Computer);
            app.settings().setNetworkID(i, ids[i]);
        }
        session = new TestNet::ScriptedSession<Net::SteamSession>;
        session->SetRoles(100, 100);
        session->SetPlayers({{100, L"Host"}, {200, L"Joiner"}, {300, L"Leaver"}});
        session->RememberLobby();
        session->AddLostLobbyPlayer(400, L"Quitter");
        // A start message with a wrong second byte does not count; 300 leaves; 200's start message
        // (0x5F: the lowest bit does not matter) completes the start.
        session->Queue(Net::Message::Data, 200, {0x5E, 0x01});
        session->Queue(Net::Message::PlayerDestroyed, 300);
        session->Queue(Net::Message::Data, 200, {0x5F, 0x00});
        // As the staging area leaves it when the match starts.
        session->SwitchSXManager(true);
        app.settings().setSession(session);
    }

    P2PNetwork& Network() { return *dynamic_cast<P2PNetwork*>(Game().getNetwork()); }
    // Bundle packets of the other players (200, 300) for `count` more frames, each carrying the
    // sync word given (by default the local player's, which the early frames all carry): the lock
    // step runs a frame once the local player has sent its own.
    void FeedFrames(int count, uint32_t syncWord = 0)
    {
        if (syncWord == 0)
            syncWord = Network().getSyncWords().front();
        for (uint64_t id : {uint64_t(200), uint64_t(300)}) {
            P2PNetwork::ReceiveQueue& queue = Network().queues()[id];
            const uint32_t first = queue.packets.empty() ? queue.nextPacketNumber : queue.packets.back().number + 1;
            for (int i = 0; i < count; ++i) {
                std::ostringstream out;
                FrameOrders(syncWord, first + static_cast<uint32_t>(i), 0).Serialize(out);
                queue.InsertPacket(P2PNetwork::Packet(first + static_cast<uint32_t>(i), 0, out.str()));
            }
        }
    }

    TestNet::ManualClock clock;
    Diagnostics diagnostics;
    GameApp app;
    TestNet::ScriptedSession<Net::SteamSession>* session;
};

}  // namespace

TEST_F(SessionGameTest, EveryHumanPlayersStartMessageIsAwaited)
{
    ChatMsg::shutdown();
    CallRecorder recorder;
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_EQ(Game().getSession(), session);
    EXPECT_EQ(app.settings().getSession(), nullptr) << "the game took the session";
    ASSERT_EQ(session->broadcasts.size(), 1u);
    EXPECT_EQ(session->broadcasts[0].data, (std::vector<uint8_t>{0x5E, 0x00}));
    EXPECT_EQ(session->broadcasts[0].type, Net::PacketType::Data);
    EXPECT_EQ(session->broadcasts[0].mode, Net::SendMode::Reliable);
    EXPECT_EQ(session->broadcasts[0].priority, Net::SendPriority::Normal);
    EXPECT_EQ(session->QueuedCount(), 0u);
    EXPECT_EQ(app.settings().getPlayerType(2), GameSettings::PST_Open) << "the player who left";
    EXPECT_EQ(session->GetAutoDropPlayerTime(), 0) << "the lock step handles drops from here";
    EXPECT_FALSE(session->IsSXManagerOn());
    EXPECT_EQ(recorder.count("NewTaskbar::SwitchToSkirmish"), 0u);
    EXPECT_NE(Game().getUIProxy(), nullptr);
    ASSERT_EQ(ChatMsg::instance()->getCount(), 1) << "the lost player's notice, shown here only";
    const wchar_t* text = nullptr;
    ChatMsgType kind = CMT_All;
    ASSERT_TRUE(ChatMsg::instance()->getReceivedMessage(&text, nullptr, &kind, nullptr));
    EXPECT_EQ(std::wstring(text), L"Quitter " + Localizer::GetString(1212));
    EXPECT_EQ(kind, CMT_LocalNotice);
    ChatMsg::shutdown();
    ASSERT_NE(Game().GetCPUPlayer(3), nullptr);
    EXPECT_EQ(Game().getCPUPlayers().size(), 1u);

    FeedFrames(5);
    app.frame(4);
    EXPECT_EQ(recorder.count("GorvathRaiseEvent match_game_started"), 1u) << "the host reports the match";
    EXPECT_EQ(recorder.count("  match_number_of_players=3"), 1u);
}

// The session orders act on the game's network when they run: a queued drop schedules, a kick
// removes at once, a drop of this player is a kick-out, a drop order with the kick bit kicks on a
// platform session.
TEST_F(SessionGameTest, SessionOrdersActOnTheGamesNetworkWhenTheyRun)
{
    ASSERT_TRUE(GameObj::StartGame());
    QueuePlayerDropOrder(0, 200, 77).Execute();
    EXPECT_EQ(Network().getQueues().at(200).dropFrame, 77u);
    PlayerKickOrder(0, 300).Execute();
    EXPECT_EQ(Network().getQueues().count(300), 0u);
    DropPlayerOrder(0, 200, true).Execute();
    EXPECT_EQ(Network().getQueues().count(200), 0u);
    EXPECT_EQ(app.settings().getPlayerType(1), GameSettings::PST_Closed) << "the kicked player's slot closes";
    Diagnostics diagnostics;
    DropPlayerOrder(0, 100, false).Execute();
    // Without the message box's screen the message goes to the diagnostics.
    EXPECT_TRUE(diagnostics.contains("ErrorMessage screen does not exist")) << "this player was kicked out";
    ChatMsg::shutdown();
    GameMsg_Chat chat;
    chat.text = L"hello";
    ChatOrder(chat).Execute();
    EXPECT_EQ(ChatMsg::instance()->getCount(), 1);
    ChatMsg::shutdown();
}

TEST_F(SessionGameTest, OrdersOfDeadPlayersAreDroppedExceptTheNetworksOwn)
{
    ASSERT_TRUE(GameObj::StartGame());
    universe->getPlayer(1)->m_playerAlive = false;
    for (uint8_t type : {1, 55, 56, 57, 58, 59})
        Send(type, 1);
    Send(1, 0);
    // The network's own orders go out at once, outside the lock step; the rest wait in the bundle.
    std::vector<uint32_t> sent;
    for (size_t i = 1; i < session->broadcasts.size(); ++i)
        sent.push_back(session->broadcasts[i].data[0] >> 1);
    EXPECT_EQ(sent, (std::vector<uint32_t>{56, 57, 58}));
    const FrameOrders& pending = Network().getPendingBundle();
    std::vector<uint32_t> types;
    for (uint32_t i = 0; i < pending.size(); ++i)
        types.push_back(pending[i]->type);
    EXPECT_EQ(types, (std::vector<uint32_t>{1}));
}

TEST_F(SessionGameTest, AStoppedSimulationStillChecksLagRunsTheScriptsAndUpdatesTheSlowDown)
{
    // The notice's clock: made at 1 s, the lag reports come at 50 s, past its first quiet 15 s.
    static uint32_t s_now = 1000;
    const auto previousClock = UI::PlayerLaggingScreen::s_clock;
    UI::PlayerLaggingScreen::s_clock = [] { return s_now; };
    UI::PlayerLaggingScreen laggingScreen("PlayerLaggingScreen");
    UI::NewUIScreenManager::i()->AddScreen(&laggingScreen);
    s_now = 50000;
    ASSERT_TRUE(GameObj::StartGame());
    // Player 200 has trailed for a while: its lag counter is at the top.
    Network().queues()[200].lagCounter = 20;
    universe->SetSlowDownSpeed(0.0f, 0.0f);
    ASSERT_EQ(universe->getSpeedRepetitions(), 0);
    // The mission-script host's steps, counted by a rule of its own.
    Saga::i()->getLuaConfig()->RegisterCFunc("RecordStep", [](lua_State*) {
        StandIn::record("mission rule");
        return 0;
    });
    Saga::i()->ruleSystem().Rule_AddGeneric("RecordStep", "");
    CallRecorder recorder;
    // A forced fog clears the force flag, so the flag shows whether one ran in each frame.
    for (int frame = 0; frame < 2; ++frame) {
        FogOfWar::m_forceUpdate = true;
        app.frame(1);
        EXPECT_FALSE(FogOfWar::m_forceUpdate) << "the stopped world's forced fog, frame " << frame;
    }
    EXPECT_EQ(universe->m_frameCount, 0u);
    EXPECT_EQ(laggingScreen.LaggingId(), 200u) << "the lagging player's notice";
    EXPECT_NE(laggingScreen.LaggingPlayer(), nullptr);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(UI::NewUIScreenManager::i()->IsActive("PlayerLaggingScreen"));
    UI::PlayerLaggingScreen::s_clock = previousClock;
    EXPECT_EQ(recorder.count("mission rule"), 2u);
    UI::NewUIScreenManager::i()->RemoveScreen(&laggingScreen);
}

TEST_F(SessionGameTest, ANetworkGrantingNoFrameLetsTheComputerThinkWithoutATick)
{
    ASSERT_TRUE(GameObj::StartGame());
    // Nothing from the other players yet: the lock step grants no frame.
    CallRecorder recorder;
    app.frame(2);
    EXPECT_EQ(universe->m_frameCount, 0u);
    ASSERT_NE(Game().GetCPUPlayer(3), nullptr);
    EXPECT_FLOAT_EQ(Game().GetCPUPlayer(3)->thinkTime(), 2 * UniverseUpdatePeriod);
    FeedFrames(10);
    app.frame(4);
    EXPECT_GE(universe->m_frameCount, 2u);
}

TEST_F(SessionGameTest, APausedNetworkGameStepsUntilTheNetworkHoldsIt)
{
    ASSERT_TRUE(GameObj::StartGame());
    FeedFrames(10);
    app.frame(3);
    const uint32_t before = universe->m_frameCount;
    ASSERT_GE(before, 1u);
    universe->pauseUniverse(true);
    app.frame();
    EXPECT_EQ(universe->m_frameCount, before + 1) << "a paused network game steps on the frames it has";
    // A drop sequence holds the simulation (the session clock stands still: it stays in it).
    Network().InitiateDropSequence(100, PlayersList(300), nullptr);
    ASSERT_TRUE(Network().HoldGameSim());
    app.frame();
    EXPECT_EQ(universe->m_frameCount, before + 1);
}

TEST_F(SessionGameTest, ANetworkThatRefusesAFrameEndsTheGameAsADefeat)
{
    ASSERT_TRUE(GameObj::StartGame());
    // The other two agree on a state this peer does not have: it is out of sync.
    FeedFrames(10, 0x7FFF7FFE);
    GameOverNotice notice;
    // The lobby's back-end hears the local player's status word (its back-end starts from 7).
    static std::vector<std::string> s_lobbyCalls;
    s_lobbyCalls.clear();
    AppObj::Instance()->GetLobby()->SetNetwork(new LobbyKit::ScriptedNetwork(&s_lobbyCalls));
    app.frame(3);
    EXPECT_EQ(universe->m_frameCount, 0u) << "no tick for a refused frame";
    EXPECT_TRUE(Game().isNetworkEnded());
    app.frame();
    EXPECT_EQ(Game().getState(), GameObj::State_Leaving);
    EXPECT_EQ(notice.shown(), UI::GameOverScreen::Exit);
    std::vector<std::string> statuses;
    for (const std::string& call : s_lobbyCalls)
        if (call.rfind("PlayerSetStatus", 0) == 0)
            statuses.push_back(call);
    EXPECT_EQ(statuses, std::vector<std::string>{"PlayerSetStatus 3 game"}) << "the in-game bit (4) cleared, once";
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
}

// Host migration: every computer slot of the game, 6 and 7 included, moves to the new host.
TEST(HostMigrationTest, TheNewHostRunsEveryComputerPlayer)
{
    ContentDownloadScripted contentDownload;
    Diagnostics diagnostics;
    GameApp app(8, GameSettings::RF_MULTIPLAYER);
    app.settings().setNetworkID(0, 50);
    for (uint32_t i = 1; i < 8; ++i)
        app.settings().setNetworkID(i, 999);
    auto* session = new TestNet::ScriptedSession<Net::Session>;
    session->SetRoles(50, 999);
    session->SetPlayers({{50, L""}, {999, L""}});
    app.settings().setSession(session);
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_TRUE(Game().getCPUPlayers().empty()) << "the old host ran them";
    session->SetRoles(50, 50);
    Game().OnHostMigration();
    for (uint32_t i = 1; i < 8; ++i) {
        EXPECT_EQ(app.settings().GetGPInfoFromPlayerID(i)->networkID, 50u) << i;
        EXPECT_NE(Game().GetCPUPlayer(i), nullptr) << i;
    }
    EXPECT_EQ(Game().getCPUPlayers().size(), 7u);
    Game().OnHostMigration();
    EXPECT_EQ(Game().getCPUPlayers().size(), 7u) << "a slot already run keeps its player";
}

TEST_F(SessionGameTest, WhoMayKick)
{
    ASSERT_TRUE(GameObj::StartGame());
    struct Case {
        uint64_t local, host, asked;
        bool expected;
    };
    // The host can be kicked by the first human slot that is not the host's; anyone else by the host.
    const Case cases[] = {
        {100, 100, 100, false}, {200, 100, 100, true},  {300, 100, 100, false},
        {100, 100, 200, true},  {200, 100, 200, false}, {200, 200, 300, true},
    };
    for (const Case& c : cases) {
        session->SetRoles(c.local, c.host);
        EXPECT_EQ(Game().CanPlayerKick(c.asked), c.expected) << c.local << " " << c.host << " " << c.asked;
    }
    session->SetRoles(100, 100);
}

TEST_F(SessionGameTest, AKickIsReportedOnceAndTheGameLeavesAfterItsQueuesEmpty)
{
    ASSERT_TRUE(GameObj::StartGame());
    session->sendQueue[200] = 2;
    Diagnostics diagnostics;
    Game().OnKickedOut();
    // Without the message box's screen the message goes to the diagnostics; the second kick adds
    // nothing.
    EXPECT_TRUE(diagnostics.contains("ErrorMessage screen does not exist"));
    const size_t reported = diagnostics.lines().size();
    Game().OnKickedOut();
    EXPECT_EQ(diagnostics.lines().size(), reported);
    // The kick takes effect with the next frame the lock step grants.
    FeedFrames(5);
    app.frame(3);
    EXPECT_TRUE(Game().isExitRequested());
    EXPECT_FALSE(Game().hasWon());
    EXPECT_EQ(*session->queueQueries, (std::vector<uint64_t>{200, 200, 200, 300}));
}

TEST_F(SessionGameTest, ALostLobbyConnectionEndsTheGameWithItsReason)
{
    ASSERT_TRUE(GameObj::StartGame());
    Lobby* lobby = AppObj::Instance()->GetLobby();
    lobby->SetNetwork(new LobbyKit::ScriptedNetwork);
    lobby->SetEventCallback(lobby->GetInGameLobbyEvent());
    lobby->GetInGameLobbyEvent()->OnLobbySessionDeleted(5);
    lobby->GetInGameLobbyEvent()->OnLobbyChat(LobbyChat_Channel, 1, 2, L"a", L"b");
    EXPECT_FALSE(Game().isExitRequested()) << "other lobby events are ignored";
    EXPECT_NE(lobby->GetNetwork(), nullptr);
    // A back-end reports the loss through its queue.
    auto* network = new LobbyKit::ScriptedNetwork;
    network->queue.push_back(BufferMessage::WithText(BufferMessage::Disconnected, L"The host left."));
    lobby->SetNetwork(network);
    lobby->Update();
    EXPECT_EQ(lobby->GetNetwork(), nullptr);
    EXPECT_TRUE(Game().isExitRequested());
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, GameResult::GR_LobbyLost);
    EXPECT_EQ(AppObj::Instance()->GetGameResult().message, L"The host left.");
    lobby->SetEventCallback(nullptr);
    Game().ExitGame();
}

TEST_F(SessionGameTest, LeavingTellsThePeersToDropThisPlayer)
{
    ASSERT_TRUE(GameObj::StartGame());
    FeedFrames(10);
    app.frame(4);
    const uint32_t frame = universe->m_frameCount;
    ASSERT_GE(frame, 1u);
    session->MakeLinkQuiet(200, 3000);
    session->sendQueue[200] = 5;
    session->queueQueries->clear();
    const auto queries = session->queueQueries;
    CallRecorder recorder;
    // The lobby's back-end hears whether the player still plays.
    static std::vector<std::string> s_lobbyCalls;
    s_lobbyCalls.clear();
    AppObj::Instance()->GetLobby()->SetNetwork(new LobbyKit::ScriptedNetwork(&s_lobbyCalls));
    Game().DropPlayer(200, false);
    EXPECT_EQ(Network().getNetState(), P2PNetwork::NS_PlayerDropping);
    EXPECT_EQ(Network().getDropData().accused.ids(), std::vector<uint64_t>{200});
    EXPECT_EQ(Network().getDropData().initiator, 100u);
    // Quitting asks every peer, outside the lock step, to drop this player 15 frames ahead.
    Game().NetworkPlayerQuit();
    ASSERT_FALSE(session->broadcasts.empty());
    const std::vector<uint8_t>& last = session->broadcasts.back().data;
    std::istringstream in(std::string(last.begin(), last.end()));
    std::unique_ptr<Order> order = ExtractOrder(in);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->getType(), OrderType::QueuePlayerDrop);
    const auto& drop = static_cast<const QueuePlayerDropOrder&>(*order);
    EXPECT_EQ(drop.playerId, 100u);
    EXPECT_EQ(drop.frame, frame + 15u);
    EXPECT_EQ(drop.player, 0u);
    recorder.clear();
    Game().requestExit();
    Game().ExitGame();
    EXPECT_EQ(recorder.count("GorvathRaiseEvent match_quit"), 1u);
    EXPECT_EQ(recorder.count("StatLogging::DumpToGorvath"), 1u);
    EXPECT_EQ(std::count(s_lobbyCalls.begin(), s_lobbyCalls.end(), "PlayerSetPlaying 0"), 1);
    EXPECT_EQ(std::count(s_lobbyCalls.begin(), s_lobbyCalls.end(), "PlayerSetPlaying 1"), 0);
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
    // A quiet link is not waited for.
    EXPECT_EQ(*queries, (std::vector<uint64_t>{200, 300}));
}

TEST_F(SessionGameTest, AFailedContentDownloadDoesNotStartTheGame)
{
    CallRecorder recorder;
    recorder.failOn("ContentDownloadFSM::Run");
    EXPECT_FALSE(GameObj::StartGame());
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 7);
    EXPECT_EQ(app.settings().getSession(), nullptr);
    // The settings are reset: eight missing slots (the level stays chosen).
    EXPECT_EQ(app.settings().getMaxPlayers(), 8u);
    EXPECT_EQ(app.settings().getPlayerType(0), GameSettings::PST_Open);
    EXPECT_EQ(recorder.count("LoadingScreenRenderer::UpdateCallback"), 0u);
}

// A campaign level's dictionaries load with the game and go with it; a ".dat" that does not load
// is tried again as ".ucs".
TEST(CampaignDictionaryTest, TheLevelsDictionariesLoadWithTheGameAndUnloadAfter)
{
    Diagnostics diagnostics;
    QvTest::TempDir dir;
    SimKit::aliasFolder("kit", dir.Path());
    Localizer::Initialize();
    QvTest::WriteFile(dir / "camp/datfiles.lua",
                      "Dictionaries = { { name = \"kit:camp\\\\text.dat\" }, { name = \"kit:camp\\\\wide.dat\" } }\n");
    QvTest::WriteFile(dir / "camp/text.dat", "filerange 2000 2999\nrangestart 2000 2099\n2000 Hello\nrangeend\n");
    const std::u16string wide = u"3000 Wide\r\n";
    std::string ucs = "\xFF\xFE";
    for (char16_t c : wide) {
        ucs += static_cast<char>(c & 0xFF);
        ucs += static_cast<char>(c >> 8);
    }
    QvTest::WriteFile(dir / "camp/wide.ucs", ucs);
    Campaign::Instance()->m_levelDirectory = "kit:camp";
    {
        GameApp app(1, GameSettings::RF_CAMPAIGN);
        ASSERT_TRUE(GameObj::StartGame());
        EXPECT_EQ(Campaign::Instance()->GetLocalizers(),
                  (std::vector<std::string>{"kit:camp\\text.dat", "kit:camp\\wide.ucs"}));
        EXPECT_EQ(Localizer::GetString(2000), L"Hello");
        EXPECT_EQ(Localizer::GetString(3000), L"Wide");
        Game().ExitGame();
        EXPECT_TRUE(Campaign::Instance()->GetLocalizers().empty());
        wchar_t out[16];
        EXPECT_FALSE(Localizer::GetString(out, 16, 2000));
        EXPECT_FALSE(Localizer::GetString(out, 16, 3000));
    }
    Campaign::Instance()->m_levelDirectory.clear();
    Localizer::Shutdown();
    FilePath::RemoveAllAliases();
}

// The main region's game events: those of the event-to-command map become interface commands with
// their two values (the zoom key's does nothing), an event switched off does nothing, and with
// every interface command disabled only the map's events still go through (the interface keeps its
// cancel command itself).
TEST(MainRegionEvents, GameEventsBecomeInterfaceCommandsOrTheScreensOwn)
{
    MainUIImpl& ui = *MainUIImpl::i();
    ui.reset();
    struct Row {
        const char* what;
        int32_t event;
        int32_t first, second;
        int32_t stored[3];
    } rows[] = {
        {"select group 4", 23, 4, 7, {4, 7, 0}},
        {"make group 2", 22, 2, 0, {2, 0, 0}},
        {"zoom: ignored", 29, 9, 9, {-5, -5, -5}},
        {"no such event", 87, 9, 9, {-5, -5, -5}},
        {"before the first", -1, 9, 9, {-5, -5, -5}},
    };
    for (const Row& row : rows) {
        ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = -5;
        MainScreen::MainRegionUserEvent(row.event, row.first, row.second);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ui.m_args[i], row.stored[i]) << row.what << " " << i;
    }
    ui.m_args[0] = -5;
    EXPECT_TRUE(MainScreen::EnableGameEvent(23, false));
    MainScreen::MainRegionUserEvent(23, 4, 0);
    EXPECT_EQ(ui.m_args[0], -5) << "switched off";
    EXPECT_FALSE(MainScreen::EnableGameEvent(23, true));

    // The screen's own events (21, the menu) wait while every interface command is disabled.
    InGameMenuScreen menu;
    MainUI::i()->disableAllCommands();
    MainScreen::MainRegionUserEvent(21, 0, 0);
    EXPECT_FALSE(menu.open());
    ui.m_args[0] = -5;
    MainScreen::MainRegionUserEvent(1, 3, 0);
    EXPECT_EQ(ui.m_args[0], 3) << "the cancel key still reaches the interface";
    MainUI::i()->enableAllCommands();
    MainScreen::MainRegionUserEvent(21, 0, 0);
    EXPECT_TRUE(menu.open());
    MainScreen::MainRegionUserEvent(21, 0, 0);
    EXPECT_FALSE(menu.open());
    if (universe != nullptr)
        universe->pauseUniverse(false);
    ui.reset();
}
