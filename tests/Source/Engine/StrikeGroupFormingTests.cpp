// Forming strike groups within a formation's unit and supply limits, splitting part of a group off
// before an order, leaving, and the histories that give leaving squadrons their old groups back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupHistory.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

class StrikeGroupFormingTest : public ::testing::Test {
protected:
    StrikeGroupFormingTest()
    {
        FamilyList& caps = FamilyListMgr::instance()->unitcapsFamily;
        m_family = caps.GetFamilyIndex("SGFORMCAPS", false, true);
        if (m_family < 0) {
            caps.AddFamily("SGFORMCAPS");
            m_family = caps.GetFamilyIndex("SGFORMCAPS", false, true);
        }
        Type("SG_UNIT", 1.0f);
        Type("SG_NOSUPPLY", 0.0f);
        m_barred = caps.GetFamilyIndex("SGFORMBARRED", false, true);
        if (m_barred < 0) {
            caps.AddFamily("SGFORMBARRED");
            m_barred = caps.GetFamilyIndex("SGFORMBARRED", false, true);
        }
        Type("SG_BARRED", 1.0f)->supplyFamilies[0] = m_barred;
    }
    // A ship type with `supply` in the test family (none when 0).
    ShipStatic* Type(const char* name, float supply)
    {
        ShipStatic* type = SquadronKit::AbleType(name);
        type->strikeGroupSpeed = 100.0f;
        type->supplyCount = supply > 0.0f ? 1 : 0;
        type->supplyFamilies[0] = m_family;
        type->supplyValues[0] = supply;
        return type;
    }
    // A formation with that unit limit and supply limit on the test family.
    StrikeGroupFormation* Formation(const std::string& name, int32_t unitLimit = 32, float supplyLimit = 1000.0f)
    {
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        manager->addFormation(name);
        StrikeGroupFormation* formation =
            manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName(name)));
        formation->m_unitLimit = unitLimit;
        formation->m_supplyFamilies = {m_family};
        formation->m_supplyLimits = {supplyLimit};
        return formation;
    }
    int32_t IndexOf(const std::string& name) const
    {
        return StrikeGroupFormationManager::getInstance()->getSGFormationByName(name);
    }
    std::vector<Squadron*> Spawn(int32_t count, const char* type = "SG_UNIT")
    {
        std::vector<Squadron*> made;
        for (int32_t i = 0; i < count; ++i)
            made.push_back(SquadronKit::Spawn(type, 0, vector3(static_cast<float>(made.size() + m_spawned++) * 60.0f, 0, 0)));
        return made;
    }
    static SquadronList List(const std::vector<Squadron*>& squadrons)
    {
        SquadronList list(SquadronList::SL_Transient);
        for (Squadron* squadron : squadrons)
            list.push_back(squadron);
        return list;
    }
    StrikeGroup* Form(const std::vector<Squadron*>& squadrons, const std::string& formation)
    {
        SquadronList list = List(squadrons);
        return StrikeGroup::formStrikeGroupFrom(list, formation);
    }
    // The distinct groups of the squadrons, in order of first appearance (none counted apart).
    static std::vector<StrikeGroup*> GroupsOf(const std::vector<Squadron*>& squadrons)
    {
        std::vector<StrikeGroup*> groups;
        for (const Squadron* squadron : squadrons) {
            if (squadron->m_strikeGroup != nullptr &&
                std::find(groups.begin(), groups.end(), squadron->m_strikeGroup) == groups.end())
                groups.push_back(squadron->m_strikeGroup);
        }
        return groups;
    }
    static std::vector<int32_t> Sizes(const std::vector<StrikeGroup*>& groups)
    {
        std::vector<int32_t> sizes;
        for (const StrikeGroup* group : groups)
            sizes.push_back(static_cast<int32_t>(group->getSquadrons().size()));
        return sizes;
    }
    static ShipBatch* Batch(const std::vector<Squadron*>& squadrons, uint32_t places)
    {
        ShipBatch* batch = ShipBatch::createBatch(places, squadrons[0]->m_ship);
        squadrons[0]->assignBatch(batch, false);
        for (size_t i = 1; i < squadrons.size(); ++i)
            squadrons[i]->assignBatch(batch, true);
        return batch;
    }
    static bool Together(const std::vector<Squadron*>& squadrons)
    {
        for (const Squadron* squadron : squadrons) {
            if (squadron->m_strikeGroup != squadrons[0]->m_strikeGroup)
                return false;
        }
        return true;
    }
    SimKit::World world{2};
    int32_t m_family = -1;
    int32_t m_barred = -1;
    int32_t m_spawned = 0;
};

