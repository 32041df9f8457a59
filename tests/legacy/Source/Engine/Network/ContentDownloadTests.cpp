// The legacy content download over scripted sessions and files kept in memory: the messages'
// bytes, chunking and the send queue's limit, a client fetching the host's level and another
// player's badge, progress at most every 100 ms, a player leaving mid-download, and what a
// hostile peer sends (headers nobody asked for, huge sizes, names outside their folders, damaged
// or mismatched files, chunks of unknown files) refused by name while the download goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "tests/legacy/Source/Engine/Network/LegacyNetWorlds.h"
#include "tests/legacy/Source/Engine/Network/MeshSession.h"

namespace legacy_content {
namespace {

using Bytes = std::vector<uint8_t>;
using QvTest::ContentDisk;
using QvTest::DigestOf;
using QvTest::MeshSession;
using QvTest::Noise;

// A session whose send queue towards each player holds what the test says.
class QueueSession : public MeshSession {
public:
    // A receiver with no entry in queued reports an empty queue. The byte count follows from the
    // message count at 264 bytes apiece, the length of one chunk message, so 10 messages read as
    // 2640 bytes.
    bool GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const override
    {
        const auto found = queued.find(id);
        messages = found != queued.end() ? found->second : 0;
        bytes = messages * 264;
        return true;
    }
    // Messages waiting, by the receiver's id. Sending leaves this map alone, so a count set by a
    // test holds until the test changes it, however much is sent meanwhile.
    std::map<uint32_t, unsigned long> queued;
};

// fsm is declared last and so destroyed first, while the session and disk it was built over still
// exist.
struct Machine {
    QueueSession session;
    ContentDisk disk;
    std::unique_ptr<ContentDownloadFSM> fsm;
};

// A host (10) with the level and joiners 20, 30, ... in slots 0, 1, 2, ...; every badge in the
// folder of downloaded profiles, each peer holding its own.
class Match {
public:
    // The first loop creates the machines and the shared session list; the second fills in players
    // and files. Slot i is the index in machines, and slot 0 is the host with the level.
    explicit Match(size_t count, const Bytes& level)
    {
        for (size_t i = 0; i < count; ++i) {
            machines.push_back(std::make_unique<Machine>());
            sessions.push_back(&machines.back()->session);
            // The sessions hold the address of this object's own list, so a Match must stay where
            // it was built: moving it would leave group pointing at the old list.
            machines.back()->session.group = &sessions;
        }
        for (size_t i = 0; i < count; ++i) {
            Machine& m = *machines[i];
            m.session.join(Id(i), i == 0);
            // players and badges are filled in slot order and include the machine's own entry, so
            // index k means the same player on each disk. The check on k skips just the join,
            // which the line before the loop already did for the machine itself.
            for (size_t k = 0; k < count; ++k) {
                if (k != i)
                    m.session.join(Id(k), k == 0);
                m.disk.players.push_back(Id(k));
                m.disk.badges.push_back("profiles:badges\\crest" + std::to_string(k) + ".tga");
            }
            // A machine starts with its own badge alone and has to fetch the others. Slots 0, 1
            // and 2 get 300, 400 and 500 bytes, so a badge stored under another player's name
            // fails the comparison.
            m.disk.files[m.disk.badges[i]] = Noise(300 + 100 * i, static_cast<uint32_t>(i));
        }
        // The joiners' disks get neither the level's name nor its file, which is what makes them
        // request it.
        machines[0]->disk.levelName = "Duel";
        machines[0]->disk.files["data:levels\\Duel.level"] = level;
    }
    // Slot 0 is player 10, slot 1 is 20, slot 2 is 30. The tests write these ids out, so
    // machines[1] and id 20 are the same player.
    static uint32_t Id(size_t i) { return static_cast<uint32_t>(10 * (i + 1)); }
    void Start()
    {
        // The sessions' arrivals are the game's, read before the download starts.
        for (auto& m : machines) {
            // Reading discards the messages. This has to finish on every machine before the first
            // IssueFileRequests, or a later machine's emptying could throw away a request just
            // sent to it.
            Net::Message created;
            while (m->session.GetMessageA(created)) {
            }
        }
        for (auto& m : machines)
            m->fsm = std::make_unique<ContentDownloadFSM>(&m->session, m->disk);
        for (auto& m : machines)
            m->fsm->IssueFileRequests();
    }
    // Passes of every machine until all are ready, at most `passes`; whether they got there.
    bool Run(int passes)
    {
        for (int pass = 0; pass < passes; ++pass) {
            bool all = true;
            for (auto& m : machines) {
                // Simulated time, 30 ms a pass: 200 passes make 6 seconds, and the 100 ms between
                // progress messages is crossed on the fourth pass. The clock of a machine that is
                // gone moves too.
                m->disk.now += 30;
                // A machine that is gone is neither stepped nor waited for. Step() stands to the
                // left of && so that it runs even when an earlier machine was not ready; the other
                // way round, one unready machine would stop those after it from being stepped.
                if (!m->session.gone)
                    all = m->fsm->Step() && all;
            }
            // Readiness counts within a single pass, as the flag starts again at true on the next.
            if (all)
                return true;
        }
        return false;
    }
    // Held by pointer so that a machine's address, and that of the session inside it, survives the
    // vector's growth.
    std::vector<std::unique_ptr<Machine>> machines;
    // Not owned: these point into machines, in slot order.
    std::vector<MeshSession*> sessions;
};

}  // namespace

TEST(LegacyContentMessages, MessagesHaveTheirLengthsAndFilesTheirChunks)
{
    const Bytes data = Noise(300, 1);
    struct Case {
        const char* name;
        Bytes message;
        size_t length;
        uint8_t kind;
    };
    uint8_t digest[16] = {1, 2, 3};
    // The header's name is 80 characters, longer than its 64-byte field, to show the cut. A chunk
    // message is 264 bytes even when it carries one: 8 bytes in front and a payload area of 256.
    const Case cases[] = {
        {"request", ContentDownloadFSM::RequestMessage(-1, 0), 12, 1},
        {"header", ContentDownloadFSM::HeaderMessage(513, 2, std::string(80, 'n'), true, digest), 184, 2},
        {"chunk", ContentDownloadFSM::ChunkMessage(2, data.data(), 256), 264, 3},
        {"last chunk of one byte", ContentDownloadFSM::ChunkMessage(2, data.data(), 1), 264, 3},
        {"progress", ContentDownloadFSM::ProgressMessage(3, 7), 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.message.size(), c.length);
        EXPECT_EQ(c.message[0], 0x60);
        EXPECT_EQ(c.message[1], c.kind);
    }
    // Comparing whole messages also pins the two zero bytes after the kind. The id -1, which
    // stands for the level, goes out as four 0xFF bytes.
    EXPECT_EQ(ContentDownloadFSM::RequestMessage(-1, 0), (Bytes{0x60, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    const Bytes header = cases[1].message;
    // The size starts at byte 4, low byte first: 513 is 0x0201, so the bytes are 1 and 2.
    EXPECT_EQ(header[4] | header[5] << 8, 513);
    EXPECT_EQ(header[12 + 63], 'n') << "a 64-character name fills the field without a terminator";
    // The name occupies bytes 12 to 75, so the flag passed as true is byte 76, and the digest
    // follows directly at 77, where its first byte is 1.
    EXPECT_EQ(header[76], 1);
    EXPECT_EQ(header[77], 1);

    // 512 bytes go in two chunks, 513 in three, the last carrying one byte; a queue of ten
    // messages to the receiver holds every chunk back, nine lets them go.
    struct Chunking {
        uint32_t size;
        unsigned long queued;
        size_t chunks;
        // Whether one call of Update sends the whole file.
        bool done;
    };
    const Chunking chunking[] = {{512, 0, 2, true}, {513, 0, 3, true}, {1, 9, 1, true}, {513, 10, 0, false}};
    for (const Chunking& c : chunking) {
        SCOPED_TRACE(c.size);
        QueueSession session;
        session.join(10, true);
        session.join(20, false);
        session.queued[20] = c.queued;
        // The upload and download are driven directly here, without a ContentDownloadFSM, so one
        // Update call shows exactly what the queue limit lets through.
        ContentDownloadFSM::FileUpload upload;
        upload.to = 20;
        upload.fileId = 4;
        upload.bytes = Noise(c.size, 2);
        EXPECT_EQ(upload.Update(&session), c.done);
        ASSERT_EQ(session.sent.size(), c.chunks);
        ContentDownloadFSM::FileDownload download;
        // A chunk message does not shrink for a short last piece, so the size is what tells the
        // download how much of it to keep: for 513 bytes, one byte of the third chunk.
        download.size = c.size;
        for (size_t i = 0; i < session.sent.size(); ++i) {
            EXPECT_EQ(session.sent[i].to, 20u);
            EXPECT_EQ(session.sent[i].bytes.size(), 264u);
            // The payload begins at byte 8. Update has to report completion on the last chunk and
            // not before.
            EXPECT_EQ(download.Update(&session.sent[i].bytes[8]), i + 1 == session.sent.size());
        }
        // With the queue full nothing was sent, so there is nothing to compare.
        if (c.done) {
            EXPECT_EQ(download.bytes, upload.bytes);
        }
    }
}

TEST(LegacyContentMessages, BadgeNamesMustBeABadgeFoldersFileAndLevelNamesAreCutToAFileName)
{
    struct Case {
        const char* name;
        bool badge;
    };
    // The two long names mark the limit on what follows the folder: 32 characters pass and 33 do
    // not. The first of them also shows that no extension is required. The separator after the
    // folder must be a backslash, and the file name may be neither empty nor hold a further path.
    const Case badges[] = {
        {"profiles:badges\\crest.tga", true},
        {"data:badges\\a.tga", true},
        {"builtin:badges\\default.tga", true},
        {"builtin:badges\\12345678901234567890123456789012", true},
        {"builtin:badges\\123456789012345678901234567890123", false},
        {"profiles:badges\\..\\profile.lua", false},
        {"profiles:badges\\sub/evil.tga", false},
        {"profiles:badges\\", false},
        {"profiles:badges/crest.tga", false},
        {"profiles:profile.lua", false},
        {"/etc/passwd", false},
        {"download:badges\\crest.tga", false},
    };
    for (const Case& c : badges)
        EXPECT_EQ(ContentDownloadFSM::IsBadgePath(c.name), c.badge) << c.name;
    // Whatever precedes the last slash, backslash or colon is dropped, then characters such as <,
    // > and ? are removed. A name of dots leaves an empty string, which a level header is refused
    // for.
    const std::pair<const char*, const char*> levels[] = {
        {"Duel", "Duel"},
        {"..\\..\\profiles\\Duel", "Duel"},
        {"/tmp/x/Duel", "Duel"},
        {"data:Duel", "Duel"},
        {"..", ""},
        {"Du<e>l?", "Duel"},
    };
    for (const auto& [given, clean] : levels)
        EXPECT_EQ(ContentDownloadFSM::CleanLevelName(given), clean) << given;
}

TEST(LegacyContentDownload, AClientFetchesTheLevelAndEveryPeerTheBadgesItLacks)
{
    for (size_t players : {2u, 3u}) {
        SCOPED_TRACE(players);
        const Bytes level = Noise(1000, 9);
        Match match(players, level);
        match.Start();
        // The host asks for the joiners' badges; each joiner for the level and the others' badges.
        EXPECT_EQ(match.machines[0]->fsm->players().at(20).outstanding, 1u);
        EXPECT_EQ(match.machines[1]->fsm->players().at(10).outstanding, 2u);
        ASSERT_TRUE(match.Run(200));
        for (size_t i = 1; i < players; ++i) {
            ContentDisk& disk = match.machines[i]->disk;
            // Asserted before the lookup below, because operator[] would insert an empty level
            // where none was saved.
            ASSERT_EQ(disk.savedLevels.count("Duel"), 1u);
            EXPECT_EQ(disk.savedLevels["Duel"], level);
            uint8_t expected[16];
            uint8_t saved[16];
            // The digest is that of the level's plain contents, not of the compressed bytes that
            // travel.
            DigestOf(level).GetValue(expected);
            disk.savedHash.GetValue(saved);
            EXPECT_EQ(0, std::memcmp(expected, saved, 16)) << "the level digest";
        }
        for (size_t i = 0; i < players; ++i) {
            for (size_t k = 0; k < players; ++k) {
                const std::string badge = match.machines[k]->disk.badges[k];
                // A badge that never arrived appears here as an empty entry made by operator[],
                // which cannot equal one of 300 bytes or more.
                EXPECT_EQ(match.machines[i]->disk.files[badge], match.machines[k]->disk.files[badge]) << i << " has " << k;
            }
            EXPECT_EQ(match.machines[i]->fsm->refusals().Told(), 0u);
            EXPECT_TRUE(match.machines[i]->fsm->uploads().empty());
            EXPECT_TRUE(match.machines[i]->fsm->downloads().empty());
        }
    }
}

TEST(LegacyContentDownload, APeerThatLacksNothingIsReadyAtOnceAndProgressGoesAtMostEveryTenthOfASecond)
{
    Match match(2, Noise(200, 3));
    // The joiner already has the level and the host's badge.
    match.machines[1]->disk.levelName = "Duel";
    // One byte that is not the host's real badge is enough: the joiner goes by the file being
    // there and does not compare contents.
    match.machines[1]->disk.files[match.machines[0]->disk.badges[0]] = Bytes{1};
    match.machines[0]->disk.files[match.machines[1]->disk.badges[1]] = Bytes{2};
    match.Start();
    Machine& joiner = *match.machines[1];
    // The joiner has sent its ready message but has not had the host's, so it is not finished. The
    // host's Step below reads that message and returns true, and only then can the joiner's second
    // Step succeed.
    EXPECT_FALSE(joiner.fsm->Step());
    EXPECT_TRUE(joiner.fsm->readySent()) << "on the first pass";
    ASSERT_EQ(joiner.session.sent.size(), 1u) << "no progress, nothing changed";
    EXPECT_EQ(joiner.session.sent[0].bytes, (Bytes{0x60, 0x00}));
    EXPECT_TRUE(match.machines[0]->fsm->Step());
    EXPECT_TRUE(joiner.fsm->Step());

    // A client downloading: progress goes once the mark changed and 100 ms have passed.
    Match slow(2, Noise(2000, 4));
    slow.Start();
    Machine& client = *slow.machines[1];
    Machine& host = *slow.machines[0];
    // Ten waiting messages hold back the level and badge chunks for the whole run, as nothing here
    // lowers the count.
    host.session.queued[20] = 10;
    std::vector<bool> sentProgress;
    // These are increments: the clock stands at 0, 50, 110, 130 and 330 ms after the start.
    for (uint32_t advance : {0u, 50u, 60u, 20u, 200u}) {
        host.disk.now += advance;
        client.disk.now += advance;
        // The host goes first so that what it sends can be read by the client in the same round.
        host.fsm->Step();
        // Marks where this round's messages begin. The client also answers the host's badge
        // request, so the loop below looks at the kind byte and not merely at whether something
        // was sent.
        const size_t before = client.session.sent.size();
        client.fsm->Step();
        bool progress = false;
        for (size_t i = before; i < client.session.sent.size(); ++i)
            progress = progress || client.session.sent[i].bytes[1] == ContentDownloadFSM::kProgress;
        sentProgress.push_back(progress);
    }
    // 0: not past 100 ms since the start; 110 ms: sent; 130 ms: too soon; 330: nothing changed
    // (the host's queue holds its chunks back).
    EXPECT_EQ(sentProgress, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(client.disk.shown.empty());
}

TEST(LegacyContentDownload, APlayerWhoLeavesReleasesWhatIsInFlightAndTheOthersFinish)
{
    Match match(3, Noise(3000, 5));
    match.Start();
    // The host's uploads to 30 stay queued: 30 leaves with its downloads half done.
    match.machines[0]->session.queued[30] = 10;
    // The other direction too: the host's download of 30's badge cannot finish. Traffic between 20
    // and 30 is not held back.
    match.machines[2]->session.queued[10] = 10;
    // The result is ignored, since the held queues keep the match from becoming ready; five passes
    // just get the transfers under way.
    match.Run(5);
    // gone keeps Run from stepping or awaiting this machine; leave tells the two that remain.
    // Without the first, Run would still wait for 30 to be ready.
    match.machines[2]->session.gone = true;
    for (size_t i = 0; i < 2; ++i)
        match.machines[i]->session.leave(30);
    ASSERT_TRUE(match.Run(200));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(match.machines[i]->fsm->players().count(30), 0u);
        // Slot 2 belonged to player 30, and it is reset exactly once on each remaining machine.
        EXPECT_EQ(match.machines[i]->disk.resets, (std::vector<uint32_t>{2}));
        EXPECT_TRUE(match.machines[i]->fsm->uploads().empty());
    }
    EXPECT_EQ(match.machines[1]->disk.savedLevels.count("Duel"), 1u);
}

TEST(LegacyContentDownload, WhatAHostilePeerSendsIsRefusedNamedAndTheDownloadGoesOn)
{
    const Bytes level = Noise(1000, 6);
    struct Case {
        const char* name;
        // What the host sends the joiner before anything else.
        std::function<Bytes()> bytes;
        const char* reason;
    };
    uint8_t none[16] = {};
    // Builds a header with the flag false and a zero digest. These cases are refused for their
    // name, size or id, before a digest matters.
    const auto compressedHeader = [&](const std::string& name, int32_t id, uint32_t size) {
        return ContentDownloadFSM::HeaderMessage(size, id, name, false, none);
    };
    // An id of -1 means the level and 0 the host's badge; 5 is no slot in a match of two. The
    // sizes 0x7FFFFFFF and 0 try both ends of the allowed range, and the short request has 4 of
    // its 12 bytes.
    const Case cases[] = {
        {"a header nobody asked for", [&] { return compressedHeader("profiles:badges\\x.tga", 5, 100); },
         "a file header nobody asked for"},
        {"a huge level", [&] { return compressedHeader("Duel", -1, 0x7FFFFFFF); }, "a file header with a size out of bounds"},
        {"an empty level", [&] { return compressedHeader("Duel", -1, 0); }, "a file header with a size out of bounds"},
        {"a badge outside its folders", [&] { return compressedHeader("profiles:profile.lua", 0, 100); },
         "a badge name outside the badge folders"},
        {"a level named by dots", [&] { return compressedHeader("..", -1, 100); }, "a level name that is no file name"},
        {"a chunk of an unknown file", [&] { return ContentDownloadFSM::ChunkMessage(3, level.data(), 256); },
         "a chunk of a file not being received from it"},
        {"a request cut short", [] { return Bytes{0x60, 1, 0, 0}; }, "a download message of the wrong length"},
        {"a request for no kind of file", [] { return ContentDownloadFSM::RequestMessage(0, 7); },
         "a request for a file kind that does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match(2, level);
        match.Start();
        // Placed after Start, which would have discarded it, and before the host's first Step, so
        // the joiner meets it ahead of the host's real headers.
        match.machines[1]->session.receive(10, c.bytes());
        ASSERT_TRUE(match.Run(200)) << "the download goes on";
        EXPECT_TRUE(match.machines[1]->fsm->refusals().WasTold(10, c.reason)) << c.reason;
        // The true level still arrives whole, so the refused message neither took its place nor
        // ended the request for it.
        EXPECT_EQ(match.machines[1]->disk.savedLevels["Duel"], level);
    }

    // Files that arrive whole but are not what they say: refused, nothing saved.
    struct Damaged {
        const char* name;
        int32_t id;
        // Makes the body to send from the level's plain bytes; the header then gives this body's
        // size, not the level's.
        std::function<Bytes(const Bytes&)> compressed;
        // The digest sent is the level's true one in each case, so for the first case this flag
        // being false is the sole mismatch.
        bool validDigest;
        const char* reason;
    };
    // The second body is 300 plain bytes that were never compressed. The third is valid but
    // shrinks so far that its 5000 zeros exceed five times the size received.
    const Damaged damaged[] = {
        {"a level of another digest", -1, [](const Bytes& b) { return ContentDownloadFSM::Compress(b); }, false,
         "a level whose digest differs from its header"},
        {"a level that is no stream", -1, [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 300); }, true,
         "a level that does not expand within five times its size"},
        {"a badge that expands past five times", 0, [](const Bytes&) { return ContentDownloadFSM::Compress(Bytes(5000, 0)); },
         true, "a badge that does not expand within five times its size"},
    };
    for (const Damaged& c : damaged) {
        SCOPED_TRACE(c.name);
        Match match(2, level);
        // The host sends nothing of its own; the test plays its part.
        match.machines[0]->session.gone = true;
        match.Start();
        Machine& joiner = *match.machines[1];
        const Bytes body = c.compressed(level);
        uint8_t digest[16];
        DigestOf(level).GetValue(digest);
        const std::string name = c.id < 0 ? "Duel" : match.machines[0]->disk.badges[0];
        // The header has to come first, since a chunk of a file not being received is refused.
        joiner.session.receive(10, ContentDownloadFSM::HeaderMessage(static_cast<uint32_t>(body.size()), c.id, name,
                                                                     c.validDigest, digest));
        // The length passed is all that remains, which may exceed 256; ChunkMessage takes at most
        // one payload of it. A body of 300 bytes gives calls with 300 and 44.
        for (size_t at = 0; at < body.size(); at += 256)
            joiner.session.receive(10, ContentDownloadFSM::ChunkMessage(c.id, body.data() + at,
                                                                        static_cast<uint32_t>(body.size() - at)));
        // One Step reads the header and the chunks together, and reaches the refusal.
        joiner.fsm->Step();
        EXPECT_TRUE(joiner.fsm->refusals().WasTold(10, c.reason)) << c.reason;
        EXPECT_TRUE(joiner.disk.savedLevels.empty());
        // count is used because operator[] would create the very entry whose absence is checked.
        EXPECT_EQ(joiner.disk.files.count(match.machines[0]->disk.badges[0]), 0u);
        EXPECT_TRUE(joiner.fsm->downloads().empty());
    }
}

}  // namespace legacy_content
