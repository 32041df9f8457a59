// The legacy kit's world saved and loaded.
#include "tests/legacy/Support/Sim/SimKitSave.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace SimKit {

namespace {

ExtraSaveRows gExtras;

bool SaveRows(const std::vector<ExtraSaveRow>& rows, SaveGameData& data, SaveType type)
{
    for (const ExtraSaveRow& row : rows)
        if (!row.save(&data, type))
            return false;
    return true;
}

bool RestoreRows(const std::vector<ExtraSaveRow>& rows, SaveGameData& data)
{
    for (const ExtraSaveRow& row : rows)
        if (!row.restore(&data) || data.stopped())
            return false;
    return true;
}

}  // namespace

void setExtraSaveRows(const ExtraSaveRows& rows) { gExtras = rows; }

bool saveWorldInto(SaveGameData& data, SaveType type)
{
    if (universe == nullptr || randomStreams == nullptr)
        return false;
    data.beginSaving(type);
    // The rows the game's start-up list saves, in its order (the dust-cloud and nebula groups by
    // name after the universe).
    const bool ok = SaveRows(gExtras.first, data, type) && data.createIDMap(type) &&
                    PhysicsEngine::saveStatics(&data, type) && Universe::Save(&data, type) &&
                    NebulaGroupManager::saveStatics(&data, type) && DustCloudGroupManager::saveStatics(&data, type) &&
                    SaveRows(gExtras.afterUniverse, data, type) && data.saveObjectDatabase(type) &&
                    data.writeSaveable("GameRandomStreams", randomStreams, type) && SaveRows(gExtras.last, data, type);
    data.endSaving();
    return ok;
}

namespace {

// The folder of a disk path, in the file layer's spelling, and the file's name in it.
void SplitPath(const std::string& file, std::string& folder, std::string& name)
{
    const size_t slash = file.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    name = slash == std::string::npos ? file : file.substr(slash + 1);
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
}

}  // namespace

bool saveWorld(const std::string& path)
{
    SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
    if (!saveWorldInto(data, SaveType_Full))
        return false;
    // An aliased path, or any path while no alias is registered, is written as it is. A run that
    // keeps its data aliases (its objects read their files as they are made) and gives a disk path:
    // while an alias is registered a plain path is no disk path, so the file goes through an alias
    // of its own folder, as the load reads it.
    if (FilePath::GetSourceTable().empty() || path.empty() || path[0] != '/')
        return data.writeToDisk(path.c_str());
    std::string folder, name;
    SplitPath(path, folder, name);
    if (!FilePath::AddAlias("save", "kit save", 100, FilePathHD::Create(folder.c_str(), SM_Write)))
        return false;
    const bool written = data.writeToDisk(("save:" + name).c_str());
    FilePath::RemoveAlias("save", "kit save");
    return written;
}

bool loadWorld(const std::string& path, std::string& refusal)
{
    registerKitClasses();
    // The universe's chunk makes a universe of its own with the saved players; the local player is
    // this machine's, the running world's. A refused load makes the world's players again.
    const int players = universe != nullptr ? static_cast<int>(universe->getPlayerCount()) : 0;
    const int32_t local =
        universe != nullptr && universe->getCurrentPlayer() != nullptr ? universe->getCurrentPlayer()->getPlayerIndex() : 0;
    bool ok = false;
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // The file is in memory now: the universe the load makes, and its post-restore, read
        // their unit-caps script through the kit's data alias.
        UnitCapsData served;
        ok = data.checkReadable() && RestoreRows(gExtras.first, data) && data.restoreIDMap() &&
             PhysicsEngine::restoreStatics(&data) &&
             Universe::Restore(&data);
        if (ok)
            universe->setCurrentPlayerIndex(local);
        ok = ok && NebulaGroupManager::restoreStatics(&data) && DustCloudGroupManager::restoreStatics(&data) &&
             RestoreRows(gExtras.afterUniverse, data) && data.loadObjectDatabase() &&
             data.readSaveable("GameRandomStreams", randomStreams) && RestoreRows(gExtras.last, data);
        if (!ok) {
            data.stopped();
            if (!data.refused())
                data.refuse("the load failed");
            refusal = data.refusal();
        }
    }
    if (!ok) {
        // As the game leaves a refused load: the universe goes first with what it holds (its
        // players, objects, squadrons and event pointers, each leaving the load's list as it is
        // deleted), then whatever the load built that nothing took. The world is as fresh as it was.
        delete universe;
        GameIO::discardFailedLoad();
        universe = newUniverse();
        addPlayers(players);
        universe->setCurrentPlayerIndex(local);
        return false;
    }
    return true;
}

bool loadWorldThroughItsFolder(const std::string& file, std::string& refusal)
{
    std::string folder, name;
    SplitPath(file, folder, name);
    if (!FilePath::AddAlias("save", "kit save", 100, FilePathHD::Create(folder.c_str(), SM_Read))) {
        refusal = file + ": the saved game's folder cannot be read";
        return false;
    }
    const std::string aliased = "save:" + name;
    const bool loaded = loadWorld(aliased, refusal);
    FilePath::RemoveAlias("save", "kit save");
    if (!loaded && refusal.compare(0, aliased.size(), aliased) == 0)
        refusal = file + refusal.substr(aliased.size());
    return loaded;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace SimKit
