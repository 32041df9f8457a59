// The installed legacy program's save and load dialog on a person's path: a quick skirmish saved
// from the in-game menu's Save button under a typed name, left for the main menu, and loaded again
// from the skirmish setup screen's Load button through the dialog's list.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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

}  // namespace
