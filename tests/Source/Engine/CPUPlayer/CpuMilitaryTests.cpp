// The computer player's military command in a game world: where squadrons are placed and which
// become targets, activation, the attack call, merging and breaking of groups, the group helpers,
// defend positions and the saved form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"
#include "tests/Source/Engine/CPUPlayer/CpuMilitaryFixture.h"

namespace {

// Adds one squadron per row and reads back two separate results of AddSquadron: the group it made,
// if any, and the entry it put in the defend target list. The second half does the same for enemy
// squadrons and the attack target list. No think is run, so both must come from the add itself.
TEST_F(CpuMilitaryTest, EachKindOfSquadronGetsItsGroupAndTargetsTheirPriorities)
{
    // A row's classes and harvest flag are the input, the rest is the expected outcome. The two -1
    // values mean absence, and defendType is compared only where a defend target is expected, so
    // its 0 in the other rows says nothing.
    struct Case {
        const char* type;
        std::vector<int32_t> classes;
        bool harvests;
        int32_t groupKind;  // -1: no group
        bool active;
        int32_t defendPriority;  // -1: no defend target
        int32_t defendType;
    };
    // Three rows show which rule wins. The mothership is also a builder but gets priority 10 and
    // type 0, not the builder's 8 and 1. The refinery is worth defending yet gets no group. The
    // harvester is classed as a fighter, which would normally give it a group, but its harvest
    // ability keeps it out.
    const Case cases[] = {
        {"cpum_mothership", {CpuClassifier::eMotherShip, CpuClassifier::eBuilder}, false, 2, true, 10, 0},
        {"cpum_builder", {CpuClassifier::eBuilder}, false, 2, true, 8, 1},
        {"cpum_refinery", {CpuClassifier::eRefinery}, false, -1, false, 6, 2},
        {"cpum_gate", {CpuClassifier::eHyperspaceGate}, false, 3, true, -1, 0},
        {"cpum_scout", {CpuClassifier::eScout}, false, 1, true, -1, 0},
        {"cpum_platform", {CpuClassifier::ePlatform}, false, 4, true, -1, 0},
        {"cpum_corvette", {CpuClassifier::eCorvette}, false, 0, false, -1, 0},
        {"cpum_capital", {CpuClassifier::eCapital}, false, 0, false, -1, 0},
        {"cpum_nothing", {CpuClassifier::eNonThreat}, false, -1, false, -1, 0},
        {"cpum_harvester", {CpuClassifier::eFighter, CpuClassifier::eCollector}, true, -1, false, -1, 0},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The ability is set on the ship record below, after the spawn but before AddSquadron,
        // because the add is where the fleet command decides about the group.
        Squadron* squadron = Ship(1, c.type, c.classes, x += 100.0f);
        if (c.harvests)
            const_cast<ShipStatic*>(squadron->getLeadShip()->getShipStatic())->abilities[AB_Harvest] = true;
        fleet().AddSquadron(squadron);
        CpuSquadGroup* group = GroupOf(squadron);
        // Compares presence with expectation first and stops on a mismatch, so the checks inside
        // the if run just for rows that should have a group.
        ASSERT_EQ(group != nullptr, c.groupKind >= 0);
        if (group != nullptr) {
            EXPECT_EQ(group->m_kind, c.groupKind);
            EXPECT_EQ(group->m_activated, c.active);
            EXPECT_EQ(group->stateType(), SS_Idle);
        }
        const BaseTarget* target = fleet().GetDefendTargetList().find(squadron);
        ASSERT_EQ(target != nullptr, c.defendPriority >= 0);
        if (target != nullptr) {
            EXPECT_EQ(target->m_priority, c.defendPriority);
            EXPECT_EQ(target->m_type, c.defendType);
            EXPECT_EQ(target->m_radius, 6000.0f);
            EXPECT_EQ(target->m_memory, 10.0f);
        }
    }
    // Enemies: a builder that is a mothership 20, a builder 15, a refinery 15; radius 6000, memory 0.
    struct Enemy {
        const char* type;
        std::vector<int32_t> classes;
        int32_t priority;
        int32_t type_;
    };
    // The class lists are empty because the classifier is keyed by ship type, and the loop above
    // already registered these type names. An enemy cpum_mothership is therefore still both
    // mothership and builder and gets 20. The corvette is known too, but is no target.
    for (const Enemy& e : {Enemy{"cpum_mothership", {}, 20, 0}, Enemy{"cpum_builder", {}, 15, 1},
                           Enemy{"cpum_refinery", {}, 15, 2}, Enemy{"cpum_corvette", {}, -1, 0}}) {
        SCOPED_TRACE(e.type);
        Squadron* squadron = Ship(0, e.type, e.classes, x += 100.0f);
        fleet().AddEnemySquadron(squadron);
        const BaseTarget* target = fleet().GetAttackTargetList().find(squadron);
        ASSERT_EQ(target != nullptr, e.priority >= 0);
        if (target != nullptr) {
            EXPECT_EQ(target->m_priority, e.priority);
            EXPECT_EQ(target->m_type, e.type_);
            EXPECT_EQ(target->m_radius, 6000.0f);
            EXPECT_EQ(target->m_memory, 0.0f);
        }
    }
}

// Builds each group by hand and runs a single think, which has to do two things in turn: activate
// the group when it is large or valuable enough, and then move an active idle group on to
// defending.
TEST_F(CpuMilitaryTest, AGroupBecomesActiveAtFiveSquadronsOrAValueOfTwoHundred)
{
    // Five lone fighters far apart would each be a group; these stand together and merge first.
    fleet().cp_dynamicMergeDistSq = 0.0f;  // no merging: each case builds its group by hand
    struct Case {
        int squadrons;
        int32_t valueEach;
        bool active;
    };
    // Either limit is enough and both are inclusive. 4 x 49 = 196 stays below 200 with four
    // squadrons, 4 x 50 = 200 reaches the value, 5 x 1 is worth only 5 but reaches the count, and
    // a single squadron passes at 200 and fails at 199.
    const Case cases[] = {{4, 49, false}, {4, 50, true}, {5, 1, true}, {1, 200, true}, {1, 199, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.squadrons) + " x " + std::to_string(c.valueEach));
        // Groups of earlier cases stay in the fleet command, so each case gets its own row in z.
        // The members stand 100 apart, close enough not to be split off as stragglers. The type
        // name carries the value because the value is written to the type's record.
        z += 20000.0f;
        std::vector<Squadron*> members;
        for (int i = 0; i < c.squadrons; ++i)
            members.push_back(Ship(1, ("cpum_f" + std::to_string(c.valueEach)).c_str(), {CpuClassifier::eFighter},
                                   100.0f * i, c.valueEach, z));
        // Only the first squadron goes through AddSquadron, which makes the group. The others are
        // pushed onto it directly, since adding them the same way would give each a group of its
        // own.
        fleet().AddSquadron(members[0]);
        CpuSquadGroup* group = GroupOf(members[0]);
        ASSERT_NE(group, nullptr);
        for (size_t i = 1; i < members.size(); ++i)
            group->push_back(members[i]);
        Think();
        EXPECT_EQ(group->m_activated, c.active);
        EXPECT_EQ(group->stateType(), c.active ? SS_Defend : SS_Idle) << "an active idle group defends";
    }
}

