// The legacy modifier target caches: one list of reached objects per effect, grown and cut to the
// carrier's count of effects, each list an ordered set; saved inside the object that carries them
// and read back, list by list and member by member, in full and deterministic saves alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A saved object that carries a cache, as ships, subsystems and nebulae do.
class Carrier : public SaveObject {
public:
    explicit Carrier(uint32_t slots) : SaveObject(true), m_targets(slots) {}
    // The loader's factory uses this constructor. It leaves the cache as its default constructor
    // makes it and m_after at zero, so whatever the round trip test finds there must have come
    // from restore.
    explicit Carrier(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override
    {
        return SaveTable::saveOf<s_rows>(data, *this, "LegacyTestCarrier", this, type);
    }
    // Reads with the same name and the same rows that save writes with; the two must change
    // together.
    bool restore(SaveGameData* data) override { return data->readChunksOf(*this, "LegacyTestCarrier", this, s_rows); }
    void postRestore() override { m_targets.postRestore(); }
    const char* saveToken() const override { return "LegacyTestCarrier"; }
    bool isDeterministic() const override { return true; }

    ModifierTargetCache m_targets;
    // Its row follows the cache's, so it comes back wrong if reading the cache takes too much or
    // too little from the save.
    uint32_t m_after = 0;

    static const SaveData s_rows[2];
};

// Both rows carry SDF_Determ, because the deterministic case expects the lists and m_after back
// just as the full saves do.
constexpr SaveData Carrier::s_rows[2] = {
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(Carrier, m_targets), 1, SDF_Determ),
    SaveRow::Plain("m_after", QV_SAVE_OFFSET(Carrier, m_after), 4, 1, SDF_Determ),
};

// Gives the IDs in the list's own order, so comparing the result checks order as well as
// membership. IDs also serve for comparison when the original objects are no longer at hand.
std::vector<uint32_t> Ids(const Selection& list)
{
    std::vector<uint32_t> ids;
    for (Ent* ent : list)
        ids.push_back(ent->getID());
    return ids;
}

class LegacyModifierTargetCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
        // The name must be the one that Carrier saves, restores and returns as its token.
        SaveGameObjectRegistry::registerClass("LegacyTestCarrier",
                                              [](SaveGameData* d) -> SaveObject* { return new Carrier(d); });
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the universe goes while EntID is still
        // running.
        delete universe;
        universe = nullptr;
        EntID::Shutdown();
        // This list is static and would otherwise carry its contents into the next test.
        SaveGameData::m_saveables.clear();
    }
};

TEST_F(LegacyModifierTargetCache, ListsFollowTheCountOfEffectsAndHoldEachObjectOnce)
{
    struct Step {
        const char* what;
        bool exactly;  // resize, else ensureSlots
        uint32_t slots;
        uint32_t expected;
    };
    // The steps run in order on one cache, so each expected count depends on the step before: 3
    // stays 3 when at least 2 are asked for, grows to 5, is cut to 2, grows to 4, drops to 0 and
    // ends at 1.
    const Step steps[] = {
        {"at least 2 of 3", false, 2, 3}, {"at least 5", false, 5, 5}, {"exactly 2", true, 2, 2},
        {"exactly 4", true, 4, 4},       {"exactly none", true, 0, 0}, {"at least 1", false, 1, 1},
    };
    ModifierTargetCache cache(3);
    EXPECT_EQ(cache.slots(), 3u);
    QV2_Point a("a", vector3(1.0f, 0.0f, 0.0f), true);
    QV2_Point b("b", vector3(2.0f, 0.0f, 0.0f), true);
    cache.list(0)->push_back(&a);
    // Kept to show that growing and cutting leave a surviving list at the same address.
    Selection* first = cache.list(0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.exactly)
            cache.resize(s.slots);
        else
            cache.ensureSlots(s.slots);
        ASSERT_EQ(cache.slots(), s.expected);
        EXPECT_EQ(cache.list(s.expected), nullptr) << "nothing beyond the count";
        for (uint32_t i = 0; i < s.expected; ++i)
            ASSERT_NE(cache.list(i), nullptr) << i;
        if (s.expected > 0 && first != nullptr) {
            // The first list is the same list while it stays, with what it held.
            EXPECT_EQ(cache.list(0), first);
            EXPECT_EQ(cache.list(0)->count(), 1u);
        }
        // Once the count reaches zero the first list is gone, so the old pointer must not be
        // compared with the list made by the last step.
        if (s.expected == 0)
            first = nullptr;
    }
    EXPECT_EQ(cache.list(0)->count(), 0u) << "a list made anew is empty";

    Selection& list = *cache.list(0);
    // Four pushes leave two entries: the second b is ignored and keeps its first place, and the
    // null is not added.
    list.push_back(&b);
    list.push_back(&a);
    list.push_back(&b);
    list.push_back(nullptr);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{b.getID(), a.getID()})) << "in order, each once";
    EXPECT_TRUE(list.has(&a));
    EXPECT_TRUE(list.remove(&b));
    // The result of remove tells whether the object was in the list, so a second removal gives
    // false.
    EXPECT_FALSE(list.remove(&b));
    EXPECT_EQ(list.count(), 1u);
    // With b removed, a moves down from index 1 to index 0, and an index equal to the count reads
    // as null.
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], nullptr);
}

