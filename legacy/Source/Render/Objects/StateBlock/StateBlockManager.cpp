/*
 * Turns shader files into command blocks and pairs each pass with a block that puts the renderer's
 * state back. A request by name is resolved to a path using the directories that attachGL kept,
 * answered from the cache if that path was loaded before, and otherwise parsed. The parser takes
 * its request and leaves its result in globals, so one load must finish before the next begins.
 * Inverse blocks are built straight after a compound load by comparing function addresses with the
 * attached table, so attachGL has to come before the first compound load.
 */
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"

#include <cstdio>
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "legacy/Source/Render/Objects/StateBlock/MeshShaders.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/GL/rglTable.h"
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"
#include "src/Shared/Cross/Debug/Debug.h"

StateBlockManager* StateBlockManager::s_instance = nullptr;

// Row order is the order of preference: attachGL keeps it in its list, and the search in
// findCompoundStateBlock stops at the first directory that has the file. The capability list ends
// at its first 0, so a row can name up to four.
const StateBlockManager::ShaderDirectory StateBlockManager::shaderDirectory[10] = {
    {"fragment_program", 4, {45, 47, 73, 0}},
    {"nv_reg_combiners2", 4, {50, 0}},
    {"nv_reg_combiners_vp", 2, {42, 52, 0}},
    {"nv_reg_combiners", 2, {42, 0}},
    {"env_combine3_vp", 3, {45, 47, 52, 0}},
    {"ATI_combine3", 3, {45, 48, 47, 0}},
    {"env_combine4", 4, {45, 47, 0}},
    {"env_combine3", 3, {45, 47, 0}},
    {"env_crossbar2", 2, {45, 46, 47, 0}},
    {"env_combine2", 2, {45, 47, 0}},
};

uint32_t stateVariableKey(const char* name)
{
    return StateBlockManager::i() != nullptr ? StateBlockManager::i()->getVariableKey(name) : 0;
}

StateBlockManager::StateBlockManager() = default;

// The cache owns its blocks through plain pointers, so this is where they are freed. The override
// block is only pointed to and is not deleted separately.
StateBlockManager::~StateBlockManager()
{
    for (auto& entry : m_cache)
        delete entry.second;
    m_cache.clear();
}

bool StateBlockManager::startup()
{
    // The instance exists before the symbol file is parsed because stateVariableKey gives 0 for
    // every name while there is none. A second call keeps the existing instance.
    if (s_instance == nullptr)
        s_instance = new StateBlockManager();
    // The symbol file: its definitions fill the symbol table; a block it might hold is dropped.
    s_instance->loadStateBlock("symbol");
    // The meshes make their shaders and draw from here on.
    MeshShadersInstall();
    return true;
}

