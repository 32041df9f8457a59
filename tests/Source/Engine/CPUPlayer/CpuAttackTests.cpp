// The Attack state and the group helpers it leans on, worked by hand in a small world: hops towards
// a far target, the attack decision with its forced size and its retreat weighting, stragglers,
// gates and their fares, the own jump's carrier, and the special attack's split by role.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/CPUPlayer/CpuMilitaryFixture.h"

namespace {

class CpuAttackTest : public CpuMilitaryTest {
protected:
    // An enemy builder as the attack target at `at`, remembered with a threat of `threat`; marked
    // analysed so that the choice keeps the values set here.
    BaseTarget* Target(const vector3& at, int32_t threat)
    {
        Squadron* enemy = Ship(0, "cpua_builder", {CpuClassifier::eBuilder}, at.x, 0, at.z);
        fleet().AddEnemySquadron(enemy);
        BaseTarget* target = fleet().GetAttackTargetList().find(enemy);
        target->m_enemyValue.fighter = threat;
        target->m_analysed = true;
        return target;
    }
    // An attack group of `size` fighters at `at` (the first leads), in the Attack state's planning.
    CpuSquadGroup* AttackGroup(const vector3& at, int size = 1)
    {
        Squadron* lead = Fighter(at.x, 10, at.z);
        fleet().AddSquadron(lead);
        CpuSquadGroup* group = GroupOf(lead);
        for (int i = 1; i < size; ++i)
            group->push_back(Fighter(at.x + 20.0f * i, 10, at.z));
        group->m_activated = true;
        group->SendOrderRequest(SS_Attack);
        return group;
    }
    void SetResourceUnits(int32_t units)
    {
        universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(units * 1024));
    }
};

TEST_F(CpuAttackTest, AFarTargetIsApproachedInHopsAndAGroupWithin9500IsReady)
{
    const vector3 goal(20000, 0, 0);
    struct Case {
        float leadX;
        int32_t subState;  // after planning
        float rendezvousX;  // of the hop ordered (sub-state 1 only)
    };
    // A hop is 3000 towards the target, or ends 9000 short of it when that is nearer.
    const Case cases[] = {
        {0.0f, 1, 3000.0f},       // 20000 away: a full hop
        {9000.0f, 1, 11000.0f},   // 11000 away: 2000, ending 9000 short
        {10400.0f, 1, 11000.0f},  // 9600 away
        {10500.0f, 1, 11000.0f},  // 9500 away is not yet within
        {10501.0f, 2, 0.0f},      // 9499 away: ready to engage, no order
    };
    BaseTarget* target = Target(goal, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leadX);
        CpuSquadGroup* group = AttackGroup(vector3(c.leadX, 0, 3000.0f * (&c - cases)));
        Place(group->getLeadSquadron(), vector3(c.leadX, 0, 0));
        sent.clear();
        ASSERT_TRUE(group->m_attack.SubState_Init());
        EXPECT_EQ(group->m_attack.m_attackTargetId, target->m_id);
        EXPECT_EQ(group->m_attack.getSubState(), c.subState);
        const auto moves = SentOf<MoveOrder>();
        if (c.subState == 1) {
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_TRUE(moves[0]->attackMove);
            EXPECT_NEAR(moves[0]->destination.x, c.rendezvousX, 0.05f);
            EXPECT_NEAR(group->m_attack.m_rendezvous.x, c.rendezvousX, 0.05f);
            EXPECT_NEAR(moves[0]->origin.x, c.leadX, 0.05f) << "heading point: the lead";
        } else {
            EXPECT_TRUE(moves.empty());
            // Ready: the attack-move onto the target itself, then engaging.
            group->m_attack.SubState_ReadyToEngage();
            EXPECT_EQ(group->m_attack.getSubState(), 3);
            ASSERT_EQ(SentOf<MoveOrder>().size(), 1u);
            EXPECT_EQ(SentOf<MoveOrder>()[0]->destination.x, goal.x);
        }
        for (Squadron* squadron : std::vector<Squadron*>(group->m_squadrons.begin(), group->m_squadrons.end()))
            fleet().RemoveSquadron(squadron);
    }
}

