// The game start-up list: its 68 modules in order, the walks a game start, end, save and load make
// over it, and a failure at each place it can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/TestSupport.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

using SimKit::CallRecorder;
using SimKit::Diagnostics;
using SimKit::GameApp;

namespace {

// One module of the list: its name and the calls its functions report ("" where the function is
// the real thing or absent). `canFail`: its start-up can be made to fail.
struct Module {
    const char* name;
    const char* startup;
    bool canFail;
    const char* shutdown;
    const char* save;
    const char* restore;
};

const Module kModules[68] = {
    {"SyncChecking", "", false, "", "", ""},
    {"StopCurrentMusic", "", false, "", "", ""},
    {"Select Restore", "", false, "", "", ""},
    {"Campaign", "", false, "", "", ""},
    {"Savegame", "", false, "", "", ""},
    {"SoundInitDriver", "", false, "", "", ""},
    {"Campaign", "", false, "", "Campaign::GameSave", "Campaign::GameRestore"},
    {"Ent Select", "", false, "", "", ""},
    {"FogOfWarVis", "", false, "", "", ""},
    {"SimVis", "", false, "", "", ""},
    {"Engine Trails", "", false, "", "", ""},
    {"InGame Renderer", "", false, "", "", ""},
    {"BattleScar", "", false, "", "", ""},
    {"IDMap", "", false, "", "", ""},
    {"TeamColourRegistry", "", false, "", "", ""},
    {"PhysicsEngine", "", false, "", "", ""},
    {"NebulaGroupManager", "NebulaGroupManager::startup", false, "NebulaGroupManager::shutdown",
     "NebulaGroupManager::saveStatics", "NebulaGroupManager::restoreStatics"},
    {"DustCloudGroupManager", "DustCloudGroupManager::startup", false, "DustCloudGroupManager::shutdown",
     "DustCloudGroupManager::saveStatics", "DustCloudGroupManager::restoreStatics"},
    {"reactive fleet", "ReactiveFleet::initialise", true, "ReactiveFleet::shutdown", "", ""},
    {"Ent Statics", "", false, "", "", ""},
    {"StaticModelReg", "", false, "", "", ""},
    {"EntID", "", false, "", "", ""},
    {"OrderFeedBackManager", "", false, "", "", ""},
    {"GameEventSys", "", false, "", "", ""},
    {"SalCapDockListener", "", false, "", "", ""},
    {"SalCapManagerDockListener", "", false, "", "", ""},
    {"StatLoggingSaveRestore", "", false, "", "StatLogging::Save", "StatLogging::Restore"},
    {"GameSoundEventHandler", "", false, "", "", ""},
    {"Universe", "", false, "", "", ""},
    {"PingSaveRestore", "", false, "", "", ""},
    {"PlayBalanceStats", "", false, "", "", ""},
    {"SaveDatabase", "", false, "", "", ""},
    {"RandomStream", "", false, "", "", ""},
    {"CameraCommand", "", false, "", "", ""},
    {"Viewer", "", false, "", "", ""},
    {"UniverseInterp", "", false, "", "", ""},
    {"Main Screen", "", false, "", "", ""},
    {"Sensors Manager", "", false, "", "", ""},
    {"ATI", "", false, "", "", ""},
    {"Ping", "", false, "", "", ""},
    {"Blobs", "", false, "", "", ""},
    {"Game Tasks", "", false, "", "", ""},
    {"Render Pre Level", "DustCloud::SetAmbientOverride", false, "", "", ""},
    {"Load Level", "LevelManager::LoadLevel", true, "", "", "LevelManager::LoadLevel"},
    {"Recorder", "", false, "", "", ""},
    {"SyncChecking", "SyncChecking::startupInGame", false, "SyncChecking::shutdownInGame", "", ""},
    {"Interpolation", "", false, "", "", ""},
    {"NIS", "NISManager::startup", true, "NISManager::shutdown", "", ""},
    {"ResGroupMan", "rgmStartup", false, "rgmShutdown", "", ""},
    {"Objectives", "", false, "", "", ""},
    {"BgLightAnim", "BgLightAnim::Startup", false, "BgLightAnim::Shutdown", "", ""},
    {"LuaFX", "", false, "", "", ""},
    {"AutoLOD", "", false, "", "", ""},
    {"DebugRender", "", false, "DebugRender::Clear", "", ""},
    {"StatRecording", "StatLogging::RecordStart", false, "StatLogging::RecordStop", "", "StatLogging::ResumeRecording"},
    {"PostUniverse", "", false, "", "", ""},
    // (One player: no computer players to start, save or restore; the game-session suite has them.)
    {"AIInit", "", false, "", "", ""},
    {"GameLua", "", false, "", "", ""},
    {"MineSpheres", "", false, "", "", ""},
    {"UIShipIcons", "", false, "", "", ""},
    {"BackgroundFX", "BackgroundFX::Startup", true, "BackgroundFX::Shutdown", "", ""},
    {"Frontend", "SpaghettiFrontEnd::StartupInGameFrontend", true, "SpaghettiFrontEnd::ShutdownInGameFrontend", "", ""},
    {"ApplyProfileGameOptions", "", false, "", "", ""},
    // The mission-script host reports nothing: the tests below look at the host itself.
    {"LoadSagaScript", "", false, "", "", ""},
    {"Default Level Music", "", false, "", "", ""},
    {"ResetStateBlockVar", "", false, "", "", ""},
    {"Avoidance Boxes", "", false, "", "", ""},
    {"DustCloudGroups", "DustCloudGroupManager::recomputeDustCloudGroups", false, "", "", ""},
};

using Column = const char* Module::*;

std::set<std::string> NamesOf(std::initializer_list<Column> columns)
{
    std::set<std::string> names;
    for (const Module& module : kModules) {
        for (Column column : columns) {
            if (*(module.*column) != 0)
                names.insert(module.*column);
        }
    }
    return names;
}

// The recorded calls that are among `names`, in order.
std::vector<std::string> Filter(const CallRecorder& recorder, const std::set<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& name : recorder.names()) {
        if (names.count(name) != 0)
            out.push_back(name);
    }
    return out;
}

