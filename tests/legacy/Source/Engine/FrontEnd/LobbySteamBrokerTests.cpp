// The legacy lobby's Steam back-end against the broker (tools/steambroker): hosting publishes the
// converted keys, the lobby list brings the hosted lobby to the receiver described, and a line
// sent to the hosted lobby's chat comes back to the receiver.
#include <gtest/gtest.h>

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

class LegacyLobbySteamBroker : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(broker.Start(QV_STEAM_BROKER, testing::TempDir(), "Tester")) << "the broker did not start";
        SetApplicationLobby(&lobby);
        steam = new LobbySteam;
        lobby.SetNetwork(steam);
        lobby.SetEventCallback(&heard);
    }
    void TearDown() override
    {
        lobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
        broker.Stop();
    }
    template <class Condition>
    bool Until(Condition&& condition)
    {
        return QvTest::Eventually([&] {
            SteamAPI_RunCallbacks();
            return condition();
        });
    }

    SteamBrokerKit::Broker broker;
    Lobby lobby;
    Heard heard;
    LobbySteam* steam = nullptr;
};

TEST_F(LegacyLobbySteamBroker, AHostedGameIsPublishedListedDescribedAndChattedIn)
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
    steam->SessionHost(description, nullptr);
    ASSERT_TRUE(Until([&] { return steam->GetLobbyID() != 0; })) << "no lobby created";
    const unsigned long long id = steam->GetLobbyID();
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "name"), "Caf\xC3\xA9 night");
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "map"), "2P_Ring");
    EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(id), "maxplayers"), "4");

    lobby.SessionGetList();
    ASSERT_TRUE(Until([&] {
        for (const auto& [lobbyId, desc] : heard.described)
            if (lobbyId == id)
                return true;
        return false;
    }));
    LobbySessionDesc listed;
    ASSERT_TRUE(lobby.SessionGetDescription(id, listed));
    EXPECT_EQ(std::wstring(listed.FindParam("name")), L"Caf\u00e9 night");
    EXPECT_EQ(std::wstring(listed.FindParam("url")), L"127.0.0.1");
    EXPECT_EQ(std::wstring(listed.FindParam("port")), L"6112");
    EXPECT_EQ(std::wstring(listed.FindParam("gamemode")), L"Deathmatch");
    EXPECT_EQ(std::wstring(listed.FindParam("numplayers")), L"2");
    EXPECT_TRUE(lobby.SessionUpdate(id));

    lobby.ChatConnect("Tester");
    EXPECT_TRUE(lobby.HasChat());
    lobby.ChatSendMessage(LobbyChat_Whisper, L"nobody", L"gl \u00e9 %s");
    ASSERT_TRUE(Until([&] { return !heard.chat.empty(); }));
    EXPECT_EQ(heard.chat[0], L"0 Tester: gl \u00e9 %s");
}

}  // namespace
