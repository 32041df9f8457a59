// The computer player's building blocks that need no game: demand tables, counter arithmetic,
// blob merging and target lists with their saved form.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/savestream.h"

namespace {

// The AI's random stream for the test's life, seeded.
class AIStream {
public:
    // Reuses the global stream set when one already exists and creates it only when the pointer is
    // null. Stream 12 is reseeded either way, so the draws that follow don't depend on what ran
    // earlier.
    explicit AIStream(uint32_t seed)
    {
        // Ownership has to be recorded before the allocation below, because afterwards the pointer
        // is non-null in both cases.
        m_owned = randomStreams == nullptr;
        if (m_owned)
            randomStreams = new GameRandomStreams();
        randomStreams->stream(12).seedSet(seed);
    }
    ~AIStream()
    {
        // Only the instance that made the global frees it. Resetting the pointer to null lets the
        // next AIStream see that it must allocate again.
        if (m_owned) {
            delete randomStreams;
            randomStreams = nullptr;
        }
    }

private:
    bool m_owned = false;
};

// The first add on an absent id starts from zero, not from the -1000 that get answers: 5 gives 5,
// not -995. A later add accumulates, while set replaces the sum, even with a negative value.
TEST(DemandTableTest, GetAndAddKeepASumPerIdAndAnAbsentIdAnswersMinus1000)
{
    DemandSys demand;
    EXPECT_EQ(demand.get(7), -1000.0f);
    demand.add(7, 5.0f);
    EXPECT_EQ(demand.get(7), 5.0f);
    demand.add(7, 2.0f);
    EXPECT_EQ(demand.get(7), 7.0f);
    demand.set(7, -3.0f);
    EXPECT_EQ(demand.get(7), -3.0f);
    demand.clear();
    EXPECT_EQ(demand.get(7), -1000.0f);
}

// Which ids the choice can give, over many draws, for a table and a range.
std::set<uint32_t> Choices(const std::map<uint32_t, float>& table, float range, float& highest, bool (*filter)(void*, uint32_t) = nullptr)
{
    DemandSys demand;
    for (const auto& [id, value] : table)
        demand.set(id, value);
    demand.m_range = range;
    std::set<uint32_t> seen;
    // The fixed seed makes the 400 draws repeatable, and that many make it practically certain
    // that each eligible id of these tiny tables turns up. The caller's highest is passed through
    // to every draw, so it ends as the last draw left it.
    for (int i = 0; i < 400; ++i)
        seen.insert(demand.findhighest(filter, nullptr, highest));
    return seen;
}

// The range is inclusive and measured down from the highest accepted demand. With 8, 8 and 3, a
// range of 5 puts the floor at 3 and admits id 12, while 4.9 puts it at 3.1 and shuts it out. A
// range of -1 puts the floor at 9, so nothing qualifies, yet the highest is still reported as 8.
// Id 0 is the answer when there is no choice.
TEST(DemandTableTest, TheChoiceIsAmongTheIdsWithinTheRangeOfTheHighestAcceptedDemand)
{
    AIStream stream(1234);
    const std::map<uint32_t, float> table = {{10, 8.0f}, {11, 8.0f}, {12, 3.0f}};
    struct Case {
        const char* name;
        std::map<uint32_t, float> table;
        float range;
        bool (*filter)(void*, uint32_t);
        std::set<uint32_t> expected;
        float highest;  // -1 when it is left as it was
    };
    const auto refuse10 = [](void*, uint32_t id) { return id != 10; };
    const auto refuseAll = [](void*, uint32_t) { return false; };
    const std::vector<Case> cases = {
        {"range 0: the tie", table, 0.0f, nullptr, {10, 11}, 8.0f},
        {"range 5: all three", table, 5.0f, nullptr, {10, 11, 12}, 8.0f},
        {"range 4.9: not the third", table, 4.9f, nullptr, {10, 11}, 8.0f},
        {"refused id never chosen", table, 0.0f, refuse10, {11}, 8.0f},
        {"negative demand ignored", {{1, -1.0f}, {2, -5.0f}}, 10.0f, nullptr, {0}, -1.0f},
        {"nothing accepted", table, 5.0f, refuseAll, {0}, -1.0f},
        {"empty table", {}, 0.0f, nullptr, {0}, -1.0f},
        {"zero demand counts", {{4, 0.0f}}, 0.0f, nullptr, {4}, 0.0f},
        {"negative range gives none", table, -1.0f, nullptr, {0}, 8.0f},
    };
    for (const Case& c : cases) {
        // Negative demands are ignored, so -1 can't be a reported highest. Finding it afterwards
        // shows that the call left the argument untouched.
        float highest = -1.0f;
        EXPECT_EQ(Choices(c.table, c.range, highest, c.filter), c.expected) << c.name;
        EXPECT_EQ(highest, c.highest) << c.name;
    }
}

TEST(DemandTableTest, TheSameSeedGivesTheSameChoices)
{
    const std::map<uint32_t, float> table = {{1, 4.0f}, {2, 4.0f}, {3, 4.0f}, {4, 4.0f}};
    std::vector<std::vector<uint32_t>> runs;
    for (int run = 0; run < 2; ++run) {
        // Scoped to the loop body, so each run starts from a freshly seeded stream. Declared
        // outside the loop, the second run would continue the first one's sequence and the picks
        // would differ.
        AIStream stream(99);
        DemandSys demand;
        for (const auto& [id, value] : table)
            demand.set(id, value);
        float highest = 0.0f;
        std::vector<uint32_t> picks;
        for (int i = 0; i < 32; ++i)
            picks.push_back(demand.findhighest(nullptr, nullptr, highest));
        runs.push_back(picks);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Without this check, a choice that returned the same id every time would pass the comparison
    // above.
    EXPECT_GT(std::set<uint32_t>(runs[0].begin(), runs[0].end()).size(), 1u) << "the draw spreads over the tie";
}

CounterValue Values(int32_t f, int32_t c, int32_t fr, int32_t n, int32_t af, int32_t ac, int32_t afr)
{
    CounterValue v;
    v.fighter = f;
    v.corvette = c;
    v.frigate = fr;
    v.neutral = n;
    v.antiFighter = af;
    v.antiCorvette = ac;
    v.antiFrigate = afr;
    return v;
}

// Each kind's surplus stops at zero: 10 fighters against 15 anti-fighter give 0, not -5. In the
// mixed case every counter covers its kind, so only the neutral difference 1 - 4 = -3 remains. In
// the last case the sum is 6 + 4 - 1 = 9.
TEST(CounterValueTest, AdvantageWeighsEachKindAgainstItsCounter)
{
    struct Case {
        const char* name;
        CounterValue a, b;
        int32_t advantage;
    };
    // Worked by hand: neutral difference, plus per kind the part of a's kind the other cannot
    // counter, less the part of the other's kind a cannot counter.
    const std::vector<Case> cases = {
        {"nothing", Values(0, 0, 0, 0, 0, 0, 0), Values(0, 0, 0, 0, 0, 0, 0), 0},
        {"fighters unopposed", Values(10, 0, 0, 0, 0, 0, 0), Values(0, 0, 0, 0, 0, 0, 0), 10},
        {"fighters countered", Values(10, 0, 0, 0, 0, 0, 0), Values(0, 0, 0, 0, 15, 0, 0), 0},
        {"their corvettes beat our anti-corvette", Values(0, 0, 0, 0, 0, 3, 0), Values(0, 8, 0, 0, 0, 0, 0), -5},
        {"neutral only", Values(0, 0, 0, 7, 0, 0, 0), Values(0, 0, 0, 2, 0, 0, 0), 5},
        {"mixed", Values(5, 6, 7, 1, 2, 3, 4), Values(1, 2, 3, 4, 5, 6, 7), -3},
        {"one of each side", Values(9, 0, 4, 0, 0, 0, 1), Values(0, 0, 2, 0, 3, 0, 0), (9 - 3) + (4 - 0) + (1 - 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CounterAdvantage(c.a, c.b), c.advantage) << c.name;
    // Threat is the plain sum 1 + 2 + 3 + 4. The counters are set to 100 so that any of them
    // leaking into the sum would show.
    EXPECT_EQ(CounterThreat(Values(1, 2, 3, 4, 100, 100, 100)), 10);
}

// Blobs at these x positions with these radii, merged with the factor: the survivors' positions,
// radii and member counts.
struct Survivor {
    float x;
    float radius;
    size_t members;
    bool operator==(const Survivor& o) const { return x == o.x && radius == o.radius && members == o.members; }
};

std::vector<Survivor> Merge(const std::vector<std::pair<float, float>>& blobs, float factor)
{
    std::vector<CpuBlob> made;
    // Members are stand-in addresses: merging never looks at them.
    static char tokens[16];
    for (size_t i = 0; i < blobs.size(); ++i) {
        made.emplace_back(vector3(blobs[i].first, 0.0f, 0.0f), blobs[i].second);
        // Every blob starts with exactly one member, so a survivor's member count tells how many
        // blobs ended up in it.
        made.back().AddFriendlySquad(reinterpret_cast<Squadron*>(&tokens[i]));
    }
    CpuBlobManager::MergeBlobs(made, factor);
    std::vector<Survivor> out;
    for (const CpuBlob& blob : made)
        out.push_back({blob.m_position.x, blob.m_radius, blob.m_members.size()});
    return out;
}

TEST(BlobMergeTest, ABlobAbsorbsThoseCloserThanItsWidenedReachLessTheirs)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> blobs;
        float factor;
        std::vector<Survivor> survivors;
    };
    const std::vector<Case> cases = {
        // 1.25 x 4000 - 3000 = 2000.
        {"own 100 apart merge on the larger", {{0, 4000}, {100, 3000}}, 1.25f, {{0, 4000, 2}}},
        {"own 3000 apart stay", {{0, 4000}, {3000, 3000}}, 1.25f, {{0, 4000, 1}, {3000, 3000, 1}}},
        {"own, the later larger absorbs the earlier", {{0, 3000}, {100, 4000}}, 1.25f, {{100, 4000, 2}}},
        {"own 1999 apart merge", {{0, 4000}, {1999, 3000}}, 1.25f, {{0, 4000, 2}}},
        {"own 2000 apart stay", {{0, 4000}, {2000, 3000}}, 1.25f, {{0, 4000, 1}, {2000, 3000, 1}}},
        // 2 x 5000 - 5000 = 5000.
        {"hostile 4999 apart merge", {{0, 5000}, {4999, 5000}}, 2.0f, {{0, 5000, 2}}},
        {"hostile 5001 apart stay", {{0, 5000}, {5001, 5000}}, 2.0f, {{0, 5000, 1}, {5001, 5000, 1}}},
        // The first absorbs the second; the merged second is skipped, so the third, in reach of
        // the second only, stays.
        {"an absorbed blob is skipped", {{0, 5000}, {4000, 5000}, {8500, 5000}}, 2.0f, {{0, 5000, 2}, {8500, 5000, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merge(c.blobs, c.factor), c.survivors) << c.name;
}

TEST(TargetListTest, PointTargetsKeepTheirIdsAndIdsAreNeverReusedAcrossASave)
{
    TargetList list(TargetList::Defend);
    EXPECT_EQ(list.push_back(vector3(1, 2, 3), 5, 4000.0f, 3, 10.0f), 1u);
    EXPECT_EQ(list.push_back(vector3(4, 5, 6), 6, 4000.0f, 2, 10.0f), 2u);
    EXPECT_EQ(list.push_back(vector3(7, 8, 9), 7, 4000.0f, 2, 10.0f), 3u);
    // Removing the newest target before saving leaves 2 as the highest id in the list. A restored
    // list that derived its next id from the surviving targets would hand out 3 again.
    list.remove(3u);
    list.change_priority(2, 9);
    EXPECT_EQ(list.find(2u)->m_priority, 9);
    EXPECT_EQ(list.find(1u)->m_priority, 5);
    EXPECT_EQ(list.findclosest(vector3(4, 5, 7))->m_id, 2u);

    SaveStream out(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    list.save(&out);
    const std::string bytes(reinterpret_cast<const char*>(out.buffer()), out.length());
    // The second pass drops the last three bytes, which cuts into the second target and leaves the
    // first intact.
    for (size_t cut : {bytes.size(), bytes.size() - 3}) {
        SaveStream in(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        in.write(bytes.data(), static_cast<uint32_t>(cut), false);
        // Writing leaves the cursor behind the bytes, so it must go back to the start before
        // restore can read them.
        in.setCursorPos(0);
        TargetList back(TargetList::Defend);
        const bool complete = cut == bytes.size();
        EXPECT_EQ(back.restore(&in, nullptr), complete);
        if (!complete) {
            EXPECT_EQ(back.size(), 1u) << "the target read whole stays";
            continue;
        }
        // Fatal checks here and on the pointer below, because the following lines dereference the
        // target.
        ASSERT_EQ(back.size(), 2u);
        const BaseTarget* second = back.find(2u);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->m_priority, 9);
        EXPECT_EQ(second->getPosition().z, 6.0f);
        EXPECT_EQ(second->m_type, 3) << "a restored point is of type 3";
        EXPECT_EQ(second->m_advantage, BaseTarget::kNoEnemy);
        EXPECT_EQ(back.push_back(vector3(0, 0, 0), 1, 100.0f, 3, 0.0f), 4u) << "3 was handed out before the save";
    }
}

TEST(TargetListTest, FindBestTakesTheStrictlyHighestScoreAndNothingForTheLowestFloat)
{
    TargetList list(TargetList::Attack);
    list.push_back(vector3(0, 0, 0), 1, 10.0f, 3, 0.0f);
    list.push_back(vector3(1, 0, 0), 2, 10.0f, 3, 0.0f);
    list.push_back(vector3(2, 0, 0), 2, 10.0f, 3, 0.0f);
    // Ids 2 and 3 tie at priority 2. The comparison is strict, so the earlier one is kept.
    EXPECT_EQ(list.FindBest([](const BaseTarget& t) { return static_cast<float>(t.m_priority); })->m_id, 2u);
    // A score of the lowest float never beats the starting value, so a scorer can return it to
    // rule a target out.
    EXPECT_EQ(list.FindBest([](const BaseTarget&) { return std::numeric_limits<float>::lowest(); }), nullptr);
    list.removedead();
    EXPECT_EQ(list.size(), 3u) << "points never die";
}

}  // namespace
