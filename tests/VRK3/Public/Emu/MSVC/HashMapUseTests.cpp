// The engine's hash map in use: access and the values' lifetimes, and random scripts of inserts,
// erases and clears against the model of HashMapTestSupport.h, at several sizes.
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/Support/ContainerDoubles.h"
#include "tests/VRK3/Public/Emu/MSVC/HashMapTestSupport.h"

namespace {

using namespace HashMapTest;
using QvTest::Doubles::Patch;
using QvTest::Doubles::PatchID;

// ---- Access, values and their lifetimes ---------------------------------------------------------------------

TEST(HashMapAccess, IndexInsertsValueInitialisedValues)
{
    hash_map<std::string, int> ints;
    hash_map<std::string, void*> pointers;
    hash_map<std::string, bool> flags;
    hash_map<std::string, std::string> strings;
    hash_map<std::string, std::wstring> wide;
    EXPECT_EQ(ints["a"], 0);
    EXPECT_EQ(pointers["a"], nullptr);
    EXPECT_FALSE(flags["a"]);
    EXPECT_EQ(strings["a"], "");
    EXPECT_EQ(wide["a"], L"");
    ints["a"] = 4;
    EXPECT_EQ(ints["a"], 4);
    EXPECT_EQ(ints.size(), 1u);
    EXPECT_TRUE(ints.insert({"b", 5}).second);
    EXPECT_EQ(ints.lower_bound("b")->second, 5);

    std::string key = "moved key that is long enough to own heap storage";
    strings[std::move(key)] = "v";
    EXPECT_EQ(strings.lower_bound("moved key that is long enough to own heap storage")->second, "v");
    const hash_map<std::string, std::string>& constStrings = strings;
    EXPECT_EQ(constStrings.lower_bound("a")->first, "a");
    EXPECT_EQ(constStrings.lower_bound("b"), constStrings.end());
}

// Runs of one to six keys in one bucket: every key is found at its own element; keys below,
// between and above the run's keys, in the same bucket, are not.
TEST(HashMapAccess, LookupNeverReturnsAnotherKey)
{
    std::vector<int> sameBucket;  // keys of bucket 3 of 8, ascending
    for (int k = -500; sameBucket.size() < 13; ++k) {
        if ((hash_compare<int>()(k) & 7) == 3)
            sameBucket.push_back(k);
    }
    for (size_t runLength = 1; runLength <= 6; ++runLength) {
        Probe<int, int> map;
        std::vector<int> present;
        for (size_t i = 0; i < runLength; ++i)
            present.push_back(sameBucket[2 * i + 1]);  // leaves a bucket-3 key before, between and after
        for (auto it = present.rbegin(); it != present.rend(); ++it)
            map[*it] = *it;
        ASSERT_EQ(map.Buckets(), 8u);
        ASSERT_EQ(map.Keys(), present);
        for (size_t i = 0; i <= 2 * runLength; ++i) {
            const int key = sameBucket[i];
            const auto it = map.lower_bound(key);
            if (i % 2) {
                ASSERT_NE(it, map.end()) << key;
                EXPECT_EQ(it->first, key);
            } else {
                EXPECT_EQ(it, map.end()) << key << " in a run of " << runLength;
            }
        }
        for (int other : {1, 7, 100})
            EXPECT_EQ(map.lower_bound(other), map.end());
    }
}

TEST(HashMapAccess, SharedValuesAreReleased)
{
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    {
        hash_map<int, std::shared_ptr<int>> map;
        map.insert(std::pair<int, std::shared_ptr<int>>(1, a));
        map[2] = b;
        map[3] = a;
        EXPECT_EQ(a.use_count(), 3);
        map.erase(map.lower_bound(3));
        EXPECT_EQ(a.use_count(), 2);
        map.clear();
        EXPECT_EQ(a.use_count(), 1);
        EXPECT_EQ(b.use_count(), 1);
        map[4] = b;
    }
    EXPECT_EQ(b.use_count(), 1);
}

TEST(HashMapAccess, PatchHandlesBalance)
{
    Patch patch;
    {
        hash_map<std::string, PatchID> sounds;
        PatchID& fresh = sounds["click"];
        EXPECT_EQ(fresh.Get(), nullptr);
        fresh = PatchID(&patch);
        sounds["hover"] = sounds["click"];
        EXPECT_EQ(patch.refs, 2);
        sounds.erase(sounds.lower_bound("click"));
        EXPECT_EQ(patch.refs, 1);
    }
    EXPECT_EQ(patch.refs, 0);
}

// ---- Random scripts against the model ----------------------------------------------------------------------

// Values hold a reference on one of a few patches; the references must balance at every step and
// all be gone when the map is.
void RunIntScript(uint32_t target, uint32_t seed)
{
    std::vector<Patch> patches(7);
    std::mt19937 rng(seed);
    {
        Probe<int, PatchID> map;
        HashModel<int> model;
        const int range = static_cast<int>(target) * 2;
        bool reachedTarget = false;
        uint32_t cleared = 0;
        const int steps = static_cast<int>(target) * 6 + 200;
        for (int step = 0; step < steps; ++step) {
            const uint32_t roll = rng() % 100;
            const bool filling = map.size() < target;
            if (roll < (filling ? 75u : 45u)) {
                const int key = static_cast<int>(rng() % (2 * range)) - range;
                Patch* patch = &patches[rng() % patches.size()];
                const bool fresh = model.Insert(key);
                if (rng() % 2) {
                    const auto result = map.insert(std::pair<int, PatchID>(key, PatchID(patch)));
                    ASSERT_EQ(result.second, fresh);
                    ASSERT_EQ(result.first->first, key);
                } else {
                    PatchID& value = map[key];
                    if (fresh) {
                        ASSERT_EQ(value.Get(), nullptr);
                    }
                    value = PatchID(patch);
                }
            } else if (roll == 99 && map.size() >= target) {
                map.clear();
                model.Clear();
                ++cleared;
            } else {
                if (map.size() == 0)
                    continue;
                auto it = map.begin();
                std::advance(it, rng() % map.size());
                const auto expectedNext = std::next(it);
                const int key = it->first;
                ASSERT_EQ(map.lower_bound(key), it);
                const auto next = map.erase(it);
                ASSERT_EQ(next, expectedNext);
                model.Erase(key);
            }
            reachedTarget = reachedTarget || map.size() >= target;
            ASSERT_EQ(map.Keys(), model.order) << "step " << step;
            ASSERT_EQ(map.Buckets(), model.buckets) << "step " << step;
            if (step % 16 == 0 || map.size() < 70) {
                ASSERT_TRUE(map.Consistent()) << "step " << step;
            }
            const int probe = static_cast<int>(rng() % (2 * range)) - range;
            const auto found = map.lower_bound(probe);
            ASSERT_EQ(found != map.end(), model.Contains(probe));
            if (found != map.end()) {
                ASSERT_EQ(found->first, probe);
            }
            int refs = 0;
            for (const Patch& p : patches)
                refs += p.refs;
            int held = 0;
            for (const auto& e : map)
                held += e.second.Get() != nullptr;
            ASSERT_EQ(refs, held) << "step " << step;
        }
        EXPECT_TRUE(reachedTarget) << target;
        (void)cleared;
    }
    for (const Patch& p : patches)
        EXPECT_EQ(p.refs, 0);
}

class HashMapScript : public testing::TestWithParam<uint32_t> {};

TEST_P(HashMapScript, IntKeysFollowTheModel)
{
    for (uint32_t seed : {1u, 2u, 3u})
        RunIntScript(GetParam(), seed * 1000 + GetParam());
}

TEST_P(HashMapScript, StringKeysFollowTheModel)
{
    const uint32_t target = GetParam();
    std::mt19937 rng(target);
    const std::string alphabet("aB\0z\x80~", 6);
    Probe<std::string, std::string> map;
    HashModel<std::string> model;
    const int steps = static_cast<int>(target) * 5;
    for (int step = 0; step < steps; ++step) {
        if (map.size() < target || rng() % 2) {
            std::string key;
            const size_t len = rng() % 7;
            for (size_t i = 0; i < len; ++i)
                key += alphabet[rng() % alphabet.size()];
            const bool fresh = model.Insert(key);
            std::string value(20 + rng() % 20, 'v');  // owns heap storage
            const auto result = map.insert(std::pair<std::string, std::string>(key, std::move(value)));
            ASSERT_EQ(result.second, fresh);
        } else {
            auto it = map.begin();
            std::advance(it, rng() % map.size());
            model.Erase(it->first);
            map.erase(it);
        }
        ASSERT_EQ(map.Keys(), model.order) << "step " << step;
        ASSERT_EQ(map.Buckets(), model.buckets);
    }
    EXPECT_TRUE(map.Consistent());
}

INSTANTIATE_TEST_SUITE_P(Sizes, HashMapScript, testing::Values(9u, 65u, 513u, 1025u));

}  // namespace