// Worked by hand from the best-fit rules: a bucket scores 0.25 s (s >= 0) or -0.125 s, s = (total -
// units) / unit limit, plus (r - v) / limit per supply value (-0.5 times that when negative); the
// best bucket takes the squadron, the first on ties, a new bucket when none is usable.
TEST_F(StrikeGroupFormingTest, LimitsDivideSquadronsIntoGroups)
{
    struct Case {
        const char* what;
        int32_t squadrons;
        int32_t unitLimit;
        float supplyLimit;
        std::vector<int32_t> sizes;
        // The group (by first appearance) of each squadron in list order; empty: not checked.
        std::vector<int32_t> groupOf;
    };
    const Case cases[] = {
        // The count restarts after 5: two buckets. The second squadron scores better in the empty
        // bucket (0.03125 against 0), the third ties and goes first, the fourth and fifth prefer the
        // fuller one (0.0625, 0.125); the first bucket is then full, the second takes three more,
        // and the ninth opens a third.
        {"nine under a unit limit of 4", 9, 4, 1000.0f, {4, 4, 1}, {0, 1, 0, 0, 0, 1, 1, 1, 2}},
        {"four fit a unit limit of 4", 4, 4, 1000.0f, {4}, {0, 0, 0, 0}},
        {"five pass a unit limit of 4", 5, 4, 1000.0f, {4, 1}, {}},
        // Supply 1 each under a limit of 2: three buckets counted; each empty bucket scores 0.5 of
        // supply, a half-used one 0, a used-up one is unusable.
        {"five of supply 1 under a supply limit of 2", 5, 32, 2.0f, {2, 2, 1}, {0, 1, 2, 0, 1}},
        {"two of supply 1 under a supply limit of 2", 2, 32, 2.0f, {2}, {0, 0}},
    };
    int32_t n = 0;
    for (const Case& k : cases) {
        const std::string name = "Limits" + std::to_string(n++);
        Formation(name, k.unitLimit, k.supplyLimit);
        const std::vector<Squadron*> squadrons = Spawn(k.squadrons);
        StrikeGroup* first = Form(squadrons, name);
        ASSERT_NE(first, nullptr) << k.what;
        const std::vector<StrikeGroup*> groups = GroupsOf(squadrons);
        EXPECT_EQ(Sizes(groups), k.sizes) << k.what;
        EXPECT_EQ(groups.front(), first) << k.what;
        if (!k.groupOf.empty()) {
            std::vector<int32_t> groupOf;
            for (const Squadron* squadron : squadrons)
                groupOf.push_back(static_cast<int32_t>(std::find(groups.begin(), groups.end(), squadron->m_strikeGroup) - groups.begin()));
            EXPECT_EQ(groupOf, k.groupOf) << k.what;
        }
        for (const Squadron* squadron : squadrons)
            EXPECT_NE(squadron->m_strikeGroup, nullptr) << k.what << ": every squadron placed";
        for (StrikeGroup* group : groups) {
            EXPECT_EQ(group->getFormationName(), name) << k.what;
            EXPECT_EQ(group->getHistory(), nullptr) << k.what << ": loose squadrons have no history";
        }
    }
}

TEST_F(StrikeGroupFormingTest, WhatCannotBeFormedFormsNothing)
{
    // A zero limit on a family the type draws on keeps it out.
    StrikeGroupFormation* open = Formation("Open");
    open->m_supplyFamilies.push_back(m_barred);
    open->m_supplyLimits.push_back(0.0f);
    const std::vector<Squadron*> rejected = Spawn(2, "SG_BARRED");
    EXPECT_EQ(Form(rejected, "Open"), nullptr) << "a zero limit on its family";
    EXPECT_EQ(rejected[0]->m_strikeGroup, nullptr);
    const std::vector<Squadron*> units = Spawn(2);
    EXPECT_EQ(Form(units, "NoSuchFormation"), nullptr);
    EXPECT_EQ(Form({}, "Open"), nullptr);
    EXPECT_EQ(units[0]->m_strikeGroup, nullptr);
    // Mixed: the rejected squadron stays where it was, the others form.
    StrikeGroup* group = Form({units[0], rejected[0], units[1]}, "Open");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getSquadrons().size(), 2u);
    EXPECT_EQ(rejected[0]->m_strikeGroup, nullptr);
    EXPECT_EQ(units[1]->m_strikeGroup, group);
}

