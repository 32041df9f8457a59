// The engine's hash map must hash, place, grow, erase and iterate exactly as the Windows build's:
// hash values and worked examples of the list order, checked against a small model that keeps only
// the list order and the bucket count, and computes hashes its own way (HashMapTestSupport.h).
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

// ---- Hash values -----------------------------------------------------------------------------------------

TEST(HashMapHash, StringValues)
{
    struct Case {
        std::string key;
        uint32_t fnv;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u, 0x7db9f114u},
        {"abc", 0x1a47e90bu, 0x6714dea7u},
        {"a", 0xe40c292cu, 0},       // the published FNV-1a test values
        {"foobar", 0xbf9cf968u, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stdext::MSVC2012::hash_value(c.key), c.fnv) << c.key;
        const uint32_t want = c.hash ? c.hash : ModelParkMiller(c.fnv);
        EXPECT_EQ(hash_compare<std::string>()(c.key), want) << c.key;
    }
    // Embedded zero bytes are hashed like any other byte.
    EXPECT_NE(hash_compare<std::string>()(std::string("a\0b", 3)), hash_compare<std::string>()(std::string("a")));
    EXPECT_EQ(hash_compare<std::string>()(std::string("a\0b", 3)), ModelHash(std::string("a\0b", 3)));
}

TEST(HashMapHash, IntegerValues)
{
    struct Case {
        int key;
        uint32_t hash;
        uint32_t bucketOf8;
        uint32_t bucketOf64;
    };
    const Case cases[] = {
        {0, 0x60d26d78u, 0, 56},
        {1, 0x60d22bd1u, 1, 17},
        {8, 0x60d06040u, 0, 0},
        {-1, 0x1f2d9287u, 7, 7},
        {0x7fffffff, 0x1f2d9287u, 7, 7},
    };
    for (const Case& c : cases) {
        const uint32_t h = hash_compare<int>()(c.key);
        EXPECT_EQ(h, c.hash) << c.key;
        EXPECT_EQ(h & 7, c.bucketOf8) << c.key;
        EXPECT_EQ(h & 63, c.bucketOf64) << c.key;
        // The same 32 bits give the same hash in every integer key type.
        EXPECT_EQ(hash_compare<unsigned>()(static_cast<unsigned>(c.key)), h);
        EXPECT_EQ(hash_compare<wchar_t>()(static_cast<wchar_t>(c.key)), h);
    }
    // Keys that differ only in the top bit share their hash.
    EXPECT_EQ(hash_compare<unsigned>()(5u), hash_compare<unsigned>()(5u | 0x80000000u));
}

TEST(HashMapHash, ParkMillerStepForEveryKindOfInput)
{
    using stdext::MSVC2012::_Scramble;
    for (uint32_t q : {0u, 1u, 2u, 127772u, 127773u, 127774u, 0x7ffffffeu, 0x7fffffffu, 0x80000000u, 0xffffffffu})
        EXPECT_EQ(_Scramble(q), ModelParkMiller(q)) << q;
    EXPECT_EQ(_Scramble(0x7fffffffu), 0u);
    std::mt19937 rng(1);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t q = rng();
        ASSERT_EQ(_Scramble(q), ModelParkMiller(q)) << q;
        ASSERT_LE(_Scramble(q), 0x7ffffffeu);
    }
}

TEST(HashMapHash, StringKeyOrderIsBytewiseUnsigned)
{
    const hash_compare<std::string> order;
    struct Case {
        std::string a, b;
        bool before;
    };
    const Case cases[] = {
        {"B", "a", true},
        {"a", "B", false},
        {"ab", "abc", true},
        {"abc", "ab", false},
        {"z", "\x80", true},
        {"\x80", "z", false},
        {std::string("a\0b", 3), std::string("a\0c", 3), true},
        {std::string("a", 1), std::string("a\0", 2), true},
        {"same", "same", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.a, c.b), c.before) << c.a << " / " << c.b;
    EXPECT_TRUE(hash_compare<int>()(-1, 0));
    EXPECT_FALSE(hash_compare<unsigned>()(0xffffffffu, 0u));
    EXPECT_TRUE(hash_compare<wchar_t>()(static_cast<wchar_t>(-5), L'a'));
}

