// The interface's orders for abilities that hang on what the ships carry, over ship types read from
// definitions and models the tests write: the cloak switch (on unless every able ship is cloaked
// already) and the special attack with a numbered selector (only the ships whose special attack
// has that index), each decoded from a recording order hook (the session's GameObj::SendOrder).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"

namespace {

struct Sent {
    OrderType type;
    std::vector<uint32_t> squadrons;
    bool on = false;
    bool special = false;
    uint32_t targets = 0;
};

std::vector<Sent>* s_sent = nullptr;

void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType(), {}};
    if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get())) {
        for (size_t i = 0; i < list->squadrons.size(); ++i)
            sent.squadrons.push_back(list->squadrons[i]->m_id);
    }
    if (const auto* cloak = dynamic_cast<const CloakOrder*>(order.get()))
        sent.on = cloak->on;
    if (const auto* attack = dynamic_cast<const AttackOrder*>(order.get())) {
        sent.special = attack->specialAttack;
        sent.targets = attack->targets.count();
    }
    s_sent->push_back(sent);
}

class AbilityOrderTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        World::SetUp();
        // A cloak is on while its ship's mesh state says so; switching it off sets the other state.
        Write("Scripts/MeshAnimation.lua", "inclusive = {}\nexclusive = {\n"
                                           "  'DefenseFieldActivate', 'DefenseFieldDeActivate',\n"
                                           "  'DefenseFieldDeActivate', 'DefenseFieldActivate',\n}\n");
        ASSERT_TRUE(MadsSystem::Startup());
        Write("scripts/attack/Dogfight.lua", "AttackStyleName = DogFight\n");
        s_sent = &sent;
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        Alliance::instance()->breakAlliance(0, 1);
        ui.reset();
    }
    void TearDown() override
    {
        ui.reset();
        SimHooks::session().sendOrder = m_previousSend;
        s_sent = nullptr;
        MadsSystem::Shutdown();
        World::TearDown();
    }
    static Selection Set(std::initializer_list<Ent*> ents)
    {
        Selection set(1u << SF_Unwatched);
        for (Ent* ent : ents)
            set.push_back(ent);
        return set;
    }
    static uint32_t Id(const Ship* ship) { return ship->getSquadron()->m_id; }

    MainUIImpl& ui = *MainUIImpl::i();
    std::vector<Sent> sent;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
};

// The cloak record: strength 1, the ship alone, capacity 100, 4 a tick while on, cost 10, 2 a tick
// back while off, margin 20.
const char* const kCloakLine = "addAbility(s, 'CloakAbility', 1, 1, 0, 100, 4, 10, 2, 20)\n";

// The switch goes to every selected squadron; it says off only when each ship able to cloak is
// cloaked already, whatever the ships without a cloak do.
TEST_F(AbilityOrderTest, TheCloakSwitchSaysOffOnlyWhenEveryAbleShipIsCloaked)
{
    Plain("CLOAKER", kCloakLine);
    Plain("PLAIN");
    Ship* first = Spawn("CLOAKER", vector3(0, 0, 0));
    Ship* second = Spawn("CLOAKER", vector3(300, 0, 0));
    Ship* plain = Spawn("PLAIN", vector3(600, 0, 0));
    ASSERT_NE(first->getCloakManager(), nullptr);
    ASSERT_NE(second->getCloakManager(), nullptr);
    ASSERT_EQ(plain->getCloakManager(), nullptr);
    struct Case {
        const char* what;
        bool firstCloaked, secondCloaked;
        bool expectedOn;
    };
    const Case cases[] = {
        {"neither cloaked", false, false, true},
        {"one of two cloaked", true, false, true},
        {"the other of two cloaked", false, true, true},
        {"both cloaked", true, true, false},
    };
    for (const Case& c : cases) {
        for (auto [ship, cloaked] : {std::pair<Ship*, bool>{first, c.firstCloaked}, {second, c.secondCloaked}}) {
            if (cloaked)
                ship->getCloakManager()->activateCloaking();
            else
                ship->getCloakManager()->shutDownCloaking();
            ASSERT_EQ(ship->getCloakManager()->cloakingActive(), cloaked) << c.what;
        }
        sent.clear();
        ui.issueCloakCommand(Set({first, plain, second}));
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].type, OrderType::Cloak) << c.what;
        EXPECT_EQ(sent[0].on, c.expectedOn) << c.what;
        EXPECT_EQ(sent[0].squadrons, (std::vector<uint32_t>{Id(first), Id(plain), Id(second)})) << c.what;
    }
    // No ship able to cloak: nothing goes out.
    sent.clear();
    ui.issueCloakCommand(Set({plain}));
    EXPECT_TRUE(sent.empty());
}