// The calls of one column for the modules [first, last), in table order.
std::vector<std::string> Column_(Column column, int first, int last)
{
    std::vector<std::string> out;
    for (int i = first; i < last; ++i) {
        if (*(kModules[i].*column) != 0)
            out.push_back(kModules[i].*column);
    }
    return out;
}

// The shut-downs recorded after the first call of that name.
std::vector<std::string> ShutdownsAfter(const CallRecorder& recorder, const std::string& call)
{
    const std::set<std::string> shutdowns = NamesOf({&Module::shutdown});
    const std::vector<std::string> calls = recorder.names();
    std::vector<std::string> out;
    for (size_t i = static_cast<size_t>(recorder.indexOf(call)) + 1; i < calls.size(); ++i) {
        if (shutdowns.count(calls[i]) != 0)
            out.push_back(calls[i]);
    }
    return out;
}

std::vector<std::string> Reversed(std::vector<std::string> calls)
{
    std::reverse(calls.begin(), calls.end());
    return calls;
}

// A one-player game (no computer players) unless a test adds some.
class GameListTest : public ::testing::Test {
protected:
    GameListTest() : app(1, 1) {}
    Diagnostics diagnostics;
    GameApp app;
};

}  // namespace

TEST(GameListTableTest, SixtyEightModulesInOrder)
{
    const InitListEntry* entries = GameObjInit::Entries();
    for (int i = 0; i < 68; ++i)
        ASSERT_STREQ(entries[i].name, kModules[i].name) << i;
    EXPECT_EQ(entries[68].name, nullptr);
    EXPECT_EQ(GameObjInit::List()->started, 0);
}