// ---- Placement, growth and iteration ---------------------------------------------------------------------

TEST(HashMapOrder, NewTable)
{
    Probe<int, int> map;
    EXPECT_EQ(map.Buckets(), 8u);
    EXPECT_EQ(map.Mask(), 7u);
    EXPECT_EQ(map.MaxLoad(), 1.0f);
    EXPECT_EQ(map.BoundsSize(), 16u);
    EXPECT_TRUE(map.Consistent());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.lower_bound(3), map.end());
}

TEST(HashMapOrder, WorkedExamples)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> order;
        uint32_t buckets;
    };
    const Case cases[] = {
        // 8 joins 0's bucket after it; the 9th element grows the table to 64 buckets, where every
        // key has a bucket of its own; 9 then goes to the end.
        {"zero_to_nine", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 8, 1, 2, 3, 4, 5, 6, 7, 9}, 64},
        // 16, 72, 80 share bucket 0 of 8; 13, 21, 93 share bucket 5.
        {"shared_buckets", {93, 72, 16, 80, 52, 13, 21, 55}, {13, 21, 93, 16, 72, 80, 52, 55}, 8},
        // 47 goes before 55 (bucket 7); growth re-places in list order: 16 and 80 share bucket 40
        // of 64 while 72 goes to bucket 0, so 80 overtakes 72.
        {"growth_reorders", {93, 72, 16, 80, 52, 13, 21, 55, 47}, {13, 21, 93, 16, 80, 72, 52, 47, 55}, 64},
        // -1 and 0x7fffffff share the hash: one bucket, key order.
        {"same_hash", {0x7fffffff, -1}, {-1, 0x7fffffff}, 8},
    };
    for (const Case& c : cases) {
        Probe<int, int> map;
        HashModel<int> model;
        for (int k : c.keys) {
            EXPECT_TRUE(map.insert(std::pair<int, int>(k, k % 1000)).second);
            model.Insert(k);
        }
        EXPECT_EQ(map.Keys(), c.order) << c.name;
        EXPECT_EQ(model.order, c.order) << c.name << " (model)";
        EXPECT_EQ(map.Buckets(), c.buckets) << c.name;
        EXPECT_TRUE(map.Consistent()) << c.name;
        for (int k : c.keys)
            EXPECT_EQ(map.lower_bound(k)->second, k % 1000);
    }
}

TEST(HashMapOrder, NewKeyJoinsItsBucketInKeyOrder)
{
    // Three keys of bucket 0 of 8, inserted from the largest; a key of another bucket in between.
    Probe<int, int> map;
    std::vector<int> bucket0;
    for (int k = 0; bucket0.size() < 3; ++k) {
        if ((hash_compare<int>()(k) & 7) == 0)
            bucket0.push_back(k);
    }
    Insert(map, {bucket0[2], 1, bucket0[0], bucket0[1]});
    EXPECT_EQ(map.Keys(), (std::vector<int>{bucket0[0], bucket0[1], bucket0[2], 1}));
    EXPECT_TRUE(map.Consistent());
}

TEST(HashMapOrder, GrowthThresholds)
{
    Probe<int, int> map;
    std::map<uint32_t, uint32_t> grewAt;  // size -> new bucket count
    uint32_t buckets = map.Buckets();
    for (int k = 0; k < 2100; ++k) {
        map[k] = k;
        if (map.Buckets() != buckets)
            grewAt[map.size()] = buckets = map.Buckets();
    }
    EXPECT_EQ(grewAt, (std::map<uint32_t, uint32_t>{{9, 64}, {65, 512}, {513, 1024}, {1025, 2048}, {2049, 4096}}));
    EXPECT_TRUE(map.Consistent());
}

