// The multiplayer road in the program: the loopback Steam broker and two programs of a bundle whose
// demo data is packed into the four standard archives, started as the Steam users "alice" and
// "bob" on the X server and played by input scripts (clicks and keys by screen and element name):
// a new profile, the main menu's Multiplayer, the connection type screen with Steam offered, and
// the Steam lobby chosen. Each program runs until its script is done; the run kills what it
// started when the case ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/Source/Engine/Network/MatchRun.h"
#include "tests/Support/TestSupport.h"

#ifndef QV_PACKED_BUNDLE
#error "QV_PACKED_BUNDLE names the bundle of packed data"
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
    Player(const std::string& folder, const std::string& user, uint32_t brokerPort, const std::string& script)
        : m_log(folder + "/" + user + ".log")
    {
        const std::string home = folder + "/" + user + "-home";
        mkdir(home.c_str(), 0700);
        const std::string input = folder + "/" + user + ".input";
        std::ofstream(input) << script;
        std::remove(m_log.c_str());
        const char* display = std::getenv("DISPLAY");
        const std::string video = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
        const std::string launcher = std::string(QV_PACKED_BUNDLE) + "/Contents/MacOS/AppBundleExe";
        m_program = std::make_unique<MatchKit::Child>(
            std::vector<std::string>{launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + m_log, "-inputScript=" + input,
                                     "-noMovies"},
            std::vector<std::string>{"XDG_DATA_HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "SDL_AUDIODRIVER=dummy",
                                     "SDL_VIDEODRIVER=" + video, "QV_STEAM_BROKER=" + std::to_string(brokerPort),
                                     "QV_STEAM_USER=" + user});
    }
    std::string Log() const { return ReadText(m_log); }
    bool Has(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool Ended() { return m_program->Ended(); }

private:
    std::string m_log;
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

}  // namespace