// AttackNow only raises a flag, and the next update turns a share of the active groups into
// attackers. Each case counts how many of the groups that were idle changed state, and whether the
// flag was lowered again.
TEST_F(CpuMilitaryTest, AttackNowSendsItsShareOfTheActiveGroups)
{
    fleet().cp_dynamicMergeDistSq = 0.0f;
    struct Case {
        float percent;
        int idle;
        int attacking;
        int converted;
    };
    // k = n - trunc((100 - percent) x (n + a) / 100), worked by hand.
    const Case cases[] = {{100.0f, 3, 0, 3}, {50.0f, 3, 1, 1}, {50.0f, 4, 0, 2}, {0.0f, 2, 0, 0}, {-50.0f, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "% of " + std::to_string(c.idle) + " + " + std::to_string(c.attacking));
        // Groups from earlier cases go: their squadrons are retired from the world.
        for (CpuSquadGroup* group : std::vector<CpuSquadGroup*>(fleet().groups()))
            for (Squadron* squadron : std::vector<Squadron*>(group->m_squadrons.begin(), group->m_squadrons.end()))
                fleet().RemoveSquadron(squadron);
        // The data collection clears out the groups emptied above, so that they do not count in
        // the share worked out for this case.
        fleet().CleanupAndDataCollectionPhase();
        std::vector<CpuSquadGroup*> groups;
        for (int i = 0; i < c.idle + c.attacking; ++i) {
            // The pointer difference is the index of the case, so every case has its own row 50000
            // apart and its groups stand 30000 apart within it. A value of 250 is above the
            // activation value, so the groups count as active by the normal rule too.
            Squadron* squadron = Fighter(30000.0f * (i + 1), 250, 50000.0f * (&c - cases));
            fleet().AddSquadron(squadron);
            groups.push_back(GroupOf(squadron));
            groups.back()->m_activated = true;
            // The first c.idle groups stay idle and the rest attack from the start. The count
            // further down looks at the first ones only, so groups that were attacking already are
            // not taken for converted ones.
            if (i >= c.idle)
                groups.back()->SendOrderRequest(SS_Attack);
        }
        // The call is written to the log at this trace level, and the last check of the test looks
        // for that line in the collected diagnostics.
        cpu->common().traceLevel = 2;
        fleet().cp_attackPercent = c.percent;
        fleet().AttackNow();
        ASSERT_TRUE(fleet().m_attackNowFlag);
        fleet().CleanupAndDataCollectionPhase();
        fleet().Update();
        int attacking = 0;
        for (int i = 0; i < c.idle; ++i)
            attacking += groups[i]->stateType() == SS_Attack ? 1 : 0;
        EXPECT_EQ(attacking, c.converted);
        // The flag is lowered only once at least one group has converted. With 0% it stays up, so
        // the call is tried again at a later update.
        EXPECT_EQ(fleet().m_attackNowFlag, c.converted == 0) << "the call waits while nothing converts";
    }
    EXPECT_NE(std::find_if(diagnostics.lines().begin(), diagnostics.lines().end(),
                           [](const std::string& l) { return l.find("AttackNow called!") != std::string::npos; }),
              diagnostics.lines().end());
}

// Places two groups side by side, runs one think and tells a merge from the number of groups,
// which drops by one. The merge settings keep their defaults here, so the rows pin those defaults.
TEST_F(CpuMilitaryTest, NearbyGroupsMergeWithinTheirLimits)
{
    struct Case {
        int sizeA;
        int sizeB;
        int32_t valueEach;
        float apart;
        bool merged;
    };
    // Each limit is tried from both sides. Distance: 5999 merges and 6001 does not. Size: 6 + 7 =
    // 13 squadrons merge, 7 + 7 = 14 do not. Value: 2 x 150 = 300 merges, 2 x 151 = 302 does not.
    // A change to a default distance, size or value limit has to be followed here.
    const Case cases[] = {
        {1, 1, 10, 100.0f, true},    {1, 1, 10, 5999.0f, true},  {1, 1, 10, 6001.0f, false},
        {7, 7, 1, 100.0f, false},    {6, 7, 1, 100.0f, true},    {1, 1, 151, 100.0f, false},
        {1, 1, 150, 100.0f, true},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizeA) + "+" + std::to_string(c.sizeB) + " worth " + std::to_string(c.valueEach) +
                     " at " + std::to_string(c.apart));
        z += 40000.0f;
        for (CpuSquadGroup* group : std::vector<CpuSquadGroup*>(fleet().groups()))
            for (Squadron* squadron : std::vector<Squadron*>(group->m_squadrons.begin(), group->m_squadrons.end()))
                fleet().RemoveSquadron(squadron);
        // Drops the emptied groups of the previous case before new ones are made, otherwise they
        // would be counted in the number taken before the merge and vanish during it.
        fleet().CleanupAndDataCollectionPhase();
        const std::string type = "cpum_m" + std::to_string(c.valueEach);
        std::vector<CpuSquadGroup*> made;
        for (int g = 0; g < 2; ++g) {
            const int size = g == 0 ? c.sizeA : c.sizeB;
            // Both leads share the same z, so the distance between them is exactly the row's
            // value. The further members are strung out along z in steps of 10 and do not alter
            // it.
            Squadron* lead = Ship(1, type.c_str(), {CpuClassifier::eFighter}, g * c.apart, c.valueEach, z);
            fleet().AddSquadron(lead);
            made.push_back(GroupOf(lead));
            for (int i = 1; i < size; ++i)
                made.back()->push_back(Ship(1, type.c_str(), {CpuClassifier::eFighter}, g * c.apart, c.valueEach, z + 10.0f * i));
        }
        const size_t before = fleet().groups().size();
        fleet().CleanupAndDataCollectionPhase();
        fleet().Update();
        EXPECT_EQ(fleet().groups().size(), c.merged ? before - 1 : before);
    }
}

