// The orders this edition's sort predicates impose, on crafted ties, each through the sort its
// module uses: the frame's dust clouds and clouds (farthest first, ties kept), the ship pass's
// screen-size order, the strike group's squadrons (nearest first, equal distances equal, a stable
// sort keeping them as given), the debug lines by width and the debug texts by font. A walk over
// the predicates' rows checks that each has its instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/DebugRenderOrder.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_sort_orders {
namespace {

using legacy_selection_kit::kOwn;

class LegacySortOrders : public legacy_selection_kit::LegacySelectionWorld {
protected:
    Ent* Cloud(EntType kind, float distance)
    {
        Ent* ent = MakeHull(kind, kind == EntType::DustCloud ? "Dust" : "Haze");
        if (ent != nullptr)
            ent->setDistanceToCamera(distance);
        return ent;
    }
    Squadron* At(const vector3& position)
    {
        Squadron* squadron = MakeSquadron("Lancer", kOwn, 1);
        if (squadron != nullptr) {
            squadron->m_Ships[0]->setPosition(position);
            for (Formation* formation : squadron->getFormations())
                formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        }
        return squadron;
    }
};

TEST_F(LegacySortOrders, CloudsAreDrawnFarthestFirstAndTiesKeepTheirOrder)
{
    // The frame joins the dust clouds, then the clouds, and sorts them once.
    const struct {
        std::vector<std::pair<EntType, float>> joined;
        std::vector<int> expected;  // indexes into joined
    } rows[] = {
        {{{EntType::DustCloud, 100.0f}, {EntType::DustCloud, 100.0f}}, {0, 1}},
        {{{EntType::DustCloud, 50.0f}, {EntType::Cloud, 300.0f}}, {1, 0}},
        {{{EntType::DustCloud, 10.0f}, {EntType::DustCloud, 20.0f}, {EntType::Cloud, 20.0f}, {EntType::Cloud, 5.0f}},
         {1, 2, 0, 3}},
    };
    for (const auto& row : rows) {
        std::vector<Ent*> made;
        for (const auto& entry : row.joined) {
            made.push_back(Cloud(entry.first, entry.second));
            ASSERT_NE(made.back(), nullptr);
        }
        std::vector<Ent*> sorted = made;
        VRK::StdLib::Sort::sort(sorted.begin(), sorted.end(), DistanceToCameraPred());
        ASSERT_EQ(sorted.size(), row.expected.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], made[static_cast<size_t>(row.expected[i])]) << "place " << i;
        // A nearer cloud never comes before a farther one.
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(sorted[i - 1]->getDistanceToCamera(), sorted[i]->getDistanceToCamera());
    }
}

TEST_F(LegacySortOrders, ShipsLargerOnScreenComeFirstWhateverTheirDistance)
{
    Ship* small = MakeShip("Lancer", kOwn);
    Ship* large = MakeShip("Lancer", kOwn);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small->getSelTarg(), nullptr);
    ASSERT_NE(large->getSelTarg(), nullptr);
    small->getSelTarg()->m_screenRadius = 4.0f;
    large->getSelTarg()->m_screenRadius = 40.0f;
    small->setDistanceToCamera(900.0f);
    large->setDistanceToCamera(10.0f);
    std::vector<Ship*> ships{small, large};
    VRK::StdLib::Sort::sort(ships.begin(), ships.end(), ScreenSizePred());
    EXPECT_EQ(ships, (std::vector<Ship*>{large, small}));
    EXPECT_TRUE(ScreenSizePred()(large, small));
    EXPECT_FALSE(ScreenSizePred()(small, large));
}

