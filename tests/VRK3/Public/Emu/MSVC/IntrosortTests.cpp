// The engine's sort must make exactly the predicate calls and element moves of the Windows build's
// introsort. The code under test is watched through an element type that logs every move, copy and
// temporary, and a predicate that logs every call by position. The logs are compared with sequences
// worked out by hand and with a small model of the algorithm that works on indices.
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Support/ContainerDoubles.h"
#include "tests/VRK3/Public/Emu/MSVC/IntrosortModel.h"

namespace {

using namespace IntrosortTest;
namespace Sort = VRK::StdLib::Sort;
using namespace QvTest::Doubles;

// ---- Watching the code under test ------------------------------------------------------------------

struct Recorder {
    const void* base = nullptr;
    size_t count = 0;
    bool logEvents = true;
    std::vector<Event> events;
    size_t calls = 0;
    int liveTemps = 0;
    int maxLiveTemps = 0;
    int copies = 0;
    int poisonedCompares = 0;
};
Recorder* gRecorder = nullptr;

class Tracked;
int SlotOf(const Tracked* t);

class Tracked {
public:
    explicit Tracked(const Item& item) : item(item) {}
    Tracked(Tracked&& o) noexcept : item(o.item)
    {
        Note('C', SlotOf(this), SlotOf(&o));
        o.Poison();
        BornTemp();
    }
    Tracked(const Tracked& o) : item(o.item)
    {
        Note('c', SlotOf(this), SlotOf(&o));
        if (gRecorder)
            ++gRecorder->copies;
        BornTemp();
    }
    Tracked& operator=(Tracked&& o) noexcept
    {
        item = o.item;
        Note('A', SlotOf(this), SlotOf(&o));
        if (this != &o)
            o.Poison();
        return *this;
    }
    Tracked& operator=(const Tracked& o)
    {
        item = o.item;
        Note('a', SlotOf(this), SlotOf(&o));
        if (gRecorder)
            ++gRecorder->copies;
        return *this;
    }
    ~Tracked()
    {
        if (gRecorder && SlotOf(this) == kTemp) {
            Note('D', kTemp, kTemp);
            --gRecorder->liveTemps;
        }
    }
    // Element order for std::less<void>: by key, logged like any predicate call.
    bool operator<(const Tracked& o) const;

