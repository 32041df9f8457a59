// The installed legacy program's way into a network game, played by an input script as a person
// clicks: the main menu's Multiplayer, the local network on the connection type screen, the lobby
// screen with nothing listed (this computer has no transport for the game's sessions, so the
// local network's enumerator is refused and the list stays empty); hosting from the create-game
// dialog ends in the error screen with string 1203 and back in the lobby, no game started; the
// join button, with nothing listed, starts nothing. The error screen's last frame is compared with
// a reference picture. A join by address on the direct connection screen is refused the same way.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace PrevelMultiplayerProgram {

using namespace LegacyProgramKit;

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

std::string ReadLog(const std::string& log) { return QvTest::Exists(log) ? QvTest::ReadFile(log) : ""; }

const char* const kNoNetwork = "MultiplayerConnect: Network games cannot be played on this computer.";

// Hosting from the lobby screen: the create-game dialog accepted as it opens.
const char* const kHost = "click LobbyScreen txtBtnHOSTGAME\nwait CreateGameScreen\nframes 5\n"
                          "click CreateGameScreen btnAccept\nwait ErrorMessage\nframes 5\n";

TEST(PrevelMultiplayer, OnTheLocalNetworkTheLobbyListsNothingAndHostingShows1203AndStaysInTheLobby)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "error.png";
    // Hosting twice: the first error accepted leads back to the lobby; the second stays on
    // screen for the last frame.
    QvTest::WriteFile(home / "input.txt",
                      std::string("wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nframes 5\n"
                                  "click NewMainMenu btnMultiplayer\nwait ConnectionType\nframes 5\n"
                                  "click ConnectionType m_itemLAN\nwait LobbyScreen\nframes 20\n") +
                          kHost + "click ErrorMessage m_btnAcceptWide\nframes 10\nwait LobbyScreen\nframes 5\n" +
                          "click LobbyScreen txtBtnJOINGAME\nframes 10\n" + kHost +
                          "frames 10\n");
    std::vector<std::string> arguments = Arguments(shot);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    ExpectInOrder(text, {"click NewMainMenu btnMultiplayer", "screen ConnectionType is active",
                         "click ConnectionType m_itemLAN", "ConnectionType: local network lobby",
                         "screen LobbyScreen is active",
                         // The first host: refused, the error accepted, the lobby again.
                         "click LobbyScreen txtBtnHOSTGAME", "screen CreateGameScreen is active",
                         "click CreateGameScreen btnAccept", kNoNetwork, "screen ErrorMessage is active",
                         "click ErrorMessage m_btnAcceptWide", "screen LobbyScreen is active",
                         "click LobbyScreen txtBtnJOINGAME",
                         // The second: the error stays for the last frame.
                         "click LobbyScreen txtBtnHOSTGAME", "click CreateGameScreen btnAccept", kNoNetwork,
                         "screen ErrorMessage is active", "InputScript: done, 0 step(s) failed"});
    // Nothing listed, nothing to join: the join button's click starts no connection.
    const size_t join = text.find("click LobbyScreen txtBtnJOINGAME");
    const std::string afterJoin = text.substr(join, text.find("click LobbyScreen txtBtnHOSTGAME", join) - join);
    for (const char* never : {"ConnectionAgent", "MultiplayerConnect", "screen ErrorMessage is active"})
        EXPECT_EQ(afterJoin.find(never), std::string::npos) << never << "\n" << afterJoin;
    // No game: no level loaded, no setup screen reached, no game started.
    for (const char* never : {"Game Renderer: level running", "screen GameSetup is active", "level loaded"})
        EXPECT_EQ(text.find(never), std::string::npos) << never << "\n" << text;
    ASSERT_TRUE(QvTest::Exists(shot)) << text;
    EXPECT_EQ(CompareFrameWithReference(shot, "legacy_lobby_no_network_error.png"), "");
}

// The direct connection: Multiplayer, the connection type's third item, Join, an address typed on
// the address screen, the create-game dialog's password accepted as it opens; the join is refused
// with 1203 (no transport), the error accepted, the address screen closed, and Back leads to the
// connection type screen, whose last frame is compared with a reference picture.
TEST(PrevelMultiplayer, ADirectJoinAtAnAddressShows1203AndBackLeadsToTheConnectionType)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "direct.png";
    QvTest::WriteFile(home / "direct.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nframes 5\n"
                      "click NewMainMenu btnMultiplayer\nwait ConnectionType\nframes 5\n"
                      "click ConnectionType m_itemDirect\nwait DirectConnection\nframes 5\n"
                      "click DirectConnection m_btnJoin\nwait IPConnect\nframes 5\n"
                      "click IPConnect m_txtInput\nframes 2\ntype 192.168.7.20\nframes 5\n"
                      "click IPConnect m_btnConnect\nwait CreateGameScreen\nframes 5\n"
                      "click CreateGameScreen btnAccept\nwait ErrorMessage\nframes 5\n"
                      "click ErrorMessage m_btnAcceptWide\nframes 10\nwait IPConnect\nframes 5\n"
                      "click IPConnect m_btnCancel\nframes 10\nwait DirectConnection\nframes 5\n"
                      "click DirectConnection m_btnBack\nwait ConnectionType\nframes 10\n");
    std::vector<std::string> arguments = Arguments(shot);
    arguments.push_back("-inputScript=" + (home / "direct.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    ExpectInOrder(text, {"click NewMainMenu btnMultiplayer", "screen ConnectionType is active",
                         "click ConnectionType m_itemDirect", "ConnectionType: direct connection",
                         "screen DirectConnection is active", "click DirectConnection m_btnJoin",
                         "screen IPConnect is active", "type \"192.168.7.20\"", "click IPConnect m_btnConnect",
                         "screen CreateGameScreen is active", "click CreateGameScreen btnAccept", kNoNetwork,
                         "screen ErrorMessage is active", "click ErrorMessage m_btnAcceptWide",
                         "click IPConnect m_btnCancel", "click DirectConnection m_btnBack", "screen ConnectionType is active",
                         "InputScript: done, 0 step(s) failed"});
    // The join was refused once, and no game followed.
    const size_t refused = text.find(kNoNetwork);
    EXPECT_EQ(text.find(kNoNetwork, refused + 1), std::string::npos) << text;
    for (const char* never : {"Game Renderer: level running", "screen GameSetup is active", "level loaded",
                              "ConnectionAgent: connected"})
        EXPECT_EQ(text.find(never), std::string::npos) << never << "\n" << text;
    // The last frame: the connection type screen with its three ways, the direct one below Steam.
    ASSERT_TRUE(QvTest::Exists(shot)) << text;
    EXPECT_EQ(CompareFrameWithReference(shot, "legacy_connection_type_direct.png"), "");
}

}  // namespace PrevelMultiplayerProgram
