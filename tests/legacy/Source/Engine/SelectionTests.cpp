// The legacy selection: its filters and comparisons, which the camera's focus and history use (the
// order of what stays, equal contents in any order, the answers for an empty selection); the
// holder lists that take an object leaving the simulation off every watched selection; the
// removal orders; this edition's additions (every ship of some squadrons, the append without the
// duplicate test, the preferred member); and the display box of sleeping members.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The ids come out in iteration order, so comparing the result with a literal vector checks the
// order of the members as well as who they are.
std::vector<uint32_t> SelectionMemberIds(const Selection& list)
{
    std::vector<uint32_t> ids;
    for (Ent* ent : list)
        ids.push_back(ent->getID());
    return ids;
}

// The test is strict, so an object standing exactly at x = 0 does not pass.
bool SelectionTestOnPositiveX(const Ent* ent) { return ent->getPosition().x > 0.0f; }

// The points in these tests are locals of the test body, so they are destroyed before TearDown
// runs, while the universe and the id system are still up.
class LegacySelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
    }
    void TearDown() override
    {
        // Teardown mirrors SetUp: the universe goes first, while the ids its objects may use are
        // still initialised.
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

    // The single argument is the flags value, not a size or a count: the selection starts empty
    // with flags 2.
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
    // The x values are 1, -2 and 3, so b is dropped from the middle and a must still come before
    // c.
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

    // ab and ba get the same two points in opposite orders and through different insertion calls,
    // while ac matches ab in count only, so a comparison by count alone would be caught.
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

// What a selection's observer heard, in order: "+id" for an insertion, "-id" for a removal.
struct SelectionHeard : Selection::Observer {
    void Notify_Insertion(Ent* ent) override { heard.push_back("+" + std::to_string(ent->getID())); }
    void Notify_Removal(Ent* ent) override { heard.push_back("-" + std::to_string(ent->getID())); }
    std::vector<std::string> heard;
};

// A world with the kit's hull type, whose bounding sphere stands 10 above the object's position so
// that a display centre and a position can be told apart.
class LegacySelectionWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimKit::registerKitClasses();
        SimKit::kitMeshStatic(EntType::Salvage, "sel_hull", 800.0f, 20.0f)->boundingSphere.Center = vector3(0.0f, 10.0f, 0.0f);
    }
    SimKit::KitHull* hull(const vector3& at, bool sleeping = false)
    {
        return SimKit::file(new SimKit::KitHull(EntType::Salvage, "sel_hull", m_world.u().getPlayer(0)), at,
                            vector3::zero, vector3::zero, sleeping);
    }
    // Writes the ids in member order with single spaces between them, such as "4 6 9", and an
    // empty string for an empty selection. One string comparison then covers count, membership and
    // order.
    static std::string ids(const Selection& list)
    {
        std::string out;
        for (const Ent* ent : list)
            out += (out.empty() ? "" : " ") + std::to_string(ent->getID());
        return out;
    }

    // Each test gets a fresh fixture and so its own world. As a member it exists before SetUp
    // registers the classes, and it outlives the selections declared in a test body.
    SimKit::World m_world;
};

TEST_F(LegacySelectionWorld, AnObjectLeavingTheSimulationLeavesEveryWatchedSelectionHoldingIt)
{
    enum class Leave { Zombie, Deleted };
    // Both ways of leaving go through the same checks, with three new hulls each round in the same
    // world.
    for (Leave leave : {Leave::Zombie, Leave::Deleted}) {
        SCOPED_TRACE(leave == Leave::Zombie ? "made a zombie" : "deleted");
        SimKit::KitHull* a = hull(vector3(0.0f, 0.0f, 0.0f));
        SimKit::KitHull* b = hull(vector3(50.0f, 0.0f, 0.0f));
        SimKit::KitHull* c = hull(vector3(100.0f, 0.0f, 0.0f));
        Selection wing;
        for (Ent* ent : {static_cast<Ent*>(a), static_cast<Ent*>(b), static_cast<Ent*>(c)})
            wing.push_back(ent);
        Squadron* squadron = SimKit::fileSquadron(wing, 7);
        Selection plain;
        // The SF_ names are bit positions, so they are shifted to make a flags value.
        Selection ordered(1u << SF_Ordered);
        Selection working(1u << SF_Unwatched);
        for (Selection* list : {&plain, &ordered, &working}) {
            for (Ent* ent : wing)
                list->push_back(ent);
        }
        SelectionHeard told;
        // The observer is registered after the list is filled, so it hears none of the three
        // insertions and the one entry expected below can only be the removal of b.
        plain.Register_Observer(&told);
        // The unwatched working list adds nothing to the count, and neither does told, which
        // observes the selection and not the ship.
        EXPECT_EQ(b->observerCount(), 4u) << "the three watched selections and the squadron's ships";

        if (leave == Leave::Zombie) {
            // A zombie remains allocated and is deleted at the end of the round; in the other
            // branch b is gone from here on, so the shared checks below must not dereference it.
            b->makeZombie();
        } else {
            delete b;
        }
        // One expected string serves ordered and unordered lists alike: with b in the middle of
        // three, moving the last member into the gap and closing the gap both give a, c.
        const std::string left = std::to_string(a->getID()) + " " + std::to_string(c->getID());
        EXPECT_EQ(ids(wing), left);
        EXPECT_EQ(ids(plain), left);
        EXPECT_EQ(ids(ordered), left);
        EXPECT_EQ(ids(squadron->m_Ships), left) << "the squadron holds only live ships";
        EXPECT_EQ(told.heard.size(), 1u) << "the holder's observer hears the removal once";
        // Only the count is asked for here. After the delete, the list still holds the pointer to
        // b, and ids() would dereference it.
        EXPECT_EQ(working.count(), 3u) << "a working set is told nothing: its owner rebuilds it";
        EXPECT_EQ(a->observerCount(), 4u) << "the others stay held";
        // told is declared after plain and so is destroyed first; it has to be unregistered before
        // the round ends.
        plain.Remove_Observer(&told);
        // Emptied before the zombie is deleted, so that no list still holds b when it goes.
        working.clear();
        if (leave == Leave::Zombie)
            delete b;
    }
}

