// A person's whole road through the installed legacy program, played by one input script: a
// skirmish set up through "Player vs CPU" is saved from its in-game menu and plays to its end (its
// mission script ends it eight seconds after the start or a load) and shows its statistics; there
// the game's recording (-enablerecord) is kept and played back to the statistics again. Back on the
// setup screen, the save is loaded through its dialog and plays to its end too. On the main menu,
// Multiplayer and Steam: the program is a user of the loopback Steam broker this case starts, where
// a prevel_netmatch front end hosts a game from its setup screen; the lobby screen lists that game
// (its row, the host's map, one of two players) and joining it ends in the error screen with
// string 1203 (no network game can be played on this computer), back in the lobby, no game. Every
// step's log line is checked in order, the last frame (the lobby with the listed game) against its
// reference; the broker and the host are polled with deadlines and killed when the case ends, also
// when it fails.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the loopback Steam broker"
#endif
#ifndef PREVEL_NETMATCH
#error "PREVEL_NETMATCH names the legacy match driver"
#endif

extern char** environ;

namespace PrevelRoadProgram {

using namespace LegacyProgramKit;
using Clock = std::chrono::steady_clock;

std::string ReadIfThere(const std::string& path) { return QvTest::Exists(path) ? QvTest::ReadFile(path) : ""; }

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

// Polls the condition every 20 ms until it holds or the limit passes.
bool Until(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A child process with its output in a file, killed and reaped when the case leaves it running.
class Child {
public:
    Child(const std::vector<std::string>& command, const std::string& output)
    {
        std::vector<std::string> all = command;
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (m_pid > 0 && !Ended()) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0; }
    bool Ended()
    {
        if (m_done || m_pid <= 0)
            return true;
        int status = 0;
        m_done = waitpid(m_pid, &status, WNOHANG) == m_pid;
        return m_done;
    }

private:
    pid_t m_pid = -1;
    bool m_done = false;
};

// The string `id` of the installed program's front-end texts ("" when it has none).
std::string Localised(int id)
{
    std::ifstream in(InstalledData() + "/locale/English/frontend.dat");
    const std::string key = std::to_string(id) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "";
}

TEST(PrevelRoad, ASkirmishSavedReplayedAndLoadedThenASteamGameTheLobbyListsThatCannotBeJoined)
{
    QvTest::TempDir home;
    const std::string folder = home.Path();
    // The broker, on a port of its choosing.
    const std::string portFile = home / "broker.port";
    Child broker({QV_STEAM_BROKER, "--port-file", portFile}, home / "broker.out");
    ASSERT_TRUE(broker.Started());
    ASSERT_TRUE(Until([&] { return std::atoi(ReadIfThere(portFile).c_str()) != 0 || broker.Ended(); },
                      std::chrono::seconds(30)))
        << "the broker's port";
    const int port = std::atoi(ReadIfThere(portFile).c_str());
    ASSERT_NE(port, 0) << ReadIfThere(home / "broker.out");

    // The host: Ada's two-player game on the duel level, published in a Steam lobby by its setup
    // screen; it never starts (the file it waits for is never written) and waits longer than the
    // program's road takes.
    const std::string hostLog = home / "Ada.log";
    Child host({PREVEL_NETMATCH, "-frontend", "-host", "-players=2", "-map=2p_duel", "-holdstart=" + (home / "never"),
                "-broker=" + std::to_string(port), "-user=Ada", "-log=" + hostLog, "-frames=10",
                "-waitSeconds=900", "-data=" + InstalledData()},
               home / "Ada.out");
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(Until([&] { return ReadIfThere(hostLog).find("LOBBY ") != std::string::npos || host.Ended(); },
                      std::chrono::seconds(90)))
        << "the host's lobby";
    ASSERT_NE(ReadIfThere(hostLog).find("LOBBY "), std::string::npos) << ReadIfThere(hostLog) << ReadIfThere(home / "Ada.out");

    const std::string log = DocumentsLog(folder);
    const std::string shot = home / "last.png";
    const std::string data = DataCopyWith(home, "LevelData/Multiplayer/Demo/ShortGame.lua",
                                          "function OnInit() end\n"
                                          "function OnStartOrLoad() Rule_AddInterval('ShortGameEnds', 8) end\n"
                                          "function ShortGameEnds()\n"
                                          "    Rule_Remove('ShortGameEnds')\n"
                                          "    _ALERT('ShortGame: over')\n"
                                          "    setMissionComplete(1)\n"
                                          "end\n");
    const std::string game = "Ada's game";
    QvTest::WriteFile(home / "input.txt",
                      // The skirmish saved from its in-game menu, played to its end.
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnPlayerVsCPU\n"
                      "wait GameSetup\nclick GameSetup txtBtnSTARTGAME\nframes 20\nkey ESCAPE\nwait InGameMenu\n"
                      "click InGameMenu m_btnSave\nwait SaveLoadDialog\nclick SaveLoadDialog m_txtInput\ntype Halfway\n"
                      "click SaveLoadDialog m_btnSaveSkirmish\nframes 10\nwait InGameMenu\nclick InGameMenu m_btnResume\n"
                      // Its statistics, its recording kept and played back.
                      "wait Stats\nframes 5\nclick Stats btnSaveRecorded\nwait SaveLoadDialog\n"
                      "click SaveLoadDialog m_txtInput\ntype Duel\nclick SaveLoadDialog m_btnSaveRecorded\nframes 5\n"
                      "click Stats btnReplay\nwait SaveLoadDialog\nclick SaveLoadDialog m_listGames/=Duel\n"
                      "click SaveLoadDialog m_btnLoadRecorded\nwait Stats\nframes 10\n"
                      // The save loaded through the dialog of the setup screen, played to its end.
                      "click Stats btnBack\nwait GameSetup\nframes 5\nclick GameSetup txtBtnLOADGAME\nwait SaveLoadDialog\nclick SaveLoadDialog m_listGames/=Halfway\n"
                      "click SaveLoadDialog m_btnLoadSkirmish\nwait Stats\nframes 5\n"
                      // The main menu, Multiplayer, Steam: the lobby screen lists the host's game.
                      "click Stats btnBack\nwait GameSetup\nframes 5\nclick GameSetup txtBtnBACK\nwait NewMainMenu\nframes 5\n"
                      "click NewMainMenu btnMultiplayer\n"
                      "wait ConnectionType\nframes 5\nclick ConnectionType m_itemSteam\nwait LobbyScreen\n"
                      "wait LobbyScreen tableGames/" + game + "\nframes 10\nclick LobbyScreen tableGames/" + game +
                      "\nframes 5\nclick LobbyScreen txtBtnJOINGAME\nwait ErrorMessage\nframes 5\n"
                      "click ErrorMessage m_btnAcceptWide\nwait LobbyScreen\nframes 20\n");
    std::vector<std::string> arguments = Arguments(shot);
    arguments.insert(arguments.end(), {"-datapath=" + data, "-enablerecord",
                                       "-scriptFile=data:LevelData/Multiplayer/Demo/ShortGame.lua",
                                       "-inputScript=" + (home / "input.txt")});
    // The program is the Steam user Bea of the case's broker.
    std::map<std::string, std::string> environment = Environment(folder);
    environment["QV_STEAM_BROKER"] = std::to_string(port);
    environment["QV_STEAM_USER"] = "Bea";
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, environment,
        [&] { return ReadIfThere(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 400);
    const std::string text = ReadIfThere(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string noNetwork = "MultiplayerConnect: " + Localised(1203);
    ASSERT_NE(Localised(1203), "");
    ExpectInOrder(text, {// The skirmish saved, played to its end.
                         "click GameSetup txtBtnSTARTGAME", "Game Renderer: level running", "screen InGameMenu is active",
                         "click InGameMenu m_btnSave", "SaveLoadDialog: saved player:Halfway.sav",
                         "click InGameMenu m_btnResume", "ShortGame: over", "GameOverScreen: type 0",
                         // Its statistics, the recording kept and replayed.
                         "screen Stats is active", "click Stats btnSaveRecorded", "click SaveLoadDialog m_btnSaveRecorded",
                         "SaveLoadDialog: saved player:playback/Duel.rec", "click Stats btnReplay",
                         "click SaveLoadDialog m_listGames/=Duel", "click SaveLoadDialog m_btnLoadRecorded",
                         "ShortGame: over", "GameOverScreen: type 0", "screen Stats is active",
                         // The save loaded through the dialog, played to its end.
                         "click Stats btnBack", "screen GameSetup is active", "click GameSetup txtBtnLOADGAME",
                         "click SaveLoadDialog m_listGames/=Halfway", "click SaveLoadDialog m_btnLoadSkirmish",
                         "AppObj: the game 'player:Halfway.sav' loaded", "ShortGame: over", "GameOverScreen: type 0",
                         "screen Stats is active",
                         // The main menu, Multiplayer, Steam, the listed game, the join refused.
                         "click Stats btnBack", "screen GameSetup is active", "click GameSetup txtBtnBACK",
                         "screen NewMainMenu is active", "click NewMainMenu btnMultiplayer",
                         "screen ConnectionType is active", "click ConnectionType m_itemSteam",
                         "ConnectionType: Steam lobby, chat connecting", "screen LobbyScreen is active",
                         "element tableGames/" + game + " of screen LobbyScreen is shown",
                         "click LobbyScreen tableGames/" + game, "click LobbyScreen txtBtnJOINGAME", noNetwork,
                         "screen ErrorMessage is active", "click ErrorMessage m_btnAcceptWide",
                         "screen LobbyScreen is active", "InputScript: done, 0 step(s) failed"});
    EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
    // The join started no game: no setup screen after the Steam choice, no level loaded.
    const std::string afterSteam = text.substr(text.find("click ConnectionType m_itemSteam"));
    for (const char* never : {"screen GameSetup is active", "Game Renderer: level running", "ConnectionAgent: connected"})
        EXPECT_EQ(afterSteam.find(never), std::string::npos) << never << "\n" << afterSteam;
    // The kept recording in the profile's folder.
    EXPECT_TRUE(QvTest::Exists(folder + "/Quorvane/2P/Profiles/Profile1/playback/Duel.rec"));
    // The host saw nobody join.
    EXPECT_EQ(ReadIfThere(hostLog).find("HUMANS 2"), std::string::npos) << ReadIfThere(hostLog);
    ASSERT_TRUE(QvTest::Exists(shot)) << text;
    EXPECT_EQ(CompareFrameWithReference(shot, "legacy_lobby_steam_game_listed.png"), "");
}

}  // namespace PrevelRoadProgram
