// The owner of the legacy edition's shaders. It reads the symbol file at start-up, learns from the
// renderer which shader directories the hardware can use, finds a compound block by name in the
// best directory that holds its file, builds one inverse block per pass, caches every compound
// block it loaded (by file path), hands out process-wide keys for parameter and block names, and
// holds the override block that makes every compound block draw with another one's passes.
//
// A singleton on the rendering thread; the compound blocks it caches are its own and die at
// shutdown, when pointers held elsewhere become invalid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Util/Dictionary.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"

struct rndTable;

// The manager's key of a name (0 while there is no manager).
uint32_t stateVariableKey(const char* name);

class StateBlockManager {
public:
    static constexpr uint32_t kPathBytes = 350;

    // One row of the shader directory table: a directory, the texture units it needs at least and
    // its capabilities (ending at the first 0).
    struct ShaderDirectory {
        const char* name;
        uint32_t textureUnits;
        uint32_t caps[4];
    };
    static const ShaderDirectory shaderDirectory[10];

    static bool startup();
    static bool shutdown();
    static StateBlockManager* i() { return s_instance; }

    ~StateBlockManager();

    // Keeps the table and chooses the usable directories afresh.
    void attachGL(rndTable* gl);
    rndTable* getGL() const { return m_table; }
    const std::vector<std::string>& getShaderDirectories() const { return m_shaderDirectories; }

    std::shared_ptr<StateCommandBlock> loadStateBlock(const char* name, const char* path = nullptr);
    CompoundStateBlock* findCompoundStateBlock(const char* name, const char* path = nullptr);
    CompoundStateBlock* loadCompoundStateBlock(const char* name, const char* path);
    std::shared_ptr<StateCommandBlock> createInverseBlock(const StateCommandBlock* block) const;

    uint32_t getVariableKey(const char* name) { return m_variableKeys.GetKey(name); }

    void setOverrideBlock(CompoundStateBlock* block) { m_overrideBlock = block; }
    void clearOverrideBlock() { m_overrideBlock = nullptr; }
    CompoundStateBlock* getOverrideBlock() const { return m_overrideBlock; }

    void resetVariables();
    bool singlePassShadows() const { return false; }

    // The compound blocks loaded so far, by path.
    const stdext::MSVC2012::hash_map<std::string, CompoundStateBlock*>& cache() const { return m_cache; }

private:
    StateBlockManager();

    static StateBlockManager* s_instance;

    rndTable* m_table = nullptr;
    std::vector<std::string> m_shaderDirectories;
    CompoundStateBlock* m_overrideBlock = nullptr;
    // By path on the compatible map (the string hash). Its walks (resetVariables, the deletion at the
    // end) touch each block alone, so their order changes nothing.
    stdext::MSVC2012::hash_map<std::string, CompoundStateBlock*> m_cache;
    Dictionary m_variableKeys{false};
};