TEST_F(GameListTest, ANewGameStartsEveryModuleInOrderAndEndsThemInReverse)
{
    CallRecorder recorder;
    // The lobby's back-end counts how often it is served.
    static std::vector<std::string> s_lobbyCalls;
    s_lobbyCalls.clear();
    AppObj::Instance()->GetLobby()->SetNetwork(new LobbyKit::ScriptedNetwork(&s_lobbyCalls));
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_EQ(Filter(recorder, NamesOf({&Module::startup})), Column_(&Module::startup, 0, 68));
    EXPECT_EQ(GameObjInit::List()->started, 68);
    // The loading screen heard of every module, in order.
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 68; ++i)
        expected.push_back(i);
    EXPECT_EQ(recorder.idsOf("LoadingScreenRenderer::UpdateCallback"), expected);
    EXPECT_EQ(std::count(s_lobbyCalls.begin(), s_lobbyCalls.end(), "Think"), 68) << "the lobby is served while the game loads";
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
    EXPECT_NE(Saga::i(), nullptr) << "the mission-script host starts with the game";

    recorder.clear();
    GameObj::Instance()->ExitGame();
    EXPECT_EQ(Saga::i(), nullptr);
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(Filter(recorder, NamesOf({&Module::shutdown})), Reversed(Column_(&Module::shutdown, 0, 68)));
    EXPECT_EQ(GameObjInit::List()->started, 0);
    EXPECT_EQ(universe, nullptr);
}

TEST_F(GameListTest, ANetworkGameTellsTheLoadingScreenTwiceMoreThatItWaits)
{
    // Rules format 2 without a session: the local network, but the list's closing calls.
    GameSettings* settings = GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    GamePlayerInfo info;
    info.slotType = GameSettings::PST_Human;
    info.race = 1;
    settings->addPlayer(info);
    settings->setLocalPlayerIndex(0);
    settings->setLevel(SimKit::kitLevel(1));
    CallRecorder recorder;
    ASSERT_TRUE(GameObj::StartGame());
    const std::vector<uint32_t> ids = recorder.idsOf("LoadingScreenRenderer::UpdateCallback");
    ASSERT_EQ(ids.size(), 70u);
    EXPECT_EQ(ids[67], 67u);
    EXPECT_EQ(ids[68], 100u);
    EXPECT_EQ(ids[69], 100u);
}

// Every module whose start-up can fail, failing in turn: the game does not start (result code 7,
// the list's text reported), the modules before it are shut down in reverse and none after it.
TEST_F(GameListTest, AFailedStartUpAtEachModuleUndoesTheModulesBeforeIt)
{
    int cases = 0;
    for (int k = 0; k < 68; ++k) {
        const Module& module = kModules[k];
        if (!module.canFail)
            continue;
        ++cases;
        SCOPED_TRACE(module.name);
        CallRecorder recorder;
        recorder.failOn(module.startup);
        diagnostics.clear();
        EXPECT_FALSE(GameObj::StartGame());
        EXPECT_FALSE(GameObj::IsRunning());
        EXPECT_FALSE(GameObj::IsLoading());
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 7);
        // (Reports lose their trailing blanks.)
        EXPECT_TRUE(diagnostics.contains(std::string("Error starting up ") + module.name + "."));
        EXPECT_EQ(GameObjInit::List()->started, 0);
        ASSERT_GE(recorder.indexOf(module.startup), 0);
        EXPECT_EQ(ShutdownsAfter(recorder, module.startup), Reversed(Column_(&Module::shutdown, 0, k)));
        EXPECT_EQ(universe, nullptr);
        EXPECT_EQ(recorder.count("P2PNetwork::P2PNetwork"), 0u);
    }
    EXPECT_EQ(cases, 5);
    // The list is whole again: a game starts.
    EXPECT_TRUE(GameObj::StartGame());
}

// The detail entry is the real one: an instance left from before makes it fail.
TEST_F(GameListTest, ALeftOverAutoLODFailsItsStartUp)
{
    ASSERT_TRUE(AutoLOD::Startup());
    diagnostics.clear();
    EXPECT_FALSE(GameObj::StartGame());
    EXPECT_TRUE(diagnostics.contains("Error starting up AutoLOD."));
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_TRUE(AutoLOD::Shutdown());
    EXPECT_TRUE(GameObj::StartGame());
    EXPECT_NE(AutoLOD::Instance(), nullptr);
}

