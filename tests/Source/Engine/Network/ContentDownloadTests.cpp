// The content download in one process: the machine over a scripted session on a virtual clock,
// its peers played by the test from the message layouts (file requests, headers, chunks, progress,
// joined, ready, confirmations), so that what goes on the wire is checked against the layouts
// rather than against the machine's own encoder.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Badge.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/ScriptedSession.h"

namespace {

using FSM = ContentDownloadFSM;
// The failure tests search for 1000100 and the snapshot strings spell out all three ids in
// ascending order, so changing a value or the order here means changing those texts too.
constexpr uint64_t kHost = 1000100;
constexpr uint64_t kLocal = 2000200;
constexpr uint64_t kOther = 3000300;

// Least significant byte first, written over bytes that must already exist: 600 is 0x258 and
// becomes 58 02 00 00. The buffer is not grown, so at + 4 must lie within it.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at)
{
    // The top byte is widened to unsigned before the shift; as a promoted int, a value of 0x80 or
    // more would be shifted into the sign bit. The ids sent as -1 have 0xFF there.
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

// All other bytes are zero, which the builders below rely on for padding and for fields they leave
// unset. The size must be at least 2; 32-bit fields start at offset 4, so bytes 2 and 3 stay zero.
std::vector<uint8_t> Message(uint8_t subtype, size_t size, uint8_t family = 0x5E)
{
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = family;
    bytes[1] = subtype;
    return bytes;
}
// The file id is signed: -1 asks for the level and goes out as 0xFFFFFFFF, while a badge is asked
// for by its owner's slot index.
std::vector<uint8_t> Request(int32_t fileId, uint32_t kind)
{
    auto bytes = Message(1, 12);
    Put32(bytes, 4, static_cast<uint32_t>(fileId));
    Put32(bytes, 8, kind);
    return bytes;
}
// The size is that of the compressed stream, not of the text. The name has 64 bytes from offset
// 12, so the digest flag sits at 76 and the 16 digest bytes follow at 77. A null digest leaves the
// flag zero, and a name shorter than 64 ends in a zero byte.
std::vector<uint8_t> Header(uint32_t size, int32_t fileId, const std::string& name, const MD5Hash* digest)
{
    auto bytes = Message(2, 184);
    Put32(bytes, 4, size);
    Put32(bytes, 8, static_cast<uint32_t>(fileId));
    std::memcpy(bytes.data() + 12, name.data(), std::min<size_t>(name.size(), 64));
    if (digest != nullptr) {
        bytes[76] = 1;
        digest->GetValue(bytes.data() + 77);
    }
    return bytes;
}
// Each message is 264 bytes, 8 of header and 256 of data, even when less is left; the rest stays
// zero. 600 bytes give parts of 256, 256 and 88, and the receiver can tell the 88 only from the
// size in the header message. Empty data gives no chunks.
std::vector<std::vector<uint8_t>> Chunks(int32_t fileId, const std::vector<uint8_t>& data)
{
    std::vector<std::vector<uint8_t>> chunks;
    for (size_t at = 0; at < data.size(); at += 256) {
        auto bytes = Message(3, 264);
        Put32(bytes, 4, static_cast<uint32_t>(fileId));
        std::memcpy(bytes.data() + 8, data.data() + at, std::min<size_t>(256, data.size() - at));
        chunks.push_back(bytes);
    }
    return chunks;
}
std::vector<uint8_t> Progress(uint32_t done, uint32_t total)
{
    auto bytes = Message(4, 12);
    Put32(bytes, 4, done);
    Put32(bytes, 8, total);
    return bytes;
}

// zlib's own one-call deflate at level 9: the oracle of the stream format.
std::vector<uint8_t> Deflate(const std::string& text)
{
    // compressBound is the worst case for this length, so the output buffer cannot be too small.
    // compress2 then replaces size with the length really written, and the vector is cut to it.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(Z_OK, compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9));
    out.resize(size);
    return out;
}
std::string Inflate(const std::vector<uint8_t>& data)
{
    // The room is fixed at 1 MiB, so a stream of a longer text fails the expectation instead of
    // growing the buffer.
    std::vector<uint8_t> out(1 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(Z_OK, uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size())));
    return std::string(out.begin(), out.begin() + static_cast<long>(size));
}

MD5Hash DigestOf(const std::string& text)
{
    // Finish closes the sum after the last Update; the digest handed back is complete and ready
    // for GetValue or a comparison.
    MD5Hash hash;
    hash.Update(text.data(), static_cast<unsigned>(text.size()));
    hash.Finish();
    return hash;
}

// A session that records what it is asked to send to one player, and whose send queue towards a
// player holds what was sent to it and not yet drained by the test.
class ContentSession : public TestNet::ScriptedSession<Net::Session> {
public:
    // The time is the virtual clock at the moment of sending, which the interval tests subtract
    // from one another. Broadcasts are recorded with 0 as the receiver.
    struct Sent {
        uint32_t time;
        uint64_t to;
        std::vector<uint8_t> data;
        Net::SendMode mode;
    };
    bool SendTo(uint64_t id, const void* data, uint32_t length, Net::PacketType, Net::SendMode mode, Net::SendPriority) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, because the caller's buffer need not outlive the call while the
        // tests read the records much later.
        sent.push_back({TestNet::ManualClock::Now(), id, std::vector<uint8_t>(bytes, bytes + length), mode});
        // Counted up here and never down: a test that wants an upload to go on has to lower the
        // count itself, which is how it plays a receiver draining its queue.
        ++queued[id];
        return true;
    }
    // Broadcasts are kept apart and leave the queue counts alone, so joined, ready and progress
    // messages take no place among the ten messages an upload may have queued.
    bool Broadcast(const void* data, uint32_t length, Net::PacketType, Net::SendMode mode, Net::SendPriority) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        broadcastsAt.push_back({TestNet::ManualClock::Now(), 0, std::vector<uint8_t>(bytes, bytes + length), mode});
        return true;
    }
    bool GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const override
    {
        // The lookup inserts a zero for a player nothing was sent to, which is why the map is
        // mutable in this const method.
        count = queued[id];
        bytes = count * 264;
        return true;
    }
    // Compares the subtype byte alone, so both family bytes match, and skips messages too short to
    // have one. The result is a copy that stays valid when more is sent.
    std::vector<Sent> OfKind(const std::vector<Sent>& list, uint8_t subtype) const
    {
        std::vector<Sent> out;
        for (const Sent& item : list)
            if (item.data.size() >= 2 && item.data[1] == subtype)
                out.push_back(item);
        return out;
    }

    std::vector<Sent> sent;
    std::vector<Sent> broadcastsAt;
    mutable std::map<uint64_t, uint32_t> queued;
};

class ContentDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of adding fixes the slots: the host gets 0 and this peer 1, so a player added
        // by a test gets 2. Badge file ids and the slot checks in the tests count on these
        // numbers.
        GameSettings* settings = GameSettings::Create(GameSettings::RF_MULTIPLAYER);
        for (uint64_t id : {kHost, kLocal}) {
            GamePlayerInfo info;
            info.slotType = GameSettings::PST_Human;
            info.race = 1;
            info.networkID = id;
            settings->addPlayer(info);
        }
        settings->setLocalPlayerIndex(1);
        BadgeDownload::Startup();
        FilePath::AddAlias("builtin", "builtin", 0, new BuiltinSource, false);
    }
    void TearDown() override
    {
        FilePath::RemoveAlias("builtin", "builtin");
        BadgeDownload::Shutdown();
        GameSettings::Shutdown();
    }
    // This peer (kLocal) with the host and any others.
    std::unique_ptr<ContentSession> MakeSession(std::initializer_list<uint64_t> others, uint64_t local = kLocal, uint64_t host = kHost)
    {
        auto session = std::make_unique<ContentSession>();
        // The defaults make this peer a client of kHost. Tests of the serving side pass kHost for
        // both roles and must also move the local player index to slot 0.
        session->SetRoles(local, host);
        session->SetPlayers({{local, L"me"}});
        for (uint64_t id : others)
            session->SetPlayers({{id, L"peer"}});
        return session;
    }
    void Deliver(uint64_t from, const std::vector<uint8_t>& bytes) { session->Queue(Net::Message::Data, from, bytes); }
    static void SetLevel(const std::string& text, const MD5Hash& digest)
    {
        // The level description keeps a pointer to this vector, so it must outlive the call and is
        // static. A second call replaces the contents under any description set earlier, so one
        // level at a time can be in use.
        static std::vector<char> bytes;
        bytes.assign(text.begin(), text.end());
        LevelDesc level;
        level.name = "duel";
        level.path = "data:levels/duel.level";
        level.hash = digest;
        level.cachedBytes = &bytes;
        GameSettings::Instance()->setLevel(level);
    }

    TestNet::ManualClock clock{5000};
    // Held by the fixture because each machine is a local of the test working on the raw pointer.
    // In tests that loop, the old machine has gone out of scope before the next session replaces
    // the one it used.
    std::unique_ptr<ContentSession> session;
};

// A scripted host: joins, answers the level request with a header and its chunks (or whatever
// `answer` makes of it), says ready, confirms this peer's ready.
struct ScriptedHost {
    ContentSession* session;
    uint64_t id = kHost;
    // Called once for each file request sent to this host; left empty, requests go unanswered. It
    // gets a reference into the session's sent list, so it must queue its messages and not call
    // SendTo, which could move the list's elements.
    std::function<void(ContentSession&, const ContentSession::Sent&)> answer;
    // The two cursors remember how far the recorded traffic has been read, so a message is reacted
    // to in one pass and not again in the next.
    size_t seenSent = 0;
    size_t seenBroadcasts = 0;
    // When false, the host still says ready itself but withholds the confirmation, which keeps the
    // machine repeating its own ready.
    bool confirms = true;
    bool silent = false;
    uint32_t step = 1;

    void operator()()
    {
        // Time moves on before the check for silence; a silent host that stopped the clock as well
        // would never let the machine's time limits run out.
        TestNet::ManualClock::Advance(step);
        if (silent)
            return;
        for (; seenBroadcasts < session->broadcastsAt.size(); ++seenBroadcasts) {
            const auto& item = session->broadcastsAt[seenBroadcasts];
            // The position limits the answer to a joined among the first two broadcasts, so this
            // host joins at most twice however often the machine repeats its own.
            if (item.data[1] == 5 && seenBroadcasts < 2)
                session->Queue(Net::Message::Data, id, Message(5, 2));
            if (item.data[1] == 6) {
                session->Queue(Net::Message::Data, id, Message(6, 2));
                if (confirms)
                    session->Queue(Net::Message::Data, id, Message(7, 2));
            }
        }
        for (; seenSent < session->sent.size(); ++seenSent) {
            const auto& item = session->sent[seenSent];
            // The sent list also holds confirmations and requests to other players, so both the
            // receiver and the request subtype are checked before answering.
            if (item.to == id && item.data[1] == 1 && answer)
                answer(*session, item);
        }
    }
};

// A level text that hardly compresses: `length` characters of a fixed pseudo-random comment.
std::string NoisyLevel(int length)
{
    std::string text = "maxPlayers = 2\n--";
    uint32_t x = 12345;
    for (int i = 0; i < length; ++i) {
        // The seed is fixed, so the text is the same in each run. The first step gives x =
        // 3554416254; shifted by 16 that is 54236, modulo 90 it is 56, and '!' + 56 is 'Y'. The
        // characters run from '!' to 'z' with no line break among them, and the first is not a
        // bracket, so the noise stays one Lua line comment.
        x = x * 1103515245u + 12345u;
        text.push_back(static_cast<char>('!' + (x >> 16) % 90));
    }
    return text + "\n";
}

// A valid level script for two players whose long run of equal characters shrinks to less than 256
// bytes, so it travels as a single chunk. Tests that need several chunks use NoisyLevel.
const std::string kLevelText = "maxPlayers = 2\nlevelDesc = \"Duel\"\n-- " + std::string(3000, 'x') + "\n";