TEST_F(CpuAttackTest, TheAttackDecisionWeighsThePathAgainstTheFriendsBoundForTheTarget)
{
    BaseTarget* target = Target(vector3(20000, 0, 0), 10);
    // An enemy blob of fighter value 100 on the path: its strike against an empty side is 100,
    // weighted 0.8 -> 80.
    Squadron* guard = Ship(0, "cpua_guard", {}, 10000.0f, 100);
    CpuBlob blob(vector3(10000, 0, 0), 1000.0f);
    blob.m_members.push_back(guard);
    cpu->common().blobManager->m_enemyBlobs.push_back(blob);
    struct Case {
        int size;
        int32_t subState;
        int32_t friendly;  // fighter value of the group
        int32_t balance;
        bool attacks;
    };
    const Case cases[] = {
        {1, 0, 85, 80 - 85, true},   // outweighs the threat
        {1, 5, 85, 80 - 76, false},  // retreating: 85 counts as trunc(76.5)
        {1, 5, 95, 80 - 85, true},   // trunc(85.5)
        {12, 0, 10, 80 - 10, false},
        {13, 0, 10, 80 - 10, true},  // cp_forceAttackGroupSize: attacks whatever the odds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " squadrons in sub-state " + std::to_string(c.subState));
        CpuSquadGroup* group = AttackGroup(vector3(0, 0, 0), c.size);
        group->m_value = CounterValue();
        group->m_value.fighter = c.friendly;
        group->m_attack.m_subState = c.subState;
        group->m_attack.m_attackTargetId = target->m_id;
        EXPECT_EQ(group->m_attack.ShouldGroupAttack(target), c.attacks);
        EXPECT_EQ(group->m_attack.m_attackBalance, c.balance);
        for (Squadron* squadron : std::vector<Squadron*>(group->m_squadrons.begin(), group->m_squadrons.end()))
            fleet().RemoveSquadron(squadron);
        fleet().CleanupAndDataCollectionPhase();
        target->m_analysed = true;
    }
}

TEST_F(CpuAttackTest, HopelessOddsSendTheGroupBackToItsDefendPosition)
{
    fleet().AddDefendTarget(vector3(-10000, 0, 0), 10, 3);  // waiting point (-7000, 0, 0)
    BaseTarget* target = Target(vector3(20000, 0, 0), 10);
    Squadron* guard = Ship(0, "cpua_guard", {}, 10000.0f, 500);
    CpuBlob blob(vector3(10000, 0, 0), 1000.0f);
    blob.m_members.push_back(guard);
    cpu->common().blobManager->m_enemyBlobs.push_back(blob);
    CpuSquadGroup* group = AttackGroup(vector3(0, 0, 0), 2);
    group->m_value.fighter = 20;
    sent.clear();
    EXPECT_FALSE(group->m_attack.SubState_Init());
    EXPECT_EQ(group->m_attack.getSubState(), 5);
    EXPECT_EQ(group->m_attack.m_attackTargetId, 0u);
    EXPECT_EQ(fleet().CurrentAttackTarget(), nullptr) << "the goal is given up";
    const auto moves = SentOf<MoveOrder>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FALSE(moves[0]->attackMove);
    EXPECT_NEAR(moves[0]->destination.x, -7000.0f, 0.01f);
    EXPECT_EQ(moves[0]->squadrons.size(), 2u);
    (void)target;
}

TEST_F(CpuAttackTest, AStragglerIsSentAgainTwiceAndThenTheGroupPlansAnew)
{
    Target(vector3(30000, 0, 0), 10);
    CpuSquadGroup* group = AttackGroup(vector3(0, 0, 0), 2);
    Squadron* near = group->m_squadrons[0];
    Squadron* straggler = group->m_squadrons[1];
    const vector3 rendezvous(0, 0, 5000);
    Place(near, rendezvous + vector3(0, 0, 1000));
    Place(straggler, rendezvous + vector3(0, 0, -1800));  // 1800: no longer gathered
    for (Squadron* squadron : {near, straggler})
        squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Order));
    group->m_attack.m_subState = 1;
    group->m_attack.m_attackTargetId = fleet().GetAttackTargetList().at(0)->m_id;
    group->m_attack.m_rendezvous = rendezvous;
    world.tick(1);  // the clock starts
    sent.clear();
    // Each round: the wait starts, more than three seconds pass, the move is re-sent.
    const auto round = [&] {
        group->m_attack.SubState_MovingToRendezVous();
        Advance(3.0f);
        group->m_attack.SubState_MovingToRendezVous();
    };
    round();
    EXPECT_EQ(SentOf<MoveOrder>().size(), 1u);
    EXPECT_EQ(group->m_attack.m_rendezvousRetries, 1u);
    round();
    EXPECT_EQ(SentOf<MoveOrder>().size(), 2u);
    EXPECT_EQ(group->m_attack.getSubState(), 1);
    round();
    EXPECT_EQ(SentOf<MoveOrder>().size(), 2u) << "the third time the group plans anew";
    EXPECT_EQ(group->m_attack.getSubState(), 0);
    EXPECT_EQ(group->m_attack.m_rendezvousRetries, 0u);
    for (const MoveOrder* move : SentOf<MoveOrder>()) {
        EXPECT_TRUE(move->attackMove);
        EXPECT_EQ(move->destination.z, rendezvous.z);
        EXPECT_EQ(move->squadrons.size(), 2u);
    }
}