// The engine trails' entry is the real one: a trail manager left from before makes it fail.
TEST_F(GameListTest, ALeftOverTrailManagerFailsTheEngineTrailsStartUp)
{
    ASSERT_TRUE(EngineTrailManager::startup());
    diagnostics.clear();
    EXPECT_FALSE(GameObj::StartGame());
    EXPECT_TRUE(diagnostics.contains("Error starting up Engine Trails."));
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_TRUE(EngineTrailManager::shutdown());
    EXPECT_TRUE(GameObj::StartGame());
    EXPECT_NE(EngineTrailManager::i(), nullptr);
}

// The blobs' entry is the real one: without its file it fails and the game start says so.
TEST_F(GameListTest, AMissingBlobFileFailsTheBlobsStartUp)
{
    ASSERT_TRUE(FilePath::RemoveAlias("data", "sim kit interface data"));
    diagnostics.clear();
    EXPECT_FALSE(GameObj::StartGame());
    EXPECT_TRUE(diagnostics.contains("Error starting up Blobs."));
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(universe, nullptr);
}

// A mission script that is named but missing or broken stops the start: the load names the file,
// the list's failure follows, said once (no "goes on", no fatal report), and the next game with a
// script that loads starts.
TEST_F(GameListTest, AMissionScriptThatDoesNotLoadStopsTheStartAndSaysSoOnce)
{
    QvTest::TempDir scripts;
    QvTest::WriteFile(scripts / "broken.lua", "Events = {\nthis is not lua\n");
    QvTest::WriteFile(scripts / "whole.lua", "function OnInit() end\n");
    QvTest::AliasFolder folder("missions", scripts.Path());
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"missions:nothere.lua", "SAGA: the mission script missions:nothere.lua is missing"},
        {"missions:broken.lua", "SAGA: the mission script missions:broken.lua did not load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        diagnostics.clear();
        GameSettings::Instance()->setScriptFile(c.file);
        EXPECT_FALSE(GameObj::StartGame());
        EXPECT_FALSE(GameObj::IsRunning());
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 7);
        EXPECT_TRUE(diagnostics.contains(c.said)) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_TRUE(diagnostics.contains("Error starting up LoadSagaScript."));
        EXPECT_FALSE(diagnostics.contains("goes on")) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(diagnostics.fatalCount(), 0u) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(Saga::i(), nullptr);
        EXPECT_EQ(GameObjInit::List()->started, 0);
    }
    GameSettings::Instance()->setScriptFile("missions:whole.lua");
    EXPECT_TRUE(GameObj::StartGame());
    EXPECT_TRUE(diagnostics.contains("Game script: missions:whole.lua started"));
    GameObj::Instance()->ExitGame();
}

