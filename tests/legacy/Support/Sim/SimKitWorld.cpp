// The legacy kit's game world.
#include "tests/legacy/Support/Sim/SimKitWorld.h"

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"

namespace SimKit {

void addPlayers(int players)
{
    for (int i = 0; i < players; ++i) {
        auto* player = new Player(i, 1 + i % 2);
        player->setName((L"Player" + std::wstring(1, static_cast<wchar_t>(L'0' + i))).c_str());
        player->setAllies(static_cast<uint16_t>(i < 2 ? 0x3u : (1u << i)));
        universe->addPlayer(player);
    }
}

World::World(int players)
{
    EntID::Initialize();
    initAllRandomStreams();
    GameSettings::Replace(MD5Hash());
    PhysicsEngine::startup();
    universe = new Universe;
    addPlayers(players);
}

World::~World()
{
    delete universe;
    universe = nullptr;
    staticClose();
    PhysicsEngine::shutdown();
    shutdownAllRandomStreams();
    GameSettings::Shutdown();
    EntID::Shutdown();
    SaveGameData::m_saveables.clear();
}

void World::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        universe->m_frameCount += 1;
        universe->simulate();
    }
}

int World::period()
{
    const int repetitions = universe->getSpeedRepetitions();
    tick(repetitions);
    // Slowed down, the mission script runs from the task once a period, not from the tick.
    if (universe->getSlowDownSpeed() != 1.0f && Saga::i() != nullptr)
        Saga::i()->update(UniverseUpdatePeriod);
    return repetitions;
}

}  // namespace SimKit