TEST_F(ContentDownloadTest, AClientFetchesTheLevelFromTheHostAndPlaysIt)
{
    session = MakeSession({kHost});
    const MD5Hash digest = DigestOf(kLevelText);
    // The digest is known before the level is, as in a match whose settings arrived first; the
    // header that comes later has to carry the same one.
    GameSettings::Instance()->setLevelDigest(digest);
    FSM fsm(session.get());
    ScriptedHost host{session.get()};
    host.answer = [&](ContentSession& s, const ContentSession::Sent& request) {
        ASSERT_EQ(12u, request.data.size());
        EXPECT_EQ(0xFFFFFFFFu, Get32(request.data, 4));  // the level's file id, -1
        EXPECT_EQ(0u, Get32(request.data, 8));           // kind: level
        EXPECT_EQ(Net::SendMode::Reliable, request.mode);
        const auto data = Deflate(kLevelText);
        s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", &digest));
        for (const auto& chunk : Chunks(-1, data))
            s.Queue(Net::Message::Data, kHost, chunk);
    };
    // std::ref makes the machine call this very object. Assigning host itself would copy it, and
    // the cursors and flags the test sees would no longer be the ones in use.
    fsm.onPass = std::ref(host);
    ASSERT_TRUE(fsm.Run()) << fsm.failure();
    const LevelDesc* level = GameSettings::Instance()->getLevelDesc(false);
    ASSERT_NE(nullptr, level);
    ASSERT_NE(nullptr, level->cachedBytes);
    EXPECT_EQ(kLevelText, std::string(level->cachedBytes->begin(), level->cachedBytes->end()));
    // The header has no field for the player count, so a 2 here shows that the received script was
    // really run.
    EXPECT_EQ(2, level->maxPlayers);
    EXPECT_EQ(0, MD5Compare(digest, level->hash));
    // One request, to the host only; the host's badge is built in, so no badge request.
    EXPECT_EQ(1u, session->OfKind(session->sent, 1).size());
}

TEST_F(ContentDownloadTest, TheHostServesTheLevelInChunksOfAtMost256BytesAndTenQueued)
{
    session = MakeSession({kLocal}, kHost, kHost);
    // The roles are turned round: this peer is the host in slot 0, and the test plays the client
    // that asks for the level and drains the queue.
    GameSettings::Instance()->setLocalPlayerIndex(0);
    // Text that does not compress much: about 30 chunks.
    const std::string text = NoisyLevel(7000);
    const MD5Hash digest = DigestOf(text);
    SetLevel(text, digest);
    FSM fsm(session.get());
    // The header goes out from within OnMessage. The chunks wait for Update, which the test calls
    // by hand instead of running the machine, so each pass can be measured on its own.
    fsm.OnMessage(kLocal, Request(-1, 0).data(), 12);
    ASSERT_EQ(1u, session->sent.size());
    const auto header = session->sent[0].data;
    ASSERT_EQ(184u, header.size());
    EXPECT_EQ(0x5E, header[0]);
    EXPECT_EQ(2, header[1]);
    const uint32_t size = Get32(header, 4);
    EXPECT_EQ(0xFFFFFFFFu, Get32(header, 8));
    EXPECT_STREQ("duel", reinterpret_cast<const char*>(header.data() + 12));
    EXPECT_EQ(1, header[76]);
    unsigned char expected[16];
    digest.GetValue(expected);
    EXPECT_EQ(0, std::memcmp(expected, header.data() + 77, 16));
    ASSERT_EQ(1u, fsm.uploads().size());

    // The receiver's queue: the header is in it, so the first pass sends nine chunks.
    std::vector<uint8_t> received;
    // Starts behind the header, which is the first message sent and is not a chunk.
    size_t seen = 1;
    auto take = [&] {
        for (; seen < session->sent.size(); ++seen) {
            const auto& chunk = session->sent[seen].data;
            ASSERT_EQ(264u, chunk.size());
            EXPECT_EQ(3, chunk[1]);
            EXPECT_EQ(0xFFFFFFFFu, Get32(chunk, 4));
            // The last chunk is as long as the others but filled up with padding, so no more is
            // taken than the header's size still leaves open.
            const size_t part = std::min<size_t>(256, size - received.size());
            received.insert(received.end(), chunk.begin() + 8, chunk.begin() + 8 + static_cast<long>(part));
        }
    };
    FSM::FileUpload& upload = *fsm.uploads().front();
    EXPECT_FALSE(upload.Update(session.get()));
    EXPECT_EQ(10u, session->sent.size());
    EXPECT_EQ(10u, session->queued[kLocal]);
    take();
    // Nothing more while ten are queued; three drained, three more go.
    EXPECT_FALSE(upload.Update(session.get()));
    EXPECT_EQ(10u, session->sent.size());
    // Three drained leave seven queued and room for three more chunks: 1 header + 9 + 3 = 13
    // messages in all.
    session->queued[kLocal] -= 3;
    EXPECT_FALSE(upload.Update(session.get()));
    EXPECT_EQ(13u, session->sent.size());
    take();
    // Update returns true once the last chunk is handed over. The queue is emptied after each pass
    // that is not yet the last, and the limit of 100 passes turns an upload that never ends into a
    // failed check instead of a hang.
    for (int i = 0; i < 100 && !upload.Update(session.get()); ++i)
        session->queued[kLocal] = 0;
    take();
    // One message is the header, the rest must be the size divided by 256 and rounded up; 600
    // bytes would give 855 / 256 = 3.
    EXPECT_EQ((size + 255) / 256, session->sent.size() - 1);
    EXPECT_EQ(text, Inflate(received));
}

TEST_F(ContentDownloadTest, SixHundredBytesTravelAsThreeChunksOf256256And88)
{
    session = MakeSession({kHost});
    std::vector<uint8_t> data(600);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> copy = data;
    // The upload gets its own vector, so data stays whole for the comparisons below whatever the
    // upload does with its buffer.
    FSM::FileUpload upload(kHost, 4, FSM::kBadge, copy);
    // Nothing is queued for this player yet, so all three chunks fit under the limit of ten and a
    // single Update finishes the upload.
    EXPECT_TRUE(upload.Update(session.get()));
    ASSERT_EQ(3u, session->sent.size());
    const size_t parts[3] = {256, 256, 88};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& chunk = session->sent[i].data;
        ASSERT_EQ(264u, chunk.size());
        EXPECT_EQ(4u, Get32(chunk, 4));
        EXPECT_EQ(0, std::memcmp(chunk.data() + 8, data.data() + at, parts[i])) << "chunk " << i;
        at += parts[i];
    }
    // The receiving end counts three chunks and is complete after the third.
    auto header = Header(600, 4, "b.tga", nullptr);
    FSM::FileDownload download(kHost, header.data(), FSM::kBadge);
    EXPECT_EQ(3u, download.Chunks());
    // The download is given the whole message with its 8 header bytes, just as the upload sent it,
    // and reports completion by returning true.
    EXPECT_FALSE(download.Update(session->sent[0].data.data()));
    EXPECT_FALSE(download.Update(session->sent[1].data.data()));
    EXPECT_TRUE(download.Update(session->sent[2].data.data()));
    // Vector equality includes the length: 600 bytes and not 768, so the padding of the third
    // chunk was cut off.
    EXPECT_EQ(data, download.m_data);
}

