// The legacy game task over a universe and the network of a game without a session: the speed's
// repetitions with the computer players thinking before each, where the mission script steps, the
// ways a game ends (victory, defeat, campaign, leaving, a frame the network cannot run, a failed
// campaign level), the question whether to go on watching, the 64 modules of the game start-up
// list, the random start positions, and whole games saved and loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"
#include "tests/legacy/Source/Saga/SagaStepProbe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyLevelFile.h"
#include "tests/legacy/Source/Engine/LegacyUnitCapsRows.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The network of a game without a session, its frames watched: each Execute is a call the test
// sees, and may refuse (a frame the network cannot run).
class WatchedNetwork : public DummyNetwork {
public:
    // The recorder is asked first, and && stops there when it refuses, so a refused frame never
    // reaches the real DummyNetwork::Execute. The name given here is the one the tests count, put
    // in order and pass to failOn; a change to it must be made in those places too.
    bool Execute() override { return StandIn::succeeds("DummyNetwork::Execute") && DummyNetwork::Execute(); }
};

// One log shared by the hooks, in call order. Tests compare the whole vector, so a missing, extra
// or reordered request fails alike; clear it just before the step under test.
std::vector<std::string> gAsked;
// The application's record of the game's outcome, as the front end reads it: code 1 a game
// under way, 2 a finished one.
struct Recorded {
    // These defaults match no expected outcome: the cases use codes 1 and 2 and formats 0 to 2, so
    // a record nobody wrote stands out.
    int32_t code = 0;
    bool success = false;
    int32_t format = -1;
};
// Written by the recordResult hook. Neither SetUp nor InstallHooks resets it, so a test that reads
// it has to put in its own starting value first.
Recorded gApplicationResult;

// Matches a part of a line, not the whole, so callers can look for a file name or phrase inside a
// longer message.
bool HasLine(const std::vector<std::string>& lines, const std::string& piece)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&piece](const std::string& line) { return line.find(piece) != std::string::npos; });
}

void InstallHooks()
{
    GameObj::Hooks& hooks = GameObj::hooks();
    // The hooks outlive a single test, so they go back to their defaults before the recording ones
    // are set. This also wipes any hook added earlier, which is why LegacyGameSave adds its two
    // after this has run.
    hooks = GameObj::Hooks();
    hooks.showGameOver = [](int32_t type) { gAsked.push_back("game over " + std::to_string(type)); };
    // Keeps the speech name and category and drops the numeric arguments. The name arrives with
    // the player's name already in it, as in "speech Admiral_Victory Special", so the local
    // player's name in SetUp is part of the expected text.
    hooks.playSpeech = [](const std::string& name, float, float, int32_t, const char* category) {
        gAsked.push_back("speech " + name + " " + category);
    };
    hooks.askContinueWatching = [](int32_t question, int32_t title) {
        gAsked.push_back("continue? " + std::to_string(question) + " " + std::to_string(title));
    };
    hooks.raiseRegionEvent = [](int32_t event, int32_t, int32_t) { gAsked.push_back("event " + std::to_string(event)); };
    hooks.requestTransition = [](int32_t to) { gAsked.push_back("transition " + std::to_string(to)); };
    hooks.recordResult = [](int32_t code, bool success, int32_t format, int32_t) {
        gApplicationResult = {code, success, format};
    };
}

class LegacyGameTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters from here on: ids, random streams and settings come before the
        // universe, the universe and its local player before the game, and the hooks before Begin
        // so that nothing the game asks is lost.
        EntID::Initialize();
        // The random streams live for the whole program (the application's list makes them).
        allocateRandomStreams();
        GameSettings::Replace(MD5Hash())->setGameRubric(GameSettings::GR_SKIRMISH);
        // The start-up list's "Load Level" row loads the level the settings describe.
        LegacyLevelFile::Choose(LegacyLevelFile::TwoPlayers());
        universe = SimKit::newUniverse();
        // The player is handed to the universe as a raw pointer; the fixture keeps no copy and
        // deletes just the universe in TearDown.
        Player* local = new Player(0, 0);
        local->setName(L"Admiral");
        universe->addPlayer(local);
        gAsked.clear();
        InstallHooks();
        game = GameObj::Begin(std::make_unique<WatchedNetwork>());
        // Index 0 is the local player, so the computer players take 1 and 2. The tick test relies
        // on both the numbers and the order in which they are added.
        for (uint32_t index : {1u, 2u}) {
            // Declared before Init so that it lives through it, and gone again at the end of each
            // pass.
            SimKit::UnitCapsData served;
            auto cpu = std::make_unique<QV2CpuPlayer>();
            cpu->Init(index, "");
            game->addCpuPlayer(std::move(cpu));
        }
        StatLogging::Initialize();
        Saga::Startup();
        SagaKit::RecordScriptSteps();
    }
    void TearDown() override
    {
        // A loaded game leaves the start-up list's modules up: they go down with the game.
        GameObjInit::Shutdown();
        // The game ends before the universe is deleted, since its task works on that universe.
        GameObj::End();
        GameObj::hooks() = GameObj::Hooks();
        delete universe;
        // The pointer is shared beyond this fixture, so it is cleared to keep the next test from
        // meeting a deleted universe.
        universe = nullptr;
        SagaKit::StopRecordingScriptSteps();
        Saga::Shutdown();
        StatLogging::Shutdown();
        GameSettings::Shutdown();
        PhysicsEngine::shutdown();
        shutdownAllRandomStreams();
        EntID::Shutdown();
    }

    // Not owned: GameObj keeps the running game, and TearDown ends it through the static End. A
    // test that calls Begin again must store the new pointer here, and after GameObj::End this one
    // must not be used.
    GameObj* game = nullptr;
    // As a member it is built before SetUp runs and destroyed after TearDown, so it covers the
    // whole life of the universe and game.
    LegacyUnitCapsRows m_unitCapsRows;
};

