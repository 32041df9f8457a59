// The orders this edition's sort predicates impose, on crafted ties, each through the sort its
// module uses: the frame's dust clouds and clouds (farthest first, ties kept), the ship pass's
// screen-size order, the strike group's squadrons (nearest first, equal distances equal, a stable
// sort keeping them as given), the debug lines by width and the debug texts by font, the hyperspace
// planes and the texture report's formats. Walks over the predicates' rows (with the animation
// events by time) and over the compatible hash maps this edition's modules keep (with the
// renderer's capability rows and texture parameters) check that each has its instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/DebugRenderOrder.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "Source/Render/Objects/memtracker.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_sort_orders {
namespace {

using legacy_selection_kit::kOwn;

// Takes a ship's selection target away for the life of the guard (a ship is made with one), so
// that the screen-size order meets ships that have none this frame; the target comes back after.
// (The member is reached through a class that is never made, only named for its access.)
struct SelectionTargetMember : EntWithMesh {
    // The inherited member is declared in EntWithMesh, so the expression has type SelTarg*
    // EntWithMesh::* although it is spelled through the derived struct. That lets it be applied to
    // a plain Ship without a cast.
    static SelTarg* EntWithMesh::*Get() { return &SelectionTargetMember::m_selTarg; }
};

// The guard writes to the ship again when it goes, so the ship must outlive it. Use one guard per
// ship at a time: a second would keep null as the target to restore, and if it went last the ship
// would stay without one.
class WithoutSelectionTarget {
public:
    // The target is copied to m_kept in the initializer list, before the body sets the member to
    // null; read any later, the pointer would be lost.
    explicit WithoutSelectionTarget(Ship* ship) : m_ship(ship), m_kept(ship->*SelectionTargetMember::Get())
    {
        ship->*SelectionTargetMember::Get() = nullptr;
    }
    ~WithoutSelectionTarget() { m_ship->*SelectionTargetMember::Get() = m_kept; }
    WithoutSelectionTarget(const WithoutSelectionTarget&) = delete;
    WithoutSelectionTarget& operator=(const WithoutSelectionTarget&) = delete;

private:
    Ship* m_ship;
    // Held only to be put back. The guard never deletes it, and while it lives this is where the
    // pointer is remembered.
    SelTarg* m_kept;
};

// The helpers make entities in the selection world and return null when the making fails, because
// a gtest ASSERT can't stand in a function that returns a value. Each test therefore checks the
// result before using it.
class LegacySortOrders : public legacy_selection_kit::LegacySelectionWorld {
protected:
    // The distance is written straight onto the entity, so a test chooses exact ties without
    // placing a camera or running a frame. Any kind other than DustCloud takes the name "Haze".
    Ent* Cloud(EntType kind, float distance)
    {
        Ent* ent = MakeHull(kind, kind == EntType::DustCloud ? "Dust" : "Haze");
        if (ent != nullptr)
            ent->setDistanceToCamera(distance);
        return ent;
    }
    // Makes a squadron and puts its first ship at the position, with an identity rotation for its
    // formations.
    Squadron* At(const vector3& position)
    {
        Squadron* squadron = MakeSquadron("Lancer", kOwn, 1);
        if (squadron != nullptr) {
            // The ship moves before the loop below, which places each formation at its lead ship's
            // position; the other way round, the formations would be set from where the ship stood
            // before.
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
    // The last row traced: distances 10, 20, 20 and 5 sort to 20, 20, 10, 5. The two at 20 are a
    // dust cloud (index 1) and a cloud (index 2) and stay in joined order, which gives 1, 2, 0, 3.
    for (const auto& row : rows) {
        std::vector<Ent*> made;
        for (const auto& entry : row.joined) {
            made.push_back(Cloud(entry.first, entry.second));
            ASSERT_NE(made.back(), nullptr);
        }
        // The sort works on a copy, so that made keeps the joined order the expected indexes refer
        // to. Only this row's entities are in it; those of earlier rows take no part.
        std::vector<Ent*> sorted = made;
        // The tie rows depend on what this sort does with equal elements. std::sort promises no
        // order for them, so it can't be put in its place here without losing that guarantee.
        VRK::StdLib::Sort::sort(sorted.begin(), sorted.end(), DistanceToCameraPred());
        // Fatal on purpose: the loop below indexes expected by the sorted size.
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
    // The distances pull against the radii: by distance, farthest first, the small ship at 900
    // would lead the large one at 10. Only an order by screen radius gives the result expected
    // below.
    small->setDistanceToCamera(900.0f);
    large->setDistanceToCamera(10.0f);
    // Given in the wrong order, so the sort has to move something to pass.
    std::vector<Ship*> ships{small, large};
    VRK::StdLib::Sort::sort(ships.begin(), ships.end(), ScreenSizePred());
    EXPECT_EQ(ships, (std::vector<Ship*>{large, small}));
    EXPECT_TRUE(ScreenSizePred()(large, small));
    EXPECT_FALSE(ScreenSizePred()(small, large));
}

// A ship without a selection target never comes before one with a target, whatever the distances;
// those without are farthest first among themselves, those with largest on screen first.
TEST_F(LegacySortOrders, ShipsWithoutASelectionTargetNeverPrecedeShipsWithOne)
{
    // The radius of a ship without a target has no effect on the order: it is written to the
    // target that the guard then takes away.
    struct Spec {
        bool target;
        float distance;
        float screenRadius;
    };
    const struct {
        const char* what;
        std::vector<Spec> ships;
        std::vector<int> expected;  // indexes into ships
    } rows[] = {
        {"the one without is nearer", {{false, 5.0f, 0.0f}, {true, 500.0f, 1.0f}}, {1, 0}},
        {"the one without is farther", {{false, 900.0f, 0.0f}, {true, 5.0f, 1.0f}}, {1, 0}},
        {"at equal distances", {{false, 50.0f, 0.0f}, {true, 50.0f, 1.0f}}, {1, 0}},
        {"two of each",
         {{false, 10.0f, 0.0f}, {true, 20.0f, 3.0f}, {false, 300.0f, 0.0f}, {true, 10.0f, 30.0f}},
         {3, 1, 2, 0}},
        {"none has one: farthest first", {{false, 10.0f, 0.0f}, {false, 30.0f, 0.0f}, {false, 20.0f, 0.0f}}, {1, 2, 0}},
    };
    // The "two of each" row traced: the ships with a target are 1 (radius 3) and 3 (radius 30), so
    // 3 leads 1 although it is nearer. Those without are 0 (distance 10) and 2 (distance 300), so
    // 2 leads 0. Together that is 3, 1, 2, 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Ship*> made;
        // The guards are held by pointer because they can be neither copied nor moved, which a
        // growing vector would need. They live to the end of the row, so the targets are still
        // away during the sort and all the checks after it, and are back before the next row.
        std::vector<std::unique_ptr<WithoutSelectionTarget>> taken;
        for (const Spec& spec : row.ships) {
            Ship* ship = MakeShip("Lancer", kOwn);
            ASSERT_NE(ship, nullptr);
            ASSERT_NE(ship->getSelTarg(), nullptr);
            ship->setDistanceToCamera(spec.distance);
            // This has to come before the guard is made: afterwards getSelTarg() gives null for
            // this ship and the write would go through it.
            ship->getSelTarg()->m_screenRadius = spec.screenRadius;
            if (!spec.target)
                taken.push_back(std::make_unique<WithoutSelectionTarget>(ship));
            made.push_back(ship);
        }
        std::vector<Ship*> sorted = made;
        VRK::StdLib::Sort::sort(sorted.begin(), sorted.end(), ScreenSizePred());
        ASSERT_EQ(sorted.size(), row.expected.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], made[static_cast<size_t>(row.expected[i])]) << "place " << i;
        // Looking at neighbours is enough: if a ship without a target stood anywhere before one
        // with a target, some adjacent pair between them would have to change from without to
        // with.
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_FALSE(sorted[i - 1]->getSelTarg() == nullptr && sorted[i]->getSelTarg() != nullptr) << "place " << i;
        // Asks the predicate itself about every mixed pair, including pairs the sort may have had
        // no need to compare.
        for (Ship* without : made) {
            if (without->getSelTarg() != nullptr)
                continue;
            for (Ship* with : made) {
                if (with->getSelTarg() != nullptr) {
                    EXPECT_FALSE(ScreenSizePred()(without, with));
                }
            }
        }
    }
}

TEST(LegacyDrawOrders, HyperspacePlanesFarthestFirstAndTextureFormatsAscendingUnsigned)
{
    // The equal row expects false: a sort predicate must be a strict order, in which neither of
    // two equal planes comes before the other.
    const struct {
        float a, b;
        bool aBeforeB;
    } planes[] = {{200.0f, 10.0f, true}, {10.0f, 200.0f, false}, {50.0f, 50.0f, false}};
    for (const auto& row : planes) {
        HyperspaceEffectBatched a, b;
        a.distance = row.a;
        b.distance = row.b;
        // The tile is not part of the order.
        a.tile = 7;
        b.tile = 1;
        EXPECT_EQ(HyperspaceDistance(a, b), row.aBeforeB) << row.a << " / " << row.b;
    }
    // The distances 5, 80, 40 are in neither ascending nor descending order, so the farthest-first
    // result can't come from leaving or merely reversing the input.
    std::vector<HyperspaceEffectBatched> batch(3);
    batch[0].distance = 5.0f;
    batch[1].distance = 80.0f;
    batch[2].distance = 40.0f;
    VRK::StdLib::Sort::sort(batch.begin(), batch.end(), HyperspaceDistance);
    EXPECT_EQ(batch[0].distance, 80.0f);
    EXPECT_EQ(batch[1].distance, 40.0f);
    EXPECT_EQ(batch[2].distance, 5.0f);

    // Formats are signed here but compared as unsigned: -1 becomes 4294967295, the largest 32-bit
    // value, so 5 and 0 both come before it. A signed comparison would fail the three rows that
    // hold -1.
    const struct {
        int32_t a, b;
        bool aBeforeB;
    } formats[] = {{1, 3, true}, {3, 1, false}, {2, 2, false}, {5, -1, true}, {-1, 5, false}, {0, -1, true}};
    for (const auto& row : formats) {
        memtracker::TextureMemory a, b;
        a.format = row.a;
        b.format = row.b;
        EXPECT_EQ(memtracker::textureFormatSort(a, b), row.aBeforeB) << row.a << " / " << row.b;
    }
    std::vector<memtracker::TextureMemory> textures(4);
    // The same rule through the sort: -1, 7, 0, 3 comes out as 0, 3, 7, -1, with the negative
    // format last.
    const int32_t given[] = {-1, 7, 0, 3};
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i].format = given[i];
    VRK::StdLib::Sort::sort(textures.begin(), textures.end(), memtracker::textureFormatSort);
    std::vector<int32_t> order;
    for (const auto& texture : textures)
        order.push_back(texture.format);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 3, 7, -1}));
}

