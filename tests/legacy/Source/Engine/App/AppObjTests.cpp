// The legacy application object's life over a list of recording entries: the walk and its reverse
// shut-down, a failing entry, the requests carried out at the next pass of the main loop (the later
// of two in one pass wins, a restart walks the whole list again keeping the state), the
// command line's game replacing the first request, and the key bindings' reassignments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/App/AppInitDataPath.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/App/GameLuaLibraries.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Sound/SoundTask.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/AliasTable.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TraceLog.h"
#include "tests/Support/WarningLog.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"
#include "tools/bigtool/BigWriter.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace {

// A read-only alias over a test's folder while it lives.
class FolderAlias {
public:
    FolderAlias(const char* alias, std::string folder) : m_alias(alias)
    {
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        m_source = "test " + folder;
        EXPECT_TRUE(FilePath::AddAlias(alias, m_source.c_str(), 100, FilePathHD::Create((folder + "\\").c_str(), SM_Read)));
    }
    ~FolderAlias() { FilePath::RemoveAlias(m_alias.c_str(), m_source.c_str()); }

private:
    std::string m_alias;
    std::string m_source;
};

using Log = std::vector<std::string>;
Log sLog;

// What each pass of the main loop does: the requests made in it (in order), then whether it quits.
struct Pass {
    std::vector<AppObj::RequestType> requests;
    bool quit = false;
    // The screenshot key pressed in the pass.
    bool screenshot = false;
    // A saved game asked for in the pass (after the requests), when not empty.
    std::string load;
    // What the pass does first, when set.
    void (*probe)() = nullptr;
};
std::vector<Pass> sPasses;
size_t sPass = 0;
// The entry that fails (by name) on the walk of that number (from 1), or none.
std::string sFailing;
int sFailingWalk = 0;
int sWalk = 0;
// The requests the "front end" entry makes on each walk (as the command line's game does).
std::vector<AppObj::RequestType> sFrontEndRequests;
// What the game start answers.
std::string sGameRefusal;
bool sGameRunning = false;

std::string StateText()
{
    AppObj* app = AppObj::Instance();
    return "state " + std::to_string(app->GetState()) + " pending " + std::to_string(app->GetPendingRequest());
}

// Plays the cases' passes: before each pass's requests it notes the state the last pass left.
class PassDriver : public Task {
public:
    int taskFunction(float) override
    {
        sLog.push_back("pass: " + StateText());
        if (sPass >= sPasses.size()) {
            AppObj::Instance()->Quit();
            return 0;
        }
        const Pass pass = sPasses[sPass++];
        if (pass.probe != nullptr)
            pass.probe();
        for (AppObj::RequestType request : pass.requests)
            AppObj::Instance()->Request(request);
        if (!pass.load.empty())
            AppObj::Instance()->Request(AppObj::Request_LoadGame, pass.load);
        if (pass.quit)
            AppObj::Instance()->Quit();
        if (pass.screenshot)
            g_bTakeScreenshot = true;
        return 0;
    }
};
PassDriver* sDriver = nullptr;

// The recording list: five entries, the first counting the walks, the second bringing the task
// manager up (the passes' driver is a task), the fourth (as the application's "front end") making
// the command line's requests and starting the driver; the last has no shut-down.
const char* const kEntryNames[] = {"Start AppSystems", "Task Manager", "Middle", "front end", "Last"};

bool Up(int index)
{
    const std::string name = kEntryNames[index];
    if (index == 0)
        ++sWalk;
    if (index == 1 && !taskStartup())
        return false;
    if (index == 3)
        for (AppObj::RequestType request : sFrontEndRequests)
            AppObj::Instance()->Request(request);
    if (sFailing == name && sWalk == sFailingWalk) {
        sLog.push_back("fail " + name);
        return false;
    }
    sLog.push_back("up " + name);
    if (index == 3) {
        sDriver = new PassDriver;
        sDriver->startTask("PassDriver", 0.0f, TaskOncePerFrame);
    }
    return true;
}

bool Down(int index)
{
    if (index == 3 && sDriver != nullptr) {
        sDriver->stopTask();
        delete sDriver;
        sDriver = nullptr;
    }
    sLog.push_back("down " + std::string(kEntryNames[index]));
    return index != 1 || taskShutdown();
}

template <int I>
bool EntryUp()
{
    return Up(I);
}
template <int I>
bool EntryDown()
{
    return Down(I);
}
template <int I>
InitListEntry Entry()
{
    return {kEntryNames[I], EntryUp<I>, I == 4 ? nullptr : EntryDown<I>, nullptr, nullptr};
}

InitListEntry sEntries[] = {Entry<0>(), Entry<1>(), Entry<2>(), Entry<3>(), Entry<4>(), {}};
InitList sList = {0, sEntries};

// The settings' rubric each start saw (when there were settings).
std::vector<int32_t> sStartRubrics;

std::string StartGame()
{
    if (const GameSettings* settings = GameSettings::Instance())
        sStartRubrics.push_back(settings->getGameRubric());
    sLog.push_back(sGameRefusal.empty() ? "game start" : "game refused");
    sGameRunning = sGameRefusal.empty();
    return sGameRefusal;
}
void ExitGame()
{
    // A game's end leaves the settings without a rubric, as the game object's does.
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_NONE);
    sLog.push_back("game exit");
    sGameRunning = false;
}
bool GameRunning() { return sGameRunning; }

class LegacyAppObj : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(AppObj::Instance(), nullptr) << "made before the process entry";
        saved = AppObj::gameHooks();
        AppObj::gameHooks() = {StartGame, ExitGame, GameRunning};
        AppObj::UseList(&sList);
        sLog.clear();
        sPasses.clear();
        sPass = 0;
        sFailing.clear();
        sFailingWalk = 0;
        sWalk = 0;
        sFrontEndRequests.clear();
        sGameRefusal.clear();
        sGameRunning = false;
        sStartRubrics.clear();
        AppObj::Instance()->GetGameResult() = GameResult();
    }
    void TearDown() override
    {
        dataAlias.reset();
        AppObj::UseList(nullptr);
        AppObj::gameHooks() = saved;
    }
    AppObj::GameHooks saved{};

    // A data folder of the test's own holding one file, under the alias "data".
    void MountData(const std::string& file, const std::string& text)
    {
        QvTest::WriteFile(data / file, text);
        dataAlias = std::make_unique<FolderAlias>("data", data.Path());
    }
    QvTest::TempDir data;
    std::unique_ptr<FolderAlias> dataAlias;
};