TEST_F(LegacyGameTask, TheSpeedSetsTheTicksOfAPeriodAndComputerPlayersThinkBeforeEach)
{
    struct Case {
        const char* name;
        float multiple;
        // One entry for each call of the task. At speed 0.5 the first call has half a tick and
        // runs none, the second makes it whole and runs one. Four calls give 2 whole ticks, so no
        // half is left over for the next case, which goes on with the same game.
        std::vector<size_t> ticksPerPeriod;
    };
    const Case cases[] = {
        {"half speed: every second period", 0.5f, {0, 1, 0, 1}},
        {"normal", 1.0f, {1, 1, 1, 1}},
        {"three times", 3.0f, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        universe->setSpeedMultiple(c.multiple);
        for (size_t period = 0; period < c.ticksPerPeriod.size(); ++period) {
            // A new recorder each period starts the counts from zero, so they can be compared with
            // this period's ticks alone.
            QvTest::StandInRecorder recorder;
            const uint32_t frame = universe->m_frameCount;
            EXPECT_EQ(game->taskFunction(0.0f), 0);
            const size_t ticks = c.ticksPerPeriod[period];
            EXPECT_EQ(recorder.count("StatLogging::RecordFrame"), ticks) << "period " << period;
            EXPECT_EQ(universe->m_frameCount - frame, ticks);
            // Both computer players, once a repetition, in order, before the repetition's frame.
            EXPECT_EQ(recorder.count("QV2CpuPlayer::Think"), 2 * ticks);
            std::vector<std::string> order;
            // Everything but thinking and network frames is left out, so the order check does not
            // depend on what else a tick records. For Think the call's id is the player's index.
            for (const QvTest::StandInRecorder::Call& call : recorder.calls()) {
                if (call.name == "QV2CpuPlayer::Think")
                    order.push_back("think " + std::to_string(call.id));
                else if (call.name == "DummyNetwork::Execute")
                    order.push_back("frame");
            }
            std::vector<std::string> expected;
            // At three ticks this builds nine entries, the group of three repeated. At zero ticks
            // it stays empty, so the check also proves that no computer player thinks in a period
            // without a tick.
            for (size_t r = 0; r < ticks; ++r)
                expected.insert(expected.end(), {"think 1", "think 2", "frame"});
            EXPECT_EQ(order, expected);
        }
    }
    EXPECT_GT(game->getSimulationRate(), 0.0f);
}

TEST_F(LegacyGameTask, TheMissionScriptStepsFromTheTaskOnlyWhenSlowedDown)
{
    struct Case {
        const char* name;
        float multiple;
        float slowDown;
        size_t fromTicks;
        size_t fromTask;
    };
    // In the first case 3.0 at full speed gives three ticks, each with its own script step. In the
    // second the slow-down of 0.5 takes the step out of the ticks, and the task makes one for the
    // whole period.
    const Case cases[] = {
        {"full speed: in every tick", 3.0f, 1.0f, 3, 0},
        {"slowed down: once a period from the task", 2.0f, 0.5f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        universe->setSpeedMultiple(c.multiple);
        universe->setSlowDownSpeed(c.slowDown);
        QvTest::StandInRecorder recorder;
        game->taskFunction(0.0f);
        // A tick's script step comes before its statistics; the task's after the last tick.
        const std::vector<std::string> names = recorder.namesWithout({"Universe::", "Interpolator", "Hyperspace",
                                                                      "PhysicsEngine", "FogOfWar", "QV2CpuPlayer",
                                                                      "DummyNetwork"});
        size_t fromTicks = 0;
        size_t fromTask = 0;
        // A step is told apart by what follows it: directly before RecordFrame it belongs to a
        // tick, while one at the end of the list or before something else came from the task. The
        // bound on i + 1 covers the step that is last.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != "Saga::update")
                continue;
            if (i + 1 < names.size() && names[i + 1] == "StatLogging::RecordFrame")
                ++fromTicks;
            else
                ++fromTask;
        }
        EXPECT_EQ(fromTicks, c.fromTicks);
        EXPECT_EQ(fromTask, c.fromTask);
    }
}

// The application's record is what the front end reads when the game is left: a finished game
// gives code 2 with its outcome (the statistics' road), one left under way keeps the code 1 its
// start gave (the game menu's road back to the main menu).
TEST_F(LegacyGameTask, AGameEndsByItsStateTheRubricAndTheExitRequest)
{
    struct Case {
        const char* name;
        GameSettings::GameRubric rubric;
        bool over;
        bool victory;
        bool exit;
        GameObj::State after;
        // What the first period after the ending asks for; nextPeriod is what the one after it
        // asks. A won or lost skirmish announces its end first and requests the transition a
        // period later, while leaving does both at once.
        std::vector<std::string> asked;
        std::vector<std::string> nextPeriod;
        // The application's record afterwards: code, outcome, rules format.
        int32_t code;
        bool success;
        int32_t format;
    };
    const Case cases[] = {
        {"skirmish won", GameSettings::GR_SKIRMISH, true, true, false, GameObj::State_LevelEndedLeaving,
         {"game over 0", "speech Admiral_Victory Special"}, {"transition 5"}, 2, true, 1},
        {"skirmish lost", GameSettings::GR_SKIRMISH, true, false, false, GameObj::State_LevelEndedLeaving,
         {"game over 1", "speech Admiral_Defeat Special"}, {"transition 5"}, 2, false, 1},
        {"campaign won", GameSettings::GR_CAMPAIGN, true, true, false, GameObj::State_LevelEndedCampaign,
         {"campaign won"}, {}, 2, true, 0},
        {"leaving", GameSettings::GR_SKIRMISH, false, false, true, GameObj::State_Leaving,
         {"game over 2", "transition 5"}, {}, 1, false, 1},
        {"leaving a game over", GameSettings::GR_MULTIPLAYER, true, true, true, GameObj::State_Leaving,
         {"game over 1", "speech Admiral_Defeat Special", "game over 2", "transition 5"}, {}, 2,
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Begin so that the new game starts under the case's rubric.
        GameSettings::Instance()->setGameRubric(c.rubric);
        game = GameObj::Begin(std::make_unique<WatchedNetwork>());
        // As a started game leaves the record: under way, under its rubric.
        game->gameResult().rubric = c.rubric;
        // The starting record carries the case's own format, so a case that never finishes its
        // game, such as "leaving", must still show code 1 and that format afterwards.
        gApplicationResult = {1, false, c.format};
        // The mission is completed before the exit is requested, so the last case has both pending
        // when the task runs and shows that the exit wins: a victory with an exit is announced as
        // a defeat.
        if (c.over)
            game->setMissionComplete(c.victory);
        if (c.exit)
            game->requestExit();
        // Drops whatever Begin, setMissionComplete or requestExit asked, leaving the requests of
        // the task itself.
        gAsked.clear();
        const uint32_t frame = universe->m_frameCount;
        {
            QvTest::StandInRecorder recorder;
            game->taskFunction(0.0f);
            // The campaign's end goes through a recorded call and not a hook, so it is added to
            // the log by hand after the task returns. It therefore lands behind any hook entry,
            // whatever the real order was. A non-zero id means the level was won.
            for (const QvTest::StandInRecorder::Call& call : recorder.calls()) {
                if (call.name == "Campaign::PostLevel")
                    gAsked.push_back(call.id != 0 ? "campaign won" : "campaign lost");
            }
        }
        EXPECT_EQ(gAsked, c.asked);
        EXPECT_EQ(game->getState(), c.after);
        EXPECT_EQ(universe->m_frameCount, frame) << "no tick once the game is over";
        if (c.over) {
            EXPECT_EQ(game->getGameResult().kind, 2);
            // With victory and exit both true this expects false: leaving turns a won game into an
            // unsuccessful one.
            EXPECT_EQ(game->getGameResult().scenarioSuccess, c.victory && !c.exit);
        }
        EXPECT_EQ(gApplicationResult.code, c.code);
        EXPECT_EQ(gApplicationResult.success, c.success);
        EXPECT_EQ(gApplicationResult.format, c.format);
        gAsked.clear();
        // The recorder is gone by now, and the second call checks the follow-up: the transition
        // for a skirmish that ended, and nothing for the campaign or for a game already left.
        game->taskFunction(0.0f);
        EXPECT_EQ(gAsked, c.nextPeriod);
    }
}

TEST_F(LegacyGameTask, AFrameTheNetworkCannotRunLeavesTheGameAtTheNextPeriod)
{
    {
        QvTest::StandInRecorder recorder;
        // The failure lasts as long as this recorder, so the second task call below would find a
        // working network again; the exit it shows comes from the request made in the first.
        recorder.failOn("DummyNetwork::Execute");
        game->taskFunction(0.0f);
    }
    // The failed frame just files an exit request. The state stays running until the next period
    // acts on it, so the leaving goes the same way as a player's own exit.
    EXPECT_TRUE(game->isExitRequested());
    EXPECT_EQ(game->getState(), GameObj::State_Running);
    gAsked.clear();
    game->taskFunction(0.0f);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"game over 2", "transition 5"}));
    EXPECT_EQ(game->getState(), GameObj::State_Leaving);
}