TEST_F(LegacySelectionWorld, ARemovalMovesTheLastIntoTheGapUnlessTheSelectionIsOrdered)
{
    std::vector<Ent*> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(hull(vector3(10.0f * static_cast<float>(i), 0.0f, 0.0f)));
    const auto id = [&four](int i) { return std::to_string(four[i]->getID()); };
    Selection plain;
    Selection ordered(1u << SF_Ordered);
    for (Ent* ent : four) {
        plain.push_back(ent);
        ordered.push_back(ent);
    }
    // From 0 1 2 3, the plain list puts member 3 into slot 1 and gives 0 3 2, while the ordered
    // list closes up to 0 2 3. It takes a gap at least two places before the end for the two
    // results to differ.
    plain.remove(four[1]);
    ordered.remove(four[1]);
    EXPECT_EQ(ids(plain), id(0) + " " + id(3) + " " + id(2));
    EXPECT_EQ(ids(ordered), id(0) + " " + id(2) + " " + id(3));
    // Index 3 was valid until the removal; with three members left it is the first one out of
    // range and must answer null.
    EXPECT_EQ(plain[3], nullptr) << "past the end";
    // Null is tried through both insertion calls, since skipping the duplicate search must not
    // also skip the null check.
    plain.push_back_no_find(nullptr);
    ordered.push_back(nullptr);
    EXPECT_EQ(plain.count(), 3u) << "a missing object is no member";
    EXPECT_EQ(ordered.count(), 3u);
}

// A preference by position: the candidate with the smaller x is better.
struct SelectionLeftmost : Selection::MinElementCompare {
    bool Compare(const Ent& candidate, const Ent& best) const override
    {
        return candidate.getPosition().x < best.getPosition().x;
    }
};
// With no candidate ever better, the answer shows which member the search starts from.
struct SelectionNoneBetter : Selection::MinElementCompare {
    bool Compare(const Ent&, const Ent&) const override { return false; }
};

