// Object groups and named selections: groups by exact name, run-time names and their counter,
// batches joining and leaving together, owner, mean position and orientation of a group, and what
// a saved game keeps (groups with their own lists, non-empty named selections) and drops (wrapping
// groups, which their owners enter again; empty named selections).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionManager.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSaveFile.h"
#include "tests/Support/TestSupport.h"

namespace {

// Builds a fresh world for each fixture test and drives object groups through the universe's group
// manager, which hands out the groups by name while the tests fill and empty them. Squadrons get
// in by name, by pointer or by copying another group, and some groups wrap a player's own list
// instead of holding one. The world has to exist before a squadron type is registered, and the
// type before a squadron is spawned. The save test stands apart from the fixture because it needs
// two worlds in turn, one to write the file and one to read it.
class ENTGroupTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the world is already up when the type is registered.
    void SetUp() override { SquadronKit::AbleType("Kit_Grouped"); }
    ENTGroupManager& Groups() { return universe->getENTGroupManager(); }

    SimKit::World m_world{3};
};

}  // namespace

TEST_F(ENTGroupTest, NamesAreExactAndRunTimeNamesCount)
{
    ENTGroup* wing = Groups().addENTGroup("Wing");
    // Groups such as Player_Ships1 can exist before the test adds its own, so the count is
    // compared with an earlier count and not with a fixed number.
    const size_t before = Groups().groupCount();
    EXPECT_EQ(Groups().addENTGroup("Wing"), wing) << "the same group, nothing made";
    EXPECT_EQ(Groups().groupCount(), before);
    EXPECT_EQ(Groups().getENTGroup("wing"), nullptr) << "case counts";
    EXPECT_EQ(Groups().getENTGroup("Wing"), wing);

    ASSERT_NE(Groups().createRunTimeENTGroup(), nullptr);
    EXPECT_NE(Groups().getENTGroup("rtent0"), nullptr);
    ASSERT_NE(Groups().createRunTimeENTGroup(), nullptr);
    EXPECT_NE(Groups().getENTGroup("rtent1"), nullptr);
    // Takes the name the counter, now at 2, would give next. The third call therefore returns null
    // but still moves the counter to 3, and the fourth call gets rtent3.
    Groups().addENTGroup("rtent2");  // a script's own group
    EXPECT_EQ(Groups().createRunTimeENTGroup(), nullptr) << "taken: nothing made, the counter moves on";
    ENTGroup* fourth = Groups().createRunTimeENTGroup();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->getName(), "rtent3");
    EXPECT_EQ(Groups().runTimeCounter(), 4u);
}

TEST_F(ENTGroupTest, SquadronsJoinAndLeaveWithTheirBatch)
{
    Squadron* a = SquadronKit::Spawn("Kit_Grouped", 1);
    Squadron* b = SquadronKit::Spawn("Kit_Grouped", 1);
    Squadron* c = SquadronKit::Spawn("Kit_Grouped", 1);
    a->m_name = "Alpha";
    ShipBatch* batch = ShipBatch::createBatch(2, nullptr);
    // Only a and b share the batch; c stays outside it as the control for the joint moves below.
    a->assignBatch(batch, true);
    b->assignBatch(batch, true);
    ENTGroup* group = Groups().addENTGroup("Batch");
    {
        // The inner block limits the capture to the one lookup that is meant to fail.
        SimKit::Diagnostics diagnostics;
        group->addSquadronToENTGroup("nobody");
        EXPECT_TRUE(diagnostics.contains("Warning: addSquadronToENTGroup could not find squadron (nobody)"));
    }
    group->addSquadronToENTGroup("ALPHA");
    EXPECT_EQ(group->getSquadrons().size(), 2u) << "found without regard to case, with its batch";
    EXPECT_TRUE(group->findSquadron(b));
    group->addSquadronToENTGroup(b);
    // The cast picks the squadron overload, since a bare nullptr could also match the one that
    // takes a name. A null squadron is ignored.
    group->addSquadronToENTGroup(static_cast<Squadron*>(nullptr));
    EXPECT_EQ(group->getSquadrons().size(), 2u) << "no duplicates";
    group->addSquadronToENTGroup(c);
    // c is now in two groups, Batch and the list of player 1, but the lookup by squadron gives a
    // single name. A caller can't count on getting back the group it added the squadron to.
    EXPECT_STREQ(Groups().getENTGroup(c), "Player_Ships1") << "the first group in map order";
    SimKit::KitSquadron* stray = nullptr;
    // Index -5 belongs to no player, so no wrapping group holds this squadron and the lookup finds
    // nothing until it joins Batch.
    SimKit::spawnShip(-5, vector3::zero, vector3::zero, &stray);
    EXPECT_EQ(Groups().getENTGroup(stray), nullptr);
    group->addSquadronToENTGroup(stray);
    EXPECT_STREQ(Groups().getENTGroup(stray), "Batch");
    group->removeSquadronFromENTGroup(stray);
    // Three squadrons are left at this point, a, b and c. Removing b takes a along, which leaves
    // c.
    group->removeSquadronFromENTGroup(b);
    EXPECT_EQ(group->getSquadrons().size(), 1u) << "the batch leaves together";
    EXPECT_TRUE(group->findSquadron(c));

    ENTGroup* copy = Groups().addENTGroup("Copy");
    copy->addSquadronToENTGroup(c);
    copy->push_back(group);
    EXPECT_EQ(copy->getSquadrons().size(), 1u) << "only what it lacks";
    // The group holds just c, which the copy already has, so this call enters c a second time.
    copy->push_back_no_find(group);
    EXPECT_EQ(copy->getSquadrons().size(), 2u) << "without the test";
}

