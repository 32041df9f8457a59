// The installed legacy program playing a "-load=" level with a mission script ("-scriptFile="):
// the demo mission's entry functions, interval rule, briefing event and pings run in the level's
// ticks and say so in the log, its event pointers have their objects' ids and its wait ends in
// time, its ping on the duel's beacon made with its description lines (on a
// field without a beacon refused by name, the script going on), its opening's wing, made inside the
// duel field's nebula, living to dock, launch, fly the route and attack; a script that is missing, broken
// or without OnInit is reported naming its file, and that fatal report ends the game's start (the
// front end comes up); a skirmish the script wins or loses at once shows the victory or defeat
// banner and is left for the front end with its result. Asked to quit, the host goes down
// with the level (exit 0). A level that sets its shadow colour finds the function in its state. A
// script's alerts always reach the log, what it prints only with -luatrace. The demo mission asks
// no text the shipped tables lack.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

struct MissionCase {
    const char* name;
    const char* level;   // the "-load=" level
    const char* script;  // the option's value; none when empty
    const char* option;  // one more option; none when empty
    // A file of the data folder written over in a copy of it (none when empty), and its text.
    const char* dataFile;
    const char* dataText;
    const char* until;                // the log line the run waits for before it is asked to quit
    std::vector<const char*> inOrder;  // log lines, in this order
    std::vector<const char*> never;
};

