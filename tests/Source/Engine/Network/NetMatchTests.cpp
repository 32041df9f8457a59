// Matches between real processes: the driver starts the loopback broker and netmatch players,
// waits for what their logs report, kills a player where a case asks, and kills whatever it
// started when a case ends or its deadline passes. Each case is bounded well under a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/Source/Engine/Network/MatchRun.h"
#include "tests/Support/HttpFixture.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using namespace MatchKit;

// A run whose players' logs are printed when the case failed.
class CaseRun : public MatchRun {
public:
    explicit CaseRun(const std::string& name, std::vector<std::string> environment = {})
        : MatchRun(name, std::move(environment), [] { return ::testing::Test::HasFailure(); })
    {
    }
};

// Within every frame the orders run in ascending sender id.
void ExpectAscendingSenders(const std::vector<std::string>& lines)
{
    uint32_t frame = 0;
    uint64_t last = 0;
    for (const std::string& line : Only(lines, "EXEC ")) {
        const auto f = static_cast<uint32_t>(Word(line, 1));
        const uint64_t sender = Word(line, 2);
        if (f == frame) {
            EXPECT_LE(last, sender) << line;
        }
        frame = f;
        last = sender;
    }
}

TEST(NetMatch, OrdersFromBothSidesUnderLossDuplicationAndReorderingRunAlikeInIdOrder)
{
    CaseRun run("lossy", {"QV_STEAM_P2P_LOSS=0.2", "QV_STEAM_P2P_DUPLICATE=0.2", "QV_STEAM_P2P_REORDER=0.2", "QV_STEAM_P2P_SEED=7"});
    ASSERT_NE(run.port(), 0u);
    // The joiner connects first and so has the lower id, but takes slot 1: ids run against slots.
    std::string ordersA, ordersB;
    for (int f = 5; f < 110; f += 7)
        ordersA += std::to_string(f) + " research " + std::to_string(f) + "\n";
    for (int f = 5; f < 110; f += 5)
        ordersB += std::to_string(f) + " research " + std::to_string(1000 + f) + "\n";
    run.Start("B", {"-frames=120"}, ordersB);
    ASSERT_TRUE(run.Until([&] { return run.Has("B", "ID "); }, std::chrono::seconds(20)));
    run.Start("A", {"-host", "-players=2", "-frames=120"}, ordersA);
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END 120") << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END 120") << First(b, "ERROR");
    EXPECT_EQ(First(a, "SLOT "), "SLOT 0");
    EXPECT_EQ(First(b, "SLOT "), "SLOT 1");
    EXPECT_GT(Word(First(a, "ID "), 1), Word(First(b, "ID "), 1)) << "the host in slot 0 has the larger id";
    // A player that has played its frames leaves only once the other has played them too, so a
    // drop (of the one that left first) falls after the last frame; both logs must agree up to it.
    uint32_t cut = 121;
    for (const auto* log : {&a, &b})
        for (const char* kind : {"SCHEDULED ", "DROP "})
            for (const std::string& line : Only(*log, kind))
                cut = std::min(cut, static_cast<uint32_t>(Word(line, 2)));
    EXPECT_EQ(cut, 121u) << "a player was dropped within the match";
    // Chat runs at once on its sender as a private copy and in the lock step elsewhere, so a chat
    // line (a removal notice, say) differs in its frame by design; every other order runs in the
    // same frame on both.
    const auto before = [cut](const std::vector<std::string>& lines, const char* kind) {
        std::vector<std::string> kept;
        for (const std::string& line : Only(lines, kind))
            if (Word(line, 1) < cut && !(std::string(kind) == "EXEC " && Word(line, 4) == 45))
                kept.push_back(line);
        return kept;
    };
    EXPECT_EQ(before(a, "FRAME "), before(b, "FRAME "));
    const auto execA = before(a, "EXEC ");
    const auto execB = before(b, "EXEC ");
    for (size_t i = 0; i < std::max(execA.size(), execB.size()); ++i) {
        const std::string lineA = i < execA.size() ? execA[i] : "(none)";
        const std::string lineB = i < execB.size() ? execB[i] : "(none)";
        ASSERT_EQ(lineA, lineB) << "the first difference of the execution logs, at line " << i;
    }
    EXPECT_GE(execA.size(), 30u);
    ExpectAscendingSenders(a);
}

TEST(NetMatch, ADesyncedPlayerDropsItselfAboutThirtyFramesOnAndTheHostGoesOn)
{
    CaseRun run("desync");
    ASSERT_NE(run.port(), 0u);
    const uint32_t F = 60;
    run.Start("A", {"-host", "-players=2", "-frames=200"});
    run.Start("B", {"-frames=200", "-desyncAt=" + std::to_string(F)});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    const uint64_t idB = Word(First(b, "ID "), 1);
    EXPECT_FALSE(First(b, "OUTOFSYNC").empty());
    EXPECT_EQ(First(a, "END "), "END 200") << "the host goes on";
    const std::string scheduledA = First(a, "SCHEDULED " + std::to_string(idB));
    const std::string scheduledB = First(b, "SCHEDULED " + std::to_string(idB));
    ASSERT_FALSE(scheduledA.empty());
    EXPECT_EQ(scheduledA, scheduledB) << "both schedule B's drop at one frame";
    EXPECT_NEAR(static_cast<double>(Word(scheduledA, 2)), F + 30.0, 3.0);
    EXPECT_FALSE(First(a, "DROP " + std::to_string(idB)).empty());
    const auto dumps = [](const std::vector<std::string>& files, const char* reason) {
        return std::count_if(files.begin(), files.end(), [&](const std::string& name) {
            return name.find(std::string("-DOOS-")) != std::string::npos && name.find(std::string("-") + reason + "-") != std::string::npos;
        });
    };
    EXPECT_GE(dumps(run.SyncFiles("B"), "Self"), 1);
    EXPECT_GE(dumps(run.SyncFiles("A"), "Kick"), 1);
    EXPECT_EQ(dumps(run.SyncFiles("A"), "Self"), 0);
}

// A player killed outright: the survivor resumes alone as the host.
void KilledPlayerCase(bool killHost)
{
    CaseRun run(killHost ? "killhost" : "killclient");
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=2", "-frames=400"});
    run.Start("B", {"-frames=400"});
    const std::string victim = killHost ? "A" : "B";
    const std::string survivor = killHost ? "B" : "A";
    ASSERT_TRUE(run.Until([&] { return run.Has(survivor, "FRAME 60 "); }));
    run.Kill(victim);
    const uint64_t victimId = Word(First(run.Log(victim), "ID "), 1);
    const uint64_t survivorId = Word(First(run.Log(survivor), "ID "), 1);
    const auto killedAt = Clock::now();
    ASSERT_TRUE(run.Until([&] { return run.Has(survivor, "DROP " + std::to_string(victimId)); }));
    const double seconds = std::chrono::duration<double>(Clock::now() - killedAt).count();
    ::testing::Test::RecordProperty("resume_seconds", std::to_string(seconds));
    std::printf("resumed %.1f s after the kill\n", seconds);
    ASSERT_TRUE(run.Until([&] { return run.Ended(survivor); }));
    const auto log = run.Log(survivor);
    EXPECT_EQ(First(log, "END "), "END 400");
    EXPECT_EQ(Only(log, "HOST ").back(), "HOST " + std::to_string(survivorId));
}

TEST(NetMatch, AKilledClientLeavesTheHostPlayingAlone) { KilledPlayerCase(false); }

TEST(NetMatch, AKilledHostLeavesTheClientPlayingAloneAsHost) { KilledPlayerCase(true); }

// Every survivor's log from the start to frame `last`: the frames with their sync words, the
// orders run (chat apart: it runs at once on its sender) and the drops.
std::vector<std::string> Played(const std::vector<std::string>& log, uint32_t last)
{
    std::vector<std::string> played;
    for (const std::string& line : log) {
        const bool kept = line.rfind("FRAME ", 0) == 0 || line.rfind("DROP ", 0) == 0 ||
                          (line.rfind("EXEC ", 0) == 0 && Word(line, 4) != 45);
        if (kept && Word(line, line.rfind("DROP ", 0) == 0 ? 2 : 1) <= last)
            played.push_back(line);
    }
    return played;
}

TEST(NetMatch, AHostKilledUnderLossInMatchesOfFourLeavesTheSurvivorsInStep)
{
    // Several matches at once, each killing its host at another frame: every survivor drops the
    // host at the same frame, runs exactly the same orders (the host's last ones included) with
    // the same sync words, and takes the same peer as the new host.
    constexpr int kMatches = 3;
    constexpr uint32_t kFrames = 170;
    const std::vector<std::string> users = {"A", "B", "C", "D"};
    std::vector<std::unique_ptr<CaseRun>> runs;
    for (int m = 0; m < kMatches; ++m) {
        runs.push_back(std::make_unique<CaseRun>("hostkill" + std::to_string(m),
                                                 std::vector<std::string>{"QV_STEAM_P2P_LOSS=0.2",
                                                                          "QV_STEAM_P2P_SEED=" + std::to_string(31 + m)}));
        ASSERT_NE(runs.back()->port(), 0u);
    }
    // Each player orders something on most frames, so that the host's last bundles carry orders.
    std::string orders;
    for (uint32_t f = 3; f < kFrames; f += 2)
        orders += std::to_string(f) + " research " + std::to_string(f) + "\n";
    // The players join in turn, the matches side by side.
    for (const std::string& user : users) {
        for (auto& run : runs) {
            std::vector<std::string> extra = {"-frames=" + std::to_string(kFrames)};
            if (user == "A")
                extra.insert(extra.end(), {"-host", "-players=4"});
            run->Start(user, extra, orders);
        }
        for (auto& run : runs)
            ASSERT_TRUE(run->Until([&] { return run->Has(user, "ID "); }, std::chrono::seconds(20))) << user;
    }
    // The matches are watched side by side and each host killed as its match reaches its frame:
    // their staging ends at different times, so on a loaded machine one match may be far ahead of
    // another (waiting for them in turn let a match play to its end before its host was killed).
    std::vector<bool> killed(kMatches, false);
    std::vector<bool> hostEndedFirst(kMatches, false);
    ASSERT_TRUE(runs[0]->Until(
        [&] {
            for (int m = 0; m < kMatches; ++m) {
                CaseRun& run = *runs[m];
                if (!killed[m] && run.Has("B", "FRAME " + std::to_string(45 + 11 * m) + " ")) {
                    hostEndedFirst[m] = run.Has("A", "END ");
                    run.Kill("A");
                    killed[m] = true;
                }
            }
            return std::count(killed.begin(), killed.end(), true) == kMatches;
        },
        std::chrono::seconds(100)))
        << "a match did not reach the frame at which its host is killed";
    for (int m = 0; m < kMatches; ++m)
        ASSERT_FALSE(hostEndedFirst[m]) << "match " << m << ": the host played to the end before it was killed";
    for (int m = 0; m < kMatches; ++m) {
        SCOPED_TRACE("match " + std::to_string(m));
        CaseRun& run = *runs[m];
        ASSERT_TRUE(run.Until([&] { return run.Ended("B") && run.Ended("C") && run.Ended("D"); }));
        const uint64_t idA = Word(First(run.Log("A"), "ID "), 1);
        // The survivor in the lowest slot takes the host's place. Slots go in the order the host
        // hears the joins, which on a loaded machine need not be the order the players started in.
        uint64_t nextHost = 0;
        uint64_t lowestSlot = ~uint64_t{0};
        for (const char* user : {"B", "C", "D"}) {
            const auto log = run.Log(user);
            const uint64_t slot = Word(First(log, "SLOT "), 1);
            if (slot < lowestSlot) {
                lowestSlot = slot;
                nextHost = Word(First(log, "ID "), 1);
            }
        }
        const std::string dropped = "DROP " + std::to_string(idA) + " ";
        const auto b = run.Log("B");
        const std::string dropB = First(b, dropped);
        ASSERT_FALSE(dropB.empty());
        const auto dropFrame = static_cast<uint32_t>(Word(dropB, 2));
        const auto played = Played(b, kFrames);
        // The host's orders ran up to its drop, so the survivors had its last bundles to agree on.
        const auto ofA = std::count_if(played.begin(), played.end(), [&](const std::string& line) {
            return line.rfind("EXEC ", 0) == 0 && Word(line, 2) == idA && Word(line, 1) + 10 >= dropFrame;
        });
        EXPECT_GT(ofA, 0) << "no order of the host ran in the ten frames before its drop";
        for (const std::string& user : {std::string("B"), std::string("C"), std::string("D")}) {
            SCOPED_TRACE(user);
            const auto log = run.Log(user);
            EXPECT_EQ(First(log, "END "), "END " + std::to_string(kFrames)) << First(log, "ERROR");
            EXPECT_TRUE(First(log, "OUTOFSYNC").empty());
            EXPECT_EQ(First(log, dropped), dropB);
            const std::string scheduled = First(log, "SCHEDULED " + std::to_string(idA) + " ");
            if (!scheduled.empty()) {
                EXPECT_EQ(Word(scheduled, 2), dropFrame);
            }
            EXPECT_EQ(Only(log, "HOST ").back(), "HOST " + std::to_string(nextHost)) << "the lowest slot hosts";
            const auto mine = Played(log, kFrames);
            for (size_t i = 0; i < std::max(mine.size(), played.size()); ++i) {
                const std::string theirs = i < played.size() ? played[i] : "(none)";
                const std::string own = i < mine.size() ? mine[i] : "(none)";
                ASSERT_EQ(own, theirs) << "the first difference from B's log, at line " << i;
            }
        }
    }
}

