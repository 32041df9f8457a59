// The installed legacy program's save and load dialog on a person's path: a quick skirmish saved
// from the in-game menu's Save button under a typed name, left for the main menu, and loaded again
// from the skirmish setup screen's Load button through the dialog's list; a recorded skirmish
// (-enablerecord) kept from its statistics screen under a typed name and played back from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

std::string ReadLogOf(const std::string& log) { return QvTest::Exists(log) ? QvTest::ReadFile(log) : ""; }

void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

TEST(PrevelSaveLoad, ASkirmishSavedFromTheInGameMenuIsLoadedFromTheSetupScreensDialog)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnQuickSkirmish\n"
                      "frames 40\nkey ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnSave\nwait SaveLoadDialog\n"
                      "click SaveLoadDialog m_txtInput\ntype Before the fight\nclick SaveLoadDialog m_btnSaveSkirmish\n"
                      "frames 10\nclick InGameMenu m_btnMainMenu\nwait YesNoDialog\nframes 5\nclick YesNoDialog m_btnAccept\n"
                      "wait NewMainMenu\nclick NewMainMenu btnPlayerVsCPU\nwait GameSetup\nclick GameSetup txtBtnLOADGAME\n"
                      "wait SaveLoadDialog\nclick SaveLoadDialog m_listGames/=Before the fight\n"
                      "click SaveLoadDialog m_btnLoadSkirmish\nframes 40\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLogOf(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 240);
    const std::string text = ReadLogOf(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectLinesInOrder(text, {"Game Renderer: level running", "screen InGameMenu is active", "click InGameMenu m_btnSave",
                              "screen SaveLoadDialog is active", "click SaveLoadDialog m_btnSaveSkirmish",
                              "SaveLoadDialog: saved player:Before the fight.sav", "click YesNoDialog m_btnAccept",
                              "screen NewMainMenu is active", "click GameSetup txtBtnLOADGAME",
                              "screen SaveLoadDialog is active", "click SaveLoadDialog m_listGames/=Before the fight",
                              "click SaveLoadDialog m_btnLoadSkirmish", "AppObj: the game 'player:Before the fight.sav' loaded",
                              "Game Renderer: level running", "InputScript: done, 0 step(s) failed"});
    EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        saved = saved || entry.path().filename() == "Before the fight.sav";
    EXPECT_TRUE(saved) << "the save in the profile's folder";
}

// Games are recorded (-enablerecord): a skirmish set up through "Player vs CPU" and started ends
// by its mission script eight seconds in and shows its statistics; there its recording (the
// computer player's orders) is kept under a typed name through the dialog, and the screen's
// replay lists it and plays it back to the statistics again, which count the same game; their
// last frame against its reference.
TEST(PrevelSaveLoad, ARecordingKeptFromTheStatisticsIsPlayedBackFromThere)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string data = DataCopyWith(home, "LevelData/Multiplayer/Demo/ShortGame.lua",
                                          "function OnInit() end\n"
                                          "function OnStartOrLoad() Rule_AddInterval('ShortGameEnds', 8) end\n"
                                          "function ShortGameEnds()\n"
                                          "    Rule_Remove('ShortGameEnds')\n"
                                          "    _ALERT('ShortGame: over')\n"
                                          "    setMissionComplete(1)\n"
                                          "end\n");
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnPlayerVsCPU\n"
                      "wait GameSetup\nclick GameSetup txtBtnSTARTGAME\nwait Stats\nframes 5\n"
                      "click Stats btnSaveRecorded\nwait SaveLoadDialog\nclick SaveLoadDialog m_txtInput\ntype Duel\n"
                      "click SaveLoadDialog m_btnSaveRecorded\nframes 5\nclick Stats btnReplay\nwait SaveLoadDialog\n"
                      "click SaveLoadDialog m_listGames/=Duel\nclick SaveLoadDialog m_btnLoadRecorded\n"
                      "wait Stats\nframes 20\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.insert(arguments.end(), {"-datapath=" + data, "-enablerecord",
                                       "-scriptFile=data:LevelData/Multiplayer/Demo/ShortGame.lua",
                                       "-inputScript=" + (home / "input.txt")});
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLogOf(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 300);
    const std::string text = ReadLogOf(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectLinesInOrder(text, {"click GameSetup txtBtnSTARTGAME", "ShortGame: over", "GameOverScreen: type 0",
                              "screen Stats is active", "click Stats btnSaveRecorded", "screen SaveLoadDialog is active",
                              "click SaveLoadDialog m_btnSaveRecorded", "SaveLoadDialog: saved ", "click Stats btnReplay",
                              "click SaveLoadDialog m_listGames/=Duel", "click SaveLoadDialog m_btnLoadRecorded",
                              "ShortGame: over", "GameOverScreen: type 0", "screen Stats is active",
                              "InputScript: done, 0 step(s) failed"});
    EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
    // The kept recording: the closed header (its order bytes counted at 4, the last frame at 12)
    // and the orders the computer players gave.
    const std::string profile = home / "Quorvane/2P/Profiles/Profile1";
    ASSERT_TRUE(QvTest::Exists(profile + "/playback/Duel.rec")) << "the kept recording in the profile's folder";
    const std::string recording = QvTest::ReadFile(profile + "/playback/Duel.rec");
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(recording[at + i])) << (8 * i);
        return value;
    };
    ASSERT_GT(recording.size(), 1520u) << "no orders recorded";
    EXPECT_EQ(word(0), 0x0201F809u);
    EXPECT_EQ(word(4), recording.size() - 1520);
    EXPECT_GT(word(12), 0u) << "the last frame";
    // One statistics file for each showing of the screen, the live game's and the playback's: the
    // same game, to every count.
    std::vector<std::string> stats;
    for (const auto& entry : std::filesystem::directory_iterator(profile + "/Stats"))
        stats.push_back(entry.path().string());
    std::sort(stats.begin(), stats.end());
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(QvTest::ReadFile(stats[0]), QvTest::ReadFile(stats[1])) << "the live game's statistics and the playback's";
    // The playback's computer players give no orders of their own: what the computer player spent
    // in the playback it spent through the recorded orders.
    const std::string played = QvTest::ReadFile(stats[1]);
    std::vector<long> spent;
    const std::regex spending("TotalRUSpent = ([0-9]+)");
    for (auto it = std::sregex_iterator(played.begin(), played.end(), spending); it != std::sregex_iterator(); ++it)
        spent.push_back(std::stol((*it)[1].str()));
    ASSERT_EQ(spent.size(), 2u) << played;
    EXPECT_GT(spent[1], 0) << "the computer player's recorded build order\n" << played;
    EXPECT_EQ(CompareFrameWithReference(home / "last.png", "statistics_after_playback.png"), "");
}

}  // namespace
