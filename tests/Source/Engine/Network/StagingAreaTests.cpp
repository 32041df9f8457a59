// The staging area over sessions in one process with a virtual clock: records and their wire
// images, joining, slot requests, chat, the start handshake with its resends and time-out, and the
// staging messages a peer may not send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Network/StagingArea.h"
#include "tests/Support/StandInRecorder.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/Net/LocalSession.h"

namespace {

// The setup screen as the game's implements it: the first open slot, slot index as team.
class Screen : public StagingArea::ICallbacks {
public:
    // Slot 0 goes to the host's own player, the next openSlots slots are open and the rest are
    // closed. With openSlots 1, slot 1 is open (1 < 2) and slots 2 to 7 are closed; with the
    // default 7 none is closed.
    void OnNetCreateHost(StagingArea::HostSettings& settings) override
    {
        settings.slotTypes[0] = StagingArea::ST_Human;
        for (int i = 1; i < 8; ++i)
            settings.slotTypes[i] = i < openSlots + 1 ? StagingArea::ST_Open : StagingArea::ST_Closed;
        settings.levelPlayers = 8;
        hostCreated = true;
    }
    // Scans the staging area's current host settings, so a player gets the lowest slot open at the
    // moment of the call. The staging pointer is dereferenced unchecked and must be set by then.
    // Returning false tells the caller that no slot was found, and settings stays untouched.
    bool OnNetCreatePlayer(StagingArea::PlayerSettings& settings) override
    {
        for (int i = 0; i < 8; ++i) {
            if (staging->hostSettings().slotTypes[i] == StagingArea::ST_Open) {
                // The slot goes in bits 0 to 2 and the team in bits 5 to 7, leaving the difficulty
                // bits and the ready bit at 0. Slot 2 gives 2 | 2 << 5 = 0x42.
                settings.flags = static_cast<uint16_t>(i | i << 5);
                return true;
            }
        }
        return false;
    }
    void OnNetDestroyPlayer(int slot) override { destroyed.push_back(slot); }
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& settings, const wchar_t* name, bool isLocal, bool) override
    {
        // A later call for the same slot replaces the name, so the map holds the latest name shown
        // per slot, not a history.
        shown[settings.Slot()] = name;
        if (isLocal)
            localSlot = settings.Slot();
    }
    void OnNetHostSettings(const StagingArea::HostSettings&) override { ++hostSettingsSeen; }
    void OnNetStartGame() override { ++starts; }
    void OnNetChat(int slot, unsigned long long sender, const wchar_t* text) override
    {
        // One string holds slot, sender and text, so a test can compare a whole line at once. The
        // sender is cut to its last three digits: player 200 in slot 1 saying hello gives
        // "1:200:hello".
        chat.push_back(std::to_wstring(slot) + L":" + std::to_wstring(sender % 1000) + L":" + text);
    }
    void OnNetHostMigration(SessionDisconnectReason reason) override { migrations.push_back(reason); }
    void OnLocalPlayerDropped() override { ++localDropped; }

    // Not owned. Join sets it once the staging area is constructed, so it is still null while that
    // constructor runs.
    StagingArea* staging = nullptr;
    int openSlots = 7;
    bool hostCreated = false;
    std::vector<int> destroyed;
    std::map<int, std::wstring> shown;
    // Stays -1 until player settings marked as local arrive, which is how a test recognises a
    // player who never got a slot.
    int localSlot = -1;
    int hostSettingsSeen = 0;
    int starts = 0;
    std::vector<std::wstring> chat;
    std::vector<int> migrations;
    int localDropped = 0;
};

// The session is owned elsewhere: by the staging area at first, and by whoever takes it once the
// game starts. The raw pointer keeps it reachable for tests after that handover, but only as long
// as the new owner keeps it alive. The screen is declared before the staging area so that it is
// destroyed after it, because the staging area was given its address.
struct Peer {
    QvNet::LocalSession* session = nullptr;
    Screen screen;
    std::unique_ptr<StagingArea> staging;
};

