// Strike groups: member and combat-group bookkeeping (fresh groups' flags, vacancies, the slower
// ship leading), multipliers, stations, population decay, the sphere spiral, the speed fractions
// that keep a group together, and the group saved, loaded and saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// A ship type flying at `speed` in strike groups.
void SpeedType(const char* name, float speed)
{
    ShipStatic* type = SquadronKit::AbleType(name);
    type->strikeGroupSpeed = speed;
}

class StrikeGroupTest : public ::testing::Test {
protected:
    StrikeGroupTest()
    {
        SpeedType("SLOW", 100.0f);
        SpeedType("FAST", 300.0f);
        SpeedType("SLOWER", 99.0f);
    }
    Squadron* Spawn(const char* type, const vector3& at = vector3::zero) { return SquadronKit::Spawn(type, 0, at); }
    // A group of the squadrons, each in the default combat group, in the order given.
    StrikeGroup* Form(const std::vector<Squadron*>& squadrons, const std::string& formation = "")
    {
        auto* group = new StrikeGroup;
        group->setFormationName(formation);
        universe->addStrikeGroup(group);
        for (Squadron* squadron : squadrons)
            group->groupDefault(group->addMember(squadron, -1, 0));
        return group;
    }
    // A formation the tests shape, found by name.
    SGFormation* Formation(const std::string& name)
    {
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        manager->addFormation(name);
        return manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName(name)));
    }
    SimKit::World world{2};
};

TEST_F(StrikeGroupTest, FreshGroupsCarryTheirKindsFlags)
{
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("SLOW");
    Squadron* c = Spawn("SLOW");
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    const int32_t sa = group->addMember(a, -1, 0);
    const int32_t sb = group->addMember(b, -1, 0);
    const int32_t sc = group->addMember(c, -1, 0);
    group->groupDefault(sa);
    group->groupDock(sb);
    group->groupAlone(sc, nullptr);
    struct Case {
        int32_t slot;
        uint16_t flags;
    };
    for (const Case& k : {Case{sa, 0x0143}, Case{sb, 0x1043}, Case{sc, 0x2043}}) {
        const StrikeGroupGroup* made = group->getMemberGroup(group->getMemberWithIndex(k.slot));
        ASSERT_NE(made, nullptr) << k.slot;
        EXPECT_EQ(made->flags, k.flags) << k.slot;
        EXPECT_EQ(made->curPop, 1) << k.slot;
        EXPECT_EQ(made->leader, k.slot);
    }
    EXPECT_EQ(group->getGroupLast(), 3);
    // A second default member joins the default group rather than making one.
    Squadron* d = Spawn("SLOW");
    group->groupDefault(group->addMember(d, -1, 0));
    EXPECT_EQ(group->getGroupLast(), 3);
    EXPECT_EQ(group->getMemberGroup(d->m_strikeGroupMember)->curPop, 2);
}

TEST_F(StrikeGroupTest, TheSlowerShipLeadsAfterTheLayout)
{
    Squadron* fast = Spawn("FAST");
    Squadron* slow = Spawn("SLOW");
    StrikeGroup* group = Form({fast, slow});
    const StrikeGroupGroup* g = group->getCombatGroup(0);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->flags & StrikeGroupGroup::NewLeader, 0) << "a slower member asks for a new leader";
    group->flushLayout();
    EXPECT_TRUE(group->isLeader(slow));
    EXPECT_FALSE(group->isLeader(fast));
    EXPECT_EQ(slow->m_strikeGroupMemIndex, 0);
    EXPECT_EQ(group->getMemberWithIndex(0)->squadID, slow->m_id);
    EXPECT_EQ(fast->m_strikeGroupMember, group->getMemberWithIndex(fast->m_strikeGroupMemIndex)) << "re-linked";
    EXPECT_EQ(fast->m_strikeGroupMember->follow, 0);
    Ship* next = nullptr;
    EXPECT_TRUE(group->needsLeaderMigrate(slow, &next));
    EXPECT_EQ(next, fast->m_ship);
    EXPECT_FALSE(group->needsLeaderMigrate(fast, &next));
}

// Candidates within 2 speed units are equals: the lower squadron id goes first; a ship more than
// 2 slower goes before both.
TEST_F(StrikeGroupTest, NearlyEqualSpeedsKeepSquadronIdOrder)
{
    Squadron* first = Spawn("SLOW");     // 100, lowest id
    Squadron* second = Spawn("SLOWER");  // 99: within 2 of the first
    Squadron* third = Spawn("FAST");
    StrikeGroup* group = Form({third, second, first}, "Tight");
    group->flushLayout();
    ASSERT_EQ(group->getCombatGroup(0)->curPop, 3);
    EXPECT_EQ(group->getMemberWithIndex(0)->squadID, first->m_id) << "lower id among equals leads";
    EXPECT_EQ(group->getMemberWithIndex(1)->squadID, second->m_id);
    EXPECT_EQ(group->getMemberWithIndex(2)->squadID, third->m_id) << "the fast ship last";
}

TEST_F(StrikeGroupTest, MultipliersAndStationsOutsideAndWithoutFormations)
{
    Squadron* alone = Spawn("SLOW");
    Squadron* station = nullptr;
    vector3 offset(1, 2, 3);
    EXPECT_FALSE(StrikeGroup::getParentSquadron(alone, station, offset));
    EXPECT_EQ(station, alone);
    EXPECT_EQ(offset, vector3::zero) << "the offset is written even outside a group";
    for (int32_t kind = 0; kind < 18; ++kind)
        EXPECT_EQ(StrikeGroup::calcMultiplier(alone, kind), 1.0f) << kind;

    Squadron* a = Spawn("SLOW");
    StrikeGroup* one = Form({a}, "Tight");
    one->flushLayout();
    EXPECT_EQ(one->getGroupPop(a), 1.0f);
    for (int32_t kind = 0; kind < 18; ++kind)
        EXPECT_EQ(StrikeGroup::calcMultiplier(a, kind), 1.0f) << "one member: " << kind;

    Squadron* b = Spawn("SLOW");
    Squadron* c = Spawn("SLOW");
    StrikeGroup* nameless = Form({b, c}, "no such formation");
    nameless->flushLayout();
    EXPECT_EQ(nameless->getFormation(), nullptr);
    EXPECT_EQ(nameless->getGroupPop(b), 2.0f);
    for (int32_t kind = 0; kind < 18; ++kind)
        EXPECT_EQ(StrikeGroup::calcMultiplier(c, kind), 1.0f) << "no formation: " << kind;
    // Stations: the follower's squadron of reference is its leader, at a defined offset.
    EXPECT_TRUE(StrikeGroup::getSquadronStation(c, station, offset));
    EXPECT_EQ(station, b);
    EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z));
    EXPECT_FALSE(StrikeGroup::getParentSquadron(b, station, offset)) << "the leader is its own station";
    EXPECT_EQ(offset, vector3::zero);
}

// A member lost with its vacancy kept leaves the counted population; it then fades per tick by
// the formation's decay until the rest is below 0.2 (worked by hand for a decay of 0.5).
TEST_F(StrikeGroupTest, ALostMembersPopulationFades)
{
    Formation("Fading")->m_popDecay = 0.5f;
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 10; ++i)
        squadrons.push_back(Spawn("SLOW", vector3(static_cast<float>(i) * 100.0f, 0, 0)));
    StrikeGroup* group = Form(squadrons, "Fading");
    group->flushLayout();
    ASSERT_EQ(group->getCombatGroup(0)->popNow, 10.0f);
    squadrons[4]->removeFromStrikeGroup(false);
    EXPECT_EQ(squadrons[4]->m_strikeGroup, nullptr);
    const StrikeGroupGroup* g = group->getCombatGroup(0);
    EXPECT_EQ(g->curPop, 9);
    EXPECT_EQ(g->popNow, 10.0f) << "unchanged at once";
    for (float expected : {9.5f, 9.25f, 9.125f, 9.0f, 9.0f}) {
        ASSERT_TRUE(group->update(0.05f));
        g = group->getCombatGroup(0);
        EXPECT_EQ(g->popNow, expected);
    }
    EXPECT_EQ(g->popDecay, 0.0f);
}