TEST_F(LegacySortOrders, SquadronsNearestFirstAndEqualDistancesAreEqual)
{
    // Distances are measured from this point, so the four squadrons below stand at 10, 50, 50 and
    // 200. The tied two lie on different axes and on opposite sides of the origin, so only their
    // distance makes them equal, not a shared coordinate.
    const vector3 p(0.0f, 0.0f, 0.0f);
    Squadron* near = At(vector3(10.0f, 0.0f, 0.0f));
    Squadron* tieA = At(vector3(0.0f, 50.0f, 0.0f));
    Squadron* tieB = At(vector3(0.0f, 0.0f, -50.0f));
    Squadron* far = At(vector3(200.0f, 0.0f, 0.0f));
    for (Squadron* squadron : {near, tieA, tieB, far})
        ASSERT_NE(squadron, nullptr);
    // The predicate carries its reference point, so one instance serves both the pair checks and
    // the stable sorts.
    const SquadronSort before{p};
    // The tied pair is asked both ways and expects false each time, and a squadron is not before
    // itself. If either tied squadron claimed to come first, the stable sort could not keep them
    // as given.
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
        // The expected order of the tied two is read from the input. The first list has tieA
        // before tieB, giving near, tieA, tieB, far; the second starts with tieB and ends with
        // tieA, giving near, tieB, tieA, far.
        const bool aFirst = std::find(given.begin(), given.end(), tieA) < std::find(given.begin(), given.end(), tieB);
        EXPECT_EQ(sorted, (std::vector<Squadron*>{near, aFirst ? tieA : tieB, aFirst ? tieB : tieA, far}));
    }
}

