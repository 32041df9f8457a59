// Hyperspace gates: the set-up cost and the fare, two ships forming a gate (paid once per pair,
// refused when short, free for scripts), a squadron jumping through the pair and arriving beyond
// the partner gate, the final approach distance, a gate lost mid-jump, and a formed gate with a
// traveller in transit saved, restored and saved again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr float kApproach = 1000.0f;
constexpr float kExit = 500.0f;
constexpr int32_t kSetUpRUs = 7;
constexpr int32_t kFareFactor = 10;

class GateWorld : public ::testing::Test {
protected:
    GateWorld()
    {
        ShipStatic* gate = SquadronKit::AbleType("GATE");
        auto record = std::make_unique<FormHyperspaceGateCommandStaticInfo>();
        record->m_approachDistance = kApproach;
        record->m_exitDistance = kExit;
        record->m_setUpCost = kSetUpRUs;
        record->m_fareFactor = kFareFactor;
        gate->commandData[COMMAND_FormHyperspaceGate] = std::move(record);

        ShipStatic* flyer = SimKit::flyerRecord("GATEFLY", 300.0f, 50.0f, 1.0f);
        SimKit::ableToMove(flyer, false);
        flyer->abilities[AB_HyperspaceViaGate] = true;
        auto fare = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
        fare->m_transitTime = 1.0f;
        fare->m_value = 1.5f;
        fare->m_abortDamageFraction = 0.1f;
        m_fare = fare.get();
        flyer->commandData[COMMAND_HyperspaceViaGate] = std::move(fare);
        auto jump = std::make_unique<HyperSpaceCommandStaticInfo>();
        jump->m_recoveryTime = 0.5f;
        flyer->commandData[COMMAND_Hyperspace] = std::move(jump);
    }

    static void Give(int32_t player, int32_t raw) { universe->getPlayer(player)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(raw)); }
    static int32_t Held(int32_t player) { return universe->getPlayer(player)->getNumResourceUnitsFixedPoint().Raw(); }
    static FormHyperspaceGateCommand* GateOf(Squadron* s)
    {
        return static_cast<FormHyperspaceGateCommand*>(s->tryToGetCommand(COMMAND_FormHyperspaceGate));
    }
    static HyperSpaceViaGateCommand* JumpOf(Squadron* s)
    {
        return static_cast<HyperSpaceViaGateCommand*>(s->tryToGetCommand(COMMAND_HyperspaceViaGate));
    }
    // Two gates of player 0 ordered to pair, as the form-gate order does.
    void FormPair(Command::CommandOrigin origin)
    {
        m_a = SquadronKit::Spawn("GATE", 0, vector3::zero);
        m_b = SquadronKit::Spawn("GATE", 0, vector3(0, 0, 30000));
        m_a->orderFormHyperspaceGateCommand(m_b, 0, origin);
        m_b->orderFormHyperspaceGateCommand(m_a, 0, origin);
    }
    // A formed pair (paid) and a traveller of `transitTime` seconds through it, ticked until the
    // manager holds it (at most 600 ticks).
    Squadron* FlyerInTransit(float transitTime)
    {
        Give(0, 1 << 24);
        FormPair(Command::CO_Order);
        world.tick(2);
        m_fare->m_transitTime = transitTime;
        Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, -900));
        flyer->orderHyperspaceViaGateCommand(m_a->getLeadShip()->getEntID(), 0, Command::CO_Order);
        for (int tick = 0; tick < 600 && !universe->getHyperspaceManager().isInTransit(*flyer); ++tick)
            world.tick();
        return flyer;
    }
    std::vector<int32_t> Statuses() const
    {
        std::vector<int32_t> out;
        for (const auto& heard : ears.of(static_cast<int32_t>(GameEventKind::HyperspaceStatus)))
            out.push_back(heard.value);
        return out;
    }

    SquadronKit::Ears ears;
    SimKit::World world{3};
    HyperSpaceViaGateCommandStaticInfo* m_fare = nullptr;
    Squadron* m_a = nullptr;
    Squadron* m_b = nullptr;
};

// Set-up cost: whole RUs × 1024. Fare: fare factor × multiplier in fixed point, 0 without records.
TEST_F(GateWorld, SetUpCostAndFareTable)
{
    Squadron* gate = SquadronKit::Spawn("GATE", 0, vector3::zero);
    Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, 5000));
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(gate), 7 * 1024);
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(flyer), 0) << "no gate record";
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(nullptr), 0);
    struct Case {
        float multiplier;
        int32_t raw;
    };
    for (const Case& c : {Case{1.5f, 15360}, Case{1.0f, 10240}, Case{0.25f, 2560}, Case{0.0f, 0}}) {
        m_fare->m_value = c.multiplier;
        EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(flyer, gate), c.raw) << c.multiplier;
    }
    EXPECT_EQ(HyperSpaceViaGateCommand::getCostOfUsingGate(gate, gate), 0) << "traveller without a fare record";
}