const Log kWalk = {"up Start AppSystems", "up Task Manager", "up Middle", "up front end", "up Last"};
const Log kDown = {"down front end", "down Middle", "down Task Manager", "down Start AppSystems"};

Log Join(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The list over recording entries and the passes a task plays: the walk and its reverse, the
// requests carried out at the next pass (the later of one pass wins, the command line's game
// replaces the first request, a game that does not start returns to the front end, a restart walks
// everything again keeping the state), and a failing entry that shuts the started ones down in
// reverse, runs no pass and is named by Run, on the first walk or after a restart.
TEST_F(LegacyAppObj, TheListIsWalkedAndRequestsAreCarriedOutBetweenPasses)
{
    using R = AppObj::RequestType;
    struct Case {
        const char* what;
        std::vector<R> frontEnd;
        std::vector<Pass> passes;
        std::string refusal;
        // The entry that fails and on which walk, and Run's text; none for a run that quits.
        const char* failing;
        int walk;
        const char* text;
        Log expected;
    };
    const Case cases[] = {
        {"the first pass starts the application",
         {},
         {{}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk, {"pass: state 0 pending 1", "pass: state 1 pending 0"}, kDown})},
        {"the command line's game replaces the first request: no front end before the game",
         {R::Request_StartGame},
         {{}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk, {"pass: state 0 pending 2", "game start", "pass: state 2 pending 0", "game exit"}, kDown})},
        {"two requests in one pass: only the later",
         {},
         {{}, {{R::Request_StartGame, R::Request_ExitToFrontEnd}}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk, {"pass: state 0 pending 1", "pass: state 1 pending 0", "pass: state 1 pending 0"}, kDown})},
        {"a game that does not start returns to the front end",
         {},
         {{}, {{R::Request_StartGame}}},
         "no such level",
         nullptr, 0, nullptr,
         Join({kWalk,
               {"pass: state 0 pending 1", "pass: state 1 pending 0", "game refused", "pass: state 1 pending 0"},
               kDown})},
        {"leaving the game ends it and starts the front end",
         {R::Request_StartGame},
         {{}, {{R::Request_ExitToFrontEnd}}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk,
               {"pass: state 0 pending 2", "game start", "pass: state 2 pending 0", "game exit",
                "pass: state 1 pending 0"},
               kDown})},
        {"a restart in a game ends it, walks everything again and keeps the state",
         {},
         {{}, {{R::Request_StartGame}}, {{R::Request_Restart}}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk,
               {"pass: state 0 pending 1", "pass: state 1 pending 0", "game start", "pass: state 2 pending 0",
                "game exit"},
               kDown, kWalk, {"pass: state 2 pending 0"}, kDown})},
        {"a request made with the restart in one pass: the restart when it is the later",
         {},
         {{{R::Request_StartGame, R::Request_Restart}}},
         "",
         nullptr, 0, nullptr,
         Join({kWalk, {"pass: state 0 pending 1"}, kDown, kWalk, {"pass: state 0 pending 0"}, kDown})},
        {"the first entry fails", {}, {}, "", "Start AppSystems", 1, "Error starting up Start AppSystems. ",
         {"fail Start AppSystems"}},
        {"an entry after others fails", {}, {}, "", "front end", 1, "Error starting up front end. ",
         {"up Start AppSystems", "up Task Manager", "up Middle", "fail front end", "down Middle", "down Task Manager",
          "down Start AppSystems"}},
        {"an entry fails on the walk after a restart", {}, {{{R::Request_Restart}}}, "", "Middle", 2,
         "Error starting up Middle. ",
         Join({kWalk, {"pass: state 0 pending 1"}, kDown,
               {"up Start AppSystems", "up Task Manager", "fail Middle", "down Task Manager",
                "down Start AppSystems"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sFrontEndRequests = c.frontEnd;
        sPasses = c.passes;
        sGameRefusal = c.refusal;
        sFailing = c.failing != nullptr ? c.failing : "";
        sFailingWalk = c.walk;
        const char* result = AppObj::Instance()->Run();
        EXPECT_STREQ(result, c.text);
        EXPECT_EQ(sLog, c.expected);
        EXPECT_EQ(sList.started, 0) << "everything down";
    }
}

// While the list is up the game object's asks reach the application: its result goes into the
// application's record, its leave transition is the application's request 5 (which then brings
// the front end), and whether a scripted front end runs is the scripted front end's own answer.
// Before the walk and after the list is down they are unanswered again.
TEST_F(LegacyAppObj, TheGameObjectsAsksReachTheApplicationWhileItsListIsUp)
{
    // Unanswered, a result reaches no record.
    GameObj::hooks().recordResult(GameResult::GR_Ended, true, 1, 0);
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, GameResult::GR_None);
    sFrontEndRequests = {AppObj::Request_StartGame};
    Pass leave;
    leave.probe = [] {
        const GameObj::Hooks& game = GameObj::hooks();
        game.recordResult(GameResult::GR_InGame, false, 2, 1);
        const GameResult& record = AppObj::Instance()->GetGameResult();
        sLog.push_back("record " + std::to_string(record.resultCode) + " " + std::to_string(record.rulesFormat) + " " +
                       std::to_string(record.multiplayerType) + (record.GetScenarioSuccess() ? " won" : " not won"));
        sLog.push_back(std::string("scripted ") + (game.scriptedFrontEndActive() ? "yes" : "no"));
        ScriptedFE::startup("none.lua");
        sLog.push_back(std::string("scripted ") + (game.scriptedFrontEndActive() ? "yes" : "no"));
        ScriptedFE::shutdown();
        // The game-over banner is the application's to show (the screen itself is the menus').
        const bool shown = game.showGameOver != GameObj::Hooks().showGameOver;
        sLog.push_back(std::string("game over ") + (shown ? "shown" : "unanswered"));
        game.requestTransition(GameObj::kLeaveGameTransition);
    };
    sPasses = {{}, leave};
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr);
    EXPECT_EQ(sLog, Join({kWalk,
                          {"pass: state 0 pending 2", "game start", "pass: state 2 pending 0", "record 1 2 1 not won",
                           "scripted no", "scripted yes", "game over shown", "game exit", "pass: state 1 pending 0"},
                          kDown}));
    // The front end came back from a game left under way: the record the game wrote, kept.
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, GameResult::GR_InGame);
    AppObj::Instance()->GetGameResult() = GameResult();
    GameObj::hooks().recordResult(GameResult::GR_Ended, true, 1, 0);
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, GameResult::GR_None) << "unanswered again";
    EXPECT_FALSE(GameObj::hooks().scriptedFrontEndActive());
    EXPECT_EQ(GameObj::hooks().showGameOver, GameObj::Hooks().showGameOver) << "the banner unanswered again";
}

