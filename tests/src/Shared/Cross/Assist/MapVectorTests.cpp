// std::mapVector (the file-path alias table's map) and its key order std::basicstring_less.
#include "src/Shared/Cross/Assist/StlExMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The alias record of the file-path layer: its list of sources, each a name and a shared source.
struct Source {
    int id = 0;
};
struct FPSource {
    std::string name;
    std::shared_ptr<Source> source;
};
struct FPAlias {
    std::vector<FPSource> sources;
};

using AliasMap = std::mapVector<std::string, FPAlias, std::basicstring_less<char>>;

// Lets a test disturb the order the way only a lost invariant could.
class AliasTable : public AliasMap {
public:
    // Appends at the end without looking for the key's place, so the table may end up out of order
    // and hold equal keys. With markDirty false the flag keeps its present value; it is not
    // cleared, so a table that was already dirty stays dirty.
    void PushUnsorted(const std::string& key, FPAlias alias, bool markDirty = true)
    {
        items.emplace_back(key, std::move(alias));
        dirty = dirty || markDirty;
    }
    bool Dirty() const { return dirty; }
    // Reads items directly, in stored order and with duplicates included, so a wrong order shows
    // up in the comparison as it is.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& item : items)
            keys.push_back(item.first);
        return keys;
    }
};

// Builds an alias with exactly one source. The tests use the source's name as a tag: once pairs
// with equal keys are merged, it tells which of them was kept.
FPAlias Alias(const std::string& sourceName, const std::shared_ptr<Source>& source = nullptr)
{
    return FPAlias{{FPSource{sourceName, source}}};
}

TEST(BasicStringLess, StrcmpOrder)
{
    const std::basicstring_less<char> less;
    struct Case {
        std::string a, b;
        bool before;
    };
    // Each pair is tried in both directions where the order matters, and equal strings must give
    // false, as a strict order requires. The three-character strings are built with an explicit
    // length because a plain literal would end at its zero.
    const Case cases[] = {
        {"ab", "abc", true},
        {"abc", "ab", false},
        {"ABC", "abc", true},
        {"abc", "ABC", false},
        {"z", "\x80", true},  // bytes compare unsigned
        {"\x80", "z", false},
        {"", "a", true},
        {"a", "a", false},
        // Whatever follows an embedded zero does not count.
        {std::string("a\0x", 3), std::string("a\0y", 3), false},
        {std::string("a\0y", 3), std::string("a\0x", 3), false},
        {std::string("a\0y", 3), "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(less(c.a, c.b), c.before) << c.a << " / " << c.b;
    // The buffer is far longer than its text and the rest is zero, so the comparison has to end at
    // the first zero and not at the array's size. The three checks cover the buffer on the right
    // and on the left, with a smaller and an equal string.
    char buffer[350] = "DATA";
    EXPECT_TRUE(less(std::string("CODE"), buffer));
    EXPECT_FALSE(less(buffer, std::string("DATA")));
    EXPECT_FALSE(less(std::string("DATA"), buffer));
}

TEST(MapVector, InsertKeepsKeyOrderAndRejectsDuplicates)
{
    AliasTable table;
    // DATA comes twice. Its second insertion finds the key present and adds nothing, so six calls
    // leave five pairs.
    for (const char* key : {"PLAYER", "DATA", "LOCALE", "BIGFILES", "DATA", "CACHE"})
        table.insert({key, Alias(std::string("src-") + key)});
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"BIGFILES", "CACHE", "DATA", "LOCALE", "PLAYER"}));
    // A refused insertion returns the pair already there. Its source is still src-LOCALE, which
    // shows that the new value did not overwrite the old one.
    const auto again = table.insert({"LOCALE", Alias("other")});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second.sources[0].name, "src-LOCALE");
    // insert puts the pair in its place at once, so no later sort is owed.
    EXPECT_FALSE(table.Dirty());
}

