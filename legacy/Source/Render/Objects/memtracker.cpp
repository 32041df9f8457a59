/*
 * Collects memory figures for meshes and registered textures and writes them out as
 * comma-separated logs. DumpMemoryUsage measures a mesh at the time of the call and stores the
 * resulting record in a single tracker object, created on first use. Shutdown then measures the
 * texture registry, writes one log per recorded mesh and one per texture category, and deletes the
 * tracker. Startup has to run before the logs are written, because it fills the table that turns
 * format numbers into names. If nothing has created the tracker, Shutdown writes nothing.
 */
#include "Source/Render/Objects/memtracker.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Source/FileIO/FileStream.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/StateBlock/StateCommand.h"
#include "Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

namespace memtracker {

std::map<TextureFormat, std::string> textureFormatMap;
GameMemoryUsage* GameMemoryUsage::s_instance = nullptr;

namespace {

// Both ends are included, giving ten formats. Startup's name table is indexed from the first one,
// so widening the range needs more names there.
constexpr uint32_t kFirstFormat = 1024;
constexpr uint32_t kLastFormat = 1033;
constexpr uint32_t kTriangleList = 514;

void Print(ByteStreamProxy& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(ByteStreamProxy& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so a long line is cut to the 511
    // characters that were really stored. A negative result means a formatting error and writes
    // nothing.
    if (length > 0)
        out.Write(line, uint32_t(std::min<int>(length, int(sizeof line) - 1)));
}

// Four thirds, for the mip levels below level 0 (rounded down).
uint32_t WithMips(uint64_t bytes) { return uint32_t(bytes * 4 / 3); }

// The 32-bit words a state block takes: each command's operation word and its argument area.
uint32_t WordsOf(const StateCommandBlock* block)
{
    if (block == nullptr)
        return 0;
    return uint32_t(block->commands().size()) * (1 + StateCommand::kArgBytes / 4);
}

// Builds one record per triangle group, in group order, so the group number in the log is the
// mesh's own. The group's material is an index into the shader list.
BasicMeshMemory BasicMemoryOf(const BasicMesh& mesh, const ShaderList& shaders)
{
    BasicMeshMemory record;
    for (uint32_t g = 0; g < mesh.getNumTriGroups(); ++g) {
        const BasicMesh::TriGroup& group = mesh.getTriGroup(g);
        TrigroupMemory memory;
        memory.vertexCount = group.vertexCount;
        for (const auto& primitive : group.primitiveGroups) {
            const uint32_t indices = uint32_t(primitive.indices.size());
            memory.indexCount += indices;
            // A list uses three indices per triangle, while the other types are counted as strips,
            // where each index after the second adds one. Twelve indices make 4 triangles as a
            // list and 10 as a strip. The check for at least two keeps the unsigned subtraction
            // from wrapping.
            if (primitive.type == kTriangleList)
                memory.triangleCount += indices / 3;
            else if (indices >= 2)
                memory.triangleCount += indices - 2;
        }
        // A material number beyond the list counts as no shader, and the group then has no state
        // words.
        const CompoundStateBlockInstance* shader = group.material < shaders.size() ? shaders[group.material] : nullptr;
        if (shader != nullptr && shader->getBlock() != nullptr) {
            const CompoundStateBlock* block = shader->getBlock();
            for (int pass = 0; pass < block->getNumBlocks(); ++pass) {
                // Both lists get one entry per pass, so the same index means the same pass in
                // each. A missing block is entered as 0.
                memory.blockWords.push_back(WordsOf(block->getBlock(pass).get()));
                memory.inverseWords.push_back(WordsOf(block->getInvBlock(pass).get()));
            }
        }
        record.groups.push_back(memory);
    }
    record.vertexSize = vertexSizeOf(mesh.getVertexCompMask());
    return record;
}

}  // namespace

// Adds up the sizes of the components present: mask 0xB has bits 0x1, 0x2 and 0x8 and gives 3 + 4
// + 2 = 9. Bits not tested here add nothing.
uint32_t vertexSizeOf(uint32_t mask)
{
    uint32_t size = 0;
    if (mask & 0x1)
        size += 3;
    if (mask & 0x1000)
        size += 2;
    if (mask & 0x800)
        size += 4;
    if (mask & 0x2)
        size += 4;
    if (mask & 0x4)
        size += 1;
    if (mask & 0x2000)
        size += 3;
    if (mask & 0x4000)
        size += 3;
    for (uint32_t bit : {0x8u, 0x10u, 0x20u, 0x40u})
        if (mask & bit)
            size += 2;
    return size;
}

// Compared unsigned, so a format number outside the known ones (negative as read) goes last.
bool textureFormatSort(const TextureMemory& a, const TextureMemory& b)
{
    return static_cast<uint32_t>(a.format) < static_cast<uint32_t>(b.format);
}

// ---- Mesh records -------------------------------------------------------------------------------

MeshMemory::MeshMemory(const Mesh* mesh, const char* dumpName) : name(dumpName != nullptr ? dumpName : "")
{
    fillTextures(mesh);
    fillMeshes(mesh);
}

void MeshMemory::fillTextures(const Mesh* mesh)
{
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    if (parent == nullptr)
        return;
    for (int t = 0; t < parent->numTextures(); ++t) {
        TextureMemory record;
        // A texture that can't be found still gets a record with its name, and its size fields
        // keep their initial values.
        if (const Texture* texture = parent->findTexture(t)) {
            record.width = texture->getWidth();
            record.height = texture->getHeight();
            record.bitsPerTexel = texture->getBitsPerTexel();
            record.format = texture->getFormat();
        }
        record.name = parent->textureName(t);
        textures.push_back(record);
    }
}

void MeshMemory::fillMeshes(const Mesh* mesh)
{
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    if (parent == nullptr)
        return;
    // Multi-mesh levels and greebles both look up their materials in this one base list.
    const ShaderList& shaders = parent->getShaders(SBT_Base);
    for (int s = 0; s < parent->numSubMesh(); ++s) {
        const SubMesh* sub = parent->getSubMesh(s);
        if (const auto* multi = dynamic_cast<const MultiMesh*>(sub)) {
            MultiMeshMemory record;
            for (const BasicMesh* level : multi->levels)
                if (level != nullptr)
                    record.levels.push_back(BasicMemoryOf(*level, shaders));
            multiMeshes.push_back(record);
        } else if (const auto* vary = dynamic_cast<const VaryMesh*>(sub)) {
            VaryMeshMemory record;
            record.vertexCount = uint32_t(vary->wedges.size());
            // Each wedge counts as one vertex and one index, three to a triangle: 300 wedges give
            // 100 triangles.
            record.indexCount = record.vertexCount;
            record.triangleCount = record.vertexCount / 3;
            record.vertexSize = vertexSizeOf(vary->vertexMask);
            varyMeshes.push_back(record);
        } else if (dynamic_cast<const BasicMesh*>(sub) != nullptr) {
            dbFatalfAux("incorrect use of greeble mesh");
            return;
        } else {
            dbFatalfAux("unknown mesh type");
            return;
        }
    }
    for (int g = 0; g < parent->numGreebles(); ++g) {
        const auto* greeble = dynamic_cast<const BasicMesh*>(parent->getGreeble(g));
        if (greeble == nullptr)
            continue;
        const BasicMeshMemory basic = BasicMemoryOf(*greeble, shaders);
        GreebleMeshMemory record;
        // A greeble is reduced to totals over its groups, which is why its log line has no group
        // detail and shows 0 for vertex size and state words.
        for (const TrigroupMemory& group : basic.groups) {
            record.vertexCount += group.vertexCount;
            record.indexCount += group.indexCount;
            record.triangleCount += group.triangleCount;
        }
        greebles.push_back(record);
    }
}

void MeshMemory::writeTextureInfo(ByteStreamProxy& out)
{
    Print(out, "format,number of textures,memory used\n");
    // Reorders the stored textures for good. The counting below scans the whole list for each
    // format and doesn't depend on the order, but writeTextureNames, called later, lists them in
    // this order.
    VRK::StdLib::Sort::sort(textures.begin(), textures.end(), textureFormatSort);
    // Each format gets a line even when no texture uses it. Textures with a format outside the
    // range are in none of these lines.
    for (uint32_t format = kFirstFormat; format <= kLastFormat; ++format) {
        uint32_t count = 0;
        uint64_t bytes = 0;
        for (const TextureMemory& texture : textures) {
            if (uint32_t(texture.format) == format) {
                ++count;
                bytes += texture.bytes();
            }
        }
        const auto named = textureFormatMap.find(TextureFormat(format));
        const char* formatName = named != textureFormatMap.end() ? named->second.c_str() : "";
        // The mip share is applied to the sum, so rounding down happens once per format rather
        // than once per texture.
        Print(out, "%s,%i,%i\n", formatName, int(count), int(WithMips(bytes)));
    }
}

void MeshMemory::writeMeshInfo(ByteStreamProxy& out)
{
    // The vary and greeble lines below put 0 in the columns they have no figure for, so that all
    // three kinds keep the same ten columns. A column added here must be added to each kind.
    Print(out, "kind,mesh,level,group,vertices,indices,triangles,vertex size,state words,inverse words\n");
    for (size_t m = 0; m < multiMeshes.size(); ++m) {
        const MultiMeshMemory& multi = multiMeshes[m];
        for (size_t l = 0; l < multi.levels.size(); ++l) {
            const BasicMeshMemory& level = multi.levels[l];
            for (size_t g = 0; g < level.groups.size(); ++g) {
                const TrigroupMemory& group = level.groups[g];
                uint32_t words = 0, inverse = 0;
                // The per-pass words are summed, so a line shows the cost of the group over all
                // its passes.
                for (uint32_t w : group.blockWords)
                    words += w;
                for (uint32_t w : group.inverseWords)
                    inverse += w;
                Print(out, "multi,%i,%i,%i,%i,%i,%i,%i,%i,%i\n", int(m), int(l), int(g), int(group.vertexCount),
                      int(group.indexCount), int(group.triangleCount), int(level.vertexSize), int(words), int(inverse));
            }
        }
    }
    for (size_t v = 0; v < varyMeshes.size(); ++v) {
        const VaryMeshMemory& vary = varyMeshes[v];
        Print(out, "vary,%i,0,0,%i,%i,%i,%i,0,0\n", int(v), int(vary.vertexCount), int(vary.indexCount),
              int(vary.triangleCount), int(vary.vertexSize));
    }
    for (size_t g = 0; g < greebles.size(); ++g) {
        const GreebleMeshMemory& greeble = greebles[g];
        Print(out, "greeble,%i,0,0,%i,%i,%i,0,0,0\n", int(g), int(greeble.vertexCount), int(greeble.indexCount),
              int(greeble.triangleCount));
    }
}

void MeshMemory::writeTextureNames(ByteStreamProxy& out)
{
    Print(out, "texture,width,height,bits per texel,memory used\n");
    // These are the plain sizes of each texture, without the four-thirds that writeTextureInfo
    // applies, so adding them up won't match its figures.
    for (const TextureMemory& texture : textures)
        Print(out, "%s,%i,%i,%i,%i\n", texture.name.c_str(), int(texture.width), int(texture.height),
              int(texture.bitsPerTexel), int(texture.bytes()));
}

std::string MeshMemory::logName() const
{
    // Replaces the last three characters and keeps the dot before them: "hull.msh" becomes
    // "hull.csv". A name shorter than three characters becomes just "csv".
    std::string file = name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string();
    return file + "csv";
}

void MeshMemory::writeLog()
{
    FileStream out;
    // If the file can't be opened this mesh is passed over silently, and WriteStats goes on to the
    // next.
    if (!out.Open(logName().c_str(), SM_Write))
        return;
    writeTextureInfo(out);
    writeMeshInfo(out);
    writeTextureNames(out);
    out.Close();
}

// ---- Registry statistics ------------------------------------------------------------------------

const char* categoryWord(Category category)
{
    // Indexed by the category's number, so the words must stay in the order of the enum. They also
    // serve as search words in categoryOf and as parts of log file names.
    static const char* const kWords[CategoryCount] = {"fx",   "effect",   "ui",     "ship",      "missile", "subsystem",
                                                      "autogen", "misc", "resource", "pebble", "dustcloud", "cloud"};
    return category < CategoryCount ? kWords[category] : "misc";
}

Category categoryOf(const std::string& lowerKey)
{
    // Tested in this order: "subsystem" before "ui", "dustcloud" before "cloud".
    static const Category kTests[] = {Ship, Subsystem, Missile, Ui,        Fx,     Effect,
                                      Resource, Dustcloud, Cloud, Pebble, Autogen};
    // The first word found anywhere in the key wins, so "missile_fx" counts as a missile because
    // that is tested before "fx". The words are lower case, so the key has to be as well.
    for (Category category : kTests)
        if (lowerKey.find(categoryWord(category)) != std::string::npos)
            return category;
    return Misc;
}

void TextureRegistryMemory::computeMemoryUsed()
{
    *this = TextureRegistryMemory();
    // The figures have been reset by now, so without a registry they stay at their initial values
    // instead of showing an earlier count.
    TextureRegistry* registry = TextureRegistry::current();
    if (registry == nullptr)
        return;
    uint64_t grand = 0;
    registry->forEachEntry([&](const std::string& key, const TextureRegistry::TexregElement& entry) {
        std::string lower = key;
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        uint32_t bytes = 0;
        // Width times bits is widened to 64 bits first: a 16384 by 16384 texture at 32 bits has
        // 2^33 bits, too many for 32, though its 2^30 bytes fit. An entry without a texture adds
        // no bytes but is still counted.
        if (entry.texture != nullptr)
            bytes = uint32_t(uint64_t(uint32_t(entry.texture->getWidth())) * entry.texture->getBitsPerTexel() *
                             uint32_t(entry.texture->getHeight()) / 8);
        const Category category = categoryOf(lower);
        grand += bytes;
        // The local bytes hides the member of the same name, hence the explicit this.
        this->bytes[category] += bytes;
        ++counts[category];
    });
    textures = uint32_t(registry->size());
    // Just the grand total includes the mip share; the category figures are level 0 sizes, so they
    // add up to less.
    total = WithMips(grand);
}

bool writeTextureLog(const char* category, const char* fileName, unsigned int bytes, unsigned int count)
{
    // Adds the folder and extension itself, so callers pass a bare name such as
    // "texturememory_ship".
    const std::string path = std::string("bin:logfiles/") + (fileName != nullptr ? fileName : "") + ".csv";
    FileStream out;
    if (!out.Open(path.c_str(), SM_Write))
        return false;
    Print(out, "category,memory used,number of textures\n");
    Print(out, "%s,%i,%i\n", category != nullptr ? category : "", int(bytes), int(count));
    out.Close();
    return true;
}

// ---- The tracker --------------------------------------------------------------------------------

bool GameMemoryUsage::Startup()
{
    static const char* const kNames[] = {"rgba32", "rgba16", "rgb24",  "rgb16", "cdxt1",
                                         "cdxt3",  "cdxt5",  "luminance", "alpha", "luminanceAlpha"};
    // Names are matched by position: format 1026 takes entry 2, "rgb24". Running it again rewrites
    // the same entries.
    for (uint32_t f = kFirstFormat; f <= kLastFormat; ++f)
        textureFormatMap[TextureFormat(f)] = kNames[f - kFirstFormat];
    return true;
}

GameMemoryUsage* GameMemoryUsage::i()
{
    if (s_instance == nullptr)
        s_instance = new GameMemoryUsage;
    return s_instance;
}

void GameMemoryUsage::Release()
{
    // Deleting null does nothing, so a second call is harmless. Clearing the pointer lets i()
    // build a new, empty tracker later.
    delete s_instance;
    s_instance = nullptr;
}

void GameMemoryUsage::DumpMemoryUsage(const Mesh* mesh, const char* name)
{
    if (mesh == nullptr)
        return;
    // Each call adds a record, even for a mesh dumped before. Two records with the same name lead
    // to the same log file name.
    i()->meshes.emplace_back(mesh, name);
}

// Reads the registry figures as they stand, so computeMemoryUsed must have run first, as Shutdown
// arranges.
void GameMemoryUsage::WriteStats()
{
    for (MeshMemory& mesh : meshes)
        mesh.writeLog();
    static const Category kReports[] = {Fx,    Effect,    Ui,     Ship,    Subsystem, Missile,
                                        Resource, Cloud, Dustcloud, Pebble, Autogen, Misc};
    // Writes a file for each of the categories, including those with no textures, so a missing
    // file points to a failed open and not to an empty category.
    for (Category category : kReports) {
        const std::string file = std::string("texturememory_") + categoryWord(category);
        writeTextureLog(categoryWord(category), file.c_str(), registry.bytes[category], registry.counts[category]);
    }
}

bool GameMemoryUsage::Shutdown()
{
    if (s_instance != nullptr) {
        // The registry is measured only now, so the logs show the textures still registered at
        // shutdown, and the registry must not have been torn down before this call.
        s_instance->registry.computeMemoryUsed();
        s_instance->WriteStats();
        Release();
    }
    return true;
}

}  // namespace memtracker