// The leader lost: the group gets 0x43 and the next layout picks a new leader; the last member
// gone empties the group and clears its vacancies, and the group ends at its next update.
TEST_F(StrikeGroupTest, LosingTheLeaderAndTheLastMember)
{
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("SLOW");
    StrikeGroup* group = Form({a, b});
    group->flushLayout();
    ASSERT_TRUE(group->isLeader(a));
    // The squadron hands the lead over as it leaves (the layout is flushed at once).
    a->removeFromStrikeGroup(false);
    EXPECT_TRUE(group->update(0.05f));
    EXPECT_TRUE(group->isLeader(b));
    EXPECT_EQ(group->getCombatGroup(0)->leader, 0);
    EXPECT_EQ(group->getCombatGroup(0)->curPop, 1);
    EXPECT_EQ(group->getCombatGroup(0)->vacancies, 0);
    EXPECT_EQ(group->getMemberWithIndex(1)->squadID, 0u) << "the lost leader's place is released";
    b->removeFromStrikeGroup(false);
    EXPECT_EQ(group->getCombatGroup(0)->curPop, 0);
    EXPECT_EQ(group->getCombatGroup(0)->vacancies, 0);
    EXPECT_FALSE(group->update(0.05f)) << "no squadrons left";
}

// The golden-angle spiral worked in double precision: point c with step s is
// (cos(a c) rho, s c - 1, sin(a c) rho), rho = sqrt(1 - y^2), a = 2.3999631.
vector3 Spiral(double c, double step)
{
    const double a = 2.3999631;
    const double y = step * c - 1.0;
    const double rho = std::sqrt(1.0 - y * y);
    return vector3(static_cast<float>(std::cos(a * c) * rho), static_cast<float>(y), static_cast<float>(std::sin(a * c) * rho));
}

// Sphere layouts: with trim 0.125, 2 members give L 1.25, step 1.6, mid 1.125, and the second
// member sits at spiral index 0.125; 3 members give L 2.5, step 0.8, mid 1.25 and the indices
// 0.25 and 2.25 (down first, then up).
TEST_F(StrikeGroupTest, SphereSpiralStations)
{
    Formation("Globe")->m_layoutMode = SGLayout_Sphere;
    struct Case {
        int count;
        double step;
        std::vector<double> indices;
    };
    for (const Case& k : {Case{2, 1.6, {0.125}}, Case{3, 0.8, {0.25, 2.25}}}) {
        std::vector<Squadron*> squadrons;
        for (int i = 0; i < k.count; ++i)
            squadrons.push_back(Spawn("SLOW", vector3(static_cast<float>(i) * 50.0f, 0, 0)));
        StrikeGroup* group = Form(squadrons, "Globe");
        group->flushLayout();
        ASSERT_EQ(group->getCombatGroup(0)->curPop, k.count);
        EXPECT_EQ(group->getMemberWithIndex(0)->vectorFromParent, vector3::zero) << "the leader at the centre";
        for (size_t i = 0; i < k.indices.size(); ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(static_cast<int32_t>(i) + 1);
            const vector3 want = Spiral(k.indices[i], k.step);
            EXPECT_NEAR(member->vectorFromParent.x, want.x, 1e-5) << k.count << " " << i;
            EXPECT_NEAR(member->vectorFromParent.y, want.y, 1e-5) << k.count << " " << i;
            EXPECT_NEAR(member->vectorFromParent.z, want.z, 1e-5) << k.count << " " << i;
            EXPECT_NEAR(member->vectorFromParent.length(), 1.0f, 1e-5);
            EXPECT_EQ(member->parent, 0);
            EXPECT_GT(member->vectorFromRoot.lengthSquared(), 0.0f) << "a station off the centre";
        }
    }
}

// The speed fraction: with its mate within 200 of its expected place a member flies at 0.9; at
// 700 or more at 0.4; in between linearly in the squared distance (450: t = 162500 / 450000).
TEST_F(StrikeGroupTest, SpeedFractionsKeepTheGroupTogether)
{
    struct Case {
        float apart;
        float fraction;
    };
    const float t = (450.0f * 450.0f - 200.0f * 200.0f) / (700.0f * 700.0f - 200.0f * 200.0f);
    for (const Case& k : {Case{0.0f, 0.9f}, Case{199.0f, 0.9f}, Case{450.0f, t * 0.4f + (1.0f - t)},
                          Case{700.0f, 0.4f}, Case{5000.0f, 0.4f}}) {
        Squadron* a = Spawn("SLOW");
        Squadron* b = Spawn("SLOW", vector3(0, 0, k.apart));
        StrikeGroup* group = Form({a, b}, "Tight");
        group->flushLayout();
        ASSERT_NE(a->m_formation, nullptr);
        const vector3 station = b->m_strikeGroupMember->vectorFromRoot - a->m_strikeGroupMember->vectorFromRoot;
        b->m_ship->setPosition(a->m_ship->getPosition() + station * a->m_ship->getCoordSys() + vector3(0, 0, k.apart));
        EXPECT_NEAR(group->getMaxSpeedFraction(a), k.fraction, 1e-5) << k.apart;
        EXPECT_EQ(group->getMaxSpeedFraction(nullptr), 1.0f);
    }
}

// A sphere formation's alternative centre: closed (0), opening (1) while the tween grows, then open
// (2) once it has reached 1.
TEST_F(StrikeGroupTest, TheAlternativeCentreOpens)
{
    Formation("Ring")->m_layoutMode = SGLayout_Sphere;
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("SLOW", vector3(100, 0, 0));
    Squadron* target = Spawn("FAST", vector3(0, 0, 2000));
    StrikeGroup* group = Form({a, b}, "Ring");
    group->flushLayout();
    ASSERT_TRUE(group->update(0.05f));
    EXPECT_EQ(group->getAltOpenState(), 0) << "nothing to surround";
    EXPECT_TRUE(group->setAltCenter(target->m_ship->getEntID(), 1));
    std::vector<int32_t> states;
    for (int tick = 0; tick < 50; ++tick) {
        ASSERT_TRUE(group->update(0.05f));
        if (states.empty() ? group->getAltOpenState() != 0 : states.back() != group->getAltOpenState())
            states.push_back(group->getAltOpenState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2})) << "opening, then open after 2 seconds";
}

// The running universe saved in memory, as the file's body holds it.
std::string SavedBytes() { return SimKit::SavedUniverseBytes(); }

// Reads a saved file into the running universe (emptied first); whether every object loaded.
bool LoadFile(const std::string& path)
{
    Universe::Shutdown();
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    return load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase();
}

// A damaged file: its objects fail to load, with the message naming the file.
::testing::AssertionResult FailsNamingTheFile(const std::string& path)
{
    SimKit::Diagnostics diagnostics;
    bool loaded = false;
    {
        QvTest::FatalReportsExpected fatal;
        SimKit::World again(2);
        Universe::Shutdown();
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        if (!load.restoreIDMap() || !Universe::Restore(&load))
            return ::testing::AssertionFailure() << "the file's head did not load";
        loaded = load.loadObjectDatabase();
    }
    if (loaded)
        return ::testing::AssertionFailure() << "the damaged objects loaded";
    if (!diagnostics.contains("Loading " + path + ": a strike group's saved data is damaged or cut short"))
        return ::testing::AssertionFailure() << "no message naming the file";
    return ::testing::AssertionSuccess();
}

// Node layouts over formation files: a wedge whose arms grow (each node offers itself again when
// it has no children), worked by hand with spacing equal to the layout size (10, 5, 20): a member
// hangs at parent + (own spacing + parent's spacing) x offset; nearest open place first, and among
// equally near ones the earliest offered (left before right).
TEST_F(StrikeGroupTest, NodeLayoutGoldenStations)
{
    StaticDataTest::DataFolder data;
    data.Write("scripts/strike groups/SG_wedge.lua",
               "Name = \"Wedge\"\n"
               "SpacingRange = { 100, 1, 100, 1 }\n"
               "strikegroup = { Name = \"root\",\n"
               "  Children = { { Name = \"left\", OffsetFromParent = { -1, 0, -1 } },\n"
               "               { Name = \"right\", OffsetFromParent = { 1, 0, -1 } } } }\n");
    data.Write("scripts/strike groups/SG_stub.lua",
               "Name = \"Stub\"\n"
               "SpacingRange = { 100, 1, 100, 1 }\n"
               "strikegroup = { Name = \"root\", CanGrow = 0,\n"
               "  Children = { { Name = \"only\", CanGrow = 0, OffsetFromParent = { 0, 0, -1 } } } }\n");
    StrikeGroupFormationManager::getInstance()->ReFilter("rules", "");
    ShipStatic* type = SquadronKit::AbleType("BOXED");
    type->strikeGroupSpeed = 100.0f;
    type->useLayoutBounds = true;
    type->layoutBoundX = 10.0f;
    type->layoutBoundY = 5.0f;
    type->layoutBoundZ = 20.0f;
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 5; ++i)
        squadrons.push_back(Spawn("BOXED", vector3(static_cast<float>(i) * 100.0f, 0, 0)));
    StrikeGroup* group = Form(squadrons, "Wedge");
    group->flushLayout();
    struct Station {
        int16_t parent;
        int16_t depth;
        vector3 fromRoot;
    };
    const Station expected[5] = {{-1, 0, vector3(0, 0, 0)},
                                 {0, 1, vector3(-20, 0, -40)},
                                 {0, 1, vector3(20, 0, -40)},
                                 {1, 2, vector3(-40, 0, -80)},
                                 {2, 2, vector3(40, 0, -80)}};
    for (int32_t i = 0; i < 5; ++i) {
        const StrikeGroupMember* member = group->getMemberWithIndex(i);
        EXPECT_EQ(member->squadID, squadrons[static_cast<size_t>(i)]->m_id) << i;
        EXPECT_EQ(member->parent, expected[i].parent) << i;
        EXPECT_EQ(member->depth, expected[i].depth) << i;
        EXPECT_EQ(member->vectorFromRoot, expected[i].fromRoot) << i;
        EXPECT_EQ(member->boundStance, vector3(10, 5, 20)) << i;
    }
    // The stub offers one place: the third member keeps its leader's station, traced.
    std::vector<Squadron*> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(Spawn("BOXED", vector3(static_cast<float>(i) * 100.0f, 0, 500)));
    SimKit::Diagnostics diagnostics;
    StrikeGroup* stub = Form(three, "Stub");
    stub->flushLayout();
    EXPECT_EQ(stub->getMemberWithIndex(1)->vectorFromRoot, vector3(0, 0, -40));
    EXPECT_EQ(stub->getMemberWithIndex(2)->vectorFromRoot, vector3::zero);
    EXPECT_EQ(stub->getMemberWithIndex(2)->squadID, three[2]->m_id);
    EXPECT_TRUE(diagnostics.contains("formation Stub offers no place"));
    Squadron* station = nullptr;
    vector3 offset(1, 1, 1);
    EXPECT_TRUE(StrikeGroup::getSquadronStation(three[2], station, offset));
    EXPECT_EQ(station, three[0]);
    EXPECT_EQ(offset, vector3::zero) << "the leader's own station";
}