namespace {

// A cinematic's motion file of the native form: its version and timing, no nodes (a chunk is its
// four-character name, its size big-endian and its body, whose fields are little-endian).
std::string QuietCinematic()
{
    const auto chunk = [](const char* id, const std::string& body) {
        std::string out(id, 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((body.size() >> shift) & 0xFF);
        return out + body;
    };
    const auto u32 = [](uint32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    return chunk("FORM", "NIS " + chunk("VERS", u32(0x100)) + chunk("INFO", u32(30) + u32(0) + u32(29)));
}

}  // namespace

// A mission whose start loads a cinematic that does not load (its motion or event file missing,
// the motion file empty or cut short) does not start: the loader names the file and why, the
// start-up entry fails on that reason (no fatal report, no word of going on), everything is shut
// down again; the same mission with the whole cinematic starts, and a cinematic that fails later in
// the game costs the game nothing.
TEST_F(GameListTest, AMissionWhoseCinematicDoesNotLoadDoesNotStartAndSaysWhichFile)
{
    QvTest::TempDir folder;
    QvTest::MakeFolders(folder / "nis");
    QvTest::WriteFile(folder / "mission.lua", "function OnInit()\n"
                                                "    _ALERT('Mission: cinematic ' .. NISLoad('nis/quiet'))\n"
                                                "end\n");
    QvTest::AliasFolder data("data", folder.Path());
    const std::string whole = QuietCinematic();
    const struct {
        const char* what;
        const char* motion;  // null: no motion file
        bool events;
        const char* said;
    } cases[] = {
        {"no motion file", nullptr, true, "NIS 'data:nis/quiet.nis': the motion file cannot be opened"},
        {"no event file", "whole", false, "NIS 'data:nis/quiet.script': the event file cannot be opened"},
        {"an empty motion file", "", true, "NIS 'data:nis/quiet.nis': no FORM 'NIS ' chunk"},
        {"a motion file cut short", "cut", true, "NIS 'data:nis/quiet.nis': chunk 'FORM' runs past the end of the file"},
    };
    GameSettings::Instance()->setScriptFile("data:mission.lua");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder / "nis/quiet.nis");
        std::filesystem::remove(folder / "nis/quiet.script");
        if (c.motion != nullptr) {
            const std::string motion = c.motion;
            QvTest::WriteFile(folder / "nis/quiet.nis",
                              motion == "whole" ? whole : motion == "cut" ? whole.substr(0, whole.size() / 2) : motion);
        }
        if (c.events)
            QvTest::WriteFile(folder / "nis/quiet.script", "at 0\n");
        diagnostics.clear();
        EXPECT_FALSE(GameObj::StartGame());
        EXPECT_FALSE(GameObj::IsRunning());
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, 7);
        const std::string why = std::string("Error starting up LoadSagaScript. The cinematic 'nis/quiet' did not load: ") + c.said;
        EXPECT_TRUE(diagnostics.contains(c.said)) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_TRUE(diagnostics.contains(why)) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(GameObj::StartFailure().rfind(why, 0), 0u) << GameObj::StartFailure();
        EXPECT_FALSE(diagnostics.contains("goes on")) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(diagnostics.fatalCount(), 0u) << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(Saga::i(), nullptr);
        EXPECT_EQ(NISManager::i(), nullptr);
        EXPECT_EQ(GameObjInit::List()->started, 0);
    }
    QvTest::WriteFile(folder / "nis/quiet.nis", whole);
    QvTest::WriteFile(folder / "nis/quiet.script", "at 0\n");
    diagnostics.clear();
    ASSERT_TRUE(GameObj::StartGame()) << ::testing::PrintToString(diagnostics.lines());
    EXPECT_FALSE(diagnostics.contains("Mission: cinematic 0")) << ::testing::PrintToString(diagnostics.lines());
    ASSERT_NE(NISManager::i(), nullptr);
    EXPECT_EQ(NISManager::i()->load("nis/gone"), nullptr);
    EXPECT_TRUE(diagnostics.contains("NIS 'data:nis/gone.nis': the motion file cannot be opened"));
    EXPECT_TRUE(GameObj::IsRunning()) << "a cinematic missing in play is the script's to handle";
    EXPECT_EQ(diagnostics.fatalCount(), 0u) << ::testing::PrintToString(diagnostics.lines());
    GameObj::Instance()->ExitGame();
}

TEST_F(GameListTest, AGameWithoutAProfileDoesNotStart)
{
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    EXPECT_FALSE(GameObj::StartGame());
    EXPECT_TRUE(diagnostics.contains("Error starting up ApplyProfileGameOptions."));
}