TEST_F(CpuAttackTest, AGatePairShortensALongTripWhenItsFareIsAffordable)
{
    // Gate ships: approach 1000, exit 500, set-up 100, fare factor 10. Travellers: fare x 1.5.
    ShipStatic* gateType = Type("cpua_gate");
    auto gateData = std::make_unique<FormHyperspaceGateCommandStaticInfo>();
    gateData->m_setUpCost = 100;
    gateData->m_fareFactor = 10;
    gateType->commandData[COMMAND_FormHyperspaceGate] = std::move(gateData);
    ShipStatic* travellerType = Type("cpua_traveller");
    auto fare = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
    fare->m_value = 1.5f;
    travellerType->commandData[COMMAND_HyperspaceViaGate] = std::move(fare);

    Squadron* entry = Ship(1, "cpua_gate", {CpuClassifier::eHyperspaceGate}, 2000.0f);
    Squadron* exit = Ship(1, "cpua_gate", {CpuClassifier::eHyperspaceGate}, 60000.0f);
    Add({entry, exit});
    entry->setActiveCommand(new FormHyperspaceGateCommand(exit, entry, Command::CO_Order));
    exit->setActiveCommand(new FormHyperspaceGateCommand(entry, exit, Command::CO_Order));

    // 10 x 1.5 = 15 RUs, 15360 with ten fraction bits; nothing without the records.
    Squadron* traveller = Ship(1, "cpua_traveller", {CpuClassifier::eFighter}, 0.0f);
    Squadron* plain = Fighter(0.0f, 10, 100.0f);
    // The traveller flies at 200 with its formation: 310 s for the whole trip.
    travellerType->mainEngineMaxSpeed *= 200.0f / traveller->getLeadShip()->getMaxSpeedWithFormation();
    ASSERT_NEAR(traveller->getLeadShip()->getMaxSpeedWithFormation(), 200.0f, 0.01f);
    EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(traveller, entry), 15360);
    EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(plain, entry), 0);
    EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(traveller, plain), 0);
    EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(nullptr, entry), 0);

    fleet().CleanupAndDataCollectionPhase();
    ASSERT_EQ(fleet().gates().size(), 2u);
    struct Path {
        float speed;
        bool shortened;
    };
    // 62000 to go, 4000 through the gates: the saving must pass 5000 and 80 seconds.
    for (const Path& p : {Path{200.0f, true}, Path{1000.0f, false}}) {
        SCOPED_TRACE(p.speed);
        EXPECT_EQ(fleet().FindHyperspaceGateForPath(vector3::zero, vector3(62000, 0, 0), p.speed) == entry, p.shortened);
    }
    EXPECT_EQ(fleet().FindHyperspaceGateForPath(vector3::zero, vector3(9000, 0, 0), 200.0f), nullptr)
        << "a short trip saves nothing";

    // A group of the traveller plans through the gate only when the fare is below RU - 400.
    BaseTarget* target = Target(vector3(62000, 0, 0), 10);
    struct Case {
        int32_t units;
        bool throughGate;
    };
    for (const Case& c : {Case{416, true}, Case{415, false}}) {
        SCOPED_TRACE(c.units);
        SetResourceUnits(c.units);
        fleet().AddSquadron(traveller);
        CpuSquadGroup* group = GroupOf(traveller);
        group->SendOrderRequest(SS_Attack);
        EXPECT_EQ(CpuHelper::CostToUseHyperspaceGate(group->m_squadrons, *entry), 15);
        sent.clear();
        ASSERT_TRUE(group->m_attack.SubState_Init());
        EXPECT_EQ(group->m_attack.m_attackTargetId, target->m_id);
        if (c.throughGate) {
            EXPECT_EQ(group->m_attack.getSubState(), 6) << "the entry gate lies within 9500";
            ASSERT_EQ(SentOf<HyperspaceViaGateOrder>().size(), 1u);
            EXPECT_EQ(SentOf<HyperspaceViaGateOrder>()[0]->target, entry->getLeadShip()->getEntID());
        } else {
            EXPECT_EQ(group->m_attack.getSubState(), 1);
            EXPECT_TRUE(SentOf<HyperspaceViaGateOrder>().empty());
            ASSERT_EQ(SentOf<MoveOrder>().size(), 1u);
            EXPECT_NEAR(SentOf<MoveOrder>()[0]->destination.x, 3000.0f, 0.05f) << "a hop towards the target";
        }
        fleet().RemoveSquadron(traveller);
    }
}