// Multipliers from the formation's rules reach the ships' getters: a leader rule on the ship type
// of base 1 and 0.5 a member gives 1 + (3 - 1) x 0.5 = 2 to each member of a sphere group of 3
// (all at depth 0); other kinds stay 1, and so does a lone ship. Friendly fire follows the
// formation's three terms: 1 + (3 - 1) x 0.25 + (sqrt 3 - 1) x 1.
TEST_F(StrikeGroupTest, ShipsReadTheirGroupsMultipliers)
{
    StaticDataTest::DataFolder data;
    data.Write("scripts/strike groups/SG_boost.lua",
               "Name = \"Boost\"\nLayoutMode = \"Sphere\"\nFriendlyFire = { 1, 0.25, 1 }\n"
               "Multipliers = { WEAPONACCURACY = { { \"BOOSTED\", \"leader\", 1, 0.5 } } }\n");
    StrikeGroupFormationManager::getInstance()->ReFilter("rules", "");
    SquadronKit::AbleType("BOOSTED")->strikeGroupSpeed = 100.0f;
    Squadron* lone = Spawn("BOOSTED", vector3(0, 0, -500));
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 3; ++i)
        squadrons.push_back(Spawn("BOOSTED", vector3(static_cast<float>(i) * 100.0f, 0, 0)));
    StrikeGroup* group = Form(squadrons, "Boost");
    group->flushLayout();
    ASSERT_NE(group->getFormation(), nullptr);
    ASSERT_NE(group->getFormation()->m_multipliers, nullptr);
    for (Squadron* squadron : squadrons) {
        EXPECT_FLOAT_EQ(StrikeGroup::calcMultiplier(squadron, 10), 2.0f);
        EXPECT_FLOAT_EQ(StrikeGroup::calcMultiplier(squadron, 13), 1.0f) << "no rule for that kind";
        EXPECT_FLOAT_EQ(squadron->m_ship->getWeaponAccuracy(), 2.0f * lone->m_ship->getWeaponAccuracy());
        EXPECT_FLOAT_EQ(StrikeGroup::calcFFMult(squadron), 1.0f + 2.0f * 0.25f + (std::sqrt(3.0f) - 1.0f));
    }
    EXPECT_EQ(StrikeGroup::calcMultiplier(lone, 10), 1.0f);
    EXPECT_EQ(StrikeGroup::calcFFMult(lone), 1.0f);
    EXPECT_EQ(group->getCentreSquadron(), squadrons[0]);
    EXPECT_TRUE(group->getTargetIsFocusOf(squadrons[0]->m_strikeGroupMember));
    EXPECT_FALSE(group->getTargetIsFocusOf(squadrons[1]->m_strikeGroupMember));
}

// Fighting: a member whose formation attacks and whose ship is in battle turns the group to its
// stance's grouping (aggressive: by shape, type 2). Two ships of one combat family share a combat
// group, a type that is never grouped gets one of its own; when the fight ends, all go back to
// one default group.
TEST_F(StrikeGroupTest, CombatGroupsByShape)
{
    Formation("Claws");
    ShipStatic* fighter = SquadronKit::AbleType("CLAW_FIGHTER");
    fighter->strikeGroupSpeed = 100.0f;
    fighter->CombatFamily = 1;
    ShipStatic* loner = SquadronKit::AbleType("CLAW_LONER");
    loner->strikeGroupSpeed = 100.0f;
    loner->CombatFamily = 1;
    loner->noCombatGrouping = true;
    ShipStatic* other = SquadronKit::AbleType("CLAW_OTHER");
    other->strikeGroupSpeed = 100.0f;
    other->CombatFamily = 2;
    std::vector<Squadron*> squadrons = {Spawn("CLAW_FIGHTER"), Spawn("CLAW_LONER", vector3(100, 0, 0)),
                                        Spawn("CLAW_FIGHTER", vector3(200, 0, 0)), Spawn("CLAW_OTHER", vector3(300, 0, 0)),
                                        Spawn("CLAW_LONER", vector3(400, 0, 0))};
    StrikeGroup* group = Form(squadrons, "Claws");
    group->setStance(0);
    ASSERT_TRUE(group->update(0.05f));
    EXPECT_EQ(group->getCombatType(), 0);
    ASSERT_EQ(group->getGroupLast(), 1);
    // The first fighter attacks.
    ASSERT_NE(squadrons[0]->m_formation, nullptr);
    squadrons[0]->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Attack, nullptr));
    squadrons[0]->m_ship->setBattleTime(10.0f);
    ASSERT_TRUE(group->update(0.05f));
    EXPECT_EQ(group->getCombatType(), 2) << "aggressive groups by shape";
    auto groupOf = [&](Squadron* squadron) { return group->getMemberGroup(squadron->m_strikeGroupMember); };
    EXPECT_EQ(groupOf(squadrons[0]), groupOf(squadrons[2])) << "one combat family";
    EXPECT_EQ(groupOf(squadrons[0])->curPop, 2);
    EXPECT_NE(groupOf(squadrons[1]), groupOf(squadrons[4])) << "never grouped: one each";
    EXPECT_NE(groupOf(squadrons[3]), groupOf(squadrons[0])) << "another family";
    EXPECT_EQ(group->getGroupLast(), 4);
    for (Squadron* squadron : squadrons) {
        ASSERT_NE(groupOf(squadron), nullptr);
        EXPECT_NE(groupOf(squadron)->flags & StrikeGroupGroup::Shape, 0);
        Squadron* station = nullptr;
        vector3 offset;
        EXPECT_FALSE(StrikeGroup::getSquadronStation(squadron, station, offset)) << "no station while fighting";
    }
    // The fight ends.
    squadrons[0]->m_ship->setBattleTime(0.0f);
    ASSERT_TRUE(group->update(0.05f));
    EXPECT_EQ(group->getCombatType(), 0);
    EXPECT_EQ(group->getGroupLast(), 1);
    EXPECT_EQ(group->getCombatGroup(0)->curPop, 5);
    EXPECT_NE(group->getCombatGroup(0)->flags & StrikeGroupGroup::Default, 0);
}

// A file whose combat group names slots beyond the members read fails the load naming the file
// (the damage is made by writing a group record out of range before saving).
TEST_F(StrikeGroupTest, SlotNumbersOutsideTheSavedArraysFailTheLoad)
{
    QvTest::TempDir dir;
    const std::string path = dir / "damaged.sav";
    {
        SimKit::World damaged(2);
        Squadron* a = Spawn("SLOW");
        Squadron* b = Spawn("SLOW", vector3(100, 0, 0));
        StrikeGroup* group = Form({a, b});
        group->flushLayout();
        group->getCombatGroup(0)->leader = 40;
        ASSERT_TRUE(SimKit::SaveUniverseToFile(path, L"Damaged"));
        group->getCombatGroup(0)->leader = 0;
    }
    EXPECT_TRUE(FailsNamingTheFile(path));
}