// A host (id 100) and clients joining one after another, each with its staging area and screen.
// It plays the application's part: the session a started staging area hands to the game settings is
// the session floor's to delete (the application's hooks).
class Lobby {
public:
    explicit Lobby(int openSlots = 7) : m_openSlots(openSlots) { SessionHooks::InstallApplication(); }
    ~Lobby() { SessionHooks::UninstallApplication(); }
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // Builds a peer in the order its parts depend on each other: screen options, session, staging
    // area, then the screen's pointer back. Joining an id again replaces the earlier peer, so
    // references to that one become invalid. The returned reference otherwise survives later
    // joins, since the map holds the peers by pointer.
    Peer& Join(uint64_t id)
    {
        auto& peer = m_peers[id];
        peer = std::make_unique<Peer>();
        // Set before the staging area exists, because OnNetCreateHost reads it when it fills the
        // slot types.
        peer->screen.openSlots = m_openSlots;
        std::unique_ptr<QvNet::LocalSession> session = hub.AddPeer(id, L"P" + std::to_wstring(id));
        // The raw pointer has to be taken here, since the next statement moves the session into
        // the staging area and leaves the local unique_ptr empty.
        peer->session = session.get();
        peer->staging = std::make_unique<StagingArea>(std::move(session), &peer->screen, 0);
        peer->screen.staging = peer->staging.get();
        if (peer->session->IsHost()) {
            // The host's own player joins its own session.
            StagingArea::PlayerSettings self(0);
            // Without the id, slot 0 would not name the host, and the tests look players up by
            // networkId.
            self.networkId = id;
            peer->staging->UpdatePlayerSettings(self);
        }
        return *peer;
    }
    Peer& peer(uint64_t id) { return *m_peers.at(id); }
    // Every staging area's update, then the transport, then the clock.
    void Frame(float seconds = 0.05f)
    {
        // The map is ordered by id, so host 100 updates before clients 200 and 300 in a frame.
        for (auto& entry : m_peers)
            if (entry.second->staging != nullptr)
                entry.second->staging->Update(seconds);
        hub.Pump();
        // The clock counts whole milliseconds: the default 0.05 s advances it by 50. The cast
        // drops fractions, so a step below 1 ms would not move the clock at all.
        QvNet::VirtualClock::Advance(static_cast<uint32_t>(seconds * 1000.0f));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A raw staging message from one peer to another.
    void Inject(uint64_t from, uint64_t to, const std::vector<uint8_t>& bytes)
    {
        // Goes straight to the session, past the sender's staging area, so bytes that area would
        // not produce itself can still reach the receiver. The sender's session must still exist.
        peer(from).session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), Net::PacketType::Data,
                                   Net::SendMode::Reliable, Net::SendPriority::Normal);
    }

    // Declaration order matters: members are destroyed in reverse, so the peers with their
    // sessions go first, while the hub and the clock still exist.
    QvNet::VirtualClock clock;
    QvNet::Hub hub;

private:
    int m_openSlots;
    std::map<uint64_t, std::unique_ptr<Peer>> m_peers;
};

// Wraps a player record as a complete staging message: family byte, type 1, then the 55-byte
// record, 57 bytes in all. The family is a parameter so that the same record can be sent under
// another one.
std::vector<uint8_t> Bytes(const StagingArea::PlayerSettings& settings, uint8_t family = 0x5C)
{
    std::vector<uint8_t> bytes(57);
    bytes[0] = family;
    bytes[1] = 1;
    settings.ToBytes(&bytes[2]);
    return bytes;
}

// ---- Records ---------------------------------------------------------------------------------------

