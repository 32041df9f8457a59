// The picker over a kit world with a fixed camera (60 degrees of view, looking at the origin from
// 1000 units), so that the ships' targets land on known screen points: the lists and their
// counters, batches, the twenty hot-key groups, mouse-over candidates and their choice, band-box
// scores, the priority rules and the files that give them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gen3WS.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The cotangent of 30 degrees, half the 60 degree view. Dividing a depth by it gives half the
// height of the view at that depth, so at 1000 units the screen edge lies about 577 units from the
// axis.
constexpr float kCotHalfView = 1.7320508f;

// Kept at file level because the pointer hook is a plain function pointer and can't carry any
// state. The constructor sets it back to false for each test.
bool s_blocked = false;
bool Blocked() { return s_blocked; }

class SelectorTest : public ::testing::Test, private SimKit::WithView {
protected:
    // The members are already built when this body runs, so the world exists before the two plain
    // records are made. Both records must be in place before a test spawns a ship or builds a
    // subsystem under those names.
    SelectorTest()
    {
        CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 1000.0f);
        view.farClip = 100000.0f;
        CameraKit::UseAsFixedView(view);
        // The hook is a static shared by all selectors, so the old value is kept here and put back
        // by the destructor.
        m_previousBlocked = Selector::s_pointerBlocked;
        Selector::s_pointerBlocked = Blocked;
        s_blocked = false;
        SimKit::plainRecord(EntType::Ship, "SEL_SHIP");
        SimKit::plainRecord(EntType::SubSystem, "SEL_SUB");
    }
    // This body runs before the members go, so the ships still exist while the selector lets go of
    // its lists, groups and group targets. The camera and the pointer hook are statics and would
    // otherwise carry this view into the next test.
    ~SelectorTest() override
    {
        selector.clearAll();
        // Groups are numbered from 1, so the loop includes its upper bound.
        for (int32_t g = 1; g <= Selector::kHotKeyGroups; ++g)
            selector.clearHotKeyGroup(g);
        selector.clearMetaSelTargs();
        Selector::s_pointerBlocked = m_previousBlocked;
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }
    // The world point on screen point (x, y) at that depth.
    static vector3 At(float x, float y, float depth)
    {
        const CameraInfo& v = Camera::m_primaryCam;
        // Inverts the projection: an offset from the screen centre becomes a sideways distance
        // that grows with depth. For x = 0.6 at depth 1000 the step to the right is 0.1 * 2 * 1000
        // / 1.732, about 115 units. Both axes use the same scale, which fits a square view.
        return v.eye + v.direction * depth + v.right * ((x - 0.5f) * 2.0f * depth / kCotHalfView) +
               v.up * ((y - 0.5f) * 2.0f * depth / kCotHalfView);
    }
    // A ship of the player on screen point (x, y), its targets computed for this frame.
    Ship* ShipAt(int32_t player, float x, float y, float depth = 1000.0f, const char* type = "SEL_SHIP")
    {
        Ship* ship = SimKit::spawnShip(player, At(x, y, depth), vector3::zero, nullptr, type);
        Place(ship, At(x, y, depth));
        return ship;
    }
    // Does by hand what a drawn frame would leave behind, with the transform, view mask and
    // distance set before the targets are computed. It sets the interpolation data only, so a ship
    // can be spawned in one place and shown in another, as the one behind the camera is later on.
    void Place(Ent* ent, const vector3& position)
    {
        ent->getInterpolData().resetTransform(position, matrix3::ident);
        ent->setViewMask(0x00000001u);
        // The straight distance from the eye, not the depth. They agree only at the screen centre:
        // a ship at (0.8, 0.2) and depth 300 is about 334 units away.
        ent->setDistanceToCamera((position - Camera::m_primaryCam.eye).length());
        ent->computeSelTarg();
        // The tests hand this list to the picker as the objects on screen, so a ship that was
        // never placed can't be picked directly.
        m_drawn.push_back(ent);
    }

    // Declared first and so destroyed last: the selector and the list of drawn ships, which refer
    // to its ships, go before it.
    SimKit::World world{3};
    Selector selector;
    Selection m_drawn{1u << SF_Unwatched};
    bool (*m_previousBlocked)() = nullptr;
};