// Saved, loaded and saved again: the same bytes; the members find their slots again.
TEST_F(StrikeGroupTest, SavedLoadedAndSavedAgainGivesTheSameBytes)
{
    QvTest::TempDir dir;
    const std::string first = dir / "first.sav";
    Formation("Globe")->m_layoutMode = SGLayout_Sphere;
    std::vector<uint32_t> ids;
    std::string bytes;
    {
        std::vector<Squadron*> squadrons;
        for (int i = 0; i < 4; ++i)
            squadrons.push_back(Spawn(i == 2 ? "FAST" : "SLOW", vector3(static_cast<float>(i) * 80.0f, 0, 0)));
        StrikeGroup* group = Form(squadrons, "Globe");
        group->flushLayout();
        squadrons[3]->removeFromStrikeGroup(false);
        for (Squadron* squadron : squadrons)
            ids.push_back(squadron->m_id);
        bytes = SavedBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(first, L"Strike group"));
    }
    SimKit::World loaded(2);
    ASSERT_TRUE(LoadFile(first));
    ASSERT_EQ(universe->getStrikeGroups().size(), 1u);
    StrikeGroup* group = universe->getStrikeGroups().begin()->second;
    for (size_t i = 0; i < 3; ++i) {
        Squadron* squadron = universe->findSquadron(ids[i]);
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->m_strikeGroup, group);
        EXPECT_EQ(squadron->m_strikeGroupMember, group->getMemberWithIndex(squadron->m_strikeGroupMemIndex));
    }
    EXPECT_EQ(group->getCombatGroup(0)->vacancies, 1) << "the lost member's vacancy";
    EXPECT_EQ(group->getCombatGroup(0)->popNow, 4.0f);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == SavedBytes()) << "the second save differs";
    // The group's list of its squadrons is known to each of them, as in the running game: a
    // member destroyed leaves it (it stayed there, freed, after a load).
    const SquadronList& members = group->getSquadrons();
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<SquadronList*>& lists = universe->findSquadron(ids[i])->m_lists;
        EXPECT_EQ(std::count(lists.begin(), lists.end(), &members), 1) << "member " << i;
    }
    delete universe->findSquadron(ids[1]);
    EXPECT_EQ(members.size(), 2u);
    EXPECT_EQ(std::count(members.begin(), members.end(), nullptr), 0);

    // Cut inside the member block, or inside the group block: the load fails naming the file (a
    // file read back takes plain bytes as they are).
    for (const char* block : {"MEMS", "GRPS"}) {
        const size_t at = bytes.find(block);
        ASSERT_NE(at, std::string::npos) << block;
        const std::string cut = dir / (std::string(block) + ".sav");
        {
            std::ofstream out(cut, std::ios::binary);
            out << bytes.substr(0, at + 30);
        }
        EXPECT_TRUE(FailsNamingTheFile(cut)) << block;
    }
}

// A history of two former groups, the second formed in turn from one group: entries, holes and
// the formation kept by its name identifier.
std::unique_ptr<SG_History> TwoFormerGroups(int32_t formation, uint32_t a, uint32_t b, uint32_t c)
{
    auto history = std::make_unique<SG_History>();
    auto first = std::make_unique<SG_SubHistory>();
    first->formation = formation;
    first->stance = 1;
    first->flags = 4;
    first->members = {SG_SubMember{a, -1, -1, -1, 0}, SG_SubMember{0, -2, -1, -1, 0}};
    first->memberCount = 2;
    first->memberBatches = 1;
    auto second = std::make_unique<SG_SubHistory>();
    second->formation = -1;
    second->stance = 3;
    second->members = {SG_SubMember{b, 0, 0, -1, 0}, SG_SubMember{c, 0, 1, -1, 0}};
    second->memberCount = 2;
    second->nested = std::make_unique<SG_History>();
    auto inner = std::make_unique<SG_SubHistory>();
    inner->formation = formation;
    inner->stance = 0;
    inner->members = {SG_SubMember{b, -1, -1, 0, 0}, SG_SubMember{c, -1, -1, 1, 0}};
    inner->memberCount = 2;
    second->nested->subs.push_back(std::move(inner));
    history->subs.push_back(std::move(first));
    history->subs.push_back(nullptr);
    history->subs.push_back(std::move(second));
    return history;
}

// Losing and refilling members, worked by hand: a squadron without a batch leaves a hole; a batch
// squadron whose batch still has ships in a group turns its place into an empty batch place (holes
// 0); a sub-history whose holes reach its entries goes; a refilled place takes a hole beside the
// entry of the batch's first ship, in the nested sub-history too.
TEST_F(StrikeGroupTest, HistoryForgetsAndRefillsMembers)
{
    struct Case {
        const char* what;
        uint32_t id;
        int32_t holes;
        bool found;
        int16_t holesAfter;
        int16_t batchesAfter;
        bool subGone;
    };
    for (const Case& k : {Case{"loose squadron", 11, -1, true, 1, 1, false},
                          Case{"batch place emptied", 11, 0, true, 0, 2, false},
                          Case{"batch gone with 3 places", 11, 3, true, 3, -1, true},
                          Case{"not remembered", 99, -1, false, 0, 1, false}}) {
        std::unique_ptr<SG_History> history = TwoFormerGroups(0, 11, 12, 13);
        EXPECT_EQ(history->RemoveMember(k.id, k.holes), k.found) << k.what;
        if (k.subGone) {
            EXPECT_EQ(history->subs[0], nullptr) << k.what;
            continue;
        }
        ASSERT_NE(history->subs[0], nullptr) << k.what;
        EXPECT_EQ(history->subs[0]->memberHoles, k.holesAfter) << k.what;
        EXPECT_EQ(history->subs[0]->memberBatches, k.batchesAfter) << k.what;
        if (k.found) {
            EXPECT_EQ(history->subs[0]->members[0].squadID, 0u) << k.what;
            EXPECT_EQ(history->subs[0]->members[0].subIndex, -2) << k.what;
        }
    }
    // A member of the nested group goes from both levels; both nested entries gone deletes it.
    std::unique_ptr<SG_History> history = TwoFormerGroups(0, 11, 12, 13);
    ASSERT_TRUE(history->RemoveMember(12, -1));
    EXPECT_EQ(history->subs[2]->memberHoles, 1);
    EXPECT_EQ(history->subs[2]->nested->subs[0]->memberHoles, 1);
    EXPECT_EQ(history->subs[2]->nested->subs[0]->members[0].squadID, 0u);
    ASSERT_TRUE(history->RemoveMember(13, -1));
    EXPECT_EQ(history->subs[2], nullptr) << "every entry a hole";
    EXPECT_FALSE(history->compact());
    EXPECT_EQ(history->count(), 1u);
    // Refilled: the new squadron takes the first hole, with the found entry's place below and the
    // sub-history's own position above.
    history = TwoFormerGroups(0, 11, 12, 13);
    ASSERT_TRUE(history->RestoreMember(21, 11));
    EXPECT_EQ(history->subs[0]->members[1].squadID, 21u);
    EXPECT_EQ(history->subs[0]->members[1].subIndex, -1);
    EXPECT_EQ(history->subs[0]->members[1].upMember, 0);
    EXPECT_EQ(history->subs[0]->memberBatches, 0);
    EXPECT_FALSE(history->RestoreMember(22, 12)) << "no hole beside it";
    EXPECT_EQ(history->subs[0]->HasMember(21, 5), 1);
    EXPECT_EQ(history->subs[0]->members[1].upMember, 5);
    EXPECT_EQ(history->subs[0]->HasMember(21, -1), 1);
    EXPECT_EQ(history->subs[0]->members[1].upMember, 5) << "kept for a negative position";
    EXPECT_EQ(history->subs[0]->HasMember(77, 0), -2);
}

// A lost member is struck from the group's history as it goes.
TEST_F(StrikeGroupTest, ALostMemberLeavesTheHistory)
{
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("SLOW", vector3(100, 0, 0));
    StrikeGroup* group = Form({a, b});
    group->setHistory(TwoFormerGroups(-1, a->m_id, b->m_id, 77));
    group->flushLayout();
    a->removeFromStrikeGroup(false);
    ASSERT_NE(group->getHistory(), nullptr);
    ASSERT_NE(group->getHistory()->subs[0], nullptr);
    EXPECT_EQ(group->getHistory()->subs[0]->members[0].squadID, 0u);
    EXPECT_EQ(group->getHistory()->subs[0]->memberHoles, 1);
    EXPECT_EQ(group->getBatchHolds(), 0) << "no batch";
}

