// Per-object parameter values of a compound block. A StateVariableInstance is a fixed table of at
// most 24 typed values (one row per parameter, in the compound block's parameter order) with a
// checksum over its texture references, by which the mesh batcher groups parts that use the same
// textures. Tables come from a pool of 1000 per block and hold nothing on the heap. A
// CompoundStateBlockInstance ties a compound block (not owned) to one owned table and a copy of
// its active-pass bits. Rendering thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "legacy/Source/Render/Objects/StateBlock/StateBlockTypes.h"

class CompoundStateBlock;
class Texture;
class vector4;

// One row: the name's key, its type, its own position and the value's bytes.
struct StateVariableInstanceVar {
    uint32_t key = 0;
    StateVarType type = StateVarBool;
    uint32_t index = 0;
    unsigned char data[64] = {};
};

class StateVariableInstance {
public:
    using Var = StateVariableInstanceVar;
    static constexpr uint32_t kMaxVars = 24;

    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    StateVariableInstance() = default;
    StateVariableInstance(const StateVariableInstance& other);
    StateVariableInstance& operator=(const StateVariableInstance&) = delete;

    // Appends a row; -1 when the name's key has one already, or (with a report) when the table is
    // full.
    int addVariable(const char* name, StateVarType type);
    int findVariable(unsigned long key) const;
    int findVariable(const char* name) const;
    bool setVariableData(unsigned long row, const void* data);
    bool setVariable(const char* name, const void* data);
    bool setVariable(unsigned long key, const Texture* texture);
    bool setVariable(unsigned long key, const vector4& value);
    bool getVariable(unsigned long key, const Texture*& texture) const;
    static void clear() {}

    uint32_t getCount() const { return m_count; }
    const Var& getVar(uint32_t row) const { return m_vars[row]; }
    uint32_t getTextureCRC() const { return m_textureCRC; }

    // Objects of the pool in use (for leak checks).
    static uint32_t poolInUse();

private:
    void updateTextureCRC();

    Var m_vars[kMaxVars];
    uint32_t m_count = 0;
    uint32_t m_textureCRC = 0;
};

class CompoundStateBlockInstance {
public:
    explicit CompoundStateBlockInstance(CompoundStateBlock* block);
    CompoundStateBlockInstance(const CompoundStateBlockInstance& other);
    CompoundStateBlockInstance& operator=(const CompoundStateBlockInstance&) = delete;
    ~CompoundStateBlockInstance();

    CompoundStateBlock* getBlock() const { return m_block; }
    // Null only when the pool could not grow (reported).
    StateVariableInstance* getValues() const { return m_values; }
    uint32_t getActivePasses() const { return m_activePasses; }
    bool isBlockActive(uint32_t pass) const { return pass < 32 && (m_activePasses >> pass & 1u) != 0; }
    void setBlockActive(uint32_t pass, bool active);

private:
    CompoundStateBlock* m_block;
    StateVariableInstance* m_values;
    uint32_t m_activePasses;
};
