// The computer player's military in a small game world: two players, player 1 a computer player
// whose script does nothing, so that the tests drive its fleet command and groups themselves, and
// a log of the orders the military sends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

class CpuMilitaryTest : public ::testing::Test {
protected:
    CpuMilitaryTest() : world(2)
    {
        QvTest::WriteFile(dir / "AI/Default/default.lua", "function oninit() end\n");
        std::string windows = dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_hadAliases = !FilePath::GetSourceTable().empty();
        FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
        cpu = std::make_unique<QV2CpuPlayer>();
        cpu->Init(1, "");
        m_previousSend = SimHooks::session().sendOrder;
        s_sent = &sent;
        SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool) { s_sent->push_back(std::move(order)); };
    }
    ~CpuMilitaryTest() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        s_sent = nullptr;
        cpu.reset();
        if (m_hadAliases)
            FilePath::RemoveAlias("Data", "Raw HD Data");
        else
            FilePath::RemoveAllAliases();
    }

    CpuFleetCommand& fleet() { return *cpu->getFleetCommand(); }

    // A squadron of `player` of the named type (its classes given), at (x, 0, z), worth `value`
    // fighter value, with a main engine speed of 200; its formation stands where its ship is, as a
    // placed squadron's does.
    Squadron* Ship(int32_t player, const char* type, std::vector<int32_t> classes, float x, int32_t value = 0,
                   float z = 0.0f)
    {
        SimKit::KitShip* ship = SimKit::spawnShip(player, vector3(x, 0.0f, z), vector3::zero, nullptr, type);
        auto* data = const_cast<ShipStatic*>(ship->getShipStatic());
        data->fighterValue = value;
        data->mainEngineMaxSpeed = 200.0f;
        Squadron* squadron = ship->getSquadron();
        if (squadron->m_formation != nullptr)
            squadron->m_formation->setPositionAndOrientation(ship->getPosition(), ship->getCoordSys());
        for (int32_t cls : classes) {
            if (!cpu->common().classifier->isOfClass(squadron->getShipTypeId(), cls))
                cpu->common().classifier->AddToClass(squadron->getShipTypeId(), cls);
        }
        return squadron;
    }
    Squadron* Fighter(float x, int32_t value = 10, float z = 0.0f)
    {
        return Ship(1, "cpum_fighter", {CpuClassifier::eFighter}, x, value, z);
    }
    // A ship type made before its first ship, so that the managers its records ask for come with
    // the ship (a kit ship's record: 1000 health, a 20 x 10 x 40 box).
    static ShipStatic* Type(const char* name)
    {
        return static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 1000.0f, vector3(20.0f, 10.0f, 40.0f)));
    }
    // Runs the world until more than `seconds` of universe time have passed.
    void Advance(float seconds)
    {
        const float start = universe->getTotalTime();
        while (!(universe->getTotalTime() - start > seconds))
            world.tick(1);
    }
    // Moves a squadron's ship and formation.
    static void Place(Squadron* squadron, const vector3& at)
    {
        squadron->getLeadShip()->setTransform(at, matrix3::ident);
        if (squadron->m_formation != nullptr)
            squadron->m_formation->setPositionAndOrientation(at, matrix3::ident);
    }
    // Squadrons added to the fleet command as the game's events would.
    void Add(std::initializer_list<Squadron*> squadrons)
    {
        for (Squadron* squadron : squadrons)
            fleet().AddSquadron(squadron);
    }
    // One think's data collection and military update.
    void Think()
    {
        fleet().CleanupAndDataCollectionPhase();
        fleet().Update();
    }
    CpuSquadGroup* GroupOf(const Squadron* squadron)
    {
        for (CpuSquadGroup* group : fleet().groups()) {
            if (group->m_squadrons.has(squadron))
                return group;
        }
        return nullptr;
    }
    // One group of the squadrons, in order (the first one's group, the others pushed onto it).
    CpuSquadGroup* GroupOfAll(std::initializer_list<Squadron*> squadrons)
    {
        fleet().AddSquadron(*squadrons.begin());
        CpuSquadGroup* group = GroupOf(*squadrons.begin());
        for (auto it = squadrons.begin() + 1; it != squadrons.end(); ++it)
            group->push_back(*it);
        return group;
    }
    // The orders sent of one type.
    template <class T>
    std::vector<const T*> SentOf() const
    {
        std::vector<const T*> out;
        for (const auto& order : sent) {
            if (const auto* typed = dynamic_cast<const T*>(order.get()))
                out.push_back(typed);
        }
        return out;
    }

    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    SimKit::World world;
    std::unique_ptr<QV2CpuPlayer> cpu;
    std::vector<std::unique_ptr<Order>> sent;

private:
    static inline std::vector<std::unique_ptr<Order>>* s_sent = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    bool m_hadAliases = false;
};