TEST_F(CpuAttackTest, OnlyABattlecruiserWithAHyperspaceModuleCarriesTheGroupAndOnlyWhenAffordable)
{
    // The jump's price: each ship's cost for the distance, here clamped to 50 whatever the distance.
    // The module: a subsystem of the generic type "HYPERSPACE", fitted at creation on the carrier.
    auto* module = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "CPUA_HSMODULE", 100.0f));
    module->typeString = "HYPERSPACE";
    module->typeStringId = Qv2Identify::GetEntStaticId("HYPERSPACE");
    const auto jumper = [](const char* name, bool withModule) {
        ShipStatic* type = Type(name);
        auto jump = std::make_unique<HyperSpaceCommandStaticInfo>();
        jump->m_costFactor = 1.0f;
        jump->m_minCost = 50.0f;
        jump->m_maxCost = 50.0f;
        type->commandData[COMMAND_Hyperspace] = std::move(jump);
        type->abilities[AB_Hyperspace] = true;
        if (withModule) {
            auto hardPoint = std::make_unique<HardPointStatic>();
            hardPoint->m_name = "Module1";
            hardPoint->m_type = SubSystemStatic::SST_System;
            hardPoint->m_family = SSF_Generic;
            hardPoint->m_defaultSubSystem = Qv2Identify::GetEntStaticId("CPUA_HSMODULE");
            hardPoint->addFittingSubSystem(Qv2Identify::GetEntStaticId("CPUA_HSMODULE"));
            type->hardPoints.push_back(std::move(hardPoint));
        }
    };
    jumper("cpua_cruiser", true);
    jumper("cpua_jumper", false);
    Squadron* a = Ship(1, "cpua_jumper", {CpuClassifier::eCapital}, 0.0f);
    Squadron* b = Ship(1, "cpua_cruiser", {CpuClassifier::eCapital}, 100.0f);
    Squadron* none = Fighter(200.0f);
    Selection ships;
    for (Squadron* squadron : {a, b, none})
        ships.push_back(squadron->getLeadShip());
    EXPECT_EQ(HyperspaceManager::costOfHyperspacingShips(ships, vector3::zero, vector3(90000, 0, 0)), 100.0f)
        << "a ship without jump data costs nothing";
    EXPECT_EQ(HyperspaceManager::costOfHyperspacingShips(Selection(), vector3::zero, vector3(90000, 0, 0)), 0.0f);
    ASSERT_EQ(b->getLeadShip()->getNumberOfSubSystemsFitted(CpuClassifier::s_hyperspace_id), 1u);
    ASSERT_EQ(a->getLeadShip()->getNumberOfSubSystemsFitted(CpuClassifier::s_hyperspace_id), 0u);

    // Both types count as battlecruisers here; only the one with the module carries.
    const uint32_t ald = CpuClassifier::s_ald_battlecruiser_id, mth = CpuClassifier::s_mth_battlecruiser_id;
    CpuClassifier::s_ald_battlecruiser_id = a->getShipTypeId();
    CpuClassifier::s_mth_battlecruiser_id = b->getShipTypeId();
    SquadronList group;
    for (Squadron* squadron : {a, b, none})
        group.push_back(squadron);
    ASSERT_TRUE(a->canExecuteOrder(OrderType::Hyperspace));
    struct Case {
        float resources;
        bool carried;
    };
    // The whole group's jump costs 100.
    for (const Case& c : {Case{1.0e9f, true}, Case{100.0f, true}, Case{99.9f, false}}) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(CpuHelper::CanGroupHyperspace_Special(group, vector3(90000, 0, 0), c.resources), c.carried ? b : nullptr);
    }
    SquadronList moduleless;
    moduleless.push_back(a);
    EXPECT_EQ(CpuHelper::CanGroupHyperspace_Special(moduleless, vector3(90000, 0, 0), 1.0e9f), nullptr)
        << "a battlecruiser without the module";

    // Planning with an affordable carrier: one jump to 3000 short of the target, split from strike
    // groups, facing the carrier.
    BaseTarget* target = Target(vector3(40000, 0, 0), 10);
    SetResourceUnits(1000);
    fleet().AddSquadron(a);
    CpuSquadGroup* attackers = GroupOf(a);
    attackers->push_back(b);
    attackers->SendOrderRequest(SS_Attack);
    sent.clear();
    ASSERT_TRUE(attackers->m_attack.SubState_Init());
    EXPECT_EQ(attackers->m_attack.m_attackTargetId, target->m_id);
    EXPECT_EQ(attackers->m_attack.getSubState(), 1);
    const auto jumps = SentOf<HyperspaceOrder>();
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_NEAR(jumps[0]->destination.x, 37000.0f, 0.05f);
    EXPECT_EQ(jumps[0]->origin, CpuHelper::FormationPos(*b));
    EXPECT_TRUE(jumps[0]->split);
    EXPECT_FALSE(jumps[0]->offMap);
    EXPECT_EQ(jumps[0]->squadrons.size(), 2u);
    EXPECT_NEAR(attackers->m_attack.m_rendezvous.x, 37000.0f, 0.05f);
    CpuClassifier::s_ald_battlecruiser_id = ald;
    CpuClassifier::s_mth_battlecruiser_id = mth;
}

