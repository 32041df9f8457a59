// The multiplayer road in the program: the loopback Steam broker and two programs of a bundle whose
// demo data is packed into the four standard archives, started as the Steam users "alice" and
// "bob" on the X server and played by input scripts (clicks and keys by screen and element name):
// a new profile, the main menu's Multiplayer, the connection type screen with Steam offered, and
// the Steam lobby chosen; then alice hosts "demo", bob finds it in his list and joins, says a
// line in the game lobby's chat, is ready, and alice starts the two-player demo match, which both
// play with sync checking on. Each program runs until its script is done or the case has seen
// what it waits for; the run kills what it started when the case ends.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/Source/Engine/Network/MatchRun.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/TestSupport.h"

#ifndef QV_PACKED_BUNDLE
#error "QV_PACKED_BUNDLE names the bundle of packed data"
#endif
#ifndef QV_SOURCE_DIR
#error "QV_SOURCE_DIR names the source tree (the reference images)"
#endif

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where each text is, in order, in `log`; the first missing one fails.
void ExpectInOrder(const std::string& who, const std::string& log, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << who << ": '" << text << "' missing or out of order in:\n" << log;
        at = found + text.size();
    }
}

// One program of the bundle as a Steam user, with a home, a log and an input script of its own.
class Player {
public:
    // `extra` options follow the common ones; `environment` entries are added to the common ones.
    Player(const std::string& folder, const std::string& user, uint32_t brokerPort, const std::string& script,
           const std::vector<std::string>& extra = {}, const std::vector<std::string>& environment = {})
        : m_log(folder + "/" + user + ".log"), m_home(folder + "/" + user + "-home")
    {
        const std::string& home = m_home;
        mkdir(home.c_str(), 0700);
        const std::string input = folder + "/" + user + ".input";
        std::ofstream(input) << script;
        std::remove(m_log.c_str());
        const char* display = std::getenv("DISPLAY");
        const std::string video = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
        const std::string launcher = std::string(QV_PACKED_BUNDLE) + "/Contents/MacOS/AppBundleExe";
        std::vector<std::string> command = {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + m_log,
                                            "-inputScript=" + input, "-noMovies"};
        command.insert(command.end(), extra.begin(), extra.end());
        std::vector<std::string> variables = {"XDG_DATA_HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                              "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=" + video,
                                              "QV_STEAM_BROKER=" + std::to_string(brokerPort), "QV_STEAM_USER=" + user};
        variables.insert(variables.end(), environment.begin(), environment.end());
        m_program = std::make_unique<MatchKit::Child>(command, variables);
    }
    std::string Log() const { return ReadText(m_log); }
    bool Has(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool Ended() { return m_program->Ended(); }
    // The files below the program's home whose names hold `part`, found at any depth.
    std::vector<std::string> FilesNamed(const std::string& part) const
    {
        std::vector<std::string> found;
        std::vector<std::string> folders = {m_home};
        while (!folders.empty()) {
            const std::string folder = folders.back();
            folders.pop_back();
            DIR* dir = opendir(folder.c_str());
            if (dir == nullptr)
                continue;
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                const std::string path = folder + "/" + name;
                struct stat info {};
                if (stat(path.c_str(), &info) != 0)
                    continue;
                if (S_ISDIR(info.st_mode))
                    folders.push_back(path);
                else if (name.find(part) != std::string::npos)
                    found.push_back(path);
            }
            closedir(dir);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::string m_log;
    std::string m_home;
    std::unique_ptr<MatchKit::Child> m_program;
};

// A new profile of the user's name, then the main menu's Multiplayer and Steam.
std::string IntoTheSteamLobby(const std::string& user)
{
    return "wait NewProfile\n"
           "click NewProfile m_txtProfileName\n"
           "key BACK 16\n"
           "type " + user + "\n"
           "click NewProfile m_btnCreateNew\n"
           "wait NewMainMenu\n"
           "frames 5\n"
           "click NewMainMenu btnMultiplayer\n"
           "wait ConnectionType\n"
           "frames 5\n"
           "click ConnectionType m_itemSteam\n"
           "frames 30\n";
}

TEST(X11LobbyProgram, AliceAndBobReachTheSteamLobbyFromTheMainMenuOnThePackedData)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    MatchKit::MatchRun run("lobby", {}, [] { return ::testing::Test::HasFailure(); });
    ASSERT_NE(run.port(), 0u) << "the broker did not start";
    const std::string folder = MatchKit::Folder() + "/lobby-program-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    std::vector<std::unique_ptr<Player>> players;
    for (const char* user : {"alice", "bob"})
        players.push_back(std::make_unique<Player>(folder, user, run.port(), IntoTheSteamLobby(user)));

    // Generous: two programs start and load their screens on a shared machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    auto done = [&] {
        for (const auto& player : players)
            if (!player->Has("InputScript: done"))
                return false;
        return true;
    };
    bool ended = false;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& player : players)
            ended = ended || player->Ended();
        if (ended)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (size_t i = 0; i < players.size(); ++i) {
        const std::string who = i == 0 ? "alice" : "bob";
        const std::string log = players[i]->Log();
        EXPECT_NE(log.find("InputScript: done, 0 step(s) failed"), std::string::npos) << who << ":\n" << log;
        ExpectInOrder(who, log,
                      {"AppObj: main loop running", "InputScript: line 8: click NewMainMenu btnMultiplayer",
                       "ConnectionType: Steam offered", "InputScript: line 9: screen ConnectionType is active",
                       "InputScript: line 11: click ConnectionType m_itemSteam", "ConnectionType: Steam lobby, chat connecting"});
        EXPECT_EQ(log.find("Steam not offered"), std::string::npos) << who;
        EXPECT_EQ(log.find("did not become active"), std::string::npos) << who;
        EXPECT_EQ(log.find("refused"), std::string::npos) << who;
    }
}

