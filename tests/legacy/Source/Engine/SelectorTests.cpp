// The legacy picker over the kit's world: which objects a band box may take, what it gathers and
// by which scores, the mouse-over candidates and the one chosen, and the group targets of the
// squadrons seen through a fixed camera. Screen targets are set by hand (centre, radius, depth) so
// each row states exactly the screen it is about.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SelectorHooks.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Engine/PickingCamera.h"

namespace legacy_selector {
namespace {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;

using legacy_picking::FixedCamera;

// Fixed answers for the selector's two static function pointers, so a test states by itself
// whether a screen blocks the pointer and whether waypoints can be picked.
bool Always() { return true; }
bool Never() { return false; }

// Fixture that adds the picker's settings to the shared world: the two static hooks are swapped
// for fixed answers, and the mix weights and type priorities get known values. Tests then place
// objects with Place and compare the selector's lists through Members.
class LegacySelector : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // SetUp replaces the program's own hooks, so they are kept here for TearDown to put back.
        // The last test also calls the saved pointer directly to question the program's own
        // answer.
        m_savedBlocked = Selector::s_pointerBlocked;
        m_savedWaypoints = Selector::s_waypointsVisible;
        Selector::s_pointerBlocked = Never;
        Selector::s_waypointsVisible = Always;
        m_mix.dist2DModifier = 1.0f;
        m_mix.depthModifier = 1.0f;
        // The limit applies to the natural log of the camera distance. Place's default of 100 has
        // a log of about 4.6 and passes. A distance of 5000 has about 8.5 and would not, which is
        // why the group target test raises the limit.
        m_mix.depthLogMax = 6.0f;
        m_mix.priorityMin = 0.9f;
        // Priority belongs to the type, not the ship. Giving all the kit's types the same 50
        // leaves a difference in score to whatever a case changes itself.
        for (const char* name : legacy_selection_kit::kTypes)
            ShipType(name)->selectionPriority = 50.0f;
    }
    void TearDown() override
    {
        // The hooks are static and outlive the fixture. Left in place, the fixed answers would be
        // what the next test saves as the program's own.
        Selector::s_pointerBlocked = m_savedBlocked;
        Selector::s_waypointsVisible = m_savedWaypoints;
        LegacySelectionWorld::TearDown();
    }

    // Puts the object's screen target at (x, y) with the radius, at the camera distance.
    static void Place(Ent* ent, float x, float y, float radius, float distance = 100.0f)
    {
        // A fatal assertion returns only from this helper, not from the test that called it. That
        // also requires the helper to return void.
        SelTarg* target = ent->getSelTarg();
        ASSERT_NE(target, nullptr);
        target->setScreenCentre(x, y);
        target->m_screenRadius = radius;
        target->m_depth = distance;
        // The distance is written both to the target's depth and to the object, so the two agree
        // whichever of them the picker reads.
        ent->setDistanceToCamera(distance);
    }
    // The priority is set on the static data rather than on the object, because an object whose
    // type has priority 0 is never chosen under the mouse.
    Ent* MakeWaypoint()
    {
        Ent* made = MakeHull(EntType::Waypoint, "Marker");
        made->getStatic()->selectionPriority = 50.0f;
        return made;
    }
    // Keeps the order given. Order matters to the callers: of two equal scores under the mouse the
    // earlier object wins, and gathered lists follow this order.
    static Selection Visible(std::initializer_list<Ent*> objects)
    {
        Selection visible;
        for (Ent* ent : objects)
            visible.push_back(ent);
        return visible;
    }
    // Copies into a vector so that a comparison checks order and duplicates as well as membership.
    static std::vector<Ent*> Members(const Selection& selection) { return {selection.begin(), selection.end()}; }

    bool (*m_savedBlocked)() = nullptr;
    bool (*m_savedWaypoints)() = nullptr;
    Selector::PriorityModifiers m_priorities;
    Selector::MixModifiers m_mix;
};