TEST_F(CpuAttackTest, TheSpecialAttackSplitsTheGroupByRole)
{
    // Capturers: able to capture. Prizes: capturable with three and with two latch points.
    ShipStatic* marine = Type("cpua_marine");
    marine->abilities[AB_Capture] = true;
    marine->commandData[COMMAND_Capture] = SimKit::commandRecord(COMMAND_Capture);
    for (const auto& [name, points] : {std::pair<const char*, int32_t>{"cpua_prize3", 3}, {"cpua_prize2", 2}}) {
        ShipStatic* prize = Type(name);
        prize->captureData = std::make_unique<ShipStatic::LatchPointData>();
        prize->captureData->latchPointCount = points;
    }

    Squadron* near = Ship(0, "cpua_prize3", {}, 1000.0f);
    Squadron* far = Ship(0, "cpua_prize2", {}, 5000.0f);
    ASSERT_EQ(near->getLeadShip()->getCaptureManager()->capacity(), 3);
    SquadronList marines;
    for (int i = 0; i < 4; ++i)
        marines.push_back(Ship(1, "cpua_marine", {CpuClassifier::eFrigate}, 0.0f, 0, 100.0f * i));
    Selection enemies;
    enemies.push_back(far->getLeadShip());
    enemies.push_back(near->getLeadShip());

    // Four capturers against three and two free points: the nearer prize gets the first three.
    CpuHelper::DoSpecialAttackOrder(1, marines, enemies, cpu->common(), true);
    auto captures = SentOf<CaptureOrder>();
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0]->targets[0], near->getLeadShip());
    ASSERT_EQ(captures[0]->squadrons.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(captures[0]->squadrons[i], marines[i]);
    EXPECT_EQ(captures[1]->targets[0], far->getLeadShip());
    ASSERT_EQ(captures[1]->squadrons.size(), 1u);
    EXPECT_EQ(captures[1]->squadrons[0], marines[3]);
    EXPECT_TRUE(SentOf<AttackOrder>().empty()) << "every capturer has a prize";

    // A prize whose capture is disabled, or one already fully latched, takes nobody: the
    // capturers left over join the attack.
    near->getLeadShip()->getCaptureManager()->m_disabledTime = 1.0f;
    far->getLeadShip()->getCaptureManager()->m_registeredShips.assign(2, marines[0]->getLeadShip()->getEntID());
    sent.clear();
    CpuHelper::DoSpecialAttackOrder(1, marines, enemies, cpu->common(), true);
    EXPECT_TRUE(SentOf<CaptureOrder>().empty());
    ASSERT_EQ(SentOf<AttackOrder>().size(), 1u);
    EXPECT_EQ(SentOf<AttackOrder>()[0]->squadrons.size(), 4u);
    EXPECT_FALSE(SentOf<AttackOrder>()[0]->split);

    // Subsystem hunters hunt only in pairs or more, and only with special attacks allowed (a
    // level of difficulty above 0); otherwise they attack the whole selection with the rest.
    struct Case {
        int hunters;
        bool specials;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(std::to_string(c.hunters) + (c.specials ? " with" : " without") + " specials");
        SquadronList squadrons;
        for (int i = 0; i < c.hunters; ++i)
            squadrons.push_back(Ship(1, "cpua_hunter", {CpuClassifier::eSubSystemAttackers}, 0.0f, 0, 500.0f + i));
        squadrons.push_back(Fighter(0.0f, 10, 700.0f));
        sent.clear();
        CpuHelper::DoSpecialAttackOrder(1, squadrons, enemies, cpu->common(), c.specials);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(SentOf<AttackOrder>().size(), 1u);
        EXPECT_EQ(SentOf<AttackOrder>()[0]->squadrons.size(), squadrons.size());
        EXPECT_EQ(SentOf<AttackOrder>()[0]->targets.size(), enemies.size());
    }
}

