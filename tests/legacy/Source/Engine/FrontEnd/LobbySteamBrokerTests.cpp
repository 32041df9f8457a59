// The legacy lobby's Steam back-end against the broker (tools/steambroker): hosting publishes the
// converted keys, the lobby list brings the hosted lobby to the receiver described, and a line
// sent to the hosted lobby's chat comes back to the receiver; a second user in another process
// lists and describes the hosted game and chats with its host.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "tests/Support/Net/SteamBrokerKit.h"
#include "tests/Support/Waiting.h"

#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker program"
#endif

namespace {

// Runs the legacy lobby over the Steam back-end against a running broker program, first within one
// process and then with a second user in a child process. The fixture starts the broker and sets
// up an application lobby, its back-end and a recording receiver; the tests issue a request and
// wait for its result. Results arrive through callbacks, so the waits run SteamAPI_RunCallbacks
// while they poll, and the assertions read what the receiver collected. In the two-process case
// the parent hosts first, passes the lobby's id through the environment, answers the child's line
// and finally checks the child's exit status.
class Heard : public LobbyEvent {
public:
    void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
    void OnLobbyPlayerDisconnect(const wchar_t*) override {}
    void OnLobbyPlayerChanged(const wchar_t*) override {}
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override
    {
        chat.push_back(std::to_wstring(type) + L" " + from + L": " + text);
    }
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override
    {
        described.emplace_back(id, description);
    }
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t*) override {}

    std::vector<std::pair<unsigned long long, LobbySessionDesc>> described;
    std::vector<std::wstring> chat;
};

// The application's lobby over the Steam back-end, its receiver recording; the Steam client is
// the caller's.
class SteamLobbyOfThisProcess {
public:
    SteamLobbyOfThisProcess()
    {
        SetApplicationLobby(&lobby);
        // The lobby takes the back-end over in SetNetwork, so this pointer is for calls only and
        // dangles once the lobby drops its network.
        steam = new LobbySteam;
        lobby.SetNetwork(steam);
        lobby.SetEventCallback(&heard);
    }
    // Members are destroyed in reverse order, the receiver before the lobby. Removing the back-end
    // here, while both still exist, keeps it from outliving the receiver it reports to.
    ~SteamLobbyOfThisProcess()
    {
        lobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
    }
    // Runs the pending Steam callbacks before each look at the condition; a plain sleep would not
    // see the hosted lobby, the list or a chat line arrive. The result tells whether the condition
    // came true within the limit.
    template <class Condition>
    bool Until(Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return QvTest::Eventually(
            [&] {
                SteamAPI_RunCallbacks();
                return condition();
            },
            limit);
    }
    bool Described(unsigned long long id) const
    {
        for (const auto& [lobbyId, desc] : heard.described)
            if (lobbyId == id)
                return true;
        return false;
    }
    bool Said(const std::wstring& line) const
    {
        for (const std::wstring& said : heard.chat)
            if (said == line)
                return true;
        return false;
    }

    Lobby lobby;
    Heard heard;
    LobbySteam* steam = nullptr;
};

// The game both cases host.
LobbySessionDesc Hosted()
{
    LobbySessionDesc description;
    description.SetParam("name", L"Caf\u00e9 night");
    description.SetParam("url", L"127.0.0.1");
    description.SetParam("port", 6112);
    description.SetParam("map", L"2P_Ring");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 2);
    description.SetParam("maxplayers", 4);
    description.SetParam("opt_victory", L"Capital ships");
    return description;
}

class LegacyLobbySteamBroker : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, with here still null;
        // reset accepts that.
        ASSERT_TRUE(broker.Start(QV_STEAM_BROKER, testing::TempDir(), "Tester")) << "the broker did not start";
        here = std::make_unique<SteamLobbyOfThisProcess>();
        steam = here->steam;
    }
    void TearDown() override
    {
        // The back-end and its lobby go while the broker is still running; stopping the broker
        // first would leave them to shut down without the process they talk to.
        here.reset();
        broker.Stop();
    }
    template <class Condition>
    bool Until(Condition&& condition)
    {
        return here->Until(condition);
    }

    SteamBrokerKit::Broker broker;
    std::unique_ptr<SteamLobbyOfThisProcess> here;
    LobbySteam* steam = nullptr;
    Lobby& lobby() { return here->lobby; }
    Heard& heard() { return here->heard; }
};