// Asks isBandBoxable about one object at a time, so no screen position is needed. The mask says
// which kinds of object the box may take, and an object passes when a bit that fits its kind is
// set and nothing else rules it out.
TEST_F(LegacySelector, BandBoxEligibilityByKindAndFlagBit)
{
    auto unselectable = [](Ent* e) { e->setLocalFlag(Ent::LF_NotSelectable, true); };
    struct Case {
        const char* what;
        // A factory rather than a ready object, so each object is made only when its row runs and
        // may be altered before it is returned.
        std::function<Ent*()> make;
        uint32_t mask;
        bool expected;
    };
    // Some masks combine bits: 0x104 is both attack bits, 0x50 is the resource bit 0x40 with the
    // focus bit 0x10, and 0x3fe is bits 1 to 9. The two waypoint rows with the flag set belong
    // together: the waypoint bit 0x20 ignores the flag, while the own-objects bit 0x2 respects it.
    const Case cases[] = {
        {"an own ship, own-objects bit", [this] { return MakeShip("Lancer", kOwn); }, 0x2, true},
        {"an own ship, no bit", [this] { return MakeShip("Lancer", kOwn); }, 0x0, false},
        {"an enemy ship, own-objects bit", [this] { return MakeShip("Lancer", kEnemy); }, 0x2, false},
        {"an enemy ship, attack bit", [this] { return MakeShip("Lancer", kEnemy); }, 0x4, true},
        {"an enemy ship, the other attack bit", [this] { return MakeShip("Lancer", kEnemy); }, 0x100, true},
        {"an enemy of a never-attacked family, attack bits", [this] { return MakeShip("Never", kEnemy); }, 0x104,
         false},
        {"an unselectable own ship, every bit", [this, unselectable] {
             Ship* s = MakeShip("Lancer", kOwn);
             unselectable(s);
             return s;
         },
         0x3fe, false},
        {"an unselectable waypoint, waypoint bit", [this, unselectable] {
             Ent* w = MakeWaypoint();
             unselectable(w);
             return w;
         },
         0x20, true},
        {"an unselectable waypoint, own-objects bit", [this, unselectable] {
             Ent* w = MakeWaypoint();
             unselectable(w);
             return w;
         },
         0x2, false},
        {"a waypoint, own-objects bit", [this] { return MakeWaypoint(); }, 0x2, true},
        {"a rock with value, resource bit", [] { return MakeRock(100); }, 0x40, true},
        {"a rock of value 0, resource bit", [] { return MakeRock(0); }, 0x40, false},
        {"a rock of value 0, focus bit", [] { return MakeRock(0); }, 0x50, true},
        {"a dust cloud, force-attack bit", [this] { return MakeHull(EntType::DustCloud, "Dust"); }, 0x8, true},
        {"a dust cloud, attack bit", [this] { return MakeHull(EntType::DustCloud, "Dust"); }, 0x4, false},
        {"a nebula, focus bit", [this] { return MakeHull(EntType::Nebula, "Haze"); }, 0x10, false},
        {"an own ship, strike-group bit only", [this] { return MakeShip("Lancer", kOwn); }, 0x400, false},
    };
    Selector selector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ent* ent = c.make();
        ASSERT_NE(ent, nullptr);
        EXPECT_EQ(selector.isBandBoxable(ent, c.mask), c.expected);
    }
    // A null object is refused even with all the bits set, so callers need not test for it first.
    EXPECT_FALSE(selector.isBandBoxable(nullptr, 0xffffffffu));
}

// Ships take precedence in a band box. As soon as one ship is caught, the waypoints in the box are
// dropped and the ship's whole squadron comes along, even members outside the box. Without a ship,
// the other objects are kept in the order they were visible.
TEST_F(LegacySelector, BandBoxGathersShipsWithTheirSquadronsOrElseTheRest)
{
    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->m_Ships.count(), 2u);
    Ent* lead = pair->m_Ships[0];
    Ent* mate = pair->m_Ships[1];
    Ent* first = MakeWaypoint();
    Ent* second = MakeWaypoint();
    // The lead and both waypoints sit in the left half; the mate far right.
    Place(lead, 0.1f, 0.5f, 0.05f);
    Place(mate, 0.9f, 0.5f, 0.05f);
    Place(first, 0.2f, 0.5f, 0.05f);
    Place(second, 0.3f, 0.5f, 0.05f);
    // The rectangle is left, top, width and height. This one spans 0 to 0.5 across, so the lead's
    // circle from 0.05 to 0.15 is inside and the mate at 0.9 is not.
    const PrimRectangle left{0.0f, 0.0f, 0.5f, 1.0f};
    const struct {
        const char* what;
        std::vector<Ent*> visible;
        std::vector<Ent*> gathered;
    } cases[] = {
        {"a ship with waypoints: the ship and its squadron", {first, lead, second, mate}, {lead, mate}},
        {"waypoints alone: those, in order", {second, first, mate}, {second, first}},
    };
    // In the first row the waypoint stands before the lead in the visible list and is still left
    // out. In the second the mate is visible but outside the box, so no ship is caught and the
    // waypoints stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Selector selector;
        Selection visible;
        for (Ent* ent : c.visible)
            visible.push_back(ent);
        // 0x22 is the own-objects bit 0x2 with the waypoint bit 0x20, so both kinds are eligible
        // and only the precedence of ships separates them.
        selector.rectDrag(visible, left, 0x22, m_priorities, m_mix);
        EXPECT_EQ(Members(selector.getSelecting()), c.gathered);
        for (Ent* ent : c.gathered)
            EXPECT_TRUE(ent->isSelecting());
        // The marks sit on the objects, which outlive this row's selector. They must be cleared
        // before the next row checks them.
        selector.clearSelecting();
        EXPECT_FALSE(lead->isSelecting());
    }
}

