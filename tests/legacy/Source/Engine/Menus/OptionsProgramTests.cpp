// The installed legacy program's options screen, as a person reaches it: the main menu's Options
// button, a volume changed on the Audio tab, Accept back to the menu; the profile file holds the
// new volume and the next start opens that profile with it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

std::string ReadLog(const std::string& log) { return QvTest::Exists(log) ? QvTest::ReadFile(log) : ""; }

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

TEST(PrevelOptions, TheMainMenusOptionsChangeAVolumeThatTheProfileKeepsForTheNextStart)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    // A click in the middle of the effects slider, whose thumb stands at its end, pages it down.
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick ErrorMessage m_btnAccept\n"
                      "click NewMainMenu btnOptions\nwait FEGameOptions\nframes 5\n"
                      "click FEGameOptions m_sbarSFXVolume\nframes 5\nclick FEGameOptions m_btnAccept\n"
                      "wait NewMainMenu\nframes 5\n");
    std::vector<std::string> arguments = Arguments(home / "first.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult first = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    std::string text = ReadLog(log);
    ASSERT_TRUE(first.stopped) << first.errors << text;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ExpectInOrder(text, {"click NewMainMenu btnOptions", "screen FEGameOptions is active",
                         "click FEGameOptions m_sbarSFXVolume", "click FEGameOptions m_btnAccept",
                         "screen NewMainMenu is active", "InputScript: done, 0 step(s) failed"});
    const std::string profile = home / "Quorvane/2P/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    const std::string stored = QvTest::ReadFile(profile);
    EXPECT_EQ(stored.find("sfxVolume = 1,"), std::string::npos) << stored;
    EXPECT_NE(stored.find("sfxVolume = 0.8"), std::string::npos) << stored;

    // The next start opens that profile and applies it.
    const QvTest::ProcessResult second = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "second.png"), Environment(home.Path()),
        [&] { return ReadLog(log).find("AppObj: main loop running") != std::string::npos; }, SIGTERM, 120);
    text = ReadLog(log);
    ASSERT_TRUE(second.stopped) << second.errors << text;
    ExpectInOrder(text, {"GAME -- Using player profile Player1", "AppObj: main loop running"});
    EXPECT_NE(QvTest::ReadFile(profile).find("sfxVolume = 0.8"), std::string::npos);
}

}  // namespace