// A counter follows adds and removals, not the length of the list. Two adds of one ship give one
// entry and a count of 2; the removal takes the entry and leaves 1; a second removal finds nothing
// and leaves the count alone. Clearing the list brings the counts back to 0.
TEST_F(SelectorTest, CountersCountEveryAddAndTheOnlyTestsReadThem)
{
    Ship* own = ShipAt(0, 0.5f, 0.5f);
    Ship* enemy = ShipAt(2, 0.6f, 0.5f);
    selector.addToSelected(own, true);
    selector.addToSelected(own, true);
    EXPECT_EQ(selector.getSelected().size(), 1u);
    EXPECT_EQ(selector.getCounter(Selector::SL_Selected, Selector::SC_ControllableShip), 2u);
    EXPECT_TRUE(own->isSelected());
    EXPECT_TRUE(selector.isSelectedOnly(Selector::SC_ControllableShip));
    selector.addToSelected(enemy, true);
    EXPECT_FALSE(selector.isSelectedOnly(Selector::SC_ControllableShip)) << "one enemy spoils it";
    EXPECT_TRUE(selector.isSelectedEither(Selector::SC_ControllableShip, Selector::SC_Enemy));
    EXPECT_TRUE(selector.removeFromList(Selector::SL_Selected, own));
    EXPECT_FALSE(selector.removeFromList(Selector::SL_Selected, own)) << "no longer there";
    EXPECT_EQ(selector.getCounter(Selector::SL_Selected, Selector::SC_ControllableShip), 1u);
    selector.clearSelected();
    EXPECT_FALSE(enemy->isSelected());
    EXPECT_EQ(selector.getCounter(Selector::SL_Selected, Selector::SC_Enemy), 0u);
    // With nothing selected the "only" test is false, not trivially true.
    EXPECT_FALSE(selector.isSelectedOnly(Selector::SC_Enemy));
    EXPECT_FALSE(selector.isSelectedOnly(7)) << "no such category";
}

// Passing false as the second argument widens an add to the whole batch, and true keeps it to the
// one ship. Removal by a list and the list of objects being selected widen as well.
TEST_F(SelectorTest, OneShipOfABatchSelectsEveryLeadOfTheBatch)
{
    Ship* ships[3] = {ShipAt(0, 0.4f, 0.5f), ShipAt(0, 0.5f, 0.5f), ShipAt(0, 0.6f, 0.5f)};
    ShipBatch* batch = ShipBatch::createBatch(3, ships[0]);
    batch->addShip(ships[1]);
    batch->addShip(ships[2]);
    // The test links each squadron to the batch itself, and undoes this by hand at the end.
    for (Ship* ship : ships)
        ship->getSquadron()->m_batch = batch;
    selector.addToSelected(ships[1], false);
    EXPECT_EQ(selector.getSelected().size(), 3u);
    for (Ship* ship : ships)
        EXPECT_TRUE(selector.getSelected().has(ship));
    // The ship added was the second one, so finding the first at the front shows that the order
    // comes from the batch and not from the call.
    EXPECT_EQ(selector.getSelected()[0], ships[0]) << "the batch's leads first, in batch order";

    Selection one;
    one.push_back(ships[2]);
    selector.removeFromSelected(one);
    EXPECT_TRUE(selector.getSelected().empty()) << "removal widens to the batch";
    selector.addToSelected(ships[1], true);
    EXPECT_EQ(selector.getSelected().size(), 1u) << "without the batch";

    selector.clearSelecting();
    // The cast passes the ship as a plain Ent, and it still brings in its two batch mates.
    selector.addToSelecting(static_cast<Ent*>(ships[0]));
    EXPECT_EQ(selector.getSelecting().size(), 3u);
    for (Ship* ship : ships) {
        ship->getSquadron()->m_batch = nullptr;
        // The result must be kept, because delShip returns the batch to go on with for the next
        // ship. Each squadron drops its pointer before its ship leaves, so none is left pointing
        // at a batch that has been taken apart.
        batch = batch->delShip(ship);
    }
}