TEST(LegacyDebugOrders, LinesByWidthAndTextsWithoutAFontFirstThenByFontDescending)
{
    // Two lines share width 2 and differ in x0. After the sort they hold places 1 and 2, and the
    // last two checks expect neither to precede the other, so x0 has no say. Which of them comes
    // first is left open.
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

    // A null font means a text without one and sorts before any named font. Among names the order
    // is descending, so "Verdana" comes before "Arial"; equal fonts, and two nulls, give false
    // both ways.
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
        // Wide texts name their font with a narrow string too, so the same rows serve both
        // predicates and hold them to one order.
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
    // The rows below pass these pointers to the predicates without looking at them again, so a
    // failed making has to end the test here.
    ASSERT_TRUE(farther != nullptr && nearer != nullptr && onScreen != nullptr && close != nullptr && away != nullptr);
    DebugRender::Line2D thin, wide;
    thin.w = 1.0f;
    wide.w = 2.0f;
    // The plain texts are left as constructed and stand for those without a font; the rows below
    // expect them before the named ones.
    DebugRender::Text2D plain, named;
    named.font = "Arial";
    DebugRender::WText2D wplain, wnamed;
    wnamed.font = "Arial";
    // Each check is a callable run in the loop at the end, not while the table is built. The
    // lambdas capture the objects above by reference, which works because those live until the
    // test returns.
    const struct {
        const char* module;
        std::function<bool()> ordered;
    } rows[] = {
        {"game-world frame: clouds by DistanceToCameraPred", [&] { return DistanceToCameraPred()(farther, nearer); }},
        {"ship pass: ships by DistanceToCameraPred",
         [&] {
             // At 10 the ship is nearer than the dust cloud at 300, so the predicate must say no.
             // The row also shows that it takes a ship as well as a cloud.
             onScreen->setDistanceToCamera(10.0f);
             return !DistanceToCameraPred()(onScreen, farther);
         }},
        {"ship pass: ScreenSizePred", [&] { return !ScreenSizePred()(onScreen, onScreen); }},
        {"strike group: SquadronSort", [&] { return SquadronSort{vector3::zero}(close, away); }},
        {"debug drawing: CompareLine", [&] { return CompareLine(thin, wide) && !CompareLine(wide, thin); }},
        {"debug drawing: CompareFont", [&] { return CompareFont(plain, named) && !CompareFont(named, plain); }},
        {"debug drawing: CompareFontW", [&] { return CompareFontW(wplain, wnamed) && !CompareFontW(wnamed, wplain); }},
        {"ship pass: hyperspace planes by HyperspaceDistance",
         [&] {
             // Asked in both directions, so a predicate that answers true to everything fails the
             // row.
             HyperspaceEffectBatched farPlane, nearPlane;
             farPlane.distance = 9.0f;
             nearPlane.distance = 1.0f;
             return HyperspaceDistance(farPlane, nearPlane) && !HyperspaceDistance(nearPlane, farPlane);
         }},
        {"texture report: textureFormatSort",
         [&] {
             memtracker::TextureMemory low, high;
             low.format = 1;
             high.format = 2;
             return memtracker::textureFormatSort(low, high) && !memtracker::textureFormatSort(high, low);
         }},
        {"animation events: ascending by time, those without a time (-1) first",
         [&] {
             // The events are added at 0.5, 0.1, no time and 0.3, so the ascending list can't be
             // the order of adding. The name goes in as "Fire" and is looked up as "fire", so the
             // row also needs the lookup to bridge the case.
             AnimEventContainer container;
             // The cast is needed for the list to compile: its element type is deduced from every
             // entry, and a bare nullptr has a type of its own that doesn't agree with const
             // char*.
             for (const char* time : {"0.5", "0.1", static_cast<const char*>(nullptr), "0.3"}) {
                 AnimEventData data;
                 data.addParam("anim", "Fire");
                 // The event without a time gets no "animtime" parameter at all, rather than an
                 // empty one; the -1 expected below is what the container gives it.
                 if (time != nullptr)
                     data.addParam("animtime", time);
                 container.addEvent(data);
             }
             // A missing animation returns false, so the row fails under its own name instead of
             // reading through null.
             const AnimEventContainer::Animation* fire = container.findEvent("fire");
             if (fire == nullptr)
                 return false;
             std::vector<float> times;
             for (const AnimEventContainer::Event& event : fire->events)
                 times.push_back(event.time);
             // An exact float comparison: the times parsed from text must equal the float literals
             // to the last bit.
             return times == std::vector<float>{-1.0f, 0.1f, 0.3f, 0.5f};
         }},
    };
    // EXPECT rather than ASSERT, so one failing row doesn't hide the ones after it.
    for (const auto& row : rows)
        EXPECT_TRUE(row.ordered()) << row.module;
}