bool StateBlockManager::shutdown()
{
    // The mesh shaders are built over compound blocks that the manager's destructor deletes, so
    // they are released while those blocks still exist.
    MeshShadersReset();
    stateParserShutdown();
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void StateBlockManager::attachGL(rndTable* gl)
{
    m_table = gl;
    // A second attach (a new device) chooses again rather than listing directories twice.
    m_shaderDirectories.clear();
    // Without a table the directory list stays empty, and a name then resolves straight to
    // data:shaders.
    if (gl == nullptr)
        return;
    for (const ShaderDirectory& row : shaderDirectory) {
        // A row is kept only if the unit count and every listed capability pass. With 3 texture
        // units, fragment_program is dropped for needing 4, while env_combine3 can still pass. A
        // table lacking either query function makes no row usable.
        bool usable = gl->getNumTextureUnits != nullptr && gl->getNumTextureUnits() >= row.textureUnits;
        for (uint32_t c = 0; usable && c < 4 && row.caps[c] != 0; ++c)
            usable = gl->canUse != nullptr && gl->canUse(static_cast<BooleanCap>(row.caps[c]), false);
        int enabled = 1;
        // The directory's own name is also a command-line switch: a value of 0 leaves it out, and
        // a switch whose value can't be read counts as enabled. No value can bring in a directory
        // that the hardware test refused.
        if (CmdLine::Exist(row.name) && !CmdLine::Get(row.name, enabled))
            enabled = 1;
        if (usable && enabled != 0)
            m_shaderDirectories.push_back(row.name);
    }
}

std::shared_ptr<StateCommandBlock> StateBlockManager::loadStateBlock(const char* name, const char* path)
{
    char made[kPathBytes];
    if (path == nullptr) {
        if (!FilePath::MakePath(made, "data", "shaders", name, "st"))
            return nullptr;
        path = made;
    }
    // Cleared before parsing so that a file without the wanted block gives null, not the block of
    // an earlier load.
    g_loadBlock.reset();
    g_searchBlockName = name;
    g_loadCompound = false;
    parseStateFile(path);
    // The global holds the caller's pointer, which may not outlive this call.
    g_searchBlockName = nullptr;
    std::shared_ptr<StateCommandBlock> found = std::move(g_loadBlock);
    g_loadBlock.reset();
    return found;
}

CompoundStateBlock* StateBlockManager::findCompoundStateBlock(const char* name, const char* path)
{
    if (name == nullptr)
        return nullptr;
    char chosen[kPathBytes];
    if (path != nullptr) {
        // A path of 349 characters still fits with its terminator; 350 is refused, so the copy
        // below never cuts a path short.
        if (std::strlen(path) >= kPathBytes) {
            dbFatalfAux("State block '%s': the path '%.64s...' is longer than %u bytes", name, path, kPathBytes - 1);
            return nullptr;
        }
        std::snprintf(chosen, sizeof chosen, "%s", path);
    } else {
        bool found = false;
        for (const std::string& directory : m_shaderDirectories) {
            // 17 is the fixed text: 13 characters of "data:shaders/", the slash and the 3 of
            // ".st". The longest path let through is 348 characters, which fits the buffer; a
            // longer one just moves the search to the next directory.
            if (17 + directory.size() + std::strlen(name) > 348)
                continue;
            std::snprintf(chosen, sizeof chosen, "data:shaders/%s/%s.st", directory.c_str(), name);
            if (FilePath::FileExists(chosen)) {
                found = true;
                break;
            }
        }
        if (!found) {
            const int length = std::snprintf(chosen, sizeof chosen, "data:shaders/%s.st", name);
            if (length < 0 || size_t(length) >= sizeof chosen) {
                dbFatalfAux("State block '%.64s...': the name is too long for a shader path", name);
                return nullptr;
            }
        }
    }
    // The compatible map looks up through its lower bound: the key's element, or end().
    const auto cached = m_cache.lower_bound(chosen);
    if (cached != m_cache.end())
        return cached->second;
    CompoundStateBlock* block = loadCompoundStateBlock(name, chosen);
    // Only a successful load is remembered, so a name that failed is parsed again at the next
    // request.
    if (block != nullptr)
        m_cache[chosen] = block;
    return block;
}

CompoundStateBlock* StateBlockManager::loadCompoundStateBlock(const char* name, const char* path)
{
    g_loadCompBlock = nullptr;
    g_searchBlockName = name;
    g_loadCompound = true;
    parseStateFile(path);
    g_searchBlockName = nullptr;
    g_loadCompound = false;
    CompoundStateBlock* block = g_loadCompBlock;
    g_loadCompBlock = nullptr;
    if (block == nullptr)
        return nullptr;
    // Inverses are appended in pass order, so the inverse of pass n is the nth one appended.
    for (int pass = 0; pass < block->getNumBlocksOwn(); ++pass)
        block->appendInverseBlock(createInverseBlock(block->getOwnBlock(pass).get()));
    return block;
}

// Reaches just the passes of cached compound blocks; their inverse blocks and the blocks from
// loadStateBlock are left alone.
void StateBlockManager::resetVariables()
{
    for (auto& entry : m_cache)
        for (int pass = 0; pass < entry.second->getNumBlocksOwn(); ++pass)
            entry.second->getOwnBlock(pass)->resetVariables();
}

// ---- Inverse blocks ------------------------------------------------------------------------------

namespace {

// The operation of a function: the name of the first slot of the table that holds it ("" for
// none), or "program" for the program managers' selections.
std::string OperationOf(const rndTable* table, StateFunc func)
{
    // Tested first because an unset slot of the table is null too and would otherwise match.
    if (func == nullptr)
        return "";
    // These functions belong to the program managers, so they are recognised by address before the
    // table is looked at, even when there is none.
    if (func == reinterpret_cast<StateFunc>(&VertexProgramManager::setVertexProgram) ||
        func == reinterpret_cast<StateFunc>(&FragmentProgramManager::setFragmentProgram))
        return "program";
    if (table == nullptr)
        return "";
#define RGL_FIND_SLOT(result, slot, operation, parameters) \
    if (reinterpret_cast<StateFunc>(table->slot) == func)  \
        return #slot;
#define RGL_FIND_NOTHING(member)
    RGL_SLOT_LIST(RGL_FIND_SLOT, RGL_FIND_NOTHING)
#undef RGL_FIND_SLOT
#undef RGL_FIND_NOTHING
    return "";
}

// The index counts four-byte words, whereas the two helpers below take byte offsets: word 1 is
// offset 4.
void PutWord(unsigned char* args, uint32_t index, uint32_t w) { std::memcpy(args + 4 * index, &w, 4); }
void PutFloat(unsigned char* args, uint32_t offset, float f) { std::memcpy(args + offset, &f, 4); }
void PutOnes(unsigned char* args, uint32_t offset)
{
    const float one[4] = {1, 1, 1, 1};
    std::memcpy(args + offset, one, sizeof one);
}

// The arguments of the inverse of a command of operation `op`, from the source's arguments.
void InverseArguments(const std::string& op, const unsigned char* source, unsigned char (&args)[64])
{
    // Starting from the source's bytes keeps the operands that select a target, such as the
    // capability of setCap or the first word of setTexgenMode. An operation with no branch below
    // keeps all its arguments, so its inverse repeats the source's call.
    std::memcpy(args, source, 64);
    if (op == "setVertexColour") {
        PutOnes(args, 0);
    } else if (op == "setCap") {
        // Word 0, the capability, stays; the flag in byte 4 becomes false, so the inverse of a
        // setCap switches that capability off whichever way the pass set it.
        std::memset(args + 4, 0, 60);
    } else if (op == "setDepthWrite") {
        args[0] = 1;
    } else if (op == "setColourWrite") {
        args[0] = args[1] = args[2] = args[3] = 1;
    } else if (op == "setDepthFunc") {
        PutWord(args, 0, lessEqualFunc);
    } else if (op == "setSrcBlend" || op == "setDestBlend") {
        PutWord(args, 0, noneBlend);
    } else if (op == "setAlphaFunc") {
        PutWord(args, 0, greaterFunc);
    } else if (op == "setAlphaRef") {
        PutFloat(args, 0, 0.0f);
    } else if (op == "setPolyFill") {
        PutWord(args, 0, solidFill);
    } else if (op == "setCullMode") {
        PutWord(args, 0, backCull);
    } else if (op == "setLineWidth" || op == "setPointSize") {
        PutFloat(args, 0, 1.0f);
    } else if (op == "setPolygonOffset") {
        PutFloat(args, 0, 0.0f);
        PutFloat(args, 4, 0.0f);
    } else if (op == "setStencilMask") {
        PutWord(args, 0, 0xFFFFFFFFu);
    } else if (op == "setStencilFunc") {
        PutWord(args, 0, alwaysFunc);
        PutWord(args, 1, 0);
        PutWord(args, 2, 0);
    } else if (op == "setStencilOp") {
        PutWord(args, 0, keepOp);
        PutWord(args, 1, keepOp);
        PutWord(args, 2, keepOp);
    } else if (op == "setTextureUnitMode") {
        PutWord(args, 0, modulateMode);
    } else if (op == "setTextureFilter") {
        PutWord(args, 0, linearFilter);
        PutWord(args, 1, linearFilter);
    } else if (op == "setTextureWrap") {
        // R is reset like S and T, so that no wrap mode of the pass outlives it.
        PutWord(args, 0, clampToEdgeWrap);
        PutWord(args, 1, clampToEdgeWrap);
        PutWord(args, 2, clampToEdgeWrap);
    } else if (op == "setTexgenMode") {
        PutWord(args, 1, noneGen);
    } else if (op == "setTexgenPlane") {
        // The flag is byte 4 and the four floats follow unaligned in bytes 5 to 20, so they are
        // cleared as bytes, not words.
        args[4] = 0;
        std::memset(args + 5, 0, 16);
    } else if (op == "setMaterialProperty") {
        PutOnes(args, 4);
    }
}

} // namespace

std::shared_ptr<StateCommandBlock> StateBlockManager::createInverseBlock(const StateCommandBlock* block) const
{
    auto inverse = std::make_shared<StateCommandBlock>();
    inverse->setTable(block->getTable());
    inverse->setName(("!" + block->getName()).c_str());

    const std::vector<StateCommand*>& source = block->commands();
    std::vector<std::string> ops;
    ops.reserve(source.size());
    for (const StateCommand* command : source)
        ops.push_back(OperationOf(m_table, command->func()));

    // The inverses in reverse order, each with the position of its source command (-1 for the
    // copies of texture-unit selections inserted below).
    struct Entry {
        StateCommand* command;
        int source;
        std::string op;
    };
    std::vector<Entry> entries;
    // The test comes before the decrement, so i runs from the last index down to 0 without
    // wrapping, and an empty source gives no entries.
    for (size_t i = source.size(); i-- > 0;) {
        if (ops[i] == "setTextureUnit")
            continue;
        unsigned char args[64];
        InverseArguments(ops[i], source[i]->args(), args);
        entries.push_back(Entry{new StateCommand(source[i]->id(), source[i]->func(), source[i]->thunk(), args),
                                static_cast<int>(i), ops[i]});
    }
    // Each run of commands after a unit selection gets its inverses under that same unit: a copy of
    // the selection goes just before the first of them (an empty run needs none).
    for (size_t u = 0; u < source.size(); ++u) {
        if (ops[u] != "setTextureUnit")
            continue;
        size_t end = u + 1;
        while (end < source.size() && ops[end] != "setTextureUnit")
            ++end;
        size_t at = entries.size();
        for (size_t e = 0; e < entries.size(); ++e) {
            const int s = entries[e].source;
            // Compared as signed numbers, so the -1 of a selection already inserted never falls
            // inside a run.
            if (s > int(u) && s < int(end)) {
                at = e;
                break;
            }
        }
        if (at == entries.size())
            continue;
        unsigned char args[64];
        std::memcpy(args, source[u]->args(), 64);
        entries.insert(entries.begin() + std::ptrdiff_t(at),
                       Entry{new StateCommand(source[u]->id(), source[u]->func(), source[u]->thunk(), args), -1,
                             ops[u]});
    }
    // An inverse block never changes programs or texture bindings.
    for (Entry& entry : entries) {
        // Each command ends up either deleted here or handed to the inverse block. Filtering comes
        // after the selections are placed, so a run holding only texture bindings still leaves its
        // unit selection behind.
        if (entry.op == "program" || entry.op == "bindTexture" || entry.op == "bindTextureToTextureUnit")
            delete entry.command;
        else
            inverse->appendCommand(entry.command);
    }
    return inverse;
}