// Follows one ship through joining, leaving and clearing. The current group is the last one
// joined; once that is left, it falls back to the lowest remaining group, and to 0 when there is
// none.
TEST_F(SelectorTest, TwentyHotKeyGroupsWithMarksCurrentGroupsAndChangedFlags)
{
    Ship* ship = ShipAt(0, 0.5f, 0.5f);
    Ship* other = ShipAt(0, 0.6f, 0.5f);
    EXPECT_EQ(selector.getHotKeyGroup(0), nullptr);
    EXPECT_EQ(selector.getHotKeyGroup(21), nullptr);
    selector.addToHotKeyGroup(0, ship);
    selector.addToHotKeyGroup(21, ship);
    for (int32_t g = 1; g <= 20; ++g)
        EXPECT_FALSE(selector.hasHotKeyGroupChanged(g)) << "numbers outside 1 to 20 change nothing";

    for (int32_t g : {3, 5, 7, 20})
        selector.addToHotKeyGroup(g, ship);
    EXPECT_TRUE(ship->isInGroup(20));
    EXPECT_TRUE(selector.getHotKeyGroup(20)->has(ship));
    EXPECT_TRUE(selector.hasHotKeyGroupChanged(20));
    EXPECT_EQ(selector.getCurrentGroup(ship), 20) << "the last group it joined";
    selector.removeFromHotKeyGroup(20, ship);
    selector.removeFromHotKeyGroup(3, ship);
    // The ship joined 3, 5, 7 and 20 and has now left 20 and 3, so 5 and 7 remain and 5 is the
    // lower.
    EXPECT_EQ(selector.getCurrentGroup(ship), 5) << "the lowest group it is still in";
    EXPECT_EQ(ship->getDisplayedHotkeyGroup(), 5) << "the ship keeps it, for every selector";
    EXPECT_FALSE(ship->isInGroup(3));

    selector.addToHotKeyGroup(11, other);
    // The selection is emptied first so that it can be compared with the group as a whole.
    selector.clearSelected();
    selector.selectHotKeyGroup(11);
    EXPECT_TRUE(selector.getSelected().equalContents(*selector.getHotKeyGroup(11)));
    EXPECT_EQ(selector.getCurrentGroup(other), 11);

    // The adds above have raised flags, so they are lowered here; what the next checks see then
    // comes from the clearing alone.
    for (int32_t g = 1; g <= 20; ++g)
        selector.clearHotKeyGroupChangedFlag(g);
    selector.clearHotKeyGroup(12);
    EXPECT_FALSE(selector.hasHotKeyGroupChanged(12)) << "clearing an empty group raises no flag";
    selector.clearHotKeyGroup(11);
    EXPECT_TRUE(selector.hasHotKeyGroupChanged(11));
    EXPECT_FALSE(other->isInGroup(11));
    EXPECT_EQ(selector.getCurrentGroup(other), 0);

    selector.removeFromAllHotKeyGroups(ship);
    EXPECT_EQ(selector.getCurrentGroup(ship), 0);
    // Only these two groups still held the ship when it was taken out of them.
    for (int32_t g : {5, 7}) {
        EXPECT_FALSE(ship->isInGroup(g));
        EXPECT_TRUE(selector.getHotKeyGroup(g)->empty());
    }
}

// Picking takes two steps: the first gathers what lies under the cursor, the second scores it and
// sets the mouse-over. Both ships on the centre point are closer than the depth limit, so the
// score alone decides between them.
TEST_F(SelectorTest, TheMouseOverIsTheBestCandidateUnderTheCursor)
{
    Ship* near = ShipAt(0, 0.5f, 0.5f, 300.0f);
    Ship* far = ShipAt(2, 0.5f, 0.5f, 390.0f);
    Ship* beside = ShipAt(0, 0.8f, 0.2f, 300.0f);
    const Selector::PriorityModifiers priorities;
    const Selector::MixModifiers mix;
    Selection& candidates = selector.findMouseOverCandidates(m_drawn, 0.5f, 0.5f);
    EXPECT_TRUE(candidates.has(near));
    EXPECT_TRUE(candidates.has(far));
    EXPECT_FALSE(candidates.has(beside));
    selector.chooseBestMouseOver(priorities, mix);
    ASSERT_EQ(selector.getMouseOver().size(), 1u);
    EXPECT_EQ(selector.getFirstMouseOver(), near) << "nearer to the camera";
    EXPECT_TRUE(near->isLocalFlagSet(Ent::LF_MouseOver));

    // An enemy rule that triples the enemy's priority makes the far one win.
    Selector::PriorityModifiers enemies;
    enemies.byOwner[2] = 3.0f;
    // The candidates of the earlier search are still held, so choosing again with other priorities
    // needs no new search.
    selector.chooseBestMouseOver(enemies, mix);
    EXPECT_EQ(selector.getFirstMouseOver(), far);
    // The flag on the ship follows the choice: the ship that loses the mouse-over loses its mark
    // too.
    EXPECT_FALSE(near->isLocalFlagSet(Ent::LF_MouseOver));

    // Over an element of an interface screen nothing in the world is under the mouse.
    s_blocked = true;
    // The cursor is still on the two ships, so an empty result can only come from the blocked
    // pointer. The search has to run again, since the candidates from before would still be there
    // to choose from.
    selector.findMouseOverCandidates(m_drawn, 0.5f, 0.5f);
    selector.chooseBestMouseOver(priorities, mix);
    EXPECT_TRUE(selector.getMouseOver().empty());
    s_blocked = false;

    // Nothing under the cursor: nothing chosen.
    selector.findMouseOverCandidates(m_drawn, 0.1f, 0.9f);
    selector.chooseBestMouseOver(priorities, mix);
    EXPECT_TRUE(selector.getMouseOver().empty());
}