TEST_F(GameListTest, SavingCallsEverySaveInOrderAndStopsAtTheFirstFailure)
{
    ASSERT_TRUE(GameObj::StartGame());
    CallRecorder recorder;
    EXPECT_FALSE(SimKit::saveRunningGame(SaveType_Full).empty());
    EXPECT_EQ(Filter(recorder, NamesOf({&Module::save})), Column_(&Module::save, 0, 68));

    int k = 0;
    for (; std::string(kModules[k].name) != "StatLoggingSaveRestore"; ++k) {
    }
    recorder.clear();
    recorder.failOn("StatLogging::Save");
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    const char* error = GameObj::Save(&data, SaveType_Full);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "Problem Saving the game (module: StatLoggingSaveRestore)");
    EXPECT_EQ(Filter(recorder, NamesOf({&Module::save})), Column_(&Module::save, 0, k + 1));
}

// Loading walks the list again: each module's restore where it has one (with the save's
// post-restore pass), its start-up otherwise; the mission script is restored, never started.
TEST_F(GameListTest, LoadingRestoresOrStartsEachModule)
{
    ASSERT_TRUE(GameObj::StartGame());
    app.frame(5);
    const std::string save = SimKit::saveRunningGame(SaveType_Full);
    GameObj::Instance()->ExitGame();

    CallRecorder recorder;
    ASSERT_TRUE(SimKit::loadGame(save));
    std::vector<std::string> expected;
    for (const Module& module : kModules) {
        if (*module.restore != 0)
            expected.push_back(module.restore);
        else if (*module.startup != 0)
            expected.push_back(module.startup);
    }
    EXPECT_EQ(Filter(recorder, NamesOf({&Module::startup, &Module::restore})), expected);
    EXPECT_NE(Saga::i(), nullptr) << "the loaded game has its mission-script host";
    EXPECT_EQ(recorder.idsOf("LevelManager::LoadLevel"), std::vector<uint32_t>{0}) << "the level's restore form";
    EXPECT_EQ(recorder.count("LoadingScreenRenderer::UpdateCallback"), 68u);
    EXPECT_EQ(universe->m_frameCount, 5u);
    EXPECT_EQ(GameObj::Instance()->getState(), GameObj::State_Running);
}

TEST_F(GameListTest, AFailedRestoreLeavesNoGame)
{
    ASSERT_TRUE(GameObj::StartGame());
    const std::string save = SimKit::saveRunningGame(SaveType_Full);
    GameObj::Instance()->ExitGame();

    int k = 0;
    for (; std::string(kModules[k].name) != "StatLoggingSaveRestore"; ++k) {
    }
    CallRecorder recorder;
    recorder.failOn("StatLogging::Restore");
    EXPECT_FALSE(SimKit::loadGame(save));
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(universe, nullptr);
    EXPECT_TRUE(diagnostics.contains("Error starting up StatLoggingSaveRestore."));
    EXPECT_EQ(ShutdownsAfter(recorder, "StatLogging::Restore"), Reversed(Column_(&Module::shutdown, 0, k)));
    EXPECT_EQ(recorder.count("LoadingScreenRenderer::HideScreen"), 1u);
}

// The mission scripts' "FX_Lights" (of the library "luafx" the host registers by name) hands its
// priority to the effects (through the view's hook); a call without a number is refused.
TEST(MissionEffectsLibraryTest, FXLightsSetsTheMaximumLightPriority)
{
    static int told;
    told = -100;
    SimHooks::Effects& hooks = SimHooks::effects();
    const auto previous = hooks.setMaxLightPriority;
    hooks.setMaxLightPriority = [](int priority) { told = priority; };
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "fx.lua", "function OnInit() end\n");
    QvTest::AliasFolder alias("fxtest", dir.Path());
    ASSERT_TRUE(Saga::Startup());
    ASSERT_TRUE(Saga::i()->LoadScript("fxtest:fx.lua"));
    LuaConfig* lua = Saga::i()->getLuaConfig();
    EXPECT_TRUE(lua->RunString("FX_Lights(1)", false));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(lua->RunString("FX_Lights(-1)", false));
    EXPECT_EQ(told, -1);
    // A call without its number is the binding's usage error.
    EXPECT_FALSE(lua->RunString("FX_Lights()", false));
    EXPECT_EQ(told, -1);
    Saga::Shutdown();
    hooks.setMaxLightPriority = previous;
}