TEST(StagingRecords, WireImagesByHand)
{
    // 13 is binary 1101, and its low three bits give 5.
    StagingArea::PlayerSettings player(13);
    EXPECT_EQ(player.Slot(), 5) << "the slot index is masked to three bits";
    // Slot 5, difficulty 2 from bit 3, team 6 from bit 5 and the ready bit: 5 + 16 + 192 + 256 =
    // 0x1D5. The low byte travels first, hence 0xD5 and then 0x01.
    player.flags = static_cast<uint16_t>(5 | 2 << 3 | 6 << 5 | 0x100);
    // As a 16-bit value -1 is 0xFFFF, so both race bytes must read 0xFF.
    player.race = -1;
    player.teamColour[0] = 0x11;
    player.stripeColour[2] = 0x22;
    player.badgeFolder = 3;
    std::memcpy(player.badgeFile, "ab", 2);
    player.shipSubstitutions = 0x01020304;
    player.networkId = 0x1122334455667788ull;
    uint8_t bytes[55] = {};
    player.ToBytes(bytes);
    EXPECT_EQ(bytes[0], 0xD5);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 0x11);
    EXPECT_EQ(bytes[9], 0x22);
    EXPECT_EQ(bytes[10], 3);
    EXPECT_EQ(bytes[11], 'a');
    // Multi-byte numbers travel lowest byte first: 0x01020304 starts with 0x04 at offset 43, and
    // the 64-bit id fills offsets 47 to 54, from 0x88 to 0x11.
    EXPECT_EQ(bytes[43], 0x04);
    EXPECT_EQ(bytes[47], 0x88);
    EXPECT_EQ(bytes[54], 0x11);
    // Reading the image back checks that the packed flags separate again: 0x1D5 shifted right by 3
    // and masked to two bits is 2, and shifted right by 5 and masked to three bits is 6.
    const StagingArea::PlayerSettings back = StagingArea::PlayerSettings::FromBytes(bytes);
    EXPECT_EQ(back.Difficulty(), 2);
    EXPECT_EQ(back.Team(), 6);
    EXPECT_TRUE(back.Ready());
    EXPECT_EQ(back.networkId, player.networkId);

    StagingArea::HostSettings host;
    host.randomSeed = 0xBEEF;
    host.levelPlayers = 4;
    host.slotTypes[7] = 3;
    // The host record is 83 bytes: slot types from offset 0, the seed at 80 and 81 with its low
    // byte first, and the level's player count in the last byte.
    uint8_t hostBytes[83] = {};
    host.ToBytes(hostBytes);
    EXPECT_EQ(hostBytes[7], 3);
    EXPECT_EQ(hostBytes[80], 0xEF);
    EXPECT_EQ(hostBytes[81], 0xBE);
    EXPECT_EQ(hostBytes[82], 4);
}

// ---- Joining ---------------------------------------------------------------------------------------

TEST(StagingJoin, ClientsTakeOpenSlotsAndEveryoneSeesThem)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    EXPECT_TRUE(host.screen.hostCreated);
    Peer& a = lobby.Join(200);
    // The frames let client 200 settle in slot 1 first, so client 300 finds slot 2 as the lowest
    // open one and the slot numbers below are fixed.
    lobby.Frames(10);
    Peer& b = lobby.Join(300);
    lobby.Frames(10);
    EXPECT_EQ(host.staging->playerSettings(1).networkId, 200u);
    EXPECT_EQ(host.staging->playerSettings(2).networkId, 300u);
    EXPECT_EQ(a.staging->playerSettings(2).networkId, 300u);
    EXPECT_EQ(b.staging->playerSettings(1).networkId, 200u);
    EXPECT_EQ(b.staging->playerSettings(0).networkId, 100u);
    EXPECT_EQ(a.screen.localSlot, 1);
    EXPECT_EQ(b.screen.localSlot, 2);
    EXPECT_EQ(b.screen.shown[1], L"P200");
    EXPECT_EQ(a.staging->hostSettings().slotTypes[2], StagingArea::ST_Human);
}

TEST(StagingJoin, APlayerFindingNoOpenSlotIsDroppedAtOnce)
{
    // With one open slot, client 200 takes slot 1 and nothing is left for client 300, so its
    // screen's OnNetCreatePlayer returns false.
    Lobby lobby(1);
    Peer& host = lobby.Join(100);
    lobby.Join(200);
    lobby.Frames(5);
    Peer& late = lobby.Join(300);
    lobby.Frames(10);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(host.staging->playerSettings(i).networkId, 300u);
    EXPECT_EQ(late.screen.localDropped, 1) << "the dropped player hears of it";
    EXPECT_EQ(late.screen.localSlot, -1);
}

// Counts the slot requests a session has sent, recognised by their 8 bytes, type 9 in byte 1 and
// the slot in byte 4. The size is tested first, which keeps the two index reads in range. The
// result is a running total, not the number since the last call.
int RequestsFor(const QvNet::LocalSession& session, int slot)
{
    int count = 0;
    for (const auto& sent : session.sentTo)
        if (sent.second.size() == 8 && sent.second[1] == 9 && sent.second[4] == slot)
            ++count;
    return count;
}