// The limit applies to the natural logarithm of the distance: ln 400 is about 5.99 and stays below
// 6, while ln 410 is about 6.02 and goes past it.
TEST_F(SelectorTest, BeyondTheLogDepthLimitNoCandidateIsChosen)
{
    // e^6 is about 403.4 units.
    struct Row {
        float distance;
        bool chosen;
    } rows[] = {{400.0f, true}, {410.0f, false}};
    for (const Row& row : rows) {
        // Drops the ship of the row before, which would otherwise be offered as a candidate on the
        // same screen point.
        m_drawn.clear();
        Ship* ship = ShipAt(0, 0.5f, 0.5f, 300.0f);
        // The target was computed at 300 units, so the circle on screen is the same in both rows
        // and only the distance used for the score differs.
        ship->setDistanceToCamera(row.distance);
        selector.findMouseOverCandidates(m_drawn, 0.5f, 0.5f);
        selector.chooseBestMouseOver(Selector::PriorityModifiers(), Selector::MixModifiers());
        EXPECT_EQ(selector.getMouseOver().has(ship), row.chosen) << row.distance;
        ship->setInRenderList(false);
    }
}

// The mask says whose ships a drag takes: 0x2 the player's own, 0x4 those of an enemy. The
// subsystem lies inside the box like the ships, so leaving it out is a matter of rank and not of
// position.
TEST_F(SelectorTest, ABandBoxTakesShipsOverSubsystemsAndOnlyScoresNearTheBest)
{
    Ship* ships[3] = {ShipAt(0, 0.3f, 0.3f, 300.0f), ShipAt(0, 0.4f, 0.4f, 300.0f), ShipAt(0, 0.6f, 0.6f, 300.0f)};
    // A subsystem is judged by the ship it is mounted on.
    HardPointStatic point;
    HardPointManager manager;
    // Binding the manager to the first ship is what makes that ship the owner of the mount, and so
    // the one the subsystem is judged by.
    manager.bind(ships[0]);
    HardPoint mount;
    mount.setManager(&manager);
    mount.setStatic(&point);
    SubSystem* sub = SimKit::file(new SubSystem("SEL_SUB", true, universe->getPlayer(0)), At(0.5f, 0.5f, 300.0f));
    sub->setHardPoint(&mount);
    Place(sub, At(0.5f, 0.5f, 300.0f));
    // Given as corner and size, so it spans 0.2 to 0.8 on both axes and holds the ships at 0.3,
    // 0.4 and 0.6.
    const PrimRectangle box{0.2f, 0.2f, 0.6f, 0.6f};
    const Selector::MixModifiers mix;
    selector.rectDrag(m_drawn, box, 0x2, Selector::PriorityModifiers(), mix);
    EXPECT_EQ(selector.getSelecting().size(), 3u);
    for (Ship* ship : ships)
        EXPECT_TRUE(selector.getSelecting().has(ship));
    EXPECT_FALSE(selector.getSelecting().has(sub)) << "subsystems give way to ships";
    selector.clearSelecting();

    // Without ships the subsystem is taken.
    Selection onlySub(1u << SF_Unwatched);
    onlySub.push_back(sub);
    selector.rectDrag(onlySub, box, 0x2, Selector::PriorityModifiers(), mix);
    EXPECT_TRUE(selector.getSelecting().has(sub));
    selector.clearSelecting();

    // A box that covers too little of a ship's square leaves it out; an enemy needs mask 0x4.
    selector.rectDrag(m_drawn, PrimRectangle{0.59f, 0.59f, 0.02f, 0.02f}, 0x2, Selector::PriorityModifiers(), mix);
    EXPECT_FALSE(selector.getSelecting().has(ships[2]));
    // Placing the ship also adds it to the drawn list, so the next two drags both see it and
    // differ only in their mask.
    Ship* enemy = ShipAt(2, 0.5f, 0.3f, 300.0f);
    selector.rectDrag(m_drawn, box, 0x2, Selector::PriorityModifiers(), mix);
    EXPECT_FALSE(selector.getSelecting().has(enemy));
    selector.rectDrag(m_drawn, box, 0x4, Selector::PriorityModifiers(), mix);
    EXPECT_TRUE(selector.getSelecting().has(enemy));
    selector.clearSelecting();
    // The mount, its manager and its record are locals, while the subsystem is filed in the world
    // and outlives them. Without this it would keep a pointer to a mount that no longer exists.
    sub->setHardPointAfterRestore(nullptr);  // the mount goes with this scope
}

