// A record's model loaded from a model file the model tool's writer makes: written into a folder
// mounted as "data:" and read back as the game reads every model. No GoogleTest here: the -O0
// drivers link it too.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace SimKit {

namespace {

// Both mounting and unmounting go by this name, so unmountModelFolder needs no folder path and
// leaves other sources of "data:" in place.
const char* const kAliasName = "sim kit models";

}  // namespace

void mountModelFolder(const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    // The priority of 100 ranks this folder ahead of the kit's own definitions, which sit at
    // -1000.
    FilePath::AddAlias("data", kAliasName, 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
}

void unmountModelFolder() { FilePath::RemoveAlias("data", kAliasName); }

// "data:" must already be mounted at `dataFolder`: the file is written by its disk path, but the
// load goes through the alias.
bool writeAndLoadModel(const std::string& dataFolder, EntStatic* record, const PMXWrite::Model& model, std::string& error)
{
    // The record's name is both folder and file: "rock" ends in ".../rock/rock.pmx".
    std::string folder = dataFolder + "/" + EntTypePath[toIndex(record->type)] + "/" + record->name;
    for (char& c : folder)
        c = c == '\\' ? '/' : c;
    // The error code keeps this call from throwing on a disk error; a folder that could not be
    // made shows as the write failing below.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (!PMXWrite::WriteModelFile(model, folder + "/" + record->name + ".pmx", &error))
        return false;
    // Dropped first, so that a model found afterwards can only come from this load. A failed write
    // returns before this and keeps the old model.
    record->model.reset();
    record->LoadModel("");
    if (record->model == nullptr) {
        error = "the kit's model file of " + record->name + " does not load";
        return false;
    }
    return true;
}

bool loadModelFile(EntStatic* record, const PMXWrite::Model& model)
{
    if (record == nullptr || !EntStatic::HasMeshKind(record->type))
        return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-kit-model-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on `pattern` is the real folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "sim kit: no temporary folder for the model of %s\n", record->name.c_str());
        return false;
    }
    mountModelFolder(pattern);
    std::string error;
    const bool loaded = writeAndLoadModel(pattern, record, model, error);
    // Unmounted before the folder is deleted, on success and failure alike, so the alias does not
    // outlive its folder.
    unmountModelFolder();
    std::error_code removed;
    std::filesystem::remove_all(pattern, removed);
    if (!loaded)
        std::fprintf(stderr, "sim kit: %s\n", error.c_str());
    return loaded;
}

}  // namespace SimKit