TEST_F(LegacyLobbySteamBroker, AHostedGameIsPublishedListedDescribedAndChattedIn)
{
    steam->SessionHost(Hosted(), nullptr);
    // Hosting only starts the creation: the id stays 0 until the answer has been delivered by a
    // callback, and the calls below need a real id.
    ASSERT_TRUE(Until([&] { return steam->GetLobbyID() != 0; })) << "no lobby created";
    const unsigned long long id = steam->GetLobbyID();
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    // Steam holds the values as UTF-8, so the one accented letter is expected as the two bytes C3
    // A9.
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "name"), "Caf\xC3\xA9 night");
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "map"), "2P_Ring");
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "maxplayers"), "4");

    lobby().SessionGetList();
    ASSERT_TRUE(Until([&] { return here->Described(id); }));
    LobbySessionDesc listed;
    ASSERT_TRUE(lobby().SessionGetDescription(id, listed));
    EXPECT_EQ(std::wstring(listed.FindParam("name")), L"Caf\u00e9 night");
    EXPECT_EQ(std::wstring(listed.FindParam("url")), L"127.0.0.1");
    EXPECT_EQ(std::wstring(listed.FindParam("port")), L"6112");
    EXPECT_EQ(std::wstring(listed.FindParam("gamemode")), L"Deathmatch");
    EXPECT_EQ(std::wstring(listed.FindParam("numplayers")), L"2");
    EXPECT_TRUE(lobby().SessionUpdate(id));

    lobby().ChatConnect("Tester");
    EXPECT_TRUE(lobby().HasChat());
    lobby().ChatSendMessage(LobbyChat_Whisper, L"nobody", L"gl \u00e9 %s");
    ASSERT_TRUE(Until([&] { return !heard().chat.empty(); }));
    // Sent as a whisper, whose number is 1, the line comes back as 0: what goes to the Steam lobby
    // is the text alone, without the kind or the addressee.
    EXPECT_EQ(heard().chat[0], L"0 Tester: gl \u00e9 %s");
}

// The lines of one Steam lobby's chat as this user's client hears them: "sender: text".
class LobbyChatLines {
public:
    // The callback is registered on construction, so the object must exist before the lobby is
    // joined, or early lines would be missed.
    explicit LobbyChatLines(unsigned long long lobby) : m_lobby(lobby), m_callback(this, &LobbyChatLines::OnChat) {}
    bool Has(const std::string& line) const
    {
        for (const std::string& heard : m_lines)
            if (heard == line)
                return true;
        return false;
    }

private:
    void OnChat(LobbyChatMsg_t* message)
    {
        ISteamMatchmaking* matchmaking = SteamMatchmaking();
        if (message->m_ulSteamIDLobby != m_lobby || matchmaking == nullptr)
            return;
        // The zeroed buffer is offered one byte short of its size, so at most 1,023 bytes are
        // filled and the last one stays zero.
        char text[1024] = {};
        CSteamID sender;
        const int got = matchmaking->GetLobbyChatEntry(CSteamID(m_lobby), static_cast<int>(message->m_iChatID), &sender,
                                                       text, static_cast<int>(sizeof text - 1), nullptr);
        const char* name = SteamFriends() != nullptr ? SteamFriends()->GetFriendPersonaName(sender) : "";
        // Senders may include the terminator in the length: "gg" sent as three bytes gives got = 3
        // and text[2] = 0, so two characters are kept. A negative count becomes 0, since the
        // string constructor would take it for a huge size.
        m_lines.push_back(std::string(name) + ": " + std::string(text, got > 0 && text[got - 1] == '\0' ? got - 1 : std::max(got, 0)));
    }

    unsigned long long m_lobby;
    CCallback<LobbyChatLines, LobbyChatMsg_t> m_callback;
    std::vector<std::string> m_lines;
};