// An object is kept when its score reaches a set share of the best one. With the share at 0.9 and
// a best score of 100 the line is at 90, so 95 stays and 85 goes.
TEST_F(SelectorTest, WithPriorityMinANearlyAsGoodObjectIsNotTaken)
{
    // Each ship needs a type of its own, because the selection priority belongs to the record and
    // not to the ship.
    SimKit::plainRecord(EntType::Ship, "SEL_100")->selectionPriority = 100.0f;
    SimKit::plainRecord(EntType::Ship, "SEL_85")->selectionPriority = 85.0f;
    SimKit::plainRecord(EntType::Ship, "SEL_95")->selectionPriority = 95.0f;
    Ship* best = ShipAt(0, 0.4f, 0.5f, 300.0f, "SEL_100");
    Ship* weak = ShipAt(0, 0.5f, 0.5f, 300.0f, "SEL_85");
    Ship* close = ShipAt(0, 0.6f, 0.5f, 300.0f, "SEL_95");
    Selector::MixModifiers mix;
    // The ships share a depth but not a distance: the one in the middle is 300 units away and the
    // outer two about 302, which would otherwise shift the scores a little.
    mix.depthModifier = 0.0f;  // the scores are the priorities alone
    selector.rectDrag(m_drawn, PrimRectangle{0.2f, 0.2f, 0.6f, 0.6f}, 0x2, Selector::PriorityModifiers(), mix);
    EXPECT_TRUE(selector.getSelecting().has(best));
    EXPECT_TRUE(selector.getSelecting().has(close)) << "95 is at least 0.9 of 100";
    EXPECT_FALSE(selector.getSelecting().has(weak)) << "85 is not";
}

// The lists are flat runs of index and value. The types read as 0 to 2.5, 15 to 9 (dropped) and 9
// to 0.5; the owners as 2 to 4 and -1 to 7 (dropped); the abilities as 32 to 1.5, 33 to 8
// (dropped) and a last 3 with no value.
TEST_F(SelectorTest, PriorityRulesReadPairsAndIgnoreIndicesOutOfRange)
{
    LuaConfig config("SelectorTest");
    ASSERT_TRUE(config.RunString("Rule = { byType = { 0, 2.5, 15, 9, 9, 0.5 }, byOwner = { 2, 4, -1, 7 }, "
                                 "byAbility = { 32, 1.5, 33, 8, 3 } } "
                                 "Mix = { depthLogMax = 7, priorityMin = 0.5 }",
                                 false));
    Selector::PriorityModifiers rule;
    config.PushTable("Rule");
    rule.Parse(config, "data:UI\\SelectionPriorities.lua");
    // Both tables are globals side by side, so the first is popped before the second is pushed.
    config.PopTable();
    EXPECT_EQ(rule.byType[0], 2.5f);
    EXPECT_EQ(rule.byType[9], 0.5f);
    EXPECT_EQ(rule.byOwner[2], 4.0f);
    EXPECT_EQ(rule.byAbility[32], 1.5f);
    // Scans the whole array, as a bad index might land in some other slot. The dropped values 9, 7
    // and 8 are given to no valid index, so finding one would show a stray write.
    for (float v : rule.byType)
        EXPECT_NE(v, 9.0f) << "index 15 is out of range";
    for (float v : rule.byOwner)
        EXPECT_NE(v, 7.0f);
    for (float v : rule.byAbility)
        EXPECT_NE(v, 8.0f);
    EXPECT_EQ(rule.byAbility[3], 1.0f) << "a pair cut short is not written";

    Selector::MixModifiers mix;
    config.PushTable("Mix");
    mix.Parse(config);
    config.PopTable();
    EXPECT_EQ(mix.depthLogMax, 7.0f);
    EXPECT_EQ(mix.priorityMin, 0.5f);
    EXPECT_EQ(mix.dist2DModifier, 1.0f) << "keys not given keep their defaults";
    EXPECT_EQ(mix.depthModifier, 1.0f);
}