// A start asked for while a game runs ends that game, whose end clears the settings' rubric, and
// starts the next under the rubric the ended one had; the lobby the game reaches is the one the
// application's record owns.
TEST_F(LegacyAppObj, AGameStartedFromAGameKeepsItsRubricAndReachesTheRecordsLobby)
{
    EXPECT_NE(AppObj::Instance()->GetLobby(), nullptr);
    EXPECT_EQ(ApplicationLobby(), AppObj::Instance()->GetLobby());
    GameSettings::Replace(MD5Hash())->setGameRubric(GameSettings::GR_SKIRMISH);
    sFrontEndRequests = {AppObj::Request_StartGame};
    sPasses = {{}, {{AppObj::Request_StartGame}}};
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr);
    EXPECT_EQ(sLog, Join({kWalk,
                          {"pass: state 0 pending 2", "game start", "pass: state 2 pending 0", "game exit", "game start",
                           "pass: state 2 pending 0", "game exit"},
                          kDown}));
    EXPECT_EQ(sStartRubrics, (std::vector<int32_t>{GameSettings::GR_SKIRMISH, GameSettings::GR_SKIRMISH}));
    GameSettings::Shutdown();
}

// The texts of the fatal reports made while it is registered.
std::string& FatalTexts()
{
    static std::string texts;
    return texts;
}
void KeepFatalText(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && dbIsFatalReport(pieces, count))
        FatalTexts() += std::string(pieces[0]) + "\n";
}

// A campaign game whose mission does not prepare (here no campaign runs) is a fatal report, and no
// game starts on the half-made settings: the front end comes back with the failed start's result.
TEST_F(LegacyAppObj, ACampaignMissionThatDoesNotPrepareStartsNoGame)
{
    Campaign::Instance()->CloseCampaign();
    GameSettings::Replace(MD5Hash())->setGameRubric(GameSettings::GR_CAMPAIGN);
    sFrontEndRequests = {AppObj::Request_StartGame};
    sPasses = {{}, {}};
    const QvTest::FatalReportsExpected reported;
    const uint32_t before = dbFatalReportCount();
    FatalTexts().clear();
    dbOutputHandlerAdd(&KeepFatalText);
    EXPECT_EQ(AppObj::Instance()->Run(), nullptr);
    dbOutputHandlerRmv(&KeepFatalText);
    std::string log;
    for (const std::string& line : sLog)
        log += line + "\n";
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "game start"), 0) << log;
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "game refused"), 0) << log;
    EXPECT_EQ(dbFatalReportCount(), before + 1);
    EXPECT_NE(FatalTexts().find("was not prepared; the game does not start"), std::string::npos) << FatalTexts();
    EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, GameResult::GR_FailedToStart);
    GameSettings::Shutdown();
}

// Request 4 loads the saved game it names through the game object's load, at the next pass: a
// file that is not there asks nothing; one that does not load brings the front end back with the
// game result 9; in a game, a file that is no whole save is refused before the game is ended, so
// the game goes on with no result (a 9 kept would be shown when that game ends).
TEST_F(LegacyAppObj, ASavedGameThatDoesNotLoadGivesTheFrontEndAndResultNine)
{
    using R = AppObj::RequestType;
    // The saves are named as the game names them, through an alias.
    MountData("damaged.sav", "no saved game");
    const std::string damaged = "data:damaged.sav";
    const std::string missing = "data:missing.sav";
    struct Case {
        const char* what;
        std::vector<R> frontEnd;
        std::vector<Pass> passes;
        int32_t result;
        Log expected;
    };
    const Case cases[] = {
        {"a file that is not there", {}, {{}, {{}, false, false, missing}}, GameResult::GR_None,
         Join({kWalk, {"pass: state 0 pending 1", "pass: state 1 pending 0", "pass: state 1 pending 0"}, kDown})},
        {"from the front end, a file that does not load", {}, {{}, {{}, false, false, damaged}}, GameResult::GR_LoadFailed,
         Join({kWalk, {"pass: state 0 pending 1", "pass: state 1 pending 0", "pass: state 1 pending 0"}, kDown})},
        {"in a game, a file that is no save", {R::Request_StartGame}, {{}, {{}, false, false, damaged}},
         GameResult::GR_None,
         Join({kWalk, {"pass: state 0 pending 2", "game start", "pass: state 2 pending 0", "pass: state 2 pending 0",
                       "game exit"},
               kDown})},
        {"a load asked after another request in the pass wins", {}, {{}, {{R::Request_ExitToFrontEnd}, false, false, damaged}},
         GameResult::GR_LoadFailed,
         Join({kWalk, {"pass: state 0 pending 1", "pass: state 1 pending 0", "pass: state 1 pending 0"}, kDown})},
    };
    // A damaged save is reported as the load reads it.
    const QvTest::FatalReportsExpected damagedSaves;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sFrontEndRequests = c.frontEnd;
        sPasses = c.passes;
        EXPECT_EQ(AppObj::Instance()->Run(), nullptr);
        EXPECT_EQ(sLog, c.expected);
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, c.result);
        EXPECT_EQ(sList.started, 0) << "everything down";
    }
}

