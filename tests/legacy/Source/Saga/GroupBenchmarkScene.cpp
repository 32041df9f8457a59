// This edition's side of the group libraries' benchmark: ships of player 0 of a type the question
// lists (read from a definition written for the run), one a squadron, and, a rule being a name
// alone here, a function per group that asks of it.
#include "tests/Source/Saga/GroupBenchmarkScene.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace GroupBench {

struct World::Kit {
    LegacyDefinitionKit::ShipDefinitions definitions;
    SimKit::World world{2};
};

namespace {
// The squadrons filed so far: their ids.
uint32_t g_squadrons = 0;
}

World::World() : m_kit(std::make_unique<Kit>())
{
    m_kit->definitions.ship("kit_ship", "s.maxhealth = 100\n");
    staticGet(EntType::Ship, "kit_ship", false);
    g_squadrons = 0;
}

World::~World()
{
    m_kit.reset();
    staticClose();
}

Squadron* Spawn(float x)
{
    Selection hulls;
    hulls.push_back(SimKit::file(new Ship("kit_ship", universe->getPlayer(0)), vector3(x, 0.0f, 0.0f)));
    return SimKit::fileSquadron(hulls, ++g_squadrons);
}

void FileVolume(Volume* volume, const vector3& position) { SimKit::file(volume, position); }

void AddRule(const std::string& group)
{
    const std::string rule = "Ask_" + group;
    Saga::i()->getLuaConfig()->RunString(("function " + rule + "() Ask('" + group + "') end\n").c_str(), false);
    Saga::i()->ruleSystem().Rule_Add(rule.c_str());
}

}  // namespace GroupBench