// Calls the splitting step directly on a group of two, a lead at x = 0 and one other that is
// either far away or slow. The limits lie at a distance of 10000 and a speed of 5, each tried just
// above and just below.
TEST_F(CpuMilitaryTest, AStragglerFarFromItsLeadOrTooSlowIsSplitOff)
{
    fleet().cp_dynamicMergeDistSq = 0.0f;
    struct Case {
        float offset;
        float speed;
        bool split;
    };
    // Speeds are top speeds with formation.
    const Case cases[] = {{9999.0f, 200.0f, false}, {10001.0f, 200.0f, true}, {100.0f, 4.99f, true}, {100.0f, 5.01f, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " at speed " + std::to_string(c.speed));
        z += 40000.0f;
        Squadron* lead = Fighter(0.0f, 1, z);
        fleet().AddSquadron(lead);
        CpuSquadGroup* group = GroupOf(lead);
        // Two squadrons worth 1 each would not become active by themselves. Setting the flag by
        // hand makes it possible to see that a group split off from an active one is active as
        // well.
        group->m_activated = true;
        const std::string type = "cpum_s" + std::to_string(static_cast<int>(c.speed * 100.0f));
        Squadron* other = Ship(1, type.c_str(), {CpuClassifier::eFighter}, c.offset, 1, z);
        auto* data = const_cast<ShipStatic*>(other->getLeadShip()->getShipStatic());
        // The engine speed in the record is not the speed with formation, so it is scaled by the
        // ratio of the two. If an engine speed of 200 gave 160 in formation, a wanted 4.99 would
        // need 4.99 x 200 / 160 = 6.2375. The next line confirms that the scaling hit the wanted
        // speed.
        data->mainEngineMaxSpeed = c.speed * data->mainEngineMaxSpeed / other->getLeadShip()->getMaxSpeedWithFormation();
        ASSERT_NEAR(other->getLeadShip()->getMaxSpeedWithFormation(), c.speed, 0.001f);
        group->push_back(other);
        fleet().BreakGroupByDistance(*group);
        EXPECT_EQ(group->m_squadrons.has(other), !c.split);
        if (c.split) {
            ASSERT_NE(GroupOf(other), nullptr);
            EXPECT_TRUE(GroupOf(other)->m_activated) << "the new group keeps the activation";
        }
    }
}

// Pins what the group helpers return when there is nothing to measure, because callers compare
// these numbers without asking first whether the group is empty, asleep or stuck.
TEST_F(CpuMilitaryTest, GroupHelpersAnswerForEmptyAndImmobileGroups)
{
    Squadron* a = Fighter(0.0f);
    fleet().AddSquadron(a);
    CpuSquadGroup* group = GroupOf(a);
    // The distances are squared: 300 x 300 + 400 x 400 = 250000, not 500. With a single squadron
    // the closest and the furthest are the same one.
    EXPECT_EQ(CpuHelper::ClosestToPos(*group, vector3(300, 0, 400)), 250000.0f);
    EXPECT_EQ(CpuHelper::FurthestToPos(*group, vector3(300, 0, 400)), 250000.0f);
    // A sleeping squadron is skipped, which leaves the group empty for these helpers. They then
    // return their starting values: the largest float for the closest, and the smallest positive
    // normal float, not zero, for the furthest.
    a->m_sleeping = true;
    EXPECT_EQ(CpuHelper::ClosestToPos(*group, vector3::zero), 3.4028235e38f);
    EXPECT_EQ(CpuHelper::FurthestToPos(*group, vector3::zero), 1.1754944e-38f);
    a->m_sleeping = false;
    EXPECT_FLOAT_EQ(CpuHelper::CalcETA(group->m_squadrons, vector3(0, 0, 4000)),
                    4000.0f / a->getLeadShip()->getMaxSpeedWithFormation());
    // Zero speed yields a travel time of 0 rather than an infinite one, and so does an empty list.
    // A caller must therefore not read 0 as having arrived without checking that the group can
    // move.
    const_cast<ShipStatic*>(a->getLeadShip()->getShipStatic())->mainEngineMaxSpeed = 0.0f;
    EXPECT_EQ(CpuHelper::CalcETA(group->m_squadrons, vector3(0, 0, 4000)), 0.0f) << "a group that cannot move";
    EXPECT_EQ(CpuHelper::MinSpeedOfGroup(SquadronList()), 0.0f);
    EXPECT_EQ(CpuHelper::CalcETA(SquadronList(), vector3(0, 0, 4000)), 0.0f);
}

// Covers the position a group takes up near the defend targets, which lies 3000 from them on the
// side of the map's origin, and then the smallest case of the gate search.
TEST_F(CpuMilitaryTest, DefendPositionsAndGatesFollowTheTargets)
{
    vector3 out;
    // Without a defend target both functions report failure through their return value, so the
    // position in out is meaningful only after a true.
    EXPECT_FALSE(fleet().GetBestDefendPosition(vector3::zero, out, 8000.0f)) << "no defend targets";
    EXPECT_FALSE(fleet().GetSafeRetreatPos(vector3::zero, out));
    fleet().AddDefendTarget(vector3::zero, 5, 3);
    ASSERT_TRUE(fleet().GetBestDefendPosition(vector3(5000, 0, 0), out, 8000.0f));
    // A target at the origin has no direction towards the origin, so the result falls back to the
    // negative x axis. The small 0.005 comes along with that and shows up again in the waiting
    // points of other tests.
    EXPECT_NEAR(out.x, -3000.0f + 0.005f, 0.01f) << "3000 along the negative x axis";
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
    // Two targets within the radius: their average, then 3000 towards the origin.
    fleet().AddDefendTarget(vector3(20000, 0, 0), 5, 3);
    fleet().AddDefendTarget(vector3(24000, 0, 0), 5, 3);
    // Seen from x = 23000 the targets at 20000 and 24000 are 3000 and 1000 away and count, while
    // the one at the origin lies 23000 away and is outside the 8000. The average is 22000, and
    // 3000 towards the origin gives 19000.
    ASSERT_TRUE(fleet().GetBestDefendPosition(vector3(23000, 0, 0), out, 8000.0f));
    EXPECT_NEAR(out.x, 19000.0f, 0.01f);
    // One gate alone shortens nothing.
    Squadron* gate = Ship(1, "cpum_gate", {CpuClassifier::eHyperspaceGate}, 500.0f);
    fleet().AddSquadron(gate);
    // The gate list is checked after a data collection, which is part of every think and has to
    // come before the path search that uses the list.
    fleet().CleanupAndDataCollectionPhase();
    EXPECT_EQ(fleet().gates().size(), 1u);
    EXPECT_EQ(fleet().FindHyperspaceGateForPath(vector3::zero, vector3(90000, 0, 0), 10.0f), nullptr);
}

