// The installed legacy program's production screens as a person uses them, on the skirmish of the
// front end's demo run: the taskbar's research button opens the research menu and an upgrade
// clicked there is ordered and run; once the frigate's drive is researched, the build menu's
// frigate is queued and its progress shows in the queue.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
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

// The build menu's queue bar in the last frame, inside the menu's box (x below `right`, y from
// `top` to `bottom`): on the row with most pixels of the bar's filled colour, those pixels and
// the bar's empty colour to their right (each channel within 8).
struct QueueBar {
    bool read = false;
    int row = -1;
    int filled = 0, empty = 0;       // pixels of the row in either colour
    int lastFilled = -1, firstEmptyAfter = -1;
};

bool Near(const unsigned char* pixel, int r, int g, int b)
{
    return std::abs(pixel[0] - r) <= 8 && std::abs(pixel[1] - g) <= 8 && std::abs(pixel[2] - b) <= 8;
}

QueueBar ReadQueueBar(const std::string& path, int right, int top, int bottom)
{
    QueueBar bar;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* frame = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (loaded != nullptr)
        SDL_FreeSurface(loaded);
    if (frame == nullptr)
        return bar;
    bar.read = true;
    for (int y = std::max(0, top); y < std::min(bottom, frame->h); ++y) {
        const auto* row = static_cast<const unsigned char*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
        QueueBar here;
        here.row = y;
        for (int x = 0; x < std::min(right, frame->w); ++x) {
            const unsigned char* pixel = row + 3 * x;
            if (Near(pixel, 230, 200, 60)) {
                ++here.filled;
                here.lastFilled = x;
            } else if (Near(pixel, 40, 48, 60)) {
                ++here.empty;
                if (here.lastFilled >= 0 && here.firstEmptyAfter < here.lastFilled)
                    here.firstEmptyAfter = x;
            }
        }
        if (here.filled > bar.filled) {
            here.read = true;
            bar = here;
        }
    }
    SDL_FreeSurface(frame);
    bar.read = true;
    return bar;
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

// The frigate (Warden) waits for the fighter drive's research: researched through the research
// menu, its item in the build menu's frigates becomes clickable, and a click queues one (its build
// order of player 0 sent and run). The last frame, taken while it is still being built, shows the
// queue's row with its bar part filled: the filled colour left of the empty one.
TEST(PrevelProduction, TheResearchedFrigateClickedInTheBuildMenuIsQueuedWithItsProgressShown)
{
    const std::string steps = DemoStart() +
                              "wait NewTaskbar\nframes 30\nclick NewTaskbar btnResearch\n"
                              "wait NewResearchMenu FighterDrive\nclick NewResearchMenu FighterDrive\nframes 10\n"
                              "click NewTaskbar btnBuild\nwait NewBuildMenu\nframes 10\nclick NewBuildMenu Frigate\nframes 10\n"
                              "wait NewBuildMenu btnItemWarden\nclick NewBuildMenu btnItemWarden\nframes 60\n";
    QvTest::TempDir home;
    const std::string text = RunScript(home, steps, 240);
    const size_t researched = text.find("click NewResearchMenu FighterDrive");
    const size_t frigates = text.find("click NewBuildMenu Frigate");
    const size_t shown = text.find("element btnItemWarden of screen NewBuildMenu is shown");
    const size_t clicked = text.find("click NewBuildMenu btnItemWarden");
    ASSERT_NE(researched, std::string::npos) << text;
    ASSERT_NE(frigates, std::string::npos) << text;
    ASSERT_NE(shown, std::string::npos) << "the frigate's item never became clickable\n" << text;
    ASSERT_NE(clicked, std::string::npos) << text;
    EXPECT_LT(researched, frigates) << text;
    EXPECT_NE(text.find("screen NewBuildMenu is active", researched), std::string::npos) << text;
    ExpectOneOrderSentAndRun(text, 13, researched, "the drive's research order");
    EXPECT_EQ(text.find("AppObj: order 3 of player 0 sent"), text.find("AppObj: order 3 of player 0 sent", clicked))
        << "no build order before the frigate's click\n" << text;
    ExpectOneOrderSentAndRun(text, 3, clicked, "one build order after the frigate's click");
    // The 40 s frigate is still being built when the script's last 60 passes end: its row's bar
    // in the menu's ship queue (the left 240 pixels, below the build list) is part filled.
    const QueueBar bar = ReadQueueBar(home / "last.png", 240, 250, 400);
    ASSERT_TRUE(bar.read) << IMG_GetError();
    EXPECT_GT(bar.filled, 0) << "no filled part on the queue's bar";
    EXPECT_GT(bar.empty, 20) << "the bar on row " << bar.row << " is full or not shown";
    EXPECT_GT(bar.firstEmptyAfter, bar.lastFilled) << "the empty part lies right of the filled one, row " << bar.row;
}