// No limit is no bar: a type that draws on no supply, or a formation that sets no supply limits,
// forms a group of all the squadrons.
TEST_F(StrikeGroupFormingTest, NoSupplyOrNoLimitsFormsFreely)
{
    Formation("Limited");
    StrikeGroupFormation* unlimited = Formation("Unlimited");
    unlimited->m_supplyFamilies.clear();
    unlimited->m_supplyLimits.clear();
    const struct {
        const char* type;
        const char* formation;
    } cases[] = {
        {"SG_NOSUPPLY", "Limited"},
        {"SG_NOSUPPLY", "Unlimited"},
        {"SG_UNIT", "Unlimited"},
        {"SG_BARRED", "Unlimited"},
    };
    for (const auto& c : cases) {
        const std::vector<Squadron*> squadrons = Spawn(3, c.type);
        StrikeGroup* group = Form(squadrons, c.formation);
        ASSERT_NE(group, nullptr) << c.type << " in " << c.formation;
        EXPECT_EQ(group->getSquadrons().size(), 3u) << c.type << " in " << c.formation;
        EXPECT_TRUE(Together(squadrons)) << c.type << " in " << c.formation;
    }
}

// A batch of 3 places counts 3 units once, whichever of its squadrons is listed, and lands whole in
// one group: under a unit limit of 4 a batch and three singles make groups of 4 and 2 or so, but
// never part of the batch apart from the rest.
TEST_F(StrikeGroupFormingTest, ABatchIsNeverSplit)
{
    Formation("Four", 4);
    const std::vector<Squadron*> batch = Spawn(3);
    Batch(batch, 3);
    const std::vector<Squadron*> singles = Spawn(3);
    std::vector<Squadron*> all = {singles[0], batch[1], singles[1], batch[0], singles[2], batch[2]};
    ASSERT_NE(Form(all, "Four"), nullptr);
    EXPECT_TRUE(Together(batch)) << "the batch stays in one group";
    int32_t placed = 0;
    for (StrikeGroup* group : GroupsOf(all)) {
        EXPECT_LE(static_cast<int32_t>(group->getSquadrons().size()), 4);
        placed += static_cast<int32_t>(group->getSquadrons().size());
    }
    EXPECT_EQ(placed, 6);
    // The batch's group remembers the batch as a former group of its places.
    const SG_History* history = batch[0]->m_strikeGroup->getHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->count(), 1u);
    EXPECT_EQ(history->subs[0]->memberCount, 3);
    EXPECT_EQ(history->subs[0]->members[0].subIndex, 255);

    // Ordering one of the batch's squadrons takes its whole batch out of the group it flies in.
    Squadron* other = nullptr;
    for (Squadron* squadron : batch[0]->m_strikeGroup->getSquadrons()) {
        if (squadron->m_batch == nullptr)
            other = squadron;
    }
    SquadronList ordered = List({batch[1]});
    StrikeGroup::splitFromParentStrikeGroups(ordered);
    EXPECT_EQ(ordered.size(), 3u) << "its mates are added to the order";
    for (const Squadron* squadron : batch)
        EXPECT_TRUE(ordered.has(squadron));
    if (other != nullptr) {
        EXPECT_FALSE(ordered.has(other));
    }
}

// Histories: a group formed from two groups records both, each with its formation, stance and
// members; forming again from all of one group keeps that group's history.
TEST_F(StrikeGroupFormingTest, HistoriesAreKeptPerSourceGroup)
{
    Formation("Wing");
    Formation("Claw");
    Formation("Big");
    Formation("Bigger");
    const std::vector<Squadron*> a = Spawn(2);
    const std::vector<Squadron*> b = Spawn(3);
    StrikeGroup* wing = Form(a, "Wing");
    StrikeGroup* claw = Form(b, "Claw");
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(claw, nullptr);
    wing->setStance(0);
    std::vector<Squadron*> all(a);
    all.insert(all.end(), b.begin(), b.end());
    StrikeGroup* big = Form(all, "Big");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(Together(all));
    const SG_History* history = big->getHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->count(), 2u);
    SG_SubHistory& first = *history->subs[0];
    SG_SubHistory& second = *history->subs[1];
    EXPECT_EQ(first.formation, IndexOf("Wing"));
    EXPECT_EQ(first.stance, 0);
    EXPECT_EQ(first.memberCount, 2);
    EXPECT_EQ(second.formation, IndexOf("Claw"));
    EXPECT_EQ(second.memberCount, 3);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NE(first.HasMember(a[static_cast<size_t>(i)]->m_id, -1), -2);
    for (const Squadron* squadron : b)
        EXPECT_NE(second.HasMember(squadron->m_id, -1), -2);

    StrikeGroup* bigger = Form(all, "Bigger");
    ASSERT_NE(bigger, nullptr);
    ASSERT_NE(bigger->getHistory(), nullptr) << "all of one group: its history carried over";
    EXPECT_EQ(bigger->getHistory()->count(), 2u);
    EXPECT_EQ(bigger->getHistory()->subs[0]->formation, IndexOf("Wing"));
}

