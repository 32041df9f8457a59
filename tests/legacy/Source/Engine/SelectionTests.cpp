// The legacy selection's filters and comparisons, which the camera's focus and history use: the
// order of what stays, equal contents in any order, and the answers for an empty selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

std::vector<uint32_t> SelectionMemberIds(const Selection& list)
{
    std::vector<uint32_t> ids;
    for (Ent* ent : list)
        ids.push_back(ent->getID());
    return ids;
}

bool SelectionTestOnPositiveX(const Ent* ent) { return ent->getPosition().x > 0.0f; }

class LegacySelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
    }
    void TearDown() override
    {
        delete universe;
        universe = nullptr;
        EntID::Shutdown();
    }
};

TEST_F(LegacySelection, FiltersKeepTheOrderOfWhatStaysAndEmptyAnswersAreSound)
{
    QV2_Point a("a", vector3(1.0f, 0.0f, 0.0f), true);
    QV2_Point b("b", vector3(-2.0f, 0.0f, 0.0f), true);
    QV2_Point c("c", vector3(3.0f, 0.0f, 0.0f), true);

    Selection none(2);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.flags(), 2u);
    EXPECT_FALSE(none.areAnyElements(SelectionTestOnPositiveX)) << "no member holds it";
    EXPECT_TRUE(none.areAllElements(SelectionTestOnPositiveX)) << "every one of no members holds it";

    Selection all;
    for (Ent* ent : {static_cast<Ent*>(&a), static_cast<Ent*>(&b), static_cast<Ent*>(&c)})
        all.push_back(ent);
    EXPECT_TRUE(all.areAnyElements(SelectionTestOnPositiveX));
    EXPECT_FALSE(all.areAllElements(SelectionTestOnPositiveX));

    Selection kept(2, all);
    EXPECT_EQ(kept.flags(), 2u) << "the copy takes the flags it is given";
    kept.makeElements(SelectionTestOnPositiveX);
    EXPECT_EQ(SelectionMemberIds(kept), (std::vector<uint32_t>{a.getID(), c.getID()}));
    EXPECT_TRUE(kept.areAllElements(SelectionTestOnPositiveX));

    Selection dropped(0, all);
    dropped.makeElementsNot(SelectionTestOnPositiveX);
    EXPECT_EQ(SelectionMemberIds(dropped), (std::vector<uint32_t>{b.getID()}));
    EXPECT_EQ(all.count(), 3u) << "filtering a copy leaves the original";
}

TEST_F(LegacySelection, EqualContentsIgnoresOrderButNotMembership)
{
    QV2_Point a("a", vector3(1.0f, 0.0f, 0.0f), true);
    QV2_Point b("b", vector3(2.0f, 0.0f, 0.0f), true);
    QV2_Point c("c", vector3(3.0f, 0.0f, 0.0f), true);

    Selection ab, ba, ac, abc;
    ab.push_back(&a);
    ab.push_back(&b);
    ba.push_back_no_find(&b);
    ba.push_back_no_find(&a);
    ac.push_back(&a);
    ac.push_back(&c);
    abc = ab;
    abc.push_back(&c);

    EXPECT_TRUE(ab.equalContents(ba));
    EXPECT_TRUE(ba.equalContents(ab));
    EXPECT_FALSE(ab.equalContents(ac)) << "same count, other member";
    EXPECT_FALSE(ab.equalContents(abc)) << "a subset is not equal";
    EXPECT_FALSE(abc.equalContents(ab));
    EXPECT_TRUE(Selection().equalContents(Selection()));
}

}  // namespace