TEST_F(ENTGroupTest, OwnerPositionAndOrientation)
{
    ENTGroup* group = Groups().addENTGroup("Fleet");
    EXPECT_EQ(group->getPlayerIndex(), -1) << "empty";
    EXPECT_EQ(group->getPosition(), vector3::zero);
    // A squadron of no player's.
    SimKit::KitSquadron* ghost = nullptr;
    SimKit::spawnShip(-5, vector3(100, 0, 0), vector3::zero, &ghost);
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->getPlayerOwner(), nullptr);
    // Pushed straight into the list so that the ownerless squadron stands first and getPlayerIndex
    // has to pass over it.
    group->getSquadrons().push_back(ghost);
    Squadron* first = SquadronKit::Spawn("Kit_Grouped", 2, vector3(0, 0, 0));
    group->addSquadronToENTGroup(first);
    EXPECT_EQ(group->getPlayerIndex(), 2) << "the first squadron with an owner";
    // The ghost at x = 100 must go before the mean is checked: (0 + 3 + 6) / 3 is 3, while with it
    // the mean would be 109 / 4 = 27.25.
    group->removeSquadronFromENTGroup(ghost);
    group->addSquadronToENTGroup(SquadronKit::Spawn("Kit_Grouped", 1, vector3(3, 0, 0)));
    group->addSquadronToENTGroup(SquadronKit::Spawn("Kit_Grouped", 1, vector3(6, 0, 0)));
    EXPECT_EQ(group->getPosition(), vector3(3, 0, 0));
    // Starts as zero so that a call that wrote nothing would not pass for the identity.
    matrix3 orientation = matrix3::zero;
    group->getOrientation(orientation);
    EXPECT_EQ(std::vector<float>(orientation.m, orientation.m + 9), std::vector<float>(matrix3::ident.m, matrix3::ident.m + 9))
        << "several squadrons: the identity";
    ENTGroup* one = Groups().addENTGroup("One");
    one->addSquadronToENTGroup(first);
    one->getOrientation(orientation);
    const matrix3 own = first->getOrientationDtrm();
    EXPECT_EQ(std::vector<float>(orientation.m, orientation.m + 9), std::vector<float>(own.m, own.m + 9));
}

// A saved game keeps groups with their own lists and non-empty named selections; wrapping groups
// come back through their owners and empty selections are gone.
TEST(ENTGroupSave, WhatASavedGameKeeps)
{
    // Declared first and so destroyed last: the file has to outlast both worlds.
    QvTest::TempDir dir;
    const std::string path = dir / "groups.sav";
    uint32_t shipId = 0;
    uint32_t squadronId = 0;
    {
        SimKit::World world;
        SquadronKit::AbleType("Kit_Grouped");
        Squadron* squadron = SquadronKit::Spawn("Kit_Grouped", 1, vector3(1, 2, 3));
        squadronId = squadron->m_id;
        shipId = squadron->getLeadShip()->getID();
        universe->getENTGroupManager().addENTGroup("Kept")->addSquadronToENTGroup(squadron);
        universe->getENTGroupManager().addENTGroup("Empty");
        universe->getENTGroupManager().createRunTimeENTGroup();
        universe->getSelectionManager().addSelection("Nothing");
        universe->getSelectionManager().addSelection("Something")->push_back(squadron->getLeadShip());
        ASSERT_TRUE(SimKit::SaveUniverseToFile(path, L"Groups"));
    }
    SimKit::World world;
    // The new world comes with a universe of its own, which is taken down so that Restore can
    // bring up the saved one.
    Universe::Shutdown();
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    // The id map, the universe and the objects come back in this order, and each step is asserted
    // because the checks below dereference what they restore.
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(Universe::Restore(&load));
    ASSERT_TRUE(load.loadObjectDatabase());
    ENTGroupManager& groups = universe->getENTGroupManager();
    const ENTGroup* kept = groups.getENTGroup("Kept");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->getSquadrons().size(), 1u);
    // Objects are new after loading, so they are matched by id and not by pointer.
    EXPECT_EQ(kept->getSquadrons()[0]->m_id, squadronId);
    EXPECT_NE(groups.getENTGroup("Empty"), nullptr) << "an empty group is still a group";
    EXPECT_NE(groups.getENTGroup("rtent0"), nullptr);
    // The counter has to come back too: starting again at 0 it would meet the restored rtent0 and
    // the next call would make nothing.
    EXPECT_EQ(groups.runTimeCounter(), 1u);
    const ENTGroup* ships = groups.getENTGroup("Player_Ships1");
    ASSERT_NE(ships, nullptr);
    EXPECT_TRUE(ships->isWrapping());
    // Compares addresses, not contents: a wrapping group hands out the player's own list, so a
    // change to one is a change to the other.
    EXPECT_EQ(&ships->getSquadrons(), &universe->getPlayer(1)->m_ownedSquadrons);
    SelectionManager& selections = universe->getSelectionManager();
    EXPECT_EQ(selections.getSelection("Nothing"), nullptr) << "empty selections are not saved";
    const Selection* something = selections.getSelection("Something");
    ASSERT_NE(something, nullptr);
    ASSERT_EQ(something->count(), 1u);
    EXPECT_EQ((*something)[0]->getID(), shipId);
}