TEST(NetMatch, PacketsSentAgainFromTheirSendersAddressChangeNothing)
{
    // A third of all datagrams arrive once more, up to 3 s later, as a party that can send from a
    // peer's address would send captured packets again: matches of two and of four play to the
    // end alike, nobody is dropped, and the copies are refused (and said so once per peer). At
    // the 40 packets a second a link carries here, 3 s stay within the 8-bit numbers' reach.
    constexpr uint32_t kFrames = 300;
    const std::vector<std::vector<std::string>> matches = {{"A", "B"}, {"A", "B", "C", "D"}};
    std::vector<std::unique_ptr<CaseRun>> runs;
    for (size_t m = 0; m < matches.size(); ++m) {
        runs.push_back(std::make_unique<CaseRun>(
            "replay" + std::to_string(m),
            std::vector<std::string>{"QV_STEAM_P2P_REPLAY=0.33", "QV_STEAM_P2P_REPLAY_MS=3000", "QV_STEAM_P2P_LOSS=0.1",
                                     "QV_STEAM_P2P_SEED=" + std::to_string(5 + m)}));
        ASSERT_NE(runs.back()->port(), 0u);
    }
    std::string orders;
    for (uint32_t f = 3; f < kFrames; f += 3)
        orders += std::to_string(f) + " research " + std::to_string(f) + "\n";
    for (size_t slot = 0; slot < 4; ++slot) {
        for (size_t m = 0; m < matches.size(); ++m) {
            if (slot >= matches[m].size())
                continue;
            std::vector<std::string> extra = {"-frames=" + std::to_string(kFrames)};
            if (slot == 0)
                extra.insert(extra.end(), {"-host", "-players=" + std::to_string(matches[m].size())});
            runs[m]->Start(matches[m][slot], extra, orders);
        }
        for (size_t m = 0; m < matches.size(); ++m)
            if (slot < matches[m].size()) {
                ASSERT_TRUE(runs[m]->Until([&] { return runs[m]->Has(matches[m][slot], "ID "); }, std::chrono::seconds(20)));
            }
    }
    int refusals = 0;
    for (size_t m = 0; m < matches.size(); ++m) {
        SCOPED_TRACE("match of " + std::to_string(matches[m].size()));
        CaseRun& run = *runs[m];
        ASSERT_TRUE(run.Until([&] {
            for (const std::string& user : matches[m])
                if (!run.Ended(user))
                    return false;
            return true;
        }));
        const auto first = Played(run.Log("A"), kFrames);
        EXPECT_GE(Only(first, "EXEC ").size(), 60u * matches[m].size());
        for (const std::string& user : matches[m]) {
            SCOPED_TRACE(user);
            const auto log = run.Log(user);
            EXPECT_EQ(First(log, "END "), "END " + std::to_string(kFrames)) << First(log, "ERROR");
            EXPECT_TRUE(First(log, "DROP ").empty());
            EXPECT_TRUE(First(log, "OUTOFSYNC").empty());
            EXPECT_EQ(Played(log, kFrames), first);
            // Copies of data packets are refused as the early copies of a link are; keep-alives
            // and replies are never sent twice, so their copies are the ones sent again.
            std::set<std::string> told;
            for (const std::string& line : Only(log, "TRACE ")) {
                if (line.find(": refused ") == std::string::npos)
                    continue;
                EXPECT_TRUE(told.insert(line.substr(line.find(": refused "))).second) << "told twice: " << line;
                refusals += line.find("not newer than the last one") != std::string::npos ? 1 : 0;
            }
        }
    }
    EXPECT_GT(refusals, 0) << "no copy of a keep-alive or a reply was refused";
}

// Frames a second over the stretch [from, to) in milliseconds since START, from a log's TIME lines.
double FrameRate(const std::vector<std::string>& log, int64_t from, int64_t to)
{
    int frames = 0;
    for (const std::string& line : Only(log, "TIME ")) {
        const auto at = static_cast<int64_t>(Word(line, 2));
        frames += at >= from && at < to ? 1 : 0;
    }
    return to > from ? frames * 1000.0 / static_cast<double>(to - from) : 0.0;
}

// The milliseconds since START of a player's last frame.
int64_t LastFrameTime(const std::vector<std::string>& log)
{
    const auto times = Only(log, "TIME ");
    return times.empty() ? 0 : static_cast<int64_t>(Word(times.back(), 2));
}

TEST(NetMatch, FloodsOfCapturedPacketsSentAgainLeaveTheMatchPlaying)
{
    // Every player's arriving datagrams are captured at the platform and arrive once more from
    // their senders' addresses: twelve seconds of them from frame 60, played again from six
    // seconds after the capture began over twenty (so that, with the 8-bit numbers come round,
    // the copies' numbers drift over the whole of the links' reach, the next numbers due
    // included), and in other matches the match's first six seconds from its first packet,
    // played again from ten seconds on over nine. Matches of two and four play on to the end,
    // twenty seconds past the last copy: nobody is dropped, every player has the same sync words
    // and orders, and while the copies arrive the frame rate is at least half that of clean
    // matches played beside them over the same stretch.
    struct Match {
        std::string name;
        size_t players;
        std::string replay;  // the -replay option, empty for a clean match
        uint32_t frames;
    };
    const std::vector<Match> matches = {
        {"clean2", 2, "", 1250},
        {"clean4", 4, "", 1250},
        {"flood2", 2, "60:12000:6000:20000", 1960},
        {"flood4", 4, "60:12000:6000:20000", 1960},
        {"first2", 2, "0:6000:10000:9000", 1560},
        {"first4", 4, "0:6000:10000:9000", 1560},
    };
    const std::vector<std::string> users = {"A", "B", "C", "D"};
    std::vector<std::unique_ptr<CaseRun>> runs;
    for (const Match& match : matches) {
        runs.push_back(std::make_unique<CaseRun>("flood-" + match.name));
        ASSERT_NE(runs.back()->port(), 0u);
    }
    std::string orders;
    for (uint32_t f = 3; f < 1960; f += 5)
        orders += std::to_string(f) + " research " + std::to_string(f) + "\n";
    for (size_t slot = 0; slot < 4; ++slot) {
        for (size_t m = 0; m < matches.size(); ++m) {
            if (slot >= matches[m].players)
                continue;
            std::vector<std::string> extra = {"-frames=" + std::to_string(matches[m].frames), "-timing", "-timeout=110"};
            if (!matches[m].replay.empty())
                extra.push_back("-replay=" + matches[m].replay);
            if (slot == 0)
                extra.insert(extra.end(), {"-host", "-players=" + std::to_string(matches[m].players)});
            runs[m]->Start(users[slot], extra, orders);
        }
        for (size_t m = 0; m < matches.size(); ++m) {
            if (slot < matches[m].players) {
                ASSERT_TRUE(runs[m]->Until([&] { return runs[m]->Has(users[slot], "ID "); }, std::chrono::seconds(20)));
            }
        }
    }
    for (size_t m = 0; m < matches.size(); ++m) {
        CaseRun& run = *runs[m];
        ASSERT_TRUE(run.Until(
            [&] {
                for (size_t slot = 0; slot < matches[m].players; ++slot)
                    if (!run.Ended(users[slot]))
                        return false;
                return true;
            },
            std::chrono::seconds(110)))
            << matches[m].name;
    }
    for (size_t m = 0; m < matches.size(); ++m) {
        const Match& match = matches[m];
        SCOPED_TRACE(match.name);
        CaseRun& run = *runs[m];
        const auto first = Played(run.Log("A"), match.frames);
        EXPECT_GE(Only(first, "EXEC ").size(), match.frames / 5 * match.players * 9 / 10);
        for (size_t slot = 0; slot < match.players; ++slot) {
            SCOPED_TRACE(users[slot]);
            const auto log = run.Log(users[slot]);
            EXPECT_EQ(First(log, "END "), "END " + std::to_string(match.frames)) << First(log, "ERROR");
            EXPECT_TRUE(First(log, "DROP ").empty()) << First(log, "DROP ");
            EXPECT_TRUE(First(log, "OUTOFSYNC").empty());
            const auto mine = Played(log, match.frames);
            for (size_t i = 0; i < std::max(mine.size(), first.size()); ++i) {
                const std::string own = i < mine.size() ? mine[i] : "(none)";
                const std::string theirs = i < first.size() ? first[i] : "(none)";
                ASSERT_EQ(own, theirs) << "the first difference from A's frames, sync words and orders, at line " << i;
            }
            if (match.replay.empty())
                continue;
            // The stretch the copies arrive in, by this player's clock since START.
            const std::string capture = First(log, "CAPTURE ");
            ASSERT_FALSE(capture.empty());
            std::istringstream words(capture);
            std::string word;
            int64_t armed = 0, captureMs = 0, laterMs = 0, overMs = 0;
            words >> word >> armed >> captureMs >> laterMs >> overMs;
            const int64_t from = std::max<int64_t>(armed + laterMs, 0);
            const int64_t to = armed + laterMs + overMs;
            const std::string replayed = First(log, "REPLAYED ");
            ASSERT_FALSE(replayed.empty());
            EXPECT_GT(Word(replayed, 2), 40u * captureMs / 1000 * (match.players - 1) / 2) << replayed << ": copies arrived";
            EXPECT_GE(LastFrameTime(log), to + 20000) << "the match goes on twenty seconds past the last copy";
            // The clean match of as many players, over the same stretch of its own clock.
            const auto clean = runs[match.players == 2 ? 0 : 1]->Log(users[slot]);
            const double rate = FrameRate(log, from, to);
            const double cleanRate = FrameRate(clean, from, to);
            EXPECT_GE(rate, cleanRate / 2) << "frames a second while the copies arrive, against " << cleanRate
                                           << " of the clean match over " << from << " to " << to << " ms";
        }
    }
}

