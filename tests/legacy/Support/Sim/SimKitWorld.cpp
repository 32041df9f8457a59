// The legacy kit's game world.
#include "tests/legacy/Support/Sim/SimKitWorld.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Saga/Saga.h"

namespace SimKit {

namespace {

const char kSource[] = "kit unit caps";

// The folder goes when the process ends.
struct KitFolder {
    std::string path;
    KitFolder()
    {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("qv-legacy-kit-data-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::create_directories(root / "Scripts" / "Unitcaps", error);
        std::ofstream((root / "Scripts" / "Unitcaps" / "Normal.lua").string())
            << "-- The kit's games cap nothing: each suite sets the caps it tests.\n";
        // The computer players' default script: it starts and makes no rules, so a kit game's
        // computer players think without deciding anything.
        std::filesystem::create_directories(root / "AI", error);
        std::ofstream((root / "AI" / "default.lua").string()) << "function oninit()\nend\n";
        path = root.string();
    }
    ~KitFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

}  // namespace

const std::string& UnitCapsData::folder()
{
    static const KitFolder kit;
    return kit.path;
}

UnitCapsData::UnitCapsData()
{
    std::string windows = folder();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    // In front of a suite's own data: the game's Normal.lua names races and families a suite's
    // world need not have. The folder holds nothing else, so every other file is the suite's.
    m_added = FilePath::AddAlias("Data", kSource, 1000, FilePathHD::Create(windows.c_str(), SM_Read));
}

UnitCapsData::~UnitCapsData()
{
    if (!m_added)
        return;
    FilePath::RemoveAlias("Data", kSource);
    // An alias without sources still counts as one: plain disk paths work only without any.
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
}

Universe* newUniverse()
{
    UnitCapsData served;
    return new Universe;
}

KitRaces::KitRaces()
{
    if (Race::GetRaceCount() != 0)
        return;
    Race::SetRaces({"Neutral", "Kesh", "Vannar"});
    m_set = true;
}

KitRaces::~KitRaces()
{
    if (m_set)
        Race::Clear();
}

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
    universe = newUniverse();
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