TEST(HashMapOrder, EqualKeyKeepsTheExistingElement)
{
    Patch first, second;
    Probe<int, PatchID> map;
    Insert(map, {5, 13, 21});
    map.insert(std::pair<int, PatchID>(7, PatchID(&first)));
    const std::vector<int> before = map.Keys();
    const auto existing = map.lower_bound(7);
    const auto result = map.insert(std::pair<int, PatchID>(7, PatchID(&second)));
    EXPECT_FALSE(result.second);
    EXPECT_EQ(result.first, existing);
    EXPECT_EQ(result.first->second.Get(), &first);
    EXPECT_EQ(map.Keys(), before);
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(second.refs, 0) << "the node built for the duplicate must be destroyed";
    EXPECT_EQ(first.refs, 1);
    EXPECT_TRUE(map.Consistent());
}

TEST(HashMapOrder, EraseMovesBucketBounds)
{
    // 13, 21, 93 form bucket 5's run; 52 is alone in bucket 4.
    Probe<int, int> map;
    Insert(map, {93, 72, 16, 80, 52, 13, 21, 55});
    const uint32_t run = map.BucketOf(13), alone = map.BucketOf(52);
    ASSERT_EQ(run, map.BucketOf(93));
    ASSERT_NE(alone, run);
    ASSERT_NE(map.BucketOf(55), alone);

    // The only element of a bucket: the bucket empties; erase returns the next element.
    auto next = map.erase(map.lower_bound(52));
    EXPECT_EQ(next->first, 55);
    EXPECT_EQ(map.First(alone), map.end());
    EXPECT_EQ(map.Last(alone), map.end());
    // The first of a run: the first bound moves on.
    next = map.erase(map.lower_bound(13));
    EXPECT_EQ(next->first, 21);
    EXPECT_EQ(map.First(run)->first, 21);
    EXPECT_EQ(map.Last(run)->first, 93);
    // The last of a run: the last bound moves back.
    next = map.erase(map.lower_bound(93));
    EXPECT_EQ(next->first, 16);
    EXPECT_EQ(map.First(run)->first, 21);
    EXPECT_EQ(map.Last(run)->first, 21);
    // The last element of the list.
    next = map.erase(map.lower_bound(55));
    EXPECT_EQ(next, map.end());
    EXPECT_EQ(map.Keys(), (std::vector<int>{21, 16, 72, 80}));
    EXPECT_EQ(map.Buckets(), 8u);
    EXPECT_TRUE(map.Consistent());
}

TEST(HashMapOrder, ClearGivesANewTable)
{
    Probe<int, int> grown, fresh;
    for (int k = 0; k < 600; ++k)
        grown[k * 7] = k;
    ASSERT_EQ(grown.Buckets(), 1024u);
    grown.clear();
    EXPECT_EQ(grown.Buckets(), 8u);
    EXPECT_EQ(grown.Mask(), 7u);
    EXPECT_EQ(grown.BoundsSize(), 16u);
    EXPECT_EQ(grown.size(), 0u);
    for (int k : {93, 72, 16, 80, 52, 13, 21, 55, 47, 1000, -4}) {
        grown[k] = 1;
        fresh[k] = 1;
    }
    EXPECT_EQ(grown.Keys(), fresh.Keys());
    EXPECT_EQ(grown.Buckets(), fresh.Buckets());
    EXPECT_TRUE(grown.Consistent());
}

TEST(HashMapOrder, StringKeysOfOneBucketInByteOrder)
{
    // Find keys that share bucket 0 of 8 and insert them in reverse byte order.
    std::vector<std::string> keys;
    for (const std::string& k : {std::string("B"), std::string("a"), std::string("ab"), std::string("abc"),
                                 std::string("\x80"), std::string("z"), std::string("Z"), std::string("b"),
                                 std::string("zz"), std::string("\x80\x80"), std::string("A"), std::string("aa")}) {
        if ((ModelHash(k) & 7) == (ModelHash(std::string("B")) & 7))
            keys.push_back(k);
    }
    for (int i = 0; keys.size() < 4; ++i) {
        const std::string k = "k" + std::to_string(i);
        if ((ModelHash(k) & 7) == (ModelHash(std::string("B")) & 7))
            keys.push_back(k);
    }
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return ModelBefore(a, b); });
    Probe<std::string, int> map;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        map[*it] = 1;
    EXPECT_EQ(map.Keys(), sorted);
    EXPECT_TRUE(map.Consistent());
}

}  // namespace