// Saved with its history, loaded and saved again: the same bytes and the same tree; the formation
// found again by its name identifier. A history cut short, or one asking for more entries than any
// group holds, fails the load naming the file.
TEST_F(StrikeGroupTest, TheHistorySavedLoadedAndSavedAgain)
{
    QvTest::TempDir dir;
    const std::string first = dir / "history.sav";
    Formation("Remembered");
    const int32_t formation = StrikeGroupFormationManager::getInstance()->getSGFormationByName("Remembered");
    ASSERT_GE(formation, 0);
    std::string bytes;
    {
        Squadron* a = Spawn("SLOW");
        Squadron* b = Spawn("SLOW", vector3(100, 0, 0));
        StrikeGroup* group = Form({a, b}, "Remembered");
        group->setHistory(TwoFormerGroups(formation, 11, 12, 13));
        group->flushLayout();
        bytes = SavedBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(first, L"History"));
    }
    ASSERT_NE(bytes.find("HIST"), std::string::npos);
    {
        SimKit::World loaded(2);
        ASSERT_TRUE(LoadFile(first));
        ASSERT_EQ(universe->getStrikeGroups().size(), 1u);
        const SG_History* history = universe->getStrikeGroups().begin()->second->getHistory();
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->count(), 3u);
        ASSERT_NE(history->subs[0], nullptr);
        EXPECT_EQ(history->subs[1], nullptr) << "an empty entry stays empty";
        ASSERT_NE(history->subs[2], nullptr);
        const SG_SubHistory& former = *history->subs[0];
        EXPECT_EQ(former.formation, formation);
        EXPECT_EQ(former.stance, 1);
        EXPECT_EQ(former.flags, 4);
        EXPECT_EQ(former.memberCount, 2);
        EXPECT_EQ(former.memberBatches, 1);
        ASSERT_EQ(former.members.size(), 2u);
        EXPECT_EQ(former.members[0].squadID, 11u);
        EXPECT_EQ(former.members[1].subIndex, -2);
        EXPECT_EQ(former.nested, nullptr);
        EXPECT_EQ(history->subs[2]->formation, -1);
        ASSERT_NE(history->subs[2]->nested, nullptr);
        ASSERT_EQ(history->subs[2]->nested->count(), 1u);
        EXPECT_EQ(history->subs[2]->nested->subs[0]->members[1].upMember, 1);
        EXPECT_EQ(history->subs[2]->nested->subs[0]->formation, formation);
        EXPECT_TRUE(bytes == SavedBytes()) << "the second save differs";
    }
    // The history's head: "HIST", version, presence, count of sub-histories.
    const size_t at = bytes.find("HIST");
    struct Damage {
        const char* name;
        std::string file;
    };
    std::string huge = bytes;
    huge[at + 12] = '\xff';
    huge[at + 13] = '\xff';
    huge[at + 14] = '\xff';
    huge[at + 15] = '\x7f';
    for (const Damage& k : {Damage{"cut", bytes.substr(0, at + 40)}, Damage{"cut in an entry", bytes.substr(0, bytes.rfind("SHM"))},
                            Damage{"huge count", huge}}) {
        const std::string path = dir / (std::string("damaged-") + std::to_string(k.file.size()) + ".sav");
        {
            std::ofstream out(path, std::ios::binary);
            out << k.file;
        }
        EXPECT_TRUE(FailsNamingTheFile(path)) << k.name;
    }
}

// The alternative centre's states with its proxies, worked through by hand: closed (0) until a
// centre is wanted; opening (1) at once, the members laid out around proxy S (agile members around
// A); open (2) on the target once the tween has grown to 1 (2 seconds), proxy A turning as centre
// type 1 says; the centre let go: opening again, then open about the leader with the members back
// at their places behind it; closed once they hold their stations (the tween runs back down).
TEST_F(StrikeGroupTest, TheAlternativeCentresStatesAndItsProxies)
{
    Formation("Ring")->m_layoutMode = SGLayout_Sphere;
    ShipStatic* nimble = SquadronKit::AbleType("NIMBLE");
    nimble->strikeGroupSpeed = 100.0f;
    nimble->agileFlight = true;
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("NIMBLE", vector3(100, 0, 0));
    Squadron* c = Spawn("SLOW", vector3(200, 0, 0));
    Squadron* target = Spawn("FAST", vector3(0, 0, 2000));
    StrikeGroup* group = Form({a, b, c}, "Ring");
    NULLPoint* A = group->getAltProxyA();
    NULLPoint* S = group->getAltProxyS();
    ASSERT_NE(A, nullptr) << "a sphere formation has its proxies";
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(A->m_orientAction, -1);
    EXPECT_EQ(S->m_orientAction, 0);
    EXPECT_TRUE(universe->getAwakeEnts().has(A)) << "in the universe";
    group->flushLayout();
    ASSERT_TRUE(group->isLeader(a));

    struct Row {
        int32_t state;
        int32_t type;
        bool around;
        int32_t action;
        // What a (leader), b (agile) and c follow: 'S', 'A', 'a' (a's ship) or '-' (nothing).
        std::string follows;
        bool operator==(const Row&) const = default;
    };
    auto followOf = [&](const Squadron* squadron) {
        const uint32_t id = squadron->m_strikeGroupFollow.getID();
        return id == 0 ? '-' : id == A->getID() ? 'A' : id == S->getID() ? 'S' : id == a->m_ship->getID() ? 'a' : '?';
    };
    std::vector<Row> rows;
    auto tick = [&] {
        ASSERT_TRUE(group->update(0.05f));
        EXPECT_EQ(A->m_orientSettle, group->getAltOpenOrient());
        EXPECT_EQ(S->m_orientSettle, group->getAltOpenOrient());
        EXPECT_EQ(A->getPosition(), S->getPosition());
        const Row row{group->getAltOpenState(), group->getAltCenterType(), group->getAltExtLayout(), A->m_orientAction,
                      std::string{followOf(a), followOf(b), followOf(c)}};
        if (rows.empty() || !(rows.back() == row))
            rows.push_back(row);
    };
    tick();
    ASSERT_TRUE(group->setAltCenter(target->m_ship->getEntID(), 1));
    for (int i = 0; i < 60 && group->getAltOpenState() != 2; ++i)
        tick();
    EXPECT_EQ(A->getPosition(), target->m_ship->getPosition()) << "the proxies sit on the centre";
    tick();
    EXPECT_FALSE(group->setAltCenter(EntID(), 1));
    tick();
    tick();
    // Each member to its station about the leader: the tween runs down, and the centre closes.
    for (int i = 0; i < 60 && group->getAltOpenState() != 0; ++i) {
        const matrix3 R = a->m_ship->getCoordSys();
        for (Squadron* squadron : {b, c})
            squadron->m_ship->setPosition(a->m_ship->getPosition() + squadron->m_strikeGroupMember->vectorFromRoot * R);
        tick();
    }
    const std::vector<Row> expected = {
        {0, 0, false, -1, "-aa"},
        {1, 0, true, -1, "SAS"},
        {2, 1, true, 1, "SAS"},
        {1, 0, true, -1, "SAS"},
        {2, 0, false, -1, "-aa"},
        {0, 0, false, -1, "-aa"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].state, expected[i].state) << i;
        EXPECT_EQ(rows[i].type, expected[i].type) << i;
        EXPECT_EQ(rows[i].around, expected[i].around) << i;
        EXPECT_EQ(rows[i].action, expected[i].action) << i;
        EXPECT_EQ(rows[i].follows, expected[i].follows) << i;
    }
}

// A surrounded ship is slowed while the ring is closed on it: by 1 - 0.125 k (surround) or
// 1 - 0.25 k (close surround) with k = (population - 7) / 7 within 0 .. 1.
TEST_F(StrikeGroupTest, ASurroundedShipIsSlowed)
{
    Formation("Net")->m_layoutMode = SGLayout_Sphere;
    struct Case {
        int members;
        int32_t type;
        float scale;
    };
    for (const Case& k : {Case{7, 1, 1.0f}, Case{9, 1, 1.0f - 0.125f * 2.0f / 7.0f}, Case{14, 1, 0.875f},
                          Case{20, 2, 0.75f}, Case{9, 2, 1.0f - 0.25f * 2.0f / 7.0f}}) {
        std::vector<Squadron*> squadrons;
        for (int i = 0; i < k.members; ++i)
            squadrons.push_back(Spawn("SLOW", vector3(static_cast<float>(i) * 60.0f, 0, 0)));
        Squadron* target = Spawn("FAST", vector3(0, 0, 3000));
        StrikeGroup* group = Form(squadrons, "Net");
        group->flushLayout();
        ASSERT_TRUE(group->setAltCenter(target->m_ship->getEntID(), k.type));
        for (int i = 0; i < 200 && !(group->getAltOpenState() == 0 && group->getAltCenterType() == k.type); ++i) {
            ASSERT_TRUE(group->update(0.05f));
            // Each member holds its station about the target.
            const matrix3 R = target->m_ship->getCoordSys();
            for (Squadron* squadron : squadrons)
                squadron->m_ship->setPosition(target->m_ship->getPosition() + squadron->m_strikeGroupMember->vectorFromRoot * R);
        }
        ASSERT_EQ(group->getAltOpenState(), 0) << k.members;
        target->m_speedScale = 1.0f;
        ASSERT_TRUE(group->update(0.05f));
        EXPECT_NEAR(target->m_speedScale, k.scale, 1e-6) << k.members << " type " << k.type;
        for (Squadron* squadron : squadrons)
            EXPECT_EQ(squadron->m_speedScale, 1.0f) << "the members fly on";
    }
}