// Three former groups in one: ordering two of them re-forms exactly those two with their old
// formations and stances, and the third stays together in the big group.
TEST_F(StrikeGroupFormingTest, OrderingTwoOfThreeFormerGroupsReformsThem)
{
    Formation("Wing");
    Formation("Claw");
    Formation("Fang");
    Formation("Big");
    const std::vector<Squadron*> a = Spawn(2);
    const std::vector<Squadron*> b = Spawn(2);
    const std::vector<Squadron*> c = Spawn(2);
    Form(a, "Wing")->setStance(0);
    Form(b, "Claw")->setStance(1);
    Form(c, "Fang");
    std::vector<Squadron*> all(a);
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    StrikeGroup* big = Form(all, "Big");
    ASSERT_NE(big, nullptr);

    SquadronList ordered = List({a[0], a[1], b[0], b[1]});
    StrikeGroup::splitFromParentStrikeGroups(ordered);
    EXPECT_TRUE(Together(a));
    EXPECT_TRUE(Together(b));
    ASSERT_NE(a[0]->m_strikeGroup, nullptr);
    ASSERT_NE(b[0]->m_strikeGroup, nullptr);
    EXPECT_EQ(a[0]->m_strikeGroup->getFormationName(), "Wing");
    EXPECT_EQ(a[0]->m_strikeGroup->getStance(), 0);
    EXPECT_EQ(b[0]->m_strikeGroup->getFormationName(), "Claw");
    EXPECT_EQ(b[0]->m_strikeGroup->getStance(), 1);
    EXPECT_NE(a[0]->m_strikeGroup, b[0]->m_strikeGroup);
    EXPECT_EQ(c[0]->m_strikeGroup, big);
    EXPECT_EQ(c[1]->m_strikeGroup, big);
    EXPECT_EQ(big->getSquadrons().size(), 2u);
    ASSERT_NE(big->getHistory(), nullptr);
    EXPECT_EQ(big->getHistory()->count(), 1u) << "only the third former group is left";

    // A group wholly ordered is left alone.
    StrikeGroup* wing = a[0]->m_strikeGroup;
    SquadronList whole = List(a);
    StrikeGroup::splitFromParentStrikeGroups(whole);
    EXPECT_EQ(a[0]->m_strikeGroup, wing);
}

// Part of a former group ordered: the ordered squadron leaves alone, its former group's record
// loses it, the rest stays.
TEST_F(StrikeGroupFormingTest, PartOfAFormerGroupLeavesAlone)
{
    Formation("Wing");
    Formation("Claw");
    Formation("Big");
    const std::vector<Squadron*> a = Spawn(3);
    const std::vector<Squadron*> b = Spawn(2);
    Form(a, "Wing");
    Form(b, "Claw");
    std::vector<Squadron*> all(a);
    all.insert(all.end(), b.begin(), b.end());
    StrikeGroup* big = Form(all, "Big");
    ASSERT_NE(big, nullptr);
    SquadronList ordered = List({a[1]});
    StrikeGroup::splitFromParentStrikeGroups(ordered);
    EXPECT_EQ(a[1]->m_strikeGroup, nullptr);
    EXPECT_EQ(big->getSquadrons().size(), 4u);
    ASSERT_NE(big->getHistory(), nullptr);
    ASSERT_EQ(big->getHistory()->count(), 2u);
    SG_SubHistory& wing = *big->getHistory()->subs[0];
    EXPECT_EQ(wing.memberCount, 2);
    EXPECT_EQ(wing.HasMember(a[1]->m_id, -1), -2);
    // Ordering the rest of that former group now re-forms it with its two.
    SquadronList rest = List({a[0], a[2]});
    StrikeGroup::splitFromParentStrikeGroups(rest);
    ASSERT_NE(a[0]->m_strikeGroup, nullptr);
    EXPECT_EQ(a[0]->m_strikeGroup, a[2]->m_strikeGroup);
    EXPECT_EQ(a[0]->m_strikeGroup->getFormationName(), "Wing");
    EXPECT_EQ(b[0]->m_strikeGroup, big);
}