// Saves the fleet command to memory, restores the bytes into a second one and compares the two.
// The state is made to differ from a fresh one first, so that values left at their defaults would
// be noticed.
TEST_F(CpuMilitaryTest, TheSavedFormBringsBackTargetsGroupsAndNoEnemy)
{
    Squadron* mothership = Ship(1, "cpum_mothership", {CpuClassifier::eMotherShip}, 0.0f);
    Squadron* fighter = Fighter(500.0f);
    Squadron* enemy = Ship(0, "cpum_builder", {CpuClassifier::eBuilder}, 30000.0f);
    Add({mothership, fighter});
    fleet().AddEnemySquadron(enemy);
    // These two lines are the differences to look for after the restore: a group size limit of 9,
    // and a group that is defending instead of idle.
    fleet().cp_maxGroupSize = 9;
    GroupOf(fighter)->SendOrderRequest(SS_Defend);
    ASSERT_EQ(fleet().ChosenEnemy(), nullptr);

    // The calls have a fixed order: begin, save, end, and only then are the bytes taken out.
    // Finding the state machine token in them shows that the groups were written before the
    // restore is tried.
    SaveGameData out(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    out.beginSaving(SaveType_Full);
    ASSERT_TRUE(fleet().save(&out, SaveType_Full));
    out.endSaving();
    const std::string bytes = SimKit::bytesOf(out);
    ASSERT_NE(bytes.find("FCStateMachines"), std::string::npos);

    CpuCommon& common = cpu->common();
    // The second fleet command shares the first one's common data and lives in the same world, so
    // squadrons named in the save resolve to the very same objects and can be looked up by pointer
    // below.
    CpuFleetCommand restored(common);
    {
        // The fixture mounts its temporary folder under the Data alias, so a file written there
        // opens as Data:fleet.sav.
        QvTest::WriteFile(dir / "fleet.sav", bytes);
        SaveGameData in("Data:fleet.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(restored.restore(&in));
    }
    EXPECT_EQ(restored.cp_maxGroupSize, 9u);
    EXPECT_EQ(restored.ChosenEnemy(), nullptr) << "666 is no enemy";
    // Stops on a different number of groups, since the loop indexes both lists with the same i.
    // Groups are compared by position, so their order has to survive the save as well.
    ASSERT_EQ(restored.groups().size(), fleet().groups().size());
    for (size_t i = 0; i < restored.groups().size(); ++i) {
        EXPECT_EQ(restored.groups()[i]->m_kind, fleet().groups()[i]->m_kind);
        EXPECT_EQ(restored.groups()[i]->stateType(), fleet().groups()[i]->stateType());
        EXPECT_EQ(restored.groups()[i]->subState(), 0) << "states restart";
    }
    const BaseTarget* home = restored.GetDefendTargetList().find(mothership);
    ASSERT_NE(home, nullptr) << "the mothership's group re-applies the defend-target rule";
    EXPECT_EQ(home->m_priority, 10);
    // AddEnemySquadron was never called on the restored fleet command, so this target can only
    // have come from the saved data.
    EXPECT_NE(restored.GetAttackTargetList().find(enemy), nullptr);
}


// Enemy values are written straight into the targets, with no data collection in between that
// would compute them anew. First comes the plain choice of a threatened target, then the stricter
// one for a group that is busy attacking.
TEST_F(CpuMilitaryTest, ThreatenedDefendTargetsAreChosenByThreatPriorityAndReach)
{
    // Equal (threat + 1) x priority: the first in list order.
    const uint32_t first = fleet().AddDefendTarget(vector3(1000, 0, 0), 2, 3);
    const uint32_t second = fleet().AddDefendTarget(vector3(-1000, 0, 0), 3, 3);
    const uint32_t calm = fleet().AddDefendTarget(vector3(0, 0, 1000), 50, 3);
    fleet().RetrieveDefendTarget(first)->m_enemyValue.fighter = 5;   // (5 + 1) x 2 = 12
    fleet().RetrieveDefendTarget(second)->m_enemyValue.fighter = 3;  // (3 + 1) x 3 = 12
    // Counted by the same formula this target would win easily with (2 + 1) x 50 = 150 against 12.
    // It has to be left out because a threat must be above 2.
    fleet().RetrieveDefendTarget(calm)->m_enemyValue.fighter = 2;    // a threat of 2 is no threat
    BaseTarget* chosen = fleet().FindClosestThreatenedDefendTarget(vector3::zero, 8000.0f);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_id, first);
    // From z = 20000 even the nearest target, the calm one, is 19000 away, well past the reach of
    // 8000.
    EXPECT_EQ(fleet().FindClosestThreatenedDefendTarget(vector3(0, 0, 20000), 8000.0f), nullptr) << "out of reach";
    for (uint32_t id : {first, second, calm})
        fleet().RemoveDefendTarget(id);

    // An attack group answers a call no more than 130 seconds away at its slowest speed.
    Squadron* lead = Fighter(0.0f);
    fleet().AddSquadron(lead);
    CpuSquadGroup* group = GroupOf(lead);
    const float speed = lead->getLeadShip()->getMaxSpeedWithFormation();
    // The distances below are multiples of this speed, so a speed of zero would put the targets on
    // top of the group and make the cases meaningless.
    ASSERT_GT(speed, 0.0f);
    struct Case {
        float seconds;
        bool chosen;
    };
    for (const Case& c : {Case{129.0f, true}, Case{131.0f, false}}) {
        SCOPED_TRACE(c.seconds);
        // The target is placed by travel time: seconds x speed away along x, with the lead at the
        // origin. Its threat of 1000 leaves the travel time as the thing that decides.
        const uint32_t id = fleet().AddDefendTarget(vector3(c.seconds * speed, 0, 0), 10, 3);
        fleet().RetrieveDefendTarget(id)->m_enemyValue.fighter = 1000;
        BaseTarget* answer = fleet().FindBestDefendTargetForAttackers(*group);
        EXPECT_EQ(answer != nullptr && answer->m_id == id, c.chosen);
        fleet().RemoveDefendTarget(id);
    }
    // A squadron that cannot move keeps the whole group home.
    const uint32_t near = fleet().AddDefendTarget(vector3(100, 0, 0), 10, 3);
    fleet().RetrieveDefendTarget(near)->m_enemyValue.fighter = 1000;
    // Asked first with the mobile squadron alone, to show that the target is acceptable. The null
    // after adding the stuck one is then due to that squadron and not to the target.
    EXPECT_NE(fleet().FindBestDefendTargetForAttackers(*group), nullptr);
    Squadron* stuck = Ship(1, "cpum_stuck", {CpuClassifier::eFighter}, 50.0f);
    const_cast<ShipStatic*>(stuck->getLeadShip()->getShipStatic())->mainEngineMaxSpeed = 0.0f;
    group->push_back(stuck);
    EXPECT_EQ(fleet().FindBestDefendTargetForAttackers(*group), nullptr);
}

// Steps the idle state by calling the group's own Update, with the squadrons moved by hand between
// the calls. The group of two stays too small and too cheap to become active, so it remains idle
// throughout.
TEST_F(CpuMilitaryTest, AnIdleGroupGathersAtItsWaitingPointAndIsCalledBackWhenOneDrifts)
{
    fleet().cp_dynamicMergeDistSq = 0.0f;
    fleet().AddDefendTarget(vector3(10000, 0, 0), 5, 3);  // waiting point (7000, 0, 0)
    Squadron* a = Fighter(7000.0f, 1, 100.0f);
    Squadron* b = Fighter(7000.0f, 1, -100.0f);
    fleet().AddSquadron(a);
    CpuSquadGroup* group = GroupOf(a);
    group->push_back(b);
    fleet().CleanupAndDataCollectionPhase();
    group->Update();
    EXPECT_EQ(group->m_idle.m_subState, 1) << "gathered: no order, placed";
    EXPECT_NEAR(group->m_idle.m_waitPoint.x, 7000.005f, 0.01f);
    // b drifts 2600 away: the group is ordered back and waits in sub-state 4.
    b->getLeadShip()->setTransform(vector3(7000, 0, 2600), matrix3::ident);
    // Ship and formation are moved together. Moving just one would leave the squadron with two
    // different positions.
    b->m_formation->setPositionAndOrientation(vector3(7000, 0, 2600), matrix3::ident);
    group->Update();
    EXPECT_EQ(group->m_idle.m_subState, 4);
    b->getLeadShip()->setTransform(vector3(7000, 0, 2400), matrix3::ident);
    b->m_formation->setPositionAndOrientation(vector3(7000, 0, 2400), matrix3::ident);
    group->Update();
    EXPECT_EQ(group->m_idle.m_subState, 1) << "back within 2500";
}

}  // namespace

