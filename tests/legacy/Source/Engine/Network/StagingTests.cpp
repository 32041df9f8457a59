// The legacy staging area over scripted sessions: the records' bytes, the messages' lengths, the
// heartbeat, a host admitting players and handing them every slot, the start handing the session
// to the game settings on every peer, a leaver's slot freed, a refused newcomer left without one,
// and what a joiner may not send refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/gameSettings.h"
#include "tests/legacy/Source/Engine/Network/LegacyNetWorlds.h"
#include "tests/legacy/Source/Engine/Network/MeshSession.h"

namespace legacy_staging {
namespace {

using Bytes = std::vector<uint8_t>;
using QvTest::MeshSession;
using QvTest::StagingScreen;

// One peer: its session, the screen its area reports to, and the area itself. The session is a raw
// pointer because the area takes ownership of it and gives it up when the game starts. The area is
// declared last so that it is destroyed first, while the screen whose address it was given still
// exists.
struct Member {
    MeshSession* session;
    StagingScreen screen;
    std::unique_ptr<StagingArea> area;
};

// A host (id 10) and joiners 20, 30, ...: each area over its own session, which it owns.
class Room {
public:
    // Makes all the sessions but only the host's area. A joiner's area stays null until Arrive
    // builds it, so a test decides when each player appears.
    explicit Room(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            // Members are held by pointer so that the screen's address, which the area is given,
            // does not change when the vector grows.
            auto member = std::make_unique<Member>();
            member->session = new MeshSession;
            // The sessions share a pointer to the vector itself, so those created later in this
            // loop belong to the group of the earlier ones too.
            member->session->group = &sessions;
            sessions.push_back(member->session);
            members.push_back(std::move(member));
        }
        // The host knows itself first; each joiner knows itself, then the host.
        members[0]->session->join(10, true);
        members[0]->area = std::make_unique<StagingArea>(members[0]->session, &members[0]->screen);
    }
    // Joiner i arrives: its own session learns of the others, the others' of it.
    void Arrive(size_t i)
    {
        // Index 1 becomes id 20 and index 2 becomes id 30. The loops below tell the newcomer about
        // all lower indices, so joiners have to arrive in ascending order.
        const uint32_t id = static_cast<uint32_t>(10 * (i + 1));
        MeshSession& own = *members[i]->session;
        own.join(id, false);
        for (size_t k = 0; k < i; ++k)
            own.join(static_cast<uint32_t>(10 * (k + 1)), k == 0);
        // The area is built once its session already knows its own id, the host and the earlier
        // joiners. The others hear of the newcomer after that, and admit it in their next Update.
        members[i]->area = std::make_unique<StagingArea>(&own, &members[i]->screen);
        for (size_t k = 0; k < i; ++k)
            members[k]->session->join(id, false);
    }
    // Member i tells everyone the slot the host gave it, as its set-up screen does.
    void Announce(size_t i) { members[i]->area->UpdatePlayerSettings(members[i]->area->slot(static_cast<uint32_t>(i))); }
    // Runs one pass over the areas that exist, host first. A message a joiner sends during its
    // turn can therefore be read by the host in the next pass at the earliest, which is why tests
    // often call this twice after an arrival. With the default of 0 seconds the heartbeat timer
    // does not advance.
    void Update(float seconds = 0.0f)
    {
        for (auto& member : members) {
            if (member->area != nullptr)
                member->area->Update(seconds);
        }
    }
    // Indexed by order of arrival, with the host at 0. The tests rely on member i being given slot
    // i.
    std::vector<std::unique_ptr<Member>> members;
    // Kept apart from the members because a started area no longer owns its session. Tests that
    // start a game delete the sessions through this list.
    std::vector<MeshSession*> sessions;
};

// Gives each test its own GameSettings. Starting a game hands the session to that single instance,
// so it has to exist before any area starts and must not carry a session over from another test.
class LegacyStaging : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::Replace(MD5Hash()); }
    void TearDown() override { GameSettings::Shutdown(); }
};

}  // namespace