// Both name each other; the first to update pays the set-up cost for the pair; both report
// status 4; a repeated order for the same partner keeps the running command.
TEST_F(GateWorld, TwoShipsFormAGateAndPayOnce)
{
    Give(0, 7 * 1024 + 5);
    FormPair(Command::CO_Order);
    world.tick(2);
    FormHyperspaceGateCommand* a = GateOf(m_a);
    FormHyperspaceGateCommand* b = GateOf(m_b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_State, FORMHYPERSPACEGATESTATE_Ready);
    EXPECT_EQ(b->m_State, FORMHYPERSPACEGATESTATE_Ready);
    EXPECT_EQ(a->getTargetGate(), m_b);
    EXPECT_EQ(b->getTargetGate(), m_a);
    EXPECT_TRUE(a->m_payedTheSetUpCost && b->m_payedTheSetUpCost);
    EXPECT_EQ(Held(0), 5) << "charged once";
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{4, 4}));

    m_a->orderFormHyperspaceGateCommand(m_b, 0, Command::CO_Order);
    world.tick();
    EXPECT_EQ(GateOf(m_a), a) << "the same partner keeps the command";
    EXPECT_EQ(Held(0), 5);
}

// Short of the set-up cost: the first gate breaks the pairing and waits; its partner then loses its
// pairing too. Nothing is charged. A script's pair is free.
TEST_F(GateWorld, AnUnaffordablePairBreaksAndAScriptPairIsFree)
{
    Give(0, 7 * 1024 - 1);
    FormPair(Command::CO_Order);
    world.tick(3);
    EXPECT_EQ(GateOf(m_a)->m_State, FORMHYPERSPACEGATESTATE_Waiting);
    EXPECT_EQ(GateOf(m_b)->m_State, FORMHYPERSPACEGATESTATE_Waiting);
    EXPECT_EQ(GateOf(m_a)->getTargetGate(), nullptr);
    EXPECT_EQ(GateOf(m_b)->getTargetGate(), nullptr);
    EXPECT_EQ(Held(0), 7 * 1024 - 1);

    Give(0, 0);
    FormPair(Command::CO_Script);
    world.tick(2);
    EXPECT_EQ(GateOf(m_a)->m_State, FORMHYPERSPACEGATESTATE_Ready);
    EXPECT_EQ(GateOf(m_b)->m_State, FORMHYPERSPACEGATESTATE_Ready);
    EXPECT_EQ(Held(0), 0);
}

// The final approach starts closer than twice the approach distance: 1999 yes, 2001 no.
TEST_F(GateWorld, TheFinalApproachStartsWithinTwiceTheApproachDistance)
{
    Give(0, 1 << 24);
    FormPair(Command::CO_Order);
    world.tick(2);
    struct Case {
        float distance;
        int32_t state;
    };
    for (const Case& c : {Case{1999.0f, 2}, Case{2001.0f, 1}}) {
        Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(5000.0f + c.distance, 0, 0));
        flyer->getLeadShip()->setPosition(vector3(c.distance, 0, 0));
        HyperSpaceViaGateCommand jump(flyer, m_a->getLeadShip()->getEntID(), Command::CO_Order);
        jump.m_State = 1;
        EXPECT_TRUE(jump.update(0.05f));
        EXPECT_EQ(jump.m_State, c.state) << c.distance;
    }
}