const MissionCase kCases[] = {
    {"the demo mission: OnInit, then OnStartOrLoad, then its rule each second and its briefing, "
     "pointers and wait",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/DemoMission.lua",
     "",
     "",
     "",
     "DemoMission: opening, the wing attacks player 1's fleet",
     // The game object's start runs the script once the level is loaded, before the game plays.
     {"Starting Level: 2p_duel", "LoadingScreen: step 40 of 64 (Load Level)",
      "Game script: 'data:LevelData/Multiplayer/Demo/DemoMission.lua'", "DemoMission: OnInit",
      // The duel's beacon takes the first ping, and both description lines find it.
      "DemoMission: beacon ping 1 shown 1 times", "DemoMission: OnStartOrLoad after 0 seconds",
      "DemoMission: briefing 1, the card", "DemoMission: second 1",
      // The opening's wing is made at the beacon, inside the field's nebula, and lives through it.
      "DemoMission: opening, a wing of 3 at the beacon, in it 1", "DemoMission: second 2",
      "DemoMission: opening, the wing jumps out", "DemoMission: opening, the wing is back, in the beacon 0, 3 ships",
      // The players are the game's, with its event pointers: a pointer has its object's id.
      "DemoMission: 2 players, player 0 allied with itself 1", "DemoMission: beacon pointer ",
      // Three seconds after it started, the wait of 1.5 seconds is over.
      "DemoMission: second 9", "DemoMission: wait over 1", "DemoMission: pointer on player 1's lead ship ",
      "DemoMission: second 11",
      // The whole wing docks, is launched, takes the route and attacks.
      "DemoMission: opening, the wing docked 1", "DemoMission: opening, the carrier launches the wing",
      "DemoMission: opening, the wing is out, docked 0, 3 ships", "DemoMission: opening, the wing flies the route",
      "DemoMission: opening, the wing on the route, moving 1", "DemoMission: opening, the wing attacks player 1's fleet",
      "AppObj: main loop ended", "LogFile: closing the log"},
     {"SAGA ERROR", "Error in ", "could not find volume", "invalid PingID", "Can't find ping template",
      "stack traceback:", "beacon pointer 0,", "lead ship 0\n", " 0 ships", "LOCALIZER -- "}},
    // After the player calls: the sensors view is switched on (the quick save beside it is a
    // campaign's and does nothing here), the camera frames the fleet and glides to the duel's camera point,
    // effects are made at the beacon, between the middle and the beacon and on the sky (each the
    // first of its kind in the game), and a second objective is completed; the message shows on the
    // subtitle screen and the objectives become entries of the events screen.
    {"the demo mission's camera work, effects at volumes and objectives",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/DemoMission.lua",
     "",
     "",
     "",
     "DemoMission: second 19",
     {"DemoMission: OnInit",
      // The mission's message shows on the subtitle screen; each objective added becomes an entry
      // of the events screen as it is added.
      "DemoMission: second 8", "SubtitleScreen: MessageText shown",
      "DemoMission: second 14", "EventsScreen: objective 1 added, 1 entries, 1 shown",
      "DemoMission: objective 1 switched off, state 0",
      "DemoMission: second 15", "DemoMission: sensors switched on, up 1", "DemoMission: second 16", "DemoMission: camera on player 0's fleet under the letterbox, gliding to the overview",
      "DemoMission: second 17", "DemoMission: effects at the beacon 1, from the middle 2, on the sky 1",
      "DemoMission: second 18", "EventsScreen: objective 2 added, 2 entries, 2 shown",
      "DemoMission: objective 2 complete, state 2, objective 1 on again, state 1",
      "DemoMission: second 19", "AppObj: main loop ended", "LogFile: closing the log"},
     {"SAGA ERROR", "Error in ", "stack traceback:", "could not find object", "could not spawn",
      "could not find volume", "Invalid Distance", "Invalid Time", "LOCALIZER -- "}},
    {"the demo mission on a field without a beacon: the ping is refused by name and the script goes on",
     "4P_Skirmish",
     "data:LevelData/Multiplayer/Demo/DemoMission.lua",
     "",
     "",
     "",
     "DemoMission: second 1",
     {"Starting Level: 4p_skirmish", "LoadingScreen: step 40 of 64 (Load Level)",
      "Game script: 'data:LevelData/Multiplayer/Demo/DemoMission.lua'", "DemoMission: OnInit",
      "Ping_AddPoint: could not find volume (Beacon)", "parameter: $4020", "stack traceback:",
      "Ping_AddDescription: invalid PingID", "Ping_AddDescription: invalid PingID",
      "DemoMission: beacon ping 0 shown 1 times", "DemoMission: OnStartOrLoad after 0 seconds",
      "DemoMission: second 1", "AppObj: main loop ended", "LogFile: closing the log"},
     {"SAGA ERROR", "Error in "}},
    // OnInit's report is fatal: it fails the game's start-up list, so the game does not start and
    // the front end comes up again.
    {"a missing script: OnInit's report names it and the game does not start",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/NoSuchMission.lua",
     "",
     "",
     "",
     "AppObj: the game did not start",
     {"Game script: 'data:LevelData/Multiplayer/Demo/NoSuchMission.lua'",
      "SAGA ERROR: could not find OnInit function in rule file (data:LevelData/Multiplayer/Demo/NoSuchMission.lua)",
      "GameObj: Starting the game failed: Error starting up LoadSagaScript.", "LoadingScreen: hidden",
      "AppObj: the game did not start", "AppObj: main loop ended", "LogFile: closing the log"},
     {"DemoMission:", "Game Renderer: level running"}},
    {"a broken script: its load and OnInit's report name it and the game does not start",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/Broken.lua",
     "",
     "LevelData/Multiplayer/Demo/Broken.lua",
     "function OnInit(\n  _ALERT('never')\n",
     "AppObj: the game did not start",
     {"Game script: 'data:LevelData/Multiplayer/Demo/Broken.lua'",
      "at line 2 in file `data:LevelData/Multiplayer/Demo/Broken.lua'",
      "SAGA: the mission script data:LevelData/Multiplayer/Demo/Broken.lua did not load",
      "SAGA ERROR: could not find OnInit function in rule file (data:LevelData/Multiplayer/Demo/Broken.lua)",
      "GameObj: Starting the game failed: Error starting up LoadSagaScript.", "AppObj: the game did not start",
      "AppObj: main loop ended", "LogFile: closing the log"},
     {"never", "Game Renderer: level running"}},
    // A script that loads and runs but has no OnInit: the same fatal report, the same refused start;
    // the game's result is "failed to start" and the front end comes up with the code for a game
    // that did not go on.
    {"a script without OnInit: OnInit's report names it and the game does not start",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/NoInit.lua",
     "",
     "LevelData/Multiplayer/Demo/NoInit.lua",
     "_ALERT('NoInit: read')\nfunction OnStartOrLoad() _ALERT('NoInit: never started') end\n",
     "FrontEnd: up (code 1)",
     {"Game script: 'data:LevelData/Multiplayer/Demo/NoInit.lua'", "NoInit: read",
      "SAGA ERROR: could not find OnInit function in rule file (data:LevelData/Multiplayer/Demo/NoInit.lua)",
      "GameObj: Starting the game failed: Error starting up LoadSagaScript.", "LoadingScreen: hidden",
      "AppObj: the game did not start", "FrontEnd: up (code 1)", "AppObj: main loop ended",
      "LogFile: closing the log"},
     {"NoInit: never started", "Game Renderer: level running"}},
    // The call is in the level's chunk, as a level's calls are: the level catalogue describes a
    // level by running its file without the level's libraries, so a level calling one at its top
    // is not listed and cannot be played.
    {"no script: a level that sets its shadow colour loads and plays",
     "2P_Duel",
     "",
     "",
     "LevelData/Multiplayer/Deathmatch/2P_Duel.level",
     "\nShippedNonDetermChunk = NonDetermChunk\nfunction NonDetermChunk()\n  ShippedNonDetermChunk()\n"
     "  setLevelShadowColour(2, 0.5, -1, 1)\nend\n",
     "Game Renderer: level running",
     {"AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level loaded: 2 players",
      "Game Renderer: level running", "AppObj: main loop ended", "LogFile: closing the log"},
     {"Game script:", "Cannot load level file", "Error in "}},
    // A skirmish the script ends in its first second: the game task's game over shows the banner
    // of the outcome, then the game is left for the front end (started from a game).
    {"a skirmish won at its start: the victory banner, then the front end",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/Won.lua",
     "",
     "LevelData/Multiplayer/Demo/Won.lua",
     "function OnInit() end\nfunction OnStartOrLoad() Rule_AddInterval('WonEnds', 1) end\n"
     "function WonEnds() if not ended then ended = 1 _ALERT('Won: over') setMissionComplete(1) end end\n",
     "FrontEnd: up (code 1)",
     {"Game script: 'data:LevelData/Multiplayer/Demo/Won.lua'", "Won: over", "GameOverScreen: type 0",
      "FrontEnd: up (code 1)", "AppObj: main loop ended", "LogFile: closing the log"},
     {"SAGA ERROR", "(no screen)", "GameOverScreen: type 1", "GameOverScreen: type 2"}},
    {"a skirmish lost at its start: the defeat banner, then the front end",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/Lost.lua",
     "",
     "LevelData/Multiplayer/Demo/Lost.lua",
     "function OnInit() end\nfunction OnStartOrLoad() Rule_AddInterval('LostEnds', 1) end\n"
     "function LostEnds() if not ended then ended = 1 _ALERT('Lost: over') setMissionComplete(0) end end\n",
     "FrontEnd: up (code 1)",
     {"Game script: 'data:LevelData/Multiplayer/Demo/Lost.lua'", "Lost: over", "GameOverScreen: type 1",
      "FrontEnd: up (code 1)", "AppObj: main loop ended", "LogFile: closing the log"},
     {"SAGA ERROR", "(no screen)", "GameOverScreen: type 0", "GameOverScreen: type 2"}},
    {"a script's alerts reach the log, what it prints only with -luatrace",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/Printing.lua",
     "",
     "LevelData/Multiplayer/Demo/Printing.lua",
     "function OnInit() print('printed by the script') _ALERT('alerted by the script') end\n",
     "alerted by the script",
     {"Game script: 'data:LevelData/Multiplayer/Demo/Printing.lua'", "alerted by the script"},
     {"printed by the script", "SAGA ERROR"}},
    {"with -luatrace both",
     "2P_Duel",
     "data:LevelData/Multiplayer/Demo/Printing.lua",
     "-luatrace",
     "LevelData/Multiplayer/Demo/Printing.lua",
     "function OnInit() print('printed by the script') _ALERT('alerted by the script') end\n",
     "alerted by the script",
     {"Game script: 'data:LevelData/Multiplayer/Demo/Printing.lua'", "printed by the script",
      "alerted by the script"},
     {"SAGA ERROR"}},
};

// A data file's text as the case writes it: the installed level with the case's lines added, or
// the case's text alone for a file the data folder lacks.
std::string DataText(const MissionCase& c)
{
    const std::string installed = InstalledData() + "/" + c.dataFile;
    return (QvTest::Exists(installed) ? QvTest::ReadFile(installed) : std::string()) + c.dataText;
}

TEST(PrevelMission, ALoadedLevelRunsItsMissionScriptOrDoesNotStartWithoutItsOnInit)
{
    for (const MissionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.insert(arguments.end(), {"-windowed", "-w=320", "-h=240", std::string("-load=") + c.level});
        if (c.script[0] != '\0')
            arguments.push_back(std::string("-scriptFile=") + c.script);
        if (c.option[0] != '\0')
            arguments.push_back(c.option);
        if (c.dataFile[0] != '\0')
            arguments.push_back("-datapath=" + DataCopyWith(home, c.dataFile, DataText(c)));
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
            [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find(c.until) != std::string::npos; },
            SIGTERM, 120);
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        ASSERT_TRUE(result.stopped) << result.errors << text;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        size_t at = 0;
        for (const char* line : c.inOrder) {
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
            at = found;
        }
        for (const char* never : c.never)
            EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    }
}

}  // namespace