TEST(LegacyStagingRecords, AFreshSlotRecordIsItsIndexAndTheDefaultBadgeAndItsWordPacksEachField)
{
    Bytes fresh;
    StagingArea::PlayerSettings(3).Write(fresh);
    // 45 bytes: a 2-byte word of packed fields, two colours of 3 bytes, the badge's folder byte,
    // its 32-byte name and the 4-byte player id. The zero fill also supplies the name's
    // terminator.
    Bytes expected(45, 0);
    // The index sits in the lowest bits of the word, and the word's low byte comes first.
    expected[0] = 3;
    // Folder 2 is the one written as "builtin:" in a badge path.
    expected[8] = 2;
    const char kDefault[] = "default.tga";
    std::copy(kDefault, kDefault + 11, expected.begin() + 9);
    EXPECT_EQ(fresh, expected);

    struct Field {
        const char* name;
        std::function<void(StagingArea::PlayerSettings&)> set;
        uint16_t word;
    };
    // Fields from the lowest bit: index at 0, difficulty at 3, race at 5, team at 8, ready at 11.
    // Difficulty 3 gives 3 << 3 = 0x18 and race 7 gives 7 << 5 = 0xE0; both fill their bits
    // completely, so an overlap with a neighbour would show.
    const Field fields[] = {
        {"slot 5", [](StagingArea::PlayerSettings& p) { p.index = 5; }, 0x0005},
        {"difficulty 3", [](StagingArea::PlayerSettings& p) { p.difficulty = 3; }, 0x0018},
        {"race 7", [](StagingArea::PlayerSettings& p) { p.race = 7; }, 0x00E0},
        {"team 5", [](StagingArea::PlayerSettings& p) { p.team = 5; }, 0x0500},
        {"ready", [](StagingArea::PlayerSettings& p) { p.ready = true; }, 0x0800},
    };
    for (const Field& field : fields) {
        // Index 0 leaves the word at zero, so whatever appears in it comes from the one field the
        // row sets.
        StagingArea::PlayerSettings player(0);
        field.set(player);
        Bytes bytes;
        player.Write(bytes);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, field.word) << field.name;
        EXPECT_TRUE(StagingArea::PlayerSettings::Read(bytes.data()) == player) << field.name;
    }
}

TEST(LegacyStagingRecords, ABadgeTakesOnlyAKnownFolderAndANameThatFitsAndAPeersBadBadgeReadsAsTheDefault)
{
    struct Path {
        std::string path;
        bool taken;
        uint8_t folder;
    };
    // The names count the four characters of ".tga" added later: 27 + 4 = 31, which leaves room
    // for the zero in 32 bytes, while 28 + 4 = 32 does not.
    const std::string name31(27, 'n'), name32(28, 'n'), name33(29, 'n');
    // Prefixes map to folders: data 0, profiles 1, builtin 2. The second row shows that letter
    // case and the kind of slash do not matter. Refused rows expect folder 2 because the badge is
    // still the default one.
    const Path paths[] = {
        {"builtin:badges\\crest.tga", true, 2},
        {"PROFILES:Badges/mine.tga", true, 1},
        {"data:badges\\" + name31 + ".tga", true, 0},
        {"data:badges\\" + name33 + ".tga", false, 2},
        {"other:badges\\crest.tga", false, 2},
        {"crest.tga", false, 2},
    };
    for (const Path& path : paths) {
        StagingArea::Badge badge;
        EXPECT_EQ(badge.SetFromPath(path.path), path.taken) << path.path;
        EXPECT_EQ(badge.folder, path.folder) << path.path;
        if (!path.taken) {
            EXPECT_EQ(badge.GetPath(), "builtin:badges\\default.tga") << path.path;
        }
    }
    StagingArea::Badge crest;
    crest.SetFromPath("data:badges\\crest.tga");
    EXPECT_EQ(crest.GetPath(), "data:badges\\crest.tga");

    // What a peer sends: a folder there is not, or a name without an end within its 32 bytes.
    struct Received {
        const char* name;
        uint8_t folder;
        std::string file;
        bool kept;
    };
    const Received received[] = {
        {"folder 2", 2, "crest.tga", true},
        {"folder 3", 3, "crest.tga", false},
        {"folder 255", 255, "crest.tga", false},
        {"31 characters", 0, name31 + ".tga", true},
        {"32 characters, unterminated", 0, name32 + ".tga", false},
    };
    for (const Received& r : received) {
        // A folder byte and 32 name bytes, zeroed so that shorter names end by themselves. The
        // 32-character name fills the rest of the buffer and leaves no zero, which Read must
        // notice without running past the field.
        Bytes bytes(33, 0);
        bytes[0] = r.folder;
        std::copy(r.file.begin(), r.file.end(), bytes.begin() + 1);
        const StagingArea::Badge badge = StagingArea::Badge::Read(bytes.data());
        // A rejected record comes back as the whole default badge, not as a mix of received and
        // default parts. The kept rows use names other than the default's, so they cannot equal it
        // by accident.
        EXPECT_EQ(badge == StagingArea::Badge(), !r.kept) << r.name;
        if (r.kept) {
            EXPECT_EQ(badge.Name(), r.file) << r.name;
        }
    }
}