TEST_F(CpuAttackTest, FieldShipsGuardTheOthersAndThoseAlreadyGuardingKeepTheirGuard)
{
    ShipStatic* field = Type("cpua_field");
    field->abilities[AB_DefenseField] = true;
    field->defenseFieldData = std::make_unique<DefenseFieldManagerStatic>();
    Squadron* guarding = Ship(1, "cpua_field", {CpuClassifier::eFrigate}, 0.0f);
    Squadron* fresh = Ship(1, "cpua_field", {CpuClassifier::eFrigate}, 100.0f);
    Squadron* fighter = Fighter(200.0f);
    ASSERT_TRUE(fresh->canExecuteOrder(OrderType::DefenseField));
    Selection guarded;
    guarded.push_back(fighter->getLeadShip());
    guarding->setActiveCommand(new GuardCommand(guarding, guarded, Command::CO_Order, vector3::zero));
    Squadron* enemy = Ship(0, "cpua_enemy", {}, 3000.0f);
    Selection enemies;
    enemies.push_back(enemy->getLeadShip());
    SquadronList squadrons;
    for (Squadron* squadron : {guarding, fresh, fighter})
        squadrons.push_back(squadron);
    CpuHelper::DoSpecialAttackOrder(1, squadrons, enemies, cpu->common(), true);
    const auto guards = SentOf<GuardOrder>();
    ASSERT_EQ(guards.size(), 1u);
    ASSERT_EQ(guards[0]->squadrons.size(), 1u);
    EXPECT_EQ(guards[0]->squadrons[0], fresh);
    ASSERT_EQ(guards[0]->targets.size(), 1u);
    EXPECT_EQ(guards[0]->targets[0], fighter->getLeadShip());
    const auto attacks = SentOf<AttackOrder>();
    ASSERT_EQ(attacks.size(), 1u);
    ASSERT_EQ(attacks[0]->squadrons.size(), 1u) << "neither field ship joins the attack";
    EXPECT_EQ(attacks[0]->squadrons[0], fighter);
}