// A squadron 1500 from the entry gate flies in, pays 15 RUs, crosses in hyperspace and arrives
// beyond the partner gate along its line of approach (+z, at the exit distance), then recovers.
TEST_F(GateWorld, ASquadronJumpsThroughTheGateAndArrivesAtThePartner)
{
    Give(0, 7 * 1024 + 15360 + 3);
    FormPair(Command::CO_Order);
    world.tick(2);
    Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, -1500));
    ears.heard.clear();
    flyer->orderHyperspaceViaGateCommand(m_a->getLeadShip()->getEntID(), 0, Command::CO_Order);
    bool inTransit = false, listed = false;
    int maxState = -1;
    for (int tick = 0; tick < 1200 && SquadronKit::TypeOf(flyer->getActiveCommand()) != COMMAND_Idle; ++tick) {
        world.tick();
        if (HyperSpaceViaGateCommand* jump = JumpOf(flyer))
            maxState = std::max(maxState, jump->m_State);
        inTransit = inTransit || universe->getHyperspaceManager().isInTransit(*flyer);
        listed = listed || GateOf(m_b)->m_shipsInHyperSpace.size() == 1;
    }
    EXPECT_EQ(maxState, HyperSpaceViaGateCommand::Recovering);
    EXPECT_TRUE(inTransit);
    EXPECT_TRUE(listed) << "the exit gate lists the traveller";
    EXPECT_EQ(JumpOf(flyer), nullptr) << "the jump ended";
    EXPECT_EQ(Held(0), 3) << "set-up cost and the fare of 15 RUs";
    EXPECT_EQ(Statuses().front(), 1);
    const vector3 arrival = m_b->getLeadShip()->getPosition() + vector3(0, 0, kExit);
    EXPECT_LT((flyer->getPositionDtrm() - arrival).length(), 300.0f);
    EXPECT_FALSE(flyer->isInHyperspace());
    world.tick(2);
    EXPECT_EQ(GateOf(m_a)->m_shipsInHyperSpace.size(), 0u) << "arrived travellers leave the lists";
}

// What replaces a gate: only a gate order naming another partner, and only while the gate waits or
// nobody travels through it. A gate jump gives way until it enters the gate (state 2).
TEST_F(GateWorld, WhatReplacesAGateAndAGateJump)
{
    Squadron* a = SquadronKit::Spawn("GATE", 0, vector3::zero);
    Squadron* b = SquadronKit::Spawn("GATE", 0, vector3(0, 0, 30000));
    Squadron* c = SquadronKit::Spawn("GATE", 0, vector3(0, 0, -30000));
    FormHyperspaceGateCommand gate(b, a, Command::CO_Order);
    FormHyperspaceGateCommand samePartner(b, a, Command::CO_Order);
    FormHyperspaceGateCommand otherPartner(c, a, Command::CO_Order);
    gate.m_State = FORMHYPERSPACEGATESTATE_Ready;
    EXPECT_FALSE(gate.canBeInterrupted(COMMAND_Move, nullptr));
    EXPECT_FALSE(gate.canBeInterrupted(COMMAND_FormHyperspaceGate, &samePartner));
    EXPECT_TRUE(gate.canBeInterrupted(COMMAND_FormHyperspaceGate, &otherPartner)) << "nobody travelling";
    gate.m_shipsInHyperSpace.push_back(c->getLeadShip());
    EXPECT_FALSE(gate.canBeInterrupted(COMMAND_FormHyperspaceGate, &otherPartner)) << "a traveller";
    gate.m_State = FORMHYPERSPACEGATESTATE_Waiting;
    EXPECT_TRUE(gate.canBeInterrupted(COMMAND_FormHyperspaceGate, &otherPartner)) << "waiting";

    Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, -900));
    HyperSpaceViaGateCommand jump(flyer, a->getLeadShip()->getEntID(), Command::CO_Order);
    HyperSpaceViaGateCommand sameGate(flyer, a->getLeadShip()->getEntID(), Command::CO_Order);
    HyperSpaceViaGateCommand otherGate(flyer, b->getLeadShip()->getEntID(), Command::CO_Order);
    for (int32_t state = 0; state <= 7; ++state) {
        jump.m_State = state;
        const bool open = state <= 2;
        EXPECT_EQ(jump.canBeInterrupted(COMMAND_Move, nullptr), open) << state;
        EXPECT_EQ(jump.canBeInterrupted(COMMAND_HyperspaceViaGate, &otherGate), open) << state;
        EXPECT_FALSE(jump.canBeInterrupted(COMMAND_HyperspaceViaGate, &sameGate)) << state;
    }
}

// A gate of another, unallied player is not entered: the jump ends at its first update, unpaid.
TEST_F(GateWorld, AnUnalliedGateIsNotEntered)
{
    Squadron* a = SquadronKit::Spawn("GATE", 2, vector3::zero);
    Squadron* b = SquadronKit::Spawn("GATE", 2, vector3(0, 0, 30000));
    a->orderFormHyperspaceGateCommand(b, 2, Command::CO_Script);
    b->orderFormHyperspaceGateCommand(a, 2, Command::CO_Script);
    world.tick(2);
    ASSERT_EQ(GateOf(a)->m_State, FORMHYPERSPACEGATESTATE_Ready);
    Give(0, 1 << 24);
    Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, -900));
    HyperSpaceViaGateCommand jump(flyer, a->getLeadShip()->getEntID(), Command::CO_Order);
    ASSERT_FALSE(a->getLeadShip()->isAlliedWith(flyer->getPlayerOwner()));
    EXPECT_FALSE(jump.update(0.05f));
    EXPECT_EQ(jump.m_State, 0);
    EXPECT_EQ(Held(0), 1 << 24);
}