namespace {

// The five field carriers form one group and the cloakers two more, with all groups far apart. The
// update must gather the squadrons of a group that need the same switch into one order, and leave
// out those already in the right state.
TEST_F(CpuMilitaryTest, PassiveAbilitiesSwitchFieldsBothWaysAndCloaksOnlyOnOneOrderEachPerUpdate)
{
    // The abilities and their data are set on the records before the first ship of each type is
    // spawned, because a ship gets the managers its record asks for when it is made.
    ShipStatic* fieldType = Type("cpum_field");
    fieldType->abilities[AB_DefenseField] = true;
    fieldType->defenseFieldData = std::make_unique<DefenseFieldManagerStatic>();
    ShipStatic* cloakType = Type("cpum_cloak");
    cloakType->abilities[AB_Cloak] = true;
    cloakType->cloakData = std::make_unique<CloakStatic>();
    struct Field {
        bool fighting;
        bool on;
    };
    // Fighting with the field down: on; calm with it up: off; the other two stay as they are.
    const Field fields[] = {{true, false}, {false, true}, {true, false}, {false, false}, {true, true}};
    std::vector<Squadron*> fielders;
    for (const Field& f : fields) {
        Squadron* squadron = Ship(1, "cpum_field", {CpuClassifier::eFrigate}, 100.0f * fielders.size());
        squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Order));
        // Battle time is what tells a fighting ship from a calm one here: 10 counts as fighting, 0
        // as calm.
        squadron->getLeadShip()->setBattleTime(f.fighting ? 10.0f : 0.0f);
        // Up or down as the ship's field state says.
        if (f.on)
            squadron->getLeadShip()->setMadStateOn(MADSTATE_DefenseFieldActivate);
        fielders.push_back(squadron);
    }
    GroupOfAll({fielders[0], fielders[1], fielders[2], fielders[3], fielders[4]});
    // Cloakers: a group that sees an enemy (one cloaked, one not) and one that sees none.
    Squadron* seeing = Ship(1, "cpum_cloak", {CpuClassifier::eFrigate}, 0.0f, 0, 20000.0f);
    Squadron* seeingCloaked = Ship(1, "cpum_cloak", {CpuClassifier::eFrigate}, 100.0f, 0, 20000.0f);
    Squadron* blind = Ship(1, "cpum_cloak", {CpuClassifier::eFrigate}, 0.0f, 0, 40000.0f);
    Squadron* blindCloaked = Ship(1, "cpum_cloak", {CpuClassifier::eFrigate}, 100.0f, 0, 40000.0f);
    for (Squadron* squadron : {seeing, seeingCloaked, blind, blindCloaked})
        squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Order));
    // The ships that count as cloaked are marked with the same state flag as a raised defense
    // field. Neither may get an order, the first because it is cloaked already, the second because
    // cloaks are not switched off even with no enemy around.
    seeingCloaked->getLeadShip()->setMadStateOn(MADSTATE_DefenseFieldActivate);
    blindCloaked->getLeadShip()->setMadStateOn(MADSTATE_DefenseFieldActivate);
    GroupOfAll({seeing, seeingCloaked});
    GroupOfAll({blind, blindCloaked});
    Squadron* enemy = Ship(0, "cpum_enemy", {}, 500.0f, 5, 20000.0f);
    // The blob is what makes a group see an enemy: it lists the group's members and the enemies
    // near them. The group at z = 40000 is in no blob and so sees nobody. push_back stores a copy,
    // so members and enemies must be filled in before it.
    CpuBlob blob(vector3(0, 0, 20000), 2000.0f);
    blob.m_members = {seeing, seeingCloaked};
    blob.m_enemies = {enemy};
    cpu->common().blobManager->m_ownBlobs.push_back(blob);

    // Orders are caught by the fixture and not carried out, so the ships are in the same state the
    // second time round and the same three orders must be sent again.
    for (int update = 0; update < 2; ++update) {
        SCOPED_TRACE(update);
        sent.clear();
        fleet().UpdatePassiveAbilities();
        ASSERT_EQ(sent.size(), 3u) << "one field-on, one field-off and one cloak-on order";
        // The order that switches on comes before the one that switches off, and within an order
        // the squadrons keep the order of the group.
        const auto switches = SentOf<DefenseFieldOrder>();
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_TRUE(switches[0]->on);
        ASSERT_EQ(switches[0]->squadrons.size(), 2u);
        EXPECT_EQ(switches[0]->squadrons[0], fielders[0]);
        EXPECT_EQ(switches[0]->squadrons[1], fielders[2]);
        EXPECT_FALSE(switches[1]->on);
        ASSERT_EQ(switches[1]->squadrons.size(), 1u);
        EXPECT_EQ(switches[1]->squadrons[0], fielders[1]);
        const auto cloaks = SentOf<CloakOrder>();
        ASSERT_EQ(cloaks.size(), 1u);
        EXPECT_TRUE(cloaks[0]->on) << "cloaks are never switched off";
        ASSERT_EQ(cloaks[0]->squadrons.size(), 1u);
        EXPECT_EQ(cloaks[0]->squadrons[0], seeing);
    }
}