// The box the members will cover: the centre squadron's own, widened by each member's moved to
// its station (all ships at the origin, so each box is the ship's radius about its station).
TEST_F(StrikeGroupTest, IdealExtentsCoverEveryStation)
{
    Formation("Globe")->m_layoutMode = SGLayout_Sphere;
    std::vector<Squadron*> squadrons = {Spawn("SLOW"), Spawn("SLOW"), Spawn("SLOW")};
    StrikeGroup* group = Form(squadrons, "Globe");
    group->flushLayout();
    vector3 low;
    vector3 high;
    ASSERT_TRUE(group->getIdealExtents(low, high));
    double want[2][3] = {{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
    // Each station widened by the half extents of its ship's model box (centred on the ship).
    for (Squadron* squadron : squadrons) {
        const vector3 e = squadron->m_formation->getFormationExtents();
        const vector3& at = squadron->m_strikeGroupMember->vectorFromRoot;
        const double p[3] = {at.x, at.y, at.z};
        const double half[3] = {e.x, e.y, e.z};
        for (int axis = 0; axis < 3; ++axis) {
            want[0][axis] = std::min(want[0][axis], p[axis] - half[axis]);
            want[1][axis] = std::max(want[1][axis], p[axis] + half[axis]);
        }
    }
    EXPECT_GT(want[1][0] - want[0][0], 2.0 * squadrons[0]->m_ship->getBoundingSphere().Radius) << "stations apart";
    EXPECT_NEAR(low.x, want[0][0], 1e-3);
    EXPECT_NEAR(low.y, want[0][1], 1e-3);
    EXPECT_NEAR(low.z, want[0][2], 1e-3);
    EXPECT_NEAR(high.x, want[1][0], 1e-3);
    EXPECT_NEAR(high.y, want[1][1], 1e-3);
    EXPECT_NEAR(high.z, want[1][2], 1e-3);
    auto* empty = new StrikeGroup;
    universe->addStrikeGroup(empty);
    EXPECT_FALSE(empty->getIdealExtents(low, high)) << "no centre squadron";
}

// A batch of 3 places with 2 ships in the group and 1 empty place: the first ship lost while its
// mate flies on becomes one more empty place; the last one lost takes the batch's places with it.
TEST_F(StrikeGroupTest, LostBatchShipsCountTheirEmptyPlaces)
{
    Squadron* a = Spawn("SLOW");
    Squadron* b = Spawn("SLOW", vector3(100, 0, 0));
    Squadron* loose = Spawn("SLOW", vector3(200, 0, 0));
    ShipBatch* batch = ShipBatch::createBatch(3, a->m_ship);
    a->assignBatch(batch, false);
    b->assignBatch(batch, true);
    StrikeGroup* group = Form({a, b, loose});
    group->setBatchHolds(1);
    group->flushLayout();
    loose->removeFromStrikeGroup(false);
    EXPECT_EQ(group->getBatchHolds(), 1) << "a squadron without a batch";
    b->removeFromStrikeGroup(false);
    EXPECT_EQ(group->getBatchHolds(), 2) << "its mate is still in a group";
    a->removeFromStrikeGroup(false);
    EXPECT_EQ(group->getBatchHolds(), 0) << "the batch is gone from the group";
}

// Regrouping for a fight keeps a combat group's layout when it takes over one old group's members
// in order; it is laid out again when members of one old group part, when a vacancy is dropped
// behind a member, or when it mixes old groups.
TEST_F(StrikeGroupTest, RegroupingLaysOutOnlyWhatChanged)
{
    Formation("Talons");
    ShipStatic* f = SquadronKit::AbleType("TALON_F");
    f->strikeGroupSpeed = 100.0f;
    f->CombatFamily = 1;
    ShipStatic* o = SquadronKit::AbleType("TALON_O");
    o->strikeGroupSpeed = 100.0f;
    o->CombatFamily = 2;
    struct Case {
        const char* types;
        int lost;
        // Per new combat group in order: laid out again.
        std::vector<bool> layout;
    };
    for (const Case& k : {Case{"FFF", -1, {false}}, Case{"FOFO", -1, {true, true}}, Case{"FFOO", -1, {true, true}},
                          Case{"FFFF", 2, {true}}, Case{"FFFF", 3, {true}}}) {
        std::vector<Squadron*> squadrons;
        for (const char* t = k.types; *t != '\0'; ++t)
            squadrons.push_back(Spawn(*t == 'F' ? "TALON_F" : "TALON_O", vector3(static_cast<float>(t - k.types) * 100.0f, 0, 0)));
        StrikeGroup* group = Form(squadrons, "Talons");
        group->setStance(0);
        group->flushLayout();
        if (k.lost >= 0)
            squadrons[static_cast<size_t>(k.lost)]->removeFromStrikeGroup(false);
        ASSERT_EQ(group->getCombatGroup(0)->flags & StrikeGroupGroup::Layout, 0) << k.types;
        squadrons[0]->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Attack, nullptr));
        squadrons[0]->m_ship->setBattleTime(10.0f);
        group->updateGroupInCombat();
        ASSERT_EQ(group->getCombatType(), 2) << k.types;
        group->groupForCombat();
        ASSERT_EQ(group->getGroupLast(), static_cast<int32_t>(k.layout.size())) << k.types;
        for (size_t g = 0; g < k.layout.size(); ++g) {
            const StrikeGroupGroup* made = group->getCombatGroup(static_cast<int32_t>(g));
            EXPECT_EQ((made->flags & StrikeGroupGroup::Layout) != 0, k.layout[g]) << k.types << " lost " << k.lost << " group " << g;
            EXPECT_EQ(made->flags & (StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow), 0x30);
            EXPECT_NE(made->flags & StrikeGroupGroup::Shape, 0);
            EXPECT_EQ(made->popNow, static_cast<float>(made->curPop));
        }
        group->flushLayout();
        for (Squadron* squadron : squadrons)
            squadron->removeFromStrikeGroup(false);
    }
}

// Batches are made again on loading from the squadrons' saved tokens: one batch of the type's
// size with the three ships, in slot order, its token kept.
TEST_F(StrikeGroupTest, BatchesAreRebuiltOnLoading)
{
    QvTest::TempDir dir;
    const std::string file = dir / "batch.sav";
    ShipStatic* craft = SquadronKit::AbleType("SG_BATCHED");
    craft->strikeGroupSpeed = 100.0f;
    craft->buildBatch = 4;
    Formation("Wing");
    std::vector<uint32_t> ids;
    std::string bytes;
    {
        std::vector<Squadron*> squadrons = {Spawn("SG_BATCHED"), Spawn("SG_BATCHED", vector3(60, 0, 0)),
                                            Spawn("SG_BATCHED", vector3(120, 0, 0))};
        ShipBatch* batch = ShipBatch::createBatch(4, squadrons[0]->m_ship);
        batch->m_token = 7;
        squadrons[0]->assignBatch(batch, false);
        squadrons[1]->assignBatch(batch, true);
        squadrons[2]->assignBatch(batch, true);
        SquadronList listed;
        for (Squadron* squadron : squadrons) {
            listed.push_back(squadron);
            ids.push_back(squadron->m_id);
        }
        ASSERT_TRUE(StrikeGroup::formStrikeGroupBatch(listed, "Wing"));
        squadrons[0]->m_strikeGroup->flushLayout();
        bytes = SavedBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Batch"));
    }
    SimKit::World loaded(2);
    ASSERT_TRUE(LoadFile(file));
    Squadron* first = universe->findSquadron(ids[0]);
    ASSERT_NE(first, nullptr);
    ShipBatch* batch = first->m_batch;
    ASSERT_NE(batch, nullptr) << "rebuilt";
    EXPECT_EQ(batch->m_token, 7);
    EXPECT_EQ(batch->m_expectedSize, 4u) << "the type's batch size";
    EXPECT_EQ(batch->m_count, 3u);
    for (uint32_t id : ids) {
        Squadron* squadron = universe->findSquadron(id);
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->m_batch, batch);
    }
    EXPECT_EQ(first->m_strikeGroup->isBatch(), 1) << "three of four places";
    EXPECT_TRUE(bytes == SavedBytes()) << "the second save differs";
}