TEST_F(ContentDownloadTest, ALoneHostEndsAfterItsFirstReadyAndAHostWithoutALevelFails)
{
    for (bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel ? "with a level" : "without a level");
        // Replaces the settings made in SetUp, which hold two players, by ones where the host is
        // alone in slot 0. It is done for each round, so the second starts without the first one's
        // level.
        GameSettings::Create(GameSettings::RF_MULTIPLAYER);
        GamePlayerInfo info;
        info.slotType = GameSettings::PST_Human;
        info.race = 1;
        info.networkID = kHost;
        GameSettings::Instance()->addPlayer(info);
        GameSettings::Instance()->setLocalPlayerIndex(0);
        if (withLevel)
            SetLevel(kLevelText, DigestOf(kLevelText));
        session = MakeSession({}, kHost, kHost);
        FSM fsm(session.get());
        int passes = 0;
        fsm.onPass = [&] {
            ++passes;
            TestNet::ManualClock::Advance(1);
        };
        // Both rounds send their single ready and end before onPass is called even once, since
        // there is nobody to wait for; the result is what tells them apart.
        EXPECT_EQ(withLevel, fsm.Run());
        EXPECT_TRUE(session->sent.empty());
        EXPECT_EQ(1u, session->OfKind(session->broadcastsAt, 6).size());
        EXPECT_EQ(0, passes);
    }
}

TEST_F(ContentDownloadTest, ReadyGoesOutEvery1001MsUntilConfirmedAndProgressAtMostEvery101Ms)
{
    session = MakeSession({kHost});
    const MD5Hash digest = DigestOf(kLevelText);
    FSM fsm(session.get());
    ScriptedHost host{session.get()};
    // The host withholds its confirmation, so the machine has to repeat its ready; the test sends
    // the missing confirmation itself after the fourth.
    host.confirms = false;
    // 143 steps of 7 ms are exactly 1001 ms, so a ready sent one step too early shows up as a gap
    // of 994. The first gap that progress may have is 15 steps, or 105 ms.
    host.step = 7;
    // Chunks arrive one a pass, so progress changes all the time.
    std::vector<std::vector<uint8_t>> chunks;
    host.answer = [&](ContentSession& s, const ContentSession::Sent&) {
        const auto data = Deflate(NoisyLevel(20000));
        s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", &digest));
        chunks = Chunks(-1, data);
    };
    size_t next = 0;
    uint32_t confirmAt = 0;
    fsm.onPass = [&] {
        // The host runs first, because its answer to the level request is what fills chunks; one
        // of them is then queued in each pass.
        host();
        if (next < chunks.size())
            session->Queue(Net::Message::Data, kHost, chunks[next++]);
        const auto readies = session->OfKind(session->broadcastsAt, 6);
        // confirmAt doubles as the flag that the confirmation went out, zero meaning not yet. It
        // ends the run, which is why exactly four readies are expected below.
        if (readies.size() == 4 && confirmAt == 0) {
            confirmAt = TestNet::ManualClock::Now();
            session->Queue(Net::Message::Data, kHost, Message(7, 2));
        }
    };
    ASSERT_TRUE(fsm.Run()) << fsm.failure();
    const auto readies = session->OfKind(session->broadcastsAt, 6);
    ASSERT_EQ(4u, readies.size());
    for (size_t i = 1; i < readies.size(); ++i)
        EXPECT_GE(readies[i].time - readies[i - 1].time, 1001u);
    for (const auto& ready : readies)
        EXPECT_EQ(Net::SendMode::Unreliable, ready.mode);
    const auto progress = session->OfKind(session->broadcastsAt, 4);
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].time - progress[i - 1].time, 101u);
    // Chunks received out of the chunks expected (the level's and the initial 1), never going back.
    const uint32_t expected = static_cast<uint32_t>(chunks.size()) + 1;
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(Net::SendMode::Unreliable, progress[i].mode);
        EXPECT_LE(Get32(progress[i].data, 4), Get32(progress[i].data, 8));
        // The total and the rising count are checked up to the first ready; after it, the check
        // that done does not exceed the total is the one that remains.
        if (progress[i].time < readies.front().time) {
            EXPECT_EQ(expected, Get32(progress[i].data, 8)) << i;
        }
        if (i > 0 && progress[i].time < readies.front().time) {
            EXPECT_GE(Get32(progress[i].data, 4), Get32(progress[i - 1].data, 4));
        }
    }
}