TEST_F(LegacyGameTask, AFailedCampaignLevelShowsItsMenuUntilThePlayerLeaves)
{
    GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
    // The ending is set by hand: campaign rubric, level ended and no success together lead to the
    // menu. With the skirmish rubric this same state asks for the transition instead, as the cases
    // above show.
    game->setState(GameObj::State_LevelEndedLeaving);
    game->gameResult().scenarioSuccess = false;
    const uint32_t frame = universe->m_frameCount;
    game->taskFunction(0.0f);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"event 21"}));
    EXPECT_EQ(game->getState(), GameObj::State_GameOverMenu);
    // The menu's period goes on with the game.
    EXPECT_EQ(universe->m_frameCount, frame + 1);
    gAsked.clear();
    game->taskFunction(0.0f);
    // The menu is raised on entering its state and not again in later periods.
    EXPECT_EQ(gAsked, std::vector<std::string>{});
    game->requestExit();
    game->taskFunction(0.0f);
    // Leaving from the menu asks for the transition alone, without the "game over 2" that leaving
    // a running game sends first.
    EXPECT_EQ(gAsked, (std::vector<std::string>{"transition 5"}));
    EXPECT_EQ(game->getState(), GameObj::State_Leaving);
    gAsked.clear();
    game->taskFunction(0.0f);
    EXPECT_TRUE(gAsked.empty());
}