// The second user of the two-process case, in this program started again under the broker its
// parent started: lists and describes the game the host's lobby (QV_LEGACY_STEAM_HOSTED)
// advertises, then, through the Steam client (this edition's lobby enters no Steam lobby: a game
// is joined over the session), enters that lobby, says a line and waits for the host's answer.
TEST(LegacyLobbySteamSecondUser, ListsDescribesAndChatsWithTheHost)
{
    const char* hosted = std::getenv("QV_LEGACY_STEAM_HOSTED");
    if (hosted == nullptr)
        GTEST_SKIP() << "run by LegacyLobbySteamBroker.ASecondUserInAnotherProcessListsDescribesAndChatsWithTheHost";
    const unsigned long long id = std::strtoull(hosted, nullptr, 10);
    // Joining the broker comes before the lobby is set up, because the back-end needs the Steam
    // client; being declared first, the user is also destroyed last.
    SteamBrokerKit::User user;
    ASSERT_TRUE(user.Join("Second")) << "the second user did not reach the broker";
    SteamLobbyOfThisProcess here;
    here.lobby.SessionGetList();
    ASSERT_TRUE(here.Until([&] { return here.Described(id); })) << "the hosted game is not listed";
    LobbySessionDesc listed;
    ASSERT_TRUE(here.lobby.SessionGetDescription(id, listed));
    const struct {
        const char* key;
        const wchar_t* value;
    } keys[] = {{"name", L"Caf\u00e9 night"}, {"url", L"127.0.0.1"}, {"port", L"6112"},    {"map", L"2P_Ring"},
                {"gamemode", L"Deathmatch"},  {"numplayers", L"2"},   {"maxplayers", L"4"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_NE(listed.FindParam(k.key), nullptr);
        EXPECT_EQ(std::wstring(listed.FindParam(k.key)), k.value);
    }
    ASSERT_NE(listed.FindParam("id"), nullptr);
    EXPECT_EQ(std::wstring(listed.FindParam("id")), std::to_wstring(id));
    EXPECT_EQ(listed.FindParam("opt_victory"), nullptr) << "the host's options are not published";
    EXPECT_TRUE(here.lobby.SessionUpdate(id));

    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    LobbyChatLines lines(id);
    matchmaking->JoinLobby(CSteamID(id));
    // Two members are the host and this user. Joining is asynchronous, so the line below has to
    // wait until this user is really inside the lobby.
    ASSERT_TRUE(here.Until([&] { return matchmaking->GetNumLobbyMembers(CSteamID(id)) == 2; })) << "not in the host's lobby";
    const std::string line = "gg %s %n \xC3\xA9";
    ASSERT_TRUE(matchmaking->SendLobbyChatMsg(CSteamID(id), line.c_str(), static_cast<int>(line.size() + 1)));
    EXPECT_TRUE(here.Until([&] { return lines.Has("Tester: welcome \xC3\xA9"); }, std::chrono::seconds(60)))
        << "the host's answer did not come";
    matchmaking->LeaveLobby(CSteamID(id));
}

TEST_F(LegacyLobbySteamBroker, ASecondUserInAnotherProcessListsDescribesAndChatsWithTheHost)
{
    steam->SessionHost(Hosted(), nullptr);
    ASSERT_TRUE(Until([&] { return steam->GetLobbyID() != 0; })) << "no lobby created";
    lobby().ChatConnect("Tester");
    // The id is passed in decimal through the environment, which is also what keeps the child's
    // test from being skipped.
    const pid_t child = SteamBrokerKit::StartThisProgram("LegacyLobbySteamSecondUser.*",
                                                         {"QV_LEGACY_STEAM_HOSTED=" + std::to_string(steam->GetLobbyID())});
    ASSERT_GT(child, 0) << "the second user's program did not start";
    int status = -1;
    bool ended = false;
    // A child can be reaped once; after that waitpid returns -1. The ended flag keeps the first
    // success, so the function can be called again and status stays as it was.
    auto childEnded = [&] {
        if (!ended && waitpid(child, &status, WNOHANG) == child)
            ended = true;
        return ended;
    };
    // The second user's line reaches the hosted lobby's receiver under that user's name, its text
    // kept as it came.
    const std::wstring said = L"0 Second: gg %s %n \u00e9";
    // Waiting also ends when the child exits, so a child that fails early does not cost the full
    // minute; the next check then tells which of the two happened.
    EXPECT_TRUE(here->Until([&] { return here->Said(said) || childEnded(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(here->Said(said)) << "the second user's line did not arrive";
    lobby().ChatSendMessage(LobbyChat_Channel, L"", L"welcome \u00e9");
    if (!here->Until(childEnded, std::chrono::seconds(90))) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the second user did not finish";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second user's status " << status;
}

}  // namespace