// The game's own screenshot, an uncompressed TGA of the window (32 bits, rows bottom first), against
// the named reference of this folder: each channel within 8, at most 0.5 % of the pixels beyond.
// "" when they match.
std::string ScreenshotAgainstReference(const std::string& file, const char* reference)
{
    const std::string bytes = ReadText(file);
    if (bytes.size() < 18)
        return "no screenshot " + file;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const int width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (byte(2) != 2 || byte(16) != 32 || bytes.size() < 18 + byte(0) + 4 * pixels)
        return file + " is not an uncompressed 32-bit TGA";
    std::vector<uint8_t> rgba(4 * pixels);
    const size_t start = 18 + byte(0);
    const bool topFirst = (byte(17) & 0x20) != 0;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const size_t row = topFirst ? static_cast<size_t>(height) - 1 - y : y;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            const size_t from = start + 4 * (row * static_cast<size_t>(width) + x), to = 4 * (y * static_cast<size_t>(width) + x);
            rgba[to + 0] = byte(from + 2);
            rgba[to + 1] = byte(from + 1);
            rgba[to + 2] = byte(from + 0);
            rgba[to + 3] = 255;
        }
    }
    return QvTest::CompareWithReference(rgba, width, height,
                                        std::string(QV_SOURCE_DIR) + "/tests/Source/Engine/Network/references/" + reference, 8, 255);
}