TEST_F(LegacyModifierTargetCache, ComesBackFromASaveListByList)
{
    struct Case {
        const char* what;
        SaveType type;
        // Per list, the points it holds (indices into the points made).
        std::vector<std::vector<int>> lists;
    };
    // Point 0 stands in two lists of the first case, since objects are unique within a list and
    // not across the cache. The order 1, 0, 2 differs from the order of making, so a list sorted
    // on the way would be noticed.
    const Case cases[] = {
        {"three lists, full save", SaveType_Full, {{0, 1}, {}, {2, 0}}},
        {"three lists, deterministic save", SaveType_Deterministic, {{2}, {1, 0, 2}, {}}},
        {"no lists", SaveType_Full, {}},
        {"empty lists", SaveType_Full, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacySaveRoundTrip trip;
        std::vector<QV2_Point*> points;
        for (int i = 0; i < 3; ++i)
            points.push_back(trip.keep(new QV2_Point(("p" + std::to_string(i)).c_str(),
                                                     vector3(static_cast<float>(i), 0.0f, 0.0f), true)));
        auto* carrier = trip.keep(new Carrier(static_cast<uint32_t>(c.lists.size())));
        // Any value but zero will do, as zero is what a Carrier holds before it is restored.
        carrier->m_after = 0x5EEDu;
        std::vector<std::vector<uint32_t>> expected;
        for (size_t l = 0; l < c.lists.size(); ++l) {
            expected.emplace_back();
            for (int p : c.lists[l]) {
                carrier->m_targets.list(static_cast<uint32_t>(l))->push_back(points[p]);
                // IDs are noted now because the checks after loading no longer touch the points
                // made here.
                expected.back().push_back(points[p]->getID());
            }
        }
        ASSERT_TRUE(trip.save(c.type)) << trip.refusal();
        trip.dropMade();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        // The load returns the points along with the carrier, so the carrier is picked out by
        // type; each case makes just one.
        Carrier* back = nullptr;
        for (SaveObject* object : loaded) {
            if (auto* found = dynamic_cast<Carrier*>(object))
                back = found;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_after, 0x5EEDu) << "the carrier's next member reads where the cache ended";
        // This has to stop the test on a mismatch, because list returns null past the count and
        // the loop below dereferences it.
        ASSERT_EQ(back->m_targets.slots(), c.lists.size());
        for (size_t l = 0; l < c.lists.size(); ++l) {
            const Selection& list = *back->m_targets.list(static_cast<uint32_t>(l));
            EXPECT_EQ(Ids(list), expected[l]) << "list " << l;
            // The members are the loaded objects, not placeholders.
            for (Ent* ent : list)
                EXPECT_EQ(EntID(ent->getID()).getEntPtr(), ent);
        }
    }
}

}  // namespace