TEST(LegacyStagingRecords, SlotAndGameRecordsHaveTheirBytesAndEachMessageItsLength)
{
    StagingArea::PlayerSettings player(5);
    player.difficulty = 2;
    player.race = 3;
    player.team = 4;
    player.ready = true;
    player.baseColour = 0x00A1B2C3;
    player.stripeColour = 0x00D4E5F6;
    player.badge.folder = 1;
    player.badge.name = {'c', 'r', 'e', 's', 't', '.', 't', 'g', 'a'};
    player.playerId = 0x11223344;
    Bytes bytes;
    player.Write(bytes);
    ASSERT_EQ(bytes.size(), 45u);
    // 5 | 2 << 3 | 3 << 5 | 4 << 8 | 1 << 11
    EXPECT_EQ(bytes[0], 0x75);
    // The whole word is 5 + 16 + 96 + 1024 + 2048 = 0x0C75. Its high byte holds team 4 and the
    // ready bit, 4 + 8 = 0x0C.
    EXPECT_EQ(bytes[1], 0x0C);
    // A colour travels as its three low bytes, lowest first. The top byte is not sent, so Read has
    // to fill it in.
    EXPECT_EQ((Bytes(bytes.begin() + 2, bytes.begin() + 8)), (Bytes{0xC3, 0xB2, 0xA1, 0xF6, 0xE5, 0xD4}));
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 'c');
    // The last byte of the name field; the player id starts right after it.
    EXPECT_EQ(bytes[40], 0);
    EXPECT_EQ((Bytes(bytes.begin() + 41, bytes.end())), (Bytes{0x44, 0x33, 0x22, 0x11}));
    const StagingArea::PlayerSettings back = StagingArea::PlayerSettings::Read(bytes.data());
    EXPECT_EQ(back.baseColour, 0xFFA1B2C3u) << "alpha taken as 0xFF";
    // The original has a top colour byte of 0x00 and the copy 0xFF, so this holds only because
    // equality disregards alpha.
    EXPECT_TRUE(back == player);

    StagingArea::HostSettings host;
    host.slotTypes = {1, 1, 0, 2, 0, 0};
    // Values go into the first or last element of the arrays, so the offsets below pin where the
    // fields meet: the options end at byte 43, the two 16-byte hashes fill 44 to 75, the seed
    // takes 76 and 77 with its low byte first, and the player count ends the record at 78.
    host.options[31] = 9;
    host.levelHash[0] = 0xAB;
    host.rulesHash[15] = 0xCD;
    host.randomSeed = 0x7FFF;
    host.levelPlayers = 6;
    Bytes record;
    host.Write(record);
    ASSERT_EQ(record.size(), 79u);
    EXPECT_EQ(record[43], 9);
    EXPECT_EQ(record[44], 0xAB);
    EXPECT_EQ(record[75], 0xCD);
    EXPECT_EQ(record[76], 0xFF);
    EXPECT_EQ(record[77], 0x7F);
    EXPECT_EQ(record[78], 6);
    EXPECT_TRUE(StagingArea::HostSettings::Read(record.data()) == host);

    std::array<StagingArea::PlayerSettings, StagingArea::kSlots> slots;
    struct Case {
        const char* name;
        Bytes message;
        size_t length;
        uint8_t kind;
    };
    // Each length is a 2-byte header plus the body: a slot 2 + 45 = 47, the game record 2 + 79 =
    // 81, the start 2 + 79 + 6 * 45 = 351. Chat takes four bytes per character and a closing zero
    // character: "abc" is 2 + 4 * 4 = 18, and an empty line is still 6.
    const Case cases[] = {
        {"heartbeat", StagingArea::HeartbeatMessage(), 2, 0},
        {"slot", StagingArea::SlotMessage(player), 47, 1},
        {"game record", StagingArea::HostMessage(host), 81, 2},
        {"start", StagingArea::StartMessage(host, slots), 351, 3},
        {"chat abc", StagingArea::ChatMessage(L"abc"), 18, 4},
        {"empty chat", StagingArea::ChatMessage(L""), 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test on a wrong length, so the two header bytes are not read from a message
        // too short to hold them.
        ASSERT_EQ(c.message.size(), c.length);
        EXPECT_EQ(c.message[0], 0x5E);
        EXPECT_EQ(c.message[1], c.kind);
    }
    EXPECT_EQ(StagingArea::ChatMessage(L"abc"),
              (Bytes{0x5E, 0x04, 'a', 0, 0, 0, 'b', 0, 0, 0, 'c', 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LegacyStaging, TheHeartbeatGoesEveryTenthOfASecondAndARecordForEveryoneRestartsIt)
{
    struct Case {
        const char* name;
        std::vector<float> frames;
        size_t heartbeats;
        float left;
    };
    // An Update sends at most one heartbeat and takes a single tenth off the timer, however long
    // the frame was: 0.3 seconds sends one and leaves 0.2. Shorter frames add up: 0.05 + 0.04 +
    // 0.02 = 0.11 sends one and leaves 0.01.
    const Case cases[] = {
        {"a quarter second", {0.25f}, 1, 0.15f},
        {"two short frames", {0.05f, 0.04f}, 0, 0.09f},
        {"then past", {0.05f, 0.04f, 0.02f}, 1, 0.01f},
        {"three tenths in one", {0.3f}, 1, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room(2);
        room.Arrive(1);
        StagingArea& host = *room.members[0]->area;
        // Lets the host admit the arrivals first. The records this sends are then cleared, and
        // since no time passes the timer still stands at 0 when the timed frames begin.
        host.Update(0.0f);
        MeshSession& session = *room.members[0]->session;
        session.sent.clear();
        for (float seconds : c.frames)
            host.Update(seconds);
        size_t heartbeats = 0;
        for (const auto& sent : session.sent) {
            if (sent.bytes == StagingArea::HeartbeatMessage()) {
                ++heartbeats;
                // In the session's log, recipient 0 means everyone.
                EXPECT_EQ(sent.to, 0u);
                EXPECT_EQ(sent.mode, Net::SendMode::ReliableUnordered);
            }
        }
        EXPECT_EQ(heartbeats, c.heartbeats);
        EXPECT_NEAR(host.heartbeatTimer(), c.left, 1e-6f);
    }
    Room room(2);
    room.Arrive(1);
    StagingArea& host = *room.members[0]->area;
    host.Update(0.0f);
    // Half an interval: too short to send a heartbeat, but it leaves a non-zero timer on which a
    // restart can be seen.
    host.Update(0.05f);
    host.SendPlayerSettings(0, 20);
    EXPECT_NEAR(host.heartbeatTimer(), 0.05f, 1e-6f) << "to one player: the timer runs on";
    // SendPlayerSettings takes all ones as the id for everyone. Such a message itself shows the
    // peers that the host is alive, so the next heartbeat can wait a full interval.
    host.SendPlayerSettings(0, 0xFFFFFFFFu);
    EXPECT_EQ(host.heartbeatTimer(), 0.0f) << "to everyone: restarted";
}

TEST_F(LegacyStaging, TheHostAdmitsPlayersHandsThemEverySlotAndStartsEveryPeerAlike)
{
    Room room(3);
    // The screen is told "host" while the area is being constructed, before the first Update.
    EXPECT_EQ(room.members[0]->screen.calls, (std::vector<std::string>{"host"}));
    room.Update();
    // The host's own arrival gives it slot 0.
    EXPECT_EQ(room.members[0]->area->slot(0).playerId, 10u);
    EXPECT_EQ(room.members[0]->area->hostSettings().slotTypes[0], 1);
    room.Arrive(1);
    // Drops what the host sent for its own arrival, so that the positions checked below count from
    // the newcomer's admission.
    room.members[0]->session->sent.clear();
    room.Update();
    const auto& sent = room.members[0]->session->sent;
    // An assertion that ends the test, because the checks below index up to the seventh message.
    // No heartbeat is among them, as the pass adds no time.
    ASSERT_EQ(sent.size(), 7u) << "the game record to everyone, then six slots to the newcomer";
    EXPECT_EQ(sent[0].to, 0u);
    EXPECT_EQ(sent[0].bytes.size(), 81u);
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_EQ(sent[i].to, 20u);
        EXPECT_EQ(sent[i].bytes.size(), 47u);
        // Byte 2 is the first byte of the record after the header, and its low three bits are the
        // slot's index.
        EXPECT_EQ(sent[i].bytes[2] & 7, static_cast<int>(i - 1)) << "slot 0 first";
    }
    room.Update();
    StagingArea& joiner = *room.members[1]->area;
    EXPECT_EQ(joiner.slot(1).playerId, 20u);
    EXPECT_EQ(joiner.hostSettings().slotTypes[1], 1);
    EXPECT_EQ(joiner.hostSettings().levelPlayers, 4);
    EXPECT_EQ(joiner.refusals().Told(), 0u);
    room.Arrive(2);
    room.Update();
    room.Update();
    EXPECT_EQ(room.members[2]->area->slot(2).playerId, 30u);
    EXPECT_EQ(room.members[1]->area->slot(2).playerId, 0u) << "the newcomer's slot went to it alone";
    // The host sent the new slot's contents to its new player alone, so the other joiner learns
    // who sits there only when that player announces itself.
    room.Announce(2);
    room.Update();
    EXPECT_EQ(room.members[1]->area->slot(2).playerId, 30u);

    // The joiner changes its own slot; a chat reaches everyone with the sender's slot.
    StagingArea::PlayerSettings mine = joiner.slot(1);
    // The change is made on a copy. It takes effect, here and on the other peers, through
    // UpdatePlayerSettings.
    mine.race = 2;
    mine.ready = true;
    joiner.UpdatePlayerSettings(mine);
    room.members[2]->area->SendChatMessage(L"gl hf", 0);
    room.Update();
    EXPECT_EQ(room.members[0]->area->slot(1).race, 2u);
    EXPECT_TRUE(room.members[2]->area->slot(1).ready);
    // The sender is included: its own screen shows the line as well. The number in "chat 2" is the
    // sender's slot, not its id 30.
    for (auto& member : room.members) {
        ASSERT_FALSE(member->screen.chats.empty());
        EXPECT_EQ(member->screen.chats.back(), L"gl hf");
        EXPECT_EQ(member->screen.calls.back(), "chat 2");
    }

    // The start: invisible, closed, 351 bytes, a seed, and every session handed to its settings.
    room.members[0]->area->StartGame();
    MeshSession& hostSession = *room.members[0]->session;
    EXPECT_FALSE(hostSession.IsVisible());
    EXPECT_FALSE(hostSession.IsJoinable());
    EXPECT_EQ(hostSession.sent.back().bytes.size(), 351u);
    EXPECT_TRUE(room.members[0]->area->started());
    // Takes the host's session out of the settings. All peers share one GameSettings instance in
    // this test, so it has to be emptied before a joiner puts its own session there.
    EXPECT_EQ(GameSettings::Instance()->takeSession(), &hostSession);
    // Each joiner in a world of its own: it hands its session to the settings as it starts.
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Joiners are updated one at a time, not through Room's Update, so that each session can
        // be taken from the shared settings before the next joiner starts.
        room.members[i]->area->Update(0.0f);
        EXPECT_TRUE(room.members[i]->area->started());
        EXPECT_EQ(room.members[i]->screen.calls.back(), "start");
        // The seed is picked by the host and travels in the start message, so equal values show
        // that the peers begin from the same randomness.
        EXPECT_EQ(room.members[i]->area->hostSettings().randomSeed, room.members[0]->area->hostSettings().randomSeed);
        EXPECT_EQ(GameSettings::Instance()->takeSession(), room.members[i]->session);
    }
    // After a start the areas no longer own their sessions, so the test deletes them itself. The
    // areas go first, as they were built over those sessions.
    for (auto& member : room.members)
        member->area.reset();
    for (MeshSession* session : room.sessions)
        delete session;
}

TEST_F(LegacyStaging, WhatAJoinerMayNotSendIsRefusedNamedAndChangesNothing)
{
    // A row builds its message from the receiving joiner's own view, so it can take a valid record
    // and spoil a single thing in it.
    struct Case {
        const char* name;
        // From joiner 30 to joiner 20.
        std::function<Bytes(const StagingArea&)> bytes;
        const char* reason;
    };
    // The rows cover three rules: who may send a message, how long it must be, and how a chat
    // ends. A chat body has to be whole 4-byte characters with one zero, at the end: 7 bytes fail
    // as a cut character, and a zero before the 'a' fails although the last character is zero too.
    const Case cases[] = {
        {"a game record from a joiner",
         [](const StagingArea& at) {
             StagingArea::HostSettings host = at.hostSettings();
             // Emptied slot types make the forged record differ from the current one, so accepting
             // it would show in the comparison below.
             host.slotTypes = {};
             return StagingArea::HostMessage(host);
         },
         "the game's record not from the host"},
        {"a start from a joiner",
         [](const StagingArea& at) {
             std::array<StagingArea::PlayerSettings, StagingArea::kSlots> slots;
             return StagingArea::StartMessage(at.hostSettings(), slots);
         },
         "a start not from the host"},
        {"a record for the host's slot",
         [](const StagingArea& at) {
             // Slot 0 belongs to id 10, while the message arrives from 30.
             StagingArea::PlayerSettings player = at.slot(0);
             player.team = 5;
             return StagingArea::SlotMessage(player);
         },
         "a slot record for another player's slot"},
        {"its own slot claimed for another id",
         [](const StagingArea& at) {
             // The slot is the sender's own, but the id inside is the host's. Owning the slot is
             // not enough; the record must also keep the sender's id.
             StagingArea::PlayerSettings player = at.slot(2);
             player.playerId = 10;
             return StagingArea::SlotMessage(player);
         },
         "a slot record for another player's slot"},
        {"a slot record a byte short",
         [](const StagingArea& at) {
             Bytes bytes = StagingArea::SlotMessage(at.slot(2));
             bytes.pop_back();
             return bytes;
         },
         "a staging message of the wrong length"},
        {"a heartbeat with a tail", [](const StagingArea&) { return Bytes{0x5E, 0x00, 0x01}; },
         "a staging message of the wrong length"},
        {"a chat without its zero", [](const StagingArea&) { return Bytes{0x5E, 0x04, 'a', 0, 0, 0}; },
         "a chat line that does not end in a zero character"},
        {"a chat cut inside a character", [](const StagingArea&) { return Bytes{0x5E, 0x04, 'a', 0, 0, 0, 0, 0, 0}; },
         "a chat line that does not end in a zero character"},
        {"a chat with a zero inside", [](const StagingArea&) { return Bytes{0x5E, 0x04, 0, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0}; },
         "a chat line that does not end in a zero character"},
        {"a bare family byte", [](const StagingArea&) { return Bytes{0x5F}; }, "a staging message without its kind"},
    };
    // A new room for each row, so that refusals and state from one message cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room(3);
        room.Update();
        room.Arrive(1);
        room.Update();
        room.Update();
        room.Arrive(2);
        room.Update();
        room.Update();
        // Joiner 20 has to know that slot 2 belongs to 30 before the message arrives, because two
        // rows are built from its copy of that slot.
        room.Announce(2);
        room.Update();
        StagingArea& joiner = *room.members[1]->area;
        // Copies taken before the message, to compare with the area's state afterwards.
        const StagingArea::HostSettings host = joiner.hostSettings();
        std::array<StagingArea::PlayerSettings, StagingArea::kSlots> slots;
        for (uint32_t i = 0; i < StagingArea::kSlots; ++i)
            slots[i] = joiner.slot(i);
        room.members[1]->screen.calls.clear();
        // Puts the message straight into the receiver's session as coming from 30, bypassing the
        // sender's area, which would not produce it.
        room.members[1]->session->receive(30, c.bytes(joiner));
        joiner.Update(0.0f);
        EXPECT_TRUE(joiner.refusals().WasTold(30, c.reason)) << c.reason;
        EXPECT_TRUE(joiner.hostSettings() == host);
        for (uint32_t i = 0; i < StagingArea::kSlots; ++i)
            EXPECT_TRUE(joiner.slot(i) == slots[i]) << "slot " << i;
        EXPECT_FALSE(joiner.started());
        EXPECT_EQ(room.members[1]->screen.calls, std::vector<std::string>{});
        // The same from the host is taken.
        room.members[1]->session->receive(10, StagingArea::HostMessage(host));
        // The counterpart to the refusals: the same kind of message is accepted from id 10, so the
        // sender decides, and a refusal does not stop later messages from being handled.
        joiner.Update(0.0f);
        EXPECT_EQ(room.members[1]->screen.calls, (std::vector<std::string>{"settings"}));
    }
}

TEST_F(LegacyStaging, ALeaverFreesItsSlotARefusedNewcomerGetsNoneAndOnlyTheHostSetsTheGame)
{
    Room room(3);
    room.Update();
    room.Arrive(1);
    room.Update();
    room.Update();
    StagingArea& host = *room.members[0]->area;
    StagingScreen& screen = room.members[0]->screen;
    MeshSession& hostSession = *room.members[0]->session;
    ASSERT_EQ(host.slot(1).playerId, 20u);
    EXPECT_EQ(host.GetNumberPlayer(), 2u);
    // The local slot pings 0; a slot the session cannot measure, or none, 9999.
    EXPECT_EQ(host.GetPing(0), 0u);
    EXPECT_EQ(host.GetPing(1), 9999u);
    // Slots run from 0 to 5, so 6 is the first index outside them and must be answered without
    // reading past the array.
    EXPECT_EQ(host.GetPing(6), 9999u);

    // The joiner leaves: its slot is told gone and made empty again, under its own index.
    screen.calls.clear();
    hostSession.leave(20);
    host.Update(0.0f);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"destroy 1"}));
    // Compared with a fresh record for index 1: an emptied slot keeps its own index and loses the
    // player's id and choices.
    EXPECT_EQ(host.slot(1), StagingArea::PlayerSettings(1));

    // A newcomer the screen refuses gets no slot and no game record goes out for it.
    screen.admit = false;
    screen.calls.clear();
    hostSession.sent.clear();
    room.Arrive(2);
    host.Update(0.0f);
    // The screen is asked about the newcomer first, and its refusal ends the admission before a
    // slot is assigned.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"create"}));
    for (const MeshSession::Sent& sent : hostSession.sent)
        EXPECT_NE(sent.bytes.size(), 81u) << "a game record went out";
    EXPECT_EQ(host.slot(2).playerId, 0u);

    // Only the host sets the game; a slot record past the sixth is nobody's.
    StagingArea& joiner = *room.members[2]->area;
    MeshSession& joinerSession = *room.members[2]->session;
    // Clears the log so that any message the next two calls sent would be seen.
    joinerSession.sent.clear();
    StagingArea::HostSettings game = host.hostSettings();
    game.levelPlayers = 6;
    joiner.UpdateHostSettings(game);
    // A default record has an index beyond the six slots, so the call must neither send it nor
    // store it.
    joiner.UpdatePlayerSettings(StagingArea::PlayerSettings());
    EXPECT_TRUE(joinerSession.sent.empty());
    EXPECT_NE(joiner.hostSettings().levelPlayers, 6);
    hostSession.sent.clear();
    host.UpdateHostSettings(game);
    // One message to everyone carries the change; the slots are not sent again with it.
    ASSERT_EQ(hostSession.sent.size(), 1u);
    EXPECT_EQ(hostSession.sent[0].bytes, StagingArea::HostMessage(game));
    EXPECT_EQ(host.heartbeatTimer(), 0.0f);
    // Never started, each area still owns its session and deletes it.
    for (auto& member : room.members)
        member->area.reset();
}