// Two batches of two ships saved in one group; on loading one batch's ship type is gone: the
// fatal message names it and the load stops there (it never plays on with a batch it cannot
// rebuild).
TEST_F(StrikeGroupTest, ABatchOfAMissingShipTypeStopsTheLoadNamingIt)
{
    QvTest::TempDir dir;
    const std::string file = dir / "lost.sav";
    // A strike-craft type built in batches of two.
    const auto craft = [](const char* name) {
        ShipStatic* type = SquadronKit::AbleType(name);
        type->strikeGroupSpeed = 100.0f;
        type->buildBatch = 2;
    };
    craft("SG_KEPT");
    craft("SG_LOST");
    Formation("Pairs");
    Squadron* keptLead = nullptr;
    {
        SquadronList listed;
        for (const char* name : {"SG_LOST", "SG_KEPT"}) {
            std::vector<Squadron*> pair = {Spawn(name, vector3(static_cast<float>(listed.size()) * 60.0f, 0, 0)),
                                           Spawn(name, vector3(static_cast<float>(listed.size()) * 60.0f + 30.0f, 0, 0))};
            ShipBatch* batch = ShipBatch::createBatch(2, pair[0]->m_ship);
            batch->m_token = std::string(name) == "SG_LOST" ? 3 : 5;
            pair[0]->assignBatch(batch, false);
            pair[1]->assignBatch(batch, true);
            for (Squadron* squadron : pair)
                listed.push_back(squadron);
            keptLead = pair[0];
        }
        ASSERT_NE(Form(std::vector<Squadron*>(listed.begin(), listed.end()), "Pairs"), nullptr);
        keptLead->m_strikeGroup->flushLayout();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Lost type"));
    }
    // The type's record goes; its ships come back without one and nothing can make it again.
    ASSERT_NE(universe, nullptr);
    Universe::Shutdown();
    staticClose();
    craft("SG_KEPT");
    SimKit::Diagnostics diagnostics;
    SimKit::World loaded(2);
    {
        QvTest::FatalReportsExpected fatal;
        EXPECT_FALSE(LoadFile(file)) << "the load stops";
    }
    EXPECT_TRUE(diagnostics.contains("Static info not found for ship type SG_LOST when restoring strike group batch information."));
    EXPECT_EQ(diagnostics.fatalCount(), 1u) << "one message, and the load goes no further";
}

// Docking one squadron of a batch that flies spread over the group's combat groups and shares
// them with others: the whole batch goes into one combat group of its own, led by the batch
// leader, marked as a docking batch and flying the type's batch formation; asked again, nothing
// moves.
TEST_F(StrikeGroupTest, DockingABatchPutsItIntoOneDockingGroup)
{
    ShipStatic* craft = SquadronKit::AbleType("SG_DOCKER");
    craft->strikeGroupSpeed = 100.0f;
    craft->buildBatch = 3;
    Formation("Mixed");
    Formation("DockDelta");
    craft->batchFormation = StrikeGroupFormationManager::getInstance()->getSGFormationByName("DockDelta");
    std::vector<Squadron*> batch = {Spawn("SG_DOCKER"), Spawn("SG_DOCKER", vector3(40, 0, 0)),
                                    Spawn("SG_DOCKER", vector3(80, 0, 0))};
    ShipBatch* made = ShipBatch::createBatch(3, batch[0]->m_ship);
    batch[0]->assignBatch(made, false);
    batch[1]->assignBatch(made, true);
    batch[2]->assignBatch(made, true);
    Squadron* outsider = Spawn("SLOW", vector3(120, 0, 0));
    StrikeGroup* group = Form({batch[0], outsider, batch[1], batch[2]}, "Mixed");
    ASSERT_NE(group, nullptr);
    group->flushLayout();
    // One of the batch flies alone, the rest share the default group with the outsider.
    group->groupAlone(batch[2]->m_strikeGroupMemIndex, nullptr);
    group->flushLayout();
    ASSERT_NE(batch[2]->m_strikeGroupMember->group, batch[1]->m_strikeGroupMember->group);

    Squadron* leader = group->groupDockingBatch(batch[1]->m_strikeGroupMember);
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(group->isLeader(leader));
    EXPECT_EQ(leader, batch[1]->getBatchLeader()) << "led by the batch leader";
    const int16_t docking = batch[1]->m_strikeGroupMember->group;
    ASSERT_GE(docking, 0);
    for (const Squadron* squadron : batch)
        EXPECT_EQ(squadron->m_strikeGroupMember->group, docking);
    EXPECT_NE(outsider->m_strikeGroupMember->group, docking) << "the outsider stays out";
    const StrikeGroupGroup* dock = group->getCombatGroup(docking);
    EXPECT_EQ(dock->curPop, 3);
    EXPECT_EQ(dock->vacancies, 0);
    EXPECT_EQ(dock->flags & 0x3F00, 0x2000) << "a docking batch, no other grouping mark";
    EXPECT_EQ(dock->formCRC, StrikeGroupFormationManager::getInstance()
                                 ->getSGFormation(static_cast<uint32_t>(craft->batchFormation))
                                 ->m_nameId)
        << "the type's batch formation";
    group->flushLayout();

    // Already one group of its own: asked again (for another ship of it), nothing is regrouped.
    const int32_t groups = group->getGroupLast();
    EXPECT_EQ(group->groupDockingBatch(batch[0]->m_strikeGroupMember), leader);
    EXPECT_EQ(group->getGroupLast(), groups);
    for (const Squadron* squadron : batch)
        EXPECT_EQ(squadron->m_strikeGroupMember->group, docking);

    // Without a batch: nothing.
    EXPECT_EQ(group->groupDockingBatch(outsider->m_strikeGroupMember), nullptr);
    EXPECT_EQ(group->groupDockingBatch(nullptr), nullptr);
}

