// A ship's abilities in the tick: the per-tick rebuild from modifiers and disabling, what it can
// do now, what it is doing, which orders it may execute, and its command-panel records.
#include <gtest/gtest.h>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"

namespace {

// Checks what a live ship reports about its abilities when its type is built from a few script
// lines. Each test describes a type with Plain, spawns a ship of it, then changes one thing (a
// tick, a flag, the squadron's active command) and asks the ship again. isAbilityAble reflects the
// type's flags, temporary grants and the disable time, while isCurrentlyAble also needs the type's
// data. isCurrentAbility depends on the squadron's active command, so the test for it sets that
// command by hand.
class ShipAbilityTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        WeaponsKit::World::SetUp();
        // Written before any test body runs, because the types with a CanAttack line name Dogfight
        // as their attack style.
        Write("scripts/attack/Dogfight.lua", "AttackStyleName = DogFight\n");
    }
};

TEST_F(ShipAbilityTest, TheRebuildEachTickGrantsAndDisables)
{
    // The type itself allows Move and says nothing of Cloak or Guard. The third argument of
    // AddShipAbility is 1 to grant and 0 to take away, so the Move line has to win over the type's
    // own flag.
    Plain("BOOSTED", "addAbility(s, 'MoveCommand', 1, 0)\n"
                     "AddShipAbility(nil, 'Cloak', 1, 'ThisShipOnly', 0)\n"
                     "AddShipAbility(nil, 'Move', 0, 'ThisShipOnly', 0)\n"
                     "AddShipAbility(nil, 'Guard', 1, 'AllShipsWithinRadius', 500)\n"
                     "AddShipMultiplier(nil, 'MaxSpeed', 'ThisShipOnly', 'None', 1.25, 1, 0)\n");
    Ship* ship = Spawn("BOOSTED", vector3::zero);
    ASSERT_NE(ship, nullptr);
    // Within ten ticks the ship's modifiers have looked for their targets once (on a tick of its
    // own) and reach them every tick after.
    world.tick(10);
    EXPECT_TRUE(ship->isAbilityAble(AB_Cloak)) << "granted by its own modifier";
    EXPECT_FALSE(ship->isAbilityAble(AB_Move)) << "disabled by its own modifier, over the type's flag";
    EXPECT_TRUE(ship->isAbilityAble(AB_Guard)) << "all ships within the radius: the carrier too";
    EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getTemporaryMultiplier(MAXSPEED), 1.25f);
    // No tick follows this call, since the next one would apply the modifiers again. What is left
    // is the type's own flags: Cloak off, Move on.
    ship->removeTemporaryAbilities();
    EXPECT_FALSE(ship->isAbilityAble(AB_Cloak));
    EXPECT_TRUE(ship->isAbilityAble(AB_Move)) << "the type's flag again";

    // Disabled (EMP): steering, targeting, sensors and lights go for the time; sensors see 0.01.
    EXPECT_GT(ship->getVisualRange(), 1.0f);
    // The range was above 1 just before, so the 0.01 read after one tick can only come from the
    // disabling.
    ship->setDisabledTime(1.0f);
    world.tick();
    for (int32_t a : {AB_Steering, AB_Targeting, AB_Sensors, AB_Lights})
        EXPECT_FALSE(ship->isAbilityAble(a)) << a;
    EXPECT_TRUE(ship->isAbilityAble(AB_Stop));
    EXPECT_EQ(ship->getVisualRange(), 0.01f);
    EXPECT_EQ(ship->getPrimarySensorsRange(), 0.01f);
    // With the tick above this makes 22 ticks, enough for the one second to run out.
    world.tick(21);
    EXPECT_TRUE(ship->isAbilityAble(AB_Sensors)) << "back after the disable time";
}

