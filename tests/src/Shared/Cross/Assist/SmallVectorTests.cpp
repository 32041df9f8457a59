// std::smallvector's capacities and element handling, and std::vector_eraseback.
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/Support/ContainerDoubles.h"

namespace {

using namespace QvTest::Doubles;

// Copies through the iterators, so the result has size() elements whatever the capacity, and
// failures print as ordinary vectors.
template<class T, uint32_t N>
std::vector<T> Contents(const std::smallvector<T, N>& v)
{
    return std::vector<T>(v.begin(), v.end());
}

// Appends by inserting at the end, so these tests exercise the growth path of insert.
template<class T, uint32_t N>
void Append(std::smallvector<T, N>& v, const T& x)
{
    v.insert(v.end(), x);
}

// A plain 64-byte element, used to check that whole structs survive the move to larger storage.
struct fstring64 {
    char text[64];
};

TEST(SmallVector, StartsInline)
{
    const std::smallvector<int, 5> v;
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.capacity(), 5u);
    EXPECT_TRUE(v.uses_inline_storage());
    EXPECT_EQ(v.begin(), v.end());
}

// Capacity after each append, from empty.
TEST(SmallVector, AppendingGrowsToPowersOfTwo)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> capacities;
    };
    std::smallvector<int, 5> five;
    std::smallvector<int, 4> four;
    std::smallvector<int, 10> ten;
    std::vector<uint32_t> capFive, capFour, capTen;
    // Seventeen appends go one past 16 and so show each growth step. From five inline elements the
    // 6th append gives 8, the 9th 16 and the 17th 32; from ten, the 11th gives 16. The new
    // capacity is the next power of two, not a multiple of the inline size.
    for (int i = 0; i < 17; ++i) {
        Append(five, i);
        Append(four, i);
        Append(ten, i);
        capFive.push_back(five.capacity());
        capFour.push_back(four.capacity());
        capTen.push_back(ten.capacity());
    }
    EXPECT_EQ(capFive, (std::vector<uint32_t>{5, 5, 5, 5, 5, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(capFour, (std::vector<uint32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(capTen, (std::vector<uint32_t>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 16, 16, 16, 16, 16, 16, 32}));
    std::vector<int> expected(17);
    for (int i = 0; i < 17; ++i)
        expected[i] = i;
    // The values must survive every move to a new block, not just the last one.
    EXPECT_EQ(Contents(five), expected);
    EXPECT_EQ(Contents(ten), expected);
    EXPECT_FALSE(five.uses_inline_storage());
}

TEST(SmallVector, ExactAllocationsByReserveResizeAndAssign)
{
    std::smallvector<int, 5> v;
    // resize allocates exactly what is asked for, 7 and not 8. The appends that follow go back to
    // powers of two: the 8th element takes the capacity from 7 to 8, the 9th from 8 to 16.
    v.resize(7, 3);
    EXPECT_EQ(v.capacity(), 7u);
    EXPECT_EQ(Contents(v), (std::vector<int>{3, 3, 3, 3, 3, 3, 3}));
    Append(v, 8);
    EXPECT_EQ(v.capacity(), 8u);
    Append(v, 9);
    EXPECT_EQ(v.capacity(), 16u);

    std::smallvector<int, 5> r;
    // A request below the inline capacity changes nothing; the first one above it, 6, allocates
    // exactly 6.
    r.reserve(3);
    EXPECT_EQ(r.capacity(), 5u);
    EXPECT_TRUE(r.uses_inline_storage());
    r.reserve(6);
    EXPECT_EQ(r.capacity(), 6u);

    std::smallvector<int, 5> a;
    const int source[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    a.assign(source, source + 9);
    EXPECT_EQ(a.capacity(), 9u);
    EXPECT_EQ(Contents(a), (std::vector<int>(source, source + 9)));
    // A shorter assign keeps the block of 9 and only lowers the size.
    a.assign(source + 6, source + 9);
    EXPECT_EQ(a.capacity(), 9u);
    EXPECT_EQ(Contents(a), (std::vector<int>{7, 8, 9}));
    a.assign(source, source + 4);  // grows within capacity: the first three are overwritten
    EXPECT_EQ(Contents(a), (std::vector<int>{1, 2, 3, 4}));
}

TEST(SmallVector, InsertAtEndFrontAndMiddle)
{
    std::smallvector<int, 5> v;
    EXPECT_EQ(*v.insert(v.end(), 1), 1);
    EXPECT_EQ(*v.insert(v.end(), 2), 2);
    // insert returns the position of the new element, which callers need because the pointers they
    // held before may no longer be valid.
    int* front = v.insert(v.begin(), 0);
    EXPECT_EQ(front, v.begin());
    EXPECT_EQ(Contents(v), (std::vector<int>{0, 1, 2}));
    int* mid = v.insert(v.begin() + 2, 9);
    EXPECT_EQ(mid, v.begin() + 2);
    EXPECT_EQ(Contents(v), (std::vector<int>{0, 1, 9, 2}));
    // The fifth element fills the inline storage, so the next insertion has to allocate.
    Append(v, 3);
    // The 6th element moves the vector to the heap; the returned pointer is into the new block.
    int* moved = v.insert(v.begin() + 1, 7);
    EXPECT_EQ(moved, v.begin() + 1);
    EXPECT_EQ(v.capacity(), 8u);
    EXPECT_EQ(Contents(v), (std::vector<int>{0, 7, 1, 9, 2, 3}));
}

// Inserting a copy of one of the vector's own elements, also when the insertion reallocates.
TEST(SmallVector, InsertOfOwnElement)
{
    std::smallvector<int, 4> v;
    for (int i = 1; i <= 4; ++i)
        Append(v, i * 10);
    // The vector is full at 4, so this insertion moves to a new block while its argument still
    // names an element of the old one. The value 40 must be taken before the old elements go.
    v.insert(v.begin(), v[3]);  // reallocates
    EXPECT_EQ(Contents(v), (std::vector<int>{40, 10, 20, 30, 40}));
    // There is room for 8 now, so the elements shift in place. v[1] is 10, but after the shift
    // that slot holds 40; reading the argument too late would insert 40.
    v.insert(v.begin(), v[1]);  // shifts the element it copies
    EXPECT_EQ(Contents(v), (std::vector<int>{10, 40, 10, 20, 30, 40}));
    // Growing to 20 exceeds the capacity of 8, so the fill value, 10 at v[2], is again an element
    // of the block being replaced.
    v.resize(20, v[2]);
    EXPECT_EQ(v[19], 10);
}

TEST(SmallVector, ResizeKeepsCapacityWhenShrinking)
{
    std::smallvector<int, 5> v;
    v.resize(12, 1);
    // When shrinking, the fill value 9 is not used, and the block of 12 is kept.
    v.resize(3, 9);
    EXPECT_EQ(v.capacity(), 12u);
    EXPECT_EQ(Contents(v), (std::vector<int>{1, 1, 1}));
    // Without a fill value new elements become zero. Both slots held 1 before the shrink, so a
    // zero here shows that they are initialised again.
    v.resize(5);
    EXPECT_EQ(Contents(v), (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST(SmallVector, EraseKeepsOrderAndCapacity)
{
    std::smallvector<char, 5> v;
    for (char c : std::string("abcde"))
        Append(v, c);
    // Removes b and c. The returned pointer is the place of the first removed element, where d now
    // stands.
    char* at = v.erase(v.begin() + 1, v.begin() + 3);
    EXPECT_EQ(at, v.begin() + 1);
    EXPECT_EQ(Contents(v), (std::vector<char>{'a', 'd', 'e'}));
    EXPECT_EQ(v.capacity(), 5u);
    // An empty range is allowed and removes nothing.
    v.erase(v.begin(), v.begin());
    EXPECT_EQ(v.size(), 3u);
}

TEST(SmallVector, CopiesOwnTheirStorage)
{
    struct Case {
        uint32_t count;
        bool inlineCopy;
        uint32_t capacity;
    };
    // A copy allocates for its size, not for the capacity of its source: a source of 6 elements
    // has grown to 8 but its copy gets 6, and one of 13 has grown to 16 but its copy gets 13. Up
    // to 5 elements the copy stays inline.
    for (const Case c : {Case{0, true, 5}, Case{5, true, 5}, Case{6, false, 6}, Case{13, false, 13}}) {
        std::smallvector<int, 5> source;
        for (uint32_t i = 0; i < c.count; ++i)
            Append(source, static_cast<int>(i));
        const std::smallvector<int, 5> copy(source);
        EXPECT_EQ(copy.uses_inline_storage(), c.inlineCopy) << c.count;
        EXPECT_EQ(copy.capacity(), c.capacity) << c.count;
        EXPECT_EQ(Contents(copy), Contents(source));
        if (c.count)
            EXPECT_NE(copy.data(), source.data());
    }
}

TEST(SmallVector, PlainElementTypes)
{
    std::smallvector<bool, 4> flags;
    flags.resize(6, true);
    flags[2] = false;
    // Each bool is an object of its own, one byte from the next. std::vector<bool> packs its
    // elements, so it could not give out such addresses.
    EXPECT_EQ(reinterpret_cast<const char*>(&flags[1]) - reinterpret_cast<const char*>(&flags[0]), 1);
    const std::smallvector<bool, 4> flagsCopy(flags);
    EXPECT_EQ(Contents(flagsCopy), (std::vector<bool>{true, true, false, true, true, true}));

    std::smallvector<fstring64, 10> names;
    // Twelve names pass the inline limit of 10, so the first ten are moved to a block of 16 on the
    // way.
    for (int i = 0; i < 12; ++i) {
        fstring64 name{};
        std::snprintf(name.text, sizeof name.text, "Profile%02d", i);
        Append(names, name);
    }
    EXPECT_EQ(names.capacity(), 16u);
    EXPECT_STREQ(names[11].text, "Profile11");
    EXPECT_STREQ(names[0].text, "Profile00");

    int a = 1, b = 2;
    std::smallvector<int*, 4> pointers;
    Append(pointers, &a);
    // Inserting at the front moves &a up to index 1, so the stored pointers themselves are shifted
    // and not what they point to.
    pointers.insert(pointers.begin(), &b);
    EXPECT_EQ(pointers[0], &b);
    EXPECT_EQ(pointers[1], &a);
}

// Arcs go through their copy constructor and copy assignment; their segment lists, some on the
// heap, must neither leak nor be freed twice.
TEST(SmallVector, ArcsWithSegmentLists)
{
    // The count is taken relative to its value at the start, so arcs alive elsewhere do not
    // disturb the test. The inner block ends before the last check, so that the vector and fill
    // are destroyed by then.
    const int live = ArcArray::Arc::sLive;
    {
        std::smallvector<ArcArray::Arc, 4> arcs;
        ArcArray::Arc fill(1.5f, 7);
        for (int s = 0; s < 6; ++s)
            fill.segments.insert(fill.segments.end(), {static_cast<float>(s), static_cast<float>(s + 1)});
        arcs.resize(3, fill);
        EXPECT_TRUE(arcs.uses_inline_storage());
        // Copies the three filled arcs to the new block and adds six default ones, whose segment
        // lists are empty.
        arcs.resize(9);  // leaves the inline storage
        EXPECT_EQ(arcs.capacity(), 9u);
        EXPECT_EQ(arcs[2].segments.size(), 6u);
        EXPECT_EQ(arcs[2].segments[5].to, 6.0f);
        // A copied arc has its own segment list. If two arcs shared one, destroying both would
        // free it twice.
        EXPECT_NE(arcs[2].segments.data(), fill.segments.data());
        EXPECT_EQ(arcs[8].segments.size(), 0u);
        // Copy assignment onto an arc that already exists, here one with an empty list.
        arcs[5] = fill;
        // Removes indices 1 to 4, so the arc just assigned at 5 moves down to 1 and the empty ones
        // from 6 on follow it.
        arcs.erase(arcs.begin() + 1, arcs.begin() + 5);
        EXPECT_EQ(arcs.size(), 5u);
        EXPECT_EQ(arcs[0].segments.size(), 6u);
        EXPECT_EQ(arcs[1].segments.size(), 6u);  // the former arcs[5]
        EXPECT_EQ(arcs[2].segments.size(), 0u);
        arcs.reserve(40);
        EXPECT_EQ(arcs[1].segments[3].from, 3.0f);
        // Shrinking must destroy the arcs beyond the new size at once, though their storage is
        // kept. The count below would otherwise be higher.
        arcs.resize(2);
        EXPECT_EQ(ArcArray::Arc::sLive, live + 3);  // fill and two arcs
    }
    EXPECT_EQ(ArcArray::Arc::sLive, live);
}

// A copy that throws while the vector moves to new storage leaves the old storage and contents.
TEST(SmallVector, FailedRelocationKeepsTheOldStorage)
{
    std::smallvector<ArcArray::Arc, 4> arcs;
    for (int i = 0; i < 4; ++i) {
        // Four arcs just fit the inline storage, so filling the vector causes no relocation.
        arcs.insert(arcs.end(), ArcArray::Arc(static_cast<float>(i), i));
        for (int s = 0; s < 5; ++s)
            arcs[i].segments.insert(arcs[i].segments.end(), {0, static_cast<float>(s)});
    }
    const ArcArray::Arc* before = arcs.data();
    const int live = ArcArray::Arc::sLive;
    // Set only now, after the arcs and their segments are in place, so the failure falls into the
    // copies made by reserve. It is cleared straight after, or a later copy could throw.
    ArcArray::Arc::sThrowOnCopy = 3;
    EXPECT_THROW(arcs.reserve(10), std::runtime_error);
    ArcArray::Arc::sThrowOnCopy = 0;
    // The copies made before the failure must have been destroyed again, which leaves the count as
    // it was.
    EXPECT_EQ(ArcArray::Arc::sLive, live);
    // The same address, capacity and contents show that the vector switches to the new block only
    // after every copy has succeeded.
    EXPECT_EQ(arcs.data(), before);
    EXPECT_EQ(arcs.capacity(), 4u);
    ASSERT_EQ(arcs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arcs[i].id, i);
        EXPECT_EQ(arcs[i].segments.size(), 5u);
    }
}

TEST(SmallVector, RandomScriptAgainstStandardVector)
{
    // The seed is fixed, so a failing step number can be reproduced.
    std::mt19937 rng(31);
    std::smallvector<int, 5> v;
    std::vector<int> model;
    for (int step = 0; step < 3000; ++step) {
        // Rolls 0 to 4 insert, 5 to 7 erase, 8 and 9 resize. An erase roll on an empty vector
        // falls through to the resize branch, since taking a remainder by size zero is undefined.
        const uint32_t roll = rng() % 10;
        if (roll < 5) {
            // The position may equal the size, which inserts at the end.
            const size_t at = rng() % (model.size() + 1);
            const int x = static_cast<int>(rng());
            v.insert(v.begin() + at, x);
            model.insert(model.begin() + static_cast<ptrdiff_t>(at), x);
        } else if (roll < 8 && !model.empty()) {
            const size_t from = rng() % model.size();
            // The end lies between from and the size, both included. With 4 elements and from at 1
            // it is 1 to 4, so empty ranges and ranges reaching the end both occur.
            const size_t to = from + rng() % (model.size() - from + 1);
            v.erase(v.begin() + from, v.begin() + to);
            model.erase(model.begin() + static_cast<ptrdiff_t>(from), model.begin() + static_cast<ptrdiff_t>(to));
        } else {
            // Sizes from 0 to 39 both shrink and grow the vector, to zero at times.
            const uint32_t n = rng() % 40;
            v.resize(n, -1);
            model.resize(n, -1);
        }
        ASSERT_EQ(Contents(v), model) << step;
        ASSERT_GE(v.capacity(), v.size());
    }
}

// ---- vector_eraseback --------------------------------------------------------------------------------

using ModeHandler = Callback::Obj1wRet<bool, AnimEventContext::ModeChange>;

// A handler that wants to stay registered while its count of remaining calls lasts.
class CountingHandler : public Callback::Obj1wRetTarget<bool, AnimEventContext::ModeChange> {
public:
    // The count includes the call that answers false: a handler made with 3 answers true twice and
    // false on its third call.
    CountingHandler(int calls, int* released) : mCalls(calls), mReleased(released) {}
    bool Call(AnimEventContext::ModeChange) override
    {
        ++called;
        return --mCalls > 0;
    }
    // Counts the release and then deletes the handler, so it must have been created with new and
    // must not be touched afterwards.
    void Release() override
    {
        ++*mReleased;
        delete this;
    }
    int called = 0;

private:
    int mCalls;
    int* mReleased;
};

TEST(VectorEraseBack, LastAndMiddleElements)
{
    std::vector<int> v{1, 2, 3, 4};
    // The last element has nothing behind it to take its place, so the result is the new end.
    auto it = std::vector_eraseback(v, v.begin() + 3);
    EXPECT_EQ(it, v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    // The last element, 3, is moved into the gap, which turns {1, 2, 3} into {3, 2}. The order is
    // not kept, and the returned position holds an element not yet visited.
    it = std::vector_eraseback(v, v.begin());
    EXPECT_EQ(it, v.begin());
    EXPECT_EQ(v, (std::vector<int>{3, 2}));
    it = std::vector_eraseback(v, v.begin() + 1);
    EXPECT_EQ(it, v.end());
    it = std::vector_eraseback(v, v.begin());
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(it, v.end());
}

// The walk of AnimEventContext::Post: call every handler, remove those that answer false, continue
// at the returned position so the moved handler is called too. Every reference is dropped.
TEST(VectorEraseBack, PostWalkVisitsEveryHandlerAndReleasesThem)
{
    int released = 0;
    std::vector<CountingHandler*> handlers;
    std::vector<ModeHandler> registered;
    for (int calls : {1, 3, 1, 1, 2, 1}) {
        // The raw pointers serve only to read the call counts. A pointer is no longer valid once
        // its handler has been released.
        handlers.push_back(new CountingHandler(calls, &released));
        registered.emplace_back(handlers.back());
    }
    for (int round = 0; round < 3; ++round) {
        // The loop header does not advance the iterator. After a removal the position already
        // holds another handler, and stepping on would skip it.
        for (auto it = registered.begin(); it != registered.end();) {
            if ((*it)(AnimEventContext::ModeChange{round}))
                ++it;
            else
                it = std::vector_eraseback(registered, it);
        }
        // In the first round the four handlers made with 1 go. Removing the first brings the sixth
        // forward, which also goes and brings in the fifth. Each survivor must have been called
        // exactly once, and only the survivors are read here.
        if (round == 0) {
            EXPECT_EQ(released, 4);
            EXPECT_EQ(registered.size(), 2u);
            EXPECT_EQ(handlers[1]->called, 1);
            EXPECT_EQ(handlers[4]->called, 1);
        }
    }
    // The handler made with 2 leaves in the second round and the one made with 3 in the third, so
    // three rounds empty the list.
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(released, 6);
}

}  // namespace