// Builds two overlapping icons for one group and picks between them. The cursor at 0.315 is inside
// both circles, 0.015 from the first centre and 0.005 from the second, and the second also has the
// higher priority, 90 against 75.
TEST_F(SelectorTest, GroupTargetsAreLinkedToTheirMembersAndPickedByTheirCircle)
{
    Ship* a = ShipAt(0, 0.5f, 0.5f, 300.0f);
    Ship* b = ShipAt(0, 0.52f, 0.5f, 300.0f);
    Selection group(1u << SF_Unwatched);
    group.push_back(a);
    group.push_back(b);
    selector.addMetaSelTarg(&group, vector2(0.3f, 0.3f), 0.05f, 300.0f, 24, 75);
    selector.addMetaSelTarg(&group, vector2(0.32f, 0.3f), 0.05f, 300.0f, 24, 90);
    ASSERT_EQ(selector.getNumMetaSelTarg(), 2u);
    EXPECT_EQ(selector.findMouseOverMeta(0.315f, 0.3f), selector.getMetaSelTarg(1)) << "nearer and not lower";
    EXPECT_EQ(selector.findMouseOverMeta(0.9f, 0.9f), nullptr);
    // Picking at the icon brings the group's members as candidates after the direct ones.
    selector.findMouseOverCandidates(m_drawn, 0.3f, 0.3f);
    EXPECT_TRUE(selector.getCandidates().has(a));
    // The link from ship to icon is set by hand, so that clearing the icons has something to undo.
    a->setMetaSelTarg(0, selector.getMetaSelTarg(0));
    selector.clearMetaSelTargs();
    EXPECT_EQ(a->getMetaSelTarg(0), nullptr) << "destroying a group target clears its members' links";
    EXPECT_EQ(selector.getNumMetaSelTarg(), 0u);
}

// A ship its group's icon stands for is picked through the icon, by the mouse and the band box
// alike; a ship that outranks the icon stays pickable on its own.
TEST_F(SelectorTest, AShipUnderAGroupIconOfItsPriorityOrMoreIsPickedThroughTheIcon)
{
    // The last field says whether the ship can be picked on its own. An icon of equal priority
    // already takes over, so the ship has to be strictly higher: 75 against 75 goes through the
    // icon, 100 against 75 does not.
    struct Row {
        const char* what;
        const char* type;
        float shipPriority;
        uint32_t iconPriority;
        bool direct;
    } rows[] = {
        {"an icon above the ship", "SEL_RANK_50", 50.0f, 75, false},
        {"an icon of the same priority", "SEL_RANK_75", 75.0f, 75, false},
        {"a ship above the icon", "SEL_RANK_100", 100.0f, 75, true},
    };
    // Each row uses its own type name, so the priority written for one row can't change the ships
    // of another.
    for (const Row& row : rows) {
        m_drawn.clear();
        SimKit::plainRecord(EntType::Ship, row.type)->selectionPriority = row.shipPriority;
        Ship* ship = ShipAt(0, 0.5f, 0.5f, 300.0f, row.type);
        Ship* mate = ShipAt(0, 0.52f, 0.5f, 300.0f, row.type);
        Selection group(1u << SF_Unwatched);
        group.push_back(ship);
        group.push_back(mate);
        // The icon lies away from the ship: the cursor on the ship is not on the icon.
        selector.addMetaSelTarg(&group, vector2(0.2f, 0.2f), 0.02f, 300.0f, 24, row.iconPriority);
        ship->setMetaSelTarg(0, selector.getMetaSelTarg(0));
        mate->setMetaSelTarg(0, selector.getMetaSelTarg(0));
        selector.findMouseOverCandidates(m_drawn, 0.5f, 0.5f);
        EXPECT_EQ(selector.getCandidates().has(ship), row.direct) << row.what;
        // The box spans 0.4 to 0.6: it holds both ships but not the icon at 0.2, so a ship the
        // icon stands for is left out here.
        selector.rectDrag(m_drawn, PrimRectangle{0.4f, 0.4f, 0.2f, 0.2f}, 0x2, Selector::PriorityModifiers(),
                          Selector::MixModifiers());
        EXPECT_EQ(selector.getSelecting().has(ship), row.direct) << row.what << ": the band box";
        selector.clearSelecting();
        // On the icon the group's ships come whatever their rank, after the direct ones.
        selector.findMouseOverCandidates(m_drawn, 0.2f, 0.2f);
        EXPECT_TRUE(selector.getCandidates().has(ship) && selector.getCandidates().has(mate)) << row.what;
        // The icons were given a pointer to this row's local group, so they go before it does, and
        // before the next row adds its own as number 0.
        selector.clearMetaSelTargs();
        // The ships stay in the world after their row, so they are taken out of the render list
        // here.
        ship->setInRenderList(false);
        mate->setInRenderList(false);
    }
}

