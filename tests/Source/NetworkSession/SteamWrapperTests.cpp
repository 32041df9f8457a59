// The Steam wrapper over the Null back-end (Steam off) and over a scripted back-end, and the lobby
// peer over the scripted back-end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/SteamLobby/SteamPeer.h"

namespace {

// A Steam client that is there: one user, lobbies created on request (their results posted),
// chat entries and friends' flags as the test sets them.
class ScriptedBackend : public SteamBackend {
public:
    bool Init() override
    {
        // Counts successful starts: the fixture's own Startup makes this 1, so a restart within a
        // test makes it 2.
        ++starts;
        return true;
    }
    void Shutdown() override { ++shutdowns; }
    CSteamID GetSteamID() override { return CSteamID(76561197960265729ull); }
    // The count check comes first because operator[] would add an empty entry for an unknown user.
    // The returned pointer refers to the string held in the map, so it lasts only while that entry
    // is unchanged.
    const char* GetFriendPersonaName(CSteamID user) override { return names.count(user.ConvertToUint64()) ? names[user.ConvertToUint64()].c_str() : ""; }
    // Both halves must hold: the query's flags share a bit with 0x201, and the user is in the
    // blocked set. A query with flags 4 is answered false even for a blocked user.
    bool HasFriend(CSteamID user, int flags) override { return (flags & 0x201) != 0 && blocked.count(user.ConvertToUint64()) != 0; }
    uint32_t GetUserRestrictions() override { return 0; }
    SteamAPICall_t CreateLobby(ELobbyType, int) override
    {
        ++lobbiesAsked;
        // Only a handle is given out here. No lobby exists until the test posts a LobbyCreated_t
        // against lastCall, which leaves a window for acting before the result.
        lastCall = SteamStandIn::NewCallHandle();
        return lastCall;
    }
    bool SetLobbyData(CSteamID, const char* key, const char* value) override
    {
        // The lobby id is ignored, so all lobbies share one map and a later value for the same key
        // replaces the earlier one.
        data[key] = value;
        return true;
    }
    const char* GetLobbyData(CSteamID, const char* key) override { return data.count(key) ? data[key].c_str() : ""; }
    int GetLobbyChatEntry(CSteamID, int, CSteamID* user, void* out, int size, EChatEntryType* type) override
    {
        *user = CSteamID(chatFrom);
        // The count includes the terminator: "hi" gives 3 bytes when the buffer has room. A
        // smaller buffer gets the first size bytes, without a terminator.
        const int length = static_cast<int>(std::min<size_t>(chatText.size() + 1, static_cast<size_t>(size)));
        std::memcpy(out, chatText.c_str(), static_cast<size_t>(length));
        *type = k_EChatEntryTypeChatMsg;
        return length;
    }

    int starts = 0;
    int shutdowns = 0;
    int lobbiesAsked = 0;
    SteamAPICall_t lastCall = 0;
    std::map<std::string, std::string> data;
    std::map<uint64_t, std::string> names;
    std::set<uint64_t> blocked;
    // Sender and text are what GetLobbyChatEntry reports. They are separate from the user id in
    // the posted message, so a test sets both to the same user.
    uint64_t chatFrom = 0;
    std::string chatText;
};

// Listener that keeps only chat lines, in order of arrival, and drops every other event.
class Sink : public SteamEvent {
public:
    void OnClearServerList() override {}
    void OnServerAdded(unsigned long long) override {}
    void OnServerListFinished() override {}
    void OnServerUpdated(unsigned long long) override {}
    void OnChatRoomAdded(unsigned long long) override {}
    void OnChatRoomConnected(unsigned long long, const char*, bool) override {}
    void OnChatRoomUserChanged(unsigned long long, unsigned long long, unsigned int) override {}
    void OnLobbyDataUpdated(unsigned long long, unsigned long long, const wchar_t*) override {}
    void OnChat(SteamLobbyChatType, unsigned long long, unsigned long long user, const char*, const char* text, bool) override
    {
        // User 11 saying "hi" is stored as "11:hi", so one comparison checks both the sender and
        // the text.
        chats.push_back(std::to_string(user) + ":" + text);
    }
    void OnLobbyEntryReturned(unsigned long long) override {}
    void OnLobbyMemberJoined(unsigned long long, unsigned long long) override {}
    void OnLobbyMemberLeft(unsigned long long, unsigned long long) override {}
    std::vector<std::string> chats;
};

class WithScriptedSteam : public ::testing::Test {
protected:
    WithScriptedSteam()
    {
        // The back-end has to be in place before Startup, which is the call that reaches its Init.
        // As a member, it is already constructed when this body runs.
        SteamStandIn::InstallBackend(&backend);
        NetworkFuncs::Startup();
    }
    ~WithScriptedSteam() override
    {
        // Shutdown comes first so that it still reaches the scripted back-end. The pointer is then
        // withdrawn before the member it refers to is destroyed.
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
    }
    ScriptedBackend backend;
};

// The overlay shown, then hidden, each through the callback pump: the flag follows.
void ShowAndHideTheOverlay()
{
    GameOverlayActivated_t shown;
    shown.m_bActive = 1;
    SteamStandIn::PostCallback(shown);
    EXPECT_FALSE(g_steamOverlayActive) << "callbacks wait for the pump";
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(g_steamOverlayActive);
    // m_bActive is left at its default here, and that default is what counts as hidden: the flag
    // is expected to clear after the next pump.
    GameOverlayActivated_t hidden;
    SteamStandIn::PostCallback(hidden);
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(g_steamOverlayActive);
}

}  // namespace