// "load=" names a level of the default rules' "Levels" folder, which restarting the settings with
// those rules has listed: the start-up's front end then makes a skirmish of those rules on that
// level (its players' count, the local human "NoName" in slot 0 and the lobby's computer players
// "CPU<slot>" on teams of their own, each with the race the level gives its slot, else the first) and
// requests the game in place of the application start, and wins over "startingLevel", which alone
// resumes the campaign "evorant" at its mission (rubric 1, the local human "NoName"). A name that
// names no listed level, a level file that does not read, or no rules at all request nothing, so
// the front end comes up.
TEST_F(LegacyAppObj, TheCommandLinesLevelStartsASkirmishOfTheDefaultRulesOnlyOnALevelTheirFolderLists)
{
    const std::string defaultFolderRules = "GameSetupOptions = { resources = { choices = { \"Normal\", \"1\" } } }\n";
    const std::string ownFolderRules = defaultFolderRules + "Directories = { Levels = \"data:Rules\\\\Levels\\\\\" }\n";
    QvTest::WriteFile(data / "Rules/Levels/Arena.level",
                      "maxPlayers = 3\nplayer = {}\nplayer[0] = { resources = 500 }\n"
                      "player[1] = { resources = 250, raceID = 2 }\n");
    QvTest::WriteFile(data / "LevelData/Multiplayer/Deathmatch/Broken.level", "maxPlayers = \n");
    MountData("LevelData/Multiplayer/Deathmatch/Field.level",
              "maxPlayers = 2\nplayer = {}\nplayer[0] = { resources = 500, raceID = 2 }\n");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> options;
        const std::string* rules;  // the text of Deathmatch.lua; no rules when null
        uint32_t players;          // the skirmish's slot count; 0: nothing is requested
        // "startingLevel": a campaign is resumed (its game asked for by the campaign itself).
        bool campaign = false;
    };
    // The slots' races: the level's, where it gives one, else the settings' first race.
    const std::vector<int32_t> fieldRaces = {2, 1};
    const std::vector<int32_t> arenaRaces = {1, 2, 1};
    const Case cases[] = {
        {"a level of the folder", {{"load", "Field"}}, &defaultFolderRules, 2},
        {"with its suffix", {{"load", "Field.level"}}, &defaultFolderRules, 2},
        {"load wins over startingLevel", {{"startingLevel", "Mission1"}, {"load", "Field"}}, &defaultFolderRules, 2},
        {"a level the folder lacks", {{"load", "Nowhere"}}, &defaultFolderRules, 0},
        {"a level file that does not read", {{"load", "Broken"}}, &defaultFolderRules, 0},
        {"a name reaching outside the folder", {{"load", "../Deathmatch/Field"}}, &defaultFolderRules, 0},
        {"startingLevel alone: the campaign resumes at the mission", {{"startingLevel", "Mission1"}},
         &defaultFolderRules, 0, true},
        {"no option", {}, &defaultFolderRules, 0},
        {"a level of the rules' own folder", {{"load", "Arena"}}, &ownFolderRules, 3},
        {"the default folder's level under rules naming another", {{"load", "Field"}}, &ownFolderRules, 0},
        {"no rules to play by", {{"load", "Field"}}, nullptr, 0},
    };
    const std::string rulesFile = data / "LevelData/Multiplayer/Deathmatch.lua";
    // The data has no single-player options, and the listing names the broken level each time.
    const QvTest::FatalReportsExpected reported;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QvTest::TraceLog traces;
        for (const char* option : {"load", "startingLevel"})
            CmdLine::Remove(option);
        for (const auto& option : c.options)
            CmdLine::Add(option.first, option.second);
        std::filesystem::remove(rulesFile);
        if (c.rules != nullptr)
            QvTest::WriteFile(rulesFile, *c.rules);
        GameRulesLibrary::Startup();
        AppObj::Instance()->Request(AppObj::Request_AppStart);
        EXPECT_EQ(AppObj::Instance()->StartGameUsingCmdLineOptions(), c.players > 0 || c.campaign);
        if (c.campaign) {
            const GameSettings* settings = GameSettings::Instance();
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_CAMPAIGN);
            EXPECT_EQ(settings->slot(0).type, GameSettings::PST_Human);
            EXPECT_EQ(settings->slot(0).name, L"NoName");
            EXPECT_TRUE(QvTest::TraceLog::Has("AppObj: resuming the campaign 'evorant' at its mission 'Mission1'"));
        }
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(),
                  c.players > 0 ? AppObj::Request_StartGame : AppObj::Request_AppStart);
        const char* load = nullptr;
        for (const auto& option : c.options)
            load = std::string(option.first) == "load" ? option.second : load;
        if (c.rules == &defaultFolderRules && load != nullptr) {
            EXPECT_TRUE(traces.Has("Could not load level description (data:LevelData\\Multiplayer\\Deathmatch\\Broken.level)"))
                << traces.All();
        }
        // The level is read once, by the listing: a name it did not list is not read again.
        EXPECT_FALSE(traces.Has("badly named level file")) << traces.All();
        if (load != nullptr && c.players == 0) {
            EXPECT_TRUE(traces.Has(std::string("the level '") + load +
                                   "' that the option load names cannot be loaded"))
                << traces.All();
        }
        if (c.players > 0) {
            const GameSettings& settings = *GameSettings::Instance();
            MD5Hash rules;
            GameRulesLibrary::Instance()->GetDefaultRules(rules);
            EXPECT_EQ(MD5Compare(settings.getGameRules(), rules), 0) << "the default rules";
            EXPECT_EQ(settings.getGameRubric(), GameSettings::GR_SKIRMISH);
            EXPECT_EQ(settings.getMaxPlayers(), c.players);
            const LevelDesc* level = LevelManager::instance()->GetLevel(settings.getLevel());
            ASSERT_NE(level, nullptr) << "the level is the listed one";
            EXPECT_EQ(level->maxPlayers, static_cast<int32_t>(c.players));
            // The game's start reads the level's file and its players' resources through the
            // settings: the catalogue's own description of the level.
            const LevelDesc* described = settings.getLevelDesc();
            EXPECT_EQ(described, level);
            ASSERT_NE(described, nullptr);
            EXPECT_EQ(described->players[0].resources, 500.0f);
            EXPECT_EQ(described->players[1].resources, c.players == 2 ? 0.0f : 250.0f);
            const std::vector<int32_t>& races = c.players == 2 ? fieldRaces : arenaRaces;
            // Player 0 is named after the profile the start made sure of.
            const PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
            ASSERT_NE(profile, nullptr);
            for (uint32_t i = 0; i < c.players; ++i) {
                SCOPED_TRACE(i);
                const GameSettings::PlayerSlot& slot = settings.slot(i);
                EXPECT_EQ(slot.type, i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer);
                EXPECT_EQ(slot.name, i == 0 ? profile->GetPlayerName() : L"CPU" + std::to_wstring(i));
                EXPECT_EQ(slot.team, static_cast<int32_t>(i));
                EXPECT_EQ(slot.hostId, 0u);
                EXPECT_EQ(slot.race, races[i]);
            }
            EXPECT_EQ(settings.slot(c.players).type, GameSettings::PST_Missing) << "no slot past the level's";
            // The level play's own road, for a start that filled no slots, names them alike.
            std::vector<GameSettings::PlayerSlot> byCommandLine;
            for (uint32_t i = 0; i < c.players; ++i)
                byCommandLine.push_back(settings.slot(i));
            ASSERT_EQ(AppLevelPlay::FillSlots(*level, *GameSettings::Instance()), c.players);
            for (uint32_t i = 0; i < c.players; ++i) {
                SCOPED_TRACE("filled by the level play: " + std::to_string(i));
                const GameSettings::PlayerSlot& slot = settings.slot(i);
                EXPECT_EQ(slot.type, byCommandLine[i].type);
                EXPECT_EQ(slot.name, byCommandLine[i].name);
                EXPECT_EQ(slot.team, byCommandLine[i].team);
                EXPECT_EQ(slot.hostId, byCommandLine[i].hostId);
                EXPECT_EQ(slot.race, byCommandLine[i].race);
            }
        }
        GameSettings::Shutdown();
        GameOptions::Shutdown();
        LevelManager::Shutdown();
        GameRulesLibrary::Shutdown();
    }
    for (const char* option : {"load", "startingLevel"})
        CmdLine::Remove(option);
}