// Sets threats, friends and the present target by hand and lets RecalcGoalTarget choose between
// two enemy builders. Every case rests on the first scoring 145 and the second 130 before any
// bonus or penalty.
TEST_F(CpuMilitaryTest, TheGoalWeighsTheFriendsAlreadyOnATargetAndTheGroupsOwnTarget)
{
    // Two enemy builders (priority 15) 3000 from the group: base score 150 + advantage / 2, the
    // advantage of nobody over their threat being minus the threat: 145 and 130.
    std::vector<BaseTarget*> targets;
    // The two stand at equal distance on opposite sides of the group, so the difference in score
    // comes from the threat alone: 150 - 10 / 2 = 145 and 150 - 40 / 2 = 130.
    for (const auto& [z, threat] : {std::pair<float, int32_t>{3000.0f, 10}, {-3000.0f, 40}}) {
        Squadron* enemy = Ship(0, "cpum_builder", {CpuClassifier::eBuilder}, 0.0f, 0, z);
        fleet().AddEnemySquadron(enemy);
        targets.push_back(fleet().GetAttackTargetList().find(enemy));
        targets.back()->m_enemyValue.fighter = threat;
        // Marks the target as analysed by hand. No data collection follows in this test, so the
        // threat and this flag stay as written.
        targets.back()->m_analysed = true;
    }
    Squadron* lead = Fighter(0.0f, 0);
    Squadron* helperLead = Fighter(0.0f, 0, 50000.0f);
    Add({lead, helperLead});
    CpuSquadGroup* group = GroupOf(lead);
    CpuSquadGroup* helper = GroupOf(helperLead);
    group->SendOrderRequest(SS_Attack);
    struct Case {
        const char* what;
        int helperOn;        // target index the helper group attacks, -1: the helper is idle
        int32_t helperValue;
        int own;             // the group's own target index, -1: none
        int chosen;
    };
    // Crowding costs 100 times the ratio of friends to threat, but only above 2.5: 40 / 10 costs
    // 400, 26 / 10 costs 260, 25 / 10 nothing. The present target earns 75, so the second reaches
    // 130 + 75 = 205 and beats 145. In the last row friends worth 25 times the threat take nothing
    // from it, as it is the group's own target.
    const Case cases[] = {
        {"the higher score", -1, 0, -1, 0},
        {"friends worth 4x the threat: -400", 0, 40, -1, 1},
        {"2.5x is no crowd", 0, 25, -1, 0},
        {"2.6x: -260", 0, 26, -1, 1},
        {"the own target: +75", -1, 0, 1, 1},
        {"the own target is never crowded", 1, 1000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is requested before the target id is written, so that entering the state
        // cannot overwrite the id. An id of 0 stands for no target.
        helper->SendOrderRequest(c.helperOn >= 0 ? SS_Attack : SS_Idle);
        helper->m_attack.m_attackTargetId = c.helperOn >= 0 ? targets[static_cast<size_t>(c.helperOn)]->m_id : 0;
        helper->m_value = CounterValue();
        helper->m_value.fighter = c.helperValue;
        group->m_attack.m_attackTargetId = c.own >= 0 ? targets[static_cast<size_t>(c.own)]->m_id : 0;
        // A group on no target counts towards every target: this one is worth nothing.
        group->m_value = CounterValue();
        fleet().RecalcGoalTarget(*group);
        EXPECT_EQ(fleet().CurrentAttackTarget(), targets[static_cast<size_t>(c.chosen)]);
    }
}

// A single defend target with a changing threat decides between two outcomes: sub-state 3 with a
// move to the target itself, or sub-state 2 with a move to the waiting point 3000 nearer the
// origin.
TEST_F(CpuMilitaryTest, ADefendGroupFightsAtAThreatAboveTwoAndOtherwiseWaitsBesideTheTarget)
{
    const uint32_t id = fleet().AddDefendTarget(vector3(8000, 0, 0), 10, 3);  // waiting point (5000, 0, 0)
    BaseTarget* target = fleet().RetrieveDefendTarget(id);
    Squadron* lead = Fighter(0.0f);
    fleet().AddSquadron(lead);
    CpuSquadGroup* group = GroupOf(lead);
    Advance(5.0f);
    struct Case {
        int32_t threat;
        int32_t subState;
        float destinationX;
    };
    const Case cases[] = {{6, 3, 8000.0f}, {5, 3, 8000.0f}, {3, 3, 8000.0f}, {2, 2, 5000.005f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threat);
        group->SendOrderRequest(SS_Defend);
        // Puts the last order far into the past, so that an order given in the previous case
        // cannot hold back the one expected now.
        group->m_defend.m_lastAttackOrder = -100.0f;
        target->m_enemyValue = CounterValue();
        target->m_enemyValue.fighter = c.threat;
        // The log is emptied before the update so that exactly one move order can be demanded for
        // this case.
        sent.clear();
        group->Update();
        EXPECT_EQ(group->subState(), c.subState);
        EXPECT_EQ(group->m_defend.m_targetId, id);
        const auto moves = SentOf<MoveOrder>();
        ASSERT_EQ(moves.size(), 1u) << "no enemy in sight: the group attack-moves there";
        EXPECT_TRUE(moves[0]->attackMove);
        EXPECT_NEAR(moves[0]->destination.x, c.destinationX, 0.01f);
    }
    // A target that calms to 5 is let go at once, but still the best: the group fights on there.
    group->SendOrderRequest(SS_Defend);
    target->m_enemyValue.fighter = 6;
    group->Update();
    ASSERT_EQ(group->subState(), 3);
    target->m_enemyValue.fighter = 5;
    group->Update();
    EXPECT_EQ(group->subState(), 3);
}

// Runs two thinks for a platform that can move and for one that cannot. Both must end in sub-state
// 1, which stops a later think from sending them off again, but only the first may get an order.
TEST_F(CpuMilitaryTest, AOneShotGroupMovesOnceNearHomeAndOneThatCannotMoveIsDone)
{
    fleet().AddDefendTarget(vector3(10000, 0, 0), 10, 3);  // waiting point (7000, 0, 0)
    SimKit::ableToMove(Type("cpum_platform"), false);
    struct Case {
        bool canMove;
        size_t moves;
    };
    float z = 0.0f;
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.canMove);
        // The first platform stays in the fleet for the second case. As no move order at all is
        // allowed there, that case also shows that the first one is not sent a second time.
        Squadron* platform = Ship(1, "cpum_platform", {CpuClassifier::ePlatform}, 9000.0f, 0, z += 500.0f);
        // The type is made immobile above and the ability is then set per ship, so both cases can
        // share one type. The assertion after it confirms that the switch decides whether a move
        // order can be executed.
        platform->getLeadShip()->setAbilityActive(AB_Move, c.canMove);
        ASSERT_EQ(platform->canExecuteOrder(OrderType::Move), c.canMove);
        fleet().AddSquadron(platform);
        CpuSquadGroup* group = GroupOf(platform);
        sent.clear();
        Think();
        EXPECT_EQ(group->stateType(), SS_OneShot);
        EXPECT_EQ(group->subState(), 1) << "sent, or done without moving";
        ASSERT_EQ(SentOf<MoveOrder>().size(), c.moves);
        if (c.moves != 0) {
            const MoveOrder* move = SentOf<MoveOrder>()[0];
            EXPECT_FALSE(move->attackMove);
            // The platform does not go to the exact waiting point but to a spot scattered around
            // it, so the test allows 1500 either way.
            EXPECT_LE(std::abs(move->destination.x - 7000.005f), 1500.0f);
            EXPECT_LE(std::abs(move->destination.y), 1500.0f);
        }
        // The log is deliberately not cleared before this think: an unchanged count means that
        // nothing was added.
        Think();
        EXPECT_EQ(SentOf<MoveOrder>().size(), c.moves) << "once only";
    }
}

