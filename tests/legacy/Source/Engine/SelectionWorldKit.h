// The world the selection tests share: the kit's services with ships of the program's own types
// made from definition files (a plain mover, two dockers, two attack families; a special attack
// given to a type on demand), rocks with and without value and the kit's mesh objects standing for the other kinds. Player 0 is the local
// player, 1 its ally, 2 an enemy.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_selection_kit {

constexpr const char* kBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 150\n"
                              "s.rotationMaxSpeed = 90\ns.mass = 20\ns.maxhealth = 400\n"
                              "s.aggressiveFormation = \"delta\"\ns.defensiveFormation = \"delta\"\n"
                              "s.passiveFormation = \"delta\"\n";

// The local player is 0; the kit allies player 1 with it; player 2 is an enemy.
constexpr int32_t kOwn = 0, kAlly = 1, kEnemy = 2;
constexpr const char* kTypes[] = {"Lancer", "Tender", "Pilot", "Never", "Fighter"};

class LegacySelectionWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        // The pattern manager outlives a world and remembers the names it could not find: a test
        // before this one, with no "delta" file, would leave it refusing this world's pattern.
        FormationPatternManager::release();
        m_definitions.file("scripts/tuning.lua", "-- the defaults\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        ASSERT_TRUE(m_services.start());
        // Lancer: moves, no dock record. Tender: a dock record that keeps docking from the
        // interface. Pilot: one that allows it. Never and Fighter: Lancers of two attack families.
        for (const char* name : kTypes)
            m_definitions.ship(name, kBody);
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\n");
        for (const char* name : kTypes) {
            ShipStatic* type = ShipType(name);
            ASSERT_NE(type, nullptr);
            type->SquadronSize = 2;
            for (int32_t ability : {AB_Move, AB_Dock})
                type->abilities[ability] = true;
            type->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        }
        ShipType("Tender")->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo(false));
        ShipType("Pilot")->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo(true));
        FamilyList& attack = FamilyListMgr::instance()->attackFamily;
        m_neverAttacked = attack.size();
        attack.AddFamily("PREDICATESNEVER").numParam = 0;
        m_attacked = attack.size();
        attack.AddFamily("PREDICATESFIGHTER").numParam = 3;
        ShipType("Never")->AttackFamily = m_neverAttacked;
        ShipType("Fighter")->AttackFamily = m_attacked;
        ASSERT_NE(universe, nullptr);
        ASSERT_EQ(universe->getCurrentPlayer(), universe->getPlayer(kOwn));
    }
    void TearDown() override
    {
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        // Its patterns were read from this world's definitions, which go with it.
        FormationPatternManager::release();
        m_services.stop();
    }

    static ShipStatic* ShipType(const char* name)
    {
        return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
    }
    // The type's ships carry a torpedo of activation 2 (a special attack's weapon), are able to
    // use it, and their attack data names the special attack `index` of the attack table. Before
    // the type's ships are made.
    static void GiveSpecialAttack(const char* type, int32_t index)
    {
        WeaponStatic::Register("KitSpecialTorpedo")->activation = 2;
        ShipStatic* ship = ShipType(type);
        auto torpedo = std::make_unique<WeaponClassSpecificInfo>();
        torpedo->weaponName = "KitSpecialTorpedo";
        ship->weaponInfo.weapons.push_back(std::move(torpedo));
        ship->abilities[AB_SpecialAttack] = true;
        auto* attack = new AttackCommandStaticInfo(1);
        attack->m_specialAttack = index;
        ship->setCommandData(LCOMMAND_Attack, attack);
    }
    // A squadron of `count` ships of the type, 40 apart along x, awake.
    Squadron* MakeSquadron(const char* type, int32_t owner, uint32_t count)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(("wing" + std::to_string(m_made++)).c_str(), type,
                                                                    owner, count);
        if (squadron == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(vector3(100.0f * static_cast<float>(m_made) + 40.0f * i, 0.0f, 0.0f));
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        return squadron;
    }
    // The group libraries' world: five Lancers of the local player and three Pilots of the enemy,
    // their squadrons' sizes set to match.
    void MakeFiveLancersAndThreePilots(Squadron*& five, Squadron*& three)
    {
        ShipType("Lancer")->SquadronSize = 5;
        ShipType("Pilot")->SquadronSize = 3;
        five = MakeSquadron("Lancer", kOwn, 5);
        three = MakeSquadron("Pilot", kEnemy, 3);
        ASSERT_NE(five, nullptr);
        ASSERT_NE(three, nullptr);
    }
    Ship* MakeShip(const char* type, int32_t owner)
    {
        Squadron* squadron = MakeSquadron(type, owner, 1);
        return squadron != nullptr ? static_cast<Ship*>(squadron->m_Ships[0]) : nullptr;
    }
    Ent* MakeHull(EntType kind, const char* name)
    {
        SimKit::kitStatic(kind, name);
        return SimKit::file(new SimKit::KitHull(kind, name, nullptr), vector3(0.0f, 0.0f, -500.0f));
    }
    static Ent* MakeRock(int32_t percent)
    {
        return SpawnAsteroid("Rock", vector3(0.0f, 300.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, percent,
                             false);
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    DeterminismFixtureKit::Services m_services;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    int32_t m_neverAttacked = -1, m_attacked = -1;
    uint32_t m_made = 0;
};

}  // namespace legacy_selection_kit