// The program's own list: its 75 rows in the order the program starts them, which of them have a
// start-up or a shut-down only, and none with a save or restore.
TEST(LegacyAppList, TheProgramsListHasItsSeventyFiveRowsInOrderAndTheOneSidedOnesKeepTheirSide)
{
    const std::vector<std::string> names = {
        "Start AppSystems", "Steam", "LogFile", "Command line", "App Instance", "ArchiveManager", "Data path",
        "AppMem", "LuaPrintFunction", "Localizer", "LocalizerData", "RandomStream", "PlayerProfile", "KeyBindings",
        "LevelManager", "CampaignMan", "GameOptions", "GameSettings", "GameRules", "EntFactory", "SaveGameIO",
        "ScreenShot", "Start App", "TimerMap", "Task Manager", "osMainCallback", "Scripting", "Renderer",
        "Screen res", "Open Window", "Sound Engine", "DebugRender", "Input", "System Input", "Region", "BuildInfo",
        "Lobby", "Game Renderer", "imageInterface", "LoadFont", "Cursor", "CommandIcons", "TacticsIcons",
        "Console Input", "Basic Tasks", "MeshAnimation", "MadState", "movieRecorder", "StatLogging",
        "video interface", "Game Renderer", "Subtitle", "user interface", "front end", "Recorder", "ChatMsg",
        "Qv2Identify", "SpecialAttackStore", "ITweak", "FamilyListMrg", "FX", "DecalRefMeshRegistry",
        "formationPatternManager", "strikeGroupFormationManager", "flightManeuvers", "LodFX", "NavLight",
        "DotManager", "ParadeManager", "TacticalOverlay", "Ent Statics", "dockQueue", "StaticModelReg",
        "ApplyProfileGameOptions", "mem memory tracking"};
    const std::vector<std::string> shutdownOnly = {"LevelManager", "GameOptions", "GameSettings", "EntFactory",
                                                   "Recorder",     "ChatMsg",     "Ent Statics"};
    const std::vector<std::string> startupOnly = {"Command line", "LuaPrintFunction", "KeyBindings", "ScreenShot",
                                                  "osMainCallback", "Screen res", "System Input", "BuildInfo",
                                                  "imageInterface", "ApplyProfileGameOptions"};
    auto among = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    const InitListEntry* row = AppObj::StartupList().entries;
    std::vector<std::string> listed;
    for (; row->name != nullptr; ++row) {
        SCOPED_TRACE(row->name);
        listed.push_back(row->name);
        EXPECT_EQ(row->startup != nullptr, !among(shutdownOnly, row->name));
        EXPECT_EQ(row->shutdown != nullptr, !among(startupOnly, row->name));
        EXPECT_EQ(row->save, nullptr);
        EXPECT_EQ(row->restore, nullptr);
    }
    EXPECT_EQ(listed, names);
}

// "Recorder" going down leaves no recording behind for a restarted list: the kept orders, the
// playback and the watched slot are gone.
TEST(LegacyAppList, TheRecordersRowEndsAnyPlaybackAndForgetsTheRecording)
{
    const InitListEntry* row = AppObj::StartupList().entries;
    while (row->name != nullptr && std::string(row->name) != "Recorder")
        ++row;
    ASSERT_NE(row->name, nullptr);
    Recorder::i()->setLocalPlayerID(2);
    Recorder::i()->setMode(Recorder::Mode_Playback);
    ASSERT_TRUE(row->shutdown());
    // The recorder is released: the next one is new.
    Recorder* recorder = Recorder::i();
    EXPECT_EQ(recorder->getMode(), Recorder::Mode_Off);
    EXPECT_EQ(recorder->getLocalPlayerID(), 0u);
    EXPECT_EQ(recorder->getStatus(), Recorder::Status_Nothing);
    EXPECT_EQ(recorder->playRecordedGame(0), Recorder::Play_Failed) << "nothing is left to play";
}