TEST(NetMatch, APerturbedHostDropsItselfAndTheLowerSlotHostsInStep)
{
    CaseRun run("threeway");
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=3", "-frames=260", "-desyncAt=50"});
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "ID "); }, std::chrono::seconds(20)));
    run.Start("B", {"-frames=260"});
    // B is seated (the host gives it slot 1) before C starts: a slow start of B's would otherwise
    // let C join first and take that slot.
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "STAGING SLOT 1"); }, std::chrono::seconds(20)));
    run.Start("C", {"-frames=260"});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B") && run.Ended("C"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    const auto c = run.Log("C");
    const uint64_t idA = Word(First(a, "ID "), 1);
    const uint64_t idB = Word(First(b, "ID "), 1);
    EXPECT_FALSE(First(a, "OUTOFSYNC").empty()) << "the perturbed host finds itself out";
    EXPECT_EQ(First(b, "SLOT "), "SLOT 1");
    EXPECT_FALSE(First(b, "DROP " + std::to_string(idA)).empty());
    EXPECT_FALSE(First(c, "DROP " + std::to_string(idA)).empty());
    EXPECT_EQ(Only(b, "HOST ").back(), "HOST " + std::to_string(idB)) << "the lower slot hosts";
    EXPECT_EQ(Only(c, "HOST ").back(), "HOST " + std::to_string(idB));
    EXPECT_EQ(First(b, "END "), "END 260");
    EXPECT_EQ(First(c, "END "), "END 260");
    const auto syncB = SyncByFrame(b);
    const auto syncC = SyncByFrame(c);
    const uint32_t dropFrame = static_cast<uint32_t>(Word(First(b, "DROP " + std::to_string(idA)), 2));
    int compared = 0;
    for (uint32_t f = dropFrame; f < dropFrame + 100; ++f) {
        ASSERT_EQ(syncB.count(f), 1u) << f;
        EXPECT_EQ(syncB.at(f), syncC.at(f));
        ++compared;
    }
    EXPECT_EQ(compared, 100);
}

// A peer whose chat lines and name are far longer than the chat screen takes: lines of 16,500 and
// 100,000 characters typed (the sender cuts them to the longest line peers take), lines of 15,000
// and 100,000 sent past that cut as a changed client would (the first one is refused by the
// receiver, the second never leaves: no message outgrows what one packet carries), and a name of
// 10,000 characters. The match plays to its end in step, and each refusal is told.
TEST(NetMatch, OverlongChatLinesAndNamesAreCutOrRefusedAndTheMatchPlaysOn)
{
    CaseRun run("overlong");
    ASSERT_NE(run.port(), 0u);
    const uint32_t frames = 90;
    const std::string orders = "10 chat " + std::string(16500, 'a') + "\n20 chat " + std::string(100000, 'b') +
                               "\n30 rawchat 15000\n40 rawchat 100000\n50 research 7\n";
    run.Start("A", {"-host", "-players=2", "-frames=" + std::to_string(frames)});
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "ID "); }, std::chrono::seconds(20)));
    run.Start("B", {"-frames=" + std::to_string(frames), "-name=" + std::string(10000, 'N')}, orders);
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END " + std::to_string(frames)) << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END " + std::to_string(frames)) << First(b, "ERROR");
    EXPECT_TRUE(First(a, "OUTOFSYNC").empty());
    EXPECT_TRUE(First(b, "OUTOFSYNC").empty());
    const auto framesA = Only(a, "FRAME ");
    EXPECT_GE(framesA.size(), static_cast<size_t>(frames));
    EXPECT_EQ(framesA, Only(b, "FRAME "));
    for (const auto* log : {&a, &b})
        for (const char* kind : {"SCHEDULED ", "DROP "})
            EXPECT_TRUE(First(*log, kind).empty()) << "nobody is dropped: " << First(*log, kind);
    const auto says = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(says(b, "Chat: a line of 16500 characters is cut to its first 4096 before it is sent"));
    EXPECT_TRUE(says(b, "Chat: a line of 100000 characters is cut to its first 4096 before it is sent"));
    EXPECT_TRUE(says(b, "Session: a message of ")) << "the line no packet carries is not sent";
    const uint64_t idB = Word(First(b, "ID "), 1);
    EXPECT_TRUE(says(a, "P2PNetwork: refused an order that cannot be read from player " + std::to_string(idB % 1000000)))
        << "the line past the cut is refused, naming its sender";
    // The two cut lines arrive whole (4,096 characters, 8 hex digits each, after the order's head
    // of a few bytes);
    // the research after them runs on both sides alike.
    const uint64_t slotB = Word(First(b, "SLOT "), 1);
    std::vector<size_t> arrived;
    for (const std::string& line : Only(a, "EXEC "))
        if (Word(line, 4) == 45 && Word(line, 3) == slotB)
            arrived.push_back(line.size() - line.rfind(' ') - 1);
    ASSERT_EQ(arrived.size(), 2u) << "the two typed lines, cut";
    for (size_t hex : arrived)
        EXPECT_TRUE(hex > 4096u * 8u && hex < 4096u * 8u + 32u) << hex;
    const auto research = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : Only(lines, "EXEC "))
            if (Word(line, 4) != 45)
                kept.push_back(line);
        return kept;
    };
    EXPECT_EQ(research(a).size(), 1u);
    EXPECT_EQ(research(a), research(b));
}

TEST(NetMatch, StartedPlayersWaitForEachOtherUnderASlowNetwork)
{
    // Every datagram 200 ms late: a client that starts first must not be taken for one that left.
    CaseRun run("slowstart", {"QV_STEAM_P2P_DELAY=200"});
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=3", "-frames=40"});
    run.Start("B", {"-frames=40"});
    run.Start("C", {"-frames=40"});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B") && run.Ended("C"); }));
    for (const char* user : {"A", "B", "C"}) {
        SCOPED_TRACE(user);
        const auto log = run.Log(user);
        EXPECT_EQ(First(log, "END "), "END 40") << First(log, "ERROR");
        EXPECT_TRUE(First(log, "DROP ").empty());
    }
    EXPECT_EQ(Only(run.Log("B"), "FRAME "), Only(run.Log("C"), "FRAME "));
}

// A real level, written by the case into its folder and held in memory by each player: carriers
// and fighters of both sides (the fighters with the abilities given), with the data it needs (its
// ship types: a carrier with a hold and a build queue, a fighter; the families they name). Returns
// the arguments both players share.
std::vector<std::string> WriteRealLevel(CaseRun& run, int syncLevel, int frames, const std::string& fighterAbilities,
                                        const std::string& carrierAbilities = "", const std::string& moreSquadrons = "")
{
    const std::string level = run.folder() + "/real.level";
    std::ofstream(level) << "maxPlayers = 2\n"
                            "function NonDetermChunk()\n"
                            "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
                            "end\n"
                            "function DetermChunk()\n"
                            "  addSquadron('CarrierA', 'nm_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
                            "  addSquadron('FighterA', 'nm_fighter', {-3000, 0, 1000}, 0, {0, 0, 0}, 1, 0)\n"
                            "  addSquadron('CarrierB', 'nm_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
                            "  addSquadron('FighterB', 'nm_fighter', {3000, 0, 1000}, 1, {0, 0, 0}, 1, 0)\n"
                         << moreSquadrons << "end\n";
    const std::string data = run.folder() + "/data";
    mkdir(data.c_str(), 0700);
    mkdir((data + "/scripts").c_str(), 0700);
    std::ofstream(data + "/scripts/FamilyList.lua") << "collisionFamily = {\n"
                                                       "  { name = 'Small' }, { name = 'Frigate' }, { name = 'Unmoveable' },\n"
                                                       "}\n"
                                                       "dockFamily = { { name = 'Fighter' } }\n";
    // Squadrons parade round the carriers and rally at their rally points.
    mkdir((data + "/scripts/Formations").c_str(), 0700);
    std::ofstream(data + "/scripts/Formations/nm_parade.lua") << "paradeSlot('misc', {0, 0, 800}, {0, 0, 1}, {1, 0, 0}, 150)\n";
    mkdir((data + "/Ship").c_str(), 0700);
    for (const char* name : {"nm_carrier", "nm_fighter"}) {
        mkdir((data + "/Ship/" + name).c_str(), 0700);
        std::ofstream file(data + "/Ship/" + name + "/" + name + ".ship");
        file << "s = StartShipConfig()\ns.CollisionFamily = \"Frigate\"\n";
        if (std::string(name) == "nm_carrier")
            file << "addAbility(s, \"ShipHold\", 1, 10, 10, \"Hold\", \"\", 1)\n"
                    "addAbility(s, \"CanBuildShips\", 1, \"Fighter\", \"Fighter\")\n"
                    "s.paradeData = \"nm_parade\"\n"
                 << carrierAbilities;
        else
            file << fighterAbilities;
    }
    return {"-frames=" + std::to_string(frames), "-level=" + level, "-data=" + data,
            "-synclevel=" + std::to_string(syncLevel)};
}

// How many orders of the type ran, from the "EXEC <frame> <sender> <slot> <type> <bytes>" lines.
size_t Executed(const std::vector<std::string>& log, const std::string& orderType)
{
    size_t count = 0;
    for (const std::string& line : Only(log, "EXEC ")) {
        std::istringstream words(line);
        std::string exec, frame, sender, slot, type;
        words >> exec >> frame >> sender >> slot >> type;
        count += type == orderType ? 1 : 0;
    }
    return count;
}

// Plays the two players (B joins, A hosts) with their orders to the end; both must end on the last
// frame, never out of sync, with the same sync words every frame and the same EXEC lines.
void PlayAlike(CaseRun& run, const std::vector<std::string>& common, int frames, const std::string& ordersA,
               const std::string& ordersB)
{
    run.Start("B", common, ordersB);
    ASSERT_TRUE(run.Until([&] { return run.Has("B", "ID "); }, std::chrono::seconds(20)));
    auto host = common;
    host.insert(host.begin(), {"-host", "-players=2"});
    run.Start("A", host, ordersA);
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END " + std::to_string(frames)) << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END " + std::to_string(frames)) << First(b, "ERROR");
    EXPECT_TRUE(First(a, "OUTOFSYNC").empty());
    EXPECT_TRUE(First(b, "OUTOFSYNC").empty());
    const auto framesA = Only(a, "FRAME ");
    EXPECT_EQ(framesA, Only(b, "FRAME "));
    EXPECT_GE(framesA.size(), static_cast<size_t>(frames));
    const auto execA = Only(a, "EXEC ");
    const auto execB = Only(b, "EXEC ");
    for (size_t i = 0; i < std::max(execA.size(), execB.size()); ++i) {
        const std::string lineA = i < execA.size() ? execA[i] : "(none)";
        const std::string lineB = i < execB.size() ? execB[i] : "(none)";
        ASSERT_EQ(lineA, lineB) << "the first difference of the execution logs, at line " << i;
    }
}

// The orders of the production, carrier, research, alliance, surrender and shader rows sent through
// the send functions, some naming what the sender does not own (the lock step carries no pause
// orders).
const char* const kRealLevelOrdersA = "5 build CarrierA 3 2\n"
                                      "8 cancelbuild CarrierA 3\n"
                                      "10 pausequeue CarrierA 0\n"
                                      "12 pausejob CarrierA 1\n"
                                      "14 jobtop CarrierA 1\n"
                                      "16 autolaunch CarrierA\n"
                                      "18 autolaunch CarrierB\n"
                                      "20 rally CarrierA 100 0 200\n"
                                      "22 research 4\n"
                                      "24 cancelresearch 4\n"
                                      "26 pauseresearch\n"
                                      "30 alliance 0 1\n"
                                      "40 transfer 1 250\n"
                                      "44 halt FighterA FighterB\n"
                                      "60 scuttle FighterB\n"
                                      "62 shader 0 3 0 2 0.25 0.5 FighterA\n"
                                      "64 shader 16 3 0 1 0.75 FighterA\n";
