// The launch menu in the installed program: the skirmish of the front end's demo run, its steps
// through the game's start, then the taskbar's build and launch buttons: the launch menu opens on
// the build menu's production ship, its stay-docked button keeps what is built inside, a raider
// built there shows in the docked list, a click on its row chooses it and the launch button launches
// it (the orders traced); then the taskbar's build queue button opens the build queue panel.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

// The lines of the text that start with the prefix, at or after `from`.
std::vector<std::string> LaunchLinesFrom(const std::string& text, const std::string& prefix, size_t from)
{
    std::vector<std::string> lines;
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at > 0 && text[at - 1] != '\n')
            continue;
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return lines;
}

TEST(Prevel, TheTaskbarsLaunchButtonOpensTheLaunchMenuWhoseBuiltFighterIsLaunched)
{
    std::string steps;
    {
        std::istringstream demo(QvTest::ReadFile(QV_SOURCE_DIR "/tools/demo_frontend_prevel.input"));
        for (std::string line; std::getline(demo, line);) {
            steps += line + "\n";
            if (line == "click GameSetup txtBtnSTARTGAME")
                break;
        }
    }
    // Over the build menu the launch menu takes its production ship; what is built there then
    // stays docked, shows in the list, is chosen by a click on its row and launched.
    steps += "wait NewTaskbar\nframes 30\nclick NewTaskbar btnBuild\nwait NewBuildMenu\nframes 10\n"
             "click NewTaskbar btnLaunch\nwait NewLaunchMenu\nframes 10\nclick NewLaunchMenu stayDockedButton\nframes 10\n"
             "click NewTaskbar btnBuild\nwait NewBuildMenu\nframes 10\nclick NewBuildMenu Fighter\nframes 10\n"
             "click NewBuildMenu btnItemRaider\nframes 10\nclick NewTaskbar btnLaunch\nwait NewLaunchMenu\n"
             "wait NewLaunchMenu dockedShipItem\nframes 5\nclick NewLaunchMenu dockedShipItem\nframes 10\n"
             "click NewLaunchMenu launchButton\nframes 60\nclick NewTaskbar btnBuildQueue\nwait BuildQueueMenu\nframes 10\n";
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", steps);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; },
        SIGTERM, 280);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const size_t stay = text.find("click NewLaunchMenu stayDockedButton");
    const size_t shown = text.find("element dockedShipItem of screen NewLaunchMenu is shown");
    const size_t launched = text.find("click NewLaunchMenu launchButton");
    ASSERT_NE(stay, std::string::npos) << text;
    ASSERT_NE(shown, std::string::npos) << "the built raider in the docked list\n" << text;
    ASSERT_NE(launched, std::string::npos) << text;
    EXPECT_NE(text.find("screen NewLaunchMenu is active"), std::string::npos) << text;
    EXPECT_NE(text.find("click NewLaunchMenu dockedShipItem"), std::string::npos) << text;
    // The taskbar's build queue button opens the panel.
    EXPECT_NE(text.find("screen BuildQueueMenu is active"), std::string::npos) << text;
    // The toggle (order 9) after the stay-docked click, the launch (order 8) after the launch
    // click, each sent by player 0 and run at the tick it was sent for.
    for (const auto& [kind, from] : {std::pair{9, stay}, std::pair{8, launched}}) {
        const std::regex sent("AppObj: order " + std::to_string(kind) + " of player 0 sent for tick ([0-9]+):.*");
        std::vector<std::string> orders;
        for (const std::string& order : LaunchLinesFrom(text, "AppObj: order " + std::to_string(kind) + " of player 0 sent", from))
            if (std::regex_match(order, sent))
                orders.push_back(order);
        ASSERT_EQ(orders.size(), 1u) << "order " << kind << "\n" << text;
        std::smatch tick;
        ASSERT_TRUE(std::regex_match(orders[0], tick, sent));
        EXPECT_NE(text.find("AppObj: order " + std::to_string(kind) + " of player 0 run at tick " + tick[1].str(), from),
                  std::string::npos)
            << text;
    }
    EXPECT_TRUE(LaunchLinesFrom(text, "AppObj: order 8 of player 0 sent", 0).size() == 1u) << "no launch before the click\n" << text;
}

}  // namespace