// "Console Input": a line typed into the debug console runs in the state the interface's texts
// run in (the application's), its shorthands expanded; once the row is down the lines go nowhere.
TEST(LegacyAppList, TheConsolesLinesRunInTheApplicationsStateWhileItsRowIsUp)
{
    const InitListEntry* row = AppObj::StartupList().entries;
    while (row->name != nullptr && std::string(row->name) != "Console Input")
        ++row;
    ASSERT_NE(row->name, nullptr);
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    UI::SetGlobalLuaState(&state);
    ASSERT_TRUE(state.RunString("value = 0\ncalls = 0\n"
                                "function Set(v) value = v end\n"
                                "function Bump() calls = calls + 1 end\n",
                                false));
    ASSERT_TRUE(row->startup());
    struct Line {
        const char* typed;
        int value;
        int calls;
    };
    const Line lines[] = {
        {"value = 7", 7, 0}, {"+Set", 1, 0}, {"  -Set  ", 0, 0}, {"Bump", 0, 1}, {"Set(5)", 5, 1},
    };
    auto read = [&](const char* name) {
        int number = -1;
        EXPECT_TRUE(state.GetInt(name, number)) << name;
        return number;
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.typed);
        std::string typed = line.typed;
        dbgInputCallback(0, typed.data());
        EXPECT_EQ(read("value"), line.value);
        EXPECT_EQ(read("calls"), line.calls);
    }
    ASSERT_TRUE(row->shutdown());
    std::string after = "value = 9";
    dbgInputCallback(0, after.data());
    EXPECT_EQ(read("value"), 5) << "no console input once the row is down";
    UI::SetGlobalLuaState(nullptr);
}