// Puts the scout into chosen sub-states by hand and steps it with the group's own Update: 1 is
// travelling, 3 is fleeing and 0 is choosing a new destination.
TEST_F(CpuMilitaryTest, AScoutFleesANearbyThreatAndReturnsToIdleWhenItsMoveEndsShort)
{
    Squadron* scout = Ship(1, "cpum_scout", {CpuClassifier::eScout}, 0.0f);
    fleet().AddSquadron(scout);
    CpuSquadGroup* group = GroupOf(scout);
    group->SendOrderRequest(SS_Scout);
    group->m_scout.m_subState = 1;
    group->m_scout.m_destination = vector3(0, 0, 30000);
    Squadron* enemy = Ship(0, "cpum_raider", {}, 2000.0f, 5);
    // The raider stands 2000 away on the positive x side and reaches the scout's decision through
    // this blob. The flight must therefore lead to negative x, although the scout was on its way
    // along z.
    CpuBlob blob(vector3::zero, 3000.0f);
    blob.m_members = {scout};
    blob.m_enemies = {enemy};
    cpu->common().blobManager->m_ownBlobs.push_back(blob);
    group->Update();
    EXPECT_EQ(group->subState(), 3) << "fleeing";
    ASSERT_EQ(SentOf<MoveOrder>().size(), 1u);
    const MoveOrder* flee = SentOf<MoveOrder>()[0];
    EXPECT_FALSE(flee->attackMove);
    EXPECT_LT(flee->destination.x, -1000.0f) << "away from the raider";
    // The flee point is kept in the state as well as sent in the order, because arrival is later
    // judged against the stored point.
    EXPECT_EQ(flee->destination, group->m_scout.m_fleePoint);

    // At the flee point, unharmed: halt and choose again.
    cpu->common().blobManager->m_ownBlobs.clear();
    // With the blob gone and the scout set down on its flee point, the next update has to end the
    // flight with one halt order and go back to sub-state 0.
    Place(scout, group->m_scout.m_fleePoint);
    group->Update();
    EXPECT_EQ(SentOf<HaltOrder>().size(), 1u);
    EXPECT_EQ(group->subState(), 0);

    // Travelling with nothing around, its move ended short: the state ends, the group is idle.
    group->m_scout.m_subState = 1;
    // An idle command as the active one tells the state that the move is over, although the
    // destination set above has not been reached.
    scout->setActiveCommand(new IdleCommand(scout, Command::CO_Order));
    group->Update();
    EXPECT_EQ(group->stateType(), SS_Idle);
}

}  // namespace

namespace {

// One enemy builder owned by player 0 is the only possible target, so each case comes down to
// whether it is the goal after a recalculation.
TEST_F(CpuMilitaryTest, AForcedEnemyNarrowsTheGoalOnlyWhileItIsAValidLivingPlayer)
{
    Squadron* enemy = Ship(0, "cpum_builder", {CpuClassifier::eBuilder}, 3000.0f);
    fleet().AddEnemySquadron(enemy);
    BaseTarget* target = fleet().GetAttackTargetList().find(enemy);
    target->m_enemyValue.fighter = 10;
    target->m_analysed = true;
    Squadron* lead = Fighter(0.0f);
    fleet().AddSquadron(lead);
    struct Case {
        int32_t forced;
        bool selfAlive;
        bool chosen;
    };
    // Player 1 is the computer itself: forced onto it, no enemy target is its; once it counts as
    // dead (or the index names no player), every player's targets count again.
    const Case cases[] = {{-1, true, true}, {0, true, true}, {1, true, false}, {1, false, true}, {8, true, true},
                          {-7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.forced) + (c.selfAlive ? "" : " (dead)"));
        fleet().cp_overrideChooseEnemy = c.forced;
        universe->getPlayer(1)->m_playerAlive = c.selfAlive;
        fleet().RecalcGoalTarget(*GroupOf(lead));
        EXPECT_EQ(fleet().CurrentAttackTarget() == target, c.chosen);
    }
    // The flag belongs to the world's player, so it is put back before the fixture is torn down.
    universe->getPlayer(1)->m_playerAlive = true;
}

}  // namespace

namespace {

// Compares the table that drives saving and loading with a copy written out by hand. Moving a row,
// renaming it or changing the type behind it to one of another size fails here.
TEST_F(CpuMilitaryTest, TheSavedChunkHasItsSixteenRowsInOrder)
{
    struct Row {
        const char* name;
        uint32_t size;  // bytes; 0 for the custom row
    };
    const Row rows[16] = {
        {"cp_groupMergeDistSq", 4},   {"cp_dynamicMergeDistSq", 4},   {"cp_motherShipDefPriority", 4},
        {"cp_refineryDefPriority", 4}, {"cp_builderDefPriority", 4},  {"cp_minSquadGroupSize", 4},
        {"cp_minSquadGroupValue", 4}, {"cp_attackPercent", 4},        {"cp_forceAttackGroupSize", 4},
        {"cp_initThreatModifier", 4}, {"cp_maxGroupSize", 4},         {"cp_maxGroupValue", 4},
        {"cp_overrideChooseEnemy", 4}, {"m_attackNowFlag", 1},        {"m_haveBeenAttacked", 1},
        {"FCStateMachines", 0},
    };
    // Plain rows are checked by their byte size: 4 for the settings and 1 for the two flags. The
    // last row has no fixed size and must bring its own load function instead.
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(CpuFleetCommand::s_rows[i].name, rows[i].name);
        if (rows[i].size != 0) {
            EXPECT_EQ(CpuFleetCommand::s_rows[i].size, rows[i].size);
        }
        else
            EXPECT_NE(CpuFleetCommand::s_rows[i].loadFunc, nullptr) << "written and read by the fleet command itself";
    }
    EXPECT_STREQ(fleet().saveToken(), "CpuFleetCommand");
}

}  // namespace