// Two kinds of special attacker (their special attacks numbered 0 and 1) and a plain gunship, all
// selected: selector 2 orders the index-1 ships alone, selector 1 the index-0 ones, no selector
// every ship able to make a special attack; a selector no selected ship answers sends nothing.
TEST_F(AbilityOrderTest, ASpecialAttackSelectorOrdersOnlyTheShipsOfItsIndex)
{
    Write("Weapon/Main/Main.wepn", WeaponsKit::StartWeapon("Shell", 1.0f, 1000.0f, false, "Normal Only"));
    Write("Weapon/Special/Special.wepn", WeaponsKit::StartWeapon("Shell", 4.0f, 3000.0f, false, "Special Attack"));
    const std::string attack = "addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, 'Frigate', 'Dogfight')\n";
    for (const char* type : {"SPECIAL_A", "SPECIAL_B"}) {
        Model(std::string("Ship/") + type + "/" + type + ".pmx", {{"B_Position", vector3::zero}});
        Write(std::string("Ship/") + type + "/" + type + ".ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.CollisionFamily = 'Small'\n" + attack +
                  "StartShipWeaponConfig(s, 'Special', 'B', '')\n");
    }
    Model("Ship/GUNSHIP/GUNSHIP.pmx", {{"A_Position", vector3::zero}});
    Write("Ship/GUNSHIP/GUNSHIP.ship", "s = StartShipConfig()\nLoadModel(s)\ns.CollisionFamily = 'Small'\n" + attack +
                                           "StartShipWeaponConfig(s, 'Main', 'A', '')\n");
    Plain("TARGET", "s.maxhealth = 1000\ns.AttackFamily = 'Frigate'\n");
    Ship* a = Spawn("SPECIAL_A", vector3(0, 0, 0));
    Ship* b = Spawn("SPECIAL_B", vector3(300, 0, 0));
    Ship* gunship = Spawn("GUNSHIP", vector3(600, 0, 0));
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 2000), 1);
    ASSERT_TRUE(a != nullptr && b != nullptr && gunship != nullptr && enemy != nullptr);
    for (const auto& [ship, index] : {std::pair<Ship*, int32_t>{a, 0}, {b, 1}, {gunship, 0}}) {
        auto* type = const_cast<ShipStatic*>(ship->getShipStatic());
        ASSERT_NE(type->getAttackData(), nullptr) << type->name;
        const_cast<AttackCommandStaticInfo*>(type->getAttackData())->m_specialAttack = index;
        // What "SpecialAttack" in the definition would switch on, without the attack list it names.
        type->abilities[AB_SpecialAttack] = true;
        ship->setAbilityActive(AB_SpecialAttack, true);
    }
    ASSERT_TRUE(a->isCurrentlyAble(AB_SpecialAttack));
    ASSERT_TRUE(b->isCurrentlyAble(AB_SpecialAttack));
    ASSERT_FALSE(gunship->isCurrentlyAble(AB_SpecialAttack)) << "no special-attack weapon";
    struct Case {
        const char* what;
        int32_t key;
        std::vector<uint32_t> expected;  // empty: nothing sent
    };
    const Case cases[] = {
        {"selector 2: index 1 only", 2, {Id(b)}},
        {"selector 1: index 0, not the gunship without the weapon", 1, {Id(a)}},
        {"no selector: every able ship", 0, {Id(a), Id(b)}},
        {"selector 3: no ship of index 2", 3, {}},
    };
    for (const Case& c : cases) {
        ui.m_selector.clearSelected();
        for (Ent* ent : {static_cast<Ent*>(a), static_cast<Ent*>(b), static_cast<Ent*>(gunship)})
            ui.m_selector.addToSelected(ent, true);
        ui.m_specialAttackKey = c.key;
        sent.clear();
        ui.IssueSpecialAttackCommand(Set({enemy}));
        if (c.expected.empty()) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].type, OrderType::Attack) << c.what;
        EXPECT_TRUE(sent[0].special) << c.what;
        EXPECT_EQ(sent[0].targets, 1u) << c.what;
        EXPECT_EQ(sent[0].squadrons, c.expected) << c.what;
    }
    ui.m_specialAttackKey = 0;
    ui.m_selector.clearSelected();
}

}  // namespace
