// The installed legacy program's production screens as a person uses them, on the skirmish of the
// front end's demo run: the taskbar's research button opens the research menu and an upgrade
// clicked there is ordered and run.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

// The demo's steps up to the skirmish's start.
std::string DemoStart()
{
    std::string steps;
    std::istringstream demo(QvTest::ReadFile(QV_SOURCE_DIR "/tools/demo_frontend_prevel.input"));
    for (std::string line; std::getline(demo, line);) {
        steps += line + "\n";
        if (line == "click GameSetup txtBtnSTARTGAME")
            break;
    }
    return steps;
}

// The first group of each of the log's lines matching `pattern` from `from` on (whole lines only).
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern, size_t from)
{
    std::vector<std::string> found;
    std::istringstream lines(text.substr(std::min(from, text.size())));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, pattern))
            found.push_back(match.size() > 1 ? match[1].str() : line);
    }
    return found;
}

// Runs the program over the script until it has played it; the log's text.
std::string RunScript(const QvTest::TempDir& home, const std::string& script, int seconds)
{
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", script);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const std::map<std::string, std::string> environment = Environment(home.Path());
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, environment,
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; }, SIGTERM,
        seconds);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    EXPECT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return text;
}

// An order of player 0 of the kind sent after `from`, once, and run at the tick it was sent for.
void ExpectOneOrderSentAndRun(const std::string& text, int kind, size_t from, const char* what)
{
    const std::regex sent("AppObj: order " + std::to_string(kind) + " of player 0 sent for tick ([0-9]+):.*");
    const std::vector<std::string> orders = Matches(text, sent, from);
    ASSERT_EQ(orders.size(), 1u) << what << "\n" << text;
    EXPECT_NE(text.find("AppObj: order " + std::to_string(kind) + " of player 0 run at tick " + orders[0], from),
              std::string::npos)
        << what << "\n" << text;
}

}  // namespace

// The taskbar's research button opens the research menu; the fighter drive's upgrade clicked there
// sends one research order of player 0, which runs.
TEST(PrevelProduction, TheTaskbarsResearchButtonOpensTheResearchMenuWhoseUpgradeIsOrdered)
{
    const std::string steps = DemoStart() +
                              "wait NewTaskbar\nframes 30\nclick NewTaskbar btnResearch\nwait NewResearchMenu\nframes 10\n"
                              "wait NewResearchMenu FighterDrive\nclick NewResearchMenu FighterDrive\nframes 40\n";
    QvTest::TempDir home;
    const std::string text = RunScript(home, steps, 300);
    const size_t opened = text.find("click NewTaskbar btnResearch");
    const size_t clicked = text.find("click NewResearchMenu FighterDrive");
    ASSERT_NE(opened, std::string::npos) << text;
    ASSERT_NE(clicked, std::string::npos) << text;
    EXPECT_NE(text.find("screen NewResearchMenu is active", opened), std::string::npos) << text;
    EXPECT_EQ(text.find("AppObj: order 13 of player 0 sent"), text.find("AppObj: order 13 of player 0 sent", clicked))
        << "none before the click\n" << text;
    ExpectOneOrderSentAndRun(text, 13, clicked, "one research order after the upgrade's click");
}