const char* const kRealLevelOrdersB = "6 build CarrierB 5 1\n"
                                      "9 researchtop 2\n"
                                      "31 alliance 0 0\n"
                                      "42 transfer 0 -30\n"
                                      "46 alliance 1 0\n"
                                      "70 surrender\n";

// Both players play the sync level asked for.
void RealLevelCase(int syncLevel)
{
    CaseRun run("reallevel" + std::to_string(syncLevel));
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, syncLevel, 140, "");
    PlayAlike(run, common, 140, kRealLevelOrdersA, kRealLevelOrdersB);
    const auto a = run.Log("A");
    // Every order planned ran once on each side (the shader values for player 16 stay on A, not
    // sent), and the surrender shows in the level-1 word: the object count in its high half falls
    // by B's two ships.
    EXPECT_EQ(Only(a, "EXEC ").size(), 22u);
    EXPECT_EQ(Only(a, "LOCAL ").size(), 1u);
    EXPECT_TRUE(Only(run.Log("B"), "LOCAL ").empty());
    const auto syncA = SyncByFrame(a);
    ASSERT_EQ(syncA.count(60u), 1u);
    ASSERT_EQ(syncA.count(130u), 1u);
    const auto highHalf = [](const std::string& line) {
        const size_t at = line.find(" L1 ");
        return at == std::string::npos ? 0ul : std::stoul(line.substr(at + 4, 4), nullptr, 16);
    };
    EXPECT_EQ(highHalf(syncA.at(60)), 4u);
    EXPECT_EQ(highHalf(syncA.at(130)), 2u);
}

TEST(NetMatch, ARealLevelsOrdersRunAlikeUnderTheMinimalSyncWord) { RealLevelCase(1); }

TEST(NetMatch, ARealLevelsOrdersRunAlikeUnderTheBinarySyncWord) { RealLevelCase(4); }

// Which frame a player has reached when it sends an order follows its clock, so two runs of one
// match put the orders on different frames. Keyed to the sender's bundles they land alike: frames,
// sync words and executed orders are the same in both runs, which is what lets two builds of the
// game be compared by their match logs.
TEST(NetMatch, OrdersKeyedToBundlesPlayTheSameMatchTwice)
{
    std::vector<std::string> frames[2], executed[2];
    for (int i = 0; i < 2; ++i) {
        CaseRun run("orderpackets" + std::to_string(i));
        ASSERT_NE(run.port(), 0u);
        auto common = WriteRealLevel(run, 4, 140, "");
        common.push_back("-orderpackets");
        PlayAlike(run, common, 140, kRealLevelOrdersA, kRealLevelOrdersB);
        frames[i] = Only(run.Log("A"), "FRAME ");
        executed[i] = Only(run.Log("A"), "EXEC ");
    }
    EXPECT_EQ(executed[0].size(), 22u);
    EXPECT_EQ(executed[0], executed[1]);
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (size_t i = 0; i < frames[0].size(); ++i)
        ASSERT_EQ(frames[0][i], frames[1][i]) << "the first frame that differs between the runs";
}

// The squadron orders on the real level under the binary sync word: the fighters fly, guard,
// parade, dock and launch, change tactics and follow waypoints, and each side also orders the
// other's fighter (refused alike everywhere). The binary word covers the ships' positions, so a
// command installed on one peer only would show within a few frames.
TEST(NetMatch, ARealLevelsSquadronOrdersRunAlike)
{
    CaseRun run("realsquadrons");
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, 4, 160,
                                       "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                       "addAbility(s, \"CanDock\", 1, 0)\n"
                                       "addAbility(s, \"CanLaunch\")\n"
                                       "addAbility(s, \"ParadeCommand\", 1)\n"
                                       "addAbility(s, \"GuardCommand\", 1, 3000, 1000)\n"
                                       "addAbility(s, \"WaypointMove\")\n");
    const std::string ordersA = "5 move -2000 0 3000 FighterA\n"
                                "12 move 0 0 0 FighterB\n"
                                "20 rotate 0 0 -1000 FighterA\n"
                                "30 guard CarrierA FighterA\n"
                                "40 tactics 34 FighterA FighterB\n"
                                "50 parade CarrierA FighterA\n"
                                "60 dock CarrierA FighterA\n"
                                "80 rally CarrierA -1000 0 2500\n"
                                "90 launch CarrierA FighterA\n"
                                "110 waypoints 2 -3000 0 2000 -2500 0 2500 FighterA\n"
                                "120 tempwaypoints 1 -2500 0 2000 FighterA\n"
                                "124 rallyobject CarrierA FighterA\n"
                                "128 salcap FighterB FighterA\n"
                                "134 gate CarrierA FighterA\n"
                                "140 viagate CarrierA FighterA\n";
    const std::string ordersB = "7 attackmove 2500 0 2500 FighterB\n"
                                "15 moveto CarrierA FighterB\n"
                                "25 guard CarrierA FighterA\n"
                                "45 tactics 0x0132 FighterB\n"
                                "70 halt FighterB\n"
                                "100 retire FighterB\n";
    PlayAlike(run, common, 160, ordersA, ordersB);
    const auto a = run.Log("A");
    for (const std::string& line : a) {
        EXPECT_EQ(line.find("parade formation"), std::string::npos) << line;
        EXPECT_EQ(line.find("loadStaticParadeData"), std::string::npos) << line;
    }
    // Every order that left its sender ran on both sides (a launch of a squadron not docked is
    // dropped by its sender and so is a guard order with no target).
    EXPECT_GE(Only(a, "EXEC ").size(), 17u);
    // The ships moved: the binary word changes over the game.
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(150u), 1u);
    EXPECT_NE(sync.at(2), sync.at(150));
}

// The battle orders on the real level under the binary sync word: each side attack-moves, guards
// its carrier, attacks the other's fighter and sends a kamikaze run at the other's carrier. The
// fighters' type has no attack tuning yet (no attack style is registered for its data), so the
// attack and kamikaze orders are refused alike on both peers and the attack-moves fly as moves;
// the guards trail their carriers. Every executed order and every frame's word must match.
TEST(NetMatch, ARealLevelsBattleOrdersRunAlike)
{
    CaseRun run("realbattle");
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, 4, 120,
                                       "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                       "addAbility(s, \"GuardCommand\", 1, 3000, 400)\n");
    const std::string ordersA = "5 attackmove 0 0 1000 FighterA\n"
                                "20 guard CarrierA FighterA\n"
                                "40 attack FighterB FighterA\n"
                                "60 kamikaze CarrierB FighterA\n"
                                "80 attackmove 1000 0 1000 FighterA\n";
    const std::string ordersB = "8 attack FighterA FighterB\n"
                                "12 guard CarrierB FighterB\n"
                                "30 attackmove -2500 0 1000 FighterB\n"
                                "50 kamikaze CarrierA FighterB\n"
                                "70 guard CarrierB FighterB\n";
    PlayAlike(run, common, 120, ordersA, ordersB);
    const auto a = run.Log("A");
    EXPECT_GE(Only(a, "EXEC ").size(), 6u) << "the moves and guards at least";
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(110u), 1u);
    EXPECT_NE(sync.at(2), sync.at(110)) << "the ships moved";
}

// Cloaks and defense fields on the real level under the binary sync word: each side cloaks its
// fighter, switches it off, raises and lowers a field (the fighters carry both, on the one mesh
// state they share, so a field is refused while the cloak is on) and orders the other's fighter
// (refused alike everywhere). Every executed order and every frame's word must match.
TEST(NetMatch, ARealLevelsCloakAndFieldOrdersRunAlike)
{
    CaseRun run("realcloakfield");
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, 4, 150,
                                       "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                       "addAbility(s, \"CloakAbility\", 1, 1, 0, 100, 1, 10, 1, 20)\n"
                                       "addAbility(s, \"DefenseFieldAbility\", 1, 0, 300, 100, 5, 1, 1, 50, '')\n");
    // Setting either field state clears the other, as the game's data has it.
    std::ofstream(run.folder() + "/data/scripts/MeshAnimation.lua")
        << "inclusive = {}\n"
           "exclusive = { 'DefenseFieldActivate', 'DefenseFieldDeActivate',\n"
           "              'DefenseFieldDeActivate', 'DefenseFieldActivate' }\n";
    const std::string ordersA = "5 cloak on FighterA\n"
                                "10 field on FighterA\n"
                                "20 move -2000 0 2000 FighterA\n"
                                "40 cloak off FighterA\n"
                                "50 field on FighterA\n"
                                "60 cloak on FighterB\n"
                                "90 field off FighterA\n"
                                "110 cloak on FighterA\n";
    const std::string ordersB = "8 field on FighterB\n"
                                "12 field off FighterB\n"
                                "30 field off FighterB\n"
                                "45 cloak on FighterB\n"
                                "70 field on FighterA\n"
                                "100 cloak off FighterB\n";
    PlayAlike(run, common, 150, ordersA, ordersB);
    const auto a = run.Log("A");
    // The cloak (31) and field (37) orders ran.
    EXPECT_GE(Executed(a, "31"), 5u);
    EXPECT_GE(Executed(a, "37"), 6u);
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(140u), 1u);
    EXPECT_NE(sync.at(2), sync.at(140));
}