// An object passes three gates: enough of its square lies in the box, the log of its distance is
// within the limit, and its score reaches priorityMin times the best score. Coverage is only a
// gate and does not scale the score: the row covered 0.3 is still taken at a share of 0.9.
TEST_F(LegacySelector, BandBoxScoresCoverageDepthAndTheShareOfTheBest)
{
    // Two enemy ships of priorities 50 and `otherPriority`; the box covers `covered` of the
    // second's square; the second lies at `distance`.
    struct Case {
        const char* what;
        float covered;
        float otherPriority;
        float distance;
        float priorityMin;
        float depthModifier;
        bool second;
    };
    // For the share of the best, 25 against 50 is exactly 0.5 and is taken, while 24 against 50 is
    // 0.48 and is left. exp(6.5) is past the limit of 6, so the ship is dropped although a share
    // of 0.1 would admit it. exp(5.5) is within the limit, so there only the depth weight of 10
    // brings the score below 0.99 of the best.
    const Case cases[] = {
        {"half covered, equal scores", 0.5f, 50.0f, 100.0f, 0.9f, 0.0f, true},
        {"covered 0.25: not enough", 0.25f, 50.0f, 100.0f, 0.9f, 0.0f, false},
        {"covered 0.3", 0.3f, 50.0f, 100.0f, 0.9f, 0.0f, true},
        {"score equal to the share of the best: taken", 1.0f, 25.0f, 100.0f, 0.5f, 0.0f, true},
        {"score below the share of the best: left", 1.0f, 24.0f, 100.0f, 0.5f, 0.0f, false},
        {"the log of the distance above the limit", 1.0f, 50.0f, std::exp(6.5f), 0.1f, 0.0f, false},
        {"deeper: the depth term lowers the score", 1.0f, 50.0f, std::exp(5.5f), 0.99f, 10.0f, false},
        {"the same depth, far apart on the screen: no distance term", 1.0f, 50.0f, 100.0f, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two ships need different types because the priority is stored per type: changing the
        // Fighter's leaves the Lancer's 50 alone.
        Ship* best = MakeShip("Lancer", kEnemy);
        Ship* other = MakeShip("Fighter", kEnemy);
        ASSERT_NE(best, nullptr);
        ASSERT_NE(other, nullptr);
        ShipType("Fighter")->selectionPriority = c.otherPriority;
        // This square runs from 0.05 to 0.15 and is fully inside each row's box, so the first ship
        // is always there to set the best score.
        Place(best, 0.1f, 0.5f, 0.05f);
        // The other's square runs from 0.5 to 1 across; the box reaches `covered` of it.
        Place(other, 0.75f, 0.5f, 0.25f, c.distance);
        // With covered at 0.3 the box ends at 0.65, which takes 0.15 of the other square's width
        // of 0.5, or 0.3. The box is full height, so the share of the width is also the share of
        // the area.
        const PrimRectangle box{0.0f, 0.0f, 0.5f + 0.5f * c.covered, 1.0f};
        m_mix.priorityMin = c.priorityMin;
        m_mix.depthModifier = c.depthModifier;
        Selector selector;
        selector.rectDrag(Visible({best, other}), box, 0x4, m_priorities, m_mix);
        EXPECT_TRUE(selector.getSelecting().has(best));
        EXPECT_EQ(selector.getSelecting().has(other), c.second);
        selector.clearSelecting();
    }
}

// Picking under the mouse has two steps. Finding candidates tests the circle and the size bounds;
// choosing then weighs priority, distance from the centre and depth, and keeps one. An object can
// therefore be a candidate and still never be chosen.
TEST_F(LegacySelector, MouseOverCandidatesAndTheChoice)
{
    struct Case {
        const char* what;
        // Each object: screen x, radius, camera distance, its type's priority.
        struct Object {
            float x, radius, distance, priority;
        } objects[2];
        // Bounds on 4r squared, the area of the square around the circle. Both bounds are
        // inclusive, and a largest size of 0 sets no limit: with 0.3 and 0 the ship of size 1 is
        // still a candidate.
        float sizeMin, sizeMax;
        // Indexes into objects, in the order the candidates are expected.
        std::vector<int32_t> candidates;
        int32_t chosen;  // -1 none
    };
    // In the row where the camera outweighs the centre, the logs of the distances differ by 0.1
    // and the centre offsets by 0.05, with both weights at 1, so the ship nearer the camera wins.
    // The rows past the depth limit still list the ship as a candidate, which shows that the limit
    // acts in the choice and not in the search.
    const Case cases[] = {
        {"both under the mouse, equal scores: the earlier", {{0.5f, 0.1f, 100.0f, 50.0f}, {0.5f, 0.1f, 100.0f, 50.0f}},
         0.0f, 0.0f, {0, 1}, 0},
        {"the nearer centre wins", {{0.55f, 0.1f, 100.0f, 50.0f}, {0.5f, 0.1f, 100.0f, 50.0f}}, 0.0f, 0.0f, {0, 1}, 1},
        {"the nearer camera outweighs the centre",
         {{0.55f, 0.1f, std::exp(3.0f), 50.0f}, {0.5f, 0.1f, std::exp(3.1f), 50.0f}}, 0.0f, 0.0f, {0, 1}, 0},
        {"the log of the distance above the limit is never chosen",
         {{0.5f, 0.1f, std::exp(6.01f), 50.0f}, {0.58f, 0.1f, 100.0f, 50.0f}}, 0.0f, 0.0f, {0, 1}, 1},
        {"only one, too deep: nothing", {{0.5f, 0.1f, std::exp(7.0f), 50.0f}, {0.9f, 0.05f, 100.0f, 50.0f}}, 0.0f,
         0.0f, {0}, -1},
        {"no priority: nothing", {{0.5f, 0.1f, 100.0f, 0.0f}, {0.9f, 0.05f, 100.0f, 0.0f}}, 0.0f, 0.0f, {0}, -1},
        // 4r squared: 0.25 and 1.
        {"4r squared below the least size", {{0.5f, 0.25f, 100.0f, 50.0f}, {0.5f, 0.5f, 100.0f, 50.0f}}, 0.3f, 0.0f,
         {1}, 1},
        {"4r squared above the largest size", {{0.5f, 0.25f, 100.0f, 50.0f}, {0.5f, 0.5f, 100.0f, 50.0f}}, 0.0f,
         0.5f, {0}, 0},
        {"4r squared at both bounds", {{0.5f, 0.25f, 100.0f, 50.0f}, {0.5f, 0.5f, 100.0f, 50.0f}}, 0.25f, 0.25f,
         {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* ships[2] = {MakeShip("Lancer", kEnemy), MakeShip("Fighter", kEnemy)};
        const char* types[2] = {"Lancer", "Fighter"};
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_NE(ships[i], nullptr);
            ShipStatic* type = ShipType(types[i]);
            // These values stay on the type after the row ends, so each row sets all three again
            // for both types.
            type->selectionPriority = c.objects[i].priority;
            type->selectionSizeMin = c.sizeMin;
            type->selectionSizeMax = c.sizeMax;
            Place(ships[i], c.objects[i].x, 0.5f, c.objects[i].radius, c.objects[i].distance);
        }
        Selector selector;
        // The candidates are also kept in the selector, and the choice below works from them. That
        // is why chooseBestMouseOver takes neither a list nor a cursor position.
        const Selection& candidates = selector.findMouseOverCandidates(Visible({ships[0], ships[1]}), 0.5f, 0.5f);
        std::vector<Ent*> expected;
        for (int32_t i : c.candidates)
            expected.push_back(ships[i]);
        EXPECT_EQ(Members(candidates), expected);
        selector.chooseBestMouseOver(m_priorities, m_mix);
        if (c.chosen < 0) {
            EXPECT_TRUE(selector.getMouseOver().empty());
        } else {
            EXPECT_EQ(Members(selector.getMouseOver()), std::vector<Ent*>{ships[c.chosen]});
            EXPECT_TRUE(ships[c.chosen]->isMouseOver());
        }
        // Clearing the list must also take the mark off the ship, as the loop below checks.
        selector.clearMouseOver();
        for (Ship* ship : ships)
            EXPECT_FALSE(ship->isMouseOver());
    }
}

// Covers what is never offered under the mouse (zombies, nebulas, objects out of view, waypoints
// while they are hidden) and what a blocking screen does to the list.
TEST_F(LegacySelector, MouseOverSkipsWhatCannotBePickedAndStaysEmptyUnderAScreen)
{
    Ship* ship = MakeShip("Lancer", kEnemy);
    Ship* zombie = MakeShip("Fighter", kEnemy);
    Ent* waypoint = MakeWaypoint();
    Ent* nebula = MakeHull(EntType::Nebula, "Haze");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(zombie, nullptr);
    // The casts give the braced list a single element type, which the compiler could not deduce
    // from a mix of Ship and Ent pointers.
    for (Ent* ent : {static_cast<Ent*>(ship), static_cast<Ent*>(zombie), waypoint, nebula})
        Place(ent, 0.5f, 0.5f, 0.1f);
    zombie->makeZombie();
    ASSERT_TRUE(zombie->isZombie());
    // The objects that must be skipped stand first, so the expected lists also show that the
    // remaining ones keep their order.
    const Selection visible = Visible({zombie, nebula, waypoint, ship});
    Selector selector;
    EXPECT_EQ(Members(selector.findMouseOverCandidates(visible, 0.5f, 0.5f)), (std::vector<Ent*>{waypoint, ship}));
    selector.rectDrag(visible, PrimRectangle{0.0f, 0.0f, 1.0f, 1.0f}, 0x4, m_priorities, m_mix);
    EXPECT_EQ(Members(selector.getSelecting()), std::vector<Ent*>{ship}) << "no zombie, no waypoint";
    selector.clearSelecting();
    // The hook is asked on each search, so the change takes effect with the next call on the same
    // selector.
    Selector::s_waypointsVisible = Never;
    EXPECT_EQ(Members(selector.findMouseOverCandidates(visible, 0.5f, 0.5f)), std::vector<Ent*>{ship});
    ship->setLocalFlag(Ent::LF_OutOfView, true);
    EXPECT_TRUE(selector.findMouseOverCandidates(visible, 0.5f, 0.5f).empty());
    ship->setLocalFlag(Ent::LF_OutOfView, false);
    // The circle spans 0.4 to 0.6 across, so a cursor at 0.9 misses it.
    EXPECT_TRUE(selector.findMouseOverCandidates(visible, 0.9f, 0.5f).empty()) << "off the circle";

    // The search just above left no candidates, so they are gathered again before the choice is
    // tried.
    selector.findMouseOverCandidates(visible, 0.5f, 0.5f);
    // A blocked pointer empties the mouse-over list but leaves the candidates alone: once it is
    // unblocked, the choice below finds the ship without a new search.
    Selector::s_pointerBlocked = Always;
    selector.chooseBestMouseOver(m_priorities, m_mix);
    EXPECT_TRUE(selector.getMouseOver().empty());
    EXPECT_FALSE(ship->isMouseOver());
    Selector::s_pointerBlocked = Never;
    selector.chooseBestMouseOver(m_priorities, m_mix);
    EXPECT_EQ(Members(selector.getMouseOver()), std::vector<Ent*>{ship});
    // Moving a list in replaces the ship that was there. Waypoints are still switched off for
    // searching at this point, yet the waypoint is accepted, so this path does not ask that hook.
    selector.moveToMouseOver(Visible({waypoint}), nullptr);
    EXPECT_EQ(Members(selector.getMouseOver()), std::vector<Ent*>{waypoint});
    EXPECT_TRUE(waypoint->isMouseOver());
    // While the pointer is blocked, moving a list in does more than refuse it: the waypoint
    // already under the mouse is dropped too.
    Selector::s_pointerBlocked = Always;
    selector.moveToMouseOver(Visible({waypoint}), nullptr);
    EXPECT_TRUE(selector.getMouseOver().empty());
}

// A squadron gets a single group target when it has more than one ship, at least one of them is
// drawn, and it looks smaller than its type's merge size. The test then uses the target as the
// player would, by pointing at it and by drawing a box around it.
TEST_F(LegacySelector, GroupTargetsStandForDrawnSquadronsWhileTheyAreSmall)
{
    FixedCamera camera;
    struct Case {
        const char* what;
        uint32_t ships;
        bool drawn;
        float mergeSize;
        bool target;
    };
    const Case cases[] = {
        {"a drawn pair, small on the screen", 2, true, 0.5f, true},
        {"a one-ship squadron", 1, true, 0.5f, false},
        {"a pair outside the render list", 2, false, 0.5f, false},
        {"a pair larger than the merge size", 2, true, 0.001f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipType("Pilot")->TOGroupMergeSize = c.mergeSize;
        Squadron* squadron = MakeSquadron("Pilot", kOwn, c.ships);
        ASSERT_NE(squadron, nullptr);
        ASSERT_EQ(squadron->m_Ships.count(), c.ships);
        for (uint32_t i = 0; i < c.ships; ++i) {
            Ent* ship = squadron->m_Ships[i];
            ship->setPosition(vector3(40.0f * static_cast<float>(i), 0.0f, -5000.0f));
            ship->UpdateBoundingVolumes();
            // Only the last ship is drawn, so the positive row proves that one drawn member is
            // enough and that it need not be the first.
            ship->setInRenderList(c.drawn && i == c.ships - 1);
            // The radii differ, 0.02 for the first ship and 0.03 for the second, so the check
            // below can tell whose radius the target took.
            Place(ship, 0.5f, 0.5f, 0.02f + 0.01f * static_cast<float>(i), 5000.0f);
        }
        Selector selector;
        // The list of drawn objects passed here is empty. The squadrons are found without it, and
        // the ships' own targets stay where Place put them.
        selector.updateSelTargs(&camera, Selection(), nullptr, false);
        MetaSelTarg* group = nullptr;
        // Squadrons of earlier rows are still in the world and can get targets again once the
        // merge size is back up, so this row's target is found by its member and not by its index.
        for (uint32_t t = 0; t < selector.getNumMetaSelTarg(); ++t)
            if (selector.getMetaSelTarg(t)->getSelection().has(squadron->m_Ships[0]))
                group = selector.getMetaSelTarg(t);
        ASSERT_EQ(group != nullptr, c.target);
        // The link is checked from the ship's side too. Where no target is expected, group is null
        // and each ship must have no link.
        for (uint32_t i = 0; i < c.ships; ++i)
            EXPECT_EQ(squadron->m_Ships[i]->getMetaSelTarg(), group);
        if (group == nullptr)
            continue;
        EXPECT_EQ(group->m_kind, 24u);
        EXPECT_EQ(group->m_priority, 75.0f);
        EXPECT_EQ(group->m_screenRadius, 0.02f) << "the first member's own radius";
        EXPECT_NEAR(group->m_depth, 5000.0f, 1.0f);
        // The ships stand at x 0 and 40, so the middle of the group lies slightly right of the
        // screen's centre.
        EXPECT_GT(group->screenX(), 0.5f);
        EXPECT_NEAR(group->screenY(), 0.5f, 1e-4f);

        // Pointed at, the group's members are candidates only through the target, and the choice
        // brings the whole group.
        m_mix.depthLogMax = 10.0f;  // the members lie 5000 away
        const Selection visible(squadron->getShipSelection());
        const Selection& candidates = selector.findMouseOverCandidates(visible, group->screenX(), group->screenY());
        EXPECT_EQ(Members(candidates), Members(squadron->getShipSelection()));
        selector.chooseBestMouseOver(m_priorities, m_mix);
        EXPECT_EQ(Members(selector.getMouseOver()), Members(squadron->getShipSelection()));
        // Both ships are under the mouse, but they count as one squadron.
        EXPECT_EQ(selector.getSquadCount(Selector::SL_MouseOver), 1u);
        // A band box over the icon takes the whole squadron (the members' own circles give way
        // to it); a box beside the icon takes nothing.
        const struct {
            // Each box is 0.2 wide and high. The first is centred on the icon; the second starts
            // 0.1 to its right, well clear of the icon's radius of 0.02.
            const char* what;
            PrimRectangle box;
            std::vector<Ent*> gathered;
        } boxes[] = {
            {"around the icon",
             {group->screenX() - 0.1f, group->screenY() - 0.1f, 0.2f, 0.2f},
             Members(squadron->getShipSelection())},
            {"beside the icon", {group->screenX() + 0.1f, group->screenY() - 0.1f, 0.2f, 0.2f}, {}},
        };
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.what);
            selector.rectDrag(visible, b.box, 0x2, m_priorities, m_mix);
            EXPECT_EQ(Members(selector.getSelecting()), b.gathered);
            selector.clearSelecting();
        }
        // A new frame drops the old targets and their links.
        ShipType("Pilot")->TOGroupMergeSize = 0.0f;
        // With a merge size of 0 the squadron never merges, so this update makes no new target for
        // it and the ships' links must come back null.
        selector.updateSelTargs(&camera, Selection(), nullptr, false);
        EXPECT_EQ(squadron->m_Ships[0]->getMetaSelTarg(), nullptr);
        selector.clearMouseOver();
    }
}

// The list operations: a ship swept by a band box brings its whole squadron once, another object
// comes alone; a selection moved in with a first object has it lead, a null object changes
// nothing; removed members lose their marks; members the local player cannot see at all leave
// the selection; the mouse-over list led by a first object skips unselectable ships, copied whole
// it does not.
TEST_F(LegacySelector, ListOperationsKeepTheirOrderAndMarks)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Ship* lone = MakeShip("Lancer", kOwn);
    Ship* hidden = MakeShip("Lancer", kEnemy);
    Ent* rock = MakeRock(100);
    ASSERT_TRUE(wing != nullptr && lone != nullptr && hidden != nullptr && rock != nullptr);
    Ent* a = wing->m_Ships[0];
    Ent* b = wing->m_Ships[1];
    Selector selector;

    // The second ship is added first, yet the result is in squadron order, because adding a ship
    // brings its squadron. Adding the lead afterwards must not list either ship twice.
    selector.addToSelecting(b);
    selector.addToSelecting(a);
    selector.addToSelecting(rock);
    EXPECT_EQ(Members(selector.getSelecting()), (std::vector<Ent*>{a, b, rock}));
    EXPECT_TRUE(a->isSelecting() && b->isSelecting() && rock->isSelecting());

    // Puts a ship in the separate list of uncontrollable objects, to show that a new selection
    // empties that list as well and takes the ship's mark off.
    selector.addToSelectedUncontrollable(hidden);
    // The last ship is both in the list and named as the first object. It moves to the front and
    // appears only once.
    selector.moveToSelected(Visible({a, b, lone}), lone);
    EXPECT_EQ(Members(selector.getSelected()), (std::vector<Ent*>{lone, a, b})) << "the first leads";
    EXPECT_TRUE(selector.getSelectedUncontrollable().empty());
    EXPECT_FALSE(hidden->isSelected());
    // The cast picks the overload that takes a single object.
    selector.moveToSelected(static_cast<Ent*>(nullptr));
    EXPECT_EQ(Members(selector.getSelected()), (std::vector<Ent*>{lone, a, b})) << "nothing changes";
    Selection leaving = Visible({a, lone});
    selector.removeFromSelected(leaving);
    EXPECT_EQ(Members(selector.getSelected()), (std::vector<Ent*>{b}));
    EXPECT_FALSE(a->isSelected() || lone->isSelected());
    EXPECT_TRUE(b->isSelected());

    // The local player sees the lone ship, not the hidden one.
    selector.moveToSelected(Visible({lone, hidden, b}), nullptr);
    lone->getVisibility().visualSpot(kOwn);
    b->getVisibility().visualSpot(kOwn);
    hidden->getVisibility().clearVisibilityAndDetectionBy(kOwn);
    // Confirms the precondition: removal applies to members whose visibility to the local player
    // is 0, so the ship has to be at that level before the call.
    ASSERT_EQ(hidden->getVisibility().getVisibility(kOwn), 0);
    selector.removeNonVisibleEnt(Selector::SL_Selected);
    EXPECT_EQ(Members(selector.getSelected()), (std::vector<Ent*>{lone, b}));
    EXPECT_FALSE(hidden->isSelected());

    lone->setLocalFlag(Ent::LF_NotSelectable, true);
    // With b named as first the list is rebuilt around it: b leads, a follows, and the
    // unselectable ship is skipped. The call with null further down takes the list as it is,
    // unselectable ship included.
    selector.moveToMouseOver(Visible({a, lone, b}), b);
    EXPECT_EQ(Members(selector.getMouseOver()), (std::vector<Ent*>{b, a})) << "the first leads, the unselectable stays out";
    EXPECT_FALSE(lone->isMouseOver());
    selector.moveToMouseOver(Visible({a, lone}), nullptr);
    EXPECT_EQ(Members(selector.getMouseOver()), (std::vector<Ent*>{a, lone})) << "copied whole";
    EXPECT_TRUE(lone->isMouseOver());
    EXPECT_FALSE(b->isMouseOver());
    lone->setLocalFlag(Ent::LF_NotSelectable, false);
    selector.clearAll();
}