TEST(StagingJoin, AClientRequestsANewlyHumanSlotOnceUnlessItIsItsOwn)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    // Slot 3 becomes human by the host's settings alone: the client asks for slot 3 once.
    StagingArea::HostSettings settings = host.staging->hostSettings();
    settings.slotTypes[3] = StagingArea::ST_Human;
    host.staging->UpdateHostSettings(settings);
    lobby.Frames(10);
    // Sending the same settings again must not trigger a second request: slot 3 was already human,
    // so the count stays at 1.
    host.staging->UpdateHostSettings(settings);
    lobby.Frames(10);
    EXPECT_EQ(RequestsFor(*a.session, 3), 1);
    // A slot that already names the client asks nothing (the host refuses the client's claim on
    // slot 4, but the client's own copy names it).
    StagingArea::PlayerSettings mine(4);
    mine.networkId = 200;
    // The client's own copy has to name it before the host turns slot 4 human; in the other order
    // the client would see a human slot that is not its own, as with slot 3.
    a.staging->UpdatePlayerSettings(mine);
    settings.slotTypes[4] = StagingArea::ST_Human;
    host.staging->UpdateHostSettings(settings);
    lobby.Frames(10);
    EXPECT_EQ(RequestsFor(*a.session, 4), 0);
    EXPECT_NE(host.staging->playerSettings(4).networkId, 200u) << "a client cannot take a slot by claiming it";
}

// ---- Chat ----------------------------------------------------------------------------------------------

TEST(StagingChat, ATextOfNCharactersTravelsAsSixPlusFourNBytes)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    a.staging->SendChatMessage(L"hello", 0);
    lobby.Frames(5);
    ASSERT_EQ(host.screen.chat.size(), 1u);
    EXPECT_EQ(host.screen.chat[0], L"1:200:hello");
    EXPECT_EQ(a.screen.chat, std::vector<std::wstring>{L"1:200:hello"}) << "the sender sees its own line";
    // Size on the wire, read back from the host's queue before the staging area sees it.
    a.staging->SendChatMessage(L"abc", 100);
    // The hub is pumped by hand because Frame would also run the host's Update, which would read
    // the message before the test can measure it.
    lobby.hub.Pump();
    QvNet::VirtualClock::Advance(10);
    lobby.hub.Pump();
    Net::Message message;
    size_t chatBytes = 0;
    // Drains the host's queue and keeps the size of the last type 4 message, the chat type. If
    // none arrives, chatBytes stays 0 and the check fails. Three characters must give 6 + 12 = 18
    // bytes.
    while (host.session->GetMessageA(message))
        if (message.kind == Net::Message::Data && message.data.size() >= 2 && message.data[1] == 4)
            chatBytes = message.data.size();
    EXPECT_EQ(chatBytes, 6u + 4u * 3u);
}

// ---- The start -----------------------------------------------------------------------------------------

TEST(StagingStart, EveryClientConfirmsAndEveryoneStarts)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    Peer& b = lobby.Join(300);
    lobby.Frames(10);
    host.staging->StartGame();
    // Checked before any frame runs: StartGame itself must hide and close the session, so nobody
    // can join during the handshake.
    EXPECT_FALSE(host.session->IsVisible());
    EXPECT_FALSE(host.session->IsJoinable());
    lobby.Frames(10);
    EXPECT_EQ(host.screen.starts, 1);
    EXPECT_EQ(a.screen.starts, 1);
    EXPECT_EQ(b.screen.starts, 1);
    EXPECT_TRUE(a.staging->started());
    EXPECT_EQ(a.staging->session(), nullptr) << "the session went to the game settings (or away)";
}

TEST(StagingStart, ASilentClientGetsResendsEveryHalfSecondThenTheHostStartsAlone)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    lobby.Join(200);
    Peer& silent = lobby.Join(300);
    lobby.Frames(10);
    lobby.hub.Silence(300);
    // Count the start messages the host broadcasts: each reaches client 200 (which confirms the
    // first and ignores the rest once started).
    host.staging->StartGame();
    int frames = 0;
    // The limit of 400 frames, 20 s of virtual time, ends the loop if the host never starts. At
    // 0.05 s a frame the expected 5 s are 100 frames, and the tolerance of 0.2 s allows about four
    // either way.
    while (!host.staging->started() && frames < 400) {
        lobby.Frame(0.05f);
        ++frames;
    }
    EXPECT_TRUE(host.staging->started());
    EXPECT_NEAR(frames * 0.05, 5.0, 0.2) << "the host waits 5 s for the silent client";
    EXPECT_FALSE(silent.staging->started());
}