// Hyperspace gates on the real level under the binary sync word: each side pairs its carrier with
// a second one far behind (paying the set-up cost from its starting RUs), sends its fighter through
// the pair (and A's once more, from the far gate, losing its destination gate to a scuttle while
// in transit, which drops it out at once), and orders a gate of the other side (refused alike
// everywhere). Every executed order and every frame's word must match.
TEST(NetMatch, ARealLevelsGateOrdersRunAlike)
{
    CaseRun run("realgates");
    ASSERT_NE(run.port(), 0u);
    auto common = WriteRealLevel(run, 4, 240,
                                 "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                 "addAbility(s, \"HyperSpaceCommand\", 1, 1, 10, 400, 1, 2)\n"
                                 "addAbility(s, \"HyperSpaceViaGateCommand\", 1, 2, 1.5, 0.1)\n",
                                 "addAbility(s, \"FormHyperspaceGateCommand\", 1, 1000, 500, 5, 10)\n",
                                 "  addSquadron('GateA', 'nm_carrier', {-3000, 0, -6000}, 0, {0, 0, 0}, 1, 0)\n"
                                 "  addSquadron('GateB', 'nm_carrier', {3000, 0, -6000}, 1, {0, 0, 0}, 1, 0)\n");
    common.push_back("-resstart=1000");
    const std::string ordersA = "5 gate GateA CarrierA\n"
                                "12 viagate CarrierA FighterA\n"
                                "30 gate GateB CarrierB\n"
                                "130 viagate GateA FighterA\n"
                                "205 scuttle CarrierA\n";
    const std::string ordersB = "8 gate CarrierB GateB\n"
                                "20 viagate CarrierB FighterB\n"
                                "40 viagate CarrierA FighterA\n";
    PlayAlike(run, common, 240, ordersA, ordersB);
    const auto a = run.Log("A");
    // The three gate (27) and four via-gate (28) orders ran on both sides.
    EXPECT_EQ(Executed(a, "27"), 3u);
    EXPECT_EQ(Executed(a, "28"), 4u);
    // "SQUAD <frame> <name> group <g> command <c>": each fighter took its journey (command 14) and
    // came out of it; A's fighter set off a second time.
    size_t journeysA = 0, endsB = 0;
    for (const std::string& line : Only(a, "SQUAD ")) {
        journeysA += line.find(" FighterA group 0 command 14") != std::string::npos ? 1 : 0;
        endsB += line.find(" FighterB group 0 command 0") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(journeysA, 2u);
    EXPECT_EQ(endsB, 2u) << "at the start and after its journey";
    // The scuttle (25) ran, and A's second journey, which would have lasted past the game's end,
    // ended within two frames of it.
    ASSERT_EQ(Executed(a, "25"), 1u);
    uint64_t scuttled = 0, dropped = 0;
    for (const std::string& line : Only(a, "EXEC "))
        scuttled = Word(line, 4) == 25 ? Word(line, 1) : scuttled;
    for (const std::string& line : Only(a, "SQUAD ")) {
        if (line.find(" FighterA group 0 command 0") != std::string::npos && Word(line, 1) > 140)
            dropped = Word(line, 1);
    }
    EXPECT_GE(dropped, scuttled);
    EXPECT_LE(dropped, scuttled + 2) << "dropped out when its gate was lost";
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(230u), 1u);
    EXPECT_NE(sync.at(2), sync.at(230)) << "the fighters travelled";
}

// A ship type's flight: the ship controller, its turning and banking, and its top speeds.
std::string FlightTuning(int mainSpeed, int thrusterSpeed)
{
    return "s.controllerType = \"Ship\"\n"
           "s.rotationMaxSpeed = 115\n"
           "s.maxBankingAmount = 35\n"
           "s.descendPitch = 45\n"
           "s.thrusterUsage = 0.3\n"
           "s.mainEngineMaxSpeed = " +
           std::to_string(mainSpeed) + "\ns.thrusterMaxSpeed = " + std::to_string(thrusterSpeed) + "\n";
}

// `count` (one or two) points named `base`0, `base`1 on the model: the first `height` above the
// root, the second as far below, each heading along z with its left along x.
void AddPointJoints(PMXWrite::Model& model, const std::string& base, int count, float height)
{
    for (int i = 0; i < count; ++i) {
        const std::string name = base + std::to_string(i);
        const float y = i == 0 ? height : -height;
        model.joints.push_back(PMXWrite::Joint{name, "Root", vector3(0, y, 0), vector3::zero, vector3::zero});
        model.joints.push_back(PMXWrite::Joint{name + "Heading", "Root", vector3(0, y, 10), vector3::zero, vector3::zero});
        model.joints.push_back(PMXWrite::Joint{name + "Left", "Root", vector3(5, y, 0), vector3::zero, vector3::zero});
    }
}

// The level's frigate: a type that can be salvage-captured (two seconds, always capturable, it
// docks with its capturer) at the two capture points of its model, a box with the points' joints
// above and below it; and the carrier's model, which the carrier's script loads.
void WriteCapturableFrigate(const std::string& data)
{
    const std::string folder = data + "/Ship/nm_frigate";
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "/nm_frigate.ship") << "s = StartShipConfig()\n"
                                                  "s.CollisionFamily = \"Frigate\"\n"
                                                  "s.DockFamily = \"Fighter\"\n"
                                               << FlightTuning(150, 100)
                                               << "LoadModel(s)\n"
                                                  "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                                  "addAbility(s, \"CanBeSalvageCaptured\", 2, 0, 1, 1, 0)\n";
    PMXWrite::Model model = PMXWrite::BoxModel(vector3(20.0f, 10.0f, 40.0f), false, false);
    AddPointJoints(model, "CapturePoint", 2, 40.0f);
    std::string error;
    ASSERT_TRUE(PMXWrite::WriteModelFile(model, folder + "/nm_frigate.pmx", &error)) << error;
    // The carrier's model: a box with a dock path inside it for the craft's family.
    const vector3 carrierHalf(60.0f, 30.0f, 120.0f);
    PMXWrite::Model carrier = PMXWrite::BoxModel(carrierHalf, false, false);
    std::vector<PMXWrite::DockPath> paths = PMXWrite::SampleDockPaths(carrierHalf);
    // A straight, forgiving way in along the carrier's axis: a tow carries its prize through it.
    PMXWrite::DockPoint queue, approach, inside;
    queue.position = vector3(0.0f, 0.0f, -6.0f * carrierHalf.z);
    queue.queueOrigin = 1;
    queue.tolerance = 200.0f;
    approach.position = vector3(0.0f, 0.0f, -3.0f * carrierHalf.z);
    approach.tolerance = 200.0f;
    approach.maxSpeed = 200.0f;
    inside.position = vector3::zero;
    inside.tolerance = 150.0f;
    inside.maxSpeed = 100.0f;
    paths[0].points = {queue, approach, inside};
    carrier.extras.push_back(PMXWrite::DockChunk(paths));
    ASSERT_TRUE(PMXWrite::WriteModelFile(carrier, data + "/Ship/nm_carrier/nm_carrier.pmx", &error)) << error;
}

// A craft that docks (with the fighters), launches and parades; the level's fighter as such a craft
// that salvage-captures from 200 units, and its carrier's abilities as one that takes
// salvage-captured ships in (with its model).
std::string DockingCraft()
{
    return "s.DockFamily = \"Fighter\"\n" + FlightTuning(400, 300) +
           "addAbility(s, \"MoveCommand\", 1, 0)\n"
           "addAbility(s, \"CanDock\", 1, 0)\n"
           "addAbility(s, \"CanLaunch\")\n"
           "addAbility(s, \"ParadeCommand\", 1)\n";
}
std::string SalvageCraft() { return DockingCraft() + "addAbility(s, \"SalCapCommand\", 1, 200, 0, 0)\n"; }
const char* const kSalvageCarrier = "s.canBeDockForSalvageCapture = 1\nLoadModel(s)\n";

// Salvage capture on the real level under the binary sync word: A's two salvage craft latch onto
// B's frigate, the one that fills the last point tows it to A's carrier and, docked, the frigate
// is A's; B orders A's craft and sends its own fighter at A's carrier, which cannot be taken
// (refused alike everywhere). Every frame's word, every executed order and every change of owner
// must match.
TEST(NetMatch, ARealLevelsSalvageCaptureOrdersRunAlike)
{
    CaseRun run("realsalcap");
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, 4, 1000,
                                       SalvageCraft(), kSalvageCarrier,
                                       "  addSquadron('SalvagerA', 'nm_fighter', {-2800, 0, 1000}, 0, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('FrigateB', 'nm_frigate', {-3000, 0, 1800}, 1, {0, 0, 0}, 1, 0)\n");
    ASSERT_NO_FATAL_FAILURE(WriteCapturableFrigate(run.folder() + "/data"));
    const std::string ordersA = "5 salcap FrigateB FighterA\n"
                                "40 salcap FrigateB SalvagerA\n";
    const std::string ordersB = "10 salcap CarrierA FighterB\n"
                                "20 salcap FrigateB FighterA\n";
    PlayAlike(run, common, 1000, ordersA, ordersB);
    const auto a = run.Log("A");
    EXPECT_EQ(Only(a, "OWNER "), Only(run.Log("B"), "OWNER "));
    // The frigate began as B's (slot 1) and became A's (slot 0) once.
    std::vector<std::string> frigate;
    uint64_t taken = 0;
    for (const std::string& line : Only(a, "OWNER ")) {
        if (line.find(" FrigateB ") == std::string::npos)
            continue;
        frigate.push_back(line.substr(line.rfind(' ') + 1));
        taken = Word(line, 1);
    }
    EXPECT_EQ(frigate, (std::vector<std::string>{"1", "0"}));
    // A craft took the tow home (its dock command, 4) before the frigate changed hands; then the
    // frigate itself went into the carrier's hold.
    uint64_t towed = 0;
    bool frigateDocked = false;
    for (const std::string& line : Only(a, "SQUAD ")) {
        if (towed == 0 && (line.find(" FighterA group 0 command 4") != std::string::npos ||
                           line.find(" SalvagerA group 0 command 4") != std::string::npos))
            towed = Word(line, 1);
        frigateDocked = frigateDocked || line.find(" FrigateB group 0 command 4") != std::string::npos;
    }
    EXPECT_GT(towed, 40u);
    EXPECT_GT(taken, towed);
    EXPECT_TRUE(frigateDocked);
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(990u), 1u);
    EXPECT_NE(sync.at(2), sync.at(990));
}

// The economy's types beside the capturable frigate: a harvester (a hold of 10 RUs filled at 10 a
// second), a boarder that captures, a frigate boarded at the frigate model's two capture points in
// three seconds, a rock of 100 RUs with two slots and a wreck of 200 RUs with one (boxes with their
// "Latch" joints).
void WriteEconomyTypes(const std::string& data)
{
    ASSERT_NO_FATAL_FAILURE(WriteCapturableFrigate(data));
    const std::string craft = "s.CollisionFamily = \"Small\"\n" + DockingCraft();
    const std::pair<const char*, std::string> ships[] = {
        {"nm_harvester", craft + "addAbility(s, \"Harvest\", 1, 10, 10, 0)\n"},
        {"nm_boarder", craft + "addAbility(s, \"CaptureCommand\", 1, 0)\n"},
        {"nm_boardable", "s.CollisionFamily = \"Frigate\"\n" + FlightTuning(150, 100) +
                             "LoadModel(s)\n"
                             "addAbility(s, \"MoveCommand\", 1, 0)\n"
                             "addAbility(s, \"CanBeCaptured\", 3, 0.5)\n"},
    };
    for (const auto& [name, script] : ships) {
        const std::string folder = data + "/Ship/" + name;
        mkdir(folder.c_str(), 0700);
        std::ofstream(folder + "/" + name + ".ship") << "s = StartShipConfig()\n" << script;
    }
    std::ifstream frigate(data + "/Ship/nm_frigate/nm_frigate.pmx", std::ios::binary);
    std::ofstream(data + "/Ship/nm_boardable/nm_boardable.pmx", std::ios::binary) << frigate.rdbuf();
    mkdir((data + "/Resource").c_str(), 0700);
    const struct {
        const char* kind;
        const char* name;
        const char* script;
        int points;
    } resources[] = {
        {"Asteroid", "nm_rock", "a = StartAsteroidConfig()\na.resourceValue = 100\n", 2},
        {"Salvage", "nm_wreck", "a = StartSalvageConfig()\na.resourceValue = 200\n", 1},
    };
    for (const auto& resource : resources) {
        const std::string folder = data + "/Resource/" + resource.kind + "/" + resource.name;
        mkdir((data + "/Resource/" + resource.kind).c_str(), 0700);
        mkdir(folder.c_str(), 0700);
        std::ofstream(folder + "/" + resource.name + ".resource") << resource.script;
        PMXWrite::Model model = PMXWrite::BoxModel(vector3(30.0f, 30.0f, 30.0f), false, false);
        AddPointJoints(model, "Latch", resource.points, 50.0f);
        std::string error;
        ASSERT_TRUE(PMXWrite::WriteModelFile(model, folder + "/" + resource.name + ".pmx", &error)) << error;
    }
}

