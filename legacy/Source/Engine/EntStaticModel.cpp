// Loading a legacy static record's model from its type's mesh file: once per model key, through
// the record's loading steps.
#include <cstdio>

#include "Source/Engine/EntStatic.h"
#include "Source/FileIO/FilePath.h"

namespace {

std::string UpperCasedName(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

bool staticGetMeshFilename(EntType type, const std::string& name, char* out, const char* ext)
{
    const int32_t index = toIndex(type);
    const std::string folder = std::string(index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "") + "\\" + name;
    if (!FilePath::MakePath(out, "data", folder.c_str(), name.c_str(), ext))
        return false;
    return FilePath::FileExists(out);
}

void EntStatic::LoadModel(const char* modelName)
{
    const std::string model = modelName == nullptr || modelName[0] == '\0' ? name : UpperCasedName(modelName);
    const int32_t index = toIndex(type);
    const std::string key = std::string(index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "") + "\\" + model;
    if (LoadModelFromCache(key.c_str()))
        return;
    if (LoadModelBegin(type, model.c_str())) {
        LoadModelExecute();
        LoadModelEnd(key.c_str());
    }
}

void EntStatic::OnHandlingDTRM(IFF*, IFFChunk*, void*, void*) {}

// The chunk reader comes next; until then a type's model is looked for and none is read.
// stand-in: qv_sim_prevel
bool EntStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    char path[kPathMax + 1];
    return staticGetMeshFilename(kind, modelName, path, GetMeshExt()) && false;
}

void EntStatic::LoadModelExecute() {}
void EntStatic::LoadModelEnd(const char*) {}
bool EntStatic::LoadModelFromCache(const char*) { return false; }

void EntWithMeshStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    EntStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
}
bool EntWithMeshStatic::LoadModelBegin(EntType kind, const char* modelName) { return EntStatic::LoadModelBegin(kind, modelName); }
void EntWithMeshStatic::LoadModelExecute() { EntStatic::LoadModelExecute(); }
void EntWithMeshStatic::LoadModelEnd(const char* key) { EntStatic::LoadModelEnd(key); }
bool EntWithMeshStatic::LoadModelFromCache(const char* key) { return EntStatic::LoadModelFromCache(key); }