TEST_F(LegacySortOrders, SquadronsNearestFirstAndEqualDistancesAreEqual)
{
    const vector3 p(0.0f, 0.0f, 0.0f);
    Squadron* near = At(vector3(10.0f, 0.0f, 0.0f));
    Squadron* tieA = At(vector3(0.0f, 50.0f, 0.0f));
    Squadron* tieB = At(vector3(0.0f, 0.0f, -50.0f));
    Squadron* far = At(vector3(200.0f, 0.0f, 0.0f));
    for (Squadron* squadron : {near, tieA, tieB, far})
        ASSERT_NE(squadron, nullptr);
    const SquadronSort before{p};
    const struct {
        Squadron* a;
        Squadron* b;
        bool aBeforeB;
    } pairs[] = {
        {near, far, true}, {far, near, false}, {tieA, tieB, false}, {tieB, tieA, false}, {near, near, false},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(before(pair.a, pair.b), pair.aBeforeB);
    // The group's stable sort keeps the two at equal distances in the order given, either way.
    for (const std::vector<Squadron*>& given : {std::vector<Squadron*>{far, tieA, tieB, near},
                                                std::vector<Squadron*>{tieB, far, near, tieA}}) {
        std::vector<Squadron*> sorted = given;
        std::stable_sort(sorted.begin(), sorted.end(), before);
        const bool aFirst = std::find(given.begin(), given.end(), tieA) < std::find(given.begin(), given.end(), tieB);
        EXPECT_EQ(sorted, (std::vector<Squadron*>{near, aFirst ? tieA : tieB, aFirst ? tieB : tieA, far}));
    }
}

TEST(LegacyDebugOrders, LinesByWidthAndTextsWithoutAFontFirstThenByFontDescending)
{
    std::vector<DebugRender::Line2D> lines(3);
    lines[0].w = 2.0f;
    lines[0].x0 = 1.0f;
    lines[1].w = 1.0f;
    lines[2].w = 2.0f;
    lines[2].x0 = 3.0f;
    VRK::StdLib::Sort::sort(lines.begin(), lines.end(), CompareLine);
    EXPECT_EQ(lines[0].w, 1.0f);
    EXPECT_EQ(lines[1].w, 2.0f);
    EXPECT_EQ(lines[2].w, 2.0f);
    EXPECT_FALSE(CompareLine(lines[1], lines[2]));
    EXPECT_FALSE(CompareLine(lines[2], lines[1]));

    const struct {
        const char* a;
        const char* b;
        bool aBeforeB;
    } fonts[] = {
        {nullptr, "Arial", true}, {"Arial", nullptr, false}, {nullptr, nullptr, false},
        {"Verdana", "Arial", true}, {"Arial", "Verdana", false}, {"Arial", "Arial", false},
    };
    for (const auto& row : fonts) {
        DebugRender::Text2D a, b;
        a.font = row.a;
        b.font = row.b;
        EXPECT_EQ(CompareFont(a, b), row.aBeforeB) << (row.a ? row.a : "none") << " / " << (row.b ? row.b : "none");
        DebugRender::WText2D wa, wb;
        wa.font = row.a;
        wb.font = row.b;
        EXPECT_EQ(CompareFontW(wa, wb), row.aBeforeB) << (row.a ? row.a : "none") << " / " << (row.b ? row.b : "none");
    }
}

// Every sort row of this edition's table with the instance the module sorts with: each predicate
// is called on one pair whose order it decides.
TEST_F(LegacySortOrders, EverySortRowHasItsInstance)
{
    Ent* farther = Cloud(EntType::DustCloud, 300.0f);
    Ent* nearer = Cloud(EntType::Cloud, 30.0f);
    Ship* onScreen = MakeShip("Lancer", kOwn);
    Squadron* close = At(vector3(1.0f, 0.0f, 0.0f));
    Squadron* away = At(vector3(100.0f, 0.0f, 0.0f));
    ASSERT_TRUE(farther != nullptr && nearer != nullptr && onScreen != nullptr && close != nullptr && away != nullptr);
    DebugRender::Line2D thin, wide;
    thin.w = 1.0f;
    wide.w = 2.0f;
    DebugRender::Text2D plain, named;
    named.font = "Arial";
    DebugRender::WText2D wplain, wnamed;
    wnamed.font = "Arial";
    const struct {
        const char* module;
        std::function<bool()> ordered;
    } rows[] = {
        {"game-world frame: clouds by DistanceToCameraPred", [&] { return DistanceToCameraPred()(farther, nearer); }},
        {"ship pass: ships by DistanceToCameraPred",
         [&] {
             onScreen->setDistanceToCamera(10.0f);
             return !DistanceToCameraPred()(onScreen, farther);
         }},
        {"ship pass: ScreenSizePred", [&] { return !ScreenSizePred()(onScreen, onScreen); }},
        {"strike group: SquadronSort", [&] { return SquadronSort{vector3::zero}(close, away); }},
        {"debug drawing: CompareLine", [&] { return CompareLine(thin, wide) && !CompareLine(wide, thin); }},
        {"debug drawing: CompareFont", [&] { return CompareFont(plain, named) && !CompareFont(named, plain); }},
        {"debug drawing: CompareFontW", [&] { return CompareFontW(wplain, wnamed) && !CompareFontW(wnamed, wplain); }},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(row.ordered()) << row.module;
}

}  // namespace
}  // namespace legacy_sort_orders
