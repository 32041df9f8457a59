// The legacy selection predicates over the kit's world: ships of the program's own types made from
// definition files, rocks spawned with and without value, and the kit's mesh objects standing for
// the other kinds. One table row per question the interface asks of one object.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_selection_predicates {
namespace {

using legacy_selection_kit::kAlly;
using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;
using LegacySelectionPredicates = legacy_selection_kit::LegacySelectionWorld;

// `what` and `predicateName` feed the failure trace alone; the check itself is `predicate` against
// `expected`. The pointer type admits predicates that take one object and nothing else, so the
// ability tests, which need a second argument, have a test of their own below.
struct Row {
    const char* what;
    bool (*predicate)(const Ent*);
    const char* predicateName;
    bool expected;
};

// The table holds recipes, not objects: the loop makes each row's object just before asking its
// one question.
TEST_F(LegacySelectionPredicates, EachQuestionOfTheInterfaceOverOneObject)
{
    // What each row's object is: a ship of a type and owner, changed by `adjust`, or another kind.
    struct Case {
        Row row;
        // Called inside the row's trace, so an object that cannot be made is reported under that
        // row's name.
        std::function<Ent*()> make;
    };
    // The inner lambda outlives this call, so it copies `type`, `owner` and `adjust`; captured by
    // reference they would dangle by the time the loop runs it. `type` is a pointer, so rows must
    // pass strings that last, such as literals.
    auto ship = [this](const char* type, int32_t owner, std::function<void(Ship*)> adjust = nullptr) {
        return [this, type, owner, adjust]() -> Ent* {
            Ship* made = MakeShip(type, owner);
            // A ship that could not be made is passed on as null for the loop's assertion to
            // report, rather than being handed to `adjust`. An empty `adjust` tests false, so
            // plain rows skip the call.
            if (made != nullptr && adjust)
                adjust(made);
            return made;
        };
    };
    auto hull = [this](EntType kind, const char* name) { return [this, kind, name]() { return MakeHull(kind, name); }; };
    // The argument is the value given to the rock: the rows use 100 for one worth harvesting and 0
    // for one that is still a resource but no longer harvestable.
    auto rock = [](int32_t percent) { return [percent]() { return MakeRock(percent); }; };
    // An `adjust` for `ship` rows. It sets the flag on the one ship made, not on its type, so
    // other rows with the same type are unaffected.
    auto unselectable = [](Ship* s) { s->setLocalFlag(Ent::LF_NotSelectable, true); };
// Fills two fields of Row from one name, so the function and its printed name cannot drift apart:
// PRED(selShipCanDock) gives `selShipCanDock, "selShipCanDock"`.
#define PRED(p) p, #p
    // Rows are best read in contrasting groups. The dust cloud is refused by the plain attack test
    // and accepted by the forced one, while the "Never" family is refused by both; the "Tender"
    // record refuses docking until that ship's override is set, and the "Pilot" record allows it
    // until that ship's ability is switched off.
    const Case cases[] = {
        {{"an enemy ship off the family list", PRED(selIsEntAttackable), true}, ship("Lancer", kEnemy)},
        {{"an enemy ship of a family attacked", PRED(selIsEntAttackable), true}, ship("Fighter", kEnemy)},
        {{"an enemy ship of a family with numParam 0", PRED(selIsEntAttackable), false},
         ship("Never", kEnemy)},
        {{"an own ship", PRED(selIsEntAttackable), false}, ship("Lancer", kOwn)},
        {{"an allied ship", PRED(selIsEntAttackable), false}, ship("Lancer", kAlly)},
        {{"a rock with value", PRED(selIsEntAttackable), false}, rock(100)},
        {{"a dust cloud", PRED(selIsEntAttackable), false}, hull(EntType::DustCloud, "Dust")},
        {{"a dust cloud", PRED(selIsEntForceAttackable), true}, hull(EntType::DustCloud, "Dust")},
        {{"an enemy ship", PRED(selIsEntForceAttackable), true}, ship("Lancer", kEnemy)},
        {{"an own ship", PRED(selIsEntForceAttackable), false}, ship("Lancer", kOwn)},
        {{"an enemy ship of a family with numParam 0", PRED(selIsEntForceAttackable), false},
         ship("Never", kEnemy)},
        {{"a rock", PRED(selIsEntForceAttackable), false}, rock(100)},
        {{"a nebula", PRED(selIsEntFocusable), false}, hull(EntType::Nebula, "Haze")},
        {{"a volume", PRED(selIsEntFocusable), false}, hull(EntType::Volume, "Zone")},
        {{"weapon fire", PRED(selIsEntFocusable), false}, hull(EntType::WeaponFire, "Bolt")},
        {{"a defense field", PRED(selIsEntFocusable), false}, hull(EntType::DefenseField, "Field")},
        {{"an unselectable missile", PRED(selIsEntFocusable), true},
         [this]() {
             Ent* made = MakeHull(EntType::Missile, "Dart");
             // The same flag makes a ship unfocusable in a row below, yet the missile is expected
             // to stay focusable, so the flag must not be applied to every kind alike.
             made->setLocalFlag(Ent::LF_NotSelectable, true);
             return made;
         }},
        {{"an enemy ship", PRED(selIsEntFocusable), true}, ship("Lancer", kEnemy)},
        {{"an unselectable ship", PRED(selIsEntFocusable), false}, ship("Lancer", kOwn, unselectable)},
        {{"a rock", PRED(selIsEntFocusable), true}, rock(100)},
        {{"a rock", PRED(selIsEntAResource), true}, rock(0)},
        {{"salvage", PRED(selIsEntAResource), true}, hull(EntType::Salvage, "Scrap")},
        {{"a dust cloud", PRED(selIsEntAResource), false}, hull(EntType::DustCloud, "Dust")},
        {{"a nebula", PRED(selIsEntAResource), false}, hull(EntType::Nebula, "Haze")},
        {{"a rock with value", PRED(selIsEntHarvestable), true}, rock(100)},
        {{"a rock of value 0", PRED(selIsEntHarvestable), false}, rock(0)},
        {{"a ship", PRED(selIsEntHarvestable), false}, ship("Lancer", kOwn)},
        {{"a dust cloud", PRED(selIsEntHarvestable), false}, hull(EntType::DustCloud, "Dust")},
        {{"a type without a dock record", PRED(selShipCanDock), false}, ship("Lancer", kOwn)},
        {{"a record keeping docking from the interface", PRED(selShipCanDock), false}, ship("Tender", kOwn)},
        {{"a record keeping it, the ship's override set", PRED(selShipCanDock), true},
         ship("Tender", kOwn, [](Ship* s) { s->setOverrideDock(true); })},
        {{"a record allowing it", PRED(selShipCanDock), true}, ship("Pilot", kOwn)},
        {{"a record allowing it, docking switched off", PRED(selShipCanDock), false},
         ship("Pilot", kOwn, [](Ship* s) { s->setAbilityActive(AB_Dock, false); })},
        {{"a ship without a cloak", PRED(selCanCloakOrDeCloak), false}, ship("Lancer", kOwn)},
        {{"a ship without a defense field", PRED(selCanUseDefenseField), false}, ship("Lancer", kOwn)},
        {{"a ship, no subsystem", PRED(selIsRetireableSubSystem), false}, ship("Lancer", kOwn)},
    };
#undef PRED
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.predicateName) + " of " + c.row.what);
        Ent* ent = c.make();
        // Fatal, because a null object would put a different question to the predicate; a wrong
        // answer below fails its own row and lets the rest run.
        ASSERT_NE(ent, nullptr);
        EXPECT_EQ(c.row.predicate(ent), c.row.expected);
    }
    // Null is asked here because the loop above does not let a null object through to a predicate.
    EXPECT_FALSE(selIsEntAttackable(nullptr));
    EXPECT_FALSE(selIsEntFocusable(nullptr));
}