// The default key bindings: read from the locale's key-binding script, the keys this keyboard
// lacks moved to keys it has or unbound, then copied into the list in use. Without the script
// both lists are empty.
TEST_F(LegacyAppObj, KeyBindingsAreReadWithTheKeysThisKeyboardLacksReassigned)
{
    struct Binding {
        int id;
        std::vector<int> keys;
    };
    struct Case {
        const char* what;
        const char* script;  // null: no file
        std::vector<Binding> expected;
    };
    const char* script =
        "keys = {\n"
        "  { 1, 10, 0, 0, 'Home', { 36 } },\n"
        "  { 2, 11, 0, 0, 'PageUp', { 33 } },\n"
        "  { 3, 12, 0, 0, 'CtrlF5', { 17, 116 } },\n"
        "  { 4, 13, 0, 0, 'Insert', { 45 } },\n"
        "  { 5, 14, 0, 0, 'ShiftF5', { 16, 116 } },\n"
        "  { 6, 15, 0, 0, 'Pad0', { 96 } },\n"
        "  { 7, 16, 0, 0, 'Pause', { 19 } },\n"
        "  { 8, 17, 0, 0, 'CtrlF8', { 17, 119 } },\n"
        "  { 9, 18, 0, 0, 'A', { 65 } },\n"
        "}\n";
    const Case cases[] = {
        {"a script",
         script,
         {{1, {0xBD}},
          {2, {0x10, 0xBE}},
          {3, {0x11, 0x10, 0x74}},
          {4, {}},
          {5, {0x10, 0x74}},
          {6, {0xBA}},
          {7, {0xBB}},
          {8, {0x11, 0x10, 0x77}},
          {9, {65}}}},
        {"no script", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvTest::TempDir locale;
        if (c.script != nullptr)
            QvTest::WriteFile(locale / "scripts/keybindings.lua", c.script);
        FolderAlias alias("locale", locale.Path());
        AppObj* app = AppObj::Instance();
        app->GetKeyBindingList().clear();
        ASSERT_TRUE(AppInitNS::InitKeybindings());
        // Twice, as a restart does: read afresh, not added again.
        ASSERT_TRUE(AppInitNS::InitKeybindings());
        const KeyBindingList& defaults = app->GetDefaultKeyBindingList();
        const KeyBindingList& used = app->GetKeyBindingList();
        ASSERT_EQ(defaults.size(), c.expected.size());
        ASSERT_EQ(used.size(), c.expected.size());
        for (const Binding& b : c.expected) {
            for (const KeyBindingList* list : {&defaults, &used}) {
                const KeyBinding* binding = list->findBindId(b.id);
                ASSERT_NE(binding, nullptr) << b.id;
                EXPECT_EQ(std::vector<int>(binding->keys.begin(), binding->keys.end()), b.keys) << "binding " << b.id;
            }
        }
    }
}

// The interface's key texts: the text's mark replaced by the keys of the binding, a blank for an
// unknown id; the text is never a format, and the output is cut to its buffer.
TEST_F(LegacyAppObj, TheKeyBinderPutsTheBindingsKeysIntoTheText)
{
    AppObj* app = AppObj::Instance();
    app->GetKeyBindingList().clear();
    const int keys[] = {65};
    app->GetKeyBindingList().bind(10, KeyEvent(0), 0, L"A", 1, keys, 42);
    const std::wstring bound = app->GetKeyBindingList().findBindId(42)->keyComboText;
    struct Case {
        const char* what;
        unsigned id;
        const wchar_t* text;
        unsigned size;
        std::wstring expected;
    };
    const Case cases[] = {
        {"a bound id", 42, L"Fire (%s)", 64, L"Fire (" + bound + L")"},
        {"a wide mark", 42, L"%ls!", 64, bound + L"!"},
        {"an unknown id", 7, L"[%s]", 64, L"[ ]"},
        {"other marks stay text", 7, L"%d %n %s", 64, L"%d %n  "},
        {"a short buffer", 42, L"Fire (%s)", 5, L"Fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wchar_t out[64];
        AppObj::KeyBinderCallBack(c.id, c.text, out, c.size);
        EXPECT_EQ(std::wstring(out), c.expected);
    }
    app->GetKeyBindingList().clear();
}

// The sound's start: the speech and music archives its edition names, of the locale the data
// path took (English until it ran), mounted from the data folder and each reported by its path
// when the folder lacks it; and the sound manager on the working folder, or on its driver folder
// below it when QV2_Drivers names one.
TEST_F(LegacyAppObj, TheSoundStartNamesItsArchivesAndFindsItsDrivers)
{
    QvTest::TempDir root;
    const std::string program = root / "Program";
    const std::string dataFolder = root / "data";
    QvTest::MakeFolders(program + "/bin");
    QvTest::WriteFile(dataFolder + "/Anchor.txt", "marker");
    {
        BigTool::BigWriter writer;
        std::string error;
        const int toc = writer.AddTOC("Music", "Music");
        ASSERT_TRUE(writer.AddFile(toc, "theme.txt", {'m'}, BigTool::Storage::Stored, &error)) << error;
        ASSERT_TRUE(writer.Write(dataFolder + "/Music.big", BigTool::WriteOptions{}, &error)) << error;
    }
    struct Case {
        const char* what;
        // The archives reported missing.
        std::vector<const char*> missing;
        bool prevel;
        const char* locale;   // -locale, or none
        bool dataPathRan;
        const char* drivers;  // QV2_Drivers, or none
        const char* folderEnd;
    };
    // The first case runs before any data path in this process.
    const Case cases[] = {
        {"before the data path ran", {"EnglishSpeech.big"}, false, "French", false, nullptr, ""},
        {"the legacy archives", {"EnglishSpeechQV2Prevel.big", "MusicQV2Prevel.big"}, true, nullptr, true, nullptr, ""},
        {"the plain names", {"EnglishSpeech.big"}, false, nullptr, true, nullptr, ""},
        {"the locale's speech", {"FrenchSpeechQV2Prevel.big"}, true, "French", true, nullptr, ""},
        {"a driver folder", {"EnglishSpeech.big"}, false, nullptr, true, "Drivers", "\\Drivers"},
    };
    char cwd[1024] = "";
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The documents folder's first use settles the program's folders; the working folder is
    // changed after it.
    QvTest::RealPath("{kDocumentsFolderType}");
    ASSERT_EQ(chdir(program.c_str()), 0);
    ArchiveManager::Startup();
    // The sound manager's scripts in the data folder; its devices record. Before the data path ran
    // there is no sound root and no configuration: the sound reports both and starts all the same.
    QvTest::WriteSoundScripts(dataFolder);
    QvTest::RecordedSoundDevices devices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QvTest::FatalReportsExpected> noSoundData;
        if (!c.dataPathRan)
            noSoundData = std::make_unique<QvTest::FatalReportsExpected>();
        if (c.prevel)
            CmdLine::Add("prevel", "");
        if (c.locale != nullptr)
            CmdLine::Add("locale", c.locale);
        if (c.drivers != nullptr)
            setenv("QV2_Drivers", c.drivers, 1);
        CmdLine::Add("datapath", dataFolder.c_str());
        QvTest::TraceLog traces;
        if (c.dataPathRan) {
            ASSERT_TRUE(AppInitNS::SetupDataPath()) << QvTest::TraceLog::All();
        }
        ASSERT_TRUE(AppInitNS::StartupSoundManager());
        // A missing archive is named by its path in the data folder (by its name alone before
        // there is one).
        const std::string traced = QvTest::TraceLog::All();
        const auto failedInData = [&](const std::string& archive) {
            const std::string folder = c.dataPathRan ? AppInitNS::DataFolder() + "\\" : "";
            const std::string escaped = std::regex_replace(folder, std::regex(R"([\\.])"), R"(\$&)");
            const std::regex line("Failed to Load Archive '" + escaped + archive + "'", std::regex::icase);
            return std::regex_search(traced, line);
        };
        for (const char* archive : c.missing)
            EXPECT_TRUE(failedInData(archive)) << archive << " in:\n" << traced;
        if (c.dataPathRan && !c.prevel) {
            EXPECT_NE(traced.find("Loaded Archive: 'Music.big'"), std::string::npos) << "the data folder has it:\n"
                                                                                      << traced;
        }
        ASSERT_NE(SoundManager::i(), nullptr);
        // The engine opens its devices on the driver folder (with a separator after it).
        const SoundTest::RecordingDevice* device = QvTest::AnyPatchSounds::Device();
        ASSERT_NE(device, nullptr);
        ASSERT_FALSE(device->openedFolder.empty());
        const std::string folder = device->openedFolder.substr(0, device->openedFolder.size() - 1);
        EXPECT_EQ(folder.substr(folder.size() - std::strlen(c.folderEnd)), c.folderEnd);
        EXPECT_GE(folder.size(), std::strlen(c.folderEnd) + 1) << "below the working folder";
        EXPECT_TRUE(AppInitNS::ShutdownSoundManager());
        EXPECT_EQ(SoundManager::i(), nullptr);
        ArchiveManager::Shutdown();
        ArchiveManager::Startup();
        AppInitNS::CleanupFilePath();
        for (const char* option : {"prevel", "locale", "datapath"})
            CmdLine::Remove(option);
        unsetenv("QV2_Drivers");
    }
    ArchiveManager::Shutdown();
    ASSERT_EQ(chdir(cwd), 0);
}

// A screenshot asked for in a pass of the main loop is taken at the end of that pass, once: the
// flag is cleared, and passes that ask for none take none.
int sSteamAsked = 0;
// Each capture asks whether the Steam screenshot service runs before it hands it a frame.
bool CountSteamAsks()
{
    ++sSteamAsked;
    return false;
}

TEST_F(LegacyAppObj, AScreenshotAskedForInAPassIsTakenOnceAtItsEnd)
{
    const SimHooks::Session saved = SimHooks::session();
    SimHooks::session().screenshotSteamReady = &CountSteamAsks;
    sSteamAsked = 0;
    Pass asking;
    asking.screenshot = true;
    sPasses = {Pass{}, asking, Pass{}, asking, Pass{}};
    const char* result = AppObj::Instance()->Run();
    SimHooks::session() = saved;
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(g_bTakeScreenshot);
    EXPECT_EQ(sSteamAsked, 2);
}

// Once the sound is up its task runs once a frame, telling it whether the front end shows (no game
// running) or a game: the engine's devices are updated every frame, and the music playing in the
// front end is held at the front-end music volume (the music volume times FEmusicVol) at once,
// where in a game it fades to the level's (0.8 x 0.5 with no ship near); the shut-down stops the
// task before the manager goes.
TEST_F(LegacyAppObj, TheSoundTaskTellsTheSoundEachFrameWhetherAGameRuns)
{
    QvTest::TempDir data;
    QvTest::WriteSoundScripts(data.Path(), "", 0.25f);
    {
        SoundFile::WavSpec spec;
        spec.data = SoundFile::Tone(4410, 1, 44100, 440, false);
        QvTest::MakeFolders(data / "Sound/Music");
        ASSERT_TRUE(SoundFile::Save(data / "Sound/Music/theme.wav", SoundFile::WriteWav(spec)));
    }
    const QvTest::AliasFolder sound("Data", data.Path());
    QvTest::RecordedSoundDevices devices;
    ASSERT_TRUE(taskStartup());
    ASSERT_TRUE(AppInitNS::StartupSoundManager());
    ASSERT_NE(SoundManager::i(), nullptr);
    PatchID theme;
    ASSERT_TRUE(theme.Load("Data:Sound/Music/theme"));
    SoundManager::i()->MusicSetVolume(0.8f);
    const long music = SoundManager::i()->MusicPlay(theme, SoundManager::MT_Level, 0.0f, -1);
    ASSERT_NE(music, -1);
    seInterface::Channel* channel = seInterface::s_instance->ChanTranslate(static_cast<int32_t>(music));
    ASSERT_NE(channel, nullptr);
    SoundTest::RecordingDevice* device = QvTest::AnyPatchSounds::Device(static_cast<int32_t>(music & 31));
    ASSERT_NE(device, nullptr);
    struct Case {
        const char* what;
        bool gameRunning;
        float volume;
    };
    for (const Case& c : {Case{"the front end", false, 0.2f}, Case{"a game", true, 0.4f},
                          Case{"the front end again", false, 0.2f}}) {
        SCOPED_TRACE(c.what);
        sGameRunning = c.gameRunning;
        const int updates = device->updates;
        for (int i = 0; i < 3; ++i)
            taskDispatch();
        EXPECT_GE(device->updates, updates + 3);
        QvTest::KnownSounds::RunFades(6.0f);
        EXPECT_NEAR(channel->CurrentVolume(), c.volume, 1e-4f);
    }
    sGameRunning = false;
    theme = PatchID();
    EXPECT_TRUE(AppInitNS::ShutdownSoundManager());
    EXPECT_EQ(soundTask, nullptr);
    EXPECT_EQ(SoundManager::i(), nullptr);
    taskDispatch();
    EXPECT_TRUE(taskShutdown());
}

// The application's Lua state while its systems are up: the base libraries and the rule system,
// whose rules advance 0.1 s a pass of the main loop and run past their interval, not while every
// task is paused; the application's libraries this program lacks are skipped by name. After the
// shut-down no rule runs and the rule functions are gone.
TEST_F(LegacyAppObj, TheApplicationsStateRunsItsRulesEachPassUnlessPaused)
{
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    QvTest::TraceLog traces;
    ASSERT_TRUE(AppLua::Initialize(state));
    for (const char* name : LUALIB_APP_LIST) {
        const bool named = QvTest::TraceLog::Has(std::string("AppLua: no library '") + name + "'");
        EXPECT_EQ(named, LuaLibMan::GetLibrary(name) == nullptr) << name;
    }
    ASSERT_TRUE(state.RunString("runs = 0\n"
                                "function Count() runs = runs + floor(1.5) end\n"
                                "Rule_AddInterval('Count', 0.25)\n",
                                false));
    AppObj* app = AppObj::Instance();
    const AppObj::RequestType pending = app->GetPendingRequest();
    app->Request(AppObj::Request_None);
    auto runs = [&] {
        int count = -1;
        EXPECT_TRUE(state.GetInt("runs", count));
        return count;
    };
    struct Step {
        const char* what;
        bool paused;
        int passes;
        int expected;  // the runs counted after the passes
    };
    const Step steps[] = {
        {"two passes: 0.2 s, within the interval", false, 2, 0},
        {"the third passes it", false, 1, 1},
        {"paused passes advance nothing", true, 5, 1},
        {"three more: past the interval again", false, 3, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        l_bPaused = step.paused;
        for (int i = 0; i < step.passes; ++i)
            app->Update();
        l_bPaused = false;
        EXPECT_EQ(runs(), step.expected);
    }
    ASSERT_TRUE(AppLua::Shutdown(state));
    for (int i = 0; i < 4; ++i)
        app->Update();
    EXPECT_EQ(runs(), 2);
    EXPECT_FALSE(state.RunString("Rule_AddInterval('Count', 0.25)", false));
    app->Request(pending);
}

// The game start-up list's "GameLua" row: without the application's hooks it starts and ends
// nothing; with them each library of the game's list this program has joins the application's Lua
// state (the settings' library always), each it lacks is named in the log, and the row's end takes
// them out again.
TEST_F(LegacyAppObj, TheGamesScriptLibrariesJoinTheApplicationsStateThroughItsHooks)
{
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    struct Case {
        const char* what;
        bool hooked;
    };
    for (const Case& c : {Case{"without the application's hooks", false}, Case{"with them", true}}) {
        SCOPED_TRACE(c.what);
        if (c.hooked)
            GameInit::setGameLuaHooks(GameLua::Initialize, GameLua::Shutdown);
        QvTest::TraceLog traces;
        ASSERT_TRUE(GameInit::gameLuaStartup());
        EXPECT_EQ(state.RunString("rubric = GetGameRubric()", false), c.hooked);
        // The game-misc library is made by the start-up itself, so its names are there for the
        // interface scripts and key bindings whatever else the program has made.
        if (c.hooked) {
            EXPECT_NE(LuaLibMan::GetLibrary("luagamemisc"), nullptr);
        }
        // Clearing no bits: an error unless the function and both numbers are there.
        EXPECT_EQ(state.RunString("ClearTOSettings(TO_Friendly - TO_Friendly + gr_all - gr_all)", false), c.hooked);
        for (const char* name : LUALIB_GAME_LIST) {
            const bool named = QvTest::TraceLog::Has(std::string("no library '") + name + "' in this program");
            EXPECT_EQ(named, c.hooked && LuaLibMan::GetLibrary(name) == nullptr) << name;
        }
        EXPECT_FALSE(QvTest::TraceLog::Has("luagamesettings' in this program"));
        EXPECT_FALSE(QvTest::TraceLog::Has("did not register")) << QvTest::TraceLog::All();
        ASSERT_TRUE(GameInit::gameLuaShutdown());
        EXPECT_FALSE(state.RunString("GetGameRubric()", false)) << "the functions went with the game";
        EXPECT_FALSE(state.RunString("SetTOSettings(1)", false)) << "the game-misc calls went with the game";
        GameInit::setGameLuaHooks(nullptr, nullptr);
    }
}

}  // namespace