TEST_F(ContentDownloadTest, MessagesBeforeTheirEndUnknownKindsAndStrangersChangeNothing)
{
    session = MakeSession({kHost, kOther});
    FSM fsm(session.get());
    // Puts all the state that messages may change into one string: for each player its id, state,
    // pending count, chunks done and total, and a c once our ready is confirmed, then the numbers
    // of downloads and uploads. Comparing two strings thus shows any side effect.
    auto snapshot = [&fsm] {
        std::string state;
        for (const auto& [id, player] : fsm.players())
            state += std::to_string(id) + ":" + std::to_string(player.state) + "," + std::to_string(player.pending) + "," +
                     std::to_string(player.chunksDone) + "/" + std::to_string(player.chunksTotal) + (player.readyConfirmed ? "c" : "") + ";";
        return state + std::to_string(fsm.downloads().size()) + "/" + std::to_string(fsm.uploads().size());
    };
    // With a level set, a complete request would be answered, so the silence on its shortened
    // forms is due to their length.
    SetLevel(kLevelText, DigestOf(kLevelText));
    const MD5Hash digest = DigestOf(kLevelText);
    const std::vector<std::vector<uint8_t>> messages = {Request(-1, 0), Header(300, -1, "duel", &digest), Chunks(-1, std::vector<uint8_t>(300, 1))[0],
                                                        Progress(3, 9), Message(5, 2), Message(6, 2), Message(7, 2)};
    for (const auto& full : messages) {
        SCOPED_TRACE("subtype " + std::to_string(full[1]));
        const std::string before = snapshot();
        const size_t sentBefore = session->sent.size();
        // Runs from no bytes up to one less than the full length; the complete message is
        // deliberately not delivered, as it would change the state.
        for (size_t length = 0; length < full.size(); ++length) {
            fsm.OnMessage(kHost, full.data(), static_cast<uint32_t>(length));
            EXPECT_EQ(before, snapshot()) << "prefix of " << length;
            EXPECT_EQ(sentBefore, session->sent.size());
        }
    }
    // Family bytes other than 0x5E/0x5F, subtypes 0 and 8 up.
    for (const uint8_t family : {0x5C, 0x5D, 0x60, 0x00, 0xDE})
        fsm.OnMessage(kHost, Message(5, 2, family).data(), 2);
    for (int subtype = 8; subtype < 256; ++subtype) {
        auto bytes = Message(static_cast<uint8_t>(subtype), 300);
        fsm.OnMessage(kHost, bytes.data(), 300);
    }
    // A peer's game start (subtype 0) is kept for the game's start wait, once, and only from a player.
    fsm.OnMessage(kHost, Message(0, 2).data(), 2);
    fsm.OnMessage(kHost, Message(0, 2, 0x5F).data(), 2);
    fsm.OnMessage(999, Message(0, 2).data(), 2);
    // The host sent its start twice, once under each family byte, and is listed once; the unknown
    // sender 999 is left out.
    EXPECT_EQ(std::vector<uint64_t>{kHost}, GameSettings::Instance()->getStartedPeers());
    // A sender the session does not list.
    fsm.OnMessage(999, Message(5, 2).data(), 2);
    fsm.OnMessage(999, Request(-1, 0).data(), 12);
    EXPECT_EQ("1000100:0,0,0/1;2000200:0,0,0/1;3000300:0,0,0/1;0/0", snapshot());
    EXPECT_TRUE(session->sent.empty());
    // 0x5F is the same family.
    fsm.OnMessage(kHost, Message(5, 2, 0x5F).data(), 2);
    fsm.OnMessage(kOther, Message(5, 2, 0x5E).data(), 2);
    // Four chunks done out of none: the snapshot below shows 1/1, so a total of zero is raised to
    // 1 and the count done is cut down to the total.
    fsm.OnMessage(kOther, Progress(4, 0).data(), 12);
    EXPECT_EQ("1000100:1,0,0/1;2000200:0,0,0/1;3000300:1,0,1/1;0/0", snapshot());
    // A ready moves the player to state 2 and also counts its chunks as complete, from 0/1 to 1/1.
    // The confirmation from the other peer sets its c and leaves its state at 1.
    fsm.OnMessage(kHost, Message(6, 2, 0x5F).data(), 2);
    fsm.OnMessage(kOther, Message(7, 2).data(), 2);
    EXPECT_EQ("1000100:2,0,1/1;2000200:0,0,0/1;3000300:1,0,1/1c;0/0", snapshot());
    // The ready was confirmed to its sender.
    ASSERT_EQ(1u, session->sent.size());
    EXPECT_EQ(kHost, session->sent[0].to);
    EXPECT_EQ(7, session->sent[0].data[1]);
}

// Headers and chunks a hostile or confused peer may send, against one level request to the host.
TEST_F(ContentDownloadTest, HeadersAreTakenOnlyAsAnswersAndChunksOnlyFromTheirSender)
{
    session = MakeSession({kHost, kOther});
    // Gives the third player a slot as well, so that its messages are not ignored merely because
    // the match does not know it.
    GamePlayerInfo other;
    other.slotType = GameSettings::PST_Human;
    other.race = 1;
    other.networkID = kOther;
    GameSettings::Instance()->addPlayer(other);
    const MD5Hash digest = DigestOf(kLevelText);
    const auto data = Deflate(kLevelText);
    const auto size = static_cast<uint32_t>(data.size());
    FSM fsm(session.get());
    ScriptedHost host{session.get()};
    bool served = false;
    host.answer = [&](ContentSession& s, const ContentSession::Sent&) {
        // Unasked: a header from another peer for the same file id, and its chunks of another text.
        const auto fake = Deflate("maxPlayers = 8\n-- not the host's\n");
        // The header carries the match's own digest, so the digest cannot be what gets it refused;
        // what is wrong with it is its sender. The names fake, again and duel show at the end
        // which header was taken.
        s.Queue(Net::Message::Data, kOther, Header(static_cast<uint32_t>(fake.size()), -1, "fake", &digest));
        for (const auto& chunk : Chunks(-1, fake))
            s.Queue(Net::Message::Data, kOther, chunk);
        s.Queue(Net::Message::Data, kHost, Header(size, -1, "duel", &digest));
        // A second header for the same file: no second download.
        s.Queue(Net::Message::Data, kHost, Header(size, -1, "again", &digest));
        const auto chunks = Chunks(-1, data);
        // Another peer's chunk for the file id between the host's.
        s.Queue(Net::Message::Data, kHost, chunks[0]);
        s.Queue(Net::Message::Data, kOther, Chunks(-1, std::vector<uint8_t>(256, 0xAB))[0]);
        for (size_t i = 1; i < chunks.size(); ++i)
            s.Queue(Net::Message::Data, kHost, chunks[i]);
        // Set once all messages are queued, so the check for a single download starts when the
        // competing headers are under way.
        served = true;
    };
    fsm.onPass = [&] {
        host();
        // The other peer joins, says ready and confirms like the host.
        session->Queue(Net::Message::Data, kOther, Message(5, 2));
        if (!session->OfKind(session->broadcastsAt, 6).empty()) {
            session->Queue(Net::Message::Data, kOther, Message(6, 2));
            session->Queue(Net::Message::Data, kOther, Message(7, 2));
        }
        if (served) {
            EXPECT_LE(fsm.downloads().size(), 1u);
        }
    };
    ASSERT_TRUE(fsm.Run()) << fsm.failure();
    const LevelDesc* level = GameSettings::Instance()->getLevelDesc(false);
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(kLevelText, std::string(level->cachedBytes->begin(), level->cachedBytes->end()));
    EXPECT_EQ("duel", level->name);
}