TEST(SteamWrapperTest, WithoutSteamEveryCallAnswersItsNeutralValue)
{
    // No scripted back-end is installed in this test, so the start fails and each wrapper call
    // below has to answer by itself.
    EXPECT_FALSE(NetworkFuncs::Startup());
    EXPECT_FALSE(NetworkFuncs::IsSteamworksInitialized());
    EXPECT_EQ(NetworkFuncs::GetSteamID(), 0u);
    EXPECT_EQ(NetworkFuncs::GetPersonaName(), nullptr);
    EXPECT_EQ(NetworkFuncs::GetFriendPersonaName(CSteamID(5)), nullptr);
    // Unlike the zeros around it this answer is 1, so a caller testing for zero does not take
    // missing Steam for an unrestricted user. The scripted back-end answers 0.
    EXPECT_EQ(NetworkFuncs::GetUserRestrictions(), 1u);
    EXPECT_EQ(NetworkFuncs::GetCurrentGameLanguage(), "");
    EXPECT_EQ(NetworkFuncs::CreateLobby(k_ELobbyTypePublic, 8), 0u);
    EXPECT_EQ(NetworkFuncs::RequestLobbyList(), 0u);
    EXPECT_EQ(NetworkFuncs::GetLobbyData(CSteamID(1), "name"), nullptr);
    EXPECT_FALSE(NetworkFuncs::SendP2PPacket(CSteamID(5), "x", 1, k_EP2PSendReliable));
    unsigned size = 7;
    EXPECT_FALSE(NetworkFuncs::IsP2PPacketAvailable(&size, 0));
    EXPECT_FALSE(NetworkFuncs::SetLobbyData(CSteamID(1), "k", "v"));
    int stat = 0;
    EXPECT_FALSE(NetworkFuncs::GetStat("kills", &stat));
    // Shutting down succeeds even though the start above failed, so callers need not remember
    // whether Startup worked.
    EXPECT_TRUE(NetworkFuncs::Shutdown());
}

TEST(SteamWrapperTest, TextsUpTo1023CharactersSurviveBothConversions)
{
    const std::string ascii(1023, 'q');
    EXPECT_EQ(NetworkFuncs::StringQV2Steam(NetworkFuncs::StringSteamToQV2(ascii)), ascii);
    // Nine UTF-8 bytes for five characters: two each for the accented letters, three for the euro
    // sign, one each for the t and the space. A conversion that went byte by byte would give nine.
    const std::string utf8 = "\xc3\xa9t\xc3\xa9 \xe2\x82\xac";
    EXPECT_EQ(NetworkFuncs::StringSteamToQV2(utf8), L"\u00e9t\u00e9 \u20ac");
    EXPECT_EQ(NetworkFuncs::StringQV2Steam(L"\u00e9t\u00e9 \u20ac"), utf8);
    // Longer input is cut to the limit: 5000 characters come back as at most 1023.
    EXPECT_LE(NetworkFuncs::StringSteamToQV2(std::string(5000, 'q')).size(), 1023u);
}

TEST_F(WithScriptedSteam, TheOverlayCallbackSetsTheFlag)
{
    ASSERT_TRUE(NetworkFuncs::IsSteamworksInitialized());
    EXPECT_EQ(NetworkFuncs::GetSteamID(), 76561197960265729ull);
    ShowAndHideTheOverlay();
}