namespace {

// Sets two groups to a pair of states, lets the first one try to merge and checks whether its
// squadron ended up in the second. The roles are not symmetric: the first row item is the group
// that asks, the second the one that may take it in.
TEST_F(CpuMilitaryTest, MergingRespectsTheStatesOfBothGroups)
{
    std::vector<uint32_t> targets;
    // The first target lies at x = 20000 and the second at x = -20000. The direction matters for
    // the cases in which both groups are moving.
    for (float x : {20000.0f, -20000.0f}) {
        Squadron* enemy = Ship(0, "cpum_builder", {CpuClassifier::eBuilder}, x);
        fleet().AddEnemySquadron(enemy);
        targets.push_back(fleet().GetAttackTargetList().find(enemy)->m_id);
    }
    struct Side {
        int32_t state;
        int32_t subState;
        int target;  // index into targets, -1: none
    };
    struct Case {
        const char* what;
        Side g;        // the group trying to merge, its lead at x = 0
        Side other;    // the group it may join
        float otherX;  // where the other's lead stands
        bool merged;
    };
    // For two moving groups, ahead means nearer to the target. With the target at 20000 and the
    // asking group at 0, another at 100 has 19900 to go and is joined, while one at -100 has 20100
    // to go and is not.
    const Case cases[] = {
        {"engaging never merges", {SS_Attack, 3, 0}, {SS_Attack, 0, 0}, 100.0f, false},
        {"jumping never merges", {SS_Attack, 6, 0}, {SS_Attack, 0, 0}, 100.0f, false},
        {"helping a defend target never merges", {SS_Defend, 4, 0}, {SS_Defend, 0, 0}, 100.0f, false},
        {"planning merges with any attacker", {SS_Attack, 0, 0}, {SS_Attack, 2, 1}, 100.0f, true},
        {"retreating likewise", {SS_Attack, 5, 0}, {SS_Attack, 2, 1}, 100.0f, true},
        {"an attacker never joins a defender", {SS_Attack, 0, 0}, {SS_Defend, 0, 0}, 100.0f, false},
        {"ready: other targets", {SS_Attack, 2, 0}, {SS_Attack, 2, 1}, 100.0f, false},
        {"ready: the same target", {SS_Attack, 2, 0}, {SS_Attack, 2, 0}, 100.0f, true},
        {"the other retreating", {SS_Attack, 2, 0}, {SS_Attack, 5, 0}, 100.0f, false},
        {"only one helping a defend target", {SS_Attack, 4, 0}, {SS_Attack, 2, 0}, 100.0f, false},
        {"both moving, the other ahead", {SS_Attack, 1, 0}, {SS_Attack, 1, 0}, 100.0f, true},
        {"both moving, the other behind", {SS_Attack, 1, 0}, {SS_Attack, 1, 0}, -100.0f, false},
        {"defenders merge", {SS_Defend, 0, -1}, {SS_Defend, 2, -1}, 100.0f, true},
        {"an idle group joins anyone", {SS_Idle, 0, -1}, {SS_Attack, 2, 0}, 100.0f, true},
        {"but not a jumping group", {SS_Idle, 0, -1}, {SS_Attack, 6, 0}, 100.0f, false},
        {"nor one helping a defend target", {SS_Idle, 0, -1}, {SS_Defend, 4, -1}, 100.0f, false},
    };
    // The sub-state is written after the state request, which would otherwise start the state from
    // its beginning. The target index is used for attacking sides only, so for a defending side it
    // has no effect.
    const auto setUp = [&](CpuSquadGroup& group, const Side& side) {
        group.SendOrderRequest(side.state);
        const uint32_t id = side.target >= 0 ? targets[static_cast<size_t>(side.target)] : 0;
        if (side.state == SS_Attack) {
            group.m_attack.m_subState = side.subState;
            group.m_attack.m_attackTargetId = id;
        } else if (side.state == SS_Defend) {
            group.m_defend.m_subState = side.subState;
        } else {
            group.m_idle.m_subState = side.subState;
        }
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 20000.0f;
        Squadron* mine = Fighter(0.0f, 1, z);
        Squadron* theirs = Fighter(c.otherX, 1, z);
        Add({mine, theirs});
        CpuSquadGroup* group = GroupOf(mine);
        CpuSquadGroup* other = GroupOf(theirs);
        setUp(*group, c.g);
        setUp(*other, c.other);
        // Calls the merge step for this one group instead of running a think, in which the groups'
        // own updates could change the states set up above.
        EXPECT_EQ(fleet().MergeSingleSquadGroup(*group), c.merged);
        EXPECT_EQ(other->m_squadrons.has(mine), c.merged);
        for (Squadron* squadron : {mine, theirs})
            fleet().RemoveSquadron(squadron);
        // Clears both groups away, so the next case cannot merge with what is left of this one.
        fleet().CleanupAndDataCollectionPhase();
    }
}

}  // namespace

namespace {

// Ships that die between thinks: their groups and targets go at the next data collection, and
// nothing of them is looked at again.
TEST_F(CpuMilitaryTest, GroupsAndTargetsOfShipsThatDiedAreDroppedAtTheNextThink)
{
    Squadron* a = Fighter(0.0f, 10, 0.0f);
    Squadron* b = Fighter(100.0f, 10, 0.0f);
    Squadron* lone = Fighter(0.0f, 10, 30000.0f);
    Squadron* enemy = Ship(0, "cpum_builder", {CpuClassifier::eBuilder}, 20000.0f);
    // With merging off, a change in the number of groups can only come from the deaths.
    fleet().cp_dynamicMergeDistSq = 0.0f;
    GroupOfAll({a, b});
    fleet().AddSquadron(lone);
    fleet().AddEnemySquadron(enemy);
    BaseTarget* target = fleet().GetAttackTargetList().find(enemy);
    target->m_enemyValue.fighter = 10;
    target->m_analysed = true;
    CpuSquadGroup* attackers = GroupOf(a);
    attackers->SendOrderRequest(SS_Attack);
    fleet().RecalcGoalTarget(*attackers);
    // The goal must really be the builder before it dies, otherwise the null at the end would
    // prove nothing.
    ASSERT_EQ(fleet().CurrentAttackTarget(), target);
    ASSERT_EQ(fleet().groups().size(), 2u);

    for (Squadron* dying : {lone, b, enemy}) {
        auto* ship = static_cast<SimKit::KitShip*>(dying->getLeadShip());
        // The limit is set just above full health, so even an undamaged ship is below it and dies
        // as the world runs on.
        ship->m_dieBelowHealth = ship->getMaxHealth() + 1.0f;
    }
    for (int i = 0; i < 5; ++i)
        world.tick(1);
    // From here on the pointers to the dead squadrons and to the dropped target are no longer
    // followed. Only the survivor is compared, and the lists are asked for their size.
    Think();
    ASSERT_EQ(fleet().groups().size(), 1u) << "the lone fighter's group went";
    EXPECT_EQ(fleet().groups()[0]->m_squadrons.size(), 1u) << "the dead one left its group";
    EXPECT_EQ(fleet().groups()[0]->getLeadSquadron(), a);
    EXPECT_EQ(fleet().GetAttackTargetList().size(), 0u) << "the dead builder's target went";
    EXPECT_EQ(fleet().CurrentAttackTarget(), nullptr);
    // A second think would stumble over any reference the first one had left behind in a group, a
    // target list or the goal.
    Think();  // and again, with nothing left of them
    EXPECT_EQ(fleet().groups().size(), 1u);
}

}  // namespace
