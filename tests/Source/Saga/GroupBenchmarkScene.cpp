// The current edition's side of the group libraries' benchmark: the kit's ships, and rules that
// carry their group as the rule's argument.
#include "tests/Source/Saga/GroupBenchmarkScene.h"

#include "Source/Engine/Volume.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "tests/Support/Sim/SimKit.h"

namespace GroupBench {

struct World::Kit {
    SimKit::World world{2};
};

World::World() : m_kit(std::make_unique<Kit>()) {}
World::~World() = default;

Squadron* Spawn(float x)
{
    SimKit::KitSquadron* squadron = nullptr;
    SimKit::spawnShip(0, vector3(x, 0, 0), vector3::zero, &squadron);
    return squadron;
}

void FileVolume(Volume* volume, const vector3& position) { SimKit::file(volume, position); }

void AddRule(const std::string& group) { Saga::i()->ruleSystem().Rule_AddGeneric("Ask", group.c_str()); }

}  // namespace GroupBench