// Every hash map this edition's modules keep on its own types, with its key and value, on the
// compatible map (its integer or string hash chosen by the key).
TEST(LegacyHashMaps, EveryModulesMapIsTheCompatibleMapOfItsKeyAndValue)
{
    using stdext::MSVC2012::hash_map;
    // The type comparisons are made at compile time but kept as bools, so a map of another type
    // shows up as a failed row with its module's name and not as a build error. The match must be
    // exact: another map template with the same key and value fails. Where a map is reached
    // through an accessor, decay_t strips the reference and const, and declval names the object
    // without making one.
    const struct {
        const char* module;
        bool instance;
    } rows[] = {
        {"mesh batcher: shader buckets by 32-bit key",
         std::is_same_v<MeshBatcher::ShaderBucketMap, hash_map<uint32_t, MeshBatcher::ShaderBucket*>>},
        {"mesh batcher: texture buckets by 32-bit checksum",
         std::is_same_v<decltype(MeshBatcher::ShaderBucket::byChecksum), hash_map<uint32_t, MeshBatcher::TextureBucket*>>},
        {"state blocks: compound blocks by path",
         std::is_same_v<std::decay_t<decltype(std::declval<const StateBlockManager&>().cache())>,
                        hash_map<std::string, CompoundStateBlock*>>},
        {"bitmap fonts: typefaces by name", std::is_same_v<BitmapFont::TypefaceMap, hash_map<std::string, Typeface*>>},
        {"progressive meshes: commands by int", std::is_same_v<decltype(VaryMesh::cache), hash_map<int, VaryMesh::CommandStruct>>},
        {"typefaces: glyphs by character", std::is_same_v<Typeface::GlyphMap, hash_map<wchar_t, Glyph>>},
        {"renderer capabilities: capability rows by capability",
         std::is_same_v<decltype(rglCapMap), hash_map<uint32_t, CapMapTable*>>},
        {"renderer textures: parameters by texture name",
         std::is_same_v<std::decay_t<decltype(rglTextureParams())>, hash_map<uint32_t, TextureParams>>},
        {"cinematics: followers by object name",
         std::is_same_v<std::decay_t<decltype(std::declval<const NIS&>().followers())>,
                        hash_map<std::string, std::unique_ptr<MotionFollower>>>},
        {"cinematics: cameras by camera name",
         std::is_same_v<std::decay_t<decltype(std::declval<const NIS&>().cameras())>,
                        hash_map<std::string, std::unique_ptr<MotionCamera>>>},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(row.instance) << row.module;
}

// The cinematic's followers and cameras list in the compatible string hash map's order for the
// names filed (not the names' sorted order, nor the order they were added in): the order that
// decides its first camera and the order its followers start and stop in.
TEST(LegacyHashMaps, ACinematicsFollowersAndCamerasListInTheStringHashMapsOrder)
{
    // Neither list is in alphabetical order, because the checks at the end compare the listing
    // with the sorted names and with the given ones separately.
    const std::vector<std::string> followers = {"zeta", "alpha", "mike", "bravo", "x1", "x2", "kilo", "e1", "t1"};
    const std::vector<std::string> cameras = {"wide", "close", "mid", "top", "low"};
    NIS nis;
    for (const std::string& name : followers)
        ASSERT_TRUE(nis.addMotionFollower(name, std::make_unique<MotionFollower>())) << name;
    for (const std::string& name : cameras)
        ASSERT_TRUE(nis.addMotionCamera(name, std::make_unique<MotionCamera>())) << name;
    // The expected order comes from a bare map of the same kind, filled with the same names in the
    // same sequence, rather than from a list written by hand. The int values are placeholders:
    // only the keys matter to the listing.
    const auto oracle = [](const std::vector<std::string>& names) {
        stdext::MSVC2012::hash_map<std::string, int> map;
        for (const std::string& name : names)
            map[name] = 0;
        std::vector<std::string> order;
        for (const auto& [name, value] : map)
            order.push_back(name);
        return order;
    };
    // The listed names are gathered by lambdas called on the spot, so each row holds a finished
    // list by the time the loop reads it.
    const struct {
        const char* table;
        std::vector<std::string> given;
        std::vector<std::string> listed;
    } rows[] = {
        {"followers", followers,
         [&] {
             std::vector<std::string> listed;
             // Bound by reference because the mapped values are unique_ptrs, which can't be
             // copied.
             for (const auto& [name, follower] : nis.followers())
                 listed.push_back(name);
             return listed;
         }()},
        {"cameras", cameras,
         [&] {
             std::vector<std::string> listed;
             for (const auto& [name, camera] : nis.cameras())
                 listed.push_back(name);
             return listed;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.table);
        EXPECT_EQ(row.listed, oracle(row.given));
        std::vector<std::string> sorted = row.given;
        std::sort(sorted.begin(), sorted.end());
        // These two checks keep the first one meaningful: if the hash order happened to match the
        // sorted or the given order, a different container could pass unnoticed. Names added or
        // changed above must still list differently from both.
        EXPECT_NE(row.listed, sorted);
        EXPECT_NE(row.listed, row.given);
    }
}

}  // namespace
}  // namespace legacy_sort_orders
