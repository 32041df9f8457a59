// The installed legacy program playing the demo cinematic from a mission script on the duel level
// given on the command line: the game's start-up list starts the cinematic manager ("NIS") for it,
// so "luanis" in the mission state loads and plays the cinematic, the mission hears it playing
// second by second and complete once it has ended by itself; the cancel key (Backspace, by
// "-inputScript=") skips it to its way out, so that it is complete seconds sooner, and the level
// plays on after it. The mission state has the libraries of its list: "luanis", not the debug
// controls of "luanisdebug".
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

constexpr const char* kMissionFile = "LevelData/Multiplayer/Demo/CinematicMission.lua";

// Plays the demo cinematic at the start and says each second whether it still plays (the script
// functions answer a truth as the number 1 or 0, and 0 is true to Lua: compared with 1).
constexpr const char* kMission =
    "demoNis = 0\nseconds = 0\ncompleteAt = 0\n"
    "function OnInit()\n"
    "  _ALERT('Cinematic: libraries ' .. type(NISLoad) .. ' ' .. type(NISDebug_Play))\n"
    "  demoNis = NISLoad('nis/demo')\n"
    "  _ALERT('Cinematic: loaded ' .. demoNis)\n"
    "  _ALERT('Cinematic: played ' .. NISPlay('nis/demo'))\n"
    "  Rule_AddInterval('Cinematic_Watch', 1)\n"
    "end\n"
    "function Cinematic_Watch()\n"
    "  seconds = seconds + 1\n"
    "  if NISComplete(demoNis) == 1 then\n"
    "    if completeAt == 0 then\n"
    "      completeAt = seconds\n"
    "      _ALERT('Cinematic: complete at second ' .. seconds)\n"
    "    end\n"
    "    if seconds == completeAt + 2 then _ALERT('Cinematic: the game goes on') end\n"
    "  else\n"
    "    _ALERT('Cinematic: playing at second ' .. seconds)\n"
    "  end\n"
    "end\n";

struct CinematicRun {
    std::string log;
    int completeAt = -1;
};

// The level with the mission, and the input script's steps when given; until the game has gone
// on after the cinematic.
CinematicRun PlayDemoCinematic(const std::string& input)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.insert(arguments.end(), {"-windowed", "-w=320", "-h=240", "-load=2P_Duel",
                                       std::string("-scriptFile=data:") + kMissionFile,
                                       "-datapath=" + DataCopyWith(home, kMissionFile, kMission)});
    if (!input.empty()) {
        QvTest::WriteFile(home / "input.txt", input);
        arguments.push_back("-inputScript=" + (home / "input.txt"));
    }
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] {
            return QvTest::Exists(log) &&
                   QvTest::ReadFile(log).find("Cinematic: the game goes on") != std::string::npos;
        },
        SIGTERM, 120);
    CinematicRun run;
    run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    EXPECT_TRUE(result.stopped) << result.errors << run.log;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string complete = "Cinematic: complete at second ";
    const size_t at = run.log.find(complete);
    if (at != std::string::npos)
        run.completeAt = std::atoi(run.log.c_str() + at + complete.size());
    return run;
}

TEST(PrevelCinematic, TheDemoCinematicPlaysToItsEndAndTheCancelKeySkipsIt)
{
    const CinematicRun whole = PlayDemoCinematic("");
    size_t at = 0;
    for (const char* line : {"LoadingScreen: step 44 of 64 (NIS)",
                             "Game script: 'data:LevelData/Multiplayer/Demo/CinematicMission.lua'",
                             "Cinematic: libraries function nil", "Cinematic: loaded ", "Cinematic: played ", "Cinematic: playing at second 1",
                             "Cinematic: playing at second 4", "Cinematic: complete at second ",
                             "Cinematic: the game goes on"}) {
        const size_t found = whole.log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << whole.log;
        at = found;
    }
    EXPECT_EQ(whole.log.find("Cinematic: loaded 0"), std::string::npos) << whole.log;
    EXPECT_EQ(whole.log.find("Cinematic: played 0"), std::string::npos) << whole.log;
    // Five seconds to its way out, one more for the way out.
    EXPECT_GE(whole.completeAt, 6) << whole.log;
    for (const char* never : {"FATAL", "SAGA ERROR", "there is an NIS currently playing"})
        EXPECT_EQ(whole.log.find(never), std::string::npos) << "\"" << never << "\" in:\n" << whole.log;

    // The cancel key a second or so into the cinematic: it jumps to its way out and ends a second later. The
    // key's second is read from the mission's lines before it, as a slow machine draws fewer
    // frames a second.
    const CinematicRun skipped = PlayDemoCinematic("frames 40\nkey BACK\nframes 10\n");
    const size_t key = skipped.log.find("InputScript: line 2: key 8");
    ASSERT_NE(key, std::string::npos) << skipped.log;
    ASSERT_GT(skipped.completeAt, 0) << skipped.log;
    const std::string playing = "Cinematic: playing at second ";
    const size_t lastBefore = skipped.log.rfind(playing, key);
    const int keySecond =
        lastBefore != std::string::npos ? std::atoi(skipped.log.c_str() + lastBefore + playing.size()) : 0;
    // The mission reports each whole second: the way out's second, then the one it is seen in.
    ASSERT_LT(keySecond + 3, whole.completeAt) << "the key came after the cinematic's way out began\n" << skipped.log;
    EXPECT_LE(skipped.completeAt, keySecond + 3) << skipped.log;
    EXPECT_LT(skipped.completeAt, whole.completeAt) << skipped.log;
    EXPECT_NE(skipped.log.find("Cinematic: the game goes on"), std::string::npos) << skipped.log;
}

}  // namespace