TEST_F(LegacyGameTask, ALostSkirmishAsksOnceWhetherToGoOnWatchingAndACampaignNever)
{
    // The mark that the question was asked belongs to the game, so each rubric gets a fresh one.
    for (GameSettings::GameRubric rubric : {GameSettings::GR_SKIRMISH, GameSettings::GR_CAMPAIGN}) {
        SCOPED_TRACE(rubric);
        GameSettings::Instance()->setGameRubric(rubric);
        game = GameObj::Begin(std::make_unique<WatchedNetwork>());
        // The universe and its player are kept across both passes. The first pass leaves the
        // player dead, so without this the second would fail its check that nothing was asked
        // while he lives.
        universe->getCurrentPlayer()->setAlive(true);
        gAsked.clear();
        game->taskFunction(0.0f);
        EXPECT_FALSE(game->wasContinueWatchingAsked());
        universe->getCurrentPlayer()->setAlive(false);
        // Two periods with a dead player: the second shows that the question is not repeated.
        game->taskFunction(0.0f);
        game->taskFunction(0.0f);
        // Holds for the campaign too, although no question reaches the log there. The mark tells
        // that the moment has been dealt with, not that the player saw a question.
        EXPECT_TRUE(game->wasContinueWatchingAsked());
        const std::vector<std::string> expected =
            rubric == GameSettings::GR_SKIRMISH ? std::vector<std::string>{"continue? 3619 3618"}
                                                : std::vector<std::string>{};
        EXPECT_EQ(gAsked, expected);
    }
}