// The ships' hot-key group words reach the installed selector: a ship handed to another player
// leaves every group and the selection (its marks too); a replacement ship joins the groups 1 to
// 19 that hold its lead; uninstalled, the words do nothing.
TEST_F(LegacySelector, HandedOverShipsLeaveTheGroupsAndReplacementsJoinTheirLeadsGroups)
{
    Selector selector;
    // The hooks work on this local selector, so they are taken out again before it goes out of
    // scope.
    installSelectorHooks(&selector);
    Ship* handed = MakeShip("Lancer", kOwn);
    Ship* lead = MakeShip("Lancer", kOwn);
    Ship* added = MakeShip("Lancer", kOwn);
    ASSERT_TRUE(handed != nullptr && lead != nullptr && added != nullptr);
    // Groups 3 and 7 are in the range a replacement joins. Group 20 is just past it, so it must
    // lose the handed-over ship but not gain the replacement.
    for (const int32_t group : {3, 7, 20}) {
        selector.addToHotKeyGroup(group, handed);
        selector.addToHotKeyGroup(group, lead);
    }
    selector.addToSelected(handed);
    ASSERT_TRUE(handed->isInGroup(7));

    // Changing the owner is the only trigger here: the ship reaches the selector through the hook,
    // and the test removes nothing itself.
    handed->setPlayerOwner(universe->getPlayer(kEnemy));
    for (int32_t group = 1; group <= Selector::kHotKeyGroups; ++group) {
        EXPECT_FALSE(selector.getHotKeyGroup(group)->has(handed)) << group;
        EXPECT_FALSE(handed->isInGroup(group)) << group;
    }
    EXPECT_FALSE(selector.getSelected().has(handed));
    EXPECT_FALSE(handed->isSelected());
    EXPECT_TRUE(selector.getHotKeyGroup(7)->has(lead)) << "the others stay";

    // Calls the hook directly, with the lead first and the joining ship second, so no real
    // replacement has to be staged.
    SimHooks::interface().shipJoinsGroupsOf(lead, added);
    for (int32_t group = 1; group <= Selector::kHotKeyGroups; ++group)
        EXPECT_EQ(selector.getHotKeyGroup(group)->has(added), group == 3 || group == 7) << group;

    uninstallSelectorHooks();
    // Membership is recorded twice, in the selector's group and as a mark on the ship. With the
    // hooks out, the change of owner clears only the ship's mark and the group still lists it.
    selector.addToHotKeyGroup(5, lead);
    selector.addToSelected(lead);
    lead->setPlayerOwner(universe->getPlayer(kEnemy));
    EXPECT_TRUE(selector.getHotKeyGroup(5)->has(lead)) << "no selector listens";
    EXPECT_FALSE(lead->isInGroup(5)) << "the ship's own marks still go";
    // Group 5 still holds the lead, so an installed hook would have added the other ship to it.
    SimHooks::interface().shipJoinsGroupsOf(lead, handed);
    EXPECT_FALSE(selector.getHotKeyGroup(5)->has(handed));
}

}  // namespace
// The program's own answer: the world keeps the mouse until a screen takes a mouse event in this
// input pass (here a release that an element holding the mouse receives); no screen manager, no
// screen in the way.
TEST_F(LegacySelector, AScreenThatTookTheMouseThisPassKeepsItFromTheWorld)
{
    // The first check needs a state with no manager, so Existing is used: it reports one without
    // making it.
    ASSERT_EQ(UI::NewUIScreenManager::Existing(), nullptr);
    // Calls the saved pointer, since SetUp has put a fixed answer in the selector's own.
    EXPECT_FALSE(m_savedBlocked()) << "no screen manager";
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    EXPECT_FALSE(m_savedBlocked()) << "no screen took anything yet";
    UI::InterfaceElement held(nullptr, "held");
    // Gives the mouse to the element by hand, so that the release has a receiver. Handling the
    // release frees the lock again, before the local element goes out of scope.
    UI::NewUIScreenManager::ms_mouseInputLock = &held;
    UI::EventInfo release;
    screens->HandleEvent(UI::EV_MouseReleased, release);
    EXPECT_EQ(UI::NewUIScreenManager::ms_mouseInputLock, nullptr);
    // The lock is already free here, so the answer rests on an event having been taken in this
    // pass and not on an element still holding the mouse.
    EXPECT_TRUE(m_savedBlocked());
    // Destroying the manager takes the record of the pass with it, so the world has the mouse
    // again.
    UI::NewUIScreenManager::Destroy();
    EXPECT_FALSE(m_savedBlocked());
}

}  // namespace legacy_selector