// Harvesting and capturing on the real level under the binary sync word: each side's harvester
// mines the rocks (A's given the first, B's picking its own) and unloads at its carrier, A's fighter
// carries the wreck home, A's boarders board B's frigate and take it, B's boarder tries A's carrier
// (it cannot be boarded: refused alike everywhere). Every frame's word, every executed order, every
// change of a player's RUs and of an owner must match, and the RUs must grow from the harvest and
// the wreck.
TEST(NetMatch, ARealLevelsHarvestAndCaptureOrdersRunAlike)
{
    CaseRun run("realeconomy");
    ASSERT_NE(run.port(), 0u);
    const auto common = WriteRealLevel(run, 4, 1200,
                                       SalvageCraft(), kSalvageCarrier,
                                       "  addSquadron('HarvesterA', 'nm_harvester', {-2500, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('HarvesterB', 'nm_harvester', {2500, 0, 1500}, 1, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('BoarderA0', 'nm_boarder', {-1000, 0, 3000}, 0, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('BoarderA1', 'nm_boarder', {-1200, 0, 3000}, 0, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('BoarderB', 'nm_boarder', {1000, 0, 3000}, 1, {0, 0, 0}, 1, 0)\n"
                                       "  addSquadron('BoardableB', 'nm_boardable', {0, 0, 4000}, 1, {0, 0, 0}, 1, 0)\n"
                                       "  addAsteroid('nm_rock', {-2500, 0, 3000}, 100, 0, 0, 0, 0)\n"
                                       "  addAsteroid('nm_rock', {2500, 0, 3000}, 100, 0, 0, 0, 0)\n"
                                       "  addSalvage('nm_wreck', {-3000, 300, 2200}, 100, 0, 0, 0, 0)\n");
    ASSERT_NO_FATAL_FAILURE(WriteEconomyTypes(run.folder() + "/data"));
    const std::string ordersA = "5 harvest asteroid0 HarvesterA\n"
                                "6 salcap salvage0 FighterA\n"
                                "12 capture BoardableB BoarderA0 BoarderA1\n";
    const std::string ordersB = "8 harvest - HarvesterB\n"
                                "15 capture CarrierA BoarderB\n";
    PlayAlike(run, common, 1200, ordersA, ordersB);
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    EXPECT_EQ(Only(a, "OWNER "), Only(b, "OWNER "));
    EXPECT_EQ(Only(a, "RU "), Only(b, "RU "));
    // "RU <frame> <slot> <units>": each side's account rose (it never falls here).
    std::map<uint64_t, std::vector<uint64_t>> units;
    for (const std::string& line : Only(a, "RU "))
        units[Word(line, 2)].push_back(Word(line, 3));
    for (uint64_t slot : {0u, 1u}) {
        SCOPED_TRACE(slot);
        ASSERT_GE(units[slot].size(), 2u) << "income came";
        EXPECT_TRUE(std::is_sorted(units[slot].begin(), units[slot].end()));
    }
    // A's wreck (200 RUs, credited once) and harvest together bring more than B's harvest alone.
    EXPECT_GE(units[0].back() - units[0].front(), 200u * 1024u);
    EXPECT_GT(units[1].back(), units[1].front());
    // B's boarded frigate began as B's (slot 1) and became A's (slot 0) once; A's carrier stayed A's.
    std::vector<std::string> boarded, carrier;
    for (const std::string& line : Only(a, "OWNER ")) {
        if (line.find(" BoardableB ") != std::string::npos)
            boarded.push_back(line.substr(line.rfind(' ') + 1));
        if (line.find(" CarrierA ") != std::string::npos)
            carrier.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(boarded, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(carrier, (std::vector<std::string>{"0"}));
    // Each harvester took up the harvest (its command, 5).
    for (const char* name : {" HarvesterA ", " HarvesterB "}) {
        bool harvesting = false;
        for (const std::string& line : Only(a, "SQUAD "))
            harvesting = harvesting || (line.find(name) != std::string::npos &&
                                        line.compare(line.size() - std::strlen(" command 5"), std::string::npos, " command 5") == 0);
        EXPECT_TRUE(harvesting) << name;
    }
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(1190u), 1u);
    EXPECT_NE(sync.at(2), sync.at(1190));
}

// Navigation on the real level under the binary sync word: each side's fighter jumps through
// hyperspace (paid from its starting RUs), lays a box of mine points, follows waypoints and is
// de-spawned; the carriers jump off the map. Every frame's word and executed order must match.
TEST(NetMatch, ARealLevelsNavigationOrdersRunAlike)
{
    CaseRun run("realnavigation");
    ASSERT_NE(run.port(), 0u);
    auto common = WriteRealLevel(run, 4, 200,
                                 "addAbility(s, \"MoveCommand\", 1, 0)\n"
                                 "addAbility(s, \"WaypointMove\")\n"
                                 "addAbility(s, \"HyperSpaceCommand\", 1, 1, 10, 400, 1, 2)\n"
                                 "addAbility(s, \"MinelayerAbility\", 1, 0.5)\n");
    common.push_back("-resstart=1000");
    const std::string ordersA = "5 hyperspace -3000 0 6000 FighterA\n"
                                "90 mines -3200 0 5800 -3200 0 6000 -3000 100 6000 FighterA\n"
                                "170 despawn FighterA\n";
    const std::string ordersB = "8 waypoints 2 3000 0 2000 2500 0 2500 FighterB\n"
                                "60 hyperspace 3000 0 -6000 FighterB\n"
                                "150 despawn FighterB\n";
    PlayAlike(run, common, 200, ordersA, ordersB);
    const auto a = run.Log("A");
    EXPECT_GE(Only(a, "EXEC ").size(), 6u);
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(190u), 1u);
    EXPECT_NE(sync.at(2), sync.at(190)) << "the fighters moved";
}

// A production level: both players' carriers build fighters of their race's build file (100 RUs
// over one second, one supply each, three allowed), research from their race's research file (a
// free study done a tick after it starts, a costly one that never ends without research modules),
// with the unit caps of the race's folder. Returns the arguments both players share.
std::vector<std::string> WriteProductionLevel(CaseRun& run, int frames)
{
    const auto common = WriteRealLevel(run, 4, frames,
                                       "s.BuildFamily = \"Fighter\"\n"
                                       "s.DockFamily = \"Fighter\"\n"
                                       "s.buildCost = 100\n"
                                       "s.buildTime = 1\n"
                                       "setSupplyValue(s, \"Fighter\", 1)\n");
    const std::string data = run.folder() + "/data";
    // Ships without a model bump into each other: bumps that do no damage, so none dies of them.
    std::ofstream(data + "/scripts/tuning.lua") << "CollisionInfo = { normalCollisionDamageMultiplier = 0 }\n";
    std::ofstream(data + "/scripts/FamilyList.lua") << "collisionFamily = {\n"
                                                       "  { name = 'Small' }, { name = 'Frigate' }, { name = 'Unmoveable' },\n"
                                                       "}\n"
                                                       "dockFamily = { { name = 'Fighter' } }\n"
                                                       "buildFamily = { { name = 'Fighter' } }\n"
                                                       "displayFamily = { { name = 'Fighter' } }\n"
                                                       "unitcapsFamily = { { name = 'Fighter' } }\n";
    for (const char* folder : {"/Scripts", "/Scripts/Races", "/Scripts/Races/Nm", "/Scripts/Races/Nm/UnitCaps"})
        mkdir((data + folder).c_str(), 0700);
    std::ofstream(data + "/Scripts/Races/Nm.lua") << "Number_Properties = { cfg_race_is_playable = 1 }\n"
                                                     "String_Properties = {\n"
                                                     "  path_build = 'data:scripts/nm_build.lua',\n"
                                                     "  path_research = 'data:scripts/nm_research.lua',\n"
                                                     "}\n";
    std::ofstream(data + "/Scripts/Races/Nm/UnitCaps/Normal.lua") << "supplyLimit('Fighter', 3)\n";
    std::ofstream(data + "/scripts/nm_build.lua") << "build = { { Type = 0, ThingToBuild = 'nm_fighter' } }\n";
    std::ofstream(data + "/scripts/nm_research.lua") << "research = {\n"
                                                        "  { Name = 'QuickStudy', Cost = 0, Time = 1 },\n"
                                                        "  { Name = 'LongStudy', Cost = 500, Time = 60 },\n"
                                                        "}\n";
    auto arguments = common;
    arguments.push_back("-resstart=1000");
    return arguments;
}

// A level of four fighters a side that form strike groups (one formation, "SG_Pair", limiting
// their one supply family), with the data it needs. Returns the arguments both players share.
std::vector<std::string> WriteGroupLevel(CaseRun& run, int frames)
{
    const std::string level = run.folder() + "/groups.level";
    std::ofstream out(level);
    out << "maxPlayers = 2\n"
           "function NonDetermChunk()\n"
           "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
           "end\n"
           "function DetermChunk()\n";
    for (int k = 1; k <= 4; ++k) {
        out << "  addSquadron('FighterA" << k << "', 'nm_fighter', {" << -3000 + k * 200 << ", 0, 1000}, 0, {0, 0, 0}, 1, 0)\n";
        out << "  addSquadron('FighterB" << k << "', 'nm_fighter', {" << 3000 - k * 200 << ", 0, 1000}, 1, {0, 0, 0}, 1, 0)\n";
    }
    out << "end\n";
    out.close();
    const std::string data = run.folder() + "/data";
    for (const char* folder : {"", "/scripts", "/scripts/strike groups", "/Ship", "/Ship/nm_fighter"})
        mkdir((data + folder).c_str(), 0700);
    std::ofstream(data + "/scripts/tuning.lua") << "CollisionInfo = { normalCollisionDamageMultiplier = 0 }\n";
    std::ofstream(data + "/scripts/FamilyList.lua") << "collisionFamily = {\n"
                                                       "  { name = 'Small' }, { name = 'Frigate' }, { name = 'Unmoveable' },\n"
                                                       "}\n"
                                                       "unitcapsFamily = { { name = 'Fighter' } }\n";
    std::ofstream(data + "/scripts/strike groups/SG_Pair.lua")
        << "Name = 'SG_Pair'\n"
           "SpacingRange = { 100, 1.5, 100, 1.5 }\n"
           "SupplyLimits = { Fighter = 10 }\n"
           "strikegroup = { Name = 'root',\n"
           "  Children = { { Name = 'left', OffsetFromParent = { -1, 0, -1 } },\n"
           "               { Name = 'right', OffsetFromParent = { 1, 0, -1 } } } }\n";
    std::ofstream(data + "/Ship/nm_fighter/nm_fighter.ship") << "s = StartShipConfig()\n"
                                                                "s.CollisionFamily = \"Frigate\"\n"
                                                                "setSupplyValue(s, \"Fighter\", 1)\n"
                                                                "addAbility(s, \"MoveCommand\", 1, 0)\n";
    return {"-frames=" + std::to_string(frames), "-level=" + level, "-data=" + data, "-synclevel=4"};
}