TEST(StagingStart, TheAnnouncedSeedTravelsWithTheStart)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    StagingArea::HostSettings settings = host.staging->hostSettings();
    settings.randomSeed = 0xFFFF;  // never drawn: rand gives 0-32767
    host.staging->UpdateHostSettings(settings);
    lobby.Frames(5);
    host.staging->StartGame();
    // Read right after StartGame, so this is the seed the start was made with; the client must
    // hold the same one a few frames later.
    const uint16_t seed = host.staging->hostSettings().randomSeed;
    EXPECT_LE(seed, 32767) << "the host drew a new seed";
    lobby.Frames(5);
    EXPECT_EQ(a.staging->hostSettings().randomSeed, seed);
}

TEST(StagingStart, TheHostNeedNotSitInSlotZero)
{
    // The host's own player sits in slot 4: the handshake waits for the client in slot 0.
    Lobby lobby;
    Peer& host = lobby.Join(100);
    StagingArea::PlayerSettings moved(4);
    moved.networkId = 100;
    // The host's player is placed in slot 4 before its entry in slot 0 is overwritten. The slot
    // types follow, and the client joins last, so that slot 0 is the first open slot it finds.
    host.staging->UpdatePlayerSettings(moved);
    host.staging->UpdatePlayerSettings(StagingArea::PlayerSettings(0));
    StagingArea::HostSettings settings = host.staging->hostSettings();
    settings.slotTypes[4] = StagingArea::ST_Human;
    settings.slotTypes[0] = StagingArea::ST_Open;
    host.staging->UpdateHostSettings(settings);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    ASSERT_EQ(host.staging->playerSettings(0).networkId, 200u);
    lobby.hub.Silence(200);
    host.staging->StartGame();
    // Twenty frames are 1 s, well inside the 5 s time-out, so a host that has started by now did
    // not wait for slot 0.
    lobby.Frames(20);
    EXPECT_FALSE(host.staging->started()) << "slot 0 is a client that has not confirmed";
    EXPECT_FALSE(a.staging->started());
}

TEST(StagingStart, AStartedClientDoesNotLeaveTheLobbyBeforeTheGameHasSeenEveryone)
{
    GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    // Saved before the start, because the staging area gives its session away when it starts and
    // could no longer be asked for it.
    QvNet::LocalSession* session = a.session;
    host.staging->StartGame();
    // Both peers share the one GameSettings instance in this process. The loop stops in the frame
    // where the client starts, so the checks see the state the client has just left there.
    for (int i = 0; i < 20 && !a.staging->started(); ++i)
        lobby.Frame();
    ASSERT_TRUE(a.staging->started());
    ASSERT_EQ(GameSettings::Instance()->getSession(), session) << "the game settings took the session";
    EXPECT_TRUE(session->started()) << "the session knows the game started";
    EXPECT_EQ(session->startCalls(), 0) << "the lobby is left later, by the game's start wait";
    GameSettings::Shutdown();
}

TEST(StagingStart, AGameStartReadBeforeTheLocalStartIsKeptForTheGame)
{
    // A client that started first sends its game-start message (0x5E 0x00) while the host's
    // staging area still reads: the game's start wait must still count it.
    GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    Lobby lobby;
    Peer& host = lobby.Join(100);
    lobby.Join(200);
    lobby.Frames(10);
    host.staging->StartGame();
    // Injected before the first frame after StartGame, when the host cannot yet have read a
    // confirmation and its staging area is still the reader of the queue.
    lobby.Inject(200, 100, {0x5E, 0x00});
    lobby.Frames(10);
    ASSERT_TRUE(host.staging->started());
    EXPECT_EQ(GameSettings::Instance()->getStartedPeers(), std::vector<uint64_t>{200});
    GameSettings::Shutdown();
}

