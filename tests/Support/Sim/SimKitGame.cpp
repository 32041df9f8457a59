// The kit's game as the application runs it, its saves and loads, and the scripted game played
// through it.
#include "tests/Support/Sim/SimKitGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/FrontEnd/PlayerProfile.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitInternal.h"
#include "tests/Support/Sim/SimKitLevels.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/SimKitScenario.h"
#include "tests/Support/Sim/SimKitSpawn.h"

namespace SimKit {

// GameApp -------------------------------------------------------------------------------------

GameApp::GameApp(int players, int rulesFormat) : m_startedRegistry(NamedInterface::i() == nullptr)
{
    if (m_startedRegistry)
        NamedInterfaceImpl::startup();
    SessionHooks::InstallApplication();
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
    SessionHooks::UninstallApplication();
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

// Saves and loads ----------------------------------------------------------------------------

std::string saveRunningGame(SaveType type)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(type);
    const bool saved = GameObj::Save(&data, type) == nullptr;
    data.endSaving();
    return saved ? bytesOf(data) : std::string();
}

bool loadGame(const std::string& bytes)
{
    char folder[] = "/tmp/qvsaveXXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    const std::string path = std::string(folder) + "/save.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr;
    if (file != nullptr) {
        written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        written = std::fclose(file) == 0 && written;
    }
    bool loaded = false;
    if (written) {
        if (FilePath::GetSourceTable().empty()) {
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
            loaded = GameObj::LoadGame(&data);
        } else {
            // A disk path outside every alias cannot be read while one is mounted (a test's data
            // folder): the save's folder is mounted for the load under a name of its own.
            // (Mounted by hand: the determinism drivers link this file without the test library.)
            std::string windows = folder;
            for (char& c : windows)
                c = c == '/' ? '\\' : c;
            if (FilePath::AddAlias("KitSave", "Kit Save", 98, FilePathHD::Create(windows.c_str(), SM_Read), false)) {
                {
                    SaveGameData data("KitSave:save.bin", SM_Read, SST_ReadFile, SSWM_Binary);
                    loaded = GameObj::LoadGame(&data);
                }
                FilePath::RemoveAlias("KitSave", "Kit Save");
            }
        }
    }
    unlink(path.c_str());
    rmdir(folder);
    return loaded;
}

// The scripted game in a running game ----------------------------------------------------------

uint64_t Scenario::step(GameApp& app, int tick)
{
    if (tick == 0)
        Begin();
    s_playing = this;
    GameObj::SendOrder(std::make_unique<KitOrder>(1, 0, &Scenario::RunOrders, tick));
    app.frame();
    s_playing = nullptr;
    return Finish();
}

}  // namespace SimKit