TEST_F(LegacySelectionPredicates, AbilityTestsSkipUnselectableShipsOnlyForTheSingleAbility)
{
    // `single` is the answer for `first` alone, `both` the answer for `first` and `second`
    // together. The unselectable row tells the two functions apart: false for one ability, true
    // for the pair.
    const struct {
        const char* what;
        const char* type;
        bool unselectable;
        int32_t first, second;
        bool single, both;
    } cases[] = {
        {"a ship able to move and dock", "Pilot", false, AB_Move, AB_Dock, true, true},
        {"an unselectable ship able to move and dock", "Pilot", true, AB_Move, AB_Dock, false, true},
        {"a ship able to move without a dock record", "Lancer", false, AB_Move, AB_Dock, true, false},
        {"a ship asked for an ability its type lacks", "Lancer", false, AB_Harvest, AB_Move, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* made = MakeShip(c.type, kOwn);
        ASSERT_NE(made, nullptr);
        // Written for false as well as true, so each row states the flag outright instead of
        // leaning on how a new ship starts.
        made->setLocalFlag(Ent::LF_NotSelectable, c.unselectable);
        int32_t single = c.first;
        // Both functions receive abilities by address: one int32_t for the single test, two in a
        // row for the pair. For the "Lancer" without a dock record, Move alone gives true and Move
        // with Dock gives false.
        int32_t pair[2] = {c.first, c.second};
        EXPECT_EQ(selShipIsCurrentlyAble(made, &single), c.single);
        EXPECT_EQ(selShipIsCurrentlyAbleExt(made, pair), c.both);
    }
    int32_t move = AB_Move;
    Ent* rock = MakeRock(100);
    ASSERT_NE(rock, nullptr);
    // A rock and a null pointer have no abilities to ask about; both must give false and not be
    // treated as ships.
    EXPECT_FALSE(selShipIsCurrentlyAble(rock, &move));
    EXPECT_FALSE(selShipIsCurrentlyAble(nullptr, &move));
}

// Prefers the object with the smaller x; equal x compares neither way.
struct SmallerX : Selection::MinElementCompare {
    bool Compare(const Ent& candidate, const Ent& best) const override
    {
        // The strict comparison carries the tie rule: with x values 5, 1, 1 the third object does
        // not beat the second, so index 1 stays chosen.
        return candidate.getPosition().x < best.getPosition().x;
    }
};

TEST_F(LegacySelectionPredicates, SquadronsBecomeEveryShipOnceAndTheEarlierMemberKeepsATie)
{
    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    Squadron* single = MakeSquadron("Lancer", kOwn, 1);
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(single, nullptr);
    // The indexes 0 and 1 used below, and the counts expected after the conversion, rest on
    // exactly two ships here.
    ASSERT_EQ(pair->m_Ships.count(), 2u);
    Ent* rock = MakeRock(100);
    ASSERT_NE(rock, nullptr);

    SquadronList list;
    // Added without a search, so `single` really is in the list twice. The three entries name 1 +
    // 2 + 1 ships, and the conversion must still give 3.
    list.push_back_no_find(single);
    list.push_back_no_find(pair);
    list.push_back_no_find(single);
    Selection converted;
    // Put in beforehand to show that convert replaces the contents: the rock is gone from the
    // three members expected.
    converted.push_back(rock);
    converted.convert(list);
    ASSERT_EQ(converted.count(), 3u);
    // Members follow the first appearance of their squadron in the list, so the ship of `single`
    // comes before the two of `pair`.
    EXPECT_EQ(converted[0], single->m_Ships[0]);
    EXPECT_EQ(converted[1], pair->m_Ships[0]);
    EXPECT_EQ(converted[2], pair->m_Ships[1]);
    converted.convert(SquadronList());
    EXPECT_TRUE(converted.empty());

    Selection doubled;
    doubled.push_back(rock);
    Selection other;
    other.push_back(rock);
    other.push_back(single->m_Ships[0]);
    // Here duplicates are kept: one rock plus the rock and a ship makes 3, with the rock at both
    // index 0 and index 1.
    doubled.append_no_find(other);
    ASSERT_EQ(doubled.count(), 3u);
    EXPECT_EQ(doubled[1], rock);
    // Source and destination are the same selection. The 3 members must be added once, giving 6,
    // so the append may not follow its own growing end.
    doubled.append_no_find(doubled);
    EXPECT_EQ(doubled.count(), 6u);

    const struct {
        const char* what;
        // The x given to each of the three ships, in the order of `ships`; `chosen` is an index
        // into that same order, not a coordinate.
        float xs[3];
        int32_t chosen;
    } cases[] = {
        {"all equal: the first", {5.0f, 5.0f, 5.0f}, 0},
        {"a later strictly smaller", {5.0f, 3.0f, 4.0f}, 1},
        {"a tie after the best: the earlier", {5.0f, 1.0f, 1.0f}, 1},
        {"the last smallest", {5.0f, 4.0f, -2.0f}, 2},
    };
    Ship* ships[3] = {static_cast<Ship*>(pair->m_Ships[0]), static_cast<Ship*>(pair->m_Ships[1]),
                      static_cast<Ship*>(single->m_Ships[0])};
    Selection three;
    // Filled in the order of the array, which is what lets a row's `chosen` name the same ship in
    // both.
    for (Ship* ship : ships)
        three.push_back(ship);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same three ships serve each row, so all three positions are written again before the
        // search.
        for (int32_t i = 0; i < 3; ++i)
            ships[i]->setPosition(vector3(c.xs[i], 0.0f, 0.0f));
        EXPECT_EQ(three.minElement(SmallerX()), ships[c.chosen]);
    }
    // With no member there is no best one, and the answer is null; the comparison has nothing to
    // be called with.
    EXPECT_EQ(Selection().minElement(SmallerX()), nullptr);
}

}  // namespace
}  // namespace legacy_selection_predicates
