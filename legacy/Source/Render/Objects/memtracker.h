// The texture memory tracker: every dumped mesh keeps a record of its textures and geometry, and at
// shut-down the registered textures are added up by category and everything is written as
// comma-separated reports through the virtual file system (a mesh's beside its model file, the
// categories' under "bin:logfiles"). Sizes are level 0 only; the totals allow a third more for the
// mip levels. Nothing is written before Shutdown. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/Render/GL/rglTypes.h"

class Mesh;

// The stream the report writers print into (any open, writable stream).
using ByteStreamProxy = ByteStream;

namespace memtracker {

// The report name of every texture format, filled by GameMemoryUsage::Startup.
extern std::map<TextureFormat, std::string> textureFormatMap;

struct TextureMemory {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bitsPerTexel = 0;
    int32_t format = 0;
    std::string name;
    // Level 0's bytes.
    uint32_t bytes() const { return uint32_t(uint64_t(uint32_t(width)) * uint32_t(height) * bitsPerTexel / 8); }
};

// True when the first record's format is the smaller, as unsigned numbers.
bool textureFormatSort(const TextureMemory& a, const TextureMemory& b);

struct TrigroupMemory {
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t triangleCount = 0;
    // Per pass of the group's shader: the 32-bit words of its state block and of its inverse.
    std::vector<uint32_t> blockWords;
    std::vector<uint32_t> inverseWords;
};

struct BasicMeshMemory {
    std::vector<TrigroupMemory> groups;
    uint32_t vertexSize = 0;
};

struct MultiMeshMemory {
    std::vector<BasicMeshMemory> levels;
};

struct VaryMeshMemory {
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexSize = 0;
};

struct GreebleMeshMemory {
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t triangleCount = 0;
};

// Floats per vertex of a vertex component mask.
uint32_t vertexSizeOf(uint32_t mask);

class MeshMemory {
public:
    MeshMemory(const Mesh* mesh, const char* name);

    void fillTextures(const Mesh* mesh);
    void fillMeshes(const Mesh* mesh);
    // The formats' table: a header, then one line per format 1024 to 1033.
    void writeTextureInfo(ByteStreamProxy& out);
    // A header, then one line per level's triangle group, progressive mesh and greeble.
    void writeMeshInfo(ByteStreamProxy& out);
    // A header, then one line per texture: name, width, height, bits per texel, bytes.
    void writeTextureNames(ByteStreamProxy& out);
    // The three tables into the dump's name with "csv" for its last three characters; nothing when
    // that file cannot be opened.
    void writeLog();
    // The report file writeLog writes.
    std::string logName() const;

    std::string name;
    std::vector<TextureMemory> textures;
    std::vector<MultiMeshMemory> multiMeshes;
    std::vector<VaryMeshMemory> varyMeshes;
    std::vector<GreebleMeshMemory> greebles;
};

enum Category : uint32_t {
    Fx,
    Effect,
    Ui,
    Ship,
    Missile,
    Subsystem,
    Autogen,
    Misc,
    Resource,
    Pebble,
    Dustcloud,
    Cloud,
    CategoryCount
};
// The word of a category ("fx", "effect" …).
const char* categoryWord(Category category);
// The category of a lower-case registry key: the first of ship, subsystem, missile, ui, fx, effect,
// resource, dustcloud, cloud, pebble, autogen whose word occurs in it, else misc.
Category categoryOf(const std::string& lowerKey);

struct TextureRegistryMemory {
    uint32_t bytes[CategoryCount] = {};
    uint32_t counts[CategoryCount] = {};
    uint32_t total = 0;
    uint32_t textures = 0;

    // Adds up every registered texture (none when there is no registry).
    void computeMemoryUsed();
};

// Writes "bin:logfiles/<fileName>.csv": a header, then "category,bytes,count". False when the file
// cannot be opened.
bool writeTextureLog(const char* category, const char* fileName, unsigned int bytes, unsigned int count);

class GameMemoryUsage {
public:
    static bool Startup();
    // With a tracker: the statistics and every report, then Release. True.
    static bool Shutdown();
    static GameMemoryUsage* i();
    static bool exists() { return s_instance != nullptr; }
    static void Release();
    // Nothing for a null mesh.
    static void DumpMemoryUsage(const Mesh* mesh, const char* name);

    // Every mesh's log, then one report per category.
    void WriteStats();

    std::vector<MeshMemory> meshes;
    TextureRegistryMemory registry;

private:
    static GameMemoryUsage* s_instance;
};

}  // namespace memtracker