// What makes the run fail, naming the peer that caused it.
struct HostileCase {
    const char* name;
    // Plays the answer to a file request; the digest it receives is the one set as the match's
    // level, for the cases that must get past that check.
    std::function<void(ContentSession&, const MD5Hash&)> answer;
    // A part of the expected failure text, searched for and not compared as a whole. The peer's id
    // is looked for separately.
    const char* failure;
    // The host goes on talking (joined, ready, confirmations) after its answer.
    bool talks = false;
};

TEST_F(ContentDownloadTest, AHostileHostMakesTheRunFailNamingIt)
{
    // The digest is that of kLevelText and stands in the settings for each case; otherDigest
    // belongs to a text that is never sent.
    const MD5Hash digest = DigestOf(kLevelText);
    const MD5Hash otherDigest = DigestOf("another level");
    const std::vector<HostileCase> cases = {
        {"declares more than the level limit",
         [](ContentSession& s, const MD5Hash& d) { s.Queue(Net::Message::Data, kHost, Header(FSM::kLevelLimit + 1, -1, "duel", &d)); },
         "announced a level of 4194305 bytes"},
        {"inflates beyond the limit",
         [](ContentSession& s, const MD5Hash& d) {
             // Equal characters compress so strongly that the announced size passes the level
             // limit; the excess shows only while inflating, one byte past the allowed length.
             const auto bomb = Deflate(std::string(FSM::kLevelInflatedLimit + 1, ' '));
             s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(bomb.size()), -1, "duel", &d));
             for (const auto& chunk : Chunks(-1, bomb))
                 s.Queue(Net::Message::Data, kHost, chunk);
         },
         "does not inflate"},
        {"sends a damaged stream",
         [](ContentSession& s, const MD5Hash& d) {
             auto data = Deflate(kLevelText);
             // A zlib stream ends in four checksum bytes. One bit of the third is flipped while
             // the compressed data stays whole, so the text inflates fully and only the checksum
             // comparison can notice.
             data[data.size() - 2] ^= 0x40;  // the Adler-32 checksum
             s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", &d));
             for (const auto& chunk : Chunks(-1, data))
                 s.Queue(Net::Message::Data, kHost, chunk);
         },
         "does not inflate"},
        {"sends another level than the match's",
         [&otherDigest](ContentSession& s, const MD5Hash&) {
             // The bytes are those of the right level and only the header's digest differs, so it
             // is the digest in the header that decides here.
             const auto data = Deflate(kLevelText);
             s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", &otherDigest));
             for (const auto& chunk : Chunks(-1, data))
                 s.Queue(Net::Message::Data, kHost, chunk);
         },
         "not the match's level"},
        {"sends a level without a digest",
         [](ContentSession& s, const MD5Hash&) {
             const auto data = Deflate(kLevelText);
             s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", nullptr));
             for (const auto& chunk : Chunks(-1, data))
                 s.Queue(Net::Message::Data, kHost, chunk);
         },
         "without a digest"},
        {"never answers", [](ContentSession&, const MD5Hash&) {}, "for 5000 ms"},
        {"talks but never sends the level", [](ContentSession&, const MD5Hash&) {}, "left a file request unanswered", true},
        {"stops sending halfway",
         [](ContentSession& s, const MD5Hash& d) {
             // The noise takes several chunks, of which one is sent, so the download stays open
             // until the time limit.
             const auto data = Deflate(NoisyLevel(2000));
             s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "duel", &d));
             s.Queue(Net::Message::Data, kHost, Chunks(-1, data)[0]);
         },
         "sent no more of a file", true},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::Instance()->reset();
        GameSettings::Instance()->setLevelDigest(digest);
        session = MakeSession({kHost});
        FSM fsm(session.get());
        // The number reappears in the text expected of the case that never answers, so the two
        // must be changed together.
        fsm.silenceLimit = 5000;
        ScriptedHost host{session.get()};
        host.step = 10;
        bool answered = false;
        host.answer = [&](ContentSession& s, const ContentSession::Sent&) {
            c.answer(s, digest);
            answered = true;
        };
        fsm.onPass = [&] {
            host();
            // Set after the host has run, so it still joins and gives its answer; from the next
            // pass on it merely moves the clock. Hosts that talk say ready in one of each 100
            // passes, since steps of 10 ms hit the first 10 ms of a second once. That keeps them
            // from counting as silent, and the failure comes from the unfinished transfer.
            host.silent = answered && !c.talks;
            // A talking host says ready now and then, as a peer with nothing to fetch does.
            if (c.talks && TestNet::ManualClock::Now() % 1000 < host.step)
                session->Queue(Net::Message::Data, kHost, Message(6, 2));
        };
        EXPECT_FALSE(fsm.Run());
        EXPECT_NE(std::string::npos, fsm.failure().find(c.failure)) << fsm.failure();
        EXPECT_NE(std::string::npos, fsm.failure().find("1000100")) << fsm.failure();
        EXPECT_EQ(nullptr, GameSettings::Instance()->getLevelDesc(false));
    }
}

// A received level is a peer's code: a script that is precompiled, never ends or eats memory is
// stopped and the run fails naming the peer (each level with its own digest: the catalogue keeps
// what it was given).
TEST_F(ContentDownloadTest, AReceivedLevelThatDoesNotLoadWithinItsBoundsFailsTheRun)
{
    const std::vector<std::pair<const char*, std::string>> levels = {
        {"precompiled", std::string("\033Lua\x40\x01\x04\x04\x04\x20\x06\x09\x08maxPlayers = 2", 28)},
        {"never ends", "maxPlayers = 2\nwhile 1 do end\n"},
        {"never ends, on several lines", "maxPlayers = 2\nlocal n = 0\nwhile 1 do\n  n = n + 1\nend\n"},
        {"eats memory", "maxPlayers = 2\nlocal s = 'x'\nwhile 1 do s = s .. s end\n"},
        {"eats memory in a table", "maxPlayers = 2\nlocal t = {}\nlocal i = 0\nwhile 1 do i = i + 1 t[i] = {i, i, i} end\n"},
        {"is broken", "maxPlayers = = 2\n"},
        {"has no player count", "levelDesc = 'none'\n"},
    };
    for (const auto& [what, text] : levels) {
        SCOPED_TRACE(what);
        GameSettings::Instance()->reset();
        session = MakeSession({kHost});
        // No match digest is put into the settings here, so the header is accepted with the text's
        // own digest and the failure comes from loading the script.
        const MD5Hash digest = DigestOf(text);
        FSM fsm(session.get());
        ScriptedHost host{session.get()};
        host.answer = [&](ContentSession& s, const ContentSession::Sent&) {
            const auto data = Deflate(text);
            s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), -1, "bad", &digest));
            for (const auto& chunk : Chunks(-1, data))
                s.Queue(Net::Message::Data, kHost, chunk);
        };
        // The virtual clock moves only in the host's pass and stands still while a script runs, so
        // a script that never ends must be stopped by a bound that does not depend on this clock.
        fsm.onPass = std::ref(host);
        EXPECT_FALSE(fsm.Run());
        EXPECT_NE(std::string::npos, fsm.failure().find("player 1000100 sent a level whose script does not load")) << fsm.failure();
        EXPECT_EQ(nullptr, GameSettings::Instance()->getLevelDesc(false));
    }
}