// Leaving: kind 1 gives whole former groups their groups back, kind 2 lets everyone go alone; a
// lead ship of the leavers answers.
TEST_F(StrikeGroupFormingTest, LeaveKindsOneAndTwo)
{
    Formation("Wing");
    Formation("Claw");
    Formation("Big");
    for (int32_t kind : {1, 2}) {
        const std::vector<Squadron*> a = Spawn(2);
        const std::vector<Squadron*> b = Spawn(2);
        Form(a, "Wing");
        Form(b, "Claw");
        std::vector<Squadron*> all(a);
        all.insert(all.end(), b.begin(), b.end());
        StrikeGroup* big = Form(all, "Big");
        ASSERT_NE(big, nullptr);
        SquadronList leaving = List({a[0], a[1], b[0]});
        const Ship* speaker = StrikeGroup::leave(leaving, kind, -1);
        EXPECT_NE(speaker, nullptr) << kind;
        EXPECT_EQ(b[1]->m_strikeGroup, big) << kind;
        EXPECT_EQ(b[0]->m_strikeGroup, nullptr) << kind;
        if (kind == 1) {
            ASSERT_NE(a[0]->m_strikeGroup, nullptr);
            EXPECT_EQ(a[0]->m_strikeGroup, a[1]->m_strikeGroup);
            EXPECT_EQ(a[0]->m_strikeGroup->getFormationName(), "Wing");
        } else {
            EXPECT_EQ(a[0]->m_strikeGroup, nullptr);
            EXPECT_EQ(a[1]->m_strikeGroup, nullptr);
        }
    }
    // Squadrons in no group: their lead ship answers.
    const std::vector<Squadron*> loose = Spawn(1);
    SquadronList alone = List(loose);
    EXPECT_EQ(StrikeGroup::leave(alone, 1, -1), loose[0]->m_ship);
}

// A former group whose formation is not loaded (a record naming a formation this game lacks)
// forms nothing when its squadrons leave: they leave singly, nothing breaks.
TEST_F(StrikeGroupFormingTest, AFormerGroupOfAMissingFormationFormsNothing)
{
    Formation("Wing");
    Formation("Big");
    const std::vector<Squadron*> a = Spawn(2);
    const std::vector<Squadron*> b = Spawn(1);
    Form(a, "Wing");
    std::vector<Squadron*> all(a);
    all.push_back(b[0]);
    StrikeGroup* big = Form(all, "Big");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->getHistory(), nullptr);
    big->getHistory()->subs[0]->formation = -1;
    const size_t groupsBefore = universe->getStrikeGroups().size();
    SquadronList ordered = List(a);
    StrikeGroup::splitFromParentStrikeGroups(ordered);
    EXPECT_EQ(a[0]->m_strikeGroup, nullptr);
    EXPECT_EQ(a[1]->m_strikeGroup, nullptr);
    EXPECT_EQ(b[0]->m_strikeGroup, big);
    EXPECT_EQ(universe->getStrikeGroups().size(), groupsBefore) << "no group formed";
}

// isBatch: 2 for one full batch, 1 for a batch with empty places, 0 with an outsider.
TEST_F(StrikeGroupFormingTest, IsBatchTellsWholeAndPartBatches)
{
    Formation("Wing");
    struct Case {
        const char* what;
        int32_t ships;
        uint32_t places;
        bool outsider;
        int32_t expected;
    };
    for (const Case& k : {Case{"full batch", 3, 3, false, 2}, Case{"batch with empty places", 3, 5, false, 1},
                          Case{"batch and an outsider", 3, 3, true, 0}}) {
        std::vector<Squadron*> ships = Spawn(k.ships);
        Batch(ships, k.places);
        if (k.outsider)
            ships.push_back(Spawn(1)[0]);
        SquadronList list = List(ships);
        ASSERT_TRUE(StrikeGroup::formStrikeGroupBatch(list, "Wing")) << k.what;
        StrikeGroup* group = ships[0]->m_strikeGroup;
        ASSERT_NE(group, nullptr) << k.what;
        group->flushLayout();
        EXPECT_EQ(group->isBatch(), k.expected) << k.what;
    }
}

TEST_F(StrikeGroupFormingTest, SelectionsWhollyOfStrikeGroups)
{
    Formation("Wing");
    const std::vector<Squadron*> a = Spawn(2);
    Form(a, "Wing");
    const std::vector<Squadron*> loose = Spawn(1);
    Selection partial;
    partial.push_back(a[0]->m_ship);
    partial.push_back(loose[0]->m_ship);
    EXPECT_FALSE(StrikeGroup::isSelectionAllOfAStrikeGroup(partial));
    partial.push_back(a[1]->m_ship);
    EXPECT_TRUE(StrikeGroup::isSelectionAllOfAStrikeGroup(partial));
}

}  // namespace