TEST_F(ShipAbilityTest, AbleNeedsTheTypesDataAndKamikazeOnlyTypesCannotAttack)
{
    Plain("NOATTACK");
    // The fifth argument of CanAttack decides between attack and kamikaze: 0 here allows only the
    // attack, 2 for BOMB only the kamikaze, and 1 in the active-command test below allows both.
    Plain("FIGHTER", "addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, 'Fighter', 'Dogfight')\n"
                     "addAbility(s, 'MoveCommand', 1, 1)\naddAbility(s, 'GuardCommand', 1, 1, 1)\n");
    Plain("BOMB", "addAbility(s, 'CanAttack', 1, 3, 2, 0, 0, 0, 'Fighter', 'Dogfight')\n");
    Ship* plain = Spawn("NOATTACK", vector3::zero);
    Ship* fighter = Spawn("FIGHTER", vector3::zero);
    Ship* bomb = Spawn("BOMB", vector3::zero);
    ASSERT_NE(bomb, nullptr);
    // Forcing the flag on leaves the missing attack data as the reason for the refusals below.
    plain->setAbilityActive(AB_Attack, true);
    EXPECT_FALSE(plain->isCurrentlyAble(AB_Attack)) << "no attack data, whatever the flag";
    EXPECT_FALSE(plain->canExecuteOrder(OrderType::Attack));

    struct Case {
        Ship* ship;
        int32_t ability;
        bool able;
    };
    // Stop and Scuttle need no script line. AB_None and the number 33 must simply answer false.
    const Case cases[] = {
        {fighter, AB_Attack, true},    {fighter, AB_Kamikaze, false}, {fighter, AB_Move, true},
        {fighter, AB_Guard, true},     {fighter, AB_Cloak, false},    {fighter, AB_Stop, true},
        {fighter, AB_Scuttle, true},   {fighter, AB_None, false},     {fighter, 33, false},
        {bomb, AB_Attack, false},      {bomb, AB_Kamikaze, true},     {fighter, AB_SpecialAttack, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ship->isCurrentlyAble(c.ability), c.able) << c.ship->getStatic()->name << " " << c.ability;

    struct OrderCase {
        Ship* ship;
        OrderType order;
        bool can;
    };
    // The Attack order follows AB_Attack, so the bomb is refused it although it can kamikaze.
    // Idle, Halt, Despawn and Scuttle are open even to the type with no script lines.
    const OrderCase orders[] = {
        {fighter, OrderType::Attack, true},   {bomb, OrderType::Attack, false},   {fighter, OrderType::Move, true},
        {fighter, OrderType::Guard, true},    {plain, OrderType::Guard, false},   {plain, OrderType::Idle, true},
        {plain, OrderType::Halt, true},       {plain, OrderType::Despawn, true},  {fighter, OrderType::Research, false},
        {fighter, OrderType::Alliance, false}, {fighter, OrderType::Pause, false}, {fighter, OrderType::AttackMove, true},
        {plain, OrderType::Scuttle, true},    {fighter, OrderType::Launch, false},
    };
    for (const OrderCase& c : orders)
        EXPECT_EQ(c.ship->canExecuteOrder(c.order), c.can) << c.ship->getStatic()->name << " " << int(c.order);
}

TEST_F(ShipAbilityTest, WhatTheActiveCommandSaysTheShipIsDoing)
{
    Plain("FIGHTER", "addAbility(s, 'CanAttack', 1, 3, 1, 0, 0, 0, 'Fighter', 'Dogfight')\n");
    Ship* ship = Spawn("FIGHTER", vector3::zero);
    ASSERT_NE(ship, nullptr);
    ship->getSquadron()->setActiveCommand(nullptr);
    EXPECT_FALSE(ship->isCurrentAbility(AB_Steering)) << "no command: nothing";
    // The selection is empty: the answers come from the kind of command and the type's data, so no
    // target is needed. The pointer is kept to change the command later.
    auto* attack = new AttackCommand(ship->getSquadron(), Selection(), Command::CO_Order, false, false, vector3::zero,
                                     false);
    ship->getSquadron()->setActiveCommand(attack);
    EXPECT_TRUE(ship->isCurrentAbility(AB_Attack));
    EXPECT_FALSE(ship->isCurrentAbility(AB_SpecialAttack));
    EXPECT_TRUE(ship->isCurrentAbility(AB_Kamikaze)) << "able and the data allows it";
    EXPECT_TRUE(ship->isCurrentAbility(AB_Lights));
    EXPECT_FALSE(ship->isCurrentAbility(AB_Move));
    // Changed on the command already active, with no tick in between, so the ship must read the
    // flag at the time of the question.
    attack->m_specialAttack = true;
    EXPECT_TRUE(ship->isCurrentAbility(AB_SpecialAttack));
}

TEST_F(ShipAbilityTest, PanelRecordsInTableOrder)
{
    // Five script lines give nine records: AttackMove, Stop, Scuttle and Waypoints appear without
    // a line of their own.
    Plain("FRIGATE", "addAbility(s, 'MoveCommand', 1, 0)\n"
                     "addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, 'Fighter', 'Dogfight')\n"
                     "addAbility(s, 'GuardCommand', 1, 1, 1)\naddAbility(s, 'CanDock', 1, 1)\n"
                     "addAbility(s, 'RetireAbility', 1, 1)\n");
    Ship* ship = Spawn("FRIGATE", vector3::zero);
    ASSERT_NE(ship, nullptr);
    ShipUIInfoList list;
    // Set before the update, which compares it with each command to mark the current one.
    list.m_commandState1 = 5;
    ship->getSquadron()->setActiveCommand(
        new AttackCommand(ship->getSquadron(), Selection(), Command::CO_Order, false, false, vector3::zero, false));
    ship->UpdateShipInfoRecords(&list);
    std::vector<int32_t> ids;
    for (const auto& r : list.records())
        ids.push_back(r.id);
    // The checks by index below rely on this order: 0 is Move, 1 is Attack, 3 is Guard.
    EXPECT_EQ(ids, (std::vector<int32_t>{INFO_CMD_Move, INFO_CMD_Attack, INFO_CMD_AttackMove, INFO_CMD_Guard, INFO_CMD_Dock,
                                         INFO_CMD_Stop, INFO_CMD_Retire, INFO_CMD_Scuttle, INFO_CMD_Waypoints}));
    EXPECT_TRUE(list.records()[1].running) << "the attack runs";
    EXPECT_TRUE(list.records()[3].current) << "S1 = 5 is the guard command";
    EXPECT_EQ(list.records()[0].time, -1.0f);

    ship->m_beingSalCap = true;
    list.clear();
    EXPECT_EQ(ship->UpdateShipInfoRecords(&list), 0) << "none while being salvage-captured";
}

}  // namespace