TEST_F(ContentDownloadTest, APlayerWhoDoesNotJoinInTimeFailsTheRun)
{
    session = MakeSession({kHost});
    FSM fsm(session.get());
    uint32_t start = TestNet::ManualClock::Now();
    // Moves the clock and nothing else: the host is listed in the session but never says joined.
    fsm.onPass = [] { TestNet::ManualClock::Advance(50); };
    EXPECT_FALSE(fsm.Run());
    // Not a platform session: 40 seconds; joined went out at once and then every 500 ms or so.
    EXPECT_GE(TestNet::ManualClock::Now() - start, 40000u);
    // With passes of 50 ms this allows the run to end at most one pass after the limit.
    EXPECT_LT(TestNet::ManualClock::Now() - start, 40100u);
    const auto joined = session->OfKind(session->broadcastsAt, 5);
    EXPECT_EQ(start, joined.front().time);
    // Exactly 500 ms apart gives 80 repeats and the first, 81 in all; one pass late each time, 550
    // ms apart, gives 73. The bounds leave room for both.
    EXPECT_GE(joined.size(), 70u);
    EXPECT_LE(joined.size(), 81u);
}

TEST_F(ContentDownloadTest, ADroppedPeersTransfersAreCancelledAndItsSlotReset)
{
    session = MakeSession({kHost, kOther});
    GamePlayerInfo other;
    other.slotType = GameSettings::PST_Human;
    other.race = 1;
    other.networkID = kOther;
    other.badgeLocation = 1;
    other.SetBadge(other.badgeLocation, "theirs.tga");
    GameSettings::Instance()->addPlayer(other);
    SetLevel(kLevelText, DigestOf(kLevelText));
    FSM fsm(session.get());
    // It asks for our badge (built in, so we have it), and we have asked for its badge.
    fsm.OnMessage(kOther, Request(1, 1).data(), 12);
    ASSERT_EQ(1u, fsm.uploads().size());
    EXPECT_EQ(kOther, fsm.uploads().front()->m_receiver);
    // A header for a badge this peer never asked for is refused.
    fsm.OnMessage(kOther, Header(1200, 2, "theirs.tga", nullptr).data(), 184);
    EXPECT_TRUE(fsm.downloads().empty());
    // Looked up before the drop, so that the -1 and the open slot below are known to be its
    // effect.
    EXPECT_EQ(1, GameSettings::Instance()->GetIndexFromNetworkID(kLocal));
    EXPECT_EQ(2, GameSettings::Instance()->GetIndexFromNetworkID(kOther));
    fsm.OnDestroyPlayer(kOther);
    EXPECT_TRUE(fsm.uploads().empty());
    EXPECT_EQ(0u, fsm.players().count(kOther));
    EXPECT_EQ(-1, GameSettings::Instance()->GetIndexFromNetworkID(kOther));
    EXPECT_EQ(GameSettings::PST_Open, GameSettings::Instance()->getPlayerType(2));
}

TEST_F(ContentDownloadTest, ABadgeIsFetchedKeptInMemoryAndAPeerLeavingMidTransferIsForgotten)
{
    // Two others, each with a badge this peer does not have (folder 1, "profiles:badges").
    session = MakeSession({kHost, kOther});
    GameSettings* settings = GameSettings::Instance();
    // A badge in a folder where this peer lacks the file is what makes it send a request; the
    // level is set below, so badges are all there is to fetch.
    settings->setPlayerBadge(0, 1, "hosts.tga");
    GamePlayerInfo other;
    other.slotType = GameSettings::PST_Human;
    other.race = 1;
    other.networkID = kOther;
    other.badgeLocation = 1;
    other.SetBadge(other.badgeLocation, "others.tga");
    settings->addPlayer(other);
    SetLevel(kLevelText, DigestOf(kLevelText));
    const std::string image = "TGA" + std::string(5000, '\x11') + "end";
    FSM fsm(session.get());
    ScriptedHost host{session.get()};
    // The host answers under a name of its own choosing: a path outside every badge folder.
    host.answer = [&](ContentSession& s, const ContentSession::Sent& request) {
        EXPECT_EQ(0u, Get32(request.data, 4));  // slot 0's badge
        EXPECT_EQ(1u, Get32(request.data, 8));  // kind: badge
        const auto data = Deflate(image);
        s.Queue(Net::Message::Data, kHost, Header(static_cast<uint32_t>(data.size()), 0, "..\\..\\..\\autoexec.bat", nullptr));
        for (const auto& chunk : Chunks(0, data))
            s.Queue(Net::Message::Data, kHost, chunk);
    };
    bool otherLeft = false;
    fsm.onPass = [&] {
        host();
        if (!otherLeft) {
            session->Queue(Net::Message::Data, kOther, Message(5, 2));
            const auto requests = session->OfKind(session->sent, 1);
            for (const auto& request : requests) {
                if (request.to != kOther)
                    continue;
                // Half its badge, then it leaves.
                const auto data = Deflate(std::string(9000, 'o'));
                ASSERT_GT(data.size(), 0u);
                // 2000 bytes are announced, which is eight chunks, and a single one follows, so
                // the download is still open when the peer leaves.
                session->Queue(Net::Message::Data, kOther, Header(2000, 2, "others.tga", nullptr));
                session->Queue(Net::Message::Data, kOther, Chunks(2, std::vector<uint8_t>(2000, 7))[0]);
                session->Queue(Net::Message::PlayerDestroyed, kOther);
                otherLeft = true;
            }
        }
    };
    ASSERT_TRUE(fsm.Run()) << fsm.failure();
    EXPECT_TRUE(otherLeft);
    // The host's badge is served from memory under the download folder and the slot's own name.
    EXPECT_EQ(3, settings->GetGPInfoFromPlayerID(0)->badgeLocation);
    ASSERT_EQ(1u, BadgeDownload::Instance()->entries().size());
    const BadgeDownload::Entry& entry = BadgeDownload::Instance()->entries()[0];
    EXPECT_EQ(image, std::string(entry.data.begin(), entry.data.end()));
    // Found under the name the settings hold for slot 0, although the header gave another; the
    // sender's name has no part in where the badge is kept.
    EXPECT_NE(nullptr, BadgeDownload::Instance()->Find("badges\\hosts.tga"));
    EXPECT_FALSE(FilePath::FileExists("autoexec.bat"));
    // The leaver's slot is open again and its transfer gone.
    EXPECT_EQ(GameSettings::PST_Open, settings->getPlayerType(2));
    EXPECT_TRUE(fsm.downloads().empty());
    const FSM::PlayerInfo& local = fsm.players().at(kLocal);
    // State 2 is ready: the unfinished badge of the peer that left did not keep this one from
    // getting there.
    EXPECT_EQ(2, local.state);
}