TEST(MapVector, FindWithAPathBuffer)
{
    AliasTable table;
    // The last key starts with byte 0x80 and must sort after PLAYER. If insertion and lookup
    // disagreed on signed or unsigned bytes, find would search the wrong half.
    for (const char* key : {"A", "AB", "B", "PLAYER", "\x80X"})
        table.insert({key, Alias(key)});
    struct Case {
        const char* key;
        bool present;
    };
    // The absent keys sit around the present ones: before the first, a longer and a shorter
    // neighbour of a stored key, a different case, and between PLAYER and the 0x80 key.
    for (const Case c : {Case{"A", true}, Case{"AB", true}, Case{"B", true}, Case{"PLAYER", true}, Case{"\x80X", true},
                         Case{"", false}, Case{"ABC", false}, Case{"PLAYE", false}, Case{"a", false}, Case{"ZZ", false}}) {
        char path[350] = {};
        std::strncpy(path, c.key, sizeof path - 1);
        // Fills the space behind the terminator with text. For the key A, path holds A, a zero and
        // then the leftover, and find must still see just A. strncpy copies at most 349
        // characters, so the buffer stays terminated.
        std::strcpy(path + std::strlen(path) + 1, "left over after the zero");
        const auto it = table.find(path);
        if (c.present) {
            ASSERT_NE(it, table.end()) << c.key;
            EXPECT_EQ(it->first, c.key);
        } else {
            EXPECT_EQ(it, table.end()) << c.key;
        }
    }
    AliasTable empty;
    EXPECT_EQ(empty.find("A"), empty.end());
}

// Up to 32 pairs the sort is an insertion sort, which keeps equal keys in order: of each run the
// pair pushed last survives.
TEST(MapVector, MakeSortedKeepsOnePairPerKey)
{
    AliasTable table;
    // Numbered by position the pairs are B0 A1 C2 A3 B4 A5. Sorted they are A1 A3 A5 B0 B4 C2, and
    // the last of each run gives 5, 4 and 2.
    const char* keys[] = {"B", "A", "C", "A", "B", "A"};
    for (int i = 0; i < 6; ++i)
        table.PushUnsorted(keys[i], Alias(std::to_string(i)));
    ASSERT_TRUE(table.Dirty());
    table.makesorted();
    EXPECT_FALSE(table.Dirty());
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"A", "B", "C"}));
    std::vector<std::string> survivors;
    for (const auto& item : table)
        survivors.push_back(item.second.sources[0].name);
    EXPECT_EQ(survivors, (std::vector<std::string>{"5", "4", "2"}));

    // A second call does nothing while dirty is clear.
    table.PushUnsorted("0", Alias("x"), false);
    // The key 0 sorts before A, yet it stays at the end because the flag was not set with it.
    // makesorted relies on dirty and does not check the order itself.
    table.makesorted();
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"A", "B", "C", "0"}));
}

// With 300 pairs the order among equal keys depends on the sort's own steps, so the survivors
// cannot be written down from the push order. The test runs the same sort on an equal copy and
// derives them from that.
TEST(MapVector, MakeSortedOnManyPairsFollowsTheCompatibleSort)
{
    std::mt19937 rng(8);
    AliasTable table;
    std::vector<std::pair<std::string, FPAlias>> copy;
    auto source = std::make_shared<Source>();
    for (int i = 0; i < 300; ++i) {
        const std::string key = "K" + std::to_string(rng() % 60);
        table.PushUnsorted(key, Alias(std::to_string(i), source));
        copy.emplace_back(key, Alias(std::to_string(i), source));
    }
    // One reference is the local pointer, and the table and the copy hold 300 each: 1 + 300 + 300.
    EXPECT_EQ(source.use_count(), 601);
    table.makesorted();

    // The expected survivors: the same sort, then the last of each run of equal keys.
    VRK::StdLib::Sort::_Sort(copy.begin(), copy.end(), static_cast<int>(copy.size()),
                             AliasMap::LessPred<std::string, std::basicstring_less<char>>());
    std::vector<std::string> keys, survivors;
    for (size_t i = 0; i < copy.size(); ++i) {
        // The size test comes first, so copy[i + 1] is not read past the end. A pair is kept if it
        // is the last one or the next key differs.
        if (i + 1 == copy.size() || copy[i].first != copy[i + 1].first) {
            keys.push_back(copy[i].first);
            survivors.push_back(copy[i].second.sources[0].name);
        }
    }
    EXPECT_EQ(table.Keys(), keys);
    std::vector<std::string> got;
    for (const auto& item : table)
        got.push_back(item.second.sources[0].name);
    EXPECT_EQ(got, survivors);
    // Each key must be strictly less than the next, so a surviving duplicate fails here as well as
    // a wrong order.
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_TRUE(std::basicstring_less<char>()(keys[i - 1], keys[i]));
    copy.clear();
    // Once the copy is gone, each remaining pair accounts for one reference. A higher count would
    // mean that a dropped duplicate still holds its source.
    EXPECT_EQ(source.use_count(), 1 + static_cast<long>(table.size()));
    table.clear();
    EXPECT_EQ(source.use_count(), 1);
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.Dirty());
}

}  // namespace