    Item item;

private:
    static void Note(char kind, int a, int b)
    {
        if (gRecorder && gRecorder->logEvents)
            gRecorder->events.push_back({kind, a, b});
    }
    void BornTemp()
    {
        if (gRecorder && SlotOf(this) == kTemp)
            gRecorder->maxLiveTemps = std::max(gRecorder->maxLiveTemps, ++gRecorder->liveTemps);
    }
    // A moved-from element carries no value: comparing it is a fault the recorder counts.
    void Poison() { item = Item{-1, INT_MIN, INT_MIN}; }
};

int SlotOf(const Tracked* t)
{
    if (!gRecorder)
        return kTemp;
    const Tracked* base = static_cast<const Tracked*>(gRecorder->base);
    if (!std::less<const Tracked*>()(t, base) && std::less<const Tracked*>()(t, base + gRecorder->count))
        return static_cast<int>(t - base);
    return kTemp;
}

void NoteCall(const Tracked& a, const Tracked& b)
{
    ++gRecorder->calls;
    if (gRecorder->logEvents)
        gRecorder->events.push_back({'L', SlotOf(&a), SlotOf(&b)});
    if (a.item.id < 0 || b.item.id < 0)
        ++gRecorder->poisonedCompares;
}

bool Tracked::operator<(const Tracked& o) const
{
    NoteCall(*this, o);
    return item.key < o.item.key;
}

struct RecordingPred {
    const ItemLess* less;
    bool operator()(const Tracked& a, const Tracked& b) const
    {
        NoteCall(a, b);
        return (*less)(a.item, b.item);
    }
};

struct Outcome {
    std::vector<int> ids;
    std::vector<Event> events;
    size_t calls = 0;
    int maxLiveTemps = 0;
    int liveTempsAfter = 0;
    int copies = 0;
    int poisonedCompares = 0;
};

enum class Entry { Sort, SortWithBudget, LessVoid };

// Sorts the items with the code under test: through sort() on a vector, or _Sort() on plain
// pointers with the given budget, or sort() with std::less<void> (the element's operator<).
Outcome RunSort(const std::vector<Item>& input, const ItemLess& less, Entry entry = Entry::Sort, int budget = 0,
                bool logEvents = true)
{
    std::vector<Tracked> v;
    v.reserve(input.size());
    for (const Item& item : input)
        v.emplace_back(item);
    Recorder rec;
    rec.base = v.data();
    rec.count = v.size();
    rec.logEvents = logEvents;
    gRecorder = &rec;
    switch (entry) {
    case Entry::Sort: Sort::sort(v.begin(), v.end(), RecordingPred{&less}); break;
    case Entry::SortWithBudget: Sort::_Sort(v.data(), v.data() + v.size(), budget, RecordingPred{&less}); break;
    case Entry::LessVoid: Sort::sort(v.begin(), v.end(), std::less<void>()); break;
    }
    gRecorder = nullptr;
    Outcome out;
    for (const Tracked& t : v)
        out.ids.push_back(t.item.id);
    out.events = std::move(rec.events);
    out.calls = rec.calls;
    out.maxLiveTemps = rec.maxLiveTemps;
    out.liveTempsAfter = rec.liveTemps;
    out.copies = rec.copies;
    out.poisonedCompares = rec.poisonedCompares;
    return out;
}

// ---- Sequences worked out by hand ----------------------------------------------------------------

struct HandCase {
    const char* name;
    std::vector<int> keys;
    std::string events;
};

// Insertion sort of a sorted range [first, last): each element is taken out, compared with the
// first element and with its left neighbour (the same call twice right after first), and put back.
std::string SortedInsertion(int first, int last)
{
    std::string s;
    for (int n = first + 1; n < last; ++n)
        s += " C(" + std::to_string(n) + ") L(T," + std::to_string(first) + ") L(T," + std::to_string(n - 1) +
             ") A(" + std::to_string(n) + ",T) D";
    return s;
}

std::string Trim(const std::string& s) { return s.empty() || s[0] != ' ' ? s : s.substr(1); }

std::vector<int> Range(int n, const std::function<int(int)>& key)
{
    std::vector<int> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(key(i));
    return keys;
}

std::vector<HandCase> HandCases()
{
    std::vector<HandCase> cases = {
        {"empty", {}, ""},
        {"one", {7}, ""},
        // val=0 goes before the first element: 1 moves up, val goes to 0.
        {"two_descending", {1, 0}, "C(1) L(T,0) A(1,0) A(0,T) D"},
        // val=1 is not before the first element; the unguarded walk asks the same pair again.
        {"two_ascending", {0, 1}, "C(1) L(T,0) L(T,0) A(1,T) D"},
        {"three", {2, 0, 1}, "C(1) L(T,0) A(1,0) A(0,T) D C(2) L(T,0) L(T,1) A(2,1) L(T,0) A(1,T) D"},
        // Equal keys stay in order: 13 calls, result 1,3,4,0,2,5.
        {"six_with_equal_keys",
         {1, 0, 1, 0, 0, 1},
         "C(1) L(T,0) A(1,0) A(0,T) D "
         "C(2) L(T,0) L(T,1) A(2,T) D "
         "C(3) L(T,0) L(T,2) A(3,2) L(T,1) A(2,1) L(T,0) A(1,T) D "
         "C(4) L(T,0) L(T,3) A(4,3) L(T,2) A(3,2) L(T,1) A(2,T) D "
         "C(5) L(T,0) L(T,4) A(5,T) D"},
    };

    // 33 ascending keys: the median of 0, 16, 32 swaps nothing; the pivot run stays at 16; the scans
    // find everything above greater and everything below smaller; the upper part (equal length,
    // so it is the one sorted first) and then the lower part are insertion-sorted.
    {
        std::string s = "L(16,0) L(32,16) L(15,16) L(17,16) L(16,17)";
        for (int g = 17; g < 33; ++g)
            s += " L(16," + std::to_string(g) + ")";
        for (int g = 15; g >= 0; --g)
            s += " L(" + std::to_string(g) + ",16)";
        s += SortedInsertion(17, 33) + SortedInsertion(0, 16);
        cases.push_back({"ascending_33", Range(33, [](int i) { return i; }), s});
    }

    // 33 descending keys: the median of three swaps 16/0, 32/16 and 16/0 again, leaving keys 0 at
    // 0, 16 at 16 and 32 at 32. Then the scans stop at once on each side, and each round swaps the
    // pair 17+j / 15-j, which sorts the whole range; the last round finds 32 above and 0 below.
    {
        auto swap = [](int p, int q) {
            return " C(" + std::to_string(p) + ") A(" + std::to_string(p) + "," + std::to_string(q) + ") A(" +
                   std::to_string(q) + ",T) D";
        };
        std::string s = "L(16,0)" + swap(16, 0) + " L(32,16)" + swap(32, 16) + " L(16,0)" + swap(16, 0);
        s += " L(15,16) L(16,15) L(17,16)";
        for (int j = 0; j < 15; ++j) {
            const std::string up = std::to_string(17 + j), down = std::to_string(15 - j);
            s += " L(16," + up + ") L(" + up + ",16) L(" + down + ",16) L(16," + down + ")" + swap(17 + j, 15 - j);
        }
        s += " L(16,32) L(0,16)";
        s += SortedInsertion(17, 33) + SortedInsertion(0, 16);
        cases.push_back({"descending_33", Range(33, [](int i) { return 32 - i; }), s});
    }
    return cases;
}

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class IntrosortHandSequence : public testing::TestWithParam<HandCase> {};

TEST_P(IntrosortHandSequence, MakesExactlyTheseCallsAndMoves)
{
    const HandCase& c = GetParam();
    const std::vector<Item> items = Keyed(c.keys);
    const Outcome out = RunSort(items, kByKey);
    EXPECT_EQ(Format(out.events), Trim(c.events));
    EXPECT_EQ(Format(RunModel(items, kByKey, static_cast<int>(items.size())).events), Trim(c.events))
        << "the model disagrees with the hand-worked sequence";
}

INSTANTIATE_TEST_SUITE_P(Cases, IntrosortHandSequence, testing::ValuesIn(HandCases()),
                         [](const testing::TestParamInfo<HandCase>& info) { return info.param.name; });

TEST(IntrosortHeap, MakeHeapAndSortHeapByHand)
{
    // make_heap of 1,2,3: the value at 0 sinks; the right child (3) wins and moves up; the value
    // lands at 2 after one comparison with its new parent.
    std::vector<Tracked> v{Tracked({0, 1}), Tracked({1, 2}), Tracked({2, 3})};
    const ItemLess less = kByKey;
    Recorder rec;
    rec.base = v.data();
    rec.count = v.size();
    gRecorder = &rec;
    Sort::make_heap(v.begin(), v.end(), RecordingPred{&less});
    EXPECT_EQ(Format(rec.events), "C(0) L(2,1) A(0,2) L(0,T) A(2,T) D");
    rec.events.clear();
    // Two pops: the top goes to the end each time; with two elements left only a left child
    // exists; with one heap element no comparison is made.
    Sort::sort_heap(v.begin(), v.end(), RecordingPred{&less});
    EXPECT_EQ(Format(rec.events), "C(2) A(2,0) A(0,1) L(0,T) A(1,T) D C(1) A(1,0) A(0,T) D");
    gRecorder = nullptr;
    EXPECT_EQ(v[0].item.key, 1);
    EXPECT_EQ(v[1].item.key, 2);
    EXPECT_EQ(v[2].item.key, 3);
}

// ---- Examples of the algorithm's behaviour ---------------------------------------------------------

TEST(IntrosortExamples, SixEqualKeysKeepTheirOrderIn13Calls)
{
    const Outcome out = RunSort(Keyed({1, 0, 1, 0, 0, 1}), kByKey);
    EXPECT_EQ(Join(out.ids), "1,3,4,0,2,5");
    EXPECT_EQ(out.calls, 13u);
}

TEST(IntrosortExamples, ThirtyFourElementsByParity)
{
    const Outcome out = RunSort(Keyed(Range(34, [](int i) { return i % 2; })), kByKey);
    EXPECT_EQ(Join(out.ids), "0,16,2,10,4,14,6,12,8,18,20,22,24,26,28,30,32,17,1,19,3,21,5,23,7,25,9,27,11,29,13,31,15,33");
    EXPECT_EQ(out.calls, 93u);
}

TEST(IntrosortExamples, ThirtyThreeElementsModuloThree)
{
    const Outcome out = RunSort(Keyed(Range(33, [](int i) { return i % 3; })), kByKey);
    EXPECT_EQ(Join(out.ids), "0,21,30,3,12,27,6,15,24,9,18,1,4,7,10,13,16,19,22,25,28,31,14,23,8,17,26,5,20,29,2,11,32");
}

TEST(IntrosortExamples, HeapPathReordersEqualElements)
{
    const Outcome out = RunSort(Keyed(std::vector<int>(33, 5)), kByKey, Entry::SortWithBudget, 0);
    EXPECT_EQ(Join(out.ids), "18,22,10,16,26,8,20,4,24,12,32,28,7,17,3,19,9,21,1,23,11,25,5,27,13,31,29,15,0,2,6,14,30");
}

// With all elements equivalent the pivot run covers the whole range: nothing moves after the
// partition and nothing is left to sort. A predicate that is always false behaves the same.
TEST(IntrosortExamples, AllEquivalentElementsStayInPlace)
{
    const ItemLess never = [](const Item&, const Item&) { return false; };
    for (int n : {0, 1, 2, 31, 32, 33, 41, 42, 43, 100, 1000}) {
        std::vector<int> identity(n);
        std::iota(identity.begin(), identity.end(), 0);
        const Outcome equal = RunSort(Keyed(std::vector<int>(n, 3)), kByKey);
        EXPECT_EQ(equal.ids, identity) << n;
        const Outcome falsePred = RunSort(Keyed(Range(n, [](int i) { return (i * 7919) % 13; })), never);
        EXPECT_EQ(falsePred.ids, identity) << n;
        if (n > 32) {
            const bool anyMove = std::any_of(equal.events.begin(), equal.events.end(),
                                             [](const Event& e) { return e.kind != 'L'; });
            EXPECT_FALSE(anyMove) << n << ": " << Format(equal.events).substr(0, 200);
        }
    }
}

// The first calls of the partition show which elements the median step samples.
TEST(IntrosortExamples, MedianSamples)
{
    struct Case {
        int count;
        std::string firstCalls;
    };
    const Case cases[] = {
        {33, "L(16,0) L(32,16)"},
        {41, "L(20,0) L(40,20)"},
        {42, "L(5,0) L(10,5) L(21,16) L(26,21) L(36,31) L(41,36) L(21,5) L(36,21)"},
        {100, "L(12,0) L(24,12) L(50,38) L(62,50) L(87,75) L(99,87) L(50,12) L(87,50)"},
    };
    for (const Case& c : cases) {
        const Outcome out = RunSort(Keyed(Range(c.count, [](int i) { return i; })), kByKey);
        const size_t calls = std::count(c.firstCalls.begin(), c.firstCalls.end(), 'L');
        std::vector<Event> first(out.events.begin(), out.events.begin() + calls);
        EXPECT_EQ(Format(first), c.firstCalls) << c.count;
    }
}

// The budget shrinks to budget/2 + budget/4 per partition and the heap sort takes over when it is
// spent. Two budgets that shrink to the same value after the first partition sort alike; two that
// do not, differ (on a range deep enough for the difference to show).
TEST(IntrosortExamples, BudgetReduction)
{
    std::mt19937 rng(5);
    std::vector<int> keys(300);
    for (int& k : keys)
        k = static_cast<int>(rng() % 50);
    const std::vector<Item> items = Keyed(keys);
    struct Case {
        int a, b;
        bool same;
    };
    const Case cases[] = {
        {2, 3, true},      // both become 1
        {4, 5, true},      // both become 3
        {6, 7, true},      // both become 4
        {100, 101, true},  // both become 75
        {1, 2, false},     // 0 against 1
        {3, 4, false},     // 1 against 3
        {5, 8, false},     // 3 against 6
    };
    auto events = [&](int budget) { return Format(RunSort(items, kByKey, Entry::SortWithBudget, budget).events); };
    for (const Case& c : cases)
        EXPECT_EQ(events(c.a) == events(c.b), c.same) << c.a << " / " << c.b;
    for (int budget : {0, 1, 2, 3, 4, 7, 100, 300}) {
        const ModelOutcome model = RunModel(items, kByKey, budget);
        EXPECT_EQ(events(budget), Format(model.events)) << "budget " << budget;
    }
}

// ---- Against the model on random inputs --------------------------------------------------------------

struct PredicateCase {
    const char* name;
    ItemLess less;
    bool strictWeak;
};

uint32_t Mix(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

std::vector<PredicateCase> Predicates()
{
    return {
        {"ascending", kByKey, true},
        {"descending", [](const Item& a, const Item& b) { return a.key > b.key; }, true},
        {"two_keys", [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.key2 > b.key2; }, true},
        // A tolerance band: the first key decides only when the two differ by more than 2.
        {"tolerance_band",
         [](const Item& a, const Item& b) { return std::abs(a.key - b.key) > 2 ? a.key < b.key : a.key2 < b.key2; },
         false},
        // Answers at random, but always the same for the same pair.
        {"arbitrary_but_consistent", [](const Item& a, const Item& b) { return (Mix(a.id, b.id) & 1) != 0; }, false},
        {"always_false", [](const Item&, const Item&) { return false; }, false},
    };
}

std::vector<Item> RandomItems(std::mt19937& rng, int n, int keyRange)
{
    std::vector<Item> items(n);
    for (int i = 0; i < n; ++i)
        items[i] = {i, static_cast<int>(rng() % keyRange), static_cast<int>(rng() % 5)};
    return items;
}

TEST(IntrosortModel, SameCallsAndMovesAsTheModel)
{
    std::mt19937 rng(20120);
    std::vector<int> sizes;
    for (int n = 0; n <= 80; ++n)
        sizes.push_back(n);
    for (int n : {97, 128, 255, 500, 1000, 3000})
        sizes.push_back(n);
    for (const PredicateCase& p : Predicates()) {
        for (int n : sizes) {
            for (int keyRange : {1, 2, 3, 10, 1000000}) {
                const std::vector<Item> items = RandomItems(rng, n, keyRange);
                const Outcome out = RunSort(items, p.less);
                const ModelOutcome model = RunModel(items, p.less, n);
                ASSERT_EQ(out.events.size(), model.events.size()) << p.name << " n=" << n << " keys=" << keyRange;
                ASSERT_EQ(Format(out.events), Format(model.events)) << p.name << " n=" << n << " keys=" << keyRange;
                EXPECT_EQ(out.ids, model.Ids());
                EXPECT_LE(out.maxLiveTemps, 1);
                EXPECT_EQ(out.liveTempsAfter, 0);
                EXPECT_EQ(out.copies, 0);
                EXPECT_EQ(out.poisonedCompares, 0);
            }
        }
    }
}

TEST(IntrosortModel, SmallBudgetsTakeTheHeapPathLikeTheModel)
{
    std::mt19937 rng(77);
    for (const PredicateCase& p : Predicates()) {
        for (int n : {33, 34, 64, 65, 200, 1000}) {
            for (int budget : {0, 1, 2, 5}) {
                const std::vector<Item> items = RandomItems(rng, n, n % 2 ? 4 : 1000);
                const Outcome out = RunSort(items, p.less, Entry::SortWithBudget, budget);
                const ModelOutcome model = RunModel(items, p.less, budget);
                ASSERT_EQ(Format(out.events), Format(model.events)) << p.name << " n=" << n << " budget=" << budget;
                EXPECT_EQ(out.poisonedCompares, 0);
            }
        }
    }
}

// Large inputs: sorted, a permutation, equal elements in the model's order, and the same number of
// predicate calls.
TEST(IntrosortModel, LargeRandomInputs)
{
    std::mt19937 rng(424242);
    for (int n : {10000, 100000}) {
        for (int keyRange : {2, 100, n}) {
            const std::vector<Item> items = RandomItems(rng, n, keyRange);
            const Outcome out = RunSort(items, kByKey, Entry::Sort, 0, false);
            const ModelOutcome model = RunModel(items, kByKey, n, false);
            std::vector<int> keys;
            for (int id : out.ids)
                keys.push_back(items[id].key);
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
            std::vector<int> sortedIds = out.ids;
            std::sort(sortedIds.begin(), sortedIds.end());
            std::vector<int> identity(n);
            std::iota(identity.begin(), identity.end(), 0);
            EXPECT_EQ(sortedIds, identity);
            EXPECT_EQ(out.ids, model.Ids()) << n << " " << keyRange;
            EXPECT_EQ(out.calls, model.calls);
            EXPECT_EQ(out.poisonedCompares, 0);
        }
    }
    // An adversarial shape for plain quicksort: organ pipe.
    constexpr int n = 50000;
    std::vector<int> pipe = Range(n, [](int i) { return i < n / 2 ? i : n - i; });
    const Outcome out = RunSort(Keyed(pipe), kByKey, Entry::Sort, 0, false);
    EXPECT_EQ(out.ids, RunModel(Keyed(pipe), kByKey, n, false).Ids());
}

TEST(IntrosortModel, ElementOperatorLessThroughStdLessVoid)
{
    std::mt19937 rng(9);
    for (int n : {5, 40, 333}) {
        const std::vector<Item> items = RandomItems(rng, n, 7);
        const Outcome out = RunSort(items, kByKey, Entry::LessVoid);
        EXPECT_EQ(Format(out.events), Format(RunModel(items, kByKey, n).events)) << n;
    }
}

}  // namespace