// The rectangle holds left, low, right and high edges in that order. The ship at (0.3, 0.4) should
// set the first two and the one at (0.7, 0.6) the last two, each moved outwards by the ship's own
// circle.
TEST_F(SelectorTest, ASquadronsScreenRectangleJoinsItsShipsSquaresOnScreenOnly)
{
    ASSERT_TRUE(OrderFeedbackManager::Initialize());
    gG3WS.viewportAspect = 2.0f;
    // The reciprocal is stored beside the aspect and must be changed with it. Both are global and
    // are set back to 1 at the end.
    gG3WS.viewportOOAspect = 0.5f;
    Ship* left = ShipAt(0, 0.3f, 0.4f);
    Ship* right = ShipAt(0, 0.7f, 0.6f);
    Ship* behind = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "SEL_SHIP");
    // Behind the camera: never on screen.
    Place(behind, Camera::m_primaryCam.eye - Camera::m_primaryCam.direction * 500.0f);
    Squadron* squadron = left->getSquadron();
    ASSERT_NE(squadron, nullptr);
    // Clearing leaves the rectangle inside out, with left greater than right, so the first ship on
    // screen sets every edge. That it is still inside out after the ship behind the camera shows
    // that nothing was added.
    squadron->clearRectangle();
    squadron->addShipToSelection(behind);
    EXPECT_GT(squadron->m_rectangle[0], squadron->m_rectangle[2]) << "off screen adds nothing";
    squadron->addShipToSelection(left);
    squadron->addShipToSelection(right);
    const SelTarg* a = left->getSelTarg(0);
    const SelTarg* b = right->getSelTarg(0);
    // With a radius of 0 the edge checks below would hold for bare centre points and prove nothing
    // about the squares.
    ASSERT_GT(a->m_screenRadius, 0.0f);
    // The square around each circle is half as wide as high on a 2:1 view.
    EXPECT_NEAR(a->m_screenCentre.x, 0.3f, 1e-3f);
    EXPECT_NEAR(b->m_screenCentre.y, 0.6f, 1e-3f);
    // Half the width is the radius times the reciprocal aspect, 0.5, while the height uses the
    // whole radius.
    EXPECT_NEAR(squadron->m_rectangle[0], a->m_screenCentre.x - a->m_screenRadius / 2.0f, 1e-5f);
    EXPECT_NEAR(squadron->m_rectangle[1], a->m_screenCentre.y - a->m_screenRadius, 1e-5f);
    EXPECT_NEAR(squadron->m_rectangle[2], b->m_screenCentre.x + b->m_screenRadius / 2.0f, 1e-5f);
    EXPECT_NEAR(squadron->m_rectangle[3], b->m_screenCentre.y + b->m_screenRadius, 1e-5f);
    ASSERT_TRUE(OrderFeedbackManager::Finalize());
    gG3WS.viewportAspect = gG3WS.viewportOOAspect = 1.0f;
}

}  // namespace