// Strike groups formed, moved together to their stations, rotated, split off by a plain move,
// left, and sent to an object, between two processes under the binary sync word: every frame's
// words and every executed order agree.
TEST(NetMatch, ARealLevelsGroupMovesRunAlike)
{
    CaseRun run("realgroups");
    ASSERT_NE(run.port(), 0u);
    const int frames = 160;
    const auto common = WriteGroupLevel(run, frames);
    const std::string ordersA = "5 formgroup 0 FighterA1 FighterA2 FighterA3\n"
                                "15 groupmove -2000 0 3000 FighterA1 FighterA2 FighterA3 FighterA4\n"
                                "40 rotate 0 0 -1000 FighterA1 FighterA2 FighterA3\n"
                                "60 move -1000 0 -1000 FighterA1\n"
                                "80 leavegroup 1 FighterA2\n"
                                "90 moveto FighterB1 FighterA3 FighterA4\n";
    const std::string ordersB = "6 formgroup 0 FighterB1 FighterB2 FighterB3 FighterB4\n"
                                "20 groupmove 2000 0 3000 FighterB1 FighterB2 FighterB3 FighterB4\n"
                                "50 move 0 0 -2000 FighterB2 FighterB3\n"
                                "70 rotate 1000 0 0 FighterB1 FighterB4\n"
                                "100 groupmove 0 0 0 FighterB1 FighterB2 FighterB3 FighterB4\n";
    PlayAlike(run, common, frames, ordersA, ordersB);
    const auto a = run.Log("A");
    EXPECT_EQ(Only(a, "EXEC ").size(), 11u);
    // Both sides saw the same squadrons join and leave the same groups under the same commands.
    const auto squadsA = Only(a, "SQUAD ");
    EXPECT_EQ(squadsA, Only(run.Log("B"), "SQUAD "));
    // The last line of each squadron: A2 left its group, A1 was split off it; A3 still shares a
    // group with nobody but the rest; B2 and B3 were split off and B's group moved on.
    std::map<std::string, std::string> last;
    std::set<std::string> grouped;
    for (const std::string& line : squadsA) {
        std::istringstream words(line);
        std::string tag, frame, name, group, id;
        words >> tag >> frame >> name >> group >> id;
        last[name] = id;
        if (id != "0")
            grouped.insert(name);
    }
    EXPECT_EQ(grouped, (std::set<std::string>{"FighterA1", "FighterA2", "FighterA3", "FighterB1", "FighterB2",
                                              "FighterB3", "FighterB4"}))
        << "the formed groups";
    EXPECT_EQ(last["FighterA1"], "0") << "split off by a plain move";
    EXPECT_EQ(last["FighterA2"], "0") << "left its group";
    EXPECT_EQ(last["FighterB2"], "0");
    EXPECT_NE(last["FighterB1"], "0");
    // The orders changed the game: the binary word differs between the start and the end.
    const auto sync = SyncByFrame(a);
    ASSERT_EQ(sync.count(2u), 1u);
    ASSERT_EQ(sync.count(150u), 1u);
    EXPECT_NE(sync.at(2), sync.at(150));
}

// Production between two processes under the binary sync word (the level-1 word beside it): both
// build (A's jobs numbered by A's predictions, then by B's execution that predicted nothing, and
// the other way round), cancel, build past their unit caps, research, transfer RUs and a squadron,
// and B surrenders. Every frame's words and every executed order agree, and at the end every
// queue shows on both sides the jobs it holds, with the ids the executed orders gave them.
TEST(NetMatch, ARealLevelsProductionRunsAlike)
{
    CaseRun run("realproduction");
    ASSERT_NE(run.port(), 0u);
    const int frames = 200;
    const auto common = WriteProductionLevel(run, frames);
    const std::string ordersA = "5 build CarrierA nm_fighter 2\n"
                                "6 research QuickStudy\n"
                                "8 build CarrierA nm_fighter 1\n"
                                "10 cancelbuild CarrierA 3\n"
                                "12 research LongStudy\n"
                                "14 alliance 0 1\n"
                                "20 cancelresearch LongStudy\n"
                                "25 transfer 1 250 FighterA\n"
                                "40 build CarrierA nm_fighter 3\n"
                                "50 pausejob CarrierA 5\n"
                                "52 jobtop CarrierA 6\n";
    const std::string ordersB = "5 build CarrierB nm_fighter 1\n"
                                "7 research LongStudy\n"
                                "9 researchtop LongStudy\n"
                                "10 build CarrierB nm_fighter 4\n"
                                "14 alliance 0 0\n"
                                "45 transfer 0 -30\n"
                                "150 surrender\n";
    PlayAlike(run, common, frames, ordersA, ordersB);
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    // Every order sent ran once on each side.
    EXPECT_EQ(Only(a, "EXEC ").size(), 18u);
    // The ships, counted in the level-1 word's high half: before the surrender, A's carrier and the
    // three fighters its supply allows (FighterA went to its ally B), B's carrier, its fighter,
    // FighterA and the one fighter B's supply allowed before FighterA came; after it, A's four.
    const auto sync = SyncByFrame(a);
    const auto ships = [&](uint32_t frame) {
        const std::string& line = sync.at(frame);
        return std::stoul(line.substr(line.find(" L1 ") + 4, 4), nullptr, 16);
    };
    ASSERT_EQ(sync.count(140u), 1u);
    ASSERT_EQ(sync.count(199u), 1u);
    EXPECT_EQ(ships(140), 8u);
    EXPECT_EQ(ships(199), 4u);
    // Each queue's jobs, frame by frame, alike on both sides.
    const auto queueA = Only(a, "QUEUE ");
    const auto queueB = Only(b, "QUEUE ");
    ASSERT_EQ(queueA.size(), queueB.size());
    const auto jobsOf = [](const std::string& line) { return line.substr(0, line.find(" ui")); };
    const auto changes = [&](const std::vector<std::string>& lines, const std::string& carrier) {
        std::vector<std::string> seen;
        for (const std::string& line : lines) {
            if (line.find(" " + carrier + " ") == std::string::npos)
                continue;
            const std::string jobs = jobsOf(line).substr(jobsOf(line).find(" jobs") + 1);
            if (seen.empty() || seen.back() != jobs)
                seen.push_back(jobs);
        }
        return seen;
    };
    for (size_t i = 0; i < queueA.size(); ++i)
        ASSERT_EQ(jobsOf(queueA[i]), jobsOf(queueB[i])) << "line " << i;
    // The ids the executed orders gave: A's two jobs, its third, job 3 cancelled, job 1 built
    // (then three more, 4 to 6); B's one job, then four more (2 to 5).
    const std::vector<std::string> carrierA = changes(queueA, "CarrierA");
    ASSERT_GE(carrierA.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(carrierA.begin(), carrierA.begin() + 5),
              (std::vector<std::string>{"jobs", "jobs 1 2", "jobs 1 2 3", "jobs 1 2", "jobs 2"}));
    const std::vector<std::string> carrierB = changes(queueB, "CarrierB");
    ASSERT_GE(carrierB.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(carrierB.begin(), carrierB.begin() + 3),
              (std::vector<std::string>{"jobs", "jobs 1", "jobs 1 2 3 4 5"}));
    // The sender predicted its ids, the other side predicted none, and once an order ran each
    // side shows the jobs it holds under the ids they were given.
    const auto predicted = [](const std::vector<std::string>& lines, const std::string& carrier) {
        for (const std::string& line : lines) {
            if (line.find(" " + carrier + " ") != std::string::npos && line.back() != 'd')
                return true;
        }
        return false;
    };
    EXPECT_TRUE(predicted(queueA, "CarrierA"));
    EXPECT_FALSE(predicted(queueB, "CarrierA"));
    EXPECT_TRUE(predicted(queueB, "CarrierB"));
    EXPECT_FALSE(predicted(queueA, "CarrierB"));
    // At frame 140 every job that supply allowed is built: A's job 5 is paused and its job 6 waits
    // for supply behind it (moving it to the top stopped behind the leading run of the same item);
    // B's jobs 2 to 5 wait unpaid, FighterA having taken B's last unit of supply.
    std::map<std::string, std::string> at140;
    for (const std::string& line : queueA) {
        if (line.rfind("QUEUE 140 ", 0) == 0)
            at140[line.substr(10, 8)] = jobsOf(line).substr(19);
    }
    EXPECT_EQ(at140, (std::map<std::string, std::string>{{"CarrierA", "jobs 5 6"}, {"CarrierB", "jobs 2 3 4 5"}}));
    int settled = 0;
    for (const auto* lines : {&queueA, &queueB}) {
        for (const std::string& line : *lines) {
            if (line.find(" 140 CarrierA ") == std::string::npos && line.find(" 140 CarrierB ") == std::string::npos)
                continue;
            ++settled;
            const std::string jobs = jobsOf(line).substr(jobsOf(line).find(" jobs") + 5);
            EXPECT_EQ(line.substr(line.find(" ui")), " ui" + jobs + " predicted") << line;
        }
    }
    EXPECT_EQ(settled, 4) << "both queues on both sides at frame 140";
}

}  // namespace

namespace {

// The MD5 of a file as coreutils' md5sum gives it (an oracle apart from the engine's own).
std::string Md5OfFile(const std::string& path)
{
    std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    char digest[33] = {};
    if (pipe == nullptr)
        return {};
    const size_t got = std::fread(digest, 1, 32, pipe);
    pclose(pipe);
    return std::string(digest, got);
}

// The frame and execution lines of a fetched-level match.
struct MatchLines {
    std::vector<std::string> frames;
    std::vector<std::string> exec;
};

// The content download between processes: A hosts with the level file and a badge of its own; B
// has neither. B fetches both before the game; then 600 frames of the real universe on the level
// B received run alike on both (every frame's binary and level-1 words, every executed order), and
// both log the same level digest, that of the level file. With `tmsUrl`, both players run the
// online-service client against it.
void FetchedLevelCase(const std::string& name, std::vector<std::string> environment, const std::string& tmsUrl, bool orders, MatchLines& out)
{
    CaseRun run(name, std::move(environment));
    ASSERT_NE(run.port(), 0u);
    const int frames = 600;
    const auto withLevel = WriteRealLevel(run, 4, frames, "");
    // The badge: bytes that hardly compress, several chunks' worth.
    const std::string badgeFolder = run.folder() + "/a-badges";
    mkdir(badgeFolder.c_str(), 0700);
    std::string badge = "TGA";
    uint32_t x = 99;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1664525u + 1013904223u;
        badge.push_back(static_cast<char>(x >> 24));
    }
    std::ofstream(badgeFolder + "/flag.tga", std::ios::binary) << badge;
    std::vector<std::string> forA = withLevel;
    forA.push_back("-badge=" + badgeFolder + "/flag.tga");
    std::vector<std::string> forB;
    for (const std::string& argument : withLevel)
        forB.push_back(argument.rfind("-level=", 0) == 0 ? std::string("-fetch") : argument);
    if (!tmsUrl.empty()) {
        forA.push_back("-tmsurl=" + tmsUrl);
        forB.push_back("-tmsurl=" + tmsUrl);
    }
    const std::string ordersA = "5 build CarrierA 3 2\n"
                                "20 rally CarrierA 100 0 200\n"
                                "44 halt FighterA\n"
                                "300 move 500 0 500 FighterA\n";
    const std::string ordersB = "6 build CarrierB 5 1\n"
                                "9 researchtop 2\n"
                                "150 move -500 0 -500 FighterB\n";
    run.Start("B", forB, orders ? ordersB : "");
    ASSERT_TRUE(run.Until([&] { return run.Has("B", "ID "); }, std::chrono::seconds(20)));
    forA.insert(forA.begin(), {"-host", "-players=2"});
    run.Start("A", forA, orders ? ordersA : "");
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }, std::chrono::seconds(100)));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END " + std::to_string(frames)) << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END " + std::to_string(frames)) << First(b, "ERROR");
    // B asked for the level and the badge; A served both.
    EXPECT_FALSE(First(a, "TRACE").empty());
    const auto traced = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(traced(a, "Received LEVEL request from"));
    EXPECT_TRUE(traced(a, "Received BADGE request from"));
    EXPECT_FALSE(traced(b, "Received LEVEL request from"));
    // The same level on both, named by the digest of the file's bytes.
    const std::string levelA = First(a, "LEVEL ");
    ASSERT_FALSE(levelA.empty());
    EXPECT_EQ(levelA, First(b, "LEVEL "));
    EXPECT_EQ(levelA.substr(6, 32), Md5OfFile(run.folder() + "/real.level"));
    // B holds A's badge in memory, byte for byte.
    EXPECT_EQ(First(b, "BADGE "), "BADGE badges\\flag.tga " + std::to_string(badge.size()) + " " + Md5OfFile(badgeFolder + "/flag.tga"));
    EXPECT_TRUE(First(a, "BADGE ").empty());
    EXPECT_TRUE(First(a, "OUTOFSYNC").empty());
    EXPECT_TRUE(First(b, "OUTOFSYNC").empty());
    const auto framesA = Only(a, "FRAME ");
    EXPECT_EQ(framesA, Only(b, "FRAME "));
    EXPECT_GE(framesA.size(), static_cast<size_t>(frames));
    const auto execA = Only(a, "EXEC ");
    EXPECT_EQ(execA, Only(b, "EXEC "));
    EXPECT_EQ(execA.size(), orders ? 7u : 0u);
    // The ships are there: the level ran (two carriers and two fighters in the level-1 word).
    const auto syncA = SyncByFrame(a);
    ASSERT_EQ(syncA.count(10u), 1u);
    EXPECT_NE(syncA.at(10).find(" L1 0004"), std::string::npos) << syncA.at(10);
    EXPECT_EQ(tmsUrl.empty(), First(a, "ONLINE ").empty());
    EXPECT_EQ(tmsUrl.empty(), First(b, "ONLINE ").empty());
    out.frames = framesA;
    out.exec = execA;
}