TEST_F(LegacyGameTask, ComputerPlayersAreMadeForTheLocalHostsComputerSlots)
{
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(4);
    // The fifth value ties a slot to its host: slots 1 and 3 share the 7 of the human in slot 0,
    // while slot 2 carries 9 and must be passed over.
    settings.slot(0) = {GameSettings::PST_Human, 0, 0, 0, 7, L"Admiral"};
    settings.slot(1) = {GameSettings::PST_Computer, 0, 1, 0, 7, L"Near"};
    settings.slot(2) = {GameSettings::PST_Computer, 0, 1, 0, 9, L"Elsewhere"};
    settings.slot(3) = {GameSettings::PST_Computer, 0, 0, 0, 7, L"Also near"};
    Campaign::Instance()->SetDirectory("Campaigns\\Ascent");
    struct Case {
        GameSettings::GameRubric rubric;
        std::vector<std::string> scripts;
    };
    // The number in a campaign script's name is the slot's index, not the count of computer
    // players: the second one made comes from slot 3 and gets ai3.lua. A skirmish gives an empty
    // path.
    const Case cases[] = {{GameSettings::GR_SKIRMISH, {"", ""}},
                          {GameSettings::GR_CAMPAIGN, {"Campaigns\\Ascent\\ai1.lua", "Campaigns\\Ascent\\ai3.lua"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        settings.setGameRubric(c.rubric);
        // A new game also drops the two computer players SetUp added, so the count of 2 below
        // comes from the start-up row alone.
        game = GameObj::Begin(std::make_unique<WatchedNetwork>());
        {
            SimKit::UnitCapsData served;
            // Row 52 is "AIInit", counted from 0 in the list the next test pins down. It is run by
            // number, so a row added or removed before it would run another module here.
            ASSERT_TRUE(GameObjInit::Entries()[52].startup());
        }
        ASSERT_EQ(game->getCpuPlayerCount(), 2u);
        EXPECT_EQ(game->getCpuPlayer(0).getPlayerIndex(), 1u);
        EXPECT_EQ(game->getCpuPlayer(1).getPlayerIndex(), 3u);
        EXPECT_EQ(game->getCpuPlayer(0).getScriptPath(), c.scripts[0]);
        EXPECT_EQ(game->getCpuPlayer(1).getScriptPath(), c.scripts[1]);
    }
}

TEST_F(LegacyGameTask, TheGameStartUpListHasItsSixtyFourModulesInOrder)
{
    // The order is as binding as the names. "Campaign" stands at rows 3 and 6 and "SyncChecking"
    // at 0 and 42, so a name alone does not pick out a row.
    const std::vector<std::string> expected = {
        "SyncChecking", "StopCurrentMusic", "Select Restore", "Campaign", "Savegame", "SoundInitDriver",
        "Campaign", "Ent Select", "FogOfWarVis", "SimVis", "Engine Trails", "InGame Renderer", "BattleScar",
        "IDMap", "TeamColourRegistry", "PhysicsEngine", "NebulaGroupManager", "DustCloudGroupManager",
        "reactive fleet", "Ent Statics", "EntID", "OrderFeedBackManager", "GameEventSys",
        "StatLoggingSaveRestore", "GameSoundEventHandler", "Universe", "PingSaveRestore", "PlayBalanceStats",
        "SaveDatabase", "RandomStream", "CameraCommand", "Viewer", "UniverseInterp", "Main Screen",
        "Sensors Manager", "ATI", "Ping", "Blobs", "Game Tasks", "Render Pre Level", "Load Level", "Recorder",
        "SyncChecking", "Interpolation", "NIS", "ResGroupMan", "Objectives", "BgLightAnim", "LuaFX", "AutoLOD",
        "DebugRender", "StatRecording", "AIInit", "GameLua", "MineSpheres", "UIShipIcons", "BackgroundFX",
        "Frontend", "ApplyProfileGameOptions", "LoadSagaScript", "Default Level Music", "ResetStateBlockVar",
        "Avoidance Boxes", "DustCloudGroups"};
    std::vector<std::string> names;
    const InitListEntry* entries = GameObjInit::Entries();
    // The table has no stored length; a row with a null name ends it.
    for (int i = 0; entries[i].name != nullptr; ++i)
        names.push_back(entries[i].name);
    EXPECT_EQ(names, expected);
    for (const char* absent : {"StaticModelReg", "SalCapDockListener", "SalCapManagerDockListener", "PostUniverse"})
        EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
    const InitListEntry& statics = entries[19];
    ASSERT_STREQ(statics.name, "Ent Statics");
    EXPECT_NE(statics.startup, nullptr);
    EXPECT_EQ(statics.shutdown, nullptr);
    EXPECT_EQ(statics.save, nullptr);
    EXPECT_EQ(statics.restore, nullptr);
    // "StopCurrentMusic" ends by starting the front-end music again: a track playing in its place
    // stops for it.
    const InitListEntry& music = entries[1];
    ASSERT_NE(music.shutdown, nullptr);
    {
        QvTest::KnownSounds sounds;
        sounds.add("Data:Sound/music/level", 60.0f, true);
        PatchID level;
        ASSERT_TRUE(level.Load("Data:Sound/music/level"));
        const long playing = SoundManager::i()->MusicPlay(level, 0, 0, -1);
        // Without this the later check would pass for the wrong reason, since MusicChannel also
        // answers -1 when no music ever started.
        ASSERT_NE(playing, -1);
        EXPECT_TRUE(music.shutdown());
        // No front-end track is configured here, so nothing plays in its place.
        EXPECT_EQ(SoundManager::i()->MusicChannel(), -1) << "the front-end track took the music's place";
    }
    EXPECT_NE(entries[61].shutdown, nullptr) << "ResetStateBlockVar";
    EXPECT_EQ(entries[61].startup, nullptr);
}

TEST_F(LegacyGameTask, RandomStartPositionsSwapOnlyAmongTheLevelsStartPoints)
{
    const std::array<int32_t, 8> identity = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* name;
        bool random;
        uint32_t startPoints;
    };
    const Case cases[] = {{"not random", false, 4}, {"no start point", true, 0}, {"one start point", true, 1},
                          {"two", true, 2},          {"four", true, 4},           {"more than eight", true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same call is made twice with one seed and must agree, so the result depends on its
        // arguments and not on a shared random stream.
        const std::array<int32_t, 8> positions = GameObj::StartPositions(c.random, 1234u, c.startPoints);
        EXPECT_EQ(positions, GameObj::StartPositions(c.random, 1234u, c.startPoints)) << "the seed decides";
        std::array<int32_t, 8> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        // Sorting back to 0 to 7 proves that no position was lost or given twice.
        EXPECT_EQ(sorted, identity) << "a permutation";
        // With 4 start points positions 0 to 3 may swap and 4 to 7 must stay; 12 is cut to 8, so
        // all may swap and the loop below has nothing to check. Fewer than two leaves nothing to
        // swap with, so the loop then starts at 0 and covers all eight.
        const uint32_t moved = c.random ? std::min(c.startPoints, 8u) : 0u;
        for (uint32_t i = moved < 2 ? 0 : moved; i < 8; ++i)
            EXPECT_EQ(positions[i], static_cast<int32_t>(i)) << "position " << i << " stays";
        if (!c.random || c.startPoints < 2) {
            EXPECT_EQ(positions, identity);
        }
    }
}

}  // namespace

namespace {

std::vector<std::string> gSaveTraces;

// Keeps the first piece of a message, so texts the tests look for must stand there. The guards
// skip an empty or null message. It is a plain function so that TearDown can remove it by the same
// address.
void CatchSaveTraces(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && pieces[0] != nullptr)
        gSaveTraces.push_back(pieces[0]);
}

bool Exists(const std::string& path)
{
    // With an error code the query does not throw; a path the system cannot examine simply counts
    // as not there.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Whole games saved and loaded: the roads that refuse a save before anything is written, a write
// that fails, a save read back into a running game and a damaged file refused by name.
class LegacyGameSave : public LegacyGameTask {
protected:
    void SetUp() override
    {
        LegacyGameTask::SetUp();
        // Named after the running test, so that tests run side by side do not share files.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("legacy_game_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, or an old save could pass for a new
        // one.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        gSaveTraces.clear();
        dbOutputHandlerAdd(&CatchSaveTraces);
        // Added after the base SetUp, which resets all hooks; set any earlier they would be lost.
        GameObj::hooks().focusOnLocalFleet = []() { gAsked.push_back("focus on the fleet"); };
        GameObj::hooks().hideLoadingScreen = []() { gAsked.push_back("loading screen hidden"); };
        // A running game's render lists are saved with it: a save without a viewer is refused.
        GameInit::viewStartup();
    }
    void TearDown() override
    {
        GameInit::viewShutdown();
        dbOutputHandlerRmv(&CatchSaveTraces);
        // The free space made up by a test must not reach the next one.
        GameIO::overrideFreeSpace(-1);
        std::filesystem::remove_all(m_folder);
        // The base goes last, because the viewer and the trace handler were set up on top of its
        // game.
        LegacyGameTask::TearDown();
    }
    std::string File(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(LegacyGameSave, ASaveIsRefusedWithoutAFileOnABadPathOrShortOfTenMebibytes)
{
    struct Case {
        const char* name;
        std::string path;
        int64_t freeBytes;
        int result;
    };
    // The limit is 10 * 1024 * 1024 = 10485760 bytes and counts as enough: with exactly that much
    // the save succeeds, with 10485759 it is refused.
    const Case cases[] = {
        {"no path", "", -1, 1},
        {"a path too long to convert", File(std::string(400, 'x').c_str()), -1, 1},
        {"one byte short", File("short.sav"), 10485759, 1},
        {"nothing free", File("none.sav"), 0, 1},
        {"just enough", File("enough.sav"), 10485760, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameIO::overrideFreeSpace(c.freeBytes);
        EXPECT_EQ(GameIO::saveGame(c.path.c_str(), SaveType_Full), c.result);
        // An empty or overlong path is not looked up at all; the left side is then false, which
        // agrees with a refusal. For the other paths the file must exist exactly when the save
        // reported 0, so a refused save leaves nothing behind.
        EXPECT_EQ(!c.path.empty() && c.path.size() < 350 && Exists(c.path), c.result == 0);
    }
}

TEST_F(LegacyGameSave, AWriteThatFailsIsAFailedSave)
{
    // One tebibyte, so that lack of space cannot be the reason for the failure.
    GameIO::overrideFreeSpace(int64_t{1} << 40);
    // The save's name is taken by a folder: the file cannot be written.
    const std::string taken = File("taken.sav");
    std::filesystem::create_directories(taken);
    EXPECT_EQ(GameIO::saveGame(taken.c_str(), SaveType_Full), 1);
    // The failed save must not have removed or replaced what stood under its name.
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_TRUE(HasLine(gSaveTraces, "could not be written"));
}

TEST_F(LegacyGameSave, ASavedGameLoadsAndTheCameraGoesToTheFleet)
{
    GameIO::overrideFreeSpace(int64_t{1} << 40);
    const std::string path = File("round.sav");
    // A game is saved while its modules are up, and loaded after they went down.
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    // The settings' chunk goes with the game: a network game's, read back and then made a
    // skirmish, shows both its restore and its post-restore ran, in that order.
    GameSettings::Instance()->setRandomSeed(0x2468);
    GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
    ASSERT_EQ(GameIO::saveGame(path.c_str(), SaveType_Full), 0);
    // The rubric and seed are changed after saving, so what is found after the load cannot be left
    // over from before.
    GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
    GameSettings::Instance()->setRandomSeed(0);
    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
    // With the old game gone, the instance checked below must be the one the load started. The
    // fixture's game pointer is stale from here, so the test goes through GameObj::Instance().
    GameObj::End();
    gAsked.clear();
    EXPECT_EQ(GameIO::loadGame(path.c_str()), 0);
    EXPECT_NE(GameObj::Instance(), nullptr);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"loading screen hidden", "focus on the fleet"}));
    EXPECT_NE(GameObj::Instance()->getUIProxy(), nullptr) << "the network of a game without a session";
    EXPECT_EQ(GameSettings::Instance()->getRandomSeed(), 0x2468u);
    // Saved as multiplayer and campaign just before the load: skirmish is neither, so it can only
    // come from the step that follows the restore.
    EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_SKIRMISH);
}

TEST_F(LegacyGameSave, ADamagedSaveIsRefusedByNameAndNoGameStarts)
{
    const std::string path = File("damaged.sav");
    {
        std::ofstream out(path, std::ios::binary);
        out << "not a saved game at all";
    }
    // Ended first so that a null instance afterwards shows the refused load started no game.
    GameObj::End();
    gAsked.clear();
    {
        // The legacy game has always reported a damaged save as fatal; the load is refused.
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(GameIO::loadGame(path.c_str()), 1);
    }
    EXPECT_EQ(GameObj::Instance(), nullptr);
    EXPECT_TRUE(gAsked.empty()) << "the loading screen stays for the refusal";
    // Counted, not just searched for, because the refusal must be reported exactly once.
    size_t refusals = 0;
    for (const std::string& line : gSaveTraces)
        refusals += line.find("load refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 1u);
    EXPECT_TRUE(HasLine(gSaveTraces, "damaged.sav"));
}

}  // namespace