// Asked for a file it cannot read (a badge missing from its folder, a level file gone), a peer
// answers at once with a file of no bytes rather than leaving the asker to wait out its silence
// limit; the asker then falls back to the default badge.
TEST_F(ContentDownloadTest, AFileItsOwnerCannotReadIsAnsweredAsEmptyAtOnce)
{
    struct Case {
        const char* what;
        uint32_t kind;
        int32_t fileId;
    };
    // The badge case asks for this peer's own slot. The level case uses 7, which is neither a slot
    // in use nor -1, to show that the answer repeats the id it was asked for.
    const Case cases[] = {{"a missing badge", FSM::kBadge, 1}, {"a missing level file", FSM::kLevel, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session = MakeSession({kHost});
        GameSettings* settings = GameSettings::Instance();
        settings->setPlayerBadge(1, 1, "gone.tga");
        LevelDesc level;
        level.name = "gone";
        // Unlike SetLevel, this gives no cached bytes, so the level can only come from the path,
        // where there is no such file.
        level.path = "data:levels/gone.level";
        settings->setLevel(level);
        FSM fsm(session.get());
        const size_t before = session->sent.size();
        fsm.OnMessage(kHost, Request(c.fileId, c.kind).data(), 12);
        // The header with size zero is the whole answer; no upload is kept, as there are no chunks
        // to send.
        EXPECT_TRUE(fsm.uploads().empty());
        const auto headers = session->OfKind(session->sent, FSM::kFileHeader);
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(headers[0].to, kHost);
        EXPECT_EQ(Get32(headers[0].data, 4), 0u) << "no bytes";
        EXPECT_EQ(static_cast<int32_t>(Get32(headers[0].data, 8)), c.fileId);
        EXPECT_EQ(session->sent.size(), before + 1);
    }
    // The asking side refuses such an answer at once (AnEmptyOrOversizedBadgeIsRefused...).
}

// A badge announced beyond its limit, or as empty (what a peer that cannot read its badge answers),
// is refused: the slot keeps the default badge and the run goes on.
TEST_F(ContentDownloadTest, AnEmptyOrOversizedBadgeIsRefusedAndTheSlotKeepsTheDefault)
{
    for (const uint32_t announced : {FSM::kBadgeLimit + 1, 0u}) {
        SCOPED_TRACE(announced);
        session = MakeSession({kHost});
        GameSettings* settings = GameSettings::Instance();
        // Set again in each round, because the round before left slot 0 with the default badge,
        // for which nothing would be requested.
        settings->setPlayerBadge(0, 1, "hosts.tga");
        SetLevel(kLevelText, DigestOf(kLevelText));
        FSM fsm(session.get());
        ScriptedHost host{session.get()};
        host.answer = [announced](ContentSession& s, const ContentSession::Sent&) {
            // No chunks follow, so the refusal has to come from the size in the header alone;
            // waiting for data would run into the silence limit and fail the run.
            s.Queue(Net::Message::Data, kHost, Header(announced, 0, "hosts.tga", nullptr));
        };
        fsm.onPass = std::ref(host);
        ASSERT_TRUE(fsm.Run()) << fsm.failure();
        EXPECT_EQ(2, settings->GetGPInfoFromPlayerID(0)->badgeLocation);
        EXPECT_EQ("default.tga", settings->GetGPInfoFromPlayerID(0)->GetBadgeName());
        EXPECT_TRUE(BadgeDownload::Instance()->entries().empty());
    }
}

TEST(ContentStreams, CompressMakesAZlibStreamAndDecompressRefusesWhatIsNotWhole)
{
    const std::string text = "maxPlayers = 4\n" + std::string(10000, 'q');
    const auto data = FSM::Compress(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
    // Checked with zlib's own inflate first, so an error shared by Compress and Decompress cannot
    // hide itself in the round trip below.
    EXPECT_EQ(text, Inflate(data));
    // Level 9: no larger than zlib's own level-9 stream of the same text.
    EXPECT_LE(data.size(), Deflate(text).size());
    std::vector<uint8_t> out;
    ASSERT_TRUE(FSM::Decompress(data, out, static_cast<uint32_t>(text.size())));
    EXPECT_EQ(text, std::string(out.begin(), out.end()));
    // The limit is inclusive: exactly the text's length is accepted above, and one byte less is
    // refused.
    EXPECT_FALSE(FSM::Decompress(data, out, static_cast<uint32_t>(text.size()) - 1));
    // Nothing at all, half a zlib header, half the stream, and all but the last checksum byte. In
    // the last case the whole text could already be inflated, yet the stream is not complete. The
    // limit of 1 MiB is far above the text, so it is not the cause.
    for (size_t cut : {size_t{0}, size_t{1}, data.size() / 2, data.size() - 1}) {
        const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(cut));
        EXPECT_FALSE(FSM::Decompress(part, out, 1 << 20)) << cut;
    }
    // The stream itself is whole here; one extra byte behind its end is enough for a refusal.
    auto trailing = data;
    trailing.push_back(0);
    EXPECT_FALSE(FSM::Decompress(trailing, out, 1 << 20));
}

}  // namespace