// The group's dock: the first member (in joining order) whose dock command names a live carrier
// gives the group's carrier, and its command alone carries the mark; when that carrier dies the
// next such member's command takes it over, and without any the group has no carrier and no mark.
TEST_F(StrikeGroupTest, TheGroupsDockIsTheFirstDockCommandWithALiveCarrier)
{
    SimKit::carrierRecord("SG_CARRIER", "SGDocker");
    Ship* near = SimKit::spawnSquadronShip("SG_CARRIER", 0, vector3(0, 0, 3000));
    Ship* far = SimKit::spawnSquadronShip("SG_CARRIER", 0, vector3(0, 0, -3000));
    std::vector<Squadron*> members = {Spawn("SLOW"), Spawn("SLOW", vector3(40, 0, 0)), Spawn("SLOW", vector3(80, 0, 0)),
                                      Spawn("SLOW", vector3(120, 0, 0))};
    StrikeGroup* group = Form(members);
    // Member 0 has no dock command; 1 docks with the near carrier, 2 and 3 with the far one.
    const Ship* carriers[] = {nullptr, near, far, far};
    for (size_t i = 1; i < members.size(); ++i)
        ASSERT_TRUE(members[i]->orderDockCommand(carriers[i]->getEntID(), 0, Command::CO_Order, false, false, false, true, -1));
    auto marks = [&] {
        std::vector<int> out;
        for (Squadron* squadron : members) {
            const auto* dock = static_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
            out.push_back(dock == nullptr ? -1 : dock->m_groupsDock ? 1 : 0);
        }
        return out;
    };
    struct Step {
        Ship* kill;          // the carrier lost before asking
        const Ship* answer;  // the group's carrier
        std::vector<int> marks;  // per member: -1 no dock command, 1 marked, 0 not
    };
    const Step steps[] = {
        {nullptr, near, {-1, 1, 0, 0}},
        {nullptr, near, {-1, 1, 0, 0}},  // asked again: the same, still one mark
        {near, far, {-1, 0, 1, 0}},
        {far, nullptr, {-1, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        if (step.kill != nullptr)
            step.kill->takeDamage(1.0e9f, nullptr, 0, Ent::RD_Damage, false);
        EXPECT_EQ(group->getDockingShip(), step.answer);
        EXPECT_EQ(marks(), step.marks);
    }
}

// A batch of 5 places with 3 ships in a carrier whose hold repairs 100 a second: not full, so it
// needs refilling; each refill adds one ship at 0.1 health flying alone in the group, until 5; the
// new ships are then repaired 100 a second up to their 250; a full, sound batch needs nothing.
TEST_F(StrikeGroupTest, AHoldRefillsAndRepairsItsBatch)
{
    ShipStatic* carrierType = SquadronKit::AbleType("SG_CARRIER");
    SimKit::paradeHost(carrierType);
    auto* holdData = new ShipHoldStatic();
    holdData->m_defaultRepairRate = 100.0f;
    carrierType->setShipHoldStatic(holdData);
    ShipStatic* craft = SquadronKit::AbleType("SG_CRAFT");
    craft->strikeGroupSpeed = 100.0f;
    craft->maxhealth = 250.0f;
    craft->buildBatch = 5;
    Squadron* carrier = Spawn("SG_CARRIER", vector3(0, 0, -500));
    ShipHold* hold = carrier->m_ship->getShipHold();
    ASSERT_NE(hold, nullptr);
    std::vector<Squadron*> squadrons = {Spawn("SG_CRAFT"), Spawn("SG_CRAFT", vector3(50, 0, 0)),
                                        Spawn("SG_CRAFT", vector3(100, 0, 0))};
    ShipBatch* batch = ShipBatch::createBatch(5, squadrons[0]->m_ship);
    squadrons[0]->assignBatch(batch, false);
    squadrons[1]->assignBatch(batch, true);
    squadrons[2]->assignBatch(batch, true);
    Formation("Wing");
    SquadronList listed;
    for (Squadron* squadron : squadrons)
        listed.push_back(squadron);
    SquadronList none;
    EXPECT_FALSE(StrikeGroup::formStrikeGroupBatch(none, "Wing")) << "nobody to form";
    EXPECT_FALSE(StrikeGroup::formStrikeGroupBatch(listed, "NoSuchWing")) << "a formation not loaded";
    EXPECT_EQ(squadrons[0]->m_strikeGroup, nullptr);
    ASSERT_TRUE(StrikeGroup::formStrikeGroupBatch(listed, "Wing"));
    StrikeGroup* group = squadrons[0]->m_strikeGroup;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getBatchHolds(), 2) << "the batch's two empty places";
    group->flushLayout();
    Squadron* loose = Spawn("SLOW", vector3(0, 0, 300));
    EXPECT_FALSE(StrikeGroup::needsReplenishment(loose, hold, carrier->m_ship)) << "no batch";
    EXPECT_FALSE(StrikeGroup::needsRepairs(loose, hold));
    EXPECT_FALSE(StrikeGroup::replenishBatchShips(loose, hold, 0.05f));
    EXPECT_FALSE(StrikeGroup::isBatchDocked(loose)) << "no dock command";
    EXPECT_TRUE(StrikeGroup::isBatchDocked(squadrons[1])) << "every ship out of the hold: none waits to dock";
    // A dock command starting takes the member's out-of-the-hold mark; until it docks the batch
    // is not docked.
    squadrons[2]->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::OutOfHold;
    EXPECT_FALSE(StrikeGroup::isBatchDocked(squadrons[1])) << "a ship on its way in";
    squadrons[2]->m_strikeGroupMember->m_flags |= StrikeGroupMember::OutOfHold;
    for (uint32_t count : {4u, 5u}) {
        EXPECT_TRUE(StrikeGroup::needsReplenishment(squadrons[1], hold, carrier->m_ship));
        EXPECT_TRUE(StrikeGroup::needsRepairs(squadrons[1], hold)) << "not full";
        ASSERT_TRUE(StrikeGroup::replenishBatchShips(squadrons[1], hold, 0.05f));
        ASSERT_EQ(batch->m_count, count);
        Squadron* made = batch->m_ships[count - 1]->getSquadron();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_ship->getCurrentHealth(), 0.1f);
        EXPECT_EQ(made->m_strikeGroup, group);
        const StrikeGroupGroup* alone = group->getMemberGroup(made->m_strikeGroupMember);
        ASSERT_NE(alone, nullptr);
        EXPECT_NE(alone->flags & StrikeGroupGroup::Alone, 0);
        EXPECT_EQ(alone->curPop, 1);
    }
    EXPECT_EQ(group->getBatchHolds(), 0);
    EXPECT_EQ(group->getSquadrons().size(), 5u);
    EXPECT_FALSE(StrikeGroup::needsReplenishment(squadrons[1], hold, carrier->m_ship)) << "full";
    EXPECT_FALSE(StrikeGroup::replenishBatchShips(squadrons[1], hold, 0.05f)) << "full";
    EXPECT_TRUE(StrikeGroup::needsRepairs(squadrons[1], hold)) << "two ships at 0.1";
    Ship* fresh = batch->m_ships[4];
    struct Step {
        float health;
        bool still;
    };
    for (const Step& k : {Step{100.1f, true}, Step{200.1f, true}, Step{250.0f, false}}) {
        EXPECT_EQ(StrikeGroup::repairBatchShips(squadrons[0], hold, 1.0f), k.still);
        EXPECT_NEAR(fresh->getCurrentHealth(), k.health, 1e-3);
    }
    EXPECT_EQ(batch->m_ships[3]->getCurrentHealth(), 250.0f);
    EXPECT_FALSE(StrikeGroup::needsRepairs(squadrons[1], hold)) << "full and sound";
}

// Proximity: each station goes to the member whose ship is nearest to it (its own member first on
// a tie), among members of the same size. Ships are put on other members' stations in a known
// permutation; afterwards every station belongs to the squadron whose ship sits on it, except where
// the ship there is of another size.
TEST_F(StrikeGroupTest, StationsGoToTheNearestShipOfTheSameSize)
{
    Formation("Swarm")->m_layoutMode = SGLayout_Sphere;
    ShipStatic* bigger = SquadronKit::AbleType("BIGGER");
    bigger->strikeGroupSpeed = 100.0f;
    bigger->useLayoutBounds = true;
    bigger->layoutBoundX = 30.0f;
    bigger->layoutBoundY = 15.0f;
    bigger->layoutBoundZ = 60.0f;
    struct Case {
        const char* what;
        const char* third;
        // The station slot each of slots 1..3 is put on.
        std::vector<int32_t> placedOn;
        // The slot whose squadron holds each of stations 1..3 afterwards.
        std::vector<int32_t> holder;
    };
    for (const Case& k : {Case{"in place", "SLOW", {1, 2, 3}, {1, 2, 3}}, Case{"two swapped", "SLOW", {2, 1, 3}, {2, 1, 3}},
                          Case{"all three round", "SLOW", {2, 3, 1}, {3, 1, 2}},
                          Case{"another size stays", "BIGGER", {3, 2, 1}, {1, 2, 3}}}) {
        std::vector<Squadron*> squadrons = {Spawn("SLOW"), Spawn("SLOW", vector3(300, 0, 0)), Spawn("SLOW", vector3(600, 0, 0)),
                                            Spawn(k.third, vector3(900, 0, 0))};
        StrikeGroup* group = Form(squadrons, "Swarm");
        group->flushLayout();
        std::vector<Squadron*> atSlot(4);
        for (Squadron* squadron : squadrons)
            atSlot[static_cast<size_t>(squadron->m_strikeGroupMemIndex)] = squadron;
        ASSERT_EQ(atSlot[0], squadrons[0]) << k.what;
        const auto* frame = squadrons[0]->m_formation;
        ASSERT_NE(frame, nullptr);
        for (int32_t slot = 1; slot <= 3; ++slot) {
            const int32_t on = k.placedOn[static_cast<size_t>(slot - 1)];
            const vector3 station = group->getMemberWithIndex(on)->vectorFromRoot * frame->getCoordSys() + frame->getPosition();
            atSlot[static_cast<size_t>(slot)]->m_ship->setPosition(station);
        }
        group->getCombatGroup(0)->flags |= StrikeGroupGroup::Proximity;
        group->flushLayout();
        for (int32_t station = 1; station <= 3; ++station) {
            const Squadron* want = atSlot[static_cast<size_t>(k.holder[static_cast<size_t>(station - 1)])];
            EXPECT_EQ(group->getMemberWithIndex(station)->squadID, want->m_id) << k.what << " station " << station;
            EXPECT_EQ(want->m_strikeGroupMemIndex, station) << k.what << " re-linked";
        }
        for (Squadron* squadron : squadrons)
            squadron->removeFromStrikeGroup(false);
    }
}

// A group without member or group slots writes neither block and loads without them.
TEST_F(StrikeGroupTest, MissingBlocksAreSkipped)
{
    QvTest::TempDir dir;
    const std::string path = dir / "bare.sav";
    std::string bytes;
    {
        auto* bare = new StrikeGroup;
        bare->setFormationName("Bare");
        universe->addStrikeGroup(bare);
        bytes = SavedBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(path, L"Bare"));
    }
    EXPECT_EQ(bytes.find("MEMS"), std::string::npos);
    EXPECT_EQ(bytes.find("GRPS"), std::string::npos);
    EXPECT_EQ(bytes.find("HIST"), std::string::npos);
    SimKit::World loaded(2);
    ASSERT_TRUE(LoadFile(path));
    ASSERT_EQ(universe->getStrikeGroups().size(), 1u);
    const StrikeGroup* group = universe->getStrikeGroups().begin()->second;
    EXPECT_EQ(group->getMemberLast(), 0);
    EXPECT_EQ(group->getGroupLast(), 0);
    EXPECT_EQ(group->getHistory(), nullptr);
    EXPECT_TRUE(bytes == SavedBytes());
}

}  // namespace