TEST_F(WithScriptedSteam, HostingTwiceBeforeTheResultCreatesOneLobby)
{
    // Declared before the peer, so it is destroyed after the peer that was given its address.
    Sink sink;
    SteamPeer peer;
    peer.Initialize("Quorvane", "1", &sink);
    SteamLobbySessionDesc settings;
    settings.SetParam("name", "First");
    peer.SessionHost(settings);
    settings.SetParam("name", "Second");
    // The first request is still unanswered here. This call must replace the waiting settings
    // without asking for another lobby, hence the count of 1 below.
    peer.SessionHost(settings);
    EXPECT_EQ(backend.lobbiesAsked, 1);
    LobbyCreated_t created;
    created.m_eResult = k_EResultOK;
    created.m_ulSteamIDLobby = 109775240917991425ull;
    // The result is tied to the handle CreateLobby returned and is handled in the next
    // SteamAPI_RunCallbacks, where the peer takes over the lobby id and publishes its settings.
    SteamStandIn::PostCallResult(backend.lastCall, created);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(peer.GetLobbyID(), created.m_ulSteamIDLobby);
    EXPECT_EQ(backend.data["name"], "Second") << "the later settings are published";
    // The test never sets this key; the peer adds it to the caller's settings when it publishes
    // them.
    EXPECT_EQ(backend.data["build_type"], SteamPeer::BuildType());
}

TEST_F(WithScriptedSteam, ChatFromABlockedUserNeverReachesTheSink)
{
    Sink sink;
    SteamPeer peer;
    peer.Initialize("Quorvane", "1", &sink);
    peer.SetLobbyID(109775240917991425ull);
    backend.names = {{11, "Friend"}, {12, "Pest"}};
    backend.blocked = {12};
    // The blocked user speaks first and the friend second. The friend's line arriving shows that
    // the chat path works, so the missing line is due to the block alone.
    for (uint64_t from : {12ull, 11ull}) {
        backend.chatFrom = from;
        // The posted message carries only ids. The text is fetched through GetLobbyChatEntry while
        // callbacks run, so sender and text must be set before the pump.
        backend.chatText = "hi";
        LobbyChatMsg_t message;
        message.m_ulSteamIDLobby = 109775240917991425ull;
        message.m_ulSteamIDUser = from;
        SteamStandIn::PostCallback(message);
        SteamAPI_RunCallbacks();
    }
    EXPECT_EQ(sink.chats, std::vector<std::string>{"11:hi"});
}

TEST_F(WithScriptedSteam, AfterAShutDownNothingReachesTheLibraryUntilTheNextStart)
{
    ASSERT_TRUE(NetworkFuncs::IsSteamworksInitialized());
    EXPECT_TRUE(NetworkFuncs::Shutdown());
    EXPECT_EQ(backend.shutdowns, 1);
    EXPECT_FALSE(SteamStandIn::IsStarted());
    EXPECT_FALSE(NetworkFuncs::IsSteamworksInitialized()) << "the library is shut down";
    EXPECT_FALSE(NetworkFuncs::AreSteamworksStatsRecieved());
    EXPECT_EQ(NetworkFuncs::GetSteamID(), 0u);
    EXPECT_EQ(NetworkFuncs::GetUserRestrictions(), 1u);
    EXPECT_EQ(NetworkFuncs::CreateLobby(k_ELobbyTypePublic, 8), 0u);
    EXPECT_FALSE(NetworkFuncs::SetLobbyData(CSteamID(1), "name", "Late"));
    // The counter and the data map are still untouched, which shows that the two calls above were
    // answered by the wrapper and never got to the back-end.
    EXPECT_EQ(backend.lobbiesAsked, 0);
    EXPECT_TRUE(backend.data.empty());
    EXPECT_EQ(NetworkFuncs::pSteamMatchmaking.load(), nullptr) << "a lobby peer's release finds no interface";
    EXPECT_EQ(NetworkFuncs::pSteamCallbackWrapper, nullptr);
    EXPECT_TRUE(NetworkFuncs::Shutdown());
    EXPECT_EQ(backend.shutdowns, 1) << "a second shut-down does not shut the library down again";

    // Coming back: a new start is a whole one, with one overlay callback.
    ASSERT_TRUE(NetworkFuncs::Startup());
    // One start from the fixture and one from this test. The fixture's destructor later shuts down
    // this second start.
    EXPECT_EQ(backend.starts, 2);
    EXPECT_EQ(NetworkFuncs::GetSteamID(), 76561197960265729ull);
    EXPECT_NE(NetworkFuncs::CreateLobby(k_ELobbyTypePublic, 8), 0u);
    EXPECT_EQ(backend.lobbiesAsked, 1);
    // Repeating the overlay check shows that the callback was registered again by the new start.
    ShowAndHideTheOverlay();
}