TEST_F(LegacyStaging, MessagesOfLaterPhasesAreKeptForThemInTheirOrder)
{
    Room room(2);
    room.Arrive(1);
    room.Update();
    room.Update();
    StagingArea& joiner = *room.members[1]->area;
    MeshSession& session = *room.members[1]->session;
    // A peer already downloading asks for a file, another already plays; then the start comes.
    session.receive(10, {0x60, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    session.receive(10, {0x80, 0x10, 0x00, 0x00});
    room.members[0]->area->StartGame();
    // Takes the host's session out of the shared settings, so that they are free to receive the
    // joiner's when it starts.
    GameSettings::Instance()->takeSession();
    session.receive(10, {0x60, 0x00});
    // A single Update reads the queue in order: it sets aside the two messages of other families,
    // meets the start and stops there. The last message is left unread for whoever takes over the
    // session.
    joiner.Update(0.0f);
    ASSERT_TRUE(joiner.started());
    GameSettings::Instance()->takeSession();
    // Hands the kept messages over and empties the area's list, so a second call returns nothing
    // and no message is processed twice.
    const std::vector<Net::Message> kept = joiner.TakeLeftovers();
    ASSERT_EQ(kept.size(), 2u) << "the message after the start stays in the session";
    EXPECT_EQ(kept[0].data[0], 0x60);
    EXPECT_EQ(kept[1].data[0], 0x80);
    EXPECT_TRUE(joiner.TakeLeftovers().empty());
    Net::Message after;
    // Reads from the session directly, standing in for the next phase, and finds the message that
    // arrived after the start as the first one left.
    ASSERT_TRUE(session.GetMessageA(after));
    EXPECT_EQ(after.data, (Bytes{0x60, 0x00}));
    // Both areas have started and given up their sessions, so deleting those falls to the test,
    // once the areas are gone.
    room.members[0]->area.reset();
    room.members[1]->area.reset();
    for (MeshSession* each : room.sessions)
        delete each;
}

}  // namespace legacy_staging