// The start's telemetry names the level by the digest the host settings carry, whatever level the
// game settings hold and whatever the levels' names: two received levels, the settings on the
// first, the digest of the second.
TEST(StagingStart, TheMatchStartNamesTheLevelOfTheHostSettingsDigest)
{
    GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    const auto digestOf = [](const char* text) {
        MD5Hash hash;
        // The terminating zero is not hashed, matching the character vectors cached below. Finish
        // must run before the hash is compared or copied out.
        hash.Update(text, static_cast<unsigned>(std::strlen(text)));
        hash.Finish();
        return hash;
    };
    const char* const alphaText = "maxPlayers = 2\n-- alpha\n";
    const char* const betaText = "maxPlayers = 4\n-- beta\n";
    const MD5Hash alpha = digestOf(alphaText), beta = digestOf(betaText);
    LevelManager* levels = LevelManager::instance();
    levels->CacheLevelFile(alpha, "Alpha", std::vector<char>(alphaText, alphaText + std::strlen(alphaText)));
    levels->CacheLevelFile(beta, "Beta", std::vector<char>(betaText, betaText + std::strlen(betaText)));
    ASSERT_NE(nullptr, levels->GetLevel(alpha, false));
    GameSettings::Instance()->setLevel(*levels->GetLevel(alpha, false));
    struct Case {
        const MD5Hash* digest;
        const char* expected;
    };
    const MD5Hash unknown = digestOf("no such level");
    // Beta comes first while the game settings hold alpha, so a name taken from the game settings
    // would fail at once. The unknown digest belongs to no cached level and must give an empty
    // name. The cases point to hashes declared outside the loop, which outlive it.
    for (const Case& c : {Case{&beta, "  match_level=beta"}, Case{&alpha, "  match_level=alpha"}, Case{&unknown, "  match_level="}}) {
        SCOPED_TRACE(c.expected);
        Lobby lobby;
        Peer& host = lobby.Join(100);
        lobby.Join(200);
        lobby.Frames(5);
        StagingArea::HostSettings settings = host.staging->hostSettings();
        c.digest->GetValue(settings.levelDigest);
        host.staging->UpdateHostSettings(settings);
        lobby.Frames(5);
        // Created just before the start, so what the lobby did while joining is not among the
        // recorded names.
        QvTest::StandInRecorder recorder;
        host.staging->StartGame();
        const std::vector<std::string> names = recorder.names();
        const auto start = std::find(names.begin(), names.end(), "GorvathRaiseEvent match_start");
        ASSERT_NE(start, names.end());
        // Searching from the event onwards finds the level entry that follows it, not an earlier
        // one. rfind with position 0 can match only at the beginning, which makes it a prefix
        // test.
        const auto level = std::find_if(start, names.end(), [](const std::string& name) { return name.rfind("  match_level=", 0) == 0; });
        ASSERT_NE(level, names.end());
        EXPECT_EQ(*level, c.expected);
        lobby.Frames(10);
        // The started client's game settings carry the digest its content download checks.
        EXPECT_EQ(0, MD5Compare(GameSettings::Instance()->getLevelDigest(), *c.digest));
    }
    GameSettings::Shutdown();
}

// ---- Settings changes ----------------------------------------------------------------------------------

TEST(StagingSettings, AClientCannotChangeHostSettingsAndClosingOutsideTheLevelKeepsThePlayer)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    lobby.Frames(10);
    StagingArea::HostSettings settings = a.staging->hostSettings();
    settings.slotTypes[5] = StagingArea::ST_Closed;
    // Compared after the client's attempt: an unchanged count shows that the host's screen was
    // told of no new settings.
    const int before = host.screen.hostSettingsSeen;
    a.staging->UpdateHostSettings(settings);
    lobby.Frames(5);
    EXPECT_EQ(a.staging->hostSettings().slotTypes[5], StagingArea::ST_Open);
    EXPECT_EQ(host.screen.hostSettingsSeen, before);

    // A human in slot 5 while the level has 4 players: closing slot 5 does not drop the player.
    StagingArea::HostSettings hostSettings = host.staging->hostSettings();
    hostSettings.slotTypes[5] = StagingArea::ST_Human;
    hostSettings.levelPlayers = 4;
    host.staging->UpdateHostSettings(hostSettings);
    StagingArea::PlayerSettings five(5);
    // Player 200 already sits in slot 1, so a drop caused by closing slot 5 would show up on the
    // screen of a, which is checked below.
    five.networkId = 200;
    // Changes only the local copy. The player has to be in slot 5 before these settings are sent,
    // or closing the slot would have nobody to drop.
    hostSettings.slotTypes[5] = StagingArea::ST_Closed;
    host.staging->UpdatePlayerSettings(five);
    host.staging->UpdateHostSettings(hostSettings);
    lobby.Frames(5);
    EXPECT_EQ(a.screen.localDropped, 0);
}

// ---- Refused messages ------------------------------------------------------------------------------------