MatchLines FetchedLevelCase(const std::string& name, std::vector<std::string> environment, const std::string& tmsUrl = "",
                            bool orders = true)
{
    MatchLines lines;
    FetchedLevelCase(name, std::move(environment), tmsUrl, orders, lines);
    return lines;
}

}  // namespace

TEST(NetMatch, AClientFetchesTheHostsLevelAndBadgeThenPlaysItAlike) { FetchedLevelCase("fetch", {}); }

// The online-service client running in both players (against a local service that knows no
// title storage: it asks, is refused and retries later) changes nothing: with orders both players
// still agree on every word and executed order; without orders (whose execution frames depend on
// the timing of a run) the words of every frame are those of a run without the client.
TEST(NetMatch, TheOnlineClientChangesNothingOfAFetchedLevelsMatch)
{
    QvTest::HttpFixture service;
    FetchedLevelCase("fetchonlineorders", {}, service.Base());
    EXPECT_GE(service.Requests().size(), 2u);
    const MatchLines without = FetchedLevelCase("fetchoffline", {}, "", false);
    const MatchLines with = FetchedLevelCase("fetchonline", {}, service.Base(), false);
    ASSERT_GE(with.frames.size(), 600u);
    EXPECT_EQ(without.frames, with.frames);
    EXPECT_TRUE(with.exec.empty());
}

TEST(NetMatch, TheFetchedLevelPlaysAlikeUnderLossAndDelay)
{
    FetchedLevelCase("fetchlossy", {"QV_STEAM_P2P_LOSS=0.2", "QV_STEAM_P2P_DELAY=200", "QV_STEAM_P2P_SEED=11"});
}

namespace {

// ---- Matches set up through the lobby and the game setup screen ----

std::string RepositoryText(const std::string& relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data folder of a front-end match: the real level's ship data, the setup screen's files from
// the repository, rules of one option, and the level as the multiplayer catalogue's only entry.
// Returns the arguments every player shares.
std::vector<std::string> WriteFrontEndData(CaseRun& run, int frames, bool screens = false)
{
    // Its arguments name the level file, which goes into the catalogue here instead.
    WriteRealLevel(run, 1, frames, "");
    const std::string data = run.folder() + "/data";
    // The rules go beside the level's scripts: one folder "scripts" whatever the case asked for.
    for (const char* folder : {"/UI", "/UI/NewUI", "/scripts/Rules", "/LevelData", "/LevelData/Multiplayer"})
        mkdir((data + folder).c_str(), 0700);
    for (const char* file : {"GameSetup.lua", "YesNoDialog.lua", "ErrorMessage.lua", "UIStringTable.lua"})
        std::ofstream(data + "/UI/NewUI/" + file, std::ios::binary) << RepositoryText(std::string("data/ui/newui/") + file);
    if (screens) {
        // The in-game taskbar, chat and diplomacy screens with their styles and texts.
        for (const char* file : {"NewTaskbar.lua", "ChatScreen.lua", "DiplomacyScreen.lua", "UISettings.lua", "DemoStyles.lua"})
            std::ofstream(data + "/UI/NewUI/" + file, std::ios::binary) << RepositoryText(std::string("data/ui/newui/") + file);
        mkdir((data + "/Locale").c_str(), 0700);
        mkdir((data + "/Locale/English").c_str(), 0700);
        for (const char* table : {"sensors.dat", "diplomacy.dat"})
            std::ofstream(data + "/Locale/English/" + table, std::ios::binary) << RepositoryText(std::string("data/Locale/English/") + table);
    }
    std::ofstream(data + "/scripts/Rules/Duel.lua") << "GameRulesName = \"Duel\"\n"
                                                      "GameSetupOptions = {\n"
                                                      "  pace = { default = 1, choices = { 'Slow', 'slow', 'Fast', 'fast' } },\n"
                                                      "}\n"
                                                      "function OnInit()\nend\n";
    std::ofstream(data + "/LevelData/Multiplayer/duel.levels")
        << "Root = \"data:LevelData\\\\Multiplayer\"\n"
           "LevelList = { {Name = \"Duel\", MaxPlayers = 2, Desc = \"Two carriers\"} }\n";
    {
        std::ifstream level(run.folder() + "/real.level", std::ios::binary);
        std::ofstream(data + "/LevelData/Multiplayer/Duel.level", std::ios::binary) << level.rdbuf();
    }
    std::vector<std::string> arguments = {"-frontend", "-frames=" + std::to_string(frames), "-data=" + data, "-rules=Duel", "-map=Duel"};
    if (screens)
        arguments.push_back("-screens");
    return arguments;
}

// Two players set a match up the way the program does: the host makes a Steam lobby and its session
// and opens the setup screen; the client lists the games, joins through the connection agent and
// lands on the same screen; both ready their slots and the host starts. Both log the same lobby
// and host settings, take slots 0 and 1 and play every frame with equal sync words. A third
// player, arriving when the level's two places are taken, is refused.
TEST(NetMatch, TwoPlayersSetUpThroughTheLobbyAndTheSetupScreenPlayAlikeAndAThirdIsRefused)
{
    CaseRun run("frontend");
    ASSERT_NE(run.port(), 0u);
    const int frames = 60;
    const auto common = WriteFrontEndData(run, frames);
    // The host starts once the file exists: the third player tries to join while the two places
    // are taken, before the game starts.
    const std::string hold = run.folder() + "/start";
    std::remove(hold.c_str());
    auto host = common;
    host.insert(host.begin(), {"-host", "-players=2", "-holdstart=" + hold});
    run.Start("A", host);
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "LOBBY ") || run.Ended("A"); })) << "the host's lobby";
    ASSERT_TRUE(run.Has("A", "LOBBY ")) << First(run.Log("A"), "ERROR");
    run.Start("B", common);
    ASSERT_TRUE(run.Until([&] { return (run.Has("A", "HUMANS 2") && run.Has("B", "SETUPSLOT ")) || run.Ended("B"); }))
        << "the client's slot";
    ASSERT_TRUE(run.Has("B", "SETUPSLOT 1")) << First(run.Log("B"), "ERROR");
    // Refused or not, the third player ends well within the case's deadline.
    auto third = common;
    third.push_back("-timeout=30");
    run.Start("C", third);
    ASSERT_TRUE(run.Until([&] { return run.Ended("C"); })) << "the third player's end";
    EXPECT_FALSE(First(run.Log("C"), "REFUSED ").empty()) << First(run.Log("C"), "ERROR");
    EXPECT_TRUE(First(run.Log("C"), "SETUPSLOT ").empty());
    EXPECT_TRUE(First(run.Log("C"), "START").empty());
    EXPECT_TRUE(First(run.Log("A"), "HUMANS 3").empty()) << "the host never seated a third player";
    std::ofstream(hold) << "go\n";
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));

    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END " + std::to_string(frames)) << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END " + std::to_string(frames)) << First(b, "ERROR");
    EXPECT_EQ(First(a, "SLOT "), "SLOT 0");
    EXPECT_EQ(First(b, "SLOT "), "SLOT 1");
    EXPECT_FALSE(First(a, "MATCH ").empty());
    EXPECT_EQ(First(a, "MATCH "), First(b, "MATCH "));
    EXPECT_EQ(First(a, "MATCH "), "MATCH " + First(a, "LOBBY ").substr(6));
    EXPECT_FALSE(First(a, "SETTINGS ").empty());
    EXPECT_EQ(First(a, "SETTINGS "), First(b, "SETTINGS "));
    EXPECT_TRUE(First(a, "OUTOFSYNC").empty());
    EXPECT_TRUE(First(b, "OUTOFSYNC").empty());
    const auto framesA = Only(a, "FRAME ");
    EXPECT_GE(framesA.size(), static_cast<size_t>(frames));
    EXPECT_EQ(framesA, Only(b, "FRAME "));
}

// Two players in separate processes, each with its own taskbar, chat and diplomacy screens: A
// whispers to B through the chat screen's "/B>" addressing, which flashes B's chat button four
// times and never A's own; A asks B for an alliance on its diplomacy screen, the request shows on
// B's, B accepts it there, and both see the alliance formed on the same frame, in step throughout.
TEST(NetMatch, AWhisperFlashesTheOtherPlayersChatButtonAndAnAllianceIsAcceptedOnTheOtherScreen)
{
    CaseRun run("frontendscreens");
    ASSERT_NE(run.port(), 0u);
    const int frames = 80;
    const auto common = WriteFrontEndData(run, frames, true);
    auto host = common;
    host.insert(host.begin(), {"-host", "-players=2"});
    run.Start("A", host, "10 whisper B hello there\n20 requestalliance 1\n");
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "LOBBY ") || run.Ended("A"); })) << "the host's lobby";
    run.Start("B", common, "5 acceptalliance\n");
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END " + std::to_string(frames)) << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END " + std::to_string(frames)) << First(b, "ERROR");
    const std::string typed = First(a, "TYPED ");
    ASSERT_FALSE(typed.empty()) << "typed once the chat screen shows";
    EXPECT_EQ(typed.substr(typed.find('/')), "/B>hello there");
    EXPECT_GE(Word(typed, 1), 10u);
    ASSERT_FALSE(First(b, "FLASH ").empty()) << "the whisper flashes the receiver's chat button";
    EXPECT_EQ(Word(First(b, "FLASH "), 2), 4u);
    EXPECT_TRUE(First(a, "FLASH ").empty()) << "one's own line never flashes";
    EXPECT_TRUE(First(a, "REQUESTED ").empty());
    const std::string requested = First(b, "REQUESTED ");
    ASSERT_FALSE(requested.empty()) << "the request shows on the other side's screen";
    EXPECT_EQ(Word(requested, 2), 0u) << "from player 0";
    EXPECT_EQ(First(b, "ACCEPTED "), "ACCEPTED " + std::to_string(Word(requested, 1)) + " 0");
    const std::string allied = First(a, "ALLIED ");
    ASSERT_FALSE(allied.empty());
    EXPECT_EQ(allied.substr(allied.size() - 6), " 0 1 1");
    EXPECT_GT(Word(allied, 1), Word(requested, 1)) << "formed once accepted";
    EXPECT_EQ(First(b, "ALLIED "), allied) << "on the same frame on both";
    EXPECT_TRUE(First(a, "OUTOFSYNC").empty());
    EXPECT_TRUE(First(b, "OUTOFSYNC").empty());
    EXPECT_EQ(Only(a, "FRAME "), Only(b, "FRAME "));
}

}  // namespace
