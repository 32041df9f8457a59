// The engine's hash map must hash, place, grow, erase and iterate exactly as the Windows build's.
// Besides the worked examples, random scripts run against a small model that keeps only the list
// order and the bucket count, and computes hashes its own way.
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

namespace {

using stdext::MSVC2012::hash_compare;
using stdext::MSVC2012::hash_map;
using QvTest::Doubles::Patch;
using QvTest::Doubles::PatchID;

// ---- An independent account of the hash ------------------------------------------------------------

uint32_t ModelFnv1a(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < s.size(); ++i)
        h = (h ^ static_cast<uint8_t>(s[i])) * 16777619u;
    return h;
}

// (16807 * q) mod (2^31 - 1) in 64-bit arithmetic.
uint32_t ModelParkMiller(uint32_t value)
{
    const uint64_t q = value & 0x7fffffffu;
    return static_cast<uint32_t>((16807u * q) % 0x7fffffffu);
}

uint32_t ModelHash(const std::string& key) { return ModelParkMiller(ModelFnv1a(key)); }
uint32_t ModelHash(int key) { return ModelParkMiller(static_cast<uint32_t>(key) ^ 0xdeadbeefu); }

bool ModelBefore(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
    }
    return a.size() < b.size();
}
bool ModelBefore(int a, int b) { return a < b; }

// The list order and the bucket count; the runs of one bucket stand together in key order.
template<class K>
struct HashModel {
    std::vector<K> order;
    uint32_t buckets = 8;

    uint32_t Bucket(const K& k) const { return ModelHash(k) & (buckets - 1); }
    bool Contains(const K& k) const
    {
        return std::any_of(order.begin(), order.end(), [&](const K& o) { return !ModelBefore(o, k) && !ModelBefore(k, o); });
    }
    void Place(const K& k)
    {
        const uint32_t b = Bucket(k);
        size_t i = 0;
        while (i < order.size() && Bucket(order[i]) != b)
            ++i;
        if (i == order.size()) {
            order.push_back(k);
            return;
        }
        while (i < order.size() && Bucket(order[i]) == b && ModelBefore(order[i], k))
            ++i;
        order.insert(order.begin() + static_cast<ptrdiff_t>(i), k);
    }
    bool Insert(const K& k)
    {
        if (Contains(k))
            return false;
        Place(k);
        if (order.size() > buckets) {
            buckets = buckets < 512 ? buckets * 8 : buckets * 2;
            const std::vector<K> old = std::move(order);
            order.clear();
            for (const K& o : old)
                Place(o);
        }
        return true;
    }
    void Erase(const K& k)
    {
        order.erase(std::find_if(order.begin(), order.end(), [&](const K& o) { return !ModelBefore(o, k) && !ModelBefore(k, o); }));
    }
    void Clear()
    {
        order.clear();
        buckets = 8;
    }
};

// ---- A look inside the table -------------------------------------------------------------------------

template<class K, class V>
class Probe : public hash_map<K, V> {
public:
    using typename hash_map<K, V>::iterator;
    uint32_t Buckets() const { return this->bucket_count; }
    uint32_t Mask() const { return this->bucket_mask; }
    float MaxLoad() const { return this->max_load_factor; }
    size_t BoundsSize() const { return this->bucket_bounds.size(); }
    iterator First(uint32_t b) const { return this->bucket_bounds[2 * b]; }
    iterator Last(uint32_t b) const { return this->bucket_bounds[2 * b + 1]; }
    uint32_t BucketOf(const K& k) const { return hash_compare<K>()(k) & this->bucket_mask; }

    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        for (const auto& e : *this)
            keys.push_back(e.first);
        return keys;
    }

    // Every bucket's elements stand together in ascending key order, and the bounds name the first
    // and last of them (both the list's end for an empty bucket).
    testing::AssertionResult Consistent()
    {
        std::vector<iterator> first(Buckets(), this->end()), last(Buckets(), this->end());
        std::vector<bool> closed(Buckets(), false);
        uint32_t previous = UINT32_MAX;
        for (iterator it = this->begin(); it != this->end(); ++it) {
            const uint32_t b = BucketOf(it->first);
            if (b != previous) {
                if (previous != UINT32_MAX)
                    closed[previous] = true;
                if (closed[b])
                    return testing::AssertionFailure() << "bucket " << b << " is split";
                first[b] = it;
            } else if (!hash_compare<K>()(last[b]->first, it->first)) {
                return testing::AssertionFailure() << "bucket " << b << " is out of key order";
            }
            last[b] = it;
            previous = b;
        }
        if (BoundsSize() != 2 * static_cast<size_t>(Buckets()))
            return testing::AssertionFailure() << "bounds size " << BoundsSize();
        for (uint32_t b = 0; b < Buckets(); ++b) {
            if (First(b) != first[b] || Last(b) != last[b])
                return testing::AssertionFailure() << "bounds of bucket " << b << " are wrong";
        }
        return testing::AssertionSuccess();
    }
};

template<class K, class V>
void Insert(Probe<K, V>& map, std::initializer_list<K> keys)
{
    for (const K& k : keys)
        map.insert(std::pair<K, V>(k, V()));
}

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

    std::string key = "moved key that is long enough to own heap storage";
    strings[std::move(key)] = "v";
    EXPECT_EQ(strings.lower_bound("moved key that is long enough to own heap storage")->second, "v");
    const hash_map<std::string, std::string>& constStrings = strings;
    EXPECT_EQ(constStrings.lower_bound("a")->first, "a");
    EXPECT_EQ(constStrings.lower_bound("b"), constStrings.end());
}

TEST(HashMapAccess, LookupNeverReturnsAnotherKey)
{
    Probe<int, int> map;
    Insert(map, {0, 8, 16, 24});  // 0 and 8 share bucket 0 of 8 (and of 64)
    EXPECT_EQ(map.lower_bound(0)->first, 0);
    EXPECT_EQ(map.lower_bound(8)->first, 8);
    for (int absent : {1, 7, 9, 100, -8})
        EXPECT_EQ(map.lower_bound(absent), map.end()) << absent;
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
                    if (fresh)
                        ASSERT_EQ(value.Get(), nullptr);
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
            if (step % 16 == 0 || map.size() < 70)
                ASSERT_TRUE(map.Consistent()) << "step " << step;
            const int probe = static_cast<int>(rng() % (2 * range)) - range;
            ASSERT_EQ(map.lower_bound(probe) != map.end(), model.Contains(probe));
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