// The lines of a log that start with `prefix`.
std::vector<std::string> LinesStarting(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

// The highest frame at which the log says the sync words of both players agreed (0 for none).
uint32_t FramesInSync(const std::string& log)
{
    static const std::regex agreed("^P2PNetwork: frame ([0-9]+), the sync words of 2 players agree$");
    uint32_t frames = 0;
    for (const std::string& line : LinesStarting(log, "P2PNetwork: frame ")) {
        std::smatch match;
        if (std::regex_match(line, match, agreed))
            frames = std::max(frames, static_cast<uint32_t>(std::stoul(match[1].str())));
    }
    return frames;
}

// The match each log names at its start ("" for none).
std::string MatchId(const std::string& log)
{
    static const std::regex started("^StagingArea: match ([0-9A-F]{32}) starts$");
    for (const std::string& line : LinesStarting(log, "StagingArea: match ")) {
        std::smatch match;
        if (std::regex_match(line, match, started))
            return match[1].str();
    }
    return {};
}

// The steps of a script that could not be played, as the script's traces tell them.
std::vector<std::string> FailedSteps(const std::string& log)
{
    std::vector<std::string> failed;
    for (const std::string& line : LinesStarting(log, "InputScript: line "))
        for (const char* sign : {"skipped", "refused", "after", "unknown"})
            if (line.find(sign) != std::string::npos) {
                failed.push_back(line);
                break;
            }
    return failed;
}

// Alice hosts "demo" from the Steam lobby once both are there, is ready herself, waits until bob
// is ready too (her Start button usable), lets a second pass for his chat line, takes her screenshot of the game setup and
// starts the match.
std::string AliceHosts()
{
    return IntoTheSteamLobby("alice") +
           "wait LobbyScreen\n"
           "frames 100\n"
           "click LobbyScreen txtBtnHOSTGAME\n"
           "wait CreateGameScreen\n"
           "frames 5\n"
           "click CreateGameScreen txtGameName\n"
           "key BACK 16\n"
           "type demo\n"
           "click CreateGameScreen btnAccept\n"
           "wait GameSetup\n"
           "wait GameSetup playerSlot0/btnPCheck\n"
           "click GameSetup playerSlot0/btnPCheck\n"
           "wait GameSetup txtBtnSTARTGAME\n"
           "frames 60\n"
           "screenshot\n"
           "frames 5\n"
           "click GameSetup txtBtnSTARTGAME\n"
           "frames 100000\n";
}

// Bob waits in the Steam lobby until "demo" is listed, takes his screenshot of the list, chooses
// and joins it, says a line in the game lobby's chat and is ready.
std::string BobJoins()
{
    return IntoTheSteamLobby("bob") +
           "wait LobbyScreen\n"
           "frames 1\n"
           "wait LobbyScreen demo\n"
           "frames 10\n"
           "screenshot\n"
           "frames 5\n"
           "click LobbyScreen demo\n"
           "frames 5\n"
           "click LobbyScreen txtBtnJOINGAME\n"
           "wait GameSetup\n"
           "wait GameSetup playerSlot1/btnPCheck\n"
           "click FEChatScreen txtInputChat\n"
           "type hello alice\n"
           "key RETURN\n"
           "frames 30\n"
           "click GameSetup playerSlot1/btnPCheck\n"
           "frames 100000\n";
}

// The whole road: alice hosts "demo" and bob, waiting in his list, sees it within a refresh of the
// list (2.5 s); he joins, his chat line reaches alice's chat window, he is ready and alice starts;
// both play the two-player demo match for kFrames frames with sync checking on, their sync words
// agreeing, with no out-of-sync vote or dump and one match id in both logs. Bob's list and alice's
// game setup are compared, as the game's own screenshots, with their reference images.
TEST(X11LobbyProgram, AliceHostsDemoBobJoinsChatsAndBothPlayTheMatchInSync)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    constexpr uint32_t kFrames = 300;
    MatchKit::MatchRun run("lobby-match", {}, [] { return ::testing::Test::HasFailure(); });
    ASSERT_NE(run.port(), 0u) << "the broker did not start";
    const std::string folder = MatchKit::Folder() + "/lobby-match-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    // Screenshots as uncompressed TGA; sync checking at its minimal level, stated; waits of a
    // slow machine allowed for.
    const std::vector<std::string> options = {"-ssTGA", "-syncCheckingLevel=1"};
    const std::vector<std::string> environment = {"QV_INPUT_WAIT=20000"};
    Player alice(folder, "alice", run.port(), AliceHosts(), options, environment);
    Player bob(folder, "bob", run.port(), BobJoins(), options, environment);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(240);
    Clock::time_point hosted{}, waiting{}, listed{};
    const auto seen = [](Clock::time_point& when, bool now) {
        if (now && when == Clock::time_point{})
            when = Clock::now();
    };
    bool ended = false;
    while (Clock::now() < deadline) {
        const std::string aliceLog = alice.Log(), bobLog = bob.Log();
        seen(hosted, aliceLog.find("Created Lobby (") != std::string::npos);
        seen(waiting, bobLog.find("InputScript: line 14: 1 passes") != std::string::npos);
        seen(listed, bobLog.find("InputScript: line 15: element demo of screen LobbyScreen is shown") != std::string::npos);
        if (FramesInSync(aliceLog) >= kFrames && FramesInSync(bobLog) >= kFrames)
            break;
        ended = alice.Ended() || bob.Ended();
        if (ended)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string aliceLog = alice.Log(), bobLog = bob.Log();
    // A failed case shows what each program said from the lobby on.
    struct ShowLogs {
        const std::string& alice;
        const std::string& bob;
        ~ShowLogs()
        {
            if (!::testing::Test::HasFailure())
                return;
            for (const auto& [who, log] : {std::pair<const char*, const std::string*>{"alice", &alice}, {"bob", &bob}}) {
                const size_t from = log->find("ConnectionType: Steam lobby");
                std::istringstream in(log->substr(from == std::string::npos ? 0 : from));
                for (std::string line; std::getline(in, line);)
                    if (line.rfind("LOCALIZER", 0) != 0)
                        std::cerr << who << "| " << line << "\n";
            }
        }
    } show{aliceLog, bobLog};
    EXPECT_FALSE(ended) << "a program ended on the way";
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cerr << "the road took " << seconds << " s\n";

    // Both reached the Steam lobby as the first case shows, and played every step.
    for (const auto& [who, log] : {std::pair<std::string, std::string>{"alice", aliceLog}, {"bob", bobLog}}) {
        ExpectInOrder(who, log,
                      {"ConnectionType: Steam offered", "InputScript: line 11: click ConnectionType m_itemSteam",
                       "ConnectionType: Steam lobby, chat connecting", "InputScript: line 13: screen LobbyScreen is active"});
        EXPECT_EQ(FailedSteps(log), std::vector<std::string>{}) << who;
    }
    // Alice hosts "demo" through the create-game dialog into the game setup.
    ExpectInOrder("alice", aliceLog,
                  {"click LobbyScreen txtBtnHOSTGAME", "screen CreateGameScreen is active", "type \"demo\"",
                   "click CreateGameScreen btnAccept", "screen GameSetup is active", "Created Lobby (",
                   "click GameSetup playerSlot0/btnPCheck"});
    // Bob, waiting in his list before alice hosted or from then on, sees "demo" at his next
    // refresh. The list refreshes every 2.5 s of frame time, which a loaded machine stretches in
    // wall time, so the bound allows a second refresh: a list that never refreshes by itself
    // still fails, as it never shows "demo".
    ASSERT_NE(hosted, Clock::time_point{}) << "alice hosted nothing";
    ASSERT_NE(listed, Clock::time_point{}) << "bob never saw demo listed";
    const double listing = std::chrono::duration<double>(listed - std::max(hosted, waiting)).count();
    std::cerr << "demo listed " << listing << " s after alice hosted with bob waiting\n";
    EXPECT_LE(listing, 5.0) << "demo is listed by the list's own refreshes";
    // Bob joins into the setup, and his chat line reaches alice's chat window.
    ExpectInOrder("bob", bobLog,
                  {"click LobbyScreen demo", "click LobbyScreen txtBtnJOINGAME", "LobbyScreen: joining game",
                   "ConnectionAgent: lobby", "ConnectionAgent: connected", "screen GameSetup is active",
                   "type \"hello alice\"", "click GameSetup playerSlot1/btnPCheck"});
    ExpectInOrder("alice", aliceLog,
                  {"FEChatScreen: line of type 0 from bob shown in channel ", ": hello alice",
                   "element txtBtnSTARTGAME of screen GameSetup is shown", "screenshot", "click GameSetup txtBtnSTARTGAME"});
    // One match, played in sync by both.
    const std::string match = MatchId(aliceLog);
    EXPECT_FALSE(match.empty()) << "alice's log names no match";
    EXPECT_EQ(MatchId(bobLog), match) << "one match id in both logs";
    for (const auto& [who, log, player] :
         {std::tuple<std::string, std::string, Player*>{"alice", aliceLog, &alice}, {"bob", bobLog, &bob}}) {
        EXPECT_GE(FramesInSync(log), kFrames) << who << " did not play " << kFrames << " frames in sync";
        EXPECT_EQ(log.find("is out of sync"), std::string::npos) << who << ": a sync vote went against a player";
        EXPECT_EQ(log.find("InitiateDropSequence"), std::string::npos) << who << ": a player was voted out";
        EXPECT_EQ(player->FilesNamed("-DOOS-"), std::vector<std::string>{}) << who << ": an out-of-sync dump";
    }
    // The two pictures, through the game's screenshot path: bob's list with demo, alice's setup
    // with bob seated, ready and his line in the chat window.
    const std::vector<std::string> bobShots = bob.FilesNamed(".tga"), aliceShots = alice.FilesNamed(".tga");
    ASSERT_EQ(bobShots.size(), 1u) << "bob's screenshot of his list";
    ASSERT_EQ(aliceShots.size(), 1u) << "alice's screenshot of the game setup";
    EXPECT_EQ(ScreenshotAgainstReference(bobShots[0], "lobby-list-demo.png"), "");
    EXPECT_EQ(ScreenshotAgainstReference(aliceShots[0], "game-setup-alice-bob.png"), "");
}

}  // namespace
