// The kit's game world.
#include "tests/Support/Sim/SimKitWorld.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "tests/Support/Sim/SimKitInternal.h"

namespace SimKit {

WithView::WithView() { SimView::install(); }

WithView::~WithView() { SimView::uninstall(); }

World::World(int players, int rulesFormat)
{
    GameSettings* settings = GameSettings::Create(rulesFormat);
    for (int i = 0; i < players; ++i) {
        // Each player is a human slot. Races alternate 1, 2, 1, and players 0 and 1 share team 0
        // while a later player takes its own index as team: four players get teams 0, 0, 2 and 3.
        GamePlayerInfo info;
        info.slotType = GameSettings::PST_Human;
        info.race = 1;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i < 2 ? 0 : i;
        // Adding the index to u'0' gives a decimal digit only for indexes 0 to 9.
        info.SetName(u"Player" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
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
    // The flag is set only when no facade existed and this call started one. The destructor checks
    // it, so a facade that was already running outlives this world.
    m_ownsStatistics = StatLogging::Instance() == nullptr && StatLogging::Initialize();
    Universe::Startup();
}

World::~World()
{
    Internal::ForgetContacts();
    if (m_ownsStatistics)
        StatLogging::Shutdown();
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

// The count goes up before simulate(), so the simulation sees the new frame number during its own
// tick. A count of zero or less does nothing.
void World::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        universe->m_frameCount += 1;
        universe->simulate();
    }
}

}  // namespace SimKit
