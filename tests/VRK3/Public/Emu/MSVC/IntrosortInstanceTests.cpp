// The engine's own element types and predicates through the engine's introsort: each ends in the
// model's order (IntrosortModel.h), and every element arrives whole.
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/Support/ContainerDoubles.h"
#include "tests/VRK3/Public/Emu/MSVC/IntrosortModel.h"

namespace {

using namespace IntrosortTest;
namespace Sort = VRK::StdLib::Sort;
using namespace QvTest::Doubles;

// ---- Element types and predicates of the engine --------------------------------------------------------

// Model order of elements that the test keeps in a table, sorted by a predicate over the table.
template<class T, class Pred>
std::vector<int> ModelOrderOf(const std::vector<T>& table, Pred pred)
{
    const ItemLess less = [&](const Item& a, const Item& b) { return pred(table[a.id], table[b.id]); };
    std::vector<Item> items;
    for (size_t i = 0; i < table.size(); ++i)
        items.push_back({static_cast<int>(i), 0, 0});
    return RunModel(items, less, static_cast<int>(items.size()), false).Ids();
}

template<class T>
std::vector<int> IndicesIn(const std::vector<T*>& sorted, const std::vector<T*>& table)
{
    std::vector<int> out;
    for (T* p : sorted)
        out.push_back(static_cast<int>(std::find(table.begin(), table.end(), p) - table.begin()));
    return out;
}

TEST(IntrosortInstances, RefineryStateMachinesFastestFirst)
{
    Ship fast(300, 9), slowA(100, 4), slowB(100, 2), mid(200, 7);
    Squadron sqFast(&fast), sqSlowA(&slowA), sqSlowB(&slowB), sqMid(&mid), sqNone(nullptr);
    RefinerySM a(&sqSlowA), b(&sqNone), c(&sqFast), d(&sqSlowB), e(&sqMid);
    std::vector<RefinerySM*> v{&a, &b, &c, &d, &e};
    Sort::sort(v.begin(), v.end(), SortRefinerySMs());
    const std::vector<RefinerySM*> expected{&c, &e, &d, &a, &b};  // 300, 200, 100 (id 2), 100 (id 4), none
    EXPECT_EQ(v, expected);
}

TEST(IntrosortInstances, RefinerySquadronsSlowestFirstWithoutTieBreak)
{
    std::vector<Ship> ships;
    ships.reserve(60);
    std::mt19937 rng(3);
    for (int i = 0; i < 60; ++i)
        ships.emplace_back(static_cast<float>(rng() % 4) * 50.0f, i);
    std::vector<Squadron> squadrons;
    for (int i = 0; i < 60; ++i)
        squadrons.emplace_back(i % 11 == 0 ? nullptr : &ships[i]);
    std::vector<Squadron*> table;
    for (Squadron& s : squadrons)
        table.push_back(&s);
    std::vector<Squadron*> v = table;
    Sort::sort(v.begin(), v.end(), SortRefineries());
    EXPECT_EQ(IndicesIn(v, table), ModelOrderOf(table, SortRefineries()));
    EXPECT_EQ(v.back()->GetLeadShip(), nullptr);
}

TEST(IntrosortInstances, CaptureTargetsNearestFirstOnPlainPointers)
{
    std::vector<Ent> ents;
    for (int i = 0; i < 50; ++i)
        ents.emplace_back(Vec3{static_cast<float>(i % 7), static_cast<float>(i % 5), 0});
    std::vector<Ent*> table;
    for (Ent& e : ents)
        table.push_back(&e);
    std::vector<Ent*> v = table;
    const SortCaptureTargets near{{3, 2, 0}};
    Sort::sort(v.data(), v.data() + v.size(), near);
    EXPECT_EQ(IndicesIn(v, table), ModelOrderOf(table, near));
    EXPECT_EQ(near.Distance2(v.front()), 0.0f);
}

TEST(IntrosortInstances, PatchInfosByName)
{
    std::vector<PatchID::Info> infos;
    for (int i = 0; i < 45; ++i)
        infos.push_back({std::string(1, static_cast<char>('a' + (i * 7) % 26)) + (i % 3 ? "x" : ""), i});
    infos.push_back({"", 99});
    std::vector<PatchID::Info*> table;
    for (PatchID::Info& info : infos)
        table.push_back(&info);
    std::vector<PatchID::Info*> v = table;
    Sort::sort(v.begin(), v.end(), PatchIDInfoLess());
    EXPECT_EQ(IndicesIn(v, table), ModelOrderOf(table, PatchIDInfoLess()));
    EXPECT_EQ(v.front()->name, "");
}

bool HELP_SortCampaigns(const CampaignEntry& a, const CampaignEntry& b) { return a.order < b.order; }

// The entries move by their move assignment; each must arrive whole.
TEST(IntrosortInstances, CampaignEntriesArriveWhole)
{
    std::vector<CampaignEntry> table(70);
    for (int i = 0; i < 70; ++i) {
        CampaignEntry& e = table[i];
        std::snprintf(e.title, sizeof e.title, "Title %d", i);
        std::snprintf(e.folder, sizeof e.folder, "Campaigns\\c%d", i);
        e.order = (i * 37) % 9;
        e.progress = static_cast<float>(i) / 2;
        e.name = "campaign-name-long-enough-to-allocate-" + std::to_string(i);
        e.description = std::string(40 + i, 'd');
    }
    std::vector<CampaignEntry> v = table;
    Sort::sort(v.begin(), v.end(), &HELP_SortCampaigns);
    const std::vector<int> order = ModelOrderOf(table, &HELP_SortCampaigns);
    for (size_t i = 0; i < v.size(); ++i) {
        const CampaignEntry& want = table[order[i]];
        EXPECT_STREQ(v[i].title, want.title);
        EXPECT_STREQ(v[i].folder, want.folder);
        EXPECT_EQ(v[i].order, want.order);
        EXPECT_EQ(v[i].progress, want.progress);
        EXPECT_EQ(v[i].name, want.name);
        EXPECT_EQ(v[i].description, want.description);
    }
}

// The events carry payloads; every temporary the sort makes is destroyed again.
TEST(IntrosortInstances, AnimationEventsByTimeDestroyTheirTemporaries)
{
    std::vector<AnimEventContainer::Event> table(90);
    for (int i = 0; i < 90; ++i) {
        table[i].time = static_cast<float>((i * 13) % 10) * 0.25f;
        table[i].data.name = "event-with-a-heap-allocated-name-" + std::to_string(i);
        table[i].data.ints = {i};
        table[i].data.params = {{"p", static_cast<float>(i)}};
    }
    std::vector<AnimEventContainer::Event> v = table;
    const int live = AnimEventData::sLive;
    Sort::sort(v.begin(), v.end(), std::less<void>());
    EXPECT_EQ(AnimEventData::sLive, live);
    const std::vector<int> order = ModelOrderOf(table, std::less<void>());
    for (size_t i = 0; i < v.size(); ++i) {
        ASSERT_EQ(v[i].data.ints, std::vector<int>{order[i]});
        EXPECT_EQ(v[i].data.name, table[order[i]].data.name);
    }
}

bool ArcSortCB(const ArcArray::Arc& a, const ArcArray::Arc& b) { return a.key < b.key; }

// Arcs have no move operations: the sort copies them, segment lists included.
TEST(IntrosortInstances, ArcsAreCopiedWholeOnPlainPointers)
{
    std::vector<ArcArray::Arc> table;
    for (int i = 0; i < 64; ++i) {
        table.emplace_back(static_cast<float>((i * 5) % 8), i);
        for (int s = 0; s < i % 9; ++s)  // up to 8 segments: some lists live on the heap
            table.back().segments.insert(table.back().segments.end(), {static_cast<float>(i), static_cast<float>(s)});
    }
    std::vector<ArcArray::Arc> v = table;
    const int live = ArcArray::Arc::sLive;
    Sort::sort(v.data(), v.data() + v.size(), &ArcSortCB);
    EXPECT_EQ(ArcArray::Arc::sLive, live);
    const std::vector<int> order = ModelOrderOf(table, &ArcSortCB);
    for (size_t i = 0; i < v.size(); ++i) {
        ASSERT_EQ(v[i].id, order[i]);
        ASSERT_EQ(v[i].segments.size(), table[order[i]].segments.size());
        for (uint32_t s = 0; s < v[i].segments.size(); ++s)
            EXPECT_EQ(v[i].segments[s].to, static_cast<float>(s));
    }
}

TEST(IntrosortInstances, PlainValuesWithStandardLess)
{
    std::vector<unsigned> u{5, 0xffffffffu, 3, 0, 7, 3};
    Sort::sort(u.begin(), u.end(), std::less<void>());
    EXPECT_EQ(u, (std::vector<unsigned>{0, 3, 3, 5, 7, 0xffffffffu}));
    std::vector<float> lods(40);
    for (size_t i = 0; i < lods.size(); ++i)
        lods[i] = static_cast<float>((i * 17) % 40);
    Sort::sort(lods.begin(), lods.end(), [](float a, float b) { return a > b; });
    EXPECT_TRUE(std::is_sorted(lods.begin(), lods.end(), std::greater<float>()));
}

}  // namespace