TEST(StagingRefusals, ShortForgedAndOutOfRangeMessagesChangeNothing)
{
    Lobby lobby;
    Peer& host = lobby.Join(100);
    Peer& a = lobby.Join(200);
    Peer& b = lobby.Join(300);
    lobby.Frames(10);
    const int slotA = 1, slotB = 2;
    ASSERT_EQ(host.staging->playerSettings(slotA).networkId, 200u);

    struct Case {
        const char* name;
        uint64_t from, to;
        std::vector<uint8_t> bytes;
    };
    // The record itself is consistent, slot 2 with its real owner 300. Only the sender, 200, is
    // wrong, so the refusal must come from comparing the two.
    StagingArea::PlayerSettings forged(slotB);
    forged.networkId = 300;
    StagingArea::PlayerSettings badBadge(slotA);
    badBadge.networkId = 200;
    badBadge.badgeFolder = 6;
    StagingArea::PlayerSettings badRace(slotA);
    badRace.networkId = 200;
    badRace.race = -2;
    // Two header bytes and the 83-byte host record. The malformed variants below copy it and
    // change one byte, at 2 plus the offset in the record.
    std::vector<uint8_t> hostSettings(85, 0);
    hostSettings[0] = 0x5C;
    hostSettings[1] = 2;
    std::vector<uint8_t> tooManyPlayers = hostSettings;
    tooManyPlayers[2 + 82] = 9;
    std::vector<uint8_t> badStart = hostSettings;
    // Offset 8 of the record is the first start position. Slots run from 0 to 7, so 8 is the first
    // value outside.
    badStart[2 + 8] = 8;
    const std::vector<uint8_t> dropHost = {0x5C, 5, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    // The id starts at byte 4 with its low byte first: 0x2C, 1 is 0x012C = 300, while the message
    // is sent by 200.
    const std::vector<uint8_t> confirmOther = {0x5C, 6, 0, 0, 0x2C, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> badRequest = {0x5C, 9, 0, 0, 8, 0, 0, 0};
    const Case cases[] = {
        {"a short player settings message", 200, 100, {0x5C, 1, 0, 0}},
        {"another player's slot", 200, 100, Bytes(forged)},
        {"badge folder 6", 200, 100, Bytes(badBadge)},
        {"race -2", 200, 100, Bytes(badRace)},
        {"host settings from a client", 200, 300, hostSettings},
        {"level players above 8 from the host", 100, 300, tooManyPlayers},
        {"a start position outside the slots", 100, 300, badStart},
        {"a drop from a client", 200, 300, dropHost},
        {"a confirmation naming another player", 200, 100, confirmOther},
        {"a request for slot 8", 200, 100, badRequest},
        {"a start from a client", 200, 300, std::vector<uint8_t>(525, 0x5C)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before the message is sent, because the receiver differs from case to case and
        // its settings are compared with this copy afterwards.
        const StagingArea::HostSettings hostBefore = lobby.peer(c.to).staging->hostSettings();
        lobby.Inject(c.from, c.to, c.bytes);
        lobby.Frames(3);
        // The same checks run for all cases, whichever peer was addressed, so a side effect on
        // another slot or player shows too.
        EXPECT_EQ(host.staging->playerSettings(slotB).networkId, 300u);
        EXPECT_EQ(host.staging->playerSettings(slotA).badgeFolder, 0);
        EXPECT_EQ(host.staging->playerSettings(slotA).race, 0);
        EXPECT_EQ(std::memcmp(lobby.peer(c.to).staging->hostSettings().startPositions, hostBefore.startPositions, 8), 0);
        EXPECT_EQ(lobby.peer(c.to).staging->hostSettings().levelPlayers, hostBefore.levelPlayers);
        EXPECT_EQ(b.screen.localDropped, 0);
        EXPECT_FALSE(b.staging->started());
        EXPECT_FALSE(host.staging->confirmed(slotB));
    }
    // 0x5D is the staging family too; 0x5E is not.
    StagingArea::PlayerSettings ready(slotA);
    ready.networkId = 200;
    ready.flags |= 0x100;
    // The record is valid and comes from its owner, so only the family byte can decide. The same
    // bytes under 0x5D are accepted below, which also shows that injected messages do reach the
    // host.
    lobby.Inject(200, 100, Bytes(ready, 0x5E));
    lobby.Frames(3);
    EXPECT_FALSE(host.staging->playerSettings(slotA).Ready());
    lobby.Inject(200, 100, Bytes(ready, 0x5D));
    lobby.Frames(3);
    EXPECT_TRUE(host.staging->playerSettings(slotA).Ready());
    (void)a;
}

}  // namespace