TEST_F(CpuAttackTest, TheEnemyAtADefendTargetIsTakenBySightReachAndWhatItDoes)
{
    const uint32_t id = fleet().AddDefendTarget(vector3::zero, 10, 3);  // radius 4000: reach 7000
    BaseTarget* target = fleet().RetrieveDefendTarget(id);
    ASSERT_NE(target->m_area, nullptr);

    // Nobody in sight: a group 4000 or more away attack-moves there; at 3999 it gives no order.
    struct Far {
        float x;
        bool ordered;
    };
    float z = 0.0f;
    for (const Far& f : {Far{3999.0f, false}, Far{4000.0f, true}}) {
        SCOPED_TRACE(f.x);
        Squadron* lead = Fighter(f.x, 10, z);
        Place(lead, vector3(f.x, 0, 0));
        fleet().AddSquadron(lead);
        sent.clear();
        EXPECT_EQ(CpuHelper::AttackEnemyAtDefendTarget(*GroupOf(lead), target, cpu->common(), true, false, nullptr), f.ordered);
        ASSERT_EQ(SentOf<MoveOrder>().size(), f.ordered ? 1u : 0u);
        if (f.ordered) {
            EXPECT_TRUE(SentOf<MoveOrder>()[0]->attackMove);
            EXPECT_EQ(SentOf<MoveOrder>()[0]->destination, vector3::zero);
        }
        fleet().RemoveSquadron(lead);
        z += 500.0f;
    }

    // The area's enemies: seen and within 7000 (taken), racing past faster than the group (not),
    // attacking one of ours far out (taken) or still closing in on it (not), unseen (not), seen
    // beyond 7000 and calm (not), and the racer again standing still (taken).
    Squadron* defender = Fighter(9000.0f, 10, 9000.0f);
    fleet().AddSquadron(defender);
    CpuSquadGroup* group = GroupOf(defender);
    ShipStatic* racerType = Type("cpua_racer");
    racerType->fighterValue = 1;
    struct Enemy {
        const char* what;
        const char* type;
        float x;
        bool seen;
        int command;  // 0 none, 1 moving, 2 attacking the defender, 3 still closing in on it
        bool taken;
    };
    const Enemy enemies[] = {
        {"standing within reach", "cpua_enemy", 6000.0f, true, 0, true},
        {"racing past", "cpua_racer", 6500.0f, true, 1, false},
        {"attacking ours far out", "cpua_enemy", 20000.0f, true, 2, true},
        {"closing in on ours far out", "cpua_enemy", 21000.0f, true, 3, false},
        {"unseen", "cpua_enemy", 1000.0f, false, 0, false},
        {"beyond reach", "cpua_enemy", 7100.0f, true, 0, false},
        {"standing racer", "cpua_racer", 6600.0f, true, 0, true},
    };
    std::vector<Ent*> expected;
    target->m_area->m_enemies.clear();
    for (const Enemy& e : enemies) {
        Squadron* enemy = Ship(0, e.type, {}, e.x, 1);
        if (std::string(e.type) == "cpua_racer")
            racerType->mainEngineMaxSpeed = 5000.0f;  // Ship() set 200
        if (e.seen)
            enemy->getLeadShip()->getVisibility().visualSpot(1);
        if (e.command == 1)
            enemy->setActiveCommand(new MoveCommand(enemy, vector3(-50000, 0, 0), Command::CO_Order));
        if (e.command >= 2) {
            Selection victim;
            victim.push_back(defender->getLeadShip());
            auto* attack = new AttackCommand(enemy, victim, Command::CO_Order, false, false, vector3::zero, false);
            // Only an attack under way on the defender counts, not one still on its way to it.
            attack->m_CurrentTarget = defender->getLeadShip()->getEntID();
            attack->m_State = e.command == 2 ? AttackCommand::Attacking : AttackCommand::MovingToTarget;
            enemy->setActiveCommand(attack);
        }
        target->m_area->m_enemies.push_back(enemy);
        if (e.taken)
            expected.push_back(enemy->getLeadShip());
    }
    ASSERT_GT(enemies[1].x, 0.0f);
    ASSERT_GT(target->m_area->m_enemies[1]->getLeadShip()->getMaxSpeedWithFormation(),
              CpuHelper::AvgSpeedOfGroup(group->m_squadrons));
    sent.clear();
    Selection attacked;
    EXPECT_TRUE(CpuHelper::AttackEnemyAtDefendTarget(*group, target, cpu->common(), true, false, &attacked));
    ASSERT_EQ(attacked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(attacked[static_cast<uint32_t>(i)], expected[i]) << i;
    ASSERT_EQ(SentOf<AttackOrder>().size(), 1u);
    EXPECT_EQ(SentOf<AttackOrder>()[0]->targets.size(), expected.size());
}

TEST_F(CpuAttackTest, AGroupUnderFireFleesOverwhelmingOddsOnlyAboveDifficultyZero)
{
    fleet().AddDefendTarget(vector3(-20000, 0, 0), 10, 3);  // safe point (-18000, 0, 0)
    BaseTarget* target = Target(vector3(30000, 0, 0), 10);
    ShipStatic* heavyType = Type("cpua_heavy");
    // The kit's players start allied: these two are at war.
    universe->getPlayer(0)->m_allies &= ~(1u << 1);
    universe->getPlayer(1)->m_allies &= ~(1u << 0);
    struct Case {
        int32_t difficulty;
        int size;
        int32_t subState;
        bool fled;
    };
    // cp_forceAttackGroupSize (13) squadrons never flee.
    float z = 0.0f;
    for (const Case& c : {Case{0, 2, 1, false}, Case{1, 2, 5, true}, Case{1, 13, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + " at difficulty " + std::to_string(c.difficulty));
        cpu->common().levelOfDifficulty = c.difficulty;
        CpuSquadGroup* group = AttackGroup(vector3(0, 0, z), c.size);
        group->m_position = vector3(0, 0, z);
        group->m_value = CounterValue();
        group->m_value.fighter = 20;
        group->m_attack.m_subState = 1;
        group->m_attack.m_attackTargetId = target->m_id;
        group->m_attack.m_rendezvous = vector3(3000, 0, z);
        // A slow heavy (value 1000) in sight, firing on the lead: 20 against 1000.
        Squadron* heavy = Ship(0, "cpua_heavy", {}, 2000.0f, 1000, z);
        heavyType->mainEngineMaxSpeed = 10.0f;
        heavy->getLeadShip()->getVisibility().visualSpot(1);
        group->getLeadSquadron()->getLeadShip()->addAttacker(heavy->getLeadShip());
        ASSERT_FALSE(Alliance::isAllied(0, 1));
        ASSERT_TRUE(group->getLeadSquadron()->getLeadShip()->isBeingAttacked());
        ASSERT_NE(CpuHelper::AnyUnderAttack(*group), nullptr);
        CpuBlob blob(vector3(0, 0, z), 3000.0f);
        blob.m_members.assign(group->m_squadrons.begin(), group->m_squadrons.end());
        blob.m_enemies = {heavy};
        cpu->common().blobManager->m_ownBlobs = {blob};
        sent.clear();
        group->m_attack.Update();
        EXPECT_EQ(group->m_attack.getSubState(), c.subState);
        if (c.fled) {
            ASSERT_EQ(SentOf<MoveOrder>().size(), 1u);
            EXPECT_FALSE(SentOf<MoveOrder>()[0]->attackMove);
            EXPECT_NEAR(SentOf<MoveOrder>()[0]->destination.x, -18000.0f, 0.01f);
        } else {
            EXPECT_TRUE(SentOf<MoveOrder>().empty()) << "no flight at difficulty 0: it fights";
            EXPECT_EQ(SentOf<AttackOrder>().size(), 1u);
        }
        z += 20000.0f;
    }
}

TEST_F(CpuAttackTest, AtTheReadyCheckAGroupWaitsForFriendsOrRetreatsUnlessItIsLargeEnough)
{
    fleet().AddDefendTarget(vector3(-20000, 0, 0), 10, 3);  // safe point (-18000, 0, 0)
    BaseTarget* target = Target(vector3(9000, 0, 0), 10);
    // 100 on the path: a group worth 10 is short of int(100 x 0.8 x 0.9) = 72.
    Squadron* guard = Ship(0, "cpua_guard", {}, 8000.0f, 100);
    CpuBlob blob(vector3(8000, 0, 0), 1000.0f);
    blob.m_members.push_back(guard);
    cpu->common().blobManager->m_enemyBlobs.push_back(blob);
    struct Case {
        int size;
        int32_t helpers;  // fighter value of another group on the way to the same target
        int32_t subState;
    };
    const Case cases[] = {
        {12, 0, 5},    // alone and short: retreat
        {12, 100, 2},  // friends on the way would do: wait for them
        {13, 0, 3},    // large enough: engage whatever the odds
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " with " + std::to_string(c.helpers) + " coming");
        CpuSquadGroup* group = AttackGroup(vector3(0, 0, z), c.size);
        group->m_value = CounterValue();
        group->m_value.fighter = 10;
        group->m_attack.m_subState = 2;
        group->m_attack.m_attackTargetId = target->m_id;
        CpuSquadGroup* helper = AttackGroup(vector3(-30000, 0, z));
        helper->m_value = CounterValue();
        helper->m_value.fighter = c.helpers;
        helper->m_attack.m_subState = 1;
        helper->m_attack.m_attackTargetId = target->m_id;
        sent.clear();
        group->m_attack.SubState_ReadyToEngage();
        EXPECT_EQ(group->m_attack.getSubState(), c.subState);
        EXPECT_EQ(SentOf<MoveOrder>().size(), c.subState == 2 ? 0u : 1u);
        for (CpuSquadGroup* g : {group, helper})
            for (Squadron* squadron : std::vector<Squadron*>(g->m_squadrons.begin(), g->m_squadrons.end()))
                fleet().RemoveSquadron(squadron);
        fleet().CleanupAndDataCollectionPhase();  // the emptied groups go
        z += 20000.0f;
    }
}

}  // namespace
