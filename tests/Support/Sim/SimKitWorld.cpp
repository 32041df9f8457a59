// The kit's games: the game world and the game as the application runs it.
#include "tests/Support/Sim/SimKitWorld.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FrontEnd/PlayerProfile.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitInternal.h"
#include "tests/Support/Sim/SimKitLevels.h"

namespace SimKit {

World::World(int players, int rulesFormat)
{
    GameSettings* settings = GameSettings::Create(rulesFormat);
    for (int i = 0; i < players; ++i) {
        GameSettings::GPInfo info;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i < 2 ? 0 : i;
        info.name = u"Player";
        info.name.push_back(static_cast<char16_t>(u'0' + i));
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
    EntID::Initialize();
    Qv2Identify::Initialize();
    m_ownsDecalRegistry = DecalRefMeshRegistry::Startup();
    StaticModelRegistry::Startup();
    staticInit();
    initAllRandomStreams();
    intStartup();
    Universe::Startup();
}

World::~World()
{
    Internal::ForgetContacts();
    Universe::Shutdown();
    EntID::Shutdown();
    staticClose();
    StaticModelRegistry::Shutdown();
    if (m_ownsDecalRegistry)
        DecalRefMeshRegistry::Shutdown();
    Qv2Identify::Shutdown();
    intShutdown();
    shutdownAllRandomStreams();
    Alliance::release();
    GameSettings::Shutdown();
    WeaponFire::configDamageLog(false);
}

void World::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        universe->m_frameCount += 1;
        universe->simulate();
    }
}

// GameApp -------------------------------------------------------------------------------------

GameApp::GameApp(int players, int rulesFormat) : m_startedRegistry(NamedInterface::i() == nullptr)
{
    if (m_startedRegistry)
        NamedInterfaceImpl::startup();
    initAllRandomStreams();
    taskStartup();
    taskSetFixedTimeElapsed(UniverseUpdatePeriod);
    static PlayerProfile profile(L"Kit");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    GameSettings* settings = GameSettings::Create(rulesFormat);
    for (int i = 0; i < players; ++i) {
        GameSettings::GPInfo info;
        info.slotType = i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i;
        info.name = u"Player";
        info.name.push_back(static_cast<char16_t>(u'0' + i));
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
    settings->setLevel(kitLevel(players));
}

GameApp::~GameApp()
{
    Internal::ForgetContacts();
    if (GameObj* game = GameObj::Instance()) {
        game->requestExit();
        game->ExitGame();
    }
    taskSetFixedTimeElapsed(0.0f);
    taskShutdown();
    shutdownAllRandomStreams();
    GameSettings::Shutdown();
    Alliance::release();
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    Recorder::i()->setMode(Recorder::Mode_Off);
    if (m_startedRegistry)
        NamedInterfaceImpl::shutdown();
}

GameSettings& GameApp::settings() { return *GameSettings::Instance(); }

void GameApp::frame(int count)
{
    for (int i = 0; i < count; ++i)
        taskDispatch();
}

std::vector<uint64_t> GameApp::frameDigests(int count)
{
    std::vector<uint64_t> digests;
    for (int i = 0; i < count; ++i) {
        frame();
        digests.push_back(digest(*universe));
    }
    return digests;
}

}  // namespace SimKit
