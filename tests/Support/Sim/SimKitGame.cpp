// The kit's game as the application runs it, its saves and loads, and the scripted game played
// through it.
#include "tests/Support/Sim/SimKitGame.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitInternal.h"
#include "tests/Support/Sim/SimKitLevels.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/SimKitScenario.h"
#include "tests/Support/Sim/SimKitSpawn.h"

namespace SimKit {

namespace {

// The interface files a game start needs and the kit's games do not otherwise have: the sensors
// blobs' file (no templates: nothing is drawn). Below every other data source, so a suite's own
// files win.
class KitInterfaceData : public Internal::TextSource {
public:
    static constexpr const char* kName = "sim kit interface data";

protected:
    bool text(const char* rest, std::string& text) override
    {
        std::string path(rest);
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        if (strcasecmp(path.c_str(), "UI\\SensorsManager\\Blobs.lua") != 0)
            return false;
        text = "-- The kit's games draw no blobs.\n";
        return true;
    }
};

}  // namespace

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
        GamePlayerInfo info;
        info.slotType = i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i;
        info.SetName(u"Player" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
    settings->setLevel(kitLevel(players));
    m_ownsStatistics = StatLogging::Instance() == nullptr && StatLogging::Initialize();
    m_ownsIdentify = !Qv2Identify::Started() && Qv2Identify::Initialize();
    m_tableWasEmpty = FilePath::GetSourceTable().empty();
    FilePath::AddAlias("data", KitInterfaceData::kName, -2000, new KitInterfaceData(), false);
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
    if (m_ownsStatistics)
        StatLogging::Shutdown();
    if (m_ownsIdentify)
        Qv2Identify::Shutdown();
    SessionHooks::UninstallApplication();
    // Paths without an alias are plain disk paths only while no alias exists at all.
    if (m_tableWasEmpty && FilePath::GetSourceTable().size() == 1)
        FilePath::RemoveAllAliases();
    else
        FilePath::RemoveAlias("data", KitInterfaceData::kName);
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

namespace {

std::string& Refusal()
{
    static std::string refusal;
    return refusal;
}

// A disk path outside every alias cannot be read or written while one is mounted (a test's data
// folder): the file's folder is then mounted under a name of its own while `use` runs on the
// aliased path, and a refusal names the file by its disk path all the same. (The kit also links
// into the determinism drivers, which have no test framework: the alias is mounted here by hand
// rather than through the tests' AliasFolder.) False when the folder cannot be served.
bool WithDiskPath(const std::string& path, const std::function<void(const std::string&)>& use)
{
    if (FilePath::GetSourceTable().empty()) {
        use(path);
        return true;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash != std::string::npos ? path.substr(0, slash) : std::string(".");
    const std::string name = slash != std::string::npos ? path.substr(slash + 1) : path;
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    const std::string source = "hd " + windows;
    if (!FilePath::AddAlias("KitSave", source.c_str(), 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false))
        return false;
    use("KitSave:" + name);
    FilePath::RemoveAlias("KitSave", source.c_str());
    return true;
}

// Loads the game from a file on disk: the game-session object's part alone, or (`whole`) the
// whole game as GameIO saves it.
bool LoadFromDisk(const std::string& path, bool whole = false)
{
    Refusal().clear();
    bool loaded = false;
    std::string refusal;
    const bool served = WithDiskPath(path, [&](const std::string& at) {
        if (whole) {
            // GameIO reports its refusal as a trace: caught here for loadRefusal().
            const Diagnostics diagnostics;
            loaded = !GameIO::loadGame(at.c_str());
            if (!loaded && !diagnostics.lines().empty())
                refusal = diagnostics.lines().back();
        } else {
            SaveGameData data(at.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
            loaded = GameObj::LoadGame(&data);
            refusal = data.refusal();
        }
        if (refusal.compare(0, at.size(), at) == 0)
            refusal.replace(0, at.size(), path);
    });
    if (!served) {
        Refusal() = path + ": load refused: its folder cannot be served";
        return false;
    }
    if (!loaded)
        Refusal() = refusal.empty() ? path + ": load refused" : refusal;
    return loaded;
}

}  // namespace

bool loadGame(const std::string& bytes)
{
    Refusal().clear();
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
    const bool loaded = written && LoadFromDisk(path);
    unlink(path.c_str());
    rmdir(folder);
    return loaded;
}

bool loadGameFile(const std::string& path) { return LoadFromDisk(path); }

bool saveWholeGameFile(const std::string& path)
{
    bool failed = true;
    const bool served = WithDiskPath(path, [&](const std::string& at) {
        failed = GameIO::saveGame(at.c_str(), SaveType_Full, false, false, nullptr);
    });
    return served && !failed;
}

bool loadWholeGameFile(const std::string& path) { return LoadFromDisk(path, true); }

const std::string& loadRefusal() { return Refusal(); }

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