TEST_F(LegacySelectionWorld, ThisEditionsAdditionsTakeEveryShipAppendWithoutTheTestAndPreferTheEarliestBest)
{
    std::vector<Ent*> e;
    // The tests below name hulls by their index here. Indices 1 and 2 share x = 1 on purpose, to
    // make a tie for the preference cases.
    for (float x : {3.0f, 1.0f, 1.0f, 2.0f, 5.0f, 6.0f})
        e.push_back(hull(vector3(x, 0.0f, 0.0f)));
    // Turns indices into the same text that ids() produces, so that expectations can be written as
    // index lists.
    const auto names = [&e](std::initializer_list<int> at) {
        std::string out;
        for (int i : at)
            out += (out.empty() ? "" : " ") + std::to_string(e[i]->getID());
        return out;
    };
    const auto of = [&e](std::initializer_list<int> at) {
        Selection made;
        for (int i : at)
            made.push_back(e[i]);
        return made;
    };

    // Every ship of every squadron, squadron by squadron and in each one's order, the old members
    // gone first (each told to the observers).
    Squadron* first = SimKit::fileSquadron(of({0, 1, 2}), 1);
    Squadron* second = SimKit::fileSquadron(of({3}), 2);
    Squadron* third = SimKit::fileSquadron(of({4, 5}), 3);
    SquadronList squadrons;
    // The list order, third, first, second, differs from the order of creation, so the expected 4
    // 5, 0 1 2, 3 shows that the conversion follows the list.
    squadrons.push_back(third);
    squadrons.push_back(first);
    squadrons.push_back(second);
    // Both starting members also belong to the squadrons. They are still removed and inserted
    // again, which is why eight notices are expected and not fewer.
    Selection converted = of({5, 3});
    SelectionHeard told;
    converted.Register_Observer(&told);
    converted.convert(squadrons);
    EXPECT_EQ(ids(converted), names({4, 5, 0, 1, 2, 3})) << "every ship, not the lead ships";
    EXPECT_EQ(told.heard.size(), 2u + 6u) << "two removals, then six insertions";
    converted.Remove_Observer(&told);
    // Converting from an empty list still drops the six old members.
    converted.convert(SquadronList());
    EXPECT_TRUE(converted.empty());

    struct Append {
        const char* name;
        std::initializer_list<int> to;
        std::initializer_list<int> other;
        // When set, the selection is appended to itself and the row's other list is ignored.
        bool self;
        std::initializer_list<int> expected;
    };
    const Append appends[] = {
        {"members of both stay twice", {0, 1}, {1, 2}, false, {0, 1, 1, 2}},
        {"to an empty one", {}, {3, 4}, false, {3, 4}},
        {"an empty one", {2}, {}, false, {2}},
        {"itself: doubled once", {0, 1}, {}, true, {0, 1, 0, 1}},
    };
    for (const Append& c : appends) {
        Selection to = of(c.to);
        const Selection other = of(c.other);
        // Both arms are lvalues of the same class, so the conditional yields a reference and no
        // copy: in the self case the argument really is the selection being extended. The append
        // must stop after the original two members and not go on to read the ones it has just
        // added.
        to.append_no_find(c.self ? to : other);
        EXPECT_EQ(ids(to), names(c.expected)) << c.name;
    }

    struct Best {
        const char* name;
        std::initializer_list<int> members;
        const Selection::MinElementCompare* compare;
        int expected;  // -1: none
    };
    const SelectionLeftmost leftmost;
    const SelectionNoneBetter none;
    // In the first row x runs 3, 1, 1, 2: index 1 replaces index 0, then index 2 only ties and is
    // refused. The second row swaps the tied pair, so index 2 wins, which shows that position in
    // the selection decides and not age or id.
    const Best bests[] = {
        {"the earlier of two equal bests", {0, 1, 2, 3}, &leftmost, 1},
        {"the later equal one does not replace it", {0, 2, 1, 3}, &leftmost, 2},
        {"the first when none is better", {4, 1, 0}, &none, 4},
        {"a later better one", {5, 4, 3}, &leftmost, 3},
        {"none of an empty one", {}, &leftmost, -1},
    };
    for (const Best& c : bests) {
        // The temporary selection ends with this statement, but the result points at a hull that
        // the selection does not own, so it can still be compared below.
        const Ent* best = of(c.members).minElement(*c.compare);
        EXPECT_EQ(best, c.expected < 0 ? nullptr : e[c.expected]) << c.name;
    }
}

TEST_F(LegacySelectionWorld, TheDisplayBoxTakesTheFirstMembersCentreAndASleepingLaterMembersPosition)
{
    // Each object's display centre stands 10 above its position until it has taken a tick.
    Ent* asleep = hull(vector3(0.0f, 0.0f, 0.0f), true);
    Ent* awake = hull(vector3(100.0f, 0.0f, 0.0f));
    // The cases mean nothing if the hull is awake, so the test stops here instead of reporting
    // misleading boxes.
    ASSERT_TRUE(asleep->isSleeping());
    struct Case {
        const char* name;
        Ent* first;
        Ent* second;
        vector3 min;
        vector3 max;
    };
    // With the sleeper first, its centre (0, 10, 0) and the other's (100, 10, 0) give a flat box
    // at y = 10. With the sleeper second, its position (0, 0, 0) pulls the minimum down to y = 0.
    const Case cases[] = {
        {"a sleeping first member counts its centre", asleep, awake, vector3(0.0f, 10.0f, 0.0f), vector3(100.0f, 10.0f, 0.0f)},
        {"a sleeping later member counts its position", awake, asleep, vector3(0.0f, 0.0f, 0.0f), vector3(100.0f, 10.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        Selection pair;
        pair.push_back(c.first);
        pair.push_back(c.second);
        vector3 min, max, centre;
        const float radius = pair.getInterpolatedExtents(&min, &max, &centre);
        EXPECT_EQ(min, c.min) << c.name;
        EXPECT_EQ(max, c.max) << c.name;
        EXPECT_EQ(centre, (c.min + c.max) * 0.5f) << c.name;
        // The radius is half the box's diagonal: 50 in the first case, and about 50.25 in the
        // second, where the centre is (50, 5, 0).
        EXPECT_FLOAT_EQ(radius, (c.max - centre).length()) << c.name;
    }
    // A value that is not zero tells an output left alone from one that was reset to the origin.
    vector3 untouched(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(Selection().getInterpolatedExtents(&untouched, nullptr, nullptr), 0.0f);
    EXPECT_EQ(untouched, vector3(7.0f, 7.0f, 7.0f)) << "nothing written for an empty selection";
}

}  // namespace