// A traveller short of the fare hears status 6 and its jump ends with nothing paid.
TEST_F(GateWorld, AShortFareEndsTheJump)
{
    Give(0, 0);
    FormPair(Command::CO_Script);
    world.tick(2);
    Give(0, 15360 - 1);
    Squadron* flyer = SquadronKit::Spawn("GATEFLY", 0, vector3(0, 0, -900));
    ears.heard.clear();
    flyer->orderHyperspaceViaGateCommand(m_a->getLeadShip()->getEntID(), 0, Command::CO_Order);
    for (int tick = 0; tick < 400 && JumpOf(flyer) != nullptr; ++tick)
        world.tick();
    EXPECT_EQ(JumpOf(flyer), nullptr);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{6}));
    EXPECT_EQ(Held(0), 15360 - 1);
}

// The exit gate killed while the traveller is in transit: it drops out where its formation is,
// takes the gate-abort damage and hears status 3; the jump ends.
TEST_F(GateWorld, AGateLostMidJumpDropsTheTravellerOut)
{
    Squadron* flyer = FlyerInTransit(100.0f);
    ASSERT_TRUE(universe->getHyperspaceManager().isInTransit(*flyer));
    world.tick(4);
    const float health = flyer->getLeadShip()->getCurrentHealth();
    ears.heard.clear();
    m_b->getLeadShip()->setDead(true);
    world.tick();
    EXPECT_FALSE(universe->getHyperspaceManager().isInTransit(*flyer));
    EXPECT_FALSE(flyer->isInHyperspace());
    EXPECT_LT(flyer->getLeadShip()->getCurrentHealth(), health) << "the gate-abort damage";
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{3})) << "heard once";
    world.tick();
    EXPECT_EQ(JumpOf(flyer), nullptr);
}

// A formed gate with a traveller in transit: saved, restored into a fresh universe and saved again
// gives the same bytes; the restored pair and the jump carry on to the arrival.
TEST_F(GateWorld, AFormedGateAndATravellerSurviveASaveAndSaveAgainAlike)
{
    QvTest::TempDir dir;
    const std::string file = dir / "gate.sav";
    Squadron* flyer = FlyerInTransit(3.0f);
    ASSERT_TRUE(universe->getHyperspaceManager().isInTransit(*flyer));
    const uint32_t a = m_a->getLeadShip()->getID(), b = m_b->getLeadShip()->getID(), f = flyer->getLeadShip()->getID();
    const std::string bytes = SimKit::SavedUniverseBytes();
    ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Gate"));
    ASSERT_NE(bytes.find("FormHyperspaceGateCommand"), std::string::npos);
    ASSERT_NE(bytes.find("HyperSpaceViaGateCommand"), std::string::npos);

    SimKit::World loaded(3);
    Universe::Shutdown();
    {
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
    Squadron* ra = EntID(a).getShipPtr()->getSquadron();
    Squadron* rb = EntID(b).getShipPtr()->getSquadron();
    Squadron* rf = EntID(f).getShipPtr()->getSquadron();
    ASSERT_NE(GateOf(ra), nullptr);
    EXPECT_EQ(GateOf(ra)->getTargetGate(), rb);
    EXPECT_EQ(GateOf(ra)->m_State, FORMHYPERSPACEGATESTATE_Ready);
    EXPECT_EQ(GateOf(rb)->m_shipsInHyperSpace.size(), 1u);
    ASSERT_NE(JumpOf(rf), nullptr);
    EXPECT_EQ(JumpOf(rf)->m_State, HyperSpaceViaGateCommand::InHyperspace);
    EXPECT_EQ(JumpOf(rf)->m_gateTarget.getID(), b);
    for (int tick = 0; tick < 600 && JumpOf(rf) != nullptr; ++tick)
        loaded.tick();
    EXPECT_EQ(JumpOf(rf), nullptr);
    EXPECT_LT((rf->getPositionDtrm() - (rb->getLeadShip()->getPosition() + vector3(0, 0, kExit))).length(), 300.0f);
}

}  // namespace
