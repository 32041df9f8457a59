// The loading state of a static record's model and the chunk readers of a model file's
// deterministic form (DTRM): joint hierarchy, bounding box, collision data per joint and
// battle-scar reference meshes. Shared by the record's loading steps and the patch mesh files;
// not for use outside the static data.
#pragma once

#include <memory>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/ChunkFatalWatch.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"

// What the readers of one file read into: the model, and the name that messages give for the
// file's owner (the type name, or the patch file's path).
struct ModelChunkContext {
    EntStatic::Model* model = nullptr;
    std::string ownerName;
    std::string typeName;
    // Set by any reader that met data it could not take: the model is not kept.
    bool failed = false;
    int hierCount = 0;
    bool hierRequired = false;
};

struct EntStatic::LoadingEnv {
    ~LoadingEnv();

    RamStream stream;
    IFF iff;
    std::string errorText;
    EntType type = EntType::Ship;
    std::string typeName;
    char meshPath[kPathMax + 1] = "";
    EntStatic* owner = nullptr;
    // Owned until the model cache takes it.
    ModelChunkContext context;
    std::unique_ptr<PatchResult> patchResult;
    int versCount = 0;
    int dtrmCount = 0;
};

struct EntWithMeshStatic::LoadingPair {
    ~LoadingPair();
    EntWithMeshStatic::Model* model = nullptr;
    EntStatic::LoadingEnv* env = nullptr;
};

namespace ModelChunks {

// The model buffer's size: the option pmxCacheLen, 157286400 bytes by default.
uint32_t CacheLength();
// Reads the whole file into the stream (in the process-wide working buffer). False, reported
// naming the file, when it cannot be read or is longer than the model buffer.
bool ReadWholeFile(const char* path, RamStream& stream);

// The readers; `user1` is the EntStatic::LoadingEnv or, for the readers inside DTRM, the
// ModelChunkContext.
int Handle_VERS(IFF* iff, IFFChunk* chunk, void* env, void*);
int Handle_DTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel);
int Handle_HIER(IFF* iff, IFFChunk* chunk, void* context, void*);
int Handle_KDOP(IFF* iff, IFFChunk* chunk, void* context, void*);
int Handle_COLD(IFF* iff, IFFChunk* chunk, void* context, void*);
int Handle_SCAR(IFF* iff, IFFChunk* chunk, void* context, void*);

}  // namespace ModelChunks

// Calls `each` with every non-empty entry of a comma-separated list of rules folders, in order.
// (An empty entry would name the base folder again, whose files were read already.)
template <class Each>
void forEachRulesPath(const std::string& paths, Each each)
{
    size_t start = 0;
    while (start <= paths.size()) {
        size_t end = paths.find(',', start);
        if (end == std::string::npos)
            end = paths.size();
        if (end > start)
            each(paths.substr(start, end - start));
        start = end + 1;
    }
}

PatchEdit* HELP_LoadPatchScript(const char* path);
EntStatic::Model* HELP_LoadPatchPMX(const char* path);
